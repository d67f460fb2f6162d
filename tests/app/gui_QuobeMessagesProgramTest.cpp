// Build messages in the real program: a compile (F7) of a book whose section has a fault lists the
// fault in the message window, choosing it explains it on the Details page, and a double-click opens
// the section it came from with its place selected.
#include "QuobeProgramDriver.h"

#include <wx/richtext/richtextbuffer.h>

using namespace quobe::test::program;

namespace {

// The line break character of rich text, which a paragraph should not start with.
const wxUniChar kLineBreak = 29;

// Gives the titled section its paragraphs, each of its style (or "Normal", as the editor gives).
void StoreParagraphs(qbProject& project, const wxString& title, const std::vector<wxString>& paragraphs,
                     const std::vector<wxString>& styles = {})
{
    auto* section = wxDynamicCast(FindTitled(project.GetProjectRoot(), title), qbTextSectionScrap);
    if (!section)
        return;
    wxRichTextBuffer buffer;
    for (size_t i = 0; i < paragraphs.size(); ++i) {
        wxRichTextAttr style;
        style.SetParagraphStyleName(i < styles.size() ? styles[i] : wxString("Normal"));
        buffer.AddParagraph(paragraphs[i], &style);
    }
    buffer.UpdateRanges();
    section->SetLoaded(true);
    section->StoreFromBuffer(buffer);
    section->SetModified(true);
}

// The screen points of the list's visible items, by item number, from the probe's "item-at".
std::map<int, std::pair<std::string, std::string>> ItemPoints(const std::string& line)
{
    std::map<int, std::pair<std::string, std::string>> points;
    const size_t at = line.find(" item-at=\"");
    if (at == std::string::npos)
        return points;
    std::istringstream in(line.substr(at + 10, line.find('"', at + 10) - at - 10));
    std::string entry;
    while (std::getline(in, entry, '|')) {
        const size_t colon = entry.find(':');
        const size_t comma = entry.find(',');
        if (colon == std::string::npos || comma == std::string::npos)
            continue;
        points[std::atoi(entry.c_str())] = {entry.substr(colon + 1, comma - colon - 1), entry.substr(comma + 1)};
    }
    return points;
}

// The page texts of the program's page views, shown or not (the Details page is one of them),
// joined by new lines.
std::string DetailsPage(const std::string& tree)
{
    std::string pages;
    std::istringstream in(tree);
    std::string line;
    while (std::getline(in, line)) {
        const size_t page = line.find(" page=\"");
        if (Contains(line, "window wxHtmlWindow") && page != std::string::npos)
            pages += line.substr(page + 7, line.rfind('"') - page - 7) + "\n";
    }
    return pages;
}

class QuobeMessages : public QuobeUserPath
{
protected:
    // Clicks the list's visible messages one by one until the Details page shows the text; tree
    // is the last window tree seen.
    bool ChooseMessageShowing(ChildProcess& program, const std::string& list, const std::string& text,
                              std::string& tree)
    {
        for (const auto& [item, at] : ItemPoints(list)) {
            Xdo({"mousemove", "--sync", at.first, at.second});
            Xdo({"click", "1"});
            for (int i = 0; i < 40; ++i) {
                tree = WindowTree(program);
                if (Contains(DetailsPage(tree), text))
                    return true;
                if (Field(LineWithAll(tree, {"window wxHtmlListBox"}), "selected") == item)
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        }
        return false;
    }

    // Waits until the message list is on screen with messages; answers its line, else the last tree.
    std::string WaitForMessageList(ChildProcess& program)
    {
        std::string tree;
        for (int i = 0; i < 480 && program.IsRunning(); ++i) {
            tree = WindowTree(program);
            const std::string list = LineWithAll(tree, {"window wxHtmlListBox", "onscreen=1"});
            if (!list.empty() && Field(list, "count") > 0 && !ItemPoints(list).empty())
                return list;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return tree;
    }

    // Double-clicks the message at the point and waits until the editor whose text starts with the
    // given text has the selection and the focus; answers the editor's line, and the last tree.
    std::string Locate(ChildProcess& program, const std::pair<std::string, std::string>& point,
                       const std::string& text, const std::string& selection, std::string& tree)
    {
        Xdo({"mousemove", "--sync", point.first, point.second});
        Xdo({"click", "--repeat", "2", "--delay", "80", "1"});
        std::string editor;
        for (int i = 0; i < 120 && program.IsRunning(); ++i) {
            tree = WindowTree(program);
            editor = LineWithAll(tree, {"window qbRichTextEditorCtrl", "onscreen=1", "text=\"" + text});
            if (Contains(editor, "selection=" + selection) && Contains(editor, "focus=1"))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return editor;
    }
};

TEST_F(QuobeMessages, CompiledFaultIsListedExplainedAndLocatedInItsSection)
{
    const wxString path = folder.File("work/Messages.quobe");
    // Tips are shown at the High reporting level; the message window comes forward after a build.
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\nVerbosity=2\n[General]\nAutoShowErrorWindow=1\n");
    // The faulty section is not the one open, so locating the message has to open it.
    auto program = StartOnSection(path, {wxT("Opening"), wxT("Closing")}, wxT("Closing"), [](qbProject& project) {
        StoreParagraphs(project, wxT("Opening"),
                        {wxT("Opening"), wxT("First line."), wxString(kLineBreak) + wxT("Broken start."),
                         wxT("Last line.")});
        StoreParagraphs(project, wxT("Closing"), {wxT("Closing"), wxT("The end.")});
    });
    ASSERT_TRUE(program);

    Xdo({"key", "F7"});
    const std::string list = WaitForMessageList(*program);
    ASSERT_TRUE(Contains(list, "window wxHtmlListBox")) << list << program->Output();
    Screenshot("messages-after-compile.png");

    // Choosing each message in turn until the Details page explains the section's fault.
    const std::string fault = "line break at the start of a paragraph found in document Opening.";
    std::string tree;
    std::pair<std::string, std::string> point;
    for (const auto& [item, at] : ItemPoints(list)) {
        Xdo({"mousemove", "--sync", at.first, at.second});
        Xdo({"click", "1"});
        for (int i = 0; i < 40; ++i) {
            tree = WindowTree(*program);
            if (Field(LineWithAll(tree, {"window wxHtmlListBox"}), "selected") == item)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        if (Contains(DetailsPage(tree), fault)) {
            point = at;
            break;
        }
    }
    ASSERT_FALSE(point.first.empty()) << "no message explains the fault\n" << tree;
    const std::string details = DetailsPage(tree);
    // The message, its advice, its links and how to find it.
    EXPECT_TRUE(Contains(details, "This might be accidental.")) << details;
    EXPECT_TRUE(Contains(details, "Line break warning")) << details;
    EXPECT_TRUE(Contains(details, "Double-click the message or click on Locate to see it in context.")) << details;
    // The tip line under the list says the same advice.
    EXPECT_TRUE(Contains(tree, "label=\"This might be accidental.\"")) << tree;
    Screenshot("message-chosen.png");

    // The list's context menu leads to the configuration's custom checking option.
    Xdo({"mousemove", "--sync", point.first, point.second});
    Xdo({"click", "3"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("message-context-menu.png");
    Xdo({"key", "u"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Xdo({"key", "c"});
    tree = WaitForTreeLine(*program, "row=\"Custom checking\"");
    Screenshot("custom-checking-option.png");
    EXPECT_TRUE(Contains(tree, "top qbProjectPropertiesDialog")) << tree;
    EXPECT_TRUE(Contains(tree, "row=\"Custom checking\"")) << tree;
    Xdo({"search", "--name", "^Project Properties$", "windowactivate", "--sync"});
    Xdo({"key", "Escape"});
    for (int i = 0; i < 40 && Contains(WindowTree(*program), "top qbProjectPropertiesDialog"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));

    // A double-click opens the section and selects the paragraph with the stray line break:
    // "Opening" and "First line." take positions 0 to 19, the broken paragraph 20 to 34.
    const std::string editor = Locate(*program, point, "Opening\\nFirst line.", "20-34", tree);
    Screenshot("message-located.png");
    EXPECT_TRUE(Contains(editor, "selection=20-34")) << tree;
    EXPECT_TRUE(Contains(editor, "focus=1")) << editor;
    EXPECT_TRUE(Contains(DetailsPage(tree), fault)) << tree;

    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// The content checks of a compile: a paragraph of a style the sheet lacks and a tab are listed
// with the section they are in, and a double-click on the style's error opens that paragraph.
TEST_F(QuobeMessages, ContentFaultsAreListedAndTheirPlaceOpens)
{
    const wxString path = folder.File("work/Faults.quobe");
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\nVerbosity=2\n[General]\nAutoShowErrorWindow=1\n");
    auto program = StartOnSection(path, {wxT("Faults"), wxT("Closing")}, wxT("Closing"), [](qbProject& project) {
        StoreParagraphs(project, wxT("Faults"), {wxT("Faults"), wxT("Fine."), wxT("A lost style."), wxT("Tab\there.")},
                        {wxT("Heading 1"), wxT("Normal"), wxT("Quote")});
        StoreParagraphs(project, wxT("Closing"), {wxT("Closing"), wxT("The end.")});
    });
    ASSERT_TRUE(program);

    Xdo({"key", "F7"});
    const std::string list = WaitForMessageList(*program);
    ASSERT_TRUE(Contains(list, "window wxHtmlListBox")) << list << program->Output();
    Screenshot("content-faults-listed.png");
    const std::vector<std::string> wanted = {
        "paragraph style Quote was not found in document Faults",
        "tabs are not supported in HTML-based ebooks. Please use indents instead."};
    std::map<std::string, std::pair<std::string, std::string>> found;
    std::string tree;
    for (const auto& [item, at] : ItemPoints(list)) {
        Xdo({"mousemove", "--sync", at.first, at.second});
        Xdo({"click", "1"});
        for (int i = 0; i < 40; ++i) {
            tree = WindowTree(*program);
            if (Field(LineWithAll(tree, {"window wxHtmlListBox"}), "selected") == item)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        for (const std::string& text : wanted)
            if (Contains(DetailsPage(tree), text) && !found.count(text))
                found[text] = at;
    }
    for (const std::string& text : wanted)
        EXPECT_TRUE(found.count(text)) << text << "\n" << tree;
    ASSERT_TRUE(found.count(wanted[0]));

    // "Faults" and "Fine." take positions 0 to 12, the paragraph of the lost style 13 to 26.
    const std::string editor = Locate(*program, found[wanted[0]], "Faults\\nFine.", "13-26", tree);
    Screenshot("content-fault-located.png");
    EXPECT_TRUE(Contains(editor, "selection=13-26")) << tree;

    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// What is wrong with the configuration rather than the text: a book file name that some file
// systems refuse is listed, and chosen, the message window shows it.
TEST_F(QuobeMessages, ConfigurationFaultsAreListed)
{
    const wxString path = folder.File("work/Settings.quobe");
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\nVerbosity=2\n[General]\nAutoShowErrorWindow=1\n");
    auto program = StartOnSection(path, {wxT("Opening")}, wxT("Opening"), [](qbProject& project) {
        StoreParagraphs(project, wxT("Opening"), {wxT("Opening"), wxT("Fine.")});
        // Sound metadata and contents, so that the fault is among the few messages the list shows.
        ebBasicInfo& info = project.GetProjectData().m_basicInfo;
        info.SetTitle(wxT("Settings"));
        info.SetAuthor(wxT("Ann Lee"));
        info.SetPublisher(wxT("Garden Press"));
        qbBuildConfiguration* configuration = project.GetCurrentConfiguration();
        configuration->SetBool(wxT("Generate table of contents"), true);
        configuration->SetString(wxT("Book file name"), wxT("%FILENAME%: the book"));
    });
    ASSERT_TRUE(program);

    Xdo({"key", "F7"});
    const std::string list = WaitForMessageList(*program);
    ASSERT_TRUE(Contains(list, "window wxHtmlListBox")) << list << program->Output();
    const std::string wanted = "the configuration option 'Book file name' contains invalid characters.";
    std::string tree;
    const bool found = ChooseMessageShowing(*program, list, wanted, tree);
    Screenshot("configuration-fault-listed.png");
    EXPECT_TRUE(found) << tree;

    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// A character that XHTML does not allow is left out of the page, and the compile says which section
// lost it.
TEST_F(QuobeMessages, ACharacterLeftOutOfThePageIsListedWithItsSection)
{
    const wxString path = folder.File("work/Controls.quobe");
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\nVerbosity=2\n[General]\nAutoShowErrorWindow=1\n");
    auto program = StartOnSection(path, {wxT("Opening")}, wxT("Opening"), [](qbProject& project) {
        StoreParagraphs(project, wxT("Opening"),
                        {wxT("Opening"), wxString(wxT("A bell ")) + wxUniChar(7) + wxT(" rang.")});
    });
    ASSERT_TRUE(program);

    Xdo({"key", "F7"});
    const std::string list = WaitForMessageList(*program);
    ASSERT_TRUE(Contains(list, "window wxHtmlListBox")) << list << program->Output();
    const std::string message = "a character that XHTML does not allow was left out of document Opening.";
    std::string tree;
    const bool found = ChooseMessageShowing(*program, list, message, tree);
    Screenshot("character-left-out.png");
    EXPECT_TRUE(found) << tree;

    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

// The message window's status button, before any book was checked, checks the current
// configuration's book; there is none yet, and the log says so.
TEST_F(QuobeMessages, TheStatusButtonChecksTheBookWhenItWasNotChecked)
{
    const wxString path = folder.File("work/Unchecked.quobe");
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartOnSection(path, {wxT("One")}, wxT("One"));
    ASSERT_TRUE(program);
    // View > Error Window.
    Xdo({"key", "alt+5"});
    std::string status;
    std::string tree;
    for (int i = 0; i < 120 && status.empty() && program->IsRunning(); ++i) {
        tree = WindowTree(*program);
        std::istringstream in(tree);
        std::string line;
        std::string before;
        // The status button stands just before the summary, which says the book is not checked.
        while (std::getline(in, line)) {
            if (Contains(line, "label=\"Not ch&ecked\"") && Contains(line, "onscreen=1") &&
                Contains(before, "window wxBitmapButton") && Contains(before, "onscreen=1"))
                status = before;
            before = line;
        }
        if (status.empty())
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    ASSERT_FALSE(status.empty()) << tree;
    const auto [x, y] = ClickPoint(status);
    Xdo({"mousemove", "--sync", x, y});
    Xdo({"click", "1"});
    const std::string missing = "Please compile the .epub file first.";
    tree = WaitForTreeLine(*program, missing);
    Screenshot("status-button-check.png");
    EXPECT_TRUE(Contains(tree, missing)) << tree;
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace
