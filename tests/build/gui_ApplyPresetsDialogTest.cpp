// The Apply Find and Replace Presets dialog and command: the pattern offered and kept between uses,
// each run's count reported, and nothing done for an empty pattern.
#include "project/InMemoryProject.h"

#include "build/cleanup/ApplyPresets.h"
#include "build/cleanup/qbApplyPresetsDialog.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsProjectManager.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"

#include "PreparationTestSupport.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/fileconf.h>
#include <wx/radiobut.h>
#include <wx/sstream.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace quobe::test;

// Runs the find and replace presets command on an in-memory project whose one section holds two
// misspellings and two British spellings, with one preset library to correct each. A scripted
// handler stands in for the user: it is handed the dialog when the command opens it, sets the
// controls, calls ApplyPresets itself and then cancels. What a run did is read back from three
// places: the messages caught by the project manager, the stored text of the section, and the
// settings the manager holds. Those settings last from one opening to the next within a test,
// which is how the remembered pattern is checked.
class RecordingManager : public tsProjectManager
{
public:
    int ShowMessage(const wxString& message, const wxString& caption, long, wxWindow*, int, int) override
    {
        m_messages.push_back(caption + ": " + message);
        return wxOK;
    }
    std::vector<wxString> m_messages;
};

// What the user does in the dialog once it shows.
class InDialog : public wxExpectModalBase<qbApplyPresetsDialog>
{
public:
    explicit InDialog(std::function<void(qbApplyPresetsDialog*)> act) : m_act(std::move(act)) {}

protected:
    // The modal hook answers in place of a real modal loop, so the usual initialisation of a shown
    // dialog does not happen and the controls have to be filled by hand before the script reads
    // them. The returned wxID_CANCEL becomes the result of ShowModal, so whatever a test finds
    // stored afterwards did not depend on the dialog being accepted.
    int OnInvoked(qbApplyPresetsDialog* dialog) const override
    {
        EXPECT_EQ("Apply Presets", dialog->GetTitle());
        EXPECT_EQ(10000, dialog->GetId());
        dialog->TransferDataToWindow();
        m_act(dialog);
        return wxID_CANCEL;
    }

private:
    std::function<void(qbApplyPresetsDialog*)> m_act;
};

template <typename Control> Control* ControlOf(qbApplyPresetsDialog* dialog, int id)
{
    auto* control = wxDynamicCast(dialog->FindWindow(id), Control);
    // An ASSERT cannot be used here because it needs a function returning void; the ID is printed
    // to tell which control was missing.
    EXPECT_NE(nullptr, control) << id;
    return control;
}

// Only the name and the two texts are set, so matching runs with the preset's default options.
// Replace("teh", "the") is named "teh to the".
wxRichTextAdvancedFindPreset Replace(const wxString& find, const wxString& replace)
{
    wxRichTextAdvancedFindPreset preset;
    preset.SetName(find + " to " + replace);
    preset.SetSearchText(find);
    preset.SetReplaceText(replace);
    return preset;
}

class ApplyPresetsDialogTest : public InMemoryProjectTest
{
protected:
    ApplyPresetsDialogTest()
    {
        // A configuration read from an empty stream starts with no remembered pattern, so each
        // test begins as a first use and the user's real settings play no part.
        wxStringInputStream empty(wxEmptyString);
        m_manager.SetConfig(new wxFileConfig(empty), true);
        m_project.EnsureRootFolders();
        qbBuildConfiguration configuration("Book", "");
        // This is the pattern the dialog shows as the existing one: the library "House style" held
        // by the project.
        configuration.SetString("Custom checking", "Project/House style");
        m_project.GetProjectData().m_configurations.AddConfiguration(configuration);
        // The command needs a current configuration; with the index at -1 it returns false.
        m_project.SetCurrentConfigurationIndex(0);
        wxRichTextAdvancedFindPresetLibrary house("House style");
        house.GetPresets().Add(Replace("colour", "color"));
        wxRichTextAdvancedFindPresetLibrary typing("Typing");
        typing.GetPresets().Add(Replace("teh", "the"));
        m_project.GetProjectData().m_findPresetCollection.Add(house);
        m_project.GetProjectData().m_findPresetCollection.Add(typing);
        m_section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Chapter");
        m_section->SetLoaded(true);
        wxRichTextBuffer buffer;
        // Each library finds exactly two matches here, and neither touches the other's word, so a
        // count of 2 and the resulting text together show which library ran.
        buffer.AddParagraph("teh colour, teh colour");
        m_section->StoreFromBuffer(buffer);
        m_section->SetModified(false);
    }

    RecordingManager m_manager;
    qbTextSectionScrap* m_section = nullptr;
};

TEST_F(ApplyPresetsDialogTest, AFirstUseOffersTheConfigurationsPatternAndTheFirstLibrary)
{
    wxTEST_DIALOG(ApplyFindReplacePresetsCommand(m_project, nullptr), InDialog([](qbApplyPresetsDialog* dialog) {
                      EXPECT_EQ("Project/House style",
                                ControlOf<wxTextCtrl>(dialog, qbApplyPresetsDialog::ID_EXISTING_PATTERN)->GetValue());
                      auto* combo = ControlOf<wxComboBox>(dialog, qbApplyPresetsDialog::ID_SPECIFIED_PATTERN);
                      EXPECT_EQ("Project/House style", combo->GetValue());
                      EXPECT_EQ(2u, combo->GetCount());
                      // The list follows the order in which the libraries were added, so index 1
                      // is the second one, "Typing".
                      EXPECT_EQ("Project/Typing", combo->GetString(1));
                      EXPECT_TRUE(ControlOf<wxRadioButton>(dialog, qbApplyPresetsDialog::ID_USE_EXISTING)->GetValue());
                  }));
    EXPECT_TRUE(m_manager.m_messages.empty());
    EXPECT_EQ("teh colour, teh colour", StoredText(m_section)) << "nothing is applied unasked";
}

TEST_F(ApplyPresetsDialogTest, EachRunReportsItsCountAndTheChosenPatternIsKeptForTheNextUse)
{
    wxTEST_DIALOG(ApplyFindReplacePresetsCommand(m_project, nullptr), InDialog([](qbApplyPresetsDialog* dialog) {
                      ControlOf<wxRadioButton>(dialog, qbApplyPresetsDialog::ID_USE_SPECIFIED)->SetValue(true);
                      ControlOf<wxComboBox>(dialog, qbApplyPresetsDialog::ID_SPECIFIED_PATTERN)
                          ->SetValue("Project/Typing");
                      EXPECT_EQ(2, dialog->ApplyPresets());
                      // The first run has already changed both "teh", so the same pattern now
                      // finds none. A run that matches nothing returns 0 and still gives a
                      // message, unlike an empty pattern.
                      EXPECT_EQ(0, dialog->ApplyPresets());
                  }));
    // Stops the test here if a message is missing, because the next lines index the vector.
    ASSERT_EQ(2u, m_manager.m_messages.size());
    EXPECT_TRUE(m_manager.m_messages[0].EndsWith(": There were 2 replacements."));
    EXPECT_TRUE(m_manager.m_messages[1].EndsWith(": There were 0 replacements."));
    EXPECT_EQ("the colour, the colour", StoredText(m_section));

    wxString pattern;
    bool use = false;
    // Read returns true only when the key exists, so this proves the value was written and not
    // just left at its initial value.
    EXPECT_TRUE(m_manager.GetConfig()->Read("Misc/CustomLibraryPattern", &pattern));
    EXPECT_TRUE(m_manager.GetConfig()->Read("Misc/UseCustomLibraryPattern", &use));
    EXPECT_EQ("Project/Typing", pattern);
    EXPECT_TRUE(use);

    // The next opening shows the choice again; the existing pattern applies the house style.
    wxTEST_DIALOG(ApplyFindReplacePresetsCommand(m_project, nullptr), InDialog([](qbApplyPresetsDialog* dialog) {
                      EXPECT_EQ("Project/Typing",
                                ControlOf<wxComboBox>(dialog, qbApplyPresetsDialog::ID_SPECIFIED_PATTERN)->GetValue());
                      EXPECT_TRUE(ControlOf<wxRadioButton>(dialog, qbApplyPresetsDialog::ID_USE_SPECIFIED)->GetValue());
                      ControlOf<wxRadioButton>(dialog, qbApplyPresetsDialog::ID_USE_EXISTING)->SetValue(true);
                      // The existing pattern leads to "House style", which changes both "colour"
                      // in the text left by the earlier run, where "teh" is already corrected.
                      EXPECT_EQ(2, dialog->ApplyPresets());
                  }));
    EXPECT_EQ("the color, the color", StoredText(m_section));
    // The flag follows the latest run, so it has gone back to false.
    EXPECT_TRUE(m_manager.GetConfig()->Read("Misc/UseCustomLibraryPattern", &use));
    EXPECT_FALSE(use);
}

TEST_F(ApplyPresetsDialogTest, AnEmptyPatternDoesNothingAndSaysNothing)
{
    wxTEST_DIALOG(ApplyFindReplacePresetsCommand(m_project, nullptr), InDialog([](qbApplyPresetsDialog* dialog) {
                      ControlOf<wxRadioButton>(dialog, qbApplyPresetsDialog::ID_USE_SPECIFIED)->SetValue(true);
                      ControlOf<wxComboBox>(dialog, qbApplyPresetsDialog::ID_SPECIFIED_PATTERN)->SetValue("");
                      // The result -1 means that no run took place, which keeps it apart from a
                      // run that made 0 replacements.
                      EXPECT_EQ(-1, dialog->ApplyPresets());
                  }));
    EXPECT_TRUE(m_manager.m_messages.empty());
    EXPECT_EQ("teh colour, teh colour", StoredText(m_section));
}

TEST_F(ApplyPresetsDialogTest, WithoutABuildConfigurationTheDialogDoesNotOpen)
{
    // An index of -1 means no configuration is chosen. No dialog is expected, so the command is
    // called without a scripted handler.
    m_project.SetCurrentConfigurationIndex(-1);
    EXPECT_FALSE(ApplyFindReplacePresetsCommand(m_project, nullptr));
}

} // namespace
