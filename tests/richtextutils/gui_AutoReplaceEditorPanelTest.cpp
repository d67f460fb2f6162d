// The auto-replace editor changes its database in place: list edits at once, the switches and the quote
// fields when the window's data is transferred.
#include "richtextutils/wxRichTextAutoReplace.h"
#include "richtextutils/wxRichTextAutoReplaceEditorPanel.h"

#include <gtest/gtest.h>
#include <wx/checklst.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <memory>
#include <vector>

namespace {

// Ids of the panel's add and delete buttons, which Click uses both as the event's id and to find
// the button.
enum
{
    ID_ADD = 10003,
    ID_DELETE = 10004
};

// Hosts the panel in a frame that is never shown and feeds it hand-made events, so the tests need
// no event loop. The panel works on the fixture's database through a pointer, and the tests look
// at both sides after each step.
class AutoReplaceEditorPanelTest : public testing::Test
{
protected:
    // Called by each test rather than from SetUp, so that a test can fill the database first. The
    // transfer then loads the controls from it.
    void Open()
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Editor");
        panel = new wxRichTextAutoReplaceEditorPanel(&database, frame);
        panel->TransferDataToWindow();
    }
    void TearDown() override
    {
        // The frame is null if a test ended before Open. Destroying it takes the panel along,
        // since a window owns its children.
        if (frame)
            frame->Destroy();
    }
    // Sends the click straight to the panel's handler, and the handler has finished by the time
    // this returns.
    void Click(int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(panel->FindWindow(id));
        panel->GetEventHandler()->ProcessEvent(event);
    }
    // SetSelection moves the highlight without sending an event, so the selection event follows by
    // hand. The panel needs it to load the two text fields for the line.
    void Select(int line)
    {
        panel->GetItemList()->SetSelection(line);
        wxCommandEvent event(wxEVT_LISTBOX, panel->GetItemList()->GetId());
        event.SetInt(line);
        event.SetEventObject(panel->GetItemList());
        panel->GetItemList()->GetEventHandler()->ProcessEvent(event);
    }
    // Copies the visible lines, so a test can compare the whole list in one expectation.
    std::vector<wxString> Lines()
    {
        std::vector<wxString> lines;
        for (unsigned i = 0; i < panel->GetItemList()->GetCount(); ++i)
            lines.push_back(panel->GetItemList()->GetString(i));
        return lines;
    }

    wxRichTextAutoReplaceDatabase database;
    wxFrame* frame = nullptr;
    wxRichTextAutoReplaceEditorPanel* panel = nullptr;
};

// With nothing in the list there is no selected line, and Delete must leave the database as it is.
TEST_F(AutoReplaceEditorPanelTest, AnEmptyListShowsEmptyFields)
{
    Open();
    EXPECT_EQ(panel->GetItemList()->GetCount(), 0u);
    EXPECT_EQ(panel->GetTargetField()->GetValue(), "");
    EXPECT_EQ(panel->GetReplacementField()->GetValue(), "");
    Click(ID_DELETE);
    EXPECT_EQ(database.GetItems().GetCount(), 0u);
}

// Follows one list through adding, typing, unchecking and deleting. No transfer from the window is
// made, so each change seen in the database got there through an event handler.
TEST_F(AutoReplaceEditorPanelTest, AddEditToggleAndDeleteChangeTheDatabaseAtOnce)
{
    // Gives five items, from a with A to e with E, so a line's text shows which item stands at
    // which index.
    for (const char* target : {"a", "b", "c", "d", "e"})
        database.AddItem(wxRichTextAutoReplaceItem(target, wxString(target).Upper()));
    Open();
    EXPECT_EQ(panel->GetItemList()->GetSelection(), 0);
    EXPECT_EQ(panel->GetTargetField()->GetValue(), "a");
    EXPECT_EQ(Lines()[1], "b becomes B");

    // A new sixth line, typed into at every keystroke.
    Click(ID_ADD);
    // The new item goes to the end, index 5 of six, and is selected with an empty target field, so
    // the next text typed belongs to it.
    ASSERT_EQ(database.GetItems().GetCount(), 6u);
    EXPECT_EQ(panel->GetItemList()->GetSelection(), 5);
    EXPECT_EQ(panel->GetTargetField()->GetValue(), "");
    panel->GetTargetField()->SetValue("teh");
    panel->GetReplacementField()->SetValue("the");
    EXPECT_EQ(database.GetItems()[5].m_target, "teh");
    EXPECT_EQ(database.GetItems()[5].m_replacement, "the");
    EXPECT_EQ(Lines()[5], "teh becomes the");
    EXPECT_TRUE(panel->GetItemList()->IsChecked(5));

    // Unchecking a line disables its item without any transfer.
    panel->GetItemList()->Check(1, false);
    wxCommandEvent toggled(wxEVT_CHECKLISTBOX, panel->GetItemList()->GetId());
    toggled.SetInt(1);
    toggled.SetEventObject(panel->GetItemList());
    panel->GetItemList()->GetEventHandler()->ProcessEvent(toggled);
    EXPECT_FALSE(database.GetItems()[1].m_enabled);

    // Deleting the last line selects the new last; a middle line, the one that moves up.
    Click(ID_DELETE);
    EXPECT_EQ(database.GetItems().GetCount(), 5u);
    EXPECT_EQ(panel->GetItemList()->GetSelection(), 4);
    EXPECT_EQ(panel->GetTargetField()->GetValue(), "e");
    // The list is now a, b, c, d, e. Removing c at index 2 moves d into its place, so the selected
    // index stays 2 while the fields must change to d.
    Select(2);
    Click(ID_DELETE);
    EXPECT_EQ(panel->GetItemList()->GetSelection(), 2);
    EXPECT_EQ(panel->GetTargetField()->GetValue(), "d");
    EXPECT_EQ(Lines(), (std::vector<wxString>{"a becomes A", "b becomes B", "d becomes D", "e becomes E"}));
    EXPECT_FALSE(panel->GetItemList()->IsChecked(1)) << "a line keeps its check when others go";
}

// After the last item goes there is no neighbour to select, so the fields must be cleared and not
// keep the deleted item's texts.
TEST_F(AutoReplaceEditorPanelTest, DeletingTheOnlyLineEmptiesTheFields)
{
    database.AddItem(wxRichTextAutoReplaceItem("(c)", "c"));
    Open();
    Click(ID_DELETE);
    EXPECT_EQ(database.GetItems().GetCount(), 0u);
    EXPECT_EQ(panel->GetTargetField()->GetValue(), "");
    EXPECT_EQ(panel->GetReplacementField()->GetValue(), "");
}

// The quote fields differ from the list: SetValue does send a text event here, yet the database
// must keep its old characters until the transfer.
TEST_F(AutoReplaceEditorPanelTest, SwitchesAndQuoteFieldsReachTheDatabaseOnTransfer)
{
    Open();
    panel->GetQuoteField(0)->SetValue("");
    // The two UTF-8 bytes C2 BB make the single character U+00BB.
    panel->GetQuoteField(2)->SetValue(wxString::FromUTF8("\xC2\xBB"));
    EXPECT_EQ(database.GetProperties().m_doubleQuoteStart, wxString(wxUniChar(0x201C))) << "not before transfer";
    ASSERT_TRUE(panel->TransferDataFromWindow());
    EXPECT_EQ(database.GetProperties().m_singleQuoteStart, "");
    // The member repeats the field as it was left, while the getter still answers with the left
    // single quote U+2018.
    EXPECT_EQ(database.GetProperties().GetSingleQuoteStart(), wxUniChar(0x2018));
    EXPECT_EQ(database.GetProperties().m_doubleQuoteStart, wxString::FromUTF8("\xC2\xBB"));
    EXPECT_TRUE(database.GetProperties().m_enabled);

    // The reset buttons put the pair back at once.
    wxCommandEvent reset(wxEVT_BUTTON, 10017);
    // No transfer follows this click. The handler itself must restore the double quote in the
    // database and in field 2, or the two would disagree.
    panel->GetEventHandler()->ProcessEvent(reset);
    EXPECT_EQ(database.GetProperties().m_doubleQuoteStart, wxString(wxUniChar(0x201C)));
    EXPECT_EQ(panel->GetQuoteField(2)->GetValue(), wxString(wxUniChar(0x201C)));
}

} // namespace
