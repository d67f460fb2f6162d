// The editor's marks that need a control: misspelt text marked only while the spell checker runs for
// that control, and the dotted lines painted behind page breaks and paragraph ends.
#include "richtextutils/wxRichTextCtrlEx.h"
#include "richtextutils/wxRichTextEnhancedDrawingHandler.h"
#include "richtextutils/wxRichTextSymbolHighlightManager.h"
#include "support/GuiTestSupport.h"

#include "SpellCheckFixtures.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <cstdlib>
#include <memory>

namespace {

using quobe::test::WaitFor;

// Each test gets a shown frame holding a white, borderless control of 400 by 300, a recording
// spell checker and a definition set that starts out empty. The tests ask m_handler directly for
// marks, with no painting in between, while the dotted lines are judged by painting them into a
// bitmap.
class EditorMarksTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_checker = std::make_unique<RecordingSpellCheck>();
        m_frame = new wxFrame(nullptr, wxID_ANY, "Marks");
        m_frame->SetClientSize(400, 300);
        m_ctrl = new wxRichTextCtrlEx(m_frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(400, 300),
                                      wxRE_MULTILINE | wxBORDER_NONE);
        m_ctrl->SetBackgroundColour(*wxWHITE);
        m_frame->Show();
        // Showing a window may take effect only once events have run, so the set-up waits. A
        // failed assertion here skips the test body but not TearDown.
        ASSERT_TRUE(WaitFor([&] { return m_ctrl->IsShownOnScreen(); }));
        // The switch is static and outlives the fixture, so it is set on here for every test and
        // off again in TearDown.
        wxRichTextEnhancedDrawingHandler::SetShowHighlighting(true);
    }
    void TearDown() override
    {
        wxRichTextEnhancedDrawingHandler::SetShowHighlighting(false);
        m_checker.reset();
        m_frame->Destroy();
        // Destroy on a frame only schedules the deletion. Waiting until no top-level window is
        // left lets the control go while the manager, the handler and the next test are not yet
        // affected.
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }

    // Adds one definition and makes the fixture's manager the current one. The indexes are rebuilt
    // after adding, and the tests rebuild them again whenever they change a definition in place.
    void Define(const wxString& name, const wxColour& background, bool enabled = true)
    {
        wxRichTextAttr attr;
        attr.SetBackgroundColour(background);
        wxRichTextSymbolHighlightDefinition definition(name, wxString(), attr);
        definition.SetEnabled(enabled);
        m_manager.AddDefinition(definition);
        m_manager.RebuildIndexes();
        m_manager.SetAsCurrent();
    }
    wxRichTextParagraph* Paragraph(int index)
    {
        return wxDynamicCast(m_ctrl->GetBuffer().GetChild(index), wxRichTextParagraph);
    }
    wxRichTextObject* FirstRun(int paragraph) { return Paragraph(paragraph)->GetChild(0); }

    // Rows of the painted background holding at least one pixel of about the colour (the dots are
    // smoothed into the white a little).
    std::vector<int> RowsWith(const wxColour& colour)
    {
        // The lines are placed by the paragraphs' rectangles, so the layout has to be up to date
        // before anything is painted.
        m_ctrl->LayoutContent();
        const wxSize size = m_ctrl->GetClientSize();
        wxBitmap bitmap(size);
        {
            // The inner block ends the memory DC before the bitmap is converted: a bitmap should
            // no longer be selected into a DC when its pixels are read.
            wxMemoryDC dc(bitmap);
            m_ctrl->PaintBackground(dc);
            PaintEditorBreakLines(m_ctrl, dc);
        }
        const wxImage image = bitmap.ConvertToImage();
        std::vector<int> rows;
        for (int y = 0; y < size.y; ++y) {
            for (int x = 0; x < size.x; ++x) {
                // Forty steps of tolerance per channel still keep the colours apart: light grey is
                // 192, so 152 to 232 match and the white 255 does not. For a green of (0, 160, 0)
                // both white and light grey already fail on red.
                auto near = [](int a, int b) { return std::abs(a - b) <= 40; };
                if (near(image.GetRed(x, y), colour.Red()) && near(image.GetGreen(x, y), colour.Green()) &&
                    near(image.GetBlue(x, y), colour.Blue())) {
                    rows.push_back(y);
                    // One matching pixel is enough, so a row is listed once however many dots it
                    // has. Rows come out from top to bottom, which lets the tests compare whole
                    // vectors.
                    break;
                }
            }
        }
        return rows;
    }

    wxRichTextSymbolHighlightManager m_manager;
    wxFrame* m_frame = nullptr;
    wxRichTextCtrlEx* m_ctrl = nullptr;
    std::unique_ptr<RecordingSpellCheck> m_checker;
    wxRichTextEnhancedDrawingHandler m_handler;
};

TEST_F(EditorMarksTest, MisspeltTextIsMarkedOnlyWhileTheCheckerRunsForThisControl)
{
    Define("Automatic spell checking", *wxRED);
    m_ctrl->SetValue("Teh cat");
    m_ctrl->SetSpellingActive(true);
    wxRichTextObject* run = FirstRun(0);
    // The mark is set by hand on the run, so the outcome does not hang on a check having taken
    // place.
    run->GetProperties().SetProperty("_spell-markup", wxString("1"));

    auto marked = [&](wxRichTextAttr& attr) {
        // The attributes are emptied on each call. Otherwise the red background of an earlier call
        // could still be there when a later one is expected to give none.
        attr = wxRichTextAttr();
        return m_handler.HasVirtualAttributes(run) && m_handler.GetVirtualAttributes(attr, run);
    };
    wxRichTextAttr attr;
    ASSERT_TRUE(marked(attr));
    EXPECT_EQ(*wxRED, attr.GetBackgroundColour());
    EXPECT_TRUE(attr.HasTextEffects());
    EXPECT_TRUE(attr.GetTextEffects() & wxRichTextEnhancedDrawingHandler::kMisspeltEffect);
    // The effects hold the bit's value and the flags say which bits count. Both are needed, since
    // an effect without its flag is ignored when attributes are combined.
    EXPECT_TRUE(attr.GetTextEffectFlags() & wxRichTextEnhancedDrawingHandler::kMisspeltEffect);

    // A definition without a look of its own: red underlined text.
    m_manager.GetDefinition(m_manager.FindIndexByName("Automatic spell checking"))->GetAttributes() =
        wxRichTextAttr();
    m_manager.RebuildIndexes();
    ASSERT_TRUE(marked(attr));
    EXPECT_EQ(wxColour(204, 0, 0), attr.GetTextColour());
    EXPECT_TRUE(attr.GetFontUnderlined());

    // The bit marks the text even when the definition is switched off.
    m_manager.GetDefinition(m_manager.FindIndexByName("Automatic spell checking"))->SetEnabled(false);
    m_manager.RebuildIndexes();
    ASSERT_TRUE(marked(attr));
    EXPECT_FALSE(attr.HasBackgroundColour());
    EXPECT_TRUE(attr.GetTextEffects() & wxRichTextEnhancedDrawingHandler::kMisspeltEffect);

    struct Case
    {
        const char* what;
        bool checker;
        bool active;
        bool markup;
        bool show;
    };
    // Each row turns off exactly one of the four conditions and keeps the other three, so each is
    // shown to be needed by itself. The loop sets all four every time, so no row inherits a state
    // from the one before.
    const Case unmarked[] = {
        {"checker off", false, true, true, true},
        {"not checking this control", true, false, true, true},
        {"text not misspelt", true, true, false, true},
        {"highlighting off", true, true, true, false},
    };
    for (const Case& c : unmarked) {
        m_checker->SetEnabled(c.checker);
        m_ctrl->SetSpellingActive(c.active);
        if (c.markup)
            run->GetProperties().SetProperty("_spell-markup", wxString("1"));
        else
            run->GetProperties().Remove("_spell-markup");
        wxRichTextEnhancedDrawingHandler::SetShowHighlighting(c.show);
        EXPECT_FALSE(marked(attr)) << c.what;
    }
}

// No definition is added here, so the misspelling mark alone has to make the handler answer yes
// for a run that names a character style.
TEST_F(EditorMarksTest, TextOfAStyleWithoutHighlightColoursCanStillBeMarkedMisspelt)
{
    m_ctrl->SetValue("Teh");
    m_ctrl->SetSpellingActive(true);
    wxRichTextObject* run = FirstRun(0);
    wxRichTextAttr styled = run->GetAttributes();
    styled.SetCharacterStyleName("Emphasis");
    run->SetAttributes(styled);
    run->GetProperties().SetProperty("_spell-markup", wxString("1"));
    EXPECT_TRUE(m_handler.HasVirtualAttributes(run));
}

TEST_F(EditorMarksTest, PageBreaksAndParagraphEndsGetDottedLinesBehindTheText)
{
    m_ctrl->SetValue("First\nSecond\nThird");
    wxRichTextAttr pageBreak;
    pageBreak.SetPageBreak();
    Paragraph(1)->GetAttributes().Apply(pageBreak);
    // The page break was put straight into the paragraph's attributes, which does not by itself
    // discard the cached layout. Without invalidating, the rectangles read below could belong to
    // the old layout.
    m_ctrl->GetBuffer().Invalidate(wxRICHTEXT_ALL);
    m_ctrl->LayoutContent();
    const wxRect second = Paragraph(1)->GetRect();
    const wxRect third = Paragraph(2)->GetRect();

    // The page break shows with the highlighting off too, two pixels above its paragraph.
    wxRichTextEnhancedDrawingHandler::SetShowHighlighting(false);
    // Exactly one row may match: with the second paragraph starting at row 20, that would be row
    // 18 and no other.
    EXPECT_EQ(RowsWith(*wxLIGHT_GREY), std::vector<int>{second.y - 2});

    // Paragraph ends: only with the switch on and an enabled definition with a background colour.
    const wxColour ends(0, 160, 0);
    Define("Paragraph break", ends);
    EXPECT_TRUE(RowsWith(ends).empty());
    wxRichTextEnhancedDrawingHandler::SetShowHighlighting(true);
    // GetBottom is the last row inside a rectangle, so a paragraph at row 0 with a height of 18
    // gives row 17. The last paragraph gets a line as well, and the expected rows stand in the
    // ascending order RowsWith returns.
    EXPECT_EQ(RowsWith(ends),
              (std::vector<int>{Paragraph(0)->GetRect().GetBottom(), second.GetBottom(), third.GetBottom()}));
    // The page break line keeps its place and colour while the paragraph lines are painted too.
    EXPECT_EQ(RowsWith(*wxLIGHT_GREY), std::vector<int>{second.y - 2});
    m_manager.GetDefinition(m_manager.FindIndexByName("Paragraph break"))->SetEnabled(false);
    m_manager.RebuildIndexes();
    EXPECT_TRUE(RowsWith(ends).empty());
}

} // namespace
