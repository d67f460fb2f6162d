/*
 * Keeps a tool's descriptive data and its location in two forms, as given and translated.
 * SetLocation fills both; GetIdentity prefers the untranslated form and GetEffectiveLocation the
 * translated one, each falling back to the other when empty. Running is delegated to the tools
 * database, which receives the tool itself.
 */
#include "tools/wxTool.h"

#include "tools/wxToolsDB.h"

#include <wx/intl.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxTool, wxObject);

int wxTool::sm_nextId = 3000;

void wxTool::Init()
{
    m_showOnDesktop = true;
    m_showInToolbar = false;
    m_id = 0;
}

void wxTool::Copy(const wxTool& other)
{
    m_title = other.m_title;
    m_description = other.m_description;
    m_location = other.m_location;
    m_untranslatedLocation = other.m_untranslatedLocation;
    m_smallIconLocation = other.m_smallIconLocation;
    m_largeIconLocation = other.m_largeIconLocation;
    m_type = other.m_type;
    m_toolId = other.m_toolId;
    m_showOnDesktop = other.m_showOnDesktop;
    m_showInToolbar = other.m_showInToolbar;
    m_id = other.m_id;
}

bool wxTool::operator==(const wxTool& other) const
{
    return m_title == other.m_title && m_type == other.m_type && m_description == other.m_description &&
           m_location == other.m_location && m_toolId == other.m_toolId &&
           m_smallIconLocation == other.m_smallIconLocation && m_largeIconLocation == other.m_largeIconLocation &&
           m_showOnDesktop == other.m_showOnDesktop && m_showInToolbar == other.m_showInToolbar &&
           m_id == other.m_id;
}

void wxTool::SetLocation(const wxString& location)
{
    m_untranslatedLocation = location;
    // An empty string is not looked up, because gettext catalogues answer it with their header
    // text.
    m_location = location.empty() ? location : wxString(wxGetTranslation(location));
}

wxString wxTool::GetIdentity() const
{
    return m_untranslatedLocation.empty() ? m_location : m_untranslatedLocation;
}

wxString wxTool::GetEffectiveLocation() const
{
    return m_location.empty() ? m_untranslatedLocation : m_location;
}

void wxTool::AssignId()
{
    // The counter is shared by all tools, so the first call gives 3000 and the next 3001; Copy
    // duplicates the id instead of drawing a new one.
    m_id = sm_nextId++;
}

int wxTool::Run(wxWindow* parent, wxToolsDB* database)
{
    return database ? database->RunTool(parent, this) : wxTOOL_RUN_FAILED;
}

wxString wxTool::GetHTMLDescription() const
{
    wxString description = m_description;
    // Ampersands go first; otherwise the "&lt;" made from "<" would turn into "&amp;lt;".
    description.Replace(wxT("&"), wxT("&amp;"));
    description.Replace(wxT(">"), wxT("&gt;"));
    description.Replace(wxT("<"), wxT("&lt;"));
    description.Replace(wxT("\r\n\r\n"), wxT("<P>"));
    // Double breaks must precede single ones: "a\n\nb" becomes "a<P>b", not two <BR> tags.
    description.Replace(wxT("\n\n"), wxT("<P>"));
    description.Replace(wxT("\n"), wxT("<BR>\n"));

    wxString page = wxT("<HTML><BODY>\n<center>\n");
    if (!m_title.empty())
        page << wxT("<B>") << wxGetTranslation(m_title) << wxT("</B><P>\n");
    page << wxT("<font size=-1>\n") << description << wxT("</font>\n</center>\n</BODY></HTML>\n");
    return page;
}
