/*
 * Keeps names and values in two arrays that grow together, so one index finds both halves of a
 * pair.
 */
#include "richtextutils/wxStringTable.h"

wxIMPLEMENT_DYNAMIC_CLASS(wxStringTable, wxObject);

void wxStringTable::SetString(const wxString& name, const wxString& value)
{
    for (size_t i = 0; i < m_names.GetCount(); ++i) {
        if (m_names[i] == name) {
            m_values[i] = value;
            return;
        }
    }
    m_names.Add(name);
    m_values.Add(value);
}
