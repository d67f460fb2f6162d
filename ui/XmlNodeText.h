#pragma once

// Reading text out of a parsed XML tree. Names match exactly (case and any
// namespace prefix included) and only direct children are searched.

#include <wx/arrstr.h>
#include <wx/string.h>

class wxXmlNode;

// The first element child of that name; other kinds of child are skipped.
wxXmlNode* FindXmlChildElement(wxXmlNode* node, const wxString& name);
// The first child of any kind with that name.
wxXmlNode* FindXmlChild(const wxString& name, wxXmlNode* node);
bool HasXmlChildElement(wxXmlNode* node, const wxString& name);

// All text and CDATA below the node, depth first, unchanged; empty for null.
wxString GetXmlNodeText(wxXmlNode* node);
// The text of the named element child; with an empty name, of the node itself.
wxString GetXmlChildText(wxXmlNode* node, const wxString& name);
// As GetXmlChildText with \n, \r and \t decoded; other backslash pairs are kept.
wxString GetXmlChildTextUnescaped(wxXmlNode* node, const wxString& name);
// The decoded, non-empty texts of every child of that name, in order.
wxArrayString GetXmlChildrenTexts(wxXmlNode* node, const wxString& name);
