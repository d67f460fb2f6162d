/*
 * Looks the main frame up through the project manager on each call and keeps no pointer of its
 * own, so callers may come before the frame exists or after it has gone. The other functions start
 * from that lookup and do nothing when a window they need is missing.
 */
#include "app/MainFrameAccess.h"

#include "documents/qbScrapbookWindow.h"
#include "framework/tsContainerWindow.h"
#include "framework/tsProjectManager.h"
#include "framework/tsView.h"
#include "mainframe/qbBookErrorWindow.h"
#include "mainframe/qbMainFrame.h"
#include "mainframe/qbTopLevelToolBook.h"
#include "project/qbProject.h"

qbMainFrame* GetMainFrame()
{
    tsProjectManager* manager = tsProjectManager::Get();
    wxFrame* frame = manager ? manager->GetMainFrame() : nullptr;
    return frame ? wxDynamicCast(frame, qbMainFrame) : nullptr;
}

void ShowProjectPage()
{
    qbMainFrame* frame = GetMainFrame();
    qbTopLevelToolBook* book = frame ? frame->GetToolBook() : nullptr;
    // The page is found by its translated title, so the title must come from the same "Project"
    // string.
    const int page = book ? book->FindPageByTitle(_("Project")) : wxNOT_FOUND;
    if (page != wxNOT_FOUND)
        book->SetSelection(page);
}

void ClearProjectPanes(tsProject* closed)
{
    qbMainFrame* frame = GetMainFrame();
    qbBookErrorWindow* messages = frame ? frame->GetErrorListWindow() : nullptr;
    // The closed project is only compared by address and never used.
    if (messages && closed && messages->GetProject() == closed)
        messages->ShowMessages(nullptr, wxString());
}

void SyncViewWithFrame(tsView* view)
{
    qbMainFrame* frame = GetMainFrame();
    tsContainerWindow* container = view ? view->GetContainer() : nullptr;
    if (!frame || !container || !view->IsDocked())
        return;
    auto* scrapbook = wxDynamicCast(frame->GetScrapbookWindow(), qbScrapbookWindow);
    // A docked view may sit in a nested container, so the outermost one is compared.
    if (!scrapbook || container->GetTopContainer() != scrapbook->GetContainer())
        return;
    frame->UpdateDocumentMenu(view);
    ShowProjectPage();
}
