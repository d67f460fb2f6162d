#pragma once

#include <wx/popupwin.h>
#include <wx/timer.h>

class wxHtmlWindow;

// The small HTML window an editor shows for the object the pointer rests on. It never takes the focus,
// fits its height to the page laid out at most `maximum width` wide, and hides itself after its display
// time.
class wxRichTextHoverTip : public wxPopupWindow
{
public:
    explicit wxRichTextHoverTip(wxWindow* owner);
    ~wxRichTextHoverTip() override;

    void SetMaxWidth(int width) { m_maxWidth = width; }
    int GetMaxWidth() const { return m_maxWidth; }
    // Shows the page and sizes the tip to it.
    void SetHTML(const wxString& html);
    const wxString& GetHTML() const { return m_html; }
    void SetDisplayTime(int milliseconds) { m_displayTime = milliseconds; }
    int GetDisplayTime() const { return m_displayTime; }
    // Shows the tip for its display time.
    void ShowTip();
    void HideTip();
    wxHtmlWindow* GetHtmlWindow() const { return m_htmlWindow; }

private:
    void OnHideTimer(wxTimerEvent& event);

    wxHtmlWindow* m_htmlWindow = nullptr;
    wxTimer m_hideTimer;
    wxString m_html;
    int m_maxWidth = 400;
    int m_displayTime = 5000;
};
