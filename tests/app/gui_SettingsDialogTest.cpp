// The preferences dialog and its pages: every control shows its setting and writes it back, OK
// stores the settings, Cancel and Escape leave them as they were, and values a damaged settings
// file holds are shown as the defaults.

#include "app/settings/qbAdvancedSettingsPage.h"
#include "app/settings/qbProfilesSettingsPage.h"
#include "app/settings/wxAdvancedSettingsPanel.h"
#include "richtextutils/wxPropertyEditorCtrl.h"
#include "ui/wxFixedSearchCtrl.h"
#include "app/settings/qbSettings.h"
#include "app/settings/qbSettingsDialog.h"
#include "app/settings/qbSettingsPages.h"
#include "app/settings/qbSettingsProfiles.h"
#include "app/settings/qbAppValues.h"
#include "tools/qbEditorCommandManager.h"
#include "tools/wxCommandEditorPanel.h"
#include "mainframe/qbBookErrorWindow.h"
#include "support/TestSupport.h"
#include "SettingsDialogFixture.h"
#include "mainframe/qbBookErrorWindow.h"
#include "richtextutils/wxRichTextAutoReplace.h"
#include "richtextutils/wxRichTextAutoReplaceEditorPanel.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/clrpicker.h>
#include <wx/combobox.h>
#include <wx/cshelp.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/listbox.h>
#include <wx/filename.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include <functional>
#include <memory>

namespace {

// These texts are the keys with which FindByHelp looks controls up, and more than one test uses
// them. A help text reworded in a settings page has to be reworded here as well, or the lookup
// comes back empty.
const char* const AutoSaveHelp = "Check to auto-save projects at regular intervals.";
const char* const IntervalHelp = "The number of minutes between auto-saves.";
const char* const ReportingHelp = "Sets the amount of output when converting.";
const char* const TaskBarHelp = "If checked, shows an icon in the taskbar.";

} // namespace

// Tables pair a control's help text with the place its value is kept. The body runs twice over
// them: it sets known values, opens the dialog, compares what the controls show, puts in different
// values, presses OK and compares what was kept. A new control is covered by adding one row to the
// table of its kind.
TEST_F(SettingsDialog, EachControlShowsItsSettingAndWritesItBack)
{
    struct BoolCase
    {
        const char* help;
        // A pointer to member names the field without an object, so one row serves to set, and
        // later to check, the field in m_settings through the .* operator.
        bool qbSettings::*setting;
    };
    const BoolCase bools[] = {
        {"Check to show the splash screen on startup.", &qbSettings::m_showSplashScreen},
        {"If checked, opens the last project on startup.", &qbSettings::m_loadLastDocument},
        {"Check to show links and information on the desktop.", &qbSettings::m_showWelcomeWindow},
        {"If checked, shows short help messages when you hover over a control.", &qbSettings::m_showToolTips},
        {"Check to show the last document when the project is loaded.", &qbSettings::m_openLastDocument},
        {"Check to restore the last-saved caret position for each text document.",
         &qbSettings::m_restoreDocumentPosition},
        {"If checked, Quobe will inform you if a file is already being edited.", &qbSettings::m_fileLocking},
        {"Create a backup before the project is edited.", &qbSettings::m_autoBackup},
        {AutoSaveHelp, &qbSettings::m_autoSave},
        {"Check to compact after a specified number of saves.", &qbSettings::m_autoCompact},
        {"Check to restrict the width of edit windows.", &qbSettings::m_restrictEditorWidth},
        {"Check to force a custom text editor foreground colour.",
         &qbSettings::m_useCustomEditorForegroundColour},
        {"Check to force a custom text editor background colour.",
         &qbSettings::m_useCustomEditorBackgroundColour},
        {"Check to keep the edit line centred.", &qbSettings::m_editorCentreCaret},
        {"Check to generate MP3 files.", &qbSettings::m_useMP3Encoding},
        {"Check for the spell-checker to prompt for the next document.", &qbSettings::m_spellCheckNextDocumentPrompt},
        {"Check to show possible errors as you type.", &qbSettings::m_automaticSpellChecking},
        {"Check to update spelling highlighting as soon as a key is pressed.",
         &qbSettings::m_automaticSpellCheckingImmediateUpdate},
    };
    // A row has to have different numbers for shown and chosen. With equal ones the check after OK
    // would pass even if nothing had been written back.
    struct IntCase
    {
        const char* help;
        int qbSettings::*setting;
        int shown;
        int chosen;
    };
    // The numbers are values for a spin control and zero-based positions for a choice or combo
    // box. Verbosity, for example, starts at 2, so the third entry must be selected; the test
    // selects entry 0 and expects the setting to be 0, which means that position and stored number
    // are the same.
    const IntCase ints[] = {
        {IntervalHelp, &qbSettings::m_autoSaveInterval, 12, 40},
        {"The number of saves after which the project is compacted.", &qbSettings::m_autoCompactSaves, 3, 99},
        {ReportingHelp, &qbSettings::m_verbosity, 2, 0},
        {"The maximum width of edit windows in pixels.", &qbSettings::m_maxEditorWidth, 640, 1200},
        {"The editor margin in pixels.", &qbSettings::m_editorMargin, 4, 30},
        {"The method for creating a Kindle file.", &qbSettings::m_kindleGenerationMode, 2, 1},
        {"When checking spelling, choose the exception dictionary for Add Word.",
         &qbSettings::m_spellCheckExceptionsMode, 2, 1},
    };
    // The speech fields belong to wxTTSSpeechSettings, which sits inside qbSettings as
    // m_speechSettings. A pointer to a member of one class cannot be applied to the other, so
    // these rows need a type and loops of their own.
    struct SpeechNumber
    {
        const char* help;
        int wxTTSSpeechSettings::*setting;
    };
    const SpeechNumber speechNumbers[] = {
        {"The voice speed.", &wxTTSSpeechSettings::m_speed},
        {"The voice volume.", &wxTTSSpeechSettings::m_volume},
        {"The voice pitch.", &wxTTSSpeechSettings::m_pitch},
    };
    struct SpeechText
    {
        const char* help;
        wxString wxTTSSpeechSettings::*setting;
    };
    // The voice and its variant are handed back only through a speech engine (the speech panel's
    // own tests); here there is none.
    const SpeechText speechTexts[] = {
        {"Type test text here.", &wxTTSSpeechSettings::m_testText},
    };
    struct TextCase
    {
        const char* help;
        wxString qbSettings::*setting;
    };
    // A row's own help text is also used to build its test value, so no two controls hold the same
    // text and a value that lands in the wrong field shows up.
    const TextCase texts[] = {
        {"Your name.", &qbSettings::m_globalUserName},
        {"Your initials.", &qbSettings::m_userInitials},
        {"Semi-colon separated folder names used when searching for dictionaries.",
         &qbSettings::m_dictionarySearchPath},
        {"The LAME full executable path.", &qbSettings::m_lamePath},
        {"Specify the location of the kindlegen compiler.", &qbSettings::m_mobiGenCommand},
        {"The command that checks Epub files.", &qbSettings::m_epubCheckCommand},
        {"Shows the location of the MS HTML Help compiler.", &qbSettings::m_htmlHelpAppCommand},
        {"The full path of the Inkscape executable, without options.", &qbSettings::m_inkscapeCommand},
        {"The default folder for storing your documents. You can use these keywords: %DOCUMENTFOLDER%",
         &qbSettings::m_documentDir},
    };
    // These options are set and checked in m_config by their key, where the other tables go
    // through a member of the settings object.
    struct ConfigCase
    {
        const char* help;
        const char* key;
    };
    const ConfigCase entries[] = {
        {"Check to show a tip on startup.", "General/ShowTipOnStartUp"},
        {TaskBarHelp, "General/ShowTaskBarIcon"},
        {"Check to always add opened files to favourites.", "General/AlwaysAddFileToFavourites"},
        {"Check to show log window when compiling.", "General/AutoShowLogWindow"},
        {"Check to show the error window after compiling.", "General/AutoShowErrorWindow"},
        {"Automatically invoke EpubCheck after compiling.", "General/AutoCheckEpub"},
        {"Remove intermediate files after book generation.", "General/CleanUpIntermediateFiles"},
        {"Check to view several projects at the same time.", "General/ViewMultipleProjects"},
        {"Check to prompt for titles on creation.", "General/PromptForTitle"},
        {"Clear to remove prompting before document deletion.", "Prompts/DeleteDocument"},
        {"Sync with the original file after saving any changes.",
         "General/EditInTempFolderSyncOnSaveProject"},
    };

    // Both directions are needed: a box that is always ticked would pass with true alone, and one
    // that is always clear would pass with false alone. The second pass finds the values chosen in
    // the first, so the loops below set every table's values again before the dialog opens.
    for (bool stored : {true, false}) {
        for (const BoolCase& item : bools)
            m_settings.*item.setting = stored;
        for (const ConfigCase& item : entries)
            m_config->Write(item.key, stored);
        for (const IntCase& item : ints)
            m_settings.*item.setting = item.shown;
        // The bool is printed as a number, so the name field holds "Your name. 1" in the first
        // pass and "Your name. 0" in the second. Text left over from another pass is thereby told
        // apart.
        for (const TextCase& item : texts)
            m_settings.*item.setting = wxString::Format("%s %d", item.help, stored);
        // The first pass goes from 20 to 99 and the second from 80 to 1, so in both passes the
        // value shown and the value chosen differ.
        for (const SpeechNumber& item : speechNumbers)
            m_settings.m_speechSettings.*item.setting = stored ? 20 : 80;
        for (const SpeechText& item : speechTexts)
            m_settings.m_speechSettings.*item.setting = wxString::Format("%s %d", item.help, stored);

        // The lambda works on the open dialog, and the result tells whether it was confirmed. An
        // ASSERT that fails in the lambda returns from the lambda alone, not from the test, and
        // the click on OK at its end is then skipped.
        const bool confirmed = ShowWith(wxString(), [&](qbSettingsDialog& dialog) {
            for (const BoolCase& item : bools) {
                auto* box = FindByHelp<wxCheckBox>(&dialog, item.help);
                ASSERT_NE(nullptr, box) << item.help;
                EXPECT_EQ(stored, box->GetValue()) << item.help;
                // Setting a check box from code sends no checkbox event. What is tested is
                // therefore that OK collects the state of the box, not that a click handler stored
                // it.
                box->SetValue(!stored);
            }
            for (const ConfigCase& item : entries) {
                auto* box = FindByHelp<wxCheckBox>(&dialog, item.help);
                ASSERT_NE(nullptr, box) << item.help;
                EXPECT_EQ(stored, box->GetValue()) << item.help;
                box->SetValue(!stored);
            }
            for (const IntCase& item : ints) {
                // The table does not say which kind of control shows a number, so the three kinds
                // are tried in turn. A spin control is compared by value, the two list controls by
                // the position of their selection.
                if (auto* spin = FindByHelp<wxSpinCtrl>(&dialog, item.help)) {
                    EXPECT_EQ(item.shown, spin->GetValue()) << item.help;
                    spin->SetValue(item.chosen);
                } else if (auto* choice = FindByHelp<wxChoice>(&dialog, item.help)) {
                    EXPECT_EQ(item.shown, choice->GetSelection()) << item.help;
                    choice->SetSelection(item.chosen);
                } else {
                    // This is the last kind tried, so a null pointer here means that no spin
                    // control, choice or combo box has this help text.
                    auto* list = FindByHelp<wxComboBox>(&dialog, item.help);
                    ASSERT_NE(nullptr, list) << item.help;
                    EXPECT_EQ(item.shown, list->GetSelection()) << item.help;
                    list->SetSelection(item.chosen);
                }
            }
            for (const TextCase& item : texts) {
                auto* text = FindByHelp<wxTextCtrl>(&dialog, item.help);
                ASSERT_NE(nullptr, text) << item.help;
                EXPECT_EQ(wxString::Format("%s %d", item.help, stored), text->GetValue()) << item.help;
                text->SetValue(wxString("typed ") + item.help);
            }
            for (const SpeechNumber& item : speechNumbers) {
                auto* spin = FindByHelp<wxSpinCtrl>(&dialog, item.help);
                ASSERT_NE(nullptr, spin) << item.help;
                EXPECT_EQ(stored ? 20 : 80, spin->GetValue()) << item.help;
                spin->SetValue(stored ? 99 : 1);
            }
            for (const SpeechText& item : speechTexts) {
                auto* text = FindByHelp<wxTextCtrl>(&dialog, item.help);
                ASSERT_NE(nullptr, text) << item.help;
                EXPECT_EQ(wxString::Format("%s %d", item.help, stored), text->GetValue()) << item.help;
                text->SetValue(wxString("typed ") + item.help);
            }
            // OK comes after all the edits, because it is the step that takes them over and ends
            // the dialog. The values are compared after ShowWith has returned, when the dialog can
            // no longer change them.
            Click(dialog, wxID_OK);
        });
        ASSERT_TRUE(confirmed);

        for (const BoolCase& item : bools)
            EXPECT_EQ(!stored, m_settings.*item.setting) << item.help;
        // The old value is passed as the default. If the key were missing, ReadBool would return
        // the old value and the comparison would fail, rather than pass by luck.
        for (const ConfigCase& item : entries)
            EXPECT_EQ(!stored, m_config->ReadBool(item.key, stored)) << item.key;
        for (const IntCase& item : ints)
            EXPECT_EQ(item.chosen, m_settings.*item.setting) << item.help;
        for (const TextCase& item : texts)
            EXPECT_EQ(wxString("typed ") + item.help, m_settings.*item.setting) << item.help;
        for (const SpeechNumber& item : speechNumbers)
            EXPECT_EQ(stored ? 99 : 1, m_settings.m_speechSettings.*item.setting) << item.help;
        for (const SpeechText& item : speechTexts)
            EXPECT_EQ(wxString("typed ") + item.help, m_settings.m_speechSettings.*item.setting) << item.help;
    }
}

// Three colours and the kind of background are changed through their controls, while the panel
// colour is left alone. After OK the first four must have their new values and the panel colour
// must have come through the confirmation unaltered.
TEST_F(SettingsDialog, ColoursAndTheBackgroundKindRoundTrip)
{
    struct Case
    {
        const char* help;
        wxColour qbSettings::*setting;
    };
    const Case colours[] = {
        {"Click to choose the colour beside a width-limited edit window.",
         &qbSettings::m_editorBackgroundColour},
        {"Click to choose a new text editor foreground colour.", &qbSettings::m_customEditorForegroundColour},
        {"Click to choose a new text editor background colour.", &qbSettings::m_customEditorBackgroundColour},
    };
    for (const Case& item : colours)
        m_settings.*item.setting = wxColour(10, 20, 30);
    // The setting is a word but the control is a list: "Bitmap" has to appear as position 1, and
    // choosing position 0 has to store "Colour". Reordering the entries of that list without its
    // mapping would break projects' look, and this pair of checks catches it.
    m_settings.m_editorBackgroundStyle = "Bitmap";
    // This colour differs from the one given to the other pickers, so a picker tied to the wrong
    // setting would show 10, 20, 30 here instead of 1, 2, 3.
    m_settings.m_panelColourSettings.SetColour(wxColour(1, 2, 3));
    ShowWith(wxS("Appearance"), [&](qbSettingsDialog& dialog) {
        for (const Case& item : colours) {
            auto* picker = FindByHelp<wxColourPickerCtrl>(&dialog, item.help);
            ASSERT_NE(nullptr, picker) << item.help;
            EXPECT_EQ(wxColour(10, 20, 30), picker->GetColour()) << item.help;
            picker->SetColour(wxColour(200, 100, 50));
        }
        EXPECT_EQ(wxColour(1, 2, 3),
                  FindByHelp<wxColourPickerCtrl>(&dialog, "Click to choose a new panel background colour.")
                      ->GetColour());
        auto* kind =
            FindByHelp<wxChoice>(&dialog, "Choose what fills the space beside a width-limited edit window.");
        ASSERT_NE(nullptr, kind);
        EXPECT_EQ(1, kind->GetSelection());
        kind->SetSelection(0);
        Click(dialog, wxID_OK);
    });
    for (const Case& item : colours)
        EXPECT_EQ(wxColour(200, 100, 50), m_settings.*item.setting) << item.help;
    EXPECT_EQ(wxString("Colour"), m_settings.m_editorBackgroundStyle);
    EXPECT_EQ(wxColour(1, 2, 3), m_settings.m_panelColourSettings.GetColour());
}

// All four settings start away from their originals, so each check at the end proves a change. The
// button works on the controls first; the settings get the restored values through OK.
TEST_F(SettingsDialog, RestoreOriginalSettingsPutsTheWidthAndBackgroundBack)
{
    m_settings.m_restrictEditorWidth = false;
    m_settings.m_maxEditorWidth = 300;
    m_settings.m_editorBackgroundStyle = "Bitmap";
    m_settings.m_editorBackgroundColour = *wxRED;
    ShowWith(wxS("Appearance"), [&](qbSettingsDialog& dialog) {
        // The control is looked up as a plain window and cast afterwards, so the ASSERT below
        // fails both when nothing has this help text and when the control found is not a wxButton.
        auto* restore = dynamic_cast<wxButton*>(
            FindByHelp<wxWindow>(&dialog, "Click to restore the original colour and size settings."));
        ASSERT_NE(nullptr, restore);
        // The click is sent as a button event straight to the control, without a mouse.
        // ProcessEvent runs the handlers before it returns, so the restored width can be read from
        // the spin control on the next line.
        wxCommandEvent event(wxEVT_BUTTON, restore->GetId());
        event.SetEventObject(restore);
        restore->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(
            800, FindByHelp<wxSpinCtrl>(&dialog, "The maximum width of edit windows in pixels.")->GetValue());
        Click(dialog, wxID_OK);
    });
    EXPECT_TRUE(m_settings.m_restrictEditorWidth);
    EXPECT_EQ(800, m_settings.m_maxEditorWidth);
    EXPECT_EQ(wxString("Colour"), m_settings.m_editorBackgroundStyle);
    EXPECT_EQ(wxColour(129, 129, 129), m_settings.m_editorBackgroundColour);
}

// The first part stores bit rates that the list offers and some that it does not, and opens the
// dialog on each. The second part switches speech off and checks that the speech controls and
// their pages are gone.
TEST_F(SettingsDialog, TheSpeechPagesAreThereOnlyWithSpeechAndMP3KeepsOfferedBitRates)
{
    const char* const rateHelp = "Choose larger numbers for for higher quality.";
    struct Case
    {
        int stored;
        int shown;
    };
    // The first number is what the settings hold, the second what the list must select. 192 and 48
    // are offered and stay; 100, -1 and 1000000 are not offered, and 128 is selected in their
    // place.
    const Case rates[] = {{192, 192}, {48, 48}, {100, 128}, {-1, 128}, {1000000, 128}};
    for (const Case& item : rates) {
        // Each round ends with 256 stored, so the rate has to be set anew here. For the row {100,
        // 128} the setting starts at 100, the list shows "128", the test picks "256", and OK
        // stores 256.
        m_settings.m_mp3BitRate = item.stored;
        ShowWith(wxS("MP3"), [&](qbSettingsDialog& dialog) {
            auto* rate = FindByHelp<wxChoice>(&dialog, rateHelp);
            ASSERT_NE(nullptr, rate);
            EXPECT_EQ(wxString::Format("%d", item.shown), rate->GetStringSelection()) << item.stored;
            rate->SetStringSelection("256");
            Click(dialog, wxID_OK);
        });
        EXPECT_EQ(256, m_settings.m_mp3BitRate);
    }

    // The switch has to be set before the dialog is opened, since the pages are compared from the
    // moment it is shown. The page asked for below does not exist in this state, and the dialog
    // must open all the same.
    m_settings.SetAdvancedSettingBool("Text to speech", false);
    ShowWith(wxS("MP3"), [&](qbSettingsDialog& dialog) {
        EXPECT_EQ(nullptr, FindByHelp<wxChoice>(&dialog, rateHelp));
        EXPECT_EQ(nullptr, FindByHelp<wxSpinCtrl>(&dialog, "The voice speed."));
        wxString labels;
        for (size_t i = 0; i < dialog.GetBookCtrl()->GetPageCount(); ++i)
            labels += dialog.GetBookCtrl()->GetPageText(i) + wxS("|");
        // Joining the labels into one string checks names, number and order of the pages in a
        // single comparison. Whoever adds, renames or moves a page has to change this string.
        EXPECT_EQ(wxS("General|Appearance|Highlighting|Projects|Import|Help|Spelling|Privacy|Helpers|Media Types|Code Editor|Find & Replace|Auto-Replace|Profiles|Advanced|"), labels);
    });
}

// ProgramProblem takes the text of a command field and returns a message, or an empty text when
// there is nothing to report. It is called on the class, so no dialog is needed here.
TEST(HelperPrograms, AProgramThatDoesNotRunIsNamed)
{
    // CreateTempFileName also creates the file. With read and write permission alone it exists but
    // cannot be executed, which separates "cannot be run" from "does not exist".
    const wxString plain = wxFileName::CreateTempFileName("notaprogram");
    ASSERT_TRUE(wxFileName(plain).SetPermissions(wxS_IRUSR | wxS_IWUSR));
    // The table below keeps a bare pointer into this string, so the string has to be a named
    // variable that lives as long as the table.
    const std::string plainPath = plain.utf8_string();
    // The rows show what is looked at. Arguments after the program are passed over, quotes round
    // it are accepted, and a bare name such as "sh" is looked for on the search path. The file
    // after -jar matters for java: the same missing file after /bin/sh gives no message. With
    // folder set, the text has to name an existing folder, so "/tmp" is accepted there.
    const struct
    {
        const char* text;
        bool folder;
        const char* problem;
    } cases[] = {
        {"", false, ""},
        {"/bin/sh", false, ""},
        {"/bin/sh -c true", false, ""},
        {"\"/bin/sh\" -c true", false, ""},
        {"sh", false, ""},
        {"/no/such/epubcheck", false, "This program does not exist."},
        {plainPath.c_str(), false, "This program cannot be run."},
        {"no-such-program-anywhere --version", false, "This program is not on the search path."},
        {"/tmp", true, ""},
        {"/no/such/folder", true, "This folder does not exist."},
        {"/bin/sh -jar /no/such.jar", false, ""},
        {"java -jar \"/no/such archive.jar\"", false, "This Java program does not exist."},
        {"java -jar \"$APPDIR$/no-such.jar\"", false, "This Java program does not exist."},
    };
    for (const auto& item : cases)
        EXPECT_EQ(wxString(item.problem), qbHelperCommandsPage::ProgramProblem(item.text, item.folder))
            << item.text;
}

// The message beside a command has to be right when the page opens and has to follow the text as
// it is edited, before anything is confirmed.
TEST_F(SettingsDialog, TheHelpersPageSaysWhenAProgramDoesNotRun)
{
    m_settings.m_epubCheckCommand = "/no/such/epubcheck";
    ShowWith(wxS("Helpers"), [&](qbSettingsDialog& dialog) {
        auto* command = FindByHelp<wxTextCtrl>(&dialog, "The command that checks Epub files.");
        ASSERT_NE(nullptr, command);
        // The message has no help text to find it by, so it is taken to be the window that follows
        // the text control among its parent's children. A window created between the two would be
        // read instead. The empty text returned when nothing follows looks like "no problem", but
        // the first check below expects a message and so proves that the window is there.
        const auto Status = [command] {
            wxWindowList& siblings = command->GetParent()->GetChildren();
            auto at = siblings.Find(command);
            return at && at->GetNext() ? at->GetNext()->GetData()->GetLabel() : wxString();
        };
        EXPECT_EQ(wxString("This program does not exist."), Status());
        // SetValue sends a text event, which ChangeValue would not. The message is expected to be
        // gone right after it, with no other step in between.
        command->SetValue("/bin/sh");
        EXPECT_EQ(wxString(), Status());
        Click(dialog, wxID_OK);
    });
    EXPECT_EQ(wxString("/bin/sh"), m_settings.m_epubCheckCommand);
}

// The same file type is added in two openings of the dialog. The first is left without OK and must
// change neither the program's table nor the disk; the second is confirmed and must change both.
TEST_F(SettingsDialog, TheHelpersPageEditsACopyOfTheFileTypesThatOnlyOKHandsOnAndKeeps)
{
    qbEditorCommandManager program;
    // The manager made above must be the one the program finds through Get(), because the dialog
    // is not handed a manager here.
    ASSERT_EQ(&program, wxEditorCommandManager::Get());
    program.AddBuiltInFileTypes();
    const size_t builtIn = program.GetCount();
    // A file left by an earlier run would make the check after the first opening fail, although
    // the dialog had written nothing. It is therefore removed before the dialog is opened.
    const wxString store = wxFileName(qbGetUserDataFolder(), wxS("commands.dat")).GetFullPath();
    if (wxFileName::FileExists(store))
        wxRemoveFile(store);
    const auto AddComics = [](qbSettingsDialog& dialog) {
        // The page is found by its class, not by its position, so the test does not depend on the
        // order of the pages. The loop ends at the first match.
        qbHelperCommandsPage* page = nullptr;
        for (size_t i = 0; i < dialog.GetBookCtrl()->GetPageCount() && !page; ++i)
            page = dynamic_cast<qbHelperCommandsPage*>(dialog.GetBookCtrl()->GetPage(i));
        ASSERT_NE(nullptr, page);
        wxString problem;
        ASSERT_TRUE(page->GetCommandEditor()->AddFileType(
            wxEditorCommands(wxS("Comic files"), wxString(), wxS("cbr"), wxEDITOR_MEDIA_IMAGE), problem));
        // The program's table is not touched while the dialog is open.
        EXPECT_EQ(nullptr, wxEditorCommandManager::Get()->FindFileType(wxS("Comic files")));
    };
    // No button is pressed here, so the dialog ends without being confirmed. The table must still
    // have its old count and the file must not exist.
    ShowWith(wxS("Helpers"), [&](qbSettingsDialog& dialog) { AddComics(dialog); });
    EXPECT_EQ(builtIn, program.GetCount());
    EXPECT_FALSE(wxFileName::FileExists(store));

    // Adding the same name succeeds a second time, which also shows that the copy edited in the
    // first opening was thrown away with its dialog.
    ShowWith(wxS("Helpers"), [&](qbSettingsDialog& dialog) {
        AddComics(dialog);
        Click(dialog, wxID_OK);
    });
    ASSERT_NE(nullptr, program.FindFileType(wxS("Comic files")));
    // A second manager reads the file, so its contents are judged apart from the table in memory.
    // The built-in types are not added to it, and a count of builtIn + 1 thus shows that the file
    // holds the whole table and not just the new type.
    qbEditorCommandManager reread;
    ASSERT_TRUE(reread.LoadFile(store));
    EXPECT_NE(nullptr, reread.FindFileType(wxS("Comic files")));
    EXPECT_EQ(builtIn + 1, reread.GetCount());
    wxRemoveFile(store);
}

// The interval is checked twice after OK: in the config object in memory, and in the file on disk.
// The first would pass even if the file had never been written.
TEST_F(SettingsDialog, OKStoresTheSettingsInTheFile)
{
    ShowWith(wxS("Projects"), [&](qbSettingsDialog& dialog) {
        EXPECT_EQ(wxString("Projects"),
                  dialog.GetBookCtrl()->GetPageText(dialog.GetBookCtrl()->GetSelection()));
        FindByHelp<wxSpinCtrl>(&dialog, IntervalHelp)->SetValue(23);
        Click(dialog, wxID_OK);
    });
    EXPECT_EQ(23, m_config->ReadLong("General/AutoSaveInterval", 0));
    // A separate wxFileConfig parses the file at m_path again, so it can see only what was really
    // written out. The default of 0 differs from 23, and a missing entry therefore fails.
    wxFileConfig reread(wxString(), wxString(), m_path, wxString(), wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(23, reread.ReadLong("General/AutoSaveInterval", 0));
    // The next opening without a page shows the page shown last.
    ShowWith(wxString(), [&](qbSettingsDialog& dialog) {
        EXPECT_EQ(wxString("Projects"),
                  dialog.GetBookCtrl()->GetPageText(dialog.GetBookCtrl()->GetSelection()));
    });
}

// One option of each kind is changed: a global one, one of a language and one of a style. The same
// edits are then cancelled in the first round and confirmed in the second.
TEST_F(SettingsDialog, TheCodeEditorPageStoresItsOptionsOnOKAndCancelKeepsThemAsTheyWere)
{
    const char* const wholeWordsHelp = "Check to match only whole words.";
    const char* const wrapHelp = "Check to switch on word wrapping.";
    const char* const foregroundHelp = "Choose or type a text foreground colour.";
    m_settings.m_codeEditorSettings.InitDefaults(wxCodeEditorSettings::ApplicationLanguageNames());
    // This is a copy, not a reference. It has to keep the state from before the dialog, since the
    // live settings are changed while the dialog is open.
    const wxCodeEditorSettings before = m_settings.m_codeEditorSettings;
    // Cancel has to come first. Its round compares the settings with the copy and expects no entry
    // in the config, and neither would hold after a confirmed round.
    for (const int closing : {wxID_CANCEL, wxID_OK}) {
        ShowWith(wxS("Code Editor"), [&](qbSettingsDialog& dialog) {
            EXPECT_EQ(wxString("Code Editor"),
                      dialog.GetBookCtrl()->GetPageText(dialog.GetBookCtrl()->GetSelection()));
            FindByHelp<wxCheckBox>(&dialog, wholeWordsHelp)->SetValue(true);
            FindByHelp<wxCheckBox>(&dialog, wrapHelp)->SetValue(true);
            FindByHelp<wxComboBox>(&dialog, foregroundHelp)->SetValue("#FF0000");
            // A language option is written into the live settings as soon as it is transferred.
            dialog.TransferDataFromWindow();
            Click(dialog, closing);
        });
        const wxCodeEditorSettings& now = m_settings.m_codeEditorSettings;
        if (closing == wxID_CANCEL) {
            EXPECT_TRUE(now.m_global == before.m_global);
            EXPECT_TRUE(now.m_styles == before.m_styles);
            EXPECT_TRUE(now.m_languages == before.m_languages);
            EXPECT_FALSE(m_config->HasEntry("CodeEditor/MatchWholeWords"));
            continue;
        }
        EXPECT_TRUE(now.m_global.m_matchWholeWords);
        // The first language and its first style are the ones shown.
        EXPECT_TRUE(now.m_languages[0].m_wordWrap);
        EXPECT_EQ(wxString("#FF0000"), now.FindStyle("Default")->m_foregroundColour);
        wxFileConfig reread(wxString(), wxString(), m_path, wxString(), wxCONFIG_USE_LOCAL_FILE);
        // The settings are built up as at the start of this test, from the defaults, and the file
        // is then read over them. What differs from the defaults afterwards has come from the
        // file.
        wxCodeEditorSettings restarted;
        restarted.InitDefaults(wxCodeEditorSettings::ApplicationLanguageNames());
        restarted.Read("CodeEditor", reread);
        EXPECT_TRUE(restarted.m_global.m_matchWholeWords);
        EXPECT_TRUE(restarted.m_languages[0].m_wordWrap);
        EXPECT_EQ(wxString("#FF0000"), restarted.FindStyle("Default")->m_foregroundColour);
    }
}

// Three ways of leaving the dialog run through the same steps and must have the same outcome. The
// edits reach different depths: some are already in the live settings, one is still just in its
// control, and one sits in the shared message colours.
TEST_F(SettingsDialog, CancelEscapeAndCloseChangeNothing)
{
    const std::function<void(qbSettingsDialog&)> closings[] = {
        [](qbSettingsDialog& dialog) { Click(dialog, wxID_CANCEL); },
        [](qbSettingsDialog& dialog) {
            // wxDialog handles Escape in the char hook event, which comes before the ordinary key
            // events. Sending that event to the dialog tests Escape without the need for a real
            // key press.
            wxKeyEvent key(wxEVT_CHAR_HOOK);
            key.m_keyCode = WXK_ESCAPE;
            key.SetEventObject(&dialog);
            dialog.GetEventHandler()->ProcessEvent(key);
        },
        [](qbSettingsDialog& dialog) { dialog.Close(); },
    };
    for (const auto& close : closings) {
        // The starting values are set again for each way of closing, so that a value which one
        // round failed to put back cannot decide the result of the next.
        m_settings.m_autoSaveInterval = 7;
        m_settings.m_globalUserName = "Ann";
        m_config->Write("General/ShowTaskBarIcon", true);
        const bool confirmed = ShowWith(wxS("General"), [&](qbSettingsDialog& dialog) {
            FindByHelp<wxTextCtrl>(&dialog, "Your name.")->SetValue("Bob");
            FindByHelp<wxCheckBox>(&dialog, TaskBarHelp)->SetValue(false);
            // What a page wrote into the live settings before the cancel is undone too.
            dialog.TransferDataFromWindow();
            // This edit is made after the transfer, so it is still waiting in its control when the
            // dialog closes. It shows that closing does not collect the controls once more.
            FindByHelp<wxSpinCtrl>(&dialog, IntervalHelp)->SetValue(60);
            // The message colour list edits its colours in place.
            qbBookErrorSettings::Get().colours.SetColour(1, "#123456");
            close(dialog);
            // The dialog must have ended by the time the closing call returns. This also tells a
            // dialog that ended itself from one that was still open when the lambda finished.
            EXPECT_FALSE(dialog.IsModal());
        });
        EXPECT_FALSE(confirmed);
        EXPECT_EQ(7, m_settings.m_autoSaveInterval);
        EXPECT_EQ(wxString("Ann"), m_settings.m_globalUserName);
        // Restoring the members is not enough: a key left in the config would be read at the next
        // start. Both keys are absent before the dialog opens and have to be absent after it.
        EXPECT_FALSE(m_config->HasEntry("Misc/GlobalUserName"));
        EXPECT_FALSE(m_config->HasEntry("General/AutoSaveInterval"));
        // The message colours are one object shared through Get(), so an edit left behind would
        // reach other users of it. A newly made colour set supplies the value to compare with,
        // which means the shared set must hold its defaults when the test begins.
        EXPECT_EQ(qbErrorColourSet().GetColour(1), qbBookErrorSettings::Get().colours.GetColour(1));
    }
}

// The damaged entries are numbers out of range, numbers too large for their type and words where a
// number or a switch belongs. None may reach a control as it stands, and opening the dialog must
// not fail over them.
TEST_F(SettingsDialog, DamagedValuesAreShownAsTheDefaults)
{
    struct Case
    {
        const char* key;
        const char* value;
    };
    const Case damaged[] = {
        {"General/AutoSaveInterval", "1000000"},
        {"Misc/AutoCompactSaves", "-5"},
        {"Misc/Verbosity", "99999"},
        {"General/ShowTaskBarIcon", "banana"},
        {"General/AutoCheckEpub", "7"},
        {"General/AutoSave", "maybe"},
        {"Windows/MaxEditorWidth", "99999999999999"},
        {"Style/EditorMargin", "-1"},
        {"Speech/Speed", "500"},
    };
    // The values are written as text, the form in which a settings file holds them, since a typed
    // write could not produce entries such as "banana".
    for (const Case& item : damaged)
        m_config->Write(item.key, wxString(item.value));
    // Loading has to come after the writes, because it is the step that takes the damaged entries
    // into the live settings.
    m_settings.Load(m_config.get(), true);

    ShowWith(wxString(), [&](qbSettingsDialog& dialog) {
        // The stored 1000000 is not cut to the nearest permitted value but replaced by the default
        // of 5. The same goes for the rest: -5 saves become 50, a width of 99999999999999 becomes
        // 800, a margin of -1 becomes 10 and a speed of 500 becomes 50.
        EXPECT_EQ(5, FindByHelp<wxSpinCtrl>(&dialog, IntervalHelp)->GetValue());
        EXPECT_EQ(50,
                  FindByHelp<wxSpinCtrl>(&dialog, "The number of saves after which the project is compacted.")
                      ->GetValue());
        EXPECT_EQ(1, FindByHelp<wxComboBox>(&dialog, ReportingHelp)->GetSelection());
        // The default of a switch differs from one to the next: "banana" gives a ticked box here,
        // while the "7" stored for the EpubCheck option gives a clear one. A number other than 0
        // is therefore not taken to mean true.
        EXPECT_TRUE(FindByHelp<wxCheckBox>(&dialog, TaskBarHelp)->GetValue());
        EXPECT_FALSE(
            FindByHelp<wxCheckBox>(&dialog, "Automatically invoke EpubCheck after compiling.")->GetValue());
        EXPECT_TRUE(FindByHelp<wxCheckBox>(&dialog, AutoSaveHelp)->GetValue());
        EXPECT_EQ(
            800, FindByHelp<wxSpinCtrl>(&dialog, "The maximum width of edit windows in pixels.")->GetValue());
        EXPECT_EQ(10, FindByHelp<wxSpinCtrl>(&dialog, "The editor margin in pixels.")->GetValue());
        EXPECT_EQ(50, FindByHelp<wxSpinCtrl>(&dialog, "The voice speed.")->GetValue());
        Click(dialog, wxID_OK);
    });
    // Confirming writes the defaults in place of the damage.
    EXPECT_EQ(5, m_config->ReadLong("General/AutoSaveInterval", 0));
    EXPECT_EQ(1, m_config->ReadLong("Misc/Verbosity", 0));
    // The entry is read as text to see what the file would hold. "1" is the form in which wxConfig
    // writes true, so the damaged word has been replaced and not merely passed over while reading.
    EXPECT_EQ(wxString("1"), m_config->Read("General/ShowTaskBarIcon"));
}

// Two things are checked in one opening: which control has the keyboard at first, and that the
// auto-replace page lists as many items as the database holds.
TEST_F(SettingsDialog, OpensWithTheKeyboardOnOKAndShowsTheAutoReplaceListOnItsPage)
{
    // A database is made just when the program has none yet, and it is then the one returned by
    // Get(). Being declared outside the lambda, it outlives the dialog that shows its items.
    std::unique_ptr<wxRichTextAutoReplaceDatabase> own;
    if (!wxRichTextAutoReplaceDatabase::Get()) {
        own = std::make_unique<wxRichTextAutoReplaceDatabase>();
        own->AddDefaults();
    }
    wxRichTextAutoReplaceDatabase* database = wxRichTextAutoReplaceDatabase::Get();
    ASSERT_NE(nullptr, database);
    ShowWith(wxString(), [&](qbSettingsDialog& dialog) {
        // Focus changes can arrive through the event loop after the dialog is on screen. Twenty
        // rounds of 20 ms, 0.4 seconds or a little more, give a late one time to happen, so that
        // it is not missed by looking too early.
        for (int i = 0; i < 20; ++i) {
            wxTheApp->Yield();
            wxMilliSleep(20);
        }
        // The auto-replace page's notebook, made while the page was hidden, took the keyboard to
        // the page list.
        wxWindow* focus = wxWindow::FindFocus();
        ASSERT_NE(nullptr, focus);
        EXPECT_EQ(wxID_OK, focus->GetId()) << focus->GetClassInfo()->GetClassName();
        ASSERT_TRUE(dialog.SelectPage(wxS("Auto-Replace")));
        wxTheApp->Yield();
        // The panel is found by its window id, and wxDynamicCast gives null when that window is of
        // another class, so the ASSERT covers both cases.
        auto* editor = wxDynamicCast(dialog.FindWindow(10000), wxRichTextAutoReplaceEditorPanel);
        ASSERT_NE(nullptr, editor);
        EXPECT_TRUE(editor->IsShownOnScreen());
        EXPECT_EQ(database->GetItems().GetCount(), editor->GetItemList()->GetCount());
    });
}

// The interval tells the profiles apart: Default ends up with 17 and Second keeps 5. The steps
// build on each other: create, switch there and back, switch to a profile with a start-up setting,
// and last try a damaged one. Moving a step changes the numbers expected later.
TEST_F(SettingsDialog, SwitchingProfilesPutsTheirSettingsInUseAndKeepsTheOneLeft)
{
    quobe::test::TempDir dir;
    // The folder is set through a static function and so holds beyond this test. It points into
    // the temporary directory, which keeps the profiles written here away from real ones, and it
    // is set again at the end.
    qbSettingsProfiles::SetProgramFolder(dir.File(wxS("profiles")));
    m_settings.m_autoSaveInterval = 5;
    m_settings.m_smallToolbar = true;
    m_settings.Save(m_config.get(), false);
    ShowWith(wxS("Profiles"), [&](qbSettingsDialog& dialog) {
        wxBookCtrlBase* book = dialog.GetBookCtrl();
        qbProfilesSettingsPage* page = nullptr;
        for (size_t i = 0; i < book->GetPageCount() && !page; ++i)
            page = dynamic_cast<qbProfilesSettingsPage*>(book->GetPage(i));
        ASSERT_NE(nullptr, page);
        wxString message;
        // The new profile is made from the settings in use, hence with an interval of 5. Creating
        // it does not switch to it: its row has the bare name, and "(in use)" is added after the
        // switch.
        ASSERT_TRUE(page->CreateProfile(wxS("Second"), message)) << message;
        EXPECT_EQ(wxS("Second"), page->GetList()->GetString(page->GetList()->GetSelection()));

        // What the pages show when switching belongs to the profile being left.
        FindByHelp<wxSpinCtrl>(&dialog, IntervalHelp)->SetValue(17);
        // Switching first stores what the pages show in the profile being left, here the 17 that
        // was not yet confirmed, and then loads the other. That is why 5 is expected now in the
        // settings, the control and the config, and why 17 returns with the switch back to
        // Default.
        ASSERT_TRUE(page->SwitchToProfile(wxS("Second"), message)) << message;
        EXPECT_EQ(wxS("Quobe now uses the profile \"Second\"; its settings have taken effect."), message);
        EXPECT_EQ(5, m_settings.m_autoSaveInterval);
        EXPECT_EQ(5, FindByHelp<wxSpinCtrl>(&dialog, IntervalHelp)->GetValue());
        EXPECT_EQ(5, m_config->ReadLong(wxS("/General/AutoSaveInterval"), 0));
        EXPECT_EQ(wxS("Second"), qbSettingsProfiles::GetCurrent(m_config.get()));
        EXPECT_EQ(wxS("Second (in use)"), page->GetList()->GetString(page->GetList()->GetSelection()));

        ASSERT_TRUE(page->SwitchToProfile(wxS("Default"), message)) << message;
        EXPECT_EQ(17, m_settings.m_autoSaveInterval);
        EXPECT_EQ(17, FindByHelp<wxSpinCtrl>(&dialog, IntervalHelp)->GetValue());

        // A profile read only at start-up is named as waiting for the next start.
        qbSettingsProfiles profiles(qbSettingsProfiles::GetProgramFolder());
        qbSettingsProfiles::Profile second;
        ASSERT_TRUE(profiles.Load(wxS("Second"), second, message)) << message;
        // The small toolbar was switched on before the profile was created, so "0" makes the two
        // profiles differ in it. The entry is changed in the file, behind the dialog's back.
        second.entries[wxS("Windows/SmallToolbar")] = wxS("0");
        ASSERT_TRUE(qbSettingsProfiles::WriteFile(profiles.GetPath(wxS("Second")), second, message)) << message;
        ASSERT_TRUE(page->SwitchToProfile(wxS("Second"), message)) << message;
        EXPECT_TRUE(message.Contains(wxS("take effect when Quobe next starts: SmallToolbar."))) << message;
        // The member has its new value at once. The message is about when the program acts on it,
        // not about when it is stored.
        EXPECT_FALSE(m_settings.m_smallToolbar);
        ASSERT_TRUE(page->SwitchToProfile(wxS("Default"), message)) << message;

        // A damaged profile is refused and nothing changes, the edits on the pages included.
        wxFFile(profiles.GetPath(wxS("Broken")), wxS("wb")).Write(std::string("\x01\x00\x00\x00garbage", 11));
        // The damaged file was written without the page's knowledge, so the page fills its
        // controls again before it is asked for that profile.
        page->TransferDataToWindow();
        FindByHelp<wxSpinCtrl>(&dialog, IntervalHelp)->SetValue(21);
        // The interval is 17 in the settings and 21 in the control when the switch is tried. Both
        // have to stay: a refusal that came after the pages had been collected would turn the 17
        // into 21.
        EXPECT_FALSE(page->SwitchToProfile(wxS("Broken"), message));
        EXPECT_TRUE(message.StartsWith(wxS("Sorry, Broken.profiles is not a settings profile"))) << message;
        EXPECT_EQ(17, m_settings.m_autoSaveInterval);
        EXPECT_EQ(17, m_config->ReadLong(wxS("/General/AutoSaveInterval"), 0));
        EXPECT_EQ(21, FindByHelp<wxSpinCtrl>(&dialog, IntervalHelp)->GetValue());
        EXPECT_EQ(wxS("Default"), qbSettingsProfiles::GetCurrent(m_config.get()));
        Click(dialog, wxID_CANCEL);
    });
    // A switch is kept as OK keeps changes: Cancel goes back to it, not to the opening.
    EXPECT_EQ(17, m_settings.m_autoSaveInterval);
    wxFileConfig reread(wxString(), wxString(), m_path, wxString(), wxCONFIG_USE_LOCAL_FILE);
    EXPECT_EQ(17, reread.ReadLong(wxS("General/AutoSaveInterval"), 0));
    qbSettingsProfiles::SetProgramFolder(wxString());
}

// The page is built from the list of defined settings, so the test walks that list instead of
// naming all of them. It then edits one setting of each type, searches, confirms, and in a second
// opening cancels.
TEST_F(SettingsDialog, TheAdvancedPageListsEverySettingAndEditsEachType)
{
    ShowWith(wxS("Advanced"), [&](qbSettingsDialog& dialog) {
        ASSERT_TRUE(dialog.SelectAdvancedSetting(wxS("Thumbnail image size")));
        wxBookCtrlBase* book = dialog.GetBookCtrl();
        auto* page = dynamic_cast<qbAdvancedSettingsPage*>(book->GetPage(book->GetSelection()));
        ASSERT_NE(nullptr, page);
        wxAdvancedSettingsPanel* panel = page->GetPanel();
        // The grid is used directly from here on, so that rows can be counted, found and changed
        // without the keyboard or mouse.
        wxPropertyGrid* grid = panel->GetEditor()->GetPropertyGrid();

        // One row for every defined setting, under its label.
        const tlProperties& settings = m_settings.GetAdvancedSettings().GetProperties();
        // The count and the lookup by label complement each other. The count catches a surplus or
        // doubled row, and the lookup catches a setting that has none.
        size_t rows = 0;
        for (wxPropertyGridIterator it = grid->GetIterator(wxPG_ITERATE_NORMAL); !it.AtEnd(); ++it)
            ++rows;
        EXPECT_EQ(settings.GetList().GetCount(), rows);
        for (wxList::compatibility_iterator node = settings.GetList().GetFirst(); node; node = node->GetNext()) {
            const auto* setting = static_cast<const tlProperty*>(node->GetData());
            EXPECT_NE(nullptr, grid->GetPropertyByLabel(setting->GetDisplayName())) << setting->GetName();
        }

        // The chosen setting's help, type, default and value.
        wxTheApp->Yield();
        EXPECT_TRUE(panel->GetDescription().Contains(wxS("Type: whole number. Default: 80. Now: 80.")))
            << panel->GetDescription();

        // Each kind of value edited through its row reaches the live settings.
        const auto Change = [&](const wxString& name, const wxVariant& value) {
            // A row is labelled with the display name, while the settings are read by their name,
            // so the one is translated into the other first.
            wxPGProperty* row = grid->GetPropertyByLabel(settings.FindProperty(name)->GetDisplayName());
            ASSERT_NE(nullptr, row) << name;
            // ChangePropertyValue acts like an edit in the grid: it validates the value and sends
            // the change event. SetPropertyValue would do neither, and the live setting would not
            // be told of the new value.
            grid->ChangePropertyValue(row, value);
        };
        Change(wxS("Thumbnail image size"), wxVariant(120L));
        Change(wxS("Large images warning threshold"), wxVariant(2.5));
        Change(wxS("Text to speech"), wxVariant(false));
        Change(wxS("MathJax script"), wxVariant(wxString(wxS("(none)"))));
        EXPECT_EQ(120, m_settings.GetAdvancedSettingLong(wxS("Thumbnail image size")));
        EXPECT_DOUBLE_EQ(2.5, m_settings.GetAdvancedSettingDouble(wxS("Large images warning threshold")));
        EXPECT_FALSE(m_settings.GetAdvancedSettingBool(wxS("Text to speech")));
        EXPECT_EQ(wxS("(none)"), m_settings.GetAdvancedSettingString(wxS("MathJax script")));
        EXPECT_TRUE(panel->GetDescription().Contains(wxS("Default: (empty). Now: \"(none)\".")))
            << panel->GetDescription();

        // The search steps through the labels that hold the text.
        panel->GetSearchCtrl()->ChangeValue(wxS("warning threshold"));
        // ChangeValue sends no text event, so the search does not start from the edit above and is
        // run here explicitly.
        panel->DoSearch();
        // At least two matches are asked for, since stepping through results means something only
        // when there is more than one. The current result counts from zero.
        ASSERT_GE(panel->GetSearchResults().size(), 2u);
        EXPECT_EQ(0, panel->GetCurrentResult());
        for (const wxString& label : panel->GetSearchResults())
            EXPECT_TRUE(label.Lower().Contains(wxS("warning threshold"))) << label;
        Click(dialog, wxID_OK);
    });
    wxFileConfig reread(wxString(), wxString(), m_path, wxString(), wxCONFIG_USE_LOCAL_FILE);
    // The defaults given to the reads, 0 and true, are the opposite of what is expected, so a
    // missing entry cannot pass for a stored one.
    EXPECT_EQ(120, reread.ReadLong(wxS("AdvancedSettings/Thumbnail image size"), 0));
    EXPECT_FALSE(reread.ReadBool(wxS("AdvancedSettings/Text to speech"), true));

    // Cancel puts every advanced setting back.
    ShowWith(wxS("Advanced"), [&](qbSettingsDialog& dialog) {
        // The live setting is changed directly, without the grid, while the dialog is open. Cancel
        // must still bring back false, the value confirmed in the opening before.
        m_settings.SetAdvancedSettingBool(wxS("Text to speech"), true);
        Click(dialog, wxID_CANCEL);
    });
    EXPECT_FALSE(m_settings.GetAdvancedSettingBool(wxS("Text to speech")));
}

// Values are handed to the panel's check and not entered, so the test sees acceptance or refusal
// alone. The message of a refusal appears in the description area of the panel.
TEST_F(SettingsDialog, AValueOfTheWrongKindIsRefusedWithAMessage)
{
    ShowWith(wxS("Advanced"), [&](qbSettingsDialog& dialog) {
        wxBookCtrlBase* book = dialog.GetBookCtrl();
        auto* page = dynamic_cast<qbAdvancedSettingsPage*>(book->GetPage(book->GetSelection()));
        ASSERT_NE(nullptr, page);
        wxAdvancedSettingsPanel* panel = page->GetPanel();
        const tlProperties& settings = m_settings.GetAdvancedSettings().GetProperties();
        // A null refusal means that the value must be accepted; otherwise the text is a part that
        // the message must contain. Spaces round a number are accepted, as " 96 " shows, and so is
        // a whole number where a fraction is allowed. 1.5 is refused where a whole number is
        // needed, and "50" is a proper number but lies above the scale's limit of 10.
        const struct
        {
            const char* setting;
            wxVariant value;
            const char* refusal;
        } cases[] = {
            {"Thumbnail image size", wxVariant(wxString("twelve")),
             "Sorry, \"Thumbnail image size\" takes a whole number; \"twelve\" is not one."},
            {"Thumbnail image size", wxVariant(wxString(" 96 ")), nullptr},
            {"Thumbnail image size", wxVariant(1.5), "takes a whole number"},
            {"Large images warning threshold", wxVariant(wxString("lots")), "takes a number; \"lots\" is not one."},
            {"Large images warning threshold", wxVariant(3L), nullptr},
            {"Text to speech", wxVariant(wxString("maybe")), "is either on or off"},
            {"Text to speech", wxVariant(true), nullptr},
            {"MathJax script", wxVariant(wxString("x.js")), nullptr},
            {"Custom display scale", wxVariant(wxString("huge")), "takes a scale above 0.2 and up to 10"},
            {"Custom display scale", wxVariant(wxString("50")), "takes a scale above 0.2 and up to 10"},
            {"Custom display scale", wxVariant(wxString("1.25")), nullptr},
        };
        for (const auto& c : cases) {
            const tlProperty* setting = settings.FindProperty(c.setting);
            ASSERT_NE(nullptr, setting) << c.setting;
            // The value is copied before the check, so that the comparison at the end of the round
            // is made with the old value and not with the setting itself.
            const wxVariant before = setting->GetValue();
            const bool taken = panel->CheckValue(setting->GetDisplayName(), c.value);
            EXPECT_EQ(c.refusal == nullptr, taken) << c.setting << " " << c.value.MakeString();
            if (c.refusal)
                EXPECT_TRUE(panel->GetDescription().Contains(c.refusal)) << panel->GetDescription();
            // Checking never changes the setting.
            EXPECT_TRUE(before == setting->GetValue()) << c.setting;
        }
        // The dialog is cancelled, as the test has nothing to store: accepted values were checked
        // but not put into the settings.
        Click(dialog, wxID_CANCEL);
    });
}
