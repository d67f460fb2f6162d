#pragma once

// What one compile gathers while it turns section texts into HTML: statistics that the compile
// reads afterwards to give its style tips, the styles already reported (so each is reported once
// per build), the font names met, and the running footnote number. It holds no links.

#include <wx/hashmap.h>
#include <wx/string.h>

struct qbBuildState
{
    qbBuildState();

    // Empties the maps and the line-spacing style, zeroes the counters and restarts the footnote
    // numbering at 1.
    void Reset();

    // Styles reported in this build for a hard-wired text colour (or a character colour that may
    // not override the paragraph colour on Kindle).
    wxStringToStringHashMap m_reportedTextColourStyles;
    wxStringToStringHashMap m_reportedBackgroundStyles;
    // Every font name the own formatting of a span or paragraph sets, mapped to itself.
    wxStringToStringHashMap m_contentFontNames;
    // The embedded font families and the fonts substituted onto them.
    wxStringToStringHashMap m_usedFontNames;

    int m_blankParagraphs = 0;
    int m_lineSpacedParagraphs = 0;
    int m_directlyFormattedParagraphs = 0;
    int m_styledParagraphs = 0;
    int m_directlyFormattedSpans = 0;
    int m_textSpans = 0;
    int m_spansWithDirectFont = 0;
    int m_spansWithDirectSize = 0;
    int m_spansOfStandardSize = 0;
    int m_spansSizedInPoints = 0;
    int m_spansSizedInPixels = 0;
    int m_listParagraphs = 0;
    // The paragraph style the line-spacing tip offers for editing; the first found wins.
    wxString m_lineSpacingStyle;
    int m_convertedTexts = 0;
    int m_nextFootnoteNumber = 1;
};
