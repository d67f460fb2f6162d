#pragma once

// The base of every view of a document: it makes and owns the windows that show one document,
// lives in a container (a pane, a tab or an undocked frame) and ties the document's state to
// titles, the header, tags and focus.

#include <wx/arrstr.h>
#include <wx/event.h>
#include <wx/string.h>

#include <vector>

class tsContainerWindow;
class tsDocument;
class tsDocumentLocation;
class tsView;
class wxFrame;
class wxMenu;
class wxWindow;

using tsViewList = std::vector<tsView*>;

// Command ids routed to views.
enum
{
    tsID_VIEW_TAGS_MENU = 506,
    tsID_VIEW_REMOVE_ALL_TAGS = 840,
    tsID_VIEW_EDIT_TAGS = 841,
    tsID_VIEW_TOGGLE_TAG_FIRST = 842,
    tsID_VIEW_TOGGLE_TAG_LAST = 899
};

// Flags of tsView::Close.
enum
{
    tsCLOSE_HIDE_WINDOW = 0x01,
    tsCLOSE_SAVE_UNASKED = 0x02
};

class tsView : public wxEvtHandler
{
public:
    explicit tsView(const wxString& viewName = wxString());
    ~tsView() override;

    tsView(const tsView&) = delete;
    tsView& operator=(const tsView&) = delete;

    virtual bool Activate() = 0;
    // Saves a modified document first; false, keeping the view open, when that is refused.
    virtual bool Close(int flags);
    virtual bool GoToLocation(tsDocumentLocation* location, int index);
    virtual bool TransferToDocument(tsDocument* document);
    virtual bool UpdateFromDocument(tsDocument* document);
    virtual bool CreateWindow(wxWindow* parent) = 0;
    virtual bool DestroyWindow() = 0;
    virtual bool ShowWindow(bool show);
    virtual void UpdateFrameTools() {}
    virtual bool SetFocus() = 0;
    virtual bool ResetContent() = 0;
    virtual bool ShowTagsMenu();
    virtual bool RefreshTags(bool refresh);
    virtual bool AddTag(const wxString& tag);
    virtual bool RemoveTag(const wxString& tag);
    virtual bool SetTags(const wxArrayString& tags);
    virtual bool RemoveAllTags();
    virtual void UpdateFrameTitles();
    virtual void UpdateHeader();
    virtual wxWindow* GetHeaderWindow() const;
    virtual void SetHeaderTitle(wxWindow* header);
    virtual void OnTitleChanged();
    virtual void RefreshChildren(int flags);
    virtual void BeginTitleEdit();
    virtual void EndTitleEdit();
    virtual void ApplyDocumentSettings() {}
    virtual void ShowModified(bool modified);
    virtual bool Dock();
    virtual bool Undock();
    virtual bool CanDock() const { return true; }
    virtual bool OnDocked() { return true; }
    virtual bool CanUndock(tsDocument* document, wxObject* data);
    virtual bool OnUndocked() { return true; }
    virtual bool CanShowInTab() const { return true; }
    virtual bool CanImport() const { return false; }
    virtual bool Import(wxWindow* parent);
    virtual bool ShowProperties(wxWindow* parent);
    virtual bool CanClose() const { return true; }
    virtual bool CanCloseWithOthers() const { return true; }
    virtual wxString GetViewName() const { return m_viewName; }

    // The undocked frame when there is one, else the main frame.
    wxFrame* GetFrame() const;
    wxWindow* GetFrameContainer() const;

    // Every view in order of construction.
    static const tsViewList& GetViews();

    tsDocument* GetDocument() const { return m_document; }
    void SetDocument(tsDocument* document) { m_document = document; }
    wxWindow* GetWindow() const { return m_window; }
    void SetWindow(wxWindow* window) { m_window = window; }
    wxWindow* GetContentWindow() const { return m_contentWindow; }
    void SetContentWindow(wxWindow* window) { m_contentWindow = window; }
    tsContainerWindow* GetContainer() const { return m_container; }
    void SetContainer(tsContainerWindow* container) { m_container = container; }
    bool IsDocked() const { return m_docked; }
    void SetDocked(bool docked) { m_docked = docked; }
    wxFrame* GetUndockedFrame() const { return m_undockedFrame; }
    void SetUndockedFrame(wxFrame* frame) { m_undockedFrame = frame; }

    // Builds the tags menu: remove all, edit, then the project's tag types sorted by name.
    // Null when the document has no project.
    wxMenu* MakeTagsMenu();

protected:
    void OnShowTagsMenu(wxCommandEvent& event);
    void OnUpdateTagsMenu(wxUpdateUIEvent& event);
    void OnRemoveAllTags(wxCommandEvent& event);
    void OnEditTags(wxCommandEvent& event);
    void OnToggleTag(wxCommandEvent& event);

private:
    wxString m_viewName;
    tsDocument* m_document;
    wxWindow* m_window;
    wxWindow* m_contentWindow;
    tsContainerWindow* m_container;
    bool m_docked;
    wxFrame* m_undockedFrame;

    wxDECLARE_ABSTRACT_CLASS(tsView);
    wxDECLARE_EVENT_TABLE();
};
