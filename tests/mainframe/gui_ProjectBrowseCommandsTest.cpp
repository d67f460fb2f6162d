// File > Browse and Help > Browse Samples: the project browser opens where the commands say, and the
// project chosen in it is opened, read-only when asked; the browser's folder list is kept only on OK.
#include "MainFrameProjectTest.h"

#include "import/qbTemplateBrowserDialog.h"
#include "mainframe/qbOrganizerFavourites.h"
#include "mainframe/FrameHost.h"
#include "project/ProjectAppServices.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/filehistory.h>

#include <vector>

namespace quobe::test {
namespace {

// An application with a data folder of its own, the user's saved folders, and a record of the
// projects it was asked to open.
struct BrowsingHost : qbFrameHost, qbProjectAppServices
{
    wxString GetUserDataFolder() override { return dataFolder; }
    bool OpenProjectFile(const wxString& path, bool readOnly) override
    {
        opened.push_back(path + (readOnly ? " (read-only)" : ""));
        return true;
    }
    wxArrayString* GetSavedProjectFolders() override { return &savedFolders; }

    wxString dataFolder;
    wxArrayString savedFolders;
    std::vector<wxString> opened;
};

class ProjectBrowseCommandsTest : public MainFrameProjectTest
{
protected:
    void SetUp() override
    {
        m_host.dataFolder = m_dir.File("data");
        qbFrameHost::Install(&m_host);
        qbProjectAppServices::Install(&m_host);
        MainFrameProjectTest::SetUp();
    }

    void TearDown() override
    {
        MainFrameProjectTest::TearDown();
        qbProjectAppServices::Install(nullptr);
        qbFrameHost::Install(nullptr);
    }

    void MakeProjectFile(const wxString& path)
    {
        wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        std::unique_ptr<qbProject> project = Create(path);
        ASSERT_NE(nullptr, project);
        Close(project);
    }

    // Runs the command with the browser answered by the step; what the browser showed comes back.
    struct Shown
    {
        wxString folder;
        wxString file;
        bool readOnlyShown = false;
        bool readOnly = false;
        bool importOptionsShown = true;
    };
    Shown Run(int command, const std::function<void(qbProjectBrowserDialog&)>& answer)
    {
        Shown shown;
        ModalDriver driver({[&] {
            auto* browser = FindModalDialog<qbProjectBrowserDialog>();
            if (!browser)
                return false;
            shown.folder = browser->GetCurrentFolder();
            shown.file = browser->GetSelectedFile();
            shown.readOnlyShown = browser->GetReadOnlyCtrl() && browser->GetReadOnlyCtrl()->IsShown();
            shown.readOnly = browser->GetReadOnlyCtrl() && browser->GetReadOnlyCtrl()->GetValue();
            shown.importOptionsShown =
                browser->GetImportOptionsButton() && browser->GetImportOptionsButton()->IsShown();
            answer(*browser);
            return true;
        }});
        wxCommandEvent event(wxEVT_MENU, command);
        event.SetEventObject(m_frame);
        m_frame->GetEventHandler()->ProcessEvent(event);
        EXPECT_TRUE(driver.Finished());
        return shown;
    }

    BrowsingHost m_host;
};

TEST_F(ProjectBrowseCommandsTest, BrowseOpensTheChosenProjectReadOnlyWhenAsked)
{
    const wxString last = m_dir.File("books/Last.quobe");
    const wxString other = m_dir.File("books/Other.quobe");
    ASSERT_NO_FATAL_FAILURE(MakeProjectFile(last));
    ASSERT_NO_FATAL_FAILURE(MakeProjectFile(other));
    m_manager->GetFileHistory().AddFileToHistory(last);
    m_host.savedFolders.Add(m_dir.File("kept"));

    // Cancelled: nothing opens and the folder list stays as it was.
    Shown shown = Run(qbID_BROWSE_PROJECTS, [](qbProjectBrowserDialog& browser) { browser.EndModal(wxID_CANCEL); });
    EXPECT_EQ(m_dir.File("books"), shown.folder) << "the folder of the project opened last";
    EXPECT_EQ(last, shown.file);
    EXPECT_TRUE(shown.readOnlyShown);
    EXPECT_FALSE(shown.importOptionsShown);
    EXPECT_TRUE(m_host.opened.empty());
    EXPECT_EQ(1u, m_host.savedFolders.size());

    // The other project, read-only: it opens so, and the browsers' folders are kept.
    Run(qbID_BROWSE_PROJECTS, [&](qbProjectBrowserDialog& browser) {
        browser.ChooseFile(other);
        browser.GetReadOnlyCtrl()->SetValue(true);
        browser.TransferDataFromWindow();
        browser.EndModal(wxID_OK);
    });
    EXPECT_EQ(std::vector<wxString>{other + " (read-only)"}, m_host.opened);
    EXPECT_NE(wxNOT_FOUND, m_host.savedFolders.Index(m_dir.File("books")));
    // The project chosen is kept among the organizer's favourites, first.
    qbOrganizerFavourites favourites;
    ASSERT_TRUE(favourites.Load(*m_manager->GetConfig()));
    ASSERT_FALSE(favourites.GetFiles().empty());
    EXPECT_EQ(other, favourites.GetFiles()[0]);
    // The read-only choice lasts for the run.
    shown = Run(qbID_BROWSE_PROJECTS, [](qbProjectBrowserDialog& browser) { browser.EndModal(wxID_CANCEL); });
    EXPECT_TRUE(shown.readOnly);
}

TEST_F(ProjectBrowseCommandsTest, BrowseSamplesOpensTheSamplesOfTheDataFolder)
{
    const wxString sample = m_dir.File("data/Samples/Formatting Sample.quobe");
    ASSERT_NO_FATAL_FAILURE(MakeProjectFile(m_dir.File("data/Samples/A First Sample.quobe")));
    ASSERT_NO_FATAL_FAILURE(MakeProjectFile(sample));
    const Shown shown = Run(qbID_BROWSE_SAMPLES, [](qbProjectBrowserDialog& browser) { browser.EndModal(wxID_OK); });
    EXPECT_EQ(m_dir.File("data/Samples"), shown.folder);
    EXPECT_EQ(sample, shown.file) << "the formatting sample is shown first";
    EXPECT_FALSE(shown.readOnlyShown);
    EXPECT_FALSE(shown.importOptionsShown);
    EXPECT_EQ(std::vector<wxString>{sample}, m_host.opened);
}

} // namespace
} // namespace quobe::test
