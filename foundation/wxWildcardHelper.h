#pragma once

// The file types a file dialog offers, kept as one list so that the dialog's filter and the
// question "is this a type we know?" cannot disagree.

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

class wxWildcardHelper
{
public:
    // Per entry: the description is shown without its patterns.
    static constexpr int kHidePatterns = 1;
    // For GetWildcard: the all-types entry comes first, not last.
    static constexpr int kAllTypesFirst = 2;
    // For GetWildcard: the all-types entry's label is shown without its patterns.
    static constexpr int kAllTypesHidePatterns = 8;

    // The wildcard holds patterns joined with ";" ("*.htm;*.html").
    bool Add(const wxString& description, const wxString& wildcard, int flags = 0);

    // The filter for a file dialog: each entry as "description (patterns)|patterns". With a label, an
    // entry of every pattern of the list is added, last unless kAllTypesFirst is given.
    wxString GetWildcard(const wxString& allTypesLabel = wxString(), int flags = 0) const;

    // Whether a file of this extension matches a pattern of the list; the catch-all patterns "*.*"
    // and "*" do not count.
    bool IsKnownExtension(const wxString& extension) const;

    size_t GetCount() const { return m_descriptions.size(); }

private:
    wxArrayString m_descriptions;
    wxArrayString m_wildcards;
    wxArrayInt m_flags;
};
