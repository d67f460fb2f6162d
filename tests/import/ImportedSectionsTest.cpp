/*
 * Checks the steps that turn an imported buffer into sections: splitting it at headings or
 * matching text, moving section properties out of paragraphs, finding titles, and bringing styles
 * into the project's sheet. The tests build small buffers from pairs of style and text, call one
 * step directly without a source file, and read the result back from the sections or the sheet.
 * Tests that make sections use a fixture with a fresh project, because sections need a content
 * folder to live in. The title and style tests work on plain buffers and sheets.
 */
#include "DocumentTestSupport.h"
#include "ImportTestFiles.h"

#include "build/BookSections.h"
#include "import/ImportedSections.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/ContainerText.h"

#include <gtest/gtest.h>

using namespace quobe::test;

namespace {

using Line = StyledLine;

void Fill(wxRichTextBuffer& buffer, std::initializer_list<Line> lines)
{
    AppendStyledLines(buffer, lines);
}

// A small target sheet with two heading levels and a body style, for the splitting tests to map
// onto.
wxRichTextStyleSheet HeadingSheet()
{
    wxRichTextStyleSheet sheet;
    for (const char* name : {"Heading 1", "Heading 2", "Body Text"}) {
        auto* style = new wxRichTextParagraphStyleDefinition(name);
        style->GetStyle().SetFontSize(12);
        // In "Heading 1" the digit is the character at index 8, so '1' - '0' gives outline level
        // 1. This holds for one-digit levels, and the body style gets none.
        if (wxString(name).StartsWith("Heading"))
            style->GetStyle().SetOutlineLevel(name[8] - '0');
        // The sheet takes ownership of the definition, so nothing here deletes it.
        sheet.AddParagraphStyle(style);
    }
    return sheet;
}

class ImportedSectionsTest : public DocumentProjectTest
{
protected:
    ImportedSectionsTest() : m_project(Create(m_folder.File("book.quobe"))) {}

    std::vector<wxString> Titles(const tsDocumentList& documents)
    {
        std::vector<wxString> titles;
        for (tsDocument* document : documents)
            titles.push_back(document->GetTitle());
        return titles;
    }

    // Loads the stored content and not the buffer that was imported. The cast is unchecked, so the
    // document must be a text section.
    wxString TextOf(tsDocument* document)
    {
        wxRichTextBuffer content;
        static_cast<qbTextSectionScrap*>(document)->LoadIntoBuffer(content, nullptr);
        return content.GetText();
    }

    TempDir m_folder;
    std::unique_ptr<qbProject> m_project;
};

} // namespace

TEST_F(ImportedSectionsTest, SplittingByStyleFollowsTheHeadings)
{
    struct Case
    {
        const char* name;
        std::initializer_list<Line> lines;
        std::vector<wxString> titles;
    };
    // Text before the first heading gets a section of its own, called "Title Page" and not after
    // its words. Headings with nothing between them share a section, which is named after the
    // last: Part, Chapter, a, Next, b gives "Chapter" and "Next".
    const Case cases[] = {
        {"starts with a heading", {{"Heading 1", "One"}, {"Body Text", "a"}, {"Heading 1", "Two"}, {"", "b"}},
         {"One", "Two"}},
        {"starts with body text", {{"", "Preface"}, {"Heading 1", "One"}, {"", "a"}}, {"Title Page", "One"}},
        {"part title before a chapter title opens one section",
         {{"Heading 1", "Part"}, {"Heading 1", "Chapter"}, {"", "a"}, {"Heading 1", "Next"}, {"", "b"}},
         {"Chapter", "Next"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tsDocument* parent = FindContentFolder(*m_project);
        ASSERT_NE(nullptr, parent);
        // The settings, which also carry the buffer to split, are made anew for each case so that
        // no paragraphs are left over from the one before.
        qbQuobeProjectData settings;
        settings.m_importSettings.m_splitStyle = "Heading 1";
        Fill(settings.m_buffer, c.lines);
        wxRichTextStyleSheet target = HeadingSheet();
        tsDocumentList made;
        wxArrayString styles;
        EXPECT_TRUE(CreateSectionsFromBuffer(settings, {}, false, &target, parent, nullptr, made, styles));
        EXPECT_EQ(c.titles, Titles(made));
        // The cases share one content folder, so each takes its sections out again before the next
        // one runs.
        for (tsDocument* document : made) {
            document->RemoveFromParent();
            document->DeleteDocument(0);
        }
    }
}

TEST_F(ImportedSectionsTest, SplittingByTextAndHierarchyAndStylesForTheParagraphs)
{
    tsDocument* parent = FindContentFolder(*m_project);
    qbQuobeProjectData byText;
    byText.m_importSettings.m_splitMethod = qbImportSettings::SplitByText;
    // The bar separates alternatives and the star stands for any ending, so "Part One" and
    // "Chapter 1" both match. Unlike the neighbouring headings in the test above, each match opens
    // a section here, even with no text between them.
    byText.m_importSettings.m_splitText = "Part *|Chapter *";
    byText.m_importSettings.m_discardOriginalStyles = true;
    Fill(byText.m_buffer, {{"", "Part One"}, {"", "Chapter 1"}, {"", "first"}, {"", "second"}});
    wxRichTextStyleSheet target = HeadingSheet();
    tsDocumentList made;
    wxArrayString styles;
    ASSERT_TRUE(CreateSectionsFromBuffer(byText, {}, false, &target, parent, nullptr, made, styles));
    ASSERT_EQ((std::vector<wxString>{"Part One", "Chapter 1"}), Titles(made));
    EXPECT_EQ("Part One", TextOf(made[0]));
    wxRichTextBuffer chapter;
    static_cast<qbTextSectionScrap*>(made[1])->LoadIntoBuffer(chapter, nullptr);
    ASSERT_EQ(3u, chapter.GetChildCount());
    const auto styleOf = [&chapter](size_t i) {
        return static_cast<wxRichTextParagraph*>(chapter.GetChild(i))->GetAttributes().GetParagraphStyleName();
    };
    // With the original styles discarded, each paragraph gets its style by position: the matching
    // line becomes the heading, the first paragraph after it plain body text, and later ones the
    // indented form. HeadingSheet does not define that last style.
    EXPECT_EQ("Heading 1", styleOf(0));
    EXPECT_EQ("Body Text", styleOf(1));
    EXPECT_EQ("Body Text First Indent", styleOf(2));

    qbQuobeProjectData nested;
    nested.m_importSettings.m_splitStyle = "Heading 1|Heading 2";
    nested.m_importSettings.m_preserveDocumentHierarchy = true;
    Fill(nested.m_buffer, {{"Heading 1", "A"}, {"", "a"}, {"Heading 2", "A.1"}, {"", "b"}, {"Heading 1", "B"}});
    tsDocumentList tree;
    wxArrayString treeStyles;
    ASSERT_TRUE(CreateSectionsFromBuffer(nested, {}, false, &target, parent, nullptr, tree, treeStyles));
    // The list is flat and in reading order even when the sections are nested: A, A.1 and B are
    // three entries, with A.1 placed under A and B back under the folder.
    ASSERT_EQ(3u, tree.size());
    EXPECT_EQ(tree[0], tree[1]->GetParent());
    EXPECT_EQ(parent, tree[2]->GetParent());
}

TEST_F(ImportedSectionsTest, SectionInformationMovesFromTheFirstParagraphIntoTheSection)
{
    wxRichTextBuffer buffer;
    Fill(buffer, {{"", "Text"}, {"", "More"}});
    auto* first = static_cast<wxRichTextParagraph*>(buffer.GetChild(0));
    // Information about the section travels as properties of a paragraph. Each of these three must
    // end up in a field of the section, and the first two also switch on the setting they belong
    // to.
    first->GetProperties().SetProperty("MasterPageStyle", wxString("Chapter"));
    first->GetProperties().SetProperty("PageStartNumber", 1L);
    first->GetProperties().SetProperty("GuideType", wxString("text"));
    // A property on a later paragraph has to go as well, as the loop over all stored paragraphs
    // checks.
    static_cast<wxRichTextParagraph*>(buffer.GetChild(1))->GetProperties().SetProperty("SectionProperties", 1L);
    qbTextSectionScrap* section = CreateImportedSection(nullptr, nullptr, buffer, nullptr, "Imported",
                                                        FindContentFolder(*m_project), nullptr, true);
    ASSERT_NE(nullptr, section);
    const qbSectionProperties& properties = section->GetProperties();
    EXPECT_TRUE(properties.m_pageLayout.m_enabled);
    EXPECT_EQ("Chapter", properties.m_pageLayout.m_pageStyleName);
    EXPECT_TRUE(properties.m_pageLayout.m_usePageStartNumber);
    EXPECT_EQ(1, properties.m_pageLayout.m_pageStartNumber);
    EXPECT_EQ("text", properties.m_guideType);
    wxRichTextBuffer stored;
    section->LoadIntoBuffer(stored, nullptr);
    for (wxRichTextObject* child : stored.GetChildren())
        EXPECT_EQ(0u, child->GetProperties().GetCount());
    // Removing the properties must leave the words and the paragraph break as they were.
    EXPECT_EQ("Text\nMore", stored.GetText());
}

TEST(ImportedSectionTitlesTest, TitlesComeFromTextThenObjectsThenTheNumber)
{
    wxRichTextBuffer text;
    // The empty paragraph and the lone dash are passed over as titles. The 200 letters are cut to
    // 150 and three dots are added, 153 characters in all, and the number 3 goes unused.
    Fill(text, {{"", ""}, {"", "-"}, {"", wxString('x', 200).c_str()}});
    wxString title;
    MakeSectionTitleFromContent(text, title, 3);
    EXPECT_EQ(wxString('x', 150) + "...", title);

    wxRichTextBuffer empty;
    Fill(empty, {{"", ""}});
    wxString numbered;
    MakeSectionTitleFromContent(empty, numbered, 4);
    EXPECT_EQ("Section 4", numbered);
    // The number is a last resort: a title that is already set stays when the content offers none.
    wxString kept = "Mine";
    MakeSectionTitleFromContent(empty, kept, 4);
    EXPECT_EQ("Mine", kept);
}

TEST(ImportedStylesTest, MergingKeepsTargetStylesUnlessAskedAndAutomaticOnesOnlyWhenAsked)
{
    wxRichTextStyleSheet target;
    auto* body = new wxRichTextParagraphStyleDefinition("Body Text");
    body->GetStyle().SetFontSize(11);
    target.AddParagraphStyle(body);
    wxRichTextStyleSheet source;
    // The same name with another size, 14 against 11, so the size tells afterwards whose
    // definition was kept.
    auto* other = new wxRichTextParagraphStyleDefinition("Body Text");
    other->GetStyle().SetFontSize(14);
    source.AddParagraphStyle(other);
    source.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Current + Bold"));
    source.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Quote"));

    EXPECT_TRUE(MergeStylesIntoSheet(&source, &target, false, false));
    EXPECT_EQ(11, target.FindParagraphStyle("Body Text")->GetStyle().GetFontSize());
    EXPECT_NE(nullptr, target.FindCharacterStyle("Quote"));
    EXPECT_EQ(nullptr, target.FindCharacterStyle("Current + Bold"));
    // Both flags change together between the two calls, so this shows their joint effect: the size
    // becomes 14 and the automatic style "Current + Bold" arrives.
    EXPECT_TRUE(MergeStylesIntoSheet(&source, &target, true, true));
    EXPECT_EQ(14, target.FindParagraphStyle("Body Text")->GetStyle().GetFontSize());
    EXPECT_NE(nullptr, target.FindCharacterStyle("Current + Bold"));
}

TEST(ImportedStylesTest, NamedCharacterStylesBecomeAutomaticOnesWhenOriginalStylesAreDiscarded)
{
    wxRichTextStyleSheet sheet;
    wxRichTextBuffer buffer;
    buffer.SetStyleSheet(&sheet);
    auto* paragraph = new wxRichTextParagraph(&buffer);
    // This piece has a style name, formatting and a link, while the one below has a name and
    // nothing else. The two are converted differently.
    wxRichTextAttr strong;
    strong.SetCharacterStyleName("Strong");
    strong.SetFontWeight(wxFONTWEIGHT_BOLD);
    strong.SetURL("#later");
    paragraph->AppendChild(new wxRichTextPlainText("bold link", paragraph, &strong));
    wxRichTextAttr bare;
    bare.SetCharacterStyleName("Emphasis");
    paragraph->AppendChild(new wxRichTextPlainText(" bare", paragraph, &bare));
    buffer.AppendChild(paragraph);

    qbQuobeProjectData data;
    // The setting is off by default, so this first call must leave the names alone. The second
    // runs on the same buffer with it on.
    ConvertNamedCharacterStyles(buffer, &data, &sheet);
    EXPECT_EQ("Strong", paragraph->GetChild(0)->GetAttributes().GetCharacterStyleName()) << "off: nothing changes";
    data.m_importSettings.m_discardOriginalStyles = true;
    ConvertNamedCharacterStyles(buffer, &data, &sheet);
    const wxRichTextAttr& converted = paragraph->GetChild(0)->GetAttributes();
    // The new name contains a plus sign, as automatic styles do. The bold weight is found in the
    // new style in the sheet, while the link stays on the text itself.
    EXPECT_TRUE(converted.GetCharacterStyleName().Contains("+")) << converted.GetCharacterStyleName();
    EXPECT_EQ("#later", converted.GetURL());
    ASSERT_NE(nullptr, sheet.FindCharacterStyle(converted.GetCharacterStyleName()));
    EXPECT_EQ(wxFONTWEIGHT_BOLD, sheet.FindCharacterStyle(converted.GetCharacterStyleName())->GetStyle().GetFontWeight());
    // With no formatting to carry over, the name is dropped and no style takes its place.
    EXPECT_TRUE(paragraph->GetChild(1)->GetAttributes().GetCharacterStyleName().empty());
    // The buffer merely points to the sheet, which is a local of this test, so the link is cut
    // before either is destroyed.
    buffer.SetStyleSheet(nullptr);
}
