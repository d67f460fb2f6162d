#pragma once

// The panel that fills the client area of a frame: one plain container for showing a single
// document, or a notebook of tabs each holding a container, and the switch between the two.

#include "framework/tsContainerWindow.h"

#include <wx/panel.h>

class tsDocument;
class wxMenu;

// Commands of the tab context menu.
enum
{
    tsID_NEW_TAB = 756,
    tsID_CLOSE_TAB = 757,
    tsID_CLOSE_OTHER_TABS = 758,
    tsID_CLOSE_DOCUMENT_ONLY = 759,
    tsID_STICKY_TAB = 760
};

// Flags for the manager's closing of a view.
enum
{
    tsCLOSE_VIEW_KEEP_TAB = 4,
    tsCLOSE_VIEW_DELETE_TAB = 6
};

// The tab context menu: "New Tab", a separator, then "Sticky" (a check item), "Close Tab",
// "Close Other Tabs" and "Close Document Only".
wxMenu* CreateTabContextMenu();

class tsMultiDocumentContainerWindow : public wxPanel
{
public:
    tsMultiDocumentContainerWindow(bool tabbed, wxWindow* parent, wxWindowID id,
                                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                   long style = wxCLIP_CHILDREN | wxBORDER_NONE);

    bool AcceptsFocus() const override { return false; }
    // Sets the tab of the document's view to its title and icon.
    virtual void UpdateDocumentTab(tsDocument* document);
    virtual void SelectDocumentTab(tsDocument* document);

    tsContainerWindow* GetMainContainer() const { return m_mainContainer; }
    tsContainerAuiNotebook* GetNotebook() const { return m_notebook; }
    bool IsTabbed() const { return m_tabbed; }
    bool HasTabs() const { return m_notebook && m_notebook->GetPageCount() > 0; }

    // The main container when shown, else the container of the selected page.
    tsContainerWindow* GetActiveContainer() const;
    tsContainerWindow* GetContainerAt(int index) const;
    // The page that is the window or its parent; -1 when not tabbed or not found.
    int FindTabIndex(wxWindow* window) const;
    bool ShowContainer(wxWindow* window, bool select);
    void LayoutContents();

    // Where the manager shall show the document. With outTab given, a new page is left for the
    // caller to add once the view is in place.
    tsContainerWindow* GetContainerForDocument(tsDocument* document, bool tabbed,
                                               tsContainerTabWindow** outTab = nullptr);
    // Closes the oldest closable tab once as many as the maximum hold closable views.
    bool CloseOldestTab(int maximum);
    bool CloseTab(tsContainerWindow* container, bool deleteTab);
    bool CloseTabAt(int index, bool deleteTab);
    void SetTabbedMode(bool tabbed);

    // Adds a page to the notebook, selected, with the label and no bitmap.
    bool AddTab(tsContainerTabWindow* tab, const wxString& label);

    void NewTab();
    void CloseActiveTab();
    void CloseOtherTabs();
    void CloseActiveDocumentOnly();
    void ToggleSticky();
    bool HasActiveTab() const;
    bool HasSeveralTabs() const;
    bool CanCloseActiveDocumentOnly() const;
    bool IsActiveTabSticky() const;

    // Carries out one of the tab menu commands; false for any other id.
    bool DoTabCommand(int id);
    // Enables and checks a tab menu item as its command allows.
    void UpdateTabCommand(wxUpdateUIEvent& event) const;

    // Pops up the manager's tab menu at a position in this window's client coordinates.
    bool PopupTabMenu(const wxPoint& pos);

protected:
    void OnSize(wxSizeEvent& event);
    void OnPageClose(wxAuiNotebookEvent& event);
    void OnPageChanged(wxAuiNotebookEvent& event);
    void OnTabRightDown(wxAuiNotebookEvent& event);
    void OnTabCommand(wxCommandEvent& event);
    void OnUpdateTabCommand(wxUpdateUIEvent& event);

private:
    tsContainerTabWindow* MakeTab(const wxPoint& pos, const wxSize& size);
    tsContainerTabWindow* GetSelectedTab() const;
    int GetSelectedIndex() const;
    // Closes what the container shows as the page-close button and "Close Tab" do.
    void CloseContainerTab(tsContainerWindow* container);

    tsContainerWindow* m_mainContainer = nullptr;
    tsContainerAuiNotebook* m_notebook = nullptr;
    bool m_tabbed = false;

    wxDECLARE_CLASS(tsMultiDocumentContainerWindow);
    wxDECLARE_EVENT_TABLE();
};
