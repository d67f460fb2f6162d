/*
 * Gives views their common behaviour: closing with a save, editing the document's tags, and
 * carrying its title to the header, frame and tab. Changes made by the tag methods follow one
 * path: check that the document allows them, store the list sorted, then let RefreshTags update
 * the header. Titles take one of two routes, through the top container while the view is docked
 * and to its own frame when it is not. Many virtual methods here are plain defaults that report
 * success without doing anything, for derived views to override.
 */
#include "framework/tsView.h"

#include "framework/tsContainerWindow.h"
#include "framework/tsDocument.h"
#include "framework/tsHeaderWindow.h"
#include "framework/tsMultiDocumentContainerWindow.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsViewContainerWindow.h"
#include "framework/wxTagEditorDialog.h"
#include "framework/wxTagManager.h"

#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <algorithm>

wxIMPLEMENT_ABSTRACT_CLASS(tsView, wxEvtHandler);

// clang-format off
wxBEGIN_EVENT_TABLE(tsView, wxEvtHandler)
    EVT_MENU(tsID_VIEW_TAGS_MENU, tsView::OnShowTagsMenu)
    EVT_UPDATE_UI(tsID_VIEW_TAGS_MENU, tsView::OnUpdateTagsMenu)
    EVT_MENU(tsID_VIEW_REMOVE_ALL_TAGS, tsView::OnRemoveAllTags)
    EVT_MENU(tsID_VIEW_EDIT_TAGS, tsView::OnEditTags)
    EVT_MENU_RANGE(tsID_VIEW_TOGGLE_TAG_FIRST, tsID_VIEW_TOGGLE_TAG_LAST, tsView::OnToggleTag)
wxEND_EVENT_TABLE()
// clang-format on

namespace {

// Null only without a project, because the project hands out its manager by reference.
wxTagManager* TagTypesOf(tsProject* project)
{
    return project ? &project->GetTagManager() : nullptr;
}

// Gives null for a header of another class as well as for none, so callers need a single test.
tsHeaderWindow* AsHeader(wxWindow* header)
{
    return header ? wxDynamicCast(header, tsHeaderWindow) : nullptr;
}

tsDocument* ContainerDocument(tsContainerWindow* container)
{
    tsView* view = container ? container->GetView() : nullptr;
    return view ? view->GetDocument() : nullptr;
}

// Built at first use, so even a view made during static initialisation finds the list ready.
tsViewList& Views()
{
    static tsViewList views;
    return views;
}

// Sorts a copy and leaves the caller's array alone. Two lists with the same tags in different
// order become equal this way, which OnEditTags relies on.
wxArrayString Sorted(const wxArrayString& tags)
{
    wxArrayString sorted = tags;
    sorted.Sort();
    return sorted;
}

} // namespace

tsView::tsView(const wxString& viewName)
    : m_viewName(viewName), m_document(nullptr), m_window(nullptr), m_contentWindow(nullptr),
      m_container(nullptr), m_docked(true), m_undockedFrame(nullptr)
{
    Views().push_back(this);
}

tsView::~tsView()
{
    tsViewList& views = Views();
    views.erase(std::remove(views.begin(), views.end(), this), views.end());
    // Another view may have taken over the document by now, and its link must not be cleared.
    if (m_document && m_document->GetView() == this)
        m_document->SetView(nullptr);
}

// This is the live list: creating or destroying a view while looping over it invalidates the
// iterators.
const tsViewList& tsView::GetViews()
{
    return Views();
}

// Returns false only if the save fails; the document then stays marked as modified and the window
// stays visible.
bool tsView::Close(int flags)
{
    if (m_document && m_document->IsModified()) {
        if (m_document->HasStoredContent()) {
            // The modified state is rechecked in either case; the close flag only adds saving
            // without a question.
            const int saveFlags = (flags & tsCLOSE_SAVE_UNASKED) ? tsSAVE_UNASKED | tsSAVE_RECHECK_MODIFIED
                                                                 : tsSAVE_RECHECK_MODIFIED;
            if (!m_document->Save(saveFlags))
                return false;
        }
        // Also reached by documents without stored content, whose mark is dropped without a save.
        m_document->SetModified(false);
    }
    if ((flags & tsCLOSE_HIDE_WINDOW) && m_window)
        m_window->Hide();
    return true;
}

bool tsView::GoToLocation(tsDocumentLocation*, int)
{
    return true;
}

bool tsView::TransferToDocument(tsDocument*)
{
    return true;
}

bool tsView::UpdateFromDocument(tsDocument*)
{
    return true;
}

bool tsView::ShowWindow(bool show)
{
    if (m_window)
        m_window->Show(show);
    return true;
}

// The caller owns the menu returned. Null means there is no document or no project to take tags
// from.
wxMenu* tsView::MakeTagsMenu()
{
    if (!m_document || !m_document->GetProject())
        return nullptr;
    wxTagManager* tagTypes = TagTypesOf(m_document->GetProject());
    auto* menu = new wxMenu;
    menu->Append(tsID_VIEW_REMOVE_ALL_TAGS, _("&Remove All Tags"));
    menu->Append(tsID_VIEW_EDIT_TAGS, _("&Edit Tags"));
    if (tagTypes && tagTypes->GetCount() > 0) {
        // Sorted before ids are given out, because OnToggleTag turns an id back into an index: the
        // third tag gets the first id plus 2 and is looked up as Item(2). The order must not
        // change while the menu is in use.
        tagTypes->SortTagTypes();
        menu->AppendSeparator();
        // Only as many tags as there are ids for: any further id belongs to other commands.
        const size_t limit = tsID_VIEW_TOGGLE_TAG_LAST - tsID_VIEW_TOGGLE_TAG_FIRST + 1;
        for (size_t i = 0; i < tagTypes->GetCount() && i < limit; ++i)
            menu->Append(tsID_VIEW_TOGGLE_TAG_FIRST + static_cast<int>(i), tagTypes->Item(i)->GetName());
    }
    return menu;
}

bool tsView::ShowTagsMenu()
{
    wxMenu* menu = MakeTagsMenu();
    if (!menu)
        return false;
    if (m_window)
        m_window->PopupMenu(menu);
    // PopupMenu does not take ownership and returns once the menu is closed, so it can be deleted
    // here.
    delete menu;
    return true;
}

bool tsView::RefreshTags(bool)
{
    tsProjectManager* manager = tsProjectManager::Get();
    // Having nothing to show counts as success, so callers need not ask first whether the header
    // displays tags.
    if (!m_document || !m_document->SupportsTags() || !manager ||
        !manager->ShowsTagsInHeader(m_document->GetProject()))
        return true;
    wxArrayString tags;
    m_document->GetTags(tags);
    // Tag names the project does not know yet are handed to its tag types before the header is
    // drawn.
    if (wxTagManager* tagTypes = TagTypesOf(m_document->GetProject()))
        tagTypes->AddUnknownTags(tags);
    if (tsHeaderWindow* header = AsHeader(GetHeaderWindow()))
        header->ShowDocumentTags(m_document);
    return true;
}

bool tsView::AddTag(const wxString& tag)
{
    // A document that cannot be edited and a tag already present both leave things unchanged and
    // still give true. Index compares letter case, so "Red" and "red" are two tags.
    if (!m_document || !m_document->CanEditTags() || m_document->GetTagArray().Index(tag) != wxNOT_FOUND)
        return true;
    wxArrayString tags;
    m_document->GetTags(tags);
    tags.Add(tag);
    m_document->SetTags(Sorted(tags));
    RefreshTags(true);
    return true;
}

bool tsView::RemoveTag(const wxString& tag)
{
    // The tag must be known to exist before the removal below, since wxArrayString::Remove asserts
    // on a missing string.
    if (!m_document || !m_document->CanEditTags() || m_document->GetTagArray().Index(tag) == wxNOT_FOUND)
        return true;
    wxArrayString tags;
    m_document->GetTags(tags);
    tags.Remove(tag);
    m_document->SetTags(Sorted(tags));
    RefreshTags(true);
    return true;
}

bool tsView::SetTags(const wxArrayString& tags)
{
    if (!m_document || !m_document->CanEditTags())
        return true;
    m_document->SetTags(Sorted(tags));
    // Done here as well because RefreshTags returns before its own call when the header does not
    // show tags.
    if (wxTagManager* tagTypes = TagTypesOf(m_document->GetProject()))
        tagTypes->AddUnknownTags(tags);
    RefreshTags(true);
    return true;
}

bool tsView::RemoveAllTags()
{
    if (!m_document || !m_document->CanEditTags())
        return true;
    // Only the document's list is emptied; the tag types of the project stay.
    m_document->SetTags(wxArrayString());
    RefreshTags(true);
    return true;
}

void tsView::UpdateFrameTitles()
{
    if (!m_document || !m_container)
        return;
    tsProjectManager* manager = tsProjectManager::Get();
    const bool titlesInFrames = manager && manager->GetFrameTitles();
    if (m_docked) {
        // The title belongs to the frame around the container (the container's own label is shown
        // nowhere), and to the view its frame shows, whichever frame has the focus.
        tsMultiDocumentContainerWindow* top = m_container->GetTopContainer();
        if (top && top->GetActiveContainer() == m_container && titlesInFrames) {
            if (auto* frame = wxDynamicCast(wxGetTopLevelParent(m_container), wxTopLevelWindow))
                frame->SetTitle(manager->GetFrameTitle(m_document));
        }
        // Independent of the frame title setting and of which container is active, since a tab
        // names its document even while another one is shown.
        if (top && top->IsTabbed() && top->HasTabs())
            top->UpdateDocumentTab(m_document);
    } else if (titlesInFrames && m_undockedFrame) {
        m_undockedFrame->SetTitle(manager->GetFrameTitle(m_document));
    }
}

void tsView::UpdateHeader()
{
    wxWindow* header = GetHeaderWindow();
    // A hidden header is left as it is, so whoever shows it again has to set its title.
    if (!header || !header->IsShown() || !m_document)
        return;
    SetHeaderTitle(header);
    header->Refresh();
}

wxWindow* tsView::GetHeaderWindow() const
{
    // Only a tsViewContainerWindow has a header; a view with any other window gets null, which the
    // header and tag methods accept.
    auto* panel = m_window ? wxDynamicCast(m_window, tsViewContainerWindow) : nullptr;
    return panel ? panel->GetHeader() : nullptr;
}

void tsView::SetHeaderTitle(wxWindow* header)
{
    tsHeaderWindow* headerWindow = AsHeader(header);
    if (!headerWindow || !m_document)
        return;
    // Inside a view container the title goes through the panel; a header placed elsewhere is set
    // and repainted directly.
    if (auto* panel = wxDynamicCast(headerWindow->GetParent(), tsViewContainerWindow)) {
        panel->SetHeaderTitle(m_document->GetDisplayTitle());
        return;
    }
    headerWindow->SetTitle(m_document->GetDisplayTitle());
    headerWindow->Refresh();
}

// Covers the header and the window's content only. Frame and tab titles are the work of
// UpdateFrameTitles.
void tsView::OnTitleChanged()
{
    UpdateHeader();
    if (m_window)
        m_window->Refresh();
}

void tsView::RefreshChildren(int) {}

void tsView::BeginTitleEdit()
{
    tsHeaderWindow* header = AsHeader(GetHeaderWindow());
    // A title already being edited is not started again, and a locked document cannot be renamed.
    if (header && header->IsShown() && !header->IsTitleEditing() && m_document && !m_document->IsLocked())
        header->BeginTitleEdit();
}

void tsView::EndTitleEdit()
{
    tsHeaderWindow* header = AsHeader(GetHeaderWindow());
    if (header && header->IsTitleEditing() && m_document && !m_document->IsLocked())
        header->EndTitleEdit();
}

void tsView::ShowModified(bool) {}

// Only asks the manager and leaves m_docked alone. The result is true even if the view was docked
// already or has no document.
bool tsView::Dock()
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (!m_docked && m_document && manager)
        manager->DockDocument(m_document);
    return true;
}

bool tsView::Undock()
{
    tsProjectManager* manager = tsProjectManager::Get();
    if (m_docked && m_document && manager)
        manager->UndockDocument(m_document);
    return true;
}

bool tsView::CanUndock(tsDocument*, wxObject*)
{
    return true;
}

// Unlike the defaults above, this one and ShowProperties answer false, so the caller can tell that
// the view offers nothing of the kind.
bool tsView::Import(wxWindow*)
{
    return false;
}

bool tsView::ShowProperties(wxWindow*)
{
    return false;
}

// An undocked view has its own frame; otherwise the main frame is given, or null without a
// manager.
wxFrame* tsView::GetFrame() const
{
    if (m_undockedFrame)
        return m_undockedFrame;
    tsProjectManager* manager = tsProjectManager::Get();
    return manager ? manager->GetMainFrame() : nullptr;
}

wxWindow* tsView::GetFrameContainer() const
{
    return m_container ? m_container->GetTopContainer() : nullptr;
}

void tsView::OnShowTagsMenu(wxCommandEvent&)
{
    ShowTagsMenu();
}

void tsView::OnUpdateTagsMenu(wxUpdateUIEvent& event)
{
    event.Enable(m_document && m_document->SupportsTags());
}

void tsView::OnRemoveAllTags(wxCommandEvent&)
{
    tsDocument* shown = m_container ? ContainerDocument(m_container) : m_document;
    if (shown && shown->CanEditTags())
        RemoveAllTags();
}

void tsView::OnEditTags(wxCommandEvent&)
{
    if (!m_document || !m_document->CanEditTags())
        return;
    tsProject* project = m_document->GetProject();
    wxTagManager* tagTypes = TagTypesOf(project);
    if (!tagTypes)
        return;
    wxArrayString before;
    m_document->GetTags(before);
    // The dialog edits a copy, so cancelling leaves the document's tags alone.
    wxArrayString tags = before;
    bool typesChanged = false;
    wxWindow* parent = m_window ? wxGetTopLevelParent(m_window) : nullptr;
    const bool confirmed = wxTagEditorDialog::EditTags(parent, tagTypes, tags, typesChanged);
    // Outside the test for confirmation: changes to the tag types count even if the dialog was
    // cancelled.
    if (typesChanged)
        project->SetAllModified(true, true);
    // Compared in sorted order, so "b, a" against "a, b" is no change. If the types changed, a
    // confirmed list is stored even when it is equal.
    if (confirmed && (typesChanged || Sorted(tags) != Sorted(before))) {
        m_document->SetTags(Sorted(tags));
        m_document->SetModified(true);
        RefreshTags(true);
    }
}

void tsView::OnToggleTag(wxCommandEvent& event)
{
    // Reverses the numbering of MakeTagsMenu: the first id plus 2 gives index 2.
    const int index = event.GetId() - tsID_VIEW_TOGGLE_TAG_FIRST;
    if (index < 0 || event.GetId() > tsID_VIEW_TOGGLE_TAG_LAST)
        return;
    tsHeaderWindow* header = AsHeader(GetHeaderWindow());
    if (!header || !header->GetTagStrip() || !m_document || !m_document->CanEditTags())
        return;
    wxTagManager* tagTypes = TagTypesOf(m_document->GetProject());
    // The range can hold more ids than the project has tags, so the index is checked against the
    // list too.
    if (!tagTypes || static_cast<size_t>(index) >= tagTypes->GetCount())
        return;
    const wxString tag = tagTypes->Item(index)->GetName();
    // What the header strip shows decides the direction: a tag visible there is removed, any other
    // is added.
    if (header->GetTagStrip()->ShowsTag(tag))
        RemoveTag(tag);
    else
        AddTag(tag);
}
