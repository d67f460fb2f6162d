#pragma once

// A tip attached to a window: a title, an HTML body and "See also" links to
// help topics, rendered as a self-contained HTML page for the help provider's
// tip window. Link targets "help:<topic>" and "helpid:<number>" open the
// manual; "cancel" only closes the tip.

#include <wx/arrstr.h>
#include <wx/string.h>

enum
{
    // A close link beside the title.
    HELPTIP_CLOSE_LINK = 0x01
};

class HelpTip
{
public:
    HelpTip(const wxString& title, int flags = 0);

    // An empty title gives "More on" and the topic.
    void AddTopic(const wxString& topic, const wxString& title = wxEmptyString);
    // An empty title gives "More on" and the tip's own title.
    void AddTopic(int helpId, const wxString& title = wxEmptyString);

    // The title is escaped; the text, link titles and targets are HTML already.
    wxString ToHtml() const;

    wxString m_name;
    wxString m_title;
    wxString m_text;
    wxArrayString m_linkTitles;
    wxArrayString m_linkTargets;
    int m_flags;
    // An HTML font size: 0 is written "+0" (the page's normal size).
    int m_fontSize = -1;
};
