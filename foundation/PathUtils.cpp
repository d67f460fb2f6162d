/*
 * Converts, splits, joins and compares paths as text, and on disk looks up, lists, copies, deletes
 * and probes files and folders. Many entry points first turn backslashes into forward slashes and
 * then hand over to helpers in the unnamed namespaces, which expect that form. The recursive walks
 * list a folder through one helper, build child paths through another, and carry a set of device
 * and inode numbers that the outermost call creates, so that a link leading back up the tree ends
 * the walk. Failures come back as false or an empty string, in some copies with an error text or a
 * log line as well.
 */
#include "foundation/PathUtils.h"

#include "foundation/AccentFolding.h"
#include "foundation/PlatformFiles.h"
#include "foundation/SafeSave.h"

#include <wx/config.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filehistory.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/progdlg.h>
#include <wx/stdpaths.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace quobe {

// Works on the text alone and changes nothing on a second pass, so a function may convert a path
// that its caller has already converted.
wxString ToNativeSeparators(const wxString& path)
{
    wxString native = path;
    native.Replace(wxT("\\"), wxT("/"));
    return native;
}

} // namespace quobe

using quobe::ToNativeSeparators;

namespace {

// Both kinds count, because some callers test a path before its separators have been converted.
bool IsSeparator(wxUniChar c)
{
    return c == '/' || c == '\\';
}

// Compares characters only: "/books2" has the prefix "/books" here. LiesBelow adds the test for a
// component boundary.
bool SamePrefix(const wxString& path, const wxString& prefix)
{
    if (prefix.length() > path.length())
        return false;
    wxString head = path.Left(prefix.length());
    return wxFileName::IsCaseSensitive() ? head == prefix : head.IsSameAs(prefix, false);
}

// Whether the path lies below the folder, a whole component at a time: the
// folder /books does not hold /books2/a. Both use native separators. The rest
// after the folder, without its leading separator, goes to rest.
bool LiesBelow(const wxString& path, const wxString& folder, wxString* rest)
{
    // A folder is not below itself, and an empty folder holds nothing. The length test also
    // guarantees that path[folder.length()] in the next step exists.
    if (folder.empty() || folder.length() >= path.length() || !SamePrefix(path, folder))
        return false;
    // With the folder "/books" the character at index 6 must be the separator, so "/books/a/b.txt"
    // passes and gives the rest "a/b.txt". A folder given as "/books/" already ends at a boundary
    // and needs no such test.
    if (!folder.EndsWith(wxT("/")) && path[folder.length()] != '/')
        return false;
    if (rest) {
        *rest = path.Mid(folder.length());
        if (rest->StartsWith(wxT("/")))
            rest->erase(0, 1);
    }
    return true;
}

// lstat looks at the link itself, where stat and wxDirExists follow it to its target. A path that
// cannot be examined counts as no link.
bool IsSymbolicLink(const wxString& path)
{
    struct stat info;
    return ::lstat(path.fn_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

using FileId = std::pair<dev_t, ino_t>;

// Device and inode together name one folder whatever path leads to it. stat follows links, so a
// link and its target give the same pair, which is what the tree walks rely on to notice a loop.
// On failure id keeps its value.
bool GetFileId(const wxString& path, FileId& id)
{
    struct stat info;
    if (::stat(path.fn_str(), &info) != 0)
        return false;
    id = FileId(info.st_dev, info.st_ino);
    return true;
}

// The absolute path with symbolic links resolved as far as the path exists,
// and "." and ".." taken out of the part that does not exist yet.
wxString ResolvedPath(const wxString& path)
{
    wxFileName name = wxFileName::DirName(path);
    name.MakeAbsolute();
    wxArrayString missing;
    // realpath needs a path that exists, so missing components are peeled off the end and put back
    // afterwards. For "/a/b/new/sub" where only "/a/b" exists, inserting at index 0 collects
    // "new", "sub" in their original order.
    while (name.GetDirCount() > 0 && !name.DirExists()) {
        missing.Insert(name.GetDirs().Last(), 0);
        name.RemoveLastDir();
    }
    wxString existing = name.GetPath();
    if (existing.empty())
        existing = wxT("/");
    // With a null buffer realpath allocates the result, which has to be released with free. If it
    // fails, the unresolved path is used.
    if (char* real = ::realpath(existing.fn_str(), nullptr)) {
        existing = wxString(real, *wxConvFileName);
        std::free(real);
    }
    wxFileName resolved = wxFileName::DirName(existing);
    for (const wxString& component : missing)
        resolved.AppendDir(component);
    resolved.Normalize(wxPATH_NORM_DOTS);
    return resolved.GetPath();
}

// Whether a copy of the source folder into the destination would reach into
// itself.
bool IsSameOrInside(const wxString& destination, const wxString& source)
{
    // Both sides are resolved first, since a destination reached through a link can lie inside the
    // source although the two texts share no prefix. The destination need not exist yet.
    wxString inner = ResolvedPath(destination);
    wxString outer = ResolvedPath(source);
    return inner == outer || LiesBelow(inner, outer, nullptr);
}

// The names of a folder's entries; false when it cannot be opened.
bool ListEntries(const wxString& folder, const wxString& pattern, int flags, wxArrayString& names)
{
    // Testing first spares the error that wxDir logs when it is asked to open a folder that is not
    // there.
    if (!wxDirExists(folder))
        return false;
    wxDir dir(folder);
    if (!dir.IsOpened())
        return false;
    wxString name;
    // Names are appended without their folder, and what the array held before stays. The flags
    // choose between files, folders and hidden entries.
    for (bool found = dir.GetFirst(&name, pattern, flags); found; found = dir.GetNext(&name))
        names.Add(name);
    return true;
}

wxString Join(const wxString& folder, const wxString& name)
{
    return AppendPathComponent(folder, name, wxT("/"));
}

// The first variable that is set and not empty wins, in the order TMPDIR, TMP, TEMP, and its value
// is returned without a check that the folder exists. Without one, the C library's P_tmpdir is
// used if it exists, else the current folder.
wxString TempFolderFromEnvironment()
{
    for (const wxChar* variable : {wxT("TMPDIR"), wxT("TMP"), wxT("TEMP")}) {
        wxString value;
        if (wxGetEnv(variable, &value) && !value.empty())
            return value;
    }
    if (wxDirExists(wxT(P_tmpdir)))
        return wxT(P_tmpdir);
    return wxT(".");
}

} // namespace

// Output pointers may be null for parts the caller does not want. Backslashes are converted only
// when the format resolves to Unix, so a path split under another format keeps its own separators.
// The result is always true.
bool SplitFilePath(const wxString& path, wxString* folder, wxString* name, wxString* extension,
                   wxPathFormat format)
{
    wxString source = wxFileName::GetFormat(format) == wxPATH_UNIX ? ToNativeSeparators(path) : path;
    wxString ext;
    wxFileName::SplitPath(source, folder, name, &ext, format);
    // Such "extensions" are the tail of a descriptive name ("report v1.final copy",
    // "notes.2-3"), not a file type.
    if (ext.find_first_of(wxT("\" -")) != wxString::npos)
        ext.clear();
    if (extension)
        *extension = ext;
    return true;
}

// Gives the last extension without its dot: "gz" for "archive.tar.gz". A leading dot starts a
// hidden name, not an extension, so ".profile" gives an empty string. Unlike SplitFilePath it
// keeps extensions that contain blanks or hyphens.
wxString GetFileExtension(const wxString& path)
{
    wxString extension;
    wxFileName::SplitPath(ToNativeSeparators(path), nullptr, nullptr, &extension);
    return extension;
}

// The extension is passed without a dot and case is ignored. An empty one matches a path that has
// no extension.
bool HasFileExtension(const wxString& path, const wxString& extension)
{
    return GetFileExtension(path).IsSameAs(extension, false);
}

bool RemoveFileExtension(wxString& path, const wxString& filter)
{
    wxString extension = GetFileExtension(path);
    if (extension.empty())
        return false;
    // The filter is searched as plain text with case respected: with the filter "html", "a.txt"
    // stays as it is and the result is false. An empty filter accepts every extension.
    if (!filter.empty() && filter.find(extension) == wxString::npos)
        return false;
    // A non-empty extension proves that the last dot of the path is the one in front of it, so
    // rfind cannot hit a dot in a folder name.
    path.erase(path.rfind('.'));
    return true;
}

// The extension is expected in lower case and without a dot, because only the current one is
// lowered for the comparison. With "htm", "Page.HTM" stays unchanged, "page.txt" becomes
// "page.htm" and "page" becomes "page.htm".
void EnsureFileExtension(wxString& path, const wxString& extension)
{
    if (path.empty())
        return;
    wxString current = GetFileExtension(path);
    if (!current.empty() && current.Lower() == extension)
        return;
    if (!current.empty())
        path.erase(path.rfind('.'));
    path += wxT(".") + extension;
}

// Takes off one separator at most, so "/" becomes empty and "a//" becomes "a/". The result is true
// whether or not anything was removed.
bool RemoveTrailingSeparator(wxString& path)
{
    if (!path.empty() && IsSeparator(path.Last()))
        path.RemoveLast();
    return true;
}

bool SplitPathVolume(const wxString& path, wxString* rest, wxString* volume)
{
    wxString vol;
    wxString remainder;
    wxFileName::SplitVolume(ToNativeSeparators(path), &vol, &remainder);
    // The toolkit returns a drive letter without its colon. It is put back so that volume and rest
    // can be joined again; longer volume names stay as they are.
    if (vol.length() == 1)
        vol += wxT(":");
    if (rest)
        *rest = remainder;
    if (volume)
        *volume = vol;
    return true;
}

bool GetPathVolume(const wxString& path, wxString& volume)
{
    volume = wxFileName(ToNativeSeparators(path)).GetVolume();
    if (volume.length() == 1)
        volume += wxT(":");
    return !volume.empty();
}

bool HasWildcards(const wxString& text)
{
    return text.find_first_of(wxT("*?")) != wxString::npos;
}

// An empty side yields the other one unchanged, so no separator appears at the start or end. Where
// either side already brings a separator the two are only concatenated: "a/" and "b" give "a/b",
// while "a/" and "/b" give "a//b".
wxString AppendPathComponent(const wxString& folder, const wxString& name, const wxString& separator)
{
    if (folder.empty())
        return name;
    if (name.empty())
        return folder;
    if (IsSeparator(folder.Last()) || IsSeparator(name[0]))
        return folder + name;
    // A backslash as separator stands for whatever the platform uses; any other text is inserted
    // as given.
    wxString sep = separator == wxT("\\") ? wxString(wxFILE_SEP_PATH) : separator;
    return folder + sep + name;
}

bool IsAbsolutePath(const wxString& path)
{
    if (path.empty())
        return false;
    if (IsSeparator(path[0]))
        return true;
    // A drive letter with a colon counts as absolute on every platform, so that a path such as
    // "C:/books/a.txt" is not hung below a base folder. Only ASCII letters qualify.
    wxUniChar first = path[0];
    bool letter = (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
    return letter && path.length() >= 2 && path[1] == ':';
}

// Joins text only: "." and ".." stay in the result and nothing is looked up on disk. Empty and
// already absolute paths come back with converted separators.
wxString MakeAbsolutePath(const wxString& path, const wxString& baseFolder)
{
    wxString native = ToNativeSeparators(path);
    if (native.empty() || IsAbsolutePath(native))
        return native;
    return ToNativeSeparators(baseFolder) + wxT("/") + native;
}

bool MakeRelativePath(const wxString& path, const wxString& baseFolder, wxString& relative)
{
    wxString native = ToNativeSeparators(path);
    wxString base = ToNativeSeparators(baseFolder);
    if (native.empty())
        return false;
    wxString rest;
    // The common case is settled by text alone. Otherwise wxFileName does the work and may climb:
    // "/b/y/a.txt" seen from "/b/x" becomes "../y/a.txt". On false, relative is left untouched.
    if (!base.empty() && native.StartsWith(base + wxT("/"), &rest)) {
        relative = rest;
        return true;
    }
    wxFileName name(native);
    if (!name.MakeRelativeTo(base))
        return false;
    relative = name.GetFullPath();
    return true;
}

// Never climbs out of the base folder, unlike MakeRelativePath: a path that is not below it comes
// back whole and absolute.
wxString MakePathRelativeToFolder(const wxString& path, const wxString& baseFolder)
{
    wxString native = ToNativeSeparators(path);
    if (native.empty() || !IsAbsolutePath(native))
        return native;
    wxString rest;
    if (LiesBelow(native, ToNativeSeparators(baseFolder), &rest))
        return rest;
    return native;
}

bool RelocatePath(const wxString& path, wxString& newPath, const wxString& newRoot, const wxString& oldRoot,
                  bool asFile)
{
    wxString native = ToNativeSeparators(path);
    if (native.empty() || !IsAbsolutePath(native) || newRoot.empty() || oldRoot.empty())
        return false;
    wxString old = ToNativeSeparators(oldRoot);
    // A one-character root ("/", a bare drive letter) would relocate everything.
    if (old.length() == 1)
        return false;
    wxString rest;
    if (!LiesBelow(native, old, &rest))
        return false;
    // With the old root "/old" and the new root "/new", "/old/books/a.txt" becomes
    // "/new/books/a.txt". newPath is set even when the next line finds nothing there and returns
    // false, so callers must go by the result.
    newPath = ToNativeSeparators(AppendPathComponent(newRoot, rest, wxT("/")));
    return asFile ? wxFileExists(newPath) : wxDirExists(newPath);
}

// Some characters vanish and others turn into underscores. With dots kept and spaces not, "My
// (new) book's.txt" becomes "My__new__books.txt". A name made only of removed characters gives an
// empty string, which the caller has to handle.
wxString MakeSafeFilename(const wxString& name, bool keepSpaces, bool keepDots, bool keepNonAscii)
{
    static const wxString removed = wxT("\\/\"',");
    static const wxString underscored = wxT("()*?%$!{}[]+~#:;@<>|&^`");
    wxString safe;
    safe.reserve(name.length());
    for (wxUniChar c : name) {
        if (removed.Find(c) != wxNOT_FOUND)
            continue;
        // Control characters, and the invisible format characters that reorder or join text, never
        // belong in a name a reader or a listing shows.
        const wxUint32 code = c.GetValue();
        const bool invisible = code < 32 || (code >= 127 && code < 160) || (code >= 0x200B && code <= 0x200F) ||
                               (code >= 0x202A && code <= 0x202E) || (code >= 0x2060 && code <= 0x206F) ||
                               code == 0xFEFF;
        bool replace = (c == ' ' && !keepSpaces) || (c == '.' && !keepDots) ||
                       underscored.Find(c) != wxNOT_FOUND || invisible;
        safe += replace ? wxUniChar('_') : c;
    }
    if (!keepNonAscii) {
        // Accents have to go before the loop, which overwrites the remaining characters above 128
        // with underscores and would leave nothing to strip.
        safe = StripAccents(safe, false);
        for (wxString::iterator it = safe.begin(); it != safe.end(); ++it) {
            if ((*it).GetValue() > 128)
                *it = '_';
        }
    }
    // "." and ".." name the folder and its parent, not a file in it.
    if (!safe.empty() && safe.find_first_not_of('.') == wxString::npos)
        safe.Replace(wxT("."), wxT("_"));
    return safe;
}

// Nine printable characters and the control characters 1 to 31, 40 in all. Both separators are
// among them, so the set suits a single name and not a path.
wxString GetForbiddenFilenameChars()
{
    wxString chars = wxT("*?\\/:\"<>|");
    for (wxChar c = 1; c <= 31; ++c)
        chars += c;
    return chars;
}

bool HasForbiddenFilenameChars(const wxString& name)
{
    return name.find_first_of(GetForbiddenFilenameChars()) != wxString::npos;
}

bool FolderExists(const wxString& path)
{
    return !path.empty() && wxDirExists(ToNativeSeparators(path));
}

bool FolderOrDriveExists(const wxString& path)
{
    if (path.empty())
        return false;
    // With the separator added, a bare drive such as "C:" is tested as its root folder.
    return FolderExists(IsSeparator(path.Last()) ? path : path + wxT("/"));
}

bool IsWritableFolder(const wxString& path)
{
    return FolderExists(path) && wxIsWritable(ToNativeSeparators(path));
}

// Not the opposite of IsWritableFolder: for a folder that does not exist both are false.
bool IsReadOnlyFolder(const wxString& path)
{
    return FolderExists(path) && !wxIsWritable(ToNativeSeparators(path));
}

// Really writes a byte instead of asking for permissions, so a full disk is noticed too.
bool CanWriteToFolder(const wxString& folder)
{
    if (!FolderExists(folder))
        return false;
    wxLogNull noLog;
    // A probe of its own: a user's file that happens to carry the probe's name
    // must not be overwritten and removed.
    wxString probe = quobe::platform::CreateUniqueFile(ToNativeSeparators(folder), wxT("test"));
    if (probe.empty())
        return false;
    bool written = false;
    {
        wxFFile file(probe, wxT("w"));
        // The byte may sit in the stdio buffer until it is flushed or closed, so those results
        // count as well. The enclosing block ends the file object before the probe is deleted.
        written = file.IsOpened() && file.Write("x", 1) == 1 && file.Flush() && file.Close();
    }
    wxRemoveFile(probe);
    return written;
}

// False for a missing file as well, so false does not mean that the file can be written.
bool IsReadOnlyFile(const wxString& path)
{
    return !path.empty() && wxFileExists(path) && ::access(path.fn_str(), W_OK) != 0;
}

namespace {

// Looks through a folder's own files before going down. The visited set keeps each folder for the
// whole search, since a second visit by another path could find nothing new.
bool FindInTree(const wxString& folder, const wxString& fileName, std::set<FileId>& visited)
{
    FileId id;
    if (!GetFileId(folder, id) || !visited.insert(id).second)
        return false; // a link back into the tree: already searched
    wxArrayString files;
    ListEntries(folder, wxT("*"), wxDIR_FILES | wxDIR_HIDDEN, files);
    for (const wxString& name : files) {
        // The name is compared exactly rather than passed as the listing pattern, where "*" or "?"
        // in it would act as wildcards.
        if (name == fileName && wxFileExists(Join(folder, name)))
            return true;
    }
    wxArrayString folders;
    ListEntries(folder, wxT("*"), wxDIR_DIRS | wxDIR_HIDDEN, folders);
    for (const wxString& name : folders) {
        if (FindInTree(Join(folder, name), fileName, visited))
            return true;
    }
    return false;
}

} // namespace

bool FileExistsInTree(const wxString& folder, const wxString& fileName)
{
    std::set<FileId> visited;
    return !fileName.empty() && FindInTree(ToNativeSeparators(folder), fileName, visited);
}

namespace {

// Appends full paths, a folder's own files ahead of those in its subfolders. A folder reached by
// two paths is listed once, under the path that came first.
void ListTreeLevel(const wxString& folder, wxArrayString& files, int hidden, std::set<FileId>& visited)
{
    FileId id;
    if (!GetFileId(folder, id) || !visited.insert(id).second)
        return; // a link back into the tree: already listed
    wxArrayString names;
    ListEntries(folder, wxT("*"), wxDIR_FILES | hidden, names);
    for (const wxString& name : names)
        files.Add(Join(folder, name));
    wxArrayString folders;
    ListEntries(folder, wxT("*"), wxDIR_DIRS | hidden, folders);
    for (const wxString& name : folders)
        ListTreeLevel(Join(folder, name), files, hidden, visited);
}

} // namespace

// False only when the starting folder does not exist; an empty tree gives true and adds nothing.
bool ListFilesInTree(const wxString& folder, wxArrayString& files, bool includeHidden)
{
    const wxString path = ToNativeSeparators(folder);
    if (!wxDirExists(path))
        return false;
    std::set<FileId> visited;
    ListTreeLevel(path, files, includeHidden ? wxDIR_HIDDEN : 0, visited);
    return true;
}

// Appends bare names from one level only, without hidden folders. False when the folder cannot be
// opened.
bool GetSubfolderNames(const wxString& folder, wxArrayString& names, const wxString& pattern)
{
    return ListEntries(ToNativeSeparators(folder), pattern, wxDIR_DIRS, names);
}

bool CreateDirectories(const wxString& path)
{
    wxString native = ToNativeSeparators(path);
    if (native.empty())
        return false;
    if (wxDirExists(native))
        return true;
    // "/a/b" splits into "", "a" and "b", so the loop tries "/a" and then "/a/b". The escape
    // character '\0' switches escaping off. Folders made before a failure stay.
    wxArrayString components = wxSplit(native, '/', '\0');
    wxString current = components[0];
    for (size_t i = 1; i < components.size(); ++i) {
        current += wxT("/") + components[i];
        if (!wxDirExists(current) && !wxMkdir(current))
            return false;
    }
    return true;
}

namespace {

// Goes on after a failed file or subfolder and reports false at the end. The pattern filters files
// only; subfolders are entered whatever their name, and only when flags contain wxDIR_DIRS.
bool CopyFolderLevel(const wxString& source, const wxString& destination, bool skipExisting,
                     const wxString& pattern, int flags, std::set<FileId>& chain)
{
    bool recursive = (flags & wxDIR_DIRS) != 0;
    FileId id;
    // Checked before anything is created: a copy into its own subfolder (or
    // through a link back up the tree) would never end.
    if (recursive && GetFileId(source, id) &&
        (IsSameOrInside(destination, source) || !chain.insert(id).second)) {
        wxLogError(_("Cannot copy the folder '%s' into itself."), source);
        return false;
    }
    if (!wxDirExists(destination))
        wxMkdir(destination);
    // A source that does not exist counts as nothing to copy: the result is true, and the
    // destination may have been created.
    if (!wxDirExists(source))
        return true;

    bool ok = true;
    wxArrayString files;
    ListEntries(source, pattern, flags & ~wxDIR_DIRS, files);
    for (const wxString& name : files) {
        wxString target = Join(destination, name);
        if (skipExisting && wxFileExists(target))
            continue;
        // wxMkdir above makes a single level, so with missing parent folders the destination may
        // still be absent. The whole chain is created once there is a file to put in it.
        if (recursive && !wxDirExists(destination))
            CreateDirectories(destination);
        if (!CopyFileChecked(Join(source, name), target, true))
            ok = false;
    }
    if (recursive) {
        wxArrayString folders;
        ListEntries(source, wxT("*"), flags & ~wxDIR_FILES, folders);
        for (const wxString& name : folders) {
            if (!CopyFolderLevel(Join(source, name), Join(destination, name), skipExisting, pattern, flags,
                                 chain))
                ok = false;
        }
        // The chain holds only the folders between the start and the current one. Removing the
        // entry on the way out lets two sibling links to the same folder both be copied; only a
        // link to an ancestor is refused.
        chain.erase(id);
    }
    return ok;
}

// The format must hold exactly one %s for the path. A null error means the caller wants no text.
void SetError(wxString* error, const wxString& format, const wxString& path)
{
    if (error)
        *error = wxString::Format(format, path);
}

// Stops at the first failure, unlike CopyFolderLevel, and leaves what was copied so far. The error
// text names the path that failed, and the callers above pass the false on without overwriting it.
bool CopyTreeLevel(const wxString& source, const wxString& destination, wxString* error,
                   std::set<FileId>& chain)
{
    FileId id;
    if (GetFileId(source, id) && (IsSameOrInside(destination, source) || !chain.insert(id).second)) {
        SetError(error, wxT("Could not copy %s"), source);
        return false;
    }
    if (!wxDirExists(destination) && !wxMkdir(destination)) {
        SetError(error, wxT("Could not create folder %s"), destination);
        return false;
    }
    wxArrayString files;
    {
        // Toolkit messages are silenced because the failure is reported through the error text
        // instead.
        wxLogNull noLog;
        if (!ListEntries(source, wxT("*"), wxDIR_FILES, files)) {
            SetError(error, wxT("Could not open folder %s"), source);
            return false;
        }
    }
    for (const wxString& name : files) {
        wxString from = Join(source, name);
        if (!quobe::platform::CopyFileAtomically(from, Join(destination, name), false)) {
            SetError(error, wxT("Could not copy %s"), from);
            return false;
        }
    }
    wxArrayString folders;
    {
        wxLogNull noLog;
        if (!ListEntries(source, wxT("*"), wxDIR_DIRS, folders)) {
            SetError(error, wxT("Could not open folder %s"), source);
            return false;
        }
    }
    for (const wxString& name : folders) {
        if (!CopyTreeLevel(Join(source, name), Join(destination, name), error, chain))
            return false;
    }
    chain.erase(id);
    return true;
}

} // namespace

bool CopyFolder(const wxString& source, const wxString& destination, bool skipExisting,
                const wxString& pattern, int flags)
{
    std::set<FileId> chain;
    return CopyFolderLevel(ToNativeSeparators(source), ToNativeSeparators(destination), skipExisting, pattern,
                           flags, chain);
}

bool CopyFolderTree(const wxString& source, const wxString& destination, wxString* error)
{
    std::set<FileId> chain;
    return CopyTreeLevel(ToNativeSeparators(source), ToNativeSeparators(destination), error, chain);
}

bool CopyFilesRelative(const wxString& baseFolder, const wxArrayString& files, const wxString& destination,
                       wxProgressDialog* progress)
{
    wxString base = ToNativeSeparators(baseFolder);
    wxString folder = ToNativeSeparators(destination);
    for (size_t i = 0; i < files.size(); ++i) {
        // With the base "/book" and the destination "/out", "/book/img/a.png" becomes "img/a.png"
        // and is written to "/out/img/a.png". "/other/a.png" becomes "../other/a.png" and is
        // refused below.
        wxFileName name(ToNativeSeparators(files[i]));
        name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
        // Taken before MakeRelativeTo, which changes the name in place; the copy still needs the
        // absolute source.
        wxString sourceFile = name.GetFullPath();
        if (!name.MakeRelativeTo(base))
            return false;
        wxString relative = name.GetFullPath();
        // A file outside the base folder would land outside the destination.
        if (relative.empty() || name.IsAbsolute() ||
            (name.GetDirCount() > 0 && name.GetDirs()[0] == wxT(".."))) {
            wxLogError(_("Cannot copy '%s': it is not inside '%s'."), files[i], baseFolder);
            return false;
        }
        // The value runs from 0 to one less than the number of files, so the dialog's maximum must
        // be at least that. Update returns false when the user cancels; files already copied stay.
        if (progress && !progress->Update(static_cast<int>(i), wxString::Format(_("Writing %s"), relative)))
            return false;
        wxString target = Join(folder, relative);
        wxString targetFolder = wxPathOnly(target);
        if (!wxDirExists(targetFolder) && !CreateDirectories(targetFolder))
            return false;
        if (!CopyFileChecked(sourceFile, target, true))
            return false;
    }
    return true;
}

bool DeleteDirectoryTree(const wxString& folder)
{
    wxString path = ToNativeSeparators(folder);
    // Deleting through a link would empty a folder outside the tree: only the
    // link goes.
    if (IsSymbolicLink(path)) {
        RemoveTrailingSeparator(path);
        return ::unlink(path.fn_str()) == 0;
    }
    // The names are collected before anything is deleted, since removing entries while a folder is
    // being read can make the listing skip some.
    wxArrayString folders;
    wxArrayString files;
    if (!ListEntries(path, wxT("*"), wxDIR_DIRS, folders))
        return false;
    ListEntries(path, wxT("*"), wxDIR_FILES, files);
    for (const wxString& name : folders) {
        wxString sub = Join(path, name);
        // A link to a folder is listed among the folders, and wxDirExists would follow it, so the
        // link test has to come first.
        if (IsSymbolicLink(sub))
            ::unlink(sub.fn_str());
        else if (wxDirExists(sub))
            DeleteDirectoryTree(sub);
    }
    for (const wxString& name : files)
        wxRemoveFile(Join(path, name));
    wxRmdir(path);
    return true;
}

wxString GetTempFolder()
{
    wxString folder = TempFolderFromEnvironment();
    // Long and short names are the same thing here; only the trailing
    // separator goes.
    while (folder.length() > 1 && IsSeparator(folder.Last()))
        folder.RemoveLast();
    return folder;
}

wxString MakeTempFileName(const wxString& prefix)
{
    wxString folder;
    wxString name;
    // The prefix may carry a folder: "/work/abc" gives the folder "/work" and the name "abc". An
    // extension is dropped, and a bare name goes to the temporary folder from the environment.
    wxFileName::SplitPath(ToNativeSeparators(prefix), &folder, &name, nullptr);
    if (folder.empty())
        folder = TempFolderFromEnvironment();
    return quobe::platform::CreateUniqueFile(folder, name);
}

namespace quobe::detail {

// Tries candidates in order and ends with a folder that needs no test. Once USERPROFILE is set,
// the home folder is not consulted: the profile itself is the last resort of that branch.
wxString DocumentsFolderFrom(const wxString& toolkitDocuments)
{
    if (!toolkitDocuments.empty())
        return toolkitDocuments;
    wxString profile;
    if (wxGetEnv(wxT("USERPROFILE"), &profile) && !profile.empty()) {
        for (const wxChar* name : {wxT("Documents"), wxT("My Documents")}) {
            wxString candidate = Join(profile, name);
            if (wxDirExists(candidate))
                return candidate;
        }
        return profile;
    }
    wxString home = wxGetHomeDir();
    wxString myDocuments = Join(home, wxT("My Documents"));
    if (wxDirExists(myDocuments))
        return myDocuments;
    wxString documents = Join(home, wxT("Documents"));
    // The only candidate that is created when missing; the home folder follows if that fails.
    if (wxDirExists(documents) || wxMkdir(documents))
        return documents;
    return home;
}

} // namespace quobe::detail

wxString GetDocumentsFolder()
{
    return quobe::detail::DocumentsFolderFrom(wxStandardPaths::Get().GetDocumentsDir());
}

wxString GetStandardUserDataFolder(bool create)
{
    wxString folder = wxStandardPaths::Get().GetUserDataDir();
    if (folder.empty())
        folder = GetDocumentsFolder();
    // The outcome of the creation is not reported: the path is returned either way, so a caller
    // about to write there must be ready for a missing folder.
    if (create && !wxDirExists(folder))
        CreateDirectories(folder);
    return folder;
}

wxString FindFileInPath(const wxString& fileName)
{
    wxString path;
    if (fileName.empty() || !wxGetEnv(wxT("PATH"), &path))
        return wxString();
    // An empty entry would mean the current folder; a program is not looked
    // for there.
    for (const wxString& folder : wxSplit(path, wxPATH_SEP[0], '\0')) {
        if (folder.empty())
            continue;
        wxString candidate = Join(folder, fileName);
        if (wxFileExists(candidate))
            return candidate;
    }
    return wxString();
}

// The first source that answers wins: the environment variable, an absolute program path, the
// current folder, then PATH. The variable's value is returned as it stands, without a look at the
// disk. Empty when nothing is found.
wxString FindProgramFolder(const wxString& programPath, const wxString& currentFolder,
                           const wxString& variableName)
{
    wxString value;
    if (!variableName.empty() && wxGetEnv(variableName, &value) && !value.empty())
        return value;
    wxString program = ToNativeSeparators(programPath);
    if (IsAbsolutePath(program))
        return wxPathOnly(program);
    if (!currentFolder.empty()) {
        // The program may bring folders of its own: "bin/tool" seen from "/opt/x" is looked up as
        // "/opt/x/bin/tool" and gives "/opt/x/bin".
        wxString candidate = ToNativeSeparators(currentFolder);
        if (!IsSeparator(candidate.Last()))
            candidate += wxT("/");
        candidate += program;
        if (wxFileExists(candidate))
            return wxPathOnly(candidate);
    }
    wxString found = FindFileInPath(program);
    if (!found.empty()) {
        // PATH may hold relative entries, so the hit is made absolute to stay valid after a change
        // of the current folder.
        wxFileName name(found);
        name.MakeAbsolute();
        return name.GetPath();
    }
    return wxString();
}

// Removing index 0 moves the next entry up, so the loop empties the list. Going through the
// history's own method also updates the menus attached to it.
void ClearFileHistory(wxFileHistory& history)
{
    while (history.GetCount() > 0)
        history.RemoveFileFromHistory(0);
}

void LoadFileHistoryRelocated(wxFileHistory& history, wxConfigBase& config, const wxString& newRoot,
                              const wxString& oldRoot)
{
    wxArrayString paths;
    // Entries are stored as "file1", "file2" and so on below the config's current path, which the
    // caller has to set. The first missing or empty key ends the list.
    for (int n = 1; n <= history.GetMaxFiles(); ++n) {
        wxString key = wxString::Format(wxT("file%d"), n);
        wxString value;
        if (!config.Read(key, &value) || value.empty())
            break;
        if (wxFileExists(value)) {
            paths.Add(value);
            continue;
        }
        wxString relocated;
        // Only a file found under the new root is written back to the config. One found in neither
        // place stays out of the history, while its config entry remains unchanged.
        if (RelocatePath(value, relocated, newRoot, oldRoot, true)) {
            paths.Add(relocated);
            config.Write(key, relocated);
        }
    }
    for (const wxString& path : paths)
        history.AddFileToHistory(path);
}
