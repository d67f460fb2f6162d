/*
 * Keeps named variants in the order they were added and finds them by a linear search for the
 * name. The setters all end in SetProperty(variant), which replaces the first property of that
 * name or appends a new one. The typed getters go through GetProperty and convert what they find.
 * A lookup that fails yields one null variant shared by all property lists.
 */
#include "foundation/wxVariantProperties.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxVariantProperties, wxObject);

namespace {

// Handed out for absent names. Callers get it by reference and may have changed
// it, so it is made null again before each use.
wxVariant& SharedNullVariant()
{
    // Two failed lookups return the same object, so a value written through the first reference is
    // gone after the second.
    static wxVariant null;
    null.MakeNull();
    null.SetName(wxEmptyString);
    return null;
}

} // namespace

// Builds the copies aside and swaps them in at the end, so an exception while copying leaves the
// array as it was. Pointers to the old items become invalid.
void wxVariantArray::Assign(const wxVariantArray& other)
{
    std::vector<std::unique_ptr<wxVariant>> items;
    items.reserve(other.m_items.size());
    for (const auto& item : other.m_items)
        items.push_back(std::make_unique<wxVariant>(*item));
    m_items.swap(items);
}

int wxVariantProperties::FindIndex(const wxString& name) const
{
    for (size_t i = 0; i < m_properties.GetCount(); ++i) {
        if (m_properties.Item(i).GetName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

// The reference leads to the stored property, so changes through it alter the list; for an absent
// name they reach only the shared null variant.
wxVariant& wxVariantProperties::GetProperty(const wxString& name)
{
    const int index = FindIndex(name);
    return index < 0 ? SharedNullVariant() : m_properties.Item(static_cast<size_t>(index));
}

const wxVariant& wxVariantProperties::GetProperty(const wxString& name) const
{
    const int index = FindIndex(name);
    return index < 0 ? SharedNullVariant() : m_properties.Item(static_cast<size_t>(index));
}

// The toolkit's getters assert on a null variant; a missing property is normal
// in records written by older versions, so convert quietly instead.
wxString wxVariantProperties::GetString(const wxString& name) const
{
    const wxVariant& property = GetProperty(name);
    wxString value;
    if (property.IsNull() || !property.Convert(&value))
        return wxString();
    return value;
}

// Convert also accepts other types: the string "12" gives 12, while "abc" fails and gives 0.
long wxVariantProperties::GetLong(const wxString& name) const
{
    const wxVariant& property = GetProperty(name);
    long value = 0;
    if (property.IsNull() || !property.Convert(&value))
        return 0;
    return value;
}

bool wxVariantProperties::GetBool(const wxString& name) const
{
    const wxVariant& property = GetProperty(name);
    bool value = false;
    if (property.IsNull() || !property.Convert(&value))
        return false;
    return value;
}

double wxVariantProperties::GetDouble(const wxString& name) const
{
    const wxVariant& property = GetProperty(name);
    double value = 0.0;
    if (property.IsNull() || !property.Convert(&value))
        return 0.0;
    return value;
}

// The variant's own name is the key. Replacing keeps the property's position in the list.
void wxVariantProperties::SetProperty(const wxVariant& variant)
{
    const int index = FindIndex(variant.GetName());
    if (index < 0)
        m_properties.Add(variant);
    else
        m_properties.Item(static_cast<size_t>(index)) = variant;
}

void wxVariantProperties::SetProperty(const wxString& name, const wxVariant& variant)
{
    // Renames a copy, so the caller's variant keeps its name.
    wxVariant named(variant);
    named.SetName(name);
    SetProperty(named);
}

void wxVariantProperties::SetProperty(const wxString& name, const wxString& value)
{
    SetProperty(wxVariant(value, name));
}

void wxVariantProperties::SetProperty(const wxString& name, long value)
{
    SetProperty(wxVariant(value, name));
}

void wxVariantProperties::SetProperty(const wxString& name, double value)
{
    SetProperty(wxVariant(value, name));
}

void wxVariantProperties::SetProperty(const wxString& name, bool value)
{
    SetProperty(wxVariant(value, name));
}

// The pointer stays valid while other properties are added, since the array holds its items by
// pointer. A new property starts as an empty string, not as null.
wxVariant* wxVariantProperties::FindOrCreateProperty(const wxString& name)
{
    const int index = FindIndex(name);
    if (index >= 0)
        return &m_properties.Item(static_cast<size_t>(index));
    m_properties.Add(wxVariant(wxString(), name));
    return &m_properties.Item(m_properties.GetCount() - 1);
}

void wxVariantProperties::GetPropertyNames(wxArrayString& names) const
{
    names.Clear();
    for (size_t i = 0; i < m_properties.GetCount(); ++i)
        names.Add(m_properties.Item(i).GetName());
}

// Order does not matter: a=1, b=2 equals b=2, a=1. Types do, as a long 1 differs from the string
// "1".
bool wxVariantProperties::IsEqualTo(const wxVariantProperties& other) const
{
    if (GetCount() != other.GetCount())
        return false;
    for (size_t i = 0; i < m_properties.GetCount(); ++i) {
        const wxVariant& mine = m_properties.Item(i);
        const int index = other.FindIndex(mine.GetName());
        if (index < 0 || !(mine == other.m_properties.Item(static_cast<size_t>(index))))
            return false;
    }
    return true;
}
