/*
 * Turns a paragraph of an assembled buffer into a paragraph of its source, scanning the ascending
 * start list for the last start at or before it.
 */
#include "project/qbSectionSourceMap.h"

int qbSectionSourceMap::MapPosition(int paragraph, int& value) const
{
    if (m_wholeItem || paragraph == -1)
        return -1;
    if (m_sources.empty() || paragraph < m_sources.front().first)
        return paragraph;
    size_t i = 0;
    // With starts 0 and 10, paragraph 12 stops at the second source and becomes 2.
    while (i + 1 < m_sources.size() && paragraph >= m_sources[i + 1].first)
        ++i;
    value = m_sources[i].second;
    return paragraph - m_sources[i].first;
}

int qbSectionSourceMap::GetValue(int paragraph) const
{
    if (m_sources.empty())
        return m_defaultValue;
    int value = m_defaultValue;
    MapPosition(paragraph, value);
    return value;
}

wxString qbSectionSourceMap::QualifyMessage(const wxString& text) const
{
    return m_wholeItem ? text + ": " + m_name : text;
}
