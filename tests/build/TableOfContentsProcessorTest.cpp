#include "build/wxRichTextTableOfContentsProcessor.h"

#include <gtest/gtest.h>

#include <wx/richtext/richtextbuffer.h>

namespace {

using Processor = wxRichTextTableOfContentsProcessor;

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
        long id = -99;
        wxString bookmark = "untouched";
        EXPECT_EQ(c.ok, Processor::ParseDocumentLinkTarget(c.target, id, bookmark)) << c.target;
        EXPECT_EQ(c.id, id) << c.target;
        EXPECT_EQ(c.bookmark, bookmark) << c.target;
    }
    EXPECT_EQ("42", Processor::MakeDocumentLinkTarget(42, ""));
    EXPECT_EQ("42,auto_bookmark_1", Processor::MakeDocumentLinkTarget(42, "auto_bookmark_1"));
}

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
