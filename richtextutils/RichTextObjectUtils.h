#pragma once

#include <wx/richtext/richtextbuffer.h>
#include <wx/richtext/richtextstyles.h>

#include <vector>

// Small operations on rich-text objects, style sheets, box attributes and text that the editor, the
// exporters, the book build and the importers share.

// Object tree

// True when a table is among the object's ancestors (composite parents only).
bool IsObjectInsideTable(const wxRichTextObject* object);
// True when a table, text box or cell is among the object's ancestors (composite parents only).
bool IsObjectInsideTableBoxOrCell(const wxRichTextObject* object);
// True when the candidate is one of the object's parents, not the object itself.
bool IsAncestorObject(const wxRichTextObject* object, const wxRichTextObject* candidate);
bool HaveDifferentParents(const wxRichTextObject* object, const wxRichTextObject* other);
// An image, an image field or a text box that has a parent.
bool IsEmbeddedBlockObject(const wxRichTextObject* object);
// The first (last) child of the first (last) paragraph, stepping past an empty text run when the paragraph
// has another child; null when the container is empty or does not start (end) with a paragraph.
wxRichTextObject* GetFirstContentObject(const wxRichTextCompositeObject* container);
wxRichTextObject* GetLastContentObject(const wxRichTextCompositeObject* container);
// Every child is a text run with empty text, or the ignored object.
bool IsEmptyParagraph(const wxRichTextParagraph* paragraph, const wxRichTextObject* ignored = nullptr);
// Child indices separated by "." from the object, e.g. "0.3.1"; the object reached must be a paragraph.
// The empty path gives the object itself, whatever it is.
wxRichTextObject* FindParagraphByPath(wxRichTextObject* object, const wxString& path);
// The container, then the text boxes and table cells in its paragraphs, depth first in document
// order: the texts a search goes through (a field's text is its own, not the writer's).
void CollectTextBoxes(wxRichTextParagraphLayoutBox* container, std::vector<wxRichTextParagraphLayoutBox*>& boxes);
// The object when it is a paragraph layout box, then the same for every composite child, depth first.
void CollectLayoutBoxes(wxRichTextObject* object, wxRichTextObjectPtrArray& boxes);
// The index in the container of the child that holds the object; -1 when the object is not inside it.
int IndexOfContainingChild(const wxRichTextCompositeObject* container, const wxRichTextObject* object);
// The index of the object or of its nearest ancestor in the list; -1 when none is there.
int IndexOfObjectOrAncestor(const wxRichTextObjectPtrArray& objects, const wxRichTextObject* object);
// Same class, attributes and properties (and text, for text runs), and for composites the same number of
// children, pairwise deep-equal.
bool ObjectsDeepEqual(const wxRichTextObject* object, const wxRichTextObject* other);
// All ten level attributes equal.
bool ListStyleLevelsEqual(const wxRichTextListStyleDefinition* listStyle,
                          const wxRichTextListStyleDefinition* other);

// A drawing's field: a field that also carries a picture.
bool IsImageField(const wxRichTextObject* object);

// Sets the attributes of an image, or hands them to an image field; with anyObject, every other object
// takes them directly, otherwise other objects are left alone.
void SetObjectAttributesForImage(wxRichTextObject* object, const wxRichTextAttr& attributes,
                                 bool anyObject = false);

// The "Id" property.
void SetObjectId(wxRichTextObject* object, const wxString& id);
wxString GetObjectId(const wxRichTextObject* object);
// The "Alphabetical index" property as text; empty when absent.
wxString GetAlphabeticalIndexProperty(const wxRichTextObject* object);

// Named properties of a style definition. Numbers kept as text are read the same in every locale.
bool HasDefinitionProperty(const wxRichTextStyleDefinition* def, const wxString& name);
wxString GetDefinitionPropertyString(const wxRichTextStyleDefinition* def, const wxString& name);
double GetDefinitionPropertyDouble(const wxRichTextStyleDefinition* def, const wxString& name);
void SetDefinitionPropertyString(wxRichTextStyleDefinition* def, const wxString& name, const wxString& value);
void SetDefinitionPropertyDouble(wxRichTextStyleDefinition* def, const wxString& name, double value);

// Containers

// Deletes the range (unless its end is before its start), then inserts the text at the range start, one
// paragraph per line; text without a final line feed merges with what follows. Answers true.
bool ReplaceRangeWithText(wxRichTextParagraphLayoutBox* container, const wxRichTextRange& range,
                          const wxString& text);
// Merges adjacent mergeable children throughout the object, unless its buffer belongs to an editor control.
void DefragmentObject(wxRichTextCompositeObject* object);

// Style sheets. Kind numbers: 1 paragraph, 2 character, 3 list, 4 box; the per-kind count and item
// accessors number them from 0 in the same order.

// Paragraph, then list, character and box styles.
void AppendAllStyles(const wxRichTextStyleSheet* sheet, std::vector<wxRichTextStyleDefinition*>& styles);
size_t GetStyleCountByKind(const wxRichTextStyleSheet* sheet, int kind);
wxRichTextStyleDefinition* GetStyleByKind(const wxRichTextStyleSheet* sheet, int kind, size_t index);
// Renames every style of the kind (1-4) named exactly oldName; answers how many.
int RenameStylesByKind(wxRichTextStyleSheet* sheet, int kind, const wxString& oldName,
                       const wxString& newName);
bool AnyStyleNameHasAccents(const wxRichTextStyleSheet* sheet);
// "C" 1, "P" 2, "L" 3, "B" 4, anything else 0: the numbering of FindStyleDefinition.
int StyleKindFromLetter(const wxString& letter);

// Box attributes

// At least one border with a valid, non-zero width.
bool HasAnyBorderWidth(const wxRichTextAttr& attributes);
// Widens the margins of a box with a fixed size so that its outer shadow fits.
void EnsureShadowMargins(wxRichTextAttr& attributes);

// Text and numbers

bool IsXmlText(const wxString& text);
// "Times", "Helvetica" and "Courier" (exact) become the usual Windows faces; true when replaced.
bool SubstituteStandardFontName(wxString& faceName);
int ReplacePlusWithAnd(wxString& text);
// Twelve upper-case hexadecimal digits: three random numbers from 0 to 65534.
wxString MakeRandomHexId();
// Upper-case digits, most significant first; no terminator is written.
void ByteToHex(int value, wxChar* out);
void WordToHex(int value, wxChar* out);
// The value of one hexadecimal digit in either case, or -1 for any other character.
int CheckedHexDigitValue(wxChar digit);
// Upper- and lower-case digits alike.
int HexToByte(const wxChar* digits);
int HexToWord(const wxChar* digits);
