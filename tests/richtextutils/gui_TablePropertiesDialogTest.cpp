// The table properties dialog: the values a table holds come back out of the dialog unchanged, OK
// writes a change as one undo step that undo takes back byte for byte, Cancel touches nothing, and the
// border preview draws and cycles its lines.

#include "ObjectPageFixtures.h"
#include "RichTextCtrlExFixtures.h"
#include "RichTextDocumentFixtures.h"

#include "richtextutils/RichTextTableUtils.h"
#include "richtextutils/tables/wxRichTextEnhancedTablePropertiesPageFactory.h"
#include "richtextutils/tables/wxRichTextTableBorderPreviewCtrl.h"
#include "richtextutils/tables/wxRichTextTablePropertiesDialog.h"
#include "richtextutils/wxPropertyEditorCtrl.h"
#include "richtextutils/wxRichTextObjectPropertiesPage.h"

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/modalhook.h>
#include <wx/notebook.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>

namespace {

using quobe::test::BinaryOf;
using quobe::test::TableEditingTest;

// Sets style, colour and width together, so a line assigned into a cell's borders replaces
// whatever was there completely. The width counts as pixels unless another unit is passed:
// Line(wxTEXT_BOX_ATTR_BORDER_SOLID, *wxRED, 3) is a solid red line three pixels wide.
wxTextAttrBorder Line(int style, const wxColour& colour, int width, wxTextAttrUnits units = wxTEXT_ATTR_UNITS_PIXELS)
{
    wxTextAttrBorder line;
    line.SetStyle(style);
    line.SetColour(colour);
    line.SetWidth(wxTextAttrDimension(width, units));
    return line;
}

wxRichTextCell* Cell(wxRichTextTable* table, int row, int column)
{
    return table->GetCell(row, column);
}

// The reference points into the cell's own attributes, so assigning through it edits the table at
// once and records no undo step. Use it for writing only before the buffer snapshot is taken;
// afterwards it serves for reading.
wxTextAttrBorders& Borders(wxRichTextTable* table, int row, int column)
{
    return Cell(table, row, column)->GetAttributes().GetTextBoxAttr().GetBorder();
}

// Drives the dialog without a modal loop: Open fills the pages, a test changes controls found by
// window id, and PressOK or dropping the dialog ends the session. Results are then read from the
// table, the command count and the serialized buffer.
class TablePropertiesTest : public TableEditingTest
{
public:
    // The dialog goes first because it is a child of the frame. A wxWidgets parent deletes its
    // children, so a dialog still held by the pointer when its frame went away would be deleted
    // twice.
    void TearDown() override
    {
        dialog.reset();
        TableEditingTest::TearDown();
    }
    // Built as the opener builds it, without the modal run; the pages are filled as showing would.
    wxRichTextTablePropertiesDialog& Open(const wxRichTextTableBlock& block)
    {
        // Opening again replaces the previous dialog, which makes every page or control pointer
        // taken from it invalid. The order below matters too: the pages' windows have to exist
        // before TransferDataToWindow can fill them.
        dialog = std::make_unique<wxRichTextTablePropertiesDialog>();
        dialog->SetTable(Table(), block);
        dialog->Create(frame);
        dialog->TransferDataToWindow();
        return *dialog;
    }
    // The block takes first and last column, then first and last row, zero-based and inclusive.
    // (0, 2, 0, 2) is therefore all nine cells, while (0, 2, 1, 2) is all columns of the lower two
    // rows.
    wxRichTextTablePropertiesDialog& OpenWhole() { return Open(wxRichTextTableBlock(0, 2, 0, 2)); }
    template <typename T>
    T* Control(int id)
    {
        // Gives null when no window has the id or when it is of another class, so a wrong id or
        // type shows up as a null pointer at the caller. Open must have run before.
        return wxDynamicCast(dialog->FindWindow(id), T);
    }
    // As OK does: the pages write back, and only a change is applied.
    bool PressOK()
    {
        // False means either that nothing changed or that applying failed. For an unchanged dialog
        // the && stops before ApplyChanges, so no command can be submitted; tests that expect
        // false therefore check the command count as well.
        dialog->TransferDataFromWindow();
        return dialog->HasChanged() && dialog->ApplyChanges(control);
    }
    // The fixture's table again, for the next case of a table of cases.
    void FreshTable()
    {
        control->Clear();
        control->WriteText("above");
        control->Newline();
        wxRichTextTable* made = control->WriteTable(3, 3);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column) {
                // WriteText goes to the object that has the focus, so each cell is focused before
                // its label is written. The cell in row 1, column 2 gets "r1c2".
                control->SetFocusObject(made->GetCell(row, column));
                control->WriteText(wxString::Format("r%dc%d", row, column));
            }
        // Focus returns to the buffer so that later writing does not land in the last cell.
        // Building the table has filled the undo history, which is emptied so that CommandCount
        // starts from zero in each case.
        control->SetFocusObject(&control->GetBuffer());
        control->GetCommandProcessor()->ClearCommands();
    }
    // Edits the table directly, outside the undo history, so the command count stays at zero. The
    // table is then marked as wholly out of date and laid out again, so the dialog opens on a
    // layout that matches the new attributes.
    void Prepare(const std::function<void(wxRichTextTable*)>& change)
    {
        wxRichTextTable* table = Table();
        change(table);
        table->Invalidate(wxRICHTEXT_ALL);
        control->LayoutContent();
    }

    // Empty until Open runs and again after a reset. Control and PressOK use it without a check.
    std::unique_ptr<wxRichTextTablePropertiesDialog> dialog;
};

// One row of the round trip table. The preparation runs on a fresh table before the snapshot; the
// check runs once the pages are filled and before they are read back.
struct RoundTripCase
{
    const char* name;
    std::function<void(wxRichTextTable*)> prepare;
    wxRichTextTableBlock block;
    // What a page must show for the prepared table.
    std::function<void(TablePropertiesTest&)> check;
};

// The byte comparison catches what a look at single values would miss, such as a page that writes
// an explicit default where the table had nothing set.
TEST_F(TablePropertiesTest, EachPageShowsTheTablesValuesAndGivesThemBackUnchanged)
{
    const wxRichTextTableBlock whole(0, 2, 0, 2);
    const RoundTripCase cases[] = {
        {"title, description and notes",
         [](wxRichTextTable* t) {
             t->GetProperties().SetProperty("TableTitle", wxString("Prices"));
             t->GetProperties().SetProperty("Description", wxString("Prices by year"));
             t->GetProperties().SetProperty("Notes", wxString("check 2019"));
         },
         whole,
         [](TablePropertiesTest& test) {
             EXPECT_EQ("Prices", test.Control<wxTextCtrl>(11540)->GetValue());
             EXPECT_EQ("Prices by year", test.Control<wxTextCtrl>(11541)->GetValue());
             EXPECT_EQ("check 2019", test.Control<wxTextCtrl>(11544)->GetValue());
         }},
        {"repeating header rows and header cells",
         [](wxRichTextTable* t) {
             t->GetProperties().SetProperty("HeaderRows", 2L);
             for (int column = 0; column < 3; ++column)
                 Cell(t, 0, column)->GetProperties().SetProperty("CellHeader", true);
         },
         wxRichTextTableBlock(0, 2, 0, 0),
         [](TablePropertiesTest& test) {
             EXPECT_TRUE(test.Control<wxCheckBox>(11529)->GetValue());
             EXPECT_FALSE(test.Control<wxCheckBox>(11531)->GetValue());
             // The block is just the top row, and all three of its cells are marked, so the
             // three-state box is checked. In the next case one cell of nine is marked, which
             // gives the undetermined state instead.
             EXPECT_EQ(wxCHK_CHECKED, test.Control<wxCheckBox>(11542)->Get3StateValue());
         }},
        {"header cells mixed in the block",
         [](wxRichTextTable* t) { Cell(t, 0, 0)->GetProperties().SetProperty("CellHeader", true); },
         whole, [](TablePropertiesTest& test) {
             EXPECT_EQ(wxCHK_UNDETERMINED, test.Control<wxCheckBox>(11542)->Get3StateValue());
         }},
        {"column widths",
         [](wxRichTextTable* t) {
             // The width is set on every cell of the middle column. The other columns have none
             // and show "0.00", a number the dialog must not write back as a real width when OK is
             // pressed.
             for (int row = 0; row < 3; ++row)
                 Cell(t, row, 1)->GetAttributes().GetTextBoxAttr().GetWidth().SetValue(30, wxTEXT_ATTR_UNITS_PERCENTAGE);
         },
         whole,
         [](TablePropertiesTest& test) {
             const auto& widths = test.dialog->GetData().m_columnWidths;
             ASSERT_EQ(3u, widths.size());
             EXPECT_EQ("30", widths[1]->m_valueCtrl->GetValue());
             EXPECT_EQ(2, widths[1]->m_unitsCtrl->GetSelection());
             EXPECT_EQ("0.00", widths[0]->m_valueCtrl->GetValue());
         }},
        {"spacing, background and no wrapping from the block's top-right cell",
         [](wxRichTextTable* t) {
             // Only this cell is changed, yet the pages show its values for the whole block. An OK
             // without edits must not spread them to the other eight cells, which the comparison
             // of the buffer would reveal.
             wxRichTextAttr& attr = Cell(t, 0, 2)->GetAttributes();
             attr.GetTextBoxAttr().GetPadding().GetLeft().SetValue(6, wxTEXT_ATTR_UNITS_PIXELS);
             attr.SetBackgroundColour(wxColour(10, 120, 200));
             attr.GetTextBoxAttr().SetWhitespaceMode(wxTEXT_BOX_ATTR_WHITESPACE_NO_WRAP);
         },
         whole,
         [](TablePropertiesTest& test) {
             EXPECT_EQ("6", test.Control<wxTextCtrl>(10764)->GetValue());
             EXPECT_EQ(0, test.Control<wxComboBox>(10765)->GetSelection());
             EXPECT_FALSE(test.Control<wxCheckBox>(11536)->GetValue());
             EXPECT_FALSE(test.Control<wxCheckBox>(11528)->GetValue());
             EXPECT_EQ(wxColour(10, 120, 200), test.dialog->GetData().m_backgroundColour);
         }},
        {"outer lines, with the line above the block taken from the row above",
         [](wxRichTextTable* t) {
             for (int column = 0; column < 3; ++column) {
                 // Row 0 lies outside the block, which covers rows 1 and 2. Its dotted lower line
                 // is the one that touches the block from above, so the dialog shows it as the
                 // outer top line; the red line of row 2 is the outer bottom.
                 Borders(t, 0, column).GetBottom() = Line(wxTEXT_BOX_ATTR_BORDER_DOTTED, *wxBLUE, 2);
                 Borders(t, 2, column).GetBottom() = Line(wxTEXT_BOX_ATTR_BORDER_SOLID, *wxRED, 3);
             }
         },
         wxRichTextTableBlock(0, 2, 1, 2),
         [](TablePropertiesTest& test) {
             wxTextAttrBorders& outer = test.dialog->GetData().m_outerBordersAttr.GetTextBoxAttr().GetBorder();
             EXPECT_EQ(wxTEXT_BOX_ATTR_BORDER_DOTTED, outer.GetTop().GetStyle());
             EXPECT_EQ(*wxRED, outer.GetBottom().GetColour());
             // Two cells without a left line: the first reads as no line, so the two disagree.
             EXPECT_FALSE(outer.GetLeft().GetWidth().IsValid());
         }},
    };
    for (const RoundTripCase& c : cases) {
        SCOPED_TRACE(c.name);
        FreshTable();
        Prepare(c.prepare);
        // Taken after the preparation, since that changes the buffer itself. Everything from here
        // to the second snapshot has to leave the bytes alone.
        const std::vector<unsigned char> before = BinaryOf(control->GetBuffer());
        Open(c.block);
        c.check(*this);
        // Reads the pages back once on its own so that the data can be compared with the initial
        // data. PressOK then reads them a second time, so repeating the transfer must be harmless
        // as well.
        dialog->TransferDataFromWindow();
        EXPECT_FALSE(dialog->HasChanged());
        EXPECT_TRUE(dialog->GetData() == dialog->GetInitialData());
        EXPECT_FALSE(PressOK());
        EXPECT_EQ(0u, CommandCount());
        EXPECT_TRUE(before == BinaryOf(control->GetBuffer()));
        // The dialog was given this table, and the next FreshTable clears the buffer that owns it,
        // so the dialog is dropped first.
        dialog.reset();
    }
}

TEST_F(TablePropertiesTest, OKAppliesEveryPageAsOneUndoStepThatUndoGivesBackExactly)
{
    const std::vector<unsigned char> before = BinaryOf(control->GetBuffer());
    OpenWhole();
    Control<wxTextCtrl>(11540)->SetValue("Prices");
    Control<wxCheckBox>(11529)->SetValue(true);
    Control<wxTextCtrl>(10764)->SetValue("4");
    Control<wxComboBox>(10765)->SetSelection(0);
    Control<wxCheckBox>(11528)->SetValue(false);
    auto* swatch = Control<wxRichTextColourSwatchCtrl>(11527);
    swatch->SetColour(wxColour(255, 255, 0));
    // Selection 2 in the units box is percent, so the last column is set to 30 percent. The check
    // further down reads row 1, showing that the width reaches cells below the first row.
    dialog->GetData().m_columnWidths[2]->m_valueCtrl->SetValue("30");
    dialog->GetData().m_columnWidths[2]->m_unitsCtrl->SetSelection(2);
    // A right-click on the preview's top line gives it the current line properties.
    auto* preview = Control<wxRichTextTableBorderPreviewCtrl>(11512);
    ASSERT_TRUE(preview);
    const wxRect& area = preview->GetArea();
    // A quarter of the way along the top edge is the middle of the first of two preview columns,
    // clear of the corner and of the inner vertical line, where click areas meet. The flags are
    // right button, then Shift.
    preview->Click(wxPoint(area.x + area.width / 4, area.y), true, false);

    ASSERT_TRUE(PressOK());
    EXPECT_EQ(1u, CommandCount());
    EXPECT_EQ(_("Change Table Properties"), control->GetCommandProcessor()->GetCurrentCommand()->GetName());
    wxRichTextTable* table = Table();
    EXPECT_EQ("Prices", table->GetProperties().GetPropertyString("TableTitle"));
    EXPECT_EQ(1, table->GetProperties().GetPropertyLong("HeaderRows"));
    for (int column = 0; column < 3; ++column) {
        SCOPED_TRACE(column);
        const wxTextAttrBorder& top = Borders(table, 0, column).GetTop();
        EXPECT_EQ(wxTEXT_BOX_ATTR_BORDER_SOLID, top.GetStyle());
        EXPECT_EQ(1, top.GetWidth().GetValue());
        // The outer top line belongs only to the block's first row. The cells of row 1 must not
        // get one, not even as an inner line.
        EXPECT_FALSE(Borders(table, 1, column).GetTop().GetWidth().IsValid());
        for (int row = 0; row < 3; ++row) {
            const wxRichTextAttr& attr = Cell(table, row, column)->GetAttributes();
            EXPECT_EQ(wxColour(255, 255, 0), attr.GetBackgroundColour());
            EXPECT_EQ(4, attr.GetTextBoxAttr().GetPadding().GetLeft().GetValue());
        }
    }
    EXPECT_EQ(30, Cell(table, 1, 2)->GetAttributes().GetTextBoxAttr().GetWidth().GetValue());
    EXPECT_EQ(wxTEXT_ATTR_UNITS_PERCENTAGE, Cell(table, 1, 2)->GetAttributes().GetTextBoxAttr().GetWidth().GetUnits());

    // Kept for the redo check. Undo and redo are both compared over the whole buffer, so a
    // leftover empty property or attribute fails the test even if the table looks right.
    const std::vector<unsigned char> after = BinaryOf(control->GetBuffer());
    dialog.reset();
    ASSERT_TRUE(control->GetCommandProcessor()->Undo());
    EXPECT_TRUE(before == BinaryOf(control->GetBuffer()));
    ASSERT_TRUE(control->GetCommandProcessor()->Redo());
    EXPECT_TRUE(after == BinaryOf(control->GetBuffer()));
}

TEST_F(TablePropertiesTest, AChangeOnSeveralSelectedCellsReachesAllOfThemAndNoOthers)
{
    // Here the rows come first: rows 1 to 2, column 0. The block's own constructor takes columns
    // first, so the four checks below also guard against the two pairs being swapped.
    SelectCells(1, 2, 0, 0);
    const wxRichTextTableBlock block = TablePropertiesBlock(control, Table());
    EXPECT_EQ(1, block.RowStart());
    EXPECT_EQ(2, block.RowEnd());
    EXPECT_EQ(0, block.ColStart());
    EXPECT_EQ(0, block.ColEnd());
    Open(block);
    // The sentence counts from one while the block counts from zero: rows 1 and 2 are described as
    // rows 2 to 3, and column 0 as column 1.
    EXPECT_EQ(wxString::Format(_("%s will apply to"), _("Changes")) + " " + wxString::Format(_("rows %d to %d"), 2, 3) +
                  ", " + wxString::Format(_("column %d"), 1) + ".",
              dialog->DescribeScope(_("Changes")));
    Control<wxCheckBox>(11542)->Set3StateValue(wxCHK_CHECKED);
    Control<wxCheckBox>(11536)->SetValue(false);
    ASSERT_TRUE(PressOK());
    wxRichTextTable* table = Table();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(wxString::Format("%d,%d", row, column).utf8_string());
            const bool inBlock = column == 0 && row >= 1;
            wxRichTextCell* cell = Cell(table, row, column);
            // Presence is tested rather than value, so a cell outside the block fails even if it
            // was given an explicit "off". Only the cells at row 1 and row 2 of column 0 may carry
            // the settings.
            EXPECT_EQ(inBlock, cell->GetProperties().HasProperty("CellHeader"));
            EXPECT_EQ(inBlock, cell->GetAttributes().GetTextBoxAttr().HasWhitespaceMode());
        }
}

TEST_F(TablePropertiesTest, CancelLeavesTheTableAndTheUndoHistoryAlone)
{
    const std::vector<unsigned char> before = BinaryOf(control->GetBuffer());
    OpenWhole();
    Control<wxTextCtrl>(11540)->SetValue("Never applied");
    // A preset alters the dialog's data at once, without waiting for a transfer, as the HasChanged
    // check in the next test shows. Cancelling therefore has to prove that this data is separate
    // from the table.
    Control<wxRichTextTablePropertiesBordersPage>(11511)->ApplyPreset(3);
    // Closing without OK writes nothing back and applies nothing.
    dialog.reset();
    EXPECT_EQ(0u, CommandCount());
    EXPECT_TRUE(before == BinaryOf(control->GetBuffer()));
}

TEST_F(TablePropertiesTest, RestoringTheOriginalArrangementAfterAPresetChangesNothing)
{
    OpenWhole();
    auto* page = Control<wxRichTextTablePropertiesBordersPage>(11511);
    page->ApplyPreset(3);
    EXPECT_TRUE(dialog->HasChanged());
    // The button's event is handed straight to the page, so its handler has finished when
    // ProcessEvent returns. HasChanged must then be false again, so it cannot be a flag that stays
    // set after the first edit.
    wxCommandEvent restore(wxEVT_BUTTON, 11513);
    page->GetEventHandler()->ProcessEvent(restore);
    EXPECT_FALSE(PressOK());
    EXPECT_EQ(0u, CommandCount());
}

// The properties command of the control's context menu, for a table, opens this dialog on it rather
// than the toolkit's formatting dialog.
TEST_F(TablePropertiesTest, TheContextMenusTablePropertiesOpenThisDialog)
{
    // wxWidgets calls registered hooks before a modal dialog runs. Any result from Enter other
    // than wxID_NONE is returned from ShowModal without showing the dialog, so the test cannot
    // hang waiting for input. Registration lasts as long as this object.
    struct Watch : wxModalDialogHook
    {
        Watch() { Register(); }
        ~Watch() override { Unregister(); }
        int Enter(wxDialog* shown) override
        {
            opened = shown->GetClassInfo()->GetClassName();
            return wxID_CANCEL;
        }
        void Exit(wxDialog*) override {}
        wxString opened;
    } watch;
    EXPECT_FALSE(control->EditProperties(Table(), frame));
    EXPECT_EQ("wxRichTextTablePropertiesDialog", watch.opened);
    EXPECT_EQ(0u, CommandCount());
}

// The program's page factory adds the "Advanced" page: the table's HTML attributes shown, a changed row
// written into the table as part of the one undo step, an untouched page no change at all.
TEST_F(TablePropertiesTest, TheAdvancedPageShowsTheTablesAttributesAndWritesAChangeBack)
{
    quobe::test::SmallPropertyRegistry registry;
    wxRichTextTablePropertiesDialog::SetPageFactory(new wxRichTextEnhancedTablePropertiesPageFactory);
    // The factory is set for the dialog class, not for one dialog, so it would carry over into
    // later tests. A destructor removes it even when a failed ASSERT leaves the test early.
    struct Uninstall
    {
        ~Uninstall() { wxRichTextTablePropertiesDialog::SetPageFactory(nullptr); }
    } uninstall;
    // The attribute is written directly and belongs to the starting state, so it comes before the
    // snapshot. Undo at the end must bring back a table that still has it.
    Table()->GetProperties().SetProperty("Id", wxString("prices"));
    control->GetCommandProcessor()->ClearCommands();
    const std::vector<unsigned char> before = BinaryOf(control->GetBuffer());

    OpenWhole();
    auto* page = wxDynamicCast(dialog->FindPage(CLASSINFO(wxRichTextObjectPropertiesPage)),
                               wxRichTextObjectPropertiesPage);
    ASSERT_TRUE(page);
    wxNotebook* notebook = dialog->GetNotebook();
    EXPECT_EQ(_("Advanced"), notebook->GetPageText(notebook->GetPageCount() - 1));
    EXPECT_EQ(page, notebook->GetPage(notebook->GetPageCount() - 1));
    EXPECT_NE(page, notebook->GetCurrentPage());
    wxPropertyGrid* grid = page->GetPropertyEditor()->GetPropertyGrid();
    // The grid is captured by reference, so once the variable is pointed at the second dialog's
    // grid the same lambda searches that one. It gives null when no property has the label.
    auto row = [&grid](const wxString& label) -> wxPGProperty* {
        for (auto it = grid->GetIterator(wxPG_ITERATE_PROPERTIES); !it.AtEnd(); ++it)
            if ((*it)->GetLabel() == label)
                return *it;
        return nullptr;
    };
    ASSERT_TRUE(row("Id"));
    EXPECT_EQ("prices", row("Id")->GetValueAsString());
    ASSERT_TRUE(row("Class"));
    EXPECT_FALSE(PressOK());
    EXPECT_EQ(0u, CommandCount());

    OpenWhole();
    // Opening again destroyed the first dialog with its page and grid, so both pointers are
    // fetched anew before use.
    page = wxDynamicCast(dialog->FindPage(CLASSINFO(wxRichTextObjectPropertiesPage)), wxRichTextObjectPropertiesPage);
    grid = page->GetPropertyEditor()->GetPropertyGrid();
    // ChangePropertyValue acts like an edit by the user, with validation and a change event,
    // whereas SetPropertyValue would set the value without them.
    grid->ChangePropertyValue(row("Class"), wxString("wide"));
    ASSERT_TRUE(PressOK());
    EXPECT_EQ(1u, CommandCount());
    EXPECT_EQ("wide", Table()->GetProperties().GetPropertyString("Class"));
    EXPECT_EQ("prices", Table()->GetProperties().GetPropertyString("Id"));
    dialog.reset();
    ASSERT_TRUE(control->GetCommandProcessor()->Undo());
    EXPECT_TRUE(before == BinaryOf(control->GetBuffer()));
}

// The preview on its own: a 2 x 2 block whose lines are drawn with the toolkit's border drawing.
class BorderPreviewTest : public testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Preview", wxDefaultPosition, wxSize(300, 300));
        preview = new wxRichTextTableBorderPreviewCtrl(frame, 11512, wxDefaultPosition, wxSize(200, 180));
    }
    // Destroying the frame also destroys the preview, its child, so the preview is not deleted
    // separately.
    void TearDown() override { frame->Destroy(); }
    // Paints the preview into a fresh bitmap and reads one pixel, in client coordinates, so the
    // frame need not be shown. The inner braces end the memory DC first, because a bitmap should
    // not be converted while a DC still has it selected.
    wxColour PixelAt(const wxPoint& point)
    {
        wxBitmap bitmap(preview->GetClientSize());
        {
            wxMemoryDC dc(bitmap);
            preview->Draw(dc);
        }
        wxImage image = bitmap.ConvertToImage();
        return wxColour(image.GetRed(point.x, point.y), image.GetGreen(point.x, point.y), image.GetBlue(point.x, point.y));
    }
    wxFrame* frame = nullptr;
    wxRichTextTableBorderPreviewCtrl* preview = nullptr;
};

TEST_F(BorderPreviewTest, DrawsTheLinesItHoldsAndAPlaceholderForNoChange)
{
    const wxRect area = preview->GetArea();
    wxRichTextAttr outer;
    outer.GetTextBoxAttr().GetBorder().GetTop() = Line(wxTEXT_BOX_ATTR_BORDER_SOLID, *wxRED, 3);
    // A style of none with width 0 is an explicit "no line", unlike a line with nothing set, which
    // means no change. The two are drawn differently, as the last two checks show.
    outer.GetTextBoxAttr().GetBorder().GetLeft() = Line(wxTEXT_BOX_ATTR_BORDER_NONE, *wxBLACK, 0);
    preview->SetOuterBordersAttr(outer);
    preview->UpdateDisplay();
    const int middle = area.x + area.width / 4;
    EXPECT_EQ(*wxRED, PixelAt(wxPoint(middle, area.y + 1)));
    // No line leaves the white background between the edge and the grey cells.
    EXPECT_EQ(*wxWHITE, PixelAt(wxPoint(area.x + 1, area.y + area.height / 4)));
    // The bottom line is at no change: the thick light grey placeholder.
    EXPECT_EQ(wxColour(200, 200, 200), PixelAt(wxPoint(middle, area.y + area.height - 2)));
}

TEST_F(BorderPreviewTest, PlainClicksCycleALineAndShiftClickAsksForItsProperties)
{
    const wxRect area = preview->GetArea();
    const wxPoint bottom(area.x + area.width / 4, area.y + area.height);
    // Starts at a value that neither click below sends: a plain click reports -1 and a Shift-click
    // the line's index. If no event arrived, the comparison would fail.
    int notified = -2;
    int notifications = 0;
    frame->Bind(wxEVT_BUTTON, [&](wxCommandEvent& event) {
        notified = event.GetInt();
        ++notifications;
    });
    // The pointer refers to the line the preview itself holds, so it shows the state after each
    // click without being fetched again. Plain clicks lead from not set to solid, to none, and
    // back to not set.
    wxTextAttrBorder* line = preview->GetBorder(2);
    preview->Click(bottom, false, false);
    EXPECT_EQ(wxTEXT_BOX_ATTR_BORDER_SOLID, line->GetStyle());
    EXPECT_EQ(-1, notified);
    preview->Click(bottom, false, true);
    EXPECT_EQ(2, notified);
    // The line was solid before the Shift-click and becomes none here, so asking for the
    // properties did not use up a step of the cycle.
    preview->Click(bottom, false, false);
    EXPECT_TRUE(line->HasStyle());
    EXPECT_EQ(wxTEXT_BOX_ATTR_BORDER_NONE, line->GetStyle());
    preview->Click(bottom, false, false);
    EXPECT_FALSE(line->HasStyle());
    EXPECT_FALSE(line->GetWidth().IsValid());
    // Where two click areas meet, the lower index wins; inside a cell nothing is hit or sent.
    EXPECT_EQ(0, preview->HitTest(wxPoint(area.x, area.y)));
    EXPECT_EQ(4, preview->HitTest(wxPoint(area.x + area.width / 2, area.y + area.height / 2)));
    const int sent = notifications;
    // A quarter across and a quarter down is the middle of the top-left cell, away from the outer
    // and inner lines.
    preview->Click(wxPoint(area.x + area.width / 4, area.y + area.height / 4), false, false);
    EXPECT_EQ(sent, notifications);
}

} // namespace
