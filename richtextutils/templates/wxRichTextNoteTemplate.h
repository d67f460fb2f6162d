#pragma once

// Comments: an author's remark on a stretch of text, held by a "comment" element pair whose start object
// carries the author, initials, text, tags and date. A comment writes nothing into HTML; OpenDocument
// gets an annotation while special comment formatting is on.

#include "richtextutils/wxRichTextHTMLElementTemplate.h"

class wxRichTextNoteTemplate : public wxRichTextHTMLElementTemplate
{
public:
    wxRichTextNoteTemplate();
    wxRichTextNoteTemplate(const wxRichTextNoteTemplate& other) : wxRichTextHTMLElementTemplate(other) {}

    wxRichTextSpecialObjectTemplate* Clone() const override { return new wxRichTextNoteTemplate(*this); }

    // Stamps the current author's name and initials, then wraps the range.
    bool WriteToControl(wxRichTextCtrl* control, const wxRichTextRange& range,
                        const wxRichTextSpecialObject& special, const wxRichTextAttr& attributes) override;
    // The comment dialog on a start object of an editable control: OK replaces the object by an edited
    // copy as one undoable step (a changed text gets the current time as its date), Delete removes both
    // objects and keeps the text. False for an end object or a read-only control.
    bool EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                        const wxRichTextRange& range, wxRichTextObject* object) override;
    bool CanEditProperties(wxRichTextObject* object) const override;
    bool EditOnInsert(wxRichTextObject* object) const override;
    bool HasTooltip(wxRichTextObject* object) const override;
    // The author and tags in bold, then the text.
    wxString GetTooltipHTML(wxRichTextObject* object, const wxColour& background,
                            const wxColour& text) const override;
    wxRichTextAttr GetContentAttributes(wxRichTextObject* object) const override;
    int GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int formats) const override;
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    wxString GetHTMLEnd(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                        int context) override;
    // An office annotation for a start object; "" for an end object or with special formatting off.
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* container, wxRichTextODTHandler* writer) override;
    wxString GetODTEnd(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int context) override;
    wxString GetMenuLabel() const override;
    // "initials: text" (the author when there are no initials), the text cut at 40 characters.
    void UpdateLabel(wxRichTextSpecialObject& special) override;

    // Set from the user's preferences before comments are inserted.
    static void SetCurrentAuthor(const wxString& name, const wxString& initials);
    static wxString GetCurrentAuthorName();
    static wxString GetCurrentAuthorInitials();

    // On unless an OpenDocument build switches it off for its duration.
    static void SetSpecialCommentFormatting(bool on);

private:
    void Init();

    wxDECLARE_CLASS(wxRichTextNoteTemplate);
};
