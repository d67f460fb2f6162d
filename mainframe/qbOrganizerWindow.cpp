/*
 * Builds a tabbed pane of project pages and routes the opening of files through it. The
 * constructor adds the navigator's tree when there is one, then the favourites and the explorer.
 * The wxID_OPEN command runs ShowOpenDialog, whose choice goes to OpenChosenFile; that method
 * updates the favourites and then hands the path to the frame host. Settings are passed on to the
 * favourites and explorer pages.
 */
#include "mainframe/qbOrganizerWindow.h"

#include "framework/tsProjectManager.h"
#include "framework/tsProjectNavigator.h"
#include "import/ImportFileTypes.h"
#include "mainframe/FrameHost.h"
#include "mainframe/qbDocumentExplorer.h"
#include "mainframe/qbDocumentOrganizer.h"

#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/intl.h>

qbOrganizerWindow::qbOrganizerWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                     long style)
    : qbAuiNotebook(parent, id, pos, size, style)
{
    m_mgr.SetFlags(457);
    ApplySmallTextSizeAdjustment(this);
    tsProjectManager* manager = tsProjectManager::Get();
    tsProjectNavigatorTree* navigator = manager ? manager->GetNavigator() : nullptr;
    if (navigator) {
        // The tree page is optional, so page positions are not fixed: Favourites is page 1 with
        // the tree and page 0 without it. OnPageChanged therefore compares page windows, not
        // indices.
        if (wxWindow* tree = navigator->CreateControl(this)) {
            AddPage(tree, manager->GetTypeName(5, true), true);
            manager->AddToNavigator(manager->GetRootDocument(), nullptr);
        }
    }
    m_organizer = new qbDocumentOrganizer(this, wxID_ANY, wxDefaultPosition, wxSize(267, 185),
                                          wxTAB_TRAVERSAL | wxBORDER_NONE);
    AddPage(m_organizer, _("Favourites"), false);
    // The explorer is handed the favourites page, which has to exist by now.
    m_explorer = new qbDocumentExplorer(m_organizer, this, wxID_ANY, wxDefaultPosition, wxSize(267, 185));
    AddPage(m_explorer, _("Explorer"), false);

    // Bound after the pages are added, so page changes during construction do not reach the
    // handler.
    Bind(wxEVT_AUINOTEBOOK_PAGE_CHANGED, &qbOrganizerWindow::OnPageChanged, this);

    Bind(wxEVT_MENU, &qbOrganizerWindow::OnOpen, this, wxID_OPEN);
    Bind(wxEVT_UPDATE_UI, [](wxUpdateUIEvent& event) { event.Enable(true); }, wxID_OPEN);
    // A control inside a page taking the keyboard must not bring its page forward.
    Bind(wxEVT_CHILD_FOCUS, [](wxChildFocusEvent&) {});
}

bool qbOrganizerWindow::ShowOpenDialog(bool readOnly)
{
    wxFileDialog dialog(wxGetTopLevelParent(this), readOnly ? _("Open Read-Only") : _("Open"), wxString(), wxString(),
                        GetQuobeFileFilter(), wxFD_OPEN | wxFD_FILE_MUST_EXIST, wxDefaultPosition, wxDefaultSize,
                        "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return false;
    // The result is not passed on: true from this method means that a file was chosen, not that it
    // opened.
    OpenChosenFile(dialog.GetPath(), readOnly);
    return true;
}

bool qbOrganizerWindow::OpenChosenFile(const wxString& path, bool readOnly)
{
    int count = 0;
    wxArrayString importable;
    // Called only for the list of importable extensions; the returned filter text and the count
    // are not used. The extension is lowered before an exact lookup, so "DOCX" is searched as
    // "docx", and the list has to hold lower-case extensions without a dot.
    GetImportFileFilter(count, true, &importable);
    // A document to import is not a favourite: the project made from it will be.
    if (m_organizer && importable.Index(wxFileName(path).GetExt().Lower(), true) == wxNOT_FOUND)
        m_organizer->AddFile(path, true);
    return qbFrameHost::Get().OpenProjectFile(path, readOnly);
}

bool qbOrganizerWindow::LoadSettings(wxConfigBase& config)
{
    if (m_organizer) {
        m_organizer->SetConfig(&config);
        m_organizer->LoadSettings(config);
    }
    if (m_explorer) {
        m_explorer->SetConfig(&config);
        m_explorer->LoadSettings(config);
    }
    return true;
}

bool qbOrganizerWindow::SaveSettings(wxConfigBase& config)
{
    if (m_organizer)
        m_organizer->SaveSettings(config);
    if (m_explorer)
        m_explorer->SaveSettings(config);
    return true;
}

void qbOrganizerWindow::OnOpen(wxCommandEvent&)
{
    ShowOpenDialog(false);
}

void qbOrganizerWindow::OnPageChanged(wxAuiNotebookEvent& event)
{
    // A notebook inside a page says so too; that is not ours.
    if (event.GetEventObject() != this) {
        event.Skip();
        return;
    }
    // A selection of -1 means no page and must not reach GetPage.
    if (m_explorer && event.GetSelection() >= 0 && GetPage(event.GetSelection()) == m_explorer)
        m_explorer->ShowCurrentFolder();
}
