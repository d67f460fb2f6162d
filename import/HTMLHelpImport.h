#pragma once

// An HTML Help project (its ".hhp" file, the contents file ".hhc" it names and the topic pages)
// comes in as book sections nested as the contents nest them; the contents become the navigation
// map of the project's first table of contents and the [ALIAS] ids the sections' "Id" property.
//
// Every file of the help project is outside input: the project file and the files it names are
// read only from inside the project file's folder, each with a bounded size, the contents file
// through the forgiving tag reader (no DOCTYPE, no entities fetched), and contents nested deeper
// than any book are flattened rather than followed level by level.

#include <wx/arrstr.h>
#include <wx/string.h>

#include <map>
#include <set>

class ebNavMap;
class qbHtmlHelpIndex;
class qbLinkResolutionContext;
class qbProject;
class tsDocument;
class wxProgressNotifier;
class wxSimpleHtmlTag;

// The help project's files read at most this much each.
constexpr size_t kMaxHelpProjectFileBytes = 4 * 1024 * 1024;
// Contents nested deeper than this put their entries at this depth of the project tree.
constexpr int kMaxHelpContentsDepth = 1000;

// What the walk over the contents keeps from entry to entry: the topics imported so far and, in
// the same order, their documents' ids; and whether the user cancelled.
struct qbHelpContentsWalk
{
    wxString folder;
    ebNavMap* navMap = nullptr;
    qbLinkResolutionContext* context = nullptr;
    wxProgressNotifier* notifier = nullptr;
    wxArrayString aliasIds;
    wxArrayString aliasTopics;
    wxArrayString importedPaths;
    wxArrayInt importedIds;
    // Looked up once per entry: a contents file may list tens of thousands of them.
    std::map<wxString, size_t> importedIndex;
    std::map<wxString, wxString> resolvedTopics;
    // Topics refused or unreadable, reported at their first entry only.
    std::set<wxString> refusedTopics;
    // Left-out pictures and references of the topics that came in, one a line.
    wxString messages;
    tsDocument* firstDocument = nullptr;
    bool cancelled = false;
};

// Imports the project's topics under the Content folder. False with the reason (beginning "Sorry,")
// in `messages` when the help project is refused; topics that cannot be read are logged one by one
// and the others still come in. `cancelled` is set when the user stopped the import through the
// notifier; what came in before is then still in the project, for the caller to take back.
bool ImportHTMLHelpProject(qbProject& project, const wxString& path, qbLinkResolutionContext& context,
                           wxProgressNotifier* notifier, wxString& messages, bool* cancelled = nullptr,
                           tsDocument** firstDocument = nullptr);

// Walks the contents from `tag` (the tag after an opening "UL"), importing each entry's topic under
// `parent` and nesting by the lists; answers the tag after the list consumed, or none at the end.
wxSimpleHtmlTag* ImportHHCContents(qbProject& project, wxSimpleHtmlTag* tag, int depth, tsDocument* parent,
                                   qbHelpContentsWalk& walk);

// Reads the index file into the help index (emptied first) and turns its links into the targets
// of the sections the walk made from them, else of the book section imported from a file of that
// name; links to nothing imported stay as they were. The encoding is the given one, else the one
// the file declares, else the fallback, else UTF-8. False when the file is missing or unreadable.
bool ImportHHKIndex(qbProject& project, const wxString& indexPath, const wxString& encoding,
                    const wxString& fallbackEncoding, qbHtmlHelpIndex& index,
                    const qbHelpContentsWalk* walk = nullptr);

// The key's value in the section of the project file's lines (names without regard to case).
bool GetHHPOption(const wxArrayString& lines, const wxString& section, const wxString& key, wxString& value);
// The section's non-empty lines, unchanged.
bool GetHHPSection(const wxArrayString& lines, const wxString& section, wxArrayString& sectionLines);
// A contents entry's topic as a path relative to the project folder: anchor, compiled-file prefix
// and leading "/" dropped, the usual escapes decoded.
void NormaliseHHCLocal(wxString& path);
// The [ALIAS] section's ids and topic files, read from the include file it names when it names one
// (inside the folder only).
void ReadHHPAliases(const wxArrayString& lines, const wxString& folder, wxArrayString& ids,
                    wxArrayString& topics);
