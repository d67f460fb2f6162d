#pragma once

#include <wx/string.h>

// The local copy of a web page that the system's internet cache holds for the URL. Linux keeps no
// such system-wide cache, so the answer there is always false.
bool LookUpInternetCacheFile(const wxString& url, wxString& localPath);
