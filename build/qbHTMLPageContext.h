#pragma once

// The page decorations and running page state of an HTML-based build: the header and footer
// templates with their navigation keywords, the navigation values of the page being written, the
// number of page anchors made so far and the page map they fill.

#include "project/ebNavMap.h"

#include <wx/string.h>

class qbHTMLPageContext
{
public:
    // Which of the three templates a page gets.
    enum
    {
        FirstPage = 0,
        MiddlePage = 1,
        LastPage = 2
    };

    // Both switches off, the default navigation templates, no navigation values.
    qbHTMLPageContext();

    // The template's keywords ("%TOCFILE%", "%PREVIOUSTITLE%", ...) replaced by the navigation
    // values.
    wxString ExpandKeywords(const wxString& text) const;
    // The first-page template when there is no previous page, else the middle one when there is a
    // next page, else the last-page one.
    int ChoosePage() const;

    static wxString MakeDefaultHeaderTemplate(int page);
    static wxString MakeDefaultFooterTemplate(int page);

    bool m_headerEnabled = false;
    bool m_footerEnabled = false;
    wxString m_headerTemplates[3];
    wxString m_footerTemplates[3];

    // Navigation values of the page being written.
    wxString m_tocFile;
    wxString m_previousFile;
    wxString m_nextFile;
    wxString m_firstFile;
    wxString m_lastFile;
    wxString m_thisFile;
    wxString m_tocTitle;
    wxString m_previousTitle;
    wxString m_nextTitle;
    wxString m_firstTitle;
    wxString m_lastTitle;
    wxString m_thisTitle;

    int m_pageCounter = 0;
    ebPageMap m_pageMap;
};
