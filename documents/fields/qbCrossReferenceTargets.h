#pragma once

// The anchors a cross-reference can name across a set of texts: bookmarks, reference marks, named
// fields, sequence fields and numbered headings, each with the document that holds it. Built before
// a dialog that lists them opens, from the concordance of each text, then only read.

#include <wx/string.h>

#include <vector>

class wxRichTextOutlineStyle;
class wxRichTextParagraphLayoutBox;

class qbCrossReferenceTarget
{
public:
    enum Kind
    {
        Bookmark = 1,
        ReferenceMark = 2,
        NamedField = 3,
        SequenceField = 4,
        NumberedHeading = 5
    };

    int m_kind = Bookmark;
    // The bookmark or mark name, the field's "Field-Name"; for a heading a bookmark or mark in it,
    // empty when it has none.
    wxString m_name;
    // A sequence field's "Field-Category".
    wxString m_category;
    // A heading's text, a sequence field's paragraph text, a named field's value.
    wxString m_text;
    // A heading's number as shown; a sequence field's shown value.
    wxString m_number;
    int m_documentId = -1;
    // The top-level paragraph of the anchor in its document.
    int m_paragraph = -1;
    // The outline level of a heading, or of the heading that holds the anchor; -1 for none.
    int m_level = -1;
};

class qbCrossReferenceTargets
{
public:
    enum
    {
        ScanBookmarks = 1,
        ScanFields = 4,
        ScanHeadings = 8,
        ScanAnchors = ScanBookmarks | ScanFields | ScanHeadings
    };

    void Clear();
    // Adds the anchors of one text in document order; headings are those the outline style knows
    // (none without one).
    void ScanText(wxRichTextParagraphLayoutBox& container, int documentId,
                  const wxRichTextOutlineStyle* outline, int kinds = ScanAnchors);

    const std::vector<qbCrossReferenceTarget>& GetItems() const { return m_items; }
    std::vector<qbCrossReferenceTarget>& GetItems() { return m_items; }
    std::vector<int>& GetDocumentIds() { return m_documentIds; }

    // The item of that name, document and kind; with no such item, one of that name and kind in any
    // document. -1 when none.
    int Find(const wxString& name, int documentId, int kind) const;

private:
    std::vector<qbCrossReferenceTarget> m_items;
    std::vector<int> m_documentIds;
};
