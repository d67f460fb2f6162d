#pragma once

// The values of one placed special object: its template's name and its own properties. Objects are
// stored as fields whose properties carry "object-name" and "FieldType" (the template's name) beside
// their own; older documents kept them in an object's URL attribute as "object:" text with quoted pairs,
// which is still read and is replaced whenever an object is written back.

#include "richtextutils/tlProperties.h"

#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

class wxRichTextSpecialObjectTemplate;
class wxRichTextSpecialObjectTemplates;

class wxRichTextSpecialObject : public wxObject
{
public:
    // Empty, valid and new.
    wxRichTextSpecialObject() { Init(); }
    // The template's defaults, then the object's values when one is given.
    explicit wxRichTextSpecialObject(wxRichTextSpecialObjectTemplate* objectTemplate,
                                     const wxRichTextObject* object = nullptr);
    wxRichTextSpecialObject(const wxRichTextObject* object, const wxString& templateName);
    wxRichTextSpecialObject(const wxString& templateName, wxRichTextSpecialObjectTemplates* registry);
    // The object's values, then the template its name gives.
    wxRichTextSpecialObject(wxRichTextSpecialObjectTemplates* registry, const wxRichTextObject* object);
    // Parsed from "object:" text, then the template its "type" names.
    wxRichTextSpecialObject(wxRichTextSpecialObjectTemplates* registry, const wxString& fieldTypeSpec);
    explicit wxRichTextSpecialObject(const wxString& fieldTypeSpec);
    wxRichTextSpecialObject(const wxRichTextSpecialObject& other);
    wxRichTextSpecialObject& operator=(const wxRichTextSpecialObject& other);

    void Init();
    void Copy(const wxRichTextSpecialObject& other);

    // Takes the template's property definitions, keeping values already held, and its names.
    bool InitFromTemplate(wxRichTextSpecialObjectTemplate* objectTemplate);
    // An empty name means the current template name. False when the registry has no such template,
    // which leaves the value invalid.
    bool SetTemplateByName(wxRichTextSpecialObjectTemplates* registry, const wxString& name = wxEmptyString);

    // Parses "object:" text, or the stored text when the given one is empty.
    bool ParseFieldTypeSpec(const wxString& text = wxEmptyString);
    // The "object:" text of the value; adds a "type" property first when there is none.
    wxString FormatFieldTypeSpec();

    // From the object's properties (current form) or its URL attribute (legacy form).
    bool ReadFromObject(const wxRichTextObject* object);
    // Only what reading the object's nested content needs: the template name, "Content" and "Version",
    // from an object in the current form. Every pass over a text reads each note's content, and
    // copying all of a note's properties for it cost more than finding the content read before.
    // False, reading nothing, for any other object.
    bool ReadContentPropertiesFromObject(const wxRichTextObject* object);
    // Adds the properties except "object-name", without clearing first.
    void ReadProperties(const wxRichTextProperties& properties);
    // "object-name" and "FieldType" set to the template name, then every own property.
    void WriteToProperties(wxRichTextProperties& properties) const;
    void CopyPropertiesTo(wxRichTextProperties& properties) const;
    // Writes the properties into the object and takes a legacy "object:" text out of its URL,
    // leaving the link target there when keepLink is set.
    bool StoreInObject(wxRichTextObject* object, bool keepLink) const;

    wxString GetProperty(const wxString& name) const { return m_properties.GetString(name); }
    void SetProperty(const wxString& name, const wxString& value) { m_properties.SetString(name, value); }
    // Kept as decimal text.
    void SetLongProperty(const wxString& name, long value);
    // The leading decimal integer of the text; 0 when there is none.
    int GetIntProperty(const wxString& name) const;
    // For the properties whose names match the wildcard pattern: empties their values when clearOnly
    // is set, otherwise deletes them. An empty pattern does nothing.
    void RemoveProperties(const wxString& pattern, bool clearOnly);

    bool IsValid() const { return m_valid; }
    void SetValid(bool valid) { m_valid = valid; }
    bool IsNew() const { return m_new; }
    void SetNew(bool isNew) { m_new = isNew; }
    const wxString& GetFieldTypeSpec() const { return m_fieldTypeSpec; }
    void SetFieldTypeSpec(const wxString& spec) { m_fieldTypeSpec = spec; }
    const wxString& GetTemplateName() const { return m_templateName; }
    void SetTemplateName(const wxString& name) { m_templateName = name; }
    const wxString& GetDisplayName() const { return m_displayName; }
    void SetDisplayName(const wxString& name) { m_displayName = name; }
    const wxString& GetDescription() const { return m_description; }
    void SetDescription(const wxString& description) { m_description = description; }
    const tlProperties& GetProperties() const { return m_properties; }
    tlProperties& GetProperties() { return m_properties; }
    wxRichTextSpecialObjectTemplate* GetTemplate() const { return m_template; }
    void SetTemplate(wxRichTextSpecialObjectTemplate* objectTemplate) { m_template = objectTemplate; }

private:
    bool m_valid = true;
    bool m_new = true;
    wxString m_fieldTypeSpec;
    wxString m_templateName;
    wxString m_displayName;
    wxString m_description;
    tlProperties m_properties;
    wxRichTextSpecialObjectTemplate* m_template = nullptr;

    wxDECLARE_CLASS(wxRichTextSpecialObject);
};

// Text that starts with "object:".
bool IsSpecialObjectFieldType(const wxString& text);
// The attributes carry a URL that starts with "object:".
bool HasLegacySpecialObjectURL(const wxRichTextAttr& attributes);
// A special object in either form; with a name, one of that template. Plain text runs never are.
bool IsSpecialObject(const wxRichTextObject* object, const wxString& templateName = wxEmptyString);
// The link target held in "object:" text; any other text is its own target.
wxString GetSpecialObjectURL(const wxString& text);
// "object:" text with its link target replaced; any other text gives way to the target.
wxString SetSpecialObjectURL(const wxString& text, const wxString& url);
// Takes "object:" text out of the object's URL attribute, keeping the link target it held when
// keepLink is set.
void ReplaceLegacyURL(wxRichTextObject* object, bool keepLink);
// The entries whose names match the wildcard pattern are emptied (clearOnly) or removed.
void RemoveProperties(wxRichTextProperties& properties, const wxString& pattern, bool clearOnly);
