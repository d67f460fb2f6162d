/*
 * Writes the attributes of formatted text and of boxes as named records, reads them back, and
 * finds replacements for font names that are not installed. The character and paragraph writer
 * puts the flags word first, since the reader applies later values only where that word allows
 * them; box records need no such word. The reading loops match records by name and stop at the end
 * record, which neither writer adds, so the caller must. Tab stops are the exception to the record
 * form: they follow their count as raw numbers.
 */
#include "richtextutils/AttributeRecords.h"

#include "foundation/FontTextForms.h"
#include "foundation/RecordEncoding.h"
#include "richtextutils/AttributeConversions.h"
#include "ui/wxStringTable.h"

#include <wx/fontenum.h>
#include <wx/tokenzr.h>

#include <cmath>

namespace {

// Record names as strings of their own: comparing with one checks the lengths
// first, where comparing with a literal measures the literal each time, and
// every attribute record read is compared against dozens of names.
const wxString kRecordLeft(wxT("left"));
const wxString kRecordRight(wxT("right"));
const wxString kRecordTop(wxT("top"));
const wxString kRecordBottom(wxT("bottom"));
// The three parts of a border record's name, as in "border-left-style". Width also stands alone,
// as the name of the box's own width.
const wxString kRecordStyle(wxT("style"));
const wxString kRecordColour(wxT("colour"));
const wxString kRecordWidth(wxT("width"));
// This record has to come before the other "attr-" records, whose values are dropped when their
// flag is not yet set.
const wxString kRecordAttrFlags(wxT("attr-flags"));
const wxString kRecordAttrTextColour(wxT("attr-text-colour"));
const wxString kRecordAttrBackgroundColour(wxT("attr-background-colour"));
const wxString kRecordAttrFontWeight(wxT("attr-font-weight"));
const wxString kRecordAttrFontStyle(wxT("attr-font-style"));
const wxString kRecordAttrFontFacename(wxT("attr-font-facename"));
const wxString kRecordAttrFontPointSize(wxT("attr-font-point-size"));
const wxString kRecordAttrFontPixelSize(wxT("attr-font-pixel-size"));
const wxString kRecordAttrCharacterStyleName(wxT("attr-character-style-name"));
const wxString kRecordAttrParagraphStyleName(wxT("attr-paragraph-style-name"));
const wxString kRecordAttrListStyleName(wxT("attr-list-style-name"));
const wxString kRecordAttrTextEffectFlags(wxT("attr-text-effect-flags"));
const wxString kRecordAttrTextEffects(wxT("attr-text-effects"));
const wxString kRecordAttrAlignment(wxT("attr-alignment"));
const wxString kRecordAttrLeftIndent(wxT("attr-left-indent"));
const wxString kRecordAttrLeftSubindent(wxT("attr-left-subindent"));
const wxString kRecordAttrRightIndent(wxT("attr-right-indent"));
const wxString kRecordAttrParaSpacingBefore(wxT("attr-para-spacing-before"));
const wxString kRecordAttrParaSpacingAfter(wxT("attr-para-spacing-after"));
const wxString kRecordAttrLineSpacing(wxT("attr-line-spacing"));
const wxString kRecordAttrBulletStyle(wxT("attr-bullet-style"));
const wxString kRecordAttrBulletFont(wxT("attr-bullet-font"));
const wxString kRecordAttrBulletNumber(wxT("attr-bullet-number"));
const wxString kRecordAttrBulletText(wxT("attr-bullet-text"));
const wxString kRecordAttrBulletName(wxT("attr-bullet-name"));
const wxString kRecordAttrOutlineLevel(wxT("attr-outline-level"));
const wxString kRecordAttrUrl(wxT("attr-url"));
const wxString kRecordAttrTabCount(wxT("attr-tab-count"));
// From here on the names belong to box attributes and have no common prefix, except the last two
// of the table.
const wxString kRecordBoxstyle(wxT("boxstyle"));
const wxString kRecordMargin(wxT("margin"));
const wxString kRecordPadding(wxT("padding"));
const wxString kRecordPosition(wxT("position"));
const wxString kRecordHeight(wxT("height"));
const wxString kRecordMinwidth(wxT("minwidth"));
const wxString kRecordMinheight(wxT("minheight"));
const wxString kRecordMaxwidth(wxT("maxwidth"));
const wxString kRecordMaxheight(wxT("maxheight"));
const wxString kRecordCornerRadius(wxT("corner-radius"));
const wxString kRecordVerticalalignment(wxT("verticalalignment"));
const wxString kRecordFloat(wxT("float"));
const wxString kRecordClear(wxT("clear"));
const wxString kRecordCollapseBorders(wxT("collapse-borders"));
const wxString kRecordWhitespaceMode(wxT("whitespace-mode"));
const wxString kRecordHasShadow(wxT("has-shadow"));
const wxString kRecordShadowOffsetX(wxT("shadow-offset-x"));
const wxString kRecordShadowOffsetY(wxT("shadow-offset-y"));
const wxString kRecordShadowSpread(wxT("shadow-spread"));
const wxString kRecordShadowBlurDistance(wxT("shadow-blur-distance"));
const wxString kRecordShadowOpacity(wxT("shadow-opacity"));
const wxString kRecordShadowColour(wxT("shadow-colour"));
// The writer spells this name out as a literal when it builds its variant, so both must be changed
// together.
const wxString kRecordAttrFontUnderlined(wxT("attr-font-underlined"));
// Taken by the reader as a size in points, but not written here: the writer names the unit, with
// the point or pixel record.
const wxString kRecordAttrFontSize(wxT("attr-font-size"));

// Red is in the lowest byte, as ColourFromText packs it: 0x0080FF is red 255, green 128, blue 0.
// Bits above the third byte are ignored.
wxString PackedColourToText(unsigned long packed)
{
    return ColourToText(wxColour(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF));
}

// Indexed together with BorderSides, so the order here and the cases there must agree; otherwise
// one side's values would be written under another's name.
const wxChar* const kSideNames[] = {wxT("left"), wxT("right"), wxT("top"), wxT("bottom")};

// The sides in writing order.
const wxTextAttrBorder* BorderSides(const wxTextAttrBorders& borders, int index)
{
    switch (index) {
    case 0:
        return &borders.GetLeft();
    case 1:
        return &borders.GetRight();
    case 2:
        return &borders.GetTop();
    default:
        return &borders.GetBottom();
    }
}

// Finds the side to change from its name in a record. The pointer leads into the borders passed
// in, and is null for an unknown name, which the caller must check.
wxTextAttrBorder* BorderSide(wxTextAttrBorders& borders, const wxString& side)
{
    if (side == kRecordLeft)
        return &borders.GetLeft();
    if (side == kRecordRight)
        return &borders.GetRight();
    if (side == kRecordTop)
        return &borders.GetTop();
    if (side == kRecordBottom)
        return &borders.GetBottom();
    return nullptr;
}

// The counterpart of BorderSide for margins, padding and position, with null again for an unknown
// name.
wxTextAttrDimension* DimensionSide(wxTextAttrDimensions& dimensions, const wxString& side)
{
    if (side == kRecordLeft)
        return &dimensions.GetLeft();
    if (side == kRecordRight)
        return &dimensions.GetRight();
    if (side == kRecordTop)
        return &dimensions.GetTop();
    if (side == kRecordBottom)
        return &dimensions.GetBottom();
    return nullptr;
}

void WriteBorders(const wxTextAttrBorders& borders, const wxString& family, wxOutputStream& stream,
                  wxDataOutputStream& dataStream, bool typed)
{
    for (int i = 0; i < 4; ++i) {
        const wxTextAttrBorder& border = *BorderSides(borders, i);
        // Most sides have nothing to write; their names are not worth building.
        if (!border.HasStyle() && !border.HasColour() && !border.GetWidth().IsValid())
            continue;
        // For the family "border" and the first side this is "border-left-", to which each record
        // adds its part. ReadBorderRecord takes the name apart at the same hyphens.
        const wxString prefix = family + wxT("-") + kSideNames[i] + wxT("-");
        if (border.HasStyle())
            WriteNamedInteger(stream, dataStream, prefix + wxT("style"), border.GetStyle(), typed);
        if (border.HasColour())
            WriteNamedText(stream, dataStream, prefix + wxT("colour"),
                           PackedColourToText(border.GetColourLong()), typed);
        // No test is needed here, since a width that is not valid writes nothing.
        WriteNamedDimension(stream, dataStream, prefix + wxT("width"), border.GetWidth(), typed);
    }
}

// One record of a border family: "style", "colour" or "width" of one side.
void ReadBorderRecord(wxTextAttrBorders& borders, const wxString& rest, const wxVariant& record)
{
    // The family prefix is already cut off by the caller: "left-style" splits into "left" and
    // "style". Without a hyphen the part is empty, so nothing below matches and the border stays
    // as it was.
    const wxString side = rest.BeforeFirst(wxT('-'));
    const wxString part = rest.AfterFirst(wxT('-'));
    wxTextAttrBorder* border = BorderSide(borders, side);
    if (!border)
        return;
    // The conversions are lenient. A colour text that names no colour gives 0, which is black, and
    // a width text without a comma gives a dimension that is not valid.
    if (part == kRecordStyle)
        border->SetStyle(static_cast<int>(RecordValueToLong(record)));
    else if (part == kRecordColour)
        border->SetColour(ColourFromText(RecordValueToString(record)));
    else if (part == kRecordWidth)
        border->SetWidth(DimensionFromText(RecordValueToString(record)));
}

// In this table and the next two a word's position is the toolkit's enumeration value, because the
// number is cast to and from it. Reordering the words would change the meaning of stored files.
const wxChar* const kVerticalAlignmentWords[] = {wxT("none"), wxT("top"), wxT("centre"), wxT("bottom")};
const wxChar* const kFloatWords[] = {wxT("none"), wxT("left"), wxT("right")};
const wxChar* const kClearWords[] = {wxT("none"), wxT("left"), wxT("right"), wxT("both")};

// Zero, negative numbers and numbers past the table all give the first word, "none": 2 in the
// float table is "right", 7 is "none". The size is taken from the array itself, so a table can
// grow without a change here.
template <size_t N> wxString WordOf(const wxChar* const (&words)[N], int value)
{
    if (value > 0 && static_cast<size_t>(value) < N)
        return words[value];
    return words[0];
}

// The inverse of WordOf, by exact comparison with regard to case. An unknown word gives -1, not 0,
// so that callers can leave the attribute unset instead of setting it to "none".
template <size_t N> int NumberOf(const wxChar* const (&words)[N], const wxString& word)
{
    for (size_t i = 0; i < N; ++i) {
        if (word == words[i])
            return static_cast<int>(i);
    }
    return -1;
}

// The first candidate of the comma-separated list that is installed; with
// takeFirst, the first candidate when none is.
bool PickReplacement(const wxString& candidates, const wxArrayString& installedNames, bool takeFirst,
                     wxString& result)
{
    wxStringTokenizer tokenizer(candidates, wxT(","));
    wxString first;
    bool haveFirst = false;
    while (tokenizer.HasMoreTokens()) {
        wxString candidate = tokenizer.GetNextToken();
        // Lists are often written with a space after the comma, and the lookup below compares
        // whole names, so the blanks must go first.
        candidate.Trim(true).Trim(false);
        if (!haveFirst) {
            first = candidate;
            haveFirst = true;
        }
        // The comparison regards case. For "Font A, Font B" with only Font B installed, the first
        // pass fails and the second returns "Font B".
        if (installedNames.Index(candidate, true) != wxNOT_FOUND) {
            result = candidate;
            return true;
        }
    }
    // Reached when no candidate is installed. An empty list has no first candidate either, so it
    // gives false and the result stays untouched.
    if (takeFirst && haveFirst) {
        result = first;
        return true;
    }
    return false;
}

} // namespace

// Writes the flags word and then the values, under the names that ReadAttributeRecord matches. A
// value is mostly written on its flag alone, but invalid colours and empty character and paragraph
// style names are left out. Box attributes are written by WriteBoxAttributeRecords, and both sets
// may stand before one end record, as ReadAttributeRecords takes either kind.
bool WriteAttributeRecords(const wxRichTextAttr& attributes, wxOutputStream& stream,
                           wxDataOutputStream& dataStream, bool typed)
{
    const long flags = attributes.GetFlags();
    // The word goes out whole and first. The reader tests it for each later value, so a record
    // moved ahead of it would be judged by the flags the attributes had before reading.
    WriteNamedInteger(stream, dataStream, kRecordAttrFlags, flags, typed);
    if ((flags & wxTEXT_ATTR_TEXT_COLOUR) && attributes.GetTextColour().IsOk())
        WriteNamedColour(stream, dataStream, kRecordAttrTextColour, attributes.GetTextColour(), typed);
    if ((flags & wxTEXT_ATTR_BACKGROUND_COLOUR) && attributes.GetBackgroundColour().IsOk())
        WriteNamedColour(stream, dataStream, kRecordAttrBackgroundColour, attributes.GetBackgroundColour(),
                         typed);
    // The weight is stored in the classic form and turned back into the toolkit's on reading; the
    // two conversions must stay a pair.
    if (flags & wxTEXT_ATTR_FONT_WEIGHT)
        WriteNamedInteger(stream, dataStream, kRecordAttrFontWeight,
                          NormaliseFontWeight(attributes.GetFontWeight()), typed);
    if (flags & wxTEXT_ATTR_FONT_ITALIC)
        WriteNamedInteger(stream, dataStream, kRecordAttrFontStyle, attributes.GetFontStyle(), typed);
    // Stored as a true or false value, not a number, so it goes through the general variant
    // writer.
    if (flags & wxTEXT_ATTR_FONT_UNDERLINE)
        WriteNamedVariant(stream, dataStream,
                          wxVariant(attributes.GetFontUnderlined(), wxT("attr-font-underlined")), typed);
    if (flags & wxTEXT_ATTR_FONT_FACE)
        WriteNamedText(stream, dataStream, kRecordAttrFontFacename, attributes.GetFontFaceName(), typed);
    // The attributes hold one size, so one record is written, and its name tells the reader the
    // unit.
    if (flags & wxTEXT_ATTR_FONT_POINT_SIZE)
        WriteNamedInteger(stream, dataStream, kRecordAttrFontPointSize, attributes.GetFontSize(), typed);
    else if (flags & wxTEXT_ATTR_FONT_PIXEL_SIZE)
        WriteNamedInteger(stream, dataStream, kRecordAttrFontPixelSize, attributes.GetFontSize(), typed);
    if ((flags & wxTEXT_ATTR_CHARACTER_STYLE_NAME) && !attributes.GetCharacterStyleName().empty())
        WriteNamedText(stream, dataStream, kRecordAttrCharacterStyleName, attributes.GetCharacterStyleName(),
                       typed);
    if ((flags & wxTEXT_ATTR_PARAGRAPH_STYLE_NAME) && !attributes.GetParagraphStyleName().empty())
        WriteNamedText(stream, dataStream, kRecordAttrParagraphStyleName, attributes.GetParagraphStyleName(),
                       typed);
    if ((flags & wxTEXT_ATTR_LIST_STYLE_NAME) || !attributes.GetListStyleName().empty())
        WriteNamedText(stream, dataStream, kRecordAttrListStyleName, attributes.GetListStyleName(), typed);
    // The first number tells which effects are specified, the second which are on. Both are needed
    // to tell an effect turned off from one not mentioned.
    if (flags & wxTEXT_ATTR_EFFECTS) {
        WriteNamedInteger(stream, dataStream, kRecordAttrTextEffectFlags, attributes.GetTextEffectFlags(),
                          typed);
        WriteNamedInteger(stream, dataStream, kRecordAttrTextEffects, attributes.GetTextEffects(), typed);
    }
    // Alignment 0, the default, has no record although its flag is in the word already written. On
    // reading, the flag is then set while the alignment keeps the value the attributes had.
    if ((flags & wxTEXT_ATTR_ALIGNMENT) && attributes.GetAlignment() != 0)
        WriteNamedInteger(stream, dataStream, kRecordAttrAlignment, attributes.GetAlignment(), typed);
    if (flags & wxTEXT_ATTR_LEFT_INDENT) {
        // Both indents depend on the one flag, and each has its own record.
        WriteNamedInteger(stream, dataStream, kRecordAttrLeftIndent, attributes.GetLeftIndent(), typed);
        WriteNamedInteger(stream, dataStream, kRecordAttrLeftSubindent, attributes.GetLeftSubIndent(), typed);
    }
    if (flags & wxTEXT_ATTR_RIGHT_INDENT)
        WriteNamedInteger(stream, dataStream, kRecordAttrRightIndent, attributes.GetRightIndent(), typed);
    if (flags & wxTEXT_ATTR_PARA_SPACING_BEFORE)
        WriteNamedInteger(stream, dataStream, kRecordAttrParaSpacingBefore,
                          attributes.GetParagraphSpacingBefore(), typed);
    if (flags & wxTEXT_ATTR_PARA_SPACING_AFTER)
        WriteNamedInteger(stream, dataStream, kRecordAttrParaSpacingAfter,
                          attributes.GetParagraphSpacingAfter(), typed);
    if (flags & wxTEXT_ATTR_LINE_SPACING)
        WriteNamedInteger(stream, dataStream, kRecordAttrLineSpacing, attributes.GetLineSpacing(), typed);
    // The bullet font has no flag of its own here: it is written, and later read, with the bullet
    // style's flag.
    if (flags & wxTEXT_ATTR_BULLET_STYLE) {
        WriteNamedInteger(stream, dataStream, kRecordAttrBulletStyle, attributes.GetBulletStyle(), typed);
        WriteNamedText(stream, dataStream, kRecordAttrBulletFont, attributes.GetBulletFont(), typed);
    }
    if (flags & wxTEXT_ATTR_BULLET_NUMBER)
        WriteNamedInteger(stream, dataStream, kRecordAttrBulletNumber, attributes.GetBulletNumber(), typed);
    if (flags & wxTEXT_ATTR_BULLET_TEXT)
        WriteNamedText(stream, dataStream, kRecordAttrBulletText, attributes.GetBulletText(), typed);
    if (flags & wxTEXT_ATTR_BULLET_NAME)
        WriteNamedText(stream, dataStream, kRecordAttrBulletName, attributes.GetBulletName(), typed);
    if (flags & wxTEXT_ATTR_OUTLINE_LEVEL)
        WriteNamedInteger(stream, dataStream, kRecordAttrOutlineLevel, attributes.GetOutlineLevel(), typed);
    if (flags & wxTEXT_ATTR_URL)
        WriteNamedText(stream, dataStream, kRecordAttrUrl, attributes.GetURL(), typed);
    if (flags & wxTEXT_ATTR_TABS) {
        const wxArrayInt& tabs = attributes.GetTabs();
        // The count must equal the number of raw values that follow, as it is all the reader has
        // to find where the next record starts.
        WriteNamedInteger(stream, dataStream, kRecordAttrTabCount, static_cast<long>(tabs.GetCount()), typed);
        // The stops are written straight to the data stream, 32 bits each and without names: three
        // stops add 12 bytes after the count record.
        for (size_t i = 0; i < tabs.GetCount(); ++i)
            dataStream.Write32(static_cast<wxUint32>(tabs[i]));
    }
    return true;
}

// Box values are chosen by the box's own tests for being set, not by the flags word, so these
// records can be read without one. Margins, padding, position and the single dimensions need no
// test here, since their writers leave out those that are not valid.
bool WriteBoxAttributeRecords(const wxRichTextAttr& attributes, wxOutputStream& stream,
                              wxDataOutputStream& dataStream, bool typed)
{
    const wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    if (box.HasBoxStyleName())
        WriteNamedText(stream, dataStream, kRecordBoxstyle, box.GetBoxStyleName(), typed);
    WriteNamedDimensions(stream, dataStream, kRecordMargin, box.GetMargins(), typed);
    WriteNamedDimensions(stream, dataStream, kRecordPadding, box.GetPadding(), typed);
    WriteNamedDimensions(stream, dataStream, kRecordPosition, box.GetPosition(), typed);
    // Border and outline have the same structure, and only the family name keeps their records
    // apart.
    WriteBorders(box.GetBorder(), wxT("border"), stream, dataStream, typed);
    WriteBorders(box.GetOutline(), wxT("outline"), stream, dataStream, typed);
    WriteNamedDimension(stream, dataStream, kRecordWidth, box.GetWidth(), typed);
    WriteNamedDimension(stream, dataStream, kRecordHeight, box.GetHeight(), typed);
    WriteNamedDimension(stream, dataStream, kRecordMinwidth, box.GetMinSize().GetWidth(), typed);
    WriteNamedDimension(stream, dataStream, kRecordMinheight, box.GetMinSize().GetHeight(), typed);
    WriteNamedDimension(stream, dataStream, kRecordMaxwidth, box.GetMaxSize().GetWidth(), typed);
    WriteNamedDimension(stream, dataStream, kRecordMaxheight, box.GetMaxSize().GetHeight(), typed);
    WriteNamedDimension(stream, dataStream, kRecordCornerRadius, box.GetCornerRadius(), typed);
    // Alignment, float and clear are stored as words, while the two modes below them are stored as
    // numbers. The reader expects the same split.
    if (box.HasVerticalAlignment())
        WriteNamedText(stream, dataStream, kRecordVerticalalignment,
                       WordOf(kVerticalAlignmentWords, box.GetVerticalAlignment()), typed);
    if (box.HasFloatMode())
        WriteNamedText(stream, dataStream, kRecordFloat, WordOf(kFloatWords, box.GetFloatMode()), typed);
    if (box.HasClearMode())
        WriteNamedText(stream, dataStream, kRecordClear, WordOf(kClearWords, box.GetClearMode()), typed);
    if (box.HasCollapseBorders())
        WriteNamedInteger(stream, dataStream, kRecordCollapseBorders, box.GetCollapseBorders(), typed);
    if (box.HasWhitespaceMode())
        WriteNamedInteger(stream, dataStream, kRecordWhitespaceMode, box.GetWhitespaceMode(), typed);
    const wxTextAttrShadow& shadow = box.GetShadow();
    if (shadow.IsValid()) {
        // The reader goes by the presence of this record, not by its number, so it must be written
        // only for a valid shadow.
        WriteNamedInteger(stream, dataStream, kRecordHasShadow, 1, typed);
        WriteNamedDimension(stream, dataStream, kRecordShadowOffsetX, shadow.GetOffsetX(), typed);
        WriteNamedDimension(stream, dataStream, kRecordShadowOffsetY, shadow.GetOffsetY(), typed);
        WriteNamedDimension(stream, dataStream, kRecordShadowSpread, shadow.GetSpread(), typed);
        WriteNamedDimension(stream, dataStream, kRecordShadowBlurDistance, shadow.GetBlurDistance(), typed);
        WriteNamedDimension(stream, dataStream, kRecordShadowOpacity, shadow.GetOpacity(), typed);
        // Unlike border colours, the shadow colour is stored as its packed number, not as text.
        if (shadow.HasColour())
            WriteNamedInteger(stream, dataStream, kRecordShadowColour,
                              static_cast<long>(shadow.GetColourLong()), typed);
    }
    return true;
}

namespace {

// The lower limit for font sizes from files: 0, 1 and negative numbers become 2, while 12 stays
// 12. A value that is not a number arrives as 0 and so becomes 2 as well.
int AtLeastTwo(long size)
{
    return size < 2 ? 2 : static_cast<int>(size);
}

// Reads the tab stops that follow their count record raw. They are read one at
// a time, so a count larger than the data costs nothing beyond the data.
void ReadTabStops(wxRichTextAttr& attributes, long count, wxDataInputStream& dataStream, bool apply)
{
    wxArrayInt tabs;
    for (long i = 0; i < count; ++i) {
        wxInt32 tab = 0;
        // When the data ends early the stops read so far are kept. With a count of 5 and data for
        // 2, two stops are set.
        if (!ReadRecordInt32(dataStream, tab))
            break;
        if (apply)
            tabs.Add(tab);
    }
    if (apply)
        attributes.SetTabs(tabs);
}

} // namespace

// Applies one record to the attributes and answers whether its name is known here, not whether its
// value was used: a known record whose flag is clear still gives true. False lets the caller try
// the record as a box attribute. A null font table means that face names are taken as they are
// read.
bool ReadAttributeRecord(wxRichTextAttr& attributes, const wxVariant& record, wxInputStream& WXUNUSED(stream),
                         wxDataInputStream& dataStream, const wxStringTable* fontTable)
{
    const wxString& name = record.GetName();
    // Asked of every attribute record read: the prefix is made once.
    static const wxString kAttributePrefix(wxT("attr-"));
    // Box records are turned away here, before the long row of comparisons.
    if (!name.StartsWith(kAttributePrefix))
        return false;
    // Taken before the record is applied, so it reflects the flags record and the values read so
    // far. The tests below depend on it.
    const long flags = attributes.GetFlags();
    const auto has = [flags](long flag) { return (flags & flag) != 0; };

    if (name == kRecordAttrFlags) {
        // The font strikethrough bit is removed because none of the records carries a value for
        // it; strikethrough is stored as a text effect. This replaces the whole word, so flags
        // that the attributes had before are lost.
        attributes.SetFlags(RecordValueToLong(record) & ~static_cast<long>(wxTEXT_ATTR_FONT_STRIKETHROUGH));
    } else if (name == kRecordAttrTextColour || name == kRecordAttrBackgroundColour) {
        const bool text = name == kRecordAttrTextColour;
        const wxString value = RecordValueToString(record);
        if (has(text ? wxTEXT_ATTR_TEXT_COLOUR : wxTEXT_ATTR_BACKGROUND_COLOUR) && !value.empty()) {
            wxColour colour;
            // Colours may be given as "#" and digits, as rgb() or as a name. When the text gives
            // no colour, the one the attributes have is kept.
            if (ReadColourText(value, colour)) {
                if (text)
                    attributes.SetTextColour(colour);
                else
                    attributes.SetBackgroundColour(colour);
            }
        }
    } else if (name == kRecordAttrFontWeight) {
        if (has(wxTEXT_ATTR_FONT_WEIGHT))
            // Stored in the classic form; in memory the toolkit's, else the editor would not know
            // reopened bold text as bold.
            attributes.SetFontWeight(
                static_cast<wxFontWeight>(ToolkitFontWeight(static_cast<int>(RecordValueToLong(record)))));
    } else if (name == kRecordAttrFontStyle) {
        if (has(wxTEXT_ATTR_FONT_ITALIC))
            attributes.SetFontStyle(static_cast<wxFontStyle>(RecordValueToLong(record)));
    } else if (name == kRecordAttrFontUnderlined) {
        if (has(wxTEXT_ATTR_FONT_UNDERLINE))
            attributes.SetFontUnderlined(RecordValueToBool(record));
    } else if (name == kRecordAttrFontFacename) {
        if (has(wxTEXT_ATTR_FONT_FACE)) {
            wxString face = RecordValueToString(record);
            // Gives an installed name where the table offers one, otherwise the name as read.
            if (fontTable)
                face = SubstituteInstalledFontName(fontTable, face);
            attributes.SetFontFaceName(face);
        }
    } else if (name == kRecordAttrFontSize || name == kRecordAttrFontPointSize) {
        // The flag here covers points and pixels together, so a size in points is accepted when
        // either bit is set.
        if (has(wxTEXT_ATTR_FONT_SIZE))
            attributes.SetFontPointSize(AtLeastTwo(RecordValueToLong(record)));
    } else if (name == kRecordAttrFontPixelSize) {
        if (has(wxTEXT_ATTR_FONT_PIXEL_SIZE))
            attributes.SetFontPixelSize(AtLeastTwo(RecordValueToLong(record)));
    } else if (name == kRecordAttrCharacterStyleName) {
        if (has(wxTEXT_ATTR_CHARACTER_STYLE_NAME))
            attributes.SetCharacterStyleName(RecordValueToString(record));
    } else if (name == kRecordAttrParagraphStyleName) {
        if (has(wxTEXT_ATTR_PARAGRAPH_STYLE_NAME))
            attributes.SetParagraphStyleName(RecordValueToString(record));
    } else if (name == kRecordAttrListStyleName) {
        if (has(wxTEXT_ATTR_LIST_STYLE_NAME))
            attributes.SetListStyleName(RecordValueToString(record));
    } else if (name == kRecordAttrTextEffectFlags) {
        if (has(wxTEXT_ATTR_EFFECTS))
            attributes.SetTextEffectFlags(static_cast<int>(RecordValueToLong(record)));
    } else if (name == kRecordAttrTextEffects) {
        if (has(wxTEXT_ATTR_EFFECTS))
            attributes.SetTextEffects(static_cast<int>(RecordValueToLong(record)));
    } else if (name == kRecordAttrAlignment) {
        if (has(wxTEXT_ATTR_ALIGNMENT))
            attributes.SetAlignment(static_cast<wxTextAttrAlignment>(RecordValueToLong(record)));
    } else if (name == kRecordAttrLeftIndent) {
        // The toolkit sets both indents in one call, so each record passes the other value on
        // unchanged. A left indent of 100 followed by a sub-indent of 50 ends as 100 and 50, and
        // the reverse order gives the same.
        if (has(wxTEXT_ATTR_LEFT_INDENT))
            attributes.SetLeftIndent(static_cast<int>(RecordValueToLong(record)),
                                     static_cast<int>(attributes.GetLeftSubIndent()));
    } else if (name == kRecordAttrLeftSubindent) {
        if (has(wxTEXT_ATTR_LEFT_INDENT))
            attributes.SetLeftIndent(static_cast<int>(attributes.GetLeftIndent()),
                                     static_cast<int>(RecordValueToLong(record)));
    } else if (name == kRecordAttrRightIndent) {
        if (has(wxTEXT_ATTR_RIGHT_INDENT))
            attributes.SetRightIndent(static_cast<int>(RecordValueToLong(record)));
    } else if (name == kRecordAttrParaSpacingBefore) {
        if (has(wxTEXT_ATTR_PARA_SPACING_BEFORE))
            attributes.SetParagraphSpacingBefore(static_cast<int>(RecordValueToLong(record)));
    } else if (name == kRecordAttrParaSpacingAfter) {
        if (has(wxTEXT_ATTR_PARA_SPACING_AFTER))
            attributes.SetParagraphSpacingAfter(static_cast<int>(RecordValueToLong(record)));
    } else if (name == kRecordAttrLineSpacing) {
        if (has(wxTEXT_ATTR_LINE_SPACING))
            attributes.SetLineSpacing(static_cast<int>(RecordValueToLong(record)));
    } else if (name == kRecordAttrBulletStyle) {
        if (has(wxTEXT_ATTR_BULLET_STYLE))
            attributes.SetBulletStyle(static_cast<int>(RecordValueToLong(record)));
    } else if (name == kRecordAttrBulletFont) {
        // Goes by the bullet style's flag, to match the writer.
        if (has(wxTEXT_ATTR_BULLET_STYLE))
            attributes.SetBulletFont(RecordValueToString(record));
    } else if (name == kRecordAttrBulletNumber) {
        if (has(wxTEXT_ATTR_BULLET_NUMBER))
            attributes.SetBulletNumber(static_cast<int>(RecordValueToLong(record)));
    } else if (name == kRecordAttrBulletText) {
        if (has(wxTEXT_ATTR_BULLET_TEXT))
            attributes.SetBulletText(RecordValueToString(record));
    } else if (name == kRecordAttrBulletName) {
        if (has(wxTEXT_ATTR_BULLET_NAME))
            attributes.SetBulletName(RecordValueToString(record));
    } else if (name == kRecordAttrOutlineLevel) {
        if (has(wxTEXT_ATTR_OUTLINE_LEVEL))
            attributes.SetOutlineLevel(static_cast<int>(RecordValueToLong(record)));
    } else if (name == kRecordAttrUrl) {
        if (has(wxTEXT_ATTR_URL))
            attributes.SetURL(RecordValueToString(record));
    } else if (name == kRecordAttrTabCount) {
        // Called even when the tabs flag is clear, with the flag only deciding whether the stops
        // are kept. Skipping the call would leave raw numbers in the stream to be mistaken for the
        // next record.
        ReadTabStops(attributes, RecordValueToLong(record), dataStream, has(wxTEXT_ATTR_TABS));
    } else {
        return false;
    }
    return true;
}

// Applies one record to the box part of the attributes. There is no flags test: a record that is
// present sets its value. The answer is true for a known name, even if its word or side is not
// recognised, and false leaves the attributes as they were.
bool ReadBoxAttributeRecord(wxRichTextAttr& attributes, const wxVariant& record)
{
    const wxString& name = record.GetName();
    wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    wxTextAttrShadow& shadow = box.GetShadow();

    // Names that stand for a plain dimension only choose where the value goes, so that the
    // conversion is done in one place. Null afterwards means the name is of another kind.
    wxTextAttrDimension* dimension = nullptr;
    if (name == kRecordWidth)
        dimension = &box.GetWidth();
    else if (name == kRecordHeight)
        dimension = &box.GetHeight();
    else if (name == kRecordMinwidth)
        dimension = &box.GetMinSize().GetWidth();
    else if (name == kRecordMinheight)
        dimension = &box.GetMinSize().GetHeight();
    else if (name == kRecordMaxwidth)
        dimension = &box.GetMaxSize().GetWidth();
    else if (name == kRecordMaxheight)
        dimension = &box.GetMaxSize().GetHeight();
    else if (name == kRecordShadowOffsetX)
        dimension = &shadow.GetOffsetX();
    else if (name == kRecordShadowOffsetY)
        dimension = &shadow.GetOffsetY();
    else if (name == kRecordShadowSpread)
        dimension = &shadow.GetSpread();
    else if (name == kRecordShadowBlurDistance)
        dimension = &shadow.GetBlurDistance();
    else if (name == kRecordShadowOpacity)
        dimension = &shadow.GetOpacity();
    // The text holds value and flags together, as in "10,4097", so one assignment also settles
    // whether the dimension is valid.
    if (dimension) {
        *dimension = DimensionFromText(RecordValueToString(record));
        return true;
    }

    if (name == kRecordCornerRadius) {
        box.SetCornerRadius(DimensionFromText(RecordValueToString(record)));
    } else if (name == kRecordBoxstyle) {
        const wxString value = RecordValueToString(record);
        // An empty name is not set, as it would mark the box as having a style name.
        if (!value.empty())
            box.SetBoxStyleName(value);
    } else if (name == kRecordVerticalalignment) {
        const int number = NumberOf(kVerticalAlignmentWords, RecordValueToString(record));
        // Words the table does not know give -1 and leave the attribute alone. The same holds for
        // float and clear below.
        if (number >= 0)
            box.SetVerticalAlignment(static_cast<wxTextBoxAttrVerticalAlignment>(number));
    } else if (name == kRecordFloat) {
        const int number = NumberOf(kFloatWords, RecordValueToString(record));
        if (number >= 0)
            box.SetFloatMode(static_cast<wxTextBoxAttrFloatStyle>(number));
    } else if (name == kRecordClear) {
        const int number = NumberOf(kClearWords, RecordValueToString(record));
        if (number >= 0)
            box.SetClearMode(static_cast<wxTextBoxAttrClearStyle>(number));
    } else if (name == kRecordCollapseBorders) {
        box.SetCollapseBorders(static_cast<wxTextBoxAttrCollapseMode>(RecordValueToLong(record)));
    } else if (name == kRecordWhitespaceMode) {
        box.SetWhitespaceMode(static_cast<wxTextBoxAttrWhitespaceMode>(RecordValueToLong(record)));
    } else if (name == kRecordHasShadow) {
        // Makes the shadow count as present. Its offsets, spread, blur distance, opacity and
        // colour come in records of their own, in whatever order.
        shadow.SetValid(true);
    } else if (name == kRecordShadowColour) {
        // Keeps the low 32 bits. Where long has 64 bits, a stored -1 would otherwise fill the
        // upper half too; masked, it is 0xFFFFFFFF.
        shadow.SetColour(static_cast<unsigned long>(RecordValueToLong(record)) & 0xFFFFFFFFul);
    } else if (name.StartsWith(wxT("border-"))) {
        // The number cut off is the length of the prefix, so "border-left-style" becomes
        // "left-style". The same applies to the 8 of "outline-" and "padding-", the 7 of "margin-"
        // and the 9 of "position-".
        ReadBorderRecord(box.GetBorder(), name.Mid(7), record);
    } else if (name.StartsWith(wxT("outline-"))) {
        ReadBorderRecord(box.GetOutline(), name.Mid(8), record);
    } else if (name.StartsWith(wxT("margin-"))) {
        // An unknown side gives null and the record has no effect, though it still counts as
        // taken.
        if (wxTextAttrDimension* side = DimensionSide(box.GetMargins(), name.Mid(7)))
            *side = DimensionFromText(RecordValueToString(record));
    } else if (name.StartsWith(wxT("padding-"))) {
        if (wxTextAttrDimension* side = DimensionSide(box.GetPadding(), name.Mid(8)))
            *side = DimensionFromText(RecordValueToString(record));
    } else if (name.StartsWith(wxT("position-"))) {
        if (wxTextAttrDimension* side = DimensionSide(box.GetPosition(), name.Mid(9)))
            *side = DimensionFromText(RecordValueToString(record));
    } else if (name.Contains(wxT("border-")) || name.Contains(wxT("outline-")) ||
               name.Contains(wxT("margin-")) || name.Contains(wxT("padding-")) ||
               name.Contains(wxT("position-"))) {
        // Names of these families are always taken, even those no side answers to.
    } else {
        return false;
    }
    return true;
}

// Reads a mixed sequence of text and box records up to its end record. Each record is offered to
// the text reader first and then to the box reader; one that neither knows is passed over. The
// answer is true however the loop ends, so it does not tell the end record from a record that
// could not be read.
bool ReadAttributeRecords(wxRichTextAttr& attributes, wxInputStream& stream, wxDataInputStream& dataStream,
                          bool utf8, bool typed, const wxStringTable* fontTable)
{
    wxVariant record;
    while (ReadNamedVariant(record, stream, dataStream, utf8, typed)) {
        if (!ReadAttributeRecord(attributes, record, stream, dataStream, fontTable))
            ReadBoxAttributeRecord(attributes, record);
    }
    return true;
}

// For a sequence of box records alone. Records beginning with "attr-" have no effect here, and the
// raw stops behind a tab count would not be consumed, so a sequence that may hold tabs belongs to
// ReadAttributeRecords.
bool ReadBoxAttributeRecords(wxRichTextAttr& attributes, wxInputStream& stream, wxDataInputStream& dataStream,
                             bool utf8, bool typed)
{
    wxVariant record;
    while (ReadNamedVariant(record, stream, dataStream, utf8, typed))
        ReadBoxAttributeRecord(attributes, record);
    return true;
}

const wxArrayString& GetInstalledFontNames()
{
    // Asking the system for all its fonts is slow, so it is done once, at the first call, and the
    // list stays for the life of the program. Fonts installed later are not seen until the next
    // start.
    static const wxArrayString names = wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, false);
    return names;
}

// The form used while reading records. An installed name stays; otherwise the first installed
// candidate from the table's matching rows is taken. Without one the name comes back unchanged, as
// no fallback and no partial table are given.
wxString SubstituteInstalledFontName(const wxStringTable* fontTable, const wxString& faceName)
{
    return SubstituteFontName(faceName, GetInstalledFontNames(), kFontSubstituteInstalled, wxEmptyString,
                              fontTable, nullptr);
}

// Tries in turn the name itself, the rows for exactly this name, the rows whose key is part of it,
// and the fallback. The order matters, since the first hit wins and a specific row must come
// before a partial one. Either table may be null and is then skipped.
wxString SubstituteFontName(const wxString& faceName, const wxArrayString& installedNames, int method,
                            const wxString& fallbackName, const wxStringTable* exactTable,
                            const wxStringTable* partialTable)
{
    if (method == kFontSubstituteNone)
        return faceName;
    // Only this method keeps a name because it is installed. With the others that replace names, a
    // row in a table can replace an installed font too.
    if (method == kFontSubstituteInstalled && installedNames.Index(faceName, true) != wxNOT_FOUND)
        return faceName;
    wxString result;
    if (exactTable) {
        for (size_t i = 0; i < exactTable->GetCount(); ++i) {
            // Several rows may have the same name: when one offers no usable candidate, the search
            // goes on to the next. With the method that takes the first, a row's first candidate
            // is accepted even if it is not installed.
            if (exactTable->GetName(i) == faceName && PickReplacement(exactTable->GetValue(i), installedNames,
                                                                      method == kFontSubstituteFirst, result))
                return result;
        }
    }
    if (partialTable) {
        for (size_t i = 0; i < partialTable->GetCount(); ++i) {
            // The key is looked for inside the face name, so the key "Sans" matches "Font Sans
            // Bold". A partial match is too loose to trust a font that is not there, so only
            // installed candidates are taken, whatever the method.
            if (faceName.Contains(partialTable->GetName(i)) &&
                PickReplacement(partialTable->GetValue(i), installedNames, false, result))
                return result;
        }
    }
    // The fallback is returned without looking whether it is installed. When it is empty the
    // original name is kept, so a name that was not empty never becomes empty here.
    return fallbackName.empty() ? faceName : fallbackName;
}
