/*
 * Draws, measures and lays out fields that stand for special objects, each field type working with
 * the template registered under its own name. Layout, GetRangeSize and Draw refuse top-level
 * objects, then send text-like kinds to the AsText methods and treat the rest as a box, tag shape
 * or icon. ComputeSize works out the size of those, Layout caches it on the object and Draw reads
 * it back, so layout has to come before drawing. A renderer found for the object's tag can take
 * over both sizing and drawing. The display mode, provider and plain tag query are shared by every
 * field type, and a new mode or provider can change sizes as well as looks.
 */
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"

#include "richtextutils/wxRichTextCustomTagRenderers.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/dc.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/settings.h>

#include <algorithm>
#include <memory>

wxIMPLEMENT_CLASS(wxRichTextFieldTypeSpecialObject, wxRichTextFieldTypeStandard);

namespace {

// A function-local static is built on first use, so the setter works even during static
// initialisation of other code. The reference lets callers replace the pointer itself.
std::unique_ptr<wxRichTextFieldAttributeProvider>& Provider()
{
    static std::unique_ptr<wxRichTextFieldAttributeProvider> provider;
    return provider;
}

PlainTagQuery g_plainTagQuery = nullptr;
// Names alone are shown until SetFieldDisplayMode is called.
int g_fieldDisplayMode = wxRichTextFieldTypeSpecialObject::DisplayName;

// PrepareTextLook turns this control character into a space, so it is neither measured nor drawn
// as such.
const wxChar kGroupSeparator = 0x1D;

// The comparison is exact: "Yes" or "1" count as no, and so does a property that is not set.
bool IsYes(const wxRichTextObject* object, const wxString& name)
{
    return object->GetProperties().GetPropertyString(name) == "yes";
}

// The text box attributes keep their own flags, so both parts are tested: a look that sets just a
// border colour has no character flags and still isn't empty.
bool IsEmptyLook(const wxRichTextAttr& attributes)
{
    return attributes.GetFlags() == 0 && attributes.GetTextBoxAttr().IsDefault();
}

// Gives null for an object without a tag, without asking the renderers. Draw does the same lookup
// itself because it also needs the tag for the plain tag query.
wxRichTextCustomTagRenderer* RendererFor(const wxRichTextField* object)
{
    const wxString tag = object->GetProperties().GetPropertyString("ActualTag");
    return tag.empty() ? nullptr : wxRichTextCustomTagRenderers::Find(tag);
}

} // namespace

void SetFieldAttributeProvider(wxRichTextFieldAttributeProvider* provider)
{
    // Null is accepted and removes the provider, after which the field types' own looks and labels
    // apply.
    Provider().reset(provider);
}

wxRichTextFieldAttributeProvider* GetFieldAttributeProvider()
{
    return Provider().get();
}

void SetPlainTagQuery(PlainTagQuery query)
{
    g_plainTagQuery = query;
}

int wxRichTextFieldTypeSpecialObject::GetFieldDisplayMode()
{
    return g_fieldDisplayMode;
}

void wxRichTextFieldTypeSpecialObject::SetFieldDisplayMode(int mode)
{
    // Only stores the number. Objects keep the sizes cached under the old mode until they are laid
    // out again.
    g_fieldDisplayMode = mode;
}

wxRichTextFieldTypeSpecialObject::wxRichTextFieldTypeSpecialObject(const wxString& name,
                                                                   const wxString& label, int displayStyle)
    : wxRichTextFieldTypeStandard(name, label, displayStyle)
{
    // Must run in the body, after the base constructor has set the font and colours that it
    // copies.
    InitLook();
}

wxRichTextFieldTypeSpecialObject::wxRichTextFieldTypeSpecialObject(const wxString& name,
                                                                   const wxBitmap& bitmap, int displayStyle)
    : wxRichTextFieldTypeStandard(name, bitmap, displayStyle)
{
    InitLook();
}

// Takes a snapshot of the base type's font and colours. Changing those later does not alter
// m_attributes; SetAttributes does, by replacing it whole.
void wxRichTextFieldTypeSpecialObject::InitLook()
{
    m_labelOverride.clear();
    m_attributes = wxRichTextAttr();
    if (m_font.IsOk())
        m_attributes.SetFont(m_font);
    m_attributes.SetTextColour(m_textColour);
    m_attributes.SetBackgroundColour(m_backgroundColour);
    // Draw uses the left border's colour for the entire outline, so this one side is enough.
    m_attributes.GetTextBoxAttr().GetBorder().GetLeft().SetColour(*wxBLACK);
}

// Looked up afresh on each call, so a change of the current registry takes effect at once. The
// result is null without a registry or a matching template; layout and drawing then treat the
// object as a visible box.
wxRichTextSpecialObjectTemplate* wxRichTextFieldTypeSpecialObject::GetTemplate() const
{
    wxRichTextSpecialObjectTemplates* registry = wxRichTextSpecialObjectTemplates::GetCurrent();
    return registry ? registry->FindTemplate(GetName()) : nullptr;
}

// Sizing, labelling and drawing all take the mode from here, so they agree on it, and the bitmap
// is only used when it is valid.
int wxRichTextFieldTypeSpecialObject::GetEffectiveDisplayMode() const
{
    const int mode = GetFieldDisplayMode();
    return mode == DisplayIcons && !m_bitmap.IsOk() ? DisplayNameAndValue : mode;
}

wxRichTextAttr wxRichTextFieldTypeSpecialObject::GetAttributes(wxRichTextField* object,
                                                               wxRichTextDrawingContext& context) const
{
    if (wxRichTextFieldAttributeProvider* provider = GetFieldAttributeProvider()) {
        wxRichTextAttr attributes;
        // The return value is not used; whether the provider has a look is judged by what it
        // filled in.
        provider->GetFieldAttributes(attributes, object, object->GetProperties(), context.GetBuffer());
        // The provider's look is taken whole and not merged with the field type's own. If it sets
        // a text colour alone, Draw falls back to a white background and black border, not to
        // those in m_attributes.
        if (!IsEmptyLook(attributes))
            return attributes;
    }
    return m_attributes;
}

// The provider's text wins whatever the mode. Otherwise, with name "City" and value "Rome", the
// modes give "City | Rome" for name and value, "City" for name and "Rome" for value. The result is
// never empty, so there is something to see and click.
wxString wxRichTextFieldTypeSpecialObject::GetLabelText(wxRichTextField* object,
                                                        wxRichTextDrawingContext& context) const
{
    if (wxRichTextFieldAttributeProvider* provider = GetFieldAttributeProvider()) {
        const wxString label = provider->GetFieldDisplayText(object, object->GetProperties());
        if (!label.empty())
            return label;
    }
    const int mode = GetEffectiveDisplayMode();

    wxString name = m_label;
    const wxString nameOverride = object->GetProperties().GetPropertyString("FieldObjectNameOverride");
    if (!nameOverride.empty())
        name = nameOverride;
    // Comes last on purpose: the override set on the field type beats the name stored in the
    // object, which beats the type's label.
    if (!m_labelOverride.empty())
        name = m_labelOverride;
    const wxString value = object->GetProperties().GetPropertyString("FieldValueLabel");

    wxString text;
    if (mode == DisplayValue) {
        text = value.empty() ? name : value;
    } else if (mode == DisplayName) {
        text = name;
    } else {
        text = name.empty() ? wxString("??") : name;
        if (!value.empty() && value != text)
            text += " | " + value;
    }
    return text.empty() ? wxString("??") : text;
}

wxSize wxRichTextFieldTypeSpecialObject::ComputeSize(wxRichTextField* object, wxDC& dc,
                                                     wxRichTextDrawingContext& context, int style) const
{
    // Draw also asks the renderer before the template, so the code that measures a tag is the code
    // that paints it.
    if (wxRichTextCustomTagRenderer* renderer = RendererFor(object))
        return renderer->GetSize(object, dc, context, style);
    wxRichTextSpecialObjectTemplate* objectTemplate = GetTemplate();
    if (objectTemplate && !objectTemplate->IsVisible(object))
        return wxSize(0, 0);

    wxSize size;
    if (GetEffectiveDisplayMode() == DisplayIcons) {
        size.x = m_bitmap.GetWidth() + 2 * m_horizontalMargin;
        size.y = m_bitmap.GetHeight() + 2 * m_verticalMargin;
    } else {
        // The font is chosen as in Draw; a different choice would leave the label too wide or too
        // narrow for its box.
        const wxRichTextAttr attributes = GetAttributes(object, context);
        const wxFont font = attributes.HasFont() ? attributes.GetFont() : m_font;
        wxCoord width = 0;
        wxCoord height = 0;
        if (font.IsOk())
            dc.SetFont(font);
        dc.GetTextExtent(GetLabelText(object, context), &width, &height);
        // For a 40 by 16 label with margins 2 and 0 and paddings of 3, this gives 40 + 2 * 5 = 50
        // by 16 + 2 * 3 = 22, and the border below makes it 52 by 24.
        size.x = width + 2 * (m_horizontalMargin + m_horizontalPadding);
        size.y = height + 2 * (m_verticalMargin + m_verticalPadding);
    }
    if (!(m_displayStyle & wxRICHTEXT_FIELD_STYLE_NO_BORDER)) {
        size.x += 2;
        size.y += 2;
    }
    // Needs the final height, so it follows the border. The point of a tag is half the height
    // deep, but the label may reach one padding into it: a 52 by 24 box grows by 12 - 3 = 9 to 61.
    if ((m_displayStyle & (wxRICHTEXT_FIELD_STYLE_START_TAG | wxRICHTEXT_FIELD_STYLE_END_TAG)) ||
        IsYes(object, "StartTag") || IsYes(object, "EndTag"))
        size.x += size.y / 2 - m_horizontalPadding;
    return size;
}

bool wxRichTextFieldTypeSpecialObject::Layout(wxRichTextField* object, wxDC& dc,
                                              wxRichTextDrawingContext& context, const wxRect& rect,
                                              const wxRect& parentRect, int style)
{
    if (IsTopLevel(object))
        return false;
    wxRichTextSpecialObjectTemplate* objectTemplate = GetTemplate();
    if (objectTemplate && !objectTemplate->IsVisible(object)) {
        // All three sizes are zeroed so that a hidden object leaves no gap, and true reports it as
        // handled.
        object->SetCachedSize(wxSize(0, 0));
        object->SetMinSize(wxSize(0, 0));
        object->SetMaxSize(wxSize(0, 0));
        return true;
    }
    if (objectTemplate && objectTemplate->DrawsAsText())
        return LayoutAsText(object, dc, context, rect, parentRect, style);
    const wxSize size = ComputeSize(object, dc, context, style);
    object->SetCachedSize(size);
    // Equal minimum and maximum make the size fixed. Unlike LayoutAsText, this path measures again
    // on every call.
    object->SetMinSize(size);
    object->SetMaxSize(size);
    return true;
}

bool wxRichTextFieldTypeSpecialObject::GetRangeSize(wxRichTextField* object, const wxRichTextRange& range,
                                                    wxSize& size, int& descent, wxDC& dc,
                                                    wxRichTextDrawingContext& context, int flags,
                                                    const wxPoint& position, const wxSize& parentSize,
                                                    wxArrayInt* partialExtents) const
{
    if (IsTopLevel(object))
        return false;
    wxRichTextSpecialObjectTemplate* objectTemplate = GetTemplate();
    if (objectTemplate && !objectTemplate->IsVisible(object)) {
        size = wxSize(0, 0);
        // The array holds running totals, so a hidden object repeats the last one: after 30 comes
        // 30 again. An entry is still added to keep the array in step with the content.
        if (partialExtents)
            partialExtents->Add(partialExtents->IsEmpty() ? 0 : partialExtents->Last());
        return true;
    }
    if (objectTemplate && objectTemplate->DrawsAsText())
        return GetTextRangeSize(object, range, size, descent, dc, context, flags, position, parentSize,
                                partialExtents);
    // The range is not looked at here: a box is measured whole.
    size = ComputeSize(object, dc, context, 0);
    // With no descent, the whole height of the box counts as above the baseline.
    descent = 0;
    // Adds to the running total: after 30, a box 50 wide appends 80.
    if (partialExtents)
        partialExtents->Add((partialExtents->IsEmpty() ? 0 : partialExtents->Last()) + size.x);
    return true;
}

bool wxRichTextFieldTypeSpecialObject::Draw(wxRichTextField* object, wxDC& dc,
                                            wxRichTextDrawingContext& context, const wxRichTextRange& range,
                                            const wxRichTextSelection& selection, const wxRect& rect,
                                            int descent, int style)
{
    if (IsTopLevel(object))
        return false;

    // When set, this suppresses both tag shapes below, even if the style or the object's
    // properties ask for one.
    bool plain = false;
    const wxString tag = object->GetProperties().GetPropertyString("ActualTag");
    if (!tag.empty()) {
        if (wxRichTextCustomTagRenderer* renderer = wxRichTextCustomTagRenderers::Find(tag))
            return renderer->Draw(object, dc, context, range, selection, rect, descent, style);
        plain = g_plainTagQuery && g_plainTagQuery(tag);
    }
    wxRichTextSpecialObjectTemplate* objectTemplate = GetTemplate();
    // True without drawing anything means the object has been dealt with.
    if (objectTemplate && !objectTemplate->IsVisible(object))
        return true;
    if (objectTemplate && objectTemplate->DrawsAsText())
        return DrawAsText(object, dc, context, range, selection, rect, descent);

    // These stand in for whatever the attributes leave unset or hold as an invalid colour.
    wxColour textColour = *wxBLACK;
    wxColour backgroundColour = *wxWHITE;
    wxColour borderColour = *wxBLACK;
    wxFont font = m_font;
    const wxRichTextAttr attributes = GetAttributes(object, context);
    const wxTextAttrBorder& leftBorder = attributes.GetTextBoxAttr().GetBorder().GetLeft();
    if (leftBorder.HasColour())
        borderColour = wxColour(leftBorder.GetColour());
    if (attributes.HasBackgroundColour() && attributes.GetBackgroundColour().IsOk())
        backgroundColour = attributes.GetBackgroundColour();
    if (attributes.HasTextColour() && attributes.GetTextColour().IsOk())
        textColour = attributes.GetTextColour();
    if (attributes.HasFont())
        font = attributes.GetFont();

    wxPen pen(borderColour, 1, wxPENSTYLE_SOLID);
    wxBrush brush(backgroundColour, wxBRUSHSTYLE_SOLID);
    const bool selected = selection.WithinSelection(object->GetRange().GetStart(), object);
    if (selected) {
        const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
        const wxColour highlightText = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
        dc.SetPen(wxPen(highlight));
        dc.SetBrush(wxBrush(highlight));
        // The highlight is painted first so that the shape and label land on top of it. The
        // outline and label switch to the highlight text colour to stay visible.
        dc.DrawRectangle(rect);
        pen.SetColour(highlightText);
        textColour = highlightText;
    }
    // Set after the selection block, which changes the pen and leaves its own pen and brush in the
    // device context.
    dc.SetPen(pen);
    dc.SetBrush(brush);

    // The cached size includes the margins, so they are taken off the width here to get the
    // visible shape.
    const int h = object->GetCachedSize().y;
    int w = object->GetCachedSize().x - 2 * m_horizontalMargin;
    if (m_displayStyle & wxRICHTEXT_FIELD_STYLE_NO_BORDER)
        w -= 1;
    const int x = rect.x + m_horizontalMargin;
    // Rests the box on the line's baseline: in a rect 30 high with descent 4, a box of 22 starts
    // 30 - 22 - 4 = 4 down. A box of 28 would give -2, which is held at 0 so it doesn't rise above
    // the rect.
    const int y = rect.y + std::max(0, rect.height - h - descent);
    const int mode = GetEffectiveDisplayMode();

    int contentX = x;
    int contentWidth = w;
    const bool startTag =
        !plain && ((m_displayStyle & wxRICHTEXT_FIELD_STYLE_START_TAG) || IsYes(object, "StartTag"));
    // A start tag takes precedence, so an object marked as both gets a single shape.
    const bool endTag =
        !plain && !startTag && ((m_displayStyle & wxRICHTEXT_FIELD_STYLE_END_TAG) || IsYes(object, "EndTag"));
    if (startTag) {
        // A box with its point on the right. For w = 57 and h = 24 at the origin, the corners are
        // (0,0), (45,0), (57,12), (45,24) and (0,24), and the label gets 57 - 12 + 3 = 48 with a
        // padding of 3.
        const wxPoint points[] = {
            {x, y}, {x + w - h / 2, y}, {x + w, y + h / 2}, {x + w - h / 2, y + h}, {x, y + h}};
        dc.DrawPolygon(5, points, 0, 0, wxODDEVEN_RULE);
        contentWidth = w - h / 2 + m_horizontalPadding;
    } else if (endTag) {
        // The mirror image, with the point on the left, so the content also has to start further
        // right, by 12 - 3 = 9 for the same sizes.
        const wxPoint points[] = {
            {x + w, y}, {x + h / 2, y}, {x, y + h / 2}, {x + h / 2, y + h}, {x + w, y + h}};
        dc.DrawPolygon(5, points, 0, 0, wxODDEVEN_RULE);
        contentX = x + h / 2 - m_horizontalPadding;
        contentWidth = w - h / 2 + m_horizontalPadding;
    } else if ((m_displayStyle & wxRICHTEXT_FIELD_STYLE_RECTANGLE) || (plain && mode != DisplayIcons)) {
        dc.DrawRoundedRectangle(x, y, w, h, 4);
    }

    if (mode == DisplayIcons) {
        const int bitmapX = contentX + (contentWidth - m_bitmap.GetWidth()) / 2;
        const int bitmapY = y + m_verticalPadding;
        dc.DrawBitmap(m_bitmap, bitmapX, bitmapY, true);
        if (selected) {
            dc.SetBrush(*wxBLACK_BRUSH);
            dc.SetPen(*wxBLACK_PEN);
            // Inverting the icon's pixels marks it as selected. The copy function must be restored
            // afterwards, or later drawing on this device context would invert too.
            dc.SetLogicalFunction(wxINVERT);
            dc.DrawRectangle(bitmapX, bitmapY, m_bitmap.GetWidth(), m_bitmap.GetHeight());
            dc.SetLogicalFunction(wxCOPY);
        }
    } else {
        const wxString label = GetLabelText(object, context);
        // The font has to be set before the label is measured, as the centring below depends on
        // that extent.
        if (font.IsOk())
            dc.SetFont(font);
        dc.SetTextForeground(textColour);
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        wxCoord textWidth = 0;
        wxCoord textHeight = 0;
        dc.GetTextExtent(label, &textWidth, &textHeight);
        dc.DrawText(label, contentX + (contentWidth - textWidth) / 2, y + (h - textHeight) / 2);
    }
    return true;
}

// Used for both measuring and drawing, so that the two agree on text and font. It fails when the
// parent is not a paragraph; text, attributes and the device context's font are ready only after
// it returns true.
bool wxRichTextFieldTypeSpecialObject::PrepareTextLook(wxRichTextField* object, wxDC& dc,
                                                       wxRichTextDrawingContext& context, wxString& text,
                                                       wxRichTextAttr& attributes) const
{
    auto* paragraph = wxDynamicCast(object->GetParent(), wxRichTextParagraph);
    if (!paragraph)
        return false;
    // Merging the object's attributes with the paragraph's makes the label look like the text
    // around it.
    attributes = paragraph->GetCombinedAttributes(object->GetAttributes());

    text = GetLabelText(object, context);
    text.Replace(wxString(kGroupSeparator), " ");
    const bool smallCaps =
        attributes.HasTextEffects() && (attributes.GetTextEffects() & wxTEXT_ATTR_EFFECT_SMALL_CAPITALS);
    const bool capitals =
        attributes.HasTextEffects() && (attributes.GetTextEffects() & wxTEXT_ATTR_EFFECT_CAPITALS);
    // Small capitals are imitated by upper case in a smaller font, see the 0.75 below.
    if (capitals || smallCaps)
        text.MakeUpper();

    wxRichTextBuffer* buffer = object->GetBuffer();
    wxFont font = buffer ? buffer->GetFontTable().FindFont(attributes) : attributes.GetFont();
    if (!font.IsOk())
        font = m_font;
    // The factors multiply: a 12 point superscript in small capitals becomes 12 / 1.5 * 0.75 = 6
    // points.
    double scale = 1.0;
    if (attributes.HasTextEffects() &&
        (attributes.GetTextEffects() & (wxTEXT_ATTR_EFFECT_SUPERSCRIPT | wxTEXT_ATTR_EFFECT_SUBSCRIPT)))
        scale /= 1.5;
    if (smallCaps)
        scale *= 0.75;
    if (scale != 1.0 && font.IsOk()) {
        // A font sized in pixels is scaled in pixels, where a width of 0 leaves the width to the
        // platform, and the height is kept at 1 or more.
        if (font.IsUsingSizeInPixels())
            font.SetPixelSize(wxSize(0, std::max(1, static_cast<int>(font.GetPixelSize().y * scale))));
        else
            font.SetFractionalPointSize(font.GetFractionalPointSize() * scale);
    }
    dc.SetFont(font);
    return true;
}

bool wxRichTextFieldTypeSpecialObject::DrawAsText(wxRichTextField* object, wxDC& dc,
                                                  wxRichTextDrawingContext& context, const wxRichTextRange&,
                                                  const wxRichTextSelection& selection, const wxRect& rect,
                                                  int descent)
{
    wxString text;
    wxRichTextAttr attributes;
    if (!PrepareTextLook(object, dc, context, text, attributes))
        return false;

    wxColour textColour = attributes.HasTextColour() ? attributes.GetTextColour() : *wxBLACK;
    wxColour backgroundColour;
    if (attributes.HasBackgroundColour() && attributes.GetBackgroundColour().IsOk())
        backgroundColour = attributes.GetBackgroundColour();
    // The selection colours replace both the text's own colours, and the valid highlight also
    // turns on the solid background below.
    if (selection.WithinSelection(object->GetRange().GetStart(), object)) {
        textColour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
        backgroundColour = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    }
    dc.SetTextForeground(textColour);
    if (backgroundColour.IsOk()) {
        dc.SetTextBackground(backgroundColour);
        dc.SetBackgroundMode(wxBRUSHSTYLE_SOLID);
    } else {
        dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    }

    wxCoord width = 0;
    wxCoord height = 0;
    wxCoord textDescent = 0;
    dc.GetTextExtent(text, &width, &height, &textDescent);
    // Superscript hangs from the top of the rect and subscript sits on its bottom. Other text is
    // placed by baseline: with rect.y 100, height 20, descent 4, and text 15 high with descent 3,
    // y is 100 + 20 - 4 - 12 = 104, which puts the baseline at 116.
    int y;
    const int effects = attributes.HasTextEffects() ? attributes.GetTextEffects() : 0;
    if (effects & wxTEXT_ATTR_EFFECT_SUPERSCRIPT)
        y = rect.y;
    else if (effects & wxTEXT_ATTR_EFFECT_SUBSCRIPT)
        y = rect.y + rect.height - height;
    else
        y = rect.y + rect.height - descent - (height - textDescent);
    dc.DrawText(text, rect.x, y);
    if (effects & wxTEXT_ATTR_EFFECT_STRIKETHROUGH) {
        dc.SetPen(wxPen(textColour, 1));
        const int middle = y + height / 2;
        dc.DrawLine(rect.x, middle, rect.x + width, middle);
    }
    // Puts the mode back so that text drawn later doesn't get a filled background.
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    return true;
}

bool wxRichTextFieldTypeSpecialObject::LayoutAsText(wxRichTextField* object, wxDC& dc,
                                                    wxRichTextDrawingContext& context, const wxRect&,
                                                    const wxRect&, int)
{
    // A width of -1 means no size is cached. Text is therefore measured once and kept, and a
    // changed label or font shows in the size only after the cache has been reset.
    if (object->GetCachedSize().x == -1) {
        wxSize size;
        int descent = 0;
        if (!GetTextRangeSize(object, object->GetRange(), size, descent, dc, context, 0, wxPoint(0, 0),
                              wxDefaultSize, nullptr))
            return false;
        object->SetCachedSize(size);
        object->SetDescent(descent);
        object->SetMaxSize(size);
        object->SetMinSize(wxSize(0, 0));
    }
    return true;
}

// The range must lie within the object's own, but the text is then measured whole, whatever part
// was asked for.
bool wxRichTextFieldTypeSpecialObject::GetTextRangeSize(wxRichTextField* object, const wxRichTextRange& range,
                                                        wxSize& size, int& descent, wxDC& dc,
                                                        wxRichTextDrawingContext& context, int,
                                                        const wxPoint&, const wxSize&,
                                                        wxArrayInt* partialExtents) const
{
    if (!range.IsWithin(object->GetRange()))
        return false;
    wxString text;
    wxRichTextAttr attributes;
    if (!PrepareTextLook(object, dc, context, text, attributes))
        return false;
    wxCoord width = 0;
    wxCoord height = 0;
    wxCoord textDescent = 0;
    // Empty text is measured as "X" to get a usable descent, and its width is then set to 0, so
    // the object keeps a line's height but takes no room across.
    dc.GetTextExtent(text.empty() ? wxString("X") : text, &width, &height, &textDescent);
    if (text.empty())
        width = 0;
    // The character height is that of the font PrepareTextLook has just set on the device context.
    size = wxSize(width, dc.GetCharHeight());
    descent = textDescent;
    if (partialExtents)
        partialExtents->Add((partialExtents->IsEmpty() ? 0 : partialExtents->Last()) + width);
    return true;
}

// Without a template there is nothing to do the editing, so the answer is no.
bool wxRichTextFieldTypeSpecialObject::CanEditProperties(wxRichTextField* object) const
{
    wxRichTextSpecialObjectTemplate* objectTemplate = GetTemplate();
    return objectTemplate && objectTemplate->CanEditProperties(object);
}

bool wxRichTextFieldTypeSpecialObject::EditProperties(wxRichTextField* object, wxWindow*,
                                                      wxRichTextBuffer* buffer)
{
    wxRichTextSpecialObjectTemplate* objectTemplate = GetTemplate();
    if (!objectTemplate || !object)
        return false;
    // A local copy that is gone when this method returns. It is read from the field and checked
    // before the template is applied to it.
    wxRichTextSpecialObject special;
    special.ReadFromObject(object);
    if (!special.IsValid())
        return false;
    special.InitFromTemplate(objectTemplate);
    // The editing is the template's work, and so is the result. Without a buffer it is given a
    // null control.
    return objectTemplate->EditProperties(buffer ? buffer->GetRichTextCtrl() : nullptr, special,
                                          object->GetRange(), object);
}

// Without a template the label is empty. Without an object it is the template's general label, and
// otherwise one made for that object.
wxString wxRichTextFieldTypeSpecialObject::GetPropertiesMenuLabel(wxRichTextField* object) const
{
    wxRichTextSpecialObjectTemplate* objectTemplate = GetTemplate();
    if (!objectTemplate)
        return wxString();
    if (!object)
        return objectTemplate->GetMenuLabel();
    wxRichTextSpecialObject special;
    special.ReadFromObject(object);
    return objectTemplate->GetObjectMenuLabel(special);
}

wxRichTextFieldTypeSpecialObject*
RegisterSpecialObjectFieldType(wxRichTextSpecialObjectTemplate* objectTemplate, const wxString& name,
                               const wxString& label, const wxBitmap& bitmap)
{
    // Built from the label with the bitmap added afterwards, so the type has both at hand: the
    // icon for icon mode and the label for the other modes.
    auto* fieldType = new wxRichTextFieldTypeSpecialObject(
        name, label, wxRichTextFieldTypeStandard::wxRICHTEXT_FIELD_STYLE_RECTANGLE);
    fieldType->SetBitmap(bitmap);
    RegisterSpecialObjectFieldType(objectTemplate, fieldType);
    return fieldType;
}

// A null field type is ignored. A null template is allowed: the type is registered all the same
// and keeps its own look.
void RegisterSpecialObjectFieldType(wxRichTextSpecialObjectTemplate* objectTemplate,
                                    wxRichTextFieldTypeSpecialObject* fieldType)
{
    if (!fieldType)
        return;
    wxRichTextBuffer::AddFieldType(fieldType);
    if (objectTemplate) {
        objectTemplate->SetFieldType(fieldType);
        // Replaces the look made by InitLook, and any attributes the caller set before
        // registering.
        fieldType->SetAttributes(objectTemplate->GetDefaultAttributes());
    }
}
