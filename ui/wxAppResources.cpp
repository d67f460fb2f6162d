/*
 * Reads a named item into a byte buffer, turns it into a bitmap, icon, image or text, and on
 * request registers it in the in-memory file system. ReadArchiveEntry and ReadLooseFile do the
 * reading for all load methods and hold to the same size limit. Init has to come first: until then
 * there is no file system object and archive reads fail. The archive handler and the in-memory
 * files belong to the whole process, not to one object.
 */
#include "ui/wxAppResources.h"

#include "foundation/DisplayScaling.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_arc.h>
#include <wx/fs_mem.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/tokenzr.h>

wxIMPLEMENT_CLASS(wxAppResources, wxObject);

const size_t wxAppResources::kMaxResourceBytes = 256 * 1024 * 1024;

namespace {

// Handlers are registered for the whole process, so a second object or a repeated Init must not
// add another.
bool s_archiveHandlerAdded = false;

bool IsSeparator(wxChar c)
{
    return c == wxT('/') || c == wxT('\\');
}

// Replaces an earlier registration of the same name: the toolkit refuses a
// second file of one name with an error message.
class ResourceMemoryFiles : public wxMemoryFSHandler
{
public:
    // Deriving from the handler gives access to its protected table. The lookup comes first
    // because removing an unknown name logs an error.
    static void Forget(const wxString& name)
    {
        if (m_Hash.find(name) != m_Hash.end())
            RemoveFile(name);
    }
};

void RegisterBytes(const wxString& name, const void* data, size_t size)
{
    ResourceMemoryFiles::Forget(name);
    wxMemoryFSHandler::AddFile(name, data, size);
}

// Reads at most the limit; false when there is more, when the stream fails, or
// when it yields more than the size it announced (an archive entry can inflate
// to more than its header claims).
bool ReadAllCapped(wxInputStream& stream, std::vector<char>& bytes, size_t limit)
{
    bytes.clear();
    const wxFileOffset announced = stream.GetLength();
    // The announced size can only lower the limit: with 1000 announced, a read that yields 1200
    // bytes is refused. An unknown length leaves the caller's limit in force.
    if (announced != wxInvalidOffset && announced >= 0 && static_cast<unsigned long long>(announced) < limit)
        limit = static_cast<size_t>(announced);
    char buffer[65536];
    while (true) {
        stream.Read(buffer, sizeof buffer);
        const size_t got = stream.LastRead();
        if (got == 0)
            break;
        // The buffer never exceeds the limit, so the subtraction cannot wrap below zero.
        if (got > limit - bytes.size())
            return false;
        bytes.insert(bytes.end(), buffer, buffer + got);
        if (stream.Eof())
            break;
    }
    return stream.GetLastError() == wxSTREAM_NO_ERROR || stream.GetLastError() == wxSTREAM_EOF;
}

wxString DecodeText(const std::vector<char>& bytes)
{
    if (bytes.empty())
        return wxString();
    wxString text = wxString::FromUTF8(bytes.data(), bytes.size());
    // FromUTF8 returns an empty string for invalid input, and the bytes are known not to be empty
    // here. ISO 8859-1 has a character for each byte value, so a lone E9 becomes "é".
    if (text.empty())
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return text;
}

wxImage DecodeImage(const std::vector<char>& bytes, wxBitmapType type)
{
    wxImage image;
    if (bytes.empty())
        return image;
    // The stream reads straight from the vector without copying, so the bytes must outlive it.
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    wxLogNull quiet; // a failed decode is reported by the caller
    image.LoadFile(stream, type);
    return image;
}

} // namespace

wxAppResources::~wxAppResources()
{
    delete m_fileSystem;
}

bool wxAppResources::Init(const wxString& folder, const wxString& archive)
{
    m_resourceFolder = folder;
    m_archive = archive;
    // Allows Init to be called again with another folder or archive; the object owns its file
    // system.
    delete m_fileSystem;
    m_fileSystem = new wxFileSystem;
    if (!s_archiveHandlerAdded) {
        wxFileSystem::AddHandler(new wxArchiveFSHandler);
        s_archiveHandlerAdded = true;
    }
    return true;
}

wxString wxAppResources::GetFullPath(const wxString& name) const
{
    // Also protects the call of Last below, which needs a non-empty string.
    if (m_resourceFolder.empty())
        return name;
    const bool folderEnds = IsSeparator(m_resourceFolder.Last());
    const bool nameStarts = !name.empty() && IsSeparator(name[0]);
    // "res/" with "a.png" and "res" with "/a.png" are simply joined; "res" with "a.png" gets the
    // platform's separator between them.
    if (folderEnds || nameStarts)
        return m_resourceFolder + name;
    return m_resourceFolder + wxFILE_SEP_PATH + name;
}

wxString wxAppResources::GetArchivePath() const
{
    if (wxFileName(m_archive).IsAbsolute())
        return m_archive;
    return GetFullPath(m_archive);
}

wxString wxAppResources::GetArchiveURL() const
{
    return wxFileSystem::FileNameToURL(wxFileName(GetArchivePath()));
}

wxString wxAppResources::GetZipLocation(const wxString& name) const
{
    // For an archive data.zip and the name a.png the result ends in "data.zip#zip:a.png".
    return GetArchiveURL() + wxT("#zip:") + name;
}

bool wxAppResources::ReadArchiveEntry(const wxString& name, std::vector<char>& bytes) const
{
    if (!m_fileSystem || !wxFileExists(GetArchivePath()))
        return false;
    wxLogNull quiet; // a missing entry is an expected outcome, not an error to show
    std::unique_ptr<wxFSFile> file(m_fileSystem->OpenFile(GetZipLocation(name)));
    if (!file || !file->GetStream())
        return false;
    return ReadAllCapped(*file->GetStream(), bytes, kMaxResourceBytes);
}

wxString wxAppResources::LooseFilePath(const wxString& name) const
{
    // Archive names use either separator; the loose file uses the platform's.
    wxString relative = name;
    relative.Replace(wxT("\\"), wxT("/"));
    wxStringTokenizer parts(relative, wxT("/"));
    // Whole parts are compared, so "img\..\a.png" is refused even though it would stay in the
    // folder, while "a..b.png" passes.
    while (parts.HasMoreTokens())
        if (parts.GetNextToken() == wxT(".."))
            return wxString();
    return GetFullPath(relative);
}

bool wxAppResources::ReadLooseFile(const wxString& name, std::vector<char>& bytes) const
{
    const wxString path = LooseFilePath(name);
    if (path.empty() || !wxFileExists(path))
        return false;
    wxFile file(path);
    if (!file.IsOpened())
        return false;
    const wxFileOffset length = file.Length();
    // Checked before the buffer is sized, so an oversized file costs no memory.
    if (length < 0 || static_cast<unsigned long long>(length) > kMaxResourceBytes)
        return false;
    bytes.resize(static_cast<size_t>(length));
    return length == 0 || file.Read(bytes.data(), bytes.size()) == static_cast<ssize_t>(length);
}

void wxAppResources::FillBitmap(wxBitmap& bitmap, const wxString& name, wxBitmapType type,
                                const double* scaleThreshold) const
{
    std::vector<char> bytes;
    if (ReadArchiveEntry(name, bytes)) {
        wxImage image = DecodeImage(bytes, type);
        if (image.IsOk()) {
            // A factor equal to the threshold does not scale. Only the archive's picture is
            // scaled; a loose file keeps its own size.
            if (scaleThreshold && GetDisplayScaleFactor() > *scaleThreshold) {
                const wxSize scaled = ScaleSizeForDPI(image.GetSize());
                image.Rescale(scaled.x, scaled.y, wxIMAGE_QUALITY_HIGH);
            }
            bitmap = wxBitmap(image);
        }
    }
    // Logged even when the loose file then stands in.
    if (!bitmap.IsOk())
        wxLogError(wxT("Failed to load bitmap from resources: %s"), GetZipLocation(name));
    // Tried both when the entry could not be read and when its bytes could not be decoded; the
    // buffer is reused.
    if (!bitmap.IsOk() && ReadLooseFile(name, bytes)) {
        const wxImage image = DecodeImage(bytes, type);
        if (image.IsOk())
            bitmap = wxBitmap(image);
    }
}

namespace {

bool RegisterBitmap(const wxBitmap& bitmap, const wxString& name, wxBitmapType type, bool registerInMemory)
{
    if (bitmap.IsOk() && registerInMemory) {
        ResourceMemoryFiles::Forget(name);
        wxMemoryFSHandler::AddFile(name, bitmap, type);
    }
    // Reports whether the bitmap is valid, whether or not it was registered, so the loaders can
    // return it directly.
    return bitmap.IsOk();
}

} // namespace

bool wxAppResources::LoadBitmap(wxBitmap& bitmap, const wxString& name, wxBitmapType type,
                                bool registerInMemory)
{
    FillBitmap(bitmap, name, type, nullptr);
    return RegisterBitmap(bitmap, name, type, registerInMemory);
}

bool wxAppResources::LoadScaledBitmap(wxBitmap& bitmap, const wxString& name, wxBitmapType type,
                                      double threshold, bool registerInMemory)
{
    // A bitmap kept from before is still registered under the name when that is asked for.
    if (!bitmap.IsOk())
        FillBitmap(bitmap, name, type, &threshold);
    return RegisterBitmap(bitmap, name, type, registerInMemory);
}

bool wxAppResources::LoadIcon(wxIcon& icon, const wxString& name, wxBitmapType type, bool registerInMemory)
{
    std::vector<char> bytes;
    if (ReadArchiveEntry(name, bytes)) {
        const wxImage image = DecodeImage(bytes, type);
        if (image.IsOk())
            icon.CopyFromBitmap(wxBitmap(image));
    }
    if (!icon.IsOk() && ReadLooseFile(name, bytes)) {
        const wxImage image = DecodeImage(bytes, type);
        if (image.IsOk())
            icon.CopyFromBitmap(wxBitmap(image));
    }
    // The in-memory file system takes images and bitmaps, so the icon is converted back; the
    // return value is not needed, as the icon itself is tested below.
    if (icon.IsOk())
        RegisterBitmap(wxBitmap(icon), name, type, registerInMemory);
    return icon.IsOk();
}

bool wxAppResources::LoadImage(wxImage& image, const wxString& name, wxBitmapType type, bool registerInMemory)
{
    std::vector<char> bytes;
    if (ReadArchiveEntry(name, bytes))
        image = DecodeImage(bytes, type);
    if (!image.IsOk() && ReadLooseFile(name, bytes))
        image = DecodeImage(bytes, type);
    if (image.IsOk() && registerInMemory) {
        ResourceMemoryFiles::Forget(name);
        wxMemoryFSHandler::AddFile(name, image, type);
    }
    return image.IsOk();
}

bool wxAppResources::LoadText(wxString& text, const wxString& name, bool registerInMemory)
{
    std::vector<char> bytes;
    // The loose file is read only if the archive read fails; an empty entry counts as found and
    // gives an empty text.
    if (!ReadArchiveEntry(name, bytes) && !ReadLooseFile(name, bytes))
        return false;
    text = DecodeText(bytes);
    if (registerInMemory) {
        // As UTF-8: the toolkit's text form would drop what Latin-1 cannot hold.
        const wxScopedCharBuffer utf8 = text.utf8_str();
        RegisterBytes(name, utf8.data(), utf8.length());
    }
    return true;
}

bool wxAppResources::ExtractFile(const wxString& name, const wxString& destination)
{
    std::vector<char> bytes;
    // Reading comes first, so a missing entry leaves an existing destination file untouched; after
    // that the file is overwritten.
    if (!ReadArchiveEntry(name, bytes))
        return false;
    wxFile file;
    if (!file.Create(destination, true))
        return false;
    // An empty entry succeeds with an empty file.
    return bytes.empty() || file.Write(bytes.data(), bytes.size()) == bytes.size();
}

bool wxAppResources::ReadLines(const wxString& name, wxArrayString& lines)
{
    // Cleared before reading, so a failure leaves the list empty rather than with old lines.
    lines.Clear();
    std::vector<char> bytes;
    if (!ReadArchiveEntry(name, bytes))
        return false;
    wxStringTokenizer tokens(DecodeText(bytes), wxT("\n"), wxTOKEN_RET_EMPTY_ALL);
    while (tokens.HasMoreTokens()) {
        wxString line = tokens.GetNextToken();
        // Accepts both line endings: "one\r\n\r\ntwo\n" gives "one" and "two", since the middle
        // line is empty once its \r is gone.
        if (line.EndsWith(wxT("\r")))
            line.RemoveLast();
        if (!line.empty())
            lines.Add(line);
    }
    return true;
}
