#include "build/qbHTMLPageContext.h"

namespace {

wxString Links(int page)
{
    wxString links = "<a href=\"%TOCFILE%\">Contents</a> | <a href=\"%FIRSTFILE%\">Start</a> | "
                     "<a href=\"%LASTFILE%\">End</a>";
    if (page != qbHTMLPageContext::FirstPage)
        links << " | <a href=\"%PREVIOUSFILE%\">Previous: %PREVIOUSTITLE%</a>";
    if (page != qbHTMLPageContext::LastPage)
        links << " | <a href=\"%NEXTFILE%\">Next: %NEXTTITLE%</a>";
    return links;
}

} // namespace

qbHTMLPageContext::qbHTMLPageContext()
{
    for (int page = FirstPage; page <= LastPage; ++page) {
        m_headerTemplates[page] = MakeDefaultHeaderTemplate(page);
        m_footerTemplates[page] = MakeDefaultFooterTemplate(page);
    }
}

wxString qbHTMLPageContext::MakeDefaultHeaderTemplate(int page)
{
    return "<p class=\"p.P_Centre\"><small>" + Links(page) + "</small></p> <hr/>";
}

wxString qbHTMLPageContext::MakeDefaultFooterTemplate(int page)
{
    return "<hr/> <p class=\"p.P_Centre\"><small> " + Links(page) + "</small></p>";
}

wxString qbHTMLPageContext::ExpandKeywords(const wxString& text) const
{
    wxString result = text;
    const struct
    {
        const char* keyword;
        const wxString& value;
    } keywords[] = {
        {"%TOCFILE%", m_tocFile},       {"%PREVIOUSFILE%", m_previousFile},   {"%NEXTFILE%", m_nextFile},
        {"%FIRSTFILE%", m_firstFile},   {"%LASTFILE%", m_lastFile},           {"%THISFILE%", m_thisFile},
        {"%TOCTITLE%", m_tocTitle},     {"%PREVIOUSTITLE%", m_previousTitle}, {"%NEXTTITLE%", m_nextTitle},
        {"%FIRSTTITLE%", m_firstTitle}, {"%LASTTITLE%", m_lastTitle},         {"%THISTITLE%", m_thisTitle}};
    for (const auto& entry : keywords)
        result.Replace(entry.keyword, entry.value);
    return result;
}

int qbHTMLPageContext::ChoosePage() const
{
    if (m_previousFile.empty())
        return FirstPage;
    return m_nextFile.empty() ? LastPage : MiddlePage;
}
