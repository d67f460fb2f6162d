#pragma once

// The enhanced properties of pictures ("image-properties"): their descriptions and the Picture
// Properties dialog. The kind writes no text of its own: the format writers write pictures themselves,
// reading the picture's image record.

#include "richtextutils/templates/wxRichTextImageInfo.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"

class wxRichTextFormattingDialog;

class wxRichTextImageObjectTemplate : public wxRichTextSpecialObjectTemplate
{
public:
    // Formatting-dialog pages of the Picture Properties dialog: margins, size, borders, background,
    // and the program's picture, advanced and notes pages.
    enum
    {
        PictureDialogPages = 0x847C0
    };

    wxRichTextImageObjectTemplate();
    wxRichTextImageObjectTemplate(const wxRichTextImageObjectTemplate& other)
        : wxRichTextSpecialObjectTemplate(other)
    {
    }

    wxRichTextSpecialObjectTemplate* Clone() const override
    {
        return new wxRichTextImageObjectTemplate(*this);
    }

    // Pictures are made by the editor, not through the kind.
    bool InsertIntoControl(wxRichTextCtrl* control, const wxRichTextRange& range,
                           wxRichTextSpecialObject& special) override;
    // The Picture Properties dialog on the picture; what it confirms is one undoable step. False for
    // anything but a picture, and when cancelled.
    bool EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                        const wxRichTextRange& range, wxRichTextObject* object) override;
    bool UsesLinkCursor(wxRichTextObject* object) const override;
    int GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int formats) const override;
    bool CanExportHTML(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportODT(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportText(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    wxString GetMenuLabel() const override;

    // What shows the dialog and answers its return code: ShowModal unless replaced (tests set the
    // dialog's attributes and answer for the user).
    using DialogRunner = int (*)(wxRichTextFormattingDialog& dialog);
    static void SetDialogRunner(DialogRunner runner);

private:
    wxDECLARE_CLASS(wxRichTextImageObjectTemplate);
};
