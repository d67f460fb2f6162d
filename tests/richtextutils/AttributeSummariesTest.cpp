/*
 * Checks the two functions that turn rich text attributes into a short comma-separated summary,
 * one for text and paragraph attributes and one for box attributes. Both tests are table driven: a
 * case holds a function that sets attributes on a fresh object and the exact string expected back.
 * Since whole strings are compared, the tables pin the wording, the separators and the order of
 * the parts, as well as which attributes leave no trace.
 */
#include "richtextutils/tables/AttributeSummaries.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(AttributeSummaries, TextAttributesAreListedInTheirFixedOrder)
{
    const struct
    {
        std::function<void(wxRichTextAttr&)> set;
        const char* expected;
    } cases[] = {
        {[](wxRichTextAttr&) {}, ""},
        {[](wxRichTextAttr& a) {
             a.SetFontFaceName("Arial");
             a.SetFontPointSize(12);
             a.SetFontWeight(wxFONTWEIGHT_BOLD);
         },
         "Arial, 12pt, Bold"},
        {[](wxRichTextAttr& a) {
             // The flags say which effects are specified and the effects say which of those are
             // on. Capitals is specified but off here, so only the general word "Effects" comes
             // out.
             a.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_CAPITALS);
             a.SetTextEffects(0);
         },
         "Effects"},
        {[](wxRichTextAttr& a) {
             // Two effects are specified and one is on, so the one that is on gives the name.
             a.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_CAPITALS | wxTEXT_ATTR_EFFECT_SUBSCRIPT);
             a.SetTextEffects(wxTEXT_ATTR_EFFECT_SUBSCRIPT);
         },
         "Subscript"},
        {[](wxRichTextAttr& a) { a.SetAlignment(wxTEXT_ALIGNMENT_DEFAULT); }, ""},
        {[](wxRichTextAttr& a) {
             // Default alignment adds no entry and no stray separator before the next part.
             a.SetAlignment(wxTEXT_ALIGNMENT_DEFAULT);
             a.SetLeftIndent(10);
         },
         "Left Indent"},
        {[](wxRichTextAttr& a) {
             a.SetTextColour(*wxRED);
             // Red has a name to show, while a colour such as 1, 2, 3 falls back to "Coloured".
             a.SetBackgroundColour(wxColour(1, 2, 3));
             // A normal font style that was set explicitly is reported as "No Italic", unlike one
             // that was never set.
             a.SetFontStyle(wxFONTSTYLE_NORMAL);
             a.SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
             a.SetURL("#x");
         },
         "Red Text, Coloured Background, No Italic, Centre Alignment, URL"},
        {[](wxRichTextAttr& a) {
             // The paragraph style name adds nothing to the summary.
             a.SetParagraphStyleName("Body");
             a.SetPageBreak();
         },
         "Page Break"},
    };
    for (const auto& c : cases) {
        wxRichTextAttr attributes;
        c.set(attributes);
        EXPECT_EQ(c.expected, wxRichTextDescribeTextAttributes(attributes));
    }
}

TEST(AttributeSummaries, BoxAttributesNameAllSidesOnceOrEachSide)
{
    const struct
    {
        std::function<void(wxTextBoxAttr&)> set;
        const char* expected;
    } cases[] = {
        {[](wxTextBoxAttr&) {}, ""},
        {[](wxTextBoxAttr& b) {
             // A style alone or a colour alone is enough for a side to count as having a border.
             b.GetBorder().GetTop().SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
             b.GetBorder().GetBottom().SetColour(*wxBLACK);
         },
         "Top Border, Bottom Border"},
        {[](wxTextBoxAttr& b) {
             // Setting the border as a whole and setting four paddings one by one both fold into a
             // single "All" entry.
             b.GetBorder().SetStyle(wxTEXT_BOX_ATTR_BORDER_SOLID);
             b.GetPadding().GetLeft().SetValue(1, wxTEXT_ATTR_UNITS_PIXELS);
             b.GetPadding().GetRight().SetValue(1, wxTEXT_ATTR_UNITS_PIXELS);
             b.GetPadding().GetTop().SetValue(1, wxTEXT_ATTR_UNITS_PIXELS);
             b.GetPadding().GetBottom().SetValue(1, wxTEXT_ATTR_UNITS_PIXELS);
         },
         "All Borders, All Padding"},
        {[](wxTextBoxAttr& b) { b.GetWidth().SetValue(100, wxTEXT_ATTR_UNITS_PIXELS); }, ""},
        {[](wxTextBoxAttr& b) {
             // "Size" needs both width and height; the case above with a width alone gives an
             // empty string.
             b.GetWidth().SetValue(100, wxTEXT_ATTR_UNITS_PIXELS);
             b.GetHeight().SetValue(50, wxTEXT_ATTR_UNITS_PIXELS);
             b.SetVerticalAlignment(wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_CENTRE);
             // Set last but listed first, so the order does not follow the order of the calls.
             b.GetMargins().GetTop().SetValue(2, wxTEXT_ATTR_UNITS_PIXELS);
         },
         "Top Margin, Vertical Alignment, Size"},
    };
    for (const auto& c : cases) {
        wxRichTextAttr attributes;
        c.set(attributes.GetTextBoxAttr());
        EXPECT_EQ(c.expected, wxRichTextDescribeBoxAttributes(attributes));
    }
}

} // namespace
