/*
 * Lets the user maintain the file types of a command manager: a panel with a read-only list and
 * buttons, and a dialog for the properties of one type. A list entry stands at the same index as
 * its type in the manager, and SelectedType relies on this, so a type added to or removed from the
 * table must also be added to or removed from the list. The handlers open a dialog on a copy and,
 * after OK, pass the result to AddFileType or EditSelectedFileType, which check it and explain a
 * refusal through a problem text. The handlers show that text, so the checks themselves need no
 * message box. The command lists of a type go through ConfigureCommands instead.
 */
#include "tools/wxCommandEditorPanel.h"

#include "tools/wxCommandEditorDialog.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

// SetHelp reads this while the controls are being made, so a later change does not reach a panel
// that already exists. ConfigureCommands reads it again each time it opens the command editor.
bool wxCommandEditorPanel::sm_showToolTips = true;
bool wxCommandEditorTypeDialog::sm_showToolTips = true;

// The run-time class information needs the default constructors, which build no window; Create
// must follow before such an object can be used.
wxIMPLEMENT_DYNAMIC_CLASS(wxCommandEditorPanel, wxPanel);
wxIMPLEMENT_DYNAMIC_CLASS(wxCommandEditorTypeDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(wxCommandEditorPanel, wxPanel)
    EVT_COMBOBOX(wxCommandEditorPanel::ID_FILE_TYPES, wxCommandEditorPanel::OnFileTypeSelected)
    EVT_BUTTON(wxCommandEditorPanel::ID_ADD, wxCommandEditorPanel::OnAddFileType)
    EVT_BUTTON(wxCommandEditorPanel::ID_DELETE, wxCommandEditorPanel::OnDeleteFileType)
    EVT_UPDATE_UI(wxCommandEditorPanel::ID_DELETE, wxCommandEditorPanel::OnUpdateNeedsSelection)
    EVT_BUTTON(wxCommandEditorPanel::ID_EDIT, wxCommandEditorPanel::OnEditFileType)
    EVT_UPDATE_UI(wxCommandEditorPanel::ID_EDIT, wxCommandEditorPanel::OnUpdateNeedsSelection)
    EVT_BUTTON(wxCommandEditorPanel::ID_CONFIGURE_VIEWERS, wxCommandEditorPanel::OnConfigureViewers)
    EVT_UPDATE_UI(wxCommandEditorPanel::ID_CONFIGURE_VIEWERS, wxCommandEditorPanel::OnUpdateNeedsSelection)
    EVT_BUTTON(wxCommandEditorPanel::ID_CONFIGURE_EDITORS, wxCommandEditorPanel::OnConfigureEditors)
    EVT_UPDATE_UI(wxCommandEditorPanel::ID_CONFIGURE_EDITORS, wxCommandEditorPanel::OnUpdateNeedsSelection)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

const long DialogStyle = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL;

// An empty default extension takes the first of the type's extensions.
void FillDefaultExtensions(wxEditorCommands& type)
{
    // BeforeFirst gives the whole string when there is no semicolon: "htm;html" yields "htm",
    // "txt" yields "txt", and an empty list leaves the defaults empty.
    const wxString first = type.GetExtensions().BeforeFirst(wxS(';'));
    // The two defaults are filled independently, so one the user typed stays even when the other
    // is taken from the list.
    if (type.GetExtensionForDefaultViewing().empty())
        type.SetExtensionForDefaultViewing(first);
    if (type.GetExtensionForDefaultEditing().empty())
        type.SetExtensionForDefaultEditing(first);
}

// Makes the list entry, such as "Web page (htm;html)". Only the text on display is translated;
// lookups and comparisons use the stored name, so an entry's text must not be used as a key.
wxString EntryText(const wxEditorCommands& type)
{
    return wxGetTranslation(type.GetName()) + wxS(" (") + type.GetExtensions() + wxS(")");
}

} // namespace

bool wxCommandEditorPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                  long style)
{
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    // The window has to exist before CreateControls, which makes its children with this panel as
    // their parent.
    wxPanel::Create(parent, id, pos, size, style, wxS("panel"));
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    Centre(wxBOTH);
    return true;
}

// Gives a control its context help and, if the setting allows it, the same text as a tooltip. The
// help text is set in either case.
void wxCommandEditorPanel::SetHelp(wxWindow* control, const wxString& help)
{
    control->SetHelpText(help);
    if (ShowToolTips())
        control->SetToolTip(help);
}

// Maps the bitmap names used by CreateControls to stock art, so no image files are read. A name
// outside the three gives wxNullBitmap; a new picture button needs its own branch here.
wxBitmap wxCommandEditorPanel::GetBitmapResource(const wxString& name)
{
    wxString art;
    if (name == wxS("bitmaps/addnote.xpm"))
        art = wxART_PLUS;
    else if (name == wxS("bitmaps/deletenote.xpm"))
        art = wxART_DELETE;
    else if (name == wxS("bitmaps/editproperties16x16.xpm"))
        art = wxART_EDIT;
    else
        return wxNullBitmap;
    // The size is 16 by 16 in display-independent pixels, scaled for the screen of this window: 32
    // by 32 at a scale of 200%.
    wxBitmap bitmap = wxArtProvider::GetBitmap(art, wxART_BUTTON, FromDIP(wxSize(16, 16)));
    // An art provider may lack a picture for a known name. The missing-image picture then keeps
    // the button visible.
    if (!bitmap.IsOk())
        bitmap = wxArtProvider::GetBitmap(wxART_MISSING_IMAGE, wxART_BUTTON, FromDIP(wxSize(16, 16)));
    return bitmap;
}

void wxCommandEditorPanel::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    top->Add(new wxStaticText(this, wxID_STATIC, _("&File types:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    // Read-only, so the selection is an index into the entries and never free text. The list must
    // also stay unsorted: sorting would break the match between its indexes and those of the
    // manager.
    m_fileTypeList = new wxComboBox(this, ID_FILE_TYPES, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                                    wxCB_READONLY);
    SetHelp(m_fileTypeList, _("Choose a file type to configure."));
    top->Add(m_fileTypeList, 0, wxEXPAND | wxALL, 5);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(buttonRow, 0, wxLEFT | wxRIGHT, 5);
    // wxTRANSLATE only marks the help texts for extraction and leaves them as they are; the loop
    // below translates them when the buttons are made.
    const struct
    {
        int id;
        const char* picture;
        const char* help;
    } pictureButtons[] = {
        {ID_ADD, "bitmaps/addnote.xpm", wxTRANSLATE("Add a new file type.")},
        {ID_DELETE, "bitmaps/deletenote.xpm", wxTRANSLATE("Delete the selected file type.")},
        {ID_EDIT, "bitmaps/editproperties16x16.xpm", wxTRANSLATE("Edit the selected file type.")},
    };
    for (const auto& item : pictureButtons) {
        auto* button = new wxBitmapButton(this, item.id, GetBitmapResource(item.picture));
        SetHelp(button, wxGetTranslation(item.help));
        buttonRow->Add(button, 0, wxRIGHT, 5);
    }

    auto* configure = new wxGridSizer(2, 0, 5);
    top->Add(configure, 0, wxEXPAND | wxALL, 5);
    auto* viewers = new wxButton(this, ID_CONFIGURE_VIEWERS, _("Configure Viewers"));
    SetHelp(viewers, _("Click to configure viewers for the selected file type."));
    configure->Add(viewers, 0, wxEXPAND);
    auto* editors = new wxButton(this, ID_CONFIGURE_EDITORS, _("Configure Editors"));
    SetHelp(editors, _("Click to configure editors for the selected file type."));
    configure->Add(editors, 0, wxEXPAND);
}

// The list pointer stays null until CreateControls has run, and that counts as no selection.
int wxCommandEditorPanel::GetSelection() const
{
    return m_fileTypeList ? m_fileTypeList->GetSelection() : wxNOT_FOUND;
}

// Returns the manager's own object, not a copy, so changes made through the pointer land in the
// table. Null when no manager is set or nothing is selected; callers have to check for it.
wxEditorCommands* wxCommandEditorPanel::SelectedType() const
{
    const int selection = GetSelection();
    if (!m_commandManager || selection == wxNOT_FOUND)
        return nullptr;
    return m_commandManager->GetFileType(static_cast<size_t>(selection));
}

// Rebuilds the list in the manager's order, which keeps the indexes equal. Call it after the
// manager has been set or its table changed from outside; without a manager the list ends up
// empty.
void wxCommandEditorPanel::PopulateFileTypes(int selection)
{
    m_fileTypeList->Clear();
    if (!m_commandManager)
        return;
    for (const auto& type : m_commandManager->GetFileTypes())
        m_fileTypeList->Append(EntryText(*type));
    if (m_fileTypeList->GetCount() == 0)
        return;
    // An index outside the list falls back to the first entry: with three types, -1 and 7 both
    // select 0, while 2 stays 2. The negative test comes first because the cast would turn -1 into
    // a huge number.
    if (selection < 0 || static_cast<unsigned>(selection) >= m_fileTypeList->GetCount())
        selection = 0;
    m_fileTypeList->SetSelection(selection);
}

// Takes the type by value because the missing defaults are filled in before it is stored. An empty
// name drops the type with no problem text, so the handler stays silent; a name already taken sets
// one.
bool wxCommandEditorPanel::AddFileType(wxEditorCommands type, wxString& problem)
{
    problem.clear();
    if (!m_commandManager || type.GetName().empty())
        return false;
    if (m_commandManager->FindFileType(type.GetName(), wxEDITOR_FIND_BY_NAME)) {
        problem = _("Sorry, a type with this name already exists.");
        return false;
    }
    // Must come before ResetCommands, which receives the two default extensions and would
    // otherwise get empty ones where the user typed none.
    FillDefaultExtensions(type);
    type.ResetCommands(type.GetExtensionForDefaultViewing(), type.GetExtensionForDefaultEditing(), false);
    m_commandManager->AddFileType(type);
    // The new entry is appended without refilling the list, so the user's selection stays where it
    // was.
    m_fileTypeList->Append(EntryText(type));
    return true;
}

// Writes the edited properties into the selected type and keeps its command lists. Nothing is
// changed until the name has passed its checks, so a refusal leaves the table untouched.
bool wxCommandEditorPanel::EditSelectedFileType(wxEditorCommands edited, wxString& problem)
{
    problem.clear();
    wxEditorCommands* type = SelectedType();
    if (!type || edited.GetName().empty())
        return false;
    // The lookup runs only for a changed name, since an unchanged one would find the type being
    // edited and be refused as a duplicate.
    if (edited.GetName() != type->GetName() &&
        m_commandManager->FindFileType(edited.GetName(), wxEDITOR_FIND_BY_NAME)) {
        problem = _("Sorry, a type with this name already exists.");
        return false;
    }
    FillDefaultExtensions(edited);
    // The type dialog never shows the command lists: they stay as they are in the table.
    wxEditorCommandArray viewers, editors;
    // Copy overwrites the whole type, lists included, so both lists are set aside first and put
    // back afterwards.
    wxCopyEditorCommandArray(viewers, type->GetViewers());
    wxCopyEditorCommandArray(editors, type->GetEditors());
    type->Copy(edited);
    wxCopyEditorCommandArray(type->GetViewers(), viewers);
    wxCopyEditorCommandArray(type->GetEditors(), editors);
    // The entry's text shows the name and extensions, so it is built anew. GetSelection is
    // evaluated before PopulateFileTypes clears the list, which keeps the same entry selected.
    PopulateFileTypes(GetSelection());
    return true;
}

void wxCommandEditorPanel::DeleteSelectedFileType()
{
    const int selection = GetSelection();
    if (!SelectedType())
        return;
    // Both removals use the index read at the start, so table and list stay in step.
    m_commandManager->RemoveFileType(static_cast<size_t>(selection));
    m_fileTypeList->Delete(static_cast<unsigned>(selection));
    // Deleting clears the selection, so the first entry is chosen; once the last type is gone
    // nothing is selected and OnUpdateNeedsSelection disables the buttons.
    if (m_fileTypeList->GetCount() > 0)
        m_fileTypeList->SetSelection(0);
}

wxString wxCommandEditorPanel::MakeCommandListLabel(bool editors) const
{
    const wxEditorCommands* type = SelectedType();
    // Without a selected type the name is empty and the label reads "Viewers for :".
    const wxString name = type ? wxGetTranslation(type->GetName()) : wxString();
    return wxString::Format(editors ? _("Editors for %s:") : _("Viewers for %s:"), name);
}

// Nothing to do here: the other methods ask the list for its selection whenever they need it.
void wxCommandEditorPanel::OnFileTypeSelected(wxCommandEvent&) {}

void wxCommandEditorPanel::OnAddFileType(wxCommandEvent&)
{
    wxEditorCommands type;
    wxCommandEditorTypeDialog dialog(type, wxGetTopLevelParent(this), wxCommandEditorTypeDialog::ID_TYPE_DIALOG,
                                     _("Type Properties"), wxDefaultPosition, wxSize(267, 185), DialogStyle);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxString problem;
    // A false result with an empty problem means the type was dropped without a reason to show, as
    // for an empty name.
    if (!AddFileType(dialog.GetFileType(), problem) && !problem.empty())
        wxMessageBoxEx(problem, _("Add File Type"), wxOK | wxICON_EXCLAMATION, wxGetTopLevelParent(this));
}

void wxCommandEditorPanel::OnDeleteFileType(wxCommandEvent&)
{
    // The pointer serves only for the name in the question; DeleteSelectedFileType looks up the
    // selection again.
    const wxEditorCommands* type = SelectedType();
    if (!type)
        return;
    if (wxMessageBoxEx(wxString::Format(_("Delete file type %s?"), wxGetTranslation(type->GetName())),
                       _("Delete File Type"), wxYES_NO | wxICON_QUESTION, wxGetTopLevelParent(this)) != wxYES)
        return;
    DeleteSelectedFileType();
}

void wxCommandEditorPanel::OnEditFileType(wxCommandEvent&)
{
    const wxEditorCommands* type = SelectedType();
    if (!type)
        return;
    // The dialog copies the type, so Cancel leaves the table as it was.
    wxCommandEditorTypeDialog dialog(*type, wxGetTopLevelParent(this), wxCommandEditorTypeDialog::ID_TYPE_DIALOG,
                                     _("Type Properties"), wxDefaultPosition, wxSize(267, 185), DialogStyle);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxString problem;
    if (!EditSelectedFileType(dialog.GetFileType(), problem) && !problem.empty())
        wxMessageBoxEx(problem, _("Edit File Type"), wxOK | wxICON_EXCLAMATION, wxGetTopLevelParent(this));
}

void wxCommandEditorPanel::ConfigureCommands(bool editors)
{
    wxEditorCommands* type = SelectedType();
    if (!type)
        return;
    // A reference into the selected type, so the copy after OK changes the manager's table
    // directly.
    wxEditorCommandArray& list = editors ? type->GetEditors() : type->GetViewers();
    // Set before the dialog is constructed, because its constructor already calls Create.
    wxCommandEditorDialog::SetShowToolTips(sm_showToolTips);
    wxCommandEditorDialog dialog(list, MakeCommandListLabel(editors), wxGetTopLevelParent(this),
                                 wxCommandEditorDialog::ID_COMMAND_EDITOR, _("Command Editor"), wxDefaultPosition,
                                 wxSize(267, 185), DialogStyle);
    if (dialog.ShowModal() == wxID_OK)
        wxCopyEditorCommandArray(list, dialog.GetCommands());
}

void wxCommandEditorPanel::OnConfigureViewers(wxCommandEvent&)
{
    ConfigureCommands(false);
}

void wxCommandEditorPanel::OnConfigureEditors(wxCommandEvent&)
{
    ConfigureCommands(true);
}

// Serves Delete, Edit and both configure buttons. Add is left out, since it must work on an empty
// list.
void wxCommandEditorPanel::OnUpdateNeedsSelection(wxUpdateUIEvent& event)
{
    event.Enable(GetSelection() != wxNOT_FOUND);
}

bool wxCommandEditorTypeDialog::Create(const wxEditorCommands& fileType, wxWindow* parent, wxWindowID id,
                                       const wxString& caption, const wxPoint& pos, const wxSize& size, long style)
{
    // The copy is taken before the window exists; wxWidgets calls TransferDataToWindow when the
    // dialog is shown, and that fills the controls from it.
    m_fileType.Copy(fileType);
    // Command events from the dialog's controls stop at the dialog and do not travel on to its
    // parent.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS);
    wxDialog::Create(parent, id, caption, pos, size, style, wxS("dialog"));
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

void wxCommandEditorTypeDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* column = new wxBoxSizer(wxVERTICAL);
    top->Add(column, 1, wxEXPAND | wxALL, 5);
    const int flags = wxLEFT | wxRIGHT | wxTOP;

    column->Add(new wxStaticText(this, wxID_STATIC, _("&Descriptive name for this file type:")), 0, flags, 5);
    column->Add(new wxTextCtrl(this, ID_NAME, wxString(), wxDefaultPosition,
                               wxSize(ConvertDialogToPixels(wxSize(147, 0)).x, -1)),
                0, wxEXPAND | wxALL, 5);
    column->Add(new wxStaticText(this, wxID_STATIC, _("&Media type:")), 0, flags, 5);
    // The position of an entry is the media type number that gets stored, from 0 for Unknown to 5
    // for Document. Reordering these or inserting one in the middle would change the meaning of
    // numbers already kept.
    const wxString media[] = {_("Unknown"), _("Ebook"), _("Audio"), _("Video"), _("Image"), _("Document")};
    m_mediaType = new wxChoice(this, ID_MEDIA_TYPE, wxDefaultPosition, wxDefaultSize, WXSIZEOF(media), media);
    m_mediaType->SetSelection(0);
    column->Add(m_mediaType, 0, wxALL, 5);
    column->Add(new wxStaticText(this, wxID_STATIC, _("&Extensions supported, separated by semicolons:")), 0,
                flags, 5);
    column->Add(new wxTextCtrl(this, ID_EXTENSIONS), 0, wxEXPAND | wxALL, 5);
    column->Add(new wxStaticText(this, wxID_STATIC,
                                 _("Extension determining the default system command for viewing &these files:")),
                0, flags, 5);
    const wxSize narrow(ConvertDialogToPixels(wxSize(53, 0)).x, -1);
    column->Add(new wxTextCtrl(this, ID_VIEWING_EXTENSION, wxString(), wxDefaultPosition, narrow), 0, wxALL, 5);
    column->Add(new wxStaticText(this, wxID_STATIC,
                                 _("Extension determining the default system command for editing these &files:")),
                0, flags, 5);
    column->Add(new wxTextCtrl(this, ID_EDITING_EXTENSION, wxString(), wxDefaultPosition, narrow), 0, wxALL, 5);
    top->Add(wxCreateStdDialogButtonSizerEx(this, wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 5);
}

bool wxCommandEditorTypeDialog::TransferDataToWindow()
{
    const struct
    {
        int id;
        const wxString& value;
    } texts[] = {
        {ID_NAME, m_fileType.GetName()},
        {ID_EXTENSIONS, m_fileType.GetExtensions()},
        {ID_VIEWING_EXTENSION, m_fileType.GetExtensionForDefaultViewing()},
        {ID_EDITING_EXTENSION, m_fileType.GetExtensionForDefaultEditing()},
    };
    for (const auto& item : texts) {
        // ChangeValue, unlike SetValue, sends no text event, so filling the controls does not look
        // like typing.
        if (auto* text = wxDynamicCast(FindWindow(item.id), wxTextCtrl))
            text->ChangeValue(item.value);
    }
    const int media = m_fileType.GetMediaType();
    // A number with no entry shows as Unknown: 5 selects Document, while 6 or -1 selects 0.
    m_mediaType->SetSelection(media >= 0 && static_cast<unsigned>(media) < m_mediaType->GetCount() ? media : 0);
    return true;
}

// Called by wxWidgets on OK. It writes only the fields shown in the dialog, so the rest of
// m_fileType keeps what Create copied. Names and extensions are not checked here; the panel does
// that after the dialog has closed.
bool wxCommandEditorTypeDialog::TransferDataFromWindow()
{
    auto value = [this](int id) {
        auto* text = wxDynamicCast(FindWindow(id), wxTextCtrl);
        return text ? text->GetValue() : wxString();
    };
    m_fileType.SetName(value(ID_NAME));
    m_fileType.SetExtensions(value(ID_EXTENSIONS));
    m_fileType.SetExtensionForDefaultViewing(value(ID_VIEWING_EXTENSION));
    m_fileType.SetExtensionForDefaultEditing(value(ID_EDITING_EXTENSION));
    // With nothing selected GetSelection gives -1, which is stored as 0, Unknown.
    m_fileType.SetMediaType(std::max(0, m_mediaType->GetSelection()));
    return true;
}
