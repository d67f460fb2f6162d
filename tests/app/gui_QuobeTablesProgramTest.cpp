// Tables in the real program: one inserted from the Insert menu's key, typed into across its cells
// with Tab, a row added by Tab at the last cell, a template applied from the gallery, borders set in
// the table properties dialog, all taken back
// with Ctrl+Z, saved and found again.
#include "QuobeProgramDriver.h"

using namespace quobe::test::program;

namespace {

// The stored section's first table as rows of cell texts, cells split by "|", rows by " / "; empty
// when there is none or the section could not be read.
std::string StoredTable(const wxString& path, const wxString& title)
{
    std::string shown;
    WithStoredSection(path, title, [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        for (auto node = buffer.GetChildren().GetFirst(); node && shown.empty(); node = node->GetNext()) {
            auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
            for (auto child = paragraph ? paragraph->GetChildren().GetFirst() : nullptr; child;
                 child = child->GetNext()) {
                auto* table = wxDynamicCast(child->GetData(), wxRichTextTable);
                if (!table)
                    continue;
                for (int row = 0; row < table->GetRowCount(); ++row) {
                    shown += row ? " / " : "";
                    for (int column = 0; column < table->GetColumnCount(); ++column) {
                        wxRichTextCell* cell = table->GetCell(row, column);
                        shown += (column ? "|" : "") + Utf8(cell->GetTextForRange(cell->GetOwnRange()));
                    }
                }
                break;
            }
        }
    });
    return shown;
}

// The stored table once it reads as expected, or as it last read after ten seconds: saving runs
// after the key.
std::string WaitForStoredTable(const wxString& path, const wxString& title, const std::string& expected)
{
    std::string stored;
    for (int i = 0; i < 100 && stored != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stored = StoredTable(path, title);
    }
    return stored;
}

// Runs the use on the stored section's first table, when it has one.
void WithStoredTable(const wxString& path, const wxString& title, const std::function<void(wxRichTextTable&)>& use)
{
    WithStoredSection(path, title, [&](wxRichTextBuffer& buffer, qbTextSectionScrap&) {
        for (auto node = buffer.GetChildren().GetFirst(); node; node = node->GetNext()) {
            auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
            for (auto child = paragraph ? paragraph->GetChildren().GetFirst() : nullptr; child;
                 child = child->GetNext())
                if (auto* table = wxDynamicCast(child->GetData(), wxRichTextTable)) {
                    use(*table);
                    return;
                }
        }
    });
}

// Whether the window manager has made the window of this title the active one within the time:
// keys pressed before then go to the window under it.
bool WaitForActiveWindowTitled(const std::string& title, const std::string& scratch)
{
    for (int i = 0; i < 120; ++i) {
        ChildOptions options;
        options.noInput = true;
        options.output = scratch;
        ChildProcess name("/usr/bin/xdotool", {"getactivewindow", "getwindowname"}, options);
        if (name.WaitForExit(10) && name.Output() == title + "\n")
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    return false;
}

} // namespace

TEST_F(QuobeUserPath, ATableTypedAcrossItsCellsWithTabIsSavedAndFoundAgain)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Prices.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Prices"));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"Prices"), "Prices"));

    // Insert > Table's key opens the dialog; three columns, two rows.
    Xdo({"key", "--clearmodifiers", "shift+ctrl+a"});
    std::string tree = WaitForTreeLine(*program, "window wxRichTextInsertTableDialog");
    ASSERT_TRUE(Contains(tree, "window wxRichTextInsertTableDialog")) << tree;
    Xdo({"key", "--delay", "60", "Tab", "ctrl+a"});
    Xdo({"type", "--delay", "60", "3"});
    Xdo({"key", "--delay", "60", "Tab", "ctrl+a"});
    Xdo({"type", "--delay", "60", "2"});
    Screenshot("table-insert-dialog.png");
    Xdo({"key", "--delay", "60", "Tab", "Return"});
    for (int i = 0; i < 100 && Contains(tree, "wxRichTextInsertTableDialog"); ++i)
        tree = WindowTree(*program);
    ASSERT_FALSE(Contains(tree, "wxRichTextInsertTableDialog")) << tree;

    for (const char* text : {"Tea", "Coffee", "Milk", "1", "2", "3"}) {
        Xdo({"type", "--delay", "40", text});
        Xdo({"key", "--delay", "60", "Tab"});
    }
    Screenshot("table-row-added.png");
    // Format > Table > Apply Template opens the gallery on the caret's table; OK applies the first.
    ASSERT_TRUE(ProbeRequest(*program, "command", "7065"));
    tree = WaitForTreeLine(*program, "window wxRichTextTableGalleryDialog");
    ASSERT_TRUE(Contains(tree, "window wxRichTextTableGalleryDialog")) << tree;
    Screenshot("table-gallery.png");
    Xdo({"key", "--delay", "60", "Return"});
    for (int i = 0; i < 100 && Contains(tree, "wxRichTextTableGalleryDialog"); ++i)
        tree = WindowTree(*program);
    ASSERT_FALSE(Contains(tree, "wxRichTextTableGalleryDialog")) << tree;
    Screenshot("table-template-applied.png");
    // Format > Table > Table Properties on the caret's table: every line drawn on the Borders page, OK.
    ASSERT_TRUE(ProbeRequest(*program, "command", "7066"));
    tree = WaitForTreeLine(*program, "window wxRichTextTablePropertiesDialog");
    ASSERT_TRUE(Contains(tree, "window wxRichTextTablePropertiesDialog")) << tree;
    Xdo({"key", "--delay", "150", "ctrl+Page_Down", "ctrl+Page_Down"});
    Screenshot("table-properties-borders-page.png");
    const std::string allPreset = LineWithAll(WindowTree(*program), {"window wxButton", "label=\"All\"", " at="});
    ASSERT_FALSE(allPreset.empty()) << WindowTree(*program);
    const auto [allX, allY] = ClickPoint(allPreset);
    Xdo({"mousemove", "--sync", allX, allY, "click", "1"});
    Screenshot("table-properties-borders.png");
    tree = WindowTree(*program);
    const auto [okX, okY] = ClickPoint(OKButtonLine(tree));
    ASSERT_FALSE(okX.empty()) << tree;
    Xdo({"mousemove", "--sync", okX, okY, "click", "1"});
    for (int i = 0; i < 100 && Contains(tree, "wxRichTextTablePropertiesDialog"); ++i)
        tree = WindowTree(*program);
    ASSERT_FALSE(Contains(tree, "wxRichTextTablePropertiesDialog")) << tree;
    Screenshot("table-bordered.png");
    // Ctrl+Z takes back the borders, the template, then the row the last Tab added; the text stays.
    Xdo({"key", "--clearmodifiers", "ctrl+z"});
    Screenshot("table-borders-undone.png");
    Xdo({"key", "--clearmodifiers", "ctrl+z"});
    Xdo({"key", "--clearmodifiers", "ctrl+z"});
    Screenshot("table-typed.png");
    Xdo({"key", "--clearmodifiers", "ctrl+s"});
    const std::string expected = "Tea|Coffee|Milk / 1|2|3";
    const std::string stored = WaitForStoredTable(path, wxT("Chapter"), expected);
    EXPECT_EQ(expected, stored) << program->Output();
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    auto again = StartProbed({Utf8(path)});
    ASSERT_EQ(WaitForTitle(*again, "Prices - Quobe"), "Prices - Quobe") << again->Output();
    ASSERT_TRUE(ProbeRequest(*again, "select", "Chapter"));
    tree = WaitForTreeLine(*again, "text=\"Prices");
    EXPECT_TRUE(Contains(tree, "text=\"Prices")) << tree;
    // The editor draws its text once the start-up screen has gone.
    for (int i = 0; i < 50 && !DisplayFocusInMainWindow(again->Pid()); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Screenshot("table-reopened.png");
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    EXPECT_TRUE(again->WaitForExit(30)) << again->Output();
    EXPECT_EQ(expected, StoredTable(path, wxT("Chapter")));
}

// The whole path: a 3 x 4 table from the dialog, typed across with Tab and Shift+Tab, a row
// added by Tab, two cells of it merged, header row, lines and background set in the properties
// dialog, a template applied from the gallery and taken back with the typing after it, saved,
// reopened and compiled: the Epub holds the table with its header cells, span and lines, and passes
// the validator.
TEST_F(QuobeUserPath, ATableMergedAndFramedInTheEditorReachesTheEpubWithItsHeaderCellsAndSpan)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    // Kindle books are left out here: the program makes the Epub only.
    WriteUserConfig("[Misc]\nKindleGenerationMode=2\n");
    const wxString path = folder.File("work/Shop.quobe");
    const std::string scratch = Utf8(folder.File("active-window.txt"));
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Prices"));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"Prices"), "Prices"));

    Xdo({"key", "--clearmodifiers", "shift+ctrl+a"});
    ASSERT_TRUE(WaitForActiveWindowTitled("Insert Table", scratch)) << WindowTree(*program);
    Xdo({"key", "--delay", "60", "Tab", "ctrl+a"});
    Xdo({"type", "--delay", "60", "3"});
    Xdo({"key", "--delay", "60", "Tab", "ctrl+a"});
    Xdo({"type", "--delay", "60", "4"});
    Xdo({"key", "--delay", "60", "Tab", "Return"});
    std::string tree = WindowTree(*program);
    for (int i = 0; i < 100 && Contains(tree, "wxRichTextInsertTableDialog"); ++i)
        tree = WindowTree(*program);
    ASSERT_FALSE(Contains(tree, "wxRichTextInsertTableDialog")) << tree;

    // The last cell of the fourth row is left empty; Tab there adds a fifth row and Shift+Tab
    // comes back to it.
    for (const char* text : {"Item", "Price", "Note", "Tea", "2", "hot", "Milk", "1", "cold", "Bread", "4", ""}) {
        if (*text)
            Xdo({"type", "--delay", "40", text});
        Xdo({"key", "--delay", "60", "Tab"});
    }
    Xdo({"key", "--delay", "60", "shift+Tab"});
    Xdo({"type", "--delay", "40", "fresh"});
    // The new row's first two cells become one.
    Xdo({"key", "--delay", "60", "Tab", "shift+Right"});
    Screenshot("table-two-cells-selected.png");
    ASSERT_TRUE(ChooseMenuItem(*program, "Format > Table > Merge Cells", 100));
    Xdo({"type", "--delay", "40", "Total"});
    Xdo({"key", "--delay", "60", "Tab"});
    Xdo({"type", "--delay", "40", "7"});
    Screenshot("table-merged.png");

    ASSERT_TRUE(ChooseMenuItem(*program, "Format > Table > Table Properties", 100));
    ASSERT_TRUE(WaitForActiveWindowTitled("Table Properties", scratch)) << WindowTree(*program);
    tree = WindowTree(*program);
    const std::string repeatHeader = LineWithAll(tree, {"window wxCheckBox", "Repeat &header", " at="});
    ASSERT_FALSE(repeatHeader.empty()) << tree;
    ClickAt(repeatHeader);
    Screenshot("table-properties-header.png");
    Xdo({"key", "--delay", "150", "ctrl+Page_Down", "ctrl+Page_Down"});
    tree = WindowTree(*program);
    const std::string allPreset = LineWithAll(tree, {"window wxButton", "label=\"All\"", " at="});
    ASSERT_FALSE(allPreset.empty()) << tree;
    ClickAt(allPreset);
    Screenshot("table-properties-lines.png");
    Xdo({"key", "--delay", "150", "ctrl+Page_Down", "ctrl+Page_Down"});
    tree = WindowTree(*program);
    const std::string swatch = LineWithAll(tree, {"window wxRichTextColourSwatchCtrl", " at="});
    ASSERT_FALSE(swatch.empty()) << tree;
    ClickAt(swatch);
    // The toolkit's colour dialog: a colour given by name in its entry, then chosen.
    ASSERT_TRUE(WaitForActiveWindowTitled("Colour", scratch)) << WindowTree(*program);
    Xdo({"key", "--delay", "150", "alt+n", "ctrl+a"});
    Xdo({"type", "--delay", "60", "#FFF2CC"});
    Xdo({"key", "--delay", "150", "Return"});
    Screenshot("table-properties-colour.png");
    Xdo({"key", "--delay", "150", "alt+s"});
    ASSERT_TRUE(WaitForActiveWindowTitled("Table Properties", scratch)) << WindowTree(*program);
    Screenshot("table-properties-background.png");
    tree = WindowTree(*program);
    ClickAt(OKButtonLine(tree));
    for (int i = 0; i < 100 && Contains(tree, "wxRichTextTablePropertiesDialog"); ++i)
        tree = WindowTree(*program);
    ASSERT_FALSE(Contains(tree, "wxRichTextTablePropertiesDialog")) << tree;
    Screenshot("table-framed.png");

    // The first row's cells are made header cells: Shift+Tab back to the first cell, the row
    // selected, the properties dialog opened on it again (on the page shown last), its Table page.
    for (int i = 0; i < 13; ++i)
        Xdo({"key", "--delay", "60", "shift+Tab"});
    ASSERT_TRUE(ChooseMenuItem(*program, "Format > Table > Select Row", 100));
    ASSERT_TRUE(ChooseMenuItem(*program, "Format > Table > Table Properties", 100));
    ASSERT_TRUE(WaitForActiveWindowTitled("Table Properties", scratch)) << WindowTree(*program);
    Xdo({"key", "--delay", "150", "ctrl+Page_Up", "ctrl+Page_Up", "ctrl+Page_Up", "ctrl+Page_Up"});
    tree = WindowTree(*program);
    const std::string headerCells = LineWithAll(tree, {"window wxCheckBox", "hea&der cells", " at="});
    ASSERT_FALSE(headerCells.empty()) << tree;
    ClickAt(headerCells);
    Screenshot("table-properties-header-cells.png");
    tree = WindowTree(*program);
    ClickAt(OKButtonLine(tree));
    for (int i = 0; i < 100 && Contains(tree, "wxRichTextTablePropertiesDialog"); ++i)
        tree = WindowTree(*program);
    ASSERT_FALSE(Contains(tree, "wxRichTextTablePropertiesDialog")) << tree;

    // A template from the gallery, and a word typed after it: two Ctrl+Z take both back and leave
    // the lines and background of the properties dialog.
    ASSERT_TRUE(ChooseMenuItem(*program, "Format > Table > Apply Template...", 100));
    ASSERT_TRUE(WaitForActiveWindowTitled("Table Template Gallery", scratch)) << WindowTree(*program);
    Screenshot("table-gallery-chosen.png");
    Xdo({"key", "--delay", "60", "Return"});
    tree = WindowTree(*program);
    for (int i = 0; i < 100 && Contains(tree, "wxRichTextTableGalleryDialog"); ++i)
        tree = WindowTree(*program);
    ASSERT_FALSE(Contains(tree, "wxRichTextTableGalleryDialog")) << tree;
    Xdo({"type", "--delay", "40", "kg"});
    Screenshot("table-templated.png");
    Xdo({"key", "--clearmodifiers", "ctrl+z"});
    Xdo({"key", "--clearmodifiers", "ctrl+z"});
    Screenshot("table-template-undone.png");
    Xdo({"key", "--clearmodifiers", "ctrl+s"});

    const std::string expected = "Item|Price|Note / Tea|2|hot / Milk|1|cold / Bread|4|fresh / Total||7";
    const std::string stored = WaitForStoredTable(path, wxT("Chapter"), expected);
    ASSERT_EQ(expected, stored) << program->Output();
    WithStoredTable(path, wxT("Chapter"), [](wxRichTextTable& table) {
        EXPECT_EQ(1, table.GetProperties().GetPropertyLong("HeaderRows"));
        EXPECT_EQ(2, table.GetCell(4, 0)->GetColSpan());
        for (int column = 0; column < table.GetColumnCount(); ++column) {
            EXPECT_TRUE(table.GetCell(0, column)->GetProperties().HasProperty("CellHeader")) << column;
            EXPECT_FALSE(table.GetCell(1, column)->GetProperties().HasProperty("CellHeader")) << column;
        }
        for (int row = 0; row < table.GetRowCount(); ++row)
            for (int column = 0; column < table.GetColumnCount(); ++column) {
                SCOPED_TRACE(wxString::Format("%d,%d", row, column).utf8_string());
                const wxRichTextAttr& attributes = table.GetCell(row, column)->GetAttributes();
                EXPECT_EQ(wxColour(0xFF, 0xF2, 0xCC), attributes.GetBackgroundColour());
                // Each line of the grid is drawn once: by the cell to its left or above, the outer
                // top and left edges by the first row and column.
                const wxTextAttrBorders& lines = attributes.GetTextBoxAttr().GetBorder();
                if (!table.GetCell(row, column)->IsShown())
                    continue;
                EXPECT_EQ(wxTEXT_BOX_ATTR_BORDER_SOLID, lines.GetRight().GetStyle());
                EXPECT_EQ(wxTEXT_BOX_ATTR_BORDER_SOLID, lines.GetBottom().GetStyle());
                if (row == 0)
                    EXPECT_EQ(wxTEXT_BOX_ATTR_BORDER_SOLID, lines.GetTop().GetStyle());
                if (column == 0)
                    EXPECT_EQ(wxTEXT_BOX_ATTR_BORDER_SOLID, lines.GetLeft().GetStyle());
            }
    });
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();

    // Reopened and compiled.
    const wxString book = folder.File("work/Shop.epub");
    auto again = StartProbed({Utf8(path)});
    ASSERT_EQ(WaitForTitle(*again, "Shop - Quobe"), "Shop - Quobe") << again->Output();
    ASSERT_TRUE(Contains(WaitForTreeLine(*again, "item \"Chapter\""), "item \"Chapter\""));
    Xdo({"key", "F7"});
    ASSERT_TRUE(WaitForFile(*again, book, 120)) << WindowTree(*again) << again->Output();
    Screenshot("table-compiled.png");
    std::string page;
    std::string css;
    for (const auto& [name, bytes] : ZipEntries(book)) {
        if (Contains(bytes, "<table"))
            page = bytes;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".css") == 0)
            css += bytes;
    }
    // The first row as header cells, the merged cell's span, and the cells' class carrying the
    // background and lines.
    size_t headers = 0;
    for (size_t at = page.find("<th "); at != std::string::npos; at = page.find("<th ", at + 1))
        ++headers;
    EXPECT_EQ(3u, headers) << page;
    const size_t merged = page.find(" colspan=\"2\"");
    ASSERT_NE(std::string::npos, merged) << page;
    EXPECT_EQ(std::string::npos, page.find("rowspan")) << page;
    const size_t classAt = page.rfind("class=\"", merged);
    ASSERT_NE(std::string::npos, classAt) << page;
    const std::string cellClass = page.substr(classAt + 7, page.find('"', classAt + 7) - classAt - 7);
    const size_t rule = css.find("." + cellClass + " {");
    ASSERT_NE(std::string::npos, rule) << cellClass << "\n" << css;
    const std::string ruleText = css.substr(rule, css.find('}', rule) - rule);
    EXPECT_TRUE(Contains(ruleText, "background-color: #FFF2CC")) << ruleText;
    EXPECT_TRUE(Contains(ruleText, "border-bottom-style: solid")) << ruleText;
    EXPECT_TRUE(Contains(ruleText, "border-left-style: solid")) << ruleText;
    int status = -1;
    std::string report;
    if (ValidateBook(book, status, report))
        EXPECT_EQ(0, status) << report;
    ASSERT_TRUE(ProbeRequest(*again, "close", ""));
    EXPECT_TRUE(again->WaitForExit(30)) << again->Output();
}

// Typing halfway down a long table: a table of 200 rows from the dialog, Tab to the 101st row, words
// typed there, Enter (the row grows a line), Backspace joining the lines again, more words and a
// second line; the cell holds what was typed, in the editor's picture and once saved.
TEST_F(QuobeUserPath, TypingHalfwayDownALongTableIsShownAndSavedAsTyped)
{
    const auto windowManager = StartWindowManager();
    ASSERT_TRUE(WindowManagerRuns());
    const wxString path = folder.File("work/Long.quobe");
    auto program = StartOnSection(path, {wxT("Chapter")}, wxT("Chapter"));
    ASSERT_TRUE(program);
    ASSERT_TRUE(TypeInProgram(*program, "Long"));
    ASSERT_TRUE(Contains(WaitForTreeLine(*program, "text=\"Long"), "Long"));

    Xdo({"key", "--clearmodifiers", "shift+ctrl+a"});
    std::string tree = WaitForTreeLine(*program, "window wxRichTextInsertTableDialog");
    ASSERT_TRUE(Contains(tree, "window wxRichTextInsertTableDialog")) << tree;
    Xdo({"key", "--delay", "60", "Tab", "ctrl+a"});
    Xdo({"type", "--delay", "60", "4"});
    Xdo({"key", "--delay", "60", "Tab", "ctrl+a"});
    Xdo({"type", "--delay", "60", "200"});
    Xdo({"key", "--delay", "60", "Tab", "Return"});
    for (int i = 0; i < 100 && Contains(tree, "wxRichTextInsertTableDialog"); ++i)
        tree = WindowTree(*program);
    ASSERT_FALSE(Contains(tree, "wxRichTextInsertTableDialog")) << tree;

    // The cell in row 101 as saved, once it reads as expected or after ten seconds; saving after
    // the keys also waits for the program to have taken them all.
    int rows = 0;
    auto savedCell = [&](const std::string& expected) {
        Xdo({"key", "--clearmodifiers", "ctrl+s"});
        std::string typed;
        for (int i = 0; i < 100 && typed != expected; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            WithStoredTable(path, wxT("Chapter"), [&](wxRichTextTable& table) {
                rows = table.GetRowCount();
                if (rows > 100 && table.GetColumnCount() == 4) {
                    wxRichTextCell* cell = table.GetCell(100, 0);
                    typed = Utf8(cell->GetTextForRange(cell->GetOwnRange()));
                }
            });
        }
        return typed;
    };
    // 400 Tabs from the first cell: the first cell of row 101.
    std::vector<std::string> tabs = {"key", "--delay", "5"};
    tabs.insert(tabs.end(), 400, "Tab");
    Xdo(tabs);
    Xdo({"type", "--delay", "40", "Halfway down"});
    Xdo({"key", "--delay", "60", "Return"});
    Xdo({"type", "--delay", "40", "x"});
    EXPECT_EQ(savedCell("Halfway down\nx"), "Halfway down\nx") << program->Output();
    Screenshot("long-table-row-grown.png");
    Xdo({"key", "--delay", "60", "BackSpace", "BackSpace"});
    Xdo({"type", "--delay", "40", " the table"});
    EXPECT_EQ(savedCell("Halfway down the table"), "Halfway down the table") << program->Output();
    Screenshot("long-table-lines-joined.png");
    Xdo({"key", "--delay", "60", "Return"});
    Xdo({"type", "--delay", "40", "and a second line"});
    const std::string expected = "Halfway down the table\nand a second line";
    EXPECT_EQ(savedCell(expected), expected) << program->Output();
    EXPECT_EQ(rows, 200);
    Screenshot("long-table-typed.png");
    ASSERT_TRUE(ProbeRequest(*program, "close", ""));
    EXPECT_TRUE(program->WaitForExit(30)) << program->Output();
}
