// The preferences pages added to the dialog after its first ones: each shows its stored values,
// writes what the user set on OK only, and keeps what the running program reads from it.

#include "SettingsDialogFixture.h"
#include "app/settings/qbEditorSizePropertiesDialog.h"
#include "app/settings/qbImportSettingsPage.h"
#include "app/settings/qbPresetsAndMediaPages.h"
#include "app/settings/qbPrivacySettingsPage.h"
#include "app/settings/qbSymbolHighlightingPage.h"
#include "mainframe/qbDocumentExplorer.h"
#include "mainframe/qbDocumentOrganizer.h"
#include "mainframe/qbOrganizerWindow.h"
#include "richtextutils/wxRichTextSymbolHighlightListBox.h"
#include "richtextutils/wxRichTextSymbolHighlightManager.h"
#include "foundation/FontTextForms.h"
#include "foundation/wxMimeTypeDB.h"
#include "ui/wxMimeTypeDbEditorDialog.h"
#include "framework/tsProjectManager.h"
#include "support/MessageBoxSteps.h"
#include "support/TestSupport.h"
#include "richtextutils/wxEncodingEnumeratorModule.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/filehistory.h>
#include <wx/fontpicker.h>
#include <wx/frame.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/spinctrl.h>
#include <wx/sysopt.h>
#include <wx/textctrl.h>

#include <algorithm>

using namespace quobe::test;

namespace {

// Selects an entry the way a user would. SetSelection sends no event in wxWidgets, so the page's
// own handler would not run; the event made here is processed before the function returns, and the
// caller can check the page's reaction on its next line.
void Choose(wxChoice* choice, int index)
{
    // The control changes before the event goes out, so a handler that asks the control finds the
    // same index as one that reads the event.
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetInt(index);
    event.SetEventObject(choice);
    choice->GetEventHandler()->ProcessEvent(event);
}

// The checkbox counterpart of Choose, for boxes whose page reacts to a change. The event goes out
// even when the box already has this value, so the handler runs in either case.
void Tick(wxCheckBox* box, bool value)
{
    box->SetValue(value);
    wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
    event.SetInt(value);
    event.SetEventObject(box);
    box->GetEventHandler()->ProcessEvent(event);
}

// Asks the page whether a control should be enabled by sending the update event that wxWidgets
// normally sends in idle time. The answer is therefore current straight after a change, with no
// event loop turn needed.
bool Enabled(wxWindow* control)
{
    wxUpdateUIEvent event(control->GetId());
    event.SetEventObject(control);
    control->GetEventHandler()->ProcessEvent(event);
    // A handler that never called Enable on the event has not objected, so the control counts as
    // enabled. False needs an explicit Enable(false).
    return !event.GetSetEnabled() || event.GetEnabled();
}

// The tests find controls by help text, so a rewording on the page has to be repeated here.
const char* const TabsHelp = "Check to convert tabs to non-breaking spaces.";
const char* const TabSpacesHelp = "Choose the number of spaces to use.";
const char* const SplitHelp = "Allows specification of the split method in Quick Convert.";
const char* const SplitTextHelp = "Styles or patterns separated by '|'.";

// One checkbox of the Import page: its help text finds it, its key says where the value is stored.
// The test sets each box to the opposite of its fresh value.
struct ImportCheck
{
    const char* help;
    const char* key;
    // Value expected with nothing stored. It is also the fallback when the key is read back, so a
    // key that was not written gives the fresh value and fails the comparison with its opposite.
    bool fresh;
};

// A new row is enough to cover another plain checkbox, both for its default and for its storing.
// Boxes that change other controls are tested on their own.
const ImportCheck ImportChecks[] = {
    {"Check to import any images.", "Misc/ImportImages", true},
    {"Check to create drawing (vector) objects instead of images where relevant. Otherwise only bitmap images "
     "will be created.",
     "Misc/ImportSVG", true},
    {"Check to import relative positions for floating objects. Relative positions are not supported on Kindle.",
     "Misc/ImportRelativePositions", false},
    {"Clear to ignore original size and use full or max resolution.", "Misc/UseSpecifiedImageSize", true},
    {"Check to limit the image size when imported, inserted or pasted.", "Misc/ResizeImportedImages", false},
    {"Remove page breaks.", "Misc/ImportRemovePageBreaks", true},
    {"Throw away empty paragraphs, for example those used for spacing.", "Misc/ImportDiscardEmptyParagraphs",
     false},
    {"Check to import reference marks and cross-references.", "Misc/ImportCrossReferences", true},
    {"Check to standardise direct character formatting when importing from ODT.",
     "Misc/StandardiseDirectCharacterFormatting", true},
    {"Check to apply document defaults to individual paragraph styles, instead of leaving them in the style "
     "sheet's defaults.",
     "Misc/ApplyDefaultsToParagraphStyles", false},
    {"Clear this to never import Asian fonts from DOCX files.", "Misc/ImportAsianFonts", false},
    {"Check to create a hierarchy in the organizer based on heading styles used for splitting, and their "
     "outline level.",
     "Misc/QuickConvertCreateHierarchy", false},
};

// One choice control of the Import page whose selected index is stored as it is.
struct ImportChoice
{
    const char* help;
    const char* key;
    int fresh;
    // Has to differ from fresh, or the test could not tell a stored change from a default written
    // back.
    int chosen;
};

const ImportChoice ImportChoices[] = {
    {"How to sort images in a CBZ file.", "Misc/CBZImportSort", 4, 1},
    {"Whether to use the font substitution table from the Strings page.", "Misc/ImportFontSubstitutionMethod", 2,
     4},
};

} // namespace

TEST_F(SettingsDialog, TheImportPageShowsTheDefaultsOfAFreshConfigurationAndStoresEachValueOnOK)
{
    ShowWith(wxS("Import"), [&](qbSettingsDialog& dialog) {
        for (const ImportCheck& item : ImportChecks) {
            auto* box = FindByHelp<wxCheckBox>(&dialog, item.help);
            // ASSERT leaves only the enclosing lambda, not the test; the checks on the
            // configuration still run afterwards.
            ASSERT_NE(nullptr, box) << item.key;
            EXPECT_EQ(item.fresh, box->GetValue()) << item.key;
            // Plain SetValue is enough here, since the page reads these boxes when OK is clicked.
            box->SetValue(!item.fresh);
        }
        for (const ImportChoice& item : ImportChoices) {
            auto* choice = FindByHelp<wxChoice>(&dialog, item.help);
            ASSERT_NE(nullptr, choice) << item.key;
            EXPECT_EQ(item.fresh, choice->GetSelection()) << item.key;
            choice->SetSelection(item.chosen);
        }
        auto* width = FindByHelp<wxSpinCtrl>(&dialog, "The maximum imported, inserted or pasted image width.");
        ASSERT_NE(nullptr, width);
        EXPECT_EQ(800, width->GetValue());
        width->SetValue(640);
        auto* scale = FindByHelp<wxTextCtrl>(
            &dialog, "Use a factor greater than 100 to increase the resolution of imported vector images.");
        ASSERT_NE(nullptr, scale);
        EXPECT_EQ(wxS("100"), scale->GetValue());
        // Typed with a space and a percent sign; the stored number has to be 250 all the same.
        scale->SetValue(wxS("250 %"));
        auto* presets =
            FindByHelp<wxComboBox>(&dialog, "Choose a Find and Replace preset library to apply after import.");
        ASSERT_NE(nullptr, presets);
        EXPECT_EQ(wxS("(none)"), presets->GetValue());
        // Text that need not be in the list: the box accepts a typed name and stores it as text.
        presets->SetValue(wxS("Global/Typed by hand"));
        auto* tabs = FindByHelp<wxCheckBox>(&dialog, TabsHelp);
        auto* spaces = FindByHelp<wxSpinCtrl>(&dialog, TabSpacesHelp);
        ASSERT_TRUE(tabs && spaces);
        EXPECT_FALSE(tabs->GetValue());
        EXPECT_EQ(0, spaces->GetValue());
        // The number of spaces can be set only while the tabs box is ticked, and it starts
        // cleared.
        EXPECT_FALSE(Enabled(spaces));
        auto* split = FindByHelp<wxChoice>(&dialog, SplitHelp);
        auto* splitText = FindByHelp<wxTextCtrl>(&dialog, SplitTextHelp);
        ASSERT_TRUE(split && splitText);
        EXPECT_EQ(0, split->GetSelection());
        EXPECT_EQ(wxString(), splitText->GetValue());
        // The first split method takes no text, so its field is disabled.
        EXPECT_FALSE(Enabled(splitText));
        // Sent as an event because the page acts on a change of method at once, not only on OK.
        Choose(split, qbImportSettingsPage::SplitPageBreak);
        Click(dialog, wxID_OK);
    });
    for (const ImportCheck& item : ImportChecks)
        EXPECT_EQ(!item.fresh, m_config->ReadBool(item.key, item.fresh)) << item.key;
    // The fallback of -1 is no valid selection, so a missing key fails instead of passing as a
    // value.
    for (const ImportChoice& item : ImportChoices)
        EXPECT_EQ(item.chosen, m_config->ReadLong(item.key, -1)) << item.key;
    EXPECT_EQ(640, m_config->ReadLong("Misc/MaxImportedImageWidth", 0));
    EXPECT_EQ(250, m_config->ReadLong("Misc/VectorImageImportScale", 0));
    EXPECT_EQ(wxS("Global/Typed by hand"), m_config->Read("Misc/ApplyPresetsAfterImport"));
    EXPECT_EQ(qbImportSettingsPage::SplitPageBreak, m_config->ReadLong("Misc/QuickConvertSplitMethod", -1));
    // The tabs box was left cleared, so 0 must really be written; a key left out would read as -1.
    EXPECT_EQ(0, m_config->ReadLong("Misc/QuickConvertTabsToSpaces", -1));

    // Shown as stored the next time, the preset typed by hand too.
    ShowWith(wxS("Import"), [&](qbSettingsDialog& dialog) {
        EXPECT_EQ(wxS("Global/Typed by hand"),
                  FindByHelp<wxComboBox>(&dialog, "Choose a Find and Replace preset library to apply after import.")
                      ->GetValue());
        EXPECT_EQ(640, FindByHelp<wxSpinCtrl>(&dialog, "The maximum imported, inserted or pasted image width.")
                           ->GetValue());
    });
}

// Two controls share one stored number: above zero means the box is ticked and gives the count of
// spaces, zero means no conversion. Each row stores a number, opens the page, sends a tick, clicks
// OK and reads the number again.
TEST_F(SettingsDialog, TheImportPageConvertsTabsOnlyWhileItsBoxIsTicked)
{
    // The row follows the order of events: what is stored, what is ticked, the spin control before
    // and after the tick, and the number stored in the end.
    struct Case
    {
        long stored;
        bool tick;
        int spinBefore;
        int spinAfterTick;
        long kept;
    };
    // In the third row 6 shows as a ticked box and a 6. Clearing the box disables the spin control
    // but leaves its 6, and OK stores 0.
    const Case cases[] = {
        {0, true, 0, 4, 4},   // ticking with nothing set offers four spaces
        {6, true, 6, 6, 6},   // a number already set stays
        {6, false, 6, 6, 0},  // a cleared box stores none whatever the number
        {-3, false, 0, 0, 0}, // nonsense shows as none
    };
    for (const Case& item : cases) {
        // Written for each row, because the OK of the row before has already replaced the number.
        m_config->Write("Misc/QuickConvertTabsToSpaces", item.stored);
        ShowWith(wxS("Import"), [&](qbSettingsDialog& dialog) {
            auto* tabs = FindByHelp<wxCheckBox>(&dialog, TabsHelp);
            auto* spaces = FindByHelp<wxSpinCtrl>(&dialog, TabSpacesHelp);
            EXPECT_EQ(item.stored > 0, tabs->GetValue()) << item.stored;
            EXPECT_EQ(item.spinBefore, spaces->GetValue()) << item.stored;
            // In the second row the box is ticked already, but the event is sent all the same: the
            // handler must leave the 6 alone and offer 4 only when the number is 0.
            Tick(tabs, item.tick);
            EXPECT_EQ(item.spinAfterTick, spaces->GetValue()) << item.stored;
            // The spin control follows the box, not its own value: with 6 still in it, it is
            // disabled once the box is cleared.
            EXPECT_EQ(item.tick, Enabled(spaces)) << item.stored;
            Click(dialog, wxID_OK);
        });
        EXPECT_EQ(item.kept, m_config->ReadLong("Misc/QuickConvertTabsToSpaces", -1)) << item.stored;
    }
}

// Two methods share one text field but have a key each. On a change of method the page stores the
// field under the method being left, then loads the text of the one chosen.
TEST_F(SettingsDialog, EachSplitMethodKeepsItsOwnTextAndAChangeOfMethodIsKeptAtOnce)
{
    m_config->Write("Misc/QuickConvertSplitStyles", wxS("Heading 1*"));
    m_config->Write("Misc/QuickConvertSplitPattern", wxS("Chapter*"));
    ShowWith(wxS("Import"), [&](qbSettingsDialog& dialog) {
        auto* split = FindByHelp<wxChoice>(&dialog, SplitHelp);
        auto* text = FindByHelp<wxTextCtrl>(&dialog, SplitTextHelp);
        Choose(split, qbImportSettingsPage::SplitStyles);
        EXPECT_EQ(wxS("Heading 1*"), text->GetValue());
        EXPECT_TRUE(Enabled(text));
        // Changed before the method does, so the next Choose must store it under the styles key.
        // Stored under the pattern key it would overwrite Chapter*, which the next check would
        // show.
        text->SetValue(wxS("Part*|Heading 2"));
        Choose(split, qbImportSettingsPage::SplitPattern);
        EXPECT_EQ(wxS("Chapter*"), text->GetValue());
        // Going back shows that the edited text was kept, not the Heading 1* stored at the start.
        Choose(split, qbImportSettingsPage::SplitStyles);
        EXPECT_EQ(wxS("Part*|Heading 2"), text->GetValue());
        // Cancelled below: what the method change wrote stays.
    });
    // The last method chosen is stored although OK was never clicked.
    EXPECT_EQ(qbImportSettingsPage::SplitStyles, m_config->ReadLong("Misc/QuickConvertSplitMethod", -1));
    EXPECT_EQ(wxS("Part*|Heading 2"), m_config->Read("Misc/QuickConvertSplitStyles"));
    EXPECT_EQ(wxS("Chapter*"), m_config->Read("Misc/QuickConvertSplitPattern"));

    // A method past the list shows none, with an empty text.
    m_config->Write("Misc/QuickConvertSplitMethod", 9L);
    ShowWith(wxS("Import"), [&](qbSettingsDialog& dialog) {
        EXPECT_EQ(wxNOT_FOUND, FindByHelp<wxChoice>(&dialog, SplitHelp)->GetSelection());
        EXPECT_EQ(wxString(), FindByHelp<wxTextCtrl>(&dialog, SplitTextHelp)->GetValue());
    });
}

// Covers two settings that live outside the page's own keys: a wxWidgets system option, which
// holds for the whole process, and the encoding name in the settings object.
TEST_F(SettingsDialog, TheImportPageSetsTheDocumentReadersOptionAndTheTextEncoding)
{
    const wxString encodingHelp =
        "The encoding used when importing text files, and as a fallback when not specified in HTML.";
    // Both values are run in turn, so a result left over from the first pass cannot make the
    // second one pass.
    for (const bool defaults : {true, false}) {
        m_config->Write("Misc/ApplyDefaultsToParagraphStyles", defaults);
        ShowWith(wxS("Import"), [&](qbSettingsDialog& dialog) { Click(dialog, wxID_OK); });
        // The option has the opposite sense of the setting: applying defaults to the paragraph
        // styles gives 0, leaving them in the style sheet gives 1.
        EXPECT_EQ(defaults ? 0 : 1, wxSystemOptions::GetOptionInt("odt.import.usestylesheetdefaults")) << defaults;
    }

    // An encoding the mapper does not know shows as the first and is stored as the first.
    m_settings.m_textEncoding = wxS("no such encoding");
    ShowWith(wxS("Import"), [&](qbSettingsDialog& dialog) {
        auto* encoding = FindByHelp<wxChoice>(&dialog, encodingHelp);
        ASSERT_NE(nullptr, encoding);
        EXPECT_EQ(0, encoding->GetSelection());
        // OK without touching the control replaces the unknown name by the one shown, so the
        // setting and the page agree from then on.
        Click(dialog, wxID_OK);
    });
    EXPECT_EQ(wxEncodingEnumeratorModule::GetEncodingNameByIndex(0), m_settings.m_textEncoding);

    const int last = wxEncodingEnumeratorModule::GetSupportedEncodingCount() - 1;
    // With a single encoding the last would also be the first, and choosing it would prove
    // nothing.
    ASSERT_GT(last, 0);
    ShowWith(wxS("Import"), [&](qbSettingsDialog& dialog) {
        FindByHelp<wxChoice>(&dialog, encodingHelp)->SetSelection(last);
        Click(dialog, wxID_OK);
    });
    EXPECT_EQ(wxEncodingEnumeratorModule::GetEncodingNameByIndex(last), m_settings.m_textEncoding);
    // Cancel keeps the settings object as it was.
    ShowWith(wxS("Import"), [&](qbSettingsDialog& dialog) {
        FindByHelp<wxChoice>(&dialog, encodingHelp)->SetSelection(0);
    });
    EXPECT_EQ(wxEncodingEnumeratorModule::GetEncodingNameByIndex(last), m_settings.m_textEncoding);
}

// Clearing acts at once and is not undone by Cancel, while the box for saving histories is an
// ordinary setting that takes effect on OK only. The first dialog is cancelled to show both.
TEST_F(SettingsDialog, ThePrivacyPageClearsWhatIsTickedAtOnceAndKeepsTheHistorySetting)
{
    // Owns a project manager only when none exists yet, so one set up elsewhere is used and left
    // alive. It is declared first and so outlives the reference to its history taken below.
    std::unique_ptr<tsProjectManager> made;
    if (!tsProjectManager::Get())
        made = std::make_unique<tsProjectManager>();
    tsProjectManager* manager = tsProjectManager::Get();
    ASSERT_NE(nullptr, manager);
    wxFileHistory& history = manager->GetFileHistory();
    // Creates a real file, which is removed at the end of the test.
    const wxString kept = wxFileName::CreateTempFileName(wxS("recent"));
    history.AddFileToHistory(kept);
    // File history sits both in memory and under this configuration key; clearing has to remove it
    // from both.
    m_config->Write("/ScrapbookFileHistory/file1", kept);
    // One entry in each list, so that finding them empty later proves they were cleared.
    m_settings.m_findSettings.m_searchHistory.Add(wxS("secret"));
    m_settings.m_findSettings.m_replaceHistory.Add(wxS("other secret"));
    // The organizer's favourites and visited folders are file history as well.
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxS("Organizer"), wxDefaultPosition, wxSize(400, 400));
    auto* organizer = new qbOrganizerWindow(frame, wxID_ANY, wxDefaultPosition, wxSize(300, 300));
    // Gives the organizer and the explorer something to lose; without it the checks for empty
    // lists at the end would prove nothing.
    organizer->GetOrganizer()->AddFile(wxS("/books/Kept.quobe"), true);
    organizer->GetExplorer()->AddFolder(wxS("/books"));
    // Declared outside the callback because it is compared after the dialog has closed.
    wxString message;
    ShowWith(wxS("Privacy"), [&](qbSettingsDialog& dialog) {
        auto* save = FindByHelp<wxCheckBox>(&dialog, "Clear to avoiding saving file history.");
        auto* files = FindByHelp<wxCheckBox>(&dialog, "Check to include file history in cleared items.");
        auto* finds =
            FindByHelp<wxCheckBox>(&dialog, "Check to include find and replace history in cleared items.");
        auto* clear = FindByHelp<wxButton>(&dialog, "Click to clear the checked items.");
        ASSERT_TRUE(save && files && finds && clear);
        EXPECT_TRUE(save->GetValue());
        EXPECT_FALSE(files->GetValue());
        // Neither box for items to clear is ticked yet, so there is nothing for the button to do.
        EXPECT_FALSE(Enabled(clear));
        finds->SetValue(true);
        EXPECT_TRUE(Enabled(clear));
        // Only what is ticked goes.
        ModalDriver driver({AnswerMessage(message, wxID_OK)});
        // ProcessEvent does not return until the message box opened by the click is answered, so
        // the driver with the answer has to exist before the event is sent.
        wxCommandEvent click(wxEVT_BUTTON, clear->GetId());
        click.SetEventObject(clear);
        clear->GetEventHandler()->ProcessEvent(click);
        EXPECT_TRUE(driver.Finished());
        EXPECT_TRUE(m_settings.m_findSettings.m_searchHistory.empty());
        EXPECT_TRUE(m_settings.m_findSettings.m_replaceHistory.empty());
        // Only the find and replace box was ticked, so the recent file is still there. The count
        // of one also shows that the history was empty before the test added its file.
        EXPECT_EQ(1u, history.GetCount());
        finds->SetValue(false);
        files->SetValue(true);
        // Calls the page directly, without the button, so no driver is set up to answer a message.
        // The cast relies on the checkbox being a direct child of the page.
        static_cast<qbPrivacySettingsPage*>(files->GetParent())->ClearTickedItems();
        save->SetValue(false);
        // Cancelled: the setting stays, what was cleared stays cleared.
    });
    EXPECT_EQ(wxS("Clear operation completed."), message);
    // The save box was cleared in the dialog, but Cancel dropped that change.
    EXPECT_TRUE(m_settings.m_saveFileHistories);
    EXPECT_EQ(0u, history.GetCount());
    EXPECT_FALSE(m_config->HasEntry("/ScrapbookFileHistory/file1"));
    EXPECT_TRUE(organizer->GetOrganizer()->GetFavourites().GetFiles().empty());
    EXPECT_TRUE(organizer->GetExplorer()->GetVisitedFolders().empty());
    // The frame was made with new and has no parent, so the test has to destroy it; the organizer
    // window goes with it as its child.
    frame->Destroy();

    ShowWith(wxS("Privacy"), [&](qbSettingsDialog& dialog) {
        // The file history box was ticked when the last dialog closed. It starts cleared again, as
        // ticks for clearing are not remembered.
        EXPECT_FALSE(FindByHelp<wxCheckBox>(&dialog, "Check to include file history in cleared items.")->GetValue());
        FindByHelp<wxCheckBox>(&dialog, "Clear to avoiding saving file history.")->SetValue(false);
        Click(dialog, wxID_OK);
    });
    EXPECT_FALSE(m_settings.m_saveFileHistories);
    EXPECT_FALSE(m_config->ReadBool("Misc/SaveFileHistories", true));
    wxRemoveFile(kept);
}

// Edits made in the media type editor are stored at once, so neither its own Cancel nor that of
// the preferences takes them back.
TEST_F(SettingsDialog, MediaTypesEditedFromThePageStayWhenThePreferencesAreCancelled)
{
    wxMimeTypeDB table;
    table.SetDefaults();
    wxMimeTypeDB* previous = wxMimeTypeDB::Get();
    // The page edits whichever table is current, so a local one stands in while the test runs and
    // the real one is left alone.
    wxMimeTypeDB::Set(&table);
    const wxString file = wxFileName::CreateTempFileName(wxS("mimetypes"));
    // Gives the table a file to be stored in, so the edit can be looked for on disk as well as in
    // memory.
    table.SetFileName(file);
    ShowWith(wxS("Media Types"), [&](qbSettingsDialog& dialog) {
        auto* edit = FindByHelp<wxButton>(&dialog, "Click to edit media types.");
        ASSERT_NE(nullptr, edit);
        EXPECT_TRUE(Enabled(edit));
        // The step returns false while the editor is not open yet; once it is, it adds the
        // extension and closes the editor with Cancel.
        ModalDriver driver({[] {
            auto* editor = FindModalDialog<wxMimeTypeDbEditorDialog>();
            if (!editor)
                return false;
            editor->AddExtension(wxS("woff3"));
            ClickLater(editor, wxID_CANCEL);
            return true;
        }});
        wxCommandEvent click(wxEVT_BUTTON, edit->GetId());
        click.SetEventObject(edit);
        // Returns only once the editor is closed, so the driver must have finished its step by the
        // next line.
        edit->GetEventHandler()->ProcessEvent(click);
        EXPECT_TRUE(driver.Finished());
    });
    EXPECT_NE(nullptr, table.FindByExtension(wxS("woff3")));
    // A second table loaded from the file shows that the extension was written out, not only added
    // in memory.
    wxMimeTypeDB reread;
    ASSERT_TRUE(reread.Load(file));
    EXPECT_NE(nullptr, reread.FindByExtension(wxS("woff3")));
    // Done before the local table goes out of scope, since the global pointer must not outlive it.
    wxMimeTypeDB::Set(previous);
    wxRemoveFile(file);
}

// The history holds at most ten values. When it is full, a new value takes the last place and the
// others do not move.
TEST(FindAndReplacePresetsPage, TheCustomCheckingHistoryKeepsTenDistinctEarlierValues)
{
    wxArrayString history;
    for (int i = 1; i <= 10; ++i)
        history.Add(wxString::Format(wxS("Global/L%d"), i));
    // The rows share one history, so their order counts: the first three leave it unchanged, and
    // only the last one replaces Global/L10.
    const struct
    {
        const char* value;
        const char* last;
        size_t count;
    } cases[] = {
        {"", "Global/L10", 10},           // empty: the configuration's own choice applies again
        {"(none)", "Global/L10", 10},     // not worth remembering
        {"Global/L3", "Global/L10", 10},  // known: neither added nor moved
        {"Global/New", "Global/New", 10}, // the tenth gives way, the first nine stay
    };
    for (const auto& item : cases) {
        qbFindAndReplacePresetsSettingsPage::RememberCustomChecking(history, item.value);
        ASSERT_EQ(item.count, history.size()) << item.value;
        EXPECT_EQ(wxString(item.last), history.Last()) << item.value;
        EXPECT_EQ(wxS("Global/L1"), history[0]) << item.value;
        // Together with the first entry this shows that nothing was shifted: only the tenth place,
        // index 9, changes.
        EXPECT_EQ(wxS("Global/L9"), history[8]) << item.value;
    }
    // Below ten values nothing gives way; the new value is simply added.
    wxArrayString shortHistory;
    qbFindAndReplacePresetsSettingsPage::RememberCustomChecking(shortHistory, wxS("*"));
    EXPECT_EQ(wxArrayString(1, wxS("*")), shortHistory);
}

// The list offers four fixed choices first, then others, with the earlier values at its end. The
// first dialog is cancelled, the second confirmed, and both make the same changes.
TEST_F(SettingsDialog, TheFindAndReplacePageOffersTheFixedChoicesAndTheHistoryOnceAndStoresOnOKOnly)
{
    // Also one of the fixed choices, so the list must not offer it twice.
    m_settings.m_customCheckingHistory.Add(wxS("Global/*"));
    m_settings.m_customCheckingHistory.Add(wxS("Global/Mine|Project/*"));
    m_settings.m_customCheckingLibraries = wxS("Global/Mine|Project/*");
    m_settings.m_customCheckingInCompile = true;
    const char* const comboHelp =
        "The libraries to be used for custom checking. Separate multiple libraries with '|'.";
    const char* const compileHelp = "Check to show custom messages with other compile messages.";
    ShowWith(wxS("Find & Replace"), [&](qbSettingsDialog& dialog) {
        auto* combo = FindByHelp<wxComboBox>(&dialog, comboHelp);
        ASSERT_NE(nullptr, combo);
        wxArrayString offered = combo->GetStrings();
        const wxString expected[] = {"(none)", "Global/*", "Project/*", "*"};
        // Four fixed choices and at least the one remembered value. Others may stand between them,
        // so only the start and the end of the list are compared.
        ASSERT_GE(offered.size(), 5u);
        for (size_t i = 0; i < WXSIZEOF(expected); ++i)
            EXPECT_EQ(expected[i], offered[i]);
        EXPECT_EQ(1, std::count(offered.begin(), offered.end(), wxString("Global/*")));
        EXPECT_EQ(wxS("Global/Mine|Project/*"), offered.Last());
        EXPECT_EQ(wxS("Global/Mine|Project/*"), combo->GetValue());
        combo->SetValue(wxS("Global/Other"));
        FindByHelp<wxCheckBox>(&dialog, compileHelp)->SetValue(false);
    });
    EXPECT_EQ(wxS("Global/Mine|Project/*"), m_settings.m_customCheckingLibraries);
    EXPECT_TRUE(m_settings.m_customCheckingInCompile);
    // Cancel must leave the history alone too: Global/Other is remembered only once it is
    // confirmed.
    EXPECT_EQ(2u, m_settings.m_customCheckingHistory.size());

    ShowWith(wxS("Find & Replace"), [&](qbSettingsDialog& dialog) {
        FindByHelp<wxComboBox>(&dialog, comboHelp)->SetValue(wxS("Global/Other"));
        FindByHelp<wxCheckBox>(&dialog, compileHelp)->SetValue(false);
        Click(dialog, wxID_OK);
    });
    EXPECT_EQ(wxS("Global/Other"), m_settings.m_customCheckingLibraries);
    EXPECT_FALSE(m_settings.m_customCheckingInCompile);
    EXPECT_EQ(wxS("Global/Other"), m_settings.m_customCheckingHistory.Last());
    EXPECT_EQ(wxS("Global/Other"), m_config->Read("Misc/CustomCheckingLibraries"));
}

// The page works on the current manager directly, so edits to definitions survive Cancel; the
// display style is an ordinary setting and waits for OK.
TEST_F(SettingsDialog, TheHighlightingPageEditsTheLiveDefinitionsAndTheDisplayStyleOnlyOnOK)
{
    wxRichTextSymbolHighlightManager* previous = wxRichTextSymbolHighlightManager::GetCurrent();
    wxRichTextSymbolHighlightManager manager;
    manager.AddDefinition(wxRichTextSymbolHighlightDefinition(wxS("Tab"), wxS("\t"), wxRichTextAttr()));
    // Locked and at index 1, between two ordinary definitions: it may be edited but not deleted.
    wxRichTextSymbolHighlightDefinition locked(wxS("Link"), wxS("link"), wxRichTextAttr());
    locked.SetLocked(true);
    manager.AddDefinition(locked);
    manager.AddDefinition(wxRichTextSymbolHighlightDefinition(wxS("Space"), wxS(" "), wxRichTextAttr()));
    // Has to come before the dialog opens, because the page lists the definitions of the current
    // manager.
    manager.SetAsCurrent();
    const char* const editHelp = "Edits the selected highlight item.";
    const char* const deleteHelp = "Deletes the selected highlight item.";
    const char* const styleHelp = "Choose how objects such as bookmarks and footnotes will be displayed.";
    ShowWith(wxS("Highlighting"), [&](qbSettingsDialog& dialog) {
        auto* list = FindByHelp<wxRichTextSymbolHighlightListBox>(
            &dialog, "The current highlight items. Enable or disable them with the checkbox.");
        ASSERT_NE(nullptr, list);
        // Needs the list to be a direct child of the page, as its parent is cast without a check.
        auto* page = static_cast<qbSymbolHighlightingPage*>(list->GetParent());
        EXPECT_EQ(3u, list->GetItemCount());
        auto* edit = FindByHelp<wxButton>(&dialog, editHelp);
        auto* remove = FindByHelp<wxButton>(&dialog, deleteHelp);
        list->SetSelection(wxNOT_FOUND);
        EXPECT_FALSE(Enabled(edit));
        EXPECT_FALSE(Enabled(remove));
        list->SetSelection(1);
        EXPECT_TRUE(Enabled(edit));
        EXPECT_FALSE(Enabled(remove)) << "a locked definition stays";

        // An edit that changes nothing leaves the definitions unchanged; a name taken by another
        // definition may be given by an edit.
        EXPECT_FALSE(page->EditSelected(*manager.GetDefinition(1)));
        EXPECT_FALSE(manager.IsModified());
        // Works on a copy, so that the stored definition still has its old name when the page
        // compares the two.
        wxRichTextSymbolHighlightDefinition renamed(*manager.GetDefinition(1));
        renamed.SetName(wxS("Tab"));
        // An edit does not check the name, so there are now two definitions called Tab, at indexes
        // 0 and 1.
        EXPECT_TRUE(page->EditSelected(renamed));
        EXPECT_TRUE(manager.IsModified());
        EXPECT_EQ(wxS("Tab"), manager.GetDefinition(1)->GetName());

        wxString problem;
        // Adding does check the name: Space exists at index 2, so nothing is added and the reason
        // comes back in problem.
        EXPECT_FALSE(page->AddDefinition(
            wxRichTextSymbolHighlightDefinition(wxS("Space"), wxS("x"), wxRichTextAttr()), problem));
        EXPECT_EQ(wxS("Sorry, that name is taken. Please choose another."), problem);
        EXPECT_EQ(3u, manager.GetCount());
        // Accepted beside Space, because names are compared with regard to case.
        EXPECT_TRUE(page->AddDefinition(
            wxRichTextSymbolHighlightDefinition(wxS("SPACE"), wxS("x"), wxRichTextAttr()), problem));
        EXPECT_EQ(4u, manager.GetCount());
        // The new definition goes to the end and is selected: index 3 of four.
        EXPECT_EQ(3, list->GetSelection());

        // Index 2 is Space. Once it is deleted Tab, Tab and SPACE are left, and the search for
        // Space must not find SPACE.
        list->SetSelection(2);
        page->DeleteSelected();
        EXPECT_EQ(3u, manager.GetCount());
        EXPECT_EQ(wxNOT_FOUND, manager.FindIndexByName(wxS("Space")));
        // After a deletion the selection moves to the first item.
        EXPECT_EQ(0, list->GetSelection());

        auto* style = FindByHelp<wxChoice>(&dialog, styleHelp);
        ASSERT_NE(nullptr, style);
        // The style's stored value is the index in the list; 2 is what the settings hold before
        // any change.
        EXPECT_EQ(2, style->GetSelection());
        style->SetSelection(3);
        // Cancelled: the style stays, the definitions stay changed.
    });
    EXPECT_EQ(2, m_settings.m_fieldDisplayMode);
    EXPECT_EQ(3u, manager.GetCount());

    ShowWith(wxS("Highlighting"), [&](qbSettingsDialog& dialog) {
        FindByHelp<wxChoice>(&dialog, styleHelp)->SetSelection(3);
        Click(dialog, wxID_OK);
    });
    EXPECT_EQ(3, m_settings.m_fieldDisplayMode);
    EXPECT_EQ(3, m_config->ReadLong("Misc/FieldDisplayMode", -1));
    if (previous)
        previous->SetAsCurrent();
}

// Storing depends on the manager's modified flag alone, not on whether the file exists.
TEST(SymbolHighlightingPage, ChangedDefinitionsAreKeptInTheirFileAndUnchangedOnesAreNotWritten)
{
    // A folder that does not exist yet: the page makes it when it first stores the file.
    const TempDir temp;
    const wxString folder = temp.File(wxS("highlights"));
    const wxString path = wxFileName(folder, wxS("highlighting.dat")).GetFullPath();
    wxRichTextSymbolHighlightManager manager;
    manager.AddDefinition(wxRichTextSymbolHighlightDefinition(wxS("Tab"), wxS("\t"), wxRichTextAttr()));
    // Adding a definition does not set the flag, so this call must write nothing even though the
    // manager is not empty.
    qbSymbolHighlightingPage::StoreIfChanged(manager, path);
    EXPECT_FALSE(wxFileName::FileExists(path));
    manager.SetModified();
    qbSymbolHighlightingPage::StoreIfChanged(manager, path);
    ASSERT_TRUE(wxFileName::FileExists(path));
    // Storing clears the flag, so a further call without changes would not write again.
    EXPECT_FALSE(manager.IsModified());
    wxRichTextSymbolHighlightManager reread;
    ASSERT_TRUE(reread.LoadFile(path));
    ASSERT_EQ(1u, reread.GetCount());
    // Compares whole definitions, so the name, the tab character and the attributes must all
    // survive the file.
    EXPECT_EQ(*manager.GetDefinition(0), *reread.GetDefinition(0));
}

// The dialog is run twice with the same changes, first cancelled and then confirmed.
TEST_F(SettingsDialog, TheWindowAppearanceDialogStoresTheEditorWidthAndFillOnOKOnly)
{
    // Starting values set here, so that each control has something definite to show and each
    // change made below is a real one.
    m_settings.m_restrictEditorWidth = true;
    m_settings.m_maxEditorWidth = 640;
    m_settings.m_editorBackgroundStyle = wxS("Bitmap");
    m_settings.m_editorBackgroundColour = wxColour(1, 2, 3);
    const char* const restrictHelp = "Check to restrict the width of other windows.";
    const char* const widthHelp = "The maximum width in pixels.";
    const char* const kindHelp = "Choose between a plain colour and a tile bitmap for the window background.";
    const char* const colourHelp = "Click on this to choose a new background colour or tile bitmap.";
    // Cancel has to come first: the callback expects the starting values, and these are still
    // there for the second run only because the first stored nothing.
    for (const int ending : {wxID_CANCEL, wxID_OK}) {
        qbEditorSizePropertiesDialog dialog(nullptr, m_settings);
        EXPECT_EQ(wxS("Window Appearance Properties"), dialog.GetTitle());
        // Queued before ShowModal and run by its event loop, when the dialog is open. Capturing by
        // reference holds because the dialog lives until the end of this pass.
        dialog.CallAfter([&] {
            auto* restrict = FindByHelp<wxCheckBox>(&dialog, restrictHelp);
            auto* width = FindByHelp<wxSpinCtrl>(&dialog, widthHelp);
            auto* kind = FindByHelp<wxChoice>(&dialog, kindHelp);
            auto* colour = FindByHelp<wxColourPickerCtrl>(&dialog, colourHelp);
            ASSERT_TRUE(restrict && width && kind && colour);
            EXPECT_TRUE(restrict->GetValue());
            EXPECT_EQ(640, width->GetValue());
            // The list has the plain colour at 0 and the bitmap at 1, while the settings keep the
            // words Colour and Bitmap.
            EXPECT_EQ(1, kind->GetSelection());
            EXPECT_EQ(wxColour(1, 2, 3), colour->GetColour());
            // Cleared, the width stays for the next time the box is ticked; 0 is a width too.
            restrict->SetValue(false);
            width->SetValue(0);
            kind->SetSelection(0);
            colour->SetColour(wxColour(200, 100, 50));
            Click(dialog, ending);
        });
        EXPECT_EQ(ending, dialog.ShowModal());
        if (ending == wxID_CANCEL) {
            EXPECT_TRUE(m_settings.m_restrictEditorWidth);
            EXPECT_EQ(640, m_settings.m_maxEditorWidth);
            EXPECT_EQ(wxS("Bitmap"), m_settings.m_editorBackgroundStyle);
        }
    }
    EXPECT_FALSE(m_settings.m_restrictEditorWidth);
    // The width is stored even though the restriction is off, and 0 is not replaced by a default.
    EXPECT_EQ(0, m_settings.m_maxEditorWidth);
    EXPECT_EQ(wxS("Colour"), m_settings.m_editorBackgroundStyle);
    EXPECT_EQ(wxColour(200, 100, 50), m_settings.m_editorBackgroundColour);
    // The Appearance page edits the same settings.
    ShowWith(wxS("Appearance"), [&](qbSettingsDialog& dialog) {
        EXPECT_FALSE(FindByHelp<wxCheckBox>(&dialog, "Check to restrict the width of edit windows.")->GetValue());
    });
}

// The font is stored as one string but shown in two controls, a size and a picker. Changing the
// size must not lose what the picker holds, such as the weight.
TEST_F(SettingsDialog, TheTextDocumentFontIsReadFromItsKeyAndWrittenBackOnOKOnly)
{
    const char* const sizeHelp = "The point size of the font for text documents.";
    const char* const pickerHelp = "Click to change the font for styled text.";
    m_config->Write(wxS("Aesthetics/ScrapsFont"), wxS("14,74,90,92,0,"));
    // Cancel leaves the stored font as it was.
    ShowWith(wxS("Appearance"), [&](qbSettingsDialog&) {
        // Takes the dialog from GetOpenDialog instead of the callback's argument, so the lookup of
        // the open dialog is used as well.
        qbSettingsDialog* dialog = qbSettingsDialog::GetOpenDialog();
        auto* size = FindByHelp<wxSpinCtrl>(dialog, sizeHelp);
        auto* picker = FindByHelp<wxFontPickerCtrl>(dialog, pickerHelp);
        ASSERT_TRUE(size && picker);
        EXPECT_EQ(14, size->GetValue());
        EXPECT_EQ(wxFONTWEIGHT_BOLD, picker->GetSelectedFont().GetWeight());
        size->SetValue(20);
    });
    // Compares the exact string: after Cancel the font must not even be written again in another
    // form.
    EXPECT_EQ(wxS("14,74,90,92,0,"), m_config->Read(wxS("Aesthetics/ScrapsFont"), wxString()));

    ShowWith(wxS("Appearance"), [&](qbSettingsDialog& dialog) {
        FindByHelp<wxSpinCtrl>(&dialog, sizeHelp)->SetValue(20);
        Click(dialog, wxID_OK);
    });
    // Read back as a font and checked by its properties, so the test does not depend on how the
    // page writes the string.
    const wxFont stored = FontFromString(m_config->Read(wxS("Aesthetics/ScrapsFont"), wxString()));
    EXPECT_EQ(20, stored.GetPointSize());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, stored.GetWeight()) << "only the size was changed";
}

// A size outside the accepted range shows as 12 instead of being forced to the nearest limit; both
// 5000 and -3 give 12, while 9 is shown as stored.
TEST_F(SettingsDialog, AStoredTextDocumentFontOfAbsurdSizeShowsTheDefaultSize)
{
    const struct
    {
        const char* stored;
        // 0 stands for the size of the toolkit's normal font, which differs between systems and so
        // cannot be written into the table.
        int shown;
    } cases[] = {
        {"5000,74,90,90,0,", 12},
        {"-3,74,90,90,0,", 12},
        // Nothing stored: the toolkit's normal font, as the page starts with.
        {"", 0},
        {"9,74,90,90,0,Serif", 9},
    };
    for (const auto& item : cases) {
        // Each row replaces the string left by the one before. The dialog is not confirmed, so the
        // page does not write its own size back.
        m_config->Write(wxS("Aesthetics/ScrapsFont"), wxString(item.stored));
        ShowWith(wxS("Appearance"), [&](qbSettingsDialog& dialog) {
            auto* size = FindByHelp<wxSpinCtrl>(&dialog, "The point size of the font for text documents.");
            ASSERT_NE(nullptr, size);
            EXPECT_EQ(item.shown ? item.shown : wxNORMAL_FONT->GetPointSize(), size->GetValue()) << item.stored;
        });
    }
}
