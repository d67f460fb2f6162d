/*
 * Implements a rich text field that can carry a picture and show it in place of the field's usual
 * look. Drawing and layout arrive at the field, which asks its registered field type; the type
 * checks whether the picture is to be shown and either calls back into the field's image methods
 * or uses the special-object behaviour. The image methods share a cached bitmap, the picture's
 * original size and a cache state: layout works out a pixel size and fills the cache, and drawing
 * uses what layout left there. XML import and export carry the picture and the named data items as
 * hexadecimal text.
 */
#include "richtextutils/templates/wxRichTextImageField.h"

#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/templates/TemplateHelpers.h"

#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/module.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextxml.h>
#include <wx/sstream.h>
#include <wx/xml/xml.h>

#include <algorithm>

// The field class can be created by its name, which the XML node registration at the end of the
// file depends on. The field type has run-time class information only, so it cannot be created
// that way.
wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextImageField, wxRichTextField);
wxIMPLEMENT_CLASS(wxRichTextFieldTypeOptionalImage, wxRichTextFieldTypeSpecialObject);

namespace {

// Used on import when the "imagetype" attribute is absent or outside 1 to 50.
const wxBitmapType kDefaultImageType = wxBITMAP_TYPE_PNG;

// The content of an element's last text child; a CDATA child counts too.
wxString LastTextOf(const wxXmlNode* node)
{
    // Each text child replaces the one before it, so nothing is joined together; a node without
    // text gives an empty string.
    wxString text;
    for (const wxXmlNode* child = node->GetChildren(); child; child = child->GetNext())
        if (child->GetType() == wxXML_TEXT_NODE || child->GetType() == wxXML_CDATA_SECTION_NODE)
            text = child->GetContent();
    return text;
}

// The image block in the toolkit's hexadecimal form.
wxString BlockToHex(const wxRichTextImageBlock& block)
{
    // An empty block gives an empty string, so exporters still write a data element and import
    // reads it back as no picture.
    if (!block.IsOk() || block.GetDataSize() == 0)
        return wxString();
    wxStringOutputStream hex;
    // WriteHex is not a const method in wxWidgets, hence the cast on a block that callers pass as
    // const.
    const_cast<wxRichTextImageBlock&>(block).WriteHex(hex);
    return hex.GetString();
}

// The box part of attributes: float, size and the box model.
void ResetBox(wxRichTextAttr& attributes)
{
    wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    // SetFloatMode also sets the float flag, so the flag has to be removed after it. In the other
    // order the attributes would still claim an explicit float mode.
    box.SetFloatMode(wxTEXT_BOX_ATTR_FLOAT_NONE);
    box.RemoveFlag(wxTEXT_BOX_ATTR_FLOAT);
    box.GetSize().Reset();
    box.GetMinSize().Reset();
    box.GetMaxSize().Reset();
    box.GetMargins().Reset();
    box.GetPadding().Reset();
    box.GetBorder().Reset();
}

} // namespace

wxRichTextImageField::wxRichTextImageField(const wxString& fieldType, wxRichTextObject* parent)
    : wxRichTextField(fieldType, parent)
{
}

void wxRichTextImageField::Copy(const wxRichTextImageField& other)
{
    wxRichTextField::Copy(other);
    m_imageBlock = other.m_imageBlock;
    // The bitmap is shared, not rendered again: a later layout at another size makes a new one for
    // this copy only.
    m_imageCache = other.m_imageCache;
    // The original size goes with the shared bitmap. Without it the copy's first layout would
    // decode the picture again, even at an unchanged size.
    m_originalSize = other.m_originalSize;
    m_cacheState = other.m_cacheState;
    m_data = other.m_data;
}

wxString wxRichTextImageField::GetData(const wxString& name) const
{
    // Names match exactly, including case. An unknown name and an item holding an empty value both
    // come back as an empty string.
    for (const auto& entry : m_data)
        if (entry.first == name)
            return entry.second;
    return wxString();
}

void wxRichTextImageField::SetData(const wxString& value, const wxString& name)
{
    // Replacing in place keeps each name unique and keeps the order in which names were first
    // added, which is also the order of export. Setting an empty value keeps the entry, but the
    // exporters skip it.
    for (auto& entry : m_data) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    m_data.emplace_back(name, value);
}

// Reads the attributes saved in the "Attributes" property, not the ones in effect on the object.
// This name hides the inherited GetAttributes, so code in this class that wants the live
// attributes has to write wxRichTextField::GetAttributes(). A null object or an absent property
// gives default attributes.
wxRichTextAttr wxRichTextImageField::GetAttributes(const wxRichTextObject* object)
{
    if (!object)
        return wxRichTextAttr();
    const wxString stored = object->GetProperties().GetPropertyString("Attributes");
    return stored.empty() ? wxRichTextAttr() : AttributesFromBinaryString(stored);
}

// Changes the property alone; the live attributes follow when UpdateAttributes runs. A null object
// is ignored.
void wxRichTextImageField::StoreAttributes(wxRichTextObject* object, const wxRichTextAttr& attributes)
{
    if (object)
        object->GetProperties().SetProperty("Attributes", AttributesToBinaryString(attributes));
}

void wxRichTextImageField::UpdateAttributes()
{
    wxRichTextAttr attributes = GetAttributes(this);
    // Float, size and box settings are dropped from the live copy only. The stored property keeps
    // them, so another call after a picture has been added brings them back.
    if (!HasImageData())
        ResetBox(attributes);
    SetAttributes(attributes);
}

bool wxRichTextImageField::ShowsImage() const
{
    // Both conditions are needed: the property must be exactly "true", and there must be picture
    // data. A field with a picture but another property value is laid out and drawn as an ordinary
    // special object.
    return GetProperties().GetPropertyString("ShowImage") == "true" && HasImageData();
}

bool wxRichTextImageField::IsFloatable() const
{
    // Depends on the data alone, so a field whose picture is present but not shown can still
    // float.
    return HasImageData();
}

bool wxRichTextImageField::IsFloating() const
{
    const wxTextBoxAttr& box = wxRichTextField::GetAttributes().GetTextBoxAttr();
    // An explicit "none" counts as not floating, the same as no float mode at all.
    return box.HasFloatMode() && box.GetFloatMode() != wxTEXT_BOX_ATTR_FLOAT_NONE;
}

int wxRichTextImageField::GetFloatDirection() const
{
    return wxRichTextField::GetAttributes().GetTextBoxAttr().GetFloatMode();
}

wxTextAttrSize wxRichTextImageField::GetNaturalSize() const
{
    wxTextAttrSize size;
    // Gives the size of the cached bitmap, which is the size after scaling and not the original
    // size. With nothing shown or cached, the result has no dimensions set.
    if (ShowsImage() && m_imageCache.IsOk()) {
        size.GetWidth().SetValue(m_imageCache.GetWidth(), wxTEXT_ATTR_UNITS_PIXELS);
        size.GetHeight().SetValue(m_imageCache.GetHeight(), wxTEXT_ATTR_UNITS_PIXELS);
    }
    return size;
}

void wxRichTextImageField::ResetImageCache()
{
    m_imageCache = wxBitmap();
    // A size below 1 makes LoadImageCache decode the block again. The image block itself is
    // untouched.
    m_originalSize = wxSize(-1, -1);
    m_cacheState = CacheUnloaded;
}

wxBitmap wxRichTextImageField::MakePlaceholderBitmap()
{
    wxImage picture(24, 24);
    const wxColour dark("#7E97A9");
    const wxColour light("#EBEBFF");
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 24; ++x) {
            // Squares are 6 pixels wide: (0,0) gives 0 and is dark, (6,0) gives 1 and is light,
            // (6,6) gives 2 and is dark again.
            const wxColour& colour = ((x / 6) + (y / 6)) % 2 == 0 ? dark : light;
            picture.SetRGB(x, y, colour.Red(), colour.Green(), colour.Blue());
        }
    }
    return wxBitmap(picture);
}

void wxRichTextImageField::SetPlaceholder(int state)
{
    m_imageCache = MakePlaceholderBitmap();
    // The placeholder's 24 by 24 counts as a known original size, so LoadImageCache sizes from it
    // instead of decoding first, until the cache is reset or CacheBitmap loads the picture.
    m_originalSize = m_imageCache.GetSize();
    m_cacheState = state;
}

bool wxRichTextImageField::Draw(wxDC& dc, wxRichTextDrawingContext& context, const wxRichTextRange& range,
                                const wxRichTextSelection& selection, const wxRect& rect, int descent,
                                int style)
{
    // A hidden field reports success, so the caller does not treat it as a failed draw.
    if (!IsShown())
        return true;
    wxRichTextFieldType* fieldType = wxRichTextBuffer::FindFieldType(GetFieldType());
    if (fieldType && fieldType->Draw(this, dc, context, range, selection, rect, descent, style))
        return true;
    // Reached when the type is not registered or declines to draw; the field then draws as a plain
    // paragraph box without guidelines.
    return wxRichTextParagraphLayoutBox::Draw(dc, context, range, selection, rect, descent,
                                              style & ~wxRICHTEXT_DRAW_GUIDELINES);
}

bool wxRichTextImageField::Layout(wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect,
                                  const wxRect& parentRect, int style)
{
    wxRichTextFieldType* fieldType = wxRichTextBuffer::FindFieldType(GetFieldType());
    // LayoutImage returns false when the picture cannot be loaded, and the field is then laid out
    // as a paragraph box.
    if (fieldType && fieldType->Layout(this, dc, context, rect, parentRect, style))
        return true;
    return wxRichTextParagraphLayoutBox::Layout(dc, context, rect, parentRect, style);
}

// Finds the pixel size for the picture and makes the bitmap for it. The size comes from the
// original dimensions, then the own width, the width limits, the own height and the own maximum
// height, in that order. Without image data it returns false and leaves the size argument alone.
bool wxRichTextImageField::LoadImageCache(wxDC& dc, wxRichTextDrawingContext& context, wxSize& size,
                                          bool reset, const wxSize& parentSize)
{
    if (!HasImageData()) {
        m_cacheState = CacheBad;
        return false;
    }
    // The quick way out is closed during layout, because the space or the box attributes may have
    // changed and the size must be worked out again.
    if (m_imageCache.IsOk() && !reset && !context.GetLayingOut()) {
        size = m_imageCache.GetSize();
        return true;
    }
    if (!context.GetImagesEnabled()) {
        // An existing bitmap is kept while images are disabled. The original size is not set here,
        // so a picture not yet decoded is still decoded by a layout after images are enabled.
        if (reset || !m_imageCache.IsOk()) {
            m_imageCache = MakePlaceholderBitmap();
            m_cacheState = CacheLoaded;
        }
        size = m_imageCache.GetSize();
        return true;
    }

    const wxRichTextAttr box = GetBoxAttributes();
    wxImage picture;
    // Decoding happens here only on a reset or while the original size is unknown. Otherwise the
    // local picture stays invalid and CacheBitmap decodes it only if a bitmap of another size is
    // needed.
    if (reset || m_originalSize.x < 1 || m_originalSize.y < 1) {
        m_imageCache = wxBitmap();
        m_cacheState = CacheUnloaded;
        if (!m_imageBlock.Load(picture) || !picture.IsOk()) {
            SetPlaceholder(CacheBad);
            // The placeholder's size is handed out even though the result is false.
            size = m_imageCache.GetSize();
            return false;
        }
        m_originalSize = picture.GetSize();
    }

    int width = m_originalSize.x;
    int height = m_originalSize.y;

    // Without a size from the caller, the last laid-out size of the object two levels up stands in
    // for the available space.
    wxSize space = parentSize;
    if (space == wxDefaultSize && GetParent() && GetParent()->GetParent())
        space = GetParent()->GetParent()->GetCachedSize();
    int parentWidth = 0;
    int parentHeight = 0;
    // Stays -1 when there is no known space or no buffer, meaning that the surroundings set no
    // width limit.
    int maxWidth = -1;
    wxRichTextBuffer* buffer = GetBuffer();
    if (space != wxDefaultSize && buffer) {
        if (wxRichTextObject* grandparent = GetParent() ? GetParent()->GetParent() : nullptr) {
            wxRect margin(wxPoint(0, 0), space), border, content, padding, outline;
            // Given an outer rectangle, GetBoxRects works inwards, so the space shrinks by the
            // container's margins, border and padding.
            wxRichTextObject::GetBoxRects(dc, buffer, grandparent->GetAttributes(), margin, border, content,
                                          padding, outline);
            space = content.GetSize();
        }
        // The field's own box extras, from the content left inside a 100 by 100 box.
        wxRect margin(0, 0, 100, 100), border, inner, padding, outline;
        wxRichTextObject::GetBoxRects(dc, buffer, box, margin, border, inner, padding, outline);
        // With 5 pixels of margin on each side the inner width is 90, so the extra is 10, and a
        // space of 500 leaves 490 for the picture.
        const int extraWidth = 100 - inner.GetWidth();
        const int extraHeight = 100 - inner.GetHeight();
        // The available size is held at 100 or more, so a very narrow container does not squeeze
        // the picture below that.
        parentWidth = std::max(100, space.x - extraWidth);
        parentHeight = std::max(100, space.y - extraHeight);
        maxWidth = parentWidth;
    }

    const double scale = buffer ? buffer->GetScale() : 1.0;
    // Percentage dimensions are taken from this parent size.
    wxTextAttrDimensionConverter converter(dc, scale, wxSize(parentWidth, parentHeight));
    const auto pixels = [&](const wxTextAttrDimension& dimension, int direction) {
        // Zero stands for "not set", which is why the callers below test for at least 1.
        if (!dimension.IsValid() || dimension.GetValue() <= 0)
            return 0;
        return converter.GetPixels(dimension, direction);
    };
    const wxTextBoxAttr& boxAttr = box.GetTextBoxAttr();
    const int ownWidth = pixels(boxAttr.GetWidth(), wxHORIZONTAL);
    if (ownWidth >= 1)
        width = ownWidth;
    const int ownMaxWidth = pixels(boxAttr.GetMaxSize().GetWidth(), wxHORIZONTAL);
    if (ownMaxWidth > 0 && (maxWidth < 0 || ownMaxWidth < maxWidth))
        maxWidth = ownMaxWidth;
    // For an 800 by 600 picture with 490 available, the width becomes 490 and the height 600 * 490
    // / 800 = 367.5, cut to 367.
    if (maxWidth > 0 && maxWidth < width)
        width = maxWidth;
    if (width != m_originalSize.x)
        height = static_cast<int>(static_cast<float>(m_originalSize.y) * static_cast<float>(width) /
                                  static_cast<float>(m_originalSize.x));
    const int ownHeight = pixels(boxAttr.GetHeight(), wxVERTICAL);
    // An own height replaces the height found so far, and when it differs from the original height
    // the width is recomputed from the original proportions. A height of 300 for an 800 by 600
    // picture gives a width of 400.
    if (ownHeight >= 1) {
        height = ownHeight;
        if (height != m_originalSize.y)
            width = static_cast<int>(static_cast<float>(m_originalSize.x) * static_cast<float>(height) /
                                     static_cast<float>(m_originalSize.y));
    }
    const int ownMaxHeight = pixels(boxAttr.GetMaxSize().GetHeight(), wxVERTICAL);
    // The height limit comes last and scales both sides: a limit of 150 on that 400 by 300 result
    // gives 200 by 150.
    if (ownMaxHeight > 0 && ownMaxHeight < height) {
        if (ownMaxHeight != m_originalSize.y)
            width = static_cast<int>(static_cast<float>(m_originalSize.x) * static_cast<float>(ownMaxHeight) /
                                     static_cast<float>(m_originalSize.y));
        height = ownMaxHeight;
    }
    // Cutting off fractions can give 0: a 1000 by 2 picture at width 100 has a height of 0.2. A
    // bitmap needs at least one pixel each way.
    width = std::max(1, width);
    height = std::max(1, height);
    size = wxSize(width, height);
    bool changed = false;
    return CacheBitmap(picture, size, context.GetDelayedImageLoading(), changed);
}

// Makes the cached bitmap match the given size and reports through the last argument whether it
// had to be replaced. The picture may be passed in undecoded; it is then read from the image block
// on demand.
bool wxRichTextImageField::CacheBitmap(wxImage picture, const wxSize& size, bool delayed, bool& changed)
{
    if (m_imageCache.IsOk() && m_imageCache.GetSize() == size) {
        changed = false;
    } else {
        changed = true;
        // Delayed loading drops the old bitmap but still succeeds, so layout can go on with the
        // computed size. Until a later call without the delay makes the bitmap, DrawImage shows a
        // grey outline.
        if (delayed) {
            m_imageCache = wxBitmap();
            m_cacheState = CacheUnloaded;
            return true;
        }
        // The block is decoded only when the caller did not already do so.
        if (!picture.IsOk() && (!m_imageBlock.Load(picture) || !picture.IsOk())) {
            SetPlaceholder(CacheBad);
            return false;
        }
        // Recorded again because a placeholder may have left its own size here.
        m_originalSize = picture.GetSize();
        if (picture.GetSize() == size) {
            m_imageCache = wxBitmap(picture);
        } else {
            // Small pictures look better when doubled before the final high-quality step.
            if (picture.GetWidth() <= 400 || picture.GetHeight() <= 400)
                picture.Rescale(picture.GetWidth() * 2, picture.GetHeight() * 2, wxIMAGE_QUALITY_NORMAL);
            // Either side of 400 or less is enough for the doubling: a 300 by 200 picture meant
            // for 150 by 100 goes to 600 by 400 first, then down.
            picture.Rescale(size.x, size.y, wxIMAGE_QUALITY_HIGH);
            m_imageCache = wxBitmap(picture);
        }
    }
    m_cacheState = m_imageCache.IsOk() ? CacheLoaded : CacheBad;
    return m_imageCache.IsOk();
}

bool wxRichTextImageField::LayoutImage(wxDC& dc, wxRichTextDrawingContext& context, const wxRect& rect,
                                       const wxRect& parentRect, int)
{
    wxSize size;
    if (!LoadImageCache(dc, context, size, false, parentRect.GetSize()))
        return false;
    wxRect margin, border, padding, outline;
    // Here the content is known and the margin rectangle is empty, so GetBoxRects works outwards.
    // A 200 by 100 picture with 5 pixels of padding all round gives an outer size of 210 by 110.
    wxRect content(wxPoint(0, 0), size);
    wxRichTextObject::GetBoxRects(dc, GetBuffer(), GetBoxAttributes(), margin, border, content, padding,
                                  outline);
    SetCachedSize(margin.GetSize());
    // Equal minimum and maximum fix the field at its outer size. DrawImage relies on the cached
    // size set here.
    SetMaxSize(margin.GetSize());
    SetMinSize(margin.GetSize());
    SetPosition(rect.GetPosition());
    return true;
}

bool wxRichTextImageField::GetImageRangeSize(const wxRichTextRange& range, wxSize& size, int&, wxDC& dc,
                                             wxRichTextDrawingContext& context, int, const wxPoint&,
                                             const wxSize& parentSize, wxArrayInt* partialExtents) const
{
    if (!range.IsWithin(GetRange()))
        return false;
    wxSize pictureSize;
    // Measuring may decode the picture and fill the cache, so this const method needs a writable
    // pointer to itself.
    auto* self = const_cast<wxRichTextImageField*>(this);
    if (!self->LoadImageCache(dc, context, pictureSize, false, parentSize)) {
        // On failure the size is zero, and the extents still receive one entry.
        size = wxSize(0, 0);
        if (partialExtents)
            partialExtents->Add(0);
        return false;
    }
    wxRect margin, border, padding, outline;
    wxRect content(wxPoint(0, 0), pictureSize);
    wxRichTextObject::GetBoxRects(dc, self->GetBuffer(), GetBoxAttributes(), margin, border, content,
                                  padding, outline);
    size = margin.GetSize();
    if (partialExtents)
        partialExtents->Add(size.x);
    return true;
}

bool wxRichTextImageField::DrawImage(wxDC& dc, wxRichTextDrawingContext&, const wxRichTextRange&,
                                     const wxRichTextSelection& selection, const wxRect& rect, int, int)
{
    if (!IsShown())
        return true;
    const wxRichTextAttr box = GetBoxAttributes();
    wxRect boxRect(rect.GetPosition(), GetCachedSize());
    if (rect.GetHeight() > GetCachedSize().y && box.GetTextBoxAttr().HasVerticalAlignment()) {
        const int spare = rect.GetHeight() - GetCachedSize().y;
        if (box.GetTextBoxAttr().GetVerticalAlignment() == wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_CENTRE)
            boxRect.y += spare / 2;
        else if (box.GetTextBoxAttr().GetVerticalAlignment() == wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_BOTTOM)
            boxRect.y += spare;
    }
    wxRichTextObject::DrawBoxAttributes(dc, GetBuffer(), box, boxRect, 0, this);

    wxRect margin(rect), border, content, padding, outline;
    wxRichTextObject::GetBoxRects(dc, GetBuffer(), box, margin, border, content, padding, outline);
    if (m_imageCache.IsOk()) {
        dc.DrawBitmap(m_imageCache, content.GetTopLeft(), true);
    } else {
        // No bitmap exists yet, for example under delayed loading, so an outline marks the place.
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
        dc.SetPen(*wxLIGHT_GREY_PEN);
        dc.DrawRectangle(content);
    }
    // Selection inverts the pixels already on the device context, so it has to come after the
    // picture. The drawing mode is then put back to copy, or whatever is drawn next would be
    // inverted too.
    if (selection.WithinSelection(GetRange().GetStart(), this)) {
        dc.SetBrush(*wxBLACK_BRUSH);
        dc.SetPen(*wxBLACK_PEN);
        dc.SetLogicalFunction(wxINVERT);
        dc.DrawRectangle(content);
        dc.SetLogicalFunction(wxCOPY);
    }
    return true;
}

bool wxRichTextImageField::ImportFromXML(wxRichTextBuffer* buffer, wxXmlNode* node,
                                         wxRichTextXMLHandler* handler, bool* recurse)
{
    wxRichTextField::ImportFromXML(buffer, node, handler, recurse);
    // The children are the picture and its data, not objects.
    if (recurse)
        *recurse = false;

    int imageType = kDefaultImageType;
    const wxString typeText = node->GetAttribute("imagetype", wxString());
    if (!typeText.empty()) {
        long value = 0;
        // Text that is not a number is handled like a number out of range: a warning, then the
        // default type.
        if (!typeText.ToLong(&value) || value < 1 || value > 50) {
            wxLogWarning("Invalid bitmap type specified for <image-field> tag: %d", static_cast<int>(value));
            value = kDefaultImageType;
        }
        imageType = static_cast<int>(value);
    }

    wxString hex;
    for (wxXmlNode* child = node->GetChildren(); child; child = child->GetNext()) {
        // Text between the elements, such as indentation, is skipped. If there are several "data"
        // elements, the last one counts.
        if (child->GetType() != wxXML_ELEMENT_NODE)
            continue;
        if (child->GetName() == "data") {
            hex = LastTextOf(child);
        } else if (child->GetName() == "xml-data") {
            const wxString name = child->GetAttribute("type", wxString());
            const wxString value = LastTextOf(child);
            // Items without a name or a value are ignored, in line with the exporters, which leave
            // out empty values.
            if (!name.empty() && !value.empty())
                SetData(Hex16ToText(value), name);
        }
    }
    // No picture gives false, but the base attributes and the data items read above stay in the
    // field.
    if (hex.empty())
        return false;
    wxStringInputStream stream(hex);
    // The length is the number of hexadecimal digits, two for each byte of the picture.
    m_imageBlock.ReadHex(stream, static_cast<int>(hex.length()), static_cast<wxBitmapType>(imageType));
    return true;
}

#if wxRICHTEXT_HAVE_DIRECT_OUTPUT
// Writes the element straight to the stream: attributes, properties, picture, then data items. The
// names and the hexadecimal forms must stay in step with what ImportFromXML reads.
bool wxRichTextImageField::ExportXML(wxOutputStream& stream, int indent, wxRichTextXMLHandler* handler)
{
    wxRichTextXMLHelper& helper = handler->GetHelper();
    wxString start = "<image-field";
    // The type is written only with a picture; import falls back to the default type without it.
    if (HasImageData())
        start << wxString::Format(" imagetype=\"%d\"", static_cast<int>(m_imageBlock.GetImageType()));
    start << helper.AddAttributes(this, false) << ">";
    helper.OutputIndentation(stream, indent);
    helper.OutputString(stream, start);
    if (GetProperties().GetCount() > 0)
        helper.WriteProperties(stream, GetProperties(), indent);
    helper.OutputIndentation(stream, indent + 1);
    helper.OutputString(stream, "<data>" + BlockToHex(m_imageBlock) + "</data>");
    for (const auto& entry : m_data) {
        if (entry.second.empty())
            continue;
        helper.OutputIndentation(stream, indent + 1);
        helper.OutputString(stream, "<xml-data type=\"");
        // The name may hold characters that are special in XML, so it is escaped. The value is
        // written as hexadecimal digits and needs no escaping.
        helper.OutputStringEnt(stream, entry.first);
        helper.OutputString(stream, "\">" + TextToHex16(entry.second) + "</xml-data>");
    }
    helper.OutputIndentation(stream, indent);
    helper.OutputString(stream, "</image-field>");
    return true;
}
#endif

#if wxRICHTEXT_HAVE_XMLDOCUMENT_OUTPUT
// Builds the same element as a node tree. Each node added to a parent is owned and deleted by that
// parent, so nothing is freed here. Escaping is left to the code that saves the document.
bool wxRichTextImageField::ExportXML(wxXmlNode* parent, wxRichTextXMLHandler* handler)
{
    auto* element = new wxXmlNode(wxXML_ELEMENT_NODE, "image-field");
    parent->AddChild(element);
    if (HasImageData())
        element->AddAttribute("imagetype", wxString::Format("%d", static_cast<int>(m_imageBlock.GetImageType())));
    wxRichTextXMLHelper& helper = handler->GetHelper();
    helper.AddAttributes(element, this, false);
    if (GetProperties().GetCount() > 0)
        helper.WriteProperties(element, GetProperties());
    auto* data = new wxXmlNode(wxXML_ELEMENT_NODE, "data");
    element->AddChild(data);
    data->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), BlockToHex(m_imageBlock)));
    for (const auto& entry : m_data) {
        if (entry.second.empty())
            continue;
        auto* item = new wxXmlNode(wxXML_ELEMENT_NODE, "xml-data");
        item->AddAttribute("type", entry.first);
        item->AddChild(new wxXmlNode(wxXML_TEXT_NODE, wxString(), TextToHex16(entry.second)));
        element->AddChild(item);
    }
    return true;
}
#endif

bool wxRichTextFieldTypeOptionalImage::ShowsImage(const wxRichTextObject* object)
{
    // The cast gives null for a null object or one of another class, so the answer is then false.
    // The static casts in the three methods below rely on this check having passed.
    const auto* field = wxDynamicCast(object, wxRichTextImageField);
    return field && field->ShowsImage();
}

bool wxRichTextFieldTypeOptionalImage::Draw(wxRichTextField* object, wxDC& dc,
                                            wxRichTextDrawingContext& context, const wxRichTextRange& range,
                                            const wxRichTextSelection& selection, const wxRect& rect,
                                            int descent, int style)
{
    if (ShowsImage(object))
        return static_cast<wxRichTextImageField*>(object)->DrawImage(dc, context, range, selection, rect,
                                                                     descent, style);
    return wxRichTextFieldTypeSpecialObject::Draw(object, dc, context, range, selection, rect, descent, style);
}

bool wxRichTextFieldTypeOptionalImage::Layout(wxRichTextField* object, wxDC& dc,
                                              wxRichTextDrawingContext& context, const wxRect& rect,
                                              const wxRect& parentRect, int style)
{
    // Draw, Layout and GetRangeSize must make the same choice, or the room reserved in a line
    // would not fit what is drawn there.
    if (ShowsImage(object))
        return static_cast<wxRichTextImageField*>(object)->LayoutImage(dc, context, rect, parentRect, style);
    return wxRichTextFieldTypeSpecialObject::Layout(object, dc, context, rect, parentRect, style);
}

bool wxRichTextFieldTypeOptionalImage::GetRangeSize(wxRichTextField* object, const wxRichTextRange& range,
                                                    wxSize& size, int& descent, wxDC& dc,
                                                    wxRichTextDrawingContext& context, int flags,
                                                    const wxPoint& position, const wxSize& parentSize,
                                                    wxArrayInt* partialExtents) const
{
    if (ShowsImage(object))
        return static_cast<wxRichTextImageField*>(object)->GetImageRangeSize(
            range, size, descent, dc, context, flags, position, parentSize, partialExtents);
    return wxRichTextFieldTypeSpecialObject::GetRangeSize(object, range, size, descent, dc, context, flags,
                                                          position, parentSize, partialExtents);
}

// Lets the rich-text XML reader make an image field for every "image-field" element.
class wxRichTextImageFieldModule : public wxModule
{
public:
    bool OnInit() override
    {
        // The element name must equal the one ExportXML writes, and the class name must equal the
        // one given to the dynamic class macro.
        wxRichTextXMLHandler::RegisterNodeName("image-field", "wxRichTextImageField");
        // Returning false would make wxWidgets abandon program start-up.
        return true;
    }
    void OnExit() override {}

private:
    wxDECLARE_DYNAMIC_CLASS(wxRichTextImageFieldModule);
};

// wxWidgets finds modules through their dynamic class information and creates them at start-up, so
// no other code has to call the registration.
wxIMPLEMENT_DYNAMIC_CLASS(wxRichTextImageFieldModule, wxModule);
