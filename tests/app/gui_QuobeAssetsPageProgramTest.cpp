// The Assets page of the project properties in the real program: F4, the page, the project-wide
// assets switched on, an asset added by name with its text and keyword typed, OK; Ctrl+S saves it
// with the project, and the dialog fits a screen of 1024 by 768.
#include "QuobeProgramDriver.h"

#include "project/qbQuobeProjectData.h"

using namespace quobe::test::program;

namespace {

// Drives the running program with synthetic keys and clicks and reads its state back as a text
// dump of its windows, in which a control is found by parts of its line, such as its tip. Input
// goes to whatever holds the keyboard, so the steps wait for the dialog, the enabled control or
// the focus they need before they type. The edits build on each other: the switch enables the Add
// button, the named asset opens its editor, and the keyword follows. At the end the stored project
// data is compared with what was typed.
const char* const kProperties = "top qbProjectPropertiesDialog";
const char* const kListTip = "tip=\"Templates and other assets.\"";
// The closing quote is left out on purpose: only the start of the tip has to match.
const char* const kUseTip = "tip=\"Project assets provide";
const char* const kAddTip = "tip=\"Creates a new asset.\"";
const char* const kKeywordTip = "tip=\"The name of the block that the asset will replace.\"";

TEST_F(QuobeUserPath, AnAssetAddedOnTheAssetsPageIsSavedWithTheProject)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Assets.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    // Waits until the control with the tip is enabled.
    const auto WaitForEnabled = [this](ChildProcess& process, const std::string& tip) {
        std::string dialog;
        // At most 120 polls with 250 ms between them, so about 30 seconds plus the time the dumps
        // take; a program that has ended stops the wait early.
        for (int i = 0; i < 120 && process.IsRunning(); ++i) {
            dialog = LinesOfDialog(WindowTree(process), kProperties);
            const std::string line = LineWithAll(dialog, {tip});
            // An empty line means the control is not in the dump yet. It has no "disabled=1"
            // either, so without the first test a missing control would pass for an enabled one.
            if (!line.empty() && !Contains(line, "disabled=1"))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        // After a timeout this is simply the last dump; the caller gets no separate sign that the
        // control stayed disabled.
        return dialog;
    };

    std::string tree = OpenProjectPropertiesPage(*program, "Assets", {kListTip, "onscreen=1"});
    std::string dialog = LinesOfDialog(tree, kProperties);
    ASSERT_FALSE(LineWithAll(dialog, {kListTip, "onscreen=1"}).empty()) << tree;
    // Unticked at first, so the "checked=1" awaited further down can only come from Alt+U.
    EXPECT_TRUE(Contains(LineWithAll(dialog, {kUseTip}), "checked=0")) << dialog;
    tree = WindowTree(*program);
    const auto [width, height] = WindowSize(TreeFrom(tree, kProperties));
    EXPECT_LE(width, 1024);
    EXPECT_LE(height, 768);
    Screenshot("assets-page.png");

    // Alt+U ticks the switch by its label's key; the asset buttons come alive.
    ClickAt(LineWithAll(dialog, {kListTip}));
    Xdo({"key", "alt+u"});
    dialog = WaitForDialogLine(*program, kProperties, {kUseTip, "checked=1"});
    ASSERT_FALSE(LineWithAll(dialog, {kUseTip, "checked=1"}).empty()) << dialog;
    dialog = WaitForEnabled(*program, kAddTip);
    ClickAt(LineWithAll(dialog, {kAddTip}));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "New Asset")) << WindowTree(*program);
    Xdo({"type", "--delay", "30", "Extra CSS"});
    // The name must have arrived in the field before Return confirms it, or a shortened name could
    // be taken.
    tree = WaitForTreeLine(*program, "field=\"Extra CSS\"", 10);
    ASSERT_TRUE(Contains(tree, "field=\"Extra CSS\"")) << tree;
    Screenshot("assets-new-asset.png");
    Xdo({"key", "Return"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Project Properties")) << WindowTree(*program);
    dialog = WaitForDialogLine(*program, kProperties, {"Extra CSS"});
    ASSERT_TRUE(Contains(dialog, "Extra CSS")) << dialog;

    // The new asset's editor holds the keyboard; then its keyword.
    Xdo({"type", "--delay", "30", "body { color: navy }"});
    dialog = WaitForEnabled(*program, kKeywordTip);
    ClickAt(LineWithAll(dialog, {kKeywordTip}));
    // Up to 10 seconds of pauses for the focus to move. Typed too early, the keyword would end up
    // in the asset's text.
    for (int i = 0; i < 40 && !Contains(LineWithAll(dialog, {kKeywordTip}), "focus=1"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        dialog = LinesOfDialog(WindowTree(*program), kProperties);
    }
    ASSERT_TRUE(Contains(LineWithAll(dialog, {kKeywordTip}), "focus=1")) << dialog;
    Xdo({"type", "--delay", "30", "HEAD"});
    dialog = WaitForDialogLine(*program, kProperties, {kKeywordTip, "field=\"HEAD\""});
    ASSERT_FALSE(LineWithAll(dialog, {kKeywordTip, "field=\"HEAD\""}).empty()) << dialog;
    Screenshot("assets-page-edited.png");

    // Two assets are the sign of the edited project: the template that was there before and the
    // one added here.
    const qbQuobeProjectData data = ConfirmAndSave(*program, kProperties, path, [](const qbQuobeProjectData& stored) {
        return stored.m_htmlAssets.GetCount() == 2;
    });
    const qbHtmlAssetFragments& assets = data.m_htmlAssets;
    EXPECT_TRUE(assets.GetEnabled());
    // Stops the test on any other count, since the fragments are read by index 0 and 1 below.
    ASSERT_EQ(2u, assets.GetCount());
    EXPECT_EQ("HTML Template", Utf8(assets.GetFragments()[0].m_name));
    const qbHtmlAssetFragment& added = assets.GetFragments()[1];
    EXPECT_EQ("Extra CSS", Utf8(added.m_name));
    EXPECT_EQ("HEAD", Utf8(added.m_keyword));
    EXPECT_EQ("body { color: navy }", Utf8(added.m_text));
    EXPECT_EQ("", Utf8(added.m_type)) << "a new asset has no type until one is chosen";
    EXPECT_TRUE(added.m_enabled);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace
