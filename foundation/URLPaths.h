#pragma once

// References as imported files write them (URLs, file URLs, relative paths with escapes) turned into
// local paths, and the one check every importer makes before it opens what a reference names: the
// file must lie inside the folder being imported.

#include <wx/string.h>

// Percent escapes decoded, the bytes they give read as UTF-8 (a sequence that is not UTF-8 becomes
// U+FFFD). An escape without two hexadecimal digits stays as written.
wxString DecodeURLEscapes(const wxString& text);

// A text that begins with "file:" (with or without "//") becomes the path the URL names, its escapes
// decoded; any other text comes back unchanged.
wxString FileURLToPath(const wxString& text);

// A leading "file://" or "file:" removed, escapes decoded, a "/" before a drive letter dropped and "\\"
// turned into the native separator.
wxString URLToFilename(const wxString& text);

// Splits at the last "#" unless it directly follows "&" (a character reference). With no such "#",
// `file` is the whole URL, `anchor` empty and the answer false.
bool SplitAnchor(const wxString& url, wxString& file, wxString& anchor);

// True for "http:", "mailto:" and every other reference that starts with a scheme (a run of letters,
// digits, "+", "-" and "." before a ":"), and for a network path starting with "//". A drive letter
// ("C:") is not a scheme.
bool HasURLScheme(const wxString& reference);

// The file a reference made inside an imported file names, when it lies inside `folder`: the fragment
// and query are dropped, escapes decoded, "\\" read as "/", "." and ".." components resolved, and the
// result, symbolic links followed, must stay inside the folder. False for an empty reference, a scheme
// ("http:", "file:", "data:" ...), a network path, an absolute path, a NUL, or a path that leads out of
// the folder; `reason` (when given) then says why in words a message can use after the reference. The
// file need not exist.
bool ResolveReferenceInFolder(const wxString& folder, const wxString& reference, wxString& path,
                              wxString* reason = nullptr);

// The text cut to at most `maxLength` characters, with "..." in place of the rest: what a message may
// quote of a name or text taken from an outside file.
wxString QuoteOutsideText(const wxString& text, size_t maxLength = 256);
