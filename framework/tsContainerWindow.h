#pragma once

// The windows in which document views are shown. A view never owns a top-level window: the
// project manager places it in a container, which shows one view at a time and keeps one view of
// each class for reuse. In tab mode every container sits on a page of the top container's
// notebook.

#include <wx/aui/auibook.h>
#include <wx/bitmap.h>
#include <wx/longlong.h>
#include <wx/window.h>

#include <vector>

class tsMultiDocumentContainerWindow;
class tsView;
class wxFrame;

using tsContainerViewList = std::vector<tsView*>;

class tsContainerWindow : public wxWindow
{
public:
    tsContainerWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxDefaultSize, long style = 0);
    ~tsContainerWindow() override;

    tsView* GetView() const { return m_view; }
    void SetView(tsView* view) { m_view = view; }
    bool IsShared() const { return m_shared; }
    void SetShared(bool shared) { m_shared = shared; }

    // The cached view of the given view's class; when there is none the given view is cached
    // and answered. The manager reuses one view object per kind and container this way.
    tsView* FindOrAddCachedView(tsView* view);
    const tsContainerViewList& GetCachedViews() const { return m_cachedViews; }
    // Appends the view unless it is cached already, whatever its class.
    void AddCachedView(tsView* view);
    bool RemoveCachedView(tsView* view);
    bool IsCached(const tsView* view) const;

    void SetFocus() override;
    // Sets the tab text from the shown document; false when the container is not in a tab.
    virtual bool UpdateTabTitle();
    // The picture the tab holding this container was last given, known by the icon name and size it
    // was made for, whether the tab is a page of its own or the container itself: the same name and
    // size again need no new picture while the tab still shows that one.
    bool TabShowsPicture(const wxString& iconName, const wxSize& size, const wxBitmap& shown) const
    {
        return m_tabIconName == iconName && m_tabPictureSize == size && m_tabPicture.IsSameAs(shown);
    }
    void SetTabPicture(const wxString& iconName, const wxSize& size, const wxBitmap& picture)
    {
        m_tabIconName = iconName;
        m_tabPictureSize = size;
        m_tabPicture = picture;
    }

    tsMultiDocumentContainerWindow* GetTopContainer() const;
    wxFrame* GetFrame() const;

protected:
    void OnSize(wxSizeEvent& event);

private:
    tsView* m_view = nullptr;
    tsContainerViewList m_cachedViews;
    bool m_shared = false;
    wxString m_tabIconName;
    wxSize m_tabPictureSize = wxDefaultSize;
    wxBitmap m_tabPicture;

    wxDECLARE_CLASS(tsContainerWindow);
    wxDECLARE_EVENT_TABLE();
};

// One notebook page: it holds exactly one container.
class tsContainerTabWindow : public wxWindow
{
public:
    tsContainerTabWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = 0);

    tsContainerWindow* GetContainer() const { return m_container; }
    void SetContainer(tsContainerWindow* container) { m_container = container; }
    wxLongLong GetCreationTime() const { return m_creationTime; }
    void SetCreationTime(wxLongLong time) { m_creationTime = time; }
    bool IsSticky() const { return m_sticky; }
    void SetSticky(bool sticky) { m_sticky = sticky; }
    bool IsCreating() const { return m_creating; }
    void SetCreating(bool creating) { m_creating = creating; }

    void SetFocus() override;
    bool AcceptsFocus() const override { return false; }

protected:
    void OnSize(wxSizeEvent& event);

private:
    tsContainerWindow* m_container = nullptr;
    bool m_creating = false;
    wxLongLong m_creationTime;
    bool m_sticky = false;

    wxDECLARE_CLASS(tsContainerTabWindow);
    wxDECLARE_EVENT_TABLE();
};

class tsContainerAuiNotebook : public wxAuiNotebook
{
public:
    tsContainerAuiNotebook(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                           long style);

    // True when the user has spread the pages over more than one tab strip.
    bool IsSplit();
    void SetDockingFlags(unsigned int flags);

protected:
    void OnContextMenu(wxContextMenuEvent& event);

private:
    wxDECLARE_CLASS(tsContainerAuiNotebook);
    wxDECLARE_EVENT_TABLE();
};

// The first multi-document container among the window and its ancestors.
tsMultiDocumentContainerWindow* FindMultiDocumentContainer(wxWindow* window);
// The window's top-level parent when that is a frame.
wxFrame* GetParentFrame(wxWindow* window);
// Appends every view the manager holds whose container is the given one.
void CollectViewsInContainer(tsContainerWindow* container, tsContainerViewList& views);
