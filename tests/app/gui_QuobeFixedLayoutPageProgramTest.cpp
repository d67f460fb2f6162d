// The Fixed Layout page of the project properties in the real program: F4, the page, a page width
// typed, the text objects' magnification region given its own zoom in the region dialog, OK, OK;
// Ctrl+S saves both. The dialogs fit a screen of 1024 by 768.
#include "QuobeProgramDriver.h"

#include "project/qbQuobeProjectData.h"

#include <sstream>

using namespace quobe::test::program;

namespace {

std::string LinesOf(const std::string& tree, const std::string& top)
{
    std::string text;
    for (const std::string& line : LinesBelow(tree, top))
        text += line + "\n";
    return text;
}

const char* const kProperties = "top qbProjectPropertiesDialog";
const char* const kRegionDialog = "top qbRegionPropertiesDialog";
const char* const kWidthTip = "tip=\"The page width.\"";
const char* const kInheritTip = "tip=\"Check to inherit properties from the page or project.\"";
const char* const kZoomTip = "tip=\"Magnifies the object by the specified amount.\"";

// Width and height of a top-level window's line.
wxSize Geometry(const std::string& tree, const std::string& top)
{
    const std::string line = TreeFrom(tree, top);
    std::istringstream geometry(line.substr(line.find("geometry ") + 9));
    int width = 0;
    int height = 0;
    char by = 0;
    geometry >> width >> by >> height;
    return wxSize(width, height);
}

TEST_F(QuobeUserPath, TheFixedLayoutPagesSizeAndATextRegionSetInItsDialogAreSaved)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Fixed.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);

    Xdo({"key", "F4"});
    std::string tree = WaitForTreeLine(*program, kProperties);
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Project Properties")) << tree;
    tree = WindowTree(*program);
    const std::string item = LineWithAll(LinesOf(tree, kProperties), {"item \"Fixed Layout\"", " at="});
    ASSERT_FALSE(item.empty()) << tree;
    ClickAt(item);
    for (int i = 0; i < 120 && program->IsRunning(); ++i) {
        tree = WindowTree(*program);
        if (!LineWithAll(LinesOf(tree, kProperties), {kWidthTip, "onscreen=1"}).empty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    std::string dialog = LinesOf(tree, kProperties);
    ASSERT_FALSE(LineWithAll(dialog, {kWidthTip, "onscreen=1"}).empty()) << tree;
    EXPECT_TRUE(Contains(LineWithAll(dialog, {kWidthTip}), "field=\"512\"")) << dialog;
    const wxSize size = Geometry(tree, kProperties);
    EXPECT_LE(size.x, 1024);
    EXPECT_LE(size.y, 768);
    Screenshot("fixed-layout-page.png");

    // By the labels' keys: Page width, then the text objects' button.
    Xdo({"key", "alt+w"});
    for (int i = 0; i < 40 && !Contains(LineWithAll(dialog, {kWidthTip}), "focus=1"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        dialog = LinesOf(WindowTree(*program), kProperties);
    }
    ASSERT_TRUE(Contains(LineWithAll(dialog, {kWidthTip}), "focus=1")) << dialog;
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "30", "1024"});
    tree = WaitForTreeLine(*program, "field=\"1024\"", 10);
    ASSERT_TRUE(Contains(tree, "field=\"1024\"")) << tree;

    // The region dialog for text objects: it opens inheriting, everything below greyed.
    Xdo({"key", "alt+t"});
    tree = WaitForTreeLine(*program, kRegionDialog);
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Text Region Properties")) << tree;
    tree = WindowTree(*program);
    std::string region = LinesOf(tree, kRegionDialog);
    EXPECT_TRUE(Contains(LineWithAll(region, {kInheritTip}), "checked=1")) << region;
    EXPECT_TRUE(Contains(LineWithAll(region, {kZoomTip}), "disabled=1")) << region;
    Screenshot("fixed-layout-text-region.png");
    // The first control holds the keyboard: space unticks it.
    for (int i = 0; i < 40 && !Contains(LineWithAll(region, {kInheritTip}), "focus=1"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        region = LinesOf(WindowTree(*program), kRegionDialog);
    }
    ASSERT_TRUE(Contains(LineWithAll(region, {kInheritTip}), "focus=1")) << region;
    Xdo({"key", "space"});
    for (int i = 0; i < 40 && Contains(LineWithAll(region, {kZoomTip}), "disabled=1"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        region = LinesOf(WindowTree(*program), kRegionDialog);
    }
    ASSERT_FALSE(Contains(LineWithAll(region, {kZoomTip}), "disabled=1")) << region;
    ClickAt(LineWithAll(region, {kZoomTip}));
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "30", "300"});
    tree = WaitForTreeLine(*program, "field=\"300\"", 10);
    Screenshot("fixed-layout-text-region-edited.png");
    const wxSize regionSize = Geometry(tree, kRegionDialog);
    EXPECT_LE(regionSize.x, 1024);
    EXPECT_LE(regionSize.y, 768);
    ClickAt(OKButtonLine(TreeFrom(tree, kRegionDialog)));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Project Properties")) << WindowTree(*program);
    tree = WindowTree(*program);
    ClickAt(OKButtonLine(TreeFrom(tree, kProperties)));
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    for (int i = 0; i < 120 && program->IsRunning() && !DisplayFocusInMainWindow(program->Pid()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));

    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    qbQuobeProjectData data;
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        data = qbQuobeProjectData();
        if (StoredProjectData(path, data) && data.m_fixedLayoutSettings.m_pageWidth == "1024")
            break;
    }
    EXPECT_EQ("1024", Utf8(data.m_fixedLayoutSettings.m_pageWidth));
    const qbFixedLayoutRegionProperties& text = data.m_regionSettings.GetTextRegion();
    EXPECT_FALSE(text.m_inherit);
    EXPECT_EQ(300, text.m_zoomFactor);
    EXPECT_TRUE(data.m_regionSettings.GetImageRegion().m_inherit) << "the picture region is untouched";
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace
