#pragma once

// The panel every editor of the program lives in: one hosted editor window, a stack of bars along the
// top or bottom edge, an optional side window and, when the client is wide enough, a "page" that centres
// the editor with a maximum width over a painted background.

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/panel.h>
#include <wx/weakref.h>

#include <vector>

class wxDC;

class wxEditorContainerWindow : public wxPanel
{
public:
    // Container flags given to Create.
    enum
    {
        // Leave out the full-repaint-on-resize window style.
        NoFullRepaint = 0x1,
        // Draw the separator line next to the bars only in page mode.
        SeparatorInPageMode = 0x2,
        // Always draw the separator line next to the bars.
        AlwaysSeparator = 0x4,
        // Stack the bars at the bottom edge instead of the top.
        BarsAtBottom = 0x8
    };
    // Border mode bits.
    enum
    {
        // A one-pixel rectangle in the border colour around the page.
        PageBorder = 0x1,
        PageBorderThemed = 0x2,
        // The full-width editor is inset by one pixel and the content area framed in the line colour.
        FramedContent = 0x4
    };

    wxEditorContainerWindow() { Init(); }
    wxEditorContainerWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                            const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxBORDER_NONE,
                            int containerFlags = 0);
    ~wxEditorContainerWindow() override;

    void Init();
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxBORDER_NONE,
                int containerFlags = 0);

    // Bars are child windows; the list does not own them. A bar whose window is destroyed leaves the list.
    bool AddBar(wxWindow* window, bool layoutNow = true);
    // False when the window is not a bar.
    bool RemoveBar(wxWindow* window, bool destroy = true);
    bool HasBar(wxWindow* window) const;
    bool RemoveAllBars(bool destroy = true);
    // Null when the index is out of range.
    wxWindow* GetBar(int index) const;
    int GetBarCount() const;
    void ShowEditor(bool show);

    // The editor's best size, computed as if it did not scroll. False without an editor.
    virtual bool GetEditorBestSize(wxSize& size);
    virtual wxSize GetPageSizeLimit(const wxSize& available);
    // (0, 0): no side window.
    virtual wxSize GetSideWindowSize();
    virtual void PlaceSideWindow(const wxRect& rect);
    virtual void LayoutWindows();

    // Does nothing while hidden; otherwise focuses the editor when it is enabled, else the panel.
    void SetFocus() override;

    // Paints the background, the page frame and the separator lines; the paint handler's work.
    void PaintContainer(wxDC& dc);

    void SetEditorWindow(wxWindow* window) { m_editorWindow = window; }
    wxWindow* GetEditorWindow() const { return m_editorWindow.get(); }

    void SetBackgroundBitmap(const wxBitmap& bitmap) { m_backgroundBitmap = bitmap; }
    const wxBitmap& GetBackgroundBitmap() const { return m_backgroundBitmap; }
    void SetPageBackgroundColour(const wxColour& colour) { m_pageBackgroundColour = colour; }
    const wxColour& GetPageBackgroundColour() const { return m_pageBackgroundColour; }
    void SetUseBackgroundColour(bool use) { m_useBackgroundColour = use; }
    bool GetUseBackgroundColour() const { return m_useBackgroundColour; }
    void SetPageMargins(int marginX, int marginY)
    {
        m_pageMarginX = marginX;
        m_pageMarginY = marginY;
    }
    int GetPageMarginX() const { return m_pageMarginX; }
    int GetPageMarginY() const { return m_pageMarginY; }
    void SetMaxPageWidth(int width) { m_maxPageWidth = width; }
    int GetMaxPageWidth() const { return m_maxPageWidth; }
    const wxRect& GetEditorRect() const { return m_editorRect; }
    void SetFullWidth(bool fullWidth) { m_fullWidth = fullWidth; }
    bool GetFullWidth() const { return m_fullWidth; }
    void SetFitPageToEditor(bool fit) { m_fitPageToEditor = fit; }
    bool GetFitPageToEditor() const { return m_fitPageToEditor; }
    bool GetEditorFillsClient() const { return m_editorFillsClient; }
    int GetContainerFlags() const { return m_containerFlags; }
    void SetBorderMode(int mode) { m_borderMode = mode; }
    int GetBorderMode() const { return m_borderMode; }
    void SetBorderColour(const wxColour& colour) { m_borderColour = colour; }
    const wxColour& GetBorderColour() const { return m_borderColour; }
    void SetLineColour(const wxColour& colour) { m_lineColour = colour; }
    const wxColour& GetLineColour() const { return m_lineColour; }

protected:
    void OnSize(wxSizeEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnPaint(wxPaintEvent& event);

private:
    // The bars whose windows still exist, in list order.
    std::vector<wxWindow*> LiveBars() const;
    wxWindow* GetLastShownBar() const;

    wxBitmap m_backgroundBitmap;
    wxColour m_pageBackgroundColour;
    bool m_useBackgroundColour = true;
    wxWeakRef<wxWindow> m_editorWindow;
    std::vector<wxWeakRef<wxWindow>> m_bars;
    int m_pageMarginX = 5;
    int m_pageMarginY = 5;
    int m_maxPageWidth = 400;
    wxRect m_editorRect;
    bool m_fullWidth = false;
    bool m_fitPageToEditor = false;
    bool m_editorFillsClient = true;
    int m_containerFlags = 0;
    int m_borderMode = 0;
    wxColour m_borderColour;
    wxColour m_lineColour;

    wxDECLARE_DYNAMIC_CLASS(wxEditorContainerWindow);
    wxDECLARE_EVENT_TABLE();
};
