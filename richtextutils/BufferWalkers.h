#pragma once

// Lists of what a rich-text container holds, for link resolution, name checks, dialogs and the inspector:
// the names links can point to (bookmarks and "Id" values), the link targets, the computed fields and the
// HTML element objects, each with a text that shows the user where it is. The content of notes and other
// objects that carry rich text of their own is walked too, right after the object that holds it.
//
// Every walker appends to the arrays it is given, keeping them parallel, and answers true.

#include <wx/arrstr.h>
#include <wx/richtext/richtextbuffer.h>

#include <vector>

// Where each collected item is: its address and range in the container it was found in, and those of the
// object whose content holds it (an empty address and the range -1 to -1 at top level).
struct wxRichTextObjectPlaces
{
    std::vector<wxRichTextObjectAddress> addresses;
    std::vector<wxRichTextRange> ranges;
    std::vector<wxRichTextObjectAddress> enclosingAddresses;
    std::vector<wxRichTextRange> enclosingRanges;
};

// Bookmarks and "Id" values of every object, in document order. A name already listed adds 1 to the
// duplicate counter (when given) and is listed again only when duplicates are allowed. Objects found in
// nested content are listed as null.
bool CollectBufferObjects(wxRichTextParagraphLayoutBox* container, wxArrayString& names, wxArrayString& texts,
                          bool wantTexts, wxRichTextObjectPtrArray* objects = nullptr,
                          int* duplicates = nullptr, bool allowDuplicates = true);
// The same with every name's place, names repeated as often as they occur.
bool CollectBufferObjectsWithAddresses(wxRichTextParagraphLayoutBox* container, wxArrayString& names,
                                       wxArrayString& texts, bool wantTexts, wxRichTextObjectPlaces& places);

// Link targets of every object, duplicates included. Targets found in nested content are listed with the
// object that holds the content.
bool CollectLinkTargets(wxRichTextParagraphLayoutBox* container, wxArrayString& targets, wxArrayString& texts,
                        bool wantTexts, wxRichTextObjectPtrArray* objects = nullptr);
bool CollectLinkTargetsWithAddresses(wxRichTextParagraphLayoutBox* container, wxArrayString& targets,
                                     wxArrayString& texts, bool wantTexts, wxRichTextObjectPlaces& places,
                                     wxRichTextObject* enclosing = nullptr);

// Computed fields (objects of a multi-purpose field kind) among the paragraphs' children, by the display
// name of their kind. Fields found in nested content are listed with the object that holds the content.
bool CollectFields(wxRichTextParagraphLayoutBox* container, wxArrayString& names, wxArrayString& texts,
                   bool wantTexts, wxRichTextObjectPtrArray* objects = nullptr);
bool CollectFieldsWithAddresses(wxRichTextParagraphLayoutBox* container, wxArrayString& names,
                                wxArrayString& texts, bool wantTexts, wxRichTextObjectPlaces& places,
                                wxRichTextObject* enclosing = nullptr);

// HTML element objects that open an element or stand alone (not end tags), by their tag, each with its
// described properties as "name: value" joined by "; ".
bool CollectElements(wxRichTextParagraphLayoutBox* container, wxArrayString& tags,
                     wxArrayString& descriptions, wxRichTextObjectPtrArray* objects = nullptr);
bool CollectElementsWithAddresses(wxRichTextParagraphLayoutBox* container, wxArrayString& tags,
                                  wxArrayString& descriptions, wxRichTextObjectPlaces& places,
                                  wxRichTextObject* enclosing = nullptr);

// The paragraph's text from the object on (fields give their value), or when that is empty the text
// before it; trimmed.
wxString GetObjectContextText(wxRichTextParagraph* paragraph, wxRichTextObject* object);

// Takes out the bookmarks the contents builder made ("auto_bookmark_", the document name and "_" when a
// name is given, and two older forms whatever the name): bookmark objects are deleted, other objects keep
// the rest of their link; paragraph "Id" values of the current form are removed. Answers the number of
// objects changed.
int RemoveAutomaticBookmarks(wxRichTextParagraphLayoutBox* buffer, const wxString& documentName);
