// The Contents tab of the Indexes page: tables of contents are added, renamed and deleted under
// the naming rules, the entries of each stay with it, and all of it reaches the project and its
// saved file through OK only, as one undoable change.
#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "project/ProjectAppServices.h"
#include "project/qbBuildConfiguration.h"
#include "project/wxTableOfContents.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbPropertiesDialogContentsPage.h"
#include "tools/qbTableOfContentsEntriesPanel.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/mstream.h>
#include <wx/textctrl.h>

#include <functional>
#include <vector>

namespace {

using quobe::test::ClickLater;
using quobe::test::ModalDriver;
using Page = qbPropertiesDialogContentsPage;

// One list shared by Record, which as a plain function pointer can carry no state of its own, and
// by the checks in the tests. SetUp empties it, so each test sees only its own messages.
std::vector<wxString>& Told()
{
    static std::vector<wxString> told;
    return told;
}

// Takes the place of the message box: the text is kept and wxOK comes back at once, so a refusal
// inside the running dialog doesn't wait for somebody to close a box.
int Record(const wxString& message, const wxString&, long, wxWindow*)
{
    Told().push_back(message);
    return wxOK;
}

class Services : public qbProjectAppServices
{
public:
    bool ShowProjectPropertiesDialog(qbProjectPropertiesEdit& edit) override
    {
        return qbShowProjectPropertiesDialog(edit);
    }
};

// Each test starts with one configuration and one table of contents that holds the single entry
// "Chapter One". Open then runs the real dialog on this project and hands its Contents page to the
// test.
class ContentsPageTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        Told().clear();
        tsProjectManager::SetMessageFunction(&Record);
        qbProjectAppServices::Install(&m_services);
        Data().m_configurations.Clear();
        Data().m_configurations.AddConfiguration(qbBuildConfiguration("Epub", "one"));
        // The configurations have just been replaced, so the index is set to the one that now
        // exists; Open passes the current configuration on to the dialog.
        m_project.SetCurrentConfigurationIndex(0);
        Data().m_tablesOfContents.Clear();
        Data().m_tablesOfContents.EnsureOne();
        Data().m_tablesOfContents.GetItem(0).GetNavMap().AddItem(ebNavMapItem(1, "Chapter One", "3"));
    }
    void TearDown() override
    {
        // Both hooks outlive a single test, while m_services is a member of the fixture and goes
        // with it. They are taken out here so that no later test reaches a destroyed object.
        tsProjectManager::SetMessageFunction(nullptr);
        qbProjectAppServices::Install(nullptr);
    }
    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }

    // Shows the dialog modally, runs look on its Contents page and closes it with the given
    // button. The call that shows the dialog blocks until it closes, so look runs as a step of the
    // driver inside that call. The result is that of the dialog: true after OK, false after
    // Cancel.
    bool Open(int button, const std::function<void(Page&)>& look)
    {
        std::vector<ModalDriver::Step> steps;
        steps.push_back([&] {
            qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
            // False means that the dialog isn't up yet; look runs only once it is modal.
            if (!dialog || !dialog->IsModal())
                return false;
            // Asking for "Indexes" below has to bring up this page, or look would work on a page
            // that isn't in front.
            EXPECT_EQ(dialog->GetContentsPage(), dialog->GetBookCtrl()->GetCurrentPage());
            look(*dialog->GetContentsPage());
            ClickLater(dialog, button);
            return true;
        });
        // The driver has to exist before the dialog opens, since nothing after the next call runs
        // until the dialog is closed.
        ModalDriver driver(steps);
        const bool result = m_project.ShowPropertiesDialog(nullptr, m_project.GetCurrentConfiguration(),
                                                           "Indexes", wxEmptyString);
        // Catches a dialog that never appeared: the checks inside look would then not have run,
        // and nothing else would tell.
        EXPECT_TRUE(driver.Finished());
        return result;
    }
    static bool Enabled(Page& page, int id)
    {
        wxWindow* control = page.FindWindow(id);
        // The enabled state comes from update handlers that normally run in idle time; they are
        // run now so that the answer fits the page as it stands.
        control->UpdateWindowUI();
        return control->IsEnabled();
    }

    Services m_services;
};

TEST_F(ContentsPageTest, NewTablesGetTheFirstFreeNameAndClashingOrEmptyNamesAreRefused)
{
    wxTablesOfContent tables;
    // The wanted name is used as it is while free; after that a number is added, counting from 1.
    // With "Table of Contents" and "Table of Contents 1" taken, the next is "Table of Contents 2".
    EXPECT_EQ("Table of Contents", Page::MakeUniqueTableName(tables, "Table of Contents"));
    wxTableOfContents table;
    table.GetTOCInfo().m_name = "Table of Contents";
    tables.Add(table);
    EXPECT_EQ("Table of Contents 1", Page::MakeUniqueTableName(tables, "Table of Contents"));
    table.GetTOCInfo().m_name = "Table of Contents 1";
    tables.Add(table);
    EXPECT_EQ("Table of Contents 2", Page::MakeUniqueTableName(tables, "Table of Contents"));
    EXPECT_EQ("table of contents", Page::MakeUniqueTableName(tables, "table of contents")) << "case counts";

    EXPECT_TRUE(Open(wxID_OK, [](Page& page) {
        EXPECT_EQ(1u, page.GetTableCombo()->GetCount());
        EXPECT_FALSE(Enabled(page, Page::ID_DELETE_TABLE)) << "the first table stays";
        wxTOCInfo empty;
        empty.Reset();
        // Reset fills in a default name, so it must be cleared to get an empty one.
        empty.m_name.clear();
        EXPECT_FALSE(page.AddTable(empty));
        wxTOCInfo taken;
        taken.Reset();
        // Here the name from Reset is left alone. It is the name the fixture's first table already
        // has, so the table is refused.
        EXPECT_FALSE(page.AddTable(taken));
        // Exactly one message for each refusal, in the order of the calls.
        EXPECT_EQ((std::vector<wxString>{"Sorry, the table name must be filled in.",
                                         "Sorry, this name was already taken."}),
                  Told());
        wxTOCInfo figures;
        figures.Reset();
        figures.m_name = "Figures";
        figures.m_guideType = "loi";
        EXPECT_TRUE(page.AddTable(figures));
        EXPECT_EQ(1, page.GetTableCombo()->GetSelection()) << "the new table is shown";
        // Deleting becomes possible because the added table, not the first one, is now selected.
        EXPECT_TRUE(Enabled(page, Page::ID_DELETE_TABLE));
    }));
    ASSERT_EQ(2u, Data().m_tablesOfContents.GetCount());
    EXPECT_EQ("Figures", Data().m_tablesOfContents.GetItem(1).GetTOCInfo().m_name);

    wxMemoryOutputStream out;
    ASSERT_TRUE(m_project.WriteProperties(out));
    // The input stream reads straight from the buffer of the output stream, so out has to stay
    // alive and unchanged while the project is read.
    wxMemoryInputStream in(out.GetOutputStreamBuffer()->GetBufferStart(),
                           out.GetOutputStreamBuffer()->GetBufferSize());
    qbProject reopened;
    quobe::test::StartInMemory(reopened, *m_template);
    ASSERT_TRUE(reopened.ReadProperties(in));
    EXPECT_TRUE(reopened.GetProjectData().m_tablesOfContents == Data().m_tablesOfContents);

    // A single undo takes back everything the dialog changed, and a single redo brings it back.
    m_project.GetCommandProcessor()->Undo();
    EXPECT_EQ(1u, Data().m_tablesOfContents.GetCount());
    m_project.GetCommandProcessor()->Redo();
    EXPECT_EQ(2u, Data().m_tablesOfContents.GetCount());
}

TEST_F(ContentsPageTest, ARenameToATakenNameKeepsTheOldNameButAppliesTheOtherSettings)
{
    wxTableOfContents second;
    second.GetTOCInfo().Reset();
    second.GetTOCInfo().m_name = "Figures";
    Data().m_tablesOfContents.Add(second);
    EXPECT_TRUE(Open(wxID_OK, [](Page& page) {
        // A copy of the settings in the dialog's own project data, so changing it does nothing
        // until ApplyTableProperties is called.
        wxTOCInfo edited(qbProjectPropertiesDialog::GetCurrentDialog()
                             ->GetProjectData()
                             .m_tablesOfContents.GetItem(1)
                             .GetTOCInfo());
        edited.m_name = "Table of Contents";
        edited.m_maxLevels = 5;
        page.ApplyTableProperties(1, edited);
        EXPECT_EQ((std::vector<wxString>{"Sorry, this name was already taken."}), Told());
        // The refused name must not show up in the combo box either; the row still reads
        // "Figures".
        EXPECT_EQ("Figures", page.GetTableCombo()->GetString(1));
        edited.m_name = "Pictures";
        // The same record again, now with a free name: "Pictures" and the 5 levels both reach the
        // project after OK.
        page.ApplyTableProperties(1, edited);
        EXPECT_EQ("Pictures", page.GetTableCombo()->GetString(1));
    }));
    const wxTOCInfo& info = Data().m_tablesOfContents.GetItem(1).GetTOCInfo();
    EXPECT_EQ("Pictures", info.m_name);
    EXPECT_EQ(5, info.m_maxLevels);
}

TEST_F(ContentsPageTest, EachTableKeepsItsEditedEntriesAndCancelChangesNothing)
{
    wxTableOfContents second;
    second.GetTOCInfo().Reset();
    second.GetTOCInfo().m_name = "Figures";
    second.GetNavMap().AddItem(ebNavMapItem(1, "Figure 1", "4"));
    Data().m_tablesOfContents.Add(second);
    // A copy by value, to compare with after Cancel.
    const wxTablesOfContent before = Data().m_tablesOfContents;
    // Used for both openings. It expects "Chapter One" at the start, so the second run also shows
    // that the cancelled first one left nothing behind.
    const auto edit = [](Page& page) {
        qbTableOfContentsEntriesPanel* panel = page.GetEntriesPanel();
        EXPECT_EQ("Chapter One", panel->GetList()->GetString(0));
        // SetValue sends a text event as typing does, where ChangeValue would not.
        panel->GetTitleCtrl()->SetValue("Chapter 1");
        page.GetTableCombo()->SetSelection(1);
        // Setting the selection in code sends no event, so the page is told to switch. The title
        // just typed has to be kept for table 0 at this point.
        page.ShowTable(1);
        EXPECT_EQ("Figure 1", panel->GetList()->GetString(0));
        panel->GetTitleCtrl()->SetValue("Fig. 1");
        // Going back shows that both edits are held apart: table 0 has "Chapter 1" while "Fig. 1"
        // stays with table 1.
        page.ShowTable(0);
        EXPECT_EQ("Chapter 1", panel->GetList()->GetString(0));
    };
    EXPECT_FALSE(Open(wxID_CANCEL, edit));
    EXPECT_TRUE(Data().m_tablesOfContents == before);
    EXPECT_TRUE(Open(wxID_OK, edit));
    EXPECT_EQ("Chapter 1", Data().m_tablesOfContents.GetItem(0).GetNavMap().GetItem(0).m_title);
    EXPECT_EQ("Fig. 1", Data().m_tablesOfContents.GetItem(1).GetNavMap().GetItem(0).m_title);
}

TEST_F(ContentsPageTest, DeletingATableSelectsTheFirstAndAReadOnlyProjectCannotAddOrRunTheWizard)
{
    wxTableOfContents second;
    second.GetTOCInfo().Reset();
    second.GetTOCInfo().m_name = "Figures";
    Data().m_tablesOfContents.Add(second);
    EXPECT_TRUE(Open(wxID_OK, [](Page& page) {
        page.GetTableCombo()->SetSelection(1);
        page.ShowTable(1);
        // The table being shown is the one deleted, so the page must fall back to table 0 and fill
        // the entries panel from it.
        page.DeleteTable(1);
        EXPECT_EQ(1u, page.GetTableCombo()->GetCount());
        EXPECT_EQ(0, page.GetTableCombo()->GetSelection());
        EXPECT_EQ("Chapter One", page.GetEntriesPanel()->GetList()->GetString(0));
    }));
    EXPECT_EQ(1u, Data().m_tablesOfContents.GetCount());

    m_project.SetReadOnly(true);
    Open(wxID_OK, [](Page& page) {
        EXPECT_FALSE(Enabled(page, Page::ID_ADD_TABLE));
        EXPECT_FALSE(Enabled(page, Page::ID_RUN_WIZARD));
        // The properties command stays enabled in a read-only project, unlike adding a table or
        // running the wizard.
        EXPECT_TRUE(Enabled(page, Page::ID_TABLE_PROPERTIES));
    });
    m_project.SetReadOnly(false);
}

} // namespace
