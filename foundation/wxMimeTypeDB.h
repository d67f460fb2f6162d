#pragma once

// The application's table from file-name extensions to media (MIME) types, each with a grouping
// word for the editor. It starts from a built-in list and may be edited and stored by the user;
// one table is current for the whole run.

#include <wx/arrstr.h>
#include <wx/object.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxMimeTypeItem : public wxObject
{
public:
    wxMimeTypeItem() = default;
    wxMimeTypeItem(const wxString& extension, const wxString& mimeType, const wxString& category)
        : m_extension(extension), m_mimeType(mimeType), m_category(category)
    {
    }

    const wxString& GetExtension() const { return m_extension; }
    const wxString& GetMimeType() const { return m_mimeType; }
    const wxString& GetCategory() const { return m_category; }
    void SetExtension(const wxString& extension) { m_extension = extension; }
    void SetMimeType(const wxString& mimeType) { m_mimeType = mimeType; }
    void SetCategory(const wxString& category) { m_category = category; }

private:
    wxString m_extension;
    wxString m_mimeType;
    wxString m_category;
};

class wxMimeTypeDB : public wxObject
{
public:
    wxMimeTypeDB() = default;
    wxMimeTypeDB(const wxMimeTypeDB&) = delete;
    wxMimeTypeDB& operator=(const wxMimeTypeDB&) = delete;
    ~wxMimeTypeDB() override;

    // The current table; none until one is set. A table that goes away stops being current.
    static wxMimeTypeDB* Get();
    static void Set(wxMimeTypeDB* table);

    // The first item of the type or extension, ignoring case; none for an empty text.
    virtual wxMimeTypeItem* FindByMimeType(const wxString& mimeType) const;
    virtual wxMimeTypeItem* FindByExtension(const wxString& extension) const;
    virtual void Add(const wxString& extension, const wxString& mimeType, const wxString& category);
    virtual void AddItem(const wxMimeTypeItem& item);
    // An index at or past the end changes nothing. True.
    virtual bool Delete(size_t index);
    // One group per extension holding "MimeType" and "Category"; items sharing an extension share
    // the group, the last one's values winning. Any file at the path is replaced. True.
    virtual bool Save(const wxString& path);
    // The built-in list, then each group of the file in file order: applied to the first item of
    // its extension, or appended. False, with the table unchanged, when there is no such file.
    virtual bool Load(const wxString& path);
    virtual void Clear();

    void SetDefaults();
    // Appends each item's type, in table order, that the list does not hold yet; a sorted list
    // receives them in their sorted places.
    void GetMimeTypes(wxArrayString& types) const;
    // The other's items and file name.
    void Copy(const wxMimeTypeDB& other);

    size_t GetCount() const { return m_items.size(); }
    wxMimeTypeItem& GetItem(size_t index) const { return *m_items[index]; }
    const wxString& GetFileName() const { return m_fileName; }
    void SetFileName(const wxString& fileName) { m_fileName = fileName; }

private:
    std::vector<std::unique_ptr<wxMimeTypeItem>> m_items;
    wxString m_fileName;
};
