// Links of build messages in the real program: a compile (F7) of a book whose configuration makes no
// format reports it with a link to the option; clicking the link on the Details page opens the
// project properties at the Configurations page with that option chosen, and the dialog's Cover
// page shows the configuration's cover design. A compiled link to a bookmark that does not exist is
// reported with a link to its document, which opens the section with the link's paragraph selected.
#include "QuobeProgramDriver.h"
#include "richtextutils/BookContentFixtures.h"

#include <wx/richtext/richtextbuffer.h>

#include "project/cdCoverDesign.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbExportFormats.h"

using namespace quobe::test::program;
using quobe::test::StyleBareParagraphs;

namespace {

// The href and screen point of each link of the shown Details page, from the probe's "links".
std::map<std::string, std::pair<std::string, std::string>> DetailsLinks(const std::string& tree)
{
    std::map<std::string, std::pair<std::string, std::string>> links;
    std::istringstream in(tree);
    std::string line;
    while (std::getline(in, line)) {
        const size_t at = line.find(" links=\"");
        if (!Contains(line, "window wxHtmlWindow") || !Contains(line, "onscreen=1") ||
            at == std::string::npos)
            continue;
        std::istringstream entries(line.substr(at + 8, line.find('"', at + 8) - at - 8));
        std::string entry;
        while (std::getline(entries, entry, '|')) {
            const size_t sign = entry.rfind('@');
            const size_t comma = entry.rfind(',');
            if (sign == std::string::npos || comma == std::string::npos || comma < sign)
                continue;
            links[entry.substr(0, sign)] = {entry.substr(sign + 1, comma - sign - 1),
                                            entry.substr(comma + 1)};
        }
    }
    return links;
}

// The screen points of the message list's visible rows, by row, from the probe's "item-at".
std::vector<std::pair<std::string, std::string>> RowPoints(const std::string& line)
{
    std::vector<std::pair<std::string, std::string>> points;
    const size_t at = line.find(" item-at=\"");
    if (at == std::string::npos)
        return points;
    std::istringstream in(line.substr(at + 10, line.find('"', at + 10) - at - 10));
    std::string entry;
    while (std::getline(in, entry, '|')) {
        const size_t colon = entry.find(':');
        const size_t comma = entry.find(',');
        if (colon != std::string::npos && comma != std::string::npos)
            points.emplace_back(entry.substr(colon + 1, comma - colon - 1), entry.substr(comma + 1));
    }
    return points;
}

class QuobeMessageLinks : public QuobeUserPath
{
protected:
    // The message list's line once it shows messages after the compile; else the last tree.
    std::string WaitForMessageRows(ChildProcess& program)
    {
        std::string tree;
        for (int i = 0; i < 480 && program.IsRunning(); ++i) {
            tree = WindowTree(program);
            const std::string list = LineWithAll(tree, {"window wxHtmlListBox", "onscreen=1"});
            if (!list.empty() && Field(list, "count") > 0 && !RowPoints(list).empty())
                return list;
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return tree;
    }

    // Clicks the message rows in turn until the Details page offers the link; the links shown then.
    std::map<std::string, std::pair<std::string, std::string>> ChooseMessageWithLink(ChildProcess& program,
                                                                                     const std::string& list,
                                                                                     const std::string& href,
                                                                                     std::string& tree)
    {
        std::map<std::string, std::pair<std::string, std::string>> links;
        for (const auto& [x, y] : RowPoints(list)) {
            ShowOutputPage(program, "Errors");
            Xdo({"mousemove", "--sync", x, y});
            Xdo({"click", "1"});
            ShowOutputPage(program, "Details");
            for (int i = 0; i < 40 && links.count(href) == 0; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                tree = WindowTree(program);
                links = DetailsLinks(tree);
            }
            if (links.count(href))
                break;
        }
        // Rows out of view: the Details page steps on with the right arrow key.
        for (int step = 0; step < 12 && links.count(href) == 0; ++step) {
            Xdo({"key", "Right"});
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            tree = WindowTree(program);
            links = DetailsLinks(tree);
        }
        return links;
    }

    // Brings the output window's page forward with a click on its tab.
    void ShowOutputPage(ChildProcess& program, const std::string& page)
    {
        std::string point;
        for (int i = 0; i < 40 && point.empty(); ++i) {
            const std::string tabs =
                LineWithAll(WindowTree(program), {"window wxAuiTabCtrl", "tab-at=\"Log:"});
            const size_t at = tabs.find(page + ":");
            if (at != std::string::npos)
                point = tabs.substr(at + page.size() + 1,
                                    tabs.find_first_of("|\"", at + page.size() + 1) - at - page.size() - 1);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        ASSERT_FALSE(point.empty());
        Click({point.substr(0, point.find(',')), point.substr(point.find(',') + 1)});
    }

    void Click(const std::pair<std::string, std::string>& point)
    {
        Xdo({"mousemove", "--sync", point.first, point.second});
        Xdo({"click", "1"});
    }
};

TEST_F(QuobeMessageLinks, AnOptionLinkOpensThePropertiesAtTheOption)
{
    const wxString path = folder.File("work/Links.quobe");
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\nVerbosity=2\n[General]\nAutoShowErrorWindow=1\n");
    auto program = StartOnSection(path, {wxT("Opening")}, wxT("Opening"), [](qbProject& project) {
        // Every configuration makes no format at all, and names the second of the cover designs.
        for (const wxString& name : {wxString("Plain"), wxString("Harbour at Dawn")}) {
            cdCoverDesign design;
            design.SetName(name);
            project.GetProjectData().m_coverDesigns.AddDesign(design);
        }
        qbBuildConfigurations& configurations = project.GetProjectData().m_configurations;
        for (int i = 0; i < configurations.GetCount(); ++i) {
            qbBuildConfiguration* configuration = configurations.GetItem(i);
            for (size_t f = 0; f < qbExportFormats::Get().GetCount(); ++f)
                configuration->SetFormatEnabled(qbExportFormats::Get()[f].GetId(), false);
            configuration->SetString("Cover design", "Harbour at Dawn");
        }
    });
    ASSERT_TRUE(program);

    Xdo({"key", "F7"});
    const std::string list = WaitForMessageRows(*program);
    ASSERT_FALSE(RowPoints(list).empty()) << list << program->Output();
    const std::string href = "edit-configuration-option:Generate Epub";
    std::string tree;
    auto links = ChooseMessageWithLink(*program, list, href, tree);
    Screenshot("message-with-option-link.png");
    ASSERT_TRUE(links.count(href)) << tree;
    EXPECT_TRUE(Contains(tree, "no format was checked in configuration")) << tree;

    Click(links[href]);
    tree = WaitForTreeLine(*program, "row=\"Generate Epub\"");
    Screenshot("option-link-followed.png");
    EXPECT_TRUE(Contains(tree, "top qbProjectPropertiesDialog")) << tree;
    EXPECT_TRUE(Contains(tree, "row=\"Generate Epub\"")) << tree;

    // The Cover page of the same dialog names the configuration's design.
    const std::string cover = LineWithAll(tree, {"item \"Cover\"", " at="});
    ASSERT_FALSE(cover.empty()) << tree;
    Click(ClickPoint(cover));
    tree = WaitForTreeLine(*program, "chosen=\"Harbour at Dawn\"");
    Screenshot("cover-page.png");
    EXPECT_FALSE(LineWithAll(tree, {"window wxChoice", "onscreen=1", "chosen=\"Harbour at Dawn\""}).empty())
        << tree;

    Xdo({"search", "--name", "^Project Properties$", "windowactivate", "--sync"});
    Xdo({"key", "Escape"});
    for (int i = 0; i < 40 && Contains(WindowTree(*program), "top qbProjectPropertiesDialog"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

TEST_F(QuobeMessageLinks, AMissingBookmarkLinkShowsTheLinkInItsSection)
{
    const wxString path = folder.File("work/Bookmarks.quobe");
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\nVerbosity=2\n[General]\nAutoShowErrorWindow=1\n");
    // "Opening" is not the section shown: following the link has to open it. Its third paragraph
    // links to a bookmark of its own that it does not have.
    long opening = -1;
    auto program =
        StartOnSection(path, {wxT("Opening"), wxT("Closing")}, wxT("Closing"), [&](qbProject& project) {
            auto* section =
                wxDynamicCast(FindTitled(project.GetProjectRoot(), wxT("Opening")), qbTextSectionScrap);
            if (!section)
                return;
            opening = section->GetId();
            wxRichTextBuffer buffer;
            buffer.AddParagraph(wxT("Opening"));
            buffer.AddParagraph(wxT("The harbour lay still."));
            auto* link = new wxRichTextParagraph(wxT("See "), &buffer);
            buffer.AppendChild(link);
            wxRichTextAttr url;
            url.SetURL(wxString::Format(wxT("doc:%ld,lighthouse"), opening));
            link->AppendChild(new wxRichTextPlainText(wxT("the lighthouse"), link, &url));
            buffer.AddParagraph(wxT("Last line."));
            StyleBareParagraphs(buffer);
            buffer.UpdateRanges();
            section->SetLoaded(true);
            section->StoreFromBuffer(buffer);
            section->SetModified(true);
            // The other section has text too, so that its page is not reported empty.
            section = wxDynamicCast(FindTitled(project.GetProjectRoot(), wxT("Closing")), qbTextSectionScrap);
            if (!section)
                return;
            wxRichTextBuffer closing;
            closing.AddParagraph(wxT("Closing"));
            closing.AddParagraph(wxT("The end."));
            StyleBareParagraphs(closing);
            closing.UpdateRanges();
            section->SetLoaded(true);
            section->StoreFromBuffer(closing);
            section->SetModified(true);
        });
    ASSERT_TRUE(program);
    ASSERT_NE(-1, opening);

    Xdo({"key", "F7"});
    const std::string list = WaitForMessageRows(*program);
    ASSERT_FALSE(RowPoints(list).empty()) << list << program->Output();
    const std::string href = "show-document:" + std::to_string(opening);
    std::string tree;
    auto links = ChooseMessageWithLink(*program, list, href, tree);
    Screenshot("message-with-document-link.png");
    ASSERT_TRUE(links.count(href)) << tree;
    EXPECT_TRUE(Contains(tree, "bookmark lighthouse was not found.")) << tree;

    // "Opening", "The harbour lay still." take positions 0 to 30; the link's paragraph 31 to 49.
    Click(links[href]);
    std::string editor;
    for (int i = 0; i < 120 && program->IsRunning(); ++i) {
        tree = WindowTree(*program);
        editor =
            LineWithAll(tree, {"window qbRichTextEditorCtrl", "onscreen=1", "text=\"Opening\\nThe harbour"});
        if (Contains(editor, "selection=31-49"))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    Screenshot("document-link-followed.png");
    EXPECT_TRUE(Contains(editor, "selection=31-49")) << tree;

    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}

} // namespace
