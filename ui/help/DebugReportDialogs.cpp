/*
 * Lets the user inspect and trim a debug report before it goes on. Show runs the main dialog
 * modally; wxDialog's standard handling calls TransferDataToWindow when it opens and
 * TransferDataFromWindow on OK, so the report's file list changes only on that path. The view and
 * open handlers both get their file from SelectedPath, then show the text in a preview dialog or
 * start an outside program. The dialog asking for a command appears only when no open command is
 * known for the file. The list box and m_names run in parallel, which the index lookups depend on.
 */
#include "ui/help/DebugReportDialogs.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/display.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/mimetype.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/statline.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/valtext.h>

#include <memory>

namespace {

// The folder written without a trailing separator, as the message names it.
wxString ReportFolder(const wxDebugReport& report)
{
    // DirName takes the whole string as a directory, so the last component is not mistaken for a
    // file name. GetFullPath then ends in a separator, which is cut off below.
    wxFileName folder = wxFileName::DirName(report.GetDirectory());
    folder.Normalize(wxPATH_NORM_LONG);
    wxString path = folder.GetFullPath();
    // The length test keeps a bare root such as "/" from turning into an empty string.
    if (path.length() > 1 && wxFileName::IsPathSeparator(path.Last()))
        path.RemoveLast();
    return path;
}

// The text of a report file, whatever its encoding.
bool ReadWholeText(const wxString& path, wxString& text)
{
    // Binary mode leaves the bytes untouched for wxConvAuto, which goes by a byte order mark if
    // there is one, then tries UTF-8, then its fallback encoding.
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return false;
    wxString bytes;
    if (!file.ReadAll(&bytes, wxConvAuto()))
        return false;
    // The caller's string is written only after the whole file has been read and converted.
    text = bytes;
    return true;
}

} // namespace

bool VantelleDebugReportPreview::Show(wxDebugReport& report) const
{
    if (report.GetFilesCount() == 0)
        return false;
    VantelleDebugReportDialog dialog(report);
    // The count is taken again because OK may have removed files. Unticking everything gives
    // false, unless notes were typed: these add a file of their own, so the count is 1 and the
    // answer true.
    return dialog.ShowModal() == wxID_OK && report.GetFilesCount() > 0;
}

wxIMPLEMENT_CLASS(VantelleDebugReportDialog, wxDialog);

// Both file buttons share one update handler, so they are enabled and disabled together.
wxBEGIN_EVENT_TABLE(VantelleDebugReportDialog, wxDialog)
    EVT_BUTTON(wxID_VIEW_DETAILS, VantelleDebugReportDialog::OnView)
    EVT_UPDATE_UI(wxID_VIEW_DETAILS, VantelleDebugReportDialog::OnUpdateFileButtons)
    EVT_BUTTON(wxID_OPEN, VantelleDebugReportDialog::OnOpen)
    EVT_UPDATE_UI(wxID_OPEN, VantelleDebugReportDialog::OnUpdateFileButtons)
wxEND_EVENT_TABLE()

wxString VantelleDebugReportDialog::MakeMessage(const wxString& folder, int screenHeight)
{
    wxString message;
    message << _("Apologies - a problem has occured, and a debug report has been generated in the directory\n")
            << wxS("\n");
    message << wxS("             \"") << folder << wxS("\"\n") << wxS("\n");
    message << _("The report contains the files listed below. Please uncheck those you do not wish be sent.\n")
            << wxS("\n");
    // The longest paragraph is left out on low screens, which keeps the dialog shorter there: a
    // height of 600 omits it, 768 shows it.
    if (screenHeight > 600) {
        message << _("To suppress this debug report completely, click \"Cancel\", but this will hinder "
                     "improvements,\nso if at all possible please do continue with the report generation.\n")
                << wxS("\n");
    }
    message << _("Thank you and we're sorry for the inconvenience!");
    return message;
}

VantelleDebugReportDialog::VantelleDebugReportDialog(wxDebugReport& report)
    : wxDialog(nullptr, wxID_ANY, wxString::Format(_("Debug report \"%s\""), report.GetReportName()),
               wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, wxS("dialog")),
      m_report(report)
{
    const wxString message = MakeMessage(ReportFolder(report), wxDisplay(0u).GetGeometry().height);
    const wxSizerFlags fixed = wxSizerFlags().Expand().Border(wxALL, 5);
    const wxSizerFlags growing = wxSizerFlags(1).Expand().Border(wxALL, 5);

    // Controls inside a static box sizer are created as children of the box itself, not of the
    // dialog, as wxWidgets recommends.
    auto* preview = new wxStaticBoxSizer(wxVERTICAL, this, _("&Debug report preview:"));
    preview->Add(new wxStaticText(preview->GetStaticBox(), wxID_ANY, message), fixed);
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    m_files = new wxCheckListBox(preview->GetStaticBox(), wxID_ANY);
    fileRow->Add(m_files, growing);
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->AddStretchSpacer();
    buttons->Add(new wxButton(preview->GetStaticBox(), wxID_VIEW_DETAILS, _("Vie&w...")), 0, wxBOTTOM, 5);
    buttons->Add(new wxButton(preview->GetStaticBox(), wxID_OPEN, _("&Open...")), 0, wxTOP, 5);
    buttons->AddStretchSpacer();
    fileRow->Add(buttons, fixed);
    preview->Add(fileRow, 0, wxEXPAND | wxALL, 5);

    auto* notesBox = new wxStaticBoxSizer(wxVERTICAL, this, _("&Notes:"));
    notesBox->Add(new wxStaticText(notesBox->GetStaticBox(), wxID_ANY, _("Please take a minute to tell us what you were doing at the time of the crash. "
                                    "This is often vital for identifying the problem.\nIf you find a way to "
                                    "reproduce the problem, please mail us about it in more detail so we can "
                                    "improve the next release.")),
                  fixed);
    m_notes = new wxTextCtrl(notesBox->GetStaticBox(), wxID_ANY, wxString(), wxDefaultPosition, wxSize(-1, 90),
                             wxTE_MULTILINE, wxDefaultValidator, wxS("text"));
    notesBox->Add(m_notes, growing);

    auto* top = new wxBoxSizer(wxVERTICAL);
    // With proportion 0 the preview keeps its height, so extra height from resizing goes to the
    // notes below.
    top->Add(preview, 0, wxEXPAND | wxALL, 5);
    top->Add(notesBox, growing);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), fixed);
    // The file list is still empty at this point; it is filled when the dialog is initialised, so
    // the fitted size does not depend on the files.
    SetSizerAndFit(top);
    Layout();
    CentreOnScreen(wxBOTH);
    m_notes->SetFocus();
}

bool VantelleDebugReportDialog::TransferDataToWindow()
{
    // Lines and names are cleared together, so a repeated call starts over instead of adding
    // duplicates.
    m_files->Clear();
    m_names.clear();
    for (size_t i = 0; i < m_report.GetFilesCount(); ++i) {
        wxString name;
        wxString description;
        if (!m_report.GetFile(i, &name, &description))
            continue;
        const int line = m_files->Append(name + wxS(" (") + description + wxS(")"));
        m_files->Check(line);
        m_names.Add(name);
    }
    return true;
}

bool VantelleDebugReportDialog::TransferDataFromWindow()
{
    // Files are removed by name, so an earlier removal cannot shift the ones that follow, as it
    // would with report indices.
    for (size_t i = 0; i < m_names.size(); ++i) {
        if (!m_files->IsChecked(static_cast<unsigned>(i)))
            m_report.RemoveFile(m_names[i]);
    }
    if (!m_notes->GetValue().empty())
        m_report.AddText(wxS("notes.txt"), m_notes->GetValue(), wxS("user notes"));
    return true;
}

wxString VantelleDebugReportDialog::SelectedPath() const
{
    const int selection = m_files->GetSelection();
    // The bound check covers a selection beyond the recorded names; the empty result tells callers
    // that there is no file to act on.
    if (selection == wxNOT_FOUND || static_cast<size_t>(selection) >= m_names.size())
        return wxString();
    return wxFileName(m_report.GetDirectory(), m_names[static_cast<size_t>(selection)]).GetFullPath();
}

void VantelleDebugReportDialog::OnView(wxCommandEvent&)
{
    const wxString path = SelectedPath();
    wxString text;
    // Without a selection or with an unreadable file no preview opens.
    if (path.empty() || !ReadWholeText(path, text))
        return;
    VantelleDumpPreviewDlg preview(this, wxFileName(path).GetFullName(), text);
    preview.ShowModal();
}

wxString VantelleDebugReportDialog::MakeOpenCommand(const wxString& typed, const wxString& path)
{
    if (typed.empty())
        return wxString();
    // For the path /tmp/a.txt, typing less gives less "/tmp/a.txt". A percent sign anywhere hands
    // the whole string to ExpandCommand instead.
    if (!typed.Contains(wxS("%")))
        return typed + wxS(" \"") + path + wxS("\"");
    return wxFileType::ExpandCommand(typed, wxFileType::MessageParameters(path));
}

void VantelleDebugReportDialog::OnOpen(wxCommandEvent&)
{
    const wxString path = SelectedPath();
    if (path.empty())
        return;
    wxString command;
    if (wxTheMimeTypesManager) {
        // The caller owns the returned file type, hence the unique_ptr; it is null for an
        // extension the system does not know.
        std::unique_ptr<wxFileType> type(wxTheMimeTypesManager->GetFileTypeFromExtension(wxFileName(path).GetExt()));
        if (type)
            command = type->GetOpenCommand(path);
    }
    if (!command.empty()) {
        // wxExecute runs asynchronously by default, so the report dialog stays usable while the
        // other program is open.
        wxExecute(command);
        return;
    }
    VantelleDumpOpenExternalDlg ask(this, path);
    if (ask.ShowModal() != wxID_OK)
        return;
    // Confirming an empty field yields an empty command, and then nothing is started.
    command = MakeOpenCommand(ask.GetCommand(), path);
    if (!command.empty())
        wxExecute(command);
}

void VantelleDebugReportDialog::OnUpdateFileButtons(wxUpdateUIEvent& event)
{
    const wxString path = SelectedPath();
    // Update events keep arriving while the dialog is open, so a file that disappears from the
    // folder disables the buttons too.
    event.Enable(!path.empty() && wxFileName::FileExists(path));
}

VantelleDumpPreviewDlg::VantelleDumpPreviewDlg(wxWindow* parent, const wxString& title, const wxString& text)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER,
               wxS("dialog"))
{
    m_text = new wxTextCtrl(this, wxID_ANY, text, wxPoint(0, 0), wxDefaultSize,
                            wxTE_MULTILINE | wxTE_READONLY | wxTE_NOHIDESEL | wxTE_RICH2, wxDefaultValidator,
                            wxS("text"));
    m_text->SetFont(wxFont(12, wxFONTFAMILY_TELETYPE, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL));
    // The cancel id lets wxDialog's own handling close the window, by the button or by Escape,
    // without a handler here.
    auto* close = new wxButton(this, wxID_CANCEL, _("Close"));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_text, 1, wxEXPAND);
    // Fit below takes this minimum as the text area's opening size, since the long text itself
    // should not set it.
    top->SetItemMinSize(m_text, 600, 300);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(close, 0, 0, 1);
    top->Add(row, 0, wxALIGN_RIGHT | wxTOP | wxBOTTOM | wxRIGHT, 1);
    SetSizer(top);
    Layout();
    Fit();
    m_text->SetFocus();
}

wxBEGIN_EVENT_TABLE(VantelleDumpOpenExternalDlg, wxDialog)
    EVT_BUTTON(wxID_MORE, VantelleDumpOpenExternalDlg::OnBrowse)
wxEND_EVENT_TABLE()

VantelleDumpOpenExternalDlg::VantelleDumpOpenExternalDlg(wxWindow* parent, const wxString& filename)
    : wxDialog(parent, wxID_ANY, wxString::Format(_("Open file \"%s\""), filename), wxDefaultPosition,
               wxDefaultSize, wxDEFAULT_DIALOG_STYLE, wxS("dialog"))
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY,
                              wxString::Format(_("Enter command to open file \"%s\":"),
                                               wxFileName(filename).GetFullName())),
             0, wxALL, 5);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The validator ties the field to m_command: the text is copied there on OK, which is what
    // GetCommand returns afterwards. The validator keeps the address, so m_command has to be a
    // member.
    m_commandField = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(250, -1), 0,
                                    wxTextValidator(wxFILTER_NONE, &m_command));
    row->Add(m_commandField, 1, wxALIGN_CENTER_VERTICAL);
    row->Add(new wxButton(this, wxID_MORE, wxS(">>"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT), 0,
             wxALIGN_CENTER_VERTICAL | wxLEFT, 5);
    top->Add(row, 0, wxEXPAND | wxALL, 5);
    top->Add(new wxStaticLine(this, wxID_ANY), 0, wxEXPAND | wxALL, 5);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxALIGN_RIGHT | wxALL, 5);
    SetSizer(top);
    Layout();
    Fit();
    m_commandField->SetFocus();
}

void VantelleDumpOpenExternalDlg::OnBrowse(wxCommandEvent&)
{
    // What was typed so far is split into folder and name, so that the file dialog opens at that
    // place.
    const wxFileName current(m_commandField->GetValue());
    wxFileDialog dialog(this, _("Select a file"), current.GetPath(), current.GetFullName(),
                        _("Executable Files (*.exe)|*.exe|All Files (*.*)|*.*||"), wxFD_OPEN, wxDefaultPosition,
                        wxDefaultSize, wxS("filedlg"));
    if (dialog.ShowModal() == wxID_OK) {
        // Member and field are set together so that they agree at once; cancelling the file dialog
        // leaves both alone.
        m_command = dialog.GetPath();
        m_commandField->SetValue(m_command);
    }
}
