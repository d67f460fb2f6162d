/*
 * Builds a wxRichTextTagPropertiesPage inside a real, shown frame and checks which rows its flags
 * show, how an item travels into the controls and back, and when the controls are enabled. The
 * fixture holds one frame and one filled item; a test changes the item first and then has a page
 * made from it. Data goes in with TransferDataToWindow and comes back with TransferDataFromWindow,
 * after which the page's own item is read. Controls are found by identifier, so the tests depend
 * on the page's identifiers but not on its layout.
 */
#include "support/GuiTestSupport.h"

#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextTagPropertiesPage.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/textctrl.h>

namespace {

using Page = wxRichTextTagPropertiesPage;
using quobe::test::WaitFor;

class TagPropertiesPageTest : public testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Object", wxDefaultPosition, wxSize(600, 500));
        item.SetName("aside note");
        item.SetTagName("aside");
        item.SetDescription("A note beside the text.");
        item.SetStyleName("Note");
        frame->Show();
    }
    void TearDown() override
    {
        // Destroy on a top-level window only schedules the deletion, so the wait lets the event
        // loop finish it before the next test makes its own frame. Find compares pointers and does
        // not touch the frame, which may already be gone.
        frame->Destroy();
        WaitFor([this] { return !wxTopLevelWindows.Find(frame); });
    }

    // Sets the item, the read-only state and the flags before the transfer, so the controls are
    // filled for the rows that were asked for. The page is a child of the frame, which deletes it
    // if the test does not.
    Page* MakePage(int flags, bool readOnly = false)
    {
        auto* page = new Page(frame);
        page->SetItem(item);
        page->SetReadOnly(readOnly);
        page->SetPageFlags(flags);
        page->TransferDataToWindow();
        return page;
    }

    static bool Enabled(Page* page, int id)
    {
        wxWindow* window = page->FindWindow(id);
        // Update events normally arrive in idle time. Sending them here brings the enabled state
        // up to date before it is read. The identifier must belong to a window on the page.
        window->UpdateWindowUI();
        return window->IsEnabled();
    }

    // A null window counts as not shown, so a row passes as hidden whether its control is missing
    // or merely invisible.
    static bool Shown(wxWindow* window) { return window && window->IsShown(); }

    // The name and tag texts share their identifier: the name comes first.
    static wxWindow* NameOrTag(Page* page, bool tag)
    {
        bool seenName = false;
        for (wxWindow* child : page->GetChildren())
            if (child->GetId() == Page::ID_NAME) {
                // With tag false the first match is returned at once. With tag true the first
                // match only sets seenName, and the second is returned. If there is just one
                // match, the tag lookup gives null.
                if (seenName == tag)
                    return child;
                seenName = true;
            }
        return nullptr;
    }

    wxFrame* frame = nullptr;
    wxRichTextEditorObjectRegistryItem item;
};

TEST_F(TagPropertiesPageTest, RowFlagsDecideTheRowsShown)
{
    const struct
    {
        // The flags are bits: 0x3a is 0x20, 0x10, 0x08 and 0x02 together, and 0x7f sets the seven
        // lowest. A failure message prints them in decimal, so 0x3a appears as 58.
        int flags;
        bool tag, description, style, appearance, displayMode, deleteButton;
    } cases[] = {
        {0x3a, false, true, true, true, true, false},
        {0x04, false, true, false, false, false, false},
        {0x7f, true, true, true, true, true, true},
        {0x00, false, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        Page* page = MakePage(c.flags);
        EXPECT_EQ(Shown(NameOrTag(page, true)), c.tag) << c.flags;
        EXPECT_EQ(Shown(page->FindWindow(Page::ID_DESCRIPTION)), c.description) << c.flags;
        EXPECT_EQ(Shown(page->FindWindow(Page::ID_STYLE)), c.style) << c.flags;
        EXPECT_EQ(Shown(page->FindWindow(Page::ID_SAMPLE)), c.appearance) << c.flags;
        EXPECT_EQ(Shown(page->FindWindow(Page::ID_SET_ATTRIBUTES)), c.appearance) << c.flags;
        EXPECT_EQ(Shown(page->FindWindow(Page::ID_DISPLAY_MODE)), c.displayMode) << c.flags;
        EXPECT_EQ(Shown(page->FindWindow(Page::ID_DELETE_OBJECT)), c.deleteButton) << c.flags;
        // The name row has no column in the table because it is expected under every combination,
        // even 0x00.
        EXPECT_TRUE(Shown(NameOrTag(page, false)));
        // Shown but not editable without its own flag.
        if (c.flags == 0x04) {
            EXPECT_FALSE(Enabled(page, Page::ID_DESCRIPTION));
        }
        page->Destroy();
    }
}

TEST_F(TagPropertiesPageTest, TheRecordRoundTripsThroughTheControls)
{
    Page* page = MakePage(0x3f);
    EXPECT_EQ(static_cast<wxTextCtrl*>(page->FindWindow(Page::ID_DESCRIPTION))->GetValue(), item.GetDescription());
    EXPECT_EQ(static_cast<wxComboBox*>(page->FindWindow(Page::ID_STYLE))->GetValue(), "Note");
    // ChangeValue sends no text event, so the new description has to be picked up by
    // TransferDataFromWindow.
    static_cast<wxTextCtrl*>(page->FindWindow(Page::ID_DESCRIPTION))->ChangeValue("Changed.");
    static_cast<wxComboBox*>(page->FindWindow(Page::ID_STYLE))->SetValue("Quote");
    page->TransferDataFromWindow();
    EXPECT_EQ(page->GetItem().GetDescription(), "Changed.");
    EXPECT_EQ(page->GetItem().GetStyleName(), "Quote");
    // The name and tag were not edited, so the transfer back must leave them as they were.
    EXPECT_EQ(page->GetItem().GetName(), "aside note");
    EXPECT_EQ(page->GetItem().GetTagName(), "aside");
}

TEST_F(TagPropertiesPageTest, DisplayModesMapToTheirEntries)
{
    const struct
    {
        int stored;
        int entry;
        // Stored values 4, 2 and 1 select entries 0, 1 and 2 and come back unchanged. The values 0
        // and 9 have no entry of their own: they select entry 0 and are written back as 4.
        int storedBack;
    } cases[] = {{4, 0, 4}, {2, 1, 2}, {1, 2, 1}, {0, 0, 4}, {9, 0, 4}};
    for (const auto& c : cases) {
        item.SetDisplayMode(c.stored);
        Page* page = MakePage(0x20);
        auto* choice = static_cast<wxChoice*>(page->FindWindow(Page::ID_DISPLAY_MODE));
        EXPECT_EQ(choice->GetSelection(), c.entry) << c.stored;
        page->TransferDataFromWindow();
        EXPECT_EQ(page->GetItem().GetDisplayMode(), c.storedBack) << c.stored;
        page->Destroy();
    }
}

TEST_F(TagPropertiesPageTest, TheStyleListHoldsTheSheetsStylesSorted)
{
    wxRichTextStyleSheet sheet;
    // The styles are added in neither alphabetical order nor the order of the list, and come from
    // three different kinds, so the result shows one merged, sorted list. The sheet owns the
    // definitions.
    sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Quote"));
    sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Emphasis"));
    sheet.AddBoxStyle(new wxRichTextBoxStyleDefinition("Aside box"));
    auto* page = new Page(frame);
    page->SetItem(item);
    page->SetStyleSheet(&sheet);
    page->SetPageFlags(0x08);
    page->TransferDataToWindow();
    auto* combo = static_cast<wxComboBox*>(page->FindWindow(Page::ID_STYLE));
    // The item's own style, Note, is not in the sheet, and the count of three shows that it is not
    // added to the list.
    ASSERT_EQ(combo->GetCount(), 3u);
    EXPECT_EQ(combo->GetString(0), "Aside box");
    EXPECT_EQ(combo->GetString(1), "Emphasis");
    EXPECT_EQ(combo->GetString(2), "Quote");
    page->Destroy();
}

TEST_F(TagPropertiesPageTest, TheSampleShowsTheNameInItsLook)
{
    item.SetName("");
    Page* page = MakePage(0x10);
    EXPECT_EQ(page->GetSample()->GetValue(), "ABCdef");
    page->Destroy();

    // With a border the sample sits in a bordered box; the text itself has none.
    item.SetName("boxed");
    item.GetAttributes().GetTextBoxAttr().GetBorder().SetWidth(1, wxTEXT_ATTR_UNITS_PIXELS);
    item.GetAttributes().GetTextBoxAttr().GetBorder().SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
    page = MakePage(0x10);
    wxRichTextBuffer& buffer = page->GetSample()->GetBuffer();
    wxRichTextBox* box = nullptr;
    auto* paragraph = wxDynamicCast(buffer.GetChildren().GetFirst()->GetData(), wxRichTextParagraph);
    ASSERT_TRUE(paragraph);
    // The box is an inline object, so it is looked for among the children of the first paragraph.
    for (auto node = paragraph->GetChildren().GetFirst(); node && !box; node = node->GetNext())
        box = wxDynamicCast(node->GetData(), wxRichTextBox);
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->GetAttributes().GetTextBoxAttr().GetBorder().GetLeft().IsValid());
    EXPECT_EQ(box->GetText().Trim(), "boxed");
    wxRichTextAttr textStyle;
    ASSERT_TRUE(box->GetStyle(1, textStyle));
    // The border belongs to the box alone. If the text carried it too, a second border would be
    // set on the characters.
    EXPECT_TRUE(textStyle.GetTextBoxAttr().IsDefault());
    page->Destroy();
}

TEST_F(TagPropertiesPageTest, ResetNeedsAttributesAndGivesTheTagDefaults)
{
    Page* page = MakePage(0x10);
    EXPECT_FALSE(Enabled(page, Page::ID_RESET_ATTRIBUTES));
    EXPECT_TRUE(Enabled(page, Page::ID_SET_ATTRIBUTES));
    // The event goes straight to the page's handler, so the reset runs even though the button was
    // just found disabled.
    wxCommandEvent reset(wxEVT_BUTTON, Page::ID_RESET_ATTRIBUTES);
    page->GetEventHandler()->ProcessEvent(reset);
    wxRichTextAttr defaults;
    MakeDefaultTagDisplayAttributes(defaults);
    EXPECT_TRUE(page->GetItem().GetAttributes() == defaults);
    EXPECT_TRUE(Enabled(page, Page::ID_RESET_ATTRIBUTES));
}

TEST_F(TagPropertiesPageTest, ReadOnlyEnablesNothingEditable)
{
    // Attributes are set so that the reset button has something to reset; it must then be disabled
    // by the read-only state and not by a lack of attributes.
    item.SetAttributes(wxRichTextAttr(*wxRED));
    Page* page = MakePage(0x7f, true);
    for (int id : {Page::ID_DESCRIPTION, Page::ID_STYLE, Page::ID_DISPLAY_MODE, Page::ID_SET_ATTRIBUTES,
                   Page::ID_RESET_ATTRIBUTES, Page::ID_DELETE_OBJECT})
        EXPECT_FALSE(Enabled(page, id)) << id;
}

} // namespace
