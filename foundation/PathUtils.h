#pragma once

// Free functions to take paths apart, join them, relate them to base folders,
// make names safe for the file system, and test, create, copy and delete
// folders.
//
// Separators: paths the program keeps may come from either kind of system, so
// every function that reads a path accepts both "/" and "\\" as separators;
// every path a function builds uses the native "/". A caller asking for "\\"
// as the separator of AppendPathComponent therefore gets "/" as well. Failure
// is "" or false; nothing here shows a message.

#include <wx/arrstr.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/string.h>

class wxConfigBase;
class wxFileHistory;
class wxProgressDialog;

// Splitting and extensions.

// The toolkit's split; an extension holding a double quote, a space or a
// hyphen counts as none (so "report final-2" has no extension). Any out value
// may be null.
bool SplitFilePath(const wxString& path, wxString* folder, wxString* name, wxString* extension,
                   wxPathFormat format = wxPATH_NATIVE);
// The text after the last dot of the last component, without the dot; a
// leading dot (".profile") starts no extension.
wxString GetFileExtension(const wxString& path);
bool HasFileExtension(const wxString& path, const wxString& extension);
// Cuts the extension and its dot. A non-empty filter names the extensions that
// may be cut: the path's extension must occur somewhere inside it ("html"
// accepts .htm too).
bool RemoveFileExtension(wxString& path, const wxString& filter = wxEmptyString);
void EnsureFileExtension(wxString& path, const wxString& extension);
bool RemoveTrailingSeparator(wxString& path);
bool SplitPathVolume(const wxString& path, wxString* rest, wxString* volume);
bool GetPathVolume(const wxString& path, wxString& volume);
bool HasWildcards(const wxString& text);

// Joining and relating.

// Joins with the separator unless the folder already ends, or the name already
// begins, with one. "\\" and "/" both mean the native separator.
wxString AppendPathComponent(const wxString& folder, const wxString& name,
                             const wxString& separator = wxFILE_SEP_PATH);
// True for a path beginning with a separator or with a drive letter and colon
// (a path written on another system is never relative to a local folder).
bool IsAbsolutePath(const wxString& path);
wxString MakeAbsolutePath(const wxString& path, const wxString& baseFolder);
// On failure the out value is left as it was.
bool MakeRelativePath(const wxString& path, const wxString& baseFolder, wxString& relative);
// A path inside the base folder becomes relative to it; any other path comes
// back with native separators.
wxString MakePathRelativeToFolder(const wxString& path, const wxString& baseFolder);
// Moves a path from below the old root to below the new one; true when the
// result exists (as a file when asFile is set, else as a folder).
bool RelocatePath(const wxString& path, wxString& newPath, const wxString& newRoot, const wxString& oldRoot,
                  bool asFile);

// Safe file names.

// Turns one file name (not a path) into a name that is safe on any file
// system: separators and quotes removed, punctuation and control characters
// to "_", and, unless keepNonAscii, accents folded and every other character
// above code 128 to "_". Never answers "." or "..".
wxString MakeSafeFilename(const wxString& name, bool keepSpaces = false, bool keepDots = false,
                          bool keepNonAscii = false);
wxString GetForbiddenFilenameChars();
bool HasForbiddenFilenameChars(const wxString& name);

// Tests on files and folders.

bool FolderExists(const wxString& path);
bool FolderOrDriveExists(const wxString& path);
bool IsWritableFolder(const wxString& path);
bool IsReadOnlyFolder(const wxString& path);
// Tries to write a small file into the folder and removes it again.
bool CanWriteToFolder(const wxString& folder);
bool IsReadOnlyFile(const wxString& path);
bool FileExistsInTree(const wxString& folder, const wxString& fileName);
// Appends the names of the folder's direct, non-hidden subfolders matching the
// pattern.
bool GetSubfolderNames(const wxString& folder, wxArrayString& names, const wxString& pattern = wxT("*"));
// Appends the path of every file below the folder, its subfolders' too; a folder reached again
// through a symbolic link is listed once. False when the folder cannot be opened.
bool ListFilesInTree(const wxString& folder, wxArrayString& files, bool includeHidden);

// Folder operations. Deleting removes a symbolic link, never what it leads to;
// copying reads through links but never goes round a loop of them, and never
// copies a folder into itself.

bool CreateDirectories(const wxString& path);
// Flags are the toolkit's wxDir flags: wxDIR_FILES, wxDIR_DIRS (which also
// means recursion into subfolders) and wxDIR_HIDDEN. Goes on after a failed
// copy and answers false at the end.
bool CopyFolder(const wxString& source, const wxString& destination, bool skipExisting = false,
                const wxString& pattern = wxT("*"), int flags = wxDIR_FILES | wxDIR_DIRS);
// Copies every non-hidden file and folder; stops at the first failure and
// describes it in the error text when one is given.
bool CopyFolderTree(const wxString& source, const wxString& destination, wxString* error = nullptr);
// Copies each file to the same place relative to the destination as it has
// relative to the base folder. A file outside the base folder fails the copy
// rather than being written outside the destination.
bool CopyFilesRelative(const wxString& baseFolder, const wxArrayString& files, const wxString& destination,
                       wxProgressDialog* progress = nullptr);
// True whenever the folder could be opened; hidden entries keep it alive.
bool DeleteDirectoryTree(const wxString& folder);

// Special folders and files.

wxString GetTempFolder();
// Creates a new empty file whose name starts with up to three characters of
// the prefix's name part, in the prefix's folder or else the temporary
// folder, and answers its path; "" when none could be created. The caller
// removes it.
wxString MakeTempFileName(const wxString& prefix);
wxString GetDocumentsFolder();
wxString GetStandardUserDataFolder(bool create);
wxString FindProgramFolder(const wxString& programPath, const wxString& currentFolder,
                           const wxString& variableName);
wxString FindFileInPath(const wxString& fileName);

// File history.

void ClearFileHistory(wxFileHistory& history);
void LoadFileHistoryRelocated(wxFileHistory& history, wxConfigBase& config, const wxString& newRoot,
                              const wxString& oldRoot);

namespace quobe {

// The path with every "\\" turned into the native "/".
wxString ToNativeSeparators(const wxString& path);

namespace detail {
// The documents folder when the toolkit names the given one; separate so the
// fall-backs for an empty answer can be tested.
wxString DocumentsFolderFrom(const wxString& toolkitDocuments);
} // namespace detail

} // namespace quobe
