#pragma once

// Projects kept in folders that a synchronising service watches are edited as a working copy
// elsewhere; these bring the copy back to the project's own file.

class tsProject;

// Copies the project's working copy over its file, asking whether to try again while that
// fails and naming both files when the user gives up (false). A read-only project copies
// nothing back; its working copy is only deleted when asked. A project without a working copy
// answers true. An SQLite working copy is copied through SQLite, as it may be open here.
bool tsSyncWorkingCopy(tsProject* project, bool deleteWorkingCopy);
