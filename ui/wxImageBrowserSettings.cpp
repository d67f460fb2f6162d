/*
 * Gives the settings class its wxWidgets run-time type information.
 */
#include "ui/wxImageBrowserSettings.h"

wxIMPLEMENT_CLASS(wxImageBrowserSettings, wxObject);
