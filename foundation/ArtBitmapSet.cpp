/*
 * Holds one picture as a list of entries that start as a name and a size and get their bitmap the
 * first time it is asked for. A request by size goes through IndexForSize, which tries an exact
 * width, then the nearest fit, then a scaled copy appended to the list. Widths decide in these
 * searches and in sorting; heights only follow. An index stays valid while entries are appended,
 * but not after SortBySize.
 */
#include "foundation/ArtBitmapSet.h"

#include "foundation/DisplayScaling.h"

#include <wx/artprov.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <algorithm>

bool ArtBitmapEntry::Load()
{
    // A loaded entry is never loaded again, and one given directly as a bitmap stops here too.
    if (m_bitmap.IsOk())
        return true;
    if (m_kind == KindArtProvider) {
        wxBitmap bitmap = wxArtProvider::GetBitmap(m_name, wxT("wxART_OTHER_C"), m_size);
        if (!bitmap.IsOk())
            return false;
        m_bitmap = bitmap;
        // The provider may return another size than the one asked for, so the entry is listed
        // under the real one from now on.
        m_size = wxSize(bitmap.GetWidth(), bitmap.GetHeight());
        return true;
    }
    if (m_kind == KindPngData && m_data && m_dataLength > 0) {
        wxMemoryInputStream stream(m_data, static_cast<size_t>(m_dataLength));
        wxImage image;
        if (image.LoadFile(stream, wxBITMAP_TYPE_PNG) && image.IsOk())
            m_bitmap = wxBitmap(image);
        return m_bitmap.IsOk();
    }
    return false;
}

ArtBitmapSet::ArtBitmapSet(const wxString& id, int kind, int size1, int size2, int size3, int size4,
                           int size5, int size6)
{
    Init(id, id, kind, size1, size2, size3, size4, size5, size6);
}

ArtBitmapSet::ArtBitmapSet(const wxString& id, const wxString& name, int kind, int size1, int size2,
                           int size3, int size4, int size5, int size6)
{
    Init(id, name, kind, size1, size2, size3, size4, size5, size6);
}

// Appends to the entries already there, so a second call adds to the set and only replaces the id.
void ArtBitmapSet::Init(const wxString& id, const wxString& name, int kind, int size1, int size2, int size3,
                        int size4, int size5, int size6)
{
    m_id = id;
    for (int size : {size1, size2, size3, size4, size5, size6}) {
        if (size <= 0)
            continue;
        ArtBitmapEntry entry;
        entry.m_size = wxSize(size, size);
        entry.m_name = name;
        entry.m_kind = kind;
        m_entries.push_back(entry);
    }
}

void ArtBitmapSet::AddBitmap(const wxBitmap& bitmap)
{
    ArtBitmapEntry entry;
    entry.m_bitmap = bitmap;
    if (bitmap.IsOk())
        entry.m_size = wxSize(bitmap.GetWidth(), bitmap.GetHeight());
    m_entries.push_back(entry);
}

void ArtBitmapSet::Add(const ArtBitmapEntry& entry, size_t count)
{
    m_entries.insert(m_entries.end(), count, entry);
}

wxBitmap ArtBitmapSet::GetBitmapAt(size_t index)
{
    if (index >= m_entries.size())
        return wxNullBitmap;
    // A failed load is not reported here: the caller gets an invalid bitmap and has to test IsOk.
    m_entries[index].Load();
    return m_entries[index].m_bitmap;
}

wxBitmap ArtBitmapSet::GetFirstBitmap()
{
    return m_entries.empty() ? wxNullBitmap : GetBitmapAt(0);
}

int ArtBitmapSet::FindBestIndex(const wxSize& size) const
{
    std::vector<wxSize> sizes;
    sizes.reserve(m_entries.size());
    for (const ArtBitmapEntry& entry : m_entries)
        sizes.push_back(entry.m_size);
    // The sizes are in entry order, so the index found is also an index into m_entries.
    return NearestSizeIndex(sizes, size);
}

int ArtBitmapSet::IndexForSize(const wxSize& size)
{
    const int exact = IndexOfWidth(size.x);
    if (exact != -1) {
        m_entries[exact].Load();
        return exact;
    }
    const int best = FindBestIndex(size);
    if (best != -1)
        return best;
    const int largest = IndexOfLargest();
    if (largest == -1 || size.x <= 0)
        return largest;
    ArtBitmapEntry& source = m_entries[largest];
    if (!source.Load())
        return largest;
    wxImage image = source.m_bitmap.ConvertToImage();
    // The mask becomes an alpha channel before scaling, so that smoothed edges can be partly
    // transparent.
    if (image.HasMask() && !image.HasAlpha())
        image.InitAlpha();
    const float ratio =
        static_cast<float>(image.GetHeight()) / static_cast<float>(source.m_bitmap.GetWidth());
    // Keeps the proportions and rounds to the nearest pixel: a 48x20 source at width 30 gives 12.5
    // + 0.5, so 13. At least 1, as a very flat picture would otherwise get no height.
    const int height = std::max(1, static_cast<int>(ratio * static_cast<float>(size.x) + 0.5f));
    image.Rescale(size.x, height, wxIMAGE_QUALITY_HIGH);
    ArtBitmapEntry scaled;
    scaled.m_bitmap = wxBitmap(image);
    scaled.m_size = wxSize(size.x, height);
    // Appending may move the entries, so the reference source must not be used after this. The
    // next request for this width finds the copy as an exact match.
    m_entries.push_back(scaled);
    return static_cast<int>(m_entries.size()) - 1;
}

wxBitmap ArtBitmapSet::GetBitmap(const wxSize& size)
{
    const int index = IndexForSize(size);
    return index == -1 ? wxNullBitmap : GetBitmapAt(static_cast<size_t>(index));
}

void ArtBitmapSet::SortBySize()
{
    // Stable, so entries of equal width keep their order and IndexOfWidth still finds the same one
    // first.
    std::stable_sort(
        m_entries.begin(), m_entries.end(),
        [](const ArtBitmapEntry& a, const ArtBitmapEntry& b) { return a.m_size.x < b.m_size.x; });
}

int ArtBitmapSet::IndexOfWidth(int width) const
{
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].m_size.x == width)
            return static_cast<int>(i);
    return -1;
}

int ArtBitmapSet::IndexOfLargest() const
{
    int largest = -1;
    for (size_t i = 0; i < m_entries.size(); ++i)
        if (largest == -1 || m_entries[i].m_size.x > m_entries[largest].m_size.x)
            largest = static_cast<int>(i);
    return largest;
}
