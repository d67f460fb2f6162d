#pragma once

// Named lists of name/value text pairs: keyword replacement and localised
// texts in books. A collection of tables is stored as keyed property records;
// a single table has its own INI-style file and plain text forms.

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/scrolwin.h>
#include <wx/stream.h>
#include <wx/string.h>
#include <wx/filefn.h>

#include <memory>
#include <vector>

class wxStringTable : public wxObject
{
public:
    explicit wxStringTable(const wxString& tableName = wxEmptyString) : m_tableName(tableName) {}
    wxStringTable(const wxStringTable& other) = default;
    wxStringTable& operator=(const wxStringTable& other) = default;
    ~wxStringTable() override = default;

    // Replaces the value of an existing name, else appends the pair.
    void SetString(const wxString& name, const wxString& value);
    // A missing name comes back as itself, so a missing entry shows its name.
    wxString GetString(const wxString& name, bool useNameIfEmpty = true) const;

    wxString GetValue(size_t index) const { return m_values[index]; }
    wxString GetValue(size_t index, bool useNameIfEmpty) const;
    wxString GetName(size_t index) const { return m_names[index]; }
    void SetName(size_t index, const wxString& name) { m_names[index] = name; }
    void SetValue(size_t index, const wxString& value) { m_values[index] = value; }
    // The value string itself, for controls that edit it in place.
    wxString& ValueRef(size_t index) { return m_values[index]; }

    int FindString(const wxString& name) const;
    void RemoveString(const wxString& name);
    void RemoveAt(size_t index);
    void ClearValues();

    bool Merge(const wxStringTable& other, bool overwrite);
    bool Sort();

    bool LoadFile(const wxString& path);
    // Files above this size are refused by both readers before anything is read.
    static wxFileOffset GetMaxFileSize();
    bool SaveFile(const wxString& path) const;
    bool ImportText(const wxString& path, const wxString& separator, const wxString& encodingName);
    bool ExportText(const wxString& path, const wxString& separator, const wxString& encodingName) const;

    bool operator==(const wxStringTable& other) const;
    bool operator!=(const wxStringTable& other) const { return !(*this == other); }

    size_t GetCount() const { return m_names.size(); }
    const wxString& GetTableName() const { return m_tableName; }
    void SetTableName(const wxString& name) { m_tableName = name; }
    bool IsSortable() const { return m_sortable; }
    void SetSortable(bool sortable) { m_sortable = sortable; }

private:
    wxArrayString m_names;
    wxArrayString m_values;
    wxString m_tableName;
    bool m_sortable = true;
};

class wxStringTables : public wxObject
{
public:
    wxStringTables() = default;
    wxStringTables(const wxStringTables& other) : wxObject() { *this = other; }
    wxStringTables& operator=(const wxStringTables& other);

    // Stores a copy and answers it.
    wxStringTable* AddTable(const wxStringTable& table);
    wxStringTable* FindTable(const wxString& name) const;
    int FindTableIndex(const wxString& name) const;
    bool RemoveTable(size_t index);
    wxArrayString GetTableNames() const;

    size_t GetCount() const { return m_tables.size(); }
    wxStringTable* GetTable(size_t index) const { return m_tables[index].get(); }

    bool Save(wxOutputStream& stream);
    bool Load(wxInputStream& stream);
    bool SaveFile(const wxString& path);
    bool LoadFile(const wxString& path);

    bool operator==(const wxStringTables& other) const;

    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

private:
    std::vector<std::unique_ptr<wxStringTable>> m_tables;
    bool m_modified = false;

    wxDECLARE_CLASS(wxStringTables);
};

// One caption and one text field per entry of a table, editing its values in
// place when data is transferred. The table must outlive the panel.
class wxStringTablePanel : public wxScrolledWindow
{
public:
    wxStringTablePanel() = default;
    wxStringTablePanel(wxStringTable* table, wxWindow* parent, wxWindowID id = wxID_ANY,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                       long style = wxHSCROLL | wxVSCROLL)
    {
        Create(table, parent, id, pos, size, style);
    }

    bool Create(wxStringTable* table, wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxHSCROLL | wxVSCROLL);

    // With no table, the remembered one.
    void CreateRows(wxStringTable* table = nullptr);

private:
    wxStringTable* m_table = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxStringTablePanel);
};
