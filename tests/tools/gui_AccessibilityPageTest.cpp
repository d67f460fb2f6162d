// The Accessibility page of the project properties: its options reach the project only through
// OK, as one undo step; its lists show and reorder what the settings hold; a read-only project
// shows the page without letting it change anything.
#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "project/ProjectAppServices.h"
#include "project/qbBuildConfiguration.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"
#include "tools/qbLexiconItemDialog.h"
#include "tools/qbProjectPropertiesAccessibilityPage.h"
#include "tools/qbProjectPropertiesDialog.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/combobox.h>
#include <wx/listctrl.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/textctrl.h>

#include <array>
#include <functional>

namespace {

using quobe::test::ClickLater;

// Passes the request made by the project's ShowPropertiesDialog on to the real dialog, so the
// tests go through the same entry point as the project itself.
class Services : public qbProjectAppServices
{
public:
    bool ShowProjectPropertiesDialog(qbProjectPropertiesEdit& edit) override
    {
        return qbShowProjectPropertiesDialog(edit);
    }
};

// The reply that Answer gives to every question. It is shared by all tests in the file, so a test
// that sets wxNO has to set wxYES again before it ends.
int g_answer = wxYES;
// Installed as the project manager's message function, so a question gets its reply at once and no
// message box waits for a user.
int Answer(const wxString&, const wxString&, long, wxWindow*)
{
    return g_answer;
}

// Builds one reference with a fixed alphabet and language, so the entries differ only in their
// source. Type 0 names a file and type 1 names string tables, where "(none)" stands for no table.
std::unique_ptr<qbEpubLexicon> Lexicon(int type, const char* file, const char* global, const char* project)
{
    auto lexicon = std::make_unique<qbEpubLexicon>();
    lexicon->m_type = type;
    lexicon->m_fileName = file;
    lexicon->m_globalStringTable = global;
    lexicon->m_projectStringTable = project;
    lexicon->m_alphabet = "x-sampa";
    lexicon->m_language = "en-GB";
    return lexicon;
}

wxString Cell(wxListCtrl* list, long row, int column)
{
    return list->GetItemText(row, column);
}

// Gives each test a project in memory with known mappings, lexicons and character styles, and
// opens the real dialog on it. Services is a member of the fixture, so TearDown has to uninstall
// it before the fixture is destroyed.
class AccessibilityPageTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        qbProjectAppServices::Install(&m_services);
        tsProjectManager::SetMessageFunction(&Answer);
        // The project gets a single configuration, made current by index 0, whose "Style sheet"
        // names "Book". The sheet of that name is added below, and the page takes its narration
        // styles from it, so the two names have to agree.
        Data().m_configurations.Clear();
        qbBuildConfiguration epub("Epub", "one");
        epub.SetString("Style sheet", "Book");
        Data().m_configurations.AddConfiguration(epub);
        m_project.SetCurrentConfigurationIndex(0);
        Data().m_styleSheets.Clear();
        wxRichTextStyleSheet sheet;
        sheet.SetName("Book");
        // The names are deliberately out of alphabetical order; otherwise the check that the page
        // sorts them would prove nothing.
        for (const char* name : {"Strong", "Highlight", "Aside"})
            sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition(name));
        Data().m_styleSheets.AddSheet(sheet);
        qbAccessibilitySettings& settings = Data().m_accessibilitySettings;
        // One mapping is for a heading with level 2, the other for a phrase pattern without a
        // level, so the list has to show both forms.
        settings.m_styleMappings.clear();
        settings.m_styleMappings.push_back(
            std::make_unique<wxRichTextHTMLStyleMappingItem>(2, "Heading 2", "chapter"));
        settings.m_styleMappings.push_back(
            std::make_unique<wxRichTextHTMLStyleMappingItem>("Emphasis*", "em", "stress"));
        // The four entries cover each form of the source column: a file, a project table alone, a
        // global and a project table together, and neither. Tests refer to them by index, so their
        // order matters.
        settings.m_lexicons.clear();
        settings.m_lexicons.push_back(Lexicon(0, "names.pls", "(none)", "(none)"));
        settings.m_lexicons.push_back(Lexicon(1, "", "(none)", "Places"));
        settings.m_lexicons.push_back(Lexicon(1, "", "Common", "Places"));
        settings.m_lexicons.push_back(Lexicon(1, "", "(none)", "(none)"));
    }
    void TearDown() override
    {
        tsProjectManager::SetMessageFunction(nullptr);
        qbProjectAppServices::Install(nullptr);
    }
    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }

    // Shows the properties on the Accessibility page, runs look on that page and then presses the
    // given button. ShowPropertiesDialog blocks until the dialog closes, so the work is done by a
    // driver step that runs meanwhile. The step returns false until the dialog is modal, which
    // makes the driver try again. The result is true after wxID_OK and false after wxID_CANCEL.
    bool Open(int button, const std::function<void(qbProjectPropertiesAccessibilityPage&)>& look)
    {
        quobe::test::ModalDriver driver({[&] {
            qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
            if (!dialog || !dialog->IsModal())
                return false;
            EXPECT_EQ(dialog->GetAccessibilityPage(), dialog->GetBookCtrl()->GetCurrentPage());
            look(*dialog->GetAccessibilityPage());
            // The click is left for later so that this step can return before the dialog starts to
            // close.
            ClickLater(dialog, button);
            return true;
        }});
        const bool result = m_project.ShowPropertiesDialog(nullptr, m_project.GetCurrentConfiguration(),
                                                           "Accessibility", wxEmptyString);
        EXPECT_TRUE(driver.Finished());
        return result;
    }

    Services m_services;
};

// Finds a control by id and checks its class at the same time: the cast gives null both for a
// missing window and for one of another type. The id is printed with the failure.
template <typename T> T* Control(wxWindow& page, int id)
{
    T* control = wxDynamicCast(page.FindWindow(id), T);
    EXPECT_NE(nullptr, control) << id;
    return control;
}

TEST_F(AccessibilityPageTest, EveryOptionReachesTheProjectAndItsSavedFileAsOneUndoStep)
{
    // A copy by value, so it stays as it was while the project's own settings change, and can be
    // compared after Cancel and after Undo.
    const qbAccessibilitySettings before = Data().m_accessibilitySettings;
    const auto edit = [](qbProjectPropertiesAccessibilityPage& page) {
        using Page = qbProjectPropertiesAccessibilityPage;
        // The three entries are Aside, Highlight and Strong. That leaves no entry for "(none)",
        // which is only the text shown while no style is chosen.
        EXPECT_EQ(3u, page.GetNarrationStyleCtrl()->GetCount()) << "the sheet's character styles";
        EXPECT_EQ("Aside", page.GetNarrationStyleCtrl()->GetString(0)) << "sorted";
        EXPECT_EQ("(none)", page.GetNarrationStyleCtrl()->GetValue());
        for (const int id :
             {Page::ID_USE_CAPTIONS, Page::ID_DESCRIPTION_AS_DETAILS, Page::ID_GENERATE_SECTIONS,
              Page::ID_GENERATE_PHRASES, Page::ID_GENERATE_OVERLAYS})
            Control<wxCheckBox>(page, id)->SetValue(true);
        // This option is cleared while the others are ticked, so a page that saved the same value
        // for every box would fail.
        Control<wxCheckBox>(page, Page::ID_AVOID_PAGE_BREAKS)->SetValue(false);
        // Neither ChangeValue nor SetValue on a check box sends an event, so the page has to read
        // its controls on OK and cannot rely on having been told of each change.
        Control<wxTextCtrl>(page, Page::ID_CAPTION_STYLES_BEFORE)->ChangeValue("Caption Above*|Title*");
        Control<wxTextCtrl>(page, Page::ID_CAPTION_STYLES_AFTER)->ChangeValue("*Legend*");
        page.GetNarrationStyleCtrl()->SetValue("Highlight");
    };
    // The same edit runs twice. Its first checks expect "(none)" again the second time, so nothing
    // from the cancelled dialog may linger in the next one.
    EXPECT_FALSE(Open(wxID_CANCEL, edit));
    EXPECT_TRUE(Data().m_accessibilitySettings == before) << "Cancel changes nothing";

    EXPECT_TRUE(Open(wxID_OK, edit));
    // Used for three states that must agree: the project after OK, a second project read from the
    // saved properties, and the project after Redo. The two sizes show that lists nobody edited
    // come through whole.
    const auto check = [](const qbAccessibilitySettings& settings) {
        EXPECT_TRUE(settings.m_useCaptions);
        EXPECT_TRUE(settings.m_useDescriptionAsCaptionDetails);
        EXPECT_FALSE(settings.m_captionAvoidPageBreaks);
        EXPECT_TRUE(settings.m_generateSections);
        EXPECT_TRUE(settings.m_generatePhraseTags);
        EXPECT_TRUE(settings.m_generateSmilForTts);
        EXPECT_EQ("Caption Above*|Title*", settings.m_captionStylesBefore);
        EXPECT_EQ("*Legend*", settings.m_captionStylesAfter);
        EXPECT_EQ("Highlight", settings.m_narrationHighlightCharacterStyle);
        EXPECT_EQ(2u, settings.m_styleMappings.size());
        EXPECT_EQ(4u, settings.m_lexicons.size());
    };
    check(Data().m_accessibilitySettings);
    wxMemoryOutputStream out;
    ASSERT_TRUE(m_project.WriteProperties(out));
    // The input stream reads straight from the buffer of out without copying it, so out has to
    // stay alive and unchanged until the reading is done.
    wxMemoryInputStream in(out.GetOutputStreamBuffer()->GetBufferStart(),
                           out.GetOutputStreamBuffer()->GetBufferSize());
    qbProject reopened;
    quobe::test::StartInMemory(reopened, *m_template);
    ASSERT_TRUE(reopened.ReadProperties(in));
    check(reopened.GetProjectData().m_accessibilitySettings);

    wxCommandProcessor* commands = m_project.GetCommandProcessor();
    ASSERT_TRUE(commands->CanUndo());
    // A single Undo must bring back every option at once. If the page had made one command for
    // each option, only the last change would be reverted and the comparison would fail.
    commands->Undo();
    EXPECT_TRUE(Data().m_accessibilitySettings == before);
    commands->Redo();
    check(Data().m_accessibilitySettings);
}

TEST_F(AccessibilityPageTest, TheListsShowMappingsAndLexiconsAndReorderThem)
{
    EXPECT_TRUE(Open(wxID_OK, [](qbProjectPropertiesAccessibilityPage& page) {
        wxListCtrl* mappings = page.GetMappingList();
        ASSERT_EQ(2, mappings->GetItemCount());
        // The heading mapping fills the level, name and last columns with 2, "Heading 2" and
        // "chapter"; the phrase mapping shows its tag "em" in column 2.
        EXPECT_EQ("2", Cell(mappings, 0, 0));
        EXPECT_EQ("Heading 2", Cell(mappings, 0, 1));
        EXPECT_EQ("chapter", Cell(mappings, 0, 3));
        EXPECT_EQ("N/A", Cell(mappings, 1, 0)) << "a phrase mapping has no level";
        EXPECT_EQ("em", Cell(mappings, 1, 2));

        wxListCtrl* lexicons = page.GetLexiconList();
        ASSERT_EQ(4, lexicons->GetItemCount());
        // Column 0 depends on the type: the file name for type 0, otherwise the table names joined
        // by a comma. A table called "(none)" is left out, so the last entry, which has neither,
        // shows an empty text.
        EXPECT_EQ("names.pls", Cell(lexicons, 0, 0));
        EXPECT_EQ("Places", Cell(lexicons, 1, 0));
        EXPECT_EQ("Common, Places", Cell(lexicons, 2, 0));
        EXPECT_EQ("", Cell(lexicons, 3, 0));
        EXPECT_EQ("x-sampa", Cell(lexicons, 0, 1));
        EXPECT_EQ("en-GB", Cell(lexicons, 0, 2));

        // The arguments are a row and an offset. Row 0 with -1 would land before the list, so the
        // call changes nothing and returns false.
        EXPECT_FALSE(page.MoveMapping(0, -1)) << "the first cannot go up";
        // The heading mapping moves from row 0 to row 1, which brings the phrase mapping to the
        // top, and the selection moves with the item instead of staying on row 0.
        EXPECT_TRUE(page.MoveMapping(0, 1));
        EXPECT_EQ("N/A", Cell(mappings, 0, 0));
        EXPECT_EQ(wxLIST_STATE_SELECTED, mappings->GetItemState(1, wxLIST_STATE_SELECTED))
            << "it stays chosen";
        // The buttons are enabled by update events, which normally come in idle time; this sends
        // them now. The selected row 1 is the last of two, so only Up is possible.
        page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_FALSE(page.FindWindow(qbProjectPropertiesAccessibilityPage::ID_MAPPING_DOWN)->IsEnabled());
        EXPECT_TRUE(page.FindWindow(qbProjectPropertiesAccessibilityPage::ID_MAPPING_UP)->IsEnabled());
        EXPECT_FALSE(page.MoveLexicon(3, 1)) << "the last cannot go down";
        // Removes "names.pls", so the reference to "Places" alone becomes the first one. That is
        // what the project must hold once OK has closed the dialog.
        EXPECT_TRUE(page.DeleteLexicon(0));
        EXPECT_EQ(3, lexicons->GetItemCount());
    }));
    const qbAccessibilitySettings& settings = Data().m_accessibilitySettings;
    ASSERT_EQ(2u, settings.m_styleMappings.size());
    EXPECT_EQ("em", settings.m_styleMappings[0]->m_tag);
    ASSERT_EQ(3u, settings.m_lexicons.size());
    EXPECT_EQ("Places", settings.m_lexicons[0]->m_projectStringTable);
}

TEST_F(AccessibilityPageTest, DefaultsReplaceOnlyTheMappings)
{
    // Set as a marker: a reset that replaced the whole settings object, and not just its mappings,
    // would lose this value.
    Data().m_accessibilitySettings.m_generateSections = true;
    // The expected mappings come from a new settings object and not from a list written out here,
    // so the test stays valid when the built-in defaults change.
    qbAccessibilitySettings defaults;
    defaults.ResetStyleMappings();
    g_answer = wxNO;
    EXPECT_TRUE(Open(wxID_OK, [](qbProjectPropertiesAccessibilityPage& page) {
        // Goes through the button, so its handler is tested too. The click is queued before Open
        // queues the one on OK, so the question is asked while the dialog is still open.
        ClickLater(&page, qbProjectPropertiesAccessibilityPage::ID_RESET_MAPPINGS);
    }));
    EXPECT_EQ(2u, Data().m_accessibilitySettings.m_styleMappings.size()) << "No keeps them";
    // Lets the reset go ahead and also restores the starting value of the shared answer for the
    // tests that follow.
    g_answer = wxYES;
    EXPECT_TRUE(Open(wxID_OK, [](qbProjectPropertiesAccessibilityPage& page) { page.ResetMappings(); }));
    const qbAccessibilitySettings& settings = Data().m_accessibilitySettings;
    ASSERT_EQ(defaults.m_styleMappings.size(), settings.m_styleMappings.size());
    for (size_t i = 0; i < settings.m_styleMappings.size(); ++i)
        EXPECT_TRUE(*settings.m_styleMappings[i] == *defaults.m_styleMappings[i]) << i;
    EXPECT_EQ(4u, settings.m_lexicons.size());
    EXPECT_TRUE(settings.m_generateSections);
}

TEST_F(AccessibilityPageTest, CaptionOptionsFollowTheirSwitchAndAReadOnlyProjectOnlyShows)
{
    // A style is stored while captions are still switched off, to show that a disabled field
    // displays its value and does not blank it.
    Data().m_accessibilitySettings.m_captionStylesAfter = "*Caption*";
    // Taken after the change above, because the last comparison of the test has to include that
    // value.
    const qbAccessibilitySettings before = Data().m_accessibilitySettings;
    using Page = qbProjectPropertiesAccessibilityPage;
    Open(wxID_CANCEL, [](Page& page) {
        page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_FALSE(page.FindWindow(Page::ID_CAPTION_STYLES_AFTER)->IsEnabled());
        EXPECT_EQ("*Caption*", Control<wxTextCtrl>(page, Page::ID_CAPTION_STYLES_AFTER)->GetValue());
        // Setting the box from code sends no event, so the fields below become enabled only when
        // the update pass looks at the box again.
        Control<wxCheckBox>(page, Page::ID_USE_CAPTIONS)->SetValue(true);
        page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_TRUE(page.FindWindow(Page::ID_CAPTION_STYLES_AFTER)->IsEnabled());
        EXPECT_TRUE(page.FindWindow(Page::ID_AVOID_PAGE_BREAKS)->IsEnabled());
    });
    m_project.SetReadOnly(true);
    Open(wxID_OK, [](Page& page) {
        // With row 0 of two selected, Delete and Down would normally be available, so finding them
        // disabled can only be due to the read-only project.
        page.GetMappingList()->SetItemState(0, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
        page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (const int id : {Page::ID_USE_CAPTIONS, Page::ID_GENERATE_SECTIONS, Page::ID_GENERATE_PHRASES,
                             Page::ID_DELETE_MAPPING, Page::ID_RESET_MAPPINGS, Page::ID_MAPPING_DOWN,
                             Page::ID_GENERATE_OVERLAYS, Page::ID_NARRATION_STYLE})
            EXPECT_FALSE(page.FindWindow(id)->IsEnabled()) << id;
        // The list itself stays enabled so that its contents can still be looked through.
        // DeleteMapping is called directly to show that the method refuses as well, not just its
        // button.
        EXPECT_TRUE(page.GetMappingList()->IsEnabled());
        EXPECT_FALSE(page.DeleteMapping(0));
    });
    m_project.SetReadOnly(false);
    // The read-only dialog was closed with OK, so equality here means that OK wrote nothing back.
    EXPECT_TRUE(Data().m_accessibilitySettings == before);
}

} // namespace

// Add opens the lexicon dialog on a new reference in the book's language and "x-sampa"; Edit opens
// it on the selected one; what OK gives reaches the list and, through the properties' OK, the
// project. Cancel leaves the reference as it was.
TEST_F(AccessibilityPageTest, LexiconReferencesAreAddedAndEditedThroughTheLexiconDialog)
{
    // Differs from the "en-GB" of the prepared references, so the language of a new one can only
    // have come from the book.
    Data().m_basicInfo.SetLanguage("de");
    Data().m_stringTables = wxStringTables();
    Data().m_stringTables.AddTable(wxStringTable("Places"));
    // Gives null while no lexicon dialog is open. The steps below use this in both directions: to
    // wait until the dialog appears, and to wait until it has gone.
    const auto lexiconDialog = [] { return quobe::test::FindModalDialog<qbLexiconItemDialog>(); };
    const auto combo = [](wxDialog* dialog, int id) { return wxDynamicCast(dialog->FindWindow(id), wxComboBox); };
    // Set by the first step and used by later ones. It stays valid because the properties dialog
    // remains open until the last step presses OK.
    qbProjectPropertiesAccessibilityPage* page = nullptr;
    wxString shownLanguage, shownAlphabet, shownGlobal;
    wxArrayString projectTables;
    // The steps run in order, and each one returns false until the state it needs has been
    // reached. A step that opens or closes a dialog ends there, and the next one waits for the
    // effect.
    quobe::test::ModalDriver driver({
        [&] {
            qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
            if (!dialog || !dialog->IsModal())
                return false;
            page = dialog->GetAccessibilityPage();
            // AddLexicon does not return until its own modal dialog closes. Called directly, it
            // would hold up this step and the next one could never fill in the dialog, so it is
            // deferred until the step has returned.
            page->CallAfter([page] { page->AddLexicon(); });
            return true;
        },
        [&] {
            qbLexiconItemDialog* dialog = lexiconDialog();
            if (!dialog)
                return false;
            // The opening values are stored before anything is changed and compared after all
            // dialogs are closed.
            shownLanguage = combo(dialog, qbLexiconItemDialog::ID_LANGUAGE)->GetValue();
            shownAlphabet = combo(dialog, qbLexiconItemDialog::ID_ALPHABET)->GetValue();
            shownGlobal = combo(dialog, qbLexiconItemDialog::ID_GLOBAL_TABLE)->GetValue();
            projectTables = combo(dialog, qbLexiconItemDialog::ID_PROJECT_TABLE)->GetStrings();
            // Switches the reference to string tables, which is why the stored entry is later
            // expected to have type 1.
            wxDynamicCast(dialog->FindWindow(qbLexiconItemDialog::ID_STRING_TABLES), wxRadioButton)->SetValue(true);
            combo(dialog, qbLexiconItemDialog::ID_PROJECT_TABLE)->SetValue("Places");
            combo(dialog, qbLexiconItemDialog::ID_ALPHABET)->SetValue("ipa");
            ClickLater(dialog, wxID_OK);
            return true;
        },
        [&] {
            if (lexiconDialog())
                return false;
            // Four prepared references plus the new one make five, and the new one is appended at
            // row 4.
            EXPECT_EQ(5, page->GetLexiconList()->GetItemCount());
            EXPECT_EQ("Places", Cell(page->GetLexiconList(), 4, 0));
            EXPECT_EQ("ipa", Cell(page->GetLexiconList(), 4, 1));
            EXPECT_EQ("de", Cell(page->GetLexiconList(), 4, 2));
            page->CallAfter([page] { page->EditLexicon(0); });
            return true;
        },
        [&] {
            qbLexiconItemDialog* dialog = lexiconDialog();
            if (!dialog)
                return false;
            EXPECT_EQ("names.pls", combo(dialog, qbLexiconItemDialog::ID_RESOURCE)->GetValue());
            combo(dialog, qbLexiconItemDialog::ID_RESOURCE)->SetValue("typed.pls");
            ClickLater(dialog, wxID_OK);
            return true;
        },
        [&] {
            if (lexiconDialog())
                return false;
            page->CallAfter([page] { page->EditLexicon(1); });
            return true;
        },
        [&] {
            qbLexiconItemDialog* dialog = lexiconDialog();
            if (!dialog)
                return false;
            // Changes the language and then cancels, so the reference at index 1 must still say
            // "en-GB" at the end.
            combo(dialog, qbLexiconItemDialog::ID_LANGUAGE)->SetValue("fr");
            ClickLater(dialog, wxID_CANCEL);
            return true;
        },
        [&] {
            if (lexiconDialog())
                return false;
            ClickLater(qbProjectPropertiesDialog::GetCurrentDialog(), wxID_OK);
            return true;
        },
    });
    EXPECT_TRUE(m_project.ShowPropertiesDialog(nullptr, m_project.GetCurrentConfiguration(), "Accessibility",
                                               wxEmptyString));
    // Without this check, a sequence that stopped early would show up only as puzzling empty
    // values in the comparisons below.
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ("de", shownLanguage);
    EXPECT_EQ("x-sampa", shownAlphabet);
    EXPECT_EQ("(none)", shownGlobal);
    // The temporary array lasts until the end of the full expression, and wxArrayString copies the
    // strings, so passing its data pointer is valid here.
    EXPECT_EQ(wxArrayString(2, std::array<const char*, 2>{"(none)", "Places"}.data()), projectTables);
    const qbEpubLexiconArray& lexicons = Data().m_accessibilitySettings.m_lexicons;
    ASSERT_EQ(5u, lexicons.size());
    EXPECT_EQ(1, lexicons[4]->m_type);
    EXPECT_EQ("Places", lexicons[4]->m_projectStringTable);
    EXPECT_EQ("(none)", lexicons[4]->m_globalStringTable);
    EXPECT_EQ("ipa", lexicons[4]->m_alphabet);
    EXPECT_EQ("typed.pls", lexicons[0]->m_fileName) << "a name typed by hand stays as typed";
    EXPECT_EQ(0, lexicons[0]->m_type);
    EXPECT_EQ("en-GB", lexicons[1]->m_language) << "Cancel changes nothing";
}

// The dialog itself: a reference of string tables opens with that button on and the resource list
// off; the language list holds each code and its prefix once, sorted.
TEST(LexiconItemDialogTest, OpensOnTheReferencesKindAndListsEachLanguageOnce)
{
    qbEpubLexicon lexicon;
    lexicon.m_type = 1;
    lexicon.m_projectStringTable = "Places";
    qbLexiconItemDialog dialog(nullptr);
    dialog.SetLexicon(lexicon);
    // The dialog is never shown, so the transfer that showing it would trigger has to be called by
    // hand. It must come after SetLexicon, whose values it puts into the controls.
    dialog.TransferDataToWindow();
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(wxDynamicCast(dialog.FindWindow(qbLexiconItemDialog::ID_STRING_TABLES), wxRadioButton)->GetValue());
    EXPECT_FALSE(dialog.FindWindow(qbLexiconItemDialog::ID_RESOURCE)->IsEnabled());
    EXPECT_TRUE(dialog.FindWindow(qbLexiconItemDialog::ID_PROJECT_TABLE)->IsEnabled());
    EXPECT_TRUE(dialog.FindWindow(qbLexiconItemDialog::ID_LANGUAGE)->IsEnabled());
    EXPECT_EQ("Places", wxDynamicCast(dialog.FindWindow(qbLexiconItemDialog::ID_PROJECT_TABLE), wxComboBox)->GetValue());

    // "de" is expected although only "de-AT" is given, and "en" appears once although it is given
    // itself and is also the prefix of two other codes. The empty code is dropped.
    wxArrayString codes;
    for (const char* code : {"en-GB", "fr", "", "en-US", "en", "de-AT"})
        codes.Add(code);
    wxArrayString expected;
    for (const char* code : {"de", "de-AT", "en", "en-GB", "en-US", "fr"})
        expected.Add(code);
    EXPECT_EQ(expected, qbLexiconItemDialog::LanguageChoices(codes));
}
