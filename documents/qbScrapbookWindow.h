#pragma once

// The "Project" page of the main frame's tool book: a docking manager of its own whose one centre
// pane is the container in which the project's open documents are shown.

#include <wx/aui/framemanager.h>
#include <wx/window.h>

class tsMultiDocumentContainerWindow;
class wxCommandEvent;

class qbScrapbookWindows : public wxObject
{
public:
    qbScrapbookWindows();
    ~qbScrapbookWindows() override;
    qbScrapbookWindows(const qbScrapbookWindows&) = delete;
    qbScrapbookWindows& operator=(const qbScrapbookWindows&) = delete;

    // Sets the docking manager and the document container up inside the window. Always true.
    bool Create(wxWindow* window);

    wxAuiManager& GetDockingManager() { return m_dockingManager; }
    tsMultiDocumentContainerWindow* GetContainer() const { return m_container; }

private:
    wxAuiManager m_dockingManager;
    tsMultiDocumentContainerWindow* m_container = nullptr;
};

class qbScrapbookWindow : public wxWindow
{
public:
    qbScrapbookWindow(wxWindow* parent, wxWindowID id);

    qbScrapbookWindows& GetWindows() { return m_windows; }
    tsMultiDocumentContainerWindow* GetContainer() const { return m_windows.GetContainer(); }

protected:
    // Pops the project module's "Add Document" menu up: under the pointer on the main toolbar when
    // the command came from there, else on this page.
    void OnAddDocument(wxCommandEvent& event);

private:
    qbScrapbookWindows m_windows;

    wxDECLARE_CLASS(qbScrapbookWindow);
    wxDECLARE_EVENT_TABLE();
};
