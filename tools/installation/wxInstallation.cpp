/*
 * Finds, unpacks and records distributions using local paths alone. DownloadDistributions and
 * FindVersionFiles both take a fresh folder from MakeWorkFolder, bring information files into it
 * through FetchFile, and hand on what they learn; OpenInfoFile then parses such copies under the
 * same size limit. The methods are static and share no state, so results travel through the
 * caller's arrays. Version files found by FindVersionFiles stay on disk until the caller passes
 * them to RemoveFiles, which knows a work folder by kWorkFolderPrefix. Failures come back as
 * return values.
 */
#include "tools/installation/wxInstallation.h"

#include "foundation/AppFolders.h"
#include "foundation/CheckedZipReader.h"
#include "foundation/PathUtils.h"

#include <wx/busyinfo.h>
#include <wx/dir.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/progdlg.h>
#include <wx/textfile.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

#include <memory>

#include <cstdlib>

#include <sys/stat.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxInstallation, wxObject);

namespace {

// The local path an address names, or empty for one that is not on this computer.
wxString LocalPathOf(const wxString& address)
{
    // Only the test ignores case, so "FILE:" works too; the address itself goes on unchanged
    // because the case of a path can matter.
    if (address.Lower().StartsWith(wxS("file:")))
        return wxFileSystem::URLToFileName(address).GetFullPath();
    // A bare path must be absolute: "mirror/index" gives an empty result and so counts as out of
    // reach.
    if (address.StartsWith(wxS("/")))
        return address;
    return wxString();
}

// A file name the index may list: one in the site's own folder.
bool IsPlainFileName(const wxString& name)
{
    // "setup.zip" passes, while "../setup.zip" and "sub\setup.zip" fail on their separators, so a
    // listed name cannot lead out of the site's folder.
    return !name.empty() && name != wxS(".") && name != wxS("..") && name.find_first_of(wxS("/\\")) == wxString::npos;
}

// A configuration read from a local file only, without expanding variables.
std::unique_ptr<wxFileConfig> OpenInfoFile(const wxString& path)
{
    if (!wxFileName::FileExists(path))
        return nullptr;
    // The size is tested before parsing because wxFileConfig loads the whole file into memory. A
    // file of exactly 1048576 bytes still passes.
    const wxULongLong size = wxFileName::GetSize(path);
    if (size == wxInvalidSize || size > wxULongLong(wxInstallation::kMaxInfoFileBytes))
        return nullptr;
    wxFileInputStream stream(path);
    if (!stream.IsOk())
        return nullptr;
    wxLogNull quiet;
    auto config = std::make_unique<wxFileConfig>(stream, wxConvAuto());
    // Otherwise Read would replace "$HOME" inside a value by the user's own home folder.
    config->SetExpandEnvVars(false);
    return config;
}

// True only when a dialog is there and its Update reports Cancel; without a dialog the work cannot
// be stopped.
bool Refused(wxProgressDialog* progress, size_t index, const wxString& name)
{
    return progress && !progress->Update(static_cast<int>(index), wxString::Format(_("Writing %s"), name));
}

// A program unpacked from an archive must stay runnable: the execute bits the archiver recorded are
// added to what the file was made with. Nothing beyond 0755 is taken, so an archive can make no file
// set-uid, set-gid or writable by others.
bool KeepExecuteBits(const wxString& path, wxUint32 unixMode)
{
    // A recorded mode of 0644 gives 0 here and the file keeps the mode it was made with.
    const mode_t execute = mode_t(unixMode & 0111);
    if (execute == 0)
        return true;
    struct stat status;
    if (stat(path.fn_str(), &status) != 0)
        return false;
    // For a file made as 0664 and a recorded 0755: 0664 | 0111 is 0775, and the mask brings it to
    // 0755, dropping write access for the group.
    const mode_t mode = (status.st_mode | execute) & 0755;
    return chmod(path.fn_str(), mode) == 0;
}

// A value as one line: its text comes from outside information files, and a line break in it would
// add keys or groups of its own to the file written.
wxString OneLine(const wxString& value)
{
    // Control characters and the Unicode line and paragraph separators are dropped, not replaced:
    // "A", a line break and "open=x" become "Aopen=x", which stays part of one value.
    wxString line;
    for (wxUniChar c : value)
        if (c.GetValue() >= 0x20 && c.GetValue() != 0x7F && !(c.GetValue() >= 0x80 && c.GetValue() < 0xA0) &&
            c.GetValue() != 0x2028 && c.GetValue() != 0x2029)
            line << c;
    return line;
}

// MakeWorkFolder and RemoveFiles must agree on this prefix, or work folders would be left behind.
const wxString kWorkFolderPrefix = wxS("Installation-");

} // namespace

wxString wxInstallation::MakeWorkFolder()
{
    const wxString base = GetPrivateTemporaryFolder();
    if (base.empty())
        return wxString();
    // mkdtemp overwrites the six X in place, so it needs a writable buffer, and the final name is
    // read back from that buffer.
    wxCharBuffer name = AppendPathComponent(base, kWorkFolderPrefix + wxS("XXXXXX")).fn_str();
    // mkdtemp makes the folder with mode 0700 under a name nobody else holds.
    if (!mkdtemp(name.data()))
        return wxString();
    return wxString(name.data(), *wxConvFileName);
}

bool wxInstallation::ReadDistributionFile(wxDistribution& distribution, const wxString& path, const wxString& group)
{
    std::unique_ptr<wxFileConfig> config = OpenInfoFile(path);
    return config && distribution.Read(*config, group);
}

bool wxInstallation::FetchFile(const wxString& address, const wxString& file, wxFileOffset maxBytes)
{
    const wxString source = LocalPathOf(address);
    if (source.empty() || !wxFileName::FileExists(source))
        return false;
    // The limit is tested on the source, so a file that is too large is never copied.
    if (maxBytes > 0) {
        const wxULongLong size = wxFileName::GetSize(source);
        if (size == wxInvalidSize || size > wxULongLong(maxBytes))
            return false;
    }
    wxLogNull quiet;
    return wxCopyFile(source, file, true);
}

bool wxInstallation::DownloadDistributions(const wxString& site, const wxString& indexName,
                                           const wxString& extensions, wxDistributionArray& distributions,
                                           wxWindow* parent)
{
    wxString base = site;
    while (base.EndsWith(wxS("/")))
        base.RemoveLast();
    // Without a site the index would be looked for at the root of the file system.
    if (base.empty() || base.Lower() == wxS("file:") || base.Lower() == wxS("file:/"))
        return false;
    wxWindowDisabler disabler;
    wxBusyInfo busy(_("Checking web site for updates..."), parent ? parent : (wxTheApp ? wxTheApp->GetTopWindow() : nullptr));
    const wxString temporary = MakeWorkFolder();
    if (temporary.empty())
        return false;
    const wxString localIndex = AppendPathComponent(temporary, indexName);
    if (!FetchFile(base + wxS("/") + indexName, localIndex, kMaxInfoFileBytes) || !wxFileName::FileExists(localIndex)) {
        // RemoveFiles looks at the path's folder even if the index was never written, so the empty
        // work folder goes too.
        RemoveFiles(wxArrayString(1, &localIndex));
        return false;
    }

    wxArrayString kept;
    // An index that was fetched but cannot be opened as a configuration leaves the list empty, and
    // the result is still true.
    if (std::unique_ptr<wxFileConfig> index = OpenInfoFile(localIndex)) {
        index->SetPath(wxS("/Distributions"));
        wxString key;
        long cookie = 0;
        // Only the values matter; the key names are not looked at.
        for (bool more = index->GetFirstEntry(key, cookie); more; more = index->GetNextEntry(key, cookie)) {
            const wxString value = index->Read(key, wxString());
            if (IsPlainFileName(value) && extensions.Contains(GetFileExtension(value)))
                kept.Add(value);
        }
    }
    for (const wxString& value : kept) {
        const wxString package = base + wxS("/") + value;
        const wxString localInfo = AppendPathComponent(temporary, value + wxS(".inf"));
        // A package without a usable information file is left out; the others still count.
        if (!FetchFile(package + wxS(".inf"), localInfo, kMaxInfoFileBytes))
            continue;
        wxDistribution distribution;
        if (ReadDistributionFile(distribution, localInfo, wxS("Info"))) {
            distribution.SetLocation(package);
            distributions.Add(distribution);
        }
        wxLogNull quiet;
        // Each copy is removed at once, so that the index is the last file in the folder when
        // RemoveFiles tries to delete it.
        wxRemoveFile(localInfo);
    }
    RemoveFiles(wxArrayString(1, &localIndex));
    return true;
}

bool wxInstallation::UnarchiveZip(const wxString& archive, const wxString& folder, wxProgressDialog* progress)
{
    CheckedZipReader reader;
    if (!reader.OpenFile(archive)) {
        wxLogDebug(wxS("%s"), reader.GetError());
        return false;
    }
    const std::vector<CheckedZipEntry>& entries = reader.GetEntries();
    for (size_t i = 0; i < entries.size(); ++i) {
        const CheckedZipEntry& entry = entries[i];
        // Folders are made when a file needs them, so an empty folder in the archive is not
        // created.
        if (entry.m_isFolder)
            continue;
        if (Refused(progress, i, entry.m_name))
            return false;
        // The entry is read completely before Create truncates the target, so a damaged entry does
        // not destroy an existing file.
        std::vector<unsigned char> bytes;
        if (!reader.ReadEntry(i, bytes))
            return false;
        const wxString target = AppendPathComponent(folder, entry.m_name);
        const wxString targetFolder = wxPathOnly(target);
        if (!wxDirExists(targetFolder) && !CreateDirectories(targetFolder))
            return false;
        wxLogNull quiet;
        wxFile file;
        // Close is checked as well because a write error may show only then. An empty entry needs
        // no Write.
        if (!file.Create(target, true) || (!bytes.empty() && file.Write(bytes.data(), bytes.size()) != bytes.size()) ||
            !file.Close())
            return false;
        if (!KeepExecuteBits(target, entry.m_unixMode))
            return false;
    }
    return true;
}

size_t wxInstallation::CountArchiveEntries(const wxString& archive)
{
    // Folder entries are counted too, which matches the index that UnarchiveZip gives the progress
    // dialog.
    CheckedZipReader reader;
    return reader.OpenFile(archive) ? reader.GetEntries().size() : 0;
}

bool wxInstallation::CopyFiles(const wxString& baseFolder, const wxArrayString& files, const wxString& destination,
                               wxProgressDialog* progress)
{
    return CopyFilesRelative(baseFolder, files, destination, progress);
}

bool wxInstallation::FindVersionFiles(const wxString& folder, wxArrayString& archives, wxArrayString& versionFiles,
                                      const wxString& pattern, const wxArrayString& candidates)
{
    wxArrayString found;
    if (wxDirExists(folder)) {
        wxLogNull quiet;
        wxDir dir(folder);
        wxString name;
        for (bool more = dir.IsOpened() && dir.GetFirst(&name, pattern, wxDIR_FILES); more; more = dir.GetNext(&name))
            found.Add(AppendPathComponent(folder, name));
    }
    // wxDir promises no order, and the numbers in the target names depend on it.
    found.Sort();
    if (found.empty())
        return false;
    const wxString temporary = MakeWorkFolder();
    if (temporary.empty())
        return false;
    for (size_t n = 0; n < found.size(); ++n) {
        const wxString& archive = found[n];
        // The number is the position among all matches, so when the second of three archives has
        // no information, version_1 and version_3 are written.
        const wxString target = AppendPathComponent(temporary, wxString::Format(wxS("version_%d.inf"), int(n + 1)));
        bool taken = false;
        wxLogNull quiet;
        const wxString beside = archive + wxS(".inf");
        // An existing file beside the archive decides alone: if it cannot be fetched, the archive
        // is not opened instead.
        if (wxFileName::FileExists(beside)) {
            taken = FetchFile(beside, target, kMaxInfoFileBytes);
        } else {
            CheckedZipReader reader;
            if (reader.OpenFile(archive)) {
                for (const wxString& candidate : candidates) {
                    std::vector<unsigned char> bytes;
                    if (reader.FindEntry(candidate) < 0)
                        continue;
                    if (reader.ReadEntry(candidate, bytes, size_t(kMaxInfoFileBytes))) {
                        wxFile file;
                        taken = file.Create(target, true) &&
                                (bytes.empty() || file.Write(bytes.data(), bytes.size()) == bytes.size()) &&
                                file.Close();
                    }
                    // The first candidate present ends the search even when reading it failed.
                    break;
                }
            }
        }
        if (taken) {
            archives.Add(archive);
            versionFiles.Add(target);
        }
    }
    if (archives.empty()) {
        wxLogNull quiet;
        wxRmdir(temporary);
    }
    return !archives.empty();
}

bool wxInstallation::RemoveFiles(const wxArrayString& files)
{
    wxLogNull quiet;
    for (const wxString& file : files)
        if (wxFileName::FileExists(file))
            wxRemoveFile(file);
    // wxRmdir leaves a folder that still holds something.
    for (const wxString& file : files) {
        // Files are all deleted before any folder is tried, and the prefix test keeps an ordinary
        // folder from being removed just because it became empty.
        const wxString folder = wxPathOnly(file);
        if (wxFileName(folder).GetFullName().StartsWith(kWorkFolderPrefix) && wxDirExists(folder))
            wxRmdir(folder);
    }
    return true;
}

bool wxInstallation::WriteTextFile(const wxString& path, const wxString& text)
{
    wxLogNull quiet;
    wxTempFile file;
    // wxTempFile writes to a temporary file that takes the place of the old one at Commit; if a
    // step fails before that, the old file remains.
    return file.Open(path) && file.Write(text, wxConvUTF8) && file.Commit();
}

bool wxInstallation::WriteAutorunFile(const wxString& path, const wxString& open, const wxString& icon,
                                      const wxString& label)
{
    const wxString eol = wxTextFile::GetEOL();
    wxString text = wxS("[autorun]") + eol;
    if (!open.empty())
        text << wxS("open=") << OneLine(open) << eol;
    if (!icon.empty())
        text << wxS("icon=") << OneLine(icon) << eol;
    if (!label.empty())
        text << wxS("label=") << OneLine(label) << eol;
    return WriteTextFile(path, text);
}

bool wxInstallation::WriteStartupSettings(const wxString& path, const wxString& configLocation,
                                          bool runningFromExternalDrive, const wxString& drive)
{
    const wxString eol = wxTextFile::GetEOL();
    wxString text = wxS("[Settings]") + eol;
    text << wxS("ConfigLocation=") << OneLine(configLocation) << eol;
    text << wxS("RunningFromExternalDrive=") << (runningFromExternalDrive ? wxS("1") : wxS("0")) << eol;
    if (!drive.empty())
        text << wxS("ExternalDrive=") << OneLine(drive) << eol;
    return WriteTextFile(path, text);
}
