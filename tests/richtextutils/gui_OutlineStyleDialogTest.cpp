// The outline style dialog: each level travels between the style and the controls, edits of a
// level survive moving to another, read-only browsing changes nothing, and the style names come
// from the sheet handed in.
#include "richtextutils/wxRichTextOutlineStyleDialog.h"

#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

namespace {

using quobe::test::WaitFor;

// Holds the one dialog of a test and removes it afterwards. The tests work on the dialog's public
// controls and on its m_outlineStyle, moving values between them with the two transfer methods and
// ShowLevel().
class OutlineStyleDialogTest : public testing::Test
{
protected:
    void TearDown() override
    {
        if (m_dialog)
            m_dialog->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }
    // The style, the read-only flag and the sheet are set before Create() and
    // TransferDataToWindow(), so that both find them in place. The style is copied, so a test can
    // compare its own, untouched one with the dialog's afterwards.
    wxRichTextOutlineStyleDialog& Open(const wxRichTextOutlineStyle& style, bool readOnly = false,
                                       const wxRichTextStyleSheet* sheet = nullptr)
    {
        m_dialog = new wxRichTextOutlineStyleDialog;
        m_dialog->m_outlineStyle.Copy(style);
        m_dialog->m_readOnly = readOnly;
        if (sheet)
            m_dialog->m_styleSheet = *sheet;
        m_dialog->Create(nullptr);
        m_dialog->TransferDataToWindow();
        return *m_dialog;
    }
    bool Enabled(int id)
    {
        wxUpdateUIEvent update(id);
        update.SetEventObject(m_dialog);
        m_dialog->GetEventHandler()->ProcessEvent(update);
        // An id for which no handler sets an enabled state counts as enabled.
        return !update.GetSetEnabled() || update.GetEnabled();
    }

    wxRichTextOutlineStyleDialog* m_dialog = nullptr;
};

// The levels are those a new style starts with, and the tests rely on them: level 1 uses "Heading
// 1", level 3 "Heading 3" with three sublevels. ShowLevel() counts levels from 1 while GetItem()
// counts from 0, so level 3 is GetItem(2).
wxRichTextOutlineStyle NamedOutline()
{
    wxRichTextOutlineStyle style;
    style.m_name = "Outline";
    return style;
}

TEST_F(OutlineStyleDialogTest, TheNumberingChoiceMapsEachItemToItsBulletStyle)
{
    // The rows stand in the order of the choice's items, because the loop uses the row number as
    // the selection. The count is compared first, so an added item cannot go unnoticed.
    const struct
    {
        const char* item;
        int code;
    } rows[] = {{"(none)", wxTEXT_ATTR_BULLET_STYLE_NONE},
                {"1,2,3", wxTEXT_ATTR_BULLET_STYLE_ARABIC},
                {"i,ii,iii", wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER},
                {"I,II,III", wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER},
                {"a,b,c", wxTEXT_ATTR_BULLET_STYLE_LETTERS_LOWER},
                {"A,B,C", wxTEXT_ATTR_BULLET_STYLE_LETTERS_UPPER}};
    wxRichTextOutlineStyleDialog& dialog = Open(NamedOutline());
    EXPECT_EQ("Outline Style", dialog.GetTitle());
    ASSERT_EQ(WXSIZEOF(rows), dialog.m_numberingCtrl->GetCount());
    for (size_t i = 0; i < WXSIZEOF(rows); ++i) {
        SCOPED_TRACE(rows[i].item);
        EXPECT_EQ(rows[i].item, dialog.m_numberingCtrl->GetString(static_cast<unsigned>(i)));
        dialog.m_numberingCtrl->SetSelection(static_cast<int>(i));
        dialog.TransferDataFromWindow();
        // The dialog opens on level 1, so the transfer stores into item 0.
        EXPECT_EQ(rows[i].code, dialog.m_outlineStyle.GetItem(0).m_numberingStyle);
        // And back: the stored code selects its item.
        dialog.m_numberingCtrl->SetSelection(0);
        dialog.TransferDataToWindow();
        EXPECT_EQ(static_cast<int>(i), dialog.m_numberingCtrl->GetSelection());
    }
}

TEST_F(OutlineStyleDialogTest, EditsOfALevelSurviveMovingToAnotherAndBack)
{
    wxRichTextOutlineStyle style = NamedOutline();
    // Item 3 is level 4, whose separator is expected when that level is shown below.
    style.GetItem(3).m_separatorBefore = "Chapter ";
    wxRichTextOutlineStyleDialog& dialog = Open(style);
    EXPECT_EQ("Outline", dialog.m_nameCtrl->GetValue());
    EXPECT_EQ("Heading 1", dialog.m_paragraphStyleCtrl->GetValue());
    EXPECT_FALSE(Enabled(wxRichTextOutlineStyleDialog::ID_OUTLINE_SHOW_SUBLEVELS))
        << "level 1 shows no sublevels";

    dialog.ShowLevel(3);
    EXPECT_TRUE(Enabled(wxRichTextOutlineStyleDialog::ID_OUTLINE_SHOW_SUBLEVELS));
    EXPECT_EQ("Heading 3", dialog.m_paragraphStyleCtrl->GetValue());
    EXPECT_EQ(3, dialog.m_showSublevelsCtrl->GetValue());
    dialog.m_paragraphStyleCtrl->SetValue("Part Title");
    dialog.m_characterStyleCtrl->SetValue("Number");
    dialog.m_separatorAfterCtrl->SetValue(". ");
    dialog.m_startAtCtrl->SetValue(4);
    // Selection 3 is "I,II,III", which is stored as the upper-case Roman style checked at the end.
    dialog.m_numberingCtrl->SetSelection(3);

    // Moving on has to store the controls into level 3 before loading level 4; otherwise the edits
    // would be lost, as no transfer has been asked for yet.
    dialog.ShowLevel(4);
    EXPECT_EQ("Chapter ", dialog.m_separatorBeforeCtrl->GetValue());
    EXPECT_EQ("Heading 4", dialog.m_paragraphStyleCtrl->GetValue());
    dialog.ShowLevel(3);
    EXPECT_EQ("Part Title", dialog.m_paragraphStyleCtrl->GetValue()) << "level 3 as it was edited, before OK";
    EXPECT_EQ(". ", dialog.m_separatorAfterCtrl->GetValue());
    EXPECT_EQ(3, dialog.m_numberingCtrl->GetSelection());

    // Stores the level now shown, the third, and leaves its level number at 3.
    dialog.TransferDataFromWindow();
    const wxRichTextOutlineStyleItem& third = dialog.m_outlineStyle.GetItem(2);
    EXPECT_EQ("Part Title", third.m_paragraphStyle);
    EXPECT_EQ("Number", third.m_characterStyle);
    EXPECT_EQ(". ", third.m_separatorAfter);
    EXPECT_EQ(4, third.m_startAt);
    EXPECT_EQ(wxTEXT_ATTR_BULLET_STYLE_ROMAN_UPPER, third.m_numberingStyle);
    EXPECT_EQ(3, third.m_level);
    EXPECT_EQ("Outline", dialog.m_outlineStyle.m_name) << "the name cannot be changed";
}

TEST_F(OutlineStyleDialogTest, VisitingEveryLevelWithoutEditingChangesNothing)
{
    const wxRichTextOutlineStyle style = NamedOutline();
    wxRichTextOutlineStyleDialog& dialog = Open(style);
    // Each move stores the level being left and loads the next one, so a control that cut a value
    // down to its range would change the style without any edit.
    for (int level = 1; level <= 10; ++level)
        dialog.ShowLevel(level);
    // The tenth level is still in the controls, with no further move to store it.
    dialog.TransferDataFromWindow();
    EXPECT_TRUE(dialog.m_outlineStyle == style) << "the tenth level's ten sublevels fit the control";
}

TEST_F(OutlineStyleDialogTest, ReadOnlyBrowsesLevelsWithEveryEditingControlDisabled)
{
    wxRichTextOutlineStyleDialog& dialog = Open(NamedOutline(), true);
    // The sublevels control is missing from this list because at level 1 it is off in an editable
    // dialog too; it is checked at level 2 instead.
    for (int id : {wxRichTextOutlineStyleDialog::ID_OUTLINE_NUMBERING,
                   wxRichTextOutlineStyleDialog::ID_OUTLINE_PARAGRAPH_STYLE,
                   wxRichTextOutlineStyleDialog::ID_OUTLINE_CHARACTER_STYLE,
                   wxRichTextOutlineStyleDialog::ID_OUTLINE_SEPARATOR_BEFORE,
                   wxRichTextOutlineStyleDialog::ID_OUTLINE_SEPARATOR_AFTER,
                   wxRichTextOutlineStyleDialog::ID_OUTLINE_START_AT})
        EXPECT_FALSE(Enabled(id)) << id;
    dialog.ShowLevel(2);
    EXPECT_FALSE(Enabled(wxRichTextOutlineStyleDialog::ID_OUTLINE_SHOW_SUBLEVELS));
    EXPECT_EQ("Heading 2", dialog.m_paragraphStyleCtrl->GetValue());
}

TEST_F(OutlineStyleDialogTest, StyleNamesComeSortedFromTheSheetAndTypedNamesAreKept)
{
    wxRichTextStyleSheet sheet;
    // Both kinds of style are added out of order, "Title" before "Heading 1" and "Strong" before
    // "Emphasis", so the positions checked below come from sorting. The sheet takes ownership of
    // the definitions.
    sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Title"));
    sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Heading 1"));
    sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Strong"));
    sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Emphasis"));
    wxRichTextOutlineStyleDialog& dialog = Open(NamedOutline(), false, &sheet);
    ASSERT_EQ(2u, dialog.m_paragraphStyleCtrl->GetCount());
    EXPECT_EQ("Heading 1", dialog.m_paragraphStyleCtrl->GetString(0));
    EXPECT_EQ("Title", dialog.m_paragraphStyleCtrl->GetString(1));
    ASSERT_EQ(2u, dialog.m_characterStyleCtrl->GetCount());
    EXPECT_EQ("Emphasis", dialog.m_characterStyleCtrl->GetString(0));
    // The box takes free text, so a name that the sheet does not list is stored as typed.
    dialog.m_paragraphStyleCtrl->SetValue("Not In Sheet");
    dialog.TransferDataFromWindow();
    EXPECT_EQ("Not In Sheet", dialog.m_outlineStyle.GetItem(0).m_paragraphStyle);
}

TEST_F(OutlineStyleDialogTest, ALevelBeyondAShortStyleStoresNothing)
{
    wxRichTextOutlineStyle shortStyle = NamedOutline();
    // Removes the levels a new style starts with, so that the style has level 1 and nothing else.
    shortStyle.ClearItems();
    wxRichTextOutlineStyleItem only;
    only.m_level = 1;
    only.m_separatorBefore = "Book ";
    shortStyle.AddItem(only);
    wxRichTextOutlineStyleDialog& dialog = Open(shortStyle);
    // Level 5 has no item, so there is nothing to load and the controls still show "Book " from
    // level 1.
    dialog.ShowLevel(5);
    EXPECT_EQ("Book ", dialog.m_separatorBeforeCtrl->GetValue())
        << "the controls keep the level shown before";
    dialog.m_separatorBeforeCtrl->SetValue("Lost ");
    // The text typed at level 5 must neither add an item nor land in level 1, whose values the
    // controls were still showing: the count stays 1 and the separator stays "Book ".
    dialog.TransferDataFromWindow();
    ASSERT_EQ(1u, dialog.m_outlineStyle.GetCount());
    EXPECT_EQ("Book ", dialog.m_outlineStyle.GetItem(0).m_separatorBefore);
}

} // namespace
