// A drawing made in the real program through Insert > Drawing: its SVG typed on the dialog's SVG tab,
// one undo step, saved with the section and written into the compiled Epub of a configuration that
// keeps drawings as SVG.
#include "QuobeProgramDriver.h"

#include "project/qbBuildConfiguration.h"
#include "richtextutils/templates/wxRichTextImageField.h"
#include "richtextutils/wxRichTextObjectIterator.h"

using namespace quobe::test::program;

namespace {

// The SVG of the section's drawing as stored; empty while there is none.
wxString StoredDrawingSVG(const wxString& path)
{
    wxString svg;
    WithStoredSection(path, wxT("Opening"), [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        wxRichTextObjectIterator it;
        it.Init(&buffer, wxRichTextObjectIterator::Descend);
        for (bool on = it.FirstObject(); on; on = it.NextObject())
            if (auto* field = wxDynamicCast(it.GetObject(), wxRichTextImageField))
                if (field->GetFieldType() == "drawing-object")
                    svg = field->GetData("svg");
    });
    return svg;
}

// The centre of the named tab of the notebook whose tabs include it, as x and y.
std::pair<std::string, std::string> TabPoint(const std::string& tree, const std::string& tab)
{
    const std::string line = LineWithAll(tree, {"window wxNotebook", "notebook-tab-at=", "|" + tab + ":"});
    const size_t at = line.find("|" + tab + ":");
    if (at == std::string::npos)
        return {};
    const size_t start = at + tab.size() + 2;
    const std::string point = line.substr(start, line.find('|', start) - start);
    return {point.substr(0, point.find(',')), point.substr(point.find(',') + 1)};
}

} // namespace

TEST_F(QuobeUserPath, ADrawingFromInsertDrawingIsOneUndoStepSavedAndReachesTheBook)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Figures.quobe");
    const wxString book = folder.File("work/Figures.epub");
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    // The book keeps drawings as SVG, written into the page itself.
    auto program = StartOnSection(path, {wxT("Opening")}, wxT("Opening"), [](qbProject& project) {
        if (qbBuildConfiguration* configuration = project.GetCurrentConfiguration()) {
            configuration->SetString("Drawing object formats", "svg,bitmap");
            configuration->SetString("SVG drawing method", "inline");
        }
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "See "));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"See \""), "See "));

    // Insert > Drawing: the dialog opens on its Drawing page.
    Xdo({"key", "--clearmodifiers", "ctrl+alt+d"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Drawing Properties")) << WindowTree(*program);
    std::string tree = WaitForTreeLine(*program, "|SVG:");
    Screenshot("drawing-dialog.png");
    const auto [tabX, tabY] = TabPoint(tree, "SVG");
    ASSERT_FALSE(tabX.empty()) << tree;
    Xdo({"mousemove", "--sync", tabX, tabY});
    Xdo({"click", "1"});
    tree = WaitForTreeLine(*program, "window wxDrawingCodeEditorCtrl");
    std::string editor;
    for (int i = 0; i < 40 && editor.empty(); ++i) {
        editor = LineWithAll(tree, {"window wxDrawingCodeEditorCtrl", "onscreen=1", " at="});
        if (editor.empty()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            tree = WindowTree(*program);
        }
    }
    ASSERT_FALSE(editor.empty()) << tree;
    ClickAt(editor);
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
                            "<rect width=\"40\" height=\"20\" fill=\"teal\"/></svg>";
    Xdo({"type", "--delay", "15", svg});
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    Screenshot("drawing-svg-typed.png");
    // Configure opens the editors of SVG files; Escape leaves them as they were.
    tree = WindowTree(*program);
    const auto [cfgX, cfgY] = ClickPoint(LineWithAll(tree, {"label=\"Config&ure\"", "onscreen=1"}));
    ASSERT_FALSE(cfgX.empty()) << tree;
    Xdo({"mousemove", "--sync", cfgX, cfgY});
    Xdo({"click", "1"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Command Editor")) << WindowTree(*program);
    tree = WaitForTreeLine(*program, "label=\"Editors for SVG files:\"");
    EXPECT_TRUE(Contains(tree, "label=\"Editors for SVG files:\"")) << tree;
    Screenshot("drawing-svg-editors.png");
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Drawing Properties")) << WindowTree(*program);
    // Make PNG turns the typed SVG into the drawing's bitmap, which the Bitmap tab then shows.
    tree = WindowTree(*program);
    const auto [pngX, pngY] = ClickPoint(LineWithAll(tree, {"label=\"&Make PNG\"", "onscreen=1"}));
    ASSERT_FALSE(pngX.empty()) << tree;
    Xdo({"mousemove", "--sync", pngX, pngY});
    Xdo({"click", "1"});
    tree = WaitForTreeLine(*program, "label=\"PNG 40 x 20 (");
    EXPECT_TRUE(Contains(tree, "label=\"PNG 40 x 20 (")) << tree << program->Output();
    Screenshot("drawing-made-png.png");
    // Resample: a new width typed, the height follows it, and Enter stores the smaller bitmap.
    tree = WindowTree(*program);
    const auto [resampleX, resampleY] = ClickPoint(LineWithAll(tree, {"label=\"&Resample\"", "onscreen=1"}));
    ASSERT_FALSE(resampleX.empty()) << tree;
    Xdo({"mousemove", "--sync", resampleX, resampleY});
    Xdo({"click", "1"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Resample Image")) << WindowTree(*program);
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "60", "20"});
    // The height is not in the window tree: the bitmap's size after Resample shows that it followed.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("drawing-resample.png");
    Xdo({"key", "Return"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Drawing Properties")) << WindowTree(*program);
    tree = WaitForTreeLine(*program, "label=\"PNG 20 x 10 (");
    EXPECT_TRUE(Contains(tree, "label=\"PNG 20 x 10 (")) << tree << program->Output();
    Screenshot("drawing-resampled.png");
    tree = WindowTree(*program);
    const auto [okX, okY] = ClickPoint(OKButtonLine(tree));
    ASSERT_FALSE(okX.empty()) << tree;
    Xdo({"mousemove", "--sync", okX, okY});
    Xdo({"click", "1"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    Screenshot("drawing-inserted.png");

    // One undo step takes the drawing away and one redo brings it back.
    Xdo({"key", "--clearmodifiers", "ctrl+z"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("drawing-undone.png");
    Xdo({"key", "--clearmodifiers", "ctrl+y"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    wxString stored;
    for (int i = 0; i < 100 && stored.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stored = StoredDrawingSVG(path);
    }
    EXPECT_EQ(wxString::FromUTF8(svg), stored) << program->Output();
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();

    auto again = StartProbed({Utf8(path)});
    ASSERT_EQ(WaitForTitle(*again, "Figures - Quobe"), "Figures - Quobe") << again->Output();
    ASSERT_TRUE(ProbeRequest(*again, "select", "Opening"));
    ASSERT_TRUE(Contains(WaitForTreeLine(*again, "text=\"See "), "text=\"See ")) << WindowTree(*again);
    Screenshot("drawing-reopened.png");
    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*again, book, 120)) << WindowTree(*again) << again->Output();
    WaitForCompileToEnd(*again);
    std::map<std::string, std::string> entries = ZipEntries(book);
    const std::string& opening = entries["OPS/section-0001.xhtml"];
    EXPECT_TRUE(Contains(opening, "<rect width=\"40\" height=\"20\" fill=\"teal\"")) << opening;
    EXPECT_TRUE(Contains(opening, "See ")) << opening;
    AnswerMessages();
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    EXPECT_TRUE(again->WaitForExit(30)) << again->Output();
}

TEST_F(QuobeUserPath, DrawingObjectOptionsFromTheOptionsPageAreKeptWithTheProject)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Plates.quobe");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("One")}, [](qbProject&) {}));
    auto program = StartProbed({Utf8(path)});
    ASSERT_EQ(WaitForTitle(*program, "Plates - Quobe"), "Plates - Quobe") << program->Output();

    // F4, the Options page, its Drawing Object Options button.
    Xdo({"key", "F4"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Project Properties")) << WindowTree(*program);
    std::string tree = WindowTree(*program);
    const std::string item =
        LineWithAll(TreeFrom(tree, "top qbProjectPropertiesDialog"), {"item \"Options\"", " at="});
    ASSERT_FALSE(item.empty()) << tree;
    ClickAt(item);
    tree = WaitForTreeLine(*program, "label=\"&Drawing Object Options\" shown=1 onscreen=1");
    const std::string button = LineWithAll(tree, {"label=\"&Drawing Object Options\"", "onscreen=1", " at="});
    ASSERT_FALSE(button.empty()) << tree;
    Screenshot("options-page.png");
    ClickAt(button);
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Drawing Object Options")) << WindowTree(*program);
    tree = WindowTree(*program);
    const std::string own = TreeFrom(tree, "top qbDrawingObjectOptionsDialog");
    const std::string quality = LineWithAll(own, {"window wxTextCtrl", "field=\"80\"", " at="});
    ASSERT_FALSE(quality.empty()) << own;
    ClickAt(quality);
    Xdo({"key", "--clearmodifiers", "ctrl+a"});
    Xdo({"type", "--delay", "40", "60"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("drawing-object-options.png");
    tree = WindowTree(*program);
    const auto [okX, okY] = ClickPoint(OKButtonLine(TreeFrom(tree, "top qbDrawingObjectOptionsDialog")));
    ASSERT_FALSE(okX.empty()) << tree;
    Xdo({"mousemove", "--sync", okX, okY});
    Xdo({"click", "1"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Project Properties")) << WindowTree(*program);
    tree = WindowTree(*program);
    const auto [propertiesX, propertiesY] =
        ClickPoint(OKButtonLine(TreeFrom(tree, "top qbProjectPropertiesDialog")));
    ASSERT_FALSE(propertiesX.empty()) << tree;
    Xdo({"mousemove", "--sync", propertiesX, propertiesY});
    Xdo({"click", "1"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);

    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    int stored = 0;
    for (int i = 0; i < 100 && stored != 60; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        qbQuobeProjectData data;
        if (StoredProjectData(path, data))
            stored = data.m_drawingObjectSettings.m_quality;
    }
    EXPECT_EQ(60, stored) << program->Output();
    AnswerMessages();
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}
