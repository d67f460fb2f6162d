// The sequences editor: definitions shown and stored back through the controls, the sample caption,
// "(none)" standing for no style, the container styles cleared with their box, names unique by
// letter case, and deletion that shows the definition before.
#include "richtextutils/wxRichTextSequencesEditorDialog.h"

#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

using quobe::test::WaitFor;

// Holds one dialog per test in m_dialog. Open() overwrites that pointer, and TearDown() and
// Enabled() look at the last dialog opened, so a test that opens several must destroy each one
// before opening the next.
class SequencesEditorDialogTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Destroy() on a top-level window is deferred: wxWidgets deletes it later, in idle time.
        // The wait runs the event loop until no top-level window remains, so that a test never
        // starts with a window left by the one before. The pointer is null when a test opened
        // nothing.
        if (m_dialog)
            m_dialog->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }
    // Makes a dialog the way a caller would: the public members are the input and must be filled
    // before Create(). The returned reference is valid until the dialog is destroyed.
    wxRichTextSequencesEditorDialog& Open(const wxRichTextSequenceDefinitionList& list, bool readOnly = false,
                                          const wxString& select = wxString())
    {
        m_dialog = new wxRichTextSequencesEditorDialog;
        m_dialog->m_sequences = list;
        m_dialog->m_readOnly = readOnly;
        m_dialog->m_sequenceName = select;
        m_dialog->m_paragraphStyleNames = wxSplit("Caption,Figure,Wrapper", ',');
        m_dialog->m_boxStyleNames = wxSplit("Frame", ',');
        m_dialog->Create(nullptr);
        // The dialog is never shown here, so the initialising event that normally loads the
        // controls does not come. The transfer is called by hand, and from then on the first
        // definition, or the one named by select, is loaded.
        m_dialog->TransferDataToWindow();
        return *m_dialog;
    }
    // Asks for the enabled state of a control by sending the update event that wxWidgets would
    // send in idle time. If no handler calls Enable() on the event, GetSetEnabled() is false and
    // the control counts as enabled.
    bool Enabled(int id)
    {
        wxUpdateUIEvent update(id);
        update.SetEventObject(m_dialog);
        m_dialog->GetEventHandler()->ProcessEvent(update);
        return !update.GetSetEnabled() || update.GetEnabled();
    }
    // The standard definitions. The tests that use them rely on at least two entries, on one named
    // "Table" and on the first one having no container.
    static wxRichTextSequenceDefinitionList Defaults()
    {
        wxRichTextSequenceDefinitionList list;
        SetDefaultSequenceDefinitions(list);
        return list;
    }

    // Owned by wxWidgets once created: it goes away through Destroy(), not delete.
    wxRichTextSequencesEditorDialog* m_dialog = nullptr;
};

TEST_F(SequencesEditorDialogTest, TheSampleCaptionFollowsLabelNumberingAndLevel)
{
    wxRichTextSequenceDefinitionList list;
    list.Append(wxRichTextSequenceDefinition("Figure"));
    wxRichTextSequencesEditorDialog& dialog = Open(list);
    EXPECT_EQ("Sequences", dialog.GetTitle());
    EXPECT_EQ("Figure 1: Sample Caption", dialog.m_sampleCtrl->GetLabel());
    dialog.m_showLevelCtrl->SetValue(true);
    // wxCheckBox::SetValue() sends no event, so the click is sent by hand. The event carries no
    // checked state and is sent again below after unticking, so the handler has to read the box
    // itself.
    wxCommandEvent click(wxEVT_CHECKBOX, wxRichTextSequencesEditorDialog::ID_SEQUENCES_SHOW_LEVEL);
    dialog.GetEventHandler()->ProcessEvent(click);
    EXPECT_EQ("Figure 1.1: Sample Caption", dialog.m_sampleCtrl->GetLabel());

    // Each row is an index in the numbering choice and the caption it must give for number 1 at
    // level 1. Item 2 turns the last number into "i" and item 4 into "a". Item 0 drops the number
    // but leaves the level and its dot, hence "1.:".
    const struct
    {
        int item;
        const char* sample;
    } numbering[] = {{2, "Figure 1.i: Sample Caption"},
                     {3, "Figure 1.I: Sample Caption"},
                     {4, "Figure 1.a: Sample Caption"},
                     {5, "Figure 1.A: Sample Caption"},
                     {0, "Figure 1.: Sample Caption"}};
    for (const auto& row : numbering) {
        dialog.m_numberingCtrl->SetSelection(row.item);
        wxCommandEvent chosen(wxEVT_CHOICE, wxRichTextSequencesEditorDialog::ID_SEQUENCES_NUMBERING);
        // wxChoice::SetSelection() is silent too, so the sample would keep its old text without
        // this event.
        dialog.GetEventHandler()->ProcessEvent(chosen);
        EXPECT_EQ(row.sample, dialog.m_sampleCtrl->GetLabel());
    }
    // No label, no number, no separator: one space before the words.
    dialog.m_showLevelCtrl->SetValue(false);
    dialog.GetEventHandler()->ProcessEvent(click);
    // The numbering is still on item 0 from the last row, and the level is off, so just the label
    // and the separator are left to remove. wxTextCtrl::SetValue() sends a text event itself, so
    // nothing has to be sent by hand here.
    dialog.m_labelCtrl->SetValue("");
    dialog.m_labelSeparatorCtrl->SetValue("");
    EXPECT_EQ(" Sample Caption", dialog.m_sampleCtrl->GetLabel());
}

TEST_F(SequencesEditorDialogTest, ControlsStoreIntoTheDefinitionShownWhenLeavingIt)
{
    wxRichTextSequenceDefinitionList list = Defaults();
    // Changed before the dialog is opened, so that the second definition has a restart level to
    // show. Levels are stored from 0 and shown from 1: 9 appears as "10".
    list.Item(1).m_restartAtLevel = 9;
    wxRichTextSequencesEditorDialog& dialog = Open(list);
    ASSERT_EQ(list.GetCount(), dialog.m_listCtrl->GetCount());
    EXPECT_EQ(0, dialog.GetCurrentIndex());
    EXPECT_EQ("(none)", dialog.m_restartCtrl->GetStringSelection());
    EXPECT_EQ("Caption", dialog.m_captionStyleCtrl->GetValue());
    EXPECT_EQ("(none)", dialog.m_figureStyleCtrl->GetValue());

    // Setting a choice sends no event, so the dialog learns of this value when it reads the
    // controls on leaving the definition. Item 2 is level "2" on screen and is stored as 1,
    // because item 0 is "(none)".
    dialog.m_restartCtrl->SetSelection(2);
    dialog.m_positionCtrl->SetSelection(0);
    dialog.m_figureStyleCtrl->SetValue("Figure");
    // This name is not among the box style names given in Open(). The box accepts typed text, and
    // the name must not be lost or replaced.
    dialog.m_figureBoxStyleCtrl->SetValue("Typed Box");
    dialog.m_captionStyleCtrl->SetValue("(none)");
    dialog.m_insertBoxCtrl->SetValue(true);
    dialog.m_boxStyleCtrl->SetValue("Frame");
    dialog.m_boxParagraphStyleCtrl->SetValue("Wrapper");
    // Leaving row 0 must first store the controls into Item(0) and then load Item(1). In the other
    // order the values of the second definition would overwrite the first.
    dialog.SelectSequence(1);
    EXPECT_EQ("10", dialog.m_restartCtrl->GetStringSelection()) << "restart level 9 shows as 10";

    const wxRichTextSequenceDefinition& first = dialog.m_sequences.Item(0);
    EXPECT_EQ(1, first.m_restartAtLevel);
    EXPECT_EQ(0, first.m_position);
    EXPECT_EQ("Figure", first.m_figureParagraphStyle);
    EXPECT_EQ("Typed Box", first.m_imageStyle) << "a style the lists lack is kept";
    EXPECT_EQ("", first.m_paragraphStyle) << "(none) stores no style";
    EXPECT_TRUE(first.m_insertBox);
    EXPECT_EQ("Frame", first.m_boxStyle);
    EXPECT_EQ("Wrapper", first.m_boxParagraphStyle);

    // Unticking the container clears both of its styles, whatever the boxes still show.
    dialog.SelectSequence(0);
    EXPECT_EQ("Typed Box", dialog.m_figureBoxStyleCtrl->GetValue());
    // Silent, like any SetValue() of a check box, so the two style boxes still show "Frame" and
    // "Wrapper" when the values are stored. The clearing therefore has to happen in the storing
    // step.
    dialog.m_insertBoxCtrl->SetValue(false);
    // Stores the shown definition, as leaving it does, and also reports its name in
    // m_sequenceName. Row 1 was shown in between, so the name checked below follows the row shown
    // last.
    dialog.TransferDataFromWindow();
    EXPECT_FALSE(dialog.m_sequences.Item(0).m_insertBox);
    EXPECT_EQ("", dialog.m_sequences.Item(0).m_boxStyle);
    EXPECT_EQ("", dialog.m_sequences.Item(0).m_boxParagraphStyle);
    EXPECT_EQ(list.Item(0).m_name, dialog.m_sequenceName);
}

TEST_F(SequencesEditorDialogTest, OkWithoutEditsGivesTheListBack)
{
    const wxRichTextSequenceDefinitionList list = Defaults();
    wxRichTextSequencesEditorDialog& dialog = Open(list);
    // Each step loads one definition into the controls and stores the one before it. A value that
    // the controls could not show exactly would come back changed and break the comparison with
    // the untouched list.
    for (int i = 0; i < static_cast<int>(list.GetCount()); ++i)
        dialog.SelectSequence(i);
    dialog.TransferDataFromWindow();
    EXPECT_TRUE(dialog.m_sequences == list);
}

TEST_F(SequencesEditorDialogTest, TheFirstShownIsChosenByNameInAnyCase)
{
    const wxRichTextSequenceDefinitionList list = Defaults();
    const int table = FindSequenceDefinition(list, "Table");
    // Checked first, because -1 is also the index the dialog reports when nothing is shown, and
    // the comparisons below would then prove nothing.
    ASSERT_NE(-1, table);
    wxRichTextSequencesEditorDialog& dialog = Open(list, false, "TABLE");
    EXPECT_EQ(table, dialog.GetCurrentIndex());
    EXPECT_EQ(table, dialog.m_listCtrl->GetSelection());
}

TEST_F(SequencesEditorDialogTest, AddingKeepsNamesUniqueByLetterCaseAndDeletingShowsTheOneBefore)
{
    wxRichTextSequenceDefinitionList list;
    list.Append(wxRichTextSequenceDefinition("Figure"));
    wxRichTextSequencesEditorDialog& dialog = Open(list);
    // AddSequence() returns the message for the user, or an empty string when there is nothing to
    // report. An empty name is not an error but adds nothing either, which is why the count is
    // still 1 afterwards.
    EXPECT_EQ("Sorry, this name was already taken. Please choose another.", dialog.AddSequence("Figure"));
    EXPECT_EQ("", dialog.AddSequence(""));
    EXPECT_EQ(1u, dialog.m_sequences.GetCount());
    // Names are compared with their letter case here, so "figure" may stand beside "Figure".
    // Choosing the first definition by name, in contrast, ignores case.
    EXPECT_EQ("", dialog.AddSequence("figure"));
    EXPECT_EQ("", dialog.AddSequence("Plate"));
    ASSERT_EQ(3u, dialog.m_sequences.GetCount());
    // The definition added last becomes the shown one: "Figure" is 0, "figure" 1 and "Plate" 2.
    EXPECT_EQ(2, dialog.GetCurrentIndex());
    EXPECT_EQ("Plate", dialog.m_sequences.Item(2).m_label) << "a new definition is labelled by its name";
    EXPECT_EQ("Plate 1: Sample Caption", dialog.m_sampleCtrl->GetLabel());

    // Leaves an unsaved edit in the controls. Deleting "Plate" must drop it: if it were stored
    // after the row is gone, "Edited" would land in the "figure" definition that is shown next.
    dialog.m_labelCtrl->SetValue("Edited");
    EXPECT_TRUE(dialog.DeleteShownSequence());
    EXPECT_EQ(1, dialog.GetCurrentIndex());
    EXPECT_EQ("figure", dialog.m_listCtrl->GetString(1));
    EXPECT_EQ("figure", dialog.m_labelCtrl->GetValue());
    dialog.SelectSequence(0);
    // Row 0 has no row before it, so the index becomes -1 although "figure" is still in the list
    // and moves up to row 0.
    EXPECT_TRUE(dialog.DeleteShownSequence());
    EXPECT_EQ(-1, dialog.GetCurrentIndex()) << "after the first row none is shown";
    EXPECT_EQ("", dialog.m_sampleCtrl->GetLabel());
    ASSERT_EQ(1u, dialog.m_sequences.GetCount());
    EXPECT_EQ("figure", dialog.m_sequences.Item(0).m_name);
}

TEST_F(SequencesEditorDialogTest, EnablingFollowsReadOnlyTheShownDefinitionAndTheBox)
{
    using D = wxRichTextSequencesEditorDialog;
    wxRichTextSequencesEditorDialog& empty = Open(wxRichTextSequenceDefinitionList());
    EXPECT_TRUE(Enabled(D::ID_SEQUENCES_ADD));
    EXPECT_FALSE(Enabled(D::ID_SEQUENCES_DELETE));
    EXPECT_FALSE(Enabled(D::ID_SEQUENCES_LABEL));
    EXPECT_EQ("", empty.m_sampleCtrl->GetLabel());
    // m_dialog is about to be replaced, so this one is destroyed here; TearDown() would no longer
    // know it. The reference "empty" must not be used from here on.
    m_dialog->Destroy();

    wxRichTextSequencesEditorDialog& shown = Open(Defaults());
    EXPECT_TRUE(Enabled(D::ID_SEQUENCES_DELETE));
    EXPECT_TRUE(Enabled(D::ID_SEQUENCES_CAPTION_STYLE));
    EXPECT_FALSE(Enabled(D::ID_SEQUENCES_BOX_STYLE)) << "without the container";
    // No event is sent, so the box style controls become enabled because the update handler looks
    // at the check box each time it is asked.
    shown.m_insertBoxCtrl->SetValue(true);
    EXPECT_TRUE(Enabled(D::ID_SEQUENCES_BOX_PARAGRAPH_STYLE));
    m_dialog->Destroy();

    wxRichTextSequencesEditorDialog& readOnly = Open(Defaults(), true);
    for (int id : {D::ID_SEQUENCES_ADD, D::ID_SEQUENCES_DELETE, D::ID_SEQUENCES_NUMBERING,
                   D::ID_SEQUENCES_LABEL, D::ID_SEQUENCES_POSITION, D::ID_SEQUENCES_INSERT_BOX})
        EXPECT_FALSE(Enabled(id)) << id;
    // Read-only forbids changes, not looking: another row can still be selected, and the list
    // selection follows.
    readOnly.SelectSequence(1);
    EXPECT_EQ(1, readOnly.m_listCtrl->GetSelection()) << "the list can still be browsed";
}

} // namespace
