// Replace All in an editor: every match of the text and of its table cells and text boxes replaced in
// one undo step, the replaced words keeping their formatting, and one undo giving back exactly the
// text and attributes there were.
#include "documents/ProjectSearch.h"
#include "richtextutils/DefaultStyleSheet.h"
#include "richtextutils/wxRichTextAdvancedFindPreset.h"
#include "richtextutils/wxRichTextCtrlEx.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "richtextutils/LayoutRecords.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/cmdproc.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/richtext/richtextxml.h>
#include <wx/sstream.h>

#include <string>
#include <vector>

namespace {

using Preset = wxRichTextAdvancedFindPreset;
using quobe::test::WaitFor;

// The buffer as the toolkit's XML: text and every attribute, for byte-exact comparison.
wxString Xml(wxRichTextBuffer& buffer)
{
    wxStringOutputStream out;
    wxRichTextXMLHandler handler;
    handler.SaveFile(&buffer, out);
    return out.GetString();
}

// The text holds "cat" as a whole word six times: three times in the first paragraph, once in the
// second, once in the table cell and once in the text box. "Cats" is a seventh match only when
// whole words are not asked for. The expected counts of the tests rest on these numbers.
class ReplaceAllTest : public testing::Test
{
protected:
    void SetUp() override
    {
        wxRichTextCtrlEx::SetServices(wxRichTextCtrlExServices());
        m_frame = new wxFrame(nullptr, wxID_ANY, "Editor");
        m_frame->SetClientSize(600, 400);
        m_container = new wxRichTextEditorContainerWindow(wxS("Format Bar"), nullptr, m_frame);
        m_ctrl = new wxRichTextCtrlEx(m_container, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(100, 100),
                                      wxRE_MULTILINE | wxBORDER_NONE);
        m_sheet = new wxRichTextStyleSheet;
        CreateDefaultStyles(m_sheet, 12);
        m_ctrl->SetStyleSheet(m_sheet);
        m_container->SetRichTextCtrl(m_ctrl);
        m_frame->Show();
        ASSERT_TRUE(WaitFor([&] { return m_ctrl->IsShownOnScreen(); }));

        m_ctrl->WriteText(wxS("The cat sat. A "));
        // Bold starts a run of its own, so a match lies wholly inside formatted text and its
        // replacement can be checked for the same weight.
        m_ctrl->BeginBold();
        m_ctrl->WriteText(wxS("bold cat"));
        m_ctrl->EndBold();
        m_ctrl->WriteText(wxS(" and a third cat."));
        m_ctrl->Newline();
        m_ctrl->WriteText(wxS("Cats are not cat."));
        m_ctrl->Newline();
        wxRichTextTable* table = m_ctrl->WriteTable(1, 1);
        ASSERT_NE(nullptr, table);
        // The cell's own first paragraph is removed, so the cell's text is just the one line added
        // next, with no empty paragraph before it. The text box below is treated the same way.
        table->GetCell(0, 0)->DeleteChildren();
        table->GetCell(0, 0)->AddParagraph(wxS("a cat in a cell"));
        m_ctrl->SetInsertionPointEnd();
        m_ctrl->Newline();
        wxRichTextBox* box = m_ctrl->WriteTextBox();
        ASSERT_NE(nullptr, box);
        box->DeleteChildren();
        box->AddParagraph(wxS("box cat"));
        // The paragraphs of the cell and the box were exchanged directly, not through the control,
        // so the positions of the objects have to be numbered again before anything searches by
        // them.
        m_ctrl->GetBuffer().UpdateRanges();
        // Positions given to the control count within the object that has the focus. The tests use
        // positions of the main text, so the buffer has to be that object.
        m_ctrl->SetFocusObject(&m_ctrl->GetBuffer());
        // Writing the text left commands of its own. Without this, the counts of one undo step and
        // of none would include them.
        m_ctrl->GetCommandProcessor()->ClearCommands();
        m_ctrl->LayoutContent();
    }
    // The control does not own the style sheet, so the sheet is taken off first and deleted last.
    // Destroy only marks the frame for deletion in the event loop; the wait lets the frame and its
    // editor really go before the sheet does.
    void TearDown() override
    {
        m_ctrl->SetStyleSheet(nullptr);
        m_frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
        delete m_sheet;
    }

    // Builds the search settings of one test. UpdateFlags comes after all the setters so that it
    // sees the finished settings, and its result is checked because a test could not go on
    // sensibly with an expression that was refused.
    Preset Criteria(const wxString& find, const wxString& replace, bool wholeWord, bool regEx = false)
    {
        Preset preset;
        preset.SetSearchText(find);
        preset.SetReplaceText(replace);
        preset.SetMatchWholeWord(wholeWord);
        preset.SetMatchRegEx(regEx);
        EXPECT_TRUE(preset.UpdateFlags(true));
        return preset;
    }
    void CheckLayoutAfterReplaceUndoAndRedo();

    // Joins the main text and the text of each nested box, in order, with " | " between them.
    // Boxes are numbered from 1 and the loop ends at the first null: here the table cell is box 1
    // and the text box is box 2.
    wxString AllText()
    {
        wxString text = m_ctrl->GetBuffer().GetText();
        for (int b = 1; wxRichTextParagraphLayoutBox* box = TextBoxAt(&m_ctrl->GetBuffer(), b); ++b)
            text += wxS(" | ") + box->GetText();
        return text;
    }

    // The frame owns the container and the container the editor, so destroying the frame removes
    // all three. Only the sheet needs a delete of its own.
    wxFrame* m_frame = nullptr;
    wxRichTextEditorContainerWindow* m_container = nullptr;
    wxRichTextCtrlEx* m_ctrl = nullptr;
    wxRichTextStyleSheet* m_sheet = nullptr;
};

TEST_F(ReplaceAllTest, EveryMatchInTextCellsAndBoxesGoesInOneUndoStepThatUndoesExactly)
{
    const wxString before = Xml(m_ctrl->GetBuffer());
    const wxString beforeText = AllText();
    Preset preset = Criteria(wxS("cat"), wxS("dog"), true);
    EXPECT_EQ(6, ReplaceAllInControl(nullptr, m_ctrl, preset));
    const wxString after = AllText();
    EXPECT_TRUE(after.StartsWith(wxS("The dog sat. A bold dog and a third dog.\nCats are not dog.\n"))) << after;
    EXPECT_TRUE(after.EndsWith(wxS(" | a dog in a cell | box dog"))) << after;
    // Contains respects case, and the space in front keeps it from looking inside other words.
    EXPECT_FALSE(after.Contains(wxS(" cat"))) << after;

    // The replaced word in the bold run stays bold.
    const long bold = m_ctrl->GetBuffer().GetText().Find(wxS("bold dog")) + 5;
    wxRichTextAttr attr;
    // Find gives the "b" of "bold", five more the "d" of "dog", and one more the "o", a position
    // inside the replaced word and not on the edge of the run.
    ASSERT_TRUE(m_ctrl->GetStyle(bold + 1, attr));
    EXPECT_EQ(wxFONTWEIGHT_BOLD, attr.GetFontWeight());

    wxCommandProcessor* commands = m_ctrl->GetCommandProcessor();
    ASSERT_NE(nullptr, commands);
    // Six replacements in three containers, the main text, the cell and the box, have to share a
    // single command.
    EXPECT_EQ(1u, commands->GetCommands().GetCount()) << "one undo step";
    // The label is a menu text such as "Undo Replace All" followed by a tab and the shortcut.
    // Cutting at the tab drops the shortcut, and cutting at the first space drops the word for
    // undo.
    EXPECT_EQ(wxS("Replace All"), commands->GetUndoMenuLabel().BeforeFirst('\t').AfterFirst(' ')) << commands->GetUndoMenuLabel();
    commands->Undo();
    EXPECT_EQ(beforeText, AllText());
    EXPECT_EQ(before, Xml(m_ctrl->GetBuffer())) << "the exact text and attributes come back";
    commands->Redo();
    EXPECT_EQ(after, AllText());
}

TEST_F(ReplaceAllTest, AnExpressionsGroupsFillTheReplacementOfEachMatch)
{
    // The group takes the word before "cat", so "bold cat" becomes "cat of bold". The replacement
    // contains "cat" again, and the count of six shows that replaced text is not searched a second
    // time.
    Preset preset = Criteria(wxS("(\\w+) cat"), wxS("cat of $1"), false, true);
    EXPECT_EQ(6, ReplaceAllInControl(nullptr, m_ctrl, preset));
    const wxString after = AllText();
    EXPECT_TRUE(after.StartsWith(wxS("cat of The sat. A cat of bold and a cat of third.\nCats are cat of not.\n")))
        << after;
    EXPECT_TRUE(after.EndsWith(wxS(" | cat of a in a cell | cat of box"))) << after;
}

TEST_F(ReplaceAllTest, TheSelectionKeepsTheReplacementsInsideIt)
{
    const long secondParagraph = m_ctrl->GetBuffer().GetText().Find(wxS("Cats"));
    // "Cats are not cat." has 17 characters, at offsets 0 to 16, so offset 17 is the end of the
    // paragraph. Matches before it, in the cell and in the box lie outside the range.
    const wxRichTextRange within(secondParagraph, secondParagraph + 17);
    // Without whole words "Cats" matches too, which makes two replacements. The replacement is put
    // in as it was typed, so the capital is lost: "dogs are not dog."
    Preset preset = Criteria(wxS("cat"), wxS("dog"), false);
    EXPECT_EQ(2, ReplaceAllInControl(nullptr, m_ctrl, preset, &within));
    const wxString after = AllText();
    EXPECT_TRUE(after.StartsWith(wxS("The cat sat. A bold cat and a third cat.\ndogs are not dog.\n"))) << after;
    EXPECT_TRUE(after.EndsWith(wxS(" | a cat in a cell | box cat"))) << after;
}

TEST_F(ReplaceAllTest, NothingFoundChangesNothingAndLeavesNoUndoStep)
{
    Preset preset = Criteria(wxS("unicorn"), wxS("dog"), false);
    EXPECT_EQ(0, ReplaceAllInControl(nullptr, m_ctrl, preset));
    EXPECT_EQ(0u, m_ctrl->GetCommandProcessor()->GetCommands().GetCount());
    // A plain toolkit control gives -1, which callers can tell from 0 for an editor without a
    // match. It is a local child of the frame and is gone before TearDown destroys the frame.
    wxRichTextCtrl loose(m_frame, wxID_ANY);
    EXPECT_EQ(-1, ReplaceAllInControl(nullptr, &loose, preset)) << "not one of the program's editors";
}

// Replacements that grow the text, meet paragraph ends or empty a paragraph: each match replaced once,
// the paragraphs where they were.
TEST_F(ReplaceAllTest, GrowingTextParagraphEndsAndEmptiedParagraphsAreEachReplacedOnce)
{
    // `count` is the number of replacements expected everywhere, `text` the start of the main text
    // afterwards and `boxes` the end of AllText, that is, the cell and the box.
    struct Case
    {
        const char* find;
        const char* replace;
        bool regEx;
        int count;
        const char* text;
        const char* boxes;
    };
    // Each case would go wrong if the search looked again at what it had just put in: "catcat"
    // contains "cat", "gone" matches "^.+$", and an emptied paragraph still matches "^.*$". For
    // "$" four of the six ends show in the compared texts; the other two are in the main text
    // after the compared start.
    const Case cases[] = {
        {"cat", "catcat", false, 7, "The catcat sat. A bold catcat and a third catcat.\ncatcats are not catcat.\n",
         " | a catcat in a cell | box catcat"},
        {"$", "!", true, 6, "The cat sat. A bold cat and a third cat.!\nCats are not cat.!\n", " | a cat in a cell! | box cat!"},
        {"^Cats are not cat\\.$", "", true, 1, "The cat sat. A bold cat and a third cat.\n\n",
         " | a cat in a cell | box cat"},
        // The table and the text box are objects in their paragraphs' text: no text replacement takes
        // them away.
        {"^.*$", "", true, 4, "\n\n", " |  | "},
        {"^.+$", "gone", true, 4, "gone\ngone\n", " | gone | gone"},
    };
    // All cases use the same editor, so each must leave it as it found it: the undo restores the
    // text, and clearing the commands also drops the undone one that could be redone.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.find);
        // Counts the direct children of the buffer only; paragraphs inside the cell and the box
        // are not among them.
        const size_t paragraphs = m_ctrl->GetBuffer().GetChildCount();
        const wxString before = Xml(m_ctrl->GetBuffer());
        Preset preset = Criteria(wxString::FromUTF8(c.find), wxString::FromUTF8(c.replace), false, c.regEx);
        EXPECT_EQ(c.count, ReplaceAllInControl(nullptr, m_ctrl, preset));
        EXPECT_TRUE(AllText().StartsWith(wxString::FromUTF8(c.text))) << AllText();
        EXPECT_TRUE(AllText().EndsWith(wxString::FromUTF8(c.boxes))) << AllText();
        EXPECT_EQ(paragraphs, m_ctrl->GetBuffer().GetChildCount()) << "no paragraph made or lost";
        m_ctrl->GetCommandProcessor()->Undo();
        EXPECT_EQ(before, Xml(m_ctrl->GetBuffer()));
        m_ctrl->GetCommandProcessor()->ClearCommands();
    }
}

} // namespace

// Replace All lays out only the paragraphs it changed and moves the rest; undo and redo bring
// paragraphs back with the lines they had. Every paragraph must stand where a full layout puts it,
// also past several changed paragraphs that grew by different heights.
TEST_F(ReplaceAllTest, ParagraphsStandWhereAFullLayoutPutsThemAfterReplaceUndoAndRedo)
{
    // The layout mode is one setting for all buffers, so it is saved here and put back at the end
    // for the tests that follow.
    const bool floating = wxRichTextBuffer::GetFloatingLayoutMode();
    // The program's editors lay out without floating objects; the toolkit's default has them.
    for (const bool mode : {false, true}) {
        SCOPED_TRACE(mode ? "floating layout" : "the program's layout");
        wxRichTextBuffer::SetFloatingLayoutMode(mode);
        // An ASSERT that fails inside the helper leaves only the helper, so the loop goes on and
        // the mode is still restored.
        CheckLayoutAfterReplaceUndoAndRedo();
    }
    wxRichTextBuffer::SetFloatingLayoutMode(floating);
}

void ReplaceAllTest::CheckLayoutAfterReplaceUndoAndRedo()
{
    // Starts from an empty text, which drops the table and the box of the fixture and, in the
    // second mode, what the first pass left.
    m_ctrl->Clear();
    // Four matches in three paragraphs, with unchanged ones between and after them. "A cat and a
    // cat." holds two and so grows by more than the others, and "The end." has to move down by the
    // sum of all the growth above it.
    const char* paragraphs[] = {"One cat here.", "Nothing to see.", "A cat and a cat.", "Still nothing.",
                                "The last cat.", "The end."};
    for (const char* text : paragraphs) {
        m_ctrl->WriteText(wxString::FromUTF8(text));
        m_ctrl->Newline();
    }
    m_ctrl->GetCommandProcessor()->ClearCommands();
    m_ctrl->LayoutContent();
    auto positions = [&] {
        std::vector<int> ys;
        for (wxRichTextObject* child : m_ctrl->GetBuffer().GetChildren())
            ys.push_back(child->GetPosition().y);
        return ys;
    };
    // Throws away all line information and lays out everything again. This replaces the layout
    // under test, so the positions to be judged must be read before it is called.
    auto afterFullLayout = [&] {
        m_ctrl->GetBuffer().Invalidate(wxRICHTEXT_ALL);
        m_ctrl->LayoutContent();
        return positions();
    };
    const wxString before = Xml(m_ctrl->GetBuffer());
    const std::vector<int> original = positions();
    Preset preset = Criteria(wxS("cat"),
                             wxS("long-winded animal that wanders across the whole width of the editor and then some more"),
                             true);
    EXPECT_EQ(4, ReplaceAllInControl(nullptr, m_ctrl, preset));
    const wxString after = Xml(m_ctrl->GetBuffer());
    // Read before the full layout two lines on, which would otherwise be compared with itself.
    const std::vector<int> replaced = positions();
    EXPECT_GT(replaced.back(), original.back()) << "the changed paragraphs wrap onto more lines";
    EXPECT_EQ(afterFullLayout(), replaced);
    EXPECT_EQ(after, Xml(m_ctrl->GetBuffer())) << "a full layout joins no runs the replacement left apart";

    m_ctrl->Undo();
    EXPECT_EQ(before, Xml(m_ctrl->GetBuffer()));
    // The control comes into this undo from a full layout, not from the one Replace All made, and
    // the positions still have to match the original ones.
    const std::vector<int> undone = positions();
    EXPECT_EQ(original, undone);
    EXPECT_EQ(afterFullLayout(), undone);

    m_ctrl->Redo();
    EXPECT_EQ(after, Xml(m_ctrl->GetBuffer()));
    const std::vector<int> redone = positions();
    EXPECT_EQ(replaced, redone);
    EXPECT_EQ(afterFullLayout(), redone);
    EXPECT_TRUE(m_ctrl->CanUndo());
    // After the redo the command is current again and can be undone once more. The pointer is
    // checked with ASSERT because the next line uses it.
    ASSERT_NE(nullptr, m_ctrl->GetCommandProcessor()->GetCurrentCommand());
    EXPECT_EQ(_("Replace All"), m_ctrl->GetCommandProcessor()->GetCurrentCommand()->GetName());
}

namespace {

// Many long paragraphs changed at once are measured side by side before they are laid out: the
// lines, the caret's place and the number of lines after Replace All, its undo and its redo must be
// those of the toolkit laying the whole text out afresh on the window's own context.
class ReplaceAllLayoutTest : public ReplaceAllTest
{
protected:
    // Describes the current layout as rows of text that can be compared: the recorded lines, then
    // the number of lines in the buffer's direct paragraphs, then the caret. The caret row is left
    // out when its position has no place, so a lost caret shows up as a list one row shorter.
    std::vector<std::string> Recorded()
    {
        std::vector<std::string> rows;
        quobe::test::RecordLayout(&m_ctrl->GetBuffer(), rows);
        size_t lines = 0;
        for (wxRichTextObject* child : m_ctrl->GetBuffer().GetChildren()) {
            if (auto* paragraph = wxDynamicCast(child, wxRichTextParagraph))
                lines += paragraph->GetLines().size();
        }
        rows.push_back("lines " + std::to_string(lines));
        wxRect caret;
        if (m_ctrl->GetCaretPositionForIndex(m_ctrl->GetCaretPosition(), caret))
            rows.push_back(wxString::Format("caret at %ld: %d,%d %dx%d", m_ctrl->GetCaretPosition(), caret.x, caret.y,
                                            caret.width, caret.height)
                               .ToStdString());
        return rows;
    }

    // The toolkit's own layout of the whole text, on a context that measures everything itself.
    std::vector<std::string> ToolkitLayoutAfresh()
    {
        // Works on the editor's own buffer and leaves it newly laid out. A layout to be checked
        // must therefore be stored with Recorded before this is called.
        wxRichTextBuffer& buffer = m_ctrl->GetBuffer();
        wxRect space(m_ctrl->GetUnscaledSize(m_ctrl->GetClientSize()));
        wxClientDC dc(m_ctrl);
        m_ctrl->PrepareDC(dc);
        dc.SetFont(m_ctrl->GetFont());
        wxRichTextDrawingContext context(&buffer);
        // Joining runs changes the objects, so the ranges are renumbered after it and everything
        // is marked invalid before the layout. Without the marking, Layout could keep lines it
        // takes to be current.
        buffer.Defragment(context);
        buffer.UpdateRanges();
        buffer.Invalidate(wxRICHTEXT_ALL);
        buffer.Layout(dc, context, space, space, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
        // Marks nothing as invalid any more, so the editor does not see the finished layout as
        // still to be done.
        buffer.Invalidate(wxRICHTEXT_NONE);
        return Recorded();
    }
};

TEST_F(ReplaceAllLayoutTest, ThousandsOfChangedCharactersAreLaidOutAsAfreshAfterReplaceUndoAndRedo)
{
    m_ctrl->Clear();
    // Letter groups such as "ffi", "fj" and "AV" can have another width together than the sum of
    // their single letters, so these sentences show up measuring that adds up letters.
    const wxString sentences[] = {
        wxS("Then the wind rose over the hills and the rain came down on the roofs of the town. "),
        wxS("Nobody in the street looked up; they had seen the storm come in the same way before. "),
        wxS("Affine waffles, fjords and the AVATAR of the office were all of the same opinion. "),
    };
    // The paragraphs get three to six sentences and start at different ones. For p = 4 that is 3 +
    // 0 sentences beginning with number 4 % 3 = 1, "Nobody in the street". The same paragraph is
    // one of nine that open with an italic run, so the font changes within a line.
    for (int p = 0; p < 80; ++p) {
        wxString text;
        for (int s = 0; s < 3 + p % 4; ++s)
            text << sentences[(p + s) % 3];
        if (p % 9 == 4) {
            m_ctrl->BeginItalic();
            m_ctrl->WriteText(wxS("In italics the words wrap elsewhere. "));
            m_ctrl->EndItalic();
        }
        m_ctrl->WriteText(text);
        m_ctrl->Newline();
    }
    m_ctrl->GetCommandProcessor()->ClearCommands();
    m_ctrl->GetBuffer().Invalidate(wxRICHTEXT_ALL);
    m_ctrl->LayoutContent();
    // A place a third of the way in has replaced words both before and after it, so the caret row
    // depends on lines that have changed.
    m_ctrl->SetInsertionPoint(m_ctrl->GetLastPosition() / 3);
    const std::vector<std::string> original = Recorded();
    EXPECT_EQ(ToolkitLayoutAfresh(), original) << "the first layout";

    // A longer word, so that lines break elsewhere and paragraphs grow.
    Preset preset = Criteria(wxS("the"), wxS("thee"), true);
    // The 80 paragraphs hold 360 sentences with at least three whole words "the" in each, so 300
    // is far below the real count.
    EXPECT_GT(ReplaceAllInControl(nullptr, m_ctrl, preset), 300);
    // No range is left invalid: the new layout is complete when Replace All returns and does not
    // wait for the next paint.
    EXPECT_FALSE(m_ctrl->GetBuffer().IsDirty());
    const std::vector<std::string> replaced = Recorded();
    EXPECT_NE(original, replaced);
    EXPECT_EQ(ToolkitLayoutAfresh(), replaced) << "after Replace All";

    m_ctrl->Undo();
    const std::vector<std::string> undone = Recorded();
    EXPECT_EQ(ToolkitLayoutAfresh(), undone) << "after its undo";
    // Line by line the undone text is judged against the fresh layout above; with the first layout
    // only the number of rows is compared.
    EXPECT_EQ(original.size(), undone.size());

    m_ctrl->Redo();
    const std::vector<std::string> redone = Recorded();
    EXPECT_EQ(ToolkitLayoutAfresh(), redone) << "after its redo";
    EXPECT_EQ(replaced.size(), redone.size());
}

} // namespace
