/*
 * Holds an ordered list of named profiles, each with a description and a set of typed properties,
 * and stores that list in a binary stream. The list owns its profiles through unique pointers, so
 * a profile keeps its address when others are added, removed or swapped. An editor's questions go
 * to a profile's data first, which passes them on to its owner list, where a derived class can
 * answer. On reading, InitialiseProfile supplies the properties with their defaults, and the
 * stored records then fill in the values by name.
 */
#include "richtextutils/wxProfileDocuments.h"

#include "foundation/RecordValues.h"
#include "foundation/wxVariantStream.h"

#include <wx/datstrm.h>
#include <wx/wfstream.h>

void wxProfileData::Copy(const wxProfileData& other)
{
    // Clearing comes before copying, so copying data onto itself would empty it.
    if (&other == this)
        return;
    GetProperties().Clear();
    GetProperties().Copy(other.GetProperties());
    m_owner = other.m_owner;
}

bool wxProfileData::PropertyChanged(tlProperty* property, const wxVariant& oldValue, bool edited)
{
    return m_owner && m_owner->PropertyChanged(this, property, oldValue, edited);
}

// Without an owner the answer is false, while the base list answers true, so the owner has to be
// set before an editor uses the data; ShowProfile does that.
bool wxProfileData::PropertyChanging(tlProperty* property, const wxVariant& oldValue, const wxVariant& newValue)
{
    return m_owner && m_owner->PropertyChanging(this, property, oldValue, newValue);
}

bool wxProfileData::IsPropertyEnabled(tlProperty* property)
{
    return m_owner && m_owner->IsPropertyEnabled(this, property);
}

wxString wxProfileData::GetPropertyToSelect()
{
    return m_owner ? m_owner->GetPropertyToSelect(this) : wxString();
}

void wxProfileData::DataChanged()
{
    if (m_owner)
        m_owner->DataChanged(this);
}

void wxProfileDocument::Copy(const wxProfileDocument& other)
{
    if (&other == this)
        return;
    m_name = other.m_name;
    m_description = other.m_description;
    m_data.Copy(other.m_data);
}

bool wxProfileDocument::operator==(const wxProfileDocument& other) const
{
    // The owner takes no part in the comparison, so a profile can equal its copy in another list.
    return m_name == other.m_name && m_description == other.m_description && m_data == other.m_data;
}

tlProperty* wxProfileDocument::AddProperty(const wxString& help, const wxVariant& value, const wxString& editorKind,
                                           const wxString& group, const wxString& exclusiveGroup)
{
    // No separate name is passed: Write stores just the value and Read finds the property by the
    // record's name, so the value has to carry it.
    return GetProperties().SetProperty(new tlProperty(help, value, editorKind, group, exclusiveGroup));
}

tlProperty* wxProfileDocument::AddChoiceProperty(const wxString& help, const wxVariant& value,
                                                 const wxString& editorKind, const wxArrayString& choices)
{
    tlProperty* property = AddProperty(help, value, editorKind);
    property->SetChoices(choices);
    return property;
}

void wxProfileDocuments::Copy(const wxProfileDocuments& other)
{
    if (&other == this)
        return;
    // In place as far as both go: an editor showing a profile of this list (undo puts an older list
    // back) keeps a live profile.
    const size_t count = other.m_profiles.size();
    if (m_profiles.size() > count)
        m_profiles.resize(count);
    // With three profiles here and five in the other list, slots 0 to 2 are overwritten where they
    // are, and 3 and 4 are appended in order.
    for (size_t i = 0; i < count; ++i) {
        if (i < m_profiles.size()) {
            // Copying a profile also takes over the other's owner. The one set here is put back,
            // or the shown profile's questions would go to whichever list the copy came from.
            wxProfileDocuments* owner = m_profiles[i]->GetData().GetOwner();
            m_profiles[i]->Copy(*other.m_profiles[i]);
            m_profiles[i]->GetData().SetOwner(owner);
        }
        else
            m_profiles.push_back(std::make_unique<wxProfileDocument>(*other.m_profiles[i]));
    }
}

bool wxProfileDocuments::Contains(const wxProfileDocument* profile) const
{
    for (const auto& held : m_profiles) {
        // Compares addresses and does not look inside the profile.
        if (held.get() == profile)
            return true;
    }
    return false;
}

bool wxProfileDocuments::operator==(const wxProfileDocuments& other) const
{
    if (m_profiles.size() != other.m_profiles.size())
        return false;
    for (size_t i = 0; i < m_profiles.size(); ++i) {
        if (*m_profiles[i] != *other.m_profiles[i])
            return false;
    }
    return true;
}

wxProfileDocument* wxProfileDocuments::GetProfile(size_t index) const
{
    // A row of -1 converted to size_t becomes the largest value, so a panel with no selected row
    // gets null here too.
    return index < m_profiles.size() ? m_profiles[index].get() : nullptr;
}

wxProfileDocument* wxProfileDocuments::FindProfile(const wxString& name) const
{
    const int index = FindProfileIndex(name);
    return index < 0 ? nullptr : m_profiles[index].get();
}

int wxProfileDocuments::FindProfileIndex(const wxString& name) const
{
    for (size_t i = 0; i < m_profiles.size(); ++i) {
        // The match is exact and case-sensitive; of two profiles with the same name the first
        // wins.
        if (m_profiles[i]->GetName() == name)
            return static_cast<int>(i);
    }
    return -1;
}

wxArrayString& wxProfileDocuments::GetProfileNames(wxArrayString& names) const
{
    names.Clear();
    for (const auto& profile : m_profiles)
        names.Add(profile->GetName());
    return names;
}

wxProfileDocument* wxProfileDocuments::AddProfile(const wxProfileDocument& profile)
{
    m_profiles.push_back(std::make_unique<wxProfileDocument>(profile));
    return m_profiles.back().get();
}

wxProfileDocument* wxProfileDocuments::InsertProfile(size_t index, const wxProfileDocument& profile)
{
    if (index >= m_profiles.size())
        return AddProfile(profile);
    auto at = m_profiles.insert(m_profiles.begin() + index, std::make_unique<wxProfileDocument>(profile));
    return at->get();
}

bool wxProfileDocuments::RemoveProfile(size_t index)
{
    // Erasing destroys the profile, so pointers to it must be dropped beforehand, as DeleteProfile
    // does with the editor's data.
    if (index < m_profiles.size())
        m_profiles.erase(m_profiles.begin() + index);
    return true;
}

bool wxProfileDocuments::SwapProfiles(size_t first, size_t second)
{
    if (first >= m_profiles.size() || second >= m_profiles.size())
        return false;
    std::swap(m_profiles[first], m_profiles[second]);
    return true;
}

bool wxProfileDocuments::Write(wxOutputStream& stream) const
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    data.Write32(static_cast<wxUint32>(m_profiles.size()));
    for (const auto& profile : m_profiles) {
        records.WriteString(profile->GetName(), "name");
        records.WriteString(profile->GetDescription(), "description");
        for (wxList::compatibility_iterator node = profile->GetProperties().GetList().GetFirst(); node;
             node = node->GetNext())
            records.WriteVariant(static_cast<tlProperty*>(node->GetData())->GetValue());
        // Marks where this profile's records stop, since the number of properties is not stored.
        records.WriteEnd();
    }
    return stream.IsOk();
}

bool wxProfileDocuments::Read(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    const wxUint32 count = data.Read32();
    // With fewer than four bytes there is no usable count, so nothing further is read.
    if (stream.LastRead() != 4)
        return false;

    // The property set is built once and copied for each profile. A property that has no record in
    // the stream keeps its default from here.
    wxProfileDocument blank;
    InitialiseProfile(&blank);
    // Each profile must arrive whole before the next is looked for, so a count the data does not
    // back ends at the first missing group instead of making that many blanks.
    std::vector<std::unique_ptr<wxProfileDocument>> read;
    for (wxUint32 i = 0; i < count; ++i) {
        auto profile = std::make_unique<wxProfileDocument>(blank);
        const bool complete = ReadRecordGroup(stream, data, [&profile](const wxVariant& record) {
            const wxString name = record.GetName();
            if (name == wxS("name"))
                profile->SetName(RecordString(record));
            else if (name == wxS("description"))
                profile->SetDescription(RecordString(record));
            else if (tlProperty* property = profile->FindProperty(name))
                property->SetValue(record);
        });
        if (!complete)
            return false;
        read.push_back(std::move(profile));
    }
    // Reached only when every group was complete; the earlier returns leave the old profiles
    // alone. The assignment destroys the old ones, so pointers to them end here.
    m_profiles = std::move(read);
    // A stored count of 0 is valid: a derived list may then add its defaults, and the result is
    // true whatever that call returns.
    if (m_profiles.empty())
        AddDefaultProfiles();
    return true;
}

bool wxProfileDocuments::WriteFile(const wxString& path) const
{
    wxFileOutputStream stream(path);
    if (!stream.IsOk())
        return false;
    // Closing counts towards the result, because a failed write may be reported only then.
    return Write(stream) && stream.Close();
}

bool wxProfileDocuments::ReadFile(const wxString& path)
{
    wxFileInputStream stream(path);
    if (!stream.IsOk())
        return false;
    return Read(stream);
}

bool wxProfileDocuments::PropertyChanged(wxProfileData*, tlProperty*, const wxVariant&, bool)
{
    return true;
}

bool wxProfileDocuments::PropertyChanging(wxProfileData*, tlProperty*, const wxVariant&, const wxVariant&)
{
    return true;
}

bool wxProfileDocuments::IsPropertyEnabled(wxProfileData*, tlProperty*)
{
    return true;
}

wxString wxProfileDocuments::GetPropertyToSelect(wxProfileData*)
{
    return wxString();
}

void wxProfileDocuments::DataChanged(wxProfileData*) {}

void wxProfileDocuments::ProfilesChanged(wxProfileDocument*) {}

bool wxProfileDocuments::PrepareProfile(wxProfileDocument*)
{
    return true;
}

bool wxProfileDocuments::GetPropertyChoices(wxProfileDocument*, const wxString&, wxArrayString&)
{
    // False makes OnPropertyChanged leave the property's present choices as they are.
    return false;
}

bool wxProfileDocuments::GetFormats(wxArrayString& names)
{
    // Emptied so that entries the caller already had do not pass for formats.
    names.Clear();
    return true;
}

bool wxProfileDocuments::InitialiseForFormat(wxProfileDocument*, const wxString&)
{
    return true;
}

bool wxProfileDocuments::InitialiseProfile(wxProfileDocument*)
{
    return true;
}
