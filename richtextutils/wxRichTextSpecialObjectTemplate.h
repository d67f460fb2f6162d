#pragma once

// One kind of special object (index entry, bookmark, footnote, drawing, computed field ...): its names,
// default properties and icon, how objects of the kind are created and edited, and what each exporter
// writes for them. Objects of a kind are fields whose field type is the template's name.

#include "richtextutils/tlProperties.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

class wxRichTextCtrl;
class wxRichTextFieldTypeSpecialObject;
class wxRichTextHTMLAdvHandler;
class wxRichTextODTHandler;
class wxRichTextSSMLHandler;
class wxRichTextSpecialObject;

class wxRichTextSpecialObjectTemplate : public wxObject
{
public:
    // Format bits of the export operations.
    enum
    {
        FormatHTML = 1,
        FormatText = 2,
        FormatODT = 4,
        FormatSSML = 8,
        // Added to FormatHTML by a writer whose level setting is above zero.
        FormatHTMLLevel = 16
    };
    // Bits of GetExportFlags.
    enum
    {
        ExportOnlyChildNotEmpty = 0x10,
        ExportParagraphNotEmpty = 0x20,
        ExportNestedContent = 0x40,
        ExportFirstPass = 0x80,
        ExportThirdPass = 0x200,
        ExportODTContainer = 0x400
    };

    wxRichTextSpecialObjectTemplate();
    ~wxRichTextSpecialObjectTemplate() override = default;

    // A text property with the default value and help, replacing a namesake in place.
    tlProperty* AddProperty(const wxString& name, const wxString& defaultValue, const wxString& help);
    // Everything, the field-type pointer included (the field type stays the toolkit's).
    void Copy(const wxRichTextSpecialObjectTemplate& other);

    virtual wxRichTextSpecialObjectTemplate* Clone() const = 0;

    // Creation. The objects returned are unowned.
    virtual wxRichTextObject* CreateObject(const wxRichTextSpecialObject& special,
                                           const wxRichTextAttr& attributes);
    // In front of `before`; appended when `before` is not one of the container's children.
    virtual wxRichTextObject* InsertObject(wxRichTextCompositeObject* container,
                                           const wxRichTextSpecialObject& special, wxRichTextObject* before,
                                           const wxRichTextAttr& attributes);
    // One undoable insertion at the range start.
    virtual bool WriteToControl(wxRichTextCtrl* control, const wxRichTextRange& range,
                                const wxRichTextSpecialObject& special, const wxRichTextAttr& attributes);
    virtual wxRichTextObject* AppendObject(wxRichTextCompositeObject* container,
                                           wxRichTextSpecialObject& special,
                                           const wxRichTextAttr& attributes);
    // Turns an object in a buffer into a field of this template, in the same place; the old object is
    // deleted. Null when it cannot.
    virtual wxRichTextField* ReplaceObject(wxRichTextObject* object);
    virtual bool InsertIntoControl(wxRichTextCtrl* control, const wxRichTextRange& range,
                                   wxRichTextSpecialObject& special);

    // Editing
    virtual bool EditPropertiesFromSpec(wxRichTextCtrl* control, const wxString& fieldTypeSpec,
                                        const wxRichTextRange& range, wxRichTextObject* object);
    // True when the user accepted changes.
    virtual bool EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                                const wxRichTextRange& range, wxRichTextObject* object) = 0;
    virtual bool CanEditProperties(wxRichTextObject* object) const;
    virtual bool EditOnInsert(wxRichTextObject* object) const;
    // Whether the pointer turns into the link cursor over an object of the kind.
    virtual bool UsesLinkCursor(wxRichTextObject* object) const;
    virtual bool HasTooltip(wxRichTextObject* object) const;
    virtual wxString GetTooltipHTML(wxRichTextObject* object, const wxColour& background,
                                    const wxColour& text) const;
    // Makes both colours usable against each other; always true.
    virtual bool AdjustColours(wxColour& background, wxColour& text) const;
    // The opening of a tooltip page, up to and including the body tag.
    virtual wxString GetHTMLPageStart(const wxColour& background, const wxColour& text) const;
    virtual bool HighlightsContent(wxRichTextObject* object) const;
    virtual wxRichTextAttr GetContentAttributes(wxRichTextObject* object) const;
    virtual bool IsVisible(wxRichTextObject* object) const;
    virtual bool UsesCharacterStyle(wxRichTextObject* object) const;
    virtual bool HasContent(wxRichTextObject* object) const;

    // Export
    virtual int GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                               int formats) const;
    virtual bool CanExportHTML(const wxRichTextSpecialObject& special, wxRichTextObject* object) const;
    virtual bool CanExportODT(const wxRichTextSpecialObject& special, wxRichTextObject* object) const;
    virtual bool CanExportText(const wxRichTextSpecialObject& special, wxRichTextObject* object) const;
    virtual bool CanExportSSML(const wxRichTextSpecialObject& special, wxRichTextObject* object) const;
    virtual wxString GetHTMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                                  int context, wxRichTextParagraphLayoutBox* container,
                                  wxRichTextHTMLAdvHandler* writer);
    virtual wxString GetHTMLEnd(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                                int context);
    virtual wxString GetODTStart(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                                 int context, wxRichTextParagraphLayoutBox* container,
                                 wxRichTextODTHandler* writer);
    virtual wxString GetODTEnd(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context);
    virtual wxString GetTextStart(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                                  int context);
    virtual wxString GetTextEnd(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                                int context);
    virtual wxString GetSSMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                                  int context, wxRichTextParagraphLayoutBox* container,
                                  wxRichTextSSMLHandler* writer);
    virtual wxString GetSSMLEnd(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                                int context);
    // True when the object's visible content was replaced for the target formats.
    virtual bool ExpandObject(wxRichTextSpecialObject& special, wxRichTextObject* object, int formats);
    // Append to the array; false when the kind defines none.
    virtual bool GetBookmarks(const wxRichTextSpecialObject& special, wxArrayString& bookmarks) const;
    virtual bool GetBookmarkPropertyNames(const wxRichTextSpecialObject& special, wxArrayString& names) const;
    virtual bool IsFieldLike(wxRichTextObject* object) const;
    // The context-menu entry that edits an object of the kind.
    virtual wxString GetMenuLabel() const = 0;
    // The entry for one object, for kinds whose entry names the object; the kind's entry otherwise.
    virtual wxString GetObjectMenuLabel(const wxRichTextSpecialObject& special) const;
    virtual bool HasURL(wxRichTextObject* object) const;
    virtual wxString GetURL(wxRichTextObject* object) const;
    virtual void SetURL(wxRichTextObject* object, const wxString& url);
    // Recomputes "Field-Value" from the other properties; false when the kind computes nothing.
    virtual bool UpdateValue(const wxString& fieldKind, tlProperties& properties);

    // Look
    virtual wxRichTextAttr GetDefaultAttributes() const;
    virtual wxColour GetBackgroundColour() const;
    virtual wxRichTextAttr GetDefaultContentAttributes() const;
    virtual bool DrawsAsText() const;
    virtual bool UsesSymbolHighlighting() const;
    // Sets the display properties "FieldValueLabel" and "FieldObjectNameOverride" before an object is
    // created or written.
    virtual void UpdateLabel(wxRichTextSpecialObject& special);

    // The look most kinds share: small box, grey border, padding, on a pale blue.
    static wxRichTextAttr GetSharedDefaultAttributes();

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    const wxString& GetDisplayName() const { return m_displayName; }
    void SetDisplayName(const wxString& name) { m_displayName = name; }
    const wxString& GetDescription() const { return m_description; }
    void SetDescription(const wxString& description) { m_description = description; }
    const tlProperties& GetDefaultProperties() const { return m_defaultProperties; }
    tlProperties& GetDefaultProperties() { return m_defaultProperties; }
    const tlProperties& GetOptions() const { return m_options; }
    tlProperties& GetOptions() { return m_options; }
    const wxBitmap& GetBitmap() const { return m_bitmap; }
    void SetBitmap(const wxBitmap& bitmap) { m_bitmap = bitmap; }
    wxRichTextFieldTypeSpecialObject* GetFieldType() const { return m_fieldType; }
    void SetFieldType(wxRichTextFieldTypeSpecialObject* fieldType) { m_fieldType = fieldType; }
    const wxRichTextAttr& GetContentHighlightAttributes() const { return m_contentAttributes; }
    void SetContentHighlightAttributes(const wxRichTextAttr& attributes) { m_contentAttributes = attributes; }

protected:
    wxRichTextSpecialObjectTemplate(const wxRichTextSpecialObjectTemplate& other);
    wxRichTextSpecialObjectTemplate& operator=(const wxRichTextSpecialObjectTemplate& other);

private:
    wxString m_name;
    wxString m_displayName;
    wxString m_description;
    tlProperties m_defaultProperties;
    tlProperties m_options;
    wxBitmap m_bitmap;
    wxRichTextFieldTypeSpecialObject* m_fieldType = nullptr;
    wxRichTextAttr m_contentAttributes;

    wxDECLARE_ABSTRACT_CLASS(wxRichTextSpecialObjectTemplate);
};
