#include "ui/wxUICustomization.h"

wxIMPLEMENT_CLASS(wxUICustomization, wxObject);

bool wxUICustomization::ShowHelp(int /*helpId*/, wxWindow* /*window*/)
{
    return false;
}

bool wxUICustomization::ShowToolTips()
{
    return true;
}
