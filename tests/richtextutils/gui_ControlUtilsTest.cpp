/*
 * Checks the free helper functions that answer questions about a rich text control: which
 * paragraph or object is at a place, what is selected, which line is in view and what the
 * clipboard offers. The tests on the fixture write a small text, do the layout where lines or
 * points matter, and compare the helper's answer with objects taken straight from the buffer.
 * Positions count characters and give each paragraph one more for its line end, while a caret
 * position names the character before the caret, so -1 is the very start. The clipboard test needs
 * no control, but it replaces what the system clipboard holds.
 */
#include "richtextutils/RichTextControlUtils.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "ControlFixture.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>

namespace {

using ControlTest = quobe::test::RichTextControlTest;

TEST_F(ControlTest, ParagraphAtPositionInTheFocusContainer)
{
    // "first" fills positions 0 to 4 with its line end at 5, and "second" fills 6 to 11 with its
    // line end at 12. The table below rests on these numbers.
    control->WriteText("first");
    control->Newline();
    control->WriteText("second");
    wxRichTextParagraphLayoutBox& buffer = control->GetBuffer();
    ASSERT_EQ(buffer.GetChildCount(), 2u);
    wxRichTextObject* first = buffer.GetChild(0);
    wxRichTextObject* second = buffer.GetChild(1);

    const struct
    {
        long position;
        // With this set, the position is read as a caret, which stands before the next character.
        // Position 5 is then in front of 6 and belongs to the second paragraph, and -1 is in front
        // of 0.
        bool caret;
        wxRichTextObject* expected;
    } cases[] = {
        {0, false, first},    {5, false, first}, // the paragraph's own line end
        {5, true, second}, // a caret after "first" stands before the second paragraph's start
        {6, false, second},   {12, false, second}, // the buffer's last position
        {500, false, second},                      // beyond everything: the last paragraph
        {-1, true, first},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetControlParagraphAtPosition(control, c.position, c.caret), c.expected)
            << c.position << (c.caret ? " caret" : "");
    EXPECT_EQ(GetControlParagraphAtPosition(nullptr, 0), nullptr);
}

TEST_F(ControlTest, AdoptingTheParagraphStyleAtTheInsertionPoint)
{
    control->WriteText("styled text");
    // The name is set directly on the paragraph, and this test puts no style called "Quote" in a
    // sheet: the helper is checked for passing on the name alone.
    control->GetBuffer().GetChild(0)->GetAttributes().SetParagraphStyleName("Quote");

    auto fragmentOf = [](const wxString& text) {
        auto* fragment = new wxRichTextParagraphLayoutBox;
        fragment->AddParagraphs(text);
        return std::unique_ptr<wxRichTextParagraphLayoutBox>(fragment);
    };
    const struct
    {
        long caret;
        const char* text;
        bool adopted;
    } cases[] = {
        {2, "pasted", true},   // inside the paragraph
        {-1, "pasted", false}, // at its start
        {2, "", false},        // nothing to merge
    };
    for (const auto& c : cases) {
        auto fragment = fragmentOf(c.text);
        EXPECT_EQ(AdoptInsertionParagraphStyle(fragment.get(), control, c.caret), c.adopted) << c.caret;
        // A fragment that was not adopted must keep an empty style name, so the return value and
        // the actual change are checked together.
        EXPECT_EQ(GetFirstParagraph(fragment.get())->GetAttributes().GetParagraphStyleName(),
                  c.adopted ? "Quote" : "")
            << c.caret;
    }
    control->GetBuffer().GetChild(0)->GetAttributes().SetParagraphStyleName(wxString());
    // The caret is inside the paragraph and the fragment has text, yet with no style on the
    // paragraph there is nothing to adopt. The temporary fragment lives until the end of this
    // statement.
    EXPECT_FALSE(AdoptInsertionParagraphStyle(fragmentOf("pasted").get(), control, 2));
}

TEST_F(ControlTest, SelectionsAndParagraphSelection)
{
    control->WriteText("first");
    control->Newline();
    control->WriteText("second");
    control->LayoutContent();
    EXPECT_FALSE(ControlHasAnySelection(control));

    SelectParagraphAtLine(control, 1);
    EXPECT_TRUE(ControlHasAnySelection(control));
    EXPECT_EQ(control->GetStringSelection(), "second");
    SelectParagraphAtLine(control, 0);
    EXPECT_EQ(control->GetStringSelection(), "first");
    SelectParagraphAtLine(control, 7); // no such line: nothing changes
    EXPECT_EQ(control->GetStringSelection(), "first");

    // A selection outside the focus container still counts.
    control->SelectNone();
    EXPECT_FALSE(ControlHasAnySelection(control));
    // The box's paragraph is added directly and not through the control, so the ranges and the
    // layout have to be brought up to date before anything in it is selected.
    wxRichTextBox* box = control->WriteTextBox(wxRichTextAttr());
    box->AddParagraph("inside");
    control->GetBuffer().UpdateRanges();
    control->LayoutContent();
    // The range counts positions within the box, not within the buffer. The focus stays on the
    // buffer, and HasSelection answers for the focus object only, which is why it says false while
    // the helper says true.
    control->SetSelection(wxRichTextSelection(wxRichTextRange(0, 2), box));
    EXPECT_EQ(control->GetFocusObject(), &control->GetBuffer());
    EXPECT_FALSE(control->HasSelection());
    EXPECT_TRUE(ControlHasAnySelection(control));
}

TEST_F(ControlTest, LineVisibilityAndScrolling)
{
    // Freezing the control puts off the layout while sixty lines are written. It is thawed and
    // laid out once afterwards, before any question about lines.
    control->Freeze();
    for (int i = 0; i < 60; ++i) {
        control->WriteText(wxString::Format("line %d", i));
        control->Newline();
    }
    control->Thaw();
    control->LayoutContent();
    control->ShowPosition(0);
    control->Scroll(0, 0);
    const long early = control->XYToPosition(0, 1);
    const long late = control->XYToPosition(0, 55);
    ASSERT_NE(late, -1);
    EXPECT_TRUE(IsPositionLineFullyVisible(control, early + 1));
    EXPECT_FALSE(IsPositionLineFullyVisible(control, late + 1));
    EXPECT_FALSE(IsPositionLineFullyVisible(control, 100000));

    // Bringing the late line into view has to move the early one out, which shows that the view
    // really scrolled.
    EnsurePositionLineVisible(control, late + 1);
    EXPECT_TRUE(IsPositionLineFullyVisible(control, late + 1));
    EXPECT_FALSE(IsPositionLineFullyVisible(control, early + 1));
    // Against a given height, as the window was before it was made shorter: the line the view
    // ends with shows at the full height only.
    const wxRichTextLine* line = control->GetVisibleLineForCaretPosition(late);
    ASSERT_TRUE(line);
    // The line's rectangle is scaled and turned into window coordinates, so bottom is its last
    // pixel row. If that is row 199, a height of 200 still shows the line in full and a height of
    // 198 cuts it off.
    const int bottom = control->GetPhysicalPoint(control->GetScaledRect(line->GetRect()).GetBottomLeft()).y;
    EXPECT_TRUE(IsPositionLineFullyVisible(control, late + 1, bottom + 1));
    EXPECT_FALSE(IsPositionLineFullyVisible(control, late + 1, bottom - 1));

    // A pending delayed layout is done at once.
    control->SetFullLayoutRequired(true);
    // Position 0 is the place the delayed layout is to return to. After the refresh the early line
    // is visible again, although the view had been scrolled to the end.
    control->SetFullLayoutSavedPosition(0);
    RefreshRichTextObject(control);
    EXPECT_FALSE(control->GetFullLayoutRequired());
    EXPECT_TRUE(IsPositionLineFullyVisible(control, early + 1));
}

TEST_F(ControlTest, ObjectAtAPointOfTheWindow)
{
    control->WriteText("abc");
    control->WriteImage(wxImage(40, 40));
    control->WriteText("def");
    control->LayoutContent();

    // Without a point the helper goes by the caret. After "abc" the next object is the image, and
    // at position 0 it is the text.
    control->SetInsertionPoint(3);
    wxRichTextObject* afterCaret = GetObjectAtWindowPoint(control);
    EXPECT_NE(wxDynamicCast(afterCaret, wxRichTextImage), nullptr);
    control->SetInsertionPoint(0);
    auto* text = wxDynamicCast(GetObjectAtWindowPoint(control), wxRichTextPlainText);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "abc");

    wxRichTextObject* image = afterCaret;
    // The object's position is unscaled and relative to the whole text, so it is scaled and then
    // turned into a window point. Ten pixels further in each direction is well inside the 40 x 40
    // image.
    const wxPoint onImage =
        control->GetPhysicalPoint(control->GetScaledPoint(image->GetPosition())) + wxPoint(10, 10);
    EXPECT_NE(wxDynamicCast(GetObjectAtWindowPoint(control, onImage), wxRichTextImage), nullptr);
    EXPECT_EQ(GetObjectAtWindowPoint(nullptr), nullptr);
}

TEST(ClipboardTest, PasteableFormatsByFlags)
{
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxBitmapDataObject(wxBitmap(8, 8)));
    wxTheClipboard->Close();
    // The flags can be combined, and one matching kind is enough: a bitmap alone satisfies text
    // and images together, but not text by itself.
    EXPECT_TRUE(ClipboardHasPasteableData(kPasteableImages));
    EXPECT_FALSE(ClipboardHasPasteableData(kPasteableText));
    EXPECT_TRUE(ClipboardHasPasteableData(kPasteableText | kPasteableImages));

    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject("words"));
    wxTheClipboard->Close();
    EXPECT_TRUE(ClipboardHasPasteableData(kPasteableText));
    EXPECT_FALSE(ClipboardHasPasteableData(kPasteableImages));

    // A clipboard someone else holds open counts as nothing to paste.
    ASSERT_TRUE(wxTheClipboard->Open());
    // The test itself holds the clipboard open here, so the helper cannot open it, although the
    // words are still on it. Clear must come before Close, as it needs the open clipboard.
    EXPECT_FALSE(ClipboardHasPasteableData(kPasteableText));
    wxTheClipboard->Clear();
    wxTheClipboard->Close();
}

} // namespace
