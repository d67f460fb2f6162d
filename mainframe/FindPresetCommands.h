#pragma once

// The commands that open the find preset libraries from the program's windows and message links.

class wxWindow;

// The preset manager over the global and, with a project open, the project's libraries; what it
// changed is stored when it closes.
void EditFindPresetLibraries(wxWindow* parent);
