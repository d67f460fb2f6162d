// The formatting dialog's Drop Caps page: it shows a paragraph style's drop capitals, writes the
// writer's changes back into the style, turning them off clears them, and a read-only dialog shows
// every control disabled.
#include "app/qbRichTextFormattingDialogFactory.h"
#include "richtextutils/wxRichTextDropCapsPage.h"
#include "richtextutils/wxRichTextFormattingDialogEx.h"
#include "richtextutils/wxRichTextEnhancedFormattingDialogFactory.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/spinctrl.h>
#include <wx/richtext/richtextstyles.h>

namespace {

using quobe::test::WaitFor;

// Gives every test a paragraph style with drop capitals switched on: three lines, one character
// and the character style "Initial". It also sets up the dialog factory and the list of style
// names, both of which are static and have to be put back.
class DropCapsPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The factory decides which pages the dialog can build, so it must be in place before a
        // dialog is constructed. The toolkit takes ownership and deletes the one it replaces.
        wxRichTextFormattingDialog::SetFormattingDialogFactory(new qbRichTextFormattingDialogFactory);
        RichTextAttributeRecord record;
        // The flag marks the drop capital values as present in the record; the values themselves
        // are filled in below.
        record.m_flags = RichTextAttributeRecord::kDropCaps;
        record.m_dropCapsEnabled = true;
        record.m_dropCapsLineCount = 3;
        record.m_dropCapsCharCount = 1;
        record.m_dropCapsCharStyle = wxT("Initial");
        WriteStyleAdvancedAttributes(&m_definition, record);
        wxArrayString names;
        // The names are deliberately out of alphabetical order, so the page test can tell sorting
        // from plain copying.
        names.Add(wxT("Initial"));
        names.Add(wxT("Emphasis"));
        wxRichTextDropCapsPage::SetCharacterStyleNames(names);
    }
    void TearDown() override
    {
        // Installing the toolkit's plain factory deletes the one from SetUp, so later tests get
        // the standard pages.
        wxRichTextFormattingDialog::SetFormattingDialogFactory(new wxRichTextFormattingDialogFactory);
        wxRichTextDropCapsPage::SetCharacterStyleNames(wxArrayString());
        // Waits until no top-level window is left, so that windows still due for deletion don't
        // reach into the next test.
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }
    // Gives null both when the page has no control with this id and when the control is of another
    // type.
    template <class T> static T* Control(wxWindow* page, int id) { return wxDynamicCast(page->FindWindow(id), T); }

    wxRichTextParagraphStyleDefinition m_definition{wxT("Opening")};
};

TEST_F(DropCapsPageTest, TheStylesDropCapitalsAreShownAndChangesGoBackIntoTheStyle)
{
    // Three page flags are asked for, and the drop capitals page must come last, at index 2,
    // although its flag stands in the middle.
    wxRichTextFormattingDialogEx dialog(wxRICHTEXT_FORMAT_INDENTS_SPACING | wxRICHTEXT_FORMAT_DROP_CAPS | wxRICHTEXT_FORMAT_BACKGROUND,
                                        nullptr);
    wxBookCtrlBase* book = dialog.GetBookCtrl();
    ASSERT_EQ(3u, book->GetPageCount());
    EXPECT_EQ(wxT("Drop Caps"), book->GetPageText(2)) << "after the toolkit's pages, in the dialog's order";
    auto* page = FindFormattingDialogPage<wxRichTextDropCapsPage>(dialog);
    ASSERT_NE(nullptr, page);
    // The false holds back the update of the controls, so the TransferDataToWindow below is the
    // call that fills them.
    dialog.SetStyleDefinition(m_definition, nullptr, false);
    ASSERT_TRUE(dialog.TransferDataToWindow());
    EXPECT_TRUE(Control<wxCheckBox>(page, wxRichTextDropCapsPage::ID_DISPLAY)->GetValue());
    EXPECT_EQ(3, Control<wxSpinCtrl>(page, wxRichTextDropCapsPage::ID_LINES)->GetValue());
    auto* styles = Control<wxComboBox>(page, wxRichTextDropCapsPage::ID_CHARACTER_STYLE);
    EXPECT_EQ(wxT("Initial"), styles->GetValue());
    // Three entries come from two names, because the page puts "(none)" in front of them.
    ASSERT_EQ(3u, styles->GetCount());
    EXPECT_EQ(wxT("(none)"), styles->GetString(0));
    EXPECT_EQ(wxT("Emphasis"), styles->GetString(1)) << "sorted after (none)";

    Control<wxSpinCtrl>(page, wxRichTextDropCapsPage::ID_LINES)->SetValue(5);
    styles->SetValue(wxT("(none)"));
    ASSERT_TRUE(dialog.TransferDataFromWindow());
    // The result is read from the dialog's own style definition, not from the fixture's, as that
    // is where the dialog writes.
    RichTextAttributeRecord stored = ReadStyleAdvancedAttributes(dialog.GetStyleDefinition());
    EXPECT_TRUE(stored.HasDropCaps());
    EXPECT_EQ(5, stored.m_dropCapsLineCount);
    EXPECT_EQ(wxString(), stored.m_dropCapsCharStyle) << "(none) is stored as no style";

    // The second transfer starts from a style that has drop capitals with five lines, so it shows
    // that clearing the box removes stored values and doesn't merely leave them out.
    Control<wxCheckBox>(page, wxRichTextDropCapsPage::ID_DISPLAY)->SetValue(false);
    ASSERT_TRUE(dialog.TransferDataFromWindow());
    stored = ReadStyleAdvancedAttributes(dialog.GetStyleDefinition());
    EXPECT_FALSE(stored.HasDropCaps()) << "turned off, the style has no drop capitals";
}

TEST_F(DropCapsPageTest, TheControlsFollowTheDisplayBoxAndAReadOnlyDialogLocksThemAll)
{
    // A new dialog is made for each pass, so the box cleared in the first pass can't affect the
    // read-only one.
    for (const bool readOnly : {false, true}) {
        wxRichTextFormattingDialogEx dialog(wxRICHTEXT_FORMAT_DROP_CAPS, nullptr);
        dialog.SetReadOnly(readOnly);
        dialog.SetStyleDefinition(m_definition, nullptr, false);
        ASSERT_TRUE(dialog.TransferDataToWindow());
        auto* page = FindFormattingDialogPage<wxRichTextDropCapsPage>(dialog);
        ASSERT_NE(nullptr, page);
        // The controls are enabled and disabled by update events, which normally arrive in idle
        // time. The dialog isn't shown here, so they are sent by hand, down to the children.
        page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_EQ(!readOnly, page->FindWindow(wxRichTextDropCapsPage::ID_DISPLAY)->IsEnabled());
        EXPECT_EQ(!readOnly, page->FindWindow(wxRichTextDropCapsPage::ID_LINES)->IsEnabled());
        EXPECT_EQ(!readOnly, page->FindWindow(wxRichTextDropCapsPage::ID_CHARACTERS)->IsEnabled());
        EXPECT_FALSE(page->FindWindow(wxRichTextDropCapsPage::ID_WORDS)->IsEnabled()) << "the word box is clear";
        // The rest switches the display box off, which makes sense only where the controls were
        // enabled to begin with.
        if (readOnly)
            continue;
        Control<wxCheckBox>(page, wxRichTextDropCapsPage::ID_DISPLAY)->SetValue(false);
        page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_FALSE(page->FindWindow(wxRichTextDropCapsPage::ID_LINES)->IsEnabled());
        EXPECT_FALSE(page->FindWindow(wxRichTextDropCapsPage::ID_CSS)->IsEnabled());
    }
}

} // namespace
