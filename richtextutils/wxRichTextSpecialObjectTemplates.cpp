/*
 * Keeps the set of special-object templates, finds them by name and inserts objects through them.
 * A registry owns the templates given to Add, and one registry at a time is the current one, held
 * in a file-level pointer that the option overrides use to reach a template. Templates are added
 * first and BuildIndex is called afterwards; until an index exists, lookup walks the list.
 * InsertObjectByTemplateName ties it together: name to template, template to special object, then
 * either the kind's editor or a direct insertion.
 */
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include "richtextutils/StyleReferences.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"

#include <wx/richtext/richtextctrl.h>

wxIMPLEMENT_CLASS(wxRichTextSpecialObjectTemplates, wxObject);

namespace {

// Not an owning pointer. It is set by the first registry constructed and reset when that registry
// is destroyed.
wxRichTextSpecialObjectTemplates* g_currentRegistry = nullptr;

} // namespace

// A registry built while another is current stays usable on its own but does not become current,
// and it does not install the hooks a second time.
wxRichTextSpecialObjectTemplates::wxRichTextSpecialObjectTemplates() : m_index(100)
{
    SetCurrent(this);
    // The application makes its registry before any document is opened: from then on the style passes
    // reach into the content that special objects keep.
    if (GetCurrent() == this)
        InstallStandardNestedStyleContentHooks();
}

// Destroying a registry that is not current leaves the current one alone. Once the current one is
// gone, the next SetCurrent call or newly built registry takes its place.
wxRichTextSpecialObjectTemplates::~wxRichTextSpecialObjectTemplates()
{
    ClearTemplates();
    if (g_currentRegistry == this)
        g_currentRegistry = nullptr;
}

// Takes ownership: the template must come from new and be added once, since ClearTemplates deletes
// each entry. Null is ignored, which lets the loops below use the entries unchecked.
void wxRichTextSpecialObjectTemplates::Add(wxRichTextSpecialObjectTemplate* objectTemplate)
{
    if (objectTemplate)
        m_templates.push_back(objectTemplate);
}

// Maps names to positions in the list, so it has to run again after Add or after a template is
// renamed. With a duplicate name the later entry wins: for the same name at 0 and 3 the index
// gives 3, while the plain walk in FindTemplate gives 0.
void wxRichTextSpecialObjectTemplates::BuildIndex()
{
    m_index.clear();
    for (size_t i = 0; i < m_templates.size(); ++i)
        m_index[m_templates[i]->GetName()] = i;
}

wxRichTextSpecialObjectTemplate* wxRichTextSpecialObjectTemplates::FindTemplate(const wxString& name) const
{
    // Once there is an index its answer is final: a name missing from it returns null without a
    // walk through the list.
    if (!m_index.empty()) {
        NameIndex::const_iterator found = m_index.find(name);
        // The stored position is checked against the list size before use, so position 5 with
        // three templates gives null and not a read past the end.
        if (found == m_index.end() || found->second >= m_templates.size())
            return nullptr;
        return m_templates[found->second];
    }
    for (wxRichTextSpecialObjectTemplate* objectTemplate : m_templates) {
        if (objectTemplate->GetName() == name)
            return objectTemplate;
    }
    return nullptr;
}

// Pointers obtained earlier from FindTemplate are dangling after this call.
void wxRichTextSpecialObjectTemplates::ClearTemplates()
{
    for (wxRichTextSpecialObjectTemplate* objectTemplate : m_templates)
        delete objectTemplate;
    m_templates.clear();
}

wxRichTextSpecialObjectTemplates&
wxRichTextSpecialObjectTemplates::operator=(const wxRichTextSpecialObjectTemplates& other)
{
    // Without this test a self-assignment would delete the templates it is about to clone.
    if (this == &other)
        return *this;
    ClearTemplates();
    // Each template is cloned, so both registries own separate objects and can be destroyed in
    // either order. Which registry is current does not change.
    for (const wxRichTextSpecialObjectTemplate* objectTemplate : other.m_templates)
        m_templates.push_back(objectTemplate->Clone());
    return *this;
}

wxRichTextSpecialObjectTemplates* wxRichTextSpecialObjectTemplates::GetCurrent()
{
    return g_currentRegistry;
}

// The first registry wins: while one is current, a call with another registry, or with null, has
// no effect.
void wxRichTextSpecialObjectTemplates::SetCurrent(wxRichTextSpecialObjectTemplates* registry)
{
    if (!g_currentRegistry)
        g_currentRegistry = registry;
}

// The setting queries here agree with each other: HasSetting denies each name and the getters
// return an empty string, 0 or false.
wxString wxRichTextSpecialObjectTemplates::GetStringSetting(const wxString&) const
{
    return wxString();
}

long wxRichTextSpecialObjectTemplates::GetLongSetting(const wxString&) const
{
    return 0;
}

bool wxRichTextSpecialObjectTemplates::GetBoolSetting(const wxString&) const
{
    return false;
}

bool wxRichTextSpecialObjectTemplates::HasSetting(const wxString&) const
{
    return false;
}

wxString wxRichTextSpecialObjectTemplates::GetDocumentText(const wxString&) const
{
    return wxString();
}

namespace {

// Null when there is no current registry as well as when the name is unknown, so callers need a
// single test.
wxRichTextSpecialObjectTemplate* FindCurrentTemplate(const wxString& name)
{
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    return registry ? registry->FindTemplate(name) : nullptr;
}

} // namespace

// Sets the option on the shared template, so everything that reads that template's options sees
// it, not just the code in this scope. With an unknown template nothing is set and no error is
// raised.
wxRichTextTemplateOptionOverride::wxRichTextTemplateOptionOverride(const wxString& templateName,
                                                                   const wxString& optionName,
                                                                   const wxString& value, bool restore)
    : m_optionName(optionName), m_templateName(templateName), m_restore(restore)
{
    if (wxRichTextSpecialObjectTemplate* objectTemplate = FindCurrentTemplate(templateName))
        objectTemplate->GetOptions().SetString(optionName, value);
}

// A string literal passed as the value would select this overload, because C++ prefers the
// conversion from pointer to bool over the one to wxString; wrap text values in wxString.
wxRichTextTemplateOptionOverride::wxRichTextTemplateOptionOverride(const wxString& templateName,
                                                                   const wxString& optionName, bool value,
                                                                   bool restore)
    : m_optionName(optionName), m_templateName(templateName), m_restore(restore)
{
    if (wxRichTextSpecialObjectTemplate* objectTemplate = FindCurrentTemplate(templateName))
        objectTemplate->GetOptions().SetBool(optionName, value);
}

wxRichTextTemplateOptionOverride::~wxRichTextTemplateOptionOverride()
{
    if (!m_restore)
        return;
    // The template is looked up again by name instead of through a kept pointer, since the
    // registry may have been cleared or destroyed in the meantime. The option is then removed from
    // the template.
    if (wxRichTextSpecialObjectTemplate* objectTemplate = FindCurrentTemplate(m_templateName))
        objectTemplate->GetOptions().Remove(m_optionName);
}

// False covers a missing registry or control, an unknown name, an invalid special object and a
// refusal from the template itself.
bool InsertObjectByTemplateName(wxRichTextSpecialObjectTemplates* registry, wxRichTextCtrl* control,
                                const wxString& templateName)
{
    wxRichTextSpecialObjectTemplate* objectTemplate =
        registry ? registry->FindTemplate(templateName) : nullptr;
    if (!objectTemplate || !control)
        return false;
    wxRichTextSpecialObject special(objectTemplate);
    if (!special.IsValid())
        return false;
    const long position = control->GetInsertionPoint();
    // An empty range at the caret; WriteToControl uses just its start.
    const wxRichTextRange range(position, position);
    // No object exists yet, hence the null arguments. On this path nothing is written here: the
    // insertion is up to the kind's EditProperties, and its result is passed on.
    if (objectTemplate->EditOnInsert(nullptr))
        return objectTemplate->EditProperties(control, special, range, nullptr);
    return objectTemplate->InsertIntoControl(control, range, special);
}
