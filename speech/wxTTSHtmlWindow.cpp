/*
 * Sends a clicked link to the system browser or back to the base window, depending on whether
 * GetBrowserAddress returns an empty string.
 */
#include "speech/wxTTSHtmlWindow.h"

#include <wx/tokenzr.h>
#include <wx/utils.h>

wxTTSHtmlWindow::wxTTSHtmlWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                 long style)
    : wxHtmlWindow(parent, id, pos, size, style, wxS("htmlWindow"))
{
}

wxString wxTTSHtmlWindow::GetBrowserAddress(const wxString& target)
{
    // Empty pieces between colons count, so "http::x" keeps its empty host rather than taking "x".
    const wxArrayString pieces = wxStringTokenize(target, wxS(":"), wxTOKEN_RET_EMPTY);
    if (pieces.IsEmpty())
        return wxString();
    if (pieces[0] != wxS("http") && pieces[0] != wxS("externalhttp"))
        return wxString();
    // "externalhttp:x" becomes "http:x". A bare "http" gives "http:", which is not empty and
    // therefore still goes to the browser.
    return wxS("http:") + (pieces.GetCount() > 1 ? pieces[1] : wxString());
}

void wxTTSHtmlWindow::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    const wxString target = link.GetHref();
    if (target.empty())
        return;
    const wxString address = GetBrowserAddress(target);
    if (address.empty())
        wxHtmlWindow::OnLinkClicked(link);
    else
        wxLaunchDefaultBrowser(address);
}
