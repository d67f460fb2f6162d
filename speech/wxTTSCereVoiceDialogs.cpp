/*
 * Lets the user manage the shared list of CereVoice voices and, where the handler supports it, the
 * location of the program. The list dialog works directly on wxTTSCereVoiceGlobalData and saves
 * after a successful change, so Cancel does not undo an added or deleted voice. Adding and editing
 * open the entry dialog, whose public strings carry the name, file and description in and out
 * through validators. Both dialogs ask the handler to read a voice file before they accept it, and
 * both work without a handler by skipping that step.
 */
#include "speech/wxTTSCereVoiceDialogs.h"

#include "speech/wxTTSCereVoiceHandler.h"
#include "speech/wxTTSCereVoiceVoices.h"
#include "ui/wxStdDialogButtonSizerEx.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

namespace {

constexpr long DialogStyle = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX;

wxString AppName()
{
    // wxTheApp is null when no application object exists, so a fixed title stands in for the
    // display name.
    return wxTheApp ? wxTheApp->GetAppDisplayName() : wxString("Quobe");
}

// An empty path means that the list lives in memory only, and saving is then skipped without a
// message.
void SaveVoicesIfKept()
{
    const wxString& path = wxTTSCereVoiceGlobalData::GetVoicesFilePath();
    if (!path.empty())
        wxTTSCereVoiceGlobalData::Get().SaveVoices(path);
}

void TellCouldNotLoad(const wxString& file, wxWindow* parent)
{
    wxMessageBox(wxString::Format(_("Sorry, unable to load voice file %s."), file), AppName(),
                 wxOK | wxICON_INFORMATION, parent);
}

void AddButtonRow(wxDialog* dialog, wxSizer* top, int border)
{
    top->Add(new wxStaticLine(dialog, wxID_STATIC), 0, wxEXPAND | wxALL, border);
    top->Add(wxCreateStdDialogButtonSizerEx(dialog, wxOK | wxCANCEL), 0, wxEXPAND | wxALL, border);
    // The button is looked up by its id because the sizer helper creates it, so this has to come
    // after the row is built. The cast gives null if no such button was made.
    if (auto* ok = wxDynamicCast(dialog->FindWindow(wxID_OK), wxButton))
        ok->SetDefault();
}

// An open-file dialog starting at the path the field holds.
wxString ChooseFrom(wxWindow* parent, const wxString& title, const wxString& current, const wxString& wildcard)
{
    // Splitting the current value lets the file dialog open in its folder with the file name
    // filled in. With /opt/voices/a.voice in the field, the folder is /opt/voices and the name
    // a.voice. An empty result means that the user cancelled.
    const wxFileName shown(current);
    wxFileDialog dialog(parent, title, shown.GetPath(), shown.GetFullName(), wildcard, wxFD_OPEN);
    return dialog.ShowModal() == wxID_OK ? dialog.GetPath() : wxString();
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(wxTTSCereVoicePropertiesDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(wxTTSCereVoicePropertiesDialog, wxDialog)
    EVT_LISTBOX(ID_VOICES, wxTTSCereVoicePropertiesDialog::OnSelect)
    EVT_BUTTON(ID_ADD, wxTTSCereVoicePropertiesDialog::OnAdd)
    EVT_BUTTON(ID_EDIT, wxTTSCereVoicePropertiesDialog::OnEdit)
    EVT_BUTTON(ID_DELETE, wxTTSCereVoicePropertiesDialog::OnDelete)
    EVT_BUTTON(ID_BROWSE, wxTTSCereVoicePropertiesDialog::OnBrowse)
    EVT_UPDATE_UI(ID_EDIT, wxTTSCereVoicePropertiesDialog::OnUpdateNeedsSelection)
    EVT_UPDATE_UI(ID_DELETE, wxTTSCereVoicePropertiesDialog::OnUpdateNeedsSelection)
wxEND_EVENT_TABLE()
// clang-format on

wxTTSCereVoicePropertiesDialog::wxTTSCereVoicePropertiesDialog(const wxTTSSpeechSettings& settings,
                                                               wxTTSCereVoiceHandlerBase* handler, wxWindow* parent,
                                                               const wxString& title)
{
    Create(settings, handler, parent, title);
}

// Second half of two-step construction, also used by the full constructor. The handler has to be
// stored before CreateControls runs, because it decides whether the program row is built. The
// extra style makes validation reach nested windows and keeps command events from travelling on to
// the parent window. Fit replaces the initial size with what the controls need.
bool wxTTSCereVoicePropertiesDialog::Create(const wxTTSSpeechSettings& settings, wxTTSCereVoiceHandlerBase* handler,
                                            wxWindow* parent, const wxString& title)
{
    m_settings = settings;
    m_handler = handler;
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, ID_DIALOG, title, wxDefaultPosition, wxSize(267, 185), DialogStyle))
        return false;
    CreateControls();
    GetSizer()->Fit(this);
    Centre();
    return true;
}

void wxTTSCereVoicePropertiesDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    top->Add(new wxStaticText(this, wxID_STATIC, _("V&oices:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 1, wxEXPAND);
    m_voices = new wxListBox(this, ID_VOICES, wxDefaultPosition, ConvertDialogToPixels(wxSize(173, 98)), 0, nullptr,
                             wxLB_SINGLE);
    row->Add(m_voices, 1, wxEXPAND | wxALL, border);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    row->Add(buttons, 0, wxALIGN_TOP);
    buttons->Add(new wxButton(this, ID_ADD, _("&Add")), 0, wxEXPAND | wxALL, border);
    buttons->Add(new wxButton(this, ID_EDIT, _("&Edit")), 0, wxEXPAND | wxALL, border);
    buttons->Add(new wxButton(this, ID_DELETE, _("&Delete")), 0, wxEXPAND | wxALL, border);

    // Without this capability m_program stays null, so each method that uses the field tests it
    // first.
    if (m_handler && m_handler->HasCapability(wxTTS_CAP_PROGRAM_LOCATION)) {
        m_programSizer = new wxBoxSizer(wxVERTICAL);
        top->Add(m_programSizer, 0, wxEXPAND);
        m_programSizer->Add(new wxStaticText(this, wxID_STATIC, _("&Program location:")), 0,
                            wxLEFT | wxRIGHT | wxTOP, border);
        auto* programRow = new wxBoxSizer(wxHORIZONTAL);
        m_programSizer->Add(programRow, 0, wxEXPAND);
        m_program = new wxTextCtrl(this, ID_PROGRAM);
        const wxString help = _("The full executable path for the current speech engine.");
        m_program->SetHelpText(help);
        m_program->SetToolTip(help);
        programRow->Add(m_program, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
        auto* browse = new wxButton(this, ID_BROWSE, _("Browse"));
        browse->SetHelpText(_("Click to browse for the executable."));
        browse->SetToolTip(_("Click to browse for the executable."));
        programRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    }
    AddButtonRow(this, top, border);
}

// wxWidgets calls this when the dialog is first shown. If the shared list is still empty, it looks
// for installed voices and saves what it finds, so a later opening with a filled list skips the
// search. The message about found voices waits until the list box has been filled.
bool wxTTSCereVoicePropertiesDialog::TransferDataToWindow()
{
    if (m_program && m_settings.m_facade)
        m_program->SetValue(m_settings.m_facade->GetProgramLocation());
    wxTTSCereVoiceGlobalData& voices = wxTTSCereVoiceGlobalData::Get();
    bool found = false;
    if (voices.GetCount() == 0) {
        voices.FindInstalledVoices(m_handler);
        if (voices.GetCount() > 0) {
            SaveVoicesIfKept();
            found = true;
        }
    }
    RefreshVoiceList();
    wxDialog::TransferDataToWindow();
    if (found)
        wxMessageBox(_("Found existing voice files."), AppName(), wxOK | wxICON_INFORMATION, nullptr);
    return true;
}

// Runs when the dialog is closed with OK, through the default handling in wxDialog. The voice list
// needs nothing here, because its changes are already in the shared data.
bool wxTTSCereVoicePropertiesDialog::TransferDataFromWindow()
{
    wxDialog::TransferDataFromWindow();
    if (m_program && m_settings.m_facade)
        m_settings.m_facade->SetProgramLocation(m_program->GetValue());
    return true;
}

// Rebuilds the box from the shared list in the same order, so that a row number is also an index
// into the global data. The box must therefore stay unsorted. The first row becomes the selection,
// or -1 if there are no voices.
void wxTTSCereVoicePropertiesDialog::RefreshVoiceList()
{
    m_selection = -1;
    m_voices->Clear();
    const wxTTSCereVoiceGlobalData& voices = wxTTSCereVoiceGlobalData::Get();
    for (size_t i = 0; i < voices.GetCount(); ++i)
        m_voices->Append(voices.GetVoice(i)->m_name);
    if (m_voices->GetCount() > 0) {
        // Selecting a row from code sends no list box event, so OnSelect does not run and
        // m_selection has to be set by hand.
        m_voices->SetSelection(0);
        m_selection = 0;
    }
}

// Builds the voice on its own and puts it into the shared list only after the handler has accepted
// the file. On failure the unique_ptr deletes it, and neither the list nor the saved file changes.
void wxTTSCereVoicePropertiesDialog::AddVoice(const wxString& name, const wxString& file)
{
    auto voice = std::make_unique<wxTTSCereVoiceVoiceData>();
    voice->m_name = name;
    voice->m_location = file;
    if (m_handler && !m_handler->LoadVoiceFile(*voice, false)) {
        TellCouldNotLoad(file, wxGetTopLevelParent(this));
        return;
    }
    // From here the list holds the raw pointer, and release keeps the unique_ptr from deleting the
    // voice at the end of the method.
    wxTTSCereVoiceGlobalData::Get().Append(voice.release());
    RefreshVoiceList();
    SaveVoicesIfKept();
}

void wxTTSCereVoicePropertiesDialog::EditSelectedVoice(const wxString& name, const wxString& file)
{
    wxTTSCereVoiceGlobalData& voices = wxTTSCereVoiceGlobalData::Get();
    // The signed test comes first because -1 means no selection and would turn into a huge number
    // as a size_t. The second test catches an index that the shared list no longer has.
    if (m_selection < 0 || size_t(m_selection) >= voices.GetCount())
        return;
    wxTTSCereVoiceVoiceData* voice = voices.GetVoice(size_t(m_selection));
    // A voice whose details were never read is read again even when nothing was changed.
    if (!voice->m_gender.empty() && name == voice->m_name && file == voice->m_location)
        return;
    voice->m_name = name;
    voice->m_location = file;
    if (m_handler && !m_handler->LoadVoiceFile(*voice, false)) {
        wxLogError(_("Sorry, unable to load voice file %s."), file);
        return;
    }
    // The name may have changed, so the box is filled again. This also moves the selection back to
    // the first row, whichever voice was edited.
    RefreshVoiceList();
    SaveVoicesIfKept();
}

void wxTTSCereVoicePropertiesDialog::DeleteSelectedVoice()
{
    wxTTSCereVoiceGlobalData& voices = wxTTSCereVoiceGlobalData::Get();
    if (m_selection < 0 || size_t(m_selection) >= voices.GetCount())
        return;
    voices.Remove(size_t(m_selection));
    m_selection = -1;
    // Removing a voice shifts the later ones down by one, so the rows are rebuilt to match the
    // indexes again. Deleting row 1 of 3 leaves rows 0 and 1, with row 0 selected.
    RefreshVoiceList();
    SaveVoicesIfKept();
}

void wxTTSCereVoicePropertiesDialog::OnSelect(wxCommandEvent& event)
{
    m_selection = event.GetSelection();
}

void wxTTSCereVoicePropertiesDialog::OnAdd(wxCommandEvent& WXUNUSED(event))
{
    wxTTSCereVoiceEntryDialog dialog(m_handler, this, _("Voice"));
    // The dialog's strings are filled from its controls before it closes with OK, so they can be
    // read here although its window is no longer shown.
    if (dialog.ShowModal() == wxID_OK)
        AddVoice(dialog.m_name, dialog.m_file);
}

void wxTTSCereVoicePropertiesDialog::OnEdit(wxCommandEvent& WXUNUSED(event))
{
    wxTTSCereVoiceGlobalData& voices = wxTTSCereVoiceGlobalData::Get();
    if (m_selection < 0 || size_t(m_selection) >= voices.GetCount())
        return;
    const wxTTSCereVoiceVoiceData* voice = voices.GetVoice(size_t(m_selection));
    wxTTSCereVoiceEntryDialog dialog(m_handler, this, _("Voice"));
    // The strings are set after construction but before ShowModal, because the validators copy
    // them into the controls when the dialog is initialised. A description that is not empty also
    // lets Accept finish without reading the voice file again.
    dialog.m_name = voice->m_name;
    dialog.m_file = voice->m_location;
    dialog.m_properties = voice->GetPropertiesText();
    if (dialog.ShowModal() == wxID_OK)
        EditSelectedVoice(dialog.m_name, dialog.m_file);
}

void wxTTSCereVoicePropertiesDialog::OnDelete(wxCommandEvent& WXUNUSED(event))
{
    wxTTSCereVoiceGlobalData& voices = wxTTSCereVoiceGlobalData::Get();
    // Edit and Delete are disabled through update events, which arrive with some delay, so the
    // handlers check the selection again themselves.
    if (m_selection < 0 || size_t(m_selection) >= voices.GetCount())
        return;
    const wxString question = wxString::Format(_("Delete %s?"), voices.GetVoice(size_t(m_selection))->m_name);
    if (wxMessageBox(question, AppName(), wxYES_NO | wxICON_QUESTION, wxGetTopLevelParent(this)) != wxNO)
        DeleteSelectedVoice();
}

void wxTTSCereVoicePropertiesDialog::OnBrowse(wxCommandEvent& WXUNUSED(event))
{
    if (!m_settings.m_facade || !m_program)
        return;
    const wxString chosen = ChooseFrom(this, _("Choose a command"), m_program->GetValue(), "*.*");
    if (chosen.empty())
        return;
    m_program->SetValue(chosen);
    m_settings.m_facade->SetProgramLocation(chosen);
}

void wxTTSCereVoicePropertiesDialog::OnUpdateNeedsSelection(wxUpdateUIEvent& event)
{
    // Tests the stored index, not the list box, so m_selection must be kept current wherever the
    // selection changes.
    event.Enable(m_selection != -1);
}

wxIMPLEMENT_DYNAMIC_CLASS(wxTTSCereVoiceEntryDialog, wxDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(wxTTSCereVoiceEntryDialog, wxDialog)
    EVT_BUTTON(ID_BROWSE, wxTTSCereVoiceEntryDialog::OnBrowse)
    EVT_BUTTON(wxID_OK, wxTTSCereVoiceEntryDialog::OnOK)
wxEND_EVENT_TABLE()
// clang-format on

wxTTSCereVoiceEntryDialog::wxTTSCereVoiceEntryDialog(wxTTSCereVoiceHandlerBase* handler, wxWindow* parent,
                                                     const wxString& title)
{
    Create(handler, parent, title);
}

bool wxTTSCereVoiceEntryDialog::Create(wxTTSCereVoiceHandlerBase* handler, wxWindow* parent, const wxString& title)
{
    m_handler = handler;
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS);
    if (!wxDialog::Create(parent, ID_DIALOG, title, wxDefaultPosition, wxSize(267, 185), DialogStyle))
        return false;
    CreateControls();
    GetSizer()->Fit(this);
    Centre();
    return true;
}

// The validators hold pointers to m_name, m_file and m_properties. TransferDataToWindow copies
// these strings into the controls and TransferDataFromWindow copies them back, so the strings and
// the controls can differ between two transfers.
void wxTTSCereVoiceEntryDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    top->Add(new wxStaticText(this, wxID_STATIC, _("&Name:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    m_nameCtrl = new wxTextCtrl(this, ID_NAME, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                wxGenericValidator(&m_name));
    top->Add(m_nameCtrl, 0, wxEXPAND | wxALL, border);
    top->Add(new wxStaticText(this, wxID_STATIC, _("V&oice file:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    top->Add(fileRow, 0, wxEXPAND);
    m_fileCtrl = new wxTextCtrl(this, ID_FILE, wxString(), wxDefaultPosition,
                                wxSize(ConvertDialogToPixels(wxSize(227, 0)).x, -1), 0, wxGenericValidator(&m_file));
    fileRow->Add(m_fileCtrl, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);
    fileRow->Add(new wxButton(this, ID_BROWSE, _("Browse")), 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    top->Add(new wxStaticText(this, wxID_STATIC, _("&Properties:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    m_propertiesCtrl = new wxTextCtrl(this, ID_PROPERTIES, wxString(), wxDefaultPosition,
                                      wxSize(-1, ConvertDialogToPixels(wxSize(0, 37)).y),
                                      wxTE_MULTILINE | wxTE_READONLY, wxGenericValidator(&m_properties));
    top->Add(m_propertiesCtrl, 1, wxEXPAND | wxALL, border);
    AddButtonRow(this, top, border);
    m_nameCtrl->SetFocus();
}

// Reads the file into a temporary voice, so a failed load leaves the dialog's strings and controls
// as they were. It returns false for an empty path without a message, and for a failed load after
// telling the user.
bool wxTTSCereVoiceEntryDialog::LoadVoiceDetails()
{
    wxTTSCereVoiceVoiceData voice;
    // Taken from the control, because OnBrowse has just put the path there and m_file does not
    // have it yet.
    voice.m_location = m_fileCtrl->GetValue();
    if (voice.m_location.empty())
        return false;
    if (m_handler && !m_handler->LoadVoiceFile(voice, false)) {
        TellCouldNotLoad(voice.m_location, wxGetTopLevelParent(this));
        return false;
    }
    // Saves what was typed before the strings are changed. Without this, the transfer back to the
    // window below would overwrite a typed name or path with the older strings.
    TransferDataFromWindow();
    // A name given by the file replaces the typed one. If the file gives none, the typed name
    // stays.
    if (!voice.m_name.empty())
        m_name = voice.m_name;
    m_properties = voice.GetPropertiesText();
    TransferDataToWindow();
    return true;
}

// The name is required. After that, a description already present, or an empty file path, is
// enough to accept. Only a path without a description makes it read the file, and then a failed
// load keeps the dialog open. So a name alone is accepted, while a name with an unreadable file
// and no description is not.
bool wxTTSCereVoiceEntryDialog::Accept()
{
    if (m_nameCtrl->GetValue().empty()) {
        wxMessageBox(_("Please enter a name."), AppName(), wxOK | wxICON_INFORMATION, this);
        return false;
    }
    TransferDataFromWindow();
    return !m_properties.empty() || m_file.empty() || LoadVoiceDetails();
}

void wxTTSCereVoiceEntryDialog::OnBrowse(wxCommandEvent& WXUNUSED(event))
{
    const wxString chosen = ChooseFrom(this, _("Choose a file"), m_fileCtrl->GetValue(),
                                       "CereVoice Voice Files (*.voice)|*.voice|" + _("All Files (*.*)|*.*"));
    if (chosen.empty())
        return;
    m_fileCtrl->SetValue(chosen);
    LoadVoiceDetails();
}

// Takes the place of wxDialog's own OK handling, since the event is not skipped. That is why
// Accept has to do the transfer from the controls itself. EndModal requires that the dialog was
// opened with ShowModal.
void wxTTSCereVoiceEntryDialog::OnOK(wxCommandEvent& WXUNUSED(event))
{
    if (Accept())
        EndModal(wxID_OK);
}
