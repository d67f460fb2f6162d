// Outside files brought into a project in the real program: an HTML page with a picture and a
// Markdown file chosen together with File > Import Document (Shift+Ctrl+O), with an Epub beside
// them or without one, and a Word document
// with a footnote and a comment, come in as book sections with their formatting (the note opening
// in its own editor), are saved with the project, and compile into a valid book after a restart.
#include "QuobeProgramDriver.h"

#include "foundation/PathUtils.h"
#include "project/ProjectMetadata.h"

#include <wx/ffile.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

using namespace quobe::test::program;

namespace {

class ImportProgramTest : public QuobeUserPath
{
protected:
    void WriteFile(const wxString& name, const std::string& bytes)
    {
        wxFileName::Mkdir(wxFileName(name).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        ASSERT_TRUE(quobe::test::WriteFileText(name, bytes));
    }

    // The files of the writer's folder; the picture lies beside the page that shows it.
    void WriteSources()
    {
        WriteFile(in + "/chapter.html",
                  "<html><head><title>The Red Room</title></head><body><h1>The Red Room</h1>"
                  "<p>The walls were <em>deep</em> red and <strong>warm</strong>.</p>"
                  "<p><img src=\"red.png\" alt=\"A red wall\"/></p></body></html>");
        WriteFile(in + "/notes.md", "# Field Notes\n\nSome *keen* words on **bold** ideas.\n\n- first\n- second\n");
        wxImage picture(40, 24);
        picture.SetRGB(wxRect(0, 0, 40, 24), 190, 30, 30);
        ASSERT_TRUE(picture.SaveFile(in + "/red.png", wxBITMAP_TYPE_PNG));
    }

    // The display's window of the process that has exactly the title; 0 when there is none.
    static Window WindowTitled(pid_t pid, const std::string& title)
    {
        for (const ShownWindow& window : WindowsOf(pid))
            if (window.title == title)
                return window.id;
        return 0;
    }

    static bool WindowStillShown(pid_t pid, Window id)
    {
        for (const ShownWindow& window : WindowsOf(pid))
            if (window.id == id)
                return true;
        return false;
    }

    // In the shown file chooser: goes to the folder, selects its first files by name, as many as
    // asked, and accepts them. On a loaded machine the chooser may list the folder late, and the
    // keys then find no file to select and the chooser stays: the selection is made again, later,
    // for as long as that very window is shown (the import's progress window that follows has the
    // same title, and must get no keys).
    void ChooseFirstFilesIn(ChildProcess& program, const std::string& title, const wxString& from, int count)
    {
        ASSERT_TRUE(WaitForWindowTitled(program, title)) << WindowTree(program);
        const Window chooser = WindowTitled(program.Pid(), title);
        ASSERT_NE(0u, chooser);
        Xdo({"search", "--name", "^" + title + "$", "windowactivate", "--sync"});
        ASSERT_TRUE(WaitForFocusedWindowTitled(program, title)) << "the file chooser never had the keyboard";
        Xdo({"key", "--clearmodifiers", "ctrl+l"});
        Xdo({"type", "--delay", "20", Utf8(from) + "/"});
        Xdo({"key", "Return"});
        for (int attempt = 1; attempt <= 5 && WindowStillShown(program.Pid(), chooser); ++attempt) {
            std::this_thread::sleep_for(std::chrono::milliseconds(800 * attempt));
            if (!WindowStillShown(program.Pid(), chooser))
                break;
            Screenshot("import-chooser-folder.png");
            // The list of files has the focus after the folder was opened from the location field.
            Xdo({"key", "Home"});
            for (int i = 1; i < count; ++i)
                Xdo({"key", "shift+Down"});
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            Screenshot("import-chooser-selected.png");
            Xdo({"key", "Return"});
            for (int i = 0; i < 12 && WindowStillShown(program.Pid(), chooser); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        ASSERT_FALSE(WindowStillShown(program.Pid(), chooser)) << "the file chooser stayed open";
        // The import's progress window carries the chooser's title and shows a moment after the
        // chooser goes: both are gone once the title has stayed away for a second.
        for (int i = 0, away = 0; i < 240 && away < 4; ++i) {
            away = HasWindowTitled(program.Pid(), title) ? 0 : away + 1;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        ASSERT_FALSE(HasWindowTitled(program.Pid(), title)) << "the import's progress window stayed open";
    }

    // Started again on the saved project, the section named is there, and F7 makes a book that holds
    // each of the texts and that the validator passes.
    void ReopenCompileAndCheck(const std::string& section, const std::vector<std::string>& texts)
    {
        auto again = StartProbed({Utf8(path)});
        ASSERT_EQ(WaitForTitle(*again, "Imports - Quobe"), "Imports - Quobe") << again->Output();
        ASSERT_TRUE(Contains(WaitForTreeLine(*again, "item \"" + section + "\""), "item \"" + section + "\""));
        // F7 reaches the program only once the window manager has given its window the keyboard.
        ASSERT_TRUE(BackInMainWindow(*again)) << WindowTree(*again);
        Xdo({"key", "F7"});
        ASSERT_TRUE(WaitForFile(*again, book, 120)) << WindowTree(*again) << again->Output();
        std::string tree = WaitForCompileToEnd(*again);
        Screenshot("import-compiled.png");
        std::map<std::string, std::string> entries = ZipEntries(book);
        std::string pages;
        for (const auto& [name, bytes] : entries)
            if (name.rfind("OPS/section-", 0) == 0)
                pages += bytes;
        for (const std::string& text : texts)
            EXPECT_TRUE(Contains(pages, text)) << text << "\n" << pages;

        int status = -1;
        std::string report;
        EXPECT_TRUE(ValidateBook(book, status, report)) << "the validator could not be run";
        if (status != -1) {
            EXPECT_EQ(0, status) << report;
            EXPECT_FALSE(Contains(report, "ERROR(")) << report;
        }
        ASSERT_TRUE(ProbeRequest(*again, "close", ""));
        EXPECT_TRUE(again->WaitForExit(30)) << again->Output();
    }

    // A comic archive of two pages, stored out of order: the reader sorts them.
    void WriteComic()
    {
        wxFileName::Mkdir(in, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        wxFFileOutputStream file(in + "/Story.cbz");
        wxZipOutputStream zip(file);
        for (const auto& [name, colour] : std::vector<std::pair<const char*, unsigned char>>{
                 {"page-02.png", 40}, {"page-01.png", 200}}) {
            wxImage picture(120, 160);
            picture.SetRGB(wxRect(0, 0, 120, 160), colour, 90, 255 - colour);
            wxMemoryOutputStream bytes;
            ASSERT_TRUE(picture.SaveFile(bytes, wxBITMAP_TYPE_PNG));
            zip.PutNextEntry(name);
            wxMemoryInputStream read(bytes);
            zip.Write(read);
        }
        ASSERT_TRUE(zip.Close());
    }

    // A project of no sections yet, opened in the program: the book is what comes in.
    std::unique_ptr<ChildProcess> OpenEmptyProject(const std::function<void(qbProject&)>& prepare = nullptr,
                                                   const std::string& moreSettings = std::string())
    {
        EXPECT_TRUE(MakeProjectWithSections(path, {}, [&prepare](qbProject& project) {
            ebBasicInfo& info = project.GetProjectData().m_basicInfo;
            info.SetTitle(wxT("Imports"));
            info.SetAuthor(wxT("Ann Lee"));
            info.SetLanguage(wxT("en"));
            if (prepare)
                prepare(project);
        }));
        // The chooser opens on "All Files", the last of its filters, and in the folder the program
        // started in: the writer's folder, so that the files chosen there are the writer's however
        // late the chooser takes up the folder typed into it.
        WriteUserConfig("[Misc]\nKindleGenerationMode=2\nImportFilterIndex=12\n" + moreSettings);
        wxFileName::Mkdir(in, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        StartIn(in);
        auto program = StartProbed({Utf8(path)});
        EXPECT_EQ(WaitForTitle(*program, "Imports - Quobe"), "Imports - Quobe") << program->Output();
        EXPECT_TRUE(Contains(WaitForTreeLine(*program, "item \"Content\""), "item \"Content\""));
        return program;
    }

    // The top left of the first note marker in a screenshot; -1 when there is none.
    std::pair<int, int> NoteMarkerOnScreen(const std::string& shot)
    {
        wxImage screen(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/screenshots/" + shot);
        for (int y = 0; screen.IsOk() && y < screen.GetHeight(); ++y)
            for (int x = 0; x < screen.GetWidth(); ++x)
                if (screen.GetRed(x, y) == 0xB7 && screen.GetGreen(x, y) == 0xFF && screen.GetBlue(x, y) == 0xB7)
                    return {x, y};
        return {-1, -1};
    }

    const wxString path = folder.File("work/Imports.quobe");
    const wxString book = folder.File("work/Imports.epub");
    const wxString in = folder.File("work/in");
};

} // namespace

TEST_F(ImportProgramTest, HTMLWithAPictureAndMarkdownComeInAreSavedAndCompileIntoAValidBook)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    WriteSources();
    auto program = OpenEmptyProject();
    ASSERT_FALSE(HasFailure());

    Xdo({"key", "shift+ctrl+o"});
    // chapter.html and notes.md; the picture after them is not chosen.
    ChooseFirstFilesIn(*program, "Import Files", in, 2);
    // Both files come in as sections, the last one shown in the editor.
    const std::string red = WaitForTreeLine(*program, "item \"The Red Room\"");
    ASSERT_TRUE(Contains(red, "item \"The Red Room\"")) << red << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Field Notes\""), "item \"Field Notes\""));
    const std::string notesEditor = WaitForEditor(*program, "Field Notes");
    EXPECT_TRUE(Contains(notesEditor, "Some keen words on bold ideas.")) << notesEditor;
    Screenshot("import-markdown-in-editor.png");
    ASSERT_TRUE(DoubleClickItem(*program, "The Red Room"));
    const std::string pageEditor = WaitForEditor(*program, "The Red Room");
    EXPECT_TRUE(Contains(pageEditor, "The walls were deep red and warm.")) << pageEditor;
    Screenshot("import-html-in-editor.png");

    Xdo({"key", "ctrl+s"});
    const wxString stored = WaitForStoredText(path, wxT("The Red Room"), wxT("The walls were deep red and warm."));
    EXPECT_TRUE(stored.Contains(wxT("The walls were deep red and warm."))) << stored;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();
    ASSERT_EQ(0, program->Status()) << program->Output();

    ReopenCompileAndCheck("Field Notes", {"The walls were <", ">deep</", "<img ", "Some <", "<li"});
}

// The writer's Epub, made by Pandoc, chosen with the page and the Markdown file in one choice: its
// chapters come in beside them, and all of it is in the book compiled after a restart.
TEST_F(ImportProgramTest, AnEpubChosenWithAPageAndAMarkdownFileComesInBesideThem)
{
    if (FindFileInPath("pandoc").empty())
        GTEST_SKIP() << "pandoc is not installed (scripts/setup-deps.sh installs it)";
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    WriteSources();
    WriteFile(folder.File("work/source/atlas.md"),
              "---\ntitle: Harbour Atlas\nauthor: Ann Lee\nlang: en\n---\n\n"
              "# Harbour Lights\n\nThe lamps burned *low* over the **quay**.[^1]\n\n"
              "# The Tide\n\nWater rose to the second step.\n\n[^1]: Oil was scarce that winter.\n");
    ChildOptions options;
    options.folder = Utf8(folder.File("work/source"));
    options.noInput = true;
    options.environment["HOME"] = Utf8(folder.File("work/source"));
    // Named to come first in the chooser, before chapter.html and notes.md.
    ChildProcess pandoc(Utf8(FindFileInPath("pandoc")), {"atlas.md", "-o", Utf8(in + "/atlas.epub")}, options);
    ASSERT_TRUE(pandoc.WaitForExit(120) && pandoc.Status() == 0) << pandoc.Output();
    auto program = OpenEmptyProject();
    ASSERT_FALSE(HasFailure());

    Xdo({"key", "shift+ctrl+o"});
    ChooseFirstFilesIn(*program, "Import Files", in, 3);
    // The Epub asks how it comes into the existing project.
    const std::string asked = WaitForTreeLine(*program, "top qbImportEpubOptionsDialog");
    ASSERT_TRUE(Contains(asked, "top qbImportEpubOptionsDialog")) << asked;
    EXPECT_TRUE(Contains(asked, "Importing atlas.epub")) << asked;
    Screenshot("import-epub-options.png");
    Xdo({"search", "--name", "^Epub Import Options$", "windowactivate", "--sync"});
    // Activated is not yet focused: under load the window manager hands the keyboard over later,
    // and a Return pressed before then goes to the window under the dialog.
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Epub Import Options")) << WindowTree(*program);
    Xdo({"key", "Return"});
    // The Epub's chapters are named as its contents name them, at once, not only after a reopen.
    for (const char* title : {"Harbour Atlas", "Harbour Lights", "The Tide", "The Red Room", "Field Notes"}) {
        const std::string line = WaitForTreeLine(*program, std::string("item \"") + title + "\"");
        ASSERT_TRUE(Contains(line, std::string("item \"") + title + "\"")) << title << "\n" << line << program->Output();
    }
    Screenshot("import-epub-page-markdown-navigator.png");
    ASSERT_TRUE(DoubleClickItem(*program, "Harbour Lights"));
    const std::string editor = WaitForEditor(*program, "Harbour Lights");
    EXPECT_TRUE(Contains(editor, "The lamps burned low over the quay.")) << editor;
    Screenshot("import-epub-in-editor.png");

    // The stored text looked for below was stored by the import already, and would not show a save
    // that never came: the key goes once the window manager has handed the main window the keyboard,
    // through the probe, which answers once the program has taken it.
    ASSERT_TRUE(BackInMainWindow(*program)) << WindowTree(*program);
    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    const wxString stored = WaitForStoredText(path, wxT("Field Notes"), wxT("Some keen words on bold ideas."));
    EXPECT_TRUE(stored.Contains(wxT("Some keen words on bold ideas."))) << stored;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();
    ASSERT_EQ(0, program->Status()) << program->Output();

    ReopenCompileAndCheck("Field Notes", {">low</", "Water rose to the second step.", "Oil was scarce that winter.",
                                             "The walls were <", "<img ", "Some <", "<li"});
}

TEST_F(ImportProgramTest, WordDocumentComesInWithItsHeadingsListAndFormattingAndCompiles)
{
    if (FindFileInPath("pandoc").empty())
        GTEST_SKIP() << "pandoc is not installed (scripts/setup-deps.sh installs it)";
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    WriteFile(folder.File("work/source/letter.md"),
              "# The Letter\n\nDear reader, this is *urgent* and **plain**.[^1]\n\n"
              "## Postscript\n\n1. first point\n2. second point\n\nA [check the date]{.comment-start id=\"0\" "
              "author=\"Ann Lee\"}closing[]{.comment-end id=\"0\"} remark.\n\n"
              "| Fruit | Colour |\n|-------|--------|\n| apple | crimson |\n\n"
              "![A red seal](seal.png)\n\n[^1]: Written in *great* haste.\n");
    wxImage seal(48, 32);
    seal.SetRGB(wxRect(0, 0, 48, 32), 170, 20, 20);
    ASSERT_TRUE(seal.SaveFile(folder.File("work/source/seal.png"), wxBITMAP_TYPE_PNG));
    wxFileName::Mkdir(in, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    ChildOptions options;
    options.folder = Utf8(folder.File("work/source"));
    options.noInput = true;
    options.environment["HOME"] = Utf8(folder.File("work/source"));
    ChildProcess pandoc(Utf8(FindFileInPath("pandoc")), {"letter.md", "-o", Utf8(in + "/letter.docx")}, options);
    ASSERT_TRUE(pandoc.WaitForExit(120) && pandoc.Status() == 0) << pandoc.Output();

    auto program = OpenEmptyProject();
    ASSERT_FALSE(HasFailure());
    Xdo({"key", "shift+ctrl+o"});
    ChooseFirstFilesIn(*program, "Import Files", in, 1);
    const std::string line = WaitForTreeLine(*program, "item \"The Letter\"");
    ASSERT_TRUE(Contains(line, "item \"The Letter\"")) << line << program->Output();
    const std::string editor = WaitForEditor(*program, "The Letter");
    EXPECT_TRUE(Contains(editor, "Dear reader, this is urgent and plain.")) << editor;
    EXPECT_TRUE(Contains(editor, "first point")) << editor;
    // The editor's text leaves out what its tables hold: the table is looked for in the book below and on
    // the screenshot.
    // The note's marker, found on screen by the colour the editor gives note markers, opens the
    // note's own editor with the note's text. A busy program paints a moment after its text is in.
    std::pair<int, int> marker{-1, -1};
    for (int i = 0; i < 20 && marker.first < 0; ++i) {
        if (i > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Screenshot("import-docx-in-editor.png");
        marker = NoteMarkerOnScreen("import-docx-in-editor.png");
    }
    const auto [markerX, markerY] = marker;
    ASSERT_GE(markerX, 0) << "no note marker on screen";
    Xdo({"mousemove", "--sync", std::to_string(markerX + 4), std::to_string(markerY + 4)});
    Xdo({"click", "1"});
    std::string noteTree = WaitForTreeLine(*program, "window wxRichTextEditorFootnoteDialog");
    ASSERT_TRUE(Contains(noteTree, "window wxRichTextEditorFootnoteDialog")) << noteTree;
    noteTree = WaitForTreeLine(*program, "text=\"Written in great haste.");
    EXPECT_TRUE(Contains(noteTree, "text=\"Written in great haste.")) << noteTree;
    Screenshot("import-docx-note-editor.png");
    Xdo({"key", "Escape"});
    for (int i = 0; i < 100 && Contains(noteTree, "wxRichTextEditorFootnoteDialog"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        noteTree = WindowTree(*program);
    }
    ASSERT_FALSE(Contains(noteTree, "wxRichTextEditorFootnoteDialog")) << noteTree;

    Xdo({"key", "ctrl+s"});
    const wxString stored = WaitForStoredText(path, wxT("The Letter"), wxT("Dear reader, this is urgent and plain."));
    EXPECT_TRUE(stored.Contains(wxT("Dear reader, this is urgent and plain."))) << stored;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();

    // The note is in the book, linked from its place in the text and back, with the table and the
    // picture.
    ReopenCompileAndCheck("The Letter", {"The Letter<", "urgent<", "Postscript<", "<li", "Written in <", ">great</",
                                         "href=\"#ref_footnotebookmark_end_", "href=\"#ref_footnotebookmark_start_",
                                         "closing", "<table", "crimson<", "<img ", "A red seal"});
    // The book's table of contents names the document's heading.
    std::string contents;
    for (const auto& [name, bytes] : ZipEntries(book))
        if (Contains(name, "nav") || Contains(name, "toc"))
            contents += bytes;
    EXPECT_TRUE(Contains(contents, "The Letter")) << contents;
}

namespace {

// The size of the first picture of the buffer, 0 by 0 without one.
wxSize FirstPictureSize(wxRichTextBuffer& buffer)
{
    for (wxRichTextObject* child : buffer.GetChildren()) {
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        for (wxRichTextObject* inline_ : paragraph ? paragraph->GetChildren() : wxRichTextObjectList()) {
            auto* image = wxDynamicCast(inline_, wxRichTextImage);
            wxImage picture;
            if (image && image->GetImageBlock().Load(picture) && picture.IsOk())
                return picture.GetSize();
        }
    }
    return wxSize(0, 0);
}

} // namespace

// A comic archive chosen in Import Document comes in as one fixed-layout page per picture, in the
// archive's reading order, and the pages are there when the saved project is opened again.
TEST_F(ImportProgramTest, AComicArchiveComesInAsOneFixedLayoutPagePerPicture)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    WriteComic();
    auto program = OpenEmptyProject();
    ASSERT_FALSE(HasFailure());

    Xdo({"key", "shift+ctrl+o"});
    ChooseFirstFilesIn(*program, "Import Files", in, 1);
    const std::string second = WaitForTreeLine(*program, "item \"page-02\"");
    ASSERT_TRUE(Contains(second, "item \"page-02\"")) << second << program->Output();
    const std::string tree = WindowTree(*program);
    EXPECT_LT(tree.find("item \"page-01\""), tree.find("item \"page-02\"")) << "in reading order";
    Screenshot("import-comic-imported.png");

    Xdo({"key", "ctrl+s"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();
    ASSERT_EQ(0, program->Status()) << program->Output();

    auto again = StartProbed({Utf8(path)});
    ASSERT_EQ(WaitForTitle(*again, "Imports - Quobe"), "Imports - Quobe") << again->Output();
    EXPECT_TRUE(Contains(WaitForTreeLine(*again, "item \"page-02\""), "item \"page-02\""));
    ASSERT_TRUE(DoubleClickItem(*again, "page-01"));
    // Pages have no view of their own yet: the program says so instead of opening an empty tab.
    const std::string message = WaitForMessage(*again);
    EXPECT_TRUE(Contains(message, "'page-01' cannot be shown in this version of Quobe yet")) << message;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_FALSE(Contains(WindowTree(*again), "(untitled)"));
    Screenshot("import-comic-reopened.png");
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    EXPECT_TRUE(again->WaitForExit(30)) << again->Output();
}

// The comic's pages compile with F7 into a comic archive beside the book, among the other formats
// the configuration ticks: its pictures in reading order and its ComicInfo record, each output
// named in the log.
TEST_F(ImportProgramTest, AnImportedComicCompilesWithTheOtherTickedFormatsIntoAComicArchive)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    WriteComic();
    auto program = OpenEmptyProject([](qbProject& project) {
        qbBuildConfiguration* book = project.GetProjectData().m_configurations.GetItem(0);
        for (const char* id : {"cbz", "html", "txt", "htb"})
            book->SetFormatEnabled(id, true);
        book->SetString(wxT("Page width"), wxT("120"));
        book->SetString(wxT("Page height"), wxT("160"));
    });
    ASSERT_FALSE(HasFailure());
    Xdo({"key", "shift+ctrl+o"});
    ChooseFirstFilesIn(*program, "Import Files", in, 1);
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"page-02\""), "item \"page-02\"")) << program->Output();

    Xdo({"key", "F7"});
    const wxString comic = folder.File("work/Imports.cbz");
    for (const wxString& made : {comic, folder.File("work/Imports.txt"), folder.File("work/Imports.htb")})
        ASSERT_TRUE(WaitForFile(*program, made, 120)) << Utf8(made) << WindowTree(*program) << program->Output();
    // The log names the archive while it is built (the finished line names the book without its
    // extension, as for the web book).
    const std::string tree = WaitForTreeLine(*program, "Building CBZ file at " + Utf8(comic), 60);
    Screenshot("import-comic-compiled.png");
    EXPECT_TRUE(Contains(tree, "Building CBZ file at " + Utf8(comic))) << tree;
    for (const char* made : {"Imports.txt", "Imports.htb"})
        EXPECT_TRUE(Contains(WaitForTreeLine(*program, std::string("Finished building ") + Utf8(folder.File("work/")) + made),
                             std::string("Finished building ") + Utf8(folder.File("work/")) + made));

    // The pages in reading order: each picture is its page drawn at its size over its background,
    // page-01's red before page-02's blue; then the ComicInfo record.
    std::vector<std::string> names;
    std::vector<wxImage> pages;
    std::string comicInfo;
    wxFFileInputStream file(comic);
    wxZipInputStream zip(file);
    for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry; entry.reset(zip.GetNextEntry())) {
        names.push_back(Utf8(entry->GetName()));
        wxMemoryOutputStream bytes;
        zip.Read(bytes);
        const char* start = static_cast<const char*>(bytes.GetOutputStreamBuffer()->GetBufferStart());
        if (entry->GetName() == "ComicInfo.xml") {
            comicInfo.assign(start, bytes.GetSize());
            continue;
        }
        wxMemoryInputStream read(start, bytes.GetSize());
        pages.emplace_back(read, wxBITMAP_TYPE_ANY);
    }
    ASSERT_EQ(3u, names.size()) << ::testing::PrintToString(names);
    EXPECT_EQ("ComicInfo.xml", names[2]);
    ASSERT_EQ(2u, pages.size());
    for (const wxImage& page : pages) {
        ASSERT_TRUE(page.IsOk());
        EXPECT_EQ(wxSize(120, 160), page.GetSize());
    }
    EXPECT_GT(pages[0].GetRed(60, 80), 150) << "page-01 first";
    EXPECT_LT(pages[1].GetRed(60, 80), 90) << "page-02 second";
    EXPECT_TRUE(Contains(comicInfo, "<Writer>Ann Lee</Writer>")) << comicInfo;
    EXPECT_TRUE(Contains(comicInfo, "<PageCount>2</PageCount>")) << comicInfo;

    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// A picture edited outside the program comes back with File > Import > Import Updated Images: the
// folder is chosen in the folder chooser, the program says how many files came in, the editor shows
// the new picture and the saved project holds it.
TEST_F(ImportProgramTest, AnEditedPictureComesBackFromAFolderIntoTheOpenSection)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    wxImage red(40, 24);
    red.SetRGB(wxRect(0, 0, 40, 24), 190, 30, 30);
    auto program = StartOnSection(path, {"Pictures"}, "Pictures", [&](qbProject& project) {
        auto* section = wxDynamicCast(FindTitled(project.GetProjectRoot(), "Pictures"), qbTextSectionScrap);
        if (!section)
            return;
        wxRichTextBuffer buffer;
        auto* paragraph = new wxRichTextParagraph("The wall: ", &buffer);
        buffer.AppendChild(paragraph);
        wxRichTextImageBlock block;
        block.MakeImageBlock(red, wxBITMAP_TYPE_PNG);
        auto* image = new wxRichTextImage(block, paragraph);
        image->GetProperties().SetProperty("Name", wxString("wall.jpg"));
        paragraph->AppendChild(image);
        buffer.UpdateRanges();
        section->SetLoaded(true);
        section->StoreFromBuffer(buffer);
        section->SetModified(true);
    });
    ASSERT_NE(nullptr, program);
    wxImage blue(64, 48);
    blue.SetRGB(wxRect(0, 0, 64, 48), 20, 40, 200);
    const wxString edited = folder.File("work/edited");
    wxFileName::Mkdir(edited, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    ASSERT_TRUE(blue.SaveFile(edited + "/wall.png", wxBITMAP_TYPE_PNG));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("updated-images-before.png");

    Xdo({"key", "alt+f"});
    Xdo({"key", "i"});
    Xdo({"key", "u"});
    ChooseFile(*program, "Image import folder", Utf8(edited) + "/");
    const std::string message = WaitForMessage(*program, 20);
    EXPECT_TRUE(Contains(message, "Quobe imported 1 files.")) << message << program->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    Screenshot("updated-images-after.png");

    Xdo({"key", "ctrl+s"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();
    wxSize stored;
    ASSERT_TRUE(WithStoredSection(path, "Pictures", [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        stored = FirstPictureSize(buffer);
    }));
    EXPECT_EQ(wxSize(64, 48), stored);
}

// Another writer's project lends its chapter with File > Import > Import from Project, the project
// browser turned off: the file is typed into the dialog, the question answered, and the chapter is
// in the navigator and the saved project; the other file is the same as before.
TEST_F(ImportProgramTest, AChapterOfAnotherProjectComesInThroughImportFromProject)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString other = folder.File("work/other/Other.quobe");
    wxFileName::Mkdir(folder.File("work/other"), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    ASSERT_TRUE(MakeProjectWithSections(other, {"Borrowed Chapter"}, [](qbProject& project) {
        project.GetProjectData().m_basicInfo.SetSubject(wxT("Gardens"));
        StoreStyledParagraphs(project, wxT("Borrowed Chapter"), {{wxT("Normal"), wxT("Words from elsewhere.")}});
    }));
    std::string before;
    {
        wxFFile file(other, "rb");
        before.resize(size_t(file.Length()));
        file.Read(&before[0], before.size());
    }
    auto program = OpenEmptyProject(nullptr, "[AdvancedSettings]\nUse project import browser=0\n");
    ASSERT_FALSE(HasFailure());

    Xdo({"key", "alt+f"});
    Xdo({"key", "i"});
    Xdo({"key", "o"});
    ASSERT_TRUE(WaitForWindowTitled(*program, "Import from Project")) << WindowTree(*program);
    Xdo({"search", "--name", "^Import from Project$", "windowactivate", "--sync"});
    Xdo({"type", "--delay", "20", Utf8(other)});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("import-from-project-dialog.png");
    Xdo({"key", "Return"});
    std::string messages;
    const std::string line = AnswerUntil(*program, "item \"Borrowed Chapter\"", "yes", messages);
    EXPECT_TRUE(Contains(messages, "Are you sure you want to continue with the import operation?")) << messages;
    EXPECT_TRUE(Contains(messages, "Imported documents cannot be undone")) << messages;
    EXPECT_FALSE(Contains(messages, "Sorry")) << messages;
    ASSERT_TRUE(Contains(line, "item \"Borrowed Chapter\"")) << line << program->Output();
    Screenshot("import-from-project-done.png");

    Xdo({"key", "ctrl+s"});
    const wxString stored = WaitForStoredText(path, wxT("Borrowed Chapter"), wxT("Words from elsewhere."));
    EXPECT_TRUE(stored.Contains(wxT("Words from elsewhere."))) << stored;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();
    wxFFile file(other, "rb");
    std::string after(size_t(file.Length()), '\0');
    file.Read(&after[0], after.size());
    EXPECT_TRUE(after == before) << "the other project is only read";
}

// A section is copied with Document > Copy Documents: ticked in the document selection with the
// keyboard, it comes in again beside the original, with its text, and is kept with the project.
TEST_F(ImportProgramTest, ASectionTickedInCopyDocumentsComesInAgainBesideTheOriginal)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    auto program = StartOnSection(path, {"Alpha", "Beta"}, "Beta", [](qbProject& project) {
        StoreStyledParagraphs(project, wxT("Alpha"), {{wxT("Normal"), wxT("The first words.")}});
    });
    ASSERT_NE(nullptr, program);
    // The menu table chooses Document > Copy Documents with the keys; here the item's command.
    ASSERT_TRUE(ProbeRequest(*program, "command", "4693"));
    ASSERT_TRUE(WaitForWindowTitled(*program, "Document Selection")) << WindowTree(*program);
    Xdo({"search", "--name", "^Document Selection$", "windowactivate", "--sync"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("copy-documents-dialog.png");
    // The rows are the open projects, the project, Content, Alpha, Beta and Scraps; Alpha is the
    // fourth.
    Xdo({"key", "Home"});
    for (int i = 0; i < 3; ++i)
        Xdo({"key", "Down"});
    Xdo({"key", "space"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("copy-documents-ticked.png");
    Xdo({"key", "Return"});
    for (int i = 0; i < 40 && HasWindowTitled(program->Pid(), "Document Selection"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_FALSE(HasWindowTitled(program->Pid(), "Document Selection"));
    std::string tree;
    for (int i = 0; i < 40; ++i) {
        tree = WindowTree(*program);
        size_t count = 0;
        for (size_t at = tree.find("item \"Alpha\""); at != std::string::npos; at = tree.find("item \"Alpha\"", at + 1))
            ++count;
        if (count == 2)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    Screenshot("copy-documents-done.png");
    ASSERT_TRUE(ProbeRequest(*program, "select", "Alpha"));
    Xdo({"key", "ctrl+s"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();
    std::vector<wxString> texts;
    ASSERT_TRUE(WithStoredProject(path, [&](qbProject& project) {
        tsDocument* content = FindTitled(project.GetProjectRoot(), wxT("Content"));
        if (!content)
            return false;
        for (tsDocument* child : content->GetChildren()) {
            auto* section = wxDynamicCast(child, qbTextSectionScrap);
            wxRichTextBuffer buffer;
            if (section && section->LoadIntoBuffer(buffer, nullptr))
                texts.push_back(child->GetTitle() + ": " + buffer.GetText());
            buffer.SetStyleSheet(nullptr);
        }
        return true;
    }));
    EXPECT_EQ((std::vector<wxString>{"Alpha: The first words.", "Beta: ", "Alpha: The first words."}), texts)
        << tree;
}

// An OpenDocument text LibreOffice wrote, chosen in Import Document, comes in as one section per page
// style, the first opening in the editor with its formatting.
TEST_F(ImportProgramTest, AnOpenDocumentTextComesInAsASectionPerPageStyle)
{
    if (FindFileInPath("soffice").empty())
        GTEST_SKIP() << "soffice is not installed (scripts/setup-deps.sh installs it)";
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    WriteFile(folder.File("work/source/voyage.fodt"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document "
              "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
              "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
              "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
              "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.3\" "
              "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" "
              "xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\" "
              "office:mimetype=\"application/vnd.oasis.opendocument.text\"><office:meta>"
              "<meta:initial-creator>Ben Okafor</meta:initial-creator><dc:creator>Ada Okafor</dc:creator>"
              "<dc:description>A voyage in two parts.</dc:description>"
              "<meta:user-defined meta:name=\"Client\">Harbour Press</meta:user-defined></office:meta><office:styles>"
              "<style:style style:name=\"H1\" style:display-name=\"Heading 1\" style:family=\"paragraph\" "
              "style:default-outline-level=\"1\"><style:text-properties fo:font-size=\"20pt\" "
              "fo:font-weight=\"bold\"/></style:style></office:styles><office:automatic-styles>"
              "<style:style style:name=\"T1\" style:family=\"text\"><style:text-properties fo:font-style=\"italic\"/>"
              "</style:style><style:style style:name=\"PL\" style:family=\"paragraph\" style:parent-style-name=\"H1\" "
              "style:master-page-name=\"Wide\"/><style:page-layout style:name=\"pm2\"><style:page-layout-properties "
              "fo:page-width=\"29.7cm\" fo:page-height=\"21cm\"/></style:page-layout></office:automatic-styles>"
              "<office:master-styles><style:master-page style:name=\"Standard\"/><style:master-page "
              "style:name=\"Wide\" style:page-layout-name=\"pm2\"/></office:master-styles><office:body><office:text>"
              "<text:h text:outline-level=\"1\" text:style-name=\"H1\">Setting Sail</text:h><text:p>The crew was "
              "<text:span text:style-name=\"T1\">restless</text:span> at dawn.</text:p><text:h text:outline-level=\"1\" "
              "text:style-name=\"PL\">Landfall</text:h><text:p>Green hills at last.</text:p>"
              "</office:text></office:body></office:document>");
    wxFileName::Mkdir(in, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    ChildOptions options;
    options.folder = Utf8(folder.File("work/source"));
    options.noInput = true;
    options.environment["HOME"] = Utf8(folder.File("work/source"));
    ChildProcess office(Utf8(FindFileInPath("soffice")),
                        {"-env:UserInstallation=file://" + Utf8(folder.File("work/source/profile")), "--headless",
                         "--norestore", "--convert-to", "odt", "--outdir", Utf8(in), "voyage.fodt"},
                        options);
    ASSERT_TRUE(office.WaitForExit(120) && office.Status() == 0 && wxFileName::FileExists(in + "/voyage.odt"))
        << office.Output();

    // The project has no author or description of its own: the document's fill them.
    auto program = OpenEmptyProject([](qbProject& project) {
        project.GetProjectData().m_basicInfo.SetAuthor(wxString());
        project.GetProjectData().m_basicInfo.SetDescription(wxString());
    });
    ASSERT_FALSE(HasFailure());
    Xdo({"key", "shift+ctrl+o"});
    ChooseFirstFilesIn(*program, "Import Files", in, 1);
    std::string line = WaitForTreeLine(*program, "item \"Landfall\"");
    ASSERT_TRUE(Contains(line, "item \"Landfall\"")) << line << program->Output();
    line = WaitForTreeLine(*program, "item \"Setting Sail\"");
    ASSERT_TRUE(Contains(line, "item \"Setting Sail\"")) << line;
    // The first section opens in the editor, holding its own text and not the next section's.
    const std::string shown = "Setting Sail\\nThe crew was restless at dawn.\"";
    const std::string tree = WaitForTreeLine(*program, shown);
    std::string editor;
    std::istringstream lines(tree);
    for (std::string each; std::getline(lines, each);)
        if (Contains(each, "window qbRichTextEditorCtrl") && Contains(each, shown))
            editor = each;
    ASSERT_FALSE(editor.empty()) << tree;
    EXPECT_FALSE(Contains(editor, "Green hills")) << editor;
    Screenshot("import-odt-in-editor.png");

    // What the document says about itself filled the project's empty fields: the project
    // properties show its author.
    Xdo({"key", "F4"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Project Properties")) << WindowTree(*program);
    // The dialog opens on the page last shown: go to the metadata.
    std::string properties = WindowTree(*program);
    const std::string metadataItem =
        LineWithAll(TreeFrom(properties, "top qbProjectPropertiesDialog"), {"item \"Metadata\"", " at="});
    ASSERT_FALSE(metadataItem.empty()) << properties;
    ClickAt(metadataItem);
    std::string author;
    for (int i = 0; i < 40 && author.empty(); ++i) {
        properties = WindowTree(*program);
        author = LineWithAll(TreeFrom(properties, "top qbProjectPropertiesDialog"),
                             {"field=\"Ada Okafor\"", "shown=1", "onscreen=1"});
        if (author.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    EXPECT_FALSE(author.empty()) << properties;
    Screenshot("import-odt-metadata.png");
    Xdo({"key", "Escape"});
    for (int i = 0; i < 40 && Contains(WindowTree(*program), "top qbProjectPropertiesDialog title=\"Project Properties\" shown=1");
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));

    Xdo({"key", "ctrl+s"});
    const wxString stored = WaitForStoredText(path, wxT("Landfall"), wxT("Green hills at last."));
    EXPECT_TRUE(stored.Contains(wxT("Green hills at last."))) << stored;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
    EXPECT_TRUE(WithStoredProject(path, [](qbProject& project) {
        const qbQuobeProjectData& data = project.GetProjectData();
        EXPECT_EQ("Ada Okafor", data.m_basicInfo.GetAuthor());
        EXPECT_EQ("A voyage in two parts.", data.m_basicInfo.GetDescription());
        EXPECT_EQ("Harbour Press", GetMetadataEntryText(data.m_customMetadataProperties, "Client"));
        return true;
    }));
}
