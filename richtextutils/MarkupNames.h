#pragma once

// Names and attribute values as they go into written markup (HTML, OpenDocument, speech markup).

#include <wx/string.h>

// Turns the text into a name usable as an XML identifier: "a_" in front when it does not start with a
// letter, accents folded, the space, "&amp;", "&", the double quote and the apostrophe made "_", then every
// other character that is not a letter, a digit, "-" or "_" made "_". False, leaving it alone, for "".
bool MakeXMLSafeName(wxString& text);
// True when every character is a letter, a digit, "-" or "_"; otherwise the message names the first one
// that is not ("Sorry, 'x' is not allowed.").
bool CheckXMLSafeName(const wxString& text, wxString& message);
// "&", ">", "<" and the double quote escaped, for a value written between double quotes.
wxString EscapeXmlAttribute(const wxString& text);
// The same, under the name templates and the bibliography use for markup they write.
inline wxString EscapeMarkupText(const wxString& text)
{
    return EscapeXmlAttribute(text);
}
// A style's name made a CSS class name: accents folded, punctuation spelled out ("+" as "_And_", "." as
// "_STOP_" ...), any other character that a class name cannot hold as "_X" and its hexadecimal code "_".
wxString EscapeCSSClassName(const wxString& text);
// A number with the given decimals and a full stop as decimal separator in every locale, as CSS and
// markup need it ("1.50", never "1,50").
wxString FormatDecimal(double value, int decimals);
