#pragma once

// How the links of a generated book look: named link styles, each with one selector per visual
// state of a link, and the assignment of link styles to the categories of links. The project keeps
// one set and stores it as a keyed record stream.

#include <wx/arrstr.h>
#include <wx/datstrm.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <array>
#include <memory>
#include <vector>

class wxRichTextHTMLAdvHandler;

// One visual state of a link (not visited, visited, hover, active).
class wxRichTextLinkStyleSelector
{
public:
    // Modes of underlining and of the two colours.
    enum
    {
        ModeDefault = 0,
        ModeNone = 1,
        ModeSpecified = 2
    };

    // Leaves the attributes alone; used before an assignment.
    void Reset();
    bool operator==(const wxRichTextLinkStyleSelector& other) const;
    bool operator!=(const wxRichTextLinkStyleSelector& other) const { return !(*this == other); }

    // Takes the attributes and derives the modes from them; with keepModes a colour the attributes
    // lack turns a specified mode into "none" and leaves the others.
    void SetFromAttributes(const wxRichTextAttr& attributes, bool keepModes);
    // Brings the attributes in line with the modes and the two flags.
    void ApplyToAttributes(wxRichTextAttr& attributes) const;
    void ApplyToAttributes() { ApplyToAttributes(m_attributes); }

    int m_underliningMode = ModeDefault;
    int m_textColourMode = ModeDefault;
    wxString m_textColour;
    int m_backgroundColourMode = ModeDefault;
    wxString m_backgroundColour;
    bool m_bold = false;
    bool m_italic = false;
    wxRichTextAttr m_attributes;
    // "name: value" items separated by ";".
    wxString m_additionalProperties;
};

class wxRichTextLinkStyle
{
public:
    static constexpr size_t kSelectorCount = 4;

    wxRichTextLinkStyle() { Reset(); }

    // Four default selectors, no name or patterns, enabled.
    void Reset();
    bool operator==(const wxRichTextLinkStyle& other) const;
    bool operator!=(const wxRichTextLinkStyle& other) const { return !(*this == other); }

    bool AllSelectorsEqual() const;
    void SetAllSelectors(const wxRichTextLinkStyleSelector& selector);
    bool SetSelectorsFromAttributes(const wxRichTextAttr& attributes);

    wxRichTextLinkStyleSelector& GetSelector(size_t index) { return m_selectors[index]; }
    const wxRichTextLinkStyleSelector& GetSelector(size_t index) const { return m_selectors[index]; }

    // Link, visited, hover, active.
    std::array<wxRichTextLinkStyleSelector, kSelectorCount> m_selectors;
    wxString m_name;
    // Style-name patterns separated by "," or ";".
    wxString m_applyToStyles;
    bool m_enabled = true;
};

// The style sheet text a writer needs to show the link style: one rule per state ("a.$CLASSNAME$:link",
// then visited, hover and active), or one rule naming all four when the states look alike. The
// writer puts the class of the style that carries it in place of "$CLASSNAME$". With omitClass the
// rules name every link ("a:link"), as a page's default link style does: no writer replaces anything
// in a page's own style element.
wxString GetLinkStyleCSS(const wxRichTextLinkStyle& style, wxRichTextHTMLAdvHandler& handler,
                         bool omitClass = false);

// Clears font size and text effects, before a paragraph style's attributes become a link style.
void StripFontSizeAndEffects(wxRichTextAttr& attributes);

class wxRichTextLinkStyles
{
public:
    wxRichTextLinkStyles() { InitCategories(); }
    wxRichTextLinkStyles(const wxRichTextLinkStyles& other) { *this = other; }
    wxRichTextLinkStyles& operator=(const wxRichTextLinkStyles& other);

    // The category names in category order, each assigned no link style.
    void InitCategories();
    static const wxArrayString& GetStandardCategoryNames();

    // Index of the first enabled link style of that name, or -1.
    int FindEnabledLinkStyle(const wxString& name) const;
    // Index of the first link style of that name, or -1.
    int FindLinkStyle(const wxString& name) const;
    void GetLinkStyleNames(wxArrayString& names) const;
    // True when an enabled link style lists the character style among the styles it applies to.
    bool FindLinkStyleForCharacterStyle(const wxString& characterStyle) const;

    // The name assigned to the category; empty when none is or the category is unknown.
    wxString GetCategoryLinkStyle(const wxString& category) const;
    void SetCategoryLinkStyle(const wxString& category, const wxString& name);

    // Blue "Internal link" and "External link" styles where no enabled ones exist, assigned to
    // their categories when those have none.
    void CreateStandardLinkStyles();

    // The link styles and the assignments; the category names are not compared.
    bool operator==(const wxRichTextLinkStyles& other) const;
    bool operator!=(const wxRichTextLinkStyles& other) const { return !(*this == other); }

    bool Write(wxOutputStream& stream, wxDataOutputStream& data) const;
    // Replaces the link styles; false when the stream is cut short or damaged, keeping the styles
    // that arrived whole.
    bool Read(wxInputStream& stream, wxDataInputStream& data);

    size_t GetCount() const { return m_linkStyles.size(); }
    wxRichTextLinkStyle& GetLinkStyle(size_t index) { return *m_linkStyles[index]; }
    const wxRichTextLinkStyle& GetLinkStyle(size_t index) const { return *m_linkStyles[index]; }
    void AddLinkStyle(const wxRichTextLinkStyle& style)
    {
        m_linkStyles.push_back(std::make_unique<wxRichTextLinkStyle>(style));
    }
    void RemoveLinkStyle(size_t index)
    {
        m_linkStyles.erase(m_linkStyles.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void Clear() { m_linkStyles.clear(); }

    const wxRichTextProperties& GetCategoryAssignments() const { return m_categoryAssignments; }
    const wxArrayString& GetCategoryNames() const { return m_categoryNames; }

private:
    std::vector<std::unique_ptr<wxRichTextLinkStyle>> m_linkStyles;
    wxRichTextProperties m_categoryAssignments;
    wxArrayString m_categoryNames;
};
