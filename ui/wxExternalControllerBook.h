#pragma once

// A book without tabs: it shows exactly one of its pages in its whole client
// area and has no selector of its own, so its owner switches pages through
// the page interface (a command, a button bar, a list elsewhere). It offers the
// operations and sends the page events of the toolkit's notebooks, so handlers
// written for a notebook work unchanged.

#include <wx/bookctrl.h>
#include <wx/control.h>
#include <wx/vector.h>

class wxExternalControllerBook : public wxControl
{
public:
    wxExternalControllerBook() = default;
    wxExternalControllerBook(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                             const wxSize& size = wxDefaultSize, long style = 0,
                             const wxString& name = wxT("externalControllerBook"))
    {
        Create(parent, id, pos, size, style, name);
    }

    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = wxT("externalControllerBook"));

    virtual size_t GetPageCount() const { return m_pages.size(); }
    // The first page with that text, or -1.
    virtual int FindPage(const wxString& text) const;
    virtual int FindPage(const wxWindow* page) const;
    // -1 while no page is selected.
    virtual int GetSelection() const { return m_selection; }
    wxWindow* GetPage(size_t index) const { return index < m_pages.size() ? m_pages[index] : nullptr; }
    wxWindow* GetCurrentPage() const { return m_selection >= 0 ? m_pages[m_selection] : nullptr; }

    virtual bool SetPageText(size_t index, const wxString& text);
    virtual wxString GetPageText(size_t index) const;

    // Sizes the control so that its page area has this size.
    virtual void SetPageSize(const wxSize& size);
    virtual wxSize CalcSizeFromPage(const wxSize& pageSize) const;

    // Removes the page and destroys its window.
    virtual bool DeletePage(size_t index);
    // Removes the page; the window stays, hidden, for the caller.
    virtual bool RemovePage(size_t index);
    virtual bool DeleteAllPages();
    // The image is accepted for the toolkit's signature and ignored: there are no tabs.
    virtual bool AddPage(wxWindow* page, const wxString& text, bool select = false, int image = -1);
    // False for no page or an index beyond the page count. Without select the
    // page is hidden and the selection stays as it was.
    virtual bool InsertPage(size_t index, wxWindow* page, const wxString& text, bool select = false,
                            int image = -1);

    // Both answer the previous selection; only SetSelection sends the events.
    virtual int SetSelection(size_t index);
    virtual int ChangeSelection(size_t index);

    using wxControl::HitTest;
    // There are no tabs to hit: always -1.
    virtual int HitTest(const wxPoint& point, long* flags = nullptr) const;

    // When on, the best size is the selected page's alone.
    void SetFitToSelection(bool fit)
    {
        m_fitToSelection = fit;
        InvalidateBestSize();
    }
    bool GetFitToSelection() const { return m_fitToSelection; }
    // A line across the top of the control, with the pages below it.
    void SetShowTopLine(bool show);
    bool GetShowTopLine() const { return m_showTopLine; }
    int GetTopLineHeight() const { return m_topLineHeight; }
    // The part of the client area that pages fill.
    wxRect GetPageRect() const;

    enum
    {
        SetSelection_SendEvent = 1
    };

protected:
    // Like the toolkit's books: the pages reach the edge.
    wxBorder GetDefaultBorder() const override { return wxBORDER_NONE; }
    wxSize DoGetBestSize() const override;

    virtual int DoSetSelection(size_t index, int flags = 0);
    virtual void UpdateSelectedPage(size_t index) { m_selection = static_cast<int>(index); }
    virtual wxBookCtrlEvent* CreatePageChangingEvent() const;
    virtual void MakeChangedEvent(wxBookCtrlEvent& event);
    virtual bool AllowNullPage() const { return false; }
    virtual wxWindow* DoRemovePage(size_t index);

private:
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent& event);
    void OnNavigationKey(wxNavigationKeyEvent& event);

    wxVector<wxWindow*> m_pages;
    wxVector<wxString> m_pageTexts;
    int m_selection = -1;
    bool m_fitToSelection = false;
    bool m_showTopLine = false;
    int m_topLineHeight = 2;

    wxDECLARE_DYNAMIC_CLASS(wxExternalControllerBook);
    wxDECLARE_NO_COPY_CLASS(wxExternalControllerBook);
};
