#pragma once

// The view of a thumbnail folder: an HTML page about the folder and its children and, below it, a
// grid of thumbnails of the children that have pictures.

#include "framework/tsView.h"

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/html/htmlwin.h>
#include <wx/window.h>

class tsThumbnailContainerWindow;
class tsThumbnailFolderDocument;
class tsThumbnailFolderTemplate;
class tsViewContainerWindow;
class wxThumbnailCtrl;
class wxThumbnailEvent;

class tsThumbnailFolderView : public tsView
{
public:
    tsThumbnailFolderView();
    ~tsThumbnailFolderView() override;

    // Shows the document: its page at once, its thumbnails at the next idle time.
    bool Activate() override;
    bool TransferToDocument(tsDocument* document) override;
    bool UpdateFromDocument(tsDocument* document) override;
    bool CreateWindow(wxWindow* parent) override;
    bool DestroyWindow() override;
    bool SetFocus() override;
    // The folder keeps no content of its own that a content swap could leave stale.
    bool ResetContent() override { return true; }
    void OnTitleChanged() override;

    // Shows the page again; with rebuild also brings the thumbnails up to date. Without, the
    // display counts as out of date and the next idle time completes it.
    virtual void Refresh(bool rebuild);
    // Saves a modified, loaded document, then empties the thumbnails; hide also hides the window.
    virtual bool ResetDisplay(bool hide);
    // The index of the control's item for the storage key (letter case counts), or -1.
    int FindThumbnailItem(const wxString& key) const;
    void AddOrRefreshThumbnail(const wxString& key, const wxString& title);
    void RebuildThumbnails();

    bool IsUpToDate() const { return m_upToDate; }
    tsThumbnailContainerWindow* GetThumbnailWindow() const { return m_thumbnailWindow; }
    wxThumbnailCtrl* GetThumbnailCtrl() const;
    tsThumbnailFolderDocument* GetFolder() const;

private:
    tsViewContainerWindow* m_containerWindow = nullptr;
    tsThumbnailContainerWindow* m_thumbnailWindow = nullptr;
    bool m_upToDate = true;

    wxDECLARE_DYNAMIC_CLASS(tsThumbnailFolderView);
};

// Where LayoutPage puts the page and the thumbnails in a client area.
struct tsThumbnailPageLayout
{
    wxRect page;
    wxRect thumbnails;
    bool showThumbnails = false;
};

// The window of a thumbnail folder view: the page window above the thumbnail control.
class tsThumbnailContainerWindow : public wxWindow
{
public:
    tsThumbnailContainerWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                               long style, tsThumbnailFolderView* view);

    tsThumbnailFolderTemplate* GetFolderTemplate() const;
    // The template's colour; invalid without a thumbnail folder template.
    wxColour GetFolderBackgroundColour() const;
    // The template's background picture when it is to be used and valid; else the null bitmap.
    wxBitmap GetBackgroundImage() const;
    void LayoutPage();
    void RefreshColours();

    // The placement of page and thumbnails in a client area of the given size. alignment is the
    // document's (4: the template's); naturalHeight the page's content height.
    static tsThumbnailPageLayout ComputeLayout(const wxSize& client, int naturalHeight, bool hasThumbnails,
                                               const tsThumbnailFolderTemplate* folderTemplate, int alignment,
                                               const wxWindow* scaleWindow);

    wxHtmlWindow* GetPageWindow() const { return m_pageWindow; }
    wxThumbnailCtrl* GetThumbnailCtrl() const { return m_thumbnailCtrl; }
    tsThumbnailFolderView* GetView() const { return m_view; }

    // The style the page window is made with.
    static long GetPageWindowStyle() { return s_pageWindowStyle; }
    static void SetPageWindowStyle(long style) { s_pageWindowStyle = style; }

private:
    wxColour ChooseColour() const;

    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnIdle(wxIdleEvent& event);
    void OnSysColourChanged(wxSysColourChangedEvent& event);
    void OnThumbnailActivated(wxThumbnailEvent& event);

    wxHtmlWindow* m_pageWindow = nullptr;
    wxThumbnailCtrl* m_thumbnailCtrl = nullptr;
    tsThumbnailFolderView* m_view;

    static long s_pageWindowStyle;

    wxDECLARE_EVENT_TABLE();
};

class tsThumbnailFolderHTMLWindow : public wxHtmlWindow
{
public:
    tsThumbnailFolderHTMLWindow(tsThumbnailContainerWindow* parent, wxWindowID id, long style);

    void OnLinkClicked(const wxHtmlLinkInfo& link) override;

    // The child position a "$n" link names (leading digits, none giving 0); -1 for other links.
    static long ParseChildLink(const wxString& target);
    // What an external link opens: the part before the first "#".
    static wxString ExternalTarget(const wxString& target);
};
