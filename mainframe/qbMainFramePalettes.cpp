// The palettes on the right of the main window: the user says whether they want each one, and
// the frame shows it while a document it serves is current, at the size it had when last hidden.
// The docked help panes share that side, so showing one of them puts the palettes away and
// closing a pane with its close button is remembered as the user no longer wanting it.
#include "mainframe/qbMainFrame.h"

#include "documents/ViewPalette.h"
#include "documents/qbRichTextScrap.h"
#include "documents/qbRichTextScrapView.h"
#include "framework/tsDocument.h"
#include "framework/tsProjectManager.h"
#include "mainframe/FrameHost.h"
#include "mainframe/qbOutputWindow.h"
#include "tools/help/MultiHelpPanel.h"
#include "ui/wxFixedSearchCtrl.h"

#include <wx/aui/auibook.h>

namespace {

struct PaletteSettings
{
    const wxChar* pane;
    const wxChar* widthKey;
    const wxChar* heightKey;
    const wxChar* showKey;
    int command;
};

const PaletteSettings Palettes[] = {
    {wxT("EditorPalette"), wxT("Windows/EditorPaletteWindowWidth"), wxT("Windows/EditorPaletteWindowHeight"),
     wxT("Windows/ShowEditorPalette"), qbID_FORMATTING_PALETTE},
    {wxT("FixedLayoutPalette"), wxT("Windows/FixedLayoutPaletteWindowWidth"),
     wxT("Windows/FixedLayoutPaletteWindowHeight"), wxT("Windows/ShowFixedLayoutPalette"),
     qbID_FIXED_LAYOUT_PALETTE},
    {wxT("StoryboardPalette"), wxT("Windows/StoryboardPaletteWindowWidth"),
     wxT("Windows/StoryboardPaletteWindowHeight"), wxT("Windows/ShowStoryboardPalette"),
     qbID_STORYBOARD_PALETTE},
};

const int DefaultPaletteWidth = 315;
const int DefaultPaletteHeight = 150;

const PaletteSettings& SettingsOf(qbMainFrame::PaletteKind kind)
{
    return Palettes[kind];
}

// The palette tabs of the View menu, in command order.
const char* const PaletteTabTitles[] = {
    wxTRANSLATE("Tools"),      wxTRANSLATE("Styles"), wxTRANSLATE("Objects"), wxTRANSLATE("Inspector"),
    wxTRANSLATE("Favourites"), wxTRANSLATE("Speech"), wxTRANSLATE("Clips")};

// What a tab the palette lacks is called in the message saying so.
const char* const MissingPaletteTabFeatures[] = {
    wxTRANSLATE("The Tools palette"),     wxTRANSLATE("The styles palette"), wxTRANSLATE("The object palette"),
    wxTRANSLATE("The inspector palette"), wxTRANSLATE("The favourites palette"), wxTRANSLATE("The speech palette"),
    wxTRANSLATE("The clips palette")};

bool IsClosingProjects()
{
    const tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->IsClosing();
}

// Document kinds that may not be built into this program: the class is looked up by name.
bool IsDocumentOfClass(const tsDocument* document, const wxChar* className)
{
    const wxClassInfo* info = wxClassInfo::FindClass(className);
    return document && info && document->IsKindOf(info);
}

// The help panes dock on the palettes' side and keep them away while shown there.
bool IsDockedHelpPaneShown(const qbMainFrame& frame)
{
    return (frame.IsBookshelfShown() && frame.IsBookshelfDocked()) ||
           (frame.IsMultihelpShown() && frame.IsMultihelpDocked());
}

// Keeps a palette on the view of the document it serves: attached once that view is ready for it,
// let go of when the document has no view or there is no such document.
void FollowDocument(wxWindow* window, tsDocument* document, bool viewReady)
{
    auto* palette = dynamic_cast<qbViewPalette*>(window);
    if (!palette)
        return;
    tsView* view = document ? document->GetView() : nullptr;
    if (view) {
        if (viewReady && palette->GetView() != view)
            palette->SetView(view);
    } else if (tsView* attached = palette->GetView()) {
        palette->DetachView(attached);
    }
}

bool HasEditor(const tsDocument* document)
{
    auto* view = document ? wxDynamicCast(document->GetView(), tsRichTextDocumentView) : nullptr;
    return view && view->GetEditorCtrl();
}

} // namespace

void qbMainFrame::ThawLayout(bool reset)
{
    if (m_layoutFreezeCount <= 0)
        return;
    m_layoutFreezeCount = reset ? 0 : m_layoutFreezeCount - 1;
    if (m_layoutFreezeCount == 0)
        m_dockingManager.Update();
}

wxWindow* qbMainFrame::GetPalette(PaletteKind kind) const
{
    switch (kind) {
    case EditorPaletteKind:
        return m_editorPalette;
    case FixedLayoutPaletteKind:
        return m_fixedLayoutPalette;
    case StoryboardPaletteKind:
        return m_storyboardPalette;
    }
    return nullptr;
}

bool qbMainFrame::HasPalette(PaletteKind kind) const
{
    wxWindow* palette = GetPalette(kind);
    if (!m_mainWindow || !palette)
        return false;
    auto* notebook = wxDynamicCast(palette, wxAuiNotebook);
    return !notebook || notebook->GetPageCount() > 0;
}

bool qbMainFrame::IsPaletteShown(PaletteKind kind) const
{
    return GetPalette(kind) && IsPaneShown(SettingsOf(kind).pane);
}

bool qbMainFrame::IsPaletteDocked(PaletteKind kind) const
{
    wxAuiPaneInfo& pane = const_cast<qbAuiManager&>(m_dockingManager).GetPane(SettingsOf(kind).pane);
    return GetPalette(kind) && pane.IsOk() && pane.IsDocked();
}

bool qbMainFrame::IsBookshelfDocked() const
{
    wxAuiPaneInfo& pane = const_cast<qbAuiManager&>(m_dockingManager).GetPane(wxT("Bookshelf"));
    return m_bookshelf && pane.IsOk() && pane.IsDocked();
}

bool qbMainFrame::IsMultihelpDocked() const
{
    wxAuiPaneInfo& pane = const_cast<qbAuiManager&>(m_dockingManager).GetPane(wxT("Multihelp"));
    return m_helpSearchPanel && pane.IsOk() && pane.IsDocked();
}

void qbMainFrame::SwitchPalette(PaletteKind kind, bool update)
{
    if (!HasPalette(kind))
        return;
    const PaletteSettings& settings = SettingsOf(kind);
    wxAuiPaneInfo& pane = m_dockingManager.GetPane(settings.pane);
    if (!pane.IsOk())
        return;
    if (pane.IsShown()) {
        const wxSize size = GetPalette(kind)->GetSize();
        qbFrameHost::Get().WriteSettingInt(settings.widthKey, size.x);
        qbFrameHost::Get().WriteSettingInt(settings.heightKey, size.y);
        pane.Hide();
    } else {
        pane.BestSize(wxSize(
            ClampedPaneExtent(qbFrameHost::Get().ReadSettingInt(settings.widthKey, DefaultPaletteWidth),
                              DefaultPaletteWidth),
            ClampedPaneExtent(qbFrameHost::Get().ReadSettingInt(settings.heightKey, DefaultPaletteHeight),
                              DefaultPaletteHeight)));
        pane.Show();
    }
    if (update && !IsLayoutFrozen())
        m_dockingManager.Update();
    // The keyboard must not stay in a palette that went away.
    if (kind == EditorPaletteKind && !pane.IsShown()) {
        wxWindow* focus = FindFocus();
        if (focus && !focus->IsTopLevel()) {
            if (wxWindow* editor = GetShownEditor())
                editor->SetFocus();
        }
    }
}

void qbMainFrame::TogglePalette(PaletteKind kind)
{
    if (!HasPalette(kind))
        return;
    const PaletteSettings& settings = SettingsOf(kind);
    const bool show = !IsPaletteShown(kind);
    qbFrameHost::Get().WriteSettingBool(settings.showKey, show);
    if (show && IsPaletteDocked(kind)) {
        // The help panes dock on the same side.
        for (const wxChar* helpPane : {wxT("Bookshelf"), wxT("Multihelp")}) {
            wxAuiPaneInfo& pane = m_dockingManager.GetPane(helpPane);
            if (pane.IsOk() && pane.window && pane.IsShown() && pane.IsDocked()) {
                qbFrameHost::Get().WriteSettingInt(wxT("Windows/HelpWindowWidth"), pane.window->GetSize().x);
                pane.Hide();
            }
        }
    }
    SwitchPalette(kind, true);
}

bool qbMainFrame::ShouldShowEditorPalette(bool force) const
{
    if (!HasPalette(EditorPaletteKind) || IsClosingProjects())
        return false;
    auto* document = wxDynamicCast(GetCommandDocument(), qbRichTextScrap);
    if (!document)
        return false;
    auto* view = wxDynamicCast(document->GetView(), qbRichTextScrapView);
    wxWindow* editor = view ? view->GetEditorCtrl() : nullptr;
    if (!editor || !editor->IsShown())
        return false;
    if (!qbFrameHost::Get().ReadSettingBool(SettingsOf(EditorPaletteKind).showKey, true))
        return false;
    return force || !IsDockedHelpPaneShown(*this);
}

bool qbMainFrame::ShouldShowFixedLayoutPalette(bool force) const
{
    if (!HasPalette(FixedLayoutPaletteKind) || IsClosingProjects())
        return false;
    auto* document = wxDynamicCast(GetCommandDocument(), qbRichTextScrap);
    if (!document || !document->IsFixedLayout())
        return false;
    auto* view = wxDynamicCast(document->GetView(), tsRichTextDocumentView);
    if (!view || !view->GetEditorCtrl())
        return false;
    return force || !IsDockedHelpPaneShown(*this);
}

bool qbMainFrame::ShouldShowStoryboardPalette(bool ignoreHelpPanes) const
{
    if (!HasPalette(StoryboardPaletteKind) || IsClosingProjects())
        return false;
    tsDocument* document = GetCommandDocument();
    if (!IsDocumentOfClass(document, wxT("qbStoryboardDocument")) || !document->GetView())
        return false;
    if (!qbFrameHost::Get().ReadSettingBool(SettingsOf(StoryboardPaletteKind).showKey, true))
        return false;
    return ignoreHelpPanes || !IsDockedHelpPaneShown(*this);
}

void qbMainFrame::UpdatePalettes()
{
    if (!m_mainWindow)
        return;
    if (HasPalette(EditorPaletteKind) && IsEditorPaletteShown() != ShouldShowEditorPalette(false))
        SwitchPalette(EditorPaletteKind, true);
    if (HasPalette(FixedLayoutPaletteKind) &&
        IsFixedLayoutPaletteShown() != ShouldShowFixedLayoutPalette(false))
        SwitchPalette(FixedLayoutPaletteKind, true);
    if (HasPalette(StoryboardPaletteKind) && IsStoryboardPaletteShown() != ShouldShowStoryboardPalette(false))
        SwitchPalette(StoryboardPaletteKind, true);

    // Documents come and go while projects close: the palettes follow again afterwards.
    if (IsClosingProjects())
        return;
    tsDocument* current = GetCommandDocument();
    auto* richText = wxDynamicCast(current, qbRichTextScrap);
    FollowEditorWithInspector();
    FollowDocument(m_editorPalette, richText, HasEditor(richText));
    qbRichTextScrap* fixedLayout = richText && richText->IsFixedLayout() ? richText : nullptr;
    FollowDocument(m_fixedLayoutPalette, fixedLayout, HasEditor(fixedLayout));
    tsDocument* storyboard = IsDocumentOfClass(current, wxT("qbStoryboardDocument")) ? current : nullptr;
    FollowDocument(m_storyboardPalette, storyboard, true);
}

void qbMainFrame::ShowPaletteTab(const wxString& title)
{
    if (!HasPalette(EditorPaletteKind) || !GetShownEditor())
        return;
    if (!IsEditorPaletteShown())
        ToggleEditorPalette();
    auto* notebook = wxDynamicCast(m_editorPalette, wxAuiNotebook);
    if (!notebook)
        return;
    for (size_t page = 0; page < notebook->GetPageCount(); ++page) {
        if (notebook->GetPageText(page) != title)
            continue;
        notebook->SetSelection(page);
        if (title == _("Styles"))
            notebook->GetPage(page)->SetFocus();
        return;
    }
}

void qbMainFrame::OnPaletteCommand(wxCommandEvent& event)
{
    for (PaletteKind kind : {EditorPaletteKind, FixedLayoutPaletteKind, StoryboardPaletteKind}) {
        if (SettingsOf(kind).command != event.GetId())
            continue;
        if (!HasPalette(kind)) {
            if (const char* feature = GetUnavailableFeature(event.GetId()))
                ShowUnavailableMessage(wxGetTranslation(feature));
            return;
        }
        TogglePalette(kind);
        return;
    }
    event.Skip();
}

void qbMainFrame::OnUpdateFormattingPalette(wxUpdateUIEvent& event)
{
    // The text editor's view answers for its palette; the documents cannot see the frame, so the
    // frame gives the view's answer while a text editor is shown.
    event.Enable(GetShownEditor() != nullptr);
    event.Check(HasPalette(EditorPaletteKind) && IsEditorPaletteShown());
}

void qbMainFrame::OnPaletteTab(wxCommandEvent& event)
{
    const int index = event.GetId() - qbID_PALETTE_TOOLS_TAB;
    if (index < 0 || index >= static_cast<int>(WXSIZEOF(PaletteTabTitles)))
        return;
    // While the editor palette has no Inspector page the inspector is a pane of its own.
    auto* notebook = wxDynamicCast(m_editorPalette, wxAuiNotebook);
    bool paletteHasTab = false;
    for (size_t page = 0; HasPalette(EditorPaletteKind) && notebook && page < notebook->GetPageCount(); ++page)
        paletteHasTab = paletteHasTab || notebook->GetPageText(page) == wxGetTranslation(PaletteTabTitles[index]);
    if (!paletteHasTab && m_inspector && PaletteTabTitles[index] == wxString(wxT("Inspector"))) {
        ToggleInspector();
        return;
    }
    if (!HasPalette(EditorPaletteKind)) {
        if (const char* feature = GetUnavailableFeature(event.GetId()))
            ShowUnavailableMessage(wxGetTranslation(feature));
        return;
    }
    // A page this palette does not have yet is said so, not shown as an empty palette.
    if (!paletteHasTab) {
        if (const char* feature = MissingPaletteTabFeatures[index])
            ShowUnavailableMessage(wxGetTranslation(feature));
        return;
    }
    ShowPaletteTab(wxGetTranslation(PaletteTabTitles[index]));
}

void qbMainFrame::OnPaneClose(wxAuiManagerEvent& event)
{
    const wxAuiPaneInfo* pane = event.GetPane();
    if (!pane || !pane->window)
        return;
    const wxString& name = pane->name;
    const wxSize size = pane->window->GetSize();
    if (name == wxT("Organizer")) {
        qbFrameHost::Get().WriteSettingInt(wxT("Windows/OrganizerWidth"), size.x);
        qbFrameHost::Get().WriteSettingInt(wxT("Windows/OrganizerHeight"), size.y);
    } else if (name == wxT("Control Panel")) {
        qbFrameHost::Get().WriteSettingInt(wxT("Windows/OrganizerWidth"), size.x);
        qbFrameHost::Get().WriteSettingInt(wxT("Windows/ControlPanelHeight"), size.y);
    } else if (name == wxT("Bookshelf") || name == wxT("Multihelp")) {
        qbFrameHost::Get().WriteSettingInt(wxT("Windows/HelpWindowWidth"), size.x);
    } else if (name == wxT("Output")) {
        qbFrameHost::Get().WriteSettingInt(wxT("Windows/LogWindowWidth"), size.x);
        qbFrameHost::Get().WriteSettingInt(wxT("Windows/LogWindowHeight"), size.y);
    } else {
        for (const PaletteSettings& palette : Palettes) {
            if (name != palette.pane)
                continue;
            qbFrameHost::Get().WriteSettingInt(palette.widthKey, size.x);
            qbFrameHost::Get().WriteSettingInt(palette.heightKey, size.y);
            // Closed by the user: the idle step must not bring it straight back.
            qbFrameHost::Get().WriteSettingBool(palette.showKey, false);
        }
    }
}

// The help palette shares the right side with the formatting palettes: showing it puts the docked
// ones away, and hiding it brings back those the user keeps shown.
void qbMainFrame::OnSearchHelp(wxCommandEvent&)
{
    if (!m_helpSearchPanel)
        return;
    wxAuiPaneInfo& pane = m_dockingManager.GetPane(wxT("Multihelp"));
    if (!pane.IsOk())
        return;
    const bool show = !pane.IsShown();
    if (pane.IsDocked()) {
        for (PaletteKind kind : {EditorPaletteKind, FixedLayoutPaletteKind}) {
            if (!HasPalette(kind) || !IsPaletteDocked(kind))
                continue;
            if (show && IsPaletteShown(kind))
                m_dockingManager.GetPane(SettingsOf(kind).pane).Hide();
            else if (!show && !IsPaletteShown(kind) && !(IsBookshelfShown() && IsBookshelfDocked()) &&
                     qbFrameHost::Get().ReadSettingBool(SettingsOf(kind).showKey, false))
                m_dockingManager.GetPane(SettingsOf(kind).pane).Show();
        }
    }
    wxWindow* focus = FindFocus();
    const bool typingInPalette = focus && (focus == m_helpSearchPanel || m_helpSearchPanel->IsDescendant(focus));
    if (show) {
        pane.Show();
    } else {
        qbFrameHost::Get().WriteSettingInt(wxT("Windows/HelpWindowWidth"), m_helpSearchPanel->GetSize().x);
        pane.Hide();
    }
    if (!IsLayoutFrozen())
        m_dockingManager.Update();
    // The keyboard must not stay in a palette that went away.
    if (!show && typingInPalette) {
        if (wxWindow* editor = GetShownEditor())
            editor->SetFocus();
    }
    if (show) {
        if (auto* palette = wxDynamicCast(m_helpSearchPanel, wxMultiHelpPanel))
            palette->GetSearchCtrl()->SetFocus();
        else
            m_helpSearchPanel->SetFocus();
    }
}

// A single manual page found is shown at once, in the Help pane, and needs no palette; otherwise
// the palette comes forward with what it found.
void qbMainFrame::ShowHelpTopicInPane(const wxString& topic)
{
    auto* palette = wxDynamicCast(m_helpSearchPanel, wxMultiHelpPanel);
    if (!palette) {
        ShowUnavailableMessage(_("Searching the help"));
        return;
    }
    palette->SearchFor(topic);
    wxMultiHelpItemList& items = palette->GetResults().GetItems();
    if ((items.size() == 1 && items[0]->GetCategory() == wxT("Manuals")) || IsMultihelpShown())
        return;
    wxCommandEvent show(wxEVT_MENU, qbID_SEARCH_HELP);
    OnSearchHelp(show);
    if (!items.empty())
        palette->GetListBox()->ScrollToRow(0);
}
