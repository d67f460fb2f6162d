#pragma once

// An ordered list of named values; names are compared exactly and the first
// property of a name wins.

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>
#include <wx/variant.h>

#include <memory>
#include <vector>

// Owns heap copies of the variants added to it, so pointers to its items stay
// valid while other items are added.
class wxVariantArray
{
public:
    wxVariantArray() = default;
    wxVariantArray(const wxVariantArray& other) { Assign(other); }
    wxVariantArray& operator=(const wxVariantArray& other)
    {
        if (this != &other)
            Assign(other);
        return *this;
    }

    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    wxVariant& Item(size_t index) const { return *m_items[index]; }
    wxVariant& operator[](size_t index) const { return Item(index); }

    void Add(const wxVariant& variant) { m_items.push_back(std::make_unique<wxVariant>(variant)); }
    void Insert(const wxVariant& variant, size_t index)
    {
        m_items.insert(m_items.begin() + index, std::make_unique<wxVariant>(variant));
    }
    void RemoveAt(size_t index) { m_items.erase(m_items.begin() + index); }
    void Clear() { m_items.clear(); }

private:
    void Assign(const wxVariantArray& other);

    std::vector<std::unique_ptr<wxVariant>> m_items;
};

class wxVariantProperties : public wxObject
{
public:
    wxVariantProperties() = default;
    wxVariantProperties(const wxVariantProperties& other) : wxObject(), m_properties(other.m_properties) {}
    wxVariantProperties& operator=(const wxVariantProperties& other)
    {
        m_properties = other.m_properties;
        return *this;
    }

    int FindIndex(const wxString& name) const;

    // The property, or a null variant shared by all callers when there is none.
    wxVariant& GetProperty(const wxString& name);
    const wxVariant& GetProperty(const wxString& name) const;

    // Absent or unconvertible properties give the empty value of the type.
    wxString GetString(const wxString& name) const;
    long GetLong(const wxString& name) const;
    bool GetBool(const wxString& name) const;
    double GetDouble(const wxString& name) const;

    void SetProperty(const wxVariant& variant);
    void SetProperty(const wxString& name, const wxVariant& variant);
    void SetProperty(const wxString& name, const wxString& value);
    void SetProperty(const wxString& name, long value);
    void SetProperty(const wxString& name, double value);
    void SetProperty(const wxString& name, bool value);
    // Without these a literal would pick the bool overload and an int none.
    void SetProperty(const wxString& name, const char* value) { SetProperty(name, wxString(value)); }
    void SetProperty(const wxString& name, const wchar_t* value) { SetProperty(name, wxString(value)); }
    void SetProperty(const wxString& name, int value) { SetProperty(name, static_cast<long>(value)); }

    wxVariant* FindOrCreateProperty(const wxString& name);

    void GetPropertyNames(wxArrayString& names) const;

    // Same number of properties, and each of ours has an equal namesake there.
    bool IsEqualTo(const wxVariantProperties& other) const;

    size_t GetCount() const { return m_properties.GetCount(); }
    wxVariant& Item(size_t index) const { return m_properties.Item(index); }
    wxVariant& operator[](size_t index) const { return Item(index); }

    const wxVariantArray& GetProperties() const { return m_properties; }
    wxVariantArray& GetProperties() { return m_properties; }

    void Clear() { m_properties.Clear(); }

private:
    wxVariantArray m_properties;

    wxDECLARE_DYNAMIC_CLASS(wxVariantProperties);
};
