/*
 * A settings page that lists the named profiles of preferences and lets the user create, switch,
 * rename, delete, import and export them. The button handlers ask for a name, a file or a
 * confirmation, then call a matching method that does the work without asking anything and returns
 * success with a message, which Report shows. The work goes to a qbSettingsProfiles made afresh
 * for the program folder, except switching, which the settings dialog carries out. After a change
 * the list is read again, and the rows of the list box and the entries of m_names must stay in
 * step, as the chosen profile is found by its row number.
 */
#include "app/settings/qbProfilesSettingsPage.h"

#include "app/settings/qbSettingsDialog.h"
#include "app/settings/qbSettingsProfiles.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textdlg.h>

namespace {

const int Border = 5;

// The values run on from one another above the stock wx identifiers: with wxID_HIGHEST at 5999,
// ID_NEW is 9100 and ID_EXPORT is 9105.
enum
{
    ID_NEW = wxID_HIGHEST + 3101,
    ID_SWITCH,
    ID_RENAME,
    ID_DELETE,
    ID_IMPORT,
    ID_EXPORT,
};

// For display only. The plain name stays in m_names, so the label must never be used to look a
// profile up.
wxString InUseLabel(const wxString& name)
{
    return wxString::Format(_("%s (in use)"), name);
}

} // namespace

qbProfilesSettingsPage::qbProfilesSettingsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config)
    : qbSettingsPageBase(parent, settings, config)
{
    CreateControls();
    GetSizer()->SetSizeHints(this);
}

void qbProfilesSettingsPage::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    AddHeading(top, _("Profiles"));
    auto* intro = new wxStaticText(
        this, wxID_ANY,
        _("A profile is a whole set of preferences kept under a name. Switching to another profile keeps "
          "the settings in use in their own profile first."));
    intro->Wrap(FromDIP(420));
    top->Add(intro, 0, wxALL, Border);

    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The list is made without sorting. A sorted box would put its rows in an order of its own and
    // break the match with m_names.
    m_list = new wxListBox(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(260, 200)), 0, nullptr,
                           wxLB_SINGLE, wxDefaultValidator, wxS("profiles"));
    SetHelp(m_list, _("The profiles of preferences; the one marked is in use."));
    row->Add(m_list, 1, wxEXPAND | wxALL, Border);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    // wxTRANSLATE only marks the texts for the translation catalogue; the actual translation
    // happens in the loop below, through wxGetTranslation.
    const struct
    {
        int id;
        const char* label;
        const char* help;
    } items[] = {
        {ID_NEW, wxTRANSLATE("&New..."), wxTRANSLATE("Keeps the settings in use as a new profile.")},
        {ID_SWITCH, wxTRANSLATE("S&witch To"), wxTRANSLATE("Puts the chosen profile's settings in use.")},
        {ID_RENAME, wxTRANSLATE("&Rename..."), wxTRANSLATE("Renames the chosen profile.")},
        {ID_DELETE, wxTRANSLATE("&Delete"), wxTRANSLATE("Deletes the chosen profile.")},
        {ID_IMPORT, wxTRANSLATE("&Import..."), wxTRANSLATE("Adds a profile from a profiles file.")},
        {ID_EXPORT, wxTRANSLATE("E&xport..."), wxTRANSLATE("Saves the chosen profile as a profiles file.")},
    };
    for (const auto& item : items) {
        auto* button = new wxButton(this, item.id, wxGetTranslation(item.label));
        SetHelp(button, wxGetTranslation(item.help));
        buttons->Add(button, 0, wxEXPAND | wxBOTTOM, Border);
    }
    row->Add(buttons, 0, wxALL, Border);
    top->Add(row, 1, wxEXPAND);
    m_status = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, wxS("status"));
    top->Add(m_status, 0, wxEXPAND | wxALL, Border);

    // Bound on the page by identifier, since button events travel up from the button to its
    // parent.
    Bind(wxEVT_BUTTON, &qbProfilesSettingsPage::OnNew, this, ID_NEW);
    Bind(wxEVT_BUTTON, &qbProfilesSettingsPage::OnSwitch, this, ID_SWITCH);
    Bind(wxEVT_BUTTON, &qbProfilesSettingsPage::OnRename, this, ID_RENAME);
    Bind(wxEVT_BUTTON, &qbProfilesSettingsPage::OnDelete, this, ID_DELETE);
    Bind(wxEVT_BUTTON, &qbProfilesSettingsPage::OnImport, this, ID_IMPORT);
    Bind(wxEVT_BUTTON, &qbProfilesSettingsPage::OnExport, this, ID_EXPORT);
    // A double click does the same as the Switch To button, but is not held back when that button
    // is greyed, so OnSwitch makes its own checks.
    Bind(wxEVT_LISTBOX_DCLICK, &qbProfilesSettingsPage::OnSwitch, this, m_list->GetId());
    Bind(wxEVT_UPDATE_UI, &qbProfilesSettingsPage::OnUpdateChosen, this, ID_RENAME);
    Bind(wxEVT_UPDATE_UI, &qbProfilesSettingsPage::OnUpdateChosen, this, ID_EXPORT);
    // Switching and deleting need a profile other than the one in use, while renaming and
    // exporting work on any chosen one.
    Bind(wxEVT_UPDATE_UI, &qbProfilesSettingsPage::OnUpdateNotInUse, this, ID_SWITCH);
    Bind(wxEVT_UPDATE_UI, &qbProfilesSettingsPage::OnUpdateNotInUse, this, ID_DELETE);
}

bool qbProfilesSettingsPage::TransferDataToWindow()
{
    // Passing the present choice keeps it across the refill. At the first call nothing is chosen
    // yet, and the profile in use is selected.
    RefreshList(GetChosenProfile());
    return qbSettingsPageBase::TransferDataToWindow();
}

// Reads the names and the profile in use again, then selects the one asked for. An empty name
// means the profile in use, and so does a name that is no longer listed: after "Draft" has gone,
// asking for it selects the current profile. If that is not listed either, the index is
// wxNOT_FOUND and no row is selected.
void qbProfilesSettingsPage::RefreshList(const wxString& choose)
{
    qbSettingsProfiles profiles(qbSettingsProfiles::GetProgramFolder());
    const wxString current = qbSettingsProfiles::GetCurrent(m_config);
    m_names = profiles.GetNames(m_config);
    m_list->Clear();
    for (const wxString& name : m_names)
        m_list->Append(name == current ? InUseLabel(name) : name);
    const int index = m_names.Index(choose.empty() ? current : choose);
    m_list->SetSelection(index == wxNOT_FOUND ? m_names.Index(current) : index);
}

// Gives the plain name by row number, without the "in use" mark. An empty result means that
// nothing is chosen, and the callers rely on that.
wxString qbProfilesSettingsPage::GetChosenProfile() const
{
    const int index = m_list ? m_list->GetSelection() : wxNOT_FOUND;
    return index == wxNOT_FOUND || static_cast<size_t>(index) >= m_names.size() ? wxString() : m_names[index];
}

// Only moves the selection and puts no settings in use. An unknown name leaves the selection as it
// was.
bool qbProfilesSettingsPage::ChooseProfile(const wxString& name)
{
    const int index = m_names.Index(name);
    if (index == wxNOT_FOUND)
        return false;
    m_list->SetSelection(index);
    return true;
}

// The text can contain line breaks that were not in the message, because Report wraps the label.
wxString qbProfilesSettingsPage::GetStatus() const
{
    return m_status->GetLabel();
}

// An empty message shows nothing and leaves the earlier status text standing; a successful rename
// or deletion ends that way, with the list itself showing the result. The flag decides only the
// icon.
void qbProfilesSettingsPage::Report(bool done, const wxString& message)
{
    if (message.empty())
        return;
    m_status->SetLabel(message);
    m_status->Wrap(FromDIP(420));
    // Wrapping can change the height of the status text, so the page is laid out again before the
    // message box opens.
    Layout();
    wxMessageBox(message, _("Quobe"), wxOK | (done ? wxICON_INFORMATION : wxICON_EXCLAMATION),
                 wxGetTopLevelParent(this));
}

// The message carries the reason on failure and a confirmation on success. On failure the list is
// not touched, although the edits on the pages have been committed by then.
bool qbProfilesSettingsPage::CreateProfile(const wxString& name, wxString& message)
{
    qbSettingsProfiles profiles(qbSettingsProfiles::GetProgramFolder());
    // The new profile starts from what the pages show, not what was stored before they changed.
    if (auto* dialog = wxDynamicCast(wxGetTopLevelParent(this), qbSettingsDialog))
        dialog->CommitEdits();
    if (!profiles.Create(name, m_config, message))
        return false;
    RefreshList(name);
    message = wxString::Format(_("The profile \"%s\" now holds the settings in use."), name);
    return true;
}

// Switching needs the settings dialog around the page; without it the method reports failure. The
// list is refreshed whatever the outcome, so the mark shows the profile that is really in use,
// while the selection rests on the one asked for.
bool qbProfilesSettingsPage::SwitchToProfile(const wxString& name, wxString& message)
{
    auto* dialog = wxDynamicCast(wxGetTopLevelParent(this), qbSettingsDialog);
    if (!dialog) {
        message = _("Sorry, profiles can only be switched in the preferences.");
        return false;
    }
    const bool done = dialog->SwitchProfile(name, message);
    RefreshList(name);
    return done;
}

bool qbProfilesSettingsPage::RenameProfile(const wxString& oldName, const wxString& newName, wxString& message)
{
    qbSettingsProfiles profiles(qbSettingsProfiles::GetProgramFolder());
    if (!profiles.Rename(oldName, newName, m_config, message))
        return false;
    // Selected by its new name, as the old one is no longer there to be found.
    RefreshList(newName);
    message.clear();
    return true;
}

bool qbProfilesSettingsPage::DeleteProfile(const wxString& name, wxString& message)
{
    qbSettingsProfiles profiles(qbSettingsProfiles::GetProgramFolder());
    if (!profiles.Delete(name, m_config, message))
        return false;
    // The deleted name cannot be selected again, so the empty name moves the selection to the
    // profile in use.
    RefreshList(wxString());
    message.clear();
    return true;
}

bool qbProfilesSettingsPage::ImportProfile(const wxString& path, wxString& message)
{
    qbSettingsProfiles profiles(qbSettingsProfiles::GetProgramFolder());
    // Filled in by Import: the caller gives only a path and learns from this which profile was
    // added, to select and name it.
    wxString name;
    if (!profiles.Import(path, m_config, name, message))
        return false;
    RefreshList(name);
    message = wxString::Format(_("The profile \"%s\" was imported; switch to it to use its settings."), name);
    return true;
}

// Edits still on the pages belong to the profile in use, so they are committed first only when
// that one is exported. Exporting "Draft" while "Work" is in use leaves the pages' edits
// uncommitted.
bool qbProfilesSettingsPage::ExportProfile(const wxString& name, const wxString& path, wxString& message)
{
    qbSettingsProfiles profiles(qbSettingsProfiles::GetProgramFolder());
    if (auto* dialog = wxDynamicCast(wxGetTopLevelParent(this), qbSettingsDialog);
        dialog && name == qbSettingsProfiles::GetCurrent(m_config))
        dialog->CommitEdits();
    if (!profiles.Export(name, m_config, path, message))
        return false;
    message.clear();
    return true;
}

void qbProfilesSettingsPage::OnNew(wxCommandEvent&)
{
    wxTextEntryDialog ask(wxGetTopLevelParent(this), _("Profile name:"), _("New Profile"));
    if (ask.ShowModal() != wxID_OK)
        return;
    wxString message;
    // The name is passed on as typed; whether it will do is settled by the result and message that
    // come back.
    const bool done = CreateProfile(ask.GetValue(), message);
    Report(done, message);
}

void qbProfilesSettingsPage::OnSwitch(wxCommandEvent&)
{
    const wxString name = GetChosenProfile();
    // Reached by a double click on the profile in use or on no profile; there is nothing to
    // switch, so it ends without a message.
    if (name.empty() || name == qbSettingsProfiles::GetCurrent(m_config))
        return;
    wxString message;
    const bool done = SwitchToProfile(name, message);
    Report(done, message);
}

void qbProfilesSettingsPage::OnRename(wxCommandEvent&)
{
    const wxString name = GetChosenProfile();
    if (name.empty())
        return;
    // The present name is offered as the starting text, so a small correction need not be typed in
    // full.
    wxTextEntryDialog ask(wxGetTopLevelParent(this), _("Profile name:"), _("Rename Profile"), name);
    if (ask.ShowModal() != wxID_OK)
        return;
    wxString message;
    const bool done = RenameProfile(name, ask.GetValue(), message);
    Report(done, message);
}

void qbProfilesSettingsPage::OnDelete(wxCommandEvent&)
{
    const wxString name = GetChosenProfile();
    if (name.empty())
        return;
    if (wxMessageBox(wxString::Format(_("Are you sure you want to delete %s?"), name), _("Quobe"),
                     wxYES_NO | wxICON_QUESTION, wxGetTopLevelParent(this)) != wxYES)
        return;
    wxString message;
    const bool done = DeleteProfile(name, message);
    Report(done, message);
}

void qbProfilesSettingsPage::OnImport(wxCommandEvent&)
{
    wxFileDialog choose(wxGetTopLevelParent(this), _("Choose a profiles file"), wxString(), wxString(),
                        _("Profiles (*.profiles)|*.profiles"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (choose.ShowModal() != wxID_OK)
        return;
    wxString message;
    const bool done = ImportProfile(choose.GetPath(), message);
    Report(done, message);
}

void qbProfilesSettingsPage::OnExport(wxCommandEvent&)
{
    const wxString name = GetChosenProfile();
    if (name.empty())
        return;
    // Suggests a file named after the profile, such as "Draft.profiles". The file dialog itself
    // asks before an existing file is replaced, so ExportProfile does not ask.
    wxFileDialog choose(wxGetTopLevelParent(this), _("Choose a profiles file"), wxString(), name + wxS(".profiles"),
                        _("Profiles (*.profiles)|*.profiles"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (choose.ShowModal() != wxID_OK)
        return;
    wxString message;
    const bool done = ExportProfile(name, choose.GetPath(), message);
    Report(done, message);
}

// Update events come repeatedly while the program is idle, so the buttons follow the selection
// without a handler for selection changes.
void qbProfilesSettingsPage::OnUpdateChosen(wxUpdateUIEvent& event)
{
    event.Enable(!GetChosenProfile().empty());
}

// The profile in use is asked for anew each time, so the buttons are right again after a switch
// without further work.
void qbProfilesSettingsPage::OnUpdateNotInUse(wxUpdateUIEvent& event)
{
    const wxString name = GetChosenProfile();
    event.Enable(!name.empty() && name != qbSettingsProfiles::GetCurrent(m_config));
}
