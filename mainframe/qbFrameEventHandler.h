#pragma once

// The application's frame event handler: in the main frame the page the user is looking at in
// the centre tool book gets every command before the active document's view and the modules;
// with no tool page selected the frame's own table does. It also answers the document context
// menu's Delete and the undo and redo of project properties.

#include "framework/tsFrame.h"

class tsDocument;

enum
{
    qbID_DELETE_DOCUMENT = 807,
    qbID_UNDO_PROJECT_PROPERTIES = 713,
    qbID_REDO_PROJECT_PROPERTIES = 714
};

class qbFrameEventHandler : public tsFrameEventHandler
{
public:
    qbFrameEventHandler() = default;

    bool RouteToTargets(wxEvent& event) override;

    // The window of the selected tool page that commands go to; none when no page is selected.
    wxWindow* GetToolPageTarget() const;

protected:
    void OnDeleteDocument(wxCommandEvent& event);
    void OnUpdateDeleteDocument(wxUpdateUIEvent& event);
    void OnUndoProjectProperties(wxCommandEvent& event);
    void OnUpdateUndoProjectProperties(wxUpdateUIEvent& event);
    void OnRedoProjectProperties(wxCommandEvent& event);
    void OnUpdateRedoProjectProperties(wxUpdateUIEvent& event);

private:
    tsDocument* GetDocumentToDelete() const;

    wxDECLARE_DYNAMIC_CLASS(qbFrameEventHandler);
    wxDECLARE_NO_COPY_CLASS(qbFrameEventHandler);
    wxDECLARE_EVENT_TABLE();
};
