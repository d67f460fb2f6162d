/*
 * Runs a help query through a set of handlers and merges what they find into one ordered list. The
 * manager passes the query to its handlers in turn, sorts the shared result list by group, score
 * and title, and hands an activated item back to the handler it came from. Handlers hold the
 * on/off switches of their categories and subcategories, while the manager loads and saves them
 * through the config object. InitCategories must have filled a handler's category list before
 * switches are set or loaded, because the setters only change entries that exist. The free
 * functions prepare the query, split it into words and score texts against it.
 */
#include "tools/help/MultiHelp.h"

#include "tools/help/HtmlHelpWords.h"

#include <wx/confbase.h>
#include <wx/html/htmlwin.h>

#include <algorithm>
#include <cwchar>

wxIMPLEMENT_ABSTRACT_CLASS(wxMultiHelpHandler, wxObject);

// Works character by character over the source, so the ampersand of an entity just written isn't
// escaped again. Quotes stay as they are, which suits text between tags but not attribute values.
wxString wxMultiHelpEscape(const wxString& text)
{
    wxString escaped;
    escaped.reserve(text.length());
    for (wxUniChar c : text) {
        if (c == '&')
            escaped += wxT("&amp;");
        else if (c == '<')
            escaped += wxT("&lt;");
        else if (c == '>')
            escaped += wxT("&gt;");
        else
            escaped += c;
    }
    return escaped;
}

wxString wxMultiHelpPrepareTerm(const wxString& query, int flags)
{
    wxString term = query;
    if (!(flags & wxMULTIHELP_MATCH_CASE))
        term.MakeLower();
    // Removes one pair of enclosing quotes, so that "open file" typed in quotes is compared as the
    // bare phrase. The length check keeps a lone quote from counting as both ends of a pair; two
    // quotes alone give an empty term.
    if (term.length() > 1 && term[0] == '"' && term.Last() == '"')
        term = term.Mid(1, term.length() - 2);
    return term;
}

wxArrayString wxMultiHelpQueryWords(const wxString& term, wxHtmlHelpLanguageManager* languages,
                                    const wxString& language)
{
    wxArrayString words;
    wxHtmlHelpSplitWords(term, words);
    if (languages) {
        // Has to come before NormaliseWords, which leaves the words untouched while no language is
        // set. The manager stays on this language after the call.
        languages->SetLanguage(language);
        languages->NormaliseWords(words);
    } else {
        for (wxString& word : words)
            word.MakeLower();
    }
    return words;
}

// Counts substrings, not whole words, and compares case exactly, so the caller brings the texts to
// the case of the words. For the term "open file", the primary text "open file dialog" and the
// secondary text "how to open a file", each word scores 2 + 1 and the phrase adds 2 for the
// primary text only, which makes 8.
int wxMultiHelpScore(const wxString& term, const wxArrayString& words, const wxString& primary,
                     const wxString& secondary)
{
    int score = 0;
    for (const wxString& word : words) {
        if (primary.Find(word) != wxNOT_FOUND)
            score += 2;
        if (secondary.Find(word) != wxNOT_FOUND)
            score += 1;
    }
    // With a single word the phrase would be that word again and count twice.
    if (words.size() > 1) {
        if (primary.Find(term) != wxNOT_FOUND)
            score += 2;
        if (secondary.Find(term) != wxNOT_FOUND)
            score += 1;
    }
    return score;
}

bool wxMultiHelpHandler::GetInitialSubcategoryState(const wxString&, const wxString&) const
{
    return true;
}

// Builds the list anew from the names the handler reports. Switches changed earlier fall back to
// their initial state, and pointers from FindCategory become invalid.
void wxMultiHelpHandler::InitCategories()
{
    m_categories.clear();
    wxArrayString names;
    GetCategories(names);
    for (const wxString& name : names) {
        wxMultiHelpSearchCategory category(name, true);
        wxArrayString subcategories;
        GetSubcategories(name, subcategories);
        for (const wxString& subcategory : subcategories)
            category.AddSubcategory(subcategory, GetInitialSubcategoryState(name, subcategory));
        // The list receives a copy, so the subcategories have to be added before this.
        m_categories.push_back(category);
    }
}

// The title is escaped because it is plain text: a title such as "a < b" would otherwise be read
// as markup.
wxString wxMultiHelpHandler::GetItemHtml(wxMultiHelpSearchItem& item)
{
    return wxMultiHelpEscape(item.GetTitle());
}

wxMultiHelpSearchCategory* wxMultiHelpHandler::FindCategory(const wxString& name)
{
    for (wxMultiHelpSearchCategory& category : m_categories) {
        if (category.GetName() == name)
            return &category;
    }
    return nullptr;
}

const wxMultiHelpSearchCategory* wxMultiHelpHandler::FindCategory(const wxString& name) const
{
    // The cast selects the non-const overload; without it this method would call itself without
    // end.
    return const_cast<wxMultiHelpHandler*>(this)->FindCategory(name);
}

bool wxMultiHelpHandler::SetCategoryEnabled(const wxString& category, bool enabled)
{
    wxMultiHelpSearchCategory* found = FindCategory(category);
    if (!found)
        return false;
    found->SetEnabled(enabled);
    return true;
}

bool wxMultiHelpHandler::SetSubcategoryEnabled(const wxString& category, const wxString& subcategory, bool enabled)
{
    wxMultiHelpSearchCategory* found = FindCategory(category);
    if (!found)
        return false;
    // Names and states are matched by index, so the position found among the names also selects
    // the state.
    const int index = found->GetSubcategoryNames().Index(subcategory, true);
    if (index == wxNOT_FOUND)
        return false;
    found->GetSubcategoryStates()[index] = enabled ? 1 : 0;
    return true;
}

bool wxMultiHelpHandler::IsCategoryEnabled(const wxString& category) const
{
    const wxMultiHelpSearchCategory* found = FindCategory(category);
    return found && found->GetEnabled();
}

// Looks at the subcategory's own switch only. It can be on while its category is off, so a caller
// that needs both has to ask for both. Unknown names count as off.
bool wxMultiHelpHandler::IsSubcategoryEnabled(const wxString& category, const wxString& subcategory) const
{
    wxMultiHelpSearchCategory* found = const_cast<wxMultiHelpHandler*>(this)->FindCategory(category);
    if (!found)
        return false;
    const int index = found->GetSubcategoryNames().Index(subcategory, true);
    return index != wxNOT_FOUND && found->GetSubcategoryStates()[index] != 0;
}

// Used by LoadOptions for a category that has no entry in the config; the subcategory version
// below serves the same purpose.
bool wxMultiHelpHandler::GetDefaultCategoryEnabled(const wxString&) const
{
    return true;
}

bool wxMultiHelpHandler::GetDefaultSubcategoryEnabled(const wxString&, const wxString&) const
{
    return true;
}

bool wxMultiHelpHandler::OnLinkClicked(wxWindow*, wxMultiHelpSearchItem*, wxHtmlLinkEvent&)
{
    return false;
}

bool wxMultiHelpHandler::OnSingleResult(wxMultiHelpSearchItem&, wxWindow*)
{
    return false;
}

bool wxMultiHelpHandler::OnResultSelected(wxMultiHelpSearchItem&, wxWindow*)
{
    return false;
}

wxMultiHelpManager::~wxMultiHelpManager() = default;

// The handlers share one list and add to it in turn, so the order of m_handlers decides between
// items that compare equal. The flags are those of the caller; the stored m_flags are not
// consulted. The result is true even when nothing was found.
bool wxMultiHelpManager::Search(const wxString& query, int flags, wxMultiHelpItemList& results)
{
    results.clear();
    for (const auto& handler : m_handlers)
        handler->Search(query, results, flags);
    SortResults(results);
    return true;
}

void wxMultiHelpManager::SortResults(wxMultiHelpItemList& results)
{
    // A stable sort through the virtual comparison: equal items keep the order their handlers
    // gave them.
    std::stable_sort(results.begin(), results.end(),
                     [this](const std::unique_ptr<wxMultiHelpSearchItem>& a,
                            const std::unique_ptr<wxMultiHelpSearchItem>& b) { return CompareItems(*a, *b) < 0; });
}

// Lower groups come first, then higher scores, then titles without regard to case. An item of
// group 0 with score 3 stands before one of group 1 with score 9, but within one group the 9
// leads. Titles that differ only in case give 0, which leaves their order to the stable sort.
int wxMultiHelpManager::CompareItems(const wxMultiHelpSearchItem& a, const wxMultiHelpSearchItem& b)
{
    if (a.GetGroup() != b.GetGroup())
        return a.GetGroup() < b.GetGroup() ? -1 : 1;
    if (a.GetScore() != b.GetScore())
        return a.GetScore() > b.GetScore() ? -1 : 1;
    return wcscasecmp(a.GetTitle().wc_str(), b.GetTitle().wc_str());
}

bool wxMultiHelpManager::ActivateItem(wxMultiHelpSearchItem& item, wxWindow* window)
{
    return item.GetHandler() && item.GetHandler()->ActivateItem(item, window);
}

// The switches go into categories the handlers already have; the setters' results are ignored, so
// a stored value for an unknown category has no effect. Without a config nothing changes and the
// result is false.
bool wxMultiHelpManager::LoadOptions()
{
    if (!m_config)
        return false;
    // SetPath changes where relative keys are looked up for every user of this config object, so
    // the old path is put back at the end.
    const wxString oldPath = m_config->GetPath();
    m_config->SetPath(m_configPath);
    m_flags = 0;
    if (m_config->ReadBool(wxT("MatchWholeWord"), false))
        m_flags |= wxMULTIHELP_MATCH_WHOLE_WORD;
    if (m_config->ReadBool(wxT("MatchCase"), false))
        m_flags |= wxMULTIHELP_MATCH_CASE;

    // Counts the category and subcategory switches that are on or have no entry; the two match
    // flags don't take part.
    int on = 0;
    auto read = [&](const wxString& key, bool fallback) {
        // A missing entry counts as on even if its fallback is false. A fresh config therefore
        // keeps the handlers' defaults and never triggers the reset below.
        if (!m_config->HasEntry(key)) {
            ++on;
            return fallback;
        }
        const bool value = m_config->ReadBool(key, fallback);
        if (value)
            ++on;
        return value;
    };
    for (const auto& handler : m_handlers) {
        wxArrayString categories;
        handler->GetCategories(categories);
        for (const wxString& category : categories) {
            handler->SetCategoryEnabled(category, read(category, handler->GetDefaultCategoryEnabled(category)));
            wxArrayString subcategories;
            handler->GetSubcategories(category, subcategories);
            for (const wxString& subcategory : subcategories) {
                // The key joins both names, for example "Topics_Guide" for the subcategory Guide
                // of Topics. SaveOptions has to build it the same way.
                handler->SetSubcategoryEnabled(
                    category, subcategory,
                    read(category + wxT("_") + subcategory, handler->GetDefaultSubcategoryEnabled(category, subcategory)));
            }
        }
    }
    // Reached only when each switch has an entry and each entry is false; one that is on or
    // missing is enough to keep the loaded states. The reset changes the handlers, not the config,
    // which keeps the old values until SaveOptions runs.
    if (on == 0) {
        // Every stored switch off would search nothing at all.
        for (const auto& handler : m_handlers) {
            wxArrayString categories;
            handler->GetCategories(categories);
            for (const wxString& category : categories) {
                handler->SetCategoryEnabled(category, true);
                wxArrayString subcategories;
                handler->GetSubcategories(category, subcategories);
                for (const wxString& subcategory : subcategories)
                    handler->SetSubcategoryEnabled(category, subcategory, true);
            }
        }
    }
    m_config->SetPath(oldPath);
    return true;
}

// Mirrors LoadOptions key by key, so a new option has to be added to both.
bool wxMultiHelpManager::SaveOptions()
{
    if (!m_config)
        return false;
    const wxString oldPath = m_config->GetPath();
    m_config->SetPath(m_configPath);
    m_config->Write(wxT("MatchWholeWord"), (m_flags & wxMULTIHELP_MATCH_WHOLE_WORD) != 0);
    m_config->Write(wxT("MatchCase"), (m_flags & wxMULTIHELP_MATCH_CASE) != 0);
    for (const auto& handler : m_handlers) {
        wxArrayString categories;
        handler->GetCategories(categories);
        for (const wxString& category : categories) {
            // Writes false for a category the handler reports but hasn't set up through
            // InitCategories. The key doesn't contain the handler's name, so two handlers with a
            // category of the same name would share one entry.
            m_config->Write(category, handler->IsCategoryEnabled(category));
            wxArrayString subcategories;
            handler->GetSubcategories(category, subcategories);
            for (const wxString& subcategory : subcategories)
                m_config->Write(category + wxT("_") + subcategory,
                                handler->IsSubcategoryEnabled(category, subcategory));
        }
    }
    m_config->SetPath(oldPath);
    return true;
}

wxMultiHelpHandler* wxMultiHelpManager::FindHandler(const wxString& name) const
{
    for (const auto& handler : m_handlers) {
        if (handler->GetName() == name)
            return handler.get();
    }
    return nullptr;
}

// The first handler that claims the category wins, so a later one claiming the same name isn't
// reached through the manager's setters.
wxMultiHelpHandler* wxMultiHelpManager::FindHandlerForCategory(const wxString& category) const
{
    for (const auto& handler : m_handlers) {
        if (handler->HandlesCategory(category))
            return handler.get();
    }
    return nullptr;
}

// False either when no handler claims the category or when the handler that does has no such entry
// in its list.
bool wxMultiHelpManager::SetCategoryEnabled(const wxString& category, bool enabled)
{
    wxMultiHelpHandler* handler = FindHandlerForCategory(category);
    return handler && handler->SetCategoryEnabled(category, enabled);
}

bool wxMultiHelpManager::SetSubcategoryEnabled(const wxString& category, const wxString& subcategory, bool enabled)
{
    wxMultiHelpHandler* handler = FindHandlerForCategory(category);
    return handler && handler->SetSubcategoryEnabled(category, subcategory, enabled);
}

// Passes the item on to the manager, which finds its handler; without a manager the result is
// false.
bool wxMultiHelpSearchResults::ActivateItem(wxMultiHelpSearchItem& item, wxWindow* window)
{
    return m_manager && m_manager->ActivateItem(item, window);
}
