#pragma once

// The three kinds of help the palette searches: the program's commands (from the shortcut list,
// with their keys), the options of the current project's build configuration (with their help
// text and value), and the pages of the installed manuals (through each manual's word index).

#include "tools/help/HtmlHelpSearchIndex.h"
#include "tools/help/MultiHelp.h"

#include <functional>

class wxShortcut;
class tlProperty;

// The record of the command the link names ("cmd:12", "runshortcut:12", "12"); null without one.
wxShortcut* FindShortcutForLink(const wxString& text);
// The option of the current configuration the link names ("config:Name"); null without one.
tlProperty* FindPropertyForLink(const wxString& text);
void StripTrailingFullStop(wxString& text);
// The current project's tag object the link names ("insertobject:Name", "editorobject:Name") placed
// in the editor of the book section chosen in the project outline; false without one of them.
bool InsertTagObjectForLink(const wxString& link);
// Up to its first sentence, at most 100 characters (then "...").
wxString ShortenHelpText(const wxString& text, bool stripFullStop);

// What the application does for the palette: run a command, edit its shortcut, show a manual page.
struct qbMultiHelpActions
{
    std::function<void(int commandId, wxWindow* window)> runCommand;
    std::function<void(wxShortcut& shortcut, wxWindow* window)> editShortcut;
    // A manual page by its location in its book.
    std::function<void(const wxString& page, wxWindow* window)> showPage;
    // Whether the bookshelf pane is shown: selecting a manual result then shows the page at once.
    std::function<bool()> isBookshelfShown;
    // The language of help, for word splitting and normalisation.
    std::function<wxString()> helpLanguage;
    wxHtmlHelpLanguageManager* languages = nullptr;

    static qbMultiHelpActions& Get();
};

class qbMultiHelpCommandHandler : public wxMultiHelpHandler
{
public:
    qbMultiHelpCommandHandler();

    bool HandlesCategory(const wxString& category) const override { return category == wxT("Commands"); }
    bool GetCategories(wxArrayString& categories) const override;
    bool GetSubcategories(const wxString&, wxArrayString&) const override { return false; }
    bool GetDefaultCategoryEnabled(const wxString&) const override { return false; }
    bool Search(const wxString& query, wxMultiHelpItemList& results, int flags) override;
    wxString GetItemHtml(wxMultiHelpSearchItem& item) override;
    bool ActivateItem(wxMultiHelpSearchItem& item, wxWindow* window) override;
    bool OnLinkClicked(wxWindow* window, wxMultiHelpSearchItem* item, wxHtmlLinkEvent& event) override;

private:
    wxString m_textColour;

    wxDECLARE_ABSTRACT_CLASS(qbMultiHelpCommandHandler);
};

class qbMultiHelpConfigurationHandler : public wxMultiHelpHandler
{
public:
    qbMultiHelpConfigurationHandler();

    bool HandlesCategory(const wxString& category) const override { return category == wxT("Configurations"); }
    bool GetCategories(wxArrayString& categories) const override;
    bool GetSubcategories(const wxString&, wxArrayString&) const override { return false; }
    bool GetDefaultCategoryEnabled(const wxString&) const override { return false; }
    bool Search(const wxString& query, wxMultiHelpItemList& results, int flags) override;
    wxString GetItemHtml(wxMultiHelpSearchItem& item) override;
    bool ActivateItem(wxMultiHelpSearchItem& item, wxWindow* window) override;

private:
    wxString m_textColour;

    wxDECLARE_ABSTRACT_CLASS(qbMultiHelpConfigurationHandler);
};

class qbMultiHelpManualHandler : public wxMultiHelpHandler
{
public:
    // The indexes live in the folder given.
    explicit qbMultiHelpManualHandler(const wxString& indexFolder = wxString());

    // A manual whose book exists; its title is the sub-category name. False when the file is
    // missing.
    bool AddManual(const wxString& bookPath, const wxString& title, const wxString& language,
                   const wxArrayInt& demotedIds = wxArrayInt());
    // The standard books in the program folder: the manual, the knowledge base and the tips.
    void InitManuals(const std::function<wxString(const wxString& name, wxString* language)>& locate,
                     const wxArrayInt& demotedIds);
    // Every manual's index brought up to date (rebuilt when forced). True.
    bool EnsureIndexes(bool force);

    bool HandlesCategory(const wxString& category) const override { return category == wxT("Manuals"); }
    bool GetCategories(wxArrayString& categories) const override;
    bool GetSubcategories(const wxString& category, wxArrayString& subcategories) const override;
    bool Search(const wxString& query, wxMultiHelpItemList& results, int flags) override;
    wxString GetItemHtml(wxMultiHelpSearchItem& item) override;
    bool ActivateItem(wxMultiHelpSearchItem& item, wxWindow* window) override;
    bool OnSingleResult(wxMultiHelpSearchItem& item, wxWindow* window) override;
    bool OnResultSelected(wxMultiHelpSearchItem& item, wxWindow* window) override;

    std::vector<std::unique_ptr<wxHtmlHelpIndex>>& GetManuals() { return m_manuals; }
    void SetIndexFolder(const wxString& folder) { m_indexFolder = folder; }
    // Off in tests, where no window may appear.
    void SetShowProgress(bool show) { m_showProgress = show; }

    // The score of a page with hits: occurrences, closeness of different words, title words;
    // -100 for a demoted page.
    static int ScorePage(const wxHtmlHelpIndexPage& page, const wxString& term, const wxArrayString& words,
                         const wxArrayInt& demotedIds, bool matchCase);
    // The score of a page by its title alone.
    static int ScoreTitle(const wxString& title, const wxString& term, const wxArrayString& words, bool matchCase);
    // The page's location from a result link, "help:<book>#zip:<page>".
    static wxString PageFromLink(const wxString& link);

    // The version every index is built for: an index built for another one is rebuilt.
    static constexpr int IndexVersion = 31305;

private:
    wxString m_textColour;
    wxString m_indexFolder;
    bool m_showProgress = true;
    std::vector<std::unique_ptr<wxHtmlHelpIndex>> m_manuals;

    wxDECLARE_ABSTRACT_CLASS(qbMultiHelpManualHandler);
};
