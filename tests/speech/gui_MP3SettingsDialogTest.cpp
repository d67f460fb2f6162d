// The MP3 settings dialog: a record goes in, the user's changes come out; the bit rate goes by the
// texts of the offered rates.
#include "speech/wxTTSMP3SettingsDialog.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

namespace {

template <typename Control> Control* Child(wxWindow* parent, int id)
{
    return wxDynamicCast(parent->FindWindow(id), Control);
}

} // namespace

// Shown, the record is in the controls; edited and accepted, the controls are in the record.
TEST(MP3SettingsDialog, ARecordRoundTripsThroughTheControls)
{
    wxMP3EncoderSettings stored;
    stored.m_useMP3 = false;
    stored.m_bitRate = 48;
    stored.m_lamePath = "/usr/bin/lame";
    wxTTSMP3SettingsDialog dialog(stored, nullptr);
    ASSERT_TRUE(dialog.TransferDataToWindow());
    auto* generate = Child<wxCheckBox>(&dialog, wxTTSMP3SettingsPanel::ID_GENERATE_MP3);
    auto* location = Child<wxTextCtrl>(&dialog, wxTTSMP3SettingsPanel::ID_LAME_LOCATION);
    auto* rate = Child<wxChoice>(&dialog, wxTTSMP3SettingsPanel::ID_BIT_RATE);
    ASSERT_TRUE(generate && location && rate);
    EXPECT_FALSE(generate->GetValue());
    EXPECT_EQ("/usr/bin/lame", location->GetValue());
    EXPECT_EQ("48", rate->GetStringSelection());
    // Clearing the switch leaves the rest editable.
    EXPECT_TRUE(location->IsEnabled());
    EXPECT_TRUE(rate->IsEnabled());

    generate->SetValue(true);
    location->SetValue("/opt/lame/bin/lame");
    rate->SetStringSelection("192");
    ASSERT_TRUE(dialog.Validate() && dialog.TransferDataFromWindow());
    EXPECT_TRUE(dialog.GetSettings().m_useMP3);
    EXPECT_EQ("/opt/lame/bin/lame", dialog.GetSettings().m_lamePath);
    EXPECT_EQ(192, dialog.GetSettings().m_bitRate);
    // The caller's record is the caller's until it copies the dialog's.
    EXPECT_EQ(48, stored.m_bitRate);
}

// The ten rates on offer; a stored rate that is not among them selects nothing and reads back as 0.
TEST(MP3SettingsDialog, OnlyTheOfferedRatesAreSelected)
{
    const struct
    {
        int stored;
        const char* shown;
        int readBack;
    } cases[] = {{16, "16", 16}, {128, "128", 128}, {256, "256", 256}, {64, "", 0}, {-1, "", 0}, {320, "", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        wxMP3EncoderSettings stored;
        stored.m_bitRate = c.stored;
        wxTTSMP3SettingsDialog dialog(stored, nullptr);
        ASSERT_TRUE(dialog.TransferDataToWindow());
        auto* rate = Child<wxChoice>(&dialog, wxTTSMP3SettingsPanel::ID_BIT_RATE);
        ASSERT_NE(nullptr, rate);
        EXPECT_EQ(10u, rate->GetCount());
        EXPECT_EQ(c.shown, rate->GetStringSelection());
        ASSERT_TRUE(dialog.TransferDataFromWindow());
        EXPECT_EQ(c.readBack, dialog.GetSettings().m_bitRate);
    }
}
