/*
 * Stores cover designs as groups of named records and keeps them in memory as owned lists: a list
 * of designs, each with objects, each with a style and two borders. Writing and reading walk that
 * tree in the same fixed order, and a picture's raw bytes sit directly after the record that
 * announces them, so the reader must consume them at that point. A design travels either inside
 * the project's list or alone in a template file behind a magic and a version. The list also keeps
 * the bytes it was read from and writes them back while its content is unchanged.
 */
#include "project/cdCoverDesign.h"

#include "foundation/RecordValues.h"
#include "project/KeepingInputStream.h"

#include "foundation/BoundedRead.h"
#include "foundation/FontTextForms.h"
#include "foundation/PictureHeaders.h"
#include "foundation/wxVariantStream.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/wfstream.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstring>

wxIMPLEMENT_DYNAMIC_CLASS(cdCoverDesign, wxObject);
wxIMPLEMENT_DYNAMIC_CLASS(cdCoverDesigns, wxObject);

namespace {

// Ties two methods together: CreateFromImageData gives its object this name, and GetDesignSize
// looks it up to learn the size of the cover.
const char* const kBackgroundName = "Background";

wxFont DefaultFont()
{
    return wxFont(wxFontInfo(10).Family(wxFONTFAMILY_SWISS));
}

// Two unset colours count as equal, an unset and a set one do not. Set colours are compared with
// their alpha.
bool SameColour(const wxColour& a, const wxColour& b)
{
    if (a.IsOk() != b.IsOk())
        return false;
    return !a.IsOk() || a.GetRGBA() == b.GetRGBA();
}

// By the stored form: the toolkit's own comparison measures the fonts on the screen.
bool SameFont(const wxFont& a, const wxFont& b)
{
    if (a.IsOk() != b.IsOk())
        return false;
    return !a.IsOk() || FontToString(a) == FontToString(b);
}

// Six upper-case hexadecimal digits; an unset colour is written empty and reads back unset.
wxString ColourText(const wxColour& colour)
{
    if (!colour.IsOk())
        return wxString();
    // Red 255, green 128, blue 0 becomes FF8000. Alpha is not part of the text.
    return wxString::Format("%02X%02X%02X", colour.Red(), colour.Green(), colour.Blue());
}

wxColour ColourFromRecord(const wxVariant& record)
{
    wxColour colour;
    const wxString text = RecordString(record);
    // The stored text has no hash sign, so it is put back for the parser. Text that does not parse
    // gives an unset colour, the same as empty text.
    if (text.empty() || !colour.Set("#" + text) || !colour.IsOk())
        return wxColour();
    return colour;
}

// A picture written right after its marker record, outside any record.
bool WriteEmbeddedImage(wxVariantStream& records, const wxImageBlock& image, const char* key,
                        wxOutputStream& stream, wxDataOutputStream& data)
{
    // With no picture there is no marker either, and this counts as success. The reader then meets
    // no such record and keeps the picture it has.
    if (!image.IsOk() || image.GetDataSize() == 0)
        return true;
    // The marker's value is empty; its name alone tells the reader that a picture block follows.
    records.WriteString(wxString(), key);
    return image.WriteBlock(stream, data);
}

// False when the picture's bytes are not all there.
bool ReadEmbeddedImage(wxImageBlock& image, wxInputStream& stream, wxDataInputStream& data)
{
    wxUint32 type = 0;
    wxUint32 count = 0;
    std::vector<unsigned char> bytes;
    // Type, length and bytes are all read before the image is touched, so a block cut short leaves
    // the previous picture in place.
    if (!ReadCheckedUint32(data, type) || !ReadCheckedUint32(data, count) ||
        !ReadBoundedBytes(stream, count, bytes))
        return false;
    // A length of zero is valid and leaves the image without data, though its type is still set.
    image.Clear();
    if (!bytes.empty())
        image.SetData(bytes.data(), bytes.size());
    // The type is stored unsigned and goes through a signed 32-bit value, so a stored 0xFFFFFFFF
    // comes back as -1.
    image.SetImageType(static_cast<int>(static_cast<wxInt32>(type)));
    return true;
}

// Reads one group; the callback answers false when what follows its record could not be read.
template <typename Take> bool ReadGroup(wxInputStream& stream, wxDataInputStream& data, Take take)
{
    // The callback handed to ReadRecordGroup returns nothing and so cannot report a failure
    // itself. This flag remembers the first one, and the records after it are no longer passed to
    // take, because the position in the stream can no longer be relied on.
    bool followed = true;
    const bool whole = ReadRecordGroup(stream, data, [&](const wxVariant& record) {
        if (followed)
            followed = take(record);
    });
    // Both must hold: the group reached its end, and each block that followed a record was read.
    return whole && followed;
}

} // namespace

// --- Borders --------------------------------------------------------------------------------

void cdGraphicBorderStyle::Init()
{
    m_colour = wxColour(0, 0, 0);
    m_size = 2;
}

void cdGraphicBorderStyle::Copy(const cdGraphicBorderStyle& other)
{
    m_colour = other.m_colour;
    m_size = other.m_size;
}

bool cdGraphicBorderStyle::operator==(const cdGraphicBorderStyle& other) const
{
    return SameColour(m_colour, other.m_colour) && m_size == other.m_size;
}

bool cdGraphicBorderStyle::Write(wxOutputStream& stream, wxDataOutputStream& data) const
{
    wxVariantStream records(&stream, &data);
    records.WriteString(ColourText(m_colour), "border-colour");
    records.WriteLong(m_size, "border-size");
    return records.WriteEnd();
}

// Records are matched by name, so their order is free and unknown names are passed over. A field
// whose record is absent keeps its present value.
bool cdGraphicBorderStyle::Read(wxInputStream& stream, wxDataInputStream& data)
{
    return ReadGroup(stream, data, [this](const wxVariant& record) {
        const wxString name = record.GetName();
        if (name == "border-colour")
            m_colour = ColourFromRecord(record);
        else if (name == "border-size")
            m_size = RecordInt(record);
        return true;
    });
}

// --- Object styles --------------------------------------------------------------------------

void cdGraphicObjectStyle::Init()
{
    m_backgroundStyle = cdBACKGROUND_COLOUR;
    m_cachedBitmap = wxNullBitmap;
    m_backgroundImage.Clear();
    // Zero by zero is an ordinary size here, not the "unknown" mark of -1 by -1, so
    // UpdateImageSize leaves a fresh style alone until ResetImageCache is called.
    m_imageSize = wxSize(0, 0);
    m_imageFilename.clear();
    m_backgroundColour = wxColour(255, 255, 255);
    m_foregroundColour = wxColour(0, 0, 0);
    m_font = DefaultFont();
    m_capitals = false;
    m_borderMode = cdBORDER_NONE;
    m_border1.Init();
    m_border2.Init();
}

void cdGraphicObjectStyle::Copy(const cdGraphicObjectStyle& other)
{
    m_backgroundStyle = other.m_backgroundStyle;
    // The cached bitmap goes along with the copy but takes no part in operator==, since it can
    // differ between styles that are otherwise the same.
    m_cachedBitmap = other.m_cachedBitmap;
    m_backgroundImage = other.m_backgroundImage;
    m_imageSize = other.m_imageSize;
    m_imageFilename = other.m_imageFilename;
    m_backgroundColour = other.m_backgroundColour;
    m_foregroundColour = other.m_foregroundColour;
    m_font = other.m_font;
    m_capitals = other.m_capitals;
    m_borderMode = other.m_borderMode;
    m_border1.Copy(other.m_border1);
    m_border2.Copy(other.m_border2);
}

bool cdGraphicObjectStyle::operator==(const cdGraphicObjectStyle& other) const
{
    return m_backgroundStyle == other.m_backgroundStyle && m_backgroundImage == other.m_backgroundImage &&
           m_imageSize == other.m_imageSize && m_imageFilename == other.m_imageFilename &&
           SameColour(m_backgroundColour, other.m_backgroundColour) &&
           SameColour(m_foregroundColour, other.m_foregroundColour) && SameFont(m_font, other.m_font) &&
           m_capitals == other.m_capitals && m_borderMode == other.m_borderMode &&
           m_border1 == other.m_border1 && m_border2 == other.m_border2;
}

// Drops what was derived from the background picture and marks its size as unknown with -1 by -1.
// UpdateImageSize measures again only when it finds exactly this mark.
void cdGraphicObjectStyle::ResetImageCache()
{
    m_cachedBitmap = wxNullBitmap;
    m_imageSize = wxSize(-1, -1);
}

void cdGraphicObjectStyle::UpdateImageSize()
{
    // Decoding a picture is costly, so it happens only while the size is marked unknown and there
    // is data to decode.
    if (m_imageSize != wxSize(-1, -1) || !m_backgroundImage.IsOk() || m_backgroundImage.GetDataSize() == 0)
        return;
    wxImage image;
    // A picture that fails to decode leaves the mark in place, so the next call tries again.
    if (m_backgroundImage.Load(image) && image.IsOk())
        m_imageSize = wxSize(image.GetWidth(), image.GetHeight());
}

// The two borders are not part of this group. cdGraphicObject::Write puts them out after it as
// groups of their own, and its Read expects them there.
bool cdGraphicObjectStyle::Write(wxOutputStream& stream, wxDataOutputStream& data) const
{
    wxVariantStream records(&stream, &data);
    // Write the picture through the same stream pair as the records, so that its bytes land
    // between the marker and the next record.
    WriteEmbeddedImage(records, m_backgroundImage, "background-image", stream, data);
    records.WriteLong(m_imageSize.x, "background-size-x");
    records.WriteLong(m_imageSize.y, "background-size-y");
    records.WriteLong(m_backgroundStyle, "background-style");
    records.WriteString(m_imageFilename, "background-image-filename");
    records.WriteString(ColourText(m_backgroundColour), "background-colour");
    records.WriteString(ColourText(m_foregroundColour), "foreground-colour");
    records.WriteString(FontToString(m_font), "object-font");
    records.WriteLong(m_borderMode, "border-mode");
    records.WriteBool(m_capitals, "text-effect-capitals");
    return records.WriteEnd();
}

bool cdGraphicObjectStyle::Read(wxInputStream& stream, wxDataInputStream& data)
{
    return ReadGroup(stream, data, [&](const wxVariant& record) {
        const wxString name = record.GetName();
        // The block must be consumed before the next record is looked for, otherwise its bytes
        // would be taken for records. A block that is cut short makes the whole read fail.
        if (name == "background-image")
            return ReadEmbeddedImage(m_backgroundImage, stream, data);
        if (name == "background-size-x")
            m_imageSize.x = RecordInt(record);
        else if (name == "background-size-y")
            m_imageSize.y = RecordInt(record);
        else if (name == "background-style")
            m_backgroundStyle = RecordInt(record);
        else if (name == "background-image-filename")
            m_imageFilename = RecordString(record);
        else if (name == "background-colour")
            m_backgroundColour = ColourFromRecord(record);
        else if (name == "foreground-colour")
            m_foregroundColour = ColourFromRecord(record);
        else if (name == "object-font")
            m_font = FontFromString(RecordString(record));
        else if (name == "border-mode")
            m_borderMode = RecordInt(record);
        else if (name == "text-effect-capitals")
            m_capitals = RecordBool(record);
        return true;
    });
}

// --- Objects --------------------------------------------------------------------------------

void cdGraphicObject::Init()
{
    m_name.clear();
    m_horizPositionRule = cdPOSITION_ABSOLUTE;
    m_vertPositionRule = cdPOSITION_ABSOLUTE;
    m_horizSizeRule = cdPOSITION_ABSOLUTE;
    m_vertSizeRule = cdPOSITION_ABSOLUTE;
    m_x = m_y = m_width = m_height = 0;
    m_relativeTo = "<none>";
    m_style.Init();
    m_locked = false;
    m_enabled = true;
    m_type = cdOBJECT_GRAPHIC;
    m_shape = cdSHAPE_RECTANGLE;
    m_text.clear();
    m_scale = 100;
    m_cornerRadius = 10;
    m_cornerRadiusIsPercentage = true;
    m_rect = wxRect();
}

// Each persistent field has to appear in five places: Init, Copy, operator==, Write and Read. A
// field forgotten in operator== would let a change to it pass unnoticed by cdCoverDesigns'
// comparison.
void cdGraphicObject::Copy(const cdGraphicObject& other)
{
    if (&other == this)
        return;
    m_name = other.m_name;
    m_horizPositionRule = other.m_horizPositionRule;
    m_vertPositionRule = other.m_vertPositionRule;
    m_horizSizeRule = other.m_horizSizeRule;
    m_vertSizeRule = other.m_vertSizeRule;
    m_x = other.m_x;
    m_y = other.m_y;
    m_width = other.m_width;
    m_height = other.m_height;
    m_relativeTo = other.m_relativeTo;
    m_style.Copy(other.m_style);
    m_locked = other.m_locked;
    m_enabled = other.m_enabled;
    m_type = other.m_type;
    m_shape = other.m_shape;
    m_text = other.m_text;
    m_scale = other.m_scale;
    m_cornerRadius = other.m_cornerRadius;
    m_cornerRadiusIsPercentage = other.m_cornerRadiusIsPercentage;
    // The rectangle is copied and compared but has no record, so Read leaves it as it was.
    m_rect = other.m_rect;
}

bool cdGraphicObject::operator==(const cdGraphicObject& other) const
{
    return m_name == other.m_name && m_horizPositionRule == other.m_horizPositionRule &&
           m_vertPositionRule == other.m_vertPositionRule && m_horizSizeRule == other.m_horizSizeRule &&
           m_vertSizeRule == other.m_vertSizeRule && m_x == other.m_x && m_y == other.m_y &&
           m_width == other.m_width && m_height == other.m_height && m_relativeTo == other.m_relativeTo &&
           m_style == other.m_style && m_locked == other.m_locked && m_enabled == other.m_enabled &&
           m_type == other.m_type && m_shape == other.m_shape && m_text == other.m_text &&
           m_scale == other.m_scale && m_cornerRadius == other.m_cornerRadius &&
           m_cornerRadiusIsPercentage == other.m_cornerRadiusIsPercentage && m_rect == other.m_rect;
}

bool cdGraphicObject::Write(wxOutputStream& stream, wxDataOutputStream& data) const
{
    wxVariantStream records(&stream, &data);
    records.WriteString(m_name, "object-name");
    records.WriteLong(m_horizPositionRule, "object-horiz-position-style");
    records.WriteLong(m_vertPositionRule, "object-vert-position-style");
    records.WriteLong(m_horizSizeRule, "object-horiz-size-style");
    records.WriteLong(m_vertSizeRule, "object-vert-size-style");
    records.WriteLong(m_x, "object-x");
    records.WriteLong(m_y, "object-y");
    records.WriteLong(m_width, "object-width");
    records.WriteLong(m_height, "object-height");
    records.WriteString(m_relativeTo, "object-relative-to");
    records.WriteBool(m_locked, "object-locked");
    records.WriteBool(m_enabled, "object-enabled");
    records.WriteLong(m_type, "object-type");
    records.WriteLong(m_shape, "object-shape-type");
    records.WriteString(m_text, "object-text");
    records.WriteLong(m_scale, "object-scale");
    records.WriteLong(m_cornerRadius, "object-corner-radius");
    records.WriteBool(m_cornerRadiusIsPercentage, "object-corner-radius-percent");
    // Four groups follow one another: the object, its style, the first border and the second. They
    // carry no mark of which is which, so Read depends on this order. The && stops at the first
    // group that fails.
    return records.WriteEnd() && m_style.Write(stream, data) && m_style.m_border1.Write(stream, data) &&
           m_style.m_border2.Write(stream, data);
}

bool cdGraphicObject::Read(wxInputStream& stream, wxDataInputStream& data)
{
    const bool block = ReadGroup(stream, data, [this](const wxVariant& record) {
        const wxString name = record.GetName();
        if (name == "object-name")
            m_name = RecordString(record);
        else if (name == "object-horiz-position-style")
            m_horizPositionRule = RecordInt(record);
        else if (name == "object-vert-position-style")
            m_vertPositionRule = RecordInt(record);
        else if (name == "object-horiz-size-style")
            m_horizSizeRule = RecordInt(record);
        else if (name == "object-vert-size-style")
            m_vertSizeRule = RecordInt(record);
        else if (name == "object-x")
            m_x = RecordInt(record);
        else if (name == "object-y")
            m_y = RecordInt(record);
        else if (name == "object-width")
            m_width = RecordInt(record);
        else if (name == "object-height")
            m_height = RecordInt(record);
        else if (name == "object-relative-to")
            m_relativeTo = RecordString(record);
        else if (name == "object-locked")
            m_locked = RecordBool(record);
        else if (name == "object-enabled")
            m_enabled = RecordBool(record);
        else if (name == "object-type")
            m_type = RecordInt(record);
        else if (name == "object-shape-type")
            m_shape = RecordInt(record);
        else if (name == "object-text")
            m_text = RecordString(record);
        else if (name == "object-scale")
            m_scale = RecordInt(record);
        else if (name == "object-corner-radius")
            m_cornerRadius = RecordInt(record);
        else if (name == "object-corner-radius-percent")
            m_cornerRadiusIsPercentage = RecordBool(record);
        return true;
    });
    // Nothing further is read once a group fails, because the next one would start at an unknown
    // position. The object may then be partly filled, so callers discard it.
    return block && m_style.Read(stream, data) && m_style.m_border1.Read(stream, data) &&
           m_style.m_border2.Read(stream, data);
}

// --- Designs --------------------------------------------------------------------------------

cdCoverDesign::cdCoverDesign()
{
    Init();
}

// Init runs first because Copy leaves the thumbnail size and the thumbnail bitmap untouched. The
// base is built plain, so no reference data is shared with the other design.
cdCoverDesign::cdCoverDesign(const cdCoverDesign& other) : wxObject()
{
    Init();
    Copy(other);
}

cdCoverDesign::~cdCoverDesign() = default;

// Resets only the drawing defaults. Objects, names and thumbnails are left to Clear, which calls
// this first.
void cdCoverDesign::Init()
{
    m_defaultBackgroundColour = wxColour(255, 255, 255);
    m_defaultFont = DefaultFont();
    m_defaultTextColour = wxColour(0, 0, 0);
    m_outlinePen = wxPen(wxColour(128, 128, 128), 1, wxPENSTYLE_DOT);
    m_showOutlines = true;
    m_thumbnailSize = wxSize(100, 100);
}

// The design's name and custom HTML stay. CreateFromImageData relies on the former, as it sets the
// name just before calling this.
void cdCoverDesign::Clear()
{
    Init();
    m_templateFilename.clear();
    m_objects.clear();
    m_thumbnailBitmap = wxNullBitmap;
    m_thumbnailImage.Clear();
}

// The objects are cloned one by one, so neither design can change the other's. Pointers handed out
// earlier by AddObject or FindObject on this design are dangling afterwards.
void cdCoverDesign::Copy(const cdCoverDesign& other)
{
    // Without this test, copying a design onto itself would clear the very list it is about to
    // read.
    if (&other == this)
        return;
    m_objects.clear();
    for (const auto& object : other.m_objects)
        m_objects.push_back(std::make_unique<cdGraphicObject>(*object));
    m_name = other.m_name;
    m_templateFilename = other.m_templateFilename;
    m_thumbnailImage = other.m_thumbnailImage;
    m_defaultBackgroundColour = other.m_defaultBackgroundColour;
    m_defaultFont = other.m_defaultFont;
    m_defaultTextColour = other.m_defaultTextColour;
    m_showOutlines = other.m_showOutlines;
    m_outlinePen = other.m_outlinePen;
    m_customHTML = other.m_customHTML;
}

bool cdCoverDesign::operator==(const cdCoverDesign& other) const
{
    if (m_name != other.m_name || m_templateFilename != other.m_templateFilename ||
        m_thumbnailImage != other.m_thumbnailImage ||
        !SameColour(m_defaultBackgroundColour, other.m_defaultBackgroundColour) ||
        !SameFont(m_defaultFont, other.m_defaultFont) ||
        !SameColour(m_defaultTextColour, other.m_defaultTextColour) || m_showOutlines != other.m_showOutlines ||
        m_outlinePen != other.m_outlinePen || m_customHTML != other.m_customHTML ||
        m_objects.size() != other.m_objects.size())
        return false;
    // Objects are compared by position, so the same objects in a different order make a different
    // design. The sizes were found equal above, which keeps the index valid in both lists.
    for (size_t i = 0; i < m_objects.size(); ++i)
        if (*m_objects[i] != *other.m_objects[i])
            return false;
    return true;
}

// Stores a copy and returns a pointer to it, which the design owns. The pointer stays valid while
// the list grows, because the vector moves only the unique_ptrs and not the objects; it ends with
// Clear, Copy or Read.
cdGraphicObject* cdCoverDesign::AddObject(const cdGraphicObject& object)
{
    m_objects.push_back(std::make_unique<cdGraphicObject>(object));
    return m_objects.back().get();
}

cdGraphicObject* cdCoverDesign::InsertObject(const cdGraphicObject& object, size_t index)
{
    // An index past the end appends: with three objects, 9 becomes 3. Inserting beyond end() would
    // be undefined.
    if (index > m_objects.size())
        index = m_objects.size();
    return m_objects.insert(m_objects.begin() + static_cast<long>(index), std::make_unique<cdGraphicObject>(object))
        ->get();
}

cdGraphicObject* cdCoverDesign::FindObject(const wxString& name) const
{
    const int index = FindObjectIndex(name);
    return index < 0 ? nullptr : m_objects[static_cast<size_t>(index)].get();
}

// Names need not be unique. The first match in list order wins, and -1 means there is none.
int cdCoverDesign::FindObjectIndex(const wxString& name) const
{
    for (size_t i = 0; i < m_objects.size(); ++i)
        if (m_objects[i]->m_name == name)
            return static_cast<int>(i);
    return -1;
}

// The background object sets the size of the cover. A design without one is taken as 400 by 600.
wxSize cdCoverDesign::GetDesignSize() const
{
    if (const cdGraphicObject* background = FindObject(kBackgroundName))
        return wxSize(background->m_width, background->m_height);
    return wxSize(400, 600);
}

// Looks only at the enabled flag, not at position or size. An empty design answers false.
bool cdCoverDesign::HasVisibleObjects() const
{
    for (const auto& object : m_objects)
        if (object->m_enabled)
            return true;
    return false;
}

// Checks the file in steps, from existence through type and refusal to its bytes, and leaves the
// design untouched if one of them fails. The rest is left to CreateFromImageData.
bool cdCoverDesign::CreateFromImageFile(const wxString& path, const wxString& name)
{
    if (!wxFileName::FileExists(path))
        return false;
    const int type = CheckImageFileType(path, 50);
    if (type <= 0 || !PictureFileRefusal(path, type).empty())
        return false;
    const auto bytes = wxImageBlock::ReadBlockFromFile(path, static_cast<size_t>(wxFileName::GetSize(path).GetValue()));
    if (!bytes)
        return false;
    // Without a given name the design takes the file's name without folder and extension, so
    // covers/front.png gives "front".
    return CreateFromImageData(bytes->data(), bytes->size(), type, name.empty() ? wxFileName(path).GetName() : name,
                               path);
}

// Makes the design a single locked background object that holds the picture at its own pixel size,
// so a picture of 1200 by 1800 gives a design size of 1200 by 1800. The encoded bytes are kept as
// they came; decoding serves to check them and to measure the picture.
bool cdCoverDesign::CreateFromImageData(const unsigned char* bytes, size_t size, int type, const wxString& name,
                                        const wxString& sourcePath)
{
    if (!bytes || size == 0)
        return false;
    cdGraphicObject background(kBackgroundName, cdOBJECT_GRAPHIC);
    background.m_locked = true;
    background.m_style.m_backgroundImage.SetData(bytes, size);
    background.m_style.m_backgroundImage.SetImageType(type);
    wxImage image;
    {
        // Silences the image library's messages inside this block only; the caller learns of a bad
        // picture from the result.
        wxLogNull quiet;
        if (!background.m_style.m_backgroundImage.Load(image) || !image.IsOk())
            return false;
    }
    background.m_style.m_backgroundStyle = cdBACKGROUND_IMAGE;
    background.m_style.m_imageSize = wxSize(image.GetWidth(), image.GetHeight());
    background.m_style.m_imageFilename = sourcePath;
    background.m_width = image.GetWidth();
    background.m_height = image.GetHeight();
    m_name = name;
    // Everything that can fail lies behind, so the old content is given up only now.
    Clear();
    AddObject(background);
    return true;
}

// Writes one group for the design itself and then the groups of each object in list order. The
// object count stands in the first group because nothing else tells the reader where the list
// ends.
bool cdCoverDesign::Write(wxOutputStream& stream, wxDataOutputStream& data, bool includeThumbnail) const
{
    wxVariantStream records(&stream, &data);
    records.WriteString(m_name, "design-name");
    records.WriteString(m_templateFilename, "design-filename");
    records.WriteString(FontToString(m_defaultFont), "design-default-font");
    records.WriteString(ColourText(m_defaultTextColour), "design-default-text-colour");
    records.WriteString(ColourText(m_defaultBackgroundColour), "design-default-background-colour");
    records.WriteString(m_customHTML, "design-custom-html");
    records.WriteLong(static_cast<long>(m_objects.size()), "design-count");
    if (includeThumbnail)
        WriteEmbeddedImage(records, m_thumbnailImage, "design-thumbnail-image", stream, data);
    if (!records.WriteEnd())
        return false;
    for (const auto& object : m_objects)
        if (!object->Write(stream, data))
            return false;
    // The stream's own state is asked as well, so a failure that no single write reported still
    // counts.
    return stream.IsOk();
}

// Fills this design in place, so a failed read can leave it half changed. LoadTemplate and
// cdCoverDesigns::Read therefore read into a separate design first. Fields without a record keep
// their values, but the old objects are dropped even when the read fails.
bool cdCoverDesign::Read(wxInputStream& stream, wxDataInputStream& data)
{
    // Stays zero when the group has no count record, which gives a design without objects. A
    // negative count has the same effect, as the loop below then never runs.
    long count = 0;
    const bool block = ReadGroup(stream, data, [&](const wxVariant& record) {
        const wxString name = record.GetName();
        if (name == "design-thumbnail-image")
            return ReadEmbeddedImage(m_thumbnailImage, stream, data);
        if (name == "design-name")
            m_name = RecordString(record);
        else if (name == "design-filename")
            m_templateFilename = RecordString(record);
        else if (name == "design-default-font")
            m_defaultFont = FontFromString(RecordString(record));
        else if (name == "design-default-text-colour")
            m_defaultTextColour = ColourFromRecord(record);
        else if (name == "design-default-background-colour")
            m_defaultBackgroundColour = ColourFromRecord(record);
        else if (name == "design-custom-html")
            m_customHTML = RecordString(record);
        else if (name == "design-count")
            count = RecordLong(record);
        return true;
    });
    m_objects.clear();
    if (!block)
        return false;
    // Each object must arrive before the next is looked for, so a count beyond the data ends at
    // the first object that is not there.
    for (long i = 0; i < count; ++i) {
        // A new object for each round, so that a field missing from one object's records takes its
        // default and not the value of the object before.
        cdGraphicObject object;
        if (!object.Read(stream, data))
            return false;
        AddObject(object);
    }
    return true;
}

// --- Template files ---------------------------------------------------------------------------

namespace {

const char kTemplateMagic[] = "vantellecoverdesign-utf8";
// The format version 1.0 as an 80-bit extended number, most significant byte first.
const unsigned char kTemplateVersion[10] = {0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0};

} // namespace

// The file is the length of the magic in four bytes, the 24 characters of the magic, ten bytes of
// version, and then the design as Write puts it out: 38 bytes before the first record.
bool cdCoverDesign::SaveTemplate(const wxString& path, bool makeThumbnail, const wxKeywordProvider* keywords)
{
    // Must come before writing, because the thumbnail is stored inside the template.
    if (makeThumbnail)
        MakeThumbnail(m_thumbnailSize, keywords);
    // Written whole in memory first, so a design that cannot be written leaves no half file.
    wxMemoryOutputStream buffer;
    wxDataOutputStream data(buffer, wxConvUTF8);
    // The array's size includes the closing zero, which is not written; LoadTemplate subtracts it
    // in the same way.
    const wxUint32 magicLength = sizeof(kTemplateMagic) - 1;
    data.Write32(magicLength);
    buffer.Write(kTemplateMagic, magicLength);
    buffer.Write(kTemplateVersion, sizeof(kTemplateVersion));
    if (!Write(buffer, data, true))
        return false;
    // Opening for writing empties an existing file, so it waits until the design has been
    // serialised successfully.
    wxFFile file(path, "wb");
    if (!file.IsOpened())
        return false;
    std::string bytes(buffer.GetLength(), '\0');
    buffer.CopyTo(bytes.data(), bytes.size());
    // Closing is part of the result, since buffered bytes may reach the disk only then and a full
    // disk would show up here.
    return file.Write(bytes.data(), bytes.size()) == bytes.size() && file.Close();
}

bool cdCoverDesign::LoadTemplate(const wxString& path)
{
    wxFFileInputStream file(path);
    if (!file.IsOk())
        return false;
    wxDataInputStream data(file, wxConvUTF8);
    // The magic's length is read before its bytes: any other length is not a template, and an
    // absurd one from a file of another kind is never allocated.
    wxUint32 magicLength = 0;
    char magic[sizeof(kTemplateMagic) - 1] = {};
    unsigned char version[sizeof(kTemplateVersion)] = {};
    // The && keeps the reads in order and stops at the first that fails. Reading the version moves
    // the stream on to the design's first record.
    const bool isTemplate = ReadCheckedUint32(data, magicLength) && magicLength == sizeof(magic) &&
                            file.ReadAll(magic, sizeof(magic)) &&
                            std::memcmp(magic, kTemplateMagic, sizeof(magic)) == 0 &&
                            file.ReadAll(version, sizeof(version));
    // Only a wrong header gets this message here. A template that breaks off later returns false
    // without one from this method.
    if (!isTemplate) {
        wxLogError(_("Sorry, this is not a valid cover design template."));
        return false;
    }
    // Read into a copy so that a template cut short leaves this design as it was.
    cdCoverDesign design(*this);
    if (!design.Read(file, data))
        return false;
    // Copy leaves this design's thumbnail bitmap and thumbnail size as they are; the stored
    // thumbnail image is taken over.
    Copy(design);
    return true;
}

// --- The project's list -----------------------------------------------------------------------

cdCoverDesign* cdCoverDesigns::FindDesign(const wxString& name) const
{
    const int index = FindDesignIndex(name);
    return index < 0 ? nullptr : m_designs[static_cast<size_t>(index)].get();
}

// A linear search by exact name, where the first of several equal names wins. FindDesign turns the
// -1 for no match into a null pointer.
int cdCoverDesigns::FindDesignIndex(const wxString& name) const
{
    for (size_t i = 0; i < m_designs.size(); ++i)
        if (m_designs[i]->GetName() == name)
            return static_cast<int>(i);
    return -1;
}

// The list keeps its own copy and owns it. The returned pointer survives later additions, but not
// the removal of that design or a Clear, Copy or Read of the list.
cdCoverDesign* cdCoverDesigns::AddDesign(const cdCoverDesign& design)
{
    m_designs.push_back(std::make_unique<cdCoverDesign>(design));
    return m_designs.back().get();
}

bool cdCoverDesigns::RemoveDesign(size_t index)
{
    // An index past the end removes nothing, and the answer is true in that case too.
    if (index < m_designs.size())
        m_designs.erase(m_designs.begin() + static_cast<long>(index));
    return true;
}

void cdCoverDesigns::Clear()
{
    // The remembered bytes go together with the designs; they describe one particular list and
    // mean nothing without it.
    m_designs.clear();
    m_readBytes.clear();
    m_readForm.clear();
}

void cdCoverDesigns::Copy(const cdCoverDesigns& other)
{
    if (&other == this)
        return;
    m_designs.clear();
    for (const auto& design : other.m_designs)
        m_designs.push_back(std::make_unique<cdCoverDesign>(*design));
    // The remembered bytes and form travel together, so a copied list that stays unchanged also
    // writes the bytes it came from.
    m_readBytes = other.m_readBytes;
    m_readForm = other.m_readForm;
}

// Compares the designs in order and leaves out the remembered bytes, so a list that was read can
// equal one built in memory.
bool cdCoverDesigns::operator==(const cdCoverDesigns& other) const
{
    if (m_designs.size() != other.m_designs.size())
        return false;
    for (size_t i = 0; i < m_designs.size(); ++i)
        if (*m_designs[i] != *other.m_designs[i])
            return false;
    return true;
}

// Gives the list's bytes in the present format: a 32-bit count, then each design with its
// thumbnail. An empty list gives four zero bytes. Write and Read both use it, so the forms they
// compare come from the same code.
std::string cdCoverDesigns::Serialise() const
{
    wxMemoryOutputStream buffer;
    wxDataOutputStream data(buffer, wxConvUTF8);
    data.Write32(static_cast<wxUint32>(m_designs.size()));
    for (const auto& design : m_designs)
        design->Write(buffer, data, true);
    std::string bytes(buffer.GetLength(), '\0');
    if (!bytes.empty())
        buffer.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

bool cdCoverDesigns::Write(wxOutputStream& stream) const
{
    const std::string form = Serialise();
    // When the list still serialises to the form it had right after reading, the bytes that were
    // read go out again, so content the reader skipped over is not lost. The test is on content,
    // so an edit that is later undone also brings the original bytes back. A list that was not
    // read from a stream has no remembered bytes and writes its form.
    const std::string& bytes = !m_readBytes.empty() && form == m_readForm ? m_readBytes : form;
    stream.Write(bytes.data(), bytes.size());
    return stream.IsOk();
}

bool cdCoverDesigns::Read(wxInputStream& stream)
{
    // The old designs go before anything is read, so a failed read leaves an empty list and not
    // the previous one.
    Clear();
    // Reading goes through a stream that keeps what passes through it. The data stream is built on
    // this one too, so that counts, records and picture bytes are all kept in the order they were
    // read.
    KeepingInputStream keeping(stream);
    wxDataInputStream data(keeping, wxConvUTF8);
    wxUint32 count = 0;
    if (!ReadCheckedUint32(data, count))
        return false;
    for (wxUint32 i = 0; i < count; ++i) {
        cdCoverDesign design;
        if (!design.Read(keeping, data)) {
            // All or nothing: the designs read so far are dropped when a later one fails. This
            // also bounds a count larger than the data, which ends at the first design that is not
            // there.
            m_designs.clear();
            return false;
        }
        AddDesign(design);
    }
    // Set only once every design has arrived, so the bytes of a broken list are not written back.
    m_readBytes = std::move(keeping.Kept());
    // Taken from the designs just read and not from the stream, because the two can differ, for
    // example through records the reader ignores. Write compares against this form to see whether
    // something has changed.
    m_readForm = Serialise();
    return true;
}
