#pragma once

// How the rest of the program reaches the main window.

class qbMainFrame;

// The frame registered with the project manager when it is the application's main frame; null
// before it is created, once it is gone, or when the manager's frame is of another class.
qbMainFrame* GetMainFrame();
