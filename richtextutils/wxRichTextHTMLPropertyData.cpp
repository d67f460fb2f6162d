/*
 * Holds a set of grid rows and passes nearly all decisions about them to the current description
 * registry. The Fill methods ask the registry to add rows for an object's properties, and the
 * Apply methods hand the rows back to be written. Editing a value goes out to the registry and may
 * come back into the same method, which m_editingThroughRegistry tells apart. The registry is
 * looked up at each call, so it may be replaced between calls.
 */
#include "richtextutils/wxRichTextHTMLPropertyData.h"

#include "richtextutils/wxRichTextHTMLPropertyDescription.h"

#include <wx/richtext/richtextbuffer.h>
#include <wx/tokenzr.h>

wxRichTextHTMLPropertyData::wxRichTextHTMLPropertyData(const wxRichTextHTMLPropertyData& other)
    : wxPropertyEditorData()
{
    *this = other;
}

wxRichTextHTMLPropertyData& wxRichTextHTMLPropertyData::operator=(const wxRichTextHTMLPropertyData& other)
{
    if (this != &other) {
        GetProperties().Clear();
        GetProperties().Copy(other.GetProperties());
        // The context pointer is shared, not cloned. The re-entry flag is left out, since it
        // describes an edit running in one particular instance.
        m_context = other.m_context;
        m_groupPatterns = other.m_groupPatterns;
    }
    return *this;
}

bool wxRichTextHTMLPropertyData::PropertyChanged(tlProperty*, const wxVariant&, bool)
{
    return true;
}

bool wxRichTextHTMLPropertyData::IsPropertyEnabled(tlProperty*)
{
    return true;
}

bool wxRichTextHTMLPropertyData::HasValueEditor(tlProperty* property)
{
    // Without a registry the base class decides.
    if (wxRichTextHTMLPropertyDescriptionRegistry* registry = wxRichTextHTMLPropertyDescriptionRegistry::GetCurrent())
        return registry->UsesPlainEditor(this, property);
    return wxPropertyEditorData::HasValueEditor(property);
}

bool wxRichTextHTMLPropertyData::EditPropertyValue(wxWindow* parent, tlProperty* property,
                                                   const wxVariant& current, wxVariant& result)
{
    // The registry's plain editing comes back here for the standard editors.
    if (m_editingThroughRegistry)
        return wxPropertyEditorData::EditPropertyValue(parent, property, current, result);
    wxRichTextHTMLPropertyDescriptionRegistry* registry = wxRichTextHTMLPropertyDescriptionRegistry::GetCurrent();
    if (!registry)
        return false;
    // The registry's EditProperty calls this method again on the same object. With the flag set,
    // that second call takes the base-class branch above; without it the two would call each other
    // endlessly.
    m_editingThroughRegistry = true;
    const bool edited = registry->EditProperty(this, parent, property, current, result);
    m_editingThroughRegistry = false;
    return edited;
}

void wxRichTextHTMLPropertyData::DataChanged() {}

void wxRichTextHTMLPropertyData::FillFromObject(const wxRichTextObject* object)
{
    if (object)
        FillFromProperties(object->GetProperties(), AllKinds);
}

void wxRichTextHTMLPropertyData::FillFromProperties(const wxRichTextProperties& objectProperties, int kindMask)
{
    if (wxRichTextHTMLPropertyDescriptionRegistry* registry = wxRichTextHTMLPropertyDescriptionRegistry::GetCurrent())
        registry->AddProperties(GetProperties(), objectProperties, kindMask, m_groupPatterns);
}

void wxRichTextHTMLPropertyData::ApplyToObject(wxRichTextObject* object) const
{
    if (object)
        ApplyToProperties(object->GetProperties());
}

void wxRichTextHTMLPropertyData::ApplyToProperties(wxRichTextProperties& objectProperties) const
{
    if (wxRichTextHTMLPropertyDescriptionRegistry* registry = wxRichTextHTMLPropertyDescriptionRegistry::GetCurrent())
        registry->ApplyProperties(GetProperties(), objectProperties);
}

void wxRichTextHTMLPropertyData::ApplyChangesToObject(wxRichTextObject* object,
                                                      const wxRichTextHTMLPropertyData& before) const
{
    // A temporary set collects the new and altered rows. With before holding a=1, b=2 and this set
    // a=1, b=3, just b is written. A row emptied since then counts as altered, so its removal
    // reaches the object too. Rows found only in before are ignored.
    wxRichTextHTMLPropertyData changed;
    changed.m_groupPatterns = m_groupPatterns;
    const wxList& rows = GetProperties().GetList();
    for (wxList::compatibility_iterator node = rows.GetFirst(); node; node = node->GetNext()) {
        const auto* row = static_cast<const tlProperty*>(node->GetData());
        const tlProperty* old = before.GetProperties().FindProperty(row->GetName());
        // The row is copied because the original stays in this set.
        if (!old || !(old->GetValue() == row->GetValue()))
            changed.GetProperties().SetProperty(new tlProperty(*row));
    }
    changed.ApplyToObject(object);
}

bool wxRichTextHTMLPropertyData::operator==(const wxRichTextHTMLPropertyData& other) const
{
    // The context takes no part, so equal rows edited for different objects compare equal.
    return GetProperties() == other.GetProperties() && m_groupPatterns == other.m_groupPatterns;
}

wxArrayString GetObjectAttributeCategories()
{
    wxArrayString categories;
    // Adjacent literals join into one string, so the comma ending each piece is needed: without
    // the first, "advancedattributes" and "windowevents" would become a single category.
    wxStringTokenizer tokens("importantattributes,languageattribute,speechattributes,advancedattributes,"
                             "windowevents,keyboardevents,mouseevents,formevents,speechproperties,"
                             "importantproperties",
                             ",");
    while (tokens.HasMoreTokens())
        categories.Add(tokens.GetNextToken().Trim(true).Trim(false));
    return categories;
}
