/*
 * Builds test input in memory and on disk: the encoded image from PngBytes can serve as an entry
 * for WriteZip.
 */
#pragma once

// Small resource archives written by the tests themselves.

#include <wx/mstream.h>
#include <wx/string.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <string>
#include <utility>
#include <vector>

namespace quobe::test {

inline bool WriteZip(const wxString& path, const std::vector<std::pair<wxString, std::string>>& entries)
{
    wxFFileOutputStream file(path);
    if (!file.IsOk())
        return false;
    wxZipOutputStream zip(file);
    for (const auto& [name, bytes] : entries) {
        zip.PutNextEntry(name);
        zip.Write(bytes.data(), bytes.size());
    }
    // The zip stream closes first, because closing writes the archive's directory into the file
    // stream below it.
    return zip.Close() && file.Close();
}

// wxImage needs its PNG handler registered beforehand, as the result of SaveFile is not looked at.
inline std::string PngBytes(int width, int height)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 200, 30, 30);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::string bytes(out.GetLength(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

} // namespace quobe::test
