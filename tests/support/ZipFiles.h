#pragma once

// Reading a zip file back in the tests: a compiled book, an OpenDocument package, a speech archive,
// a debug report.

#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace quobe::test {

// One member of a zip file: its name with forward slashes, how it is stored, its bytes.
struct ZipMember
{
    wxString name;
    int method = wxZIP_METHOD_DEFAULT;
    std::string bytes;
};

// The members of a zip file in their order; empty when it cannot be read.
inline std::vector<ZipMember> ReadZipMembers(const wxString& path)
{
    std::vector<ZipMember> members;
    wxFileInputStream file(path);
    if (!file.IsOk())
        return members;
    wxZipInputStream zip(file);
    std::unique_ptr<wxZipEntry> entry;
    while (entry.reset(zip.GetNextEntry()), entry) {
        ZipMember member;
        member.name = entry->GetName(wxPATH_UNIX);
        member.method = entry->GetMethod();
        char buffer[4096];
        while (zip.Read(buffer, sizeof buffer).LastRead() > 0)
            member.bytes.append(buffer, zip.LastRead());
        members.push_back(std::move(member));
    }
    return members;
}

// The same by name (a name twice keeps its last member's bytes).
inline std::map<wxString, std::string> ReadZipMembersByName(const wxString& path)
{
    std::map<wxString, std::string> members;
    for (ZipMember& member : ReadZipMembers(path))
        members[member.name] = std::move(member.bytes);
    return members;
}

// The names of the members in their order.
inline std::vector<wxString> ZipMemberNames(const wxString& path)
{
    std::vector<wxString> names;
    for (const ZipMember& member : ReadZipMembers(path))
        names.push_back(member.name);
    return names;
}

} // namespace quobe::test
