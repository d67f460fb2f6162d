/*
 * Serialises a document's previews as a count followed by that many items, held in a vector that
 * owns them. An item writes its name, time, width, height and then its image block, and Read takes
 * them back in the same order, so a change on one side needs the same change on the other.
 * SetThumbnail uses FindThumbnail to reuse an item of the same size.
 */
#include "framework/tsThumbnailBundle.h"

#include "foundation/RecordEncoding.h"
#include "framework/wxImageCache.h"

#include <wx/datetime.h>

bool tsThumbnailItem::Write(wxOutputStream& stream) const
{
    wxDataOutputStream data(stream, wxConvUTF8);
    WriteRecordString(data, m_name, wxConvUTF8);
    WriteRecordString(data, m_time, wxConvUTF8);
    data.Write32(static_cast<wxUint32>(m_width));
    data.Write32(static_cast<wxUint32>(m_height));
    m_image.WriteBlock(stream, data);
    return true;
}

bool tsThumbnailItem::Read(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    if (!ReadRecordString(data, m_name, wxConvUTF8) || !ReadRecordString(data, m_time, wxConvUTF8) ||
        !ReadRecordInt32(data, m_width) || !ReadRecordInt32(data, m_height))
        return false;
    return ReadImageBlockRecord(stream, data, m_image);
}

tsThumbnailBundle::tsThumbnailBundle(const tsThumbnailBundle& other) : wxObject()
{
    *this = other;
}

tsThumbnailBundle& tsThumbnailBundle::operator=(const tsThumbnailBundle& other)
{
    // Without this check, assigning a bundle to itself would clear the items before they could be
    // copied.
    if (this == &other)
        return *this;
    m_items.clear();
    // Items are cloned, so either bundle can change or drop its own without touching the other's.
    for (const auto& item : other.m_items)
        m_items.push_back(std::make_unique<tsThumbnailItem>(*item));
    return *this;
}

bool tsThumbnailBundle::Write(wxOutputStream& stream) const
{
    wxDataOutputStream data(stream);
    data.Write32(static_cast<wxUint32>(m_items.size()));
    // The item opens its own wxDataOutputStream on the same stream; that class holds no buffer, so
    // the item's bytes follow the count directly.
    for (const auto& item : m_items)
        item->Write(stream);
    return true;
}

bool tsThumbnailBundle::Read(wxInputStream& stream)
{
    wxDataInputStream data(stream);
    wxInt32 count = 0;
    if (!ReadRecordInt32(data, count) || count < 0)
        return false;
    for (wxInt32 i = 0; i < count; ++i) {
        auto item = std::make_unique<tsThumbnailItem>();
        if (!item->Read(stream))
            return false;
        m_items.push_back(std::move(item));
    }
    return true;
}

tsThumbnailItem* tsThumbnailBundle::FindThumbnail(wxSize& size, bool exact) const
{
    for (const auto& item : m_items) {
        if (item->GetSize() == size)
            return item.get();
    }
    if (exact || m_items.empty())
        return nullptr;
    size = m_items.front()->GetSize();
    return m_items.front().get();
}

bool tsThumbnailBundle::SetThumbnail(const wxImage& image, const wxString& name, const wxString& time)
{
    wxSize size(image.GetWidth(), image.GetHeight());
    // An exact search leaves size alone, so SetSize below still gets the image's own dimensions.
    tsThumbnailItem* item = FindThumbnail(size, true);
    if (!item) {
        m_items.push_back(std::make_unique<tsThumbnailItem>());
        item = m_items.back().get();
    }
    item->SetTime(time.empty() ? wxDateTime::Now().Format(wxT("%c")) : time);
    item->SetName(name);
    item->SetSize(size);
    return item->GetImageBlock().MakeImageBlockFromConstImage(image, wxBITMAP_TYPE_JPEG, 80);
}
