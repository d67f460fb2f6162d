// A media object inserted in the real program through its properties dialog: saved with the section,
// and written into the compiled Epub as a video element.
#include "QuobeProgramDriver.h"

#include "richtextutils/wxRichTextObjectIterator.h"

#include <wx/ffile.h>

using namespace quobe::test::program;

// Drives the running program with real key presses and mouse clicks and checks what it shows and
// what it writes to disk. The driver's WindowTree and WaitForTreeLine return a text listing of the
// open windows, from which the tests take focus state, shown texts and the screen points they
// click. Two tests type a paragraph, then call InsertMediaObject while the editor still has the
// focus. One follows the object through save, restart and compile, the other reopens its
// properties. The remaining test adds a media file to the project as a document. Input is handled
// asynchronously, so most steps wait for a visible result before the next key is sent.
class QuobeMediaUserPath : public QuobeUserPath
{
protected:
    // Insert > Media Object in the focused editor: the file name typed into its box, Enter confirms.
    void InsertMediaObject(ChildProcess& program, const std::string& file);
};

// Needs the focus in the editor and leaves it there once the main window is active again. It
// returns void because a failed ASSERT leaves the function with a plain return; that ends this
// method, not the calling test.
void QuobeMediaUserPath::InsertMediaObject(ChildProcess& program, const std::string& file)
{
    Xdo({"key", "--clearmodifiers", "shift+ctrl+m"});
    std::string tree = WaitForTreeLine(program, "top wxRichTextMediaPropertiesDialog");
    ASSERT_TRUE(Contains(tree, "top wxRichTextMediaPropertiesDialog")) << tree;
    // Waits up to 80 times 250 ms, about 20 seconds, for the focus to arrive in the dialog. The
    // search starts at the dialog's own line, so a focused window listed before it does not count.
    for (int i = 0; i < 80; ++i) {
        const size_t at = tree.find("top wxRichTextMediaPropertiesDialog");
        if (at != std::string::npos && Contains(tree.substr(at), " focus=1"))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(program);
    }
    // The second combo box is the file name's: a click in its middle lands in its text.
    const std::string own = tree.substr(tree.find("top wxRichTextMediaPropertiesDialog"));
    // The + 1 steps past the start of the first match, so the next find lands on the second combo
    // box instead of the first again.
    const std::string rest = own.substr(own.find("window wxComboBox") + 1);
    const std::string line = LineStarting(rest.substr(rest.find("window wxComboBox")), "window wxComboBox");
    ClickAt(line);
    Xdo({"type", "--delay", "40", file});
    // Gives the box time to take the last typed characters before the screenshot and before Return
    // confirms the dialog.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("media-object-dialog.png");
    Xdo({"key", "Return"});
    ASSERT_TRUE(WaitForActiveMainWindow(program)) << WindowTree(program);
}

// Checks the object in three places: in the stored section, in a second run that loads the project
// from disk, and in the Epub compiled by that run.
TEST_F(QuobeMediaUserPath, AMediaObjectFromItsDialogIsSavedAndReachesTheBook)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Film.quobe");
    const wxString book = folder.File("work/Film.epub");
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartOnSection(path, {wxT("Opening")}, wxT("Opening"), [](qbProject&) {});
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Watch "));
    // The closing quote is part of the pattern, so the wait ends only when the whole text,
    // trailing space included, has arrived.
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"Watch \""), "Watch "));

    InsertMediaObject(*program, "clip.mp4");
    Screenshot("media-object-inserted.png");

    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    wxString fileName;
    // Saving runs in the other process, so the stored section is read again every 100 ms, up to
    // 100 times. If the field never turns up, fileName stays empty and the comparison below fails.
    for (int i = 0; i < 100 && fileName.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        WithStoredSection(path, wxT("Opening"), [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
            wxRichTextObjectIterator it;
            // Descend is needed because the field sits inside a paragraph, not directly in the
            // buffer.
            it.Init(&buffer, wxRichTextObjectIterator::Descend);
            for (bool on = it.FirstObject(); on; on = it.NextObject())
                if (auto* field = wxDynamicCast(it.GetObject(), wxRichTextField))
                    if (field->GetFieldType() == "media-object")
                        fileName = field->GetProperties().GetPropertyString("FileName");
        });
    }
    EXPECT_EQ("clip.mp4", fileName) << program->Output();
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    // The first process must be gone before the second opens the same project, so that what the
    // second shows can only come from the file.
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();

    auto again = StartProbed({Utf8(path)});
    ASSERT_EQ(WaitForTitle(*again, "Film - Quobe"), "Film - Quobe") << again->Output();
    ASSERT_TRUE(ProbeRequest(*again, "select", "Opening"));
    // No closing quote this time: the reloaded text may go on after "Watch " with what stands for
    // the object.
    ASSERT_TRUE(Contains(WaitForTreeLine(*again, "text=\"Watch "), "text=\"Watch ")) << WindowTree(*again);
    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*again, book, 120)) << WindowTree(*again) << again->Output();
    WaitForCompileToEnd(*again);
    std::map<std::string, std::string> entries = ZipEntries(book);
    // operator[] adds an empty string for a missing entry, so a book without this page fails the
    // check below instead of throwing.
    const std::string& opening = entries["OPS/section-0001.xhtml"];
    EXPECT_TRUE(Contains(opening, "Watch <video src=\"clip.mp4\" controls=\"controls\"")) << opening;
    Screenshot("media-object-compiled.png");
    AnswerMessages();
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    EXPECT_TRUE(again->WaitForExit(30)) << again->Output();
}

// Document > New > Media in the real program: the creation dialog takes a local file, the new
// media document appears in the navigator under the file's name, and the program says plainly
// that it has no editor for it yet.
TEST_F(QuobeUserPath, NewMediaFromTheDocumentMenuTakesAFileIntoTheProject)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Sounds.quobe");
    const wxString sound = folder.File("work/thunder.ogg");
    {
        // The inner block closes the file before the program starts. Its 600 bytes are only
        // filler, not real audio; the test looks at the file's name.
        wxFFile file(sound, "wb");
        ASSERT_TRUE(file.IsOpened());
        file.Write(std::string(600, 't'));
    }
    auto program = StartOnSection(path, {wxT("Storm")}, wxT("Storm"), [](qbProject&) {});
    ASSERT_TRUE(program);
    ASSERT_TRUE(ChooseMenuItem(*program, "Document > New > Media")) << WindowTree(*program);
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "New Media Document")) << WindowTree(*program);
    std::string tree = WaitForTreeLine(*program, "top qbMediaDocumentCreationDialog");
    // Limits the search to the dialog's part of the tree, so a text control of another window
    // listed earlier is not picked.
    const std::string dialog = TreeFrom(tree, "top qbMediaDocumentCreationDialog");
    const auto field = ClickPoint(LineWithAll(dialog, {"window wxTextCtrl", "onscreen=1"}));
    ASSERT_FALSE(field.first.empty()) << dialog;
    Xdo({"mousemove", "--sync", field.first, field.second});
    Xdo({"click", "1"});
    Xdo({"type", "--delay", "20", Utf8(sound)});
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "field=\"" + Utf8(sound)), Utf8(sound))) << WindowTree(*program);
    Screenshot("new-media-dialog.png");
    const auto ok = ClickPoint(OKButtonLine(TreeFrom(WindowTree(*program), "top qbMediaDocumentCreationDialog")));
    ASSERT_FALSE(ok.first.empty()) << WindowTree(*program);
    Xdo({"mousemove", "--sync", ok.first, ok.second});
    Xdo({"click", "1"});
    // The closing quote makes the title exact: "thunder.ogg" is listed as "thunder", without its
    // extension.
    const std::string item = "item \"thunder\"";
    tree = WaitForTreeLine(*program, item);
    ASSERT_TRUE(Contains(TreeFrom(tree, "item \"Resources\""), item)) << tree;
    // The Resources folder opened as a writer opens it: clicked, then Right.
    const auto folderAt = ClickPoint(LineStarting(tree, "item \"Resources\" at="));
    ASSERT_FALSE(folderAt.first.empty()) << tree;
    Xdo({"mousemove", "--sync", folderAt.first, folderAt.second});
    Xdo({"click", "1"});
    WindowTree(*program);
    Xdo({"key", "Right"});
    // The item was already listed while its folder was closed. The " at=" after it gives the
    // screen point needed for the click, so this waits for the row to be shown.
    tree = WaitForTreeLine(*program, item + " at=");
    ASSERT_TRUE(Contains(tree, item + " at=")) << tree;
    Screenshot("new-media-listed.png");
    // Choosing it says plainly that there is no editor for it yet.
    const auto soundAt = ClickPoint(LineStarting(tree, item + " at="));
    Xdo({"mousemove", "--sync", soundAt.first, soundAt.second});
    Xdo({"click", "1"});
    WaitForTreeLine(*program, "message title=");
    Screenshot("new-media-no-editor.png");
    const std::string message = WaitForMessage(*program);
    EXPECT_TRUE(Contains(message, "'thunder' cannot be shown in this version")) << message << WindowTree(*program);
    program->Kill();
}

// The context menu key on a media object opens its properties with the Media page in front, showing
// the object's kind (the screenshot shows its file too).
TEST_F(QuobeMediaUserPath, AMediaObjectsPropertiesShowItsMediaPage)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Film.quobe");
    auto program = StartOnSection(path, {wxT("Opening")}, wxT("Opening"), [](qbProject&) {});
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Watch "));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"Watch \""), "Watch "));
    InsertMediaObject(*program, "clip.mp4");

    // The caret goes back before the object; the object's own item ends the context menu.
    Xdo({"key", "--clearmodifiers", "Left"});
    Xdo({"key", "--clearmodifiers", "Menu"});
    std::string tree;
    // Up is sent on passes 0, 4, 8 and so on, at least 600 ms apart, which leaves the menu time to
    // open and show its highlight. The loop stops at the first highlight, since another Up would
    // move off the last item.
    for (int i = 0; i < 40 && !Contains(tree, "popup-highlighted") && program->IsRunning(); ++i) {
        if (i % 4 == 0)
            Xdo({"key", "Up"});
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        tree = WindowTree(*program);
    }
    ASSERT_TRUE(Contains(tree, "popup-highlighted")) << tree;
    Screenshot("media-object-context-menu.png");
    Xdo({"key", "Return"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Media Object Properties")) << WindowTree(*program);
    tree = WaitForTreeLine(*program, "window wxRichTextMediaPropertiesPage");
    const std::string page = TreeFrom(tree, "      window wxRichTextMediaPropertiesPage");
    // "Media" directly after the opening quote means it is the first page, and the bar means that
    // another follows.
    EXPECT_TRUE(Contains(tree, "pages=\"Media|")) << tree;
    EXPECT_TRUE(Contains(LineWithAll(page, {"tip=\"The kind of media.\"", "chosen=\"Video\""}), "Video")) << page;
    Screenshot("media-object-media-page.png");
    Xdo({"key", "Escape"});
    EXPECT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    // The title is compared whole, so one with anything added to it does not pass; the save has to
    // be done before the close request.
    ASSERT_TRUE(WaitForTitle(*program, "Film - Quobe - [Opening]") == "Film - Quobe - [Opening]") << WindowTree(*program);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}
