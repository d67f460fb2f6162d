#pragma once

// The attribute lists of the e-book metadata: one attribute (EpProperty), one instance of a
// metadata element (EpProperties, whose "Value" entry carries the element's text) and one element
// with its instances (ebMetaDataElement).

#include "project/OwningArray.h"

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>
#include <wx/variant.h>

#include <vector>

class EpProperty : public wxObject
{
public:
    EpProperty() = default;
    EpProperty(const wxString& name, const wxString& value);
    EpProperty(const EpProperty& other) : wxObject() { Copy(other); }
    EpProperty& operator=(const EpProperty& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }

    // Everything but the three further texts, which keep their own values.
    void Copy(const EpProperty& other);
    // Values (type and content, not the names) and the descriptive fields.
    bool operator==(const EpProperty& other) const;
    bool operator!=(const EpProperty& other) const { return !(*this == other); }
    // As operator==, and the names must match as well.
    bool IsEqual(const EpProperty& other) const;

    wxString GetName() const { return m_value.GetName(); }
    void SetName(const wxString& name) { m_value.SetName(name); }
    const wxVariant& GetVariant() const { return m_value; }
    wxVariant& GetVariant() { return m_value; }
    // A string value; the name stays.
    void SetValue(const wxString& text)
    {
        const wxString name = m_value.GetName();
        m_value = text;
        m_value.SetName(name);
    }
    // The whole variant, name included.
    void SetValue(const wxVariant& value) { m_value = value; }
    // The value as text; empty for a null value.
    wxString GetText() const { return m_value.IsNull() ? wxString() : m_value.MakeString(); }

    wxString GetDisplayName() const { return m_label.empty() ? GetName() : m_label; }
    const wxString& GetLabel() const { return m_label; }
    void SetLabel(const wxString& label) { m_label = label; }
    const wxString& GetCategory() const { return m_category; }
    void SetCategory(const wxString& category) { m_category = category; }
    int GetStyleFlag() const { return m_styleFlag; }
    void SetStyleFlag(int flag) { m_styleFlag = flag; }
    bool GetKeep() const { return m_keep; }
    void SetKeep(bool keep) { m_keep = keep; }
    const wxArrayString& GetChoices() const { return m_choices; }
    void SetChoices(const wxArrayString& choices) { m_choices = choices; }

private:
    wxVariant m_value;
    wxString m_label;
    wxString m_editorKind;
    wxString m_category;
    wxString m_text1;
    wxString m_text2;
    int m_styleFlag = 0;
    wxArrayString m_choices;
    wxString m_helpText;
    wxString m_text3;
    wxString m_text4;
    wxString m_text5;
    bool m_keep = true;

    wxDECLARE_DYNAMIC_CLASS(EpProperty);
};

// Owns its entries. Names are compared exactly; the operations that add by name keep them unique.
class EpProperties : public wxObject
{
public:
    EpProperties() = default;
    EpProperties(const EpProperties& other) : wxObject() { Copy(other); }
    EpProperties& operator=(const EpProperties& other);
    ~EpProperties() override { Clear(); }

    void Init() {}
    void Clear();
    // Appends copies of the other's entries through AddProperty, so an entry already here keeps
    // its value and takes the copied description.
    void Copy(const EpProperties& other);
    // Same count and values equal position by position: neither names nor descriptions count, so
    // choice lists attached on loading do not make a saved instance differ.
    bool operator==(const EpProperties& other) const;
    bool operator!=(const EpProperties& other) const { return !(*this == other); }
    // Entries equal position by position, names and descriptions included.
    bool IsEqual(const EpProperties& other) const;

    size_t GetCount() const { return m_entries.size(); }
    // None for an index outside the list.
    EpProperty* GetNth(long index) const;
    EpProperty* FindProperty(const wxString& name) const;
    EpProperty* FindByDisplayName(const wxString& text) const;

    // Takes the entry over. A same-named entry leaves the list and gives the new entry its value;
    // the new entry goes directly after the entry named by insertAfter, else at the end.
    EpProperty* AddProperty(EpProperty* entry, const wxString& insertAfter = wxEmptyString);
    EpProperty* FindOrCreateProperty(const wxString& name);
    void SetProperty(const wxString& name, const wxString& value);
    void SetProperty(const wxString& name, const char* value) { SetProperty(name, wxString(value)); }
    void SetProperty(const wxString& name, long value);
    void SetProperty(const wxString& name, double value);
    void SetProperty(const wxString& name, bool value);

    // Takes the entry out without deleting it; false when it is not in the list.
    bool RemoveProperty(EpProperty* entry);
    // Takes the named entry out and deletes it; false when there is none.
    bool RemoveProperty(const wxString& name);
    void DeleteProperty(EpProperty* entry);
    bool DeleteProperty(const wxString& name);
    void DeleteProperty(long index) { DeletePropertyAt(index); }
    bool DeletePropertyAt(long index);
    void RemoveUnkeptProperties();

    // A copy of the named variant, or a string variant with no name and no value.
    wxVariant FindPropertyValue(const wxString& name) const;
    wxString GetPropertyString(const wxString& name) const;
    bool GetPropertyBool(const wxString& name) const;
    long GetPropertyLong(const wxString& name) const;
    double GetPropertyDouble(const wxString& name) const;

    // The metadata model's view: values addressed by attribute name.
    wxVariant& GetNthVariant(size_t index) const { return m_entries[index]->GetVariant(); }
    // A copy, or a null variant.
    wxVariant GetValue(const wxString& name) const;
    wxString GetString(const wxString& name) const { return GetPropertyString(name); }
    wxVariant& GetOrAddValue(const wxString& name);
    // Assigns to an existing entry (keeping its place and, with no choices given, its choices)
    // or appends a new one.
    void SetValue(const wxString& name, const wxString& text, const wxArrayString& choices = wxArrayString());
    void SetMainValue(const wxString& text) { SetValue("Value", text); }
    wxString GetMainValue() const { return GetPropertyString("Value"); }

    int GetStyleValue(const wxString& category) const;
    wxString GetStyleNames(const wxString& category) const;

private:
    std::vector<EpProperty*> m_entries;

    wxDECLARE_DYNAMIC_CLASS(EpProperties);
};

using EpPropertiesArray = OwningArray<EpProperties>;

class ebMetaDataElement
{
public:
    ebMetaDataElement() = default;
    ebMetaDataElement(const wxString& elementName, const wxString& displayName)
        : m_elementName(elementName), m_displayName(displayName)
    {
    }

    bool operator==(const ebMetaDataElement& other) const;
    bool operator!=(const ebMetaDataElement& other) const { return !(*this == other); }

    // Appends an instance holding an empty "Value" and switches the element on.
    void AddInstance();
    // An instance like AddInstance's when there is none; the enabled flag stays.
    void EnsureInstance();

    wxString GetFirstValue() const;
    // The non-empty "Value" texts in order.
    wxArrayString GetValues() const;
    // After every text but the last: the separator and one blank (no blank after "\n").
    wxString JoinValues(const wxString& separator) const;
    void SetFirstValue(const wxString& text);
    // The first instance's "Value", made (empty) with the instance when missing; a control bound
    // to it edits the element's main text.
    wxVariant& GetValueVariant();
    wxString GetFirstAttribute(const wxString& name) const;
    void EnsureAttribute(const wxString& name, const wxString& text);
    void RenameAttribute(const wxString& oldName, const wxString& newName);
    void RemoveAttribute(const wxString& name);
    // The first instance whose attribute has exactly that text, or null.
    EpProperties* FindInstanceByAttribute(const wxString& name, const wxString& value) const;

    EpPropertiesArray m_instances;
    wxString m_elementName;
    wxString m_displayName;
    bool m_enabled = false;
};

using ebMetaDataElements = OwningArray<ebMetaDataElement>;

// Points at elements owned elsewhere, to search several at once.
class ebMetaDataElementPtrArray : public std::vector<ebMetaDataElement*>
{
public:
    EpProperties* FindInstance(const wxString& attributeName, const wxString& text,
                               wxString* elementName = nullptr) const;
};
