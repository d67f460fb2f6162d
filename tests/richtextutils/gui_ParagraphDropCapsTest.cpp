#include "richtextutils/RichTextAttributeRecord.h"
#include "richtextutils/wxRichTextDropCapsPage.h"
#include "richtextutils/wxRichTextFormattingDialogEx.h"
#include "support/ModalDriver.h"

#include "EditorContainerFixtures.h"
#include "ObjectPageFixtures.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/richtext/richtextformatdlg.h>

#include <functional>

namespace {

using quobe::test::FactoryScope;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;

constexpr int kFormatParagraph = 7010;
const wxString kStale("Left By Another Dialog");

// The toolkit's pages and the drop capitals page, as the program's factory makes them.
class DropCapsFactory : public wxRichTextFormattingDialogFactory
{
public:
    wxPanel* CreatePage(int page, wxString& title, wxRichTextFormattingDialog* dialog) override
    {
        if (page != wxRICHTEXT_FORMAT_DROP_CAPS)
            return wxRichTextFormattingDialogFactory::CreatePage(page, title, dialog);
        title = "Drop Caps";
        return new wxRichTextDropCapsPage(dialog->GetBookCtrl(), wxID_ANY, wxDefaultPosition, wxSize(267, 277),
                                          wxTAB_TRAVERSAL);
    }
    int GetPageId(int i) const override
    {
        return i == wxRichTextFormattingDialogFactory::GetPageIdCount() ? wxRICHTEXT_FORMAT_DROP_CAPS
                                                                        : wxRichTextFormattingDialogFactory::GetPageId(i);
    }
    int GetPageIdCount() const override { return wxRichTextFormattingDialogFactory::GetPageIdCount() + 1; }
};

class ParagraphDropCapsTest : public quobe::test::EditorContainerTest<>
{
protected:
    void SetUp() override
    {
        EditorContainerTest::SetUp();
        m_ctrl->SetValue("Once upon a time.");
        m_ctrl->SetInsertionPoint(0);
        m_ctrl->GetCommandProcessor()->ClearCommands();
    }

    // Runs Format > Paragraph; the answer acts on its Drop Caps page and says which button ends it.
    bool FormatAnswering(const std::function<int(wxRichTextDropCapsPage&)>& answer)
    {
        bool seen = false;
        ModalDriver driver({[&] {
            auto* dialog = FindModalDialog<wxRichTextFormattingDialogEx>();
            if (!dialog)
                return false;
            auto* page = FindFormattingDialogPage<wxRichTextDropCapsPage>(*dialog);
            seen = page != nullptr;
            const int button = page ? answer(*page) : wxID_CANCEL;
            if (button == wxID_OK)
                dialog->TransferDataFromWindow();
            dialog->EndModal(button);
            return true;
        }});
        wxCommandEvent event(wxEVT_MENU, kFormatParagraph);
        event.SetEventObject(m_container);
        m_container->GetEventHandler()->ProcessEvent(event);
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

    FactoryScope<DropCapsFactory> factory;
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
    for (size_t i = 0; i < m_sheet->GetCharacterStyleCount(); ++i)
        EXPECT_NE(wxNOT_FOUND, offered.Index(m_sheet->GetCharacterStyle(i)->GetName()))
            << m_sheet->GetCharacterStyle(i)->GetName();
    wxRichTextDropCapsPage::SetCharacterStyleNames(wxArrayString());
}

} // namespace
