/*
 * Creates hidden staging files that carry the process id in their names, and sweeps away those
 * whose process has ended. The sweep reads the id back out of each name, so CreateStagingFile and
 * StagingFileOwner must agree on the pattern. Entries of running processes, this one included,
 * stay.
 */
#include "foundation/StagingFiles.h"

#include "foundation/AppFolders.h"
#include "foundation/PathUtils.h"

#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <unistd.h>

namespace {

// The process id a name ends with after the separator, 0 when it ends otherwise.
long TrailingProcessId(const wxString& name, wxUniChar separator)
{
    const size_t at = name.rfind(separator);
    if (at == wxString::npos || at + 1 >= name.length())
        return 0;
    const wxString digits = name.Mid(at + 1);
    long pid = 0;
    // The digit test refuses signs and blanks that ToLong would accept; a number too large for a
    // long fails in ToLong and also gives 0.
    if (digits.find_first_not_of(wxT("0123456789")) != wxString::npos || !digits.ToLong(&pid))
        return 0;
    return pid;
}

// The owner of ".<name>.<pid>-XXXXXX", the name CreateStagingFile gives; 0 for any other name.
long StagingFileOwner(const wxString& name)
{
    // For ".Novel.4711-aB3dE9" the last dash leaves six characters after it, and ".Novel.4711"
    // before it yields 4711.
    const size_t dash = name.rfind(wxT('-'));
    if (!name.StartsWith(wxT(".")) || dash == wxString::npos || name.length() - dash - 1 != 6)
        return 0;
    for (size_t i = dash + 1; i < name.length(); ++i) {
        if (!wxIsalnum(name[i]))
            return 0;
    }
    return TrailingProcessId(name.Left(dash), wxT('.'));
}

} // namespace

bool IsProcessRunning(long pid)
{
    // Zero and negative ids address process groups in kill, so they are refused first. Signal 0
    // delivers nothing and only tests for existence.
    if (pid <= 0)
        return false;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

wxString CreateStagingFile(const wxString& target)
{
    const wxFileName name(target);
    const wxString pattern = name.GetPathWithSep() + wxT(".") + name.GetName() +
                             wxString::Format(wxT(".%ld-XXXXXX"), static_cast<long>(::getpid()));
    // mkstemp overwrites the six X characters in place, so it needs this writable copy.
    wxCharBuffer path = pattern.fn_str();
    const int descriptor = ::mkstemp(path.data());
    if (descriptor < 0)
        return wxString();
    ::close(descriptor);
    return wxString(path.data(), *wxConvFileName);
}

void RemoveAbandonedStagingEntries(const wxString& folder, const wxString& folderPrefix)
{
    wxLogNull quiet;
    wxDir dir(folder);
    if (folder.empty() || !dir.IsOpened())
        return;
    // Paths are collected first and deleted later, because removing entries during the listing
    // could disturb it.
    wxArrayString files;
    wxArrayString folders;
    wxString name;
    for (bool more = dir.GetFirst(&name, wxEmptyString, wxDIR_FILES | wxDIR_HIDDEN); more;
         more = dir.GetNext(&name)) {
        const long owner = StagingFileOwner(name);
        if (owner > 0 && !IsProcessRunning(owner))
            files.Add(wxFileName(folder, name).GetFullPath());
    }
    for (bool more = !folderPrefix.empty() && dir.GetFirst(&name, wxEmptyString, wxDIR_DIRS | wxDIR_HIDDEN);
         more; more = dir.GetNext(&name)) {
        const long owner = name.StartsWith(folderPrefix) ? TrailingProcessId(name, wxT('-')) : 0;
        if (owner > 0 && !IsProcessRunning(owner))
            folders.Add(wxFileName(folder, name).GetFullPath());
    }
    for (const wxString& path : files)
        wxRemoveFile(path);
    for (const wxString& path : folders)
        DeleteDirectoryTree(path);
}

void RemoveAbandonedBuildFiles(const wxString& bookPath)
{
    if (!bookPath.empty())
        RemoveAbandonedStagingEntries(wxFileName(bookPath).GetPath());
    wxLogNull quiet;
    // This also removes abandoned staging files from the temporary folder, not only the build
    // folders.
    RemoveAbandonedStagingEntries(GetTemporaryFolder(), wxT("Build-"));
}
