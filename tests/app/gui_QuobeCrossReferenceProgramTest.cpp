// A cross-reference in the word processor's own "As page style" format, chosen in the real
// program's dialog by keys: saved with that format, started again and compiled, the e-book shows
// no text and no link for it, and the build reports nothing missing.
#include "QuobeProgramDriver.h"

#include "richtextutils/wxRichTextObjectIterator.h"

using namespace quobe::test::program;

namespace {

// Adds to the common user path what both tests need: a way to name a paragraph while the project
// is prepared, clicks on controls and list rows found in the window tree, and a reading of the
// fields from the saved file. The tests use that reading to tell when a save has reached the disk.
class CrossReferenceProgramTest : public QuobeUserPath
{
protected:
    // The property of every stored field of the section that has it, in document order.
    static std::vector<std::string> StoredFieldProperties(const wxString& path, const wxString& title,
                                                          const wxString& property)
    {
        // Fields without the property are left out, so the length of the result counts just those
        // that have it. An empty result can mean that the save has not arrived yet, which is why
        // the tests call this repeatedly.
        std::vector<std::string> values;
        WithStoredSection(path, title, [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
            wxRichTextObjectIterator it;
            // Descend makes the iterator go into nested objects. Fields lie inside paragraphs, so
            // a walk over the buffer's direct children would not meet them.
            it.Init(&buffer, wxRichTextObjectIterator::Descend);
            for (bool on = it.FirstObject(); on; on = it.NextObject())
                if (auto* field = wxDynamicCast(it.GetObject(), wxRichTextField))
                    if (field->GetProperties().HasProperty(property))
                        values.push_back(Utf8(field->GetProperties().GetPropertyString(property)));
        });
        return values;
    }

    // Gives the paragraph of the section the identifier.
    static void NameParagraph(qbProject& project, const wxString& title, size_t paragraph, const wxString& id)
    {
        auto* section = wxDynamicCast(FindTitled(project.GetProjectRoot(), title), qbTextSectionScrap);
        wxRichTextBuffer buffer;
        // The paragraph index counts from zero. The conditions depend on their order: the section
        // must exist before it is loaded, and be loaded before its paragraphs are counted. When
        // one fails nothing is changed, and the test notices later that the place is missing. The
        // identifier is set on a loaded copy, so it must be stored back.
        if (section && section->LoadIntoBuffer(buffer, nullptr) && buffer.GetChildCount() > paragraph) {
            buffer.GetChild(paragraph)->GetProperties().SetProperty(wxT("Id"), id);
            section->StoreFromBuffer(buffer);
        }
        buffer.SetStyleSheet(nullptr);
    }

    // Clicks the list's row as the probe places it ("item-at=" row:x,y|...).
    void ClickRow(const std::string& line, int row)
    {
        // For item-at="0:10,20|1:10,40" and row 1 the key is "|1:", and the click goes to 10 and
        // 40. The leading bar keeps row 1 from matching row 11. Row 0 has no bar before it, so its
        // key is the start of the list itself.
        const std::string key = (row == 0 ? "item-at=\"" : "|") + std::to_string(row) + ":";
        size_t at = line.find("item-at=\"");
        ASSERT_NE(std::string::npos, at) << line;
        at = line.find(key, row == 0 ? at : at + 9);
        if (row == 0 && at != std::string::npos)
            at += 9;
        // A row that the probe does not list ends here with the line shown, before any position is
        // computed from it.
        ASSERT_NE(std::string::npos, at) << line;
        const size_t start = line.find(':', at) + 1;
        const size_t comma = line.find(',', start);
        // A row's point ends at the next bar, or at the closing quote for the last row.
        const size_t end = line.find_first_of("|\"", comma);
        Xdo({"mousemove", "--sync", line.substr(start, comma - start), line.substr(comma + 1, end - comma - 1)});
        Xdo({"click", "1"});
    }

    void ClickLine(const std::string& line)
    {
        const auto [x, y] = ClickPoint(line);
        // An empty point means that the wanted line was not found or gives no place to click. The
        // failure ends this helper, and the test's own next check follows.
        ASSERT_FALSE(x.empty()) << line;
        Xdo({"mousemove", "--sync", x, y});
        Xdo({"click", "1"});
    }
};

TEST_F(CrossReferenceProgramTest, AnAsPageStyleCrossReferenceIsSavedAndLeavesNoTextInTheBook)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Voyage.quobe");
    const wxString book = folder.File("work/Voyage.epub");
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    // The second section's paragraph is a named place.
    auto program = StartOnSection(path, {wxT("Opening"), wxT("Harbour")}, wxT("Opening"), [](qbProject& project) {
        project.GetProjectData().m_basicInfo.SetTitle(wxT("Voyage"));
        StoreStyledParagraphs(project, wxT("Harbour"), {{wxT("Normal"), wxT("Boats rocked.")}});
        auto* harbour = wxDynamicCast(FindTitled(project.GetProjectRoot(), wxT("Harbour")), qbTextSectionScrap);
        wxRichTextBuffer buffer;
        // The section was just given a single paragraph, so child 0 is the one to name. Any other
        // count would mean that the text was not stored as expected.
        if (harbour && harbour->LoadIntoBuffer(buffer, nullptr) && buffer.GetChildCount() == 1) {
            buffer.GetChild(0)->GetProperties().SetProperty(wxT("Id"), wxString(wxT("boats")));
            harbour->StoreFromBuffer(buffer);
        }
        buffer.SetStyleSheet(nullptr);
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "See "));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"See \""), "See "));

    // Insert > Links > Cross-Reference (Shift+Alt+X): the Bookmark type, its one item, and the format
    // "As page style", the fifth of the list.
    Xdo({"key", "--clearmodifiers", "shift+alt+x"});
    std::string tree = WaitForTreeLine(*program, "window qbCrossReferenceDialog");
    ASSERT_TRUE(Contains(tree, "window qbCrossReferenceDialog")) << tree;
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Cross-reference")) << tree;
    ClickLine(LineWithAll(tree, {"ReferenceType", " at="}));
    // Home goes to the first entry whatever the dialog had chosen before, and one Down then
    // reaches the second, Bookmark.
    Xdo({"key", "Home"});
    Xdo({"key", "Down"});
    tree = WaitForTreeLine(*program, "field=\"Boats rocked.\"");
    ASSERT_TRUE(Contains(tree, "field=\"Boats rocked.\"")) << tree;
    ClickLine(LineWithAll(tree, {"ReferenceFormat", " at="}));
    Xdo({"key", "Home"});
    // Four steps down from the first entry reach the fifth. The explanation awaited next belongs
    // to that format, so it confirms that the keys arrived.
    Xdo({"key", "--delay", "80", "--repeat", "4", "Down"});
    tree = WaitForTreeLine(*program, "For compatibility with ODT only");
    ASSERT_TRUE(Contains(tree, "For compatibility with ODT only")) << tree;
    Screenshot("cross-reference-as-page-style.png");
    ClickLine(OKButtonLine(tree));
    // "See " has four characters, yet the insertion point is at 5: the field takes one position
    // and shows no text. This is how the test sees that the field is there.
    tree = WaitForTreeLine(*program, "text=\"See \" insertion=5");
    ASSERT_TRUE(Contains(tree, "text=\"See \" insertion=5")) << tree;
    EXPECT_FALSE(Contains(tree, "top qbCrossReferenceDialog")) << tree;
    Xdo({"key", "--clearmodifiers", "Return"});
    PressKeys({"type", "--delay", "30", "Afterwards."});
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "Afterwards."), "Afterwards."));

    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    std::vector<std::string> formats;
    // The save runs in the other process, so the file is read up to 100 times with a pause of 100
    // ms before each try, which is ten seconds of waiting, until a field turns up.
    for (int i = 0; i < 100 && formats.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        formats = StoredFieldProperties(path, wxT("Opening"), wxT("Field-Format"));
    }
    ASSERT_EQ(1u, formats.size());
    EXPECT_EQ(wxString("as page style"), wxString::FromUTF8(formats[0]).Lower());
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    // A second start compiles what the saved file holds, so the format has to survive both saving
    // and loading.
    auto again = StartProbed({Utf8(path)});
    ASSERT_EQ(WaitForTitle(*again, "Voyage - Quobe"), "Voyage - Quobe") << again->Output();
    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*again, book, 120)) << WindowTree(*again) << again->Output();
    // The book's file can be there before the build has finished reporting, and the program's
    // output is searched below for a missing reference.
    WaitForCompileToEnd(*again);
    Screenshot("cross-reference-as-page-style-compiled.png");
    auto entries = ZipEntries(book);
    const std::string page = entries["OPS/section-0001.xhtml"];
    // These two texts show that the right page was found. Without them the checks for absent text
    // would also pass on an empty page.
    EXPECT_NE(std::string::npos, page.find("See")) << page;
    EXPECT_NE(std::string::npos, page.find("Afterwards.")) << page;
    EXPECT_EQ(std::string::npos, page.find("href=\"section-0002.xhtml#boats\"")) << page;
    EXPECT_EQ(std::string::npos, page.find("Boats rocked")) << page;
    EXPECT_EQ(std::string::npos, again->Output().find("was not found")) << again->Output();
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    EXPECT_TRUE(again->WaitForExit(30)) << again->Output();
}

// Two sections have a place of the same name; the cross-reference chosen in the dialog names the
// second section's. After that place's words change, F9 brings the field up to date with them (not
// with the first section's place of that name), and the book links to the second section's page.
TEST_F(CrossReferenceProgramTest, F9TakesTheWordsOfThePlaceInTheSectionTheReferenceNames)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Shores.quobe");
    const wxString book = folder.File("work/Shores.epub");
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    auto program = StartOnSection(path, {wxT("Opening"), wxT("Harbour")}, wxT("Opening"), [](qbProject& project) {
        project.GetProjectData().m_basicInfo.SetTitle(wxT("Shores"));
        StoreStyledParagraphs(project, wxT("Opening"), {{wxT("Normal"), wxString()}, {wxT("Normal"), wxT("The first shore.")}});
        StoreStyledParagraphs(project, wxT("Harbour"), {{wxT("Normal"), wxT("The second shore.")}});
        // Both places get the same name on purpose, so the section is what tells them apart. In
        // Opening the index is 1, because paragraph 0 is the empty one that "See " is typed into.
        NameParagraph(project, wxT("Opening"), 1, wxT("spot"));
        NameParagraph(project, wxT("Harbour"), 0, wxT("spot"));
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "See "));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"See "), "See "));

    // Insert > Links > Cross-Reference: the Bookmark type, then the last of its items, the second
    // section's place.
    Xdo({"key", "--clearmodifiers", "shift+alt+x"});
    std::string tree = WaitForTreeLine(*program, "window qbCrossReferenceDialog");
    ASSERT_TRUE(WaitForFocusedWindowTitled(*program, "Cross-reference")) << tree;
    // Rows count from zero, so this takes the second type. The first shore's words appear next
    // without a click on an item, so the second place has to be chosen by its own row.
    ClickRow(LineWithAll(tree, {"ReferenceType", "item-at="}), 1);
    tree = WaitForTreeLine(*program, "field=\"The first shore.\"");
    ASSERT_TRUE(Contains(tree, "field=\"The first shore.\"")) << tree;
    ClickRow(LineWithAll(tree, {"ReferenceItems", "item-at="}), 1);
    tree = WaitForTreeLine(*program, "field=\"The second shore.\"");
    ASSERT_TRUE(Contains(tree, "field=\"The second shore.\"")) << tree;
    Screenshot("cross-reference-second-place.png");
    ClickLine(OKButtonLine(tree));
    // The probe writes a paragraph end as a backslash and an n, hence the doubled backslash. The
    // insertion point is again one past the four typed characters, for the field.
    tree = WaitForTreeLine(*program, "text=\"See \\nThe first shore.\" insertion=5");
    ASSERT_TRUE(Contains(tree, "text=\"See \\nThe first shore.\" insertion=5")) << tree;

    // The place's words change in its own section.
    ASSERT_TRUE(ProbeRequest(*program, "select", "Harbour"));
    WaitForTreeLine(*program, "text=\"The second shore.\"");
    ASSERT_TRUE(TypeInProgram(*program, "Gulls cried. "));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "Gulls cried. The second shore."), "Gulls cried."));
    ASSERT_TRUE(ProbeRequest(*program, "select", "Opening"));
    WaitForTreeLine(*program, "text=\"See \\nThe first shore.\"");

    // F9 with fields and numbering.
    Xdo({"key", "--clearmodifiers", "F9"});
    tree = WaitForTreeLine(*program, "top qbUpdateDocumentDialog");
    ASSERT_TRUE(Contains(tree, "top qbUpdateDocumentDialog")) << tree;
    UpdateBookSectionsWith(*program, {"Fields and Numbering"});
    std::string messages;
    // Messages may come up during the update. Each is kept for the failure text and answered, and
    // the round starts again at once without looking at the dialog. The loop ends when the dialog
    // is no longer shown, when the program stops, or after 240 rounds, about a minute at 250 ms
    // each.
    for (int i = 0; i < 240 && program->IsRunning(); ++i) {
        tree = WindowTree(*program);
        if (Contains(tree, "message title=")) {
            messages += tree.substr(0, tree.find("top "));
            AnswerMessages();
            ProbeRequestDone(*program, "answer");
            continue;
        }
        if (!Contains(LineStarting(tree, "top qbUpdateDocumentDialog"), "shown=1"))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    ASSERT_TRUE(WaitForActiveMainWindow(*program)) << WindowTree(*program);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("cross-reference-after-f9.png");
    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    const std::vector<std::string> expected{"Gulls cried. The second shore."};
    std::vector<std::string> values;
    // The loop waits for the expected value and not for just any value, so an older one does not
    // end it early. After 100 tries the last values read are compared and reported.
    for (int i = 0; i < 100 && values != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        values = StoredFieldProperties(path, wxT("Opening"), wxT("Field-Value"));
    }
    EXPECT_EQ(expected, values) << messages << program->Output();
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    auto again = StartProbed({Utf8(path)});
    ASSERT_EQ(WaitForTitle(*again, "Shores - Quobe"), "Shores - Quobe") << again->Output();
    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*again, book, 120)) << WindowTree(*again) << again->Output();
    WaitForCompileToEnd(*again);
    auto entries = ZipEntries(book);
    const std::string page = entries["OPS/section-0001.xhtml"];
    // The target and the words are checked as one string, so they must belong to the same link. A
    // field resolved by name alone could have taken the first section's place and its words.
    EXPECT_NE(std::string::npos, page.find("href=\"section-0002.xhtml#spot\">Gulls cried. The second shore.</a>"))
        << page;
    EXPECT_EQ(std::string::npos, again->Output().find("was not found")) << again->Output();
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    EXPECT_TRUE(again->WaitForExit(30)) << again->Output();
}

} // namespace
