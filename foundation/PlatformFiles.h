#pragma once

// The few file-system services the program expects from the operating system
// beyond what the toolkit offers: a copy that never leaves a half-written
// target, a uniquely named new file, and the mode a newly placed file gets.
// On failure they answer false or "" with errno telling why, and log nothing:
// callers word the messages.

#include <wx/string.h>

#include <sys/types.h>

namespace quobe::platform {

// Copies the bytes and permission bits of a regular file. The copy is written
// beside the target under a hidden unique name and renamed over it only when
// complete, so a failure (full disk, unwritable folder) leaves an existing
// target as it was and no partial file behind. With failIfExists an existing
// target makes the copy fail with EEXIST.
bool CopyFileAtomically(const wxString& source, const wxString& target, bool failIfExists);

// Creates a new, empty file in the folder whose name is up to the first three
// characters of the prefix, a hexadecimal number and ".tmp", readable and
// writable by the owner only. Answers its path, or "" when no file could be
// made.
wxString CreateUniqueFile(const wxString& folder, const wxString& prefix);

// The permission bits a file created now by this process would get (0666
// less the umask).
mode_t DefaultFileMode();

// Moves a finished file over the target: a rename where the two lie on one
// file system, else an atomic copy followed by removing the source. The placed
// file takes the permission bits of the target it replaces, or
// DefaultFileMode() for a new target, whatever mode the source was created
// with. On failure the target is as it was and the source is still there.
bool ReplaceFile(const wxString& source, const wxString& target);

} // namespace quobe::platform
