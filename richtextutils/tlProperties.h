#pragma once

// Typed, named values with what a property editor needs to show them, and the ordered set that
// describes one object: a special object's properties, a template's defaults, build options.

#include <wx/arrstr.h>
#include <wx/list.h>
#include <wx/object.h>
#include <wx/string.h>
#include <wx/variant.h>

class tlProperty : public wxObject
{
public:
    // Empty value; category from the current category scope.
    tlProperty();
    // A text property; the label is the translation of the name; no category.
    tlProperty(const wxString& name, const wxString& value);
    // Without it a literal value would be as good a variant as a text.
    tlProperty(const wxString& name, const char* value) : tlProperty(name, wxString(value)) {}
    // The value's name is the property's name; the label is its translation and the category the
    // current scope's.
    tlProperty(const wxString& help, const wxVariant& value, const wxString& editorKind = wxEmptyString,
               const wxString& group = wxEmptyString, const wxString& extra = wxEmptyString, int flags = 0);
    tlProperty(const tlProperty& other);
    tlProperty& operator=(const tlProperty& other);

    void Copy(const tlProperty& other);

    bool operator==(const tlProperty& other) const;
    bool operator!=(const tlProperty& other) const { return !(*this == other); }

    wxString GetName() const { return m_value.GetName(); }
    const wxVariant& GetValue() const { return m_value; }
    wxVariant& GetValue() { return m_value; }
    // Replaces the whole variant, its name included.
    void SetValue(const wxVariant& value) { m_value = value; }
    // Floating values are written with "." in every locale.
    wxString GetValueAsString() const;

    const wxString& GetLabel() const { return m_label; }
    void SetLabel(const wxString& label) { m_label = label; }
    // The label, or the name when there is no label.
    wxString GetDisplayName() const { return m_label.empty() ? GetName() : m_label; }

    const wxString& GetEditorKind() const { return m_editorKind; }
    void SetEditorKind(const wxString& kind) { m_editorKind = kind; }
    // The flag group a boolean property contributes to.
    const wxString& GetGroup() const { return m_group; }
    void SetGroup(const wxString& group) { m_group = group; }
    const wxString& GetCategory() const { return m_category; }
    void SetCategory(const wxString& category) { m_category = category; }
    // The exclusive group: boolean properties sharing it act as one choice.
    const wxString& GetExtra() const { return m_extra; }
    void SetExtra(const wxString& extra) { m_extra = extra; }
    int GetFlags() const { return m_flags; }
    void SetFlags(int flags) { m_flags = flags; }
    const wxArrayString& GetChoices() const { return m_choices; }
    wxArrayString& GetChoices() { return m_choices; }
    void SetChoices(const wxArrayString& choices) { m_choices = choices; }
    const wxString& GetHelp() const { return m_help; }
    void SetHelp(const wxString& help) { m_help = help; }
    const wxString& GetMinVersion() const { return m_minVersion; }
    void SetMinVersion(const wxString& version) { m_minVersion = version; }
    const wxString& GetMaxVersion() const { return m_maxVersion; }
    void SetMaxVersion(const wxString& version) { m_maxVersion = version; }
    bool GetKeep() const { return m_keep; }
    void SetKeep(bool keep) { m_keep = keep; }
    const wxArrayString& GetLinkedOptions() const { return m_linkedOptions; }
    wxArrayString& GetLinkedOptions() { return m_linkedOptions; }

    // The category every property made from now on takes (empty outside any scope).
    static const wxString& GetCurrentCategory();

private:
    friend class tlPropertyCategoryScope;
    static wxString& CurrentCategory();

    wxVariant m_value;
    wxString m_label;
    wxString m_editorKind;
    wxString m_group;
    wxString m_category;
    wxString m_extra;
    int m_flags = 0;
    wxArrayString m_choices;
    wxString m_help;
    wxString m_minVersion;
    wxString m_maxVersion;
    bool m_keep = true;
    wxArrayString m_linkedOptions;

    wxDECLARE_DYNAMIC_CLASS(tlProperty);
};

// Sets the category of properties made while it lives; scopes nest.
class tlPropertyCategoryScope
{
public:
    explicit tlPropertyCategoryScope(const wxString& category);
    ~tlPropertyCategoryScope();

private:
    wxString m_previous;

    wxDECLARE_NO_COPY_CLASS(tlPropertyCategoryScope);
};

// Owns its properties. Lookups take the first property of a name, compared exactly; names are kept
// unique by the setters and SetProperty, not by Copy.
class tlProperties : public wxObject
{
public:
    tlProperties() = default;
    // Deep copies, in order.
    tlProperties(const tlProperties& other);
    tlProperties& operator=(const tlProperties& other);
    ~tlProperties() override;

    size_t GetCount() const { return m_properties.GetCount(); }
    const wxList& GetList() const { return m_properties; }

    tlProperty* FindProperty(const wxString& name) const;
    tlProperty* FindByDisplayName(const wxString& label) const;
    // Null outside 0 .. count-1.
    tlProperty* GetNth(int index) const;

    // Missing or unconvertible values read as "", false, 0 and 0.0.
    wxString GetString(const wxString& name) const;
    bool GetBool(const wxString& name) const;
    long GetLong(const wxString& name) const;
    double GetDouble(const wxString& name) const;

    // The property of that name, or a new empty text property appended at the end.
    tlProperty* FindOrCreate(const wxString& name);
    void SetString(const wxString& name, const wxString& value);
    void SetLong(const wxString& name, long value);
    void SetBool(const wxString& name, bool value);
    void SetDouble(const wxString& name, double value);
    // Assigns the whole variant, its name included: pass the variant's own name.
    void SetVariant(const wxString& name, const wxVariant& value);
    void SetValue(const wxString& name, const wxVariant& value) { SetVariant(name, value); }

    // Takes ownership. A property of the same name leaves its place and hands its value to the new
    // one; the new one goes right after the property named insertAfter, or at the end.
    tlProperty* SetProperty(tlProperty* property, const wxString& insertAfter = wxEmptyString);

    void Remove(const wxString& name);
    void RemoveNth(int index);
    // That very object, when it is in the set.
    void DeleteProperty(tlProperty* property);
    void DeleteProperty(const wxString& name) { Remove(name); }
    void Clear();
    // Deletes the properties whose keep flag is off.
    void DeleteUnkept();
    // Appends deep copies of the other set's properties; nothing is removed first.
    void Copy(const tlProperties& other);

    // Same count and pairwise equal properties in the same order.
    bool operator==(const tlProperties& other) const;
    bool operator!=(const tlProperties& other) const { return !(*this == other); }

private:
    wxList m_properties;

    wxDECLARE_DYNAMIC_CLASS(tlProperties);
};

// Reads "name: value; name: value" into the set (names and values trimmed; a value may be in double
// quotes, with backslash escapes inside). Text without any colon becomes the one property "value",
// its surrounding quotes removed. False when a name has no value or a quote is not closed; what was
// read before stays.
bool ParsePropertyList(const wxString& text, tlProperties& properties);
