/*
 * Strips from one set of character attributes what a second set already gives with the same value.
 * A table pairs each attribute flag with a comparison, and one loop over it gathers the flags to
 * take off. Supporting a further property means adding a row to the table.
 */
#include "richtextutils/MatchingAttributes.h"

namespace {

// Two unset colours count as equal and a set one never equals an unset one; the values are
// compared only when both are valid.
bool SameColour(const wxColour& a, const wxColour& b)
{
    return a.IsOk() == b.IsOk() && (!a.IsOk() || a == b);
}

using Attr = const wxRichTextAttr&;

// Each property with the flag that says it is set and how two values of it compare. A size in
// points and one in pixels are different properties.
const struct
{
    long flag;
    bool (*same)(Attr a, Attr b);
} kProperties[] = {
    {wxTEXT_ATTR_FONT_FACE, [](Attr a, Attr b) { return a.GetFontFaceName() == b.GetFontFaceName(); }},
    {wxTEXT_ATTR_FONT_POINT_SIZE, [](Attr a, Attr b) { return a.GetFontSize() == b.GetFontSize(); }},
    {wxTEXT_ATTR_FONT_PIXEL_SIZE, [](Attr a, Attr b) { return a.GetFontSize() == b.GetFontSize(); }},
    {wxTEXT_ATTR_FONT_WEIGHT, [](Attr a, Attr b) { return a.GetFontWeight() == b.GetFontWeight(); }},
    {wxTEXT_ATTR_FONT_ITALIC, [](Attr a, Attr b) { return a.GetFontStyle() == b.GetFontStyle(); }},
    {wxTEXT_ATTR_FONT_UNDERLINE,
     [](Attr a, Attr b) { return a.GetFontUnderlined() == b.GetFontUnderlined(); }},
    {wxTEXT_ATTR_FONT_STRIKETHROUGH,
     [](Attr a, Attr b) { return a.GetFontStrikethrough() == b.GetFontStrikethrough(); }},
    {wxTEXT_ATTR_FONT_FAMILY, [](Attr a, Attr b) { return a.GetFontFamily() == b.GetFontFamily(); }},
    {wxTEXT_ATTR_TEXT_COLOUR,
     [](Attr a, Attr b) { return SameColour(a.GetTextColour(), b.GetTextColour()); }},
    {wxTEXT_ATTR_BACKGROUND_COLOUR,
     [](Attr a, Attr b) { return SameColour(a.GetBackgroundColour(), b.GetBackgroundColour()); }},
    {wxTEXT_ATTR_EFFECTS,
     [](Attr a, Attr b) {
         // Both the effect bits and the mask saying which of them are specified must agree, so the
         // effects are removed together or not at all.
         return a.GetTextEffects() == b.GetTextEffects() && a.GetTextEffectFlags() == b.GetTextEffectFlags();
     }},
};

} // namespace

bool RemoveMatchingAttributes(wxRichTextAttr& attributes, const wxRichTextAttr& matching)
{
    long remove = 0;
    // A property must be set on both sides to be considered. If both are bold but their faces
    // differ, only the weight flag is gathered. The flags come off after the loop, so the
    // comparisons see unchanged attributes.
    for (const auto& property : kProperties)
        if ((attributes.GetFlags() & property.flag) && (matching.GetFlags() & property.flag) &&
            property.same(attributes, matching))
            remove |= property.flag;
    if (!remove)
        return false;
    attributes.RemoveFlag(remove);
    return true;
}
