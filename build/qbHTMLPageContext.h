#pragma once

// Small records and routines the book generators share: the page decorations and running page
// state of one build, the images already written in it, names made safe for identifiers and file
// names, and text written through an encoding.

#include "project/ebNavMap.h"

#include <wx/arrstr.h>
#include <wx/string.h>

class qbBuildConfiguration;
class wxMBConv;
class wxOutputStream;

// What the builder hands on to every page it writes: header and footer decorations with their
// navigation values, and the page anchors and page map gathered while the pages are written.
class qbHTMLPageContext
{
public:
    enum Page
    {
        First,
        Middle,
        Last
    };

    qbHTMLPageContext();

    // The header and footer switches and their first, middle and last page templates.
    void TakeDecorations(const qbBuildConfiguration& configuration);

    // Replaces "%TOCFILE%", "%PREVIOUSFILE%", ... "%THISTITLE%" by the navigation values.
    wxString ExpandKeywords(const wxString& text) const;

    // The first-page template when there is no previous page, else the middle one when there is a
    // next page, else the last-page one.
    Page ChoosePage() const;

    // The default navigation bar above and below a page.
    static wxString MakeDefaultHeader(Page page);
    static wxString MakeDefaultFooter(Page page);

    bool m_headerEnabled = false;
    bool m_footerEnabled = false;
    wxString m_headerTemplates[3];
    wxString m_footerTemplates[3];

    wxString m_tocFile, m_tocTitle;
    wxString m_previousFile, m_previousTitle;
    wxString m_nextFile, m_nextTitle;
    wxString m_firstFile, m_firstTitle;
    wxString m_lastFile, m_lastTitle;
    wxString m_thisFile, m_thisTitle;

    int m_pageCounter = 0;
    ebPageMap m_pageMap;
};

// The images one build has written, so that an image met again is linked rather than written twice.
class qbWrittenImages
{
public:
    // The file name the image was written under; empty when it was not written yet.
    wxString FindFile(const wxString& key) const;
    void Add(const wxString& key, const wxString& fileName);
    void Clear();

    wxArrayString m_keys;
    wxArrayString m_fileNames;
    wxArrayInt m_values;
    wxArrayString m_extra1;
    wxArrayString m_extra2;
};

// Blanks and hyphens become "_"; quotes, apostrophes, "?", "!", "+", "<", ">", "/", "\", ":", ";",
// "." and "," go.
void MakeSafeName(wxString& text);

// The text as bytes of the conversion; false, with nothing written, when the conversion cannot
// represent it, and false when not every byte was written.
bool WriteTextToStream(wxOutputStream& stream, const wxString& text, const wxMBConv& conversion);
