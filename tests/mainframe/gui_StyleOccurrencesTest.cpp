// Show Occurrences of the styles palette, through the main window: the inspector's formatting view
// is set to the one style alone, shown, and lists each place the style stands in the section.
#include "MainFrameProjectTest.h"

#include "mainframe/qbInspectorItemBuilders.h"
#include "mainframe/MessageLinkHandler.h"
#include "mainframe/qbAdvancedFindDialog.h"
#include "mainframe/qbInspectorPane.h"
#include "mainframe/qbQuobeInspectorPaletteHandler.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>

namespace quobe::test {
namespace {

class StyleOccurrencesTest : public MainFrameProjectTest
{
protected:
    void SetUp() override
    {
        MainFrameProjectTest::SetUp();
        CreateCurrentProject("Styles.quobe");
        m_section = Add(*m_project, m_project->GetContentFolder(), "text-section-document", "Harbour");
        ASSERT_TRUE(m_manager->ShowDocumentInMainFrame(m_section, true));
        m_ctrl = Editor(m_section);
        ASSERT_NE(nullptr, m_ctrl);
        m_ctrl->SetValue("Harbour\nThe boats came in.\nNight\nLights on the water.");
        for (long at : {0L, 27L}) {
            m_ctrl->SetSelection(at, at + 2);
            m_ctrl->ApplyStyle(m_ctrl->GetStyleSheet()->FindParagraphStyle(wxT("Heading 1")));
        }
        m_ctrl->SelectNone();
    }

    void TearDown() override
    {
        for (qbInspectorFormattingOption& option : qbQuobeInspectorPaletteHandler::Get().GetFormattingOptions())
            option = qbInspectorFormattingOption{option.name, option.label, {}, {}, option.kind, false};
        MainFrameProjectTest::TearDown();
    }

    tsDocument* m_section = nullptr;
    wxRichTextCtrl* m_ctrl = nullptr;
};

TEST_F(StyleOccurrencesTest, TheInspectorListsTheStyleAloneWhereItStands)
{
    // An option ticked earlier is cleared with the rest.
    for (qbInspectorFormattingOption& option : qbQuobeInspectorPaletteHandler::Get().GetFormattingOptions()) {
        if (option.kind == qbInspectorFormattingOption::DirectCharacterFormatting)
            option.enabled = true;
    }
    ASSERT_FALSE(m_frame->IsInspectorShown());
    ASSERT_TRUE(m_frame->ShowStyleOccurrences(qbInspectorFormattingOption::ParagraphStyleName, wxT("Heading 1")));
    EXPECT_TRUE(m_frame->IsInspectorShown());
    qbRichTextInspectorPalettePanel* inspector = m_frame->GetInspector();
    EXPECT_EQ("formatting", inspector->GetCurrentView());
    for (const qbInspectorFormattingOption& option : qbQuobeInspectorPaletteHandler::Get().GetFormattingOptions()) {
        SCOPED_TRACE(option.kind);
        EXPECT_EQ(option.kind == qbInspectorFormattingOption::ParagraphStyleName, option.enabled);
        EXPECT_EQ(option.kind == qbInspectorFormattingOption::ParagraphStyleName ? "Heading 1" : "",
                  option.styleNames);
    }
    std::vector<long> starts;
    for (const auto& item : inspector->GetItems())
        starts.push_back(item->m_rangeStart);
    EXPECT_EQ((std::vector<long>{0, 27}), starts);

    // Another style replaces the first.
    ASSERT_TRUE(m_frame->ShowStyleOccurrences(qbInspectorFormattingOption::ParagraphStyleName, wxT("Normal")));
    EXPECT_EQ(2u, inspector->GetItems().GetCount());
    EXPECT_FALSE(m_frame->ShowStyleOccurrences(qbInspectorFormattingOption::ParagraphStyleName, wxString()));
}

// A message's "show-inspector" link: the inspector with the view it names; an unknown name keeps
// the view shown.
TEST_F(StyleOccurrencesTest, AMessageLinkShowsTheInspectorAtItsView)
{
    ASSERT_FALSE(m_frame->IsInspectorShown());
    EXPECT_TRUE(HandleMessageLink(m_project.get(), "show-inspector:images"));
    EXPECT_TRUE(m_frame->IsInspectorShown());
    EXPECT_EQ("images", m_frame->GetInspector()->GetCurrentView());
    EXPECT_TRUE(HandleMessageLink(m_project.get(), "show-inspector:nothing"));
    EXPECT_EQ("images", m_frame->GetInspector()->GetCurrentView());
}

// A message's "find-paragraph-style" link: the project-wide find dialog looks for that style alone.
TEST_F(StyleOccurrencesTest, AMessageLinkSetsTheFindDialogToTheStyle)
{
    EXPECT_TRUE(HandleMessageLink(m_project.get(), "find-paragraph-style:Heading 1"));
    qbAdvancedFindDialog* dialog = qbAdvancedFindDialog::Get();
    ASSERT_NE(nullptr, dialog);
    EXPECT_EQ("Heading 1", dialog->GetCriteria().GetSearchParagraphStyle());
    EXPECT_EQ(wxUint32(wxRichTextAdvancedFindPreset::FindParagraphStyle), dialog->GetCriteria().GetFlags());
    EXPECT_EQ("", dialog->GetFindTextCtrl()->GetValue());
    dialog->Destroy();
    wxTheApp->Yield(true);
}

} // namespace
} // namespace quobe::test

