#pragma once

// One page style as a block of keyed records: the form the project keeps its page styles in and
// the body of a page-style file. Header and footer text goes as the toolkit's rich-text XML.

#include "richtextutils/wxRichTextPageLayoutStyle.h"

#include <wx/string.h>

#include <memory>
#include <vector>

class wxRichTextBuffer;
class wxRichTextExtraStyles;
class wxVariantStream;

// An owning list of page styles that copies deeply, so that records holding one copy as values.
class wxRichTextMasterPageStyleList : public std::vector<std::unique_ptr<wxRichTextMasterPageStyle>>
{
public:
    wxRichTextMasterPageStyleList() = default;
    wxRichTextMasterPageStyleList(const wxRichTextMasterPageStyleList& other) : vector() { *this = other; }
    wxRichTextMasterPageStyleList(wxRichTextMasterPageStyleList&&) = default;
    wxRichTextMasterPageStyleList& operator=(const wxRichTextMasterPageStyleList& other);
    wxRichTextMasterPageStyleList& operator=(wxRichTextMasterPageStyleList&&) = default;
    bool operator==(const wxRichTextMasterPageStyleList& other) const;
    bool operator!=(const wxRichTextMasterPageStyleList& other) const { return !(*this == other); }

    // Appends a copy.
    void Add(const wxRichTextMasterPageStyle& style) { push_back(std::make_unique<wxRichTextMasterPageStyle>(style)); }
    // The style of exactly that name; null when none.
    wxRichTextMasterPageStyle* Find(const wxString& name) const;
};

// Writes the block and its end record.
bool WriteMasterPageStyle(wxVariantStream& records, const wxRichTextMasterPageStyle& style);
// Reads up to the block's end record; a record missing leaves its field as it was. False when the
// block ended early (damage); what was read stays.
bool ReadMasterPageStyle(wxVariantStream& records, wxRichTextMasterPageStyle& style);

// The buffer as rich-text XML; empty when it has no content or cannot be converted.
wxString RichTextBufferToXmlText(const wxRichTextBuffer& buffer);
// False (buffer emptied) when the text is not a rich-text XML document.
bool RichTextBufferFromXmlText(wxRichTextBuffer& buffer, const wxString& text);

// After a document is read into a project: a page style for "Standard" and for every master page a
// paragraph of the buffer starts, each as the document declares it (its header and footer text and
// its page layout, whose size it then specifies), in place of a style of that name in the list or
// appended. Names the document does not declare are passed over. True when the list changed.
bool UpdatePageStylesFromMasterPages(wxRichTextMasterPageStyleList& styles, const wxRichTextBuffer& buffer,
                                     const wxRichTextExtraStyles& extraStyles);
