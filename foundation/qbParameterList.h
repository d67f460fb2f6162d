#pragma once

// Several settings held in one option text, "name:value;name:value". Entry names may be wildcard
// patterns, so one entry can answer a family of queried names; the first matching entry wins.

#include <wx/arrstr.h>
#include <wx/string.h>

class qbParameterList
{
public:
    // Appends the entries of the text: a piece without ":" is a name with an empty value; the
    // value is everything after the first ":". True.
    bool Parse(const wxString& text);
    void Add(const wxString& name, const wxString& value);

    // The value is emptied when nothing matches.
    bool Find(const wxString& name, wxString& value) const;
    bool Has(const wxString& name) const;

    wxString GetString(const wxString& name, const wxString& defaultValue) const;
    // Only "false" and "no", in any case, are false: a bare name is true.
    bool GetBool(const wxString& name, bool defaultValue) const;
    // The leading digits; a value without any gives 0, not the default.
    long GetLong(const wxString& name, long defaultValue) const;
    // "." or "," as the decimal separator whatever the locale; an empty value gives the default.
    double GetDouble(const wxString& name, double defaultValue) const;

    size_t GetCount() const { return m_names.size(); }

private:
    wxArrayString m_names;
    wxArrayString m_values;
};
