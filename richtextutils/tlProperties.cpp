/*
 * Stores named variants with their editor data and keeps them in an ordered, owning list. The name
 * lives inside the variant, so lookups walk the list comparing variant names, and assigning a
 * whole variant can rename a property. Typed getters go through FindProperty and the conversion
 * helpers, while typed setters go through FindOrCreate. Because the list holds plain pointers,
 * removal has to unlink the node and delete the property as well. ParsePropertyList fills such a
 * set from text by way of SetString.
 */
#include "richtextutils/tlProperties.h"

#include <wx/intl.h>

#include <locale>
#include <sstream>

wxIMPLEMENT_DYNAMIC_CLASS(tlProperty, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(tlProperties, wxObject);

namespace {

// An empty name is not looked up, since gettext catalogues keep their header under the empty
// string.
wxString TranslatedName(const wxString& name)
{
    return name.empty() ? wxString() : wxString(wxGetTranslation(name));
}

// The toolkit's conversions, except that text is read as a number the same way in every locale
// and a fractional floating value such as 0.5 counts as true.
bool VariantToBool(const wxVariant& value)
{
    if (value.IsNull())
        return false;
    if (value.GetType() == wxS("double"))
        return value.GetDouble() != 0.0;
    // Text the variant cannot convert to a boolean reads as false.
    bool result = false;
    return value.Convert(&result) && result;
}

long VariantToLong(const wxVariant& value)
{
    if (value.IsNull())
        return 0;
    if (value.GetType() == "string") {
        long result = 0;
        // The whole text must be a number: "12" gives 12, but "12abc" gives 0.
        return value.GetString().ToLong(&result) ? result : 0;
    }
    long result = 0;
    return value.Convert(&result) ? result : 0;
}

double VariantToDouble(const wxVariant& value)
{
    if (value.IsNull())
        return 0.0;
    if (value.GetType() == "string") {
        double result = 0.0;
        // ToCDouble expects "." as the separator, so "1.5" gives 1.5 under a locale that writes
        // "1,5" too.
        return value.GetString().ToCDouble(&result) ? result : 0.0;
    }
    double result = 0.0;
    return value.Convert(&result) ? result : 0.0;
}

} // namespace

tlProperty::tlProperty() : m_category(CurrentCategory()) {}

// The name is handed to the variant; there is no separate name field to keep in step.
tlProperty::tlProperty(const wxString& name, const wxString& value)
    : m_value(value, name), m_label(TranslatedName(name))
{
}

tlProperty::tlProperty(const wxString& help, const wxVariant& value, const wxString& editorKind,
                       const wxString& group, const wxString& extra, int flags)
    : m_value(value), m_label(TranslatedName(value.GetName())), m_editorKind(editorKind), m_group(group),
      m_category(CurrentCategory()), m_extra(extra), m_flags(flags), m_help(help)
{
}

tlProperty::tlProperty(const tlProperty& other) : wxObject()
{
    Copy(other);
}

tlProperty& tlProperty::operator=(const tlProperty& other)
{
    if (this != &other)
        Copy(other);
    return *this;
}

// Lists the fields by hand, as operator== does. A new field has to be added in both places, or
// copies lose it and comparisons miss it.
void tlProperty::Copy(const tlProperty& other)
{
    m_value = other.m_value;
    m_label = other.m_label;
    m_editorKind = other.m_editorKind;
    m_group = other.m_group;
    m_category = other.m_category;
    m_extra = other.m_extra;
    m_flags = other.m_flags;
    m_choices = other.m_choices;
    m_help = other.m_help;
    m_minVersion = other.m_minVersion;
    m_maxVersion = other.m_maxVersion;
    m_keep = other.m_keep;
    m_linkedOptions = other.m_linkedOptions;
}

bool tlProperty::operator==(const tlProperty& other) const
{
    // The variant's own equality ignores names; two null values are equal.
    const bool valuesEqual = m_value.IsNull() || other.m_value.IsNull()
                                 ? m_value.IsNull() == other.m_value.IsNull()
                                 : m_value == other.m_value;
    // Names are compared separately because the variant comparison leaves them out. Editor data
    // counts too: the same name and value with different help text are unequal.
    return valuesEqual && GetName() == other.GetName() && m_label == other.m_label &&
           m_editorKind == other.m_editorKind && m_group == other.m_group && m_category == other.m_category &&
           m_extra == other.m_extra && m_flags == other.m_flags && m_choices == other.m_choices &&
           m_help == other.m_help && m_minVersion == other.m_minVersion &&
           m_maxVersion == other.m_maxVersion && m_keep == other.m_keep &&
           m_linkedOptions == other.m_linkedOptions;
}

wxString tlProperty::GetValueAsString() const
{
    if (m_value.IsNull())
        return wxString();
    if (m_value.GetType() == wxS("double")) {
        // As the toolkit's own "%.14g", without the locale's decimal separator.
        std::ostringstream text;
        text.imbue(std::locale::classic());
        // Fourteen significant digits with no padding: 2.0 gives "2" and 1.0/3 gives
        // "0.33333333333333", so the text does not always read back as the identical double.
        text.precision(14);
        text << m_value.GetDouble();
        return wxString(text.str());
    }
    return m_value.MakeString();
}

// A function-local static exists from its first use, so properties built during static
// initialisation can read it. It is shared by the whole process, and the returned reference lets
// the scope class write it.
wxString& tlProperty::CurrentCategory()
{
    static wxString category;
    return category;
}

const wxString& tlProperty::GetCurrentCategory()
{
    return CurrentCategory();
}

tlPropertyCategoryScope::tlPropertyCategoryScope(const wxString& category)
    : m_previous(tlProperty::CurrentCategory())
{
    tlProperty::CurrentCategory() = category;
}

tlPropertyCategoryScope::~tlPropertyCategoryScope()
{
    // Restores what was current at construction, so scopes must end in reverse order. With "A"
    // outside and "B" inside, leaving the inner one brings back "A".
    tlProperty::CurrentCategory() = m_previous;
}

tlProperties::tlProperties(const tlProperties& other) : wxObject()
{
    Copy(other);
}

tlProperties& tlProperties::operator=(const tlProperties& other)
{
    // Without this test, assigning a set to itself would delete the source before it is copied.
    // Pointers into the old contents are invalid after an assignment.
    if (this != &other) {
        Clear();
        Copy(other);
    }
    return *this;
}

tlProperties::~tlProperties()
{
    Clear();
}

// The returned property still belongs to the set and is valid only until it is removed there.
tlProperty* tlProperties::FindProperty(const wxString& name) const
{
    for (wxList::compatibility_iterator node = m_properties.GetFirst(); node; node = node->GetNext()) {
        auto* property = static_cast<tlProperty*>(node->GetData());
        if (property->GetName() == name)
            return property;
    }
    return nullptr;
}

// Labels are usually translated names, so a match depends on the interface language. A property
// without a label is matched by its name.
tlProperty* tlProperties::FindByDisplayName(const wxString& label) const
{
    for (wxList::compatibility_iterator node = m_properties.GetFirst(); node; node = node->GetNext()) {
        auto* property = static_cast<tlProperty*>(node->GetData());
        if (property->GetDisplayName() == label)
            return property;
    }
    return nullptr;
}

tlProperty* tlProperties::GetNth(int index) const
{
    if (index < 0 || static_cast<size_t>(index) >= m_properties.GetCount())
        return nullptr;
    return static_cast<tlProperty*>(m_properties.Item(static_cast<size_t>(index))->GetData());
}

wxString tlProperties::GetString(const wxString& name) const
{
    const tlProperty* property = FindProperty(name);
    return property ? property->GetValueAsString() : wxString();
}

bool tlProperties::GetBool(const wxString& name) const
{
    const tlProperty* property = FindProperty(name);
    return property && VariantToBool(property->GetValue());
}

long tlProperties::GetLong(const wxString& name) const
{
    const tlProperty* property = FindProperty(name);
    return property ? VariantToLong(property->GetValue()) : 0;
}

double tlProperties::GetDouble(const wxString& name) const
{
    const tlProperty* property = FindProperty(name);
    return property ? VariantToDouble(property->GetValue()) : 0.0;
}

// The new property's variant already bears the name, so the next lookup finds it.
tlProperty* tlProperties::FindOrCreate(const wxString& name)
{
    tlProperty* property = FindProperty(name);
    if (!property) {
        property = new tlProperty(name, wxString());
        m_properties.Append(property);
    }
    return property;
}

void tlProperties::SetString(const wxString& name, const wxString& value)
{
    // Assigning a plain value replaces the variant's content and type but keeps its name. SetLong
    // on a text property therefore turns it into a number that is still found under the same name.
    FindOrCreate(name)->GetValue() = value;
}

void tlProperties::SetLong(const wxString& name, long value)
{
    FindOrCreate(name)->GetValue() = value;
}

void tlProperties::SetBool(const wxString& name, bool value)
{
    FindOrCreate(name)->GetValue() = value;
}

void tlProperties::SetDouble(const wxString& name, double value)
{
    FindOrCreate(name)->GetValue() = value;
}

void tlProperties::SetVariant(const wxString& name, const wxVariant& value)
{
    // Here the name is replaced as well: storing a variant named "b" under "a" leaves a property
    // named "b", and a later lookup of "a" fails.
    FindOrCreate(name)->SetValue(value);
}

// Lets a new definition, with its label, editor kind and help, take over from an old one without
// losing the current value. The old property is unlinked first, then the new one is placed, and
// the value moves last.
tlProperty* tlProperties::SetProperty(tlProperty* property, const wxString& insertAfter)
{
    if (!property)
        return nullptr;

    tlProperty* old = nullptr;
    const wxString name = property->GetName();
    for (wxList::compatibility_iterator node = m_properties.GetFirst(); node; node = node->GetNext()) {
        auto* candidate = static_cast<tlProperty*>(node->GetData());
        if (candidate->GetName() == name) {
            old = candidate;
            // Erase only unlinks the node; the property survives because its value is still needed
            // below. The loop must stop here, as the node is gone.
            m_properties.Erase(node);
            break;
        }
    }
    // The same object passed in again must not end up deleted below.
    if (old == property)
        old = nullptr;

    wxList::compatibility_iterator successor;
    if (!insertAfter.empty()) {
        for (wxList::compatibility_iterator node = m_properties.GetFirst(); node; node = node->GetNext()) {
            if (static_cast<tlProperty*>(node->GetData())->GetName() == insertAfter) {
                // In a list a, b, c, inserting after b makes c the successor and the new property
                // goes before it. After c there is no successor, so the append below puts it in
                // the right place; an unknown name also ends in the append.
                successor = node->GetNext();
                break;
            }
        }
    }
    if (successor)
        m_properties.Insert(successor, property);
    else
        m_properties.Append(property);

    if (old) {
        // The old value wins over the one the new property arrived with. Both variants have the
        // same name, so the assignment does not rename anything.
        property->SetValue(old->GetValue());
        delete old;
    }
    return property;
}

void tlProperties::Remove(const wxString& name)
{
    for (wxList::compatibility_iterator node = m_properties.GetFirst(); node; node = node->GetNext()) {
        auto* property = static_cast<tlProperty*>(node->GetData());
        if (property->GetName() == name) {
            m_properties.Erase(node);
            delete property;
            return;
        }
    }
}

void tlProperties::RemoveNth(int index)
{
    tlProperty* property = GetNth(index);
    if (property)
        DeleteProperty(property);
}

void tlProperties::DeleteProperty(tlProperty* property)
{
    // Searches by address, not by name. A pointer that is not in this set is left undeleted.
    wxList::compatibility_iterator node = m_properties.Find(property);
    if (!node)
        return;
    m_properties.Erase(node);
    delete property;
}

void tlProperties::Clear()
{
    // Deletes the properties while the nodes stay intact for the walk; the nodes, which then hold
    // dangling pointers, go right after.
    for (wxList::compatibility_iterator node = m_properties.GetFirst(); node; node = node->GetNext())
        delete static_cast<tlProperty*>(node->GetData());
    m_properties.Clear();
}

void tlProperties::DeleteUnkept()
{
    wxList::compatibility_iterator node = m_properties.GetFirst();
    while (node) {
        // Taken before Erase, which destroys the node the walk stands on.
        wxList::compatibility_iterator next = node->GetNext();
        auto* property = static_cast<tlProperty*>(node->GetData());
        if (!property->GetKeep()) {
            m_properties.Erase(node);
            delete property;
        }
        node = next;
    }
}

void tlProperties::Copy(const tlProperties& other)
{
    if (&other == this) {
        // Copying a set onto itself doubles it; take the originals first.
        const tlProperties snapshot(other);
        // The snapshot is a different object, so this inner call takes the loop below and does not
        // recurse again.
        Copy(snapshot);
        return;
    }
    // Names already present are not checked. Copying x=2 into a set with x=1 keeps both, and
    // GetString("x") still returns "1".
    for (wxList::compatibility_iterator node = other.m_properties.GetFirst(); node; node = node->GetNext())
        m_properties.Append(new tlProperty(*static_cast<tlProperty*>(node->GetData())));
}

bool tlProperties::operator==(const tlProperties& other) const
{
    if (GetCount() != other.GetCount())
        return false;
    wxList::compatibility_iterator mine = m_properties.GetFirst();
    wxList::compatibility_iterator theirs = other.m_properties.GetFirst();
    for (; mine && theirs; mine = mine->GetNext(), theirs = theirs->GetNext()) {
        if (*static_cast<tlProperty*>(mine->GetData()) != *static_cast<tlProperty*>(theirs->GetData()))
            return false;
    }
    return true;
}

bool ParsePropertyList(const wxString& text, tlProperties& properties)
{
    const auto unquoted = [](wxString value) {
        value.Trim(true).Trim(false);
        // The length test keeps a lone quote mark, which both starts and ends with a quote, from
        // being cut.
        if (value.length() >= 2 && value.StartsWith("\"") && value.EndsWith("\""))
            value = value.Mid(1, value.length() - 2);
        return value;
    };
    if (!text.Contains(":")) {
        properties.SetString("value", unquoted(text));
        return true;
    }
    // Each round reads one pair and leaves pos behind its semicolon. In a: 1; b: "x;y" the first
    // colon is at 1, the value at 3 and the semicolon at 4, so pos becomes 5. The second value
    // opens at 9 and closes at 13, which leaves pos at 14, the length, and ends the loop.
    size_t pos = 0;
    const size_t length = text.length();
    while (pos < length) {
        const size_t colon = text.find(':', pos);
        if (colon == wxString::npos) {
            // Only blanks or an empty piece may follow the last pair.
            wxString rest = text.Mid(pos);
            return rest.Trim(true).Trim(false).empty();
        }
        wxString name = text.Mid(pos, colon - pos);
        name.Trim(true).Trim(false);
        size_t at = colon + 1;
        // Blanks are skipped first so that an opening quote is recognised.
        while (at < length && (text[at] == ' ' || text[at] == '\t'))
            ++at;
        wxString value;
        if (at < length && text[at] == '"') {
            bool closed = false;
            for (++at; at < length; ++at) {
                const wxUniChar c = text[at];
                // The character after a backslash is taken literally, so an escaped quote does not
                // close the value and an escaped n is just n.
                if (c == '\\' && at + 1 < length) {
                    value += text[++at];
                } else if (c == '"') {
                    closed = true;
                    ++at;
                    break;
                } else {
                    value += c;
                }
            }
            if (!closed)
                return false;
            // The search starts behind the closing quote, so semicolons inside the quotes do not
            // end the pair.
            const size_t separator = text.find(';', at);
            pos = separator == wxString::npos ? length : separator + 1;
        } else {
            const size_t separator = text.find(';', at);
            // Only a semicolon or the end of the text closes an unquoted value, so later colons
            // belong to it: "a: b:c" gives "b:c".
            const size_t end = separator == wxString::npos ? length : separator;
            value = text.Mid(at, end - at);
            value.Trim(true).Trim(false);
            pos = separator == wxString::npos ? length : separator + 1;
        }
        if (name.empty())
            return false;
        // A repeated name overwrites the earlier value, so "a:1;a:2" leaves one property a with
        // "2".
        properties.SetString(name, value);
    }
    return true;
}
