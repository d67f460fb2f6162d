// Typing in a cell of a long table lays out the cell's row again and moves the rows below it, instead
// of the whole table. Every cell's, paragraph's and line's place and size (and every box's least and
// greatest size, which the next layout sizes the columns from) must be exactly those of the toolkit
// laying out the whole text afresh: after a key, a key that wraps the cell's text, Enter and Backspace
// in a cell, an undo and a redo, keys in the first and last rows, and a key that widens a column.
#include "richtextutils/tables/RichTextTableEditing.h"
#include "richtextutils/tables/RichTextTableLayout.h"
#include "richtextutils/tables/wxRichTextTableTemplate.h"
#include "richtextutils/tables/wxRichTextTableDialogs.h"
#include "richtextutils/wxRichTextCtrlEx.h"
#include "support/GuiTestSupport.h"

#include "LayoutRecords.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/frame.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using quobe::test::RecordLayout;
using quobe::test::WaitFor;

const int kRows = 40;
const int kColumns = 3;

class TableTypingLayoutTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // As the program's editors lay text out: nothing floats beside the text.
        m_floating = wxRichTextBuffer::GetFloatingLayoutMode();
        wxRichTextBuffer::SetFloatingLayoutMode(false);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Table layout");
        m_frame->SetClientSize(700, 500);
        m_ctrl = new wxRichTextCtrlEx(m_frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(700, 500));
        m_frame->Show();
        ASSERT_TRUE(WaitFor([&] { return m_ctrl->IsShownOnScreen(); }));
    }
    void TearDown() override
    {
        m_frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
        wxRichTextBuffer::SetFloatingLayoutMode(m_floating);
    }

    // A paragraph, a table as Insert Table makes it (padded cells, a grid) holding `text(row, column)`,
    // and a paragraph after it, laid out by the control.
    void WriteTable(const std::function<wxString(int, int)>& text)
    {
        wxRichTextBuffer& buffer = m_ctrl->GetBuffer();
        m_ctrl->WriteText("Before the table.");
        m_ctrl->Newline();
        const long position = m_ctrl->GetInsertionPoint();
        m_ctrl->Newline();
        m_ctrl->WriteText("After the table, a closing paragraph.");
        wxRichTextInsertTableDialogData data;
        data.m_rows = kRows;
        data.m_columns = kColumns;
        wxRichTextTable* made = MakeInsertedTable(data, &buffer, wxNullColour);
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                auto* paragraph = wxDynamicCast(made->GetCell(row, column)->GetChild(0), wxRichTextParagraph);
                paragraph->AppendChild(new wxRichTextPlainText(text(row, column), paragraph));
            }
        made->UpdateRanges();
        made->SetParent(nullptr);
        wxRichTextParagraphLayoutBox& box = buffer;
        m_table = wxDynamicCast(box.InsertObjectWithUndo(&buffer, position, made, m_ctrl,
                                                            wxRICHTEXT_INSERT_WITH_PREVIOUS_PARAGRAPH_STYLE),
                                wxRichTextTable);
        ASSERT_TRUE(m_table);
        m_ctrl->GetCommandProcessor()->ClearCommands();
        buffer.Invalidate(wxRICHTEXT_ALL);
        m_ctrl->LayoutContent();
    }

    // The toolkit's own layout of the whole text after its own preparation, on the window's context.
    std::vector<std::string> ToolkitLayoutAfresh()
    {
        wxRichTextBuffer& buffer = m_ctrl->GetBuffer();
        wxRichTextDrawingContext context(&buffer);
        buffer.Defragment(context);
        buffer.UpdateRanges();
        wxRect space(m_ctrl->GetClientSize());
        wxClientDC dc(m_ctrl);
        m_ctrl->PrepareDC(dc);
        dc.SetFont(m_ctrl->GetFont());
        buffer.Invalidate(wxRICHTEXT_ALL);
        buffer.Layout(dc, context, space, space, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
        buffer.Invalidate(wxRICHTEXT_NONE);
        return Recorded();
    }

    std::vector<std::string> Recorded()
    {
        std::vector<std::string> rows;
        RecordLayout(&m_ctrl->GetBuffer(), rows, true);
        return rows;
    }

    void CaretInCell(int row, int column, bool atEnd = true)
    {
        wxRichTextCell* cell = m_table->GetCell(row, column);
        m_ctrl->SetFocusObject(cell);
        m_ctrl->SetInsertionPoint(atEnd ? cell->GetRange().GetEnd() : cell->GetRange().GetStart());
    }

    void Key(wxChar key)
    {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = key;
        event.m_uniChar = key;
        event.SetEventObject(m_ctrl);
        m_ctrl->GetEventHandler()->ProcessEvent(event);
    }

    void Keys(const wxString& keys)
    {
        for (wxChar key : keys)
            Key(key);
    }

    struct Edit
    {
        const char* what;
        std::function<void()> apply;
        // A row the edit leaves alone, which an edit laid out row by row does not lay out again; -1 when
        // the edit changes every row (a column made wider).
        int untouchedRow;
    };

    // Each edit, laid out by the control, against the toolkit's layout of the same text; a cell of the
    // untouched row carries a mark in its least size that only laying the cell out again removes.
    void Check(const std::vector<Edit>& edits)
    {
        for (const Edit& edit : edits) {
            wxRichTextCell* marked = edit.untouchedRow >= 0 ? m_table->GetCell(edit.untouchedRow, 1) : nullptr;
            const wxSize least = marked ? marked->GetMinSize() : wxSize();
            if (marked)
                marked->SetMinSize(wxSize(-7, -7));
            edit.apply();
            // Commands on the table and their undoing put another table in its place.
            m_table = TableInBuffer();
            ASSERT_TRUE(m_table) << edit.what;
            m_ctrl->LayoutContent();
            EXPECT_FALSE(m_ctrl->GetBuffer().IsDirty()) << edit.what;
            if (marked) {
                EXPECT_EQ(marked->GetMinSize(), wxSize(-7, -7)) << edit.what << ": the untouched row was laid out";
                marked->SetMinSize(least);
            }
            const std::vector<std::string> edited = Recorded();
            EXPECT_EQ(ToolkitLayoutAfresh(), edited) << edit.what;
        }
    }

    wxRichTextTable* TableInBuffer() const
    {
        for (auto node = m_ctrl->GetBuffer().GetChildren().GetFirst(); node; node = node->GetNext())
            if (auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph))
                if (paragraph->GetChildCount() > 0)
                    if (auto* table = wxDynamicCast(paragraph->GetChild(0), wxRichTextTable))
                        return table;
        return nullptr;
    }

    int RowTop(int row) const { return m_table->GetCell(row, 0)->GetPosition().y; }

    bool m_floating = true;
    wxFrame* m_frame = nullptr;
    wxRichTextCtrlEx* m_ctrl = nullptr;
    wxRichTextTable* m_table = nullptr;
};

// Cells of a sentence each: the table fills the window and its text wraps in the columns.
TEST_F(TableTypingLayoutTest, TypingInAFullWidthTableLaysOutTheRowAsTheToolkitDoes)
{
    WriteTable([](int row, int column) { return wxString::Format("Row %d, column %d, of a few words", row, column); });
    ASSERT_EQ(Recorded(), ToolkitLayoutAfresh()) << "the first layout";
    const int belowBefore = RowTop(21);
    std::vector<Edit> edits = {
        {"a key in a cell halfway down", [&] {
             CaretInCell(20, 1);
             Key('x');
         },
         2},
        {"keys that wrap the cell's text onto more lines, making its row taller",
         [&] { Keys(" and a good many more words typed into it, which wrap"); }, 2},
        {"Enter in the cell, a second paragraph", [&] { Key(WXK_RETURN); }, 30},
        {"words in the new paragraph", [&] { Keys("second"); }, 30},
        {"Backspace joining the paragraphs again",
         [&] {
             for (int i = 0; i < 7; ++i)
                 Key(WXK_BACK);
         },
         30},
        {"the last key undone", [&] { m_ctrl->Undo(); }, 30},
        {"and done again", [&] { m_ctrl->Redo(); }, 30},
        {"a key in the first row", [&] {
             CaretInCell(0, 0, false);
             Key('y');
         },
         39},
        {"a key in the last row", [&] {
             CaretInCell(kRows - 1, 2);
             Keys(" with words enough to take another line or two in its column");
         },
         0},
    };
    Check(edits);
    EXPECT_GT(RowTop(21), belowBefore) << "the rows below the taller rows moved down";

    // Commands that change the table itself, and the keys after them.
    edits = {
        {"a row inserted", [&] { m_table = InsertTableRows(m_ctrl, m_table, 10, 1, false); }, -1},
        {"a key in the inserted row", [&] {
             CaretInCell(10, 0);
             Key('z');
         },
         30},
        {"a standard template applied", [&] {
             wxRichTextTableTemplateManager manager;
             manager.CreateStandardTemplates();
             wxRichTextTableTemplateOptions options;
             m_table = ApplyTableTemplateWithUndo(m_ctrl, m_table, *manager.GetTemplates().GetItem(1), options);
         },
         -1},
        {"a key after the template", [&] {
             CaretInCell(12, 2);
             Keys(" and more");
         },
         30},
        {"the template undone", [&] { m_ctrl->Undo(); }, -1},
        {"the row undone", [&] { m_ctrl->Undo(); }, -1},
    };
    Check(edits);
}

// Cells of a word each: the columns are as wide as their widest cell, and a key in the widest cell of a
// column widens the column.
TEST_F(TableTypingLayoutTest, TypingInANarrowTableWidensAColumnOnlyWhenItMust)
{
    WriteTable([](int row, int column) {
        return row == 5 && column == 1 ? wxString("the widest cell") : wxString::Format("r%dc%d", row, column);
    });
    ASSERT_EQ(Recorded(), ToolkitLayoutAfresh()) << "the first layout";
    const int width = m_table->GetCell(0, 1)->GetCachedSize().x;
    std::vector<Edit> edits = {
        {"a key in a cell narrower than its column", [&] {
             CaretInCell(30, 1);
             Key('x');
         },
         3},
        {"Backspace in it", [&] { Key(WXK_BACK); }, 3},
        {"keys in the widest cell, widening its column", [&] {
             CaretInCell(5, 1);
             Keys(" of all");
         },
         -1},
        {"undone", [&] { m_ctrl->Undo(); }, -1},
    };
    Check(edits);
    EXPECT_EQ(m_table->GetCell(0, 1)->GetCachedSize().x, width);
}

// The toolkit's shares of a table's width between columns without set widths.
TEST(AutomaticTableColumnWidths, SharesTheWidthAsTheToolkitDoes)
{
    struct Case
    {
        const char* what;
        std::vector<int> narrowest;
        std::vector<int> widest;
        int available;
        std::vector<int> widths;
    };
    const Case cases[] = {
        {"all fit: each its widest", {10, 10, 10}, {50, 80, 30}, 300, {50, 80, 30}},
        {"exactly fitting", {10, 10, 10}, {50, 80, 30}, 160, {50, 80, 30}},
        {"short of room: the narrowest and equal shares, the rest to the last", {10, 20, 10}, {200, 200, 200},
         101, {30, 40, 31}},
        {"a shortfall under a pixel a column falls on the last", {40, 40, 40}, {200, 200, 200}, 118, {40, 40, 38}},
        {"not even the narrowest fit: equal parts", {60, 60, 60}, {200, 200, 200}, 100, {33, 33, 34}},
        {"a column needing nothing", {0, 10}, {0, 300}, 100, {45, 55}},
        {"no columns", {}, {}, 100, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AutomaticTableColumnWidths(c.narrowest, c.widest, c.available), c.widths) << c.what;
}

} // namespace
