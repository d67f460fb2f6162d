#pragma once

// The inspector: lists what a handler finds in the inspected document (or in all documents) for the
// chosen view, moves the editor to a chosen item and steps through the items that contain a text.
// What a view lists comes from the handler that claims it; the panel knows nothing of it.

#include "foundation/qbIdlePassRationing.h"
#include "richtextutils/wxRichTextInspectorItems.h"

#include <wx/htmllbox.h>
#include <wx/panel.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include <vector>

class wxBitmapButton;
class wxButton;
class wxCheckListBox;
class wxSimplebook;
class wxChoice;
class wxConfigBase;
class wxFixedSearchCtrl;
class wxHtmlWindow;
class wxSizer;
class wxStaticText;
class wxRichTextInspectorPalettePanel;

class wxRichTextInspectorPaletteListBox : public wxHtmlListBox
{
public:
    wxRichTextInspectorPaletteListBox(wxRichTextInspectorPalettePanel* panel, wxWindow* parent, wxWindowID id,
                                      long style);
    void SetItems(wxRichTextInspectorPaletteList* items) { m_items = items; }
    // Sets the row count to the items' and redraws every row.
    void RedrawAll();

protected:
    wxString OnGetItem(size_t n) const override;
    wxColour GetSelectedTextBgColour(const wxColour& colBg) const override;
    wxColour GetSelectedTextColour(const wxColour& colFg) const override;

private:
    void OnChar(wxKeyEvent& event);

    wxRichTextInspectorPalettePanel* m_panel;
    wxRichTextInspectorPaletteList* m_items = nullptr;
};

// Up and Down in the search field move through the list without moving the editor.
class wxRichTextInspectorPaletteSearchCtrlEventHandler : public wxEvtHandler
{
public:
    explicit wxRichTextInspectorPaletteSearchCtrlEventHandler(wxRichTextInspectorPalettePanel* panel);

private:
    void OnKeyDown(wxKeyEvent& event);
    wxRichTextInspectorPalettePanel* m_panel;
};

class wxRichTextInspectorPalettePanel : public wxPanel
{
public:
    enum
    {
        ID_LIST = 30500,
        ID_SEARCH = 30501,
        ID_PREVIOUS = 30502,
        ID_NEXT = 30503,
        ID_VIEW_CHOICE = 30504,
        ID_REFRESH = 30505,
        ID_OPTIONS = 30506,
        ID_SCOPE_ALL_DOCUMENTS = 30507,
        ID_HELP = 30508,
        ID_SCOPE_ALL_PROJECTS = 30509,
        ID_SCOPE_CURRENT_DOCUMENT = 30510,
        ID_OPTIONS_DIALOG = 30511
    };

    wxRichTextInspectorPalettePanel() { Init(); }
    wxRichTextInspectorPalettePanel(wxWindow* parent, wxWindowID id = wxID_ANY,
                                    const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                    long style = wxTAB_TRAVERSAL)
    {
        Init();
        Create(parent, id, pos, size, style);
    }
    ~wxRichTextInspectorPalettePanel() override;

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);

    virtual void AddExtraControls(wxSizer* outerRow, wxSizer* column);
    virtual void ActivateItem();
    virtual void SelectItem(int index, bool scrollFirst);
    virtual int GetCurrentTextUnit() const { return 0; }
    virtual bool CanSearchAllDocuments() const { return true; }
    virtual void SetConfig(wxConfigBase* config);
    virtual void OnViewChanged(const wxString& view);
    virtual int GetHelpTopic() const;
    // Whether the options menu offers the inspector's settings dialog (its command ID_OPTIONS_DIALOG
    // is the derived panel's to handle).
    virtual bool HasOptionsDialog() const { return false; }

    void RefreshItems(bool full);
    void MarkDirty(int unit);
    void RedrawItems();
    void UpdatePage();
    void ClearItems();
    void DetachControl();
    void UpdateCount(bool relayout);
    bool SelectView(const wxString& view);
    // The view's check list shows its options again, after they were changed from outside.
    void RefreshCheckList();
    // The details panel of the view shown, null when the view has none.
    wxWindow* GetViewPage() const;
    wxString GetViewTitle(const wxString& view) const;
    void FillViewChoice();
    wxRichTextInspectorPaletteItem* GetSelectedItem() const;
    bool HasFocusWithin() const;
    void ApplySearch();
    void PreviousResult();
    void NextResult();

    void SetControl(wxRichTextCtrl* control, int documentId)
    {
        m_control = control;
        m_documentId = documentId;
    }
    wxRichTextCtrl* GetControl() const { return m_control; }
    int GetDocumentId() const { return m_documentId; }
    const wxString& GetCurrentView() const { return m_currentView; }
    // The handler of the current view; null when none takes it.
    wxRichTextInspectorHandler* GetCurrentHandler() const { return CurrentHandler(); }
    wxRichTextInspectorPaletteList& GetItems() { return m_items; }
    wxRichTextInspectorPaletteListBox* GetListBox() const { return m_listBox; }
    wxFixedSearchCtrl* GetSearchCtrl() const { return m_searchCtrl; }
    wxStaticText* GetCountLabel() const { return m_countLabel; }
    wxChoice* GetViewChoice() const { return m_viewChoice; }
    const std::vector<int>& GetSearchResults() const { return m_searchResults; }
    int GetCurrentResult() const { return m_currentResult; }
    const std::vector<int>& GetPendingUnits() const { return m_pendingUnits; }
    int GetRefreshState() const { return m_refreshState; }
    const wxString& GetDescription() const { return m_description; }
    bool IsListingAllDocuments() const { return m_allDocumentsListing; }

    bool GetAllDocuments() const { return m_allDocuments; }
    void SetAllDocuments(bool on) { m_allDocuments = on; }
    bool GetAllProjects() const { return m_allProjects; }
    void SetThreeWayScope(bool on) { m_threeWayScope = on; }
    bool GetThreeWayScope() const { return m_threeWayScope; }
    void SetActivationEnabled(bool on) { m_activationEnabled = on; }
    void SetChooserMode(bool on) { m_chooserMode = on; }
    void SetShowTooltips(bool on) { m_tooltips = on; }
    void SetBitmapOptionsButton(bool on) { m_bitmapOptionsButton = on; }
    void SetConsumeContextMenu(bool on) { m_consumeContextMenu = on; }
    void SetRefreshNow(bool on) { m_refreshNow = on; }
    void SuspendRefresh() { ++m_refreshSuspension; }
    void ResumeRefresh() { --m_refreshSuspension; }
    void SuspendChanges() { ++m_changeSuspension; }
    void ResumeChanges() { --m_changeSuspension; }

    // Set by whoever brings an item's document to the front: the refresh that causes keeps the
    // list's selection where it is.
    static void SetKeepSelection(bool on);
    static bool GetKeepSelection();

    // The scope commands of the options menu; the handler's own menu reaches them by id.
    void ApplyScopeCommand(int id, bool checked);

private:
    void Init();
    wxRichTextInspectorHandler* CurrentHandler() const;
    void StoreScope();
    // One refresh at idle time and the handler's periodic update.
    void IdleStep();

    void OnViewChoice(wxCommandEvent& event);
    void OnListDoubleClick(wxCommandEvent& event);
    void OnListSelected(wxCommandEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnLinkClicked(wxHtmlLinkEvent& event);
    void OnSearchText(wxCommandEvent& event);
    void OnSearchEnter(wxCommandEvent& event);
    void OnPrevious(wxCommandEvent& event);
    void OnNext(wxCommandEvent& event);
    void OnUpdatePrevious(wxUpdateUIEvent& event);
    void OnUpdateNext(wxUpdateUIEvent& event);
    void OnRefresh(wxCommandEvent& event);
    void OnOptions(wxCommandEvent& event);
    void OnScope(wxCommandEvent& event);
    void OnCheckToggled(wxCommandEvent& event);
    // Shows the current view's details panel, made on first use, or hides the panels' book.
    void ShowViewPage(wxRichTextInspectorHandler* handler);

    wxRichTextInspectorPaletteListBox* m_listBox;
    // Not owned: the editor may go away while the panel lives.
    wxWeakRef<wxRichTextCtrl> m_control;
    wxFixedSearchCtrl* m_searchCtrl;
    wxChoice* m_viewChoice;
    wxButton* m_refreshButton;
    wxWindow* m_optionsButton;
    wxBitmapButton* m_previousButton;
    wxBitmapButton* m_nextButton;
    wxStaticText* m_countLabel;
    wxHtmlWindow* m_headerWindow;
    wxCheckListBox* m_checkList;
    // The views' own details panels, made by their handlers when a view is first shown.
    wxSimplebook* m_pageBook = nullptr;
    wxArrayString m_pageViews;
    wxSizer* m_columnSizer;
    wxRichTextInspectorPaletteSearchCtrlEventHandler* m_searchHandler;
    std::vector<int> m_searchResults;
    int m_currentResult;
    bool m_consumeContextMenu;
    bool m_activationEnabled;
    bool m_chooserMode;
    bool m_tooltips;
    wxArrayString m_viewNames;
    wxArrayString m_viewTitles;
    wxString m_currentView;
    wxString m_previousView;
    int m_documentId;
    wxRichTextInspectorPaletteList m_items;
    std::vector<int> m_pendingUnits;
    int m_refreshState;
    long m_lastChange;
    // A refresh held off after a change comes by itself: a resting program gets no idle passes.
    wxTimer m_heldOffRefresh;
    long m_lastPeriodicUpdate;
    qbIdlePassLater m_periodicPass;
    bool m_refreshNow;
    bool m_allDocumentsListing;
    wxString m_description;
    bool m_allDocuments;
    bool m_allProjects;
    wxConfigBase* m_config;
    bool m_contextMenuRunning;
    int m_refreshSuspension;
    int m_changeSuspension;
    bool m_bitmapOptionsButton;
    bool m_threeWayScope;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextInspectorPalettePanel);
};
