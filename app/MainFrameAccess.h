#pragma once

// How the rest of the program reaches the main window.

class qbMainFrame;
class tsProject;
class tsView;

// The frame registered with the project manager when it is the application's main frame; null
// before it is created, once it is gone, or when the manager's frame is of another class.
qbMainFrame* GetMainFrame();

// The main frame's "Project" page, brought to the front.
void ShowProjectPage();

// A view shown or activated in the main frame's document area: the Document-kind menu follows the
// kind of its document and the "Project" page comes forward, wherever the request to show it came
// from (navigator, menu, link, tab). Views elsewhere (undocked frames) change nothing here.
void SyncViewWithFrame(tsView* view);

// A closed project's build messages leave the main frame's Errors page, whose links and places
// would otherwise lead into a project that is gone.
void ClearProjectPanes(tsProject* closed);
