// The Fixed Layout page of the project properties in the real program: F4, the page, a page width
// typed, the text objects' magnification region given its own zoom in the region dialog, OK, OK;
// Ctrl+S saves both. The dialogs fit a screen of 1024 by 768.
#include "QuobeProgramDriver.h"

#include "project/qbQuobeProjectData.h"

using namespace quobe::test::program;

namespace {

// These are pieces of the text lines in which the window tree describes windows and controls. The
// controls are recognised by their tooltips, so a reworded tooltip in the program has to be
// changed here too.
const char* const kProperties = "top qbProjectPropertiesDialog";
const char* const kRegionDialog = "top qbRegionPropertiesDialog";
const char* const kWidthTip = "tip=\"The page width.\"";
const char* const kInheritTip = "tip=\"Check to inherit properties from the page or project.\"";
const char* const kZoomTip = "tip=\"Magnifies the object by the specified amount.\"";

// Works the dialogs by keyboard and mouse as a user would, reading the window tree after each step
// to see that it took effect before the next keys are sent. What was saved is judged from the
// project data read back, not from the dialogs.
TEST_F(QuobeUserPath, TheFixedLayoutPagesSizeAndATextRegionSetInItsDialogAreSaved)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Fixed.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);

    std::string tree = OpenProjectPropertiesPage(*program, "Fixed Layout", {kWidthTip, "onscreen=1"});
    std::string dialog = LinesOfDialog(tree, kProperties);
    ASSERT_FALSE(LineWithAll(dialog, {kWidthTip, "onscreen=1"}).empty()) << tree;
    // A new project starts at 512, so the 1024 typed below is a real change.
    EXPECT_TRUE(Contains(LineWithAll(dialog, {kWidthTip}), "field=\"512\"")) << dialog;
    const auto [width, height] = WindowSize(TreeFrom(tree, kProperties));
    EXPECT_LE(width, 1024);
    EXPECT_LE(height, 768);
    Screenshot("fixed-layout-page.png");

    // By the labels' keys: Page width, then the text objects' button.
    Xdo({"key", "alt+w"});
    // Up to 40 looks, 250 ms apart, make about ten seconds. Keys go to whatever has the focus, so
    // typing has to wait for the field.
    for (int i = 0; i < 40 && !Contains(LineWithAll(dialog, {kWidthTip}), "focus=1"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        dialog = LinesOfDialog(WindowTree(*program), kProperties);
    }
    ASSERT_TRUE(Contains(LineWithAll(dialog, {kWidthTip}), "focus=1")) << dialog;
    // Selecting the old value lets the typing replace it; otherwise the new digits would join the
    // 512.
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "30", "1024"});
    tree = WaitForTreeLine(*program, "field=\"1024\"", 10);
    ASSERT_TRUE(Contains(tree, "field=\"1024\"")) << tree;

    // The region dialog for text objects: it opens inheriting, everything below greyed.
    Xdo({"key", "alt+t"});
    tree = WaitForTreeLine(*program, kRegionDialog);
    // Being in the tree is not enough: the dialog must also have the focus before keys are meant
    // for it. The tree is then read afresh, as the earlier one may predate that.
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Text Region Properties")) << tree;
    tree = WindowTree(*program);
    std::string region = LinesOfDialog(tree, kRegionDialog);
    EXPECT_TRUE(Contains(LineWithAll(region, {kInheritTip}), "checked=1")) << region;
    EXPECT_TRUE(Contains(LineWithAll(region, {kZoomTip}), "disabled=1")) << region;
    Screenshot("fixed-layout-text-region.png");
    // The first control holds the keyboard: space unticks it.
    for (int i = 0; i < 40 && !Contains(LineWithAll(region, {kInheritTip}), "focus=1"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        region = LinesOfDialog(WindowTree(*program), kRegionDialog);
    }
    ASSERT_TRUE(Contains(LineWithAll(region, {kInheritTip}), "focus=1")) << region;
    Xdo({"key", "space"});
    // The zoom field is greyed while the region inherits, so its becoming enabled shows that the
    // space key unticked the box.
    for (int i = 0; i < 40 && Contains(LineWithAll(region, {kZoomTip}), "disabled=1"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        region = LinesOfDialog(WindowTree(*program), kRegionDialog);
    }
    ASSERT_FALSE(Contains(LineWithAll(region, {kZoomTip}), "disabled=1")) << region;
    ClickAt(LineWithAll(region, {kZoomTip}));
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "30", "300"});
    tree = WaitForTreeLine(*program, "field=\"300\"", 10);
    Screenshot("fixed-layout-text-region-edited.png");
    const auto [regionWidth, regionHeight] = WindowSize(TreeFrom(tree, kRegionDialog));
    EXPECT_LE(regionWidth, 1024);
    EXPECT_LE(regionHeight, 768);
    // The project properties dialog is still open with an OK of its own, so the button is looked
    // for in the region dialog's part of the tree.
    ClickAt(OKButtonLine(TreeFrom(tree, kRegionDialog)));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Project Properties")) << WindowTree(*program);
    // The condition tells by the page width whether the stored data is the new one. The region is
    // left out of it and checked below, so a lost region setting shows as a failure of its own.
    const qbQuobeProjectData data = ConfirmAndSave(*program, kProperties, path, [](const qbQuobeProjectData& stored) {
        return stored.m_fixedLayoutSettings.m_pageWidth == "1024";
    });
    EXPECT_EQ("1024", Utf8(data.m_fixedLayoutSettings.m_pageWidth));
    const qbFixedLayoutRegionProperties& text = data.m_regionSettings.GetTextRegion();
    // Both values matter: the zoom of 300 is the region's own setting once inheriting is off.
    EXPECT_FALSE(text.m_inherit);
    EXPECT_EQ(300, text.m_zoomFactor);
    EXPECT_TRUE(data.m_regionSettings.GetImageRegion().m_inherit) << "the picture region is untouched";
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace
