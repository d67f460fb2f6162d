/*
 * Goes to the configuration for each answer and keeps no copy, so the list of names matters only
 * to SetAllPrompts.
 */
#include "foundation/PromptSettings.h"

void PromptSettings::AddName(const wxString& name)
{
    if (FindName(name) == -1)
        m_names.push_back(name);
}

int PromptSettings::FindName(const wxString& name) const
{
    for (size_t i = 0; i < m_names.size(); ++i) {
        if (m_names[i] == name)
            return static_cast<int>(i);
    }
    return -1;
}

bool PromptSettings::ShouldPrompt(const wxString& name) const
{
    if (!m_config)
        return true;
    // A prompt with no stored answer reads as true, so a new one is shown until it is switched
    // off.
    bool show = true;
    m_config->Read(Key(name), &show, true);
    return show;
}

void PromptSettings::SetPrompt(const wxString& name, bool show)
{
    if (m_config)
        m_config->Write(Key(name), show);
}

void PromptSettings::SetAllPrompts(bool show)
{
    for (const wxString& name : m_names)
        SetPrompt(name, show);
}
