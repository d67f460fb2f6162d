// The HTML Help page of the project properties: its options through OK (to the project, its saved
// file and one undo step) and not through Cancel; the keyword index edited on the page's own copy,
// with targets chosen in the bookmark picker, the rows they show, which keyword is selected after a
// deletion, the questions asked, and read-only.
#include "documents/qbBookmarkSelectorDialog.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "project/qbBuildConfiguration.h"
#include "richtextutils/wxEncodingEnumeratorModule.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"
#include "tools/PropertiesPageTestSupport.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbProjectPropertiesHTMLHelpPage.h"

#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <functional>
#include <vector>

namespace {

using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;
using quobe::test::PropertiesAlone;
using Page = qbProjectPropertiesHTMLHelpPage;

// Null comes back both for an id that is not there and for a control of another class, with the id
// in the failure. The ASSERT macros cannot be used here because the function returns a value.
template <typename T> T* Control(wxWindow& window, int id)
{
    T* control = wxDynamicCast(window.FindWindow(id), T);
    EXPECT_NE(nullptr, control) << id;
    return control;
}

// Copies a list box's strings in order, so a test can compare the whole list at once and a
// missing, extra or misplaced row shows up.
std::vector<wxString> Rows(Page& page, int id)
{
    std::vector<wxString> rows;
    for (const wxString& row : Control<wxListBox>(page, id)->GetStrings())
        rows.push_back(row);
    return rows;
}

// The questions and messages the page puts, and the answers given to them in turn.
std::vector<wxString> g_asked;
// Answers are used from the front, one for each message, so a test must list them in the order the
// page will ask.
std::vector<int> g_answers;

// Stands in for the message box, so no real one opens and blocks the test. Every message is
// recorded, and one that has no answer prepared gets wxCANCEL; tests find an unexpected question
// by comparing g_asked with the exact list.
int Answer(const wxString& message, const wxString&, long, wxWindow*)
{
    g_asked.push_back(message);
    if (g_answers.empty())
        return wxCANCEL;
    const int answer = g_answers.front();
    g_answers.erase(g_answers.begin());
    return answer;
}

// Gives null both when there is no properties dialog to work with and when its current page is
// another one. The steps take null as "not yet" and return false.
Page* ShownPage()
{
    qbProjectPropertiesDialog* dialog = PropertiesAlone();
    return dialog ? wxDynamicCast(dialog->GetBookCtrl()->GetCurrentPage(), Page) : nullptr;
}

// The picker's choice of a document and a bookmark (empty: none), or Cancel.
ModalDriver::Step Pick(tsDocument* document, const wxString& bookmark, int button = wxID_OK,
                       wxString* preselected = nullptr)
{
    // Everything is captured by value because the step runs long after Pick has returned. The
    // preselected pointer is copied too, so the string it points to must live until the dialog has
    // closed.
    return [=] {
        auto* picker = FindModalDialog<qbBookmarkSelectorDialog2>();
        if (!picker)
            return false;
        // The picker carries this title for each use on the page: adding a keyword, adding a
        // target and editing one.
        EXPECT_EQ("Add Keyword", picker->GetTitle());
        // Read before SelectDocument changes the choice, as the document's title, a bar and the
        // bookmark, for example "Chapter One|top". With no document the part before the bar is
        // empty.
        if (preselected)
            *preselected = (picker->GetDocument() ? picker->GetDocument()->GetTitle() : wxString()) + "|" +
                           picker->GetBookmark();
        // A null document leaves the picker's own choice as it was.
        if (document)
            picker->SelectDocument(document, bookmark);
        picker->EndModal(button);
        return true;
    };
}

// A look at the page once the dialogs it opened are gone.
ModalDriver::Step Then(const std::function<void(Page&)>& look)
{
    // The function is copied into the step, since the lambda passed in is usually a temporary that
    // is gone when the step runs.
    return [look] {
        Page* page = ShownPage();
        if (!page)
            return false;
        // Enabled states are set by update events that normally come in idle time. Sending them
        // now makes the states current before the look checks them.
        page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        look(*page);
        return true;
    };
}

// Clicks a button on the page as a step of its own, for places where there is nothing to check
// first. It waits for the page to be shown, just as Then does.
ModalDriver::Step Press(int id)
{
    return [id] {
        Page* page = ShownPage();
        if (!page)
            return false;
        ClickLater(page, id);
        return true;
    };
}

// Gives each test a project with two sections to point keywords at and a single configuration,
// sends the page's messages to Answer, and opens the real dialog at the HTML Help page.
class HTMLHelpPageTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        qbProjectAppServices::Install(&m_services);
        tsProjectManager::SetMessageFunction(&Answer);
        // The two lists are globals that outlive a test, so what an earlier test left in them has
        // to go.
        g_asked.clear();
        g_answers.clear();
        // The sections are added under the content folder, so the root folders have to be there
        // first.
        m_project.EnsureRootFolders();
        m_chapter = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Chapter One");
        m_second = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Chapter Two");
        Data().m_configurations.Clear();
        Data().m_configurations.AddConfiguration(qbBuildConfiguration("Help", "one"));
        m_project.SetCurrentConfigurationIndex(0);
    }
    void TearDown() override
    {
        // Both hooks are taken out again so that nothing later calls into this fixture, whose
        // m_services is about to be destroyed.
        tsProjectManager::SetMessageFunction(nullptr);
        qbProjectAppServices::Install(nullptr);
    }
    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }
    // This is the project's own index, not the copy the page edits. Tests fill it before opening
    // the dialog, and changes made on the page show up in it only after OK.
    qbHtmlHelpIndex& Keywords() { return Data().m_htmlHelpSettings.m_keywordIndex; }

    // The properties opened on this page: the steps see to the page and the dialogs it opens, and
    // the last presses the properties dialog's button.
    bool Open(std::vector<ModalDriver::Step> steps, int button = wxID_OK)
    {
        // Put in front of the caller's steps, so that none of them runs before the dialog has
        // reached this page.
        steps.insert(steps.begin(), [] { return ShownPage() != nullptr; });
        steps.push_back([button] {
            qbProjectPropertiesDialog* dialog = PropertiesAlone();
            if (!dialog)
                return false;
            ClickLater(dialog, button);
            return true;
        });
        // Built before the dialog is shown, because the next call returns only when the dialog has
        // been closed.
        ModalDriver driver(steps);
        const bool result = m_project.ShowPropertiesDialog(nullptr, m_project.GetCurrentConfiguration(),
                                                           "HTML Help", wxEmptyString);
        // Without this check, a dialog that closed before all the steps had run could pass
        // unnoticed.
        EXPECT_TRUE(driver.Finished());
        return result;
    }

    // Builds a keyword from pairs of title and target. The two arrays run in parallel: the title
    // at an index belongs to the target at the same index, so both get one entry per pair.
    qbKeywordDef Keyword(const wxString& name, std::initializer_list<std::pair<wxString, wxString>> targets)
    {
        qbKeywordDef keyword(name);
        for (const auto& [title, url] : targets) {
            keyword.GetTitles().Add(title);
            keyword.GetTargets().Add(url);
        }
        return keyword;
    }

    quobe::test::PropertiesDialogServices m_services;
    qbTextSectionScrap* m_chapter = nullptr;
    qbTextSectionScrap* m_second = nullptr;
};

TEST_F(HTMLHelpPageTest, ANewProjectShowsTheDefaultOptionsAndNoKeywords)
{
    // A copy of the whole project data, so the comparison at the end would also catch a change
    // outside the HTML Help settings.
    const qbQuobeProjectData before = Data();
    EXPECT_TRUE(Open({Then([](Page& page) {
        EXPECT_EQ("UTF-8", Control<wxComboBox>(page, Page::ID_ENCODING)->GetValue());
        EXPECT_EQ("English (United Kingdom)", Control<wxComboBox>(page, Page::ID_LANGUAGE)->GetValue());
        EXPECT_EQ("100", Control<wxTextCtrl>(page, Page::ID_TOPIC_ID_START)->GetValue());
        EXPECT_TRUE(Control<wxCheckBox>(page, Page::ID_ADD_EDITABLE_KEYWORDS)->GetValue());
        EXPECT_FALSE(Control<wxCheckBox>(page, Page::ID_ADD_HEADINGS)->GetValue());
        EXPECT_FALSE(Control<wxCheckBox>(page, Page::ID_ADD_INDEX_ENTRIES)->GetValue());
        EXPECT_TRUE(Control<wxCheckBox>(page, Page::ID_REMOVE_WORKING_FOLDER)->GetValue());
        EXPECT_TRUE(Control<wxCheckBox>(page, Page::ID_COPY_HEADER_FILES)->GetValue());
        EXPECT_TRUE(Rows(page, Page::ID_KEYWORDS).empty());
        EXPECT_EQ(1145, qbProjectPropertiesDialog::GetCurrentDialog()->GetSelectedPageHelpTopic());
        EXPECT_TRUE(page.FindWindow(Page::ID_CLEAR_KEYWORDS)->IsEnabled()) << "even with no keywords";
        // These buttons act on a selected keyword or target, and with empty lists there is none.
        for (const int id : {Page::ID_RENAME_KEYWORD, Page::ID_DELETE_KEYWORD, Page::ID_ADD_URL,
                             Page::ID_DELETE_URL, Page::ID_EDIT_URL})
            EXPECT_FALSE(page.FindWindow(id)->IsEnabled()) << id;
    })}));
    EXPECT_TRUE(Data() == before) << "an untouched page writes back what it showed";
}

// Each case is cancelled, accepted, saved and reloaded, shown again, undone and redone. The redo
// leaves its values in the project, so the next case starts from them and not from the defaults.
TEST_F(HTMLHelpPageTest, OptionsReachTheProjectAndItsSavedFileThroughOkOnlyAndUndoGivesThemBack)
{
    // The first fields are what is chosen on the page, the stored ones what must end up in the
    // settings, and shownEncoding what the page shows when opened again. The last differs from the
    // choice only for "ANSI".
    const struct
    {
        const char* encoding; // chosen row
        const char* language;
        const char* topicStart;
        bool keywords, headings, entries, removeFolder, copyHeaders;
        int storedEncoding, storedLanguage, storedTopicStart;
        const char* shownEncoding;
    } cases[] = {
        {"Russian", "French (France)", "500", false, true, true, false, false, 204, 1036, 500, "Russian"},
        // "ANSI" shares its number with "UTF-8", which is what a stored 0 shows.
        {"ANSI", "German (Germany)", "7", true, false, false, true, true, 0, 1031, 7, "UTF-8"},
        // Text that is no number is 0.
        {"UTF-8", "English (United Kingdom)", "abc", true, true, false, true, false, 0, 2057, 0, "UTF-8"},
    };
    for (const auto& c : cases) {
        // Taken afresh in each round, because the state that Cancel and Undo must give back is the
        // one the previous case left.
        const qbQuobeProjectData before = Data();
        const auto edit = Then([&c](Page& page) {
            wxComboBox* encoding = Control<wxComboBox>(page, Page::ID_ENCODING);
            // The search is case-sensitive. If the row is missing, the ASSERT leaves only this
            // lambda; the rest of the test goes on.
            const int row = encoding->FindString(c.encoding, true);
            ASSERT_NE(wxNOT_FOUND, row) << c.encoding;
            encoding->SetSelection(row);
            wxComboBox* language = Control<wxComboBox>(page, Page::ID_LANGUAGE);
            ASSERT_NE(wxNOT_FOUND, language->FindString(c.language, true)) << c.language;
            language->SetSelection(language->FindString(c.language, true));
            // The field takes any text and the number is worked out later: "500" is stored as 500,
            // while "abc" becomes 0.
            Control<wxTextCtrl>(page, Page::ID_TOPIC_ID_START)->ChangeValue(c.topicStart);
            Control<wxCheckBox>(page, Page::ID_ADD_EDITABLE_KEYWORDS)->SetValue(c.keywords);
            Control<wxCheckBox>(page, Page::ID_ADD_HEADINGS)->SetValue(c.headings);
            Control<wxCheckBox>(page, Page::ID_ADD_INDEX_ENTRIES)->SetValue(c.entries);
            Control<wxCheckBox>(page, Page::ID_REMOVE_WORKING_FOLDER)->SetValue(c.removeFolder);
            Control<wxCheckBox>(page, Page::ID_COPY_HEADER_FILES)->SetValue(c.copyHeaders);
        });
        // The same edits are made first with Cancel, so that a page writing to the project too
        // early would be caught before OK hides it.
        EXPECT_FALSE(Open({edit}, wxID_CANCEL));
        EXPECT_TRUE(Data() == before) << "Cancel: " << c.encoding;

        EXPECT_TRUE(Open({edit}));
        const auto check = [&c](const qbHtmlHelpSettings& settings) {
            EXPECT_EQ(c.storedEncoding, settings.m_contentsEncoding) << c.encoding;
            EXPECT_EQ(c.storedLanguage, settings.m_contentsLanguage);
            EXPECT_EQ(c.storedTopicStart, settings.m_topicIdStart);
            EXPECT_EQ(c.keywords, settings.m_addEditableKeywordsToIndex);
            EXPECT_EQ(c.headings, settings.m_addHeadingsToIndex);
            EXPECT_EQ(c.entries, settings.m_addIndexEntriesToIndex);
            EXPECT_EQ(c.removeFolder, settings.m_removeWorkingFolder);
            EXPECT_EQ(c.copyHeaders, settings.m_copyHeaderFiles);
        };
        check(Data().m_htmlHelpSettings);
        // The reopened project gets its settings from the saved form, so this shows that each
        // option is written and read back.
        auto reopened = quobe::test::ReopenedProject(m_project, *m_template);
        check(reopened->GetProjectData().m_htmlHelpSettings);
        // Opening again checks the way from stored number to shown name. For the second case the
        // stored 0 comes up as "UTF-8" although "ANSI" was picked. Cancel keeps this look from
        // adding an undo step of its own.
        Open({Then([&c](Page& page) {
                 EXPECT_EQ(c.shownEncoding, Control<wxComboBox>(page, Page::ID_ENCODING)->GetValue());
                 EXPECT_EQ(c.language, Control<wxComboBox>(page, Page::ID_LANGUAGE)->GetValue());
             })},
             wxID_CANCEL);

        // One Undo must take back every option together, which means OK made a single step of
        // them.
        m_project.GetCommandProcessor()->Undo();
        EXPECT_TRUE(Data().m_htmlHelpSettings == before.m_htmlHelpSettings) << c.encoding;
        m_project.GetCommandProcessor()->Redo();
        check(Data().m_htmlHelpSettings);
    }
}

// Numbers the page has no name for must survive OK. The language has no row to select, and the
// encoding box is given text that matches no name; in both cases the old number has to stay and
// not turn into 0 or -1.
TEST_F(HTMLHelpPageTest, ALanguageOrEncodingNotInTheTablesIsKept)
{
    Data().m_htmlHelpSettings.m_contentsLanguage = 99999;
    Data().m_htmlHelpSettings.m_contentsEncoding = 4242;
    EXPECT_TRUE(Open({Then([](Page& page) {
        EXPECT_EQ(wxNOT_FOUND, Control<wxComboBox>(page, Page::ID_LANGUAGE)->GetSelection());
        Control<wxComboBox>(page, Page::ID_ENCODING)->SetValue("No such encoding");
    })}));
    EXPECT_EQ(99999, Data().m_htmlHelpSettings.m_contentsLanguage);
    EXPECT_EQ(4242, Data().m_htmlHelpSettings.m_contentsEncoding);
}

TEST_F(HTMLHelpPageTest, AKeywordAddedForABookmarkLeadsThereAndShowsTheSectionsNewTitle)
{
    // Targets are stored by document id and not by title, which is why they still lead to the
    // section after it has been renamed.
    const long id = m_chapter->GetId();
    EXPECT_TRUE(Open({Then([](Page& page) { ClickLater(&page, Page::ID_ADD_KEYWORD); }),
                      Pick(m_chapter, "intro"), Then([](Page& page) {
                          // The new keyword takes its name from the chosen section and is selected
                          // at once, so the target added next goes to it without a further click.
                          EXPECT_EQ((std::vector<wxString>{"Chapter One"}), Rows(page, Page::ID_KEYWORDS));
                          EXPECT_EQ(0, Control<wxListBox>(page, Page::ID_KEYWORDS)->GetSelection());
                          EXPECT_EQ((std::vector<wxString>{"Chapter One #intro"}),
                                    Rows(page, Page::ID_TARGETS));
                          // A second place, without a bookmark.
                          ClickLater(&page, Page::ID_ADD_URL);
                      }),
                      Pick(m_second, ""), Then([](Page& page) {
                          // The first row shows the bookmark after a # sign; the second was picked
                          // without one and shows the title alone.
                          EXPECT_EQ((std::vector<wxString>{"Chapter One #intro", "Chapter Two"}),
                                    Rows(page, Page::ID_TARGETS));
                      })}));
    ASSERT_EQ(1u, Keywords().GetCount());
    const qbKeywordDef& keyword = Keywords().GetKeyword(0);
    EXPECT_EQ("Chapter One", keyword.GetName());
    ASSERT_EQ(2u, keyword.GetTargets().GetCount());
    // The stored form is the id, a comma and the bookmark. Without a bookmark there is no comma
    // either, just the id, as the next check shows.
    EXPECT_EQ(wxString::Format("%ld,intro", id), keyword.GetTargets()[0]);
    EXPECT_EQ(wxString::Format("%ld", long(m_second->GetId())), keyword.GetTargets()[1]);
    // The title is stored beside the target at the same index, as it was when the target was
    // picked.
    EXPECT_EQ("Chapter Two", keyword.GetTitles()[1]);
    auto reopened = quobe::test::ReopenedProject(m_project, *m_template);
    EXPECT_TRUE(reopened->GetProjectData().m_htmlHelpSettings.m_keywordIndex == Keywords());

    // The sections renamed since: the stored title, then the current one, then the bookmark.
    m_chapter->SetTitle("Opening");
    // Only the sections change here; the titles stored with the keyword stay "Chapter One" and
    // "Chapter Two". The rows therefore show both names, while a title that still matches is shown
    // once.
    m_second->SetTitle("Middle");
    Open({Then([](Page& page) {
             EXPECT_EQ((std::vector<wxString>{"Chapter One - Opening #intro", "Chapter Two - Middle"}),
                       Rows(page, Page::ID_TARGETS));
         })},
         wxID_CANCEL);
}

TEST_F(HTMLHelpPageTest, EditingATargetPreselectsItAndReplacesItsTitleAndUrl)
{
    // The first target has the stored form of id and bookmark; the second has no id to read, so it
    // stands for an entry the page cannot resolve.
    Keywords().AddKeyword(
        Keyword("Start", {{"Chapter One", wxString::Format("%ld,top", long(m_chapter->GetId()))},
                          {"Broken", "not a number"}}));
    wxString preselected;
    EXPECT_TRUE(Open(
        {Then([](Page& page) {
             // A target that cannot be read is still listed, by its stored title alone.
             EXPECT_EQ((std::vector<wxString>{"Chapter One #top", "Broken"}), Rows(page, Page::ID_TARGETS));
             Control<wxListBox>(page, Page::ID_TARGETS)->SetSelection(0);
             ClickLater(&page, Page::ID_EDIT_URL);
         }),
         Pick(m_second, "end", wxID_OK, &preselected), Then([](Page& page) {
             // The edited row changes in place, and the one after it keeps its position and text.
             EXPECT_EQ((std::vector<wxString>{"Chapter Two #end", "Broken"}), Rows(page, Page::ID_TARGETS));
             // A target that does not parse is not edited: no picker opens.
             Control<wxListBox>(page, Page::ID_TARGETS)->SetSelection(1);
             ClickLater(&page, Page::ID_EDIT_URL);
         }),
         Then([](Page& page) { EXPECT_EQ(2u, Rows(page, Page::ID_TARGETS).size()); })}));
    // The picker opened on what "id,top" stands for, the section with that id and its bookmark,
    // before the step chose something else.
    EXPECT_EQ("Chapter One|top", preselected);
    const qbKeywordDef& keyword = Keywords().GetKeyword(0);
    EXPECT_EQ(wxString::Format("%ld,end", long(m_second->GetId())), keyword.GetTargets()[0]);
    EXPECT_EQ("Chapter Two", keyword.GetTitles()[0]);
    // Pressing OK must not rewrite or drop the entry that could not be read.
    EXPECT_EQ("not a number", keyword.GetTargets()[1]);
}

TEST_F(HTMLHelpPageTest, AFolderIsNoTargetAndACancelledPickerAddsNothing)
{
    // Answers the one message expected, the refusal of the folder.
    g_answers = {wxOK};
    // Two attempts in a row: a folder accepted in the picker, which the page refuses with a
    // message, and a proper section with the picker cancelled.
    EXPECT_TRUE(Open({Then([](Page& page) { ClickLater(&page, Page::ID_ADD_KEYWORD); }),
                      Pick(m_project.GetContentFolder(), ""), Press(Page::ID_ADD_KEYWORD),
                      Pick(m_chapter, "", wxID_CANCEL),
                      Then([](Page& page) { EXPECT_TRUE(Rows(page, Page::ID_KEYWORDS).empty()); })}));
    // Comparing the whole list also shows that the cancelled picker brought up no message.
    EXPECT_EQ((std::vector<wxString>{"Sorry, you must specify a valid section document."}), g_asked);
    EXPECT_EQ(0u, Keywords().GetCount());
}

// After a deletion the same row number stays selected if it lies before the new last row;
// otherwise the selection moves up one, but not above 0. Of five keywords, deleting row 2 leaves
// four and selects row 2, the old k3. Deleting row 3 selects row 2 as well, because 3 is now the
// last row, and deleting row 4 selects row 3. With nothing left, nothing is selected.
TEST_F(HTMLHelpPageTest, DeletingAKeywordSelectsTheRowTheRuleGives)
{
    const struct
    {
        int keywords, deleted, selected; // -1: none
    } cases[] = {{5, 2, 2}, {5, 3, 2}, {5, 4, 3}, {5, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 0, -1}};
    for (const auto& c : cases) {
        // The previous round was ended with OK, so its remaining keywords are still in the
        // project.
        Keywords().Clear();
        for (int i = 0; i < c.keywords; ++i)
            Keywords().AddKeyword(Keyword(wxString::Format("k%d", i), {{"Chapter One", "1"}}));
        g_asked.clear();
        g_answers = {wxYES};
        // Neither a row nor the -1 that means no selection, so a step that did not run cannot pass
        // for the case that expects -1.
        int selected = -2;
        std::vector<wxString> rows;
        EXPECT_TRUE(Open({Then([&c](Page& page) {
                              Control<wxListBox>(page, Page::ID_KEYWORDS)->SetSelection(c.deleted);
                              ClickLater(&page, Page::ID_DELETE_KEYWORD);
                          }),
                          Then([&](Page& page) {
                              // Copied out because the controls are gone by the time Open returns.
                              selected = Control<wxListBox>(page, Page::ID_KEYWORDS)->GetSelection();
                              rows = Rows(page, Page::ID_KEYWORDS);
                              // With no keyword selected there is nothing whose targets could be
                              // shown, so the second list must be empty too.
                              if (selected < 0)
                                  EXPECT_TRUE(Rows(page, Page::ID_TARGETS).empty());
                          })}));
        EXPECT_EQ((std::vector<wxString>{"Delete the selected keyword?"}), g_asked);
        EXPECT_EQ(c.selected, selected) << c.keywords << " keywords, deleting " << c.deleted;
        ASSERT_EQ(size_t(c.keywords - 1), Keywords().GetCount());
        EXPECT_EQ(size_t(c.keywords - 1), rows.size());
        // The count alone would not tell which keyword went, so the deleted one's name is looked
        // for among those left.
        for (size_t i = 0; i < Keywords().GetCount(); ++i)
            EXPECT_NE(wxString::Format("k%d", c.deleted), Keywords().GetKeyword(i).GetName());
    }
}

// One long session covers every edit that alters or removes something, ends with Cancel and must
// leave the project's index alone. A short second session shows that a rename is kept by OK.
TEST_F(HTMLHelpPageTest, RenameClearAllAndDeleteUrlAskFirstAndCancelKeepsTheProjectsIndex)
{
    const wxString one = wxString::Format("%ld", long(m_chapter->GetId()));
    const wxString two = wxString::Format("%ld", long(m_second->GetId()));
    Keywords().AddKeyword(Keyword("Alpha", {{"Chapter One", one}, {"Chapter Two", two}}));
    Keywords().AddKeyword(Keyword("Beta", {{"Chapter One", one}}));
    const qbHtmlHelpIndex before = Keywords();
    // Makes a step that answers the rename prompt. The prompt must offer "Alpha" each time, which
    // also proves that the attempts before it changed nothing.
    const auto rename = [](const wxString& answer, int button = wxID_OK) {
        return [=] {
            auto* ask = FindModalDialog<wxTextEntryDialog>();
            if (!ask)
                return false;
            EXPECT_EQ("Alpha", ask->GetValue()) << "the current name is offered";
            ask->SetValue(answer);
            ask->EndModal(button);
            return true;
        };
    };
    // Used in this order: yes to removing the URL, no to the first clearing, yes to the second.
    // Renaming asks no question and uses none of them.
    g_answers = {wxYES, wxNO, wxYES};
    // No row is selected by hand, so the page must open with the first keyword selected. The first
    // three renames must have no effect: an empty name, a cancelled prompt and the name it already
    // has.
    EXPECT_TRUE(Open({Press(Page::ID_RENAME_KEYWORD), rename(""), Press(Page::ID_RENAME_KEYWORD),
                      rename("Gamma", wxID_CANCEL), Press(Page::ID_RENAME_KEYWORD), rename("Alpha"),
                      Then([](Page& page) {
                          EXPECT_EQ((std::vector<wxString>{"Alpha", "Beta"}), Rows(page, Page::ID_KEYWORDS));
                          ClickLater(&page, Page::ID_RENAME_KEYWORD);
                      }),
                      rename("Omega"), Then([](Page& page) {
                          EXPECT_EQ((std::vector<wxString>{"Omega", "Beta"}), Rows(page, Page::ID_KEYWORDS));
                          // Row 0 is the "Chapter One" target, so after the answer yes only
                          // "Chapter Two" may remain under the renamed keyword.
                          Control<wxListBox>(page, Page::ID_TARGETS)->SetSelection(0);
                          ClickLater(&page, Page::ID_DELETE_URL);
                      }),
                      Then([](Page& page) {
                          EXPECT_EQ((std::vector<wxString>{"Chapter Two"}), Rows(page, Page::ID_TARGETS));
                          ClickLater(&page, Page::ID_CLEAR_KEYWORDS);
                      }),
                      Then([](Page& page) {
                          EXPECT_EQ(2u, Rows(page, Page::ID_KEYWORDS).size()) << "No keeps them";
                          ClickLater(&page, Page::ID_CLEAR_KEYWORDS);
                      }),
                      Then([](Page& page) {
                          // Clearing empties the target list as well, since the keyword it
                          // belonged to is gone.
                          EXPECT_TRUE(Rows(page, Page::ID_KEYWORDS).empty());
                          EXPECT_TRUE(Rows(page, Page::ID_TARGETS).empty());
                      })},
                     wxID_CANCEL) == false);
    // The exact list shows that each removal asked first, that the refused clearing asked again
    // the next time, and that the empty name brought up no message.
    EXPECT_EQ((std::vector<wxString>{"Remove this URL?", "Delete all keywords?", "Delete all keywords?"}),
              g_asked);
    EXPECT_TRUE(Keywords() == before) << "the page's edits go with Cancel";

    // Kept through OK.
    EXPECT_TRUE(Open({Press(Page::ID_RENAME_KEYWORD), rename("Omega")}));
    // The renamed keyword keeps its place in the index.
    EXPECT_EQ("Omega", Keywords().GetKeyword(0).GetName());
}

TEST_F(HTMLHelpPageTest, AReadOnlyProjectDisablesEverythingButTheLists)
{
    // Two keywords with different targets are needed, so that moving from one to the other visibly
    // changes the second list.
    Keywords().AddKeyword(
        Keyword("Alpha", {{"Chapter One", wxString::Format("%ld", long(m_chapter->GetId()))}}));
    Keywords().AddKeyword(
        Keyword("Beta", {{"Chapter Two", wxString::Format("%ld", long(m_second->GetId()))}}));
    m_project.SetReadOnly(true);
    // Taken after the keywords were added, so the comparison at the end covers only what the
    // dialog did.
    const qbQuobeProjectData before = Data();
    Open({Then([](Page& page) {
        // With a target selected, the URL buttons would be enabled in a writable project. Without
        // this they could be disabled merely for lack of a selection, and the check would prove
        // nothing.
        Control<wxListBox>(page, Page::ID_TARGETS)->SetSelection(0);
        page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (const int id :
             {Page::ID_ENCODING, Page::ID_LANGUAGE, Page::ID_TOPIC_ID_START, Page::ID_ADD_EDITABLE_KEYWORDS,
              Page::ID_ADD_HEADINGS, Page::ID_ADD_INDEX_ENTRIES, Page::ID_REMOVE_WORKING_FOLDER,
              Page::ID_COPY_HEADER_FILES, Page::ID_ADD_KEYWORD, Page::ID_RENAME_KEYWORD,
              Page::ID_DELETE_KEYWORD, Page::ID_CLEAR_KEYWORDS, Page::ID_ADD_URL, Page::ID_DELETE_URL,
              Page::ID_EDIT_URL})
            EXPECT_FALSE(page.FindWindow(id)->IsEnabled()) << id;
        wxListBox* keywords = Control<wxListBox>(page, Page::ID_KEYWORDS);
        // The lists stay usable so that the index can still be browsed.
        EXPECT_TRUE(keywords->IsEnabled());
        EXPECT_TRUE(page.FindWindow(Page::ID_TARGETS)->IsEnabled());
        // Selecting from code sends no event, so the event is made by hand. It can be processed
        // directly because the handler only refills the target list and opens no dialog that would
        // block this step.
        keywords->SetSelection(1);
        wxCommandEvent selected(wxEVT_LISTBOX, Page::ID_KEYWORDS);
        selected.SetEventObject(keywords);
        selected.SetInt(1);
        keywords->GetEventHandler()->ProcessEvent(selected);
        EXPECT_EQ((std::vector<wxString>{"Chapter Two"}), Rows(page, Page::ID_TARGETS));
    })});
    m_project.SetReadOnly(false);
    // The dialog was closed with OK, and still nothing may have changed, neither the options nor
    // the index.
    EXPECT_TRUE(Data() == before);
}

} // namespace
