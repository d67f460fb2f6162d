#pragma once

// Entity escaping of titles and metadata written into XHTML and package files.

#include <wx/string.h>

// Escapes "&", "<", ">" and the double quote in place. An "&" that already begins an entity or a
// character reference ("&amp;", "&#160;", "&#x2014;") is kept, so escaped text is not escaped
// twice; markup characters are escaped whatever else the text holds.
void EscapeXMLEntities(wxString& text);
wxString EscapeXMLEntitiesCopy(const wxString& text);
