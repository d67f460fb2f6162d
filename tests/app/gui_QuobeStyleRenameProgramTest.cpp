// A style renamed as a writer renames one in the real program: the project properties' Styles page,
// the style found by typing its name, Edit, a new name in the formatting dialog, OK twice. Every
// section's paragraphs follow; after a save and a new run the compile key makes a book whose pages
// use the new name.
#include "QuobeProgramDriver.h"

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <regex>

using namespace quobe::test::program;

namespace {

// Finds the prefix at its first occurrence anywhere in the text, not only at a line start, and
// keeps everything to the end. Windows listed after the wanted dialog therefore stay in the
// result, while those before it are cut off. An absent prefix gives an empty string, so later
// lookups find nothing.
std::string From(const std::string& tree, const std::string& prefix)
{
    const size_t at = tree.find(prefix);
    return at == std::string::npos ? std::string() : tree.substr(at);
}

// The fatal assertion returns only from this helper: a line without a point marks the test failed
// and sends no click, but the calling test runs on.
void Click(const std::string& line)
{
    const auto [x, y] = ClickPoint(line);
    ASSERT_FALSE(x.empty()) << line;
    // With --sync the pointer has arrived before the click is sent.
    Xdo({"mousemove", "--sync", x, y});
    Xdo({"click", "1"});
}

// The paragraph style names of the stored section's paragraphs, in order.
std::vector<wxString> StoredStyles(const wxString& path, const wxString& title)
{
    std::vector<wxString> names;
    WithStoredSection(path, title, [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        // Only direct children of the buffer are visited; the cast gives null for those that are
        // not paragraphs. A paragraph without a style adds an empty name, so positions still match
        // the paragraphs.
        for (wxRichTextObject* child : buffer.GetChildren())
            if (auto* paragraph = wxDynamicCast(child, wxRichTextParagraph))
                names.push_back(paragraph->GetAttributes().GetParagraphStyleName());
    });
    return names;
}

// The text of every page of the book joined, markup included.
std::string BookPages(const wxString& path)
{
    std::string pages;
    wxFileInputStream file(path);
    // A book that cannot be opened yields an empty string, which the polling caller takes as a
    // reason to try again.
    if (!file.IsOk())
        return pages;
    wxZipInputStream zip(file);
    std::unique_ptr<wxZipEntry> entry;
    // The comma expression makes the new entry the loop condition, so a null entry ends the loop.
    while (entry.reset(zip.GetNextEntry()), entry) {
        const std::string name = Utf8(entry->GetName(wxPATH_UNIX));
        // The length test comes first because size() - 6 would wrap round for shorter names such
        // as "a.css".
        if (name.size() < 6 || name.compare(name.size() - 6, 6, ".xhtml") != 0)
            continue;
        char buffer[4096];
        // The buffer has no terminator, so just the number of bytes last read is appended.
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0)
            pages.append(buffer, zip.LastRead());
    }
    return pages;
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
        // The paragraph to be restyled is the second one, index 1 below, and its text ends in the
        // section title so that each section can be told apart in the compiled pages.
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
    tree = WaitForTreeLine(*program, "label=\"Style for centred");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("style-rename-found.png");

    // Edit: the formatting dialog shows the style's name, which is replaced.
    tree = WindowTree(*program);
    // Asking for " at=" as well picks a line that carries a click position.
    Click(LineWithAll(From(tree, "top qbProjectPropertiesDialog"), {"label=\"&Edit\"", " at="}));
    tree = WaitForTreeLine(*program, "field=\"Centre\"");
    const std::string formatting = From(tree, "top wxRichTextFormattingDialog");
    ASSERT_TRUE(Contains(formatting, "field=\"Centre\"")) << tree << program->Output();
    Click(LineWithAll(formatting, {"window wxTextCtrl", "field=\"Centre\""}));
    // From the end of the field, six BackSpaces remove exactly the six letters of "Centre".
    Xdo({"key", "--clearmodifiers", "End"});
    for (int i = 0; i < 6; ++i)
        Xdo({"key", "BackSpace"});
    Xdo({"type", "--delay", "60", "Refrain"});
    tree = WaitForTreeLine(*program, "field=\"Refrain\"");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("style-rename-named.png");
    Click(OKButtonLine(From(tree, "top wxRichTextFormattingDialog")));
    // The tree still shows the dialog at first; it is read anew every 250 ms, for at most 10
    // seconds, until the dialog is gone.
    for (int i = 0; i < 40 && Contains(tree, "top wxRichTextFormattingDialog"); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        tree = WindowTree(*program);
    }
    ASSERT_FALSE(Contains(tree, "top wxRichTextFormattingDialog")) << tree;
    Click(OKButtonLine(From(tree, "top qbProjectPropertiesDialog")));
    ASSERT_TRUE(WaitForActiveMainWindow(*program, 30)) << WindowTree(*program) << program->Output();

    Xdo({"key", "ctrl+s"});
    std::vector<wxString> styles;
    // The size test guards styles[1], since the list starts empty and stays short while the
    // section cannot be read.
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
    // Waits up to 120 seconds (480 times 250 ms), but stops early if the program ends.
    for (int i = 0; i < 480 && again->IsRunning() && !wxFileName::FileExists(book); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_TRUE(wxFileName::FileExists(book)) << WindowTree(*again) << again->Output();
    std::string pages;
    // The file can exist before it is complete, so the pages are read again until the last
    // section's refrain appears.
    for (int i = 0; i < 40 && pages.find("Refrain of Third Song") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        pages = BookPages(book);
    }
    std::smatch refrain;
    // Captures the class value of the tag directly before the text: class="P_Refrain">Refrain of
    // First Song would give P_Refrain.
    ASSERT_TRUE(std::regex_search(pages, refrain, std::regex("class=\"([^\"]*)\"[^>]*>Refrain of First Song")))
        << pages;
    // Only the captured class is searched, because the whole match contains "Refrain" in its text
    // anyway.
    EXPECT_NE(std::string::npos, refrain[1].str().find("Refrain")) << refrain[0];
    EXPECT_EQ(std::string::npos, pages.find("Centre")) << pages;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("style-rename-compiled.png");
    AnswerMessages();
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    again->WaitForExit(30);
}

} // namespace
