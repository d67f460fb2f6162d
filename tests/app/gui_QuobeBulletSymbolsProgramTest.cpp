// The bullet symbols of the Options page in the real program: F4, Options, the symbol button of the
// circle bullet, the next character chosen in the symbol picker, OK; the saved project holds the new
// symbol, and F7 writes it as the bullet of the book's bulleted list in the OpenDocument file, with the
// bullet font declared as a symbol font.
#include "QuobeProgramDriver.h"

#include "project/qbBuildConfiguration.h"

using namespace quobe::test::program;

namespace {

// The section's heading, then one paragraph of the standard bulleted list.
void StoreBulletedItem(qbProject& project, const wxString& title, const wxString& text)
{
    auto* section = wxDynamicCast(FindTitled(project.GetProjectRoot(), title), qbTextSectionScrap);
    if (!section)
        return;
    wxRichTextBuffer buffer;
    wxRichTextAttr heading;
    heading.SetParagraphStyleName("Heading 1");
    buffer.AddParagraph(title, &heading);
    wxRichTextAttr item;
    item.SetParagraphStyleName("Normal");
    item.SetListStyleName("Bullet List 1");
    item.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_STANDARD);
    item.SetBulletName("standard/circle");
    item.SetLeftIndent(60, 60);
    buffer.AddParagraph(text, &item);
    buffer.UpdateRanges();
    section->SetLoaded(true);
    section->StoreFromBuffer(buffer);
    section->SetModified(true);
}

} // namespace

TEST_F(QuobeUserPath, ABulletSymbolChosenOnTheOptionsPageIsSavedAndWrittenIntoTheOpenDocumentBook)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Lists.quobe");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("Shopping")}, [](qbProject& project) {
        project.GetProjectData().m_basicInfo.SetTitle(wxT("Lists"));
        StoreBulletedItem(project, wxT("Shopping"), wxT("Apples"));
        qbBuildConfiguration* book = project.GetProjectData().m_configurations.GetItem(0);
        book->SetAllFormatsEnabled(false);
        book->SetFormatEnabled("odt", true);
        project.SetCurrentConfigurationIndex(0);
        project.SetModified(true);
    }));
    auto program = StartProbed({Utf8(path)});
    ASSERT_EQ(WaitForTitle(*program, "Lists - Quobe"), "Lists - Quobe") << program->Output();

    // F4, the Options page: the circle bullet is shown on the symbol button.
    Xdo({"key", "F4"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Project Properties")) << WindowTree(*program);
    std::string tree = WindowTree(*program);
    const std::string item =
        LineWithAll(TreeFrom(tree, "top qbProjectPropertiesDialog"), {"item \"Options\"", " at="});
    ASSERT_FALSE(item.empty()) << tree;
    ClickAt(item);
    tree = WaitForTreeLine(*program, "label=\"\u2022\" shown=1 onscreen=1");
    const std::string button = LineWithAll(tree, {"window wxButton", "label=\"\u2022\"", "onscreen=1", " at="});
    ASSERT_FALSE(button.empty()) << tree;
    Screenshot("options-page-bullets.png");

    // The picker opens on the circle, its grid holding the keyboard; one step right is the
    // triangular bullet, which Insert takes.
    ClickAt(button);
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Symbols")) << WindowTree(*program);
    tree = WaitForTreeLine(*program, "field=\"2022 hex (8226 dec)\"");
    ASSERT_TRUE(Contains(TreeFrom(tree, "top wxSymbolPickerDialog"), "focus=1")) << tree;
    Xdo({"key", "Right"});
    tree = WaitForTreeLine(*program, "field=\"2023 hex (8227 dec)\"");
    ASSERT_TRUE(Contains(tree, "field=\"2023 hex (8227 dec)\"")) << tree;
    Screenshot("bullet-symbol-picker.png");
    const std::string insert =
        LineWithAll(TreeFrom(tree, "top wxSymbolPickerDialog"), {"window wxButton", "label=\"Insert\"", " at="});
    ASSERT_FALSE(insert.empty()) << tree;
    ClickAt(insert);
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Project Properties")) << WindowTree(*program);
    tree = WaitForTreeLine(*program, "label=\"\u2023\"");
    ASSERT_TRUE(Contains(tree, "label=\"\u2023\"")) << tree;
    Screenshot("options-page-chosen-bullet.png");
    const auto [okX, okY] = ClickPoint(OKButtonLine(TreeFrom(tree, "top qbProjectPropertiesDialog")));
    ASSERT_FALSE(okX.empty()) << tree;
    Xdo({"mousemove", "--sync", okX, okY});
    Xdo({"click", "1"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);

    // Saved with the project.
    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    wxString stored;
    for (int i = 0; i < 100 && stored != wxString(wxUniChar(0x2023)); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        qbQuobeProjectData data;
        if (StoredProjectData(path, data))
            stored = data.m_bulletInfo.GetSymbol("standard/circle");
    }
    EXPECT_EQ(wxString(wxUniChar(0x2023)), stored) << program->Output();

    // F7: the list's first level shows the triangular bullet in the bullet font, declared as a symbol font.
    Xdo({"key", "F7"});
    const wxString odt = folder.File("work/Lists.odt");
    ASSERT_TRUE(WaitForFile(*program, odt, 120)) << WindowTree(*program) << program->Output();
    WaitForTreeLine(*program, "Finished building " + Utf8(odt), 60);
    Screenshot("bullets-odt-compiled.png");
    const std::string styles = ZipEntries(odt)["styles.xml"];
    EXPECT_TRUE(Contains(styles, "<text:list-level-style-bullet text:level=\"1\" text:bullet-char=\"\u2023\">"))
        << styles;
    EXPECT_TRUE(Contains(styles, "<style:font-face style:name=\"Times New Roman\" svg:font-family=\"'Times New "
                                 "Roman'\" style:font-charset=\"x-symbol\"/>"))
        << styles;
    AnswerMessages();
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}
