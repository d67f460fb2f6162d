#pragma once

// Footnotes and endnotes: a "footnote" object sits at the point of citation and carries the note's text
// (see wxRichTextFootnote). Book compilation numbers the notes and builds their text; the OpenDocument
// writer can write them as native notes.

#include "richtextutils/wxRichTextSpecialObjectTemplate.h"

class wxRichTextFootnoteObjectTemplate : public wxRichTextSpecialObjectTemplate
{
public:
    wxRichTextFootnoteObjectTemplate() { Init(); }
    wxRichTextFootnoteObjectTemplate(const wxRichTextFootnoteObjectTemplate& other)
        : wxRichTextSpecialObjectTemplate(other)
    {
    }

    // Identity, declared properties, icon and field type.
    void Init();

    wxRichTextSpecialObjectTemplate* Clone() const override
    {
        return new wxRichTextFootnoteObjectTemplate(*this);
    }
    // The footnote dialog: a new footnote goes into the text when the writer confirms it.
    bool EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                        const wxRichTextRange& range, wxRichTextObject* object) override;
    // A new footnote is written in its dialog before it goes into the text.
    bool EditOnInsert(wxRichTextObject* object) const override;
    bool HasContent(wxRichTextObject* object) const override;
    int GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int formats) const override;
    bool CanExportHTML(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportODT(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportText(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    // A native note's opening; the note text goes into the body buffer when one is given.
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* body, wxRichTextODTHandler* writer) override;
    wxString GetODTEnd(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int context) override;
    bool GetBookmarks(const wxRichTextSpecialObject& special, wxArrayString& bookmarks) const override;
    bool GetBookmarkPropertyNames(const wxRichTextSpecialObject& special,
                                  wxArrayString& names) const override;
    wxString GetMenuLabel() const override;
    wxColour GetBackgroundColour() const override;
    // "FieldValueLabel": the note's first paragraph, cut to 17 characters and "..." past 20.
    void UpdateLabel(wxRichTextSpecialObject& special) override;

    // Set by the OpenDocument book generator for one build: whether notes are written as native notes
    // (on by default), and the paragraph style given to their text ("" keeps the text's own styles).
    static void SetNativeODTNotes(bool native);
    static void SetNoteParagraphStyle(const wxString& styleName);

private:
    wxDECLARE_CLASS(wxRichTextFootnoteObjectTemplate);
};

// The 16 x 16 editor icon of notes.
wxBitmap MakeFootnoteIcon();
