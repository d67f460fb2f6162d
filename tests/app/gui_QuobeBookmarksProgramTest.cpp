// Bookmarks managed in bulk in the real program: every word wrapped in a named span, then all of them
// renamed in one run (the old ones removed, new ones made), and a bibliography field put in through
// the field dialog; saved, and after a restart compiled into the book.
#include "QuobeProgramDriver.h"

#include "richtextutils/wxRichTextObjectIterator.h"

using namespace quobe::test::program;

namespace {

// The first line holding the part within the windows of the top window.
std::string LineIn(const std::string& tree, const std::string& top, const std::string& part)
{
    const size_t at = tree.find(top);
    std::istringstream in(at == std::string::npos ? std::string() : tree.substr(at));
    for (std::string line; std::getline(in, line);)
        if (Contains(line, part))
            return line;
    return std::string();
}

void Click(const std::string& line)
{
    const auto [x, y] = ClickPoint(line);
    ASSERT_FALSE(x.empty()) << line;
    Xdo({"mousemove", "--sync", x, y});
    Xdo({"click", "1"});
}

// The book's pages joined, markup included.
std::string Pages(const wxString& path)
{
    std::string pages;
    for (const auto& [name, bytes] : ZipEntries(path))
        if (name.size() > 6 && name.compare(name.size() - 6, 6, ".xhtml") == 0)
            pages += bytes;
    return pages;
}

// The identifiers of the stored section's span tags and the kinds of its other fields, in order.
std::vector<wxString> StoredMarks(const wxString& path)
{
    std::vector<wxString> marks;
    WithStoredSection(path, wxT("Chapter"), [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        wxRichTextObjectIterator it;
        it.Init(&buffer, wxRichTextObjectIterator::Descend);
        for (bool on = it.FirstObject(); on; on = it.NextObject()) {
            auto* field = wxDynamicCast(it.GetObject(), wxRichTextField);
            if (!field)
                continue;
            const wxRichTextProperties& properties = field->GetProperties();
            if (properties.GetPropertyString("StartTag") == "yes")
                marks.push_back("#" + properties.GetPropertyString("Id"));
            else if (properties.GetPropertyString("EndTag") != "yes")
                marks.push_back(field->GetFieldType());
        }
    });
    return marks;
}

class QuobeBookmarksPath : public QuobeUserPath
{
protected:
    // Hands the keyboard to the dialog of the title: under load the window manager is slow to, and
    // a key pressed before goes to the main window.
    static void Activate(const std::string& title)
    {
        Xdo({"search", "--sync", "--name", "^" + title + "$", "windowactivate", "--sync"});
    }

    // Opens Bulk Bookmark Management and waits until it has the keyboard; its window tree.
    std::string OpenBulkDialog(ChildProcess& program)
    {
        if (!ProbeRequest(program, "command", "4688"))
            return std::string();
        const std::string tree = WaitForTreeLine(program, "top qbBulkBookmarkManagementDialog");
        Activate("Manage Bookmarks");
        return tree;
    }

    // OK, then the summary's message: its line, once shown and answered.
    std::string ConfirmAndReadSummary(ChildProcess& program, const std::string& tree)
    {
        Click(OKButtonLine(tree));
        for (int i = 0; i < 120 && program.IsRunning(); ++i) {
            const std::string line = LineStarting(WindowTree(program), "message title=");
            if (!line.empty()) {
                Screenshot("bulk-bookmarks-summary.png");
                AnswerMessages();
                ProbeRequestDone(program, "answer");
                return line;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return std::string();
    }
};

TEST_F(QuobeBookmarksPath, BookmarksRenamedInBulkAndABibliographyFieldReachTheSavedProjectAndTheBook)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Marks.quobe");
    const wxString book = folder.File("work/Marks.epub");
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Rivers run north."));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"Rivers run north.\""), "Rivers"));

    // First run, as the dialog comes: every word gets a span named "bookmark" and a number.
    const std::string top = "top qbBulkBookmarkManagementDialog";
    std::string tree = OpenBulkDialog(*program);
    ASSERT_TRUE(Contains(tree, "title=\"Manage Bookmarks\"")) << tree << program->Output();
    Screenshot("bulk-bookmarks-dialog.png");
    EXPECT_TRUE(Contains(ConfirmAndReadSummary(*program, tree), "Added 3 spans.")) << WindowTree(*program);
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);

    // Second run renames them all: the "bookmark" ones removed and the words wrapped again as "word".
    tree = OpenBulkDialog(*program);
    ASSERT_TRUE(Contains(tree, top)) << tree;
    Click(LineIn(tree, top, "label=\"&Remove bookmarks\""));
    Click(LineIn(tree, top, "window wxComboBox"));
    Xdo({"key", "ctrl+a"});
    Xdo({"type", "--delay", "30", "word"});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    tree = WindowTree(*program);
    Screenshot("bulk-bookmarks-rename.png");
    const std::string renamed = ConfirmAndReadSummary(*program, tree);
    EXPECT_TRUE(Contains(renamed, "Removed 6 bookmarks.")) << renamed << WindowTree(*program);
    EXPECT_TRUE(Contains(renamed, "Added 3 spans.")) << renamed;
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);

    // Insert > Fields > Field...: the bibliography is the last kind of the dialog's list.
    Xdo({"key", "--clearmodifiers", "ctrl+End"});
    Xdo({"key", "--clearmodifiers", "shift+alt+f"});
    tree = WaitForTreeLine(*program, "window wxRichTextMultiPurposeFieldDialog");
    ASSERT_TRUE(Contains(tree, "window wxRichTextMultiPurposeFieldDialog")) << tree;
    Activate("New Field");
    Xdo({"key", "End"});
    tree = WaitForTreeLine(*program, "chosen=\"Bibliography\"", 3);
    if (!Contains(tree, "chosen=\"Bibliography\"")) {
        // Should the key not reach the kind list, a click opens it and the same key chooses.
        Click(LineWithAll(tree, {"window wxChoice", "chosen=\"Date\""}));
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        Xdo({"key", "End"});
        Xdo({"key", "Return"});
        tree = WaitForTreeLine(*program, "chosen=\"Bibliography\"", 5);
    }
    ASSERT_TRUE(Contains(tree, "chosen=\"Bibliography\"")) << tree;
    Screenshot("bibliography-field-dialog.png");
    Click(OKButtonLine(tree));
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Screenshot("bookmarks-and-bibliography-in-text.png");

    // F9 has nothing to compute for either; it makes the contents page once that is ticked.
    Xdo({"key", "--clearmodifiers", "F9"});
    tree = WaitForTreeLine(*program, "top qbUpdateDocumentDialog");
    ASSERT_TRUE(Contains(tree, "top qbUpdateDocumentDialog")) << tree;
    Activate("Update Special Book Sections");
    UpdateBookSectionsWith(*program, {"Table of Contents"});
    for (int i = 0; i < 240 && program->IsRunning(); ++i) {
        tree = WindowTree(*program);
        if (Contains(tree, "message title=")) {
            AnswerMessages();
            ProbeRequestDone(*program, "answer");
            continue;
        }
        if (!Contains(LineStarting(tree, "top qbUpdateDocumentDialog"), "shown=1") &&
            Contains(tree, "item \"Table of Contents\""))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    ASSERT_TRUE(Contains(tree, "item \"Table of Contents\"")) << tree;
    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    const std::vector<wxString> expected{"#word1", "#word2", "#word3", "bibliography"};
    std::vector<wxString> marks;
    for (int i = 0; i < 100 && marks != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        marks = StoredMarks(path);
    }
    EXPECT_EQ(expected, marks) << program->Output();
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    // After a restart the compile key writes the spans with their new names; the bibliography
    // field stands for the word processor's index and leaves nothing in an e-book.
    auto again = StartProbed({Utf8(path)});
    ASSERT_EQ(WaitForTitle(*again, "Marks - Quobe"), "Marks - Quobe") << again->Output();
    ASSERT_TRUE(ProbeRequest(*again, "select", "Chapter"));
    WaitForTreeLine(*again, "window qbRichTextEditorCtrl");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("bookmarks-reopened.png");
    Xdo({"key", "F7"});
    for (int i = 0; i < 480 && again->IsRunning() && !wxFileName::FileExists(book); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_TRUE(wxFileName::FileExists(book)) << WindowTree(*again) << again->Output();
    std::string pages;
    for (int i = 0; i < 40 && pages.find("north.") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        pages = Pages(book);
    }
    for (const char* id : {"id=\"word1\"", "id=\"word2\"", "id=\"word3\""})
        EXPECT_NE(std::string::npos, pages.find(id)) << id << "\n" << pages;
    EXPECT_EQ(std::string::npos, pages.find("bookmark1")) << pages;
    EXPECT_EQ(std::string::npos, pages.find("UPDATE ME")) << pages;
    AnswerMessages();
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    again->WaitForExit(30);
}

} // namespace
