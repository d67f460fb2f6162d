#pragma once

// Export > Images: every picture of the book's sections written into a folder, in book order.

#include <wx/string.h>

#include <functional>

class qbProject;
class wxWindow;

// Writes the pictures of every book section into the folder: a picture with a name as
// "<name>.<ext>" (a later picture of the same name replaces an earlier one), one without as
// "image<NNN>.<ext>", NNN counting every picture written so far. The extension is that of the
// picture's data type. Before each section, progress (when given) is told its title and number
// and may answer false to stop. The number of pictures written; -1 when stopped.
int ExportBookImages(qbProject& project, const wxString& folder,
                     const std::function<bool(const wxString& title, int index)>& progress = nullptr);

// The command: asks for the folder, exports with a progress window, and tells how many it wrote.
void RunExportImagesCommand(qbProject& project, wxWindow* parent);
