// A new project made from an Epub in the real program: File > Quick Convert (Ctrl+Alt+Q) asks for the
// book, then the Epub import options, and makes the project beside the book; the book's chapters
// appear in the navigator and the editor, are saved in the new project, and compile into a valid
// book that does not overwrite the one it came from.
#include "QuobeProgramDriver.h"

#include "foundation/OutsidePrograms.h"

#include <wx/ffile.h>
#include <wx/image.h>

using namespace quobe::test::program;

namespace {

// Fixture holding the source book and the places where its results must appear. MakeBook builds
// the Epub in work/in, and the test hands it to the program and looks in the same folder for the
// project and the compiled book. The paths are set from the base class's folder, which is ready
// before these members are initialised.
class NewFromBookProgramTest : public QuobeUserPath
{
protected:
    // A book made by Pandoc from a source written here: two chapters, emphasis, a note, a picture.
    bool MakeBook()
    {
        // The full flag also makes work when it is missing. The result is not looked at here:
        // without the folder no Epub appears, and the last line answers false.
        wxFileName::Mkdir(in, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFFile source(in + "/walks.md", "wb");
        const std::string text = "---\ntitle: Garden Walks\nauthor: Ann Lee\nlang: en\n---\n\n"
                                 "# Arrival\n\nThe gate was *open* and the path **wide**.[^1]\n\n"
                                 "# The Garden\n\n![A green square](green.png)\n\nBeds of roses grew there.\n\n"
                                 "[^1]: It had been locked for years.\n";
        source.Write(text.data(), text.size());
        source.Close();
        wxImage picture(40, 24);
        picture.SetRGB(wxRect(0, 0, 40, 24), 30, 150, 30);
        picture.SaveFile(in + "/green.png", wxBITMAP_TYPE_PNG);
        wxArrayString arguments;
        for (const char* argument : {"pandoc", "walks.md", "-o", "Garden Walks.epub"})
            arguments.Add(argument);
        wxArrayString output;
        wxArrayString errors;
        // Pandoc gets bare file names and the Markdown names green.png without a folder, so it has
        // to run inside the source folder. The working directory belongs to the whole process and
        // is put back before anything is judged.
        const wxString previous = wxGetCwd();
        wxSetWorkingDirectory(in);
        const int status = RunArgumentsCaptured(arguments, output, errors);
        wxSetWorkingDirectory(previous);
        return status == 0 && wxFileName::FileExists(in + "/Garden Walks.epub");
    }

    const wxString in = folder.File("work/in");
    const wxString path = folder.File("work/in/Garden Walks.quobe");
    // The _Epub ending keeps the compiled file apart from Garden Walks.epub, the imported book in
    // the same folder.
    const wxString book = folder.File("work/in/Garden Walks_Epub.epub");
};

} // namespace

TEST_F(NewFromBookProgramTest, AnEpubBecomesANewProjectThroughTheImportOptions)
{
    if (FindProgramInPath("pandoc").empty())
        GTEST_SKIP() << "Pandoc makes the book";
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    ASSERT_TRUE(MakeBook());
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program) << program->Output();

    Xdo({"key", "ctrl+alt+q"});
    // A fatal failure inside a helper ends only the helper; this wrapper makes it end the test
    // too.
    ASSERT_NO_FATAL_FAILURE(ChooseFile(*program, "Quick Convert Files", Utf8(in + "/Garden Walks.epub")));
    const std::string options = WaitForTreeLine(*program, "top qbImportEpubOptionsDialog");
    ASSERT_TRUE(Contains(options, "top qbImportEpubOptionsDialog")) << options;
    EXPECT_TRUE(Contains(options, "Importing Garden Walks.epub")) << options;
    Screenshot("new-from-book-options.png");
    // Return goes to whichever window has the keyboard, so the options window is activated and
    // waited for first. Return then accepts the options as they stand.
    Xdo({"search", "--name", "^Epub Import Options$", "windowactivate", "--sync"});
    Xdo({"key", "Return"});

    const std::string arrival = WaitForTreeLine(*program, "item \"Arrival\"", 60);
    Screenshot("new-from-book-project.png");
    ASSERT_TRUE(Contains(arrival, "item \"Arrival\"")) << arrival << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"The Garden\""), "item \"The Garden\""));
    ASSERT_TRUE(WaitForFile(*program, path, 30)) << WindowTree(*program);
    ASSERT_TRUE(DoubleClickItem(*program, "Arrival"));
    const std::string editor = WaitForEditor(*program, "Arrival");
    // The Markdown marks round "open" and "wide" must not come through as characters. The text
    // checked stops before the note, which follows the full stop.
    EXPECT_TRUE(Contains(editor, "The gate was open and the path wide.")) << editor;
    Screenshot("new-from-book-editor.png");

    Xdo({"key", "ctrl+s"});
    EXPECT_TRUE(Contains(Utf8(StoredSectionText(path, wxT("Arrival"))), "The gate was open and the path wide."));
    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*program, book, 120)) << WindowTree(*program) << program->Output();
    // The file can exist before the compile has finished, so its entries are read only after this
    // wait.
    std::string tree = WaitForCompileToEnd(*program);
    Screenshot("new-from-book-compiled.png");
    std::string pages;
    // rfind from position 0 is a prefix test: only entries whose names begin with OPS/section- are
    // joined. The checks then hold whichever section the text, note or picture landed in.
    for (const auto& [name, bytes] : ZipEntries(book))
        if (name.rfind("OPS/section-", 0) == 0)
            pages += bytes;
    EXPECT_TRUE(Contains(pages, "Beds of roses grew there.")) << pages;
    EXPECT_TRUE(Contains(pages, "It had been locked for years.")) << pages;
    EXPECT_TRUE(Contains(pages, "<img ")) << pages;
    int status = -1;
    std::string report;
    // When ValidateBook answers false, status and report are not judged and the test goes on.
    if (ValidateBook(book, status, report)) {
        EXPECT_EQ(0, status) << report;
        EXPECT_FALSE(Contains(report, "ERROR(")) << report;
    }
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}
