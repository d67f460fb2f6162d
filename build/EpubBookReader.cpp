/*
 * Brings a finished book into a generator: ImportEbook sends comic archives and text packs to
 * their own importers by extension, has other foreign formats converted to Epub by Calibre, and
 * reads the Epub itself. The Epub is unpacked into a temporary folder below the project folder,
 * its package document fills the file list, and each listed file that exists and stays inside the
 * book is handled in turn. Titles and levels from the navigation come after that, because its
 * entries are matched against the names in the file list. The temporary folder goes last, since
 * the navigation is read from it. The comic sort order is the one setting kept between calls.
 */
#include "build/EpubBookReader.h"

#include "foundation/CheckedZipReader.h"
#include "foundation/OutsidePrograms.h"
#include "foundation/PathUtils.h"
#include "foundation/TextFiles.h"
#include "foundation/URLPaths.h"
#include "framework/FrameworkText.h"
#include "formats/SafeXmlDocument.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <atomic>
#include <string>

namespace {

// A content file is read for its title only as far as a writer's longest chapter goes; the
// document import reads the whole file under its own limits.
constexpr size_t kMaxTitleScanBytes = 8 * 1024 * 1024;

// Atomic, so that one thread may change the order while another imports a comic. It is a plain int
// because SetComicSortMode takes one unchecked; a value outside the enumeration sorts like
// NumberAscending.
std::atomic<int> g_comicSortMode{int(ComicSortMode::NumberAscending)};

wxString Trimmed(wxString text)
{
    text.Trim(true).Trim(false);
    return text;
}

wxString RemoveExtension(const wxString& path)
{
    wxString result = path;
    RemoveFileExtension(result);
    return result;
}

// The extension comes without its dot, so "Book.EPUB" gives "epub", which is the form the tests
// below compare with.
wxString LowerExtension(const wxString& path)
{
    return wxFileName(path).GetExt().Lower();
}

bool IsHtmlExtension(const wxString& extension)
{
    return extension == "htm" || extension == "html" || extension == "xhtml" || extension == "xml";
}

// Files of these kinds are copied and also keep their place in the book's file list, whereas a
// style sheet is copied and then dropped from it.
bool IsKeptResourceExtension(const wxString& extension)
{
    return extension == "ttf" || extension == "otf" || extension == "woff" || extension == "woff2" ||
           extension == "pls" || extension == "js" || extension == "javascript" || extension == "smil";
}

// The semicolons around the extension make it match as a whole: ";gif;" is found, while ";if;" is
// not, although "if" is part of the list.
bool IsImageExtension(const wxString& extension)
{
    static const wxString kImages = ";jpg;jpeg;gif;bmp;png;xpm;pcx;tif;tiff;ico;";
    return !extension.empty() && kImages.Contains(";" + extension + ";");
}

// Whole tokens are compared, as a properties value is a list separated by blanks: "nav" is found
// in "scripted nav" but not in "navigation".
bool HasToken(const wxString& list, const wxString& token)
{
    for (const wxString& part : wxSplit(list, ' '))
        if (Trimmed(part) == token)
            return true;
    return false;
}

// The path below `folder` that a name taken from the book gives, when it stays there: "." and ".."
// resolved, never absolute, no NUL. The unpacked book holds no links (the zip reader refuses them),
// so resolving the text is enough.
bool PathInsideFolder(const wxString& folder, const wxString& name, wxString& path)
{
    // A backslash is refused outright because Windows takes it as a separator, and "..\\x" would
    // pass the split at "/" as a single harmless-looking part. A NUL would cut the name short once
    // it reaches the system.
    if (name.empty() || name.Contains(wxUniChar(0)) || name.StartsWith("/") || name.Contains("\\"))
        return false;
    wxArrayString kept;
    // "text/../images/a.png" keeps "images" and "a.png". "../a.png" finds nothing to step back
    // from and is refused, not quietly moved to the top of the folder.
    for (const wxString& part : wxSplit(name, '/', 0)) {
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (kept.empty())
                return false;
            kept.RemoveAt(kept.size() - 1);
            continue;
        }
        kept.Add(part);
    }
    // A name such as "a/.." ends at the folder itself, which cannot be a file of the book. The
    // result in path is written after this point, so a refused name leaves it untouched.
    if (kept.empty())
        return false;
    path = folder;
    for (const wxString& part : kept)
        path << "/" << part;
    return true;
}

wxString JoinFolder(const wxString& folder, const wxString& name)
{
    return folder.EndsWith("/") ? folder + name : folder + "/" + name;
}

// A UTF-8 page whose first line holds the declaration needs nothing: its bytes tell, without
// decoding the whole page (a page that does not decode is left as it is all the same).
bool Utf8FirstLineDeclaresXml(const wxString& path)
{
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return false;
    // A first line longer than these 4096 bytes shows no line end, and the answer is then no; the
    // page takes the slower way through the decoder, which decides on the whole text.
    std::string head(4096, '\0');
    head.resize(file.Read(&head[0], head.size()));
    const size_t lineEnd = head.find_first_of("\r\n");
    const size_t declaration = head.find("<?xml");
    // The marker is 5 bytes long and has to end before the line does. It need not be at the very
    // start, so a byte order mark in front of it does not matter.
    return lineEnd != std::string::npos && declaration != std::string::npos && declaration + 5 <= lineEnd;
}

// The XML declaration and, when the file has no document type yet, the XHTML 1.1 one in front of an
// XHTML file that lacks them. The text is read in its declared encoding and written back as UTF-8,
// which the declaration then names.
void RepairHtmlHead(const wxString& path)
{
    wxLogNull noLog;
    wxString encoding = DetectTextFileEncoding(path);
    if (encoding.empty())
        encoding = "utf-8";
    if ((encoding.IsSameAs("utf-8", false) || encoding.IsSameAs("utf8", false)) && Utf8FirstLineDeclaresXml(path))
        return;
    wxCSConv converter(encoding);
    const wxString text = LoadTextFileLines(path, converter.IsOk() ? static_cast<const wxMBConv&>(converter)
                                                                    : static_cast<const wxMBConv&>(wxConvUTF8));
    // Nothing read means an empty page or one that did not decode. Writing on would replace the
    // latter with a bare head, so the file is left as it is.
    if (text.empty())
        return;
    const wxString firstLine = text.BeforeFirst('\n');
    if (firstLine.Contains("<?xml"))
        return;
    wxString head = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
    // The search ignores case and covers the first 1000 characters. A page with a document type of
    // its own, such as the short HTML5 one, keeps it and gets the declaration alone.
    if (FindNoCase(text.Left(1000), "<!DOCTYPE") < 0)
        head << "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
                "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n";
    // Opening with "wb" empties the file, so this has to wait until the whole text is in memory.
    wxFFile file(path, "wb");
    if (file.IsOpened())
        file.Write(head + text, wxConvUTF8);
}

// The numbers in two names compared by value, the rest by character.
int CompareNumbered(const wxString& a, const wxString& b)
{
    // Walks both names together and compares where each stands: two runs of digits as numbers,
    // anything else as single characters without regard to case. "page2" comes before "page10",
    // and "p007" equals "p7".
    size_t i = 0;
    size_t j = 0;
    while (i < a.length() && j < b.length()) {
        if (wxIsdigit(a[i]) && wxIsdigit(b[j])) {
            size_t iEnd = i;
            size_t jEnd = j;
            // Leading zeros are skipped before the digits are measured, otherwise "007" would
            // count as longer than "10". A run of nothing but zeros becomes empty and equals any
            // other such run.
            while (iEnd < a.length() && a[iEnd] == '0')
                ++iEnd;
            while (jEnd < b.length() && b[jEnd] == '0')
                ++jEnd;
            const size_t iDigits = iEnd;
            const size_t jDigits = jEnd;
            while (iEnd < a.length() && wxIsdigit(a[iEnd]))
                ++iEnd;
            while (jEnd < b.length() && wxIsdigit(b[jEnd]))
                ++jEnd;
            const wxString na = a.Mid(iDigits, iEnd - iDigits);
            const wxString nb = b.Mid(jDigits, jEnd - jDigits);
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // order like text: "9" against "10" is decided by lengths 1 and 2. No run is converted
            // to an integer, so a very long one cannot overflow.
            if (na.length() != nb.length())
                return na.length() < nb.length() ? -1 : 1;
            const int compared = na.Cmp(nb);
            if (compared != 0)
                return compared;
            i = iEnd;
            j = jEnd;
            continue;
        }
        const wxString ca = wxString(a[i]).Lower();
        const wxString cb = wxString(b[j]).Lower();
        if (ca != cb)
            return ca < cb ? -1 : 1;
        ++i;
        ++j;
    }
    // One name is the beginning of the other here, and the shorter goes first: "page" before
    // "page2".
    if (i < a.length())
        return 1;
    if (j < b.length())
        return -1;
    return 0;
}

// Every file below the folder, hidden ones included, in a fixed order.
wxArrayString AllFilesBelow(const wxString& folder, const wxString& pattern = wxString())
{
    wxArrayString files;
    if (wxDir::Exists(folder))
        wxDir::GetAllFiles(folder, &files, pattern, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    // The file system lists files in an order of its own; sorting makes the choice of the first
    // .ncx in ImportEbook the same on each run.
    files.Sort();
    return files;
}

// Clears what an interrupted import may have left, so that old files cannot mix with those of the
// new book.
bool RecreateFolder(const wxString& folder)
{
    if (wxDir::Exists(folder))
        DeleteDirectoryTree(folder);
    return CreateDirectories(folder);
}

void RemoveFolder(const wxString& folder)
{
    if (wxDir::Exists(folder))
        DeleteDirectoryTree(folder);
}

// The package document's name inside the book, from its container: false with a message when the
// container is missing or names no package the book holds.
bool FindPackageEntry(CheckedZipReader& zip, const wxString& bookName, wxString& entryName, wxString& message)
{
    std::vector<unsigned char> bytes;
    // The entry is read with a small limit, since its proper content is a short fixed text.
    // Trimming accepts a line end after it; anything else in or around the text means the file is
    // not taken for an Epub.
    if (zip.FindEntry("mimetype") < 0 || !zip.ReadEntry("mimetype", bytes, 1024) ||
        Trimmed(wxString::FromUTF8(reinterpret_cast<const char*>(bytes.data()), bytes.size())) !=
            "application/epub+zip") {
        message = wxString::Format(_("Sorry, %s is not an Epub book: its \"mimetype\" entry is missing or wrong."),
                                   bookName);
        return false;
    }
    if (zip.FindEntry("META-INF/container.xml") < 0) {
        message = wxString::Format(_("Sorry, %s is not an Epub book: it has no \"META-INF/container.xml\"."),
                                   bookName);
        return false;
    }
    if (!zip.ReadEntry("META-INF/container.xml", bytes, SafeXmlDocument::kDefaultMaxBytes)) {
        message = zip.GetError();
        return false;
    }
    SafeXmlDocument container;
    if (!container.Load(reinterpret_cast<const char*>(bytes.data()), bytes.size(), bookName + ": container.xml")) {
        message = container.GetError();
        return false;
    }
    wxString fullPath;
    // A missing element or attribute leaves fullPath empty, and the test below turns that into the
    // message.
    if (const SafeXmlNode* rootfiles = container.GetRoot()->FindChild("rootfiles"))
        if (const SafeXmlNode* rootfile = rootfiles->FindChild("rootfile"))
            fullPath = rootfile->GetAttribute("full-path");
    wxString normalised;
    // The path may be written with URL escapes, so they are decoded before the name is brought
    // into the form the archive's entries have; FindEntry then compares like with like. Because
    // the name must belong to a real entry, ImportEbook can join it to the temporary folder
    // without another test.
    if (fullPath.empty() || !CheckedZipReader::NormaliseEntryName(DecodeURLEscapes(fullPath), normalised) ||
        zip.FindEntry(normalised) < 0) {
        message = wxString::Format(_("Sorry, the container of %s names no package document inside the book (%s)."),
                                   bookName, QuoteOutsideText(fullPath, 100));
        return false;
    }
    entryName = normalised;
    return true;
}

} // namespace

wxString StripTagsAndEntities(const wxString& text)
{
    wxString result;
    result.reserve(text.length());
    // A ">" outside a tag is kept as text, while a "<" that is never closed swallows the rest.
    // Tags go before the entities are decoded, so "&lt;b&gt;" comes out as the text "<b>" and is
    // not removed.
    bool inTag = false;
    for (wxUniChar c : text) {
        if (inTag) {
            if (c == '>')
                inTag = false;
        } else if (c == '<') {
            inTag = true;
        } else {
            result += c;
        }
    }
    result.Replace("&amp;", "&");
    result.Replace("&lt;", "<");
    result.Replace("&gt;", ">");
    return result;
}

wxString ExtractHtmlElementText(const wxString& text, const wxString& tag)
{
    // The search runs in a lower-case copy and the text is cut from the original at the same
    // positions, so tags match in any case while the title keeps its capitals.
    const wxString lower = text.Lower();
    const size_t start = lower.find("<" + tag.Lower());
    if (start == wxString::npos)
        return wxString();
    const size_t afterName = start + tag.length() + 1;
    const size_t close = lower.find('>', afterName);
    if (close == wxString::npos)
        return wxString();
    // The first closing tag after the opening one ends the element: "<h1 class='x'>One
    // <i>two</i></h1>" yields "One <i>two</i>", and stripping the tags leaves "One two". Without a
    // closing tag the element counts as absent.
    const size_t end = lower.find("</" + tag.Lower() + ">", close + 1);
    if (end == wxString::npos)
        return wxString();
    wxString content = Trimmed(text.Mid(close + 1, end - close - 1));
    while (!content.empty() && (content[0] == '\r' || content[0] == '\n'))
        content.Remove(0, 1);
    while (!content.empty() && (content.Last() == '\r' || content.Last() == '\n'))
        content.RemoveLast();
    return StripTagsAndEntities(content);
}

wxString GetHtmlFileTitle(const wxString& path, bool headingsFirst)
{
    wxLogNull noLog;
    wxString encoding = DetectTextFileEncoding(path);
    if (encoding.empty())
        encoding = "utf-8";
    wxFFile file(path, "rb");
    if (!file.IsOpened())
        return wxString();
    // Sized to the page, which is mostly far below the limit.
    const wxFileOffset length = file.Length();
    // A 20 KB page gets a buffer of 20 KB, one of 30 MB is cut at the limit of 8 MB. A length of
    // zero or less, as for an empty file or one that cannot be measured, gives the full limit; the
    // resize after reading trims the buffer to what arrived.
    std::string bytes(length > 0 ? std::min<size_t>(size_t(length), kMaxTitleScanBytes) : kMaxTitleScanBytes, '\0');
    bytes.resize(file.Read(&bytes[0], bytes.size()));
    // UTF-8, nearly every page, is read by the toolkit's own decoder, which the named converter
    // would fall back to anyway where it failed; the named one goes through iconv, far slower.
    const bool utf8 = encoding.IsSameAs("utf-8", false) || encoding.IsSameAs("utf8", false);
    wxString text;
    if (!utf8) {
        wxCSConv converter(encoding);
        if (converter.IsOk())
            text = wxString(bytes.data(), converter, bytes.size());
    }
    // A failed conversion gives an empty string, so each decoder is tried when the one before it
    // produced nothing. ISO 8859-1 comes last because it has a character for each byte value and
    // cannot fail.
    if (text.empty())
        text = wxString::FromUTF8(bytes.data(), bytes.size());
    if (text.empty())
        text = wxString(bytes.data(), wxConvISO8859_1, bytes.size());

    wxString title;
    // With headingsFirst the order is h1 to h4 and then the title element. Without it the title
    // element comes first, and the headings count when it is empty or still the literal "$title".
    // In the first case "$title" can still be returned, which is why ImportEbook tests for it
    // again.
    if (!headingsFirst)
        title = ExtractHtmlElementText(text, "title");
    if (title.empty() || title == "$title")
        for (int n = 1; n <= 4; ++n) {
            title = ExtractHtmlElementText(text, wxString::Format("h%d", n));
            if (!title.empty())
                break;
        }
    if (title.empty() && headingsFirst)
        title = ExtractHtmlElementText(text, "title");
    // These become blanks before the runs of blanks are collapsed: a heading "One&#160;" with
    // "Two" on the next line first has two blanks and ends as "One Two".
    title.Replace("&#13;", " ");
    title.Replace("&#160;", " ");
    title.Replace("\n", " ");
    title = Trimmed(title);
    wxString collapsed;
    collapsed.reserve(title.length());
    for (wxUniChar c : title)
        if (!(c == ' ' && !collapsed.empty() && collapsed.Last() == ' '))
            collapsed += c;
    return collapsed;
}

// The navigation map goes before the page list, which may be null. A page list entry "12" gives
// the title "Page 12". A file found in neither keeps its level and, unless it is marked as the
// cover image, the title it already had, so this has to run after the titles from the pages are
// set.
void AssignTitlesFromNavigation(ebFileLocations& fileLocations, const ebNavMap& navMap, const ebNavMap* pageList)
{
    for (size_t i = 0; i < fileLocations.m_htmlFiles.GetCount(); ++i) {
        ebHtmlFile& file = fileLocations.m_htmlFiles[i];
        const int found = navMap.FindItemBySource(file.m_filename);
        if (found >= 0) {
            file.m_level = navMap.GetItem(size_t(found)).m_level;
            file.m_title = navMap.GetItem(size_t(found)).m_title;
            continue;
        }
        if (!pageList)
            continue;
        const int page = pageList->FindItemBySource(file.m_filename);
        if (page >= 0) {
            file.m_level = pageList->GetItem(size_t(page)).m_level;
            file.m_title = _("Page") + " " + pageList->GetItem(size_t(page)).m_title;
        } else if (HasToken(file.m_properties, "cover-image")) {
            file.m_title = _("Cover");
        }
    }
}

void SetComicSortMode(int mode)
{
    g_comicSortMode = mode;
}

int GetComicSortMode()
{
    return g_comicSortMode;
}

void SortComicFileNames(wxArrayString& paths)
{
    // Read once for the whole sort: a change from another thread halfway through would make the
    // comparison contradict itself, which std::stable_sort does not allow.
    const int mode = g_comicSortMode;
    std::vector<wxString> sorted(paths.begin(), paths.end());
    // File names are compared without their folders, so "ch1/01.jpg" and "ch2/01.jpg" are equal.
    // The stable sort then leaves them in the order they came in, which AllFilesBelow has made
    // alphabetical by path.
    std::stable_sort(sorted.begin(), sorted.end(), [mode](const wxString& a, const wxString& b) {
        const wxString nameA = wxFileName(a).GetFullName();
        const wxString nameB = wxFileName(b).GetFullName();
        switch (ComicSortMode(mode)) {
        case ComicSortMode::NameAscending:
            return nameA.CmpNoCase(nameB) < 0;
        case ComicSortMode::NameDescending:
            return nameA.CmpNoCase(nameB) > 0;
        case ComicSortMode::NumberDescending:
            return CompareNumbered(nameA, nameB) > 0;
        case ComicSortMode::NumberAscending:
        default:
            return CompareNumbered(nameA, nameB) < 0;
        }
    });
    paths.clear();
    for (const wxString& path : sorted)
        paths.Add(path);
}

bool ExtractZipEntryToFile(const wxString& archivePath, const wxString& name, wxString& tempPath, wxString& foundName,
                           bool byExtension)
{
    CheckedZipReader zip;
    if (!zip.OpenFile(archivePath))
        return false;
    const wxString wantedExtension = LowerExtension(name);
    int index = -1;
    const auto& entries = zip.GetEntries();
    for (size_t i = 0; i < entries.size() && index < 0; ++i) {
        if (entries[i].m_isFolder)
            continue;
        if (byExtension ? LowerExtension(entries[i].m_name) == wantedExtension : entries[i].m_name == name)
            index = int(i);
    }
    if (index < 0)
        return false;
    std::vector<unsigned char> bytes;
    bool ok = zip.ReadEntry(size_t(index), bytes, SafeXmlDocument::kDefaultMaxBytes);
    if (ok) {
        if (tempPath.empty())
            tempPath = wxFileName::CreateTempFileName(JoinFolder(GetTempFolder(), "tmp"));
        wxFFile file(tempPath, "wb");
        // CreateTempFileName returns an empty path when it fails, so the path is tested along with
        // the write. An entry without content is a success that leaves an empty file.
        ok = !tempPath.empty() && file.IsOpened() && (bytes.empty() || file.Write(bytes.data(), bytes.size()) == bytes.size());
        file.Close();
    }
    if (ok)
        foundName = entries[size_t(index)].m_name;
    else if (!tempPath.empty() && wxFileExists(tempPath))
        wxRemoveFile(tempPath);
    return ok;
}

// True means that the archive could be opened, not that a package was found in it; without one the
// generator and coverImagePath stay as they were.
bool ReadPackageFromArchive(const wxString& archivePath, ebEpubGenerator& generator, wxString& coverImagePath)
{
    CheckedZipReader zip;
    if (!zip.OpenFile(archivePath))
        return false;
    wxString tempPath;
    wxString entryName;
    if (ExtractZipEntryToFile(archivePath, "dummy.opf", tempPath, entryName, true)) {
        wxString cover;
        if (ReadPackageDocument(tempPath, generator, cover) && !cover.empty()) {
            // The package names its cover relative to itself, so its folder goes in front to give
            // a path within the archive: "OEBPS/content.opf" with "images/c.jpg" becomes
            // "OEBPS/images/c.jpg".
            const wxString folder = entryName.Contains("/") ? entryName.BeforeLast('/') : wxString();
            coverImagePath = folder.empty() ? cover : folder + "/" + cover;
        }
        wxRemoveFile(tempPath);
    }
    return true;
}

bool ebEpubGenerator::ImportEbook(const wxString& path, const wxString& utilityFolder, wxArrayString& messages)
{
    if (!wxFileExists(path)) {
        messages.Add(wxString::Format(_("Sorry, %s\ncould not be found."), path));
        return false;
    }
    const wxString extension = LowerExtension(path);
    if (extension == "cbz")
        return ImportComicArchive(path, utilityFolder, messages);
    if (extension == "textpack")
        return ImportTextPack(path, utilityFolder, messages);

    // The project folder must be set before the call: the temporary folder is made in it and the
    // book's files are copied to it.
    const wxString importFolder = m_fileLocations.m_projectFolder;
    const wxString temp = JoinFolder(importFolder, "tempoeb");
    if (!RecreateFolder(temp)) {
        messages.Add(wxString::Format(_("Sorry, unable to create temporary folder %s."), temp));
        return false;
    }

    wxString bookPath = path;
    wxString convertedBook;
    if (extension != "epub") {
        // Other e-book formats come in through the converter suite, as an Epub beside the original.
        convertedBook = RemoveExtension(path) + "_temp.epub";
        wxString converter;
        wxString message;
        if (!GetCalibreToolPath("ebook-convert", utilityFolder, converter, message)) {
            messages.Add(wxString::Format(_("Sorry, the utility directory %s\ncould not be found."), utilityFolder));
            return false;
        }
        if (!wxFileExists(converter)) {
            messages.Add(_("Sorry, Calibre could not be found."));
            return false;
        }
        wxArrayString arguments;
        arguments.Add(converter);
        arguments.Add(path);
        arguments.Add(convertedBook);
        wxArrayString output;
        wxArrayString errors;
        const int status = RunArgumentsCaptured(arguments, output, errors);
        // What the converter printed is passed on for the user to read, but it does not decide the
        // outcome; whether the converted book exists does.
        if (status < 0 || !output.empty()) {
            for (const wxString& line : errors)
                messages.Add(line);
            for (const wxString& line : output)
                messages.Add(line);
        }
        if (!wxFileExists(convertedBook)) {
            messages.Add(wxString::Format(_("Sorry, %s was not generated."), convertedBook));
            return false;
        }
        bookPath = convertedBook;
    }

    // Taken from the path the user gave, not from the converted copy, so that messages name a file
    // the user knows.
    const wxString bookName = wxFileName(path).GetFullName();
    CheckedZipReader zip;
    wxString packageEntry;
    wxString message;
    // Each step runs when the one before it succeeded. The container is examined before anything
    // is unpacked, so an archive that is no Epub is turned away without writing its files.
    bool unpacked = zip.OpenFile(bookPath);
    if (!unpacked)
        message = zip.GetError();
    else if (!FindPackageEntry(zip, bookName, packageEntry, message))
        unpacked = false;
    else if (!zip.ExtractAll(temp)) {
        message = zip.GetError();
        unpacked = false;
    }
    // After a success the content is in the temporary folder and after a failure the copy is
    // useless, so it is deleted either way; the user's own file is not touched.
    if (!convertedBook.empty())
        wxRemoveFile(convertedBook);
    if (!unpacked) {
        messages.Add(message.empty() ? wxString::Format(_("Sorry, there was a problem unarchiving %s."), bookName)
                                     : message);
        RemoveFolder(temp);
        return false;
    }

    // The package document's folder, not the top of the archive, is the base for the file names it
    // lists.
    const wxString opfPath = JoinFolder(temp, packageEntry);
    const wxString opfFolder = wxFileName(opfPath).GetPath();
    wxString coverImage;
    wxString packageError;
    if (!ReadPackageDocument(opfPath, *this, coverImage, &packageError)) {
        messages.Add(wxString::Format(_("Sorry, the package document of %s could not be read.\n%s"), bookName,
                                      packageError));
        RemoveFolder(temp);
        return false;
    }

    // A book without a title gets its file name without the extension. EnsureInstance has to come
    // first, because the next line writes to instance 0.
    if (m_basicInfo.GetTitle().empty()) {
        m_basicInfo.m_title.EnsureInstance();
        m_basicInfo.m_title.m_instances[0].SetValue("Value", wxFileName(path).GetName());
    }

    wxString ncxPath;
    ebHtmlFileArray& files = m_fileLocations.m_htmlFiles;
    // The index moves on just when a record stays, since RemoveAt brings the next record to the
    // same place. The reference to the record must not be used after that call.
    for (size_t i = 0; i < files.GetCount();) {
        ebHtmlFile& file = files[i];
        wxString source;
        wxString target;
        // The name comes from the book and is resolved against both folders, one to read from and
        // one to write to. A name that leads out of either is dropped with a message, and the
        // import goes on.
        if (!PathInsideFolder(opfFolder, file.m_filename, source) ||
            !PathInsideFolder(importFolder, file.m_filename, target)) {
            messages.Add(wxString::Format(_("Sorry, %s names a file outside the book, which was left out: %s"),
                                          bookName, QuoteOutsideText(file.m_filename)));
            files.RemoveAt(i);
            continue;
        }
        if (!wxFileExists(source)) {
            messages.Add(wxString::Format(_("Sorry, %s lists %s, which the book does not hold."), bookName,
                                          QuoteOutsideText(file.m_filename)));
            files.RemoveAt(i);
            continue;
        }
        // Has to happen before the branches below, as a cover picture outside the spine loses its
        // record there.
        if (coverImage == file.m_filename)
            m_fileLocations.m_coverImageFilename = coverImage;
        const wxString kind = LowerExtension(file.m_filename);
        if (IsHtmlExtension(kind)) {
            const wxString title = GetHtmlFileTitle(source, true);
            if (!title.empty() && title != "$title")
                file.m_title = title;
            file.m_showInToc = true;
            CopyFileIfDifferent(source, target);
            // Repairs the copy and so must follow the copying; the unpacked page keeps its
            // original text.
            RepairHtmlHead(target);
            ++i;
        } else if (IsKeptResourceExtension(kind)) {
            CopyFileIfDifferent(source, target);
            ++i;
        } else if (kind == "ncx") {
            // The first .ncx listed is used, and it is not copied into the project: its content
            // lives on in the navigation map alone, read before the temporary folder is removed.
            if (ncxPath.empty())
                ncxPath = source;
            files.RemoveAt(i);
        } else if (IsImageExtension(kind) && file.m_includeInSpine) {
            // A picture in the spine is a page of the book and keeps its record; other pictures
            // are copied below without one.
            CopyFileIfDifferent(source, target);
            ++i;
        } else {
            CopyFileIfDifferent(source, target);
            // With several style sheets the last one listed ends up in m_cssFilename, though each
            // of them is copied.
            if (kind == "css")
                m_fileLocations.m_cssFilename = file.m_filename;
            files.RemoveAt(i);
        }
    }
    // Catches a cover whose name matched no record in the loop. It counts if a file of that name
    // is present in the project folder.
    if (m_fileLocations.m_coverImageFilename.empty() && !coverImage.empty()) {
        wxString target;
        if (PathInsideFolder(importFolder, coverImage, target) && wxFileExists(target))
            m_fileLocations.m_coverImageFilename = coverImage;
    }

    // Some packages do not list their .ncx, so the unpacked files are searched, and the first in
    // sorted order is taken.
    if (ncxPath.empty()) {
        const wxArrayString found = AllFilesBelow(temp, "*.ncx");
        if (!found.empty())
            ncxPath = found[0];
    }
    if (!ncxPath.empty())
        ReadNCXFile(ncxPath, opfPath, m_navMap);

    // Reads the first file marked "nav" and stops, whether or not it loads. The unpacked page is
    // used and not the copy, as it still lies where the book had it relative to the package
    // document.
    for (size_t i = 0; i < files.GetCount(); ++i)
        if (HasToken(files[i].m_properties, "nav")) {
            wxString navPath;
            if (PathInsideFolder(opfFolder, files[i].m_filename, navPath)) {
                SafeXmlDocument navigation;
                if (navigation.LoadFile(navPath) && navigation.GetRoot())
                    ReadNavigationDocument(navPath, opfPath, *navigation.GetRoot(), m_navMaps);
            }
            break;
        }

    const ebNavMap* pageList = nullptr;
    for (size_t i = 0; i < m_navMaps.GetCount(); ++i) {
        // The .ncx goes first: a "toc" from the navigation document fills the map when it is still
        // empty. The page list pointer refers into m_navMaps, which therefore must not change
        // before the titles are assigned.
        if (m_navMaps[i].m_type == "toc" && m_navMap.GetCount() == 0)
            m_navMap.Copy(m_navMaps[i]);
        if (m_navMaps[i].m_type == "page-list")
            pageList = &m_navMaps[i];
    }
    AssignTitlesFromNavigation(m_fileLocations, m_navMap, pageList);

    RemoveFolder(temp);
    return true;
}

bool ebEpubGenerator::ImportComicArchive(const wxString& path, const wxString& /*utilityFolder*/,
                                         wxArrayString& messages)
{
    if (!wxFileExists(path)) {
        messages.Add(wxString::Format(_("Sorry, %s\ncould not be found."), path));
        return false;
    }
    const wxString importFolder = m_fileLocations.m_projectFolder;
    const wxString temp = JoinFolder(importFolder, "tempcbz");
    if (!RecreateFolder(temp)) {
        messages.Add(wxString::Format(_("Sorry, unable to create temporary folder %s."), temp));
        return false;
    }
    CheckedZipReader zip;
    if (!zip.OpenFile(path) || !zip.ExtractAll(temp)) {
        // The archive reader's own message is preferred, as it can say what was wrong; the general
        // sentence stands in when it has none.
        messages.Add(zip.GetError().empty() ? wxString(_("Sorry, there was a problem unarchiving the file."))
                                            : zip.GetError());
        RemoveFolder(temp);
        return false;
    }
    wxArrayString found = AllFilesBelow(temp);
    // The order of the records is the order of the pages, so sorting has to come before the loop
    // that adds them.
    SortComicFileNames(found);
    for (const wxString& file : found) {
        const wxFileName name(file);
        // Folders of the archive are dropped: "ch1/01.jpg" is recorded and copied as "01.jpg",
        // with the title "01".
        ebHtmlFile record(name.GetFullName());
        record.m_title = name.GetName();
        // Every picture of a comic is a page of its own.
        record.m_fixedLayoutPage = record.IsImage();
        m_fileLocations.m_htmlFiles.Add(record);
        CopyFileIfDifferent(file, JoinFolder(importFolder, name.GetFullName()));
    }
    RemoveFolder(temp);
    m_options.m_fixedLayout = true;
    return true;
}

bool ebEpubGenerator::ImportTextPack(const wxString& path, const wxString& /*utilityFolder*/, wxArrayString& messages)
{
    if (!wxFileExists(path)) {
        messages.Add(wxString::Format(_("Sorry, %s\ncould not be found."), path));
        return false;
    }
    // Unpacked straight into the project folder, without a temporary one. The file list is then
    // made from everything found below that folder, so files that were there before the import are
    // recorded as well.
    const wxString importFolder = m_fileLocations.m_projectFolder;
    CheckedZipReader zip;
    if (!zip.OpenFile(path) || !zip.ExtractAll(importFolder)) {
        messages.Add(zip.GetError().empty() ? wxString(_("Sorry, there was a problem unarchiving the file."))
                                            : zip.GetError());
        return false;
    }
    wxArrayString found = AllFilesBelow(importFolder);
    if (found.empty())
        return false;
    SortComicFileNames(found);
    for (const wxString& file : found) {
        wxString relative;
        if (!MakeRelativePath(file, importFolder, relative))
            continue;
        // Names inside a book use forward slashes, while a relative path on Windows comes with
        // backslashes.
        relative.Replace("\\", "/");
        ebHtmlFile record(relative);
        // The title keeps the folder: "notes/one.md" becomes "notes/one".
        record.m_title = RemoveExtension(relative);
        m_fileLocations.m_htmlFiles.Add(record);
    }
    return true;
}
