/*
 * Keeps a page as plain fields (size, margin, spread position, background picture, list of text
 * boxes) and moves them between storage and layout. A new page is filled from a data record or the
 * project's defaults. Saving turns the fields into named records; loading calls
 * BeginReadingRecords to clear old state, then hands records one at a time to ReadOwnRecord.
 * Record order matters for the boxes: a name opens a box, and the rectangle and text after it go
 * to the box opened last. LoadAllUnits copies the boxes into a rich-text layout for a page or half
 * of a spread.
 */
#include "documents/qbFixedLayoutDocument.h"

#include "foundation/PictureHeaders.h"
#include "foundation/wxVariantStream.h"
#include "framework/tsProjectManager.h"
#include "project/ProjectDocumentTypes.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbFixedLayoutDocumentData.h"
#include "project/qbPageSizeSettings.h"
#include "project/qbProject.h"
#include "richtextutils/wxRichTextDocumentMetadata.h"

#include <wx/base64.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextxml.h>
#include <wx/sstream.h>
#include <wx/tokenzr.h>

#include <algorithm>

// The document is created through its class info, which the template passes on, so its constructor
// must stay callable without arguments.
wxIMPLEMENT_DYNAMIC_CLASS(qbFixedLayoutDocument, qbRichTextScrap);
wxIMPLEMENT_CLASS(qbFixedLayoutDocumentTemplate, tsRichTextDocumentTemplate);

namespace {

// Writer and reader share these names. Changing one leaves the matching records of stored pages
// unrecognised.
const wxChar kShapeName[] = wxT("fixed-layout-shape-name");
const wxChar kShapeRect[] = wxT("fixed-layout-shape-rect");
const wxChar kShapeText[] = wxT("fixed-layout-shape-text");
const wxChar kBackgroundKind[] = wxT("fixed-layout-background-kind");
const wxChar kBackgroundSize[] = wxT("fixed-layout-background-size");
const wxChar kBackgroundFile[] = wxT("fixed-layout-background-file");
// The picture's toolkit type, a colon, and its bytes in base64: the records are text.
const wxChar kBackgroundImage[] = wxT("fixed-layout-background-image");

} // namespace

namespace {

wxString BlockAsText(const wxImageBlock& block)
{
    return wxString::Format("%d:", block.GetImageType()) + wxBase64Encode(block.GetData(), block.GetDataSize());
}

// Reverses BlockAsText. The text "15:AAEC" gives type 15 and the three bytes 0, 1, 2. The block is
// changed only after both the type and the bytes have been accepted.
bool BlockFromText(wxImageBlock& block, const wxString& text)
{
    long type = 0;
    // BeforeFirst returns the whole text when there is no colon, so a bare number would pass as a
    // type without the second test.
    if (!text.BeforeFirst(':').ToLong(&type) || !text.Contains(":"))
        return false;
    wxMemoryBuffer bytes = wxBase64Decode(text.AfterFirst(':'));
    if (bytes.GetDataLen() == 0)
        return false;
    block.SetData(bytes.GetData(), bytes.GetDataLen());
    block.SetImageType(static_cast<int>(type));
    return true;
}

wxString TextAsXml(wxRichTextBuffer& buffer)
{
    wxRichTextXMLHandler handler;
    wxStringOutputStream stream(nullptr, wxConvUTF8);
    handler.SaveFile(&buffer, stream);
    return stream.GetString();
}

// The buffer is emptied before loading, so its former text is gone even when false is returned;
// ReadOwnRecord then resets it once more to drop a half-read text.
bool TextFromXml(wxRichTextBuffer& buffer, const wxString& xml)
{
    wxRichTextXMLHandler handler;
    wxStringInputStream stream(xml);
    buffer.ResetAndClearCommands();
    return handler.LoadFile(&buffer, stream);
}

// Accepts a number stored either as a long or as text; text that holds no number gives 0.
long AsLong(const wxVariant& record)
{
    if (record.GetType() == wxT("long"))
        return record.GetLong();
    long value = 0;
    record.GetString().ToLong(&value);
    return value;
}

} // namespace

qbFixedLayoutRichTextShape::qbFixedLayoutRichTextShape()
{
    // The reset leaves one empty paragraph in the buffer, so a new box without text still passes
    // the child count test in LoadAllUnits.
    m_buffer.ResetAndClearCommands();
}

qbFixedLayoutDocument::qbFixedLayoutDocument(const wxString& title) : qbRichTextScrap(title), m_properties(wxString())
{
    SetTypeName(wxT("fixed-layout-section-document"));
    SetIconName(wxT("fixedlayout"));
}

qbFixedLayoutDocument::~qbFixedLayoutDocument() = default;

// The local defaults serve when the creator passes no page record. Without a project they keep the
// values their own constructor gave them.
bool qbFixedLayoutDocument::InitialiseNew(int flags, wxObject* data)
{
    qbFixedLayoutDocumentData defaults;
    auto* record = wxDynamicCast(data, qbFixedLayoutDocumentData);
    if (!record) {
        if (auto* project = wxDynamicCast(GetProject(), qbProject))
            project->InitFixedLayoutPageData(defaults);
        record = &defaults;
    }
    // Both sides must be positive; otherwise the page keeps the size it had, which is -1 by -1 for
    // a fresh document.
    if (record->m_pageWidth > 0 && record->m_pageHeight > 0)
        m_pageSize = wxSize(record->m_pageWidth, record->m_pageHeight);
    m_margin = record->m_margin;
    m_pageType = record->m_pageType;
    if (record->m_backgroundImage.IsOk()) {
        wxImage picture;
        // Decoding first supplies the pixel size for the background; a block that does not decode
        // leaves the new page without one, and creation goes on.
        if (DecodeMeasuredBlock(record->m_backgroundImage, picture))
            SetBackgroundImageBlock(record->m_backgroundImage, picture.GetSize());
    }
    m_properties.m_established = true;
    return qbRichTextScrap::InitialiseNew(flags, data);
}

bool qbFixedLayoutDocument::GetPageScale(const qbBuildConfiguration* configuration, double& scale,
                                         double& printedScale)
{
    if (!configuration)
        return false;
    long pixels = 0;
    // Text that is no number, zero, a negative or a value above 1000000 falls back to 1000 pixels,
    // which also keeps the divisions below from dividing by zero.
    if (!configuration->GetString("Page width").Strip(wxString::both).ToLong(&pixels) || pixels <= 0 ||
        pixels > 1000000)
        pixels = 1000;
    wxRichTextDocumentMetadata page;
    ApplyConfigurationPageSetup(page, *configuration);
    double width = 0, height = 0;
    page.SubtractPageMargins(width, height);
    if (!(width > 0))
        width = 21;
    long dpi = configuration->GetLong("Dots per inch");
    if (dpi <= 0 || dpi > 10000)
        dpi = 96;
    // With a width of 21, 1000 pixels and 96 dots per inch, scale is 2100 / 1000 = 2.1. The page's
    // own width is 1000 * 254 / 96, about 2646 tenths of a millimetre, so printedScale is about
    // 0.79.
    scale = width * 100 / pixels;
    printedScale = width * 100 / (pixels * 254.0 / dpi);
    return true;
}

// Rebuilds the box from scratch: picks the shapes of the wanted half, sorts them, and copies each
// one's text into a positioned box. The shapes themselves stay unchanged, and the new objects
// belong to the layout box they are appended to.
bool qbFixedLayoutDocument::LoadAllUnits(wxRichTextParagraphLayoutBox* box, int page)
{
    if (!box)
        return false;
    box->DeleteChildren();
    const int halves = GetPagesPerSpread();
    // Zero means the page is not split; then the page argument has no effect and all shapes are
    // taken at their stored positions.
    const int halfWidth = halves > 1 && m_pageSize.x > 0 ? m_pageSize.x / 2 : 0;
    std::vector<qbFixedLayoutRichTextShape*> shapes;
    for (const auto& shape : m_shapes) {
        // The centre decides the half, so a box across the fold appears once. On a page 1000 wide,
        // a box at x 450 with width 120 has its centre at 510 and goes to the right half, where
        // its left edge becomes 450 - 500 = -50.
        const int centre = shape->m_rect.x + shape->m_rect.width / 2;
        if (halfWidth > 0 && (centre >= halfWidth) != (page > 0))
            continue;
        if (shape->m_buffer.GetChildCount() > 0)
            shapes.push_back(shape.get());
    }
    // Top to bottom, then left to right: the order a reader takes the boxes in.
    std::stable_sort(shapes.begin(), shapes.end(), [](const qbFixedLayoutRichTextShape* a, const qbFixedLayoutRichTextShape* b) {
        // Boxes with the same top left corner keep their stored order, because the sort is stable.
        return a->m_rect.y != b->m_rect.y ? a->m_rect.y < b->m_rect.y : a->m_rect.x < b->m_rect.x;
    });
    wxRichTextAttr paragraphStyle;
    paragraphStyle.SetParagraphStyleName("Normal");
    // Every box of the page hangs from the page's one paragraph and is placed from its top left
    // corner, as the page shows it; the boxes keep the reading order.
    wxRichTextParagraph* paragraph = nullptr;
    for (qbFixedLayoutRichTextShape* shape : shapes) {
        if (!paragraph) {
            paragraph = new wxRichTextParagraph(box, &paragraphStyle);
            box->AppendChild(paragraph);
        }
        auto* textBox = new wxRichTextBox(paragraph);
        textBox->DeleteChildren();
        // The base class's Copy is named because the source is a buffer, not a text box. It also
        // replaces the attributes, so the size and position must be set after it.
        textBox->wxRichTextParagraphLayoutBox::Copy(shape->m_buffer);
        wxTextBoxAttr& geometry = textBox->GetAttributes().GetTextBoxAttr();
        // At least one pixel is kept, so that a box read without a proper rectangle still has a
        // width and height.
        geometry.GetWidth().SetValue(std::max(1, shape->m_rect.width), wxTEXT_ATTR_UNITS_PIXELS);
        geometry.GetHeight().SetValue(std::max(1, shape->m_rect.height), wxTEXT_ATTR_UNITS_PIXELS);
        geometry.GetPosition().GetLeft().SetValue(shape->m_rect.x - (page > 0 ? halfWidth : 0),
                                                  wxTEXT_ATTR_UNITS_PIXELS);
        geometry.GetPosition().GetTop().SetValue(shape->m_rect.y, wxTEXT_ATTR_UNITS_PIXELS);
        geometry.GetPosition().GetLeft().SetPosition(wxTEXT_BOX_ATTR_POSITION_RELATIVE);
        geometry.GetPosition().GetTop().SetPosition(wxTEXT_BOX_ATTR_POSITION_RELATIVE);
        paragraph->AppendChild(textBox);
    }
    // A page without text is still a page.
    if (box->GetChildCount() == 0)
        box->AppendChild(new wxRichTextParagraph(box, &paragraphStyle));
    // Children were appended directly, which does not keep the text ranges up to date; they have
    // to be renumbered before the box is laid out.
    box->UpdateRanges();
    box->Invalidate(wxRICHTEXT_ALL);
    return true;
}

// The answer depends on the project's current configuration, so it can change between calls while
// the page itself stays the same.
int qbFixedLayoutDocument::GetPagesPerSpread()
{
    auto* project = wxDynamicCast(GetProject(), qbProject);
    qbBuildConfiguration* configuration = project ? project->GetCurrentConfiguration() : nullptr;
    return configuration && configuration->GetString("Pages per spread") == "Two" &&
                   m_pageType == qbFixedLayoutDocumentData::DoublePageSpread
               ? 2
               : 1;
}

// The returned pointer stays owned by the document. It remains valid while further boxes are
// added, since the list holds pointers and only those move when it grows.
qbFixedLayoutRichTextShape* qbFixedLayoutDocument::AddTextShape(const wxString& name, const wxRect& rect)
{
    m_shapes.push_back(std::make_unique<qbFixedLayoutRichTextShape>());
    m_shapes.back()->m_name = name;
    m_shapes.back()->m_rect = rect;
    SetModified(true);
    return m_shapes.back().get();
}

bool qbFixedLayoutDocument::SetBackgroundImage(const wxImage& image, const wxString& fileName)
{
    wxImageBlock block;
    wxImage picture;
    // An existing file takes precedence over the image. If that file cannot be read as a picture
    // the call fails and does not fall back to the image.
    if (!fileName.empty() && wxFileName::FileExists(fileName)) {
        if (!block.MakeImageBlock(fileName, GetImageTypeFromExtension(fileName), picture, false) ||
            !DecodeMeasuredBlock(block, picture))
            return false;
    } else if (image.IsOk()) {
        if (!block.MakeImageBlockFromConstImage(image, wxBITMAP_TYPE_PNG, 80))
            return false;
        picture = image;
    } else {
        return false;
    }
    // The fields are set only after every check has passed, so a failed call leaves the former
    // background in place.
    m_backgroundImage = block;
    m_backgroundKind = wxT("Bitmap");
    m_backgroundSize = m_pageSize;
    m_backgroundFileName = fileName;
    SetModified(true);
    return true;
}

bool qbFixedLayoutDocument::SetBackgroundImageBlock(const wxImageBlock& block, const wxSize& size)
{
    wxImage picture;
    if (!DecodeMeasuredBlock(block, picture))
        return false;
    m_backgroundImage = block;
    m_backgroundKind = wxT("Bitmap");
    // Both sides of the given size must be positive; 0 by 300, for example, is replaced as a whole
    // by the picture's pixel size.
    m_backgroundSize = size.x > 0 && size.y > 0 ? size : picture.GetSize();
    SetModified(true);
    return true;
}

// The picture is decoded anew on each call, so a caller that needs it repeatedly does better to
// keep the result.
wxImage qbFixedLayoutDocument::GetBackgroundPicture() const
{
    wxImage picture;
    if (HasBackgroundImage())
        DecodeMeasuredBlock(m_backgroundImage, picture);
    return picture;
}

void qbFixedLayoutDocument::WriteRecordsBeforeContent(wxVariantStream& records)
{
    m_properties.WriteProperties(*records.GetOutputStream(), *records.GetDataOutputStream());
    records.WriteLong(m_pageType, wxT("fixed-layout-page-type"));
    records.WriteLong(m_pageSize.x, wxT("fixed-layout-page-width"));
    records.WriteLong(m_pageSize.y, wxT("fixed-layout-page-height"));
    records.WriteLong(m_margin, wxT("fixed-layout-page-margin"));
    // A page without a background writes none of these records, which is why BeginReadingRecords
    // has to clear the background fields itself.
    if (HasBackgroundImage()) {
        records.WriteString(m_backgroundKind, kBackgroundKind);
        records.WriteString(wxString::Format("%d,%d", m_backgroundSize.x, m_backgroundSize.y), kBackgroundSize);
        records.WriteStringIfNotEmpty(m_backgroundFileName, kBackgroundFile);
        records.WriteString(BlockAsText(m_backgroundImage), kBackgroundImage);
    }
    m_properties.m_pageRegions.Write(records);
    // The name must come first for each box, even when it is empty, because reading it is what
    // creates the box. The list order is stored as well and comes back unchanged.
    for (const auto& shape : m_shapes) {
        records.WriteString(shape->m_name, kShapeName);
        records.WriteString(wxString::Format("%d,%d,%d,%d", shape->m_rect.x, shape->m_rect.y, shape->m_rect.width,
                                             shape->m_rect.height),
                            kShapeRect);
        records.WriteString(TextAsXml(shape->m_buffer), kShapeText);
    }
}

// Clears what a stored page may leave out, so that reading into a used document does not mix old
// boxes or pictures with new ones. Page type, size and margin keep their values until a record
// replaces them.
void qbFixedLayoutDocument::BeginReadingRecords()
{
    m_properties.m_advancedProperties.Clear();
    // A page stored before it had regions of its own inherits the project's.
    m_properties.m_pageRegions.SetDefaults();
    m_shapes.clear();
    m_backgroundImage.Clear();
    m_backgroundKind.clear();
    m_backgroundSize = wxSize(-1, -1);
    m_backgroundFileName.clear();
}

// Returns true when the record was consumed, even if its value was unusable, and false when the
// name is not one of the page's. The section properties and page regions get the first look at
// each record.
bool qbFixedLayoutDocument::ReadOwnRecord(const wxVariant& record)
{
    if (m_properties.ReadProperty(record) || m_properties.m_pageRegions.ReadProperty(record))
        return true;
    const wxString name = record.GetName();
    if (name == wxT("fixed-layout-page-type")) {
        const long type = AsLong(record);
        // A type outside the known range becomes 0, so the rest of the code meets only valid page
        // positions.
        m_pageType = type >= 0 && type <= qbFixedLayoutDocumentData::BlankPage ? static_cast<int>(type) : 0;
    } else if (name == wxT("fixed-layout-page-width")) {
        m_pageSize.x = static_cast<int>(AsLong(record));
    } else if (name == wxT("fixed-layout-page-height")) {
        m_pageSize.y = static_cast<int>(AsLong(record));
    } else if (name == wxT("fixed-layout-page-margin")) {
        m_margin = static_cast<int>(AsLong(record));
    } else if (name == kBackgroundKind) {
        m_backgroundKind = record.GetString();
    } else if (name == kBackgroundSize) {
        long width = -1;
        long height = -1;
        record.GetString().BeforeFirst(',').ToLong(&width);
        record.GetString().AfterFirst(',').ToLong(&height);
        m_backgroundSize = wxSize(static_cast<int>(width), static_cast<int>(height));
    } else if (name == kBackgroundFile) {
        m_backgroundFileName = record.GetString();
    } else if (name == kBackgroundImage) {
        // A damaged picture leaves the page without a background rather than failing the page.
        if (!BlockFromText(m_backgroundImage, record.GetString()))
            m_backgroundImage.Clear();
    } else if (name == kShapeName) {
        m_shapes.push_back(std::make_unique<qbFixedLayoutRichTextShape>());
        m_shapes.back()->m_name = record.GetString();
    } else if (name == kShapeRect || name == kShapeText) {
        // A place or text without the name that starts its box belongs to no box.
        if (m_shapes.empty())
            return true;
        qbFixedLayoutRichTextShape& shape = *m_shapes.back();
        if (name == kShapeText) {
            if (!TextFromXml(shape.m_buffer, record.GetString()))
                shape.m_buffer.ResetAndClearCommands();
        } else {
            // The order is x, y, width, height, as written. Numbers that are absent stay 0, so
            // "10,20" gives a box at 10, 20 without size, and anything after the fourth number is
            // ignored.
            wxArrayString parts = wxSplit(record.GetString(), ',', 0);
            long values[4] = {0, 0, 0, 0};
            for (size_t i = 0; i < parts.size() && i < 4; ++i)
                parts[i].ToLong(&values[i]);
            shape.m_rect = wxRect(static_cast<int>(values[0]), static_cast<int>(values[1]),
                                  static_cast<int>(values[2]), static_cast<int>(values[3]));
        }
    } else {
        return false;
    }
    return true;
}

// The type name here must match the one set in the document's constructor and the one the factory
// is registered under. The null argument leaves the template without a view class.
qbFixedLayoutDocumentTemplate::qbFixedLayoutDocumentTemplate()
    : tsRichTextDocumentTemplate(CLASSINFO(qbFixedLayoutDocument), nullptr, wxT("Fixed layout page document"),
                                 wxT("fixed-layout-section-document"), wxT("flp"))
{
}

namespace {

tsDocumentTemplate* MakeFixedLayoutTemplate()
{
    return new qbFixedLayoutDocumentTemplate;
}

} // namespace

void InstallFixedLayoutDocumentType()
{
    SetDocumentTemplateFactory(wxT("fixed-layout-section-document"), MakeFixedLayoutTemplate);
}
