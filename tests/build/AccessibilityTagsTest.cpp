/*
 * Exercises the accessibility pass of a book build, which wraps runs of mapped character styles in
 * inline elements and puts headings into nested sections. Each test fills one shared buffer with
 * paragraphs, runs qbBookBuilder over it and compares a text rendering in which element fields
 * stand in square brackets and paragraphs are parted by bars. The element template is indexed in
 * the fixture's constructor, before a test adds content. Line numbers are taken from the buffer
 * just before sections are added, so that a warning can be traced to its paragraph.
 */
#include "framework/tsFolderDocument.h"
#include "build/qbBookBuilder.h"
#include "build/qbBookGeneration.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbSectionSourceMap.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextLineNumbers.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include "PreparationTestSupport.h"
#include "richtextutils/ElementFixtures.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using namespace quobe::test;

class AccessibilityTagsTest : public testing::Test
{
protected:
    AccessibilityTagsTest()
    {
        // Registered before BuildIndex, so that the index covers the element template.
        templates.Add(new wxRichTextHTMLElementTemplate);
        templates.BuildIndex();
        // The level warning quotes this title as the document to check.
        document->SetTitle("Chapter One");
    }

    // A paragraph of runs, each "text" or "text@Character style".
    wxRichTextParagraph* Runs(const std::vector<std::string>& runs)
    {
        auto* paragraph = new wxRichTextParagraph(&buffer);
        for (const std::string& run : runs) {
            // BeforeFirst gives the whole string when there is no '@', so "plain only" stays whole
            // and unstyled, while "one @Emphasis" splits into "one " and "Emphasis" with its
            // trailing space kept.
            const wxString text = wxString(run).BeforeFirst('@');
            const wxString style = wxString(run).Contains("@") ? wxString(run).AfterFirst('@') : wxString();
            auto* piece = new wxRichTextPlainText(text, paragraph);
            if (!style.empty())
                piece->GetAttributes().SetCharacterStyleName(style);
            paragraph->AppendChild(piece);
        }
        buffer.AppendChild(paragraph);
        // Appending children by hand does not compute their positions, so the ranges are renewed
        // once the paragraph is in the buffer.
        buffer.UpdateRanges();
        return paragraph;
    }

    // The returned paragraph belongs to the buffer, so the pointer is good until DeleteChildren.
    wxRichTextParagraph* Styled(const wxString& text, const wxString& style)
    {
        wxRichTextParagraph* paragraph = AddPieces(buffer, {std::string(text.utf8_str())});
        paragraph->GetAttributes().SetParagraphStyleName(style);
        return paragraph;
    }

    void AddSections(const wxString& documentEpubType = wxString(), bool daisy = false,
                     wxRichTextParagraph* endMatter = nullptr)
    {
        // Numbered before the tags go in, so the numbers describe the paragraphs as the test wrote
        // them, without the inserted section paragraphs.
        numbers.Build(&buffer);
        qbBookBuilder(project).AddSectionTags(sourceMap, numbers, &buffer, document.get(), documentEpubType, daisy,
                               endMatter);
    }

    // Each section element field shown with its level, "[section2]" and "[/section2]".
    wxString ShowSections()
    {
        // ShowElements gives tags without levels. The fields are then walked in document order,
        // and each one that has a level rewrites the first tag still without one: after
        // "[section]" becomes "[section1]" it no longer matches, so the next opening field reaches
        // the next "[section]".
        wxString shown = ShowElements(buffer);
        for (size_t p = 0; p < buffer.GetChildCount(); ++p) {
            auto* paragraph = wxDynamicCast(buffer.GetChild(p), wxRichTextParagraph);
            for (size_t i = 0; paragraph && i < paragraph->GetChildCount(); ++i) {
                const wxRichTextProperties& properties = paragraph->GetChild(i)->GetProperties();
                // Find returns -1 for an absent property. A section typed by the author has no
                // level and stays "[section]".
                if (properties.Find("Level") == -1)
                    continue;
                const wxString tag = (IsElementEnd(paragraph->GetChild(i)) ? "/" : "") +
                                     properties.GetPropertyString("ActualTag");
                const wxString level = wxString::Format("%ld", properties.GetPropertyLong("Level"));
                shown.Replace("[" + tag + "]", "[" + tag + level + "]", false);
            }
        }
        return shown;
    }

    // Members are destroyed in reverse order, so the buffer and its fields go before the document,
    // the project and the templates.
    wxRichTextSpecialObjectTemplates templates;
    ElementRegistries tags;
    qbProject project;
    qbSectionSourceMap sourceMap{"(unknown)"};
    std::unique_ptr<tsFolderDocument> document = std::make_unique<tsFolderDocument>();
    wxRichTextBuffer buffer;
    wxRichTextLineNumbers numbers;
};

// The count is of elements opened, not of styled runs. Neighbouring Emphasis runs share one em, a
// Strong run between two of them makes three elements, and a style with no mapping adds none. The
// combined name "Emphasis Strong" yields em and joins the Emphasis run after it.
TEST_F(AccessibilityTagsTest, RunsOfMappedCharacterStylesBecomeOnePhraseElementEach)
{
    struct Case
    {
        std::vector<std::string> runs;
        int opened;
        const char* shown;
    };
    const Case cases[] = {
        {{"one @Emphasis", "two@Emphasis", " plain"}, 1, "[em]one two[/em] plain"},
        {{"a@Emphasis", "b@Strong", "c@Emphasis"}, 3, "[em]a[/em][strong]b[/strong][em]c[/em]"},
        {{"x", "y@Unmapped", "z@Code"}, 1, "xy[code]z[/code]"},
        {{"a@Emphasis Strong", "b@Emphasis"}, 1, "[em]ab[/em]"},
        {{"plain only"}, 0, "plain only"},
    };
    for (const Case& c : cases) {
        buffer.DeleteChildren();
        Runs(c.runs);
        EXPECT_EQ(c.opened, qbBookBuilder(project).AddPhraseTags(&buffer)) << c.shown;
        EXPECT_EQ(c.shown, ShowElements(buffer));
    }
}

TEST_F(AccessibilityTagsTest, APhraseTheAuthorAlreadyOpenedIsNotOpenedTwice)
{
    wxRichTextParagraph* paragraph = AddPieces(buffer, {"<em", "typed", "</em"});
    // Child 0 is the opening field, so child 1 is the typed text. Its style maps to the em that
    // already surrounds it, hence no new element.
    paragraph->GetChild(1)->GetAttributes().SetCharacterStyleName("Emphasis");
    EXPECT_EQ(0, qbBookBuilder(project).AddPhraseTags(&buffer));
    EXPECT_EQ("[em]typed[/em]", ShowElements(buffer));
}

// "Two" is at level 1, so it first closes section 2 and then section 1 before opening its own; the
// end of the buffer closes what is left.
TEST_F(AccessibilityTagsTest, HeadingsOpenNestedSectionsThatTheNextChapterCloses)
{
    Styled("One", "Heading 1");
    Styled("text", "Normal");
    Styled("One.1", "Heading 2");
    Styled("more", "Normal");
    wxRichTextParagraph* second = Styled("Two", "Heading 1");
    Styled("end", "Normal");

    AddSections();
    EXPECT_EQ(
        "[section1]|One|text|[section2]|One.1|more|[/section2]|[/section1]|[section1]|Two|end|[/section1]",
        ShowSections());
    EXPECT_EQ("title", second->GetProperties().GetPropertyString("Epub type"));
    // Child 0 is now the paragraph inserted for the opening field, no longer the heading "One". It
    // has the Normal style, not the heading's.
    auto* opening = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
    EXPECT_EQ("chapter", opening->GetChild(0)->GetProperties().GetPropertyString("Epub type"));
    EXPECT_EQ("Normal", opening->GetAttributes().GetParagraphStyleName());
    EXPECT_TRUE(project.GetAllBuildMessages().IsEmpty());
}

TEST_F(AccessibilityTagsTest, AChapterSectionOpensNoSectionForItsOwnLevel)
{
    Styled("One", "Heading 1");
    Styled("One.1", "Heading 2");
    Styled("text", "Normal");

    // With the document typed as a chapter, its own section stands for level 1. Heading 1
    // therefore opens nothing, while Heading 2 still opens a section at level 2.
    AddSections("chapter");
    EXPECT_EQ("One|[section2]|One.1|text|[/section2]", ShowSections());
}

// Heading 3 after Heading 1 fails the rule, as 3 is greater than 1 + 1. Even the level 1 section
// that "One" would have opened is absent, yet the heading keeps its "title" type.
TEST_F(AccessibilityTagsTest, ALevelJumpIsReportedAndLeavesNoSections)
{
    Styled("One", "Heading 1");
    wxRichTextParagraph* deep = Styled("Deep", "Heading 3");

    AddSections();
    EXPECT_EQ("One|Deep", ShowSections());
    EXPECT_EQ("title", buffer.GetChild(0)->GetProperties().GetPropertyString("Epub type"));
    ASSERT_EQ(1u, project.GetAllBuildMessages().GetCount());
    const ebEpubError& message = project.GetAllBuildMessages().Item(0);
    EXPECT_EQ(
        "WARNING (Quobe): when applying accessibility transformations, the style name \"Heading 3\" has a "
        "level greater than "
        "one plus the previous level (for style \"Heading 1\"). Check the document \"Chapter One\" or the "
        "project accessibility settings.",
        message.GetUntranslatedText());
    EXPECT_EQ(ebEpubError::Warning, message.GetSeverity());
    // The warning points at the heading that jumps, not at the one before it.
    EXPECT_EQ(numbers.GetNumber(deep), message.GetPosition());
    EXPECT_EQ(1u, message.GetLinks().GetCount());
}

TEST_F(AccessibilityTagsTest, SubtitlesTypedSectionsAndDaisyContentsAreLeftAlone)
{
    wxRichTextParagraph* subtitle = Styled("Sub", "Heading 2");
    subtitle->GetProperties().SetProperty("Epub type", wxString("subtitle"));
    AddSections();
    EXPECT_EQ("Sub", ShowSections());

    buffer.DeleteChildren();
    // The author's own section already holds the heading, so no second one is nested in it.
    AddPieces(buffer, {"<section"});
    Styled("Typed", "Heading 1");
    Styled("text", "Normal");
    AddPieces(buffer, {"</section"});
    AddSections();
    EXPECT_EQ("[section]|Typed|text|[/section]", ShowSections());

    buffer.DeleteChildren();
    Styled("Contents", "TOC Heading");
    Styled("entry", "Normal");
    AddSections(wxString(), true);
    EXPECT_EQ("Contents|entry", ShowSections());
    EXPECT_TRUE(buffer.GetChild(0)->GetProperties().GetPropertyString("Epub type").empty());
    // The same buffer is used again, since the DAISY run left it unchanged. Without DAISY the nav
    // element opens after the contents heading, unlike a section, which opens before its heading.
    AddSections();
    EXPECT_EQ("Contents|[nav1]|entry|[/nav1]", ShowSections());
}

// The notes belong to the chapter and not to its last subsection, so level 2 closes in front of
// the first notes paragraph and level 1 behind the notes.
TEST_F(AccessibilityTagsTest, DeeperSectionsCloseBeforeTheNotesAndTheChapterAfterThem)
{
    Styled("One", "Heading 1");
    Styled("One.1", "Heading 2");
    wxRichTextParagraph* notes = Styled("note", "Footnote Text");
    AddSections(wxString(), false, notes);
    EXPECT_EQ("[section1]|One|[section2]|One.1|[/section2]|note|[/section1]", ShowSections());
}

} // namespace
