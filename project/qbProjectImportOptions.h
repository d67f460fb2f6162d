#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

#include <vector>

// Which components of another project an import takes, one value per component: 1 leaves the
// component out, anything else takes it. For "metadata" 2 merges the other project's book metadata
// with this one's; for "customtags" 2 keeps this project's own custom tag objects where names
// collide and 0 replaces them.
class qbProjectImportOptions
{
public:
    enum
    {
        ComponentCount = 27
    };

    qbProjectImportOptions() { Init(); }

    // "metadata" 2, every other component 0.
    void Init();
    void Copy(const qbProjectImportOptions& other) { *this = other; }

    // The components in table order, each bound to its field of the given record: identifiers,
    // titles and descriptions (translated, but for the Epub properties) and the fields themselves.
    static void BuildComponentTable(qbProjectImportOptions& options, wxArrayString& identifiers,
                                    wxArrayString& titles, wxArrayString& descriptions,
                                    std::vector<int*>& values);
    // The identifiers in table order; the position in this list is the component's table row.
    static const wxArrayString& GetIdentifiers();
    // wxNOT_FOUND for an identifier that is no component (exact comparison).
    static int FindComponent(const wxString& identifier);

    // 0 for an identifier that is no component.
    int GetValue(const wxString& identifier) const;
    // False, and nothing changed, for an identifier that is no component.
    bool SetValue(const wxString& identifier, int value);
    int GetValue(size_t row) const;
    void SetValue(size_t row, int value);

    // True when every component is left out.
    bool AreAllLeftOut() const;

    // "metadata:2|covers:0|styles:0|linkstyles:0|...": every component in table order with its
    // value in decimal.
    wxString ToText() const;
    // Takes the value of each "identifier:number" item it understands; items are trimmed first.
    // Unknown identifiers and items that are no identifier and number are passed over (and false
    // answered), so that components the text does not name keep their values.
    bool FromText(const wxString& text);

    bool operator==(const qbProjectImportOptions& other) const;
    bool operator!=(const qbProjectImportOptions& other) const { return !(*this == other); }

    int m_metadata;
    int m_covers;
    int m_styles;
    int m_toc;
    int m_options;
    int m_configurations;
    int m_stringtables;
    int m_content;
    int m_resources;
    int m_assets;
    int m_footnotes;
    int m_index;
    int m_shortcuts;
    int m_bullets;
    int m_fixedlayout;
    int m_regions;
    int m_accessibility;
    int m_htmlhelp;
    int m_projectoptions;
    int m_pagestyles;
    int m_pagelayout;
    int m_outlinestyles;
    int m_sequencedefinitions;
    int m_linkstyles;
    int m_bibliography;
    int m_findpresets;
    int m_customtags;
};
