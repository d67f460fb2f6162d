#include "app/VantelleApp.h"

#include "app/settings/ConfigFiles.h"
#include "foundation/PathUtils.h"

#include <wx/ffile.h>
#include <wx/file.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/fs_mem.h>
#include <wx/helpbase.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wfstream.h>

#include <memory>

wxIMPLEMENT_ABSTRACT_CLASS(VantelleApp, wxApp);

const size_t VantelleApp::kMaxResourceBytes = 256 * 1024 * 1024;

namespace {

// The toolkit refuses a second memory file of one name with an error message;
// a resource loaded again replaces the earlier copy instead.
class ReplaceableMemoryFiles : public wxMemoryFSHandler
{
public:
    static void Forget(const wxString& name)
    {
        if (m_Hash.find(name) != m_Hash.end())
            RemoveFile(name);
    }
};

// Grows only with the bytes really delivered: an archive entry's header may
// claim any size. False when the stream fails or holds more than the limit.
bool ReadWholeStream(wxInputStream& stream, std::vector<char>& bytes, size_t limit)
{
    bytes.clear();
    char buffer[65536];
    while (true) {
        stream.Read(buffer, sizeof buffer);
        const size_t got = stream.LastRead();
        if (got == 0)
            break;
        if (got > limit - bytes.size())
            return false;
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    return stream.GetLastError() == wxSTREAM_NO_ERROR || stream.GetLastError() == wxSTREAM_EOF;
}

wxImage DecodeImage(const std::vector<char>& bytes, wxBitmapType type)
{
    wxImage image;
    if (bytes.empty())
        return image;
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    // An entry that does not decode is not an error: the loose file stands in.
    wxLogNull quiet;
    image.LoadFile(stream, type, -1);
    return image;
}

wxString BytesAsCharacters(const std::vector<char>& bytes)
{
    wxString text;
    text.reserve(bytes.size());
    for (char byte : bytes)
        text += static_cast<wxChar>(static_cast<unsigned char>(byte));
    return text;
}

} // namespace

VantelleApp::VantelleApp() : m_fileSystem(new wxFileSystem) {}

VantelleApp::~VantelleApp()
{
    delete m_fileSystem;
}

wxString VantelleApp::ResolveAppPath(const wxString& path) const
{
    if (IsAbsolutePath(path))
        return path;
    // Stored resource paths may carry either separator.
    wxString relative = path;
    relative.Replace(wxT("\\"), wxT("/"));
    // Before the program folder is known, the current folder stands in rather
    // than the root.
    wxString full = m_appDir;
    if (!full.empty() && full.Last() != wxT('/'))
        full += wxT('/');
    full += relative;
    wxFileName name(full);
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE);
    return name.GetFullPath();
}

wxString VantelleApp::GetArchiveLocation(const wxString& path)
{
    return wxFileSystem::FileNameToURL(wxFileName(GetResourceArchivePath())) + wxT("#zip:") + path;
}

bool VantelleApp::ReadArchiveEntry(const wxString& path, std::vector<char>& bytes)
{
    const wxString archive = GetResourceArchivePath();
    if (archive.empty() || !wxFileExists(archive))
        return false;
    const wxString location = GetArchiveLocation(path);
    if (!wxFileSystem::HasHandlerForPath(location))
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
    wxLogNull quiet; // a missing entry is an expected outcome
    std::unique_ptr<wxFSFile> file(m_fileSystem->OpenFile(location));
    if (!file || !file->GetStream())
        return false;
    return ReadWholeStream(*file->GetStream(), bytes, kMaxResourceBytes);
}

bool VantelleApp::ReadProgramFile(const wxString& path, std::vector<char>& bytes) const
{
    const wxString resolved = ResolveAppPath(path);
    if (!wxFileName::FileExists(resolved))
        return false;
    wxFile file(resolved);
    if (!file.IsOpened())
        return false;
    const wxFileOffset length = file.Length();
    if (length < 0 || static_cast<unsigned long long>(length) > kMaxResourceBytes)
        return false;
    bytes.resize(static_cast<size_t>(length));
    return length == 0 || file.Read(bytes.data(), bytes.size()) == static_cast<ssize_t>(length);
}

bool VantelleApp::LoadBitmapResource(wxBitmap& bitmap, const wxString& path, wxBitmapType type,
                                     bool addToMemoryFS)
{
    std::vector<char> bytes;
    if (ReadArchiveEntry(path, bytes)) {
        const wxImage image = DecodeImage(bytes, type);
        if (image.IsOk())
            bitmap = wxBitmap(image, -1);
    }
    if (!bitmap.IsOk() && ReadProgramFile(path, bytes)) {
        const wxImage image = DecodeImage(bytes, type);
        if (image.IsOk())
            bitmap = wxBitmap(image, -1);
    }
    if (bitmap.IsOk() && addToMemoryFS) {
        ReplaceableMemoryFiles::Forget(path);
        wxMemoryFSHandler::AddFile(path, bitmap, type);
    }
    return bitmap.IsOk();
}

bool VantelleApp::LoadImageResource(wxImage& image, const wxString& path, wxBitmapType type,
                                    bool addToMemoryFS)
{
    std::vector<char> bytes;
    if (ReadArchiveEntry(path, bytes)) {
        const wxImage decoded = DecodeImage(bytes, type);
        if (decoded.IsOk())
            image = decoded;
    }
    if (!image.IsOk() && ReadProgramFile(path, bytes)) {
        const wxImage decoded = DecodeImage(bytes, type);
        if (decoded.IsOk())
            image = decoded;
    }
    if (image.IsOk() && addToMemoryFS) {
        ReplaceableMemoryFiles::Forget(path);
        wxMemoryFSHandler::AddFile(path, image, type);
    }
    return image.IsOk();
}

bool VantelleApp::LoadTextResource(wxString& text, const wxString& path, bool addToMemoryFS)
{
    std::vector<char> bytes;
    if (!ReadArchiveEntry(path, bytes) && !ReadProgramFile(path, bytes))
        return false;
    text = BytesAsCharacters(bytes);
    if (addToMemoryFS) {
        // The bytes as they were: the text's one-byte-per-character form.
        ReplaceableMemoryFiles::Forget(path);
        wxMemoryFSHandler::AddFile(path, bytes.data(), bytes.size());
    }
    return true;
}

bool VantelleApp::ExtractResource(const wxString& path, const wxString& destination)
{
    std::vector<char> bytes;
    if (!ReadArchiveEntry(path, bytes))
        return false;
    wxFFile file(destination, wxT("wb"));
    if (!file.IsOpened())
        return false;
    const bool written = bytes.empty() || file.Write(bytes.data(), bytes.size()) == bytes.size();
    return file.Close() && written;
}

bool VantelleApp::SetLogFile(const wxString& path)
{
    m_logFile = path.empty() ? wxString() : ResolveAppPath(path);
    if (!m_logFile.empty() && wxFileName::FileExists(m_logFile))
        wxRemoveFile(m_logFile);
    return true;
}

bool VantelleApp::LogToFile(const wxString& line)
{
    if (m_logFile.empty())
        return false;
    wxFFile file(m_logFile, wxT("a"));
    if (!file.IsOpened())
        return false;
    const bool written = file.Write(line + wxT("\n"), wxConvUTF8);
    return file.Close() && written;
}

void VantelleApp::DisplayHelpSection(const wxString& section)
{
    if (m_helpController)
        m_helpController->DisplaySection(section);
}

wxString VantelleApp::JoinPath(const wxString& folder, const wxString& name)
{
    if (folder.empty())
        return name;
    return folder + wxT("/") + name;
}

VantelleApp* GetVantelleApp()
{
    return wxDynamicCast(wxTheApp, VantelleApp);
}

wxConfigBase* VantelleApp::OpenEarlierVersionConfig(const wxString& appName)
{
    const wxString path = GetUserConfigFile(appName, wxT("Vantelle Software"));
    if (!wxFileName::FileExists(path))
        return nullptr;
    std::unique_ptr<wxFileConfig> config(OpenSettingsFile(path));
    if (!config || config->ReadLong(wxT("Misc/LastUsedVersion"), 0) == 0)
        return nullptr;
    return config.release();
}
