// The resample dialog: the values it is given are shown, the sides keep the given proportion as
// either is typed, GIF and an empty side keep "Resample" disabled, and OK hands back what the
// controls hold (a type it does not list stays as it was).

#include "richtextutils/wxRichTextResampleImageDialog.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/spinctrl.h>

#include <memory>

namespace {

struct WindowDeleter
{
    void operator()(wxWindow* window) const { window->Destroy(); }
};

class ResampleImageDialog : public ::testing::Test
{
protected:
    void Open(int width, int height, int type)
    {
        m_dialog.reset(new wxRichTextResampleImageDialog(nullptr));
        m_dialog->m_info.m_width = width;
        m_dialog->m_info.m_height = height;
        m_dialog->m_info.m_imageType = type;
        m_dialog->TransferDataToWindow();
    }
    wxSpinCtrl* Spin(int id) { return wxStaticCast(m_dialog->FindWindow(id), wxSpinCtrl); }
    wxChoice* Format() { return wxStaticCast(m_dialog->FindWindow(wxRichTextResampleImageDialog::ID_FORMAT), wxChoice); }
    // What typing a number into a side does: its text changes.
    void Type(int id, int value)
    {
        Spin(id)->SetValue(value);
        wxCommandEvent event(wxEVT_TEXT, id);
        event.SetEventObject(Spin(id));
        Spin(id)->GetEventHandler()->ProcessEvent(event);
    }

    std::unique_ptr<wxRichTextResampleImageDialog, WindowDeleter> m_dialog;
};

TEST_F(ResampleImageDialog, TheOtherSideFollowsTheGivenProportion)
{
    Open(800, 600, wxBITMAP_TYPE_PNG);
    EXPECT_EQ(Spin(wxRichTextResampleImageDialog::ID_WIDTH)->GetValue(), 800);
    EXPECT_EQ(Spin(wxRichTextResampleImageDialog::ID_HEIGHT)->GetValue(), 600);
    EXPECT_EQ(Format()->GetStringSelection(), "PNG");
    EXPECT_EQ(Spin(wxRichTextResampleImageDialog::ID_QUALITY)->GetValue(), 80);

    Type(wxRichTextResampleImageDialog::ID_WIDTH, 400);
    EXPECT_EQ(Spin(wxRichTextResampleImageDialog::ID_HEIGHT)->GetValue(), 300);
    // The proportion is the given picture's, not that of the sides shown now.
    Type(wxRichTextResampleImageDialog::ID_HEIGHT, 301);
    EXPECT_EQ(Spin(wxRichTextResampleImageDialog::ID_WIDTH)->GetValue(), 401);

    ASSERT_TRUE(m_dialog->TransferDataFromWindow());
    EXPECT_EQ(m_dialog->m_info.m_width, 401);
    EXPECT_EQ(m_dialog->m_info.m_height, 301);
    EXPECT_EQ(m_dialog->m_info.m_imageType, wxBITMAP_TYPE_PNG);
}

TEST_F(ResampleImageDialog, ResampleIsDisabledForGIFAndForAnEmptySide)
{
    Open(800, 600, wxBITMAP_TYPE_PNG);
    const struct
    {
        const char* format;
        int height;
        bool enabled;
    } cases[] = {
        {"GIF", 600, false},
        {"PNG", 600, true},
        {"JPEG", 600, true},
        {"PNG", 0, false},
    };
    for (const auto& c : cases) {
        Format()->SetStringSelection(c.format);
        Type(wxRichTextResampleImageDialog::ID_HEIGHT, c.height);
        EXPECT_EQ(m_dialog->CanResample(), c.enabled) << c.format << " " << c.height;
    }
    // Typing a height of 0 takes the width to 0 as well.
    EXPECT_EQ(Spin(wxRichTextResampleImageDialog::ID_WIDTH)->GetValue(), 0);
}

TEST_F(ResampleImageDialog, ATypeTheDialogDoesNotListStaysAsItWasAndQualityComesBack)
{
    Open(100, 50, wxBITMAP_TYPE_ANY);
    EXPECT_EQ(Format()->GetSelection(), wxNOT_FOUND);
    Spin(wxRichTextResampleImageDialog::ID_QUALITY)->SetValue(35);
    ASSERT_TRUE(m_dialog->TransferDataFromWindow());
    EXPECT_EQ(m_dialog->m_info.m_imageType, wxBITMAP_TYPE_ANY);
    EXPECT_EQ(m_dialog->m_info.m_quality, 35);
    EXPECT_EQ(m_dialog->m_info.m_width, 100);
}

TEST(ResampleDialogInfo, StartsWithAnyTypeAndQuality80AndCopiesAllFour)
{
    wxRichTextResampleDialogInfo info;
    EXPECT_EQ(info.m_width, 0);
    EXPECT_EQ(info.m_height, 0);
    EXPECT_EQ(info.m_imageType, wxBITMAP_TYPE_ANY);
    EXPECT_EQ(info.m_quality, 80);
    wxRichTextResampleDialogInfo other;
    other.m_width = 3;
    other.m_height = 4;
    other.m_imageType = wxBITMAP_TYPE_JPEG;
    other.m_quality = 5;
    info.Copy(other);
    EXPECT_TRUE(info == other);
}

} // namespace
