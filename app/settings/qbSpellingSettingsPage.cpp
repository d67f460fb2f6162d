/*
 * Builds the spelling preferences page and carries the chosen dictionary language between the list
 * and the dictionary manager. The constructor lays out the controls and fills the language list,
 * and TransferDataToWindow then selects the manager's current language and remembers it in
 * m_languageAtFill. On confirmation TransferDataFromWindow compares the list with that remembered
 * name, asks the manager for another dictionary only when the two differ, and StoreLanguage
 * records the result. The two buttons open dialogs that work directly on the manager and the
 * engine, and an import refills the list afterwards.
 */
#include "app/settings/qbSpellingSettingsPage.h"

#include "app/qbQuobeApp.h"
#include "app/settings/qbAppValues.h"
#include "app/settings/qbSettings.h"
#include "app/spelling/qbAddDictionaryDialog.h"
#include "app/spelling/qbDictionaryManager.h"
#include "app/spelling/qbPersonalDictionaryDialog.h"
#include "documents/qbMySpellInterface.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

namespace {

const int Border = 5;

} // namespace

qbSpellingSettingsPage::qbSpellingSettingsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config,
                                               qbDictionaryManager* manager, wxSpellCheckEngineInterface* engine)
    : qbSettingsPageBase(parent, settings, config), m_manager(manager), m_engine(engine)
{
    // Each service is filled in separately, so a caller may pass a manager of its own and still
    // get the application's engine. Without an application either pointer can stay null, which is
    // why the code below tests both before use.
    if (qbQuobeApp* app = qbGetQuobeApp()) {
        if (!m_manager)
            m_manager = &app->GetDictionaryManager();
        if (!m_engine)
            m_engine = app->GetSpellEngine();
    }
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    const int flags = wxLEFT | wxRIGHT | wxTOP;

    AddHeading(top, _("Language"));
    auto* languageRow = new wxBoxSizer(wxHORIZONTAL);
    languageRow->Add(new wxStaticText(this, wxID_ANY, _("Check &spelling in:")), 0,
                     wxALIGN_CENTER_VERTICAL | wxRIGHT, Border);
    m_language = new wxChoice(this, wxID_ANY);
    SetHelp(m_language, _("Select a language for checking spelling."));
    languageRow->Add(m_language, 1, wxALIGN_CENTER_VERTICAL);
    auto* import = new wxButton(this, wxID_ANY, _("&Import Dictionary..."));
    SetHelp(import, _("Click to import a new dictionary."));
    import->Bind(wxEVT_BUTTON, &qbSpellingSettingsPage::OnImportDictionary, this);
    import->Enable(m_manager != nullptr);
    languageRow->Add(import, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, Border);
    top->Add(languageRow, 0, wxEXPAND | wxALL, Border);
    // Leaves no row selected; TransferDataToWindow makes the first selection.
    RefreshDictionaryList(false);

    AddHeading(top, _("Options"));
    top->Add(new wxStaticText(this, wxID_ANY, _("Custom dictionary search &path:")), 0, flags, Border);
    m_searchPath = new wxTextCtrl(this, wxID_ANY);
    SetHelp(m_searchPath, _("Semi-colon separated folder names used when searching for dictionaries."));
    m_bindings.Text(m_searchPath, m_settings.m_dictionarySearchPath);
    top->Add(m_searchPath, 0, wxEXPAND | wxALL, Border);
    auto* modeRow = new wxBoxSizer(wxHORIZONTAL);
    modeRow->Add(new wxStaticText(this, wxID_ANY, _("Personal &dictionary mode:")), 0,
                 wxALIGN_CENTER_VERTICAL | wxRIGHT, Border);
    const wxString modes[] = {_("Global or project"), _("Project only"), _("Global only")};
    auto* mode = new wxChoice(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, modes);
    SetHelp(mode, _("When checking spelling, choose the exception dictionary for Add Word."));
    m_bindings.Selection(mode, m_settings.m_spellCheckExceptionsMode, 0);
    modeRow->Add(mode, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(modeRow, 0, wxALL, Border);
    auto* prompt = AddCheck(this, _("Spell-&check next document prompt"),
                            _("Check for the spell-checker to prompt for the next document."));
    m_bindings.Check(prompt, m_settings.m_spellCheckNextDocumentPrompt);
    top->Add(prompt, 0, wxALL, Border);
    auto* automaticRow = new wxBoxSizer(wxHORIZONTAL);
    auto* automatic =
        AddCheck(this, _("&Automatic spell checking"), _("Check to show possible errors as you type."));
    m_bindings.Check(automatic, m_settings.m_automaticSpellChecking);
    automaticRow->Add(automatic, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4 * Border);
    auto* immediate = AddCheck(this, _("&Immediate update"),
                               _("Check to update spelling highlighting as soon as a key is pressed."));
    m_bindings.Check(immediate, m_settings.m_automaticSpellCheckingImmediateUpdate);
    automaticRow->Add(immediate, 0, wxALIGN_CENTER_VERTICAL);
    top->Add(automaticRow, 0, wxALL, Border);

    AddHeading(top, _("Maintenance"));
    auto* edit = new wxButton(this, wxID_ANY, _("Edit &Personal Dictionary..."));
    SetHelp(edit, _("Click to edit your personal dictionary."));
    edit->Bind(wxEVT_BUTTON, &qbSpellingSettingsPage::OnEditPersonalDictionary, this);
    edit->Enable(m_engine != nullptr);
    top->Add(edit, 0, wxALL, Border);
    // Has to follow the last control, because the page's minimum size is computed from what the
    // sizer holds at this moment.
    GetSizer()->SetSizeHints(this);
}

// Rebuilds the list with "(none)" first and the manager's dictionaries after it. Clear drops the
// selection, so the chosen text is taken beforehand and looked up again by name, since row numbers
// may shift when a dictionary is added.
void qbSpellingSettingsPage::RefreshDictionaryList(bool keepSelection)
{
    const wxString chosen = keepSelection ? m_language->GetStringSelection() : wxString();
    m_language->Clear();
    m_language->Append(wxS("(none)"));
    if (m_manager) {
        for (const auto& dictionary : m_manager->GetDictionaries())
            m_language->Append(dictionary->GetName());
    }
    if (keepSelection)
        m_language->SetStringSelection(chosen);
}

bool qbSpellingSettingsPage::TransferDataToWindow()
{
    m_languageAtFill = m_manager ? m_manager->m_currentName : wxString(wxS("(none)"));
    // A name missing from the list would leave the earlier selection standing, and
    // TransferDataFromWindow could take that for a new choice. With no row selected it reads an
    // empty string and leaves the manager alone.
    if (!m_language->SetStringSelection(m_languageAtFill))
        m_language->SetSelection(wxNOT_FOUND);
    return qbSettingsPageBase::TransferDataToWindow();
}

bool qbSpellingSettingsPage::TransferDataFromWindow()
{
    qbSettingsPageBase::TransferDataFromWindow();
    const wxString chosen = m_language->GetStringSelection();
    // If the page was filled with "English" and "French" is now selected, the manager is asked for
    // "French" and the remembered name follows, so a second transfer without a further change does
    // not ask again.
    if (m_manager && !chosen.empty() && chosen != m_languageAtFill) {
        // "(none)" and a name no dictionary has leave the loaded dictionary in place.
        m_manager->SelectDictionary(m_engine, chosen);
        m_languageAtFill = chosen;
    }
    // Comes after the selection above, because it stores the manager's current name and not the
    // text of the list.
    StoreLanguage();
    return true;
}

void qbSpellingSettingsPage::StoreLanguage()
{
    // The preferences are stored when they are confirmed: the application's dictionary goes with them.
    qbQuobeApp* app = qbGetQuobeApp();
    // A page working on a manager of its own must not change the application's stored language. A
    // null manager fails this comparison too, so the dereference below needs no test.
    if (app && m_manager == &app->GetDictionaryManager())
        qbGetAppValues().m_dictionaryLanguage = m_manager->m_currentName;
}

void qbSpellingSettingsPage::OnImportDictionary(wxCommandEvent&)
{
    if (!m_manager)
        return;
    // The dialog installs along the search path as typed here, and may extend it.
    m_settings.m_dictionarySearchPath = m_searchPath->GetValue();
    qbAddDictionaryDialog dialog;
    if (qbQuobeApp* app = qbGetQuobeApp())
        dialog.SetServices(&m_settings, m_manager, m_engine, app->GetAppDir());
    else
        dialog.SetServices(&m_settings, m_manager, m_engine, wxString());
    dialog.Create(this);
    dialog.ShowModal();
    if (!dialog.m_added)
        return;
    // Keeps a language the user has picked but not yet confirmed, which refilling the list would
    // otherwise lose.
    RefreshDictionaryList(true);
    // ChangeValue sends no text event, so showing the possibly extended path does not look like
    // typing.
    m_searchPath->ChangeValue(m_settings.m_dictionarySearchPath);
    // The imported dictionary becomes both the selection and the remembered name, so confirming
    // the page sees no change of language unless the user picks another row.
    if (!dialog.m_addedName.empty() && m_language->SetStringSelection(dialog.m_addedName))
        m_languageAtFill = dialog.m_addedName;
}

void qbSpellingSettingsPage::OnEditPersonalDictionary(wxCommandEvent&)
{
    if (!m_engine)
        return;
    qbPersonalDictionaryDialog dialog(this, m_engine, 10000, _("Personal Dictionary"));
    dialog.ShowModal();
}
