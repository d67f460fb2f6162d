/*
 * Holds the page, master page and section styles gathered during one load or save, and finds them
 * again by name, by index or by content. The three lists share the small templates below: an add
 * puts a heap copy at the end, a search walks from the front. An add does not look whether the
 * name is taken, so a caller that needs distinct names asks a MakeUnique method first and adds the
 * style under the answer before asking again, since the answer reserves nothing.
 */
#include "richtextutils/wxRichTextExtraStyles.h"

#include <functional>

wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextSectionStyle, wxObject);
// Only run-time class checks are registered here; unlike the section style, the container cannot
// be created by class name.
wxIMPLEMENT_CLASS(wxRichTextExtraStyles, wxObject);

namespace {

// Of several styles with the same name the first added is found, and later ones can be reached
// only by index.
template <class Style> int IndexByName(const std::vector<std::unique_ptr<Style>>& list, const wxString& name)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->m_name == name)
            return int(i);
    return -1;
}

template <class Style> Style* ByName(const std::vector<std::unique_ptr<Style>>& list, const wxString& name)
{
    const int index = IndexByName(list, name);
    return index < 0 ? nullptr : list[size_t(index)].get();
}

// The index returned is the old size: with two styles in the list the new one gets 2. Growth of
// the vector moves the owning pointers but not the styles, so a style pointer handed out earlier
// stays valid until its list is cleared.
template <class Style> int Append(std::vector<std::unique_ptr<Style>>& list, const Style& style)
{
    list.push_back(std::make_unique<Style>(style));
    return int(list.size()) - 1;
}

// The format receives the base and then the number, so it decides whether a blank stands between
// them. The callback ties the search to one list.
wxString UniqueName(const wxString& base, bool alwaysNumber, const char* format,
                    const std::function<bool(const wxString&)>& taken)
{
    if (!alwaysNumber && !taken(base))
        return base;
    // A list is finite, so some number is free and the loop ends. Gaps are filled: with "Page 1"
    // and "Page 3" taken, the base "Page" gives "Page 2".
    for (int n = 1;; ++n) {
        const wxString candidate = wxString::Format(format, base, n);
        if (!taken(candidate))
            return candidate;
    }
}

} // namespace

int FindDataStyle(const wxRichTextDataStyleList& list, const wxString& name)
{
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].m_name == name)
            return int(i);
    return -1;
}

int wxRichTextExtraStyles::FindPageLayoutStyleIndex(const wxString& name) const
{
    return IndexByName(m_pageLayoutStyles, name);
}

wxRichTextPageLayoutStyle* wxRichTextExtraStyles::FindPageLayoutStyle(const wxString& name) const
{
    return ByName(m_pageLayoutStyles, name);
}

int wxRichTextExtraStyles::FindMasterPageStyleIndex(const wxString& name) const
{
    return IndexByName(m_masterPageStyles, name);
}

wxRichTextMasterPageStyle* wxRichTextExtraStyles::FindMasterPageStyle(const wxString& name) const
{
    return ByName(m_masterPageStyles, name);
}

int wxRichTextExtraStyles::FindSectionStyleIndex(const wxString& name) const
{
    return IndexByName(m_sectionStyles, name);
}

wxRichTextSectionStyle* wxRichTextExtraStyles::FindSectionStyle(const wxString& name) const
{
    return ByName(m_sectionStyles, name);
}

wxRichTextPageLayoutStyle*
wxRichTextExtraStyles::FindEqualPageLayoutStyle(const wxRichTextPageLayoutStyle& style) const
{
    for (const auto& candidate : m_pageLayoutStyles)
        if (candidate->EqualsIgnoringName(style))
            return candidate.get();
    return nullptr;
}

int wxRichTextExtraStyles::AddPageLayoutStyle(const wxRichTextPageLayoutStyle& style)
{
    return Append(m_pageLayoutStyles, style);
}

int wxRichTextExtraStyles::AddMasterPageStyle(const wxRichTextMasterPageStyle& style)
{
    return Append(m_masterPageStyles, style);
}

int wxRichTextExtraStyles::AddSectionStyle(const wxRichTextSectionStyle& style)
{
    return Append(m_sectionStyles, style);
}

// Besides the styles this drops the sequences and outline styles handed in before a load, so those
// have to be set after a Clear, not before.
void wxRichTextExtraStyles::Clear()
{
    ClearPageLayoutStyles();
    ClearMasterPageStyles();
    ClearSectionStyles();
    m_dataStyles.clear();
    m_sequenceDefinitions.Clear();
    m_outlineStyles = wxRichTextOutlineStyleList();
}

wxString wxRichTextExtraStyles::MakeUniquePageLayoutName(const wxString& base, bool alwaysNumber) const
{
    return UniqueName(base, alwaysNumber, "%s %d",
                      [this](const wxString& name) { return FindPageLayoutStyleIndex(name) >= 0; });
}

wxString wxRichTextExtraStyles::MakeUniqueMasterPageName(const wxString& base, bool alwaysNumber) const
{
    return UniqueName(base, alwaysNumber, "%s %d",
                      [this](const wxString& name) { return FindMasterPageStyleIndex(name) >= 0; });
}

wxString wxRichTextExtraStyles::MakeUniqueSectionName(const wxString& base) const
{
    return UniqueName(base, true, "%s%d",
                      [this](const wxString& name) { return FindSectionStyleIndex(name) >= 0; });
}
