// The preset manager's Exceptions page in the real program: a library's exceptions are listed
// there with their preset and their text, from the Apply Presets dialog's Manage Presets.
#include "QuobeProgramDriver.h"

#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"

#include <algorithm>

using namespace quobe::test::program;

namespace {

class PresetExceptionsProgramTest : public QuobeUserPath
{
};

void StoreHouseStyle(qbProject& project)
{
    wxRichTextAdvancedFindPresetLibrary house("House style");
    wxRichTextAdvancedFindPreset preset;
    preset.SetName("colour to color");
    preset.SetSearchText("colour");
    preset.SetReplaceText("color");
    house.GetPresets().Add(preset);
    house.GetExceptions().Add(wxRichTextAdvancedFindException("colour to color", "The colour of rain", true, false));
    project.GetProjectData().m_findPresetCollection.Add(house);
    project.SetModified(true);
}

} // namespace

TEST_F(PresetExceptionsProgramTest, TheExceptionsPageListsTheLibrarysExceptions)
{
    const wxString path = folder.File("work/Book.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"), StoreHouseStyle);
    ASSERT_TRUE(program);
    for (int i = 0; i < 120 && !DisplayFocusInMainWindow(program->Pid()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_TRUE(ChooseMenuItem(*program, "Format > Book > Apply Find and Replace Presets..."));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Apply Presets")) << WindowTree(*program);
    Xdo({"key", "--clearmodifiers", "alt+m"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Find and Replace Presets")) << WindowTree(*program);
    // The project's library comes after the global ones; a click on it chooses it.
    std::string tree = WaitForTreeLine(*program, "Project/House style\"");
    std::string libraries = LineWithAll(tree, {"Project/House style\""});
    const size_t itemsAt = libraries.find(" items=\"");
    ASSERT_NE(std::string::npos, itemsAt) << tree;
    const std::string items = libraries.substr(itemsAt + 8, libraries.find('"', itemsAt + 8) - itemsAt - 8);
    const std::string last = std::to_string(std::count(items.begin(), items.end(), '|'));
    const std::string marker = " item-at=\"";
    const size_t placesAt = libraries.find(marker);
    ASSERT_NE(std::string::npos, placesAt) << libraries;
    const size_t place = libraries.find("|" + last + ":", placesAt);
    const size_t start = place != std::string::npos ? place + 1 : libraries.find(last + ":", placesAt);
    ASSERT_NE(std::string::npos, start) << libraries;
    const std::string point = libraries.substr(start + last.size() + 1);
    Xdo({"mousemove", "--sync", point.substr(0, point.find(',')), std::to_string(std::atoi(point.c_str() + point.find(',') + 1))});
    Xdo({"click", "1"});
    for (int i = 0; i < 40 && !Contains(libraries, "House style\" selected=" + last); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
        libraries = LineWithAll(tree, {"Project/House style\""});
    }
    ASSERT_TRUE(Contains(libraries, "House style\" selected=" + last)) << tree;

    // The Exceptions tab shows the library's one exception.
    const std::string notebook = LineWithAll(tree, {"pages=\"Presets|Exceptions\""});
    const size_t tab = notebook.find("Exceptions:");
    ASSERT_NE(std::string::npos, tab) << tree;
    const std::string tabPoint = notebook.substr(tab + 11);
    Xdo({"mousemove", "--sync", tabPoint.substr(0, tabPoint.find(',')),
         std::to_string(std::atoi(tabPoint.c_str() + tabPoint.find(',') + 1))});
    Xdo({"click", "1"});
    std::string list;
    for (int i = 0; i < 40 && !Contains(list, "onscreen=1"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
        list = LineWithAll(tree, {"window wxRichTextAdvancedFindExceptionListBox"});
    }
    EXPECT_TRUE(Contains(list, "onscreen=1")) << tree;
    EXPECT_EQ(1, Field(list, "count")) << list;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("preset-manager-exceptions.png");

    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Apply Presets")) << WindowTree(*program);
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    program->Kill();
}
