/*
 * Sets up and empties the tallies of a compile; the constructor ends in Reset, so a fresh state
 * and a reused one start alike.
 */
#include "project/qbBuildState.h"

namespace {
const size_t kBuckets = 100;
}

qbBuildState::qbBuildState()
    : m_reportedTextColourStyles(kBuckets), m_reportedBackgroundStyles(kBuckets),
      m_contentFontNames(kBuckets), m_usedFontNames(kBuckets)
{
    Reset();
}

// A field added to the struct needs a line here, or its value carries over into the next build.
void qbBuildState::Reset()
{
    m_reportedTextColourStyles.clear();
    m_reportedBackgroundStyles.clear();
    m_contentFontNames.clear();
    m_usedFontNames.clear();
    m_blankParagraphs = 0;
    m_lineSpacedParagraphs = 0;
    m_directlyFormattedParagraphs = 0;
    m_styledParagraphs = 0;
    m_directlyFormattedSpans = 0;
    m_textSpans = 0;
    m_spansWithDirectFont = 0;
    m_spansWithDirectSize = 0;
    m_spansOfStandardSize = 0;
    m_spansSizedInPoints = 0;
    m_spansSizedInPixels = 0;
    m_listParagraphs = 0;
    m_lineSpacingStyle.clear();
    m_convertedTexts = 0;
    m_nextFootnoteNumber = 1;
}
