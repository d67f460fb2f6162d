/*
 * Answers each lookup with false and an emptied path, whatever the URL.
 */
#include "framework/InternetCache.h"

bool LookUpInternetCacheFile(const wxString& url, wxString& localPath)
{
    wxUnusedVar(url);
    localPath.clear();
    return false;
}
