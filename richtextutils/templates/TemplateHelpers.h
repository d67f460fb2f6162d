#pragma once

// Small text and tree helpers the object templates share when they write their objects out.

#include "richtextutils/MarkupNames.h"

#include <wx/bitmap.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/string.h>

// Each character as two upper-case hexadecimal digits of its code; codes above 255 keep their low byte.
wxString StringToHex(const wxString& text);
// One character per pair of hexadecimal digits; an odd last digit and pairs that are not digits are
// dropped.
wxString HexToString(const wxString& text);

// Stored markup: four upper-case hexadecimal digits per UTF-16 code unit, high byte first ("<b>" gives
// "003C0062003E"); characters beyond the basic plane become their two surrogate units.
wxString TextToHex16(const wxString& text);
// The reverse, and the older form of two digits per character code up to 255. Digits are not checked:
// each reads as its low four bits after "0"-"9" or "A"-"F" (either case); digits left over at the end
// are ignored.
wxString Hex16ToText(const wxString& hex);
wxString Hex8ToText(const wxString& hex);

class wxRichTextSpecialObject;

// A field whose type is the template's name, with the attributes and the special object's properties,
// for kinds that need no icon; null for an object that is not valid.
wxRichTextField* CreateFieldOfTemplate(const wxString& templateName, const wxRichTextSpecialObject& special,
                                       const wxRichTextAttr& attributes);
// Appends the object's "Bookmark" when it has one; false when it has none.
bool AppendBookmarkProperty(const wxRichTextSpecialObject& special, wxArrayString& bookmarks);

// The nearest earlier child of the object's parent that is neither an empty text run nor a bookmark
// object; null when there is none.
wxRichTextObject* GetPreviousSignificantSibling(wxRichTextObject* object);
// Every child of the composite other than the object is an empty text run.
bool HoldsOnlyObject(wxRichTextCompositeObject* composite, wxRichTextObject* object);

// List numbering style bits as the toolkit's bullet styles give them.
enum
{
    NumberFormatArabic = 1,
    NumberFormatLettersUpper = 2,
    NumberFormatLettersLower = 4,
    NumberFormatRomanUpper = 8,
    NumberFormatRomanLower = 16
};

// Merges the named character style (full attributes, bases included) of the sheet into the attributes;
// when the attributes carried formatting before and still do, they become those of an automatic character
// style made for them. False without a sheet.
bool ApplyCharacterStyleToAttributes(wxRichTextParagraphLayoutBox* container, wxRichTextStyleSheet* sheet,
                                     wxRichTextAttr& attributes, const wxString& styleName);

// A length as "12px", "2.5cm", "3mm", "1in", "50%" or "10pt" (units tested in the order mm, cm, in, %,
// pt, px); a bare number is pixels. "auto", "inherit", "scale" and text without a number give a
// dimension that is not valid.
wxTextAttrDimension ParseDimension(const wxString& text);
// The integer the text starts with (after white space); 0 when there is none.
int LeadingInteger(const wxString& text);

// A 16 by 16 object icon drawn from sixteen rows of sixteen characters: '#' in the outline colour, '.' in the
// fill colour of the editor's object icons, anything else transparent.
wxBitmap IconFromRows(const char* const rows[16]);

// For the lifetime of a picture or media dialog, the toolkit's process-wide size-page switches as those
// dialogs want them (alignment, position and its mode, units and check boxes; no right or bottom
// position, no move controls); afterwards alignment, position mode and right and bottom position are
// switched back on for the other dialogs.
class ObjectSizePageSwitches
{
public:
    ObjectSizePageSwitches();
    ~ObjectSizePageSwitches();
    ObjectSizePageSwitches(const ObjectSizePageSwitches&) = delete;
    ObjectSizePageSwitches& operator=(const ObjectSizePageSwitches&) = delete;
};

// Parses the text as XML; when it parses, the namespace prefixes declared on the root element are taken
// off the element names, their declarations dropped and the document written back into the text (true).
// Otherwise the text is left alone (false).
bool StripXMLNamespacePrefixes(wxString& xml);
