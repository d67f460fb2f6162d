// The control panel on its own: which configuration a selection makes current, what it shows of
// a project and of none, and the file list it makes from the books on disk.
#include "build/panel/qbBookControlPanel.h"
#include "project/InMemoryProject.h"
#include "support/TestSupport.h"

#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/frame.h>
#include <wx/listctrl.h>

namespace {

using namespace quobe::test;

// Sets up a project with three configurations, each making only an EPUB, and a panel in a frame
// that is never shown. The tests call the panel directly and compare its choice control, file list
// and rows with the project's current configuration index and with files written to a temporary
// folder. The project is passed in with each call, and passing null empties what the panel shows.
class BookControlPanelTest : public InMemoryProjectTest
{
public:
    BookControlPanelTest()
    {
        m_project.EnsureRootFolders();
        m_project.SetFilename(m_folder.File("Roses.quobe"));
        qbBuildConfigurations& configurations = m_project.GetProjectData().m_configurations;
        configurations.Clear();
        for (const char* name : {"Shop", "Library", "Print"}) {
            qbBuildConfiguration configuration(name, "");
            configuration.SetAllFormatsEnabled(false);
            configuration.SetFormatEnabled("epub", true);
            // The placeholder stands for the project's file name without its extension, so for
            // Roses.quobe the second configuration makes Roses-Library.epub.
            configuration.SetString("Book file name", wxString("%FILENAME%-") + name);
            configurations.AddConfiguration(configuration);
        }
        m_project.SetCurrentConfigurationIndex(1);
        m_frame = new wxFrame(nullptr, wxID_ANY, "Panel");
        m_panel = new qbBookControlPanel(m_frame);
    }
    // Destroying the frame also destroys the panel, which is its child.
    ~BookControlPanelTest() override { m_frame->Destroy(); }

    TempDir m_folder;
    wxFrame* m_frame = nullptr;
    qbBookControlPanel* m_panel = nullptr;
};

} // namespace

TEST_F(BookControlPanelTest, ShowsTheProjectsConfigurationsWithItsCurrentOneChosen)
{
    m_panel->ShowProject(&m_project, 1);
    wxComboBox* choice = m_panel->GetConfigurationChoice();
    ASSERT_EQ(3u, choice->GetCount());
    EXPECT_EQ("Print", choice->GetString(2));
    EXPECT_EQ(1, choice->GetSelection());
    EXPECT_EQ(m_project.GetFilename(), m_panel->GetProjectPath());

    m_panel->ShowProject(nullptr, 1);
    EXPECT_EQ(0u, choice->GetCount());
    EXPECT_EQ("", m_panel->GetProjectPath());
}

TEST_F(BookControlPanelTest, SelectingMakesTheConfigurationCurrentAndAnIndexTooFarTheFirst)
{
    m_panel->ShowProject(&m_project, 1);
    m_panel->SelectConfiguration(&m_project, 2, true, true);
    EXPECT_EQ(2, m_project.GetCurrentConfigurationIndex());
    EXPECT_EQ(2, m_panel->GetConfigurationChoice()->GetSelection());
    // Three configurations give the valid indexes 0 to 2, so 5 falls back to 0, in the project as
    // well as in the control.
    m_panel->SelectConfiguration(&m_project, 5, true, true);
    EXPECT_EQ(0, m_project.GetCurrentConfigurationIndex());
    EXPECT_EQ(0, m_panel->GetConfigurationChoice()->GetSelection());
    // Below 0 nothing changes.
    m_panel->SelectConfiguration(&m_project, -1, true, true);
    EXPECT_EQ(0, m_project.GetCurrentConfigurationIndex());
}

// A configuration gets a row only if its book exists: nothing is written for "Shop", so three
// configurations give two rows.
TEST_F(BookControlPanelTest, TheFileListHoldsTheBooksOnDiskWithTheFirstChosen)
{
    // The temporary wxFFile closes at the end of the statement, so the book is complete on disk
    // before the list is refreshed.
    wxFFile(m_folder.File("Roses-Library.epub"), "w").Write("book");
    wxFFile(m_folder.File("Roses-Print.epub"), "w").Write("book");
    m_panel->RefreshFileList(&m_project);
    wxListCtrl* list = m_panel->GetFileList();
    ASSERT_EQ(2, list->GetItemCount());
    EXPECT_EQ("Roses-Library.epub", list->GetItemText(0, 0));
    EXPECT_EQ("EPUB", list->GetItemText(0, 1));
    EXPECT_FALSE(list->GetItemText(0, 2).empty());
    EXPECT_EQ("Library", list->GetItemText(0, 3));
    EXPECT_EQ(m_folder.Path(), list->GetItemText(0, 4));
    // Searching from -1 includes the first row, so a result of 0 means that row is selected.
    EXPECT_EQ(0, list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
    // The rows kept behind the list must match it in number, both when filled and when emptied.
    EXPECT_EQ(2u, m_panel->GetRows().GetCount());

    // A closed project leaves nothing to act on.
    m_panel->RefreshFileList(nullptr);
    EXPECT_EQ(0, list->GetItemCount());
    EXPECT_EQ(0u, m_panel->GetRows().GetCount());
}
