/*
 * Moves the message window's settings between the qbSettings object, the configuration and the
 * global qbBookErrorSettings record. ApplyMessageWindowSettings fills the record and leaves a
 * callback in it that copies level and sort order back to the settings. StoreMessageWindowSettings
 * writes the record out, so it must come after Apply, or defaults would replace the user's values.
 */
#include "app/AppBuildMessageSettings.h"

#include "app/settings/qbSettings.h"
#include "mainframe/qbBookErrorWindow.h"
#include "project/ebEpubError.h"

#include <wx/confbase.h>

namespace {

wxString ColourKey(int severity)
{
    // Severity 2 gives "ErrorColour/ErrorColour2". Reading and writing both run from 1 to 4 and
    // must keep the same range.
    return wxString::Format(wxT("ErrorColour/ErrorColour%d"), severity);
}

} // namespace

ebEpubHints& GetProgramMessageHints()
{
    static ebEpubHints hints;
    return hints;
}

void ApplyMessageWindowSettings(qbSettings& settings, wxConfigBase& config)
{
    qbBookErrorSettings& window = qbBookErrorSettings::Get();
    window.verbosity = settings.m_verbosity;
    window.sortErrors = settings.m_sortErrors;
    window.autoShowErrorWindow = config.ReadBool(wxT("General/AutoShowErrorWindow"), window.autoShowErrorWindow);
    window.autoShowErrorDetails = settings.GetAdvancedSettingBool(wxT("Auto-show error details"));
    // A missing key keeps what the set holds.
    qbErrorColourSet& colours = window.colours;
    for (int severity = 1; severity <= 4; ++severity)
        colours.SetColour(severity, config.Read(ColourKey(severity), colours.GetColour(severity)));
    colours.SetEnabled(config.ReadBool(wxT("ErrorColour/Enabled"), colours.IsEnabled()));
    colours.SetFontSize(static_cast<int>(config.ReadLong(wxT("ErrorColour/FontSize"), colours.GetFontSize())));
    window.programHints = &GetProgramMessageHints();
    // The compile filters by the application's level: a level chosen in the window holds from then on.
    qbSettings* target = &settings;
    // The callback holds a plain pointer, so the settings object must outlive the record's use of
    // it.
    window.changed = [target] {
        target->m_verbosity = qbBookErrorSettings::Get().verbosity;
        target->m_sortErrors = qbBookErrorSettings::Get().sortErrors;
    };
}

void StoreMessageWindowSettings(qbSettings& settings, wxConfigBase& config)
{
    const qbBookErrorSettings& window = qbBookErrorSettings::Get();
    settings.m_verbosity = window.verbosity;
    settings.m_sortErrors = window.sortErrors;
    for (int severity = 1; severity <= 4; ++severity)
        config.Write(ColourKey(severity), window.colours.GetColour(severity));
    config.Write(wxT("ErrorColour/Enabled"), window.colours.IsEnabled());
    config.Write(wxT("ErrorColour/FontSize"), static_cast<long>(window.colours.GetFontSize()));
}
