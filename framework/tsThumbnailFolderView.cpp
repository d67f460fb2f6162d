#include "framework/tsThumbnailFolderView.h"

#include <wx/panel.h>

wxIMPLEMENT_DYNAMIC_CLASS(tsThumbnailFolderView, tsView);

tsThumbnailFolderView::tsThumbnailFolderView() : tsView(wxT("Folder")) {}

tsThumbnailFolderView::~tsThumbnailFolderView()
{
    DestroyWindow();
}

bool tsThumbnailFolderView::CreateWindow(wxWindow* parent)
{
    if (GetWindow())
        return true;
    auto* panel = new wxPanel(parent, wxID_ANY);
    SetWindow(panel);
    SetContentWindow(panel);
    return true;
}

bool tsThumbnailFolderView::DestroyWindow()
{
    wxWindow* window = GetWindow();
    SetWindow(nullptr);
    SetContentWindow(nullptr);
    if (window)
        window->Destroy();
    return true;
}

bool tsThumbnailFolderView::SetFocus()
{
    if (GetWindow())
        GetWindow()->SetFocus();
    return true;
}
