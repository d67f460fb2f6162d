#pragma once

#include <wx/fileconf.h>

#include <memory>

namespace quobe::test {

// A configuration kept in one file of the test's own folder, never the user's.
inline std::unique_ptr<wxFileConfig> OpenConfigFile(const wxString& path)
{
    return std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, path, wxEmptyString,
                                          wxCONFIG_USE_LOCAL_FILE);
}

} // namespace quobe::test
