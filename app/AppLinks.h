#pragma once

// The calls that the application's services make into the application object
// and its main frame. Until those exist, the main frame is whichever frame
// start-up registers here and opening a file by its type goes to whichever
// function is set; with neither, there is no main frame and nothing opens.

#include <wx/string.h>

class wxFrame;

namespace qbAppLink {

// The program's main frame; null before one is registered or once it is destroyed.
wxFrame* GetMainFrame();
void SetMainFrame(wxFrame* frame);

// Opens a project, runs a script or imports a document according to the
// file's type; false when nothing could handle it.
bool OpenFileByType(const wxString& path, bool selectProjectPage, bool readOnly);
using OpenFileFunction = bool (*)(const wxString& path, bool selectProjectPage, bool readOnly);
// Null restores opening nothing.
void SetOpenFileFunction(OpenFileFunction function);

} // namespace qbAppLink
