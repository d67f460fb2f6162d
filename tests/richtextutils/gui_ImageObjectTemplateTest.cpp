/*
 * Checks how the image template edits a picture's properties, with a function playing the user in
 * place of the modal dialog. The fixture installs AnswerDialog() as the runner; EditProperties()
 * passes it the dialog, and it takes its input from the global g_answer and records there what it
 * saw. A test therefore fills g_answer before Edit() and reads it, the picture and the undo list
 * afterwards. Besides OK and cancel, the tests cover an object that is no picture, values kept in
 * an older form, and a title from the Advanced page.
 */
#include "richtextutils/templates/wxRichTextImageObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include "ControlFixture.h"
#include "ObjectPageFixtures.h"

#include "richtextutils/wxRichTextObjectPropertiesPage.h"

#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/richtext/richtextformatdlg.h>

namespace {

using quobe::test::RichTextControlTest;

// What the stand-in user does in the Picture Properties dialog.
struct Answer
{
    int button = wxID_OK;
    // A width in pixels set on the Size page; 0 leaves the size.
    int width = 0;
    // Set on the Advanced page, when the dialog has one.
    wxString advancedTitle;
    // From here on the fields are results, written by AnswerDialog() and not set by the tests.
    bool advancedShown = false;
    // Still false afterwards when EditProperties() gave up before running a dialog.
    bool shown = false;
    wxString title;
    long pages = 0;
};
// Global because AnswerDialog() is a free function and cannot reach the fixture. SetUp() resets
// it, so no answer carries over between tests.
Answer g_answer;

// Changes only the dialog's attributes and the page's data, never the picture itself. Carrying
// them over is the template's work, and it depends on the button returned here, as it would on the
// result of a modal dialog.
int AnswerDialog(wxRichTextFormattingDialog& dialog)
{
    g_answer.shown = true;
    g_answer.title = dialog.GetTitle();
    g_answer.pages = dialog.GetBookCtrl() ? static_cast<long>(dialog.GetBookCtrl()->GetPageCount()) : 0;
    if (g_answer.width > 0)
        dialog.GetAttributes().GetTextBoxAttr().GetWidth().SetValue(g_answer.width, wxTEXT_ATTR_UNITS_PIXELS);
    // Null when the dialog has no such page; a title given in g_answer is then ignored, and
    // advancedShown tells the test so.
    auto* advanced = FindFormattingDialogPage<wxRichTextObjectPropertiesPage>(dialog);
    g_answer.advancedShown = advanced != nullptr;
    if (advanced && !g_answer.advancedTitle.empty())
        advanced->GetPropertyData().GetProperties().SetString("Title", g_answer.advancedTitle);
    return g_answer.button;
}

class PictureDialogTest : public RichTextControlTest
{
protected:
    void SetUp() override
    {
        RichTextControlTest::SetUp();
        g_answer = Answer();
        wxRichTextImageObjectTemplate::SetDialogRunner(AnswerDialog);
        // "Before " fills positions 0 to 6, which puts the picture at 7, where Picture() looks for
        // it. Changing this text means changing that number.
        control->WriteText("Before ");
        wxImage picture(6, 4);
        picture.SetRGB(wxRect(0, 0, 6, 4), 20, 120, 20);
        control->WriteImage(picture, wxBITMAP_TYPE_PNG);
        control->WriteText(" after.");
        ASSERT_NE(nullptr, Picture());
        // Drops the commands recorded while writing the content, so that CanUndo() turns false
        // once the edit alone is undone.
        control->GetCommandProcessor()->ClearCommands();
    }
    void TearDown() override
    {
        // The runner is a static setting of the template and would otherwise answer dialogs in
        // later tests too.
        wxRichTextImageObjectTemplate::SetDialogRunner(nullptr);
        RichTextControlTest::TearDown();
    }

    // Looks the picture up afresh at each call, so that no test has to hold a pointer across an
    // edit or an undo. Null when the object at 7 is no picture.
    wxRichTextImage* Picture() const
    {
        return wxDynamicCast(control->GetBuffer().GetLeafObjectAtPosition(7), wxRichTextImage);
    }
    bool Edit()
    {
        wxRichTextSpecialObject special(&pictures, Picture());
        return pictures.EditProperties(control, special, Picture()->GetRange(), Picture());
    }

    wxRichTextImageObjectTemplate pictures;
};

TEST_F(PictureDialogTest, OKChangesThePictureAsOneUndoableStep)
{
    g_answer.width = 120;
    EXPECT_TRUE(Edit());
    EXPECT_TRUE(g_answer.shown);
    EXPECT_EQ("Picture Properties", g_answer.title);
    EXPECT_GE(g_answer.pages, 4) << "margins, size, borders and background at the least";
    EXPECT_EQ(wxTextAttrDimension(120, wxTEXT_ATTR_UNITS_PIXELS),
              Picture()->GetAttributes().GetTextBoxAttr().GetWidth());
    ASSERT_TRUE(control->CanUndo());
    // The menu label holds more than the command's name, so the name is searched for within it.
    EXPECT_NE(wxNOT_FOUND,
              control->GetCommandProcessor()->GetUndoMenuLabel().Find("Change Image Properties"));
    control->Undo();
    // The picture was written without a width, so undoing gives back an unset width, not a zero
    // one.
    EXPECT_FALSE(Picture()->GetAttributes().GetTextBoxAttr().GetWidth().IsValid());
    EXPECT_FALSE(control->CanUndo());
}

TEST_F(PictureDialogTest, CancelChangesNothingAndOnlyPicturesAreEdited)
{
    g_answer.width = 120;
    g_answer.button = wxID_CANCEL;
    EXPECT_FALSE(Edit());
    EXPECT_FALSE(Picture()->GetAttributes().GetTextBoxAttr().GetWidth().IsValid());
    EXPECT_FALSE(control->CanUndo());

    // Puts the button back to OK and clears the record of the first dialog. The refusal below then
    // comes from the object, a piece of text at position 0, and not from a cancel.
    g_answer = Answer();
    wxRichTextSpecialObject special;
    EXPECT_FALSE(pictures.EditProperties(control, special, wxRichTextRange(0, 1),
                                         control->GetBuffer().GetLeafObjectAtPosition(0)));
    EXPECT_FALSE(g_answer.shown);
}

// An older picture keeps its values as "object:" text in its link: looking at it moves them into the
// current form even when the dialog is cancelled; its link gives way to the target only on OK.
TEST_F(PictureDialogTest, AnOlderPictureMovesToTheCurrentForm)
{
    // The values expected below follow from this text: a Width of 2cm is 20 mm and so 200 tenths
    // of a millimetre, Alignment 'Right' becomes a float to the right, and URL is the link's real
    // target.
    const wxString legacy = "object:type='image-properties' Alt='A leaf' Width='2cm' Alignment='Right' "
                            "URL='http://example.org/leaf'";
    Picture()->GetAttributes().SetURL(legacy);
    g_answer.button = wxID_CANCEL;
    EXPECT_FALSE(Edit());
    EXPECT_EQ("A leaf", Picture()->GetProperties().GetPropertyString("Alt"));
    const wxTextBoxAttr& box = Picture()->GetAttributes().GetTextBoxAttr();
    EXPECT_EQ(wxTextAttrDimension(200, wxTEXT_ATTR_UNITS_TENTHS_MM), box.GetWidth());
    EXPECT_EQ(wxTEXT_BOX_ATTR_FLOAT_RIGHT, box.GetFloatMode());
    EXPECT_EQ(legacy, Picture()->GetAttributes().GetURL());

    // The picture now has its current values but still the old link text. OK replaces that text
    // with the target and must not lose the Alt value already moved.
    g_answer.button = wxID_OK;
    EXPECT_TRUE(Edit());
    EXPECT_EQ("http://example.org/leaf", Picture()->GetAttributes().GetURL());
    EXPECT_EQ("A leaf", Picture()->GetProperties().GetPropertyString("Alt"));

    // Without a target the link goes altogether.
    Picture()->GetAttributes().SetURL("object:type='image-properties' Alt='A leaf'");
    EXPECT_TRUE(Edit());
    EXPECT_FALSE(Picture()->GetAttributes().HasURL());
}

TEST_F(PictureDialogTest, ATitleGivenOnTheAdvancedPageIsOneUndoableStep)
{
    quobe::test::SmallPropertyRegistry registry;
    quobe::test::FactoryScope<quobe::test::ObjectPagesFactory> pages;
    g_answer.advancedTitle = "A green block";
    EXPECT_TRUE(Edit());
    EXPECT_TRUE(g_answer.advancedShown);
    EXPECT_EQ("A green block", Picture()->GetProperties().GetPropertyString("Title"));
    EXPECT_NE(wxNOT_FOUND,
              control->GetCommandProcessor()->GetUndoMenuLabel().Find("Change Image Properties"));
    control->Undo();
    // Undo takes the property out altogether and does not leave an empty title behind.
    EXPECT_EQ(wxNOT_FOUND, Picture()->GetProperties().Find("Title"));
    EXPECT_FALSE(control->CanUndo());
}

} // namespace
