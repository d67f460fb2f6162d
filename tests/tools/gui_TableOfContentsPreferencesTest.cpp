// The settings of one table of contents in their panel: each level keeps what was typed for it
// when another is edited, a kind chosen gives its defaults, the range and the kind read back as
// they were stored, and a read-only panel edits nothing.
#include "project/wxTOCInfo.h"
#include "support/GuiTestSupport.h"
#include "tools/qbTableOfContentsPreferencesDialog.h"
#include "tools/qbTableOfContentsPreferencesPanel.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include <memory>

namespace {

using Panel = qbTableOfContentsPreferencesPanel;

// The dialog edits m_info through a pointer, and the tests compare its controls with that object.
// m_info is declared before m_dialog, so the dialog is destroyed first and its pointer stays valid
// for as long as it lives. The panel belongs to the dialog.
class PreferencesPanelTest : public ::testing::Test
{
protected:
    PreferencesPanelTest()
    {
        // The tests count on the defaults set here, such as "Heading 1*" as the matching style of
        // the first level.
        m_info.Reset();
        m_dialog = std::make_unique<qbTableOfContentsPreferencesDialog>(&m_info, nullptr, nullptr);
        m_panel = m_dialog->GetPanel();
    }
    // The cast gives null both for an id that is not found and for a control of another class; the
    // failure message then names the id.
    template <typename T> T* Control(int id)
    {
        T* control = wxDynamicCast(m_panel->FindWindow(id), T);
        EXPECT_NE(nullptr, control) << id;
        return control;
    }
    bool Enabled(int id)
    {
        wxWindow* control = m_panel->FindWindow(id);
        // The update event is sent at once, as no idle time comes while a test runs.
        control->UpdateWindowUI();
        return control->IsEnabled();
    }

    wxTOCInfo m_info;
    std::unique_ptr<qbTableOfContentsPreferencesDialog> m_dialog;
    Panel* m_panel = nullptr;
};

TEST_F(PreferencesPanelTest, EachLevelKeepsWhatWasTypedForItWhenAnotherIsEdited)
{
    m_dialog->TransferDataToWindow();
    EXPECT_EQ("Heading 1*", Control<wxComboBox>(Panel::ID_MATCH_STYLE)->GetValue());
    Control<wxComboBox>(Panel::ID_MATCH_STYLE)->SetValue("Chapter*|Part*");
    // SetCurrentLevel counts from 1 and GetLevel from 0, so level 2 here is GetLevel(1) in the
    // settings. Changing the level first stores the fields of the one being left, then shows those
    // of the new one.
    m_panel->SetCurrentLevel(2);
    EXPECT_EQ("Heading 2*", Control<wxComboBox>(Panel::ID_MATCH_STYLE)->GetValue());
    EXPECT_EQ("Chapter*|Part*", m_info.GetLevel(0).m_matchStyle) << "level 1 kept on leaving it";
    m_panel->SetCurrentLevel(6);
    Control<wxComboBox>(Panel::ID_LEVEL_STYLE)->SetValue("Small Entry");
    m_panel->SetCurrentLevel(1);
    EXPECT_EQ("Chapter*|Part*", Control<wxComboBox>(Panel::ID_MATCH_STYLE)->GetValue());
    EXPECT_EQ("Small Entry", m_info.GetLevel(5).m_styleName) << "the sixth level is edited";
    Control<wxSpinCtrl>(Panel::ID_MAX_LEVELS)->SetValue(5);
    // ChangeValue raises no event, so the title gets into the settings by the transfer below.
    Control<wxTextCtrl>(Panel::ID_TITLE)->ChangeValue("Contents");
    m_dialog->TransferDataFromWindow();
    EXPECT_EQ(5, m_info.m_maxLevels);
    EXPECT_EQ("Contents", m_info.GetTitle());
}

// The choice is the position in the kind control; the other values are what selecting it should
// leave in the settings.
struct KindCase
{
    int choice;
    const char* kind;
    const char* name;
    int maxLevels;
    const char* guideType;
    const char* match;
    bool optimise;
};

TEST_F(PreferencesPanelTest, AKindChosenGivesItsNameLevelsGuideTypeAndMatchingStyle)
{
    // Position 0 comes last, so going back to a table of contents has to undo what the index kinds
    // set: levels from 1 to 3, guide type from empty to "toc", link optimising from false to true.
    const KindCase cases[] = {
        {1, "illustration-index", "Illustration Index", 1, "loi", "Picture Caption*", false},
        {2, "table-index", "Table Index", 1, "lot", "Table Caption*", false},
        {3, "custom-index", "Custom Index", 1, "", "Heading 1*", false},
        {0, "table-of-contents", "Table of Contents", 3, "toc", "Heading 1*", true},
    };
    m_dialog->TransferDataToWindow();
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        wxChoice* type = Control<wxChoice>(Panel::ID_TABLE_TYPE);
        type->SetSelection(c.choice);
        // Selecting in a choice control from code sends no event, so it is sent by hand with the
        // same position in it.
        wxCommandEvent chosen(wxEVT_CHOICE, Panel::ID_TABLE_TYPE);
        chosen.SetEventObject(type);
        chosen.SetInt(c.choice);
        type->GetEventHandler()->ProcessEvent(chosen);
        // The settings are read without a transfer from the window, because the handler writes
        // them directly.
        EXPECT_EQ(c.kind, m_info.m_indexType);
        EXPECT_EQ(c.name, m_info.m_name);
        EXPECT_EQ(c.name, m_info.GetTitle());
        EXPECT_EQ(c.maxLevels, m_info.m_maxLevels);
        EXPECT_EQ(c.guideType, m_info.m_guideType);
        EXPECT_EQ(c.match, m_info.GetLevel(0).m_matchStyle);
        EXPECT_EQ(c.optimise, m_info.m_optimiseLinks);
        EXPECT_EQ(c.name, Control<wxTextCtrl>(Panel::ID_TABLE_NAME)->GetValue()) << "shown at once";
    }
}

TEST_F(PreferencesPanelTest, NoRangeShowsTheWholeProjectAndAnUnknownKindReadsAsTheFirst)
{
    // The unknown kind is shown as position 0. Reading the controls back then replaces the stored
    // text by that position's kind, "table-of-contents".
    m_info.m_indexType = "something-else";
    m_dialog->TransferDataToWindow();
    EXPECT_TRUE(Control<wxRadioButton>(Panel::ID_WHOLE_PROJECT)->GetValue());
    EXPECT_TRUE(Control<wxTextCtrl>(Panel::ID_RANGE_START_TEXT)->GetValue().empty());
    EXPECT_EQ(0, Control<wxChoice>(Panel::ID_TABLE_TYPE)->GetSelection());
    EXPECT_FALSE(Enabled(Panel::ID_RANGE_START)) << "the range buttons wait for the range option";
    Control<wxRadioButton>(Panel::ID_RANGE)->SetValue(true);
    EXPECT_TRUE(Enabled(Panel::ID_RANGE_START));
    m_dialog->TransferDataFromWindow();
    // The range option was on during the transfer, but no section had been picked, so both ends
    // stay at -1.
    EXPECT_EQ(-1, m_info.m_rangeStartId);
    EXPECT_EQ(-1, m_info.m_rangeEndId);
    EXPECT_EQ("table-of-contents", m_info.m_indexType);

    // A start alone is enough to turn the range option on; the end is still -1. The text field
    // shows the stored title.
    m_info.m_rangeStartId = 12;
    m_info.m_rangeStartTitle = "Part Two";
    m_dialog->TransferDataToWindow();
    EXPECT_TRUE(Control<wxRadioButton>(Panel::ID_RANGE)->GetValue());
    EXPECT_EQ("Part Two", Control<wxTextCtrl>(Panel::ID_RANGE_START_TEXT)->GetValue());
    EXPECT_EQ("-1", Control<wxTextCtrl>(Panel::ID_SECTION_ID)->GetValue()) << "no contents page shows -1";
}

TEST(PreferencesDialog, AReadOnlyPanelDisablesItsEditingControls)
{
    wxTOCInfo info;
    info.Reset();
    // The arguments before the last are spelled out to reach it: true makes the panel read-only.
    qbTableOfContentsPreferencesDialog dialog(
        &info, nullptr, nullptr, qbTableOfContentsPreferencesDialog::ID_DIALOG,
        _("Table of Contents Properties"), wxDefaultPosition, wxSize(267, 185),
        wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, true);
    dialog.TransferDataToWindow();
    Panel* panel = dialog.GetPanel();
    for (int id : {Panel::ID_TABLE_NAME, Panel::ID_TITLE, Panel::ID_ALWAYS_ADD, Panel::ID_MATCH_STYLE,
                   Panel::ID_MAX_LEVELS, Panel::ID_RANGE_START}) {
        wxWindow* control = panel->FindWindow(id);
        control->UpdateWindowUI();
        EXPECT_FALSE(control->IsEnabled()) << id;
    }
    // This control is exempt from the read-only rule, so it must not join the list above.
    wxWindow* optimise = panel->FindWindow(Panel::ID_OPTIMISE_LINKS);
    optimise->UpdateWindowUI();
    EXPECT_TRUE(optimise->IsEnabled()) << "always enabled";
}

} // namespace
