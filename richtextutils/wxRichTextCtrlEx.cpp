/*
 * Extends the toolkit's rich-text control with the editor's own layout, styles, menus, table
 * handling, highlighting, tips, dialogs and clipboard work. What the surrounding program supplies
 * comes through one set of service calls shared by the controls, with editor container windows
 * answering by default. Paste deletes the selection and goes through PasteAt, which holds the
 * clipboard open while PasteFromClipboard tries one format after another. Table changes are made
 * on a clone that then replaces the table as a single undo step. Keystrokes are merged into one
 * undo command as long as m_typingRun still names the previous one.
 */
#include "richtextutils/wxRichTextBoxPage.h"
#include "richtextutils/wxRichTextCtrlEx.h"


#include "richtextutils/AutomaticStyles.h"
#include "richtextutils/PastedContent.h"
#include "richtextutils/RichTextControlUtils.h"
#include "richtextutils/RichTextIncrementalLayout.h"
#include "richtextutils/tables/RichTextTableLayout.h"
#include "richtextutils/RichTextMeasuring.h"
#include "richtextutils/RichTextParallelMeasuring.h"
#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/RichTextTableUtils.h"
#include "richtextutils/tables/RichTextTableEditing.h"
#include "richtextutils/StyleSheetUtils.h"
#include "richtextutils/wxAutomaticStylesHelper.h"
#include "richtextutils/wxRichTextActiveSpellCheck.h"
#include "richtextutils/wxRichTextAutoReplace.h"
#include "richtextutils/wxRichTextBufferBinaryDataObject.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "richtextutils/wxRichTextEnhancedFormattingDialogFactory.h"
#include "richtextutils/wxRichTextFileDropTarget.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextHoverTip.h"
#include "richtextutils/wxRichTextObjectPropertiesPage.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "richtextutils/wxRichTextSymbolHighlightManager.h"
#include "richtextutils/tables/wxRichTextTablePropertiesDialog.h"

#include "ui/wxMessageDialogEx.h"
#include "ui/wxUICustomization.h"

#include <wx/caret.h>
#include <wx/clipbrd.h>
#include <wx/cmdproc.h>
#include <wx/dcclient.h>
#include <wx/dataobj.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextsizepage.h>
#include <wx/richtext/richtextxml.h>
#include <wx/settings.h>
#include <wx/sstream.h>
#include <wx/stopwatch.h>
#include <wx/sysopt.h>
#include <wx/utils.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The program's editor container windows answer the container calls themselves; installed calls
// take precedence. Plain windows standing in for a container are left to the installed calls.
wxRichTextEditorContainerWindow* RealContainer(wxWindow* window)
{
    // A null window and a window of another class both give null, which the callers read as having
    // no container.
    return dynamic_cast<wxRichTextEditorContainerWindow*>(window);
}

// Fills only the calls that are still empty, so it can run again after SetServices without
// displacing what was installed there. Each default looks the container up when it is called and
// does nothing, or gives a neutral answer, when the window is not an editor container.
void FillContainerDefaults(wxRichTextCtrlExServices& services)
{
    if (!services.containerStyleSheet)
        services.containerStyleSheet = [](wxWindow* window) -> wxRichTextStyleSheet* {
            wxRichTextEditorContainerWindow* container = RealContainer(window);
            return container ? container->GetStyleSheet() : nullptr;
        };
    if (!services.containerResetStyleSheet)
        services.containerResetStyleSheet = [](wxWindow* window, wxRichTextStyleSheet* sheet) {
            if (wxRichTextEditorContainerWindow* container = RealContainer(window))
                container->UpdateStyleControls(sheet);
        };
    if (!services.containerInsertImageFile)
        services.containerInsertImageFile = [](wxWindow* window, const wxString& path) {
            wxRichTextEditorContainerWindow* container = RealContainer(window);
            return container && container->InsertImageFile(path);
        };
    if (!services.containerDocumentStyleSheet)
        services.containerDocumentStyleSheet = [](wxWindow* window) -> wxRichTextStyleSheet* {
            wxRichTextEditorContainerWindow* container = RealContainer(window);
            return container ? container->GetDocumentStyleSheet() : nullptr;
        };
    if (!services.containerStyleSheetChanged)
        services.containerStyleSheetChanged = [](wxWindow* window, wxRichTextStyleSheet* sheet) {
            if (wxRichTextEditorContainerWindow* container = RealContainer(window))
                container->OnStyleSheetChanged(sheet);
        };
    // Typing goes through the run's current auto-replace database when the owner installed no other.
    if (!services.autoReplace)
        services.autoReplace = [](wxRichTextCtrl* control, long position, wxChar character) {
            if (wxRichTextAutoReplaceDatabase* database = wxRichTextAutoReplaceDatabase::Get())
                database->ProcessCharacter(control, position, character);
        };
    // Without a container the picture's own size comes back, so nothing is scaled down.
    if (!services.containerImageInsertionSize)
        services.containerImageInsertionSize = [](wxWindow* window, const wxImage& image) {
            wxRichTextEditorContainerWindow* container = RealContainer(window);
            return container ? container->GetImageInsertionSize(image) : image.GetSize();
        };
}

// Built on first use and shared by all controls: a call installed through SetServices takes effect
// in controls that already exist as well.
wxRichTextCtrlExServices& Services()
{
    static wxRichTextCtrlExServices services = [] {
        wxRichTextCtrlExServices defaults;
        FillContainerDefaults(defaults);
        return defaults;
    }();
    return services;
}

// Flags as the style commands combine them.
const int kWithUndoReset = wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_RESET;
// RESET clears the attributes already there before the new ones are applied, and OPTIMIZE leaves
// out values that the text already shows through its paragraph.
const int kParagraphStyleFlags = wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_OPTIMIZE |
                                 wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY | wxRICHTEXT_SETSTYLE_RESET;
const int kCharacterStyleFlags =
    wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_OPTIMIZE | wxRICHTEXT_SETSTYLE_RESET;
// The two clearing sets are used with empty attributes: RESET then takes the old formatting away
// and nothing is put in its place.
const int kClearCharacterFlags =
    wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY | wxRICHTEXT_SETSTYLE_RESET;
const int kClearParagraphFlags =
    wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY | wxRICHTEXT_SETSTYLE_RESET;

bool IsImageObject(const wxRichTextObject* object)
{
    return object && (wxDynamicCast(object, wxRichTextImage) || IsImageField(object));
}

wxRichTextAttr WithoutURL(const wxRichTextAttr& attributes)
{
    wxRichTextAttr copy(attributes);
    // SetURL raises the URL flag even for an empty string, so the flag has to be removed after it.
    // In the other order HasURL would still answer true and the text would remain a link.
    copy.SetURL(wxString());
    copy.RemoveFlag(wxTEXT_ATTR_URL);
    return copy;
}

// Whether an inline object of the range (internal form) carries attributes of its own.
bool RangeHasOwnAttributes(wxRichTextParagraphLayoutBox* container, const wxRichTextRange& range)
{
    // Only paragraphs lying directly in the container are looked at. A single attribute flag on a
    // single overlapping object is enough for true; what the paragraph itself sets does not count.
    for (auto node = container->GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph || paragraph->GetRange().IsOutside(range))
            continue;
        for (auto child = paragraph->GetChildren().GetFirst(); child; child = child->GetNext()) {
            wxRichTextObject* object = child->GetData();
            if (!object->GetRange().IsOutside(range) && object->GetAttributes().GetFlags() != 0)
                return true;
        }
    }
    return false;
}

// Widens the range (internal form) around the position to the run whose character attributes, masked by
// the given attributes' flags, equal them.
wxRichTextRange RangeOfMatchingStyle(wxRichTextCtrl* control, const wxRichTextRange& within, long position,
                                     const wxRichTextAttr& attributes)
{
    // The mask keeps only the kinds of attribute that the given ones carry, so a neighbour with
    // further formatting still matches. The character style name must be equal in any case. A
    // position without attributes ends the run.
    auto matches = [&](long at) {
        wxRichTextAttr here;
        if (!control->GetUncombinedStyle(at, here))
            return false;
        wxRichTextAttr masked = here;
        masked.SetFlags(here.GetFlags() & attributes.GetFlags());
        return masked == attributes && here.GetCharacterStyleName() == attributes.GetCharacterStyleName();
    };
    // Grows one position at a time in both directions. The starting position is not tested, so the
    // result holds at least that one: if 12 to 16 match around 14, the range is 12 to 16.
    long start = position;
    long end = position;
    while (start > within.GetStart() && matches(start - 1))
        --start;
    // The paragraph's final position is its break, not text.
    while (end + 1 < within.GetEnd() && matches(end + 1))
        ++end;
    return wxRichTextRange(start, end);
}

// Depth first, the object before its children, so the first match in reading order wins. A missing
// property reads as empty, so an empty id would match the first object without one;
// HighlightObjectById turns empty ids away for that reason.
wxRichTextObject* FindObjectById(wxRichTextObject* object, const wxString& id)
{
    if (!object)
        return nullptr;
    if (object->GetProperties().GetPropertyString(wxS("Id")) == id)
        return object;
    if (auto* composite = wxDynamicCast(object, wxRichTextCompositeObject))
        for (auto node = composite->GetChildren().GetFirst(); node; node = node->GetNext())
            if (wxRichTextObject* found = FindObjectById(node->GetData(), id))
                return found;
    return nullptr;
}

// Searches in the same order as FindObjectById, but by the object's name instead of its "Id"
// property.
wxRichTextObject* FindObjectByName(wxRichTextObject* object, const wxString& name)
{
    if (!object)
        return nullptr;
    if (object->GetName() == name)
        return object;
    if (auto* composite = wxDynamicCast(object, wxRichTextCompositeObject))
        for (auto node = composite->GetChildren().GetFirst(); node; node = node->GetNext())
            if (wxRichTextObject* found = FindObjectByName(node->GetData(), name))
                return found;
    return nullptr;
}

// The ancestor lying directly in the buffer.
wxRichTextObject* TopLevelAncestor(wxRichTextObject* object, wxRichTextBuffer* buffer)
{
    // Stops below the buffer. For an object that is not in the buffer it ends at the topmost
    // ancestor, and null stays null.
    while (object && object->GetParent() && object->GetParent() != buffer)
        object = object->GetParent();
    return object;
}

const wxString kImagePropertiesTemplate = wxS("image-properties");

// The template that edits a special object, other than the picture template; null for other objects.
wxRichTextSpecialObjectTemplate* EditingTemplate(wxRichTextObject* object, wxRichTextSpecialObject& special)
{
    // The special object is filled in for the caller and means something only when a template is
    // returned. Pictures are turned away here because EditImageProperties fetches their template
    // by name.
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    if (!registry || !IsSpecialObject(object))
        return nullptr;
    special = wxRichTextSpecialObject(registry, object);
    if (!special.IsValid() || special.GetTemplateName() == kImagePropertiesTemplate)
        return nullptr;
    return registry->FindTemplate(special.GetTemplateName());
}

bool EnhancedFactoryInstalled()
{
    return wxDynamicCast(wxRichTextFormattingDialog::GetFormattingDialogFactory(),
                         wxRichTextEnhancedFormattingDialogFactory) != nullptr;
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextCtrlEx, wxRichTextCtrl);

// clang-format off
wxBEGIN_EVENT_TABLE(wxRichTextCtrlEx, wxRichTextCtrl)
    EVT_MENU(wxID_CUT, wxRichTextCtrlEx::OnCut)
    EVT_MENU(wxID_PASTE, wxRichTextCtrlEx::OnPaste)
    EVT_UPDATE_UI(wxID_PASTE, wxRichTextCtrlEx::OnUpdatePaste)
    EVT_CLIPBOARD_CHANGED(wxRichTextCtrlEx::OnClipboardFormats)
    EVT_MENU(wxID_CLEAR, wxRichTextCtrlEx::OnClear)
    EVT_UPDATE_UI(wxID_CLEAR, wxRichTextCtrlEx::OnUpdateClear)
    EVT_MENU(wxRichTextCtrlEx::ID_PASTE_UNFORMATTED, wxRichTextCtrlEx::OnPasteUnformatted)
    EVT_UPDATE_UI(wxRichTextCtrlEx::ID_PASTE_UNFORMATTED, wxRichTextCtrlEx::OnUpdatePasteUnformatted)
    EVT_MENU_RANGE(wxRichTextCtrlEx::ID_PARAGRAPH_STYLE_FIRST, wxRichTextCtrlEx::ID_PARAGRAPH_STYLE_LAST,
                   wxRichTextCtrlEx::OnParagraphStyle)
    EVT_MENU_RANGE(wxRichTextCtrlEx::ID_CHARACTER_STYLE_FIRST, wxRichTextCtrlEx::ID_CHARACTER_STYLE_LAST,
                   wxRichTextCtrlEx::OnCharacterStyle)
    EVT_MENU_RANGE(wxRichTextCtrlEx::ID_BOX_STYLE_FIRST, wxRichTextCtrlEx::ID_BOX_STYLE_LAST,
                   wxRichTextCtrlEx::OnBoxStyle)
    EVT_MENU_RANGE(wxRichTextCtrlEx::ID_SPELLING_FIRST, wxRichTextCtrlEx::ID_SPELLING_LAST,
                   wxRichTextCtrlEx::OnSpellingCommand)
    EVT_CONTEXT_MENU(wxRichTextCtrlEx::OnContextMenuEvent)
    EVT_LEFT_DOWN(wxRichTextCtrlEx::OnMouseDown)
    EVT_RIGHT_DOWN(wxRichTextCtrlEx::OnMouseDown)
    EVT_RICHTEXT_LEFT_CLICK(wxID_ANY, wxRichTextCtrlEx::OnRichTextLeftClick)
    EVT_RICHTEXT_RETURN(wxID_ANY, wxRichTextCtrlEx::OnRichTextReturn)
    EVT_RICHTEXT_CHARACTER(wxID_ANY, wxRichTextCtrlEx::OnRichTextCharacter)
    EVT_RICHTEXT_BUFFER_RESET(wxID_ANY, wxRichTextCtrlEx::OnRichTextBufferReset)
    EVT_RICHTEXT_CONSUMING_CHARACTER(wxID_ANY, wxRichTextCtrlEx::OnRichTextConsumingCharacter)
    EVT_TEXT(wxID_ANY, wxRichTextCtrlEx::OnTextUpdated)
    EVT_IDLE(wxRichTextCtrlEx::OnIdleTime)
    EVT_TIMER(wxID_ANY, wxRichTextCtrlEx::OnObjectToolTipTimer)
    EVT_DROP_FILES(wxRichTextCtrlEx::OnDropFiles)
wxEND_EVENT_TABLE()
    // clang-format on

    wxRichTextCtrlEx::wxRichTextCtrlEx(wxWindow* parent, wxWindowID id, const wxString& value,
                                       const wxPoint& pos, const wxSize& size, long style,
                                       const wxValidator& validator, const wxString& name)
{
    Init();
    Create(parent, id, value, pos, size, style, validator, name);
}

// The measure caches may still be null when nothing was laid out on a window, which delete
// accepts. The timer is stopped so that it does not fire into a control that is going, and the
// tip, being a window, is destroyed through the toolkit instead of being deleted.
wxRichTextCtrlEx::~wxRichTextCtrlEx()
{
    delete m_spellCheckHelper;
    delete m_contextMenu;
    delete m_measures;
    delete m_tableMeasures;
    m_hoverTimer.Stop();
    if (m_toolTip)
        m_toolTip->Destroy();
}

// Only a window's device context gets the cached measuring. For any other device the toolkit lays
// the text out by itself, and the remembered table measures are dropped because that layout takes
// the place of the one they came from.
void wxRichTextCtrlEx::DoLayoutBuffer(wxRichTextBuffer& buffer, wxDC& dc, wxRichTextDrawingContext& context,
                                      const wxRect& rect, const wxRect& parentRect, int flags)
{
    auto* windowDC = wxDynamicCast(&dc, wxWindowDC);
    if (!windowDC) {
        if (m_tableMeasures)
            m_tableMeasures->Forget();
        wxRichTextCtrl::DoLayoutBuffer(buffer, dc, context, rect, parentRect, flags);
        return;
    }
    // Made at the first layout on a window and then kept until the control goes, so that
    // measurements carry over from one layout to the next.
    if (!m_measures)
        m_measures = new RichTextMeasureCaches;
    if (!m_tableMeasures)
        m_tableMeasures = new RichTextTableMeasures;
    // The cache is chosen by the device context, and the measuring context put around the window's
    // own one reads from it and fills it. Both ways of laying out below use that same context, so
    // neither measures again what the other already knows.
    RichTextMeasureCache& measures = m_measures->For(dc);
    RichTextMeasuringDC measuring(*windowDC, measures);
    // Many paragraphs to measure (a whole text, or thousands changed at once) are measured side by
    // side first; a layout of the visible part only measures too little to gain by it.
    if (!(flags & wxRICHTEXT_LAYOUT_SPECIFIED_RECT))
        PremeasureRichTextParagraphs(buffer, context, *windowDC, measures);
    // The layout limited to invalid paragraphs may decline. The toolkit then lays out in full,
    // still with cached measuring, and the table measures are forgotten because they no longer
    // describe what stands in the buffer.
    if (!LayOutInvalidParagraphs(buffer, measuring, context, rect, parentRect, flags, m_tableMeasures)) {
        m_tableMeasures->Forget();
        wxRichTextCtrl::DoLayoutBuffer(buffer, measuring, context, rect, parentRect, flags);
    }
}

// The short way is taken only when an edit left a limited part of the text invalid. A request for
// the visible part, a clean buffer, a wholly invalid one or delayed image loading all go to the
// toolkit.
bool wxRichTextCtrlEx::LayoutContent(bool onlyVisibleRect)
{
    wxRichTextBuffer& buffer = GetBuffer();
    if (onlyVisibleRect || !buffer.IsDirty() || buffer.GetInvalidRange() == wxRICHTEXT_ALL || GetDelayedImageLoading())
        return wxRichTextCtrl::LayoutContent(onlyVisibleRect);

    // As the toolkit lays the text out, but each step over what the edit made invalid only.
    wxRect availableSpace(GetUnscaledSize(GetClientSize()));
    // A window without a size yet would give lines no room at all; ten pixels let the layout run,
    // and the real size brings another one.
    if (availableSpace.width == 0)
        availableSpace.width = 10;
    if (availableSpace.height == 0)
        availableSpace.height = 10;
    // The context must carry the control's font and scale before anything is measured, since the
    // measurements depend on both.
    wxClientDC dc(this);
    PrepareDC(dc);
    dc.SetFont(GetFont());
    dc.SetUserScale(GetScale(), GetScale());
    wxRichTextDrawingContext context(&buffer);
    // The rest of the text was defragmented when it was last laid out.
    const wxRichTextRange invalid = buffer.GetInvalidRange(true);
    // Works on whole paragraphs, with the range read once before the objects change, so that the
    // update of ranges below covers the same stretch.
    buffer.Defragment(context, invalid);
    // The editing commands bring the ranges up to date themselves, but defragmenting splits and merges
    // objects of the invalid paragraphs, and other changes may have left ranges as they were.
    if (!RichTextUpdateInvalidRanges(buffer, invalid))
        buffer.UpdateRanges();
    // The width is fixed to the window, so lines wrap there, while the height may grow as far as
    // the text needs.
    DoLayoutBuffer(buffer, dc, context, availableSpace, availableSpace,
                   wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
    // Laying out leaves what it laid out valid: the toolkit's walk over the whole text to mark it valid
    // again is needed only after a layout that stopped short.
    if (buffer.IsDirty())
        buffer.Invalidate(wxRICHTEXT_NONE);
    dc.SetUserScale(1.0, 1.0);
    // A frozen control keeps its scrollbars as they are; the toolkit sets them up when it thaws.
    if (!IsFrozen())
        SetupScrollbars();
    return true;
}

// Sets up what the handlers rely on: the timer reports to this control, and the spelling helper,
// owned here, exists from the start even while spelling is not active.
void wxRichTextCtrlEx::Init()
{
    m_contextMenu = nullptr;
    m_contextObject = nullptr;
    m_hoverTimer.SetOwner(this);
    m_spellCheckHelper = new wxRichTextActiveSpellCheckHelper(this);
}

// The second step of a two-step creation. FinishCreation needs a real window, so it is left out
// when the toolkit could not make one.
bool wxRichTextCtrlEx::Create(wxWindow* parent, wxWindowID id, const wxString& value, const wxPoint& pos,
                              const wxSize& size, long style, const wxValidator& validator,
                              const wxString& name)
{
    if (!wxRichTextCtrl::Create(parent, id, value, pos, size, style, validator, name))
        return false;
    FinishCreation();
    return true;
}

void wxRichTextCtrlEx::FinishCreation()
{
    // Ahead of the toolkit's own key handling, which would add another item.
    Bind(wxEVT_CHAR, &wxRichTextCtrlEx::OnCharEndingList, this);
    // The value shared by the program is read here, at creation.
    SetLineHeight(GetPixelsPerScrollLine());
    // Virtual attributes are shown when the text is drawn without being stored in the buffer.
    EnableVirtualAttributes(true);
    // Dropped files cannot be accepted through DragAcceptFiles here: the toolkit control already has a
    // drop target of its own, and the toolkit refuses both together. Files reach the control through
    // the drop target that handles dropped content.
    SetupAccelerators();
    // Layout is never delayed: highlighting and hit-testing need the whole text laid out.
    SetDelayedLayoutThreshold(9999999);
    // The toolkit control treats its caret as its own caret class when it paints: a plain caret put
    // in its place is written beyond its end. The wider caret is the control's own, resized.
    if (wxSystemOptions::HasOption(wxS("rtc.caret.width"))) {
        // Only the width changes; the height stays as the toolkit chose it. A width of 1 or less
        // leaves the caret alone.
        const int width = wxSystemOptions::GetOptionInt(wxS("rtc.caret.width"));
        if (width > 1 && GetCaret())
            GetCaret()->SetSize(width, GetCaret()->GetSize().y);
    }
}

namespace {
int g_pixelsPerScrollLine = 5;
}

// Zero and negative values are ignored. Nothing is sent to existing controls: FinishCreation reads
// the value when a control is created.
void wxRichTextCtrlEx::SetPixelsPerScrollLine(int pixels)
{
    if (pixels > 0)
        g_pixelsPerScrollLine = pixels;
}

int wxRichTextCtrlEx::GetPixelsPerScrollLine()
{
    return g_pixelsPerScrollLine;
}

// Replaces the whole set, so calls installed before and missing from the new set are lost; empty
// ones are then filled with the container defaults. Shortcuts are read only when SetupAccelerators
// runs, so install the services before creating the controls that need them.
void wxRichTextCtrlEx::SetServices(const wxRichTextCtrlExServices& services)
{
    Services() = services;
    FillContainerDefaults(Services());
}

const wxRichTextCtrlExServices& wxRichTextCtrlEx::GetServices()
{
    return Services();
}

// A position past the text falls back to the last paragraph of the focus object, so callers near
// the end still get one. Null is left for a missing control, a missing focus object or a container
// without paragraphs.
wxRichTextParagraph* wxRichTextCtrlEx::GetParagraphAtPosition(wxRichTextCtrl* control, long position,
                                                              bool caretPosition)
{
    wxRichTextParagraphLayoutBox* container = control ? control->GetFocusObject() : nullptr;
    if (!container)
        return nullptr;
    if (wxRichTextParagraph* paragraph = container->GetParagraphAtPosition(position, caretPosition))
        return paragraph;
    return GetLastParagraph(container);
}

// Builds the table from the program's shortcuts where it supplies them and from the usual keys
// elsewhere, then adds the two Insert key combinations for copying and pasting.
void wxRichTextCtrlEx::SetupAccelerators()
{
    struct Binding
    {
        int command;
        int flags;
        int key;
    };
    static const Binding kBindings[] = {
        {wxID_COPY, wxACCEL_CTRL, 'C'},      {wxID_CUT, wxACCEL_CTRL, 'X'},  {wxID_PASTE, wxACCEL_CTRL, 'V'},
        {wxID_SELECTALL, wxACCEL_CTRL, 'A'}, {wxID_UNDO, wxACCEL_CTRL, 'Z'}, {wxID_REDO, wxACCEL_CTRL, 'Y'},
    };
    const wxRichTextCtrlExServices& services = Services();
    // Eight is exactly the six bindings and the two Insert entries; another binding needs a larger
    // array.
    wxAcceleratorEntry entries[8];
    int index = 0;
    for (const Binding& binding : kBindings) {
        wxAcceleratorEntry entry;
        if (services.shortcutToAccelerator && services.shortcutToAccelerator(binding.command, entry) &&
            entry.IsOk()) {
            // The program's entry may carry a command id of its own. Setting it again with the
            // binding's id makes the key reach this control's handlers.
            entry.Set(entry.GetFlags(), entry.GetKeyCode(), binding.command);
            entries[index++] = entry;
        } else
            entries[index++].Set(binding.flags, binding.key, binding.command);
    }
    entries[index++].Set(wxACCEL_CTRL, WXK_INSERT, wxID_COPY);
    entries[index++].Set(wxACCEL_SHIFT, WXK_INSERT, wxID_PASTE);
    SetAcceleratorTable(wxAcceleratorTable(index, entries));

    // The command processor adds these texts to its Undo and Redo menu labels; the tab separates
    // the label from the shortcut shown at its right. A command without a shortcut keeps the
    // processor's default text.
    if (services.hasShortcutTable && services.hasShortcutTable() && services.shortcutText &&
        GetCommandProcessor()) {
        const wxString undo = services.shortcutText(wxID_UNDO);
        if (!undo.empty())
            GetCommandProcessor()->SetUndoAccelerator(wxS("\t") + undo);
        const wxString redo = services.shortcutText(wxID_REDO);
        if (!redo.empty())
            GetCommandProcessor()->SetRedoAccelerator(wxS("\t") + redo);
    }
}

// Builds the menu, lets the toolkit add its property items for the place clicked, and remembers
// the first object found there. While the menu is open, the copy, cut and delete commands act on
// that object if it is a picture.
void wxRichTextCtrlEx::ShowContextMenu(wxContextMenuEvent& event)
{
    CreateContextMenu(event);
    PrepareContextMenu(m_contextMenu, event.GetPosition(), true);
    wxRichTextObjectPtrArray& objects = GetContextMenuPropertiesInfo().m_objects;
    m_contextObject = objects.IsEmpty() ? nullptr : objects[0];

    if (m_spellingActive && wxRichTextActiveSpellCheck::IsActive()) {
        // The caret position names the character before the caret, so the character after it is
        // one further on. This is the place to check when the menu was opened from the keyboard,
        // which is what wxDefaultPosition stands for; a mouse click replaces it by the position
        // hit.
        long position = GetCaretPosition() + 1;
        if (event.GetPosition() != wxDefaultPosition) {
            wxRichTextObject* hit = nullptr;
            wxRichTextObject* context = nullptr;
            long hitPosition = 0;
            const wxPoint logical = GetLogicalPoint(ScreenToClient(event.GetPosition()));
            wxClientDC dc(this);
            PrepareDC(dc);
            dc.SetFont(GetFont());
            wxRichTextDrawingContext drawingContext(&GetBuffer());
            if (GetFocusObject()->HitTest(dc, drawingContext, logical, hitPosition, &hit, &context) !=
                wxRICHTEXT_HITTEST_NONE)
                position = hitPosition;
        }
        // The spelling menu holds the normal one under "More" and owns it from now on.
        if (wxMenu* spelling = m_spellCheckHelper->PrepareContextMenu(m_contextMenu, position))
            m_contextMenu = spelling;
    }
    // Popping up the menu waits until it closes, so commands chosen from it still find the context
    // object. It is forgotten afterwards, since the command may have deleted it and other commands
    // must not act on an old click.
    PopupMenu(m_contextMenu);
    m_contextObject = nullptr;
}

// The menu is built anew each time, because the styles, the focus object and whether editing is
// allowed may have changed. The last one is kept until then and deleted here.
void wxRichTextCtrlEx::CreateContextMenu(wxContextMenuEvent& WXUNUSED(event))
{
    delete m_contextMenu;
    m_contextMenu = new wxMenu;
    wxMenu* menu = m_contextMenu;
    menu->Append(wxID_UNDO, _("&Undo"));
    menu->Append(wxID_REDO, _("&Redo"));
    menu->AppendSeparator();
    menu->Append(wxID_CUT, _("Cu&t"));
    menu->Append(wxID_COPY, _("&Copy"));
    menu->Append(wxID_PASTE, _("&Paste"));
    menu->Append(wxID_CLEAR, _("&Delete"));
    menu->AppendSeparator();
    menu->Append(wxID_SELECTALL, _("Select &All"));
    menu->AppendSeparator();
    AppendFormattingMenuItems(menu);
    menu->AppendSeparator();
    menu->Append(ID_INSERT_PICTURE, _("Insert &Picture..."), _("Inserts a picture"));
    menu->Append(ID_INSERT_SYMBOL, _("Insert Symb&ol..."), _("Inserts a symbol"));
    menu->Append(ID_INSERT_URL, _("Insert &URL..."), _("Inserts a web location"));

    wxRichTextStyleSheet* sheet = GetBuffer().GetStyleSheet();
    if (sheet) {
        // The names are kept as members because the style commands carry only an index into them:
        // the third paragraph style after sorting has the id ID_PARAGRAPH_STYLE_FIRST + 2. Sorting
        // must be finished before the submenus are filled, or a command would apply a different
        // style from the one shown.
        m_paragraphStyleNames.Clear();
        m_characterStyleNames.Clear();
        m_boxStyleNames.Clear();
        for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i)
            m_paragraphStyleNames.Add(sheet->GetParagraphStyle(i)->GetName());
        for (size_t i = 0; i < sheet->GetCharacterStyleCount(); ++i)
            m_characterStyleNames.Add(sheet->GetCharacterStyle(i)->GetName());
        // Box styles are offered only while the caret is in something other than the main text, as
        // OnBoxStyle applies them to the focus object.
        const bool inBox = GetFocusObject() && GetFocusObject() != &GetBuffer();
        if (inBox)
            for (size_t i = 0; i < sheet->GetBoxStyleCount(); ++i)
                m_boxStyleNames.Add(sheet->GetBoxStyle(i)->GetName());
        // Case-sensitive order, as the command ids index it.
        m_paragraphStyleNames.Sort();
        m_characterStyleNames.Sort();
        m_boxStyleNames.Sort();

        const bool editable = IsEditable();
        // Stops at the last id of the range, so a sheet with more styles than ids shows only the
        // first of them in sorted order. In a read-only control the entries are visible but
        // disabled.
        auto fill = [editable](wxMenu* submenu, const wxArrayString& names, int firstId, int lastId) {
            for (size_t i = 0; i < names.size() && firstId + int(i) <= lastId; ++i) {
                submenu->Append(firstId + int(i), names[i]);
                submenu->Enable(firstId + int(i), editable);
            }
        };
        auto* styles = new wxMenu;
        auto* paragraphs = new wxMenu;
        fill(paragraphs, m_paragraphStyleNames, ID_PARAGRAPH_STYLE_FIRST, ID_PARAGRAPH_STYLE_LAST);
        styles->AppendSubMenu(paragraphs, _("&Paragraph Styles"));
        if (!m_characterStyleNames.empty()) {
            auto* characters = new wxMenu;
            fill(characters, m_characterStyleNames, ID_CHARACTER_STYLE_FIRST, ID_CHARACTER_STYLE_LAST);
            styles->AppendSubMenu(characters, _("&Character Styles"));
        }
        if (!m_boxStyleNames.empty()) {
            auto* boxes = new wxMenu;
            fill(boxes, m_boxStyleNames, ID_BOX_STYLE_FIRST, ID_BOX_STYLE_LAST);
            styles->AppendSubMenu(boxes, _("&Box Styles"));
        }
        menu->AppendSeparator();
        menu->AppendSubMenu(styles, _("&Styles"));
    }
    CustomizeContextMenu(menu);
}

void wxRichTextCtrlEx::CustomizeContextMenu(wxMenu* WXUNUSED(menu)) {}

void wxRichTextCtrlEx::AppendFormattingMenuItems(wxMenu* menu)
{
    menu->Append(ID_FORMAT_CHARACTER, _("C&haracter..."));
    menu->Append(ID_FORMAT_PARAGRAPH, _("&Paragraph..."));
    menu->Append(ID_EDIT_STYLES, _("Edit St&yles..."));
}

void wxRichTextCtrlEx::OnContextMenuEvent(wxContextMenuEvent& event)
{
    // Requests coming from another window are passed on, so this control does not open its menu
    // for them.
    if (event.GetEventObject() != this) {
        event.Skip();
        return;
    }
    ShowContextMenu(event);
}

// Turns the command id back into the name chosen from the menu. The sheet may have changed since
// the menu was built, so the name is looked up again, and a style that has gone ends the command.
// Only the name is applied, unlike the character style command, which brings the merged values.
void wxRichTextCtrlEx::OnParagraphStyle(wxCommandEvent& event)
{
    const size_t index = size_t(event.GetId() - ID_PARAGRAPH_STYLE_FIRST);
    wxRichTextStyleSheet* sheet = GetBuffer().GetStyleSheet();
    if (!IsEditable() || !sheet || index >= m_paragraphStyleNames.size())
        return;
    wxRichTextParagraphStyleDefinition* def = sheet->FindParagraphStyle(m_paragraphStyleNames[index], true);
    if (!def)
        return;
    wxRichTextAttr attributes;
    attributes.SetParagraphStyleName(def->GetName());
    wxAutomaticStylesHelper(this).ApplyStyleToSelection(attributes, kWithUndoReset);
}

// Applies the values of the style with those of its bases merged in, together with its name.
void wxRichTextCtrlEx::OnCharacterStyle(wxCommandEvent& event)
{
    const size_t index = size_t(event.GetId() - ID_CHARACTER_STYLE_FIRST);
    wxRichTextStyleSheet* sheet = GetBuffer().GetStyleSheet();
    if (!IsEditable() || !sheet || index >= m_characterStyleNames.size())
        return;
    wxRichTextCharacterStyleDefinition* def = sheet->FindCharacterStyle(m_characterStyleNames[index], true);
    if (!def)
        return;
    wxRichTextAttr attributes = def->GetStyleMergedWithBase(sheet);
    attributes.SetCharacterStyleName(def->GetName());
    // Over text that is formatted already only the values apply, so its own style stays the base.
    if (GetFocusObject() && HasSelection() &&
        RangeHasOwnAttributes(GetFocusObject(), GetSelectionRange().ToInternal())) {
        attributes.SetCharacterStyleName(wxString());
        // Setting an empty name leaves its flag raised, and the empty name would then be applied
        // over the names in the text. Without the flag the names already there stay.
        attributes.RemoveFlag(wxTEXT_ATTR_CHARACTER_STYLE_NAME);
    }
    wxAutomaticStylesHelper(this).ApplyStyleToSelection(attributes, wxRICHTEXT_SETSTYLE_WITH_UNDO);
}

// Works on the box or cell that has the focus, not on the selection, and does nothing in the main
// text. The name is set after merging so that it is the chosen style's.
void wxRichTextCtrlEx::OnBoxStyle(wxCommandEvent& event)
{
    const size_t index = size_t(event.GetId() - ID_BOX_STYLE_FIRST);
    wxRichTextStyleSheet* sheet = GetBuffer().GetStyleSheet();
    if (!IsEditable() || !sheet || index >= m_boxStyleNames.size())
        return;
    if (!GetFocusObject() || GetFocusObject() == &GetBuffer())
        return;
    wxRichTextBoxStyleDefinition* def = sheet->FindBoxStyle(m_boxStyleNames[index]);
    if (!def)
        return;
    wxRichTextAttr attributes = def->GetStyleMergedWithBase(sheet);
    attributes.GetTextBoxAttr().SetBoxStyleName(def->GetName());
    ApplyBoxAttributes(GetFocusObject(), attributes);
}

void wxRichTextCtrlEx::OnSpellingCommand(wxCommandEvent& event)
{
    // The helper tells the shared checker which control the command is for.
    wxRichTextActiveSpellCheck* checker = wxRichTextActiveSpellCheck::Get();
    if (checker && checker->IsEnabled())
        checker->ProcessMenuCommand(m_spellCheckHelper, event);
}

// Public ranges end one past the last position and internal ones on it: 5 to 8 becomes 5 to 7. The
// other two overloads come through here, so changes made by range pass the automatic-styles helper
// as well.
bool wxRichTextCtrlEx::SetStyleEx(const wxRichTextRange& range, const wxRichTextAttr& style, int flags)
{
    return wxAutomaticStylesHelper(this).ApplyStyleToRange(range.ToInternal(), style, flags);
}

bool wxRichTextCtrlEx::SetStyleEx(const wxRichTextRange& range, const wxTextAttr& style, int flags)
{
    return SetStyleEx(range, wxRichTextAttr(style), flags);
}

bool wxRichTextCtrlEx::SetStyleEx(long start, long end, const wxTextAttr& style, int flags)
{
    return SetStyleEx(wxRichTextRange(start, end), wxRichTextAttr(style), flags);
}

// The starting number and the level asked for are not used: the list is renumbered from 1, with -1
// passed as the level, whatever the caller gives.
bool wxRichTextCtrlEx::SetListStyle(const wxRichTextRange& range, wxRichTextListStyleDefinition* def,
                                    int flags, int WXUNUSED(startFrom), int WXUNUSED(specifiedLevel))
{
    return wxAutomaticStylesHelper(this).SetListStyle(range, def, flags | wxRICHTEXT_SETSTYLE_RENUMBER, 1,
                                                      -1);
}

// Converts the range to its internal form, as SetStyleEx does; the overload below differs only in
// naming the list style instead of passing it.
bool wxRichTextCtrlEx::PromoteList(int promoteBy, const wxRichTextRange& range,
                                   wxRichTextListStyleDefinition* def, int flags, int specifiedLevel)
{
    return wxAutomaticStylesHelper(this).PromoteList(promoteBy, range.ToInternal(), def, flags,
                                                     specifiedLevel);
}

bool wxRichTextCtrlEx::PromoteList(int promoteBy, const wxRichTextRange& range, const wxString& defName,
                                   int flags, int specifiedLevel)
{
    return wxAutomaticStylesHelper(this).PromoteList(promoteBy, range.ToInternal(), defName, flags,
                                                     specifiedLevel);
}

bool wxRichTextCtrlEx::SetDefaultStyle(const wxRichTextAttr& style)
{
    // A special object's reference must not spread into the text typed after it.
    if (style.HasURL() && style.GetURL().StartsWith(wxS("object:")))
        return wxRichTextCtrl::SetDefaultStyle(WithoutURL(style));
    return wxRichTextCtrl::SetDefaultStyle(style);
}

// Lists and boxes are dealt with first, each in its own way. Otherwise a selection receives the
// style through the helper. Without a selection it changes the style of the text typed next, and a
// paragraph style is applied to the whole paragraph at the caret as well.
bool wxRichTextCtrlEx::ApplyStyle(wxRichTextStyleDefinition* def)
{
    if (!def)
        return false;
    wxRichTextStyleSheet* sheet = GetBuffer().GetStyleSheet();
    wxRichTextAttr style = sheet ? def->GetStyleMergedWithBase(sheet) : def->GetStyle();

    // A list style definition is also a paragraph style definition by inheritance, so it must be
    // tested first, or it would be applied as an ordinary paragraph style without any numbering.
    if (auto* list = wxDynamicCast(def, wxRichTextListStyleDefinition)) {
        const long caret = GetAdjustedCaretPosition(GetCaretPosition());
        const wxRichTextRange range = HasSelection() ? GetSelectionRange() : wxRichTextRange(caret, caret);
        return SetListStyle(range, list, kParagraphStyleFlags, 1, -1);
    }

    const bool isParagraph = wxDynamicCast(def, wxRichTextParagraphStyleDefinition) != nullptr;
    const bool isCharacter = wxDynamicCast(def, wxRichTextCharacterStyleDefinition) != nullptr;
    const bool isBox = wxDynamicCast(def, wxRichTextBoxStyleDefinition) != nullptr;
    int flags = wxRICHTEXT_SETSTYLE_WITH_UNDO;
    if (isParagraph) {
        style.SetParagraphStyleName(def->GetName());
        flags = kParagraphStyleFlags;
    } else if (isCharacter) {
        style.SetCharacterStyleName(def->GetName());
        flags = kCharacterStyleFlags;
    } else if (isBox) {
        style.GetTextBoxAttr().SetBoxStyleName(def->GetName());
        // A box style needs a box or cell with the focus; in the main text nothing changes and the
        // result is false.
        if (!GetFocusObject() || GetFocusObject() == &GetBuffer())
            return false;
        ApplyBoxAttributes(GetFocusObject(), style);
        return true;
    }

    // Covers a selection of table cells too, which HasSelection does not see while the focus is in
    // one cell.
    if (ControlHasAnySelection(this))
        return wxAutomaticStylesHelper(this).ApplyStyleToSelection(style, flags);

    wxRichTextAttr typing = GetDefaultStyleEx();
    wxRichTextAttr added = style;
    // Only the paragraph part goes into the typing style. Character values taken from the
    // paragraph style would otherwise be written onto each run typed and would hide later changes
    // to that style.
    if (isParagraph) {
        added.SetFlags(added.GetFlags() & ~wxTEXT_ATTR_CHARACTER);
        added.SetCharacterStyleName(wxString());
        added.SetURL(wxString());
        // The two empty strings set just before raise their flags again, so the character flags
        // are removed a second time.
        added.RemoveFlag(wxTEXT_ATTR_CHARACTER);
    }
    typing.Apply(added);
    SetAndShowDefaultStyle(typing);
    if (isParagraph) {
        // SetStyleEx expects the public form of a range and converts it back, hence the conversion
        // here.
        if (wxRichTextParagraph* paragraph =
                GetParagraphAtPosition(this, GetAdjustedCaretPosition(GetCaretPosition())))
            SetStyleEx(paragraph->GetRange().FromInternal(), style, kParagraphStyleFlags);
    }
    return true;
}

// A box that already has the style name given counts as being edited, and it keeps the name only
// if the new values are exactly the style's. A box called "Note" whose border is changed by hand
// loses the name, while a box given "Note" for the first time keeps it.
void wxRichTextCtrlEx::ApplyBoxAttributes(wxRichTextObject* box, const wxRichTextAttr& attributes)
{
    if (!box)
        return;
    wxRichTextAttr applied = attributes;
    const wxString name = attributes.GetTextBoxAttr().GetBoxStyleName();
    // Compares the exact class, so cells, which derive from boxes, and tables always keep the name
    // they are given.
    if (box->GetClassInfo() == wxCLASSINFO(wxRichTextBox) && !name.empty() &&
        box->GetAttributes().GetTextBoxAttr().GetBoxStyleName() == name) {
        wxRichTextAttr current = box->GetAttributes();
        wxRichTextAttr requested = attributes;
        // With both names emptied the comparison is about the values only. If these are equal
        // there was no edit, and the name stays without looking at the style.
        current.GetTextBoxAttr().SetBoxStyleName(wxString());
        requested.GetTextBoxAttr().SetBoxStyleName(wxString());
        if (!(current == requested)) {
            // Edited box properties keep the style name only while they still match the style.
            wxRichTextStyleSheet* sheet = GetBuffer().GetStyleSheet();
            wxRichTextBoxStyleDefinition* def = sheet ? sheet->FindBoxStyle(name) : nullptr;
            // A style that the sheet does not know cannot be matched, so the name goes too.
            bool differs = def == nullptr;
            if (def) {
                wxRichTextAttr styled = def->GetStyleMergedWithBase(sheet);
                styled.GetTextBoxAttr().SetBoxStyleName(name);
                differs = !(styled == attributes);
            }
            if (differs)
                applied.GetTextBoxAttr().SetBoxStyleName(wxString());
        }
    }
    // Goes to the toolkit's own call for a single object. RESET makes the given attributes replace
    // the box's old ones, so what they do not mention is gone.
    wxRichTextCtrl::SetStyle(box, applied, wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_RESET);
}

// There are three cases. Without a selection, the run around the caret is cleared if it has a
// character style, and otherwise the paragraph. A selection of text is cleared over its range. A
// selection of cells goes to the helper, which works on the selection itself.
void wxRichTextCtrlEx::ClearFormatting(bool charactersOnly, bool automaticOnly)
{
    if (!IsEditable())
        return;
    const long caret = GetAdjustedCaretPosition(GetCaretPosition());
    wxRichTextParagraph* paragraph = GetParagraphAtPosition(this, caret);
    if (!paragraph)
        return;
    wxRichTextAttr atCaret;
    GetUncombinedStyle(caret, atCaret);
    // Only character attributes are compared when the run is looked for, so paragraph formatting
    // cannot cut it short.
    atCaret.SetFlags(atCaret.GetFlags() & wxTEXT_ATTR_CHARACTER);
    const bool hasCharacterStyle = !atCaret.GetCharacterStyleName().empty();
    const int extra = automaticOnly ? wxRICHTEXT_SETSTYLE_AUTOMATIC_ONLY : 0;
    const wxRichTextRange paragraphRange = paragraph->GetRange();

    if (!ControlHasAnySelection(this)) {
        if (hasCharacterStyle) {
            const wxRichTextRange run = RangeOfMatchingStyle(this, paragraphRange, caret, atCaret);
            SetStyleEx(run.FromInternal(), wxRichTextAttr(), kClearCharacterFlags | extra);
        } else
            SetStyleEx(paragraphRange.FromInternal(), wxRichTextAttr(), kClearParagraphFlags | extra);
    } else if (HasSelection()) {
        wxRichTextRange range = GetSelectionRange();
        // The selection's end is one past its last position, and the paragraph's end is its break.
        // With a paragraph from 10 to 20, selecting all its text gives 10 to 20; the end moves to
        // 21, so the break is cleared along with the text.
        if (range.GetEnd() == paragraphRange.GetEnd())
            range.SetEnd(range.GetEnd() + 1);
        int flags = kClearCharacterFlags;
        // A selection reaching beyond the caret's paragraph loses its paragraph formatting as
        // well, unless only characters were asked for. Within one paragraph the paragraph's own
        // formatting stays.
        if (range.GetStart() < paragraphRange.GetStart() || range.GetEnd() > paragraphRange.GetEnd() + 1)
            flags = charactersOnly ? kClearCharacterFlags : kWithUndoReset;
        SetStyleEx(range, wxRichTextAttr(), flags | extra);
    } else
        wxAutomaticStylesHelper(this).ApplyStyleToSelection(
            wxRichTextAttr(), kClearCharacterFlags | wxRICHTEXT_SETSTYLE_OPTIMIZE | extra);
    Refresh();
}

// For a selection the answer is true only if every piece of text it touches has the effect, so a
// button shows as pressed only for uniform text. Empty runs are passed over, and a selection
// without text answers false.
bool wxRichTextCtrlEx::HasTextEffect(int effect)
{
    // The toolkit's own query compares the whole effect word, so text with two effects would have
    // neither; each effect is looked at alone here.
    auto has = [effect](const wxRichTextAttr& attr) {
        // The flag word says which effects are set at all and the effect word which are on. An
        // effect that is switched off on purpose has only the flag, so both are tested.
        return attr.HasTextEffects() && (attr.GetTextEffectFlags() & effect) &&
               (attr.GetTextEffects() & effect);
    };
    wxRichTextParagraphLayoutBox* container = GetFocusObject();
    if (!container)
        return false;
    if (HasSelection()) {
        const wxRichTextRange range = GetSelectionRange().ToInternal();
        bool found = false;
        for (auto node = container->GetChildren().GetFirst(); node; node = node->GetNext()) {
            auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
            if (!paragraph || paragraph->GetRange().IsOutside(range))
                continue;
            for (auto child = paragraph->GetChildren().GetFirst(); child; child = child->GetNext()) {
                auto* text = wxDynamicCast(child->GetData(), wxRichTextPlainText);
                if (!text || text->GetRange().IsOutside(range) || text->GetText().empty())
                    continue;
                // The paragraph's attributes are combined in, so an effect that comes from the
                // paragraph counts for its runs.
                if (!has(paragraph->GetCombinedAttributes(text->GetAttributes())))
                    return false;
                found = true;
            }
        }
        return found;
    }
    // Without a selection the question is about the text that would be typed next.
    return has(TypingAttributesAtCaret(this));
}

// The toolkit answers for a selection. At a bare caret the attributes of the next typed text
// decide, so the answer follows a format switched on before typing; italics and underlining work
// the same way.
bool wxRichTextCtrlEx::IsSelectionBold()
{
    if (HasSelection())
        return wxRichTextCtrl::IsSelectionBold();
    const wxRichTextAttr attr = TypingAttributesAtCaret(this);
    return attr.HasFontWeight() && attr.GetFontWeight() == wxFONTWEIGHT_BOLD;
}

bool wxRichTextCtrlEx::IsSelectionItalics()
{
    if (HasSelection())
        return wxRichTextCtrl::IsSelectionItalics();
    const wxRichTextAttr attr = TypingAttributesAtCaret(this);
    return attr.HasFontItalic() && attr.GetFontStyle() == wxFONTSTYLE_ITALIC;
}

bool wxRichTextCtrlEx::IsSelectionUnderlined()
{
    if (HasSelection())
        return wxRichTextCtrl::IsSelectionUnderlined();
    const wxRichTextAttr attr = TypingAttributesAtCaret(this);
    return attr.HasFontUnderlined() && attr.GetFontUnderlined();
}

bool wxRichTextCtrlEx::IsSelectionSuperscript()
{
    return HasTextEffect(wxTEXT_ATTR_EFFECT_SUPERSCRIPT);
}

bool wxRichTextCtrlEx::IsSelectionSubscript()
{
    return HasTextEffect(wxTEXT_ATTR_EFFECT_SUBSCRIPT);
}

bool wxRichTextCtrlEx::IsSelectionCapitals()
{
    return HasTextEffect(wxTEXT_ATTR_EFFECT_CAPITALS);
}

bool wxRichTextCtrlEx::IsSelectionSmallCapitals()
{
    return HasTextEffect(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
}

bool wxRichTextCtrlEx::IsSelectionStrikethrough()
{
    return HasTextEffect(wxTEXT_ATTR_EFFECT_STRIKETHROUGH);
}

// The name serves twice: at once as the typing style, and later in OnRichTextBufferReset, which
// gives it to a container that has been emptied. An empty name stops the later use but leaves the
// present typing style as it is.
void wxRichTextCtrlEx::SetDefaultParagraphStyleName(const wxString& name)
{
    m_defaultParagraphStyleName = name;
    if (!name.empty()) {
        wxRichTextAttr attributes;
        attributes.SetParagraphStyleName(name);
        SetDefaultStyle(attributes);
    }
}

// Asking for guidelines shows them only if the "Guidelines" entry of the symbol highlighting is
// enabled. Without a manager or such an entry they are shown.
void wxRichTextCtrlEx::SetShowGuidelines(bool show)
{
    bool hide = !show;
    if (show) {
        wxRichTextSymbolHighlightManager* manager = wxRichTextSymbolHighlightManager::GetCurrent();
        const int index = manager ? manager->FindIndexByName(wxS("Guidelines")) : -1;
        wxRichTextSymbolHighlightDefinition* def =
            index >= 0 ? manager->GetDefinition(size_t(index)) : nullptr;
        hide = def && !def->GetEnabled();
    }
    if (hide)
        SetExtraStyle(GetExtraStyle() | wxRICHTEXT_EX_NO_GUIDELINES);
    else
        SetExtraStyle(GetExtraStyle() & ~wxRICHTEXT_EX_NO_GUIDELINES);
}

wxRichTextObject* wxRichTextCtrlEx::GetObjectAtPoint(const wxPoint& point)
{
    if (point == wxDefaultPosition)
        return nullptr;
    return GetObjectAtWindowPoint(this, point);
}

bool wxRichTextCtrlEx::ContextObjectIsImage() const
{
    return IsImageObject(m_contextObject);
}

// The toolkit's Clear empties the object that has the focus. Without moving the focus first, a
// caret in a table cell would leave everything but that cell standing.
void wxRichTextCtrlEx::ClearAll()
{
    SetFocusObject(&GetBuffer());
    Clear();
}

// Writing the image leaves the caret on it, so the leaf at the caret position is the new image.
// The buffer owns it; null means that nothing was written.
wxRichTextImage* wxRichTextCtrlEx::WriteImageBlock(const wxRichTextImageBlock& imageBlock,
                                                   const wxRichTextAttr& attributes)
{
    if (!WriteImage(imageBlock, attributes))
        return nullptr;
    return wxDynamicCast(GetFocusObject()->GetLeafObjectAtPosition(GetCaretPosition()), wxRichTextImage);
}

// Answering false lets OnRichTextLeftClick go on to the object's properties; true would mean that
// the click has been dealt with.
bool wxRichTextCtrlEx::HandleObjectClick(wxRichTextObject* WXUNUSED(object), wxRichTextEvent& WXUNUSED(event))
{
    return false;
}

bool wxRichTextCtrlEx::CanDeleteSelectionOrObject()
{
    return ContextObjectIsImage() || CanDeleteSelection();
}

// A selection is deleted first, and only without one the picture for which the context menu was
// opened. The picture is removed from the focus object with undo, and the layout has to be asked
// for here.
void wxRichTextCtrlEx::DeleteSelectionOrObject()
{
    if (!CanDeleteSelectionOrObject())
        return;
    if (HasSelection()) {
        DeleteSelection();
        return;
    }
    if (ContextObjectIsImage() && m_contextObject != GetFocusObject()) {
        GetFocusObject()->DeleteRangeWithUndo(m_contextObject->GetRange(), this, &GetBuffer());
        LayoutContent();
        Refresh();
    }
}

bool wxRichTextCtrlEx::CanCopy() const
{
    return ContextObjectIsImage() || ControlHasAnySelection(this);
}

bool wxRichTextCtrlEx::CanCut() const
{
    if (ContextObjectIsImage())
        return true;
    if (!IsEditable())
        return false;
    if (HasSelection() && CanDeleteRange(*GetFocusObject(), GetSelectionRange().ToInternal()))
        return true;
    return HasUnfocusedSelection();
}

// Forgets the waiting tip as well as the shown one, so a timer that was about to fire cannot bring
// up a tip after a click or a keystroke.
void wxRichTextCtrlEx::StopHover()
{
    m_hoverTimer.Stop();
    m_toolTipObject = nullptr;
    m_pendingObject = nullptr;
    if (m_toolTip && m_toolTip->IsShown())
        m_toolTip->HideTip();
}

void wxRichTextCtrlEx::OnCut(wxCommandEvent& WXUNUSED(event))
{
    if (CanCut() && IsEditable()) {
        Cut();
        SendTextUpdatedEvent();
    }
}

void wxRichTextCtrlEx::OnPaste(wxCommandEvent& WXUNUSED(event))
{
    if (CanPaste()) {
        Paste();
        SendTextUpdatedEvent();
    }
}

void wxRichTextCtrlEx::OnUpdatePaste(wxUpdateUIEvent& event)
{
    // A menu being opened may wait for the clipboard's answer: the writer is looking at it, and nothing
    // else runs meanwhile. A tool is updated from idle time, where waiting would spin a nested loop in
    // which timers fire: it follows the last answer, which comes as an event.
    if (wxDynamicCast(event.GetEventObject(), wxMenu)) {
        event.Enable(CanPaste());
        return;
    }
    event.Enable(m_clipboardPasteable && CanPasteAtCaret());
    // One question is open at a time, and the next is asked no sooner than half a second after the
    // last answer. Idle updates come far more often than the clipboard changes.
    if (!m_clipboardAsked && wxGetLocalTimeMillis() - m_clipboardAnswered >= 500)
        m_clipboardAsked = wxTheClipboard->IsSupportedAsync(this);
}

// Receives the answer to the question OnUpdatePaste asked. Clearing the mark allows the next
// question. The formats are the same list that CanPaste goes by, so toolbar and menu agree on what
// can be pasted.
void wxRichTextCtrlEx::OnClipboardFormats(wxClipboardEvent& event)
{
    m_clipboardAsked = false;
    m_clipboardAnswered = wxGetLocalTimeMillis();
    const std::vector<wxDataFormat>& formats = PasteableClipboardFormats();
    m_clipboardPasteable = std::any_of(formats.begin(), formats.end(), [&event](const wxDataFormat& format) {
        return event.SupportsFormat(format);
    });
}

void wxRichTextCtrlEx::OnClear(wxCommandEvent& WXUNUSED(event))
{
    DeleteSelectionOrObject();
}

void wxRichTextCtrlEx::OnUpdateClear(wxUpdateUIEvent& event)
{
    event.Enable(CanDeleteSelectionOrObject());
}

// A click may move the caret, so the tip goes and the typing run ends before the toolkit handles
// the press itself.
void wxRichTextCtrlEx::OnMouseDown(wxMouseEvent& event)
{
    StopHover();
    EndTypingRun();
    event.Skip();
}

// Remembers the command that is current now as the one the next keystroke may join.
// MergeTypingIntoRun only compares the pointer and does not read through it, so it does not matter
// if that command has been deleted meanwhile.
void wxRichTextCtrlEx::NoteTypingRun()
{
    wxCommandProcessor* processor = GetCommandProcessor();
    m_typingRun = processor ? processor->GetCurrentCommand() : nullptr;
}

// Moving the caret by key, by mouse, by call or through undo ends the run. Typing afterwards
// becomes an undo step of its own, even when the caret returns to the very place it left.
bool wxRichTextCtrlEx::KeyboardNavigate(int keyCode, int flags)
{
    EndTypingRun();
    return wxRichTextCtrl::KeyboardNavigate(keyCode, flags);
}

// The run ends first, because undo changes which command is the current one and a later keystroke
// must not be merged across that point.
void wxRichTextCtrlEx::Undo()
{
    EndTypingRun();
    wxRichTextCtrl::Undo();
    // The toolkit puts the caret back without bringing it into view.
    EnsurePositionLineVisible(this, GetInsertionPoint());
}

void wxRichTextCtrlEx::Redo()
{
    EndTypingRun();
    wxRichTextCtrl::Redo();
    EnsurePositionLineVisible(this, GetInsertionPoint());
}

// Calls from the program end the run just as the user's own movements do.
void wxRichTextCtrlEx::SetInsertionPoint(long pos)
{
    EndTypingRun();
    wxRichTextCtrl::SetInsertionPoint(pos);
}

void wxRichTextCtrlEx::SetSelection(long from, long to)
{
    EndTypingRun();
    wxRichTextCtrl::SetSelection(from, to);
}

// Only pictures and special objects are handled; a click on other text goes on to the toolkit.
// HandleObjectClick is asked first, and the properties are edited only if it declines.
void wxRichTextCtrlEx::OnRichTextLeftClick(wxRichTextEvent& event)
{
    wxRichTextObject* object = event.GetEventObject() == this && GetFocusObject()
                                   ? GetFocusObject()->GetLeafObjectAtPosition(event.GetPosition())
                                   : nullptr;
    if (!object || !(wxDynamicCast(object, wxRichTextImage) || IsSpecialObject(object))) {
        event.Skip();
        return;
    }
    if (!HandleObjectClick(object, event))
        EditProperties(object, this);
}

// A special object with a template is edited by that template, which decides before the object's
// class is looked at. Other objects go to the dialog for their kind, and the toolkit's own dialog
// serves the rest.
bool wxRichTextCtrlEx::EditProperties(wxRichTextObject* obj, wxWindow* parent)
{
    if (!obj)
        return false;
    wxRichTextSpecialObject special;
    if (wxRichTextSpecialObjectTemplate* objectTemplate = EditingTemplate(obj, special)) {
        special.InitFromTemplate(objectTemplate);
        // A top-level container stands for everything it holds.
        const wxRichTextRange range = obj->IsTopLevel() ? obj->GetOwnRange() : obj->GetRange();
        objectTemplate->EditProperties(this, special, range, obj);
        Refresh();
        return true;
    }

    // These switches are static and apply to every size page in the program, so they are set
    // before the dialog opens and put back once it has closed.
    wxRichTextSizePage::ShowAlignmentControls(false);
    wxRichTextSizePage::ShowPositionModeControls(true);
    wxRichTextSizePage::ShowRightBottomPositionControls(false);
    bool result = false;
    // Without the program's dialog factory, pictures, boxes and cells get the toolkit's dialogs.
    // The box test compares the exact class because a cell derives from a box and would otherwise
    // be caught by it.
    const bool enhanced = EnhancedFactoryInstalled();
    if (wxDynamicCast(obj, wxRichTextImage) && enhanced)
        result = EditImageProperties(obj, parent);
    else if (obj->GetClassInfo() == wxCLASSINFO(wxRichTextBox) && enhanced)
        result = EditBoxProperties(static_cast<wxRichTextBox*>(obj), parent);
    else if (wxDynamicCast(obj, wxRichTextCell) && enhanced)
        result = EditCellProperties(static_cast<wxRichTextCell*>(obj), parent);
    else if (auto* table = wxDynamicCast(obj, wxRichTextTable))
        // The program's own dialog, with its border preview, header rows and description.
        result = EditTableProperties(this, table, parent);
    else
        result = obj->EditProperties(parent, &GetBuffer());
    wxRichTextSizePage::ShowAlignmentControls(true);
    wxRichTextSizePage::ShowPositionModeControls(true);
    wxRichTextSizePage::ShowRightBottomPositionControls(true);
    Refresh();
    return result;
}

// Chooses the template by the same rule as EditProperties, so the menu text describes the dialog
// that will open.
wxString wxRichTextCtrlEx::GetPropertiesMenuLabel(wxRichTextObject* obj)
{
    wxRichTextSpecialObject special;
    if (wxRichTextSpecialObjectTemplate* objectTemplate = EditingTemplate(obj, special))
        return objectTemplate->GetObjectMenuLabel(special);
    return obj ? obj->GetPropertiesMenuLabel() : wxString();
}

// Depends on the registered picture template; without a registry or that template nothing opens
// and the result is false.
bool wxRichTextCtrlEx::EditImageProperties(wxRichTextObject* object, wxWindow* WXUNUSED(parent))
{
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    wxRichTextSpecialObjectTemplate* objectTemplate =
        registry ? registry->FindTemplate(kImagePropertiesTemplate) : nullptr;
    if (!objectTemplate || !object)
        return false;
    wxRichTextSpecialObject special(registry, object);
    return objectTemplate->EditProperties(this, special, wxRichTextRange(0, 0), object);
}

namespace {

// An address lists the child indices leading to a container. Two are equal only if they have the
// same length and the same index at each step, so a cell is not taken for the table around it.
bool SameAddress(const wxRichTextObjectAddress& first, const wxRichTextObjectAddress& second)
{
    const wxArrayInt& a = first.GetAddress();
    const wxArrayInt& b = second.GetAddress();
    if (a.GetCount() != b.GetCount())
        return false;
    for (size_t i = 0; i < a.GetCount(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

} // namespace

// The toolkit submits a command for each keystroke; this joins the newest to the one before, so
// that a whole run of typing undoes at once. It is called after the keystroke is recorded and
// changes nothing when any condition fails. The newest command survives and the earlier one is
// deleted.
bool wxRichTextCtrlEx::MergeTypingIntoRun()
{
    wxCommandProcessor* processor = GetCommandProcessor();
    if (!processor)
        return false;
    wxList& commands = processor->GetCommands();
    wxList::compatibility_iterator last = commands.GetLast();
    // Commands behind the current one are undone steps waiting for a redo. The newest must
    // therefore be both last and current, with another before it to join.
    if (!last || last->GetData() != processor->GetCurrentCommand() || !last->GetPrevious())
        return false;
    wxList::compatibility_iterator previous = last->GetPrevious();
    auto* newer = dynamic_cast<wxRichTextCommand*>(static_cast<wxCommand*>(last->GetData()));
    auto* older = dynamic_cast<wxRichTextCommand*>(static_cast<wxCommand*>(previous->GetData()));
    // The earlier command must be the one noted at the last keystroke; a run that was ended has no
    // such command. The newer must hold exactly one action, so a keystroke with further effects
    // stays a step of its own.
    if (!newer || !older || older != m_typingRun || newer->GetActions().GetCount() != 1 ||
        older->GetActions().IsEmpty())
        return false;
    // Typing only: a deletion, a paste or a formatting change starts a step of its own.
    const wxString typing = _("Insert Text");
    auto* typed = static_cast<wxRichTextAction*>(newer->GetActions().GetFirst()->GetData());
    auto* before = static_cast<wxRichTextAction*>(older->GetActions().GetLast()->GetData());
    if (newer->GetName() != typing || older->GetName() != typing || typed->GetName() != typing ||
        before->GetName() != typing)
        return false;
    // A run goes on only where the previous keystroke left the caret, in the same text box. A new
    // paragraph is recorded one past the position it was typed at.
    const bool newParagraph = before->GetRange().GetStart() == before->GetPosition() + 1;
    // A letter typed at 8 covers 8 to 8, so the next is expected at 9. A new paragraph typed at 8
    // is recorded as 9 to 9, and its end is already the next position, 9 again.
    const long next = before->GetRange().GetEnd() + (newParagraph ? 0 : 1);
    if (typed->GetPosition() != next ||
        !SameAddress(typed->GetContainerAddress(), before->GetContainerAddress()))
        return false;
    // A run is bounded, so that a long session of typing still undoes in usable pieces.
    if (older->GetActions().GetCount() >= 200)
        return false;
    // The older command's actions go first into the newer one, which stays the current command: the
    // processor's own record of where it stands is left untouched.
    wxList& actions = newer->GetActions();
    // Walks the older actions backwards and puts each at the front, which keeps their order: older
    // a, b and newer c become b, c and then a, b, c. Undo and redo depend on that order.
    for (wxList::compatibility_iterator node = older->GetActions().GetLast(); node;
         node = node->GetPrevious())
        actions.Insert(node->GetData());
    // The actions now belong to the newer command. The list must be emptied before the older
    // command is deleted, as its destructor deletes the actions it still holds.
    older->GetActions().Clear();
    delete older;
    // Removes the entry of the deleted command, which would otherwise leave the processor with a
    // dangling pointer.
    commands.Erase(previous);
    return true;
}

void wxRichTextCtrlEx::OnRichTextReturn(wxRichTextEvent& event)
{
    if (event.GetEventObject() != this) {
        event.Skip();
        return;
    }
    // The merge compares with the command noted at the previous keystroke, so it has to come
    // before NoteTypingRun, which replaces that with the current one. Both happen even while the
    // further processing of typing is suppressed, so undo steps form in the same way.
    MergeTypingIntoRun();
    NoteTypingRun();
    if (m_typingProcessingSuppressed)
        return;
    // An empty link run carried into the new paragraph would make what is typed next a link.
    const long position = event.GetPosition();
    // Looks at the text on both sides of the new paragraph break. Only empty runs are changed; a
    // link with text in it stays a link.
    for (long at : {position + 1, position}) {
        auto* text = wxDynamicCast(GetFocusObject()->GetLeafObjectAtPosition(at), wxRichTextPlainText);
        if (!text || !text->GetText().empty())
            continue;
        // The toolkit gives the new paragraph the typing style too, link included.
        auto* paragraph = wxDynamicCast(text->GetParent(), wxRichTextParagraph);
        const bool paragraphLink = paragraph && paragraph->GetAttributes().HasURL();
        if (text->GetAttributes().HasURL() || paragraphLink) {
            text->GetAttributes() = WithoutURL(text->GetAttributes());
            if (paragraphLink)
                paragraph->GetAttributes() = WithoutURL(paragraph->GetAttributes());
            // The typing style loses the link too, or the next character would bring it back.
            wxRichTextCtrl::SetDefaultStyle(WithoutURL(GetDefaultStyleEx()));
        }
    }
    const wxRichTextCtrlExServices& services = Services();
    // The new line is reported to auto-replacement and to the spelling check like any other
    // character, so that the word finished by Return is looked at as well.
    if (services.autoReplace)
        services.autoReplace(this, position, wxS('\n'));
    if (m_spellingActive)
        m_spellCheckHelper->OnCharTyped(GetCaretPosition() + 1, 10);
}

namespace {

// Either sign is enough: a list style name, or a bullet style other than none. A paragraph whose
// bullet was explicitly set to none is not an item unless it names a list style.
bool IsListItem(const wxRichTextParagraph& paragraph)
{
    const wxRichTextAttr& attributes = paragraph.GetAttributes();
    return !attributes.GetListStyleName().empty() ||
           (attributes.HasBulletStyle() && attributes.GetBulletStyle() != wxTEXT_ATTR_BULLET_STYLE_NONE);
}

} // namespace

// Passing the event on lets the toolkit add the next list item; a handled key is kept from it.
void wxRichTextCtrlEx::OnCharEndingList(wxKeyEvent& event)
{
    if (!EndListAtEmptyItem(event))
        event.Skip();
}

// Pressing Return in an empty list item turns it into ordinary text instead of adding another
// item. Modifier keys, a selection or a read-only control leave the key to the toolkit.
bool wxRichTextCtrlEx::EndListAtEmptyItem(const wxKeyEvent& event)
{
    if ((event.GetKeyCode() != WXK_RETURN && event.GetKeyCode() != WXK_NUMPAD_ENTER) ||
        event.HasAnyModifiers() || HasSelection() || !IsEditable() || !GetFocusObject())
        return false;
    wxRichTextParagraphLayoutBox* container = GetFocusObject();
    wxRichTextParagraph* paragraph = container->GetParagraphAtPosition(GetInsertionPoint());
    // An empty paragraph still has length 1, its break, so anything longer has content and is not
    // the end of a list.
    if (!paragraph || !IsListItem(*paragraph) || paragraph->GetRange().GetLength() > 1)
        return false;

    // The last paragraph before the list gives the style; a list at the start takes "Normal".
    wxString styleName = wxS("Normal");
    wxRichTextObjectList::compatibility_iterator node = container->GetChildren().Find(paragraph);
    if (node)
        node = node->GetPrevious();
    // Goes back over the list items to the nearest paragraph outside a list and stops there, even
    // if that one has no style name, in which case "Normal" stays.
    for (; node; node = node->GetPrevious()) {
        auto* before = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (before && !IsListItem(*before)) {
            if (!before->GetAttributes().GetParagraphStyleName().empty())
                styleName = before->GetAttributes().GetParagraphStyleName();
            break;
        }
    }
    wxRichTextAttr attributes;
    wxRichTextStyleSheet* sheet = GetStyleSheet();
    if (wxRichTextParagraphStyleDefinition* definition =
            sheet ? sheet->FindParagraphStyle(styleName) : nullptr)
        attributes = definition->GetStyleMergedWithBase(sheet);
    attributes.SetParagraphStyleName(styleName);
    // The values are set explicitly, because a style that says nothing about bullets or indents
    // would leave the item looking like part of the list.
    attributes.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_NONE);
    if (!attributes.HasLeftIndent())
        attributes.SetLeftIndent(0, 0);

    // The control's calls take a range that ends after its last position.
    const wxRichTextRange range = paragraph->GetRange().FromInternal();
    // Clearing the list style and applying the paragraph style are two changes to the user's one
    // keystroke; the batch makes them undo together.
    BeginBatchUndo(_("End List"));
    ClearListStyle(range, wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
    SetStyleEx(range, attributes,
               wxRICHTEXT_SETSTYLE_WITH_UNDO | wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY |
                   wxRICHTEXT_SETSTYLE_RESET);
    EndBatchUndo();
    // The typing style still describes the list item, so it is read again from the caret's new
    // surroundings.
    SetDefaultStyleToCursorStyle();
    return true;
}

// Follows the same order as OnRichTextReturn: hide the tip, merge the keystroke into the run, note
// the run, and only then let auto-replacement and spelling work on the character.
void wxRichTextCtrlEx::OnRichTextCharacter(wxRichTextEvent& event)
{
    if (event.GetEventObject() != this) {
        event.Skip();
        return;
    }
    StopHover();
    MergeTypingIntoRun();
    NoteTypingRun();
    if (m_typingProcessingSuppressed)
        return;
    const wxRichTextCtrlExServices& services = Services();
    if (services.autoReplace)
        services.autoReplace(this, event.GetPosition(), event.GetCharacter());
    if (m_spellingActive)
        m_spellCheckHelper->OnCharTyped(GetCaretPosition() + 1, static_cast<int>(event.GetCharacter()));
}

// Gives an emptied container the default paragraph style again, as the reset removed it. The event
// names the container, which may be a box or cell and need not have the focus, so the style is set
// there and not through the control.
void wxRichTextCtrlEx::OnRichTextBufferReset(wxRichTextEvent& event)
{
    if (event.GetEventObject() != this || m_defaultParagraphStyleName.empty()) {
        event.Skip();
        return;
    }
    wxRichTextParagraphLayoutBox* container = event.GetContainer();
    if (!container)
        return;
    wxRichTextAttr attributes;
    attributes.SetParagraphStyleName(m_defaultParagraphStyleName);
    container->SetDefaultStyle(attributes);
    // A box or cell has a basic style of its own, which the reset left without a font. It takes
    // the control's font piece by piece and the system's colour for window text; the main buffer
    // keeps its own.
    if (container != &GetBuffer()) {
        wxRichTextAttr basic;
        const wxFont font = GetFont();
        basic.SetFontFaceName(font.GetFaceName());
        basic.SetFontSize(font.GetPointSize());
        basic.SetFontWeight(font.GetWeight());
        basic.SetFontStyle(font.GetStyle());
        basic.SetFontUnderlined(font.GetUnderlined());
        basic.SetFontEncoding(font.GetEncoding());
        basic.SetFontFamily(font.GetFamily());
        basic.SetFontStrikethrough(font.GetStrikethrough());
        basic.SetTextColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
        container->SetBasicStyle(basic);
    }
}

void wxRichTextCtrlEx::OnTextUpdated(wxCommandEvent& event)
{
    if (event.GetEventObject() == this && m_spellingActive)
        m_spellCheckHelper->OnTextUpdated();
    event.Skip();
}

// Idle time drives the spelling check. The event goes on, as the toolkit has idle work of its own
// to do in the same control.
void wxRichTextCtrlEx::OnIdleTime(wxIdleEvent& event)
{
    if (m_spellingActive)
        m_spellCheckHelper->OnIdleCheck();
    event.Skip();
}

// A selection of cells belongs to the table, while the focus stays in one of its cells.
// HasSelection looks only at the focus object's own selection and misses it, so the containers are
// compared here.
bool wxRichTextCtrlEx::HasCellSelectionOnly() const
{
    return GetSelection().IsValid() && GetSelection().GetContainer() != GetFocusObject() && !HasSelection() &&
           IsEditable();
}

// For callers that need not know whether rows or columns at the end went. Paste calls
// DeleteSelectedTableContent itself, because it needs those flags.
bool wxRichTextCtrlEx::DeleteSelectedContent(long* newPos)
{
    int adjustFlags = 0;
    return DeleteSelectedTableContent(newPos, adjustFlags);
}

// With cells selected, Backspace deletes them as the other commands do, and the key counts as
// handled. Otherwise the toolkit deals with it.
bool wxRichTextCtrlEx::ProcessBackKey(wxKeyEvent& event, int flags)
{
    if (HasCellSelectionOnly()) {
        long newPos = 0;
        int adjustFlags = 0;
        DeleteSelectedTableContent(&newPos, adjustFlags);
        return true;
    }
    return wxRichTextCtrl::ProcessBackKey(event, flags);
}

// What goes depends on the block selected: the whole table, whole rows, whole columns, or else
// only the text of the cells. The change is made to a clone that replaces the table, so undo can
// bring the old table back. The flags report, for a following paste, that the focus row (2) or
// column (1) was cut from the end.
bool wxRichTextCtrlEx::DeleteSelectedTableContent(long* newPos, int& adjustFlags)
{
    adjustFlags = 0;
    if (!HasCellSelectionOnly())
        return wxRichTextCtrl::DeleteSelectedContent(newPos);

    const wxRichTextSelection selection = GetSelection();
    auto* table = wxDynamicCast(selection.GetContainer(), wxRichTextTable);
    if (!table)
        return false;
    // Read before anything changes, since the focus cell will be replaced with its table. Both
    // stay -1 when the focus is not in a cell of this table.
    int focusRow = -1;
    int focusColumn = -1;
    if (GetFocusObject() && GetFocusObject()->GetParent() == table)
        FindTableCell(table, GetFocusObject(), focusRow, focusColumn);

    wxRichTextTableBlock block;
    if (!block.ComputeBlockForSelection(table, this))
        return true;
    wxRichTextTable* clone = CloneTable(table);
    const bool allRows = block.RowStart() == 0 && block.RowEnd() == table->GetRowCount() - 1;
    const bool allColumns = block.ColStart() == 0 && block.ColEnd() == table->GetColumnCount() - 1;
    wxString undoName;
    bool clearedText = false;
    if (allRows && allColumns) {
        delete clone;
        clone = nullptr;
    } else if (allColumns) {
        // The single steps on the clone must not enter the undo history, because the user never
        // sees the clone on its own; exchanging the tables is the one step recorded.
        BeginSuppressUndo();
        clone->DeleteRows(block.RowStart(), block.RowEnd() - block.RowStart() + 1);
        EndSuppressUndo();
        undoName = _("Delete Rows");
    } else if (!allRows) {
        ClearTableCells(clone, block);
        undoName = _("Delete Text");
        clearedText = true;
    } else {
        BeginSuppressUndo();
        clone->DeleteColumns(block.ColStart(), block.ColEnd() - block.ColStart() + 1);
        EndSuppressUndo();
        undoName = _("Delete Columns");
    }
    if (clone) {
        // In a table of four rows with the focus in row 3, deleting rows 2 and 3 leaves two rows.
        // The focus moves to row 1 and flag 2 is set, which makes PasteCellsIntoTable put the
        // cells after the last row. Columns work the same way with flag 1.
        if (focusRow >= clone->GetRowCount()) {
            focusRow = clone->GetRowCount() - 1;
            adjustFlags |= 2;
        }
        if (focusColumn >= clone->GetColumnCount()) {
            focusColumn = clone->GetColumnCount() - 1;
            adjustFlags |= 1;
        }
    }
    // The selection refers to the old table, so it goes before that table is replaced or deleted.
    SelectNone();

    if (!clone) {
        // The focus leaves the table before it is deleted, since the cell holding it goes too. The
        // flags are cleared, as there is no table left to paste into.
        wxRichTextParagraphLayoutBox* parent = table->GetParentContainer();
        SetFocusObject(parent);
        parent->DeleteRangeWithUndo(table->GetRange(), this, &GetBuffer());
        adjustFlags = 0;
    } else {
        ReplaceTableWithUndo(this, table, clone, undoName);
        if ((focusRow >= 0 || clearedText) && focusRow >= 0 && focusColumn >= 0) {
            // The caret goes to the matching cell of the clone, the only table now in the text.
            // Position -1 stands before the cell's first character.
            if (wxRichTextCell* cell = clone->GetCell(focusRow, focusColumn)) {
                SetFocusObject(cell);
                SetCaretPosition(-1);
            }
        }
    }
    if (newPos)
        *newPos = GetCaretPosition() + 1;
    return true;
}

// Inside a table the result is true even when the caret cannot move, so the key is used up there.
// False means that the focus is not in a table cell.
bool wxRichTextCtrlEx::NavigateTableCells(bool backwards)
{
    auto* cell = wxDynamicCast(GetFocusObject(), wxRichTextCell);
    auto* table = cell ? wxDynamicCast(cell->GetParent(), wxRichTextTable) : nullptr;
    if (!table)
        return false;
    int row = -1;
    int column = -1;
    if (!FindTableCell(table, cell, row, column))
        return true;
    const int columns = table->GetColumnCount();
    wxRichTextCell* target = nullptr;
    if (backwards) {
        // Goes back cell by cell, from a row's first cell to the last of the row above, and passes
        // over hidden cells. Before the first cell of the table the caret stays where it is.
        do {
            if (--column < 0) {
                column = columns - 1;
                if (--row < 0)
                    return true;
            }
            target = table->GetCell(row, column);
        } while (target && !target->IsShown());
    } else {
        // With three columns, the cell after row 0, column 2 is row 1, column 0. Hidden cells,
        // such as those covered by a merged one, are passed over.
        do {
            if (++column >= columns) {
                column = 0;
                ++row;
            }
            if (row >= table->GetRowCount()) {
                // Moving on from the last cell adds a row and goes to its first cell. The table is
                // taken from the result, because adding rows may put another table object in its
                // place and the old pointer must not be used.
                table = AddTableRows(this, table, table->GetRowCount() - 1, 1);
                target = table ? table->GetCell(row, 0) : nullptr;
                if (target && !target->IsShown())
                    target = nullptr;
                break;
            }
            target = table->GetCell(row, column);
        } while (target && !target->IsShown());
    }
    if (target) {
        SetFocusObject(target);
        SetCaretPosition(-1);
    }
    return true;
}

void wxRichTextCtrlEx::OnRichTextConsumingCharacter(wxRichTextEvent& event)
{
    // Character 9 is the tab. A veto keeps it from being typed when it moved between cells;
    // outside a table it goes on as an ordinary character. Shift reverses the direction.
    if (event.GetEventObject() != this || event.GetCharacter() != wxChar(9)) {
        event.Skip();
        return;
    }
    if (NavigateTableCells((event.GetFlags() & wxRICHTEXT_SHIFT_DOWN) != 0))
        event.Veto();
    else
        event.Skip();
}

// The object highlighted before gets empty attributes, not the ones it had, so this suits objects
// without formatting of their own. HighlightObjectById restores the former attributes instead. The
// result tells whether the name was found.
bool wxRichTextCtrlEx::HighlightObjectByName(const wxString& name, bool clearPrevious, bool refresh,
                                             bool scroll)
{
    if (clearPrevious && !m_highlightedObjectName.empty() && m_highlightedObjectName != name)
        if (wxRichTextObject* previous = FindObjectByName(&GetBuffer(), m_highlightedObjectName))
            previous->SetAttributes(wxRichTextAttr());
    wxRichTextObject* object = FindObjectByName(&GetBuffer(), name);
    if (object)
        object->SetAttributes(m_highlightAttributes);
    m_highlightedObjectName = name;
    if (refresh) {
        // Beyond colours the highlight may change sizes, so everything is laid out again.
        if (m_highlightAttributes.GetFlags() > 3)
            GetBuffer().Invalidate(wxRICHTEXT_ALL);
        Refresh();
    }
    if (scroll && object) {
        // Positions count within the focus object, so the main text gets the focus while its
        // position is shown and the former object gets it back. The second argument leaves the
        // caret alone.
        wxRichTextParagraphLayoutBox* focus = GetFocusObject();
        SetFocusObject(&GetBuffer(), false);
        if (wxRichTextObject* top = TopLevelAncestor(object, &GetBuffer()))
            ShowPosition(top->GetRange().GetStart());
        SetFocusObject(focus, false);
    }
    return object != nullptr;
}

// Keeps the attributes the object had and gives them back when another object is highlighted.
// Scrolling also moves the caret, which the search by name does not do.
bool wxRichTextCtrlEx::HighlightObjectById(const wxString& id, bool removePrevious, bool refresh, bool scroll)
{
    if (id.empty())
        return false;
    if (removePrevious && !m_highlightedObjectId.empty() && m_highlightedObjectId != id)
        if (wxRichTextObject* previous = FindObjectById(&GetBuffer(), m_highlightedObjectId))
            previous->SetAttributes(m_attributesBeforeHighlight);
    wxRichTextObject* object = FindObjectById(&GetBuffer(), id);
    if (object) {
        // Highlighting the same object again keeps what it had before the first time.
        if (m_highlightedObjectId != id)
            m_attributesBeforeHighlight = object->GetAttributes();
        object->SetAttributes(m_highlightAttributes);
        m_highlightedObjectId = id;
    }
    if (refresh) {
        // Flags 1 and 2 are the text and background colour, so a larger value means that the
        // highlight sets something that may change sizes.
        if (m_highlightAttributes.GetFlags() > 3)
            GetBuffer().Invalidate(wxRICHTEXT_ALL);
        Refresh();
    }
    if (scroll && object) {
        if (wxRichTextObject* top = TopLevelAncestor(object, &GetBuffer())) {
            if (GetFocusObject() != &GetBuffer())
                SetFocusObject(&GetBuffer(), false);
            // Inside a text box or a cell the caret goes to the box in the main text.
            const bool inMain = object->GetParent() && object->GetParent()->GetContainer() == &GetBuffer();
            const long position = inMain ? object->GetRange().GetStart() : top->GetRange().GetStart();
            SetInsertionPoint(position);
            // For an element's start the end tag is brought into view first and the start after
            // it. If the element fits the window both are seen; if not, the start is what remains
            // visible.
            wxRichTextField* end = IsElementStart(object) ? FindEndTagById(object) : nullptr;
            if (end && end->GetParent() && end->GetParent()->GetContainer() == &GetBuffer())
                ShowPosition(end->GetRange().GetEnd());
            ShowPosition(position);
        }
    }
    return object != nullptr;
}

namespace {

// Without a customisation object tips are shown.
bool ToolTipsEnabled()
{
    wxUICustomization* customization = wxMessageDialogEx::GetUICustomization();
    return customization ? customization->ShowToolTips() : true;
}

// The template of a special object, any kind; null for other objects or without a registry.
wxRichTextSpecialObjectTemplate* TemplateOf(wxRichTextObject* object)
{
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    if (!registry || !object || !IsSpecialObject(object))
        return nullptr;
    wxRichTextSpecialObject special(registry, object);
    return special.IsValid() ? registry->FindTemplate(special.GetTemplateName()) : nullptr;
}

} // namespace

// Chooses the pointer and prepares the tip. Pictures and templates asking for it get the link
// pointer and end the handling here; in the other cases the toolkit goes on with the movement.
bool wxRichTextCtrlEx::ProcessMouseMovement(wxRichTextParagraphLayoutBox* container, wxRichTextObject* obj,
                                            long position, const wxPoint& pos)
{
    // Compares the exact class, so only plain images are answered here and derived classes go on
    // to the tests below.
    if (obj && obj->GetClassInfo() == wxCLASSINFO(wxRichTextImage)) {
        SetCursor(GetURLCursor());
        return true;
    }
    if (obj && wxRichTextSpecialObjectTemplates::GetCurrent() && IsSpecialObject(obj)) {
        wxRichTextSpecialObjectTemplate* objectTemplate = TemplateOf(obj);
        if (!objectTemplate) {
            m_hoverTimer.Stop();
            m_toolTipObject = nullptr;
            m_pendingObject = nullptr;
            return wxRichTextCtrl::ProcessMouseMovement(container, obj, position, pos);
        }
        const bool linkCursor = objectTemplate->UsesLinkCursor(obj);
        if (linkCursor)
            SetCursor(GetURLCursor());
        // Each movement over the object starts the timer again, so the tip appears only once the
        // pointer has rested. Once the tip for this object is showing, moving within the object
        // does not start it again.
        if (ToolTipsEnabled() && objectTemplate->HasTooltip(obj) &&
            !(m_toolTip && m_toolTip->IsShown() && m_toolTipObject == obj)) {
            m_savedPoint = pos;
            m_toolTipObject = obj;
            m_pendingObject = obj;
            m_hoverTimer.StartOnce(ToolTipDelay);
        }
        if (linkCursor)
            return true;
        return wxRichTextCtrl::ProcessMouseMovement(container, obj, position, pos);
    }
    m_hoverTimer.Stop();
    m_toolTipObject = nullptr;
    m_pendingObject = nullptr;
    return wxRichTextCtrl::ProcessMouseMovement(container, obj, position, pos);
}

void wxRichTextCtrlEx::OnObjectToolTipTimer(wxTimerEvent& event)
{
    // The toolkit control runs timers of its own, and their events pass through this handler as
    // well; they are handed on.
    if (&event.GetTimer() != &m_hoverTimer) {
        event.Skip();
        return;
    }
    m_hoverTimer.Stop();
    // The object is looked up again at the saved point, because the text may have changed while
    // the timer ran. The remembered pointer serves only for comparison, so an object deleted
    // meanwhile is not touched.
    wxRichTextObject* object = GetObjectAtPoint(m_savedPoint);
    wxRichTextSpecialObjectTemplate* objectTemplate =
        object && object == m_pendingObject ? TemplateOf(object) : nullptr;
    if (objectTemplate && ToolTipsEnabled() && objectTemplate->HasTooltip(object)) {
        const wxString html = objectTemplate->GetTooltipHTML(object, wxColour(wxS("#FEFFBB")), *wxBLACK);
        if (!m_toolTip)
            m_toolTip = new wxRichTextHoverTip(this);
        m_toolTipObject = object;
        const int clientWidth = GetClientSize().x;
        // The tip is never allowed to be wider than the control, which also lets the placing below
        // fit it inside.
        m_toolTip->SetMaxWidth(clientWidth <= ToolTipMaxWidth ? clientWidth : int(ToolTipMaxWidth));
        m_toolTip->SetHTML(html);
        m_toolTip->SetDisplayTime(ToolTipDisplayTime);

        const wxSize tipSize = m_toolTip->GetSize();
        const wxPoint topLeft = GetPhysicalPoint(GetScaledPoint(object->GetRect().GetTopLeft()));
        // Starts at the object's left edge and moves left if the tip would stick out: with a
        // client width of 400 and a tip of 150, an object at 300 gets its tip at 250.
        int x = std::max(0, topLeft.x);
        if (x > clientWidth - tipSize.x)
            x = clientWidth - tipSize.x;
        // The tip stands above the object with a gap between them. Without room for that, it goes
        // to the top edge of the control.
        const int y = topLeft.y - tipSize.y < ToolTipGap ? 0 : topLeft.y - tipSize.y - ToolTipGap;
        m_toolTip->Move(ClientToScreen(wxPoint(x, y)));
        m_toolTip->ShowTip();
    }
    m_pendingObject = nullptr;
}

// Climbs from the parent and stops at the top-level window, which is not tested itself. Null means
// that the control stands on its own, and several commands then fall back on the toolkit's
// behaviour.
wxWindow* wxRichTextCtrlEx::FindContainerWindow()
{
    for (wxWindow* window = GetParent(); window && !window->IsTopLevel(); window = window->GetParent())
        if (RealContainer(window))
            return window;
    return nullptr;
}

// Brings foreign content into line with this document's styles and then inserts it as one change.
// The buffer stays the caller's and gets its own style sheet back at the end. The steps before the
// insertion change the buffer, so it should not be used again as a pristine copy.
bool wxRichTextCtrlEx::InsertBuffer(wxRichTextBuffer* buffer, long position)
{
    if (!buffer || !GetFocusObject())
        return false;
    const wxRichTextCtrlExServices& services = Services();
    wxWindow* container = FindContainerWindow();
    buffer->Invalidate(wxRICHTEXT_ALL);
    RenewElementTagIds(buffer);
    buffer->UpdateRanges();

    wxString paragraphStyleName;
    // Read before the insertion changes the paragraph there; content paragraphs without a style
    // name take this one below.
    if (wxRichTextParagraph* paragraph = GetFocusObject()->GetParagraphAtPosition(position, true))
        paragraphStyleName = paragraph->GetAttributes().GetParagraphStyleName();

    wxRichTextStyleSheet* controlSheet = GetBuffer().GetStyleSheet();
    wxRichTextStyleSheet* contentSheet = buffer->GetStyleSheet();
    // Content without a sheet of its own gets one for the passes below; it goes when the insertion ends.
    std::unique_ptr<wxRichTextStyleSheet> temporarySheet;
    bool sheetChanged = false;
    if (controlSheet) {
        if (!contentSheet) {
            temporarySheet.reset(new wxRichTextStyleSheet);
            contentSheet = temporarySheet.get();
        }
        wxRichTextStyleSheet* containerSheet =
            container && services.containerStyleSheet ? services.containerStyleSheet(container) : nullptr;
        // Gathers the styles the content needs, from the container's sheet if it has one and
        // otherwise from the control's. The next line copies what is new into the control's sheet
        // and reports whether that changed it.
        BuildStyleSheetForContent(buffer, contentSheet, containerSheet ? containerSheet : controlSheet);
        sheetChanged = CopyStyleSheetWithAutomaticStyles(contentSheet, buffer, controlSheet, controlSheet);
    }

    // From here on the content uses the control's sheet, so names are resolved as they will be in
    // the document.
    buffer->SetStyleSheet(controlSheet);
    if (!paragraphStyleName.empty())
        for (auto node = buffer->GetChildren().GetFirst(); node; node = node->GetNext())
            if (auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph))
                if (paragraph->GetAttributes().GetParagraphStyleName().empty())
                    paragraph->GetAttributes().SetParagraphStyleName(paragraphStyleName);
    AdoptInsertionParagraphStyle(buffer, this, position);

    int added = 0;
    if (controlSheet) {
        // Applying the sheet comes after the names have been filled in, as only named paragraphs
        // take anything from it.
        wxAutomaticStylesHelper(buffer).ApplyStyleSheet(controlSheet);
        added = ReconcilePastedStyles(buffer, contentSheet, controlSheet);
    }
    AdaptPastedTextToLink(this, buffer);
    // The container sees the content in its final state, just before it is inserted, and may still
    // change it.
    if (wxRichTextEditorContainerWindow* editor = RealContainer(container))
        editor->PrepareForPaste(buffer, this);
    if (container && services.containerBeforeInsert)
        services.containerBeforeInsert(container, this);
    // The passes above may have added or joined objects, and the insertion relies on correct
    // ranges. It takes the position after the caret, hence the 1 added.
    buffer->UpdateRanges();
    GetFocusObject()->InsertParagraphsWithUndo(&GetBuffer(), position + 1, *buffer, this, 0);
    ShowPosition(position + buffer->GetOwnRange().GetEnd());
    // Undoes the loan of the control's sheet. The temporary sheet is deleted when this method
    // ends, so the buffer is left with none in that case.
    buffer->SetStyleSheet(temporarySheet ? nullptr : contentSheet);

    // Style lists are told only when a style was added or the sheet changed, since rebuilding them
    // for each insertion would be wasted work.
    if (added > 0 || sheetChanged) {
        SendStyleSheetChangedEvent(this);
        if (container && services.containerResetStyleSheet)
            services.containerResetStyleSheet(container, controlSheet);
    }
    return true;
}

// Loads the markup into the buffer with the sheet given. The sheet is still set afterwards, on
// failure too, so the caller must take it off before either of the two goes. Markup that yields an
// empty buffer counts as failed, and another format can be tried.
bool wxRichTextCtrlEx::ConvertHTMLDataToBuffer(const wxHTMLDataObject& data, wxRichTextBuffer& buffer,
                                               wxRichTextStyleSheet* sheet)
{
    const wxString html = data.GetHTML();
    if (html.empty())
        return false;
    wxRichTextHTMLAdvHandler handler(wxS("HTML"), wxS("html"), wxRICHTEXT_TYPE_HTML);
    handler.SetFlags(0x261000);
    handler.SetEncoding(wxS("UTF-8"));
    // Pasted markup has no folder of its own: its pictures are not read, its tables and notes are.
    handler.SetImportTables(true);
    handler.SetSpecialObjectTemplates(wxRichTextSpecialObjectTemplates::GetCurrent());
    handler.SetSourceName(_("the pasted text"));
    buffer.SetStyleSheet(sheet);
    wxStringInputStream stream(html);
    return handler.LoadFile(&buffer, stream) && !buffer.IsEmpty();
}

// Expects the clipboard to be open already and leaves it so. The import works on a copy of the
// sheet, so styles it adds reach the document only if InsertBuffer takes them over.
bool wxRichTextCtrlEx::PasteHTMLFromClipboard(long position)
{
    if (!wxTheClipboard->IsOpened() || !wxTheClipboard->IsSupported(wxDF_HTML))
        return false;
    wxHTMLDataObject data;
    if (!wxTheClipboard->GetData(data))
        return false;
    wxRichTextBuffer buffer;
    auto sheet = std::make_unique<wxRichTextStyleSheet>();
    if (GetBuffer().GetStyleSheet())
        *sheet = *GetBuffer().GetStyleSheet();
    if (!ConvertHTMLDataToBuffer(data, buffer, sheet.get())) {
        buffer.SetStyleSheet(nullptr);
        return false;
    }
    const bool inserted = InsertBuffer(&buffer, position);
    // The sheet is declared after the buffer and is therefore destroyed first; taking it off, here
    // and on failure, keeps the buffer from pointing at it.
    buffer.SetStyleSheet(nullptr);
    return inserted;
}

namespace {

// The HTML writer makes a box with this property an aside element.
const char* const kAsideProperty = "Aside";

// Formatting dialog pages of the object dialogs.
const long kBoxDialogPages = wxRICHTEXT_FORMAT_MARGINS | wxRICHTEXT_FORMAT_SIZE | wxRICHTEXT_FORMAT_BORDERS |
                             wxRICHTEXT_FORMAT_BACKGROUND | 0x800 | 0x4000;
const long kCellDialogPages = kBoxDialogPages & ~0x800L;
const long kCellsDialogPages = wxRICHTEXT_FORMAT_MARGINS | wxRICHTEXT_FORMAT_SIZE |
                               wxRICHTEXT_FORMAT_BORDERS | wxRICHTEXT_FORMAT_BACKGROUND;

// A change of box style name means the style lists have something new to show.
bool AttributesChangeConcernsStyles(const wxRichTextAttr& before, const wxRichTextAttr& after)
{
    return before.GetTextBoxAttr().GetBoxStyleName() != after.GetTextBoxAttr().GetBoxStyleName();
}

wxWindow* DialogParent(wxWindow* parent)
{
    return parent ? wxGetTopLevelParent(parent) : nullptr;
}

// The object's HTML attributes as the Advanced page shows them.
wxRichTextHTMLPropertyData ReadAttributeData(const wxRichTextObject* object)
{
    // Without an object the data comes from empty properties. For a box yet to be made, this is
    // the state with which the page's result is compared.
    wxRichTextHTMLPropertyData data;
    data.SetGroupPatterns(GetObjectAttributeCategories());
    data.FillFromProperties(object ? object->GetProperties() : wxRichTextProperties(),
                            wxRichTextHTMLPropertyData::AllKinds);
    return data;
}

void LoadObjectPropertiesPage(wxRichTextObjectPropertiesPage* page, const wxRichTextObject* object,
                              const wxRichTextCtrl* control)
{
    if (page)
        page->LoadFromObject(object, GetObjectAttributeCategories(), control);
}

// Replaces the table by a clone whose cell at row and column carries the data's HTML attributes, as one
// undoable change.
void ReplaceCellAttributes(wxRichTextCtrl* control, wxRichTextTable* table, int row, int column,
                           const wxRichTextHTMLPropertyData& data)
{
    // The clone is changed, never the cell in the document, so that undo can put the old table
    // back. If the clone has no such cell, or the table has no container, the clone is deleted and
    // nothing changes.
    auto* clone = static_cast<wxRichTextTable*>(table->Clone());
    wxRichTextCell* clonedCell = clone->GetCell(row, column);
    if (!clonedCell || !table->GetParentContainer()) {
        delete clone;
        return;
    }
    data.ApplyToObject(clonedCell);

    // The caret or the selection may sit in the table being replaced: they move to the clone.
    int focusRow = -1;
    int focusColumn = -1;
    auto* focusCell = wxDynamicCast(control->GetFocusObject(), wxRichTextCell);
    const bool focusInTable = focusCell && FindTableCell(table, focusCell, focusRow, focusColumn);
    if (control->GetSelection().GetContainer() == table)
        control->SelectNone();

    auto* action = new wxRichTextAction(nullptr, _("Change Cell Properties"), wxRICHTEXT_CHANGE_OBJECT,
                                        &control->GetBuffer(), table->GetParentContainer(), control);
    action->SetPosition(table->GetRange().GetStart());
    action->SetRange(table->GetRange());
    // The action takes over the clone and exchanges it with the table when it is submitted; undo
    // exchanges them again.
    action->SetOldAndNewObjects(table, clone);
    control->GetBuffer().SubmitAction(action);
    // The clone now stands in the document, so the cell to get the focus is looked up there by row
    // and column.
    if (focusInTable)
        if (wxRichTextCell* moved = clone->GetCell(focusRow, focusColumn))
            control->SetFocusObject(moved, false);
}

// Whether the user changed the HTML attributes on the page; none when there is no page.
bool AttributeDataChanged(const wxRichTextObjectPropertiesPage* page, const wxRichTextHTMLPropertyData& before)
{
    return page && page->GetPropertyData() != before;
}

} // namespace

// Shows the dialog for an existing box or, with null, for one to be made. Returns a new box that
// the caller owns, or null if the dialog was cancelled. For an existing box, accepting also opens
// an undo batch that is still open on return; EditBoxProperties closes it.
wxRichTextBox* wxRichTextCtrlEx::ShowBoxPropertiesDialog(wxRichTextBox* box, const wxRichTextAttr& attributes,
                                                         wxWindow* parent)
{
    // The switches are shared by all size pages. Those that EditProperties has changed are set
    // again, because this dialog may also be opened without it.
    wxRichTextSizePage::ShowAlignmentControls(true);
    wxRichTextSizePage::ShowPositionControls(true);
    wxRichTextSizePage::ShowPositionModeControls(true);
    wxRichTextSizePage::ShowRightBottomPositionControls(false);
    wxRichTextSizePage::ShowFloatingControls(true);
    wxRichTextSizePage::ShowMinMaxSizeControls(true);

    const wxRichTextAttr oldAttributes = box ? box->GetAttributes() : attributes;
    const wxRichTextHTMLPropertyData oldData = ReadAttributeData(box);
    wxRichTextBox* result = nullptr;
    {
        wxRichTextObjectPropertiesPage::SetBoldHeading(true);
        wxRichTextFormattingDialog dialog(kBoxDialogPages, DialogParent(parent), _("Box Properties"));
        dialog.SetAttributes(oldAttributes);
        if (box)
            dialog.SetObject(box);
        // The page exists only if the installed dialog factory provides it, so a null page is
        // allowed for here and below.
        wxRichTextObjectPropertiesPage* page = FindFormattingDialogPage<wxRichTextObjectPropertiesPage>(dialog);
        LoadObjectPropertiesPage(page, box, this);
        // The toolkit asserts on reading a flag that is not there.
        const bool wasAside = box && box->GetProperties().HasProperty(kAsideProperty) &&
                              box->GetProperties().GetPropertyBool(kAsideProperty);
        auto* boxPage = FindFormattingDialogPage<wxRichTextBoxPage>(dialog);
        if (boxPage) {
            boxPage->m_richTextCtrl = this;
            boxPage->m_aside = wasAside;
            boxPage->UpdateBoxStyles(GetBuffer().GetStyleSheet(), oldAttributes.GetTextBoxAttr().GetBoxStyleName());
        }
        if (dialog.ShowModal() == wxID_OK) {
            const wxRichTextAttr newAttributes = dialog.GetAttributes();
            const bool concernsStyles = AttributesChangeConcernsStyles(oldAttributes, newAttributes);
            if (box) {
                // The dialog may apply further changes of its own, and the batch joins these to
                // the exchange of the box that follows.
                BeginBatchUndo(_("Change Box Properties"));
                dialog.ApplyStyle(this, kClearCharacterFlags);
                result = static_cast<wxRichTextBox*>(box->Clone());
            } else
                result = new wxRichTextBox;
            result->SetAttributes(newAttributes);
            // Written only if the user changed something on the page, so properties of the box
            // stay untouched otherwise. The aside mark below follows the same rule.
            if (AttributeDataChanged(page, oldData))
                page->GetPropertyData().ApplyToObject(result);
            if (boxPage && boxPage->m_aside != wasAside)
                result->GetProperties().SetProperty(kAsideProperty, boxPage->m_aside);
            if (concernsStyles) {
                wxBusyCursor busy;
                SendStyleSheetChangedEvent(this);
            }
        }
    }
    wxRichTextSizePage::ShowAlignmentControls(true);
    wxRichTextSizePage::ShowPositionModeControls(true);
    wxRichTextSizePage::ShowRightBottomPositionControls(true);
    return result;
}

// Exchanges the box for the edited copy in one undoable action. A box outside a container cannot
// be exchanged and is refused.
bool wxRichTextCtrlEx::EditBoxProperties(wxRichTextBox* box, wxWindow* parent)
{
    if (!box || !box->GetParentContainer())
        return false;
    wxRichTextBox* edited = ShowBoxPropertiesDialog(box, wxRichTextAttr(), parent);
    if (!edited)
        return false;
    auto* action = new wxRichTextAction(nullptr, _("Change Box Properties"), wxRICHTEXT_CHANGE_OBJECT,
                                        &GetBuffer(), box->GetParentContainer(), this);
    action->SetPosition(box->GetRange().GetStart());
    action->SetRange(box->GetRange());
    action->SetOldAndNewObjects(box, edited);
    GetBuffer().SubmitAction(action);
    // Closes the batch opened in ShowBoxPropertiesDialog, so the style changes and the exchange
    // undo together.
    if (GetBuffer().BatchingUndo())
        EndBatchUndo();
    return true;
}

// With several cells selected the dialog shows what they have in common; otherwise it edits the
// one cell given. The result says whether the dialog was accepted, even if nothing was changed in
// it.
bool wxRichTextCtrlEx::EditCellProperties(wxRichTextCell* cell, wxWindow* parent)
{
    auto* table = cell ? wxDynamicCast(cell->GetParent(), wxRichTextTable) : nullptr;
    if (!table)
        return false;
    int row = -1;
    int column = -1;
    if (!FindTableCell(table, cell, row, column))
        return false;

    // The cells whose starts the selection holds; the attributes they share, clashing values marked.
    std::vector<wxRichTextCell*> cells;
    wxRichTextAttr common;
    const wxRichTextSelection& selection = GetSelection();
    if (selection.IsValid()) {
        wxRichTextAttr clashing;
        wxRichTextAttr absent;
        cells = CellsStartingInSelection(table, selection);
        // Goes through the cells one by one: values they share are collected, while differing ones
        // are put aside and so show as unset in the dialog.
        for (wxRichTextCell* selected : cells)
            common.CollectCommonAttributes(selected->GetAttributes(), clashing, absent);
    }
    const bool severalCells = cells.size() > 1;
    // With fewer than two selected cells the cell passed in is the one edited, whatever the
    // selection holds.
    if (!severalCells) {
        cells.assign(1, cell);
        common = cell->GetAttributes();
    }

    const wxRichTextHTMLPropertyData oldData = ReadAttributeData(cell);
    // These controls make no sense for a cell. The switches are shared by the whole program and
    // are put back as soon as the dialog closes, also after a cancel.
    wxRichTextSizePage::ShowPositionControls(false);
    wxRichTextSizePage::ShowFloatingControls(false);
    wxRichTextSizePage::ShowAlignmentControls(true);
    wxRichTextObjectPropertiesPage::SetBoldHeading(true);
    wxRichTextFormattingDialog dialog(severalCells ? kCellsDialogPages : kCellDialogPages,
                                      DialogParent(parent),
                                      severalCells ? _("Multiple Cell Properties") : _("Cell Properties"));
    dialog.SetAttributes(common);
    if (!severalCells)
        dialog.SetObject(cell);
    // HTML attributes belong to a single cell, so with several cells there is no page and the
    // comparison below finds no change.
    wxRichTextObjectPropertiesPage* page = severalCells ? nullptr : FindFormattingDialogPage<wxRichTextObjectPropertiesPage>(dialog);
    LoadObjectPropertiesPage(page, cell, this);
    const bool accepted = dialog.ShowModal() == wxID_OK;
    wxRichTextSizePage::ShowPositionControls(true);
    wxRichTextSizePage::ShowFloatingControls(true);

    const wxRichTextAttr& edited = dialog.GetAttributes();
    const bool attributesChanged = !(edited == common);
    const bool dataChanged = AttributeDataChanged(page, oldData);
    if (accepted && (attributesChanged || dataChanged)) {
        BeginBatchUndo(_("Change Cell Properties"));
        // What the cells shared and the user cleared is removed from each; their own values stay.
        if (attributesChanged && severalCells)
            SetTableCellStyle(table, selection, common, edited, wxRICHTEXT_SETSTYLE_WITH_UNDO);
        else if (attributesChanged)
            wxRichTextCtrl::SetStyle(cell, edited, kWithUndoReset);
        // Must come last: it puts a clone in the table's place, and after that neither the table
        // nor the cell pointer refers to what is in the document.
        if (dataChanged)
            ReplaceCellAttributes(this, table, row, column, page->GetPropertyData());
        EndBatchUndo();
    }
    Refresh();
    return accepted;
}

void wxRichTextCtrlEx::OnPasteUnformatted(wxCommandEvent& WXUNUSED(event))
{
    if (CanPasteRichText())
        PasteUnformatted();
}

void wxRichTextCtrlEx::OnUpdatePasteUnformatted(wxUpdateUIEvent& event)
{
    event.Enable(CanPasteRichText());
}

namespace {

const wxString kBinaryRichTextFormat = wxRichTextBufferBinaryDataObject::GetFormatName();

// The toolkit's two forms of the fragment (taken over), then whatever the editor window adds for other
// programs.
bool PutOnClipboard(wxRichTextBuffer* fragment, const wxString& text, wxRichTextEditorContainerWindow* container,
                    wxRichTextCtrl* control)
{
    // Takes the fragment over in every case: it is deleted if the clipboard cannot be opened and
    // otherwise belongs to the data object. A clipboard already open in this program is not opened
    // a second time.
    if (wxTheClipboard->IsOpened() || !wxTheClipboard->Open()) {
        delete fragment;
        return false;
    }
    wxTheClipboard->Clear();
    auto* composite = new wxDataObjectComposite;
    composite->Add(new wxTextDataObject(text), false);
    // A paste within the program takes its own form first: the toolkit's XML loses what it does
    // not know of special objects.
    auto* own = new wxRichTextBuffer(*fragment);
    // The copy shares the fragment's sheet, which is not the data object's to delete.
    if (wxRichTextStyleSheet* sheet = own->GetStyleSheet())
        own->SetStyleSheet(new wxRichTextStyleSheet(*sheet));
    composite->Add(new wxRichTextBufferBinaryDataObject(own), false);
    // Added as the preferred format. The fragment is still used just below for the container's
    // formats, which is possible because the data object keeps the same buffer.
    composite->Add(new wxRichTextBufferDataObject(fragment), true);
    if (container)
        container->AddClipboardFormats(composite, fragment, control->GetBuffer().GetStyleSheet(), control);
    const bool copied = wxTheClipboard->SetData(composite);
    wxTheClipboard->Close();
    return copied;
}

} // namespace

// Opens the clipboard for itself and closes it again, so it answers false when called while the
// clipboard is held open.
bool wxRichTextCtrlEx::CanPasteRichText()
{
    if (!IsEditable() || wxTheClipboard->IsOpened() || !wxTheClipboard->Open())
        return false;
    bool found = false;
    for (const wxDataFormat& format :
         {wxDataFormat(wxDF_TEXT), wxDataFormat(wxDF_UNICODETEXT), wxDataFormat(wxS("wxRichText")),
          wxDataFormat(wxS("wxShape")), wxDataFormat(kBinaryRichTextFormat)})
        found = found || wxTheClipboard->IsSupported(format);
    wxTheClipboard->Close();
    return found;
}

// Expects an open clipboard. The result tells PasteFromClipboard whether to go on to another
// format, which is why it is also true after the message about text that is too long: trying a
// picture next would surprise the writer.
bool wxRichTextCtrlEx::PastePlainText(long position, int WXUNUSED(flags))
{
    if (!wxTheClipboard->IsOpened())
        return false;
    wxTextDataObject data;
    if (!wxTheClipboard->GetData(data))
        return false;
    wxString text = data.GetText();
    // Laying out text costs far more memory and time than the text itself: tens of megabytes would hold
    // the program for minutes. The limit is ten times the largest section the program is measured with.
    const size_t largestPaste = 5000000;
    if (text.length() > largestPaste) {
        wxLogError(_("Sorry, the text on the clipboard is too long to paste (%zu characters; at most %zu "
                     "can be pasted at once)."),
                   text.length(), largestPaste);
        return true;
    }
    // Line ends of the form CR LF become a single LF, so that each break takes one position and
    // the caret can be placed by the length of the text.
    text.Replace(wxS("\r"), wxString());
    if (text.empty() || !GetFocusObject())
        return false;
    GetFocusObject()->InsertTextWithUndo(&GetBuffer(), position + 1, text, this,
                                         wxRICHTEXT_INSERT_WITH_PREVIOUS_PARAGRAPH_STYLE);
    // With the caret at 4 and three characters inserted from 5 on, the caret ends at 7, on the
    // last of them.
    SetCaretPosition(position + long(text.length()));
    return true;
}

// Takes the plain text form if the clipboard has one, and otherwise draws the text out of the rich
// form. Deleting the selection and inserting the text are one undo step.
bool wxRichTextCtrlEx::PasteUnformatted()
{
    if (!CanPaste())
        return false;
    BeginBatchUndo(_("Paste Unformatted"));
    long position = GetCaretPosition();
    // The deletion updates the position, as the text after the selection moves up.
    DeleteSelectedContent(&position);
    if (!FindContainerWindow()) {
        EndBatchUndo();
        return false;
    }
    if (GetBuffer().CanPasteFromClipboard() && wxTheClipboard->Open()) {
        if (wxTheClipboard->IsSupported(wxDF_TEXT) || wxTheClipboard->IsSupported(wxDF_UNICODETEXT))
            PastePlainText(position, 0);
        else
            for (const wxString& format : {wxString(wxS("wxRichText")), wxString(wxS("wxShape"))}) {
                if (!wxTheClipboard->IsSupported(wxDataFormat(format)))
                    continue;
                wxRichTextBufferDataObject data;
                data.SetFormat(wxDataFormat(format));
                if (wxTheClipboard->GetData(data)) {
                    // The data object gives its buffer away, so the unique pointer deletes it once
                    // the text has been taken out.
                    std::unique_ptr<wxRichTextBuffer> buffer(data.GetRichTextBuffer());
                    if (buffer && GetFocusObject()) {
                        buffer->UpdateRanges();
                        const wxString text = buffer->GetText();
                        GetFocusObject()->InsertTextWithUndo(&GetBuffer(), position + 1, text, this,
                                                             wxRICHTEXT_INSERT_WITH_PREVIOUS_PARAGRAPH_STYLE);
                        SetCaretPosition(position + long(text.length()));
                    }
                }
                break;
            }
        wxTheClipboard->Close();
    }
    EndBatchUndo();
    return true;
}

// Text starting with an XML declaration is loaded as a rich-text document; other text is set as it
// is. Freezing hides the states in between, such as the emptied control or a failed load.
bool wxRichTextCtrlEx::SetValueFromString(const wxString& text)
{
    Freeze();
    if (!text.StartsWith(wxS("<?xml")))
        SetValue(text);
    else {
        wxRichTextXMLHandler handler(wxS("XML"), wxS("xml"), wxRICHTEXT_TYPE_XML);
        handler.SetFlags(wxRICHTEXT_HANDLER_CONVERT_FACENAMES);
        ClearAll();
        wxStringInputStream stream(text);
        // Text that merely looks like XML is not an error: it is shown as it is.
        bool loaded = false;
        {
            wxLogNull quiet;
            loaded = handler.LoadFile(&GetBuffer(), stream);
        }
        if (loaded)
            LayoutContent();
        else
            SetValue(text);
    }
    Thaw();
    return true;
}

namespace {

// A setting counts as switched on when the program supplies no settings.
bool ClipboardSetting(const wxString& name)
{
    const wxRichTextCtrlExServices& services = Services();
    return services.clipboardSetting ? services.clipboardSetting(name) : true;
}

bool ClipboardHas(const wxDataFormat& format)
{
    return wxTheClipboard->IsSupported(format);
}

// A decoded picture costs four bytes a pixel and more again while it is scaled and encoded: a picture on
// the clipboard larger than this (a 20000 x 20000 screenshot of a poster) would take gigabytes.
const unsigned long long kLargestPastedPicture = 64ULL * 1000 * 1000;

// The size a PNG stream gives in its header, without decoding it; false when it is no PNG.
bool PngSize(const void* data, size_t size, unsigned long& width, unsigned long& height)
{
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto* bytes = static_cast<const unsigned char*>(data);
    // A PNG starts with its 8-byte signature, then 4 bytes of length and the type "IHDR" at 12,
    // followed by the width at 16 and the height at 20. So 24 bytes are the least that can answer.
    if (!bytes || size < 24 || memcmp(bytes, signature, 8) != 0 || memcmp(bytes + 12, "IHDR", 4) != 0)
        return false;
    // PNG stores numbers with the highest byte first: 0, 0, 1, 0 reads as 256.
    auto word = [bytes](size_t at) {
        return (static_cast<unsigned long>(bytes[at]) << 24) |
               (static_cast<unsigned long>(bytes[at + 1]) << 16) |
               (static_cast<unsigned long>(bytes[at + 2]) << 8) | static_cast<unsigned long>(bytes[at + 3]);
    };
    width = word(16);
    height = word(20);
    return true;
}

// True, after telling the writer, when the picture is too large to be pasted.
bool RefusePictureSize(unsigned long width, unsigned long height)
{
    // Widened before multiplying, because unsigned long has only 32 bits on some platforms and
    // 70000 x 70000 would not fit. A picture of 8000 x 8000 pixels is exactly at the limit and
    // still allowed.
    if (static_cast<unsigned long long>(width) * height <= kLargestPastedPicture)
        return false;
    wxLogError(_("Sorry, the picture on the clipboard is too large to paste (%lu x %lu pixels; at most %llu "
                 "million pixels can be pasted)."),
               width, height, kLargestPastedPicture / 1000000);
    return true;
}

} // namespace

// The one list behind both the menu's check and the answer to the toolbar's question. It is made
// on first use, when the formats can be registered.
const std::vector<wxDataFormat>& wxRichTextCtrlEx::PasteableClipboardFormats()
{
    static const std::vector<wxDataFormat> formats = {wxDataFormat(wxDF_TEXT),
                                                      wxDataFormat(wxDF_UNICODETEXT),
                                                      wxDataFormat(wxS("wxRichText")),
                                                      wxDataFormat(wxS("wxShape")),
                                                      wxDataFormat(wxS("Star Embed Source (XML)")),
                                                      wxDataFormat(wxS("MathML")),
                                                      wxDataFormat(wxS("PNG")),
                                                      wxDataFormat(wxS("image/svg+xml")),
                                                      wxDataFormat(wxDF_BITMAP),
                                                      wxDataFormat(kBinaryRichTextFormat),
                                                      wxDataFormat(wxDF_HTML),
                                                      wxDataFormat(wxS("Native"))};
    return formats;
}

// Opens and closes the clipboard itself and answers false while it is already open, so it must be
// called before opening the clipboard for the paste.
bool wxRichTextCtrlEx::ClipboardHasPasteableData() const
{
    if (wxTheClipboard->IsOpened() || !wxTheClipboard->Open())
        return false;
    bool found = false;
    for (const wxDataFormat& format : PasteableClipboardFormats())
        found = found || ClipboardHas(format);
    wxTheClipboard->Close();
    return found;
}

bool wxRichTextCtrlEx::CanPasteAtCaret() const
{
    // The place asked about is where the content would go, one after the caret position.
    wxRichTextParagraphLayoutBox* focus = GetFocusObject();
    return IsEditable() && focus && CanInsertContent(*focus, GetCaretPosition() + 1);
}

bool wxRichTextCtrlEx::CanPaste() const
{
    return CanPasteAtCaret() && ClipboardHasPasteableData();
}

// The deletion of the selection and the paste share one batch, so a single undo brings back what
// was there.
void wxRichTextCtrlEx::Paste()
{
    if (!CanPaste())
        return;
    BeginBatchUndo(_("Paste"));
    long position = GetCaretPosition();
    // Noted before the deletion, which clears the selection. PasteCellsIntoTable uses this and the
    // flags from the deletion to find where cells go.
    int flags = GetSelection().IsValid() ? int(PasteHadSelection) : 0;
    int adjustFlags = 0;
    DeleteSelectedTableContent(&position, adjustFlags);
    PasteAt(position, flags | adjustFlags);
    EndBatchUndo();
}

// A control without an editor container leaves the paste to the toolkit. Otherwise the clipboard
// is opened here and stays open while the formats are tried.
bool wxRichTextCtrlEx::PasteAt(long position, int flags)
{
    if (!FindContainerWindow())
        return GetBuffer().PasteFromClipboard(position);
    // The check has to come before Open, because it opens and closes the clipboard itself.
    if (!ClipboardHasPasteableData() || !wxTheClipboard->Open())
        return false;
    const bool pasted = PasteFromClipboard(position, flags);
    wxTheClipboard->Close();
    return pasted;
}

// Goes from the form that keeps most to the one that keeps least, and a form that fails lets the
// next one try. Copied web text, for example, arrives as HTML, but as plain text if "Paste HTML"
// is switched off. A paste refused with a message counts as done and ends the search.
bool wxRichTextCtrlEx::PasteFromClipboard(long position, int flags)
{
    if (ClipboardHas(wxDataFormat(kBinaryRichTextFormat)) && PasteRichTextBinary(position, flags))
        return true;
    if ((ClipboardHas(wxDataFormat(wxS("wxRichText"))) || ClipboardHas(wxDataFormat(wxS("wxShape")))) &&
        PasteRichTextXML(position, flags))
        return true;
    if (ClipboardHas(wxDF_HTML) && ClipboardSetting(wxS("Paste HTML")) && PasteHTMLFromClipboard(position))
        return true;
    if ((ClipboardHas(wxDF_TEXT) || ClipboardHas(wxDF_UNICODETEXT)) && PastePlainText(position, flags))
        return true;
    if (ClipboardHas(wxDataFormat(wxS("PNG"))) && PastePNG(position, flags))
        return true;
    return ClipboardHas(wxDF_BITMAP) && PasteBitmap(position, flags);
}

bool wxRichTextCtrlEx::PasteRichTextXML(long position, int flags)
{
    if (!wxTheClipboard->IsOpened() || !GetFocusObject())
        return false;
    wxRichTextBufferDataObject data;
    // The data object asks for one format only. It starts out with the toolkit's usual one and is
    // changed when the other is on the clipboard.
    if (ClipboardHas(wxDataFormat(wxS("wxShape"))))
        data.SetFormat(wxDataFormat(wxS("wxShape")));
    if (!wxTheClipboard->GetData(data))
        return false;
    // The buffer is handed over by the data object and then moved on, so PasteRichTextBuffer owns
    // it, and the style sheet it may bring, from here.
    std::unique_ptr<wxRichTextBuffer> buffer(data.GetRichTextBuffer());
    return PasteRichTextBuffer(std::move(buffer), position, flags);
}

bool wxRichTextCtrlEx::PasteRichTextBinary(long position, int flags)
{
    if (!wxTheClipboard->IsOpened() || !GetFocusObject())
        return false;
    wxRichTextBufferBinaryDataObject data;
    if (!wxTheClipboard->GetData(data))
        return false;
    // The stored form's classic weights come back as the toolkit's, so pasted bold reads as bold.
    std::unique_ptr<wxRichTextBuffer> buffer(data.ReleaseBuffer());
    return PasteRichTextBuffer(std::move(buffer), position, flags);
}

// Shared by both rich formats. It settles which styles the content brings, copies new ones into
// the document, fits the content to its surroundings, and then puts cells into a table or inserts
// paragraphs. The order matters, as each step works on the names and ranges that the one before
// has left.
bool wxRichTextCtrlEx::PasteRichTextBuffer(std::unique_ptr<wxRichTextBuffer> buffer, long position, int flags)
{
    if (!buffer || !GetFocusObject())
        return false;
    RenewElementTagIds(buffer.get());
    buffer->UpdateRanges();

    const wxRichTextCtrlExServices& services = Services();
    wxWindow* container = FindContainerWindow();
    // The pasted sheet, if the content brought one, is this paste's to delete.
    std::unique_ptr<wxRichTextStyleSheet> pastedSheet(buffer->GetStyleSheet());
    // Taken off at once, since the sheet now belongs to the unique pointer and is deleted when
    // this method ends.
    buffer->SetStyleSheet(nullptr);
    wxRichTextStyleSheet* containerSheet = container && services.containerStyleSheet
                                               ? services.containerStyleSheet(container)
                                               : GetBuffer().GetStyleSheet();
    if (!pastedSheet) {
        // Content without a sheet takes over this document's basic look. The styles it names are
        // then gathered from the container's sheet, so the steps below can treat it like content
        // that brought its own.
        buffer->SetBasicStyle(GetBuffer().GetBasicStyle());
        if (containerSheet) {
            pastedSheet = std::make_unique<wxRichTextStyleSheet>();
            BuildStyleSheetForContent(buffer.get(), pastedSheet.get(), containerSheet);
        }
    }
    wxRichTextStyleSheet* documentSheet = container && services.containerDocumentStyleSheet
                                              ? services.containerDocumentStyleSheet(container)
                                              : nullptr;
    bool sheetChanged = false;
    // Copies only when there is a document sheet to receive the styles; without a container the
    // content keeps to the styles that the control already knows.
    if (documentSheet && pastedSheet && containerSheet)
        sheetChanged =
            CopyStyleSheetWithAutomaticStyles(pastedSheet.get(), buffer.get(), containerSheet, documentSheet);
    AdoptInsertionParagraphStyle(buffer.get(), this, position);
    if (documentSheet && GetBuffer().GetStyleSheet())
        wxAutomaticStylesHelper(buffer.get()).ApplyStyleSheet(GetBuffer().GetStyleSheet());
    buffer->UpdateRanges();
    // Cells pasted into a table are placed cell by cell. If the content is no table or the caret
    // is not in one, nothing has been done yet and the paragraphs are inserted in the usual way.
    if (!PasteCellsIntoTable(*buffer, flags)) {
        AdaptPastedTextToLink(this, buffer.get());
        if (wxRichTextEditorContainerWindow* editor = RealContainer(container))
            editor->PrepareForPaste(buffer.get(), this);
        buffer->UpdateRanges();
        GetFocusObject()->InsertParagraphsWithUndo(&GetBuffer(), position + 1, *buffer, this, 0);
        // The caret ends after the pasted content, whose length comes from the buffer's own range.
        SetCaretPosition(position + buffer->GetOwnRange().GetEnd());
    }
    buffer->SetStyleSheet(nullptr);
    // Reported last, when the paste is complete, so that whoever reads the styles in answer finds
    // the text that uses them.
    if (sheetChanged && container && services.containerStyleSheetChanged)
        services.containerStyleSheetChanged(container, containerSheet);
    return true;
}

// Stores the clipboard's bytes as they are, without encoding the picture again. The position is
// not used, because the image is written at the caret.
bool wxRichTextCtrlEx::PastePNG(long WXUNUSED(position), int WXUNUSED(flags))
{
    if (!wxTheClipboard->IsOpened())
        return false;
    wxCustomDataObject data(wxDataFormat(wxS("PNG")));
    if (!wxTheClipboard->GetData(data) || data.GetSize() == 0)
        return false;
    unsigned long width = 0, height = 0;
    // The size is read from the header before anything is decoded, so a huge picture is turned
    // down without using the memory it would need. The refusal returns true, which keeps the
    // bitmap form of the same picture from being tried next.
    if (!PngSize(data.GetData(), data.GetSize(), width, height))
        return false;
    if (RefusePictureSize(width, height))
        return true;
    // Only bytes that really are a picture go into the document.
    {
        wxLogNull quiet;
        wxMemoryInputStream check(data.GetData(), data.GetSize());
        if (!wxImage(check, wxBITMAP_TYPE_PNG).IsOk())
            return false;
    }
    wxRichTextImageBlock block;
    // The image block takes ownership of the bytes and frees them itself, so it needs a copy made
    // with new[]: the clipboard's data goes when this method ends.
    auto* bytes = new unsigned char[data.GetSize()];
    memcpy(bytes, data.GetData(), data.GetSize());
    block.SetData(bytes);
    block.SetDataSize(data.GetSize());
    block.SetImageType(wxBITMAP_TYPE_PNG);
    BeginBatchUndo(_("Paste"));
    DeleteSelectedContent();
    WriteImage(block);
    EndBatchUndo();
    return true;
}

// Decodes the picture, scales it to what the container allows and encodes it in the preferred
// format. Like PastePNG it writes at the caret, and a picture refused for its size counts as dealt
// with.
bool wxRichTextCtrlEx::PasteBitmap(long WXUNUSED(position), int WXUNUSED(flags))
{
    if (!wxTheClipboard->IsOpened())
        return false;
    // The toolkit would decode the clipboard's picture whatever its size: its stored form is read first
    // where the clipboard offers one, and only a picture of a bearable size is decoded.
    wxImage image;
    wxCustomDataObject png(wxDataFormat(wxS("image/png")));
    unsigned long width = 0, height = 0;
    if (ClipboardHas(png.GetFormat()) && wxTheClipboard->GetData(png) &&
        PngSize(png.GetData(), png.GetSize(), width, height)) {
        if (RefusePictureSize(width, height))
            return true;
        wxLogNull quiet;
        wxMemoryInputStream stream(png.GetData(), png.GetSize());
        image.LoadFile(stream, wxBITMAP_TYPE_PNG);
    } else {
        // Without a readable PNG form the bitmap has to be fetched before its size is known, but
        // the costly conversion still waits for the check.
        wxBitmapDataObject data;
        if (!wxTheClipboard->GetData(data) || !data.GetBitmap().IsOk())
            return false;
        if (RefusePictureSize(data.GetBitmap().GetWidth(), data.GetBitmap().GetHeight()))
            return true;
        image = data.GetBitmap().ConvertToImage();
    }
    if (!image.IsOk())
        return false;
    const wxRichTextCtrlExServices& services = Services();
    wxWindow* container = FindContainerWindow();
    const wxSize allowed = container && services.containerImageInsertionSize
                               ? services.containerImageInsertionSize(container, image)
                               : image.GetSize();
    // Only pictures that are too wide are scaled, keeping their proportions: 1200 x 800 with 600
    // allowed becomes 600 x 400. The height is kept at 1 or more, as a long thin line could
    // otherwise round to nothing.
    if (allowed.x > 0 && image.GetWidth() > allowed.x) {
        const int scaledHeight = int(double(image.GetHeight()) * allowed.x / image.GetWidth());
        image.Rescale(allowed.x, std::max(1, scaledHeight), wxIMAGE_QUALITY_HIGH);
    }
    wxBitmapType type = services.preferredImageType ? services.preferredImageType() : wxBITMAP_TYPE_PNG;
    // These two values name no format to encode in, so PNG takes their place.
    if (type == wxBITMAP_TYPE_ANY || type == wxBITMAP_TYPE_INVALID)
        type = wxBITMAP_TYPE_PNG;
    wxRichTextImageBlock block;
    if (!block.MakeImageBlock(image, type, 80))
        return false;
    BeginBatchUndo(_("Paste"));
    DeleteSelectedContent();
    WriteImage(block);
    EndBatchUndo();
    return true;
}

// Adds the stored PNG, if the picture is one and the setting allows it, and a bitmap for programs
// that read nothing else. The result tells whether anything was added; with false the composite is
// still empty.
bool wxRichTextCtrlEx::AddImageFormats(wxDataObjectComposite* composite, wxRichTextImage* image)
{
    if (!composite || !image)
        return false;
    wxRichTextImageBlock& block = image->GetImageBlock();
    wxBitmap bitmap;
    // The bitmap drawn on screen is used again when it has the size last laid out, which saves
    // decoding the picture. Otherwise the stored data is loaded.
    if (image->GetImageCache().IsOk() && image->GetImageCache().GetSize() == image->GetCachedSize())
        bitmap = image->GetImageCache();
    else {
        wxImage loaded;
        if (block.Ok() && block.Load(loaded))
            bitmap = wxBitmap(loaded);
    }
    bool added = false;
    if (block.Ok() && block.GetImageType() == wxBITMAP_TYPE_PNG && ClipboardSetting(wxS("Copy PNG images"))) {
        auto* png = new wxCustomDataObject(wxDataFormat(wxS("PNG")));
        png->SetData(block.GetDataSize(), block.GetData());
        composite->Add(png);
        added = true;
    }
    if (bitmap.IsOk()) {
        // Programs reading the clipboard's bitmap often ignore transparency: what is see-through shows
        // on white, as on a page.
        if (bitmap.GetMask() || bitmap.HasAlpha()) {
            wxImage flat = bitmap.ConvertToImage();
            // A mask is turned into alpha values first, so one calculation deals with both kinds
            // of transparency.
            if (flat.HasMask())
                flat.InitAlpha();
            if (flat.HasAlpha()) {
                unsigned char* rgb = flat.GetData();
                unsigned char* alpha = flat.GetAlpha();
                const size_t pixels = size_t(flat.GetWidth()) * size_t(flat.GetHeight());
                for (size_t i = 0; i < pixels; ++i, rgb += 3) {
                    // Mixes each colour channel with white according to its opacity: 100 at alpha
                    // 51 gives (100 * 51 + 255 * 204) / 255 = 224. Full opacity leaves the value
                    // alone, and 0 gives white.
                    const unsigned a = alpha[i];
                    for (int c = 0; c < 3; ++c)
                        rgb[c] = static_cast<unsigned char>((rgb[c] * a + 255 * (255 - a)) / 255);
                }
                flat.ClearAlpha();
            }
            bitmap = wxBitmap(flat);
        }
        composite->Add(new wxBitmapDataObject(bitmap));
        added = true;
    }
    return added;
}

bool wxRichTextCtrlEx::CopyRange(const wxRichTextRange& range)
{
    // Without a container window the toolkit's copy (its rich-text XML, text and pictures) serves.
    if (!GetFocusObject())
        return false;
    // Without the XML form the toolkit copies plain text only, and a paste within the program would
    // lose every style and format; the program registers it at start-up, a control on its own may not.
    if (!wxRichTextBuffer::FindHandler(wxRICHTEXT_TYPE_XML))
        wxRichTextBuffer::AddHandler(new wxRichTextXMLHandler(wxS("XML"), wxS("xml"), wxRICHTEXT_TYPE_XML));
    wxRichTextEditorContainerWindow* container = RealContainer(FindContainerWindow());
    if (!container)
        return GetBuffer().CopyToClipboard(range);
    // The range is in internal form here, its end on the last position. The fragment is a copy,
    // and PutOnClipboard takes it over.
    auto* fragment = new wxRichTextBuffer;
    GetFocusObject()->CopyFragment(range, *fragment);
    return PutOnClipboard(fragment, GetFocusObject()->GetTextForRange(range), container, this);
}

// Applies only when the selection belongs to the table around the focus cell. False means that no
// cells were copied, and the caller goes on with the ordinary selection.
bool wxRichTextCtrlEx::CopyTableCellSelection()
{
    wxRichTextParagraphLayoutBox* focus = GetFocusObject();
    auto* table = focus && GetSelection().IsValid() && GetSelection().GetContainer() == focus->GetParent()
                      ? wxDynamicCast(focus->GetParent(), wxRichTextTable)
                      : nullptr;
    wxRichTextTableBlock block;
    if (!table || !block.ComputeBlockForSelection(table, this))
        return false;
    wxRichTextTable* cells = CopyTableBlock(table, block);
    if (!cells)
        return false;
    // As other programs take a block of cells: a row a line, cells apart by tabs.
    wxString text;
    // Two rows of two cells give "a, tab, b, line end, c, tab, d, line end", written without the
    // commas. A hidden cell adds no text but still has its tab, so the columns stay in line.
    for (int row = 0; row < cells->GetRowCount(); ++row) {
        for (int column = 0; column < cells->GetColumnCount(); ++column) {
            wxRichTextCell* cell = cells->GetCell(row, column);
            if (column > 0)
                text << wxS('\t');
            if (cell && cell->IsShown())
                text << cell->GetTextForRange(cell->GetOwnRange());
        }
        text << wxS('\n');
    }
    auto* fragment = new wxRichTextBuffer;
    // A table has to stand in a paragraph. PasteCellsIntoTable looks for exactly this form, a
    // table as the first object of the first paragraph, to recognise copied cells.
    auto* paragraph = new wxRichTextParagraph(fragment);
    fragment->AppendChild(paragraph);
    cells->SetParent(paragraph);
    paragraph->AppendChild(cells);
    fragment->UpdateRanges();
    if (!wxRichTextBuffer::FindHandler(wxRICHTEXT_TYPE_XML))
        wxRichTextBuffer::AddHandler(new wxRichTextXMLHandler(wxS("XML"), wxS("xml"), wxRICHTEXT_TYPE_XML));
    return PutOnClipboard(fragment, text, RealContainer(FindContainerWindow()), this);
}

// Returns false, with nothing changed, unless the focus is in a table cell and the content starts
// with a table. The caller then inserts the content as ordinary paragraphs.
bool wxRichTextCtrlEx::PasteCellsIntoTable(wxRichTextBuffer& pasted, int flags)
{
    wxRichTextParagraphLayoutBox* focus = GetFocusObject();
    auto* target = focus ? wxDynamicCast(focus->GetParent(), wxRichTextTable) : nullptr;
    auto* first = wxDynamicCast(pasted.GetChildren().IsEmpty() ? nullptr : pasted.GetChildren().GetFirst()->GetData(),
                                wxRichTextParagraph);
    auto* source = first && !first->GetChildren().IsEmpty()
                       ? wxDynamicCast(first->GetChildren().GetFirst()->GetData(), wxRichTextTable)
                       : nullptr;
    wxRichTextTableBlock block;
    if (!target || !source || !GetSelectedTableBlock(this, target, block))
        return false;
    int startRow = block.RowStart();
    int startColumn = block.ColStart();
    // Pasted over a selection, a table as high (wide) as the target replaces it from its first row
    // (column); cells cut away from the end put the paste after the last row or column.
    if (flags & PasteHadSelection) {
        if (source->GetRowCount() == target->GetRowCount())
            startRow = 0;
        if (source->GetColumnCount() == target->GetColumnCount())
            startColumn = 0;
    }
    // The flags from DeleteSelectedTableContent come after the rules for equal sizes and override
    // them: 1 puts the cells after the last column and 2 after the last row.
    if (flags & 1)
        startColumn = target->GetColumnCount();
    if (flags & 2)
        startRow = target->GetRowCount();
    wxRichTextTable* placed = PasteTableCells(this, target, *source, startRow, startColumn);
    if (!placed)
        return false;
    // Placing the cells may have put a new table in the text, so the cell is taken from the table
    // returned. The start is limited to its last row and column.
    if (wxRichTextCell* cell = placed->GetCell(std::min(startRow, placed->GetRowCount() - 1),
                                               std::min(startColumn, placed->GetColumnCount() - 1))) {
        SetFocusObject(cell);
        SetCaretPosition(-1);
    }
    return true;
}

// Tries the cells selected in a table, then the selected text, then the picture the context menu
// was opened for. Cells come first because the ordinary copy would not see them as a block.
bool wxRichTextCtrlEx::CopyObjectOrSelection()
{
    if (!CanCopy())
        return false;
    // The buffer copies an internal range, its end on the last position: the selection's end is one
    // past it, and the character after the selection would be copied too.
    if (CopyTableCellSelection())
        return true;
    if (ControlHasAnySelection(this))
        return CopyRange(GetSelectionRange().ToInternal());
    auto* image = wxDynamicCast(m_contextObject, wxRichTextImage);
    if (!image)
        return false;
    // A picture that is a special object is copied as rich text, so its properties go with it. A
    // plain picture is offered in picture formats that other programs can read.
    if (IsSpecialObject(image))
        return CopyRange(image->GetOwnRange());
    if (wxTheClipboard->IsOpened() || !wxTheClipboard->Open())
        return false;
    auto* composite = new wxDataObjectComposite;
    bool copied = false;
    if (AddImageFormats(composite, image))
        copied = wxTheClipboard->SetData(composite);
    if (!copied)
        delete composite;
    wxTheClipboard->Close();
    return copied;
}

// After an insertion or deletion the toolkit redraws only the band from the first changed line to
// the bottom of the view. When the change lies below the view (a redo far down a long section, or
// typing before the view has caught up with the caret) that band has a negative height, and the
// drawing library reports an invalid rectangle as a bug. None of it is on screen, so nothing is
// redrawn; the scroll that follows the caret there redraws what it shows.
void wxRichTextCtrlEx::Refresh(bool eraseBackground, const wxRect* rect)
{
    if (rect && (rect->width <= 0 || rect->height <= 0))
        return;
    wxRichTextCtrl::Refresh(eraseBackground, rect);
}

void wxRichTextCtrlEx::Copy()
{
    CopyObjectOrSelection();
}

// Copies first and removes only what has reached the clipboard: if copying fails, the text stays
// as it was.
void wxRichTextCtrlEx::Cut()
{
    if (!CanCut())
        return;
    if (ControlHasAnySelection(this)) {
        if (!CopyTableCellSelection() && !CopyRange(GetSelectionRange().ToInternal()))
            return;
        wxRichTextTable* table = nullptr;
        if (GetFocusObject() && GetSelection().GetContainer() == GetFocusObject()->GetParent())
            table = wxDynamicCast(GetFocusObject()->GetParent(), wxRichTextTable);
        wxRichTextTableBlock block;
        const bool cellBlock = table && block.ComputeBlockForSelection(table, this);
        // A block of several cells that is not the whole table is cut here, on a clone, as "Cut
        // Cells". A single cell, the whole table or ordinary text is left to
        // DeleteSelectedContent.
        const bool severalCells =
            cellBlock && (block.RowEnd() > block.RowStart() || block.ColEnd() > block.ColStart());
        const bool allRows = cellBlock && block.RowStart() == 0 && block.RowEnd() == table->GetRowCount() - 1;
        const bool allColumns =
            cellBlock && block.ColStart() == 0 && block.ColEnd() == table->GetColumnCount() - 1;
        if (severalCells && !(allRows && allColumns)) {
            wxRichTextTable* clone = CloneTable(table);
            // As in DeleteSelectedTableContent, only the exchange of the tables is recorded for
            // undo, not the steps on the clone.
            BeginSuppressUndo();
            if (allColumns)
                clone->DeleteRows(block.RowStart(), block.RowEnd() - block.RowStart() + 1);
            else if (block.RowStart() != 0 || !allRows)
                ClearTableCells(clone, block);
            else
                clone->DeleteColumns(block.ColStart(), block.ColEnd() - block.ColStart() + 1);
            EndSuppressUndo();
            SelectNone();
            // The focus cell may be gone with its row or column.
            SetFocusObject(table->GetParentContainer(), false);
            ReplaceTableWithUndo(this, table, clone, _("Cut Cells"));
        } else
            DeleteSelectedContent();
    } else if (ContextObjectIsImage()) {
        if (!CopyObjectOrSelection())
            return;
        if (m_contextObject != GetFocusObject())
            GetFocusObject()->DeleteRangeWithUndo(m_contextObject->GetRange(), this, &GetBuffer());
    } else
        return;
    // Both ways of cutting change the text without a layout that can be relied on here, so it is
    // laid out and redrawn once at the end.
    LayoutContent();
    Refresh();
}

// Collects the names into a list of its own, since the event's array lasts only as long as the
// event, and passes them on together so that the files are inserted in the order given.
void wxRichTextCtrlEx::OnDropFiles(wxDropFilesEvent& event)
{
    wxArrayString files;
    for (int i = 0; i < event.GetNumberOfFiles(); ++i)
        files.Add(event.GetFiles()[i]);
    InsertDroppedImageFiles(FindContainerWindow(), files);
}
