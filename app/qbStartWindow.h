#pragma once

#include <wx/frame.h>

// The program's main window until the application object and main frame are
// built: a plain frame titled "Quobe". The caller shows it; the toolkit owns it.
wxFrame* qbCreateStartWindow();
