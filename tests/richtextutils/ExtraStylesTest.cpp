/*
 * Checks a container of page layout, master page, section and data styles, then the page sizes and
 * page styles derived from such data. Styles are added by copy, keep the order they were added in,
 * and are found by exact name or, for page layouts, by equal content. A master page refers to its
 * layout by name; UpdatePageStylesFromMasterPages follows that name and puts the layout itself
 * into the resulting page style. Sizes are stored in tenths of a millimetre and come out in
 * centimetres.
 */
#include "richtextutils/wxRichTextExtraStyles.h"

#include "richtextutils/PageStyleStream.h"
#include "richtextutils/PaperTypes.h"

#include <gtest/gtest.h>
#include <wx/cmndata.h>
#include <wx/paper.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

// Every field but the name keeps its default, so two layouts made here differ in nothing else
// until a test changes them.
wxRichTextPageLayoutStyle LayoutNamed(const wxString& name)
{
    wxRichTextPageLayoutStyle style;
    style.m_name = name;
    return style;
}

wxRichTextMasterPageStyle MasterPageNamed(const wxString& name)
{
    wxRichTextMasterPageStyle style;
    style.m_name = name;
    return style;
}

TEST(ExtraStylesTest, LookupsAreExactAndAnswerNothingWhenAbsent)
{
    wxRichTextExtraStyles styles;
    EXPECT_EQ(styles.FindPageLayoutStyleIndex("Layout Style 1"), -1);
    EXPECT_EQ(styles.FindPageLayoutStyle("Layout Style 1"), nullptr);
    EXPECT_EQ(styles.FindMasterPageStyle("Standard"), nullptr);
    EXPECT_EQ(styles.FindSectionStyle("Section1"), nullptr);
    EXPECT_EQ(FindDataStyle(styles.GetDataStyles(), "N1"), -1);

    // Adding returns the index of the new entry, which counts up from 0 separately in each list.
    EXPECT_EQ(styles.AddPageLayoutStyle(LayoutNamed("Wide")), 0);
    EXPECT_EQ(styles.AddPageLayoutStyle(LayoutNamed("Narrow")), 1);
    EXPECT_EQ(styles.AddMasterPageStyle(MasterPageNamed("Standard")), 0);
    EXPECT_EQ(styles.AddSectionStyle(wxRichTextSectionStyle("Section1", 2, 5)), 0);
    styles.AddDataStyle({"N1", "date-style", "%d/%m/%Y"});

    EXPECT_EQ(styles.FindPageLayoutStyleIndex("Narrow"), 1);
    // Comparing pointers shows that a lookup by name hands out the container's own entry and not a
    // copy of it.
    EXPECT_EQ(styles.FindPageLayoutStyle("Narrow"), styles.GetPageLayoutStyle(1));
    EXPECT_EQ(styles.FindPageLayoutStyle("narrow"), nullptr);
    EXPECT_EQ(styles.FindMasterPageStyleIndex("Standard"), 0);
    EXPECT_EQ(styles.FindMasterPageStyle("standard"), nullptr);
    // Stops the test before the next line follows a null pointer.
    ASSERT_NE(styles.FindSectionStyle("Section1"), nullptr);
    EXPECT_EQ(styles.FindSectionStyle("Section1")->m_columnCount, 2);
    EXPECT_EQ(FindDataStyle(styles.GetDataStyles(), "N1"), 0);
    EXPECT_EQ(FindDataStyle(styles.GetDataStyles(), "n1"), -1);
}

TEST(ExtraStylesTest, UniqueNamesFollowTheirBase)
{
    wxRichTextExtraStyles styles;
    // With false the bare base is acceptable while it is free; with true a number is added even
    // when nothing is taken.
    EXPECT_EQ(styles.MakeUniquePageLayoutName("Layout Style", false), "Layout Style");
    EXPECT_EQ(styles.MakeUniquePageLayoutName("Layout Style", true), "Layout Style 1");
    EXPECT_EQ(styles.MakeUniqueMasterPageName("Page Style", true), "Page Style 1");
    // Section names join the number directly to the base, without the space used for layouts and
    // master pages.
    EXPECT_EQ(styles.MakeUniqueSectionName("Section"), "Section1");

    styles.AddPageLayoutStyle(LayoutNamed("Layout Style"));
    styles.AddPageLayoutStyle(LayoutNamed("Layout Style 1"));
    // "Layout Style" and "Layout Style 1" are both taken, so either way of asking arrives at 2.
    EXPECT_EQ(styles.MakeUniquePageLayoutName("Layout Style", false), "Layout Style 2");
    EXPECT_EQ(styles.MakeUniquePageLayoutName("Layout Style", true), "Layout Style 2");
    // Each list has names of its own.
    EXPECT_EQ(styles.MakeUniqueMasterPageName("Layout Style", false), "Layout Style");
    styles.AddMasterPageStyle(MasterPageNamed("Page Style 1"));
    styles.AddMasterPageStyle(MasterPageNamed("Page Style 3"));
    // The lowest free number is used: with 1 and 3 taken, the gap at 2 is filled instead of going
    // on to 4.
    EXPECT_EQ(styles.MakeUniqueMasterPageName("Page Style", true), "Page Style 2");
    styles.AddSectionStyle(wxRichTextSectionStyle("Section1", 1, 0));
    EXPECT_EQ(styles.MakeUniqueSectionName("Section"), "Section2");
}

TEST(ExtraStylesTest, AddedStylesAreCopiesOwnedByTheContainer)
{
    wxRichTextExtraStyles styles;
    wxRichTextPageLayoutStyle layout = LayoutNamed("Layout Style 1");
    layout.m_startNumber = 5;
    styles.AddPageLayoutStyle(layout);
    // Adding the same layout again is accepted and makes a second entry with the same name,
    // independent of the first.
    styles.AddPageLayoutStyle(layout);
    layout.m_startNumber = 9;
    EXPECT_EQ(styles.GetPageLayoutStyle(0)->m_startNumber, 5);
    EXPECT_EQ(styles.GetPageLayoutStyle(1)->m_startNumber, 5);
    // The pointer gives write access to the stored style. Entry 0 becomes 7 while entry 1 stays at
    // 5, so the two share nothing.
    styles.GetPageLayoutStyle(0)->m_startNumber = 7;
    EXPECT_EQ(styles.GetPageLayoutStyle(1)->m_startNumber, 5);

    wxRichTextMasterPageStyle masterPage = MasterPageNamed("Page Style 1");
    // The header holds paragraphs of its own, so copying the master page has to copy them too;
    // with a shared header, the paragraph added later would appear in the container.
    masterPage.m_header.AddParagraph("Running head");
    styles.AddMasterPageStyle(masterPage);
    masterPage.m_header.AddParagraph("Added later");
    EXPECT_EQ(styles.GetMasterPageStyle(0)->m_header.GetChildCount(), 1u);
    EXPECT_EQ(masterPage.m_header.GetChildCount(), 2u);

    styles.AddSectionStyle(wxRichTextSectionStyle("Section1", 1, 0));
    styles.AddDataStyle({"N1", "time-style", "%H:%M"});
    // All four lists are emptied together; the data style is added above so that its list has
    // something to lose.
    styles.Clear();
    EXPECT_EQ(styles.GetPageLayoutStyleCount(), 0u);
    EXPECT_EQ(styles.GetMasterPageStyleCount(), 0u);
    EXPECT_EQ(styles.GetSectionStyleCount(), 0u);
    EXPECT_TRUE(styles.GetDataStyles().empty());
}

TEST(ExtraStylesTest, AnEqualPageLayoutIsFoundWhateverItsName)
{
    wxRichTextExtraStyles styles;
    wxRichTextPageLayoutStyle mirrored = LayoutNamed("Mirrored");
    mirrored.m_layoutMode = wxRichTextPageLayoutStyle::LayoutMirrored;
    styles.AddPageLayoutStyle(LayoutNamed("Plain"));
    styles.AddPageLayoutStyle(mirrored);

    wxRichTextPageLayoutStyle wanted = LayoutNamed("Another name");
    wanted.m_layoutMode = wxRichTextPageLayoutStyle::LayoutMirrored;
    // The search ignores names and so finds entry 1, while the comparison operator below counts
    // them: the same two layouts are unequal until the name matches too.
    EXPECT_EQ(styles.FindEqualPageLayoutStyle(wanted), styles.GetPageLayoutStyle(1));
    EXPECT_NE(wanted, mirrored);
    wanted.m_name = "Mirrored";
    EXPECT_EQ(wanted, mirrored);

    // Every field but the name takes part.
    const std::vector<std::pair<const char*, std::function<void(wxRichTextPageLayoutStyle&)>>> changes{
        {"paper", [](wxRichTextPageLayoutStyle& s) { s.m_paperSize = wxPAPER_LETTER; }},
        {"paper name", [](wxRichTextPageLayoutStyle& s) { s.m_paperSizeName = "Crown Quarto"; }},
        {"size",
         [](wxRichTextPageLayoutStyle& s) {
             // 1480 tenths of a millimetre is a width of 148 mm.
             s.m_sizeAttributes.GetTextBoxAttr().GetWidth().SetValue(1480, wxTEXT_ATTR_UNITS_TENTHS_MM);
         }},
        {"numbering",
         [](wxRichTextPageLayoutStyle& s) { s.m_numberingStyle = wxTEXT_ATTR_BULLET_STYLE_ROMAN_LOWER; }},
        {"start number", [](wxRichTextPageLayoutStyle& s) { s.m_startNumber = 3; }},
        {"start switch", [](wxRichTextPageLayoutStyle& s) { s.m_specifyStartNumber = true; }},
        {"register", [](wxRichTextPageLayoutStyle& s) { s.m_registerTrue = true; }},
        {"register style", [](wxRichTextPageLayoutStyle& s) { s.m_registerTrueParagraphStyle = "Body"; }},
        {"header on", [](wxRichTextPageLayoutStyle& s) { s.m_header.m_enabled = true; }},
        {"footer first page", [](wxRichTextPageLayoutStyle& s) { s.m_footer.m_sameOnFirstPage = false; }},
        {"header height",
         [](wxRichTextPageLayoutStyle& s) {
             s.m_header.m_attributes.GetTextBoxAttr().GetHeight().SetValue(127, wxTEXT_ATTR_UNITS_TENTHS_MM);
         }},
    };
    for (const auto& [field, change] : changes) {
        SCOPED_TRACE(field);
        // Starting from a fresh layout each round keeps the changes from adding up, so a failure
        // points to the one field named in the trace.
        wxRichTextPageLayoutStyle changed = LayoutNamed("Plain");
        change(changed);
        EXPECT_FALSE(changed.EqualsIgnoringName(*styles.GetPageLayoutStyle(0)));
        // The changed layout must not match "Mirrored" either, the other entry in the container,
        // which differs by its layout mode.
        EXPECT_EQ(styles.FindEqualPageLayoutStyle(changed), nullptr);
    }
}

TEST(ExtraStylesTest, MasterPagesCompareNamesAndContent)
{
    wxRichTextMasterPageStyle one = MasterPageNamed("Page Style 1");
    one.m_pageLayoutName = "Layout Style 1";
    one.m_footerLeftPage.AddParagraph("Left foot");
    // The copy constructor has to duplicate the footer's paragraphs. Equality goes by that
    // content, so two separate footers with the same text are equal.
    wxRichTextMasterPageStyle copy(one);
    EXPECT_EQ(copy, one);
    EXPECT_EQ(copy.m_footerLeftPage.GetChildCount(), 1u);
    copy.m_footerLeftPage.AddParagraph("More");
    EXPECT_NE(copy, one);
    // Assignment puts the copy back to the original before each further change, so each inequality
    // has a single cause.
    copy = one;
    EXPECT_EQ(copy, one);
    copy.m_nextStyleName = "Page Style 2";
    EXPECT_NE(copy, one);
    copy = one;
    copy.m_pageLayoutName = "Layout Style 2";
    EXPECT_NE(copy, one);
}

TEST(ExtraStylesTest, PageSizeComesFromTheSizeThenThePaperThenA4)
{
    struct Case
    {
        const char* name;
        int paper;
        const char* paperName;
        int width, height; // tenths of a millimetre; 0 for none
        float expectedWidth, expectedHeight;
        bool explicitSize;
    };
    // The sources are tried in turn: an explicit size with both width and height, the paper id,
    // the paper name, then A4. Letter with 1480 by 2100 gives 14.8 by 21.0 cm, but with a width
    // alone it stays at Letter's 21.59 by 27.94.
    const Case cases[] = {
        {"A4 by its id", wxPAPER_A4, "", 0, 0, 21.0f, 29.7f, false},
        {"no paper at all", 0, "", 0, 0, 21.0f, 29.7f, false},
        {"letter by its id", wxPAPER_LETTER, "", 0, 0, 21.59f, 27.94f, false},
        {"by name when there is no id", 0, "A5 sheet, 148 x 210 mm", 0, 0, 14.8f, 21.0f, false},
        {"an unknown id falls back on the name", 99999, "A5 sheet, 148 x 210 mm", 0, 0, 14.8f, 21.0f, false},
        {"an unknown name keeps A4", 0, "No such paper", 0, 0, 21.0f, 29.7f, false},
        {"explicit size over the paper", wxPAPER_LETTER, "", 1480, 2100, 14.8f, 21.0f, true},
        {"width alone is no size", wxPAPER_LETTER, "", 1480, 0, 21.59f, 27.94f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxRichTextPageLayoutStyle style;
        style.m_paperSize = c.paper;
        style.m_paperSizeName = c.paperName;
        wxTextBoxAttr& box = style.m_sizeAttributes.GetTextBoxAttr();
        // A zero in the table leaves the dimension unset, which is not the same as setting it to
        // 0.
        if (c.width)
            box.GetWidth().SetValue(c.width, wxTEXT_ATTR_UNITS_TENTHS_MM);
        if (c.height)
            box.GetHeight().SetValue(c.height, wxTEXT_ATTR_UNITS_TENTHS_MM);
        float width = 0, height = 0;
        // The result says whether the size was explicit, not whether one was found: width and
        // height are filled in either way.
        EXPECT_EQ(style.GetPageSize(width, height), c.explicitSize);
        EXPECT_NEAR(width, c.expectedWidth, 0.001f);
        EXPECT_NEAR(height, c.expectedHeight, 0.001f);
    }

    // Only margins in tenths of a millimetre are taken off.
    wxRichTextPageLayoutStyle style;
    wxTextAttrDimensions& margins = style.m_sizeAttributes.GetTextBoxAttr().GetMargins();
    margins.GetLeft().SetValue(200, wxTEXT_ATTR_UNITS_TENTHS_MM);
    margins.GetRight().SetValue(100, wxTEXT_ATTR_UNITS_TENTHS_MM);
    // A percentage margin among the others, which must not change the height.
    margins.GetTop().SetValue(10, wxTEXT_ATTR_UNITS_PERCENTAGE);
    margins.GetBottom().SetValue(250, wxTEXT_ATTR_UNITS_TENTHS_MM);
    float width = 0, height = 0;
    // From A4, the width is 21.0 - 2.0 - 1.0 = 18.0 and the height 29.7 - 2.5 = 27.2. The result
    // is true although the style has no explicit size, unlike that of GetPageSize.
    EXPECT_TRUE(style.GetTextAreaSize(width, height));
    EXPECT_NEAR(width, 18.0f, 0.001f);
    EXPECT_NEAR(height, 27.2f, 0.001f);
}

TEST(ExtraStylesTest, PapersAreMatchedBySizeInTheToolkitsOrder)
{
    struct Case
    {
        const char* name;
        int width, height;
        int expected; // wxPAPER_NONE: no paper
    };
    // Each side may be off by less than 10 tenths of a millimetre: 2109 and 2961 are 9 away from
    // A4 and match, while 2110 is 10 away and does not. Width and height are not swapped to find a
    // match; landscape A4 is a paper type of its own.
    const Case cases[] = {
        {"A4", 2100, 2970, wxPAPER_A4},
        {"A4 less than a millimetre off", 2109, 2961, wxPAPER_A4},
        {"a millimetre off is another page", 2110, 2970, wxPAPER_NONE},
        {"landscape A4", 2970, 2100, wxPAPER_A4_ROTATED},
        {"letter", 2159, 2794, wxPAPER_LETTER},
        {"no size", 0, 0, wxPAPER_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const wxPrintPaperType* paper = FindStandardPaperTypeBySize(c.width, c.height);
        // A null result means that no paper fits, and is turned into wxPAPER_NONE so that each
        // case compares plain numbers.
        EXPECT_EQ(paper ? int(paper->GetId()) : int(wxPAPER_NONE), c.expected);
    }
}

} // namespace

namespace {

// Page styles rebuilt from what an imported document declares: "Standard" and every master page a
// paragraph starts, each with its page layout; names the document does not declare are passed over.
TEST(PageStylesFromMasterPagesTest, StandardAndTheStartedMasterPagesReplaceOrJoinTheList)
{
    wxRichTextExtraStyles extra;
    wxRichTextPageLayoutStyle wideLayout = LayoutNamed("pm2");
    wideLayout.m_layoutMode = 1;
    wideLayout.m_startNumber = 5;
    extra.AddPageLayoutStyle(wideLayout);
    // This master page names no layout, which is the case where the resulting page style has to
    // fall back on a default one.
    wxRichTextMasterPageStyle standard = MasterPageNamed("Standard");
    standard.m_footer.AddParagraph("Plain footer");
    extra.AddMasterPageStyle(standard);
    wxRichTextMasterPageStyle wide = MasterPageNamed("Wide Page");
    wide.m_pageLayoutName = "pm2";
    wide.m_nextStyleName = "Standard";
    wide.m_header.AddParagraph("Running head");
    extra.AddMasterPageStyle(wide);
    extra.AddMasterPageStyle(MasterPageNamed("Never Used"));

    wxRichTextBuffer buffer;
    // Starts from no paragraphs, so that the four added below are the whole document.
    buffer.DeleteChildren();
    // The empty entry leaves the property unset. "Wide Page" comes twice but must give one page
    // style, and "Undeclared" has no master page in the container to build from.
    for (const char* masterPage : {"", "Wide Page", "Undeclared", "Wide Page"}) {
        buffer.AddParagraph("Words.");
        auto* paragraph = wxDynamicCast(buffer.GetChildren().GetLast()->GetData(), wxRichTextParagraph);
        if (*masterPage)
            paragraph->GetProperties().SetProperty("MasterPageStyle", wxString(masterPage));
    }

    wxRichTextMasterPageStyleList list;
    wxRichTextMasterPageStyle old = MasterPageNamed("Standard");
    // The old "Standard" has a header and the document's has none, so a header left over
    // afterwards would mean the two were merged instead of replaced.
    old.m_header.AddParagraph("Old header");
    list.Add(old);
    list.Add(MasterPageNamed("Mine"));
    // The result is true when the list was changed.
    EXPECT_TRUE(UpdatePageStylesFromMasterPages(list, buffer, extra));
    // Three entries: "Standard" replaced in its old place, "Mine" kept, and "Wide Page" added at
    // the end. The document's unused and undeclared names add nothing.
    ASSERT_EQ(3u, list.size());
    EXPECT_EQ("Standard", list[0]->m_name);
    EXPECT_EQ("Plain footer", list[0]->m_footer.GetText());
    EXPECT_EQ("", list[0]->m_header.GetText()) << "the document's Standard replaced the old one";
    EXPECT_TRUE(wxRichTextPageLayoutStyle() == list[0]->m_pageLayout) << "no layout named: the default";
    EXPECT_EQ("Mine", list[1]->m_name) << "styles the document does not name stay";
    const wxRichTextMasterPageStyle& added = *list[2];
    EXPECT_EQ("Wide Page", added.m_name);
    EXPECT_EQ("Running head", added.m_header.GetText());
    EXPECT_EQ("Standard", added.m_nextStyleName);
    // The layout was found through the name "pm2". This comparison includes the name, so the page
    // style's layout has to keep "pm2" along with mode 1 and start number 5.
    EXPECT_TRUE(wideLayout == added.m_pageLayout);
    EXPECT_TRUE(added.m_specifyPageSize);
    EXPECT_FALSE(added.m_alternatePageStyles);
    EXPECT_EQ(nullptr, list.Find("Never Used")) << "declared but started by no paragraph";
    EXPECT_EQ(nullptr, list.Find("Undeclared"));

    // With the list already up to date the answer is false, so a caller can tell whether there is
    // anything to refresh.
    EXPECT_FALSE(UpdatePageStylesFromMasterPages(list, buffer, extra)) << "the same document again changes nothing";
    EXPECT_EQ(3u, list.size());

    wxRichTextExtraStyles none;
    // An empty container declares not even "Standard", so the existing page styles stay as they
    // are although the paragraphs still name master pages.
    EXPECT_FALSE(UpdatePageStylesFromMasterPages(list, buffer, none));
    EXPECT_EQ(3u, list.size());
}

} // namespace
