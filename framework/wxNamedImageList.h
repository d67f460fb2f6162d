#pragma once

// A toolkit image list with its images looked up by name, so that windows can set item images
// by name instead of by position.

#include <wx/bitmap.h>
#include <wx/gdicmn.h>
#include <wx/hashmap.h>
#include <wx/icon.h>
#include <wx/imaglist.h>
#include <wx/string.h>

WX_DECLARE_STRING_HASH_MAP(int, wxNamedImageIndexMap);

class wxNamedImageList
{
public:
    explicit wxNamedImageList(const wxSize& size = wxDefaultSize, wxImageList* imageList = nullptr,
                              bool ownsImageList = false);
    virtual ~wxNamedImageList();

    wxNamedImageList(const wxNamedImageList&) = delete;
    wxNamedImageList& operator=(const wxNamedImageList&) = delete;

    // Forgets every name: indices of the old list mean nothing in the new one.
    void SetImageList(wxImageList* imageList, bool owned);
    void Create(const wxSize& size);

    wxImageList* GetImageList() const { return m_imageList; }
    int GetImageCount() const { return m_imageList ? m_imageList->GetImageCount() : 0; }
    const wxSize& GetSize() const { return m_size; }

    // -1 without an image list or for a name never added (names are case-sensitive).
    int GetImageIndex(const wxString& name) const;
    // False without an image list or when the name is already there.
    bool AddBitmap(const wxString& name, const wxBitmap& bitmap);
    wxBitmap GetBitmap(const wxString& name) const;
    wxIcon GetIcon(const wxString& name) const;

    // Adds every named image of the other list, scaled to this list's size; names already here
    // are kept. Answers how many were added.
    int AddScaledCopies(const wxNamedImageList& other);

    void Clear();
    void RemoveAll();

private:
    wxImageList* m_imageList;
    wxSize m_size;
    bool m_ownsImageList;
    wxNamedImageIndexMap m_indices;
};
