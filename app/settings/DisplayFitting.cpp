/*
 * Corrects remembered positions in place against the displays attached now. Without a GUI or any
 * display, values pass through unchanged.
 */
#include "app/settings/DisplayFitting.h"

#include <wx/app.h>
#include <wx/display.h>

#include <algorithm>

namespace {

// Without a started user interface there are no displays to ask about.
bool HaveDisplays()
{
    return wxTheApp && wxTheApp->IsGUI() && wxDisplay::GetCount() > 0;
}

} // namespace

bool FitPointToDisplay(wxPoint& point)
{
    if (point == wxPoint(-1, -1) || !HaveDisplays())
        return true;
    if (wxDisplay::GetFromPoint(point) == wxNOT_FOUND)
        point = wxDisplay(0u).GetGeometry().GetTopLeft();
    return true;
}

bool FitRectToDisplay(wxRect& rect)
{
    // A real position of exactly (-1, -1) also counts as the default.
    if (rect.GetPosition() == wxPoint(-1, -1) || rect.GetSize() == wxSize(-1, -1) || !HaveDisplays())
        return true;
    const int index = wxDisplay::GetFromPoint(rect.GetTopLeft());
    const wxRect area = wxDisplay(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index)).GetGeometry();
    if (index == wxNOT_FOUND)
        rect.SetPosition(area.GetTopLeft());
    rect.width = std::min(rect.width, area.width);
    rect.height = std::min(rect.height, area.height);
    // GetRight() is the last column inside the area, hence the + 1. On a 1920 wide display at 0, x
    // 1500 with width 800 becomes 1120.
    rect.x = std::max(area.x, std::min(rect.x, area.GetRight() + 1 - rect.width));
    rect.y = std::max(area.y, std::min(rect.y, area.GetBottom() + 1 - rect.height));
    return true;
}
