#pragma once

#include <wx/string.h>
#include <wx/utils.h>

namespace quobe::test {

// Sets (or, given null, removes) an environment variable of this process for
// one test and puts the old value back.
class EnvOverride
{
public:
    EnvOverride(const wxString& name, const wxString* value) : m_name(name)
    {
        m_had = wxGetEnv(name, &m_old);
        if (value)
            wxSetEnv(name, *value);
        else
            wxUnsetEnv(name);
    }
    EnvOverride(const wxString& name, const wxString& value) : EnvOverride(name, &value) {}
    ~EnvOverride()
    {
        if (m_had)
            wxSetEnv(m_name, m_old);
        else
            wxUnsetEnv(m_name);
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    wxString m_name;
    wxString m_old;
    bool m_had = false;
};

} // namespace quobe::test
