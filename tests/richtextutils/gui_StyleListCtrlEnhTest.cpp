// The style list control: its parts by window style, the kinds chosen, searching and stepping through
// results by key and button, following the editor's caret, the description of a style or of the styles
// at the caret, and the focus given back after a derived control's work.
#include "richtextutils/wxRichTextStyleListCtrlEnh.h"

#include "foundation/ArtBitmapSet.h"
#include "richtextutils/wxRichTextCtrlEx.h"
#include "richtextutils/wxRichTextStyleListBoxEnh.h"
#include "support/GuiTestSupport.h"
#include "ui/wxFixedSearchCtrl.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/html/htmlcell.h>
#include <wx/sizer.h>

namespace {

using quobe::test::WaitFor;
using C = wxRichTextStyleListCtrlEnh;
using L = wxRichTextStyleListBoxEnh;

// Counts the rebuilds and descriptions so that tests can tell when they happen.
class CountingStyleListCtrl : public C
{
public:
    using C::C;
    // Calls made while the base class is being constructed do not reach this override, so they are
    // not counted. Tests compare the counter before and after an action instead of relying on its
    // total.
    void UpdateStyles() override
    {
        ++rebuilds;
        C::UpdateStyles();
    }
    void ShowDescription(wxRichTextStyleDefinition* def) override
    {
        ++descriptions;
        C::ShowDescription(def);
    }
    // Lets a test put its own page in place of the generated one, to control how high it gets.
    // With page empty the real text is used.
    wxString GetDescriptionHTML(wxRichTextStyleDefinition* def) override
    {
        return page.empty() ? C::GetDescriptionHTML(def) : page;
    }
    int rebuilds = 0;
    int descriptions = 0;
    wxString page;
};

// The link opener is a plain function with no fixture to write to, so the addresses are collected
// in a global. A test that uses it has to clear it first.
std::vector<wxString> g_opened;
// Stands in for the desktop: it notes the address and reports success, so no browser is started.
bool RecordOpened(const wxString& url)
{
    g_opened.push_back(url);
    return true;
}

// Shows the style list control next to an editor, both using m_sheet, which has styles of all four
// kinds. The first paragraph of the text has the style Body and the second has no style name; the
// tests on following the caret depend on that difference.
class StyleListCtrlEnhTest : public testing::Test
{
protected:
    void SetUp() override
    {
        wxRichTextCtrlEx::SetServices(wxRichTextCtrlExServices());
        // Adds a paragraph style built on another one, which is given by name; an empty name means
        // no base. The pointer returned belongs to the sheet.
        auto paragraph = [this](const wxString& name, const wxString& base, int size) {
            auto* def = new wxRichTextParagraphStyleDefinition(name);
            wxRichTextAttr attr;
            attr.SetFontSize(size);
            def->SetStyle(attr);
            def->SetBaseStyle(base);
            m_sheet.AddParagraphStyle(def);
            return def;
        };
        paragraph("Normal", "", 12);
        paragraph("Heading 1", "Normal", 18);
        paragraph("Heading 2", "Normal", 16);
        paragraph("Subheading", "Normal", 14);
        m_body = paragraph("Body", "Normal", 12);
        // The part before "|" is the text for the reader, the part after it custom CSS. The
        // description test expects them under separate headings.
        m_body->SetDescription("Plain text|p.body { margin: 0 }");
        auto* emphasis = new wxRichTextCharacterStyleDefinition("Emphasis");
        wxRichTextAttr italic;
        italic.SetFontStyle(wxFONTSTYLE_ITALIC);
        emphasis->SetStyle(italic);
        emphasis->SetDescription("Stressed words");
        // Three properties for three cases: a reserved name and one with no value, which must not
        // be described, and one whose value has to be escaped for HTML.
        emphasis->GetProperties().SetProperty("DropCapsMode", 1L);
        emphasis->GetProperties().SetProperty("Empty", wxString());
        emphasis->GetProperties().SetProperty("Voice", wxString("soft<loud>"));
        m_sheet.AddCharacterStyle(emphasis);
        auto* bullets = new wxRichTextListStyleDefinition("Bullets");
        bullets->SetAttributes(0, 60, 60, wxTEXT_ATTR_BULLET_STYLE_STANDARD, wxS("standard/circle"));
        // The first two levels have attributes and the others none, so a description has to stop
        // after the second.
        bullets->SetAttributes(1, 120, 60, wxTEXT_ATTR_BULLET_STYLE_STANDARD, wxS("standard/square"));
        m_sheet.AddListStyle(bullets);
        auto* frame = new wxRichTextBoxStyleDefinition("Frame");
        wxRichTextAttr framed;
        framed.GetTextBoxAttr().GetBorder().SetWidth(1, wxTEXT_ATTR_UNITS_PIXELS);
        framed.GetTextBoxAttr().GetBorder().SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
        frame->SetStyle(framed);
        m_sheet.AddBoxStyle(frame);

        m_frame = new wxFrame(nullptr, wxID_ANY, "Styles");
        m_frame->SetClientSize(600, 500);
        auto* sizer = new wxBoxSizer(wxHORIZONTAL);
        m_list = new CountingStyleListCtrl(m_frame, wxID_ANY, wxDefaultPosition, wxSize(250, 480),
                                           C::StyleMoreButton);
        m_ctrl = new wxRichTextCtrlEx(m_frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(300, 480),
                                      wxRE_MULTILINE);
        sizer->Add(m_list, 0, wxEXPAND);
        sizer->Add(m_ctrl, 1, wxEXPAND);
        m_frame->SetSizer(sizer);
        m_ctrl->SetStyleSheet(&m_sheet);
        m_list->SetStyleSheet(&m_sheet);
        m_list->SetRichTextCtrl(m_ctrl);
        // Builds the list after the sheet is attached, so the tests start with its styles listed.
        m_list->UpdateStyles();
        m_frame->Show();
        ASSERT_TRUE(WaitFor([&] { return m_list->IsShownOnScreen(); }));
        m_ctrl->WriteText("First");
        m_ctrl->Newline();
        m_ctrl->WriteText("Second");
        // Applies the look of Body together with what it takes from Normal to the first paragraph.
        // The name is set separately below, because the name is what the list and
        // ParagraphStyleAt() go by.
        m_ctrl->SetStyleEx(wxRichTextRange(0, 5),
                           m_sheet.FindParagraphStyle("Body")->GetStyleMergedWithBase(&m_sheet),
                           wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
        wxRichTextAttr named;
        named.SetParagraphStyleName("Body");
        m_ctrl->SetStyleEx(wxRichTextRange(0, 5), named, wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
    }
    void TearDown() override
    {
        // The opener is static, so it is taken out again and later tests do not write into the
        // record.
        wxRichTextStyleDescriptionWindow::SetLinkOpener(nullptr);
        // The sheet and the editor are detached before the frame goes, so that nothing run while
        // waiting for its deletion uses them.
        m_list->SetStyleSheet(nullptr);
        m_list->SetRichTextCtrl(nullptr);
        m_ctrl->SetStyleSheet(nullptr);
        m_frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }

    // Sends the key to the text window inside the search control, where typing would arrive, so no
    // real focus is needed.
    void PressInSearch(int key, bool shift = false)
    {
        wxKeyEvent down(wxEVT_KEY_DOWN);
        down.m_keyCode = key;
        down.m_shiftDown = shift;
        down.SetEventObject(m_list->GetSearchTextWindow());
        m_list->GetSearchTextWindow()->GetEventHandler()->ProcessEvent(down);
    }
    // Plain Enter reaches the control as a text-enter command of the search field and not as a
    // key, unlike Shift+Enter, which the tests send through PressInSearch().
    void Enter()
    {
        wxCommandEvent enter(wxEVT_TEXT_ENTER, C::ID_SEARCH);
        enter.SetEventObject(m_list->GetSearchCtrl());
        m_list->GetEventHandler()->ProcessEvent(enter);
    }
    // Gives "(none)" for no selection and also for an entry without a definition, so that a
    // comparison with a name fails with a readable message.
    wxString SelectedName()
    {
        const int at = m_list->GetStyleListBox()->GetSelection();
        wxRichTextStyleDefinition* def =
            at == wxNOT_FOUND ? nullptr : m_list->GetStyleListBox()->GetStyle(at);
        return def ? def->GetName() : wxString("(none)");
    }
    // The position decides the paragraph: 0 to 5 is "First" with its end, and 6 onwards is
    // "Second".
    wxString ParagraphStyleAt(long position)
    {
        wxRichTextAttr attr;
        m_ctrl->GetStyle(position, attr);
        return attr.GetParagraphStyleName();
    }

    wxRichTextStyleSheet m_sheet;
    wxRichTextParagraphStyleDefinition* m_body = nullptr;
    wxFrame* m_frame = nullptr;
    CountingStyleListCtrl* m_list = nullptr;
    wxRichTextCtrlEx* m_ctrl = nullptr;
};

TEST_F(StyleListCtrlEnhTest, TheWindowStyleDecidesWhichPartsAreMade)
{
    // Full: type choice with its five kinds, a text More button, the search row with its ids.
    ASSERT_NE(nullptr, m_list->GetTypeChoice());
    // All styles together and the four single kinds: paragraph, character, list and box.
    EXPECT_EQ(5u, m_list->GetTypeChoice()->GetCount());
    EXPECT_EQ("Paragraph styles", m_list->GetTypeChoice()->GetString(1));
    EXPECT_EQ(1, m_list->GetTypeChoice()->GetSelection()) << "the list's own kind";
    auto* more = wxDynamicCast(m_list->GetMoreButton(), wxButton);
    ASSERT_NE(nullptr, more);
    EXPECT_EQ("More", more->GetLabel());
    ASSERT_NE(nullptr, m_list->GetSearchCtrl());
    EXPECT_EQ(C::ID_SEARCH, m_list->GetSearchCtrl()->GetId());
    EXPECT_NE(nullptr, m_list->FindWindow(C::ID_PREVIOUS_RESULT));
    EXPECT_NE(nullptr, m_list->FindWindow(C::ID_NEXT_RESULT));
    EXPECT_FALSE(m_list->IsDescriptionShown()) << "hidden until the owner shows it";

    // Hidden selector: the list alone, without a border.
    auto* bare = new C(m_frame, wxID_ANY, wxDefaultPosition, wxSize(100, 100), C::StyleHideTypeSelector);
    EXPECT_EQ(nullptr, bare->GetTypeChoice());
    EXPECT_EQ(nullptr, bare->GetMoreButton());
    EXPECT_EQ(nullptr, bare->GetSearchCtrl());
    EXPECT_NE(nullptr, bare->GetStyleListBox());
    EXPECT_TRUE(bare->GetStyleListBox()->HasFlag(wxBORDER_NONE));
    // A child window is deleted at once by Destroy(), so the parts made here do not stay in the
    // frame beside the control under test.
    bare->Destroy();

    // The More button as a bitmap.
    auto* pictured = new C();
    // Must come before Create(), which makes the button; that is why this control is built in two
    // steps with the default constructor.
    pictured->SetBitmapMoreButton(true);
    pictured->Create(m_frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, C::StyleMoreButton);
    EXPECT_NE(nullptr, wxDynamicCast(pictured->GetMoreButton(), wxBitmapButton));
    pictured->Destroy();
}

TEST_F(StyleListCtrlEnhTest, ChoosingAKindListsItAndSettingOneShowsItInTheChoice)
{
    struct Case
    {
        int index;
        int type;
        std::vector<wxString> names;
    };
    // The row for all kinds comes last on purpose: the checks after the loop need that kind still
    // to be chosen, since the code of the kind is added to a name just in that state.
    const Case cases[] = {
        {4, 4, {"Frame"}},
        {2, 2, {"Emphasis"}},
        {3, 3, {"Bullets"}},
        {0, 0, {"Body", "Bullets", "Emphasis", "Frame", "Heading 1", "Heading 2", "Normal", "Subheading"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        m_list->GetTypeChoice()->SetSelection(c.index);
        // Setting the selection sends no event, so the choice made by a user is imitated here with
        // the index in the event.
        wxCommandEvent choose(wxEVT_CHOICE, m_list->GetTypeChoice()->GetId());
        choose.SetEventObject(m_list->GetTypeChoice());
        choose.SetInt(c.index);
        m_list->GetEventHandler()->ProcessEvent(choose);
        EXPECT_EQ(c.type, m_list->GetStyleType());
        std::vector<wxString> names;
        for (size_t i = 0; i < m_list->GetStyleListBox()->GetItemCount(); ++i)
            names.push_back(m_list->GetStyleListBox()->GetStyle(i)->GetName());
        EXPECT_EQ(c.names, names);
    }
    // While all kinds are shown each name carries its kind; a single kind shows names alone.
    auto* list = m_list->GetStyleListBox();
    EXPECT_EQ("Emphasis [C]", list->GetStyleDisplayName("Emphasis", m_sheet.FindCharacterStyle("Emphasis")));
    EXPECT_EQ("Bullets [L]", list->GetStyleDisplayName("Bullets", m_sheet.FindListStyle("Bullets")));
    EXPECT_EQ("Body [P]", list->GetStyleDisplayName("Body", m_body));
    EXPECT_EQ("Frame [B]", list->GetStyleDisplayName("Frame", m_sheet.FindBoxStyle("Frame")));
    EXPECT_TRUE(list->CreateHTML(m_body).Contains("Body [P]"));

    const int before = m_list->rebuilds;
    // The new kind also has to appear in the choice. If that change were treated like a user's
    // choice, the list would be built twice and the counter would go up by 2.
    m_list->SetStyleType(2);
    EXPECT_EQ(before + 1, m_list->rebuilds) << "rebuilt once, not again for the choice's change";
    EXPECT_EQ(2, m_list->GetTypeChoice()->GetSelection());
    EXPECT_EQ("Emphasis", list->GetStyleDisplayName("Emphasis", m_sheet.FindCharacterStyle("Emphasis")));
    // Values outside the table, such as 7 with five kinds or -1, fall back to 0, which stands for
    // all styles.
    EXPECT_EQ(0, C::StyleIndexToType(7));
    EXPECT_EQ(0, C::StyleTypeToIndex(-1));
}

TEST_F(StyleListCtrlEnhTest, SearchingSelectsMatchesAndEnterStepsThroughThemOrApplies)
{
    auto* list = m_list->GetStyleListBox();
    // Setting the text runs the search by itself. Letter case does not matter and the match may
    // lie inside a name, so "HEAD" also finds "Subheading". The list shows paragraph styles: Body,
    // Heading 1, Heading 2, Normal, Subheading.
    m_list->GetSearchCtrl()->SetValue("HEAD");
    // Heading 1, Heading 2 and Subheading, in list order.
    EXPECT_EQ(3u, m_list->GetSearchHelper().GetMatches().GetCount());
    EXPECT_EQ("Heading 1", SelectedName());
    Enter();
    EXPECT_EQ("Heading 2", SelectedName());
    Enter();
    EXPECT_EQ("Subheading", SelectedName());
    Enter();
    EXPECT_EQ("Heading 1", SelectedName()) << "wraps to the first";
    EXPECT_EQ("First", m_ctrl->GetValue().BeforeFirst('\n')) << "nothing applied while stepping";

    // The buttons step without wrapping and are enabled as far as there is somewhere to go.
    wxUpdateUIEvent previous(C::ID_PREVIOUS_RESULT);
    m_list->GetEventHandler()->ProcessEvent(previous);
    EXPECT_FALSE(previous.GetEnabled());
    // Pressed three times from the first of three matches: the first two steps reach "Subheading"
    // and the third has to stay there, where Enter would have gone round to "Heading 1".
    wxCommandEvent next(wxEVT_BUTTON, C::ID_NEXT_RESULT);
    m_list->GetEventHandler()->ProcessEvent(next);
    m_list->GetEventHandler()->ProcessEvent(next);
    m_list->GetEventHandler()->ProcessEvent(next);
    EXPECT_EQ("Subheading", SelectedName());
    wxUpdateUIEvent nextUI(C::ID_NEXT_RESULT);
    m_list->GetEventHandler()->ProcessEvent(nextUI);
    EXPECT_FALSE(nextUI.GetEnabled());
    wxUpdateUIEvent previousUI(C::ID_PREVIOUS_RESULT);
    m_list->GetEventHandler()->ProcessEvent(previousUI);
    EXPECT_TRUE(previousUI.GetEnabled());

    // One result: Enter applies it to the caret's paragraph.
    m_ctrl->SetInsertionPoint(8);
    m_list->GetSearchCtrl()->SetValue("subhead");
    EXPECT_EQ(1u, m_list->GetSearchHelper().GetMatches().GetCount());
    // With a single match there is nowhere to step to, so Enter applies it. The same key only
    // moved the selection while there were three.
    Enter();
    EXPECT_EQ("Subheading", ParagraphStyleAt(8));

    // Up puts the name above into the field without searching; Enter then applies that entry.
    list->SetStyleSelection("Heading 2");
    PressInSearch(WXK_UP);
    EXPECT_EQ("Heading 1", m_list->GetSearchCtrl()->GetValue());
    EXPECT_EQ("Heading 1", SelectedName());
    EXPECT_EQ(1u, m_list->GetSearchHelper().GetMatches().GetCount());
    Enter();
    EXPECT_EQ("Heading 1", ParagraphStyleAt(8));
    // Down goes the other way; at the top Up changes nothing.
    PressInSearch(WXK_DOWN);
    EXPECT_EQ("Heading 2", m_list->GetSearchCtrl()->GetValue());
    list->SetSelection(0);
    // The field still says "Heading 2" while row 0, Body, is selected. Up has nowhere to go, so
    // neither the row nor the text may change.
    const wxString field = m_list->GetSearchCtrl()->GetValue();
    PressInSearch(WXK_UP);
    EXPECT_EQ(0, list->GetSelection());
    EXPECT_EQ(field, m_list->GetSearchCtrl()->GetValue());
    // Shift+Enter applies the selected entry.
    list->SetStyleSelection("Normal");
    // The field still holds "Heading 2", but "Normal" is selected: what is applied is the entry in
    // the list, not the text in the field.
    PressInSearch(WXK_RETURN, true);
    EXPECT_EQ("Normal", ParagraphStyleAt(8));
}

TEST_F(StyleListCtrlEnhTest, TheListFollowsTheCaretInTheEditor)
{
    m_ctrl->SetFocus();
    // A change of focus may take effect with a delay, so it is awaited before the caret is moved
    // and the list is asked to follow.
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == m_ctrl; }));
    m_ctrl->SetInsertionPoint(2);
    m_list->SyncWithEditor();
    EXPECT_EQ("Body", SelectedName());
    // A paragraph without a style name: nothing selected.
    m_ctrl->SetInsertionPoint(8);
    m_list->SyncWithEditor();
    EXPECT_EQ("(none)", SelectedName());
    // Idle time does the same while nothing suppresses it.
    m_ctrl->SetInsertionPoint(2);
    // SyncWithEditor() is not called this time. The selection was "(none)" just before, so its
    // change to "Body" must come from the idle processing that runs while waiting.
    EXPECT_TRUE(WaitFor([&] { return SelectedName() == "Body"; }));
    // With idle work suppressed, the list has to stay on "Body" although the caret now stands in
    // the paragraph without a name. The yield gives it the chance to go wrong.
    m_list->SetIdleSuppressed(true);
    m_ctrl->SetInsertionPoint(8);
    wxYield();
    EXPECT_EQ("Body", SelectedName());
    m_list->SetIdleSuppressed(false);
}

TEST_F(StyleListCtrlEnhTest, AStyleIsDescribedWithItsTextCustomCSSBaseAndAttributes)
{
    // Expected in this order: name and kind, the description text, the custom CSS, then the base
    // style and the attributes. The empty arguments leave out a replacement name and attributes
    // from the text itself.
    const wxString body = m_list->DescribeParagraphStyle(m_body, wxString(), wxRichTextAttr());
    EXPECT_EQ("<b>Body</b> (paragraph style)<font color=\"#606060\"><br>Plain text<br>Custom CSS:<br>"
              "p.body { margin: 0 }</font><br>Based on Normal. 12pt",
              body);
    // Without "|" the whole description is text.
    const wxString emphasis =
        m_list->DescribeCharacterStyle(m_sheet.FindCharacterStyle("Emphasis"), wxString());
    EXPECT_TRUE(emphasis.StartsWith("<b>Emphasis</b> (character style)<font color=\"#606060\"><br>Stressed "
                                    "words</font><br>Italic, Voice: soft&lt;loud&gt;"))
        << emphasis;
    EXPECT_FALSE(emphasis.Contains("Custom CSS")) << emphasis;
    EXPECT_FALSE(emphasis.Contains("DropCaps")) << "reserved names are never described";
    EXPECT_FALSE(emphasis.Contains("Empty")) << "nor properties without a value";
    // Missing styles name themselves.
    EXPECT_EQ("<b>Lost&amp;Found</b> (missing paragraph style)",
              m_list->DescribeParagraphStyle(nullptr, "Lost&Found", wxRichTextAttr()));
    // Lists: only the levels that have attributes.
    const wxString bullets = m_list->DescribeListStyle(m_sheet.FindListStyle("Bullets"), wxString());
    // The text counts levels from 1, so the attributes set for 0 and 1 appear as "Level 1" and
    // "Level 2".
    EXPECT_TRUE(bullets.Contains("Level 1: ")) << bullets;
    EXPECT_TRUE(bullets.Contains("Level 2: ")) << bullets;
    EXPECT_FALSE(bullets.Contains("Level 3:")) << bullets;
    EXPECT_TRUE(m_list->DescribeBoxStyle(m_sheet.FindBoxStyle("Frame"), wxString()).EndsWith("<br>Borders"))
        << m_list->DescribeBoxStyle(m_sheet.FindBoxStyle("Frame"), wxString());

    // The whole page.
    const wxString page = m_list->C::GetDescriptionHTML(m_body);
    EXPECT_TRUE(page.StartsWith("<html><body bgcolor=\"#")) << page;
    EXPECT_TRUE(page.EndsWith("<p>\n</body></html>")) << page;
}

TEST_F(StyleListCtrlEnhTest, TheCaretIsDescribedByEachStyleInForceThere)
{
    // Body paragraph, Emphasis characters and a Bullets list at the caret: three sections.
    m_ctrl->SetSelection(0, 5);
    m_ctrl->ApplyStyle(m_sheet.FindCharacterStyle("Emphasis"));
    m_ctrl->SetListStyle(wxRichTextRange(0, 5), "Bullets", wxRICHTEXT_SETSTYLE_WITH_UNDO, 1);
    // Without a selection, the caret decides what is described.
    m_ctrl->SelectNone();
    m_ctrl->SetInsertionPoint(2);
    // Null means that no single style is asked for, and the styles at the caret are described
    // instead. They come in the order paragraph, character, list, and each section ends with a
    // paragraph mark.
    const wxString body = m_list->CreateDescriptionBody(nullptr);
    EXPECT_TRUE(body.StartsWith("<b>Body</b> (paragraph style)")) << body;
    EXPECT_TRUE(body.Contains("<p>\n<b>Emphasis</b> (character style)")) << body;
    EXPECT_TRUE(body.Contains("<p>\n<b>Bullets</b> (list style)")) << body;
    EXPECT_TRUE(body.EndsWith("<p>\n")) << body;

    // A name the sheet lacks.
    wxRichTextAttr lost;
    lost.SetParagraphStyleName("Lost");
    // Puts a name on the second paragraph that no style in the sheet has, as happens when text
    // comes from a document with other styles. The description then shows the name and says that
    // the style is missing.
    m_ctrl->SetStyleEx(wxRichTextRange(6, 12), lost, wxRICHTEXT_SETSTYLE_PARAGRAPHS_ONLY);
    m_ctrl->SetInsertionPoint(8);
    EXPECT_EQ("<b>Lost</b> (missing paragraph style)<p>\n", m_list->CreateDescriptionBody(nullptr));
    // Without a sheet no name can be looked up, so both the body and the whole page are empty, not
    // a page with an empty body.
    m_list->SetStyleSheet(nullptr);
    EXPECT_EQ(wxString(), m_list->CreateDescriptionBody(nullptr));
    EXPECT_EQ(wxString(), m_list->C::GetDescriptionHTML(nullptr));
}

TEST_F(StyleListCtrlEnhTest, TheDescriptionIsRebuiltOnlyWhenWhatIsAtTheCaretChanges)
{
    // The description starts hidden, so it has to be shown before its updates can be observed.
    m_list->ShowDescriptionWindow(true);
    ASSERT_TRUE(m_list->IsDescriptionShown());
    m_ctrl->SetFocus();
    ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == m_ctrl; }));
    m_ctrl->SetInsertionPoint(1);
    // Brings the description up to date first. The counter is read after that, so the checks below
    // see just the effect of the moves that follow.
    m_list->UpdateDescription(false);
    const int shown = m_list->descriptions;
    m_ctrl->SetInsertionPoint(3);
    m_list->UpdateDescription(false);
    EXPECT_EQ(shown, m_list->descriptions) << "same paragraph, same styles";
    // From Body to the paragraph without a name: what is at the caret differs now, so exactly one
    // more description is due.
    m_ctrl->SetInsertionPoint(8);
    m_list->UpdateDescription(false);
    EXPECT_EQ(shown + 1, m_list->descriptions);
    m_list->UpdateDescription(true);
    EXPECT_EQ(shown + 2, m_list->descriptions) << "forced";
}

TEST_F(StyleListCtrlEnhTest, TheDescriptionTakesItsPageHeightUpToHalfTheControl)
{
    // Fixes the size, so that half the height is known: a client height of 300 allows the
    // description 150.
    m_list->SetClientSize(250, 300);
    m_list->ShowDescriptionWindow(true);
    // A page taller than half the control, and one shorter than the least height.
    wxString tall = "<html><body>";
    // Sixty paragraphs are certainly higher than half of the control, so this page has to be cut
    // off at that limit.
    for (int i = 0; i < 60; ++i)
        tall << "<p>line</p>";
    tall << "</body></html>";
    for (const wxString& page : {tall, wxString("<html><body>x</body></html>")}) {
        SCOPED_TRACE(page.length());
        m_list->page = page;
        // Null is enough here, because the counting class returns the page set above whatever
        // style is asked for.
        m_list->ShowDescription(nullptr);
        const int half = m_list->GetClientSize().y / 2;
        const int height = m_list->GetDescriptionWindow()->GetInternalRepresentation()->GetHeight() + 4;
        // The same rule as in the control: the page height plus 4, at most half the control and at
        // least 50. With half at 150, a page of 900 gives 150 and one of 20 gives 50.
        const int expected = std::max(50, height > half ? half : height);
        // Makes sure the two pages really reach the two limits; otherwise the checks below could
        // pass on a page of middling height.
        EXPECT_EQ(page == tall ? half : 50, expected) << height;
        // Least and greatest height are set to the same value, so the sizer cannot stretch or
        // squeeze the description.
        EXPECT_EQ(expected, m_list->GetDescriptionWindow()->GetMinSize().y);
        EXPECT_EQ(expected, m_list->GetDescriptionWindow()->GetMaxSize().y);
        // Scroll bars only when the page does not fit exactly.
        EXPECT_EQ(expected == height, m_list->GetDescriptionWindow()->HasFlag(wxHW_SCROLLBAR_NEVER));
    }
}

TEST_F(StyleListCtrlEnhTest, WebLinksInTheDescriptionGoToTheDesktop)
{
    // The record is global and may hold entries from an earlier run of this test.
    g_opened.clear();
    wxRichTextStyleDescriptionWindow::SetLinkOpener(RecordOpened);
    auto* window = m_list->GetDescriptionWindow();
    // Called directly, as the HTML window does on a click. An ordinary web address is passed on
    // unchanged, the "external" put in front of the second one is removed, and an empty address is
    // not passed on at all, so two entries are expected.
    window->OnLinkClicked(wxHtmlLinkInfo("http://example.com/a"));
    window->OnLinkClicked(wxHtmlLinkInfo("externalhttp://example.com:8080/b"));
    window->OnLinkClicked(wxHtmlLinkInfo(""));
    EXPECT_EQ((std::vector<wxString>{"http://example.com/a", "http://example.com:8080/b"}), g_opened);
}

TEST_F(StyleListCtrlEnhTest, AFocusRestorerGivesTheListTheFocusUnlessItStayedInTheEditor)
{
    auto* list = m_list->GetStyleListBox();
    // A third place for the focus, neither the list nor the editor. It is a child of the frame and
    // goes away with it.
    auto* other = new wxButton(m_frame, wxID_ANY, "Other");
    {
        // Works by its scope: while it lives, the list does not follow the caret in idle time and
        // the object can be reached through GetCurrent(). When the block ends, its destructor
        // gives the focus to the list box, allows idle work again and clears the current one.
        wxRichTextStyleListCtrlFocusRestorer restorer(m_list);
        EXPECT_TRUE(m_list->GetIdleSuppressed());
        EXPECT_EQ(&restorer, wxRichTextStyleListCtrlFocusRestorer::GetCurrent());
        other->SetFocus();
        ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == other; }));
    }
    EXPECT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == list; }));
    EXPECT_FALSE(m_list->GetIdleSuppressed());
    EXPECT_EQ(nullptr, wxRichTextStyleListCtrlFocusRestorer::GetCurrent());

    {
        wxRichTextStyleListCtrlFocusRestorer restorer(m_list);
        // The work ends with the focus in the editor, where the user may want to go on typing, so
        // it must not be taken away.
        m_ctrl->SetFocus();
        ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == m_ctrl; }));
    }
    // Nothing is expected to change, so there is nothing to wait for. The yield lets a late change
    // of focus arrive before the check.
    wxYield();
    EXPECT_EQ(m_ctrl, wxWindow::FindFocus()) << "the editor keeps it";

    {
        wxRichTextStyleListCtrlFocusRestorer restorer(m_list);
        other->SetFocus();
        ASSERT_TRUE(WaitFor([&] { return wxWindow::FindFocus() == other; }));
        // Code inside the block can call off the return of the focus without having the object at
        // hand. The button then keeps the focus, but the suppression of idle work still ends with
        // the block.
        wxRichTextStyleListCtrlFocusRestorer::DisarmCurrent();
        EXPECT_FALSE(restorer.IsArmed());
    }
    wxYield();
    EXPECT_EQ(other, wxWindow::FindFocus()) << "disarmed";
    EXPECT_FALSE(m_list->GetIdleSuppressed());
}

} // namespace
