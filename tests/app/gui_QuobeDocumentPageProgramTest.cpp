// The Document page of the project properties in the real program: F4 on a section, the page names
// it and opens the section's own properties, Save XML writes its text to a file, a hostile file
// offered to Load XML is refused with a message and the text kept, an edited file loaded replaces
// the text; Cancel of the dialog keeps the load, the editor's Ctrl+Z takes it back and Ctrl+Y
// brings it again, Ctrl+S saves it.
#include "QuobeProgramDriver.h"

#include <sstream>

using namespace quobe::test::program;

namespace {

const char* const kSaveTip = "tip=\"Save this document as XML.\"";
const char* const kLoadTip = "tip=\"Load the document contents from XML previously saved from a document.\"";

std::string DialogLines(const std::string& tree)
{
    std::string text;
    for (const std::string& line : LinesBelow(tree, "top qbProjectPropertiesDialog"))
        text += line + "\n";
    return text;
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

class QuobeDocumentPagePath : public QuobeUserPath
{
protected:
    std::string OpenDocumentPage(ChildProcess& program)
    {
        Xdo({"key", "F4"});
        std::string tree = WaitForTreeLine(program, "top qbProjectPropertiesDialog");
        EXPECT_TRUE(WaitForFocusedWindowTitled(program, "Project Properties")) << tree;
        tree = WindowTree(program);
        const std::string page = LineWithAll(DialogLines(tree), {"item \"Document\"", " at="});
        EXPECT_FALSE(page.empty()) << tree;
        if (page.empty())
            return tree;
        ClickAt(page);
        return WaitForDialogLine(program, kSaveTip);
    }
    std::string WaitForDialogLine(ChildProcess& program, const std::string& part)
    {
        std::string tree;
        for (int i = 0; i < 120 && program.IsRunning(); ++i) {
            tree = WindowTree(program);
            if (!LineWithAll(DialogLines(tree), {part, "onscreen=1"}).empty())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return tree;
    }
    // The editor's line once its text holds the part, else the last tree read.
    std::string WaitForEditorHolding(ChildProcess& program, const std::string& part)
    {
        std::string tree;
        for (int i = 0; i < 120 && program.IsRunning(); ++i) {
            tree = WindowTree(program);
            const std::string line = LineWithAll(tree, {"window qbRichTextEditorCtrl", "onscreen=1", part});
            if (!line.empty())
                return line;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return tree;
    }
};

TEST_F(QuobeDocumentPagePath, TheSectionIsSavedAsXmlAndLoadedBackAsOneUndoStepOfTheEditor)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Document.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"),
                                  [](qbProject& project) { StoreHeadingAndText(project, "Chapter", "First text"); });
    ASSERT_TRUE(program);
    ASSERT_TRUE(Contains(WaitForEditorHolding(*program, "First text"), "First text")) << WindowTree(*program);

    std::string tree = OpenDocumentPage(*program);
    std::string dialog = DialogLines(tree);
    ASSERT_FALSE(LineWithAll(dialog, {kSaveTip, "onscreen=1"}).empty()) << tree;
    EXPECT_FALSE(LineWithAll(dialog, {"label=\"Chapter\"", "onscreen=1"}).empty()) << dialog;
    const std::string top = TreeFrom(tree, "top qbProjectPropertiesDialog");
    std::istringstream geometry(top.substr(top.find("geometry ") + 9));
    int width = 0;
    int height = 0;
    char by = 0;
    geometry >> width >> by >> height;
    EXPECT_LE(width, 1024) << LineStarting(tree, "top qbProjectPropertiesDialog");
    EXPECT_LE(height, 768) << LineStarting(tree, "top qbProjectPropertiesDialog");
    Screenshot("document-page.png");

    // The section's own properties dialog over the page, and back.
    ClickAt(LineWithAll(dialog, {"tip=\"Edit the properties of this document.\""}));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Book Section Properties")) << WindowTree(*program);
    Screenshot("document-page-section-properties.png");
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Project Properties")) << WindowTree(*program);

    // Save XML.
    const std::string xml = Utf8(folder.File("chapter.xml"));
    ClickAt(LineWithAll(dialog, {kSaveTip}));
    ChooseFile(*program, "Export XML file", xml);
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Project Properties")) << WindowTree(*program);
    std::string saved;
    for (int i = 0; i < 40 && !Contains(saved, "First text"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        saved = ReadText(xml);
    }
    ASSERT_TRUE(Contains(saved, "<richtext")) << saved;
    ASSERT_TRUE(Contains(saved, "First text")) << saved;

    // A file that declares entities is refused: one message, the text as it was.
    const std::string hostile = Utf8(folder.File("hostile.xml"));
    WriteFile(hostile, "<?xml version=\"1.0\"?><!DOCTYPE richtext [<!ENTITY a \"aaaaaaaaaa\">"
                       "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]>"
                       "<richtext><paragraphlayout><paragraph><text>&b;</text></paragraph>"
                       "</paragraphlayout></richtext>");
    ClickAt(LineWithAll(DialogLines(WindowTree(*program)), {kLoadTip}));
    ChooseFile(*program, "Import XML file", hostile);
    tree = WaitForTreeLine(*program, "Sorry, ");
    ASSERT_TRUE(Contains(tree, "hostile.xml")) << tree;
    Screenshot("document-page-refused.png");
    Xdo({"key", "Return"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Project Properties")) << WindowTree(*program);
    EXPECT_TRUE(Contains(WaitForEditorHolding(*program, "First text"), "First text")) << WindowTree(*program);

    // The saved file, edited outside, loaded back.
    std::string edited = saved;
    edited.replace(edited.find("First text"), 10, "Loaded text");
    WriteFile(xml, edited);
    ClickAt(LineWithAll(DialogLines(WindowTree(*program)), {kLoadTip}));
    ChooseFile(*program, "Import XML file", xml);
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Project Properties")) << WindowTree(*program);
    ASSERT_TRUE(Contains(WaitForEditorHolding(*program, "Loaded text"), "Loaded text")) << WindowTree(*program);
    Screenshot("document-page-loaded.png");

    // Cancel keeps the loaded text; the editor's own undo takes it back and brings it again.
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    std::string editor = WaitForEditor(*program, "Chapter");
    ASSERT_TRUE(Contains(editor, "Loaded text")) << editor;
    Xdo({"key", "--clearmodifiers", "ctrl+z"});
    editor = WaitForEditorHolding(*program, "First text");
    EXPECT_TRUE(Contains(editor, "First text")) << editor;
    EXPECT_FALSE(Contains(editor, "Loaded text")) << editor;
    Screenshot("document-page-undone.png");
    Xdo({"key", "--clearmodifiers", "ctrl+y"});
    editor = WaitForEditorHolding(*program, "Loaded text");
    EXPECT_TRUE(Contains(editor, "Loaded text")) << editor;

    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    const wxString stored = WaitForStoredText(path, wxT("Chapter"), wxT("Chapter\nLoaded text"));
    EXPECT_TRUE(stored.Contains(wxT("Loaded text"))) << Utf8(stored);
    EXPECT_FALSE(stored.Contains(wxT("First text"))) << Utf8(stored);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace
