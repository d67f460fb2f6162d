/*
 * Holds the fixed-layout defaults and moves them to and from a stream as one group of named
 * records. Write and Read have to agree on the names and on the place of the picture, whose bytes
 * lie raw between two records. Read works on a copy of the object and assigns it only once the
 * group is complete.
 */
#include "project/qbFixedLayoutSettings.h"

#include "foundation/RecordValues.h"
#include "foundation/wxVariantHandler.h"
#include "foundation/wxVariantStream.h"

#include <cstring>

namespace {

const char* const kBackgroundImageKey = "fixed-layout-background-image";

bool SameBytes(const wxImageBlock& first, const wxImageBlock& second)
{
    // The size test comes first and keeps memcmp from running over blocks of different lengths;
    // two empty blocks are equal without their pointers being looked at.
    const size_t size = first.GetDataSize();
    return size == second.GetDataSize() &&
           (size == 0 || std::memcmp(first.GetData(), second.GetData(), size) == 0);
}

} // namespace

void qbFixedLayoutSettings::Init()
{
    m_pageWidth = "512";
    m_pageHeight = "800";
    m_pageMargin = "20";
    m_fixedLayout = false;
    m_pageType = PortraitAndLandscape;
    m_initialPageCount = 2;
    m_useBackgroundImage = false;
    m_backgroundImage.Clear();
}

bool qbFixedLayoutSettings::operator==(const qbFixedLayoutSettings& other) const
{
    return m_pageWidth == other.m_pageWidth && m_pageHeight == other.m_pageHeight &&
           m_pageMargin == other.m_pageMargin && m_fixedLayout == other.m_fixedLayout &&
           m_pageType == other.m_pageType && m_initialPageCount == other.m_initialPageCount &&
           m_useBackgroundImage == other.m_useBackgroundImage &&
           SameBytes(m_backgroundImage, other.m_backgroundImage);
}

bool qbFixedLayoutSettings::Write(wxOutputStream& stream) const
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    records.WriteString(m_pageWidth, "fixed-layout-page-width");
    records.WriteString(m_pageHeight, "fixed-layout-page-height");
    records.WriteString(m_pageMargin, "fixed-layout-page-margin");
    records.WriteBool(m_fixedLayout, "fixed-layout");
    // The book style is stored as its number, so the values of the enumerators must not change.
    records.WriteLong(m_pageType, "fixed-layout-page-type");
    records.WriteLong(m_initialPageCount, "fixed-layout-initial-page-count");
    records.WriteBool(m_useBackgroundImage, "fixed-layout-use-background-image");
    if (m_useBackgroundImage && m_backgroundImage.GetDataSize() > 0) {
        // This record carries no text and only announces the picture. The block must follow at
        // once, because Read calls ReadBlock as soon as it meets this name. An image that is held
        // but switched off is not stored.
        records.WriteString(wxString(), kBackgroundImageKey);
        m_backgroundImage.WriteBlock(stream, data);
    }
    records.WriteEnd();
    return stream.IsOk();
}

bool qbFixedLayoutSettings::Read(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    // Starting from a copy and not from the defaults lets a field without a record, the background
    // image included, keep its present value.
    qbFixedLayoutSettings read(*this);
    const bool complete = ReadRecordGroup(stream, data, [&](const wxVariant& record) {
        const wxString name = record.GetName();
        if (name == "fixed-layout-page-width")
            read.m_pageWidth = RecordString(record);
        else if (name == "fixed-layout-page-height")
            read.m_pageHeight = RecordString(record);
        else if (name == "fixed-layout-page-margin")
            read.m_pageMargin = RecordString(record);
        else if (name == "fixed-layout")
            read.m_fixedLayout = RecordBool(record);
        else if (name == "fixed-layout-page-type")
            read.m_pageType = RecordInt(record);
        else if (name == "fixed-layout-initial-page-count")
            read.m_initialPageCount = RecordInt(record);
        else if (name == "fixed-layout-use-background-image")
            read.m_useBackgroundImage = RecordBool(record);
        else if (name == kBackgroundImageKey) {
            // The picture's bytes follow the record directly. A count beyond the data leaves the
            // stream at its end, so the missing end record then reports the damage.
            read.m_backgroundImage.ReadBlock(stream, data);
        }
    });
    if (!complete)
        return false;
    *this = read;
    return true;
}
