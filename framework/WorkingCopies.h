#pragma once

// Projects kept in folders that a synchronising service watches are edited as a working copy
// elsewhere; these bring the copy back to the project's own file.

#include <wx/string.h>

class tsProject;

// Copies the project's working copy over its file, asking whether to try again while that
// fails and naming both files when the user gives up (false). A read-only project copies
// nothing back; its working copy is only deleted when asked. A project without a working copy
// answers true. An SQLite working copy is copied through SQLite, as it may be open here.
bool tsSyncWorkingCopy(tsProject* project, bool deleteWorkingCopy);

// Copies a working copy over the target, which is replaced only by a finished copy. A database
// left by a session that ended in the middle of a write is first brought back to its last
// completed state, as its next opening would do; copying its bytes alone would lose that state.
bool tsCopyWorkingCopy(const wxString& workingCopy, const wxString& target);
// Deletes a working copy that is no longer wanted, with the journal SQLite may have left beside it.
bool tsDeleteWorkingCopy(const wxString& workingCopy);
// Removes what earlier versions left beside the project when they were killed while copying a
// working copy back: a copy named after the project's first three letters, a hexadecimal number
// and ".tmp", with SQLite's journal of an unfinished write beside it. Only such pairs go, and
// only while no process holds a lock on the copy; a lone file of that name is left, as it cannot
// be told apart from another program's temporary file.
void tsRemoveAbandonedCopiesOfEarlierVersions(const wxString& project);
