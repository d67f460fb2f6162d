// The editor's table commands give the cells' paragraphs named styles: a table inserted from the
// dialog takes the sheet's body style whatever the caret's paragraph is, a sheet without one gets
// "Table Content", and a template's direct formatting becomes automatic styles, each within the
// command's one undo step.
#include "EditorContainerFixtures.h"
#include "RichTextDocumentFixtures.h"
#include "TableFixtures.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/tables/RichTextTableEditing.h"
#include "richtextutils/tables/TableCellStyles.h"
#include "richtextutils/tables/wxRichTextTableDialogs.h"
#include "richtextutils/tables/wxRichTextTableTemplate.h"
#include "richtextutils/wxRichTextCtrlEx.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>
#include <wx/cmdproc.h>
#include <wx/frame.h>
#include <wx/richtext/richtextstyles.h>

namespace {

using quobe::test::BinaryOf;
using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;
using quobe::test::WaitFor;

// The command id must be the one the container handles for inserting a table, or the event sent
// below opens no dialog.
constexpr int kInsertTable = 7060;

// A container that keeps count of what it is told about the style sheet, so a test can tell a new
// style that was announced from one that was only added to the sheet.
class CountingContainer : public wxRichTextEditorContainerWindow
{
public:
    CountingContainer(const wxString& configuration, wxImageCache* cache, wxWindow* parent)
        : wxRichTextEditorContainerWindow(configuration, cache, parent)
    {
    }
    void UpdateStyleControls(wxRichTextStyleSheet* sheet) override
    {
        ++m_sheetChanges;
        // The call is passed on after counting, so the style controls are updated as in the plain
        // container.
        wxRichTextEditorContainerWindow::UpdateStyleControls(sheet);
    }
    void OnParagraphStyleAdded(const wxRichTextParagraphStyleDefinition& style) override
    {
        // Only the name is kept, and the base class is not called.
        m_added.push_back(style.GetName());
    }
    int m_sheetChanges = 0;
    std::vector<wxString> m_added;
};

// The attributes carry the style's own name, so a paragraph given them reports that style. The
// object is made with new and handed to a sheet by AddParagraphStyle, which then owns it.
wxRichTextParagraphStyleDefinition* Style(const wxString& name, int pointSize)
{
    auto* style = new wxRichTextParagraphStyleDefinition(name);
    style->GetStyle().SetFontPointSize(pointSize);
    style->GetStyle().SetParagraphStyleName(name);
    return style;
}

class TableCellStylesCommandTest : public quobe::test::EditorContainerTest<CountingContainer>
{
protected:
    // Each test names the styles its sheet has.
    void FillSheet(wxRichTextStyleSheet*) override {}
    // A heading paragraph holding the caret, as a writer who inserts a table under a title has it.
    void WriteHeading()
    {
        m_ctrl->BeginParagraphStyle("Heading 1");
        m_ctrl->WriteText("Title");
        m_ctrl->EndParagraphStyle();
        m_ctrl->Newline();
        // Resets the style for what is typed next; the heading is then laid over the text
        // explicitly, from the definition in the sheet. A test must therefore add "Heading 1"
        // before calling this, as the result of FindParagraphStyle is used unchecked.
        m_ctrl->SetDefaultStyle(wxRichTextAttr());
        m_ctrl->SetStyle(wxRichTextRange(0, 6), m_sheet->FindParagraphStyle("Heading 1")->GetStyle());
        m_ctrl->MoveEnd();
        // Writing the heading must not count as a step, since the undo check expects exactly one
        // command.
        m_ctrl->GetCommandProcessor()->ClearCommands();
    }
    // Inserts a table as the menu command does, pressing OK in its dialog.
    bool InsertTableFromTheMenu()
    {
        // The driver has to be in place before the event is sent, because ProcessEvent does not
        // come back until the modal dialog is closed.
        ModalDriver driver({[] {
            auto* dialog = FindModalDialog<wxRichTextInsertTableDialog>();
            if (!dialog)
                return false;
            ClickLater(dialog, wxID_OK);
            return true;
        }});
        wxCommandEvent command(wxEVT_MENU, kInsertTable);
        command.SetEventObject(m_container);
        m_container->GetEventHandler()->ProcessEvent(command);
        // Tells whether the dialog was met and answered, not whether a table was made; the tests
        // look for the table themselves.
        return driver.Finished();
    }
    wxRichTextTable* Table() { return quobe::test::FirstTableIn(m_ctrl->GetBuffer()); }
    wxRichTextAttr CellParagraph(int row, int column)
    {
        // The attributes of the cell's first paragraph, returned as a copy, so they can be read
        // without keeping hold of the table.
        return Table()->GetCell(row, column)->GetChild(0)->GetAttributes();
    }
    // The last command is the only one, and undo and redo give the buffer back exactly.
    void ExpectOneStepUndoneAndRedoneExactly(const std::vector<unsigned char>& before)
    {
        wxCommandProcessor* commands = m_ctrl->GetCommandProcessor();
        EXPECT_EQ(commands->GetCommands().GetCount(), 1u);
        const std::vector<unsigned char> after = BinaryOf(m_ctrl->GetBuffer());
        ASSERT_TRUE(commands->Undo());
        EXPECT_TRUE(before == BinaryOf(m_ctrl->GetBuffer()));
        ASSERT_TRUE(commands->Redo());
        EXPECT_TRUE(after == BinaryOf(m_ctrl->GetBuffer()));
    }
};

TEST_F(TableCellStylesCommandTest, AnInsertedTableTakesTheBodyStyleNotTheCaretParagraphsAsOneUndoStep)
{
    // The sizes 20 and 11 differ, so the font size in a cell shows which style it took even apart
    // from the style's name.
    m_sheet->AddParagraphStyle(Style("Heading 1", 20));
    m_sheet->AddParagraphStyle(Style("Normal", 11));
    WriteHeading();
    // Taken with the heading already written, so undo has to bring back the heading paragraph and
    // not an empty buffer.
    const std::vector<unsigned char> before = BinaryOf(m_ctrl->GetBuffer());
    ASSERT_TRUE(InsertTableFromTheMenu());
    ASSERT_TRUE(Table());
    for (int row = 0; row < Table()->GetRowCount(); ++row)
        for (int column = 0; column < Table()->GetColumnCount(); ++column) {
            EXPECT_EQ(CellParagraph(row, column).GetParagraphStyleName(), "Normal") << row << "," << column;
            EXPECT_EQ(CellParagraph(row, column).GetFontSize(), 11);
        }
    // Still only "Heading 1" and "Normal": where a body style exists, no style is made and none is
    // announced.
    EXPECT_EQ(m_sheet->GetParagraphStyleCount(), 2u);
    EXPECT_TRUE(m_container->m_added.empty());
    ExpectOneStepUndoneAndRedoneExactly(before);
}

TEST_F(TableCellStylesCommandTest, ASheetWithoutABodyStyleGetsTableContentAndTheWindowIsTold)
{
    // With a heading style alone the sheet has no body style to offer, so the insertion has to
    // make one.
    m_sheet->AddParagraphStyle(Style("Heading 1", 20));
    WriteHeading();
    // Setting up may already have updated the style controls, so the test compares with this count
    // and not with zero.
    const int changesBefore = m_container->m_sheetChanges;
    ASSERT_TRUE(InsertTableFromTheMenu());
    ASSERT_TRUE(Table());
    ASSERT_TRUE(m_sheet->FindParagraphStyle("Table Content"));
    EXPECT_EQ(CellParagraph(0, 0).GetParagraphStyleName(), "Table Content");
    EXPECT_EQ(CellParagraph(0, 0).GetFontFaceName(), "Times New Roman");
    ASSERT_EQ(m_container->m_added.size(), 1u);
    EXPECT_EQ(m_container->m_added[0], "Table Content");
    EXPECT_GT(m_container->m_sheetChanges, changesBefore) << "the style lists learn of the new style";

    // The next table finds it and adds nothing.
    m_ctrl->SetFocusObject(&m_ctrl->GetBuffer());
    // The caret goes back to the start of the buffer, out of the first table, so the second one is
    // not inserted into a cell.
    m_ctrl->MoveHome();
    ASSERT_TRUE(InsertTableFromTheMenu());
    EXPECT_EQ(m_container->m_added.size(), 1u);
    // The two are "Heading 1" and the "Table Content" made by the first insertion.
    EXPECT_EQ(m_sheet->GetParagraphStyleCount(), 2u);
}

TEST_F(TableCellStylesCommandTest, ATemplatesDirectFormattingBecomesAutomaticStylesInsideItsUndoStep)
{
    m_sheet->AddParagraphStyle(Style("Normal", 11));
    wxRichTextTable* table = m_ctrl->WriteTable(2, 2);
    ASSERT_TRUE(table);
    // What a template with paragraph formatting leaves on the header row's paragraphs.
    m_ctrl->GetCommandProcessor()->ClearCommands();
    const std::vector<unsigned char> before = BinaryOf(m_ctrl->GetBuffer());

    wxRichTextTableTemplate boldHeader;
    wxRichTextTableTemplateCommand header;
    header.m_firstColumn = "$FIRSTCOL$";
    header.m_lastColumn = "$LASTCOL$";
    // First and last row name the same marker, so the command covers the header row alone, while
    // the columns run from the first to the last.
    header.m_firstRow = "$FIRSTROW$";
    header.m_lastRow = "$FIRSTROW$";
    header.m_cellSelection = wxRICHTEXT_TABLE_TEMPLATE_CELLS_ALL;
    header.m_cellFormatting.SetBackgroundColour(*wxLIGHT_GREY);
    boldHeader.AddCommand(header);
    wxRichTextTableTemplateOptions options;
    options.m_styleSheet = m_sheet;
    int automatic = 0;
    int added = 0;
    // The callback gets the formatted table while the command is still being put together, so what
    // it changes belongs to the same undo step.
    wxRichTextTable* applied = ApplyTableTemplateWithUndo(m_ctrl, table, boldHeader, options,
                                                          [&](wxRichTextTable* formatted) {
        wxRichTextAttr bold;
        bold.SetFontWeight(wxFONTWEIGHT_BOLD);
        // SetAttributes replaces everything the paragraph had, so both header paragraphs are left
        // with bold and no style name, which ApplyTableCellStyles then has to turn into a named
        // style.
        for (int column = 0; column < 2; ++column)
            formatted->GetCell(0, column)->GetChild(0)->SetAttributes(bold);
        m_container->ApplyTableCellStyles(formatted, automatic, added);
    });
    ASSERT_TRUE(applied);
    // One style and not two: both header paragraphs have the same formatting and share it. The row
    // below has no formatting of its own and takes "Normal", which is why no body style was added.
    EXPECT_EQ(automatic, 1);
    EXPECT_EQ(added, 0);
    const wxString headerStyle = CellParagraph(0, 0).GetParagraphStyleName();
    EXPECT_TRUE(IsAutomaticStyleName(headerStyle)) << headerStyle;
    EXPECT_EQ(CellParagraph(0, 1).GetParagraphStyleName(), headerStyle);
    EXPECT_EQ(CellParagraph(1, 0).GetParagraphStyleName(), "Normal");
    ASSERT_TRUE(m_sheet->FindParagraphStyle(headerStyle));
    // The automatic style is based on the body style, so it follows later changes to "Normal" in
    // whatever it does not set itself.
    EXPECT_EQ(m_sheet->FindParagraphStyle(headerStyle)->GetBaseStyle(), "Normal");

    ExpectOneStepUndoneAndRedoneExactly(before);
}

} // namespace
