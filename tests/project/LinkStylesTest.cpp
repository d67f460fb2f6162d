/*
 * Checks a set of link styles: its category assignments, how a style's per-state selectors and
 * their text attributes are derived from each other, and how the set is saved and read back. The
 * stream tests build a sample set, write it to memory and read those bytes into a fresh set, so
 * equality of sets and of bytes shows what survives. Other tests write records by hand or cut the
 * bytes short to see what a reader does with odd or incomplete input. Styles are addressed by
 * their index, which follows the order in which they were added.
 */
#include "project/wxRichTextLinkStyles.h"

#include "support/StreamFixture.h"
#include "foundation/wxVariantStream.h"

#include <gtest/gtest.h>

#include <wx/datstrm.h>
#include <wx/mstream.h>

using quobe::test::ExpectMatchesStreamFixture;
using quobe::test::StreamBytes;

namespace {

// A failed write is reported but does not stop the test, and whatever bytes were written are still
// returned. The text converter must be the one ReadInto uses, or names outside ASCII would not
// come back the same.
std::vector<unsigned char> Written(const wxRichTextLinkStyles& styles)
{
    wxMemoryOutputStream out;
    wxDataOutputStream data(out, wxConvUTF8);
    EXPECT_TRUE(styles.Write(out, data));
    return StreamBytes(out);
}

// The stream reads straight from the vector without copying it, which is fine for a temporary
// because the read ends before this returns. Failure is handed back rather than asserted, since
// some tests expect it.
bool ReadInto(wxRichTextLinkStyles& styles, const std::vector<unsigned char>& bytes)
{
    wxMemoryInputStream in(bytes.data(), bytes.size());
    wxDataInputStream data(in, wxConvUTF8);
    return styles.Read(in, data);
}

// One style the same in every state, one that differs by state, one disabled with a face and a
// pixel size.
wxRichTextLinkStyles ThreeStyles()
{
    wxRichTextLinkStyles styles;
    // Adds two styles of its own, so the set holds four in all and the two made below sit at
    // indexes 2 and 3.
    styles.CreateStandardLinkStyles();

    wxRichTextLinkStyle states;
    // A name outside ASCII, given as UTF-8 bytes so that it does not depend on the encoding of the
    // source file.
    states.m_name = wxString::FromUTF8("Querverweis \xc3\xa4");
    states.m_applyToStyles = "Ref*;See*";
    wxRichTextLinkStyleSelector plain;
    plain.m_underliningMode = wxRichTextLinkStyleSelector::ModeNone;
    plain.m_bold = true;
    plain.m_additionalProperties = "text-decoration-style: dotted";
    plain.ApplyToAttributes();
    // Must come before the change to state 2 below, since it sets every state alike and would
    // overwrite that change.
    states.SetAllSelectors(plain);
    wxRichTextLinkStyleSelector& hover = states.GetSelector(2);
    hover.m_underliningMode = wxRichTextLinkStyleSelector::ModeSpecified;
    hover.m_backgroundColourMode = wxRichTextLinkStyleSelector::ModeSpecified;
    hover.m_backgroundColour = "#FFFF00";
    hover.ApplyToAttributes();
    styles.AddLinkStyle(states);

    wxRichTextLinkStyle off;
    off.m_name = "Old";
    off.m_enabled = false;
    wxRichTextAttr attributes;
    attributes.SetFontFaceName("Gentium");
    // Set in pixels on purpose: this is the one value that changes in a round trip, as it is read
    // back in points.
    attributes.SetFontPixelSize(14);
    attributes.SetFontStyle(wxFONTSTYLE_ITALIC);
    off.SetSelectorsFromAttributes(attributes);
    styles.AddLinkStyle(off);
    styles.SetCategoryLinkStyle("Cross-reference", states.m_name);
    return styles;
}

} // namespace

// A category with no style and a name that is no category both give an empty string, so a caller
// cannot tell them apart by this call.
TEST(LinkStylesTest, NewSetHasTheNineCategoriesUnassigned)
{
    wxRichTextLinkStyles styles;
    ASSERT_EQ(9u, styles.GetCategoryNames().size());
    EXPECT_EQ("Whole book", styles.GetCategoryNames()[0]);
    EXPECT_EQ("Table of contents", styles.GetCategoryNames()[8]);
    for (const wxString& category : styles.GetCategoryNames())
        EXPECT_EQ("", styles.GetCategoryLinkStyle(category));
    EXPECT_EQ("", styles.GetCategoryLinkStyle("No such category"));
    EXPECT_EQ(0u, styles.GetCount());
}

// "Mine" is assigned before the standard styles exist and is kept, though no style has that name:
// an assignment is not checked against the list. The category still free, "External link", gets
// the standard style of the same name. The second call adds nothing, so the count stays 2.
TEST(LinkStylesTest, StandardStylesAreBlueMadeOnceAndKeepAnAssignment)
{
    wxRichTextLinkStyles styles;
    styles.SetCategoryLinkStyle("Internal link", "Mine");
    styles.CreateStandardLinkStyles();
    styles.CreateStandardLinkStyles();
    ASSERT_EQ(2u, styles.GetCount());
    EXPECT_EQ("Internal link", styles.GetLinkStyle(0).m_name);
    EXPECT_EQ("External link", styles.GetLinkStyle(1).m_name);
    EXPECT_EQ("Mine", styles.GetCategoryLinkStyle("Internal link"));
    EXPECT_EQ("External link", styles.GetCategoryLinkStyle("External link"));
    const wxRichTextLinkStyle& style = styles.GetLinkStyle(0);
    EXPECT_TRUE(style.AllSelectorsEqual());
    const wxRichTextAttr& attributes = style.GetSelector(3).m_attributes;
    EXPECT_TRUE(attributes.HasTextColour());
    EXPECT_EQ(wxColour(0, 0, 255), attributes.GetTextColour());
    EXPECT_FALSE(attributes.HasFontUnderlined());
}

// The table takes attributes to a selector; the checks after it go the other way, from a selector
// to attributes.
TEST(LinkStylesTest, SelectorsFollowTheirAttributesAndModes)
{
    struct Case
    {
        const char* name;
        int underline;
        int textMode;
        bool keepModes;
        int expectedUnderline;
        int expectedTextMode;
    };
    // Attributes: underline given (1 underlined, 0 not) or absent (-1); text colour given or not.
    const Case cases[] = {
        {"underlined, red", 1, 2, false, 2, 2},
        {"not underlined, no colour", 0, 0, false, 1, 1},
        {"no underline, no colour, keeping the default mode", -1, 0, true, 1, 0},
        {"no colour, keeping a specified mode", -1, 2, true, 1, 1},
    };
    // With keepModes, missing text colour leaves mode 0 as it was, but a specified mode, 2, falls
    // to 1 because there is no colour to go with it. A missing underline gives 1 even then.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxRichTextAttr attributes;
        if (c.underline >= 0)
            attributes.SetFontUnderlined(c.underline == 1);
        // Only the first row passes this test and gets a colour. In the last row the 2 is just the
        // mode the selector starts with.
        if (c.textMode == 2 && !c.keepModes)
            attributes.SetTextColour(wxColour(255, 0, 0));
        wxRichTextLinkStyleSelector selector;
        selector.m_textColourMode = c.textMode;
        selector.SetFromAttributes(attributes, c.keepModes);
        EXPECT_EQ(c.expectedUnderline, selector.m_underliningMode);
        EXPECT_EQ(c.expectedTextMode, selector.m_textColourMode);
        if (c.expectedTextMode == 2) {
            EXPECT_EQ("#FF0000", selector.m_textColour);
        }
    }

    wxRichTextLinkStyleSelector selector;
    selector.m_bold = true;
    selector.m_textColourMode = wxRichTextLinkStyleSelector::ModeSpecified;
    selector.m_textColour = "#00FF00";
    wxRichTextAttr attributes;
    attributes.SetFontUnderlined(true);
    selector.ApplyToAttributes(attributes);
    // The underline set beforehand is removed as an attribute, not merely switched off. In the
    // same way a false italic leaves no italic attribute at all.
    EXPECT_FALSE(attributes.HasFontUnderlined());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, attributes.GetFontWeight());
    EXPECT_FALSE(attributes.HasFontItalic());
    EXPECT_EQ(wxColour(0, 255, 0), attributes.GetTextColour());

    wxRichTextAttr sized;
    sized.SetFontSize(12);
    sized.SetTextEffects(wxTEXT_ATTR_EFFECT_CAPITALS);
    sized.SetTextEffectFlags(wxTEXT_ATTR_EFFECT_CAPITALS);
    sized.SetFontWeight(wxFONTWEIGHT_BOLD);
    StripFontSizeAndEffects(sized);
    EXPECT_FALSE(sized.HasFontSize());
    EXPECT_FALSE(sized.HasTextEffects());
    // The effect bits themselves must be cleared too, not only the flag that says they are
    // present.
    EXPECT_EQ(0, sized.GetTextEffects());
    EXPECT_TRUE(sized.HasFontWeight());
}

// Compares the bytes with a stored fixture, then reads them back. The fixture notices a change of
// format that a matching change in writer and reader would hide.
TEST(LinkStylesTest, StreamRoundTripMatchesTheFixture)
{
    const wxRichTextLinkStyles styles = ThreeStyles();
    const std::vector<unsigned char> bytes = Written(styles);
    ExpectMatchesStreamFixture(bytes, "link-styles.bin");
    const std::string text(bytes.begin(), bytes.end());
    // Styles alike in every state are written with one selector.
    EXPECT_NE(std::string::npos, text.find("selector-count"));

    wxRichTextLinkStyles read;
    ASSERT_TRUE(ReadInto(read, bytes));
    ASSERT_EQ(4u, read.GetCount());
    // The single selector stored for such a style has to be spread over all its states on reading.
    EXPECT_TRUE(read.GetLinkStyle(0).AllSelectorsEqual());
    EXPECT_FALSE(read.GetLinkStyle(2).AllSelectorsEqual());
    EXPECT_EQ("#FFFF00", read.GetLinkStyle(2).GetSelector(2).m_backgroundColour);
    EXPECT_EQ("Cross-reference", read.GetCategoryNames()[3]);
    EXPECT_EQ(styles.GetLinkStyle(2).m_name, read.GetCategoryLinkStyle("Cross-reference"));
    // A pixel size comes back as the same number of points.
    const wxRichTextAttr& old = read.GetLinkStyle(3).GetSelector(1).m_attributes;
    EXPECT_EQ(14, old.GetFontSize());
    EXPECT_TRUE(old.HasFontPointSize());
    EXPECT_FALSE(old.HasFontPixelSize());
    EXPECT_EQ("Gentium", old.GetFontFaceName());
    EXPECT_TRUE(read.GetLinkStyle(3).GetSelector(0).m_italic);
    // Stops before index 3, whose size has gone from 14 pixels to 14 points and so no longer
    // equals the original.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(read.GetLinkStyle(i) == styles.GetLinkStyle(i)) << i;
    // Only the pixel size changed (to points); from then on a save and a read change nothing.
    const std::vector<unsigned char> again = Written(read);
    wxRichTextLinkStyles reread;
    ASSERT_TRUE(ReadInto(reread, again));
    EXPECT_TRUE(reread == read);
    EXPECT_EQ(again, Written(reread));
}

// Writes a header by hand with no styles in it. Each record holds the style's name as its value
// and the category as its record name.
TEST(LinkStylesTest, HeaderRecordsOfUnknownOrEmptyCategories)
{
    wxMemoryOutputStream out;
    wxDataOutputStream data(out, wxConvUTF8);
    wxVariantStream records(&out, &data);
    records.WriteLong(0, "count");
    records.WriteString("(none)", "Internal link");
    records.WriteString("", "External link");
    records.WriteString("Blue", "Not a category");
    records.WriteString("Green", "Whole book");
    records.WriteEnd();
    wxRichTextLinkStyles read;
    // Given a value first, so that an empty result proves the record cleared the assignment. Both
    // "(none)" and an empty string do so.
    read.SetCategoryLinkStyle("Internal link", "Before");
    read.SetCategoryLinkStyle("External link", "Before");
    ASSERT_TRUE(ReadInto(read, StreamBytes(out)));
    EXPECT_EQ("", read.GetCategoryLinkStyle("Internal link"));
    EXPECT_EQ("", read.GetCategoryLinkStyle("External link"));
    EXPECT_EQ("Green", read.GetCategoryLinkStyle("Whole book"));
    EXPECT_EQ("", read.GetCategoryLinkStyle("Not a category"));
}

// Two styles share the name "Blue", the first disabled. The plain search returns the first, 0, the
// search for enabled ones skips to 1, and a different case finds nothing.
TEST(LinkStylesTest, LookUpsSkipDisabledStylesWhenAsked)
{
    wxRichTextLinkStyles styles;
    wxRichTextLinkStyle style;
    style.m_name = "Blue";
    style.m_enabled = false;
    styles.AddLinkStyle(style);
    // The same object can be changed and added again because the set stores a copy; the entry at
    // index 0 stays disabled.
    style.m_enabled = true;
    styles.AddLinkStyle(style);
    EXPECT_EQ(1, styles.FindEnabledLinkStyle("Blue"));
    EXPECT_EQ(0, styles.FindLinkStyle("Blue"));
    EXPECT_EQ(-1, styles.FindLinkStyle("blue"));
    wxArrayString names;
    // Must be gone afterwards: the list is replaced, not added to, so its size is 2 and not 3.
    names.Add("stale");
    styles.GetLinkStyleNames(names);
    EXPECT_EQ(2u, names.size());

    // Any state that differs makes the sets differ.
    wxRichTextLinkStyles copy(styles);
    EXPECT_TRUE(copy == styles);
    // Changes the copy alone, which also shows that the two sets do not share their selectors.
    copy.GetLinkStyle(1).GetSelector(3).m_italic = true;
    EXPECT_FALSE(copy == styles);
}

TEST(LinkStylesTest, StreamsCutShortFailAndKeepOnlyWholeStyles)
{
    const std::vector<unsigned char> bytes = Written(ThreeStyles());
    // Tries every shorter length, from no bytes to one byte missing. At most three of the four
    // styles may be in the set, so a last style that is not complete is never added.
    for (size_t length = 0; length < bytes.size(); ++length) {
        wxRichTextLinkStyles read;
        EXPECT_FALSE(ReadInto(read, std::vector<unsigned char>(bytes.begin(), bytes.begin() + length)))
            << length;
        EXPECT_LE(read.GetCount(), 3u);
    }
    // A count far beyond the data allocates nothing ahead.
    wxMemoryOutputStream out;
    wxDataOutputStream data(out, wxConvUTF8);
    wxVariantStream records(&out, &data);
    // The stream ends right after the header, so reading the first style fails and the set stays
    // empty.
    records.WriteLong(2000000000L, "count");
    records.WriteEnd();
    wxRichTextLinkStyles read;
    EXPECT_FALSE(ReadInto(read, StreamBytes(out)));
    EXPECT_EQ(0u, read.GetCount());
}
