// The link style dialog: states stored back through the controls (and copied to all four when
// asked), colour modes that follow what is typed, names unique among enabled styles, the row shown
// after a deletion, and the categories and the document default that follow renames and deletions.
#include "documents/wxRichTextLinkStyleDialog.h"

#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

using quobe::test::WaitFor;

// Each test drives a real dialog that works on the fixture's own style list through a pointer, so
// what the dialog stores is checked by reading m_styles. The document default is read back from
// the dialog's m_documentLinkStyle instead. Tests call the dialog's methods and set its controls
// directly; no modal loop runs.
class LinkStyleDialogTest : public testing::Test
{
protected:
    void TearDown() override
    {
        if (m_dialog)
            m_dialog->Destroy();
        // Destroy() on a top-level window only schedules the deletion. Waiting until no top-level
        // window is left keeps m_styles alive as long as a dialog points at it, and lets the next
        // test start without leftovers.
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }
    wxRichTextLinkStyleDialog& Open(const std::vector<wxString>& names, bool readOnly = false)
    {
        // Starts from a fresh list, since a test may open several dialogs in a row and the earlier
        // ones have changed the styles.
        m_styles = wxRichTextLinkStyles();
        for (const wxString& name : names) {
            wxRichTextLinkStyle style;
            style.m_name = name;
            m_styles.AddLinkStyle(style);
        }
        return OpenOnStyles(readOnly);
    }
    // On the styles as the test left them.
    wxRichTextLinkStyleDialog& OpenOnStyles(bool readOnly = false)
    {
        if (m_dialog)
            m_dialog->Destroy();
        m_dialog = new wxRichTextLinkStyleDialog;
        // The default constructor makes no window, so all inputs can be in place before Create
        // builds the controls and TransferDataToWindow fills them. Keep that order.
        m_dialog->m_linkStyles = &m_styles;
        // The ampersand is there on purpose: in a label a single one marks a keyboard shortcut, so
        // the dialog has to double it.
        m_dialog->m_documentName = "Tom & Jerry";
        m_dialog->m_documentLinkStyle = m_documentStyle;
        m_dialog->m_readOnly = readOnly;
        m_dialog->Create(nullptr);
        m_dialog->TransferDataToWindow();
        return *m_dialog;
    }
    // Asks the dialog's update handlers directly, without waiting for idle time or looking at the
    // control. A handler that never calls Enable() leaves GetSetEnabled() false, which counts as
    // enabled because wxWidgets would then leave the control alone.
    bool Enabled(int id)
    {
        wxUpdateUIEvent update(id);
        update.SetEventObject(m_dialog);
        m_dialog->GetEventHandler()->ProcessEvent(update);
        return !update.GetSetEnabled() || update.GetEnabled();
    }
    std::vector<wxString> Rows() const
    {
        std::vector<wxString> rows;
        for (unsigned i = 0; i < m_dialog->m_listCtrl->GetCount(); ++i)
            rows.push_back(m_dialog->m_listCtrl->GetString(i));
        return rows;
    }

    wxRichTextLinkStyles m_styles;
    wxString m_documentStyle;
    wxRichTextLinkStyleDialog* m_dialog = nullptr;
};

TEST_F(LinkStyleDialogTest, AnEmptyListShowsNothingAndDisablesTheEditingControls)
{
    wxRichTextLinkStyleDialog& dialog = Open(std::vector<wxString>{});
    EXPECT_EQ("Link Styles", dialog.GetTitle());
    EXPECT_EQ(-1, dialog.GetCurrentStyle());
    EXPECT_EQ("", dialog.m_previewText->GetLabel());
    // Adding has to stay possible here, while everything that works on a shown style is off.
    EXPECT_TRUE(Enabled(wxRichTextLinkStyleDialog::ID_ADD));
    for (int id : {wxRichTextLinkStyleDialog::ID_DELETE, wxRichTextLinkStyleDialog::ID_RENAME,
                   wxRichTextLinkStyleDialog::ID_UNDERLINING, wxRichTextLinkStyleDialog::ID_TEXT_COLOUR,
                   wxRichTextLinkStyleDialog::ID_ASSOCIATED_STYLES})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_EQ("Document: Tom && Jerry", dialog.m_documentLabel->GetLabel());
}

TEST_F(LinkStyleDialogTest, AStateIsStoredWhenLeftAndCopiedToAllWhenAsked)
{
    wxRichTextLinkStyleDialog& dialog = Open({"Plain"});
    EXPECT_EQ("Sample Link", dialog.m_previewText->GetLabel());
    EXPECT_TRUE(dialog.m_allStatesCtrl->GetValue()) << "a new style's states are alike";
    // The box starts ticked because the four states are equal. Left ticked, it would copy the
    // edits below to every state and the check on state 0 would fail.
    dialog.m_allStatesCtrl->SetValue(false);
    dialog.SelectState(2);
    dialog.m_underliningCtrl->SetSelection(wxRichTextLinkStyleSelector::ModeNone);
    dialog.m_boldCtrl->SetValue(true);
    // ChangeValue sends no text event, so this text can reach the style only if the dialog reads
    // the control when the state is left.
    dialog.m_cssCtrl->ChangeValue("cursor: pointer");
    dialog.m_associatedStylesCtrl->ChangeValue("Link Text");
    // Leaving state 2 is what stores its controls; up to here the edits exist only on screen.
    dialog.SelectState(0);
    // A reference into the list the dialog edits, so the later checks through it see what the next
    // state changes store.
    const wxRichTextLinkStyle& plain = m_styles.GetLinkStyle(0);
    EXPECT_EQ(wxRichTextLinkStyleSelector::ModeNone, plain.GetSelector(2).m_underliningMode);
    EXPECT_TRUE(plain.GetSelector(2).m_bold);
    EXPECT_EQ("cursor: pointer", plain.GetSelector(2).m_additionalProperties);
    EXPECT_FALSE(plain.GetSelector(0).m_bold) << "only the hover state";
    EXPECT_EQ("Link Text", plain.m_applyToStyles);
    EXPECT_FALSE(dialog.AllStatesEqual(0));

    dialog.SelectState(2);
    EXPECT_TRUE(dialog.m_boldCtrl->GetValue());
    // SetValue on a check box sends no event. The copying therefore happens at the next
    // SelectState, which leaves state 2 with the box ticked; state 3 turns bold without ever
    // having been shown.
    dialog.m_allStatesCtrl->SetValue(true);
    dialog.SelectState(1);
    EXPECT_TRUE(dialog.AllStatesEqual(0));
    EXPECT_TRUE(plain.GetSelector(3).m_bold);
}

TEST_F(LinkStyleDialogTest, ColourModesFollowWhatIsTypedAndChosen)
{
    wxRichTextLinkStyleDialog& dialog = Open({"Plain"});
    // Unlike ChangeValue, SetValue sends a text event, so it acts like typing: the mode changes to
    // specified and the preview is recoloured at once.
    dialog.m_textColourCtrl->SetValue("#00FF00");
    EXPECT_EQ(wxRichTextLinkStyleSelector::ModeSpecified, dialog.m_textColourModeCtrl->GetSelection());
    EXPECT_EQ(wxColour(0, 255, 0), dialog.m_previewText->GetForegroundColour());
    dialog.m_backgroundColourCtrl->SetValue("not a colour");
    EXPECT_EQ(wxRichTextLinkStyleSelector::ModeDefault, dialog.m_backgroundModeCtrl->GetSelection())
        << "an unreadable colour changes no mode";

    dialog.m_textColourModeCtrl->SetSelection(wxRichTextLinkStyleSelector::ModeNone);
    // Selecting an entry from code sends no event, so the one a user's choice would cause is built
    // and sent by hand.
    wxCommandEvent chosen(wxEVT_COMBOBOX, wxRichTextLinkStyleDialog::ID_TEXT_COLOUR_MODE);
    chosen.SetEventObject(dialog.m_textColourModeCtrl);
    dialog.GetEventHandler()->ProcessEvent(chosen);
    // Choosing no colour empties the text box too, and the preview falls back to black.
    EXPECT_EQ("", dialog.m_textColourCtrl->GetValue());
    EXPECT_EQ(*wxBLACK, dialog.m_previewText->GetForegroundColour());

    dialog.m_textColourCtrl->SetValue("red");
    // Stores the state on show without switching to another one. The colour is kept as typed,
    // "red", and not turned into a hex value.
    dialog.TransferDataFromWindow();
    const wxRichTextLinkStyleSelector& normal = m_styles.GetLinkStyle(0).GetSelector(0);
    EXPECT_EQ(wxRichTextLinkStyleSelector::ModeSpecified, normal.m_textColourMode);
    EXPECT_EQ("red", normal.m_textColour);
}

TEST_F(LinkStyleDialogTest, NamesAreUniqueAmongEnabledStylesByLetterCase)
{
    wxRichTextLinkStyleDialog& dialog = Open({"Internal", "Old"});
    // Disabled directly in the list, behind the dialog's back, so the name check must look at the
    // styles and not at the list's check marks.
    m_styles.GetLinkStyle(1).m_enabled = false;
    const wxString taken = "Sorry, that name is taken. Please choose another.";
    // Adding and renaming return the message to show, and an empty string when there is nothing to
    // complain about.
    EXPECT_EQ(taken, dialog.AddLinkStyle("Internal"));
    EXPECT_EQ("", dialog.AddLinkStyle("internal"));
    EXPECT_EQ("", dialog.AddLinkStyle("Old")) << "a disabled style's name is free";
    // An empty name gives no message but adds nothing either: the list below has four rows, not
    // five.
    EXPECT_EQ("", dialog.AddLinkStyle(""));
    EXPECT_EQ((std::vector<wxString>{"Internal", "Old", "internal", "Old"}), Rows());
    // The style added last becomes the shown one, and it starts enabled, hence the check mark.
    EXPECT_EQ(3, dialog.GetCurrentStyle());
    EXPECT_TRUE(dialog.m_listCtrl->IsChecked(3));

    dialog.SelectLinkStyle(2);
    // Row 2 is "internal", so the new name differs from its own only by case, yet it equals row
    // 0's exactly and is refused.
    EXPECT_EQ(taken, dialog.RenameShownLinkStyle("Internal"));
    EXPECT_EQ("", dialog.RenameShownLinkStyle("Inside"));
    EXPECT_EQ("Inside", m_styles.GetLinkStyle(2).m_name);
    EXPECT_EQ("Inside", dialog.m_listCtrl->GetString(2));
}

TEST_F(LinkStyleDialogTest, DeletingShowsTheRowTheRulesSay)
{
    // (styles, row deleted, row shown after)
    const struct
    {
        // In the rows with three styles the one above the deleted row is shown, or row 0 when the
        // first was deleted: deleting 2 shows 1. Deleting row 0 of two leaves one style but shows
        // none, which is -1.
        std::vector<wxString> names;
        int deleted;
        int shown;
    } rows[] = {{{"A"}, 0, -1},
                {{"A", "B"}, 0, -1},
                {{"A", "B", "C"}, 1, 0},
                {{"A", "B", "C"}, 2, 1},
                {{"A", "B", "C"}, 0, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.names.size() << " styles, row " << row.deleted);
        wxRichTextLinkStyleDialog& dialog = Open(row.names);
        dialog.SelectLinkStyle(row.deleted);
        ASSERT_TRUE(dialog.DeleteShownLinkStyle());
        EXPECT_EQ(row.names.size() - 1, m_styles.GetCount());
        // The dialog's own index and the list's selection are separate values and must agree.
        EXPECT_EQ(row.shown, dialog.GetCurrentStyle());
        EXPECT_EQ(row.shown, dialog.m_listCtrl->GetSelection());
    }
}

TEST_F(LinkStyleDialogTest, CategoriesAndTheDocumentDefaultFollowRenamesAndDeletions)
{
    m_documentStyle = "Blue";
    m_styles = wxRichTextLinkStyles();
    for (const char* name : {"Blue", "Red"}) {
        wxRichTextLinkStyle style;
        style.m_name = name;
        m_styles.AddLinkStyle(style);
    }
    m_styles.SetCategoryLinkStyle("Internal link", "Blue");
    // Lower case on purpose, to differ from the style's name "Red".
    m_styles.SetCategoryLinkStyle("External link", "red");
    wxRichTextLinkStyleDialog& dialog = OpenOnStyles();
    wxComboBox* internal = dialog.FindCategoryCtrl("Internal link");
    wxComboBox* external = dialog.FindCategoryCtrl("External link");
    ASSERT_NE(nullptr, internal);
    ASSERT_NE(nullptr, external);
    EXPECT_EQ("Blue", internal->GetValue());
    EXPECT_EQ("Red", external->GetValue()) << "a stored name in another letter case selects the style";
    EXPECT_EQ("(none)", dialog.FindCategoryCtrl("Cross-reference")->GetValue());
    EXPECT_EQ("Blue", dialog.m_documentStyleCtrl->GetValue());

    dialog.SelectLinkStyle(0);
    EXPECT_EQ("", dialog.RenameShownLinkStyle("Navy"));
    // One rename has to reach the stored category, the document default and the text in the box;
    // any one left behind would name a style that is gone.
    EXPECT_EQ("Navy", m_styles.GetCategoryLinkStyle("Internal link"));
    EXPECT_EQ("Navy", dialog.m_documentLinkStyle);
    EXPECT_EQ("Navy", internal->GetValue());

    ASSERT_TRUE(dialog.DeleteShownLinkStyle());
    // A deleted style leaves an empty name in the data, which the box shows as "(none)".
    EXPECT_EQ("", m_styles.GetCategoryLinkStyle("Internal link"));
    EXPECT_EQ("", dialog.m_documentLinkStyle);
    EXPECT_EQ("(none)", internal->GetValue());

    // "(none)" typed stores no style; a name that is no style is kept as typed.
    external->SetValue("(none)");
    // Checked with no transfer in between: the change of text alone stores the name.
    EXPECT_EQ("", m_styles.GetCategoryLinkStyle("External link"));
    external->SetValue("Future");
    EXPECT_EQ("Future", m_styles.GetCategoryLinkStyle("External link"));
    dialog.m_documentStyleCtrl->SetValue("Red");
    EXPECT_EQ("Red", dialog.m_documentLinkStyle);
}

TEST_F(LinkStyleDialogTest, StandardStylesAreAddedAndShown)
{
    wxRichTextLinkStyleDialog& dialog = Open(std::vector<wxString>{});
    dialog.AddStandardLinkStyles();
    ASSERT_EQ(2u, m_styles.GetCount());
    EXPECT_EQ(0, dialog.GetCurrentStyle());
    EXPECT_EQ(2u, dialog.m_listCtrl->GetCount());
    // The first standard style also becomes the one for internal links, with its box updated.
    EXPECT_EQ(m_styles.GetLinkStyle(0).m_name, dialog.FindCategoryCtrl("Internal link")->GetValue());
    EXPECT_EQ("#0000FF", dialog.m_textColourCtrl->GetValue());
}

TEST_F(LinkStyleDialogTest, ReadOnlyBrowsesAndPutsCheckMarksBack)
{
    wxRichTextLinkStyleDialog& dialog = Open({"One", "Two"}, true);
    for (int id : {wxRichTextLinkStyleDialog::ID_ADD, wxRichTextLinkStyleDialog::ID_STANDARD,
                   wxRichTextLinkStyleDialog::ID_DELETE, wxRichTextLinkStyleDialog::ID_BOLD,
                   wxRichTextLinkStyleDialog::ID_DOCUMENT_STYLE})
        EXPECT_FALSE(Enabled(id)) << id;
    // Check() flips the mark without an event. A click flips it first and reports it afterwards,
    // so the event is sent by hand after the flip.
    dialog.m_listCtrl->Check(1, false);
    wxCommandEvent toggled(wxEVT_CHECKLISTBOX, wxRichTextLinkStyleDialog::ID_LINK_STYLES);
    toggled.SetInt(1);
    toggled.SetEventObject(dialog.m_listCtrl);
    dialog.GetEventHandler()->ProcessEvent(toggled);
    // The handler can't prevent the flip, so it has to set the mark again and leave the style
    // enabled.
    EXPECT_TRUE(dialog.m_listCtrl->IsChecked(1));
    EXPECT_TRUE(m_styles.GetLinkStyle(1).m_enabled);
    dialog.SelectLinkStyle(1);
    EXPECT_EQ(1, dialog.m_listCtrl->GetSelection());
}

} // namespace
