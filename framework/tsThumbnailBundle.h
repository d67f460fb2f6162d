#pragma once

// The small preview pictures of one document, at most one per pixel size.

#include "foundation/wxImageBlock.h"

#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class tsThumbnailItem : public wxObject
{
public:
    tsThumbnailItem() = default;
    tsThumbnailItem(const tsThumbnailItem& other) = default;
    tsThumbnailItem& operator=(const tsThumbnailItem& other) = default;

    bool Write(wxOutputStream& stream) const;
    // False when the stream ends before the item does.
    bool Read(wxInputStream& stream);

    wxImageBlock& GetImageBlock() { return m_image; }
    const wxImageBlock& GetImageBlock() const { return m_image; }
    wxSize GetSize() const { return wxSize(m_width, m_height); }
    void SetSize(const wxSize& size)
    {
        m_width = size.x;
        m_height = size.y;
    }
    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    const wxString& GetTime() const { return m_time; }
    void SetTime(const wxString& time) { m_time = time; }

private:
    wxImageBlock m_image;
    wxInt32 m_width = 0;
    wxInt32 m_height = 0;
    wxString m_name;
    wxString m_time;
};

class tsThumbnailBundle : public wxObject
{
public:
    tsThumbnailBundle() = default;
    tsThumbnailBundle(const tsThumbnailBundle& other);
    tsThumbnailBundle& operator=(const tsThumbnailBundle& other);

    bool Write(wxOutputStream& stream) const;
    // Appends the items read. False, keeping what was read before, on a negative count or a
    // stream that ends early; items are read one at a time, so a hostile count allocates nothing.
    bool Read(wxInputStream& stream);

    size_t GetCount() const { return m_items.size(); }
    tsThumbnailItem& Item(size_t index) const { return *m_items[index]; }
    // Whether there is a picture to show.
    bool IsOk() const { return !m_items.empty() && m_items.front()->GetImageBlock().IsOk(); }

    // The item of that size; else, unless exact, the first item, with size set to its size.
    tsThumbnailItem* FindThumbnail(wxSize& size, bool exact) const;
    // Encodes the picture as a JPEG under its own size, replacing any item of that size. An empty
    // time means now.
    bool SetThumbnail(const wxImage& image, const wxString& name, const wxString& time);

    void RemoveAt(size_t index) { m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(index)); }
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<tsThumbnailItem>> m_items;
};
