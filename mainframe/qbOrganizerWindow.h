#pragma once

// The organizer pane: the navigator's tree of the open projects, and the favourite project files.
// It also runs the Open dialog for projects, which adds what it opens to the favourites.

#include "mainframe/qbAuiNotebook.h"

class wxConfigBase;
class qbDocumentOrganizer;

class qbOrganizerWindow : public qbAuiNotebook
{
public:
    qbOrganizerWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = wxAUI_NB_DEFAULT_STYLE);

    qbDocumentOrganizer* GetOrganizer() const { return m_organizer; }

    // Opens the project chosen, read-only when asked; a file that is not a document to import joins
    // the favourites first. False when the user cancelled.
    bool ShowOpenDialog(bool readOnly);
    // What to do with a chosen file, apart from the dialog; true when it was opened.
    bool OpenChosenFile(const wxString& path, bool readOnly);

    bool LoadSettings(wxConfigBase& config);
    bool SaveSettings(wxConfigBase& config);

private:
    void OnOpen(wxCommandEvent& event);

    qbDocumentOrganizer* m_organizer = nullptr;
};
