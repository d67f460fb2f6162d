/*
 * Lets the user edit a list of editor commands in a dialog, working on m_commands, which Create
 * fills from the caller's array; nothing here writes back to that array. Row i of the list box
 * stands for m_commands[i], and m_shownIndex says which command the name, command and show
 * controls hold, or -1 for none. Selecting, adding and deleting go through ShowCommand, which
 * stores the controls into the old command before loading the new one, and OK stores the last one.
 * Code that removes commands must therefore call ShowCommand(-1) first, while the index still
 * fits.
 */
#include "tools/wxCommandEditorDialog.h"

#include "ui/wxMessageDialogEx.h"
#include "ui/wxStdDialogButtonSizerEx.h"
#include "ui/wxUICustomization.h"

#include <wx/checkbox.h>
#include <wx/cshelp.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

// Zero means there is no help topic, and OnUpdateHelp then keeps the Help button disabled.
int wxCommandEditorDialog::sm_helpId = 0;
// When null, tooltips follow sm_showToolTips and OnHelp does nothing.
wxUICustomization* wxCommandEditorDialog::sm_uiCustomization = nullptr;
bool wxCommandEditorDialog::sm_showToolTips = true;

wxIMPLEMENT_DYNAMIC_CLASS(wxCommandEditorDialog, wxScrollingDialog);

// clang-format off
wxBEGIN_EVENT_TABLE(wxCommandEditorDialog, wxScrollingDialog)
    EVT_LISTBOX(wxCommandEditorDialog::ID_COMMAND_LIST, wxCommandEditorDialog::OnCommandSelected)
    EVT_BUTTON(wxCommandEditorDialog::ID_ADD, wxCommandEditorDialog::OnAdd)
    EVT_BUTTON(wxCommandEditorDialog::ID_DELETE, wxCommandEditorDialog::OnDelete)
    EVT_BUTTON(wxCommandEditorDialog::ID_RENAME, wxCommandEditorDialog::OnRename)
    EVT_BUTTON(wxCommandEditorDialog::ID_BROWSE, wxCommandEditorDialog::OnBrowse)
    EVT_BUTTON(wxID_HELP, wxCommandEditorDialog::OnHelp)
    EVT_UPDATE_UI(wxCommandEditorDialog::ID_DELETE, wxCommandEditorDialog::OnUpdateProgramCommand)
    EVT_UPDATE_UI(wxCommandEditorDialog::ID_RENAME, wxCommandEditorDialog::OnUpdateProgramCommand)
    EVT_UPDATE_UI(wxCommandEditorDialog::ID_NAME, wxCommandEditorDialog::OnUpdateProgramCommand)
    EVT_UPDATE_UI(wxCommandEditorDialog::ID_COMMAND, wxCommandEditorDialog::OnUpdateProgramCommand)
    EVT_UPDATE_UI(wxCommandEditorDialog::ID_BROWSE, wxCommandEditorDialog::OnUpdateProgramCommand)
    EVT_UPDATE_UI(wxCommandEditorDialog::ID_SHOW, wxCommandEditorDialog::OnUpdateShow)
    EVT_UPDATE_UI(wxID_HELP, wxCommandEditorDialog::OnUpdateHelp)
wxEND_EVENT_TABLE()
// clang-format on

void wxCommandEditorDialog::Init()
{
    // SelectedCommand tests the list pointer, so it can be called before CreateControls has run
    // and then reports no selection.
    m_labelCtrl = nullptr;
    m_commandListCtrl = nullptr;
    m_nameCtrl = nullptr;
    m_commandCtrl = nullptr;
    m_showCtrl = nullptr;
}

bool wxCommandEditorDialog::Create(const wxEditorCommandArray& commands, const wxString& label, wxWindow* parent,
                                   wxWindowID id, const wxString& caption, const wxPoint& pos,
                                   const wxSize& size, long style)
{
    // The commands and the label must be in place before CreateControls, which fills the list from
    // m_commands and shows m_label.
    wxCopyEditorCommandArray(m_commands, commands);
    m_label = label;
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    wxScrollingDialog::Create(parent, id, caption, pos, size, style);
    CreateControls();
    // Fits the dialog to its controls and makes that its minimum size. Centring comes after,
    // because it depends on the final size.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    return true;
}

// A customization object, when set, overrides the static flag.
bool wxCommandEditorDialog::ShowToolTips()
{
    return sm_uiCustomization ? sm_uiCustomization->ShowToolTips() : sm_showToolTips;
}

// The help text is set in every case, the tooltip only if tips are on at this moment. Controls get
// their help while being built, so switching tips later does not change a dialog that already
// exists.
void wxCommandEditorDialog::SetHelp(wxWindow* control, const wxString& help)
{
    control->SetHelpText(help);
    if (ShowToolTips())
        control->SetToolTip(help);
}

// Builds the controls from the top down, then fills them. The list and its buttons take the spare
// height, since their row is the one added to the column with proportion 1.
void wxCommandEditorDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* column = new wxBoxSizer(wxVERTICAL);
    top->Add(column, 1, wxEXPAND | wxALL, 5);

    m_labelCtrl = new wxStaticText(this, wxID_STATIC, _("Editing commands for XXX"));
    column->Add(m_labelCtrl, 0, wxALL, 5);

    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    column->Add(listRow, 1, wxEXPAND);
    // The height is given in dialog units so that it follows the font. The style has no sorting,
    // which keeps row numbers equal to indexes in m_commands.
    m_commandListCtrl = new wxListBox(this, ID_COMMAND_LIST, wxDefaultPosition,
                                      wxSize(-1, ConvertDialogToPixels(wxSize(0, 74)).y), 0, nullptr, wxLB_SINGLE);
    SetHelp(m_commandListCtrl, _("Available commands for this file type and role (editing or viewing)."));
    listRow->Add(m_commandListCtrl, 1, wxEXPAND | wxALL, 5);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    listRow->Add(buttons, 0, wxEXPAND);
    // wxTRANSLATE only marks the literals for the message catalogue; the loop below looks up the
    // translation at run time with wxGetTranslation.
    const struct
    {
        int id;
        const char* label;
        const char* help;
    } listButtons[] = {
        {ID_ADD, wxTRANSLATE("&Add"), wxTRANSLATE("Click to add a new command.")},
        {ID_DELETE, wxTRANSLATE("&Delete"), wxTRANSLATE("Click to delete a command.")},
        {ID_RENAME, wxTRANSLATE("&Rename"), wxTRANSLATE("Click to rename the selected command.")},
    };
    for (const auto& item : listButtons) {
        auto* button = new wxButton(this, item.id, wxGetTranslation(item.label));
        SetHelp(button, wxGetTranslation(item.help));
        buttons->Add(button, 0, wxEXPAND | wxALL, 5);
    }

    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    column->Add(grid, 0, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("&Name:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    // Read-only because names change through RenameSelected, which refuses duplicates and keeps
    // the list row in step.
    m_nameCtrl = new wxTextCtrl(this, ID_NAME, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_READONLY);
    SetHelp(m_nameCtrl, _("A descriptive name for this command."));
    grid->Add(m_nameCtrl, 1, wxEXPAND | wxALL, 5);
    grid->Add(new wxStaticText(this, wxID_STATIC, _("C&ommand:")), 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* commandRow = new wxBoxSizer(wxHORIZONTAL);
    m_commandCtrl = new wxTextCtrl(this, ID_COMMAND, wxString(), wxDefaultPosition,
                                   wxSize(ConvertDialogToPixels(wxSize(200, 0)).x, -1));
    SetHelp(m_commandCtrl, _("The editor or viewer program."));
    commandRow->Add(m_commandCtrl, 1, wxEXPAND | wxRIGHT, 5);
    auto* browse = new wxButton(this, ID_BROWSE, _("&Browse"));
    SetHelp(browse, _("Click to browse for an application."));
    commandRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(commandRow, 1, wxEXPAND | wxALL, 5);
    // Fills the label cell of the third row, so that the check box lands in the second column
    // under the text fields.
    grid->AddSpacer(0);
    m_showCtrl = new wxCheckBox(this, ID_SHOW, _("&Show this command"));
    SetHelp(m_showCtrl, _("Check to activate this command."));
    grid->Add(m_showCtrl, 0, wxALL, 5);

    // The callback routes the row's help through SetHelp, so these buttons obey the same tooltip
    // switch as the other controls.
    wxStdDialogButtonSizerEx* buttonRow = wxMakeOkCancelHelpRow(
        this, _("Click to cancel your changes."), [this](wxWindow* button, const wxString& help) {
            SetHelp(button, help);
        });
    top->Add(buttonRow, 0, wxEXPAND | wxALL, 5);

    // Replaces the placeholder text before Create measures the sizer, so the dialog is sized for
    // the real label.
    m_labelCtrl->SetLabel(m_label);
    FillList();
}

// Returns null when nothing is selected. The pointer still belongs to m_commands and must not be
// used after that command is erased.
wxEditorCommand* wxCommandEditorDialog::SelectedCommand() const
{
    const int selection = m_commandListCtrl ? m_commandListCtrl->GetSelection() : wxNOT_FOUND;
    if (selection == wxNOT_FOUND || static_cast<size_t>(selection) >= m_commands.size())
        return nullptr;
    return m_commands[static_cast<size_t>(selection)].get();
}

// Copies the controls into the command at m_shownIndex, not the selected one: when a selection
// event arrives, the list has already moved on while the controls still hold the previous command.
// Does nothing when no command is shown.
void wxCommandEditorDialog::StoreShownCommand()
{
    if (m_shownIndex < 0 || static_cast<size_t>(m_shownIndex) >= m_commands.size())
        return;
    wxEditorCommand& command = *m_commands[static_cast<size_t>(m_shownIndex)];
    command.SetTitle(m_nameCtrl->GetValue());
    command.SetCommand(m_commandCtrl->GetValue());
    command.SetEnabled(m_showCtrl->GetValue());
}

void wxCommandEditorDialog::ShowCommand(int index)
{
    // The edits of the command shown so far reach it before the controls show another.
    StoreShownCommand();
    // Any index outside m_commands, usually -1, blanks the controls and leaves no command shown,
    // so a later store writes nowhere.
    if (index < 0 || static_cast<size_t>(index) >= m_commands.size()) {
        m_shownIndex = -1;
        m_nameCtrl->ChangeValue(wxString());
        m_commandCtrl->ChangeValue(wxString());
        m_showCtrl->SetValue(false);
        return;
    }
    m_shownIndex = index;
    const wxEditorCommand& command = *m_commands[static_cast<size_t>(index)];
    // ChangeValue, unlike SetValue, sends no text event, so loading a command does not look like
    // typing by the user.
    m_nameCtrl->ChangeValue(command.GetTitle());
    m_commandCtrl->ChangeValue(command.GetCommand());
    m_showCtrl->SetValue(command.GetEnabled());
}

bool wxCommandEditorDialog::TransferDataFromWindow()
{
    // The command on show has not been stored yet if the user edited it and pressed OK without
    // selecting another.
    StoreShownCommand();
    return true;
}

void wxCommandEditorDialog::FillList()
{
    // Leaves the controls blank if the array turns out to be empty; with no selection the update
    // handlers then disable them.
    ShowCommand(-1);
    m_commandListCtrl->Clear();
    for (const auto& command : m_commands)
        m_commandListCtrl->Append(command->GetTitle());
    if (!m_commands.empty()) {
        m_commandListCtrl->SetSelection(0);
        // SetSelection sends no selection event, so the command has to be shown explicitly.
        ShowCommand(0);
    }
}

// Returns false with an empty problem when there is nothing to do, as after a cancelled prompt,
// and false with a message when the name is taken. The caller shows the message, which keeps this
// method free of dialogs.
bool wxCommandEditorDialog::AddCommand(const wxString& title, wxString& problem)
{
    problem.clear();
    if (title.empty())
        return false;
    // The search ignores case, so "edit" is refused when "Edit" exists.
    if (m_commandListCtrl->FindString(title, false) != wxNOT_FOUND) {
        problem = _("A command with this name already exists. Please choose another name.");
        return false;
    }
    ShowCommand(-1);
    m_commands.push_back(std::make_unique<wxEditorCommand>());
    m_commands.back()->SetTitle(title);
    // Appending to both the vector and the list keeps them aligned: with three commands, the new
    // one gets index 3 in each.
    const int index = m_commandListCtrl->Append(title);
    m_commandListCtrl->SetSelection(index);
    ShowCommand(index);
    return true;
}

// Reports through its result and problem as AddCommand does. An unchanged title also counts as
// nothing to do.
bool wxCommandEditorDialog::RenameSelected(const wxString& title, wxString& problem)
{
    problem.clear();
    wxEditorCommand* command = SelectedCommand();
    if (!command || title.empty() || title == command->GetTitle())
        return false;
    if (m_commandListCtrl->FindString(title, false) != wxNOT_FOUND) {
        problem = _("A command with this name already exists. Please choose another name.");
        return false;
    }
    m_commandListCtrl->SetString(static_cast<unsigned>(m_commandListCtrl->GetSelection()), title);
    // The name field must change too, because StoreShownCommand copies it back into the command
    // and would otherwise restore the old title.
    m_nameCtrl->ChangeValue(title);
    command->SetTitle(title);
    return true;
}

void wxCommandEditorDialog::DeleteSelected()
{
    const int selection = m_commandListCtrl->GetSelection();
    if (selection == wxNOT_FOUND || static_cast<size_t>(selection) >= m_commands.size())
        return;
    // Must come before the erase. If command 1 of 0, 1, 2 were erased while still shown, the old
    // command 2 would slide to index 1 and the next ShowCommand would overwrite it with the
    // deleted command's fields.
    ShowCommand(-1);
    m_commands.erase(m_commands.begin() + selection);
    m_commandListCtrl->Delete(static_cast<unsigned>(selection));
    if (!m_commands.empty()) {
        m_commandListCtrl->SetSelection(0);
        ShowCommand(0);
    }
}

void wxCommandEditorDialog::OnCommandSelected(wxCommandEvent& event)
{
    ShowCommand(event.GetSelection());
}

void wxCommandEditorDialog::OnAdd(wxCommandEvent&)
{
    // Cancelling yields an empty string, which AddCommand turns down without a message.
    const wxString title =
        wxGetTextFromUser(_("Please enter a new command name"), _("New Command"), wxString(), this);
    wxString problem;
    if (!AddCommand(title, problem) && !problem.empty())
        wxMessageBoxEx(problem, _("New Command"), wxOK | wxICON_EXCLAMATION, this);
}

void wxCommandEditorDialog::OnDelete(wxCommandEvent&)
{
    const wxEditorCommand* command = SelectedCommand();
    if (!command)
        return;
    if (wxMessageBoxEx(wxString::Format(_("Delete %s?"), command->GetTitle()), _("Delete Command"),
                       wxYES_NO | wxICON_QUESTION, this) == wxNO)
        return;
    DeleteSelected();
}

void wxCommandEditorDialog::OnRename(wxCommandEvent&)
{
    const wxEditorCommand* command = SelectedCommand();
    if (!command)
        return;
    const wxString title =
        wxGetTextFromUser(_("Please enter a new command name"), _("Rename Command"), command->GetTitle(), this);
    wxString problem;
    if (!RenameSelected(title, problem) && !problem.empty())
        wxMessageBoxEx(problem, _("New Command"), wxOK | wxICON_EXCLAMATION, this);
}

void wxCommandEditorDialog::OnBrowse(wxCommandEvent&)
{
    // Splits the present command into folder and file name, so the file dialog opens where that
    // program is.
    const wxFileName current(m_commandCtrl->GetValue());
    wxFileDialog dialog(this, _("Choose a command"), current.GetPath(), current.GetFullName(),
                        _("Program Files (*.exe)|*.exe|All Files (*.*)|*.*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST,
                        wxDefaultPosition, wxDefaultSize, wxS("filedlg"));
    // Programs here seldom end in ".exe": start on the filter that shows them.
    dialog.SetFilterIndex(1);
    if (dialog.ShowModal() == wxID_OK)
        m_commandCtrl->SetValue(dialog.GetPath());
}

void wxCommandEditorDialog::OnHelp(wxCommandEvent&)
{
    if (sm_uiCustomization)
        sm_uiCustomization->ShowHelp(sm_helpId, this);
}

// Serves Delete, Rename, Browse and both text fields. Commands of the default and internal types
// can't be changed through them, but OnUpdateShow still lets the user switch such a command on or
// off.
void wxCommandEditorDialog::OnUpdateProgramCommand(wxUpdateUIEvent& event)
{
    const wxEditorCommand* command = SelectedCommand();
    event.Enable(command && command->GetType() != wxEDITOR_COMMAND_TYPE_DEFAULT &&
                 command->GetType() != wxEDITOR_COMMAND_TYPE_INTERNAL);
}

void wxCommandEditorDialog::OnUpdateShow(wxUpdateUIEvent& event)
{
    event.Enable(SelectedCommand() != nullptr);
}

void wxCommandEditorDialog::OnUpdateHelp(wxUpdateUIEvent& event)
{
    event.Enable(sm_helpId != 0);
}
