/*
 * Carries advanced settings from a generic property list to the objects that act on them, and adds
 * checks and choice lists for the entries that need more than the base class gives. A single
 * change arrives through OnSettingChanged, while PushLoadedValues replays a fixed set of names;
 * both end in Push, which picks the target by the setting's exact name. The literal names are the
 * shared key, so a spelling that differs between two places makes a setting silently do nothing.
 * One routine judges the display scale, both when a value is proposed and when it is pushed.
 */
#include "app/settings/qbAdvancedSettingsDocument.h"

#include "app/MainFrameAccess.h"
#include "app/qbQuobeApp.h"
#include "app/settings/qbSettings.h"
#include "documents/RichTextLinks.h"
#include "foundation/TextConversions.h"
#include "framework/tsDocumentLoadGuard.h"
#include "framework/tsProjectManager.h"
#include "mainframe/qbBookErrorWindow.h"
#include "mainframe/qbMainFrame.h"
#include "mainframe/qbOutputWindow.h"
#include "richtextutils/wxRichTextCtrlEx.h"
#include "richtextutils/wxRichTextStyleListBoxEnh.h"
#include "ui/wxStringTable.h"

#include <wx/sysopt.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbAdvancedSettingsDocument, wxAdvancedSettingsDocument);

namespace {

// Null when there is no application object as well as when it has no settings, so callers test the
// result before storing into it.
qbSettings* AppSettings()
{
    qbQuobeApp* app = qbGetQuobeApp();
    return app ? app->GetSettings() : nullptr;
}

} // namespace

bool qbAdvancedSettingsDocument::ValidateDisplayScale(tlProperty* property)
{
    if (!property)
        return false;
    const wxString text = property->GetValue().GetString();
    // The match is exact: blanks around the word or other capitals send the text on to the numeric
    // test.
    if (text == wxS("(auto)"))
        return false;
    const double scale = StringToDouble(text);
    // The lower bound is exclusive and the upper one inclusive: 0.2 is replaced, 0.25 and 10 are
    // kept, 10.5 is replaced. Because the test names the accepted range, a NaN, which fails both
    // comparisons, is replaced too.
    if (scale > 0.2 && scale <= 10.0)
        return false;
    property->GetValue() = wxString(wxS("1"));
    return true;
}

// A name without a branch is ignored. Targets reached through a pointer are tested first; when one
// is missing, the value is dropped here, not queued for later.
void qbAdvancedSettingsDocument::Push(tlProperty* property)
{
    const wxString name = property->GetName();
    const wxVariant& value = property->GetValue();
    qbSettings* settings = AppSettings();
    if (name == wxS("Caret width")) {
        wxSystemOptions::SetOption(wxS("rtc.caret.width"), static_cast<int>(value.GetLong()));
    } else if (name == wxS("Compress projects")) {
        if (settings)
            settings->m_compressProjects = value.GetBool();
    } else if (name == wxS("Font substitution table")) {
        if (settings)
            settings->m_fontSubstitutionTableName = value.GetString();
    } else if (name == wxS("Font substitution table (import)")) {
        if (settings)
            settings->m_fontSubstitutionTableNameFileImport = value.GetString();
    } else if (name == wxS("Extra find and replace symbols")) {
        qbSettings::SetExtraFindSymbols(value.GetString());
    } else if (name == wxS("Custom display scale")) {
        // Nothing is forwarded for this setting. The property itself is corrected, so a pushed
        // "25" leaves "1" in the list.
        ValidateDisplayScale(property);
    } else if (name == wxS("Prompt to save documents")) {
        if (tsProjectManager* manager = tsProjectManager::Get())
            manager->SetPromptToSaveDocuments(value.GetBool());
    } else if (name == wxS("Maximum number of open tabs")) {
        if (tsProjectManager* manager = tsProjectManager::Get())
            manager->SetMaximumOpenTabs(static_cast<int>(value.GetLong()));
    } else if (name == wxS("Use coloured error list")) {
        if (qbMainFrame* frame = GetMainFrame()) {
            if (qbOutputWindow* output = frame->GetOutputWindow())
                output->SetColouredErrorList(value.GetBool());
        }
    } else if (name == wxS("Auto-show error details")) {
        qbBookErrorSettings::Get().autoShowErrorDetails = value.GetBool();
    } else if (name == wxS("Editor line height")) {
        wxRichTextCtrlEx::SetPixelsPerScrollLine(static_cast<int>(value.GetLong()));
    } else if (name == wxS("Cache documents")) {
        tsDocumentLoadGuard::SetKeepDocumentsLoaded(value.GetBool());
    } else if (name == wxS("Large list text")) {
        wxRichTextStyleListBoxEnh::SetLargeListText(value.GetBool());
    } else if (name == wxS("Suggest new bookmark names")) {
        SetSuggestNewBookmarkNames(value.GetBool());
    }
}

// The base class has the first word, and its message is returned unchanged. The scale test comes
// after it and applies to a single setting.
wxString qbAdvancedSettingsDocument::GetValueProblem(const tlProperty* property, const wxVariant& value) const
{
    const wxString problem = wxAdvancedSettingsDocument::GetValueProblem(property, value);
    if (!problem.empty() || !property || property->GetName() != wxS("Custom display scale"))
        return problem;
    // ValidateDisplayScale overwrites what it rejects, so it is run on a copy and the real
    // property keeps its value. Blanks are stripped first: " 1.25 " passes, while "12" would be
    // turned into "1" and is therefore reported.
    tlProperty trial(*property);
    trial.GetValue() = value.MakeString().Strip(wxString::both);
    if (ValidateDisplayScale(&trial))
        return wxString::Format(_("Sorry, \"%s\" takes a scale above 0.2 and up to 10, such as 1.25, or (auto); "
                                  "\"%s\" is not one."),
                                property->GetDisplayName(), value.MakeString());
    return wxString();
}

bool qbAdvancedSettingsDocument::OnSettingChanged(wxAdvancedSettingsData*, tlProperty* property)
{
    if (property)
        Push(property);
    return true;
}

void qbAdvancedSettingsDocument::PushLoadedValues()
{
    // Each name has to match a branch in Push. A setting given a new branch there must also be
    // listed here if its stored value is to reach its component through this method.
    static const wxChar* const loaded[] = {wxS("Editor line height"),
                                           wxS("Caret width"),
                                           wxS("Cache documents"),
                                           wxS("Extra find and replace symbols"),
                                           wxS("Maximum number of open tabs"),
                                           wxS("Prompt to save documents"),
                                           wxS("Large list text"),
                                           wxS("Suggest new bookmark names")};
    for (const wxChar* name : loaded) {
        // A name that the property list does not define is skipped, and the component keeps the
        // value it had.
        if (tlProperty* property = GetProperties().FindProperty(name))
            Push(property);
    }
}

wxArrayString qbAdvancedSettingsDocument::GetChoices(wxAdvancedSettingsData* data, tlProperty* property)
{
    if (!property)
        return wxArrayString();
    const wxString name = property->GetName();
    if (name == wxS("Font substitution table") || name == wxS("Font substitution table (import)")) {
        wxArrayString choices;
        qbQuobeApp* app = qbGetQuobeApp();
        if (app)
            choices = app->GetStringTables().GetTableNames();
        // Inserted after the table names are fetched, so "(none)" comes first and is still offered
        // when there is no application to ask.
        choices.Insert(wxS("(none)"), 0);
        property->SetChoices(choices);
        return choices;
    }
    if (name == wxS("HTML preview command")) {
        // No outside HTML viewer is registered on this platform yet.
        wxArrayString choices;
        choices.Add(wxS("(none)"));
        property->SetChoices(choices);
        return choices;
    }
    return wxAdvancedSettingsDocument::GetChoices(data, property);
}
