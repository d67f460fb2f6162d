// The CereVoice properties and voice dialogs: voices added, edited and deleted in the shared list and
// saved at each change (and only then), the selection after each change, the program location
// taken on OK, and the voice dialog's rules for closing.
#include "speech/wxTTSCereVoiceDialogs.h"
#include "speech/wxTTSCereVoiceHandler.h"
#include "speech/wxTTSCereVoiceVoices.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

using quobe::test::TempDir;

namespace {

class CereVoiceDialogsTest : public ::testing::Test
{
protected:
    CereVoiceDialogsTest()
    {
        wxTTSCereVoiceGlobalData::Reset();
        wxTTSCereVoiceGlobalData::SetVoicesFilePath(m_voicesFile);
        m_engine = new wxTTSCereVoiceExternalHandler;
        m_facade.AddHandler(m_engine);
        m_facade.SetEngine("CereVoice");
        m_settings.m_facade = &m_facade;
    }
    ~CereVoiceDialogsTest() override
    {
        wxTTSCereVoiceGlobalData::Reset();
        wxTTSCereVoiceGlobalData::SetVoicesFilePath(wxString());
    }

    wxArrayString Listed(wxTTSCereVoicePropertiesDialog& dialog)
    {
        return wxDynamicCast(dialog.FindWindow(wxTTSCereVoicePropertiesDialog::ID_VOICES), wxListBox)->GetStrings();
    }
    size_t StoredCount()
    {
        wxTTSCereVoiceGlobalData stored;
        return stored.LoadVoices(m_voicesFile) ? stored.GetCount() : size_t(-1);
    }

    TempDir m_dir;
    const wxString m_voicesFile = m_dir.File("CereVoiceConfig.dat");
    wxTextToSpeech m_facade;
    wxTTSCereVoiceExternalHandler* m_engine;
    wxTTSSpeechSettings m_settings;
};

} // namespace

TEST_F(CereVoiceDialogsTest, AnEmptyListOffersOnlyAdd)
{
    wxTTSCereVoicePropertiesDialog dialog(m_settings, m_engine, nullptr);
    ASSERT_TRUE(dialog.TransferDataToWindow());
    EXPECT_TRUE(Listed(dialog).empty());
    EXPECT_EQ(-1, dialog.GetSelection());
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(dialog.FindWindow(wxTTSCereVoicePropertiesDialog::ID_EDIT)->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(wxTTSCereVoicePropertiesDialog::ID_DELETE)->IsEnabled());
    EXPECT_TRUE(dialog.FindWindow(wxTTSCereVoicePropertiesDialog::ID_ADD)->IsEnabled());
    EXPECT_FALSE(wxFileName::FileExists(m_voicesFile));
}

// Every change is saved at once and leaves the first voice selected.
TEST_F(CereVoiceDialogsTest, AddEditAndDeleteAreSavedAtOnce)
{
    wxTTSCereVoicePropertiesDialog dialog(m_settings, m_engine, nullptr);
    dialog.TransferDataToWindow();
    dialog.AddVoice("Heather", "/voices/heather.voice");
    dialog.AddVoice("Sue", "/voices/sue.voice");
    EXPECT_EQ(wxTTSJoinStrings(Listed(dialog), ","), "Heather,Sue");
    EXPECT_EQ(0, dialog.GetSelection());
    EXPECT_EQ(2u, StoredCount());

    auto* list = wxDynamicCast(dialog.FindWindow(wxTTSCereVoicePropertiesDialog::ID_VOICES), wxListBox);
    list->SetSelection(1);
    wxCommandEvent chosen(wxEVT_LISTBOX, wxTTSCereVoicePropertiesDialog::ID_VOICES);
    chosen.SetInt(1);
    chosen.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(chosen);
    ASSERT_EQ(1, dialog.GetSelection());
    dialog.EditSelectedVoice("Susan", "/voices/susan.voice");
    EXPECT_EQ(wxTTSJoinStrings(Listed(dialog), ","), "Heather,Susan");
    EXPECT_EQ(0, dialog.GetSelection());
    EXPECT_EQ("/voices/susan.voice", wxTTSCereVoiceGlobalData::Get().FindVoiceByName("Susan")->m_location);

    dialog.DeleteSelectedVoice();
    EXPECT_EQ(wxTTSJoinStrings(Listed(dialog), ","), "Susan");
    EXPECT_EQ(1u, StoredCount());
}

// A voice whose gender is known and whose name and file are unchanged is not read or saved again;
// one without a gender is.
TEST_F(CereVoiceDialogsTest, AnUnchangedEditSavesOnlyAVoiceNeverRead)
{
    wxTTSCereVoicePropertiesDialog dialog(m_settings, m_engine, nullptr);
    dialog.TransferDataToWindow();
    dialog.AddVoice("Heather", "/voices/heather.voice");
    wxTTSCereVoiceGlobalData::Get().GetVoice(0)->m_gender = "female";
    ASSERT_TRUE(wxRemoveFile(m_voicesFile));
    dialog.EditSelectedVoice("Heather", "/voices/heather.voice");
    EXPECT_FALSE(wxFileName::FileExists(m_voicesFile));
    wxTTSCereVoiceGlobalData::Get().GetVoice(0)->m_gender.clear();
    dialog.EditSelectedVoice("Heather", "/voices/heather.voice");
    EXPECT_TRUE(wxFileName::FileExists(m_voicesFile));
}

// The program location typed goes to the engine on OK, through the engine's settings dialog.
TEST_F(CereVoiceDialogsTest, TheProgramLocationIsTakenOnOK)
{
    wxTTSSpeechSettings settings = m_settings;
    wxDialog* shown = nullptr;
    wxTheApp->CallAfter([&shown] {
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* dialog = wxDynamicCast(window, wxTTSCereVoicePropertiesDialog)) {
                shown = dialog;
                auto* program = wxDynamicCast(dialog->FindWindow(wxTTSCereVoicePropertiesDialog::ID_PROGRAM),
                                              wxTextCtrl);
                EXPECT_EQ("cerevoice", program->GetValue());
                program->SetValue("/opt/cerevoice/bin/cerevoice");
                dialog->TransferDataFromWindow();
                dialog->EndModal(wxID_OK);
            }
    });
    EXPECT_TRUE(m_facade.EditSettings(nullptr, settings));
    EXPECT_NE(nullptr, shown);
    EXPECT_EQ("/opt/cerevoice/bin/cerevoice", m_engine->GetProgramLocation());
}

// The voice dialog closes on OK with a name and no file; with a file it reads the voice's details.
TEST_F(CereVoiceDialogsTest, TheVoiceDialogClosesWithANameAndReadsAFile)
{
    wxTTSCereVoiceEntryDialog dialog(m_engine, nullptr);
    auto* name = wxDynamicCast(dialog.FindWindow(wxTTSCereVoiceEntryDialog::ID_NAME), wxTextCtrl);
    auto* file = wxDynamicCast(dialog.FindWindow(wxTTSCereVoiceEntryDialog::ID_FILE), wxTextCtrl);
    name->SetValue("Heather");
    EXPECT_TRUE(dialog.Accept());
    EXPECT_EQ("Heather", dialog.m_name);
    EXPECT_EQ("", dialog.m_file);
    file->SetValue("/voices/heather.voice");
    EXPECT_TRUE(dialog.Accept());
    EXPECT_EQ("/voices/heather.voice", dialog.m_file);
    EXPECT_EQ("Heather", name->GetValue());
    file->SetValue("");
    EXPECT_FALSE(dialog.LoadVoiceDetails());
}
