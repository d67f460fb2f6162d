// Compiling a book in the real program: F7 makes the configuration's Epub beside the project, with
// its progress window and the build messages; F8 then checks the book with the validator.
#include "QuobeProgramDriver.h"
#include "support/ZipFiles.h"

#include "documents/qbFontDocument.h"
#include "project/qbBuildConfiguration.h"

#include "richtextutils/BookContentFixtures.h"
#include "richtextutils/SpecialObjectFixtures.h"
#include "richtextutils/templates/wxRichTextDrawingInfo.h"
#include "richtextutils/templates/wxRichTextDrawingObjectTemplate.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <fstream>
#include <iterator>
#include <map>

using namespace quobe::test::program;

namespace {

// The names of the zip file's entries in their order; empty when it cannot be read.
std::vector<std::string> ZipNames(const wxString& path)
{
    std::vector<std::string> names;
    for (const wxString& name : quobe::test::ZipMemberNames(path))
        names.push_back(Utf8(name));
    return names;
}

// Stores the buffer that fill makes as the titled section's text.
void StoreSection(qbProject& project, const wxString& title,
                  const std::function<void(wxRichTextBuffer&)>& fill)
{
    auto* section = wxDynamicCast(FindTitled(project.GetProjectRoot(), title), qbTextSectionScrap);
    if (!section)
        return;
    wxRichTextBuffer buffer;
    buffer.DeleteChildren();
    fill(buffer);
    buffer.UpdateRanges();
    section->SetLoaded(true);
    section->StoreFromBuffer(buffer);
    section->SetModified(true);
}

using quobe::test::Append;
using quobe::test::AppendNote;
using quobe::test::AppendPicture;

TEST_F(QuobeUserPath, CompileKeyMakesTheEpubBesideTheProjectAndCheckKeyChecksIt)
{
    const wxString path = folder.File("work/Garden Walks.quobe");
    const wxString book = folder.File("work/Garden Walks.epub");
    ASSERT_TRUE(MakeProjectWithSections(
        path, {wxT("Arrival"), wxT("The Garden"), wxT("Notes")}, [](qbProject& project) {
            project.GetProjectData().m_basicInfo.SetTitle(wxT("Garden Walks"));
            StoreHeadingAndText(project, wxT("Arrival"), wxT("The gate was open."));
            StoreHeadingAndText(project, wxT("The Garden"), wxT("Beds of roses."));
            StoreHeadingAndText(project, wxT("Notes"), wxT("Written in spring."));
        }));
    // Kindle books are left out here: the program makes the Epub only.
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartProbed({"Garden Walks.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Garden Walks - Quobe"), "Garden Walks - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Notes\""), "item \"Notes\""));

    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*program, book, 120)) << WindowTree(*program) << program->Output();
    std::string tree = WindowTree(*program);
    Screenshot("compile-finished.png");
    const std::vector<std::string> names = ZipNames(book);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ("mimetype", names[0]);
    int pages = 0;
    for (const std::string& name : names)
        pages += name.rfind("OPS/section-", 0) == 0;
    EXPECT_EQ(3, pages) << ::testing::PrintToString(names);

    Xdo({"key", "F8"});
    tree = WaitForTreeLine(*program, "Checking Ebook", 60);
    Screenshot("check-running.png");
    for (int i = 0; i < 240 && Contains(WindowTree(*program), "Checking Ebook"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    tree = WindowTree(*program);
    Screenshot("check-finished.png");
    EXPECT_FALSE(Contains(tree, "Checking Ebook")) << tree;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// A project written by another program of the file format may have no build configuration chosen
// (or none at all, when the reader gives it the default one). F7 then builds with the first one,
// says so in the log and makes the book, rather than end without a word.
TEST_F(QuobeUserPath, CompileKeyOnAProjectWithNoConfigurationChosenBuildsWithTheFirstAndSaysSo)
{
    const wxString path = folder.File("work/Bare Book.quobe");
    const wxString book = folder.File("work/Bare Book.epub");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("Only Chapter")}, [](qbProject& project) {
        project.GetProjectData().m_basicInfo.SetTitle(wxT("Bare Book"));
        StoreHeadingAndText(project, wxT("Only Chapter"), wxT("Nothing else."));
        project.GetProjectData().m_configurations.Clear();
        project.SetCurrentConfigurationIndex(-1);
        project.SetModified(true);
    }));

    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartProbed({"Bare Book.quobe"});
    // The reader gave the project its default configuration, a change to be saved.
    ASSERT_EQ(WaitForTitle(*program, "Bare Book * - Quobe"), "Bare Book * - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Only Chapter\""), "item \"Only Chapter\""));

    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*program, book, 120)) << WindowTree(*program) << program->Output();
    Screenshot("compile-without-configuration.png");
    const std::vector<std::string> names = ZipNames(book);
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "OPS/section-0001.xhtml"))
        << ::testing::PrintToString(names);
    const std::string said = WaitForTreeLine(*program, "No build configuration was chosen: building with", 30);
    EXPECT_TRUE(Contains(said, "building with \"Default\".")) << WindowTree(*program);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// Builds and checks in a row, as a writer makes them while editing: F7, F7 again, F8, F7. Each run has
// its own progress window, which must be gone before the next run opens one; every F7 writes the book
// again, and the program stays up to the end.
TEST_F(QuobeUserPath, CompileAndCheckKeysInARowEachGetTheirOwnProgressWindow)
{
    const wxString path = folder.File("work/Two Runs.quobe");
    const wxString book = folder.File("work/Two Runs.epub");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("Arrival")}, [](qbProject& project) {
        project.GetProjectData().m_basicInfo.SetTitle(wxT("Two Runs"));
        StoreHeadingAndText(project, wxT("Arrival"), wxT("The gate was open."));
    }));
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartProbed({"Two Runs.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Two Runs - Quobe"), "Two Runs - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Arrival\""), "item \"Arrival\""));

    int run = 0;
    for (const char* key : {"F7", "F7", "F8", "F7"}) {
        SCOPED_TRACE(std::to_string(run) + " " + key);
        const bool compile = std::string(key) == "F7";
        if (compile)
            wxRemoveFile(book);
        ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
        Xdo({"key", key});
        if (compile) {
            ASSERT_TRUE(WaitForFile(*program, book, 120)) << WindowTree(*program) << program->Output();
        } else {
            ASSERT_TRUE(Contains(WaitForTreeLine(*program, "Checking Ebook", 60), "Checking Ebook"));
        }
        std::string tree = WindowTree(*program);
        for (int i = 0; i < 240 && program->IsRunning() &&
                        (Contains(tree, "Creating Ebook") || Contains(tree, "Checking Ebook"));
             ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            tree = WindowTree(*program);
        }
        Screenshot("runs-in-a-row-" + std::to_string(run++) + ".png");
        ASSERT_TRUE(program->IsRunning()) << program->Output();
        EXPECT_FALSE(Contains(tree, "Creating Ebook")) << tree;
        EXPECT_FALSE(Contains(tree, "Checking Ebook")) << tree;
    }
    EXPECT_FALSE(ZipNames(book).empty());
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
    EXPECT_EQ(0, program->Status()) << program->Output();
}

// The writer's small book: footnotes in two sections, a picture, and a link from the last section to
// a bookmark in the first. F7 makes the book with all of them working, and the validator, run by the
// compile itself, finds no error in it.
TEST_F(QuobeUserPath, CompileKeyMakesAValidBookWithNotesPictureAndCrossSectionLink)
{
    const wxString path = folder.File("work/Garden Walks.quobe");
    const wxString book = folder.File("work/Garden Walks.epub");
    ASSERT_TRUE(MakeProjectWithSections(
        path, {wxT("Arrival"), wxT("The Garden"), wxT("Notes")}, [](qbProject& project) {
            wxRichTextSpecialObjectTemplates templates;
            templates.Add(new wxRichTextFootnoteObjectTemplate);
            templates.Add(new wxRichTextBookmarkObjectTemplate);
            templates.BuildIndex();
            ebBasicInfo& info = project.GetProjectData().m_basicInfo;
            info.SetTitle(wxT("Garden Walks"));
            info.SetAuthor(wxT("Ann Lee"));
            info.SetLanguage(wxT("en"));
            StoreSection(project, wxT("Arrival"), [](wxRichTextBuffer& buffer) {
                wxRichTextAttr heading;
                heading.SetParagraphStyleName(wxT("Heading 1"));
                buffer.AddParagraph(wxT("Arrival"), &heading);
                AppendNote(Append(buffer, wxT("The gate was open.")),
                           wxT("It had been locked for years."));
                Append(buffer, wxT("Where the roses grow."))
                    ->GetProperties()
                    .SetProperty(wxT("Id"), wxString(wxT("roses")));
            });
            StoreSection(project, wxT("The Garden"), [](wxRichTextBuffer& buffer) {
                AppendNote(Append(buffer, wxT("Box hedges line the path.")),
                           wxT("The hedges are older than the house."));
                AppendPicture(Append(buffer, wxT("The north bed: ")), wxT("Roses in the north bed"));
            });
            const long arrival = FindTitled(project.GetProjectRoot(), wxT("Arrival"))->GetId();
            StoreSection(project, wxT("Notes"), [arrival](wxRichTextBuffer& buffer) {
                wxRichTextParagraph* link = Append(buffer, wxT("Back to "));
                wxRichTextAttr url;
                url.SetURL(wxString::Format(wxT("doc:%ld,roses"), arrival));
                link->AppendChild(new wxRichTextPlainText(wxT("where the roses grow"), link, &url));
            });
        }));
    WriteUserConfig("[General]\nAutoCheckEpub=1\n[Misc]\nKindleGenerationMode=2\n");
    auto program = StartProbed({"Garden Walks.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Garden Walks - Quobe"), "Garden Walks - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Notes\""), "item \"Notes\""));

    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*program, book, 120)) << WindowTree(*program) << program->Output();
    std::string tree = WaitForCompileToEnd(*program);
    Screenshot("small-book-compiled.png");

    std::map<std::string, std::string> entries = ZipEntries(book);
    ASSERT_FALSE(entries.empty());
    const std::string& arrivalPage = entries["OPS/section-0001.xhtml"];
    const std::string& gardenPage = entries["OPS/section-0002.xhtml"];
    const std::string& notesPage = entries["OPS/section-0003.xhtml"];
    EXPECT_TRUE(Contains(arrivalPage, "It had been locked for years.")) << arrivalPage;
    EXPECT_TRUE(Contains(arrivalPage, "href=\"#ref_footnotebookmark_end_")) << arrivalPage;
    EXPECT_TRUE(Contains(gardenPage, "The hedges are older than the house.")) << gardenPage;
    EXPECT_TRUE(Contains(arrivalPage, "id=\"roses\"")) << arrivalPage;
    EXPECT_TRUE(Contains(notesPage, "href=\"section-0001.xhtml#roses\"")) << notesPage;
    // The picture: shown by the page with its text, and in the book.
    const std::string shown = "<img alt=\"Roses in the north bed\" src=\"";
    const size_t at = gardenPage.find(shown);
    ASSERT_NE(std::string::npos, at) << gardenPage;
    const size_t start = at + shown.size();
    const std::string picture = gardenPage.substr(start, gardenPage.find('"', start) - start);
    const std::string& bytes = entries["OPS/" + picture];
    EXPECT_TRUE(bytes.rfind("\xff\xd8\xff", 0) == 0 || bytes.rfind("\x89PNG", 0) == 0) << picture;
    EXPECT_TRUE(Contains(entries["OPS/content.opf"], "href=\"" + picture + "\""))
        << entries["OPS/content.opf"];

    int status = -1;
    std::string report;
    if (ValidateBook(book, status, report)) {
        EXPECT_EQ(0, status) << report;
        EXPECT_FALSE(Contains(report, "ERROR(")) << report;
    }
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

namespace {

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

} // namespace

// Notes with the same words in several places, and notes that differ, in two sections: F7 reads
// each stored note once per build and hands the same reading to every pass that meets it, so every
// note keeps its own words and its own number on its own page.
TEST_F(QuobeUserPath, CompileKeyGivesEveryRepeatedNoteItsOwnPlaceAndWords)
{
    const wxString path = folder.File("work/Field Notes.quobe");
    const wxString book = folder.File("work/Field Notes.epub");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("Morning"), wxT("Evening")}, [](qbProject& project) {
        wxRichTextSpecialObjectTemplates templates;
        templates.Add(new wxRichTextFootnoteObjectTemplate);
        templates.BuildIndex();
        ebBasicInfo& info = project.GetProjectData().m_basicInfo;
        info.SetTitle(wxT("Field Notes"));
        info.SetAuthor(wxT("Ann Lee"));
        info.SetLanguage(wxT("en"));
        StoreSection(project, wxT("Morning"), [](wxRichTextBuffer& buffer) {
            AppendNote(Append(buffer, wxT("Larks at six.")), wxT("Seen from the gate."));
            AppendNote(Append(buffer, wxT("A heron by the pond.")), wxT("Only this once."));
            AppendNote(Append(buffer, wxT("Larks again at nine.")), wxT("Seen from the gate."));
        });
        StoreSection(project, wxT("Evening"), [](wxRichTextBuffer& buffer) {
            AppendNote(Append(buffer, wxT("Owls at dusk.")), wxT("Seen from the gate."));
            AppendNote(Append(buffer, wxT("Bats over the barn.")), wxT("Heard, not seen."));
        });
    }));
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartProbed({"Field Notes.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Field Notes - Quobe"), "Field Notes - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Evening\""), "item \"Evening\""));

    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*program, book, 120)) << WindowTree(*program) << program->Output();
    WaitForCompileToEnd(*program);
    // The build's messages (its paragraphs have no style) are shown once the compile has ended.
    EXPECT_TRUE(Contains(WaitForTreeLine(*program, "messages for Field Notes.epub"), "messages for Field Notes.epub"));
    Screenshot("repeated-notes-compiled.png");

    std::map<std::string, std::string> entries = ZipEntries(book);
    const std::string& morning = entries["OPS/section-0001.xhtml"];
    const std::string& evening = entries["OPS/section-0002.xhtml"];
    ASSERT_FALSE(morning.empty());
    ASSERT_FALSE(evening.empty());
    EXPECT_EQ(2u, CountOf(morning, "Seen from the gate.")) << morning;
    EXPECT_EQ(1u, CountOf(morning, "Only this once.")) << morning;
    EXPECT_EQ(0u, CountOf(morning, "Heard, not seen.")) << morning;
    EXPECT_EQ(1u, CountOf(evening, "Seen from the gate.")) << evening;
    EXPECT_EQ(1u, CountOf(evening, "Heard, not seen.")) << evening;
    EXPECT_EQ(0u, CountOf(evening, "Only this once.")) << evening;
    // Numbered per section, each note's words under its own number and in the order cited.
    const auto noteAt = [](const std::string& page, int number, const std::string& words) {
        const std::string id = "_" + std::to_string(number) + "\" href=\"#ref_footnotebookmark_start_";
        const size_t at = page.find(id);
        const size_t next = at == std::string::npos ? at : page.find("</p>", at);
        return at != std::string::npos && next != std::string::npos &&
               page.substr(at, next - at).find(words) != std::string::npos;
    };
    EXPECT_TRUE(noteAt(morning, 1, "Seen from the gate.")) << morning;
    EXPECT_TRUE(noteAt(morning, 2, "Only this once.")) << morning;
    EXPECT_TRUE(noteAt(morning, 3, "Seen from the gate.")) << morning;
    EXPECT_TRUE(noteAt(evening, 1, "Seen from the gate.")) << evening;
    EXPECT_TRUE(noteAt(evening, 2, "Heard, not seen.")) << evening;
    EXPECT_EQ(3u, CountOf(morning, "<a id=\"ref_footnotebookmark_end_")) << morning;
    EXPECT_EQ(2u, CountOf(evening, "<a id=\"ref_footnotebookmark_end_")) << evening;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// A section the writer has open and has just typed into goes through F7 as it stands in the
// editor: the book holds the typed words, the other section's page its stored ones, and afterwards
// the editor still shows the words and Ctrl+Z takes them back as it would have before the compile.
TEST_F(QuobeUserPath, CompileKeyLeavesTheOpenSectionItsTypedWordsAndTheirUndo)
{
    const wxString path = folder.File("work/Sea Walks.quobe");
    const wxString book = folder.File("work/Sea Walks.epub");
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartOnSection(path, {wxT("Harbour"), wxT("Cliffs")}, wxT("Harbour"), [](qbProject& project) {
        project.GetProjectData().m_basicInfo.SetTitle(wxT("Sea Walks"));
        StoreHeadingAndText(project, wxT("Cliffs"), wxT("Gulls on the ledges."));
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, ""));
    PressKeys({"type", "--delay", "30", "Boats at anchor"});
    const std::string typed = "text=\"Boats at anchor\"";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, typed), typed));

    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*program, book, 120)) << WindowTree(*program) << program->Output();
    WaitForCompileToEnd(*program);
    // The build's messages are shown once the compile has ended.
    std::string tree = WaitForTreeLine(*program, "messages for Sea Walks.epub");
    EXPECT_TRUE(Contains(tree, "messages for Sea Walks.epub")) << tree;
    Screenshot("open-section-compiled.png");
    std::map<std::string, std::string> entries = ZipEntries(book);
    EXPECT_NE(std::string::npos, entries["OPS/section-0001.xhtml"].find("Boats at anchor"))
        << entries["OPS/section-0001.xhtml"];
    EXPECT_NE(std::string::npos, entries["OPS/section-0002.xhtml"].find("Gulls on the ledges."))
        << entries["OPS/section-0002.xhtml"];
    EXPECT_TRUE(Contains(tree, typed)) << tree;

    ASSERT_TRUE(TypeInProgram(*program, ""));
    PressKeys({"key", "--delay", "60", "ctrl+z"});
    for (int i = 0; i < 40 && Contains(tree, typed); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    EXPECT_FALSE(Contains(tree, "Boats at anchor")) << tree;
    Screenshot("open-section-undone.png");
    PressKeys({"key", "--delay", "60", "ctrl+y"});
    EXPECT_TRUE(Contains(WaitForTreeLine(*program, typed), typed)) << "redone";
    PressKeys({"key", "--delay", "60", "ctrl+s"});
    wxString stored;
    for (int i = 0; i < 100 && !stored.EndsWith(wxT("Boats at anchor")); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stored = StoredSectionText(path, wxT("Harbour"));
    }
    EXPECT_TRUE(stored.EndsWith(wxT("Boats at anchor"))) << stored;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// Endnotes built by F7: every note is numbered across the book onto the endnotes page and its
// citation and bookmarks are stored in the project, while the note's own stored text stays as the
// writer's project held it, byte for byte, a note whose text cannot be read included (it used to
// be replaced by an empty note).
TEST_F(QuobeUserPath, CompileKeyNumbersEndnotesAndKeepsEveryNotesStoredText)
{
    const wxString path = folder.File("work/Weather.quobe");
    const wxString book = folder.File("work/Weather.epub");
    // The note as another writer of the format stored it: spaces where this program writes none.
    const wxString typed = quobe::test::FourDigits(
        wxT("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<richtext version=\"1.0.0.0\" "
            "xmlns=\"http://www.wxwidgets.org\">  <paragraphlayout> <paragraph><text>Kept as typed."
            "</text></paragraph></paragraphlayout></richtext>"));
    const wxString damaged = wxT("00XY00ZZ");
    const auto lastChild = [](wxRichTextParagraph* paragraph) {
        return paragraph->GetChild(paragraph->GetChildCount() - 1);
    };
    ASSERT_TRUE(MakeProjectWithSections(
        path, {wxT("Chapter One"), wxT("Chapter Two"), wxT("Endnotes")}, [&](qbProject& project) {
            wxRichTextSpecialObjectTemplates templates;
            templates.Add(new wxRichTextFootnoteObjectTemplate);
            templates.BuildIndex();
            ebBasicInfo& info = project.GetProjectData().m_basicInfo;
            info.SetTitle(wxT("Weather"));
            info.SetLanguage(wxT("en"));
            wxRichTextFootnotesInfo& notes = project.GetProjectData().m_footnotesInfo;
            notes.m_endnotesMode = true;
            notes.m_autoBuildFootnotes = true;
            StoreSection(project, wxT("Chapter One"), [&](wxRichTextBuffer& buffer) {
                AppendNote(Append(buffer, wxT("It rained.")), wxT("Mostly in the north."));
                wxRichTextParagraph* paragraph = Append(buffer, wxT("Then it cleared."));
                AppendNote(paragraph, wxT("placeholder"));
                lastChild(paragraph)->GetProperties().SetProperty(wxT("Content"), typed);
            });
            StoreSection(project, wxT("Chapter Two"), [&](wxRichTextBuffer& buffer) {
                wxRichTextParagraph* paragraph = Append(buffer, wxT("It snowed."));
                AppendNote(paragraph, wxT("placeholder"));
                lastChild(paragraph)->GetProperties().SetProperty(wxT("Content"), damaged);
                AppendNote(Append(buffer, wxT("Then it thawed.")), wxT("Only on the hills."));
                // A note holding a note: numbered the same at every compile, it is stored only once.
                wxRichTextBuffer outer;
                outer.DeleteChildren();
                AppendNote(Append(outer, wxT("Said the farmer.")), wxT("Who had seen it before."));
                outer.UpdateRanges();
                quobe::test::AddFootnote(Append(buffer, wxT("Then it froze.")), outer);
            });
        }));
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartProbed({"Weather.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Weather - Quobe"), "Weather - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Endnotes\""), "item \"Endnotes\""));

    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*program, book, 120)) << WindowTree(*program) << program->Output();
    WaitForCompileToEnd(*program);
    Screenshot("endnotes-compiled.png");

    std::map<std::string, std::string> entries = ZipEntries(book);
    const std::string& page = entries["OPS/section-0003.xhtml"];
    ASSERT_FALSE(page.empty()) << program->Output();
    const size_t north = page.find("Mostly in the north.");
    const size_t typedAt = page.find("Kept as typed.");
    const size_t hills = page.find("Only on the hills.");
    ASSERT_NE(std::string::npos, north) << page;
    ASSERT_NE(std::string::npos, typedAt) << page;
    ASSERT_NE(std::string::npos, hills) << page;
    EXPECT_LT(north, typedAt) << page;
    EXPECT_LT(typedAt, hills) << page;
    EXPECT_NE(std::string::npos, entries["OPS/section-0002.xhtml"].find(">4<")) << entries["OPS/section-0002.xhtml"];

    // The update changed the project (the endnotes page's id) and its sections: saved by the writer.
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    EXPECT_EQ("Weather * - Quobe", MainWindowTitle(program->Pid()));
    ASSERT_TRUE(ChooseMenuItem(*program, "File > Save")) << WindowTree(*program);
    ASSERT_EQ(WaitForTitle(*program, "Weather - Quobe"), "Weather - Quobe") << WindowTree(*program);

    // Compiled again, the notes are numbered as they stand and what is stored stays as the first
    // compile left it.
    ASSERT_TRUE(wxRemoveFile(book));
    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*program, book, 120)) << WindowTree(*program) << program->Output();
    WaitForCompileToEnd(*program);
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    Screenshot("endnotes-compiled-again.png");
    if (MainWindowTitle(program->Pid()) != "Weather - Quobe") {
        ASSERT_TRUE(ChooseMenuItem(*program, "File > Save")) << WindowTree(*program);
        ASSERT_EQ(WaitForTitle(*program, "Weather - Quobe"), "Weather - Quobe") << WindowTree(*program);
    }
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    qbQuobeProjectData data;
    ASSERT_TRUE(StoredProjectData(path, data));
    const long pageId = data.m_footnotesInfo.m_endnotesDocId;
    EXPECT_NE(-1, pageId);
    const auto noteOf = [&](wxRichTextBuffer& buffer, size_t paragraph) {
        auto* holder = wxDynamicCast(buffer.GetChild(paragraph), wxRichTextParagraph);
        return holder ? holder->GetChild(holder->GetChildCount() - 1) : nullptr;
    };
    EXPECT_TRUE(WithStoredSection(path, wxT("Chapter One"), [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        wxRichTextObject* kept = noteOf(buffer, 1);
        ASSERT_TRUE(kept);
        EXPECT_EQ(typed, kept->GetProperties().GetPropertyString(wxT("Content")));
        const wxRichTextFootnote note = quobe::test::ReadFootnote(kept);
        EXPECT_EQ("2", note.m_citation);
        EXPECT_EQ(pageId, note.m_docId2);
        EXPECT_EQ("Kept as typed.", note.GetContent().GetText());
    }));
    EXPECT_TRUE(WithStoredSection(path, wxT("Chapter Two"), [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        wxRichTextObject* unreadable = noteOf(buffer, 0);
        ASSERT_TRUE(unreadable);
        EXPECT_EQ(damaged, unreadable->GetProperties().GetPropertyString(wxT("Content")));
        EXPECT_EQ("3", quobe::test::ReadFootnote(unreadable).m_citation);
        EXPECT_EQ("4", quobe::test::ReadFootnote(noteOf(buffer, 1)).m_citation);
        const wxRichTextFootnote outer = quobe::test::ReadFootnote(noteOf(buffer, 2));
        EXPECT_EQ("6", outer.m_citation);
        wxRichTextBuffer outerText;
        outer.CopyTo(&outerText);
        auto* saying = wxDynamicCast(outerText.GetChild(0), wxRichTextParagraph);
        ASSERT_TRUE(saying);
        EXPECT_EQ("5", quobe::test::ReadFootnote(noteOf(outerText, 0)).m_citation);
    }));
}

// F7 pressed twice makes the same pages: the first compile lets go of the section not open once
// its copy is read, the second meets the sections as the first left them; the open section keeps
// its typed words in the editor and the other one its stored words.
TEST_F(QuobeUserPath, CompileKeyTwiceMakesTheSamePagesAndEverySectionKeepsItsWords)
{
    const wxString path = folder.File("work/Sea Walks.quobe");
    const wxString book = folder.File("work/Sea Walks.epub");
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartOnSection(path, {wxT("Harbour"), wxT("Cliffs")}, wxT("Harbour"), [](qbProject& project) {
        project.GetProjectData().m_basicInfo.SetTitle(wxT("Sea Walks"));
        StoreHeadingAndText(project, wxT("Cliffs"), wxT("Gulls on the ledges."));
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, ""));
    PressKeys({"type", "--delay", "30", "Boats at anchor"});
    const std::string typed = "text=\"Boats at anchor\"";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, typed), typed));

    std::map<std::string, std::string> books[2];
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        wxRemoveFile(book);
        Xdo({"key", "F7"});
        ASSERT_TRUE(WaitForFile(*program, book, 120)) << WindowTree(*program) << program->Output();
        WaitForCompileToEnd(*program);
        const std::string tree = WaitForTreeLine(*program, "messages for Sea Walks.epub");
        EXPECT_TRUE(Contains(tree, "messages for Sea Walks.epub")) << tree;
        EXPECT_TRUE(Contains(tree, typed)) << tree;
        Screenshot(run == 0 ? "compiled-once.png" : "compiled-twice.png");
        books[run] = ZipEntries(book);
        EXPECT_NE(std::string::npos, books[run]["OPS/section-0001.xhtml"].find("Boats at anchor"));
        EXPECT_NE(std::string::npos, books[run]["OPS/section-0002.xhtml"].find("Gulls on the ledges."))
            << books[run]["OPS/section-0002.xhtml"];
        // The message window takes the keyboard; the editor is given it back for the next F7.
        ASSERT_TRUE(TypeInProgram(*program, ""));
    }
    for (const auto& [name, bytes] : books[0])
        if (wxString(name).EndsWith(".xhtml"))
            EXPECT_EQ(bytes, books[1][name]) << name;

    PressKeys({"key", "--delay", "60", "ctrl+s"});
    wxString stored;
    for (int i = 0; i < 100 && !stored.EndsWith(wxT("Boats at anchor")); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stored = StoredSectionText(path, wxT("Harbour"));
    }
    EXPECT_TRUE(stored.EndsWith(wxT("Boats at anchor"))) << stored;
    EXPECT_TRUE(StoredSectionText(path, wxT("Cliffs")).EndsWith(wxT("Gulls on the ledges.")))
        << StoredSectionText(path, wxT("Cliffs"));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// A drawing that holds only SVG reaches an Epub 2 book made with F7 as a picture, when the
// configuration converts drawings: the program renders it at the size the SVG declares.
TEST_F(QuobeUserPath, CompileKeyTurnsADrawingIntoAPictureOfTheEpub2Book)
{
    const wxString path = folder.File("work/Garden Plan.quobe");
    const wxString book = folder.File("work/Garden Plan.epub");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("The Plan")}, [](qbProject& project) {
        ebBasicInfo& info = project.GetProjectData().m_basicInfo;
        info.SetTitle(wxT("Garden Plan"));
        info.SetLanguage(wxT("en"));
        qbBuildConfigurations& configurations = project.GetProjectData().m_configurations;
        for (int i = 0; i < configurations.GetCount(); ++i) {
            configurations.GetItem(i)->SetString(wxT("SVG conversion"), wxT("Always"));
            configurations.GetItem(i)->SetString(wxT("Epub version"), wxT("2"));
        }
        StoreSection(project, wxT("The Plan"), [](wxRichTextBuffer& buffer) {
            wxRichTextDrawingObjectTemplate drawings;
            wxRichTextParagraph* paragraph = Append(buffer, wxT("The garden from above: "));
            wxRichTextSpecialObject special(&drawings);
            wxRichTextObject* field = drawings.CreateObject(special, wxRichTextAttr());
            paragraph->AppendChild(field);
            wxRichTextDrawingInfo drawing;
            drawing.ReadFromField(field);
            drawing.m_svg = wxT("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"96\" height=\"64\">"
                                "<rect width=\"96\" height=\"64\" fill=\"#f4f0e0\"/>"
                                "<circle cx=\"48\" cy=\"32\" r=\"24\" fill=\"#22aa77\"/></svg>");
            drawing.m_name = wxT("Garden plan");
            drawing.m_alt = wxT("Plan of the garden");
            drawing.StoreInField(field);
        });
    }));
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartProbed({"Garden Plan.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Garden Plan - Quobe"), "Garden Plan - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"The Plan\""), "item \"The Plan\""));

    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*program, book, 120)) << WindowTree(*program) << program->Output();
    for (int i = 0; i < 120 && Contains(WindowTree(*program), "wxProgressDialog"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    Screenshot("drawing-compiled.png");

    std::map<std::string, std::string> entries = ZipEntries(book);
    const std::string& page = entries["OPS/section-0001.xhtml"];
    const std::string shown = "<img alt=\"Plan of the garden\" src=\"";
    const size_t at = page.find(shown);
    ASSERT_NE(std::string::npos, at) << page;
    const size_t start = at + shown.size();
    const std::string picture = page.substr(start, page.find('"', start) - start);
    const std::string& bytes = entries["OPS/" + picture];
    const bool png = bytes.rfind("\x89PNG", 0) == 0;
    ASSERT_TRUE(png || bytes.rfind("\xff\xd8\xff", 0) == 0) << picture;
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxImage decoded(stream, png ? wxBITMAP_TYPE_PNG : wxBITMAP_TYPE_JPEG);
    ASSERT_TRUE(decoded.IsOk());
    EXPECT_EQ(wxSize(96, 64), decoded.GetSize());
    EXPECT_NEAR(0xaa, decoded.GetGreen(48, 32), 24) << "the circle is drawn";
    EXPECT_FALSE(Contains(page, "<svg")) << page;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// Words typed in the editor with markup characters, and stored words beyond ASCII (accents, a dash,
// a soft hyphen, a thin space, a character outside the BMP, one that XML forbids): F7 writes each of
// them into the page as its UTF-8 bytes or its reference (named ones in the default Epub 2 book),
// escaped once, and leaves the forbidden one out.
TEST_F(QuobeUserPath, CompileKeyWritesTypedAndStoredTextIntoThePageAsItsUTF8)
{
    const wxString path = folder.File("work/Kitchen Notes.quobe");
    const wxString book = folder.File("work/Kitchen Notes.epub");
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartOnSection(path, {wxT("Recipes")}, wxT("Recipes"), [](qbProject& project) {
        ebBasicInfo& info = project.GetProjectData().m_basicInfo;
        info.SetTitle(wxT("Kitchen Notes"));
        info.SetLanguage(wxT("fr"));
        wxString stored = wxString::FromUTF8("Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                                             "e \xE2\x80\x94 su\xC2\xAD"
                                             "cre"
                                             "\xE2\x80\x89! \xF0\x9F\x8D\xB0 end");
        stored += wxUniChar(0x01);
        stored += wxT(".");
        StoreHeadingAndText(project, wxT("Recipes"), stored);
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Salt & pepper <fresh> "));
    ASSERT_TRUE(Contains(WaitForTitle(*program, "Kitchen Notes * - Quobe - [Recipes *]"), "Kitchen Notes *"))
        << WindowTree(*program);
    Screenshot("utf8-typed.png");

    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*program, book, 120)) << WindowTree(*program) << program->Output();
    WaitForCompileToEnd(*program);
    for (int i = 0; i < 120 && Contains(WindowTree(*program), "wxProgressDialog"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    Screenshot("utf8-compiled.png");

    std::map<std::string, std::string> entries = ZipEntries(book);
    const std::string& page = entries["OPS/section-0001.xhtml"];
    EXPECT_TRUE(Contains(page, "Salt &amp; pepper &lt;fresh&gt; ")) << page;
    EXPECT_TRUE(Contains(page, "Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9"
                               "e &#8212; su&shy;cre&thinsp;! "
                               "\xF0\x9F\x8D\xB0 end.</p>"))
        << page;
    EXPECT_FALSE(Contains(page, "\x01")) << page;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

const char* const kSystemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string FileBytes(const wxString& path)
{
    std::ifstream in(Utf8(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stored font document of that title, read back with the project classes: its record and
// its bytes written to the path. False when the project or the document cannot be read.
bool StoredFont(const wxString& project, const wxString& title, qbFontDocumentProperties& properties,
                const wxString& bytesPath)
{
    InstallFontDocumentType();
    return WithStoredProject(project, [&](qbProject& opened) {
        auto* font = wxDynamicCast(FindTitled(opened.GetProjectRoot(), title), qbFontDocument);
        if (!font || !font->LoadContent())
            return false;
        properties = font->GetProperties();
        return font->ExportFile(bytesPath);
    });
}

using QuobeFonts = QuobeUserPath;

} // namespace

// A font added through Document > New > Font (Ctrl+Alt+E), chosen in the toolkit's file dialog, joins
// the Resources folder and is stored with the project; F7 embeds it, obfuscated, in the Epub.
TEST_F(QuobeFonts, AFontChosenThroughTheMenuIsStoredAndEmbeddedInTheBook)
{
    ASSERT_TRUE(wxFileName::FileExists(kSystemFont)) << "fonts-dejavu-core is not installed";
    const wxString font = folder.File("work/DejaVuSans.ttf");
    ASSERT_TRUE(wxCopyFile(kSystemFont, font));
    const wxString path = folder.File("work/Type Specimen.quobe");
    const wxString book = folder.File("work/Type Specimen.epub");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("Specimen")}, [](qbProject& project) {
        ebBasicInfo& info = project.GetProjectData().m_basicInfo;
        info.SetTitle(wxT("Type Specimen"));
        info.SetLanguage(wxT("en"));
        info.SetIdentifier(wxT("urn:uuid:3d1f0c2b-5a6e-4f70-8b9c-aabbccddeeff"));
        qbBuildConfiguration* configuration = project.GetProjectData().m_configurations.GetItem(0);
        configuration->SetBool(wxT("Embed fonts"), true);
        configuration->SetString(wxT("Obfuscate fonts"), wxT("IDPF"));
        configuration->SetString(wxT("Epub version"), wxT("3"));
        auto* section =
            wxDynamicCast(FindTitled(project.GetProjectRoot(), wxT("Specimen")), qbTextSectionScrap);
        if (section) {
            // Styled as the editor styles new text.
            wxRichTextAttr normal;
            normal.SetParagraphStyleName(wxT("Normal"));
            wxRichTextBuffer buffer;
            buffer.AddParagraph(wxT("Specimen"), &normal);
            buffer.AddParagraph(wxT("The quick brown fox."), &normal);
            buffer.UpdateRanges();
            section->SetLoaded(true);
            section->StoreFromBuffer(buffer);
            section->SetModified(true);
        }
    }));
    // The build checks the book itself; Kindle books are left out.
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n[General]\nAutoCheckEpub=1\n");
    auto program = StartProbed({"Type Specimen.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Type Specimen - Quobe"), "Type Specimen - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Specimen\""), "item \"Specimen\""));

    Xdo({"key", "--clearmodifiers", "ctrl+alt+e"});
    ASSERT_NO_FATAL_FAILURE(ChooseFile(*program, "Choose an existing font file", Utf8(font)));
    std::string tree = WaitForTreeLine(*program, "item \"DejaVuSans\"");
    ASSERT_TRUE(Contains(tree, "item \"DejaVuSans\"")) << tree;
    Screenshot("font-added.png");

    ASSERT_TRUE(WaitForActiveMainWindow(*program));
    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*program, book, 120)) << WindowTree(*program) << program->Output();
    // The compile goes on to check the book; its findings are in the message window once it ends.
    WaitForTreeLine(*program, "Checking Ebook", 60);
    for (int i = 0; i < 480 && Contains(WindowTree(*program), "Checking Ebook"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    tree = WindowTree(*program);
    EXPECT_FALSE(Contains(tree, "Checking Ebook")) << tree;
    Screenshot("font-compiled.png");
    EXPECT_FALSE(Contains(tree, "ERROR")) << tree;

    std::map<std::string, std::string> entries = ZipEntries(book);
    ASSERT_TRUE(entries.count("OPS/fonts/DejaVuSans.ttf"));
    const std::string original = FileBytes(font);
    EXPECT_EQ(original.size(), entries["OPS/fonts/DejaVuSans.ttf"].size());
    EXPECT_NE(original.substr(0, 1040), entries["OPS/fonts/DejaVuSans.ttf"].substr(0, 1040));
    EXPECT_TRUE(Contains(entries["META-INF/encryption.xml"], "URI=\"OPS/fonts/DejaVuSans.ttf\""))
        << entries["META-INF/encryption.xml"];
    EXPECT_TRUE(
        Contains(entries["OPS/styles.css"],
                 "@font-face {\n  font-family: \"DejaVuSans\";\n  src: url(fonts/DejaVuSans.ttf);\n}\n"))
        << entries["OPS/styles.css"];

    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    qbFontDocumentProperties stored;
    const wxString exported = folder.File("work/exported.ttf");
    ASSERT_TRUE(StoredFont(path, wxT("DejaVuSans"), stored, exported));
    EXPECT_EQ("fonts/DejaVuSans.ttf", stored.GetDataFileName());
    EXPECT_EQ("DejaVuSans", stored.GetFamily());
    EXPECT_TRUE(stored.GetEmbed());
    EXPECT_TRUE(original == FileBytes(exported)) << "the stored bytes are the font's";
}
