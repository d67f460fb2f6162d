/*
 * Checks bookmarks from their link text to the output they are written to. A bookmark's name is
 * one part of the link in its URL property; wxRichTextLinkSpec takes the link apart and puts it
 * together, and the template draws the name from it for each kind of output. The writer passed to
 * the template remembers the names already written, so a test's results depend on the order of its
 * calls and on when it makes a new writer. Later tests put bookmark fields into paragraphs through
 * the registry, store and restore the buffer, and edit or delete them there.
 */
#include "richtextutils/MarkupNames.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "formats/wxRichTextODTHandler.h"
#include "formats/wxRichTextSSMLHandler.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include "RichTextFixtures.h"

#include <gtest/gtest.h>

namespace {

using quobe::test::ChildAt;

// One link text with the parts expected from it. In the cases below, parsed is true just where
// there is a target or a bookmark: "epubtype:noteref" does set its part, and yet Parse gives
// false.
struct LinkCase
{
    const char* text;
    const char* target;
    const char* bookmark;
    const char* epubType;
    const char* linkStyle;
    const char* characterStyle;
    bool parsed;
    const char* formatted;
};

TEST(LinkSpecTest, ParsesAndFormatsInAFixedOrder)
{
    // A piece counts as keyed just for the known keys. "doc:12AB,intro" has a colon too, but "doc"
    // is none of them, so the whole piece becomes the target.
    const LinkCase cases[] = {
        {"", "", "", "", "", "", false, ""},
        {"bookmark:intro", "", "intro", "", "", "", true, "bookmark:intro"},
        {"chapter2.html;bookmark:intro;linkstyle:Strong", "chapter2.html", "intro", "", "Strong", "", true,
         "chapter2.html;bookmark:intro;linkstyle:Strong"},
        // Parts come back in the fixed order, empty ones left out.
        {"charstyle:Em;linkstyle:L;epubtype:noteref;bookmark:b;x.html", "x.html", "b", "noteref", "L", "Em",
         true, "x.html;bookmark:b;epubtype:noteref;linkstyle:L;charstyle:Em"},
        {";;bookmark:;epubtype:;", "", "", "", "", "", false, ""},
        {"epubtype:noteref", "", "", "noteref", "", "", false, "epubtype:noteref"},
        {"doc:12AB,intro", "doc:12AB,intro", "", "", "", "", true, "doc:12AB,intro"},
        // Pieces without a key join the target again; the value is what follows the first colon.
        {"a;b;bookmark:x:y", "a;b", "x:y", "", "", "", true, "a;b;bookmark:x:y"},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.text);
        wxRichTextLinkSpec link;
        // Parse has to clear what was there before: the empty text expects an empty target, which
        // a leftover "stale" would break.
        link.SetTarget("stale");
        EXPECT_EQ(c.parsed, link.Parse(c.text));
        EXPECT_EQ(c.target, link.GetTarget());
        EXPECT_EQ(c.bookmark, link.GetBookmark());
        EXPECT_EQ(c.epubType, link.GetEpubType());
        EXPECT_EQ(c.linkStyle, link.GetLinkStyle());
        EXPECT_EQ(c.characterStyle, link.GetCharacterStyle());
        EXPECT_EQ(c.formatted, link.Format());
    }
}

TEST(LinkSpecTest, RenamingKeepsTheOtherParts)
{
    wxRichTextLinkSpec link("chapter2.html;bookmark:intro;linkstyle:Strong");
    link.SetBookmarkFromURL("start");
    EXPECT_EQ("chapter2.html;bookmark:start;linkstyle:Strong", link.Format());
    // Given a whole link, this takes over its bookmark alone: "end" replaces "start", while
    // "other.html" is dropped and the target stays "chapter2.html", as the last line shows.
    link.SetBookmarkFromURL("other.html;bookmark:end");
    EXPECT_EQ("end", link.GetBookmark());
    link.SetBookmarkFromURL("");
    EXPECT_EQ("chapter2.html;linkstyle:Strong", link.Format());
}

TEST(MarkupNamesTest, SafeNames)
{
    // Each unfit character becomes one underscore, and an escaped ampersand counts as one
    // character. In the case with "it's", the space and the quote after it give two in a row. A
    // name that starts with a digit or an underscore gets "a_" in front, and accented letters lose
    // their accent.
    const struct
    {
        const char* text;
        const char* safe;
    } cases[] = {
        {"intro", "intro"},     {"Intro-1_b", "Intro-1_b"}, {"2nd chapter", "a_2nd_chapter"},
        {"a&b", "a_b"},         {"a&amp;b", "a_b"},         {"say \"it's\"", "say__it_s_"},
        {"x.y/z:w", "x_y_z_w"}, {"_lead", "a__lead"},       {"caf\xC3\xA9 cr\xC3\xA8me", "cafe_creme"},
    };
    for (const auto& c : cases) {
        wxString text = wxString::FromUTF8(c.text);
        SCOPED_TRACE(c.text);
        // The text is changed in place. The result is true even where nothing had to change; the
        // empty text at the end gives false and stays empty.
        EXPECT_TRUE(MakeXMLSafeName(text));
        EXPECT_EQ(c.safe, text);
    }
    wxString empty;
    EXPECT_FALSE(MakeXMLSafeName(empty));
    EXPECT_EQ("", empty);
}

TEST(MarkupNamesTest, CheckNamesTheFirstBadCharacter)
{
    wxString message;
    // Checking is looser than rewriting: the leading digit passes here, while MakeXMLSafeName
    // would put "a_" in front of it.
    EXPECT_TRUE(CheckXMLSafeName("2nd-chapter_x", message));
    EXPECT_EQ("", message);
    EXPECT_FALSE(CheckXMLSafeName("my name.x", message));
    EXPECT_EQ("Sorry, ' ' is not allowed.", message);
    EXPECT_FALSE(CheckXMLSafeName("a.b", message));
    EXPECT_EQ("Sorry, '.' is not allowed.", message);
}

TEST(MarkupNamesTest, AttributeEscaping)
{
    EXPECT_EQ("a&amp;b &lt;c&gt; &quot;d&quot; 'e'", EscapeXmlAttribute("a&b <c> \"d\" 'e'"));
    // An ampersand is escaped whatever follows it, so text that is escaped already gets escaped
    // again. Callers have to pass raw text and do it once.
    EXPECT_EQ("&amp;amp;", EscapeXmlAttribute("&amp;"));
}

// Gives each test its own registry holding one bookmark template, along with a direct pointer to
// that template for calls that need no registry.
class BookmarkTest : public testing::Test
{
protected:
    BookmarkTest()
    {
        bookmarks = new wxRichTextBookmarkObjectTemplate;
        registry.Add(bookmarks);
    }

    // A bookmark with a link but no field in a document behind it, which is why the export tests
    // pass null for the object.
    wxRichTextSpecialObject Bookmark(const wxString& url)
    {
        wxRichTextSpecialObject special(bookmarks);
        special.SetProperty("URL", url);
        return special;
    }

    wxRichTextSpecialObjectTemplates registry;
    wxRichTextBookmarkObjectTemplate* bookmarks;
};

TEST_F(BookmarkTest, Identity)
{
    EXPECT_EQ("bookmark", bookmarks->GetName());
    EXPECT_EQ("Bookmark object", bookmarks->GetDisplayName());
    EXPECT_EQ("A bookmark that spans no content.", bookmarks->GetDescription());
    EXPECT_EQ("Bookmark", bookmarks->GetMenuLabel());
    EXPECT_EQ(wxColour(255, 255, 168), bookmarks->GetBackgroundColour());
    EXPECT_EQ(wxColour(255, 255, 168), bookmarks->GetDefaultAttributes().GetBackgroundColour());
    ASSERT_TRUE(bookmarks->GetBitmap().IsOk());
    EXPECT_EQ(wxSize(16, 16), bookmarks->GetBitmap().GetSize());

    const tlProperties& declared = bookmarks->GetDefaultProperties();
    ASSERT_EQ(1u, declared.GetCount());
    EXPECT_EQ("URL", declared.GetNth(0)->GetName());
    EXPECT_EQ("", declared.GetString("URL"));
    EXPECT_EQ("The bookmark.", declared.GetNth(0)->GetHelp());

    ASSERT_NE(nullptr, bookmarks->GetFieldType());
    EXPECT_EQ(static_cast<wxRichTextFieldType*>(bookmarks->GetFieldType()),
              wxRichTextBuffer::FindFieldType("bookmark"));

    const wxRichTextSpecialObject special = Bookmark("bookmark:x");
    // The flags do not depend on the kind of output asked about, be it a single bit or two
    // together, as in 17.
    for (int kind : {1, 2, 4, 8, 17})
        EXPECT_EQ(9, bookmarks->GetExportFlags(special, nullptr, kind));
    EXPECT_TRUE(bookmarks->CanExportHTML(special, nullptr));
    EXPECT_TRUE(bookmarks->CanExportODT(special, nullptr));
    EXPECT_FALSE(bookmarks->CanExportText(special, nullptr));
    EXPECT_TRUE(bookmarks->CanExportSSML(special, nullptr));
    // The start text is already a complete, closed element, so there is nothing left to write at
    // the end.
    EXPECT_EQ("", bookmarks->GetHTMLEnd(special, nullptr, 1));
    EXPECT_EQ("", bookmarks->GetODTEnd(special, nullptr, 4));

    std::unique_ptr<wxRichTextSpecialObjectTemplate> clone(bookmarks->Clone());
    EXPECT_NE(nullptr, dynamic_cast<wxRichTextBookmarkObjectTemplate*>(clone.get()));
    EXPECT_EQ("bookmark", clone->GetName());
    EXPECT_EQ(bookmarks->GetFieldType(), clone->GetFieldType());
}

TEST_F(BookmarkTest, HTMLAnchors)
{
    // In the contexts tried, 1 gives the anchor an id attribute and 2 a name attribute; adding 4
    // and 8 to 1 changes nothing. A link without a bookmark part, or no link at all, falls back to
    // "unknown_bookmark".
    const struct
    {
        const char* url;
        int context;
        const char* html;
    } cases[] = {
        {"bookmark:intro", 1, "<a id=\"intro\"></a>"},
        {"bookmark:intro", 2, "<a name=\"intro\"></a>"},
        {"bookmark:intro", 1 | 4 | 8, "<a id=\"intro\"></a>"},
        {"bookmark:2nd chapter", 1, "<a id=\"a_2nd_chapter\"></a>"},
        {"bookmark:2nd chapter", 2, "<a name=\"a_2nd_chapter\"></a>"},
        {"bookmark:a&b", 1, "<a id=\"a_b\"></a>"},
        {"x.html;linkstyle:S", 1, "<a id=\"unknown_bookmark\"></a>"},
        {"", 2, "<a name=\"unknown_bookmark\"></a>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // A new writer for each case. With a shared one, the second "intro" would give nothing,
        // since its identifier would count as written.
        wxRichTextHTMLAdvHandler writer;
        EXPECT_EQ(c.html, bookmarks->GetHTMLStart(Bookmark(c.url), nullptr, c.context, nullptr, &writer));
    }
}

TEST_F(BookmarkTest, EachIdentifierIsWrittenOncePerDocument)
{
    wxRichTextHTMLAdvHandler writer;
    EXPECT_EQ("<a id=\"intro\"></a>",
              bookmarks->GetHTMLStart(Bookmark("bookmark:intro"), nullptr, 1, nullptr, &writer));
    EXPECT_EQ("", bookmarks->GetHTMLStart(Bookmark("a.html;bookmark:intro"), nullptr, 1, nullptr, &writer));
    // Case matters; unnamed bookmarks share one anchor.
    EXPECT_EQ("<a id=\"Intro\"></a>",
              bookmarks->GetHTMLStart(Bookmark("bookmark:Intro"), nullptr, 1, nullptr, &writer));
    EXPECT_EQ("<a id=\"unknown_bookmark\"></a>",
              bookmarks->GetHTMLStart(Bookmark(""), nullptr, 1, nullptr, &writer));
    EXPECT_EQ("", bookmarks->GetHTMLStart(Bookmark("x.html"), nullptr, 1, nullptr, &writer));
    // An identifier another object wrote counts too.
    writer.AddWrittenId("taken");
    EXPECT_EQ("", bookmarks->GetHTMLStart(Bookmark("bookmark:taken"), nullptr, 1, nullptr, &writer));

    // Forgets the identifiers written so far, as a new document needs; without it "intro" would
    // stay suppressed.
    writer.ClearDocumentState();
    EXPECT_EQ("<a id=\"intro\"></a>",
              bookmarks->GetHTMLStart(Bookmark("bookmark:intro"), nullptr, 1, nullptr, &writer));
}

TEST_F(BookmarkTest, OpenDocumentBookmarks)
{
    wxRichTextODTHandler writer;
    // Unlike in the HTML anchor, the name is not rewritten here: the space and the leading digit
    // stay, and only the characters special to markup are escaped.
    EXPECT_EQ("<text:bookmark text:name=\"2nd chapter\"/>",
              bookmarks->GetODTStart(Bookmark("bookmark:2nd chapter"), nullptr, 4, nullptr, &writer));
    EXPECT_EQ("<text:bookmark text:name=\"a&amp;b &lt;&gt;&quot;\"/>",
              bookmarks->GetODTStart(Bookmark("bookmark:a&b <>\""), nullptr, 4, nullptr, &writer));
    // OpenDocument wants each name once in the content.
    EXPECT_EQ("", bookmarks->GetODTStart(Bookmark("bookmark:2nd chapter"), nullptr, 4, nullptr, &writer));
    EXPECT_EQ("",
              bookmarks->GetODTStart(Bookmark("a.html;bookmark:2nd chapter"), nullptr, 4, nullptr, &writer));

    // A name the writer put down itself (a paragraph's Id, a link's place) counts too; case matters.
    EXPECT_TRUE(writer.AddBookmarkName("intro"));
    EXPECT_FALSE(writer.AddBookmarkName("intro"));
    EXPECT_EQ("", bookmarks->GetODTStart(Bookmark("bookmark:intro"), nullptr, 4, nullptr, &writer));
    EXPECT_EQ("<text:bookmark text:name=\"Intro\"/>",
              bookmarks->GetODTStart(Bookmark("bookmark:Intro"), nullptr, 4, nullptr, &writer));
    // A bookmark without a name has no substitute here. Its empty name is written once and then
    // counts as taken like any other.
    EXPECT_EQ("<text:bookmark text:name=\"\"/>",
              bookmarks->GetODTStart(Bookmark(""), nullptr, 4, nullptr, &writer));
    EXPECT_EQ("", bookmarks->GetODTStart(Bookmark("x.html"), nullptr, 4, nullptr, &writer));
}

TEST_F(BookmarkTest, SpeechMarks)
{
    const struct
    {
        int mode;
        const char* first;
    } cases[] = {
        {wxRichTextSSMLHandler::ModeSSML, "<mark name=\"a_2nd_chapter\"/>"},
        {wxRichTextSSMLHandler::ModeSAPI, "<bookmark mark=\"a_2nd_chapter\"/>"},
        {wxRichTextSSMLHandler::ModePlainText, ""},
        {wxRichTextSSMLHandler::ModeAppleCommands, ""},
    };
    // One writer for each dialect, used twice. Plain text and Apple commands get no mark, so the
    // first call gives nothing there, yet it records the name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        wxRichTextSSMLHandler writer;
        writer.SetMode(c.mode);
        EXPECT_EQ(c.first,
                  bookmarks->GetSSMLStart(Bookmark("bookmark:2nd chapter"), nullptr, 8, nullptr, &writer));
        // The name counts as written whatever the dialect.
        EXPECT_TRUE(writer.HasWrittenId("a_2nd_chapter"));
        EXPECT_EQ("",
                  bookmarks->GetSSMLStart(Bookmark("bookmark:2nd chapter"), nullptr, 8, nullptr, &writer));
    }
    // A writer whose mode was not set writes the same mark element as in the SSML mode.
    wxRichTextSSMLHandler writer;
    EXPECT_EQ("<mark name=\"a_b\"/>",
              bookmarks->GetSSMLStart(Bookmark("bookmark:a&b"), nullptr, 8, nullptr, &writer));
    EXPECT_EQ("<mark name=\"unknown_bookmark\"/>",
              bookmarks->GetSSMLStart(Bookmark(""), nullptr, 8, nullptr, &writer));
}

TEST_F(BookmarkTest, NamesAndLabels)
{
    wxArrayString names;
    EXPECT_FALSE(bookmarks->GetBookmarks(Bookmark("x.html;linkstyle:S"), names));
    EXPECT_TRUE(names.IsEmpty());
    // Names are added to the array, not put in place of what it holds, so that one array can
    // gather the bookmarks of a whole buffer, as FindBookmarks does.
    EXPECT_TRUE(bookmarks->GetBookmarks(Bookmark("x.html;bookmark:b1"), names));
    EXPECT_TRUE(bookmarks->GetBookmarks(Bookmark("bookmark:b2"), names));
    ASSERT_EQ(2u, names.GetCount());
    EXPECT_EQ("b1", names[0]);
    EXPECT_EQ("b2", names[1]);

    wxRichTextSpecialObject special = Bookmark("x.html;bookmark:b1;linkstyle:S");
    bookmarks->UpdateLabel(special);
    EXPECT_EQ("b1", special.GetProperty("FieldValueLabel"));
    special.SetProperty("URL", "x.html");
    // Without a bookmark the label is emptied but the property stays, so a label from the earlier
    // link does not linger.
    bookmarks->UpdateLabel(special);
    EXPECT_EQ("", special.GetProperty("FieldValueLabel"));
    EXPECT_NE(nullptr, special.GetProperties().FindProperty("FieldValueLabel"));
}

TEST_F(BookmarkTest, RegistryOperationsMakeBookmarks)
{
    wxRichTextBuffer buffer;
    buffer.AddParagraph("Text");
    auto* paragraph = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
    wxRichTextObject* text = paragraph->GetChild(0);

    wxRichTextObject* appended = AppendBookmarkObject(&registry, paragraph, "2nd chapter&x");
    ASSERT_NE(nullptr, appended);
    EXPECT_EQ(appended, paragraph->GetChild(1));
    // Goes in before the text: the new bookmark is child 0, the text moves to 1 and the appended
    // bookmark to 2.
    wxRichTextObject* inserted = InsertBookmarkObject(&registry, paragraph, "start", text);
    ASSERT_NE(nullptr, inserted);
    EXPECT_EQ(inserted, paragraph->GetChild(0));
    EXPECT_EQ(text, paragraph->GetChild(1));

    // The name is kept exactly as given; only appended bookmarks are labelled.
    EXPECT_EQ("bookmark:2nd chapter&x", appended->GetProperties().GetPropertyString("URL"));
    EXPECT_EQ("2nd chapter&x", appended->GetProperties().GetPropertyString("FieldValueLabel"));
    EXPECT_EQ("bookmark:start", inserted->GetProperties().GetPropertyString("URL"));
    EXPECT_FALSE(inserted->GetProperties().HasProperty("FieldValueLabel"));
    EXPECT_TRUE(IsSpecialObject(appended, "bookmark"));
    EXPECT_TRUE(IsSpecialObject(inserted, "bookmark"));
    EXPECT_EQ("bookmark", wxDynamicCast(inserted, wxRichTextField)->GetFieldType());

    wxRichTextSpecialObjectTemplates empty;
    // Without a registered bookmark template, or without a registry, nothing is made and the
    // paragraph is left as it was; the count of 3 at the end confirms it.
    EXPECT_EQ(nullptr, AppendBookmarkObject(&empty, paragraph, "x"));
    EXPECT_EQ(nullptr, InsertBookmarkObject(&empty, paragraph, "x", text));
    EXPECT_EQ(nullptr, AppendBookmarkObject(nullptr, paragraph, "x"));
    EXPECT_EQ(nullptr, InsertBookmarkObject(nullptr, paragraph, "x", text));
    EXPECT_EQ(3u, paragraph->GetChildCount());
}

// The names of the bookmarks in the buffer, in document order.
wxArrayString FindBookmarks(wxRichTextBuffer& buffer, wxRichTextSpecialObjectTemplate* bookmarks)
{
    wxArrayString names;
    for (size_t p = 0; p < buffer.GetChildCount(); ++p) {
        auto* paragraph = wxDynamicCast(buffer.GetChild(p), wxRichTextParagraph);
        // The paragraph is null for a child of another kind, and the test in the loop condition
        // then skips it.
        for (size_t i = 0; paragraph && i < paragraph->GetChildCount(); ++i) {
            wxRichTextObject* child = paragraph->GetChild(i);
            if (IsSpecialObject(child, "bookmark"))
                bookmarks->GetBookmarks(wxRichTextSpecialObject(bookmarks, child), names);
        }
    }
    return names;
}

bool RoundTrip(wxRichTextBuffer& buffer, wxRichTextBuffer& restored)
{
    wxRichTextBinaryStorage storage;
    return storage.Store(&buffer, false) && storage.Restore(&restored, false);
}

TEST_F(BookmarkTest, BookmarksLiveThroughTheBinaryForm)
{
    wxRichTextBuffer buffer;
    buffer.AddParagraph("First");
    buffer.AddParagraph("Second");
    auto* first = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
    auto* second = wxDynamicCast(buffer.GetChild(1), wxRichTextParagraph);
    ASSERT_NE(nullptr, InsertBookmarkObject(&registry, first, "start", first->GetChild(0)));
    ASSERT_NE(nullptr, AppendBookmarkObject(&registry, second, wxString::FromUTF8("caf\xC3\xA9 & co")));
    // Children were added straight to the paragraphs, so the buffer's text positions have to be
    // worked out again before it is stored.
    buffer.UpdateRanges();

    wxRichTextBuffer restored;
    ASSERT_TRUE(RoundTrip(buffer, restored));
    ASSERT_EQ(2u, restored.GetChildCount());
    for (size_t p = 0; p < 2; ++p) {
        auto* original = wxDynamicCast(buffer.GetChild(p), wxRichTextParagraph);
        auto* copy = wxDynamicCast(restored.GetChild(p), wxRichTextParagraph);
        ASSERT_EQ(original->GetChildCount(), copy->GetChildCount());
        for (size_t i = 0; i < original->GetChildCount(); ++i)
            EXPECT_TRUE(original->GetChild(i)->GetProperties() == copy->GetChild(i)->GetProperties());
    }
    wxArrayString names = FindBookmarks(restored, bookmarks);
    ASSERT_EQ(2u, names.GetCount());
    EXPECT_EQ("start", names[0]);
    EXPECT_EQ(wxString::FromUTF8("caf\xC3\xA9 & co"), names[1]);

    // Edited in place: renamed, keeping the link's other parts.
    wxRichTextObject* field = ChildAt(restored.GetChild(0), 0);
    wxRichTextSpecialObject special(bookmarks, field);
    // Gives the link a target and a style first, so that the check after the second round trip
    // shows the rename left both alone.
    special.SetProperty("URL", "x.html;bookmark:start;linkstyle:S");
    wxRichTextLinkSpec link(special.GetProperty("URL"));
    link.SetBookmarkFromURL("opening");
    special.SetProperty("URL", link.Format());
    bookmarks->UpdateLabel(special);
    // Puts the changed properties back in the field; the link and label were edited on the special
    // object.
    ASSERT_TRUE(special.StoreInObject(field, false));

    // And the other one deleted.
    auto* secondCopy = wxDynamicCast(restored.GetChild(1), wxRichTextParagraph);
    // Child 0 is the text and child 1 the bookmark. The true deletes the object as well as
    // unlinking it.
    secondCopy->RemoveChild(secondCopy->GetChild(1), true);
    restored.UpdateRanges();

    wxRichTextBuffer again;
    ASSERT_TRUE(RoundTrip(restored, again));
    names = FindBookmarks(again, bookmarks);
    ASSERT_EQ(1u, names.GetCount());
    EXPECT_EQ("opening", names[0]);
    wxRichTextObject* edited = ChildAt(again.GetChild(0), 0);
    EXPECT_EQ("x.html;bookmark:opening;linkstyle:S", edited->GetProperties().GetPropertyString("URL"));
    EXPECT_EQ("opening", edited->GetProperties().GetPropertyString("FieldValueLabel"));
    EXPECT_EQ(1u, wxDynamicCast(again.GetChild(1), wxRichTextParagraph)->GetChildCount());
}

TEST_F(BookmarkTest, MissingOrMalformedPropertiesReadAsDefaults)
{
    wxRichTextBuffer buffer;
    buffer.AddParagraph("Text");
    auto* paragraph = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
    // A bookmark without any property of its own, and one whose link holds only separators and keys.
    auto* bare = new wxRichTextField("bookmark", paragraph);
    bare->GetProperties().SetProperty("object-name", wxString("bookmark"));
    paragraph->AppendChild(bare);
    auto* malformed = new wxRichTextField("bookmark", paragraph);
    malformed->GetProperties().SetProperty("object-name", wxString("bookmark"));
    // A key with nothing after it, a colon with nothing before it and a key without a colon: none
    // yields a name.
    malformed->GetProperties().SetProperty("URL", wxString(";;bookmark:;:;linkstyle"));
    paragraph->AppendChild(malformed);
    buffer.UpdateRanges();

    wxRichTextBuffer restored;
    ASSERT_TRUE(RoundTrip(buffer, restored));
    for (size_t i : {1u, 2u}) {
        SCOPED_TRACE(i);
        wxRichTextObject* field = ChildAt(restored.GetChild(0), i);
        ASSERT_TRUE(IsSpecialObject(field, "bookmark"));
        const wxRichTextSpecialObject special(bookmarks, field);
        EXPECT_TRUE(special.IsValid());
        // Both fields read as unnamed and get the shared fallback anchor. The writer is new on
        // each pass, or the second would give nothing.
        EXPECT_EQ("", wxRichTextBookmarkObjectTemplate::GetBookmarkName(special));
        wxRichTextHTMLAdvHandler writer;
        EXPECT_EQ("<a id=\"unknown_bookmark\"></a>",
                  bookmarks->GetHTMLStart(special, field, 1, nullptr, &writer));
        wxArrayString names;
        EXPECT_FALSE(bookmarks->GetBookmarks(special, names));
    }
    EXPECT_EQ("", wxRichTextSpecialObject(bookmarks, ChildAt(restored.GetChild(0), 1)).GetProperty("URL"));
}

} // namespace
