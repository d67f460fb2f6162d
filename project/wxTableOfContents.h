#pragma once

// One table of a project (its settings and the navigation map built from them) and the project's
// list of tables. The first table's pair is saved in two blocks of the project record, the others
// one after the other further on; each is the settings stream followed by the map's stream.

#include "project/OwningArray.h"
#include "project/ebNavMap.h"
#include "project/wxTOCInfo.h"

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>

class tsProject;

class wxTableOfContents : public wxObject
{
public:
    wxTableOfContents() = default;
    wxTableOfContents(const wxTableOfContents& other) : wxObject() { Copy(other); }
    wxTableOfContents& operator=(const wxTableOfContents& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }

    void Copy(const wxTableOfContents& other)
    {
        m_tocInfo.Copy(other.m_tocInfo);
        m_navMap.Copy(other.m_navMap);
    }
    bool operator==(const wxTableOfContents& other) const
    {
        return m_tocInfo.IsEqual(other.m_tocInfo) && m_navMap == other.m_navMap;
    }
    bool operator!=(const wxTableOfContents& other) const { return !(*this == other); }

    wxTOCInfo& GetTOCInfo() { return m_tocInfo; }
    const wxTOCInfo& GetTOCInfo() const { return m_tocInfo; }
    ebNavMap& GetNavMap() { return m_navMap; }
    const ebNavMap& GetNavMap() const { return m_navMap; }

    // The settings, then the map.
    bool Write(wxOutputStream& stream) const;
    // False when either part is cut short or damaged; what was read stays.
    bool Read(wxInputStream& stream);

private:
    wxTOCInfo m_tocInfo;
    ebNavMap m_navMap;

    wxDECLARE_DYNAMIC_CLASS(wxTableOfContents);
};

// Reads a navigation map and tells whether it arrived whole (the map's own reader always answers
// true, as its callers elsewhere expect).
bool ReadWholeNavMap(ebNavMap& map, wxInputStream& stream);

class wxTablesOfContent
{
public:
    size_t GetCount() const { return m_tables.GetCount(); }
    wxTableOfContents& GetItem(size_t index) const { return m_tables[index]; }
    // A copy of the table, at the end.
    wxTableOfContents& Add(const wxTableOfContents& table)
    {
        m_tables.Add(table);
        return m_tables.Last();
    }
    void RemoveAt(size_t index) { m_tables.RemoveAt(index); }
    void Clear() { m_tables.Clear(); }

    // An empty list gets one default table, and a first table without levels the default ones.
    void EnsureOne();
    // The first table of exactly that name, or none.
    wxTableOfContents* FindByName(const wxString& name) const;
    // The first table of exactly that guide type, or none.
    wxTableOfContents* FindByGuideType(const wxString& guideType) const;
    // The first table whose contents page is that document, or none.
    wxTableOfContents* FindByDocumentId(int documentId) const;
    // Tables that would write their pages into one document (the same contents page, or the same
    // guide type) each add a message naming both tables; true when none clash.
    bool CheckForDuplicates(wxArrayString& messages) const;
    // After documents came and went (an import): a contents page the project no longer has is
    // forgotten, and a section range with an end the project lacks is cleared, ids and titles.
    void ValidateDocumentIds(const tsProject& project);

    bool operator==(const wxTablesOfContent& other) const;
    bool operator!=(const wxTablesOfContent& other) const { return !(*this == other); }

private:
    OwningArray<wxTableOfContents> m_tables;
};
