#pragma once

// Entity escaping of titles and metadata written into XHTML and package files.

#include <wx/string.h>

// Escapes "&", "<", ">" and the double quote in place. A text that XML can already read as it
// stands (no raw markup, and every "&" begins "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" or a
// character reference) is left alone, so escaped text is not escaped twice; any other text has
// every one of the four escaped, so an HTML entity such as "&nbsp;" becomes "&amp;nbsp;".
// Characters XML cannot hold at all (most control characters) are dropped.
void EscapeXMLEntities(wxString& text);
wxString EscapeXMLEntitiesCopy(const wxString& text);
