/*
 * Stores named variant values in ordered lists and lets metadata elements hold several such lists
 * as instances. Lookups by name walk a list from the front and return the first match; the typed
 * getters build on them and fall back to empty text, zero or false when the name is missing. An
 * entry's name lives inside its variant, so replacing the whole variant can rename the entry.
 * Lists own their entries through raw pointers: adding hands an entry over, removal by pointer
 * hands it back to the caller, and removal by name deletes it.
 */
#include "project/EpProperties.h"

#include <algorithm>

// Creation by class name at run time relies on the default constructors both classes declare.
wxIMPLEMENT_DYNAMIC_CLASS(EpProperty, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(EpProperties, wxObject);

namespace {

// The toolkit's comparison of two variants, made safe for differing types and null values.
bool SameValue(const wxVariant& a, const wxVariant& b)
{
    // Two nulls are equal and a null never equals a value. Settling this first means both sides
    // hold data when types and contents are compared.
    if (a.IsNull() || b.IsNull())
        return a.IsNull() == b.IsNull();
    // The long 12 and the text "12" therefore differ here, although GetPropertyLong reads 12 from
    // both.
    if (a.GetType() != b.GetType())
        return false;
    return a == b;
}

bool ReadsTrue(const wxVariant& value)
{
    if (value.IsNull())
        return false;
    if (value.GetType() == "bool")
        return value.GetBool();
    if (value.GetType() == "long")
        return value.GetLong() != 0;
    // Other types, text included, go through the toolkit's conversion. It can succeed and still
    // yield false, as for the text "false", so both answers are needed.
    bool result = false;
    return value.Convert(&result) && result;
}

} // namespace

// The variant takes its value first and its name second, the reverse of this constructor's
// parameters.
EpProperty::EpProperty(const wxString& name, const wxString& value) : m_value(value, name) {}

void EpProperty::Copy(const EpProperty& other)
{
    m_value = other.m_value;
    m_label = other.m_label;
    m_editorKind = other.m_editorKind;
    m_category = other.m_category;
    m_text1 = other.m_text1;
    m_text2 = other.m_text2;
    m_styleFlag = other.m_styleFlag;
    m_choices = other.m_choices;
    m_helpText = other.m_helpText;
    m_keep = other.m_keep;
}

bool EpProperty::operator==(const EpProperty& other) const
{
    return SameValue(m_value, other.m_value) && m_label == other.m_label &&
           m_editorKind == other.m_editorKind && m_category == other.m_category && m_text1 == other.m_text1 &&
           m_text2 == other.m_text2 && m_styleFlag == other.m_styleFlag && m_choices == other.m_choices &&
           m_helpText == other.m_helpText && m_keep == other.m_keep;
}

bool EpProperty::IsEqual(const EpProperty& other) const
{
    return GetName() == other.GetName() && *this == other;
}

EpProperties& EpProperties::operator=(const EpProperties& other)
{
    if (this != &other) {
        // Cleared first because Copy lets values already in the list win over the copied ones. The
        // self check above keeps the source from being emptied along with the target.
        Clear();
        Copy(other);
    }
    return *this;
}

void EpProperties::Clear()
{
    for (EpProperty* entry : m_entries)
        delete entry;
    m_entries.clear();
}

void EpProperties::Copy(const EpProperties& other)
{
    // Copying a list into itself would make AddProperty change the vector while the loop below
    // walks it.
    if (this == &other)
        return;
    // With A=1 here and A=2 in the other list, A ends up at the end with the other's description
    // but still the value 1.
    for (const EpProperty* entry : other.m_entries)
        AddProperty(new EpProperty(*entry));
}

bool EpProperties::operator==(const EpProperties& other) const
{
    if (m_entries.size() != other.m_entries.size())
        return false;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (!SameValue(m_entries[i]->GetVariant(), other.m_entries[i]->GetVariant()))
            return false;
    return true;
}

bool EpProperties::IsEqual(const EpProperties& other) const
{
    if (m_entries.size() != other.m_entries.size())
        return false;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (!m_entries[i]->IsEqual(*other.m_entries[i]))
            return false;
    return true;
}

EpProperty* EpProperties::GetNth(long index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_entries.size())
        return nullptr;
    return m_entries[static_cast<size_t>(index)];
}

EpProperty* EpProperties::FindProperty(const wxString& name) const
{
    for (EpProperty* entry : m_entries)
        if (entry->GetName() == name)
            return entry;
    return nullptr;
}

EpProperty* EpProperties::FindByDisplayName(const wxString& text) const
{
    // An entry with a label is matched by that label and not by its name; an entry without one is
    // matched by its name.
    for (EpProperty* entry : m_entries)
        if (entry->GetDisplayName() == text)
            return entry;
    return nullptr;
}

EpProperty* EpProperties::AddProperty(EpProperty* entry, const wxString& insertAfter)
{
    // The entry must be a heap object that is not yet in this list, because a same-named entry
    // found here is deleted below.
    EpProperty* old = FindProperty(entry->GetName());
    if (old)
        RemoveProperty(old);
    // The place is worked out only after the old entry is gone, since erasing invalidates
    // iterators. In A, B, C, a new B added after A gives A, B, C; without insertAfter it gives A,
    // C, B. Naming an entry that is absent, or the replaced one itself, also means the end.
    auto place = m_entries.end();
    if (!insertAfter.empty()) {
        auto found = std::find_if(m_entries.begin(), m_entries.end(), [&insertAfter](const EpProperty* e) {
            return e->GetName() == insertAfter;
        });
        if (found != m_entries.end())
            place = found + 1;
    }
    m_entries.insert(place, entry);
    if (old) {
        // This assigns the whole variant, but the name stays the same because the two entries were
        // matched by name. It must happen before the old entry is deleted.
        entry->SetValue(old->GetVariant());
        delete old;
    }
    return entry;
}

EpProperty* EpProperties::FindOrCreateProperty(const wxString& name)
{
    EpProperty* entry = FindProperty(name);
    if (!entry)
        entry = AddProperty(new EpProperty(name, wxEmptyString));
    return entry;
}

void EpProperties::SetProperty(const wxString& name, const wxString& value)
{
    // The text overload of SetValue keeps the name by itself and turns a value of another type
    // into a string.
    FindOrCreateProperty(name)->SetValue(value);
}

void EpProperties::SetProperty(const wxString& name, long value)
{
    EpProperty* entry = FindOrCreateProperty(name);
    // This overload of SetValue replaces the name too, so the new variant must carry the entry's
    // name; otherwise the entry could no longer be found by it. The double and bool versions do
    // the same.
    entry->SetValue(wxVariant(value, entry->GetName()));
}

void EpProperties::SetProperty(const wxString& name, double value)
{
    EpProperty* entry = FindOrCreateProperty(name);
    entry->SetValue(wxVariant(value, entry->GetName()));
}

void EpProperties::SetProperty(const wxString& name, bool value)
{
    EpProperty* entry = FindOrCreateProperty(name);
    entry->SetValue(wxVariant(value, entry->GetName()));
}

bool EpProperties::RemoveProperty(EpProperty* entry)
{
    auto found = std::find(m_entries.begin(), m_entries.end(), entry);
    if (found == m_entries.end())
        return false;
    m_entries.erase(found);
    return true;
}

bool EpProperties::RemoveProperty(const wxString& name)
{
    EpProperty* entry = FindProperty(name);
    if (!entry)
        return false;
    RemoveProperty(entry);
    delete entry;
    return true;
}

void EpProperties::DeleteProperty(EpProperty* entry)
{
    // The result is not checked: an entry outside the list is deleted too, so the caller must be
    // entitled to give it up.
    RemoveProperty(entry);
    delete entry;
}

bool EpProperties::DeleteProperty(const wxString& name)
{
    // The result is true even when no entry had that name; RemoveProperty tells the two cases
    // apart.
    RemoveProperty(name);
    return true;
}

bool EpProperties::DeletePropertyAt(long index)
{
    // GetNth checks the range, so the iterator arithmetic below stays within the list. An index
    // outside it changes nothing and still returns true.
    if (EpProperty* entry = GetNth(index)) {
        m_entries.erase(m_entries.begin() + index);
        delete entry;
    }
    return true;
}

void EpProperties::RemoveUnkeptProperties()
{
    // Walking backwards keeps the indexes still to be visited valid after an erase. The test comes
    // before the decrement, so three entries give 2, 1, 0 and the unsigned counter never indexes
    // past the start.
    for (size_t i = m_entries.size(); i-- > 0;) {
        if (!m_entries[i]->GetKeep()) {
            delete m_entries[i];
            m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

wxVariant EpProperties::FindPropertyValue(const wxString& name) const
{
    if (const EpProperty* entry = FindProperty(name))
        return entry->GetVariant();
    return wxVariant(wxString(), wxString());
}

wxString EpProperties::GetPropertyString(const wxString& name) const
{
    const EpProperty* entry = FindProperty(name);
    return entry ? entry->GetText() : wxString();
}

bool EpProperties::GetPropertyBool(const wxString& name) const
{
    const EpProperty* entry = FindProperty(name);
    return entry && ReadsTrue(entry->GetVariant());
}

long EpProperties::GetPropertyLong(const wxString& name) const
{
    const EpProperty* entry = FindProperty(name);
    long value = 0;
    // A missing entry, a null value and a failed conversion all read as 0, so callers cannot tell
    // them from a stored 0.
    if (!entry || entry->GetVariant().IsNull() || !entry->GetVariant().Convert(&value))
        return 0;
    return value;
}

double EpProperties::GetPropertyDouble(const wxString& name) const
{
    const EpProperty* entry = FindProperty(name);
    double value = 0.0;
    if (!entry || entry->GetVariant().IsNull() || !entry->GetVariant().Convert(&value))
        return 0.0;
    return value;
}

wxVariant EpProperties::GetValue(const wxString& name) const
{
    const EpProperty* entry = FindProperty(name);
    // Unlike FindPropertyValue, a missing name gives a null variant, which differs from a stored
    // empty text.
    return entry ? entry->GetVariant() : wxVariant();
}

wxVariant& EpProperties::GetOrAddValue(const wxString& name)
{
    EpProperty* entry = FindProperty(name);
    if (!entry) {
        entry = new EpProperty(name, wxEmptyString);
        m_entries.push_back(entry);
    }
    // The reference points into the entry, not the vector, so it survives later additions of other
    // names. It ends when the entry is deleted, which includes being replaced through AddProperty.
    return entry->GetVariant();
}

void EpProperties::SetValue(const wxString& name, const wxString& text, const wxArrayString& choices)
{
    EpProperty* entry = FindProperty(name);
    if (entry)
        entry->SetValue(text);
    else {
        entry = new EpProperty(name, text);
        m_entries.push_back(entry);
    }
    if (!choices.empty())
        entry->SetChoices(choices);
}

int EpProperties::GetStyleValue(const wxString& category) const
{
    int flags = 0;
    // Flags of the entries that are switched on are combined bit by bit: 4 and 16 give 20.
    for (const EpProperty* entry : m_entries)
        if (entry->GetCategory() == category && ReadsTrue(entry->GetVariant()))
            flags |= entry->GetStyleFlag();
    return flags;
}

wxString EpProperties::GetStyleNames(const wxString& category) const
{
    wxString result;
    for (const EpProperty* entry : m_entries) {
        if (entry->GetCategory() != category || !ReadsTrue(entry->GetVariant()))
            continue;
        if (!result.empty())
            result += "|";
        result += entry->GetName();
    }
    // For this category the text of "Custom styles" is appended as it stands, whatever category
    // that entry has. With A and C on, B off and the custom text X, the result is "A|C|X".
    if (category == "window-style") {
        const wxString custom = GetPropertyString("Custom styles");
        if (!custom.empty()) {
            if (!result.empty())
                result += "|";
            result += custom;
        }
    }
    return result;
}

bool ebMetaDataElement::operator==(const ebMetaDataElement& other) const
{
    if (m_elementName != other.m_elementName || m_displayName != other.m_displayName ||
        m_enabled != other.m_enabled || m_instances.GetCount() != other.m_instances.GetCount())
        return false;
    // The counts are already known to match, so the index is valid on both sides. Instances are
    // compared by their values in order, without attribute names.
    for (size_t i = 0; i < m_instances.GetCount(); ++i)
        if (m_instances[i] != other.m_instances[i])
            return false;
    return true;
}

void ebMetaDataElement::AddInstance()
{
    EpProperties instance;
    instance.SetValue("Value", wxEmptyString);
    m_instances.Add(instance);
    m_enabled = true;
}

void ebMetaDataElement::EnsureInstance()
{
    if (!m_instances.IsEmpty())
        return;
    EpProperties instance;
    instance.SetValue("Value", wxEmptyString);
    m_instances.Add(instance);
}

wxString ebMetaDataElement::GetFirstValue() const
{
    return m_instances.IsEmpty() ? wxString() : m_instances[0].GetPropertyString("Value");
}

wxArrayString ebMetaDataElement::GetValues() const
{
    wxArrayString values;
    for (size_t i = 0; i < m_instances.GetCount(); ++i) {
        const wxString text = m_instances[i].GetPropertyString("Value");
        if (!text.empty())
            values.Add(text);
    }
    return values;
}

wxString ebMetaDataElement::JoinValues(const wxString& separator) const
{
    // Empty texts are already dropped here, so no separators double up: "A", "" and "B" joined
    // with ";" give "A; B".
    const wxArrayString values = GetValues();
    wxString result;
    for (size_t i = 0; i < values.size(); ++i) {
        result += values[i];
        if (i + 1 < values.size()) {
            result += separator;
            if (separator != "\n")
                result += " ";
        }
    }
    return result;
}

void ebMetaDataElement::SetFirstValue(const wxString& text)
{
    EnsureInstance();
    m_instances[0].SetValue("Value", text);
}

wxVariant& ebMetaDataElement::GetValueVariant()
{
    EnsureInstance();
    // The instance must exist before it is indexed. Assigning a whole variant through the returned
    // reference would also replace its name, "Value".
    return m_instances[0].GetOrAddValue("Value");
}

wxString ebMetaDataElement::GetFirstAttribute(const wxString& name) const
{
    // An instance with an empty or missing attribute is passed over, so the text may come from a
    // later instance than the first.
    for (size_t i = 0; i < m_instances.GetCount(); ++i) {
        const wxString text = m_instances[i].GetPropertyString(name);
        if (!text.empty())
            return text;
    }
    return wxString();
}

void ebMetaDataElement::EnsureAttribute(const wxString& name, const wxString& text)
{
    // An attribute that exists but is empty is left alone, and an element without instances gets
    // none.
    for (size_t i = 0; i < m_instances.GetCount(); ++i)
        if (!m_instances[i].FindProperty(name))
            m_instances[i].SetValue(name, text);
}

void ebMetaDataElement::RenameAttribute(const wxString& oldName, const wxString& newName)
{
    // Entries keep their place and value. Nothing checks whether newName is already present; if it
    // is, lookups by name reach only the first of the two.
    for (size_t i = 0; i < m_instances.GetCount(); ++i) {
        const EpProperties& instance = m_instances[i];
        for (size_t j = 0; j < instance.GetCount(); ++j) {
            EpProperty* entry = instance.GetNth(static_cast<long>(j));
            if (entry->GetName() == oldName)
                entry->SetName(newName);
        }
    }
}

void ebMetaDataElement::RemoveAttribute(const wxString& name)
{
    // Each call removes one entry, so the loop is needed to clear same-named entries, which
    // renaming can produce.
    for (size_t i = 0; i < m_instances.GetCount(); ++i)
        while (m_instances[i].FindProperty(name))
            m_instances[i].RemoveProperty(name);
}

EpProperties* ebMetaDataElement::FindInstanceByAttribute(const wxString& name, const wxString& value) const
{
    for (size_t i = 0; i < m_instances.GetCount(); ++i) {
        // An instance lacking the attribute never matches, not even when the text sought is empty.
        const EpProperty* entry = m_instances[i].FindProperty(name);
        if (entry && entry->GetText() == value)
            return &m_instances[i];
    }
    return nullptr;
}

EpProperties* ebMetaDataElementPtrArray::FindInstance(const wxString& attributeName, const wxString& text,
                                                      wxString* elementName) const
{
    // The pointers must not be null. The first match in list order wins, and elementName is
    // written only on a match, so it keeps its old content otherwise.
    for (ebMetaDataElement* element : *this) {
        if (EpProperties* found = element->FindInstanceByAttribute(attributeName, text)) {
            if (elementName)
                *elementName = element->m_elementName;
            return found;
        }
    }
    return nullptr;
}
