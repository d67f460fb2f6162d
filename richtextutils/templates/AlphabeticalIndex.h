#pragma once

// The alphabetical index: collecting the index entry objects of a text into records (giving each object
// a bookmark the index can link to), sorting the records, and writing the index itself as paragraphs.

#include "richtextutils/templates/wxRichTextIndexInfo.h"
#include "richtextutils/tlProperties.h"

#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

// Appends one record per index entry object of the container, in document order, index entries inside
// footnotes at their footnote's place. Each object's bookmark is its own or, when bookmarks are assigned,
// "ref_indexbookmark" + the counter, which advances once per entry. Objects are rewritten only when
// bookmarks are assigned and their bookmark or link changed (footnotes holding such entries always get
// their entries assigned); answers how many objects were rewritten. The document id and the context are
// only handed on to the footnotes' pass.
int CollectIndexEntries(int& counter, wxRichTextParagraphLayoutBox* container,
                        wxRichTextIndexEntries& entries, int docId, wxObject* context, bool assignBookmarks);

// Sorts in place by CompareIndexEntries, reading the settings' accent option.
void SortIndexEntries(wxRichTextIndexEntries& entries, const wxRichTextIndexInfo& settings);
// By the keys and entry text (accents folded while a sort with "ignore accents" runs, sort punctuation
// dropped, case ignored), a normal entry before a reference with the same path, then by document order.
int CompareIndexEntries(const wxRichTextIndexEntry& a, const wxRichTextIndexEntry& b);

// Trims white space at both ends and one trailing comma; a lone white-space character becomes empty.
void CleanIndexText(wxString& text);

// Appends the index for the entries to the container: group letter headings, key headings, and one line
// per entry carrying the links to all its places and its "see" and "see also" references. The link
// styles map link roles to style names ("Alphabetical index" is read). Always true.
bool BuildAlphabeticalIndex(wxRichTextParagraphLayoutBox* container, const tlProperties& linkStyles,
                            const wxRichTextIndexEntries& entries, const wxRichTextIndexInfo& settings);

// The words written before "see" and "see also" references; the project puts the book's translations in
// place before a build.
wxString GetSeeLabel();
void SetSeeLabel(const wxString& label);
wxString GetSeeAlsoLabel();
void SetSeeAlsoLabel(const wxString& label);
