/*
 * Shows a list of profiles next to a property editor for the selected one, and lets the user add,
 * rename, delete, move, load and save them. The panel does not own the profile list; it keeps a
 * pointer to it and to the profile on show, and row i of the list box stands for profile i.
 * Commands that change the list follow one order: commit the pending edit, call OnBeforeChange,
 * change the list, call ProfilesChanged, then refill the box and show a profile. Idle events catch
 * changes made to the list from elsewhere. Prompts and messages go through replaceable hooks
 * shared by all panels.
 */
#include "richtextutils/wxProfileEditorPanel.h"

#include "richtextutils/wxNewProfileDialog.h"
#include "richtextutils/wxProfileDocuments.h"
#include "richtextutils/wxPropertyEditorCtrl.h"
#include "ui/wxMultipleChoiceDialog.h"

#include <wx/button.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// A static inside a function is built on first use, so a prompt can be set at any point of
// start-up. While it is empty, AskName shows its dialog.
wxProfileEditorPanel::NamePrompt& NamePromptHook()
{
    static wxProfileEditorPanel::NamePrompt prompt;
    return prompt;
}

wxProfileEditorPanel::NewProfilePrompt& NewProfilePromptHook()
{
    static wxProfileEditorPanel::NewProfilePrompt prompt;
    return prompt;
}

// The data goes in with the names and formats to offer and comes back with the answers. If the
// dialog is cancelled it stays as it was, and the false result ends AddProfile before anything
// changes.
bool AskNewProfile(wxWindow* parent, wxNewProfileData& data)
{
    if (NewProfilePromptHook())
        return NewProfilePromptHook()(parent, data);
    wxNewProfileDialog dialog(data, parent, wxID_ANY, _("New Profile"));
    if (dialog.ShowModal() != wxID_OK)
        return false;
    data = dialog.GetData();
    return true;
}

wxProfileEditorPanel::Message& MessageHook()
{
    static wxProfileEditorPanel::Message message;
    return message;
}

// Name and description are both the starting values and the result; the dialog writes them back
// only on OK.
bool AskName(wxWindow* parent, const wxString& caption, wxString& name, wxString& description)
{
    if (NamePromptHook())
        return NamePromptHook()(parent, caption, name, description);
    wxTextAndDescriptionData data;
    data.m_nameLabel = _("Profile name:");
    data.m_name = name;
    data.m_description = description;
    wxTextAndDescriptionDialog dialog(data, parent, wxID_ANY, caption);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    name = dialog.GetData().m_name;
    description = dialog.GetData().m_description;
    return true;
}

void Tell(wxWindow* parent, const wxString& message)
{
    // A hook takes the place of the message box altogether, so no modal window opens while one is
    // set.
    if (MessageHook()) {
        MessageHook()(parent, message);
        return;
    }
    wxMessageBox(message, wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(), wxOK | wxICON_INFORMATION,
                 parent);
}

// Reads a file with the edited list's property set, so that what it loads has the same schema.
class SchemaOf : public wxProfileDocuments
{
public:
    explicit SchemaOf(wxProfileDocuments& list) : m_list(list) {}
    // The one hook passed on. AddDefaultProfiles stays the base's, so a file holding no profiles
    // loads as an empty list and does not bring in the edited list's defaults.
    bool InitialiseProfile(wxProfileDocument* profile) override { return m_list.InitialiseProfile(profile); }

private:
    // Not owned; the edited list has to outlive this object, which LoadProfiles ensures by keeping
    // it local.
    wxProfileDocuments& m_list;
};

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(wxProfileEditorPanel, wxPanel);

// Entries are tried in order, so ID_MORE has to stand before the wxID_ANY button entry, which
// would otherwise take its clicks. The two ranges depend on the numeric order of the IDs: a
// command numbered outside them gets no menu handling or no enabling.
wxBEGIN_EVENT_TABLE(wxProfileEditorPanel, wxPanel)
    EVT_IDLE(wxProfileEditorPanel::OnIdle)
    EVT_LISTBOX(ID_PROFILE_LIST, wxProfileEditorPanel::OnProfileSelected)
    EVT_BUTTON(ID_MORE, wxProfileEditorPanel::OnMore)
    EVT_BUTTON(wxID_ANY, wxProfileEditorPanel::OnCommand)
    EVT_MENU_RANGE(ID_ADD, ID_MOVE_DOWN, wxProfileEditorPanel::OnCommand)
    EVT_UPDATE_UI_RANGE(ID_PROFILE_LIST, ID_MOVE_DOWN, wxProfileEditorPanel::OnUpdateCommand)
wxEND_EVENT_TABLE()

void wxProfileEditorPanel::SetNewProfilePrompt(NewProfilePrompt prompt)
{
    NewProfilePromptHook() = std::move(prompt);
}

void wxProfileEditorPanel::SetNamePrompt(NamePrompt prompt)
{
    NamePromptHook() = std::move(prompt);
}

void wxProfileEditorPanel::SetMessage(Message message)
{
    MessageHook() = std::move(message);
}

// The child windows are destroyed later, by the base class, so the editor still exists here. It is
// null if the controls were never created.
wxProfileEditorPanel::~wxProfileEditorPanel()
{
    // The editor must not keep a profile's data that goes with the list.
    if (m_propertyEditor)
        m_propertyEditor->SetData(nullptr);
}

// Null control pointers mark a panel whose controls do not exist yet. A list height set in that
// state is kept and applied by CreateControls; the kind of More button is read there too, so
// changing it later has no effect on the button.
void wxProfileEditorPanel::Init()
{
    m_profileList = nullptr;
    m_currentProfile = nullptr;
    m_listHeight = 90;
    m_useBitmapMoreButton = false;
    m_listBox = nullptr;
    m_moreButton = nullptr;
    m_propertyEditor = nullptr;
    m_description = nullptr;
}

bool wxProfileEditorPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    // Validation and data transfer reach nested children, and command events stop at this panel,
    // so a click that OnCommand skips does not travel on to the parent window.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS);
    if (!wxPanel::Create(parent, id, pos, size, style | wxTAB_TRAVERSAL, "panel"))
        return false;
    // The controls need the window as their parent and read its style flags, so they come after
    // the base call.
    CreateControls();
    if (GetSizer())
        GetSizer()->Fit(this);
    return true;
}

// Both layouts create the same buttons and differ only in which are hidden: the compact one shows
// just the More button, the full one shows every command button and hides More. Sizes are given in
// dialog units, so they follow the font.
void wxProfileEditorPanel::CreateControls()
{
    const long style = GetWindowStyleFlag();
    const bool compact = (style & wxPROFILE_EDITOR_COMPACT) != 0;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;

    top->Add(new wxStaticText(this, wxID_STATIC, _("&Profiles:")), 0, wxLEFT | wxRIGHT | wxTOP, border);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxEXPAND | wxALL, border);
    m_listBox = new wxListBox(this, ID_PROFILE_LIST, wxDefaultPosition, ConvertDialogToPixels(wxSize(80, 55)), 0,
                              nullptr, wxLB_SINGLE);
    m_listBox->SetHelpText(_("The available profiles."));
    m_listBox->SetToolTip(_("The available profiles."));
    row->Add(m_listBox, 1, wxEXPAND | wxRIGHT, border);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    row->Add(buttons, 0, wxALIGN_TOP);
    const auto addButton = [&](int id, const wxString& label, const wxString& help) {
        auto* button = new wxButton(this, id, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        button->SetHelpText(help);
        button->SetToolTip(help);
        buttons->Add(button, 0, wxEXPAND | wxBOTTOM, border);
        return button;
    };
    m_moreButton = addButton(ID_MORE, m_useBitmapMoreButton ? wxString("...") : _("&More"),
                             _("Shows further commands."));
    // A braced list is evaluated from left to right, so the buttons enter the sizer in the order
    // written here.
    std::vector<wxButton*> commandButtons = {
        addButton(ID_ADD, _("&Add"), _("Adds a new profile.")),
        addButton(ID_EDIT, _("&Edit"), _("Renames the selected item.")),
        addButton(ID_DELETE, _("&Delete"), _("Deletes the selected item.")),
        addButton(ID_LOAD, _("&Load"), _("Imports profiles from a file.")),
        addButton(ID_SAVE, _("&Save"), _("Saves profiles to a file.")),
        addButton(ID_MOVE_UP, _("Move &Up"), _("Moves the selected item up.")),
        addButton(ID_MOVE_DOWN, _("Move D&own"), _("Moves the selected item down.")),
    };
    if (compact) {
        // Hidden through the sizer, so the buttons take up no room, yet they remain children with
        // their IDs.
        for (wxButton* button : commandButtons)
            buttons->Hide(button);
    } else {
        buttons->Hide(m_moreButton);
    }

    auto* spacer = new wxStaticText(this, wxID_STATIC, " ");
    top->Add(spacer, 0, wxLEFT, border);
    if (style & wxPROFILE_EDITOR_NO_SPACER)
        top->Hide(spacer);

    m_propertyEditor = new wxPropertyEditorCtrl(this, ID_PROPERTY_EDITOR, wxDefaultPosition,
                                                ConvertDialogToPixels(wxSize(80, 114)),
                                                wxBORDER_NONE | wxTAB_TRAVERSAL | wxPROPERTY_EDITOR_CATEGORISED |
                                                    wxPROPERTY_EDITOR_COMPACT);
    top->Add(m_propertyEditor, 1, wxEXPAND | wxLEFT | wxRIGHT, border);
    m_description = new wxTextCtrl(this, ID_DESCRIPTION, wxString(), wxDefaultPosition,
                                   ConvertDialogToPixels(wxSize(80, 31)),
                                   wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH);
    m_description->SetToolTip(_("Shows a description for the selected property."));
    top->Add(m_description, 0, wxEXPAND | wxALL, border);

    // Bound on the editor itself, since these two events are not in the event table. The editor is
    // a child of the panel and does not outlive it.
    m_propertyEditor->Bind(wxEVT_COMMAND_PROPERTY_EDITOR_SELECTED, &wxProfileEditorPanel::OnPropertySelected, this);
    m_propertyEditor->Bind(wxEVT_COMMAND_PROPERTY_EDITOR_CHANGED, &wxProfileEditorPanel::OnPropertyChanged, this);
    // Replaces the height derived from dialog units above with the stored pixel height.
    SetListHeight(m_listHeight);
}

// Changes the height and keeps the present width. Before the controls exist the value is only
// stored.
void wxProfileEditorPanel::SetListHeight(int pixels)
{
    m_listHeight = pixels;
    if (m_listBox) {
        m_listBox->SetMinSize(wxSize(m_listBox->GetSize().x, pixels));
        m_listBox->SetInitialSize(wxSize(m_listBox->GetSize().x, pixels));
    }
}

// Switches the panel to another list, or to none when null. Without a profile to select, the first
// one is shown. A profile given here has to belong to the new list, and the controls have to exist
// by then, because ShowProfile uses them unchecked.
void wxProfileEditorPanel::SetProfiles(wxProfileDocuments* profiles, wxProfileDocument* select,
                                       const wxString& propertyLabel)
{
    if (m_propertyEditor)
        m_propertyEditor->CommitPendingEdit();
    // Both the current profile and the editor's data belong to the old list, so they are let go
    // before the list pointer changes.
    m_currentProfile = nullptr;
    if (m_propertyEditor)
        m_propertyEditor->SetData(nullptr);
    m_profileList = profiles;
    if (!select && profiles)
        select = profiles->GetProfile(0);
    RefreshProfileList(select);
    if (select) {
        ShowProfile(select, false, false);
        if (!propertyLabel.empty())
            m_propertyEditor->SelectProperty(propertyLabel, false);
    }
}

// Rebuilds the list box from the profile list and selects the given profile, or the current one
// when null. Setting the selection from code sends no selection event, so callers that want the
// editor to follow call ShowProfile afterwards.
void wxProfileEditorPanel::RefreshProfileList(wxProfileDocument* select)
{
    if (!m_listBox)
        return;
    // A current profile the list no longer holds must not serve as the selection below or stay in
    // the editor.
    if (m_currentProfile && m_profileList && !m_profileList->Contains(m_currentProfile)) {
        m_currentProfile = nullptr;
        m_propertyEditor->SetData(nullptr);
    }
    if (!select)
        select = m_currentProfile;
    // Clearing also drops the selection. If the wanted profile is not in the list, no row ends up
    // selected.
    m_listBox->Clear();
    if (!m_profileList)
        return;
    for (size_t i = 0; i < m_profileList->GetCount(); ++i) {
        m_listBox->Append(GetProfileLabel(static_cast<int>(i)));
        if (m_profileList->GetProfile(i) == select)
            m_listBox->SetSelection(static_cast<int>(i));
    }
}

// RefreshProfileList fills the box with these labels and OnIdle compares the box against them.
// Both have to use this function, or every idle event would find a difference and rebuild the
// list.
wxString wxProfileEditorPanel::GetProfileLabel(int row) const
{
    const wxProfileDocument* profile = m_profileList ? m_profileList->GetProfile(row) : nullptr;
    return profile ? profile->GetName() : wxString();
}

bool wxProfileEditorPanel::SelectProfile(int row, bool focus)
{
    // A half-typed value belongs to the profile being left, so it is stored before another one is
    // shown.
    m_propertyEditor->CommitPendingEdit();
    m_description->Clear();
    // A negative row means nothing is selected, and the editor is emptied.
    if (row < 0 || !m_profileList) {
        m_currentProfile = nullptr;
        m_propertyEditor->SetData(nullptr);
        return true;
    }
    return ShowProfile(m_profileList->GetProfile(row), focus, false);
}

// Puts a profile into the editor without touching the list box or committing an edit; callers do
// both themselves. A null profile or a missing list empties the editor, and the result is true
// either way.
bool wxProfileEditorPanel::ShowProfile(wxProfileDocument* profile, bool focus, bool readOnly)
{
    m_currentProfile = profile;
    // OnUpdateCommand reads this state back and disables the commands that change the list.
    m_propertyEditor->SetReadOnly(readOnly);
    if (!profile || !m_profileList) {
        m_currentProfile = nullptr;
        m_propertyEditor->SetData(nullptr);
        return true;
    }
    // The owner comes first, because the editor's questions go through it and are answered with
    // false without one. PrepareProfile runs before the editor gets the data, so the editor starts
    // from the prepared properties.
    profile->GetData().SetOwner(m_profileList);
    m_profileList->PrepareProfile(profile);
    m_propertyEditor->SetData(&profile->GetData());
    m_description->SetValue(profile->GetDescription());
    if (focus)
        m_propertyEditor->SetFocus();
    return true;
}

bool wxProfileEditorPanel::TransferDataFromWindow()
{
    // Closing a dialog with OK may leave a value still being typed; it is stored before the
    // transfer goes on.
    if (m_propertyEditor)
        m_propertyEditor->CommitPendingEdit();
    return wxPanel::TransferDataFromWindow();
}

int wxProfileEditorPanel::GetSelectedRow() const
{
    return m_listBox ? m_listBox->GetSelection() : wxNOT_FOUND;
}

// The exception lets a profile keep its own name when only its description is edited.
bool wxProfileEditorPanel::IsNameUsed(const wxString& name, const wxProfileDocument* except) const
{
    const wxProfileDocument* found = m_profileList ? m_profileList->FindProfile(name) : nullptr;
    return found && found != except;
}

// Asks for a name and a starting point, then builds the profile outside the list and adds a copy.
// Cancelling, an empty name and a name in use all return before OnBeforeChange, so they cause no
// change step.
void wxProfileEditorPanel::AddProfile()
{
    if (!m_profileList)
        return;
    wxNewProfileData data;
    for (size_t i = 0; i < m_profileList->GetCount(); ++i)
        data.m_profileNames.Add(m_profileList->GetProfile(i)->GetName());
    m_profileList->GetFormats(data.m_formats);
    if (!AskNewProfile(wxGetTopLevelParent(this), data))
        return;
    const wxString name = data.m_name;
    if (name.empty())
        return;
    if (IsNameUsed(name, nullptr)) {
        Tell(this, _("Sorry, this name has already been used."));
        return;
    }
    m_propertyEditor->CommitPendingEdit();
    OnBeforeChange();
    wxProfileDocument profile(name, data.m_description);
    // Gives the profile the list's properties with their defaults. These stay when no base or
    // format is chosen, or when the chosen base is not found.
    m_profileList->InitialiseProfile(&profile);
    // Looked up by name only after OnBeforeChange, which may have replaced the profiles.
    const wxProfileDocument* base =
        data.m_useBaseProfile && !data.m_baseProfile.empty() ? m_profileList->FindProfile(data.m_baseProfile) : nullptr;
    if (base) {
        // The copy also takes over the base's name and description. With a base "A" described as
        // "x", a new profile "B" with an empty description becomes "B" described as "x".
        profile.Copy(*base);
        profile.SetName(name);
        // An empty description keeps the base profile's.
        if (!data.m_description.empty())
            profile.SetDescription(data.m_description);
    } else if (!data.m_useBaseProfile && data.m_useFormatDefaults && !data.m_format.empty()) {
        m_profileList->InitialiseForFormat(&profile, data.m_format);
        // Set again in case the list's hook gave the profile a name of its own.
        profile.SetName(name);
        if (!data.m_description.empty())
            profile.SetDescription(data.m_description);
    }
    // The list stores a copy, so the returned pointer is used from here on; the local profile ends
    // with this function.
    wxProfileDocument* added = m_profileList->AddProfile(profile);
    m_profileList->ProfilesChanged(added);
    RefreshProfileList(added);
    ShowProfile(added, true, false);
}

// Edits name and description through copies, so nothing in the profile changes until the input has
// passed every check.
void wxProfileEditorPanel::RenameProfile()
{
    const int row = GetSelectedRow();
    wxProfileDocument* profile = m_profileList ? m_profileList->GetProfile(row) : nullptr;
    if (row < 0 || !profile)
        return;
    wxString name = profile->GetName();
    wxString description = profile->GetDescription();
    if (!AskName(wxGetTopLevelParent(this), _("Profile Properties"), name, description) || name.empty())
        return;
    if (IsNameUsed(name, profile)) {
        Tell(this, _("Sorry, this name has already been used."));
        return;
    }
    // Unchanged input returns before OnBeforeChange, so pressing OK alone makes no change step.
    if (name == profile->GetName() && description == profile->GetDescription())
        return;
    m_propertyEditor->CommitPendingEdit();
    OnBeforeChange();
    // The change step may have replaced the list's profiles; find the one edited again.
    profile = m_profileList->GetProfile(row);
    profile->SetName(name);
    profile->SetDescription(description);
    m_profileList->ProfilesChanged(profile);
    RefreshProfileList(profile);
    ShowProfile(profile, false, false);
}

// Deletes the selected profile unless it is the only one; a list with fewer than two profiles is
// left alone.
void wxProfileEditorPanel::DeleteProfile()
{
    const int row = GetSelectedRow();
    if (!m_profileList || row < 0 || m_profileList->GetCount() < 2)
        return;
    m_propertyEditor->CommitPendingEdit();
    // RemoveProfile destroys the profile, so the editor and the current pointer let go of it
    // first.
    m_propertyEditor->SetData(nullptr);
    m_currentProfile = nullptr;
    OnBeforeChange();
    m_profileList->RemoveProfile(row);
    m_profileList->ProfilesChanged(nullptr);
    // Selects the profile that moved into the freed row, or the new last one. Deleting row 2 of
    // three leaves two, and the smaller of 2 and 1 selects row 1; deleting row 0 selects row 0
    // again.
    wxProfileDocument* next = m_profileList->GetProfile(std::min<size_t>(row, m_profileList->GetCount() - 1));
    RefreshProfileList(next);
    ShowProfile(next, false, false);
}

// Exchanges the selected profile with the one step rows away. With -1 or 1 that is a move by one
// place; a larger step would swap two distant profiles and not shift those between. From row 0 a
// step of -1 gives target -1 and nothing happens.
void wxProfileEditorPanel::MoveProfile(int step)
{
    const int row = GetSelectedRow();
    if (!m_profileList || row < 0)
        return;
    const int target = row + step;
    if (target < 0 || target >= static_cast<int>(m_profileList->GetCount()))
        return;
    m_propertyEditor->CommitPendingEdit();
    OnBeforeChange();
    m_profileList->SwapProfiles(row, target);
    // The profile is now at the target row, so the selection follows it and repeated clicks keep
    // moving the same one.
    wxProfileDocument* moved = m_profileList->GetProfile(target);
    m_profileList->ProfilesChanged(moved);
    RefreshProfileList(moved);
    ShowProfile(moved, false, false);
}

void wxProfileEditorPanel::LoadProfiles(const wxString& path)
{
    if (!m_profileList || path.empty())
        return;
    // The file is read into a separate list first, so one that cannot be read leaves the edited
    // list alone and causes no change step.
    SchemaOf loaded(*m_profileList);
    if (!loaded.ReadFile(path)) {
        Tell(this, wxString::Format(_("Sorry, the profiles in %s could not be read."), path));
        return;
    }
    m_propertyEditor->CommitPendingEdit();
    m_propertyEditor->SetData(nullptr);
    m_currentProfile = nullptr;
    OnBeforeChange();
    wxProfileDocument* last = nullptr;
    // A profile of a name in use takes that profile's place; the others go to the end.
    for (size_t i = 0; i < loaded.GetCount(); ++i) {
        const wxProfileDocument& profile = *loaded.GetProfile(i);
        // With A and B in the list and B and C in the file, the result is A, the file's B, then C.
        // Profiles added by this loop are found as well, so if the file repeats a name, its later
        // profile wins.
        if (wxProfileDocument* same = m_profileList->FindProfile(profile.GetName())) {
            // This also copies the loaded profile's owner, which is null as no editor showed it.
            // ShowProfile sets the owner again when the profile is next shown.
            same->Copy(profile);
            last = same;
        } else {
            last = m_profileList->AddProfile(profile);
        }
    }
    m_profileList->ProfilesChanged(last);
    // Nothing was in the file, so the first profile is shown again. On an empty list this is still
    // null, and ShowProfile empties the editor.
    if (!last)
        last = m_profileList->GetProfile(0);
    RefreshProfileList(last);
    ShowProfile(last, false, false);
}

bool wxProfileEditorPanel::SaveProfiles(const wxString& path)
{
    if (!m_profileList || path.empty())
        return false;
    // Without this the file would miss a value still being typed.
    m_propertyEditor->CommitPendingEdit();
    if (m_profileList->WriteFile(path))
        return true;
    Tell(this, wxString::Format(_("Sorry, the profiles could not be saved to %s."), path));
    return false;
}

// Uses the same IDs as the buttons, so OnCommand and OnUpdateCommand serve both. The caller owns
// the menu.
wxMenu* wxProfileEditorPanel::CreateCommandMenu()
{
    auto* menu = new wxMenu;
    menu->Append(ID_ADD, "&Add");
    menu->Append(ID_EDIT, "&Edit");
    menu->Append(ID_DELETE, "&Delete");
    menu->AppendSeparator();
    menu->Append(ID_LOAD, "&Load");
    menu->Append(ID_SAVE, "&Save");
    menu->AppendSeparator();
    menu->Append(ID_MOVE_UP, "Move &Up");
    menu->Append(ID_MOVE_DOWN, "Move D&own");
    AddMenuItems(menu);
    return menu;
}

void wxProfileEditorPanel::OnIdle(wxIdleEvent& event)
{
    // Skipped so that other idle processing still runs.
    event.Skip();
    // An undo outside the panel may have given the list fewer profiles or other values: the panel
    // lets go of a profile the list no longer holds and shows the values the list now has.
    if (!m_profileList)
        return;
    const bool gone = m_currentProfile && !m_profileList->Contains(m_currentProfile);
    // A different number of rows settles it at once; otherwise the labels are compared up to the
    // first mismatch. Two profiles that changed places count as renamed too, since each row then
    // shows the wrong label.
    bool renamed = m_listBox->GetCount() != m_profileList->GetCount();
    for (unsigned i = 0; !renamed && i < m_listBox->GetCount(); ++i)
        renamed = m_listBox->GetString(i) != GetProfileLabel(static_cast<int>(i));
    if (gone) {
        SetProfiles(m_profileList);
    } else if (renamed) {
        // Null keeps the current profile selected, wherever its row is now.
        RefreshProfileList(nullptr);
    }
}

void wxProfileEditorPanel::OnProfileSelected(wxCommandEvent& event)
{
    SelectProfile(event.GetSelection(), true);
}

void wxProfileEditorPanel::OnMore(wxCommandEvent&)
{
    // PopupMenu does not take ownership and returns once the menu is closed, so the menu can be
    // deleted at the end of this function.
    std::unique_ptr<wxMenu> menu(CreateCommandMenu());
    PopupMenu(menu.get());
}

void wxProfileEditorPanel::OnCommand(wxCommandEvent& event)
{
    switch (event.GetId()) {
    case ID_ADD:
        AddProfile();
        break;
    case ID_EDIT:
        RenameProfile();
        break;
    case ID_DELETE:
        DeleteProfile();
        break;
    case ID_LOAD: {
        wxFileDialog dialog(this, _("Load Profiles"), wxString(), wxString(), _("Profile files (*.profiles)|*.profiles"),
                            wxFD_OPEN | wxFD_FILE_MUST_EXIST);
        if (dialog.ShowModal() == wxID_OK)
            LoadProfiles(dialog.GetPath());
        break;
    }
    case ID_SAVE: {
        // The dialog asks before an existing file is replaced; SaveProfiles itself does not.
        wxFileDialog dialog(this, _("Save Profiles"), wxString(), wxString(), _("Profile files (*.profiles)|*.profiles"),
                            wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
        if (dialog.ShowModal() == wxID_OK)
            SaveProfiles(dialog.GetPath());
        break;
    }
    case ID_MOVE_UP:
        MoveProfile(-1);
        break;
    case ID_MOVE_DOWN:
        MoveProfile(1);
        break;
    default:
        // The wxID_ANY entry also brings in clicks of buttons that are not commands here; they are
        // passed on.
        event.Skip();
    }
}

// Mirrors the conditions the commands check themselves, so a command that would do nothing is
// greyed out. Read-only mode is checked only here, not in the command methods.
void wxProfileEditorPanel::OnUpdateCommand(wxUpdateUIEvent& event)
{
    const bool list = m_profileList != nullptr;
    const bool writable = list && !m_propertyEditor->IsReadOnly();
    const int row = GetSelectedRow();
    const int count = list ? static_cast<int>(m_profileList->GetCount()) : 0;
    switch (event.GetId()) {
    case ID_ADD:
    case ID_LOAD:
        event.Enable(writable);
        break;
    case ID_EDIT:
        event.Enable(writable && row >= 0);
        break;
    case ID_DELETE:
        event.Enable(writable && row >= 0 && count >= 2);
        break;
    case ID_MOVE_UP:
        event.Enable(writable && row > 0);
        break;
    case ID_MOVE_DOWN:
        // With three profiles, row 2 is the last: 2 < 2 is false, so it cannot move down.
        event.Enable(writable && row >= 0 && row < count - 1);
        break;
    default:
        // What remains, such as ID_SAVE, does not change the list and is allowed in read-only mode
        // as well.
        event.Enable(list);
    }
}

void wxProfileEditorPanel::OnPropertySelected(wxPropertyEditorCtrlEvent& event)
{
    const tlProperty* property = event.GetProperty();
    // Replaces the profile's description that ShowProfile put there. The help text is translated
    // when shown, so properties can hold it untranslated; with no property the field is emptied.
    m_description->SetValue(property ? wxGetTranslation(property->GetHelp()) : wxString());
}

void wxProfileEditorPanel::OnPropertyChanged(wxPropertyEditorCtrlEvent& event)
{
    event.Skip();
    if (!m_profileList || !m_currentProfile)
        return;
    // Choices that depend on other values (voices on the engine) follow each change.
    tlProperties& properties = m_currentProfile->GetProperties();
    for (wxList::compatibility_iterator node = properties.GetList().GetFirst(); node; node = node->GetNext()) {
        auto* property = static_cast<tlProperty*>(node->GetData());
        // A fresh array for each property, so one property's choices cannot end up in the next.
        wxArrayString choices;
        // Only where the list supplies choices are they replaced; elsewhere the property keeps
        // what it has.
        if (m_profileList->GetPropertyChoices(m_currentProfile, property->GetName(), choices))
            property->SetChoices(choices);
    }
}
