/*
 * Builds a notebook of five pages and points them at one view at a time. SetView drops the
 * bindings on the previous editor, then gives the view to the speech page, a copy of its style
 * sheet to the styles list and the ribbon's style box, and its project's registry to the objects
 * page; DetachView takes these back. m_view is the attached view, while m_watchedEditor is the
 * editor control that carries this object's event bindings, null when the view has no text editor.
 * The pages exist only after Create, so the other methods test their pointers first.
 */
#include "mainframe/qbEditorPalette.h"

#include "mainframe/qbAuiNotebook.h"

#include "documents/qbObjectPalette.h"
#include "documents/qbSpeechPalette.h"
#include "foundation/HelpTip.h"
#include "framework/tsDocument.h"
#include "framework/tsView.h"
#include "mainframe/FrameHost.h"
#include "mainframe/qbFavouritesPalette.h"
#include "mainframe/qbMainFrame.h"
#include "mainframe/qbPaletteRibbon.h"
#include "mainframe/qbStylePalette.h"
#include "project/ProjectAppServices.h"
#include "project/qbEditorObjectRegistry.h"
#include "richtextutils/tsRichTextDocument.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "richtextutils/wxRichTextStyleListBoxEnh.h"

#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/settings.h>

namespace {

const wxChar* const TabIndexKey = wxT("Windows/EditorPaletteTabIndex");
const wxChar* const DescriptionKey = wxT("Windows/ShowEditorPaletteStyleDescription");

wxString HelpTipHtml(const wxString& title, const wxString& text, int helpId)
{
    HelpTip tip(title);
    tip.m_text = text;
    tip.AddTopic(helpId);
    return tip.ToHtml();
}

// Null for a null view as well as for another kind of view, since wxDynamicCast accepts null.
tsRichTextDocumentView* TextViewOf(tsView* view)
{
    return wxDynamicCast(view, tsRichTextDocumentView);
}

tsRichTextDocument* TextDocumentOf(tsView* view)
{
    return view ? wxDynamicCast(view->GetDocument(), tsRichTextDocument) : nullptr;
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(qbEditorPalette, wxAuiNotebook);

// clang-format off
wxBEGIN_EVENT_TABLE(qbEditorPalette, wxAuiNotebook)
    EVT_AUINOTEBOOK_PAGE_CHANGED(wxID_ANY, qbEditorPalette::OnPageChanged)
    EVT_AUINOTEBOOK_ALLOW_DND(wxID_ANY, qbEditorPalette::OnAllowTabDrop)
    EVT_MENU(qbRichTextStyleListCtrl::ID_EDITOR_CLEAR_FORMATTING, qbEditorPalette::OnClearDirectFormatting)
    EVT_UPDATE_UI(qbRichTextStyleListCtrl::ID_EDITOR_CLEAR_FORMATTING, qbEditorPalette::OnUpdateClearDirectFormatting)
    EVT_IDLE(qbEditorPalette::OnIdle)
wxEND_EVENT_TABLE()
// clang-format on

qbEditorPalette::qbEditorPalette() : m_styleSheet(new wxRichTextStyleSheet) {}

qbEditorPalette::qbEditorPalette(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                 long style)
    : m_styleSheet(new wxRichTextStyleSheet)
{
    Create(parent, id, pos, size, style);
}

qbEditorPalette::~qbEditorPalette()
{
    // The lists point at the sheet until they go with the window.
    if (m_stylesList) {
        // The base class destroys the child pages after this body has run, so they are still alive
        // here and must forget the sheet before it is deleted below.
        m_stylesList->SetRichTextCtrl(nullptr);
        m_stylesList->SetStyleSheet(nullptr);
    }
    if (m_toolsPage && m_toolsPage->GetStyleBox()) {
        m_toolsPage->GetStyleBox()->SetStyleSheet(nullptr);
        m_toolsPage->GetStyleBox()->SetRichTextCtrl(nullptr);
    }
    StopWatchingEditor(nullptr);
    delete m_styleSheet;
}

bool qbEditorPalette::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
{
    if (!wxAuiNotebook::Create(parent, id, pos, size, style))
        return false;
    m_mgr.SetFlags(457);
    ApplySmallTextSizeAdjustment(this);
    SetHelpText(HelpTipHtml(
        _("Formatting Palette"),
        _("Contains tools for applying formatting, inserting objects and running commonly-used commands."), 1091));
    const wxColour background = GetBackgroundColour();

    m_toolsPage = CreateToolsRibbon(this);
    // The order of the AddPage calls gives the tab indexes that OnIdle applies: 0 is Tools, 1
    // Styles, and so on up to 4 for Speech. Reordering them makes a stored index open another tab.
    AddPage(m_toolsPage, _("Tools"));

    m_stylesList = new qbRichTextStyleListCtrl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                               wxBORDER_NONE | wxTAB_TRAVERSAL | 0x2000);
    m_stylesList->SetPalette(this);
    m_stylesList->SetBackgroundColour(background);
    AddPage(m_stylesList, _("Styles"));

    m_objectsPanel = new qbObjectPalettePanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    AddPage(m_objectsPanel, _("Objects"));

    m_favouritesPanel =
        new qbFavouritesPalettePanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL);
    m_favouritesPanel->SetBackgroundColour(background);
    AddPage(m_favouritesPanel, _("Favourites"));
    m_favouritesPanel->SetHelpText(HelpTipHtml(
        _("Favourites Palette"),
        _("Shows your favourite styles, commands and symbols. Double-click to apply a favourite."), 1102));

    m_speechPanel = new qbSpeechPalettePanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL);
    AddPage(m_speechPanel, _("Speech"));

    if (qbFrameHost::Get().ReadSettingBool(DescriptionKey, true))
        m_stylesList->ShowDescriptionWindow(true);
    return true;
}

wxRichTextCtrl* qbEditorPalette::GetViewEditor() const
{
    tsRichTextDocumentView* view = TextViewOf(m_view);
    return view ? view->GetEditorCtrl() : nullptr;
}

wxWindow* qbEditorPalette::GetViewEditorWindow() const
{
    if (!m_view)
        return nullptr;
    // A text view answers with its container window, any other kind of view with its plain window,
    // so commands can be forwarded to both.
    if (tsRichTextDocumentView* view = TextViewOf(m_view))
        return view->GetContainerWindow();
    return m_view->GetWindow();
}

qbEditorPalette* qbEditorPalette::FindEditorPalette(wxWindow* window)
{
    // The search starts at the window itself, so a palette passed in finds itself. Only when no
    // ancestor is a palette does the second loop look for a main frame; a null window falls
    // through both loops.
    for (wxWindow* each = window; each; each = each->GetParent()) {
        if (auto* palette = wxDynamicCast(each, qbEditorPalette))
            return palette;
    }
    for (wxWindow* each = window; each; each = each->GetParent()) {
        if (auto* frame = wxDynamicCast(each, qbMainFrame))
            return wxDynamicCast(frame->GetEditorPalette(), qbEditorPalette);
    }
    return nullptr;
}

void qbEditorPalette::RefreshStyleSheet(tsView* view)
{
    tsRichTextDocument* document = TextDocumentOf(view);
    tsRichTextDocumentView* textView = TextViewOf(view);
    wxRichTextCtrl* editor = textView ? textView->GetEditorCtrl() : nullptr;
    // The sheet the editor shows is the one a project change reaches first.
    wxRichTextStyleSheet* sheet = editor && editor->GetBuffer().GetStyleSheet() ? editor->GetBuffer().GetStyleSheet()
                                  : document                                  ? document->GetStyleSheet()
                                                                              : nullptr;
    // Without a sheet to copy the lists are left as they are; emptying them is the work of
    // DetachView.
    if (!sheet || !m_stylesList)
        return;
    // The lists never point into the document: its sheet is replaced while the project changes.
    m_styleSheet->Copy(*sheet);
    // Sheet and editor are both set before UpdateStyles, which rebuilds the list from them.
    m_stylesList->SetStyleSheet(m_styleSheet);
    m_stylesList->SetRichTextCtrl(editor);
    m_stylesList->UpdateStyles();
    if (m_toolsPage && m_toolsPage->GetStyleBox()) {
        wxRichTextStyleComboCtrl* box = m_toolsPage->GetStyleBox();
        box->SetStyleSheet(m_styleSheet);
        box->SetRichTextCtrl(editor);
        box->UpdateStyles();
        // Undoes the disabling done by DetachView.
        box->Enable(true);
    }
    m_stylesList->UpdateDescription(true);
}

bool qbEditorPalette::SetView(tsView* view)
{
    // Must come before the new bindings: m_watchedEditor remembers one editor only, and attaching
    // the same view twice would otherwise bind each handler twice.
    StopWatchingEditor(nullptr);
    m_view = view;
    // The speech page follows every kind of view, null included, so it is told before the early
    // returns below.
    if (m_speechPanel) {
        m_speechPanel->SetFollowedView(view);
        m_speechPanel->UpdateProfiles(view, qbSpeechPalettePanel::UpdateViewChanged);
    }
    if (!view)
        return true;
    // A view without a rich text document has no style sheet or object registry to offer. The
    // remaining pages stay untouched and the call still succeeds.
    tsRichTextDocument* document = TextDocumentOf(view);
    if (!document)
        return true;
    RefreshStyleSheet(view);
    if (wxRichTextCtrl* editor = GetViewEditor()) {
        // Lists of the styles in use follow the writer's edits, a few seconds behind.
        editor->Bind(wxEVT_RICHTEXT_CONTENT_INSERTED, &qbEditorPalette::OnEditorContentChanged, this);
        editor->Bind(wxEVT_RICHTEXT_CONTENT_DELETED, &qbEditorPalette::OnEditorContentChanged, this);
        editor->Bind(wxEVT_RICHTEXT_STYLE_CHANGED, &qbEditorPalette::OnEditorContentChanged, this);
        editor->Bind(wxEVT_DESTROY, &qbEditorPalette::OnEditorDestroyed, this);
        m_watchedEditor = editor;
    }
    if (tsProject* project = document->GetProject()) {
        qbEditorObjectRegistry& registry = qbEditorObjectRegistry::ForProject(*project);
        // The standard objects go in before the list rebuilds its display order from the registry.
        registry.AddStandardObjects();
        if (m_objectsPanel) {
            m_objectsPanel->SetEditor(GetViewEditor());
            m_objectsPanel->GetList()->SetRegistry(&registry);
            m_objectsPanel->GetList()->RebuildDisplayOrder();
            m_objectsPanel->GetList()->RefreshList();
        }
    }
    return true;
}

void qbEditorPalette::OnEditorContentChanged(wxRichTextEvent& event)
{
    NotifyContentChanged();
    // Without Skip the event would stop here and handlers bound earlier on the editor would miss
    // it.
    event.Skip();
}

void qbEditorPalette::OnEditorDestroyed(wxWindowDestroyEvent& event)
{
    event.Skip();
    // Destroy events propagate upwards, so the end of a child window inside the editor arrives
    // here too and must be ignored.
    if (event.GetEventObject() != m_watchedEditor)
        return;
    // A view can go without letting go of the palette first: no page may keep its editor.
    wxRichTextCtrl* editor = m_watchedEditor;
    // No Unbind is needed, as the bindings die with the control. Each page is then cleared only if
    // it still holds this editor, so one that has moved on keeps its own.
    m_watchedEditor = nullptr;
    if (m_stylesList && m_stylesList->GetRichTextCtrl() == editor)
        m_stylesList->SetRichTextCtrl(nullptr);
    if (m_toolsPage && m_toolsPage->GetStyleBox() && m_toolsPage->GetStyleBox()->GetRichTextCtrl() == editor)
        m_toolsPage->GetStyleBox()->SetRichTextCtrl(nullptr);
    if (m_objectsPanel && m_objectsPanel->GetEditor() == editor)
        m_objectsPanel->SetEditor(nullptr);
    // The view goes with its editor.
    if (m_speechPanel && m_speechPanel->GetEditorCtrl() == editor)
        m_speechPanel->SetFollowedView(nullptr);
}

// Null stops watching whichever editor is watched; otherwise nothing happens unless the given
// editor is the watched one.
void qbEditorPalette::StopWatchingEditor(wxRichTextCtrl* onlyThisEditor)
{
    if (m_watchedEditor && (!onlyThisEditor || m_watchedEditor == onlyThisEditor)) {
        // Each Unbind must repeat the event, method and object given to Bind in SetView, or the
        // binding stays.
        m_watchedEditor->Unbind(wxEVT_RICHTEXT_CONTENT_INSERTED, &qbEditorPalette::OnEditorContentChanged, this);
        m_watchedEditor->Unbind(wxEVT_RICHTEXT_CONTENT_DELETED, &qbEditorPalette::OnEditorContentChanged, this);
        m_watchedEditor->Unbind(wxEVT_RICHTEXT_STYLE_CHANGED, &qbEditorPalette::OnEditorContentChanged, this);
        m_watchedEditor->Unbind(wxEVT_DESTROY, &qbEditorPalette::OnEditorDestroyed, this);
        m_watchedEditor = nullptr;
    }
}

bool qbEditorPalette::DetachView(tsView* view)
{
    // A view that is no longer attached must not clear its successor: after SetView(B),
    // DetachView(A) changes nothing. Null detaches whatever is attached.
    if (view && view != m_view)
        return true;
    // Read before m_view is cleared at the end, because GetViewEditor goes through it.
    wxRichTextCtrl* editor = GetViewEditor();
    const bool all = view == nullptr;
    StopWatchingEditor(all ? nullptr : editor);
    // A view that is not a text view gives a null editor here, which still matches a list that
    // holds none.
    if (m_stylesList && (all || m_stylesList->GetRichTextCtrl() == editor)) {
        m_stylesList->SetRichTextCtrl(nullptr);
        m_stylesList->SetStyleSheet(nullptr);
        m_stylesList->UpdateStyles();
        m_stylesList->SetSearchValueQuietly(wxString());
    }
    if (m_toolsPage && m_toolsPage->GetStyleBox()) {
        wxRichTextStyleComboCtrl* box = m_toolsPage->GetStyleBox();
        if (all || box->GetRichTextCtrl() == editor) {
            box->SetRichTextCtrl(nullptr);
            box->SetStyleSheet(nullptr);
            box->UpdateStyles();
            box->SetValue(wxString());
            // The box stays disabled until RefreshStyleSheet has a sheet for it again.
            box->Enable(false);
        }
    }
    if (m_objectsPanel) {
        m_objectsPanel->SetEditor(nullptr);
        m_objectsPanel->GetList()->SetRegistry(nullptr);
        m_objectsPanel->GetList()->RebuildDisplayOrder();
        m_objectsPanel->GetList()->RefreshList();
    }
    if (m_speechPanel) {
        m_speechPanel->SetFollowedView(nullptr);
        m_speechPanel->UpdateProfiles(nullptr, qbSpeechPalettePanel::UpdateReset);
    }
    m_view = nullptr;
    return true;
}

void qbEditorPalette::NotifyContentChanged()
{
    // The list of all styles does not depend on the text, so only the other modes need a rebuild.
    // It is deferred because one edit can raise several events.
    if (m_stylesList && m_stylesList->GetOptions().m_styleMode != qbStylePaletteOptions::AllStyles)
        m_stylesList->RequestDeferredRefresh();
}

void qbEditorPalette::RefreshFavourites()
{
    if (m_favouritesPanel)
        m_favouritesPanel->RefreshList();
}

void qbEditorPalette::OnPageChanged(wxAuiNotebookEvent& event)
{
    // Notebook events propagate from child windows, so a notebook nested in a page could send its
    // own here.
    if (event.GetEventObject() != this) {
        event.Skip();
        return;
    }
    const int selection = event.GetSelection();
    // The sign is tested before the cast, since -1 would become a huge page index.
    if (selection >= 0 && m_stylesList && GetPage(static_cast<size_t>(selection)) == m_stylesList)
        m_stylesList->SyncWithEditor();
    event.Skip();
}

void qbEditorPalette::OnAllowTabDrop(wxAuiNotebookEvent& event)
{
    // A palette is never emptied by dragging its last tab away.
    auto* source = wxDynamicCast(event.GetEventObject(), wxAuiNotebook);
    // The event object is the notebook the tab is dragged from: with two pages the drop is
    // allowed, with one it is vetoed, as it is when the source is no notebook.
    if (source && source->GetPageCount() > 1)
        event.Allow();
    else
        event.Veto();
}

void qbEditorPalette::OnClearDirectFormatting(wxCommandEvent& event)
{
    wxWindow* window = GetViewEditorWindow();
    // The editor window gets the command first; if it does not handle it, Skip lets the search for
    // a handler continue.
    if (!window || !window->GetEventHandler()->ProcessEvent(event))
        event.Skip();
}

void qbEditorPalette::OnUpdateClearDirectFormatting(wxUpdateUIEvent& event)
{
    // Asks the same window that would run the command, so the enabled state matches what the
    // command can do.
    wxWindow* window = GetViewEditorWindow();
    if (!window || !window->GetEventHandler()->ProcessEvent(event))
        event.Skip();
}

void qbEditorPalette::OnIdle(wxIdleEvent& event)
{
    // Runs once, at the first idle time when the palette is really visible.
    if (!m_tabIndexApplied && IsShownOnScreen()) {
        wxWindow* focus = FindFocus();
        const int index = qbFrameHost::Get().ReadSettingInt(TabIndexKey, 0);
        // With five pages, 4 selects the last tab, while -1 or 5 is ignored and the current tab
        // stays. Either way the attempt counts as made and is not repeated.
        if (index >= 0 && static_cast<size_t>(index) < GetPageCount())
            SetSelection(static_cast<size_t>(index));
        m_tabIndexApplied = true;
        // SetSelection can move the focus into the page; it is given back so that typing elsewhere
        // is not interrupted.
        if (focus && focus != FindFocus())
            focus->SetFocus();
    }
    event.Skip();
}
