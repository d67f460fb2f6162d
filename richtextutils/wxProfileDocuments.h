#pragma once

// Named, described sets of typed properties edited in the property editor, and the ordered list
// that holds them. A derived list decides which properties every profile has and how edits are
// answered; the base accepts everything and defines nothing.

#include "richtextutils/wxPropertyEditorData.h"

#include <wx/arrstr.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxProfileDocuments;

// The property-editor data of one profile: the editor's questions go to the list that last showed
// the profile.
class wxProfileData : public wxPropertyEditorData
{
public:
    wxProfileData() = default;

    // Deep copies of the properties, and the owner.
    void Copy(const wxProfileData& other);

    bool PropertyChanged(tlProperty* property, const wxVariant& oldValue, bool edited) override;
    bool PropertyChanging(tlProperty* property, const wxVariant& oldValue, const wxVariant& newValue) override;
    bool IsPropertyEnabled(tlProperty* property) override;
    wxString GetPropertyToSelect() override;
    void DataChanged() override;

    // Not owned; null answers false, empty or nothing.
    wxProfileDocuments* GetOwner() const { return m_owner; }
    void SetOwner(wxProfileDocuments* owner) { m_owner = owner; }

private:
    wxProfileDocuments* m_owner = nullptr;
};

class wxProfileDocument : public wxObject
{
public:
    wxProfileDocument() = default;
    wxProfileDocument(const wxString& name, const wxString& description) : m_name(name), m_description(description) {}
    wxProfileDocument(const wxProfileDocument& other) : wxObject() { Copy(other); }
    wxProfileDocument& operator=(const wxProfileDocument& other)
    {
        Copy(other);
        return *this;
    }

    void Copy(const wxProfileDocument& other);
    bool operator==(const wxProfileDocument& other) const;
    bool operator!=(const wxProfileDocument& other) const { return !(*this == other); }

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    const wxString& GetDescription() const { return m_description; }
    void SetDescription(const wxString& description) { m_description = description; }
    wxProfileData& GetData() { return m_data; }
    const wxProfileData& GetData() const { return m_data; }
    tlProperties& GetProperties() { return m_data.GetProperties(); }
    const tlProperties& GetProperties() const { return m_data.GetProperties(); }

    tlProperty* FindProperty(const wxString& name) const { return m_data.GetProperties().FindProperty(name); }
    bool GetPropertyBool(const wxString& name) const { return m_data.GetProperties().GetBool(name); }
    wxString GetPropertyString(const wxString& name) const { return m_data.GetProperties().GetString(name); }
    long GetPropertyLong(const wxString& name) const { return m_data.GetProperties().GetLong(name); }
    void SetPropertyBool(const wxString& name, bool value) { m_data.GetProperties().SetBool(name, value); }
    void SetPropertyString(const wxString& name, const wxString& value)
    {
        m_data.GetProperties().SetString(name, value);
    }
    void SetPropertyLong(const wxString& name, long value) { m_data.GetProperties().SetLong(name, value); }
    void ClearProperties() { m_data.GetProperties().Clear(); }

    // In the current property category, at the end; a property of the same name leaves its place
    // and hands its value to the new one.
    tlProperty* AddProperty(const wxString& help, const wxVariant& value, const wxString& editorKind = wxEmptyString,
                            const wxString& group = wxEmptyString, const wxString& exclusiveGroup = wxEmptyString);
    tlProperty* AddChoiceProperty(const wxString& help, const wxVariant& value, const wxString& editorKind,
                                  const wxArrayString& choices);

private:
    wxString m_name;
    wxString m_description;
    wxProfileData m_data;
};

class wxProfileDocuments : public wxObject
{
public:
    wxProfileDocuments() { Init(); }
    wxProfileDocuments(const wxProfileDocuments& other) : wxObject() { Copy(other); }
    wxProfileDocuments& operator=(const wxProfileDocuments& other)
    {
        Copy(other);
        return *this;
    }
    ~wxProfileDocuments() override = default;

    void Init() {}

    // Copies of the other's profiles replace every profile.
    void Copy(const wxProfileDocuments& other);
    void Clear() { m_profiles.clear(); }
    // Same count, and at every index the same name, description and properties.
    bool operator==(const wxProfileDocuments& other) const;
    bool operator!=(const wxProfileDocuments& other) const { return !(*this == other); }

    size_t GetCount() const { return m_profiles.size(); }
    // Null on an empty list or outside it.
    wxProfileDocument* GetProfile(size_t index) const;
    wxProfileDocument* FindProfile(const wxString& name) const;
    // Whether that very profile is one of the list's.
    bool Contains(const wxProfileDocument* profile) const;
    int FindProfileIndex(const wxString& name) const;
    wxArrayString& GetProfileNames(wxArrayString& names) const;
    // Appends a copy; the stored copy.
    wxProfileDocument* AddProfile(const wxProfileDocument& profile);
    wxProfileDocument* InsertProfile(size_t index, const wxProfileDocument& profile);
    // Outside the list removes nothing; true either way.
    bool RemoveProfile(size_t index);
    // Exchanges two profiles; false outside the list.
    bool SwapProfiles(size_t first, size_t second);

    // A 32-bit count, then per profile a group of typed records: "name", "description", one per
    // property by its name, and the end record.
    bool Write(wxOutputStream& stream) const;
    // Replaces the list only when the stream held the whole of it: false when the count or a
    // profile's group is cut short or damaged, and the list keeps its profiles. Each read
    // profile starts from InitialiseProfile's properties; stored names they lack are dropped.
    bool Read(wxInputStream& stream);
    bool WriteFile(const wxString& path) const;
    // False, the list untouched, when the file cannot be opened or read whole.
    bool ReadFile(const wxString& path);

    // Hooks a derived list answers.
    virtual bool AddDefaultProfiles() { return false; }
    virtual bool PropertyChanged(wxProfileData* data, tlProperty* property, const wxVariant& oldValue, bool edited);
    virtual bool PropertyChanging(wxProfileData* data, tlProperty* property, const wxVariant& oldValue,
                                  const wxVariant& newValue);
    virtual bool IsPropertyEnabled(wxProfileData* data, tlProperty* property);
    virtual wxString GetPropertyToSelect(wxProfileData* data);
    virtual void DataChanged(wxProfileData* data);
    // After profiles were added, renamed, deleted, moved or loaded.
    virtual void ProfilesChanged(wxProfileDocument* profile);
    // Each time an editor shows the profile.
    virtual bool PrepareProfile(wxProfileDocument* profile);
    // True when choices now hold the property's choices.
    virtual bool GetPropertyChoices(wxProfileDocument* profile, const wxString& name, wxArrayString& choices);
    virtual bool GetFormats(wxArrayString& names);
    virtual bool InitialiseForFormat(wxProfileDocument* profile, const wxString& format);
    // Defines the profile's properties with their defaults.
    virtual bool InitialiseProfile(wxProfileDocument* profile);

private:
    std::vector<std::unique_ptr<wxProfileDocument>> m_profiles;
};
