/*
 * Checks that a panel built over a string table shows a caption and a text field for each entry,
 * and that edits reach the table when TransferDataFromWindow is called.
 */
#include "ui/wxStringTable.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

TEST(StringTablePanel, OneCaptionAndFieldPerEntryEditingValuesInPlace)
{
    wxStringTable table(wxT("Names"));
    table.SetString(wxT("Hero"), wxT("Ann"));
    table.SetString(wxT("Villain"), wxT(""));
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxT("Strings"));
    auto* panel = new wxStringTablePanel(&table, frame);

    std::vector<wxStaticText*> captions;
    std::vector<wxTextCtrl*> fields;
    // Sorting the children by class while keeping their order lets the same index pick an entry's
    // caption and its field.
    for (wxWindow* child : panel->GetChildren()) {
        if (auto* caption = wxDynamicCast(child, wxStaticText))
            captions.push_back(caption);
        else if (auto* field = wxDynamicCast(child, wxTextCtrl))
            fields.push_back(field);
    }
    ASSERT_EQ(2u, captions.size());
    ASSERT_EQ(2u, fields.size());
    EXPECT_EQ(wxT("Hero"), captions[0]->GetLabel());
    EXPECT_EQ(wxT("Villain"), captions[1]->GetLabel());
    EXPECT_EQ(wxT("Ann"), fields[0]->GetValue());
    EXPECT_EQ(wxT("text"), fields[0]->GetName());
    EXPECT_EQ(wxT("panel"), panel->GetName());

    // ChangeValue sends no text event, so the new value has to reach the table through the
    // transfer.
    fields[1]->ChangeValue(wxT("Bo"));
    ASSERT_TRUE(panel->TransferDataFromWindow());
    EXPECT_EQ(wxT("Bo"), table.GetString(wxT("Villain")));
    frame->Destroy();
}

} // namespace
