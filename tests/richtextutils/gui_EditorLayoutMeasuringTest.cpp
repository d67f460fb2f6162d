// The editor lays its text out on a context that remembers what it measured, and after an edit lays out
// only what the edit changed. Its lines must be exactly those the toolkit's own layout makes on the
// window's context: at the first layout, after the window was resized (measurements reused, lines
// broken elsewhere), back at the first width, and after every kind of edit.
#include "richtextutils/RichTextMeasuring.h"
#include "richtextutils/wxRichTextCtrlEx.h"
#include "support/GuiTestSupport.h"

#include "GeneratedBookSection.h"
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

// Lays the same text out in two ways and compares the results as rows of strings. ToolkitLayout
// calls the buffer's layout on a plain window context, ControlLayout goes through the control's
// LayoutContent, and both end in Recorded. Neither edits the text, so they can be run in turn on
// one buffer; ToolkitLayoutAfresh is the exception, as it defragments first.
class EditorLayoutMeasuringTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // As the program's editors lay text out: nothing floats beside the text.
        m_floating = wxRichTextBuffer::GetFloatingLayoutMode();
        // The setting belongs to the class and not to one buffer, so TearDown puts the saved value
        // back for the tests that follow.
        wxRichTextBuffer::SetFloatingLayoutMode(false);
        // The sheet is filled first, because the section built below is given it for its styles.
        quobe::test::FillBookSectionSheet(m_sheet);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Layout");
        m_frame->SetClientSize(700, 500);
        m_ctrl = new wxRichTextCtrlEx(m_frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(700, 500));
        m_frame->Show();
        ASSERT_TRUE(WaitFor([&] { return m_ctrl->IsShownOnScreen(); }));
        // Frozen while the text is built, so that the control does not refresh for each piece
        // written.
        m_ctrl->Freeze();
        quobe::test::BuildBookSection(m_ctrl->GetBuffer(), m_sheet, 4000);
        AddOddments();
        m_ctrl->GetBuffer().UpdateRanges();
        m_ctrl->Thaw();
    }
    void TearDown() override
    {
        // The sheet is a member of the fixture, so the buffer lets go of it before the frame and
        // its control are deleted.
        m_ctrl->GetBuffer().SetStyleSheet(nullptr);
        m_frame->Destroy();
        // Destroy only queues the frame; waiting here means the control is gone before the
        // fixture's members are.
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
        wxRichTextBuffer::SetFloatingLayoutMode(m_floating);
    }

    // What the section generator does not make: a table, a text box, raised and lowered text, small
    // capitals, tabs and a line break.
    void AddOddments()
    {
        wxRichTextBuffer& buffer = m_ctrl->GetBuffer();
        m_ctrl->SetInsertionPointEnd();
        m_ctrl->Newline();
        wxRichTextTable* table = m_ctrl->WriteTable(3, 3);
        ASSERT_TRUE(table);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                table->GetCell(row, column)->AddParagraph(
                    wxString::Format("cell %d %d with a few words that wrap in a narrow column", row, column));
        // Text added to the cells does not move the caret. Going to the end and starting a new
        // paragraph puts the next piece after the table, and the same is done after the box.
        m_ctrl->SetInsertionPointEnd();
        m_ctrl->Newline();
        wxRichTextBox* box = m_ctrl->WriteTextBox(wxRichTextAttr());
        ASSERT_TRUE(box);
        box->AddParagraph("A box of text beside the section, long enough to take more than one line of it.");
        m_ctrl->SetInsertionPointEnd();
        m_ctrl->Newline();
        wxRichTextAttr raised;
        // An effect takes two calls: the flags say which effects the attribute speaks for, the
        // effects whether they are on. The flag alone would mean that the effect is switched off.
        raised.SetTextEffects(wxTEXT_ATTR_EFFECT_SUPERSCRIPT);
        raised.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_SUPERSCRIPT);
        wxRichTextAttr lowered;
        lowered.SetTextEffects(wxTEXT_ATTR_EFFECT_SUBSCRIPT);
        lowered.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_SUBSCRIPT);
        wxRichTextAttr small;
        small.SetTextEffects(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
        small.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
        m_ctrl->WriteText("Water is H");
        m_ctrl->BeginStyle(lowered);
        m_ctrl->WriteText("2");
        m_ctrl->EndStyle();
        m_ctrl->WriteText("O and a square is x");
        m_ctrl->BeginStyle(raised);
        m_ctrl->WriteText("2");
        m_ctrl->EndStyle();
        m_ctrl->WriteText(", said the ");
        m_ctrl->BeginStyle(small);
        m_ctrl->WriteText("Professor of Chemistry");
        m_ctrl->EndStyle();
        m_ctrl->WriteText("\tand then\ttabbed on");
        // A line break starts a new line within the same paragraph, which Newline would not do, so
        // the layout has to handle both.
        m_ctrl->LineBreak();
        m_ctrl->WriteText("after a line break.");
        // The paragraphs of the cells and the box were added to those objects directly, so the
        // ranges of all that follows are worked out again.
        buffer.UpdateRanges();
    }

    // The toolkit's own layout step, on the window's own context.
    std::vector<std::string> ToolkitLayout()
    {
        wxRichTextBuffer& buffer = m_ctrl->GetBuffer();
        // Both layouts must start from the same area: the client size, which leaves out a
        // scrollbar if there is one.
        wxRect space(m_ctrl->GetClientSize());
        wxClientDC dc(m_ctrl);
        m_ctrl->PrepareDC(dc);
        dc.SetFont(m_ctrl->GetFont());
        wxRichTextDrawingContext context(&buffer);
        // Marks the whole text as needing layout; otherwise lines left by the control's own layout
        // could be kept and compared with themselves.
        buffer.Invalidate(wxRICHTEXT_ALL);
        // The width is fixed and the height free, so lines wrap at the window's width and the text
        // grows downwards as far as it needs.
        buffer.Layout(dc, context, space, space, wxRICHTEXT_FIXED_WIDTH | wxRICHTEXT_VARIABLE_HEIGHT);
        // Leaves nothing marked as waiting for layout, so that the next edit marks just what it
        // changed.
        buffer.Invalidate(wxRICHTEXT_NONE);
        return Recorded();
    }

    // The toolkit's layout of the whole text after its own preparation: every paragraph defragmented,
    // every range recalculated.
    std::vector<std::string> ToolkitLayoutAfresh()
    {
        wxRichTextBuffer& buffer = m_ctrl->GetBuffer();
        wxRichTextDrawingContext context(&buffer);
        // Defragmenting joins neighbouring pieces of text that have the same attributes, which
        // changes the buffer's objects; the ranges are therefore recalculated before the layout
        // reads them.
        buffer.Defragment(context);
        buffer.UpdateRanges();
        return ToolkitLayout();
    }

    // The control's layout of the whole text.
    std::vector<std::string> ControlLayout()
    {
        // Without this LayoutContent would have little or nothing to do on a text that is laid out
        // already. The test of edits calls LayoutContent directly for just that reason.
        m_ctrl->GetBuffer().Invalidate(wxRICHTEXT_ALL);
        m_ctrl->LayoutContent();
        return Recorded();
    }

    std::vector<std::string> Recorded()
    {
        std::vector<std::string> rows;
        RecordLayout(&m_ctrl->GetBuffer(), rows);
        return rows;
    }

    void Resize(int width)
    {
        m_frame->SetClientSize(width, 500);
        // The control is the frame's single child and is stretched to fill it, but the size may
        // arrive with a later event. A layout made before that would still use the old width.
        ASSERT_TRUE(WaitFor([&] { return m_ctrl->GetSize().x == width; }));
    }

    bool m_floating = true;
    wxRichTextStyleSheet m_sheet;
    wxFrame* m_frame = nullptr;
    wxRichTextCtrlEx* m_ctrl = nullptr;
};

TEST_F(EditorLayoutMeasuringTest, LinesAreTheToolkitsAtEveryWidth)
{
    const std::vector<std::string> wide = ToolkitLayout();
    // Guards against comparing two layouts of next to nothing, which would agree whatever the
    // measuring did.
    ASSERT_GT(wide.size(), 400u);
    EXPECT_EQ(ControlLayout(), wide) << "first layout";

    Resize(430);
    const std::vector<std::string> narrow = ToolkitLayout();
    // If both widths broke the lines alike, the comparison below could pass with the lines of the
    // first layout.
    ASSERT_NE(narrow, wide) << "the narrower window breaks the lines elsewhere";
    EXPECT_EQ(ControlLayout(), narrow) << "after the window was made narrower";

    Resize(700);
    // Compared with the rows recorded at the start and not with a new toolkit layout: measurements
    // kept from both widths must lead back to exactly the first lines.
    EXPECT_EQ(ControlLayout(), wide) << "back at the first width";
    // The toolkit's own lines are back as well, so a difference in the line before would come from
    // the control and not from a changed text or window.
    EXPECT_EQ(ToolkitLayout(), wide);
}

// Every edit lays out only the paragraphs it changed and moves the rest, with the ranges the edit left:
// the lines, places and ranges must be those of defragmenting, recalculating and laying out the whole
// text afresh, and the text must be left laid out.
TEST_F(EditorLayoutMeasuringTest, EditsAreLaidOutAsByTheToolkit)
{
    // One full layout first, so that each edit meets a text that is laid out and leaves just its
    // own changes to do.
    ControlLayout();
    wxRichTextBuffer& buffer = m_ctrl->GetBuffer();
    // Hands a character event straight to the control, so no focus is needed. The key is set both
    // as key code and as Unicode character, whichever of the two the handler reads.
    auto typeKey = [this](wxChar key) {
        wxKeyEvent event(wxEVT_CHAR);
        event.m_keyCode = key;
        event.m_uniChar = key;
        event.SetEventObject(m_ctrl);
        m_ctrl->GetEventHandler()->ProcessEvent(event);
    };
    // Worked out at each call, because the edits change the length. With a last position of 3001
    // it gives 1500, and the joining edit then deletes from 1300 up to 1650, 350 positions.
    auto middle = [this] { return m_ctrl->GetLastPosition() / 2; };
    struct Edit
    {
        const char* what;
        std::function<void()> apply;
    };
    // The order is part of the test: each edit works on the text the one before left, and undo and
    // redo are meant for the bold just above them.
    const Edit edits[] = {
        {"words written in the middle",
         [&] {
             m_ctrl->SetInsertionPoint(middle());
             m_ctrl->WriteText(" a few words written in the middle of the section, enough to wrap a line further");
         }},
        {"keys typed one at a time",
         [&] {
             m_ctrl->SetInsertionPoint(middle() + 40);
             for (wxChar key : wxString("typed on"))
                 typeKey(key);
         }},
        {"a paragraph split in two", [&] {
             m_ctrl->SetInsertionPoint(middle() - 25);
             m_ctrl->Newline();
         }},
        {"paragraphs joined by deleting across them", [&] { m_ctrl->Remove(middle() - 200, middle() + 150); }},
        {"one character deleted", [&] { m_ctrl->Remove(middle(), middle() + 1); }},
        {"a taller line, which moves everything after it",
         [&] {
             m_ctrl->SetInsertionPoint(middle());
             m_ctrl->BeginFontSize(30);
             m_ctrl->WriteText("Tall");
             m_ctrl->EndFontSize();
         }},
        {"bold over part of two paragraphs",
         [&] {
             // Reaches 60 positions to either side of the middle. Bold letters are usually wider,
             // so lines may break elsewhere although the text stays the same.
             wxRichTextAttr bold;
             bold.SetFontWeight(wxFONTWEIGHT_BOLD);
             m_ctrl->SetStyleEx(wxRichTextRange(middle() - 60, middle() + 60), bold);
         }},
        {"the last edit undone", [&] { m_ctrl->Undo(); }},
        {"and done again", [&] { m_ctrl->Redo(); }},
        {"typing at the very start",
         [&] {
             // At position 0 no paragraph comes before the changed one, and everything after it
             // may have to move.
             m_ctrl->SetInsertionPoint(0);
             typeKey('A');
         }},
        {"typing at the very end",
         [&] {
             // The opposite edge: nothing follows the changed paragraph, so there is nothing to
             // move.
             m_ctrl->SetInsertionPointEnd();
             typeKey('Z');
         }},
        {"a paragraph added at the end", [&] {
             m_ctrl->SetInsertionPointEnd();
             m_ctrl->Newline();
             m_ctrl->WriteText("A closing line.");
         }},
    };
    for (const Edit& edit : edits) {
        edit.apply();
        // No Invalidate here, unlike in ControlLayout: what the edit itself marked must be enough
        // for a right result.
        m_ctrl->LayoutContent();
        EXPECT_FALSE(buffer.IsDirty()) << edit.what;
        // Recorded before the toolkit's turn, which defragments the buffer and lays it out again
        // and so replaces the very lines to be checked. The next edit then starts from the
        // toolkit's layout.
        const std::vector<std::string> edited = Recorded();
        EXPECT_EQ(ToolkitLayoutAfresh(), edited) << edit.what;
    }
}

TEST(RichTextMeasureCache, AnswersOnlyUnderTheConditionsItWasFilledUnder)
{
    RichTextMeasureCache cache;
    // Sets the conditions that the measurements hold for: the kind of context, its resolution and
    // its two scales. Fonts are numbered under these, and the number stands for the font in each
    // store and find.
    cache.Prepare(wxCLASSINFO(wxClientDC), wxSize(96, 96), 1.0, 1.0);
    const wxFont serif(wxFontInfo(11).FaceName("Serif"));
    const int font = cache.FontNumber(serif);
    // Running widths, one for each character: "a" ends at 5 and "ab" at 11, which is also the
    // width stored for the whole text.
    wxArrayInt widths;
    widths.Add(5);
    widths.Add(11);
    cache.StoreExtents(font, "ab", widths);
    cache.StoreSize(font, "ab", RichTextMeasureCache::TextSize{11, 14, 3, 0});
    cache.StoreCharHeight(font, 14);

    // A copy of the font, made apart, measures alike; bold, underlined or larger type does not.
    EXPECT_EQ(cache.FontNumber(wxFont(wxFontInfo(11).FaceName("Serif"))), font);
    EXPECT_NE(cache.FontNumber(wxFont(wxFontInfo(11).FaceName("Serif").Bold())), font);
    EXPECT_NE(cache.FontNumber(wxFont(wxFontInfo(11).FaceName("Serif").Underlined())), font);
    EXPECT_NE(cache.FontNumber(wxFont(wxFontInfo(12).FaceName("Serif"))), font);
    // An invalid font gets no number of its own but -1.
    EXPECT_EQ(cache.FontNumber(wxNullFont), -1);
    ASSERT_TRUE(cache.FindExtents(font, "ab"));
    EXPECT_EQ(*cache.FindExtents(font, "ab"), widths);
    // A text is found as a whole; a stored "ab" does not answer for the longer "abc".
    EXPECT_FALSE(cache.FindExtents(font, "abc"));
    ASSERT_TRUE(cache.FindSize(font, "ab"));
    EXPECT_EQ(cache.FindSize(font, "ab")->width, 11);

    // The same conditions keep what was measured.
    cache.Prepare(wxCLASSINFO(wxClientDC), wxSize(96, 96), 1.0, 1.0);
    // Found under the number given before the second Prepare, so the fonts' numbers are kept along
    // with the measurements.
    EXPECT_TRUE(cache.FindExtents(font, "ab"));

    struct Change
    {
        const char* what;
        const wxClassInfo* kind;
        wxSize ppi;
        double scale;
    };
    // Each entry differs from the first conditions in a single point, so a condition that the
    // cache failed to compare shows up under its own name.
    const Change changes[] = {
        {"another kind of context", wxCLASSINFO(wxPaintDC), wxSize(96, 96), 1.0},
        {"another resolution", wxCLASSINFO(wxClientDC), wxSize(144, 144), 1.0},
        {"another scale", wxCLASSINFO(wxClientDC), wxSize(96, 96), 1.5},
    };
    for (const Change& change : changes) {
        // Goes back to the first conditions and fills the cache again in each round, because the
        // change in the round before emptied it. The font is also asked for its number again, as
        // an old number need not hold.
        cache.Prepare(wxCLASSINFO(wxClientDC), wxSize(96, 96), 1.0, 1.0);
        const int number = cache.FontNumber(serif);
        cache.StoreExtents(number, "ab", widths);
        cache.StoreCharHeight(number, 14);
        cache.StoreCharWidth(number, 7);
        cache.Prepare(change.kind, change.ppi, change.scale, change.scale);
        // The find methods take a variable for their answer; here only the returned false counts.
        wxCoord height = 0;
        wxCoord width = 0;
        // The number is asked for under the new conditions, so the miss is due to the dropped
        // measurement and not to a number out of date.
        EXPECT_FALSE(cache.FindExtents(cache.FontNumber(serif), "ab")) << change.what;
        EXPECT_FALSE(cache.FindCharHeight(cache.FontNumber(serif), height)) << change.what;
        EXPECT_FALSE(cache.FindCharWidth(cache.FontNumber(serif), width)) << change.what;
        EXPECT_EQ(cache.GetPPI(), change.ppi) << change.what;
    }
}

TEST(RichTextMeasureCache, StaysWithinItsBound)
{
    RichTextMeasureCache cache;
    cache.Prepare(wxCLASSINFO(wxClientDC), wxSize(96, 96), 1.0, 1.0);
    const int font = cache.FontNumber(wxFont(wxFontInfo(11)));
    // Each stored text is this run with the loop's number after it, so no two are alike and each
    // adds 1001 to 1004 characters. Together the 6000 texts come to 6,022,890.
    const wxString run(wxS('x'), 1000);
    wxArrayInt widths;
    for (int i = 0; i < 1000; ++i)
        widths.Add(i * 7);
    for (int i = 0; i < 6000; ++i) {
        cache.StoreExtents(font, run + wxString::Format("%d", i), widths);
        // Checked after each store and not just at the end, so that the count may not pass the
        // bound even for a moment between two texts.
        ASSERT_LE(cache.GetCharacterCount(), RichTextMeasureCache::kMaxCharacters);
    }
    // The runs stored since it last started afresh are still there, and the font keeps its number.
    EXPECT_TRUE(cache.FindExtents(font, run + "5999"));
    EXPECT_EQ(cache.FontNumber(wxFont(wxFontInfo(11))), font);
}

} // namespace
