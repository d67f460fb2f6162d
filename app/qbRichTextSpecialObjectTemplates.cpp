/*
 * Answers settings by name for library code, taking some from the settings object and others from
 * the configuration. Each getter compares the name with those of its own type and falls back to an
 * empty string, 0 or false for an unknown name or an absent source. HasSetting tells a known name
 * from such a fallback.
 */
#include "app/qbRichTextSpecialObjectTemplates.h"

#include "app/settings/qbSettings.h"

#include <wx/config.h>

qbRichTextSpecialObjectTemplates::qbRichTextSpecialObjectTemplates(SettingsSource settings,
                                                                   ConfigSource config)
    : m_settings(std::move(settings)), m_config(std::move(config))
{
}

wxString qbRichTextSpecialObjectTemplates::GetStringSetting(const wxString& name) const
{
    const qbSettings* settings = Settings();
    if (!settings)
        return wxString();
    if (name == "WMF2SVGCommand")
        return qbSettings::ExpandAppDir(settings->m_wmf2svgCommand);
    if (name == "HTMLPreviewCommand")
        return settings->GetAdvancedSettingString("HTML preview command");
    if (name == "MathJaxScript")
        return settings->GetAdvancedSettingString("MathJax script");
    return wxString();
}

long qbRichTextSpecialObjectTemplates::GetLongSetting(const wxString& name) const
{
    // This one is a boolean in the settings object, given out as 1 or 0. It is tested before the
    // configuration is fetched, so it also works without one.
    if (name == "CopyMathMLAsText") {
        const qbSettings* settings = Settings();
        return settings && settings->GetAdvancedSettingBool("Copy MathML as text") ? 1 : 0;
    }
    wxConfigBase* config = Config();
    if (!config)
        return 0;
    if (name == "VectorImageImportScale")
        return config->ReadLong("Misc/VectorImageImportScale", 0);
    if (name == "ImportFontSubstitutionMethod")
        return config->ReadLong("Misc/ImportFontSubstitutionMethod", 0);
    return 0;
}

bool qbRichTextSpecialObjectTemplates::GetBoolSetting(const wxString& name) const
{
    wxConfigBase* config = Config();
    if (!config)
        return false;
    // These names already carry their group and serve as the key unchanged, while the two below
    // get it added: ImportRemovePageBreaks is read from Misc/ImportRemovePageBreaks.
    if (name == "Misc/ImportCrossReferences" || name == "Misc/StandardiseDirectCharacterFormatting")
        return config->ReadBool(name, false);
    if (name == "ImportRemovePageBreaks" || name == "ApplyDefaultsToParagraphStyles")
        return config->ReadBool("Misc/" + name, false);
    return false;
}

// Says whether a getter knows the name, not whether a value is stored or a source exists.
bool qbRichTextSpecialObjectTemplates::HasSetting(const wxString& name) const
{
    // Keep this list in step with the three getters: a name answered there but left out here would
    // be reported as unknown.
    static const char* const kKnown[] = {"VectorImageImportScale",
                                         "CopyMathMLAsText",
                                         "WMF2SVGCommand",
                                         "HTMLPreviewCommand",
                                         "MathJaxScript",
                                         "Misc/ImportCrossReferences",
                                         "Misc/StandardiseDirectCharacterFormatting",
                                         "ImportFontSubstitutionMethod",
                                         "ImportRemovePageBreaks",
                                         "ApplyDefaultsToParagraphStyles"};
    for (const char* known : kKnown)
        if (name == known)
            return true;
    return false;
}

wxString qbRichTextSpecialObjectTemplates::GetDocumentText(const wxString&) const
{
    // The project's media and code documents are the named files; until those kinds of document
    // exist a name finds nothing.
    return wxString();
}
