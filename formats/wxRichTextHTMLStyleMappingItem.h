#pragma once

// One user-defined mapping from style names to an HTML element: paragraph styles to section
// elements and heading levels, character styles to inline elements.

#include "foundation/wxStringMatch.h"

#include <wx/defs.h>
#include <wx/object.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxRichTextHTMLStyleMappingItem : public wxObject
{
public:
    enum
    {
        ParagraphMapping = 0,
        CharacterMapping = 1
    };

    wxRichTextHTMLStyleMappingItem() { Init(); }
    wxRichTextHTMLStyleMappingItem(const wxRichTextHTMLStyleMappingItem& item);
    // A paragraph (section) mapping.
    wxRichTextHTMLStyleMappingItem(int level, const wxString& styleName, const wxString& epubType,
                                   int kind = ParagraphMapping);
    // A character mapping to an inline element.
    wxRichTextHTMLStyleMappingItem(const wxString& styleName, const wxString& tag, const wxString& epubType);
    ~wxRichTextHTMLStyleMappingItem() override = default;

    wxRichTextHTMLStyleMappingItem& operator=(const wxRichTextHTMLStyleMappingItem& item);

    // Tag "section", level, insert behaviour and kind 0, no matcher; the texts keep their values.
    void Init();
    // The cached matcher is neither copied nor compared.
    void Copy(const wxRichTextHTMLStyleMappingItem& item);
    bool operator==(const wxRichTextHTMLStyleMappingItem& item) const;
    bool operator!=(const wxRichTextHTMLStyleMappingItem& item) const { return !(*this == item); }

    // Whether any of the style-name patterns covers the name. The patterns are compiled on first
    // use and kept until ClearMatcher, so later edits of the patterns take effect only then.
    bool MatchesStyleName(const wxString& name);
    void ClearMatcher() { m_matcher.reset(); }

    int m_level;
    wxString m_styleName;
    wxString m_epubType;
    wxString m_headingEpubType;
    wxString m_tag;
    int m_insertBehaviour;
    int m_kind;
    std::unique_ptr<wxStringMatch> m_matcher;
    wxInt64 m_reserved;
};

// Owns its items.
using wxRichTextHTMLStyleMappingItemArray = std::vector<std::unique_ptr<wxRichTextHTMLStyleMappingItem>>;
