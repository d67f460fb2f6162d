/*
 * Lets the user choose which components one project takes from another, and from which file. The
 * constructor copies the caller's record and fills a check list from its component table; m_rows
 * and m_descriptions grow together with the list, so a line number indexes both. Refusal judges
 * the present file name and ticks, and OnOK writes the ticks into the copied record once Refusal
 * has nothing to say. After Cancel the copy still holds the values the caller gave.
 */
#include "import/qbProjectImportOptionsDialog.h"

#include "framework/tsProjectManager.h"

#include <wx/button.h>
#include <wx/checklst.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

wxIMPLEMENT_CLASS(qbProjectImportOptionsDialog, wxDialog);

qbProjectImportOptionsDialog::qbProjectImportOptionsDialog(wxWindow* parent, const wxString& excludedFile,
                                                           const qbProjectImportOptions& options,
                                                           const wxString& title, bool showFile)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_showFile(showFile), m_excludedFile(excludedFile), m_options(options)
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* fileLabel = new wxStaticText(this, wxID_ANY, _("&Project file to import from:"));
    top->Add(fileLabel, 0, wxLEFT | wxRIGHT | wxTOP, 10);
    auto* fileRow = new wxBoxSizer(wxHORIZONTAL);
    m_file = new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(360, -1), wxTE_PROCESS_ENTER);
    fileRow->Add(m_file, 1, wxALIGN_CENTER_VERTICAL);
    auto* browse = new wxButton(this, wxID_ANY, _("&Browse..."));
    fileRow->Add(browse, 0, wxLEFT | wxALIGN_CENTER_VERTICAL, 5);
    top->Add(fileRow, 0, wxEXPAND | wxALL, 10);
    // The hidden field still exists, so GetFilename and SetFilename work without the file row.
    // Hiding comes before SetSizerAndFit, so that the window is fitted without the row.
    if (!m_showFile) {
        top->Hide(fileLabel);
        top->Hide(fileRow, true);
    }

    top->Add(new wxStaticText(this, wxID_ANY, _("&Components to import:")), 0, wxLEFT | wxRIGHT, 10);
    m_list = new wxCheckListBox(this, wxID_ANY, wxDefaultPosition, wxSize(-1, 260));
    wxArrayString identifiers, titles, descriptions;
    std::vector<int*> values;
    qbProjectImportOptions::BuildComponentTable(m_options, identifiers, titles, descriptions, values);
    for (size_t row = 0; row < identifiers.size(); ++row) {
        if (identifiers[row] == "options")
            continue;
        const int line = m_list->Append(titles[row]);
        // Both 0 and 2 show as ticked; 1 alone means left out.
        m_list->Check(line, m_options.GetValue(row) != 1);
        m_rows.push_back(row);
        m_descriptions.Add(descriptions[row]);
    }
    top->Add(m_list, 1, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    m_description = new wxStaticText(this, wxID_ANY, wxString(), wxDefaultPosition, wxSize(-1, 40));
    top->Add(m_description, 0, wxEXPAND | wxALL, 10);
    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(top);
    if (m_showFile)
        m_file->SetFocus();
    else
        m_list->SetFocus();

    browse->Bind(wxEVT_BUTTON, &qbProjectImportOptionsDialog::OnBrowse, this);
    m_list->Bind(wxEVT_LISTBOX, &qbProjectImportOptionsDialog::OnSelect, this);
    // OnOK does not skip the event, so wxDialog's own OK handling does not follow it, and the
    // dialog stays open until EndModal is reached.
    Bind(wxEVT_BUTTON, &qbProjectImportOptionsDialog::OnOK, this, wxID_OK);
    // Enter after typing the file name is the same as OK.
    m_file->Bind(wxEVT_TEXT_ENTER, &qbProjectImportOptionsDialog::OnOK, this);
}

wxString qbProjectImportOptionsDialog::GetFilename() const
{
    wxString path = m_file->GetValue();
    return path.Trim(true).Trim(false);
}

void qbProjectImportOptionsDialog::SetFilename(const wxString& path)
{
    m_file->SetValue(path);
}

// The first test that fails gives the message. With the file row hidden both file tests are passed
// over, and an empty m_excludedFile turns off the second. SameAs compares normalised paths, so a
// relative spelling of the excluded file is recognised too.
wxString qbProjectImportOptionsDialog::Refusal() const
{
    const wxString path = GetFilename();
    if (m_showFile && (path.empty() || !wxFileName::FileExists(path)))
        return _("Please enter a valid project file name.");
    if (m_showFile && !m_excludedFile.empty() && wxFileName(path).SameAs(wxFileName(m_excludedFile)))
        return _("You cannot import from the same project.");
    bool any = false;
    for (unsigned line = 0; line < m_list->GetCount(); ++line)
        any = any || m_list->IsChecked(line);
    if (!any)
        return _("Please select at least one option.");
    return wxString();
}

void qbProjectImportOptionsDialog::OnBrowse(wxCommandEvent&)
{
    // Browsing starts in the folder of the path typed so far; cancelling leaves the field as it
    // was.
    wxFileDialog dialog(this, _("Choose a project file"), wxFileName(GetFilename()).GetPath(), wxString(),
                        _("Quobe Projects (*.quobe)|*.quobe|All Files (*.*)|*.*"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() == wxID_OK)
        SetFilename(dialog.GetPath());
}

void qbProjectImportOptionsDialog::OnSelect(wxCommandEvent& event)
{
    const int line = event.GetSelection();
    if (line >= 0 && static_cast<size_t>(line) < m_descriptions.size())
        m_description->SetLabel(m_descriptions[line]);
}

void qbProjectImportOptionsDialog::OnOK(wxCommandEvent&)
{
    const wxString refusal = Refusal();
    if (!refusal.empty()) {
        tsProjectManager::ShowMessageBox(refusal, tsProjectManager::AppDisplayName(), wxOK | wxICON_EXCLAMATION, this);
        return;
    }
    for (unsigned line = 0; line < m_list->GetCount(); ++line) {
        // A ticked 2 stays 2, a ticked 1 becomes 0, and an unticked line becomes 1 whatever it
        // held. The "options" row has no line, so its value goes back as it came.
        const size_t row = m_rows[line];
        if (!m_list->IsChecked(line))
            m_options.SetValue(row, 1);
        else if (m_options.GetValue(row) == 1)
            m_options.SetValue(row, 0);
    }
    EndModal(wxID_OK);
}
