#pragma once

// The framework's top-level window and the handler through which every event reaching it
// passes. Commands go first to the focused window (where a document view pushes itself), then to
// the view of the active container and the modules, then to the framework's own commands and
// last to the frame's own table.

#include <wx/frame.h>

class tsContainerWindow;
class tsDocument;
class tsFrame;
class tsMultiDocumentContainerWindow;
class tsView;
class wxAuiNotebook;
class wxAuiNotebookEvent;
class wxFindDialogEvent;

// The framework's own commands; menus, tool bars and context menus share these ids.
enum
{
    tsID_SEARCH = 616,
    tsID_FIRST_FOUND = 617,
    tsID_LAST_FOUND = 618,
    tsID_PREVIOUS_FOUND = 619,
    tsID_NEXT_FOUND = 620,
    tsID_EXPLORE_PROJECT_FOLDER = 622,
    tsID_PROJECT_PROPERTIES = 623,
    tsID_PROJECT_CLEANUP = 624,
    tsID_DOCUMENT_PROPERTIES = 625,
    tsID_NEW_DOCUMENT = 700,
    tsID_PREVIOUS_DOCUMENT = 701,
    tsID_NEXT_DOCUMENT = 702,
    tsID_DELETE_DOCUMENT = 703,
    tsID_EDIT_TITLE = 704,
    tsID_PASTE_NEW_DOCUMENT = 705,
    tsID_TOGGLE_DOCK = 706,
    tsID_OPEN_ADDITIONAL_PROJECT = 707,
    tsID_CLOSE_ALL_PROJECTS = 708,
    tsID_UNDO_PROJECT_PROPERTIES = 713,
    tsID_REDO_PROJECT_PROPERTIES = 714,
    tsID_VIEW_PROPERTIES = 750,
    tsID_CLOSE_DOCUMENT = 753,
    tsID_TOGGLE_UNDOCKING = 754,
    tsID_CLOSE_FRAME = 755,
    tsID_PASTE_BEFORE = 800,
    tsID_PASTE_AFTER = 801,
    tsID_PASTE_AS_CHILD = 802,
    tsID_DOCUMENT_RESERVED1 = 803,
    tsID_DOCUMENT_RESERVED2 = 804,
    tsID_CUT_DOCUMENT = 805,
    tsID_COPY_DOCUMENT = 806,
    // tsID_DELETE_SELECTED_DOCUMENT (807) comes with the navigator's tree, which sends it.
    tsID_RENAME_DOCUMENT = 808,
    tsID_CLOSE_SELECTED_PROJECT = 809,
    tsID_SORT = 816,
    tsID_MOVE_UNDER = 820,
    tsID_SORT_NORMAL = 821,
    tsID_SORT_REVERSE = 822
};

class tsFrameEventHandler : public wxEvtHandler
{
public:
    tsFrameEventHandler() = default;

    // The container of the active container window that shows a document now, or none.
    virtual tsContainerWindow* GetActiveContainer() const;
    virtual tsMultiDocumentContainerWindow* GetActiveContainerWindow() const;
    // Prepares the frame for closing; false vetoes.
    virtual bool CloseFrame();
    // The handler's own table, then the frame's own table.
    virtual bool ProcessOwnAndFrameEvent(wxEvent& event);
    // The active container's view, then every module; derived handlers add targets in front.
    virtual bool RouteToTargets(wxEvent& event);
    virtual bool RouteEvent(wxEvent& event);

    void SetActiveContainerWindow(tsMultiDocumentContainerWindow* window)
    {
        m_activeContainerWindow = window;
    }
    bool GetMainFrameFlag() const { return m_mainFrame; }
    void SetMainFrameFlag(bool mainFrame) { m_mainFrame = mainFrame; }
    tsFrame* GetFrame() const { return m_frame; }
    void SetFrame(tsFrame* frame) { m_frame = frame; }

    // True when the (id, type) pair is being routed by some frame now.
    static bool IsBeingRouted(int id, wxEventType type);

protected:
    void OnTabCommand(wxCommandEvent& event);
    void OnUpdateTabCommand(wxUpdateUIEvent& event);
    void OnNotebookAllowDrop(wxAuiNotebookEvent& event);
    void OnNotebookPageClose(wxAuiNotebookEvent& event);
    // The framework's commands: one handler for the commands and one for their menu items, each
    // telling the commands apart by id.
    void OnFrameworkCommand(wxCommandEvent& event);
    void OnUpdateFrameworkCommand(wxUpdateUIEvent& event);
    void OnFileHistory(wxCommandEvent& event);

    tsView* GetActiveView() const;
    // The context menu's document when one is set, else the active view's.
    tsDocument* GetContextOrViewDocument() const;
    void DeleteWithConfirmation();
    void CutWithConfirmation();
    void PasteIntoSelection();
    bool CanPasteIntoSelection() const;
    void ToggleDock();
    void UpdateToggleDock(wxUpdateUIEvent& event) const;
    void ShowDocumentProperties();
    void ShowSortMenu();

private:
    tsMultiDocumentContainerWindow* m_activeContainerWindow = nullptr;
    bool m_mainFrame = false;
    tsFrame* m_frame = nullptr;

    wxDECLARE_DYNAMIC_CLASS(tsFrameEventHandler);
    wxDECLARE_NO_COPY_CLASS(tsFrameEventHandler);
    wxDECLARE_EVENT_TABLE();
};

class tsFrame : public wxFrame
{
public:
    tsFrame(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
            const wxSize& size = wxDefaultSize, long style = wxDEFAULT_FRAME_STYLE);
    ~tsFrame() override;

    bool ProcessEvent(wxEvent& event) override;
    // The toolkit's processing of the frame itself, past the routing: its own tables and then the
    // toolkit's propagation.
    bool ProcessFrameEvent(wxEvent& event);
    void DoGiveHelp(const wxString& text, bool show) override;

    virtual tsContainerWindow* GetActiveContainer() const;
    virtual tsMultiDocumentContainerWindow* GetActiveContainerWindow() const;
    virtual bool CloseFrame();
    // Gives the manager's central window the whole client area.
    virtual void LayoutWorkspace();

    // Takes the handler over, deleting the one it replaces.
    void SetFrameEventHandler(tsFrameEventHandler* handler);
    tsFrameEventHandler* GetFrameEventHandler() const { return m_frameEventHandler; }
    tsView* GetActiveView() const;
    // The main frame of the application: marked so by its handler, or the top window.
    bool IsMainFrame() const;

    bool IsRaisePending() const { return m_raisePending; }
    void SetRaisePending(bool pending) { m_raisePending = pending; }
    wxAuiNotebook* GetDocumentNotebook() const { return m_documentNotebook; }
    void SetDocumentNotebook(wxAuiNotebook* notebook) { m_documentNotebook = notebook; }
    bool IsUndockedFrame() const { return m_undocked; }
    void SetUndockedFrame(bool undocked) { m_undocked = undocked; }

protected:
    void OnActivate(wxActivateEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnFind(wxFindDialogEvent& event);

private:
    void ContinueFind(wxFindDialogEvent& event);

    bool m_raisePending = false;
    bool m_undocked = false;
    tsFrameEventHandler* m_frameEventHandler = nullptr;
    wxAuiNotebook* m_documentNotebook = nullptr;

    wxDECLARE_CLASS(tsFrame);
    wxDECLARE_EVENT_TABLE();
};
