#pragma once

// Outline styles: which paragraph styles are headings of which level and how each level is
// numbered. The project keeps a list of them; its document update numbers the headings of every
// book section with the first one, one counter list running on across all sections.

#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class wxRichTextSequenceDefinitionList;

class wxRichTextOutlineStyleItem : public wxObject
{
public:
    bool operator==(const wxRichTextOutlineStyleItem& other) const;
    bool operator!=(const wxRichTextOutlineStyleItem& other) const { return !(*this == other); }

    // Wildcard patterns separated by "|"; a leading "!" negates them.
    wxString m_paragraphStyle = "Heading 1";
    wxString m_characterStyle;
    int m_level = 0; // 1-based; the item's position plus one
    // Only OpenDocument output starts elsewhere: the numbering pass always counts from 1.
    int m_startAt = 1;
    // How many levels the number shows, this one included; 0 and 1 both mean this level alone.
    int m_showSublevels = 0;
    // The toolkit's bullet style bits (arabic, letters, roman, with their decorations); 0 leaves
    // the level unnumbered.
    int m_numberingStyle = 0;
    wxString m_separatorBefore;
    wxString m_separatorAfter;
};

class wxRichTextOutlineStyle : public wxObject
{
public:
    // Starts with the ten default items.
    wxRichTextOutlineStyle() { InitDefaultItems(); }
    wxRichTextOutlineStyle(const wxRichTextOutlineStyle& other) : wxObject() { Copy(other); }
    wxRichTextOutlineStyle& operator=(const wxRichTextOutlineStyle& other)
    {
        Copy(other);
        return *this;
    }

    bool operator==(const wxRichTextOutlineStyle& other) const;
    bool operator!=(const wxRichTextOutlineStyle& other) const { return !(*this == other); }

    // Appends ten items: item n has the paragraph style "Heading n", level n and shows n levels,
    // unnumbered.
    void InitDefaultItems();
    void Copy(const wxRichTextOutlineStyle& other);

    // The index of the first item whose patterns match the style name (0 is the top level); a
    // name with "+" also tries the text before its first "+", so that "Heading 2 + Bold" is a
    // level-1 heading. -1 when no item matches.
    int FindLevelForStyle(const wxString& styleName) const;
    // Puts the number of the level, as its item formats it, into the attributes as symbol bullet
    // text with the outline level. False when the level has no item or is not numbered.
    bool ApplyNumbering(wxRichTextAttr& attributes, int level, const std::vector<int>& counters) const;
    // Removes any number; the outline level stays. True.
    bool ClearNumbering(wxRichTextAttr& attributes) const;
    // The number of the level for generated contents: without decorations and separators.
    wxString GetNumberingText(const std::vector<int>& counters, int level) const;
    // Numbers (or, with numbering off, un-numbers) every heading below the container and inside
    // the content of its special objects, advancing the counters; numbered headings restart the
    // sequences whose restart level they reach. The number of paragraphs whose attributes
    // changed.
    int NumberParagraphs(wxRichTextParagraphLayoutBox* container, std::vector<int>& counters, bool numbering,
                         wxRichTextSequenceDefinitionList* sequences) const;
    // The numbers NumberParagraphs would give, advancing the counters alike, with nothing
    // changed: each heading of the container itself (not of its objects' content) is handed to
    // the callback with the attributes it would have. The number of paragraphs NumberParagraphs
    // would change, those of the objects' content included.
    int LookAtNumbering(wxRichTextParagraphLayoutBox* container, std::vector<int>& counters, bool numbering,
                         const std::function<void(wxRichTextParagraph*, const wxRichTextAttr&)>& heading) const;

    size_t GetCount() const { return m_items.size(); }
    wxRichTextOutlineStyleItem& GetItem(size_t i) { return *m_items[i]; }
    const wxRichTextOutlineStyleItem& GetItem(size_t i) const { return *m_items[i]; }
    void AddItem(const wxRichTextOutlineStyleItem& item);
    void ClearItems() { m_items.clear(); }

    wxString m_name;

private:
    // The shown levels of the number, joined; decorations only on the level itself when kept.
    wxString FormatLevels(const std::vector<int>& counters, int level, bool keepOwnDecorations) const;
    // FindLevelForStyle without the remembered levels.
    int MatchLevelForStyle(const wxString& styleName) const;
    // NumberParagraphs, and with change off LookAtNumbering.
    int WalkNumbering(wxRichTextParagraphLayoutBox* container, std::vector<int>& counters, bool numbering,
                      wxRichTextSequenceDefinitionList* sequences, bool change,
                      const std::function<void(wxRichTextParagraph*, const wxRichTextAttr&)>* heading) const;

    std::vector<std::unique_ptr<wxRichTextOutlineStyleItem>> m_items;
    // The levels found so far by style name, for the items' patterns as they were then: every
    // paragraph of a book asks, and matching a name against every level's patterns is slow.
    mutable std::map<wxString, int> m_levelsByStyle;
    mutable std::vector<wxString> m_levelPatterns;
};

class wxRichTextOutlineStyleList : public wxObject
{
public:
    wxRichTextOutlineStyleList() = default;
    wxRichTextOutlineStyleList(const wxRichTextOutlineStyleList& other) : wxObject() { *this = other; }
    wxRichTextOutlineStyleList& operator=(const wxRichTextOutlineStyleList& other);

    bool operator==(const wxRichTextOutlineStyleList& other) const;
    bool operator!=(const wxRichTextOutlineStyleList& other) const { return !(*this == other); }

    // Exact, case-sensitive names.
    int FindOutlineStyle(const wxString& name) const;
    // Appends a copy; its index.
    int AddOutlineStyle(const wxRichTextOutlineStyle& style);
    // The level the first style with a matching item gives the paragraph style; -1 when none.
    int FindLevelForStyle(const wxString& styleName) const;

    size_t GetCount() const { return m_styles.size(); }
    wxRichTextOutlineStyle& GetItem(size_t i) { return *m_styles[i]; }
    const wxRichTextOutlineStyle& GetItem(size_t i) const { return *m_styles[i]; }
    void Clear() { m_styles.clear(); }

    bool m_openDocument = false;
    // Headings are numbered when the document is updated.
    bool m_autoNumbering = false;
    // Fields and heading numbers are updated before every compile.
    bool m_autoUpdate = true;

private:
    std::vector<std::unique_ptr<wxRichTextOutlineStyle>> m_styles;
};

void CopyOutlineStyleList(wxRichTextOutlineStyleList& target, const wxRichTextOutlineStyleList& source);
// An empty list gets the style "Outline" with the default items (true); otherwise nothing changes.
bool AddDefaultOutlineStyle(wxRichTextOutlineStyleList& list);
// Ten zeros, one per outline level.
void ResetLevelCounters(std::vector<int>& counters);
