/*
 * Tests how headings in styled text become the entries of a table of contents, and how those
 * entries become a contents page. The collecting tests build a small section, describe the table
 * in a wxTOCInfo and pass both to CollectSectionEntries with a scan record; it adds entries to an
 * ebNavMap, writes missing bookmarks into the text and leaves its counts in the scan. WriteEntries
 * then takes a filled map into linked paragraphs. Where special objects matter, a registry has to
 * be alive while the section is collected.
 */
#include "build/wxRichTextTableOfContentsProcessor.h"

#include "project/ebNavMap.h"
#include "project/wxRichTextLinkStyles.h"
#include "project/wxTOCInfo.h"
#include "richtextutils/StyledParagraphs.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include "../richtextutils/SpecialObjectFixtures.h"

#include <gtest/gtest.h>

#include <wx/richtext/richtextstyles.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include <wx/richtext/richtextbuffer.h>

namespace {

using Processor = wxRichTextTableOfContentsProcessor;

// The counter goes in as the first number to try and comes out one past the number used: 5 is
// taken, so 6 is given and the counter becomes 7. The next call carries on from there, and an
// empty prefix adds nothing.
TEST(TableOfContentsProcessorTest, UniqueBookmarkNamesSkipNamesInUseAndAdvanceTheCounter)
{
    wxArrayString inUse;
    inUse.Add("auto_bookmark_toc_5");
    int counter = 5;
    EXPECT_EQ("auto_bookmark_toc_6", Processor::MakeUniqueBookmarkName("toc_", counter, inUse));
    EXPECT_EQ(7, counter);
    EXPECT_EQ("auto_bookmark_7", Processor::MakeUniqueBookmarkName("", counter, wxArrayString()));
    EXPECT_EQ(8, counter);
}

TEST(TableOfContentsProcessorTest, LinkTargetsParseAndFormat)
{
    struct Case
    {
        const char* target;
        bool ok;
        long id;
        const char* bookmark;
    };
    // A failed parse leaves the id alone, but the bookmark may already have been written:
    // "ab,name" is refused and still yields "name", so the result has to be tested before either
    // value is used. Without a comma the bookmark keeps its old value, while a comma with nothing
    // after it empties it. A minus sign is accepted; trailing text and numbers too large for a
    // long are not.
    const Case cases[] = {
        {"12,chapter_one", true, 12, "chapter_one"},
        {"12", true, 12, "untouched"},
        {"-3,x", true, -3, "x"},
        {"12,", true, 12, ""},
        {"ab,name", false, -99, "name"},
        {"", false, -99, "untouched"},
        {"-", false, -99, "untouched"},
        {"1 2", false, -99, "untouched"},
        {"99999999999999999999999", false, -99, "untouched"},
    };
    for (const Case& c : cases) {
        // Values no case expects from a successful parse with a bookmark, so an output that was
        // not written can be told from one that was.
        long id = -99;
        wxString bookmark = "untouched";
        EXPECT_EQ(c.ok, Processor::ParseDocumentLinkTarget(c.target, id, bookmark)) << c.target;
        EXPECT_EQ(c.id, id) << c.target;
        EXPECT_EQ(c.bookmark, bookmark) << c.target;
    }
    EXPECT_EQ("42", Processor::MakeDocumentLinkTarget(42, ""));
    EXPECT_EQ("42,auto_bookmark_1", Processor::MakeDocumentLinkTarget(42, "auto_bookmark_1"));
}

// Letters, digits and hyphens are kept and each other character here becomes one underscore, so
// "?!" turns into two and the length stays the same.
TEST(TableOfContentsProcessorTest, BookmarkNamesAreMadeSafeAndValidated)
{
    EXPECT_EQ("Chapter_1_-_intro__", Processor::MakeSafeBookmarkName("Chapter 1 - intro?!"));
    wxString message;
    EXPECT_TRUE(Processor::ValidateBookmarkName("chapter-1_a", message));
    EXPECT_TRUE(message.empty());
    EXPECT_FALSE(Processor::ValidateBookmarkName("chapter 1#", message));
    EXPECT_EQ("Sorry, ' ' is not allowed.", message);
}

TEST(TableOfContentsProcessorTest, VisibleTextNeedsACharacterAboveTheSpace)
{
    wxRichTextPlainText blank(" \t ");
    wxRichTextPlainText word(" a ");
    wxRichTextParagraph paragraph;
    EXPECT_FALSE(Processor::HasVisibleText(&blank));
    EXPECT_TRUE(Processor::HasVisibleText(&word));
    EXPECT_FALSE(Processor::HasVisibleText(&paragraph));
    EXPECT_FALSE(Processor::HasVisibleText(nullptr));
}

} // namespace

namespace {

// A section's text: paragraphs of a style and a text each.
struct Section
{
    wxRichTextBuffer buffer;

    explicit Section(std::initializer_list<std::pair<const char*, const char*>> paragraphs)
    {
        for (const auto& [style, text] : paragraphs)
            AppendStyledParagraph(buffer, style, wxString::FromUTF8(text), wxRichTextAttr());
        // The ranges are worked out after the last paragraph is in. A test that inserts objects
        // later has to call this again before it collects.
        buffer.UpdateRanges();
    }
    // The index counts from zero and includes empty paragraphs. It must be in range, as the node
    // is used without a test for null.
    wxRichTextParagraph* Paragraph(size_t index)
    {
        return wxDynamicCast(buffer.GetChildren().Item(index)->GetData(), wxRichTextParagraph);
    }
    wxString FirstRunUrl(size_t index)
    {
        return Paragraph(index)->GetChildren().GetFirst()->GetData()->GetAttributes().GetURL();
    }
};

// The tests rely on the defaults set by Reset: "Heading 1" and "Heading 2" match the first and
// second level without being named here.
wxTOCInfo ResetTable()
{
    wxTOCInfo info;
    info.Reset();
    return info;
}

// Sets only what identifies the section. The counters start at zero and the prefix is empty by
// default, which is why the first bookmark made without a prefix is auto_bookmark_0.
wxTOCSectionScan Scan(long id, const char* title, int depth = 1)
{
    wxTOCSectionScan scan;
    scan.documentId = id;
    scan.title = title;
    scan.depth = depth;
    return scan;
}

} // namespace

TEST(TableOfContentsGenerationTest, HeadingsBecomeEntriesWithAutomaticBookmarks)
{
    // The second heading is split into two literals because a hex escape takes in every hex digit
    // that follows: written in one piece, the a of "and" would become part of the escape.
    Section section({{"Heading 1", "Rain"},
                     {"Normal", "Text"},
                     {"Heading 2", "Fog\x1d"
                                   "and mist"}});
    ebNavMap map;
    wxTOCSectionScan scan = Scan(42, "Weather");
    // Given without an underscore: the collector puts one between the prefix and the number,
    // whereas MakeUniqueBookmarkName above was given "toc_" ready made.
    scan.bookmarkPrefix = "toc";
    EXPECT_EQ(2, wxRichTextTableOfContentsProcessor::CollectSectionEntries(ResetTable(), section.buffer, map,
                                                                           scan));
    ASSERT_EQ(2u, map.GetCount());
    EXPECT_EQ(1, map.GetItem(0).m_level);
    EXPECT_EQ("Rain", map.GetItem(0).m_title);
    EXPECT_EQ("42,auto_bookmark_toc_0", map.GetItem(0).m_source);
    EXPECT_EQ(2, map.GetItem(1).m_level);
    // The line break reads as a space.
    EXPECT_EQ("Fog and mist", map.GetItem(1).m_title);
    EXPECT_EQ("42,auto_bookmark_toc_1", map.GetItem(1).m_source);
    EXPECT_EQ(2, scan.changes);
    EXPECT_EQ(2, scan.matchedHeadings);
    EXPECT_EQ("bookmark:auto_bookmark_toc_0", section.FirstRunUrl(0));
    EXPECT_EQ(1, map.FindItemForDocument(42) + 1);
    EXPECT_EQ(-1, map.FindItemForDocument(43));
}

// A numbered heading's entry begins with its number, which is kept apart from the text by one blank.
TEST(TableOfContentsGenerationTest, NumberedHeadingsGiveTheirNumbersToTheirEntries)
{
    Section section({{"Heading 1", "Rain"}, {"Heading 2", "Fog"}, {"Heading 2", "Mist"}});
    // One number comes without a trailing blank and one with it; both must be followed by a single
    // blank in the title, and the third heading, without a number, must gain none.
    for (const auto& [index, number] : {std::pair<size_t, const char*>{0, "1."}, {1, "1.1 "}}) {
        wxRichTextAttr attributes = section.Paragraph(index)->GetAttributes();
        attributes.SetBulletText(number);
        section.Paragraph(index)->SetAttributes(attributes);
    }
    ebNavMap map;
    wxTOCSectionScan scan = Scan(3, "Weather");
    EXPECT_EQ(3, wxRichTextTableOfContentsProcessor::CollectSectionEntries(ResetTable(), section.buffer, map,
                                                                           scan));
    ASSERT_EQ(3u, map.GetCount());
    EXPECT_EQ("1. Rain", map.GetItem(0).m_title);
    EXPECT_EQ("1.1 Fog", map.GetItem(1).m_title);
    EXPECT_EQ("Mist", map.GetItem(2).m_title);
}

TEST(TableOfContentsGenerationTest, AnExistingBookmarkIsKeptAndNothingChanges)
{
    Section section({{"Heading 1", "Rain"}});
    wxRichTextAttr attributes = section.Paragraph(0)->GetChildren().GetFirst()->GetData()->GetAttributes();
    attributes.SetURL("bookmark:rain");
    section.Paragraph(0)->GetChildren().GetFirst()->GetData()->SetAttributes(attributes);
    ebNavMap map;
    wxTOCSectionScan scan = Scan(7, "Weather");
    EXPECT_EQ(1, wxRichTextTableOfContentsProcessor::CollectSectionEntries(ResetTable(), section.buffer, map,
                                                                           scan));
    EXPECT_EQ("7,rain", map.GetItem(0).m_source);
    EXPECT_EQ(0, scan.changes);
}

TEST(TableOfContentsGenerationTest, SectionsWithoutMatchingHeadingsGetOneEntry)
{
    // Too deep for the table: counted as matched, then the section's own entry.
    wxTOCInfo shallow = ResetTable();
    shallow.m_maxLevels = 1;
    Section deep({{"Heading 2", "Detail"}});
    ebNavMap map;
    // The entry made for the section itself takes the scan's depth as its level, here 2 although
    // the table stops at 1; the by-depth table further down does cap it.
    wxTOCSectionScan scan = Scan(5, "Chapter", 2);
    EXPECT_EQ(1, wxRichTextTableOfContentsProcessor::CollectSectionEntries(shallow, deep.buffer, map, scan));
    EXPECT_EQ(1, scan.matchedHeadings);
    ASSERT_EQ(1u, map.GetCount());
    EXPECT_EQ("Chapter", map.GetItem(0).m_title);
    EXPECT_EQ(2, map.GetItem(0).m_level);
    // The first text with visible characters takes a new bookmark.
    EXPECT_EQ("5,auto_bookmark_0", map.GetItem(0).m_source);
    EXPECT_EQ(1, scan.changes);

    // An empty section is linked by its id alone.
    Section empty({{"Normal", ""}});
    wxTOCSectionScan emptyScan = Scan(6, "Blank");
    EXPECT_EQ(1, wxRichTextTableOfContentsProcessor::CollectSectionEntries(ResetTable(), empty.buffer, map,
                                                                           emptyScan));
    EXPECT_EQ("6", map.GetItem(1).m_source);

    // By section depth: one entry at the depth, capped at the deepest level; headings not looked at.
    wxTOCInfo byDepth = ResetTable();
    byDepth.m_useSectionDepth = true;
    byDepth.m_maxLevels = 2;
    Section headed({{"Heading 1", "Ignored"}});
    ebNavMap depthMap;
    wxTOCSectionScan depthScan = Scan(9, "Deep", 4);
    EXPECT_EQ(1, wxRichTextTableOfContentsProcessor::CollectSectionEntries(byDepth, headed.buffer, depthMap,
                                                                           depthScan));
    ASSERT_EQ(1u, depthMap.GetCount());
    EXPECT_EQ(2, depthMap.GetItem(0).m_level);
    EXPECT_EQ("Deep", depthMap.GetItem(0).m_title);
    EXPECT_EQ(0, depthScan.matchedHeadings);
}

// Three matching paragraphs give one entry: the subtitle is joined to the heading before it with a
// colon, and the heading "Contents" is on the list of titles to leave out.
TEST(TableOfContentsGenerationTest, SecondaryHeadingsJoinTheirPrimaryAndRemovedTitlesMakeNoEntry)
{
    wxTOCInfo info = ResetTable();
    info.GetLevel(0).m_matchSecondaryHeadings = true;
    info.GetLevel(0).m_secondaryMatchStyle = "Subtitle";
    info.m_headingsToRemove.Add("Contents");
    Section section({{"Heading 1", "Part One"}, {"Subtitle", "The Beginning"}, {"Heading 1", "Contents"}});
    ebNavMap map;
    wxTOCSectionScan scan = Scan(3, "Book");
    EXPECT_EQ(1, wxRichTextTableOfContentsProcessor::CollectSectionEntries(info, section.buffer, map, scan));
    ASSERT_EQ(1u, map.GetCount());
    EXPECT_EQ("Part One: The Beginning", map.GetItem(0).m_title);
}

// An entry may go at most one level deeper than the one before, but may come back up further: 3
// followed by 1 passes. The first entry is measured against level 0, so 1 is accepted and 2 is
// refused. The message names the entry that breaks the rule.
TEST(TableOfContentsGenerationTest, LevelsMustNestOneStepAtATime)
{
    struct Case
    {
        std::vector<int> levels;
        bool nests;
        const char* offending;
    };
    const Case cases[] = {
        {{1, 2, 4}, false, "Section \"e2\" has a level (4) greater than the previous level plus one."},
        {{2, 3}, false, "Section \"e0\" has a level (2) greater than the previous level plus one."},
        {{1, 2, 3, 1, 2}, true, ""},
        {{0, 1}, true, ""},
    };
    for (const Case& c : cases) {
        ebNavMap map;
        for (size_t i = 0; i < c.levels.size(); ++i)
            map.AddItem(ebNavMapItem(c.levels[i], wxString::Format("e%d", static_cast<int>(i)), "1"));
        wxString message;
        wxString shortMessage;
        EXPECT_EQ(c.nests, map.CheckLevels(message, shortMessage));
        EXPECT_EQ(c.offending, message);
        if (!c.nests) {
            EXPECT_EQ("Section has a level greater than the previous level plus one.", shortMessage);
        }
    }
    // Entries left out of the navigation map do not count.
    ebNavMap map;
    map.AddItem(ebNavMapItem(1, "a", "1"));
    ebNavMapItem hidden(2, "b", "1");
    hidden.m_showInNavMap = false;
    map.AddItem(hidden);
    map.AddItem(ebNavMapItem(2, "c", "1"));
    wxString message;
    wxString shortMessage;
    EXPECT_TRUE(map.CheckLevels(message, shortMessage));
}

// Seven entries go in and four come out. Left out are the entry for document 99, which is the
// contents page itself, the one hidden from the table and the one at level 4. The return value
// counts entries, not paragraphs: Rain and Fog share a paragraph, and the title makes up the
// fourth.
TEST(TableOfContentsGenerationTest, ContentsPageHoldsTheTitleAndOneLinkedParagraphPerEntry)
{
    wxRichTextStyleSheet sheet;
    auto* entry = new wxRichTextParagraphStyleDefinition("TOC Entry 1");
    entry->GetStyle().SetLeftIndent(100);
    sheet.AddParagraphStyle(entry);
    sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Link"));
    wxRichTextBuffer page;
    page.SetStyleSheet(&sheet);

    wxTOCInfo info = ResetTable();
    info.SetTitle("Contents");
    info.SetTitleStyle("TOC Heading");
    info.SetLinkStyle("Link");
    // Index 1 is the second level; grouping puts neighbouring entries of that level in one
    // paragraph, parted by " | ".
    info.GetLevel(1).m_groupHeadings = true;
    wxRichTextLinkStyles linkStyles;
    linkStyles.CreateStandardLinkStyles();
    // The link style found in the finished link comes from this category and not from the table's
    // own SetLinkStyle, which names the character style.
    linkStyles.SetCategoryLinkStyle("Table of contents", "Internal link");

    ebNavMap map;
    map.AddItem(ebNavMapItem(1, "Contents page", "99"));
    map.AddItem(ebNavMapItem(1, "One", "42,b1"));
    map.AddItem(ebNavMapItem(2, "Rain", "42,b2"));
    map.AddItem(ebNavMapItem(2, "Fog", "42,b3"));
    ebNavMapItem hidden(2, "Hidden", "42,b4");
    hidden.m_showInToc = false;
    map.AddItem(hidden);
    // This source is no document id, so it goes into the link unchanged, while "42,b1" gets the
    // doc: prefix.
    map.AddItem(ebNavMapItem(1, "Two", "Two.xhtml#top"));
    map.AddItem(ebNavMapItem(4, "Too deep", "43"));

    ASSERT_TRUE(info.WriteTitle(page));
    EXPECT_EQ(4, wxRichTextTableOfContentsProcessor::WriteEntries(linkStyles, info, map, page, 99));
    page.UpdateRanges();
    ASSERT_EQ(4u, page.GetChildCount());
    EXPECT_EQ("Contents\nOne\nRain | Fog\nTwo", page.GetText());
    auto paragraph = [&page](size_t i) { return wxDynamicCast(page.GetChild(i), wxRichTextParagraph); };
    EXPECT_EQ("TOC Heading", paragraph(0)->GetAttributes().GetParagraphStyleName());
    EXPECT_EQ("bookmark:tableofcontents", paragraph(0)->GetChild(0)->GetAttributes().GetURL());
    EXPECT_EQ("TOC Entry 1", paragraph(1)->GetAttributes().GetParagraphStyleName());
    EXPECT_EQ(100, paragraph(1)->GetAttributes().GetLeftIndent());
    const wxRichTextAttr& link = paragraph(1)->GetChild(0)->GetAttributes();
    EXPECT_EQ("Link", link.GetCharacterStyleName());
    const wxRichTextLinkSpec spec(link.GetURL());
    EXPECT_EQ("doc:42,b1", spec.GetTarget());
    EXPECT_EQ("Internal link", spec.GetLinkStyle());
    EXPECT_EQ("Link", spec.GetCharacterStyle());
    EXPECT_EQ("Two.xhtml#top",
              wxRichTextLinkSpec(paragraph(3)->GetChild(0)->GetAttributes().GetURL()).GetTarget());
    // The buffer only borrows the sheet, so it is detached while both still exist.
    page.SetStyleSheet(nullptr);
}

namespace {

// A section whose first paragraph (a chapter title in the body style, or an empty line) comes before the
// first heading.
struct TitledSection : Section
{
    // The tests address these paragraphs by index: 0 is the title, 1 the empty line and 2 the
    // heading.
    TitledSection()
        : Section({{"Normal", "Chapter One"}, {"Normal", ""}, {"Heading 1", "Start"}, {"Normal", "x"}})
    {
    }
};

wxTOCInfo OptimisingTable(bool optimise)
{
    wxTOCInfo info = ResetTable();
    info.m_optimiseLinks = optimise;
    return info;
}

// The target of the section's first entry, collected as document 5; the changes made go to `changes`.
wxString FirstTarget(Section& section, bool optimise, int* changes = nullptr)
{
    ebNavMap map;
    wxTOCSectionScan scan = Scan(5, "Chapter");
    wxRichTextTableOfContentsProcessor::CollectSectionEntries(OptimisingTable(optimise), section.buffer, map,
                                                              scan);
    if (changes)
        *changes = scan.changes;
    return map.GetCount() > 0 ? map.GetItem(0).m_source : wxString();
}

} // namespace

TEST(TableOfContentsGenerationTest, OnlyBookmarkAndPictureObjectsStandForTheirPlace)
{
    wxRichTextSpecialObjectTemplates registry;
    registry.Add(new wxRichTextBookmarkObjectTemplate);
    registry.Add(new quobe::test::NoteTemplate("footnote"));

    // A note that happens to carry a bookmark link is not the heading's anchor; a bookmark object is.
    Section noted({{"Heading 1", "Rain"}});
    // The paragraph takes ownership of the inserted note. It stands before the text and the
    // bookmark object after it, so the collector has to pass over the first link it meets and
    // search on to the end.
    auto* note = new wxRichTextField("footnote", noted.Paragraph(0));
    note->GetProperties().SetProperty("object-name", wxString("footnote"));
    note->GetProperties().SetProperty("URL", wxString("bookmark:inTheNote"));
    noted.Paragraph(0)->InsertChild(note, noted.Paragraph(0)->GetChild(0));
    AppendBookmarkObject(&registry, noted.Paragraph(0), "rain");
    noted.buffer.UpdateRanges();
    ebNavMap map;
    wxTOCSectionScan scan = Scan(3, "Weather");
    EXPECT_EQ(1, Processor::CollectSectionEntries(ResetTable(), noted.buffer, map, scan));
    EXPECT_EQ("3,rain", map.GetItem(0).m_source);
    EXPECT_EQ(0, scan.changes);

    // A new bookmark passes over the note and lands in the text.
    Section plain({{"Heading 1", "Fog"}});
    auto* otherNote = new wxRichTextField("footnote", plain.Paragraph(0));
    otherNote->GetProperties().SetProperty("object-name", wxString("footnote"));
    plain.Paragraph(0)->InsertChild(otherNote, plain.Paragraph(0)->GetChild(0));
    plain.buffer.UpdateRanges();
    ebNavMap other;
    wxTOCSectionScan otherScan = Scan(4, "Weather");
    EXPECT_EQ(1, Processor::CollectSectionEntries(ResetTable(), plain.buffer, other, otherScan));
    EXPECT_EQ("4,auto_bookmark_0", other.GetItem(0).m_source);
    EXPECT_FALSE(otherNote->GetProperties().HasProperty("URL"));
    EXPECT_EQ("bookmark:auto_bookmark_0", plain.Paragraph(0)->GetChild(1)->GetAttributes().GetURL());
}

TEST(TableOfContentsGenerationTest, TheFirstEntryIsMovedToTheSectionsFirstContent)
{
    // The registry is handed to nobody in this test: that it exists is enough for the collector to
    // find the bookmark kind, so it has to outlive every block below.
    wxRichTextSpecialObjectTemplates registry;
    registry.Add(new wxRichTextBookmarkObjectTemplate);

    {
        SCOPED_TRACE("a bookmark object goes in front of the chapter title");
        TitledSection section;
        int changes = 0;
        // The heading gets auto_bookmark_0 first and the object in front of the title the next
        // number, and the entry points to the latter. The text gains two bookmarks while changes
        // is 1, so here it is not a count of bookmarks.
        EXPECT_EQ("5,auto_bookmark_1", FirstTarget(section, true, &changes));
        EXPECT_EQ(1, changes);
        wxRichTextObject* inserted = section.Paragraph(0)->GetChild(0);
        EXPECT_TRUE(IsSpecialObject(inserted, "bookmark"));
        EXPECT_EQ("bookmark:auto_bookmark_1", GetObjectURL(inserted));
        // The heading keeps its own bookmark.
        EXPECT_EQ("bookmark:auto_bookmark_0", section.FirstRunUrl(2));
    }
    {
        SCOPED_TRACE("an anchor the title already has is used");
        TitledSection section;
        section.Paragraph(0)->GetProperties().SetProperty("Id", wxString("chapter-one"));
        // The paragraph's Id serves as the target, so no object is inserted and the title keeps
        // its single child.
        EXPECT_EQ("5,chapter-one", FirstTarget(section, true));
        EXPECT_EQ(1u, section.Paragraph(0)->GetChildCount());
    }
    {
        SCOPED_TRACE("not asked for");
        TitledSection section;
        EXPECT_EQ("5,auto_bookmark_0", FirstTarget(section, false));
        EXPECT_EQ(1u, section.Paragraph(0)->GetChildCount());
    }
    {
        SCOPED_TRACE("only empty paragraphs before the heading");
        // An empty paragraph is not content to move to, so the entry stays with the heading's
        // bookmark.
        Section section({{"Normal", ""}, {"Heading 1", "Start"}});
        EXPECT_EQ("5,auto_bookmark_0", FirstTarget(section, true));
    }
}

TEST(TableOfContentsGenerationTest, WithoutTheBookmarkKindTheFirstEntryKeepsItsTarget)
{
    // A registry without the bookmark kind leaves nothing from which an object could be made, so
    // the entry keeps the heading's bookmark and the title paragraph is not touched.
    wxRichTextSpecialObjectTemplates empty;
    TitledSection section;
    EXPECT_EQ("5,auto_bookmark_0", FirstTarget(section, true));
    EXPECT_EQ(1u, section.Paragraph(0)->GetChildCount());
}
