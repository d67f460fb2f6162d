#include "richtextutils/wxPropertyEditorData.h"

#include "ControlFixture.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>
#include <wx/textdlg.h>

namespace {

using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;

using PropertyEditorDataTest = quobe::test::RichTextControlTest;

// Answers the shown text dialog, noting what it offered.
ModalDriver::Step AnswerText(wxString& offered, const wxString& answer, int button)
{
    return [&offered, answer, button] {
        auto* dialog = FindModalDialog<wxTextEntryDialog>();
        if (!dialog)
            return false;
        offered = dialog->GetValue();
        dialog->SetValue(answer);
        dialog->EndModal(button);
        return true;
    };
}

TEST_F(PropertyEditorDataTest, TextValuesAreEditedInADialog)
{
    wxPropertyEditorData data;
    tlProperty property("The identifier.", wxVariant("old", "Id"));
    wxString offered;
    wxVariant newValue;
    {
        ModalDriver driver({AnswerText(offered, "new", wxID_OK)});
        ASSERT_TRUE(data.EditPropertyValue(frame, &property, property.GetValue(), newValue));
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ("old", offered);
    EXPECT_EQ("new", newValue.GetString());
    EXPECT_EQ("Id", newValue.GetName());

    newValue = wxVariant("untouched");
    {
        ModalDriver driver({AnswerText(offered, "ignored", wxID_CANCEL)});
        EXPECT_FALSE(data.EditPropertyValue(frame, &property, property.GetValue(), newValue));
    }
    EXPECT_EQ("untouched", newValue.GetString());
    EXPECT_FALSE(data.EditPropertyValue(frame, nullptr, wxVariant(), newValue));
}

} // namespace
