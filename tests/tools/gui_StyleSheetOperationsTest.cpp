// The Styles page's operations on whole sheets and on many styles: adding, deleting and renaming
// sheets (configurations follow a rename), saving chosen sheets to a ".stylesheet" file and
// importing one (merging or replacing sheets of the same name), and the options menu's bulk
// changes. All work on the dialog's working copy and reach the project only through OK.
#include "documents/StylePropertiesDialogServices.h"
#include "documents/qbStylePropertiesData.h"
#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "project/qbBuildConfiguration.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextStyleListBoxEnh.h"
#include "richtextutils/wxRichTextStyleListCtrlEnh.h"
#include "richtextutils/wxStyleSheetDatabase.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"
#include "support/TestSupport.h"
#include "tools/PropertiesPageTestSupport.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbProjectPropertiesStylesPage.h"
#include "tools/qbStyleDeletionMultipleChoiceDialog.h"
#include "documents/qbTextSectionScrap.h"
#include "richtextutils/PageStyleStream.h"
#include "richtextutils/wxRichTextPageLayoutStyle.h"

#include <gtest/gtest.h>

#include <wx/checklst.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/stattext.h>

#include <deque>
#include <initializer_list>
#include <functional>

namespace {

using quobe::test::ClickLater;
using quobe::test::ModalDriver;
using Page = qbProjectPropertiesStylesPage;

// The messages asked, and the answers given in turn (Yes when none is left).
std::vector<wxString> g_asked;
// Both globals outlive a single opening of the dialog, and SetUp empties them before a test. A
// test that opens the dialog several times either clears g_asked itself or counts the messages of
// all its openings together.
std::deque<int> g_answers;
// Records the message before looking for an answer, so a plain notice is logged just like a
// question. Caption, style and parent window are ignored. With g_answers = {wxNO}, the first
// message gets No and the second falls through to Yes.
int Answer(const wxString& message, const wxString&, long, wxWindow*)
{
    g_asked.push_back(message);
    if (g_answers.empty())
        return wxYES;
    const int answer = g_answers.front();
    g_answers.pop_front();
    return answer;
}

// The style properties dialog answers with the values set here; false stands for Cancel.
class Properties : public qbStylePropertiesDialogServices
{
public:
    // Copies the data before m_answer edits it in place, so m_asked shows what the page offered
    // and not what was answered. Tests read it after the dialog has closed to check labels,
    // choices and the split of description and CSS.
    bool AskStyleProperties(qbStylePropertiesData& data, const wxString& title, wxWindow*) override
    {
        m_asked = data;
        m_title = title;
        if (!m_confirm)
            return false;
        m_answer(data);
        return true;
    }
    bool m_confirm = true;
    // By default the data goes back exactly as offered, which stands for pressing OK without
    // touching a field.
    std::function<void(qbStylePropertiesData&)> m_answer = [](qbStylePropertiesData&) {};
    qbStylePropertiesData m_asked;
    wxString m_title;
};

// Builds the sheet the tests start from: "Normal" at 11 points, and "Quote" based on it with an
// indent and italics of its own. "Quote" is also a character style, so a test that deletes or
// looks up that name must say which kind it means. The sheet takes ownership of the definitions
// added to it, hence the bare new.
wxRichTextStyleSheet MakeSheet(const wxString& name, const wxString& description)
{
    wxRichTextStyleSheet sheet;
    sheet.SetName(name);
    sheet.SetDescription(description);
    auto* normal = new wxRichTextParagraphStyleDefinition("Normal");
    normal->GetStyle().SetFontSize(11);
    sheet.AddParagraphStyle(normal);
    auto* quote = new wxRichTextParagraphStyleDefinition("Quote");
    quote->SetBaseStyle("Normal");
    quote->SetDescription("Block quotations.");
    quote->GetStyle().SetLeftIndent(100);
    quote->GetStyle().SetFontStyle(wxFONTSTYLE_ITALIC);
    sheet.AddParagraphStyle(quote);
    sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Quote"));
    sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Strong"));
    return sheet;
}

wxArrayInt Rows(std::initializer_list<int> rows)
{
    wxArrayInt array;
    for (const int row : rows)
        array.Add(row);
    return array;
}

wxArrayString Names(std::initializer_list<const char*> names)
{
    wxArrayString array;
    for (const char* name : names)
        array.Add(name);
    return array;
}

// The category tells which kind of style the shortcut belongs to, as the name alone could mean
// either. The primary key is enabled explicitly; the rest keeps its defaults.
wxShortcut StyleShortcut(const char* category, const char* name, int keyCode)
{
    wxShortcut shortcut;
    shortcut.m_category = category;
    shortcut.m_name = name;
    shortcut.m_primary.m_keyCode = keyCode;
    shortcut.m_primary.m_enabled = true;
    return shortcut;
}

// Gives each test a project with three sheets, two configurations and one style shortcut, and the
// helpers to drive the real properties dialog. Data() and Sheets() reach the project itself, not
// the dialog's working copy, so inside a step they still show the state from before OK.
class StyleSheetOperationsTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        // The services are installed by address and are members of this fixture, so TearDown has
        // to uninstall them before the fixture is destroyed.
        qbProjectAppServices::Install(&m_services);
        qbStylePropertiesDialogServices::Install(&m_properties);
        tsProjectManager::SetMessageFunction(&Answer);
        g_asked.clear();
        g_answers.clear();
        Data().m_configurations.Clear();
        // Two configurations name the same sheet, so a rename that updated just the current one
        // would be noticed.
        for (const char* name : {"Epub", "Web"}) {
            qbBuildConfiguration configuration(name, "");
            configuration.SetString("Style sheet", "Book");
            Data().m_configurations.AddConfiguration(configuration);
        }
        // Set after the list has been refilled, because Open passes the current configuration to
        // the dialog.
        m_project.SetCurrentConfigurationIndex(0);
        Data().m_styleSheets.Clear();
        // The order matters: tests address the sheets by row, with Book at 0, Print at 1 and
        // Screen at 2.
        Data().m_styleSheets.AddSheet(MakeSheet("Book", "Styles for the book."));
        Data().m_styleSheets.AddSheet(MakeSheet("Print", "Paper"));
        Data().m_styleSheets.AddSheet(MakeSheet("Screen", ""));
        Data().m_shortcuts.Clear();
        // A shortcut for the paragraph style "Quote", which saving sheets to a file is expected to
        // take along.
        Data().m_shortcuts.Add(StyleShortcut("Styles/Paragraph Styles", "Quote", 'Q'));
    }
    void TearDown() override
    {
        // Undoes the installations of SetUp, so that nothing keeps pointing to this fixture's
        // members or to Answer once the test is over.
        tsProjectManager::SetMessageFunction(nullptr);
        qbStylePropertiesDialogServices::Install(nullptr);
        qbProjectAppServices::Install(nullptr);
    }
    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }
    wxStyleSheetDatabase& Sheets() { return Data().m_styleSheets; }

    // Opens the Styles page, runs the step on it inside the dialog and ends the dialog with the
    // button; the dialog's answer.
    bool Open(const std::function<void(Page&, qbProjectPropertiesDialog&)>& step, int button = wxID_OK)
    {
        // ShowPropertiesDialog blocks until the dialog ends, so the work inside it has to be
        // queued beforehand. The driver's step answers false until the dialog exists and is modal,
        // and nothing is posted to it before that.
        ModalDriver driver({[&] {
            qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
            if (!dialog || !dialog->IsModal())
                return false;
            // The dialog pointer is captured by value because it is a local of the driver's step,
            // which has returned by the time this runs. The other captures, step and button, may
            // be references: they are Open's parameters and live until the modal call returns.
            dialog->CallAfter([&, dialog] {
                step(*dialog->GetStylesPage(), *dialog);
                // Clicked after the step, so the button ends a dialog that already holds the
                // step's changes. A step that returns early, or leaves through a failed ASSERT,
                // still gets here, because that return leaves the step alone.
                ClickLater(dialog, button);
            });
            return true;
        }});
        const bool result =
            m_project.ShowPropertiesDialog(nullptr, m_project.GetCurrentConfiguration(), "Styles", wxEmptyString);
        // Without this check a dialog that never appeared would skip the step, and the
        // expectations inside it would go unnoticed.
        EXPECT_TRUE(driver.Finished());
        return result;
    }
    // Setting the selection from code sends no event, so the event a user's choice would cause is
    // made by hand. ProcessEvent runs the handlers at once, and the page shows the new sheet when
    // this returns.
    static void ChooseSheet(Page& page, int row)
    {
        page.GetSheetChooser()->SetSelection(row);
        wxCommandEvent event(wxEVT_COMBOBOX, Page::ID_SHEET_CHOOSER);
        event.SetInt(row);
        page.GetSheetChooser()->GetEventHandler()->ProcessEvent(event);
    }
    // The kind is 0 for all styles, 1 for paragraph styles and 2 for character styles. The list is
    // refilled for that kind before the row is looked up, since rows differ between kinds. A
    // missing style ends this helper with a failure, but not the step that called it.
    static void ChooseStyle(Page& page, int kind, const wxString& name)
    {
        page.GetStyleList()->SetStyleType(kind);
        page.GetStyleList()->UpdateStyles();
        wxRichTextStyleListBoxEnh* list = page.GetStyleList()->GetStyleListBox();
        const int row = list->GetIndexForStyle(name);
        ASSERT_NE(wxNOT_FOUND, row) << name;
        list->SetSelection(row);
    }
    static wxArrayString ChooserRows(Page& page)
    {
        wxArrayString rows;
        for (unsigned i = 0; i < page.GetSheetChooser()->GetCount(); ++i)
            rows.Add(page.GetSheetChooser()->GetString(i));
        return rows;
    }

    quobe::test::PropertiesDialogServices m_services;
    Properties m_properties;
    quobe::test::TempDir m_dir;
};

// Runs each case twice, first ending the dialog with Cancel and then with OK. The page reports
// success both times, which shows that the addition is made in the working copy and that the
// button decides whether the project gets it.
TEST_F(StyleSheetOperationsTest, ANewSheetStartsFromTheStandardStylesOrACopyAndReachesTheProjectThroughOk)
{
    // An empty copyFrom gives the standard styles just as "(default)" does. A copy without a
    // description of its own takes the source's, so "From Book" ends with "Styles for the book.".
    // Custom CSS is stored behind a bar, as in "Mine|p { margin: 0 }", and is left out when its
    // box is not ticked, although the answer always fills it in.
    const struct
    {
        const char* name;
        const char* copyFrom;
        const char* description;
        bool css;
        bool hasQuote;
        const char* storedDescription;
    } cases[] = {
        {"Large + Clear", "(default)", "", false, false, ""},
        {"From Book", "Book", "", false, true, "Styles for the book."},
        {"Own Words", "", "Mine", true, false, "Mine|p { margin: 0 }"},
    };
    for (const auto& c : cases) {
        m_properties.m_answer = [&](qbStylePropertiesData& data) {
            data.m_name = c.name;
            data.m_copyFrom = c.copyFrom;
            data.m_description = c.description;
            data.m_useCustomCss = c.css;
            data.m_customCss = "p { margin: 0 }";
        };
        // Taken anew in each pass, since the sheets of earlier passes stay: 3, then 4, then 5.
        const size_t before = Sheets().GetCount();
        EXPECT_FALSE(Open([](Page& page, qbProjectPropertiesDialog&) { EXPECT_TRUE(page.AddStyleSheet()); },
                          wxID_CANCEL))
            << c.name;
        EXPECT_EQ(before, Sheets().GetCount()) << c.name << ": Cancel adds nothing";
        EXPECT_TRUE(Open([&](Page& page, qbProjectPropertiesDialog&) {
            EXPECT_TRUE(page.AddStyleSheet());
            EXPECT_EQ(c.name, page.GetSheetChooser()->GetStringSelection()) << "the new sheet is shown";
            EXPECT_EQ(c.name, page.GetShownSheet()->GetName());
        }));
        EXPECT_EQ("New Style Sheet", m_properties.m_title);
        EXPECT_EQ("New style sheet name:", m_properties.m_asked.m_nameLabel);
        // Compares the beginning only, because the sheets added by earlier passes are offered as
        // well.
        EXPECT_TRUE(wxJoin(m_properties.m_asked.m_copyFromChoices, ',').StartsWith("(default),Book,Print,Screen"));
        wxRichTextStyleSheet* added = Sheets().FindSheet(c.name);
        ASSERT_NE(nullptr, added) << c.name << ": a '+' stays in a new name";
        EXPECT_EQ(c.hasQuote, added->FindParagraphStyle("Quote", false) != nullptr) << c.name;
        EXPECT_EQ(c.storedDescription, added->GetDescription()) << c.name;
        // A sheet without "Quote" must have come from the standard styles. Their "Normal" has 12
        // points where MakeSheet gives 11, so the size tells the two sources apart.
        if (!c.hasQuote) {
            ASSERT_NE(nullptr, added->FindParagraphStyle("Normal", false)) << c.name;
            EXPECT_EQ(12, added->FindParagraphStyle("Normal", false)->GetStyle().GetFontSize()) << c.name;
        }
    }
    // One Undo takes back the last OK and no more: "Own Words" goes while "From Book", added one
    // OK earlier, stays.
    m_project.GetCommandProcessor()->Undo();
    EXPECT_EQ(nullptr, Sheets().FindSheet("Own Words")) << "each OK is one undo step";
    EXPECT_NE(nullptr, Sheets().FindSheet("From Book"));
    // Goes through a reopened project to show that the '+' in the name survives storing as well.
    EXPECT_NE(nullptr, quobe::test::ReopenedProject(m_project, *m_template)
                           ->GetProjectData()
                           .m_styleSheets.FindSheet("Large + Clear"));

    // With a name already in use, the page adds nothing and gives one message, while the
    // properties dialog itself still closes with OK. The count of one also proves that the
    // additions above asked nothing.
    m_properties.m_answer = [](qbStylePropertiesData& data) { data.m_name = "Print"; };
    EXPECT_TRUE(Open([](Page& page, qbProjectPropertiesDialog&) { EXPECT_FALSE(page.AddStyleSheet()); }));
    ASSERT_EQ(1u, g_asked.size());
    EXPECT_EQ("Sorry, this name has already been used.", g_asked[0]);
}

// Three openings build on each other: a rename with new description and CSS, an answer refused for
// its name, and a change of default formatting on another sheet.
TEST_F(StyleSheetOperationsTest, RenamingASheetCarriesItsConfigurationsAndATakenNameChangesNothing)
{
    // Renaming turns the '+' into "And", so "Book+Web" becomes "BookAndWeb", unlike the name of a
    // new sheet, which keeps it.
    m_properties.m_answer = [](qbStylePropertiesData& data) {
        data.m_name = "Book+Web";
        data.m_description = "Reworded";
        data.m_useCustomCss = true;
        data.m_customCss = "h1 { color: red }";
    };
    EXPECT_TRUE(Open([](Page& page, qbProjectPropertiesDialog& dialog) {
        ChooseSheet(page, 0);
        EXPECT_TRUE(page.EditStyleSheetProperties());
        EXPECT_EQ("BookAndWeb", page.GetSheetChooser()->GetString(0));
        EXPECT_EQ(0, page.GetSheetChooser()->GetSelection()) << "the row stays chosen";
        EXPECT_EQ("Reworded", page.GetSheetDescription()->GetLabel());
        // The dialog's list of changed sheets has to follow the rename; the old name would point
        // to a sheet that is no longer there.
        EXPECT_EQ(wxNOT_FOUND, dialog.GetChangedStyleSheets().Index("Book"));
        EXPECT_NE(wxNOT_FOUND, dialog.GetChangedStyleSheets().Index("BookAndWeb"));
    }));
    EXPECT_EQ("Style Sheet Properties", m_properties.m_title);
    // m_asked still holds the data as offered, so this is the old description although the answer
    // has replaced it.
    EXPECT_EQ("Styles for the book.", m_properties.m_asked.m_description);
    EXPECT_FALSE(m_properties.m_asked.m_useCustomCss);
    ASSERT_NE(nullptr, Sheets().FindSheet("BookAndWeb"));
    EXPECT_EQ("Reworded|h1 { color: red }", Sheets().FindSheet("BookAndWeb")->GetDescription());
    // Both configurations are checked, not just the one the dialog was opened for.
    for (int i = 0; i < Data().m_configurations.GetCount(); ++i)
        EXPECT_EQ("BookAndWeb", Data().m_configurations.GetItem(i)->GetString("Style sheet")) << i;

    // The description with CSS is offered split; a taken name discards the whole answer.
    m_properties.m_answer = [](qbStylePropertiesData& data) {
        data.m_name = "Print";
        data.m_description = "Lost";
        data.m_defaultFormatting.SetFontSize(30);
    };
    EXPECT_TRUE(Open([](Page& page, qbProjectPropertiesDialog&) {
        ChooseSheet(page, 0);
        EXPECT_FALSE(page.EditStyleSheetProperties());
    }));
    // The stored "Reworded|h1 { color: red }" comes back as two fields, with the CSS box ticked
    // because there is a part behind the bar.
    EXPECT_EQ("Reworded", m_properties.m_asked.m_description);
    EXPECT_EQ("h1 { color: red }", m_properties.m_asked.m_customCss);
    EXPECT_TRUE(m_properties.m_asked.m_useCustomCss);
    ASSERT_EQ(1u, g_asked.size());
    EXPECT_EQ("Sorry, this name has already been used.", g_asked[0]);
    // The refused answer also carried a description and a font size. Neither may arrive, so the
    // name has to be settled before anything else is written to the sheet.
    EXPECT_EQ("Reworded|h1 { color: red }", Sheets().FindSheet("BookAndWeb")->GetDescription());
    EXPECT_FALSE(GetDefaultAttributesFromSheet(Sheets().FindSheet("BookAndWeb")).HasFontSize());

    // The default formatting alone is kept.
    m_properties.m_answer = [](qbStylePropertiesData& data) { data.m_defaultFormatting.SetFontSize(14); };
    // The answer leaves the name as offered, so a sheet that keeps its own name must not count as
    // a clash. The description has to come through unchanged too.
    EXPECT_TRUE(Open([](Page& page, qbProjectPropertiesDialog&) {
        ChooseSheet(page, 1);
        EXPECT_TRUE(page.EditStyleSheetProperties());
    }));
    EXPECT_EQ(14, GetDefaultAttributesFromSheet(Sheets().FindSheet("Print")).GetFontSize());
    EXPECT_EQ("Paper", Sheets().FindSheet("Print")->GetDescription());
}

// The bar that separates description and CSS can also occur inside the CSS. Only the first one
// separates: "Words|[lang|=en] p { margin: 0 }" splits into "Words" and "[lang|=en] p { margin: 0
// }", and joining the two gives the stored text again.
TEST_F(StyleSheetOperationsTest, CustomCssHoldingABarSurvivesTheSheetProperties)
{
    const wxString stored = "Words|[lang|=en] p { margin: 0 }";
    // Written straight into the project, so the first opening meets this text without the page
    // having composed it.
    Sheets().GetSheet(1)->SetDescription(stored);
    const struct
    {
        const char* name;
        std::function<void(qbStylePropertiesData&)> answer;
        const char* expected;
    } cases[] = {
        {"left alone", [](qbStylePropertiesData&) {}, "Words|[lang|=en] p { margin: 0 }"},
        {"renamed only", [](qbStylePropertiesData& data) { data.m_name = "Paper"; },
         "Words|[lang|=en] p { margin: 0 }"},
        {"reworded", [](qbStylePropertiesData& data) { data.m_description = "Other"; },
         "Other|[lang|=en] p { margin: 0 }"},
    };
    // The cases run on the same sheet, and each starts from what the previous one stored. The
    // order matters for the expected texts: "Other" comes last, because a case after it would no
    // longer find "Words".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_properties.m_answer = c.answer;
        EXPECT_TRUE(Open([](Page& page, qbProjectPropertiesDialog&) {
            ChooseSheet(page, 1);
            EXPECT_TRUE(page.EditStyleSheetProperties());
        }));
        EXPECT_EQ("[lang|=en] p { margin: 0 }", m_properties.m_asked.m_customCss);
        EXPECT_TRUE(m_properties.m_asked.m_useCustomCss);
        // Found by row, as the second case has renamed the sheet from "Print" to "Paper".
        EXPECT_EQ(c.expected, Sheets().GetSheet(1)->GetDescription());
    }
}

// The chooser for the scraps' sheet lists the same names as the sheet chooser, so a rename, an
// addition or a deletion must refresh it without losing what is selected in it.
TEST_F(StyleSheetOperationsTest, TheScrapsSheetChooserFollowsTheSheetList)
{
    Data().m_scrapsStyleSheet = "Print";
    m_properties.m_answer = [](qbStylePropertiesData& data) { data.m_name = "Paper"; };
    EXPECT_TRUE(Open([](Page& page, qbProjectPropertiesDialog&) {
        ChooseSheet(page, 1);
        EXPECT_TRUE(page.EditStyleSheetProperties());
        EXPECT_EQ("Paper", page.GetScrapsChooser()->GetValue());
        // The second argument makes the search case-sensitive, so just the exact name counts as
        // found.
        EXPECT_NE(wxNOT_FOUND, page.GetScrapsChooser()->FindString("Paper", true));
        EXPECT_EQ(wxNOT_FOUND, page.GetScrapsChooser()->FindString("Print", true));
    }));
    EXPECT_EQ("Paper", Data().m_scrapsStyleSheet) << "the record follows the rename";

    // A choice made before the list changes stays; a new sheet can be chosen at once, and a
    // deleted one is offered no more.
    m_properties.m_answer = [](qbStylePropertiesData& data) { data.m_name = "Large"; };
    EXPECT_TRUE(Open([](Page& page, qbProjectPropertiesDialog&) {
        // Chosen but not yet stored: the project still records "Paper". Adding a sheet refills the
        // chooser, which must take the selection from the control and not from that record.
        page.GetScrapsChooser()->SetSelection(page.GetScrapsChooser()->FindString("Screen", true));
        EXPECT_TRUE(page.AddStyleSheet());
        EXPECT_EQ("Screen", page.GetScrapsChooser()->GetValue());
        const int large = page.GetScrapsChooser()->FindString("Large", true);
        ASSERT_NE(wxNOT_FOUND, large);
        page.GetScrapsChooser()->SetSelection(large);
        // Row 1 is "Paper", as the earlier rename kept the sheet in its place. No answer is
        // queued, so the question about deleting it gets Yes.
        ChooseSheet(page, 1);
        EXPECT_TRUE(page.DeleteStyleSheet());
        EXPECT_EQ(wxNOT_FOUND, page.GetScrapsChooser()->FindString("Paper", true));
        EXPECT_EQ("Large", page.GetScrapsChooser()->GetValue());
    }));
    EXPECT_EQ("Large", Data().m_scrapsStyleSheet);
}

TEST_F(StyleSheetOperationsTest, DeletingASheetAsksAndTheLastOneStays)
{
    // A single No is queued, for the first opening. The deletions in the second one find the queue
    // empty and are confirmed.
    g_answers = {wxNO};
    EXPECT_TRUE(Open([](Page& page, qbProjectPropertiesDialog&) {
        ChooseSheet(page, 1);
        EXPECT_FALSE(page.DeleteStyleSheet());
    }));
    ASSERT_EQ(1u, g_asked.size());
    EXPECT_EQ("Are you sure you want to delete style sheet \"Print\"?", g_asked[0]);
    EXPECT_EQ(3u, Sheets().GetCount());

    // Deletes row 1 twice. The first time it is "Print"; "Screen" then moves up from row 2 and is
    // the second to go. After a deletion the page falls back to the first sheet.
    EXPECT_TRUE(Open([](Page& page, qbProjectPropertiesDialog&) {
        ChooseSheet(page, 1);
        EXPECT_TRUE(page.DeleteStyleSheet());
        EXPECT_EQ("Book,Screen", wxJoin(ChooserRows(page), ','));
        EXPECT_EQ(0, page.GetSheetChooser()->GetSelection());
        EXPECT_EQ("Book", page.GetShownSheet()->GetName());
        ChooseSheet(page, 1);
        EXPECT_TRUE(page.DeleteStyleSheet());
        // Button states are set by update events, which normally wait for idle time. This forces
        // them now, so that IsEnabled below shows the current state.
        page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_FALSE(page.FindWindow(Page::ID_DELETE_SHEET)->IsEnabled()) << "one sheet left";
        // The method refuses by itself as well, so the last sheet does not depend on the button
        // being disabled.
        EXPECT_FALSE(page.DeleteStyleSheet());
    }));
    ASSERT_EQ(1u, Sheets().GetCount());
    EXPECT_EQ("Book", Sheets().GetSheet(0)->GetName());
}

// Saves two sheets, edits the file through a database of its own, then imports it once for each
// possible answer to the question about sheets of the same name.
TEST_F(StyleSheetOperationsTest, SavedSheetsComeBackThroughImportMergedOrReplacedAsAnswered)
{
    // Two of three, in chooser order, with the shortcut of a style they hold.
    wxString path = m_dir.File("chosen");
    // The rows are given out of order to show that the file follows the chooser. The file is
    // written during the step, so it exists although the properties dialog ends with Cancel.
    EXPECT_FALSE(Open([&](Page& page, qbProjectPropertiesDialog&) {
        EXPECT_TRUE(page.SaveStyleSheetsTo(Rows({2, 0}), path));
    }, wxID_CANCEL));
    // The page was given the bare name "chosen"; from here on the path is the one it should have
    // written to.
    path << ".stylesheet";
    wxStyleSheetDatabase saved;
    ASSERT_TRUE(saved.LoadFile(path, nullptr)) << "the extension is added";
    ASSERT_EQ(2u, saved.GetCount());
    EXPECT_EQ("Book", saved.GetSheet(0)->GetName()) << "chooser order, not click order";
    EXPECT_EQ("Screen", saved.GetSheet(1)->GetName());
    ASSERT_EQ(1u, saved.GetShortcuts().GetCount());
    EXPECT_EQ("Quote", saved.GetShortcuts().Item(0).m_name);

    // The file, changed: Book gains a style and changes one; a new sheet joins.
    saved.GetSheet(0)->FindParagraphStyle("Normal")->GetStyle().SetFontSize(20);
    // The second argument also deletes the definition. With "Quote" gone from the file, its
    // presence after an import tells a merge from a replacement.
    saved.GetSheet(0)->RemoveParagraphStyle(saved.GetSheet(0)->FindParagraphStyle("Quote"), true);
    saved.GetSheet(0)->AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Verse"));
    wxRichTextStyleSheet extra = MakeSheet("Extra", "");
    saved.AddSheet(extra);
    saved.GetShortcuts().Add(StyleShortcut("Styles/Paragraph Styles", "Verse", 'V'));
    // A shortcut that is no style's, as a file made elsewhere may hold: it never reaches the project.
    saved.GetShortcuts().Add(StyleShortcut("Edit", "Paste", 'P'));
    // The file now holds Book, Screen and Extra. Against the project's Book, Print and Screen,
    // that makes two clashing sheets and a new one.
    ASSERT_TRUE(saved.SaveFile(path));

    // Yes keeps the styles that the file does not define, so "Quote" stays in Book. No takes the
    // file's sheet as it is, and "Quote" goes. Cancel gives up the whole import, the new sheet
    // included.
    const struct
    {
        const char* name;
        int answer;
        bool imported;
        bool keepsQuote;
    } cases[] = {{"merge", wxYES, true, true}, {"replace", wxNO, true, false}, {"cancel", wxCANCEL, false, true}};
    for (const auto& c : cases) {
        g_asked.clear();
        g_answers = {c.answer};
        // Every pass ends with Cancel, so the next one starts again from the same three sheets.
        EXPECT_FALSE(Open([&](Page& page, qbProjectPropertiesDialog& dialog) {
            ChooseSheet(page, 1);
            EXPECT_EQ(c.imported, page.ImportStyleSheetsFrom(path)) << c.name;
            EXPECT_EQ(1, page.GetSheetChooser()->GetSelection()) << c.name << ": the row is kept";
            // The import goes into the dialog's copy, so the results are read there; the project's
            // own sheets are checked after the dialog has closed.
            wxStyleSheetDatabase& working = dialog.GetProjectData().m_styleSheets;
            // Clashing sheets are merged or replaced in place, so just Extra adds to the count: 3
            // + 1 = 4.
            EXPECT_EQ(c.imported ? 4u : 3u, working.GetCount()) << c.name;
            if (!c.imported)
                return;
            EXPECT_EQ("Extra", page.GetSheetChooser()->GetString(3)) << c.name;
            wxRichTextStyleSheet* book = working.FindSheet("Book");
            EXPECT_EQ(20, book->FindParagraphStyle("Normal")->GetStyle().GetFontSize()) << c.name;
            EXPECT_NE(nullptr, book->FindParagraphStyle("Verse")) << c.name;
            // "Normal" at 20 points and the new "Verse" arrive either way; "Quote" is where the
            // two answers differ.
            EXPECT_EQ(c.keepsQuote, book->FindParagraphStyle("Quote") != nullptr) << c.name;
            // Sheets that were there before and got new content count as changed. Extra is new to
            // the project and is not listed.
            EXPECT_NE(wxNOT_FOUND, dialog.GetChangedStyleSheets().Index("Book")) << c.name;
            EXPECT_EQ(wxNOT_FOUND, dialog.GetChangedStyleSheets().Index("Extra")) << c.name;
            EXPECT_NE(-1, dialog.GetProjectData().m_shortcuts.FindShortcut("Styles/Paragraph Styles", "Verse"))
                << c.name;
            EXPECT_EQ(-1, dialog.GetProjectData().m_shortcuts.FindShortcut("Edit", "Paste")) << c.name;
        }, wxID_CANCEL));
        ASSERT_EQ(1u, g_asked.size()) << c.name << ": asked once for the two clashing sheets";
        EXPECT_EQ("Keep any existing styles not defined in the new sheet?", g_asked[0]);
        EXPECT_EQ(3u, Sheets().GetCount()) << c.name << ": Cancel of the properties keeps the project";
    }
}

// Covers a file of the wrong kind, a damaged one, an oversized one and a missing one. Whatever the
// reason, the import reports failure and the sheets stay equal to the copy taken beforehand.
TEST_F(StyleSheetOperationsTest, FilesThatAreNoStyleSheetsAreRefusedAndChangeNothing)
{
    // The extension is in capitals, so the test for CSS has to ignore case.
    const wxString css = m_dir.File("book.CSS");
    ASSERT_TRUE(quobe::test::WriteBytes(css, quobe::test::Ascii("body { margin: 0 } p { text-indent: 1em }")));
    const wxString garbage = m_dir.File("garbage.stylesheet");
    // Marked as a file of sheets, with a count no file can hold.
    ASSERT_TRUE(quobe::test::WriteBytes(garbage, quobe::test::Ascii(std::string(4, '\x7f') + std::string(4, '\6') +
                                                                     "string" + std::string(40, '\xff'))));
    // Larger than any file of sheets, without taking the disk: a hole up to its last byte.
    const wxString huge = m_dir.File("huge.stylesheet");
    {
        // The block closes the file before the import opens it.
        wxFFile file(huge, "wb");
        ASSERT_TRUE(file.IsOpened());
        // Seeking to 65 MiB and writing a single byte there gives a file of 68,157,441 bytes.
        ASSERT_TRUE(file.Seek(65 * 1024 * 1024));
        ASSERT_EQ(1u, file.Write("x", 1));
    }
    // Answering Yes to the CSS question leads on to the normal loading, which then fails with a
    // second message. The other files have no ".css" ending and get the loading message alone.
    const struct
    {
        const char* name;
        wxString path;
        std::deque<int> answers;
        std::vector<wxString> asked;
    } cases[] = {
        {"CSS, No", css, {wxNO}, {"Sorry, the file must be a binary Quobe style sheet, not a CSS stylesheet.\n\n"
                                  "Continue anyway?"}},
        {"CSS, Yes", css, {wxYES},
         {"Sorry, the file must be a binary Quobe style sheet, not a CSS stylesheet.\n\nContinue anyway?",
          "Sorry, there was a problem loading this style sheet.\n\n" + css}},
        {"garbage", garbage, {}, {"Sorry, there was a problem loading this style sheet.\n\n" + garbage}},
        {"huge", huge, {}, {"Sorry, there was a problem loading this style sheet.\n\n" + huge}},
        {"missing", m_dir.File("missing.stylesheet"), {},
         {"Sorry, there was a problem loading this style sheet.\n\n" + m_dir.File("missing.stylesheet")}},
    };
    // A copy, not a reference, so that comparing it with the project after each opening means
    // something.
    const wxStyleSheetDatabase before = Sheets();
    for (const auto& c : cases) {
        g_asked.clear();
        g_answers = c.answers;
        EXPECT_TRUE(Open([&](Page& page, qbProjectPropertiesDialog&) {
            EXPECT_FALSE(page.ImportStyleSheetsFrom(c.path)) << c.name;
        }));
        EXPECT_EQ(c.asked, g_asked) << c.name;
        EXPECT_TRUE(Sheets().IsEqual(before)) << c.name;
    }
    // The five openings all ended with OK, yet an OK without any change must not leave an undo
    // step.
    EXPECT_FALSE(m_project.GetCommandProcessor()->CanUndo()) << "no step for a refused file";

    g_asked.clear();
    // Saving into a folder that does not exist reports the problem once and returns false, while
    // the dialog carries on.
    EXPECT_TRUE(Open([&](Page& page, qbProjectPropertiesDialog&) {
        EXPECT_FALSE(page.SaveStyleSheetsTo(Rows({0}), m_dir.File("no/such/folder/x.stylesheet")));
    }));
    ASSERT_EQ(1u, g_asked.size());
    EXPECT_TRUE(g_asked[0].StartsWith("Sorry, there was a problem saving this file."));
}

// The first opening formats and resets styles of "Print"; the other two delete styles from "Book".
// Each result is read from the project after OK.
TEST_F(StyleSheetOperationsTest, TheOptionsMenuChangesManyStylesOfTheShownSheet)
{
    EXPECT_TRUE(Open([](Page& page, qbProjectPropertiesDialog& dialog) {
        ChooseSheet(page, 1);
        wxRichTextAttr bold;
        bold.SetFontWeight(wxFONTWEIGHT_BOLD);
        // Applied on top of each paragraph style: weight is the one attribute set in "bold", so
        // the size of 11 in "Normal" stays.
        EXPECT_TRUE(page.ApplyFormattingToParagraphStyles(bold));
        EXPECT_NE(wxNOT_FOUND, dialog.GetChangedStyleSheets().Index("Print"));

        // The reset works on the style selected in the list, so "Quote" is chosen first, as a
        // paragraph style.
        ChooseStyle(page, 1, "Quote");
        page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        // One No for the first call; the second call finds no answer left and gets Yes. The two
        // messages counted below are these two questions, so the bulk formatting asked nothing.
        g_answers = {wxNO};
        EXPECT_FALSE(page.ResetSelectedFormatting());
        EXPECT_TRUE(page.ResetSelectedFormatting());
        EXPECT_EQ(0, page.GetShownSheet()->FindParagraphStyle("Quote")->GetStyle().GetFlags());
    }));
    ASSERT_EQ(2u, g_asked.size());
    EXPECT_EQ("Reset all formatting for paragraph style Quote?", g_asked[1]);
    // Looked up after the dialog has closed, as this is the project's sheet and no longer the
    // dialog's copy.
    wxRichTextStyleSheet* print = Sheets().FindSheet("Print");
    const wxRichTextAttr& normal = print->FindParagraphStyle("Normal")->GetStyle();
    EXPECT_EQ(wxFONTWEIGHT_BOLD, normal.GetFontWeight());
    EXPECT_EQ(11, normal.GetFontSize()) << "what the formatting does not set stays";
    wxRichTextParagraphStyleDefinition* quote = print->FindParagraphStyle("Quote");
    // Installed in the project, a paragraph style names itself; that is all it holds.
    EXPECT_EQ(0, quote->GetStyle().GetFlags() & ~wxTEXT_ATTR_PARAGRAPH_STYLE_NAME) << "reset leaves no formatting";
    // A reset clears the formatting, here the indent and the italics, but what makes the style
    // itself, its base and its description, has to stay.
    EXPECT_EQ("Normal", quote->GetBaseStyle());
    EXPECT_EQ("Block quotations.", quote->GetDescription());
    EXPECT_FALSE(print->FindCharacterStyle("Strong")->GetStyle().HasFontWeight()) << "characters untouched";
    // "Book" has a "Normal" too, which the change to the shown sheet must leave alone.
    EXPECT_FALSE(Sheets().FindSheet("Book")->FindParagraphStyle("Normal")->GetStyle().HasFontWeight());

    // Bulk deletion: "Quote" is a paragraph and a character style; "all" takes the paragraph one.
    EXPECT_TRUE(Open([](Page& page, qbProjectPropertiesDialog&) {
        ChooseStyle(page, 0, "Strong");
        // With all kinds shown, "Quote" is listed twice, once for each kind. The choices are plain
        // names, so the kind passed to DeleteStyles has to decide what a name means.
        EXPECT_EQ("Normal,Quote,Quote,Strong", wxJoin(page.GetBulkDeletionChoices(), ','));
        // "Gone" names no style and is passed over; the call still succeeds because "Quote" was
        // deleted.
        EXPECT_TRUE(page.DeleteStyles(Names({"Quote", "Gone"}), 0));
        EXPECT_EQ(0, page.GetStyleList()->GetStyleListBox()->GetSelection()) << "the first row is chosen";
    }));
    wxRichTextStyleSheet* book = Sheets().FindSheet("Book");
    EXPECT_EQ(nullptr, book->FindParagraphStyle("Quote", false));
    EXPECT_NE(nullptr, book->FindCharacterStyle("Quote", false));
    EXPECT_TRUE(Open([](Page& page, qbProjectPropertiesDialog&) {
        ChooseStyle(page, 2, "Quote");
        // With character styles shown, "Normal" is not offered, and deleting "Quote" now takes the
        // character style that the first deletion left.
        EXPECT_EQ("Quote,Strong", wxJoin(page.GetBulkDeletionChoices(), ','));
        EXPECT_TRUE(page.DeleteStyles(Names({"Quote"}), 2));
    }));
    // Fetched again, since OK has brought in the dialog's sheets and a pointer from before need
    // not survive that.
    book = Sheets().FindSheet("Book");
    EXPECT_EQ(nullptr, book->FindCharacterStyle("Quote", false));
    EXPECT_NE(nullptr, book->FindParagraphStyle("Normal", false));
}

// One section uses "Quote" as a paragraph style and "Strong" as a character style. The same
// document is then judged for each kind in turn.
TEST_F(StyleSheetOperationsTest, CheckUnusedStylesTicksWhatNoDocumentUsesOfTheKind)
{
    m_project.EnsureRootFolders();
    auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Chapter");
    section->SetLoaded(true);
    wxRichTextBuffer buffer;
    buffer.AddParagraph("A quotation.");
    // The attributes are built by a lambda called on the spot. The two ranges overlap on purpose,
    // so part of the text carries a paragraph style and a character style at once.
    buffer.SetStyle(wxRichTextRange(0, 5), [] {
        wxRichTextAttr quote;
        quote.SetParagraphStyleName("Quote");
        return quote;
    }());
    buffer.SetStyle(wxRichTextRange(2, 8), [] {
        wxRichTextAttr strong;
        strong.SetCharacterStyleName("Strong");
        return strong;
    }());
    ASSERT_TRUE(section->StoreFromBuffer(buffer));
    buffer.SetStyleSheet(nullptr);

    // The choices are handed to the dialog as plain names, so "Aside" can stand for an unused
    // style though the sheet has none of that name. For character styles "Quote" is ticked,
    // because its use as a paragraph style does not count there.
    const struct
    {
        const char* name;
        int kind;
        const char* choices;
        const char* checked;
    } cases[] = {
        // "Normal" is the base style of the used "Quote": deleting it would change the quotation.
        {"paragraph styles", 1, "Aside,Normal,Quote", "Aside"},
        {"character styles", 2, "Quote,Strong", "Quote"},
        {"all styles: a name used in one kind counts as used", 0, "Aside,Normal,Quote,Strong", "Aside"},
    };
    for (const auto& c : cases) {
        // The dialog's rows follow this array, so a selected row can be turned back into a name by
        // its index.
        wxArrayString choices = wxSplit(c.choices, ',');
        qbStyleDeletionMultipleChoiceDialog dialog;
        dialog.SetProject(&m_project);
        dialog.SetStyleSheet(Sheets().GetSheet(0));
        dialog.SetStyleType(c.kind);
        ASSERT_TRUE(dialog.Create(nullptr, "Styles to delete:", "Delete Styles", choices));
        EXPECT_NE(nullptr, dialog.FindWindow(qbStyleDeletionMultipleChoiceDialog::ID_CHECK_UNUSED)) << c.name;
        EXPECT_TRUE(dialog.GetSelections().IsEmpty()) << c.name << ": nothing checked at first";
        dialog.CheckUnusedStyles();
        wxArrayString checked;
        for (const int row : dialog.GetSelections())
            checked.Add(choices[static_cast<size_t>(row)]);
        EXPECT_EQ(c.checked, wxJoin(checked, ',')) << c.name;
    }
    // Without a project there are no documents to search. "Normal" must stay unticked then, as
    // finding no use is no proof that there is none.
    qbStyleDeletionMultipleChoiceDialog noProject;
    noProject.SetStyleType(1);
    ASSERT_TRUE(noProject.Create(nullptr, "Styles to delete:", "Delete Styles", wxSplit("Normal", ',')));
    noProject.CheckUnusedStyles();
    EXPECT_TRUE(noProject.GetSelections().IsEmpty()) << "without a project nothing is known to be unused";
}

// Text outside the book's sections: a scrap and a page style's footer.
TEST_F(StyleSheetOperationsTest, CheckUnusedStylesCountsScrapsAndPageHeadersAndFooters)
{
    // Four names and three uses in different places: "Quote" in a section, "Aside" in a scrap and
    // "Footers" in a page style. That leaves "Headers" as the one to tick; a place left out of the
    // search would add its name to the result.
    m_project.EnsureRootFolders();
    // Takes the base type, so the same steps serve a book section and a scrap. The ASSERT inside
    // leaves just this lambda if storing fails.
    auto storeStyled = [](qbRichTextScrap* document, const wxString& style) {
        document->SetLoaded(true);
        wxRichTextBuffer buffer;
        wxRichTextAttr attributes;
        attributes.SetParagraphStyleName(style);
        buffer.AddParagraph("Text.", &attributes);
        ASSERT_TRUE(document->StoreFromBuffer(buffer));
        buffer.SetStyleSheet(nullptr);
    };
    storeStyled(Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Chapter"), "Quote");
    storeStyled(Add<qbRichTextScrap>(m_project.GetScrapsFolder(), "Idea"), "Aside");
    wxRichTextMasterPageStyle page;
    page.m_name = "Standard";
    wxRichTextAttr footer;
    footer.SetParagraphStyleName("Footers");
    // Only the left page's footer has text, so that part must be searched in its own right.
    page.m_footerLeftPage.AddParagraph("Page", &footer);
    m_project.GetProjectData().m_pageStyles.Add(page);

    const wxArrayString choices = wxSplit("Aside,Footers,Headers,Quote", ',');
    qbStyleDeletionMultipleChoiceDialog dialog;
    dialog.SetProject(&m_project);
    dialog.SetStyleSheet(Sheets().GetSheet(0));
    dialog.SetStyleType(1);
    ASSERT_TRUE(dialog.Create(nullptr, "Styles to delete:", "Delete Styles", choices));
    dialog.CheckUnusedStyles();
    wxArrayString checked;
    for (const int row : dialog.GetSelections())
        checked.Add(choices[static_cast<size_t>(row)]);
    EXPECT_EQ("Headers", wxJoin(checked, ','));
}

// A rich-text editor without windows, holding edits not yet stored.
class OpenEditorView : public tsRichTextDocumentView
{
public:
    bool CreateWindow(wxWindow*) override { return true; }
    // The method is const but hands out a buffer that can be changed, hence the mutable member.
    wxRichTextBuffer* GetEditorBuffer() const override { return &editor; }

    mutable wxRichTextBuffer editor;
};

// The stored text is plain, and "Quote" appears just in the open editor. A search of stored text
// alone would tick "Aside,Quote" and offer a style for deletion that the author has already used.
TEST_F(StyleSheetOperationsTest, CheckUnusedStylesCountsWhatAnOpenEditorHolds)
{
    m_project.EnsureRootFolders();
    auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Chapter");
    section->SetLoaded(true);
    wxRichTextBuffer stored;
    stored.AddParagraph("Plain.");
    ASSERT_TRUE(section->StoreFromBuffer(stored));
    stored.SetStyleSheet(nullptr);
    OpenEditorView view;
    view.editor.AddParagraph("A quotation typed since.");
    wxRichTextAttr quote;
    quote.SetParagraphStyleName("Quote");
    view.editor.SetStyle(wxRichTextRange(0, 5), quote);
    section->SetView(&view);

    const wxArrayString choices = wxSplit("Aside,Quote", ',');
    qbStyleDeletionMultipleChoiceDialog dialog;
    dialog.SetProject(&m_project);
    dialog.SetStyleSheet(Sheets().GetSheet(0));
    dialog.SetStyleType(1);
    ASSERT_TRUE(dialog.Create(nullptr, "Styles to delete:", "Delete Styles", choices));
    dialog.CheckUnusedStyles();
    wxArrayString checked;
    for (const int row : dialog.GetSelections())
        checked.Add(choices[static_cast<size_t>(row)]);
    EXPECT_EQ("Aside", wxJoin(checked, ','));
    // The section belongs to the project and outlives the view, a local of this test, so it must
    // let go of the view before the test returns.
    section->SetView(nullptr);
}

// Checks both layers: the buttons are disabled, and the methods behind them refuse when called
// directly.
TEST_F(StyleSheetOperationsTest, AReadOnlyProjectCanOnlySaveAndLookAtLinkStyles)
{
    m_project.SetReadOnly(true);
    EXPECT_TRUE(Open([&](Page& page, qbProjectPropertiesDialog&) {
        // With a style selected, a disabled button cannot be put down to an empty selection.
        ChooseStyle(page, 1, "Quote");
        page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (const int id : {Page::ID_ADD_SHEET, Page::ID_DELETE_SHEET, Page::ID_SHEET_PROPERTIES,
                             Page::ID_IMPORT_SHEETS, Page::ID_MORE_OPTIONS})
            EXPECT_FALSE(page.FindWindow(id)->IsEnabled()) << id;
        for (const int id : {Page::ID_SAVE_SHEETS, Page::ID_LINK_STYLES})
            EXPECT_TRUE(page.FindWindow(id)->IsEnabled()) << id;
        // These calls return false without a message, as the empty g_asked shows below; not even
        // the question before a deletion is asked.
        EXPECT_FALSE(page.AddStyleSheet());
        EXPECT_FALSE(page.DeleteStyleSheet());
        EXPECT_FALSE(page.EditStyleSheetProperties());
        EXPECT_FALSE(page.ResetSelectedFormatting());
        EXPECT_FALSE(page.DeleteStyles(Names({"Quote"}), 0));
        // Saving writes a separate file and leaves the project as it is, so it works here too.
        EXPECT_TRUE(page.SaveStyleSheetsTo(Rows({0}), m_dir.File("read-only.stylesheet")));
    }));
    // Lifted again before the final checks, which then confirm that the sheets and "Quote" came
    // through the refused calls and the OK unchanged.
    m_project.SetReadOnly(false);
    EXPECT_TRUE(g_asked.empty());
    EXPECT_EQ(3u, Sheets().GetCount());
    EXPECT_NE(nullptr, Sheets().FindSheet("Book")->FindParagraphStyle("Quote"));
}

} // namespace
