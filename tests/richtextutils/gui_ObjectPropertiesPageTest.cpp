/*
 * Shows the properties of a rich text box in a property grid page and checks editing, searching,
 * the help line and the heading. The fixture loads the page from a box whose "Id" is "intro"; its
 * helpers then act as the user would, through the grid, the search field and the buttons. An edit
 * goes from the grid to the page's data with TransferDataFromWindow() and from there to the box
 * with ApplyToObject(). The last search text and the bold heading are static and shared between
 * pages, so the tests have to put them back.
 */
#include "ObjectPageFixtures.h"
#include "support/GuiTestSupport.h"

#include "richtextutils/wxPropertyEditorCtrl.h"
#include "richtextutils/wxRichTextObjectPropertiesPage.h"
#include "ui/wxFixedSearchCtrl.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

using quobe::test::SmallPropertyRegistry;
using quobe::test::WaitFor;

class ObjectPropertiesPageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // A new page takes up the last search text, so it has to be cleared before the page is
        // made, or a search from elsewhere would already have selected a row.
        wxRichTextObjectPropertiesPage::LastSearchText().clear();
        box.GetProperties().SetProperty("Id", wxString("intro"));
        frame = new wxFrame(nullptr, wxID_ANY, "Advanced", wxDefaultPosition, wxSize(600, 500));
        page = MakePage();
        frame->Show();
    }
    void TearDown() override
    {
        wxRichTextObjectPropertiesPage::LastSearchText().clear();
        frame->Destroy();
        // Destroying the frame takes the pages along as its children, but a top-level window is
        // deleted later. The wait looks for the pointer's address in the window list and does not
        // follow the pointer.
        WaitFor([this] { return !wxTopLevelWindows.Find(frame); });
    }

    // The order matters: the data is loaded and the read-only state set before
    // TransferDataToWindow() fills the grid. The page belongs to the frame, and storing it in the
    // page member is left to the caller.
    wxRichTextObjectPropertiesPage* MakePage(bool readOnly = false)
    {
        auto* made = new wxRichTextObjectPropertiesPage(frame);
        made->LoadFromObject(&box, GetObjectAttributeCategories(), nullptr);
        made->SetReadOnly(readOnly);
        made->TransferDataToWindow();
        return made;
    }

    // Returns the first row with this label, or null if there is none. The iteration covers
    // properties and leaves out the category headings.
    wxPGProperty* Row(const wxString& label) const
    {
        wxPropertyGrid* grid = page->GetPropertyEditor()->GetPropertyGrid();
        for (auto it = grid->GetIterator(wxPG_ITERATE_PROPERTIES); !it.AtEnd(); ++it)
            if ((*it)->GetLabel() == label)
                return *it;
        return nullptr;
    }

    // As the user's change arrives: the grid stores it and announces it.
    void Change(const wxString& label, const wxString& value)
    {
        wxPGProperty* row = Row(label);
        // A failed ASSERT leaves this helper only, and the calling test goes on.
        ASSERT_NE(row, nullptr) << label;
        page->GetPropertyEditor()->GetPropertyGrid()->ChangePropertyValue(row, value);
    }

    void SearchFor(const wxString& text)
    {
        // As typed: the field announces the change, and the first match's row is selected once the
        // typing pauses.
        page->GetSearchCtrl()->SetValue(text);
        // Handles the queued change event first, so that the current match read next belongs to
        // the new text. Without a match there is no row to wait for.
        wxTheApp->ProcessPendingEvents();
        const int match = page->GetCurrentMatch();
        if (match >= 0)
            WaitFor([&] { return SelectedLabel() == page->GetMatches()[static_cast<size_t>(match)]; }, 2000);
    }

    bool ButtonEnabled(int id)
    {
        wxWindow* button = page->FindWindow(id);
        // Brings the button's state up to date at once instead of at the next idle time; otherwise
        // the state from before the last click could be read.
        button->UpdateWindowUI();
        return button->IsEnabled();
    }

    // The event goes straight to the page, so it arrives even when the button is disabled. The
    // test of the ends of the matches relies on this.
    void Click(int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(page->FindWindow(id));
        page->GetEventHandler()->ProcessEvent(click);
    }

    // As the user's click on a row arrives from the grid.
    void Click(const wxString& label)
    {
        wxPropertyGrid* grid = page->GetPropertyEditor()->GetPropertyGrid();
        wxPGProperty* row = Row(label);
        ASSERT_NE(row, nullptr) << label;
        // SelectProperty() called from code does not send the selection event, so the event is
        // built and sent below.
        grid->SelectProperty(row, false);
        wxPropertyGridEvent selected(wxEVT_PG_SELECTED, grid->GetId());
        selected.SetPropertyGrid(grid);
        selected.SetProperty(row);
        selected.SetEventObject(grid);
        grid->GetEventHandler()->ProcessEvent(selected);
    }

    wxString SelectedLabel() const
    {
        wxPGProperty* row = page->GetPropertyEditor()->GetPropertyGrid()->GetSelection();
        return row ? row->GetLabel() : wxString();
    }

    // The registry and the box are members so that they exist before SetUp() loads the page and
    // remain until after TearDown() has removed it.
    SmallPropertyRegistry registry;
    wxRichTextBox box;
    wxFrame* frame = nullptr;
    wxRichTextObjectPropertiesPage* page = nullptr;
};

TEST_F(ObjectPropertiesPageTest, AnEditedValueReachesThePageDataAndTheObject)
{
    ASSERT_NE(Row("Id"), nullptr);
    EXPECT_EQ(Row("Id")->GetValueAsString(), "intro");
    EXPECT_EQ(Row("Source document"), nullptr);

    Change("Class", "wide");
    // Emptying a value removes the property: in the end "Id" is not found in the box at all,
    // rather than found with an empty value.
    Change("Id", "");
    page->TransferDataFromWindow();
    EXPECT_EQ(page->GetPropertyData().GetProperties().GetString("Class"), "wide");

    page->GetPropertyData().ApplyToObject(&box);
    EXPECT_EQ(box.GetProperties().GetPropertyString("Class"), "wide");
    EXPECT_EQ(box.GetProperties().Find("Id"), wxNOT_FOUND);
}

TEST_F(ObjectPropertiesPageTest, AReadOnlyPageOffersNoEditing)
{
    // The fixture's page is editable, so it is replaced; Row() then looks at the read-only page.
    page->Destroy();
    page = MakePage(true);
    EXPECT_TRUE(page->GetPropertyEditor()->IsReadOnly());
    ASSERT_NE(Row("Id"), nullptr);
    EXPECT_FALSE(Row("Id")->IsEnabled());
    EXPECT_FALSE(page->GetPropertyEditor()->CanEditValue(page->GetPropertyData().GetProperties().FindProperty("Id")));
}

TEST_F(ObjectPropertiesPageTest, SearchFindsLabelsHoldingTheTextInAnyCase)
{
    // The cases run one after another on the same page, so each search has to replace the matches
    // of the one before. "c" finds Class, On click and Voice family: the text may stand anywhere
    // in the label, and the matches come in this order.
    const struct
    {
        const char* typed;
        std::vector<const char*> matches;
    } cases[] = {
        {"Lang", {"Language"}},
        {"c", {"Class", "On click", "Voice family"}},
        // Wildcards typed are taken literally.
        {"*lang", {}},
        {"zzz", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SearchFor(c.typed);
        wxArrayString expected;
        for (const char* match : c.matches)
            expected.Add(match);
        EXPECT_EQ(page->GetMatches(), expected) << c.typed;
        // The current match is an index into the matches: 0 right after a search that found
        // something, -1 if nothing matched.
        EXPECT_EQ(page->GetCurrentMatch(), expected.IsEmpty() ? -1 : 0) << c.typed;
        if (!expected.IsEmpty()) {
            EXPECT_EQ(SelectedLabel(), expected[0]) << c.typed;
        }
        // The text is remembered in lower case, so "Lang" is kept as "lang".
        EXPECT_EQ(wxRichTextObjectPropertiesPage::LastSearchText(), wxString(c.typed).Lower());
    }
}

TEST_F(ObjectPropertiesPageTest, PreviousAndNextStopAtTheEndsOfTheMatches)
{
    using Page = wxRichTextObjectPropertiesPage;
    // "C" gives three matches, with indexes 0 to 2. The search starts on 0, and two clicks on Next
    // reach 2, the last.
    SearchFor("C");
    EXPECT_FALSE(ButtonEnabled(Page::ID_PREVIOUS));
    EXPECT_TRUE(ButtonEnabled(Page::ID_NEXT));
    Click(Page::ID_NEXT);
    Click(Page::ID_NEXT);
    EXPECT_EQ(page->GetCurrentMatch(), 2);
    EXPECT_EQ(SelectedLabel(), "Voice family");
    EXPECT_FALSE(ButtonEnabled(Page::ID_NEXT));
    EXPECT_TRUE(ButtonEnabled(Page::ID_PREVIOUS));
    // Sent although the button is disabled: the handler itself has to stop at 2 and not wrap round
    // to the first match.
    Click(Page::ID_NEXT);
    EXPECT_EQ(page->GetCurrentMatch(), 2);
    Click(Page::ID_PREVIOUS);
    EXPECT_EQ(SelectedLabel(), "On click");

    // A text that matches nothing leaves both buttons off and the selection where it was.
    SearchFor("nothing like it");
    EXPECT_FALSE(ButtonEnabled(Page::ID_PREVIOUS));
    EXPECT_FALSE(ButtonEnabled(Page::ID_NEXT));
    EXPECT_EQ(SelectedLabel(), "On click");
}

TEST_F(ObjectPropertiesPageTest, TheLastSearchComesBackOnTheNextPage)
{
    SearchFor("VOICE");
    // The first page still exists here; the text reaches the second one through the static value,
    // in lower case, and is searched for right away.
    auto* next = MakePage();
    EXPECT_EQ(next->GetSearchCtrl()->GetValue(), "voice");
    wxArrayString expected;
    expected.Add("Voice family");
    EXPECT_EQ(next->GetMatches(), expected);
}

TEST_F(ObjectPropertiesPageTest, TheHelpLineFollowsTheSelectedRow)
{
    // A row the registry does not describe, without help.
    wxVariant bare(wxString(), "Bare");
    auto* bareRow = new tlProperty("", bare);
    bareRow->SetCategory("Attributes");
    page->GetPropertyData().GetProperties().SetProperty(bareRow);
    // Fills the grid again, as the property just added to the data has no row yet.
    page->TransferDataToWindow();

    // Selecting a row with help first makes the next check count: the help line has to be emptied
    // for "Bare", not merely left alone.
    Click("Class");
    EXPECT_TRUE(page->GetHelpText()->GetValue().StartsWith("The style class.")) << page->GetHelpText()->GetValue();
    Click("Bare");
    EXPECT_EQ(page->GetHelpText()->GetValue(), "");
    // A search result selected for the user shows its help too.
    SearchFor("voice");
    EXPECT_TRUE(page->GetHelpText()->GetValue().StartsWith("The voice.")) << page->GetHelpText()->GetValue();
}

TEST_F(ObjectPropertiesPageTest, OneHeadingRowShowsAsTheDialogAsked)
{
    for (bool bold : {false, true}) {
        // The setting is static and has to be made before the page is constructed, since the
        // heading is checked without any further call.
        wxRichTextObjectPropertiesPage::SetBoldHeading(bold);
        auto* made = new wxRichTextObjectPropertiesPage(frame);
        int shownHeadings = 0;
        bool shownIsBold = false;
        for (wxWindow* child : made->GetChildren())
            if (auto* text = wxDynamicCast(child, wxStaticText))
                if (text->GetLabel() == _("Advanced properties") && text->IsShown()) {
                    ++shownHeadings;
                    shownIsBold = text->GetFont().GetWeight() == wxFONTWEIGHT_BOLD;
                }
        EXPECT_EQ(shownHeadings, 1) << bold;
        EXPECT_EQ(shownIsBold, bold);
        made->Destroy();
    }
    // Pages made after this test should start with the plain heading again.
    wxRichTextObjectPropertiesPage::SetBoldHeading(false);
}

} // namespace
