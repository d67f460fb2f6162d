#pragma once

// The user's answers to optional questions ("don't ask again"): one boolean per
// named prompt, stored under a common configuration group.

#include <wx/arrstr.h>
#include <wx/confbase.h>
#include <wx/string.h>

class PromptSettings
{
public:
    PromptSettings() = default;

    // Not owned. While none is set every prompt is shown and nothing is stored.
    void SetConfig(wxConfigBase* config) { m_config = config; }
    wxConfigBase* GetConfig() const { return m_config; }

    void SetPath(const wxString& path) { m_path = path; }
    const wxString& GetPath() const { return m_path; }

    // The prompts SetAllPrompts writes; the owner decides which they are.
    void AddName(const wxString& name);
    const wxArrayString& GetNames() const { return m_names; }
    // Exact, case-sensitive; -1 when absent.
    int FindName(const wxString& name) const;

    // True unless the stored answer says not to ask again.
    bool ShouldPrompt(const wxString& name) const;
    void SetPrompt(const wxString& name, bool show);
    void SetAllPrompts(bool show);

private:
    wxString Key(const wxString& name) const { return m_path + wxS("/") + name; }

    wxConfigBase* m_config = nullptr;
    wxArrayString m_names;
    wxString m_path = wxS("General");
};
