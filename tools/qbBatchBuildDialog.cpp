/*
 * Runs the dialog in which the user ticks build configurations, optionally sets up personalised
 * books from a data file, and starts a batch build. The settings object belongs to the caller and
 * is edited in place: TransferDataToWindow fills the controls from it and TransferDataFromWindow
 * writes them back, both before a build and on closing. The building itself is done by
 * RunBatchBuild, to which the dialog hands itself along with the ticked names. The methods at the
 * end show status, log lines, messages and questions. RunBatchBuildCommand is the entry point that
 * opens the dialog modally.
 */
#include "tools/qbBatchBuildDialog.h"

#include "foundation/StringHelpers.h"
#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "tools/ebElementEditorDialog.h"
#include "tools/qbQuobeScript.h"
#include "ui/wxStringTable.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Control ids, used to tie the handlers bound in CreateControls to their controls.
enum
{
    ID_CONFIGURATIONS = 26901,
    ID_COMPILE = 26902,
    ID_SELECT_ALL = 26903,
    ID_SELECT_NONE = 26904,
    ID_CLEAR_LOG = 26905,
    ID_APPLY_DATA = 26906,
    ID_DATA_FILE = 26907,
    ID_BROWSE = 26908,
    ID_VARIABLES = 26909,
    ID_TABLE = 26910,
    ID_TABLE_KIND = 26911,
    ID_SEPARATOR = 26912,
    ID_BOOK_FILE = 26913
};

// The caption for the message boxes that ShowMessage and Ask put up.
wxString AppName()
{
    return tsProjectManager::AppDisplayName();
}

} // namespace

wxIMPLEMENT_CLASS(qbBatchBuildDialog, wxDialog);

// Keeps a pointer to the settings and to the project, so both must outlive the dialog. A null
// project is allowed: the configuration list then stays empty and Compile stops early.
qbBatchBuildDialog::qbBatchBuildDialog(wxWindow* parent, qbProject* project, qbBatchBuildSettings& settings,
                                       wxWindowID id, const wxString& caption, const wxPoint& pos,
                                       const wxSize& size, long style)
    : m_project(project), m_settings(&settings)
{
    // The extra style is set before Create because the context help button has to be asked for
    // before the window exists. Blocking events keeps the dialog's command events from travelling
    // on to its parent's handlers.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    Create(parent, id, caption, pos, size, style, "dialog");
    SetHelpText(_("This dialog helps you compile multiple configurations."));
    CreateControls();
    // Needs the sizer that CreateControls has just set; it fits the dialog to its contents and
    // makes that the smallest size.
    GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    wxPoint at = GetPosition();
    // Moves the centred dialog up by 250 pixels but not above the top: from 400 it goes to 150,
    // from 100 to 0.
    Move(at.x, std::max(0, at.y - 250));
}

// Builds the controls and binds the handlers; the values come later, from TransferDataToWindow.
void qbBatchBuildDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* column = new wxBoxSizer(wxVERTICAL);
    top->Add(column, 1, wxEXPAND | wxALL, 3);
    column->Add(new wxStaticText(this, wxID_STATIC, _("C&onfigurations:")), 0, wxALL, 3);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    column->Add(row, 1, wxEXPAND);
    m_configurations = new wxCheckListBox(this, ID_CONFIGURATIONS, wxDefaultPosition,
                                          ConvertDialogToPixels(wxSize(180, 80)), 0, nullptr, wxLB_SINGLE);
    ebSetControlHelp(m_configurations, _("Available configurations."));
    row->Add(m_configurations, 1, wxEXPAND | wxALL, 3);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    row->Add(buttons, 0, wxALL, 0);
    const struct
    {
        int id;
        const char* label;
        const char* help;
    } rowButtons[] = {{ID_COMPILE, "C&ompile", "Compile the selected configurations."},
                      {ID_SELECT_ALL, "&Select All", "Select all configurations."},
                      {ID_SELECT_NONE, "Select &None", "Clear all selections."}};
    // The table holds plain literals, which are translated here as each button is made.
    for (const auto& each : rowButtons) {
        auto* button = new wxButton(this, each.id, wxGetTranslation(each.label));
        ebSetControlHelp(button, wxGetTranslation(each.help));
        buttons->Add(button, 0, wxEXPAND | wxALL, 3);
        if (each.id == ID_COMPILE)
            buttons->AddSpacer(5);
    }
    m_clearLog = new wxCheckBox(this, ID_CLEAR_LOG, _("Clear &log before compiling"));
    ebSetControlHelp(m_clearLog, _("Clear the log window first."));
    column->Add(m_clearLog, 0, wxALL, 3);

    m_applyData = new wxCheckBox(this, ID_APPLY_DATA, _("Create &personalised books"));
    ebSetControlHelp(m_applyData, _("Apply a data file to create multiple books."));
    column->Add(m_applyData, 0, wxALL, 3);
    auto* indented = new wxBoxSizer(wxHORIZONTAL);
    column->Add(indented, 0, wxEXPAND);
    indented->AddSpacer(15);
    auto* details = new wxBoxSizer(wxVERTICAL);
    // The sizer is kept so that ShowPersonalisation can show or hide everything in this block in
    // one call.
    m_details = details;
    indented->Add(details, 1, wxEXPAND);
    auto* explanation = new wxStaticText(this, wxID_STATIC,
                                         _("Using a file of records, one per book, Quobe will set string table "
                                           "variables that the project can use to personalise the content and "
                                           "file name of the compiled ebook."));
    // A static text does not break long lines by itself. Without the wrap, the explanation would
    // stretch the dialog to the width of one line.
    explanation->Wrap(ConvertDialogToPixels(wxSize(220, 0)).x);
    details->Add(explanation, 0, wxALL, 3);
    auto* grid = new wxFlexGridSizer(2, 0, 0);
    grid->AddGrowableCol(1);
    details->Add(grid, 0, wxEXPAND);
    auto label = [&](const wxString& text) {
        grid->Add(new wxStaticText(this, wxID_STATIC, text), 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    };
    label(_("Data file:"));
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    m_dataFile = new wxTextCtrl(this, ID_DATA_FILE);
    ebSetControlHelp(m_dataFile, _("The data file containing one line of fields per book."));
    fileRow->Add(m_dataFile, 1, wxALIGN_CENTER_VERTICAL);
    auto* browse = new wxButton(this, ID_BROWSE, _("..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    ebSetControlHelp(browse, _("Click to browse for a file name."));
    fileRow->Add(browse, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 3);
    grid->Add(fileRow, 1, wxEXPAND | wxALL, 3);
    label(_("Separator:"));
    m_separator = new wxTextCtrl(this, ID_SEPARATOR, wxEmptyString, wxDefaultPosition,
                                 ConvertDialogToPixels(wxSize(25, -1)));
    ebSetControlHelp(m_separator, _("The field separator."));
    grid->Add(m_separator, 0, wxALL, 3);
    label(_("Variables:"));
    m_variables = new wxTextCtrl(this, ID_VARIABLES);
    ebSetControlHelp(m_variables, _("A comma-separated list of string table variables, for example NAME,ADDRESS"));
    grid->Add(m_variables, 1, wxEXPAND | wxALL, 3);
    label(_("Ebook file:"));
    m_bookFile = new wxTextCtrl(this, ID_BOOK_FILE);
    ebSetControlHelp(m_bookFile, _("A name for the ebook output file including keywords, such as %FILENAME%_%NAME%. Leave "
                             "blank to keep 'Book file name' as-is and prompt to add a keyword if necessary."));
    grid->Add(m_bookFile, 1, wxEXPAND | wxALL, 3);
    label(_("String table:"));
    auto* tableRow = new wxBoxSizer(wxHORIZONTAL);
    // The box can be typed into, so the name of a table that is not in the list can be entered
    // too.
    m_table = new wxComboBox(this, ID_TABLE, wxEmptyString, wxDefaultPosition, wxDefaultSize, 0, nullptr,
                             wxCB_DROPDOWN);
    ebSetControlHelp(m_table, _("The string table that will receive each line of data."));
    tableRow->Add(m_table, 1, wxALIGN_CENTER_VERTICAL);
    // The order is fixed: index 0 is global and 1 is project, and the handler for the table as
    // well as both transfer methods depend on it.
    const wxString kinds[] = {_("Global"), _("Project")};
    m_tableKind = new wxChoice(this, ID_TABLE_KIND, wxDefaultPosition, wxDefaultSize, 2, kinds);
    m_tableKind->SetSelection(0);
    ebSetControlHelp(m_tableKind, _("Specifies a global or project string table."));
    tableRow->Add(m_tableKind, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 3);
    grid->Add(tableRow, 1, wxEXPAND | wxALL, 3);

    m_status = new wxStaticText(this, wxID_STATIC, " ");
    column->Add(m_status, 0, wxEXPAND | wxALL, 3);
    column->Add(new wxStaticLine(this, wxID_STATIC), 0, wxEXPAND | wxALL, 3);
    auto* standard = new wxStdDialogButtonSizer;
    auto* close = new wxButton(this, wxID_CLOSE, _("Close"));
    ebSetControlHelp(close, _("Closes the dialog."));
    close->SetDefault();
    standard->SetCancelButton(close);
    auto* help = new wxButton(this, wxID_HELP, _("Help"));
    ebSetControlHelp(help, _("Shows help on this dialog."));
    standard->AddButton(help);
    // Realize arranges the buttons in the platform's order, so it has to follow the last one
    // added.
    standard->Realize();
    column->Add(standard, 0, wxEXPAND | wxALL, 3);
    // Escape acts as a press of the Close button, so leaving that way also runs its handler and
    // keeps the settings.
    SetEscapeId(wxID_CLOSE);

    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Compile(); }, ID_COMPILE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        for (unsigned i = 0; i < m_configurations->GetCount(); ++i)
            m_configurations->Check(i, true);
    }, ID_SELECT_ALL);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        for (unsigned i = 0; i < m_configurations->GetCount(); ++i)
            m_configurations->Check(i, false);
    }, ID_SELECT_NONE);
    // This option is written to the settings at once; the other controls wait for
    // TransferDataFromWindow.
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) { m_settings->m_clearLogBeforeCompile = event.IsChecked(); },
         ID_CLEAR_LOG);
    Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) { ShowPersonalisation(event.IsChecked()); }, ID_APPLY_DATA);
    Bind(wxEVT_LISTBOX, [this](wxCommandEvent& event) {
        // The row number serves as the configuration's index, which holds because
        // TransferDataToWindow appends the rows in the project's order. A missing configuration
        // leaves the status text unchanged.
        qbBuildConfiguration* configuration =
            m_project ? m_project->GetProjectData().m_configurations.GetItem(event.GetSelection()) : nullptr;
        if (configuration)
            m_status->SetLabel(configuration->GetDescription());
    }, ID_CONFIGURATIONS);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        const wxFileName current(m_dataFile->GetValue());
        wxFileDialog dialog(this, _("Choose a data file"), current.GetPath(), current.GetFullName(),
                            _("Data files (*.txt)|*.txt|All files (*.*)|*.*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST,
                            wxDefaultPosition, wxDefaultSize, "filedlg");
        if (dialog.ShowModal() == wxID_OK)
            m_dataFile->SetValue(dialog.GetPath());
    }, ID_BROWSE);
    // Sets the kind to match a table picked from the list. A name found in both places counts as
    // the project's, since that is searched first; a name found in neither leaves the kind alone.
    Bind(wxEVT_COMBOBOX, [this](wxCommandEvent&) {
        const wxString name = m_table->GetValue();
        if (m_project && m_project->GetProjectData().m_stringTables.FindTable(name))
            m_tableKind->SetSelection(1);
        else if (const wxStringTables* global = GetScriptGlobalStringTables(); global && global->FindTable(name))
            m_tableKind->SetSelection(0);
    }, ID_TABLE);
    // Closing stores the controls in the settings before the modal loop ends, so the dialog has no
    // way to leave that discards the changes.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        TransferDataFromWindow();
        EndModal(wxID_CLOSE);
    }, wxID_CLOSE);
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { qbModule::ShowHelpTopic("1107", this); }, wxID_HELP);
}

// Hides or shows the data file block and fits the dialog to what remains. It changes the display
// only; the setting itself is stored by TransferDataFromWindow.
void qbBatchBuildDialog::ShowPersonalisation(bool show)
{
    GetSizer()->Show(m_details, show, true);
    GetSizer()->SetSizeHints(this);
    Layout();
}

// Fills the controls from the settings. wxWidgets calls it when the dialog is initialised for
// showing; the lists are cleared first, so calling it again does not double their rows.
bool qbBatchBuildDialog::TransferDataToWindow()
{
    const wxArrayString remembered = TokenizeTrimmed(m_settings->m_rememberedConfigurations, "|");
    m_configurations->Clear();
    if (m_project) {
        const qbBuildConfigurations& configurations = m_project->GetProjectData().m_configurations;
        for (int i = 0; i < configurations.GetCount(); ++i) {
            const wxString name = configurations.GetItem(i)->GetName();
            const int at = m_configurations->Append(name);
            // With no remembered names every configuration is ticked. With "A|B" remembered only A
            // and B are, and a configuration added to the project since then starts unticked. Case
            // counts in the comparison.
            m_configurations->Check(at, remembered.empty() || remembered.Index(name, true) != wxNOT_FOUND);
        }
    }
    m_table->Clear();
    wxArrayString tables = m_project ? m_project->GetProjectData().m_stringTables.GetTableNames() : wxArrayString();
    // The project's table names come first, and a global table is added only if its name is not
    // there yet, so a name in both places is listed once.
    if (const wxStringTables* global = GetScriptGlobalStringTables())
        for (const wxString& name : global->GetTableNames())
            if (tables.Index(name, true) == wxNOT_FOUND)
                tables.Add(name);
    m_table->Append(tables);
    m_tableKind->SetSelection(m_settings->m_stringTableIsGlobal ? 0 : 1);
    m_clearLog->SetValue(m_settings->m_clearLogBeforeCompile);
    m_applyData->SetValue(m_settings->m_applyData);
    m_dataFile->ChangeValue(m_settings->m_dataFilename);
    m_separator->ChangeValue(m_settings->m_fieldSeparator);
    m_variables->ChangeValue(m_settings->m_variables);
    m_bookFile->ChangeValue(m_settings->m_bookFileNamePattern);
    // The name is set after the list has been filled, because clearing the combo box also clears
    // its text.
    m_table->SetValue(m_settings->m_stringTableName);
    // Setting the check box from code sends no event, so the block has to be brought into line
    // with it here.
    ShowPersonalisation(m_settings->m_applyData);
    return true;
}

// Writes every option back to the settings except the ticked configurations, which Compile
// collects itself. Nothing is checked, so the result is always true.
bool qbBatchBuildDialog::TransferDataFromWindow()
{
    m_settings->m_clearLogBeforeCompile = m_clearLog->GetValue();
    m_settings->m_applyData = m_applyData->GetValue();
    m_settings->m_dataFilename = m_dataFile->GetValue();
    m_settings->m_fieldSeparator = m_separator->GetValue();
    m_settings->m_variables = m_variables->GetValue();
    m_settings->m_bookFileNamePattern = m_bookFile->GetValue();
    m_settings->m_stringTableName = m_table->GetValue();
    // Only row 0 means global; any other state of the choice counts as project.
    m_settings->m_stringTableIsGlobal = m_tableKind->GetSelection() == 0;
    return true;
}

// Stores the controls first, since RunBatchBuild works from the settings and not from the
// controls. The ticked names are passed in list order, and the list may be empty.
void qbBatchBuildDialog::Compile()
{
    TransferDataFromWindow();
    if (!m_project)
        return;
    wxArrayString checked;
    for (unsigned i = 0; i < m_configurations->GetCount(); ++i)
        if (m_configurations->IsChecked(i))
            checked.Add(m_configurations->GetString(i));
    RunBatchBuild(*m_project, checked, *m_settings, GetScriptGlobalStringTables(), *this, this);
}

// Refresh marks the window for painting and Update paints it at once, so the text appears even
// while a build keeps the event loop from running.
void qbBatchBuildDialog::ShowStatus(const wxString& text)
{
    m_statusText = text;
    m_status->SetLabel(text);
    Refresh();
    Update();
}

// Sends a line to the log given by SetLog, or to the wxWidgets log when there is none. There the
// text is passed as an argument to "%s", so a percent sign in it is not read as a format.
void qbBatchBuildDialog::Log(const wxString& text)
{
    if (m_log.append)
        m_log.append(text);
    else
        wxLogMessage("%s", text);
}

// Does nothing when the log has no function for clearing.
void qbBatchBuildDialog::ClearLog()
{
    if (m_log.clear)
        m_log.clear();
}

// Without a project manager the message is dropped silently.
void qbBatchBuildDialog::ShowMessage(const wxString& text)
{
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->ShowMessage(text, AppName(), wxOK | wxICON_EXCLAMATION, this);
}

// Passes back the answer ShowMessage gives. With no project manager to ask through, the answer is
// No, not Cancel.
int qbBatchBuildDialog::Ask(const wxString& question)
{
    if (tsProjectManager* manager = tsProjectManager::Get())
        return manager->ShowMessage(question, AppName(), wxYES_NO | wxCANCEL | wxICON_QUESTION, this);
    return wxNO;
}

// Changes only the text field; the settings receive the pattern with the next
// TransferDataFromWindow, when the user compiles again or closes the dialog.
void qbBatchBuildDialog::SetBookFileNamePattern(const wxString& pattern)
{
    m_bookFile->ChangeValue(pattern);
}

// Returns false only when there is no project. Otherwise it waits until the dialog is closed and
// returns true, whatever was built or failed in the meantime.
bool RunBatchBuildCommand(wxWindow* parent, qbProject* project, const qbBatchBuildLog& log)
{
    if (!project)
        return false;
    qbBatchBuildDialog dialog(parent, project, qbGetBatchBuildSettings());
    // The log has to be set before ShowModal, which does not return until the dialog closes;
    // builds started in it would otherwise write to the wxWidgets log.
    dialog.SetLog(log);
    dialog.ShowModal();
    return true;
}
