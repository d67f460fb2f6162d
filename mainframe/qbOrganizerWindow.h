#pragma once

// The organizer pane: the navigator's tree of the open projects, the favourite project files and a
// folder explorer.
// It also runs the Open dialog for projects, which adds what it opens to the favourites.

#include "mainframe/qbAuiNotebook.h"

class wxConfigBase;
class qbDocumentExplorer;
class qbDocumentOrganizer;

class qbOrganizerWindow : public qbAuiNotebook
{
public:
    qbOrganizerWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxAUI_NB_DEFAULT_STYLE);

    qbDocumentOrganizer* GetOrganizer() const { return m_organizer; }
    qbDocumentExplorer* GetExplorer() const { return m_explorer; }

    // Opens the project chosen, read-only when asked; a file that is not a document to import joins
    // the favourites first. False when the user cancelled.
    bool ShowOpenDialog(bool readOnly);
    // What to do with a chosen file, apart from the dialog; true when it was opened.
    bool OpenChosenFile(const wxString& path, bool readOnly);

    bool LoadSettings(wxConfigBase& config);
    bool SaveSettings(wxConfigBase& config);

private:
    void OnOpen(wxCommandEvent& event);
    void OnPageChanged(wxAuiNotebookEvent& event);

    qbDocumentOrganizer* m_organizer = nullptr;
    qbDocumentExplorer* m_explorer = nullptr;
};
