// A new style made as a writer makes one in the real program: the project properties' Styles page,
// New Style, Paragraph Style, a name, OK in the name dialog and in the formatting dialog, OK in the
// properties; after a save the style is in the project file's style sheet.
#include "QuobeProgramDriver.h"

#include <wx/richtext/richtextstyles.h>

using namespace quobe::test::program;

namespace {

// The part of the tree from the line that starts with the prefix on.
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

// The number of rows of the Styles page's style list.
int StyleRows(const std::string& tree)
{
    return Field(LineWithAll(From(tree, "top qbProjectPropertiesDialog"), {"wxRichTextStyleListBoxEnh", " rows="}),
                 "rows");
}

// The sheets of the stored project that hold a paragraph style of that name.
int SheetsWithParagraphStyle(const qbQuobeProjectData& data, const wxString& name)
{
    int found = 0;
    for (size_t i = 0; i < data.m_styleSheets.GetCount(); ++i)
        if (data.m_styleSheets.GetSheet(i)->FindParagraphStyle(name, false))
            ++found;
    return found;
}

TEST_F(QuobeUserPath, ANewParagraphStyleFromTheStylesPageIsInTheSavedProject)
{
    const wxString path = folder.File("work/Meadow Songs.quobe");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("First Song")}));
    // Opens the project properties with F4 and chooses their Styles page; the window tree then.
    const auto openStylesPage = [this](ChildProcess& program) {
        Xdo({"key", "F4"});
        std::string tree = WaitForTreeLine(program, "top qbProjectPropertiesDialog");
        EXPECT_TRUE(Contains(tree, "top qbProjectPropertiesDialog")) << tree << program.Output();
        Click(LineStarting(From(tree, "top qbProjectPropertiesDialog"), "item \"Styles\""));
        return WaitForTreeLine(program, "label=\"&New Style\"");
    };
    auto program = StartProbed({"Meadow Songs.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Meadow Songs - Quobe"), "Meadow Songs - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"First Song\""), "item \"First Song\""));

    // F4 opens the properties; the Styles page is chosen in their tree.
    std::string tree = openStylesPage(*program);
    const int rowsBefore = StyleRows(tree);
    ASSERT_GT(rowsBefore, 0) << tree;
    std::string newStyle = LineWithAll(From(tree, "top qbProjectPropertiesDialog"), {"label=\"&New Style\"", " at="});
    ASSERT_FALSE(newStyle.empty()) << tree;

    // The button's menu: its first entry is a paragraph style.
    Click(newStyle);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    Screenshot("styles-new-style-menu.png");
    Xdo({"key", "Down"});
    Xdo({"key", "Return"});
    tree = WaitForTreeLine(*program, "top qbStylePropertiesDialog");
    const std::string named = From(tree, "top qbStylePropertiesDialog");
    ASSERT_FALSE(named.empty()) << tree << program->Output();
    EXPECT_TRUE(Contains(LineStarting(named, "top qbStylePropertiesDialog"), "New Paragraph Style")) << named;
    EXPECT_TRUE(Contains(named, "Paragraph style name:")) << named;
    Xdo({"type", "--delay", "40", "Chorus+Refrain"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("styles-new-style-named.png");
    Click(OKButtonLine(named));

    tree = WaitForTreeLine(*program, "top wxRichTextFormattingDialog");
    const std::string formatting = From(tree, "top wxRichTextFormattingDialog");
    ASSERT_FALSE(formatting.empty()) << tree << program->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("styles-new-style-formatting.png");
    Click(OKButtonLine(formatting));

    // Back on the page, the new style is listed and chosen.
    for (int i = 0; i < 40; ++i) {
        tree = WindowTree(*program);
        if (!Contains(tree, "top wxRichTextFormattingDialog"))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    ASSERT_FALSE(Contains(tree, "top wxRichTextFormattingDialog")) << tree;
    EXPECT_EQ(rowsBefore + 1, StyleRows(tree)) << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("styles-new-style-listed.png");
    Click(OKButtonLine(From(tree, "top qbProjectPropertiesDialog")));
    ASSERT_TRUE(WaitForActiveMainWindow(*program, 30)) << WindowTree(*program);

    Xdo({"key", "ctrl+s"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
    qbQuobeProjectData data;
    ASSERT_TRUE(StoredProjectData(path, data));
    EXPECT_EQ(1, SheetsWithParagraphStyle(data, wxT("ChorusAndRefrain")));
    EXPECT_EQ(0, SheetsWithParagraphStyle(data, wxT("Chorus+Refrain")));

    // Opened again, the program lists it on the Styles page.
    program = StartProbed({"Meadow Songs.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Meadow Songs - Quobe"), "Meadow Songs - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"First Song\""), "item \"First Song\""));
    tree = openStylesPage(*program);
    EXPECT_EQ(rowsBefore + 1, StyleRows(tree)) << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("styles-new-style-reopened.png");
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program, 30)) << WindowTree(*program);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace
