/*
 * Feeds the inspector palette with its views of a book: it names them, gathers their items and
 * carries out what the writer does with an item. A module registers the single handler at startup.
 * Prepare has to run before a listing, since it sets up the custom checks and drops the cached
 * spelling answers that gathering uses. FillItems, FillAllDocuments and RefillDocument then all
 * pass their text, one unit at a time, to GatherItems, which picks the gathering function by view
 * key. Clicks come back through GoToItem or, for links in an item, through DoSpellingAction, which
 * edits the text and the list together.
 */
#include "mainframe/qbQuobeInspectorPaletteHandler.h"
#include "mainframe/qbInspectorSpellingReplacementDialog.h"

#include "build/prepare/CustomChecking.h"
#include "build/qbBookGeneration.h"
#include "documents/ProjectSearch.h"
#include "documents/qbMySpellInterface.h"
#include "documents/qbRichTextScrap.h"
#include "framework/tsDocument.h"
#include "framework/tsRootDocument.h"
#include "mainframe/qbAdvancedFindDialog.h"
#include "mainframe/qbInspectorCustomTextCheckPanel.h"
#include "mainframe/qbInspectorSpellingPanel.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextInspectorPalettePanel.h"

#include <wx/bookctrl.h>
#include <wx/checklst.h>
#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>
#include <wx/module.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>

#include <algorithm>
#include <memory>
#include <unordered_map>

namespace {

// The notes' stored text kept read between refreshes, in bytes of stored digits (four to a
// character): the notes of a long book several times over, and what they are read into a few times that.
const size_t kNotesReadLimit = 32 * 1024 * 1024;

// Not owned here. While it is null the spelling view stays empty and the ignore, add and replace
// actions are refused.
wxSpellCheckEngineInterface* g_spellingEngine = nullptr;
// Copied into the scope at each gathering, so a change shows only once the items are gathered
// again.
bool g_showDocumentTitles = false;
// Says where an added word goes: 0 asks with a menu, 1 is the project's word list, any other value
// the global one. With no function set, 0 is taken.
std::function<int()> g_exceptionsMode;
// Shows the replacement dialog and returns its result. Setting another function lets the dialog be
// answered without a modal loop.
std::function<int(wxDialog&)> g_replacementRunner = [](wxDialog& dialog) { return dialog.ShowModal(); };

enum
{
    ID_ADD_TO_PROJECT = 30750,
    ID_ADD_TO_GLOBAL = 30751
};

// Turns the curly apostrophe into the straight one, so a word typed with U+2019 is stored in word
// lists with '. The list items keep the spelling found in the text, so they are matched by the
// unchanged word, not by this form.
wxString DictionaryForm(wxString word)
{
    word.Replace(wxS("\u2019"), wxS("'"));
    return word;
}

// One row for each view. A new view needs a row here and a branch in GatherItems, or it is offered
// with an empty list. The labels are only marked for translation; GetViews translates them when
// they are asked for. The order of rows doesn't matter, as GetViews sorts by title.
const struct
{
    const char* key;
    const char* label;
    int helpTopic;
} kViews[] = {{"bookmarks", wxTRANSLATE("Bookmarks"), 1095},
              {"boxes", wxTRANSLATE("Boxes"), 1095},
              {"citations", wxTRANSLATE("Citations"), 1095},
              {"comments", wxTRANSLATE("Comments"), 1095},
              {"conditions", wxTRANSLATE("Conditions"), 1095},
              {"customchecking", wxTRANSLATE("Custom checking"), 1097},
              {"elements", wxTRANSLATE("Elements"), 1095},
              {"fields", wxTRANSLATE("Fields"), 1095},
              {"footnotes", wxTRANSLATE("Footnotes"), 1095},
              {"formatting", wxTRANSLATE("Formatting"), 1099},
              {"images", wxTRANSLATE("Images"), 1095},
              {"index", wxTRANSLATE("Index entries"), 1095},
              {"links", wxTRANSLATE("Links"), 1095},
              {"lists", wxTRANSLATE("Lists"), 1095},
              {"outline", wxTRANSLATE("Book outline"), 1096},
              {"pages", wxTRANSLATE("Print book pages"), 1095},
              {"spelling", wxTRANSLATE("Spelling"), 1100},
              {"tables", wxTRANSLATE("Tables"), 1095}};

// An option without a value shows its label alone; one with a value shows both, as in "Label:
// value".
wxString CheckListText(const qbInspectorFormattingOption& option)
{
    const wxString value = option.DescribeValue();
    return value.empty() ? option.label : option.label + wxS(": ") + value;
}

// The style names of the kind in the project's current style sheet, for the style-name options.
wxArrayString StyleNamesOfKind(qbProject* project, int kind)
{
    wxArrayString names;
    wxRichTextStyleSheet* sheet = project ? project->GetCurrentStyleSheet() : nullptr;
    if (!sheet)
        return names;
    using Option = qbInspectorFormattingOption;
    switch (kind) {
    case Option::ParagraphStyleName:
        for (size_t i = 0; i < sheet->GetParagraphStyleCount(); ++i)
            names.Add(sheet->GetParagraphStyle(i)->GetName());
        break;
    case Option::CharacterStyleName:
        for (size_t i = 0; i < sheet->GetCharacterStyleCount(); ++i)
            names.Add(sheet->GetCharacterStyle(i)->GetName());
        break;
    case Option::ListStyleName:
        for (size_t i = 0; i < sheet->GetListStyleCount(); ++i)
            names.Add(sheet->GetListStyle(i)->GetName());
        break;
    case Option::BoxStyleName:
        for (size_t i = 0; i < sheet->GetBoxStyleCount(); ++i)
            names.Add(sheet->GetBoxStyle(i)->GetName());
        break;
    // A kind that names no style gives an empty list, as does a project without a style sheet.
    default:
        break;
    }
    names.Sort();
    return names;
}

} // namespace

// Registers the handler when the program starts, so that every inspector finds its views.
class qbInspectorPaletteModule : public wxModule
{
public:
    // Get is called for its side effect of registering the handler. Returning false here would
    // stop wxWidgets from starting the program.
    bool OnInit() override
    {
        qbQuobeInspectorPaletteHandler::Get();
        return true;
    }
    void OnExit() override { wxRichTextInspectorHandler::ClearHandlers(); }

private:
    // wxWidgets finds modules through this class information and creates them itself, so nothing
    // in the code makes an instance.
    wxDECLARE_DYNAMIC_CLASS(qbInspectorPaletteModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(qbInspectorPaletteModule, wxModule);

// The formatting options are made once and live as long as the handler, so ticks and chosen styles
// last from one showing of the view to the next. The store for notes is shared in the same way by
// every gathering.
qbQuobeInspectorPaletteHandler::qbQuobeInspectorPaletteHandler(const wxString& name)
    : wxRichTextInspectorHandler(name), m_formattingOptions(MakeInspectorFormattingOptions()),
      m_notesRead(std::make_unique<wxRichTextContentReadStore>(kNotesReadLimit))
{
}

// Defined here because the types held by unique_ptr are complete in this file, which their
// deletion needs.
qbQuobeInspectorPaletteHandler::~qbQuobeInspectorPaletteHandler() = default;

// The base class's list of handlers is the only record of the instance: the list is searched by
// type, and a handler is made and added only when none is found. Repeated calls therefore return
// the same object for as long as it stays registered.
qbQuobeInspectorPaletteHandler& qbQuobeInspectorPaletteHandler::Get()
{
    for (const auto& handler : GetHandlers()) {
        if (auto* ours = dynamic_cast<qbQuobeInspectorPaletteHandler*>(handler.get()))
            return *ours;
    }
    auto* handler = new qbQuobeInspectorPaletteHandler;
    AddHandler(handler);
    return *handler;
}

// Keeps the bare pointer, so the engine must outlive its use here or be replaced by null first.
void qbQuobeInspectorPaletteHandler::SetSpellingEngine(wxSpellCheckEngineInterface* engine)
{
    g_spellingEngine = engine;
}

wxSpellCheckEngineInterface* qbQuobeInspectorPaletteHandler::GetSpellingEngine()
{
    return g_spellingEngine;
}

void qbQuobeInspectorPaletteHandler::SetShowDocumentTitles(bool on)
{
    g_showDocumentTitles = on;
}

void qbQuobeInspectorPaletteHandler::SetSpellingExceptionsMode(std::function<int()> mode)
{
    g_exceptionsMode = std::move(mode);
}

// An empty function brings back the ordinary modal dialog, so the runner can be called without a
// test; calling an empty std::function would throw.
void qbQuobeInspectorPaletteHandler::SetReplacementDialogRunner(std::function<int(wxDialog&)> runner)
{
    g_replacementRunner = runner ? std::move(runner) : [](wxDialog& dialog) { return dialog.ShowModal(); };
}

// Asked for anew each time rather than stored, since the current project can change or be missing.
// Callers must be ready for null.
qbProject* qbQuobeInspectorPaletteHandler::GetProject() const
{
    return qbGetCurrentProject();
}

bool qbQuobeInspectorPaletteHandler::HandlesView(const wxString& view) const
{
    return std::any_of(std::begin(kViews), std::end(kViews), [&](const auto& row) { return view == row.key; });
}

// Appends to two parallel arrays: names[i] is the key of titles[i]. Sorting pairs with the
// translated title first gives an order that follows the language in use, and the key settles
// equal titles.
void qbQuobeInspectorPaletteHandler::GetViews(wxArrayString& names, wxArrayString& titles) const
{
    std::vector<std::pair<wxString, wxString>> views;
    for (const auto& row : kViews)
        views.emplace_back(wxGetTranslation(row.label), row.key);
    std::sort(views.begin(), views.end());
    for (const auto& [title, key] : views) {
        names.Add(key);
        titles.Add(title);
    }
}

bool qbQuobeInspectorPaletteHandler::NumbersItems(const wxString& view) const
{
    return view == wxS("citations") || view == wxS("footnotes") || view == wxS("tables") || view == wxS("boxes") ||
           view == wxS("comments") || view == wxS("conditions") || view == wxS("pages") || view == wxS("lists");
}

// FillCheckList and OnCheckToggled test for the same key, so a second view with a check list has
// to be added in all three.
bool qbQuobeInspectorPaletteHandler::HasCheckList(const wxString& view) const
{
    return view == wxS("formatting");
}

bool qbQuobeInspectorPaletteHandler::HasPage(const wxString& view) const
{
    return view == wxS("customchecking") || view == wxS("spelling");
}

// The new page is a child of the book, which takes care of deleting it. UpdatePage recognises the
// page by its class, so the class made here for a view must be the one looked for there. Returns
// false, making nothing, for a view without a page or a window that is no book control.
bool qbQuobeInspectorPaletteHandler::CreatePage(const wxString& view, wxWindow* pageBook)
{
    auto* book = wxDynamicCast(pageBook, wxBookCtrlBase);
    if (!HasPage(view) || !book)
        return false;
    if (view == wxS("spelling"))
        book->AddPage(new qbInspectorSpellingPanel(book), wxString());
    else
        book->AddPage(new qbInspectorCustomTextCheckPanel(book), wxString());
    return true;
}

// Passes the selected item to the view's page: the row and the word for spelling, the HTML and the
// row for custom checking. With nothing selected the page gets row -1 and an empty string, which
// clears what it showed. False means the panel has no page of the expected class.
bool qbQuobeInspectorPaletteHandler::UpdatePage(const wxString& view, wxRichTextInspectorPalettePanel* panel)
{
    if (view == wxS("spelling")) {
        auto* spelling = panel ? dynamic_cast<qbInspectorSpellingPanel*>(panel->GetViewPage()) : nullptr;
        if (!spelling)
            return false;
        wxRichTextInspectorPaletteItem* item = panel->GetSelectedItem();
        if (item)
            spelling->SetItem(panel->GetListBox()->GetSelection(), item->m_data1);
        else
            spelling->SetItem(-1, wxString());
        return true;
    }
    auto* page = panel ? dynamic_cast<qbInspectorCustomTextCheckPanel*>(panel->GetViewPage()) : nullptr;
    if (!HasPage(view) || !page)
        return false;
    wxRichTextInspectorPaletteItem* item = panel->GetSelectedItem();
    // The list makes HTML only for rows it shows, so a selected item may not have any yet.
    if (item && item->m_html.empty())
        MakeItemHtml(*item);
    page->SetItemDetails(item ? item->m_html : wxString(), item ? panel->GetListBox()->GetSelection() : -1);
    return true;
}

// Row i of the control stands for m_formattingOptions[i]. OnCheckToggled uses the row as that
// index, so the rows must not be sorted or filtered.
bool qbQuobeInspectorPaletteHandler::FillCheckList(const wxString& view, wxCheckListBox* checkList)
{
    if (view != wxS("formatting") || !checkList)
        return false;
    checkList->Clear();
    for (size_t i = 0; i < m_formattingOptions.size(); ++i) {
        checkList->Append(CheckListText(m_formattingOptions[i]));
        checkList->Check(static_cast<unsigned>(i), m_formattingOptions[i].enabled);
    }
    return true;
}

// Stores the tick in the option, which the next gathering of the formatting view reads. The option
// stays ticked without a style name if the writer cancels the choice of style or picks "(none)". A
// null check list still changes the option, but no dialog is shown. The test against BoxStyleName
// relies on the style-name kinds coming first in the enumeration, so a new kind must be placed
// with that in mind.
bool qbQuobeInspectorPaletteHandler::OnCheckToggled(const wxString& view, wxCheckListBox* checkList, int row,
                                                    bool checked)
{
    if (view != wxS("formatting") || row < 0 || row >= static_cast<int>(m_formattingOptions.size()))
        return false;
    qbInspectorFormattingOption& option = m_formattingOptions[static_cast<size_t>(row)];
    option.enabled = checked;
    // A style-name option ticked with no name chosen asks for the style.
    if (checked && option.kind <= qbInspectorFormattingOption::BoxStyleName && option.styleNames.empty() &&
        checkList) {
        wxArrayString choices;
        choices.Add(_("(none)"));
        for (const wxString& name : StyleNamesOfKind(GetProject(), option.kind))
            choices.Add(name);
        // With "(none)" as the only entry there is no style to choose, so the question is left
        // out.
        if (choices.size() > 1) {
            wxSingleChoiceDialog dialog(checkList, option.label, _("Styles"), choices);
            // Entry 0 is "(none)", so only a selection from 1 upwards names a style.
            if (dialog.ShowModal() == wxID_OK && dialog.GetSelection() > 0)
                option.styleNames = dialog.GetStringSelection();
        }
    }
    if (checkList) {
        // The row's text is made again because a style picked just now becomes part of it.
        checkList->SetString(static_cast<unsigned>(row), CheckListText(option));
        checkList->Check(static_cast<unsigned>(row), option.enabled);
    }
    return true;
}

wxString qbQuobeInspectorPaletteHandler::GetDescription(int documentId) const
{
    qbProject* project = GetProject();
    tsDocument* document = project ? project->FindDocumentById(documentId) : nullptr;
    return document ? document->GetTitle() : wxString();
}

int qbQuobeInspectorPaletteHandler::GetHelpTopic(const wxString& view) const
{
    for (const auto& row : kViews)
        if (view == row.key)
            return row.helpTopic;
    return 1095;
}

// The old checks go first, so each early return leaves m_checking null and GatherItems lists
// nothing for the view. That covers no project, no configuration, no selection or "(none)", and a
// selection that holds no checks.
void qbQuobeInspectorPaletteHandler::PrepareCustomChecking()
{
    m_checking.reset();
    qbProject* project = GetProject();
    if (!project)
        return;
    qbBuildConfiguration* configuration = project->GetCurrentConfiguration();
    if (!configuration)
        return;
    const wxString selection = project->GetCustomCheckingSelection(configuration);
    if (selection.empty() || selection == wxS("(none)"))
        return;
    m_checking = std::make_unique<qbCustomChecking>(*project, selection);
    if (m_checking->IsEmpty())
        m_checking.reset();
}

// The state made here serves all the documents of one listing. GatherItems doesn't make it, so a
// listing without this call would use the checks and spelling answers of an earlier one.
void qbQuobeInspectorPaletteHandler::Prepare(wxRichTextInspectorPalettePanel*, const wxString& view)
{
    if (view == wxS("customchecking"))
        PrepareCustomChecking();
    // The words the writer added or ignored since the last refresh are asked about again.
    if (view == wxS("spelling"))
        m_spellingAnswers.clear();
}

// Appends the items of one text unit to the list without clearing it, which lets FillAllDocuments
// call it for unit after unit. A null container or a key without a branch adds nothing.
void qbQuobeInspectorPaletteHandler::GatherItems(const wxString& view, wxRichTextInspectorPaletteList& items,
                                                 wxRichTextParagraphLayoutBox* container, int documentId, int unit)
{
    if (!container)
        return;
    // Every view reads every note's content from its stored form, and custom checking reads it again
    // for its paragraph's text: what was read is kept for the next refresh.
    wxRichTextContentReadScope notesRead(*m_notesRead);
    // The project and the document may both be null here; the file name is then left empty, and
    // the ids still say where the items come from.
    qbInspectorScope scope;
    scope.project = GetProject();
    if (scope.project)
        scope.projectFile = scope.project->GetFilename();
    scope.document = scope.project ? scope.project->FindDocumentById(documentId) : nullptr;
    scope.documentId = documentId;
    scope.unit = unit;
    scope.showDocumentTitles = g_showDocumentTitles;
    // The items' HTML is made by the list for the rows it shows.
    if (view == wxS("formatting")) {
        AddFormattingItems(scope, container, m_formattingOptions, items);
    } else if (view == wxS("spelling")) {
        // Until the engine is ready the view is empty rather than listing every word as unknown.
        if (g_spellingEngine && g_spellingEngine->IsEngineReady())
            AddSpellingItems(scope, container, *g_spellingEngine, qbMySpellInterface::CurrentIgnoredStyles(), items,
                             &m_spellingAnswers);
    } else if (view == wxS("customchecking")) {
        if (m_checking)
            AddCustomCheckItems(scope, container, *m_checking, items);
    } else if (view == wxS("citations")) {
        AddCitationItems(scope, container, qbBuildHost::Get().GetAdvancedSettingString(wxS("Inspector citation format")),
                         items);
    } else if (view == wxS("images")) {
        AddImageItems(scope, container, items);
    } else if (view == wxS("outline")) {
        AddOutlineItems(scope, container, items);
    } else if (view == wxS("footnotes")) {
        AddFootnoteItems(scope, container, items);
    } else if (view == wxS("links")) {
        AddLinkItems(scope, container, items);
    } else if (view == wxS("tables")) {
        AddTableItems(scope, container, items);
    } else if (view == wxS("boxes")) {
        AddBoxItems(scope, container, items);
    } else if (view == wxS("index")) {
        AddIndexItems(scope, container, items);
    } else if (view == wxS("comments")) {
        AddCommentItems(scope, container, items);
    } else if (view == wxS("conditions")) {
        AddConditionItems(scope, container, items);
    } else if (view == wxS("pages")) {
        AddPageItems(scope, container, items);
    } else if (view == wxS("lists")) {
        AddListItems(scope, container, items);
    } else if (view == wxS("bookmarks")) {
        AddBookmarkItems(scope, container, items);
    } else if (view == wxS("fields")) {
        AddFieldItems(scope, container, items);
    } else if (view == wxS("elements")) {
        AddElementItems(scope, container, items);
    }
}

// Returns true even if no item was added, as an empty list is a proper answer for the view.
bool qbQuobeInspectorPaletteHandler::FillItems(wxRichTextInspectorPalettePanel*, const wxString& view,
                                               wxRichTextInspectorPaletteList& items, wxRichTextBuffer* buffer,
                                               int documentId, int textUnit)
{
    GatherItems(view, items, buffer, documentId, textUnit);
    return true;
}

// Walks the rich text documents in the book's order and gathers each of their units. Old items are
// kept as spares while the list is filled, so ReleaseSpare has to be called on each way out to
// free those not used again.
bool qbQuobeInspectorPaletteHandler::FillAllDocuments(wxRichTextInspectorPalettePanel*, const wxString& view,
                                                      wxRichTextInspectorPaletteList& items, int)
{
    // The last listing's items are filled again rather than freed and made anew.
    items.ClearKeepingItems();
    qbProject* project = GetProject();
    if (!project) {
        items.ReleaseSpare();
        return true;
    }
    tsDocument* root = project->GetProjectRoot();
    for (qbRichTextScrap* document : RichTextDocumentsUnder({root})) {
        // A section nobody has opened is read for the list and let go of afterwards.
        const bool wasLoaded = document->IsLoaded();
        // A section that can't be read is passed over, and the rest of the book is still listed.
        if (!wasLoaded && (!document->LoadContent() || !document->IsLoaded()))
            continue;
        const int units = document->GetTextUnitCount();
        for (int unit = 0; unit < units; ++unit) {
            // The buffer lasts for one unit only, so no item may keep a pointer into it.
            wxRichTextBuffer buffer;
            GatherItems(view, items, document->GetTextUnit(buffer, unit, -1, false), document->GetId(), unit);
        }
        // Only a section loaded by this loop is let go. One that counts as modified stays in
        // memory, as unloading it could lose the change.
        if (!wasLoaded && !document->IsModified())
            document->UnloadContent();
    }
    items.ReleaseSpare();
    return true;
}

// Replaces one document's items in a listing of the whole book. Each return of false comes before
// the list is touched, so the caller still has the old listing intact and can gather everything
// instead. Unlike FillAllDocuments it doesn't load a section: one that isn't loaded gives false.
bool qbQuobeInspectorPaletteHandler::RefillDocument(wxRichTextInspectorPalettePanel*, const wxString& view,
                                                    wxRichTextInspectorPaletteList& items, int documentId)
{
    qbProject* project = GetProject();
    if (!project || documentId < 0)
        return false;
    // The listing follows the book's order, so the document's items go back where its place is.
    const std::vector<qbRichTextScrap*> documents = RichTextDocumentsUnder({project->GetProjectRoot()});
    std::unordered_map<int, size_t> order;
    for (size_t i = 0; i < documents.size(); ++i)
        order.emplace(documents[i]->GetId(), i);
    const auto place = order.find(documentId);
    if (place == order.end())
        return false;
    qbRichTextScrap* document = documents[place->second];
    if (!document->IsLoaded())
        return false;
    // Finds the run of items to replace. With documents A, B, C in order and items A A B B C,
    // refilling B gives first 2 and count 2. If B had no items, as in A A C, the search stops at C
    // with first 2 and count 0, so the new items are only inserted. If no later document has items
    // either, first stays at the end of the list.
    size_t first = items.GetCount();
    size_t count = 0;
    for (size_t i = 0; i < items.GetCount(); ++i) {
        const int id = items[i]->m_documentId;
        if (id == documentId) {
            if (count++ == 0)
                first = i;
            continue;
        }
        // A document's items stand together, so the first item of another document ends the run.
        if (count > 0)
            break;
        const auto at = order.find(id);
        // A document moved or gone since the listing was made: only a whole gathering is sure.
        if (at == order.end())
            return false;
        if (at->second > place->second) {
            first = i;
            break;
        }
    }
    // Gathered into a list of its own, so the old items are swapped for the new ones in one step.
    wxRichTextInspectorPaletteList fresh;
    const int units = document->GetTextUnitCount();
    for (int unit = 0; unit < units; ++unit) {
        wxRichTextBuffer buffer;
        GatherItems(view, fresh, document->GetTextUnit(buffer, unit, -1, false), documentId, unit);
    }
    items.Splice(first, count, fresh);
    return true;
}

// Opens the item's section and selects its text. The range end is exclusive: a range from 10 to 14
// becomes a match of length 4 at 10. An item with a negative start or an end before its start has
// no place to go to and gives false.
bool qbQuobeInspectorPaletteHandler::GoToItem(const wxString&, wxRichTextInspectorPaletteList&,
                                              wxRichTextInspectorPaletteItem& item, wxRichTextInspectorPalettePanel*,
                                              wxRichTextCtrl*)
{
    if (item.m_rangeStart < 0 || item.m_rangeEnd < item.m_rangeStart)
        return false;
    qbFindMatch place;
    place.documentId = item.m_documentId;
    place.unit = item.m_textUnit;
    place.start = item.m_rangeStart;
    place.length = item.m_rangeEnd - item.m_rangeStart;
    // Bringing the item's section to the front must not move the list under the writer's click.
    wxRichTextInspectorPalettePanel::SetKeepSelection(true);
    const bool opened = qbAdvancedFindDialog::OpenMatch(place, false);
    wxRichTextInspectorPalettePanel::SetKeepSelection(false);
    return opened;
}

bool qbQuobeInspectorPaletteHandler::ActivateItem(const wxString& view, wxRichTextInspectorPaletteList& items,
                                                  wxRichTextInspectorPaletteItem& item,
                                                  wxRichTextInspectorPalettePanel* panel, wxRichTextCtrl* control)
{
    if (!GoToItem(view, items, item, panel, control))
        return false;
    // Enter on an item is the writer going to the place: the typing goes there next.
    if (panel && panel->GetControl())
        panel->GetControl()->SetFocus();
    return true;
}

// For the two views with links the click counts as handled even if the action was refused or
// cancelled, so true says nothing about its success.
bool qbQuobeInspectorPaletteHandler::OnLinkClicked(wxRichTextInspectorPalettePanel* panel,
                                                   wxRichTextInspectorPaletteList& items, wxRichTextCtrl* control,
                                                   const wxString& view, const wxString& target)
{
    if (view != wxS("spelling") && view != wxS("customchecking"))
        return false;
    DoSpellingLinkAction(panel, items, control, view, target);
    return true;
}

// Splits a link target of the form scheme:verb,key,word. "x:ignore,k1,a,b" gives the verb
// "ignore", the key "k1" and the word "a,b": all after the second comma belongs to the word, so a
// word may hold commas but a key may not. A target without a colon gives an empty verb, which
// DoSpellingAction refuses.
bool qbQuobeInspectorPaletteHandler::DoSpellingLinkAction(wxRichTextInspectorPalettePanel* panel,
                                                          wxRichTextInspectorPaletteList& items,
                                                          wxRichTextCtrl* control, const wxString& view,
                                                          const wxString& target)
{
    const wxString rest = target.AfterFirst(wxS(':'));
    const wxString verb = rest.BeforeFirst(wxS(','));
    const wxString afterVerb = rest.AfterFirst(wxS(','));
    return DoSpellingAction(panel, items, control, view, verb, afterVerb.BeforeFirst(wxS(',')),
                            afterVerb.AfterFirst(wxS(',')));
}

// Takes every item of the word off the list, comparing it exactly as written in the text.
// Selecting the same row afterwards moves on to a following item: with the word in rows 1 and 3 of
// five and index 1, the selection lands on what was row 2. An index of -1, or one now past the
// end, leaves the selection alone.
void qbQuobeInspectorPaletteHandler::RemoveWordItems(wxRichTextInspectorPalettePanel* panel,
                                                     wxRichTextInspectorPaletteList& items, const wxString& word,
                                                     int index)
{
    bool removed = false;
    // Counting down keeps the indexes still to be visited valid after a removal.
    for (size_t i = items.GetCount(); i-- > 0;) {
        if (items[i]->m_data1 == word) {
            items.RemoveAt(i);
            removed = true;
        }
    }
    if (!removed || !panel)
        return;
    panel->RedrawItems();
    if (index >= 0 && index < static_cast<int>(items.GetCount()))
        panel->GetListBox()->SetSelection(index);
}

// Replaces the word at one listed place and shifts the later items to match. The item itself stays
// in the list for the caller to remove, and on false neither text nor ranges have been changed.
// The jump comes first because the replacement works on the editor's selection.
bool qbQuobeInspectorPaletteHandler::ReplaceSpellingItem(wxRichTextInspectorPalettePanel* panel,
                                                         wxRichTextInspectorPaletteList& items, size_t index,
                                                         const wxString& replacement)
{
    if (index >= items.GetCount())
        return false;
    wxRichTextInspectorPaletteItem& item = *items[index];
    // A word inside a note is replaced in the note's own editor.
    if (item.m_secondRangeStart >= 0 || !GoToItem(wxS("spelling"), items, item, panel, nullptr))
        return false;
    wxRichTextCtrl* control = panel ? panel->GetControl() : nullptr;
    if (!control)
        return false;
    const wxString word = item.m_data1;
    const wxString selected = control->GetStringSelection();
    // The text may have been edited since it was listed, so the selection must still be the listed
    // word before it is deleted.
    if (selected != word) {
        wxMessageBox(wxString::Format(_("Sorry, could not replace the text as the selection ('%s') does not "
                                        "match the original word ('%s')."),
                                      selected, word),
                     wxTheApp ? wxTheApp->GetAppDisplayName() : wxString(wxS("Quobe")), wxOK | wxICON_INFORMATION,
                     panel);
        return false;
    }
    const long start = item.m_rangeStart;
    const int documentId = item.m_documentId;
    const int unit = item.m_textUnit;
    // The batch makes the deletion and the insertion a single step to undo.
    control->BeginBatchUndo(_("Replace"));
    control->DeleteSelection();
    control->WriteText(replacement);
    control->EndBatchUndo();
    // The later places of the same text moved with the replacement.
    const long shift = static_cast<long>(replacement.length()) - static_cast<long>(word.length());
    // Only items further on in the same unit move. Replacing "recieve" with "got" gives a shift of
    // -4, so an item at 120 to 127 goes to 116 to 123.
    for (const auto& other : items) {
        if (other.get() == &item || other->m_documentId != documentId || other->m_textUnit != unit ||
            other->m_rangeStart <= start)
            continue;
        other->m_rangeStart += shift;
        other->m_rangeEnd += shift;
    }
    return true;
}

// Carries out one verb from an item's link. False means the verb is unknown, something it needs is
// missing, or the writer cancelled. True from "replace" means that the dialog gave a usable
// replacement, not that a place was changed.
bool qbQuobeInspectorPaletteHandler::DoSpellingAction(wxRichTextInspectorPalettePanel* panel,
                                                      wxRichTextInspectorPaletteList& items, wxRichTextCtrl* control,
                                                      const wxString& view, const wxString& verb,
                                                      const wxString& key, const wxString& word)
{
    // The list stays as the action leaves it until the action is over.
    if (panel)
        panel->SuspendRefresh();
    // Resumes refreshing in its destructor, so each of the many returns below ends the suspension
    // begun above.
    struct Resume
    {
        wxRichTextInspectorPalettePanel* panel;
        ~Resume()
        {
            if (panel)
                panel->ResumeRefresh();
        }
    } resume{panel};
    // The key may no longer be in the list. Ignoring and adding go on without an index and just
    // leave the selection alone; replacing and editing a footnote need the item and are refused.
    const int index = items.FindByKey(key);
    qbProject* project = GetProject();
    const wxString normalised = DictionaryForm(word);

    if (verb == wxS("ignore")) {
        if (!g_spellingEngine || word.empty())
            return false;
        // A reference to the engine's own list, so the change takes effect at once. The search
        // before adding keeps a word from being stored twice.
        wxArrayString& ignored = g_spellingEngine->GetAlwaysIgnore();
        if (ignored.Index(normalised) == wxNOT_FOUND) {
            ignored.Add(normalised);
            ignored.Sort();
        }
        RemoveWordItems(panel, items, word, index);
        return true;
    }
    if (verb == wxS("add")) {
        // A missing or read-only project refuses the word whichever list it would go to.
        if (!project || project->IsReadOnly() || !g_spellingEngine || word.empty())
            return false;
        int mode = g_exceptionsMode ? g_exceptionsMode() : 0;
        if (mode == 0) {
            if (!panel)
                return false;
            wxMenu menu;
            menu.Append(ID_ADD_TO_PROJECT, _("Project"));
            menu.Append(ID_ADD_TO_GLOBAL, _("Global"));
            // Closing the menu without a choice matches neither id, and nothing is added.
            const int chosen = panel->GetPopupMenuSelectionFromUser(menu);
            if (chosen == ID_ADD_TO_PROJECT)
                mode = 1;
            else if (chosen == ID_ADD_TO_GLOBAL)
                mode = 2;
            else
                return false;
        }
        if (mode == 1) {
            // If the project's list doesn't take the word, its items stay listed.
            if (!qbMySpellInterface::AddToSpellingWordList(project, normalised, true))
                return false;
        } else {
            g_spellingEngine->AddPersonalWord(normalised);
        }
        RemoveWordItems(panel, items, word, index);
        return true;
    }
    if (verb == wxS("replace")) {
        if (index == wxNOT_FOUND || !g_spellingEngine || !panel)
            return false;
        int occurrences = 0;
        for (const auto& each : items)
            if (each->m_data1 == word)
                ++occurrences;
        wxString replacement;
        bool replaceAll = false;
        {
            // The fields are set before Create builds the window. The answers are copied out
            // before the block ends, so the dialog is gone when the editor is brought forward and
            // changed.
            qbInspectorSpellingReplacementDialog dialog;
            dialog.m_suggestions = g_spellingEngine->SuggestWords(word);
            dialog.m_word = word;
            dialog.m_occurrenceCount = occurrences;
            dialog.Create(panel);
            if (g_replacementRunner(dialog) != wxID_OK)
                return false;
            replacement = dialog.GetReplacement();
            replaceAll = dialog.GetReplaceAll();
        }
        // An empty answer is not taken as a wish to delete the word, and the same word would
        // change nothing.
        if (replacement.empty() || replacement == word)
            return false;
        // Every listed place of the word, or the chosen one; the last first, so that the places
        // before each replacement stay where the list says.
        std::vector<size_t> places;
        for (size_t i = 0; i < items.GetCount(); ++i)
            if (replaceAll ? items[i]->m_data1 == word : static_cast<int>(i) == index)
                places.push_back(i);
        bool replaced = false;
        // For a word in rows 2, 5 and 9 the order is 9, 5, 2, so removing a row leaves the indexes
        // still to come valid too. A place that can't be replaced keeps its item, and the others
        // are still tried.
        for (auto place = places.rbegin(); place != places.rend(); ++place) {
            if (ReplaceSpellingItem(panel, items, *place, replacement)) {
                items.RemoveAt(*place);
                replaced = true;
            }
        }
        if (replaced) {
            panel->RedrawItems();
            // The chosen row has usually been taken by the item that followed it, so the writer
            // can go on from there.
            if (index < static_cast<int>(items.GetCount()))
                panel->GetListBox()->SetSelection(index);
        }
        return true;
    }
    // Only leads to the item's place and puts the focus there; the editing is left to the writer.
    if (verb == wxS("editfootnote")) {
        if (index == wxNOT_FOUND)
            return false;
        return ActivateItem(view, items, *items[static_cast<size_t>(index)], panel, control);
    }
    return false;
}
