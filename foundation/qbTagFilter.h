#pragma once

// Decides whether a section belongs to the book being built, from the tags a configuration
// includes and excludes and the section's own tags. Every place that makes that decision asks
// the same filter so that a section is never in the book for one purpose and out of it for
// another.

#include <wx/arrstr.h>
#include <wx/string.h>

class qbTagFilter
{
public:
    // Each replaces its list with the tags of the text. "*" in a configuration list stands for
    // every item, "#" for an item without tags; other entries may use the wildcards "*" and "?".
    void AddIncludeTags(const wxString& tags) { m_include = SplitTags(tags); }
    void AddExcludeTags(const wxString& tags) { m_exclude = SplitTags(tags); }
    void AddItemTags(const wxString& tags) { m_itemTags = SplitTags(tags); }

    // Cut at every "," and "|", each piece trimmed; empty pieces in the middle are kept.
    static wxArrayString SplitTags(const wxString& tags);
    // Whether an entry equals the tag or, as a case-sensitive wildcard pattern, covers it.
    static bool ListMatchesTag(const wxArrayString& list, const wxString& tag);

    bool Matches() const;

private:
    wxArrayString m_include;
    wxArrayString m_exclude;
    wxArrayString m_itemTags;
};
