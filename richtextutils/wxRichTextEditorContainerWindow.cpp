/*
 * Hosts a rich text control in an editor window and ties it to style sheets, style controls, link
 * targets, pictures, file drops and the clipboard. The control arrives after construction through
 * SetRichTextCtrl; until then the window has none, and methods that depend on it decline or return
 * a neutral value. Formatting requests pass through the ApplyStyleTo methods to
 * ApplyAutomatically, which works out flags for wxAutomaticStylesHelper, or go straight to the
 * toolkit when automatic styles are off. Opening files and links and sizing pictures is left to
 * the program-wide customisations object, with a temporary base object standing in when none is
 * installed. Picture browser settings and the toolbar customisation manager sit in file-level
 * pointers shared by the windows.
 */
#include "richtextutils/wxRichTextEditorContainerWindow.h"

#include "foundation/PathUtils.h"
#include "foundation/PictureHeaders.h"
#include "foundation/SystemColours.h"
#include "foundation/wxImageBlock.h"
#include "richtextutils/EditorInsertionCommands.h"
#include "richtextutils/StyleSheetUtils.h"
#include "richtextutils/tables/EditorTableCommands.h"
#include "richtextutils/tables/TableCellStyles.h"
#include "richtextutils/wxRichTextEditorCustomisations.h"
#include "richtextutils/wxRichTextFileDropTarget.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "ui/wxCustomisableToolBar.h"
#include "ui/wxImageBrowserSettings.h"

#include <wx/accel.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include <algorithm>

namespace {

// Stored as given and not deleted here, so whoever sets it keeps ownership and must keep it alive
// while windows can ask for it.
wxToolBarCustomisationManager* s_customisationManager = nullptr;
// Null means that the shared default settings are in use; ImageBrowserSettingsInUse makes that
// choice. The pointer is not owned here.
wxImageBrowserSettings* s_imageBrowserSettings = nullptr;

// The container around a control. The language's own cast: a stand-in window may answer to the class
// name without being one.
wxRichTextEditorContainerWindow* AsContainer(wxWindow* window)
{
    // A null window gives null as well, so callers need to test only the result.
    return dynamic_cast<wxRichTextEditorContainerWindow*>(window);
}

// How the automatic styles helper finds the container of the control it works on, and that container's
// font-size offset.
bool IsEditorContainer(wxWindow* window, int& fontSizeOffset)
{
    // When the window is not a container, fontSizeOffset is left untouched, so the caller must
    // look at the return value before using it.
    wxRichTextEditorContainerWindow* container = AsContainer(window);
    if (!container)
        return false;
    fontSizeOffset = container->GetFontSizeOffset();
    return true;
}

// The automatic styles helper reaches the container through this link; the control's container
// calls are answered by the control's own defaults for the program's container windows.
void InstallContainerWindowLinks()
{
    // Init runs this for each window. The same function pointer goes into the link each time, so
    // it does not matter which window was made last.
    AutomaticStylesContainerWindowLink link;
    link.isContainerWindow = IsEditorContainer;
    SetAutomaticStylesContainerWindowLink(link);
}

// The pointer is read again on each call, so a change made through SetImageBrowserSettings takes
// effect at once. A valid reference comes back even when nothing was installed.
wxImageBrowserSettings& ImageBrowserSettingsInUse()
{
    return s_imageBrowserSettings ? *s_imageBrowserSettings
                                  : wxRichTextEditorContainerWindow::GetDefaultImageBrowserSettings();
}

// The link target of an object: its template's for special objects that keep one, else its "URL"
// property, else the link in its attributes (the target inside an older "object:" text).
wxString ObjectLinkTarget(wxRichTextObject* object)
{
    // Without a current registry, or when the template reports no link for this object, control
    // falls through to the plain property and attribute checks below.
    if (IsSpecialObject(object)) {
        if (wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent()) {
            wxRichTextSpecialObject special(registry, object);
            if (special.GetTemplate() && special.GetTemplate()->HasURL(object))
                return special.GetTemplate()->GetURL(object);
        }
    }
    if (object->GetProperties().HasProperty(wxS("URL")))
        return object->GetProperties().GetPropertyString(wxS("URL"));
    if (object->GetAttributes().HasURL())
        return GetSpecialObjectURL(object->GetAttributes().GetURL());
    // Empty means that the object has no link; GoToTarget relies on this to skip it.
    return wxString();
}

// The HasURL test matters when url is empty: an object without a link attribute then still does
// not count as a match.
bool HasSameURL(wxRichTextObject* object, const wxString& url)
{
    return object->GetAttributes().HasURL() && object->GetAttributes().GetURL() == url;
}

// The run of neighbouring objects in the object's paragraph that carry the object's URL, in selection
// form (end one past the last position).
wxRichTextRange URLRunAround(wxRichTextObject* object)
{
    // Object ranges end on their last position, so one is added to reach selection form. For an
    // object at 10 to 14 whose next neighbour at 15 to 19 has the same URL, the run starts as (10,
    // 15) and grows to (10, 20).
    const wxString url = object->GetAttributes().GetURL();
    wxRichTextRange run(object->GetRange().GetStart(), object->GetRange().GetEnd() + 1);
    // An object that is not a direct child of a paragraph has no neighbours to join, so its own
    // range is the answer.
    auto* paragraph = wxDynamicCast(object->GetParent(), wxRichTextParagraph);
    if (!paragraph)
        return run;
    wxRichTextObjectList::compatibility_iterator node = paragraph->GetChildren().Find(object);
    if (!node)
        return run;
    // Both walks stop at the first neighbour with another URL or none, so two links to the same
    // place with plain text between them stay separate runs.
    for (auto previous = node->GetPrevious(); previous && HasSameURL(previous->GetData(), url);
         previous = previous->GetPrevious())
        run.SetStart(previous->GetData()->GetRange().GetStart());
    for (auto next = node->GetNext(); next && HasSameURL(next->GetData(), url); next = next->GetNext())
        run.SetEnd(next->GetData()->GetRange().GetEnd() + 1);
    return run;
}

// The box an object's positions count in; a box object itself lies in its parent's positions.
wxRichTextParagraphLayoutBox* PositionContainer(wxRichTextObject* object)
{
    // GetContainer answers with the object itself when the object is a box, which would give the
    // wrong coordinate space for the box's own position.
    return object->IsTopLevel() ? object->GetParentContainer() : object->GetContainer();
}

// Either sign is enough: the attribute flag, even with an empty name, or a name without the flag.
bool IsListParagraph(const wxRichTextAttr& attributes)
{
    return attributes.HasListStyleName() || !attributes.GetListStyleName().empty();
}

// Tells ApplyAutomatically whether a named style is being applied, in which case the old
// formatting is reset first. The tests differ on purpose of meaning: a list style counts by its
// flag alone, so setting an empty list name also resets, while an empty paragraph or character
// style name does not.
bool NeedsReset(const wxRichTextAttr& attr)
{
    return (attr.HasParagraphStyleName() && !attr.GetParagraphStyleName().empty()) ||
           attr.HasListStyleName() || !attr.GetListStyleName().empty() ||
           (attr.HasCharacterStyleName() && !attr.GetCharacterStyleName().empty());
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextEditorContainerWindow, wxEditorContainerWindow);

// Used for dynamic creation. The object has its members and handlers but no native window until
// Create is called.
wxRichTextEditorContainerWindow::wxRichTextEditorContainerWindow()
{
    Init();
}

// Init leaves m_formatBarName alone, so the name set in the initialiser list survives it. Create
// is called from a constructor here, so this class's version runs even when a derived class is
// being built.
wxRichTextEditorContainerWindow::wxRichTextEditorContainerWindow(const wxString& formatBarName,
                                                                 wxImageCache* imageCache, wxWindow* parent,
                                                                 wxWindowID id, const wxPoint& pos,
                                                                 const wxSize& size, long style)
    : m_formatBarName(formatBarName)
{
    Init();
    Create(imageCache, parent, id, pos, size, style, 0);
}

// Does the same without a format bar name, which keeps its default value.
wxRichTextEditorContainerWindow::wxRichTextEditorContainerWindow(wxImageCache* imageCache, wxWindow* parent,
                                                                 wxWindowID id, const wxPoint& pos,
                                                                 const wxSize& size, long style)
{
    Init();
    Create(imageCache, parent, id, pos, size, style, 0);
}

wxRichTextEditorContainerWindow::~wxRichTextEditorContainerWindow()
{
    // A companion pair must not point at a window that is gone.
    if (m_sourceWindow && m_sourceWindow->m_companionWindow == this)
        m_sourceWindow->m_companionWindow = nullptr;
    // The partner's link is cleared only while it still points here, because the partner may have
    // been paired with another window since.
    if (m_companionWindow && m_companionWindow->m_sourceWindow == this)
        m_companionWindow->m_sourceWindow = nullptr;
    // These pointers are only dropped; nothing they refer to is deleted here.
    m_formatBar = nullptr;
    m_richTextCtrl = nullptr;
    m_styleCombo = nullptr;
    m_fontSizeCombo = nullptr;
    m_fontNameCombo = nullptr;
}

namespace {

// Handlers for these two ids are attached in BindDisplayCommands, not listed in the event table at
// the end.
const int kSpeechCommand = 7053;
const int kDisplayFontSizeCommand = 7056;

// The display font belongs to the window: the menu shows over the format bar, or over the window
// when the bar is hidden, and its items act on the container whichever window it showed over.
void ShowDisplayFontSizeMenu(wxRichTextEditorContainerWindow* container)
{
    if (!container->GetRichTextCtrl())
        return;
    wxWindow* bar = container->GetFormatBar();
    wxWindow* over = bar && bar->IsShown() ? bar : wxGetTopLevelParent(container);
    if (!over)
        return;
    using W = wxRichTextEditorContainerWindow;
    wxMenu menu;
    menu.Append(W::ID_FONT_LARGER, _("&Larger"));
    menu.Append(W::ID_FONT_SMALLER, _("&Smaller"));
    menu.AppendSeparator();
    menu.Append(W::ID_FONT_MORE, _("&More..."));
    // The handler is bound to the menu itself. Larger sends 1 and Smaller sends -1; 0 stands for
    // the More item and is not a step of no size.
    menu.Bind(wxEVT_MENU, [container](wxCommandEvent& chosen) {
        const int id = chosen.GetId();
        container->ChangeFontSize(id == W::ID_FONT_LARGER ? 1 : id == W::ID_FONT_SMALLER ? -1 : 0);
    });
    // The mouse position is in screen coordinates while PopupMenu expects those of the window it
    // shows over. The call returns once the menu has closed, which is why a menu on the stack is
    // enough.
    over->PopupMenu(&menu, over->ScreenToClient(wxGetMousePosition()));
}

// Speaking is the application's; what its customisations do not answer goes on up the windows.
void BindDisplayCommands(wxRichTextEditorContainerWindow* container)
{
    // The lambdas hold a bare pointer to the container, and they are bound to that same container,
    // so they go away together with it.
    container->Bind(
        wxEVT_MENU, [container](wxCommandEvent&) { ShowDisplayFontSizeMenu(container); },
        kDisplayFontSizeCommand);
    // Matches the test in ShowDisplayFontSizeMenu, which shows nothing without a control, and also
    // disables the command while the control is disabled.
    container->Bind(
        wxEVT_UPDATE_UI,
        [container](wxUpdateUIEvent& event) {
            wxRichTextCtrlEx* ctrl = container->GetRichTextCtrl();
            event.Enable(ctrl && ctrl->IsEnabled());
        },
        kDisplayFontSizeCommand);
    container->Bind(
        wxEVT_MENU,
        [container](wxCommandEvent& event) {
            wxRichTextEditorCustomisations* customisations = container->GetEditorCustomisations();
            if (!customisations || !customisations->DoSpeechCommand(container))
                event.Skip();
        },
        kSpeechCommand);
    // The customisations receive the update event itself and set its state. If they return false,
    // skipping leaves the state to a window further up.
    container->Bind(
        wxEVT_UPDATE_UI,
        [container](wxUpdateUIEvent& event) {
            wxRichTextEditorCustomisations* customisations = container->GetEditorCustomisations();
            if (!customisations || !customisations->UpdateSpeechCommand(container, event))
                event.Skip();
        },
        kSpeechCommand);
}

} // namespace

// Shared by the constructors and run before Create. Binding handlers needs no native window, since
// they attach to the event handler object, so the commands are in place before the window exists.
void wxRichTextEditorContainerWindow::Init()
{
    m_formatBar = nullptr;
    m_richTextCtrl = nullptr;
    m_styleCombo = nullptr;
    m_fontSizeCombo = nullptr;
    m_fontNameCombo = nullptr;
    m_editingEnabled = true;
    // Chooses the path in the ApplyStyleTo methods: true sends formatting through
    // wxAutomaticStylesHelper, false directly to the toolkit's SetStyleEx.
    m_useAutomaticStyles = true;
    // Read by the automatic styles helper through the link set up in InstallContainerWindowLinks.
    m_fontSizeOffset = 0;
    m_primaryWindow = true;
    m_containerOptions = 0;
    m_sourceWindow = nullptr;
    BindEditorInsertionCommands(this);
    BindEditorTableCommands(this);
    BindDisplayCommands(this);
    m_companionWindow = nullptr;
    InstallContainerWindowLinks();
}

bool wxRichTextEditorContainerWindow::Create(wxImageCache* imageCache, wxWindow* parent, wxWindowID id,
                                             const wxPoint& pos, const wxSize& size, long style,
                                             int containerFlags)
{
    // The cache goes into the program-wide default settings, not into this window, so the window
    // created last decides it. Settings installed through SetImageBrowserSettings are not touched.
    GetDefaultImageBrowserSettings().SetImageCache(imageCache);
    wxEditorContainerWindow::Create(parent, id, pos, size, style, containerFlags);

    // The shortcuts send ordinary command ids, so a key press is handled by whatever handles those
    // ids from a menu or tool. The count given to the table must match the number of entries
    // filled in.
    wxAcceleratorEntry entries[3];
    entries[0].Set(wxACCEL_CTRL, 'B', ID_BOLD);
    entries[1].Set(wxACCEL_CTRL, 'U', ID_UNDERLINE);
    entries[2].Set(wxACCEL_CTRL, 'I', ID_ITALIC);
    SetAcceleratorTable(wxAcceleratorTable(3, entries));

    // A simple default border selects the plain page border; any other default selects the themed
    // one. The colour is set in both cases.
    SetBorderMode(GetDefaultBorderStyle() == wxBORDER_SIMPLE ? PageBorder : PageBorderThemed);
    SetBorderColour(GetDefaultBorderColour());
    return true;
}

// The control is recorded twice: here with its own type for this class, and in the base class as
// the editor window. Going through this method keeps the two in step.
void wxRichTextEditorContainerWindow::SetRichTextCtrl(wxRichTextCtrlEx* ctrl)
{
    m_richTextCtrl = ctrl;
    SetEditorWindow(ctrl);
}

// ---- Class-wide settings.

void wxRichTextEditorContainerWindow::SetCustomisationManager(wxToolBarCustomisationManager* manager)
{
    s_customisationManager = manager;
}

wxToolBarCustomisationManager* wxRichTextEditorContainerWindow::GetCustomisationManager()
{
    return s_customisationManager;
}

// One program-wide object serves the editor windows and the dialogs alike.
void wxRichTextEditorContainerWindow::SetEditorCustomisations(wxRichTextEditorCustomisations* customisations)
{
    ::SetEditorCustomisations(customisations);
}

// The leading :: is essential. Without it the name would resolve to this member, which would call
// itself without end.
wxRichTextEditorCustomisations* wxRichTextEditorContainerWindow::GetEditorCustomisations()
{
    return ::GetEditorCustomisations();
}

// Passing null goes back to the shared default settings.
void wxRichTextEditorContainerWindow::SetImageBrowserSettings(wxImageBrowserSettings* settings)
{
    s_imageBrowserSettings = settings;
}

wxImageBrowserSettings& wxRichTextEditorContainerWindow::GetDefaultImageBrowserSettings()
{
    // Built on first use and kept for the rest of the program, so references to it stay valid and
    // changes made through one window are seen by the others.
    static wxImageBrowserSettings settings;
    return settings;
}

wxArrayString& wxRichTextEditorContainerWindow::GetFontFaceList()
{
    // Starts empty. The reference is not const, so callers can fill the list, and later callers
    // see the same one.
    static wxArrayString faces;
    return faces;
}

// ---- Hooks with empty or simple defaults.

void wxRichTextEditorContainerWindow::ChangeFontSize(int WXUNUSED(delta)) {}

// The control and sheet are handed over before UpdateStyles so that the refresh works with the
// current ones. The sheet may be null, as it is when OnStyleSheetChangedEvent passes on this
// class's GetDocumentStyleSheet.
void wxRichTextEditorContainerWindow::UpdateStyleControls(wxRichTextStyleSheet* styleSheet)
{
    if (!m_styleCombo)
        return;
    m_styleCombo->SetRichTextCtrl(GetRichTextCtrl());
    m_styleCombo->SetStyleSheet(styleSheet);
    m_styleCombo->UpdateStyles();
}

wxRichTextCtrlEx* wxRichTextEditorContainerWindow::GetRichTextCtrl() const
{
    return m_richTextCtrl.get();
}

// Once customisations are installed their answer is final: a false result is returned to the
// caller and does not lead to the base behaviour below.
bool wxRichTextEditorContainerWindow::OpenFile(const wxString& path)
{
    if (wxRichTextEditorCustomisations* customisations = GetEditorCustomisations())
        return customisations->OpenFile(path, this);
    // The base customisations behave as a program without services of its own.
    return wxRichTextEditorCustomisations().OpenFile(path, this);
}

// Chooses between installed and base customisations in the same way as OpenFile.
bool wxRichTextEditorContainerWindow::OpenURL(const wxString& url)
{
    if (wxRichTextEditorCustomisations* customisations = GetEditorCustomisations())
        return customisations->OpenURL(url, this);
    return wxRichTextEditorCustomisations().OpenURL(url, this);
}

// Installed customisations decide the sizes of all controls, and the table below is then not
// consulted. In the table only widths are fixed; a height of -1 leaves the height to the toolkit.
wxSize wxRichTextEditorContainerWindow::GetFormatBarControlSize(int id)
{
    if (wxRichTextEditorCustomisations* customisations = GetEditorCustomisations())
        return customisations->GetControlSize(this, id);
    switch (id) {
    case ID_FONT_NAME:
        return wxSize(170, -1);
    case ID_FONT_SIZE:
        return wxSize(50, -1);
    case ID_STYLE:
        return wxSize(160, -1);
    default:
        return wxSize(100, -1);
    }
}

void wxRichTextEditorContainerWindow::OnStyleSheetChanged(wxRichTextStyleSheet* WXUNUSED(styleSheet)) {}

void wxRichTextEditorContainerWindow::OnContentModified() {}

// Answers with the sheet attached to the control's buffer, so it is null both without a control
// and when the buffer has no sheet.
wxRichTextStyleSheet* wxRichTextEditorContainerWindow::GetStyleSheet()
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    return ctrl ? ctrl->GetBuffer().GetStyleSheet() : nullptr;
}

wxRichTextStyleSheet* wxRichTextEditorContainerWindow::GetDocumentStyleSheet()
{
    return nullptr;
}

void wxRichTextEditorContainerWindow::OnStyleSheetApplied(wxRichTextStyleSheet* WXUNUSED(styleSheet)) {}

// The two counters belong to the caller and run on across calls, so several tables can be handled
// and then reported once through AnnounceNewStyles. A missing table or sheet returns true, because
// having nothing to style is not a failure.
bool wxRichTextEditorContainerWindow::ApplyTableCellStyles(wxRichTextTable* table, int& automaticStyles,
                                                           int& addedStyles)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    wxRichTextStyleSheet* sheet = GetStyleSheet();
    wxRichTextStyleSheet* bufferSheet = ctrl ? ctrl->GetBuffer().GetStyleSheet() : nullptr;
    if (!table || !sheet)
        return true;
    // The counter may already be above zero on entry, so only its growth shows that this call
    // added something. Going from 2 to 3 runs the hook below; staying at 2 does not.
    const int addedBefore = addedStyles;
    ::ApplyTableCellStyles(table, sheet, bufferSheet, automaticStyles, addedStyles);
    // The false argument keeps the search to this sheet and leaves out sheets linked to it.
    if (addedStyles > addedBefore)
        if (wxRichTextParagraphStyleDefinition* added = sheet->FindParagraphStyle(wxS("Table Content"), false))
            OnParagraphStyleAdded(*added);
    return true;
}

// Sends one event however many styles were added, and none when both counts are zero.
void wxRichTextEditorContainerWindow::AnnounceNewStyles(int automaticStyles, int addedStyles)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (!ctrl || (automaticStyles <= 0 && addedStyles <= 0))
        return;
    // Keeps the busy cursor up until the function returns, and so while the event is being sent.
    wxBusyCursor busy;
    SendStyleSheetChangedEvent(ctrl);
}

void wxRichTextEditorContainerWindow::OnParagraphStyleAdded(
    const wxRichTextParagraphStyleDefinition& WXUNUSED(style))
{
}

void wxRichTextEditorContainerWindow::PrepareObjectForClipboard(wxRichTextObject* WXUNUSED(object)) {}

void wxRichTextEditorContainerWindow::AddClipboardFormats(wxDataObjectComposite* WXUNUSED(dataObject),
                                                          wxRichTextObject* WXUNUSED(object),
                                                          wxRichTextStyleSheet* WXUNUSED(styleSheet),
                                                          wxRichTextCtrl* WXUNUSED(ctrl))
{
}

void wxRichTextEditorContainerWindow::PrepareForPaste(wxRichTextParagraphLayoutBox* WXUNUSED(pasted),
                                                      wxRichTextCtrl* WXUNUSED(ctrl))
{
}

// The style manager is a dialog of its own; without it there is nothing to show.
bool wxRichTextEditorContainerWindow::ShowStyleManager()
{
    return false;
}

bool wxRichTextEditorContainerWindow::IsDocumentWindow()
{
    return false;
}

bool wxRichTextEditorContainerWindow::CanCreateCompanionWindow()
{
    return false;
}

wxRichTextEditorContainerWindow*
wxRichTextEditorContainerWindow::CreateCompanionWindow(wxWindow* WXUNUSED(parent))
{
    return nullptr;
}

wxRichTextEditorContainerWindow* wxRichTextEditorContainerWindow::GetTargetContainer()
{
    return this;
}

// ---- Style sheets and content.

bool wxRichTextEditorContainerWindow::SetDefaultBasicStyle(wxRichTextCtrl* ctrl,
                                                           const wxString& paragraphStyleName)
{
    if (!ctrl)
        return false;
    // The values are set explicitly, even where they are zero, so that they are marked as present
    // and the basic style gives a definite answer for text without formatting of its own.
    wxRichTextAttr attr;
    attr.SetFont(ctrl->GetFont());
    attr.SetTextColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
    attr.SetAlignment(wxTEXT_ALIGNMENT_LEFT);
    attr.SetLineSpacing(wxTEXT_ATTR_LINE_SPACING_NORMAL);
    // Paragraph spacing is counted in tenths of a millimetre, so 10 puts one millimetre after each
    // paragraph.
    attr.SetParagraphSpacingAfter(10);
    attr.SetParagraphSpacingBefore(0);
    // Setting zero still marks text effects as present, which states "no effects" instead of
    // leaving them undefined.
    attr.SetTextEffects(0);
    attr.SetTextEffectFlags(0);
    if (!paragraphStyleName.empty())
        attr.SetParagraphStyleName(paragraphStyleName);
    ctrl->SetBasicStyle(attr);
    return true;
}

// The buffer must already have a sheet of its own, because ApplyStyleSheetToControl copies the
// definitions into that sheet and does not attach a new one.
bool wxRichTextEditorContainerWindow::ApplyStyleSheet(wxRichTextStyleSheet* styleSheet)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (!styleSheet || !ctrl || !ctrl->GetBuffer().GetStyleSheet())
        return false;
    ApplyStyleSheetToControl(styleSheet, ctrl->GetDefaultParagraphStyleName(), 1.0);
    return true;
}

// The caller's definitions are copied into the buffer's own sheet, so the control does not come to
// depend on the caller's object. With a null sheet nothing is copied and the text is styled again
// from the sheet already there.
bool wxRichTextEditorContainerWindow::ApplyStyleSheetToControl(wxRichTextStyleSheet* styleSheet,
                                                               const wxString& WXUNUSED(normalStyleName),
                                                               double WXUNUSED(scale))
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    wxRichTextStyleSheet* bufferSheet = ctrl ? ctrl->GetBuffer().GetStyleSheet() : nullptr;
    if (!bufferSheet)
        return false;

    // Copying a sheet onto itself would first delete the definitions it copies.
    if (styleSheet && styleSheet != bufferSheet)
        *bufferSheet = *styleSheet;
    // Runs after the copy and before the text is restyled, so changes that the hook makes to the
    // buffer's sheet still reach the text.
    OnStyleSheetApplied(bufferSheet);

    // Feeds the scale below, where 12 points leaves it unchanged. A 10-point font gives (20 - 12)
    // / 10 = 0.8, which shows 10-point text at 8 points; a 14-point font gives (28 - 12) / 14,
    // about 1.14, which shows 14-point text at 16. The test for a positive size also prevents a
    // division by zero.
    const int pointSize = ctrl->GetFont().GetPointSize();
    // Restyling is not something the user did, so it must not become an undo step. Freezing hides
    // the intermediate states. Both calls are paired with their opposites below, so an early
    // return added in between would leave the control frozen and without undo.
    ctrl->BeginSuppressUndo();
    ctrl->Freeze();
    wxAutomaticStylesHelper(ctrl).ApplyStyleSheet(bufferSheet);
    // Text is laid out for a 12-point editor font; smaller or larger fonts shrink or grow it twice as fast.
    if (pointSize > 0 && pointSize != 12)
        ctrl->GetBuffer().SetScale((2.0 * pointSize - 12.0) / pointSize);
    // New styles and a new scale change the measurements of the text, so the whole layout has to
    // be marked for recalculation.
    ctrl->GetBuffer().Invalidate(wxRICHTEXT_ALL);
    ctrl->Thaw();
    ctrl->EndSuppressUndo();
    // The style box is given the caller's sheet, not the buffer's copy, and gets null when the
    // caller passed null.
    UpdateStyleControls(styleSheet);
    return true;
}

bool wxRichTextEditorContainerWindow::SetContent(const wxRichTextBuffer& buffer,
                                                 wxRichTextStyleSheet* styleSheet)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (!ctrl)
        return false;
    ctrl->Freeze();
    // The earlier state is remembered and put back, so a caller that had already suppressed typing
    // processing finds it still suppressed afterwards.
    const bool suppressed = ctrl->IsTypingProcessingSuppressed();
    ctrl->SuppressTypingProcessing(true);
    if (!buffer.IsEmpty()) {
        ctrl->ClearAll();
        // With nothing selected the range can start at a negative position, so -1 becomes 0.
        const long start = std::max(ctrl->GetSelectionRange().GetStart(), 0L);
        // The copy below overwrites the basic style with that of the incoming buffer. It is saved
        // here so that the control's own can be put back afterwards.
        const wxRichTextAttr basicStyle = ctrl->GetBasicStyle();
        // The content, its default style and properties; the buffer keeps its own sheet and settings.
        ctrl->GetBuffer().wxRichTextParagraphLayoutBox::Copy(buffer);
        ctrl->SetBasicStyle(basicStyle);
        ctrl->SetSelection(start, start);
        ctrl->GetBuffer().Invalidate(wxRICHTEXT_ALL);
        ctrl->Refresh();
        ctrl->Update();
        ctrl->SuppressTypingProcessing(suppressed);
        // The content has to be in place first, since applying the sheet restyles what the control
        // holds at that moment. With a null sheet nothing is applied and the content stays as
        // copied.
        ApplyStyleSheet(styleSheet);
    } else {
        // For an empty buffer the order is reversed: the sheet is in place before ClearAll, so the
        // empty paragraph that remains is made under the new styles.
        ApplyStyleSheet(styleSheet);
        ctrl->ClearAll();
        ctrl->SuppressTypingProcessing(suppressed);
    }
    ctrl->Thaw();
    // The caret finally goes to the end of the content, replacing the position set during the
    // copy.
    ctrl->MoveEnd();
    return true;
}

bool wxRichTextEditorContainerWindow::CopyContent(wxRichTextBuffer& buffer)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (!ctrl)
        return false;
    // This is the full buffer copy, unlike SetContent, which copies the box part alone to protect
    // the control's settings.
    buffer.Copy(ctrl->GetBuffer());
    return true;
}

// ---- Link targets.

void wxRichTextEditorContainerWindow::MoveToPosition(long position)
{
    // Needs a control to be set; GoToTarget has checked that before it calls. The position counts
    // within the box that has the focus, so callers choose the focus object first.
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    ctrl->SetFocus();
    ctrl->SetInsertionPoint(position);
    ctrl->ShowPosition(position);
}

// Searches in two passes. The first tests inline objects by the bookmark in their link, by their
// "Id" property and by a footnote's two bookmarks; the second tests paragraphs by "Id". A matching
// inline object therefore wins over a matching paragraph, wherever they stand. The first match
// moves the caret and ends the search; false means that nothing moved.
bool wxRichTextEditorContainerWindow::GoToTarget(const wxString& target)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    // An empty name would match every object without an "Id".
    if (!ctrl || target.empty())
        return false;
    // Text up to and including the marker is dropped, and 9 is the length of "bookmark:". So
    // "bookmark:intro" and "x-bookmark:intro" both give "intro", and "intro" alone stays as it is.
    // A bare "bookmark:" leaves an empty name and is declined below.
    const int marker = target.Find(wxS("bookmark:"));
    const wxString name = marker == wxNOT_FOUND ? target : target.Mid(marker + 9);
    if (name.empty())
        return false;

    // The ranges read below and the scrolling in ShowPosition depend on an up-to-date layout.
    ctrl->LayoutContent();
    wxRichTextObjectIterator it;
    it.Init(&ctrl->GetBuffer(), wxRichTextObjectIterator::Descend);
    for (it.FirstObject(); it.IsInlineObject(); it.NextObject()) {
        wxRichTextObject* object = it.GetObject();
        const long start = object->GetRange().GetStart();

        // Since name is not empty here, a link without a bookmark cannot match by accident.
        const wxString link = ObjectLinkTarget(object);
        if (!link.empty() && wxRichTextLinkSpec(link).GetBookmark() == name) {
            // Positions count within their own box, so the focus must move to that box before
            // start is used; otherwise the same number would mean a place in another box.
            if (wxRichTextParagraphLayoutBox* container = PositionContainer(object))
                ctrl->SetFocusObject(container, true);
            MoveToPosition(start);
            // One visible link can be split into several objects, for instance where part of it is
            // bold, so the selection covers the whole run and not just the object that matched.
            if (object->GetAttributes().HasURL() && !object->GetAttributes().GetURL().empty()) {
                const wxRichTextRange run = URLRunAround(object);
                ctrl->SetSelection(run.GetStart(), run.GetEnd());
            }
            return true;
        }

        const wxRichTextProperties& properties = object->GetProperties();
        if (properties.HasProperty(wxS("Id")) && properties.GetPropertyString(wxS("Id")) == name) {
            if (wxRichTextParagraphLayoutBox* container = PositionContainer(object))
                ctrl->SetFocusObject(container, true);
            MoveToPosition(start);
            return true;
        }

        // A footnote holds two bookmarks and either one leads to it. The object is read into a
        // special object first because the footnote takes its values from that.
        if (properties.GetPropertyString(wxS("object-name")) == wxS("footnote")) {
            wxRichTextSpecialObject special;
            special.ReadFromObject(object);
            const wxRichTextFootnote footnote(special);
            if (footnote.m_bookmark1 == name || footnote.m_bookmark2 == name) {
                if (wxRichTextParagraphLayoutBox* container = PositionContainer(object))
                    ctrl->SetFocusObject(container, true);
                MoveToPosition(start);
                // Selects the one position at which the footnote object starts: a start of 7 gives
                // the selection (7, 8).
                ctrl->SetSelection(start, start + 1);
                return true;
            }
        }
    }

    // Reached only when no inline object matched.
    for (it.FirstParagraph(); it.IsParagraph(); it.NextParagraph()) {
        wxRichTextParagraph* paragraph = it.GetParagraph();
        const wxRichTextProperties& properties = paragraph->GetProperties();
        if (properties.HasProperty(wxS("Id")) && properties.GetPropertyString(wxS("Id")) == name) {
            // A paragraph is not itself a box, so its positions count in the parent container and
            // PositionContainer is not needed.
            if (wxRichTextParagraphLayoutBox* container = paragraph->GetParentContainer())
                ctrl->SetFocusObject(container, true);
            MoveToPosition(paragraph->GetRange().GetStart());
            return true;
        }
    }
    return false;
}

// ---- Picture browser settings.

void wxRichTextEditorContainerWindow::SetImageBrowserFolder(const wxString& path)
{
    ImageBrowserSettingsInUse().SetFolder(path);
}

wxString wxRichTextEditorContainerWindow::GetImageBrowserFolder()
{
    wxImageBrowserSettings& settings = ImageBrowserSettingsInUse();
    // Only the default settings are filled in with the documents folder, and only on first need;
    // the folder is stored, so later calls find it. Installed settings with an empty folder are
    // returned as they are.
    if (!s_imageBrowserSettings && settings.GetFolder().empty())
        settings.SetFolder(GetDocumentsFolder());
    return settings.GetFolder();
}

void wxRichTextEditorContainerWindow::SetImageBrowserRect(const wxRect& rect)
{
    ImageBrowserSettingsInUse().SetRect(rect);
}

wxRect wxRichTextEditorContainerWindow::GetImageBrowserRect()
{
    return ImageBrowserSettingsInUse().GetRect();
}

void wxRichTextEditorContainerWindow::SetImageBrowserSashPosition(int position)
{
    ImageBrowserSettingsInUse().SetSashPosition(position);
}

int wxRichTextEditorContainerWindow::GetImageBrowserSashPosition()
{
    return ImageBrowserSettingsInUse().GetSashPosition();
}

// ---- Applying attributes.

bool wxRichTextEditorContainerWindow::ApplyAutomatically(const wxRichTextRange* range,
                                                         const wxRichTextAttr& attr,
                                                         const wxRichTextStyleApplyInfo& applyInfo,
                                                         bool remove, bool paragraphsOnly, bool optimise)
{
    // A null range stands for the current selection. The control is used without a test, because
    // both ApplyStyleTo methods have checked it before they call.
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    int flags = wxRICHTEXT_SETSTYLE_WITH_UNDO;
    if (optimise)
        flags |= wxRICHTEXT_SETSTYLE_OPTIMIZE;
    // The two scopes exclude each other, and a single paragraph attribute decides for the whole
    // set: alignment together with bold is applied as paragraph formatting. The caller can also
    // ask for paragraph scope outright.
    flags |= (paragraphsOnly || (attr.GetFlags() & wxTEXT_ATTR_PARAGRAPH))
                 ? wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY
                 : wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY;
    // Besides named styles, an entirely empty request resets the formatting, provided that
    // optimise is set and applyInfo has no flags. ApplyStyleToSelection sets optimise and
    // ApplyStyleToRange does not, so an empty attribute clears a selection but not a range.
    if (NeedsReset(attr) || (optimise && attr.GetFlags() == 0 && applyInfo.m_flags == 0))
        flags |= wxRICHTEXT_SETSTYLE_RESET;
    if (remove)
        flags |= wxRICHTEXT_SETSTYLE_REMOVE;
    ctrl->Freeze();
    wxAutomaticStylesHelper helper(ctrl);
    // Callers give the range in selection form, with the end one past the last position, while the
    // helper works with inclusive ends: (5, 8) becomes (5, 7).
    const bool applied = range ? helper.ApplyStyleToRange(range->ToInternal(), attr, applyInfo, flags)
                               : helper.ApplyStyleToSelection(attr, applyInfo, flags);
    ctrl->Thaw();
    return applied;
}

// Unlike ApplyStyleToSelection, this does not look at m_editingEnabled, so a range can be
// formatted while the user's editing is switched off.
bool wxRichTextEditorContainerWindow::ApplyStyleToRange(const wxRichTextRange& range,
                                                        const wxRichTextAttr& attr,
                                                        const wxRichTextStyleApplyInfo& applyInfo,
                                                        bool remove, bool paragraphsOnly)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (!ctrl)
        return false;
    if (m_useAutomaticStyles)
        return ApplyAutomatically(&range, attr, applyInfo, remove, paragraphsOnly, false);
    // The qualified name calls the toolkit's version directly, past any override in the control's
    // class. On this path just the range and attributes count; applyInfo, remove and
    // paragraphsOnly play no part.
    return ctrl->wxRichTextCtrl::SetStyleEx(range, attr, wxRICHTEXT_SETSTYLE_WITH_UNDO);
}

bool wxRichTextEditorContainerWindow::ApplyStyleToRange(const wxRichTextRange& range,
                                                        const wxRichTextAttr& attr, bool remove,
                                                        bool paragraphsOnly)
{
    return ApplyStyleToRange(range, attr, wxRichTextStyleApplyInfo(), remove, paragraphsOnly);
}

bool wxRichTextEditorContainerWindow::ApplyStyleToSelection(const wxRichTextAttr& attr,
                                                            const wxRichTextStyleApplyInfo& applyInfo,
                                                            bool remove, bool paragraphsOnly)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    // Formatting the selection counts as editing, so it is refused while editing is disabled.
    if (!ctrl || !m_editingEnabled)
        return false;
    if (m_useAutomaticStyles)
        return ApplyAutomatically(nullptr, attr, applyInfo, remove, paragraphsOnly, true);
    // Without a selection the range is empty and sits at the caret, so both ends are the same
    // position.
    const long position = ctrl->GetInsertionPoint();
    const wxRichTextRange range =
        ctrl->HasSelection() ? ctrl->GetSelectionRange() : wxRichTextRange(position, position);
    return ctrl->wxRichTextCtrl::SetStyleEx(range, attr, wxRICHTEXT_SETSTYLE_WITH_UNDO);
}

bool wxRichTextEditorContainerWindow::ApplyStyleToSelection(const wxRichTextAttr& attr, bool remove,
                                                            bool paragraphsOnly)
{
    return ApplyStyleToSelection(attr, wxRichTextStyleApplyInfo(), remove, paragraphsOnly);
}

wxRichTextRange wxRichTextEditorContainerWindow::GetSelectionOrParagraphRange()
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (!ctrl)
        return wxRichTextRange(0, 0);
    // Both results end on the last position itself: positions 5 to 7 give (5, 7), where
    // GetSelectionRange would give (5, 8). ApplyStyleToRange expects the second form, so a range
    // from here has to be converted before it is passed there.
    if (ctrl->HasSelection())
        return ctrl->GetSelection().GetRange();
    // With nothing selected, the paragraph around the caret stands in for the selection.
    if (wxRichTextParagraph* paragraph =
            wxRichTextCtrlEx::GetParagraphAtPosition(ctrl, ctrl->GetCaretPosition(), true))
        return paragraph->GetRange();
    return wxRichTextRange(0, 0);
}

// True when at least one paragraph is touched and every touched one is a list paragraph; the first
// plain one settles the answer as false. Only direct children of the focus object are examined.
bool wxRichTextEditorContainerWindow::IsSelectionInList()
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (!ctrl || !ctrl->GetFocusObject())
        return false;
    // In selection form: the end is one past the last position.
    const wxRichTextRange range = wxAutomaticStylesHelper(ctrl).GetRangeToFormat();
    bool any = false;
    for (auto node = ctrl->GetFocusObject()->GetChildren().GetFirst(); node; node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph)
            continue;
        const wxRichTextRange own = paragraph->GetRange();
        // The end is raised to at least one past the start so that a bare caret still touches its
        // paragraph: (5, 5) is tested as (5, 6) and meets a paragraph at 3 to 9. A selection (5,
        // 10) does not meet a paragraph that begins at 10.
        const bool meets = own.GetStart() < std::max(range.GetEnd(), range.GetStart() + 1) &&
                           own.GetEnd() >= range.GetStart();
        if (!meets)
            continue;
        if (!IsListParagraph(paragraph->GetAttributes()))
            return false;
        any = true;
    }
    // Stays false when no paragraph was touched, so an empty result is not taken for a list.
    return any;
}

// ---- Pictures and drops.

wxDropTarget* wxRichTextEditorContainerWindow::SetupDropTarget()
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (!ctrl)
        return nullptr;
    // The toolkit gives every control a target for its own drags; ours takes those too, and files.
    wxDropTarget* current = ctrl->GetDropTarget();
    // A drop target of some other class is left in place. SetDropTarget takes ownership and
    // deletes the former target, so current must not be used after it; the return statement asks
    // the control again.
    if (!current || dynamic_cast<wxRichTextDropTarget*>(current))
        ctrl->SetDropTarget(new wxRichTextFileDropTarget(this));
    return ctrl->GetDropTarget();
}

// Checks run from cheap to costly: file type, refusal by measurement, full decoding, and then the
// image block. The control is not changed until WriteImageBlock, so a failure before that leaves
// the document as it was.
bool wxRichTextEditorContainerWindow::InsertImageFile(const wxString& path)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (!ctrl)
        return false;
    // Each refusal is told once, naming the file; the picture is measured before it is decoded.
    int type = 0;
    {
        // Silences the library's own messages. The braces end its life before the error below is
        // logged; without them that message would be swallowed too.
        wxLogNull quiet;
        type = CheckImageFileType(path, wxBITMAP_TYPE_ANY);
    }
    if (type <= 0) {
        wxLogError(_("Sorry, %s was not a recognised picture type."), path);
        return false;
    }
    const wxString refusal = PictureFileRefusal(path, type);
    if (!refusal.empty()) {
        // The text goes through "%s" because it can contain a file name, and a percent sign in it
        // would otherwise be read as a format directive.
        wxLogError("%s", refusal);
        return false;
    }
    // The block keeps the file's own bytes; the decoded picture tells its size.
    wxImage image;
    wxRichTextImageBlock block;
    bool decoded = false;
    {
        wxLogNull quiet;
        decoded = image.LoadFile(path, static_cast<wxBitmapType>(type)) && image.IsOk();
    }
    if (!decoded) {
        wxLogError("%s", UnreadablePictureMessage(path));
        return false;
    }
    // The final false turns off conversion to JPEG, so the stored data keeps the format of the
    // file.
    if (!block.MakeImageBlock(path, static_cast<wxBitmapType>(type), image, false))
        return false;

    const wxSize size = GetImageInsertionSize(image);
    // Rescaling happens when the width differs and both target sides are positive. A 2000 by 1000
    // picture with an answer of 1000 by 500 is scaled down, while an answer of -1 by -1 leaves it
    // alone.
    if (size.x != image.GetWidth() && size.x > 0 && size.y > 0) {
        image.Rescale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
        // The block still holds the full-size bytes at this point, so it is built again from the
        // scaled picture, in the same format and with quality 80.
        if (!block.MakeImageBlock(image, block.GetImageType(), 80))
            return false;
    }
    // Only the last part of the path is kept as the name: "pictures/cat.png" is stored as
    // "cat.png".
    if (wxRichTextImage* object = ctrl->WriteImageBlock(block, wxRichTextAttr()))
        object->GetProperties().SetProperty(wxS("Name"), wxFileName(path).GetFullName());
    return true;
}

wxSize wxRichTextEditorContainerWindow::GetImageInsertionSize(const wxImage& image)
{
    if (wxRichTextEditorCustomisations* customisations = GetEditorCustomisations())
        return customisations->GetImageDisplaySize(this, image);
    return wxRichTextEditorCustomisations().GetImageDisplaySize(this, image);
}

// ---- Events.

void wxRichTextEditorContainerWindow::OnStyleSheetChangedEvent(wxRichTextEvent& event)
{
    // The id separates events of the held control from those of other controls, which are skipped
    // so that they travel on up the windows.
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (ctrl && event.GetId() == ctrl->GetId())
        UpdateStyleControls(GetDocumentStyleSheet());
    else
        event.Skip();
}

void wxRichTextEditorContainerWindow::OnURL(wxTextUrlEvent& event)
{
    // The prefix decides the route, and the test is case-sensitive. "http" also covers "https";
    // "file" URLs are turned into native paths first; anything else is passed to OpenFile
    // unchanged, as a path.
    const wxString url = event.GetString();
    if (url.StartsWith(wxS("http")) || url.StartsWith(wxS("www"))) {
        OpenURL(url);
        return;
    }
    if (url.StartsWith(wxS("file")))
        OpenFile(wxFileSystem::URLToFileName(url).GetFullPath());
    else
        OpenFile(url);
}

void wxRichTextEditorContainerWindow::OnContextMenu(wxContextMenuEvent& event)
{
    // Context menu events travel up from child windows, so the event object is compared to show
    // this menu just for clicks on the window itself. Without customisations nobody could show the
    // dialog, so no menu is offered.
    if (!GetEditorCustomisations() || event.GetEventObject() != this) {
        event.Skip();
        return;
    }
    wxMenu menu;
    menu.Append(ID_WINDOW_APPEARANCE, _("Window &Appearance..."));
    // The chosen item comes back to this window as a menu command and reaches OnWindowAppearance
    // through the event table.
    PopupMenu(&menu);
}

void wxRichTextEditorContainerWindow::OnWindowAppearance(wxCommandEvent& event)
{
    wxRichTextEditorCustomisations* customisations = GetEditorCustomisations();
    // When the customisations are missing or show no dialog, the command is left for a window
    // further up.
    if (!customisations || !customisations->ShowAppearanceDialog(this))
        event.Skip();
}

// The format bar's clipboard and undo tools act on the control. Only the control's own handlers see
// the event: passed on from there it would come back up to this window.
void wxRichTextEditorContainerWindow::OnEditCommand(wxCommandEvent& event)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    // A command that the control does not handle is skipped, so a parent window can still answer
    // it.
    if (IsBeingDeleted() || !ctrl || !ctrl->GetEventHandler()->ProcessEventLocally(event))
        event.Skip();
}

void wxRichTextEditorContainerWindow::OnUpdateEditCommand(wxUpdateUIEvent& event)
{
    wxRichTextCtrlEx* ctrl = GetRichTextCtrl();
    if (!ctrl || !ctrl->IsEnabled() || !m_editingEnabled) {
        event.Enable(false);
        return;
    }
    // Cut, copy, undo and redo know their state at once, so the control's own update handler
    // answers. Paste depends on the clipboard and uses the last known answer.
    if (event.GetId() != wxID_PASTE) {
        ctrl->GetEventHandler()->ProcessEventLocally(event);
        return;
    }
    // The answer comes later as an event; asked at most twice a second, since every answer is
    // followed by idle time and so by another update.
    event.Enable(m_clipboardPasteable && ctrl->CanPasteAtCaret());
    // A request that is still waiting blocks a second one, and a request that could not be started
    // is tried again on a later update. With the last answer at 1000 ms, an update at 1300 asks
    // nothing and one at 1500 asks again.
    if (!m_clipboardAsked && wxGetLocalTimeMillis() - m_clipboardAnswered >= 500)
        m_clipboardAsked = wxTheClipboard->IsSupportedAsync(this);
}

void wxRichTextEditorContainerWindow::OnClipboardFormats(wxClipboardEvent& event)
{
    // Allows the next request, while the time noted below starts the half-second wait that
    // OnUpdateEditCommand checks.
    m_clipboardAsked = false;
    m_clipboardAnswered = wxGetLocalTimeMillis();
    // One format that the control can paste is enough. The result is stored, and the paste tool
    // picks it up on its next update.
    const std::vector<wxDataFormat>& formats = wxRichTextCtrlEx::PasteableClipboardFormats();
    m_clipboardPasteable = std::any_of(formats.begin(), formats.end(), [&event](const wxDataFormat& format) {
        return event.SupportsFormat(format);
    });
}

// clang-format off
wxBEGIN_EVENT_TABLE(wxRichTextEditorContainerWindow, wxEditorContainerWindow)
    EVT_RICHTEXT_STYLESHEET_CHANGED(wxID_ANY, wxRichTextEditorContainerWindow::OnStyleSheetChangedEvent)
    EVT_TEXT_URL(wxID_ANY, wxRichTextEditorContainerWindow::OnURL)
    EVT_CONTEXT_MENU(wxRichTextEditorContainerWindow::OnContextMenu)
    EVT_MENU(wxRichTextEditorContainerWindow::ID_WINDOW_APPEARANCE,
             wxRichTextEditorContainerWindow::OnWindowAppearance)
    EVT_MENU(wxID_CUT, wxRichTextEditorContainerWindow::OnEditCommand)
    EVT_MENU(wxID_COPY, wxRichTextEditorContainerWindow::OnEditCommand)
    EVT_MENU(wxID_PASTE, wxRichTextEditorContainerWindow::OnEditCommand)
    EVT_MENU(wxID_UNDO, wxRichTextEditorContainerWindow::OnEditCommand)
    EVT_MENU(wxID_REDO, wxRichTextEditorContainerWindow::OnEditCommand)
    EVT_UPDATE_UI(wxID_CUT, wxRichTextEditorContainerWindow::OnUpdateEditCommand)
    EVT_UPDATE_UI(wxID_COPY, wxRichTextEditorContainerWindow::OnUpdateEditCommand)
    EVT_UPDATE_UI(wxID_PASTE, wxRichTextEditorContainerWindow::OnUpdateEditCommand)
    EVT_CLIPBOARD_CHANGED(wxRichTextEditorContainerWindow::OnClipboardFormats)
    EVT_UPDATE_UI(wxID_UNDO, wxRichTextEditorContainerWindow::OnUpdateEditCommand)
    EVT_UPDATE_UI(wxID_REDO, wxRichTextEditorContainerWindow::OnUpdateEditCommand)
    EVT_COMBOBOX(wxRichTextEditorContainerWindow::ID_FONT_NAME, wxRichTextEditorContainerWindow::OnFontNameChosen)
    EVT_COMBOBOX(wxRichTextEditorContainerWindow::ID_FONT_SIZE, wxRichTextEditorContainerWindow::OnFontSizeChosen)
    EVT_TEXT_ENTER(wxRichTextEditorContainerWindow::ID_FONT_SIZE, wxRichTextEditorContainerWindow::OnFontSizeEntered)
    EVT_UPDATE_UI(wxRichTextEditorContainerWindow::ID_FONT_NAME, wxRichTextEditorContainerWindow::OnUpdateFontName)
    EVT_UPDATE_UI(wxRichTextEditorContainerWindow::ID_FONT_SIZE, wxRichTextEditorContainerWindow::OnUpdateFontSize)
    EVT_UPDATE_UI(wxRichTextEditorContainerWindow::ID_STYLE, wxRichTextEditorContainerWindow::OnUpdateStyleBox)
    EVT_MENU_RANGE(wxRichTextEditorContainerWindow::ID_ALIGN_LEFT, wxRichTextEditorContainerWindow::ID_SMALL_CAPITALS,
                   wxRichTextEditorContainerWindow::OnFormatCommand)
    EVT_UPDATE_UI_RANGE(wxRichTextEditorContainerWindow::ID_ALIGN_LEFT,
                        wxRichTextEditorContainerWindow::ID_SMALL_CAPITALS,
                        wxRichTextEditorContainerWindow::OnUpdateFormatCommand)
wxEND_EVENT_TABLE()
    // clang-format on
