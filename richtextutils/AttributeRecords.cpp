#include "richtextutils/AttributeRecords.h"

#include "foundation/FontTextForms.h"
#include "foundation/RecordEncoding.h"
#include "richtextutils/AttributeConversions.h"
#include "ui/wxStringTable.h"

#include <wx/fontenum.h>
#include <wx/tokenzr.h>

#include <cmath>

namespace {

wxString PackedColourToText(unsigned long packed)
{
    return ColourToText(wxColour(packed & 0xFF, (packed >> 8) & 0xFF, (packed >> 16) & 0xFF));
}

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

wxTextAttrBorder* BorderSide(wxTextAttrBorders& borders, const wxString& side)
{
    if (side == wxT("left"))
        return &borders.GetLeft();
    if (side == wxT("right"))
        return &borders.GetRight();
    if (side == wxT("top"))
        return &borders.GetTop();
    if (side == wxT("bottom"))
        return &borders.GetBottom();
    return nullptr;
}

wxTextAttrDimension* DimensionSide(wxTextAttrDimensions& dimensions, const wxString& side)
{
    if (side == wxT("left"))
        return &dimensions.GetLeft();
    if (side == wxT("right"))
        return &dimensions.GetRight();
    if (side == wxT("top"))
        return &dimensions.GetTop();
    if (side == wxT("bottom"))
        return &dimensions.GetBottom();
    return nullptr;
}

void WriteBorders(const wxTextAttrBorders& borders, const wxString& family, wxOutputStream& stream,
                  wxDataOutputStream& dataStream, bool typed)
{
    for (int i = 0; i < 4; ++i) {
        const wxTextAttrBorder& border = *BorderSides(borders, i);
        const wxString prefix = family + wxT("-") + kSideNames[i] + wxT("-");
        if (border.HasStyle())
            WriteNamedInteger(stream, dataStream, prefix + wxT("style"), border.GetStyle(), typed);
        if (border.HasColour())
            WriteNamedText(stream, dataStream, prefix + wxT("colour"),
                           PackedColourToText(border.GetColourLong()), typed);
        WriteNamedDimension(stream, dataStream, prefix + wxT("width"), border.GetWidth(), typed);
    }
}

// One record of a border family: "style", "colour" or "width" of one side.
void ReadBorderRecord(wxTextAttrBorders& borders, const wxString& rest, const wxVariant& record)
{
    const wxString side = rest.BeforeFirst(wxT('-'));
    const wxString part = rest.AfterFirst(wxT('-'));
    wxTextAttrBorder* border = BorderSide(borders, side);
    if (!border)
        return;
    if (part == wxT("style"))
        border->SetStyle(static_cast<int>(RecordValueToLong(record)));
    else if (part == wxT("colour"))
        border->SetColour(ColourFromText(RecordValueToString(record)));
    else if (part == wxT("width"))
        border->SetWidth(DimensionFromText(RecordValueToString(record)));
}

const wxChar* const kVerticalAlignmentWords[] = {wxT("none"), wxT("top"), wxT("centre"), wxT("bottom")};
const wxChar* const kFloatWords[] = {wxT("none"), wxT("left"), wxT("right")};
const wxChar* const kClearWords[] = {wxT("none"), wxT("left"), wxT("right"), wxT("both")};

template <size_t N> wxString WordOf(const wxChar* const (&words)[N], int value)
{
    if (value > 0 && static_cast<size_t>(value) < N)
        return words[value];
    return words[0];
}

template <size_t N> int NumberOf(const wxChar* const (&words)[N], const wxString& word)
{
    for (size_t i = 0; i < N; ++i) {
        if (word == words[i])
            return static_cast<int>(i);
    }
    return -1;
}

const wxArrayString& InstalledFontNames()
{
    static const wxArrayString names = wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, false);
    return names;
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
        candidate.Trim(true).Trim(false);
        if (!haveFirst) {
            first = candidate;
            haveFirst = true;
        }
        if (installedNames.Index(candidate, true) != wxNOT_FOUND) {
            result = candidate;
            return true;
        }
    }
    if (takeFirst && haveFirst) {
        result = first;
        return true;
    }
    return false;
}

} // namespace

bool WriteAttributeRecords(const wxRichTextAttr& attributes, wxOutputStream& stream,
                           wxDataOutputStream& dataStream, bool typed)
{
    const long flags = attributes.GetFlags();
    WriteNamedInteger(stream, dataStream, wxT("attr-flags"), flags, typed);
    if ((flags & wxTEXT_ATTR_TEXT_COLOUR) && attributes.GetTextColour().IsOk())
        WriteNamedColour(stream, dataStream, wxT("attr-text-colour"), attributes.GetTextColour(), typed);
    if ((flags & wxTEXT_ATTR_BACKGROUND_COLOUR) && attributes.GetBackgroundColour().IsOk())
        WriteNamedColour(stream, dataStream, wxT("attr-background-colour"), attributes.GetBackgroundColour(),
                         typed);
    if (flags & wxTEXT_ATTR_FONT_WEIGHT)
        WriteNamedInteger(stream, dataStream, wxT("attr-font-weight"),
                          NormaliseFontWeight(attributes.GetFontWeight()), typed);
    if (flags & wxTEXT_ATTR_FONT_ITALIC)
        WriteNamedInteger(stream, dataStream, wxT("attr-font-style"), attributes.GetFontStyle(), typed);
    if (flags & wxTEXT_ATTR_FONT_UNDERLINE)
        WriteNamedVariant(stream, dataStream,
                          wxVariant(attributes.GetFontUnderlined(), wxT("attr-font-underlined")), typed);
    if (flags & wxTEXT_ATTR_FONT_FACE)
        WriteNamedText(stream, dataStream, wxT("attr-font-facename"), attributes.GetFontFaceName(), typed);
    if (flags & wxTEXT_ATTR_FONT_POINT_SIZE)
        WriteNamedInteger(stream, dataStream, wxT("attr-font-point-size"), attributes.GetFontSize(), typed);
    else if (flags & wxTEXT_ATTR_FONT_PIXEL_SIZE)
        WriteNamedInteger(stream, dataStream, wxT("attr-font-pixel-size"), attributes.GetFontSize(), typed);
    if ((flags & wxTEXT_ATTR_CHARACTER_STYLE_NAME) && !attributes.GetCharacterStyleName().empty())
        WriteNamedText(stream, dataStream, wxT("attr-character-style-name"),
                       attributes.GetCharacterStyleName(), typed);
    if ((flags & wxTEXT_ATTR_PARAGRAPH_STYLE_NAME) && !attributes.GetParagraphStyleName().empty())
        WriteNamedText(stream, dataStream, wxT("attr-paragraph-style-name"),
                       attributes.GetParagraphStyleName(), typed);
    if ((flags & wxTEXT_ATTR_LIST_STYLE_NAME) || !attributes.GetListStyleName().empty())
        WriteNamedText(stream, dataStream, wxT("attr-list-style-name"), attributes.GetListStyleName(), typed);
    if (flags & wxTEXT_ATTR_EFFECTS) {
        WriteNamedInteger(stream, dataStream, wxT("attr-text-effect-flags"), attributes.GetTextEffectFlags(),
                          typed);
        WriteNamedInteger(stream, dataStream, wxT("attr-text-effects"), attributes.GetTextEffects(), typed);
    }
    if ((flags & wxTEXT_ATTR_ALIGNMENT) && attributes.GetAlignment() != 0)
        WriteNamedInteger(stream, dataStream, wxT("attr-alignment"), attributes.GetAlignment(), typed);
    if (flags & wxTEXT_ATTR_LEFT_INDENT) {
        WriteNamedInteger(stream, dataStream, wxT("attr-left-indent"), attributes.GetLeftIndent(), typed);
        WriteNamedInteger(stream, dataStream, wxT("attr-left-subindent"), attributes.GetLeftSubIndent(),
                          typed);
    }
    if (flags & wxTEXT_ATTR_RIGHT_INDENT)
        WriteNamedInteger(stream, dataStream, wxT("attr-right-indent"), attributes.GetRightIndent(), typed);
    if (flags & wxTEXT_ATTR_PARA_SPACING_BEFORE)
        WriteNamedInteger(stream, dataStream, wxT("attr-para-spacing-before"),
                          attributes.GetParagraphSpacingBefore(), typed);
    if (flags & wxTEXT_ATTR_PARA_SPACING_AFTER)
        WriteNamedInteger(stream, dataStream, wxT("attr-para-spacing-after"),
                          attributes.GetParagraphSpacingAfter(), typed);
    if (flags & wxTEXT_ATTR_LINE_SPACING)
        WriteNamedInteger(stream, dataStream, wxT("attr-line-spacing"), attributes.GetLineSpacing(), typed);
    if (flags & wxTEXT_ATTR_BULLET_STYLE) {
        WriteNamedInteger(stream, dataStream, wxT("attr-bullet-style"), attributes.GetBulletStyle(), typed);
        WriteNamedText(stream, dataStream, wxT("attr-bullet-font"), attributes.GetBulletFont(), typed);
    }
    if (flags & wxTEXT_ATTR_BULLET_NUMBER)
        WriteNamedInteger(stream, dataStream, wxT("attr-bullet-number"), attributes.GetBulletNumber(), typed);
    if (flags & wxTEXT_ATTR_BULLET_TEXT)
        WriteNamedText(stream, dataStream, wxT("attr-bullet-text"), attributes.GetBulletText(), typed);
    if (flags & wxTEXT_ATTR_BULLET_NAME)
        WriteNamedText(stream, dataStream, wxT("attr-bullet-name"), attributes.GetBulletName(), typed);
    if (flags & wxTEXT_ATTR_OUTLINE_LEVEL)
        WriteNamedInteger(stream, dataStream, wxT("attr-outline-level"), attributes.GetOutlineLevel(), typed);
    if (flags & wxTEXT_ATTR_URL)
        WriteNamedText(stream, dataStream, wxT("attr-url"), attributes.GetURL(), typed);
    if (flags & wxTEXT_ATTR_TABS) {
        const wxArrayInt& tabs = attributes.GetTabs();
        WriteNamedInteger(stream, dataStream, wxT("attr-tab-count"), static_cast<long>(tabs.GetCount()),
                          typed);
        for (size_t i = 0; i < tabs.GetCount(); ++i)
            dataStream.Write32(static_cast<wxUint32>(tabs[i]));
    }
    return true;
}

bool WriteBoxAttributeRecords(const wxRichTextAttr& attributes, wxOutputStream& stream,
                              wxDataOutputStream& dataStream, bool typed)
{
    const wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    if (box.HasBoxStyleName())
        WriteNamedText(stream, dataStream, wxT("boxstyle"), box.GetBoxStyleName(), typed);
    WriteNamedDimensions(stream, dataStream, wxT("margin"), box.GetMargins(), typed);
    WriteNamedDimensions(stream, dataStream, wxT("padding"), box.GetPadding(), typed);
    WriteNamedDimensions(stream, dataStream, wxT("position"), box.GetPosition(), typed);
    WriteBorders(box.GetBorder(), wxT("border"), stream, dataStream, typed);
    WriteBorders(box.GetOutline(), wxT("outline"), stream, dataStream, typed);
    WriteNamedDimension(stream, dataStream, wxT("width"), box.GetWidth(), typed);
    WriteNamedDimension(stream, dataStream, wxT("height"), box.GetHeight(), typed);
    WriteNamedDimension(stream, dataStream, wxT("minwidth"), box.GetMinSize().GetWidth(), typed);
    WriteNamedDimension(stream, dataStream, wxT("minheight"), box.GetMinSize().GetHeight(), typed);
    WriteNamedDimension(stream, dataStream, wxT("maxwidth"), box.GetMaxSize().GetWidth(), typed);
    WriteNamedDimension(stream, dataStream, wxT("maxheight"), box.GetMaxSize().GetHeight(), typed);
    WriteNamedDimension(stream, dataStream, wxT("corner-radius"), box.GetCornerRadius(), typed);
    if (box.HasVerticalAlignment())
        WriteNamedText(stream, dataStream, wxT("verticalalignment"),
                       WordOf(kVerticalAlignmentWords, box.GetVerticalAlignment()), typed);
    if (box.HasFloatMode())
        WriteNamedText(stream, dataStream, wxT("float"), WordOf(kFloatWords, box.GetFloatMode()), typed);
    if (box.HasClearMode())
        WriteNamedText(stream, dataStream, wxT("clear"), WordOf(kClearWords, box.GetClearMode()), typed);
    if (box.HasCollapseBorders())
        WriteNamedInteger(stream, dataStream, wxT("collapse-borders"), box.GetCollapseBorders(), typed);
    if (box.HasWhitespaceMode())
        WriteNamedInteger(stream, dataStream, wxT("whitespace-mode"), box.GetWhitespaceMode(), typed);
    const wxTextAttrShadow& shadow = box.GetShadow();
    if (shadow.IsValid()) {
        WriteNamedInteger(stream, dataStream, wxT("has-shadow"), 1, typed);
        WriteNamedDimension(stream, dataStream, wxT("shadow-offset-x"), shadow.GetOffsetX(), typed);
        WriteNamedDimension(stream, dataStream, wxT("shadow-offset-y"), shadow.GetOffsetY(), typed);
        WriteNamedDimension(stream, dataStream, wxT("shadow-spread"), shadow.GetSpread(), typed);
        WriteNamedDimension(stream, dataStream, wxT("shadow-blur-distance"), shadow.GetBlurDistance(), typed);
        WriteNamedDimension(stream, dataStream, wxT("shadow-opacity"), shadow.GetOpacity(), typed);
        if (shadow.HasColour())
            WriteNamedInteger(stream, dataStream, wxT("shadow-colour"),
                              static_cast<long>(shadow.GetColourLong()), typed);
    }
    return true;
}

namespace {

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
        if (!ReadRecordInt32(dataStream, tab))
            break;
        if (apply)
            tabs.Add(tab);
    }
    if (apply)
        attributes.SetTabs(tabs);
}

} // namespace

bool ReadAttributeRecord(wxRichTextAttr& attributes, const wxVariant& record, wxInputStream& WXUNUSED(stream),
                         wxDataInputStream& dataStream, const wxStringTable* fontTable)
{
    const wxString& name = record.GetName();
    if (!name.StartsWith(wxT("attr-")))
        return false;
    const long flags = attributes.GetFlags();
    const auto has = [flags](long flag) { return (flags & flag) != 0; };

    if (name == wxT("attr-flags")) {
        attributes.SetFlags(RecordValueToLong(record) & ~static_cast<long>(wxTEXT_ATTR_FONT_STRIKETHROUGH));
    } else if (name == wxT("attr-text-colour") || name == wxT("attr-background-colour")) {
        const bool text = name == wxT("attr-text-colour");
        const wxString value = RecordValueToString(record);
        if (has(text ? wxTEXT_ATTR_TEXT_COLOUR : wxTEXT_ATTR_BACKGROUND_COLOUR) && !value.empty()) {
            wxColour colour;
            if (colour.Set(value) && colour.IsOk()) {
                if (text)
                    attributes.SetTextColour(colour);
                else
                    attributes.SetBackgroundColour(colour);
            }
        }
    } else if (name == wxT("attr-font-weight")) {
        if (has(wxTEXT_ATTR_FONT_WEIGHT))
            attributes.SetFontWeight(
                static_cast<wxFontWeight>(NormaliseFontWeight(static_cast<int>(RecordValueToLong(record)))));
    } else if (name == wxT("attr-font-style")) {
        if (has(wxTEXT_ATTR_FONT_ITALIC))
            attributes.SetFontStyle(static_cast<wxFontStyle>(RecordValueToLong(record)));
    } else if (name == wxT("attr-font-underlined")) {
        if (has(wxTEXT_ATTR_FONT_UNDERLINE))
            attributes.SetFontUnderlined(RecordValueToBool(record));
    } else if (name == wxT("attr-font-facename")) {
        if (has(wxTEXT_ATTR_FONT_FACE)) {
            wxString face = RecordValueToString(record);
            if (fontTable)
                face = SubstituteInstalledFontName(fontTable, face);
            attributes.SetFontFaceName(face);
        }
    } else if (name == wxT("attr-font-size") || name == wxT("attr-font-point-size")) {
        if (has(wxTEXT_ATTR_FONT_SIZE))
            attributes.SetFontPointSize(AtLeastTwo(RecordValueToLong(record)));
    } else if (name == wxT("attr-font-pixel-size")) {
        if (has(wxTEXT_ATTR_FONT_PIXEL_SIZE))
            attributes.SetFontPixelSize(AtLeastTwo(RecordValueToLong(record)));
    } else if (name == wxT("attr-character-style-name")) {
        if (has(wxTEXT_ATTR_CHARACTER_STYLE_NAME))
            attributes.SetCharacterStyleName(RecordValueToString(record));
    } else if (name == wxT("attr-paragraph-style-name")) {
        if (has(wxTEXT_ATTR_PARAGRAPH_STYLE_NAME))
            attributes.SetParagraphStyleName(RecordValueToString(record));
    } else if (name == wxT("attr-list-style-name")) {
        if (has(wxTEXT_ATTR_LIST_STYLE_NAME))
            attributes.SetListStyleName(RecordValueToString(record));
    } else if (name == wxT("attr-text-effect-flags")) {
        if (has(wxTEXT_ATTR_EFFECTS))
            attributes.SetTextEffectFlags(static_cast<int>(RecordValueToLong(record)));
    } else if (name == wxT("attr-text-effects")) {
        if (has(wxTEXT_ATTR_EFFECTS))
            attributes.SetTextEffects(static_cast<int>(RecordValueToLong(record)));
    } else if (name == wxT("attr-alignment")) {
        if (has(wxTEXT_ATTR_ALIGNMENT))
            attributes.SetAlignment(static_cast<wxTextAttrAlignment>(RecordValueToLong(record)));
    } else if (name == wxT("attr-left-indent")) {
        if (has(wxTEXT_ATTR_LEFT_INDENT))
            attributes.SetLeftIndent(static_cast<int>(RecordValueToLong(record)),
                                     static_cast<int>(attributes.GetLeftSubIndent()));
    } else if (name == wxT("attr-left-subindent")) {
        if (has(wxTEXT_ATTR_LEFT_INDENT))
            attributes.SetLeftIndent(static_cast<int>(attributes.GetLeftIndent()),
                                     static_cast<int>(RecordValueToLong(record)));
    } else if (name == wxT("attr-right-indent")) {
        if (has(wxTEXT_ATTR_RIGHT_INDENT))
            attributes.SetRightIndent(static_cast<int>(RecordValueToLong(record)));
    } else if (name == wxT("attr-para-spacing-before")) {
        if (has(wxTEXT_ATTR_PARA_SPACING_BEFORE))
            attributes.SetParagraphSpacingBefore(static_cast<int>(RecordValueToLong(record)));
    } else if (name == wxT("attr-para-spacing-after")) {
        if (has(wxTEXT_ATTR_PARA_SPACING_AFTER))
            attributes.SetParagraphSpacingAfter(static_cast<int>(RecordValueToLong(record)));
    } else if (name == wxT("attr-line-spacing")) {
        if (has(wxTEXT_ATTR_LINE_SPACING))
            attributes.SetLineSpacing(static_cast<int>(RecordValueToLong(record)));
    } else if (name == wxT("attr-bullet-style")) {
        if (has(wxTEXT_ATTR_BULLET_STYLE))
            attributes.SetBulletStyle(static_cast<int>(RecordValueToLong(record)));
    } else if (name == wxT("attr-bullet-font")) {
        if (has(wxTEXT_ATTR_BULLET_STYLE))
            attributes.SetBulletFont(RecordValueToString(record));
    } else if (name == wxT("attr-bullet-number")) {
        if (has(wxTEXT_ATTR_BULLET_NUMBER))
            attributes.SetBulletNumber(static_cast<int>(RecordValueToLong(record)));
    } else if (name == wxT("attr-bullet-text")) {
        if (has(wxTEXT_ATTR_BULLET_TEXT))
            attributes.SetBulletText(RecordValueToString(record));
    } else if (name == wxT("attr-bullet-name")) {
        if (has(wxTEXT_ATTR_BULLET_NAME))
            attributes.SetBulletName(RecordValueToString(record));
    } else if (name == wxT("attr-outline-level")) {
        if (has(wxTEXT_ATTR_OUTLINE_LEVEL))
            attributes.SetOutlineLevel(static_cast<int>(RecordValueToLong(record)));
    } else if (name == wxT("attr-url")) {
        if (has(wxTEXT_ATTR_URL))
            attributes.SetURL(RecordValueToString(record));
    } else if (name == wxT("attr-tab-count")) {
        ReadTabStops(attributes, RecordValueToLong(record), dataStream, has(wxTEXT_ATTR_TABS));
    } else {
        return false;
    }
    return true;
}

bool ReadBoxAttributeRecord(wxRichTextAttr& attributes, const wxVariant& record)
{
    const wxString& name = record.GetName();
    wxTextBoxAttr& box = attributes.GetTextBoxAttr();
    wxTextAttrShadow& shadow = box.GetShadow();

    wxTextAttrDimension* dimension = nullptr;
    if (name == wxT("width"))
        dimension = &box.GetWidth();
    else if (name == wxT("height"))
        dimension = &box.GetHeight();
    else if (name == wxT("minwidth"))
        dimension = &box.GetMinSize().GetWidth();
    else if (name == wxT("minheight"))
        dimension = &box.GetMinSize().GetHeight();
    else if (name == wxT("maxwidth"))
        dimension = &box.GetMaxSize().GetWidth();
    else if (name == wxT("maxheight"))
        dimension = &box.GetMaxSize().GetHeight();
    else if (name == wxT("shadow-offset-x"))
        dimension = &shadow.GetOffsetX();
    else if (name == wxT("shadow-offset-y"))
        dimension = &shadow.GetOffsetY();
    else if (name == wxT("shadow-spread"))
        dimension = &shadow.GetSpread();
    else if (name == wxT("shadow-blur-distance"))
        dimension = &shadow.GetBlurDistance();
    else if (name == wxT("shadow-opacity"))
        dimension = &shadow.GetOpacity();
    if (dimension) {
        *dimension = DimensionFromText(RecordValueToString(record));
        return true;
    }

    if (name == wxT("corner-radius")) {
        box.SetCornerRadius(DimensionFromText(RecordValueToString(record)));
    } else if (name == wxT("boxstyle")) {
        const wxString value = RecordValueToString(record);
        if (!value.empty())
            box.SetBoxStyleName(value);
    } else if (name == wxT("verticalalignment")) {
        const int number = NumberOf(kVerticalAlignmentWords, RecordValueToString(record));
        if (number >= 0)
            box.SetVerticalAlignment(static_cast<wxTextBoxAttrVerticalAlignment>(number));
    } else if (name == wxT("float")) {
        const int number = NumberOf(kFloatWords, RecordValueToString(record));
        if (number >= 0)
            box.SetFloatMode(static_cast<wxTextBoxAttrFloatStyle>(number));
    } else if (name == wxT("clear")) {
        const int number = NumberOf(kClearWords, RecordValueToString(record));
        if (number >= 0)
            box.SetClearMode(static_cast<wxTextBoxAttrClearStyle>(number));
    } else if (name == wxT("collapse-borders")) {
        box.SetCollapseBorders(static_cast<wxTextBoxAttrCollapseMode>(RecordValueToLong(record)));
    } else if (name == wxT("whitespace-mode")) {
        box.SetWhitespaceMode(static_cast<wxTextBoxAttrWhitespaceMode>(RecordValueToLong(record)));
    } else if (name == wxT("has-shadow")) {
        shadow.SetValid(true);
    } else if (name == wxT("shadow-colour")) {
        shadow.SetColour(static_cast<unsigned long>(RecordValueToLong(record)) & 0xFFFFFFFFul);
    } else if (name.StartsWith(wxT("border-"))) {
        ReadBorderRecord(box.GetBorder(), name.Mid(7), record);
    } else if (name.StartsWith(wxT("outline-"))) {
        ReadBorderRecord(box.GetOutline(), name.Mid(8), record);
    } else if (name.StartsWith(wxT("margin-"))) {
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

bool ReadBoxAttributeRecords(wxRichTextAttr& attributes, wxInputStream& stream, wxDataInputStream& dataStream,
                             bool utf8, bool typed)
{
    wxVariant record;
    while (ReadNamedVariant(record, stream, dataStream, utf8, typed))
        ReadBoxAttributeRecord(attributes, record);
    return true;
}

wxString SubstituteInstalledFontName(const wxStringTable* fontTable, const wxString& faceName)
{
    return SubstituteFontName(faceName, InstalledFontNames(), kFontSubstituteInstalled, wxEmptyString,
                              fontTable, nullptr);
}

wxString SubstituteFontName(const wxString& faceName, const wxArrayString& installedNames, int method,
                            const wxString& fallbackName, const wxStringTable* exactTable,
                            const wxStringTable* partialTable)
{
    if (method == kFontSubstituteNone)
        return faceName;
    if (method == kFontSubstituteInstalled && installedNames.Index(faceName, true) != wxNOT_FOUND)
        return faceName;
    wxString result;
    if (exactTable) {
        for (size_t i = 0; i < exactTable->GetCount(); ++i) {
            if (exactTable->GetName(i) == faceName && PickReplacement(exactTable->GetValue(i), installedNames,
                                                                      method == kFontSubstituteFirst, result))
                return result;
        }
    }
    if (partialTable) {
        for (size_t i = 0; i < partialTable->GetCount(); ++i) {
            if (faceName.Contains(partialTable->GetName(i)) &&
                PickReplacement(partialTable->GetValue(i), installedNames, false, result))
                return result;
        }
    }
    return fallbackName.empty() ? faceName : fallbackName;
}
