#pragma once

// The application's main window, and in a second form the window of an undocked secondary frame
// showing one document. Everything the user sees is arranged in docking panes: the organizer and
// the book control panel on the left, the output notebook at the bottom, the tool book in the
// centre, the palettes and help panes on the right.

#include "framework/tsFrame.h"
#include "framework/tsMenuChanger.h"
#include "mainframe/qbAuiManager.h"
#include "mainframe/qbCountChangeWatch.h"
#include "mainframe/qbWakeUpIdleTimer.h"

#include <wx/weakref.h>

#include <functional>
#include <vector>

class qbNavigationHistory;
class wxSwitcherItem;
class wxSwitcherItems;
class qbBookErrorWindow;
class qbOutputWindow;
class qbRichTextInspectorPalettePanel;
struct qbFindMatch;
class tsDocumentLocation;
class qbTopLevelToolBook;
class qbLogWindow;
class tsDocument;
class tsView;
class wxAuiNotebook;
class wxToolBarCustomisationDialog;
class wxToolBarCustomisationInfo;
class wxExternalControllerBook;
class wxTextCtrl;
class wxToolBar;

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

// The frame's own commands.
enum
{
    qbID_OPEN_READ_ONLY = 818,
    qbID_MOVE_DOCUMENT_UP = 1244,
    qbID_MOVE_DOCUMENT_DOWN = 1245,
    qbID_MOVE_DOCUMENT_LEFT = 1246,
    qbID_MOVE_DOCUMENT_RIGHT = 1247,
    qbID_MANAGE_BACKUPS = 1259,
    qbID_SHOW_TIMER = 1525,
    qbID_SLIDESHOW = 1530,
    qbID_SHOW_STATUS_BAR = 1531,
    qbID_WRITING_PROMPT = 1532,
    qbID_FIND_NEXT = 1537,
    qbID_FIND_ALL = 1538,
    qbID_SHOW_ORGANIZER = 1540,
    qbID_SHOW_LOG_WINDOW = 1541,
    qbID_CLEAR_LOG_WINDOW = 1542,
    qbID_SHOW_ERROR_WINDOW = 1543,
    qbID_FORMATTING_PALETTE = 1545,
    qbID_FIXED_LAYOUT_PALETTE = 1548,
    qbID_SEARCH_HELP = 1555,
    qbID_STORYBOARD_PALETTE = 1567,
    qbID_WEB_SEARCH = 3510,
    qbID_SHOW_CONTROL_PANEL = 4405,
    qbID_TIPS = 4406,
    qbID_PALETTE_TOOLS_TAB = 4431,
    qbID_PALETTE_CLIPS_TAB = 4437,
    qbID_SHOW_EDITOR = 4438,
    qbID_PREVIOUS_ERROR = 4439,
    qbID_NEXT_ERROR = 4440,
    qbID_NAVIGATE_TO_OUTLINE = 4530,
    qbID_NAVIGATE_TO_TEXT = 4531,
    qbID_UPDATE_BOOK_SECTIONS = 1261,
    qbID_FORMATTING_CLEANUP = 1266,
    qbID_APPLY_FIND_REPLACE_PRESETS = 15617,
    qbID_PRINT_ON_DEMAND = 4696,
    qbID_EXAMINE_EPUB = 4529,
    qbID_PREFERENCES = 4602,
    qbID_MOBILE_PREFERENCES = 14004,
    qbID_SHOW_MAIN_TOOLBAR = 4603,
    qbID_GO_TO_PROJECT_START = 4604,
    qbID_HOME_PAGE = 4609,
    qbID_IMPORT_DOCUMENT = 4612,
    qbID_KEYBOARD_SHORTCUTS = 4615,
    qbID_DESCRIBE_WINDOW = 4659,
    qbID_EXIT_COMMAND = 4681,
    qbID_QUICK_CONVERT = 4690,
    qbID_BROWSE_PROJECTS = 4698,
    qbID_FIND_FROM_START = 4709,
    qbID_CHECK_SPELLING = 4815,
    qbID_AUTOMATIC_SPELLING = 4816,
    qbID_CUSTOMISE_TOOLBARS = 4831,
    qbID_SEARCH_FIELD = 4833,
    qbID_SWITCH_WINDOW = 4834,
    qbID_SHORTCUT_WINDOW = 15710,
    qbID_SHORTCUT_EDITOR = 1278,
    qbID_AUTO_REPLACE_PREFERENCES = 1276,
    qbID_FULL_SCREEN = 13200,
    qbID_WORD_COUNT = 13201,
    qbID_READ_BOOK = 14011,
    qbID_CHECK_UPDATES = 14005,
    qbID_BROWSE_SAMPLES = 15602,
    qbID_SHOW_HELP = 15604,
    qbID_GETTING_STARTED = 15707,
    qbID_GO_BACK = 1600,
    qbID_GO_FORWARD = 1601,
    qbID_ADD_MARK = 1602,
    qbID_NAME_GENERATOR = 3511,
    qbID_UUID_GENERATOR = 14019,
    qbID_SCRIPT_RUNNER = 14020,
    qbID_BATCH_COMPILE = 1274
};

// The text cut to the limit, its last three characters then being "...".
wxString TruncateWithEllipsis(const wxString& text, size_t limit);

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
    // Every frame takes the shortcut manager's table of the keys that no menu item carries.
    static void ApplyAcceleratorsToFrames();
    // Every frame's menu bar made again, so that its items show the keys the user has now.
    static void RebuildMenuBars();
    // Shows the menu of the view's document kind in the bar, or takes another kind's menu away.
    void UpdateDocumentMenu(tsView* view);
    tsMenuChanger& GetMenuChanger() { return m_menuChanger; }
    void CreateFrameStatusBar();

    // A pane counts as shown when its window exists and the pane is not hidden.
    bool IsPaneShown(const wxString& name) const;
    bool IsOrganizerShown() const;
    bool IsControlPanelShown() const;
    bool IsOutputShown() const;
    bool IsInspectorShown() const;
    qbRichTextInspectorPalettePanel* GetInspector() const { return m_inspector; }
    void ToggleInspector();
    // The inspector's formatting view set to list where the style of the kind (paragraph 1,
    // character 2, list 3, box 4) stands, and nothing else; false without an inspector or an editor.
    bool ShowStyleOccurrences(int kind, const wxString& name);
    // Shows the inspector with the named view; a name that is no view leaves the view as it was.
    // False without an inspector.
    bool ShowInspectorView(const wxString& view);
    // Lists Find All's matches in the inspector, showing it; false when there is no inspector here.
    bool ShowFindResults(const std::vector<qbFindMatch>& matches);
    // Only with the Log page selected.
    bool IsLogPageShown() const;
    bool IsBookshelfShown() const;
    bool IsMultihelpShown() const;
    // The text searched for in the help palette, as the toolbar's search field does.
    void ShowHelpTopicInPane(const wxString& topic);

    void DeleteTemporaryFile();
    void SetTemporaryFile(const wxString& path) { m_temporaryFile = path; }
    const wxString& GetTemporaryFile() const { return m_temporaryFile; }

    // While frozen, pane changes leave the docking manager's update to whoever thaws.
    void FreezeLayout() { ++m_layoutFreezeCount; }
    // Ends one freeze, or all of them with reset; the last one updates the docking manager.
    void ThawLayout(bool reset = false);
    bool IsLayoutFrozen() const { return m_layoutFreezeCount > 0; }
    // Updates the docking manager unless the layout is frozen.
    void UpdateLayout();

    bool IsMainWindow() const { return m_mainWindow; }
    bool IsConstructing() const { return m_constructing; }
    qbAuiManager& GetDockingManager() { return m_dockingManager; }
    qbTopLevelToolBook* GetToolBook() const { return m_toolBook; }
    wxExternalControllerBook* GetPageContainer() const { return m_pageContainer; }
    qbOutputWindow* GetOutputWindow() const { return m_outputWindow; }
    // The output pane's Log and Errors pages; null in a frame without the pane.
    qbLogWindow* GetLogWindow() const;
    // A line at the end of the Log page; with raise, the page is brought up when it is not shown.
    // Without the page the line goes to the program's log.
    void LogMessage(const wxString& text, bool raise);
    qbBookErrorWindow* GetErrorListWindow() const;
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

    bool IsErrorPageShown() const;

    // The three palettes on the right. A palette counts as present when the application made its
    // window or the stand-in notebook was given pages: an empty stand-in is never shown.
    enum PaletteKind
    {
        EditorPaletteKind,
        FixedLayoutPaletteKind,
        StoryboardPaletteKind
    };
    wxWindow* GetPalette(PaletteKind kind) const;
    bool HasPalette(PaletteKind kind) const;
    bool IsPaletteShown(PaletteKind kind) const;
    bool IsPaletteDocked(PaletteKind kind) const;
    bool IsEditorPaletteShown() const { return IsPaletteShown(EditorPaletteKind); }
    bool IsEditorPaletteDocked() const { return IsPaletteDocked(EditorPaletteKind); }
    bool IsFixedLayoutPaletteShown() const { return IsPaletteShown(FixedLayoutPaletteKind); }
    bool IsFixedLayoutPaletteDocked() const { return IsPaletteDocked(FixedLayoutPaletteKind); }
    bool IsStoryboardPaletteShown() const { return IsPaletteShown(StoryboardPaletteKind); }
    bool IsStoryboardPaletteDocked() const { return IsPaletteDocked(StoryboardPaletteKind); }
    bool IsBookshelfDocked() const;
    bool IsMultihelpDocked() const;
    // Shows a hidden palette at its remembered size or hides a shown one, remembering its size.
    void SwitchPalette(PaletteKind kind, bool update);
    void SwitchEditorPalette(bool update) { SwitchPalette(EditorPaletteKind, update); }
    void SwitchFixedLayoutPalette(bool update) { SwitchPalette(FixedLayoutPaletteKind, update); }
    void SwitchStoryboardPalette(bool update) { SwitchPalette(StoryboardPaletteKind, update); }
    // The user's palette command: records the wish, makes room beside docked help panes, switches.
    void TogglePalette(PaletteKind kind);
    void ToggleEditorPalette() { TogglePalette(EditorPaletteKind); }
    // Whether the palette should be on screen for the current document; unless forced (or, for the
    // storyboard palette, told to ignore them) a docked help pane keeps it away.
    bool ShouldShowEditorPalette(bool force) const;
    bool ShouldShowFixedLayoutPalette(bool force) const;
    bool ShouldShowStoryboardPalette(bool ignoreHelpPanes) const;
    // Shows the editor palette at its page with that (translated) title while a text editor is shown.
    void ShowPaletteTab(const wxString& title);
    // Brings the palettes on screen or away as the current document and the user's wishes say.
    void UpdatePalettes();
    // The document the frame's commands act on, and its text editor when one is shown.
    tsDocument* GetCommandDocument() const;
    wxWindow* GetShownEditor() const;
    bool IsMainToolbarShown() const;
    // Builds or rebuilds the main toolbar and its pane from the tool table and the user's choices.
    void CreateMainToolbar();
    // The user's choice for the whole main toolbar: the "Main Toolbar" registry's shown flag, or
    // without a registry the setting "Toolbars/Main Toolbar/Enabled".
    static bool IsMainToolbarWanted();
    // The main toolbar's tools, separators and search field, in order, each shown or not by default.
    static void AddMainToolbarTools(wxToolBarCustomisationInfo* info);
    // The registry the main toolbar is built from, or none.
    static wxToolBarCustomisationInfo* GetMainToolbarInfo();
    // The customisation dialog over the application's registries, preselecting the named one (empty:
    // the first), then the toolbars whose registry changed are rebuilt, shown or hidden.
    void CustomiseToolbars(const wxString& name = wxString(), wxWindow* parent = nullptr,
                           wxWindow* toolbar = nullptr);
    // The modal writing tools of the desktop; the parent defaults to this frame. The name generator
    // is not part of this version: it says so.
    void ShowNameGenerator(wxWindow* parent = nullptr);
    void ShowUUIDGenerator(wxWindow* parent = nullptr);
    // The project browser on the sample projects; the chosen one opens.
    void BrowseSamples();
    // What the dialog reported, applied to every toolbar built from a changed registry.
    static void ApplyToolbarCustomisation(const wxToolBarCustomisationDialog& dialog, wxWindow* toolbar);
    wxToolBar* GetMainToolbar() const { return m_mainToolbar; }
    void ToggleOrganizer();
    void ToggleControlPanel();
    // Page 0 the log, 1 the errors, -1 toggles the pane; choosing the page already shown hides it.
    void ShowOutputPage(int index);
    void SetFullScreen(bool on);
    // Recounts the words of the current project and document for the status bar; unless forced,
    // only when the document or its text changed since the last count.
    void RefreshProjectStatistics(bool force);
    // The words of the project, the document and the selection in the status bar's idle text.
    void UpdateStatusCounts(tsDocument* document);

    // The name of what a command needs that the program does not have yet; null for the others.
    static const char* GetUnavailableFeature(int id);
    // Document commands greyed when no view, editor or module on the command road answers them.
    static bool IsFallbackCommand(int id);
    // A stored pane height or width outside what a screen can show gives the default.
    static int ClampedPaneExtent(int value, int defaultValue);
    // Where the move command (up, down, left or right) would put the current document: its new
    // parent and the document it goes before (null: at the end). False when the move is not possible.
    static bool FindDocumentMove(int id, tsDocument*& document, tsDocument*& parent, tsDocument*& before);
    // Carries the move out as one undoable project step.
    static bool MoveDocument(int id);
    // The document of the frame's active view, else the project manager's current document.
    tsDocument* GetFrameDocument() const;
    // The document's id and title and, when it is shown in a rich-text editor, where the caret is;
    // an empty location without a document.
    static void FillCurrentLocation(tsDocument* document, tsDocumentLocation& location);
    // The pop-up of frames, panes and document tabs (Ctrl+Tab); the chosen one comes forward.
    void ShowPaneSwitcher();
    // The frame's tool panes, output pages, help, palette pages and document tabs.
    void AddSwitcherPanes(wxSwitcherItems& items);
    void ActOnSwitcherItem(const wxSwitcherItem& item);
    // Remembers the pane the focus is in, so that the switcher offers the one used before it.
    void TrackSwitcherFocus();
    // Keeps the wake-up timer running only while an auto-save or a voice reading aloud waits on
    // the clock.
    void FollowWakeUpNeeds();
    // The window gets the keyboard focus at the next idle time, once; for windows that cannot
    // take it yet (a page being shown, a window being made).
    void SetFocusOnIdle(wxWindow* window) { m_focusOnIdle = window; }
    wxWindow* GetFocusOnIdle() const { return m_focusOnIdle.get(); }
    // Idle steps: the waiting window gets the focus; a tool page that the focus has moved into
    // comes forward.
    void GiveWaitingFocus();
    void FollowFocusIntoToolPage();
    // The navigation history of the current project, when it keeps one.
    static qbNavigationHistory* CurrentNavigationHistory();
    // The menu text of a navigation command: the history's label, with the key the user gave the
    // command.
    static wxString NavigationLabel(const qbNavigationHistory& history, int id);

protected:
    void OnShowDesktop(wxCommandEvent& event);
    void OnShowScrapbook(wxCommandEvent& event);
    void OnExit(wxCommandEvent& event);
    void OnOpenReadOnly(wxCommandEvent& event);
    void OnQuickConvert(wxCommandEvent& event);
    void OnBrowseProjects(wxCommandEvent& event);
    void OnBrowseSamples(wxCommandEvent& event);
    void OnTogglePane(wxCommandEvent& event);
    void OnUpdateTogglePane(wxUpdateUIEvent& event);
    void OnClearLog(wxCommandEvent& event);
    void OnToggleStatusBar(wxCommandEvent& event);
    void OnUpdateToggleStatusBar(wxUpdateUIEvent& event);
    void OnToggleMainToolbar(wxCommandEvent& event);
    void OnUpdateToggleMainToolbar(wxUpdateUIEvent& event);
    void OnFullScreen(wxCommandEvent& event);
    void OnUpdateFullScreen(wxUpdateUIEvent& event);
    void OnShowEditor(wxCommandEvent& event);
    void OnNavigateToOutline(wxCommandEvent& event);
    void OnNavigateToText(wxCommandEvent& event);
    void OnUnavailableCommand(wxCommandEvent& event);
    void OnFindAndReplace(wxCommandEvent& event);
    void OnPreferences(wxCommandEvent& event);
    void OnMobilePreferences(wxCommandEvent& event);
    // Book > Speech > Speech Preferences: the preferences at their speech page.
    void OnSpeechPreferences(wxCommandEvent& event);
    void OnUpdateSpeechPreferences(wxUpdateUIEvent& event);
    void OnCustomPronunciations(wxCommandEvent& event);
    void OnUpdateBookSections(wxCommandEvent& event);
    void OnUpdateUpdateBookSections(wxUpdateUIEvent& event);
    void OnFormattingCleanup(wxCommandEvent& event);
    void OnApplyFindReplacePresets(wxCommandEvent& event);
    void OnPrintOnDemand(wxCommandEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnSearchField(wxCommandEvent& event);
    void OnUpdateFallback(wxUpdateUIEvent& event);
    void OnUpdateAlwaysEnabled(wxUpdateUIEvent& event);
    void OnUpdateDisabled(wxUpdateUIEvent& event);
    void OnUpdateCurrentProject(wxUpdateUIEvent& event);
    void OnUpdateWordCount(wxUpdateUIEvent& event);
    void OnWordCount(wxCommandEvent& event);
    // The menu ids 3000 to 3400 run the tool that holds the id.
    void OnRunTool(wxCommandEvent& event);
    void OnUpdateMark(wxUpdateUIEvent& event);
    void OnUpdateActiveWritable(wxUpdateUIEvent& event);
    void OnUpdateEditorShown(wxUpdateUIEvent& event);
    void OnUpdateSelection(wxUpdateUIEvent& event);
    void OnUpdateDocumentWritable(wxUpdateUIEvent& event);
    void OnReadBook(wxCommandEvent& event);
    void OnUpdateReadBook(wxUpdateUIEvent& event);
    void OnReadSelection(wxCommandEvent& event);
    void OnUpdateReadSelection(wxUpdateUIEvent& event);
    void OnMoveDocument(wxCommandEvent& event);
    void OnGoToProjectStart(wxCommandEvent& event);
    void OnUpdateMoveDocument(wxUpdateUIEvent& event);
    void OnSwitchWindow(wxCommandEvent& event);
    void OnSwitcherCharHook(wxKeyEvent& event);
    // A menu key pressed in any pane of the frame carries out its command. Panes that take keys
    // for themselves (a read-only log, lists, pages) would otherwise keep it from the menu; a
    // field the user types into keeps its editing keys and passes on only the function keys.
    bool SendMainMenuKey(const wxKeyEvent& event);
    void OnGoBack(wxCommandEvent& event);
    void OnGoForward(wxCommandEvent& event);
    void OnAddMark(wxCommandEvent& event);
    void OnUpdateGoBack(wxUpdateUIEvent& event);
    void OnUpdateGoForward(wxUpdateUIEvent& event);
    void OnStepError(wxCommandEvent& event);
    void OnPaletteCommand(wxCommandEvent& event);
    void OnUpdateFormattingPalette(wxUpdateUIEvent& event);
    void OnPaletteTab(wxCommandEvent& event);
    void OnPaneClose(wxAuiManagerEvent& event);
    void OnCustomiseToolbars(wxCommandEvent& event);
    void OnShowGenerator(wxCommandEvent& event);
    void OnScriptRunner(wxCommandEvent& event);
    void OnBatchCompile(wxCommandEvent& event);
    void OnUpdateBatchCompile(wxUpdateUIEvent& event);
    void OnAbout(wxCommandEvent& event);
    void OnHelpContents(wxCommandEvent& event);
    void OnSearchHelp(wxCommandEvent& event);
    void OnTips(wxCommandEvent& event);
    void OnGettingStarted(wxCommandEvent& event);
    void OnShowHelp(wxCommandEvent& event);
    void OnDescribeWindow(wxCommandEvent& event);
    void OnKeyboardShortcutsHelp(wxCommandEvent& event);
    void OnSetupWizard(wxCommandEvent& event);
    void OnUpdateStepError(wxUpdateUIEvent& event);

private:
    void ShowUnavailableMessage(const wxString& feature);
    void OnShortcutWindow(wxCommandEvent& event);
    void OnShortcutEditor(wxCommandEvent& event);
    void OnAutoReplacePreferences(wxCommandEvent& event);
    // The application's window for the pane when it makes one, else the stand-in.
    wxWindow* MakePaneWindow(const wxString& paneName, wxWindowID id,
                             const std::function<wxWindow*()>& makeStandIn);
    void AddPalettePane(wxWindow* window, const wxString& name, const wxString& caption);
    void StoreSettings();
    // The project manager's file history must not go on filling a submenu deleted with its bar.
    void DetachRecentProjectsMenu();
    // The menu build itself; with the main frame's flag, the helper's end refills the manager.
    void BuildMenuBar(tsDocument* document);
    wxSize PaneSize(const wxString& name) const;

    qbWakeUpIdleTimer m_wakeUpTimer;
    bool m_constructing = false;
    wxWindow* m_scrapbookWindow = nullptr;
    wxWindow* m_bookshelf = nullptr;
    wxWindow* m_helpSearchPanel = nullptr;
    wxWindow* m_homeWindow = nullptr;
    // The Home page is an empty panel until the application makes its Home window.
    bool m_homeIsStandIn = false;
    qbAuiManager m_dockingManager;
    qbTopLevelToolBook* m_toolBook = nullptr;
    wxExternalControllerBook* m_pageContainer = nullptr;
    wxWindow* m_organizer = nullptr;
    wxWindow* m_controlPanel = nullptr;
    wxString m_temporaryFile;
    wxWindow* m_editorPalette = nullptr;
    wxWindow* m_fixedLayoutPalette = nullptr;
    wxWindow* m_storyboardPalette = nullptr;
    bool m_mainWindow = false;
    qbOutputWindow* m_outputWindow = nullptr;
    qbRichTextInspectorPalettePanel* m_inspector = nullptr;
    void CreateInspectorPane();
    // The inspector inspects the editor in front.
    void FollowEditorWithInspector();
    int m_layoutFreezeCount = 0;
    wxLongLong m_lastStatisticsRefresh = 0;
    // Catches the last change of a burst of typing that the once-a-second recount passed over.
    wxTimer m_recountTimer;
    // Whether a recount on idle has anything to find.
    qbCountChangeWatch m_countWatch{&m_recountTimer};
    // The editor whose text was last counted afresh: a text is counted once when its editor is
    // first seen, and after that only when a change has cleared its counts.
    wxWeakRef<wxWindow> m_countedEditor;
    wxToolBar* m_mainToolbar = nullptr;
    struct SwitcherEntry
    {
        wxString name;
        wxWeakRef<wxWindow> window;
    };
    SwitcherEntry m_switcherPrevious;
    SwitcherEntry m_switcherCurrent;
    wxWeakRef<wxWindow> m_lastFocusedWindow;
    int m_switcherTrackingSuppressed = 0;
    wxLongLong m_lastSwitcherTracking = 0;
    wxWeakRef<wxWindow> m_focusOnIdle;
    // The focus the tool-page step saw last: a page chosen while the focus stays put is the
    // user's choice, not a focus move to follow.
    wxWeakRef<wxWindow> m_toolPageFocus;
    tsMenuChanger m_menuChanger;

    wxDECLARE_CLASS(qbMainFrame);
    wxDECLARE_EVENT_TABLE();
};
