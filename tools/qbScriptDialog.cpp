/*
 * Lets the user pick a script, run it and read its coloured log in a modal dialog. OnStart does
 * the work: it switches the manager to batch mode, makes a ScriptLog the active wxLog target,
 * calls RunScriptFile and then puts both back. While that call is in progress m_running is set,
 * and the update handlers use it to grey the buttons that would interfere. The abort choice
 * outlives the dialog through the project manager's configuration, whereas the log lives only in
 * the text control unless it is saved or copied.
 */
#include "tools/qbScriptDialog.h"

#include "framework/tsProjectManager.h"
#include "tools/ScriptRun.h"
#include "tools/wxEditorCommands.h"
#include "ui/wxProgressNotifier.h"
#include "ui/wxProgressPanel.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

enum
{
    ID_SCRIPT_FILE = 10081,
    ID_BROWSE = 10082,
    ID_EDIT = 10083,
    ID_START = 10084,
    ID_SAVE_LOG = 10085,
    ID_LOG = 10086,
    ID_COPY_LOG = 10087,
    ID_PROGRESS = 10088,
    ID_CLEAR_LOG = 10089,
    ID_ABORT_ON_ERROR = 10090
};

// Read while the controls are built, and written both when Start is pressed and when the dialog
// closes.
const char* const kAbortOnErrorSetting = "General/ScriptAbortOnError";

wxString ScriptWildcard()
{
    // Descriptions and patterns alternate between the bars, so a translation must keep the bars
    // and patterns intact.
    return _("Quobe Scripts (*.quobescript)|*.quobescript|All Files (*.*)|*.*");
}

// The log lines of a run, written into the dialog's log as they come.
class ScriptLog : public wxLog
{
public:
    // The control is borrowed, so this target must be removed before the dialog's text control
    // goes away.
    explicit ScriptLog(wxTextCtrl* control) : m_control(control) {}

protected:
    // Overriding at this level bypasses wxLog's own formatting, so no time stamp is put in front
    // of the line.
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        // A higher wxLogLevel number means a less important message. Errors, warnings, messages
        // and info pass; status, debug and trace lines are dropped.
        if (level == wxLOG_Status || level > wxLOG_Info)
            return;
        wxString line = text;
        if (level == wxLOG_Error)
            line = _("Error: ") + line;
        else if (level == wxLOG_Warning)
            line = _("Warning: ") + line;
        // Faults in red and warnings in blue, so that they stand out of a long run.
        static const char* const faults[] = {"Error", "*** Error", "Sorry", "Could not", "Failed", "Malformed",
                                             "Cannot", "The script stopped"};
        bool fault = false;
        // The match is made on the whole line after the prefix is added, so lines of any accepted
        // level can turn red by their wording alone. In English, a warning "Failed to load"
        // becomes "Warning: Failed to load" and stays blue, while a plain message "Failed to load"
        // turns red. The starts are translated before comparing, so for an error to be red the
        // translation of "Error" must begin the translation of "Error: ".
        for (const char* start : faults)
            fault = fault || line.StartsWith(wxGetTranslation(start));
        const bool warning = line.StartsWith(_("Warning"));
        // The default style applies to text appended after it, so it is set first. Black is set
        // explicitly too, or the colour of the last fault would carry on into ordinary lines.
        m_control->SetDefaultStyle(wxTextAttr(fault ? *wxRED : warning ? *wxBLUE : *wxBLACK));
        m_control->AppendText(line + "\n");
    }

private:
    wxTextCtrl* m_control;
};

} // namespace

wxIMPLEMENT_CLASS(qbScriptDialog, wxDialog);

wxBEGIN_EVENT_TABLE(qbScriptDialog, wxDialog)
    EVT_BUTTON(ID_BROWSE, qbScriptDialog::OnBrowse)
    EVT_BUTTON(ID_EDIT, qbScriptDialog::OnEdit)
    EVT_BUTTON(ID_START, qbScriptDialog::OnStart)
    EVT_BUTTON(ID_SAVE_LOG, qbScriptDialog::OnSaveLog)
    EVT_BUTTON(ID_CLEAR_LOG, qbScriptDialog::OnClearLog)
    EVT_BUTTON(ID_COPY_LOG, qbScriptDialog::OnCopyLog)
    EVT_BUTTON(wxID_CANCEL, qbScriptDialog::OnClose)
    EVT_UPDATE_UI(ID_BROWSE, qbScriptDialog::OnUpdateBrowse)
    EVT_UPDATE_UI(ID_EDIT, qbScriptDialog::OnUpdateEdit)
    EVT_UPDATE_UI(ID_START, qbScriptDialog::OnUpdateStart)
    EVT_UPDATE_UI(ID_SAVE_LOG, qbScriptDialog::OnUpdateLogButtons)
    EVT_UPDATE_UI(ID_CLEAR_LOG, qbScriptDialog::OnUpdateLogButtons)
    EVT_UPDATE_UI(ID_COPY_LOG, qbScriptDialog::OnUpdateLogButtons)
    EVT_UPDATE_UI(wxID_CANCEL, qbScriptDialog::OnUpdateClose)
    EVT_INIT_DIALOG(qbScriptDialog::OnInitDialog)
wxEND_EVENT_TABLE()

qbScriptDialog::qbScriptDialog()
{
    Init();
}

qbScriptDialog::qbScriptDialog(wxWindow* parent, const wxString& scriptFile)
{
    Init();
    // Set between Init and Create because CreateControls fills the file field from it.
    m_scriptFile = scriptFile;
    Create(parent);
}

// Defaulted here, where the included header defines the notifier that m_notifier owns, so that its
// deletion sees a complete type.
qbScriptDialog::~qbScriptDialog() = default;

void qbScriptDialog::Init()
{
    m_running = false;
    m_abortOnError = false;
    m_fileField = nullptr;
    m_startButton = nullptr;
    m_abortCheck = nullptr;
    m_log = nullptr;
    m_progressPanel = nullptr;
    m_closeButton = nullptr;
}

bool qbScriptDialog::Create(wxWindow* parent, wxWindowID id, const wxString& caption, const wxPoint& pos,
                            const wxSize& size, long style)
{
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style))
        return false;
    CreateControls();
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre(wxBOTH);
    m_startButton->SetFocus();
    return true;
}

void qbScriptDialog::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* box = new wxBoxSizer(wxVERTICAL);
    top->Add(box, 1, wxEXPAND | wxALL, 5);

    box->Add(new wxStaticText(this, wxID_STATIC, _("&Script file:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    box->Add(fileRow, 0, wxEXPAND);
    m_fileField = new wxTextCtrl(this, ID_SCRIPT_FILE, m_scriptFile);
    m_fileField->SetToolTip(_("The script file name."));
    fileRow->Add(m_fileField, 1, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* browse = new wxButton(this, ID_BROWSE, _("..."), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    browse->SetToolTip(_("Browses for a script file."));
    fileRow->Add(browse, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    auto* edit = new wxButton(this, ID_EDIT, _("&Edit"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    edit->SetToolTip(_("Opens the script in a text editor."));
    fileRow->Add(edit, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    box->Add(buttonRow, 0, wxEXPAND);
    m_startButton = new wxButton(this, ID_START, _("&Start"));
    m_startButton->SetToolTip(_("Click to process the script."));
    buttonRow->Add(m_startButton, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    buttonRow->AddStretchSpacer();
    m_abortCheck = new wxCheckBox(this, ID_ABORT_ON_ERROR, _("&Abort on error"));
    m_abortCheck->SetToolTip(_("Check to abort on any build error."));
    tsProjectManager* manager = tsProjectManager::Get();
    // With no project manager the choice starts unticked, the same as when the setting has never
    // been stored.
    m_abortOnError = manager && manager->ReadConfigBool(kAbortOnErrorSetting, false);
    m_abortCheck->SetValue(m_abortOnError);
    buttonRow->Add(m_abortCheck, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    const struct
    {
        int id;
        const char* label;
        const char* tip;
        long style;
    } logButtons[] = {{ID_SAVE_LOG, "Save &Log", "Saves the log to a file.", wxBU_EXACTFIT},
                      {ID_CLEAR_LOG, "Clear L&og", "Clears the log window.", wxBU_EXACTFIT},
                      {ID_COPY_LOG, "Copy &Log to Clipboard", "Copies log to the clipboard.", 0}};
    // The table holds plain literals, and they are translated here as each button is made.
    for (const auto& each : logButtons) {
        auto* button = new wxButton(this, each.id, wxGetTranslation(each.label), wxDefaultPosition, wxDefaultSize,
                                    each.style);
        button->SetToolTip(wxGetTranslation(each.tip));
        buttonRow->Add(button, 0, wxALIGN_CENTER_VERTICAL | wxALL, 5);
    }

    box->Add(new wxStaticText(this, wxID_STATIC, _("&Log:")), 0, wxLEFT | wxRIGHT | wxTOP, 5);
    // The rich style is what lets a Windows text control show the separate line colours that
    // ScriptLog sets.
    m_log = new wxTextCtrl(this, ID_LOG, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                           wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2);
    m_log->SetMinSize(ConvertDialogToPixels(wxSize(400, 154)));
    m_log->SetToolTip(_("The script log."));
    box->Add(m_log, 1, wxEXPAND | wxALL, 5);

    m_progressPanel = new wxProgressPanel(this, ID_PROGRESS);
    // Hidden before Create measures the sizer, so the dialog's minimum size leaves no room for it.
    // OnStart shows it for the length of a run and calls Layout each time, since showing or hiding
    // a window does not rearrange the sizer by itself.
    m_progressPanel->Hide();
    box->Add(m_progressPanel, 0, wxEXPAND | wxALL, 5);
    // Made after the panel because it takes the panel's pointer.
    m_notifier = std::make_unique<wxPanelProgressNotifier>(m_progressPanel, wxEmptyString, _("Quobe Script Runner"),
                                                           0, this);

    auto* buttons = new wxStdDialogButtonSizer;
    m_closeButton = new wxButton(this, wxID_CANCEL, _("Close"));
    m_closeButton->SetToolTip(_("Closes the dialog."));
    buttons->AddButton(m_closeButton);
    buttons->Realize();
    box->Add(buttons, 0, wxEXPAND | wxALL, 5);
    m_startButton->SetDefault();
    m_closeButton->SetDefault();
}

void qbScriptDialog::OnInitDialog(wxInitDialogEvent& event)
{
    // Lets the default handling run too, which transfers data to the window.
    event.Skip();
    // The toolkit gives the first field the focus once the dialog shows; Start is to have it.
    CallAfter([this] {
        // This runs from a later pass of the event loop, after the toolkit has made its own
        // choice.
        if (m_startButton)
            m_startButton->SetFocus();
    });
}

void qbScriptDialog::SetScriptFile(const wxString& path)
{
    // Works before Create as well: the path is kept and the field picks it up when it is built.
    m_scriptFile = path;
    if (m_fileField)
        m_fileField->ChangeValue(path);
}

void qbScriptDialog::OnBrowse(wxCommandEvent&)
{
    // Split into folder and name so that the chooser opens on the script already entered.
    const wxFileName current(m_fileField->GetValue());
    wxFileDialog dialog(this, _("Open Quobe Script File"), current.GetPath(), current.GetFullName(), ScriptWildcard(),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK)
        m_fileField->SetValue(dialog.GetPath());
}

void qbScriptDialog::OnEdit(wxCommandEvent&)
{
    if (wxEditorCommandManager* commands = wxEditorCommandManager::Get())
        commands->EditFile(m_fileField->GetValue(), "txt");
}

void qbScriptDialog::OnStart(wxCommandEvent&)
{
    // The field and check box are read once here, so changes made to them during the run do not
    // affect it.
    m_scriptFile = m_fileField->GetValue();
    m_abortOnError = m_abortCheck->GetValue();
    tsProjectManager* manager = tsProjectManager::Get();
    if (manager)
        manager->WriteConfigBool(kAbortOnErrorSetting, m_abortOnError);
    m_notifier->Reset();
    // Leaves before anything is switched, so there is nothing to put back. The abort choice has
    // already been stored by then.
    if (m_scriptFile.empty())
        return;
    m_running = true;
    m_progressPanel->Show();
    Layout();
    // The earlier mode is remembered instead of assuming it was off, so a program already in batch
    // mode stays in it after the run.
    const bool wasBatch = manager && manager->IsBatchMode();
    if (manager)
        manager->SetBatchMode(true);
    // The run's lines go into the log here; the program's own log comes back afterwards.
    wxLog* previous = wxLog::SetActiveTarget(new ScriptLog(m_log));
    RunScriptFile(m_scriptFile, this, m_notifier.get(), m_abortOnError);
    // Messages still held back by wxLog are delivered while ScriptLog is the active target. The
    // next line must follow: SetActiveTarget reinstates the previous log and returns the
    // ScriptLog, which is deleted only once nothing logs to it.
    wxLog::FlushActive();
    delete wxLog::SetActiveTarget(previous);
    if (manager)
        manager->SetBatchMode(wasBatch);
    m_notifier->Reset();
    m_progressPanel->Hide();
    Layout();
    // Cleared only after the log target, batch mode and layout are back as they were.
    m_running = false;
    // The buttons were disabled during the run, and the keyboard with them.
    m_startButton->Enable();
    m_startButton->SetFocus();
}

void qbScriptDialog::OnSaveLog(wxCommandEvent&)
{
    wxFileDialog dialog(this, _("Save Log File"), wxEmptyString, wxEmptyString,
                        _("Text Files (*.txt)|*.txt|All Files (*.*)|*.*"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxFFile file(dialog.GetPath(), "w");
    // The test for an open file comes first, so nothing is written to one that failed to open. The
    // message goes to the program's own log, because ScriptLog is active only during a run.
    if (!file.IsOpened() || !file.Write(m_log->GetValue(), wxConvUTF8))
        wxLogError(_("Sorry, the log could not be saved to %s."), dialog.GetPath());
}

void qbScriptDialog::OnClearLog(wxCommandEvent&)
{
    m_log->Clear();
}

void qbScriptDialog::OnCopyLog(wxCommandEvent&)
{
    // If the clipboard is in use or cannot be opened, nothing is copied and no message is shown.
    if (wxTheClipboard->IsOpened() || !wxTheClipboard->Open())
        return;
    wxTheClipboard->Clear();
    wxString text = m_log->GetValue();
    // Pairs are reduced to single line feeds before all are widened again. Without this step
    // "a\r\n" would become "a\r\r\n"; with it, text of either form ends up with exactly one pair
    // per line.
    text.Replace("\r\n", "\n");
    text.Replace("\n", "\r\n");
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
}

// Escape and the title bar's close box reach this handler as well, since wxDialog turns them into
// a wxID_CANCEL click. The abort choice is therefore stored even when no script was started.
void qbScriptDialog::OnClose(wxCommandEvent&)
{
    m_scriptFile = m_fileField->GetValue();
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->WriteConfigBool(kAbortOnErrorSetting, m_abortCheck->GetValue());
    EndModal(wxID_CANCEL);
}

void qbScriptDialog::OnUpdateBrowse(wxUpdateUIEvent& event)
{
    event.Enable(!m_running);
}

void qbScriptDialog::OnUpdateEdit(wxUpdateUIEvent& event)
{
    // Not tied to m_running, unlike the other buttons: the script may be opened in an editor
    // during a run.
    event.Enable(!m_fileField->GetValue().empty());
}

void qbScriptDialog::OnUpdateStart(wxUpdateUIEvent& event)
{
    event.Enable(!m_fileField->GetValue().empty() && !m_running);
}

void qbScriptDialog::OnUpdateLogButtons(wxUpdateUIEvent& event)
{
    // Greyed during a run, so the log cannot be cleared or saved half-written from these buttons.
    event.Enable(!m_log->IsEmpty() && !m_running);
}

void qbScriptDialog::OnUpdateClose(wxUpdateUIEvent& event)
{
    // OnStart goes on using the dialog's controls after RunScriptFile returns, so closing waits
    // for the run to end.
    event.Enable(!m_running);
}

// False means only that the file chooser was cancelled. Choosing a file opens the dialog with its
// path filled in; the run itself waits for Start.
bool RunScriptCommand(wxWindow* parent)
{
    wxFileDialog chooser(parent, _("Open Quobe Script File"), wxEmptyString, wxEmptyString, ScriptWildcard(),
                         wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (chooser.ShowModal() != wxID_OK)
        return false;
    return ShowScriptDialog(chooser.GetPath(), parent);
}

bool ShowScriptDialog(const wxString& path, wxWindow* parent)
{
    qbScriptDialog dialog(parent, path);
    dialog.ShowModal();
    // True whatever happened inside, so the result does not tell whether a script was run or
    // succeeded.
    return true;
}
