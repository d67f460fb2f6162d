#pragma once

// What an import learns about the names that cross-references point at while it reads a document:
// for each bookmark or sequence name, how often a reference field named it, what kind of target it is
// and, where the reader marks a bookmark's range, the markers of that range. The readers fill it as
// they go; after the body is read the references are given the kind of what they point at.

#include <wx/string.h>

#include <memory>
#include <unordered_map>

class wxRichTextObject;
class wxRichTextCompositeObject;
class wxRichTextParagraphLayoutBox;
class wxRichTextSpecialObjectTemplate;

struct wxImportBookmarkRecord
{
    // Kinds of target.
    enum
    {
        kUnknown = 0,
        kBookmark = 1,
        kRange = 2,
        kSequence = 3
    };

    // Owned by the buffer the markers were put in.
    wxRichTextObject* m_startMarker = nullptr;
    wxRichTextObject* m_endMarker = nullptr;
    int m_referenceCount = 0;
    bool m_pendingStart = false;
    bool m_pendingEnd = false;
    int m_kind = kUnknown;
};

using wxImportBookmarkTable = std::unordered_map<wxString, std::unique_ptr<wxImportBookmarkRecord>>;

// A document names at most this many targets; adding more gives no record.
constexpr size_t kMostImportBookmarks = 100000;

wxImportBookmarkRecord* FindBookmarkRecord(const wxImportBookmarkTable& table, const wxString& name);
// A fresh record, replacing one of that name; null when the table is full.
wxImportBookmarkRecord* AddBookmarkRecord(wxImportBookmarkTable& table, const wxString& name);
wxImportBookmarkRecord* GetOrAddBookmarkRecord(wxImportBookmarkTable& table, const wxString& name);
void RemoveBookmarkRecord(wxImportBookmarkTable& table, const wxString& name);
void ClearReferenceTable(wxImportBookmarkTable& table);

// Appends to the paragraph a marker of the start or the end of a reference range and answers it.
wxRichTextObject* InsertRangeMarker(wxRichTextCompositeObject* container, const wxString& id, const wxString& tagId,
                                    bool isStart);

// The "ref" and "cross-ref" templates of the application's registry; null when there is none.
wxRichTextSpecialObjectTemplate* FindRefTemplate();
wxRichTextSpecialObjectTemplate* FindCrossRefTemplate();

// Ranges that a reference names stay marked; the markers of the others, and of ranges that were
// never ended, become plain bookmarks at their start. Goes into the content of notes and text boxes. Answers the ranges kept.
int FinishReferenceRanges(wxImportBookmarkTable& table, wxRichTextParagraphLayoutBox& container);
// Each cross-reference field learns what it points at: a bookmark, a marked range or a sequence.
// Answers the fields changed.
int ResolveCrossReferences(const wxImportBookmarkTable& table, wxRichTextParagraphLayoutBox& container);
