// The Index tab of the Indexes page: its settings reach the project and its saved file through OK
// only, the entries editor corrects, removes, moves and sorts the collected entries, and "Generate
// Index Now" writes the index page from the working copy's settings and entries.
#include "build/BookSections.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "project/ProjectAppServices.h"
#include "project/qbBuildConfiguration.h"
#include "richtextutils/templates/wxRichTextIndexInfo.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"
#include "tools/qbIndexEntriesPanel.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbProjectPropertiesIndexPage.h"
#include "tools/qbPropertiesDialogContentsPage.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/mstream.h>
#include <wx/textctrl.h>

#include <functional>
#include <vector>

namespace {

using quobe::test::ClickLater;
using quobe::test::ModalDriver;
using Page = qbProjectPropertiesIndexPage;
using Entries = qbIndexEntriesPanel;

// Texts of the messages raised so far, oldest first. Answer is handed over as a plain function
// pointer and has no object to keep state in, so the list is static and outlives each fixture.
std::vector<wxString>& Asked()
{
    static std::vector<wxString> asked;
    return asked;
}

// Replies for the coming questions, used from the front. A test queues just the answers that
// matter, since an empty queue gives wxOK.
std::vector<int>& Answers()
{
    static std::vector<int> answers;
    return answers;
}

// Takes the place of the message boxes: it records the text and returns at once, so no box waits
// for a user. Caption, style and parent are ignored.
int Answer(const wxString& message, const wxString&, long, wxWindow*)
{
    Asked().push_back(message);
    if (Answers().empty())
        return wxOK;
    // Copied before the erase, which destroys the element.
    const int answer = Answers().front();
    Answers().erase(Answers().begin());
    return answer;
}

// Routes the project's request for its properties dialog to the real dialog, which Open then
// drives.
class Services : public qbProjectAppServices
{
public:
    bool ShowProjectPropertiesDialog(qbProjectPropertiesEdit& edit) override
    {
        return qbShowProjectPropertiesDialog(edit);
    }
};

// Builds one entry. The panel's line is put together from the keys and then the text, so key1
// "Animals" with text "Cats" is listed as "Animals, Cats".
wxRichTextIndexEntry Entry(const wxString& text, const wxString& key1, const wxString& key2,
                           const wxString& link, int order)
{
    wxRichTextIndexEntry entry;
    entry.m_text = text;
    entry.m_key1 = key1;
    entry.m_key2 = key2;
    entry.m_bookmark = link;
    entry.m_order = order;
    return entry;
}

// Gives each test a project with one configuration, one document and three entries, each of which
// has a different kind of link and a different set of keys.
class IndexPageTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        // Leftovers from an earlier test would answer the wrong question and shift the positions
        // that tests read from Asked().
        Asked().clear();
        Answers().clear();
        tsProjectManager::SetMessageFunction(&Answer);
        qbProjectAppServices::Install(&m_services);
        m_project.EnsureRootFolders();
        // Emptied first, so that the configuration added next is the only one and index 0 means
        // that one.
        Data().m_configurations.Clear();
        Data().m_configurations.AddConfiguration(qbBuildConfiguration("Epub", "one"));
        m_project.SetCurrentConfigurationIndex(0);
        m_section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Animals");
        m_section->SetLoaded(true);
        wxRichTextBuffer buffer;
        buffer.AddParagraph("Text");
        m_section->StoreFromBuffer(buffer);
        wxRichTextIndexEntryArray& entries = Data().m_indexEntries.GetEntries();
        // The link carries the id of the section made above, so this entry resolves to the
        // document "Animals".
        entries.Add(Entry("Cats", "Animals", "",
                          wxString::Format("doc:%d,ref_indexbookmark1", m_section->GetId()), 1));
        // Has a second key without a first, and names a document id that the fixture does not
        // create.
        entries.Add(Entry("Ants", "", "Insects", "doc:9999,gone", 2));
        // Has no keys, so its line is the bare text, and its link is a web address instead of a
        // document reference.
        entries.Add(Entry("Bees", "", "", "http://example.com", 3));
    }
    void TearDown() override
    {
        // Both hooks live outside the fixture. Left in place, the services pointer would refer to
        // m_services after the fixture that holds it is gone.
        tsProjectManager::SetMessageFunction(nullptr);
        qbProjectAppServices::Install(nullptr);
    }
    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }

    // Shows the dialog on the Indexes page, runs look on that page and ends the dialog with the
    // given button. The result is that of ShowPropertiesDialog: true after OK, false after Cancel.
    bool Open(int button, const std::function<void(Page&)>& look)
    {
        std::vector<ModalDriver::Step> steps;
        // Capturing by reference works because ShowPropertiesDialog returns only when the dialog
        // has ended, so look and button still exist when the step runs.
        steps.push_back([&] {
            qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
            // False means the dialog is not up yet and the step is not done.
            if (!dialog || !dialog->IsModal())
                return false;
            look(*dialog->GetContentsPage()->GetIndexPage());
            ClickLater(dialog, button);
            return true;
        });
        // Has to exist before the next call, which stays in the dialog's modal loop until a step
        // ends it.
        ModalDriver driver(steps);
        const bool result = m_project.ShowPropertiesDialog(nullptr, m_project.GetCurrentConfiguration(),
                                                           "Indexes", wxEmptyString);
        // Without this, a step that never ran would skip every check inside look and the test
        // would still pass.
        EXPECT_TRUE(driver.Finished());
        return result;
    }
    // A missing id, or a control of another class, gives null and a recorded failure that prints
    // the id.
    template <typename T> static T* Control(wxWindow& page, int id)
    {
        T* control = wxDynamicCast(page.FindWindow(id), T);
        EXPECT_NE(nullptr, control) << id;
        return control;
    }
    // Enabling is done by update-UI handlers, which normally run at idle time. UpdateWindowUI runs
    // them now, so the answer fits the present data and not the last idle pass.
    static bool Enabled(wxWindow& page, int id)
    {
        wxWindow* control = page.FindWindow(id);
        control->UpdateWindowUI();
        return control->IsEnabled();
    }

    // Installed by address in SetUp, so it must last until TearDown has removed it.
    Services m_services;
    qbTextSectionScrap* m_section = nullptr;
};

// The same edits are made twice, first ended by Cancel and then by OK. After OK the values are
// checked in the project, in a second project read from the written properties, and once more
// after Undo.
TEST_F(IndexPageTest, EverySettingReachesTheProjectAndItsSavedFileThroughOkOnly)
{
    // Two levels on purpose: the edit below also fills in a third, which then has no place in the
    // list to go to.
    Data().m_indexInfo.m_entryStyles.Clear();
    Data().m_indexInfo.m_entryStyles.Add("Index Entry 1");
    Data().m_indexInfo.m_entryStyles.Add("Index Entry 2");
    const wxRichTextIndexInfo before = Data().m_indexInfo;
    const auto edit = [](Page& page) {
        // ChangeValue sends no text event, so OK has to read the control itself for this value to
        // arrive.
        Control<wxTextCtrl>(page, Page::ID_TITLE)->ChangeValue("Word List");
        Control<wxComboBox>(page, Page::ID_TITLE_STYLE)->SetValue("Heading 1");
        Control<wxComboBox>(page, Page::ID_GROUP_STYLE)->SetValue("No Such Style");
        Control<wxComboBox>(page, Page::ID_LINK_STYLE)->SetValue("(none)");
        Control<wxTextCtrl>(page, Page::ID_LINK_FORMAT)->ChangeValue("p. %LINK%");
        Control<wxTextCtrl>(page, Page::ID_LINK_SEPARATOR)->ChangeValue("; ");
        Control<wxTextCtrl>(page, Page::ID_ENTRY_SEPARATOR)->ChangeValue(": ");
        Control<wxComboBox>(page, Page::ID_LEVEL2_STYLE)->SetValue("Second");
        Control<wxComboBox>(page, Page::ID_LEVEL3_STYLE)->SetValue("Third");
        Control<wxComboBox>(page, Page::ID_GROUP_TEXT)->SetValue("(none)");
        Control<wxCheckBox>(page, Page::ID_LINKED_NUMBERS)->SetValue(true);
        Control<wxCheckBox>(page, Page::ID_PERMUTATIONS)->SetValue(true);
        Control<wxCheckBox>(page, Page::ID_AUTO_BUILD)->SetValue(true);
        Control<wxCheckBox>(page, Page::ID_IGNORE_ACCENTS)->SetValue(false);
        // "(none)" is offered as the first choice, and the check below expects it to be stored as
        // that very text, not as an empty string.
        EXPECT_EQ("(none)", Control<wxComboBox>(page, Page::ID_LINK_STYLE)->GetString(0));
    };
    EXPECT_FALSE(Open(wxID_CANCEL, edit));
    EXPECT_TRUE(Data().m_indexInfo == before);
    EXPECT_TRUE(Open(wxID_OK, edit));
    const auto check = [](const wxRichTextIndexInfo& info) {
        EXPECT_EQ("Word List", info.m_title);
        EXPECT_EQ("Heading 1", info.m_titleStyle);
        EXPECT_EQ("No Such Style", info.m_groupStyle) << "kept as typed";
        EXPECT_EQ("(none)", info.m_linkStyle);
        EXPECT_EQ("p. %LINK%", info.m_linkFormat);
        EXPECT_EQ("; ", info.m_linkSeparator);
        EXPECT_EQ(": ", info.m_entryLinkSeparator);
        // Guards the read of index 1 below. A failed ASSERT leaves this lambda only, not the whole
        // test.
        ASSERT_GE(info.m_entryStyles.GetCount(), 2u);
        EXPECT_EQ("Second", info.m_entryStyles[1]);
        EXPECT_EQ("(none)", info.m_groupText);
        EXPECT_TRUE(info.m_linkedNumbersOnly);
        EXPECT_TRUE(info.m_showAllPermutations);
        EXPECT_TRUE(info.m_autoBuild);
        EXPECT_FALSE(info.m_ignoreAccents);
    };
    // Both traces last to the end of the test, so a failure after reopening prints the two of
    // them; a failure in the first check prints this one alone.
    SCOPED_TRACE("in the project");
    check(Data().m_indexInfo);
    EXPECT_EQ(2u, Data().m_indexInfo.m_entryStyles.GetCount()) << "a level the list lacks is not stored";
    SCOPED_TRACE("reopened");
    wxMemoryOutputStream out;
    ASSERT_TRUE(m_project.WriteProperties(out));
    // The input stream reads the output stream's buffer in place, so out must outlive it.
    wxMemoryInputStream in(out.GetOutputStreamBuffer()->GetBufferStart(),
                           out.GetOutputStreamBuffer()->GetBufferSize());
    qbProject reopened;
    quobe::test::StartInMemory(reopened, *m_template);
    ASSERT_TRUE(reopened.ReadProperties(in));
    check(reopened.GetProjectData().m_indexInfo);
    // A single Undo must bring back the whole index record as it was before the first dialog.
    m_project.GetCommandProcessor()->Undo();
    EXPECT_TRUE(Data().m_indexInfo == before);
}

TEST_F(IndexPageTest, TheEntriesAreListedByTheirKeysAndShowTheDocumentTheyPointInto)
{
    EXPECT_TRUE(Open(wxID_OK, [this](Page& page) {
        Entries* panel = page.GetEntriesPanel();
        panel->TransferDataToWindow();
        ASSERT_EQ(3u, panel->GetList()->GetCount());
        EXPECT_EQ("Animals, Cats", panel->GetList()->GetString(0));
        EXPECT_EQ("Insects, Ants", panel->GetList()->GetString(1)) << "a second key without a first";
        EXPECT_EQ("Bees", panel->GetList()->GetString(2));
        EXPECT_EQ("Animals", panel->GetDocumentCtrl()->GetValue());
        panel->GetList()->SetSelection(1);
        panel->ShowEntry(1);
        EXPECT_TRUE(panel->GetDocumentCtrl()->GetValue().empty()) << "the document is gone";
        // Entry 0 fills the document field again, so the empty field seen for entry 2 cannot be a
        // leftover from entry 1.
        panel->ShowEntry(0);
        panel->ShowEntry(2);
        EXPECT_TRUE(panel->GetDocumentCtrl()->GetValue().empty()) << "not a link into the book";
        wxTextCtrl* entryText = Control<wxTextCtrl>(*panel, Entries::ID_ENTRY);
        EXPECT_EQ("Bees", entryText->GetValue());
        // SetValue sends a text event, unlike ChangeValue, and so updates the list line as typing
        // would.
        entryText->SetValue("Wasps");
        EXPECT_EQ("Wasps", panel->GetList()->GetString(2));
        // True moves up, here from index 2 to 1, which pushes "Ants" down to 2.
        panel->MoveCurrent(true);
        EXPECT_EQ(1, panel->GetCurrentIndex()) << "the moved entry stays current";
        panel->RemoveCurrent();
        EXPECT_EQ("Animals, Cats", panel->GetList()->GetString(0));
        (void)m_section;
    }));
    const wxRichTextIndexEntryArray& entries = Data().m_indexEntries.GetEntries();
    ASSERT_EQ(2u, entries.GetCount());
    EXPECT_EQ("Cats", entries[0].m_text);
    EXPECT_EQ("Ants", entries[1].m_text);
    // "Ants" went down a line and came back up, yet keeps the order 2 it started with: moving
    // entries does not renumber them.
    EXPECT_EQ(2, entries[1].m_order) << "every field travels with its entry";
}

TEST_F(IndexPageTest, RemovingTheLastEntrySelectsTheFirstAndSortingOrdersByTheLevels)
{
    EXPECT_TRUE(Open(wxID_OK, [](Page& page) {
        Entries* panel = page.GetEntriesPanel();
        panel->TransferDataToWindow();
        panel->GetList()->SetSelection(2);
        panel->ShowEntry(2);
        // The last line has nowhere further down to go.
        EXPECT_FALSE(Enabled(*panel, Entries::ID_MOVE_DOWN));
        panel->RemoveCurrent();
        EXPECT_EQ(0, panel->GetList()->GetSelection());
        // The keys decide the order: "Animals" comes before "Insects", while the entry texts alone
        // would put "Ants" before "Cats".
        panel->SortEntries();
        EXPECT_EQ("Animals, Cats", panel->GetList()->GetString(0));
        EXPECT_EQ("Insects, Ants", panel->GetList()->GetString(1));
        panel->ClearAll();
        EXPECT_EQ(0u, panel->GetList()->GetCount());
        // With no entries left there is nothing to edit, remove, sort or clear.
        for (int id : {Entries::ID_ENTRY, Entries::ID_REMOVE, Entries::ID_SORT, Entries::ID_CLEAR_ALL})
            EXPECT_FALSE(Enabled(*panel, id)) << id;
    }));
    EXPECT_TRUE(Data().m_indexEntries.GetEntries().IsEmpty());
}

TEST_F(IndexPageTest, AReadOnlyProjectShowsEveryOptionAndEntryControlDisabled)
{
    m_project.SetReadOnly(true);
    Open(wxID_OK, [](Page& page) {
        for (int id : {Page::ID_TITLE, Page::ID_LINK_STYLE, Page::ID_LEVEL1_STYLE, Page::ID_GROUP_TEXT,
                       Page::ID_AUTO_BUILD, Page::ID_GENERATE_INDEX})
            EXPECT_FALSE(Enabled(page, id)) << id;
        Entries* panel = page.GetEntriesPanel();
        panel->TransferDataToWindow();
        for (int id : {Entries::ID_ENTRY, Entries::ID_REMOVE, Entries::ID_SORT, Entries::ID_MOVE_DOWN})
            EXPECT_FALSE(Enabled(*panel, id)) << id;
        // The list stays usable, so entries can still be picked and read.
        EXPECT_TRUE(Enabled(*panel, Entries::ID_LIST));
    });
    m_project.SetReadOnly(false);
}

// Presses the button on the open page with the answers prepared, then looks for the finished index
// section in the project after OK.
TEST_F(IndexPageTest, GenerateNowWritesTheIndexPageWithThePagesSettingsAndKeepsEntriesOnNo)
{
    EXPECT_TRUE(Open(wxID_OK, [](Page& page) {
        // Typed but not yet confirmed when the index is generated, so the title found later must
        // have come from the page and not from the stored settings.
        Control<wxTextCtrl>(page, Page::ID_TITLE)->ChangeValue("Word List");
        // No to rebuilding keeps the three entries, Yes to the second question inserts the index
        // document, and later messages get wxOK from the empty queue.
        Answers() = {wxNO, wxYES};
        wxCommandEvent click(wxEVT_BUTTON, Page::ID_GENERATE_INDEX);
        // The event is handled before this call returns, so the questions have been asked and
        // answered by the next line.
        page.FindWindow(Page::ID_GENERATE_INDEX)->GetEventHandler()->ProcessEvent(click);
        ASSERT_GE(Asked().size(), 2u);
        EXPECT_TRUE(Asked()[0].StartsWith("Rebuild index entries from the book (Yes)?"));
        EXPECT_EQ("Quobe could not find an index section with the guide type 'index'.\nInsert a new index "
                  "document?",
                  Asked()[1]);
        // The count is looked for at the end of the list because other messages may come between
        // it and the two questions.
        EXPECT_EQ("Quobe found 3 entries.", Asked().back());
    }));
    qbRichTextScrap* index = FindIndexSection(m_project);
    ASSERT_NE(nullptr, index);
    EXPECT_EQ("Word List", index->GetTitle());
    wxRichTextBuffer buffer;
    index->LoadIntoBuffer(buffer, nullptr);
    const wxString text = buffer.GetText();
    buffer.SetStyleSheet(nullptr);
    // The title is the first paragraph of the generated text, ahead of the entries.
    EXPECT_TRUE(text.StartsWith("Word List\n")) << text;
    EXPECT_TRUE(text.Contains("Cats")) << text;
    EXPECT_TRUE(text.Contains("Bees")) << text;
    EXPECT_EQ(3u, Data().m_indexEntries.GetEntries().GetCount()) << "No kept the entries";
}

} // namespace
