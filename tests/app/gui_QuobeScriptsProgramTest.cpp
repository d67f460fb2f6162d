// A script in the real program: Tools > Script Runner runs a script that makes a project from two
// outside files and compiles it, and the same script run from a shell with "quobe -b" makes the
// same book without a window.
#include "QuobeProgramDriver.h"

#include <wx/ffile.h>

using namespace quobe::test::program;

namespace {

class ScriptsProgramTest : public QuobeUserPath
{
protected:
    void WriteFile(const wxString& name, const std::string& bytes)
    {
        ASSERT_TRUE(quobe::test::WriteFileText(name, bytes));
    }

    void WriteSources()
    {
        WriteFile(folder.File("work/walk.html"),
                  "<html><head><title>The Long Walk</title></head><body>"
                  "<p>We left at dawn with the cat.</p><p>The sun stood high.</p></body></html>");
        WriteFile(folder.File("work/epilogue.txt"), "An epilogue line.\nThe last line.\n");
        WriteFile(folder.File("work/book.quobescript"),
                  "; The walk, as a text book.\n"
                  "[Walk]\n"
                  "project = out/walk\n"
                  "source = walk.html\n"
                  "insertfile = file: epilogue.txt; new-section: Epilogue\n"
                  "search = find-text: cat; replace-text: dog\n"
                  "actions = import, compile, close\n"
                  "configs = Text:txt\n"
                  "title = The Long Walk\n"
                  "author = Ann Writer\n"
                  "description = A walk.\n"
                  "cover =\n");
    }

    // The book holds both files' text, the replacement made.
    void ExpectBook()
    {
        const std::string text = ReadText(Utf8(book));
        EXPECT_TRUE(Contains(text, "We left at dawn with the dog.")) << text;
        EXPECT_TRUE(Contains(text, "An epilogue line.")) << text;
    }

    const wxString book = folder.File("work/out/walk_text/walk_text.txt");
};

} // namespace

TEST_F(ScriptsProgramTest, TheScriptRunnerAndBatchModeRunAScriptThatImportsTwoFilesAndCompiles)
{
    WriteSources();
    auto program = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << program->Output();
    Xdo({"key", "alt+t"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("scripts-tools-menu.png");
    Xdo({"key", "s"});
    ChooseFile(*program, "Open Quobe Script File", Utf8(folder.File("work/book.quobescript")));
    const std::string dialog = "qbScriptDialog title=\"Quobe Script Runner\"";
    std::string tree = WaitForTreeLine(*program, dialog);
    ASSERT_TRUE(Contains(tree, dialog)) << tree;
    // Start has the keyboard when the dialog opens; Space presses it.
    const std::string start = "label=\"&Start\" shown=1 onscreen=1";
    tree = WaitForTreeLine(*program, start);
    for (int i = 0; i < 40 && !Contains(LineWithAll(tree, {start}), "focus=1"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_TRUE(Contains(LineWithAll(tree, {start}), "focus=1")) << tree;
    Screenshot("scripts-runner-before.png");
    Xdo({"key", "space"});
    ASSERT_TRUE(WaitForFile(*program, book, 60)) << WindowTree(*program) << program->Output();
    // The log shows the run (the probe shows only the start of a long text).
    tree = WaitForTreeLine(*program, "|Successfully built walk/Text.|");
    EXPECT_TRUE(Contains(tree, "|There were 1 replacements in document Title Page.|")) << tree;
    EXPECT_TRUE(Contains(tree, "|Successfully built walk/Text.|")) << tree;
    Screenshot("scripts-runner-after.png");
    ExpectBook();
    // The project the script made and closed took the keyboard to the main window: Close is
    // clicked.
    const auto close = ClickPoint(LineWithAll(WindowTree(*program), {"label=\"Close\"", "Closes the dialog."}));
    ASSERT_FALSE(close.first.empty()) << WindowTree(*program);
    Xdo({"mousemove", "--sync", close.first, close.second});
    Xdo({"click", "1"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();

    // From a shell, in the script's folder, as the README shows it.
    ASSERT_TRUE(wxRemoveFile(book));
    int status = -1;
    std::string output = Run({"-b", "book.quobescript"}, &status);
    EXPECT_EQ(0, status) << output;
    EXPECT_TRUE(Contains(output, "Successfully built: 1 (walk/Text)")) << output;
    ASSERT_TRUE(wxFileName::FileExists(book)) << output;
    ExpectBook();

    // A script that cannot run ends the batch run with status 1 and says why.
    WriteFile(folder.File("work/broken.quobescript"), "[Walk]\nproject = out/walk\nconfigs = Text:txt\n"
                                                      "actions = open, publish\n");
    output = Run({"-b", "broken.quobescript"}, &status);
    EXPECT_EQ(1, status) << output;
    EXPECT_TRUE(Contains(output, "Error in section Walk: unrecognised action publish (line 4)")) << output;
}

// A script's addresource and addcode keys, run from the Script Runner: the project it made, opened
// again, lists the sound and the lexicon in its Resources folder, and opening one says plainly
// that it has no editor yet.
TEST_F(ScriptsProgramTest, TheScriptRunnerAddsAMediaAndACodeDocumentThatTheReopenedProjectLists)
{
    WriteFile(folder.File("work/walk.html"),
              "<html><head><title>The Long Walk</title></head><body><p>We left at dawn.</p></body></html>");
    ASSERT_TRUE(wxFileName::Mkdir(folder.File("work/sounds"), wxS_DIR_DEFAULT));
    WriteFile(folder.File("work/sounds/rain.ogg"), std::string("OggS\0\x02", 6) + std::string(400, 'r'));
    WriteFile(folder.File("work/names.pls"), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<lexicon/>\n");
    WriteFile(folder.File("work/resources.quobescript"),
              "[Walk]\n"
              "project = out/walk\n"
              "source = walk.html\n"
              "addresource = file: sounds/rain.ogg; mimetype: audio/ogg\n"
              "addcode = file: names.pls\n"
              "actions = import, close\n"
              "configs = Text:txt\n"
              "title = The Long Walk\n"
              "author = Ann Writer\n"
              "description = A walk.\n"
              "cover =\n");
    const wxString project = folder.File("work/out/walk.quobe");

    auto program = StartProbed({});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << program->Output();
    ASSERT_TRUE(ChooseMenuItem(*program, "Tools > Script Runner...")) << WindowTree(*program);
    ChooseFile(*program, "Open Quobe Script File", Utf8(folder.File("work/resources.quobescript")));
    const std::string start = "label=\"&Start\" shown=1 onscreen=1";
    std::string tree = WaitForTreeLine(*program, start);
    for (int i = 0; i < 40 && !Contains(LineWithAll(tree, {start}), "focus=1"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_TRUE(Contains(LineWithAll(tree, {start}), "focus=1")) << tree;
    Xdo({"key", "space"});
    const std::string inserted = "|Inserted code file " + Utf8(folder.File("work/names.pls")) + ".|";
    tree = WaitForTreeLine(*program, inserted, 60);
    ASSERT_TRUE(Contains(tree, inserted)) << tree;
    EXPECT_TRUE(Contains(tree, "|Inserted resource " + Utf8(folder.File("work/sounds/rain.ogg")) + ".|")) << tree;
    tree = WaitForTreeLine(*program, " Finished-");
    Screenshot("scripts-resources-runner.png");
    const auto close = ClickPoint(LineWithAll(WindowTree(*program), {"label=\"Close\"", "Closes the dialog."}));
    ASSERT_FALSE(close.first.empty()) << WindowTree(*program);
    Xdo({"mousemove", "--sync", close.first, close.second});
    Xdo({"click", "1"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();

    // Opened again: the Resources folder holds both documents.
    program = StartProbed({Utf8(project)});
    ASSERT_EQ("walk - Quobe", WaitForTitle(*program, "walk - Quobe")) << program->Output();
    for (const char* title : {"Resources", "rain", "names.pls"}) {
        const std::string item = std::string("item \"") + title + "\"";
        EXPECT_TRUE(Contains(WaitForTreeLine(*program, item), item)) << WindowTree(*program);
    }
    tree = WindowTree(*program);
    EXPECT_TRUE(Contains(TreeFrom(tree, "item \"Resources\""), "item \"rain\"")) << tree;
    // The folder is opened as a writer opens it: clicked, then Right.
    const auto folderAt = ClickPoint(LineStarting(WaitForTreeLine(*program, "item \"Resources\" at="),
                                                  "item \"Resources\" at="));
    ASSERT_FALSE(folderAt.first.empty()) << WindowTree(*program);
    Xdo({"mousemove", "--sync", folderAt.first, folderAt.second});
    Xdo({"click", "1"});
    WindowTree(*program);
    Xdo({"key", "Right"});
    const std::string shown = "item \"names.pls\" at=";
    tree = WaitForTreeLine(*program, shown);
    ASSERT_TRUE(Contains(tree, shown)) << tree;
    Screenshot("scripts-resources-reopened.png");
    // Choosing the sound says plainly that it has no editor yet.
    const auto soundAt = ClickPoint(LineStarting(tree, "item \"rain\" at="));
    ASSERT_FALSE(soundAt.first.empty()) << tree;
    Xdo({"mousemove", "--sync", soundAt.first, soundAt.second});
    Xdo({"click", "1"});
    WaitForTreeLine(*program, "message title=");
    Screenshot("scripts-resources-no-editor.png");
    const std::string message = WaitForMessage(*program);
    EXPECT_TRUE(Contains(message, "cannot be shown in this version")) << message << WindowTree(*program);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();
}
