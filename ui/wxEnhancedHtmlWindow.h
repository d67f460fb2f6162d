#pragma once

// The HTML window of the program's own small pages (message bodies, tips, descriptions): a web
// link leaves the program for the user's browser instead of loading inside a window a few lines
// high. "externalhttp:" marks a link a page wants taken outside whatever its scheme would say.

#include <wx/html/htmlwin.h>

#include <functional>

class wxEnhancedHtmlWindow : public wxHtmlWindow
{
public:
    wxEnhancedHtmlWindow(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = wxHW_DEFAULT_STYLE);
    ~wxEnhancedHtmlWindow() override;

    void OnLinkClicked(const wxHtmlLinkInfo& link) override;
    // One of five rows of the seven HTML font sizes; 2 is the toolkit's own.
    void SetFontSizes(int sizeSet);

    // What opens a web address outside the program; the system's browser unless replaced.
    using ExternalOpener = std::function<bool(const wxString& url)>;
    static void SetExternalOpener(ExternalOpener opener);
};

// Scrolls to the anchor, one scroll unit short of the top edge, saying nothing when it is missing.
bool ScrollToAnchorQuietly(wxHtmlWindow* window, const wxString& anchor);
// A page of nothing in the colour of the dialog around it.
void SetEmptyPage(wxHtmlWindow* window);
