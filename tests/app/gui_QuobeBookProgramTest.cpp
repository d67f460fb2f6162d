// The book pages of a compiled book in the real program: a word made bold in the editor is bold in
// the Epub's page, and the words typed after bold is switched off again are plain.
#include "QuobeProgramDriver.h"

#include "richtextutils/StyleSheetMerging.h"
#include "richtextutils/wxAutomaticStylesHelper.h"

#include <map>

using namespace quobe::test::program;

namespace {

// The book "Walks" with its one section "Arrival" open in the editor, ready for typing; Kindle books
// are left out, so that the program makes the Epub only.
class BookProgramTest : public QuobeUserPath
{
protected:
    std::unique_ptr<ChildProcess> Start()
    {
        WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
        auto program = StartOnSection(path, {wxT("Arrival")}, wxT("Arrival"), [](qbProject& project) {
            project.GetProjectData().m_basicInfo.SetTitle(wxT("Walks"));
        });
        if (program) {
            EXPECT_TRUE(TypeInProgram(*program, ""));
        }
        return program;
    }
    static void Keys(const std::string& key) { PressKeys({"key", "--delay", "60", key}); }
    static void Type(const std::string& text) { PressKeys({"type", "--delay", "30", text}); }
    // Saves with Ctrl+S and waits for the text in the file; empty when it never came.
    wxString Save(const wxString& text)
    {
        Keys("ctrl+s");
        return WaitForStoredText(path, wxT("Arrival"), text);
    }
    // Compiles with F7; the first section's page, empty when no book was made.
    std::string CompiledPage(ChildProcess& program)
    {
        Xdo({"key", "F7"});
        EXPECT_TRUE(WaitForFile(program, book, 120)) << WindowTree(program) << program.Output();
        return ZipEntries(book)["OPS/section-0001.xhtml"];
    }
    void Close(ChildProcess& program)
    {
        ASSERT_TRUE(ProbeRequest(program, "close", ""));
        EXPECT_TRUE(program.WaitForExit(30)) << program.Output();
    }

    const wxString path = folder.File("work/Walks.quobe");
    const wxString book = folder.File("work/Walks.epub");
};

// Typed, made bold with Ctrl+B, saved with Ctrl+S, compiled with F7: the page holds the bold word as
// bold and the plain words as plain (the section is stored and read back between, as a build does).
TEST_F(BookProgramTest, AWordMadeBoldInTheEditorIsBoldInTheCompiledBook)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    auto program = Start();
    ASSERT_TRUE(program);
    Type("The path was wide and green");
    const std::string typed = "text=\"The path was wide and green\"";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, typed), typed));
    Keys("End");
    Keys("ctrl+Left");
    Keys("ctrl+Left");
    Keys("ctrl+Left");
    Keys("shift+ctrl+Right");
    Keys("ctrl+b");
    Screenshot("book-bold-typed.png");
    ASSERT_EQ(wxT("The path was wide and green"), Save(wxT("The path was wide and green")));

    const std::string page = CompiledPage(*program);
    Screenshot("book-bold-compiled.png");
    EXPECT_TRUE(Contains(page, "The path was <b>wide </b>and green")) << page;
    EXPECT_FALSE(Contains(page, "font-weight: normal")) << page;
    Close(*program);
}

// Bold switched on with Ctrl+B while typing and off again, as a writer does: the words typed after it
// are plain in the page and say nothing of bold.
TEST_F(BookProgramTest, WordsTypedAfterBoldIsSwitchedOffArePlainInTheCompiledBook)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    auto program = Start();
    ASSERT_TRUE(program);
    Type("The path ");
    Keys("ctrl+b");
    Type("was wide");
    const std::string bold = "text=\"The path was wide\"";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, bold), bold));
    Keys("ctrl+b");
    // The bold tool of the format bar shows unchecked now, though the letter before the caret is bold.
    Screenshot("book-bold-off-before-typing.png");
    Type(" and green");
    const std::string typed = "text=\"The path was wide and green\"";
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, typed), typed));
    Screenshot("book-bold-switched-off.png");
    ASSERT_EQ(wxT("The path was wide and green"), Save(wxT("The path was wide and green")));

    const std::string page = CompiledPage(*program);
    EXPECT_TRUE(Contains(page, "The path <b>was wide</b> and green")) << page;
    EXPECT_FALSE(Contains(page, "font-weight: normal")) << page;
    EXPECT_FALSE(Contains(page, "No_Bold")) << page;
    Close(*program);
}

// The class of the element that holds the text in the page, empty when it has none.
std::string ClassAround(const std::string& page, const std::string& text)
{
    const size_t at = page.find(">" + text + "</");
    if (at == std::string::npos)
        return std::string();
    const size_t open = page.rfind('<', at);
    const size_t cls = page.find("class=\"", open);
    if (cls == std::string::npos || cls > at)
        return std::string();
    return page.substr(cls + 7, page.find('"', cls + 7) - cls - 7);
}

// The declarations of the style sheet's rule for the class, empty when it has none.
std::string RuleOf(const std::string& css, const std::string& cssClass)
{
    const size_t at = css.find("." + cssClass + " {");
    return at == std::string::npos ? std::string() : css.substr(at, css.find('}', at) - at);
}

// Each character format the editor applies reaches the compiled book: as an element of its own or
// as a class that the book's style sheet has a rule for (superscript and subscript go into the
// element's own style, as the writer always writes them). The Format > Text entries are applied as a
// writer does, switched on before a word and off after it; colours and fonts, which come from the
// toolkit's own choosers, are stored in a second section as the editor stores them, in automatic
// styles of the section's own style sheet.
TEST_F(BookProgramTest, EveryCharacterFormatOfTheEditorReachesTheCompiledBook)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartOnSection(path, {wxT("Arrival"), wxT("Colours")}, wxT("Arrival"), [](qbProject& project) {
        project.GetProjectData().m_basicInfo.SetTitle(wxT("Walks"));
        // Font names reach a book only when the configuration asks for them.
        for (int i = 0; i < project.GetProjectData().m_configurations.GetCount(); ++i)
            project.GetProjectData().m_configurations.GetItem(i)->SetBool(wxT("Generate font names"), true);
        auto* section = wxDynamicCast(FindTitled(project.GetProjectRoot(), wxT("Colours")), qbTextSectionScrap);
        ASSERT_NE(nullptr, section);
        wxRichTextStyleSheet* own = section->GetStyleSheet();
        ReplaceStyleSheet(project.FindStyleSheet(wxString()), own);
        wxRichTextBuffer buffer;
        buffer.SetStyleSheet(own);
        buffer.AddParagraph(wxT("red shaded mono"));
        buffer.UpdateRanges();
        wxRichTextAttr red;
        red.SetTextColour(wxColour(200, 0, 0));
        wxRichTextAttr shaded;
        shaded.SetBackgroundColour(wxColour(255, 255, 0));
        wxRichTextAttr mono;
        mono.SetFontFaceName(wxT("DejaVu Sans Mono"));
        wxAutomaticStylesHelper helper(&buffer);
        helper.ApplyStyleToRange(wxRichTextRange(0, 2), red, wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
        helper.ApplyStyleToRange(wxRichTextRange(4, 9), shaded, wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
        helper.ApplyStyleToRange(wxRichTextRange(11, 14), mono, wxRICHTEXT_SETSTYLE_CHARACTERS_ONLY);
        section->SetLoaded(true);
        section->StoreFromBuffer(buffer);
        section->SetModified(true);
        buffer.SetStyleSheet(nullptr);
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, ""));
    const std::vector<std::pair<std::string, std::string>> formats = {
        {"bold", "ctrl+b"},   {"italic", "ctrl+i"},      {"underline", "ctrl+u"}, {"strike", "7048"},
        {"superscript", "7046"}, {"subscript", "7047"}, {"capitals", "7063"},    {"smallcaps", "7064"}};
    auto toggle = [&](const std::string& command) {
        if (command.rfind("ctrl+", 0) == 0)
            Keys(command);
        else
            ASSERT_TRUE(ProbeRequest(*program, "command", command));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    std::string words = "plain";
    Type(words);
    for (const auto& [word, command] : formats) {
        Type(" ");
        toggle(command);
        Type(word);
        toggle(command);
        words += " " + word;
        ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"" + words + "\""), "text=\"" + words + "\""));
    }
    Type(" end");
    words += " end";
    Screenshot("book-formats-typed.png");
    ASSERT_EQ(wxString(words), Save(wxString(words)));

    const std::string page = CompiledPage(*program);
    std::map<std::string, std::string> entries = ZipEntries(book);
    const std::string colours = entries["OPS/section-0002.xhtml"];
    const std::string css = entries["OPS/styles.css"];
    EXPECT_TRUE(Contains(page, "<b>bold</b>")) << page;
    EXPECT_TRUE(Contains(page, "<i>italic</i>")) << page;
    EXPECT_TRUE(Contains(page, "vertical-align: super;\">superscript</span>")) << page;
    EXPECT_TRUE(Contains(page, "vertical-align: sub;\">subscript</span>")) << page;
    const struct
    {
        const std::string* page;
        const char* text;
        const char* declaration;
    } classed[] = {
        {&page, "underline", "text-decoration: underline"},
        {&page, "strike", "text-decoration: line-through"},
        {&page, "CAPITALS", "text-transform: uppercase"},
        // Small capitals are emulated by default ("Emulate small caps"): capitals a size smaller.
        {&page, "SMALLCAPS", "font-size: 80%"},
        {&colours, "red", "color: #C80000"},
        {&colours, "shaded", "background-color: #FFFF00"},
        {&colours, "mono", "font-family: \"DejaVu Sans Mono\""},
    };
    for (const auto& c : classed) {
        SCOPED_TRACE(c.text);
        const std::string cssClass = ClassAround(*c.page, c.text);
        ASSERT_FALSE(cssClass.empty()) << *c.page;
        EXPECT_TRUE(Contains(RuleOf(css, cssClass), c.declaration)) << cssClass << "\n" << css;
    }
    Close(*program);
}

} // namespace
