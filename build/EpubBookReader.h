#pragma once

// Reading an Epub the program did not write back into the writer's model: the package document
// into metadata, options and the file list, the NCX and the navigation document into navigation
// maps, and the whole book (or a comic archive or text bundle) unpacked into an import folder by
// ebEpubGenerator::ImportEbook.
//
// A book is outside input. The archive goes through the checked zip reader, the package files
// through the safe XML document, and every name the package gives is resolved inside the book: a
// manifest entry, guide reference or link that leads outside the book is dropped with a message.

#include "build/ebEpubGenerator.h"

#include <wx/arrstr.h>
#include <wx/stream.h>
#include <wx/string.h>

class SafeXmlNode;

// The package document into the generator; false (with the reason in `error` when given) when it
// cannot be parsed. `coverImage` receives the cover image's href, empty when there is none.
bool ReadPackageDocument(wxInputStream& stream, ebEpubGenerator& generator, wxString& coverImage,
                         wxString* error = nullptr);
bool ReadPackageDocument(const wxString& path, ebEpubGenerator& generator, wxString& coverImage,
                         wxString* error = nullptr);

// Append the entries of an NCX and of the nav elements of a navigation document; links become
// relative to the package document's folder. Both answer true, also for a file that does not parse
// (the map is then left as it was).
bool ReadNCXFile(const wxString& ncxPath, const wxString& opfPath, ebNavMap& navMap);
bool ReadNCXNavPoint(const wxString& ncxPath, const wxString& opfPath, const SafeXmlNode& node, ebNavMap& navMap,
                     int level);
bool ReadNavigationDocument(const wxString& navPath, const wxString& opfPath, const SafeXmlNode& node,
                            ebNavMapArray& navMaps);
bool ReadNavElement(const wxString& navPath, const wxString& opfPath, const SafeXmlNode& navNode, ebNavMap& navMap);
bool ReadNavList(const wxString& navPath, const wxString& opfPath, const SafeXmlNode& node, int level,
                 ebNavMap& navMap);

// The target (path and optional "#fragment") of a link written in a file of linkFolder, relative to
// opfFolder with "/" separators.
wxString MakeNavTargetRelative(const wxString& target, const wxString& linkFolder, const wxString& opfFolder);

// A content file's title from its headings and title element; empty when it has none.
wxString GetHtmlFileTitle(const wxString& path, bool headingsFirst);
// The text of the first element of that tag, tags and the three basic entities taken out; the
// text is left as it is (unlike the framework's consuming form).
wxString ExtractHtmlElementText(const wxString& text, const wxString& tag);
wxString StripTagsAndEntities(const wxString& text);

// Titles and levels of the file records from the table of contents and, failing that, the page list.
void AssignTitlesFromNavigation(ebFileLocations& fileLocations, const ebNavMap& navMap, const ebNavMap* pageList);

// The package document of an Epub read without unpacking the book; the cover image's path inside
// the archive goes to coverImagePath. False when the archive cannot be opened.
bool ReadPackageFromArchive(const wxString& archivePath, ebEpubGenerator& generator, wxString& coverImagePath);
// The first entry named `name` (or, with byExtension, of its extension) written to tempPath (a new
// temporary file when empty); foundName receives the entry's name.
bool ExtractZipEntryToFile(const wxString& archivePath, const wxString& name, wxString& tempPath, wxString& foundName,
                           bool byExtension);

// How the comic-archive reader orders the pictures of an archive: by name as text, or with runs of
// digits compared as numbers, each ascending or descending.
enum class ComicSortMode
{
    NameAscending = 1,
    NameDescending = 2,
    NumberDescending = 3,
    NumberAscending = 4,
};
void SetComicSortMode(int mode);
int GetComicSortMode();
// Sorts by file name without folders, in the comic sort mode.
void SortComicFileNames(wxArrayString& paths);
