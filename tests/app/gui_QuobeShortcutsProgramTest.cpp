// The writer's own keys in the real program: a paragraph style given a key in the shortcut editor,
// the key pressed in a section, the style applied, and both the text and the key saved.
#include "QuobeProgramDriver.h"

using namespace quobe::test::program;

namespace {

std::string ShotPath(const char* name)
{
    return Utf8(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + wxT("/") + name);
}

// Clicks the middle of the first window line of the tree that holds every part.
bool ClickLine(const std::string& tree, std::initializer_list<std::string> parts)
{
    const auto [x, y] = ClickPoint(LineWithAll(tree, parts));
    if (x.empty())
        return false;
    Xdo({"mousemove", "--sync", x, y, "click", "1"});
    return true;
}

} // namespace

TEST_F(QuobeUserPath, AParagraphStyleGivenAKeyInTheShortcutEditorIsAppliedByItAndSaved)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Keys.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Rain falls"));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"Rain falls\""), "Rain falls"));

    // "Edit Favourites..." of the favourites tool opens the editor; the search field has the keys.
    ASSERT_TRUE(ProbeRequest(*program, "command", "1278"));
    std::string tree = WaitForTreeLine(*program, "top wxShortcutEditorDialog");
    ASSERT_TRUE(Contains(tree, "top wxShortcutEditorDialog title=\"Shortcuts\"")) << tree;
    Xdo({"type", "--delay", "40", "Preformatted"});
    tree = WaitForTreeLine(*program, "Preformatted");
    Screenshot("shortcut-editor.png");
    // The dialog's own button: the palette beside the text has an "Edit Favourites" button too.
    ASSERT_TRUE(ClickLine(TreeFrom(tree, "top wxShortcutEditorDialog"), {"wxButton", "Edit"})) << tree;

    tree = WaitForTreeLine(*program, "top wxShortcutItemEditorDialog");
    ASSERT_TRUE(Contains(tree, "Editing shortcut for Preformatted")) << tree;
    ASSERT_TRUE(ClickLine(tree, {"wxCheckBox", "Primary shortcut"})) << tree;
    ASSERT_TRUE(ClickLine(tree, {"wxCheckBox", "label=\"Ctrl\""})) << tree;
    ASSERT_TRUE(ClickLine(tree, {"wxCheckBox", "label=\"Alt\""})) << tree;
    // From the Alt box the key list is next; "G" is the seventeenth key after "(None)".
    Xdo({"key", "--delay", "60", "Tab"});
    std::vector<std::string> keys = {"key", "--delay", "40"};
    for (int i = 0; i < 17; ++i)
        keys.push_back("Down");
    Xdo(keys);
    tree = WaitForTreeLine(*program, "value=\"G\"");
    std::system(("import -window root " + ShotPath("shortcut-item-editor.png")).c_str());
    ASSERT_TRUE(ClickLine(tree, {"wxButton", "OK"})) << tree;
    for (int i = 0; i < 40 && Contains(tree, "top wxShortcutItemEditorDialog"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_FALSE(Contains(tree, "top wxShortcutItemEditorDialog")) << tree << WaitForMessage(*program, 1);
    EXPECT_TRUE(Contains(tree, "Preformatted (Alt+Ctrl+G)")) << tree;
    std::system(("import -window root " + ShotPath("shortcut-editor-key.png")).c_str());
    Xdo({"key", "Escape"});
    for (int i = 0; i < 40 && Contains(tree, "top wxShortcutEditorDialog"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_FALSE(Contains(tree, "top wxShortcutEditorDialog")) << tree;

    // The key in the text: the caret's paragraph takes the style.
    tree = WaitForTreeLine(*program, "focus=1");
    ASSERT_TRUE(Contains(LineStarting(tree, "window qbRichTextEditorCtrl"), "focus=1")) << tree;
    Xdo({"key", "--clearmodifiers", "ctrl+alt+g"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ("", WaitForMessage(*program, 1)) << "the style is in the sheet";
    std::system(("import -window root " + ShotPath("shortcut-style-applied.png")).c_str());
    ASSERT_TRUE(TypeInProgram(*program, "ctrl+s"));
    EXPECT_EQ(wxT("Rain falls"), WaitForStoredText(path, wxT("Chapter"), wxT("Rain falls")));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    EXPECT_TRUE(WithStoredSection(path, wxT("Chapter"), [](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        ASSERT_GT(buffer.GetChildCount(), 0u);
        auto* paragraph = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
        ASSERT_TRUE(paragraph);
        EXPECT_EQ(wxT("Preformatted"), paragraph->GetAttributes().GetParagraphStyleName());
    }));
    // The key is the project's: stored with its settings.
    qbQuobeProjectData data;
    ASSERT_TRUE(StoredProjectData(path, data));
    const int index = data.m_shortcuts.FindShortcut(wxT("Styles/Paragraph Styles"), wxT("Preformatted"));
    ASSERT_GE(index, 0);
    const wxShortcut& stored = data.m_shortcuts.Item(static_cast<size_t>(index));
    EXPECT_TRUE(stored.m_primary.m_enabled);
    EXPECT_EQ(wxSHORTCUT_CTRL | wxSHORTCUT_ALT, stored.m_primary.m_flags);
    EXPECT_EQ('G', stored.m_primary.m_keyCode);
}
