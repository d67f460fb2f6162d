// A writer's first hour in the editor of the real program: a list ended with Enter, the format
// bar's style box, and undo and redo followed by the counts and the view.
#include "QuobeProgramDriver.h"

namespace quobe::test::program {
namespace {

void Keys(const std::string& key)
{
    PressKeys({"key", "--delay", "60", key});
}

void Type(const std::string& text)
{
    PressKeys({"type", "--delay", "30", text});
}

} // namespace

// Enter on the empty item after the last one ends the list: that paragraph leaves the list and
// takes the paragraph style of the paragraph before the list.
TEST_F(QuobeUserPath, EnterOnAnEmptyBulletEndsTheList)
{
    const wxString path = folder.File("work/Lists.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"), [](qbProject& project) {
        StoreStyledParagraphs(project, wxT("Chapter"), {{wxT("Text Body"), wxT("Things to take:")}});
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(Contains(WaitForEditor(*program, "Things to take:"), "focus=1"));
    Keys("ctrl+End");
    Keys("Return");
    // Format > List > Bulleted.
    Keys("alt+o");
    Keys("l");
    Keys("u");
    Type("Bread");
    Keys("Return");
    Type("Cheese");
    Keys("Return");
    Keys("Return");
    Type("And nothing else.");
    const std::string typed = "text=\"Things to take:\\nBread\\nCheese\\nAnd nothing else.\"";
    EXPECT_TRUE(Contains(WaitForTreeLine(*program, typed), typed)) << WindowTree(*program);
    Screenshot("list-ended-with-enter.png");
    Keys("ctrl+s");
    EXPECT_EQ(WaitForTitle(*program, "Lists - Quobe - [Chapter]"), "Lists - Quobe - [Chapter]");
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    EXPECT_TRUE(WithStoredSection(path, wxT("Chapter"), [](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        ASSERT_EQ(4u, buffer.GetChildCount()) << buffer.GetText();
        auto paragraph = [&buffer](size_t i) {
            return wxDynamicCast(buffer.GetChild(i), wxRichTextParagraph)->GetAttributes();
        };
        EXPECT_FALSE(paragraph(1).GetListStyleName().empty());
        EXPECT_FALSE(paragraph(2).GetListStyleName().empty());
        const wxRichTextAttr after = paragraph(3);
        EXPECT_TRUE(after.GetListStyleName().empty()) << after.GetListStyleName();
        EXPECT_TRUE(!after.HasBulletStyle() || after.GetBulletStyle() == wxTEXT_ATTR_BULLET_STYLE_NONE);
        EXPECT_EQ(wxT("Text Body"), after.GetParagraphStyleName());
        EXPECT_EQ(paragraph(0).GetLeftIndent(), after.GetLeftIndent());
    }));
}

// The style box opens on the paragraph's style with the headings in view beside it.
TEST_F(QuobeUserPath, TheStyleBoxOpensWithTheCurrentStyleAndTheHeadingsInView)
{
    const wxString path = folder.File("work/Styles.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"), [](qbProject& project) {
        StoreStyledParagraphs(project, wxT("Chapter"), {{wxT("Normal"), wxT("Plain words.")}});
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(Contains(WaitForEditor(*program, "Plain words."), "focus=1"));
    const std::string placed = LineStarting(WaitForTreeLine(*program, "window wxRichTextStyleComboCtrl"),
                                            "window wxRichTextStyleComboCtrl");
    const auto [boxX, boxY] = ClickPoint(placed);
    ASSERT_FALSE(boxX.empty()) << placed;
    const auto [boxWidth, boxHeight] = Size(placed);
    PressKeys({"mousemove", "--sync", std::to_string(std::stoi(boxX) + boxWidth / 2 - boxHeight / 2), boxY});
    PressKeys({"click", "1"});
    std::string tree = WaitForTreeLine(*program, "style \"Normal\" at=", 10);
    // The list is scrolled to its place once it has its size, which a busy program gives it a
    // moment after it opens (five seconds at most).
    const auto allInView = [](const std::string& shown) {
        for (const char* style : {"Normal", "Heading 1", "Heading 2", "Heading 3"})
            if (!Contains(shown, std::string("style \"") + style + "\" at="))
                return false;
        return true;
    };
    for (int i = 0; i < 20 && !allInView(tree); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    Screenshot("style-box-open.png");
    EXPECT_TRUE(Contains(tree, "style \"Normal\" at=")) << tree;
    for (const char* heading : {"Heading 1", "Heading 2", "Heading 3"})
        EXPECT_TRUE(Contains(tree, std::string("style \"") + heading + "\" at=")) << heading << "\n" << tree;
    Keys("Escape");
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// Undo takes the count in the status bar back with the words, and redo brings the caret, far down
// a long section, into view.
TEST_F(QuobeUserPath, UndoAndRedoAreFollowedByTheCountAndTheView)
{
    const wxString path = folder.File("work/Long.quobe");
    std::vector<std::pair<wxString, wxString>> paragraphs;
    for (int i = 1; i <= 100; ++i)
        paragraphs.emplace_back(wxT("Normal"), wxString::Format(wxT("Line %d here."), i));
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"), [&](qbProject& project) {
        StoreStyledParagraphs(project, wxT("Chapter"), paragraphs);
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(Contains(WaitForEditor(*program, "Line 1 here."), "focus=1"));
    // 100 lines of three words.
    EXPECT_TRUE(Contains(WaitForTreeLine(*program, "300 in the document)", 10), "300 in the document)"));
    Keys("ctrl+End");
    Type(" Four more words here");
    EXPECT_TRUE(Contains(WaitForTreeLine(*program, "304 in the document)", 10), "304 in the document)"));
    // The editor's line shows the start of the text only: the count tells that the words went.
    Keys("ctrl+z");
    // The count follows the undo; how soon is for the benchmarks, a busy machine here may take its time.
    EXPECT_TRUE(Contains(WaitForTreeLine(*program, "300 in the document)", 10), "300 in the document)"));

    // Back at the top, redo brings the caret and the view down to the redone words.
    Keys("ctrl+Home");
    EXPECT_TRUE(Contains(WaitForTreeLine(*program, "scrolled=0 "), "scrolled=0 "));
    Keys("ctrl+y");
    // The caret shows at the top already: the line is looked at until the redo has been handled
    // (five seconds at most).
    std::string redone = LineWithAll(WindowTree(*program), {"window qbRichTextEditorCtrl", "onscreen=1"});
    for (int i = 0; i < 20 && !(Contains(redone, "caretshown=1") && Field(redone, "scrolled") > 0); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        redone = LineWithAll(WindowTree(*program), {"window qbRichTextEditorCtrl", "onscreen=1"});
    }
    Screenshot("redo-followed.png");
    EXPECT_TRUE(Contains(redone, "caretshown=1")) << redone;
    EXPECT_GT(Field(redone, "scrolled"), 0) << redone;
    EXPECT_TRUE(Contains(WaitForTreeLine(*program, "304 in the document)", 10), "304 in the document)"));
    Keys("ctrl+s");
    EXPECT_EQ(WaitForTitle(*program, "Long - Quobe - [Chapter]"), "Long - Quobe - [Chapter]");
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// A web page's text copied in another program, pasted with Ctrl+V and with Paste Special > HTML,
// comes in with its formatting.
TEST_F(QuobeUserPath, HtmlFromAnotherProgramIsPastedWithItsFormatting)
{
    const wxString page = folder.File("work/page.html");
    {
        wxFile file(page, wxFile::write);
        ASSERT_TRUE(file.Write(wxT("<html><body><p>Rain <b>fell</b> <i>softly</i></p></body></html>")));
    }
    const wxString path = folder.File("work/Pasted.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(Contains(WaitForEditor(*program), "focus=1"));
    // Another program holds the page on the clipboard as HTML, for as long as the test needs.
    auto offer = [&page] {
        ChildOptions options;
        options.noInput = true;
        options.output = "/dev/null";
        auto holder = std::make_unique<ChildProcess>(
            "/usr/bin/xclip",
            std::vector<std::string>{"-i", "-selection", "clipboard", "-t", "text/html", Utf8(page)},
            options);
        // Offered once the clipboard says so: a busy machine starts the other program late.
        for (int i = 0; i < 50; ++i) {
            ChildOptions asking;
            asking.noInput = true;
            ChildProcess targets("/usr/bin/xclip", {"-o", "-selection", "clipboard", "-t", "TARGETS"}, asking);
            if (targets.WaitForExit(5) && Contains(targets.Output(), "text/html"))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return holder;
    };
    auto clipboard = offer();
    Keys("ctrl+v");
    std::string tree = WaitForTreeLine(*program, "text=\"Rain fell softly");
    EXPECT_TRUE(Contains(tree, "text=\"Rain fell softly")) << tree << program->Output();

    // Paste Special, its HTML format.
    // The first holder goes before the second comes, so that the program never asks one that is
    // being stopped.
    clipboard.reset();
    clipboard = offer();
    Keys("shift+alt+v");
    tree = WaitForTreeLine(*program, "top qbPasteSpecialDialog");
    ASSERT_TRUE(Contains(tree, "top qbPasteSpecialDialog")) << tree;
    // The dialog may be in the tree a moment before it is on screen with its formats listed.
    std::string list;
    std::string dialog;
    for (int i = 0; i < 40 && !(Contains(list, "onscreen=1") && Contains(list, "HTML")); ++i) {
        if (i > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
            tree = WindowTree(*program);
        }
        dialog.clear();
        for (const std::string& line : LinesBelow(tree, "top qbPasteSpecialDialog"))
            dialog += line + "\n";
        list = LineWithAll(dialog, {"window wxListBox", "items="});
    }
    Screenshot("paste-special-formats.png");
    ASSERT_TRUE(Contains(list, "HTML")) << list;
    // HTML chosen, then OK.
    const std::string items = list.substr(list.find("items=\"") + 7);
    const wxArrayString names = wxSplit(wxString::FromUTF8(items.substr(0, items.find('"'))), '|', 0);
    const int html = names.Index(wxT("HTML"));
    ASSERT_NE(wxNOT_FOUND, html) << list;
    const std::string at = list.substr(list.find("item-at=\"") + 9);
    if (!Contains(list, "selected=" + std::to_string(html) + " ")) {
        const std::string rows = at.substr(0, at.find('"'));
        const std::string item =
            rows.substr(rows.find(std::to_string(html) + ":") + std::to_string(html).size() + 1);
        Xdo({"mousemove", "--sync", item.substr(0, item.find(',')),
             item.substr(item.find(',') + 1, item.find('|') - item.find(',') - 1)});
        Xdo({"click", "1"});
    }
    const auto [x, y] = ClickPoint(OKButtonLine(dialog));
    ASSERT_FALSE(x.empty()) << dialog;
    Xdo({"mousemove", "--sync", x, y});
    Xdo({"click", "1"});
    tree = WaitForTreeLine(*program, "text=\"Rain fell softly\\nRain fell softly");
    Screenshot("html-pasted-twice.png");
    EXPECT_TRUE(Contains(tree, "text=\"Rain fell softly\\nRain fell softly")) << tree;
    clipboard.reset();
    Keys("ctrl+s");
    EXPECT_EQ(WaitForTitle(*program, "Pasted - Quobe - [Chapter]"), "Pasted - Quobe - [Chapter]");
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    EXPECT_TRUE(WithStoredSection(path, wxT("Chapter"), [](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        const wxString text = buffer.GetText();
        for (int pasted = 0, from = 0; pasted < 2; ++pasted) {
            SCOPED_TRACE(pasted);
            const int fell = text.find(wxT("fell"), from);
            const int softly = text.find(wxT("softly"), from);
            ASSERT_NE(wxNOT_FOUND, fell) << text;
            ASSERT_NE(wxNOT_FOUND, softly) << text;
            wxRichTextAttr bold;
            wxRichTextAttr italic;
            wxRichTextAttr plain;
            buffer.GetStyle(fell + 1, bold);
            buffer.GetStyle(softly + 1, italic);
            buffer.GetStyle(from + 1, plain);
            EXPECT_GE(wxFont::GetNumericWeightOf(bold.GetFontWeight()), wxFONTWEIGHT_BOLD) << text;
            EXPECT_EQ(wxFONTSTYLE_ITALIC, italic.GetFontStyle()) << text;
            EXPECT_LT(wxFont::GetNumericWeightOf(plain.GetFontWeight()), wxFONTWEIGHT_BOLD) << text;
            from = softly + 6;
        }
    }));
}

} // namespace quobe::test::program
