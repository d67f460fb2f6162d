/*
 * Connects the rich text editor's live spell checking to the program's own engine, settings and
 * current project. Marking and suggestions are forwarded to the engine, and marking is turned into
 * removal of marks when no dictionary is usable. The menu handlers send a word to the project's
 * list, the personal list, the engine's ignore list or a web search. The engine and settings are
 * borrowed pointers and may be null, which each method using them checks.
 */
#include "app/spelling/qbRichTextActiveSpellCheck.h"

#include "app/settings/qbSettings.h"
#include "documents/qbMySpellInterface.h"
#include "foundation/MenuHelpers.h"
#include "foundation/TextConversions.h"
#include "framework/tsProjectManager.h"
#include "project/qbProject.h"

#include <wx/menu.h>

#include <wx/log.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/translation.h>
#include <wx/utils.h>

qbRichTextActiveSpellCheck::qbRichTextActiveSpellCheck()
{
    m_mode = ModeDelayed;
}

bool qbRichTextActiveSpellCheck::UpdateMarks(wxRichTextParagraphLayoutBox* buffer,
                                             wxRichTextParagraphLayoutBox* focus, long caret, bool checkWords,
                                             bool flag, const wxRichTextRange& range,
                                             wxRichTextRange& changed)
{
    if (!m_engine)
        return false;
    // Only a request to check words needs a dictionary; a call that merely clears marks goes
    // straight through to the engine.
    if (checkWords && (!m_missingDictionary.empty() || !m_engine->IsEngineReady())) {
        // Every word would count as wrong: the marks go instead.
        if (!m_missingDictionaryReported) {
            // Marking runs again and again, so this flag limits the warning to one for the life of
            // the object. A message set through SetMissingDictionaryMessage takes precedence over
            // the general text.
            m_missingDictionaryReported = true;
            wxLogWarning(m_missingDictionary.empty()
                             ? _("Sorry, the spelling dictionary could not be loaded: "
                                 "spelling is not checked.")
                             : m_missingDictionary);
        }
        checkWords = false;
        flag = true;
    }
    return m_engine->UpdateSpellingMarks(buffer, focus, caret, checkWords, flag, range, changed);
}

wxArrayString qbRichTextActiveSpellCheck::SuggestFor(const wxString& word)
{
    return m_engine ? m_engine->SuggestWords(word) : wxArrayString();
}

bool qbRichTextActiveSpellCheck::OnRecheckCommand(wxRichTextCtrl*, wxCommandEvent&)
{
    return true;
}

bool qbRichTextActiveSpellCheck::ShowSpellingOptions(wxRichTextCtrl*, wxCommandEvent&)
{
    // The program has no preferences dialog yet; the menu leaves the item out meanwhile.
    return false;
}

wxMenu* qbRichTextActiveSpellCheck::CreateSpellingMenu(wxRichTextActiveSpellCheckHelper* helper,
                                                       wxMenu* normalMenu)
{
    // The base class builds the full menu; this override only takes the options item out of it.
    wxMenu* menu = wxRichTextActiveSpellCheck::CreateSpellingMenu(helper, normalMenu);
    // An item that could not open anything is not offered, nor the separator before it.
    if (menu->FindItem(ID_OPTIONS)) {
        // The count is read once, which is sound because the loop breaks straight after removing
        // the separator that shifts the positions.
        const size_t count = menu->GetMenuItemCount();
        for (size_t i = 0; i < count; ++i) {
            if (menu->FindItemByPosition(i)->GetId() != ID_OPTIONS)
                continue;
            if (i > 0 && menu->FindItemByPosition(i - 1)->IsSeparator())
                menu->Destroy(menu->FindItemByPosition(i - 1));
            break;
        }
        // Removed by id, since its position may have moved by one.
        menu->Destroy(ID_OPTIONS);
    }
    return menu;
}

bool qbRichTextActiveSpellCheck::AddWordFromMenu(wxRichTextCtrl* control, const wxString& word)
{
    tsProjectManager* manager = tsProjectManager::Get();
    auto* project = manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
    if (!project || project->IsReadOnly())
        return true;
    enum
    {
        ID_PROJECT_LIST = 30750,
        ID_PERSONAL_LIST = 30751
    };
    // 0 asks the user, 1 means the project list, and any other value means the personal list.
    // Missing settings count as 0.
    const int mode = m_settings ? m_settings->m_spellCheckExceptionsMode : 0;
    bool toProject = mode == 1;
    if (mode == 0) {
        if (!control)
            return false;
        auto* choice = new wxMenu;
        choice->Append(ID_PROJECT_LIST, _("Project"));
        choice->Append(ID_PERSONAL_LIST, _("Global"));
        const int chosen = wxModalMenu(control, choice).GetSelectedCommand();
        // Dismissing the menu yields neither id, so nothing is added and false is returned.
        if (chosen != ID_PROJECT_LIST && chosen != ID_PERSONAL_LIST)
            return false;
        toProject = chosen == ID_PROJECT_LIST;
    }
    wxString added = word;
    // Turns the typographic apostrophe into the plain one, so a word typed with either form is
    // stored the same way. IgnoreWordFromMenu does likewise.
    added.Replace(wxS("\u2019"), wxS("'"));
    if (toProject)
        return qbMySpellInterface::AddToSpellingWordList(project, added, true);
    if (m_engine)
        m_engine->AddPersonalWord(added);
    return true;
}

bool qbRichTextActiveSpellCheck::IgnoreWordFromMenu(wxRichTextCtrl*, const wxString& word)
{
    if (m_engine) {
        wxString ignored = word;
        ignored.Replace(wxS("\u2019"), wxS("'"));
        m_engine->GetAlwaysIgnore().Add(ignored);
    }
    return true;
}

// Puts the translated "define" before the word, so "ice cream" starts as "define ice cream" in
// English, then replaces each "$TEXT$" in the command with the encoded query. A command without
// that marker comes back unchanged.
wxString qbRichTextActiveSpellCheck::WebSearchURL(const wxString& command, const wxString& word)
{
    wxString query = _("define") + wxS(" ") + word;
    // Tabs, line breaks and U+001D become spaces first, so they are treated like the ordinary
    // spaces below.
    query.Replace(wxS("\t"), wxS(" "));
    query.Replace(wxS("\n"), wxS(" "));
    query.Replace(wxS("\u001D"), wxS(" "));
    query = URLEncodeReserved(query);
    // Comes after the encoding so that the plus signs added here are not themselves encoded.
    query.Replace(wxS(" "), wxS("+"));
    wxString url = command;
    url.Replace(wxS("$TEXT$"), query);
    return url;
}

bool qbRichTextActiveSpellCheck::SearchWebForWord(wxRichTextCtrl*, const wxString& word)
{
    // With no search command set, the request counts as handled and no browser opens.
    if (m_webSearchCommand.empty())
        return true;
    wxLaunchDefaultBrowser(WebSearchURL(m_webSearchCommand, word));
    return true;
}

bool qbRichTextActiveSpellCheck::OnWordListChanged(wxRichTextCtrl* control, const wxString&)
{
    MarkAllControls(control);
    return true;
}
