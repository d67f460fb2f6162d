#pragma once

// Settings of one table of a project (contents, illustration index...): what makes its entries, how they
// are written and which sections are scanned. The project keeps them as a keyed record stream.

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/richtext/richtextbuffer.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxTOCLevelInfo : public wxObject
{
public:
    wxTOCLevelInfo() { Init(); }
    wxTOCLevelInfo(const wxTOCLevelInfo& other) : wxObject() { Copy(other); }
    wxTOCLevelInfo& operator=(const wxTOCLevelInfo& other)
    {
        Copy(other);
        return *this;
    }

    void Init();
    void Copy(const wxTOCLevelInfo& other);
    bool IsEqual(const wxTOCLevelInfo& other) const;

    int m_levelIndex;
    wxString m_styleName;
    wxString m_matchStyle;
    bool m_matchSecondaryHeadings;
    wxString m_secondaryMatchStyle;
    wxString m_headingSeparator;
    wxString m_groupHeadingSeparator;
    bool m_groupHeadings;
    // Kept, copied and compared; nothing acts on it yet.
    bool m_enabled;

    wxDECLARE_DYNAMIC_CLASS(wxTOCLevelInfo);
};

class wxTOCInfo : public wxObject
{
public:
    wxTOCInfo() { Init(); }
    wxTOCInfo(const wxTOCInfo& other) : wxObject()
    {
        Init();
        Copy(other);
    }
    wxTOCInfo& operator=(const wxTOCInfo& other)
    {
        Copy(other);
        return *this;
    }

    // Leaves the texts, the levels and the headings to remove as they are.
    void Init();
    // A ready-to-use table of contents with the six default levels; the auto-generate flag stays.
    void Reset();
    void ResetLevels();
    void Copy(const wxTOCInfo& other);
    bool IsEqual(const wxTOCInfo& other) const;

    // Index of the first level whose patterns match, or -1; secondary tells which pattern list matched.
    int FindLevelForStyle(const wxString& styleName, bool& secondary) const;

    bool Save(wxOutputStream& stream) const;
    // False when the stream is cut short or damaged.
    bool Load(wxInputStream& stream);

    // Appends the title paragraph in the title style, its text carrying the bookmark the contents
    // links come back to.
    bool WriteTitle(wxRichTextParagraphLayoutBox& container) const;

    // The name (or the title) as a lower-case identifier of letters, digits, "-" and "_".
    wxString MakeIdentifier() const;

    size_t GetLevelCount() const { return m_levels.size(); }
    wxTOCLevelInfo& GetLevel(size_t i) { return *m_levels[i]; }
    const wxTOCLevelInfo& GetLevel(size_t i) const { return *m_levels[i]; }
    void AddLevel(const wxTOCLevelInfo& level)
    {
        m_levels.push_back(std::make_unique<wxTOCLevelInfo>(level));
    }
    void ClearLevels() { m_levels.clear(); }

    const wxString& GetTitle() const { return m_title; }
    void SetTitle(const wxString& title) { m_title = title; }
    const wxString& GetTitleStyle() const { return m_titleStyle; }
    void SetTitleStyle(const wxString& style) { m_titleStyle = style; }
    const wxString& GetLinkStyle() const { return m_linkStyle; }
    void SetLinkStyle(const wxString& style) { m_linkStyle = style; }
    int GetMaxLevels() const { return m_maxLevels; }
    void SetMaxLevels(int maxLevels) { m_maxLevels = maxLevels; }
    bool GetUseSectionDepth() const { return m_useSectionDepth; }
    void SetUseSectionDepth(bool use) { m_useSectionDepth = use; }
    bool GetOptimiseLinks() const { return m_optimiseLinks; }
    void SetOptimiseLinks(bool optimise) { m_optimiseLinks = optimise; }
    const wxString& GetGuideType() const { return m_guideType; }
    void SetGuideType(const wxString& type) { m_guideType = type; }
    const wxString& GetIndexType() const { return m_indexType; }
    void SetIndexType(const wxString& type) { m_indexType = type; }
    wxString& GetRangeStartTitle() { return m_rangeStartTitle; }
    wxString& GetRangeEndTitle() { return m_rangeEndTitle; }

    wxString m_title;
    wxString m_titleStyle;
    wxString m_linkStyle;
    int m_maxLevels;
    bool m_autoGenerateTable;
    bool m_autoGenerateBookmarks;
    bool m_useSectionDepth;
    bool m_overwriteExistingText;
    bool m_alwaysAddEntryForSection;
    bool m_linkBackToContents;
    bool m_sort;
    bool m_optimiseLinks;
    wxArrayString m_headingsToRemove;
    wxString m_name;
    wxString m_guideType;
    int m_contentsPageId;
    int m_rangeStartId;
    wxString m_rangeStartTitle;
    int m_rangeEndId;
    wxString m_rangeEndTitle;
    wxString m_indexType;
    wxString m_leaderCharacter;

private:
    std::vector<std::unique_ptr<wxTOCLevelInfo>> m_levels;

    wxDECLARE_DYNAMIC_CLASS(wxTOCInfo);
};

// The four kinds of table and their labels, in the order of the kind list.
void GetTableKinds(wxArrayString& kinds, wxArrayString& labels);
// The default name and title of a kind; "Table of Contents" for an unknown one.
wxString GetTableKindTitle(const wxString& kind);
