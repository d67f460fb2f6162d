/*
 * Maps names to positions in a wxImageList, which it may own or merely borrow. Either Create or
 * SetImageList must supply a list before bitmaps can be added. The name map holds bare indices, so
 * replacing or emptying the list through SetImageList, Clear or RemoveAll also empties the map.
 */
#include "framework/wxNamedImageList.h"

#include <wx/image.h>

#include <map>

wxNamedImageList::wxNamedImageList(const wxSize& size, wxImageList* imageList, bool ownsImageList)
    : m_imageList(nullptr), m_size(size), m_ownsImageList(false)
{
    SetImageList(imageList, ownsImageList);
}

wxNamedImageList::~wxNamedImageList()
{
    Clear();
}

void wxNamedImageList::SetImageList(wxImageList* imageList, bool owned)
{
    // Passing the list already held keeps it alive, so its ownership can change without freeing
    // it; any other pointer frees an owned list first.
    if (m_ownsImageList && m_imageList != imageList)
        delete m_imageList;
    m_indices.clear();
    m_imageList = imageList;
    m_ownsImageList = owned;
}

void wxNamedImageList::Create(const wxSize& size)
{
    m_size = size;
    m_imageList = new wxImageList(size.x, size.y, true, 1);
    m_ownsImageList = true;
}

int wxNamedImageList::GetImageIndex(const wxString& name) const
{
    if (!m_imageList)
        return -1;
    const auto found = m_indices.find(name);
    return found == m_indices.end() ? -1 : found->second;
}

bool wxNamedImageList::AddBitmap(const wxString& name, const wxBitmap& bitmap)
{
    if (!m_imageList || m_indices.find(name) != m_indices.end())
        return false;
    m_indices[name] = m_imageList->Add(bitmap, wxNullBitmap);
    return true;
}

wxBitmap wxNamedImageList::GetBitmap(const wxString& name) const
{
    const int index = GetImageIndex(name);
    return index < 0 ? wxNullBitmap : m_imageList->GetBitmap(index);
}

wxIcon wxNamedImageList::GetIcon(const wxString& name) const
{
    const int index = GetImageIndex(name);
    return index < 0 ? wxNullIcon : m_imageList->GetIcon(index);
}

void wxNamedImageList::Clear()
{
    if (m_ownsImageList)
        delete m_imageList;
    // Reset to null so that a second Clear, such as the destructor's, does not free the list
    // twice.
    m_imageList = nullptr;
    m_ownsImageList = false;
    m_indices.clear();
}

void wxNamedImageList::RemoveAll()
{
    if (m_imageList)
        m_imageList->RemoveAll();
    m_indices.clear();
}

int wxNamedImageList::AddScaledCopies(const wxNamedImageList& other)
{
    if (!m_imageList || !other.m_imageList || &other == this)
        return 0;
    // In the other list's order, so that equal lists get equal indices.
    std::map<int, wxString> byIndex;
    // The hash map has no useful order, so it is turned round into a map sorted by index.
    for (const auto& entry : other.m_indices)
        byIndex[entry.second] = entry.first;
    int added = 0;
    for (const auto& entry : byIndex) {
        wxBitmap bitmap = other.m_imageList->GetBitmap(entry.first);
        if (!bitmap.IsOk())
            continue;
        if (bitmap.GetSize() != m_size) {
            wxImage image = bitmap.ConvertToImage();
            // Both sides are forced to the target size without keeping proportions: 32x16 becomes
            // 16x16 in a 16x16 list.
            image.Rescale(m_size.x, m_size.y, wxIMAGE_QUALITY_HIGH);
            bitmap = wxBitmap(image);
        }
        if (AddBitmap(entry.second, bitmap))
            ++added;
    }
    return added;
}
