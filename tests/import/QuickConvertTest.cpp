// Quick Convert: the split chosen for a document by looking at it, the project file's name, and the
// notice after a run.

#include "ImportTestFiles.h"

#include "import/QuickConvert.h"
#include "project/qbImportSettings.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/richtext/richtextbuffer.h>

#include <memory>

using namespace quobe::test;

namespace {

using Paragraph = StyledLine;

// Three headings of a style that starts with the name.
std::vector<Paragraph> Headings(const char* style, int count)
{
    return std::vector<Paragraph>(size_t(count), Paragraph{style, "A heading"});
}

// The first list is taken by value, so it can be extended and handed back while the caller's list
// stays as it was.
std::vector<Paragraph> Join(std::vector<Paragraph> a, const std::vector<Paragraph>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Old paragraphs go first because the split test fills one buffer twice, and leftovers would be
// counted with the new headings. The ranges are brought up to date last.
void Fill(wxRichTextBuffer& buffer, const std::vector<Paragraph>& paragraphs)
{
    buffer.DeleteChildren();
    AppendStyledLines(buffer, paragraphs);
    buffer.UpdateRanges();
}

} // namespace

// Each row gives the stored setting and a document, then the split expected from them. As the rows
// show, method 0 chooses automatically, 1 splits by style, 2 by text and 3 at page breaks.
TEST(QuickConvertSplit, TheSplitIsChosenFromTheDocumentAsTheSettingSays)
{
    const Paragraph body{"Normal", "Words of the story."};
    const Paragraph chapterLine{"Normal", "Chapter One"};
    const wxString builtIn = kQuickConvertChapterPattern;
    struct Case
    {
        const char* name;
        int method;
        const char* styles;
        const char* pattern;
        std::vector<Paragraph> paragraphs;
        // Handed to the chooser as a number; the buffer itself is given no page breaks.
        size_t pageBreaks;
        int expectedMethod;
        wxString expectedStyle;
        wxString expectedText;
    };
    // In the automatic rows, three headings win over 2 page breaks but lose to 4, two chapter
    // lines win over 1 page break, and a single chapter line is too little even with no page
    // breaks. The first row also sets a style and a pattern, which method 0 ignores. Methods 1 and
    // 2 prefer the setting's own pattern; without one, style falls back to the detected heading
    // style, even against 9 page breaks, and then to the automatic choice.
    const Case cases[] = {
        {"nothing to go by: at page breaks, with no style", 0, "Heading 1*", "Chapter*", {body, chapterLine, body}, 0,
         qbImportSettings::SplitAtPageBreaks, "", ""},
        {"headings beat fewer page breaks", 0, "", "", Join(Headings("Heading 1", 3), {body}), 2,
         qbImportSettings::SplitByStyle, "Heading 1*", ""},
        {"two headings are not enough; chapter lines are", 0, "", "",
         Join(Headings("Heading 1", 2), {chapterLine, chapterLine, chapterLine}), 0, qbImportSettings::SplitByText, "",
         builtIn},
        {"more page breaks than headings", 0, "", "", Join(Headings("Heading 1", 3), {body}), 4,
         qbImportSettings::SplitAtPageBreaks, "", ""},
        {"page breaks beat one chapter line", 0, "", "", {chapterLine, body}, 3, qbImportSettings::SplitAtPageBreaks,
         "", ""},
        {"one page break is not enough", 0, "", "", {chapterLine, chapterLine, body}, 1,
         qbImportSettings::SplitByText, "", builtIn},
        {"the first name in order wins, case counts", 0, "", "",
         Join(Headings("Heading 1 Alt", 3), Headings("chapter title", 3)), 0, qbImportSettings::SplitByStyle,
         "chapter*", ""},
        {"by style with the setting's patterns", 1, "Title*", "", {body}, 0, qbImportSettings::SplitByStyle, "Title*",
         ""},
        {"by style without patterns takes the detected style", 1, "", "", Join(Headings("Heading 2", 3), {body}), 9,
         qbImportSettings::SplitByStyle, "Heading 2*", ""},
        {"by style with nothing detected chooses as automatic", 1, "", "", {chapterLine, chapterLine}, 0,
         qbImportSettings::SplitByText, "", builtIn},
        {"by text with the setting's pattern", 2, "", "Kapitel*", Headings("Heading 1", 5), 0,
         qbImportSettings::SplitByText, "", "Kapitel*"},
        {"by text without a pattern", 2, "", "", {body}, 0, qbImportSettings::SplitByText, "", builtIn},
        {"at page breaks whatever the document has", 3, "", "", Headings("Heading 1", 5), 0,
         qbImportSettings::SplitAtPageBreaks, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxRichTextBuffer buffer;
        Fill(buffer, c.paragraphs);
        qbQuickConvertSettings quick;
        quick.m_splitMethod = c.method;
        quick.m_splitStyles = c.styles;
        quick.m_splitPattern = c.pattern;
        quick.m_createHierarchy = true;
        quick.m_tabsToSpaces = 4;
        // Both split fields are emptied below, so what they hold after the call was put there by
        // the call and is not a default.
        qbImportSettings import;
        import.m_splitStyle.clear();
        import.m_splitText.clear();
        ChooseQuickConvertSplit(quick, buffer, c.pageBreaks, import);
        EXPECT_EQ(c.expectedMethod, import.m_splitMethod);
        // One field is compared, the one that belongs to the method. Page breaks take the other
        // branch, where the expected style is empty.
        if (c.expectedMethod == qbImportSettings::SplitByText) {
            EXPECT_EQ(c.expectedText, import.m_splitText);
        } else {
            EXPECT_EQ(c.expectedStyle, import.m_splitStyle);
        }
        // These two settings are carried over whichever split was chosen.
        EXPECT_TRUE(import.m_preserveDocumentHierarchy);
        EXPECT_EQ(4, import.m_tabsToSpaces);
    }

    // The detector on its own: two headings fall short of the three that suffice elsewhere, and
    // the count goes from -1 to 0, so it is written even when nothing is found.
    wxRichTextBuffer buffer;
    Fill(buffer, Join(Headings("Heading 1", 2), {body}));
    int count = -1;
    EXPECT_EQ("(none)", DetectHeadingStyle(buffer, count));
    EXPECT_EQ(0, count);
    // Four "Section" paragraphs do not beat three "Heading" ones: the larger number does not
    // decide, and the count returned is that of the chosen style.
    Fill(buffer, Join(Headings("Section", 4), Headings("Heading", 3)));
    EXPECT_EQ("Heading*", DetectHeadingStyle(buffer, count));
    EXPECT_EQ(3, count);
}

// No story.docx is written here, so the project's path comes from the source's name and the
// settings alone.
TEST(QuickConvertSplit, TheProjectGoesBesideTheSourceOrIntoTheProjectsFolderUnderAFreeName)
{
    TempDir folder;
    qbQuickConvertSettings quick;
    const wxString source = folder.File("story.docx");
    EXPECT_EQ(folder.File("story.quobe"), QuickConvertProjectPath(source, quick));
    quick.m_useProjectsFolder = true;
    quick.m_projectsFolder = folder.File("projects");
    EXPECT_EQ(folder.File("projects/story.quobe"), QuickConvertProjectPath(source, quick));

    // Numbering starts at _1 although no story.quobe was written. Once _1 and _2 are taken, the
    // answer is _3.
    EXPECT_EQ(folder.File("story_1.quobe"), NextFreeProjectPath(folder.File("story.quobe")));
    WriteText(folder.File("story_1.quobe"), "x");
    WriteText(folder.File("story_2.quobe"), "x");
    EXPECT_EQ(folder.File("story_3.quobe"), NextFreeProjectPath(folder.File("story.quobe")));
}

// Warnings come one to a line. Each is trimmed, blank lines are dropped, and the characters &, <
// and > are escaped so that a file name or tag shows as text. With no warnings the result is
// empty, without even the heading.
TEST(QuickConvertSplit, TheNoticeHoldsEachWarningEscapedOrNothing)
{
    EXPECT_EQ("", QuickConvertReportHTML(""));
    EXPECT_EQ("<p><b><font size=+1>Warnings</font></b><p>Quobe found some issues. They are not critical but you may "
              "wish to look into them. If in doubt, try typing keywords into Search Help in the toolbar.<p>"
              "<font color=\"blue\">Picture a&amp;b.png left out</font><p><font color=\"blue\">&lt;svg&gt; "
              "dropped</font>",
              QuickConvertReportHTML("  Picture a&b.png left out \n\n<svg> dropped\n"));
}
