#include "app/MainFrameAccess.h"

#include "framework/tsProjectManager.h"
#include "mainframe/qbMainFrame.h"

qbMainFrame* GetMainFrame()
{
    tsProjectManager* manager = tsProjectManager::Get();
    wxFrame* frame = manager ? manager->GetMainFrame() : nullptr;
    return frame ? wxDynamicCast(frame, qbMainFrame) : nullptr;
}
