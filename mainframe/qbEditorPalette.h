#pragma once

// The tabbed palette beside the text editors: the Tools ribbon, the styles list, the objects that can
// be inserted and the favourites. It holds no document: it is attached to one view at a time, and
// every page follows that view (its style sheet, its editor, its project).

#include "documents/ViewPalette.h"

#include <wx/aui/auibook.h>

class qbFavouritesPalettePanel;
class qbObjectPalettePanel;
class qbSpeechPalettePanel;
class qbRichTextStyleListCtrl;
class qbToolRibbonBar;
class tsView;
class wxRichTextCtrl;
class wxRichTextEvent;
class wxRichTextStyleSheet;

class qbEditorPalette : public wxAuiNotebook, public qbViewPalette
{
public:
    // No close buttons: the palette keeps its pages for as long as it lives.
    static const long DefaultNotebookStyle = wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE |
                                             wxAUI_NB_TAB_EXTERNAL_MOVE | wxAUI_NB_SCROLL_BUTTONS |
                                             wxAUI_NB_WINDOWLIST_BUTTON | wxBORDER_NONE;

    qbEditorPalette();
    qbEditorPalette(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxAUI_NB_DEFAULT_STYLE);
    ~qbEditorPalette() override;

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxAUI_NB_DEFAULT_STYLE);

    bool SetView(tsView* view) override;
    bool DetachView(tsView* view) override;
    tsView* GetView() const override { return m_view; }

    // The attached document's content changed: a list of the styles in use is rebuilt soon.
    void NotifyContentChanged();
    void RefreshFavourites();
    // The palette's copy of the view's style sheet is made again, for the styles list and the
    // ribbon's style box.
    void RefreshStyleSheet(tsView* view);

    // The palette holding the window, else the main window's palette; none otherwise.
    static qbEditorPalette* FindEditorPalette(wxWindow* window);

    wxRichTextStyleSheet* GetStyleSheet() const { return m_styleSheet; }
    qbRichTextStyleListCtrl* GetStylesList() const { return m_stylesList; }
    qbToolRibbonBar* GetToolsPage() const { return m_toolsPage; }
    qbObjectPalettePanel* GetObjectsPanel() const { return m_objectsPanel; }
    qbFavouritesPalettePanel* GetFavouritesPanel() const { return m_favouritesPanel; }
    qbSpeechPalettePanel* GetSpeechPanel() const { return m_speechPanel; }
    // The attached view's editor control and editor window, or none.
    wxRichTextCtrl* GetViewEditor() const;
    wxWindow* GetViewEditorWindow() const;
    bool IsTabIndexApplied() const { return m_tabIndexApplied; }

private:
    void OnPageChanged(wxAuiNotebookEvent& event);
    void OnAllowTabDrop(wxAuiNotebookEvent& event);
    void OnClearDirectFormatting(wxCommandEvent& event);
    void OnUpdateClearDirectFormatting(wxUpdateUIEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnEditorContentChanged(wxRichTextEvent& event);
    void OnEditorDestroyed(wxWindowDestroyEvent& event);
    void StopWatchingEditor(wxRichTextCtrl* onlyThisEditor);

    wxRichTextStyleSheet* m_styleSheet = nullptr;
    qbRichTextStyleListCtrl* m_stylesList = nullptr;
    qbToolRibbonBar* m_toolsPage = nullptr;
    qbObjectPalettePanel* m_objectsPanel = nullptr;
    qbFavouritesPalettePanel* m_favouritesPanel = nullptr;
    qbSpeechPalettePanel* m_speechPanel = nullptr;
    tsView* m_view = nullptr;
    wxRichTextCtrl* m_watchedEditor = nullptr;
    bool m_tabIndexApplied = false;

    wxDECLARE_DYNAMIC_CLASS(qbEditorPalette);
    wxDECLARE_EVENT_TABLE();
};
