#pragma once

// Import from Project: the other project file and the components to take from it. A checked
// component is taken (its value 0), an unchecked one left out (1); metadata keeps its merging value
// when it stays checked. OK is refused, with a message and the dialog kept open, for a file that
// does not exist, for the current project's own file and when nothing is checked. A browser that
// has already chosen the file shows only the components (showFile off), ticked as the record says.

#include "project/qbProjectImportOptions.h"

#include <wx/dialog.h>

#include <vector>

class wxCheckListBox;
class wxStaticText;
class wxTextCtrl;

class qbProjectImportOptionsDialog : public wxDialog
{
public:
    qbProjectImportOptionsDialog(wxWindow* parent, const wxString& excludedFile, const qbProjectImportOptions& options,
                                 const wxString& title = _("Import from Project"), bool showFile = true);

    const qbProjectImportOptions& GetOptions() const { return m_options; }
    wxString GetFilename() const;
    void SetFilename(const wxString& path);

    wxCheckListBox* GetListCtrl() const { return m_list; }

    // The reason OK is refused now, empty when it is not; also for tests.
    wxString Refusal() const;

private:
    void OnBrowse(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnSelect(wxCommandEvent& event);

    bool m_showFile;
    wxString m_excludedFile;
    qbProjectImportOptions m_options;
    // The table row of each list line: the Epub properties are not listed.
    std::vector<size_t> m_rows;
    wxArrayString m_descriptions;
    wxTextCtrl* m_file = nullptr;
    wxCheckListBox* m_list = nullptr;
    wxStaticText* m_description = nullptr;

    wxDECLARE_CLASS(qbProjectImportOptionsDialog);
};
