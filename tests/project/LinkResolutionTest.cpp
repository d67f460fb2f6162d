// Imported file-relative links turned into document links, the bookmarks a build records, and the
// rewriting of links when documents get new ids or bookmarks move.

#include "project/ebNavMap.h"
#include "project/qbLinkResolutionContext.h"
#include "richtextutils/wxRichTextLinkSpec.h"

#include <wx/richtext/richtextbuffer.h>

#include <gtest/gtest.h>

namespace {

// One paragraph per call; each span may carry a link and an "Id".
class Page
{
public:
    // Emptied at the start, so the buffer holds only the paragraphs a test appends and the counts
    // the tests expect depend on nothing else.
    Page() { m_buffer.DeleteChildren(); }

    wxRichTextParagraph* Paragraph()
    {
        // The buffer owns the paragraph once it is appended and deletes it with its other
        // children, so the pointer returned is good only while the Page lives.
        auto* paragraph = new wxRichTextParagraph(&m_buffer);
        m_buffer.AppendChild(paragraph);
        return paragraph;
    }
    // An empty url or id leaves the attribute or property unset rather than set to an empty
    // string. Tests that ask for HasURL or HasProperty rely on that difference.
    wxRichTextPlainText* Span(wxRichTextParagraph* paragraph, const wxString& url,
                              const wxString& id = wxString())
    {
        auto* text = new wxRichTextPlainText("text", paragraph);
        if (!url.empty())
            text->GetAttributes().SetURL(url);
        if (!id.empty())
            text->GetProperties().SetProperty("Id", id);
        paragraph->AppendChild(text);
        return text;
    }
    // Puts the span in a new paragraph of its own, so a test can remove one span by removing its
    // parent without touching the others.
    wxRichTextPlainText* Span(const wxString& url, const wxString& id = wxString())
    {
        return Span(Paragraph(), url, id);
    }

    wxRichTextBuffer m_buffer;
};

wxString Url(wxRichTextObject* object)
{
    return GetObjectURL(object);
}

// Registers two pages that share the bookmark name "intro" and checks which id each form of key
// finds. The qualified keys "ch1.html#intro" and "ch2.html#intro" stay apart, whereas the bare
// "intro" keeps the first document, 3, and "global#" follows the latest, 7.
TEST(LinkResolutionContextTest, TargetsOfDocumentsAndBookmarks)
{
    qbLinkResolutionContext context;
    Page first;
    first.Span("", "intro");
    first.Span("#x;bookmark:note");
    Page second;
    second.Span("", "intro");

    // The count covers the file itself as well as its bookmarks: ch1.html, "intro" and "note" make
    // 3. A bookmark is picked up from an "Id" property or from the ";bookmark:" part of a link.
    EXPECT_EQ(3, context.AddDocumentTargets(first.m_buffer, "ch1.html", 3));
    EXPECT_EQ(2, context.AddDocumentTargets(second.m_buffer, "ch2.html", 7));
    const struct
    {
        const char* key;
        int id;
    } expected[] = {{"ch1.html", 3},       {"ch2.html", 7}, {"intro", 3},         {"ch1.html#intro", 3},
                    {"ch2.html#intro", 7}, {"global#", 7},  {"ch1.html#note", 3}, {"nothing", -1}};
    // The key is streamed into the message because the rows share one assertion. An unknown key
    // gives -1, not an error.
    for (const auto& row : expected)
        EXPECT_EQ(row.id, context.FindTarget(row.key)) << row.key;
    // This lookup goes by document id and bookmark together, so the same name in two documents
    // gives two files. An unknown pair gives an empty string.
    EXPECT_EQ("ch1.html", context.GetBookmarkFileName(3, "intro"));
    EXPECT_EQ("ch2.html", context.GetBookmarkFileName(7, "intro"));
    EXPECT_EQ("", context.GetBookmarkFileName(7, "other"));

    // Without a file name the context's name, else "global", stands for the document.
    qbLinkResolutionContext unnamed;
    Page page;
    page.Span("", "p1");
    EXPECT_EQ(2, unnamed.AddDocumentTargets(page.m_buffer, "", 9));
    EXPECT_EQ(9, unnamed.FindTarget("global#p1"));
    EXPECT_EQ(-1, unnamed.FindTarget(""));
    // The name counts for targets added after it is set, so the page is added again, now with id
    // 10, before "book" is looked up.
    unnamed.SetName("book");
    unnamed.AddDocumentTargets(page.m_buffer, "", 10);
    EXPECT_EQ(10, unnamed.FindTarget("book"));
    EXPECT_EQ(10, unnamed.FindTarget("book#p1"));

    // Clearing has to empty both the targets and the record of bookmark file names, hence one
    // check of each.
    context.Clear();
    EXPECT_EQ(-1, context.FindTarget("ch1.html"));
    EXPECT_EQ("", context.GetBookmarkFileName(3, "intro"));
}

// Chapter 2 is registered as 12 and chapter 1 as 4, then a page of links is resolved as if it were
// ch1.html. Directories are ignored, so "c:/book/chapter2.html#intro" finds 12, and a trailing
// ";linkstyle:" part survives. "#top" is looked up in the page's own file and finds 4. Web, mail
// and existing "doc:" links are neither counted nor changed.
TEST(LinkResolutionContextTest, ImportedLinksBecomeDocumentLinks)
{
    qbLinkResolutionContext context;
    Page chapter2;
    chapter2.Span("", "intro");
    // The file part in this Id names a file that was never registered. It is what lets
    // "other.html#deep" below find document 12 by the bookmark alone.
    chapter2.Span("", "ch9.html#deep");
    context.AddDocumentTargets(chapter2.m_buffer, "chapter2.html", 12);
    Page chapter1;
    chapter1.Span("", "top");
    context.AddDocumentTargets(chapter1.m_buffer, "ch1.html", 4);

    const struct
    {
        const char* link;
        const char* expected;
        int counted;
        // Whether the object's link was rewritten: an internal link that resolves nowhere is
        // counted yet left as it was.
        int rewritten;
    } rows[] = {
        {"c:/book/chapter2.html#intro;linkstyle:Link", "doc:12,intro;linkstyle:Link", 1, 1},
        {"chapter2.html", "doc:12", 1, 1},
        {"missing.html", "missing.html", 1, 0},
        {"#top", "doc:4,top", 1, 1},
        // A bare bookmark name is no "global#" key: only names registered with a file part are.
        {"missing.html#intro", "missing.html#intro", 1, 0},
        {"other.html#deep", "doc:12,deep", 1, 1},
        {"mailto:someone@example.com", "mailto:someone@example.com", 0, 0},
        {"see http://example.com/a#b", "see http://example.com/a#b", 0, 0},
        {"doc:5,x", "doc:5,x", 0, 0},
        {"a&#38;b.html", "a&#38;b.html", 1, 0},
        {";bookmark:ch1.html#p3", "bookmark:p3", 1, 1},
    };
    Page page;
    std::vector<wxRichTextObject*> spans;
    for (const auto& row : rows)
        spans.push_back(page.Span(row.link));
    // An Id that carries a file part is itself rewritten, to "p3". It is no link, so it is kept
    // out of the rows.
    wxRichTextObject* identified = page.Span("", "ch1.html#p3");

    // Both totals start at 1 for the Id of the identified span. With the rows added they come to 9
    // counted and 6 rewritten.
    int expectedCount = 1;
    int expectedRewritten = 1;
    for (const auto& row : rows) {
        expectedCount += row.counted;
        expectedRewritten += row.rewritten;
    }
    int rewritten = 0;
    EXPECT_EQ(expectedCount, context.ResolveLinks(page.m_buffer, "ch1.html", &rewritten));
    EXPECT_EQ(expectedRewritten, rewritten);
    for (size_t i = 0; i < WXSIZEOF(rows); ++i)
        EXPECT_EQ(rows[i].expected, Url(spans[i])) << rows[i].link;
    EXPECT_EQ("p3", identified->GetProperties().GetPropertyString("Id"));

    // Once resolved, a second pass meets the unresolved links again and rewrites nothing.
    rewritten = 0;
    EXPECT_GT(context.ResolveLinks(page.m_buffer, "ch1.html", &rewritten), 0);
    EXPECT_EQ(0, rewritten);

    // An anchor alone in a document without a file name goes through "global#".
    qbLinkResolutionContext global;
    Page target;
    target.Span("", "intro");
    global.AddDocumentTargets(target.m_buffer, "", 21);
    Page source;
    wxRichTextObject* link = source.Span("#intro");
    // The third argument may be left out when the number of rewritten links is not wanted.
    EXPECT_EQ(1, global.ResolveLinks(source.m_buffer, ""));
    EXPECT_EQ("doc:21,intro", Url(link));
}

// Collects the bookmarks of document 3 that something refers to, then strips the others from its
// text. References come from links, from a footnote object's DocId2 and Bookmark2 properties, and
// from a key set directly.
TEST(LinkResolutionContextTest, UnusedBookmarksAreStripped)
{
    qbLinkResolutionContext context;
    Page referencing;
    referencing.Span("doc:3,kept");
    referencing.Span("doc:3");
    wxRichTextObject* note = referencing.Span("");
    note->GetProperties().SetProperty("object-name", wxString("footnote"));
    note->GetProperties().SetProperty("DocId2", wxString("3"));
    note->GetProperties().SetProperty("Bookmark2", wxString("note1"));
    EXPECT_EQ(2, context.AddReferencedTargets(referencing.m_buffer, 1, 1));
    EXPECT_EQ(1, context.AddReferencedTargets(referencing.m_buffer, 1, 1));
    // The key has the form of a link target, document id, comma, bookmark. Setting it keeps
    // "fromcontents" although no link on the referencing page names it.
    context.SetTarget("3,fromcontents", 1);

    Page document;
    wxRichTextParagraph* keptParagraph = document.Paragraph();
    keptParagraph->GetProperties().SetProperty("Id", wxString("kept"));
    wxRichTextParagraph* unusedParagraph = document.Paragraph();
    unusedParagraph->GetProperties().SetProperty("Id", wxString("unused"));
    wxRichTextObject* noteAnchor = document.Span("http://example.com;bookmark:note1");
    wxRichTextObject* contentsAnchor = document.Span(";bookmark:fromcontents");
    wxRichTextObject* unusedSpan = document.Span("http://example.com;bookmark:old;linkstyle:Link");
    wxRichTextObject* bareSpan = document.Span(";bookmark:gone");
    wxRichTextObject* bookmarkObject = document.Span(";bookmark:lonely");
    bookmarkObject->GetProperties().SetProperty("object-name", wxString("bookmark"));

    // The three removed are the "unused" paragraph Id and the bookmarks "old" and "gone". "lonely"
    // has no reference either, but stays because its object-name property marks the object as a
    // bookmark.
    EXPECT_EQ(3, context.StripUnusedBookmarks(document.m_buffer, 3));
    EXPECT_EQ("kept", keptParagraph->GetProperties().GetPropertyString("Id"));
    EXPECT_FALSE(unusedParagraph->GetProperties().HasProperty("Id"));
    EXPECT_EQ("http://example.com;bookmark:note1", Url(noteAnchor));
    EXPECT_EQ(";bookmark:fromcontents", Url(contentsAnchor));
    // Only the bookmark part is cut out; the address before it and the link style after it are
    // kept.
    EXPECT_EQ("http://example.com;linkstyle:Link", Url(unusedSpan));
    // When the bookmark was all the link held, the URL attribute goes as well, rather than staying
    // behind empty.
    EXPECT_FALSE(bareSpan->GetAttributes().HasURL());
    EXPECT_EQ(";bookmark:lonely", Url(bookmarkObject));
}

// The steps share one page and each builds on the links the previous one left, so their order
// matters.
TEST(DocumentLinkRewritingTest, NewIdsAndMovedBookmarks)
{
    Page page;
    wxRichTextObject* whole = page.Span("doc:7;linkstyle:Link");
    wxRichTextObject* moved = page.Span("doc:7,b");
    wxRichTextObject* stayed = page.Span("doc:7,c");
    wxRichTextObject* other = page.Span("doc:8,b");
    wxRichTextObject* broken = page.Span("doc:x7,b");

    wxArrayString movedBookmarks;
    movedBookmarks.Add("b");
    // Moves links from document 7 to 3. The link to the whole document and the one to the listed
    // bookmark "b" follow, which makes 2; "c" is not listed and stays with 7.
    EXPECT_EQ(2, RetargetDocumentLinks(page.m_buffer, movedBookmarks, 7, 3));
    EXPECT_EQ("doc:3;linkstyle:Link", Url(whole));
    EXPECT_EQ("doc:3,b", Url(moved));
    EXPECT_EQ("doc:7,c", Url(stayed));
    EXPECT_EQ("doc:8,b", Url(other));
    // A split leaves the start where it was: only the moved bookmark's links follow.
    wxRichTextObject* start = page.Span("doc:8");
    EXPECT_EQ(1, RetargetDocumentLinks(page.m_buffer, movedBookmarks, 8, 9, false));
    EXPECT_EQ("doc:8", Url(start));
    EXPECT_EQ("doc:9,b", Url(other));
    // Deletes the paragraph together with the span, so start must not be used from here on. Left
    // in place, its "doc:8" would be remapped too and the count below would be 3.
    page.m_buffer.RemoveChild(start->GetParent(), true);
    // Puts the "b" link back from 9 to 8, so that the remapping below finds it under an id in its
    // list.
    RetargetDocumentLinks(page.m_buffer, movedBookmarks, 9, 8);

    // The two arrays are parallel: the id at one index in oldIds becomes the id at the same index
    // in newIds.
    wxArrayLong oldIds;
    wxArrayLong newIds;
    oldIds.Add(7);
    newIds.Add(70);
    oldIds.Add(8);
    newIds.Add(80);
    // Only 7 and 8 are listed, so "doc:7,c" and "doc:8,b" change. "doc:3" is not in the list, and
    // "doc:x7,b" has no numeric id to match.
    EXPECT_EQ(2, RemapDocumentLinks(page.m_buffer, oldIds, newIds));
    EXPECT_EQ("doc:3;linkstyle:Link", Url(whole));
    EXPECT_EQ("doc:70,c", Url(stayed));
    EXPECT_EQ("doc:80,b", Url(other));
    EXPECT_EQ("doc:x7,b", Url(broken));

    // Without a bookmark the comma is left out too.
    EXPECT_EQ("12", FormatDocumentLinkTarget(12, ""));
    EXPECT_EQ("12,intro", FormatDocumentLinkTarget(12, "intro"));
}

} // namespace
