/*
 * Joins a label with its shortcut key and chooses which translated label to show, using the
 * current locale to tell a missing translation from plain English.
 */
#include "foundation/MenuLabels.h"

#include <wx/intl.h>
#include <wx/translation.h>

wxString MakeMenuLabel(const wxString& text, const wxString& key, const wxString&)
{
    if (key.empty())
        return text;
    return text + wxT('\t') + key;
}

namespace {

bool SpeaksEnglishOrNothing()
{
    // Without a locale object the language counts as unknown, which is treated like English.
    const wxLocale* locale = wxGetLocale();
    const int language = locale ? locale->GetLanguage() : wxLANGUAGE_UNKNOWN;
    return language == wxLANGUAGE_ENGLISH || language == wxLANGUAGE_ENGLISH_UK ||
           language == wxLANGUAGE_ENGLISH_US || language == wxLANGUAGE_UNKNOWN;
}

} // namespace

wxString GetTranslatedMenuLabel(const wxString& labelWithKey, const wxString& labelWithoutKey)
{
    const wxString translated = wxGetTranslation(labelWithKey);
    // wxGetTranslation returns its input when it finds nothing, so a translation identical to the
    // source also counts as missing.
    if (translated == labelWithKey && !SpeaksEnglishOrNothing())
        return wxGetTranslation(labelWithoutKey);
    return translated;
}
