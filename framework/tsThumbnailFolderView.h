#pragma once

// The view of a thumbnail folder: a window in which the folder's children are shown.

#include "framework/tsView.h"

class tsThumbnailFolderView : public tsView
{
public:
    tsThumbnailFolderView();
    ~tsThumbnailFolderView() override;

    bool Activate() override { return true; }
    bool CreateWindow(wxWindow* parent) override;
    bool DestroyWindow() override;
    bool SetFocus() override;
    // The folder keeps no content of its own that a content swap could leave stale.
    bool ResetContent() override { return true; }

private:
    wxDECLARE_DYNAMIC_CLASS(tsThumbnailFolderView);
};
