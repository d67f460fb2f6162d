#pragma once

// The help palette's search: one query runs over every registered handler (commands, options,
// manuals), each adding its results with a group and a score; the results are ordered by group,
// then score, then title, and a result's own handler carries out what choosing it means. Which
// categories are searched, and match case, persist in the configuration.

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxConfigBase;
class wxHtmlLinkEvent;
class wxHtmlHelpLanguageManager;
class wxMultiHelpHandler;
class wxWindow;

enum
{
    wxMULTIHELP_MATCH_CASE = 1,
    wxMULTIHELP_MATCH_WHOLE_WORD = 2
};

class wxMultiHelpSearchItem : public wxObject
{
public:
    wxMultiHelpSearchItem() = default;

    const wxString& GetLink() const { return m_link; }
    void SetLink(const wxString& link) { m_link = link; }
    const wxString& GetTitle() const { return m_title; }
    void SetTitle(const wxString& title) { m_title = title; }
    const wxString& GetCategory() const { return m_category; }
    void SetCategory(const wxString& category) { m_category = category; }
    const wxString& GetSubcategory() const { return m_subcategory; }
    void SetSubcategory(const wxString& subcategory) { m_subcategory = subcategory; }
    const wxString& GetCachedHtml() const { return m_cachedHtml; }
    void SetCachedHtml(const wxString& html) { m_cachedHtml = html; }
    void* GetOwnerData() const { return m_ownerData; }
    void SetOwnerData(void* data) { m_ownerData = data; }
    int GetGroup() const { return m_group; }
    void SetGroup(int group) { m_group = group; }
    int GetScore() const { return m_score; }
    void SetScore(int score) { m_score = score; }
    wxMultiHelpHandler* GetHandler() const { return m_handler; }
    void SetHandler(wxMultiHelpHandler* handler) { m_handler = handler; }

private:
    wxString m_link;
    wxString m_title;
    wxString m_category;
    wxString m_subcategory;
    wxString m_cachedHtml;
    void* m_ownerData = nullptr;
    int m_group = 0;
    int m_score = 0;
    wxMultiHelpHandler* m_handler = nullptr;
};

using wxMultiHelpItemList = std::vector<std::unique_ptr<wxMultiHelpSearchItem>>;

class wxMultiHelpSearchCategory : public wxObject
{
public:
    explicit wxMultiHelpSearchCategory(const wxString& name = wxString(), bool enabled = true)
        : m_name(name), m_enabled(enabled)
    {
    }

    const wxString& GetName() const { return m_name; }
    bool GetEnabled() const { return m_enabled; }
    void SetEnabled(bool enabled) { m_enabled = enabled; }
    const wxArrayString& GetSubcategoryNames() const { return m_subcategoryNames; }
    std::vector<int>& GetSubcategoryStates() { return m_subcategoryStates; }
    void AddSubcategory(const wxString& name, bool state)
    {
        m_subcategoryNames.Add(name);
        m_subcategoryStates.push_back(state ? 1 : 0);
    }

private:
    wxString m_name;
    bool m_enabled;
    wxArrayString m_subcategoryNames;
    std::vector<int> m_subcategoryStates;
};

class wxMultiHelpHandler : public wxObject
{
public:
    explicit wxMultiHelpHandler(const wxString& name) : m_name(name) {}

    virtual bool HandlesCategory(const wxString& category) const = 0;
    virtual bool GetCategories(wxArrayString& categories) const = 0;
    virtual bool GetSubcategories(const wxString& category, wxArrayString& subcategories) const = 0;
    virtual bool GetInitialSubcategoryState(const wxString& category, const wxString& subcategory) const;
    virtual void InitCategories();
    virtual bool Search(const wxString& query, wxMultiHelpItemList& results, int flags) = 0;
    // The title, escaped.
    virtual wxString GetItemHtml(wxMultiHelpSearchItem& item);
    virtual bool ActivateItem(wxMultiHelpSearchItem& item, wxWindow* window) = 0;
    virtual bool SetCategoryEnabled(const wxString& category, bool enabled);
    virtual bool SetSubcategoryEnabled(const wxString& category, const wxString& subcategory, bool enabled);
    // False for a category the handler has not built (before the palette's first refresh).
    virtual bool IsCategoryEnabled(const wxString& category) const;
    // The sub-category alone: the category's own switch is not looked at.
    virtual bool IsSubcategoryEnabled(const wxString& category, const wxString& subcategory) const;
    virtual bool GetDefaultCategoryEnabled(const wxString& category) const;
    virtual bool GetDefaultSubcategoryEnabled(const wxString& category, const wxString& subcategory) const;
    virtual wxMultiHelpSearchItem* CreateSearchItem() { return new wxMultiHelpSearchItem; }
    virtual bool OnLinkClicked(wxWindow* window, wxMultiHelpSearchItem* item, wxHtmlLinkEvent& event);
    // True when the handler dealt with the only result of a search.
    virtual bool OnSingleResult(wxMultiHelpSearchItem& item, wxWindow* window);
    virtual bool OnResultSelected(wxMultiHelpSearchItem& item, wxWindow* window);

    const wxString& GetName() const { return m_name; }
    const std::vector<wxMultiHelpSearchCategory>& GetCategoriesArray() const { return m_categories; }

private:
    wxMultiHelpSearchCategory* FindCategory(const wxString& name);
    const wxMultiHelpSearchCategory* FindCategory(const wxString& name) const;

    wxString m_name;
    std::vector<wxMultiHelpSearchCategory> m_categories;

    wxDECLARE_ABSTRACT_CLASS(wxMultiHelpHandler);
};

class wxMultiHelpManager : public wxObject
{
public:
    wxMultiHelpManager() = default;
    ~wxMultiHelpManager() override;

    // Takes ownership; handlers search in the order they were added.
    void AddHandler(wxMultiHelpHandler* handler) { m_handlers.emplace_back(handler); }
    const std::vector<std::unique_ptr<wxMultiHelpHandler>>& GetHandlers() const { return m_handlers; }

    // Replaces the results with every handler's, ordered. True.
    virtual bool Search(const wxString& query, int flags, wxMultiHelpItemList& results);
    virtual void SortResults(wxMultiHelpItemList& results);
    // Smaller group first, then higher score, then title without regard to case.
    virtual int CompareItems(const wxMultiHelpSearchItem& a, const wxMultiHelpSearchItem& b);
    virtual bool ActivateItem(wxMultiHelpSearchItem& item, wxWindow* window);

    // False without a configuration. A category or sub-category without a stored key takes its
    // handler's default; when every stored key is off, everything is searched.
    bool LoadOptions();
    bool SaveOptions();

    wxMultiHelpHandler* FindHandler(const wxString& name) const;
    wxMultiHelpHandler* FindHandlerForCategory(const wxString& category) const;
    bool SetCategoryEnabled(const wxString& category, bool enabled);
    bool SetSubcategoryEnabled(const wxString& category, const wxString& subcategory, bool enabled);

    int GetFlags() const { return m_flags; }
    void SetFlags(int flags) { m_flags = flags; }
    wxConfigBase* GetConfig() const { return m_config; }
    void SetConfig(wxConfigBase* config) { m_config = config; }
    const wxString& GetConfigPath() const { return m_configPath; }
    void SetConfigPath(const wxString& path) { m_configPath = path; }

private:
    std::vector<std::unique_ptr<wxMultiHelpHandler>> m_handlers;
    int m_flags = 0;
    wxConfigBase* m_config = nullptr;
    wxString m_configPath = wxT("MultiHelpOptions");
};

class wxMultiHelpSearchResults : public wxObject
{
public:
    wxMultiHelpItemList& GetItems() { return m_items; }
    void Clear() { m_items.clear(); }
    wxMultiHelpManager* GetManager() const { return m_manager; }
    void SetManager(wxMultiHelpManager* manager) { m_manager = manager; }
    // False without a manager.
    virtual bool ActivateItem(wxMultiHelpSearchItem& item, wxWindow* window);

private:
    wxMultiHelpItemList m_items;
    wxMultiHelpManager* m_manager = nullptr;
};

// The query as every handler reads it: lower case unless case is matched, a pair of enclosing
// quotation marks removed.
wxString wxMultiHelpPrepareTerm(const wxString& query, int flags);
// The term's words, split, lower-cased and normalised in the help language.
wxArrayString wxMultiHelpQueryWords(const wxString& term, wxHtmlHelpLanguageManager* languages,
                                    const wxString& language);
// The shared rule of the command and option handlers: 2 for every word in the primary text, 1 for
// every word in the secondary one, and with several words 2 and 1 more for the whole term.
int wxMultiHelpScore(const wxString& term, const wxArrayString& words, const wxString& primary,
                     const wxString& secondary);
// "&", "<" and ">" as entities.
wxString wxMultiHelpEscape(const wxString& text);
