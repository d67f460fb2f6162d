// The writer's inline output: text runs with their formatting, links, special objects, pictures, tables
// and text boxes.

#include "foundation/FontTextForms.h"
#include "richtextutils/CharacterClasses.h"
#include "richtextutils/MarkupNames.h"
#include "formats/wxAutomaticStylesHelperHTML.h"
#include "richtextutils/wxImageFileRegistry.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "formats/PictureFlattening.h"
#include "formats/TableSpans.h"
#include "richtextutils/wxRichTextHTMLTagDescription.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include "foundation/PathUtils.h"
#include "foundation/wxStringMatch.h"

#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/fs_mem.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/tokenzr.h>
#include <wx/wfstream.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Writes the inline objects of a rich text buffer as HTML to a UTF-8 sink, choosing between CSS
// classes, inline styles and old presentational markup by the handler's flags and HTML level.
// WriteSpecialObject takes one object at a time: a matching template gets the first chance, then
// text, tables, boxes and pictures go to their own writers. Tables and boxes pass their contents
// to WriteParagraphs with the same paragraph counter. Opening and closing calls for formatting and
// links must get the same arguments, because the closing side works out afresh what was opened.
// Pictures are decoded, converted if needed and stored in memory, in files or inside the page.
const int kAnyFontFlag = wxTEXT_ATTR_FONT_FACE | wxTEXT_ATTR_FONT_POINT_SIZE | wxTEXT_ATTR_FONT_PIXEL_SIZE |
                         wxTEXT_ATTR_FONT_WEIGHT | wxTEXT_ATTR_FONT_ITALIC | wxTEXT_ATTR_FONT_UNDERLINE |
                         wxTEXT_ATTR_FONT_STRIKETHROUGH | wxTEXT_ATTR_FONT_ENCODING | wxTEXT_ATTR_FONT_FAMILY;

// An empty result means "no link" to the callers, so a null object and one without a URL are
// treated alike. The URL attribute may also hold a special object's field type, and then the link
// has to be taken out of it by GetSpecialObjectURL.
wxString ObjectURL(wxRichTextObject* object)
{
    if (!object || !object->GetAttributes().HasURL())
        return wxString();
    const wxString url = object->GetAttributes().GetURL();
    return IsSpecialObjectFieldType(url) ? GetSpecialObjectURL(url) : url;
}

// The flag test comes first because a weight that is not set says nothing about the run, whatever
// value the attribute object reports.
bool IsBold(const wxRichTextAttr& attrs)
{
    return attrs.HasFontWeight() && IsBoldFontWeight(attrs.GetFontWeight());
}

// A slanted style does not count as italic here; the value has to be wxFONTSTYLE_ITALIC itself.
bool IsItalic(const wxRichTextAttr& attrs)
{
    return attrs.HasFontItalic() && attrs.GetFontStyle() == wxFONTSTYLE_ITALIC;
}

// A dimension in pixels at the writer's resolution; percentages are returned as they are.
int ToPixels(const wxTextAttrDimension& dimension, int pixelsPerInch)
{
    // Each unit is divided by how many of it make an inch (254 tenths of a millimetre, 72 points,
    // 7200 hundredths of a point) and multiplied by the resolution; the added 0.5 rounds a
    // positive length to the nearest pixel.
    switch (dimension.GetUnits()) {
    case wxTEXT_ATTR_UNITS_PIXELS:
        return dimension.GetValue();
    case wxTEXT_ATTR_UNITS_TENTHS_MM:
        // At 96 pixels per inch, 127 tenths of a millimetre are half an inch: 127 / 254 * 96 = 48
        // pixels.
        return static_cast<int>(dimension.GetValue() / 254.0 * pixelsPerInch + 0.5);
    case wxTEXT_ATTR_UNITS_POINTS:
        return static_cast<int>(dimension.GetValue() / 72.0 * pixelsPerInch + 0.5);
    case wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT:
        // At 96 pixels per inch, 1050 hundredths of a point, or 10.5 points, give 1050 / 7200 * 96
        // = 14 pixels.
        return static_cast<int>(dimension.GetValue() / 7200.0 * pixelsPerInch + 0.5);
    default:
        return dimension.GetValue();
    }
}

// A length in tenths of a millimetre at the writer's resolution; percentages are returned as they are.
int ToTenthsMM(const wxTextAttrDimension& dimension, int pixelsPerInch)
{
    // The resolution is a divisor for pixels, so it must not be zero; AddDimension and
    // SubtractDimension put 96 in place of a resolution that is not positive before calling.
    switch (dimension.GetUnits()) {
    case wxTEXT_ATTR_UNITS_PIXELS:
        return static_cast<int>(dimension.GetValue() * 254.0 / pixelsPerInch + 0.5);
    case wxTEXT_ATTR_UNITS_POINTS:
        // 12 points give 12 * 254 / 72 = 42.33, which is stored as 42 tenths.
        return static_cast<int>(dimension.GetValue() * 254.0 / 72.0 + 0.5);
    case wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT:
        return static_cast<int>(dimension.GetValue() * 254.0 / 7200.0 + 0.5);
    // Values already in tenths of a millimetre come through here unchanged.
    default:
        return dimension.GetValue();
    }
}

// A cell's or table's size also as its minimum: "minimum" keeps a set minimum and drops the size.
void SizeAsMinimum(wxTextBoxAttr& box, bool dropSize)
{
    // Width and height are handled separately, so a box with its own minimum width and no minimum
    // height keeps the first and gains the second from its height.
    if (box.GetWidth().IsValid() && !box.GetMinSize().GetWidth().IsValid())
        box.GetMinSize().GetWidth() = box.GetWidth();
    if (box.GetHeight().IsValid() && !box.GetMinSize().GetHeight().IsValid())
        box.GetMinSize().GetHeight() = box.GetHeight();
    // The reset must follow the copies above, which read the values it clears. Table cells are
    // passed true and end up with a minimum alone; a table for Kindle is passed false and keeps
    // both.
    if (dropSize) {
        box.GetWidth().Reset();
        box.GetHeight().Reset();
    }
}

// The background colour is tested apart because it belongs to the rich text attributes and not to
// the box attributes inside them. A colour that is flagged but not valid counts as none, so it
// does not cause a box style to be made.
bool BoxAttributesEmpty(const wxRichTextAttr& attrs)
{
    return attrs.GetTextBoxAttr().IsDefault() &&
           !(attrs.HasBackgroundColour() && attrs.GetBackgroundColour().IsOk());
}

} // namespace

// A null object gives an empty string, so the result can be appended without a test.
wxString wxRichTextHTMLAdvHandler::GetObjectAttributesHTML(wxRichTextObject* object)
{
    return object ? WriteAttributeText(object->GetProperties()) : wxString();
}

// The result is trimmed at both ends, so callers can take an empty string to mean that there is no
// CSS, and it is escaped because it goes into a double-quoted style attribute.
wxString wxRichTextHTMLAdvHandler::GetObjectPropertiesCSS(wxRichTextObject* object)
{
    if (!object || object->GetProperties().GetCount() == 0)
        return wxString();
    wxString css = PropertiesCSS(object->GetProperties());
    return EscapeHTMLAttribute(css.Trim(true).Trim(false));
}

// Packs the handler's flags into the bit set that templates get as their target. Bits 1 and 2
// exclude each other, for strict and not strict output; the others add up. A handler that is not
// strict, with the Kindle and Kindle anchors flags, gives 2 + 4 + 8 = 14.
int wxRichTextHTMLAdvHandler::GetSpecialObjectOutputFlags() const
{
    const int flags = GetFlags();
    int output = (flags & wxRICHTEXT_HANDLER_HTML_STRICT) ? 1 : 2;
    if (flags & wxRICHTEXT_HANDLER_HTML_KINDLE)
        output |= 4;
    if (flags & wxRICHTEXT_HANDLER_HTML_KINDLE_ANCHORS)
        output |= 8;
    if (flags & wxRICHTEXT_HANDLER_HTML_OPTIMIZE_FOR_IBOOKS)
        output |= 16;
    return output;
}

// Writes one object in one of three passes. Passes 1 and 3 produce output just for templates that
// ask for them; ordinary objects are written in pass 2. The object must not be null. Every path
// returns true, also when nothing was written or a picture had to be skipped, so the result does
// not tell whether there was output.
bool wxRichTextHTMLAdvHandler::WriteSpecialObject(int pass, wxRichTextObject* object,
                                                  wxRichTextParagraphLayoutBox* buffer,
                                                  wxRichTextParagraphLayoutBox* container,
                                                  wxUTF8TextSink& stream, int& paragraphCount,
                                                  wxRichTextHTMLParagraphContext& context)
{
    // The parent may be something other than a paragraph. The pointer is then null, and the code
    // below uses default paragraph attributes or leaves the formatting out.
    auto* paragraph = wxDynamicCast(object->GetParent(), wxRichTextParagraph);
    auto* text = wxDynamicCast(object, wxRichTextPlainText);
    auto* image = wxDynamicCast(object, wxRichTextImage);
    // A registry set on this handler takes precedence over the current shared one.
    wxRichTextSpecialObjectTemplates* registry =
        m_specialObjectTemplates ? m_specialObjectTemplates : wxRichTextSpecialObjectTemplates::GetCurrent();

    // Plain text is kept out of the template path even if it counts as a special object; its URL
    // is resolved by ObjectURL when the run is written.
    if (!text && registry && IsSpecialObject(object)) {
        wxRichTextSpecialObject special;
        // An object whose template is called "image-properties", one with no template name and one
        // whose template is not registered all fall through to the ordinary output below.
        if (special.ReadFromObject(object) && !special.GetTemplateName().empty() &&
            special.GetTemplateName() != "image-properties") {
            if (wxRichTextSpecialObjectTemplate* objectTemplate =
                    registry->FindTemplate(special.GetTemplateName())) {
                special.SetTemplateByName(registry);
                const int exportFlags =
                    objectTemplate->GetExportFlags(special, object, m_dtbookLevel > 0 ? 17 : 1);
                // Flag 0x80 selects pass 1 and 0x200 selects pass 3; a template with both is
                // written in both passes, and one with neither in pass 2. With flags 0x240, for
                // example, pass 3 matches while passes 1 and 2 do not.
                const bool match = (pass == 1 && (exportFlags & 0x80)) ||
                                   (pass == 3 && (exportFlags & 0x200)) ||
                                   (pass == 2 && !(exportFlags & (0x80 | 0x200)));
                // Returning here also keeps the object away from the fallback below. Otherwise
                // pass 2 would write a picture in the ordinary way although its template belongs
                // to pass 1 or 3.
                if (!match)
                    return true;
                // Character formatting needs a paragraph to be combined with, so it is limited to
                // pass 2 and to objects with attributes of their own whose template uses a
                // character style.
                const bool formatting = pass == 2 && paragraph && !object->GetAttributes().IsDefault() &&
                                        objectTemplate->UsesCharacterStyle(object);
                bool spanOpened = false;
                wxRichTextAttr combined;
                const wxRichTextAttr paragraphAttrs =
                    paragraph ? paragraph->GetCombinedAttributes() : wxRichTextAttr();
                if (formatting) {
                    // The combined attributes are kept in a variable outside this block because
                    // the closing call after the template's output needs the same ones.
                    combined = paragraph->GetCombinedAttributes(object->GetAttributes());
                    BeginCharacterFormatting(object, combined, object->GetAttributes(), paragraphAttrs,
                                             stream, spanOpened);
                }
                bool written = false;
                // If the template cannot export this object, nothing is written here and the
                // variable stays false, which decides below whether the ordinary output takes
                // over.
                if (objectTemplate->CanExportHTML(special, object)) {
                    const int target = GetSpecialObjectOutputFlags();
                    if (exportFlags & 0x40) {
                        // The template may hand back rich content with its markup, written here as
                        // the page's own content.
                        wxRichTextBuffer content;
                        // Taken from the document so that content arriving without a style sheet
                        // can still resolve its style names.
                        wxRichTextStyleSheet* sheet = buffer ? buffer->GetStyleSheet() : nullptr;
                        wxString start =
                            objectTemplate->GetHTMLStart(special, object, target, &content, this);
                        // Template markup goes out as it is, so characters that XML forbids are
                        // removed first; the number removed is added to the handler's running
                        // total.
                        m_droppedCharacters += RemoveXMLForbiddenCharacters(start);
                        stream << start;
                        // The ranges of a freshly filled buffer have to be recalculated before its
                        // length, tested next, means anything.
                        content.UpdateRanges();
                        // One empty paragraph is no content.
                        if (!content.GetChildren().IsEmpty() && content.GetOwnRange().GetLength() > 1) {
                            // Remembers whether the sheet is only lent. A sheet that the template
                            // itself put on the content is neither replaced nor detached
                            // afterwards.
                            const bool ownSheet = content.GetStyleSheet() != nullptr;
                            if (!ownSheet)
                                content.SetStyleSheet(sheet);
                            // The temporary buffer serves as both buffer and container here, while
                            // the paragraph count runs on from the surrounding page.
                            WriteParagraphs(&content, &content, stream, paragraphCount);
                            // The sheet belongs to the document being written.
                            if (!ownSheet)
                                content.SetStyleSheet(nullptr);
                        }
                    } else {
                        // Markup of a block element cannot stand inside a list item's paragraph.
                        const wxString tag = object->GetProperties().GetPropertyString("ActualTag");
                        wxRichTextHTMLTagDescriptionRegistry* tags =
                            wxRichTextHTMLTagDescriptionRegistry::GetCurrent();
                        // A missing or unknown tag leaves the description null, and then the open
                        // lists are left as they are.
                        const wxRichTextHTMLTagDescription* description =
                            tags && !tag.empty() ? tags->FindTag(tag) : nullptr;
                        // The lists have to be closed before the start markup goes out, or the
                        // block element would land inside the list item.
                        if (description && description->IsBlockLevel())
                            CloseLists(context, -1000, stream, false);
                        wxString start =
                            objectTemplate->GetHTMLStart(special, object, target, container, this);
                        m_droppedCharacters += RemoveXMLForbiddenCharacters(start);
                        stream << start;
                    }
                    // The end markup follows in both cases, after the rich content if there was
                    // any.
                    wxString end = objectTemplate->GetHTMLEnd(special, object, target);
                    m_droppedCharacters += RemoveXMLForbiddenCharacters(end);
                    stream << end;
                    written = true;
                }
                // This stands outside the export test, because the formatting was opened whether
                // or not the template then wrote anything.
                if (formatting)
                    EndCharacterFormatting(object, combined, object->GetAttributes(), stream, spanOpened);
                // Flag 0x08 marks the object as dealt with even without output. Without it, an
                // object that its template could not export goes on to be written as an ordinary
                // table, box or picture.
                if (written || (exportFlags & 0x08))
                    return true;
            }
        }
    }
    // What follows is ordinary content, which would appear up to three times if the other passes
    // were let through.
    if (pass != 2)
        return true;

    if (text) {
        // A copy, because WriteTextRun may change the text to capitals in place.
        wxString runText = text->GetText();
        const wxString url = ObjectURL(object);
        // A run without text still matters if it has a URL, since the URL can carry a bookmark
        // that must become an anchor.
        if (!runText.empty() || !url.empty()) {
            const wxRichTextAttr paragraphAttrs =
                paragraph ? paragraph->GetCombinedAttributes() : wxRichTextAttr();
            // Paragraph and run attributes merged. WriteTextRun needs these as well as the
            // paragraph's own, to tell what the run changes.
            const wxRichTextAttr combined = paragraph
                                                ? paragraph->GetCombinedAttributes(object->GetAttributes())
                                                : object->GetAttributes();
            WriteTextRun(context, runText, object, combined, paragraphAttrs, stream);
        }
        return true;
    }
    // Tables are tested before boxes because wxRichTextTable derives from wxRichTextBox; the other
    // way round, a table would be written as a box.
    if (auto* table = wxDynamicCast(object, wxRichTextTable))
        return WriteTable(buffer, table, stream, paragraphCount);
    if (auto* box = wxDynamicCast(object, wxRichTextBox))
        return WriteBox(buffer, box, stream, paragraphCount);
    if (image) {
        const wxString url = ObjectURL(object);
        // Pictures ask for a link without underline, unlike text runs.
        if (!url.empty())
            BeginLink(object, url, stream, true);
        // Tells WriteImage that this picture stands alone in its wrapper and should fill it. It is
        // cleared right after the call so that no later picture is taken for the wrapped one.
        m_wrappedImage = context.m_soleImage == image ? image : nullptr;
        WriteImage(image, stream);
        m_wrappedImage = nullptr;
        if (!url.empty())
            EndLink(object, url, stream);
    }
    return true;
}

// Writes the run as formatting outside, link inside and text innermost, and closes them in
// reverse. The text parameter is changed in place, by the removal of characters or by capitals.
void wxRichTextHTMLAdvHandler::WriteTextRun(wxRichTextHTMLParagraphContext&, wxString& text,
                                            wxRichTextObject* object, const wxRichTextAttr& attrs,
                                            const wxRichTextAttr& paragraphAttrs, wxUTF8TextSink& stream)
{
    const wxString characterStyle = attrs.GetCharacterStyleName();
    // A run in one of the verbatim styles goes to the page as it stands, without formatting, link
    // or WriteRunText, so its text can itself be markup. Only characters forbidden in XML are
    // taken out.
    if (!characterStyle.empty() && !m_verbatimCharacterStyles.empty() &&
        wxStringMatch(m_verbatimCharacterStyles, wxS("|"), true).Matches(characterStyle)) {
        m_droppedCharacters += RemoveXMLForbiddenCharacters(text);
        stream << text;
        return;
    }
    const wxString url = ObjectURL(object);
    // The run's own attributes, apart from what the paragraph gives it. The CSS output goes mainly
    // by these, the output without CSS by the combined ones.
    const wxRichTextAttr own = object ? object->GetAttributes() : attrs;
    bool spanOpened = false;
    BeginCharacterFormatting(object, attrs, own, paragraphAttrs, stream, spanOpened);
    if (!url.empty())
        BeginLink(object, url, stream, false);
    // Capitals need both the effect's flag and its value, since the flag alone can mean that the
    // effect is switched off. Small capitals are turned into plain capitals only where they are to
    // be emulated. Both happen before WriteRunText, so they work on the text and not on what that
    // method writes.
    if (attrs.HasTextEffects() && (attrs.GetTextEffectFlags() & wxTEXT_ATTR_EFFECT_CAPITALS) &&
        (attrs.GetTextEffects() & wxTEXT_ATTR_EFFECT_CAPITALS))
        text.MakeUpper();
    else if (attrs.HasTextEffects() && (attrs.GetTextEffects() & wxTEXT_ATTR_EFFECT_SMALL_CAPITALS) &&
             m_emulateSmallCaps)
        text.MakeUpper();
    WriteRunText(object, text, stream);
    if (!url.empty())
        EndLink(object, url, stream);
    EndCharacterFormatting(object, attrs, own, stream, spanOpened);
}

// Opens the elements for a run's formatting. Without CSS these are font, b, i and u. With CSS
// there are three outcomes, tried in order: a short bold or italic element, a span or code element
// with a class or style, or one with all its formatting inline. spanOpened becomes true for the
// last two and has to be handed to EndCharacterFormatting.
void wxRichTextHTMLAdvHandler::BeginCharacterFormatting(wxRichTextObject* object,
                                                        const wxRichTextAttr& combinedAttrs,
                                                        const wxRichTextAttr& ownAttrs,
                                                        const wxRichTextAttr& paragraphAttrs,
                                                        wxUTF8TextSink& stream, bool& spanOpened)
{
    spanOpened = false;
    wxRichTextStyleSheet* sheet = m_buffer ? m_buffer->GetStyleSheet() : nullptr;
    if (!(GetFlags() & wxRICHTEXT_HANDLER_USE_CSS)) {
        // EndCharacterFormatting makes the same test before it closes b, i and u, so the two have
        // to change together.
        if (!(combinedAttrs.GetFlags() & kAnyFontFlag))
            return;
        // Collects the attributes that differ from the paragraph's; if there are none, no font
        // element is opened. A run in the paragraph's own face, size and colour therefore gets no
        // font tag.
        wxString font;
        if ((m_characterAttributeMask & wxTEXT_ATTR_FONT_FACE) && combinedAttrs.HasFontFaceName() &&
            combinedAttrs.GetFontFaceName() != paragraphAttrs.GetFontFaceName())
            font << wxS(" face=\"") << EscapeHTMLAttribute(combinedAttrs.GetFontFaceName()) << wxS("\"");
        if (combinedAttrs.HasFontPointSize() && combinedAttrs.GetFontSize() != paragraphAttrs.GetFontSize())
            font << wxString::Format(wxS(" size=\"%d\""), PointsToHTMLFontSize(combinedAttrs.GetFontSize()));
        if ((m_characterAttributeMask & wxTEXT_ATTR_TEXT_COLOUR) && combinedAttrs.HasTextColour() &&
            combinedAttrs.GetTextColour().IsOk() &&
            combinedAttrs.GetTextColour() != paragraphAttrs.GetTextColour())
            font << wxS(" color=\"") << combinedAttrs.GetTextColour().GetAsString(wxC2S_HTML_SYNTAX)
                 << wxS("\"");
        if (!font.empty()) {
            stream << wxS("<font") << font << wxS(">");
            // Kept in a member because EndCharacterFormatting does not get the paragraph's
            // attributes and so cannot repeat the comparison that led to the tag.
            m_fontTagOpen = true;
        }
        // The order b, i, u is undone as u, i, b and then font on the closing side.
        if (IsBold(combinedAttrs))
            stream << wxS("<b>");
        if (IsItalic(combinedAttrs))
            stream << wxS("<i>");
        if (combinedAttrs.HasFontUnderlined() && combinedAttrs.GetFontUnderlined())
            stream << wxS("<u>");
        return;
    }

    const wxString ownStyle =
        ownAttrs.HasCharacterStyleName() ? ownAttrs.GetCharacterStyleName() : wxString();
    const bool superOrSub =
        ownAttrs.HasTextEffects() &&
        (ownAttrs.GetTextEffects() & (wxTEXT_ATTR_EFFECT_SUPERSCRIPT | wxTEXT_ATTR_EFFECT_SUBSCRIPT));
    // A class alone is enough for a run with a character style, unless the run sets superscript or
    // subscript, or both the run and its paragraph set a font size. In those cases the formatting
    // is written inline further down.
    bool classUsable =
        !(paragraphAttrs.HasFontSize() && ownAttrs.HasFontSize()) && !ownStyle.empty() && !superOrSub;
    bool rawCSSStyle = false;
    wxRichTextCharacterStyleDefinition* definition =
        sheet && !ownStyle.empty() ? sheet->FindCharacterStyle(ownStyle) : nullptr;
    // A style whose description has text after its first "|" is used through its class in any
    // case, even with a font size or superscript. For a description "Note|color:red" the part
    // tested is "color:red". It also rules out the short bold and italic elements, which carry no
    // class.
    if (definition && definition->GetDescription().Find('|') != wxNOT_FOUND &&
        !definition->GetDescription().AfterFirst('|').empty()) {
        classUsable = true;
        rawCSSStyle = true;
    }
    const bool bold = IsBold(ownAttrs);
    const bool italic = IsItalic(ownAttrs);

    wxString attrText;
    if (object) {
        // MakeXMLSafeName changes the id in place and tells whether it can be used, so an absent
        // id adds no attribute.
        wxString id = object->GetProperties().GetPropertyString(wxS("Id"));
        if (MakeXMLSafeName(id))
            attrText << wxS(" id=\"") << id << wxS("\"");
        attrText += GetObjectAttributesHTML(object);
    }
    // The direction is written as an attribute just for older output. The flag says that the
    // direction is set and the value says which way, so a run with the flag but without the value
    // is marked as left to right.
    if (m_epubVersion < 2 && m_htmlLevel < 5 && ownAttrs.HasTextEffects() &&
        (ownAttrs.GetTextEffectFlags() & wxTEXT_ATTR_EFFECT_RTL))
        attrText << ((ownAttrs.GetTextEffects() & wxTEXT_ATTR_EFFECT_RTL) ? wxS(" dir=\"rtl\"")
                                                                          : wxS(" dir=\"ltr\""));
    const wxString explicitClass = object ? object->GetProperties().GetPropertyString(wxS("Class")) : wxString();

    // Finds runs whose own formatting is nothing but bold or italic; a style name or URL does not
    // count against them. A bold run has only the weight flag and matches. A bold red run also has
    // the colour flag, and a bold run with italic expressly switched off has the italic flag, so
    // both go on to the span below.
    const long plainFlags = ownAttrs.GetFlags() & ~(wxTEXT_ATTR_CHARACTER_STYLE_NAME | wxTEXT_ATTR_URL);
    const long allowed = (bold ? wxTEXT_ATTR_FONT_WEIGHT : 0) | (italic ? wxTEXT_ATTR_FONT_ITALIC : 0);
    if (explicitClass.empty() && !rawCSSStyle && (bold || italic) && plainFlags == allowed) {
        const wxString objectCSS = GetObjectPropertiesCSS(object);
        if (!objectCSS.empty() && m_dtbookLevel < 1)
            attrText << wxS(" style=\"") << objectCSS << wxS("\"");
        // Nothing is opened for bold inside an open strong element, nor for italic inside em, dfn
        // or var. The closing side looks at the same list, so m_openElements must hold the same
        // entries then as now.
        if (bold && m_openElements.Index(wxS("strong")) == wxNOT_FOUND)
            stream << (m_dtbookLevel >= 1 ? wxS("<strong") : wxS("<b")) << attrText << wxS(">");
        if (italic && m_openElements.Index(wxS("em")) == wxNOT_FOUND &&
            m_openElements.Index(wxS("dfn")) == wxNOT_FOUND && m_openElements.Index(wxS("var")) == wxNOT_FOUND)
            stream << (m_dtbookLevel >= 1 ? wxS("<em") : wxS("<i")) << attrText << wxS(">");
        return;
    }
    // The size handed to GetCharacterCSS as its base; 12 stands in if the paragraph has no point
    // size.
    const int baseSize = paragraphAttrs.HasFontPointSize() ? paragraphAttrs.GetFontSize() : 12;
    // EndCharacterFormatting derives the same element name from the run's own style again.
    const wxString element = !ownStyle.empty() && IsCodeCharacterStyle(ownStyle) ? wxS("code") : wxS("span");
    // Reached with a usable class, with an explicit class, or with no character style at all. A
    // run that has a style but cannot rely on its class goes past this to the inline form.
    if (classUsable || !explicitClass.empty() || ownStyle.empty()) {
        wxString styleText = GetObjectPropertiesCSS(object);
        // A run with a character style gets its look from the class here, so its formatting is
        // written inline only if it has no style.
        if (ownStyle.empty() && (combinedAttrs.GetFlags() & ~wxTEXT_ATTR_URL))
            styleText += GetCharacterCSS(ownAttrs, false, baseSize, wxS(" "), true);
        styleText.Trim(false);
        wxString cssClass;
        if (combinedAttrs.HasCharacterStyleName() && !combinedAttrs.GetCharacterStyleName().empty())
            cssClass = MakeCSSClassName(combinedAttrs.GetCharacterStyleName(), wxS("C_"));
        // The object's Class property replaces the class derived from the character style; the two
        // are not combined.
        if (!explicitClass.empty())
            cssClass = EscapeHTMLAttribute(explicitClass);
        // With no attribute to carry, the element would be useless. It is left out, and spanOpened
        // stays false so that no end tag follows.
        if (!attrText.empty() || !styleText.empty() || !cssClass.empty()) {
            stream << wxS("<") << element << attrText;
            if (!cssClass.empty() && m_dtbookLevel < 1)
                stream << wxS(" class=\"") << cssClass << wxS("\"");
            if (!styleText.empty())
                stream << wxS(" style=\"") << styleText << wxS("\"");
            stream << wxS(">");
            spanOpened = true;
        }
        return;
    }
    // The remaining case is a character style whose class cannot be relied on here. The run's own
    // formatting is spelled out in the style attribute, the object's CSS comes last so that it
    // wins, and no class is written.
    wxString styleText = GetCharacterCSS(ownAttrs, false, baseSize, wxS(" "), true);
    const wxString objectCSS = GetObjectPropertiesCSS(object);
    if (!objectCSS.empty())
        styleText << wxS(" ") << objectCSS;
    styleText.Trim(false);
    stream << wxS("<") << element << attrText << wxS(" style=\"") << styleText << wxS("\">");
    spanOpened = true;
}

// Closes what BeginCharacterFormatting opened. It repeats that method's tests on the same
// attributes, the same style sheet and the same m_openElements, so a change to a condition in one
// has to be made in the other, or the tags no longer pair up.
void wxRichTextHTMLAdvHandler::EndCharacterFormatting(wxRichTextObject* object,
                                                      const wxRichTextAttr& combinedAttrs,
                                                      const wxRichTextAttr& ownAttrs, wxUTF8TextSink& stream,
                                                      bool spanOpened)
{
    if (!(GetFlags() & wxRICHTEXT_HANDLER_USE_CSS)) {
        if (combinedAttrs.GetFlags() & kAnyFontFlag) {
            if (combinedAttrs.HasFontUnderlined() && combinedAttrs.GetFontUnderlined())
                stream << wxS("</u>");
            if (IsItalic(combinedAttrs))
                stream << wxS("</i>");
            if (IsBold(combinedAttrs))
                stream << wxS("</b>");
        }
        // Reset before the next run, which may not open a font element.
        if (m_fontTagOpen) {
            m_fontTagOpen = false;
            stream << wxS("</font>");
        }
        return;
    }
    const bool bold = IsBold(ownAttrs);
    const bool italic = IsItalic(ownAttrs);
    const wxString ownStyle =
        ownAttrs.HasCharacterStyleName() ? ownAttrs.GetCharacterStyleName() : wxString();
    wxRichTextStyleSheet* sheet = m_buffer ? m_buffer->GetStyleSheet() : nullptr;
    wxRichTextCharacterStyleDefinition* definition =
        sheet && !ownStyle.empty() ? sheet->FindCharacterStyle(ownStyle) : nullptr;
    // The same test that sets rawCSSStyle on the opening side.
    const bool styleElement = definition && definition->GetDescription().Find('|') != wxNOT_FOUND &&
                              !definition->GetDescription().AfterFirst('|').empty();
    const wxString explicitClass =
        object ? object->GetProperties().GetPropertyString(wxS("Class")) : wxString();
    const long plainFlags = ownAttrs.GetFlags() & ~(wxTEXT_ATTR_CHARACTER_STYLE_NAME | wxTEXT_ATTR_URL);
    const long allowed = (bold ? wxTEXT_ATTR_FONT_WEIGHT : 0) | (italic ? wxTEXT_ATTR_FONT_ITALIC : 0);
    // Mirrors the short form of the opening side, where bold was opened first; italic is therefore
    // closed first.
    if (explicitClass.empty() && !styleElement && (bold || italic) && plainFlags == allowed) {
        if (italic && m_openElements.Index(wxS("em")) == wxNOT_FOUND &&
            m_openElements.Index(wxS("dfn")) == wxNOT_FOUND &&
            m_openElements.Index(wxS("var")) == wxNOT_FOUND)
            stream << (m_dtbookLevel > 0 ? wxS("</em>") : wxS("</i>"));
        if (bold && m_openElements.Index(wxS("strong")) == wxNOT_FOUND)
            stream << (m_dtbookLevel <= 0 ? wxS("</b>") : wxS("</strong>"));
    } else if (spanOpened) {
        // Reached for runs that did not take the short form. Without spanOpened, a run that had
        // nothing to say would get a stray end tag.
        stream << wxS("</")
               << (!ownStyle.empty() && IsCodeCharacterStyle(ownStyle) ? wxS("code") : wxS("span"))
               << wxS(">");
    }
}

// Splits the link text into a bookmark and a target and writes either or both. A bookmark becomes
// an anchor, as an empty element of its own or as an attribute on the link. A target becomes an a
// element that stays open until EndLink, which must get the same text.
void wxRichTextHTMLAdvHandler::BeginLink(wxRichTextObject* object, const wxString& linkText,
                                         wxUTF8TextSink& stream, bool noUnderline)
{
    if (linkText.empty())
        return;
    const wxRichTextLinkSpec link(linkText);
    const bool strict = (GetFlags() & wxRICHTEXT_HANDLER_HTML_STRICT) != 0;
    wxString idAttr;
    if (!link.GetBookmark().empty()) {
        wxString name = link.GetBookmark();
        // Cleaned in the same way as the fragments of local links below, so that a link to "my
        // note" still meets the bookmark "my note".
        MakeXMLSafeName(name);
        bool locked = false;
        if (object)
            locked =
                !link.GetTarget().empty() || IsPropertyTrue(object->GetProperties(), wxS("LockBookmark"));
        // With the Kindle anchors flag set, a bookmark gets its anchor here only if it is locked,
        // which means that it comes with a target or that the object has LockBookmark set.
        if (!(GetFlags() & wxRICHTEXT_HANDLER_HTML_KINDLE_ANCHORS) || locked) {
            // AddWrittenId decides whether the name may still be used, so that an anchor is not
            // repeated within the page.
            if (AddWrittenId(name))
                idAttr << (strict ? wxS(" id=\"") : wxS(" name=\"")) << name << wxS("\"");
        }
        // Without a target there is no link to carry the anchor, and at HTML level 0 the two are
        // kept apart. Clearing the attribute stops it from being written a second time on the
        // link.
        if (!idAttr.empty() && (link.GetTarget().empty() || m_htmlLevel == 0)) {
            stream << wxS("<a") << idAttr << wxS("></a>");
            idAttr.clear();
        }
    }
    // A bookmark alone is complete at this point. EndLink tests the target too, so it adds no end
    // tag.
    if (link.GetTarget().empty())
        return;
    wxString href = link.GetTarget();
    // A target that already contains href=" is attribute text prepared elsewhere; it is written
    // unchanged, as escaping would break its quotes.
    const bool readyAttribute = href.Contains(wxS("href=\""));
    if (!readyAttribute) {
        href = EscapeHTMLAttribute(href);
        // Only the part after the first "#" is cleaned, and only in links without http: or https:,
        // whose fragments are named by other sites.
        if (href.Contains(wxS("#")) && !href.Contains(wxS("http:")) && !href.Contains(wxS("https:"))) {
            wxString fragment = href.AfterFirst('#');
            MakeXMLSafeName(fragment);
            href = href.BeforeFirst('#') + wxS("#") + fragment;
        }
    }
    // Epub 2 knows no epub: attributes; a note reference there is a plain link.
    wxString epubAttr;
    // The noteref property takes precedence over an epub type given in the link itself.
    if (object && object->GetProperties().Find(wxS("noteref")) != -1 && m_epubVersion >= 300)
        epubAttr = wxS(" epub:type=\"noteref\"");
    else if (!link.GetEpubType().empty() && m_epubVersion >= 300)
        epubAttr = wxS(" epub:type=\"") + EscapeHTMLAttribute(link.GetEpubType()) + wxS("\"");
    if (!readyAttribute) {
        wxString classAttr;
        if (m_dtbookLevel <= 0 && object) {
            const wxRichTextProperties& properties = object->GetProperties();
            // A character style named for the link comes before a plain LinkClass. Only the style
            // name is turned into a class name with the C_ prefix; LinkClass is used as given,
            // apart from escaping.
            if (properties.Find(wxS("LinkCharacterStyleName")) != -1)
                classAttr =
                    wxS(" class=\"") +
                    MakeCSSClassName(properties.GetPropertyString(wxS("LinkCharacterStyleName")), wxS("C_")) +
                    wxS("\"");
            else if (properties.Find(wxS("LinkClass")) != -1)
                classAttr = wxS(" class=\"") +
                            EscapeHTMLAttribute(properties.GetPropertyString(wxS("LinkClass"))) + wxS("\"");
        }
        stream << wxS("<a") << idAttr << classAttr << epubAttr << wxS(" href=\"") << href << wxS("\"");
        if (noUnderline)
            stream << wxS(" style=\"text-decoration: none !important;\"");
        stream << wxS(">");
    } else {
        // A prepared attribute gets the anchor and the epub type, but neither a class nor the
        // style against underlining.
        stream << wxS("<a") << idAttr << epubAttr << wxS(" ") << href << wxS(">");
    }
}

// Parses the text again and closes the link only if it has a target, matching the point at which
// BeginLink opens one.
void wxRichTextHTMLAdvHandler::EndLink(wxRichTextObject*, const wxString& linkText, wxUTF8TextSink& stream)
{
    if (linkText.empty())
        return;
    if (!wxRichTextLinkSpec(linkText).GetTarget().empty())
        stream << wxS("</a>");
}

// Writes a text box as a div, aside or figure around its paragraphs. Without CSS, or when boxes
// are to be emulated, it builds a table of one cell and lets WriteTable do the work.
bool wxRichTextHTMLAdvHandler::WriteBox(wxRichTextParagraphLayoutBox* buffer, wxRichTextBox* box,
                                        wxUTF8TextSink& stream, int& paragraphCount)
{
    if (!(GetFlags() & wxRICHTEXT_HANDLER_USE_CSS) || m_emulateBoxesUsingTables) {
        wxRichTextTable table;
        table.CreateTable(1, 1);
        wxRichTextCell* cell = table.GetCell(0, 0);
        // Takes out whatever the new cell was created with, so that the box's own content comes
        // first.
        cell->DeleteChildren();
        // Clones, because the children belong to the box, while the temporary table deletes its
        // own when it goes out of scope.
        for (wxRichTextObject* child : box->GetChildren())
            cell->AppendChild(child->Clone());
        cell->SetAttributes(box->GetAttributes());
        // The parent lets WriteTable see the paragraph, and with it the alignment, the indents and
        // a page break. It is taken away again before the temporary table is destroyed.
        table.SetParent(box->GetParent());
        const bool result = WriteTable(buffer, &table, stream, paragraphCount);
        table.SetParent(nullptr);
        return result;
    }
    wxAutomaticStylesHelperHTML helper(this, buffer);
    // A copy, since margins are added and removed below only for the output and the document must
    // not change.
    wxRichTextAttr boxAttrs(box->GetAttributes());
    const wxRichTextProperties& properties = box->GetProperties();
    wxString idAttr;
    wxString id = properties.GetPropertyString("Id");
    if (MakeXMLSafeName(id))
        idAttr = " id=\"" + id + "\"";
    long characters = 0;
    const int words = CountWords(box->GetText(), characters);
    auto* parent = wxDynamicCast(box->GetParent(), wxRichTextParagraph);
    // A paragraph that is a block object is not written as an element around the box, so its
    // spacing and page break are carried over to the box here.
    const bool parentIsBlock = parent && IsBlockObjectParagraph(parent);
    wxRichTextStyleSheet* sheet = m_buffer ? m_buffer->GetStyleSheet() : nullptr;
    if (parentIsBlock) {
        const wxRichTextAttr& parentAttrs = parent->GetAttributes();
        if (sheet && !parentAttrs.GetParagraphStyleName().empty()) {
            if (wxRichTextParagraphStyleDefinition* definition =
                    sheet->FindParagraphStyle(parentAttrs.GetParagraphStyleName())) {
                const wxRichTextAttr merged = definition->GetStyleMergedWithBase(sheet);
                wxTextAttrDimensions& margins = boxAttrs.GetTextBoxAttr().GetMargins();
                // The style's spacing fills only margins that the box leaves unset. A style with
                // 42 tenths of a millimetre before the paragraph gives a top margin of 42, but a
                // box with its own top margin keeps that.
                if (merged.HasParagraphSpacingBefore() && !margins.GetTop().IsValid())
                    margins.GetTop().SetValue(merged.GetParagraphSpacingBefore(),
                                              wxTEXT_ATTR_UNITS_TENTHS_MM);
                if (merged.HasParagraphSpacingAfter() && !margins.GetBottom().IsValid())
                    margins.GetBottom().SetValue(merged.GetParagraphSpacingAfter(),
                                                 wxTEXT_ATTR_UNITS_TENTHS_MM);
            }
        }
        if (parentAttrs.HasPageBreak() && m_dtbookLevel <= 0)
            WritePageBreakSeparator(stream);
    }
    wxString style;
    // A short box within running text stays in the line. The limit is inclusive: with a limit of
    // 5, a box of 5 words is inline and one of 6 is a block.
    if (words <= m_maxBoxWordsForInlineBlock && !parentIsBlock)
        style += "display:inline-block;";
    bool centredParent = false;
    const wxTextAttrDimension& width = boxAttrs.GetTextBoxAttr().GetWidth();
    const bool fullWidth =
        width.IsValid() && width.GetUnits() == wxTEXT_ATTR_UNITS_PERCENTAGE && width.GetValue() == 100;
    // A floating box takes its place from the float, so the paragraph's centring applies only to
    // boxes without a float mode.
    if (!boxAttrs.GetTextBoxAttr().HasFloatMode() && box->GetParent() &&
        box->GetParent()->GetAttributes().HasAlignment() &&
        box->GetParent()->GetAttributes().GetAlignment() == wxTEXT_ALIGNMENT_CENTRE) {
        centredParent = true;
        // A box as wide as its container has no room left for automatic margins.
        if (!fullWidth)
            style += "margin-left:auto;margin-right:auto;";
    }
    wxString cssClass = EscapeHTMLAttribute(properties.GetPropertyString("Class"));
    // An explicit class comes first, then a named box style, and last a style found or made to
    // match the box's attributes. A box without any such attributes gets no class.
    if (cssClass.empty() && !BoxAttributesEmpty(boxAttrs)) {
        const wxString boxStyleName = boxAttrs.GetTextBoxAttr().GetBoxStyleName();
        if (boxStyleName.empty()) {
            if (centredParent) {
                // Side margins of its own would pull a centred box off centre, so they are left
                // out of the style made for it.
                boxAttrs.GetTextBoxAttr().GetMargins().GetLeft().Reset();
                boxAttrs.GetTextBoxAttr().GetMargins().GetRight().Reset();
            }
            bool created = false;
            if (wxRichTextBoxStyleDefinition* definition =
                    sheet ? helper.FindOrCreateBoxStyle(sheet, boxAttrs, "Box", created) : nullptr)
                cssClass = MakeCSSClassName(definition->GetName(), "B_");
        } else {
            cssClass = MakeCSSClassName(boxStyleName, "B_");
        }
    }
    // Epub 2 pages are XHTML 1.1: no aside or figure there.
    wxString element = "div";
    // With HTML level 5, an epub version of 0 or 300 allows the newer elements, while 200 keeps
    // the div.
    const bool html5 = m_htmlLevel >= 5 && !(m_epubVersion > 0 && m_epubVersion < 300);
    if (html5) {
        wxArrayString epubTypes;
        // The property may list several types separated by "|", with spaces around them. An aside
        // takes precedence over a figure.
        wxStringTokenizer tokens(properties.GetPropertyString("Epub type"), "|");
        while (tokens.HasMoreTokens())
            epubTypes.Add(tokens.GetNextToken().Trim(true).Trim(false));
        if (IsPropertyTrue(properties, "Aside"))
            element = "aside";
        else if (epubTypes.Index("figure") != wxNOT_FOUND)
            element = "figure";
    }
    stream << "\n<" << element << idAttr;
    if (!cssClass.empty() && m_dtbookLevel <= 0)
        stream << " class=\"" << cssClass << "\"";
    stream << GetObjectAttributesHTML(box);
    wxString title = properties.GetPropertyString("Title");
    if (!title.empty()) {
        // WriteText works on the string in place. The quotes are replaced after it, so that it
        // does not meet the ampersand of the entity, and because the title stands in double
        // quotes.
        WriteText(nullptr, title);
        title.Replace("\"", "&quot;");
        stream << " title=\"" << title << "\"";
    }
    const wxString objectCSS = GetObjectPropertiesCSS(box);
    wxString fullStyle = style;
    if (!objectCSS.empty())
        fullStyle += (fullStyle.empty() ? "" : " ") + objectCSS;
    if (!fullStyle.empty())
        stream << " style=\"" << fullStyle << "\"";
    stream << ">";
    WriteParagraphs(buffer, box, stream, paragraphCount);
    stream << "</" << element << ">";
    return true;
}

// Adds a length to another, keeping pixels as pixels and bringing other mixed units to tenths of a
// millimetre. At 96 pixels per inch, 10 pixels plus 100 tenths give 10 + 38 = 48 pixels; 12 points
// plus 100 tenths give 42 + 100 = 142 tenths. A false result means that the dimension was left
// unchanged.
bool wxRichTextHTMLAdvHandler::AddDimension(wxTextAttrDimension& dimension,
                                            const wxTextAttrDimension& add) const
{
    if (!dimension.IsValid()) {
        dimension = add;
        return true;
    }
    if (!add.IsValid())
        return false;
    if (dimension.GetUnits() == add.GetUnits()) {
        dimension.SetValue(dimension.GetValue() + add.GetValue());
        return true;
    }
    // A percentage has no length to convert to or from.
    if (add.GetUnits() == wxTEXT_ATTR_UNITS_PERCENTAGE ||
        dimension.GetUnits() == wxTEXT_ATTR_UNITS_PERCENTAGE)
        return false;
    const int ppi = m_pixelsPerInch > 0 ? m_pixelsPerInch : 96;
    if (dimension.GetUnits() == wxTEXT_ATTR_UNITS_PIXELS) {
        dimension.SetValue(dimension.GetValue() + ToPixels(add, ppi));
        return true;
    }
    // Value and unit are set together, since the old unit no longer fits the sum.
    dimension.SetValue(ToTenthsMM(dimension, ppi) + ToTenthsMM(add, ppi), wxTEXT_ATTR_UNITS_TENTHS_MM);
    return true;
}

// Takes an amount off a size and keeps the size's unit. At 96 pixels per inch, 200 pixels less 100
// tenths of a millimetre are 200 - 38 = 162 pixels.
bool wxRichTextHTMLAdvHandler::SubtractDimension(wxTextAttrDimension& size,
                                                 const wxTextAttrDimension& amount) const
{
    if (!size.IsValid() || !amount.IsValid())
        return false;
    if (size.GetUnits() == amount.GetUnits()) {
        size.SetValue(size.GetValue() - amount.GetValue());
        return true;
    }
    // A percentage can be reduced only by another percentage, which the branch above has handled.
    if (size.GetUnits() == wxTEXT_ATTR_UNITS_PERCENTAGE || amount.GetUnits() == wxTEXT_ATTR_UNITS_PERCENTAGE)
        return false;
    const int ppi = m_pixelsPerInch > 0 ? m_pixelsPerInch : 96;
    if (size.GetUnits() == wxTEXT_ATTR_UNITS_PIXELS) {
        size.SetValue(size.GetValue() - ToPixels(amount, ppi));
        return true;
    }
    if (size.GetUnits() == wxTEXT_ATTR_UNITS_TENTHS_MM) {
        size.SetValue(size.GetValue() - ToTenthsMM(amount, ppi));
        return true;
    }
    // A size in points or hundredths of a point is reduced only by an amount in its own unit;
    // otherwise it stays as it is and the caller is told so.
    return false;
}

// Works in two stages. First the spans, the order of the rows, the header ids and the attributes
// are settled; then the start tag and the rows are written from them. The table's attributes are a
// copy that goes on changing until its box style is found, which is why the class is the last
// thing added to the start tag.
bool wxRichTextHTMLAdvHandler::WriteTable(wxRichTextParagraphLayoutBox* buffer, wxRichTextTable* table,
                                          wxUTF8TextSink& stream, int& paragraphCount)
{
    const int handlerFlags = GetFlags();
    const bool css = (handlerFlags & wxRICHTEXT_HANDLER_USE_CSS) != 0;
    // Presentational attributes are all written without CSS or at HTML level 0. In other output
    // each group of them is switched on separately by its own IsKF7Compatible key.
    const bool legacy = !css || m_htmlLevel == 0;
    const bool borderAttrs = legacy || IsKF7Compatible("tableborder");
    const bool spacingAttrs = legacy || IsKF7Compatible("tablespacing");
    const bool sizeAttrs = legacy || IsKF7Compatible("tablesize");
    const bool alignAttrs = legacy || IsKF7Compatible("tablealignment");
    const bool colourAttrs = legacy || IsKF7Compatible("tablecolour");
    const bool tableAttrs = legacy || IsKF7Compatible("table");
    const bool groups = css && m_tableHeadersAndFooters;
    const bool html5 = m_htmlLevel >= 5;
    const int ppi = m_pixelsPerInch > 0 ? m_pixelsPerInch : 96;
    auto* parent = wxDynamicCast(table->GetParent(), wxRichTextParagraph);
    // A table alone in its paragraph stands in for that paragraph, so it takes over its page
    // break, its indents, its style's spacing and, if it has no Id itself, its Id.
    const bool standalone = parent && IsBlockObjectParagraph(parent);
    if (standalone && parent->GetAttributes().HasPageBreak() && m_dtbookLevel <= 0) {
        WritePageBreakSeparator(stream);
    }
    // Makes the generated header ids of different tables differ.
    ++m_tableCount;
    const int rows = table->GetRowCount();
    const int columns = table->GetColumnCount();
    wxString tableId = table->GetProperties().GetPropertyString("Id");
    if (standalone && tableId.empty())
        tableId = parent->GetProperties().GetPropertyString("Id");

    // Cells covered by another cell's span are left out.
    const std::vector<char> hidden = CoveredTableCells(table);
    // Rows that only spans pass through are left out, and so, when some row's cells all span the same
    // number of columns (or some column's cells the same number of rows), are such columns: the table
    // as rebuilt without them, with its spans shortened to match.
    std::vector<char> keepRow(static_cast<size_t>(rows), 0);
    std::vector<char> keepColumn(static_cast<size_t>(columns), 0);
    // Both span tables are stored row by row, at r * columns + c. Covered cells keep 0 and are not
    // read when the rows are written.
    std::vector<int> rowSpanOf(static_cast<size_t>(rows) * columns, 0);
    std::vector<int> columnSpanOf(static_cast<size_t>(rows) * columns, 0);
    // For each row, -1 means that no visible cell has been seen yet, 0 that its cells differ in
    // span, and a positive value is the span they share. The vector for columns works the same
    // way.
    std::vector<int> commonColumnSpan(static_cast<size_t>(rows), -1);
    std::vector<int> commonRowSpan(static_cast<size_t>(columns), -1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            wxRichTextCell* cell = table->GetCell(r, c);
            if (!cell || hidden[r * columns + c])
                continue;
            // A row or column is kept as soon as one visible cell starts in it.
            keepRow[r] = keepColumn[c] = 1;
            // Cuts the span to what is left of the table: a cell in row index 2 of 4 rows that
            // claims 5 rows gets 2.
            const int rowSpan = std::clamp(cell->GetRowSpan(), 1, rows - r);
            const int colSpan = std::clamp(cell->GetColSpan(), 1, columns - c);
            rowSpanOf[r * columns + c] = rowSpan;
            columnSpanOf[r * columns + c] = colSpan;
            int& inRow = commonColumnSpan[r];
            // Spans of 2 and 2 leave 2; spans of 2 and 3 leave 0, and it stays 0 because a clamped
            // span is at least 1.
            inRow = inRow == -1 || inRow == colSpan ? colSpan : 0;
            int& inColumn = commonRowSpan[c];
            inColumn = inColumn == -1 || inColumn == rowSpan ? rowSpan : 0;
        }
    }
    const bool uniformSpans =
        std::any_of(commonColumnSpan.begin(), commonColumnSpan.end(), [](int span) { return span >= 2; }) ||
        std::any_of(commonRowSpan.begin(), commonRowSpan.end(), [](int span) { return span >= 2; });
    // Columns are dropped only in a table with such uniform spans; otherwise all are kept and
    // column spans go out at full length. If each of two rows is a single cell across two columns,
    // the second column goes and the span of 2 becomes 1.
    if (!uniformSpans)
        std::fill(keepColumn.begin(), keepColumn.end(), 1);
    // Shortens a span to the rows or columns that remain: a span of 3 over the marks 1, 0, 1
    // counts as 2.
    const auto keptIn = [](const std::vector<char>& kept, int from, int count) {
        return static_cast<int>(std::count(kept.begin() + from, kept.begin() + from + count, 1));
    };
    // Holds row indexes in the order of writing, which differs from the table's own when there are
    // footer rows.
    std::vector<int> order;
    for (int r = 0; r < rows; ++r)
        order.push_back(r);
    int headers = 0;
    int footers = 0;
    if (groups) {
        const wxRichTextProperties& properties = table->GetProperties();
        if (properties.Find("HeaderRows") != -1)
            headers = std::min(rows, std::max(0, static_cast<int>(properties.GetPropertyLong("HeaderRows"))));
        if (properties.Find("FooterRows") != -1)
            footers = std::min(rows, std::max(0, static_cast<int>(properties.GetPropertyLong("FooterRows"))));
        // If the two groups would overlap, the headers stay and the footers are written as
        // ordinary rows.
        if (headers + footers > rows)
            footers = 0;
        // HTML 4 wants the tfoot before the tbody, so the last rows move up behind the headers.
        // Five rows with one header and one footer are written in the order 0, 4, 1, 2, 3.
        if (footers > 0) {
            std::vector<int> moved(order.begin(), order.begin() + headers);
            moved.insert(moved.end(), order.end() - footers, order.end());
            moved.insert(moved.end(), order.begin() + headers, order.end() - footers);
            order = moved;
        }
    }
    // A tbody is needed only beside a thead or tfoot, and only if rows remain for it.
    const bool hasBody = (headers > 0 || footers > 0) && headers + footers < rows;

    // For each column, the ids of the header cells above it, separated by spaces as the headers
    // attribute wants them.
    std::vector<wxString> columnHeaderIds(columns);
    std::vector<std::vector<wxString>> cellIds(rows, std::vector<wxString>(columns));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            wxRichTextCell* cell = table->GetCell(r, c);
            if (!cell)
                continue;
            wxString id = cell->GetProperties().GetPropertyString("Id");
            MakeXMLSafeName(id);
            if (html5 && groups && r < headers && !hidden[r * columns + c]) {
                // The first cell of the second row in the third table becomes "cell3_2_1". The ids
                // are settled before any cell content is written, because a table nested in a cell
                // raises m_tableCount.
                if (id.empty())
                    id = wxString::Format("cell%d_%d_%d", m_tableCount, r + 1, c + 1);
                // A header cell that spans several columns lends its id to each of them, up to the
                // table's edge. The test below keeps an id from being listed twice.
                for (int cc = c; cc < std::min(columns, c + std::max(1, cell->GetColSpan())); ++cc) {
                    wxArrayString ids = wxSplit(columnHeaderIds[cc], ' ');
                    if (ids.Index(id) == wxNOT_FOUND)
                        columnHeaderIds[cc] += (columnHeaderIds[cc].empty() ? "" : " ") + id;
                }
            }
            cellIds[r][c] = id;
        }
    }

    wxRichTextAttr attrs = table->GetAttributes();
    if (standalone) {
        const wxRichTextAttr& paragraphAttrs = parent->GetAttributes();
        // The margins changed here and further down reach the page through the box style made from
        // these attributes, not through attributes of the tag.
        wxTextAttrDimensions& margins = attrs.GetTextBoxAttr().GetMargins();
        if (paragraphAttrs.HasLeftIndent() && paragraphAttrs.GetLeftIndent() != 0)
            AddDimension(margins.GetLeft(),
                         wxTextAttrDimension(paragraphAttrs.GetLeftIndent(), wxTEXT_ATTR_UNITS_TENTHS_MM));
        if (paragraphAttrs.HasRightIndent() && paragraphAttrs.GetRightIndent() != 0)
            AddDimension(margins.GetRight(),
                         wxTextAttrDimension(paragraphAttrs.GetRightIndent(), wxTEXT_ATTR_UNITS_TENTHS_MM));
    }
    if (handlerFlags & wxRICHTEXT_HANDLER_HTML_KINDLE)
        SizeAsMinimum(attrs.GetTextBoxAttr(), false);
    const wxTextAttrBorders& borders = attrs.GetTextBoxAttr().GetBorder();
    wxString main;
    wxString presentational;
    const wxTextAttrDimensions& padding = attrs.GetTextBoxAttr().GetPadding();
    // Padding on the table itself is taken as the space between cells. It becomes cellspacing
    // where that attribute is written, and a property on the generated style says the same for the
    // CSS.
    const bool paddingIsSpacing = (padding.GetTop().IsValid() && padding.GetTop().GetValue() != 0) ||
                                  (padding.GetLeft().IsValid() && padding.GetLeft().GetValue() != 0) ||
                                  (padding.GetRight().IsValid() && padding.GetRight().GetValue() != 0) ||
                                  (padding.GetBottom().IsValid() && padding.GetBottom().GetValue() != 0);
    if (paddingIsSpacing) {
        if (spacingAttrs && padding.GetTop().IsValid())
            main << " cellspacing=\"" << ToPixels(padding.GetTop(), ppi) << "\"";
    } else if (!html5 &&
               (!(handlerFlags & wxRICHTEXT_HANDLER_HTML_KINDLE) || IsKF7Compatible("tablespacing"))) {
        main << " cellspacing=\"0\"";
    }
    if (borderAttrs) {
        // A table without a top border of its own borrows the one of its first cell, since the
        // border attribute applies to the table as a whole.
        const wxTextAttrBorder* top = &borders.GetTop();
        if (!top->IsValid() && rows > 0 && columns > 0 && table->GetCell(0, 0))
            top = &table->GetCell(0, 0)->GetAttributes().GetTextBoxAttr().GetBorder().GetTop();
        if (top->IsValid() && top->GetWidth().IsValid() && top->GetWidth().GetValue() >= 1) {
            // A thin line must not round away: 1 tenth of a millimetre at 96 pixels per inch comes
            // to 0 pixels and is raised to 1.
            presentational << " border=\"" << std::max(1, ToPixels(top->GetWidth(), ppi)) << "\"";
            if (colourAttrs && top->HasColour())
                presentational << " bordercolor=\""
                               << wxColour(top->GetColour()).GetAsString(wxC2S_HTML_SYNTAX) << "\"";
        }
    }
    if (colourAttrs && attrs.HasBackgroundColour() && attrs.GetBackgroundColour().IsOk() &&
        (m_characterAttributeMask & wxTEXT_ATTR_BACKGROUND_COLOUR))
        presentational << " bgcolor=\"" << attrs.GetBackgroundColour().GetAsString(wxC2S_HTML_SYNTAX) << "\"";
    // The cellpadding attribute has one value for the whole table, so the top padding of the first
    // cell stands for all cells.
    if (spacingAttrs && rows > 0 && columns > 0 && table->GetCell(0, 0)) {
        const wxTextAttrDimension& cellPadding =
            table->GetCell(0, 0)->GetAttributes().GetTextBoxAttr().GetPadding().GetTop();
        if (cellPadding.IsValid())
            presentational << " cellpadding=\"" << ToPixels(cellPadding, ppi) << "\"";
    }
    const wxTextAttrDimension& width = attrs.GetTextBoxAttr().GetWidth();
    if (sizeAttrs && width.IsValid()) {
        if (width.GetUnits() == wxTEXT_ATTR_UNITS_PERCENTAGE)
            presentational << " width=\"" << width.GetValue() << "%\"";
        else
            presentational << " width=\"" << ToPixels(width, ppi) << "\"";
    }
    if (MakeXMLSafeName(tableId))
        main << " id=\"" << tableId << "\"";
    wxString title = table->GetProperties().GetPropertyString("TableTitle");
    if (title.empty())
        title = table->GetProperties().GetPropertyString("Title");
    wxString summary = table->GetProperties().GetPropertyString("Description");
    if (!title.empty()) {
        WriteText(nullptr, title);
        title.Replace("\"", "&quot;");
        main << " title=\"" << title << "\"";
    }
    // HTML 5 has no summary attribute, so the description is left out there.
    if (!summary.empty() && !html5) {
        WriteText(nullptr, summary);
        summary.Replace("\"", "&quot;");
        main << " summary=\"" << summary << "\"";
    }
    wxString styleText;
    if (!attrs.GetTextBoxAttr().HasFloatMode() && parent && parent->GetAttributes().HasAlignment() &&
        parent->GetAttributes().GetAlignment() == wxTEXT_ALIGNMENT_CENTRE) {
        const bool fullWidth =
            width.IsValid() && width.GetUnits() == wxTEXT_ATTR_UNITS_PERCENTAGE && width.GetValue() == 100;
        if (!fullWidth)
            styleText += "margin-left:auto;margin-right:auto;";
        // A small table within running text stays in the line; one that stands for its paragraph
        // does not.
        if (rows <= m_maxTableRowsForInlineBlock && !standalone)
            styleText += "display:inline-block;";
    }
    // The table's own CSS comes after the declarations above, so that it wins where both set the
    // same property.
    styleText += GetObjectPropertiesCSS(table);
    if (!styleText.empty())
        main << " style=\"" << styleText << "\"";
    main += GetObjectAttributesHTML(table);
    // The start tag is left open here. The class follows once the spacing has been added and the
    // box style has been found.
    stream << "\n<table" << main << presentational;
    // The paragraph's own spacing, which it no longer gets as an element, moves to the table.
    wxRichTextStyleSheet* sheet = m_buffer ? m_buffer->GetStyleSheet() : nullptr;
    if (standalone && sheet && !parent->GetAttributes().GetParagraphStyleName().empty()) {
        if (wxRichTextParagraphStyleDefinition* style =
                sheet->FindParagraphStyle(parent->GetAttributes().GetParagraphStyleName())) {
            const wxRichTextAttr spacing = style->GetStyleMergedWithBase(sheet);
            wxTextAttrDimensions& margins = attrs.GetTextBoxAttr().GetMargins();
            if (spacing.HasParagraphSpacingBefore() && spacing.GetParagraphSpacingBefore() != 0)
                AddDimension(margins.GetTop(), wxTextAttrDimension(spacing.GetParagraphSpacingBefore(),
                                                                   wxTEXT_ATTR_UNITS_TENTHS_MM));
            if (spacing.HasParagraphSpacingAfter() && spacing.GetParagraphSpacingAfter() != 0)
                AddDimension(margins.GetBottom(), wxTextAttrDimension(spacing.GetParagraphSpacingAfter(),
                                                                      wxTEXT_ATTR_UNITS_TENTHS_MM));
        }
    }

    wxAutomaticStylesHelperHTML helper(this, buffer);
    // Finds the class for the table or one of its cells: the explicit class, then a named box
    // style, then a style found or made for the attributes. It gives an empty string if there is
    // nothing to express or no style sheet to hold a new style.
    const auto boxClass = [&](wxRichTextObject* object, const wxRichTextAttr& objectAttrs,
                              const wxString& baseName, bool tableLevel) -> wxString {
        const wxString explicitClass = object->GetProperties().GetPropertyString("Class");
        if (!explicitClass.empty())
            return EscapeHTMLAttribute(explicitClass);
        wxRichTextAttr boxAttrs(objectAttrs);
        if (BoxAttributesEmpty(boxAttrs))
            return wxString();
        if (!boxAttrs.GetTextBoxAttr().GetBoxStyleName().empty())
            return MakeCSSClassName(boxAttrs.GetTextBoxAttr().GetBoxStyleName(), "B_");
        if (!sheet)
            return wxString();
        bool created = false;
        wxRichTextBoxStyleDefinition* definition =
            helper.FindOrCreateBoxStyle(sheet, boxAttrs, baseName, created);
        if (!definition)
            return wxString();
        // These two settings concern the table as a whole and are stored on the style definition,
        // so cells pass false and leave them alone.
        if (tableLevel && paddingIsSpacing)
            definition->GetProperties().SetProperty("InterpretPaddingAsBorderSpacing", true);
        if (tableLevel && m_avoidBreaksInTables)
            definition->GetProperties().SetProperty("Page break inside", wxString("avoid"));
        return MakeCSSClassName(definition->GetName(), "B_");
    };
    const wxString tableClass = boxClass(table, attrs, "Table", true);
    if (!tableClass.empty() && css && m_dtbookLevel <= 0)
        stream << " class=\"" << tableClass << "\"";
    stream << ">";

    for (size_t position = 0; position < order.size(); ++position) {
        // Two indexes are in play: r finds the row in the table, its cells and their ids, while
        // the position in the output decides which group the row belongs to.
        const int r = order[position];
        if (!keepRow[r])
            continue;
        const int index = static_cast<int>(position);
        const bool headerRow = index < headers;
        const bool footerRow = !headerRow && index < headers + footers;
        // With one header and one footer among five rows, the thead opens at position 0, the tfoot
        // at 1 and the tbody at 2.
        if (groups) {
            if (headers > 0 && index == 0)
                stream << "\n<thead>";
            if (footers > 0 && index == headers)
                stream << "\n<tfoot>";
            if (hasBody && index == headers + footers)
                stream << "\n<tbody>";
        }
        stream << "\n<tr>";
        for (int c = 0; c < columns; ++c) {
            wxRichTextCell* cell = table->GetCell(r, c);
            if (!cell || hidden[r * columns + c])
                continue;
            // In HTML 5 output with row groups each cell of a header row is a th; elsewhere a cell
            // has to ask for it through its CellHeader property.
            const bool headerCell =
                (html5 && groups && headerRow) || IsPropertyTrue(cell->GetProperties(), "CellHeader");
            wxString cellAttrs;
            // A header row shows the id whether given or generated, since the headers attributes
            // refer to it. Other cells show an id only if the document gave them one.
            if (!cellIds[r][c].empty() &&
                (html5 && groups && headerRow ? true
                                              : !cell->GetProperties().GetPropertyString("Id").empty()))
                cellAttrs << " id=\"" << cellIds[r][c] << "\"";
            // A span never reaches past the table, whatever the document claims, nor counts rows or
            // columns left out.
            const int rowSpan = keptIn(keepRow, r, rowSpanOf[r * columns + c]);
            const int colSpan = keptIn(keepColumn, c, columnSpanOf[r * columns + c]);
            if (rowSpan > 1)
                cellAttrs << wxString::Format(" rowspan=\"%d\"", rowSpan);
            if (colSpan > 1)
                cellAttrs << wxString::Format(" colspan=\"%d\"", colSpan);
            // Ties a data cell to the headers above the column it starts in. Header cells
            // themselves get no such list.
            if (groups && html5 && !headerRow && !headerCell && !columnHeaderIds[c].empty())
                cellAttrs << " headers=\"" << columnHeaderIds[c] << "\"";
            wxString cellPresentational;
            wxRichTextAttr cellAttr = cell->GetAttributes();
            // After this the cell has a minimum size and no width, so the width attribute below is
            // not written, and the class is made from the changed copy.
            if (m_useMinimumSizeForCells && (!legacy || (handlerFlags & wxRICHTEXT_HANDLER_HTML_KINDLE)))
                SizeAsMinimum(cellAttr.GetTextBoxAttr(), true);
            if (sizeAttrs && cellAttr.GetTextBoxAttr().GetWidth().IsValid()) {
                const wxTextAttrDimension& cellWidth = cellAttr.GetTextBoxAttr().GetWidth();
                if (cellWidth.GetUnits() == wxTEXT_ATTR_UNITS_PERCENTAGE)
                    cellPresentational << " width=\"" << cellWidth.GetValue() << "%\"";
                else
                    cellPresentational << " width=\"" << ToPixels(cellWidth, ppi) << "\"";
            }
            if (colourAttrs && cellAttr.HasBackgroundColour() && cellAttr.GetBackgroundColour().IsOk())
                cellPresentational << " bgcolor=\""
                                   << cellAttr.GetBackgroundColour().GetAsString(wxC2S_HTML_SYNTAX) << "\"";
            if (alignAttrs && cellAttr.GetTextBoxAttr().HasVerticalAlignment()) {
                switch (cellAttr.GetTextBoxAttr().GetVerticalAlignment()) {
                case wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_TOP:
                    cellPresentational << " valign=\"top\"";
                    break;
                case wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_CENTRE:
                    cellPresentational << " valign=\"middle\"";
                    break;
                case wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_BOTTOM:
                    cellPresentational << " valign=\"bottom\"";
                    break;
                default:
                    break;
                }
            }
            if (tableAttrs && cellAttr.GetTextBoxAttr().HasWhitespaceMode() &&
                cellAttr.GetTextBoxAttr().GetWhitespaceMode() == wxTEXT_BOX_ATTR_WHITESPACE_NO_WRAP)
                cellPresentational << " nowrap";
            stream << (headerCell ? "\n<th" : "\n<td");
            const wxString cellClass = boxClass(cell, cellAttr, "Cell", false);
            if (!cellClass.empty() && css && m_dtbookLevel <= 0)
                stream << " class=\"" << cellClass << "\"";
            stream << cellAttrs << cellPresentational << ">";
            // Cell contents go back through the paragraph writer and share the page's paragraph
            // count.
            WriteParagraphs(buffer, cell, stream, paragraphCount);
            stream << (headerCell ? "</th>" : "</td>");
        }
        stream << "\n</tr>";
        // The end tags go by the same positions as the start tags, after the last row of each
        // group.
        if (groups) {
            if (headerRow && index == headers - 1)
                stream << "\n</thead>";
            if (footerRow && index == headers + footers - 1)
                stream << "\n</tfoot>";
            if (hasBody && index == static_cast<int>(order.size()) - 1)
                stream << "\n</tbody>";
        }
    }
    stream << "\n</table>\n";
    return true;
}

// Chooses an id for a picture and registers it as used. The picture's own Id is taken as it is
// once made safe; otherwise the id comes from the file name, provided that pictures keep their
// given names. An empty result means that no id attribute is written.
wxString wxRichTextHTMLAdvHandler::ImageIdentifier(const wxRichTextProperties& properties,
                                                   const wxString& pictureName)
{
    wxString id = properties.GetPropertyString("Id");
    if (MakeXMLSafeName(id)) {
        AddUsedIdentifier(id);
        return id;
    }
    if (!m_useSpecifiedImageFileNames || pictureName.empty())
        return wxString();
    wxString base = pictureName;
    RemoveFileExtension(base);
    if (!MakeXMLSafeName(base))
        return wxString();
    id = base;
    // Numbers are added to the base name until it is free. If "photo" is taken, "photo1" is tried
    // and then "photo2"; both the registered ids and those already on the page count as taken.
    for (int n = 1; IsUsedIdentifier(id) || HasWrittenId(id); ++n)
        id = wxString::Format("%s%d", base, n);
    AddUsedIdentifier(id);
    return id;
}

wxString wxRichTextHTMLAdvHandler::AddMemoryImage(const wxMemoryBuffer& bytes, const wxString& extension,
                                                  const wxString& mimeType)
{
    // The memory file system is the whole process's: a name another writer (or anyone) holds is skipped.
    if (!wxFileSystem::HasHandlerForPath("memory:image.png"))
        wxFileSystem::AddHandler(new wxMemoryFSHandler);
    // Used to probe for names: a file that can be opened under "memory:" means that the name is in
    // use.
    wxFileSystem files;
    wxString name;
    for (;;) {
        name = wxString::Format("image%d.%s", ++m_imageCounter, extension);
        // OpenFile hands over ownership of what it opens, so the probe is held in a unique_ptr and
        // released on each round.
        std::unique_ptr<wxFSFile> taken(files.OpenFile("memory:" + name));
        if (!taken)
            break;
    }
    wxMemoryFSHandler::AddFileWithMimeType(name, bytes.GetData(), bytes.GetDataLen(), mimeType);
    // Recorded so that DeleteTemporaryImages can remove the file again.
    m_memoryImages.Add(name);
    return name;
}

// Removes just the memory files that this handler added. Clearing the list makes a second call
// harmless; pictures saved to disk are not touched.
void wxRichTextHTMLAdvHandler::DeleteTemporaryImages()
{
    for (const wxString& name : m_memoryImages)
        wxMemoryFSHandler::RemoveFile(name);
    m_memoryImages.Clear();
}

// Picks the full path for a new picture file and the key to register it under; it does not create
// the file. ownName tells the caller whether the picture's own name was used.
wxString wxRichTextHTMLAdvHandler::NewPictureFile(const wxString& folder, const wxString& name,
                                                  const wxString& extension, wxString& key, bool& ownName)
{
    wxString fileName;
    ownName = m_useSpecifiedImageFileNames && !name.empty();
    if (ownName) {
        wxString base = name;
        RemoveFileExtension(base);
        // The extension follows the format written, while the key stays the original name:
        // "photo.bmp" saved as PNG goes to "photo.png" but is registered as "photo.bmp".
        fileName = base + "." + extension;
        key = name;
    } else {
        // Generated names pass over paths that this handler has written and file names that the
        // registry knows. The counter is shared with the memory pictures, so its numbers may have
        // gaps.
        do {
            fileName = wxString::Format("image%d.%s", ++m_imageCounter, extension);
        } while (m_imageFiles.Index(wxFileName(folder, fileName).GetFullPath()) != wxNOT_FOUND ||
                 (m_imageFileRegistry && m_imageFileRegistry->HasKey(fileName)));
        key = fileName;
    }
    return wxFileName(folder, fileName).GetFullPath();
}

// Builds an element whose source is text, such as a drawing. The text is used as the address
// itself, saved to a file, or embedded as base64. On failure the element is emptied and the result
// is false, so nothing half finished reaches the page.
bool wxRichTextHTMLAdvHandler::WriteTextImageElement(const wxString& name, const wxString& attributes,
                                                     const wxString& text, const wxString& extension,
                                                     wxString& element, const wxString& elementName,
                                                     bool direct)
{
    // An object element names its source in data, others in src. The attributes are joined on
    // directly, so they have to end with a space if there are any.
    element = "<" + elementName + " " + attributes + (elementName == "object" ? "data=\"" : "src=\"");
    if (direct) {
        element += text;
    } else if ((GetFlags() & wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_FILES) &&
               !(GetFlags() & wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_BASE64)) {
        const wxString folder = GetTemporaryFolder();
        if (folder.empty() || !wxFileName::DirExists(folder)) {
            element.clear();
            return false;
        }
        // Only the last part of the path is used, made safe as a file name, so a name from the
        // document cannot lead to another folder.
        const wxString safeName =
            name.empty() ? wxString() : MakeSafeFilename(wxFileName(name).GetFullName(), false, true);
        // A drawing already registered under this name is linked again and not written a second
        // time.
        wxString path =
            m_imageFileRegistry && !safeName.empty() ? m_imageFileRegistry->FindPath(safeName) : wxString();
        if (path.empty()) {
            wxString key;
            bool ownName = false;
            path = NewPictureFile(folder, safeName, extension, key, ownName);
            wxFileOutputStream file(path);
            const wxScopedCharBuffer bytes = text.utf8_str();
            // Closing is tested as well as writing, because an error may show only then. The path
            // is recorded after that, so both lists name finished files only.
            if (!file.IsOk() || !file.WriteAll(bytes.data(), bytes.length()) || !file.Close()) {
                element.clear();
                return false;
            }
            m_imageFiles.Add(path);
            if (m_imageFileRegistry)
                m_imageFileRegistry->Add(
                    key, path, ownName ? wxImageFileRegistry::OwnName : wxImageFileRegistry::GeneratedName);
        }
        // Only the file name is written, without the folder, so the page must be able to find the
        // picture relative to itself.
        element += wxFileName(path).GetFullName();
    } else {
        wxString mimeType;
        // These two types are named directly; for others the type comes from the wxImage handler
        // for the extension.
        if (extension.CmpNoCase("svg") == 0)
            mimeType = "image/svg+xml";
        else if (extension.CmpNoCase("mathml") == 0)
            mimeType = "application/mathml+xml";
        else
            mimeType = ImageTypeToMimeType(wxImage::FindHandler(extension, wxBITMAP_TYPE_ANY)
                                               ? wxImage::FindHandler(extension, wxBITMAP_TYPE_ANY)->GetType()
                                               : wxBITMAP_TYPE_INVALID);
        // The length passed on is the number of UTF-8 bytes, not of characters.
        const wxScopedCharBuffer bytes = text.utf8_str();
        element += "data:" + mimeType + ";base64," +
                   EncodeBase64(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.length());
    }
    // Only img is complete at this point. For another element this is just the start tag, and the
    // caller has to add the end tag.
    element += elementName == "img" ? "\"/>" : "\">";
    return true;
}

// Writes one picture in steps: attributes, decoding, choice of format, scaling, flattening,
// encoding and storing. A failure at any step after the attributes leaves the alternative text in
// place of the picture and returns false.
bool wxRichTextHTMLAdvHandler::WriteImage(wxRichTextImage* image, wxUTF8TextSink& stream)
{
    const wxRichTextProperties& properties = image->GetProperties();
    wxString alt = properties.GetPropertyString("Alt");
    wxString title = properties.GetPropertyString("Title");
    // U+001D is a control character that XML 1.0 does not allow, so it becomes a space in both
    // texts.
    alt.Replace(wxString(wxUniChar(0x1D)), " ");
    title.Replace(wxString(wxUniChar(0x1D)), " ");
    // The picture's own name, safe as a file name (it may have come from anywhere).
    wxString name = properties.GetPropertyString("Name");
    if (!name.empty())
        name = MakeSafeFilename(wxFileName(name).GetFullName(), false, true);
    // The registry is asked with the cleaned name, which is also the name used later to find or
    // add the file.
    if (m_imageFileRegistry && !name.empty())
        name = m_imageFileRegistry->ResolveName(name);

    wxString cssClass = properties.GetPropertyString("Class");
    // A named box style takes the place of the Class property.
    if (!image->GetAttributes().GetTextBoxAttr().GetBoxStyleName().empty())
        cssClass = MakeCSSClassName(image->GetAttributes().GetTextBoxAttr().GetBoxStyleName(), "B_");

    wxString attributes;
    if ((GetFlags() & wxRICHTEXT_HANDLER_HTML_STRICT) && (GetFlags() & wxRICHTEXT_HANDLER_USE_CSS)) {
        // A class brings the picture's box; a picture alone in its wrapper fills it, the wrapper having
        // taken the sizes and the spacing.
        wxString css;
        if (cssClass.empty()) {
            wxRichTextAttr box;
            box.GetTextBoxAttr() = image->GetAttributes().GetTextBoxAttr();
            wxTextBoxAttr& boxAttr = box.GetTextBoxAttr();
            // The width becomes 100 percent only if one was set. Height, margins and padding are
            // dropped, or they would count twice, once on the wrapper and once on the picture.
            if (m_wrappedImage == image) {
                if (boxAttr.GetWidth().IsValid())
                    boxAttr.GetWidth().SetValue(100, wxTEXT_ATTR_UNITS_PERCENTAGE);
                boxAttr.GetHeight().Reset();
                boxAttr.GetMargins().Reset();
                boxAttr.GetPadding().Reset();
            }
            css = GetBoxCSS(box, " ").Trim(false);
        }
        const wxString propertiesCSS = GetObjectPropertiesCSS(image);
        if (!propertiesCSS.empty())
            css += (css.empty() ? "" : " ") + propertiesCSS;
        if (!css.empty())
            attributes << "style=\"" << css << "\" ";
    }
    const wxString id = ImageIdentifier(properties, name);
    if (!id.empty()) {
        attributes << "id=\"" << id << "\" ";
        // Marks the id as on the page, so that ImageIdentifier passes over it for later pictures.
        AddWrittenId(id);
    }
    // The alt attribute is written even when it is empty, as HTML expects one on a picture.
    attributes << "alt=\"" << EscapeHTMLAttribute(alt) << "\" ";
    if (!title.empty())
        attributes << "title=\"" << EscapeHTMLAttribute(title) << "\" ";
    if (!cssClass.empty() && m_dtbookLevel < 1)
        attributes << "class=\"" << EscapeHTMLAttribute(cssClass) << "\" ";

    // A replacement drawing stands in for the picture.
    const wxString svg = properties.GetPropertyString("SVG");
    // This comes before decoding, so a picture whose own data cannot be read still appears if it
    // has a replacement drawing.
    if (GetUseSVGImages() && !svg.empty()) {
        stream << "<img " << attributes << "src=\"" << EscapeHTMLAttribute(svg) << "\"/>";
        return true;
    }

    // A picture that is empty or cannot be decoded never becomes a src that names nothing: it is left
    // out (its alternative text stays as text) and reported.
    wxRichTextImageBlock& block = image->GetImageBlock();
    wxImage picture;
    // The tests run from cheap to costly and stop at the first failure, so Load is not tried on an
    // empty block.
    const bool decoded = block.IsOk() && block.GetDataSize() > 0 && block.Load(picture) && picture.IsOk();
    // Shared by each failing step below. A picture without a name is reported by its place in the
    // list: with two entries already there it becomes "#3". WriteText may change alt, which does
    // no harm because the attributes have already been built.
    const auto skip = [&] {
        m_skippedImages.Add(
            name.empty() ? wxString::Format("#%d", static_cast<int>(m_skippedImages.GetCount()) + 1) : name);
        if (!alt.empty()) {
            WriteText(nullptr, alt);
            stream << alt;
        }
        return false;
    };
    if (!decoded)
        return skip();

    const wxBitmapType type = block.GetImageType();
    const bool preserve = IsPropertyTrue(properties, "PreserveOriginalFormat");
    const bool transparent = picture.HasAlpha() || picture.HasMask();
    // The first matching rule decides. With conversion on, an opaque PNG becomes a JPEG, while a
    // transparent one stays a PNG if transparent pictures are to be kept. A BMP that should keep
    // its format still falls to the last rule and becomes a PNG.
    wxBitmapType outputType = type;
    if (type == wxBITMAP_TYPE_GIF && GetConvertGIFToPNG()) {
        outputType = wxBITMAP_TYPE_PNG;
    } else if (!preserve && (GetFlags() & wxRICHTEXT_HANDLER_HTML_CONVERT_IMAGES) &&
               (type != wxBITMAP_TYPE_JPEG || m_recompressJPEG) &&
               !(type == wxBITMAP_TYPE_GIF && m_convertImagesToJPEG) &&
               !(transparent && (GetFlags() & wxRICHTEXT_HANDLER_HTML_KEEP_TRANSPARENT_IMAGES))) {
        outputType = wxBITMAP_TYPE_JPEG;
    } else if (type != wxBITMAP_TYPE_JPEG && type != wxBITMAP_TYPE_GIF && type != wxBITMAP_TYPE_PNG) {
        // A book cannot hold other picture types.
        outputType = wxBITMAP_TYPE_PNG;
    }
    const wxString extension = PictureFileExtension(outputType);
    const bool converted = outputType != type;

    int width = picture.GetWidth();
    int height = picture.GetHeight();
    bool scaled = false;
    if (GetMaxImageWidthIsPercentage()) {
        // A maximum of 50 percent turns 800 by 600 into 400 by 300. A size that would shrink to 0,
        // such as 1 percent of 50 pixels, leaves the picture unscaled.
        if (GetMaxImageWidth() >= 1) {
            width = width * GetMaxImageWidth() / 100;
            height = height * GetMaxImageWidth() / 100;
            scaled = width != picture.GetWidth() && width > 0 && height > 0;
        }
    } else {
        scaled = FitImageSize(GetMaxImageWidth(), GetMaxImageHeight(), width, height);
    }
    // A GIF that stays a GIF is not scaled. As it is not flattened either, its original bytes are
    // copied and it is never encoded again.
    scaled = scaled && (converted || type != wxBITMAP_TYPE_GIF);
    // With an optimization width of 800, a picture 600 wide that is to become 300 is first
    // enlarged to 1200; one 1000 wide is scaled directly.
    if (scaled) {
        // Shrinking a small picture straight down loses detail: it goes through double size first.
        if (width < picture.GetWidth() && picture.GetWidth() <= GetMaxImageOptimizationWidth())
            picture.Rescale(picture.GetWidth() * 2, picture.GetHeight() * 2, wxIMAGE_QUALITY_NORMAL);
        picture.Rescale(width, height, wxIMAGE_QUALITY_HIGH);
    }
    // JPEG holds no transparency: without flattening, hidden pixels would show in their stored colour.
    const bool flatten = GetFlattenImages() && transparent && outputType != wxBITMAP_TYPE_GIF;
    // For JPEG this happens even with flattening switched off. A transparent PNG is flattened only
    // if the setting asks for it.
    if (transparent && (flatten || outputType == wxBITMAP_TYPE_JPEG))
        FlattenPicture(picture, FlattenColour(GetFlattenImagesSetting(), image));
    // If none of these applies, the bytes from the document go out untouched and nothing is lost
    // by encoding again.
    const bool reencode = converted || scaled || flatten;

    wxMemoryBuffer bytes;
    if (reencode) {
        // The quality is read by the encoder in SaveFile, so it has to be set before that call.
        picture.SetOption(wxIMAGE_OPTION_QUALITY, GetImageQuality());
        if (converted && outputType == wxBITMAP_TYPE_PNG)
            picture.SetOption(wxIMAGE_OPTION_PNG_BITDEPTH, 8);
        wxMemoryOutputStream encoded;
        if (!picture.SaveFile(encoded, outputType))
            return skip();
        // The bytes are copied out here because the stream ends with this block.
        bytes.AppendData(encoded.GetOutputStreamBuffer()->GetBufferStart(), encoded.GetSize());
    } else {
        bytes.AppendData(block.GetData(), block.GetDataSize());
    }

    wxString src;
    // Memory is preferred to files, and embedding as base64 is what remains if neither flag is
    // set.
    if (GetFlags() & wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_MEMORY) {
        src = "memory:" + AddMemoryImage(bytes, extension, ImageTypeToMimeType(outputType));
    } else if (GetFlags() & wxRICHTEXT_HANDLER_SAVE_IMAGES_TO_FILES) {
        const wxString folder = GetTemporaryFolder();
        if (folder.empty() || !wxFileName::DirExists(folder))
            return skip();
        // A picture the build already wrote in this form is not written again.
        wxString path;
        // The known file must also have the right extension and still exist. A picture saved
        // earlier as "photo.jpg" is not reused where a PNG is wanted now.
        if (m_imageFileRegistry && !name.empty()) {
            const wxString known = m_imageFileRegistry->FindPath(name);
            if (!known.empty() && GetFileExtension(known) == extension && wxFileName::FileExists(known))
                path = known;
        }
        if (path.empty()) {
            wxString key;
            bool ownName = false;
            path = NewPictureFile(folder, name, extension, key, ownName);
            const wxImageFileRegistry::Kind kind =
                ownName ? wxImageFileRegistry::OwnName : wxImageFileRegistry::GeneratedName;
            wxFileOutputStream file(path);
            // A file that could not be written completely is not recorded, and the picture is
            // treated as skipped.
            if (!file.IsOk() || !file.WriteAll(bytes.GetData(), bytes.GetDataLen()) || !file.Close())
                return skip();
            m_imageFiles.Add(path);
            if (m_imageFileRegistry) {
                // The key is the original name for a picture that kept its name and the generated
                // file name otherwise.
                m_imageFileRegistry->Add(key, path, kind);
                // A picture with its own name is found again by that name, whatever file it went to.
                if (kind == wxImageFileRegistry::GeneratedName && !name.empty())
                    m_imageFileRegistry->Add(name, path, wxImageFileRegistry::OwnName);
            }
        }
        // The folder is left out, as in WriteTextImageElement.
        src = wxFileName(path).GetFullName();
    } else {
        src = "data:" + ImageTypeToMimeType(outputType) + ";base64," +
              EncodeBase64(static_cast<const unsigned char*>(bytes.GetData()), bytes.GetDataLen());
    }

    stream << "<img " << attributes << "src=\"" << src << "\"/>";
    return true;
}

// WriteImage narrows its output to JPEG, GIF or PNG before asking, so the default stands for PNG
// there.
wxString PictureFileExtension(wxBitmapType type)
{
    switch (type) {
    case wxBITMAP_TYPE_JPEG:
        return "jpg";
    case wxBITMAP_TYPE_GIF:
        return "gif";
    default:
        return "png";
    }
}
