#pragma once

// The question of Update Book Sections: which generated parts of the book to rebuild.

#include "build/prepare/SpecialSections.h"

#include <wx/dialog.h>

class qbProject;
class wxCheckBox;

class qbUpdateDocumentDialog : public wxDialog
{
public:
    qbUpdateDocumentDialog(wxWindow* parent, const qbUpdateOptions& options);

    // The options as the check boxes stand.
    qbUpdateOptions GetOptions() const;

private:
    wxCheckBox* m_contents;
    wxCheckBox* m_customContents;
    wxCheckBox* m_index;
    wxCheckBox* m_endnotes;
    wxCheckBox* m_bibliography;
    wxCheckBox* m_fields;
    wxCheckBox* m_drawings;

    wxDECLARE_CLASS(qbUpdateDocumentDialog);
};

// The options a project suggests: its tables of contents, the index when it is built
// automatically, the endnotes page only in endnotes mode, fields, and never the drawings.
qbUpdateOptions SuggestedUpdateOptions(qbProject& project);
