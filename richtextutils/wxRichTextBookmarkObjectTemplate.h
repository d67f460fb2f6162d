#pragma once

// Bookmarks: named link targets at a point in the text, spanning no content. The "URL" property holds a
// link in its text form (see wxRichTextLinkSpec); the bookmark's name is its bookmark part.

#include "richtextutils/wxRichTextSpecialObjectTemplate.h"

class wxRichTextSpecialObjectTemplates;

class wxRichTextBookmarkObjectTemplate : public wxRichTextSpecialObjectTemplate
{
public:
    // Registers the "bookmark" field type.
    wxRichTextBookmarkObjectTemplate();
    wxRichTextBookmarkObjectTemplate(const wxRichTextBookmarkObjectTemplate& other)
        : wxRichTextSpecialObjectTemplate(other)
    {
    }

    wxRichTextSpecialObjectTemplate* Clone() const override
    {
        return new wxRichTextBookmarkObjectTemplate(*this);
    }

    // Shows the bookmark dialog; OK renames the bookmark (keeping the link's other parts) as one undoable
    // step, "Remove Bookmark" deletes it.
    bool EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                        const wxRichTextRange& range, wxRichTextObject* object) override;

    int GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int formats) const override;
    bool CanExportHTML(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportODT(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportText(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportSSML(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    // An anchor, once per identifier and document: id for styled HTML (bit 1 of the context), else name.
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    // Nothing when the writer already holds a bookmark range of that name open.
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* container, wxRichTextODTHandler* writer) override;
    // A mark in SSML or SAPI, once per identifier and document.
    wxString GetSSMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextSSMLHandler* writer) override;
    bool GetBookmarks(const wxRichTextSpecialObject& special, wxArrayString& bookmarks) const override;
    wxString GetMenuLabel() const override;
    wxColour GetBackgroundColour() const override;
    void UpdateLabel(wxRichTextSpecialObject& special) override;

    // The bookmark part of the object's "URL"; "" when there is none.
    static wxString GetBookmarkName(const wxRichTextSpecialObject& special);

    static wxBitmap MakeIcon();
};

// A new bookmark of that name (not escaped) appended to the container, labelled; null when the registry
// has no "bookmark" template.
wxRichTextObject* AppendBookmarkObject(wxRichTextSpecialObjectTemplates* registry,
                                       wxRichTextCompositeObject* container, const wxString& name);
// The same, in front of the position object (appended when it is not one of the container's children),
// without a label until the bookmark is next edited.
wxRichTextObject* InsertBookmarkObject(wxRichTextSpecialObjectTemplates* registry,
                                       wxRichTextCompositeObject* container, const wxString& name,
                                       wxRichTextObject* position);
