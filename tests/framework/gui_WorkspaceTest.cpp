/*
 * Drives a real workspace notebook with its project tree and search list, and checks what ends up
 * in the controls. The fixture gives each test a fresh manager, navigator and frame; a test then
 * adds a project if it needs one and a workspace with one or both pages. A query, typed or called
 * directly, goes through the manager, which fills the list that the test reads back. The workspace
 * connects its controls to the manager and navigator while it is built, so both must exist first.
 */
#include "framework/tsWorkspace.h"

#include "CommandTestSupport.h"
#include "foundation/DisplayScaling.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsFrame.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectNavigator.h"
#include "framework/tsRootDocument.h"
#include "framework/tsTreeCtrl.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/uiaction.h>

#include <memory>
#include <string>
#include <vector>

using namespace quobe::test;

namespace {

// Records the calls that reach the manager. Searches still run in the base class, so the list is
// filled as usual, while showing a result stops at the record and reports success.
class SearchManager : public tsProjectManager
{
public:
    bool SearchDocuments(const wxString& query) override
    {
        queries.push_back(query);
        return tsProjectManager::SearchDocuments(query);
    }
    bool ShowSearchResult(tsSearchData* result) override
    {
        shown.push_back(result);
        return true;
    }

    std::vector<wxString> queries;
    std::vector<tsSearchData*> shown;
};

class WorkspaceTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_temp = std::make_unique<TempDir>();
        m_manager = std::make_unique<SearchManager>();
        m_manager->SetBatchMode(true);
        m_manager->Init(m_temp->Path());
        // Registered under the icon name that MakeProject gives its documents, so a found row's
        // image index can be compared with a known entry.
        wxImage swatch(16, 16);
        m_manager->AddImage(wxT("text"), wxBitmap(swatch));
        m_navigator = new tsProjectNavigatorTree;
        m_manager->SetNavigator(m_navigator);
        m_frame = new wxFrame(nullptr, wxID_ANY, wxT("Workspace"), wxPoint(20, 20), wxSize(400, 500));
    }

    // Goes from the dependents to what they rely on: the project leaves the manager before it is
    // deleted, the frame takes its workspace along while the manager still exists, and the folder
    // goes last. Tests that skip MakeProject leave m_project null.
    void TearDown() override
    {
        if (m_project) {
            m_manager->RemoveProject(m_project);
            delete m_project;
        }
        delete m_frame;
        m_manager.reset();
        m_temp.reset();
    }

    // The frame is the parent and deletes the workspace, so tests must not delete the returned
    // pointer.
    tsWorkspace* MakeWorkspace(int flags)
    {
        auto* workspace = new tsWorkspace(m_frame, m_manager.get(), wxID_ANY, flags);
        m_frame->Show();
        WaitFor([this] { return m_frame->IsShownOnScreen(); });
        return workspace;
    }

    // Builds one folder under the project root with a document for each title, in the given order.
    // Creation dates rise by a day per title, from 2 January 2020 because the day is added before
    // the date is set, so sorting by date gives back the order of the titles.
    void MakeProject(const std::vector<const char*>& titles)
    {
        m_project = new tsProject;
        m_project->Initialise();
        m_project->SetStorage(new ListStorage);
        m_manager->AddProject(m_project);
        tsDocument* folder = new tsFolderDocument(wxT("Folder"));
        folder->SetProject(m_project);
        m_project->GetProjectRoot()->AddChild(folder, nullptr);
        wxDateTime created(1, wxDateTime::Jan, 2020);
        for (const char* title : titles) {
            auto* document = new TextDoc(wxString::FromUTF8(title));
            document->SetProject(m_project);
            document->SetIconName(wxT("text"));
            created += wxTimeSpan::Days(1);
            document->SetCreated(created);
            folder->AddChild(document, nullptr);
        }
    }

    static std::vector<std::string> Column(const wxListCtrl* list, int column)
    {
        std::vector<std::string> texts;
        for (long row = 0; row < list->GetItemCount(); ++row)
            texts.push_back(std::string(list->GetItemText(row, column).utf8_str()));
        return texts;
    }

    std::unique_ptr<TempDir> m_temp;
    std::unique_ptr<SearchManager> m_manager;
    tsProjectNavigatorTree* m_navigator = nullptr;
    wxFrame* m_frame = nullptr;
    tsProject* m_project = nullptr;
};

TEST_F(WorkspaceTest, BothPagesWithTheNavigatorFirst)
{
    tsWorkspace* workspace = MakeWorkspace(tsWORKSPACE_PROJECTS | tsWORKSPACE_SEARCH);
    ASSERT_EQ(2u, workspace->GetPageCount());
    EXPECT_EQ(wxT("Projects"), workspace->GetPageText(0));
    EXPECT_EQ(wxT("Search"), workspace->GetPageText(1));
    EXPECT_EQ(0, workspace->GetSelection());
    EXPECT_EQ(457u, workspace->GetAuiManager().GetFlags());

    ASSERT_NE(nullptr, m_navigator->GetTreeCtrl());
    EXPECT_EQ(workspace->GetPage(0), m_navigator->GetTreeCtrl()->GetParent());
    EXPECT_EQ(tsID_NAVIGATOR_TREE, m_navigator->GetTreeCtrl()->GetId());
    EXPECT_EQ(wxT("treeCtrl"), m_navigator->GetTreeCtrl()->GetName());
    EXPECT_TRUE(m_navigator->GetTreeCtrl()->HasFlag(wxTR_HIDE_ROOT));
    EXPECT_EQ(wxT("Manage your projects and documents here."), m_navigator->GetTreeCtrl()->GetToolTipText());
    ASSERT_NE(nullptr, workspace->GetProjectsSizer());

    tsSearchReportCtrl* list = workspace->GetSearchReport();
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(list, m_manager->GetSearchReportCtrl());
    EXPECT_EQ(wxT("listCtrl"), list->GetName());
    EXPECT_EQ(tsID_SEARCH_RESULTS, list->GetId());
    EXPECT_EQ(wxT("text"), workspace->GetSearchText()->GetName());
    EXPECT_EQ(tsID_SEARCH_TEXT, workspace->GetSearchText()->GetId());
    // Widths before scaling; ScaleForDPI converts them for the list's window, so the check doesn't
    // depend on the display's scale factor.
    const struct
    {
        const char* heading;
        int width;
    } columns[] = {{"Title", 100}, {"Created", 100}, {"Parent", 200}};
    ASSERT_EQ(3, list->GetColumnCount());
    for (int column = 0; column < 3; ++column) {
        wxListItem item;
        // wxListCtrl fills in the fields named by the mask, so without this the heading would come
        // back empty.
        item.SetMask(wxLIST_MASK_TEXT);
        list->GetColumn(column, item);
        EXPECT_EQ(wxString::FromUTF8(columns[column].heading), item.GetText());
        EXPECT_EQ(ScaleForDPI(columns[column].width, list), list->GetColumnWidth(column));
    }
}

TEST_F(WorkspaceTest, OnlyTheSearchPageLeavesTheNavigatorWithoutControl)
{
    tsWorkspace* workspace = MakeWorkspace(tsWORKSPACE_SEARCH);
    ASSERT_EQ(1u, workspace->GetPageCount());
    EXPECT_EQ(wxT("Search"), workspace->GetPageText(0));
    EXPECT_EQ(nullptr, m_navigator->GetControl());
    EXPECT_EQ(nullptr, workspace->GetProjectsSizer());
}

TEST_F(WorkspaceTest, EnterSearchesAndFillsTheList)
{
    MakeProject({"Beta", "alpha", "Gamma"});
    tsWorkspace* workspace = MakeWorkspace(tsWORKSPACE_PROJECTS | tsWORKSPACE_SEARCH);
    // Page 1 is the search page when both are present. It has to be in front before its field can
    // take the focus, and the simulated keys go to the focused window.
    workspace->SetSelection(1);
    tsSearchTextCtrl* field = workspace->GetSearchText();
    field->SetFocus();
    ASSERT_TRUE(WaitFor([field] { return wxWindow::FindFocus() == field; }));

    wxUIActionSimulator sim;
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([this] { return m_manager->queries.size() == 1; }));
    EXPECT_EQ(wxString(), m_manager->queries[0]) << "an empty field still searches";

    sim.Text("*");
    sim.Char(WXK_RETURN);
    ASSERT_TRUE(WaitFor([this] { return m_manager->queries.size() == 2; }));
    EXPECT_EQ(wxT("*"), m_manager->queries[1]);

    tsSearchReportCtrl* list = workspace->GetSearchReport();
    // The star matches the folder as well as the three documents, so Beta is row 1, not row 0.
    EXPECT_EQ((std::vector<std::string>{"Folder", "Beta", "alpha", "Gamma"}), Column(list, 0));
    wxListItem row;
    row.SetId(1);
    row.SetMask(wxLIST_MASK_IMAGE);
    ASSERT_TRUE(list->GetItem(row));
    EXPECT_EQ(list->GetNamedImages().GetImageIndex(wxT("text")), row.GetImage());
    const std::string path = Column(list, 2)[1];
    EXPECT_NE(std::string::npos, path.find("Folder")) << path;

    // Renaming a found document updates its row.
    tsDocument* beta = list->GetRowData(1)->GetDocument();
    beta->Rename(wxT("Bravo"));
    EXPECT_EQ(wxT("Bravo"), list->GetItemText(1));
}

TEST_F(WorkspaceTest, SortingByColumns)
{
    MakeProject({"Beta", "alpha", "Gamma"});
    tsWorkspace* workspace = MakeWorkspace(tsWORKSPACE_SEARCH);
    // "Folder" has no "a" in it, so the three documents alone are found.
    ASSERT_TRUE(m_manager->SearchDocuments(wxT("a")));
    tsSearchReportCtrl* list = workspace->GetSearchReport();
    ASSERT_EQ(3, list->GetItemCount());

    // Column 0 comes up twice to show that returning to it after another column gives the same
    // order again, not a reversed one.
    const struct
    {
        int column;
        std::vector<std::string> titles;
    } cases[] = {
        {0, {"Beta", "Gamma", "alpha"}}, // exact, case-sensitive order
        {1, {"Beta", "alpha", "Gamma"}}, // created
        {0, {"Beta", "Gamma", "alpha"}},
    };
    for (const auto& each : cases) {
        wxListEvent click(wxEVT_LIST_COL_CLICK, tsID_SEARCH_RESULTS);
        click.SetEventObject(list);
        click.m_col = each.column;
        list->GetEventHandler()->ProcessEvent(click);
        EXPECT_EQ(each.titles, Column(list, 0)) << "column " << each.column;
    }

    // Records without documents go by title, ignoring case.
    list->DeleteAllItems();
    // These records live on the stack and have no document. The list holds pointers to them and
    // outlives this function, so it is emptied again before the test returns.
    tsSearchData beta(wxT("beta"), wxT("??"), wxString(), wxString(), nullptr);
    tsSearchData alpha(wxT("Alpha"), wxT("??"), wxString(), wxString(), nullptr);
    tsSearchData gamma(wxT("gamma"), wxT("??"), wxString(), wxString(), nullptr);
    for (tsSearchData* data : {&beta, &gamma, &alpha})
        list->AppendRow(data->GetTitle(), wxString(), data->GetDate(), wxString(), data);
    list->SortByColumn(2);
    EXPECT_EQ((std::vector<std::string>{"Alpha", "beta", "gamma"}), Column(list, 0));
    list->DeleteAllItems();
}

TEST_F(WorkspaceTest, SelectingARowShowsItsResult)
{
    MakeProject({"One", "Two"});
    tsWorkspace* workspace = MakeWorkspace(tsWORKSPACE_SEARCH);
    ASSERT_TRUE(m_manager->SearchDocuments(wxT("*")));
    tsSearchReportCtrl* list = workspace->GetSearchReport();
    // The count below must start from the selections alone. The rows are Folder, One and Two, so
    // index 2 is "Two".
    m_manager->shown.clear();

    list->SelectOnlyRow(2);
    ASSERT_EQ(1u, m_manager->shown.size());
    EXPECT_EQ(wxT("Two"), m_manager->shown[0]->GetTitle());
    list->SelectOnlyRow(1);
    EXPECT_EQ(0, list->GetItemState(2, wxLIST_STATE_SELECTED));
    EXPECT_EQ(1, list->GetSelectedItemCount());
}

TEST_F(WorkspaceTest, AfterTheListIsGoneSearchingDoesNothing)
{
    MakeProject({"One"});
    tsWorkspace* workspace = MakeWorkspace(tsWORKSPACE_SEARCH);
    // With the search page alone, index 0 is that page. Deleting it destroys the list, and the
    // manager must then answer null instead of keeping the old pointer.
    workspace->DeletePage(0);
    EXPECT_EQ(nullptr, m_manager->GetSearchReportCtrl());
    EXPECT_FALSE(m_manager->SearchDocuments(wxT("*")));
}

TEST_F(WorkspaceTest, TheFrameLayoutDocksTheWorkspace)
{
    m_manager->SetMainWindowRect(wxRect(20, 20, 700, 500));
    tsFrame* frame = m_manager->CreateMainFrame(wxID_ANY, wxT("main"), wxNullIcon, wxDEFAULT_FRAME_STYLE);
    m_manager->SetMainFrame(frame);
    ASSERT_TRUE(m_manager->CreateFrameLayout(frame, tsWORKSPACE_PROJECTS | tsWORKSPACE_SEARCH));
    // The cast gives null for a window of another class, so the next check covers the type as well
    // as the presence.
    auto* workspace = wxDynamicCast(m_manager->GetWorkspace(), tsWorkspace);
    ASSERT_NE(nullptr, workspace);
    EXPECT_TRUE(m_manager->GetDockingManager().GetPane(wxT("Workspace")).IsOk());
    EXPECT_EQ(workspace, m_manager->GetWorkspace());
    EXPECT_NE(nullptr, m_navigator->GetTreeCtrl());
    // The docking manager hooks into the frame's event handling, so it lets go before the frame is
    // destroyed.
    m_manager->GetDockingManager().UnInit();
    m_manager->SetMainFrame(nullptr);
    // Destroy puts off deleting a top-level window, so pending events are run here, before
    // TearDown takes the manager away.
    frame->Destroy();
    wxTheApp->Yield(true);
}

} // namespace
