/*
 * Exercises the generated pages of a book (endnotes, index and contents) against a project held in
 * memory. A test adds sections through helpers that fill a rich text buffer and store it in a
 * document, runs a build or update call, then reads back the stored text, the project settings and
 * the build messages. Message boxes are routed to a test function that uses two shared lists:
 * replies go into Answers() before the call, and Questions() shows afterwards what was asked.
 * Those lists and the message hook outlive a single test, so the fixture resets them. The second
 * fixture adds index entries and styled headings to the same setup.
 */
#include "project/InMemoryProject.h"
#include "build/qbBookBuilder.h"

#include "build/BookSections.h"
#include "build/prepare/SpecialSections.h"
#include "build/qbBookGeneration.h"
#include "documents/qbFixedLayoutDocument.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsProjectManager.h"
#include "project/wxTableOfContents.h"
#include "richtextutils/BufferWalkers.h"
#include "richtextutils/FootnoteFixtures.h"
#include "richtextutils/SpecialObjectFixtures.h"
#include "richtextutils/templates/wxRichTextFootnotesInfo.h"
#include "richtextutils/templates/wxRichTextIndexObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "ui/wxProgressNotifier.h"

#include "PreparationTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace quobe::test;

// Base fixture: a project with its root folders in place, endnotes mode switched on and message
// boxes answered by the test instead of a user.
class SpecialSectionsTest : public InMemoryProjectTest
{
protected:
    SpecialSectionsTest()
    {
        // The question and answer lists are shared between tests, so leftovers from an earlier one
        // would upset the counts checked here.
        Questions().clear();
        Answers().clear();
        tsProjectManager::SetMessageFunction(&Answer);
        m_templates.Add(new NoteTemplate("footnote"));
        // The index is built after the template has been added, and has to be built again whenever
        // another one joins, as the derived fixture does.
        m_templates.BuildIndex();
        // Section() adds to the Content folder, so the root folders must exist before a test body
        // runs.
        m_project.EnsureRootFolders();
        // Endnotes mode is the common case here; with it off, notes stay in their sections and the
        // endnotes page has nothing to list.
        Settings().m_endnotesMode = true;
    }
    // The message function is set for the whole program, so it is taken out again and does not
    // stay in force after the fixture is gone.
    ~SpecialSectionsTest() override { tsProjectManager::SetMessageFunction(nullptr); }

    wxRichTextFootnotesInfo& Settings() { return m_project.GetProjectData().m_footnotesInfo; }

    // A book section holding one paragraph of text followed by a note for each note text.
    qbTextSectionScrap* Section(const wxString& title, const std::vector<wxString>& notes,
                                const wxString& guideType = "(none)")
    {
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
        section->GetProperties().m_guideType = guideType;
        section->SetLoaded(true);
        wxRichTextBuffer buffer;
        // The paragraph text repeats the title, so a section without notes still has content to
        // store.
        auto* paragraph = new wxRichTextParagraph(title, &buffer);
        buffer.AppendChild(paragraph);
        for (const wxString& text : notes) {
            // A note's content is a buffer of its own, which AddFootnote then attaches to the
            // paragraph.
            wxRichTextBuffer note;
            note.AddParagraph(text);
            AddFootnote(paragraph, note);
        }
        // Children were appended by hand, so their text ranges are worked out again before the
        // buffer is stored.
        buffer.UpdateRanges();
        section->StoreFromBuffer(buffer);
        return section;
    }

    // The notes the section holds now, as citation and target page id.
    static std::vector<std::pair<wxString, int>> StoredNotes(tsRichTextDocument* document)
    {
        wxRichTextBuffer buffer;
        // Reads the document's stored content into a fresh buffer, so the result shows what a
        // build saved and not what a test once passed in.
        document->LoadIntoBuffer(buffer, nullptr);
        std::vector<std::pair<wxString, int>> notes;
        // The top-level children are cast to paragraphs without a check, which holds for the
        // sections made by Section(). A document with tables or other objects at the top level
        // would need a test of the type first.
        for (wxRichTextObject* paragraph : buffer.GetChildren())
            for (wxRichTextObject* child : static_cast<wxRichTextParagraph*>(paragraph)->GetChildren())
                if (IsFootnoteObject(child)) {
                    const wxRichTextFootnote note = ReadFootnote(child);
                    notes.emplace_back(note.m_citation, note.m_docId2);
                }
        // The local buffer lets go of any style sheet before it is destroyed.
        buffer.SetStyleSheet(nullptr);
        return notes;
    }

    // Filled in the constructor with the note template; the derived fixture adds its index
    // template to the same collection.
    wxRichTextSpecialObjectTemplates m_templates;
};

// One row of the numbering test: a numbering style and the citations it should give, in book
// order.
struct NumberingCase
{
    const char* name;
    int numbering;
    // Must hold three entries, two for the notes of section One and one for the note of section
    // Two, since the loop reads it by the position of the note.
    std::vector<wxString> citations;
};

// Sections are laid out so that a contents page with a note lies between the others and the
// endnotes page comes before section Two. Notes after the page must therefore be listed too, while
// those of the contents page must not.
TEST_F(SpecialSectionsTest, TheEndnotesPageListsTheNotesOfTheOtherSectionsInBookOrder)
{
    qbTextSectionScrap* one = Section("One", {"first note", "second note"});
    Section("Contents", {"contents note"}, "toc");
    qbTextSectionScrap* page = Section("Notes", {}, "notes");
    qbTextSectionScrap* two = Section("Two", {"third note"});
    Settings().m_endnotesDocId = 999; // a page deleted long ago

    // Global numbering counts straight on, so the note in Two gets 3. Numbering by chapter starts
    // again there, so the same note gets 1.
    const std::vector<NumberingCase> cases = {
        {"across the book", wxRichTextFootnotesInfo::NumberingGlobal, {"1", "2", "3"}},
        {"per section", wxRichTextFootnotesInfo::NumberingByChapter, {"1", "2", "1"}},
    };
    for (const NumberingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().m_endnotesNumberingStyle = c.numbering;
        // Cleared in each round, so that the check below can only pass if this very build marked
        // the project as changed.
        m_project.SetModified(false);
        // The false argument means that the user is not asked; the empty question list below
        // confirms it.
        EXPECT_TRUE(qbBookBuilder(m_project).BuildEndnotesPage(nullptr, false, nullptr));
        EXPECT_TRUE(Questions().empty());
        EXPECT_EQ(page->GetId(), Settings().m_endnotesDocId);
        EXPECT_TRUE(m_project.IsModified());

        // The citations now link to the page that exists.
        std::vector<std::pair<wxString, int>> notes = StoredNotes(one);
        // Appending the notes of Two to those of One gives book order, the order in which the
        // expected citations are written.
        for (const auto& note : StoredNotes(two))
            notes.push_back(note);
        ASSERT_EQ(3u, notes.size());
        for (size_t i = 0; i < notes.size(); ++i) {
            EXPECT_EQ(c.citations[i], notes[i].first);
            // The notes must point at the page's own id, which replaces the outdated 999 from the
            // settings.
            EXPECT_EQ(page->GetId(), notes[i].second);
        }
        const wxString text = StoredText(page);
        EXPECT_TRUE(text.StartsWith("Endnotes\n")) << text;
        EXPECT_LT(text.Find("first note"), text.Find("second note"));
        EXPECT_LT(text.Find("second note"), text.Find("third note"));
        EXPECT_EQ(wxNOT_FOUND, text.Find("contents note"));
        // The section was added as "Notes", so the build has also renamed it.
        EXPECT_EQ("Endnotes", page->GetTitle());
        EXPECT_TRUE(page->IsModified());
    }
}

TEST_F(SpecialSectionsTest, NotesAreGroupedUnderTheirSectionTitleWhenAGroupStyleIsSet)
{
    Section("One", {"a", "b"});
    Section("Two", {"c"});
    // This section has the same title as the first one but is separated from it by Two. Groups
    // follow the sections and not the titles, so the heading One must appear twice.
    Section("One", {"d"});
    qbTextSectionScrap* page = Section("Notes", {}, "notes");
    // A style name that is not empty turns on the section titles above the notes.
    Settings().m_endnotesGroupStyle = "Group";
    Settings().m_referenceStyleReference = wxRichTextFootnotesInfo::MarkBrackets;
    EXPECT_TRUE(qbBookBuilder(m_project).BuildEndnotesPage(nullptr, false, nullptr));
    // Numbers run on across the groups, from [1] in the first to [4] in the last; a new heading
    // does not restart them.
    EXPECT_EQ("Endnotes\nOne\n[1] a\n[2] b\nTwo\n[3] c\nOne\n[4] d", StoredText(page));

    // Building again without the group style replaces the page's text: the titles vanish and the
    // four notes appear once, not twice.
    Settings().m_endnotesGroupStyle.clear();
    EXPECT_TRUE(qbBookBuilder(m_project).BuildEndnotesPage(nullptr, false, nullptr));
    EXPECT_EQ("Endnotes\n[1] a\n[2] b\n[3] c\n[4] d", StoredText(page));
}

TEST_F(SpecialSectionsTest, AMissingEndnotesPageIsMadeOrAskedFor)
{
    Section("One", {"a"});

    // Asked first: No makes nothing, Cancel neither.
    for (int answer : {wxNO, wxCANCEL}) {
        Answers() = {answer};
        // Cleared in each round, so that the count below stands for one question per call.
        Questions().clear();
        EXPECT_FALSE(qbBookBuilder(m_project).BuildEndnotesPage(nullptr, true, nullptr));
        ASSERT_EQ(1u, Questions().size());
        EXPECT_EQ("Quobe could not find an endnotes section with the guide type 'notes'.\nInsert a new "
                  "endnotes document?",
                  Questions()[0].message);
        EXPECT_EQ("Build Endnotes Page", Questions()[0].caption);
        // Both replies make the call return false and leave the project without an endnotes page.
        EXPECT_EQ(nullptr, FindEndnotesSection(m_project));
    }

    // Yes makes it, and the count is told.
    Answers() = {wxYES, wxOK};
    Questions().clear();
    EXPECT_TRUE(qbBookBuilder(m_project).BuildEndnotesPage(nullptr, true, nullptr));
    ASSERT_EQ(2u, Questions().size());
    EXPECT_EQ("Quobe found 1 endnotes.", Questions()[1].message);
    EXPECT_EQ("Endnotes Page Rebuilt", Questions()[1].caption);
    qbRichTextScrap* page = FindEndnotesSection(m_project);
    ASSERT_NE(nullptr, page);
    // The id of the new page goes into the settings, where the notes' links and later builds can
    // rely on it.
    EXPECT_EQ(page->GetId(), Settings().m_endnotesDocId);
    EXPECT_EQ(m_project.GetContentFolder(), page->GetParent());
}

TEST_F(SpecialSectionsTest, WithoutAskingTheEndnotesPageIsMadeSilently)
{
    Section("One", {"a"});
    // Adding the section may have marked the project, so the flag is cleared before the build
    // whose effect is checked.
    m_project.SetModified(false);
    EXPECT_TRUE(qbBookBuilder(m_project).BuildEndnotesPage(nullptr, false, nullptr));
    EXPECT_TRUE(Questions().empty());
    qbRichTextScrap* page = FindEndnotesSection(m_project);
    ASSERT_NE(nullptr, page);
    // The new page carries the guide type "notes", the one the question in the interactive case
    // names.
    EXPECT_EQ("notes", page->GetSectionProperties()->m_guideType);
    // The title One stands above the note although this test sets no group style, and the number
    // has no brackets: this is what the default settings give.
    EXPECT_EQ("Endnotes\nOne\n1 a", StoredText(page));
    EXPECT_TRUE(m_project.IsModified());
}

TEST_F(SpecialSectionsTest, APageWithoutEndnotesIsKeptOrDeletedAsTheUserSays)
{
    Section("One", {});
    Section("Notes", {}, "notes");
    Answers() = {wxNO};
    // Keeping the page counts as success: the call returns true after a No, unlike the No to
    // making a missing page.
    EXPECT_TRUE(qbBookBuilder(m_project).BuildEndnotesPage(nullptr, true, nullptr));
    ASSERT_EQ(1u, Questions().size());
    EXPECT_EQ("Quobe did not find any endnotes.\nDelete the existing endnotes page?", Questions()[0].message);
    ASSERT_NE(nullptr, FindEndnotesSection(m_project));

    Answers() = {wxYES};
    // Pointing the settings at the page first gives the later check for -1 something to prove:
    // deleting the page must also reset its id.
    Settings().m_endnotesDocId = FindEndnotesSection(m_project)->GetId();
    EXPECT_TRUE(qbBookBuilder(m_project).BuildEndnotesPage(nullptr, true, nullptr));
    EXPECT_EQ(nullptr, FindEndnotesSection(m_project));
    EXPECT_EQ(-1, Settings().m_endnotesDocId);

    // In footnote mode every note stays in its section: nothing to list.
    Section("Two", {"a"});
    Section("Notes", {}, "notes");
    Settings().m_endnotesMode = false;
    Questions().clear();
    EXPECT_TRUE(qbBookBuilder(m_project).BuildEndnotesPage(nullptr, false, nullptr));
    EXPECT_TRUE(Questions().empty());
}

// Three reasons for a section to give no note meet here: damaged content, a tag excluded by the
// build configuration, and being the endnotes page itself. Only the first is worth a warning.
TEST_F(SpecialSectionsTest, SectionsThatCannotBeReadOrAreLeftOutGiveNoNotes)
{
    qbTextSectionScrap* damaged = Section("Damaged", {"lost"});
    // Overwrites the stored content after Section() has written a good one, so reading fails
    // during the build and not while the test is set up.
    ASSERT_TRUE(damaged->GetContent().FromHexString("0102FFFF0000"));
    qbTextSectionScrap* web = Section("Web only", {"online"});
    web->GetProperties().m_sectionTags = "web";
    Section("Kept", {"kept"});
    qbTextSectionScrap* page = Section("Notes", {}, "notes");
    qbBuildConfiguration configuration("Print", "");
    configuration.SetString("Exclude sections matching tags", "web");
    // The project is handed the address of a local object. It is set back to null after the build
    // because the project outlives this configuration.
    m_project.SetBuildConfiguration(&configuration);
    EXPECT_TRUE(qbBookBuilder(m_project).BuildEndnotesPage(nullptr, false, nullptr));
    m_project.SetBuildConfiguration(nullptr);
    // Numbering starts at 1 with Kept, so the two sections left out use up no numbers.
    EXPECT_EQ("Endnotes\nKept\n1 kept", StoredText(page));
    const ebEpubErrors& messages = m_project.GetAllBuildMessages();
    // A single message means that the section excluded by its tag is passed over without a
    // warning.
    ASSERT_EQ(1u, messages.GetCount());
    EXPECT_EQ("WARNING (Quobe): the content of document Damaged could not be read, so its notes are not on "
              "the endnotes page.",
              messages.Item(0).GetUntranslatedText());
    // The warning carries the id of the damaged document, which ties it to the right section.
    EXPECT_EQ(damaged->GetId(), messages.Item(0).GetDocumentId());
}

TEST_F(SpecialSectionsTest, WithoutAContentFolderThereIsNoPageToWrite)
{
    // This project never had its root folders made, so there is no place to insert a page.
    // Endnotes mode is set by hand because the fixture does so only for its own project.
    qbProject bare;
    bare.GetProjectData().m_footnotesInfo.m_endnotesMode = true;
    EXPECT_FALSE(qbBookBuilder(bare).BuildEndnotesPage(nullptr, false, nullptr));
    Answers() = {wxYES};
    // The user agrees to a new page, but it cannot be made: the second box reports that and the
    // call fails.
    EXPECT_FALSE(qbBookBuilder(bare).BuildEndnotesPage(nullptr, true, nullptr));
    ASSERT_EQ(2u, Questions().size());
    EXPECT_EQ("Sorry, could not create endnotes page.", Questions()[1].message);

    // An empty Content folder gets its page, with nothing on it but the title.
    EXPECT_TRUE(qbBookBuilder(m_project).BuildEndnotesPage(nullptr, false, nullptr));
    ASSERT_NE(nullptr, FindEndnotesSection(m_project));
    // The page exists but its stored text is empty; without notes, not even the "Endnotes" heading
    // line is written.
    EXPECT_EQ("", StoredText(FindEndnotesSection(m_project)));
}

// A recording notifier collects the announcements of a full run, then a second one cancels partway
// to show that nothing more is built.
TEST_F(SpecialSectionsTest, StepsRunInTheirOrderEachAnnouncedAndCancelStopsThem)
{
    Section("One", {"a"});
    // The last step is announced under the table's name, "Building Contents...".
    m_project.GetProjectData().m_tablesOfContents.GetItem(0).GetTOCInfo().m_name = "Contents";
    qbUpdateOptions all;
    all.contents = all.customContents = all.index = all.endnotes = all.bibliography = all.fields = true;
    all.drawings = true;

    RecordingNotifier progress;
    EXPECT_TRUE(qbBookBuilder(m_project).UpdateDocument(nullptr, &all, &progress, false));
    EXPECT_EQ(
        (std::vector<wxString>{"Updating includes...", "Building endnotes...", "Building bibliography...",
                               "Building index...", "Updating fields and numbering...",
                               "Updating drawing objects...", "Building Contents..."}),
        progress.messages);
    // Seven steps are numbered from 0 to 6, so the last one reaches the range of 6 checked below.
    EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4, 5, 6}), progress.values);
    for (const wxString& task : progress.tasks)
        EXPECT_EQ("Update Document", task);
    EXPECT_EQ(6, progress.FindTask("Update Document")->GetRange());
    EXPECT_NE(nullptr, FindEndnotesSection(m_project));

    // Cancelled when the endnotes are announced: that step and the later ones do not run.
    qbRichTextScrap* page = FindEndnotesSection(m_project);
    ASSERT_NE(nullptr, page);
    // The first run made this page. It has to go before the second run, or finding no endnotes
    // page at the end would prove nothing.
    page->RemoveFromParent();
    page->DeleteDocument(0);
    RecordingNotifier cancelling;
    // The notifier cancels at the second announcement, which is that of the endnotes, so two
    // messages are recorded and the endnotes page is not made.
    cancelling.cancelAt = 2;
    EXPECT_FALSE(qbBookBuilder(m_project).UpdateSpecialSections(nullptr, &all, &cancelling, false));
    EXPECT_EQ(2u, cancelling.messages.size());
    EXPECT_EQ(nullptr, FindEndnotesSection(m_project));
}

TEST_F(SpecialSectionsTest, ABuildUpdatesWhatTheProjectMarksAndChecksTheTablesOfContents)
{
    Section("One", {"a"});
    wxTablesOfContent& tables = m_project.GetProjectData().m_tablesOfContents;
    tables.GetItem(0).GetTOCInfo().m_autoGenerateTable = false;
    // Set before the copy below, so both tables claim document 12 and the check has a clash to
    // find.
    tables.GetItem(0).GetTOCInfo().m_contentsPageId = 12;
    wxTableOfContents second(tables.GetItem(0));
    // Title, guide type and name are changed so that the shared document id is the only clash left
    // to report.
    second.GetTOCInfo().SetTitle("Figures");
    second.GetTOCInfo().SetGuideType("loi");
    second.GetTOCInfo().m_name = "Figures";
    second.GetTOCInfo().m_autoGenerateTable = true;
    tables.Add(second);
    tables.GetItem(0).GetTOCInfo().SetTitle("Contents");

    // Nothing marked but the second table: only its step is announced, and the clash is reported.
    m_project.GetProjectData().m_outlineStyles.m_autoUpdate = false;
    RecordingNotifier progress;
    // The clash does not stop a build: it becomes a build message and the call still returns true.
    EXPECT_TRUE(qbBookBuilder(m_project).PrepareGeneratedContent(nullptr, &progress));
    EXPECT_EQ((std::vector<wxString>{"Building Figures..."}), progress.messages);
    // The section has a note and endnotes mode is on, yet no page is made, because automatic
    // building has not been switched on at this point.
    EXPECT_EQ(nullptr, FindEndnotesSection(m_project));
    const ebEpubErrors& messages = m_project.GetAllBuildMessages();
    ASSERT_EQ(1u, messages.GetCount());
    EXPECT_EQ("WARNING (Quobe): duplicate properties in your tables of contents",
              messages.Item(0).GetUntranslatedText());
    EXPECT_TRUE(messages.Item(0).GetTip().StartsWith(
        "Document 12 used for tables \"Figures\" and \"Contents\", which may cause the same document to be "
        "reused for different tables of contents.\n\nCorrect the duplicate properties"));
    EXPECT_EQ(2u, messages.Item(0).GetLinks().size());

    // The endnotes page when the project builds it automatically in endnotes mode.
    Settings().m_autoBuildFootnotes = true;
    EXPECT_TRUE(qbBookBuilder(m_project).PrepareGeneratedContent(nullptr, nullptr));
    EXPECT_NE(nullptr, FindEndnotesSection(m_project));

    // A read-only project is left as it is.
    Section("Two", {"b"});
    m_project.SetReadOnly(true);
    // Section Two added a note that a rebuild would list, so unchanged text shows that the page
    // was not rewritten.
    const wxString before = StoredText(FindEndnotesSection(m_project));
    EXPECT_TRUE(qbBookBuilder(m_project).PrepareGeneratedContent(nullptr, nullptr));
    EXPECT_EQ(before, StoredText(FindEndnotesSection(m_project)));
}

// The same kind of clash as in a build, but in an interactive update it becomes a question whose
// answer decides whether the update goes on.
TEST_F(SpecialSectionsTest, ClashingTablesAskWhetherToGoOnWhenTheUserRunsTheUpdate)
{
    wxTablesOfContent& tables = m_project.GetProjectData().m_tablesOfContents;
    tables.GetItem(0).GetTOCInfo().SetGuideType("toc");
    tables.GetItem(0).GetTOCInfo().SetTitle("Contents");
    // The copy keeps the guide type "toc" and gets only a new title, so the guide type is what the
    // message reports.
    wxTableOfContents second(tables.GetItem(0));
    second.GetTOCInfo().SetTitle("Again");
    tables.Add(second);
    // No step is ticked, which shows that the tables are checked even when there is nothing to
    // rebuild.
    qbUpdateOptions none;
    Answers() = {wxNO};
    EXPECT_FALSE(qbBookBuilder(m_project).UpdateSpecialSections(nullptr, &none, nullptr, true));
    ASSERT_EQ(1u, Questions().size());
    EXPECT_EQ("Guide type toc used for tables \"Again\" and \"Contents\", which may cause the same document "
              "to be reused for different tables of contents.\n\nCorrect the duplicate properties and reset "
              "the document id for each table.\n\nContinue?",
              Questions()[0].message);
    EXPECT_EQ("Build Contents Page", Questions()[0].caption);
    Answers() = {wxYES};
    EXPECT_TRUE(qbBookBuilder(m_project).UpdateSpecialSections(nullptr, &none, nullptr, true));
    // The user has seen the clash as a question, so it is not recorded as a build message as well.
    EXPECT_TRUE(m_project.GetAllBuildMessages().IsEmpty());
}

// The index and contents pages, rebuilt from the book's index entries and headings.
class GeneratedPagesTest : public SpecialSectionsTest
{
protected:
    GeneratedPagesTest()
    {
        // The pointer is kept because Styled() creates its index entries through this template.
        m_index = new wxRichTextIndexObjectTemplate;
        m_templates.Add(m_index);
        // The base constructor built the index before this template was added, so it is built once
        // more.
        m_templates.BuildIndex();
    }

    // A book section of paragraphs "style|text"; a text "@entry" is an index entry instead.
    qbTextSectionScrap* Styled(const wxString& title, const std::vector<wxString>& paragraphs,
                               const wxString& guideType = "(none)")
    {
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
        section->GetProperties().m_guideType = guideType;
        section->SetLoaded(true);
        wxRichTextBuffer buffer;
        for (const wxString& line : paragraphs) {
            auto* paragraph = new wxRichTextParagraph(wxEmptyString, &buffer);
            buffer.AppendChild(paragraph);
            // Splits at the first bar: "Heading 1|Chapter One" gives a style and a text, while
            // "|text" gives an empty style, and the paragraph then keeps its default.
            const wxString style = line.BeforeFirst('|');
            const wxString text = line.AfterFirst('|');
            if (!style.empty())
                paragraph->GetAttributes().SetParagraphStyleName(style);
            if (text.StartsWith("@")) {
                // An index entry follows a plain word. For "|@apple" the paragraph holds "Word "
                // and then an object whose Entry property is "apple", with the @ cut off.
                paragraph->AppendChild(new wxRichTextPlainText("Word ", paragraph));
                wxRichTextSpecialObject entry(m_index);
                entry.SetProperty("Entry", text.Mid(1));
                m_index->AppendObject(paragraph, entry, wxRichTextAttr());
            } else {
                paragraph->AppendChild(new wxRichTextPlainText(text, paragraph));
            }
        }
        buffer.UpdateRanges();
        section->StoreFromBuffer(buffer);
        return section;
    }

    // Returns the project's own first table and not a copy, so settings made here reach the build
    // and its navigation map can be read afterwards.
    wxTableOfContents& Table() { return m_project.GetProjectData().m_tablesOfContents.GetItem(0); }

    // Set in the constructor, before a test can call Styled().
    wxRichTextIndexObjectTemplate* m_index = nullptr;
};

TEST_F(GeneratedPagesTest, TheIndexPageIsMadeFromTheEntriesOfTheOtherSections)
{
    // The entries come in the order zebra, apple, mango, so a page listing them as apple, mango,
    // zebra must have been sorted.
    qbTextSectionScrap* one = Styled("One", {"|@zebra", "|@apple"});
    Styled("Contents", {"|@never listed"}, "toc");
    qbTextSectionScrap* two = Styled("Two", {"|@mango"});

    EXPECT_TRUE(RebuildIndexPage(m_project, nullptr, false, true, nullptr));
    EXPECT_TRUE(Questions().empty());
    qbRichTextScrap* page = FindIndexSection(m_project);
    ASSERT_NE(nullptr, page);
    // At the end of the book, titled by the settings.
    EXPECT_EQ(page, m_project.GetContentFolder()->GetChildren().back());
    const wxString text = StoredText(page);
    EXPECT_TRUE(text.StartsWith(m_project.GetProjectData().m_indexInfo.m_title + "\n")) << text;
    EXPECT_LT(text.Find("apple"), text.Find("mango"));
    EXPECT_LT(text.Find("mango"), text.Find("zebra"));
    EXPECT_EQ(wxNOT_FOUND, text.Find("never listed"));

    // Each entry points at its place, which now carries a bookmark.
    const wxRichTextIndexEntryArray& entries = m_project.GetProjectData().m_indexEntries.GetEntries();
    ASSERT_EQ(3u, entries.GetCount());
    // In sorted order the first entry is apple from One and the second is mango from Two. The
    // comma belongs to the expected text: without it, id 1 would also match a bookmark for
    // document 12.
    EXPECT_TRUE(entries[0].m_bookmark.StartsWith(wxString::Format("doc:%d,", one->GetId())))
        << entries[0].m_bookmark;
    EXPECT_TRUE(entries[1].m_bookmark.StartsWith(wxString::Format("doc:%d,", two->GetId())));
    // Placing the bookmarks changes the section that holds the entries, and this has to be marked
    // so that it gets saved.
    EXPECT_TRUE(one->IsModified());

    // A second rebuild finds the same entries and writes the same page.
    EXPECT_TRUE(RebuildIndexPage(m_project, nullptr, false, true, nullptr));
    EXPECT_EQ(text, StoredText(page));
    // Entries are collected afresh and not added to the old ones: the count stays at 3 instead of
    // growing to 6.
    EXPECT_EQ(3u, entries.GetCount());
}

TEST_F(GeneratedPagesTest, TheIndexPageIsAskedForAndReportedWhenTheUserRebuildsIt)
{
    Styled("One", {"|@apple", "|@pear"});
    // Cancel stops; No goes on without a page, which leaves nothing to write.
    Answers() = {wxCANCEL};
    EXPECT_FALSE(RebuildIndexPage(m_project, nullptr, true, true, nullptr));
    Answers() = {wxNO};
    EXPECT_FALSE(RebuildIndexPage(m_project, nullptr, true, true, nullptr));
    EXPECT_EQ(nullptr, FindIndexSection(m_project));
    // The two refused attempts also left questions behind; they are cleared so that the count of
    // two covers the last call only.
    Questions().clear();
    Answers() = {wxYES};
    EXPECT_TRUE(RebuildIndexPage(m_project, nullptr, true, true, nullptr));
    ASSERT_EQ(2u, Questions().size());
    EXPECT_EQ(
        "Quobe could not find an index section with the guide type 'index'.\nInsert a new index document?",
        Questions()[0].message);
    EXPECT_EQ("Build Index Page", Questions()[0].caption);
    EXPECT_EQ("Quobe found 2 entries.", Questions()[1].message);
    EXPECT_EQ("Index Page Rebuilt", Questions()[1].caption);
    EXPECT_NE(nullptr, FindIndexSection(m_project));
}

TEST_F(GeneratedPagesTest, WithoutIndexEntriesThePageIsKeptOrDeletedAsTheUserSays)
{
    Styled("One", {"|plain"});
    // With neither entries nor an index page there is nothing to delete, so the message states the
    // result without offering a choice.
    EXPECT_TRUE(RebuildIndexPage(m_project, nullptr, true, true, nullptr));
    ASSERT_EQ(1u, Questions().size());
    EXPECT_EQ("Quobe did not find any index entries.", Questions()[0].message);

    Styled("Index", {"|old"}, "index");
    Questions().clear();
    Answers() = {wxNO};
    // Declining to delete is not a failure: the page stays and the call returns true.
    EXPECT_TRUE(RebuildIndexPage(m_project, nullptr, true, true, nullptr));
    EXPECT_EQ("Quobe did not find any index entries.\nDelete the existing index page?",
              Questions()[0].message);
    EXPECT_NE(nullptr, FindIndexSection(m_project));
    Answers() = {wxYES};
    EXPECT_TRUE(RebuildIndexPage(m_project, nullptr, true, true, nullptr));
    EXPECT_EQ(nullptr, FindIndexSection(m_project));
    // Not interactive: nothing is asked and nothing made.
    Questions().clear();
    EXPECT_TRUE(RebuildIndexPage(m_project, nullptr, false, true, nullptr));
    EXPECT_TRUE(Questions().empty());
    EXPECT_EQ(nullptr, FindIndexSection(m_project));
}

TEST_F(GeneratedPagesTest, TheContentsPageListsTheHeadingsAndIsMadeAtTheStartWhenMissing)
{
    // One section has headings on two levels with plain text between them, and a later one has
    // none. This covers both ways a section can get into the list.
    qbTextSectionScrap* one = Styled("One", {"Heading 1|Chapter One", "|text", "Heading 2|A part"});
    Styled("Two", {"Heading 1|Chapter Two"});
    Styled("Plain", {"|no heading here"});

    EXPECT_TRUE(BuildContentsPage(m_project, Table(), nullptr, false, nullptr));
    EXPECT_TRUE(m_project.GetAllBuildMessages().IsEmpty());
    qbRichTextScrap* page = FindTableOfContentsDocument(m_project, &Table().GetTOCInfo(), false);
    ASSERT_NE(nullptr, page);
    // A missing contents page goes to the front of the folder, while a missing index page goes to
    // the end.
    EXPECT_EQ(page, m_project.GetContentFolder()->GetChildren().front());
    EXPECT_EQ(page->GetId(), Table().GetTOCInfo().m_contentsPageId);
    // "Plain" is listed by its section title because it has no heading. The ordinary paragraph
    // "text" in One is not listed, as that section has headings.
    EXPECT_EQ("Table of Contents\nChapter One\nA part\nChapter Two\nPlain", StoredText(page));
    // The headings got bookmarks to be linked to.
    EXPECT_TRUE(one->IsModified());

    // The map lists the page itself first, then the headings with their levels.
    const ebNavMap& map = Table().GetNavMap();
    // Five items: the contents page itself, three headings and the title of the section without
    // one.
    ASSERT_EQ(5u, map.GetCount());
    EXPECT_EQ("Table of Contents", map.GetItem(0).m_title);
    EXPECT_TRUE(map.GetItem(0).m_source.StartsWith(wxString::Format("%d", page->GetId())))
        << map.GetItem(0).m_source;
    // Item 2 is "A part", a Heading 2 paragraph, and its level follows from that style.
    EXPECT_EQ(2, map.GetItem(2).m_level);
    EXPECT_TRUE(map.GetItem(1).m_source.StartsWith(wxString::Format("%d,", one->GetId())));

    // Rebuilding gives the same page.
    EXPECT_TRUE(BuildContentsPage(m_project, Table(), nullptr, false, nullptr));
    EXPECT_EQ("Table of Contents\nChapter One\nA part\nChapter Two\nPlain", StoredText(page));
}

// A fixed-layout page holds its words in text boxes: the headings of each box, in box order, are
// listed (a page without any by its title, once), and a box given bookmarks is stored back with them while
// the page's other boxes stay.
TEST_F(GeneratedPagesTest, TheHeadingsOfAFixedLayoutPagesTextBoxesAreListed)
{
    Styled("One", {"Heading 1|Chapter One"});
    auto* page = Add<qbFixedLayoutDocument>(m_project.GetContentFolder(), "Page");
    page->SetLoaded(true);
    auto* quiet = Add<qbFixedLayoutDocument>(m_project.GetContentFolder(), "Quiet page");
    quiet->SetLoaded(true);
    // Adds a text box whose content is replaced by a single paragraph in the given style. The page
    // is a parameter, so the helper serves both pages.
    const auto box = [](qbFixedLayoutDocument* page, const wxString& style, const wxString& text) {
        qbFixedLayoutRichTextShape* shape = page->AddTextShape("box", wxRect(0, 0, 100, 50));
        wxRichTextAttr attr;
        attr.SetParagraphStyleName(style);
        shape->m_buffer.DeleteChildren();
        shape->m_buffer.AddParagraph(text, &attr);
        shape->m_buffer.UpdateRanges();
    };
    box(page, "Heading 1", "Panel One");
    box(page, "Normal", "Only words");
    box(page, "Heading 2", "Panel Two");
    // Adding the boxes may have marked the page; with the flag cleared, the later check shows that
    // the contents build changed it.
    page->SetModified(false);
    // A page without headings is listed once, by its title.
    box(quiet, "Normal", "Some words");
    box(quiet, "Normal", "More words");

    EXPECT_TRUE(BuildContentsPage(m_project, Table(), nullptr, false, nullptr));
    const ebNavMap& map = Table().GetNavMap();
    std::vector<std::string> titles;
    for (size_t i = 0; i < map.GetCount(); ++i)
        titles.push_back(map.GetItem(i).m_title.utf8_string());
    // "Only words" is missing because its page has headings in other boxes. The quiet page has two
    // boxes without headings but appears once.
    EXPECT_EQ((std::vector<std::string>{"Table of Contents", "Chapter One", "Panel One", "Panel Two",
                                        "Quiet page"}),
              titles);
    EXPECT_TRUE(map.GetItem(2).m_source.StartsWith(wxString::Format("%d,", page->GetId())))
        << map.GetItem(2).m_source;
    EXPECT_EQ(2, map.GetItem(3).m_level);
    // The bookmarks the entries lead to are in the page's boxes.
    EXPECT_TRUE(page->IsModified());
    wxArrayString names, texts;
    CollectBufferObjects(&page->GetTextShape(0)->m_buffer, names, texts, false);
    // The map source has the form id, comma, bookmark name, so the part after the comma must be
    // the name found in the first box. If no bookmark was found, an empty string is compared,
    // which gives a failed check instead of a read past the end of the array.
    EXPECT_EQ(map.GetItem(2).m_source.AfterFirst(','), names.IsEmpty() ? wxString() : names[0]);
}

TEST_F(GeneratedPagesTest, ARangeAndASkippedLevelShapeTheContentsPage)
{
    Styled("One", {"Heading 1|Chapter One"});
    // Goes from level 1 straight to level 3, while at most level 2 may follow level 1, so this
    // section sets off the report.
    qbTextSectionScrap* two = Styled("Two", {"Heading 1|Chapter Two", "Heading 3|Too deep a jump"});
    Styled("Three", {"Heading 1|Chapter Three"});
    // The list begins at section Two, so Chapter One must be missing from the page.
    Table().GetTOCInfo().m_rangeStartId = two->GetId();
    // Three levels are allowed, so the Heading 3 paragraph is listed and not cut off.
    Table().GetTOCInfo().m_maxLevels = 3;

    // Not interactive: reported with its links, and the page is still written.
    EXPECT_TRUE(BuildContentsPage(m_project, Table(), nullptr, false, nullptr));
    const ebEpubErrors& messages = m_project.GetAllBuildMessages();
    ASSERT_EQ(1u, messages.GetCount());
    // The text up to the first colon is dropped and leading spaces are trimmed, so only the
    // message itself is compared.
    EXPECT_EQ("Section has a level greater than the previous level plus one.",
              messages.Item(0).GetUntranslatedText().AfterFirst(':').Trim(false));
    EXPECT_EQ(2u, messages.Item(0).GetLinks().size());
    qbRichTextScrap* page = FindTableOfContentsDocument(m_project, &Table().GetTOCInfo(), false);
    ASSERT_NE(nullptr, page);
    EXPECT_EQ("Table of Contents\nChapter Two\nToo deep a jump\nChapter Three", StoredText(page));

    // Interactive: asked, and No stops before the page is written again.
    Table().GetTOCInfo().m_rangeEndId = two->GetId();
    Answers() = {wxNO};
    EXPECT_FALSE(BuildContentsPage(m_project, Table(), nullptr, true, nullptr));
    ASSERT_EQ(1u, Questions().size());
    EXPECT_EQ("Table of Contents Problem", Questions()[0].caption);
    EXPECT_TRUE(Questions()[0].message.EndsWith(
        "Please run the Table of Contents Wizard to correct this. Continue?"));
    EXPECT_EQ("Table of Contents\nChapter Two\nToo deep a jump\nChapter Three", StoredText(page));
}

// Covers the way from the update options to the two page builders: with only the index and
// contents ticked, both missing pages are made without a question.
TEST_F(GeneratedPagesTest, TheUpdateRebuildsTheIndexAndTheContentsItIsAskedFor)
{
    Styled("One", {"Heading 1|Chapter One", "|@apple"});
    qbUpdateOptions options;
    options.index = options.contents = true;
    EXPECT_TRUE(qbBookBuilder(m_project).UpdateSpecialSections(nullptr, &options, nullptr, false));
    ASSERT_NE(nullptr, FindIndexSection(m_project));
    EXPECT_NE(wxNOT_FOUND, StoredText(FindIndexSection(m_project)).Find("apple"));
    // The page is looked up through the table's own settings, which the contents step has updated
    // with the new page's id.
    qbRichTextScrap* contents = FindTableOfContentsDocument(m_project, &Table().GetTOCInfo(), false);
    ASSERT_NE(nullptr, contents);
    EXPECT_NE(wxNOT_FOUND, StoredText(contents).Find("Chapter One"));
}

} // namespace
