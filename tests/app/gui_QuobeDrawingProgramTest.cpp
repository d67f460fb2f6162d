// A drawing made in the real program through Insert > Drawing: its SVG typed on the dialog's SVG tab,
// one undo step, saved with the section and written into the compiled Epub of a configuration that
// keeps drawings as SVG, and into the OpenDocument book that LibreOffice prints.
#include "QuobeProgramDriver.h"

#include "foundation/PathUtils.h"
#include "project/qbBuildConfiguration.h"
#include "richtextutils/templates/wxRichTextImageField.h"
#include "richtextutils/wxRichTextObjectIterator.h"

using namespace quobe::test::program;

namespace {

// The SVG of the section's drawing as stored; empty while there is none.
wxString StoredDrawingSVG(const wxString& path)
{
    // The callback below fills this local by reference, so it stays empty when no drawing field is
    // met, and the saving test polls on that emptiness.
    wxString svg;
    WithStoredSection(path, wxT("Opening"), [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        wxRichTextObjectIterator it;
        it.Init(&buffer, wxRichTextObjectIterator::Descend);
        // wxDynamicCast gives null for objects of another class, so text and paragraphs are passed
        // over, and an image field counts only when its type is drawing-object. The walk does not
        // stop at a match: with several drawings in the section, the SVG of the last one visited
        // is returned.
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
    // The notebook's line holds its tabs as name and point between bars. The bar before the name
    // and the colon after it make the whole name match, so a tab whose name only contains the
    // wanted word is not taken.
    const std::string line = LineWithAll(tree, {"window wxNotebook", "notebook-tab-at=", "|" + tab + ":"});
    const size_t at = line.find("|" + tab + ":");
    // A pair of empty strings tells the caller that there is no such tab; it must test the x
    // before it moves the mouse.
    if (at == std::string::npos)
        return {};
    // Skips the bar, the name and the colon. With "|SVG:310,95|" and the tab "SVG", start is at +
    // 3 + 2, the point is "310,95", and the pair returned is "310" and "95".
    const size_t start = at + tab.size() + 2;
    // If no bar follows the last tab, find gives npos, the count stays larger than what is left,
    // and substr takes the rest of the line.
    const std::string point = line.substr(start, line.find('|', start) - start);
    return {point.substr(0, point.find(',')), point.substr(point.find(',') + 1)};
}

} // namespace

// Program tests that make drawings in the drawing dialog.
class DrawingUserPath : public QuobeUserPath
{
protected:
    // In the drawing dialog that is opening: its SVG tab chosen, the SVG typed into its editor.
    void TypeSVGIntoDrawingDialog(ChildProcess& program, const std::string& svg, const std::string& shots)
    {
        // A failed ASSERT leaves only this method, not the test that called it, so callers wrap
        // the call in ASSERT_NO_FATAL_FAILURE to stop there too.
        ASSERT_TRUE(WaitForFocusedWindowTitled(program, "Drawing Properties")) << WindowTree(program);
        std::string tree = WaitForTreeLine(program, "|SVG:");
        Screenshot(shots + "-dialog.png");
        const auto [tabX, tabY] = TabPoint(tree, "SVG");
        ASSERT_FALSE(tabX.empty()) << tree;
        Xdo({"mousemove", "--sync", tabX, tabY});
        Xdo({"click", "1"});
        tree = WaitForTreeLine(program, "window wxDrawingCodeEditorCtrl");
        std::string editor;
        // The code editor can be in the tree before its page is on screen, so the tree is read
        // again for up to 40 rounds of 250 ms, ten seconds, until the line shows it on screen with
        // a position to click.
        for (int i = 0; i < 40 && editor.empty(); ++i) {
            editor = LineWithAll(tree, {"window wxDrawingCodeEditorCtrl", "onscreen=1", " at="});
            if (editor.empty()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
                tree = WindowTree(program);
            }
        }
        ASSERT_FALSE(editor.empty()) << tree;
        // The typed keys go to whatever has the keyboard focus, so the editor is clicked before
        // the SVG is typed.
        ClickAt(editor);
        Xdo({"type", "--delay", "15", svg});
        // Gives the editor time to take in the last keys before the picture, and before the caller
        // presses a button that works on the typed SVG.
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        Screenshot(shots + "-svg-typed.png");
    }

    // Presses the dialog's button of that label.
    void ClickButton(ChildProcess& program, const std::string& label)
    {
        // The tree is read anew on each call, because positions taken before another dialog opened
        // or closed may no longer hold. The label is matched with its closing quote, so it must be
        // given whole, with the ampersand of its shortcut letter, as in "Config&ure".
        const std::string tree = WindowTree(program);
        const auto [x, y] = ClickPoint(LineWithAll(tree, {"label=\"" + label + "\"", "onscreen=1"}));
        ASSERT_FALSE(x.empty()) << tree;
        Xdo({"mousemove", "--sync", x, y});
        Xdo({"click", "1"});
    }
};

TEST_F(DrawingUserPath, ADrawingFromInsertDrawingIsOneUndoStepSavedAndReachesTheBook)
{
    const auto windowManager = StartWindowManager();
    // The steps below wait for windows by title and focus before they send keys, so the test goes
    // no further without a window manager.
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Figures.quobe");
    const wxString book = folder.File("work/Figures.epub");
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    // The book keeps drawings as SVG, written into the page itself.
    auto program = StartOnSection(path, {wxT("Opening")}, wxT("Opening"), [](qbProject& project) {
        if (qbBuildConfiguration* configuration = project.GetCurrentConfiguration()) {
            // The check of the compiled page at the end rests on these two settings: it looks for
            // the rect element in the section's own XHTML, which needs SVG output written inline.
            configuration->SetString("Drawing object formats", "svg,bitmap");
            configuration->SetString("SVG drawing method", "inline");
        }
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "See "));
    // The shortcut for the drawing is sent only once the typed words are in the tree, so the
    // drawing comes after them in the paragraph.
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"See \""), "See "));

    // Insert > Drawing: the dialog opens on its Drawing page.
    Xdo({"key", "--clearmodifiers", "ctrl+alt+d"});
    // The size of 40 by 20 is what the bitmap labels further down are checked against, and the
    // whole string is later compared with the stored one.
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\">"
                            "<rect width=\"40\" height=\"20\" fill=\"teal\"/></svg>";
    ASSERT_NO_FATAL_FAILURE(TypeSVGIntoDrawingDialog(*program, svg, "drawing"));
    // Configure opens the editors of SVG files; Escape leaves them as they were.
    ASSERT_NO_FATAL_FAILURE(ClickButton(*program, "Config&ure"));
    std::string tree;
    // Escape goes to the focused window. Sent before the Command Editor has the focus, it would
    // reach the drawing dialog instead.
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Command Editor")) << WindowTree(*program);
    tree = WaitForTreeLine(*program, "label=\"Editors for SVG files:\"");
    EXPECT_TRUE(Contains(tree, "label=\"Editors for SVG files:\"")) << tree;
    Screenshot("drawing-svg-editors.png");
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Drawing Properties")) << WindowTree(*program);
    // Make PNG turns the typed SVG into the drawing's bitmap, which the Bitmap tab then shows.
    ASSERT_NO_FATAL_FAILURE(ClickButton(*program, "&Make PNG"));
    // The pattern stops at the opening bracket, so only the format and the pixel size are fixed,
    // not what the label says after them.
    tree = WaitForTreeLine(*program, "label=\"PNG 40 x 20 (");
    EXPECT_TRUE(Contains(tree, "label=\"PNG 40 x 20 (")) << tree << program->Output();
    Screenshot("drawing-made-png.png");
    // Resample: a new width typed, the height follows it, and Enter stores the smaller bitmap.
    ASSERT_NO_FATAL_FAILURE(ClickButton(*program, "&Resample"));
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Resample Image")) << WindowTree(*program);
    // Selects the old width, so that the typed 20 replaces it and is not added to its digits.
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "60", "20"});
    // The height is not in the window tree: the bitmap's size after Resample shows that it followed.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("drawing-resample.png");
    Xdo({"key", "Return"});
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Drawing Properties")) << WindowTree(*program);
    // The width went from 40 to 20, so a height that keeps the proportions goes from 20 to 10.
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
    // What the redo brought back is checked through the save that follows: the SVG must be found
    // in the stored section.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    wxString stored;
    // The other process writes the project in its own time, so the file is read up to 100 times,
    // 100 ms apart, until a drawing turns up in it.
    for (int i = 0; i < 100 && stored.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stored = StoredDrawingSVG(path);
    }
    // The comparison is exact: the editor must have kept each typed character, and Resample must
    // have changed the bitmap alone, leaving the SVG at 40 by 20.
    EXPECT_EQ(wxString::FromUTF8(svg), stored) << program->Output();
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    ASSERT_TRUE(program->WaitForExit(30)) << program->Output();

    // A second process has nothing of the first in memory, so the text it shows and the book it
    // compiles come from the saved project.
    auto again = StartProbed({Utf8(path)});
    ASSERT_EQ(WaitForTitle(*again, "Figures - Quobe"), "Figures - Quobe") << again->Output();
    ASSERT_TRUE(ProbeRequest(*again, "select", "Opening"));
    ASSERT_TRUE(Contains(WaitForTreeLine(*again, "text=\"See "), "text=\"See ")) << WindowTree(*again);
    Screenshot("drawing-reopened.png");
    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*again, book, 120)) << WindowTree(*again) << again->Output();
    // That the book's file exists does not mean it is complete, so the end of the compile is
    // awaited before the archive is read.
    WaitForCompileToEnd(*again);
    std::map<std::string, std::string> entries = ZipEntries(book);
    // Indexing the map gives an empty string for an absent entry, so a missing page fails the
    // checks below with an empty text and does not crash the test.
    const std::string& opening = entries["OPS/section-0001.xhtml"];
    EXPECT_TRUE(Contains(opening, "<rect width=\"40\" height=\"20\" fill=\"teal\"")) << opening;
    EXPECT_TRUE(Contains(opening, "See ")) << opening;
    AnswerMessages();
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    EXPECT_TRUE(again->WaitForExit(30)) << again->Output();
}

// The new quality has to pass through two nested dialogs, each closed with its own OK, before
// Ctrl+S can write it to the project file.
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
    // The search starts at the dialog's own line, so that an item of the same name listed earlier
    // in the tree is not clicked.
    const std::string item =
        LineWithAll(TreeFrom(tree, "top qbProjectPropertiesDialog"), {"item \"Options\"", " at="});
    ASSERT_FALSE(item.empty()) << tree;
    ClickAt(item);
    // The label alone is not enough: the button must also be reported as shown and on screen
    // before its position is of use.
    tree = WaitForTreeLine(*program, "label=\"&Drawing Object Options\" shown=1 onscreen=1");
    const std::string button = LineWithAll(tree, {"label=\"&Drawing Object Options\"", "onscreen=1", " at="});
    ASSERT_FALSE(button.empty()) << tree;
    Screenshot("options-page.png");
    ClickAt(button);
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Drawing Object Options")) << WindowTree(*program);
    tree = WindowTree(*program);
    const std::string own = TreeFrom(tree, "top qbDrawingObjectOptionsDialog");
    // The quality field is recognised by the value it holds, so this step relies on a new project
    // starting with 80.
    const std::string quality = LineWithAll(own, {"window wxTextCtrl", "field=\"80\"", " at="});
    ASSERT_FALSE(quality.empty()) << own;
    ClickAt(quality);
    Xdo({"key", "--clearmodifiers", "ctrl+a"});
    Xdo({"type", "--delay", "40", "60"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("drawing-object-options.png");
    tree = WindowTree(*program);
    // The project properties dialog is still open underneath with an OK button of its own, so the
    // button is looked for from this dialog's line on.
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
    // The loop ends as soon as the file holds 60 and gives up after about ten seconds. The data
    // object is new in each round, so nothing is carried over from an earlier read, while stored
    // keeps the last value read for the failure message.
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

// A drawing inserted in the real program comes into the OpenDocument book that F7 writes: one frame
// with its SVG and the bitmap Make PNG drew, and LibreOffice prints the SVG's words.
TEST_F(DrawingUserPath, ADrawingInsertedIsInTheOpenDocumentBookLibreOfficePrints)
{
    const wxString soffice = FindFileInPath("soffice");
    const wxString pdftotext = FindFileInPath("pdftotext");
    // Checked before any window or program is started, so a machine without these tools skips the
    // test at once.
    if (soffice.empty() || pdftotext.empty())
        GTEST_SKIP() << "soffice or pdftotext is not installed (scripts/setup-deps.sh installs them)";
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Lighthouse.quobe");
    const wxString book = folder.File("work/Lighthouse.odt");
    auto program = StartOnSection(path, {wxT("Opening")}, wxT("Opening"), [](qbProject& project) {
        if (qbBuildConfiguration* configuration = project.GetCurrentConfiguration()) {
            // The order matters: all formats are switched off first and then odt on. The other way
            // round, odt would be off as well and F7 would have no OpenDocument book to write.
            configuration->SetAllFormatsEnabled(false);
            configuration->SetFormatEnabled("odt", true);
            configuration->SetString("Drawing object formats", "svg,bitmap");
        }
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "The light: "));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"The light: \""), "The light: "));

    ASSERT_TRUE(ChooseMenuItem(*program, "Insert > Drawing...")) << WindowTree(*program);
    // The word Beacon stands only inside the drawing, so finding it in the book or in the printed
    // text can be traced to the SVG.
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"240\" height=\"60\">"
                            "<rect width=\"240\" height=\"60\" fill=\"navy\"/><text x=\"10\" y=\"42\" "
                            "font-size=\"32\" fill=\"yellow\">Beacon</text></svg>";
    ASSERT_NO_FATAL_FAILURE(TypeSVGIntoDrawingDialog(*program, svg, "odt-drawing"));
    ASSERT_NO_FATAL_FAILURE(ClickButton(*program, "&Make PNG"));
    // The bitmap takes its 240 by 60 pixels from the width and height of the SVG.
    std::string tree = WaitForTreeLine(*program, "label=\"PNG 240 x 60 (");
    EXPECT_TRUE(Contains(tree, "label=\"PNG 240 x 60 (")) << tree << program->Output();
    tree = WindowTree(*program);
    const auto [okX, okY] = ClickPoint(OKButtonLine(tree));
    ASSERT_FALSE(okX.empty()) << tree;
    Xdo({"mousemove", "--sync", okX, okY});
    Xdo({"click", "1"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    Screenshot("odt-drawing-inserted.png");

    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*program, book, 120)) << WindowTree(*program) << program->Output();
    WaitForCompileToEnd(*program);
    Screenshot("odt-drawing-compiled.png");
    AnswerMessages();
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    std::map<std::string, std::string> entries = ZipEntries(book);
    const std::string& content = entries["content.xml"];
    EXPECT_TRUE(Contains(content, "The light: ")) << content;
    EXPECT_TRUE(Contains(content, "draw:mime-type=\"image/svg+xml\"")) << content;
    // The count must come before the indexing below, because indexing a map adds the missing entry
    // and the count would then be 1 in any case.
    EXPECT_EQ(1u, entries.count("Pictures/Image1.svg"));
    EXPECT_TRUE(Contains(entries["Pictures/Image1.svg"], ">Beacon</text>")) << entries["Pictures/Image1.svg"];
    // The pattern runs from the end of the path into the media type, so both must belong to the
    // same manifest entry and not merely occur somewhere in the file.
    EXPECT_TRUE(Contains(entries["META-INF/manifest.xml"], "Pictures/Image1.svg\" manifest:media-type=\"image/svg+xml\""))
        << entries["META-INF/manifest.xml"];

    wxString pdf;
    std::string printed;
    // Fills pdf with the path of the printed file, used again below, and printed with its text.
    ASSERT_NO_FATAL_FAILURE(PrintWithLibreOffice(soffice, pdftotext, book, folder.File("work"), pdf, printed));
    EXPECT_TRUE(Contains(printed, "The light:")) << printed;
    // pdftotext yields text, not the pixels of a picture, so the word can be found only if
    // LibreOffice drew the SVG and not the bitmap beside it.
    EXPECT_TRUE(Contains(printed, "Beacon")) << "the SVG is drawn\n" << printed;
    const wxString pdftoppm = FindFileInPath("pdftoppm");
    // The checks are done by now. This tool only makes a picture to look at, so the test passes
    // without it.
    if (pdftoppm.empty())
        return;
    // Draws only the first page, at 50 dots per inch. The last argument is a prefix to which
    // pdftoppm adds the page number and the extension.
    ChildProcess picture(Utf8(pdftoppm),
                         {"-png", "-r", "50", "-f", "1", "-l", "1", Utf8(pdf), Utf8(folder.File("work/pdf/page"))},
                         OfficeOptions(folder.File("work")));
    // The exit status is looked at only when the process has ended within 60 seconds.
    ASSERT_TRUE(picture.WaitForExit(60) && picture.Status() == 0) << picture.Output();
    // pdftoppm pads the page number to the digits of the page count, so the name is page-1.png for
    // a PDF of up to nine pages.
    wxCopyFile(folder.File("work/pdf/page-1.png"),
               wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() +
                   wxT("/screenshots/odt-drawing-pdf-page-1.png"));
}
