/*
 * Exercises the help search from the framework's rules down to the scoring of a single manual
 * page. Handlers with fixed results are added to a wxMultiHelpManager, which collects and sorts
 * their items, passes activation back to them and keeps the category switches in an in-memory
 * configuration. The functions that prepare a query, score a command, shorten a help text and
 * score a manual page are called directly, so those tests need no manager and no index file. The
 * options tests depend on order: handlers are added, their categories are built and the
 * configuration is attached before anything is loaded or saved.
 */
#include "support/TestSupport.h"
#include "tools/help/HtmlHelpWords.h"
#include "tools/help/MultiHelpHandlers.h"
#include "tools/wxShortcutManager.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/memconf.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <string>

namespace {

// A handler of fixed results, for the framework's own rules.
class FixedHandler : public wxMultiHelpHandler
{
public:
    FixedHandler(const wxString& name, const wxString& category, const wxArrayString& subcategories,
                 bool defaultOn)
        : wxMultiHelpHandler(name), m_category(category), m_subcategories(subcategories), m_defaultOn(defaultOn)
    {
    }

    bool HandlesCategory(const wxString& category) const override { return category == m_category; }
    bool GetCategories(wxArrayString& categories) const override
    {
        categories.Add(m_category);
        return true;
    }
    bool GetSubcategories(const wxString&, wxArrayString& subcategories) const override
    {
        for (const wxString& name : m_subcategories)
            subcategories.Add(name);
        return true;
    }
    bool GetDefaultCategoryEnabled(const wxString&) const override { return m_defaultOn; }
    bool Search(const wxString&, wxMultiHelpItemList& results, int) override
    {
        // The query and the flags are ignored. Each call makes new items because the result list
        // owns them through unique_ptr, while m_items stays as the test set it.
        for (const auto& [title, group, score] : m_items) {
            auto item = std::make_unique<wxMultiHelpSearchItem>();
            item->SetTitle(title);
            item->SetGroup(group);
            item->SetScore(score);
            // The item carries the way back to its handler. Without it ActivateItem on the manager
            // returns false, as the orphan item in the first test shows.
            item->SetHandler(this);
            results.push_back(std::move(item));
        }
        return true;
    }
    bool ActivateItem(wxMultiHelpSearchItem& item, wxWindow*) override
    {
        m_activated = item.GetTitle();
        return true;
    }

    // Title, group and score of each result, in that order; the test fills them in before it
    // searches.
    std::vector<std::tuple<wxString, int, int>> m_items;
    wxString m_activated;

private:
    wxString m_category;
    wxArrayString m_subcategories;
    bool m_defaultOn;
};

// Joins the titles in list order with "|", so that one string comparison checks the order and the
// number of results together.
std::string Titles(const wxMultiHelpItemList& items)
{
    std::string titles;
    for (const auto& item : items)
        titles += (titles.empty() ? "" : "|") + item->GetTitle().utf8_string();
    return titles;
}

TEST(MultiHelpManager, ResultsGoByGroupThenScoreThenTitleWithoutCase)
{
    wxMultiHelpManager manager;
    auto* first = new FixedHandler(wxT("first"), wxT("One"), wxArrayString(), true);
    auto* second = new FixedHandler(wxT("second"), wxT("Two"), wxArrayString(), true);
    first->m_items = {{wxT("page"), 2, 500}, {wxT("Banana"), 1, 3}};
    second->m_items = {{wxT("apple"), 1, 3}, {wxT("command"), 0, 1}, {wxT("better"), 1, 4}};
    manager.AddHandler(first);
    manager.AddHandler(second);
    wxMultiHelpItemList results;
    // A leftover item goes into the list before the search. The expected titles have no room for
    // it, so Search must drop what the list held.
    results.push_back(std::make_unique<wxMultiHelpSearchItem>());
    ASSERT_TRUE(manager.Search(wxT("x"), 0, results));
    // The lower group comes first, so "command" (group 0) leads and "page" (group 2) is last in
    // spite of its score of 500. Within group 1 the higher score wins, 4 before 3. "apple" and
    // "Banana" tie at 3 and go by title; a comparison by character code would put the capital B
    // first.
    EXPECT_EQ("command|better|apple|Banana|page", Titles(results));

    EXPECT_TRUE(manager.ActivateItem(*results[1], nullptr));
    EXPECT_EQ("better", second->m_activated);
    wxMultiHelpSearchItem orphan;
    EXPECT_FALSE(manager.ActivateItem(orphan, nullptr));
    EXPECT_EQ(second, manager.FindHandler(wxT("second")));
    // Handler names are compared with case, unlike the titles in the sort.
    EXPECT_EQ(nullptr, manager.FindHandler(wxT("Second")));
    EXPECT_EQ(first, manager.FindHandlerForCategory(wxT("One")));
    EXPECT_FALSE(manager.SetCategoryEnabled(wxT("Three"), true));
}

// One handler is off by default and has no subcategories, the other is on and has two, so a test
// can tell a handler's default from a stored value.
class MultiHelpOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_manager.AddHandler(m_commands = new FixedHandler(wxT("commands"), wxT("Commands"), wxArrayString(), false));
        m_manager.AddHandler(m_manuals = new FixedHandler(wxT("manuals"), wxT("Manuals"),
                                                          Manuals(), true));
        // The switches exist only once the categories are built; before that SetCategoryEnabled
        // fails, so this has to come before any test sets or loads options.
        for (const auto& handler : m_manager.GetHandlers())
            handler->InitCategories();
        m_manager.SetConfig(&m_config);
        m_manager.SetConfigPath(wxT("/MultiHelp"));
    }

    // Both names contain a blank, which goes unchanged into the stored key, as in
    // "Manuals_Knowledge Base".
    static wxArrayString Manuals()
    {
        wxArrayString names;
        names.Add(wxT("Quobe manual"));
        names.Add(wxT("Knowledge Base"));
        return names;
    }
    // Declared before the manager, so it is destroyed after it: the manager works with the address
    // given to SetConfig.
    wxMemoryConfig m_config;
    wxMultiHelpManager m_manager;
    FixedHandler* m_commands = nullptr;
    FixedHandler* m_manuals = nullptr;
};

TEST_F(MultiHelpOptionsTest, WithNothingStoredTheHandlersDefaultsApply)
{
    // An empty configuration is no failure; missing keys leave each handler's own default in
    // place.
    ASSERT_TRUE(m_manager.LoadOptions());
    EXPECT_FALSE(m_commands->IsCategoryEnabled(wxT("Commands")));
    EXPECT_TRUE(m_manuals->IsCategoryEnabled(wxT("Manuals")));
    EXPECT_TRUE(m_manuals->IsSubcategoryEnabled(wxT("Manuals"), wxT("Knowledge Base")));
    EXPECT_EQ(0, m_manager.GetFlags());
}

TEST_F(MultiHelpOptionsTest, OptionsRoundTripThroughTheConfiguration)
{
    m_manager.SetFlags(wxMULTIHELP_MATCH_CASE);
    m_commands->SetCategoryEnabled(wxT("Commands"), true);
    m_manuals->SetSubcategoryEnabled(wxT("Manuals"), wxT("Knowledge Base"), false);
    ASSERT_TRUE(m_manager.SaveOptions());
    // Flags are stored as one truth value each, a category under its name and a subcategory as
    // category, underscore, name. The fallback given to each ReadBool is the opposite of the
    // expected value, so a key that was not written fails the test too.
    EXPECT_TRUE(m_config.ReadBool(wxT("/MultiHelp/MatchCase"), false));
    EXPECT_FALSE(m_config.ReadBool(wxT("/MultiHelp/MatchWholeWord"), true));
    EXPECT_TRUE(m_config.ReadBool(wxT("/MultiHelp/Commands"), false));
    EXPECT_FALSE(m_config.ReadBool(wxT("/MultiHelp/Manuals_Knowledge Base"), true));
    EXPECT_TRUE(m_config.ReadBool(wxT("/MultiHelp/Manuals_Quobe manual"), false));

    // Every setting is turned to the opposite of what was saved, so the values checked after
    // loading can only come from the configuration.
    m_manager.SetFlags(0);
    m_commands->SetCategoryEnabled(wxT("Commands"), false);
    m_manuals->SetSubcategoryEnabled(wxT("Manuals"), wxT("Knowledge Base"), true);
    ASSERT_TRUE(m_manager.LoadOptions());
    EXPECT_EQ(wxMULTIHELP_MATCH_CASE, m_manager.GetFlags());
    EXPECT_TRUE(m_commands->IsCategoryEnabled(wxT("Commands")));
    EXPECT_FALSE(m_manuals->IsSubcategoryEnabled(wxT("Manuals"), wxT("Knowledge Base")));
    // The configuration's own path is left where it was.
    EXPECT_EQ("", m_config.GetPath());
}

TEST_F(MultiHelpOptionsTest, EverythingStoredOffSearchesEverything)
{
    // With every switch stored off there would be nothing to search, so loading turns them all on.
    // "Commands" shows that this is not a return to the defaults, since its handler is off by
    // default.
    for (const wxChar* key : {wxT("Commands"), wxT("Manuals"), wxT("Manuals_Quobe manual"), wxT("Manuals_Knowledge Base")})
        m_config.Write(wxString(wxT("/MultiHelp/")) + key, false);
    ASSERT_TRUE(m_manager.LoadOptions());
    EXPECT_TRUE(m_commands->IsCategoryEnabled(wxT("Commands")));
    EXPECT_TRUE(m_manuals->IsCategoryEnabled(wxT("Manuals")));
    EXPECT_TRUE(m_manuals->IsSubcategoryEnabled(wxT("Manuals"), wxT("Quobe manual")));

    // One stored switch on (or missing) is enough to keep the others off.
    m_config.Write(wxT("/MultiHelp/Manuals_Knowledge Base"), true);
    ASSERT_TRUE(m_manager.LoadOptions());
    EXPECT_FALSE(m_commands->IsCategoryEnabled(wxT("Commands")));
    EXPECT_FALSE(m_manuals->IsSubcategoryEnabled(wxT("Manuals"), wxT("Quobe manual")));
    EXPECT_TRUE(m_manuals->IsSubcategoryEnabled(wxT("Manuals"), wxT("Knowledge Base")));
}

TEST(MultiHelpManager, WithoutAConfigurationOptionsAreNeitherLoadedNorSaved)
{
    wxMultiHelpManager manager;
    EXPECT_EQ("MultiHelpOptions", manager.GetConfigPath());
    EXPECT_FALSE(manager.LoadOptions());
    EXPECT_FALSE(manager.SaveOptions());
    // Before the categories are built every category counts as off.
    FixedHandler handler(wxT("h"), wxT("Cat"), wxArrayString(), true);
    EXPECT_FALSE(handler.IsCategoryEnabled(wxT("Cat")));
    EXPECT_FALSE(handler.SetCategoryEnabled(wxT("Cat"), true));
}

TEST(MultiHelpQuery, TermsLoseEnclosingQuotesAndCaseUnlessMatched)
{
    // Quotes go only as a pair around the whole term. A single quote character is not a pair and
    // stays, and so does the opening quote of "Open, which is still put into lower case.
    EXPECT_EQ("save file", wxMultiHelpPrepareTerm(wxT("\"Save File\""), 0));
    EXPECT_EQ("Save File", wxMultiHelpPrepareTerm(wxT("\"Save File\""), wxMULTIHELP_MATCH_CASE));
    EXPECT_EQ("\"", wxMultiHelpPrepareTerm(wxT("\""), 0));
    EXPECT_EQ("", wxMultiHelpPrepareTerm(wxT("\"\""), 0));
    EXPECT_EQ("\"open", wxMultiHelpPrepareTerm(wxT("\"Open"), 0));
}

TEST(MultiHelpQuery, CommandsAndOptionsScoreByNameDescriptionAndWholeTerm)
{
    const struct
    {
        const char* query;
        const char* primary;
        const char* secondary;
        // A word counts 2 in the name and 1 in the description, where "save" is also found inside
        // "saves". A term of several words found whole adds again: "save file" as the name gives 2
        // + 2 + 2 = 6, and "current file" in the description gives 1 + 1 + 1 = 3. The single word
        // "save" gets no such extra and stays at 2 + 1 = 3.
        int score;
    } cases[] = {
        // save in the name 2, in the description 1, file in the description 1; the whole term in
        // neither.
        {"save file", "save", "saves the current file", 4},
        {"save", "save", "saves the current file", 3},
        {"save file", "save file", "", 6},
        {"current file", "open", "saves the current file", 3},
        {"print", "save", "saves the current file", 0},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.query);
        wxArrayString words;
        wxHtmlHelpSplitWords(each.query, words);
        EXPECT_EQ(each.score, wxMultiHelpScore(each.query, words, each.primary, each.secondary));
    }
}

TEST(MultiHelpQuery, HelpTextsAreShortenedToTheirFirstSentence)
{
    // The second argument decides whether the sentence loses its full stop.
    EXPECT_EQ("Saves the file.", ShortenHelpText(wxT("Saves the file. Then closes it."), false));
    EXPECT_EQ("Saves the file", ShortenHelpText(wxT("Saves the file. Then closes it."), true));
    // A text without a sentence end is cut at 100 characters and marked with dots.
    EXPECT_EQ(std::string(100, 'x') + "...", ShortenHelpText(wxString(130, 'x'), true));
    EXPECT_EQ("a &lt;b&gt; &amp; c", ShortenHelpText(wxT("a <b> & c"), false));
}

// Page scores of the manuals: occurrences, closeness of different words, title words, demotion.
TEST(MultiHelpManualScore, PagesScoreByOccurrencesClosenessAndTitle)
{
    // Builds an index page in memory from words and their positions, so the scores can be checked
    // without reading any HTML.
    auto page = [](const wxString& title, int id, std::vector<std::pair<wxString, std::vector<int>>> hits) {
        wxHtmlHelpIndexPage made(wxT("p.htm"), title, id);
        for (auto& [word, positions] : hits)
            made.m_hits.push_back({word, {0, positions}});
        return made;
    };
    wxArrayString one;
    one.Add(wxT("colour"));
    wxArrayString two;
    two.Add(wxT("help"));
    two.Add(wxT("index"));
    wxArrayInt demoted;
    // The demoted page is picked out by its id, not by its title or file.
    demoted.Add(1001);
    const struct
    {
        const char* trace;
        wxHtmlHelpIndexPage page;
        wxString term;
        // A reference, so the word lists must be declared before the table and outlive it.
        const wxArrayString& words;
        // Each occurrence counts 1. Different words at distance 1 add 10, at distance 2 add 5 and
        // at distance 10 nothing, so the adjacent pair gives 2 + 10 = 12. A title with the whole
        // term adds 60 (2 + 60 = 62), one with a single word adds 15 (2 + 15 = 17). The demoted
        // page would reach 2 + 10 + 60 = 72 but gets a flat -100.
        int score;
    } cases[] = {
        {"three occurrences", page(wxT("Other"), 1, {{wxT("colour"), {1, 5, 9}}}), wxT("colour"), one, 3},
        {"two apart", page(wxT("Other"), 1, {{wxT("help"), {4}}, {wxT("index"), {6}}}), wxT("help index"), two, 7},
        {"adjacent", page(wxT("Other"), 1, {{wxT("help"), {4}}, {wxT("index"), {5}}}), wxT("help index"), two, 12},
        {"ten apart", page(wxT("Other"), 1, {{wxT("help"), {4}}, {wxT("index"), {14}}}), wxT("help index"), two, 2},
        {"whole term in title", page(wxT("The help index"), 1, {{wxT("help"), {40}}, {wxT("index"), {80}}}),
         wxT("help index"), two, 62},
        {"one word in title", page(wxT("Help topics"), 1, {{wxT("help"), {40}}, {wxT("index"), {80}}}),
         wxT("help index"), two, 17},
        {"demoted", page(wxT("The help index"), 1001, {{wxT("help"), {4}}, {wxT("index"), {5}}}), wxT("help index"),
         two, -100},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.trace);
        EXPECT_EQ(each.score, qbMultiHelpManualHandler::ScorePage(each.page, each.term, each.words, demoted, false));
    }
    // By title alone: the whole term counts 30 a word, else 15 for each word in the title.
    EXPECT_EQ(60, qbMultiHelpManualHandler::ScoreTitle(wxT("The Help Index"), wxT("help index"), two, false));
    EXPECT_EQ(15, qbMultiHelpManualHandler::ScoreTitle(wxT("Index of terms"), wxT("help index"), two, false));
    // With the last argument true case counts, and "index" no longer finds "Index".
    EXPECT_EQ(0, qbMultiHelpManualHandler::ScoreTitle(wxT("Index of terms"), wxT("help index"), two, true));
    EXPECT_EQ(0, qbMultiHelpManualHandler::ScoreTitle(wxT("Styles"), wxT("help index"), two, false));
    // The page is what follows "#zip:", and its own anchor is kept.
    EXPECT_EQ("footnotes.htm#dialog", qbMultiHelpManualHandler::PageFromLink(wxT("help:quobe.htb#zip:footnotes.htm#dialog")));
}

} // namespace
