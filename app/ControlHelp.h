#pragma once

// A control's help text, also shown as its tooltip while the application's tooltip setting is on
// (always before there is an application).

#include "app/qbQuobeApp.h"

#include <wx/window.h>

inline void SetControlHelpAndTip(wxWindow* window, const wxString& help)
{
    window->SetHelpText(help);
    qbQuobeApp* app = qbGetQuobeApp();
    if (!app || app->ShowToolTips())
        window->SetToolTip(help);
}
