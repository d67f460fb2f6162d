#pragma once

#include <wx/datstrm.h>
#include <wx/strconv.h>
#include <wx/string.h>

// Finding out how a text file is encoded, reading and re-encoding text files,
// and re-saving XML files with their DOCTYPE declaration.
//
// Encodings are named as the toolkit's character-set converter accepts them
// ("UTF-8", "UTF-16", "ISO8859-1", ...); "UTF-16" is the platform's byte order.

// The encoding named by the "encoding=" or "charset=" declaration in the first
// 1000 bytes of the file, exactly as written there; "" when there is none.
wxString DetectTextFileEncoding(const wxString& path);
// "UTF-8" or "UTF-16" from a byte-order mark, else the first of "UTF-8",
// "ISO8859-2" and "UTF-16" under which the whole file reads; "" when none does.
wxString GuessTextFileEncoding(const wxString& path);
// True when the file starts with the UTF-8 byte-order mark or reads as UTF-8
// throughout (files of at most 4 bytes always do).
bool IsUtf8TextFile(const wxString& path);
bool HasUtf8ByteOrderMark(const wxString& path);

// The file's lines, each followed by "\n"; "" when the file can't be opened or
// converted (the toolkit logs why).
wxString LoadTextFileLines(const wxString& path, const wxMBConv& conv);
// Rewrites the file in another encoding with CR LF line ends. The old content
// is given up only once the new one is complete; false leaves the file as it was.
bool ConvertTextFileEncoding(const wxString& path, const wxMBConv& from, const wxMBConv& to);

// The "<!DOCTYPE ...>" declaration in the first 1000 bytes of the file; "" when
// there is none.
wxString ReadDoctypeDeclaration(const wxString& path);
// Re-saves an XML file through the toolkit's XML document, keeping its DOCTYPE
// declaration.
bool ResaveXmlKeepingDoctype(const wxString& path);

// Reads a string of the compact property records: a uint32 byte count as the
// reader reads integers, then the bytes, decoded by the reader's converter when
// asUtf8 is set, else as ISO 8859-1 up to the first zero byte. False when the
// count claims more bytes than the stream holds; the stream is then at its end
// in the end-of-file state.
bool ReadDataString(wxDataInputStream& reader, bool asUtf8, wxString& text);
// The same, answering "" for a damaged string.
wxString ReadDataString(wxDataInputStream& reader, bool asUtf8);
