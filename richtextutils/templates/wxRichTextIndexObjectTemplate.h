#pragma once

// Index entries: "index-entry" objects mark places in the text that the alphabetical index lists and
// links to. They span no content; HTML gets an anchor for the index's links, OpenDocument a native index
// mark (or a bookmark when special index formatting is off).

#include "richtextutils/wxRichTextSpecialObjectTemplate.h"

class wxRichTextIndexObjectTemplate : public wxRichTextSpecialObjectTemplate
{
public:
    wxRichTextIndexObjectTemplate() { Init(); }
    wxRichTextIndexObjectTemplate(const wxRichTextIndexObjectTemplate& other)
        : wxRichTextSpecialObjectTemplate(other)
    {
    }

    // Identity, declared properties, icon and field type.
    void Init();

    wxRichTextSpecialObjectTemplate* Clone() const override
    {
        return new wxRichTextIndexObjectTemplate(*this);
    }
    // The index entry dialog; a new object over selected text proposes the selection as its entry. What
    // is confirmed reaches the text as one undoable step; bookmark and link are kept.
    bool EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                        const wxRichTextRange& range, wxRichTextObject* object) override;
    int GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int formats) const override;
    bool CanExportHTML(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportODT(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportText(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    // An anchor named by the bookmark part of "URL", once per identifier and document: "id" for styled
    // HTML (bit 0 of the context), else "name"; nothing with bit 3.
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    wxString GetHTMLEnd(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                        int context) override;
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* container, wxRichTextODTHandler* writer) override;
    wxString GetODTEnd(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int context) override;
    // The "Bookmark" property when set.
    bool GetBookmarks(const wxRichTextSpecialObject& special, wxArrayString& bookmarks) const override;
    wxString GetMenuLabel() const override;
    wxColour GetBackgroundColour() const override;
    // "FieldValueLabel" shows the entry text.
    void UpdateLabel(wxRichTextSpecialObject& special) override;

    // Set by the OpenDocument book generator for one build (on by default): native index marks instead of
    // bookmarks.
    static void SetSpecialIndexFormatting(bool special);

private:
    wxDECLARE_CLASS(wxRichTextIndexObjectTemplate);
};

// The 16 x 16 editor icon of index entries.
wxBitmap MakeIndexEntryIcon();
