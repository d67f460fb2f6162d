#pragma once

// Bytes from outside files turned into text without ever failing: a declaration may name the wrong
// character set and the bytes may break every rule of the one they are in, yet the reader must get
// text, with a replacement character (U+FFFD) where the bytes make no sense.

#include <wx/stream.h>
#include <wx/string.h>

#include <string>

#include <cstddef>

// UTF-8 with every malformed sequence (a stray continuation byte, a truncated, overlong or surrogate
// form, a value above U+10FFFF) replaced by one U+FFFD per maximal bad part, as web browsers decode.
// NUL bytes become U+FFFD too: the readers use text as strings.
wxString DecodeUTF8Lenient(const char* data, size_t size);

// The bytes in the named character set ("UTF-8", "ISO-8859-1", "windows-1252", "UTF-16LE" ...; case
// and the spelling variants the toolkit knows are accepted). An empty name, UTF-8, a name the toolkit
// does not know and bytes the set cannot convert all read as lenient UTF-8. A UTF-8 or UTF-16 byte
// order mark decides over the name and is dropped.
wxString DecodeTextBytes(const char* data, size_t size, const wxString& charset);

// The character set an HTML or XML text declares in its first 1024 bytes: a byte-order mark, a
// `<meta charset=...>`, a `content="...; charset=..."` or an XML declaration's `encoding=`. Empty when
// none.
wxString FindDeclaredCharset(const char* data, size_t size);

// The stream's bytes to its end, in pieces; false (with `bytes` holding what came before) as soon as
// there would be more than `maxBytes`, so that an endless or giant input costs no more than the limit.
bool ReadStreamBytes(wxInputStream& stream, size_t maxBytes, std::string& bytes);
