#pragma once

// Where the paragraphs of a buffer assembled from several sources came from: each source starts at
// a paragraph and carries a value (usually the id of the document it came from), so a message about
// a paragraph of the whole can name the source and the paragraph within it.

#include <wx/string.h>

#include <utility>
#include <vector>

class qbSectionSourceMap
{
public:
    qbSectionSourceMap() = default;
    explicit qbSectionSourceMap(const wxString& name, int defaultValue = -1)
        : m_name(name), m_defaultValue(defaultValue)
    {
    }

    // Sources are added in ascending order of their start paragraphs.
    void AddSource(int startParagraph, int value) { m_sources.emplace_back(startParagraph, value); }
    // The paragraph counted from the start of its source, and that source's value. -1 when the map
    // stands for a whole item or for paragraph -1; the paragraph unchanged (value untouched) when no
    // source holds it.
    int MapPosition(int paragraph, int& value) const;
    // The value of the source holding the paragraph, else the default value.
    int GetValue(int paragraph) const;
    // The text, followed by ": " and the map's name when the map stands for a whole item.
    wxString QualifyMessage(const wxString& text) const;

    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    bool IsWholeItem() const { return m_wholeItem; }
    void SetWholeItem(bool wholeItem) { m_wholeItem = wholeItem; }
    int GetDefaultValue() const { return m_defaultValue; }
    void SetDefaultValue(int value) { m_defaultValue = value; }
    size_t GetCount() const { return m_sources.size(); }

private:
    wxString m_name;
    bool m_wholeItem = false;
    int m_defaultValue = -1;
    std::vector<std::pair<int, int>> m_sources;
};
