// A new style made as a writer makes one in the real program: the project properties' Styles page,
// New Style, Paragraph Style, a name, OK in the name dialog and in the formatting dialog, OK in the
// properties; after a save the style is in the project file's style sheet.
// A style renamed there as a writer renames one: found by typing its name, Edit, a new name in the
// formatting dialog, OK twice; every section's paragraphs follow, and after a save and a new run the
// compile key makes a book whose pages use the new name.
// A style described there as a writer describes one: Edit, the formatting dialog's Advanced tab, a
// description typed in and the shown CSS rule taken as the style's own, OK twice; after a save the style's stored description
// holds both, and the page shows them again under a dark theme.
#include "QuobeProgramDriver.h"
#include "richtextutils/RichTextAttributeRecord.h"

#include <wx/richtext/richtextstyles.h>

#include <regex>

using namespace quobe::test::program;

namespace {

// The part of the tree from the line that starts with the prefix on.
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

// The number of rows of the Styles page's style list.
int StyleRows(const std::string& tree)
{
    return Field(LineWithAll(From(tree, "top qbProjectPropertiesDialog"), {"wxRichTextStyleListBoxEnh", " rows="}),
                 "rows");
}

// The sheets of the stored project that hold a paragraph style of that name.
int SheetsWithParagraphStyle(const qbQuobeProjectData& data, const wxString& name)
{
    int found = 0;
    for (size_t i = 0; i < data.m_styleSheets.GetCount(); ++i)
        if (data.m_styleSheets.GetSheet(i)->FindParagraphStyle(name, false))
            ++found;
    return found;
}

// The paragraph style names of the stored section's paragraphs, in order.
std::vector<wxString> StoredStyles(const wxString& path, const wxString& title)
{
    std::vector<wxString> names;
    WithStoredSection(path, title, [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        for (wxRichTextObject* child : buffer.GetChildren())
            if (auto* paragraph = wxDynamicCast(child, wxRichTextParagraph))
                names.push_back(paragraph->GetAttributes().GetParagraphStyleName());
    });
    return names;
}

TEST_F(QuobeUserPath, ANewParagraphStyleFromTheStylesPageIsInTheSavedProject)
{
    const wxString path = folder.File("work/Meadow Songs.quobe");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("First Song")}));
    // Opens the project properties with F4 and chooses their Styles page; the window tree then.
    const auto openStylesPage = [this](ChildProcess& program) {
        Xdo({"key", "F4"});
        std::string tree = WaitForTreeLine(program, "top qbProjectPropertiesDialog");
        EXPECT_TRUE(Contains(tree, "top qbProjectPropertiesDialog")) << tree << program.Output();
        Click(LineStarting(From(tree, "top qbProjectPropertiesDialog"), "item \"Styles\""));
        return WaitForTreeLine(program, "label=\"&New Style\"");
    };
    auto program = StartProbed({"Meadow Songs.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Meadow Songs - Quobe"), "Meadow Songs - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"First Song\""), "item \"First Song\""));

    // F4 opens the properties; the Styles page is chosen in their tree.
    std::string tree = openStylesPage(*program);
    const int rowsBefore = StyleRows(tree);
    ASSERT_GT(rowsBefore, 0) << tree;
    std::string newStyle = LineWithAll(From(tree, "top qbProjectPropertiesDialog"), {"label=\"&New Style\"", " at="});
    ASSERT_FALSE(newStyle.empty()) << tree;

    // The button's menu: its first entry is a paragraph style.
    Click(newStyle);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    Screenshot("styles-new-style-menu.png");
    Xdo({"key", "Down"});
    Xdo({"key", "Return"});
    tree = WaitForTreeLine(*program, "top qbStylePropertiesDialog");
    const std::string named = From(tree, "top qbStylePropertiesDialog");
    ASSERT_FALSE(named.empty()) << tree << program->Output();
    EXPECT_TRUE(Contains(LineStarting(named, "top qbStylePropertiesDialog"), "New Paragraph Style")) << named;
    EXPECT_TRUE(Contains(named, "Paragraph style name:")) << named;
    Xdo({"type", "--delay", "40", "Chorus+Refrain"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("styles-new-style-named.png");
    Click(OKButtonLine(named));

    tree = WaitForTreeLine(*program, "top wxRichTextFormattingDialog");
    const std::string formatting = From(tree, "top wxRichTextFormattingDialog");
    ASSERT_FALSE(formatting.empty()) << tree << program->Output();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("styles-new-style-formatting.png");
    Click(OKButtonLine(formatting));

    // Back on the page, the new style is listed and chosen.
    for (int i = 0; i < 40; ++i) {
        tree = WindowTree(*program);
        if (!Contains(tree, "top wxRichTextFormattingDialog"))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    ASSERT_FALSE(Contains(tree, "top wxRichTextFormattingDialog")) << tree;
    EXPECT_EQ(rowsBefore + 1, StyleRows(tree)) << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("styles-new-style-listed.png");
    Click(OKButtonLine(From(tree, "top qbProjectPropertiesDialog")));
    ASSERT_TRUE(WaitForActiveMainWindow(*program, 30)) << WindowTree(*program);

    Xdo({"key", "ctrl+s"});
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
    qbQuobeProjectData data;
    ASSERT_TRUE(StoredProjectData(path, data));
    EXPECT_EQ(1, SheetsWithParagraphStyle(data, wxT("ChorusAndRefrain")));
    EXPECT_EQ(0, SheetsWithParagraphStyle(data, wxT("Chorus+Refrain")));

    // Opened again, the program lists it on the Styles page.
    program = StartProbed({"Meadow Songs.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Meadow Songs - Quobe"), "Meadow Songs - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"First Song\""), "item \"First Song\""));
    tree = openStylesPage(*program);
    EXPECT_EQ(rowsBefore + 1, StyleRows(tree)) << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("styles-new-style-reopened.png");
    Xdo({"key", "Escape"});
    ASSERT_TRUE(WaitForActiveMainWindow(*program, 30)) << WindowTree(*program);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

TEST_F(QuobeUserPath, AStyleRenamedOnTheStylesPageIsRenamedThroughTheBookAndReachesThePages)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Meadow Songs.quobe");
    const wxString book = folder.File("work/Meadow Songs.epub");
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    const std::vector<wxString> titles = {wxT("First Song"), wxT("Second Song"), wxT("Third Song")};
    ASSERT_TRUE(MakeProjectWithSections(path, titles, [&](qbProject& project) {
        for (const wxString& title : titles)
            StoreStyledParagraphs(project, title, {{"Normal", "Verse."}, {"Centre", "Refrain of " + title}});
    }));
    auto program = StartProbed({"Meadow Songs.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Meadow Songs - Quobe"), "Meadow Songs - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"First Song\""), "item \"First Song\""));

    // F4, the Styles page; the style list's search field finds the style as its name is typed.
    Xdo({"key", "F4"});
    std::string tree = WaitForTreeLine(*program, "top qbProjectPropertiesDialog");
    Click(LineStarting(From(tree, "top qbProjectPropertiesDialog"), "item \"Styles\""));
    tree = WaitForTreeLine(*program, "label=\"&New Style\"");
    Click(LineStarting(From(tree, "top qbProjectPropertiesDialog"), "window wxSearchCtrl"));
    Xdo({"type", "--delay", "40", "Centre"});
    // The formatting dialog below shows which style the search chose.
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    Screenshot("style-rename-found.png");

    // Edit: the formatting dialog shows the style's name, which is replaced.
    tree = WindowTree(*program);
    Click(LineWithAll(From(tree, "top qbProjectPropertiesDialog"), {"label=\"&Edit\"", " at="}));
    tree = WaitForTreeLine(*program, "field=\"Centre\"");
    const std::string formatting = From(tree, "top wxRichTextFormattingDialog");
    ASSERT_TRUE(Contains(formatting, "field=\"Centre\"")) << tree << program->Output();
    Click(LineWithAll(formatting, {"window wxTextCtrl", "field=\"Centre\""}));
    Xdo({"key", "--clearmodifiers", "End"});
    for (int i = 0; i < 6; ++i)
        Xdo({"key", "BackSpace"});
    Xdo({"type", "--delay", "60", "Refrain"});
    tree = WaitForTreeLine(*program, "field=\"Refrain\"");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("style-rename-named.png");
    Click(OKButtonLine(From(tree, "top wxRichTextFormattingDialog")));
    for (int i = 0; i < 40 && Contains(tree, "top wxRichTextFormattingDialog"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_FALSE(Contains(tree, "top wxRichTextFormattingDialog")) << tree;
    Click(OKButtonLine(From(tree, "top qbProjectPropertiesDialog")));
    ASSERT_TRUE(WaitForActiveMainWindow(*program, 30)) << WindowTree(*program) << program->Output();

    Xdo({"key", "ctrl+s"});
    std::vector<wxString> styles;
    for (int i = 0; i < 50 && (styles.size() < 2 || styles[1] != "Refrain"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        styles = StoredStyles(path, titles[2]);
    }
    for (const wxString& title : titles)
        EXPECT_EQ((std::vector<wxString>{"Normal", "Refrain"}), StoredStyles(path, title)) << Utf8(title);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    // A new run compiles the book: the refrains carry the new style's class.
    auto again = StartProbed({"Meadow Songs.quobe"});
    ASSERT_EQ(WaitForTitle(*again, "Meadow Songs - Quobe"), "Meadow Songs - Quobe") << again->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*again, "item \"First Song\""), "item \"First Song\""));
    Xdo({"key", "F7"});
    for (int i = 0; i < 480 && again->IsRunning() && !wxFileName::FileExists(book); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_TRUE(wxFileName::FileExists(book)) << WindowTree(*again) << again->Output();
    // The pages of the book joined, markup included.
    auto bookPages = [&book]() {
        std::string joined;
        for (const auto& [name, bytes] : ZipEntries(book))
            if (name.size() > 6 && name.compare(name.size() - 6, 6, ".xhtml") == 0)
                joined += bytes;
        return joined;
    };
    std::string pages;
    for (int i = 0; i < 40 && pages.find("Refrain of Third Song") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        pages = bookPages();
    }
    std::smatch refrain;
    ASSERT_TRUE(std::regex_search(pages, refrain, std::regex("class=\"([^\"]*)\"[^>]*>Refrain of First Song")))
        << pages;
    EXPECT_NE(std::string::npos, refrain[1].str().find("Refrain")) << refrain[0];
    EXPECT_EQ(std::string::npos, pages.find("Centre")) << pages;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("style-rename-compiled.png");
    AnswerMessages();
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    again->WaitForExit(30);
}

} // namespace

namespace {

// The centre of the named tab of the notebook whose tabs include it, as a line Click takes.
std::string TabLine(const std::string& tree, const std::string& tab)
{
    const std::string line = LineWithAll(tree, {"window wxNotebook", "notebook-tab-at=", "|" + tab + ":"});
    const size_t at = line.find("|" + tab + ":");
    if (at == std::string::npos)
        return std::string();
    const size_t start = at + tab.size() + 2;
    const std::string point = line.substr(start, line.find('|', start) - start);
    return "tab at=" + point;
}

// The first line after the one holding `after` that holds `what`.
std::string LineAfter(const std::string& tree, const std::string& after, const std::string& what)
{
    const size_t at = tree.find(after);
    if (at == std::string::npos)
        return std::string();
    const size_t found = tree.find(what, at);
    if (found == std::string::npos)
        return std::string();
    const size_t start = tree.rfind('\n', found);
    const size_t end = tree.find('\n', found);
    return tree.substr(start == std::string::npos ? 0 : start + 1, end == std::string::npos ? end : end - start - 1);
}

// The stored description of the paragraph style of that name; empty when there is none.
wxString StoredDescription(const wxString& path, const wxString& name)
{
    qbQuobeProjectData data;
    if (!StoredProjectData(path, data))
        return wxString();
    for (size_t i = 0; i < data.m_styleSheets.GetCount(); ++i)
        if (wxRichTextParagraphStyleDefinition* style = data.m_styleSheets.GetSheet(i)->FindParagraphStyle(name, false))
            return style->GetDescription();
    return wxString();
}

TEST_F(QuobeUserPath, AStyleDescribedOnTheAdvancedTabKeepsItsDescriptionAndCustomCss)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Meadow Songs.quobe");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("First Song")}, [](qbProject& project) {
        StoreStyledParagraphs(project, wxT("First Song"), {{"Normal", "Verse."}, {"Centre", "Refrain."}});
    }));
    // F4, the Styles page, the style found by its name, Edit; the formatting dialog's tree then.
    const auto editCentre = [this](ChildProcess& program) {
        Xdo({"key", "F4"});
        std::string tree = WaitForTreeLine(program, "top qbProjectPropertiesDialog");
        Click(LineStarting(From(tree, "top qbProjectPropertiesDialog"), "item \"Styles\""));
        tree = WaitForTreeLine(program, "label=\"&New Style\"");
        Click(LineStarting(From(tree, "top qbProjectPropertiesDialog"), "window wxSearchCtrl"));
        Xdo({"type", "--delay", "40", "Centre"});
        std::this_thread::sleep_for(std::chrono::milliseconds(800));
        tree = WindowTree(program);
        Click(LineWithAll(From(tree, "top qbProjectPropertiesDialog"), {"label=\"&Edit\"", " at="}));
        tree = WaitForTreeLine(program, "field=\"Centre\"");
        EXPECT_TRUE(Contains(From(tree, "top wxRichTextFormattingDialog"), "field=\"Centre\"")) << tree;
        // The Advanced tab shows the style's own page.
        Click(TabLine(From(tree, "top wxRichTextFormattingDialog"), "Advanced"));
        return WaitForTreeLine(program, "label=\"&Description:\" shown=1");
    };
    auto program = StartProbed({"Meadow Songs.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Meadow Songs - Quobe"), "Meadow Songs - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"First Song\""), "item \"First Song\""));

    std::string tree = editCentre(*program);
    std::string formatting = From(tree, "top wxRichTextFormattingDialog");
    const std::string description = LineAfter(formatting, "label=\"&Description:\"", "window wxTextCtrl");
    ASSERT_FALSE(description.empty()) << formatting << program->Output();
    Click(description);
    Xdo({"key", "--clearmodifiers", "ctrl+a"});
    Xdo({"key", "BackSpace"});
    Xdo({"type", "--delay", "40", "Centred lines"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("style-advanced-description.png");

    // Custom CSS: the box shows the rule the book would get; ticked, that rule is the style's own,
    // to be changed by the writer (the generated one stays the start).
    Click(TabLine(formatting, "Custom CSS"));
    tree = WaitForTreeLine(*program, "label=\"Use c&ustom CSS:\" shown=1");
    formatting = From(tree, "top wxRichTextFormattingDialog");
    const std::string generated = LineAfter(formatting, "label=\"Use c&ustom CSS:\"", "window wxTextCtrl");
    EXPECT_TRUE(Contains(generated, "field=\".P_Centre {")) << generated;
    Click(LineWithAll(formatting, {"window wxCheckBox", "label=\"Use c&ustom CSS:\"", " at="}));
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Screenshot("style-advanced-css.png");
    Click(OKButtonLine(formatting));
    for (int i = 0; i < 40 && Contains(tree, "top wxRichTextFormattingDialog"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_FALSE(Contains(tree, "top wxRichTextFormattingDialog")) << tree;
    Click(OKButtonLine(From(tree, "top qbProjectPropertiesDialog")));
    ASSERT_TRUE(WaitForActiveMainWindow(*program, 30)) << WindowTree(*program) << program->Output();

    Xdo({"key", "ctrl+s"});
    const wxString wanted = wxT("Centred lines|.P_Centre {");
    wxString stored;
    for (int i = 0; i < 50 && !stored.StartsWith(wanted); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        stored = StoredDescription(path, wxT("Centre"));
    }
    EXPECT_TRUE(stored.StartsWith(wanted)) << Utf8(stored);
    EXPECT_TRUE(stored.Contains("text-align: center;")) << Utf8(stored);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    // Opened again under a dark theme, the page shows both as they were typed.
    program = StartProbed({"Meadow Songs.quobe"}, {{"GTK_THEME", "Adwaita:dark"}});
    ASSERT_EQ(WaitForTitle(*program, "Meadow Songs - Quobe"), "Meadow Songs - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"First Song\""), "item \"First Song\""));
    tree = editCentre(*program);
    formatting = From(tree, "top wxRichTextFormattingDialog");
    EXPECT_TRUE(Contains(LineAfter(formatting, "label=\"&Description:\"", "window wxTextCtrl"),
                         "field=\"Centred lines\""))
        << formatting;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("style-advanced-dark.png");
    Click(TabLine(formatting, "Custom CSS"));
    tree = WaitForTreeLine(*program, "label=\"Use c&ustom CSS:\" shown=1");
    formatting = From(tree, "top wxRichTextFormattingDialog");
    EXPECT_TRUE(Contains(LineWithAll(formatting, {"window wxCheckBox", "label=\"Use c&ustom CSS:\""}), "checked=1"))
        << formatting;
    EXPECT_TRUE(Contains(LineAfter(formatting, "label=\"Use c&ustom CSS:\"", "window wxTextCtrl"), "field=\".P_Centre {"))
        << formatting;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("style-advanced-dark-css.png");
    // Escape leaves the formatting dialog, then the properties.
    Xdo({"key", "Escape"});
    for (int i = 0; i < 40 && Contains(tree, "top wxRichTextFormattingDialog"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_FALSE(Contains(tree, "top wxRichTextFormattingDialog")) << tree;
    Click(LineWithAll(From(tree, "top qbProjectPropertiesDialog"), {"window wxButton", "label=\"&Cancel\"", " at="}));
    ASSERT_TRUE(WaitForActiveMainWindow(*program, 30)) << WindowTree(*program) << program->Output();
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    program->WaitForExit(30);
}


// A paragraph style given drop capitals on its Drop Caps tab keeps them in the saved project.
TEST_F(QuobeUserPath, DropCapitalsTurnedOnForAParagraphStyleAreInTheSavedProject)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Initials.quobe");
    ASSERT_TRUE(MakeProjectWithSections(path, {wxT("Opening")}, [](qbProject& project) {
        StoreStyledParagraphs(project, wxT("Opening"), {{"Normal", "Verse."}, {"Centre", "Refrain."}});
    }));
    auto program = StartProbed({"Initials.quobe"});
    ASSERT_EQ(WaitForTitle(*program, "Initials - Quobe"), "Initials - Quobe") << program->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "item \"Opening\""), "item \"Opening\""));
    Xdo({"key", "F4"});
    std::string tree = WaitForTreeLine(*program, "top qbProjectPropertiesDialog");
    Click(LineStarting(From(tree, "top qbProjectPropertiesDialog"), "item \"Styles\""));
    tree = WaitForTreeLine(*program, "label=\"&New Style\"");
    Click(LineStarting(From(tree, "top qbProjectPropertiesDialog"), "window wxSearchCtrl"));
    Xdo({"type", "--delay", "40", "Centre"});
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    tree = WindowTree(*program);
    Click(LineWithAll(From(tree, "top qbProjectPropertiesDialog"), {"label=\"&Edit\"", " at="}));
    tree = WaitForTreeLine(*program, "field=\"Centre\"");
    std::string formatting = From(tree, "top wxRichTextFormattingDialog");
    Click(TabLine(formatting, "Drop Caps"));
    tree = WaitForTreeLine(*program, "label=\"&Display drop caps\" shown=1 onscreen=1");
    formatting = From(tree, "top wxRichTextFormattingDialog");
    const std::string display = LineWithAll(formatting, {"window wxCheckBox", "label=\"&Display drop caps\"", " at="});
    ASSERT_FALSE(display.empty()) << formatting;
    Click(display);
    tree = WindowTree(*program);
    for (int i = 0; i < 20 && !Contains(LineWithAll(tree, {"label=\"&Display drop caps\""}), "checked=1"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        tree = WindowTree(*program);
    }
    ASSERT_TRUE(Contains(LineWithAll(tree, {"label=\"&Display drop caps\""}), "checked=1")) << tree;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("style-drop-caps.png");
    Click(OKButtonLine(From(tree, "top wxRichTextFormattingDialog")));
    for (int i = 0; i < 40 && Contains(tree, "top wxRichTextFormattingDialog"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_FALSE(Contains(tree, "top wxRichTextFormattingDialog")) << tree;
    Click(OKButtonLine(From(tree, "top qbProjectPropertiesDialog")));
    ASSERT_TRUE(WaitForActiveMainWindow(*program, 30)) << WindowTree(*program) << program->Output();
    Xdo({"key", "ctrl+s"});
    // The style lives in the project's own sheet (the collection's sheets are looked at too).
    RichTextAttributeRecord stored;
    for (int i = 0; i < 50 && !stored.HasDropCaps(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        qbQuobeProjectData data;
        if (!StoredProjectData(path, data))
            continue;
        std::vector<wxRichTextStyleSheet*> sheets{&data.m_projectStyleSheet};
        for (size_t s = 0; s < data.m_styleSheets.GetCount(); ++s)
            sheets.push_back(data.m_styleSheets.GetSheet(s));
        for (wxRichTextStyleSheet* sheet : sheets) {
            wxRichTextParagraphStyleDefinition* style = sheet->FindParagraphStyle(wxT("Centre"), false);
            if (style && !stored.HasDropCaps())
                stored = ReadStyleAdvancedAttributes(style);
        }
    }
    EXPECT_TRUE(stored.HasDropCaps());
    EXPECT_TRUE(stored.m_dropCapsEnabled);
    EXPECT_EQ(2, stored.m_dropCapsLineCount);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    program->WaitForExit(30);
}

} // namespace
