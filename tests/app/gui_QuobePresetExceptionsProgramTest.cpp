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

namespace {

// The line of the manager's library list, once it lists the labels and has the selected entry.
std::string LibraryListLine(const std::string& tree)
{
    return LineWithAll(TreeFrom(tree, "top wxRichTextAdvancedFindPresetManagerDialog"),
                       {"window wxListBox", "item-at="});
}

} // namespace

// The writer exports both libraries to a preset file from the manager and imports the file back
// into the project's presets: the library of a taken name comes back under a free one, with its
// preset shown as an HTML row. Keys only, each pressed once the window it needs has the focus.
TEST_F(PresetExceptionsProgramTest, ALibraryExportedToAFileIsImportedBackUnderAFreeName)
{
    const wxString path = folder.File("work/Book.quobe");
    const wxString exported = folder.File("house.qfpresets");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"), StoreHouseStyle);
    ASSERT_TRUE(program);
    for (int i = 0; i < 120 && !DisplayFocusInMainWindow(program->Pid()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_TRUE(ChooseMenuItem(*program, "Format > Book > Apply Find and Replace Presets..."));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Apply Presets")) << WindowTree(*program);
    Xdo({"key", "--clearmodifiers", "alt+m"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Find and Replace Presets")) << WindowTree(*program);
    WaitForTreeLine(*program, "Project/House style\"");

    // Whether a control of the manager has the keyboard, as its line says.
    const auto focused = [&](const std::string& kind, const std::string& detail) {
        return Contains(LineWithAll(TreeFrom(WindowTree(*program), "top wxRichTextAdvancedFindPresetManagerDialog"),
                                    {kind, detail}),
                        "focus=1");
    };
    const auto waitForFocus = [&](const std::string& kind, const std::string& detail) {
        for (int i = 0; i < 60; ++i) {
            if (focused(kind, detail))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return false;
    };
    // Tab until the control has the keyboard, never more often than the manager has controls;
    // each key waits until the one before has moved the focus.
    const auto tabTo = [&](const std::string& kind, const std::string& detail, const char* key) {
        for (int i = 0; i < 16; ++i) {
            if (focused(kind, detail))
                return true;
            const std::string before = WindowTree(*program);
            Xdo({"key", "--clearmodifiers", key});
            for (int j = 0; j < 30 && WindowTree(*program) == before; ++j)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return waitForFocus(kind, detail);
    };
    // A dialog of the class, once it is shown and the display's keyboard is in a window titled with
    // the program's name that is not the main window (the choice dialogs have that caption).
    const auto waitForCaptionDialog = [&](const std::string& top) {
        for (int i = 0; i < 120; ++i) {
            if (!LineStarting(WindowTree(*program), "top " + top).empty() &&
                DisplayFocusInWindowTitled(program->Pid(), "Quobe") && !DisplayFocusInMainWindow(program->Pid()))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return false;
    };

    // The project's library is chosen in the list by keys.
    ASSERT_TRUE(tabTo("window wxListBox", "item-at=", "shift+Tab")) << WindowTree(*program);
    Xdo({"key", "End"});
    std::string libraries;
    for (int i = 0; i < 40 && !Contains(libraries, "selected=1"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        libraries = LibraryListLine(WindowTree(*program));
    }
    ASSERT_TRUE(Contains(libraries, "selected=1")) << libraries;

    // Export: both libraries stay ticked, the file is named in the file dialog.
    ASSERT_TRUE(tabTo("window wxBitmapButton", "tip=\"Saves preset library to a file.\"", "Tab")) << WindowTree(*program);
    Xdo({"key", "space"});
    ASSERT_TRUE(waitForCaptionDialog("wxMultipleChoiceDialog")) << WindowTree(*program);
    Screenshot("preset-export-choice.png");
    // Return would press the focused Check All: OK by its mnemonic.
    Xdo({"key", "--clearmodifiers", "alt+o"});
    ASSERT_NO_FATAL_FAILURE(ChooseFile(*program, "Choose a preset file", Utf8(exported)));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Find and Replace Presets")) << WindowTree(*program);
    AdvancedFindPresetLibraryArray written;
    ASSERT_TRUE(ReadPresetFile(written, exported));
    ASSERT_EQ(2u, written.GetCount());
    EXPECT_EQ("House style", written[1]->GetName());
    ASSERT_EQ(1u, written[1]->GetPresets().GetCount());
    EXPECT_EQ("colour", written[1]->GetPresets()[0]->GetSearchText());
    EXPECT_EQ(1u, written[1]->GetExceptions().GetCount());

    // Import: both libraries, into the project's category, added rather than merged.
    ASSERT_TRUE(tabTo("window wxBitmapButton", "tip=\"Imports a preset library from a file.\"", "shift+Tab")) << WindowTree(*program);
    Xdo({"key", "space"});
    ASSERT_NO_FATAL_FAILURE(ChooseFile(*program, "Choose a preset file", Utf8(exported)));
    ASSERT_TRUE(waitForCaptionDialog("wxMultipleChoiceDialog")) << WindowTree(*program);
    Xdo({"key", "--clearmodifiers", "alt+o"});
    ASSERT_TRUE(waitForCaptionDialog("wxSingleChoiceDialog")) << WindowTree(*program);
    Screenshot("preset-import-category.png");
    Xdo({"key", "Down"});
    std::string categories;
    for (int i = 0; i < 40 && !Contains(categories, "selected=1"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        categories = LineWithAll(TreeFrom(WindowTree(*program), "top wxSingleChoiceDialog"), {"window wxListBox"});
    }
    ASSERT_TRUE(Contains(categories, "items=\"Global|Project\"") && Contains(categories, "selected=1")) << categories;
    Xdo({"key", "Return"});
    // The merge question is the toolkit's own message box, titled with the program's name.
    bool asked = false;
    for (int i = 0; i < 120 && !asked; ++i) {
        for (const ShownWindow& window : WindowsOf(program->Pid()))
            asked = asked || window.title == "Quobe";
        if (!asked)
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    ASSERT_TRUE(asked) << WindowTree(*program);
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Quobe"));
    Screenshot("preset-import-merge-question.png");
    Xdo({"key", "--clearmodifiers", "alt+n"});

    const std::string added = "items=\"Global/Default Presets|Project/House style|Project/Default Presets|"
                              "Project/House style 1\"";
    for (int i = 0; i < 60 && !Contains(libraries, added); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        libraries = LibraryListLine(WindowTree(*program));
    }
    ASSERT_TRUE(Contains(libraries, added)) << libraries;

    // The imported library's preset is listed as its HTML row.
    ASSERT_TRUE(tabTo("window wxListBox", "item-at=", "shift+Tab")) << WindowTree(*program);
    Xdo({"key", "End"});
    std::string presets;
    for (int i = 0; i < 40 && !(Contains(libraries, "selected=3") && Contains(presets, "count=1")); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        const std::string tree = WindowTree(*program);
        libraries = LibraryListLine(tree);
        presets = LineWithAll(tree, {"window wxRichTextAdvancedFindPresetListBox"});
    }
    EXPECT_TRUE(Contains(libraries, "selected=3")) << libraries;
    EXPECT_TRUE(Contains(presets, "count=1")) << presets;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("preset-import-added.png");

    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Apply Presets")) << WindowTree(*program);
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    program->Kill();
}
