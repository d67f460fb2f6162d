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
    std::string stored;
    for (int i = 0; i < 100 && stored != expected; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        stored = StoredTable(path, wxT("Chapter"));
    }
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
