/*
 * Supplies the navigation header and footer of web pages and a few helpers for writing them.
 * Templates are held for first, middle and last pages, starting with defaults that a configuration
 * can replace. For each page the neighbouring files are set beforehand, because they decide both
 * which template applies and what its keywords expand to. The remaining code remembers image files
 * by key, cleans names and writes converted text to a stream.
 */
#include "build/qbHTMLPageContext.h"

#include "project/qbBuildConfiguration.h"

#include <wx/intl.h>
#include <wx/strconv.h>
#include <wx/stream.h>

namespace {

// The keywords stay unexpanded here, also inside the translated strings, so a translation has to
// keep %PREVIOUSTITLE% and %NEXTTITLE% intact.
wxString NavigationLinks(qbHTMLPageContext::Page page)
{
    wxString links = "<a href=\"%TOCFILE%\">" + wxString(_("Contents")) + "</a> | <a href=\"%FIRSTFILE%\">" +
                     _("Start") + "</a> | <a href=\"%LASTFILE%\">" + _("End") + "</a>";
    if (page != qbHTMLPageContext::First)
        links << " | <a href=\"%PREVIOUSFILE%\">" << _("Previous: %PREVIOUSTITLE%") << "</a>";
    if (page != qbHTMLPageContext::Last)
        links << " | <a href=\"%NEXTFILE%\">" << _("Next: %NEXTTITLE%") << "</a>";
    return links;
}

} // namespace

qbHTMLPageContext::qbHTMLPageContext()
{
    for (int page = First; page <= Last; ++page) {
        m_headerTemplates[page] = MakeDefaultHeader(static_cast<Page>(page));
        m_footerTemplates[page] = MakeDefaultFooter(static_cast<Page>(page));
    }
}

void qbHTMLPageContext::TakeDecorations(const qbBuildConfiguration& configuration)
{
    // The order must match the Page values, since the same index selects the template. Index 1
    // reads "HTML header middle pages template", for instance.
    static const char* const kPages[] = {"first page", "middle pages", "last page"};
    m_headerEnabled = configuration.GetBool("Enable HTML header");
    m_footerEnabled = configuration.GetBool("Enable HTML footer");
    for (int i = 0; i < 3; ++i) {
        // Replaces the default whatever the configuration returns, an empty string included.
        m_headerTemplates[i] = configuration.GetString(wxString::Format("HTML header %s template", kPages[i]));
        m_footerTemplates[i] = configuration.GetString(wxString::Format("HTML footer %s template", kPages[i]));
    }
}

wxString qbHTMLPageContext::MakeDefaultHeader(Page page)
{
    return "<p class=\"p.P_Centre\"><small>" + NavigationLinks(page) + "</small></p> <hr/>";
}

wxString qbHTMLPageContext::MakeDefaultFooter(Page page)
{
    return "<hr/> <p class=\"p.P_Centre\"><small> " + NavigationLinks(page) + "</small></p>";
}

wxString qbHTMLPageContext::ExpandKeywords(const wxString& text) const
{
    // One pass over the text, so that a value holding a keyword is not expanded again.
    const std::pair<const char*, const wxString*> keys[] = {
        {"%TOCFILE%", &m_tocFile},       {"%PREVIOUSFILE%", &m_previousFile},   {"%NEXTFILE%", &m_nextFile},
        {"%FIRSTFILE%", &m_firstFile},   {"%LASTFILE%", &m_lastFile},           {"%THISFILE%", &m_thisFile},
        {"%TOCTITLE%", &m_tocTitle},     {"%PREVIOUSTITLE%", &m_previousTitle}, {"%NEXTTITLE%", &m_nextTitle},
        {"%FIRSTTITLE%", &m_firstTitle}, {"%LASTTITLE%", &m_lastTitle},         {"%THISTITLE%", &m_thisTitle},
    };
    wxString result;
    size_t i = 0;
    while (i < text.length()) {
        bool replaced = false;
        if (text[i] == '%')
            for (const auto& key : keys) {
                const wxString name(key.first);
                // Near the end of the text the comparison just sees a shorter piece and fails. A
                // percent sign that starts no keyword, as in "100% done", is copied like any other
                // character.
                if (text.compare(i, name.length(), name) == 0) {
                    result << *key.second;
                    i += name.length();
                    replaced = true;
                    break;
                }
            }
        if (!replaced)
            result << text[i++];
    }
    return result;
}

wxString qbWrittenImages::FindFile(const wxString& key) const
{
    // A key added twice yields the file name of its first entry, because Add does not look for
    // duplicates.
    const int index = m_keys.Index(key);
    return index == wxNOT_FOUND ? wxString() : m_fileNames[index];
}

void qbWrittenImages::Add(const wxString& key, const wxString& fileName)
{
    m_keys.Add(key);
    m_fileNames.Add(fileName);
}

void qbWrittenImages::Clear()
{
    m_keys.Clear();
    m_fileNames.Clear();
    m_values.Clear();
    m_extra1.Clear();
    m_extra2.Clear();
}

// "Part 1: It's-on" becomes "Part_1_Its_on". Dots go too, so an extension must be added
// afterwards, and different texts can end up alike: "A B" and "A-B" both give "A_B".
void MakeSafeName(wxString& text)
{
    text.Replace(" ", "_");
    text.Replace("\"", "");
    text.Replace("-", "_");
    for (const char* gone : {"'", "?", "!", "+", "<", ">", "/", "\\", ":", ";", ".", ","})
        text.Replace(gone, "");
}

bool WriteTextToStream(wxOutputStream& stream, const wxString& text, const wxMBConv& conversion)
{
    const wxCharBuffer bytes = text.mb_str(conversion);
    // No bytes from a non-empty text means the conversion failed, whereas an empty text counts as
    // written.
    if (!text.empty() && bytes.length() == 0)
        return false;
    if (bytes.length() == 0)
        return true;
    stream.Write(bytes.data(), bytes.length());
    return stream.LastWrite() == bytes.length() && stream.IsOk();
}

// The missing previous file is tested first, so a page with no neighbours at all counts as First.
qbHTMLPageContext::Page qbHTMLPageContext::ChoosePage() const
{
    if (m_previousFile.empty())
        return First;
    return m_nextFile.empty() ? Last : Middle;
}
