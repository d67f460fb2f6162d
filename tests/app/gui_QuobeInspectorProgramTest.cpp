// The inspector in the real program: Find All of a word across a project of two sections lists every
// match in the inspector with its snippet, and a click on the second opens its section with the
// match selected; and a misspelling the writer types is listed in the spelling view, where Enter on it
// selects the word in the text; and in the listing of every document, a misspelling typed after it was
// made is listed in its place among the other sections' items once the writer pauses.
#include "QuobeProgramDriver.h"

#include "project/qbBuildConfiguration.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <thread>

using namespace quobe::test::program;

namespace {

void StoreText(qbProject& project, const wxString& title, const wxString& text)
{
    auto* section = wxDynamicCast(FindTitled(project.GetProjectRoot(), title), qbTextSectionScrap);
    ASSERT_NE(nullptr, section);
    wxRichTextBuffer buffer;
    buffer.AddParagraph(text);
    buffer.UpdateRanges();
    section->SetLoaded(true);
    section->StoreFromBuffer(buffer);
    section->SetModified(true);
}

// The first line after the one that starts with the window, holding the text.
std::string LineAfter(const std::string& tree, const std::string& window, const std::string& text)
{
    const size_t from = tree.find(window);
    if (from == std::string::npos)
        return {};
    std::istringstream in(tree.substr(from));
    for (std::string line; std::getline(in, line);) {
        if (Contains(line, text))
            return line;
    }
    return {};
}

// Where the list's row is, from its "item-at" list.
std::pair<std::string, std::string> RowPoint(const std::string& line, int row)
{
    const std::string key = " item-at=\"";
    size_t at = line.find(key);
    if (at == std::string::npos)
        return {};
    std::istringstream in(line.substr(at + key.size(), line.find('"', at + key.size()) - at - key.size()));
    for (std::string entry; std::getline(in, entry, '|');) {
        if (entry.rfind(std::to_string(row) + ":", 0) == 0) {
            const std::string point = entry.substr(entry.find(':') + 1);
            return {point.substr(0, point.find(',')), point.substr(point.find(',') + 1)};
        }
    }
    return {};
}

} // namespace

// The program with its inspector: a view is chosen from the inspector's view choice.
class QuobeInspectorUserPath : public QuobeUserPath
{
protected:
    // With the inspector shown, chooses the view by its title from the view choice, as a writer does
    // with the keyboard once the choice has the focus; the window tree after, or empty when the view was
    // not reached.
    std::string ChooseInspectorView(ChildProcess& program, const std::string& title)
    {
        std::string tree = WaitForTreeLine(program, "pane \"Inspector\" shown=1");
        const std::string choice = LineAfter(tree, "window wxRichTextInspectorPalettePanel", "window wxChoice");
        if (choice.empty()) {
            ADD_FAILURE() << "no view choice in the inspector\n" << tree;
            return {};
        }
        const auto [cx, cy] = ClickPoint(choice);
        Xdo({"mousemove", "--sync", cx, cy});
        Xdo({"click", "1"});
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Xdo({"key", "Escape"});
        Xdo({"key", "Home"});
        const std::string chosen = "chosen=\"" + title + "\"";
        for (int i = 0; i < 20 && !Contains(WindowTree(program), chosen); ++i)
            Xdo({"key", "--delay", "150", "Down"});
        tree = WaitForTreeLine(program, chosen);
        if (!Contains(LineAfter(tree, "window wxRichTextInspectorPalettePanel", "window wxChoice"), chosen)) {
            ADD_FAILURE() << "the view " << title << " was not chosen\n" << tree;
            return {};
        }
        return tree;
    }
};

TEST_F(QuobeUserPath, FindAllAcrossTheProjectListsTheMatchesInTheInspectorAndAClickOpensTheSecond)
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

    Xdo({"key", "--clearmodifiers", "ctrl+f"});
    ASSERT_TRUE(WaitForWindowTitled(*program, "Find and Replace"));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Find and Replace"));
    Xdo({"type", "--delay", "40", "lark"});
    Xdo({"key", "--clearmodifiers", "alt+j"});
    std::string tree = WaitForTreeLine(*program, "label=\"F&ind All\"");
    const std::string findAll = LineAfter(tree, "window qbAdvancedFindDialog", "label=\"F&ind All\"");
    ASSERT_FALSE(findAll.empty()) << tree;
    const auto [fx, fy] = ClickPoint(findAll);
    Xdo({"mousemove", "--sync", fx, fy});
    Xdo({"click", "1"});

    tree = WaitForTreeLine(*program, "label=\"2 matches.\"");
    ASSERT_TRUE(Contains(tree, "label=\"2 matches.\"")) << tree;
    tree = WaitForTreeLine(*program, "count=2 selected=");
    const std::string list = LineAfter(tree, "window wxRichTextInspectorPalettePanel", "window wxHtmlListBox");
    ASSERT_TRUE(Contains(list, "count=2")) << tree;
    EXPECT_TRUE(Contains(LineAfter(tree, "window wxRichTextInspectorPalettePanel", "window wxChoice"),
                         "chosen=\"Find Results\""))
        << tree;
    Screenshot("inspector-find-all.png");

    // The dialog goes; the inspector stays with the matches.
    Xdo({"key", "--clearmodifiers", "Escape"});
    tree = WaitForTreeLine(*program, "count=2 selected=");
    const auto [rx, ry] = RowPoint(LineAfter(tree, "window wxRichTextInspectorPalettePanel", "window wxHtmlListBox"), 1);
    ASSERT_FALSE(rx.empty()) << tree;
    Xdo({"mousemove", "--sync", rx, ry});
    Xdo({"click", "1"});
    tree = WaitForTreeLine(*program, "text=\"A lark flew home.\"");
    const std::string editor = LineAfter(tree, "window qbRichTextEditorCtrl", "text=\"A lark flew home.\"");
    EXPECT_TRUE(Contains(editor, "selection=2-6")) << tree;
    EXPECT_TRUE(Contains(tree, "count=2 selected=1")) << tree;
    Screenshot("inspector-match-opened.png");
    program->Kill();
}

class QuobeFindAllPath : public QuobeUserPath
{
protected:
    // Searches the sections read from the project file (only the first is open) for the text with
    // the find dialog's options of the labels ticked (they are under More), and waits for its Find
    // All to list the number of matches in the inspector.
    void FindAllWithOptions(ChildProcess& program, const char* text, std::initializer_list<const char*> options,
                            int expected, const char* screenshot);
};

void QuobeFindAllPath::FindAllWithOptions(ChildProcess& program, const char* text,
                                          std::initializer_list<const char*> options, int expected,
                                          const char* screenshot)
{
    Xdo({"key", "--clearmodifiers", "ctrl+f"});
    ASSERT_TRUE(WaitForWindowTitled(program, "Find and Replace"));
    ASSERT_TRUE(WaitForFocusedWindowTitled(program, "Find and Replace"));
    Xdo({"type", "--delay", "40", text});
    std::string tree = WaitForTreeLine(program, "label=\"More >>\"");
    const std::string more = LineAfter(tree, "window qbAdvancedFindDialog", "label=\"More >>\"");
    ASSERT_FALSE(more.empty()) << tree;
    const auto [mx, my] = ClickPoint(more);
    Xdo({"mousemove", "--sync", mx, my});
    Xdo({"click", "1"});
    for (const char* option : options) {
        const std::string label = std::string("label=\"") + option + "\"";
        std::string box;
        for (int i = 0; i < 40 && program.IsRunning(); ++i) {
            box = LineAfter(WindowTree(program), "window qbAdvancedFindDialog", label);
            if (Contains(box, "onscreen=1"))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        ASSERT_TRUE(Contains(box, "onscreen=1")) << box;
        const auto [bx, by] = ClickPoint(box);
        Xdo({"mousemove", "--sync", bx, by});
        Xdo({"click", "1"});
        std::string ticked;
        for (int i = 0; i < 40 && program.IsRunning(); ++i) {
            ticked = LineAfter(WindowTree(program), "window qbAdvancedFindDialog", label);
            if (Contains(ticked, "checked=1"))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        ASSERT_TRUE(Contains(ticked, "checked=1")) << ticked;
    }
    Xdo({"key", "--clearmodifiers", "alt+j"});
    tree = WaitForTreeLine(program, "label=\"F&ind All\"");
    const std::string findAll = LineAfter(tree, "window qbAdvancedFindDialog", "label=\"F&ind All\"");
    ASSERT_FALSE(findAll.empty()) << tree;
    const auto [fx, fy] = ClickPoint(findAll);
    Xdo({"mousemove", "--sync", fx, fy});
    Xdo({"click", "1"});

    const std::string count = std::to_string(expected);
    tree = WaitForTreeLine(program, "label=\"" + count + " matches.\"");
    ASSERT_TRUE(Contains(tree, "label=\"" + count + " matches.\"")) << tree;
    tree = WaitForTreeLine(program, "count=" + count + " selected=");
    const std::string list = LineAfter(tree, "window wxRichTextInspectorPalettePanel", "window wxHtmlListBox");
    EXPECT_TRUE(Contains(list, "count=" + count)) << tree;
    Screenshot(screenshot);
}

// Whole words across sections read from the project file (only the first is open): each capital or
// lower-case "the" is listed, and "theme", "then" and "there" are not.
TEST_F(QuobeFindAllPath, FindAllOfAWholeWordListsItInEveryCaseFromSectionsNotOpen)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Words.quobe");
    auto program = StartOnSection(path, {wxT("Morning"), wxT("Evening"), wxT("Night")}, wxT("Morning"),
                                  [](qbProject& project) {
                                      StoreText(project, wxT("Morning"), wxT("The lark sang the theme."));
                                      StoreText(project, wxT("Evening"), wxT("THE END: the lark, then the larks."));
                                      StoreText(project, wxT("Night"), wxT("Nothing there."));
                                  });
    ASSERT_TRUE(program);
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"The lark sang the theme.\""), "theme"));
    FindAllWithOptions(*program, "the", {"&Whole words only"}, 5, "inspector-find-all-whole-word.png");
    program->Kill();
}

// An expression whose words start at a word's start, across sections not open: "awhile" and a bare
// "wh" are not listed, each place after the first is searched from there as the whole subject.
TEST_F(QuobeFindAllPath, FindAllOfAnExpressionListsEachWordItStartsFromSectionsNotOpen)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Expression.quobe");
    auto program = StartOnSection(path, {wxT("Morning"), wxT("Evening"), wxT("Night")}, wxT("Morning"),
                                  [](qbProject& project) {
                                      StoreText(project, wxT("Morning"), wxT("Which whale swam awhile?"));
                                      StoreText(project, wxT("Evening"), wxT("Who asked when, wh or why."));
                                      StoreText(project, wxT("Night"), wxT("Nothing here."));
                                  });
    ASSERT_TRUE(program);
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"Which whale swam awhile?\""), "awhile"));
    FindAllWithOptions(*program, "\\mwh[a-z]+", {"&Regular expressions"}, 5, "inspector-find-all-expression.png");
    program->Kill();
}

// A book of more sections than the search reads ahead of itself, the first open with a word typed
// into it and not saved: every section not open is searched from the project file, the open one as
// its editor holds it, and the list names each match once.
TEST_F(QuobeFindAllPath, FindAllOfAnExpressionSearchesTheOpenSectionAsTypedAndEveryOtherAsStored)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Chapters.quobe");
    std::vector<wxString> titles;
    for (int n = 1; n <= 12; ++n)
        titles.push_back(wxString::Format(wxT("Chapter %d"), n));
    auto program = StartOnSection(path, titles, wxT("Chapter 1"), [&](qbProject& project) {
        for (int n = 1; n <= 12; ++n)
            StoreText(project, titles[static_cast<size_t>(n - 1)],
                      wxString::Format(wxT("The whale of chapter %d swam."), n));
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(Contains(WaitForEditor(*program, "The whale of chapter 1 swam."), "focus=1")) << WindowTree(*program);
    Xdo({"key", "--clearmodifiers", "ctrl+End"});
    Xdo({"type", "--delay", "40", " Then wheat."});
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"The whale of chapter 1 swam. Then wheat.\""), "wheat"));
    FindAllWithOptions(*program, "\\mwh[a-z]+", {"&Regular expressions"}, 13, "inspector-find-all-chapters.png");
    program->Kill();
}

TEST_F(QuobeUserPath, ATypedMisspellingIsListedInTheInspectorsSpellingViewAndEnterSelectsItInTheText)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Nests.quobe");
    auto program = StartOnSection(path, {wxT("Morning")}, wxT("Morning"), [](qbProject& project) {
        StoreText(project, wxT("Morning"), wxT("The lark sang."));
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(Contains(WaitForEditor(*program, "The lark sang."), "focus=1")) << WindowTree(*program);

    // The writer types a misspelling at the end of the text.
    Xdo({"key", "--clearmodifiers", "ctrl+End"});
    Xdo({"type", "--delay", "40", " Thier nest."});
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"The lark sang. Thier nest.\""), "Thier nest."));

    // View > More > Inspector > Inspector, then the Spelling view from the inspector's view choice.
    std::vector<std::string> keys = KeysToChoose(WindowTree(*program), "View > More > Inspector > Inspector");
    ASSERT_FALSE(keys.empty());
    std::vector<std::string> command = {"key", "--delay", "100"};
    command.insert(command.end(), keys.begin(), keys.end());
    Xdo(command);
    std::string tree = WaitForTreeLine(*program, "pane \"Inspector\" shown=1");
    const std::string choice = LineAfter(tree, "window wxRichTextInspectorPalettePanel", "window wxChoice");
    ASSERT_FALSE(choice.empty()) << tree;
    const auto [cx, cy] = ClickPoint(choice);
    Xdo({"mousemove", "--sync", cx, cy});
    Xdo({"click", "1"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("inspector-view-choice.png");
    Xdo({"key", "Escape"});
    // The views are listed by their titles: Down goes through them to Spelling.
    Xdo({"key", "Home"});
    for (int i = 0; i < 20 && !Contains(WindowTree(*program), "chosen=\"Spelling\""); ++i)
        Xdo({"key", "--delay", "150", "Down"});
    tree = WaitForTreeLine(*program, "chosen=\"Spelling\"");
    ASSERT_TRUE(Contains(LineAfter(tree, "window wxRichTextInspectorPalettePanel", "window wxChoice"),
                         "chosen=\"Spelling\""))
        << tree;
    tree = WaitForTreeLine(*program, "count=1 selected=");
    const std::string list = LineAfter(tree, "window wxRichTextInspectorPalettePanel", "window wxHtmlListBox");
    ASSERT_TRUE(Contains(list, "count=1")) << tree;
    Screenshot("inspector-spelling-view.png");

    // From the view choice, Tab goes into the list; Down chooses the item and Enter opens it: the
    // word is selected in the text, where the typing goes next.
    for (int i = 0; i < 6; ++i) {
        Xdo({"key", "Tab"});
        tree = WindowTree(*program);
        if (Contains(LineAfter(tree, "window wxRichTextInspectorPalettePanel", "window wxHtmlListBox"), "focus=1"))
            break;
    }
    ASSERT_TRUE(Contains(LineAfter(tree, "window wxRichTextInspectorPalettePanel", "window wxHtmlListBox"), "focus=1"))
        << tree;
    Xdo({"key", "--delay", "150", "Down"});
    tree = WaitForTreeLine(*program, "count=1 selected=0");
    Xdo({"key", "Return"});
    tree = WaitForTreeLine(*program, "selection=15-20");
    const std::string editor = LineAfter(tree, "window qbRichTextEditorCtrl", "text=\"The lark sang. Thier nest.\"");
    EXPECT_TRUE(Contains(editor, "selection=15-20")) << tree;
    EXPECT_TRUE(Contains(editor, "focus=1")) << tree;
    Screenshot("inspector-spelling-word-selected.png");

    // Under the list the spelling panel names the word; its Replace button asks for the replacement
    // (the field holds the first suggestion, typed over here), and OK puts it in the text.
    tree = WaitForTreeLine(*program, "label=\"Thier\"");
    const std::string named = LineAfter(tree, "window qbInspectorSpellingPanel", "label=\"Thier\"");
    EXPECT_TRUE(Contains(named, "shown=1")) << tree;
    const std::string replace = LineAfter(tree, "window qbInspectorSpellingPanel", "label=\"Replace\"");
    ASSERT_TRUE(Contains(replace, "enabled=1") || !Contains(replace, "enabled=0")) << tree;
    const auto [rx, ry] = ClickPoint(replace);
    ASSERT_FALSE(rx.empty()) << tree;
    Xdo({"mousemove", "--sync", rx, ry});
    Xdo({"click", "1"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Word Replacement")) << WindowTree(*program);
    Screenshot("inspector-spelling-replacement.png");
    Xdo({"key", "--clearmodifiers", "ctrl+a"});
    Xdo({"type", "--delay", "40", "Their"});
    Xdo({"key", "Return"});
    tree = WaitForTreeLine(*program, "text=\"The lark sang. Their nest.\"");
    EXPECT_TRUE(Contains(tree, "text=\"The lark sang. Their nest.\"")) << tree;
    Screenshot("inspector-spelling-replaced.png");
    program->Kill();
}

// Custom checking in the inspector: a writer's check lists its match, and the Exception button below
// the list, with OK in the exception dialog, keeps the paragraph quiet: the result leaves the list.
TEST_F(QuobeInspectorUserPath, TheInspectorsCustomCheckExceptionButtonTakesTheResultOffTheList)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Roses.quobe");
    auto program = StartOnSection(path, {wxT("Garden")}, wxT("Garden"), [](qbProject& project) {
        StoreText(project, wxT("Garden"), wxT("A very warm rose."));
        wxRichTextAdvancedFindPresetLibrary checks(wxT("Checks"));
        wxRichTextAdvancedFindPreset preset;
        preset.SetName(wxT("Very"));
        preset.SetSearchText(wxT("very"));
        preset.SetFlags(wxRichTextAdvancedFindPreset::FindText);
        preset.SetMessage(wxT("Say it without very."));
        checks.GetPresets().Add(preset);
        project.GetProjectData().m_findPresetCollection.Add(checks);
        for (int i = 0; i < project.GetProjectData().m_configurations.GetCount(); ++i)
            project.GetProjectData().m_configurations.GetItem(i)->SetString(wxT("Custom checking"),
                                                                            wxT("Project/Checks"));
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(Contains(WaitForEditor(*program, "A very warm rose."), "focus=1")) << WindowTree(*program);

    std::vector<std::string> keys = KeysToChoose(WindowTree(*program), "View > More > Inspector > Inspector");
    ASSERT_FALSE(keys.empty());
    std::vector<std::string> command = {"key", "--delay", "100"};
    command.insert(command.end(), keys.begin(), keys.end());
    Xdo(command);
    ASSERT_FALSE(ChooseInspectorView(*program, "Custom checking").empty());
    std::string tree = WaitForTreeLine(*program, "count=1 selected=");
    std::string list = LineAfter(tree, "window wxRichTextInspectorPalettePanel", "window wxHtmlListBox");
    ASSERT_TRUE(Contains(list, "count=1")) << tree;
    const auto [rx, ry] = RowPoint(list, 0);
    ASSERT_FALSE(rx.empty()) << list;
    Xdo({"mousemove", "--sync", rx, ry});
    Xdo({"click", "1"});
    tree = WaitForTreeLine(*program, "count=1 selected=0");
    const std::string exception = LineWithAll(tree, {"window wxButton", "label=\"Exception\"", "shown=1"});
    ASSERT_FALSE(exception.empty()) << tree;
    Screenshot("inspector-custom-check-chosen.png");
    ClickAt(exception);

    ASSERT_TRUE(WaitForWindowTitled(*program, "Find and Replace Exception")) << WindowTree(*program);
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Find and Replace Exception"));
    Screenshot("inspector-custom-check-exception.png");
    ClickAt(OKButtonLine(WindowTree(*program)));
    tree = WaitForTreeLine(*program, "count=0 selected=");
    list = LineAfter(tree, "window wxRichTextInspectorPalettePanel", "window wxHtmlListBox");
    EXPECT_TRUE(Contains(list, "count=0")) << tree;
    Screenshot("inspector-custom-check-excepted.png");
    program->Kill();
}


namespace {

// The inspector's thumb wheel as a writer uses it: clicked, it takes the keys, and Down moves the
// text's caret a paragraph at a time, selecting each; End goes to the last.
TEST_F(QuobeUserPath, TheInspectorsThumbWheelMovesThroughTheTextAParagraphAtATime)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Nests.quobe");
    auto program = StartOnSection(path, {wxT("Morning")}, wxT("Morning"), [](qbProject& project) {
        StoreStyledParagraphs(project, wxT("Morning"),
                              {{"Normal", "The lark sang."}, {"Normal", "A wren replied."}, {"Normal", "Then rain."}});
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(Contains(WaitForEditor(*program, "The lark sang."), "focus=1")) << WindowTree(*program);
    Xdo({"key", "--clearmodifiers", "ctrl+Home"});

    ASSERT_TRUE(ChooseMenuItem(*program, "View > More > Inspector > Inspector"));
    // The wheel once the pane has its place on the screen.
    std::string tree = WaitForTreeLine(*program, "window wxThumbwheel name=\"thumbwheel\" label=\"\" shown=1 onscreen=1");
    const std::string wheel = LineAfter(tree, "window wxRichTextInspectorPalettePanel", "window wxThumbwheel");
    ASSERT_TRUE(Contains(wheel, "shown=1")) << tree;
    const auto [wx, wy] = ClickPoint(wheel);
    ASSERT_FALSE(wx.empty()) << wheel;
    Xdo({"mousemove", "--sync", wx, wy});
    Xdo({"click", "1"});
    tree = WindowTree(*program);
    for (int i = 0; i < 20 && !Contains(LineAfter(tree, "window wxRichTextInspectorPalettePanel", "window wxThumbwheel"),
                                        "focus=1");
         ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        tree = WindowTree(*program);
    }
    ASSERT_TRUE(Contains(LineAfter(tree, "window wxRichTextInspectorPalettePanel", "window wxThumbwheel"), "focus=1"))
        << tree;

    // "A wren replied." runs from 15 to 30, "Then rain." from 31 to 41.
    Xdo({"key", "Down"});
    tree = WaitForTreeLine(*program, "selection=15-30");
    EXPECT_TRUE(Contains(LineAfter(tree, "window qbRichTextEditorCtrl", "text="), "selection=15-30")) << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("inspector-wheel-second-paragraph.png");
    Xdo({"key", "End"});
    tree = WaitForTreeLine(*program, "selection=31-41");
    EXPECT_TRUE(Contains(LineAfter(tree, "window qbRichTextEditorCtrl", "text="), "selection=31-41")) << tree;
    program->Kill();
}

} // namespace

namespace {

// The two numbers after the key ("centre=" gives x,y; "size=" gives wxh).
std::pair<int, int> NumberPair(const std::string& line, const std::string& key)
{
    const size_t at = line.find(" " + key);
    if (at == std::string::npos)
        return {-1, -1};
    const char* start = line.c_str() + at + 1 + key.size();
    char* end = nullptr;
    const int first = static_cast<int>(std::strtol(start, &end, 10));
    const int second = static_cast<int>(std::strtol(end + 1, nullptr, 10));
    return {first, second};
}

// Across sections: turning the wheel past the last line of one goes on into the next section, and
// the dial beside it, a segment for each section, opens the one clicked at its place.
TEST_F(QuobeUserPath, TheWheelGoesOnIntoTheNextSectionAndTheDialOpensTheSectionClicked)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Days.quobe");
    auto program = StartOnSection(path, {wxT("Morning"), wxT("Evening")}, wxT("Morning"), [](qbProject& project) {
        StoreStyledParagraphs(project, wxT("Morning"),
                              {{"Normal", "The lark sang."}, {"Normal", "A wren replied."}, {"Normal", "Then rain."}});
        StoreStyledParagraphs(project, wxT("Evening"), {{"Normal", "The owl called."}, {"Normal", "Night fell."}});
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(Contains(WaitForEditor(*program, "The lark sang."), "focus=1")) << WindowTree(*program);
    // The line of the editor on screen that shows the text, once it has the selection.
    const auto WaitForShownEditor = [&](const std::string& text, const std::string& selection) {
        std::string seen;
        for (int i = 0; i < 120 && program->IsRunning(); ++i) {
            seen = WindowTree(*program);
            std::istringstream in(seen);
            for (std::string line; std::getline(in, line);) {
                if (Contains(line, "window qbRichTextEditorCtrl") && Contains(line, "onscreen=1") &&
                    Contains(line, "text=\"" + text) && Contains(line, selection))
                    return line;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return seen;
    };

    ASSERT_TRUE(ChooseMenuItem(*program, "View > More > Inspector > Inspector"));
    std::string tree = WaitForTreeLine(*program, "window wxThumbwheel name=\"thumbwheel\" label=\"\" shown=1 onscreen=1");
    const std::string wheel = LineAfter(tree, "window wxRichTextInspectorPalettePanel", "window wxThumbwheel");
    const auto [wx, wy] = ClickPoint(wheel);
    ASSERT_FALSE(wx.empty()) << wheel;
    Xdo({"mousemove", "--sync", wx, wy});
    Xdo({"click", "1"});
    for (int i = 0; i < 20 && !Contains(LineAfter(WindowTree(*program), "window wxRichTextInspectorPalettePanel",
                                                  "window wxThumbwheel"),
                                        "focus=1");
         ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(150));

    // The last paragraph of the morning, then one line on: the evening's first paragraph.
    Xdo({"key", "End"});
    ASSERT_TRUE(Contains(WaitForShownEditor("The lark sang.", "selection=31-41"), "selection=31-41"));
    Xdo({"key", "Down"});
    const std::string evening = WaitForShownEditor("The owl called.", "selection=0-15");
    ASSERT_TRUE(Contains(evening, "selection=0-15")) << evening;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Screenshot("inspector-wheel-next-section.png");

    // The dial: the morning's segment on top, the evening's below and marked.
    tree = WaitForTreeLine(*program, "window wxLinearDial");
    const std::string dial = LineAfter(tree, "window wxRichTextInspectorPalettePanel", "window wxLinearDial");
    ASSERT_TRUE(Contains(dial, "onscreen=1")) << tree;
    const auto [cx, cy] = NumberPair(dial, "centre=");
    const auto [width, height] = NumberPair(dial, "size=");
    ASSERT_GT(height, 40) << dial;
    const int top = cy - height / 2;
    Xdo({"mousemove", "--sync", std::to_string(cx), std::to_string(top + 5)});
    Xdo({"click", "1"});
    const std::string morning = WaitForShownEditor("The lark sang.", "selection=0-14");
    EXPECT_TRUE(Contains(morning, "selection=0-14")) << morning;
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Screenshot("inspector-dial-first-section.png");
    (void)width;
    program->Kill();
}

} // namespace

// The spelling view over every document: the misspellings of both sections are listed; a word typed
// in the first is listed after the writer pauses, between that section's item and the second's, and
// Enter on it selects it in the text.
TEST_F(QuobeInspectorUserPath, AMisspellingTypedWhileEveryDocumentIsListedJoinsTheListingInItsPlace)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Birds.quobe");
    auto program = StartOnSection(path, {wxT("Morning"), wxT("Evening")}, wxT("Morning"), [](qbProject& project) {
        StoreText(project, wxT("Morning"), wxT("The lark sang. Thier nest."));
        StoreText(project, wxT("Evening"), wxT("The owl callz."));
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(Contains(WaitForEditor(*program, "The lark sang. Thier nest."), "focus=1")) << WindowTree(*program);

    ASSERT_TRUE(ChooseMenuItem(*program, "View > More > Inspector > Inspector"));
    ASSERT_FALSE(ChooseInspectorView(*program, "Spelling").empty());
    std::string tree = WaitForTreeLine(*program, "count=1 selected=");

    // The options button's menu: Down to All Documents, then Return.
    const std::string options = LineAfter(tree, "window wxRichTextInspectorPalettePanel", "window wxBitmapButton");
    ASSERT_FALSE(options.empty()) << tree;
    const auto [ox, oy] = ClickPoint(options);
    Xdo({"mousemove", "--sync", ox, oy});
    Xdo({"click", "1"});
    for (int i = 0; i < 10 && !Contains(WindowTree(*program), "highlighted \"All Documents\""); ++i)
        Xdo({"key", "--delay", "150", "Down"});
    ASSERT_TRUE(Contains(WindowTree(*program), "highlighted \"All Documents\"")) << WindowTree(*program);
    Xdo({"key", "Return"});
    tree = WaitForTreeLine(*program, "count=2 selected=");
    ASSERT_TRUE(Contains(LineAfter(tree, "window wxRichTextInspectorPalettePanel", "window wxHtmlListBox"),
                         "count=2"))
        << tree;
    Screenshot("inspector-every-document.png");

    // Back in the text, the writer types another misspelling and pauses.
    const std::string editor = LineAfter(tree, "window qbRichTextEditorCtrl", "text=\"The lark sang. Thier nest.\"");
    const auto [ex, ey] = ClickPoint(editor);
    ASSERT_FALSE(ex.empty()) << tree;
    Xdo({"mousemove", "--sync", ex, ey});
    Xdo({"click", "1"});
    Xdo({"key", "--clearmodifiers", "ctrl+End"});
    Xdo({"type", "--delay", "40", " A sparow."});
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"The lark sang. Thier nest. A sparow.\""), "sparow"));
    tree = WaitForTreeLine(*program, "count=3 selected=");
    const std::string list = LineAfter(tree, "window wxRichTextInspectorPalettePanel", "window wxHtmlListBox");
    ASSERT_TRUE(Contains(list, "count=3")) << tree;
    Screenshot("inspector-every-document-after-typing.png");

    // The second row is the typed word: Enter on it selects it in the first section's text.
    const auto [rx, ry] = RowPoint(list, 1);
    ASSERT_FALSE(rx.empty()) << list;
    Xdo({"mousemove", "--sync", rx, ry});
    Xdo({"click", "1"});
    tree = WaitForTreeLine(*program, "count=3 selected=1");
    Xdo({"key", "Return"});
    tree = WaitForTreeLine(*program, "selection=29-35");
    const std::string typed =
        LineAfter(tree, "window qbRichTextEditorCtrl", "text=\"The lark sang. Thier nest. A sparow.\"");
    EXPECT_TRUE(Contains(typed, "selection=29-35")) << tree;
    Screenshot("inspector-every-document-typed-word-selected.png");
    program->Kill();
}

namespace {

// Sections written elsewhere may give a colour by name where this program writes "#RRGGBB": the
// words of the section are stored in a colour, and the stored bytes then name it.
void StoreTextColouredByName(qbProject& project, const wxString& title, const wxString& text)
{
    auto* section = wxDynamicCast(FindTitled(project.GetProjectRoot(), title), qbTextSectionScrap);
    wxRichTextStyleSheet* sheet = project.FindStyleSheet(wxString());
    ASSERT_TRUE(section && sheet);
    wxRichTextBuffer buffer;
    buffer.SetStyleSheet(sheet);
    buffer.AddParagraph(text);
    buffer.UpdateRanges();
    wxRichTextAttr coloured;
    coloured.SetTextColour(wxColour(255, 0, 255));
    buffer.SetStyle(wxRichTextRange(0, static_cast<long>(text.length())), coloured);
    section->SetLoaded(true);
    section->StoreFromBuffer(buffer);
    buffer.SetStyleSheet(nullptr);
    wxRichTextBinaryStorage& block = section->GetContent();
    std::string bytes(reinterpret_cast<const char*>(block.GetData()), static_cast<size_t>(block.GetLength()));
    const std::string from = "#FF00FF";
    const std::string to = "magenta";
    size_t replaced = 0;
    for (size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size())) {
        bytes.replace(at, from.size(), to);
        ++replaced;
    }
    ASSERT_GT(replaced, 0u) << "the colour is stored as text";
    block.SetBytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    section->SetModified(true);
}

} // namespace

// Sections whose stored words give their colour by name, among more sections than the search
// reads ahead: each is searched as it is stored, and the list names every match once.
TEST_F(QuobeFindAllPath, FindAllListsTheMatchesOfSectionsWhoseWordsAreColouredByName)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Colours.quobe");
    std::vector<wxString> titles;
    for (int n = 1; n <= 12; ++n)
        titles.push_back(wxString::Format(wxT("Chapter %d"), n));
    auto program = StartOnSection(path, titles, wxT("Chapter 1"), [&](qbProject& project) {
        for (int n = 1; n <= 12; ++n) {
            const wxString text = wxString::Format(wxT("The whale of chapter %d swam."), n);
            if (n % 3 == 0)
                StoreTextColouredByName(project, titles[static_cast<size_t>(n - 1)], text);
            else
                StoreText(project, titles[static_cast<size_t>(n - 1)], text);
        }
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(Contains(WaitForEditor(*program, "The whale of chapter 1 swam."), "focus=1")) << WindowTree(*program);
    FindAllWithOptions(*program, "\\mwh[a-z]+", {"&Regular expressions"}, 12, "inspector-find-all-named-colours.png");
    program->Kill();
}
