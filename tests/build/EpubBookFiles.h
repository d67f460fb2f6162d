#pragma once

// Reading a compiled book back in the build tests, and whether the real validator can run here.

#include "foundation/OutsidePrograms.h"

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
    wxFileInputStream file(path);
    if (!file.IsOk())
        return entries;
    wxZipInputStream zip(file);
    std::unique_ptr<wxZipEntry> entry;
    while (entry.reset(zip.GetNextEntry()), entry) {
        std::string bytes;
        char buffer[4096];
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0)
            bytes.append(buffer, zip.LastRead());
        entries.emplace_back(entry->GetName(wxPATH_UNIX), bytes);
    }
    return entries;
}

// The same by name.
inline std::map<wxString, std::string> ReadBookEntries(const wxString& path)
{
    std::map<wxString, std::string> entries;
    for (auto& entry : ReadBookEntriesInOrder(path))
        entries[entry.first] = std::move(entry.second);
    return entries;
}

} // namespace quobe::test
