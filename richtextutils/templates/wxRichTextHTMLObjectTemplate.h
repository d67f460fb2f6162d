#pragma once

// HTML objects: raw markup placed in rich text as an "html-object" field. HTML-based books and speech
// markup get the markup verbatim in the object's place when the configuration being built is one the
// object names (or it names none); OpenDocument and plain text get nothing.

#include "richtextutils/wxRichTextSpecialObjectTemplate.h"

// An HTML object's values, read from and written to its properties. The code is stored as hexadecimal
// digits so that markup survives every storage format unchanged.
class wxRichTextHTMLInfo : public wxObject
{
public:
    wxRichTextHTMLInfo() { Init(); }
    // Reads "Version", "Code" (plain when it starts with "<", else two or four digits per character
    // by version), "Configurations" and "ForceParagraphTag" ("yes" exactly).
    explicit wxRichTextHTMLInfo(const wxRichTextSpecialObject& special);

    void Init();
    void Copy(const wxRichTextHTMLInfo& other);
    // Always the current form: version 1, four digits per UTF-16 unit.
    void WriteToObject(wxRichTextSpecialObject& special) const;
    // No configurations named, no configuration being built, or the one being built is named exactly.
    bool AppliesToCurrentConfiguration() const;

    wxString m_code;
    // Comma-separated configuration names; empty for all.
    wxString m_configurations;
    // Keep the paragraph tag even around an object that stands alone in its paragraph.
    bool m_forceParagraphTag = false;
    int m_version = 0;

private:
    wxDECLARE_CLASS(wxRichTextHTMLInfo);
};

class wxRichTextHTMLObjectTemplate : public wxRichTextSpecialObjectTemplate
{
public:
    wxRichTextHTMLObjectTemplate();
    wxRichTextHTMLObjectTemplate(const wxRichTextHTMLObjectTemplate& other)
        : wxRichTextSpecialObjectTemplate(other)
    {
    }

    wxRichTextSpecialObjectTemplate* Clone() const override
    {
        return new wxRichTextHTMLObjectTemplate(*this);
    }

    // The HTML properties dialog (read-only for a read-only control); OK stores the record as one
    // undoable change. False when cancelled or the object is not valid.
    bool EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                        const wxRichTextRange& range, wxRichTextObject* object) override;
    bool UsesLinkCursor(wxRichTextObject* object) const override;
    int GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int formats) const override;
    bool CanExportHTML(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportODT(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportText(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportSSML(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    // The code as stored when the object applies to the configuration being built, else "".
    wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextHTMLAdvHandler* writer) override;
    wxString GetHTMLEnd(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                        int context) override;
    wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                         wxRichTextParagraphLayoutBox* container, wxRichTextODTHandler* writer) override;
    wxString GetODTEnd(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int context) override;
    wxString GetSSMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextSSMLHandler* writer) override;
    wxString GetMenuLabel() const override;
    wxColour GetBackgroundColour() const override;

    // The configuration a build is writing; set before each build and kept afterwards. Empty until the
    // first build, when every object applies.
    static const wxString& GetCurrentConfiguration();
    static void SetCurrentConfiguration(const wxString& name);

    // The 18 x 17 editor icon.
    static wxBitmap MakeIcon();

private:
    void Init();

    wxDECLARE_CLASS(wxRichTextHTMLObjectTemplate);
};
