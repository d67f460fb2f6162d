/*
 * Moves a set of typed properties to and from a configuration store and judges whether an entered
 * value suits its property. The document owns an editor data object, m_data, which holds the
 * properties and points back to the document, so that the editor's callbacks end up in the
 * document's own methods. The type of the value a property already holds decides how it is
 * written, read and checked, so properties need a value of the right type before LoadConfig runs.
 */
#include "app/settings/wxAdvancedSettingsDocument.h"

#include <wx/intl.h>

#include "foundation/TextConversions.h"

#include <wx/confbase.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxAdvancedSettingsDocument, wxObject);

namespace {

// Group "View" and name "Zoom" give "View/Zoom"; an empty group gives "Zoom" alone.
wxString KeyOf(const wxString& group, const wxString& name)
{
    return group.empty() ? name : group + wxS("/") + name;
}

} // namespace

// The document is only notified: its answer is ignored and the change is accepted either way.
bool wxAdvancedSettingsData::PropertyChanged(tlProperty* property, const wxVariant&, bool)
{
    if (m_document && property)
        m_document->OnSettingChanged(this, property);
    return true;
}

wxArrayString wxAdvancedSettingsData::GetChoices(tlProperty* property)
{
    return m_document ? m_document->GetChoices(this, property) : wxPropertyEditorData::GetChoices(property);
}

wxAdvancedSettingsDocument::wxAdvancedSettingsDocument() : m_data(this) {}

// m_data is built on this object and only the properties are taken over, because a copied back
// pointer would send the copy's changes to the source document.
wxAdvancedSettingsDocument::wxAdvancedSettingsDocument(const wxAdvancedSettingsDocument& other)
    : wxObject(), m_name(other.m_name), m_description(other.m_description), m_data(this)
{
    m_data.GetProperties() = other.GetProperties();
}

wxAdvancedSettingsDocument& wxAdvancedSettingsDocument::operator=(const wxAdvancedSettingsDocument& other)
{
    if (this != &other) {
        m_name = other.m_name;
        m_description = other.m_description;
        m_data.GetProperties() = other.GetProperties();
        m_data.SetDocument(this);
    }
    return *this;
}

bool wxAdvancedSettingsDocument::SaveConfig(wxConfigBase* config, const wxString& group) const
{
    if (!config)
        return false;
    for (wxObjectList::compatibility_iterator node = GetProperties().GetList().GetFirst(); node;
         node = node->GetNext()) {
        const auto* property = static_cast<const tlProperty*>(node->GetData());
        const wxVariant& value = property->GetValue();
        const wxString key = KeyOf(group, property->GetName());
        const wxString type = value.GetType();
        if (type == wxS("bool"))
            config->Write(key, value.GetBool());
        else if (type == wxS("long"))
            config->Write(key, value.GetLong());
        else if (type == wxS("double"))
            config->Write(key, DoubleToString(wxString::Format(wxS("%g"), value.GetDouble())));
        else
            config->Write(key, value.GetString());
    }
    return true;
}

bool wxAdvancedSettingsDocument::LoadConfig(wxConfigBase* config, const wxString& group)
{
    if (!config)
        return false;
    for (wxObjectList::compatibility_iterator node = GetProperties().GetList().GetFirst(); node;
         node = node->GetNext()) {
        auto* property = static_cast<tlProperty*>(node->GetData());
        // A reference, so the assignments below change the property itself.
        wxVariant& value = property->GetValue();
        const wxString key = KeyOf(group, property->GetName());
        const wxString type = value.GetType();
        wxString text;
        // An entry the store lacks leaves the property at its present value.
        if (!config->Read(key, &text))
            continue;
        if (type == wxS("bool")) {
            bool flag = false;
            if (config->Read(key, &flag))
                value = flag;
        } else if (type == wxS("long")) {
            long number = 0;
            // Text such as " 42 " loads as 42, while "42x" is not a whole number and leaves the
            // old value.
            if (text.Trim().Trim(false).ToLong(&number))
                value = number;
        } else if (type == wxS("double")) {
            value = StringToDouble(text);
        } else {
            value = text;
        }
    }
    return true;
}

bool wxAdvancedSettingsDocument::OnSettingChanged(wxAdvancedSettingsData*, tlProperty*)
{
    return true;
}

// Returns an empty string when the value is acceptable, otherwise a message for the user. A null
// property or value, or one already of the property's type, passes at once.
wxString wxAdvancedSettingsDocument::GetValueProblem(const tlProperty* property, const wxVariant& value) const
{
    if (!property || value.IsNull())
        return wxString();
    const wxString type = property->GetValue().GetType();
    const wxString given = value.GetType();
    if (type == given)
        return wxString();
    const wxString label = property->GetDisplayName();
    // Surrounding blanks are dropped first, so " 12 " passes as a whole number.
    const wxString text = value.MakeString().Strip(wxString::both);
    long whole = 0;
    double number = 0;
    if (type == wxS("long")) {
        if (given == wxS("string") && text.ToLong(&whole))
            return wxString();
        return wxString::Format(_("Sorry, \"%s\" takes a whole number; \"%s\" is not one."), label, text);
    }
    if (type == wxS("double")) {
        // Text may use either the C decimal point or the separator of the current locale, so "1.5"
        // passes everywhere and "1,5" where the comma is the separator.
        if (given == wxS("long") || (given == wxS("string") && (text.ToCDouble(&number) || text.ToDouble(&number))))
            return wxString();
        return wxString::Format(_("Sorry, \"%s\" takes a number; \"%s\" is not one."), label, text);
    }
    if (type == wxS("bool")) {
        // Any long passes, but text has to be exactly "0" or "1"; "true" is refused.
        if (given == wxS("long") || (given == wxS("string") && (text == wxS("0") || text == wxS("1"))))
            return wxString();
        return wxString::Format(_("Sorry, \"%s\" is either on or off; \"%s\" is neither."), label, text);
    }
    if (type == wxS("string") && (given == wxS("long") || given == wxS("double") || given == wxS("bool")))
        return wxString();
    return wxString::Format(_("Sorry, \"%s\" cannot hold a value of that kind."), label);
}

wxArrayString wxAdvancedSettingsDocument::GetChoices(wxAdvancedSettingsData*, tlProperty* property)
{
    return property ? property->GetChoices() : wxArrayString();
}
