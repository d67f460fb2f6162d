// A book section's properties in the real program: Document Properties on the open section, every
// page of the dialog looked at (it fits a screen of 1024 by 768), the title changed and OK; the
// navigator shows the new title, and the editor's Ctrl+Z and Ctrl+Y take it back and bring it again
// as one step.
#include "QuobeProgramDriver.h"

#include "project/qbModule.h"

#include <sstream>

using namespace quobe::test::program;

namespace {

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

} // namespace

TEST_F(QuobeUserPath, SectionPropertiesRenameTheSectionAsOneStepOfItsEditorsUndo)
{
    const wxString path = folder.File("work/Harbour.quobe");
    auto program = StartOnSection(path, {wxT("Chapter One")}, wxT("Chapter One"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(ProbeRequest(*program, "command", std::to_string(qbID_DOCUMENT_PROPERTIES)));
    std::string tree = WaitForTreeLine(*program, "top qbTextSectionPropertiesDialog");
    ASSERT_TRUE(Contains(tree, "top qbTextSectionPropertiesDialog")) << tree << program->Output();
    ASSERT_TRUE(WaitForWindowTitled(*program, "Book Section Properties")) << WindowTree(*program);
    tree = WaitForTreeLine(*program, "tip=\"The section title.\"");
    std::string dialog = From(tree, "top qbTextSectionPropertiesDialog");
    std::istringstream geometry(dialog.substr(dialog.find("geometry ") + 9));
    int width = 0;
    int height = 0;
    char by = 0;
    geometry >> width >> by >> height;
    EXPECT_LE(width, 1024) << dialog;
    EXPECT_LE(height, 768) << dialog;
    Screenshot("section-properties-General.png");

    // Every page in turn, with the arrow keys on the tab strip, whose first tab is clicked for the
    // keyboard.
    const std::string notebook = LineWithAll(dialog, {"window wxNotebook"});
    const auto [size, centre] = std::make_pair(Size(notebook), ClickPoint(notebook));
    ASSERT_FALSE(centre.first.empty()) << notebook;
    const std::string tabX = std::to_string(std::stoi(centre.first) - size.first / 2 + 25);
    const std::string tabY = std::to_string(std::stoi(centre.second) - size.second / 2 + 12);
    Xdo({"mousemove", "--sync", tabX, tabY});
    Xdo({"click", "1"});
    for (const char* page : {"Notes", "CSS", "JavaScript", "Page"}) {
        Xdo({"key", "--clearmodifiers", "Right"});
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Screenshot(std::string("section-properties-") + page + ".png");
    }
    tree = WindowTree(*program);
    EXPECT_TRUE(Contains(tree, "label=\"&Enable page properties for this section\" shown=1 onscreen=1"))
        << tree;
    for (int i = 0; i < 4; ++i)
        Xdo({"key", "--clearmodifiers", "Left"});
    tree = WaitForTreeLine(*program, "tip=\"The section title.\" shown=1 onscreen=1");
    dialog = From(tree, "top qbTextSectionPropertiesDialog");
    Click(LineWithAll(dialog, {"wxTextCtrl", "tip=\"The section title.\""}));
    Xdo({"key", "--clearmodifiers", "ctrl+a"});
    Xdo({"type", "--delay", "30", "Opening Chapter"});
    Click(OKButtonLine(dialog));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Opening Chapter\""), "item \"Opening Chapter\""))
        << WindowTree(*program);

    // The editor has the keyboard again; its undo takes the whole change back.
    ASSERT_FALSE(Contains(WaitForEditor(*program), "top ")) << "the editor has the keyboard";
    Xdo({"key", "--clearmodifiers", "ctrl+z"});
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Chapter One\""), "item \"Chapter One\""))
        << WindowTree(*program);
    Xdo({"key", "--clearmodifiers", "ctrl+y"});
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Opening Chapter\""), "item \"Opening Chapter\""))
        << WindowTree(*program);
    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}
