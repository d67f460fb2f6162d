#pragma once

// Drawings ("drawing-object"): one picture that may carry up to three forms of the same content, MathML
// text, SVG text and a bitmap, with alternative text, a link and tags. Book HTML gets the forms the
// build's settings and the drawing's tags ask for (inside an Epub switch when there are several);
// OpenDocument gets one frame holding them.

#include "richtextutils/wxRichTextSpecialObjectTemplate.h"

#include <wx/arrstr.h>

class wxRichTextDrawingInfo;
class wxRichTextFormattingDialog;
class wxRichTextHTMLPropertyData;
class wxRichTextProperties;

class wxRichTextDrawingObjectTemplate : public wxRichTextSpecialObjectTemplate
{
public:
    // SVG element methods: a drawing's "SVGMode", and the codes the "SVGMethod" setting maps to.
    enum
    {
        SVGMethodNone = 0,
        SVGMethodInline = 1,
        SVGMethodImg = 2,
        SVGMethodObject = 3,
        SVGMethodEmbed = 4
    };

    wxRichTextDrawingObjectTemplate();
    wxRichTextDrawingObjectTemplate(const wxRichTextDrawingObjectTemplate& other)
        : wxRichTextSpecialObjectTemplate()
    {
        Copy(other);
    }

    void Init();

    wxRichTextSpecialObjectTemplate* Clone() const override
    {
        return new wxRichTextDrawingObjectTemplate(*this);
    }

    // An image field named after the template, with the special object's properties.
    wxRichTextObject* CreateObject(const wxRichTextSpecialObject& special,
                                   const wxRichTextAttr& attributes) override;
    // The drawing's properties (alternative text, title, link, tags, SVG method) through the property
    // editor; a confirmed change replaces the field as one undoable step.
    bool EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                        const wxRichTextRange& range, wxRichTextObject* object) override;
    int GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int formats) const override;
    bool CanExportHTML(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportODT(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportText(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    // The whole drawing.
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    wxString GetHTMLEnd(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                        int context) override;
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* container, wxRichTextODTHandler* writer) override;
    wxString GetODTEnd(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context) override;
    wxString GetMenuLabel() const override;
    bool UsesSymbolHighlighting() const override;

    // A new drawing made in the drawing dialog, inserted after the caret as one undoable step; nothing
    // when the dialog is cancelled.
    bool InsertDrawing(wxRichTextCtrl* control);
    // Fills and runs a drawing dialog made by the caller for the object (none for a new drawing); on
    // OK the outputs get the edited record (with the dialog's attributes), HTML attributes and notes,
    // and the answer is true. Otherwise the outputs are left alone.
    bool RunDrawingDialog(wxRichTextCtrl* control, wxRichTextObject* object, const wxRichTextDrawingInfo& recordIn,
                          const wxRichTextHTMLPropertyData& dataIn, const wxRichTextProperties& notesIn,
                          wxRichTextDrawingInfo& recordOut, wxRichTextHTMLPropertyData& dataOut,
                          wxRichTextProperties& notesOut, wxRichTextFormattingDialog& dialog);

    // What shows the dialog modally; tests answer it themselves. None puts the modal run back.
    using DialogRunner = int (*)(wxRichTextFormattingDialog& dialog);
    static void SetDialogRunner(DialogRunner runner);

    // The resource names the drawing page offers for its SVG and MathML; none here.
    virtual wxArrayString GetResourceNames() const;

    // The forms ("mathml", "svg", "bitmap") the "Formats" setting gives a drawing with these
    // comma-separated tags, e.g. "math:bitmap,mathml;drawing:svg;default:bitmap".
    wxArrayString GetFormatsForTags(const wxString& tags) const;

    // Drops the lines holding an XML declaration or a document type, so that the text can stand inside
    // other markup; text without "<?xml" comes back unchanged.
    static wxString StripXMLDeclarationLines(const wxString& text);

private:
    wxDECLARE_CLASS(wxRichTextDrawingObjectTemplate);
};
