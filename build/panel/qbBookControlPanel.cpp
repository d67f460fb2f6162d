/*
 * Shows the current project's build configurations, cover and generated book files on two notebook
 * pages, and starts compiling, checking, launching and viewing from there. Handlers ask
 * CurrentProject for the project when they run, and OnIdle compares it with what is shown,
 * refilling through ShowProject and RefreshFileList when they differ. ShowProject fills the choice
 * before SelectConfiguration marks an entry, makes it the project's current one and draws the
 * cover. m_updating is set meanwhile, so that selection events caused by the filling are ignored.
 * List items carry their index in m_rows as item data, so sorting moves items but not records.
 * Create must have built the controls before the project and file list methods run.
 */
#include "build/panel/qbBookControlPanel.h"

#include "ui/ControlHelp.h"

#include "build/qbBookBuilder.h"
#include "build/qbBookGeneration.h"
#include "foundation/DisplayScaling.h"
#include "foundation/HelpTip.h"
#include "framework/tsProjectManager.h"
#include "project/ProjectAppServices.h"
#include "project/cdCoverDesign.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "project/wxKeywordProvider.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxUICustomization.h"

#include <wx/app.h>
#include <wx/artprov.h>
#include <wx/aui/auibook.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/dcbuffer.h>
#include <wx/filename.h>
#include <wx/imaglist.h>
#include <wx/listctrl.h>
#include <wx/msgdlg.h>
#include <wx/scrolwin.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>
#include <wx/wrapsizer.h>

#include <algorithm>

namespace {

const int kControlPanelTopic = 1285;
// OnLaunch sends this as a menu id to the top window, so it has to equal the id handled there; a
// mismatch would go unnoticed, as the result of ProcessEvent is not looked at.
const int kLaunchCommand = 1273;
// Kept free on each side, so the cover has 6 pixels less than the window in both directions.
const int kCoverMargin = 3;

// The configuration's cover, fitted into the window with a small margin; a click asks for the
// cover settings.
class CoverView : public wxWindow
{
public:
    // The picture is scaled to the window, so a resize has to repaint the whole area and not just
    // the newly uncovered strip.
    CoverView(wxWindow* parent, wxWindowID id, const wxSize& size)
        : wxWindow(parent, id, wxDefaultPosition, size, wxBORDER_THEME | wxFULL_REPAINT_ON_RESIZE)
    {
        // wxAutoBufferedPaintDC requires this style, and it has to be set before the first paint.
        // OnPaint then has to fill the background itself.
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        Bind(wxEVT_PAINT, &CoverView::OnPaint, this);
        // The click is turned into a button event with this window's id. Command events travel up
        // through the parents, so it reaches the panel's event table entry for ID_COVER like a
        // click on a real button.
        Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) {
            wxCommandEvent click(wxEVT_BUTTON, GetId());
            click.SetEventObject(this);
            ProcessWindowEvent(click);
        });
    }
    void SetBitmap(const wxBitmap& bitmap)
    {
        m_bitmap = bitmap;
        Refresh();
    }
    const wxBitmap& GetBitmap() const { return m_bitmap; }
    // Keeps the cover out of the Tab order and stops a click on it from taking the focus from
    // another control.
    bool AcceptsFocus() const override { return false; }

private:
    void OnPaint(wxPaintEvent&)
    {
        wxAutoBufferedPaintDC dc(this);
        dc.SetBackground(wxBrush(GetParent()->GetBackgroundColour()));
        dc.Clear();
        // May come out zero or negative in a very small pane; the test below then leaves just the
        // cleared background, as it does when there is no bitmap.
        const wxSize area = GetClientSize() - wxSize(2 * kCoverMargin, 2 * kCoverMargin);
        if (!m_bitmap.IsOk() || area.x < 1 || area.y < 1 || m_bitmap.GetWidth() < 1 || m_bitmap.GetHeight() < 1)
            return;
        // The smaller ratio makes both sides fit and keeps the proportions. In a 306 by 506 window
        // the area is 300 by 500; a 600 by 800 bitmap gives 0.5 and 0.625, so 0.5 is taken, the
        // picture is drawn at 300 by 400, and its corner lies at (3, 53).
        const double scale = std::min(double(area.x) / m_bitmap.GetWidth(), double(area.y) / m_bitmap.GetHeight());
        // A very long, thin picture could round down to zero on one side, which wxImage::Scale
        // does not accept, so each side is at least one pixel.
        const wxSize shown(std::max(1, int(m_bitmap.GetWidth() * scale)), std::max(1, int(m_bitmap.GetHeight() * scale)));
        const wxImage image = m_bitmap.ConvertToImage().Scale(shown.x, shown.y, wxIMAGE_QUALITY_HIGH);
        dc.DrawBitmap(wxBitmap(image), (GetClientSize().x - shown.x) / 2, (GetClientSize().y - shown.y) / 2, true);
    }

    wxBitmap m_bitmap;
};

// Silver inside a black border: a design that could not be drawn.
wxBitmap PlaceholderCover()
{
    wxImage image(70, 100);
    image.SetRGB(wxRect(0, 0, 70, 100), 0, 0, 0);
    // Inset by 2 pixels on each side (70 - 4 = 66 and 100 - 4 = 96), which leaves the black fill
    // visible as the border. The two fills must stay in this order.
    image.SetRGB(wxRect(2, 2, 66, 96), 0xC0, 0xC0, 0xC0);
    return wxBitmap(image);
}

// Goes by the extension alone, in any letter case: "Book.EPUB" counts, "Book.mobi" does not. The
// file is not opened, and need not exist.
bool IsArchiveBook(const wxString& path)
{
    static const wxString kinds[] = {"epub", "zip", "odt", "htb", "textpack", "cbz"};
    const wxString extension = wxFileName(path).GetExt().Lower();
    return std::find(std::begin(kinds), std::end(kinds), extension) != std::end(kinds);
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(qbBookControlPanel, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(qbBookControlPanel, wxPanel)
    EVT_IDLE(qbBookControlPanel::OnIdle)
    EVT_COMBOBOX(ID_CONFIGURATION, qbBookControlPanel::OnConfigurationSelected)
    EVT_BUTTON(ID_EDIT_CONFIGURATION, qbBookControlPanel::OnEditConfiguration)
    EVT_BUTTON(ID_COVER, qbBookControlPanel::OnCoverClicked)
    EVT_BUTTON(ID_COMPILE, qbBookControlPanel::OnCompile)
    EVT_BUTTON(ID_CHECK, qbBookControlPanel::OnCheck)
    EVT_BUTTON(ID_LAUNCH, qbBookControlPanel::OnLaunch)
    EVT_BUTTON(ID_FOLDER_LOCATION, qbBookControlPanel::OnFolderLocation)
    EVT_BUTTON(ID_PREVIEW_FILE, qbBookControlPanel::OnPreviewFile)
    EVT_BUTTON(ID_EXAMINE, qbBookControlPanel::OnExamine)
    EVT_LIST_ITEM_ACTIVATED(ID_FILE_LIST, qbBookControlPanel::OnFileActivated)
    EVT_LIST_COL_CLICK(ID_FILE_LIST, qbBookControlPanel::OnSortColumn)
    EVT_AUINOTEBOOK_ALLOW_DND(ID_NOTEBOOK, qbBookControlPanel::OnAllowNotebookDnD)
    EVT_UPDATE_UI(ID_CONFIGURATION, qbBookControlPanel::OnUpdateProjectChoice)
    EVT_UPDATE_UI(ID_EDIT_CONFIGURATION, qbBookControlPanel::OnUpdateConfigurationButton)
    EVT_UPDATE_UI(ID_COMPILE, qbBookControlPanel::OnUpdateConfigurationButton)
    EVT_UPDATE_UI(ID_LAUNCH, qbBookControlPanel::OnUpdateConfigurationButton)
    EVT_UPDATE_UI(ID_CHECK, qbBookControlPanel::OnUpdateCheck)
    EVT_UPDATE_UI(ID_FOLDER_LOCATION, qbBookControlPanel::OnUpdateRowButton)
    EVT_UPDATE_UI(ID_PREVIEW_FILE, qbBookControlPanel::OnUpdateRowButton)
    EVT_UPDATE_UI(ID_EXAMINE, qbBookControlPanel::OnUpdateExamine)
wxEND_EVENT_TABLE()
// clang-format on

qbBookControlPanel::qbBookControlPanel() = default;

// The result of Create is dropped here. Code that must know whether the window was made should use
// the default constructor and call Create itself.
qbBookControlPanel::qbBookControlPanel(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                       long style)
{
    Create(parent, id, pos, size, style);
}

bool qbBookControlPanel::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                long style)
{
    // The child controls need an existing parent window, so nothing is built when this fails.
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    Centre();
    return true;
}

bool qbBookControlPanel::ShowToolTips()
{
    wxUICustomization* customization = wxMessageDialogEx::GetUICustomization();
    // Tool tips are shown unless a customization object exists and turns them off.
    return !customization || customization->ShowToolTips();
}

// Builds both pages with all their controls. Each page is made as a child of the notebook, filled,
// and then added as a tab.
void qbBookControlPanel::CreateControls()
{
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    m_notebook = new wxAuiNotebook(this, ID_NOTEBOOK, wxDefaultPosition, wxSize(100, 300),
                                   wxAUI_NB_TOP | wxAUI_NB_TAB_MOVE | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_EXTERNAL_MOVE |
                                       wxAUI_NB_SCROLL_BUTTONS | wxBORDER_NONE);
    top->Add(m_notebook, 1, wxGROW, 0);
    const long adjustment = qbBuildHost::Get().GetAdvancedSettingLong("Small text size adjustment", 0);
    if (adjustment != 0) {
        wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
        // The setting is added to the system font's size, with 1 point as the floor: a 9 point
        // font with -2 gives 7, with -12 it gives 1. A setting of 0 leaves the notebook's own font
        // alone.
        font.SetPointSize(std::max(1, font.GetPointSize() + int(adjustment)));
        m_notebook->SetFont(font);
    }
    const int border = 5;

    m_buildPage = new wxScrolledWindow(m_notebook, ID_BUILD_PAGE, wxDefaultPosition, wxDefaultSize,
                                       wxTAB_TRAVERSAL | wxVSCROLL);
    // A scrolled window does not scroll until it has a scroll rate; with one, controls below the
    // edge of a low pane can still be reached.
    m_buildPage->SetScrollRate(10, 10);
    auto* build = new wxBoxSizer(wxVERTICAL);
    m_buildPage->SetSizer(build);
    m_coverViewer = new CoverView(m_buildPage, ID_COVER, wxSize(50, 50));
    // The only item on this page with a stretch factor, so the cover takes whatever height the
    // other rows leave.
    build->Add(m_coverViewer, 1, wxGROW | wxALL, border);
    build->Add(new wxStaticText(m_buildPage, wxID_STATIC, _("Configuration:")), 0, wxLEFT | wxRIGHT | wxTOP,
               border);
    auto* choiceRow = new wxBoxSizer(wxHORIZONTAL);
    build->Add(choiceRow, 0, wxGROW | wxALL, border);
    // Read-only, because an entry's position stands for the index of a configuration in the
    // project. FillConfigurations adds the entries in that order, and the selection code relies on
    // it.
    m_configurationChoice = new wxComboBox(m_buildPage, ID_CONFIGURATION, wxString(), wxDefaultPosition,
                                           wxSize(80, -1), 0, nullptr, wxCB_READONLY, wxDefaultValidator,
                                           "configurations");
    SetControlHelpAndTip(m_configurationChoice, _("Choose a configuration."));
    choiceRow->Add(m_configurationChoice, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, border);
    // The page passed in has to be the window that the row's sizer lays out. No handler is bound
    // here: the click travels up to the panel, whose event table picks the method by id.
    auto button = [this](wxWindow* page, wxSizer* row, wxWindowID id, const wxString& label, const wxString& help) {
        auto* made = new wxButton(page, id, label, wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
        SetControlHelpAndTip(made, help);
        row->Add(made, 0, wxALIGN_CENTER_VERTICAL | wxALL, 2);
    };
    button(m_buildPage, choiceRow, ID_EDIT_CONFIGURATION, _("Edit"), _("Edit the selected configuration."));
    // A narrow pane puts the buttons on two lines rather than cutting them off.
    auto* buttons = new wxWrapSizer(wxHORIZONTAL);
    build->Add(buttons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, border);
    button(m_buildPage, buttons, ID_COMPILE, _("Compile"), _("Compile the selected configuration."));
    button(m_buildPage, buttons, ID_CHECK, _("Check"), _("Check the compiled book."));
    button(m_buildPage, buttons, ID_LAUNCH, _("Launch"), _("Launch the compiled book."));
    m_notebook->AddPage(m_buildPage, _("Build"));

    m_filesPage = new wxPanel(m_notebook, ID_FILES_PAGE, wxDefaultPosition, wxDefaultSize,
                              wxTAB_TRAVERSAL | wxBORDER_NONE);
    auto* files = new wxBoxSizer(wxVERTICAL);
    m_filesPage->SetSizer(files);
    files->Add(new wxStaticText(m_filesPage, wxID_STATIC, _("Available book files:")), 0,
               wxLEFT | wxRIGHT | wxTOP, border);
    // Single selection is what lets SelectedRow answer with one row.
    m_fileList = new wxListCtrl(m_filesPage, ID_FILE_LIST, wxDefaultPosition, wxSize(100, 100),
                                wxLC_REPORT | wxLC_SINGLE_SEL, wxDefaultValidator, "book files");
    SetControlHelpAndTip(m_fileList, _("Files that have been generated."));
    files->Add(m_fileList, 1, wxGROW | wxALL, border);
    // The order is fixed by number elsewhere: RefreshFileList fills columns 1 to 4,
    // SelectedFilePath reads the name from 0 and the folder from 4, and OnSortColumn passes the
    // clicked number to CompareBookFileRows. The titles are only marked for translation here and
    // are translated when the columns are inserted.
    const struct
    {
        const char* title;
        int width;
    } columns[] = {{wxTRANSLATE("File"), 120},
                   {wxTRANSLATE("Type"), 50},
                   {wxTRANSLATE("Created"), 120},
                   {wxTRANSLATE("Configuration"), 100},
                   {wxTRANSLATE("Folder"), 200}};
    for (size_t i = 0; i < WXSIZEOF(columns); ++i)
        m_fileList->InsertColumn(static_cast<long>(i), wxGetTranslation(columns[i].title), wxLIST_FORMAT_LEFT,
                                 columns[i].width);
    const int iconSize = GetNearestIconSize(wxSize(ScaleForDPI(16), ScaleForDPI(16))).x;
    auto* images = new wxImageList(iconSize, iconSize);
    wxBitmap icon = wxArtProvider::GetBitmap("qbART_DOCUMENT_PROJECT", wxART_OTHER, wxSize(iconSize, iconSize));
    // Falls back to the standard file icon when no art provider supplies the project's own, so
    // that the image list gets a picture for index 0, which the rows use.
    if (!icon.IsOk())
        icon = wxArtProvider::GetBitmap(wxART_NORMAL_FILE, wxART_OTHER, wxSize(iconSize, iconSize));
    images->Add(icon);
    // AssignImageList hands the image list over to the control, which deletes it; it must not be
    // deleted here as well.
    m_fileList->AssignImageList(images, wxIMAGE_LIST_SMALL);
    auto* fileButtons = new wxWrapSizer(wxHORIZONTAL);
    files->Add(fileButtons, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, border);
    button(m_filesPage, fileButtons, ID_FOLDER_LOCATION, _("Folder Location"),
           _("Open the folder containing the selected book."));
    button(m_filesPage, fileButtons, ID_PREVIEW_FILE, _("Preview File"), _("View the selected book."));
    button(m_filesPage, fileButtons, ID_EXAMINE, _("Examine"), _("Show the files inside the book (Epub only)."));
    m_notebook->AddPage(m_filesPage, _("Files"));

    HelpTip tip(_("Control Panel"));
    tip.m_text = _("Build and view your books here.");
    tip.AddTopic(kControlPanelTopic);
    SetHelpText(tip.ToHtml());
}

// Sends the focus to the control most useful on the page shown: the file list on the Files page,
// else the configuration choice. The choice is disabled while no project is open, and then the
// panel takes the focus itself.
void qbBookControlPanel::SetFocus()
{
    if (m_notebook && m_notebook->GetCurrentPage() == m_filesPage)
        m_fileList->SetFocus();
    else if (m_configurationChoice && m_configurationChoice->IsEnabled())
        m_configurationChoice->SetFocus();
    else
        wxPanel::SetFocus();
}

// Null when there is no project manager, no open project, or a current project of another class.
// Callers have to test the result.
qbProject* qbBookControlPanel::CurrentProject() const
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
}

bool qbBookControlPanel::FillConfigurations(qbProject* project)
{
    // Makes OnConfigurationSelected ignore events that come while the list is rebuilt; otherwise
    // one could change the project's current configuration.
    m_updating = true;
    // Clearing also drops the selection, so a caller has to select an entry afterwards, as
    // ShowProject does.
    m_configurationChoice->Clear();
    if (project) {
        qbBuildConfigurations& configurations = project->GetProjectData().m_configurations;
        for (int i = 0; i < configurations.GetCount(); ++i)
            m_configurationChoice->Append(configurations.GetItem(i)->GetName());
    }
    m_updating = false;
    return true;
}

// Null empties the choice and the cover. The file list is not touched; OnIdle refreshes it
// separately when the project itself has changed.
bool qbBookControlPanel::ShowProject(qbProject* project, int reason)
{
    FillConfigurations(project);
    // Comes after the filling, because an entry can be selected only once it is in the choice.
    // With kCoverDrawnByCaller as the reason, the cover is left for the caller to draw.
    SelectConfiguration(project, project ? project->GetCurrentConfigurationIndex() : -1, true,
                        reason != kCoverDrawnByCaller);
    // OnIdle compares this with the project's file name. Storing an empty string for no project
    // also keeps OnIdle from clearing the panel again on every idle event.
    m_projectPath = project ? project->GetFilename() : wxString();
    return true;
}

// Makes the configuration the project's current one, not just the one shown. selectInChoice is
// false when the user picked the entry, as the choice shows it already. m_updating has to be
// cleared on every way out, or later selections by the user would be ignored.
void qbBookControlPanel::SelectConfiguration(qbProject* project, int index, bool selectInChoice, bool refreshCover)
{
    m_updating = true;
    if (selectInChoice && project && index >= 0 && static_cast<unsigned>(index) < m_configurationChoice->GetCount())
        m_configurationChoice->SetSelection(index);
    if (!project) {
        static_cast<CoverView*>(m_coverViewer)->SetBitmap(wxNullBitmap);
        m_updating = false;
        return;
    }
    qbBuildConfigurations& configurations = project->GetProjectData().m_configurations;
    // An index past the end falls back to the first configuration: 5 with three configurations
    // becomes 0. With none at all it also becomes 0, and the null test further down ends the call.
    if (index >= configurations.GetCount())
        index = 0;
    // A negative index changes neither the project nor the cover.
    if (index < 0) {
        m_updating = false;
        return;
    }
    // Has to be read before the new index is set, or the comparison at the end would never see a
    // change.
    const int oldIndex = project->GetCurrentConfigurationIndex();
    project->SetCurrentConfigurationIndex(index);
    qbBuildConfiguration* configuration = configurations.GetCount() > 0 ? configurations.GetItem(index) : nullptr;
    if (!configuration) {
        m_updating = false;
        return;
    }
    // Selects again because the index may have been brought back to 0 since the first attempt,
    // which skips an index beyond the choice.
    if (selectInChoice && static_cast<unsigned>(index) < m_configurationChoice->GetCount())
        m_configurationChoice->SetSelection(index);
    if (refreshCover) {
        cdCoverDesigns& designs = project->GetProjectData().m_coverDesigns;
        // When the configuration's design is not found by name, the project's first design stands
        // in. The pointer stays null if the project has no designs, and ShowCoverDesign then shows
        // the placeholder.
        cdCoverDesign* design = designs.FindDesign(configuration->GetString("Cover design"));
        if (!design && designs.GetCount() > 0)
            design = designs.GetItem(0);
        ShowCoverDesign(*project, design);
    }
    // Another configuration may name another style sheet for the open documents.
    if (index != oldIndex)
        qbProjectAppServices::Get().UpdateProjectCustomisations(project);
    m_updating = false;
}

void qbBookControlPanel::ShowCoverDesign(qbProject& project, cdCoverDesign* design)
{
    if (!design) {
        // A project without any design still shows where its cover would be.
        if (project.GetProjectData().m_coverDesigns.GetCount() == 0)
            static_cast<CoverView*>(m_coverViewer)->SetBitmap(PlaceholderCover());
        // Null in a project that does have designs leaves the previous cover in place.
        return;
    }
    // Holds a pointer to the project's own basic info and has to live until the rendering below is
    // done.
    const ebEpubKeywordProvider keywords(&project.GetProjectData().m_basicInfo);
    const bool outlines = design->GetShowOutlines();
    // The flag belongs to the project's design, so it is switched off just for this picture and
    // put back afterwards. Leaving it changed would alter how the design is shown elsewhere.
    design->SetShowOutlines(false);
    const wxBitmap bitmap = design->RenderToBitmap(&keywords, 600, 800, true, true);
    design->SetShowOutlines(outlines);
    // CoverView does the fitting when it paints, so a resize of the pane does not need the design
    // rendered again.
    static_cast<CoverView*>(m_coverViewer)->SetBitmap(bitmap.IsOk() ? bitmap : PlaceholderCover());
    Layout();
}

// Items and records are emptied together, as each item's data is an index into m_rows. Null just
// leaves both empty.
bool qbBookControlPanel::RefreshFileList(qbProject* project)
{
    m_fileList->DeleteAllItems();
    m_rows.Clear();
    if (!project)
        return true;
    CollectBookFiles(*project, qbBuildHost::Get().GetKindleGenerationMode(), m_rows);
    for (size_t i = 0; i < m_rows.GetCount(); ++i) {
        const qbBookFileListData& row = m_rows[i];
        const long item = m_fileList->InsertItem(static_cast<long>(i), row.m_fileName, 0);
        // Set while position and index are still equal. After a sort this number is the one
        // remaining link from an item to its record.
        m_fileList->SetItemData(item, static_cast<long>(i));
        m_fileList->SetItem(item, 1, row.m_type);
        // A record without a valid time gets an empty cell, since an invalid wxDateTime must not
        // be formatted.
        m_fileList->SetItem(item, 2, row.m_time.IsValid() ? row.m_time.Format("%x %H:%M") : wxString());
        m_fileList->SetItem(item, 3, row.m_configuration);
        m_fileList->SetItem(item, 4, row.m_folder);
    }
    // Selects the first row, so the buttons that need a row can be used at once.
    if (m_fileList->GetItemCount() > 0)
        m_fileList->SetItemState(0, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                                 wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
    return true;
}

// The row's position as shown, or -1 when none is selected. After a sort it is no longer an index
// into m_rows.
int qbBookControlPanel::SelectedRow() const
{
    return static_cast<int>(m_fileList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
}

wxString qbBookControlPanel::SelectedFilePath() const
{
    const int row = SelectedRow();
    if (row < 0)
        return wxString();
    // Reads the texts of the shown row rather than m_rows, so the path is right after a sort too.
    return wxFileName(m_fileList->GetItemText(row, 4), m_fileList->GetItemText(row, 0)).GetFullPath();
}

void qbBookControlPanel::OnIdle(wxIdleEvent& event)
{
    // Lets other idle handling go on; without it, an idle event handled here would stop at this
    // panel.
    event.Skip();
    // A hidden panel does no work and catches up on the first idle event after it is shown.
    if (!IsShownOnScreen())
        return;
    qbProject* project = CurrentProject();
    // Projects are told apart by file name, so a project saved under another name is also treated
    // as a new one, and its files are collected again.
    if (project && project->GetFilename() != m_projectPath) {
        ShowProject(project, 1);
        RefreshFileList(project);
    } else if (project && !ShowsConfigurationsOf(*project)) {
        // The project properties, a script or the toolbar changed the list or the choice.
        ShowProject(project, 1);
    } else if (!project && !m_projectPath.empty()) {
        ShowProject(nullptr, 1);
        // The files of a project that is gone are of no use to act on.
        RefreshFileList(nullptr);
    }
}

// Runs on idle events, so it only compares and changes nothing. The counts are compared first,
// which keeps the indexes used on the choice below within its range.
bool qbBookControlPanel::ShowsConfigurationsOf(qbProject& project) const
{
    qbBuildConfigurations& configurations = project.GetProjectData().m_configurations;
    if (static_cast<int>(m_configurationChoice->GetCount()) != configurations.GetCount())
        return false;
    const int current = project.GetCurrentConfigurationIndex();
    // An index outside the list is not compared, as the choice cannot show it. With no
    // configurations and a current index of 0, for example, the choice answers -1, and a
    // comparison would make OnIdle refill the panel again and again.
    if (current >= 0 && current < configurations.GetCount() && m_configurationChoice->GetSelection() != current)
        return false;
    for (int i = 0; i < configurations.GetCount(); ++i)
        if (m_configurationChoice->GetString(static_cast<unsigned>(i)) != configurations.GetItem(i)->GetName())
            return false;
    return true;
}

void qbBookControlPanel::OnConfigurationSelected(wxCommandEvent& event)
{
    // A project that has gone meanwhile arrives as null, which SelectConfiguration accepts.
    if (!m_updating)
        SelectConfiguration(CurrentProject(), event.GetSelection(), false, true);
}

void qbBookControlPanel::OnEditConfiguration(wxCommandEvent&)
{
    if (qbProject* project = CurrentProject())
        project->ShowPropertiesDialog(wxGetTopLevelParent(this), project->GetCurrentConfiguration(),
                                      "Configurations", wxString());
}

void qbBookControlPanel::OnCoverClicked(wxCommandEvent&)
{
    if (qbProject* project = CurrentProject())
        project->ShowPropertiesDialog(wxTheApp ? wxTheApp->GetTopWindow() : nullptr,
                                      project->GetCurrentConfiguration(), "Cover", wxString());
}

void qbBookControlPanel::OnCompile(wxCommandEvent&)
{
    qbProject* project = CurrentProject();
    // Without a project or a current configuration nothing happens. The builder is a temporary
    // that lives until Compile returns.
    if (qbBuildConfiguration* configuration = project ? project->GetCurrentConfiguration() : nullptr)
        qbBookBuilder(*project).Compile(wxArrayInt(), configuration, nullptr, wxString(), false, nullptr, nullptr);
}

void qbBookControlPanel::OnCheck(wxCommandEvent&)
{
    qbProject* project = CurrentProject();
    if (qbBuildConfiguration* configuration = project ? project->GetCurrentConfiguration() : nullptr)
        qbBookBuilder(*project).CheckEbook(configuration, true);
}

void qbBookControlPanel::OnLaunch(wxCommandEvent&)
{
    // The Book menu's Launch command does it, for the same configuration.
    wxWindow* frame = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    if (frame && CurrentProject()) {
        wxCommandEvent launch(wxEVT_MENU, kLaunchCommand);
        launch.SetEventObject(frame);
        // Goes through GetEventHandler so that handlers pushed onto the frame get the command as
        // well. ProcessEvent handles it at once, before this method returns.
        frame->GetEventHandler()->ProcessEvent(launch);
    }
}

void qbBookControlPanel::OnFolderLocation(wxCommandEvent&)
{
    const int row = SelectedRow();
    const wxString folder = row < 0 ? wxString() : m_fileList->GetItemText(row, 4);
    // The folder may have been removed since the list was filled, so it is looked for again before
    // it is opened.
    if (!folder.empty() && wxDirExists(folder))
        wxLaunchDefaultApplication(folder);
}

void qbBookControlPanel::OnPreviewFile(wxCommandEvent&)
{
    const wxString path = SelectedFilePath();
    if (!path.empty() && wxFileExists(path))
        wxLaunchDefaultApplication(path);
}

void qbBookControlPanel::OnFileActivated(wxListEvent&)
{
    // An empty event will do, as OnPreviewFile ignores its argument and works from the selected
    // row.
    wxCommandEvent preview;
    OnPreviewFile(preview);
}

void qbBookControlPanel::OnExamine(wxCommandEvent&)
{
    const wxString path = SelectedFilePath();
    if (!CurrentProject() || path.empty())
        return;
    // Tested before the file's existence: a selected "mobi" file gets the message even if it has
    // been deleted, while a missing Epub file does nothing.
    if (!IsArchiveBook(path)) {
        wxMessageBox(_("Sorry, this operation only works for Epub files."), _("Examine Ebook"),
                     wxOK | wxICON_INFORMATION, wxGetTopLevelParent(this));
        return;
    }
    if (wxFileExists(path))
        qbModule::OpenInBookViewer(path);
}

void qbBookControlPanel::OnSortColumn(wxListEvent& event)
{
    wxBusyCursor busy;
    struct Sorting
    {
        const qbBookFileListDataArray* rows;
        int column;
    } sorting{&m_rows, event.GetColumn()};
    // The lambda captures nothing, because SortItems takes a plain function pointer; the records
    // and the column travel through the data argument instead. SortItems finishes before it
    // returns, so the address of a local struct is valid throughout. m_rows keeps its order, so
    // the item data stays right.
    m_fileList->SortItems(
        [](wxIntPtr first, wxIntPtr second, wxIntPtr data) -> int {
            const auto* how = reinterpret_cast<const Sorting*>(data);
            // Item data that does not point into m_rows compares as equal instead of reading
            // outside the array.
            if (first < 0 || second < 0 || static_cast<size_t>(first) >= how->rows->GetCount() ||
                static_cast<size_t>(second) >= how->rows->GetCount())
                return 0;
            return CompareBookFileRows((*how->rows)[static_cast<size_t>(first)],
                                       (*how->rows)[static_cast<size_t>(second)], how->column);
        },
        reinterpret_cast<wxIntPtr>(&sorting));
}

void qbBookControlPanel::OnAllowNotebookDnD(wxAuiNotebookEvent& event)
{
    // wxAuiNotebook refuses tabs dragged from another notebook unless this event is allowed.
    event.Allow();
}

void qbBookControlPanel::OnUpdateProjectChoice(wxUpdateUIEvent& event)
{
    // Also decides where SetFocus goes, as it passes over a disabled choice.
    event.Enable(CurrentProject() != nullptr);
}

void qbBookControlPanel::OnUpdateConfigurationButton(wxUpdateUIEvent& event)
{
    event.Enable(CurrentProject() && m_configurationChoice->GetSelection() != wxNOT_FOUND);
}

void qbBookControlPanel::OnUpdateCheck(wxUpdateUIEvent& event)
{
    qbProject* project = CurrentProject();
    const qbBuildConfiguration* configuration = project ? project->GetCurrentConfiguration() : nullptr;
    // Checking needs something to check: the configuration must produce an Epub file under the
    // host's current Kindle generation mode, or a Kindle book.
    event.Enable(configuration && m_configurationChoice->GetSelection() != wxNOT_FOUND &&
                 (configuration->ProducesEpubFile(qbBuildHost::Get().GetKindleGenerationMode()) ||
                  configuration->GetGenerateKindle()));
}

void qbBookControlPanel::OnUpdateRowButton(wxUpdateUIEvent& event)
{
    // Needs no project, since Folder Location and Preview File work from the texts of the selected
    // row.
    event.Enable(SelectedRow() >= 0);
}

void qbBookControlPanel::OnUpdateExamine(wxUpdateUIEvent& event)
{
    // The file's type is not tested here, so the button stays enabled for other books and
    // OnExamine explains why they cannot be shown.
    event.Enable(CurrentProject() && m_configurationChoice->GetSelection() != wxNOT_FOUND && SelectedRow() >= 0);
}
