#include "richtextutils/templates/wxRichTextMediaObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include "ControlFixture.h"
#include "ObjectPageFixtures.h"

#include "richtextutils/wxRichTextObjectPropertiesPage.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextformatdlg.h>

namespace {

using quobe::test::RichTextControlTest;

// What the stand-in user does in the Media Object Properties dialog.
struct Answer
{
    int button = wxID_OK;
    int width = 0;
    wxString title;
    // Set on the Advanced page, when the dialog has one.
    wxString advancedClass;
};
Answer g_answer;

int AnswerDialog(wxRichTextFormattingDialog& dialog)
{
    g_answer.title = dialog.GetTitle();
    if (g_answer.width > 0)
        dialog.GetAttributes().GetTextBoxAttr().GetWidth().SetValue(g_answer.width, wxTEXT_ATTR_UNITS_PIXELS);
    auto* advanced = FindFormattingDialogPage<wxRichTextObjectPropertiesPage>(dialog);
    if (advanced && !g_answer.advancedClass.empty())
        advanced->GetPropertyData().GetProperties().SetString("Class", g_answer.advancedClass);
    return g_answer.button;
}

class MediaDialogTest : public RichTextControlTest
{
protected:
    void SetUp() override
    {
        RichTextControlTest::SetUp();
        g_answer = Answer();
        registry.Add(media = new wxRichTextMediaObjectTemplate);
        registry.BuildIndex();
        wxRichTextMediaObjectTemplate::SetDialogRunner(AnswerDialog);
        control->WriteText("Watch ");
        wxRichTextSpecialObject special(media);
        wxRichTextMediaInfo info;
        info.m_fileName = "films/sea.mp4";
        info.WriteToObject(special);
        ASSERT_TRUE(media->InsertIntoControl(control, wxRichTextRange(6, 6), special));
        ASSERT_NE(nullptr, Field());
        control->GetCommandProcessor()->ClearCommands();
    }
    void TearDown() override
    {
        wxRichTextMediaObjectTemplate::SetDialogRunner(nullptr);
        RichTextControlTest::TearDown();
    }

    wxRichTextField* Field() const
    {
        return wxDynamicCast(control->GetBuffer().GetLeafObjectAtPosition(6), wxRichTextField);
    }
    bool Edit()
    {
        wxRichTextSpecialObject special(&registry, Field());
        return media->EditProperties(control, special, Field()->GetRange(), Field());
    }
    wxRichTextMediaInfo Stored() const
    {
        wxRichTextMediaInfo info;
        info.ReadFromProperties(Field()->GetProperties(), Field());
        return info;
    }

    wxRichTextSpecialObjectTemplates registry;
    wxRichTextMediaObjectTemplate* media = nullptr;
};

TEST_F(MediaDialogTest, AChangedSizeReplacesTheObjectAsOneUndoableStep)
{
    EXPECT_EQ("sea.mp4", Field()->GetProperties().GetPropertyString("FieldValueLabel"));
    g_answer.width = 320;
    EXPECT_TRUE(Edit());
    EXPECT_EQ("Media Object Properties", g_answer.title);
    EXPECT_EQ(wxTextAttrDimension(320, wxTEXT_ATTR_UNITS_PIXELS),
              Stored().m_attributes.GetTextBoxAttr().GetWidth());
    EXPECT_EQ("films/sea.mp4", Stored().m_fileName);
    ASSERT_TRUE(control->CanUndo());
    EXPECT_NE(wxNOT_FOUND,
              control->GetCommandProcessor()->GetUndoMenuLabel().Find("Change Media Object Properties"));
    control->Undo();
    EXPECT_FALSE(Stored().m_attributes.GetTextBoxAttr().GetWidth().IsValid());
}

TEST_F(MediaDialogTest, NothingChangedOrCancelledLeavesNoStep)
{
    EXPECT_TRUE(Edit());
    EXPECT_FALSE(control->CanUndo());
    g_answer.width = 320;
    g_answer.button = wxID_CANCEL;
    EXPECT_FALSE(Edit());
    EXPECT_FALSE(control->CanUndo());
    EXPECT_FALSE(Stored().m_attributes.GetTextBoxAttr().GetWidth().IsValid());
}

TEST_F(MediaDialogTest, AClassGivenOnTheAdvancedPageAloneIsOneUndoableStep)
{
    quobe::test::SmallPropertyRegistry properties;
    quobe::test::FactoryScope<quobe::test::ObjectPagesFactory> pages;
    g_answer.advancedClass = "film";
    EXPECT_TRUE(Edit());
    EXPECT_EQ("film", Field()->GetProperties().GetPropertyString("Class"));
    EXPECT_EQ("films/sea.mp4", Stored().m_fileName);
    control->Undo();
    EXPECT_EQ("", Field()->GetProperties().GetPropertyString("Class"));
    EXPECT_FALSE(control->CanUndo());
}

} // namespace
