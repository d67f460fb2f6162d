/*
 * Holds one style mapping and tests style names against its patterns. The constructors run Init
 * first, because the numeric members have no initial values of their own. MatchesStyleName
 * compiles the patterns into a matcher on first use, and Copy drops that matcher because it was
 * built from the old patterns.
 */
#include "formats/wxRichTextHTMLStyleMappingItem.h"

wxRichTextHTMLStyleMappingItem::wxRichTextHTMLStyleMappingItem(const wxRichTextHTMLStyleMappingItem& item)
    : wxObject()
{
    Init();
    Copy(item);
}

wxRichTextHTMLStyleMappingItem::wxRichTextHTMLStyleMappingItem(int level, const wxString& styleName,
                                                               const wxString& epubType, int kind)
{
    Init();
    m_level = level;
    m_styleName = styleName;
    m_epubType = epubType;
    m_kind = kind;
}

wxRichTextHTMLStyleMappingItem::wxRichTextHTMLStyleMappingItem(const wxString& styleName, const wxString& tag,
                                                               const wxString& epubType)
{
    // Init sets the tag to "section" and the kind to 0, so it has to come before the assignments.
    Init();
    m_styleName = styleName;
    m_tag = tag;
    m_epubType = epubType;
    m_kind = CharacterMapping;
}

wxRichTextHTMLStyleMappingItem&
wxRichTextHTMLStyleMappingItem::operator=(const wxRichTextHTMLStyleMappingItem& item)
{
    Copy(item);
    return *this;
}

void wxRichTextHTMLStyleMappingItem::Init()
{
    m_tag = "section";
    m_level = 0;
    m_matcher.reset();
    m_reserved = 0;
    m_insertBehaviour = 0;
    m_kind = 0;
}

void wxRichTextHTMLStyleMappingItem::Copy(const wxRichTextHTMLStyleMappingItem& item)
{
    // Without this, assigning an item to itself would throw its compiled matcher away.
    if (&item == this)
        return;
    m_level = item.m_level;
    m_styleName = item.m_styleName;
    m_epubType = item.m_epubType;
    m_headingEpubType = item.m_headingEpubType;
    m_tag = item.m_tag;
    m_reserved = item.m_reserved;
    m_insertBehaviour = item.m_insertBehaviour;
    m_kind = item.m_kind;
    m_matcher.reset();
}

bool wxRichTextHTMLStyleMappingItem::operator==(const wxRichTextHTMLStyleMappingItem& item) const
{
    // m_reserved is copied by Copy but not compared, so items that differ only there are equal.
    return m_level == item.m_level && m_styleName == item.m_styleName && m_epubType == item.m_epubType &&
           m_headingEpubType == item.m_headingEpubType && m_tag == item.m_tag &&
           m_insertBehaviour == item.m_insertBehaviour && m_kind == item.m_kind;
}

bool wxRichTextHTMLStyleMappingItem::MatchesStyleName(const wxString& name)
{
    if (!m_matcher)
        m_matcher = std::make_unique<wxStringMatch>(m_styleName, 0, "|");
    return m_matcher->Matches(name);
}
