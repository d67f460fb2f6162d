/*
 * Plays a user in the Format > Paragraph dialog and checks what the Drop Caps page does to a
 * one-paragraph text and its undo history. A test passes FormatAnswering a callback that works on
 * the live page and returns the button id ending the dialog. Whether drop capitals were applied is
 * then read from the properties of the buffer's first paragraph, not from the dialog. The last
 * test instead looks at the style names the open page offers.
 */
#include "richtextutils/RichTextAttributeRecord.h"
#include "richtextutils/wxRichTextDropCapsPage.h"
#include "richtextutils/wxRichTextFormattingDialogEx.h"
#include "support/ModalDriver.h"

#include "EditorContainerFixtures.h"
#include "ParagraphFormattingFixtures.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/richtext/richtextformatdlg.h>

#include <functional>

namespace {

using quobe::test::FactoryScope;

const wxString kStale("Left By Another Dialog");

class ParagraphDropCapsTest : public quobe::test::EditorContainerTest<>
{
protected:
    void SetUp() override
    {
        EditorContainerTest::SetUp();
        m_ctrl->SetValue("Once upon a time.");
        m_ctrl->SetInsertionPoint(0);
        // SetValue may leave commands behind; with the history emptied here, CanUndo() later tells
        // only of steps the dialog made.
        m_ctrl->GetCommandProcessor()->ClearCommands();
    }

    // Runs Format > Paragraph; the answer acts on its Drop Caps page and says which button ends it.
    bool FormatAnswering(const std::function<int(wxRichTextDropCapsPage&)>& answer)
    {
        // Stays false when the dialog never runs as well as when it lacks the page, so a true
        // result proves that the answer was called.
        bool seen = false;
        quobe::test::FormatParagraph(m_container, [&](wxRichTextFormattingDialogEx& dialog) {
            auto* page = FindFormattingDialogPage<wxRichTextDropCapsPage>(dialog);
            seen = page != nullptr;
            return page ? answer(*page) : wxID_CANCEL;
        });
        return seen;
    }
    RichTextAttributeRecord ParagraphRecord() const
    {
        RichTextAttributeRecord record;
        ReadAdvancedAttributes(record, m_ctrl->GetBuffer().GetChild(0)->GetProperties());
        return record;
    }
    static void TurnOn(wxRichTextDropCapsPage& page)
    {
        wxDynamicCast(page.FindWindow(wxRichTextDropCapsPage::ID_DISPLAY), wxCheckBox)->SetValue(true);
    }

    FactoryScope<quobe::test::ParagraphPagesFactory> factory;
};

TEST_F(ParagraphDropCapsTest, DropCapitalsGivenThereAreOneUndoStepOnTheParagraph)
{
    ASSERT_TRUE(FormatAnswering([](wxRichTextDropCapsPage& page) {
        TurnOn(page);
        return wxID_OK;
    }));
    EXPECT_TRUE(ParagraphRecord().HasDropCaps());
    EXPECT_TRUE(ParagraphRecord().m_dropCapsEnabled);
    EXPECT_EQ("Once upon a time.", m_ctrl->GetValue());
    ASSERT_TRUE(m_ctrl->CanUndo());
    m_ctrl->Undo();
    EXPECT_FALSE(ParagraphRecord().m_dropCapsEnabled);
    // A single Undo has emptied the history, so ticking the box was recorded as one step.
    EXPECT_FALSE(m_ctrl->CanUndo());

    // Reopened on a paragraph with drop capitals, the page shows them.
    m_ctrl->Redo();
    FormatAnswering([](wxRichTextDropCapsPage& page) {
        EXPECT_TRUE(wxDynamicCast(page.FindWindow(wxRichTextDropCapsPage::ID_DISPLAY), wxCheckBox)->GetValue());
        return wxID_CANCEL;
    });
}

TEST_F(ParagraphDropCapsTest, CancelOrNoChangeLeavesNoUndoStep)
{
    // Cancel is pressed with the box ticked, OK with the page untouched. Both rounds share one
    // control, so a step left by the first would also show in the second.
    for (const int button : {wxID_CANCEL, wxID_OK}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(FormatAnswering([button](wxRichTextDropCapsPage& page) {
            if (button == wxID_CANCEL)
                TurnOn(page);
            return button;
        }));
        EXPECT_FALSE(ParagraphRecord().m_dropCapsEnabled);
        EXPECT_FALSE(m_ctrl->CanUndo());
    }
}

TEST_F(ParagraphDropCapsTest, ThePageOffersTheCharacterStylesOfTheText)
{
    // What another dialog left behind is not offered here.
    wxRichTextDropCapsPage::SetCharacterStyleNames(wxArrayString(1, &kStale));
    m_sheet->AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Initial Letter"));
    m_sheet->AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Capital"));
    wxArrayString offered;
    ASSERT_TRUE(FormatAnswering([&](wxRichTextDropCapsPage& page) {
        offered = wxDynamicCast(page.FindWindow(wxRichTextDropCapsPage::ID_CHARACTER_STYLE), wxComboBox)->GetStrings();
        return wxID_CANCEL;
    }));
    EXPECT_EQ(wxNOT_FOUND, offered.Index(kStale));
    // Goes through the whole sheet rather than the two names added above, so styles the sheet
    // already held must be offered too.
    for (size_t i = 0; i < m_sheet->GetCharacterStyleCount(); ++i)
        EXPECT_NE(wxNOT_FOUND, offered.Index(m_sheet->GetCharacterStyle(i)->GetName()))
            << m_sheet->GetCharacterStyle(i)->GetName();
    // The names are set through a static function and would outlast this test, so the list is
    // emptied for whichever test runs next.
    wxRichTextDropCapsPage::SetCharacterStyleNames(wxArrayString());
}

} // namespace
