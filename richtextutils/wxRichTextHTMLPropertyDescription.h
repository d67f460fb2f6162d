#pragma once

// What one HTML attribute, CSS property, speech property or metadata item is (its key, label, editor,
// group and choices, held as a tlProperty) and how it is written (as which attribute or CSS property, from
// which HTML level on, through which converter); and the registry of all of them.

#include "richtextutils/tlProperties.h"
#include "richtextutils/wxRichTextHTMLPropertyCodeGenerator.h"

#include <wx/arrstr.h>
#include <wx/bitmap.h>

#include <vector>

class wxPropertyEditorData;
class wxWindow;

class wxRichTextHTMLPropertyDescription : public wxObject
{
public:
    // Bits of the kind.
    enum
    {
        KindAttribute = 1,
        KindCSS = 2,
        KindFreeCSS = 4,
        KindGeneral = 8
    };

    wxRichTextHTMLPropertyDescription(const tlProperty& property, int kind, const wxString& htmlName);
    wxRichTextHTMLPropertyDescription(const wxRichTextHTMLPropertyDescription& other);
    wxRichTextHTMLPropertyDescription& operator=(const wxRichTextHTMLPropertyDescription& other);
    ~wxRichTextHTMLPropertyDescription() override;

    const tlProperty& GetProperty() const { return m_property; }
    tlProperty& GetProperty() { return m_property; }
    wxString GetName() const { return m_property.GetName(); }
    int GetKind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    bool IsCSS() const { return m_kind == KindCSS; }
    const wxString& GetHTMLName() const { return m_htmlName; }
    void SetHTMLName(const wxString& name) { m_htmlName = name; }
    // 999: never written as HTML.
    int GetMinHTMLLevel() const { return m_minHTMLLevel; }
    void SetMinHTMLLevel(int level) { m_minHTMLLevel = level; }
    const wxArrayString& GetChoiceLabels() const { return m_choiceLabels; }
    wxArrayString& GetChoiceLabels() { return m_choiceLabels; }
    const wxArrayString& GetChoiceValues() const { return m_choiceValues; }
    wxArrayString& GetChoiceValues() { return m_choiceValues; }
    wxRichTextHTMLPropertyCodeGenerator* GetCodeGenerator() const { return m_codeGenerator; }
    // Takes ownership; the generator held before is deleted.
    void SetCodeGenerator(wxRichTextHTMLPropertyCodeGenerator* generator);

private:
    void Copy(const wxRichTextHTMLPropertyDescription& other);

    tlProperty m_property;
    int m_kind = 0;
    wxString m_htmlName;
    int m_minHTMLLevel = 5;
    wxArrayString m_choiceLabels;
    wxArrayString m_choiceValues;
    wxRichTextHTMLPropertyCodeGenerator* m_codeGenerator = nullptr;
};

// The process's property descriptions, in insertion order; lookups are exact and take the first match.
// The registry made last is the current one until it is destroyed.
class wxRichTextHTMLPropertyDescriptionRegistry : public wxObject
{
public:
    wxRichTextHTMLPropertyDescriptionRegistry();
    ~wxRichTextHTMLPropertyDescriptionRegistry() override;

    // Fills the set with a copy of every description whose kind shares a bit with the mask and whose group
    // matches one of the patterns (any group when there are none), each taking the object's value when it
    // has one. A property already in the set gives its value to the copy, which moves to the end.
    virtual bool AddProperties(tlProperties& set, const wxRichTextProperties& objectProperties, int kindMask,
                               const wxArrayString& groupPatterns);
    // Writes the described properties of the set into the object's list; an empty text removes the entry
    // unless the property is required. Properties without a description are left out.
    virtual bool ApplyProperties(const tlProperties& set, wxRichTextProperties& objectProperties,
                                 const wxRichTextProperties* context = nullptr);
    virtual bool UpdateChoices(tlProperties& set, const wxRichTextProperties* context);
    virtual bool GetDynamicChoices(const tlProperties& set, const wxRichTextProperties* context,
                                   const wxString& propertyName, wxArrayString& choices);
    // The picture shown beside the grid; the name and context serve derived registries.
    virtual bool GetBitmap(wxBitmap& bitmap, const wxString& propertyName,
                           const wxRichTextProperties* context);
    // Names kept even when their value is empty.
    virtual wxArrayString GetRequiredProperties(const wxRichTextProperties& objectProperties) const;
    virtual bool UsesPlainEditor(wxPropertyEditorData* data, tlProperty* property) const;
    virtual bool EditProperty(wxPropertyEditorData* data, wxWindow* parent, tlProperty* property,
                              const wxVariant& value, wxVariant& newValue);

    // The built-in descriptions, in their fixed order, each under its category.
    void InitStandardDescriptions();

    int FindDescriptionIndex(const wxString& name) const;
    wxRichTextHTMLPropertyDescription* FindDescription(const wxString& name) const;
    // Appends a copy whose help names the attribute or CSS property written.
    wxRichTextHTMLPropertyDescription* AddDescription(const wxRichTextHTMLPropertyDescription& description);
    size_t GetCount() const { return m_descriptions.size(); }
    wxRichTextHTMLPropertyDescription* GetDescription(size_t index) const { return m_descriptions[index]; }

    // The value written for a choice label; any other text as it is.
    static wxString MapChoiceValue(const wxRichTextHTMLPropertyDescription& description,
                                   const wxString& text);
    // The attribute name and value text to write for the value.
    static bool GetAttributeNameAndValue(const wxRichTextHTMLPropertyDescription& description,
                                         wxRichTextHTMLAdvHandler* writer,
                                         const wxRichTextProperties& objectProperties, const wxVariant& value,
                                         wxString& name, wxString& valueText);
    // Wildcards "*" and "?"; an empty list matches everything.
    static bool MatchesAnyPattern(const wxArrayString& patterns, const wxString& text);

    static wxRichTextHTMLPropertyDescriptionRegistry* GetCurrent() { return sm_current; }

private:
    std::vector<wxRichTextHTMLPropertyDescription*> m_descriptions;

    static wxRichTextHTMLPropertyDescriptionRegistry* sm_current;

    wxDECLARE_NO_COPY_CLASS(wxRichTextHTMLPropertyDescriptionRegistry);
};

// The Epub 3 structural semantics names an element or a link can carry as its "epub:type", sorted.
wxArrayString GetEpubTypeNames();
