// Insertion dialogs in the real program: a cross-reference to a heading of another section, a
// symbol from the picker and one from its favourites, saved, opened again and compiled into the Epub with the reference's link.
#include "QuobeProgramDriver.h"

#include "richtextutils/wxRichTextObjectIterator.h"

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

using namespace quobe::test::program;

TEST_F(QuobeUserPath, ACrossReferenceToAnotherSectionsHeadingAndASymbolReachTheBook)
{
    // Clicks the OK button of the dialog in the tree and waits until the dialog is gone or a message
    // box it asked shows.
    auto ClickOK = [this](ChildProcess& program, const std::string& dialog, std::string& tree) {
        const auto [x, y] = ClickPoint(OKButtonLine(tree));
        if (x.empty())
            return false;
        Xdo({"mousemove", "--sync", x, y});
        Xdo({"click", "1"});
        for (int i = 0; i < 100 && Contains(tree, dialog) && !Contains(tree, "message title="); ++i)
            tree = WindowTree(program);
        return true;
    };
    // Waits until the keyboard is in the shown window of the class: a key pressed before the window
    // manager hands it over goes to the window under it.
    auto WaitForKeysIn = [this](ChildProcess& program, const std::string& className) {
        const std::string start = "top " + className + " ";
        for (int i = 0; i < 120 && program.IsRunning(); ++i) {
            const std::string tree = WindowTree(program);
            const size_t at = tree.find(start);
            if (at != std::string::npos) {
                const size_t end = tree.find("\ntop ", at);
                const std::string own = tree.substr(at, end == std::string::npos ? std::string::npos : end - at);
                if (Contains(own, " shown=1") && Contains(own, " focus=1"))
                    return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        return false;
    };
    // Clicks the symbol grid's cell of the code: cells are 40 pixels wide and
    // rows 41 high, as many to a row as the client width holds.
    auto ClickSymbolCell = [](const std::string& tree, int code) {
        const std::string line = LineStarting(tree, "window wxSymbolListCtrlEx");
        int x = 0, y = 0, width = 0, height = 0, first = 0;
        const size_t at = line.find(" origin=");
        if (at == std::string::npos ||
            std::sscanf(line.c_str() + at, " origin=%d,%d client=%dx%d first-row=%d", &x, &y, &width, &height,
                        &first) != 5 ||
            width < 40)
            return false;
        const int perRow = width / 40;
        const int row = code / perRow - first;
        if (row < 0 || (row + 1) * 41 > height)
            return false;
        Xdo({"mousemove", "--sync", std::to_string(x + code % perRow * 40 + 20), std::to_string(y + row * 41 + 20)});
        Xdo({"click", "1"});
        return true;
    };
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Voyage.quobe");
    const wxString book = folder.File("work/Voyage.epub");
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    // The heading has no anchor; the paragraph after it is a named place.
    auto program = StartOnSection(path, {wxT("Opening"), wxT("Harbour")}, wxT("Opening"), [](qbProject& project) {
        StoreStyledParagraphs(project, wxT("Harbour"),
                              {{wxT("Heading 1"), wxT("The Harbour")}, {wxT("Normal"), wxT("Boats rocked.")}});
        auto* harbour = wxDynamicCast(FindTitled(project.GetProjectRoot(), wxT("Harbour")), qbTextSectionScrap);
        wxRichTextBuffer buffer;
        if (harbour && harbour->LoadIntoBuffer(buffer, nullptr) && buffer.GetChildCount() == 2) {
            buffer.GetChild(1)->GetProperties().SetProperty(wxT("Id"), wxString(wxT("boats")));
            harbour->StoreFromBuffer(buffer);
        }
        buffer.SetStyleSheet(nullptr);
    });
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "See "));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"See \""), "See "));

    // Insert > Links > Cross-Reference: the heading type, whose one item is the other section's heading.
    Xdo({"key", "--clearmodifiers", "shift+alt+x"});
    std::string tree = WaitForTreeLine(*program, "window qbCrossReferenceDialog");
    ASSERT_TRUE(Contains(tree, "window qbCrossReferenceDialog")) << tree;
    const auto [typeX, typeY] = ClickPoint(LineWithAll(tree, {"ReferenceType", " at="}));
    ASSERT_FALSE(typeX.empty()) << tree;
    Xdo({"mousemove", "--sync", typeX, typeY});
    Xdo({"click", "1"});
    Xdo({"key", "Home"});
    Xdo({"key", "Down"});
    Xdo({"key", "Down"});
    tree = WaitForTreeLine(*program, "field=\"The Harbour\"");
    ASSERT_TRUE(Contains(tree, "field=\"The Harbour\"")) << tree;
    Screenshot("cross-reference-dialog.png");
    // The heading has no bookmark: the dialog asks, and the writer inserts it anyway.
    ASSERT_TRUE(ClickOK(*program, "qbCrossReferenceDialog", tree)) << tree;
    const std::string question = LineStarting(WaitForTreeLine(*program, "message title="), "message title=");
    EXPECT_TRUE(Contains(question, "This heading has no bookmark or reference near it")) << question << tree;
    Screenshot("cross-reference-question.png");
    AnswerMessages("yes");
    ProbeRequestDone(*program, "answer");
    // The field is one object after the typed text.
    tree = WaitForTreeLine(*program, "text=\"See \" insertion=5");
    ASSERT_TRUE(Contains(tree, "text=\"See \" insertion=5")) << tree;
    EXPECT_FALSE(Contains(tree, "qbCrossReferenceDialog")) << tree;

    // Insert > Symbols > Symbol: the grid's keys walk from the "*" it opens on; a click chooses the
    // pilcrow, which "+" makes a favourite, then the section sign, which Insert puts at the caret.
    Xdo({"key", "--clearmodifiers", "shift+ctrl+t"});
    ASSERT_TRUE(WaitForKeysIn(*program, "wxSymbolPickerDialogEx")) << WindowTree(*program);
    tree = WaitForTreeLine(*program, "window wxSymbolListCtrlEx");
    ASSERT_TRUE(Contains(tree, "field=\"2A hex (42 dec)\"")) << tree;
    ASSERT_TRUE(ClickSymbolCell(tree, '*')) << tree;
    Xdo({"key", "--delay", "5", "--repeat", std::to_string(0xB6 - '*'), "Right"});
    Xdo({"key", "Left"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    tree = WindowTree(*program);
    ASSERT_TRUE(ClickSymbolCell(tree, 0xB6)) << tree;
    tree = WaitForTreeLine(*program, "field=\"B6 hex (182 dec)\"");
    ASSERT_TRUE(Contains(tree, "field=\"B6 hex (182 dec)\"")) << tree;
    ClickAt(LineWithAll(tree, {"window wxButton", "label=\"+\"", " at="}));
    ASSERT_TRUE(WaitForKeysIn(*program, "wxShortcutItemEditorDialog")) << WindowTree(*program);
    tree = WaitForTreeLine(*program, "window wxShortcutItemEditorDialog");
    Screenshot("symbol-favourite-editor.png");
    ASSERT_TRUE(ClickOK(*program, "top wxShortcutItemEditorDialog", tree)) << tree;
    ASSERT_TRUE(WaitForKeysIn(*program, "wxSymbolPickerDialogEx")) << WindowTree(*program);
    Xdo({"key", "--delay", "5", "--repeat", std::to_string(0xB6 - 0xA6), "Left"});
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    tree = WindowTree(*program);
    ASSERT_TRUE(ClickSymbolCell(tree, 0xA7)) << tree;
    tree = WaitForTreeLine(*program, "field=\"A7 hex (167 dec)\"");
    ASSERT_TRUE(Contains(tree, "field=\"A7 hex (167 dec)\"")) << tree;
    Screenshot("symbol-picker.png");
    ClickAt(LineWithAll(tree, {"window wxButton", "label=\"Insert\"", " at="}));
    tree = WaitForTreeLine(*program, "text=\"See \u00a7\"");
    ASSERT_TRUE(Contains(tree, "text=\"See \u00a7\"")) << tree;

    // Again, its Favourites page: a double-click on the new favourite inserts it.
    Xdo({"key", "--clearmodifiers", "shift+ctrl+t"});
    ASSERT_TRUE(WaitForKeysIn(*program, "wxSymbolPickerDialogEx")) << WindowTree(*program);
    tree = WaitForTreeLine(*program, "notebook-tab-at=");
    const std::string tabs = LineWithAll(tree, {"window wxNotebook", "notebook-tab-at="});
    const size_t tab = tabs.find("Favourites:");
    ASSERT_NE(std::string::npos, tab) << tree;
    const std::string point = tabs.substr(tab + 11, tabs.find('|', tab) - tab - 11);
    Xdo({"mousemove", "--sync", point.substr(0, point.find(',')), point.substr(point.find(',') + 1)});
    Xdo({"click", "1"});
    tree = WaitForTreeLine(*program, "listrow 0 at=");
    const auto [rowX, rowY] = ClickPoint(LineStarting(tree, "listrow 0 at="));
    ASSERT_FALSE(rowX.empty()) << tree;
    Screenshot("symbol-favourites.png");
    Xdo({"mousemove", "--sync", rowX, rowY});
    Xdo({"click", "--repeat", "2", "1"});
    tree = WaitForTreeLine(*program, "text=\"See \u00a7\u00b6\"");
    ASSERT_TRUE(Contains(tree, "text=\"See \u00a7\u00b6\"")) << tree;
    Screenshot("cross-reference-and-symbol.png");

    // Insert > Links > Link to Page over a new line's text: the selector finds the section by its
    // title and offers its bookmark.
    Xdo({"key", "--clearmodifiers", "End", "Return"});
    ASSERT_TRUE(TypeInProgram(*program, "Read on"));
    Xdo({"key", "--clearmodifiers", "shift+Home"});
    Xdo({"key", "--clearmodifiers", "shift+ctrl+g"});
    tree = WaitForTreeLine(*program, "window qbBookmarkSelectorDialog2");
    ASSERT_TRUE(Contains(tree, "window qbBookmarkSelectorDialog2")) << tree;
    Xdo({"key", "--clearmodifiers", "ctrl+a"});
    Xdo({"type", "--delay", "40", "Harbour"});
    // The window tree does not show a combo box's text: the stored link below tells what was chosen.
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    tree = WindowTree(*program);
    Screenshot("bookmark-selector.png");
    ASSERT_TRUE(ClickOK(*program, "qbBookmarkSelectorDialog2", tree)) << tree;
    tree = WaitForTreeLine(*program, "text=\"See \u00a7\u00b6\\nRead on\"");
    ASSERT_TRUE(Contains(tree, "text=\"See \u00a7\u00b6\\nRead on\"")) << tree;

    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    long harbour = -1;
    wxString text;
    wxRichTextProperties reference;
    for (int i = 0; i < 100 && reference.GetCount() == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        WithStoredSection(path, wxT("Harbour"),
                          [&](wxRichTextBuffer&, qbTextSectionScrap& section) { harbour = section.GetId(); });
        WithStoredSection(path, wxT("Opening"), [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
            text = buffer.GetText();
            wxRichTextObjectIterator it;
            it.Init(&buffer, wxRichTextObjectIterator::Descend);
            for (bool on = it.FirstObject(); on; on = it.NextObject())
                if (auto* field = wxDynamicCast(it.GetObject(), wxRichTextField))
                    if (field->GetFieldType() == "cross-ref")
                        reference = field->GetProperties();
        });
    }
    ASSERT_GT(reference.GetCount(), 0u) << Utf8(text) << program->Output();
    EXPECT_EQ("The Harbour", reference.GetPropertyString("Field-Value"));
    EXPECT_EQ("Heading", reference.GetPropertyString("Field-Type"));
    EXPECT_EQ(wxString::Format("%ld", harbour), reference.GetPropertyString("Field-Link"));
    EXPECT_TRUE(text.StartsWith("See ")) << Utf8(text);
    EXPECT_TRUE(text.Contains(wxString::FromUTF8("\u00a7\u00b6"))) << Utf8(text);
    EXPECT_TRUE(text.Contains("\nRead on")) << Utf8(text);
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    // A new run shows them again; the compile key writes the reference as a link to the heading's
    // page and the symbol into the first page.
    auto again = StartProbed({Utf8(path)});
    ASSERT_EQ(WaitForTitle(*again, "Voyage - Quobe"), "Voyage - Quobe") << again->Output();
    ASSERT_TRUE(ProbeRequest(*again, "select", "Opening"));
    tree = WaitForTreeLine(*again, "text=\"See \u00a7\u00b6\\nRead on\"");
    EXPECT_TRUE(Contains(tree, "text=\"See \u00a7\u00b6\\nRead on\"")) << tree;
    Screenshot("insertions-reopened.png");
    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*again, book, 120)) << WindowTree(*again) << again->Output();
    WaitForCompileToEnd(*again);
    std::map<std::string, std::string> entries = ZipEntries(book);
    const std::string& opening = entries["OPS/section-0001.xhtml"];
    EXPECT_TRUE(Contains(entries["OPS/section-0002.xhtml"], "The Harbour")) << entries["OPS/section-0002.xhtml"];
    EXPECT_TRUE(Contains(opening, "See <a href=\"section-0002.xhtml\">The Harbour</a>\u00a7\u00b6")) << opening;
    // The page link leads to the bookmark, which the other page holds.
    EXPECT_TRUE(Contains(opening, "href=\"section-0002.xhtml#boats\"")) << opening;
    EXPECT_TRUE(Contains(opening, ">Read on</a>")) << opening;
    EXPECT_TRUE(Contains(entries["OPS/section-0002.xhtml"], "id=\"boats\"")) << entries["OPS/section-0002.xhtml"];
    Screenshot("insertions-compiled.png");
    AnswerMessages();
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    EXPECT_TRUE(again->WaitForExit(30)) << again->Output();
}
