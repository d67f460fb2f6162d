/*
 * Holds the default answers for two text settings, both empty.
 */
#include "project/ProjectAppServices.h"

wxString qbProjectAppServices::GetGlobalUserName()
{
    return wxString();
}

wxString qbProjectAppServices::InterfaceLanguageCode()
{
    return wxString();
}
