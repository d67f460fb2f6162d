#pragma once

// Reading a compiled book back in the build tests, and whether the real validator can run here.

#include "foundation/OutsidePrograms.h"
#include "support/ZipFiles.h"

#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace quobe::test {

// Its jar and a Java runtime.
inline bool EpubCheckInstalled()
{
    return wxFileName::FileExists("/usr/share/java/epubcheck.jar") && !FindProgramInPath("java").empty();
}

// The entries of a zip file in their order, with their bytes; empty when it cannot be read.
inline std::vector<std::pair<wxString, std::string>> ReadBookEntriesInOrder(const wxString& path)
{
    std::vector<std::pair<wxString, std::string>> entries;
    for (ZipMember& member : ReadZipMembers(path))
        entries.emplace_back(member.name, std::move(member.bytes));
    return entries;
}

// The same by name.
inline std::map<wxString, std::string> ReadBookEntries(const wxString& path)
{
    return ReadZipMembersByName(path);
}

} // namespace quobe::test
