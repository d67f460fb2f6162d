/*
 * Checks which pages the formatting dialog builds once the program's factory is installed, and
 * which sizes and defaults the editor customisations give. The dialogs are made as the toolkit's
 * plain class and take their pages from the one factory registered with it, which the fixture
 * swaps in and out around each test. The customisation tests have no fixture, so those that change
 * the user scale or the registered customisations restore them at their end.
 */
#include "richtextutils/wxRichTextEditorCustomisations.h"
#include "richtextutils/wxRichTextEnhancedFormattingDialogFactory.h"
#include "richtextutils/templates/wxRichTextPicturePage.h"

#include "foundation/DisplayScaling.h"

#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/richtext/richtextborderspage.h>
#include <wx/richtext/richtextfontpage.h>

#include <cmath>

namespace {

using Factory = wxRichTextEnhancedFormattingDialogFactory;

class EnhancedFormattingFactoryTest : public testing::Test
{
protected:
    void SetUp() override { wxRichTextFormattingDialog::SetFormattingDialogFactory(new Factory); }
    // The toolkit deletes the factory it replaces.
    void TearDown() override
    {
        // The factory present before SetUp was deleted by the swap and cannot be put back, so a
        // new plain one takes its place for later dialogs.
        wxRichTextFormattingDialog::SetFormattingDialogFactory(new wxRichTextFormattingDialogFactory);
    }
};

TEST_F(EnhancedFormattingFactoryTest, PicturePageComesFirstOnlyWhenAskedFor)
{
    {
        wxRichTextFormattingDialog dialog(wxRICHTEXT_FORMAT_FONT, nullptr);
        ASSERT_EQ(1u, dialog.GetBookCtrl()->GetPageCount());
        EXPECT_NE(wxT("Picture"), dialog.GetBookCtrl()->GetPageText(0));
    }
    // The picture page's id is a bit combined with the toolkit's page flags; its page is placed at
    // index 0, moving the font and borders pages to 1 and 2.
    wxRichTextFormattingDialog dialog(
        wxRICHTEXT_FORMAT_FONT | wxRICHTEXT_FORMAT_BORDERS | Factory::PicturePageId, nullptr);
    ASSERT_EQ(3u, dialog.GetBookCtrl()->GetPageCount());
    EXPECT_EQ(wxT("Picture"), dialog.GetBookCtrl()->GetPageText(0));
    EXPECT_NE(nullptr, wxDynamicCast(dialog.GetBookCtrl()->GetPage(1), wxRichTextFontPage));
    EXPECT_NE(nullptr, wxDynamicCast(dialog.GetBookCtrl()->GetPage(2), wxRichTextBordersPage));
}

TEST_F(EnhancedFormattingFactoryTest, PageIdsFollowTheToolkitsAfterThePicturePage)
{
    Factory factory;
    wxRichTextFormattingDialogFactory toolkit;
    ASSERT_EQ(toolkit.GetPageIdCount() + 1, factory.GetPageIdCount());
    EXPECT_EQ(1024, factory.GetPageId(0));
    // Everything shifts by one: the toolkit's id at index 0 is the factory's at index 1.
    for (int i = 0; i < toolkit.GetPageIdCount(); ++i)
        EXPECT_EQ(toolkit.GetPageId(i), factory.GetPageId(i + 1)) << i;
    // Indexes just outside either end give -1 instead of an id.
    EXPECT_EQ(-1, factory.GetPageId(factory.GetPageIdCount()));
    EXPECT_EQ(-1, factory.GetPageId(-1));
}

TEST_F(EnhancedFormattingFactoryTest, PicturePageIsTheProgramsOwn)
{
    wxRichTextFormattingDialog dialog(Factory::PicturePageId, nullptr);
    ASSERT_EQ(1u, dialog.GetBookCtrl()->GetPageCount());
    EXPECT_NE(nullptr, wxDynamicCast(dialog.GetBookCtrl()->GetPage(0), wxRichTextPicturePage));
}

TEST(EditorCustomisations, ControlWidthsScaleForTheDisplayExceptTheDefault)
{
    const double previous = GetUserScaleFactor();
    SetUserScaleFactor(1.5);
    wxRichTextEditorCustomisations customisations;
    // The display may contribute its own factor, so expected widths are worked out from the scale
    // in force, not from 1.5.
    const double scale = GetDisplayScaleFactor();
    struct Case
    {
        int id;
        int width;
        bool scaled;
    };
    for (const Case& item : {Case{7005, 170, true}, Case{7006, 50, true}, Case{7009, 160, true},
                             Case{7010, 100, false}, Case{0, 100, false}}) {
        // Listed ids are scaled and rounded: at 1.5, 170 becomes 255. Ids without a width of their
        // own, such as 7010 and 0, get 100 unscaled.
        const int expected = item.scaled ? static_cast<int>(std::lround(item.width * scale)) : item.width;
        EXPECT_EQ(wxSize(expected, -1), customisations.GetControlSize(nullptr, item.id)) << item.id;
    }
    if (scale == 1.5) {
        EXPECT_EQ(75, customisations.GetControlSize(nullptr, 7006).x);
    }
    SetUserScaleFactor(previous);
}

TEST(EditorCustomisations, ImagesShrinkToNarrowerWindows)
{
    wxRichTextEditorCustomisations customisations;
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxT("image"));
    auto* panel = new wxWindow(frame, wxID_ANY);
    const wxImage image(1200, 800);
    struct Case
    {
        int clientWidth;
        wxSize expected;
    };
    // Width is capped at the window's and height follows in proportion: 600 of 1200 halves 800 to
    // 400. A wider window does not enlarge the image. At width 7 the height is 800 * 7 / 1200,
    // about 4.67, cut to 4.
    for (const Case& item : {Case{600, wxSize(600, 400)}, Case{1500, wxSize(1200, 800)},
                             Case{1200, wxSize(1200, 800)}, Case{7, wxSize(7, 4)}}) {
        panel->SetClientSize(item.clientWidth, 100);
        ASSERT_EQ(item.clientWidth, panel->GetClientSize().x);
        EXPECT_EQ(item.expected, customisations.GetImageDisplaySize(panel, image)) << item.clientWidth;
    }
    EXPECT_EQ(wxSize(1200, 800), customisations.GetImageDisplaySize(nullptr, image));
    frame->Destroy();
}

TEST(EditorCustomisations, BaseHandlesNoCommandsAndRegistrationIsProgramWide)
{
    wxRichTextEditorCustomisations customisations;
    wxUpdateUIEvent update(7053);
    EXPECT_FALSE(customisations.DoSpeechCommand(nullptr));
    EXPECT_FALSE(customisations.UpdateSpeechCommand(nullptr, update));
    EXPECT_FALSE(customisations.ShowAppearanceDialog(nullptr));

    // Relies on nothing being registered yet, so a test that registers customisations has to clear
    // them again.
    EXPECT_EQ(nullptr, GetEditorCustomisations());
    SetEditorCustomisations(&customisations);
    EXPECT_EQ(&customisations, GetEditorCustomisations());
    // The registration holds the address of a local object, so it is cleared before that object
    // goes out of scope.
    SetEditorCustomisations(nullptr);
}

} // namespace
