// Opening a project by looking at it first: the project browser on the folder of the project opened
// last, or on the sample projects.

#include "mainframe/FrameHost.h"
#include "mainframe/qbMainFrame.h"
#include "mainframe/qbOrganizerFavourites.h"

#include "foundation/PathUtils.h"
#include "framework/tsProjectManager.h"
#include "import/qbTemplateBrowserDialog.h"
#include "project/ProjectAppServices.h"

#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/intl.h>

namespace {

// The read-only choice lasts for the run, as the open dialogs' choices do.
bool g_browseReadOnly = false;

const int kBrowserId = 10000;

// The browser as both commands show it; the saved folders are kept only when it ends with OK.
// Empty when it was cancelled or nothing was chosen.
wxString RunProjectBrowser(wxWindow* parent, const wxString& folder, const wxString& file, bool showReadOnly,
                           bool* readOnly)
{
    wxArrayString* savedFolders = qbProjectAppServices::Get().GetSavedProjectFolders();
    qbProjectBrowserDialog browser;
    browser.SetShowImportOptions(false);
    browser.SetShowReadOnly(showReadOnly);
    browser.SetOpenReadOnly(readOnly && *readOnly);
    browser.SetCurrentFolder(folder);
    browser.SetSelectedFile(file);
    browser.CreateForBrowsing(parent, kBrowserId, savedFolders);
    if (browser.ShowModal() != wxID_OK)
        return wxString();
    if (savedFolders)
        *savedFolders = browser.GetRecentFolders();
    if (readOnly)
        *readOnly = browser.GetOpenReadOnly();
    return browser.GetSelectedFile();
}

} // namespace

void qbMainFrame::OnBrowseProjects(wxCommandEvent&)
{
    tsProjectManager* manager = tsProjectManager::Get();
    wxString start = manager ? manager->GetProjectFolder() : wxString();
    wxString file;
    if (manager && manager->GetFileHistory().GetCount() > 0 &&
        wxFileName::FileExists(manager->GetFileHistory().GetHistoryFile(0))) {
        file = manager->GetFileHistory().GetHistoryFile(0);
        start = wxFileName(file).GetPath();
    }
    const wxString chosen = RunProjectBrowser(this, start, file, true, &g_browseReadOnly);
    if (chosen.empty())
        return;
    // A project found by looking for it is worth keeping at hand.
    if (manager && manager->GetConfig() && wxFileName::FileExists(chosen))
        AddToOrganizerFavourites(*manager->GetConfig(), chosen, this);
    qbFrameHost::Get().OpenProjectFile(chosen, g_browseReadOnly);
}

void qbMainFrame::OnBrowseSamples(wxCommandEvent&)
{
    BrowseSamples();
}

void qbMainFrame::BrowseSamples()
{
    wxString folder = wxFileName(GetDocumentsFolder(), "Quobe 3 Samples").GetFullPath();
    if (!wxFileName::DirExists(folder))
        folder = wxFileName(qbFrameHost::Get().GetUserDataFolder(), "Samples").GetFullPath();
    const wxString sample = wxFileName(folder, "Formatting Sample.quobe").GetFullPath();
    const wxString chosen =
        RunProjectBrowser(this, folder, wxFileName::FileExists(sample) ? sample : wxString(), false, nullptr);
    if (!chosen.empty())
        qbFrameHost::Get().OpenProjectFile(chosen, false);
}
