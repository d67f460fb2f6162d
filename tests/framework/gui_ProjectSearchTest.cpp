/*
 * Checks how tsProjectManager searches a small document tree, lists the hits in a report control
 * and steps through them. The fixture builds a real manager with its own settings file, a project
 * and three notes, and takes them apart in dependency order after each test. A test normally hands
 * the manager a report control first, then searches and reads back the result list, the current
 * result or the list rows. A probe module created by the manager's Init records the flags of each
 * search in a static vector, so tests can see what modules are told.
 */
#include "framework/tsProjectManager.h"

#include "framework/TestConfig.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsModule.h"
#include "framework/tsProject.h"
#include "framework/tsRootDocument.h"
#include "framework/tsWorkspace.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/frame.h>

#include <memory>
#include <vector>

using namespace quobe::test;

namespace {

// A folder with a text of its own that the search can look into.
class TextNote : public tsFolderDocument
{
public:
    TextNote(const wxString& title, const wxString& text) : tsFolderDocument(title), m_text(text) {}

    // Bit 1 of flags lowers the note's text but not the needle, so a caller that sets it must pass
    // the needle in lower case. With "a hidden Needle here", "needle" from 0 gives 9 when the bit
    // is set and -1 when it is not.
    int FindText(const wxString& text, int start, int flags) override
    {
        const wxString haystack = (flags & 1) ? m_text.Lower() : m_text;
        const size_t found = haystack.find(text, static_cast<size_t>(start));
        return found == wxString::npos ? -1 : static_cast<int>(found);
    }

private:
    wxString m_text;
};

// Records the search flags and claims the results whose title asks for it.
class SearchProbeModule : public tsModule
{
public:
    // Static because the manager's Init creates the module, not the test. It outlives any one
    // module instance, so it must be emptied before a test counts entries.
    static std::vector<int> searchFlags;

    bool OnInit() override { return true; }
    void OnExit() override {}
    bool OnSearch(const wxString&, int flags, tsProjectManager*) override
    {
        searchFlags.push_back(flags);
        return true;
    }
    // Returning true tells the manager that the module has shown the item itself; only the title
    // decides here.
    bool HandleItemActivation(tsSearchData* item) override { return item->GetTitle() == wxT("claimed"); }

private:
    wxDECLARE_DYNAMIC_CLASS(SearchProbeModule);
};

std::vector<int> SearchProbeModule::searchFlags;

} // namespace

// Supplies the wxWidgets class information that lets the module be created and looked up by class,
// as wxCLASSINFO does below.
wxIMPLEMENT_DYNAMIC_CLASS(SearchProbeModule, tsModule);

namespace {

// project "Book"
//   Alpha notes        (text: "first draft")
//     Chapter beta     (text: "a hidden Needle here")
//   Gamma              (text: "nothing")
class ProjectSearchTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SearchProbeModule::searchFlags.clear();
        m_manager = std::make_unique<tsProjectManager>();
        // The settings file lives in the test's temporary folder, so no settings carry over
        // between tests. After release() the fixture no longer deletes the config object.
        m_manager->SetConfig(OpenConfigFile(m_dir.File(wxT("settings.ini"))).release(), true);
        m_manager->Init(m_dir.Path());
        m_project = std::make_unique<tsProject>();
        m_project->Initialise();
        m_manager->AddProject(m_project.get());

        tsDocument* top = m_project->GetProjectRoot();
        top->AddChild(&m_alpha, nullptr);
        m_alpha.AddChild(&m_beta, nullptr);
        top->AddChild(&m_gamma, nullptr);
        for (tsDocument* document : {static_cast<tsDocument*>(&m_alpha), static_cast<tsDocument*>(&m_beta),
                                     static_cast<tsDocument*>(&m_gamma)})
            document->SetProject(m_project.get());
        m_alpha.SetCreated(wxDateTime(5, wxDateTime::Mar, 2024, 10, 0, 0));
        m_gamma.SetCreated(wxDateTime(1, wxDateTime::Jan, 2020, 9, 0, 0));
    }

    void TearDown() override
    {
        // Results point to the notes and fill the report's rows, so they are cleared while both
        // still exist.
        m_manager->ClearSearchResults();
        m_manager->SetDocumentOverride(nullptr);
        // Deleting the frame also deletes its child, the report control. In tests that never asked
        // for a report the pointer is null and nothing happens.
        delete m_reportFrame;
        for (tsDocument* document : {static_cast<tsDocument*>(&m_alpha), static_cast<tsDocument*>(&m_beta),
                                     static_cast<tsDocument*>(&m_gamma)}) {
            // The notes are members of the fixture, not heap objects, so they must leave the tree
            // before the project is destroyed.
            document->RemoveFromParent();
            document->SetProject(nullptr);
        }
        m_project.reset();
        m_manager.reset();
        tsModule::CleanUpModules();
    }

    // Writes the options into the manager's config, where the next SearchDocuments call picks them
    // up; a search already done is not affected.
    void Settings(bool underSelection, bool ignoreCase, bool titlesOnly)
    {
        m_manager->WriteConfigBool(wxT("Search/SearchUnderSelection"), underSelection);
        m_manager->WriteConfigBool(wxT("Search/SearchIgnoreCase"), ignoreCase);
        m_manager->WriteConfigBool(wxT("Search/SearchTitlesOnly"), titlesOnly);
    }

    // Keeps the order of the result list and any duplicates, so comparisons check sequence as well
    // as content.
    std::vector<wxString> FoundTitles() const
    {
        std::vector<wxString> titles;
        for (const tsSearchData* result : m_manager->GetSearchResults())
            titles.push_back(result->GetTitle());
        return titles;
    }

    // The result rows go to a real report list in a frame that is never shown.
    tsSearchReportCtrl* SomeReport()
    {
        if (!m_reportFrame) {
            m_reportFrame = new wxFrame(nullptr, wxID_ANY, wxT("results"));
            m_report = new tsSearchReportCtrl(m_manager.get(), m_reportFrame, wxID_ANY, wxDefaultPosition,
                                              wxDefaultSize, wxLC_REPORT);
        }
        return m_report;
    }

    // Declared first and therefore destroyed last, so the folder outlives the manager whose
    // settings file it holds.
    TempDir m_dir;
    wxFrame* m_reportFrame = nullptr;
    tsSearchReportCtrl* m_report = nullptr;
    std::unique_ptr<tsProjectManager> m_manager;
    std::unique_ptr<tsProject> m_project;
    TextNote m_alpha{wxT("Alpha notes"), wxT("first draft")};
    TextNote m_beta{wxT("Chapter beta"), wxT("a hidden Needle here")};
    TextNote m_gamma{wxT("Gamma"), wxT("nothing")};
};

using Titles = std::vector<wxString>;

} // namespace

TEST_F(ProjectSearchTest, NothingWithoutAReportControl)
{
    // Without a report control the search gives up before modules are asked, which is why the
    // recorded flags stay empty too.
    EXPECT_FALSE(m_manager->SearchDocuments(wxT("*")));
    EXPECT_FALSE(m_manager->AddSearchResult(tsSearchData::FromDocument(&m_alpha)));
    EXPECT_TRUE(m_manager->GetSearchResults().empty());
    EXPECT_TRUE(SearchProbeModule::searchFlags.empty());
    EXPECT_FALSE(m_manager->ShowFirstSearchResult());
}

TEST_F(ProjectSearchTest, WhatEachSettingFinds)
{
    m_manager->SetSearchReportCtrl(SomeReport());
    const struct
    {
        const wxChar* query;
        bool ignoreCase;
        bool titlesOnly;
        Titles found;
        // The expected value always contains 2; ignoring case adds 1 and searching titles only
        // adds 16. Both options give 1 + 2 + 16 = 19, titles only gives 18, ignoring case only
        // gives 3.
        int flags;
    } cases[] = {
        {wxT("*"), true, true, {wxT("Alpha notes"), wxT("Chapter beta"), wxT("Gamma")}, 19},
        {wxT("*"), false, false, {wxT("Alpha notes"), wxT("Chapter beta"), wxT("Gamma")}, 2},
        {wxT("ALPHA"), true, true, {wxT("Alpha notes")}, 19},
        {wxT("Alpha"), false, true, {wxT("Alpha notes")}, 18},
        {wxT("Beta"), false, true, {}, 18},
        {wxT("needle"), true, true, {}, 19},
        {wxT("needle"), true, false, {wxT("Chapter beta")}, 3},
        {wxT("needle"), false, false, {}, 2},
        {wxT("Needle"), false, false, {wxT("Chapter beta")}, 2},
    };
    // Results are not cleared between cases, so this also shows that a new search replaces the old
    // list. The flags are cleared, because the last check expects exactly one module call per
    // search.
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString::Format(wxT("%s %d %d"), c.query, c.ignoreCase, c.titlesOnly).utf8_string());
        Settings(false, c.ignoreCase, c.titlesOnly);
        SearchProbeModule::searchFlags.clear();
        EXPECT_EQ(!c.found.empty(), m_manager->SearchDocuments(c.query));
        EXPECT_EQ(c.found, FoundTitles());
        EXPECT_EQ(std::vector<int>{c.flags}, SearchProbeModule::searchFlags);
    }
}

TEST_F(ProjectSearchTest, UnderSelectionSearchesTheCurrentSubtreeOrElseEverything)
{
    m_manager->SetSearchReportCtrl(SomeReport());
    Settings(true, true, true);
    EXPECT_TRUE(m_manager->SearchDocuments(wxT("*")));
    EXPECT_EQ((Titles{wxT("Alpha notes"), wxT("Chapter beta"), wxT("Gamma")}), FoundTitles())
        << "no current document: the whole tree";

    m_manager->SetDocumentOverride(&m_alpha);
    EXPECT_TRUE(m_manager->SearchDocuments(wxT("*")));
    EXPECT_EQ((Titles{wxT("Alpha notes"), wxT("Chapter beta")}), FoundTitles());
    // Gamma would match with case ignored, but it lies outside Alpha's subtree, so the search
    // finds nothing and returns false.
    EXPECT_FALSE(m_manager->SearchDocuments(wxT("gamma")));
}

TEST_F(ProjectSearchTest, ResultRowsCarryDateAndLocation)
{
    m_manager->SetSearchReportCtrl(SomeReport());
    ASSERT_TRUE(m_manager->SearchDocuments(wxT("*")));
    const tsSearchDataList& results = m_manager->GetSearchResults();
    ASSERT_EQ(3u, results.size());
    const tsSearchData* alpha = results[0];
    const tsSearchData* beta = results[1];
    EXPECT_EQ(&m_alpha, alpha->GetDocument());
    // The %x format depends on the locale, so the expected text is produced the same way instead
    // of being written out.
    EXPECT_EQ(m_alpha.GetCreated().Format(wxT("%x")), alpha->GetDate());
    EXPECT_EQ(wxT("??"), beta->GetDate()) << "no valid creation time";
    // A document's path names its ancestors and not itself: Beta's ends with its parent, "/Alpha
    // notes".
    EXPECT_EQ(m_beta.GetPath(), beta->GetLocation());
    EXPECT_TRUE(beta->GetLocation().EndsWith(wxT("/Alpha notes")));
    EXPECT_EQ(wxT("folder"), beta->GetImageName());

    // One row per result, in order, with the date and the location beside the title.
    ASSERT_EQ(3, m_report->GetItemCount());
    EXPECT_EQ(beta->GetTitle(), m_report->GetItemText(1, 0));
    EXPECT_EQ(beta->GetDate(), m_report->GetItemText(1, 1));
    EXPECT_EQ(beta->GetLocation(), m_report->GetItemText(1, 2));
    // The row holds a pointer to the very entry in the manager's list, so a row must not outlive
    // its result.
    EXPECT_EQ(beta, m_report->GetRowData(1));
}

TEST_F(ProjectSearchTest, SteppingStopsAtEitherEnd)
{
    m_manager->SetSearchReportCtrl(SomeReport());
    ASSERT_TRUE(m_manager->SearchDocuments(wxT("*")));
    // Dereferences the current result, so it may only be called while there is one; after
    // ClearSearchResults the pointer is null.
    auto current = [this]() { return m_manager->GetCurrentSearchResult()->GetData()->GetDocument(); };
    // Passes a fresh update event to the given handler and returns the enabled state the handler
    // left in it.
    auto enabled = [this](void (tsProjectManager::*handler)(wxUpdateUIEvent&)) {
        wxUpdateUIEvent event;
        (m_manager.get()->*handler)(event);
        return event.GetEnabled();
    };
    EXPECT_EQ(&m_alpha, current()) << "a search shows its first result";
    EXPECT_FALSE(enabled(&tsProjectManager::HasPreviousSearchResult));
    EXPECT_TRUE(enabled(&tsProjectManager::HasNextSearchResult));
    // At either end stepping still succeeds and stays where it is; only an empty list makes it
    // return false.
    EXPECT_TRUE(m_manager->ShowPreviousSearchResult());
    EXPECT_EQ(&m_alpha, current());

    EXPECT_TRUE(m_manager->ShowLastSearchResult());
    EXPECT_EQ(&m_gamma, current());
    EXPECT_FALSE(enabled(&tsProjectManager::HasNextSearchResult));
    EXPECT_TRUE(m_manager->ShowNextSearchResult()) << "the last result is shown again";
    EXPECT_EQ(&m_gamma, current());
    EXPECT_TRUE(m_manager->ShowPreviousSearchResult());
    EXPECT_EQ(&m_beta, current());
    EXPECT_TRUE(enabled(&tsProjectManager::CanShowFirstSearchResult));

    m_manager->ClearSearchResults();
    EXPECT_FALSE(m_manager->GetCurrentSearchResult());
    EXPECT_FALSE(enabled(&tsProjectManager::CanShowLastSearchResult));
    EXPECT_FALSE(m_manager->ShowNextSearchResult());
}

TEST_F(ProjectSearchTest, ADocumentThatGoesTakesItsResultsWithIt)
{
    m_manager->SetSearchReportCtrl(SomeReport());
    ASSERT_TRUE(m_manager->SearchDocuments(wxT("*")));
    // Adds a second result for Beta, so the list is Alpha, Beta, Gamma, Beta. The current result
    // remains Alpha, and one step forward reaches the first Beta.
    m_manager->AddSearchResult(tsSearchData::FromDocument(&m_beta));
    m_manager->ShowNextSearchResult();
    ASSERT_EQ(&m_beta, m_manager->GetCurrentSearchResult()->GetData()->GetDocument());

    // Goes through the global accessor, which can be null; the checks below need it to return the
    // fixture's manager.
    if (tsProjectManager* manager = tsProjectManager::Get())
        manager->RemoveSearchResultsFor(&m_beta);
    EXPECT_EQ((Titles{wxT("Alpha notes"), wxT("Gamma")}), FoundTitles()) << "both of its results";
    ASSERT_EQ(2, m_report->GetItemCount()) << "and both of its rows";
    EXPECT_EQ(wxT("Gamma"), m_report->GetItemText(1));
    // The removed result was the current one, so the result that followed it takes its place.
    EXPECT_EQ(&m_gamma, m_manager->GetCurrentSearchResult()->GetData()->GetDocument());
}

TEST_F(ProjectSearchTest, ModulesMayShowAResultThemselves)
{
    m_manager->SetSearchReportCtrl(SomeReport());
    // Neither this item nor the orphan has a document. This one can still be shown because the
    // probe module claims its title, while nobody handles the orphan. The third item is not
    // claimed but has a document to show.
    tsSearchData claimed(wxT("claimed"), wxT("??"), wxString(), wxString(), nullptr);
    tsSearchData orphan(wxT("orphan"), wxT("??"), wxString(), wxString(), nullptr);
    tsSearchData document = tsSearchData::FromDocument(&m_gamma);
    ASSERT_TRUE(tsModule::FindModule(wxCLASSINFO(SearchProbeModule))) << "made by Init";
    EXPECT_TRUE(m_manager->ShowSearchResult(&claimed));
    EXPECT_FALSE(m_manager->ShowSearchResult(&orphan));
    EXPECT_TRUE(m_manager->ShowSearchResult(&document));
}

// Column 0 compares titles, column 1 creation times and column 2 locations; column 3 treats
// documents as equal. Alpha against Gamma gives -1 by title, 1 by date since March 2024 is after
// January 2020, and 0 by location because both sit directly under the root.
TEST_F(ProjectSearchTest, ComparingDocumentsByColumn)
{
    const struct
    {
        tsDocument* first;
        tsDocument* second;
        int column;
        int expected;
    } cases[] = {
        {&m_alpha, &m_gamma, 0, -1}, {&m_gamma, &m_alpha, 0, 1},  {&m_alpha, &m_alpha, 0, 0},
        {&m_alpha, &m_gamma, 1, 1},  {&m_gamma, &m_alpha, 1, -1}, {&m_alpha, &m_alpha, 1, 0},
        {&m_beta, &m_alpha, 2, 1},   {&m_alpha, &m_gamma, 2, 0},  {&m_alpha, &m_gamma, 3, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(c.expected, m_manager->CompareDocuments(c.first, c.second, c.column));
    }
}
