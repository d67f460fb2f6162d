/*
 * Decides from include and exclude lists whether an item with given tags takes part. Matches
 * applies the include list first, then the exclude list, and an empty list sets no condition.
 */
#include "foundation/qbTagFilter.h"

#include "foundation/StringHelpers.h"

namespace {

bool Contains(const wxArrayString& list, const wxString& entry)
{
    return list.Index(entry, true) != wxNOT_FOUND;
}

int CountMatchingTags(const wxArrayString& list, const wxArrayString& tags)
{
    // Counts tags, not entries: a tag covered by two entries counts once.
    int count = 0;
    for (const wxString& tag : tags) {
        if (qbTagFilter::ListMatchesTag(list, tag))
            ++count;
    }
    return count;
}

} // namespace

wxArrayString qbTagFilter::SplitTags(const wxString& tags)
{
    wxArrayString pieces = TokenizeTrimmed(tags, ",|");
    for (wxString& piece : pieces)
        piece.Trim(true).Trim(false);
    return pieces;
}

bool qbTagFilter::ListMatchesTag(const wxArrayString& list, const wxString& tag)
{
    for (const wxString& entry : list) {
        if (entry == tag || wxMatchWild(entry, tag, false))
            return true;
    }
    return false;
}

bool qbTagFilter::Matches() const
{
    if (!m_include.empty()) {
        int included = Contains(m_include, "*") ? 1 : CountMatchingTags(m_include, m_itemTags);
        // An item without tags gives the count above nothing to match, so "#" is tested
        // separately.
        if (m_itemTags.empty() && Contains(m_include, "#"))
            ++included;
        if (included == 0)
            return false;
    }
    if (m_exclude.empty())
        return true;
    // An item that got past a non-empty include list outranks a blanket exclude: including "web"
    // and excluding "*" keeps just the "web" items.
    if (Contains(m_exclude, "*"))
        return !m_include.empty();
    int excluded = CountMatchingTags(m_exclude, m_itemTags);
    if (m_itemTags.empty() && Contains(m_exclude, "#"))
        ++excluded;
    return excluded == 0;
}
