/*
 * Holds the values of one special object and moves them between three places: a template's
 * defaults, an object's properties, and the older "object:" text kept in a URL attribute. Reading
 * fills the template name and the property list from whichever form the object has. A registry
 * lookup then merges in the template's definitions without losing values already read. Writing
 * uses the property form, and StoreInObject also takes the old text out of the URL. The free
 * functions at the end recognise both forms and work on raw text, attributes or property lists,
 * building a temporary value where the text has to be parsed.
 */
#include "richtextutils/wxRichTextSpecialObject.h"

#include "foundation/wxStringMatch.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <climits>

wxIMPLEMENT_CLASS(wxRichTextSpecialObject, wxObject);

namespace {

// The prefix test is case-sensitive, and parsing starts right after these seven characters.
const wxString kLegacyPrefix = "object:";
const wxString kObjectName = "object-name";
const wxString kFieldType = "FieldType";

// Only ASCII letters, digits, '-' and '_' count, so any other character ends a property name in
// the old text.
bool IsNameChar(wxUniChar c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

void SkipSpaces(const wxString& text, size_t& pos)
{
    while (pos < text.length() && text[pos] == ' ')
        ++pos;
}

} // namespace

wxRichTextSpecialObject::wxRichTextSpecialObject(wxRichTextSpecialObjectTemplate* objectTemplate,
                                                 const wxRichTextObject* object)
{
    Init();
    InitFromTemplate(objectTemplate);
    if (object)
        ReadFromObject(object);
}

// The given name is a fallback: reading replaces it when the object has "object-name" or its old
// text has a "type" pair.
wxRichTextSpecialObject::wxRichTextSpecialObject(const wxRichTextObject* object, const wxString& templateName)
{
    Init();
    m_templateName = templateName;
    ReadFromObject(object);
}

wxRichTextSpecialObject::wxRichTextSpecialObject(const wxString& templateName,
                                                 wxRichTextSpecialObjectTemplates* registry)
{
    Init();
    m_templateName = templateName;
    SetTemplateByName(registry, templateName);
}

// Reading comes first because it supplies the template name to look up. The merge that follows
// then adds only the defaults the object lacks.
wxRichTextSpecialObject::wxRichTextSpecialObject(wxRichTextSpecialObjectTemplates* registry,
                                                 const wxRichTextObject* object)
{
    Init();
    ReadFromObject(object);
    SetTemplateByName(registry);
}

wxRichTextSpecialObject::wxRichTextSpecialObject(wxRichTextSpecialObjectTemplates* registry,
                                                 const wxString& fieldTypeSpec)
{
    Init();
    m_fieldTypeSpec = fieldTypeSpec;
    ParseFieldTypeSpec();
    SetTemplateByName(registry);
}

wxRichTextSpecialObject::wxRichTextSpecialObject(const wxString& fieldTypeSpec)
{
    Init();
    m_fieldTypeSpec = fieldTypeSpec;
    ParseFieldTypeSpec();
}

// The base is default-built, so no wxObject reference data is shared; Copy brings over each field
// of this class.
wxRichTextSpecialObject::wxRichTextSpecialObject(const wxRichTextSpecialObject& other) : wxObject()
{
    Init();
    Copy(other);
}

wxRichTextSpecialObject& wxRichTextSpecialObject::operator=(const wxRichTextSpecialObject& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

// Resets only the two flags and the template pointer. Names, text and properties stay as they are,
// so this does not empty a value already in use.
void wxRichTextSpecialObject::Init()
{
    m_valid = true;
    m_new = true;
    m_template = nullptr;
}

void wxRichTextSpecialObject::Copy(const wxRichTextSpecialObject& other)
{
    if (this == &other)
        return;
    m_valid = other.m_valid;
    m_new = other.m_new;
    m_fieldTypeSpec = other.m_fieldTypeSpec;
    m_templateName = other.m_templateName;
    m_displayName = other.m_displayName;
    m_description = other.m_description;
    m_properties = other.m_properties;
    // Only the pointer is copied. Both values then refer to the same template, which this class
    // does not delete, so it has to outlive them.
    m_template = other.m_template;
}

// Merges by property name. With a default of 10 and a held value of 25, the property takes the
// template's definition but keeps 25; a property not yet held is added with its default.
// Properties the template does not define are left alone.
bool wxRichTextSpecialObject::InitFromTemplate(wxRichTextSpecialObjectTemplate* objectTemplate)
{
    if (!objectTemplate)
        return false;
    const wxList& defaults = objectTemplate->GetDefaultProperties().GetList();
    for (wxList::compatibility_iterator node = defaults.GetFirst(); node; node = node->GetNext()) {
        const auto* definition = static_cast<const tlProperty*>(node->GetData());
        tlProperty* existing = m_properties.FindProperty(definition->GetName());
        if (existing) {
            // Saved before Copy, which would otherwise put the template's default in place of the
            // held value.
            const wxVariant value = existing->GetValue();
            existing->Copy(*definition);
            existing->SetValue(value);
        } else {
            m_properties.SetProperty(new tlProperty(*definition));
        }
    }
    m_templateName = objectTemplate->GetName();
    m_displayName = objectTemplate->GetDisplayName();
    m_description = objectTemplate->GetDescription();
    m_template = objectTemplate;
    m_valid = true;
    return true;
}

bool wxRichTextSpecialObject::SetTemplateByName(wxRichTextSpecialObjectTemplates* registry,
                                                const wxString& name)
{
    // With no name from either source there is nothing to look up, and the valid flag keeps its
    // earlier state.
    const wxString effective = name.empty() ? m_templateName : name;
    if (effective.empty())
        return false;
    // Stored before the lookup, so a value whose template is unknown still keeps its name and can
    // be written back under it.
    m_templateName = effective;
    wxRichTextSpecialObjectTemplate* found = registry ? registry->FindTemplate(effective) : nullptr;
    if (!found) {
        m_valid = false;
        return false;
    }
    return InitFromTemplate(found);
}

// Reads name='value' pairs into the properties, on top of those already held. For example,
// object:type='a';Title='It\'s' gives type = a and Title = It's, and makes "a" the template name.
// Empty text returns false without touching the valid flag, while text lacking the prefix marks
// the value invalid. The given text is not kept in m_fieldTypeSpec.
bool wxRichTextSpecialObject::ParseFieldTypeSpec(const wxString& given)
{
    const wxString& text = given.empty() ? m_fieldTypeSpec : given;
    if (text.empty())
        return false;
    if (!text.StartsWith(kLegacyPrefix)) {
        m_valid = false;
        return false;
    }

    size_t pos = kLegacyPrefix.length();
    const size_t length = text.length();
    while (pos < length) {
        SkipSpaces(text, pos);
        if (pos >= length)
            break;
        const size_t nameStart = pos;
        while (pos < length && IsNameChar(text[pos]))
            ++pos;
        // No name can start here, as with a second ';' in a row. Pairs read before this point stay
        // in the properties. Passing this test also means each round consumes at least one
        // character, so the loop ends.
        if (pos == nameStart) {
            m_valid = false;
            return false;
        }
        const wxString name = text.Mid(nameStart, pos - nameStart);
        SkipSpaces(text, pos);
        if (pos < length && text[pos] == '=')
            ++pos;
        SkipSpaces(text, pos);

        // Stays empty when no quoted text follows the name. A quote that is never closed runs to
        // the end of the text.
        wxString value;
        if (pos < length && text[pos] == '\'') {
            ++pos;
            while (pos < length) {
                const wxUniChar c = text[pos];
                if (c == '\'') {
                    ++pos;
                    break;
                }
                // Only an escaped backslash or quote is unwrapped, the two that
                // FormatFieldTypeSpec produces. A backslash before any other character, or at the
                // very end, is kept as it stands.
                if (c == '\\' && pos + 1 < length && (text[pos + 1] == '\\' || text[pos + 1] == '\'')) {
                    value += text[pos + 1];
                    pos += 2;
                    continue;
                }
                value += c;
                ++pos;
            }
        }
        // The separator is optional, so pairs divided only by spaces are read too.
        if (pos < length && text[pos] == ';')
            ++pos;

        m_properties.SetString(name, value);
        // The pair also remains an ordinary property, so formatting the value writes it out again.
        if (name == "type")
            m_templateName = value;
    }
    m_valid = true;
    m_new = false;
    return true;
}

// Not const, because a missing "type" is added to the value itself; without it the parser could
// not recover the template name.
wxString wxRichTextSpecialObject::FormatFieldTypeSpec()
{
    if (!m_properties.FindProperty("type") && !m_templateName.empty())
        m_properties.SetString("type", m_templateName);

    wxString spec = kLegacyPrefix;
    for (size_t i = 0; i < m_properties.GetCount(); ++i) {
        const tlProperty* property = m_properties.GetNth(static_cast<int>(i));
        wxString value = property->GetValueAsString();
        // Backslashes must be doubled before quotes are escaped. In this order a'b becomes a\'b;
        // the other way round it would become a\\'b, which the parser reads as a backslash
        // followed by the closing quote.
        value.Replace("\\", "\\\\");
        value.Replace("'", "\\'");
        if (i > 0)
            spec += ";";
        spec += property->GetName() + "='" + value + "'";
    }
    return spec;
}

bool wxRichTextSpecialObject::ReadFromObject(const wxRichTextObject* object)
{
    if (!object)
        return false;
    const wxRichTextProperties& properties = object->GetProperties();
    // The property form wins: once "object-name" is present the URL is not looked at, and the
    // properties held so far are dropped first. The old text, by contrast, is added to what is
    // held.
    if (properties.HasProperty(kObjectName)) {
        m_properties.Clear();
        for (size_t i = 0; i < properties.GetCount(); ++i) {
            const wxVariant& variant = properties[i];
            if (variant.GetName() == kObjectName)
                m_templateName = variant.MakeString();
            else
                m_properties.SetVariant(variant.GetName(), variant);
        }
        m_new = false;
        return true;
    }
    const wxRichTextAttr& attributes = object->GetAttributes();
    // An object without a URL passes empty text, which makes the parser fall back to
    // m_fieldTypeSpec. An ordinary link lacks the prefix and marks the value invalid.
    return ParseFieldTypeSpec(attributes.HasURL() ? attributes.GetURL() : wxString());
}

bool wxRichTextSpecialObject::ReadContentPropertiesFromObject(const wxRichTextObject* object)
{
    // Built once and reused, since this runs for many objects in each pass over a text.
    static const wxString kContent(wxS("Content"));
    static const wxString kVersion(wxS("Version"));
    if (!object || !object->GetProperties().HasProperty(kObjectName))
        return false;
    const wxRichTextProperties& properties = object->GetProperties();
    m_properties.Clear();
    for (size_t i = 0; i < properties.GetCount(); ++i) {
        const wxVariant& variant = properties[i];
        const wxString& name = variant.GetName();
        if (name == kObjectName)
            m_templateName = variant.MakeString();
        else if (name == kContent || name == kVersion)
            m_properties.SetVariant(name, variant);
    }
    m_new = false;
    return true;
}

// Merges into the held properties and leaves the template name and flags alone.
void wxRichTextSpecialObject::ReadProperties(const wxRichTextProperties& properties)
{
    for (size_t i = 0; i < properties.GetCount(); ++i) {
        const wxVariant& variant = properties[i];
        if (variant.GetName() != kObjectName)
            m_properties.SetVariant(variant.GetName(), variant);
    }
}

// Entries the target holds under other names stay, since nothing is cleared here.
void wxRichTextSpecialObject::WriteToProperties(wxRichTextProperties& properties) const
{
    properties.SetProperty(kObjectName, m_templateName);
    properties.SetProperty(kFieldType, m_templateName);
    CopyPropertiesTo(properties);
}

void wxRichTextSpecialObject::CopyPropertiesTo(wxRichTextProperties& properties) const
{
    for (size_t i = 0; i < m_properties.GetCount(); ++i) {
        const tlProperty* property = m_properties.GetNth(static_cast<int>(i));
        // The toolkit's property list cannot hold a null value under a name.
        if (property->GetValue().IsNull())
            properties.SetProperty(property->GetName(), wxString());
        else
            properties.SetProperty(property->GetValue());
    }
}

bool wxRichTextSpecialObject::StoreInObject(wxRichTextObject* object, bool keepLink) const
{
    if (!object)
        return false;
    // The properties make the object recognisable to IsSpecialObject once the old text has left
    // its URL.
    WriteToProperties(object->GetProperties());
    ReplaceLegacyURL(object, keepLink);
    return true;
}

void wxRichTextSpecialObject::SetLongProperty(const wxString& name, long value)
{
    m_properties.SetString(name, wxString::Format("%ld", value));
}

// Skips leading spaces and tabs, takes one sign, then reads digits up to the first other
// character: "12pt" gives 12, "-7" gives -7 and "-" gives 0.
int wxRichTextSpecialObject::GetIntProperty(const wxString& name) const
{
    const wxString text = GetProperty(name);
    size_t pos = 0;
    while (pos < text.length() && (text[pos] == ' ' || text[pos] == '\t'))
        ++pos;
    bool negative = false;
    if (pos < text.length() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    long long value = 0;
    for (; pos < text.length() && text[pos] >= '0' && text[pos] <= '9'; ++pos) {
        value = value * 10 + (text[pos] - '0');
        // Checked after each digit, so the wider type cannot overflow. 3000000000 gives
        // 2147483647; with a minus sign the limit is one higher, giving -2147483648.
        if (value > INT_MAX) {
            // Out of range reads as the nearest integer rather than wrapping.
            value = static_cast<long long>(INT_MAX) + (negative ? 1 : 0);
            break;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

void wxRichTextSpecialObject::RemoveProperties(const wxString& pattern, bool clearOnly)
{
    if (pattern.empty())
        return;
    // Runs backwards because deleting an entry shifts the ones after it.
    for (int i = static_cast<int>(m_properties.GetCount()) - 1; i >= 0; --i) {
        tlProperty* property = m_properties.GetNth(i);
        if (!MatchesWildcard(pattern, property->GetName()))
            continue;
        if (clearOnly)
            property->GetValue() = wxString();
        else
            m_properties.DeleteProperty(property);
    }
}

bool IsSpecialObjectFieldType(const wxString& text)
{
    return text.StartsWith(kLegacyPrefix);
}

bool HasLegacySpecialObjectURL(const wxRichTextAttr& attributes)
{
    return attributes.HasURL() && IsSpecialObjectFieldType(attributes.GetURL());
}

bool IsSpecialObject(const wxRichTextObject* object, const wxString& templateName)
{
    // The class is compared exactly. A text run can carry a URL attribute like any other object,
    // so it is ruled out before the URL is tested.
    if (!object || object->GetClassInfo() == wxCLASSINFO(wxRichTextPlainText))
        return false;
    const wxRichTextProperties& properties = object->GetProperties();
    if (properties.HasProperty(kObjectName))
        return templateName.empty() || properties.GetPropertyString(kObjectName) == templateName;
    if (!HasLegacySpecialObjectURL(object->GetAttributes()))
        return false;
    if (templateName.empty())
        return true;
    // The old form keeps its template name inside the text, so comparing it takes a full parse.
    const wxRichTextSpecialObject special(object, wxString());
    return special.GetTemplateName() == templateName;
}

wxString GetSpecialObjectURL(const wxString& text)
{
    if (!IsSpecialObjectFieldType(text))
        return text;
    const wxRichTextSpecialObject special(text);
    return special.GetProperty("URL");
}

// The text is parsed and written afresh, so the other pairs survive with their quoting redone.
wxString SetSpecialObjectURL(const wxString& text, const wxString& url)
{
    if (!IsSpecialObjectFieldType(text))
        return url;
    wxRichTextSpecialObject special(text);
    special.SetProperty("URL", url);
    return special.FormatFieldTypeSpec();
}

void ReplaceLegacyURL(wxRichTextObject* object, bool keepLink)
{
    if (!object || !HasLegacySpecialObjectURL(object->GetAttributes()))
        return;
    wxRichTextAttr& attributes = object->GetAttributes();
    // Taken out before the attribute is overwritten. It is empty when the text has no "URL" pair,
    // and then the link goes even with keepLink set.
    const wxString url = GetSpecialObjectURL(attributes.GetURL());
    if (keepLink && !url.empty()) {
        attributes.SetURL(url);
    } else {
        // SetURL turns the URL flag on even for an empty string, so the flag has to be removed
        // afterwards; otherwise HasURL would still report a link.
        attributes.SetURL(wxString());
        attributes.RemoveFlag(wxTEXT_ATTR_URL);
    }
}

void RemoveProperties(wxRichTextProperties& properties, const wxString& pattern, bool clearOnly)
{
    if (pattern.empty())
        return;
    wxRichTextVariantArray& entries = properties.GetProperties();
    // Backwards, so removals do not disturb entries still to be visited. The index is tested
    // before it is decremented, which keeps the unsigned counter from wrapping and skips an empty
    // list.
    for (size_t i = entries.GetCount(); i-- > 0;) {
        if (!MatchesWildcard(pattern, entries[i].GetName()))
            continue;
        // Assigning a whole wxVariant replaces its name too, so the old name is passed along;
        // without it the emptied entry could no longer be found.
        if (clearOnly)
            entries[i] = wxVariant(wxString(), entries[i].GetName());
        else
            entries.RemoveAt(i);
    }
}
