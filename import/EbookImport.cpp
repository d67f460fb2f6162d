/*
 * Turns an unpacked e-book into documents of an existing project. ImportEbook is the front that
 * prompts and logs; ImportEbookWithMessages does the run: it makes a temporary folder, reads the
 * book into a qbImportedBook, builds sections and fonts with ImportEbookContent, then points the
 * table of contents at them with FinishEbookImport, and last adds the cover and the metadata when
 * the settings ask for them. Notes are moved between the unpacked pages on disk before a page
 * becomes a section. ImportEbookContent and FinishEbookImport share a static map, keyed by the
 * address of the book object, from file names to section ids, so both need the same object, in
 * that order, and the entry is erased at the end of the run.
 */
#include "import/EbookImport.h"

#include "build/EpubBookReader.h"
#include "documents/qbFontDocument.h"
#include "documents/qbTextSectionScrap.h"
#include "foundation/AppFolders.h"
#include "foundation/PathUtils.h"
#include "foundation/PictureHeaders.h"
#include "foundation/URLPaths.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsProjectManager.h"
#include "import/DocumentImport.h"
#include "import/FixedLayoutPageImport.h"
#include "import/ImportedSections.h"
#include "import/qbImportEpubOptionsDialog.h"
#include "project/cdCoverDesign.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbLinkResolutionContext.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "project/wxTableOfContents.h"
#include "richtextutils/MarkupNames.h"
#include "ui/wxProgressNotifier.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sstream.h>
#include <wx/txtstrm.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

#include <climits>
#include <cstdlib>
#include <map>
#include <vector>

namespace {

// Lower case, with a semicolon on both sides of each entry, the first and last included, because
// HasListedExtension searches for the extension between two semicolons. A new entry has to keep
// that form.
const char* const kImageExtensions = ";png;jpg;jpeg;tif;tiff;gif;svg;ico;bmp;";
const char* const kStyleSheetExtensions = ";css;xpgt;";

// The semicolons make the match exact: "a.JPG" searches for ";jpg;" and is found, while "a.jp"
// searches for ";jp;" and is not. A path without an extension is refused first, since it would
// search for two bare semicolons.
bool HasListedExtension(const wxString& path, const wxString& list)
{
    const wxString extension = wxFileName(path).GetExt().Lower();
    return !extension.empty() && list.Contains(";" + extension + ";");
}

// Compares whole space-separated words, so "nav" is found in "scripted nav" but not in
// "navigation".
bool HasWord(const wxString& list, const wxString& word)
{
    for (const wxString& part : wxSplit(list, ' '))
        if (part.Strip(wxString::both) == word)
            return true;
    return false;
}

// The section map compares paths as plain strings and takes file names by Unix rules, so
// backslashes have to become slashes before a path is stored there.
wxString Slashed(wxString path)
{
    path.Replace("\\", "/");
    return path;
}

// The notifier is optional in this code; without one the import runs silently.
void SetTask(wxProgressNotifier* notifier, const wxString& task, const wxString& message)
{
    if (!notifier)
        return;
    notifier->StartTask(task);
    notifier->Update(0, message, nullptr);
}

// A cover design named after the book; "name 1", "name 2" ... while the name is taken.
wxString UniqueDesignName(const cdCoverDesigns& designs, const wxString& base)
{
    wxString name = base;
    for (int n = 1; designs.FindDesign(name); ++n)
        name = wxString::Format("%s %d", base, n);
    return name;
}

} // namespace

// Notes that stand in another page of the book than their reference (calibre puts them in a page
// of their own) move into the referencing page as asides, the reference then pointing inside its
// own page, so that the HTML reader makes them footnotes like any note of the page; the moved
// element leaves its old page.
namespace {

// A page above 64 MB (67,108,864 bytes) is not loaded for the note pass: no note moves into it or
// out of it, and its file is left as it is.
constexpr size_t kMaxNotePageBytes = 64 * 1024 * 1024;
// Counted over the whole book, not per page. Once it is reached both loops of
// GatherNotesIntoReferencingPages end, and what has moved so far is still written.
constexpr size_t kMostMovedNotes = 20000;

// One name for one file, however the path to it was spelt.
wxString CanonicalPath(const wxString& path)
{
    char resolved[PATH_MAX];
    // A path that cannot be resolved, such as one to a missing file, comes back as it was spelt;
    // reading it then fails in the ordinary way.
    return realpath(path.fn_str(), resolved) ? wxString(resolved, wxConvFile) : path;
}

// False for a file that cannot be opened, has no known length, is above the limit or reads short;
// `bytes` may then hold a partial result and must not be used. An empty file succeeds without a
// read.
bool ReadWholeFile(const wxString& path, std::string& bytes)
{
    wxFFile file(path, "rb");
    if (!file.IsOpened() || file.Length() < 0 || size_t(file.Length()) > kMaxNotePageBytes)
        return false;
    bytes.resize(size_t(file.Length()));
    return bytes.empty() || file.Read(&bytes[0], bytes.size()) == bytes.size();
}

// Opening for writing empties the old file first, so a page that has become shorter keeps no tail
// of its former text.
bool WriteWholeFile(const wxString& path, const std::string& bytes)
{
    wxFFile file(path, "wb");
    return file.IsOpened() && file.Write(bytes.data(), bytes.size()) == bytes.size();
}

// The value of a quoted attribute, from a start tag given as text. Empty when the attribute is
// absent, unquoted or not closed, so callers cannot tell these cases from an empty value. The name
// is matched with its case.
std::string AttributeOf(const std::string& tag, const std::string& name)
{
    size_t at = 0;
    while ((at = tag.find(name + "=", at)) != std::string::npos) {
        // The name must follow white space, otherwise it is the tail of a longer one. Asked for id
        // in a tag with data-id="x" id="n1", the first hit follows a hyphen and is passed over,
        // and the second gives n1.
        if (at > 0 && !isspace(static_cast<unsigned char>(tag[at - 1]))) {
            at += name.size();
            continue;
        }
        const size_t open = at + name.size() + 1;
        if (open >= tag.size() || (tag[open] != '"' && tag[open] != '\''))
            return std::string();
        const size_t close = tag.find(tag[open], open + 1);
        return close == std::string::npos ? std::string() : tag.substr(open + 1, close - open - 1);
    }
    return std::string();
}

// The type and class attributes may hold several words, so a part of their text is enough; role
// has to be exactly "doc-noteref".
bool IsNoteReference(const std::string& tag)
{
    const std::string type = AttributeOf(tag, "epub:type");
    const std::string role = AttributeOf(tag, "role");
    const std::string cls = AttributeOf(tag, "class");
    return type.find("noteref") != std::string::npos || role == "doc-noteref" ||
           cls.find("footnote-ref") != std::string::npos || cls.find("noteref") != std::string::npos;
}

// The element whose start tag carries the id: where it starts and ends (after its end tag).
bool FindElementById(const std::string& page, const std::string& id, size_t& start, size_t& end)
{
    // Double quotes are tried over the whole page before single ones. `start` and `end` are for
    // use only after a true result, since `start` may be set on a failing path too.
    for (const char quote : {'"', '\''}) {
        const std::string needle = std::string("id=") + quote + id + quote;
        size_t at = page.find(needle);
        // As in AttributeOf, a hit counts only after white space, so data-id="n1" does not pass
        // for id="n1".
        while (at != std::string::npos && at > 0 && !isspace(static_cast<unsigned char>(page[at - 1])))
            at = page.find(needle, at + 1);
        if (at == std::string::npos)
            continue;
        // Steps back from the attribute to the bracket that opens its tag, then reads the element
        // name up to the first character that is neither a letter, a digit nor a colon.
        start = page.rfind('<', at);
        if (start == std::string::npos)
            return false;
        size_t nameEnd = start + 1;
        while (nameEnd < page.size() && (isalnum(static_cast<unsigned char>(page[nameEnd])) || page[nameEnd] == ':'))
            ++nameEnd;
        const std::string name = page.substr(start + 1, nameEnd - start - 1);
        const size_t tagEnd = page.find('>', at);
        if (name.empty() || tagEnd == std::string::npos)
            return false;
        // An element that closes itself has no content to move.
        if (page[tagEnd - 1] == '/')
            return false;
        // Counts nested elements of the same name to find the matching end tag. For a div holding
        // one inner div the depth goes 1, 2, 1, 0, and `scan` then stands just after the outer end
        // tag. Stopping at the first end tag would cut the note in half.
        int depth = 1;
        size_t scan = tagEnd + 1;
        while (depth > 0) {
            const size_t next = page.find('<', scan);
            if (next == std::string::npos)
                return false;
            const bool closing = next + 1 < page.size() && page[next + 1] == '/';
            const size_t nameAt = next + (closing ? 2 : 1);
            // The character after the name must not be a letter or digit, so that a search for "p"
            // does not count "pre" or "param".
            const bool same = page.compare(nameAt, name.size(), name) == 0 &&
                              nameAt + name.size() < page.size() &&
                              !isalnum(static_cast<unsigned char>(page[nameAt + name.size()]));
            const size_t close = page.find('>', next);
            if (close == std::string::npos)
                return false;
            // Tags of other names leave the depth alone, and so does a self-closing tag of the
            // same name, which has no end tag to balance it.
            if (same && closing)
                --depth;
            else if (same && page[close - 1] != '/')
                ++depth;
            scan = close + 1;
        }
        end = scan;
        return true;
    }
    return false;
}

// Works on copies of the pages in memory and writes the changed ones only at the end, so one page
// can lose notes to several others without being read again. The file names do not change, so
// lists of the book's files stay valid.
void GatherNotesIntoReferencingPages(const qbImportedBook& book)
{
    const ebFileLocations& locations = book.m_fileLocations;
    std::map<wxString, std::string> pages;
    std::map<wxString, bool> changed;
    // Loads a page at its first use and afterwards returns the same edited copy; null when it
    // cannot be read. The pointers stay valid while more pages are loaded because std::map does
    // not move its elements, and `text` below depends on that.
    auto page = [&](const wxString& spelt) -> std::string* {
        const wxString path = CanonicalPath(spelt);
        auto found = pages.find(path);
        if (found == pages.end()) {
            std::string bytes;
            if (!ReadWholeFile(path, bytes))
                return nullptr;
            found = pages.emplace(path, std::move(bytes)).first;
        }
        return &found->second;
    };
    size_t moved = 0;
    for (size_t i = 0; i < locations.m_htmlFiles.GetCount() && moved < kMostMovedNotes; ++i) {
        const ebHtmlFile& file = locations.m_htmlFiles[i];
        if (!file.IsHtml())
            continue;
        // Made canonical like the targets, so that a link spelt with the page's own file name is
        // recognised as pointing into the same page.
        const wxString path = CanonicalPath(file.GetFullPath(locations));
        std::string* text = page(path);
        if (!text)
            continue;
        std::string additions;
        size_t at = 0;
        // The space after the letter keeps aside, abbr and other elements that begin with an a out
        // of the search.
        while ((at = text->find("<a ", at)) != std::string::npos && moved < kMostMovedNotes) {
            const size_t close = text->find('>', at);
            if (close == std::string::npos)
                break;
            const std::string tag = text->substr(at, close - at + 1);
            const std::string href = AttributeOf(tag, "href");
            const size_t hash = href.find('#');
            // Moved past the tag before the tests, so that each `continue` below goes on with the
            // next link instead of finding this one again.
            at = close + 1;
            // A reference that starts with the hash already stays in its page, and one without a
            // hash names no element; neither has a note to fetch.
            if (hash == std::string::npos || hash == 0 || !IsNoteReference(tag))
                continue;
            const std::string id = href.substr(hash + 1);
            wxString target;
            // References are relative to the page that holds them, while the lookup starts at the
            // book's root: in "text/ch1.xhtml", the reference "notes.xhtml" becomes
            // "text/notes.xhtml".
            const wxString folder = wxFileName(file.m_filename, wxPATH_UNIX).GetPath(0, wxPATH_UNIX);
            const wxString reference = wxString::FromUTF8(href.substr(0, hash));
            // The order of the tests matters: resolving fills `target`, which the next test makes
            // canonical and compares with this page. A page that already has the id is skipped,
            // because a moved note would give it the same id twice.
            if (!ResolveReferenceInFolder(locations.m_projectFolder,
                                          folder.empty() ? reference : folder + "/" + reference, target) ||
                (target = CanonicalPath(target)) == path || id.empty() || text->find("id=\"" + id + "\"") != std::string::npos)
                continue;
            std::string* other = page(target);
            size_t start = 0;
            size_t end = 0;
            if (!other || !FindElementById(*other, id, start, end))
                continue;
            // Copied out before the erase. `other` is never the page being scanned, since targets
            // equal to `path` were skipped, so the erase cannot shift the positions in `text`.
            std::string element = other->substr(start, end - start);
            other->erase(start, end - start);
            changed[target] = true;
            // The content lies between the end of the start tag and the start of the last tag. A
            // list item with id n1 thus gives up its own tags and comes back as an aside with id
            // n1 around the same content.
            const size_t innerStart = element.find('>') + 1;
            const size_t innerEnd = element.rfind('<');
            additions += "<aside epub:type=\"footnote\" id=\"" + id + "\">" +
                         element.substr(innerStart, innerEnd > innerStart ? innerEnd - innerStart : 0) + "</aside>\n";
            // The reference now points inside its own page.
            const size_t hrefAt = text->find(href, at - tag.size() - 1);
            // Only a hit inside the tag just read may be replaced; `at` is the position right
            // after that tag.
            if (hrefAt != std::string::npos && hrefAt < at) {
                text->replace(hrefAt, href.size(), "#" + id);
                // The tag has become shorter, and the scan position has to follow.
                // "notes.xhtml#n1" has 14 characters and its replacement "#n1" has 3, so `at` goes
                // back by 14 - 2 - 1 = 11.
                at -= href.size() - id.size() - 1;
            }
            ++moved;
        }
        // The asides are inserted after the scan of the page, so the positions used by the scan
        // stay right and links inside the moved notes are not scanned here. They go before the
        // last closing body tag, or at the very end of a page without one.
        if (!additions.empty()) {
            const size_t body = text->rfind("</body>");
            text->insert(body == std::string::npos ? text->size() : body, additions);
            changed[path] = true;
        }
    }
    for (const auto& [path, isChanged] : changed)
        if (isChanged)
            WriteWholeFile(path, pages[path]);
}

} // namespace

// An empty result means that there is no folder and that the reason is in `messages`. Otherwise
// the folder belongs to the caller, who has to delete it after the import.
wxString MakeEbookImportFolder(const wxString& path, wxArrayString& messages)
{
    // Two programs importing at once must not unpack into one folder.
    wxString cause;
    const wxString folder = MakeProcessTemporaryFolder("QuobeImportFolder", &cause);
    if (folder.empty())
        messages.Add(wxString::Format(_("Sorry, %s cannot be unpacked. %s"), path, cause));
    return folder;
}

// Fills `book` only when the whole read succeeded. The files it lists are in `workingFolder`, so
// that folder has to outlive the import of the content. Whatever was in the folder before is lost.
bool ReadEbookForImport(const wxString& path, const wxString& workingFolder, qbImportedBook& book,
                        wxArrayString& messages)
{
    wxString cause;
    if (!MakeEmptyFolder(workingFolder, &cause)) {
        messages.Add(wxString::Format(_("Sorry, %s cannot be unpacked. %s"), path, cause));
        return false;
    }
    ebEpubGenerator reader;
    reader.m_fileLocations.m_projectFolder = workingFolder;
    // Set before ImportEbook, so that the mode is in place when the file is read. Without a
    // program manager the fallback is the same value that a missing setting gives.
    SetComicSortMode(tsProjectManager::Get() ? tsProjectManager::Get()->ReadConfigInt("Misc/CBZImportSort", 4) : 4);
    wxString calibre;
    if (tsProjectManager* manager = tsProjectManager::Get())
        calibre = manager->ReadConfigString("Files/CalibreDir");
    if (!reader.ImportEbook(path, calibre, messages)) {
        // The reason for the failure is in `messages` already; log output from the clean-up would
        // only cover it up.
        wxLogNull quiet;
        DeleteDirectoryTree(workingFolder);
        return false;
    }
    book.m_path = path;
    book.m_basicInfo = reader.m_basicInfo;
    book.m_fileLocations = reader.m_fileLocations;
    book.m_epubOptions = reader.m_options;
    book.m_navMap = reader.m_navMap;
    // Lists the subfolders too, since pictures and style sheets may lie at any depth of the
    // unpacked book.
    wxArrayString files;
    wxDir::GetAllFiles(workingFolder, &files, wxString(), wxDIR_FILES | wxDIR_DIRS);
    // A directory is listed in no fixed order. Sorting gives the same order on each run, which
    // counts for the style sheets: when two of them describe one font file, MatchFontFaces lets
    // the later win.
    files.Sort();
    // Has to come before the pages are turned into sections, because the HTML reader makes a
    // footnote only of a note it finds in the page it is reading.
    GatherNotesIntoReferencingPages(book);
    for (const wxString& file : files) {
        if (HasListedExtension(file, kImageExtensions))
            book.m_imageFiles.Add(file);
        else if (HasListedExtension(file, kStyleSheetExtensions))
            book.m_styleSheetFiles.Add(file);
    }
    return true;
}

namespace {

// The book sections made from the book's files, by the file's path relative to the unpacked
// book, for the table of contents and the notes that name those files.
struct ImportedFileMap
{
    // byPath is asked first and is exact; byName is the fallback for a reference whose folder is
    // written differently or left out.
    std::map<wxString, long> byPath;
    std::map<wxString, long> byName;
    std::map<long, wxString> nameOf;

    // Emplace keeps the first entry. If "a/ch1.xhtml" and then "b/ch1.xhtml" are added, the bare
    // name "ch1.xhtml" leads to the section of the first, while both full paths still find their
    // own.
    void Add(const wxString& relativePath, long id)
    {
        byPath.emplace(relativePath, id);
        byName.emplace(wxFileName(relativePath, wxPATH_UNIX).GetFullName(), id);
        nameOf.emplace(id, wxFileName(relativePath, wxPATH_UNIX).GetFullName());
    }
    // The id of the section made from the file, or -1 when neither the path nor the bare name is
    // known. The file is expected without its anchor.
    long Find(const wxString& file) const
    {
        const auto path = byPath.find(file);
        if (path != byPath.end())
            return path->second;
        const auto name = byName.find(wxFileName(file, wxPATH_UNIX).GetFullName());
        return name != byName.end() ? name->second : -1;
    }
};

// The key is an address, which a later book object may get again. Entries therefore have to be
// erased when an import ends, or old ids would answer for the new book.
std::map<const qbImportedBook*, ImportedFileMap>& ImportedFiles()
{
    static std::map<const qbImportedBook*, ImportedFileMap> files;
    return files;
}

enum class ContentKind
{
    Font,
    Code,
    Text,
    Html,
    ImagePage,
    Other
};

// Decided by the extension alone, except that a text or HTML file marked as a resource becomes
// Other and a picture counts as a page only in a fixed-layout import. Other and Code make no
// section.
ContentKind KindOf(const ebHtmlFile& file, bool fixedLayout)
{
    const wxString extension = wxFileName(file.m_filename).GetExt().Lower();
    if (extension == "otf" || extension == "ttf" || extension == "woff")
        return ContentKind::Font;
    if (extension == "pls" || extension == "js" || extension == "javascript" || extension == "smil")
        return ContentKind::Code;
    if (extension == "txt")
        return file.m_treatAsResource ? ContentKind::Other : ContentKind::Text;
    if (extension == "html" || extension == "htm" || extension == "xml" || extension == "xhtml" ||
        extension == "md" || extension == "markdown")
        return file.m_treatAsResource ? ContentKind::Other : ContentKind::Html;
    if (file.IsImage() && file.m_fixedLayoutPage && fixedLayout)
        return ContentKind::ImagePage;
    return ContentKind::Other;
}



// What the reader says of a page: what it left out (a line beginning "Sorry,") is a warning for the
// user, the rest (CSS it does not know) only a detail of the log.
void LogReadMessages(const wxString& messages)
{
    // The null escape character turns off wxSplit's backslash escapes, so a line ending in a
    // backslash is not joined to the next one.
    for (const wxString& line : wxSplit(messages, '\n', '\0')) {
        if (line.empty())
            continue;
        // The line is passed as an argument and not as the format, since it may contain percent
        // signs from a file name.
        if (line.StartsWith("Sorry,"))
            wxLogWarning("%s", line);
        else
            wxLogVerbose("%s", line);
    }
}

// One content page, or text file, as a book section under the parent.
tsDocument* ImportEbookHtmlFile(const wxString& path, const qbImportedBook& book, tsDocument* parent,
                                qbQuobeProjectData& importData, qbImportedNotes* notes,
                                qbLinkResolutionContext& context, wxProgressNotifier* notifier)
{
    wxString messages;
    // The root of the unpacked book is given as the reference root, so a page in one folder may
    // use pictures from another. The null sibling together with the given position puts the
    // section last under its parent, which keeps the sections in the order of the pages.
    tsDocument* section = ImportHTMLDocument(path, parent, importData, notes, &context, notifier, nullptr, true,
                                             messages, book.m_fileLocations.m_projectFolder);
    LogReadMessages(messages);
    return section;
}

// Used for the book's plain-text pages and also for the metadata note in the Scraps folder.
tsDocument* ImportEbookTextFile(const wxString& path, tsDocument* parent, qbQuobeProjectData& importData)
{
    wxString messages;
    tsDocument* section = ImportTextDocument(path, parent, importData, messages);
    LogReadMessages(messages);
    return section;
}

// A font document in the Resources folder holding the file.
qbFontDocument* AddFontDocument(qbProject& project, const wxString& path)
{
    // The Resources folder must exist already; ImportEbookContent makes sure of it before each
    // call.
    tsDocument* resources = project.GetResourcesFolder();
    tsProjectManager* manager = tsProjectManager::Get();
    // With a manager but no font template, neither branch below runs and the result is null, so
    // the font is not counted.
    tsDocumentTemplate* fontTemplate =
        manager ? manager->FindDocumentTemplateByTypeName("font-document", &project) : nullptr;
    tsMediaObjectDocumentData data(path);
    qbFontDocument* font = nullptr;
    if (fontTemplate) {
        // 18: not shown, and made for an import.
        font = wxDynamicCast(manager->AddDocument("Dummy name", fontTemplate, resources, nullptr,
                                                  nullptr, &data, 18),
                             qbFontDocument);
    } else if (!manager) {
        // No program around it (a batch tool or a test): the document is placed directly.
        font = new qbFontDocument("Dummy name");
        font->SetProject(&project);
        font->SetId(project.TakeNextId());
        resources->AddChild(font, nullptr);
        // The font is in the tree by now, so it has to be taken out before it is deleted;
        // otherwise the folder would keep a pointer to a dead document.
        if (!font->ImportFile(path)) {
            resources->RemoveChild(font);
            delete font;
            return nullptr;
        }
        // Replaces the dummy name with the file's name without its extension.
        font->SetTitle(wxFileName(path).GetName());
    }
    if (font) {
        font->SetLoaded(true);
        font->SetModified(true);
        font->Save(tsSAVE_NO_PROMPT);
    }
    return font;
}

// The @font-face rules of the book's style sheets: family, weight, style and the file name of
// the source, for the font documents of the same file.
struct FontFace
{
    wxString family;
    wxString weight;
    wxString style;
    // The bare file name, without folder or query for the family; it is what ties a rule to a font
    // document.
    wxString file;
};

// `name` has to be in lower case, as it is searched in a lowered copy. The value is cut from the
// original block at the same positions, so a family name keeps its capitals. Empty when the
// property is not there.
wxString CssProperty(const wxString& block, const wxString& name)
{
    const wxString lower = block.Lower();
    size_t at = 0;
    while ((at = lower.find(name, at)) != wxString::npos) {
        // Letters, digits and hyphens before the name mean that it is the end of another property:
        // "font-style" is not taken from "x-font-style".
        const bool startsWord = at == 0 || !(wxIsalnum(lower[at - 1]) || lower[at - 1] == '-');
        // White space is allowed between the name and the colon.
        size_t colon = at + name.length();
        while (colon < lower.length() && wxIsspace(lower[colon]))
            ++colon;
        if (startsWord && colon < lower.length() && lower[colon] == ':') {
            // The last declaration of a block may lack its semicolon; the value then runs to the
            // end of the block.
            const size_t end = block.find(';', colon);
            return block.Mid(colon + 1, end == wxString::npos ? wxString::npos : end - colon - 1).Strip(wxString::both);
        }
        at += name.length();
    }
    return wxString();
}

std::vector<FontFace> ReadFontFaces(const wxArrayString& styleSheets)
{
    std::vector<FontFace> faces;
    for (const wxString& path : styleSheets) {
        wxFFileInputStream in(path);
        // A style sheet that cannot be opened or is above 4 MB is passed over, and its fonts keep
        // the properties they have.
        if (!in.IsOk() || in.GetLength() > 4 * 1024 * 1024)
            continue;
        wxStringOutputStream text;
        in.Read(text);
        const wxString css = text.GetString();
        size_t at = 0;
        while ((at = css.Lower().find("@font-face", at)) != wxString::npos) {
            const size_t open = css.find('{', at);
            const size_t close = open == wxString::npos ? wxString::npos : css.find('}', open);
            // A rule without its closing brace ends the work on this style sheet; the rules found
            // before it are kept.
            if (close == wxString::npos)
                break;
            const wxString block = css.Mid(open + 1, close - open - 1);
            FontFace face;
            face.family = CssProperty(block, "font-family");
            face.family.Replace("\"", "");
            face.family.Replace("'", "");
            face.weight = CssProperty(block, "font-weight");
            face.style = CssProperty(block, "font-style");
            // A rule may leave out weight and style. The marker is stored in the font's properties
            // in place of an empty string.
            if (face.weight.empty())
                face.weight = "(unspecified)";
            if (face.style.empty())
                face.style = "(unspecified)";
            // A source of url("../fonts/Serif.ttf") loses the url wrapper and the quotes, then its
            // folders, and leaves "Serif.ttf" to compare with the fonts' file names.
            wxString source = CssProperty(block, "src");
            for (const char* part : {"url(", ")", "\"", "'"})
                source.Replace(part, "");
            face.file = wxFileName(source.Strip(wxString::both), wxPATH_UNIX).GetFullName();
            faces.push_back(face);
            // Goes on after the closing brace, so the same rule is not found again.
            at = close;
        }
    }
    return faces;
}

// Runs after the fonts were added, since it looks for their documents in the Resources folder.
// Fonts that were there before the import are matched too when a rule names their file.
void MatchFontFaces(qbProject& project, const qbImportedBook& book)
{
    const std::vector<FontFace> faces = ReadFontFaces(book.m_styleSheetFiles);
    tsDocument* resources = project.GetResourcesFolder();
    if (!resources || faces.empty())
        return;
    for (tsDocument* child : resources->GetChildren()) {
        auto* font = wxDynamicCast(child, qbFontDocument);
        if (!font)
            continue;
        const wxString name = wxFileName(font->GetProperties().GetDataFileName(), wxPATH_UNIX).GetFullName();
        bool changed = false;
        // There is no break at the first match, so when several rules name one file the last of
        // them decides.
        for (const FontFace& face : faces)
            if (face.file == name) {
                font->GetProperties().SetFamily(face.family);
                font->GetProperties().SetWeight(face.weight);
                font->GetProperties().SetStyle(face.style);
                changed = true;
            }
        // Only fonts that a rule matched are marked as changed and saved again.
        if (changed) {
            font->SetModified(true);
            font->Save(tsSAVE_NO_PROMPT);
        }
    }
}

} // namespace

bool ImportEbookContent(qbProject& project, wxProgressNotifier* notifier, qbQuobeProjectData& importData,
                        const qbImportedBook& book, qbImportedNotes* notes, qbLinkResolutionContext& context,
                        tsDocument* parent)
{
    SetTask(notifier, "Import content", _("Importing content..."));
    tsDocument* top = parent ? parent : project.GetContentFolder();
    // Creates the book's entry in the shared map at first use; FinishEbookImport reads the same
    // entry.
    ImportedFileMap& imported = ImportedFiles()[&book];
    const bool fixedLayout = project.IsFixedLayoutProject() || book.m_epubOptions.m_fixedLayout;
    // stack[d - 1] is the latest section made at depth d, or null when that file gave none.
    // `depth` is the depth of the page handled last, 0 before the first one.
    std::vector<tsDocument*> stack;
    int depth = 0;
    int fonts = 0;
    const ebFileLocations& locations = book.m_fileLocations;
    for (size_t i = 0; i < locations.m_htmlFiles.GetCount(); ++i) {
        const ebHtmlFile& file = locations.m_htmlFiles[i];
        const wxString relative = Slashed(file.m_filename);
        const wxString fullPath = file.GetFullPath(locations);
        // A false result from Update ends the loop. The sections made until then stay in the
        // project, and the function still returns true.
        if (notifier) {
            bool skip = false;
            if (!notifier->Update(int(i), wxString::Format(_("Processing %s..."), relative), &skip))
                break;
        }
        const ContentKind kind = KindOf(file, fixedLayout);
        if (kind == ContentKind::Font) {
            // AddFontDocument uses the folder without a check of its own. Fonts leave the loop
            // before the depth is touched, so a font listed between two chapters does not disturb
            // their nesting.
            if (!project.EnsureResourcesFolder(true) || !project.GetResourcesFolder())
                continue;
            if (AddFontDocument(project, fullPath))
                ++fonts;
            continue;
        }
        if (kind == ContentKind::Code || kind == ContentKind::Other)
            continue;
        // A page the reading order does not list (the navigation document of most books) is no
        // part of the book's text.
        if (kind == ContentKind::Html && !file.m_includeInSpine)
            continue;
        // In a fixed-layout book the navigation page is left out even if the reading order lists
        // it, and so are files with the extension xml.
        if (kind == ContentKind::Html && fixedLayout &&
            (HasWord(file.m_properties, "nav") || wxFileName(relative).GetExt().Lower() == "xml"))
            continue;

        // A missing or zero level counts as the top level.
        const int level = std::max(1, file.m_level);
        tsDocument* under = top;
        // The first page starts at depth 1 whatever its own level, as there is no section yet that
        // it could go under.
        if (depth == 0) {
            depth = 1;
        } else if (level > depth) {
            // A deeper level goes down one step only, however large the jump: after a page at
            // depth 1, a page of level 3 lands at depth 2, under stack[0]. If that section was not
            // made, the page goes under `top`.
            under = stack.size() >= size_t(depth) && stack[size_t(depth) - 1] ? stack[size_t(depth) - 1] : top;
            ++depth;
        } else {
            depth = std::max(1, level);
            // The parent is one depth up: at depth 2 it is stack[0], at depth 3 stack[1], and at
            // depth 1 it is `top` itself. For levels 1, 2, 2 the third page therefore goes beside
            // the second, under the first.
            under = depth == 1 ? top : (stack.size() >= size_t(depth - 1) && stack[size_t(depth) - 2] ? stack[size_t(depth) - 2] : top);
        }
        tsDocument* made = nullptr;
        if (kind == ContentKind::Text) {
            made = ImportEbookTextFile(fullPath, under, importData);
        } else if (kind == ContentKind::ImagePage) {
            made = ImportFixedLayoutImagePage(project, file, fullPath, under, importData);
        } else if (fixedLayout) {
            wxString messages;
            made = ImportFixedLayoutHtmlPage(project, file, fullPath, under, importData, messages);
            LogReadMessages(messages);
        } else {
            made = ImportEbookHtmlFile(fullPath, book, under, importData, notes, context, notifier);
        }
        // Fixed-layout pages and text files give their own warning.
        if (!made && kind == ContentKind::Html && !fixedLayout)
            wxLogError(_("Sorry, Quobe could not import %s."), fullPath);
        // The table of contents names the page better than its title element, which many
        // converters fill with the book's title on every page.
        // The section is in the navigator already, under its first name.
        if (made && !file.m_title.empty() && made->GetTitle() != file.m_title) {
            made->SetTitle(file.m_title);
            made->RefreshListings();
        }
        if (stack.size() < size_t(depth))
            stack.resize(size_t(depth), nullptr);
        // Stored even when null, so that a later child falls back to `top` and is not hung under
        // an older section of that depth.
        stack[size_t(depth) - 1] = made;
        // Drops the deeper entries, which belong to the branch just left; a later page must not
        // find its parent there.
        stack.resize(size_t(depth));
        // A file that made no section is not in the map, so entries of the table of contents that
        // name it keep their own target.
        if (made)
            imported.Add(relative, made->GetId());
    }
    // Font embedding is turned on in the project's build configurations only when this book really
    // added a font. The style sheet rules are matched once, after the last font.
    if (fonts > 0) {
        qbBuildConfigurations& configurations = project.GetProjectData().m_configurations;
        for (int i = 0; i < configurations.GetCount(); ++i)
            configurations.GetItem(i)->SetBool("Embed fonts", true);
        MatchFontFaces(project, book);
    }
    return true;
}

// Needs ImportEbookContent to have run with the same book object. Otherwise the map is empty and
// the entries keep the file names of the book as their targets.
bool FinishEbookImport(qbProject& project, qbQuobeProjectData& importData, const qbImportedBook& book,
                       qbImportedNotes* notes)
{
    (void)importData;
    (void)notes;
    const ImportedFileMap& imported = ImportedFiles()[&book];

    // The book's table of contents leads to the sections its files became.
    if (book.m_navMap.GetCount() > 0) {
        // The project's first table takes the book's entries in place of its own and is created
        // when there is none. A book without navigation entries leaves the tables as they are.
        wxTablesOfContent& tables = project.GetProjectData().m_tablesOfContents;
        if (tables.GetCount() == 0)
            tables.Add(wxTableOfContents());
        ebNavMap& map = tables.GetItem(0).GetNavMap();
        map.m_items.Clear();
        for (size_t i = 0; i < book.m_navMap.GetCount(); ++i) {
            // A copy, since the target is changed below and the book is constant.
            ebNavMapItem item(book.m_navMap.GetItem(i));
            const wxString target = item.m_source;
            // Web addresses and entries without a target are taken over unchanged.
            if (!target.empty() && !target.Contains("http://") && !target.Contains("https://")) {
                wxString file = target;
                wxString anchor;
                // "text/ch1.xhtml#s2" becomes the file "text/ch1.xhtml", which is looked up, and
                // the anchor "s2", which goes into the new link. Without a hash the anchor stays
                // empty.
                if (target.Contains("#")) {
                    file = target.BeforeFirst('#');
                    anchor = target.AfterFirst('#');
                    MakeXMLSafeName(anchor);
                }
                const long id = imported.Find(file);
                // An unknown file gives -1 and the entry keeps its old target, but it is still
                // added below, so no heading of the book's contents is lost.
                if (id >= 0)
                    item.m_source = FormatDocumentLinkTarget(id, anchor);
            }
            map.AddItem(item);
        }
    }

    if (book.m_epubOptions.m_fixedLayout) {
        qbFixedLayoutSettings& page = project.GetProjectData().m_fixedLayoutSettings;
        // Width and height are taken over only as a pair; a book that gives just one leaves the
        // project's page size as it was.
        if (!book.m_epubOptions.m_fixedWidth.empty() && !book.m_epubOptions.m_fixedHeight.empty()) {
            page.m_pageWidth = book.m_epubOptions.m_fixedWidth;
            page.m_pageHeight = book.m_epubOptions.m_fixedHeight;
        }
        qbBuildConfigurations& configurations = project.GetProjectData().m_configurations;
        for (int i = 0; i < configurations.GetCount(); ++i) {
            qbBuildConfiguration* configuration = configurations.GetItem(i);
            // Only values that are present are written, so an absent one does not wipe the setting
            // in the configuration. The page size below comes from the project's settings, and so
            // may be one the project had before.
            if (!book.m_epubOptions.m_orientationLock.empty())
                configuration->SetString("Orientation lock", book.m_epubOptions.m_orientationLock);
            if (!book.m_epubOptions.m_synthesizeSpreads.empty())
                configuration->SetString("Synthesize spreads", book.m_epubOptions.m_synthesizeSpreads);
            if (!page.m_pageWidth.empty())
                configuration->SetString("Page width", page.m_pageWidth);
            if (!page.m_pageHeight.empty())
                configuration->SetString("Page height", page.m_pageHeight);
        }
    }
    return true;
}

// One line for each instance of the element, so a book with three authors gives three lines. An
// instance whose single property is empty is skipped.
void WriteMetadataNoteLine(wxTextOutputStream& stream, const ebMetaDataElement& element)
{
    for (size_t i = 0; i < element.m_instances.GetCount(); ++i) {
        const EpProperties& value = element.m_instances[i];
        if (value.GetCount() == 1 && value.GetNth(0)->GetText().empty())
            continue;
        wxString line = element.m_displayName + ": ";
        // A lone property called "Value" is written as plain text after the display name. Other
        // instances are written as name="text" pairs, without those whose text is empty.
        if (value.GetCount() == 1 && value.GetNth(0)->GetName() == "Value") {
            line << value.GetNth(0)->GetText();
        } else {
            for (size_t n = 0; n < value.GetCount(); ++n) {
                const EpProperty* property = value.GetNth(long(n));
                if (!property->GetText().empty())
                    line << property->GetName() << "=\"" << property->GetText() << "\" ";
            }
        }
        stream << line << "\n";
    }
}

namespace {

// Adds the book's cover image as a cover design named after the book; its name, or empty.
wxString ImportCoverDesign(qbProject& project, const qbImportedBook& book, bool makeDefault)
{
    const ebFileLocations& locations = book.m_fileLocations;
    // An empty name is returned, and the project is not changed, when the book has no cover, the
    // file is missing, the picture is refused or no design can be made from it.
    if (locations.m_coverImageFilename.empty())
        return wxString();
    const wxString path = locations.MakeAbsolute(locations.m_coverImageFilename);
    if (!wxFileName::FileExists(path))
        return wxString();
    cdCoverDesigns& designs = project.GetProjectData().m_coverDesigns;
    const wxString name = UniqueDesignName(designs, wxFileName(book.m_path).GetName());
    // A cover is outside input like any picture of the book: its header is read before it is decoded.
    const wxString refusal = PictureFileRefusal(path, wxBITMAP_TYPE_ANY);
    if (!refusal.empty()) {
        wxLogWarning("%s", refusal);
        return wxString();
    }
    cdCoverDesign design;
    if (!design.CreateFromImageFile(path, "Background"))
        return wxString();
    // The name is set before the design is added, as the configurations below refer to the design
    // by this name alone.
    design.SetName(name);
    designs.AddDesign(design);
    if (makeDefault) {
        qbBuildConfigurations& configurations = project.GetProjectData().m_configurations;
        for (int i = 0; i < configurations.GetCount(); ++i)
            configurations.GetItem(i)->SetString("Cover design", name);
    }
    return name;
}

} // namespace

void AddEbookMetadataNote(qbProject& project, const qbImportedBook& book, qbQuobeProjectData& importData)
{
    // The note's file keeps its one name; the folder it is written in is this program's own, as
    // the unpacking folder is, since another program importing at the same time would otherwise
    // write, read and delete the same file.
    const wxString folder = MakeProcessTemporaryFolder("QuobeMetadataNote");
    if (folder.empty())
        return;
    const wxString path = AppendPathComponent(folder, "importmetadata.txt");
    {
        // The inner block closes the streams before the file is imported; a text still held in a
        // buffer would be missing from the note.
        wxFFileOutputStream out(path);
        if (!out.IsOk()) {
            DeleteDirectoryTree(folder);
            return;
        }
        wxTextOutputStream text(out, wxEOL_UNIX, wxConvUTF8);
        text << wxFileName(book.m_path).GetName() << " metadata\n";
        // A copy, because the elements are reached through pointers that are not constant, while
        // the book is.
        ebBasicInfo info(book.m_basicInfo);
        for (ebMetaDataElement* element :
             {&info.m_title, &info.m_author, &info.m_contributors, &info.m_language, &info.m_identifier,
              &info.m_subject, &info.m_description, &info.m_coverage, &info.m_publisher, &info.m_date,
              &info.m_rights, &info.m_relation})
            WriteMetadataNoteLine(text, *element);
        // Custom metadata is written only where it is enabled; the standard elements above are
        // written whatever their state.
        for (size_t i = 0; i < info.m_customMetaData.GetCount(); ++i)
            if (info.m_customMetaData[i].m_enabled)
                WriteMetadataNoteLine(text, info.m_customMetaData[i]);
    }
    // Makes the root folders before the Scraps folder is asked for. If there is none even then, no
    // note is made, but the temporary folder is still deleted.
    project.EnsureRootFolders();
    if (tsDocument* scraps = project.GetScrapsFolder())
        ImportEbookTextFile(path, scraps, importData);
    DeleteDirectoryTree(folder);
}

namespace {

// Without a program manager, as in a batch tool or a test, the fallback applies.
bool ReadSetting(const char* key, bool fallback)
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->ReadConfigBool(key, fallback) : fallback;
}

} // namespace

// False only when the book could not be unpacked or read; the project has not been touched at that
// point. On success `messages` may still hold remarks of the read, one to a line.
bool ImportEbookWithMessages(qbProject& project, const wxString& path, wxProgressNotifier* notifier,
                             const qbQuobeProjectData& settings, qbLinkResolutionContext& context,
                             wxString& messages)
{
    const bool importCover = ReadSetting(qbImportEpubOptionsDialog::kImportCover, false);
    const bool makeCoverDefault = ReadSetting(qbImportEpubOptionsDialog::kMakeCoverDefault, false);
    const bool copyMetadata = ReadSetting(qbImportEpubOptionsDialog::kCopyToDefaultMetadata, false);
    const bool noteMetadata = ReadSetting(qbImportEpubOptionsDialog::kNoteMetadata, false);
    const bool parentDocument = ReadSetting(qbImportEpubOptionsDialog::kCreateParentDocument, false);
    // A working copy, since the functions below take the settings as changeable while the caller's
    // are constant.
    qbQuobeProjectData importData(settings);

    SetTask(notifier, "Analyze Epub file", _("Analyzing Epub file..."));
    qbImportedBook book;
    wxArrayString read;
    const wxString folder = MakeEbookImportFolder(path, read);
    if (folder.empty() || !ReadEbookForImport(path, folder, book, read)) {
        messages << wxJoin(read, '\n', '\0');
        return false;
    }
    for (const wxString& line : read)
        messages << line << "\n";

    project.EnsureRootFolders();
    context.SetCollecting(true);
    context.SetName(wxString());
    tsDocument* parent = project.GetContentFolder();
    // The optional parent is a section with the book's title as its only paragraph, in the chapter
    // heading style of the settings or "Heading 1" when none is set. If it cannot be made, the
    // pages go straight into the Content folder.
    if (parentDocument) {
        wxRichTextBuffer buffer;
        wxRichTextAttr heading;
        heading.SetParagraphStyleName(importData.m_importSettings.m_chapterHeadingStyle.empty()
                                          ? wxString("Heading 1")
                                          : importData.m_importSettings.m_chapterHeadingStyle);
        buffer.AddParagraph(book.m_basicInfo.GetTitle(), &heading);
        if (tsDocument* made = CreateImportedSection(&importData, &context, buffer, nullptr,
                                                     book.m_basicInfo.GetTitle(), parent, nullptr, true))
            parent = made;
    }
    // Marked before the pages are made, because the fixed-layout page imports are handed the
    // project.
    if (book.m_epubOptions.m_fixedLayout)
        project.GetProjectData().m_fixedLayoutSettings.m_fixedLayout = true;
    // Owns the notes found in the pages, so it has to live until both calls below are done.
    qbImportedNotes notes;
    ImportEbookContent(project, notifier, importData, book, &notes, context, parent);
    FinishEbookImport(project, importData, book, &notes);
    // Asking for a default cover is enough to import it, even when the import of the cover itself
    // is switched off.
    if (importCover || makeCoverDefault) {
        SetTask(notifier, "Import existing cover image", _("Importing existing cover image..."));
        ImportCoverDesign(project, book, makeCoverDefault);
    }
    // Replaces the project's metadata as a whole; values entered there before are lost.
    if (copyMetadata)
        project.GetProjectData().m_basicInfo = book.m_basicInfo;
    if (noteMetadata)
        AddEbookMetadataNote(project, book, importData);
    project.SetModified(true);
    // `book` ends with this function and its address may be used again, so its entry must go now.
    ImportedFiles().erase(&book);
    // Last of all, since the pages, fonts, style sheets and cover were read from this folder until
    // here.
    if (book.m_deleteWorkingFolder && wxDir::Exists(folder))
        DeleteDirectoryTree(folder);
    return true;
}

// A failure is shown in a prompt with the collected reasons; remarks of a successful import go
// only to the log, as one warning.
bool ImportEbook(qbProject& project, const wxString& path, wxProgressNotifier* notifier,
                 qbQuobeProjectData& importData, qbLinkResolutionContext& context)
{
    wxString messages;
    if (!ImportEbookWithMessages(project, path, notifier, importData, context, messages)) {
        tsProjectManager::Prompt(wxString::Format(_("Sorry, could not import from this book.\n\n%s"), messages),
                                 _("Ebook Import"), wxOK | wxICON_WARNING, nullptr);
        return false;
    }
    if (!messages.empty())
        wxLogWarning("%s", messages.Strip(wxString::trailing));
    return true;
}
