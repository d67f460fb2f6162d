/*
 * Registers the notebook class for creation by name and applies the small text setting.
 */
#include "mainframe/qbAuiNotebook.h"

#include "project/ProjectAppServices.h"

#include <wx/settings.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(qbAuiNotebook, svDropTargetNotebook);

void ApplySmallTextSizeAdjustment(wxWindow* notebook)
{
    const long adjustment = qbProjectAppServices::Get().GetAdvancedSettingLong(wxT("Small text size adjustment"), 0);
    if (adjustment == 0)
        return;
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    // The floor of 1 holds for large reductions: 9 with -12 gives 1.
    font.SetPointSize(std::max(1, font.GetPointSize() + static_cast<int>(adjustment)));
    notebook->SetFont(font);
}
