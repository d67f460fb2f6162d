// The book's metadata set as a writer sets it in the real program: F4, the Metadata page filled
// (two authors through the author's details, a series), OK; Ctrl+Z and Ctrl+Y; F7; the book's
// package document holds what was typed and the validator finds no error.
#include "QuobeProgramDriver.h"

#include <sstream>

using namespace quobe::test::program;

namespace {

std::string From(const std::string& tree, const std::string& prefix)
{
    const size_t at = tree.find(prefix);
    return at == std::string::npos ? std::string() : tree.substr(at);
}

void Click(const std::string& line)
{
    const auto [x, y] = ClickPoint(line);
    ASSERT_FALSE(x.empty()) << line;
    Xdo({"mousemove", "--sync", x, y});
    Xdo({"click", "1"});
}

// The line after the first one holding the part: the "..." button beside a field comes right
// after it in the tree.
std::string LineAfter(const std::string& tree, const std::string& part)
{
    std::istringstream in(tree);
    std::string line;
    while (std::getline(in, line))
        if (Contains(line, part)) {
            std::getline(in, line);
            return line;
        }
    return std::string();
}

// Clicks the field known by its help text and types the text over what it held.
void TypeInto(const std::string& tree, const std::string& help, const std::string& text)
{
    Click(LineWithAll(tree, {"wxTextCtrl", "tip=\"" + help + "\""}));
    Xdo({"key", "--clearmodifiers", "ctrl+a"});
    Xdo({"type", "--delay", "30", text});
}

class QuobeMetadataPath : public QuobeUserPath
{
protected:
    // F7, then the package document of the book once it is there.
    std::string CompileAndReadPackage(ChildProcess& program, const wxString& book)
    {
        wxRemoveFile(book);
        Xdo({"key", "--clearmodifiers", "F7"});
        if (!WaitForFile(program, book, 120))
            return std::string();
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        std::map<std::string, std::string> entries = ZipEntries(book);
        return entries["OPS/content.opf"];
    }
};

TEST_F(QuobeMetadataPath, TheMetadataPageFillsTheBooksPackageDocumentAndUndoTakesItBack)
{
    const wxString path = folder.File("work/Garden Walks.quobe");
    const wxString book = folder.File("work/Garden Walks.epub");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("Arrival")}, [](qbProject& project) {
        qbQuobeProjectData& data = project.GetProjectData();
        data.m_basicInfo.SetTitle(wxT("Garden Walks"));
        data.m_basicInfo.SetLanguage(wxT("en"));
        for (int i = 0; i < data.m_configurations.GetCount(); ++i)
            data.m_configurations.GetItem(i)->SetString(wxT("Epub version"), wxT("3"));
        project.SetModified(true);
    }));
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartProbed({"Garden Walks.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Garden Walks - Quobe"), "Garden Walks - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Arrival\""), "item \"Arrival\""));

    // F4 opens the properties on the configurations; the Metadata page is chosen in their tree.
    Xdo({"key", "F4"});
    std::string tree = WaitForTreeLine(*program, "top qbProjectPropertiesDialog");
    ASSERT_TRUE(Contains(tree, "top qbProjectPropertiesDialog")) << tree << program->Output();
    Click(LineStarting(From(tree, "top qbProjectPropertiesDialog"), "item \"Metadata\""));
    tree = WaitForTreeLine(*program, "tip=\"The book's author.\"");
    std::string dialog = From(tree, "top qbProjectPropertiesDialog");
    ASSERT_FALSE(dialog.empty()) << tree << program->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("metadata-page.png");
    // It fits a screen of 1024 by 768.
    std::istringstream geometry(dialog.substr(dialog.find("geometry ") + 9));
    int dialogWidth = 0;
    int dialogHeight = 0;
    char by = 0;
    geometry >> dialogWidth >> by >> dialogHeight;
    EXPECT_GT(dialogWidth, 0) << dialog;
    EXPECT_LE(dialogWidth, 1024) << dialog;
    EXPECT_LE(dialogHeight, 768) << dialog;

    TypeInto(dialog, "The book's author.", "Ann Lee");
    TypeInto(dialog, "An optional series name.", "Walled Gardens");
    TypeInto(dialog, "An optional series index (volume number).", "2");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("metadata-typed.png");

    // The author's details: a copy of the first author, renamed in the attribute grid.
    Click(LineAfter(dialog, "tip=\"The book's author.\""));
    tree = WaitForTreeLine(*program, "top ebElementEditorDialog");
    std::string editor = From(tree, "top ebElementEditorDialog");
    ASSERT_FALSE(editor.empty()) << tree << program->Output();
    EXPECT_TRUE(Contains(editor, "Author 1")) << editor;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("metadata-author-details.png");
    Click(LineWithAll(editor, {"wxButton", "label=\"Add\""}));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    Screenshot("metadata-author-add-menu.png");
    Xdo({"key", "Down"});
    Xdo({"key", "Return"});
    tree = WaitForTreeLine(*program, "Author 2");
    editor = From(tree, "top ebElementEditorDialog");
    ASSERT_TRUE(Contains(editor, "Author 2")) << editor;
    // The grid shows the new author; its first row is the name, whose value is clicked.
    const std::string grid = LineWithAll(editor, {"wxPropertyGridEx", " at="});
    ASSERT_FALSE(grid.empty()) << editor;
    const auto [width, height] = Size(grid);
    const auto [centreX, centreY] = ClickPoint(grid);
    const std::string x = std::to_string(std::stoi(centreX) + width / 4);
    const std::string y = std::to_string(std::stoi(centreY) - height / 2 + 10);
    Xdo({"mousemove", "--sync", x, y});
    Xdo({"click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Xdo({"key", "--clearmodifiers", "ctrl+a"});
    Xdo({"type", "--delay", "30", "Bo Chen"});
    Xdo({"key", "Return"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("metadata-second-author.png");
    Click(OKButtonLine(editor));
    for (int i = 0; i < 40 && Contains(tree, "top ebElementEditorDialog"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_FALSE(Contains(tree, "top ebElementEditorDialog")) << tree;

    // Every page is looked at; on the Accessibility page figures get their caption tags.
    for (const char* page : {"Cover", "Styles", "Indexes", "Configurations", "Accessibility"}) {
        Click(
            LineStarting(From(tree, "top qbProjectPropertiesDialog"), std::string("item \"") + page + "\""));
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        Screenshot(std::string("metadata-dialog-") + page + ".png");
        tree = WindowTree(*program);
    }
    tree = WaitForTreeLine(*program, "label=\"Add &figure and caption tags\" shown=1 onscreen=1");
    const std::string captions = LineWithAll(tree, {"label=\"Add &figure and caption tags\"", " at="});
    ASSERT_FALSE(captions.empty()) << tree;
    Click(captions);
    tree = WaitForTreeLine(*program, "label=\"Add &figure and caption tags\" shown=1 onscreen=1 ");
    EXPECT_TRUE(Contains(LineWithAll(tree, {"label=\"Add &figure and caption tags\""}), "checked=1")) << tree;
    Screenshot("metadata-dialog-accessibility-ticked.png");
    Click(OKButtonLine(From(tree, "top qbProjectPropertiesDialog")));
    for (int i = 0; i < 40 && Contains(tree, "top qbProjectPropertiesDialog"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_FALSE(Contains(tree, "top qbProjectPropertiesDialog")) << tree;

    // Undone, the book has none of it; redone, all of it.
    Xdo({"key", "--clearmodifiers", "shift+ctrl+z"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::string opf = CompileAndReadPackage(*program, book);
    ASSERT_FALSE(opf.empty()) << program->Output();
    EXPECT_FALSE(Contains(opf, "Walled Gardens")) << opf;
    EXPECT_FALSE(Contains(opf, "Bo Chen")) << opf;
    Xdo({"key", "--clearmodifiers", "shift+ctrl+y"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    opf = CompileAndReadPackage(*program, book);
    Screenshot("metadata-compiled.png");
    EXPECT_TRUE(Contains(opf, "<dc:creator id=\"creator1\">Ann Lee</dc:creator>")) << opf;
    EXPECT_TRUE(Contains(opf, "<dc:creator id=\"creator2\">Bo Chen</dc:creator>")) << opf;
    EXPECT_TRUE(Contains(opf, "<meta refines=\"#creator2\" property=\"role\">aut</meta>")) << opf;
    EXPECT_TRUE(Contains(opf, "<meta name=\"calibre:series\" content=\"Walled Gardens\"/>")) << opf;
    EXPECT_TRUE(Contains(opf, "<meta name=\"calibre:series_index\" content=\"2\"/>")) << opf;
    int status = -1;
    std::string report;
    if (ValidateBook(book, status, report))
        EXPECT_EQ(0, status) << report;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace
