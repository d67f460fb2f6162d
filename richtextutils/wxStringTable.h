#pragma once

// A named table of name/value text pairs in insertion order; names compare
// exactly and the first entry of a name wins. Font substitution reads one as
// face name -> comma-separated replacement faces.

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

class wxStringTable : public wxObject
{
public:
    explicit wxStringTable(const wxString& tableName = wxEmptyString) : m_tableName(tableName) {}
    wxStringTable(const wxStringTable& other)
        : wxObject(), m_names(other.m_names), m_values(other.m_values), m_tableName(other.m_tableName)
    {
    }

    const wxString& GetTableName() const { return m_tableName; }
    void SetTableName(const wxString& name) { m_tableName = name; }

    // Replaces the value of the first entry of that name, or appends the pair.
    void SetString(const wxString& name, const wxString& value);

    size_t GetCount() const { return m_names.GetCount(); }
    const wxString& GetName(size_t index) const { return m_names[index]; }
    const wxString& GetValue(size_t index) const { return m_values[index]; }

private:
    wxArrayString m_names;
    wxArrayString m_values;
    wxString m_tableName;

    wxDECLARE_DYNAMIC_CLASS(wxStringTable);
};
