/*
 * Produces the text parts of an Epub, such as page heads, manifest ids, link anchors and relative
 * paths, and writes them to disk. Most functions work on their arguments alone; the exception is
 * the set of semantic type tables, shared lists that ConvertSemanticType fills on first use and
 * ClearSemanticTypeTables empties. The longest path is the conversion of a plain text file:
 * OpenTextFile checks that the converter can read it, GetTextFileLine supplies trimmed lines,
 * WriteXHTMLHead starts the page, non-blank lines become paragraphs, and WriteEpubTextFile encodes
 * and saves the result.
 */
#include "build/EpubText.h"

#include "foundation/PathUtils.h"
#include "foundation/XmlEntities.h"
#include "project/ebEpubOptions.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/strconv.h>
#include <wx/textfile.h>

#include <cmath>
#include <memory>

namespace {

// WriteXHTMLHead compares the namespace option with this whole text, attribute name and quotes
// included, so the two have to agree exactly.
const char* const kXHTMLNamespace = "xmlns=\"http://www.w3.org/1999/xhtml\"";
const char* const kEpubNamespace = "xmlns:epub=\"http://www.idpf.org/2007/ops\"";

bool IsEpub3(const ebEpubOptions* options)
{
    long version = 0;
    return options && !options->m_epubVersion.empty() && options->m_epubVersion.ToLong(&version) &&
           version >= 3;
}

// Versions 0 to 2 count as simple; a negative version or null options do not. Simple pages get a
// "text/html" content type and neither a style sheet link nor a style block.
bool IsSimpleHtml(const ebEpubOptions* options)
{
    return options && options->m_htmlVersion >= 0 && options->m_htmlVersion <= 2;
}

// The vocabularies of guide types (Epub 2) and structural types (Epub 3), and the three pairs
// that differ between them.
wxArrayString g_epub2Types;
wxArrayString g_epub3Types;
// These two lists run in parallel: the entry at one index in the first means the same as the entry
// at that index in the second.
wxArrayString g_mapEpub2;
wxArrayString g_mapEpub3;

// Accepts both kinds of slash, so "css\main.css" and "css/main.css" both give "main.css". A path
// without a separator comes back whole.
wxString AfterLastSeparator(const wxString& path)
{
    const size_t slash = path.find_last_of("/\\");
    return slash == wxString::npos ? path : path.Mid(slash + 1);
}

} // namespace

// Appends everything from the XML declaration to the closing head tag. Null options give an XHTML
// 1.1 head in UTF-8 without viewport, style sheet or style block. The title and the style text are
// written as they are, so the caller escapes them where needed; the style sheet name is escaped
// here.
bool WriteXHTMLHead(wxString& out, const wxString& title, const wxString& styleSheet, int flags,
                    const ebEpubOptions* options, const wxString* styleText, const wxString* viewport)
{
    const wxString encoding = options ? options->m_encoding : wxString("UTF-8");
    const bool epub3 = IsEpub3(options);
    if (!options || options->m_useXHTML) {
        out << "<?xml version=\"1.0\" encoding=\"" << encoding << "\" ?>\n";
        if (epub3)
            out << "<!DOCTYPE html>\n";
        else
            out << "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
                   "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n";
    }
    out << "<html ";
    // The "epub" prefix is added only to the standard namespace. A namespace text that differs
    // from it is written unchanged and must declare all the prefixes it needs.
    if (!options)
        out << kXHTMLNamespace;
    else if (epub3 && options->m_namespace == kXHTMLNamespace)
        out << kXHTMLNamespace << " " << kEpubNamespace;
    else
        out << options->m_namespace;
    if (flags & ebTEXT_RTL)
        out << " dir=\"rtl\"";
    if (options && !options->m_xmlLanguage.empty())
        out << " xml:lang=\"" << EscapeXMLEntitiesCopy(options->m_xmlLanguage) << "\"";
    out << ">\n<head>\n";

    // Each branch ends inside an open attribute value; the encoding and the closing quote written
    // after them complete it.
    if (IsSimpleHtml(options))
        out << "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=";
    else if (epub3)
        out << "<meta charset=\"";
    else
        out << "<meta http-equiv=\"Content-Type\" content=\"application/xhtml+xml; charset=";
    out << encoding << "\" />\n";

    // No viewport is written when the fixed and the fixed-and-reflowable options are both set.
    // Otherwise a non-empty viewport argument takes precedence over the one in the options.
    if (options && !(options->m_fixedLayout && options->m_fixedAndReflowableLayout)) {
        const wxString content = viewport && !viewport->empty() ? *viewport : options->m_viewportContent;
        if (!content.empty())
            out << "<meta name=\"viewport\" content=\"" << content << "\" />\n";
    }
    if (options && !IsSimpleHtml(options) && !styleSheet.empty()) {
        wxString name = EscapeXMLEntitiesCopy(styleSheet);
        // An absolute path would mean nothing inside the book, so only its file name is kept; a
        // relative path stays whole.
        if (IsAbsolutePath(name))
            name = AfterLastSeparator(name);
        out << "<link rel=\"stylesheet\" type=\"text/css\" href=\"" << name << "\" />\n";
    }
    out << "<title>" << title << "</title>\n";
    // Standing after the link, these rules win over equally specific ones in the style sheet.
    if (options && !IsSimpleHtml(options) && styleText)
        out << "<style type=\"text/css\">\n" << *styleText << "</style>\n";
    out << "</head>\n";
    return true;
}

// Level -1 stands for a plain paragraph. Any other number goes straight into the name, 2 giving
// "h2", so the caller has to keep it between 1 and 6.
wxString HeadingElementName(int level)
{
    return level == -1 ? wxString("p") : wxString::Format("h%d", level);
}

// Tries a plain prefix match first, then MakeRelativePath, and settles for the bare file name if
// both fail. With the folder "C:\book\", the path "C:\book\img\a.png" becomes "img/a.png". A path
// that is already relative is returned untouched, backslashes included.
wxString MakeRelativeFilePath(const wxString& path, const wxString& folder)
{
    if (!IsAbsolutePath(path))
        return path;
    wxString relative;
    wxString base = folder;
    base.Replace("\\", "/");
    // Trailing slashes go because the prefix test adds its own; the length check leaves a lone "/"
    // in place.
    while (base.length() > 1 && base.EndsWith("/"))
        base.RemoveLast();
    wxString normal = path;
    normal.Replace("\\", "/");
    // The added "/" keeps "/book2/a.png" from passing as a file inside "/book".
    if (!base.empty() && normal.StartsWith(base + "/"))
        return normal.Mid(base.length() + 1);
    if (MakeRelativePath(normal, base, relative)) {
        relative.Replace("\\", "/");
        // A result starting with "/" is still absolute and is not accepted.
        if (!relative.StartsWith("/"))
            return relative;
    }
    return AfterLastSeparator(normal);
}

// Builds an id from the file name and its extension: "images/my photo.png" gives "myphoto_png".
// The folder plays no part unless nothing usable is left of the name. The table of contents and
// the back cover get fixed ids whatever their file is called.
wxString MakeManifestId(const wxString& path, const wxString& semanticType)
{
    if (semanticType == "toc")
        return "toc";
    if (semanticType == "other.back-cover")
        return "backcover";
    wxString name = AfterLastSeparator(path);
    wxString extension;
    const size_t dot = name.rfind('.');
    if (dot != wxString::npos) {
        extension = name.Mid(dot + 1);
        name = name.Left(dot);
    }
    static const wxString kRemoved = " &!?,\"%$:;~#<>'()[]{}^=";
    wxString id;
    for (wxUniChar c : name) {
        // Separating characters become "_" so that the parts of a name stay apart: "ch.1+2.html"
        // gives "ch_1_2_html".
        if (c == '\\' || c == '/' || c == '.' || c == '+')
            c = '_';
        else if (kRemoved.Find(c) != wxNOT_FOUND)
            continue;
        // An id is an XML name: of the characters left, only letters, digits, "-" and "_" are sure to
        // be name characters everywhere in it.
        if (!(wxIsascii(c) && (wxIsalnum(c) || c == '-' || c == '_')))
            continue;
        id += c;
    }
    // Reached when the name has no usable character, for example when it is wholly in a non-Latin
    // script. For the path "é.png" the codes 233, 46, 112, 110 and 103 add up to 604, and the
    // final id is "id_604_png".
    if (id.empty()) {
        long sum = 0;
        // The sum is over UTF-16 code units, as the id was first defined on such strings.
        for (wxUniChar c : path) {
            const unsigned long code = c.GetValue();
            // A character above 0xFFFF counts as its two surrogates: 0x1F600 adds 0xD83D and
            // 0xDE00.
            sum += code > 0xFFFF ? static_cast<long>(0xD800 + ((code - 0x10000) >> 10)) +
                                       static_cast<long>(0xDC00 + ((code - 0x10000) & 0x3FF))
                                 : static_cast<long>(code);
        }
        id = wxString::Format("id_%ld", sum);
    }
    // An XML name can't begin with a digit or "-", so "01.jpg" gives "id_01_jpg". The id is never
    // empty here, because the sum above has filled it if need be.
    const wxUniChar first = id[0];
    if (!((first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z')))
        id = "id_" + id;
    // The extension keeps files of the same name apart, "a.png" giving "a_png" and "a.svg" giving
    // "a_svg".
    wxString suffix;
    for (wxUniChar c : extension)
        if (wxIsascii(c) && (wxIsalnum(c) || c == '-' || c == '_'))
            suffix += c;
    if (!suffix.empty())
        id << "_" << suffix;
    return id;
}

// Moves the last word to the front for sorting: "Arthur Conan Doyle" becomes "Doyle, Arthur
// Conan". A single word gives an empty result. Trimming first keeps a trailing blank from being
// taken for the split point.
wxString MakeFileAsName(const wxString& name)
{
    wxString trimmed = name;
    trimmed.Trim(true).Trim(false);
    const size_t blank = trimmed.rfind(' ');
    if (blank == wxString::npos)
        return wxString();
    return trimmed.Mid(blank + 1) + ", " + trimmed.Left(blank);
}

// Rewrites only the part after the first "#" so that it can serve as an id: "ch1.html#1 a" becomes
// "ch1.html#a_1_a". An empty fragment becomes "a_", and a link without "#" is returned as it is.
wxString FixLinkAnchor(const wxString& link)
{
    const size_t hash = link.find('#');
    if (hash == wxString::npos)
        return link;
    wxString fragment = link.Mid(hash + 1);
    const bool startsWithLetter = !fragment.empty() && wxIsalpha(fragment[0]) && fragment[0].IsAscii();
    if (!startsWithLetter)
        fragment = "a_" + fragment;
    fragment.Replace(" ", "_");
    // The entity has to go before the bare "&": "x&amp;y" then gives "x_y", where the other order
    // would give "x_amp_y".
    fragment.Replace("&amp;", "_");
    fragment.Replace("&", "_");
    fragment.Replace("\"", "_");
    fragment.Replace("'", "_");
    wxString result;
    for (wxUniChar c : fragment) {
        const bool keep = c.IsAscii() && (wxIsalnum(c) || c == '-' || c == '_');
        result += keep ? c : wxUniChar('_');
    }
    return link.Left(hash + 1) + result;
}

// Puts level times width blanks before the text, so level 2 and width 4 give eight. Only the start
// of the text is indented, not later lines within it.
wxString IndentText(const wxString& text, int level, int width)
{
    if (level <= 0 || width <= 0)
        return text;
    return wxString(' ', static_cast<size_t>(level) * static_cast<size_t>(width)) + text;
}

void InitSemanticTypeTables()
{
    // The first table doubles as the sign that all four are filled. Without this check a second
    // call would add every entry again.
    if (!g_epub2Types.empty())
        return;
    for (const char* type : {"acknowledgements",
                             "bibliography",
                             "colophon",
                             "copyright-page",
                             "cover",
                             "dedication",
                             "epigraph",
                             "epilogue",
                             "foreword",
                             "glossary",
                             "index",
                             "loi",
                             "lot",
                             "notes",
                             "other.back-cover",
                             "other.intro",
                             "other.ms-firstpage",
                             "other.reader-start-page",
                             "preface",
                             "start",
                             "text",
                             "title-page",
                             "toc"})
        g_epub2Types.Add(type);
    for (const char* type : {"cover",
                             "frontmatter",
                             "bodymatter",
                             "backmatter",
                             "volume",
                             "part",
                             "chapter",
                             "subchapter",
                             "division",
                             "epigraph",
                             "conclusion",
                             "afterword",
                             "warning",
                             "epilogue",
                             "foreword",
                             "introduction",
                             "prologue",
                             "preface",
                             "preamble",
                             "notice",
                             "landmarks",
                             "lot",
                             "index",
                             "colophon",
                             "appendix",
                             "loi",
                             "toc",
                             "imprint",
                             "errata",
                             "copyright-page",
                             "acknowledgements",
                             "other-credits",
                             "titlepage",
                             "imprimatur",
                             "contributors",
                             "halftitlepage",
                             "dedication",
                             "practice",
                             "page-list",
                             "glossary",
                             "bibliography",
                             "footnotes",
                             "rearnotes"})
        g_epub3Types.Add(type);
    const char* const pairs[][2] = {
        {"other.intro", "introduction"}, {"text", "bodymatter"}, {"title-page", "titlepage"}};
    // Both lists grow together in the same pass, which is what keeps their indexes in step.
    for (const auto& pair : pairs) {
        g_mapEpub2.Add(pair[0]);
        g_mapEpub3.Add(pair[1]);
    }
}

// All four have to be emptied together, because the next fill looks only at the first one and
// would append duplicates to the rest.
void ClearSemanticTypeTables()
{
    g_epub2Types.Clear();
    g_epub3Types.Clear();
    g_mapEpub2.Clear();
    g_mapEpub3.Clear();
}

// Translates a type to the vocabulary of the target version, where any version other than 2 counts
// as Epub 3. "text" becomes "bodymatter" for version 3, "cover" exists in both and stays, and
// "chapter" has no Epub 2 counterpart and gives an empty string.
wxString ConvertSemanticType(const wxString& type, int targetVersion)
{
    if (type.empty())
        return wxString();
    InitSemanticTypeTables();
    const bool toEpub2 = targetVersion == 2;
    const wxArrayString& own = toEpub2 ? g_epub2Types : g_epub3Types;
    // A type the target already knows is returned before the pairs are consulted.
    if (own.Index(type) != wxNOT_FOUND)
        return type;
    const wxArrayString& from = toEpub2 ? g_mapEpub3 : g_mapEpub2;
    const wxArrayString& to = toEpub2 ? g_mapEpub2 : g_mapEpub3;
    const int row = from.Index(type);
    return row == wxNOT_FOUND ? wxString() : to[static_cast<size_t>(row)];
}

// Returns the text as bytes with Windows line ends. The input should hold bare "\n" characters, as
// each one gets a "\r" put before it. An empty or unknown encoding name means UTF-8.
std::string EncodeEpubText(const wxString& text, const wxString& encoding)
{
    wxString native = text;
    native.Replace("\n", "\r\n");
    const bool utf8 = encoding.empty() || encoding.CmpNoCase("UTF-8") == 0 || encoding.CmpNoCase("UTF8") == 0;
    if (!utf8) {
        wxCSConv converter(encoding);
        if (converter.IsOk()) {
            const wxCharBuffer bytes = native.mb_str(converter);
            // An encoding that cannot hold the text gives nothing back; UTF-8 then keeps it whole.
            if (bytes.data() && (bytes.length() > 0 || native.empty()))
                return std::string(bytes.data(), bytes.length());
        }
    }
    const wxScopedCharBuffer bytes = native.utf8_str();
    return std::string(bytes.data(), bytes.length());
}

// Replaces an existing file. A short write counts as a failure.
bool WriteEpubBytes(const wxString& path, const std::string& bytes)
{
    wxFile file;
    if (!file.Create(path, true))
        return false;
    const bool written = file.Write(bytes.data(), bytes.size()) == bytes.size();
    // Close comes first in the expression so that it runs even after a failed write, and so that
    // its own failure is reported too.
    return file.Close() && written;
}

bool WriteEpubTextFile(const wxString& path, const wxString& text, const wxString& encoding)
{
    return WriteEpubBytes(path, EncodeEpubText(text, encoding));
}

namespace {

// wxTextFile reads undecodable bytes as an empty text without failing; a file that holds bytes
// but decodes to nothing is one the converter cannot read.
bool OpenTextFile(wxTextFile& file, const wxString& path, const wxMBConv& converter)
{
    // Silences the library's error messages until this function returns; the caller learns of a
    // failure only from the result.
    wxLogNull quiet;
    wxFile raw;
    if (!wxFileName::FileExists(path) || !raw.Open(path))
        return false;
    const wxFileOffset length = raw.Length();
    // An empty file skips the decoding test, since decoding it to nothing is correct.
    if (length > 0) {
        std::string bytes(static_cast<size_t>(length), '\0');
        if (raw.Read(&bytes[0], bytes.size()) != static_cast<ssize_t>(bytes.size()))
            return false;
        if (wxString(bytes.data(), converter, bytes.size()).empty())
            return false;
    }
    return file.Open(path, converter);
}

} // namespace

// Returns one line without blanks at either end. The byte order mark is removed before the
// trimming, because otherwise a first line holding nothing else would not count as empty, and a
// title taken from that line would carry the mark. The index has to be below the line count.
wxString GetTextFileLine(const wxTextFile& file, size_t index)
{
    wxString line = file.GetLine(index);
    if (index == 0 && !line.empty() && line[0] == wxUniChar(0xFEFF))
        line.Remove(0, 1);
    line.Trim(true).Trim(false);
    return line;
}

// Finds the first line that is not blank. When the file can't be read or has no such line, the
// title keeps its old value and the result is false.
bool GetTitleFromTextFile(const wxString& path, wxString& title, const wxMBConv& converter)
{
    wxTextFile file;
    if (!OpenTextFile(file, path, converter))
        return false;
    for (size_t i = 0; i < file.GetLineCount(); ++i) {
        const wxString line = GetTextFileLine(file, i);
        if (!line.empty()) {
            title = line;
            return true;
        }
    }
    return false;
}

// Makes an XHTML page with one paragraph for each non-blank line. The title is both input and
// output: it may be replaced from the file, and unless ebTEXT_KEEP_MARKUP is set it comes back
// escaped, as written to the page.
bool ConvertTextFileToXHTML(const wxString& sourcePath, const wxString& targetPath, wxString& title,
                            const wxString& styleSheet, const ebEpubOptions& options, int flags,
                            const wxMBConv& converter)
{
    wxTextFile file;
    if (!OpenTextFile(file, sourcePath, converter))
        return false;
    const size_t count = file.GetLineCount();
    size_t start = 0;
    while (start < count && GetTextFileLine(file, start).empty())
        ++start;
    // The line used as the title is stepped over, so that it does not appear again as the first
    // paragraph.
    if ((flags & ebTEXT_TITLE_FROM_FIRST_LINE) && start < count) {
        title = GetTextFileLine(file, start);
        ++start;
    } else if ((flags & ebTEXT_DROP_TITLE_LINE) && start < count) {
        // The lines are trimmed, so the title must be too before they are compared. A first line
        // that differs from it stays in the text.
        title.Trim(true).Trim(false);
        if (GetTextFileLine(file, start) == title)
            ++start;
    }
    // The last resort is the file name without its extension: "Preface.txt" gives "Preface".
    if (title.empty())
        title = wxFileName(sourcePath).GetName();
    // Escaping waits until after the comparison above, which needs the title in the same raw form
    // as the line.
    if (!(flags & ebTEXT_KEEP_MARKUP))
        EscapeXMLEntities(title);

    wxString out;
    WriteXHTMLHead(out, title, styleSheet, flags, &options, nullptr, nullptr);
    out << "<body>\n<h1 class=\"" << options.m_sectionTitleClass << "\">" << title << "</h1>\n\n";
    wxString previousClass;
    for (size_t i = start; i < count; ++i) {
        wxString line = GetTextFileLine(file, i);
        if (line.empty())
            continue;
        if (!(flags & ebTEXT_KEEP_MARKUP))
            EscapeXMLEntities(line);
        const wxString lower = line.Lower();
        const bool ownMarkup = lower.Contains("<p>") || lower.Contains("<p ");
        const bool closed = lower.Contains("</p>");
        wxString ownClass;
        const int classAt = ownMarkup ? lower.Find("<p class=\"") : wxNOT_FOUND;
        // The 10 is the length of the text searched for, so <p class="quote"> gives "quote".
        if (classAt != wxNOT_FOUND)
            ownClass = lower.Mid(static_cast<size_t>(classAt) + 10).BeforeFirst('"');
        // The first paragraph, and any that follows a class named in m_classesPrecedingFirstPara,
        // gets the first-paragraph class; the others get the normal one. Blank lines are skipped
        // before this point and do not start a new run.
        const wxString paragraphClass =
            previousClass.empty() || options.m_classesPrecedingFirstPara.Contains(previousClass)
                ? options.m_firstParaClass
                : options.m_normalParaClass;
        if (!ownMarkup)
            out << "<p class=\"" << paragraphClass << "\"" << ((flags & ebTEXT_RTL) ? " dir=\"rtl\"" : "")
                << ">";
        // A line that brings its own closing tag does not get a second one.
        out << line << (closed ? "" : "</p>") << "\n";
        // A line with its own paragraph tag but no class found counts as having the class it would
        // have been given.
        previousClass = ownClass.empty() ? paragraphClass : ownClass;
    }
    out << "</body>\n</html>\n";
    return WriteEpubTextFile(targetPath, out, "UTF-8");
}
