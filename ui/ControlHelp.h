#pragma once

// A control's help text, also shown as its tooltip while the application's tooltip setting is on
// (always before there is an application).

#include "ui/wxMessageDialogEx.h"
#include "ui/wxUICustomization.h"

#include <wx/window.h>

inline void SetControlHelpAndTip(wxWindow* window, const wxString& help)
{
    MakeHelpTextSetter(wxMessageDialogEx::GetUICustomization())(window, help);
}
