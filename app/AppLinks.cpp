/*
 * Keeps two process-wide registrations, a weak reference to the main frame and a plain function
 * pointer, and answers each call from whatever is set at that moment.
 */
#include "app/AppLinks.h"

#include <wx/frame.h>
#include <wx/weakref.h>

namespace {

wxWeakRef<wxFrame> s_mainFrame;
qbAppLink::OpenFileFunction s_openFile = nullptr;

} // namespace

namespace qbAppLink {

wxFrame* GetMainFrame()
{
    return s_mainFrame.get();
}

void SetMainFrame(wxFrame* frame)
{
    s_mainFrame = frame;
}

bool OpenFileByType(const wxString& path, bool selectProjectPage, bool readOnly)
{
    return s_openFile && s_openFile(path, selectProjectPage, readOnly);
}

void SetOpenFileFunction(OpenFileFunction function)
{
    s_openFile = function;
}

} // namespace qbAppLink
