#pragma once

// The framework's top-level window and the handler through which every event reaching it
// passes. Commands go first to the focused window (where a document view pushes itself), then to
// the view of the active container and the modules, then to the framework's own commands and
// last to the frame's own table.

#include "foundation/wxStatusBarHelper.h"

#include <wx/frame.h>

class tsContainerWindow;
class tsFrame;
class tsMultiDocumentContainerWindow;
class tsView;
class wxAuiNotebook;
class wxAuiNotebookEvent;
class wxFindDialogEvent;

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
    // Transient status texts, with the frame's idle text coming back after them.
    wxStatusBarHelper& GetStatusBarHelper() { return m_statusBarHelper; }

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
    wxStatusBarHelper m_statusBarHelper;

    wxDECLARE_CLASS(tsFrame);
    wxDECLARE_EVENT_TABLE();
};
