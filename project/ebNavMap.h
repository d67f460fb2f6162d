#pragma once

// The book's table of contents as the Epub writer sees it (a levelled list of entries pointing at
// book files), and the page map of print-page labels and their places.

#include "project/OwningArray.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>

class ebNavMapItem : public wxObject
{
public:
    ebNavMapItem() { Init(); }
    ebNavMapItem(int level, const wxString& title, const wxString& source, const wxString& id = wxEmptyString)
        : m_title(title), m_id(id), m_source(source)
    {
        Init();
        m_level = level;
    }
    ebNavMapItem(const ebNavMapItem& other) : wxObject()
    {
        Init();
        Copy(other);
    }
    ebNavMapItem& operator=(const ebNavMapItem& other)
    {
        Copy(other);
        return *this;
    }

    // Level 0 and both switches on; the texts stay.
    void Init()
    {
        m_level = 0;
        m_showInToc = true;
        m_showInNavMap = true;
    }
    void Copy(const ebNavMapItem& other);
    bool operator==(const ebNavMapItem& other) const;
    bool operator!=(const ebNavMapItem& other) const { return !(*this == other); }

    wxString m_title;
    // Empty lets the writers number the entry.
    wxString m_id;
    // A file relative to the content folder, optionally "#" and an anchor.
    wxString m_source;
    int m_level = 0;
    bool m_showInToc = true;
    bool m_showInNavMap = true;

private:
    wxDECLARE_DYNAMIC_CLASS(ebNavMapItem);
};

using ebNavMapItemArray = OwningArray<ebNavMapItem>;

class ebNavMap : public wxObject
{
public:
    ebNavMap() = default;
    ebNavMap(const ebNavMap& other) : wxObject() { Copy(other); }
    ebNavMap& operator=(const ebNavMap& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }

    void Init() {}
    void Copy(const ebNavMap& other);
    bool operator==(const ebNavMap& other) const;
    bool operator!=(const ebNavMap& other) const { return !(*this == other); }
    bool IsEqual(const ebNavMap& other) const { return *this == other; }

    // Index of the first entry whose source (as a path, "&amp;" read as "&", anchor dropped) is
    // exactly the file name; -1 when none.
    int FindItemBySource(const wxString& fileName) const;
    // Sorts by title with accents, punctuation and letter case ignored; not stable.
    void SortByTitle();
    // False, with a message naming the first entry of the navigation map that lies more than one
    // level below the entry before it (the first may be of level 0 or 1).
    bool CheckLevels(wxString& message, wxString& shortMessage) const;
    // Index of the first entry whose "<document id>[,<bookmark>]" target names the document; -1
    // when none does.
    int FindItemForDocument(long documentId) const;
    // After documents were copied: every entry whose document target names an id of oldIds now
    // names the id at the same place in newIds, with its bookmark. The number of entries rewritten.
    int RemapDocumentIds(const wxArrayLong& oldIds, const wxArrayLong& newIds);

    // The keyed records; both answer true. Loading replaces the entries and keeps id, type and
    // title when the stream lacks them.
    bool SaveToStream(wxOutputStream& stream) const;
    bool LoadFromStream(wxInputStream& stream);
    bool Write(wxOutputStream& stream) const { return SaveToStream(stream); }
    bool Read(wxInputStream& stream) { return LoadFromStream(stream); }

    size_t GetCount() const { return m_items.GetCount(); }
    ebNavMapItem& GetItem(size_t index) const { return m_items[index]; }
    void AddItem(const ebNavMapItem& item) { m_items.Add(item); }

    ebNavMapItemArray m_items;
    wxString m_id;
    // "toc" for contents, "page-list" for print pages.
    wxString m_type;
    wxString m_title;

private:
    wxDECLARE_DYNAMIC_CLASS(ebNavMap);
};

using ebNavMapArray = OwningArray<ebNavMap>;

// Reads a "<document id>[,<bookmark>]" link target: true when the part before the first "," is a
// decimal number, optionally signed. The bookmark is left untouched when there is no comma.
bool ParseDocumentLinkTarget(const wxString& target, long& documentId, wxString& bookmark);
// "<document id>", with "," and the bookmark when there is one.
wxString FormatDocumentLinkTarget(long documentId, const wxString& bookmark);

class ebPageMap : public wxObject
{
public:
    ebPageMap() = default;
    ebPageMap(const ebPageMap& other) : wxObject(), m_names(other.m_names), m_hrefs(other.m_hrefs) {}
    ebPageMap& operator=(const ebPageMap& other)
    {
        Copy(other);
        return *this;
    }

    void Init() {}
    void Copy(const ebPageMap& other)
    {
        m_names = other.m_names;
        m_hrefs = other.m_hrefs;
    }
    bool operator==(const ebPageMap& other) const
    {
        return m_names == other.m_names && m_hrefs == other.m_hrefs;
    }
    bool operator!=(const ebPageMap& other) const { return !(*this == other); }

    void AddPage(const wxString& name, const wxString& href)
    {
        m_names.Add(name);
        m_hrefs.Add(href);
    }
    size_t GetCount() const { return m_names.size(); }
    // The index must be below the count.
    wxString GetName(size_t index) const { return m_names[index]; }
    wxString GetHref(size_t index) const { return m_hrefs[index]; }
    wxString GetPageName(size_t index) const { return m_names[index]; }
    wxString GetPageTarget(size_t index) const { return m_hrefs[index]; }

    wxArrayString m_names;
    // The "#"-anchored place where each page begins.
    wxArrayString m_hrefs;

private:
    wxDECLARE_DYNAMIC_CLASS(ebPageMap);
};
