/*
 * Shows context help as an HTML popup or as a plain tip window. ShowHelp takes the text from
 * GetHelp and chooses the popup when the text contains an html tag; clicks on links in the popup
 * go back to the provider installed in wxHelpProvider. At most one tip of each kind is tracked, in
 * two file-level pointers. These do not own the windows, so they are cleared or replaced as tips
 * go away.
 */
#include "ui/help/HtmlHelpProvider.h"

#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/tipwin.h>
#include <wx/tooltip.h>
#include <wx/utils.h>

namespace {

wxHtmlContextHelpToolTip* g_currentTip = nullptr;
wxTipWindow* g_plainTip = nullptr;

// Switches tooltips back on however ShowHelp is left, but only when it switched them off.
class ToolTipSuspension
{
public:
    // The answer is stored once, so the destructor undoes exactly what was done here even if the
    // provider's setting changes in between.
    explicit ToolTipSuspension(wxHtmlHelpProvider& provider) : m_suspend(provider.ShouldSuspendToolTips())
    {
        if (m_suspend)
            wxToolTip::Enable(false);
    }
    ~ToolTipSuspension()
    {
        if (m_suspend)
            wxToolTip::Enable(true);
    }
    ToolTipSuspension(const ToolTipSuspension&) = delete;
    ToolTipSuspension& operator=(const ToolTipSuspension&) = delete;

private:
    bool m_suspend;
};

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(wxHtmlContextHelpToolTip, wxPopupTransientWindow);

wxHtmlContextHelpToolTip::wxHtmlContextHelpToolTip(wxHtmlHelpProvider* provider, wxWindow* owner)
    : wxPopupTransientWindow(owner, wxBORDER_SIMPLE), m_provider(provider), m_owner(owner)
{
    CreateContentWindow();
}

wxHtmlContextHelpToolTip::~wxHtmlContextHelpToolTip()
{
    // This also covers a tip deleted along with its owner window, where OnDismiss may not have
    // run.
    wxHtmlHelpProvider::ForgetHelpTip(this);
}

void wxHtmlContextHelpToolTip::CreateContentWindow()
{
    m_page = new wxHtmlContextHelpWindow(this, wxID_ANY, wxDefaultPosition, wxSize(m_tipWidth, 100),
                                         wxBORDER_NONE | wxHW_SCROLLBAR_NEVER);
    m_page->SetName(wxS("htmlWindow"));
    m_page->SetBorders(4);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_page, 1, wxEXPAND);
    SetSizer(sizer);
}

void wxHtmlContextHelpToolTip::SetTipContent(const wxString& html)
{
    m_page->SetPage(html);
    // The page is laid out at the tip's width; the tip takes the page's height.
    m_page->SetSize(m_tipWidth, 100);
    // Without a parsed page the height falls back to 100. Content 120 high makes both page and tip
    // 128 high.
    const int height = m_page->GetInternalRepresentation() ? m_page->GetInternalRepresentation()->GetHeight() : 100;
    m_page->SetSize(m_tipWidth, height + 8);
    SetClientSize(m_tipWidth, height + 8);
    Layout();
}

void wxHtmlContextHelpToolTip::ShowTip()
{
    // The page gets the focus, so key presses reach its OnChar.
    Popup(m_page);
}

void wxHtmlContextHelpToolTip::HideTip()
{
    // Dismissed by the program the popup reports nothing: it is forgotten and destroyed here.
    Dismiss();
    OnDismiss();
}

void wxHtmlContextHelpToolTip::OnDismiss()
{
    if (g_currentTip == this)
        g_currentTip = nullptr;
    // A tip already queued for deletion must not be destroyed a second time.
    if (!wxTheApp->IsScheduledForDestruction(this))
        Destroy();
}

wxIMPLEMENT_DYNAMIC_CLASS(wxHtmlContextHelpWindow, wxHtmlWindow);

wxBEGIN_EVENT_TABLE(wxHtmlContextHelpWindow, wxHtmlWindow)
    EVT_CHAR(wxHtmlContextHelpWindow::OnChar)
wxEND_EVENT_TABLE()

wxHtmlContextHelpWindow::wxHtmlContextHelpWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                 const wxSize& size, long style)
    : wxHtmlWindow(parent, id, pos, size, style, wxS("htmlWindow"))
{
}

void wxHtmlContextHelpWindow::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    auto* tip = wxDynamicCast(GetParent(), wxHtmlContextHelpToolTip);
    // The cast fails when another kind of provider is installed, and the click is then ignored.
    auto* provider = dynamic_cast<wxHtmlHelpProvider*>(wxHelpProvider::Get());
    if (tip && provider)
        provider->OnHelpTipLinkClicked(tip, link.GetHref());
}

void wxHtmlContextHelpWindow::OnChar(wxKeyEvent&)
{
    if (auto* tip = wxDynamicCast(GetParent(), wxHtmlContextHelpToolTip))
        tip->HideTip();
}

wxHtmlHelpProvider::~wxHtmlHelpProvider()
{
    if (g_currentTip) {
        wxHtmlContextHelpToolTip* tip = g_currentTip;
        g_currentTip = nullptr;
        tip->Destroy();
    }
}

wxHtmlContextHelpToolTip* wxHtmlHelpProvider::GetCurrentHelpTip()
{
    return g_currentTip;
}

void wxHtmlHelpProvider::ForgetHelpTip(wxHtmlContextHelpToolTip* tip)
{
    // The comparison matters because an old tip may be deleted after a new one has taken its
    // place.
    if (g_currentTip == tip)
        g_currentTip = nullptr;
}

wxString wxHtmlHelpProvider::GetHelp(const wxWindowBase* window)
{
    if (m_helptextAtPoint != wxDefaultPosition) {
        const wxPoint point = m_helptextAtPoint;
        // The point serves one request only: it is reset before the search, so the next request
        // goes by its window again.
        m_helptextAtPoint = wxDefaultPosition;
        // The search climbs from the innermost window under the point and takes the first help
        // text it finds, looking no further than the top-level window.
        for (const wxWindow* at = wxFindWindowAtPoint(point); at; at = at->GetParent()) {
            const wxString text = wxSimpleHelpProvider::GetHelp(at);
            if (!text.empty())
                return text;
            if (at->IsTopLevel())
                break;
        }
    }
    return wxSimpleHelpProvider::GetHelp(window);
}

bool wxHtmlHelpProvider::ShowHelp(wxWindowBase* windowBase)
{
    // Declared first, so that tooltips are restored on each return below.
    ToolTipSuspension suspension(*this);
    auto* window = static_cast<wxWindow*>(windowBase);
    const wxString text = GetHelp(window);
    if (text.Contains(wxS("<html"))) {
        if (g_currentTip) {
            // The new tip must not belong to the one being destroyed.
            if (window == g_currentTip || window == g_currentTip->GetPageWindow())
                window = g_currentTip->GetOwner();
            wxHtmlContextHelpToolTip* old = g_currentTip;
            g_currentTip = nullptr;
            old->Destroy();
        }
        auto* tip = new wxHtmlContextHelpToolTip(this, window);
        tip->SetTipContent(text);
        g_currentTip = tip;
        // Starting up and to the left of the pointer puts the tip underneath it.
        wxPoint position = wxGetMousePosition() - wxPoint(50, 50);
        const wxSize size = tip->GetSize();
        const int display = wxDisplay::GetFromPoint(position);
        if (display != wxNOT_FOUND) {
            const wxRect area = wxDisplay(static_cast<unsigned>(display)).GetClientArea();
            // On an area from 0 to 1079, a tip 200 high at 950 would reach 1149, so it moves up to
            // 1080 - 200 - 1 = 879.
            if (position.y + size.y - 1 > area.GetBottom())
                position.y = area.y + area.height - size.y - 1;
            if (position.x + size.x - 1 > area.GetRight())
                position.x = area.x + area.width - size.x - 1;
        }
        tip->Move(position);
        tip->ShowTip();
        return true;
    }
    if (text.empty())
        return false;
    if (g_plainTip) {
        // The old tip is detached before closing, so its later destruction cannot reset the
        // pointer once the new tip is stored there.
        g_plainTip->SetTipWindowPtr(nullptr);
        g_plainTip->Close();
        g_plainTip = nullptr;
    }
    // Given the pointer's address, the tip window sets it to null when it closes by itself.
    g_plainTip = new wxTipWindow(window, text, 150, &g_plainTip);
    return true;
}
