/*
 * Builds the page that holds the open documents and pops up the menu for adding one. The page's
 * constructor hands itself to the helper object, which makes it the window managed by a docking
 * manager and puts the document container in the centre pane. A project manager is optional here:
 * without one the theme art, the navigator's tip and multi-document mode are left out.
 */
#include "documents/qbScrapbookWindow.h"

#include "foundation/HelpTip.h"
#include "framework/tsModule.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectNavigator.h"
#include "project/qbModule.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toolbar.h>

wxIMPLEMENT_CLASS(qbScrapbookWindow, wxWindow);

namespace {

// The docking manager's default flags.
const unsigned int DefaultDockingFlags = wxAUI_MGR_DEFAULT;

void SetHelpTip(wxWindow* window, const wxString& title, const wxString& text, int topic)
{
    if (!window)
        return;
    HelpTip tip(title);
    tip.m_text = text;
    tip.AddTopic(topic);
    window->SetHelpText(tip.ToHtml());
}

} // namespace

qbScrapbookWindows::qbScrapbookWindows() : m_dockingManager(nullptr, DefaultDockingFlags) {}

qbScrapbookWindows::~qbScrapbookWindows()
{
    // wxAuiManager hooks itself into the managed window, which still exists here because members
    // are destroyed before the wxWindow base.
    m_dockingManager.UnInit();
}

bool qbScrapbookWindows::Create(wxWindow* window)
{
    tsProjectManager* manager = tsProjectManager::Get();
    m_dockingManager.SetManagedWindow(window);
    if (manager && manager->GetTheme()) {
        // SetArtProvider takes ownership of the art; a null result keeps the manager's default
        // art.
        if (wxAuiDockArt* art = manager->CreateThemeDockArt())
            m_dockingManager.SetArtProvider(art);
    }
    m_container =
        new tsMultiDocumentContainerWindow(manager && manager->GetMultiDocumentMode(), window, wxID_ANY,
                                           wxDefaultPosition, wxDefaultSize, wxCLIP_CHILDREN | wxBORDER_NONE);
    m_dockingManager.AddPane(
        m_container,
        wxAuiPaneInfo().Name(wxT("ScrapbookContainer")).Centre().PaneBorder(false).CaptionVisible(false));
    // Panes added to the manager take effect only with Update.
    m_dockingManager.Update();

    tsProjectNavigatorTree* navigator = manager ? manager->GetNavigator() : nullptr;
    SetHelpTip(navigator ? navigator->GetControl() : nullptr, _("Project Outline"),
               _("This is where you can manage and navigate the documents in your project."), 1088);
    SetHelpTip(m_container, _("Document area"), _("This area is where you edit your book content."), 1003);
    return true;
}

qbScrapbookWindow::qbScrapbookWindow(wxWindow* parent, wxWindowID id)
    : wxWindow(parent, id, wxDefaultPosition, wxSize(800, 600), 0, wxT("panel"))
{
    m_windows.Create(this);
}

void qbScrapbookWindow::OnAddDocument(wxCommandEvent& event)
{
    auto* module = wxDynamicCast(tsModule::FindModule(wxCLASSINFO(qbModule)), qbModule);
    wxMenu* menu = module ? module->GetAddDocumentMenu() : nullptr;
    // Without the module or its menu the command does nothing.
    if (!menu)
        return;
    auto* frame = wxDynamicCast(wxGetTopLevelParent(this), wxFrame);
    wxToolBar* toolBar = frame ? frame->GetToolBar() : nullptr;
    if (toolBar && event.GetEventObject() == toolBar) {
        // PopupMenu expects coordinates relative to the toolbar, while the mouse position is on
        // the screen.
        toolBar->PopupMenu(menu, toolBar->ScreenToClient(wxGetMousePosition()));
        return;
    }
    PopupMenu(menu);
}

// clang-format off
wxBEGIN_EVENT_TABLE(qbScrapbookWindow, wxWindow)
    EVT_MENU(qbID_ADD_DOCUMENT_MENU, qbScrapbookWindow::OnAddDocument)
wxEND_EVENT_TABLE()
    // clang-format on
