// The style list: which styles it lists and in what order, how each entry is drawn (its name in its own
// formatting), how a name is found, and that choosing an entry applies the style to the control.
#include "richtextutils/wxRichTextStyleListBoxEnh.h"

#include "richtextutils/wxRichTextCtrlEx.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/uiaction.h>

namespace {

using quobe::test::WaitFor;
using L = wxRichTextStyleListBoxEnh;

// Builds an entry as the list keeps it: the name, the separator and a one-letter code of the kind,
// such as P for paragraph or C for character styles.
wxString Entry(const wxString& name, const char* code)
{
    return name + wxString(L::GetStyleSeparator()) + code;
}

// Shows a style list and an editor side by side in one frame, both working on m_sheet. The styles
// are added in an order that is not sorted, so that the tests can see the list sort them.
class StyleListBoxEnhTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The services are static and outlive a test, so they are reset before a control is made.
        wxRichTextCtrlEx::SetServices(wxRichTextCtrlExServices());
        // Adds a paragraph style whose attributes are set by the given function. The sheet takes
        // over the definition and deletes it.
        auto paragraph = [this](const wxString& name, const std::function<void(wxRichTextAttr&)>& set) {
            auto* def = new wxRichTextParagraphStyleDefinition(name);
            wxRichTextAttr attr;
            set(attr);
            def->SetStyle(attr);
            m_sheet.AddParagraphStyle(def);
        };
        // The size 12 of this style is the standard size against which the others are drawn larger
        // or smaller.
        paragraph("Normal", [](wxRichTextAttr& a) { a.SetFontSize(12); });
        paragraph("Heading 1", [](wxRichTextAttr& a) {
            a.SetFontSize(18);
            a.SetFontWeight(wxFONTWEIGHT_BOLD);
            a.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
        });
        paragraph("Heading", [](wxRichTextAttr& a) { a.SetFontSize(14); });
        paragraph("Small Caps", [](wxRichTextAttr& a) {
            a.SetFontSize(10);
            // The effect needs both its value and its flag: the flags say which effects the
            // attribute speaks about at all, and without the flag small capitals would not count
            // as set.
            a.SetTextEffects(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
            a.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
            a.SetLeftIndent(200);
        });
        // The name holds characters that have a meaning in HTML, and the text has the colour of
        // its background, so this one entry tests both escaping and readability.
        paragraph("A<b>&c", [](wxRichTextAttr& a) {
            a.SetTextColour(*wxWHITE);
            a.SetBackgroundColour(*wxWHITE);
        });
        auto* emphasis = new wxRichTextCharacterStyleDefinition("Emphasis");
        wxRichTextAttr italic;
        italic.SetFontStyle(wxFONTSTYLE_ITALIC);
        italic.SetFontUnderlined(true);
        emphasis->SetStyle(italic);
        m_sheet.AddCharacterStyle(emphasis);
        // A character style with a paragraph style's name: listed once for each kind.
        m_sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Heading"));
        auto* bullets = new wxRichTextListStyleDefinition("Bullets");
        bullets->SetAttributes(0, 60, 60, wxTEXT_ATTR_BULLET_STYLE_STANDARD, wxS("standard/circle"));
        m_sheet.AddListStyle(bullets);

        m_frame = new wxFrame(nullptr, wxID_ANY, "Styles");
        m_frame->SetClientSize(500, 400);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        m_list = new L(m_frame, wxID_ANY, wxDefaultPosition, wxSize(200, 300));
        m_ctrl = new wxRichTextCtrlEx(m_frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(250, 300),
                                      wxRE_MULTILINE);
        sizer->Add(m_list, 0, wxEXPAND);
        sizer->Add(m_ctrl, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_ctrl->SetStyleSheet(&m_sheet);
        m_list->SetStyleSheet(&m_sheet);
        m_list->SetRichTextCtrl(m_ctrl);
        m_frame->Show();
        // The last test clicks with the real mouse pointer, which needs the list to be on the
        // screen.
        ASSERT_TRUE(WaitFor([&] { return m_list->IsShownOnScreen(); }));
        // Positions used below: "First" takes 0 to 4, its paragraph end 5, and "Second" starts at
        // 6. So 1 lies in the first paragraph and 8 in the second.
        m_ctrl->WriteText("First");
        m_ctrl->Newline();
        m_ctrl->WriteText("Second");
    }
    void TearDown() override
    {
        // Both windows point to m_sheet, a member of the fixture, and the frame is deleted later
        // than the Destroy() call. They let go of the sheet first.
        m_list->SetStyleSheet(nullptr);
        m_ctrl->SetStyleSheet(nullptr);
        m_frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }

    wxRichTextStyleSheet m_sheet;
    wxFrame* m_frame = nullptr;
    L* m_list = nullptr;
    wxRichTextCtrlEx* m_ctrl = nullptr;
};

TEST_F(StyleListBoxEnhTest, ListsTheKindsAskedForInCodeUnitOrder)
{
    struct Case
    {
        int type;
        std::vector<wxString> entries;
    };
    // The kinds are mixed and sorted by name, not listed one kind after another. Where two names
    // are equal the code decides: "Heading" comes first as C and then as P. A shorter name stands
    // before a longer one that begins with it.
    const Case cases[] = {
        {L::TypeParagraph,
         {Entry("A<b>&c", "P"), Entry("Heading", "P"), Entry("Heading 1", "P"), Entry("Normal", "P"),
          Entry("Small Caps", "P")}},
        {L::TypeCharacter, {Entry("Emphasis", "C"), Entry("Heading", "C")}},
        {L::TypeList, {Entry("Bullets", "L")}},
        {L::TypeBox, {}},
        {L::TypeAll,
         {Entry("A<b>&c", "P"), Entry("Bullets", "L"), Entry("Emphasis", "C"), Entry("Heading", "C"),
          Entry("Heading", "P"), Entry("Heading 1", "P"), Entry("Normal", "P"), Entry("Small Caps", "P")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        m_list->SetStyleType(c.type);
        EXPECT_EQ(c.entries, std::vector<wxString>(m_list->GetEntries().begin(), m_list->GetEntries().end()));
        EXPECT_EQ(c.entries.size(), m_list->GetItemCount());
        // A list with entries starts with the first one selected; the empty box list has no
        // selection.
        EXPECT_EQ(c.entries.empty() ? wxNOT_FOUND : 0, m_list->GetSelection());
    }
    m_list->SetStyleSheet(nullptr);
    // With no sheet the list becomes empty, and asking for entry 0 must then give null or an empty
    // string instead of reading past the end.
    m_list->UpdateStyles();
    EXPECT_EQ(0u, m_list->GetItemCount());
    EXPECT_EQ(nullptr, m_list->GetStyle(0));
    EXPECT_EQ(wxString(), m_list->GetStyleTypeCode(0));
}

TEST_F(StyleListBoxEnhTest, FindsANameByTheKindsListedParagraphsFirst)
{
    m_list->SetStyleType(L::TypeAll);
    // With all kinds listed the order is A<b>&c, Bullets, Emphasis, Heading as C at 3 and Heading
    // as P at 4. A plain search from the top would give 3.
    EXPECT_EQ(4, m_list->GetIndexForStyle("Heading")) << "the paragraph style before the character style";
    EXPECT_EQ("P", m_list->GetStyleTypeCode(4));
    EXPECT_EQ(2, m_list->GetIndexForStyle("Emphasis"));
    EXPECT_EQ(wxNOT_FOUND, m_list->GetIndexForStyle("Missing"));
    // The search covers the kinds that are listed. Emphasis is now 0 and Heading 1, and the
    // paragraph style "Normal" can no longer be found.
    m_list->SetStyleType(L::TypeCharacter);
    EXPECT_EQ(1, m_list->GetIndexForStyle("Heading"));
    EXPECT_EQ(wxNOT_FOUND, m_list->GetIndexForStyle("Normal"));
    EXPECT_EQ(1, m_list->SetStyleSelection("Heading"));
    EXPECT_EQ(1, m_list->GetSelection());
    // The selection survives a rebuild when its index still exists.
    m_list->UpdateStyles();
    EXPECT_EQ(1, m_list->GetSelection());
}

TEST_F(StyleListBoxEnhTest, EachEntryShowsItsNameInItsOwnFormatting)
{
    m_list->SetStyleType(L::TypeAll);
    // Gives the HTML of a named entry. The name must be in the list: wxNOT_FOUND would turn into a
    // huge index through the cast.
    auto html = [this](const wxString& name) {
        return m_list->CreateHTML(m_list->GetStyle(static_cast<size_t>(m_list->GetIndexForStyle(name))));
    };
    // Larger than the normal size, bold and centred.
    const wxString heading = html("Heading 1");
    EXPECT_TRUE(heading.Contains("<center>")) << heading;
    EXPECT_TRUE(heading.Contains("<td nowrap align=\"center\">")) << heading;
    // The HTML size depends on the distance from the standard size 12: 18 gives 3, 10 gives 1 and
    // 12 itself gives 2.
    EXPECT_TRUE(heading.Contains("<font size=3")) << heading;
    EXPECT_TRUE(heading.Contains("<b>Heading 1</b>")) << heading;
    // Smaller, indented, capitals.
    const wxString caps = html("Small Caps");
    EXPECT_TRUE(caps.Contains("<font size=1")) << caps;
    EXPECT_TRUE(caps.Contains("SMALL CAPS")) << caps;
    EXPECT_TRUE(caps.Contains("<td width=")) << caps;
    EXPECT_TRUE(html("Normal").Contains("<font size=2")) << html("Normal");
    // Italic and underlined, then closed in reverse order.
    EXPECT_TRUE(html("Emphasis").Contains("<i><u>Emphasis</u></i>")) << html("Emphasis");
    // White on white would not be seen; the name is escaped.
    const wxString white = html("A<b>&c");
    // The white background is kept and the text is turned black, so the style's own background is
    // still recognisable.
    EXPECT_TRUE(white.Contains("bgcolor=\"#FFFFFF\"")) << white;
    EXPECT_TRUE(white.Contains("color=\"#000000\"")) << white;
    EXPECT_TRUE(white.Contains("A&lt;b&gt;&amp;c")) << white;
    EXPECT_EQ(12, m_list->GetStandardFontSize());
    // This setting is static and applies to other lists as well, so it is switched back at the
    // end. The check in between does not stop the test when it fails, so the reset is still
    // reached.
    L::SetLargeListText(true);
    EXPECT_TRUE(html("Normal").Contains("<font size=3")) << html("Normal");
    L::SetLargeListText(false);
}

TEST_F(StyleListBoxEnhTest, ChoosingAnEntryAppliesItsStyleToTheControl)
{
    m_list->SetStyleType(L::TypeParagraph);
    // Puts the caret into "Second", the paragraph that the applied style must change, while
    // position 1 in "First" must stay as it was.
    m_ctrl->SetInsertionPoint(8);
    // Enter applies the selected entry.
    m_list->SetStyleSelection("Heading 1");
    // The key is sent straight to the list, so the test does not depend on the list having the
    // focus.
    wxKeyEvent enter(wxEVT_CHAR);
    enter.m_keyCode = WXK_RETURN;
    m_list->GetEventHandler()->ProcessEvent(enter);
    wxRichTextAttr attr;
    m_ctrl->GetStyle(8, attr);
    EXPECT_EQ("Heading 1", attr.GetParagraphStyleName());
    m_ctrl->GetStyle(1, attr);
    EXPECT_NE("Heading 1", attr.GetParagraphStyleName());
    // Reads the style at the caret: the paragraph has a name by now, the characters have none, and
    // a missing control gives an empty name as well.
    EXPECT_EQ("Heading 1", L::GetStyleToShowInIdleTime(m_ctrl, L::TypeParagraph));
    EXPECT_EQ(wxString(), L::GetStyleToShowInIdleTime(m_ctrl, L::TypeCharacter));
    EXPECT_EQ(wxString(), L::GetStyleToShowInIdleTime(nullptr, L::TypeAll));

    // A double click on an entry applies it; a single one only selects while apply-on-selection is off.
    wxUIActionSimulator sim;
    // The rectangle is relative to the list. The point lies 10 pixels in and halfway down the
    // entry and is turned into screen coordinates for the simulated mouse.
    const wxRect normal = m_list->GetItemRect(static_cast<size_t>(m_list->GetIndexForStyle("Normal")));
    const wxPoint at = m_list->ClientToScreen(normal.GetPosition() + wxPoint(10, normal.height / 2));
    sim.MouseMove(at);
    // Lets the pointer movement be processed before the button goes down.
    wxYield();
    sim.MouseClick();
    // The click arrives through the event loop. Waiting until the selection has moved makes the
    // next check meaningful: the entry is selected, and the paragraph still has its old style.
    WaitFor([&] { return m_list->GetSelection() == m_list->GetIndexForStyle("Normal"); });
    m_ctrl->GetStyle(8, attr);
    EXPECT_EQ("Heading 1", attr.GetParagraphStyleName());
    sim.MouseDblClick();
    // The pointer is still over "Normal". The style is read afresh in each round because the
    // double click is handled some time after it is simulated.
    EXPECT_TRUE(WaitFor([&] {
        wxRichTextAttr now;
        m_ctrl->GetStyle(8, now);
        return now.GetParagraphStyleName() == "Normal";
    }));
    // Without a control nothing is applied and nothing fails.
    m_list->SetRichTextCtrl(nullptr);
    // Both the missing control and the index wxNOT_FOUND must be taken without effect.
    m_list->ApplyStyle(0);
    m_list->ApplyStyle(wxNOT_FOUND);
}

} // namespace
