/*
 * Checks how the drawing object options dialog moves a wxImageFieldProperties record into its
 * controls and back. Each test sets the public members of a fresh dialog, calls
 * TransferDataToWindow, may change a control, and reads the record again after
 * TransferDataFromWindow. The dialog is never run modally, so the transfer functions are called
 * directly and in that order. Besides the full round trip, the tests cover odd quality texts, an
 * image type the list doesn't offer and the read-only state.
 */
#include "tools/qbDrawingObjectOptionsDialog.h"

#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

namespace {

// A dialog made for one check and gone after it.
struct ShownDialog
{
    ShownDialog() : dialog(new qbDrawingObjectOptionsDialog(nullptr)) {}
    // Top-level windows are closed with Destroy rather than delete, so that events still pending
    // for them can be dealt with first.
    ~ShownDialog() { dialog->Destroy(); }
    qbDrawingObjectOptionsDialog* operator->() const { return dialog; }
    qbDrawingObjectOptionsDialog* dialog;
};

TEST(DrawingObjectOptionsDialog, EveryOptionGoesThroughTheWindowAndBack)
{
    ShownDialog dialog;
    wxImageFieldProperties options;
    options.m_folder = "figures";
    options.m_imageType = wxBITMAP_TYPE_JPEG;
    options.m_quality = 65;
    options.m_loadSVGFromExternalFile = true;
    options.m_saveBitmapToExternalFile = true;
    options.m_removeBitmapsIfSVGPresent = true;
    dialog->m_imageFieldProperties = options;
    ASSERT_TRUE(dialog->TransferDataToWindow());
    EXPECT_EQ("JPEG", dialog->GetImageTypeCtrl()->GetStringSelection());
    EXPECT_EQ("65", dialog->GetQualityCtrl()->GetValue());
    // The record is set back to defaults in between, so the options can only return from the
    // controls.
    dialog->m_imageFieldProperties = wxImageFieldProperties();
    ASSERT_TRUE(dialog->TransferDataFromWindow());
    EXPECT_TRUE(dialog->m_imageFieldProperties == options);
    EXPECT_FALSE(dialog->m_updateProject);
}

TEST(DrawingObjectOptionsDialog, TheQualityIsTheLeadingNumberAndEightyWithoutOne)
{
    // Text after the number is ignored ("75%" gives 75), and so are spaces around it. Values above
    // 100 are cut to 100, while 0, -5 and text without a number give 80.
    const struct
    {
        const char* typed;
        int stored;
    } cases[] = {{"", 80}, {"best", 80}, {"0", 80}, {"75%", 75}, {" 40 ", 40}, {"150", 100}, {"-5", 80}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed);
        ShownDialog dialog;
        ASSERT_TRUE(dialog->TransferDataToWindow());
        dialog->GetQualityCtrl()->ChangeValue(each.typed);
        ASSERT_TRUE(dialog->TransferDataFromWindow());
        EXPECT_EQ(each.stored, dialog->m_imageFieldProperties.m_quality);
    }
}

TEST(DrawingObjectOptionsDialog, AnImageTypeWithoutARowShowsNoneAndIsKeptUntilOneIsChosen)
{
    ShownDialog dialog;
    // GIF has no row in the list. With nothing selected, reading the window back must leave the
    // type alone; choosing the first row then stores -1.
    dialog->m_imageFieldProperties.m_imageType = wxBITMAP_TYPE_GIF;
    ASSERT_TRUE(dialog->TransferDataToWindow());
    EXPECT_EQ(wxNOT_FOUND, dialog->GetImageTypeCtrl()->GetSelection());
    ASSERT_TRUE(dialog->TransferDataFromWindow());
    EXPECT_EQ(wxBITMAP_TYPE_GIF, dialog->m_imageFieldProperties.m_imageType);
    dialog->GetImageTypeCtrl()->SetSelection(0);
    ASSERT_TRUE(dialog->TransferDataFromWindow());
    EXPECT_EQ(-1, dialog->m_imageFieldProperties.m_imageType);
}

TEST(DrawingObjectOptionsDialog, ReadOnlyDisablesEveryOptionButNotTheButtons)
{
    ShownDialog dialog;
    dialog->m_readOnly = true;
    dialog->TransferDataToWindow();
    dialog->Show();
    // Runs the update handlers of the dialog and its children now instead of waiting for idle
    // time.
    dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    for (wxWindow* child : dialog->GetChildren()) {
        SCOPED_TRACE(
            (wxString(child->GetClassInfo()->GetClassName()) + " " + child->GetLabel()).ToStdString());
        const bool button =
            child->GetId() == wxID_OK || child->GetId() == wxID_CANCEL || child->GetId() == wxID_HELP;
        // Other children, such as labels, match neither branch and are not checked.
        if (wxDynamicCast(child, wxCheckBox) || wxDynamicCast(child, wxTextCtrl) ||
            wxDynamicCast(child, wxChoice)) {
            EXPECT_FALSE(child->IsEnabled());
        } else if (button) {
            EXPECT_TRUE(child->IsEnabled());
        }
    }
    // OK still gives the record back unchanged.
    ASSERT_TRUE(dialog->TransferDataFromWindow());
    EXPECT_TRUE(dialog->m_imageFieldProperties == wxImageFieldProperties());
}

} // namespace
