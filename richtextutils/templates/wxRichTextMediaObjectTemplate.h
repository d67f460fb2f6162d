#pragma once

// Media objects ("media-object"): an audio clip, a video or an image, shown in the editor as a small
// box labelled with the kind and the file's name, written into book HTML as an audio, video or img
// element with its sources, poster, controls and timed text tracks. OpenDocument gets nothing.

#include "richtextutils/templates/wxRichTextMediaInfo.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"

class wxRichTextFormattingDialog;

class wxRichTextMediaObjectTemplate : public wxRichTextSpecialObjectTemplate
{
public:
    // Formatting-dialog pages: margins, size, borders, background, and the program's media, advanced
    // and notes pages.
    enum
    {
        MediaDialogPages = 0xA43C0
    };

    wxRichTextMediaObjectTemplate();
    wxRichTextMediaObjectTemplate(const wxRichTextMediaObjectTemplate& other)
        : wxRichTextSpecialObjectTemplate(other)
    {
    }

    wxRichTextSpecialObjectTemplate* Clone() const override
    {
        return new wxRichTextMediaObjectTemplate(*this);
    }

    // The Media Object Properties dialog; a confirmed change replaces the field as one undoable step.
    // False for an invalid object, anything but a field, and when cancelled.
    bool EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                        const wxRichTextRange& range, wxRichTextObject* object) override;
    // The Media Object Properties dialog on a new object (a video with controls); on OK the object goes
    // in at the insertion point as one undoable step. True, confirmed or not.
    bool InsertMediaObject(wxRichTextCtrl* control);
    // A click follows the object's link target.
    bool UsesLinkCursor(wxRichTextObject* object) const override;
    int GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int formats) const override;
    bool CanExportHTML(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportODT(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportText(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    // The whole media element.
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    wxString GetMenuLabel() const override;
    wxColour GetBackgroundColour() const override;
    // The label shows the lower-case kind and the file's own name.
    void UpdateLabel(wxRichTextSpecialObject& special) override;

    // The resource names the media page offers, sorted; none here.
    virtual wxArrayString GetMediaFileNames() const;
    // The MIME types the media page offers; none here.
    virtual wxArrayString GetMediaTypes() const;

    // Whether media objects produce HTML at all; on at start, set by builds from their configuration.
    static bool GetGenerateMediaObjects();
    static void SetGenerateMediaObjects(bool generate);

    // What shows the dialog and answers its return code: ShowModal unless replaced (tests answer for
    // the user).
    using DialogRunner = int (*)(wxRichTextFormattingDialog& dialog);
    static void SetDialogRunner(DialogRunner runner);

private:
    wxDECLARE_CLASS(wxRichTextMediaObjectTemplate);
};

// The 16 x 16 editor icon of media objects.
wxBitmap MakeMediaObjectIcon();
