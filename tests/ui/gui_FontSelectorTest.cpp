// The font selector and its validator: the three shapes of variables a font moves between, a spin
// control that edits only a point size, what makes a validator do nothing, and the checks that keep
// a dialog open.

#include "support/MessageBoxSteps.h"
#include "support/ModalDriver.h"
#include "ui/wxFontSelectorCtrl.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/spinctrl.h>

#include <memory>

using namespace quobe::test;

namespace {

// Moves fonts between local variables and a control's wxFontData by calling the control's
// validator by hand. TransferToWindow fills the font data, a test changes that data as a user's
// choice would, and TransferFromWindow writes the result back through the pointers given to the
// validator. Validate is tried separately, with a driver ready to answer its message box. Frames
// are released through Destroy, as wxWidgets asks for top-level windows, which is why the smart
// pointer needs its own deleter.
struct WindowDeleter
{
    void operator()(wxWindow* window) const { window->Destroy(); }
};

// Each test gets a new frame and control. The frame owns the control, so m_control is a plain
// pointer that dies with it.
class FontSelector : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame.reset(new wxFrame(nullptr, wxID_ANY, "Font selector"));
        m_control = new wxFontSelectorCtrl(m_frame.get(), wxID_ANY, wxDefaultPosition, wxSize(120, 30));
    }

    std::unique_ptr<wxFrame, WindowDeleter> m_frame;
    wxFontSelectorCtrl* m_control = nullptr;
};

TEST_F(FontSelector, PartsOfAFontBecomeOneFontAndComeBackAsParts)
{
    int size = 10;
    int family = wxFONTFAMILY_TELETYPE;
    wxString face = "DejaVu Sans Mono";
    // The three null pointers leave style, weight and underlining without a variable; the font
    // built from the rest then gets normal style, normal weight and no underline, as checked
    // below.
    m_control->SetValidator(wxFontSelectorValidator(&size, &family, nullptr, nullptr, nullptr, &face));
    ASSERT_TRUE(m_control->GetValidator()->TransferToWindow());
    const wxFont shown = m_control->GetFontData().GetChosenFont();
    EXPECT_EQ(shown.GetPointSize(), 10);
    EXPECT_EQ(shown.GetStyle(), wxFONTSTYLE_NORMAL);
    EXPECT_EQ(shown.GetWeight(), wxFONTWEIGHT_NORMAL);
    EXPECT_FALSE(shown.GetUnderlined());

    wxFont chosen = shown;
    chosen.SetPointSize(15);
    // GetFontData gives access to the control's own data, so this changes what the next
    // TransferFromWindow reads.
    m_control->GetFontData().SetChosenFont(chosen);
    ASSERT_TRUE(m_control->GetValidator()->TransferFromWindow());
    EXPECT_EQ(size, 15);
    // Compared with the font's own face name and not with the text above, because a system without
    // that face may substitute another.
    EXPECT_EQ(face, chosen.GetFaceName());
}

TEST_F(FontSelector, AFontLeftAsShownLeavesItsPartsAlone)
{
    // An empty face means "the fixed-pitch family": reading back the system's own face for it
    // would turn every untouched language into one with a face of its own.
    int size = 11;
    int family = wxFONTFAMILY_TELETYPE;
    wxString face;
    m_control->SetValidator(wxFontSelectorValidator(&size, &family, nullptr, nullptr, nullptr, &face));
    m_control->GetValidator()->TransferToWindow();
    // Nothing was chosen in between, so the parts are not written from the font, unlike in the
    // test above, where a new size brings the face back as well.
    m_control->GetValidator()->TransferFromWindow();
    EXPECT_TRUE(face.empty());
    EXPECT_EQ(size, 11);
}

TEST_F(FontSelector, AFontAndColourAndAWholeRecordTravelBothWays)
{
    wxFont font(wxFontInfo(13).Bold());
    wxColour colour(200, 10, 20);
    m_control->SetValidator(wxFontSelectorValidator(&font, &colour));
    m_control->GetValidator()->TransferToWindow();
    EXPECT_EQ(m_control->GetFontData().GetChosenFont().GetPointSize(), 13);
    // The font is set both as the chosen and as the initial one, so a font dialog opened on this
    // data would start from it.
    EXPECT_EQ(m_control->GetFontData().GetInitialFont().GetPointSize(), 13);
    EXPECT_EQ(m_control->GetFontData().GetColour(), colour);
    m_control->GetFontData().SetColour(wxColour(1, 2, 3));
    m_control->GetValidator()->TransferFromWindow();
    EXPECT_EQ(colour, wxColour(1, 2, 3));

    wxFontData record;
    record.SetChosenFont(wxFont(wxFontInfo(21)));
    m_control->SetValidator(wxFontSelectorValidator(&record));
    m_control->GetValidator()->TransferToWindow();
    EXPECT_EQ(m_control->GetFontData().GetChosenFont().GetPointSize(), 21);
}

TEST_F(FontSelector, AValidatorWithNothingToCarryAFontDoesNothing)
{
    int family = wxFONTFAMILY_SWISS;
    wxColour colour(*wxRED);
    const struct
    {
        const char* name;
        // The table can hold validators by value because SetValidator clones what it is given.
        wxFontSelectorValidator validator;
    } cases[] = {
        {"family only", wxFontSelectorValidator(nullptr, &family, nullptr, nullptr, nullptr, nullptr)},
        {"colour only", wxFontSelectorValidator(nullptr, &colour)},
        {"nothing", wxFontSelectorValidator()},
    };
    // A family or a colour cannot stand for a font without a size, a font or a record beside it.
    // All three calls then return false, Validate included.
    for (const auto& c : cases) {
        m_control->SetValidator(c.validator);
        EXPECT_FALSE(m_control->GetValidator()->TransferToWindow()) << c.name;
        EXPECT_FALSE(m_control->GetValidator()->TransferFromWindow()) << c.name;
        EXPECT_FALSE(m_control->GetValidator()->Validate(m_frame.get())) << c.name;
    }
}

TEST_F(FontSelector, ASpinControlEditsOnlyThePointSize)
{
    // The control starts at 1, so the 10 read below can only have come from the transfer.
    auto* spin = new wxSpinCtrl(m_frame.get(), wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxSP_ARROW_KEYS, 1, 100, 1);
    wxFont font(wxFontInfo(10).Italic());
    spin->SetValidator(wxFontSelectorValidator(&font, nullptr));
    ASSERT_TRUE(spin->GetValidator()->TransferToWindow());
    EXPECT_EQ(spin->GetValue(), 10);
    spin->SetValue(24);
    ASSERT_TRUE(spin->GetValidator()->TransferFromWindow());
    EXPECT_EQ(font.GetPointSize(), 24);
    // Italic survives the change from 10 to 24 points, so the size is changed on the existing font
    // and the other attributes are kept.
    EXPECT_EQ(font.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(spin->GetValidator()->Validate(m_frame.get()));
}

TEST_F(FontSelector, AnInvalidFontOrColourKeepsTheDialogOpenUnlessTheControlIsDisabled)
{
    // A default-constructed wxFont or wxColour is not valid, which is what both checks look for.
    wxFont invalid;
    wxColour noColour;
    wxFont good(wxFontInfo(12));
    const struct
    {
        wxFont* font;
        wxColour* colour;
        const char* message;
    } cases[] = {
        {&invalid, nullptr, "The font is invalid."},
        {&good, &noColour, "The colour is invalid."},
    };
    // The second row needs a good font to get as far as the colour check. The first passes no
    // colour at all.
    for (const auto& c : cases) {
        // Undoes the Disable that ended the row before.
        m_control->Enable();
        m_control->SetValidator(wxFontSelectorValidator(c.font, c.colour));
        wxString shown;
        // The driver has to exist before Validate is called, because the message box blocks until
        // it is answered.
        ModalDriver driver({AnswerMessage(shown, wxID_OK)});
        EXPECT_FALSE(m_control->GetValidator()->Validate(m_frame.get()));
        EXPECT_EQ(shown, c.message);
        m_control->Disable();
        EXPECT_TRUE(m_control->GetValidator()->Validate(m_frame.get()));
    }
}

// Half the spare room on each axis, with 2 as the least: (100-60)/2 = 20 and (30-10)/2 = 10. In
// the smaller window (40-60)/2 = -10 and (8-10)/2 = -1 both become 2.
TEST(FontSelectorLayout, TheSampleIsCentredButNeverNearerTheEdgeThanTwoPixels)
{
    EXPECT_EQ(wxFontSelectorCtrl::SampleOrigin(wxSize(100, 30), wxSize(60, 10)), wxPoint(20, 10));
    EXPECT_EQ(wxFontSelectorCtrl::SampleOrigin(wxSize(40, 8), wxSize(60, 10)), wxPoint(2, 2));
}

} // namespace
