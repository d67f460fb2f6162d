/*
 * Turns style names into CSS class names and refuses automatic style names whose class is already
 * in use. MakeCSSClassName and the helper's checks both build a class from prefix and name and
 * then escape it, so without abbreviation they arrive at the same class. The options and the name
 * table are global and outlive a single handler: SetCSSClassNameOptions comes first,
 * MakeCSSClassName fills the table, and ReleaseCSSClassNames drops it.
 */
#include "formats/wxAutomaticStylesHelperHTML.h"

#include "richtextutils/MarkupNames.h"
#include "formats/wxRichTextHTMLAdvHandler.h"

#include <wx/richtext/richtextstyles.h>

#include <map>
#include <memory>

namespace {

// Keyed by the prefixed name before escaping; each counter holds the next number to hand out.
struct ClassNameTable
{
    std::map<wxString, wxString> names;
    int characterCounter = 1;
    int otherCounter = 1;
};

int g_cssClassNameOptions = 0;
std::unique_ptr<ClassNameTable> g_classNames;

// The prefix and the name with its blanks as "_". An underscore of the name itself is spelled out, so
// that "Body Text" and "Body_Text" never share a class.
wxString FullClassName(const wxString& name, const wxString& prefix)
{
    wxString spaced = name;
    // Underscores must go first: replaced after the blanks, the underscores made from blanks would
    // be spelled out as well.
    spaced.Replace(wxS("_"), wxS("_X5F_"));
    spaced.Replace(wxS(" "), wxS("_"));
    return prefix + spaced;
}

wxString ClassOf(const wxString& name, const wxString& prefix)
{
    return EscapeCSSClassName(FullClassName(name, prefix));
}

template <typename Definition, typename Lookup>
bool ClassTaken(wxRichTextStyleSheet* sheet, const wxString& name, const wxString& prefix, size_t count,
                Lookup definitionAt)
{
    // Classes are compared rather than names, so two different names clash as soon as both end in
    // the same class.
    const wxString candidate = ClassOf(name, prefix);
    for (size_t i = 0; i < count; ++i) {
        const Definition* definition = definitionAt(i);
        if (definition && ClassOf(definition->GetName(), prefix) == candidate)
            return true;
    }
    (void)sheet;
    return false;
}

} // namespace

void SetCSSClassNameOptions(int options)
{
    // Zero turns the options off but keeps the table, and a later non-zero call goes on with the
    // old numbers.
    g_cssClassNameOptions = options;
    if (options != 0 && !g_classNames)
        g_classNames = std::make_unique<ClassNameTable>();
}

int GetCSSClassNameOptions()
{
    return g_cssClassNameOptions;
}

void ReleaseCSSClassNames()
{
    g_classNames.reset();
    g_cssClassNameOptions = 0;
}

wxString wxRichTextHTMLAdvHandler::MakeCSSClassName(const wxString& styleName, const wxString& prefix,
                                                    bool* isNew) const
{
    if (isNew)
        *isNew = false;
    // With 0x1 and prefix "P_", "Body" gives the key "P_Body" and the class "P1"; asking again
    // finds "P1" and leaves isNew false.
    const wxString full = FullClassName(styleName, prefix);
    if ((g_cssClassNameOptions & 0x1) && g_classNames) {
        wxString shortPrefix = prefix;
        shortPrefix.Replace("_", "");
        auto found = g_classNames->names.find(full);
        if (found != g_classNames->names.end())
            return found->second;
        // Bound by reference so that the increment below reaches the table. Prefixes other than
        // "C" share one counter: "P1" may be followed by "B2".
        int& counter = shortPrefix == "C" ? g_classNames->characterCounter : g_classNames->otherCounter;
        const wxString name = EscapeCSSClassName(shortPrefix) + wxString::Format("%d", counter++);
        g_classNames->names[full] = name;
        if (isNew)
            *isNew = true;
        return name;
    }
    // Here the table only remembers which names were seen, for isNew; the class returned does not
    // depend on it.
    if ((g_cssClassNameOptions & 0x2) && g_classNames && g_classNames->names.count(full) == 0) {
        g_classNames->names[full] = full;
        if (isNew)
            *isNew = true;
    }
    return EscapeCSSClassName(full);
}

wxAutomaticStylesHelperHTML::wxAutomaticStylesHelperHTML(wxRichTextHTMLAdvHandler* handler,
                                                         wxRichTextParagraphLayoutBox* container)
    : wxAutomaticStylesHelper(container), m_handler(handler)
{
}

bool wxAutomaticStylesHelperHTML::HasParagraphStyle(wxRichTextStyleSheet* sheet, const wxString& name)
{
    if (wxAutomaticStylesHelper::HasParagraphStyle(sheet, name))
        return true;
    // Abbreviated classes are numbered per full name, so two names cannot meet in one class and no
    // scan is needed.
    if (!m_handler || !sheet || (g_cssClassNameOptions & 0x1))
        return false;
    return ClassTaken<wxRichTextParagraphStyleDefinition>(
        sheet, name, "P_", sheet->GetParagraphStyleCount(),
        [&](size_t i) { return sheet->GetParagraphStyle(i); });
}

bool wxAutomaticStylesHelperHTML::HasCharacterStyle(wxRichTextStyleSheet* sheet, const wxString& name)
{
    if (wxAutomaticStylesHelper::HasCharacterStyle(sheet, name))
        return true;
    if (!m_handler || !sheet || (g_cssClassNameOptions & 0x1))
        return false;
    // Only character definitions are compared, with "C_" on both sides.
    return ClassTaken<wxRichTextCharacterStyleDefinition>(
        sheet, name, "C_", sheet->GetCharacterStyleCount(),
        [&](size_t i) { return sheet->GetCharacterStyle(i); });
}

bool wxAutomaticStylesHelperHTML::HasBoxStyle(wxRichTextStyleSheet* sheet, const wxString& name)
{
    if (wxAutomaticStylesHelper::HasBoxStyle(sheet, name))
        return true;
    if (!m_handler || !sheet || (g_cssClassNameOptions & 0x1))
        return false;
    return ClassTaken<wxRichTextBoxStyleDefinition>(sheet, name, "B_", sheet->GetBoxStyleCount(),
                                                    [&](size_t i) { return sheet->GetBoxStyle(i); });
}
