/*
 * Checks the walks that list what a rich text buffer holds: bookmark names and ids, link targets,
 * HTML elements and computed fields, each with optional texts and with objects or addresses. The
 * fixture registers the object kinds and its helpers build paragraphs child by child; ranges must
 * be updated before a walk, since places are reported as ranges. Notes store their content as text
 * in a property, so a walk reads a temporary copy and reports the note as the enclosing place. The
 * remaining tests cover removing automatic bookmarks, reading and writing links, paragraph
 * anchors, field values, and paragraphs styled from a sheet.
 */
#include "richtextutils/BufferWalkers.h"
#include "richtextutils/MarkupNames.h"
#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/StyledParagraphs.h"
#include "richtextutils/templates/wxRichTextMultiPurposeFieldTemplate.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include "ElementFixtures.h"
#include "SpecialObjectFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using quobe::test::ElementRegistries;
using quobe::test::MakeElementObject;
using quobe::test::NoteTemplate;

// An escape character of 0 turns escaping off, so a value that itself held '|' could not be told
// from two values. Empty values keep their slot between the bars.
wxString Joined(const wxArrayString& values)
{
    return wxJoin(values, '|', 0);
}

// Turns an address into child indices from the container downwards: {0, 1} is the second child of
// the first paragraph. The cast just gives access to the array, which is copied and not changed.
std::vector<int> Path(const wxRichTextObjectAddress& address)
{
    const wxArrayInt& indices = const_cast<wxRichTextObjectAddress&>(address).GetAddress();
    return std::vector<int>(indices.begin(), indices.end());
}

// Gives each test a fresh buffer and a registry with three kinds: bookmarks, notes and HTML
// elements. A test that needs more kinds adds them before it walks the buffer. After building
// paragraphs the test has to call UpdateRanges itself, as the helpers for the buffer's own
// paragraphs do not.
class BufferWalkersTest : public ::testing::Test
{
protected:
    BufferWalkersTest()
    {
        registry.Add(new wxRichTextBookmarkObjectTemplate);
        registry.Add(new NoteTemplate("footnote"));
        registry.Add(new wxRichTextHTMLElementTemplate);
    }

    // Takes the container as a parameter so that it serves the fixture's buffer, a local buffer
    // and the content of a note alike. The container owns the paragraph once it is appended.
    wxRichTextParagraph* Paragraph(wxRichTextParagraphLayoutBox& container)
    {
        auto* paragraph = new wxRichTextParagraph(&container);
        container.AppendChild(paragraph);
        return paragraph;
    }

    static wxRichTextPlainText* Text(wxRichTextParagraph* paragraph, const wxString& text,
                                     const wxString& url = wxString())
    {
        wxRichTextAttr attributes;
        // Setting a URL, even an empty one, would mark the run as having the attribute, so it is
        // left out when no link is wanted.
        if (!url.empty())
            attributes.SetURL(url);
        auto* run = new wxRichTextPlainText(text, paragraph, &attributes);
        paragraph->AppendChild(run);
        return run;
    }

    wxRichTextObject* Bookmark(wxRichTextParagraph* paragraph, const wxString& name)
    {
        return AppendBookmarkObject(&registry, paragraph, name);
    }

    // A note whose content the function fills.
    static wxRichTextField* Note(wxRichTextParagraph* paragraph,
                                 const std::function<void(wxRichTextParagraphLayoutBox&)>& fill)
    {
        // The content is built in a local info, turned into stored text and put into the field's
        // properties. The objects made by the function are gone on return, so a test cannot hold
        // on to them and can refer just to the returned field.
        wxRichTextBufferObjectInfo info;
        fill(info.GetContent());
        info.GetContent().UpdateRanges();
        wxRichTextSpecialObject special;
        special.SetTemplateName("footnote");
        StoreSpecialObjectContent(info, special);
        auto* field = new wxRichTextField("footnote", paragraph);
        paragraph->AppendChild(field);
        special.StoreInObject(field, true);
        return field;
    }

    // Declared before the buffer, so it is constructed first and destroyed last.
    wxRichTextSpecialObjectTemplates registry;
    wxRichTextBuffer buffer;
};

TEST_F(BufferWalkersTest, NamesAreBookmarksAndIdsWithTheTextAroundThem)
{
    wxRichTextParagraph* first = Paragraph(buffer);
    Text(first, "Chapter ");
    Bookmark(first, "top");
    Text(first, "  one ");
    wxRichTextParagraph* second = Paragraph(buffer);
    // A paragraph's "Id" counts as a name of its own and is listed before the names found inside
    // the paragraph, hence "intro" before "caption".
    second->GetProperties().SetProperty("Id", wxString("intro"));
    Text(second, "See");
    second->AppendChild(new wxRichTextImage(second));
    // The bookmark part of a run's URL is a name too: the run is listed as "caption", while the
    // file part "pic.html" plays no role in this walk.
    Text(second, "picture", "pic.html;bookmark:caption");
    wxRichTextParagraph* third = Paragraph(buffer);
    Text(third, "Last words ");
    Bookmark(third, "end");
    buffer.UpdateRanges();

    wxArrayString names;
    wxArrayString texts;
    wxRichTextObjectPtrArray objects;
    EXPECT_TRUE(CollectBufferObjects(&buffer, names, texts, true, &objects));
    EXPECT_EQ("top|intro|caption|end", Joined(names));
    // A bookmark shows what follows it, or what precedes it at the end of its paragraph; an "Id" of a
    // paragraph shows the paragraph with a blank for the picture.
    EXPECT_EQ("one|See picture|picture|Last words", Joined(texts));
    ASSERT_EQ(4u, objects.GetCount());
    EXPECT_EQ(first->GetChild(1), objects[0]);
    EXPECT_EQ(second, objects[1]);
    EXPECT_EQ(second->GetChild(2), objects[2]);

    wxArrayString withoutTexts;
    wxArrayString none;
    // With false for the texts, the second array stays empty while the names are still collected,
    // so the two arrays must not be indexed together in that case.
    CollectBufferObjects(&buffer, withoutTexts, none, false);
    EXPECT_EQ(4u, withoutTexts.GetCount());
    EXPECT_TRUE(none.empty());
}

TEST_F(BufferWalkersTest, DuplicateNamesAreCountedAndListedOnlyWhenAllowed)
{
    wxRichTextParagraph* paragraph = Paragraph(buffer);
    Text(paragraph, "a");
    Bookmark(paragraph, "twice");
    Text(paragraph, "b");
    Bookmark(paragraph, "twice");
    Bookmark(paragraph, "once");
    buffer.UpdateRanges();

    for (bool allow : {true, false}) {
        SCOPED_TRACE(allow);
        // The lists are not empty at the start: names already there take part in the duplicate
        // check, and new entries are appended behind them.
        wxArrayString names;
        names.Add("once");
        wxArrayString texts;
        texts.Add("given");
        wxRichTextObjectPtrArray objects;
        int duplicates = 0;
        CollectBufferObjects(&buffer, names, texts, true, &objects, &duplicates, allow);
        // The names met are twice, twice, once. The second "twice" and the "once" that was given
        // beforehand make two duplicates, whether or not they are listed.
        EXPECT_EQ(2, duplicates);
        EXPECT_EQ(allow ? "once|twice|twice|once" : "once|twice", Joined(names));
        EXPECT_EQ(names.GetCount(), texts.GetCount());
        // The name given beforehand has no object, so objects lags one behind: 3 for 4 names when
        // duplicates are allowed, 1 for 2 when they are not. An index into names is therefore not
        // an index into objects here.
        EXPECT_EQ(names.GetCount() - 1, objects.GetCount());
    }
}

TEST_F(BufferWalkersTest, NoteContentComesRightAfterItsNoteWithTheNoteAsEnclosingPlace)
{
    wxRichTextParagraph* paragraph = Paragraph(buffer);
    Text(paragraph, "Before", "a.html");
    wxRichTextField* note = Note(paragraph, [](wxRichTextParagraphLayoutBox& content) {
        auto* inner = new wxRichTextParagraph(&content);
        content.AppendChild(inner);
        Text(inner, "see ");
        Text(inner, "source", "b.html;bookmark:noteMark");
    });
    // Set after the content was stored; the id sits beside the stored content in the field's
    // properties and names the note itself, not anything inside it.
    note->GetProperties().SetProperty("Id", wxString("note1"));
    Text(paragraph, "After", "c.html");
    buffer.UpdateRanges();

    wxArrayString targets;
    wxArrayString texts;
    wxRichTextObjectPlaces places;
    CollectLinkTargetsWithAddresses(&buffer, targets, texts, true, places);
    // A target is the file part alone: "b.html;bookmark:noteMark" gives "b.html", and the bookmark
    // part turns up in the list of names below.
    EXPECT_EQ("a.html|b.html|c.html", Joined(targets));
    EXPECT_EQ("Before|source|After", Joined(texts));
    ASSERT_EQ(3u, places.addresses.size());
    ASSERT_EQ(3u, places.enclosingRanges.size());
    // Top level: no enclosing place.
    EXPECT_TRUE(Path(places.enclosingAddresses[0]).empty());
    EXPECT_EQ(wxRichTextRange(-1, -1), places.enclosingRanges[0]);
    EXPECT_EQ(paragraph->GetChild(0)->GetRange(), places.ranges[0]);
    // In the note: its place inside the note's content, and the note's own place.
    EXPECT_EQ(Path(wxRichTextObjectAddress(&buffer, note)), Path(places.enclosingAddresses[1]));
    // The two paths are equal by coincidence. The enclosing one leads from the buffer to the note,
    // second child of the first paragraph; the other leads from the note's content to the run
    // "source", also a second child.
    EXPECT_EQ(std::vector<int>({0, 1}), Path(places.enclosingAddresses[1]));
    EXPECT_EQ(note->GetRange(), places.enclosingRanges[1]);
    EXPECT_EQ(std::vector<int>({0, 1}), Path(places.addresses[1]));
    // Positions count from the start of the note's content: "see " takes 0 to 3, so the six
    // characters of "source" take 4 to 9.
    EXPECT_EQ(wxRichTextRange(4, 9), places.ranges[1]);
    EXPECT_EQ(wxRichTextRange(-1, -1), places.enclosingRanges[2]);

    // Object lists get the note in place of objects that live only while the content is walked.
    wxArrayString plainTargets;
    wxArrayString noTexts;
    wxRichTextObjectPtrArray objects;
    CollectLinkTargets(&buffer, plainTargets, noTexts, false, &objects);
    ASSERT_EQ(3u, objects.GetCount());
    EXPECT_EQ(note, objects[1]);

    wxArrayString names;
    wxArrayString nameTexts;
    wxRichTextObjectPtrArray nameObjects;
    CollectBufferObjects(&buffer, names, nameTexts, true, &nameObjects);
    EXPECT_EQ("note1|noteMark", Joined(names));
    ASSERT_EQ(2u, nameObjects.GetCount());
    EXPECT_EQ(note, nameObjects[0]);
    // Unlike the list of link targets, the list of names has a null entry for a name inside a
    // note, so a caller must check before using the object.
    EXPECT_EQ(nullptr, nameObjects[1]);
}

TEST_F(BufferWalkersTest, ElementsAreStartTagsDescribedByTheirKnownProperties)
{
    ElementRegistries described;
    wxRichTextParagraph* paragraph = Paragraph(buffer);
    // The tag's spelling tells the parts apart: "<span" opens, "</span" closes and "wbr" stands
    // alone. The closing tag is not listed, and the name is given without the bracket.
    wxRichTextField* span = MakeElementObject("<span");
    span->GetProperties().SetProperty("Title", wxString("A \"quoted\" title"));
    span->GetProperties().SetProperty("Hidden", true);
    span->GetProperties().SetProperty("Private", wxString("not described"));
    span->GetProperties().SetProperty("Role", wxString());
    paragraph->AppendChild(span);
    Text(paragraph, "inside");
    paragraph->AppendChild(MakeElementObject("</span"));
    wxRichTextField* wbr = MakeElementObject("wbr");
    wbr->GetProperties().SetProperty("Hidden", false);
    wbr->GetProperties().SetProperty("Unknown", wxString("x"));
    paragraph->AppendChild(wbr);
    buffer.UpdateRanges();

    wxArrayString tags;
    wxArrayString descriptions;
    wxRichTextObjectPtrArray objects;
    CollectElements(&buffer, tags, descriptions, &objects);
    EXPECT_EQ("span|wbr", Joined(tags));
    ASSERT_EQ(2u, descriptions.GetCount());
    // "Private" is left out as unknown and "Role" because its value is empty; a true flag is shown
    // with its value. Quotes in the title are passed through as they are.
    EXPECT_EQ("Title: A \"quoted\" title; Hidden: true", descriptions[0]);
    // A flag that is false says nothing, and "Unknown" is not a described property, so the
    // description is empty, but the entry stays to keep both arrays in step.
    EXPECT_EQ("", descriptions[1]);
    EXPECT_EQ(wbr, objects[1]);

    wxArrayString placedTags;
    wxArrayString placedDescriptions;
    wxRichTextObjectPlaces places;
    CollectElementsWithAddresses(&buffer, placedTags, placedDescriptions, places);
    ASSERT_EQ(2u, places.addresses.size());
    // End tags are skipped in the list but still count as children: span 0, text 1, end tag 2, wbr
    // 3.
    EXPECT_EQ(std::vector<int>({0, 3}), Path(places.addresses[1]));
}

// A field kind that names itself, and one that only has a label.
class WordCountField : public wxRichTextMultiPurposeFieldTemplate
{
public:
    // This name is what a field's "object-name" property must hold to belong to this kind.
    WordCountField() { SetName("wordcount"); }
    wxRichTextSpecialObjectTemplate* Clone() const override { return new WordCountField(*this); }
    // Returning true makes this name the one that is listed. The "date" kind below does not
    // override the method and is listed under its display name.
    bool GetFieldNameAndDescription(const wxString&, wxString& name, wxString& description) const override
    {
        name = "Word count";
        description = "The number of words of the book.";
        return true;
    }
};

TEST_F(BufferWalkersTest, FieldsAreComputedFieldsByTheNameOfTheirKind)
{
    registry.Add(new WordCountField);
    auto* date = new wxRichTextMultiPurposeFieldTemplate;
    date->SetName("date");
    date->SetDisplayName("Date");
    registry.Add(date);
    // "object-name" ties the field to its kind, and "Field-Value" is the text that it shows
    // wherever a paragraph's text is collected.
    const auto field = [](wxRichTextParagraph* paragraph, const wxString& kind, const wxString& value) {
        auto* object = new wxRichTextField(kind, paragraph);
        object->GetProperties().SetProperty("object-name", kind);
        object->GetProperties().SetProperty("Field-Value", value);
        paragraph->AppendChild(object);
        return object;
    };
    wxRichTextParagraph* paragraph = Paragraph(buffer);
    Text(paragraph, "Written on ");
    wxRichTextField* dated = field(paragraph, "date", "1 May");
    // Bookmarks and notes are special objects but not computed fields.
    Bookmark(paragraph, "here");
    wxRichTextField* note = Note(paragraph, [&](wxRichTextParagraphLayoutBox& content) {
        wxRichTextParagraph* inner = Paragraph(content);
        Text(inner, "It has ");
        field(inner, "wordcount", "90,000");
        Text(inner, " words.");
    });
    wxRichTextField* counted = field(paragraph, "wordcount", "12");
    buffer.UpdateRanges();

    wxArrayString names;
    wxArrayString texts;
    wxRichTextObjectPtrArray objects;
    EXPECT_TRUE(CollectFields(&buffer, names, texts, true, &objects));
    EXPECT_EQ("Date|Word count|Word count", Joined(names));
    // The paragraph's text from the field on, other fields showing their values.
    EXPECT_EQ("1 May12|90,000 words.|12", Joined(texts));
    ASSERT_EQ(3u, objects.GetCount());
    EXPECT_EQ(dated, objects[0]);
    // The field inside the note is listed with the note, whose content is a copy.
    EXPECT_EQ(note, objects[1]);
    EXPECT_EQ(counted, objects[2]);

    wxArrayString placedNames;
    wxArrayString noTexts;
    wxRichTextObjectPlaces places;
    CollectFieldsWithAddresses(&buffer, placedNames, noTexts, false, places);
    EXPECT_EQ(3u, placedNames.GetCount());
    EXPECT_TRUE(noTexts.IsEmpty());
    ASSERT_EQ(3u, places.addresses.size());
    EXPECT_EQ(std::vector<int>({0, 1}), Path(places.addresses[0]));
    EXPECT_EQ(std::vector<int>({0, 1}), Path(places.addresses[1]));
    // The note is the fourth child, after the text, the date and the bookmark, which gives {0, 3}.
    // The field inside is the second child of the note's own first paragraph, so its address {0,
    // 1} is the same as that of the date and means something else without the enclosing place.
    EXPECT_EQ(std::vector<int>({0, 3}), Path(places.enclosingAddresses[1]));
    EXPECT_EQ(note->GetRange(), places.enclosingRanges[1]);
    EXPECT_EQ(wxRichTextRange(-1, -1), places.enclosingRanges[2]);
}

TEST(MultiPurposeFieldTemplate, AnswersOfEveryFieldKind)
{
    wxRichTextMultiPurposeFieldTemplate field;
    field.SetName("date");
    wxRichTextSpecialObject special;
    special.SetTemplateName("date");
    special.SetProperty("Bookmark", "when");
    wxRichTextField object("date");
    object.GetProperties().SetProperty("Field-Value", wxString("Tom & Jerry <1940>"));
    // The plain text is the value as stored, whereas the speech markup has '&', '<' and '>'
    // escaped so that a value such as <1940> is not taken for a tag.
    EXPECT_EQ("Tom & Jerry <1940>", field.GetTextStart(special, &object, 0));
    EXPECT_EQ("Tom &amp; Jerry &lt;1940&gt;", field.GetSSMLStart(special, &object, 0, nullptr, nullptr));
    wxArrayString bookmarks;
    EXPECT_TRUE(field.GetBookmarks(special, bookmarks));
    EXPECT_EQ("when", Joined(bookmarks));
    EXPECT_EQ(0x109, field.GetExportFlags(special, &object, 1));
    EXPECT_TRUE(field.UsesCharacterStyle(&object));

    struct LabelCase
    {
        const char* label;
        const char* menu;
    };
    // The menu label gets a capital first letter, so "page number" becomes "Page number", with '&'
    // before it to mark the shortcut key. An empty display name falls back to "Field".
    for (const LabelCase& c :
         {LabelCase{"date", "&Date"}, LabelCase{"page number", "&Page number"}, LabelCase{"", "&Field"}}) {
        field.SetDisplayName(c.label);
        EXPECT_EQ(c.menu, field.GetMenuLabel()) << c.label;
    }

    // Only the field kinds, in order.
    wxArrayString kinds;
    // GetFieldTypeNames is not given a registry, so the one that is current when it runs supplies
    // the kinds. The bookmark kind is registered first to show that it is passed over.
    wxRichTextSpecialObjectTemplates registry;
    registry.Add(new wxRichTextBookmarkObjectTemplate);
    registry.Add(new WordCountField);
    // A clone is registered and not the local object itself, which lives on the stack.
    registry.Add(field.Clone());
    EXPECT_TRUE(wxRichTextMultiPurposeFieldTemplate::GetFieldTypeNames(kinds));
    EXPECT_EQ("wordcount|date", Joined(kinds));
}

// A date field's format may carry a text before "||": the keywords are what follows the first "||",
// whatever single bars stand before it.
TEST(MultiPurposeFieldTemplate, ADateIsFormattedWithTheKeywordsAfterTheFirstDoubleBar)
{
    wxRichTextMultiPurposeFieldTemplate field;
    // In "||$day$||$year$" the first double bar stands at the very start, so the second one
    // belongs to the format and appears in "25||2012". Blanks around the keywords do not reach the
    // value. A date that cannot be read gives a message as the value, and an empty format leaves
    // the value as it was.
    const struct
    {
        const char* format;
        const char* date;
        const char* value;
    } cases[] = {
        {"$year$", "2012-02-25", "2012"},
        {"Year||$year$", "2012-02-25", "2012"},
        {"Day | year||$day$/$year$", "2012-02-25", "25/2012"},
        {"a|b|c|| $year$ ", "2012-02-25", "2012"},
        {"||$day$||$year$", "2012-02-25", "25||2012"},
        {"$year$", "not a date", "invalid Date field"},
        {"", "2012-02-25", "unchanged"},
    };
    for (const auto& c : cases) {
        tlProperties properties;
        properties.SetString("Field-Date", c.date);
        properties.SetString("Field-Date format", c.format);
        properties.SetString("Field-Value", "unchanged");
        // The result is true for the unreadable date and the empty format as well, so it does not
        // tell whether a date was written.
        EXPECT_TRUE(field.UpdateValue("date", properties));
        EXPECT_EQ(c.value, properties.GetString("Field-Value")) << c.format;
    }
}

TEST_F(BufferWalkersTest, ContextTextPrefersWhatFollowsAndShowsFieldValues)
{
    wxRichTextParagraph* paragraph = Paragraph(buffer);
    Text(paragraph, " Start ");
    wxRichTextObject* mark = Bookmark(paragraph, "m");
    // No kind is registered for this field and it has no "object-name", yet its "Field-Value" is
    // part of the paragraph's text.
    auto* field = new wxRichTextField("computed", paragraph);
    field->GetProperties().SetProperty("Field-Value", wxString("42"));
    paragraph->AppendChild(field);
    Text(paragraph, " pages ");
    wxRichTextObject* last = Bookmark(paragraph, "end");
    buffer.UpdateRanges();

    EXPECT_EQ("42 pages", GetObjectContextText(paragraph, mark));
    // Nothing follows the last bookmark: the text before it.
    EXPECT_EQ("Start 42 pages", GetObjectContextText(paragraph, last));
}

struct RemovalCase
{
    const char* documentName;
    const char* url;
    // What the text run's URL becomes; "-" when the link is gone.
    const char* expected;
};

TEST_F(BufferWalkersTest, AutomaticBookmarksOfTheDocumentAreRemoved)
{
    // Without a document name the automatic bookmarks go whichever document they name; with "Doc1"
    // the one naming Doc2 stays. Forms without a document name, such as autobookmark12, go in Doc1
    // as well. Just the bookmark part is cut out: "y.html;bookmark:autobookmark12;linkstyle:L"
    // keeps its file and link style, and a URL with nothing left loses the link altogether.
    const RemovalCase cases[] = {
        {"", "x.html;bookmark:auto_bookmark_toc_3", "x.html"},
        {"", "bookmark:auto_bookmark_7", "-"},
        {"", "bookmark:mine", "bookmark:mine"},
        {"Doc1", "bookmark:auto_bookmark_Doc1_3", "-"},
        {"Doc1", "bookmark:auto_bookmark_Doc2_3", "bookmark:auto_bookmark_Doc2_3"},
        {"Doc1", "y.html;bookmark:autobookmark12;linkstyle:L", "y.html;linkstyle:L"},
        {"Doc1", "bookmark:uto_bookmark_5", "-"},
    };
    for (const RemovalCase& c : cases) {
        SCOPED_TRACE(wxString(c.url) + " in " + c.documentName);
        wxRichTextBuffer local;
        wxRichTextParagraph* paragraph = Paragraph(local);
        wxRichTextPlainText* run = Text(paragraph, "text", c.url);
        local.UpdateRanges();
        // An expected URL equal to the given one means that the run must not be counted as
        // changed.
        const bool changes = wxString(c.expected) != c.url;
        EXPECT_EQ(changes ? 1 : 0, RemoveAutomaticBookmarks(&local, c.documentName));
        if (wxString(c.expected) == "-") {
            // The attribute itself must be gone and not merely hold an empty string, as the run
            // would otherwise still pass for a link.
            EXPECT_FALSE(run->GetAttributes().HasURL());
            EXPECT_EQ("", run->GetAttributes().GetURL());
        } else {
            EXPECT_EQ(c.expected, run->GetAttributes().GetURL());
        }
    }
}

TEST_F(BufferWalkersTest, AutomaticBookmarkObjectsAreDeletedAndParagraphIdsCleared)
{
    wxRichTextParagraph* paragraph = Paragraph(buffer);
    Text(paragraph, "Heading");
    Bookmark(paragraph, "auto_bookmark_Doc1_4");
    Bookmark(paragraph, "auto_bookmark_Other_4");
    Bookmark(paragraph, "autobookmark9");
    Bookmark(paragraph, "kept");
    paragraph->GetProperties().SetProperty("Id", wxString("auto_bookmark_Doc1_8"));
    wxRichTextParagraph* older = Paragraph(buffer);
    Text(older, "Body");
    older->GetProperties().SetProperty("Id", wxString("autobookmark3"));
    buffer.UpdateRanges();

    // Two bookmark objects are deleted, auto_bookmark_Doc1_4 and autobookmark9. The first
    // paragraph's id is cleared as well, yet the result is 2, so it does not cover everything that
    // was taken out.
    EXPECT_EQ(2, RemoveAutomaticBookmarks(&buffer, "Doc1"));
    wxArrayString names;
    wxArrayString texts;
    CollectBufferObjects(&buffer, names, texts, false);
    // Only the current form of paragraph ids is taken out.
    EXPECT_EQ("auto_bookmark_Other_4|kept|autobookmark3", Joined(names));
    // The heading text and the bookmarks auto_bookmark_Other_4 and kept remain.
    EXPECT_EQ(3u, paragraph->GetChildCount());
}

TEST_F(BufferWalkersTest, ObjectLinksAreReadAndWrittenWhereTheyLive)
{
    wxRichTextParagraph* paragraph = Paragraph(buffer);
    wxRichTextPlainText* run = Text(paragraph, "run", "a.html;bookmark:b1");
    wxRichTextObject* mark = Bookmark(paragraph, "named");
    auto* legacy = new wxRichTextImage(paragraph);
    wxRichTextAttr legacyAttributes;
    // In this older form the link is packed inside the image's own URL attribute, next to the type
    // of the object.
    legacyAttributes.SetURL("object:type='index';URL='c.html'");
    legacy->SetAttributes(legacyAttributes);
    paragraph->AppendChild(legacy);
    auto* plain = new wxRichTextImage(paragraph);
    paragraph->AppendChild(plain);
    buffer.UpdateRanges();

    EXPECT_EQ("a.html;bookmark:b1", GetObjectURL(run));
    // A bookmark object carries its link in a "URL" property, not in its attributes, and answers
    // with the same "bookmark:" spelling that a text run uses.
    EXPECT_EQ("bookmark:named", GetObjectURL(mark));
    EXPECT_EQ("c.html", GetObjectURL(legacy));
    EXPECT_EQ("", GetObjectURL(plain));
    EXPECT_TRUE(IsBookmarkLink(run));
    EXPECT_FALSE(IsBookmarkLink(legacy));
    EXPECT_EQ("b1", MakeLinkSpecFromObject(run).GetBookmark());

    // Writing goes back to the place that reading uses: the property for the bookmark, the packed
    // string for the older image, the plain attribute for the ordinary picture. Writing to the
    // attribute of the older image directly would lose its object type.
    SetObjectURL(mark, "bookmark:renamed");
    EXPECT_EQ("bookmark:renamed", mark->GetProperties().GetPropertyString("URL"));
    EXPECT_FALSE(mark->GetAttributes().HasURL());
    SetObjectURL(legacy, "d.html");
    EXPECT_TRUE(IsSpecialObjectFieldType(legacy->GetAttributes().GetURL()));
    EXPECT_EQ("d.html", GetObjectURL(legacy));
    SetObjectURL(plain, "e.html");
    EXPECT_EQ("e.html", plain->GetAttributes().GetURL());

    // What follows "bookmark:" is returned up to the end, including a link style, so the result is
    // not always a bare name. A string without that marker comes back whole.
    EXPECT_EQ("b1;linkstyle:S", GetBookmarkFromURL("file.html;bookmark:b1;linkstyle:S"));
    EXPECT_EQ("plain", GetBookmarkFromURL("plain"));
}

TEST_F(BufferWalkersTest, ParagraphAnchorsAndEmptyParagraphs)
{
    wxRichTextParagraph* withId = Paragraph(buffer);
    withId->GetProperties().SetProperty("Id", wxString("p1"));
    Text(withId, "x", "bookmark:b1");
    wxRichTextParagraph* withBookmark = Paragraph(buffer);
    Text(withBookmark, "plain");
    Bookmark(withBookmark, "b2");
    Text(withBookmark, "more", "bookmark:b3");
    wxRichTextParagraph* empty = Paragraph(buffer);
    Text(empty, "");
    wxRichTextParagraph* picture = Paragraph(buffer);
    wxRichTextObject* image = new wxRichTextImage(picture);
    picture->AppendChild(image);
    buffer.UpdateRanges();

    // The paragraph's "Id" wins over the bookmark b1 in its run. In the next paragraph b2 is the
    // answer, as its object stands before the run that carries b3.
    EXPECT_EQ("p1", GetParagraphAnchor(withId));
    EXPECT_EQ("b2", GetParagraphAnchor(withBookmark));
    EXPECT_EQ("", GetParagraphAnchor(empty));
    EXPECT_TRUE(ParagraphHasBookmark(withId, "b1"));
    EXPECT_TRUE(ParagraphHasBookmark(withBookmark, "b3"));
    EXPECT_FALSE(ParagraphHasBookmark(withBookmark, "p1"));
    // An empty name does not match a paragraph that has no bookmark.
    EXPECT_FALSE(ParagraphHasBookmark(empty, ""));

    EXPECT_TRUE(IsEmptyParagraph(empty));
    EXPECT_FALSE(IsEmptyParagraph(picture));
    // The second argument is an object to leave out of account: the picture alone makes the
    // paragraph count as filled, and without it nothing is left. A run with empty text, as in the
    // paragraph before, does not count either.
    EXPECT_TRUE(IsEmptyParagraph(picture, image));
    EXPECT_FALSE(IsEmptyParagraph(withId));
}

TEST(StyledParagraphsTest, MarkupEscapingGoesAmpersandFirst)
{
    // If '&' were replaced last, the "&lt;" made from '<' would turn into "&amp;lt;". Apostrophes
    // are left as they are.
    EXPECT_EQ("a &lt; b &amp; &quot;c&quot; it's", EscapeMarkupText("a < b & \"c\" it's"));
    // Text that is already escaped is escaped again, so the function must be applied exactly once.
    EXPECT_EQ("&amp;amp; &gt;", EscapeMarkupText("&amp; >"));
}

// Provides a sheet with two paragraph styles, Heading being based on Normal, and a buffer that
// uses it. Heading sets its own size of 18 and bold weight but no indent, so a left indent of 20
// on a heading can come just from Normal.
class StyledParagraphsSheetTest : public ::testing::Test
{
protected:
    StyledParagraphsSheetTest()
    {
        auto* normal = new wxRichTextParagraphStyleDefinition("Normal");
        wxRichTextAttr normalAttributes;
        normalAttributes.SetFontPointSize(11);
        normalAttributes.SetLeftIndent(20);
        normal->SetStyle(normalAttributes);
        sheet.AddParagraphStyle(normal);
        auto* heading = new wxRichTextParagraphStyleDefinition("Heading");
        wxRichTextAttr headingAttributes;
        headingAttributes.SetFontPointSize(18);
        headingAttributes.SetFontWeight(wxFONTWEIGHT_BOLD);
        heading->SetStyle(headingAttributes);
        heading->SetBaseStyle("Normal");
        sheet.AddParagraphStyle(heading);
        buffer.SetStyleSheet(&sheet);
    }
    // Runs before the members are destroyed, so the buffer no longer points to the sheet when
    // either of them goes.
    ~StyledParagraphsSheetTest() override { buffer.SetStyleSheet(nullptr); }

    wxRichTextStyleSheet sheet;
    wxRichTextBuffer buffer;
};

TEST_F(StyledParagraphsSheetTest, AppendedParagraphsTakeTheirStyleOrNormal)
{
    wxRichTextParagraph* heading = AppendParagraphWithStyle(buffer, "Title", "Heading");
    EXPECT_EQ("Heading", heading->GetAttributes().GetParagraphStyleName());
    EXPECT_EQ(18, heading->GetAttributes().GetFontSize());
    EXPECT_EQ(20, heading->GetAttributes().GetLeftIndent());
    EXPECT_EQ("Title", wxDynamicCast(heading->GetChild(0), wxRichTextPlainText)->GetText());

    // A name that the sheet does not know is replaced by Normal, including the name noted in the
    // paragraph, so "Missing" leaves no trace.
    wxRichTextParagraph* unknown = AppendParagraphWithStyle(buffer, "Body", "Missing");
    EXPECT_EQ("Normal", unknown->GetAttributes().GetParagraphStyleName());
    EXPECT_EQ(11, unknown->GetAttributes().GetFontSize());

    // Without the style in the sheet the plain append keeps just the name.
    wxRichTextParagraph* plain = AppendStyledParagraph(buffer, "Missing", "Body", wxRichTextAttr());
    EXPECT_EQ("Missing", plain->GetAttributes().GetParagraphStyleName());
    EXPECT_FALSE(plain->GetAttributes().HasFontPointSize());
    EXPECT_FALSE(plain->GetChild(0)->GetAttributes().HasURL());

    // Without a sheet there is no Normal to fall back on, so the requested name is kept.
    wxRichTextBuffer noSheet;
    EXPECT_EQ("Missing",
              AppendParagraphWithStyle(noSheet, "x", "Missing")->GetAttributes().GetParagraphStyleName());
}

TEST_F(StyledParagraphsSheetTest, StyleFormattingBecomesAnAutomaticCharacterStyle)
{
    const size_t before = sheet.GetCharacterStyleCount();
    wxRichTextAttr sized;
    sized.SetFontPointSize(9);
    sized.SetTextColour(*wxRED);
    // The attributes passed in are changed in place: their own size 9 and red colour win over the
    // style, and the bold weight they lack comes from Heading. What differs from the style is kept
    // as a new character style in the sheet, hence one more than before.
    EXPECT_TRUE(ApplyParagraphStyleAndCharacterStyle(buffer, &sheet, sized, "Heading"));
    EXPECT_EQ(9, sized.GetFontSize());
    EXPECT_EQ(wxFONTWEIGHT_BOLD, sized.GetFontWeight());
    EXPECT_EQ(*wxRED, sized.GetTextColour());
    const size_t styles = sheet.GetCharacterStyleCount();
    EXPECT_EQ(before + 1, styles);
    // The same formatting finds the style made before.
    wxRichTextAttr again;
    again.SetFontPointSize(9);
    again.SetTextColour(*wxRED);
    ApplyParagraphStyleAndCharacterStyle(buffer, &sheet, again, "Heading");
    EXPECT_EQ(styles, sheet.GetCharacterStyleCount());

    // With no formatting of its own there is nothing to record: the size 18 comes from Heading, no
    // character style is named and the sheet does not grow.
    wxRichTextAttr nothing;
    EXPECT_TRUE(ApplyParagraphStyleAndCharacterStyle(buffer, &sheet, nothing, "Heading"));
    EXPECT_EQ(18, nothing.GetFontSize());
    EXPECT_TRUE(nothing.GetCharacterStyleName().empty());
    EXPECT_EQ(styles, sheet.GetCharacterStyleCount());

    wxRichTextAttr untouched;
    untouched.SetFontPointSize(9);
    // Without a sheet the call fails and leaves the attributes alone: the size stays 9 and no
    // weight is added.
    EXPECT_FALSE(ApplyParagraphStyleAndCharacterStyle(buffer, nullptr, untouched, "Heading"));
    EXPECT_EQ(9, untouched.GetFontSize());
    EXPECT_FALSE(untouched.HasFontWeight());
}

} // namespace
