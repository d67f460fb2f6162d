/*
 * Holds two region records side by side and hands each operation to both, so defaults, value
 * checks and comparison rules stay in the region class. What this code adds is the prefix that
 * keeps the two apart in one stream of records.
 */
#include "project/qbFixedLayoutRegionOverallProperties.h"

wxIMPLEMENT_DYNAMIC_CLASS(qbFixedLayoutRegionOverallProperties, wxObject);

namespace {

const char* const kTextPrefix = "text-";
const char* const kImagePrefix = "image-";

} // namespace

void qbFixedLayoutRegionOverallProperties::SetDefaults()
{
    // Init comes first because it sets the inherit and pre-render flags, which the default sets
    // leave alone.
    m_textRegion.Init();
    m_imageRegion.Init();
    m_textRegion.SetTextDefaults();
    m_imageRegion.SetPictureDefaults();
}

void qbFixedLayoutRegionOverallProperties::Copy(const qbFixedLayoutRegionOverallProperties& other)
{
    m_textRegion.Copy(other.m_textRegion);
    m_imageRegion.Copy(other.m_imageRegion);
}

bool qbFixedLayoutRegionOverallProperties::IsEqual(const qbFixedLayoutRegionOverallProperties& other) const
{
    return m_textRegion.IsEqual(other.m_textRegion) && m_imageRegion.IsEqual(other.m_imageRegion);
}

bool qbFixedLayoutRegionOverallProperties::Write(wxVariantStream& records) const
{
    m_textRegion.Write(records, kTextPrefix);
    m_imageRegion.Write(records, kImagePrefix);
    return true;
}

bool qbFixedLayoutRegionOverallProperties::ReadProperty(const wxVariant& record)
{
    // A value the text region refuses still counts as read, so the picture region is not asked
    // about it.
    return m_textRegion.ReadProperty(record, kTextPrefix) || m_imageRegion.ReadProperty(record, kImagePrefix);
}
