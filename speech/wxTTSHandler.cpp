/*
 * Holds what speech engines share: a list of named properties, percent scales for speed, volume
 * and pitch, a capability summary and the temporary file made when an input file is transformed.
 * The handler's setters write into wxTTSProperties, which owns its entries, keeps them in order
 * and finds them by name. Speed, volume and pitch are stored in the engine's own units and
 * converted to or from percent at the call, using the range the engine reports. A transformed file
 * belongs to the handler, which deletes it through DeleteTransformedFile.
 */
#include "speech/wxTTSHandler.h"

#include "speech/wxTextToSpeech.h"
#include "speech/wxTTSTransformer.h"

#include <wx/filename.h>
#include <wx/intl.h>

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(wxTTSProperty, wxObject);
wxIMPLEMENT_ABSTRACT_CLASS(wxTTSHandler, wxEvtHandler);

// Scales linearly and cuts off the fraction: 25 percent of 80 to 390 is 157.5, stored as 157.
// Percentages outside 0 to 100 are not clamped and give values outside the range.
int wxTTSPercentToValue(int percent, int minValue, int maxValue)
{
    if (maxValue == minValue)
        return minValue;
    return int(double(maxValue - minValue) * (percent / 100.0) + minValue);
}

// The fraction is cut here too, so a round trip can lose one: 25 percent becomes 157 in 80 to 390,
// and 157 gives 24.8, returned as 24.
int wxTTSValueToPercent(int value, int minValue, int maxValue)
{
    // An empty range has no percent scale; everything is its one value.
    if (maxValue == minValue)
        return 0;
    return int(double(value - minValue) * 100.0 / double(maxValue - minValue));
}

// The separator is added when neither side brings one; if both do, both stay. An empty folder also
// gets the separator, so "" and "a.txt" give "/a.txt", and a caller wanting a relative name must
// handle that case itself.
wxString wxTTSAppendPath(const wxString& folder, const wxString& fileName, const wxString& separator)
{
    wxString result = folder;
    const bool folderEnds = !folder.empty() && (folder.Last() == '\\' || folder.Last() == '/');
    const bool nameStarts = !fileName.empty() && (fileName[0] == '\\' || fileName[0] == '/');
    if (!folderEnds && !nameStarts)
        result += separator;
    return result + fileName;
}

bool wxTTSStripExtension(wxString& path, const wxString& allowed)
{
    wxString folder, name, extension;
    wxFileName::SplitPath(path, &folder, &name, &extension);
    // The extension is searched for as a piece of the allowed string, with case. An empty allowed
    // string accepts any extension.
    if (!allowed.empty() && (extension.empty() || allowed.Find(extension) == wxNOT_FOUND))
        return false;
    if (extension.empty())
        return false;
    // The extra one is the dot: "talk.wav" loses four characters and becomes "talk".
    path.RemoveLast(extension.length() + 1);
    return true;
}

// The declaration may stand anywhere in the text, not just at its start.
bool wxTTSIsXmlText(const wxString& text)
{
    return text.Find("<?xml") != wxNOT_FOUND;
}

// The separator depends on the result so far, not on the item's position: "" and "a" join to "a",
// while "a", "" and "b" keep two separators in a row.
wxString wxTTSJoinStrings(const wxArrayString& list, const wxString& separator)
{
    wxString result;
    for (const wxString& item : list)
    {
        if (!result.empty())
            result += separator;
        result += item;
    }
    return result;
}

void wxTTSProperty::Copy(const wxTTSProperty& other)
{
    m_value = other.m_value;
    m_value.SetName(other.m_value.GetName());
    m_label = other.m_label;
    for (int i = 0; i < 4; ++i)
        m_texts[i] = other.m_texts[i];
    m_choices = other.m_choices;
    m_flag = other.m_flag;
}

bool wxTTSProperty::operator==(const wxTTSProperty& other) const
{
    if (m_value.GetName() != other.m_value.GetName() || m_label != other.m_label || m_choices != other.m_choices
        || m_flag != other.m_flag)
        return false;
    for (int i = 0; i < 4; ++i)
        if (m_texts[i] != other.m_texts[i])
            return false;
    // Null is settled before the values are compared: two nulls are equal, and null never equals a
    // value.
    if (m_value.IsNull() || other.m_value.IsNull())
        return m_value.IsNull() == other.m_value.IsNull();
    return m_value == other.m_value;
}

void wxTTSProperty::SetValue(const wxVariant& value)
{
    // The property's name lives inside the variant, and assigning a variant brings the other's
    // name along. Without saving it, setting a value would rename the property and later lookups
    // would miss it.
    const wxString name = m_value.GetName();
    m_value = value;
    m_value.SetName(name);
}

wxTTSProperties& wxTTSProperties::operator=(const wxTTSProperties& other)
{
    // Clearing would empty the source of a self-assignment before it is read.
    if (this != &other)
    {
        // Assign alone would keep this list's values for names found in both, because Add carries
        // the old value over.
        Clear();
        Assign(other);
    }
    return *this;
}

// Exact match, case included. The pointer stays owned by the list and survives later additions,
// since the vector holds pointers, but not the removal or replacement of that entry.
wxTTSProperty* wxTTSProperties::Find(const wxString& name) const
{
    for (const auto& item : m_items)
        if (item->GetName() == name)
            return item.get();
    return nullptr;
}

wxTTSProperty* wxTTSProperties::FindByLabel(const wxString& label) const
{
    for (const auto& item : m_items)
        if (item->GetLabel() == label)
            return item.get();
    return nullptr;
}

wxTTSProperty* wxTTSProperties::GetAt(size_t index) const
{
    return index < m_items.size() ? m_items[index].get() : nullptr;
}

// A new entry goes to the end with an empty label, so setting an unknown name creates it.
wxTTSProperty* wxTTSProperties::FindOrAdd(const wxString& name)
{
    if (wxTTSProperty* found = Find(name))
        return found;
    m_items.push_back(std::make_unique<wxTTSProperty>(name, wxString()));
    return m_items.back().get();
}

// Takes ownership of the property. One with the same name is replaced, but its value is carried
// into the new one, whose own value is then lost. With A, B, C, adding a new B after "A" gives A,
// B, C again, with the new label and choices and the old value; without afterName the new B moves
// to the end.
void wxTTSProperties::Add(wxTTSProperty* property, const wxString& afterName)
{
    std::unique_ptr<wxTTSProperty> owned(property);
    std::unique_ptr<wxTTSProperty> old;
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
        if ((*it)->GetName() == property->GetName())
        {
            old = std::move(*it);
            m_items.erase(it);
            break;
        }
    // The position is looked up after the erase, which invalidates iterators. An unknown afterName
    // leaves it at the end.
    auto where = m_items.end();
    if (!afterName.empty())
        for (auto it = m_items.begin(); it != m_items.end(); ++it)
            if ((*it)->GetName() == afterName)
            {
                if (it + 1 != m_items.end())
                    where = it + 1;
                break;
            }
    m_items.insert(where, std::move(owned));
    // The list owns the object by now, but the raw pointer still refers to it.
    if (old)
        property->SetValue(old->GetValue());
}

// Copies label, texts, choices and flag too, whereas the overloads that take a name change the
// value alone.
void wxTTSProperties::SetProperty(const wxTTSProperty& property)
{
    FindOrAdd(property.GetName())->Copy(property);
}

void wxTTSProperties::SetProperty(const wxString& name, const wxString& value)
{
    FindOrAdd(name)->SetValue(wxVariant(value));
}

void wxTTSProperties::SetProperty(const wxString& name, long value)
{
    FindOrAdd(name)->SetValue(wxVariant(value));
}

void wxTTSProperties::SetProperty(const wxString& name, double value)
{
    FindOrAdd(name)->SetValue(wxVariant(value));
}

void wxTTSProperties::SetProperty(const wxString& name, bool value)
{
    FindOrAdd(name)->SetValue(wxVariant(value));
}

void wxTTSProperties::SetProperty(const wxString& name, const wxVariant& value)
{
    FindOrAdd(name)->SetValue(value);
}

// A missing name gives an empty string value, not a null variant.
wxVariant wxTTSProperties::GetValue(const wxString& name) const
{
    if (const wxTTSProperty* found = Find(name))
        return found->GetValue();
    return wxVariant(wxString());
}

wxString wxTTSProperties::GetString(const wxString& name) const
{
    const wxTTSProperty* found = Find(name);
    return found && !found->GetValue().IsNull() ? found->GetValue().GetString() : wxString();
}

// Convert also accepts text that holds a number, such as "235". A missing, null or unconvertible
// value gives 0, which cannot be told from a stored 0.
long wxTTSProperties::GetLong(const wxString& name) const
{
    long value = 0;
    const wxTTSProperty* found = Find(name);
    if (!found || !found->GetValue().Convert(&value))
        return 0;
    return value;
}

double wxTTSProperties::GetDouble(const wxString& name) const
{
    double value = 0.0;
    const wxTTSProperty* found = Find(name);
    if (!found || !found->GetValue().Convert(&value))
        return 0.0;
    return value;
}

// For text, wxVariant takes "true", "yes" and "1" as true, in any case.
bool wxTTSProperties::GetBool(const wxString& name) const
{
    bool value = false;
    const wxTTSProperty* found = Find(name);
    if (!found || !found->GetValue().Convert(&value))
        return false;
    return value;
}

bool wxTTSProperties::Remove(const wxString& name)
{
    for (auto it = m_items.begin(); it != m_items.end(); ++it)
        if ((*it)->GetName() == name)
        {
            m_items.erase(it);
            return true;
        }
    return false;
}

bool wxTTSProperties::Remove(size_t index)
{
    if (index >= m_items.size())
        return false;
    m_items.erase(m_items.begin() + long(index));
    return true;
}

// Adds copies, so the two lists share no entries. For a name present in both, this list's value
// stays while the rest comes from the other.
void wxTTSProperties::Assign(const wxTTSProperties& other)
{
    for (const auto& item : other.m_items)
        Add(new wxTTSProperty(*item));
}

// Order counts: the same properties in another order make unequal lists, as do lists of different
// length.
bool wxTTSProperties::operator==(const wxTTSProperties& other) const
{
    return std::equal(m_items.begin(), m_items.end(), other.m_items.begin(), other.m_items.end(),
                      [](const auto& a, const auto& b) { return *a == *b; });
}

wxTTSHandler::wxTTSHandler(const wxString& name, const wxString& displayName)
    : m_name(name), m_displayName(displayName)
{
}

wxTTSHandler::~wxTTSHandler()
{
    DeleteTransformedFile();
}

// The variant's own name selects the property, so it must be set before the call.
void wxTTSHandler::SetProperty(const wxVariant& value)
{
    m_properties.SetProperty(value.GetName(), value);
}

void wxTTSHandler::SetProperty(const wxString& name, bool value)
{
    m_properties.SetProperty(name, value);
}

void wxTTSHandler::SetProperty(const wxString& name, long value)
{
    m_properties.SetProperty(name, value);
}

void wxTTSHandler::SetProperty(const wxString& name, const wxString& value, const wxArrayString& choices)
{
    wxTTSProperty* property = m_properties.FindOrAdd(name);
    property->SetValue(wxVariant(value));
    property->SetChoices(choices);
}

void wxTTSHandler::SetProperty(const wxString& name, const wxString& value)
{
    m_properties.SetProperty(name, value);
}

void wxTTSHandler::SetProperty(const wxTTSProperty& property)
{
    m_properties.SetProperty(property);
}

// Returns a copy, so changing it does not change the handler; a bad index gives a default
// property.
wxTTSProperty wxTTSHandler::GetProperty(size_t index) const
{
    const wxTTSProperty* found = m_properties.GetAt(index);
    return found ? *found : wxTTSProperty();
}

wxTTSProperty wxTTSHandler::GetProperty(const wxString& name) const
{
    const wxTTSProperty* found = m_properties.Find(name);
    return found ? *found : wxTTSProperty();
}

wxArrayString wxTTSHandler::GetPropertyNames() const
{
    wxArrayString names;
    for (size_t i = 0; i < m_properties.GetCount(); ++i)
        names.Add(m_properties.GetAt(i)->GetName());
    return names;
}

// A percentage is converted before storing; any other unit is stored as given, without a range
// check.
void wxTTSHandler::SetSpeed(int value, int unit)
{
    SetProperty("Speed", long(unit == wxTTS_UNIT_PERCENT ? wxTTSPercentToValue(value, GetMinSpeed(), GetMaxSpeed())
                                                          : value));
}

int wxTTSHandler::GetSpeed(int unit) const
{
    const int value = int(GetPropertyLong("Speed"));
    return unit == wxTTS_UNIT_PERCENT ? wxTTSValueToPercent(value, GetMinSpeed(), GetMaxSpeed()) : value;
}

// The middle of the range: for 80 to 390 that is 310 * 0.5 + 80 = 235.
int wxTTSHandler::GetDefaultSpeed() const
{
    return int((GetMaxSpeed() - GetMinSpeed()) * 0.5 + GetMinSpeed());
}

void wxTTSHandler::SetVolume(int value, int unit)
{
    // With a range of 0 to 200, 75 percent is stored as 150.
    SetProperty("Volume", long(unit == wxTTS_UNIT_PERCENT
                                   ? wxTTSPercentToValue(value, GetMinVolume(), GetMaxVolume())
                                   : value));
}

int wxTTSHandler::GetVolume(int unit) const
{
    const int value = int(GetPropertyLong("Volume"));
    return unit == wxTTS_UNIT_PERCENT ? wxTTSValueToPercent(value, GetMinVolume(), GetMaxVolume()) : value;
}

int wxTTSHandler::GetDefaultVolume() const
{
    return int((GetMaxVolume() - GetMinVolume()) * 0.5 + GetMinVolume());
}

void wxTTSHandler::SetPitch(int value, int unit)
{
    SetProperty("Pitch", long(unit == wxTTS_UNIT_PERCENT ? wxTTSPercentToValue(value, GetMinPitch(), GetMaxPitch())
                                                          : value));
}

int wxTTSHandler::GetPitch(int unit) const
{
    const int value = int(GetPropertyLong("Pitch"));
    return unit == wxTTS_UNIT_PERCENT ? wxTTSValueToPercent(value, GetMinPitch(), GetMaxPitch()) : value;
}

int wxTTSHandler::GetDefaultPitch() const
{
    return int((GetMaxPitch() - GetMinPitch()) * 0.5 + GetMinPitch());
}

// The properties can add bits to base but not remove any. Pronunciations work the other way round:
// their bit is set unless the property turns them off.
int wxTTSHandler::GetSpeakOptions(int base) const
{
    int options = base;
    if (GetPropertyBool("Simplify punctuation"))
        options |= wxTTS_SPEAK_SIMPLIFY_PUNCTUATION;
    if (!GetPropertyBool("No pronunciation substitutions"))
        options |= wxTTS_SPEAK_PRONUNCIATIONS;
    return options;
}

// Fills two parallel lists, so a name and its value must be added together.
void wxTTSHandler::GetCapabilities(wxArrayString& names, wxArrayString& values) const
{
    const auto yesNo = [](bool value) { return value ? _("yes") : _("no"); };
    names.Add("SSML");
    values.Add(yesNo(HasCapability(wxTTS_CAP_SSML_INPUT)));
    names.Add(_("pause"));
    values.Add(yesNo(HasCapability(wxTTS_CAP_PAUSE)));
    names.Add(_("highlighting"));
    values.Add(yesNo(HasCapability(wxTTS_CAP_HIGHLIGHTING)));
}

// Gives text such as "SSML: yes; pause: no; highlighting: no".
wxString wxTTSHandler::GetCapabilitiesText() const
{
    wxArrayString names, values, entries;
    GetCapabilities(names, values);
    for (size_t i = 0; i < names.size() && i < values.size(); ++i)
        entries.Add(names[i] + ": " + values[i]);
    return wxTTSJoinStrings(entries, "; ");
}

// The text is fixed at this call; a capability that changes later does not show until it is called
// again.
void wxTTSHandler::SetDescriptionWithCapabilities(const wxString& sentence)
{
    wxString description = sentence;
    const wxString capabilities = GetCapabilitiesText();
    if (!capabilities.empty())
        description += "\n\n" + _("Capabilities") + ": " + capabilities;
    m_description = description;
}

wxTTSTransformer* wxTTSHandler::GetTransformer() const
{
    return m_owner ? m_owner->GetTransformer() : nullptr;
}

wxString wxTTSHandler::CreateTransformedFile(const wxString& fileName, int options)
{
    wxTTSTransformer* transformer = GetTransformer();
    // The caller's own file is returned and not recorded, so DeleteTransformedFile will not remove
    // it.
    if (!transformer || options == 0 || (options & wxTTS_SPEAK_NO_TRANSFORM))
        return fileName;
    wxString folder, name, extension;
    wxFileName::SplitPath(fileName, &folder, &name, &extension);
    // "/data/talk.txt" becomes "/data/talk_temp.txt", and "notes", without extension, becomes
    // "notes.tmp". An empty folder is handled apart because wxTTSAppendPath would turn the name
    // into one at the root.
    wxString temporary = fileName + ".tmp";
    if (!extension.empty())
        temporary = folder.empty() ? name + "_temp." + extension
                                   : wxTTSAppendPath(folder, name + "_temp." + extension,
                                                     wxString(wxFileName::GetPathSeparator()));
    // Recorded before the transformation, so even a partly written file is found and deleted
    // later.
    m_transformedFileName = temporary;
    transformer->TransformFile(m_owner, fileName, temporary, options);
    return temporary;
}

// The existence test makes repeated calls harmless; the name stays recorded after the file is
// gone.
void wxTTSHandler::DeleteTransformedFile()
{
    if (!m_transformedFileName.empty() && wxFileName::FileExists(m_transformedFileName))
        wxRemoveFile(m_transformedFileName);
}
