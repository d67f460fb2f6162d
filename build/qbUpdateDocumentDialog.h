#pragma once

// The question of Update Book Sections: which generated parts of the book to rebuild. Each choice is
// kept in the settings, so the dialog opens with the choices last accepted; a choice never made
// before starts as the project suggests it.

#include "build/prepare/SpecialSections.h"

#include <wx/dialog.h>

class qbProject;
class wxCheckBox;

class qbUpdateDocumentDialog : public wxDialog
{
public:
    enum
    {
        ID_UPDATE = 26950
    };

    qbUpdateDocumentDialog() = default;
    qbUpdateDocumentDialog(qbProject* project, wxWindow* parent, wxWindowID id = wxID_ANY,
                           const wxString& caption = _("Update Special Book Sections"),
                           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                           long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER)
    {
        Create(project, parent, id, caption, pos, size, style);
    }

    bool Create(qbProject* project, wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxString& caption = _("Update Special Book Sections"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    // Filled when Update is pressed; all false before.
    const qbUpdateOptions& GetOptions() const { return m_options; }

    static bool ShowToolTips();

private:
    void CreateControls();
    void OnUpdate(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);

    qbProject* m_project = nullptr;
    qbUpdateOptions m_options;
    wxCheckBox* m_contents = nullptr;
    wxCheckBox* m_customContents = nullptr;
    wxCheckBox* m_bibliography = nullptr;
    wxCheckBox* m_index = nullptr;
    wxCheckBox* m_endnotes = nullptr;
    wxCheckBox* m_fields = nullptr;
    wxCheckBox* m_drawings = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbUpdateDocumentDialog);
    wxDECLARE_EVENT_TABLE();
};

// The options a project suggests: its tables of contents, the index when it is built
// automatically, the endnotes page only in endnotes mode, fields, and never the drawings.
qbUpdateOptions SuggestedUpdateOptions(qbProject& project);
