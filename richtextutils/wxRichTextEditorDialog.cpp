/*
 * Runs modal dialogs that edit rich text in an editor window of their own, with a variant that
 * walks through the footnotes of an owner control. Create builds the sizers and asks
 * CreateEditorWindow for the editing area; SetBuffer then copies text and styles in, and GetBuffer
 * copies the text out. The footnote dialog remembers the index, range and location of the note on
 * show, and SaveFootnote writes that note into the owner before another takes its place.
 * EditFootnoteInDialog drives the whole run for a new or an existing note. Settings that shape the
 * controls have to be made before Create, and the last size is shared between dialogs.
 */
#include "richtextutils/wxRichTextEditorDialog.h"

#include "foundation/DisplayScaling.h"
#include "richtextutils/NavigationArrows.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/wxRichTextCtrlEx.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "richtextutils/wxRichTextEditorDialogCustomisation.h"
#include "richtextutils/wxRichTextFootnote.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextEditorDialog, wxDialog);
wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextEditorFootnoteDialog, wxRichTextEditorDialog);

namespace {

wxPoint g_lastPosition = wxDefaultPosition;
// wxDefaultSize means that no dialog has left a size yet; Create then stores the scaled 600 by 500
// here, so later dialogs start from it too.
wxSize g_lastSize = wxDefaultSize;

// The editor containers that show a footnote in a dialog now: a second dialog on the same text would
// write over what the first one writes back.
std::vector<wxWindow*>& ContainersWithDialog()
{
    // Built on the first call and kept for the rest of the run. The entries are compared by
    // address and are not owned.
    static std::vector<wxWindow*> containers;
    return containers;
}

bool HasDialogEditor(wxWindow* container)
{
    const auto& containers = ContainersWithDialog();
    return std::find(containers.begin(), containers.end(), container) != containers.end();
}

// Registers the container for the life of one dialog.
class DialogEditorMark
{
public:
    // Held in the same scope as the dialog, so that each way out of that scope takes the container
    // off the list again.
    explicit DialogEditorMark(wxWindow* container) : m_container(container)
    {
        // A control that sits in no editor container gives null here; nothing is registered then.
        if (m_container)
            ContainersWithDialog().push_back(m_container);
    }
    ~DialogEditorMark()
    {
        auto& containers = ContainersWithDialog();
        // One entry is erased for the one that was pushed. A null container is not found and
        // leaves the list as it is.
        const auto it = std::find(containers.begin(), containers.end(), m_container);
        if (it != containers.end())
            containers.erase(it);
    }
    // A copy would take the container off the list while the first mark still stands for an open
    // dialog.
    DialogEditorMark(const DialogEditorMark&) = delete;
    DialogEditorMark& operator=(const DialogEditorMark&) = delete;

private:
    wxWindow* m_container;
};

// Walks up from the window itself to the nearest editor container and returns that container's
// target.
wxRichTextEditorContainerWindow* FindEditorContainer(wxWindow* window)
{
    for (; window; window = window->GetParent()) {
        if (auto* container = wxDynamicCast(window, wxRichTextEditorContainerWindow))
            return container->GetTargetContainer();
        // The walk ends at the top-level window, after testing it: the parent of a dialog is the
        // window that opened it, and a container found there would not hold this control.
        if (window->IsTopLevel())
            break;
    }
    return nullptr;
}

} // namespace

// ---- The editor dialog.

wxRichTextEditorDialog::wxRichTextEditorDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                               const wxPoint& pos, const wxSize& size, long style)
{
    // While a base class constructor runs, virtual calls do not reach derived classes. Create
    // therefore builds the plain controls here, and a derived dialog needs a constructor of its
    // own that calls Create, as the footnote dialog has.
    Init();
    Create(parent, id, title, pos, size, style);
}

// The child windows are destroyed later, by the base class destructor, so the editor control still
// exists here. It has to be detached before the sheet is deleted, or it would be left with a
// dangling pointer.
wxRichTextEditorDialog::~wxRichTextEditorDialog()
{
    // Only the dialog's own sheet is let go here: the program's controls delete the sheet they hold.
    if (wxRichTextCtrlEx* ctrl = GetEditorCtrl(); ctrl && m_ownStyleSheet && ctrl->GetStyleSheet() == m_ownStyleSheet)
        ctrl->SetStyleSheet(nullptr);
    // Null when the editing area came ready-made from the customisation or the source window.
    delete m_ownStyleSheet;
}

void wxRichTextEditorDialog::Init()
{
    m_label = _("Text:");
}

bool wxRichTextEditorDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                                    const wxPoint& pos, const wxSize& size, long style)
{
    // Only a size with both parts at -1 counts as the default: wxSize(700, -1) is passed on as it
    // stands.
    wxSize chosen = size;
    if (chosen == wxDefaultSize) {
        if (g_lastSize == wxDefaultSize)
            g_lastSize = ScaleSizeForDPI(wxSize(600, 500));
        chosen = g_lastSize;
    }
    // The context help style has to be in place before the window is created. Blocking events
    // keeps the command events of the dialog's controls from reaching the parent window's
    // handlers.
    SetExtraStyle(GetExtraStyle() | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, title, pos, chosen, style, wxS("dialog")))
        return false;
    // Virtual, so that a derived dialog's controls are in place before the final size is applied.
    CreateControls();
    SetSize(chosen);
    // Centring comes last because it depends on the final size.
    Centre(wxBOTH);
    return true;
}

void wxRichTextEditorDialog::CreateControls()
{
    auto* outer = new wxBoxSizer(wxVERTICAL);
    SetSizer(outer);
    auto* column = new wxBoxSizer(wxVERTICAL);
    // Dialog units follow the font: one horizontal unit is a quarter of the average character
    // width, so at 8 pixels a character this margin is 3 * 8 / 4 = 6 pixels.
    outer->Add(column, 1, wxEXPAND | wxALL, ConvertDialogToPixels(wxSize(3, 0)).x);

    m_labelText = new wxStaticText(this, wxID_STATIC, _("Edit text here."));
    column->Add(m_labelText, 0, wxALIGN_LEFT | wxALL, 5);

    // Tab order is creation order, so the editor is made ahead of the buttons. GetEditorCtrl gives
    // null until this member is set.
    m_editorWindow = CreateEditorWindow(this);
    if (m_editorWindow)
        column->Add(m_editorWindow, 1, wxEXPAND | wxALL, 5);

    column->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxLEFT | wxRIGHT, 5);

    // Kept in a member so that a derived dialog can insert its own controls in front of the
    // standard buttons, which take the rest of the row.
    m_buttonRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(m_buttonRow, 0, wxEXPAND | wxALL, 0);
    wxStdDialogButtonSizerEx* buttons = wxCreateStdDialogButtonSizerEx(this, wxOK | wxCANCEL | wxHELP);
    m_buttonRow->Add(buttons, 1, wxALIGN_CENTER_VERTICAL | wxALL, 0);
    if (wxWindow* ok = FindWindow(wxID_OK))
        SetHelp(ok, _("Confirms your changes."));
    if (wxWindow* cancel = FindWindow(wxID_CANCEL))
        SetHelp(cancel, _("Cancels your changes."));
    if (auto* help = wxDynamicCast(FindWindow(wxID_HELP), wxButton)) {
        help->SetLabel(_("&Help"));
        SetHelp(help, _("Shows help on this dialog."));
    }

    // The label goes in before wrapping, since Wrap breaks the text that the control holds at that
    // moment.
    m_labelText->SetLabel(m_label);
    // With characters 8 pixels wide, 267 units are 534 pixels and are cut to 400; with 5 pixels
    // they come to about 333 and are used as they are.
    m_labelText->Wrap(std::min(ConvertDialogToPixels(wxSize(267, 0)).x, 400));
    if (wxRichTextCtrlEx* ctrl = GetEditorCtrl())
        ctrl->SetFocus();
}

wxUICustomization* wxRichTextEditorDialog::sm_uiCustomization = nullptr;
// Setting -1 turns the Help button off, see OnUpdateHelp.
int wxRichTextEditorDialog::sm_helpId = 1209;

bool wxRichTextEditorDialog::ShowToolTips()
{
    // Tool tips are on when no customisation object has been installed.
    return !sm_uiCustomization || sm_uiCustomization->ShowToolTips();
}

void wxRichTextEditorDialog::SetHelp(wxWindow* window, const wxString& text)
{
    window->SetHelpText(text);
    if (ShowToolTips())
        window->SetToolTip(text);
}

void wxRichTextEditorDialog::OnHelp(wxCommandEvent&)
{
    if (sm_uiCustomization)
        sm_uiCustomization->ShowHelp(sm_helpId, this);
}

void wxRichTextEditorDialog::OnUpdateHelp(wxUpdateUIEvent& event)
{
    // Without a customisation object OnHelp has nothing to call, so the button is greyed out; an
    // id of -1 greys it out as well.
    event.Enable(sm_uiCustomization && sm_helpId != -1);
}

void wxRichTextEditorDialog::SetCustomisation(wxRichTextEditorDialogCustomisation* customisation)
{
    // The object held before is deleted here, so the argument must be on the heap, owned by nobody
    // else, and not the one already held.
    m_customisation.reset(customisation);
}

// Tries three sources in order: the customisation's window, a companion made by the source window,
// and at last a plain container with a text control. The choice decides which style sheet
// SetBuffer works on.
wxRichTextEditorContainerWindow* wxRichTextEditorDialog::CreateEditorWindow(wxWindow* parent)
{
    if (m_customisation) {
        if (wxRichTextEditorContainerWindow* window = m_customisation->CreateEditorWindow(this, parent)) {
            // SetBuffer reads this flag: such a control keeps its own sheet, and the styles are
            // copied into it.
            m_customEditorWindow = true;
            window->Layout();
            return window;
        }
    }
    // With a companion window neither m_ownStyleSheet nor m_customEditorWindow is set, so
    // SetBuffer copies no sheet and applies the one the companion's control already has.
    if (m_sourceWindow && m_sourceWindow->CanCreateCompanionWindow()) {
        if (wxRichTextEditorContainerWindow* window = m_sourceWindow->CreateCompanionWindow(parent)) {
            window->Layout();
            return window;
        }
    }
    auto* window = new wxRichTextEditorContainerWindow(nullptr, parent, wxID_ANY, wxDefaultPosition,
                                                       wxSize(400, 300), 0);
    // A customisation that made no window can still supply just the control for the plain
    // container.
    wxRichTextCtrlEx* ctrl = m_customisation ? m_customisation->CreateTextCtrl(this, window) : nullptr;
    if (!ctrl)
        ctrl = new wxRichTextCtrlEx(window, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(150, 90),
                                    wxRE_MULTILINE | wxVSCROLL, wxDefaultValidator, wxS("text"));
    ctrl->SetDefaultParagraphStyleName(wxS("Normal"));
    // The sheet starts empty. SetBuffer fills it by assignment, which keeps the address that the
    // control holds.
    m_ownStyleSheet = new wxRichTextStyleSheet;
    ctrl->SetStyleSheet(m_ownStyleSheet);
    window->SetRichTextCtrl(ctrl);
    window->Layout();
    return window;
}

wxRichTextCtrlEx* wxRichTextEditorDialog::GetEditorCtrl() const
{
    // Null before Create, and also when the window has no control, so callers test the result.
    return m_editorWindow ? m_editorWindow->GetRichTextCtrl() : nullptr;
}

bool wxRichTextEditorDialog::SetBuffer(const wxRichTextParagraphLayoutBox& content,
                                       wxRichTextStyleSheet* styleSheet)
{
    wxRichTextCtrlEx* ctrl = GetEditorCtrl();
    if (!ctrl)
        return false;
    // Assigning a sheet to itself is avoided, and a null argument leaves the present styles as
    // they are.
    if (styleSheet && m_ownStyleSheet && styleSheet != m_ownStyleSheet)
        *m_ownStyleSheet = *styleSheet;
    // A customised editing area's control keeps a sheet of its own, which takes the one given.
    wxRichTextStyleSheet* controlSheet = ctrl->GetBuffer().GetStyleSheet();
    if (m_customEditorWindow && styleSheet && controlSheet && styleSheet != controlSheet)
        *controlSheet = *styleSheet;
    ctrl->Freeze();
    ctrl->Clear();
    // A box without paragraphs is not copied: the control then keeps the empty paragraph that
    // Clear leaves, which the caret needs.
    if (content.GetChildCount() > 0) {
        // Copying the box brings the content's basic style with it, so the control's own is saved
        // first and put back after.
        const wxRichTextAttr basicStyle = ctrl->GetBasicStyle();
        ctrl->GetBuffer().wxRichTextParagraphLayoutBox::Copy(content);
        ctrl->SetBasicStyle(basicStyle);
    }
    // Through the window, so that the text's basic style is the sheet's "Normal" as in the document.
    if (ctrl->GetStyleSheet() && !m_editorWindow->ApplyStyleSheet(ctrl->GetStyleSheet()))
        ctrl->GetBuffer().ApplyStyleSheet(ctrl->GetStyleSheet());
    ctrl->GetBuffer().Invalidate(wxRICHTEXT_ALL);
    // The recorded commands refer to the text just replaced; undoing them would act on positions
    // that no longer fit.
    ctrl->GetCommandProcessor()->ClearCommands();
    ctrl->SetInsertionPoint(0);
    ctrl->Thaw();
    ctrl->LayoutContent();
    ctrl->Refresh();
    // Comes last, so that loading does not count as an edit: SaveFootnote asks IsModified whether
    // there is anything to write.
    ctrl->DiscardEdits();
    return true;
}

bool wxRichTextEditorDialog::GetBuffer(wxRichTextParagraphLayoutBox& content) const
{
    wxRichTextCtrlEx* ctrl = GetEditorCtrl();
    if (!ctrl)
        return false;
    // Replaces what the box held before. When the result is false the box has not been touched.
    content.Copy(ctrl->GetBuffer());
    return true;
}

void wxRichTextEditorDialog::OnOK(wxCommandEvent& WXUNUSED(event))
{
    // A failed check leaves the dialog open. EndModal requires that the dialog was shown with
    // ShowModal; Cancel is left to wxDialog.
    if (Validate() && TransferDataFromWindow())
        EndModal(wxID_OK);
}

void wxRichTextEditorDialog::StoreLastGeometry(const wxWindow* dialog)
{
    if (!dialog)
        return;
    // To be called after the modal run but before the dialog is destroyed, while the window can
    // still be asked.
    g_lastPosition = dialog->GetPosition();
    g_lastSize = dialog->GetSize();
}

void wxRichTextEditorDialog::SetLastSize(const wxSize& size)
{
    // Passing wxDefaultSize makes the next Create start from the scaled 600 by 500 again.
    g_lastSize = size;
}

// ---- The footnote dialog.

wxRichTextEditorFootnoteDialog::wxRichTextEditorFootnoteDialog(wxWindow* parent, wxWindowID id,
                                                               const wxString& title, const wxPoint& pos,
                                                               const wxSize& size, long style)
{
    // The default base constructor has only run Init, so Create is called once, from here, where
    // CreateControls resolves to the footnote version.
    InitFootnote();
    Create(parent, id, title, pos, size, style);
}

void wxRichTextEditorFootnoteDialog::InitFootnote()
{
    m_label = _("&Footnote:");
    // This range stands for no footnote on show; SaveFootnote writes nothing while it is set.
    m_objectRange = wxRichTextRange(-1, -1);
}

void wxRichTextEditorFootnoteDialog::CreateControls()
{
    wxRichTextEditorDialog::CreateControls();
    const int centred = wxALIGN_CENTER_VERTICAL;
    m_buttonRow->Insert(0, new wxStaticText(this, wxID_STATIC, _("&Location:")), 0, wxALL | centred, 5);
    m_locationChoice = new wxChoice(this, wxID_ANY);
    // The position in the list is the stored value: SaveFootnote puts the selection straight into
    // m_noteMode, so the entries must keep this order.
    m_locationChoice->Append(wxS("(auto)"));
    m_locationChoice->Append(_("Footnote"));
    m_locationChoice->Append(_("Endnote"));
    m_locationChoice->SetSelection(0);
    m_buttonRow->Insert(1, m_locationChoice, 0, wxALL | centred, 5);
    // These two go in at 0 and 1 and push the label and the choice to 2 and 3, so the row reads
    // Previous, Next, Location, choice, standard buttons.
    if (m_navigation) {
        m_previousButton = new wxBitmapButton(this, wxID_BACKWARD, NavigationBitmap(false));
        m_nextButton = new wxBitmapButton(this, wxID_FORWARD, NavigationBitmap(true));
        SetHelp(m_previousButton, _("Previous footnote."));
        SetHelp(m_nextButton, _("Next footnote."));
        m_buttonRow->Insert(0, m_previousButton, 0, wxALL | centred, 5);
        m_buttonRow->Insert(1, m_nextButton, 0, wxTOP | wxBOTTOM | wxRIGHT | centred, 5);
    }
    Layout();
}

std::vector<wxRichTextObject*> wxRichTextEditorFootnoteDialog::CollectFootnotes() const
{
    // The pointers belong to the owner's buffer and can go stale when a change replaces objects
    // there, so the dialog remembers an index and not a pointer.
    std::vector<wxRichTextObject*> footnotes;
    if (!m_ownerCtrl)
        return footnotes;
    wxRichTextObjectIterator it;
    if (!it.Init(&m_ownerCtrl->GetBuffer(), wxRichTextObjectIterator::Descend))
        return footnotes;
    for (bool on = it.FirstObject(); on; on = it.NextObject()) {
        if (it.IsInlineObject() && IsFootnoteObject(it.GetObject()))
            footnotes.push_back(it.GetObject());
    }
    return footnotes;
}

int wxRichTextEditorFootnoteDialog::GetFootnoteCount() const
{
    return static_cast<int>(CollectFootnotes().size());
}

wxRichTextObject* wxRichTextEditorFootnoteDialog::GetFootnote(int index) const
{
    const std::vector<wxRichTextObject*> footnotes = CollectFootnotes();
    // An index of -1, the value before the first footnote is shown, gives null like one past the
    // end.
    return index >= 0 && index < static_cast<int>(footnotes.size()) ? footnotes[index] : nullptr;
}

int wxRichTextEditorFootnoteDialog::FindFootnote(wxRichTextObject* object) const
{
    const std::vector<wxRichTextObject*> footnotes = CollectFootnotes();
    // Compares addresses, so a copy of a footnote is not found. The third footnote gives 2.
    const auto it = std::find(footnotes.begin(), footnotes.end(), object);
    return it == footnotes.end() ? -1 : static_cast<int>(it - footnotes.begin());
}

int wxRichTextEditorFootnoteDialog::GetLocation() const
{
    // wxNOT_FOUND until CreateControls has made the choice; callers then leave the note's mode
    // alone.
    return m_locationChoice ? m_locationChoice->GetSelection() : wxNOT_FOUND;
}

void wxRichTextEditorFootnoteDialog::SetLocation(int location)
{
    if (m_locationChoice && location >= 0 && location < static_cast<int>(m_locationChoice->GetCount()))
        m_locationChoice->SetSelection(location);
}

bool wxRichTextEditorFootnoteDialog::GoToFootnote(int index, bool count)
{
    // Has to come first, since it relies on the index, range and text of the note still on show.
    // On the first call the index is -1 and nothing is written.
    SaveFootnote();
    m_currentIndex = index;
    // Looked up after the save, which may have replaced objects in the buffer.
    wxRichTextObject* object = GetFootnote(index);
    if (!object)
        return false;
    wxRichTextSpecialObject special;
    special.ReadFromObject(object);
    const wxRichTextFootnote footnote(special);
    SetLocation(footnote.m_noteMode);
    // The starting value that SaveFootnote compares with to notice a changed location.
    m_shownLocation = footnote.m_noteMode;
    SetBuffer(footnote.GetContent(), m_styleSheet);

    auto* container = wxDynamicCast(object->GetContainer(), wxRichTextParagraphLayoutBox);
    if (container && m_ownerCtrl) {
        // Positions count within the object's container, so the container gets the focus before
        // any position is used.
        m_ownerCtrl->SetFocusObject(container, false);
        const long start = object->GetRange().GetStart();
        m_ownerCtrl->ShowPosition(start);
        // The caret position is one less than the character it stands before: for a note at 12 it
        // becomes 11, just in front of the note.
        m_ownerCtrl->SetCaretPosition(start - 1);
    }
    m_objectRange = object->GetRange();
    // Without counting, m_count is 0 and Next stays disabled.
    m_count = count ? GetFootnoteCount() : 0;
    return true;
}

bool wxRichTextEditorFootnoteDialog::GoToFootnoteObject(wxRichTextObject* object, bool count)
{
    // The pointer is turned into an index before GoToFootnote saves the old note, after which the
    // pointer might no longer be good.
    const int index = FindFootnote(object);
    return index != -1 && GoToFootnote(index, count);
}

bool wxRichTextEditorFootnoteDialog::SaveFootnote()
{
    wxRichTextObject* object = GetFootnote(m_currentIndex);
    wxRichTextCtrlEx* editor = GetEditorCtrl();
    if (!object || !editor || !editor->IsEditable() || !m_ownerCtrl)
        return false;
    // Either a new location or edited text is enough to go on; with neither, the owner's undo
    // history gets no empty step.
    if (GetLocation() == m_shownLocation && !editor->IsModified())
        return false;
    if (m_objectRange == wxRichTextRange(-1, -1))
        return false;
    wxRichTextSpecialObject special;
    special.ReadFromObject(object);
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    wxRichTextSpecialObjectTemplate* objectTemplate =
        registry ? registry->FindTemplate(wxS("footnote")) : nullptr;
    // Returns before the edits are discarded, so the editor still counts as modified.
    if (!objectTemplate)
        return false;
    special.InitFromTemplate(objectTemplate);
    wxRichTextFootnote footnote(special);
    if (GetLocation() != wxNOT_FOUND)
        footnote.m_noteMode = GetLocation();
    footnote.CopyFrom(&editor->GetBuffer());
    wxRichTextSpecialObject copy(special);
    footnote.WriteToObject(copy);
    objectTemplate->UpdateLabel(copy);
    // The note travels as properties of the object already in the text, so the object keeps its
    // place. For a note at 12 the range passed below runs from 12 to 13.
    wxRichTextProperties properties;
    copy.WriteToProperties(properties);
    // The footnote's own container, which showing it made the owner's focus.
    if (auto* container = wxDynamicCast(object->GetContainer(), wxRichTextParagraphLayoutBox))
        m_ownerCtrl->SetFocusObject(container, false);
    // The control takes the end one past the object: with the object's own range the properties would
    // spill onto what follows it.
    m_ownerCtrl->SetProperties(wxRichTextRange(m_objectRange.GetStart(), m_objectRange.GetEnd() + 1),
                               properties,
                               wxRICHTEXT_SETPROPERTIES_WITH_UNDO | wxRICHTEXT_SETPROPERTIES_CHARACTERS_ONLY);
    // What was written becomes the new baseline: a second call without further edits writes
    // nothing.
    editor->DiscardEdits();
    m_shownLocation = GetLocation();
    return true;
}

void wxRichTextEditorFootnoteDialog::OnPrevious(wxCommandEvent& WXUNUSED(event))
{
    // Tested again here because the button's state is only refreshed by update events.
    if (m_currentIndex > 0)
        GoToFootnote(m_currentIndex - 1, true);
}

void wxRichTextEditorFootnoteDialog::OnNext(wxCommandEvent& WXUNUSED(event))
{
    if (m_currentIndex != -1 && m_currentIndex < m_count - 1)
        GoToFootnote(m_currentIndex + 1, true);
}

void wxRichTextEditorFootnoteDialog::OnUpdatePrevious(wxUpdateUIEvent& event)
{
    event.Enable(m_currentIndex > 0);
}

void wxRichTextEditorFootnoteDialog::OnUpdateNext(wxUpdateUIEvent& event)
{
    // With three notes Next is enabled at index 0 and 1 and disabled at 2. The count dates from
    // the last GoToFootnote.
    event.Enable(m_currentIndex != -1 && m_currentIndex < m_count - 1);
}

// ---- The footnote template's editing.

bool EditFootnoteInDialog(wxRichTextFootnoteObjectTemplate* objectTemplate, wxRichTextCtrl* control,
                          wxRichTextSpecialObject& special, const wxRichTextRange& range,
                          wxRichTextObject* object)
{
    if (!objectTemplate || !control)
        return false;
    const bool isNew = special.IsNew();
    wxRichTextEditorContainerWindow* container = FindEditorContainer(control);
    wxWindow* parent = wxGetTopLevelParent(control);
    if (container && HasDialogEditor(container)) {
        wxMessageBox(_("Please close any other window that is displaying a footnote from this window."),
                     _("Edit Footnote"), wxOK | wxICON_INFORMATION, parent);
        return false;
    }
    // Read-only text still opens the dialog, for reading; OK then writes nothing.
    const bool editable = control->IsEditable() && (!container || container->IsEditingEnabled());
    bool written = false;
    {
        // Declared before the dialog and so destroyed after it: the container stays registered
        // until the dialog is gone.
        DialogEditorMark mark(container);
        // Default construction makes no window yet, which leaves room for the settings that
        // CreateControls and GoToFootnote read.
        wxRichTextEditorFootnoteDialog dialog;
        dialog.SetOwnerControl(control);
        dialog.SetStyleSheet(container ? container->GetStyleSheet() : control->GetStyleSheet());
        // A new note is not in the buffer yet, so it has no index to move on from.
        dialog.SetNavigation(!isNew);
        dialog.Create(parent, wxID_ANY, _("Edit Footnote"), wxDefaultPosition, wxDefaultSize,
                      wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
        if (wxRichTextEditorContainerWindow* editorWindow = dialog.GetEditorWindow()) {
            editorWindow->EnableEditing(editable);
            if (wxRichTextCtrlEx* editor = dialog.GetEditorCtrl())
                editor->SetEditable(editable);
        }
        wxRichTextFootnote footnote(special);
        if (isNew) {
            // The current index stays -1 for a new note, so SaveFootnote has no object to write to
            // and the text is taken from the editor after OK.
            dialog.SetBuffer(footnote.GetContent(), container ? container->GetStyleSheet() : nullptr);
            dialog.SetLocation(0);
        } else if (object) {
            dialog.GoToFootnoteObject(object, true);
        }
        const int result = dialog.ShowModal();
        wxRichTextEditorDialog::StoreLastGeometry(&dialog);
        // Cancel drops only the edits to the note on show; notes already written while moving with
        // Previous and Next stay in the text.
        if (result == wxID_OK && editable) {
            if (isNew) {
                if (wxRichTextCtrlEx* editor = dialog.GetEditorCtrl())
                    footnote.CopyFrom(&editor->GetBuffer());
                if (dialog.GetLocation() != wxNOT_FOUND)
                    footnote.m_noteMode = dialog.GetLocation();
                wxRichTextSpecialObject copy(special);
                footnote.WriteToObject(copy);
                objectTemplate->UpdateLabel(copy);
                // The footnote goes into the text only now: cancelling the new note leaves nothing behind.
                written = objectTemplate->InsertIntoControl(control, range, copy);
            } else {
                dialog.SaveFootnote();
                written = true;
            }
        }
    }
    // The block above has ended, so the dialog is destroyed by now and the focus can go back to
    // the text.
    control->SetFocus();
    return written;
}

// clang-format off
wxBEGIN_EVENT_TABLE(wxRichTextEditorDialog, wxDialog)
    EVT_BUTTON(wxID_OK, wxRichTextEditorDialog::OnOK)
    EVT_BUTTON(wxID_HELP, wxRichTextEditorDialog::OnHelp)
    EVT_UPDATE_UI(wxID_HELP, wxRichTextEditorDialog::OnUpdateHelp)
wxEND_EVENT_TABLE()

wxBEGIN_EVENT_TABLE(wxRichTextEditorFootnoteDialog, wxRichTextEditorDialog)
    EVT_BUTTON(wxID_BACKWARD, wxRichTextEditorFootnoteDialog::OnPrevious)
    EVT_BUTTON(wxID_FORWARD, wxRichTextEditorFootnoteDialog::OnNext)
    EVT_UPDATE_UI(wxID_BACKWARD, wxRichTextEditorFootnoteDialog::OnUpdatePrevious)
    EVT_UPDATE_UI(wxID_FORWARD, wxRichTextEditorFootnoteDialog::OnUpdateNext)
wxEND_EVENT_TABLE()
    // clang-format on
