/*
 * Answers help palette queries from three sources: shortcut commands with the project's tag
 * objects, the current build configuration's options, and the indexed manuals. Each Search scores
 * its candidates and adds items holding a prefixed text link such as "cmd:57"; GetItemHtml and
 * ActivateItem later take that link apart and look the target up again. Work that belongs to the
 * application, such as running a command or showing a page, goes through the callbacks in the
 * shared qbMultiHelpActions. Groups 0, 1 and 2 place commands first, tag objects and options next,
 * and manual pages last.
 */
#include "tools/help/MultiHelpHandlers.h"

#include "documents/qbObjectPalette.h"
#include "documents/qbTextSectionScrap.h"
#include "documents/qbTextSectionScrapView.h"
#include "foundation/SystemColours.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectNavigator.h"
#include "project/qbEditorObjectRegistry.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "richtextutils/tlProperties.h"
#include "richtextutils/wxShortcuts.h"
#include "tools/help/HtmlHelpWords.h"
#include "tools/wxShortcutManager.h"

#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/intl.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>

#include <cstdlib>

// The abstract form registers run-time class information without a creation function, so these
// handlers cannot be made by class name through wxWidgets.
wxIMPLEMENT_ABSTRACT_CLASS(qbMultiHelpCommandHandler, wxMultiHelpHandler);
wxIMPLEMENT_ABSTRACT_CLASS(qbMultiHelpConfigurationHandler, wxMultiHelpHandler);
wxIMPLEMENT_ABSTRACT_CLASS(qbMultiHelpManualHandler, wxMultiHelpHandler);

namespace
{

// Opens both the html and body elements, so every GetItemHtml that starts with it has to end by
// closing them.
const wxChar PageStart[] =
    wxT("<html><head><meta charset=\"UTF-8\"></head><body leftmargin=5 topmargin=5 rightmargin=5 bottommargin=5>");

wxString TextColourHtml()
{
    return ColourToHtml(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT));
}

// Picks the grey by colour scheme on each call: the mid grey on a dark scheme, the dark grey
// otherwise.
wxString SecondaryColourHtml()
{
    return ColourToHtml(IsDarkColourScheme() ? GetMidGreyColour() : GetDarkGreyColour());
}

// Null when there is no project manager, no current project, or a current project that is not a
// qbProject. Callers have to test the result.
qbProject* CurrentProject()
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
}

// Cuts at the first colon only, so later colons survive: "config:a:b" gives "a:b". Text without a
// colon comes back whole.
wxString AfterColon(const wxString& text)
{
    const int colon = text.Find(':');
    return colon == wxNOT_FOUND ? text : text.Mid(colon + 1);
}

// Has to treat case as wxMultiHelpPrepareTerm treats the term. If only one side were lowered, a
// query could miss text that differs from it in nothing but case.
wxString PrepareCandidate(const wxString& text, int flags)
{
    return (flags & wxMULTIHELP_MATCH_CASE) ? text : text.Lower();
}

// Splits the term in the help language, falling back to en_GB while no helpLanguage callback is
// set. Calling an unset callback would throw.
wxArrayString QueryWords(const wxString& term)
{
    qbMultiHelpActions& actions = qbMultiHelpActions::Get();
    return wxMultiHelpQueryWords(term, actions.languages,
                                 actions.helpLanguage ? actions.helpLanguage() : wxString(wxT("en_GB")));
}

// The objects a writer can insert, as the object palette lists them: the project's own list with the
// standard entries added. The project's list itself is left as it is.
std::unique_ptr<qbEditorObjectRegistry> ProjectObjects(qbProject* project)
{
    // No project gives no registry rather than one with just the standard entries. Items found in
    // the returned registry die with it, so search results keep an object's name and not a
    // pointer.
    if (!project)
        return nullptr;
    auto objects = std::make_unique<qbEditorObjectRegistry>();
    *objects = qbEditorObjectRegistry::ForProject(*project);
    objects->AddStandardObjects();
    return objects;
}

bool IsWritable(const qbProject* project)
{
    return project && !project->IsReadOnly();
}

} // namespace

// One set of callbacks shared by all the handlers, created on first use. A callback may still be
// unset, so each use here tests it before calling.
qbMultiHelpActions& qbMultiHelpActions::Get()
{
    static qbMultiHelpActions actions;
    return actions;
}

// Takes a full link or a bare number, so "cmd:57" and "57" find the same command. The result
// points into the shortcut manager's own list: the caller does not own it, and changes made
// through it reach the stored shortcut.
wxShortcut* FindShortcutForLink(const wxString& text)
{
    const wxString number = text.Find(':') == wxNOT_FOUND ? text : AfterColon(text);
    // Text that does not start with a number parses as 0 and is turned away by the check for ids
    // below 1. That is how a link such as "editorobject:Name" ends up as null here.
    const long id = std::strtol(number.utf8_str(), nullptr, 10);
    wxShortcutManager* manager = wxShortcutManager::Get();
    if (id < 1 || !manager)
        return nullptr;
    const int index = manager->GetShortcuts().FindCommand(static_cast<int>(id));
    return index < 0 ? nullptr : &manager->GetShortcuts().Item(index);
}

// Looks in the configuration that is current now, not the one that was searched. After a switch of
// project or configuration, an older result may find nothing, or find the property of the same
// name in the new one.
tlProperty* FindPropertyForLink(const wxString& text)
{
    qbProject* project = CurrentProject();
    qbBuildConfiguration* configuration = project ? project->GetCurrentConfiguration() : nullptr;
    if (!configuration)
        return nullptr;
    return configuration->GetOptions().FindProperty(AfterColon(text));
}

void StripTrailingFullStop(wxString& text)
{
    // The empty test comes first because Last() needs at least one character.
    if (!text.empty() && text.Last() == '.')
        text.RemoveLast();
}

// Reduces help text to its first sentence, at most 100 characters plus an ellipsis, as escaped
// HTML. With stripFullStop, "Sets the width. Use cm." becomes "Sets the width". The result must
// not be escaped a second time.
wxString ShortenHelpText(const wxString& text, bool stripFullStop)
{
    wxString shortened = text;
    const int sentenceEnd = shortened.Find(wxT(". "));
    // Searching for a stop followed by a space leaves "1.5" or a file name intact. The added 1
    // keeps the stop itself, which the next step may then remove.
    if (sentenceEnd != wxNOT_FOUND)
        shortened.Truncate(sentenceEnd + 1);
    if (stripFullStop)
        StripTrailingFullStop(shortened);
    if (shortened.length() > 100)
        shortened = shortened.Left(100) + wxT("...");
    // Escaping comes last so that the cut at 100 cannot split an entity such as "&amp;", and so
    // that the limit counts the characters the reader sees.
    return wxMultiHelpEscape(shortened);
}

// ---------------------------------------------------------------------------------------------

qbMultiHelpCommandHandler::qbMultiHelpCommandHandler() : wxMultiHelpHandler(wxT("commands"))
{
    m_textColour = TextColourHtml();
}

bool qbMultiHelpCommandHandler::GetCategories(wxArrayString& categories) const
{
    categories.Add(wxT("Commands"));
    return true;
}

// Returns false only when the category is off. With no shortcut manager it returns true and adds
// nothing, not even tag objects. Results are appended, so what earlier handlers added stays in the
// list.
bool qbMultiHelpCommandHandler::Search(const wxString& query, wxMultiHelpItemList& results, int flags)
{
    if (!IsCategoryEnabled(wxT("Commands")))
        return false;
    wxShortcutManager* manager = wxShortcutManager::Get();
    if (!manager)
        return true;
    const wxString term = wxMultiHelpPrepareTerm(query, flags);
    const wxArrayString words = QueryWords(term);
    const wxShortcutKeyNames& keyNames = manager->GetKeyNames();
    // A secondary key is typed after the editor shortcut's primary key, so that key's text is put
    // in front of each secondary key in the titles.
    const wxString prefix = keyNames.GetShortcutText(manager->GetEditorShortcut().m_primary);
    const wxShortcuts& shortcuts = manager->GetShortcuts();
    for (size_t i = 0; i < shortcuts.GetCount(); ++i) {
        const wxShortcut& shortcut = shortcuts.Item(i);
        // Ids below 1 are left out because FindShortcutForLink refuses them, so such a result
        // could be neither shown in full nor run.
        if (shortcut.m_category.Find(wxT("Commands")) == wxNOT_FOUND || shortcut.m_commandId < 1)
            continue;
        const int score = wxMultiHelpScore(term, words, PrepareCandidate(shortcut.m_name, flags),
                                           PrepareCandidate(shortcut.m_description, flags));
        if (score <= 0)
            continue;
        wxString title = shortcut.m_name;
        if (shortcut.m_primary.m_enabled)
            title += wxT(" (") + keyNames.GetShortcutText(shortcut.m_primary) + wxT(" )");
        if (shortcut.m_secondary.m_enabled)
            title += wxT(" (") + prefix + wxT(" ") + keyNames.GetShortcutText(shortcut.m_secondary) + wxT(")");
        auto item = std::unique_ptr<wxMultiHelpSearchItem>(CreateSearchItem());
        // The link carries the command id rather than the list position, so it still leads to the
        // same command if the list is reordered.
        item->SetLink(wxString::Format(wxT("cmd:%d"), shortcut.m_commandId));
        item->SetTitle(title);
        item->SetCategory(wxT("Commands"));
        item->SetGroup(0);
        item->SetScore(score);
        item->SetHandler(this);
        results.push_back(std::move(item));
    }
    // The tag objects of the current project, after the commands.
    if (std::unique_ptr<qbEditorObjectRegistry> objects = ProjectObjects(CurrentProject())) {
        for (size_t i = 0; i < objects->GetCount(); ++i) {
            const wxRichTextEditorObjectRegistryItem* object = objects->GetItem(i);
            if (!object || object->GetKind() != wxRichTextEditorObjectRegistryItem::KindTag)
                continue;
            const int score = wxMultiHelpScore(term, words, PrepareCandidate(object->GetName(), flags),
                                               PrepareCandidate(object->GetDescription(), flags));
            if (score <= 0)
                continue;
            auto item = std::unique_ptr<wxMultiHelpSearchItem>(CreateSearchItem());
            item->SetLink(wxT("editorobject:") + object->GetName());
            item->SetTitle(object->GetName());
            item->SetCategory(wxT("Commands"));
            // Group 1 puts every tag object below every command whatever their scores, because
            // results are ordered by group before score.
            item->SetGroup(1);
            item->SetScore(score);
            item->SetHandler(this);
            results.push_back(std::move(item));
        }
    }
    return true;
}

// Builds the item's HTML from its link, looking the object or shortcut up again. If the target is
// no longer found, only the title is shown.
wxString qbMultiHelpCommandHandler::GetItemHtml(wxMultiHelpSearchItem& item)
{
    const wxString grey = SecondaryColourHtml();
    wxString html = PageStart;
    html << wxT("<p>") << wxT("<font color=\"") << m_textColour << wxT("\">") << wxMultiHelpEscape(item.GetTitle())
         << wxT("</font>");
    qbProject* project = CurrentProject();
    // Stays null for command links, which sends them to the shortcut branch below. It is declared
    // out here because the object found in it has to live until its HTML is written.
    std::unique_ptr<qbEditorObjectRegistry> objects;
    if (item.GetLink().Contains(wxT("editorobject")))
        objects = ProjectObjects(project);
    if (objects) {
        if (const wxRichTextEditorObjectRegistryItem* object = objects->FindItem(AfterColon(item.GetLink()))) {
            // The Insert link is offered only while the project can be changed; the description
            // appears either way.
            if (IsWritable(project)) {
                html << wxT("<font color=\"") << m_textColour << wxT("\">") << wxT(" | ") << wxT("</font>");
                html << wxT("<a href=\"insertobject:") << object->GetName() << wxT("\"><font color=\"") << grey
                     << wxT("\">") << _("Insert") << wxT("</font></a>");
            }
            if (!object->GetDescription().empty())
                html << wxT("<br>") << wxT("<font size=-1 color=\"") << grey << wxT("\">") << _("Tag object:")
                     << wxT(" ") << ShortenHelpText(object->GetDescription(), true) << wxT("</font>");
        }
    } else if (const wxShortcut* shortcut = FindShortcutForLink(item.GetLink())) {
        html << wxT("<font color=\"") << m_textColour << wxT("\">") << wxT(" | ") << wxT("</font>");
        html << wxT("<a href=\"runshortcut:") << shortcut->m_commandId << wxT("\"><font color=\"") << m_textColour
             << wxT("\">") << _("Run") << wxT("</font></a>");
        html << wxT(" | <a href=\"editshortcut:") << shortcut->m_commandId << wxT("\"><font color=\"")
             << m_textColour << wxT("\">") << _("Edit") << wxT("</font></a>");
        html << wxT("<br>") << wxT("<font size=-1 color=\"") << grey << wxT("\">") << wxT("Command");
        if (!shortcut->m_description.empty()) {
            // A copy is needed because StripTrailingFullStop edits its argument in place, and the
            // stored description must keep its full stop.
            wxString description = shortcut->m_description;
            StripTrailingFullStop(description);
            html << wxT(": ") << wxMultiHelpEscape(description);
        }
        html << wxT("</font>");
    }
    html << wxT("</p>") << wxT("</body></html>");
    return html;
}

// Inserts the object named after the link's first colon, whatever the prefix. Returns false,
// changing nothing, when the object, the navigator, a selected text section or its open editor is
// missing.
bool InsertTagObjectForLink(const wxString& link)
{
    qbProject* project = CurrentProject();
    std::unique_ptr<qbEditorObjectRegistry> objects = ProjectObjects(project);
    const wxRichTextEditorObjectRegistryItem* object = objects ? objects->FindItem(AfterColon(link)) : nullptr;
    tsProjectManager* manager = tsProjectManager::Get();
    tsProjectNavigator* navigator = manager ? manager->GetNavigator() : nullptr;
    if (!object || !navigator)
        return false;
    // Into the book section chosen in the project outline, where its editor is open.
    auto* section = wxDynamicCast(navigator->GetSelectedDocument(0), qbTextSectionScrap);
    // Each step passes null on to the next, so the single editor test below covers a selection of
    // another kind, a section without a view and a view without an editor.
    auto* view = section ? wxDynamicCast(section->GetView(), qbTextSectionScrapView) : nullptr;
    wxRichTextCtrl* editor = view ? view->GetEditorCtrl() : nullptr;
    if (!editor)
        return false;
    // The object belongs to the local registry and is freed on return, so the insertion has to
    // happen while that registry is alive.
    qbObjectPalettePanel::InsertObject(editor, *object, true, true);
    editor->SetFocus();
    return true;
}

bool qbMultiHelpCommandHandler::ActivateItem(wxMultiHelpSearchItem& item, wxWindow* window)
{
    // Choosing a tag object inserts it, as its Insert link does.
    if (item.GetLink().StartsWith(wxT("editorobject:")))
        return InsertTagObjectForLink(item.GetLink());
    const wxShortcut* shortcut = FindShortcutForLink(item.GetLink());
    if (!shortcut || shortcut->m_commandId < 1 || !qbMultiHelpActions::Get().runCommand)
        return false;
    // The command's own outcome is not reported back: true means only that it was handed to the
    // callback.
    qbMultiHelpActions::Get().runCommand(shortcut->m_commandId, window);
    return true;
}

bool qbMultiHelpCommandHandler::OnLinkClicked(wxWindow* window, wxMultiHelpSearchItem*, wxHtmlLinkEvent& event)
{
    const wxString target = event.GetLinkInfo().GetHref();
    if (target.BeforeFirst(':') != wxT("edit"))
        return false;
    if (wxShortcut* shortcut = FindShortcutForLink(target.AfterFirst(':'))) {
        if (qbMultiHelpActions::Get().editShortcut)
            qbMultiHelpActions::Get().editShortcut(*shortcut, window);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

qbMultiHelpConfigurationHandler::qbMultiHelpConfigurationHandler() : wxMultiHelpHandler(wxT("configurations"))
{
    m_textColour = TextColourHtml();
}

bool qbMultiHelpConfigurationHandler::GetCategories(wxArrayString& categories) const
{
    categories.Add(wxT("Configurations"));
    return true;
}

// Searches the display names and help texts of the current configuration's options. Without a
// project or configuration it returns true with nothing added; false is kept for a category that
// is switched off.
bool qbMultiHelpConfigurationHandler::Search(const wxString& query, wxMultiHelpItemList& results, int flags)
{
    if (!IsCategoryEnabled(wxT("Configurations")))
        return false;
    qbProject* project = CurrentProject();
    qbBuildConfiguration* configuration = project ? project->GetCurrentConfiguration() : nullptr;
    if (!configuration)
        return true;
    const wxString term = wxMultiHelpPrepareTerm(query, flags);
    const wxArrayString words = QueryWords(term);
    const tlProperties& options = configuration->GetOptions();
    for (size_t i = 0; i < options.GetCount(); ++i) {
        const tlProperty* option = options.GetNth(static_cast<int>(i));
        if (!option)
            continue;
        const int score = wxMultiHelpScore(term, words, PrepareCandidate(option->GetDisplayName(), flags),
                                           PrepareCandidate(option->GetHelp(), flags));
        if (score <= 0)
            continue;
        auto item = std::unique_ptr<wxMultiHelpSearchItem>(CreateSearchItem());
        // The link uses the internal name, which FindPropertyForLink looks up, while the title
        // shows the display name. Swapping them would break the lookup wherever the two differ.
        item->SetLink(wxT("config:") + option->GetName());
        item->SetTitle(option->GetDisplayName());
        item->SetCategory(wxT("Configurations"));
        item->SetGroup(1);
        item->SetScore(score);
        item->SetHandler(this);
        results.push_back(std::move(item));
    }
    return true;
}

wxString qbMultiHelpConfigurationHandler::GetItemHtml(wxMultiHelpSearchItem& item)
{
    const tlProperty* option = FindPropertyForLink(item.GetLink());
    // An empty string tells the caller that the option no longer exists in the current
    // configuration.
    if (!option)
        return wxString();
    const wxString grey = SecondaryColourHtml();
    wxString html = PageStart;
    html << wxT("<font color=\"") << m_textColour << wxT("\">") << wxT("<p>") << wxMultiHelpEscape(item.GetTitle());
    qbProject* project = CurrentProject();
    // The value is itself the link for editing, so a read-only project shows neither.
    if (project && !project->IsReadOnly()) {
        wxString value;
        if (option->GetValue().GetType() == wxT("bool"))
            value = option->GetValue().GetBool() ? wxT("true") : wxT("false");
        else
            value = option->GetValueAsString();
        value = wxMultiHelpEscape(value);
        // Without some text the link would have nothing to click, so an empty value is shown as a
        // word.
        if (value.empty())
            value = _("empty");
        html << wxT(" = ") << wxT("<a href=\"editconfigproperty:") << option->GetName() << wxT("\"><font color=\"")
             << grey << wxT("\">") << value << wxT("</font></a>");
    }
    html << wxT("<br>") << wxT("<font size=-1 color=\"") << grey << wxT("\">") << _("Property");
    if (!option->GetHelp().empty())
        html << wxT(": ") << ShortenHelpText(option->GetHelp(), false);
    html << wxT("</font>") << wxT("</p>") << wxT("</font>") << wxT("</body></html>");
    return html;
}

// Opens the properties dialog at the option, under the top-level window that holds the given one.
// Returns true even when the option is gone and no dialog opens.
bool qbMultiHelpConfigurationHandler::ActivateItem(wxMultiHelpSearchItem& item, wxWindow* window)
{
    tlProperty* option = FindPropertyForLink(item.GetLink());
    qbProject* project = CurrentProject();
    qbBuildConfiguration* configuration = project ? project->GetCurrentConfiguration() : nullptr;
    if (option && configuration && project)
        project->ShowPropertiesDialog(window ? wxGetTopLevelParent(window) : nullptr, configuration,
                                      wxT("Configurations"), option->GetDisplayName());
    return true;
}

// ---------------------------------------------------------------------------------------------

qbMultiHelpManualHandler::qbMultiHelpManualHandler(const wxString& indexFolder)
    : wxMultiHelpHandler(wxT("manuals")), m_indexFolder(indexFolder)
{
    m_textColour = TextColourHtml();
}

// A book whose file does not exist is refused, so it never becomes a sub-category. The language
// manager is read from qbMultiHelpActions at this point, so it has to be set there before books
// are added.
bool qbMultiHelpManualHandler::AddManual(const wxString& bookPath, const wxString& title, const wxString& language,
                                         const wxArrayInt& demotedIds)
{
    if (!wxFileName::FileExists(bookPath))
        return false;
    auto index = std::make_unique<wxHtmlHelpIndex>();
    index->SetTitle(title);
    index->SetHelpFilePath(bookPath);
    index->SetLanguage(language);
    index->SetDemotedIds(demotedIds);
    index->SetLanguageManager(qbMultiHelpActions::Get().languages);
    m_manuals.push_back(std::move(index));
    return true;
}

void qbMultiHelpManualHandler::InitManuals(
    const std::function<wxString(const wxString& name, wxString* language)>& locate, const wxArrayInt& demotedIds)
{
    // Repeated calls do nothing once a book is loaded. If none was found the list is still empty,
    // and the next call looks for the books again.
    if (!m_manuals.empty())
        return;
    struct Book
    {
        const wxChar* file;
        const wxChar* title;
        bool demote;
    };
    for (const Book& book : {Book{wxT("quobe.htb"), wxT("Quobe manual"), true}, Book{wxT("kb.htb"), wxT("Knowledge Base"), false},
                             Book{wxT("tips.htb"), wxT("Tips"), false}}) {
        wxString language;
        // The callback returns the path and also fills in the language, so it has to run before
        // AddManual. It must be set, as it is called without a test.
        const wxString path = locate(book.file, &language);
        AddManual(path, book.title, language, book.demote ? demotedIds : wxArrayInt());
    }
}

bool qbMultiHelpManualHandler::EnsureIndexes(bool force)
{
    // The folder, with any missing parents, has to exist before the indexes are given it as their
    // place. An empty path is passed on as it is.
    if (!m_indexFolder.empty() && !wxFileName::DirExists(m_indexFolder))
        wxFileName::Mkdir(m_indexFolder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    for (auto& manual : m_manuals)
        manual->EnsureIndex(m_indexFolder, manual->GetLanguage(), IndexVersion, force, m_showProgress);
    return true;
}

bool qbMultiHelpManualHandler::GetCategories(wxArrayString& categories) const
{
    categories.Add(wxT("Manuals"));
    return true;
}

// These titles double as the keys that Search passes to IsSubcategoryEnabled, so they are left
// untranslated here; GetItemHtml translates them only for display.
bool qbMultiHelpManualHandler::GetSubcategories(const wxString&, wxArrayString& subcategories) const
{
    for (const auto& manual : m_manuals)
        subcategories.Add(manual->GetTitle());
    return true;
}

// Scores a page by its title alone. For a two-word query, a title holding the whole term gets 30 *
// 2 = 60, one holding both words apart gets 15 + 15 = 30, and one holding neither gets 0.
int qbMultiHelpManualHandler::ScoreTitle(const wxString& title, const wxString& term, const wxArrayString& words,
                                         bool matchCase)
{
    const wxString candidate = matchCase ? title : title.Lower();
    int score = 0;
    if (candidate.Find(term) != wxNOT_FOUND)
        return 30 * static_cast<int>(words.size());
    for (const wxString& word : words) {
        if (candidate.Find(word) != wxNOT_FOUND)
            score += 15;
    }
    return score;
}

// Adds up occurrences, closeness of different words, and title matches. Say one word is at
// position 4 and another at 7 and 40: three occurrences give 3, the distance of 3 gives 10 / 3 =
// 3, the distance of 36 gives nothing, and a title with the whole term adds 30 * 2, making 66.
int qbMultiHelpManualHandler::ScorePage(const wxHtmlHelpIndexPage& page, const wxString& term,
                                        const wxArrayString& words, const wxArrayInt& demotedIds, bool matchCase)
{
    // Demoted pages are kept in the results but fall below all other pages, whose scores cannot be
    // negative.
    if (demotedIds.Index(page.m_id) != wxNOT_FOUND)
        return -100;
    int score = 0;
    for (const wxHtmlHelpPageHit& hit : page.m_hits)
        score += static_cast<int>(hit.m_occurrences.m_positions.size());
    if (page.m_hits.size() >= 2) {
        for (size_t i = 0; i < page.m_hits.size(); ++i) {
            for (size_t j = i + 1; j < page.m_hits.size(); ++j) {
                // Two hits for the same word say nothing about different words standing together,
                // so they earn no closeness points.
                if (page.m_hits[i].m_word == page.m_hits[j].m_word)
                    continue;
                for (int a : page.m_hits[i].m_occurrences.m_positions) {
                    for (int b : page.m_hits[j].m_occurrences.m_positions) {
                        const int d = std::abs(a - b);
                        // Neighbouring words earn 10 and words nine apart earn 1, by whole-number
                        // division. The lower bound also prevents a division by zero when two hits
                        // share a position.
                        if (d >= 1 && d <= 9)
                            score += 10 / d;
                    }
                }
            }
        }
    }
    const wxString title = matchCase ? page.m_title : page.m_title.Lower();
    if (title.Find(term) != wxNOT_FOUND) {
        score += 30 * static_cast<int>(page.m_hits.size());
    } else {
        for (const wxString& word : words) {
            if (title.Find(word) != wxNOT_FOUND)
                score += 15;
        }
    }
    return score;
}

// Each enabled manual is searched in two passes: first its full-text index, then the titles of
// pages the index did not hit. The second pass still finds pages when the index cannot be used.
bool qbMultiHelpManualHandler::Search(const wxString& query, wxMultiHelpItemList& results, int flags)
{
    const wxString term = wxMultiHelpPrepareTerm(query, flags);
    const bool matchCase = (flags & wxMULTIHELP_MATCH_CASE) != 0;
    wxArrayString links;
    // Has to come before the loop, which relies on the indexes being ready; false means no forced
    // rebuild.
    EnsureIndexes(false);
    for (auto& manual : m_manuals) {
        if (!IsSubcategoryEnabled(wxT("Manuals"), manual->GetTitle()))
            continue;
        wxHtmlHelpSearchTerm search(term);
        search.GetQueryWords() = QueryWords(term);
        // An empty word (the query ended in a separator) is in every title: it would score every
        // page of the book.
        wxArrayString words;
        for (const wxString& word : search.GetQueryWords()) {
            if (!word.empty())
                words.Add(word);
        }
        // The cleaned list goes back into the search so that the index and the title scoring work
        // from the same words.
        search.GetQueryWords() = words;
        const wxString bookName = wxFileName(manual->GetHelpFilePath()).GetFullName();
        // Used by both passes, so their items are built alike. It also records each link, which
        // the title pass checks to avoid listing a location twice.
        auto addPage = [&](const wxHtmlHelpIndexPage& page, int score) {
            auto item = std::unique_ptr<wxMultiHelpSearchItem>(CreateSearchItem());
            item->SetLink(wxString::Format(wxT("help:%s#zip:%s"), bookName, page.m_location));
            item->SetTitle(page.m_title);
            item->SetCategory(wxT("Manuals"));
            item->SetSubcategory(manual->GetTitle());
            // A bare pointer to an index this handler owns, so the results must not outlive the
            // handler.
            item->SetOwnerData(manual.get());
            item->SetGroup(2);
            item->SetScore(score);
            item->SetHandler(this);
            links.Add(item->GetLink());
            results.push_back(std::move(item));
        };
        // When the index is unusable or finds nothing, no hits are assigned and the manual is left
        // to the title pass.
        if (manual->IsUsable() && manual->Search(search)) {
            manual->AssignHits(search);
            for (const wxHtmlHelpIndexPage& page : manual->GetPages()) {
                if (!page.m_hits.empty())
                    addPage(page, ScorePage(page, term, words, manual->GetDemotedIds(), matchCase));
            }
        }
        // With no pages from an index, the page list is read from the book itself, so that the
        // title pass has something to go through.
        if (manual->GetPages().empty() && wxFileName::FileExists(manual->GetHelpFilePath()))
            manual->ReadContents(manual->GetHelpFilePath());
        // Without words ScoreTitle can only return 0, so going through the pages would add
        // nothing.
        if (words.empty())
            continue;
        for (const wxHtmlHelpIndexPage& page : manual->GetPages()) {
            if (!page.m_hits.empty())
                continue;
            const wxString link = wxString::Format(wxT("help:%s#zip:%s"), bookName, page.m_location);
            // The contents may name one location more than once; comparing links with regard to
            // case keeps the title pass from adding it again.
            if (links.Index(link, true) != wxNOT_FOUND)
                continue;
            const int score = ScoreTitle(page.m_title, term, words, matchCase);
            if (score > 0)
                addPage(page, score);
        }
    }
    // Hits are stored on the pages themselves and would otherwise carry over into the next query.
    // A loop of its own is needed because the one above can leave a manual early.
    for (auto& manual : m_manuals)
        manual->ClearPageHits();
    return true;
}

wxString qbMultiHelpManualHandler::GetItemHtml(wxMultiHelpSearchItem& item)
{
    // The cast holds only for items made by this handler's Search, which stores the index there.
    // Without owner data the link text is left empty.
    const auto* manual = static_cast<const wxHtmlHelpIndex*>(item.GetOwnerData());
    wxString html = PageStart;
    html << wxT("<p>") << wxT("<font color=\"") << m_textColour << wxT("\">") << wxMultiHelpEscape(item.GetTitle())
         << wxT("<br>");
    html << wxT("<a href=\"") << item.GetLink() << wxT("\"><font size=-1 color=\"") << SecondaryColourHtml()
         << wxT("\">") << (manual ? wxMultiHelpEscape(wxGetTranslation(manual->GetTitle())) : wxString())
         << wxT("</font></a>");
    html << wxT("</font>") << wxT("</p>") << wxT("</body></html>");
    return html;
}

// Reduces "help:kb.htb#zip:intro.htm" to "intro.htm": AfterColon drops the "help:" prefix, then
// the 5 characters of "#zip:" are skipped. Without that marker, everything after the first colon
// is returned.
wxString qbMultiHelpManualHandler::PageFromLink(const wxString& link)
{
    const wxString topic = AfterColon(link);
    const int zip = topic.Find(wxT("#zip:"));
    return zip == wxNOT_FOUND ? topic : topic.Mid(zip + 5);
}

// Hands over the page location without the book's name. Returns true even when no showPage
// callback is set.
bool qbMultiHelpManualHandler::ActivateItem(wxMultiHelpSearchItem& item, wxWindow* window)
{
    if (qbMultiHelpActions::Get().showPage)
        qbMultiHelpActions::Get().showPage(PageFromLink(item.GetLink()), window);
    return true;
}

// A search with a single result opens its page at once, and true tells the caller that the result
// has been dealt with.
bool qbMultiHelpManualHandler::OnSingleResult(wxMultiHelpSearchItem& item, wxWindow* window)
{
    ActivateItem(item, window);
    return true;
}

// Merely selecting a result opens its page only if the bookshelf is already showing, so moving
// through the list does not bring it up. The callback is tested first because calling an unset one
// would throw.
bool qbMultiHelpManualHandler::OnResultSelected(wxMultiHelpSearchItem& item, wxWindow* window)
{
    const auto& shown = qbMultiHelpActions::Get().isBookshelfShown;
    if (shown && shown())
        return ActivateItem(item, window);
    return true;
}
