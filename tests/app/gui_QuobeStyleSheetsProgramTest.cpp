// Style mappings and style sheets in the project properties of the real program: F4, the
// Accessibility page's Add opens the Style Mapping dialog, a heading pattern and its Epub type go
// in; the Styles page's add-sheet button makes a new sheet from the standard styles, which the
// Style Options tab offers at once as the scraps sheet; OK and Ctrl+S keep all in the saved project.
#include "QuobeProgramDriver.h"

#include "project/qbQuobeProjectData.h"

using namespace quobe::test::program;

namespace {

std::string DialogLines(const std::string& tree, const std::string& top = "top qbProjectPropertiesDialog")
{
    std::string text;
    for (const std::string& line : LinesBelow(tree, top))
        text += line + "\n";
    return text;
}

const char* const kAddMappingTip = "tip=\"Adds a new mapping item.\"";
const char* const kStylePatternTip = "tip=\"A style pattern to match a heading or character style.\"";
const char* const kEpubTypeTip = "tip=\"An optional Epub type.\"";
const char* const kAddSheetTip = "tip=\"Add a new style sheet.\"";
const char* const kNameTip = "tip=\"The style name.\"";
const char* const kScrapsTip =
    "tip=\"The style sheet used for documents other than text sections and fixed layout pages.\"";

class QuobeStyleSheetsPath : public QuobeUserPath
{
protected:
    // The dialog's page of that title chosen; answers the tree once the control with the tip is on
    // the screen.
    std::string ShowPage(ChildProcess& program, const std::string& title, const std::string& tip)
    {
        std::string tree = WindowTree(program);
        const std::string page = LineWithAll(DialogLines(tree), {"item \"" + title + "\"", " at="});
        EXPECT_FALSE(page.empty()) << tree;
        if (page.empty())
            return tree;
        ClickAt(page);
        for (int i = 0; i < 120 && program.IsRunning(); ++i) {
            tree = WindowTree(program);
            if (!LineWithAll(DialogLines(tree), {tip, "onscreen=1"}).empty())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return tree;
    }
    // Clicks the field and types the text, waiting until the field holds it.
    std::string TypeInto(ChildProcess& program, const std::string& field, const std::string& text)
    {
        ClickAt(field);
        Xdo({"key", "ctrl+a"});
        Xdo({"type", "--delay", "30", text});
        return WaitForTreeLine(program, "\"" + text + "\"", 10);
    }};

TEST_F(QuobeStyleSheetsPath, AMappingAddedOnTheAccessibilityPageAndANewStyleSheetAreSaved)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Styles.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);

    Xdo({"key", "F4"});
    std::string tree = WaitForTreeLine(*program, "top qbProjectPropertiesDialog");
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Project Properties")) << tree;

    // The mapping dialog from the Accessibility page's Add.
    tree = ShowPage(*program, "Accessibility", kAddMappingTip);
    ASSERT_FALSE(LineWithAll(DialogLines(tree), {kAddMappingTip, "onscreen=1"}).empty()) << tree;
    ClickAt(LineWithAll(DialogLines(tree), {kAddMappingTip}));
    tree = WaitForTreeLine(*program, "top qbSectionMappingItemDialog");
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Style Mapping")) << tree;
    tree = WindowTree(*program);
    const std::string mapping = DialogLines(tree, "top qbSectionMappingItemDialog");
    ASSERT_FALSE(LineWithAll(mapping, {kStylePatternTip}).empty()) << tree;
    tree = TypeInto(*program, LineWithAll(mapping, {kStylePatternTip}), "Chapter*");
    tree = TypeInto(*program, LineWithAll(DialogLines(tree, "top qbSectionMappingItemDialog"), {kEpubTypeTip}),
                    "chapter");
    Screenshot("style-mapping.png");
    ClickAt(OKButtonLine(TreeFrom(WindowTree(*program), "top qbSectionMappingItemDialog")));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Project Properties")) << WindowTree(*program);
    tree = WaitForTreeLine(*program, "\"Chapter*\"", 10);
    Screenshot("style-mapping-added.png");

    // A new sheet from the Styles page.
    tree = ShowPage(*program, "Styles", kAddSheetTip);
    ASSERT_FALSE(LineWithAll(DialogLines(tree), {kAddSheetTip, "onscreen=1"}).empty()) << tree;
    // The sheet buttons and the row under the lists keep the dialog within a small screen.
    const auto [width, height] = WindowSize(TreeFrom(tree, "top qbProjectPropertiesDialog"));
    EXPECT_GT(width, 0) << tree;
    EXPECT_LE(width, 1024) << LineStarting(tree, "top qbProjectPropertiesDialog");
    EXPECT_LE(height, 768) << LineStarting(tree, "top qbProjectPropertiesDialog");
    for (const char* tip : {"tip=\"Save stylesheet(s) to a file.\"", "tip=\"Show further options.\""})
        EXPECT_FALSE(LineWithAll(DialogLines(tree), {tip, "onscreen=1"}).empty()) << tip << "\n" << tree;
    Screenshot("styles-page-sheet-buttons.png");
    ClickAt(LineWithAll(DialogLines(tree), {kAddSheetTip}));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "New Style Sheet")) << WindowTree(*program);
    Xdo({"type", "--delay", "30", "Large Print"});
    tree = WaitForTreeLine(*program, "\"Large Print\"", 10);
    ASSERT_FALSE(LineWithAll(tree, {kNameTip, "\"Large Print\""}).empty()) << tree;
    ClickAt(OKButtonLine(TreeFrom(tree, "top qbStylePropertiesDialog")));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Project Properties")) << WindowTree(*program);
    tree = WaitForTreeLine(*program, "value=\"Large Print\"", 10);
    Screenshot("styles-page-new-sheet.png");

    // The new sheet is offered at once as the scraps sheet, on the Style Options tab.
    const std::string tabs = LineWithAll(DialogLines(tree), {"window wxNotebook", "|Style Options:"});
    ASSERT_FALSE(tabs.empty()) << tree;
    const size_t from = tabs.find("|Style Options:") + std::string("|Style Options:").size();
    const std::string point = tabs.substr(from, tabs.find('|', from) - from);
    Xdo({"mousemove", "--sync", point.substr(0, point.find(',')), point.substr(point.find(',') + 1)});
    Xdo({"click", "1"});
    std::string scraps;
    for (int i = 0; i < 120 && scraps.empty() && program->IsRunning(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        scraps = LineWithAll(DialogLines(WindowTree(*program)), {kScrapsTip, "onscreen=1"});
    }
    ASSERT_FALSE(scraps.empty()) << WindowTree(*program);
    ClickAt(scraps);
    Xdo({"key", "ctrl+a"});
    // The probe shows a chooser's chosen row, not typed text; the keys reach the field before the
    // click on OK does, and the saved project tells whether the name picked the new row.
    Xdo({"type", "--delay", "30", "Large Print"});
    Screenshot("styles-page-scraps-sheet.png");
    ClickAt(OKButtonLine(TreeFrom(WindowTree(*program), "top qbProjectPropertiesDialog")));
    ASSERT_TRUE(BackInMainWindow(*program)) << WindowTree(*program);

    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    qbQuobeProjectData data;
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        data = qbQuobeProjectData();
        if (StoredProjectData(path, data) && data.m_styleSheets.FindSheet("Large Print"))
            break;
    }
    ASSERT_NE(nullptr, data.m_styleSheets.FindSheet("Large Print"));
    EXPECT_NE(nullptr, data.m_styleSheets.FindSheet("Large Print")->FindParagraphStyle("Normal"))
        << "the standard styles";
    EXPECT_EQ("Large Print", Utf8(data.m_scrapsStyleSheet));
    const auto& mappings = data.m_accessibilitySettings.m_styleMappings;
    ASSERT_FALSE(mappings.empty());
    EXPECT_EQ("Chapter*", Utf8(mappings.back()->m_styleName));
    EXPECT_EQ("chapter", Utf8(mappings.back()->m_epubType));
    EXPECT_EQ("section", Utf8(mappings.back()->m_tag));
    EXPECT_EQ(1, mappings.back()->m_level);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace
