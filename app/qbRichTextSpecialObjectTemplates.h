#pragma once

#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <functional>

class qbSettings;
class wxConfigBase;

// The application's template registry: it answers the settings that library code asks for through
// the templates. Settings and configuration are looked up at each question, because the registry is
// made before either exists at start-up.
class qbRichTextSpecialObjectTemplates : public wxRichTextSpecialObjectTemplates
{
public:
    using SettingsSource = std::function<const qbSettings*()>;
    using ConfigSource = std::function<wxConfigBase*()>;

    qbRichTextSpecialObjectTemplates(SettingsSource settings = nullptr, ConfigSource config = nullptr);

    wxString GetStringSetting(const wxString& name) const override;
    long GetLongSetting(const wxString& name) const override;
    bool GetBoolSetting(const wxString& name) const override;
    bool HasSetting(const wxString& name) const override;
    wxString GetDocumentText(const wxString& documentName) const override;

private:
    const qbSettings* Settings() const { return m_settings ? m_settings() : nullptr; }
    wxConfigBase* Config() const { return m_config ? m_config() : nullptr; }

    SettingsSource m_settings;
    ConfigSource m_config;
};
