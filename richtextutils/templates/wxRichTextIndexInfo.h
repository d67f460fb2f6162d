#pragma once

// The project's alphabetical index as the editor, the project file and the index generator share it: the
// index settings, one collected entry, and the project's list of collected entries. Each is saved as keyed
// sections of the project's properties.

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <algorithm>
#include <memory>
#include <vector>

class wxRichTextIndexInfo : public wxObject
{
public:
    wxRichTextIndexInfo() { Init(); }
    wxRichTextIndexInfo(const wxRichTextIndexInfo& other) : wxObject() { Copy(other); }
    wxRichTextIndexInfo& operator=(const wxRichTextIndexInfo& other)
    {
        Copy(other);
        return *this;
    }

    void Init();
    void Copy(const wxRichTextIndexInfo& other);
    bool IsEqual(const wxRichTextIndexInfo& other) const;
    bool operator==(const wxRichTextIndexInfo& other) const { return IsEqual(other); }

    // One section of typed records ended by the end record; always true.
    bool Write(wxOutputStream& stream) const;
    // Records up to the end record (or until the stream fails); unknown names are skipped and settings
    // without a record keep their values, except the entry styles, which are read afresh. Settings saved
    // before the fourth level existed gain its style. Always true.
    bool Read(wxInputStream& stream);

    wxString m_title;
    wxString m_titleStyle;
    // Empty: no group headings.
    wxString m_groupStyle;
    // "%LETTER%" stands for the group letter; "(none)" gives empty headings.
    wxString m_groupText;
    // Character style of the links; empty or "(none)" for none.
    wxString m_linkStyle;
    // Paragraph style of each level, the top level first.
    wxArrayString m_entryStyles;
    // "%LINK%" stands for the link number.
    wxString m_linkFormat;
    wxString m_linkSeparator;
    wxString m_entryLinkSeparator;
    bool m_autoBuild = false;
    bool m_linkedNumbersOnly = false;
    bool m_showAllPermutations = false;
    bool m_ignoreAccents = true;

private:
    wxDECLARE_DYNAMIC_CLASS(wxRichTextIndexInfo);
};

class wxRichTextIndexEntry : public wxObject
{
public:
    enum
    {
        TypeNormal = 0,
        TypeSee = 1,
        TypeSeeAlso = 2
    };

    wxRichTextIndexEntry() = default;
    wxRichTextIndexEntry(const wxRichTextIndexEntry& other) : wxObject() { Copy(other); }
    wxRichTextIndexEntry& operator=(const wxRichTextIndexEntry& other)
    {
        Copy(other);
        return *this;
    }

    void Copy(const wxRichTextIndexEntry& other);
    bool IsEqual(const wxRichTextIndexEntry& other) const;
    bool operator==(const wxRichTextIndexEntry& other) const { return IsEqual(other); }

    // 3 with a third key, else 2 with a second key, else 1 with a first key, else 0.
    int GetLevelCount() const;
    // Item n of the non-empty keys in order followed by the entry text; empty past the end.
    wxString GetLevelText(int n) const;

    wxString m_text;
    wxString m_key1;
    wxString m_key2;
    wxString m_key3;
    // In the project's list, "doc:" + document id + "," + bookmark name.
    wxString m_bookmark;
    wxString m_see;
    // Document order at collection; breaks ties when sorting.
    int m_order = 0;
    int m_type = TypeNormal;

private:
    wxDECLARE_DYNAMIC_CLASS(wxRichTextIndexEntry);
};

// Owns copies of records: adding never keeps the caller's record.
class wxRichTextIndexEntryArray
{
public:
    wxRichTextIndexEntryArray() = default;
    wxRichTextIndexEntryArray(const wxRichTextIndexEntryArray& other) { Assign(other); }
    wxRichTextIndexEntryArray& operator=(const wxRichTextIndexEntryArray& other);

    void Add(const wxRichTextIndexEntry& entry, size_t count = 1);
    // An index past the end appends.
    void Insert(const wxRichTextIndexEntry& entry, size_t index, size_t count = 1);
    // An index at or past the end does nothing; a count reaching past the end stops there.
    void RemoveAt(size_t index, size_t count = 1);
    void Clear() { m_items.clear(); }
    void Assign(const wxRichTextIndexEntryArray& other);

    size_t GetCount() const { return m_items.size(); }
    bool IsEmpty() const { return m_items.empty(); }
    wxRichTextIndexEntry& Item(size_t index) const { return *m_items[index]; }
    wxRichTextIndexEntry& operator[](size_t index) const { return *m_items[index]; }

    // Reorders the records in place; `less` is a strict weak ordering as for std::sort.
    template <typename Less> void Sort(Less less)
    {
        std::sort(m_items.begin(), m_items.end(),
                  [&less](const std::unique_ptr<wxRichTextIndexEntry>& a,
                          const std::unique_ptr<wxRichTextIndexEntry>& b) { return less(*a, *b); });
    }

private:
    std::vector<std::unique_ptr<wxRichTextIndexEntry>> m_items;
};

class wxRichTextIndexEntries : public wxObject
{
public:
    wxRichTextIndexEntries() = default;
    wxRichTextIndexEntries(const wxRichTextIndexEntries& other) : wxObject() { Copy(other); }
    wxRichTextIndexEntries& operator=(const wxRichTextIndexEntries& other)
    {
        Copy(other);
        return *this;
    }

    // Same count and equal records position by position.
    bool IsEqual(const wxRichTextIndexEntries& other) const;
    bool operator==(const wxRichTextIndexEntries& other) const { return IsEqual(other); }
    void Copy(const wxRichTextIndexEntries& other);

    const wxRichTextIndexEntryArray& GetEntries() const { return m_entries; }
    wxRichTextIndexEntryArray& GetEntries() { return m_entries; }

private:
    wxRichTextIndexEntryArray m_entries;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextIndexEntries);
};

// A section with the number of entries, then one section per entry in list order. Always true.
bool WriteIndexEntries(const wxRichTextIndexEntries& entries, wxOutputStream& stream);
// Appends the stored entries to the list (which is not emptied first). Entry sections missing at the end
// of the stream give records with default fields, but never more than the stream could have held. Always
// true.
bool ReadIndexEntries(wxRichTextIndexEntries& entries, wxInputStream& stream);
