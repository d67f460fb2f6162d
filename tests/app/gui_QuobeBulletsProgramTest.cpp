// Lists in the real program's editor: numbers and asterisks typed before lines, Format > List >
// Listify, and the editor shows a numbered and a bulleted list drawn by the program's renderer; the
// saved section holds the two list styles (an asterisk stands for the second bullet list).
#include "QuobeProgramDriver.h"

#include <wx/image.h>

using namespace quobe::test::program;

namespace {

// Drives one editing session from typed markers to the stored section. Keystrokes go to the
// running program with a delay between them, the window tree shows when the editor has caught up,
// and the project file is read back to judge the result. Each stage waits for the one before it,
// because the program works in its own process.
class BulletsProgramTest : public QuobeUserPath
{
protected:
    static void Keys(const std::string& key) { PressKeys({"key", "--delay", "60", key}); }
    static void Type(const std::string& text) { PressKeys({"type", "--delay", "30", text}); }

    const wxString path = folder.File("work/Lists.quobe");
};

TEST_F(BulletsProgramTest, TypedNumbersAndAsterisksBecomeListsDrawnWithTheirBullets)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    auto program = StartOnSection(path, {wxT("Shopping")}, wxT("Shopping"), [](qbProject& project) {
        project.GetProjectData().m_basicInfo.SetTitle(wxT("Lists"));
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, ""));
    for (const char* line : {"1. Apples", "2. Pears", "* Salt"}) {
        Type(line);
        Keys("Return");
    }
    // The last line gets no Return, so the text ends with the fourth item and no empty paragraph
    // follows it.
    Type("* Pepper");
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "* Pepper"), "* Pepper")) << WindowTree(*program);
    Screenshot("lists-typed.png");

    // Listify is to act on all four lines, so they are selected first.
    Keys("ctrl+a");
    ASSERT_TRUE(ChooseMenuItem(*program, "Format > List > Listify", 100)) << WindowTree(*program);
    ASSERT_TRUE(WaitForActiveMainWindow(*program));
    // The markers typed are gone from the text once the paragraphs are list items.
    std::string tree;
    // The condition also refreshes the tree, so the assertion after the loop judges the last one
    // read, after at most 80 waits of 250 ms (20 seconds).
    for (int i = 0; i < 80 && Contains(tree = WindowTree(*program), "* Pepper"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_FALSE(Contains(tree, "* Pepper")) << tree;
    // Moving the caret to the end drops the selection, which would otherwise highlight the lists
    // in the screenshot.
    Keys("ctrl+End");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("lists-drawn.png");

    Keys("ctrl+s");
    bool stored = false;
    wxString seen;
    // The save finishes at its own pace, so the file is read again until it matches, up to 100
    // times.
    for (int i = 0; i < 100 && !stored; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        WithStoredSection(path, wxT("Shopping"), [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
            std::vector<std::pair<wxString, wxString>> items;
            for (wxRichTextObject* child : buffer.GetChildren()) {
                auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
                // Paragraphs without a list style are passed over, so only list items are
                // compared.
                if (paragraph && !paragraph->GetAttributes().GetListStyleName().empty())
                    items.emplace_back(paragraph->GetAttributes().GetListStyleName(),
                                       paragraph->GetTextForRange(paragraph->GetRange()).Trim());
            }
            // Order, style and text must all match; "* Salt" has to come back as "Salt" in "Bullet
            // List 2".
            const std::vector<std::pair<wxString, wxString>> expected{{"Numbered List 1", "Apples"},
                                                                      {"Numbered List 1", "Pears"},
                                                                      {"Bullet List 2", "Salt"},
                                                                      {"Bullet List 2", "Pepper"}};
            stored = items == expected;
            // Emptied on each read, so a failure prints only the last state found.
            seen.clear();
            for (const auto& [style, text] : items)
                seen << style << ": " << text << "\n";
        });
    }
    EXPECT_TRUE(stored) << seen << program->Output();
    AnswerMessages();
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace
