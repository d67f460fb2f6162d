// The two-decimal number validator: what a field and a label show, and what a typed text stores.
#include "ui/wxFloatValidator.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

// Puts a wxFloatValidator on a text field, a label or a button and calls its transfer methods
// directly, with no dialog to run them. SetValidator keeps a copy bound to the window, so the
// tests reach it through GetValidator, and that copy still points at the test's own variable.
// TransferToWindow reads the variable and TransferFromWindow writes it, so it must live as long as
// transfers are made.
class FloatValidatorTest : public testing::Test
{
protected:
    void SetUp() override
    {
        frame = new wxFrame(nullptr, wxID_ANY, wxS("Numbers"));
        field = new wxTextCtrl(frame, wxID_ANY);
        label = new wxStaticText(frame, wxID_ANY, wxS("-"));
        button = new wxButton(frame, wxID_ANY, wxS("Other"));
    }
    // Destroying the frame takes its three children with it, so the pointers below own nothing.
    void TearDown() override { frame->Destroy(); }

    wxFrame* frame = nullptr;
    wxTextCtrl* field = nullptr;
    wxStaticText* label = nullptr;
    wxButton* button = nullptr;
};

TEST_F(FloatValidatorTest, NumbersAreShownWithTwoDecimalsAndADoubleAsItsSinglePrecisionValue)
{
    // The value is narrowed first and rounded second: near 1234567 single-precision steps are
    // 0.125 wide, so .891 becomes .875 and then .88, where the double itself would give .89.
    // -0.125 is an exact tie and goes to the even digit, -0.12.
    const struct
    {
        double value;
        const char* shown;
    } cases[] = {
        // 1234567.891 is 1234567.875 in single precision.
        {1234567.891, "1234567.88"},
        {2.5, "2.50"},
        {-0.125, "-0.12"},
        {0, "0.00"},
    };
    for (const auto& entry : cases) {
        double value = entry.value;
        field->SetValidator(wxFloatValidator(&value));
        EXPECT_TRUE(field->GetValidator()->TransferToWindow());
        EXPECT_EQ(field->GetValue(), wxString(entry.shown)) << entry.value;
        label->SetValidator(wxFloatValidator(&value));
        EXPECT_TRUE(label->GetValidator()->TransferToWindow());
        EXPECT_EQ(label->GetLabel(), wxString(entry.shown)) << entry.value;
    }
    float single = 3.14159f;
    field->SetValidator(wxFloatValidator(&single));
    EXPECT_TRUE(field->GetValidator()->TransferToWindow());
    EXPECT_EQ(field->GetValue(), wxS("3.14"));
}

TEST_F(FloatValidatorTest, TypedTextIsStoredAndTextThatIsNoNumberStoresNothingButZero)
{
    double value = 9;
    float single = 9;
    const struct
    {
        const char* typed;
        double stored;
    } cases[] = {{"12.75", 12.75}, {"  -3.5", -3.5}, {"abc", 0}, {"", 0}};
    for (const auto& entry : cases) {
        // ChangeValue sets the text without sending a text event. The variables carry over from
        // row to row, so "abc" has to replace the -3.5 before it by 0.
        field->ChangeValue(entry.typed);
        field->SetValidator(wxFloatValidator(&value));
        EXPECT_TRUE(field->GetValidator()->TransferFromWindow());
        EXPECT_DOUBLE_EQ(value, entry.stored) << entry.typed;
        field->SetValidator(wxFloatValidator(&single));
        EXPECT_TRUE(field->GetValidator()->TransferFromWindow());
        EXPECT_FLOAT_EQ(single, static_cast<float>(entry.stored)) << entry.typed;
    }
    // A label takes numbers but gives none back; other windows neither.
    label->SetValidator(wxFloatValidator(&value));
    EXPECT_FALSE(label->GetValidator()->TransferFromWindow());
    button->SetValidator(wxFloatValidator(&value));
    EXPECT_FALSE(button->GetValidator()->TransferToWindow());
    EXPECT_FALSE(button->GetValidator()->TransferFromWindow());
    // Validate passes even on a button, where both transfers fail, so its success does not mean
    // that a value can be moved.
    EXPECT_TRUE(button->GetValidator()->Validate(frame));
    // Without a window.
    wxFloatValidator alone(&value);
    EXPECT_FALSE(alone.TransferToWindow());
    EXPECT_FALSE(alone.TransferFromWindow());
}

} // namespace
