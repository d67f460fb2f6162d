/*
 * Writes and reads page styles as keyed records, in two layouts: a file with a page size in its
 * header, and a block with just the count. In both, a header group ends with WriteEnd and is
 * followed by as many style blocks as its count says, so header and styles must be handled in that
 * order on one stream. The readers differ on damage: ReadPageStyles keeps what it got, whereas
 * ReadPageStyleBlock delivers the whole list or nothing. The two file functions only open the path
 * and pass the stream on.
 */
#include "project/PageStyleFiles.h"

#include "foundation/RecordValues.h"
#include "foundation/wxVariantStream.h"
#include "richtextutils/PageStyleStream.h"

#include <wx/datstrm.h>
#include <wx/wfstream.h>

#include <algorithm>

const char* const kPageStyleFileExtension = "quobepagestyles";
const char* const kPageStyleFileWildcard = "Quobe Page Style Files (*.quobepagestyles)|*.quobepagestyles";

namespace {

// No real list comes near it; a damaged count must not make the reader run on.
const long kMaxStyles = 10000;

// A dimension not marked valid gets no record at all, so on reading the caller's dimension stays
// untouched.
void WriteDimension(wxVariantStream& records, const wxTextAttrDimension& dimension, const char* name)
{
    if (dimension.GetFlags() & wxTEXT_ATTR_VALUE_VALID)
        records.WriteLong(dimension.GetValue(), name);
}

// The record holds a bare number, so the units are settled here: 2100 is taken as 2100 tenths of a
// millimetre, or 210 mm. The valid flag lets WriteDimension write it out again.
void ReadDimension(const wxVariant& record, wxTextAttrDimension& dimension)
{
    dimension.SetValue(RecordInt(record), wxTEXT_ATTR_VALUE_VALID | wxTEXT_ATTR_UNITS_TENTHS_MM);
}

} // namespace

bool WritePageStyles(wxOutputStream& stream, const wxRichTextMasterPageStyleList& styles,
                     const qbPageSizeSettings& pageSize)
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    records.WriteBool(pageSize.m_enabled, "page-size-enabled");
    // With the page size off, the header holds just the switch and the style count.
    if (pageSize.m_enabled) {
        records.WriteString(pageSize.m_paperName, "paper-name");
        WriteDimension(records, pageSize.m_width, "page-width");
        WriteDimension(records, pageSize.m_height, "page-height");
        WriteDimension(records, pageSize.m_leftMargin, "margin-left");
        WriteDimension(records, pageSize.m_rightMargin, "margin-right");
        WriteDimension(records, pageSize.m_topMargin, "margin-top");
        WriteDimension(records, pageSize.m_bottomMargin, "margin-bottom");
        records.WriteBool(pageSize.m_mirrorMargins, "mirror-margins");
    }
    records.WriteLong(static_cast<long>(styles.size()), "page-style-count");
    // Closes the header group; ReadRecordGroup has to stop here so that the first style block is
    // read as a style.
    records.WriteEnd();
    for (const auto& style : styles)
        WriteMasterPageStyle(records, *style);
    return stream.IsOk();
}

// The style list is emptied first, but the page size is not reset: a field without a record keeps
// the value the caller passed in. Records with unknown names are passed over.
bool ReadPageStyles(wxInputStream& stream, wxRichTextMasterPageStyleList& styles, qbPageSizeSettings& pageSize)
{
    styles.clear();
    wxDataInputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    long count = 0;
    bool intact = ReadRecordGroup(stream, data, [&](const wxVariant& record) {
        const wxString name = record.GetName();
        if (name == "page-style-count")
            count = RecordLong(record);
        else if (name == "page-size-enabled")
            pageSize.m_enabled = RecordBool(record);
        else if (name == "paper-name")
            pageSize.m_paperName = RecordString(record);
        else if (name == "page-width")
            ReadDimension(record, pageSize.m_width);
        else if (name == "page-height")
            ReadDimension(record, pageSize.m_height);
        else if (name == "margin-left")
            ReadDimension(record, pageSize.m_leftMargin);
        else if (name == "margin-right")
            ReadDimension(record, pageSize.m_rightMargin);
        else if (name == "margin-top")
            ReadDimension(record, pageSize.m_topMargin);
        else if (name == "margin-bottom")
            ReadDimension(record, pageSize.m_bottomMargin);
        else if (name == "mirror-margins")
            pageSize.m_mirrorMargins = RecordBool(record);
    });
    // A count of 10000 still passes; 10001 or -1 reads no styles and reports damage, though the
    // page size already read is kept.
    if (count < 0 || count > kMaxStyles) {
        count = 0;
        intact = false;
    }
    for (long i = 0; i < count; ++i) {
        auto style = std::make_unique<wxRichTextMasterPageStyle>();
        // Clears what construction may have set, so the style carries only what its block
        // provides.
        style->m_name.clear();
        style->ResetFlags();
        // If the second of three styles is cut short, the list ends with two entries and the
        // result is false.
        const bool whole = intact && ReadMasterPageStyle(records, *style);
        // A style cut short is kept with what it holds; those after it do not exist.
        styles.push_back(std::move(style));
        if (!whole) {
            intact = false;
            break;
        }
    }
    return intact;
}

bool WritePageStylesFile(const wxRichTextMasterPageStyleList& styles, const qbPageSizeSettings& pageSize,
                         const wxString& path)
{
    wxFileOutputStream stream(path);
    if (!stream.IsOk())
        return false;
    WritePageStyles(stream, styles, pageSize);
    return stream.Close();
}

bool ReadPageStylesFile(wxRichTextMasterPageStyleList& styles, qbPageSizeSettings& pageSize, const wxString& path,
                        bool* damaged)
{
    // Asking first keeps a missing file quiet, since wxWidgets logs an error when opening one
    // fails.
    if (!wxFileExists(path))
        return false;
    wxFileInputStream stream(path);
    if (!stream.IsOk())
        return false;
    // From here on the result is true even for a damaged file; damage is told only through the
    // pointer, which may be null.
    const bool intact = ReadPageStyles(stream, styles, pageSize);
    if (damaged)
        *damaged = !intact;
    return true;
}

bool WritePageStyleBlock(wxOutputStream& stream, const wxRichTextMasterPageStyleList& styles)
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    records.WriteLong(static_cast<long>(styles.size()), "page-style-count");
    records.WriteEnd();
    for (const auto& style : styles)
        WriteMasterPageStyle(records, *style);
    return stream.IsOk();
}

// A group without a count record leaves the count at 0, which succeeds and empties the list.
bool ReadPageStyleBlock(wxInputStream& stream, wxRichTextMasterPageStyleList& styles)
{
    wxDataInputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    long count = 0;
    if (!ReadRecordGroup(stream, data, [&](const wxVariant& record) {
            if (record.GetName() == "page-style-count")
                count = RecordLong(record);
        }))
        return false;
    if (count < 0 || count > kMaxStyles)
        return false;
    // Styles gather in a local list that replaces the caller's only after the last one has been
    // read, so each early return leaves the caller's list alone.
    wxRichTextMasterPageStyleList read;
    for (long i = 0; i < count; ++i) {
        wxRichTextMasterPageStyle style;
        style.m_name.clear();
        style.ResetFlags();
        if (!ReadMasterPageStyle(records, style))
            return false;
        read.Add(style);
    }
    styles = std::move(read);
    return true;
}
