#pragma once

// The questions exporters, importers and the contents builders ask of special objects by their kind
// ("object-name"): a bookmark's name, a paragraph's anchor, the object with an "Id", the neighbour that is
// real content, whether a paragraph is only one text box or one picture. Bookmarks and empty text runs
// stand beside content without counting as content.

#include <wx/string.h>

class wxRichTextBox;
class wxRichTextImage;
class wxRichTextObject;
class wxRichTextParagraph;
class wxRichTextParagraphLayoutBox;

// The bookmark part of a bookmark object's link; empty for other objects.
wxString GetBookmarkName(wxRichTextObject* object);
// The object's "Id", else the first child's "Id" or link bookmark; isReference tells whether that child
// is a reference ("ref") object.
wxString GetObjectAnchorId(wxRichTextObject* object, bool& isReference);
// The first object, text boxes and tables included, whose "Id" is exactly the identifier.
wxRichTextObject* FindObjectWithId(wxRichTextParagraphLayoutBox* container, const wxString& id);
bool ParagraphHasObjectNamed(wxRichTextParagraph* paragraph, const wxString& name);
// The nearest sibling that is neither an empty text run nor a bookmark; null when none is left.
wxRichTextObject* GetNextContentSibling(wxRichTextObject* object);
wxRichTextObject* GetPreviousContentSibling(wxRichTextObject* object);
// The paragraph's one text box (a table is none) or one picture, beside nothing but bookmarks and empty
// text runs; else null.
wxRichTextBox* GetSoleTextBox(wxRichTextParagraph* paragraph);
wxRichTextImage* GetSoleImage(wxRichTextParagraph* paragraph);
// The box's paragraphs go into the container around it, right after the paragraph that held the box, and
// the box goes. False, changing nothing, when the box does not sit in a paragraph of a container.
bool UnwrapTextBox(wxRichTextBox* box);
// Every named special object becomes the text "(" + name + ")" at its place.
bool ReplaceSpecialObjectsWithNames(wxRichTextParagraphLayoutBox* container);
