/*
 * Pins down how a horizontal rule behaves from its settings record to each exported form. Most
 * tests fill a wxRichTextHRuleInfo, write it into a wxRichTextSpecialObject, and pass that object
 * to the template, which answers with markup, export flags or changes to a paragraph. Others go
 * the opposite way, reading records back from objects, from paragraph borders or from a document
 * restored from its binary form. The rule dialog is set through a static function and so is shared
 * between tests, which is why the fixture clears it after each one. The last test covers the
 * parsing and escaping helpers on their own.
 */
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/templates/TemplateHelpers.h"
#include "richtextutils/templates/wxRichTextHRuleObjectTemplate.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include "RichTextFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

using quobe::test::ChildAt;

// GoogleTest builds a new fixture for each test, so identifiers recorded by m_writer in one test
// cannot suppress those expected in another.
class HRuleTemplateTest : public ::testing::Test
{
protected:
    // The dialog is not held by the fixture, so one installed by a test would still be there for
    // the next test unless it is cleared here.
    void TearDown() override { wxRichTextHRuleObjectTemplate::SetRuleDialog(nullptr); }

    wxRichTextHTMLAdvHandler* Writer() { return &m_writer; }

    // Starts from an object made with the template, then lays the record's values over it, so a
    // test changes only the fields it is about.
    wxRichTextSpecialObject Rule(const wxRichTextHRuleInfo& rule)
    {
        wxRichTextSpecialObject special(&m_kind);
        rule.WriteToObject(special);
        return special;
    }

    wxRichTextHRuleObjectTemplate m_kind;
    wxRichTextHTMLAdvHandler m_writer;
};

TEST_F(HRuleTemplateTest, IdentityAndDeclaredProperties)
{
    EXPECT_EQ("hrule", m_kind.GetName());
    EXPECT_EQ("Horizontal rule", m_kind.GetDisplayName());
    EXPECT_EQ("A horizontal rule.", m_kind.GetDescription());
    EXPECT_EQ("Rule", m_kind.GetMenuLabel());
    EXPECT_EQ(wxColour(255, 211, 168), m_kind.GetBackgroundColour());
    EXPECT_EQ(wxSize(400, 16), m_kind.GetBitmap().GetSize());
    ASSERT_NE(nullptr, m_kind.GetFieldType());
    EXPECT_EQ("rule", m_kind.GetFieldType()->GetLabel());
    // The two arrays run in parallel and in the declared order, since properties are looked up by
    // position. The numeric defaults are compared as text.
    const char* const names[] = {"Width",     "Height", "Alignment",        "Style",
                                 "BoxHeight", "Colour", "BackgroundColour", "CustomCSS"};
    const char* const defaults[] = {"100%", "", "0", "2", "", "", "", ""};
    // This has to be an ASSERT: with fewer than eight properties the loop below would ask for
    // entries past the end.
    ASSERT_EQ(8u, m_kind.GetDefaultProperties().GetCount());
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(names[i], m_kind.GetDefaultProperties().GetNth(i)->GetName());
        EXPECT_EQ(defaults[i], m_kind.GetDefaultProperties().GetNth(i)->GetValueAsString());
    }
    wxRichTextSpecialObject special(&m_kind);
    EXPECT_TRUE(m_kind.CanExportHTML(special, nullptr));
    EXPECT_TRUE(m_kind.CanExportODT(special, nullptr));
    EXPECT_FALSE(m_kind.CanExportText(special, nullptr));
    EXPECT_FALSE(m_kind.CanExportSSML(special, nullptr));
    // The whole rule comes from GetHTMLStart, so there is nothing to close. The OpenDocument start
    // is empty too; for that format ExpandObject puts a picture in front of the rule instead.
    EXPECT_EQ("", m_kind.GetHTMLEnd(special, nullptr, 1));
    EXPECT_EQ("", m_kind.GetODTStart(special, nullptr, 4, nullptr, nullptr));
}

TEST_F(HRuleTemplateTest, RecordDefaultsAndReadingFromObjects)
{
    const wxRichTextHRuleInfo fresh;
    EXPECT_EQ("100%", fresh.m_width);
    EXPECT_EQ(0, fresh.m_alignment);
    EXPECT_EQ(2, fresh.m_style);

    // An object without "Alignment" or "Style" reads 0 for both; one made from the template has 0 and 2.
    wxRichTextSpecialObject bare;
    bare.SetProperty("Width", "50%");
    const wxRichTextHRuleInfo fromBare(bare);
    EXPECT_EQ(0, fromBare.m_style);
    EXPECT_EQ("50%", fromBare.m_width);
    // The braces matter: with parentheses the line would declare a function taking a parameter
    // named m_kind.
    const wxRichTextHRuleInfo fromTemplate{wxRichTextSpecialObject(&m_kind)};
    EXPECT_EQ(2, fromTemplate.m_style);
    EXPECT_EQ(0, fromTemplate.m_alignment);

    wxRichTextHRuleInfo rule;
    rule.m_width = "3cm";
    rule.m_height = "2px";
    rule.m_boxHeight = "6px";
    rule.m_colour = "#FF0000";
    rule.m_backgroundColour = "#00FF00";
    rule.m_alignment = 2;
    rule.m_style = 7;
    // The quotes and the accented letter check that the text survives being stored as hexadecimal
    // digits.
    rule.m_customCSS = wxString::FromUTF8("border:1px solid red; content:\"é\";");
    rule.m_class = "fancy";
    wxRichTextSpecialObject special;
    rule.WriteToObject(special);
    EXPECT_EQ("2", special.GetProperty("Alignment"));
    EXPECT_EQ(StringToHex(rule.m_customCSS), special.GetProperty("CustomCSS"));
    const wxRichTextHRuleInfo read(special);
    // IsEqual takes in the class as well, although "Class" is not among the eight declared
    // properties.
    EXPECT_TRUE(read.IsEqual(rule));

    wxRichTextHRuleInfo copy;
    copy.Copy(rule);
    EXPECT_TRUE(copy == rule);
    // One changed capital is enough to make the records differ, so the class is compared with
    // case.
    copy.m_class = "Fancy";
    EXPECT_FALSE(copy == rule);
    // Init puts the width back from 3cm to 100% but leaves the class as it was. Code that reuses a
    // record must reset the class itself.
    copy.Init();
    EXPECT_EQ("Fancy", copy.m_class);
    EXPECT_EQ("100%", copy.m_width);

    // Damaged numbers and hexadecimal text read as 0 and as what digits there are.
    wxRichTextSpecialObject damaged;
    damaged.SetProperty("Alignment", "centre");
    damaged.SetProperty("Style", "");
    // Only the middle pair, 41, is a valid code and gives "A". Neither the pair 4G nor the lone Z
    // adds a character.
    damaged.SetProperty("CustomCSS", "4G41Z");
    const wxRichTextHRuleInfo fromDamaged(damaged);
    EXPECT_EQ(0, fromDamaged.m_alignment);
    // An empty "Style" reads as 0, not as the template's default of 2.
    EXPECT_EQ(0, fromDamaged.m_style);
    EXPECT_EQ("A", fromDamaged.m_customCSS);
}

TEST_F(HRuleTemplateTest, StyledHTML)
{
    struct Case
    {
        const char* name;
        std::function<void(wxRichTextHRuleInfo&)> setup;
        const char* html;
    };
    // Each row starts from a fresh record, so whatever its setup leaves alone stays at left
    // alignment, style 2 and width 100%. Style 2 adds no border-style to the output.
    const Case cases[] = {
        {"default", [](wxRichTextHRuleInfo&) {},
         "<hr style=\"text-align:left;margin-left:0; width:100%;\"/>\n"},
        {"centred 60%",
         [](wxRichTextHRuleInfo& r) {
             // A percentage width is centred with equal margins: (100 - 60) / 2 = 20.
             r.m_alignment = 1;
             r.m_width = "60%";
         },
         "<hr style=\"margin-left:20%; margin-right:20%; width:60%;\"/>\n"},
        {"centred 75% truncates",
         [](wxRichTextHRuleInfo& r) {
             // (100 - 75) / 2 is 12.5, and the fraction is dropped rather than rounded up.
             r.m_alignment = 1;
             r.m_width = "75%";
         },
         "<hr style=\"margin-left:12%; margin-right:12%; width:75%;\"/>\n"},
        {"centred pixels",
         [](wxRichTextHRuleInfo& r) {
             // No percentage margin can be worked out from a pixel width, so centring falls back
             // on text-align.
             r.m_alignment = 1;
             r.m_width = "300px";
         },
         "<hr style=\"text-align:center; width:300px;\"/>\n"},
        {"right, no width",
         [](wxRichTextHRuleInfo& r) {
             // An empty width leaves the width declaration out altogether.
             r.m_alignment = 2;
             r.m_width = "";
         },
         "<hr style=\"text-align:right;margin-right:0;\"/>\n"},
        {"no border ignores height",
         [](wxRichTextHRuleInfo& r) {
             // Style 3 writes a zero border width, and the 2px height does not appear anywhere.
             r.m_style = 3;
             r.m_height = "2px";
         },
         "<hr style=\"text-align:left;margin-left:0; width:100%; border-width:0;\"/>\n"},
        {"height is a top border",
         [](wxRichTextHRuleInfo& r) {
             // Without a box height, the rule's height becomes the top border alone and the other
             // three sides are set to 0.
             r.m_height = "3px";
             r.m_style = 4;
         },
         "<hr style=\"text-align:left;margin-left:0; width:100%; border-width:3px 0 0 0; "
         "border-style:dotted;\"/>\n"},
        {"box height",
         [](wxRichTextHRuleInfo& r) {
             // With a box height, that value becomes the CSS height and the rule's own height
             // becomes the border width on all four sides.
             r.m_height = "3px";
             r.m_boxHeight = "5px";
         },
         "<hr style=\"text-align:left;margin-left:0; width:100%; height:5px; border-width:3px;\"/>\n"},
        {"colours get their hash",
         [](wxRichTextHRuleInfo& r) {
             // One colour comes without its hash and one with it, so a hash must be added only
             // where it is lacking. The case of the digits is kept.
             r.m_colour = "FF0000";
             r.m_backgroundColour = "#00ff00";
             r.m_style = 0;
         },
         "<hr style=\"text-align:left;margin-left:0; width:100%; border-color:#FF0000; "
         "background-color:#00ff00; border-style:solid;\"/>\n"},
        {"custom CSS replaces all, class kept",
         [](wxRichTextHRuleInfo& r) {
             // The custom text is trimmed and takes the place of every generated declaration, so
             // neither the default width nor the 9px height is written.
             r.m_customCSS = "  border:none; ";
             r.m_class = "sep";
             r.m_height = "9px";
         },
         "<hr class=\"sep\" style=\"border:none;\"/>\n"},
    };
    for (const Case& c : cases) {
        wxRichTextHRuleInfo rule;
        c.setup(rule);
        // Format 1 gives the styled form. With no writer passed, the result depends on the object
        // alone.
        EXPECT_EQ(c.html, m_kind.GetHTMLStart(Rule(rule), nullptr, 1, nullptr, nullptr)) << c.name;
    }
}

TEST_F(HRuleTemplateTest, SimpleHTML)
{
    struct Case
    {
        int alignment;
        int style;
        const char* width;
        const char* html;
    };
    // In the simple form only percentage widths are written, so 5cm is dropped like an empty
    // width. Styles 0 and 2 give noshade, styles 1 and 3 do not, and the unknown alignment 7 falls
    // back to left.
    const Case cases[] = {{0, 2, "100%", "<hr align=left noshade=\"noshade\" width=100%>\n"},
                          {1, 1, "50%", "<hr align=center width=50%>\n"},
                          {2, 3, "5cm", "<hr align=right>\n"},
                          {7, 0, "", "<hr align=left noshade=\"noshade\">\n"}};
    for (const Case& c : cases) {
        wxRichTextHRuleInfo rule;
        rule.m_alignment = c.alignment;
        rule.m_style = c.style;
        rule.m_width = c.width;
        // The class here and the bookmark below are set only to show that the simple form leaves
        // both out: the expected strings contain neither.
        rule.m_class = "never";
        wxRichTextSpecialObject special = Rule(rule);
        special.SetProperty("URL", "bookmark:never");
        EXPECT_EQ(c.html, m_kind.GetHTMLStart(special, nullptr, 2, nullptr, Writer()));
    }
}

TEST_F(HRuleTemplateTest, IdentifiersAreWrittenOnceAndExtraAttributesAlways)
{
    wxRichTextSpecialObject special = Rule(wxRichTextHRuleInfo());
    // The URL property holds several parts separated by semicolons. The bookmark "2 Part" becomes
    // the identifier "a_2_Part", with a prefix before the leading digit and an underscore for the
    // space.
    special.SetProperty("URL", "doc:12;bookmark:2 Part");
    // The rule object's own attributes (here its language) come after its style.
    wxRichTextPlainText object("");
    object.GetProperties().SetProperty("Language", wxString("fr"));
    m_writer.SetHTMLLevel(5);
    // The order of the two calls matters: the first records the identifier in m_writer, and the
    // second finds it there and leaves it out. The language attributes are written both times.
    EXPECT_EQ(wxString("<hr id=\"a_2_Part\" style=\"text-align:left;margin-left:0; width:100%;\" xml:lang=\"fr\" "
              "lang=\"fr\"/>\n"),
              m_kind.GetHTMLStart(special, &object, 1, nullptr, Writer()));
    EXPECT_TRUE(m_writer.HasWrittenId("a_2_Part"));
    EXPECT_EQ(wxString("<hr style=\"text-align:left;margin-left:0; width:100%;\" xml:lang=\"fr\" lang=\"fr\"/>\n"),
              m_kind.GetHTMLStart(special, &object, 1, nullptr, Writer()));

    wxRichTextHTMLAdvHandler kindle;
    // With this flag no identifier is written, and none is recorded as written either.
    kindle.SetFlags(wxRICHTEXT_HANDLER_HTML_KINDLE_ANCHORS);
    EXPECT_EQ(wxNOT_FOUND, m_kind.GetHTMLStart(special, nullptr, 1, nullptr, &kindle).Find("id="));
    EXPECT_FALSE(kindle.HasWrittenId("a_2_Part"));

    wxRichTextHTMLAdvHandler dtbook;
    // At this DTBook level, format 17 gives no markup at all, not even an empty tag.
    dtbook.SetDTBookLevel(300);
    EXPECT_EQ("", m_kind.GetHTMLStart(special, nullptr, 17, nullptr, &dtbook));

    // Without a writer the identifier is written every time.
    EXPECT_NE(wxNOT_FOUND, m_kind.GetHTMLStart(special, nullptr, 1, nullptr, nullptr).Find("id=\"a_2_Part\""));

    wxArrayString bookmarks;
    EXPECT_TRUE(m_kind.GetBookmarks(special, bookmarks));
    // The bookmark is returned under its own name, not in the form used for the identifier.
    EXPECT_EQ("2 Part", bookmarks[0]);
    special.SetProperty("URL", "http://example.com");
    EXPECT_FALSE(m_kind.GetBookmarks(special, bookmarks));
    // A URL without a bookmark answers false and leaves the array alone, so the entry from the
    // first call is still there.
    EXPECT_EQ(1u, bookmarks.size());
}

TEST_F(HRuleTemplateTest, ExportFlagsFollowWhatPrecedesTheRule)
{
    wxRichTextBuffer buffer;
    wxRichTextSpecialObject special = Rule(wxRichTextHRuleInfo());

    // Alone, or after empty runs and bookmarks: written before the paragraph.
    auto* lone = new wxRichTextParagraph(&buffer);
    buffer.AppendChild(lone);
    // Neither this empty run nor the bookmark field counts as content before the rule, although
    // both are children that come before it.
    lone->AppendChild(new wxRichTextPlainText("", lone));
    auto* bookmark = new wxRichTextField("bookmark", lone);
    bookmark->GetProperties().SetProperty("object-name", wxString("bookmark"));
    lone->AppendChild(bookmark);
    // AppendObject returns the object now in the paragraph. GetExportFlags needs that one, not the
    // special object, to see what stands before it.
    wxRichTextObject* rule = m_kind.AppendObject(lone, special, wxRichTextAttr());
    ASSERT_NE(nullptr, rule);
    EXPECT_EQ(25 + 0x80, m_kind.GetExportFlags(special, rule, 1));
    EXPECT_EQ(25 + 0x80, m_kind.GetExportFlags(special, rule, 4));
    // Format 2 lacks the 16 that formats 1 and 4 include: 25 is 16 + 9.
    EXPECT_EQ(9 + 0x80, m_kind.GetExportFlags(special, rule, 2));

    auto* after = new wxRichTextParagraph("Text", &buffer);
    buffer.AppendChild(after);
    wxRichTextObject* second = m_kind.AppendObject(after, special, wxRichTextAttr());
    // Once text precedes the rule, 0x200 takes the place of 0x80. A null object, whose
    // surroundings cannot be examined, gets the same answer.
    EXPECT_EQ(25 + 0x200, m_kind.GetExportFlags(special, second, 1));
    EXPECT_EQ(25 + 0x200, m_kind.GetExportFlags(special, nullptr, 1));
}

TEST_F(HRuleTemplateTest, OpenDocumentPictureInFrontOfTheRule)
{
    struct Case
    {
        const char* width;
        const char* height;
        bool withText;
        wxSize size;
        int percent;
    };
    // 50% gives a picture 300 pixels wide, 2cm and 1mm become 100 and 5 pixels, and 120px is used
    // as it stands. An empty height gives 2 pixels. 99999cm is held to 10000 pixels, so a huge
    // length cannot demand a huge bitmap. A percent of -1 means that no width attribute is
    // expected on the image.
    const Case cases[] = {{"50%", "2px", false, wxSize(300, 2), 50},
                          {"3in", "", true, wxSize(400, 2), -1},
                          {"2cm", "1mm", false, wxSize(100, 5), -1},
                          {"120px", "4px", true, wxSize(120, 4), -1},
                          {"99999cm", "", false, wxSize(10000, 2), -1}};
    for (const Case& c : cases) {
        wxRichTextBuffer buffer;
        auto* paragraph = new wxRichTextParagraph(&buffer);
        buffer.AppendChild(paragraph);
        if (c.withText)
            paragraph->AppendChild(new wxRichTextPlainText("Before", paragraph));
        else
            paragraph->AppendChild(new wxRichTextPlainText("", paragraph));
        wxRichTextHRuleInfo info;
        info.m_width = c.width;
        info.m_height = c.height;
        info.m_colour = "336699";
        wxRichTextSpecialObject special = Rule(info);
        wxRichTextObject* rule = m_kind.AppendObject(paragraph, special, wxRichTextAttr());

        // Format 1 must refuse without touching the paragraph; the child count checked further
        // down would show anything it had added.
        EXPECT_FALSE(m_kind.ExpandObject(special, rule, 1)) << c.width;
        ASSERT_TRUE(m_kind.ExpandObject(special, rule, 4)) << c.width;
        const size_t count = paragraph->GetChildCount();
        // With text the children are the text, a line break, the picture and the rule. Without it
        // they are the empty run, the picture and the rule, as no break is needed.
        ASSERT_EQ(c.withText ? 4u : 3u, count) << c.width;
        EXPECT_EQ(rule, paragraph->GetChild(count - 1));
        auto* image = wxDynamicCast(paragraph->GetChild(count - 2), wxRichTextImage);
        ASSERT_NE(nullptr, image) << c.width;
        if (c.withText) {
            auto* lineBreak = wxDynamicCast(paragraph->GetChild(1), wxRichTextPlainText);
            ASSERT_NE(nullptr, lineBreak);
            // Character 29 is the one wxRichText uses for a line break inside a paragraph.
            EXPECT_EQ(wxString(wxChar(29)), lineBreak->GetText());
        }
        wxImage picture;
        ASSERT_TRUE(image->GetImageBlock().Load(picture));
        EXPECT_EQ(c.size, picture.GetSize()) << c.width;
        // Red is checked in the first pixel and blue in the last, so the colour must reach both
        // corners. It was given as 336699, without a hash.
        EXPECT_EQ(0x33, picture.GetRed(0, 0));
        EXPECT_EQ(0x99, picture.GetBlue(picture.GetWidth() - 1, picture.GetHeight() - 1));
        const wxTextAttrDimension& width = image->GetAttributes().GetTextBoxAttr().GetWidth();
        // A percentage is also kept on the image, so its width can still follow the page, while
        // the height is fixed in pixels. For other units the picture's own size has to serve.
        if (c.percent > 0) {
            EXPECT_EQ(c.percent, width.GetValue());
            EXPECT_EQ(wxTEXT_ATTR_UNITS_PERCENTAGE, width.GetUnits());
            EXPECT_EQ(2, image->GetAttributes().GetTextBoxAttr().GetHeight().GetValue());
            EXPECT_EQ(wxTEXT_ATTR_UNITS_PIXELS,
                      image->GetAttributes().GetTextBoxAttr().GetHeight().GetUnits());
        } else
            EXPECT_FALSE(width.IsValid());
    }
    // A rule outside a paragraph still counts as expanded.
    wxRichTextSpecialObject special = Rule(wxRichTextHRuleInfo());
    // With no object there is no paragraph to insert into, yet the answer is still true.
    EXPECT_TRUE(m_kind.ExpandObject(special, nullptr, 4));
}

TEST_F(HRuleTemplateTest, SettingsFromAParagraphBorder)
{
    struct Case
    {
        int value;
        wxTextAttrUnits units;
        int style;
        const char* height;
        int ruleStyle;
    };
    // Widths are turned into text with a unit: 25 tenths of a millimetre is 2.5 mm, written
    // 0.250cm, and 150 hundredths of a point is 1.50pt. Border styles are mapped to the rule's own
    // numbers, and both "none" and "solid" give 0.
    const Case cases[] = {
        {25, wxTEXT_ATTR_UNITS_TENTHS_MM, wxTEXT_BOX_ATTR_BORDER_DOTTED, "0.250cm", 4},
        {150, wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT, wxTEXT_BOX_ATTR_BORDER_OUTSET, "1.50pt", 10},
        {3, wxTEXT_ATTR_UNITS_PIXELS, wxTEXT_BOX_ATTR_BORDER_DOUBLE, "3px", 6},
        {2, wxTEXT_ATTR_UNITS_POINTS, wxTEXT_BOX_ATTR_BORDER_NONE, "2pt", 0},
        {5, wxTEXT_ATTR_UNITS_PERCENTAGE, wxTEXT_BOX_ATTR_BORDER_SOLID, "5%", 0}};
    for (const Case& c : cases) {
        wxTextAttrBorder border;
        border.SetWidth(c.value, c.units);
        border.SetStyle(c.style);
        border.SetColour(wxColour(0x12, 0xAB, 0xEF));
        wxRichTextHRuleInfo rule;
        // Alignment and width start with other values, so the checks below prove that
        // SetFromBorder overwrites them with centred and 100%.
        rule.m_alignment = 2;
        rule.m_width = "10px";
        rule.SetFromBorder(border);
        EXPECT_EQ(c.height, rule.m_height);
        EXPECT_EQ(c.ruleStyle, rule.m_style);
        EXPECT_EQ("#12ABEF", rule.m_colour);
        // The border's single colour fills both of the rule's colour fields.
        EXPECT_EQ("#12ABEF", rule.m_backgroundColour);
        EXPECT_EQ(1, rule.m_alignment);
        EXPECT_EQ("100%", rule.m_width);
    }
    // Nothing set in the border: only alignment and width change.
    wxRichTextHRuleInfo rule;
    rule.m_height = "7px";
    // Style 9 and the 7px height must survive, since a default border has neither a style nor a
    // width to replace them.
    rule.m_style = 9;
    rule.SetFromBorder(wxTextAttrBorder());
    EXPECT_EQ("7px", rule.m_height);
    EXPECT_EQ(9, rule.m_style);
    EXPECT_EQ("", rule.m_colour);
}

// Rules added through the registry, found, edited and deleted, then saved with their document in the
// binary form and read back.
TEST_F(HRuleTemplateTest, RulesLiveInADocumentAndSurviveTheBinaryForm)
{
    wxRichTextBuffer buffer;
    auto* paragraph = new wxRichTextParagraph(&buffer);
    buffer.AppendChild(paragraph);
    wxRichTextHRuleInfo info;
    EXPECT_FALSE(AppendHRuleObject(nullptr, paragraph, info));

    wxRichTextSpecialObjectTemplates registry;
    // A registry that does not hold the rule template is refused just like a null one. The count
    // of three children below confirms that neither failed call added anything.
    EXPECT_FALSE(AppendHRuleObject(&registry, paragraph, info));
    registry.Add(new wxRichTextHRuleObjectTemplate);
    for (int i = 0; i < 3; ++i) {
        // The widths come out as 30%, 40% and 50%, and only the middle rule has custom CSS, so
        // each one can be told apart later.
        info.m_width = wxString::Format("%d%%", 30 + i * 10);
        info.m_customCSS = i == 1 ? "margin:0;" : "";
        ASSERT_TRUE(AppendHRuleObject(&registry, paragraph, info));
    }
    ASSERT_EQ(3u, paragraph->GetChildCount());
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(IsSpecialObject(paragraph->GetChild(i), "hrule"));

    // Edit the second: centred and grooved; delete the first.
    wxRichTextObject* second = paragraph->GetChild(1);
    wxRichTextSpecialObject special;
    // Editing goes through copies: object to special object, special object to record, and back
    // again. The document changes only at StoreInObject, so leaving out either of the last two
    // steps would lose the edit.
    ASSERT_TRUE(special.ReadFromObject(second));
    wxRichTextHRuleInfo edited(special);
    EXPECT_EQ("40%", edited.m_width);
    EXPECT_EQ("margin:0;", edited.m_customCSS);
    edited.m_alignment = 1;
    edited.m_style = 7;
    edited.WriteToObject(special);
    special.StoreInObject(second, true);
    // Passing true deletes the removed object as well. The edited rule moves to index 0, which is
    // where the restored document is checked.
    paragraph->RemoveChild(paragraph->GetChild(0), true);
    // Removing a child directly leaves the stored positions out of date, so they are worked out
    // again before saving.
    buffer.UpdateRanges();

    wxRichTextBinaryStorage storage;
    ASSERT_TRUE(storage.Store(&buffer, false));
    wxRichTextBuffer restored;
    ASSERT_TRUE(storage.Restore(&restored, false));
    auto* read = wxDynamicCast(restored.GetChild(0), wxRichTextParagraph);
    ASSERT_NE(nullptr, read);
    ASSERT_EQ(2u, read->GetChildCount());
    for (size_t i = 0; i < 2; ++i) {
        // The raw properties are compared first and then the records read from them, so a property
        // that the record does not read would still be noticed if lost.
        EXPECT_TRUE(paragraph->GetChild(i)->GetProperties() == read->GetChild(i)->GetProperties());
        wxRichTextSpecialObject before, after;
        before.ReadFromObject(paragraph->GetChild(i));
        after.ReadFromObject(read->GetChild(i));
        EXPECT_TRUE(wxRichTextHRuleInfo(before).IsEqual(wxRichTextHRuleInfo(after)));
    }
    wxRichTextSpecialObject first;
    first.ReadFromObject(read->GetChild(0));
    const wxRichTextHRuleInfo firstRule(first);
    EXPECT_EQ(1, firstRule.m_alignment);
    EXPECT_EQ(7, firstRule.m_style);
    // The custom CSS was not touched by the edit, so it must come through both the rewriting of
    // the record and the binary form.
    EXPECT_EQ("margin:0;", firstRule.m_customCSS);
}

TEST_F(HRuleTemplateTest, EditingWithoutADialogOrAValidObjectChangesNothing)
{
    wxRichTextSpecialObject special = Rule(wxRichTextHRuleInfo());
    wxRichTextHRuleObjectTemplate::SetRuleDialog(nullptr);
    EXPECT_FALSE(m_kind.EditProperties(nullptr, special, wxRichTextRange(0, 0), nullptr));

    // Static, so that the lambda can count its calls without capturing anything.
    static int shown = 0;
    wxRichTextHRuleObjectTemplate::SetRuleDialog([](wxWindow*, wxRichTextHRuleInfo& rule) {
        ++shown;
        // The dialog changes its record and then answers false, as on Cancel. The object's width
        // must still be 100% afterwards, so the change may not reach it.
        rule.m_width = "10%";
        return false;
    });
    EXPECT_FALSE(m_kind.EditProperties(nullptr, special, wxRichTextRange(0, 0), nullptr));
    EXPECT_EQ(1, shown);
    EXPECT_EQ("100%", special.GetProperty("Width"));
    // An invalid object is turned away before the dialog opens, which is why the count stays at 1.
    special.SetValid(false);
    EXPECT_FALSE(m_kind.EditProperties(nullptr, special, wxRichTextRange(0, 0), nullptr));
    EXPECT_EQ(1, shown);
}

TEST(TemplateHelpersTest, LengthsAndNumbers)
{
    struct Case
    {
        const char* text;
        bool valid;
        int value;
        wxTextAttrUnits units;
    };
    // Metric lengths and inches become tenths of a millimetre: 2.5cm is 250 and 1in is 254. Points
    // become hundredths, and a bare number counts as pixels. Keywords, empty text and a number too
    // large to hold give an invalid dimension.
    const Case cases[] = {{"2px", true, 2, wxTEXT_ATTR_UNITS_PIXELS},
                          {"12", true, 12, wxTEXT_ATTR_UNITS_PIXELS},
                          {"2.5cm", true, 250, wxTEXT_ATTR_UNITS_TENTHS_MM},
                          {"3mm", true, 30, wxTEXT_ATTR_UNITS_TENTHS_MM},
                          {"1in", true, 254, wxTEXT_ATTR_UNITS_TENTHS_MM},
                          {"50%", true, 50, wxTEXT_ATTR_UNITS_PERCENTAGE},
                          {"1.5pt", true, 150, wxTEXT_ATTR_UNITS_HUNDREDTHS_POINT},
                          {"auto", false, 0, wxTEXT_ATTR_UNITS_PIXELS},
                          {"inherit", false, 0, wxTEXT_ATTR_UNITS_PIXELS},
                          {"", false, 0, wxTEXT_ATTR_UNITS_PIXELS},
                          {"1e300cm", false, 0, wxTEXT_ATTR_UNITS_PIXELS}};
    for (const Case& c : cases) {
        const wxTextAttrDimension dimension = ParseDimension(c.text);
        EXPECT_EQ(c.valid, dimension.IsValid()) << c.text;
        // For invalid text only the validity is checked; the value and unit in those rows are
        // placeholders.
        if (c.valid) {
            EXPECT_EQ(c.value, dimension.GetValue()) << c.text;
            EXPECT_EQ(c.units, dimension.GetUnits()) << c.text;
        }
    }
    EXPECT_EQ(75, LeadingInteger("75%"));
    EXPECT_EQ(0, LeadingInteger("%"));
    // A number too large for an int gives 0 instead of a wrapped value.
    EXPECT_EQ(0, LeadingInteger("99999999999999px"));

    wxString name = wxString::FromUTF8("Été & \"Hiver\"/x");
    // The name is changed in place. Accented letters lose their accents, and each other unsuitable
    // character becomes its own underscore: the space, ampersand, space and quote give four in a
    // row. An empty name answers false.
    EXPECT_TRUE(MakeXMLSafeName(name));
    EXPECT_EQ("Ete____Hiver__x", name);
    wxString empty;
    EXPECT_FALSE(MakeXMLSafeName(empty));
    EXPECT_EQ("&lt;a&amp;b&gt; &quot;it's&quot;", EscapeXmlAttribute("<a&b> \"it's\""));
    // Each character is written as its code, so é gives E9 and not its two UTF-8 bytes. Digits are
    // written in upper case, but lower case is read as well.
    EXPECT_EQ("41E9", StringToHex(wxString::FromUTF8("Aé")));
    EXPECT_EQ(wxString::FromUTF8("Aé"), HexToString("41e9"));
}

} // namespace
