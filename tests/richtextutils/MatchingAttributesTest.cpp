/*
 * Checks that RemoveMatchingAttributes takes out of one attribute set whatever another set holds
 * with the same value. Each table row fills two fresh sets through its functions, then states the
 * expected result and the flags that must remain.
 */
#include "richtextutils/MatchingAttributes.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// The own set is the one being reduced and the matching set is what it is compared with. The
// removed field is the expected return value, true as soon as one property went; flagsLeft is 0
// when nothing remains.
struct MatchingCase
{
    const char* name;
    std::function<void(wxRichTextAttr&)> own;
    std::function<void(wxRichTextAttr&)> matching;
    bool removed;
    long flagsLeft;
};

TEST(MatchingAttributesTest, OnlyPropertiesWithEqualValuesAreRemoved)
{
    // A property goes only if both sets carry it with equal values. Underline on against underline
    // off stays, although both sets have the flag. Bold and blue against blue and underlined loses
    // the colour, keeps the weight and does not gain the underline.
    const MatchingCase cases[] = {
        {"same colour", [](wxRichTextAttr& a) { a.SetTextColour(*wxBLUE); },
         [](wxRichTextAttr& a) { a.SetTextColour(*wxBLUE); }, true, 0},
        {"other colour", [](wxRichTextAttr& a) { a.SetTextColour(*wxBLUE); },
         [](wxRichTextAttr& a) { a.SetTextColour(*wxRED); }, false, wxTEXT_ATTR_TEXT_COLOUR},
        {"colour the other set lacks", [](wxRichTextAttr& a) { a.SetTextColour(*wxBLUE); },
         [](wxRichTextAttr& a) { a.SetFontWeight(wxFONTWEIGHT_BOLD); }, false, wxTEXT_ATTR_TEXT_COLOUR},
        {"underline on against off", [](wxRichTextAttr& a) { a.SetFontUnderlined(true); },
         [](wxRichTextAttr& a) { a.SetFontUnderlined(false); }, false, wxTEXT_ATTR_FONT_UNDERLINE},
        {"bold and colour, colour matches",
         [](wxRichTextAttr& a) {
             a.SetFontWeight(wxFONTWEIGHT_BOLD);
             a.SetTextColour(*wxBLUE);
         },
         [](wxRichTextAttr& a) {
             a.SetTextColour(*wxBLUE);
             a.SetFontUnderlined(true);
         },
         true, wxTEXT_ATTR_FONT_WEIGHT},
        {"face and size",
         [](wxRichTextAttr& a) {
             // Font properties are judged one by one: the equal face goes, while the size stays
             // because 12 is not 14.
             a.SetFontFaceName("Serif");
             a.SetFontPointSize(12);
         },
         [](wxRichTextAttr& a) {
             a.SetFontFaceName("Serif");
             a.SetFontPointSize(14);
         },
         true, wxTEXT_ATTR_FONT_POINT_SIZE},
        {"background and italic",
         [](wxRichTextAttr& a) {
             a.SetBackgroundColour(*wxYELLOW);
             a.SetFontStyle(wxFONTSTYLE_ITALIC);
         },
         [](wxRichTextAttr& a) {
             a.SetBackgroundColour(*wxYELLOW);
             a.SetFontStyle(wxFONTSTYLE_ITALIC);
         },
         true, 0},
        {"nothing to match", [](wxRichTextAttr& a) { a.SetFontWeight(wxFONTWEIGHT_BOLD); },
         [](wxRichTextAttr&) {}, false, wxTEXT_ATTR_FONT_WEIGHT},
    };
    for (const MatchingCase& c : cases) {
        wxRichTextAttr own;
        wxRichTextAttr matching;
        c.own(own);
        c.matching(matching);
        EXPECT_EQ(c.removed, RemoveMatchingAttributes(own, matching)) << c.name;
        // Compares all flags, so a property removed or added by mistake fails the case too.
        EXPECT_EQ(c.flagsLeft, own.GetFlags()) << c.name;
    }
}

} // namespace
