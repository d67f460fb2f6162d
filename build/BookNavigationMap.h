#pragma once

// The book's navigation map made from the project's: entries that name documents (an id, with ","
// and a bookmark) become entries that name the generated files of the sections this build
// includes; entries for other sections go, outside addresses stay as they are.

#include <wx/hashmap.h>
#include <wx/string.h>

class ebNavMap;
class qbBuildConfiguration;
class qbProject;
class qbRichTextScrap;

// A book section is in a build when the configuration's section tag filters let its tags through
// and no format its properties exclude is enabled in the configuration. A document without
// section properties is included.
bool IsSectionIncludedInBuild(const qbBuildConfiguration& configuration, qbRichTextScrap& section);

// Fills the book map from the project map in its order. With the anchor suffix every anchor of a
// resolved entry ends in "_" and the document id (merged sections share files); the file map, when
// given, names the file that finally holds each section's own file. With the duplicate check, a
// second entry that points where an earlier one points is kept and reported as a warning. True.
bool BuildBookNavigationMap(bool checkDuplicates, qbProject& project,
                            const qbBuildConfiguration& configuration, const ebNavMap& projectMap,
                            ebNavMap& bookMap, bool anchorSuffix,
                            const wxStringToStringHashMap* fileMap = nullptr);
