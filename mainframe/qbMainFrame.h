#pragma once

// The application's main window, and in a second form the window of an undocked secondary frame
// showing one document. Everything the user sees is arranged in docking panes: the organizer and
// the book control panel on the left, the output notebook at the bottom, the tool book in the
// centre, the palettes and help panes on the right.

#include "framework/tsFrame.h"
#include "mainframe/qbAuiManager.h"
#include "mainframe/qbWakeUpIdleTimer.h"

#include <functional>
#include <vector>

class qbOutputWindow;
class qbTopLevelToolBook;
class tsDocument;
class wxAuiNotebook;
class wxExternalControllerBook;

// Window ids and commands of the frame.
enum
{
    qbID_MAIN_FRAME = 4501,
    qbID_SHOW_DESKTOP = 3500,
    qbID_HOME_WINDOW = 3500,
    qbID_SHOW_SCRAPBOOK = 3502,
    qbID_SCRAPBOOK_WINDOW = 3502,
    qbID_BOOKSHELF = 3509,
    qbID_EDITOR_PALETTE = 1546,
    qbID_RECENT_PROJECTS = 4600
};

// A remembered frame size of less than this is taken for a damaged value.
const int qbMIN_STORED_FRAME_EXTENT = 200;

class qbMainFrame : public tsFrame
{
public:
    qbMainFrame(tsDocument* document, bool mainWindow, wxWindow* parent, wxWindowID id, const wxString& title,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_FRAME_STYLE);
    ~qbMainFrame() override;

    // Replaces a width or height below the minimum by 800 or 600; -1 stays for the default.
    static wxSize AdjustStoredFrameSize(const wxSize& size);
    // Every frame now open, main frame and undocked frames, in creation order.
    static const std::vector<qbMainFrame*>& GetFrames();

    bool CloseFrame() override;

    void CreateMainLayout();
    void CreateUndockedLayout();
    // Builds a new menu bar, installs it and deletes the old one; the document is the one an
    // undocked frame is made for. Always true.
    bool CreateMenuBar(tsDocument* document);
    void CreateFrameStatusBar();

    // A pane counts as shown when its window exists and the pane is not hidden.
    bool IsPaneShown(const wxString& name) const;
    bool IsOrganizerShown() const;
    bool IsControlPanelShown() const;
    bool IsOutputShown() const;
    // Only with the Log page selected.
    bool IsLogPageShown() const;
    bool IsBookshelfShown() const;
    bool IsMultihelpShown() const;

    void AbortAudioGeneration();
    // Closes the find dialogs opened from this frame.
    void CloseToolWindows();
    void DeleteTemporaryFile();
    void SetTemporaryFile(const wxString& path) { m_temporaryFile = path; }
    const wxString& GetTemporaryFile() const { return m_temporaryFile; }

    // Registered by the dialogs themselves, which clear them when they close.
    void SetFindDialog(wxWindow* dialog) { m_findDialog = dialog; }
    void SetAdvancedFindDialog(wxWindow* dialog) { m_advancedFindDialog = dialog; }
    void SetBookViewerFrame(wxFrame* frame) { m_bookViewerFrame = frame; }
    wxFrame* GetBookViewerFrame() const { return m_bookViewerFrame; }

    // While frozen, pane changes leave the docking manager's update to whoever thaws.
    void FreezeLayout() { ++m_layoutFreezeCount; }
    void ThawLayout()
    {
        if (m_layoutFreezeCount > 0)
            --m_layoutFreezeCount;
    }
    bool IsLayoutFrozen() const { return m_layoutFreezeCount > 0; }
    // Updates the docking manager unless the layout is frozen.
    void UpdateLayout();

    bool IsMainWindow() const { return m_mainWindow; }
    bool IsConstructing() const { return m_constructing; }
    qbAuiManager& GetDockingManager() { return m_dockingManager; }
    qbTopLevelToolBook* GetToolBook() const { return m_toolBook; }
    wxExternalControllerBook* GetPageContainer() const { return m_pageContainer; }
    qbOutputWindow* GetOutputWindow() const { return m_outputWindow; }
    wxWindow* GetOrganizer() const { return m_organizer; }
    wxWindow* GetControlPanel() const { return m_controlPanel; }
    wxWindow* GetScrapbookWindow() const { return m_scrapbookWindow; }
    wxWindow* GetHomeWindow() const { return m_homeWindow; }
    wxWindow* GetEditorPalette() const { return m_editorPalette; }
    wxWindow* GetFixedLayoutPalette() const { return m_fixedLayoutPalette; }
    wxWindow* GetStoryboardPalette() const { return m_storyboardPalette; }
    wxWindow* GetBookshelf() const { return m_bookshelf; }
    wxWindow* GetHelpSearchPanel() const { return m_helpSearchPanel; }
    qbWakeUpIdleTimer& GetWakeUpTimer() { return m_wakeUpTimer; }

protected:
    void OnShowDesktop(wxCommandEvent& event);
    void OnShowScrapbook(wxCommandEvent& event);

private:
    // The application's window for the pane when it makes one, else the stand-in.
    wxWindow* MakePaneWindow(const wxString& paneName, wxWindowID id,
                             const std::function<wxWindow*()>& makeStandIn);
    void AddPalettePane(wxWindow* window, const wxString& name, const wxString& caption);
    void StoreSettings();
    // The project manager's file history must not go on filling a submenu deleted with its bar.
    void DetachRecentProjectsMenu();
    wxSize PaneSize(const wxString& name) const;

    qbWakeUpIdleTimer m_wakeUpTimer;
    wxWindow* m_findDialog = nullptr;
    wxWindow* m_advancedFindDialog = nullptr;
    bool m_constructing = false;
    wxWindow* m_scrapbookWindow = nullptr;
    wxWindow* m_bookshelf = nullptr;
    wxWindow* m_helpSearchPanel = nullptr;
    wxWindow* m_homeWindow = nullptr;
    qbAuiManager m_dockingManager;
    qbTopLevelToolBook* m_toolBook = nullptr;
    wxExternalControllerBook* m_pageContainer = nullptr;
    wxWindow* m_organizer = nullptr;
    wxWindow* m_controlPanel = nullptr;
    wxFrame* m_bookViewerFrame = nullptr;
    wxString m_temporaryFile;
    wxWindow* m_editorPalette = nullptr;
    wxWindow* m_fixedLayoutPalette = nullptr;
    wxWindow* m_storyboardPalette = nullptr;
    bool m_mainWindow = false;
    qbOutputWindow* m_outputWindow = nullptr;
    int m_layoutFreezeCount = 0;

    wxDECLARE_CLASS(qbMainFrame);
    wxDECLARE_EVENT_TABLE();
};
