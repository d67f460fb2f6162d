#pragma once

// Text, HTML and web-page helpers of the document framework. They hold no state.

#include <wx/string.h>
#include <wx/txtstrm.h>

#include <cstddef>

// Flag of DecodeTextWithEncoding: say nothing when another encoding had to be used.
enum
{
    tsDECODE_QUIET = 0x01
};

// Decodes the bytes with the named encoding ("" and "<System>" mean UTF-8); when that gives no text,
// tries a fixed list of others and logs which one was used. False, with an empty text, only when
// every encoding failed.
bool DecodeTextWithEncoding(const char* bytes, size_t count, const wxString& encoding, wxString& text,
                            const wxString& fileName, int flags = 0);

// Writes plain text as HTML: entities for & < >, tabs as eight non-breaking spaces, blank lines as
// paragraph breaks and single line feeds as line breaks.
void WriteTextAsHTML(wxTextOutputStream& stream, const wxString& text);
wxString EscapeHTMLChar(wxChar character);
wxString EscapeHTML(const wxString& text);

// Whether the text names a web address ("scheme://...", "www...." or "mailto:...") rather than a file.
bool IsWebAddress(const wxString& text);

// Fills the title and the description (with any keywords) of a web page held in the system's
// internet cache or named by a local file path. False when the page can't be found or read.
bool GetWebPageInfo(const wxString& url, wxString& title, wxString& description);

// Consumes the text up to and including the first element of that tag; answers its content, or
// its attribute text when it has attributes. Empty, with the text unchanged, when there is none.
wxString ExtractElementText(wxString& html, const wxString& tag);
bool GetAttributeValue(const wxString& element, const wxString& attribute, wxString& value);
// The attribute text of the first element of that tag whose attribute has the value (compared
// case-insensitively); consumes the text as it goes.
wxString FindElementWithAttribute(wxString& html, const wxString& tag, const wxString& attribute,
                                  const wxString& value);
// Turns line breaks into single spaces, never doubling a space already beside the break.
void JoinLines(wxString& text);
// A text read from a file, made fit to stand in a message: control characters (line breaks among
// them) become spaces and anything beyond the limit, or beyond a run of 48 columns in which a line
// cannot break, is cut off with an ellipsis, so that a hostile value cannot make a dialog wider or
// taller than the screen.
wxString TextForMessage(const wxString& text, size_t limit = 256);

int FindNoCase(const wxString& text, const wxString& part);
bool StartsWithNoCase(const wxString& text, const wxString& prefix);
