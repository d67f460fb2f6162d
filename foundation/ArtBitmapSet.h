#pragma once

// The bitmaps of one picture at several pixel sizes. Bitmaps are loaded when first asked for, and a
// size that no entry fits well enough is made by scaling the largest entry (and kept for next time).
// Tool bars, palettes and list boxes build their icons this way, usually one art id at the six
// standard sizes.

#include <wx/bitmap.h>
#include <wx/string.h>

#include <vector>

class ArtBitmapEntry
{
public:
    enum
    {
        KindBitmap = 1,      // given directly
        KindArtProvider = 2, // from the art provider by name
        KindPngData = 5      // PNG bytes in memory, not owned
    };

    // Loads the bitmap when it is not loaded yet; false when it cannot be made.
    bool Load();

    wxSize m_size = wxDefaultSize;
    wxString m_name;
    wxBitmap m_bitmap;
    const unsigned char* m_data = nullptr;
    int m_dataLength = 0;
    int m_kind = KindBitmap;
};

class ArtBitmapSet
{
public:
    ArtBitmapSet() = default;
    // One entry per size above 0, in argument order, named by the id unless a name is given.
    ArtBitmapSet(const wxString& id, int kind, int size1, int size2 = 0, int size3 = 0, int size4 = 0,
                 int size5 = 0, int size6 = 0);
    ArtBitmapSet(const wxString& id, const wxString& name, int kind, int size1, int size2 = 0, int size3 = 0,
                 int size4 = 0, int size5 = 0, int size6 = 0);

    void Init(const wxString& id, const wxString& name, int kind, int size1, int size2 = 0, int size3 = 0,
              int size4 = 0, int size5 = 0, int size6 = 0);
    // An entry holding the bitmap, listed under the bitmap's own size.
    void AddBitmap(const wxBitmap& bitmap);
    void Add(const ArtBitmapEntry& entry, size_t count = 1);

    size_t GetCount() const { return m_entries.size(); }
    bool IsEmpty() const { return m_entries.empty(); }
    const ArtBitmapEntry& GetEntry(size_t index) const { return m_entries[index]; }
    const wxString& GetId() const { return m_id; }

    wxBitmap GetBitmapAt(size_t index);
    // An empty bitmap for an empty set.
    wxBitmap GetFirstBitmap();
    // The entry for the width: an exact match, else the nearest under the bitmap size settings, else a
    // copy of the largest entry scaled to the width and appended. -1 only for an empty set.
    int IndexForSize(const wxSize& size);
    // The entry whose width best fits under the bitmap size settings, without scaling; -1 for none.
    int FindBestIndex(const wxSize& size) const;
    wxBitmap GetBitmap(const wxSize& size);
    void SortBySize();
    int IndexOfWidth(int width) const;
    int IndexOfLargest() const;

private:
    std::vector<ArtBitmapEntry> m_entries;
    wxString m_id;
};

#include <wx/bmpbuttn.h>

// The bitmap button the dialogs use: the toolkit's, under a name of its own.
class wxBitmapButtonEx : public wxBitmapButton
{
public:
    wxBitmapButtonEx(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap,
                     const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                     long style = wxBU_AUTODRAW, const wxValidator& validator = wxDefaultValidator,
                     const wxString& name = wxASCII_STR(wxButtonNameStr))
        : wxBitmapButton(parent, id, bitmap, pos, size, style, validator, name)
    {
    }
    ~wxBitmapButtonEx() override = default;
};
