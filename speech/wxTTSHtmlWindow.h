#pragma once

// An HTML window whose web links open in the system's browser instead of inside the window,
// which cannot show pages from the web. Other links load into the window as usual.

#include <wx/html/htmlwin.h>

class wxTTSHtmlWindow : public wxHtmlWindow
{
public:
    wxTTSHtmlWindow(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                    const wxSize& size = wxDefaultSize, long style = wxHW_DEFAULT_STYLE);

    // The address the browser is given for a link target: "http:" and what follows the first
    // colon up to the next one, for targets whose scheme is "http" or "externalhttp"; empty for
    // every other target, which the window loads itself.
    static wxString GetBrowserAddress(const wxString& target);

    void OnLinkClicked(const wxHtmlLinkInfo& link) override;
};
