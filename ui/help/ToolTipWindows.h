#pragma once

// Tooltips in small borderless popups of the program's own: an HTML one fitted to its text and a
// plain one-line one. A tip belongs to an owner window, hides itself after its time-out, on Escape
// or when closed, may destroy itself when it hides, and places itself beside a rectangle without
// leaving its owner.

#include <wx/bitmap.h>
#include <wx/popupwin.h>
#include <wx/timer.h>

class wxHtmlWindow;
class wxTextToolTipWindow;

class wxToolTipWindowBase : public wxPopupWindow
{
public:
    wxToolTipWindowBase();
    // Made at once, hidden, on the owner's top-level window.
    explicit wxToolTipWindowBase(wxWindow* owner);
    ~wxToolTipWindowBase() override;

    virtual bool CreateTip();
    virtual void SetTipContent(const wxString& content) = 0;
    // Shows the tip for the full time-out, however long it was shown before.
    virtual void ShowTip();
    virtual void HideTip();
    // Beside the rectangle (its right, else its left), kept inside the owner's area.
    virtual void PositionNearRect(const wxRect& rect);

    wxTimer& GetTimer() { return m_timer; }

    wxWindow* m_owner = nullptr;
    // Pixels before display scaling: the widest an HTML tip is laid out, the width of a text tip.
    int m_tipWidth = 150;
    int m_margin = 10;
    int m_timeout = 5000;
    bool m_destroyOnHide = false;

protected:
    // The area the tip stays in: the owner's rectangle on the screen, else the display's.
    wxRect GetArea() const;
    void OnClose(wxCloseEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnChar(wxKeyEvent& event);

    wxTimer m_timer;
    bool m_destroying = false;

    wxDECLARE_ABSTRACT_CLASS(wxToolTipWindowBase);
    wxDECLARE_EVENT_TABLE();
};

class wxHtmlToolTip : public wxToolTipWindowBase
{
public:
    wxHtmlToolTip() = default;
    explicit wxHtmlToolTip(wxWindow* owner);

    virtual void CreateContentWindow();
    // The page, narrowed in steps of 5 pixels while its text keeps its lines.
    void SetTipContent(const wxString& html) override;

    wxHtmlWindow* GetPageWindow() const { return m_page; }

private:
    wxHtmlWindow* m_page = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxHtmlToolTip);
};

class wxTextToolTip : public wxToolTipWindowBase
{
public:
    wxTextToolTip() = default;
    explicit wxTextToolTip(wxWindow* owner);

    virtual void CreateContentWindow();
    // One line, as high as the font and the margins; as wide as the tip width setting.
    void SetTipContent(const wxString& text) override;
    void SetTipBackgroundColour(const wxColour& colour);
    void SetTipForegroundColour(const wxColour& colour);
    void SetTipFont(const wxFont& font);

    const wxString& GetText() const { return m_text; }
    wxTextToolTipWindow* GetTextWindow() const { return m_textWindow; }

protected:
    // -1 always means the best size, as with wxSIZE_AUTO.
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    void OnSize(wxSizeEvent& event);

    wxString m_text;
    wxTextToolTipWindow* m_textWindow = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxTextToolTip);
    wxDECLARE_EVENT_TABLE();
};

class wxTextToolTipWindow : public wxWindow
{
public:
    wxTextToolTipWindow(wxTextToolTip* tip, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);

private:
    void PrepareBuffer();
    void OnSize(wxSizeEvent& event);
    void OnPaint(wxPaintEvent& event);

    wxTextToolTip* m_tip;
    wxBitmap m_buffer;
};
