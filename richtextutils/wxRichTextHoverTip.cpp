/*
 * Shows HTML in a small popup that shrinks to fit its content and can hide itself after a set
 * time. SetHTML lays out the page and sizes the window, and ShowTip then displays it and starts a
 * one-shot timer whose event leads to HideTip.
 */
#include "richtextutils/wxRichTextHoverTip.h"

#include <wx/html/htmlwin.h>

#include <algorithm>

namespace {
const int kPageBorder = 4;
}

wxRichTextHoverTip::wxRichTextHoverTip(wxWindow* owner) : wxPopupWindow(owner, wxBORDER_SIMPLE)
{
    m_htmlWindow = new wxHtmlWindow(this, wxID_ANY, wxDefaultPosition, wxSize(m_maxWidth, 100),
                                    wxBORDER_NONE | wxHW_SCROLLBAR_NEVER, wxS("htmlWindow"));
    m_htmlWindow->SetBorders(kPageBorder);
    m_hideTimer.SetOwner(this);
    Bind(wxEVT_TIMER, &wxRichTextHoverTip::OnHideTimer, this, m_hideTimer.GetId());
}

wxRichTextHoverTip::~wxRichTextHoverTip()
{
    m_hideTimer.Stop();
}

void wxRichTextHoverTip::SetHTML(const wxString& html)
{
    m_html = html;
    // Leaves at least one pixel for the layout between the borders: 2 * 4 + 1 = 9, and 9 - 8 = 1.
    const int maxWidth = std::max(m_maxWidth, 2 * kPageBorder + 1);
    m_htmlWindow->SetSize(maxWidth, 100);
    m_htmlWindow->SetPage(html);
    wxHtmlContainerCell* page = m_htmlWindow->GetInternalRepresentation();
    int width = maxWidth;
    int height = 20;
    if (page) {
        page->Layout(maxWidth - 2 * kPageBorder);
        width = std::min(maxWidth, page->GetMaxTotalWidth() + 2 * kPageBorder);
        height = page->GetHeight() + 2 * kPageBorder;
    }
    m_htmlWindow->SetSize(0, 0, width, height);
    SetClientSize(width, height);
}

void wxRichTextHoverTip::ShowTip()
{
    m_hideTimer.Stop();
    Show();
    // With a display time of zero or less, the tip stays until HideTip is called.
    if (m_displayTime > 0)
        m_hideTimer.StartOnce(m_displayTime);
}

void wxRichTextHoverTip::HideTip()
{
    m_hideTimer.Stop();
    Hide();
}

void wxRichTextHoverTip::OnHideTimer(wxTimerEvent& WXUNUSED(event))
{
    HideTip();
}
