// Sections that take their text from a section of another project file, refreshed from real
// project files made here: the text arrives and is saved, a source that is missing, gone or this
// project itself is reported for that section alone, and two projects that include each other
// are each refreshed once, without the walk going round.

#include "BuildTestSupport.h"
#include "documents/DocumentTestSupport.h"

#include "build/qbBookBuilder.h"
#include "documents/qbSectionProperties.h"
#include "documents/qbTextSectionScrap.h"
#include "project/ebEpubError.h"
#include "project/qbProject.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/richtext/richtextbuffer.h>

#include <functional>
#include <map>
#include <memory>

namespace {

using namespace quobe::test;

// Opens the source the way the tests' own project files are opened, and counts the openings.
class IncludingHost : public RecordingHost
{
public:
    // Counts before trying, so an attempt that yields nothing is counted too. Without an opener
    // set the answer is null, which means the source could not be opened.
    std::unique_ptr<qbIncludedProject> OpenIncludedProject(const wxString& path) const override
    {
        ++m_openings;
        return open ? open(path) : nullptr;
    }
    std::function<std::unique_ptr<qbIncludedProject>(const wxString&)> open;
    // Mutable because the overridden method is const and still has to count.
    mutable int m_openings = 0;
};

// Works on real project files in a temporary folder: MakeFile writes and closes one, OpenBook
// opens it again, and TextOf reads a section's text. The host installed in SetUp opens the sources
// the builder asks for.
class IncludedContentTest : public DocumentProjectTest
{
protected:
    // Ties the life of an opened source to the object the builder receives: when the builder lets
    // go of it, the project is closed through the fixture's Close.
    class OpenedFile : public qbIncludedProject
    {
    public:
        explicit OpenedFile(std::unique_ptr<qbProject> project) : m_project(std::move(project)) {}
        ~OpenedFile() override { Close(m_project); }
        qbProject* GetProject() const override { return m_project.get(); }

    private:
        std::unique_ptr<qbProject> m_project;
    };

    // The four stored values that link a section to its source. With the id left at -1 there is no
    // link, and the section is passed over without a message, as the "Unlinked" case shows.
    struct Include
    {
        wxString file;
        wxString relative;
        int id = -1;
        wxString title;
    };
    struct Section
    {
        wxString title;
        wxString text;
        // Left out for a section with text of its own.
        Include include = {};
    };

    void SetUp() override
    {
        DocumentProjectTest::SetUp();
        m_host.open = [this](const wxString& path) -> std::unique_ptr<qbIncludedProject> {
            // Open needs somewhere to put its result code, but a null project is all that counts
            // here.
            int result = 0;
            std::unique_ptr<qbProject> project = ProjectFileTest::Open(path, result);
            if (!project)
                return nullptr;
            // A source is marked read-only before it is handed over, unlike the book, which the
            // refresh saves.
            project->SetReadOnly(true);
            return std::make_unique<OpenedFile>(std::move(project));
        };
        qbBuildHost::Set(&m_host);
    }
    void TearDown() override
    {
        // The host is a member of the fixture, so the pointer to it is cleared before the fixture
        // goes away.
        qbBuildHost::Set(nullptr);
        DocumentProjectTest::TearDown();
    }

    // A saved project of the sections; the ids of its sections by title.
    std::map<wxString, int> MakeFile(const wxString& path, const std::vector<Section>& sections)
    {
        std::unique_ptr<qbProject> project = Create(path);
        std::map<wxString, int> ids;
        for (const Section& made : sections) {
            auto* section = wxDynamicCast(Add(*project, project->GetContentFolder(), "text-section-document",
                                              made.title),
                                          qbTextSectionScrap);
            // A section that could not be made gets no entry in the map, so a test asking for its
            // id with at() fails there instead of going on with a wrong one.
            if (!section)
                continue;
            wxRichTextBuffer buffer;
            buffer.AddParagraphs(made.text);
            section->StoreFromBuffer(buffer);
            section->SetLoaded(true);
            qbSectionProperties& properties = section->GetProperties();
            properties.m_includeFileName = made.include.file;
            properties.m_includeFileNameRelative = made.include.relative;
            properties.m_includeSectionId = made.include.id;
            properties.m_includeSectionTitle = made.include.title;
            // The properties were changed through a reference, so the section is told by hand that
            // it was modified, as the project is below.
            section->SetModified(true);
            // Titles are the keys, so they must differ within one file; a repeated one would
            // replace the earlier id.
            ids[made.title] = section->GetId();
        }
        project->SetModified(true);
        EXPECT_TRUE(project->Save(0));
        // Closed before returning, so that the tests work from what was written to disk.
        Close(project);
        return ids;
    }

    // The test projects have no project module to read which folder is the book's.
    std::unique_ptr<qbProject> OpenBook(const wxString& path)
    {
        std::unique_ptr<qbProject> project = Open(path);
        // Finds the book's folder by its title instead. If the file did not open, this is skipped
        // and the null is returned for the test to check.
        if (tsDocument* content = project ? Find(project->GetProjectRoot(), "Content") : nullptr)
            project->SetContentFolderId(content->GetId());
        return project;
    }

    // Gives a recognisable text when the section is missing, so a comparison fails with a readable
    // message.
    static wxString TextOf(qbProject& project, const wxString& title)
    {
        auto* section = wxDynamicCast(Find(project.GetProjectRoot(), title), qbTextSectionScrap);
        if (!section)
            return "(no section)";
        // A section already in memory is not loaded again, so a text refreshed but not saved is
        // seen as it is. After reopening, the same call reads the saved text.
        if (!section->IsLoaded())
            section->LoadContent();
        wxRichTextBuffer buffer;
        section->LoadIntoBuffer(buffer, nullptr);
        return buffer.GetText();
    }

    // The title must be that of a text section in the project, as the result of the search is used
    // directly.
    static qbSectionProperties& PropertiesOf(qbProject& project, const wxString& title)
    {
        return wxDynamicCast(Find(project.GetProjectRoot(), title), qbTextSectionScrap)->GetProperties();
    }

    IncludingHost m_host;
};

// One book holds all cases, which shows that a failure leaves the sections after it unaffected:
// each failing section keeps its text, gets one warning, and the refresh as a whole still
// succeeds.
TEST_F(IncludedContentTest, TheSourceSectionsTextArrivesAndEachFailureIsReportedForItsSection)
{
    wxFileName::Mkdir(m_dir.File("shared"));
    const wxString shared = m_dir.File("shared/Shared.quobe");
    const std::map<wxString, int> source =
        MakeFile(shared, {{"Preface", "A preface written once."}, {"Titles", "Other titles."}});
    const wxString book = m_dir.File("Book.quobe");
    // This file is never created.
    const wxString missing = m_dir.File("shared/Gone.quobe");

    struct Case
    {
        Section section;
        wxString text;   // the section's text afterwards
        wxString detail; // the failure detail; empty when the content arrived
    };
    // Id 17 does not occur in the shared file with its two sections. The message names the stored
    // title if there is one, and the number otherwise. Four cases get as far as opening the
    // source: the two that succeed and the two with id 17. Each opens it anew although it is the
    // same file.
    const std::vector<Case> cases = {
        {{"Front", "old", {shared, "", source.at("Preface"), "Preface"}}, "A preface written once.", ""},
        {{"Back", "old", {shared, "", source.at("Titles"), ""}}, "Other titles.", ""},
        {{"Lost", "kept", {missing, "", 3, "Preface"}}, "kept", "Sorry, could not open file " + missing + "."},
        {{"Renumbered", "kept", {shared, "", 17, ""}}, "kept", "Could not find document 17."},
        {{"Retitled", "kept", {shared, "", 17, "Foreword"}}, "kept", "Could not find document \"Foreword\"."},
        {{"Own", "kept", {book, "", 1, "Front"}}, "kept",
         "A document cannot include content from its own project " + book + "."},
        {{"Unlinked", "kept", {shared, "", -1, "Preface"}}, "kept", ""},
    };
    std::vector<Section> sections;
    for (const Case& c : cases)
        sections.push_back(c.section);
    MakeFile(book, sections);

    std::unique_ptr<qbProject> project = OpenBook(book);
    ASSERT_NE(nullptr, project);
    // False is the build's way of running, where failures become build messages; the interactive
    // test passes true.
    EXPECT_TRUE(qbBookBuilder(*project).UpdateIncludedContent(false, nullptr));

    const ebEpubErrors& messages = project->GetBuildMessages();
    // Moves forward only for cases that expect a message, so the messages must come in the order
    // of the sections.
    size_t reported = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.section.title);
        EXPECT_EQ(c.text, TextOf(*project, c.section.title));
        // An empty detail covers both the sections that were refreshed and the one without a link;
        // neither may have a message.
        if (c.detail.empty())
            continue;
        // Stops the test before Item is asked for a message that is not there.
        ASSERT_LT(reported, messages.GetCount());
        const ebEpubError& message = messages.Item(reported++);
        EXPECT_EQ(ebEpubError::Warning, message.GetSeverity());
        EXPECT_EQ(wxString::Format("WARNING (Quobe): could not include content for document \"%s\".", c.section.title),
                  message.GetUntranslatedText());
        EXPECT_EQ(c.detail + "\n\nYou may need to specify the source document again, via document properties.",
                  message.GetTip());
        EXPECT_EQ(1u, message.GetLinks().GetCount());
    }
    // Catches messages beyond the expected ones.
    EXPECT_EQ(reported, messages.GetCount());
    // Successes alone are logged. The title is the stored one, so "Back", which was linked by id
    // without a title, is logged with an empty name.
    EXPECT_EQ((std::vector<wxString>{
                  "Included content from " + shared + ": \"Preface\" in document \"Front\"",
                  "Included content from " + shared + ": \"\" in document \"Back\"",
              }),
              m_host.m_log);
    // Neither the missing file nor this project itself is ever opened as a source.
    EXPECT_EQ(4, m_host.m_openings);
    // Closed first, so that the project opened next shows what the refresh saved to disk.
    Close(project);

    // The included text was saved with the section.
    std::unique_ptr<qbProject> reopened = OpenBook(book);
    ASSERT_NE(nullptr, reopened);
    EXPECT_EQ("A preface written once.", TextOf(*reopened, "Front"));
    Close(reopened);
}

// A stored path that no longer exists is found again through the relative one, and the stored
// path becomes the one found; a read-only project is refreshed in memory only.
TEST_F(IncludedContentTest, AMovedSourceIsFoundByItsRelativePathExceptThatReadOnlyProjectsKeepTheirFile)
{
    wxFileName::Mkdir(m_dir.File("shared"));
    const wxString shared = m_dir.File("shared/Shared.quobe");
    const int preface = MakeFile(shared, {{"Preface", "A preface written once."}}).at("Preface");
    // Each round makes its own book, so the second does not start from a file the first has
    // already refreshed.
    for (bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly);
        const wxString book = m_dir.File(readOnly ? "ReadOnly.quobe" : "Book.quobe");
        // The absolute path does not exist, while the relative one leads from the book's folder to
        // the shared file.
        MakeFile(book, {{"Front", "old", {"/moved/away/Shared.quobe", "shared/Shared.quobe", preface, "Preface"}}});

        std::unique_ptr<qbProject> project = OpenBook(book);
        ASSERT_NE(nullptr, project);
        // Set after opening, so both rounds refresh a book made in the same way.
        project->SetReadOnly(readOnly);
        EXPECT_TRUE(qbBookBuilder(*project).UpdateIncludedContent(false, nullptr));
        EXPECT_EQ("A preface written once.", TextOf(*project, "Front"));
        EXPECT_EQ(readOnly ? wxString("/moved/away/Shared.quobe") : wxFileName(shared).GetFullPath(),
                  PropertiesOf(*project, "Front").m_includeFileName);
        // Falling back on the relative path is no failure and is not reported.
        EXPECT_EQ(0u, project->GetBuildMessages().GetCount());
        Close(project);

        std::unique_ptr<qbProject> reopened = OpenBook(book);
        ASSERT_NE(nullptr, reopened);
        // The read-only book showed the new text in memory, but its file still holds "old".
        EXPECT_EQ(readOnly ? wxString("old") : wxString("A preface written once."), TextOf(*reopened, "Front"));
        Close(reopened);
    }
}

// Each project takes the other's text as last saved; nothing is followed further.
TEST_F(IncludedContentTest, TwoProjectsIncludingEachOtherAreEachRefreshedOnce)
{
    const wxString first = m_dir.File("First.quobe");
    const wxString second = m_dir.File("Second.quobe");
    // Both files must exist before either can name the other's sections.
    const int a = MakeFile(first, {{"A", "first's own"}}).at("A");
    const int b = MakeFile(second, {{"B", "second's own"}}).at("B");
    // The files are made a second time, now with links. The ids learned from the first making are
    // used in them, so the assertions below check that the same ids came out again.
    wxRemoveFile(first);
    wxRemoveFile(second);
    ASSERT_EQ(a, MakeFile(first, {{"A", "first's own", {second, "", b, "B"}}}).at("A"));
    ASSERT_EQ(b, MakeFile(second, {{"B", "second's own", {first, "", a, "A"}}}).at("B"));

    std::unique_ptr<qbProject> one = OpenBook(first);
    ASSERT_NE(nullptr, one);
    EXPECT_TRUE(qbBookBuilder(*one).UpdateIncludedContent(false, nullptr));
    // A takes the text stored in the second file, not what B would get by following its own link.
    EXPECT_EQ("second's own", TextOf(*one, "A"));
    Close(one);
    // One opening means that the link found in the second file was not followed back to the first.
    EXPECT_EQ(1, m_host.m_openings);

    std::unique_ptr<qbProject> two = OpenBook(second);
    ASSERT_NE(nullptr, two);
    EXPECT_TRUE(qbBookBuilder(*two).UpdateIncludedContent(false, nullptr));
    // The first file was saved with A holding "second's own", so B gets its own words back: the
    // text comes from the file as it is now.
    EXPECT_EQ("second's own", TextOf(*two, "B"));
    EXPECT_EQ(0u, two->GetBuildMessages().GetCount());
    Close(two);
    EXPECT_EQ(2, m_host.m_openings);
}

// Interactive runs (Update Document) tell each failing section in a box of its own and add no
// build message; a success is not told at all.
TEST_F(IncludedContentTest, AnInteractiveRunShowsOneBoxForEachFailingSection)
{
    const wxString shared = m_dir.File("Shared.quobe");
    const int preface = MakeFile(shared, {{"Preface", "A preface written once."}}).at("Preface");
    const wxString book = m_dir.File("Book.quobe");
    MakeFile(book, {{"Front", "old", {shared, "", preface, "Preface"}},
                    {"Lost", "kept", {m_dir.File("Gone.quobe"), "", 3, ""}},
                    {"Renumbered", "kept", {shared, "", 17, ""}},
                    {"Own", "kept", {book, "", 1, ""}}});
    std::unique_ptr<qbProject> project = OpenBook(book);
    ASSERT_NE(nullptr, project);
    // Drops whatever was shown while the files were made and opened, so that just the refresh is
    // compared.
    Messages().clear();
    EXPECT_TRUE(qbBookBuilder(*project).UpdateIncludedContent(true, nullptr));
    EXPECT_EQ("A preface written once.", TextOf(*project, "Front"));
    // The boxes come in section order and do not carry the detail that the build messages give.
    std::vector<wxString> expected;
    for (const char* title : {"Lost", "Renumbered", "Own"})
        expected.push_back(wxString::Format("Warning: could not include content for document \"%s\".\n\n"
                                            "You may need to specify the source document again, via document "
                                            "properties.",
                                            title));
    EXPECT_EQ(expected, Messages());
    EXPECT_EQ(0u, project->GetBuildMessages().GetCount());
    // An interactive run does not log the section that was refreshed either.
    EXPECT_TRUE(m_host.m_log.empty());
    Close(project);
}

} // namespace
