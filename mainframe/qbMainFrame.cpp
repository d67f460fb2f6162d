/*
 * Builds the program's top-level windows, remembers the main window's panes between runs and
 * closes the frames. The main frame docks its panes around a central book of pages, while an
 * undocked frame holds one document container. The constructor installs the event handler before
 * either layout, since both layouts give that handler its active container. Panes are collected by
 * the docking manager and placed by one UpdateLayout at the end. On closing, StoreSettings writes
 * pane settings that CreateMainLayout reads at the next start, before the handler is asked whether
 * the frame may close.
 */
#include "mainframe/qbMainFrame.h"

#include "documents/ViewPalette.h"
#include "documents/qbScrapbookWindow.h"
#include "foundation/DisplayScaling.h"
#include "framework/tsModule.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsProjectManager.h"
#include "mainframe/FrameHost.h"
#include "mainframe/qbAuiNotebook.h"
#include "mainframe/qbEditorPalette.h"
#include "mainframe/qbFrameEventHandler.h"
#include "mainframe/qbStylePalette.h"
#include "mainframe/qbAdvancedFindDialog.h"
#include "mainframe/qbOutputWindow.h"
#include "mainframe/qbStatusBar.h"
#include "mainframe/qbTopLevelToolBook.h"
#include "project/ProjectAppServices.h"
#include "project/qbProject.h"
#include "tools/help/MultiHelpPanel.h"
#include "ui/MenuKeys.h"
#include "ui/wxCountdownTimer.h"
#include "ui/wxExternalControllerBook.h"

#include <wx/accel.h>
#include <wx/artprov.h>
#include <wx/aui/auibook.h>
#include <wx/filename.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/sizer.h>
#include <wx/textentry.h>

#include <algorithm>

wxIMPLEMENT_CLASS(qbMainFrame, tsFrame);

namespace {

const unsigned int DockingManagerFlags = wxAUI_MGR_ALLOW_FLOATING | wxAUI_MGR_TRANSPARENT_HINT |
                                         wxAUI_MGR_HINT_FADE | wxAUI_MGR_NO_VENETIAN_BLINDS_FADE |
                                         wxAUI_MGR_LIVE_RESIZE;

const long OrganizerNotebookStyle = wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE |
                                    wxAUI_NB_TAB_EXTERNAL_MOVE | wxAUI_NB_SCROLL_BUTTONS |
                                    wxAUI_NB_MIDDLE_CLICK_CLOSE | wxBORDER_NONE;
const long PaletteNotebookStyle = OrganizerNotebookStyle | wxAUI_NB_WINDOWLIST_BUTTON;

// A function-local static is built at its first use, whatever the order in which other static
// objects start. Frames enter themselves in the constructor and leave in the destructor; the list
// owns none of them.
std::vector<qbMainFrame*>& Frames()
{
    static std::vector<qbMainFrame*> frames;
    return frames;
}

// A remembered pane width or height; a damaged or impossible value gives the default.
int ReadPaneExtent(const wxString& key, int defaultValue)
{
    return qbMainFrame::ClampedPaneExtent(qbFrameHost::Get().ReadSettingInt(key, defaultValue),
                                          defaultValue);
}

wxSize Scaled(int width, int height)
{
    return wxSize(ScaleForDPI(width), ScaleForDPI(height));
}

} // namespace

// Width and height are judged separately, and -1, which leaves the extent to the toolkit, passes
// through. A stored width under the minimum becomes 800 while a good height beside it is kept.
wxSize qbMainFrame::AdjustStoredFrameSize(const wxSize& size)
{
    wxSize adjusted = size;
    if (adjusted.x != -1 && adjusted.x < qbMIN_STORED_FRAME_EXTENT)
        adjusted.x = 800;
    if (adjusted.y != -1 && adjusted.y < qbMIN_STORED_FRAME_EXTENT)
        adjusted.y = 600;
    return adjusted;
}

const std::vector<qbMainFrame*>& qbMainFrame::GetFrames()
{
    return Frames();
}

// The docking manager starts without a window; CreateMainLayout or CreateUndockedLayout hands it
// this frame. The requested size is corrected before the window is created, so a stored size that
// is too small does not reach the toolkit.
qbMainFrame::qbMainFrame(tsDocument* document, bool mainWindow, wxWindow* parent, wxWindowID id,
                         const wxString& title, const wxPoint& pos, const wxSize& size, long style)
    : tsFrame(parent, id, title, pos, AdjustStoredFrameSize(size), style),
      m_dockingManager(nullptr, DockingManagerFlags), m_mainWindow(mainWindow)
{
    m_constructing = true;
#ifdef __WXGTK__
    // Under a window manager the toolkit holds the first show back until it knows the frame's
    // borders, and then shows the window at the tiny size it was realised with: the menu bar and
    // toolbars are laid out in a few pixels once (GTK criticals) before the real size arrives.
    // Shown at once, the frame gets its size straight away; the borders are corrected when known.
    m_deferShow = false;
#endif
    // Must be in place before the layout, which calls
    // GetFrameEventHandler()->SetActiveContainerWindow.
    auto* handler = new qbFrameEventHandler;
    handler->SetMainFrameFlag(mainWindow);
    SetFrameEventHandler(handler);
    SetUndockedFrame(!mainWindow);

    Frames().push_back(this);
    tsProjectManager* manager = tsProjectManager::Get();
    if (mainWindow && manager)
        manager->SetMainFrame(this);

    m_wakeUpTimer.Start(2000);
    // This only connects the timer; the constructor does not start it, so no recount happens until
    // something else does.
    m_recountTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { RefreshProjectStatistics(true); });

    wxAcceleratorEntry entries[3];
    entries[0].Set(wxACCEL_CTRL | wxACCEL_SHIFT, WXK_HOME, qbID_SHOW_DESKTOP);
    entries[1].Set(wxACCEL_CTRL | wxACCEL_SHIFT, 'h', qbID_SHOW_DESKTOP);
    entries[2].Set(wxACCEL_ALT | wxACCEL_SHIFT, '1', qbID_SHOW_DESKTOP);
    SetAcceleratorTable(wxAcceleratorTable(3, entries));

    // There are no icon resources on this platform: the application's icon stands in.
    if (manager && manager->GetAppIcon().IsOk())
        SetIcon(manager->GetAppIcon());
    else if (const wxIcon icon = wxArtProvider::GetIcon(wxT("qbART_QUOBE"), wxART_FRAME_ICON, wxSize(48, 48));
             icon.IsOk())
        SetIcon(icon);

    CreateMenuBar(document);
    if (mainWindow)
        CreateMainLayout();
    else
        CreateUndockedLayout();

    if (qbFrameHost::Get().ReadSettingBool(wxT("General/ShowStatusBar"), true)) {
        CreateFrameStatusBar();
        GetStatusBarHelper().SetIdleText(_("Welcome to Quobe!"));
        if (wxStatusBar* statusBar = GetStatusBar())
            statusBar->SetToolTip(_("The status bar shows help on menus and tools."));
    }
    m_constructing = false;
}

// The order matters: whatever could still call into the frame is disconnected first, while its
// child windows exist. The windows themselves are destroyed later by the base class.
qbMainFrame::~qbMainFrame()
{
    DetachRecentProjectsMenu();
    if (m_inspector)
        qbAdvancedFindDialog::SetResultsListener({});
    // wxAUI requires this before the managed window goes, because the manager has pushed itself
    // onto the frame as an event handler.
    m_dockingManager.UnInit();
    m_wakeUpTimer.Stop();
    m_recountTimer.Stop();
    auto& frames = Frames();
    frames.erase(std::remove(frames.begin(), frames.end(), this), frames.end());
    tsProjectManager* manager = tsProjectManager::Get();
    if (manager && manager->GetMainFrame() == this)
        manager->SetMainFrame(nullptr);
    // The tool book is made with plain new and freed here; m_pageContainer is a child window and
    // goes with the frame.
    delete m_toolBook;
    m_toolBook = nullptr;
}

wxWindow* qbMainFrame::MakePaneWindow(const wxString& paneName, wxWindowID id,
                                      const std::function<wxWindow*()>& makeStandIn)
{
    wxWindow* window = qbFrameHost::Get().CreatePaneWindow(paneName, this, id);
    return window ? window : makeStandIn();
}

void qbMainFrame::CreateMainLayout()
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (manager && manager->GetTheme()) {
        if (wxAuiDockArt* art = manager->CreateThemeDockArt())
            m_dockingManager.SetArtProvider(art);
    }
    m_dockingManager.SetManagedWindow(this);
    // By default wxAUI limits a new dock to a third of the frame; 1.0 lets it take the full width
    // or height.
    m_dockingManager.SetDockSizeConstraint(1.0, 1.0);

    m_toolBook = new qbTopLevelToolBook;
    m_pageContainer = new wxExternalControllerBook(this, wxID_ANY, wxDefaultPosition, Scaled(800, 600),
                                                   wxBORDER_NONE, wxEmptyString);
    m_toolBook->SetPageBook(m_pageContainer);

    // One width serves both left panes, because the organizer and the control panel are stacked in
    // the same dock.
    const int organizerWidth = ReadPaneExtent(wxT("Windows/OrganizerWidth"), 230);
    m_organizer = MakePaneWindow(wxT("Organizer"), wxID_ANY, [this] {
        return static_cast<wxWindow*>(
            new qbAuiNotebook(this, wxID_ANY, wxDefaultPosition, Scaled(200, 200), OrganizerNotebookStyle));
    });
    m_dockingManager.AddPane(
        m_organizer, wxAuiPaneInfo()
                         .Name(wxT("Organizer"))
                         .Caption(_("Organizer"))
                         .Left()
                         .Position(0)
                         .MinSize(wxSize(100, 100))
                         .BestSize(wxSize(organizerWidth, ReadPaneExtent(wxT("Windows/OrganizerHeight"), -1)))
                         .FloatingSize(Scaled(400, 600))
                         .Show(qbFrameHost::Get().ReadSettingBool(wxT("Windows/ShowOrganizer"), true)));

    m_controlPanel = MakePaneWindow(wxT("Control Panel"), wxID_ANY, [this] {
        return static_cast<wxWindow*>(
            new wxPanel(this, wxID_ANY, wxDefaultPosition, Scaled(200, 200), wxBORDER_NONE));
    });
    // The organizer's own minimum is used because the two share a dock; std::max below turns a
    // negative, unset width into 0.
    const int controlPanelMinWidth = m_organizer->GetEffectiveMinSize().x;
    m_dockingManager.AddPane(
        m_controlPanel,
        wxAuiPaneInfo()
            .Name(wxT("Control Panel"))
            .Caption(_("Control Panel"))
            .Left()
            .Position(1)
            .MinSize(wxSize(std::max(controlPanelMinWidth, 0), ScaleForDPI(80)))
            .BestSize(wxSize(organizerWidth, ReadPaneExtent(wxT("Windows/ControlPanelHeight"), -1)))
            .FloatingSize(Scaled(400, 600))
            .Show(qbFrameHost::Get().ReadSettingBool(wxT("Windows/ShowControlPanel"), true)));

    m_outputWindow = new qbOutputWindow(this, wxID_ANY);
    // A lower pane squeezes the buttons of its pages below their own height.
    const int outputHeight = std::max(ScaleForDPI(100), m_outputWindow->GetMinimumPaneHeight());
    // Either setting opens the pane. The remembered height is raised to the minimum: with a
    // minimum of 100, a reading of 60 gives 100 and one of 180 stays 180.
    m_dockingManager.AddPane(
        m_outputWindow,
        wxAuiPaneInfo()
            .Name(wxT("Output"))
            .Bottom()
            .CaptionVisible(false)
            .PaneBorder(false)
            .MinSize(wxSize(ScaleForDPI(50), outputHeight))
            .BestSize(wxSize(ReadPaneExtent(wxT("Windows/LogWindowWidth"), 300),
                             std::max(outputHeight, ReadPaneExtent(wxT("Windows/LogWindowHeight"), 150))))
            .Show(qbFrameHost::Get().ReadSettingBool(wxT("Windows/ShowLogWindow"), false) ||
                  qbFrameHost::Get().ReadSettingBool(wxT("Windows/ShowErrorWindow"), false)));
    m_outputWindow->SetColouredErrorList(
        qbProjectAppServices::Get().GetAdvancedSettingBool(wxT("Use coloured error list"), false));
    CreateInspectorPane();

    wxAuiPaneInfo centre;
    centre.Name(wxT("Quobe"));
    // Clearing state removes the default caption, border, close button and docking sides, so the
    // flags wanted here have to be set after this line.
    centre.state = 0;
    centre.Centre().Resizable(true).MinSize(Scaled(50, 100));
    m_dockingManager.AddPane(m_toolBook->GetControl(), centre);

    auto* scrapbook = new qbScrapbookWindow(m_pageContainer, qbID_SCRAPBOOK_WINDOW);
    m_scrapbookWindow = scrapbook;
    GetFrameEventHandler()->SetActiveContainerWindow(scrapbook->GetContainer());
    m_toolBook->AddPage(m_scrapbookWindow, _("Project"), true);

    // MakePaneWindow is not used here because the frame must remember whether it got the real
    // window: OnShowDesktop reads m_homeIsStandIn and refuses to bring up an empty page.
    m_homeWindow = qbFrameHost::Get().CreatePaneWindow(wxT("Home"), m_pageContainer, qbID_HOME_WINDOW);
    m_homeIsStandIn = !m_homeWindow;
    if (!m_homeWindow)
        m_homeWindow = new wxPanel(m_pageContainer, qbID_HOME_WINDOW, wxDefaultPosition, Scaled(200, 200), 0,
                                   wxT("Home"));
    m_toolBook->AddPage(m_homeWindow, _("Home"), false);

    m_editorPalette = MakePaneWindow(wxT("EditorPalette"), qbID_EDITOR_PALETTE, [this] {
        return static_cast<wxWindow*>(new qbAuiNotebook(this, qbID_EDITOR_PALETTE, wxPoint(-200, -200),
                                                        Scaled(200, 600), PaletteNotebookStyle));
    });
    AddPalettePane(m_editorPalette, wxT("EditorPalette"), _("Palette"));
    // The palette forgets itself as the editor palette when it goes with the frame.
    qbViewPalette::SetEditorPalette(dynamic_cast<qbViewPalette*>(m_editorPalette));
    m_fixedLayoutPalette = MakePaneWindow(wxT("FixedLayoutPalette"), wxID_ANY, [this] {
        return static_cast<wxWindow*>(
            new qbAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, PaletteNotebookStyle));
    });
    AddPalettePane(m_fixedLayoutPalette, wxT("FixedLayoutPalette"), _("Fixed Layout"));
    m_storyboardPalette = MakePaneWindow(wxT("StoryboardPalette"), wxID_ANY, [this] {
        return static_cast<wxWindow*>(
            new qbAuiNotebook(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, PaletteNotebookStyle));
    });
    AddPalettePane(m_storyboardPalette, wxT("StoryboardPalette"), _("Storyboard"));

    // One remembered width serves both help panes, which share the right side at layer 2, outside
    // the palettes at layer 1.
    const int helpWidth = ReadPaneExtent(wxT("Windows/HelpWindowWidth"), 500);
    m_bookshelf = MakePaneWindow(wxT("Bookshelf"), qbID_BOOKSHELF, [this] {
        return static_cast<wxWindow*>(
            new wxPanel(this, qbID_BOOKSHELF, wxDefaultPosition, Scaled(400, 100), wxTAB_TRAVERSAL));
    });
    // wxWidgets creates child windows shown; hiding it keeps it from appearing at its raw position
    // before the docking manager takes over. The pane starts hidden too, whatever was open last
    // time.
    m_bookshelf->Hide();
    m_dockingManager.AddPane(m_bookshelf, wxAuiPaneInfo()
                                              .Name(wxT("Bookshelf"))
                                              .Caption(_("Help"))
                                              .Right()
                                              .Layer(2)
                                              .MaximizeButton(true)
                                              .MinimizeButton(true)
                                              .PinButton(true)
                                              .MinSize(wxSize(100, 100))
                                              .BestSize(wxSize(helpWidth, ScaleForDPI(100)))
                                              .FloatingSize(Scaled(500, 600))
                                              .Hide());

    m_helpSearchPanel = MakePaneWindow(wxT("Multihelp"), wxID_ANY, [this] {
        return static_cast<wxWindow*>(new wxPanel(this, wxID_ANY, wxPoint(-100, -100), wxSize(100, 100),
                                                  wxBORDER_NONE | wxTAB_TRAVERSAL));
    });
    m_helpSearchPanel->Hide();
    if (auto* palette = wxDynamicCast(m_helpSearchPanel, wxMultiHelpPanel))
        palette->ShowOptions(qbFrameHost::Get().ReadSettingBool(wxT("Misc/ShowMultiHelpOptions"), false));
    m_dockingManager.AddPane(
        m_helpSearchPanel, wxAuiPaneInfo()
                               .Name(wxT("Multihelp"))
                               .Caption(_("Search Help"))
                               .Right()
                               .Layer(2)
                               .MaximizeButton(true)
                               .MinimizeButton(true)
                               .PinButton(true)
                               .MinSize(Scaled(100, 100))
                               .BestSize(wxSize(helpWidth, ScaleForDPI(100)))
                               .FloatingSize(Scaled(500, 600))
                               .Show(qbFrameHost::Get().ReadSettingBool(wxT("Misc/ShowMultiHelp"), false)));

    CreateMainToolbar();
    // AddPane only records a pane; nothing is placed until the manager's Update, so this follows
    // the last pane and lays out all of them at once.
    UpdateLayout();
    // When the host does not show the page itself, it is found by title; the same translated word
    // was given to AddPage, so the lookup works in each language.
    if (!qbFrameHost::Get().ShowToolPage(_("Home")))
        m_toolBook->SetSelection(m_toolBook->FindPageByTitle(_("Home")));
}

void qbMainFrame::AddPalettePane(wxWindow* window, const wxString& name, const wxString& caption)
{
    // Dockable(false) switches off all four sides, so it has to come before the left and right
    // sides are switched on again. Layer 1 keeps palettes nearer the centre than the help panes.
    wxAuiPaneInfo pane;
    pane.Name(name)
        .Caption(caption)
        .Right()
        .Layer(1)
        .Dockable(false)
        .LeftDockable(true)
        .RightDockable(true)
        .CloseButton(true)
        .CaptionVisible(true)
        .PaneBorder(true)
        .Movable(true)
        .MinSize(Scaled(100, 100))
        .BestSize(Scaled(550, 100))
        .FloatingSize(Scaled(500, 600))
        .Hide();
    m_dockingManager.AddPane(window, pane);
}

void qbMainFrame::CreateUndockedLayout()
{
    tsProjectManager* manager = tsProjectManager::Get();
    m_dockingManager.SetManagedWindow(this);
    m_dockingManager.SetDockSizeConstraint(1.0, 1.0);
    if (manager && manager->GetTheme()) {
        if (wxAuiDockArt* art = manager->CreateThemeDockArt())
            m_dockingManager.SetArtProvider(art);
    }

    auto* container =
        new tsMultiDocumentContainerWindow(manager && manager->GetMultiDocumentMode(), this, wxID_ANY,
                                           wxPoint(0, 0), GetClientSize(), wxBORDER_NONE | wxCLIP_CHILDREN);
    wxAuiPaneInfo centre;
    centre.Name(wxT("ScrapbookContainer")).Centre().CaptionVisible(false).PaneBorder(false);
    m_dockingManager.AddPane(container, centre);
    GetFrameEventHandler()->SetActiveContainerWindow(container);
    UpdateLayout();
}

void qbMainFrame::CreateFrameStatusBar()
{
    // A second call keeps the bar that is there, so the click handler below is bound once.
    if (GetStatusBar())
        return;
    auto* statusBar = new qbStatusBar(this, m_mainWindow);
    SetStatusBar(statusBar);
    // The bar gets its place and width first, so that LayoutControls arranges its fields in the
    // final size.
    PositionStatusBar();
    statusBar->LayoutControls();
    // A click on the text fields opens the word count of the current project.
    statusBar->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        event.Skip();
        tsProjectManager* manager = tsProjectManager::Get();
        if (wxDynamicCast(manager ? manager->GetCurrentProject() : nullptr, qbProject)) {
            wxCommandEvent command(wxEVT_MENU, qbID_WORD_COUNT);
            // Posted, not run at once, so the word count starts after the mouse event has been
            // dealt with. The event is copied, so the local command may go out of scope.
            GetEventHandler()->AddPendingEvent(command);
        }
    });
}

void qbMainFrame::UpdateLayout()
{
    // While the layout is frozen, pane changes wait in the manager until a later Update applies
    // them together.
    if (!IsLayoutFrozen())
        m_dockingManager.Update();
}

bool qbMainFrame::IsPaneShown(const wxString& name) const
{
    // The docking manager's lookup is not const, though it changes nothing.
    wxAuiPaneInfo& pane = const_cast<qbAuiManager&>(m_dockingManager).GetPane(name);
    return pane.IsOk() && pane.window && pane.IsShown();
}

bool qbMainFrame::IsOrganizerShown() const
{
    // The member is tested first because an undocked frame makes none of these panes; the
    // questions below work the same way.
    return m_organizer && IsPaneShown(wxT("Organizer"));
}

bool qbMainFrame::IsControlPanelShown() const
{
    return m_controlPanel && IsPaneShown(wxT("Control Panel"));
}

bool qbMainFrame::IsOutputShown() const
{
    return m_outputWindow && IsPaneShown(wxT("Output"));
}

bool qbMainFrame::IsLogPageShown() const
{
    // A pane open at another page counts as no here, and StoreSettings saves this answer as
    // ShowLogWindow.
    return IsOutputShown() && m_outputWindow->GetSelection() == qbOUTPUT_PAGE_LOG;
}

bool qbMainFrame::IsBookshelfShown() const
{
    return m_bookshelf && IsPaneShown(wxT("Bookshelf"));
}

bool qbMainFrame::IsMultihelpShown() const
{
    return m_helpSearchPanel && IsPaneShown(wxT("Multihelp"));
}

wxSize qbMainFrame::PaneSize(const wxString& name) const
{
    wxAuiPaneInfo& pane = const_cast<qbAuiManager&>(m_dockingManager).GetPane(name);
    // The window's present size, not the best size it was added with, so a drag of the sash is
    // what gets remembered. A pane that is not there gives -1 by -1; StoreSettings asks only about
    // shown ones.
    return pane.IsOk() && pane.window ? pane.window->GetSize() : wxDefaultSize;
}

void qbMainFrame::DeleteTemporaryFile()
{
    if (!m_temporaryFile.empty() && wxFileName::FileExists(m_temporaryFile))
        wxRemoveFile(m_temporaryFile);
    m_temporaryFile.clear();
}

void qbMainFrame::StoreSettings()
{
    if (auto* palette = wxDynamicCast(m_editorPalette, wxAuiNotebook))
        qbFrameHost::Get().WriteSettingInt(wxT("Windows/EditorPaletteTabIndex"), palette->GetSelection());
    if (auto* palette = wxDynamicCast(m_editorPalette, qbEditorPalette); palette && palette->GetStylesList())
        qbFrameHost::Get().WriteSettingBool(wxT("Windows/ShowEditorPaletteStyleDescription"),
                                            palette->GetStylesList()->IsDescriptionShown());

    tsProjectManager* manager = tsProjectManager::Get();
    // Only a normal window's rectangle is kept: saving a maximised or minimised one would lose the
    // size to return to.
    if (manager && !IsIconized() && !IsMaximized()) {
        wxSize size = GetSize();
#ifdef __WXGTK__
        // The next start gives this size to a window whose frame the window manager has not yet
        // measured, so it becomes the size inside the frame: stored with the frame, it would grow
        // by the frame at every start, and the window manager would push it up the screen to
        // keep it on it. The position is the frame's corner either way.
        GTKDoGetSize(&size.x, &size.y);
#endif
        manager->SetMainWindowRect(wxRect(GetPosition(), size));
    }

    // Only CreateMainLayout sets m_homeWindow, so this test keeps a frame without these panes from
    // saving them as hidden. Sizes are written just for shown panes; a hidden one keeps the size
    // stored earlier.
    if (m_homeWindow) {
        qbFrameHost::Get().WriteSettingBool(wxT("Windows/ShowOrganizer"), IsOrganizerShown());
        qbFrameHost::Get().WriteSettingBool(wxT("Windows/ShowControlPanel"), IsControlPanelShown());
        qbFrameHost::Get().WriteSettingBool(wxT("Windows/ShowLogWindow"), IsLogPageShown());
        if (IsOrganizerShown()) {
            const wxSize size = PaneSize(wxT("Organizer"));
            qbFrameHost::Get().WriteSettingInt(wxT("Windows/OrganizerWidth"), size.x);
            qbFrameHost::Get().WriteSettingInt(wxT("Windows/OrganizerHeight"), size.y);
        }
        // With both panes shown the control panel's width wins.
        if (IsControlPanelShown()) {
            const wxSize size = PaneSize(wxT("Control Panel"));
            qbFrameHost::Get().WriteSettingInt(wxT("Windows/OrganizerWidth"), size.x);
            qbFrameHost::Get().WriteSettingInt(wxT("Windows/ControlPanelHeight"), size.y);
        }
    }
    if (IsBookshelfShown())
        qbFrameHost::Get().WriteSettingInt(wxT("Windows/HelpWindowWidth"), PaneSize(wxT("Bookshelf")).x);
    qbFrameHost::Get().WriteSettingBool(wxT("Misc/ShowMultiHelp"), IsMultihelpShown());
    if (auto* palette = wxDynamicCast(m_helpSearchPanel, wxMultiHelpPanel))
        qbFrameHost::Get().WriteSettingBool(wxT("Misc/ShowMultiHelpOptions"), palette->GetOptionsShown());
    // Both help panes write the same key, so with both open the search pane's width, written last,
    // is the one kept.
    if (IsMultihelpShown())
        qbFrameHost::Get().WriteSettingInt(wxT("Windows/HelpWindowWidth"), PaneSize(wxT("Multihelp")).x);
}

namespace {

// Whether the window is a field the user types text into, whose Ctrl and Alt keys are its own.
bool TakesTypedKeys(wxWindow* window)
{
    // A read-only view such as the log gives false, so its keys can reach the menus.
    if (auto* editor = wxDynamicCast(window, wxRichTextCtrl))
        return editor->IsEditable();
    // A search field or a combo box may give the keyboard to the text field inside it.
    for (wxWindow* current : {window, window->GetParent()}) {
        // wxTextEntry is outside the wxObject classes, so wxDynamicCast cannot find it and the C++
        // cast is needed. The nearest text entry decides; a null parent simply fails the cast.
        if (auto* entry = dynamic_cast<wxTextEntry*>(current))
            return entry->IsEditable();
    }
    return false;
}

} // namespace

bool qbMainFrame::SendMainMenuKey(const wxKeyEvent& event)
{
    auto* window = wxDynamicCast(event.GetEventObject(), wxWindow);
    // Keys from a dialog or a floating pane belong to another top-level window and are left alone.
    // False tells the caller the key was not used.
    if (!window || window == this || wxGetTopLevelParent(window) != this)
        return false;
    const int code = event.GetKeyCode();
    // In an editable field F5 still goes on to the menus, but Ctrl+B stays with the field.
    if (TakesTypedKeys(window) && !(code >= WXK_F1 && code <= WXK_F24))
        return false;
    return SendMenuKey(window, event);
}

bool qbMainFrame::CloseFrame()
{
    if (m_mainWindow) {
        if (wxCountdownTimer* timer = wxCountdownTimer::GetAppTimer(); timer && timer->IsRunning())
            timer->Stop();
        DeleteTemporaryFile();
        // Stored before the handler is asked, so the settings are written even when closing is
        // then refused, and while the panes still have their sizes.
        StoreSettings();
    }

    Update();
    if (IsFullScreen())
        ShowFullScreen(false);
    // Read after leaving full screen, so it tells the state underneath: 3 for maximised, 2 for
    // minimised, 1 for neither.
    if (m_mainWindow)
        qbFrameHost::Get().SetWindowState(IsMaximized() ? 3 : IsIconized() ? 2 : 1);

    tsFrameEventHandler* handler = GetFrameEventHandler();
    // A refusal, or a frame without a handler, leaves the window open and visible.
    if (!handler || !handler->CloseFrame())
        return false;

    Hide();
    if (m_mainWindow)
        qbFrameHost::Get().ClearTopWindow(this);
    return true;
}

void qbMainFrame::OnShowDesktop(wxCommandEvent&)
{
    // The stand-in page is empty: bringing it forward would only blank the document area.
    if (m_homeIsStandIn) {
        ShowUnavailableMessage(_("The Home window"));
        return;
    }
    qbFrameHost::Get().RunToolLink(wxT("tool:desktop"));
}

void qbMainFrame::OnShowScrapbook(wxCommandEvent&)
{
    qbFrameHost::Get().RunToolLink(wxT("tool:scraps"));
}
