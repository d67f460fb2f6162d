// Find and replace in the real program: Ctrl+F in a section opens the find dialog, a word is found
// and replaced everywhere in the section, and one Ctrl+Z gives the text back.
#include "QuobeProgramDriver.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

using namespace quobe::test::program;

namespace {

// The find dialog's two text fields, Find and Replace with, as the window tree lists them.
std::vector<std::string> FindDialogFields(const std::string& tree)
{
    std::vector<std::string> fields;
    std::istringstream in(tree.substr(std::min(tree.size(), tree.find("window qbAdvancedFindDialog"))));
    for (std::string line; std::getline(in, line);) {
        if (Contains(line, "window wxComboBox"))
            fields.push_back(line);
    }
    return fields;
}

} // namespace

TEST_F(QuobeUserPath, CtrlFFindsAWordReplacesItEverywhereCtrlZGivesTheTextBackAndCtrlYReplacesAgain)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Find.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    const std::string typed = "The cat sat. A cat ran.";
    ASSERT_TRUE(TypeInProgram(*program, typed));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"" + typed + "\""), typed));
    // A search goes on from the caret to the end: the writer starts it at the top.
    Xdo({"key", "--clearmodifiers", "ctrl+Home"});
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "insertion=0"), "insertion=0"));

    Xdo({"key", "--clearmodifiers", "ctrl+f"});
    std::string tree = WaitForTreeLine(*program, "window qbAdvancedFindDialog");
    ASSERT_TRUE(Contains(tree, "window qbAdvancedFindDialog")) << tree;
    ASSERT_TRUE(WaitForWindowTitled(*program, "Find and Replace"));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Find and Replace"));
    Xdo({"type", "--delay", "40", "cat"});
    // Find Next selects the first match in the editor.
    Xdo({"key", "--clearmodifiers", "Return"});
    tree = WaitForTreeLine(*program, "selection=4-7");
    EXPECT_TRUE(Contains(tree, "selection=4-7")) << tree;
    // Into the second field, Replace with: a Tab would stop at the first field's drop-down button.
    const std::vector<std::string> fields = FindDialogFields(tree);
    ASSERT_EQ(2u, fields.size()) << tree;
    const auto [x, y] = ClickPoint(fields[1]);
    Xdo({"mousemove", "--sync", x, y});
    Xdo({"click", "1"});
    Xdo({"type", "--delay", "40", "dog"});
    Xdo({"key", "--clearmodifiers", "alt+a"});
    const std::string replaced = "The dog sat. A dog ran.";
    tree = WaitForTreeLine(*program, "text=\"" + replaced + "\"");
    EXPECT_TRUE(Contains(tree, "text=\"" + replaced + "\"")) << tree;
    EXPECT_TRUE(Contains(tree, "label=\"2 replacements.\"")) << tree;
    Screenshot("find-replace-all.png");

    // Escape closes the dialog and the writer is back in the editor, where Ctrl+Z undoes it all.
    Xdo({"key", "--clearmodifiers", "Escape"});
    ASSERT_TRUE(Contains(WaitForEditor(*program, replaced), "focus=1"));
    Xdo({"key", "--clearmodifiers", "ctrl+z"});
    tree = WaitForTreeLine(*program, "text=\"" + typed + "\"");
    EXPECT_TRUE(Contains(tree, "text=\"" + typed + "\"")) << tree;
    Screenshot("find-undone.png");
    // And Ctrl+Y does it again, still as one step.
    Xdo({"key", "--clearmodifiers", "ctrl+y"});
    tree = WaitForTreeLine(*program, "text=\"" + replaced + "\"");
    EXPECT_TRUE(Contains(tree, "text=\"" + replaced + "\"")) << tree;
    Screenshot("find-redone.png");
    program->Kill();
}

namespace {

void StoreText(qbProject& project, const wxString& title, const wxString& text)
{
    StoreStyledParagraphs(project, title, {{"Normal", text}});
}

} // namespace

// A search kept as a preset: Ctrl+F, "lark", Save to Preset (from the "..." menu) and OK in the
// preset dialog; after a restart the presets pane (from the same menu) lists it, and a double click on it finds "lark" again.
TEST_F(QuobeUserPath, ASearchSavedAsAPresetIsThereAfterARestartAndFindsAgain)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Larks.quobe");
    auto program = StartOnSection(path, {wxT("Morning"), wxT("Evening")}, wxT("Morning"), [](qbProject& project) {
        StoreText(project, wxT("Morning"), wxT("The lark sang."));
        StoreText(project, wxT("Evening"), wxT("A lark flew home."));
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"The lark sang.\""), "The lark sang."));
    // The find dialog's "..." menu, by keys: Go to Start, Show (or Hide) Presets, Manage Presets,
    // Save to Preset, Further Options..., the separators passed over.
    const auto chooseFromOptionsMenu = [this](ChildProcess& process, int position) {
        const std::string tree = WaitForTreeLine(process, "label=\"...\"");
        const std::string button = LineWithAll(TreeFrom(tree, "top qbAdvancedFindDialog"), {"window wxButton", "label=\"...\""});
        ASSERT_FALSE(button.empty()) << tree;
        ClickAt(button);
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        for (int i = 0; i < position; ++i)
            Xdo({"key", "--delay", "80", "Down"});
        Xdo({"key", "--clearmodifiers", "Return"});
    };

    Xdo({"key", "--clearmodifiers", "ctrl+f"});
    ASSERT_TRUE(WaitForWindowTitled(*program, "Find and Replace"));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Find and Replace"));
    Xdo({"type", "--delay", "40", "lark"});
    chooseFromOptionsMenu(*program, 4);
    ASSERT_TRUE(WaitForWindowTitled(*program, "Find and Replace Preset Properties")) << WindowTree(*program);
    Screenshot("preset-properties.png");
    const auto [okX, okY] = ClickPoint(OKButtonLine(WindowTree(*program)));
    ASSERT_FALSE(okX.empty()) << WindowTree(*program);
    Xdo({"mousemove", "--sync", okX, okY});
    Xdo({"click", "1"});
    std::string tree = WaitForTreeLine(*program, "wxRichTextAdvancedFindPresetListBox");
    std::string list = LineWithAll(tree, {"wxRichTextAdvancedFindPresetListBox", " rows=1"});
    for (int i = 0; i < 40 && list.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
        list = LineWithAll(tree, {"wxRichTextAdvancedFindPresetListBox", " rows=1"});
    }
    ASSERT_FALSE(list.empty()) << tree;
    Screenshot("preset-saved.png");
    Xdo({"key", "--clearmodifiers", "Escape"});
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();

    auto again = StartProbed({Utf8(path)});
    ASSERT_EQ("Larks - Quobe", WaitForTitle(*again, "Larks - Quobe")) << again->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*again, "item \"Morning\""), "item \"Morning\""));
    ASSERT_TRUE(ProbeRequest(*again, "select", "Morning"));
    // Into the text, as the writer would before searching: a freshly started program may still be
    // handing the keyboard between its windows, and Ctrl+F pressed then shows the dialog without it.
    ClickAt(LineWithAll(WaitForTreeLine(*again, "text=\"The lark sang.\""),
                        {"window qbRichTextEditorCtrl", "text=\"The lark sang.\""}));
    ASSERT_TRUE(Contains(WaitForEditor(*again, "The lark sang."), "focus=1"));
    Xdo({"key", "--clearmodifiers", "ctrl+Home"});
    ASSERT_TRUE(Contains(WaitForTreeLine(*again, "insertion=0"), "insertion=0"));
    ASSERT_TRUE(DisplayFocusInMainWindow(again->Pid()));
    Xdo({"key", "--clearmodifiers", "ctrl+f"});
    ASSERT_TRUE(WaitForWindowTitled(*again, "Find and Replace"));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*again, "Find and Replace"));
    chooseFromOptionsMenu(*again, 2);
    tree = WaitForTreeLine(*again, "wxRichTextAdvancedFindPresetListBox");
    for (int i = 0; i < 40 && !Contains(TreeFrom(tree, "wxRichTextAdvancedFindPresetListBox"), "listrow 0 at="); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*again);
    }
    const size_t listAt = tree.find("wxRichTextAdvancedFindPresetListBox");
    const std::string row =
        LineStarting(listAt == std::string::npos ? std::string() : tree.substr(listAt), "listrow 0 at=");
    ASSERT_FALSE(row.empty()) << tree;
    const auto [x, y] = ClickPoint(row);
    Xdo({"mousemove", "--sync", x, y});
    Xdo({"click", "--repeat", "2", "--delay", "80", "1"});
    tree = WaitForTreeLine(*again, "selection=4-8");
    EXPECT_TRUE(Contains(LineWithAll(tree, {"window qbRichTextEditorCtrl", "text=\"The lark sang.\""}), "selection=4-8"))
        << tree;
    Screenshot("preset-applied-after-restart.png");
    Xdo({"key", "--clearmodifiers", "Escape"});
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    EXPECT_TRUE(again->WaitForExit(30)) << again->Output();
}

// Replace All over the whole project is one step of the project's undo: Ctrl+F, the word, the
// replacement, "Whole project", Replace All (Yes to going on into the other sections); then Edit >
// Undo Replace All by its keys (Shift+Ctrl+Z) gives every section its text back, and Shift+Ctrl+Y
// replaces in all of them again.
TEST_F(QuobeUserPath, ReplaceAllOverTheWholeProjectIsUndoneAndRedoneInOneProjectStep)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Birds.quobe");
    const std::vector<std::pair<wxString, wxString>> sections = {
        {wxT("One"), wxT("A lark sang.")}, {wxT("Two"), wxT("The lark rose.")}, {wxT("Three"), wxT("Larks and a lark.")}};
    auto program = StartOnSection(path, {wxT("One"), wxT("Two"), wxT("Three")}, wxT("One"), [&](qbProject& project) {
        for (const auto& [title, text] : sections)
            StoreText(project, title, text);
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(Contains(WaitForEditor(*program, "A lark sang."), "window"));
    Xdo({"key", "--clearmodifiers", "ctrl+Home"});

    Xdo({"key", "--clearmodifiers", "ctrl+f"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Find and Replace"));
    std::string tree = WaitForTreeLine(*program, "window qbAdvancedFindDialog");
    Xdo({"type", "--delay", "40", "lark"});
    const std::vector<std::string> fields = FindDialogFields(tree);
    ASSERT_EQ(2u, fields.size()) << tree;
    const auto [x, y] = ClickPoint(fields[1]);
    Xdo({"mousemove", "--sync", x, y});
    Xdo({"click", "1"});
    Xdo({"type", "--delay", "40", "wren"});
    Xdo({"key", "--clearmodifiers", "alt+j"});
    Screenshot("find-project-replace-all-criteria.png");
    const auto click = [](const std::string& line) {
        const auto [atX, atY] = ClickPoint(line);
        ASSERT_FALSE(atX.empty()) << line;
        Xdo({"mousemove", "--sync", atX, atY});
        Xdo({"click", "1"});
    };
    const auto lineAfter = [](const std::string& tree, const std::string& from, const std::string& part) {
        std::istringstream in(tree.substr(std::min(tree.size(), tree.find(from))));
        for (std::string line; std::getline(in, line);)
            if (Contains(line, part))
                return line;
        return std::string();
    };
    tree = WaitForTreeLine(*program, "window qbAdvancedFindDialog");
    click(lineAfter(tree, "window qbAdvancedFindDialog", "label=\"Replace &All\""));
    // Leaving the section the search started in is asked once; Yes goes on.
    tree = WaitForTreeLine(*program, "No more matches found in this document.");
    ASSERT_TRUE(Contains(tree, "No more matches found in this document.")) << tree;
    Screenshot("find-project-next-document.png");
    // Yes has the keyboard in the question.
    Xdo({"search", "--name", "^Find$", "windowactivate", "--sync"});
    Xdo({"key", "--clearmodifiers", "Return"});
    tree = WaitForTreeLine(*program, "label=\"4 replacements in 3 sections.\"");
    ASSERT_TRUE(Contains(tree, "label=\"4 replacements in 3 sections.\"")) << tree;
    Screenshot("find-project-replace-all.png");

    Xdo({"key", "--clearmodifiers", "Escape"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Birds"));
    tree = WindowTree(*program);
    EXPECT_TRUE(Contains(tree, "menuitem \"Edit > Undo Replace All")) << tree;
    Xdo({"key", "--clearmodifiers", "shift+ctrl+z"});
    // The project's undo stores the sections as they were.
    for (const auto& [title, text] : sections)
        EXPECT_EQ(text, WaitForStoredText(path, title, text)) << Utf8(title);
    tree = WaitForTreeLine(*program, "text=\"A lark sang.\"");
    EXPECT_TRUE(Contains(tree, "text=\"A lark sang.\"")) << tree;
    Screenshot("find-project-undone.png");

    Xdo({"key", "--clearmodifiers", "shift+ctrl+y"});
    const std::vector<std::pair<wxString, wxString>> replaced = {
        {wxT("One"), wxT("A wren sang.")}, {wxT("Two"), wxT("The wren rose.")}, {wxT("Three"), wxT("wrens and a wren.")}};
    for (const auto& [title, text] : replaced)
        EXPECT_EQ(text, WaitForStoredText(path, title, text)) << Utf8(title);
    tree = WaitForTreeLine(*program, "text=\"A wren sang.\"");
    EXPECT_TRUE(Contains(tree, "text=\"A wren sang.\"")) << tree;
    Screenshot("find-project-redone.png");
    program->Kill();
}

// Replace All in a long section changes thousands of characters in one go, which the editor measures
// on several threads before laying them out: the text shows replaced and laid out from its top to
// its end, the caret can go to the end, and Ctrl+Z gives the text back.
TEST_F(QuobeUserPath, ReplaceAllInALongSectionShowsEveryChangedParagraphLaidOutAndCtrlZGivesItBack)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Long.quobe");
    const wxString sentences[] = {
        wxT("At dawn the lark rose over the field and sang to the town below. "),
        wxT("Nobody in the street looked up, though the lark sang every morning. "),
        wxT("By noon the lark had gone quiet and the heat lay on the roofs. "),
    };
    std::vector<std::pair<wxString, wxString>> paragraphs;
    int larks = 0;
    for (int p = 0; p < 60; ++p) {
        wxString text = wxString::Format(wxT("%d. "), p + 1);
        for (int s = 0; s < 4 + p % 3; ++s) {
            text << sentences[(p + s) % 3];
            ++larks;  // one in each sentence
        }
        paragraphs.emplace_back(wxT("Normal"), text);
    }
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"),
                                  [&](qbProject& project) { StoreStyledParagraphs(project, wxT("Chapter"), paragraphs); });
    ASSERT_TRUE(program);
    const std::string start = "1. At dawn the lark rose";
    ASSERT_TRUE(Contains(WaitForEditor(*program, start), "window"));
    Xdo({"key", "--clearmodifiers", "ctrl+Home"});
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "insertion=0"), "insertion=0"));

    Xdo({"key", "--clearmodifiers", "ctrl+f"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Find and Replace"));
    std::string tree = WaitForTreeLine(*program, "window qbAdvancedFindDialog");
    Xdo({"type", "--delay", "40", "lark"});
    const std::vector<std::string> fields = FindDialogFields(tree);
    ASSERT_EQ(2u, fields.size()) << tree;
    const auto [x, y] = ClickPoint(fields[1]);
    Xdo({"mousemove", "--sync", x, y});
    Xdo({"click", "1"});
    // A longer word: every changed paragraph breaks its lines elsewhere.
    Xdo({"type", "--delay", "40", "nightingale"});
    Xdo({"key", "--clearmodifiers", "alt+a"});
    const std::string count = "label=\"" + std::to_string(larks) + " replacements.\"";
    tree = WaitForTreeLine(*program, count);
    ASSERT_TRUE(Contains(tree, count)) << tree;
    const std::string replaced = "1. At dawn the nightingale rose";
    EXPECT_TRUE(Contains(tree, "text=\"" + replaced)) << tree;
    Screenshot("find-long-replace-all.png");

    Xdo({"key", "--clearmodifiers", "Escape"});
    ASSERT_TRUE(Contains(WaitForEditor(*program, replaced), "focus=1"));
    Screenshot("find-long-replaced-top.png");
    // The end of the text is laid out too: the caret goes there and shows.
    size_t length = paragraphs.size() - 1;
    for (const auto& paragraph : paragraphs)
        length += paragraph.second.length();
    length += static_cast<size_t>(larks) * (wxStrlen(wxT("nightingale")) - wxStrlen(wxT("lark")));
    Xdo({"key", "--clearmodifiers", "ctrl+End"});
    const std::string atEnd = " insertion=" + std::to_string(length) + " ";
    tree = WaitForTreeLine(*program, atEnd);
    const std::string editor = LineWithAll(tree, {"text=\"" + replaced, atEnd, "caretshown=1"});
    EXPECT_FALSE(editor.empty()) << tree;
    EXPECT_FALSE(Contains(editor, "scrolled=0 ")) << "the end of the text is further down: " << editor;
    Screenshot("find-long-replaced-end.png");

    Xdo({"key", "--clearmodifiers", "ctrl+z"});
    tree = WaitForTreeLine(*program, "text=\"" + start);
    EXPECT_TRUE(Contains(tree, "text=\"" + start)) << tree;
    Screenshot("find-long-undone.png");
    program->Kill();
}
