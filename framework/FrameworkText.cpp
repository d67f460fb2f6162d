/*
 * Decodes bytes into text, prepares text for HTML pages and message boxes, and reads the title and
 * description out of web pages. GetWebPageInfo ties most of it together: it finds a page in the
 * internet cache or on disk, decodes it with ReadPageText and picks elements and attributes out of
 * it by plain text search, without a parser. ExtractElementText and FindElementWithAttribute use
 * up the string they search, cutting it behind each element found, so that a repeated call moves
 * on; a caller that needs the page again passes a copy. No state is kept between calls.
 */
#include "framework/FrameworkText.h"

#include "framework/InternetCache.h"

#include <algorithm>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/strconv.h>
#include <wx/tokenzr.h>

namespace {

// Split at ":" with the empty tokens skipped; "<local>" comes last.
const wxChar kFallbackEncodings[] =
    wxT(":iso-8859-1:iso-8859-2:iso-8859-3:iso-8859-4:iso-8859-5:iso-8859-6:iso-8859-7:iso-8859-8")
        wxT(":iso-8859-9:iso-8859-10:iso-8859-11:iso-8859-12:iso-8859-13:iso-8859-14:iso-8859-15::utf-8")
            wxT(":koi8-r:windows-1250:windows-1251:windows-1252:windows-1253::windows-1254:windows-1255")
                wxT(":windows-1256:windows-1257:");
// A marker and not the name of a character set: DecodeWith has to recognise it before a converter
// is built from the name, and the error message replaces it by readable words.
const wxChar kLocalEncoding[] = wxT("<local>");

// Text of the bytes in the named encoding; empty when the name is unknown or the bytes don't fit.
wxString DecodeWith(const char* bytes, size_t count, const wxString& name)
{
    if (name == kLocalEncoding)
        return wxString(bytes, wxConvLocal, count);
    if (name.CmpNoCase(wxT("utf-8")) == 0)
        return wxString(bytes, wxConvUTF8, count);
    // Unknown names are expected while the candidates are tried, so the converter's log messages
    // are kept from the user until this function returns.
    wxLogNull quiet;
    wxCSConv conv(name);
    if (!conv.IsOk())
        return wxString();
    return wxString(bytes, conv, count);
}

wxArrayString FallbackEncodings()
{
    wxArrayString names = wxStringTokenize(kFallbackEncodings, wxT(":"), wxTOKEN_STRTOK);
    names.Add(kLocalEncoding);
    return names;
}

bool IsLineBreak(wxChar character)
{
    return character == wxT('\r') || character == wxT('\n');
}

// Replaces every occurrence of the break by a space, or by nothing when a space already stands on
// either side of it.
wxString JoinAt(const wxString& text, const wxString& lineBreak)
{
    // The break must not be empty: start would then never move on and the loop would not end.
    wxString joined;
    joined.reserve(text.length());
    size_t start = 0;
    for (;;) {
        const size_t found = text.find(lineBreak, start);
        if (found == wxString::npos) {
            joined.append(text, start, wxString::npos);
            return joined;
        }
        joined.append(text, start, found - start);
        const size_t after = found + lineBreak.length();
        // Looks at the result and not at the source, so a space just written for the previous
        // break counts too. "a\n\nb" becomes "a b": the first break writes the space, the second
        // finds it there.
        const bool spaceBefore = !joined.empty() && joined.Last() == wxT(' ');
        const bool spaceAfter = after < text.length() && text[after] == wxT(' ');
        if (!spaceBefore && !spaceAfter)
            joined += wxT(' ');
        start = after;
    }
}

// The page's bytes as text: the system's character set, or ISO 8859-1 for pages it can't decode
// (on Linux the system set is usually UTF-8, which rejects many older pages).
bool ReadPageText(const wxString& path, wxString& page)
{
    wxFFile file;
    {
        wxLogNull quiet;
        if (!file.Open(path, wxT("rb")))
            return false;
    }
    const wxFileOffset length = file.Length();
    // A failed length query gives a negative value, which would turn into a huge size in the cast
    // below.
    if (length < 0)
        return false;
    std::string bytes(static_cast<size_t>(length), '\0');
    // An empty file skips the read and succeeds with an empty page; a short read counts as a
    // failure.
    if (length > 0 && file.Read(&bytes[0], bytes.size()) != bytes.size())
        return false;
    page = wxString(bytes.data(), wxConvLocal, bytes.size());
    // An empty text from bytes that are not empty is the sign of a failed conversion. ISO 8859-1
    // has a character for every byte, so the second attempt yields text.
    if (page.empty() && !bytes.empty())
        page = wxString(bytes.data(), wxConvISO8859_1, bytes.size());
    return true;
}

// On Linux a local page may be named with the native separator as well as with a backslash.
bool LooksLikeLocalPath(const wxString& url)
{
    // On Linux the separator also occurs in web addresses, as in "example.org/a", so a match is
    // only a hint; GetWebPageInfo tests besides that the file exists.
    return url.Find(wxT('\\')) != wxNOT_FOUND || url.Find(wxFileName::GetPathSeparator()) != wxNOT_FOUND;
}

// The description-like content of a META element whose NAME has the value, with its lines joined.
bool FindMetaContent(const wxString& page, const wxString& name, wxString& content)
{
    // The search cuts its string, and the caller looks through the same page again for another
    // name; hence the copy.
    wxString html = page;
    const wxString element = FindElementWithAttribute(html, wxT("META"), wxT("NAME"), name);
    if (element.empty())
        return false;
    content.clear();
    // An element without CONTENT still counts as found, with empty content.
    GetAttributeValue(element, wxT("CONTENT"), content);
    JoinLines(content);
    return true;
}

} // namespace

bool DecodeTextWithEncoding(const char* bytes, size_t count, const wxString& encoding, wxString& text,
                            const wxString& fileName, int flags)
{
    text.clear();
    // Has to be settled first, because further down an empty text means that decoding failed.
    if (count == 0)
        return true;

    wxString requested = encoding;
    // No encoding and "<System>" both stand for UTF-8, and the messages below then name utf-8 as
    // the requested one.
    if (requested.empty() || requested == wxT("<System>"))
        requested = wxT("utf-8");
    text = DecodeWith(bytes, count, requested);
    if (!text.empty())
        return true;

    for (const wxString& name : FallbackEncodings()) {
        text = DecodeWith(bytes, count, name);
        if (text.empty())
            continue;
        // The flag silences only the notice that another encoding was used. The result is true
        // either way, and the error after the loop is logged regardless of the flag.
        if (!(flags & tsDECODE_QUIET)) {
            const wxString used = name == kLocalEncoding ? wxString(_("the current character set")) : name;
            wxLogError(_("%s could not be loaded using the specified encoding, %s.\n%s was used instead."),
                       fileName, requested, used);
        }
        return true;
    }
    wxLogError(_("%s could not be loaded using the specified encoding, %s."), fileName, requested);
    return false;
}

// Quotes pass unchanged, so the result fits text between tags but not the inside of a quoted
// attribute value.
wxString EscapeHTMLChar(wxChar character)
{
    switch (character) {
    case wxT('&'):
        return wxT("&amp;");
    case wxT('<'):
        return wxT("&lt;");
    case wxT('>'):
        return wxT("&gt;");
    default:
        return wxString(character);
    }
}

wxString EscapeHTML(const wxString& text)
{
    wxString escaped = text;
    // The ampersand has to come first: after the others it would also hit the entities just
    // written and turn "&lt;" into "&amp;lt;".
    escaped.Replace(wxT("&"), wxT("&amp;"));
    escaped.Replace(wxT("<"), wxT("&lt;"));
    escaped.Replace(wxT(">"), wxT("&gt;"));
    return escaped;
}

void WriteTextAsHTML(wxTextOutputStream& stream, const wxString& text)
{
    const size_t length = text.length();
    for (size_t i = 0; i < length; ++i) {
        const wxChar character = text[i];
        if (character == wxT('\n')) {
            // Two line feeds make one paragraph, and the second is skipped. Three in a row give
            // "<P>" and then "<BR>", since the pairing starts afresh after each pair.
            if (i + 1 < length && text[i + 1] == wxT('\n')) {
                stream << wxT("<P>\n");
                ++i;
            } else {
                stream << wxT("<BR>\n");
            }
        } else if (character == wxT('\t')) {
            stream << wxT("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;");
        } else {
            stream << EscapeHTMLChar(character);
        }
    }
}

int FindNoCase(const wxString& text, const wxString& part)
{
    // Lower-casing goes character by character, so a position found in the lowered copy is valid
    // in the original, which the callers rely on when they cut it.
    return text.Lower().Find(part.Lower());
}

bool StartsWithNoCase(const wxString& text, const wxString& prefix)
{
    return text.length() >= prefix.length() && text.Left(prefix.length()).CmpNoCase(prefix) == 0;
}

void JoinLines(wxString& text)
{
    // The pairs go first; replacing the line feeds before them would leave the carriage returns
    // behind. A carriage return standing alone is kept.
    text = JoinAt(JoinAt(text, wxT("\r\n")), wxT("\n"));
}

namespace {

// A message box wraps its text only where a line may break; a run without such a place is as wide
// as its characters, however narrow the box wants to be. This many columns of the widest letters
// stay well inside a 1024 pixel screen beside a label and the box's icon.
const size_t kLongestUnbrokenColumns = 48;

// The columns a character takes: East Asian wide and full-width characters two, marks none.
size_t Columns(wxUint32 code)
{
    if ((code >= 0x300 && code <= 0x36f) || (code >= 0x200b && code <= 0x200f))
        return 0;
    const bool wide = (code >= 0x1100 && code <= 0x115f) || (code >= 0x2e80 && code <= 0xa4cf) ||
                      (code >= 0xac00 && code <= 0xd7a3) || (code >= 0xf900 && code <= 0xfaff) ||
                      (code >= 0xfe30 && code <= 0xfe4f) || (code >= 0xff00 && code <= 0xff60) ||
                      (code >= 0xffe0 && code <= 0xffe6) || (code >= 0x1f300 && code <= 0x1faff) ||
                      code >= 0x20000;
    // For example "A" takes one column, U+4E2D two and the combining accent U+0301 none.
    return wide ? 2 : 1;
}

// Places after which a message box may start a new line: spaces, and the separators of paths.
bool AllowsBreakAfter(wxUint32 code)
{
    return code == ' ' || code == '/' || code == '\\' || code == '-';
}

} // namespace

// Makes a single line of the text for use inside a message. It ends early, with a mark for the
// omission, at the limit or at a run too long to wrap; in both cases the whole rest of the text is
// dropped, even if it has spaces further on.
wxString TextForMessage(const wxString& text, size_t limit)
{
    wxString line;
    line.reserve(std::min(text.length(), limit + 1));
    size_t run = 0;
    for (wxString::const_iterator it = text.begin(); it != text.end(); ++it) {
        const wxUniChar character = *it;
        const wxUint32 code = character.GetValue();
        // Tabs, line breaks and other control characters, and the Unicode line and paragraph
        // separators, are each written as one space and so also end a run.
        const bool breaksLine =
            code < 0x20 || (code >= 0x7f && code <= 0x9f) || code == 0x2028 || code == 0x2029;
        // The run is measured in columns and the limit in characters. 48 narrow letters in a row
        // still pass and the 49th ends the text; of wide characters 24 pass, and the 25th makes 50
        // columns.
        run = breaksLine || AllowsBreakAfter(code) ? 0 : run + Columns(code);
        // Tested before the character is added, so a text of exactly limit characters stays whole.
        // With a limit of 5, "abcde" is unchanged, while "abcdef" keeps "abcde" and gets the mark,
        // one character beyond the limit.
        if (line.length() >= limit || run > kLongestUnbrokenColumns) {
            line << wxString::FromUTF8("\xE2\x80\xA6");
            break;
        }
        line << (breaksLine ? wxUniChar(' ') : character);
    }
    return line;
}

// Returns what the first such element holds and cuts html behind it. A tag closed at once gives
// the text up to its end tag: "<TITLE>Home</TITLE>" gives "Home". A tag with attributes gives
// those instead: <META NAME="a"> gives NAME="a". When the element is missing or not closed, the
// result is empty and html stays as it was; an element that is itself empty also gives an empty
// result, but html has then moved on.
wxString ExtractElementText(wxString& html, const wxString& tag)
{
    const int open = FindNoCase(html, wxT("<") + tag);
    if (open == wxNOT_FOUND)
        return wxString();
    wxString rest = html.Mid(open + 1 + tag.length());

    wxString element;
    if (rest.StartsWith(wxT(">"))) {
        rest.Remove(0, 1);
        const wxString closing = wxT("</") + tag + wxT(">");
        const int close = FindNoCase(rest, closing);
        if (close == wxNOT_FOUND)
            return wxString();
        element = rest.Left(close);
        html = rest.Mid(close + closing.length());
    } else {
        if (rest.StartsWith(wxT(" ")))
            rest.Remove(0, 1);
        const int end = rest.Find(wxT('>'));
        if (end == wxNOT_FOUND)
            return wxString();
        element = rest.Left(end);
        html = rest.Mid(end + 1);
    }

    element.Trim(false).Trim(true);
    while (!element.empty() && IsLineBreak(element[0]))
        element.Remove(0, 1);
    while (!element.empty() && IsLineBreak(element.Last()))
        element.RemoveLast();
    return element;
}

// The value is emptied first, so after a false answer it is empty and not left over from an
// earlier call. Blanks around the equals sign are allowed; a name that is not followed by one
// gives false.
bool GetAttributeValue(const wxString& element, const wxString& attribute, wxString& value)
{
    value.clear();
    const int found = FindNoCase(element, attribute);
    if (found == wxNOT_FOUND)
        return false;
    size_t position = found + attribute.length();
    const size_t length = element.length();
    while (position < length && (element[position] == wxT(' ') || element[position] == wxT('\t')))
        ++position;
    if (position >= length || element[position] != wxT('='))
        return false;
    ++position;
    while (position < length && (element[position] == wxT(' ') || element[position] == wxT('\t')))
        ++position;

    // An unquoted value ends at the next space, a quoted one at the next double quote, so
    // CONTENT="two words" keeps its space. Without the terminator the value runs to the end of the
    // element.
    wxChar terminator = wxT(' ');
    if (position < length && element[position] == wxT('"')) {
        terminator = wxT('"');
        ++position;
    }
    const size_t end = element.find(terminator, position);
    value = element.substr(position, end == wxString::npos ? wxString::npos : end - position);
    return true;
}

wxString FindElementWithAttribute(wxString& html, const wxString& tag, const wxString& attribute,
                                  const wxString& value)
{
    const wxString wanted = value.Lower();
    for (;;) {
        // Each call shortens html, so the loop goes from element to element and ends when none is
        // left.
        const wxString element = ExtractElementText(html, tag);
        if (element.empty())
            return wxString();
        wxString found;
        // The answer can be ignored: an element without the attribute leaves found empty, which
        // equals the wanted value only if that is empty too.
        GetAttributeValue(element, attribute, found);
        if (found.Lower() == wanted)
            return element;
    }
}

// True means that the page could be read, even if nothing was found in it. Title and description
// are changed only when the page supplies them, so what the caller put there stays otherwise.
bool GetWebPageInfo(const wxString& url, wxString& title, wxString& description)
{
    wxString address = url.BeforeFirst(wxT('#')).BeforeFirst(wxT('?'));

    wxString path;
    bool cached = LookUpInternetCacheFile(address, path);
    // An address given without the scheme is tried a second time with it, since the first lookup
    // used it as written.
    if (!cached && !StartsWithNoCase(address, wxT("http://")))
        cached = LookUpInternetCacheFile(wxT("http://") + address, path);
    if (!cached) {
        // Only an address that is not in the cache, has no http scheme and names an existing file
        // is read straight from disk.
        if (StartsWithNoCase(address, wxT("http://")) || !LooksLikeLocalPath(address) ||
            !wxFileName::FileExists(address))
            return false;
        path = address;
    }

    wxString page;
    if (!ReadPageText(path, page))
        return false;

    // Extracting the title cuts this copy; the META searches need the page from its beginning.
    wxString html = page;
    wxString pageTitle = ExtractElementText(html, wxT("TITLE"));
    if (!pageTitle.empty()) {
        JoinLines(pageTitle);
        title = pageTitle;
    }

    wxString content;
    if (FindMetaContent(page, wxT("DESCRIPTION"), content))
        description = content;
    if (FindMetaContent(page, wxT("KEYWORDS"), content)) {
        // The description itself is tested, so the keywords are also added below a text the caller
        // passed in. With an empty description they take its place, without the heading.
        if (!description.empty())
            description += wxT("\n\nKeywords: ") + content;
        else
            description = content;
    }
    return true;
}

bool IsWebAddress(const wxString& text)
{
    // The "://" may stand anywhere in the text, while the two prefixes must be at its start and in
    // lower case.
    return text.Contains(wxT("://")) || text.StartsWith(wxT("www.")) || text.StartsWith(wxT("mailto:"));
}
