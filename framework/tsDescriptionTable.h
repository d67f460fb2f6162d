#pragma once

#include <wx/string.h>

// The fixed table of up to 50 user-visible names that document and project
// templates carry; entry 0 is the main description.
class tsDescriptionTable
{
public:
    enum
    {
        MaxEntries = 50
    };

    int GetCount() const { return m_count; }

    // Empty at or beyond the count, so a stale entry is never seen.
    wxString Get(int index) const { return index >= 0 && index < m_count ? m_entries[index] : wxString(); }

    // Raises the count to index + 1 when needed; indexes outside the table
    // are ignored.
    void Set(const wxString& text, int index)
    {
        if (index < 0 || index >= MaxEntries)
            return;
        m_entries[index] = text;
        if (index >= m_count)
            m_count = index + 1;
    }

private:
    int m_count = 1;
    wxString m_entries[MaxEntries];
};
