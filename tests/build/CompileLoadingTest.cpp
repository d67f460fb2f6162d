/*
 * Runs EPUB builds, and the field update that comes before them, on a project saved to disk and
 * opened again, then checks both the text of the pages and which sections are in memory. The
 * fixture makes a project of three short sections, fills and reads them without a view, and
 * collects the pages from the finished archive. Tests that look between the update and the pages
 * create a qbDecodedSectionTexts first, run UpdateBookFields, and then examine the copies it kept.
 * The host, the generator, the templates and the message function are global, so the fixture's
 * destructor clears them.
 */
#include "BuildTestSupport.h"
#include "documents/DocumentTestSupport.h"
#include "support/ZipFiles.h"

#include "build/DecodedSectionTexts.h"
#include "build/EpubBookBuilder.h"
#include "build/SectionBookFile.h"
#include "build/qbBookBuilder.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsDocumentLoadGuard.h"
#include "framework/tsProjectSQLStorage.h"
#include "framework/tsProjectManager.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "project/qbBuildConfiguration.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/wxRichTextOutlineStyle.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <gtest/gtest.h>

#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/wxsqlite3.h>

#include <functional>

#include <map>
#include <string>

namespace {

using quobe::test::RecordingHost;

// A field whose every refresh is a change, and whose first runs what the test gives it: a way into
// the middle of the update, after every section was read and before any change is stored.
class InterruptingFieldType : public wxRichTextFieldTypeStandard
{
public:
    // The stored field and the registered type are matched by this name, so both uses, and the
    // removal at the end, have to share it.
    static constexpr const char* kName = "test-interrupting-field";
    explicit InterruptingFieldType(std::function<void()> interrupt)
        : wxRichTextFieldTypeStandard(kName, "Interrupting"), m_interrupt(std::move(interrupt))
    {
    }
    bool UpdateField(wxRichTextBuffer*, wxRichTextField*) override
    {
        // The exchange empties the member before the function runs, so a later refresh, or one
        // started from inside the function, does not run it again.
        if (m_interrupt)
            std::exchange(m_interrupt, nullptr)();
        // Reports a change on every refresh, which forces the update to store the section that
        // holds the field.
        return true;
    }

private:
    std::function<void()> m_interrupt;
};

// A compile of a project on disk reads every section it needs and leaves the project's sections
// as the writer had them: what was only stored stays only stored, what was in memory stays there
// with whatever edit it held.
class CompileLoadingTest : public quobe::test::DocumentProjectTest
{
protected:
    CompileLoadingTest()
    {
        m_host.m_kindleMode = 2;
        qbBuildHost::Set(&m_host);
        InstallEpubBookGenerator();
        m_templates.Add(new wxRichTextFootnoteObjectTemplate);
        // Built after the template has been added, so that the index covers it.
        m_templates.BuildIndex();
        wxRichTextSpecialObjectTemplates::SetCurrent(&m_templates);
        // Message boxes are answered by a function, so no dialog can stop the test run; their
        // texts are kept for the failure output.
        tsProjectManager::SetMessageFunction(&Answer);
        Boxes().clear();
    }
    ~CompileLoadingTest() override
    {
        // Undone in the reverse order of the constructor. The host and the templates are members,
        // so the global pointers to them must be cleared before they are destroyed.
        tsProjectManager::SetMessageFunction(nullptr);
        wxRichTextSpecialObjectTemplates::SetCurrent(nullptr);
        RemoveEpubBookGenerator();
        qbBuildHost::Set(nullptr);
    }

    // Gives a section two paragraphs, its title as a heading and the words as body text, so that
    // Hills reads back as "Hills\nUp the hill.". The change stays in memory until something saves
    // it.
    static void Fill(qbTextSectionScrap& section, const wxString& words)
    {
        wxRichTextBuffer buffer;
        wxRichTextAttr heading;
        heading.SetParagraphStyleName("Heading 1");
        buffer.AddParagraph(section.GetTitle(), &heading);
        wxRichTextAttr body;
        body.SetParagraphStyleName("Normal");
        buffer.AddParagraph(words, &body);
        buffer.UpdateRanges();
        // The new content comes from this buffer and not from storage, so the section is marked as
        // loaded before it is stored into.
        section.SetLoaded(true);
        section.StoreFromBuffer(buffer);
        // Marks the edit as unsaved, which the tests later use to tell whether a compile has saved
        // or dropped it.
        section.SetModified(true);
    }

    static wxString TextOf(qbTextSectionScrap& section)
    {
        wxRichTextBuffer buffer;
        // Reads into a buffer of its own, so that the check does not touch the section's text.
        section.LoadIntoBuffer(buffer, nullptr);
        buffer.SetStyleSheet(nullptr);
        return buffer.GetText();
    }

    static std::vector<wxString>& Boxes()
    {
        // A static list, because Answer is a plain function without access to the fixture. It
        // outlives a test, which is why the constructor clears it.
        static std::vector<wxString> boxes;
        return boxes;
    }
    static int Answer(const wxString& message, const wxString&, long, wxWindow*)
    {
        Boxes().push_back(message);
        return wxOK;
    }

    static std::string Joined(const std::vector<wxString>& lines)
    {
        std::string text;
        for (const wxString& line : lines)
            text += line.utf8_string() + "\n";
        return text;
    }

    static std::vector<wxString> Messages(qbProject& project)
    {
        std::vector<wxString> texts;
        ebEpubErrors& messages = project.GetAllBuildMessages();
        for (size_t i = 0; i < messages.GetCount(); ++i)
            texts.push_back(messages.Item(i).GetText());
        return texts;
    }

    // The three sections saved and the project opened again, every section only stored.
    std::unique_ptr<qbProject> SavedAndReopened()
    {
        // The same path is used on each call, so a second call in one test writes a new project in
        // place of the first.
        const wxString path = m_dir.File("Walks.quobe");
        {
            std::unique_ptr<qbProject> project = Create(path);
            quobe::test::SetGardenWalksMetadata(*project);
            // The map orders the titles, so the sections are added as Hills, Lanes, Shore. The
            // numbering test relies on that order for 1, 2 and 3.
            for (const auto& [title, words] : std::map<wxString, wxString>{
                     {"Hills", "Up the hill."}, {"Lanes", "Down the lane."}, {"Shore", "Along the shore."}}) {
                auto* section = wxDynamicCast(
                    Add(*project, project->GetContentFolder(), "text-section-document", title), qbTextSectionScrap);
                EXPECT_NE(nullptr, section);
                if (section)
                    Fill(*section, words);
            }
            project->SetModified(true);
            EXPECT_TRUE(project->Save(0));
            Close(project);
        }
        // Opened afresh from the file, so that no section text remains in memory from the project
        // that wrote it.
        std::unique_ptr<qbProject> project = Open(path);
        // The content folder is found by its title and set by hand. If opening failed the lookup
        // is skipped and the caller gets a null project, which the tests check first.
        if (tsDocument* content = project ? Find(project->GetProjectRoot(), "Content") : nullptr)
            project->SetContentFolderId(content->GetId());
        return project;
    }

    bool CompileEpub(qbProject& project)
    {
        // This is a reference to the project's own first configuration, so the choice of EPUB
        // alone stays in the project after the compile.
        qbBuildConfiguration& configuration = *project.GetProjectData().m_configurations.GetItem(0);
        configuration.SetAllFormatsEnabled(false);
        configuration.SetFormatEnabled("epub", true);
        // No output path is given, so the book takes the project's folder and name: Walks.quobe
        // gives the Walks.epub that Pages reads.
        const bool made =
            qbBookBuilder(project).Compile(wxArrayInt(), &configuration, nullptr, wxString(), false, nullptr, nullptr);
        // A failed compile prints the build messages, the log and the message boxes, as the bare
        // result would not tell why.
        EXPECT_TRUE(made) << ::testing::PrintToString(Messages(project)) << Joined(m_host.m_log) << Joined(Boxes());
        return made;
    }

    // The text of every page of the book.
    std::string Pages() const
    {
        // All pages are joined into one string, so a test can search the book without knowing
        // which page holds a section, or compare two books at once.
        std::string pages;
        for (const auto& [name, bytes] : quobe::test::ReadZipMembersByName(m_dir.File("Walks.epub")))
            if (name.EndsWith(".xhtml"))
                pages += bytes;
        return pages;
    }

    RecordingHost m_host;
    wxRichTextSpecialObjectTemplates m_templates;
};

TEST_F(CompileLoadingTest, SectionsOnlyStoredStayUnloadedAndSectionsInMemoryKeepTheirEdits)
{
    std::unique_ptr<qbProject> project = SavedAndReopened();
    ASSERT_NE(nullptr, project);
    auto section = [&](const wxString& title) {
        return wxDynamicCast(Find(project->GetProjectRoot(), title), qbTextSectionScrap);
    };
    // The three sections stand for three states: Hills only stored, Lanes loaded but unchanged,
    // and Shore loaded with an edit that is never saved.
    qbTextSectionScrap* stored = section("Hills");
    qbTextSectionScrap* read = section("Lanes");
    qbTextSectionScrap* edited = section("Shore");
    ASSERT_TRUE(stored && read && edited);
    // Checks the starting point: if opening the project had loaded the section, the later checks
    // would prove nothing about the compile.
    ASSERT_FALSE(stored->IsLoaded());
    ASSERT_TRUE(read->LoadContent() && read->IsLoaded());
    ASSERT_TRUE(edited->LoadContent());
    // Not saved, so "at low tide" can reach the page only if the compile reads the section in
    // memory and not the stored one.
    Fill(*edited, "Along the shore, at low tide.");

    // Twice: the second compile meets the sections as the first left them.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_TRUE(CompileEpub(*project));
        EXPECT_FALSE(stored->IsLoaded()) << "loaded by the compile and kept";
        EXPECT_TRUE(read->IsLoaded()) << "put away by the compile";
        EXPECT_TRUE(edited->IsLoaded());
        EXPECT_EQ("Shore\nAlong the shore, at low tide.", TextOf(*edited));
        const std::string pages = Pages();
        for (const char* words : {"Up the hill.", "Down the lane.", "Along the shore, at low tide."})
            EXPECT_NE(std::string::npos, pages.find(words)) << words;
    }
    Close(project);
}

// Heading numbers given by the update before the build change sections that were only stored: each
// is read again to store its change, which reaches the project file, and the pages are those that
// a later compile makes from the stored sections alone.
TEST_F(CompileLoadingTest, ASectionTheUpdateChangesIsStoredWithItsChangeAndItsPageShowsIt)
{
    const auto numbered = [this]() {
        std::unique_ptr<qbProject> project = SavedAndReopened();
        if (!project)
            return project;
        wxRichTextOutlineStyleList& styles = project->GetProjectData().m_outlineStyles;
        AddDefaultOutlineStyle(styles);
        // Arabic numbers for the first level, the level expected for the "Heading 1" paragraphs
        // that Fill writes. Together with automatic numbering this makes the update change all
        // three sections.
        styles.GetItem(0).GetItem(0).m_numberingStyle = wxTEXT_ATTR_BULLET_STYLE_ARABIC;
        styles.m_autoNumbering = true;
        return project;
    };
    const auto headingNumbers = [](qbProject& project) {
        std::vector<wxString> numbers;
        for (const char* title : {"Hills", "Lanes", "Shore"}) {
            auto* section = wxDynamicCast(Find(project.GetProjectRoot(), title), qbTextSectionScrap);
            wxRichTextBuffer buffer;
            // Fill puts the heading first, so the number is read from the first paragraph. A
            // section that cannot be read adds nothing, and the shorter list then fails the
            // comparison.
            if (section && section->LoadIntoBuffer(buffer, nullptr) && buffer.GetChildCount() > 0)
                numbers.push_back(static_cast<wxRichTextParagraph*>(buffer.GetChild(0))->GetAttributes().GetBulletText());
            buffer.SetStyleSheet(nullptr);
        }
        return numbers;
    };
    std::unique_ptr<qbProject> project = numbered();
    ASSERT_NE(nullptr, project);
    EXPECT_TRUE(CompileEpub(*project));
    EXPECT_EQ((std::vector<wxString>{"1", "2", "3"}), headingNumbers(*project));
    // Kept to compare with the book made after the project has been closed and opened again.
    const std::string first = Pages();
    // Marked as modified so that the save writes the project, with the numbers and the outline
    // settings in it.
    project->SetModified(true);
    ASSERT_TRUE(project->Save(0));
    Close(project);

    // Opened directly, since SavedAndReopened would write a new project without numbers over this
    // one.
    project = Open(m_dir.File("Walks.quobe"));
    ASSERT_NE(nullptr, project);
    if (tsDocument* content = Find(project->GetProjectRoot(), "Content"))
        project->SetContentFolderId(content->GetId());
    EXPECT_EQ((std::vector<wxString>{"1", "2", "3"}), headingNumbers(*project)) << "as stored";
    // Puts away whatever reading the numbers left in memory, so that the compile starts from
    // stored sections and the last check speaks of the compile alone.
    for (const char* title : {"Hills", "Lanes", "Shore"})
        if (auto* section = wxDynamicCast(Find(project->GetProjectRoot(), title), qbTextSectionScrap))
            section->UnloadContent();
    // The numbers are in place: this update changes nothing, and every page comes from the
    // copies it decoded.
    EXPECT_TRUE(CompileEpub(*project));
    // Equal pages show that a section changed during the update gives the same page as one read
    // with its change already stored.
    EXPECT_EQ(first, Pages());
    for (const char* title : {"Hills", "Lanes", "Shore"})
        EXPECT_FALSE(Find(project->GetProjectRoot(), title)->IsLoaded()) << title;
    Close(project);
}

// Inside a compile the update lets go of every section it read as soon as its copy is decoded,
// and keeps one copy per section for its page, which needs no second read.
TEST_F(CompileLoadingTest, TheUpdateInsideACompileLetsEachSectionGoAndKeepsItsCopyForItsPage)
{
    std::unique_ptr<qbProject> project = SavedAndReopened();
    ASSERT_NE(nullptr, project);
    // The expected texts begin with the title, because Fill writes it as the first paragraph.
    const std::map<wxString, wxString> words{
        {"Hills", "Hills\nUp the hill."}, {"Lanes", "Lanes\nDown the lane."}, {"Shore", "Shore\nAlong the shore."}};
    // The update is not handed this object, so it has to exist before UpdateBookFields runs for
    // the copies to be kept.
    qbDecodedSectionTexts texts(project.get());
    ASSERT_TRUE(qbBookBuilder(*project).UpdateBookFields());
    EXPECT_EQ(words.size(), texts.GetKeptCount());
    for (const auto& [title, text] : words) {
        SCOPED_TRACE(title);
        auto* section = wxDynamicCast(Find(project->GetProjectRoot(), title), qbTextSectionScrap);
        ASSERT_NE(nullptr, section);
        EXPECT_FALSE(section->IsLoaded()) << "right after the update";
        // Declared before the copy so that it is destroyed after it: the copy points at this sheet
        // without owning it.
        std::unique_ptr<wxRichTextStyleSheet> sheet;
        // Taking a copy hands it over with its sheet and removes it from the kept ones, so the
        // count falls from 3 to 0 by the end of the loop.
        std::unique_ptr<wxRichTextBuffer> copy = texts.TakeUnread(*section, sheet);
        ASSERT_NE(nullptr, copy);
        EXPECT_EQ(text, copy->GetText());
        EXPECT_EQ(sheet.get(), copy->GetStyleSheet());
        // Detached before the sheet's owner goes out of scope, so the copy is not left with a
        // pointer to it.
        copy->SetStyleSheet(nullptr);
        EXPECT_FALSE(section->IsLoaded()) << "taken without a read";
    }
    EXPECT_EQ(0u, texts.GetKeptCount());
}

// A section the update put away and something loaded again since (a guard, a view) belongs to
// what loaded it: neither its page nor the end of a compile that never reached its page puts it
// away, and it keeps its content.
TEST_F(CompileLoadingTest, ASectionLoadedAgainAfterTheUpdateStaysLoadedWithItsContent)
{
    std::unique_ptr<qbProject> project = SavedAndReopened();
    ASSERT_NE(nullptr, project);
    // Hills will have its page made; Lanes will not, like a section that a stopped compile never
    // came to.
    auto* paged = wxDynamicCast(Find(project->GetProjectRoot(), "Hills"), qbTextSectionScrap);
    auto* unreached = wxDynamicCast(Find(project->GetProjectRoot(), "Lanes"), qbTextSectionScrap);
    ASSERT_TRUE(paged && unreached);
    // The guards are declared outside the block so that they still hold the sections when the
    // decoded texts are destroyed.
    std::unique_ptr<tsDocumentLoadGuard> pagedHeld;
    std::unique_ptr<tsDocumentLoadGuard> unreachedHeld;
    {
        // The block plays the part of one compile: the end of the decoded texts' life is where the
        // compile would clean up.
        qbDecodedSectionTexts texts(project.get());
        ASSERT_TRUE(qbBookBuilder(*project).UpdateBookFields());
        ASSERT_FALSE(paged->IsLoaded());
        // Loads the section again after the update has put it away, and holds it as a view or
        // another task would.
        pagedHeld = std::make_unique<tsDocumentLoadGuard>(paged);
        unreachedHeld = std::make_unique<tsDocumentLoadGuard>(unreached);
        ASSERT_TRUE(paged->IsLoaded() && unreached->IsLoaded());

        qbBuildConfiguration& configuration = *project->GetProjectData().m_configurations.GetItem(0);
        wxRichTextHTMLAdvHandler writer;
        wxRichTextStyleSheet bookSheet;
        auto page = std::make_unique<wxRichTextBuffer>();
        // Makes the page for Hills alone, while a decoded copy of it is kept and the section
        // itself is loaded again by its guard.
        PrepareSectionText(*project, *paged, configuration, writer, page, &bookSheet, "epub");
        EXPECT_NE(wxNOT_FOUND, page->GetText().Find("Up the hill."));
        page->SetStyleSheet(nullptr);
        EXPECT_TRUE(paged->IsLoaded()) << "put away by its page";
        EXPECT_EQ("Hills\nUp the hill.", TextOf(*paged));
    }
    EXPECT_TRUE(unreached->IsLoaded()) << "put away by the end of the compile";
    EXPECT_EQ("Lanes\nDown the lane.", TextOf(*unreached));
    // Only the guards loaded these sections, so releasing them must unload both; a section still
    // in memory would have been held by something else.
    pagedHeld.reset();
    unreachedHeld.reset();
    EXPECT_FALSE(paged->IsLoaded()) << "the guard puts away what it loaded";
    EXPECT_FALSE(unreached->IsLoaded());
    Close(project);
}

// When the update changes a section it let go of and the section cannot be taken back as it was
// read, the change is not stored over whatever the section holds: the compile says so once, and
// the page is made from what is stored.
TEST_F(CompileLoadingTest, AChangeTheUpdateCannotStoreIsReportedAndNothingIsWrittenOver)
{
    // One way in which a section can change between being read by the update and having its change
    // stored. The function runs from inside the field's refresh, when the update has already let
    // the section go.
    struct Case
    {
        const char* name;
        std::function<void(qbProject&, qbTextSectionScrap&)> between;
        // What the section holds afterwards, when it is loaded, and whether it is to be saved.
        const char* holds;
        bool modified;
    };
    const Case cases[] = {
        {"unreadable",
         [](qbProject& project, qbTextSectionScrap& section) {
             auto* storage = wxDynamicCast(project.GetStorage(), tsProjectSQLStorage);
             ASSERT_TRUE(storage && storage->GetDatabase());
             // Goes straight to the database, so the section object learns nothing of it. The row
             // remains but has no data, and the section cannot be read again.
             storage->GetDatabase()->ExecuteUpdate(wxString("UPDATE ProjectObjects SET Data = NULL WHERE Id = '") +
                                                   std::to_string(section.GetId()) + "';");
         },
         "", false},
        {"loaded and changed since",
         [](qbProject&, qbTextSectionScrap& section) {
             // The edit stays unsaved, so the section must still be modified and hold the steep
             // hill afterwards.
             ASSERT_TRUE(section.LoadContent());
             Fill(section, "Up the steep hill.");
         },
         "Hills\nUp the steep hill.", true},
        {"stored anew since and still loaded",
         [](qbProject&, qbTextSectionScrap& section) {
             // Saved, so the section is unmodified although loaded; a check of the modified mark
             // alone would miss that its text is new.
             ASSERT_TRUE(section.LoadContent());
             Fill(section, "Up the green hill.");
             ASSERT_TRUE(section.Save(tsSAVE_NO_PROMPT));
         },
         "Hills\nUp the green hill.", false},
        {"stored anew since and put away",
         [](qbProject&, qbTextSectionScrap& section) {
             // Saved and unloaded, so the section looks just as the update left it. Only its
             // stored content tells that it is no longer the one that was read.
             ASSERT_TRUE(section.LoadContent());
             Fill(section, "Up the long hill.");
             ASSERT_TRUE(section.Save(tsSAVE_NO_PROMPT));
             ASSERT_TRUE(section.UnloadContent());
         },
         "Hills\nUp the long hill.", false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        std::unique_ptr<qbProject> project = SavedAndReopened();
        ASSERT_NE(nullptr, project);
        auto* section = wxDynamicCast(Find(project->GetProjectRoot(), "Hills"), qbTextSectionScrap);
        ASSERT_NE(nullptr, section);
        {
            // Replaces the text of Hills with a paragraph that ends in the interrupting field,
            // then saves before unloading, so that the update has to read the field back from
            // storage.
            ASSERT_TRUE(section->LoadContent());
            wxRichTextBuffer buffer;
            buffer.AddParagraph("Up the hill.");
            static_cast<wxRichTextParagraph*>(buffer.GetChild(0))
                ->AppendChild(new wxRichTextField(InterruptingFieldType::kName));
            buffer.UpdateRanges();
            section->StoreFromBuffer(buffer);
            section->SetModified(true);
            ASSERT_TRUE(section->Save(tsSAVE_NO_PROMPT));
            ASSERT_TRUE(section->UnloadContent());
        }
        // Wraps this case's function, which uses the project and the section by reference. The
        // type therefore has to be removed before either goes away at the end of the loop body.
        wxRichTextBuffer::AddFieldType(new InterruptingFieldType([&]() { each.between(*project, *section); }));
        {
            qbDecodedSectionTexts texts(project.get());
            // Succeeds all the same: a change that cannot be stored is reported as a message and
            // does not stop the update.
            EXPECT_TRUE(qbBookBuilder(*project).UpdateBookFields());
            // Two of the three sections keep a copy. Hills keeps none, because a page made from
            // its copy would show a text that is not the stored one.
            EXPECT_EQ(2u, texts.GetKeptCount()) << "no copy for the page of the section not stored";
        }
        // Removed in each round, so that the next case registers its own function under the same
        // name.
        wxRichTextBuffer::RemoveFieldType(InterruptingFieldType::kName);
        // Counts the messages that name Hills, as the report has to appear exactly once and not
        // again for each attempt to store.
        int reported = 0;
        for (const wxString& message : Messages(*project))
            if (message.Contains("could not be brought up to date") && message.Contains("Hills"))
                ++reported;
        EXPECT_EQ(1, reported) << ::testing::PrintToString(Messages(*project));
        // Only the case with an unsaved edit expects true; in the others a modified mark would
        // mean that the update had written its own change into the section.
        EXPECT_EQ(each.modified, section->IsModified()) << "nothing stored over it";
        // The section without data may fail to load, and then there is no text to compare; the
        // others must hold what the interruption left.
        if (section->IsLoaded() || section->LoadContent())
            EXPECT_EQ(wxString(each.holds), TextOf(*section));
        Close(project);
    }
}

} // namespace
