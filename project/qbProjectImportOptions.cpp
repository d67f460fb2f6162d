/*
 * Stores and converts the choices of what an import takes from another project. A single table
 * ties each identifier and its texts to one integer field through a member pointer, and the loops
 * for resetting, comparing, writing and reading all run over that table. Access by identifier
 * first finds the row and then goes through the access by row. Because the row order also fixes
 * the order of the stored text and of the lists built for display, a component is added by giving
 * it a field, a table row and a higher ComponentCount.
 */
#include "project/qbProjectImportOptions.h"

#include <wx/intl.h>

#include <climits>

namespace {

// One row of the table. The array is sized by ComponentCount: a row too many doesn't compile, but
// a row too few leaves an empty one at the end whose null field pointer must not be followed, so
// count and rows have to change together.
struct Component
{
    const char* identifier;
    const char* title;
    // May be null, in which case BuildComponentTable makes the description from the title.
    const char* description;
    // Names a field without naming a record, so one row serves any instance through
    // "this->*field". It also frees the table from the order of declaration: link styles are row 3
    // here, though their field is declared near the end of the class.
    int qbProjectImportOptions::*field;
    // wxTRANSLATE only marks a text for the catalogues, and the lookup happens when the lists are
    // built. False means the texts are used as they stand.
    bool translated;
};

// The order users see in the import dialog and the order of the stored "merge-options" text.
const Component kComponents[qbProjectImportOptions::ComponentCount] = {
    {"metadata", wxTRANSLATE("Metadata"),
     wxTRANSLATE("Metadata such as title, author, subject and language."),
     &qbProjectImportOptions::m_metadata, true},
    {"covers", wxTRANSLATE("Covers"), wxTRANSLATE("Cover designs."), &qbProjectImportOptions::m_covers, true},
    {"styles", wxTRANSLATE("Style sheets"), wxTRANSLATE("The style sheets."),
     &qbProjectImportOptions::m_styles, true},
    {"linkstyles", wxTRANSLATE("Link styles"), wxTRANSLATE("Formatting for hyperlinks."),
     &qbProjectImportOptions::m_linkstyles, true},
    {"toc", wxTRANSLATE("Tables of contents"), wxTRANSLATE("All advanced tables of contents, if defined."),
     &qbProjectImportOptions::m_toc, true},
    {"options", "Epub properties",
     "Epub properties. Not directly accessible - controlled by other properties.",
     &qbProjectImportOptions::m_options, false},
    {"configurations", wxTRANSLATE("Configurations"),
     wxTRANSLATE("The configurations control many aspects of ebook output and may be customised."),
     &qbProjectImportOptions::m_configurations, true},
    {"stringtables", wxTRANSLATE("String tables"),
     wxTRANSLATE("The project may contain one or more string table used for modifying content."),
     &qbProjectImportOptions::m_stringtables, true},
    {"content", wxTRANSLATE("Content"), wxTRANSLATE("The documents under the Content folder."),
     &qbProjectImportOptions::m_content, true},
    {"resources", wxTRANSLATE("Resources"),
     wxTRANSLATE("Media, source and other documents under the Resources folder."),
     &qbProjectImportOptions::m_resources, true},
    {"assets", wxTRANSLATE("Assets"), wxTRANSLATE("Project-wide HTML fragments."),
     &qbProjectImportOptions::m_assets, true},
    {"footnotes", wxTRANSLATE("Footnote properties"), wxTRANSLATE("Settings for footnotes."),
     &qbProjectImportOptions::m_footnotes, true},
    {"index", wxTRANSLATE("Index properties"), wxTRANSLATE("Settings for creating an alphabetical index."),
     &qbProjectImportOptions::m_index, true},
    {"shortcuts", wxTRANSLATE("Shortcuts"), wxTRANSLATE("Customised shortcuts for commands and symbols."),
     &qbProjectImportOptions::m_shortcuts, true},
    {"bullets", wxTRANSLATE("Bullet properties"), wxTRANSLATE("Properties relating to list bullets."),
     &qbProjectImportOptions::m_bullets, true},
    {"fixedlayout", wxTRANSLATE("Fixed layout properties"),
     wxTRANSLATE("Properties relating to fixed layout pages."), &qbProjectImportOptions::m_fixedlayout, true},
    {"regions", wxTRANSLATE("Region properties"),
     wxTRANSLATE("Project-wide border, magnification and other properties for Kindle magnification regions "
                 "in fixed layout books."),
     &qbProjectImportOptions::m_regions, true},
    {"accessibility", wxTRANSLATE("Accessibility properties"),
     wxTRANSLATE("Properties relating to accessibility, such as mappings between styles and tags, and "
                 "narration settings."),
     &qbProjectImportOptions::m_accessibility, true},
    {"htmlhelp", wxTRANSLATE("HTML help properties"),
     wxTRANSLATE("Properties relating to HTML Help (CHM, HTB) file creation."),
     &qbProjectImportOptions::m_htmlhelp, true},
    {"projectoptions", wxTRANSLATE("Miscellaneous project options"),
     wxTRANSLATE("Various project options such as compression, restore standard styles, and snap to grid."),
     &qbProjectImportOptions::m_projectoptions, true},
    {"pagestyles", wxTRANSLATE("Page styles"),
     wxTRANSLATE("Any page styles defined for ODT export, including page size and headers and footers."),
     &qbProjectImportOptions::m_pagestyles, true},
    {"pagelayout", wxTRANSLATE("Page layout properties"),
     wxTRANSLATE("Page layout properties for ODT export, such as whether to create automatic page styles."),
     &qbProjectImportOptions::m_pagelayout, true},
    {"outlinestyles", wxTRANSLATE("Outline styles"),
     wxTRANSLATE("Outline styles determine default level information for headings."),
     &qbProjectImportOptions::m_outlinestyles, true},
    {"sequencedefinitions", wxTRANSLATE("Sequence definitions"),
     wxTRANSLATE("Sequence definitions specify how numbered captions are formatted for different categories, "
                 "such as Illustration and Table."),
     &qbProjectImportOptions::m_sequencedefinitions, true},
    {"bibliography", wxTRANSLATE("Bibliographic properties"),
     wxTRANSLATE("Properties relating to the bibliography, including options, databases and formatting "
                 "templates."),
     &qbProjectImportOptions::m_bibliography, true},
    {"findpresets", wxTRANSLATE("Find and replace presets"), wxTRANSLATE("Find and replace presets."),
     &qbProjectImportOptions::m_findpresets, true},
    // The description is the translated title and a full stop.
    {"customtags", wxTRANSLATE("Custom tag objects"), nullptr, &qbProjectImportOptions::m_customtags, true},
};

} // namespace

// The constructor relies on this to give the fields their first values, so a field without a table
// row would stay uninitialised. The metadata default has to come after the loop, which sets it to
// 0 with the rest.
void qbProjectImportOptions::Init()
{
    for (const Component& component : kComponents)
        this->*component.field = 0;
    m_metadata = 2;
}

// Appends one entry per row to each of the four lists without clearing them, so they have to
// arrive empty if an index is to equal the table row. The pointers lead into the given record:
// writing through them changes it, and they are valid only as long as it lives.
void qbProjectImportOptions::BuildComponentTable(qbProjectImportOptions& options, wxArrayString& identifiers,
                                                 wxArrayString& titles, wxArrayString& descriptions,
                                                 std::vector<int*>& values)
{
    for (const Component& component : kComponents) {
        const wxString title =
            component.translated ? wxGetTranslation(component.title) : wxString(component.title);
        wxString description;
        // Tested before any translation, as there is no text to look up. "Custom tag objects"
        // gives "Custom tag objects.", built from the title as already translated.
        if (!component.description)
            description = title + ".";
        else
            description = component.translated ? wxGetTranslation(component.description)
                                               : wxString(component.description);
        identifiers.Add(component.identifier);
        titles.Add(title);
        descriptions.Add(description);
        values.push_back(&(options.*component.field));
    }
}

const wxArrayString& qbProjectImportOptions::GetIdentifiers()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later lookups don't build the list again.
    static const wxArrayString identifiers = [] {
        wxArrayString result;
        for (const Component& component : kComponents)
            result.Add(component.identifier);
        return result;
    }();
    return identifiers;
}

int qbProjectImportOptions::FindComponent(const wxString& identifier)
{
    // The second argument makes the search case-sensitive: "covers" is row 1, while "Covers" is
    // not found.
    return GetIdentifiers().Index(identifier, true);
}

int qbProjectImportOptions::GetValue(const wxString& identifier) const
{
    const int row = FindComponent(identifier);
    // wxNOT_FOUND is negative and has to be caught before the cast, which would turn it into a
    // huge row. The cast also picks the overload that takes a row. Since 0 is a proper value too,
    // only FindComponent can tell an unknown identifier from a component set to 0.
    return row == wxNOT_FOUND ? 0 : GetValue(static_cast<size_t>(row));
}

bool qbProjectImportOptions::SetValue(const wxString& identifier, int value)
{
    const int row = FindComponent(identifier);
    if (row == wxNOT_FOUND)
        return false;
    SetValue(static_cast<size_t>(row), value);
    return true;
}

int qbProjectImportOptions::GetValue(size_t row) const
{
    // A row past the end reads as 0, so the table is not indexed outside its bounds.
    return row < ComponentCount ? this->*kComponents[row].field : 0;
}

void qbProjectImportOptions::SetValue(size_t row, int value)
{
    // A row past the end is ignored without any sign to the caller, unlike an unknown identifier,
    // for which the other overload answers false.
    if (row < ComponentCount)
        this->*kComponents[row].field = value;
}

bool qbProjectImportOptions::AreAllLeftOut() const
{
    for (const Component& component : kComponents) {
        // Only 1 leaves a component out, so the first other value settles the answer. A freshly
        // initialised record fails at the first row, where metadata is 2.
        if (this->*component.field != 1)
            return false;
    }
    return true;
}

wxString qbProjectImportOptions::ToText() const
{
    wxString text;
    // The bar goes before each item but the first, so there is none at the end. FromText reads the
    // result back to the same values.
    for (size_t row = 0; row < ComponentCount; ++row) {
        if (row > 0)
            text += "|";
        text += wxString(kComponents[row].identifier) + ":" + wxString::Format("%d", GetValue(row));
    }
    return text;
}

// Items are applied one by one, and a bad one doesn't undo or stop the others.
// "covers:1|bogus:3|toc:x" sets covers to 1, leaves toc alone and answers false. If an identifier
// occurs twice, the later value stays.
bool qbProjectImportOptions::FromText(const wxString& text)
{
    bool allUnderstood = true;
    // The null escape character switches off wxSplit's usual treatment of a backslash, so each bar
    // separates.
    for (wxString item : wxSplit(text, '|', '\0')) {
        item.Trim(true).Trim(false);
        // Empty items are no error: an empty text, or a bar at the end, still answers true.
        if (item.empty())
            continue;
        const wxString number = item.AfterFirst(':');
        long value = 0;
        const int row = FindComponent(item.BeforeFirst(':'));
        // ToCLong accepts the number only if all the text after the first colon is one, so
        // "covers:1:2" is refused. The range is checked because long may be wider than int:
        // 3000000000 is passed over and not cut down by the cast.
        if (row == wxNOT_FOUND || !item.Contains(":") || !number.ToCLong(&value) || value < INT_MIN ||
            value > INT_MAX) {
            allUnderstood = false;
            continue;
        }
        SetValue(static_cast<size_t>(row), static_cast<int>(value));
    }
    return allUnderstood;
}

bool qbProjectImportOptions::operator==(const qbProjectImportOptions& other) const
{
    // Compares the raw values, so 0 and 2 differ even for a component where both mean that it is
    // taken.
    for (const Component& component : kComponents) {
        if (this->*component.field != other.*component.field)
            return false;
    }
    return true;
}
