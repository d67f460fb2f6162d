#pragma once

// A named collection of style sheets, as a project keeps its sheets and as ".stylesheet" files
// carry them. The collection owns copies: adding a sheet never keeps the caller's.
//
// A file also carries the keyboard shortcuts of the sheets' paragraph and character styles, so that
// styles imported elsewhere keep their keys. The shortcuts are not part of the sheets: copying and
// comparing collections leave them alone.

#include "richtextutils/wxShortcuts.h"

#include <wx/object.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxStringTable;

class wxStyleSheetDatabase : public wxObject
{
public:
    wxStyleSheetDatabase() = default;
    wxStyleSheetDatabase(const wxStyleSheetDatabase& other) : wxObject() { Copy(other); }
    wxStyleSheetDatabase& operator=(const wxStyleSheetDatabase& other)
    {
        Copy(other);
        return *this;
    }

    size_t GetCount() const { return m_sheets.size(); }
    wxRichTextStyleSheet* GetSheet(size_t index) const { return m_sheets[index].get(); }
    // The first sheet of that exact name; null / -1 when there is none.
    wxRichTextStyleSheet* FindSheet(const wxString& name) const;
    int FindSheetIndex(const wxString& name) const;
    // The stored copy, appended at the end.
    wxRichTextStyleSheet* AddSheet(const wxRichTextStyleSheet& sheet);
    // A position past the last sheet changes nothing. True.
    bool RemoveSheet(size_t position);
    // The sheets only.
    void Clear() { m_sheets.clear(); }
    void Copy(const wxStyleSheetDatabase& other);
    // Same number of sheets, equal pairwise in order.
    bool IsEqual(const wxStyleSheetDatabase& other) const;
    bool operator==(const wxStyleSheetDatabase& other) const { return IsEqual(other); }

    const wxShortcuts& GetShortcuts() const { return m_shortcuts; }
    wxShortcuts& GetShortcuts() { return m_shortcuts; }
    // Replaces the collection's shortcuts with those of the list that have a key and name a
    // paragraph ("Styles/Paragraph Styles") or character ("Styles/Character Styles") style of one
    // of the sheets, each once.
    void AddShortcutsFrom(const wxShortcuts& shortcuts);

    // The count, then per sheet a record group and the sheet's compact block, then the shortcuts
    // when there are any (and any sheet). True.
    bool Write(wxOutputStream& stream) const;
    // Replaces the collection and its shortcuts. False, leaving it empty, for a count outside 0 to
    // 10000; false for a stream cut short, keeping the sheets read whole.
    bool Read(wxInputStream& stream, const wxStringTable* fontTable);
    bool SaveFile(const wxString& path) const;
    // False for a missing, short or foreign file.
    bool LoadFile(const wxString& path, const wxStringTable* fontTable);

private:
    std::vector<std::unique_ptr<wxRichTextStyleSheet>> m_sheets;
    wxShortcuts m_shortcuts;

    wxDECLARE_DYNAMIC_CLASS(wxStyleSheetDatabase);
};
