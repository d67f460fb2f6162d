// The table of contents wizard on a book with headings at three levels, a section hidden from the
// contents and one the configuration leaves out by its tags: each way through the wizard gives
// the entries and the contents page it should, and a cancelled run leaves the table as it was.
#include "build/BookSections.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "project/ProjectAppServices.h"
#include "project/qbBuildConfiguration.h"
#include "project/wxTableOfContents.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"
#include "tools/qbTableOfContentsEntriesPanel.h"
#include "tools/qbTableOfContentsPreferencesPanel.h"
#include "tools/qbTableOfContentsWizard.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using quobe::test::ClickLater;
using quobe::test::ModalDriver;

// One message the tested code put to the user, kept so that a test can check its wording and how
// many were shown.
struct Asked
{
    wxString message;
    wxString caption;
};

// The message function is a plain function pointer and cannot reach a fixture, so the log lives in
// a static. It outlasts a single test, and the fixture's constructor empties it.
std::vector<Asked>& Questions()
{
    static std::vector<Asked> questions;
    return questions;
}

// Replies for the coming questions, used from the front: {wxNO, wxYES} answers No first and Yes
// second.
std::vector<int>& Answers()
{
    static std::vector<int> answers;
    return answers;
}

// Stands in for the message box. The question is recorded before a reply is looked up, so one that
// a test did not expect still shows in the count. With no reply left it returns wxOK, which suits
// plain notices.
int Answer(const wxString& message, const wxString& caption, long, wxWindow*)
{
    Questions().push_back({message, caption});
    if (Answers().empty())
        return wxOK;
    const int answer = Answers().front();
    Answers().erase(Answers().begin());
    return answer;
}

// Connects the project's request for the wizard to the real one. The last test goes this way,
// through the project and a modal window; the others build the wizard themselves with MakeWizard.
class WizardServices : public qbProjectAppServices
{
public:
    bool RunTableOfContentsWizard(qbProject& project, wxWindow* parent, wxTableOfContents* table,
                                  qbQuobeProjectData* data) override
    {
        return qbRunTableOfContentsWizard(project, parent, table, data);
    }
};

// The book has four sections, two of which must give no entries. A test queues its answers, steps
// through the pages without a window by Choose, Leave and Visit, and then reads the table, the
// stored page text and the questions asked. Entry lists come from the sections One and Two: five
// headings, plus one entry when there is a contents page.
class TableOfContentsWizardTest : public quobe::test::InMemoryProjectTest
{
protected:
    TableOfContentsWizardTest()
    {
        // Both lists are shared by the tests of the process, so leftovers of an earlier test would
        // be counted here.
        Questions().clear();
        Answers().clear();
        tsProjectManager::SetMessageFunction(&Answer);
        qbProjectAppServices::Install(&m_services);
        // Styled adds its sections to the content folder, so the root folders have to be there
        // first.
        m_project.EnsureRootFolders();
        Data().m_configurations.Clear();
        qbBuildConfiguration epub("Epub", "book");
        // This is the configuration made current below. Its tag matches the one on the Draft
        // section, which therefore drops out of the scan.
        epub.SetString("Exclude sections matching tags", "draft");
        Data().m_configurations.AddConfiguration(epub);
        Data().m_configurations.AddConfiguration(qbBuildConfiguration("Kindle", "other"));
        m_project.SetCurrentConfigurationIndex(0);
        Data().m_tablesOfContents.Clear();
        Data().m_tablesOfContents.EnsureOne();
        // Reset comes before the flag is turned off, or it could put the default back. With the
        // flag off, a section without a matching heading adds no entry under its own title.
        Table().GetTOCInfo().Reset();
        Table().GetTOCInfo().m_alwaysAddEntryForSection = false;

        // The digit of the heading style becomes the entry's level; the paragraph without a style
        // gives none.
        m_one = Styled("One", {"Heading 1|Chapter One", "|text", "Heading 2|Part A", "Heading 3|Point i"});
        Styled("Two", {"Heading 1|Chapter Two", "Heading 2|Part B"});
        qbTextSectionScrap* hidden = Styled("Hidden", {"Heading 1|Hidden chapter"});
        hidden->GetProperties().m_showInContents = false;
        hidden->GetProperties().m_showInNavigationMap = false;
        qbTextSectionScrap* draft = Styled("Draft", {"Heading 1|Draft chapter"});
        draft->GetProperties().m_sectionTags = "draft";
    }
    // Both hooks are global. m_services dies with the fixture, so leaving it installed would keep
    // a pointer to a destroyed object.
    ~TableOfContentsWizardTest() override
    {
        tsProjectManager::SetMessageFunction(nullptr);
        qbProjectAppServices::Install(nullptr);
    }

    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }
    wxTableOfContents& Table() { return Data().m_tablesOfContents.GetItem(0); }

    // A book section of paragraphs "style|text".
    qbTextSectionScrap* Styled(const wxString& title, const std::vector<wxString>& paragraphs)
    {
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
        section->GetProperties().m_guideType = "(none)";
        section->SetLoaded(true);
        wxRichTextBuffer buffer;
        for (const wxString& line : paragraphs) {
            // The buffer takes ownership of the paragraph once it is appended, and the paragraph
            // that of its text, so nothing is deleted here.
            auto* paragraph = new wxRichTextParagraph(wxEmptyString, &buffer);
            buffer.AppendChild(paragraph);
            // The line splits at its first bar: "Heading 2|Part A" is style and text, "|text" has
            // an empty style and gets none. A line without a bar would be taken as a style with
            // empty text.
            if (!line.BeforeFirst('|').empty())
                paragraph->GetAttributes().SetParagraphStyleName(line.BeforeFirst('|'));
            paragraph->AppendChild(new wxRichTextPlainText(line.AfterFirst('|'), paragraph));
        }
        // Children appended by hand have no text positions yet; they are worked out here, before
        // the buffer is read.
        buffer.UpdateRanges();
        section->StoreFromBuffer(buffer);
        return section;
    }

    // Reads a section back as plain text with a newline between paragraphs, so one comparison
    // covers both the lines and their order.
    static wxString StoredText(tsRichTextDocument* document)
    {
        wxRichTextBuffer buffer;
        document->LoadIntoBuffer(buffer, nullptr);
        wxString text = buffer.GetText();
        buffer.SetStyleSheet(nullptr);
        return text;
    }

    // Each entry as "<level> <title>".
    static std::vector<std::string> Entries(const ebNavMap& map)
    {
        // A level 3 entry reads "3 Point i". Plain std::string values let the test framework
        // compare whole lists and print them when they differ.
        std::vector<std::string> entries;
        for (size_t i = 0; i < map.GetCount(); ++i)
            entries.push_back(
                (wxString::Format("%d ", map.GetItem(i).m_level) + map.GetItem(i).m_title).ToStdString());
        return entries;
    }

    std::unique_ptr<qbTableOfContentsWizard> MakeWizard(wxTableOfContents& table)
    {
        // The wizard gets the address of the project's table and not a copy, so its changes can be
        // read from that table at once.
        return std::make_unique<qbTableOfContentsWizard>(&m_project, &Data(), &table, nullptr, nullptr);
    }

    // Showing a page as the toolkit does it: its data into its controls.
    template <typename Page> static void Show(Page* page) { page->TransferDataToWindow(); }
    // Leaving a page forward as the toolkit does it: its controls into their data first.
    template <typename Page> static bool Leave(Page* page)
    {
        // LeaveForward decides by the stored values, so the controls have to be read first. Its
        // result says whether the wizard may go on: false keeps it on the page.
        page->TransferDataFromWindow();
        return page->LeaveForward();
    }
    // A page shown and left at once.
    template <typename Page> static bool Visit(Page* page)
    {
        Show(page);
        return Leave(page);
    }

    // Sets the start page as a user would. The choices stay in the controls until Leave reads
    // them.
    static void Choose(qbTableOfContentsWizardStartPage* start, bool advanced, bool rescan, bool page)
    {
        // Filling the controls comes first; done later, it would overwrite the choices made below.
        Show(start);
        start->GetSimpleRadio()->SetValue(!advanced);
        start->GetAdvancedRadio()->SetValue(advanced);
        start->GetRecreateCheck()->SetValue(rescan);
        start->GetCreatePageCheck()->SetValue(page);
    }

    WizardServices m_services;
    qbTextSectionScrap* m_one = nullptr;
};

TEST_F(TableOfContentsWizardTest, AdvancedModeMakesTheContentsSectionScansTheHeadingsAndWritesThePage)
{
    auto wizard = MakeWizard(Table());
    ASSERT_TRUE(wizard->IsMainContents());
    qbTableOfContentsWizardStartPage* start = wizard->GetStartPage();
    // Shown once before Choose, to see the mode the page picks by itself for an empty map.
    Show(start);
    EXPECT_TRUE(start->GetSimpleRadio()->GetValue()) << "an empty map opens in simple mode";
    Choose(start, true, true, true);
    // The next page follows the controls directly: the start page has not been left yet.
    EXPECT_EQ(static_cast<wxWizardPage*>(wizard->GetPreferencesPage()), start->GetNext());

    // Leaving the start page asks about the missing contents section; Yes creates it and stores
    // its id in the settings.
    Answers() = {wxYES};
    ASSERT_TRUE(Leave(start));
    ASSERT_EQ(1u, Questions().size());
    EXPECT_EQ("Build Contents Page", Questions()[0].caption);
    EXPECT_EQ("Quobe could not find a suitable table of contents section.\nInsert a new table of contents "
              "document?",
              Questions()[0].message);
    qbRichTextScrap* contents = FindTableOfContentsDocument(m_project, &Table().GetTOCInfo(), true);
    ASSERT_NE(nullptr, contents);
    EXPECT_EQ(contents->GetId(), Table().GetTOCInfo().m_contentsPageId);
    EXPECT_EQ(contents, m_project.GetContentFolder()->GetChildren().front())
        << "made at the start of the book";

    // Leaving the preferences page is what runs the scan and fills the map.
    ASSERT_TRUE(Visit(wizard->GetPreferencesPage()));
    // The hidden section and the one the configuration's tags leave out give no entries; the
    // contents page's own entry goes before the first later section's.
    EXPECT_EQ((std::vector<std::string>{"1 Table of Contents", "1 Chapter One", "2 Part A", "3 Point i",
                                        "1 Chapter Two", "2 Part B"}),
              Entries(Table().GetNavMap()));
    EXPECT_TRUE(
        Table().GetNavMap().GetItem(0).m_source.StartsWith(wxString::Format("%d", contents->GetId())));
    // The comma after the section id shows that a bookmark follows, so the entry leads to the
    // heading and not just to the section.
    EXPECT_TRUE(Table().GetNavMap().GetItem(1).m_source.StartsWith(wxString::Format("%d,", m_one->GetId())))
        << "a heading entry points at its bookmark: " << Table().GetNavMap().GetItem(1).m_source;

    qbTableOfContentsEntriesPanel* panel = wizard->GetEntriesPage()->GetPanel();
    Show(wizard->GetEntriesPage());
    EXPECT_EQ(6u, panel->GetList()->GetCount());
    // Level 3 is two below the first, so the title is indented by 2 x 4 = 8 spaces.
    EXPECT_EQ("        Point i", panel->GetList()->GetString(3)) << "four spaces per level below the first";
    ASSERT_TRUE(Leave(wizard->GetEntriesPage()));
    // Leaving the entries page writes the contents page. The map has six entries, yet "Table of
    // Contents" stands there once: it is the page's heading, and the entry for the page itself is
    // not repeated under it.
    EXPECT_EQ("Table of Contents\nChapter One\nPart A\nPoint i\nChapter Two\nPart B", StoredText(contents));

    wizard->GetFinishPage()->TransferDataToWindow();
    EXPECT_TRUE(wizard->GetFinishPage()->GetAutoBuildCheck()->IsShown());
    EXPECT_FALSE(wizard->GetFinishPage()->GetResultText()->GetLabel().Contains("\n\n"))
        << "the paragraph break goes";
    wizard->ApplyFinish();
    EXPECT_EQ(6u, Table().GetNavMap().GetCount()) << "advanced mode keeps the entries";
    // Advanced mode turns generation on for the current configuration too, while the entries stay
    // in the map.
    EXPECT_TRUE(Data().m_configurations.GetItem(0)->GetGenerateTableOfContents());
}

TEST_F(TableOfContentsWizardTest, ATableWithoutATitleStillNamesItsPageAndItsEntry)
{
    // The name has to hold at two separate steps: when leaving the start page creates the section,
    // and when the scan later adds its entry.
    Table().GetTOCInfo().SetTitle(wxString());
    auto wizard = MakeWizard(Table());
    Choose(wizard->GetStartPage(), true, true, true);
    Answers() = {wxYES};
    ASSERT_TRUE(Leave(wizard->GetStartPage()));
    qbRichTextScrap* contents = FindTableOfContentsDocument(m_project, &Table().GetTOCInfo(), true);
    ASSERT_NE(nullptr, contents);
    EXPECT_EQ("Table of Contents", contents->GetTitle());
    ASSERT_TRUE(Visit(wizard->GetPreferencesPage()));
    EXPECT_EQ("1 Table of Contents", Entries(Table().GetNavMap()).front());
}

TEST_F(TableOfContentsWizardTest, AnsweringNoGoesOnWithoutAContentsPageAndNothingIsWritten)
{
    auto wizard = MakeWizard(Table());
    Choose(wizard->GetStartPage(), true, true, true);
    // No declines the new section but does not stop the wizard, so the page can still be left.
    Answers() = {wxNO};
    ASSERT_TRUE(Leave(wizard->GetStartPage()));
    EXPECT_EQ(nullptr, FindTableOfContentsDocument(m_project, &Table().GetTOCInfo(), true));
    ASSERT_TRUE(Visit(wizard->GetPreferencesPage()));
    EXPECT_EQ(
        (std::vector<std::string>{"1 Chapter One", "2 Part A", "3 Point i", "1 Chapter Two", "2 Part B"}),
        Entries(Table().GetNavMap()))
        << "no contents page, no entry for it";
    // With no contents section there is nowhere to write, and leaving the entries page must
    // neither fail nor create one.
    EXPECT_TRUE(Visit(wizard->GetEntriesPage()));
    EXPECT_EQ(nullptr, FindTableOfContentsDocument(m_project, &Table().GetTOCInfo(), true));
}

TEST_F(TableOfContentsWizardTest, CancelOnTheQuestionStaysOnTheStartPage)
{
    auto wizard = MakeWizard(Table());
    Choose(wizard->GetStartPage(), true, true, true);
    // Unlike No, Cancel makes LeaveForward return false, so the wizard does not move on.
    Answers() = {wxCANCEL};
    EXPECT_FALSE(Leave(wizard->GetStartPage()));
}

TEST_F(TableOfContentsWizardTest, AnExistingContentsSectionIsFoundAndItsIdCorrectedSilently)
{
    qbTextSectionScrap* contents = Styled("Table of Contents", {"|old"});
    // With no stored id the section has to be recognised without it; leaving the start page then
    // fills the id in.
    Table().GetTOCInfo().m_contentsPageId = -1;
    auto wizard = MakeWizard(Table());
    Choose(wizard->GetStartPage(), true, true, true);
    ASSERT_TRUE(Leave(wizard->GetStartPage()));
    // No answer was queued, because an existing section gives no reason to ask.
    EXPECT_TRUE(Questions().empty());
    EXPECT_EQ(contents->GetId(), Table().GetTOCInfo().m_contentsPageId);
    ASSERT_TRUE(Visit(wizard->GetPreferencesPage()));
    // The section is the last of its folder: its entry goes first.
    EXPECT_EQ("1 Table of Contents", Entries(Table().GetNavMap()).front());
    ASSERT_TRUE(Visit(wizard->GetEntriesPage()));
    EXPECT_EQ("Table of Contents\nChapter One\nPart A\nPoint i\nChapter Two\nPart B", StoredText(contents))
        << "the old text is overwritten";
}

TEST_F(TableOfContentsWizardTest, WithoutRescanningTheCurrentEntriesAreEditedAndBackReturnsToTheStart)
{
    // The target is a bare section id without a bookmark, as someone might type it.
    Table().GetNavMap().AddItem(ebNavMapItem(1, "Kept by hand", wxString::Format("%d", m_one->GetId())));
    auto wizard = MakeWizard(Table());
    qbTableOfContentsWizardStartPage* start = wizard->GetStartPage();
    Show(start);
    EXPECT_TRUE(start->GetAdvancedRadio()->GetValue()) << "a map with entries opens in advanced mode";
    Choose(start, true, false, false);
    // With rescanning off the preferences page is skipped, and going back from the entries page
    // must skip it as well.
    EXPECT_EQ(static_cast<wxWizardPage*>(wizard->GetEntriesPage()), start->GetNext());
    ASSERT_TRUE(Leave(start));
    EXPECT_TRUE(Questions().empty()) << "advanced mode without a page asks nothing";
    EXPECT_EQ(static_cast<wxWizardPage*>(start), wizard->GetEntriesPage()->GetPrev());
    ASSERT_TRUE(Visit(wizard->GetEntriesPage()));
    EXPECT_EQ((std::vector<std::string>{"1 Kept by hand"}), Entries(Table().GetNavMap()));
    EXPECT_EQ(nullptr, FindTableOfContentsDocument(m_project, &Table().GetTOCInfo(), true));
}

TEST_F(TableOfContentsWizardTest, SimpleModeLeavesItToTheBuildAndEmptiesTheEntriesOnFinish)
{
    Table().GetNavMap().AddItem(ebNavMapItem(1, "Old", "1"));
    // Set to true so that the check further down can see it cleared.
    Table().GetTOCInfo().m_autoGenerateTable = true;
    qbTextSectionScrap* contents = Styled("Table of Contents", {"|old"});
    auto wizard = MakeWizard(Table());
    qbTableOfContentsWizardStartPage* start = wizard->GetStartPage();
    // Rescan and page creation are both ticked, yet the next page is the last one: simple mode
    // disregards them.
    Choose(start, false, true, true);
    EXPECT_EQ(static_cast<wxWizardPage*>(wizard->GetFinishPage()), start->GetNext());
    Answers() = {wxNO};
    ASSERT_TRUE(Leave(start));
    ASSERT_EQ(1u, Questions().size());
    EXPECT_EQ("Quobe will create a contents section when compiling the book, so the existing one is "
              "redundant.\nDelete this section (recommended)?",
              Questions()[0].message);
    EXPECT_NE(nullptr, m_project.FindDocumentById(contents->GetId())) << "No keeps the section";
    // The flag is already cleared on leaving the start page, before anything is finished.
    EXPECT_FALSE(Table().GetTOCInfo().m_autoGenerateTable);

    EXPECT_EQ(static_cast<wxWizardPage*>(start), wizard->GetFinishPage()->GetPrev());
    wizard->GetFinishPage()->TransferDataToWindow();
    EXPECT_EQ("Quobe will manage contents page creation.",
              wizard->GetFinishPage()->GetResultText()->GetLabel());
    EXPECT_FALSE(wizard->GetFinishPage()->GetAutoBuildCheck()->IsShown());
    // In simple mode finishing drops the stored entries, here "Old", since the build makes the
    // contents.
    wizard->ApplyFinish();
    EXPECT_EQ(0u, Table().GetNavMap().GetCount());
    EXPECT_TRUE(Data().m_configurations.GetItem(0)->GetGenerateTableOfContents());
    // ApplyFinish changes the current configuration, index 0. The other is reached when the wizard
    // is run through the project, as the last test does.
    EXPECT_FALSE(Data().m_configurations.GetItem(1)->GetGenerateTableOfContents())
        << "only Run sets every configuration";
}

TEST_F(TableOfContentsWizardTest, AnotherTableIsAlwaysMadeHereWithItsOwnPage)
{
    wxTableOfContents second;
    second.GetTOCInfo().Reset();
    second.GetTOCInfo().m_name = "Figures";
    second.GetTOCInfo().SetTitle("Figures");
    second.GetTOCInfo().SetGuideType("loi");
    second.GetTOCInfo().m_alwaysAddEntryForSection = false;
    // The wizard and the checks use the reference Add returns, not the local object the settings
    // were prepared in.
    wxTableOfContents& figures = Data().m_tablesOfContents.Add(second);
    auto wizard = MakeWizard(figures);
    ASSERT_FALSE(wizard->IsMainContents());
    qbTableOfContentsWizardStartPage* start = wizard->GetStartPage();
    // IsShown reports the control's own flag, so it can be read although the wizard is not on
    // screen.
    EXPECT_FALSE(start->GetSimpleRadio()->IsShown());
    EXPECT_FALSE(start->GetCreatePageCheck()->IsShown());
    EXPECT_TRUE(start->GetRecreateCheck()->IsShown());
    // Choose is not used, because its mode and page options are hidden for this table. Leaving the
    // page offers the contents section without them.
    Show(start);
    Answers() = {wxYES};
    ASSERT_TRUE(Leave(start));
    qbRichTextScrap* page = FindTableOfContentsDocument(m_project, &figures.GetTOCInfo(), true);
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(Visit(wizard->GetPreferencesPage()));
    // The guide type was set directly, not by choosing a kind in the preferences, so the heading
    // styles from Reset still match and the list begins with a chapter.
    EXPECT_EQ("1 Chapter One", Entries(figures.GetNavMap()).front())
        << "no contents-page entry for another table";
    ASSERT_TRUE(Visit(wizard->GetEntriesPage()));
    EXPECT_TRUE(StoredText(page).StartsWith("Figures\nChapter One"));
    wizard->ApplyFinish();
    EXPECT_FALSE(Data().m_configurations.GetItem(0)->GetGenerateTableOfContents())
        << "configurations untouched";
    EXPECT_FALSE(figures.GetNavMap().GetCount() == 0);
}

TEST_F(TableOfContentsWizardTest, AScanThatFindsNothingStaysAndNamesTheTagsOfTheConfiguration)
{
    // The style is replaced at every level; one left over could still match a heading.
    for (size_t i = 0; i < Table().GetTOCInfo().GetLevelCount(); ++i)
        Table().GetTOCInfo().GetLevel(i).m_matchStyle = "No Such Style";
    auto wizard = MakeWizard(Table());
    // Page creation is off, so the single question counted below is the one from the scan.
    Choose(wizard->GetStartPage(), true, true, false);
    ASSERT_TRUE(Leave(wizard->GetStartPage()));
    // The scan's notice gets the default wxOK, and the page still cannot be left, as there are no
    // entries to go on with.
    EXPECT_FALSE(Visit(wizard->GetPreferencesPage()));
    ASSERT_EQ(1u, Questions().size());
    EXPECT_EQ("Table of Contents", Questions()[0].caption);
    EXPECT_TRUE(Questions()[0].message.StartsWith("No bookmarks were found.\n"));
    // The closing sentence depends on the exclusion tag the fixture gives the current
    // configuration.
    EXPECT_TRUE(Questions()[0].message.EndsWith("Also, your current configuration is using tags and this may "
                                                "have eliminated all sections from the table "
                                                "of contents."));
}

TEST_F(TableOfContentsWizardTest, SectionTitlesStandInWhenNoHeadingMatchesAndTheWriterIsTold)
{
    for (size_t i = 0; i < Table().GetTOCInfo().GetLevelCount(); ++i)
        Table().GetTOCInfo().GetLevel(i).m_matchStyle = "No Such Style";
    // Now a section without a matching heading adds its title at level 1. Hidden and Draft stay
    // out even so, leaving "1 One" and "1 Two".
    Table().GetTOCInfo().m_alwaysAddEntryForSection = true;
    auto wizard = MakeWizard(Table());
    Choose(wizard->GetStartPage(), true, true, false);
    ASSERT_TRUE(Leave(wizard->GetStartPage()));
    // Here the message is a warning: there are entries, so the page can be left, unlike after an
    // empty scan.
    ASSERT_TRUE(Visit(wizard->GetPreferencesPage()));
    ASSERT_EQ(1u, Questions().size());
    EXPECT_TRUE(Questions()[0].message.StartsWith("Warning: no headings matched.\n"));
    EXPECT_EQ((std::vector<std::string>{"1 One", "1 Two"}), Entries(Table().GetNavMap()));
}

TEST_F(TableOfContentsWizardTest, AnEntryTwoLevelsDeeperIsQuestionedAndNoKeepsThePage)
{
    Table().GetNavMap().AddItem(ebNavMapItem(1, "First", "1"));
    // The level before is 1, so at most 1 + 1 = 2 may follow, and 3 raises the question.
    Table().GetNavMap().AddItem(ebNavMapItem(3, "Too deep", "1"));
    auto wizard = MakeWizard(Table());
    Choose(wizard->GetStartPage(), true, false, false);
    // Each of the two visits below uses up one answer. Nothing is corrected in between, so the
    // second visit asks again.
    Answers() = {wxNO, wxYES};
    EXPECT_FALSE(Visit(wizard->GetEntriesPage()));
    ASSERT_EQ(1u, Questions().size());
    EXPECT_TRUE(
        Questions()[0].message.StartsWith("Section \"Too deep\" has a level (3) greater than the previous "
                                          "level plus one."))
        << Questions()[0].message;
    EXPECT_TRUE(Questions()[0].message.EndsWith("Continue anyway? Press No to review and edit the entries."));
    EXPECT_TRUE(Visit(wizard->GetEntriesPage())) << "Yes goes on";
}

TEST_F(TableOfContentsWizardTest, ARunThroughTheWindowFinishesOnEveryConfigurationAndCancelRestoresTheTable)
{
    Table().GetNavMap().AddItem(ebNavMapItem(1, "Kept", "1"));
    // A copy taken before the run, to compare the whole table with after Cancel.
    const wxTableOfContents before(Table());
    // Cancel on the entries page, after the scan replaced the entries.
    {
        std::vector<ModalDriver::Step> steps;
        // Makes a step that clicks a button. It reports false while the wizard is not up or not
        // yet modal, since a click would have nowhere to go.
        const auto click = [](int id) {
            return [id] {
                qbTableOfContentsWizard* wizard = qbTableOfContentsWizard::GetWizard();
                if (!wizard || !wizard->IsModal())
                    return false;
                ClickLater(wizard, id);
                return true;
            };
        };
        // Makes a step that tests whether a given page is current. The parameter is a pointer to
        // one of the wizard's page getters, whose return types differ, hence the generic lambda.
        const auto on = [](auto page) {
            return [page] {
                qbTableOfContentsWizard* wizard = qbTableOfContentsWizard::GetWizard();
                return wizard && wizard->GetCurrentPage() == (wizard->*page)();
            };
        };
        // The map has an entry, so the start page opens in advanced mode and going forward leads
        // to the preferences without any choice being set.
        steps.push_back(click(wxID_FORWARD));
        steps.push_back(on(&qbTableOfContentsWizard::GetPreferencesPage));
        steps.push_back(click(wxID_FORWARD));
        steps.push_back(on(&qbTableOfContentsWizard::GetEntriesPage));
        // The map began with one entry; five means the scan has replaced it with the headings of
        // One and Two. Cancel is clicked after that, so there is something to undo.
        steps.push_back([this] { return Table().GetNavMap().GetCount() == 5; });
        steps.push_back(click(wxID_CANCEL));
        // The driver has to exist before the next call, which does not return until the wizard
        // closes.
        ModalDriver driver(steps);
        EXPECT_FALSE(m_project.RunTableOfContentsWizard(nullptr));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_TRUE(Table() == before) << "the settings and entries come back";

    // Simple mode through to Finish, with a contents page asked for.
    {
        std::vector<ModalDriver::Step> steps;
        steps.push_back([] {
            qbTableOfContentsWizard* wizard = qbTableOfContentsWizard::GetWizard();
            if (!wizard || !wizard->IsModal())
                return false;
            // The restored entry would open the page in advanced mode, so simple mode is chosen
            // explicitly.
            Choose(wizard->GetStartPage(), false, true, true);
            ClickLater(wizard, wxID_FORWARD);
            return true;
        });
        steps.push_back([] {
            qbTableOfContentsWizard* wizard = qbTableOfContentsWizard::GetWizard();
            if (!wizard || wizard->GetCurrentPage() != wizard->GetFinishPage())
                return false;
            // On the last page the wizard's forward button serves as Finish and keeps its id.
            ClickLater(wizard, wxID_FORWARD);
            return true;
        });
        ModalDriver driver(steps);
        EXPECT_TRUE(m_project.RunTableOfContentsWizard(nullptr));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(0u, Table().GetNavMap().GetCount());
    EXPECT_TRUE(Data().m_configurations.GetItem(0)->GetGenerateTableOfContents());
    // Run through the project, finishing also sets the second configuration, which ApplyFinish
    // alone leaves as it was.
    EXPECT_TRUE(Data().m_configurations.GetItem(1)->GetGenerateTableOfContents());
}

} // namespace
