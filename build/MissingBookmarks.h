#pragma once

// The end of a compile's bookmark bookkeeping: every reference to a bookmark that does not exist
// becomes an error message with the links that help to fix it.

class qbBookmarkRegistry;
class qbBuildConfiguration;
class qbProject;

// References to sections the configuration leaves out of the book (by tags or excluded formats)
// are not reported. The number of messages added.
int ReportMissingBookmarks(const qbBookmarkRegistry& registry, qbProject& project,
                           const qbBuildConfiguration* configuration);
