/*
 * Takes http links out of the HTML window by rebuilding the address and passing it to one opener
 * shared by every window, and leaves other links to wxHtmlWindow. The free functions work on any
 * wxHtmlWindow, through its public page and scrolling interface.
 */
#include "ui/wxEnhancedHtmlWindow.h"

#include "foundation/TextConversions.h"

#include <wx/log.h>
#include <wx/settings.h>
#include <wx/utils.h>

namespace {

const int kFontSizes[5][7] = {
    {5, 6, 8, 9, 10, 12, 16},   {6, 7, 9, 10, 12, 14, 18},   {7, 8, 10, 12, 16, 22, 30},
    {9, 10, 12, 14, 18, 20, 34}, {10, 12, 14, 16, 20, 24, 38},
};

// A function-local static is constructed on first use, so SetExternalOpener works even during
// static initialisation. An empty function stored here brings the default browser back.
wxEnhancedHtmlWindow::ExternalOpener& Opener()
{
    static wxEnhancedHtmlWindow::ExternalOpener opener;
    return opener;
}

} // namespace

wxEnhancedHtmlWindow::wxEnhancedHtmlWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                           long style)
    : wxHtmlWindow(parent, id, pos, size, style, wxS("htmlWindow"))
{
    SetBorders(10);
}

wxEnhancedHtmlWindow::~wxEnhancedHtmlWindow() = default;

void wxEnhancedHtmlWindow::SetExternalOpener(ExternalOpener opener)
{
    Opener() = std::move(opener);
}

void wxEnhancedHtmlWindow::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    const wxString target = link.GetHref();
    if (target.empty())
        return;
    const size_t colon = target.find(':');
    const wxString scheme = colon == wxString::npos ? target : target.substr(0, colon);
    if (scheme == wxS("http") || scheme == wxS("externalhttp")) {
        const wxString rest = colon == wxString::npos ? wxString() : target.substr(colon + 1);
        const wxString url = wxS("http:") + rest;
        // Whether the system could open it is not this window's business.
        if (Opener())
            Opener()(url);
        else
            wxLaunchDefaultBrowser(url);
        return;
    }
    wxHtmlWindow::OnLinkClicked(link);
}

void wxEnhancedHtmlWindow::SetFontSizes(int sizeSet)
{
    if (sizeSet < 0 || sizeSet > 4)
        return;
    SetFonts(wxString(), wxString(), kFontSizes[sizeSet]);
}

bool ScrollToAnchorQuietly(wxHtmlWindow* window, const wxString& anchor)
{
    wxHtmlContainerCell* page = window ? window->GetInternalRepresentation() : nullptr;
    if (!page)
        return false;
    // The toolkit's own scroll to an anchor is not open to callers and warns of a missing one.
    wxLogNull quiet;
    const wxHtmlCell* cell = page->Find(wxHTML_COND_ISANCHOR, &anchor);
    if (!cell)
        return false;
    // Each cell's position is relative to its parent, so the offsets are summed up to the root: a
    // cell at 12 in a container at 300 lies at 312. With 16 pixels per unit that is scroll unit
    // 19, and the step back below ends at 18.
    int top = 0;
    for (const wxHtmlCell* at = cell; at; at = at->GetParent())
        top += at->GetPosY();
    int unitX = 0;
    int unitY = 0;
    window->GetScrollPixelsPerUnit(&unitX, &unitY);
    window->Scroll(-1, unitY > 0 ? top / unitY : 0);
    int x = 0;
    int y = 0;
    // The start is read back because Scroll limits the position to the page's range; near the end
    // of the page the view may stop before the requested unit.
    window->GetViewStart(&x, &y);
    if (y > 0)
        window->Scroll(x, y - 1);
    return true;
}

void SetEmptyPage(wxHtmlWindow* window)
{
    if (!window)
        return;
    const wxString colour = ColourToHex(wxSystemSettings::GetColour(wxSYS_COLOUR_BTNFACE));
    window->SetPage(wxS("<HTML><HEAD></HEAD><BODY BGCOLOR=\"#") + colour + wxS("\"></BODY></HTML>"));
}
