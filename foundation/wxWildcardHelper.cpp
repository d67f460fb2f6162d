/*
 * Keeps one list of file types and answers from it both the dialog filter and the known-extension
 * question. Three parallel arrays grow together in Add, so one index reaches an entry's
 * description, patterns and flags.
 */
#include "foundation/wxWildcardHelper.h"

#include <wx/filefn.h>
#include <wx/tokenzr.h>

namespace {

wxString Entry(const wxString& description, const wxString& wildcard, bool hidePatterns)
{
    wxString entry = description;
    if (!hidePatterns)
        entry << wxS(" (") << wildcard << wxS(")");
    entry << wxS("|") << wildcard;
    return entry;
}

} // namespace

bool wxWildcardHelper::Add(const wxString& description, const wxString& wildcard, int flags)
{
    m_descriptions.Add(description);
    m_wildcards.Add(wildcard);
    m_flags.Add(flags);
    return true;
}

// Entries keep the order of Add. "Web" with "*.htm;*.html" gives "Web
// (*.htm;*.html)|*.htm;*.html", or "Web|*.htm;*.html" with kHidePatterns.
wxString wxWildcardHelper::GetWildcard(const wxString& allTypesLabel, int flags) const
{
    wxString entries;
    for (size_t i = 0; i < m_descriptions.size(); ++i) {
        if (!entries.empty())
            entries << wxS("|");
        entries << Entry(m_descriptions[i], m_wildcards[i], (m_flags[i] & kHidePatterns) != 0);
    }
    if (allTypesLabel.empty())
        return entries;
    wxString all;
    for (const wxString& wildcard : m_wildcards) {
        if (!all.empty())
            all << wxS(";");
        all << wildcard;
    }
    const wxString allTypes = Entry(allTypesLabel, all, (flags & kAllTypesHidePatterns) != 0);
    // Without this case an empty list would leave a stray "|" beside the all-types entry.
    if (entries.empty())
        return allTypes;
    return (flags & kAllTypesFirst) ? allTypes + wxS("|") + entries : entries + wxS("|") + allTypes;
}

bool wxWildcardHelper::IsKnownExtension(const wxString& extension) const
{
    // The dot is supplied here and both sides are lowered: "HTM" becomes "dummy.htm", which
    // matches "*.HTM" as well.
    const wxString name = wxS("dummy.") + extension.Lower();
    for (const wxString& wildcard : m_wildcards) {
        wxStringTokenizer patterns(wildcard, wxS(";"), wxTOKEN_STRTOK);
        while (patterns.HasMoreTokens()) {
            const wxString pattern = patterns.GetNextToken().Strip(wxString::both);
            // A catch-all would make every extension count as known.
            if (pattern == wxS("*.*") || pattern == wxS("*"))
                continue;
            if (wxMatchWild(pattern.Lower(), name, false))
                return true;
        }
    }
    return false;
}
