// The builder's checks of the copied style sheet and of the fonts a book uses: what a reader or a
// store would reject becomes a build message with its links; nothing stops the build.

#include "BuildTestSupport.h"

#include "build/EpubBookChecks.h"
#include "build/SectionBookFile.h"
#include "project/MessageLinks.h"
#include "project/ebEpubError.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbBuildState.h"
#include "project/qbProject.h"
#include "formats/wxRichTextHTMLAdvHandler.h"

#include <gtest/gtest.h>

#include <wx/richtext/richtextstyles.h>

#include <set>

namespace {

using namespace quobe::test;

// Answers for the advanced settings: one is on exactly when its name is in m_on. Both warnings
// start on, so a test turns one off by taking its name out of the set.
class SettingsHost : public RecordingHost
{
public:
    bool GetAdvancedSettingBool(const wxString& name) const override { return m_on.count(name) > 0; }
    std::set<wxString> m_on{"CSS syntax warning", "Special fonts warning"};
};

// A writer whose class names drop what follows a "+", as the names of an imported book's automatic
// styles can come out.
class ImportedNamesWriter : public wxRichTextHTMLAdvHandler
{
public:
    wxString MakeCSSClassName(const wxString& styleName, const wxString& prefix, bool* isNew) const override
    {
        // BeforeFirst gives the whole string when there is no "+", so plain names keep their usual
        // class. "Body Text+1" is cut to "Body Text", and both then get P_Body_Text, the clash the
        // error test needs.
        return wxRichTextHTMLAdvHandler::MakeCSSClassName(styleName.BeforeFirst('+'), prefix, isNew);
    }
};

class EpubBookChecksTest : public testing::Test
{
protected:
    // The host is a member of this fixture and is registered by its address. The destructor body
    // runs before the members are destroyed, so clearing the pointer there keeps it from outliving
    // m_host.
    EpubBookChecksTest() { qbBuildHost::Set(&m_host); }
    ~EpubBookChecksTest() override { qbBuildHost::Set(nullptr); }

    // The pointers lead into the project's own list, so they hold only until that list is cleared
    // or changed. A test that calls Clear has to call this again before it looks at messages.
    std::vector<const ebEpubError*> Messages()
    {
        std::vector<const ebEpubError*> found;
        ebEpubErrors& all = m_project.GetAllBuildMessages();
        for (size_t i = 0; i < all.GetCount(); ++i)
            found.push_back(&all.Item(i));
        return found;
    }

    void AddParagraphStyle(const wxString& name, const wxString& description)
    {
        // The sheet takes ownership of the definition and deletes it, so there is no delete here.
        // The checks read what follows the first "|" of a description as custom CSS; without a "|"
        // the style has none there.
        auto* style = new wxRichTextParagraphStyleDefinition(name);
        style->SetDescription(description);
        m_sheet.AddParagraphStyle(style);
    }

    SettingsHost m_host;
    qbProject m_project;
    qbBuildConfiguration m_configuration{"Book", ""};
    wxRichTextStyleSheet m_sheet;
    wxRichTextHTMLAdvHandler m_writer;
};

// Each row starts with all six sizes set and shows which pairs survive. A pair goes as a whole:
// "width: 10em" names only the width, yet the height of 80 pixels is dropped too, while the
// maximum and minimum sizes stay.
TEST_F(EpubBookChecksTest, CustomCSSSizesTakeThePlaceOfTheBoxStylesOwn)
{
    struct Row
    {
        const char* description;
        const char* customProperties;
        bool keepsSize, keepsMaximum, keepsMinimum;
    };
    // The CSS property has to match in full: "max-width" leaves the plain size alone, and
    // "border-width" clears nothing. The CSS may be a rule with a selector, bare declarations, a
    // later "|" part as in the "Old" row, or the style's "Custom properties".
    const Row rows[] = {
        {"A box", "", true, true, true},
        {"A box|.B_Frame { max-width: 50%; }", "", true, false, true},
        {"A box|width: 10em", "", false, true, true},
        {"A box", "min-height: 3em", true, true, false},
        {"Old|.x { color: red }|height: 4em; min-width: 2em", "", false, true, false},
        {"A box|color: blue; border-width: 1px", "", true, true, true},
    };
    for (const Row& row : rows) {
        wxRichTextStyleSheet sheet;
        auto* style = new wxRichTextBoxStyleDefinition("Frame");
        style->SetDescription(row.description);
        if (*row.customProperties)
            style->GetProperties().SetProperty("Custom properties", wxString(row.customProperties));
        wxTextBoxAttr& box = style->GetStyle().GetTextBoxAttr();
        // SetValue also marks a dimension as valid, and IsValid is all that the checks below ask.
        // All six have to be set first, or a size found missing might never have been there.
        box.GetWidth().SetValue(100, wxTEXT_ATTR_UNITS_PIXELS);
        box.GetHeight().SetValue(80, wxTEXT_ATTR_UNITS_PIXELS);
        box.GetMaxSize().GetWidth().SetValue(200, wxTEXT_ATTR_UNITS_PIXELS);
        box.GetMaxSize().GetHeight().SetValue(160, wxTEXT_ATTR_UNITS_PIXELS);
        box.GetMinSize().GetWidth().SetValue(10, wxTEXT_ATTR_UNITS_PIXELS);
        box.GetMinSize().GetHeight().SetValue(8, wxTEXT_ATTR_UNITS_PIXELS);
        sheet.AddBoxStyle(style);
        ClearBoxSizesSetByCustomCSS(sheet);
        const wxTextBoxAttr& after = sheet.GetBoxStyle(0)->GetStyle().GetTextBoxAttr();
        EXPECT_EQ(row.keepsSize, after.GetWidth().IsValid()) << row.description;
        EXPECT_EQ(row.keepsSize, after.GetHeight().IsValid()) << row.description;
        EXPECT_EQ(row.keepsMaximum, after.GetMaxSize().GetWidth().IsValid()) << row.description;
        EXPECT_EQ(row.keepsMaximum, after.GetMaxSize().GetHeight().IsValid()) << row.description;
        EXPECT_EQ(row.keepsMinimum, after.GetMinSize().GetWidth().IsValid()) << row.description;
        EXPECT_EQ(row.keepsMinimum, after.GetMinSize().GetHeight().IsValid()) << row.description;
    }
}

// Two of the five styles are wrong. Quote already uses its right class, the rule inside @media is
// passed over, and Plain has no CSS. "span.Code" is reported as ".Code", so the element name
// before the dot takes no part in the comparison.
TEST_F(EpubBookChecksTest, CustomCSSWithAnotherClassNameGivesOneWarningNamingEachStyle)
{
    AddParagraphStyle("Body Text", "Text|.Body_Text { color: red; }");
    AddParagraphStyle("Quote", "Quoted|.P_Quote { margin: 1em; }");
    AddParagraphStyle("Print", "Print only|@media print { .x { color: black; } }");
    AddParagraphStyle("Plain", "No custom CSS");
    auto* character = new wxRichTextCharacterStyleDefinition("Code");
    character->SetDescription("Code|span.Code { font-family: monospace; }");
    m_sheet.AddCharacterStyle(character);
    CheckCustomCSSClassNames(m_project, m_configuration, m_sheet, m_writer);
    const auto messages = Messages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(
        "WARNING (Quobe): invalid CSS style names found in custom CSS: the CSS name for Body Text should be "
        ".P_Body_Text, not .Body_Text; the CSS name for Code should be .C_Code, not .Code.",
        messages[0]->GetText());
    EXPECT_TRUE(messages[0]->GetTip().StartsWith("Your CSS is badly formed")) << messages[0]->GetTip();
    const wxArrayString& links = messages[0]->GetLinks();
    // One edit link for each wrong style, in the order the message names them, then the link to
    // the setting that turns the check off. The letter is the style's kind, as in the class
    // prefix: P for paragraph, C for character.
    ASSERT_EQ(3u, links.GetCount());
    EXPECT_EQ(MakeEditStyleLink("Body Text", "P"), links[0]);
    EXPECT_EQ(MakeEditStyleLink("Code", "C"), links[1]);
    EXPECT_EQ(MakeAdvancedSettingLink("CSS syntax warning"), links[2]);

    // Off by the setting, or when the writer makes up short names of its own.
    m_project.GetAllBuildMessages().Clear();
    // The option goes back to false before the setting is removed, so each call has just one
    // reason to stay silent.
    m_configuration.SetBool("Abbreviate style names", true);
    CheckCustomCSSClassNames(m_project, m_configuration, m_sheet, m_writer);
    m_configuration.SetBool("Abbreviate style names", false);
    m_host.m_on.erase("CSS syntax warning");
    CheckCustomCSSClassNames(m_project, m_configuration, m_sheet, m_writer);
    EXPECT_TRUE(Messages().empty());
}

// Only a style whose class is already taken by a named one is reported. "Heading+2" is cut to
// "Heading" in the same way, but the sheet has no style of that name, so it brings no second
// message.
TEST_F(EpubBookChecksTest, AnAutomaticStyleSharingANamedStylesClassIsAnError)
{
    AddParagraphStyle("Body Text", "");
    AddParagraphStyle("Body Text+1", "");
    AddParagraphStyle("Heading+2", "");
    ImportedNamesWriter writer;
    CheckAutomaticStyleClashes(m_project, m_configuration, m_sheet, writer);
    const auto messages = Messages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(
        "ERROR (Quobe): the automatic style 'Body Text+1' clashes with the named style 'Body Text' because "
        "they are both converted to the HTML style name 'P_Body_Text'.",
        messages[0]->GetText());
    EXPECT_TRUE(messages[0]->GetTip().EndsWith("See also KB0376.")) << messages[0]->GetTip();
    ASSERT_EQ(1u, messages[0]->GetLinks().GetCount());
    EXPECT_EQ(MakeConfigurationOptionLink("Abbreviate style names"), messages[0]->GetLinks()[0]);

    // The program's own class names keep the two apart.
    m_project.GetAllBuildMessages().Clear();
    CheckAutomaticStyleClashes(m_project, m_configuration, m_sheet, m_writer);
    EXPECT_TRUE(Messages().empty());
}

// The same fonts are checked three times while the options change. Without font names in the book
// the serif font is reported; with them, and Kindle as the target, that message gives way to one
// about the monospace font.
TEST_F(EpubBookChecksTest, FontsTheBookWillNotShowAreReported)
{
    wxStringToStringHashMap& fonts = m_project.GetBuildState().m_contentFontNames;
    // Names no system has, so that the writer's own lists classify them.
    m_writer.m_monospaceFonts.Add("Quobe Mono*");
    // The monospace entry above ends in "*" and so covers "Quobe Mono Book"; this one is the
    // font's full name.
    m_writer.m_serifFonts.Add("Quobe Serif");
    fonts["Quobe Mono Book"] = "Quobe Mono Book";
    fonts["Quobe Serif"] = "Quobe Serif";
    // The face of every style the program makes itself is its own choice: never a warning.
    fonts["Times New Roman"] = "Times New Roman";
    CheckBookFonts(m_project, m_configuration, m_writer);
    auto messages = Messages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ("WARNING (Quobe): a serif font (Quobe Serif) has been used but will not be shown in the ebook.",
              messages[0]->GetText());
    EXPECT_TRUE(messages[0]->GetTip().EndsWith("You can turn this warning off by disabling 'Special fonts "
                                               "warning' in the advanced settings. See also "
                                               "KB0082."))
        << messages[0]->GetTip();
    EXPECT_EQ(6u, messages[0]->GetLinks().GetCount());

    // A Kindle book that names fonts: its monospace fonts may be ignored.
    m_project.GetAllBuildMessages().Clear();
    m_configuration.SetBool("Generate font names", true);
    m_configuration.SetBool("Optimize for Kindle", true);
    ASSERT_TRUE(m_configuration.IsKindleTarget());
    CheckBookFonts(m_project, m_configuration, m_writer);
    messages = Messages();
    ASSERT_EQ(1u, messages.size());
    EXPECT_EQ(
        "WARNING (Quobe): monospace fonts (Quobe Mono Book) may not work with Kindle enhanced typesetting "
        "without font embedding.",
        messages[0]->GetText());
    EXPECT_TRUE(messages[0]->GetTip().EndsWith("See also KB0368.")) << messages[0]->GetTip();

    // Both are off with the setting.
    m_project.GetAllBuildMessages().Clear();
    m_host.m_on.clear();
    m_configuration.SetBool("Generate font names", false);
    CheckBookFonts(m_project, m_configuration, m_writer);
    EXPECT_TRUE(Messages().empty());
}

// Which section goes on in the page before it, for each form of "Suppress section breaks".
TEST(SuppressSectionBreakTest, EachParameterDecidesByItsOwnTest)
{
    // Scene has a page break in its own style. With "avoid-page-break: true" that is enough to
    // join, though "Scene" does not match "Poem*"; "Body" has neither and does not join.
    wxRichTextStyleSheet sheet;
    auto* breaking = new wxRichTextParagraphStyleDefinition("Scene");
    breaking->GetStyle().SetPageBreak(true);
    sheet.AddParagraphStyle(breaking);
    struct Row
    {
        const char* option;
        const char* noBreakStyles;
        const char* style;
        int depth;
        bool joins;
    };
    // Style patterns are split at "|", and parameters at ";" or a new line; one parameter that
    // applies is enough to join. A document-depth of 2 joins a section at depth 2 but not one at
    // depth 1, while "1" and "x" do not join one at depth 5.
    const Row rows[] = {
        {"(none)", "", "Heading 2", 3, false},
        {"", "", "Heading 2", 3, false},
        {"styles: Heading 2*|Heading 3*", "", "Heading 2 Numbered", 1, true},
        {"styles: Heading 2*|Heading 3*", "", "Heading 1", 1, false},
        {"styles: Heading 2*", "", "", 1, false},
        {"avoid-page-break: true", "Poem*", "Poem Verse", 1, true},
        {"avoid-page-break: true", "Poem*", "Scene", 1, true},
        {"avoid-page-break: true", "Poem*", "Body", 1, false},
        {"document-depth: 2", "", "Body", 2, true},
        {"document-depth: 2", "", "Body", 1, false},
        {"document-depth: 1", "", "Body", 5, false},
        {"document-depth: x", "", "Body", 5, false},
        {"styles: Heading 2*; document-depth: 3", "", "Body", 3, true},
        {"styles: Heading 2*\ndocument-depth: 3", "", "Heading 2", 1, true},
    };
    for (const Row& row : rows) {
        qbBuildConfiguration configuration("Book", "");
        configuration.SetString("Suppress section breaks", row.option);
        configuration.SetString("Styles suppressing page break before", row.noBreakStyles);
        wxRichTextBuffer buffer;
        wxRichTextAttr attributes;
        if (*row.style)
            attributes.SetParagraphStyleName(row.style);
        buffer.AddParagraph("First", &attributes);
        // AddParagraph appends, so the last child is the new paragraph whatever the buffer held
        // before. The buffer owns it, so the pointer is good only within this pass of the loop.
        auto* first = wxDynamicCast(buffer.GetChild(buffer.GetChildCount() - 1), wxRichTextParagraph);
        EXPECT_EQ(row.joins, SuppressSectionBreak(configuration, row.depth, first, &sheet))
            << row.option << " / " << row.style << " / " << row.depth;
    }
}

} // namespace
