/*
 * Builds the HTML page of a help tip from its title, body text and links. The AddTopic calls
 * append a target and a title to two parallel arrays, and ToHtml later pairs them by index and
 * wraps them with the title, text, flags and font size. ToHtml changes no member, so it can be
 * called again after more topics are added.
 */
#include "foundation/HelpTip.h"

#include "foundation/SystemColours.h"
#include "foundation/TextConversions.h"

#include <wx/colour.h>
#include <wx/intl.h>

#include <algorithm>

HelpTip::HelpTip(const wxString& title, int flags) : m_title(title), m_flags(flags) {}

void HelpTip::AddTopic(const wxString& topic, const wxString& title)
{
    m_linkTargets.push_back(wxS("help:") + topic);
    m_linkTitles.push_back(title.empty() ? _("More on") + wxS(" ") + topic : title);
}

void HelpTip::AddTopic(int helpId, const wxString& title)
{
    m_linkTargets.push_back(wxString::Format(wxS("helpid:%d"), helpId));
    // The tip's title is copied here, so a later change of m_title does not reach links already
    // added.
    m_linkTitles.push_back(title.empty() ? _("More on") + wxS(" ") + m_title : title);
}

wxString HelpTip::ToHtml() const
{
    wxString html = wxS("<html><body bgcolor=\"") + ColourToHtml(wxColour(255, 255, 225)) + wxS("\"");
    html += wxS(" text=\"") + ColourToHtml(*wxBLACK) + wxS("\"><font size=");
    html += m_fontSize == 0 ? wxString(wxS("+0")) : wxString::Format(wxS("%d"), m_fontSize);
    html += wxS(">\n");

    if (!m_title.empty()) {
        wxString title = m_title;
        // EscapeXml changes its argument, so it works on a copy; escaping m_title itself would
        // escape it again on the next call.
        EscapeXml(title);
        if (m_flags & HELPTIP_CLOSE_LINK) {
            html += wxS("<table border=0 cellpadding=0 cellspacing=0 width=100%><tr><td><b>") + title +
                    wxS("</b></td><td align=right><a href=\"cancel\"><b>X</b></a></td></tr></table><p>\n");
        } else {
            html += wxS("<b>") + title + wxS("</b><p>");
        }
    }

    html += m_text + wxS("\n");

    // Both arrays are public and may differ in length: 3 titles with 2 targets give 2 links.
    const size_t links = std::min(m_linkTitles.size(), m_linkTargets.size());
    if (links > 0) {
        html += wxS("<p><b>") + _("See also:") + wxS("</b><p>");
        for (size_t i = 0; i < links; ++i) {
            if (i > 0)
                html += wxS("<br>");
            html += wxS("<a href=\"") + m_linkTargets[i] + wxS("\">") + m_linkTitles[i] + wxS("</a>\n");
        }
    }
    html += wxS("</font></body></html>");
    return html;
}
