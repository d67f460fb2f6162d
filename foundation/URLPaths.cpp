/*
 * Turns references and URLs into local paths, and confines a reference to one folder.
 * ResolveReferenceInFolder works in stages: it refuses schemes, drops query and fragment, decodes
 * escapes, resolves dot components on the text alone, and finally compares real paths on the disk.
 * The other public functions do single steps or simpler conversions without that check. Escapes
 * are decoded by DecodeURLEscapes throughout, which relies on DecodeUTF8Lenient for the resulting
 * bytes.
 */
#include "foundation/URLPaths.h"

#include "foundation/TextDecoding.h"

#include <wx/arrstr.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/tokenzr.h>

#include <climits>
#include <cstdlib>
#include <string>

namespace {

int HexValue(wxUniChar c)
{
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a') + 10;
    if (c >= 'A' && c <= 'F')
        return int(c - 'A') + 10;
    return -1;
}

// The bytes of decoded escapes pass through as UTF-8; a sequence that is not UTF-8 becomes one
// replacement character rather than vanishing or ending the text.
void FlushBytes(std::string& bytes, wxString& out)
{
    if (bytes.empty())
        return;
    out += DecodeUTF8Lenient(bytes.data(), bytes.size());
    bytes.clear();
}

// The scheme matches in any case, while rest keeps the case of the text; rest is left alone when
// the answer is false.
bool StartsWithFileScheme(const wxString& text, wxString& rest)
{
    if (!text.Lower().StartsWith("file:"))
        return false;
    rest = text.Mid(5);
    if (rest.StartsWith("//"))
        rest = rest.Mid(2);
    return true;
}

// The real path of the longest part of the path that exists, with the rest appended, so that a link
// already on the disk cannot carry a file that does not exist yet out of a folder.
wxString RealPathOf(const wxString& path)
{
    wxString existing = path;
    wxString rest;
    // Each round moves the last component from existing to rest. If /a/b exists but /a/b/c/d
    // doesn't, rest grows to "/d" and then "/c/d", and the result is the real path of /a/b
    // followed by "/c/d".
    while (!existing.empty()) {
        char resolved[PATH_MAX];
        if (realpath(existing.fn_str(), resolved))
            return wxString(resolved, *wxConvFileName) + rest;
        const int slash = existing.Find('/', true);
        if (slash == wxNOT_FOUND)
            break;
        rest = existing.Mid(slash) + rest;
        existing = existing.Left(slash);
        if (existing.empty())
            return path;
    }
    return path;
}

bool IsInsideFolder(const wxString& path, const wxString& folder)
{
    // The closing slash keeps a sibling out: "/data/import2/x" starts with "/data/import" but not
    // with "/data/import/". The folder itself doesn't count as inside.
    wxString base = folder;
    if (!base.EndsWith("/"))
        base += "/";
    return path.StartsWith(base);
}

} // namespace

wxString DecodeURLEscapes(const wxString& text)
{
    if (text.Find('%') == wxNOT_FOUND)
        return text;
    wxString out;
    std::string bytes;
    const size_t length = text.length();
    for (size_t i = 0; i < length; ++i) {
        const wxUniChar c = text[i];
        // Neighbouring escapes are collected before they are decoded, because one character may
        // span several: %C3%A9 is the two bytes of U+00E9. Any other character flushes them first,
        // which keeps the order.
        if (c == '%' && i + 2 < length && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            bytes += char(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
            continue;
        }
        FlushBytes(bytes, out);
        out += c;
    }
    FlushBytes(bytes, out);
    return out;
}

wxString FileURLToPath(const wxString& text)
{
    wxString rest;
    if (!StartsWithFileScheme(text, rest))
        return text;
    // "file://localhost/x" names the local "/x".
    if (rest.Lower().StartsWith("localhost/"))
        rest = rest.Mid(9);
    return DecodeURLEscapes(rest);
}

wxString URLToFilename(const wxString& text)
{
    wxString rest;
    wxString path = StartsWithFileScheme(text, rest) ? rest : text;
    path = DecodeURLEscapes(path);
    if (path.length() >= 3 && path[0] == '/' && wxIsalpha(path[1]) && path[2] == ':')
        path = path.Mid(1);
    path.Replace("\\", "/");
    return path;
}

bool SplitAnchor(const wxString& url, wxString& file, wxString& anchor)
{
    // The last "#" decides: "a.htm#x#y" splits into "a.htm#x" and "y", while "caf&#233;.htm" stays
    // whole.
    const int hash = url.Find('#', true);
    if (hash == wxNOT_FOUND || (hash > 0 && url[size_t(hash) - 1] == '&')) {
        file = url;
        anchor.clear();
        return false;
    }
    file = url.Left(size_t(hash));
    anchor = url.Mid(size_t(hash) + 1);
    return true;
}

bool HasURLScheme(const wxString& reference)
{
    if (reference.StartsWith("//") || reference.StartsWith("\\\\"))
        return true;
    size_t i = 0;
    const size_t length = reference.length();
    while (i < length) {
        const wxUniChar c = reference[i];
        if (c == ':')
            break;
        // The test for ASCII comes first because wxIsalnum may accept letters of other scripts. A
        // "/" also fails here, so "a/b:c" has no scheme.
        if (!(c < 128 && (wxIsalnum(c) || c == '+' || c == '-' || c == '.')))
            return false;
        ++i;
    }
    if (i == length || i == 0 || !wxIsalpha(reference[0]))
        return false;
    // One letter before the colon is a drive, which the absolute-path test refuses.
    return i > 1;
}

bool ResolveReferenceInFolder(const wxString& folder, const wxString& reference, wxString& path,
                              wxString* reason)
{
    // Answers false in every case, so a refusal can be returned in one statement; path is set only
    // on success.
    auto refuse = [reason](const wxString& why) {
        if (reason)
            *reason = why;
        return false;
    };
    wxString text = reference;
    text.Trim(true).Trim(false);
    if (text.empty())
        return refuse(_("is empty"));
    if (HasURLScheme(text))
        return refuse(_("is not a file of the import (only files inside its folder are read)"));
    // The cut comes before decoding so that an escaped mark remains part of the name:
    // "a%23b.png#top" names "a#b.png".
    const int cut = text.find_first_of("?#");
    if (cut != wxNOT_FOUND)
        text = text.Left(size_t(cut));
    // An escaped NUL must be caught before decoding, which would turn it into U+FFFD and hide it.
    if (text.Find(wxUniChar(0)) != wxNOT_FOUND || text.Find("%00") != wxNOT_FOUND)
        return refuse(_("holds a character that no file name may hold"));
    text = DecodeURLEscapes(text);
    text.Replace("\\", "/");
    if (text.Find(wxUniChar(0)) != wxNOT_FOUND)
        return refuse(_("holds a character that no file name may hold"));
    if (text.empty())
        return refuse(_("names no file"));
    // Tested on the decoded text with its slashes unified, so "%2Fetc" and "\etc" are refused like
    // "/etc".
    if (text.StartsWith("/") || (text.length() >= 2 && wxIsalpha(text[0]) && text[1] == ':'))
        return refuse(_("is an absolute path (only files inside the import's folder are read)"));

    wxArrayString components;
    // This mode skips empty tokens, so "a//b" reads as "a/b".
    wxStringTokenizer tokens(text, "/", wxTOKEN_STRTOK);
    while (tokens.HasMoreTokens()) {
        const wxString component = tokens.GetNextToken();
        if (component == ".")
            continue;
        if (component == "..") {
            // A ".." may only take back a component already collected: "img/../a.png" gives
            // "a.png", but "../a.png" is refused even if it would lead back into the folder.
            if (components.IsEmpty())
                return refuse(_("leads outside the import's folder"));
            components.RemoveAt(components.GetCount() - 1);
            continue;
        }
        components.Add(component);
    }
    if (components.IsEmpty())
        return refuse(_("names no file"));

    wxString base = wxFileName::DirName(folder).GetAbsolutePath(wxString(), wxPATH_UNIX);
    if (base.EndsWith("/") && base.length() > 1)
        base.RemoveLast();
    wxString joined = base;
    for (const wxString& component : components)
        joined += "/" + component;
    // Both sides are resolved, since the import folder may itself be reached through a link. The
    // real paths serve only the comparison; the caller gets the joined path.
    const wxString realBase = RealPathOf(base);
    if (!IsInsideFolder(RealPathOf(joined), realBase))
        return refuse(_("leads outside the import's folder"));
    path = joined;
    return true;
}

wxString QuoteOutsideText(const wxString& text, size_t maxLength)
{
    if (text.length() <= maxLength)
        return text;
    // The dots count towards the limit: with a maxLength of 10, a longer text keeps 7 characters
    // and gains 3 dots.
    return text.Left(maxLength > 3 ? maxLength - 3 : 0) + "...";
}
