/*
 * Checks the element template apart from export: creating element fields, finding the partner of a
 * start or end object, deleting pairs, and the labels, tooltips and bookmarks read from their
 * properties. An element is a pair of separate objects in the text, linked by a shared TagId or,
 * without one, by tag name and position. The searches therefore walk the document and need no
 * stored pointers, which is why pairs survive being saved and restored. Tag and property
 * descriptions come from registries that the fixture sets up, and one test runs without them to
 * show the fallbacks.
 */
#include "foundation/BuildRandom.h"
#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextFieldTypeSpecialObject.h"
#include "richtextutils/wxRichTextHTMLElementTemplate.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include "ElementFixtures.h"

#include <gtest/gtest.h>
#include <wx/regex.h>

#include <set>

namespace {

using quobe::test::AddPieces;
using quobe::test::ChildOf;
using quobe::test::ElementRegistries;
using quobe::test::ShowElements;

// The members are destroyed in reverse order: the buffer with its objects goes first, then the
// template, and the registries last.
class HTMLElementTest : public testing::Test
{
protected:
    ElementRegistries registries;
    wxRichTextHTMLElementTemplate elementTemplate;
    wxRichTextBuffer buffer;
};

TEST_F(HTMLElementTest, TemplateIdentity)
{
    EXPECT_EQ("element", elementTemplate.GetName());
    EXPECT_EQ("Element", elementTemplate.GetDisplayName());
    ASSERT_NE(nullptr, elementTemplate.GetFieldType());
    EXPECT_EQ("element", elementTemplate.GetFieldType()->GetName());
    // Creating the template is enough to make its field type known to wxRichTextBuffer, whose list
    // of field types is static.
    EXPECT_EQ(elementTemplate.GetFieldType(), wxRichTextBuffer::FindFieldType("element"));
    EXPECT_EQ(wxColour(253, 251, 204), elementTemplate.GetBackgroundColour());
    EXPECT_TRUE(elementTemplate.CanEditProperties(nullptr));

    // The caller owns the clone.
    std::unique_ptr<wxRichTextSpecialObjectTemplate> clone(elementTemplate.Clone());
    EXPECT_NE(nullptr, wxDynamicCast(clone.get(), wxRichTextHTMLElementTemplate));
    EXPECT_EQ("element", clone->GetName());

    wxRichTextAttr look;
    MakeDefaultTagDisplayAttributes(look);
    EXPECT_EQ(wxColour(253, 251, 204), look.GetBackgroundColour());
    EXPECT_TRUE(look.HasBackgroundColour());
    EXPECT_EQ(*wxBLACK, look.GetTextColour());
}

TEST_F(HTMLElementTest, TagIdsAreTwelveUpperCaseHexDigits)
{
    // An id is three parts of four digits, twelve in all, with leading zeros kept. Lower-case
    // digits or a shortened part would fail this pattern.
    wxRegEx form("^[0-9A-F]{12}$");
    std::set<wxString> seen;
    for (int i = 0; i < 50; ++i) {
        const wxString id = wxRichTextHTMLElementTemplate::MakeTagId();
        EXPECT_TRUE(form.Matches(id)) << id;
        // Each four-digit part stays below 0xFFFF.
        for (int part = 0; part < 3; ++part)
            EXPECT_NE("FFFF", id.Mid(part * 4, 4));
        seen.insert(id);
    }
    // The ids are random and nothing is seeded here, so a few repeats are tolerated: at least 46
    // of the 50 must differ.
    EXPECT_GT(seen.size(), 45u);
}

TEST_F(HTMLElementTest, ASeededBuildGeneratorGivesTheSameIdsAgain)
{
    // Both functions draw from the one generator that this call seeds. After seeding again, the
    // same calls in the same order must repeat both values; swapping them would change which value
    // each one gets.
    SeedBuildRandom(2024);
    const wxString first = wxRichTextHTMLElementTemplate::MakeTagId();
    const wxString second = MakeRandomHexId();
    EXPECT_NE(first, second);
    SeedBuildRandom(2024);
    EXPECT_EQ(first, wxRichTextHTMLElementTemplate::MakeTagId());
    EXPECT_EQ(second, MakeRandomHexId());
}

TEST_F(HTMLElementTest, ElementFieldsForImporters)
{
    // The arguments are the tag, whether it is a start, and the id that links it to its partner.
    // The caller owns the returned field.
    std::unique_ptr<wxRichTextField> start(elementTemplate.CreateElementField("aside", true, "00010002AB0C"));
    ASSERT_NE(nullptr, start);
    EXPECT_EQ("element", start->GetFieldType());
    const wxRichTextProperties& properties = start->GetProperties();
    EXPECT_EQ("element", properties.GetPropertyString("object-name"));
    EXPECT_EQ("aside", properties.GetPropertyString("Tag"));
    EXPECT_EQ("aside", properties.GetPropertyString("ActualTag"));
    EXPECT_EQ("aside", properties.GetPropertyString("FieldObjectNameOverride"));
    EXPECT_EQ("yes", properties.GetPropertyString("StartTag"));
    // The marker of the other kind is left out altogether and not set to a "no" value, so code can
    // test for its mere presence.
    EXPECT_FALSE(properties.HasProperty("EndTag"));
    EXPECT_EQ("00010002AB0C", properties.GetPropertyString("TagId"));

    // An empty id stores no TagId property. The pair is then matched by tag name and position.
    std::unique_ptr<wxRichTextField> end(elementTemplate.CreateElementField("aside", false, wxString()));
    ASSERT_NE(nullptr, end);
    EXPECT_EQ("yes", end->GetProperties().GetPropertyString("EndTag"));
    EXPECT_FALSE(end->GetProperties().HasProperty("StartTag"));
    EXPECT_FALSE(end->GetProperties().HasProperty("TagId"));

    wxRichTextSpecialObject invalid(&elementTemplate);
    invalid.SetValid(false);
    // An object marked invalid yields no field, and the caller has to expect null.
    EXPECT_EQ(nullptr, elementTemplate.CreateObject(invalid, wxRichTextAttr()));
    EXPECT_FALSE(elementTemplate.WriteToControl(nullptr, wxRichTextRange(0, 1), invalid, wxRichTextAttr()));
    wxRichTextSpecialObject valid(&elementTemplate);
    // This time the object is valid and the range is not, so the two refusals are checked apart.
    // Neither call may use the control, which is null.
    EXPECT_FALSE(elementTemplate.WriteToControl(nullptr, wxRichTextRange(-1, -1), valid, wxRichTextAttr()));
    std::unique_ptr<wxRichTextObject> made(elementTemplate.CreateObject(valid, wxRichTextAttr()));
    EXPECT_NE(nullptr, made);
}

// Which object each search gives in a small paragraph set; objects are named by their index in the
// first paragraph, -1 for none, 100 + i for index i of the second paragraph.
struct SearchCase
{
    const char* name;
    std::vector<std::string> first;
    std::vector<std::string> second;
    // The object the searches start from: a start object for the two end searches, an end object
    // for the two start searches.
    int object;
    // Expected from FindMatchingEndTag, which counts nested starts of the same tag. In the first
    // case the count goes 1, 2, 1, 0 and reaches the end at index 5.
    int matchingEnd;
    // Expected from FindEndTagById. For a start without an id it takes the next end of that tag
    // and counts no nesting, so the outer start at 0 gets the inner end at 4.
    int endById;
    // Expected from FindStartTagById. It respects nesting, so the outer end at 5 gets the start at
    // 0. An end without an id is not paired with starts that carry one, as the case giving -1
    // shows.
    int startById;
    // Expected from FindStartTagInParagraph, which goes back to the nearest start within the same
    // paragraph. It counts no nesting, so the outer end at 5 gets the start at 2, and it does not
    // look into earlier paragraphs.
    int startInParagraph;
};

TEST_F(HTMLElementTest, PartnerSearches)
{
    // -2: the search is meant for the other kind of object and is not asked.
    const std::vector<SearchCase> cases = {
        // start1 start2 end2 end1 without ids.
        {"nested without ids, outer start", {"<span", "a", "<span", "b", "</span", "</span"}, {}, 0, 5, 4, -2, -2},
        {"nested without ids, inner start", {"<span", "a", "<span", "b", "</span", "</span"}, {}, 2, 4, 4, -2, -2},
        {"nested without ids, outer end", {"<span", "a", "<span", "b", "</span", "</span"}, {}, 5, -2, -2, 0, 2},
        {"shared id wins over nesting", {"<span#A", "<span", "</span#A", "</span"}, {}, 0, 2, 2, -2, -2},
        {"end with id finds its start", {"<span#B", "<span#A", "x", "</span#A", "</span#B"}, {}, 4, -2, -2, 0, 0},
        {"inner id end skips other id", {"<span#B", "<span#A", "x", "</span#A"}, {}, 3, -2, -2, 1, 1},
        {"end without id takes the nearest start", {"<span#B", "<span#A", "x", "</span"}, {}, 3, -2, -2, -1, 1},
        {"other tags change nothing", {"<span", "<div", "</div", "</span"}, {}, 0, 3, 3, -2, -2},
        {"objects with neither marker are passed over", {"<span", "=span", "</span"}, {}, 0, 2, 2, -2, -2},
        {"unbalanced gives none", {"<span", "<span", "</span"}, {}, 0, -1, 2, -2, -2},
        {"partner in the next paragraph", {"a", "<div"}, {"b", "</div"}, 1, 101, 101, -2, -2},
        {"start in an earlier paragraph is not in this one", {"<div", "a"}, {"b", "</div"}, 101, -2, -2, 0, -1},
    };
    for (const SearchCase& test : cases) {
        SCOPED_TRACE(test.name);
        wxRichTextBuffer local;
        wxRichTextParagraph* first = AddPieces(local, test.first);
        wxRichTextParagraph* second = test.second.empty() ? nullptr : AddPieces(local, test.second);
        // Turns an index of the table into an object. For example, 101 is index 1 of the second
        // paragraph, and -1 becomes null, which is also what a search without a result returns.
        auto at = [&](int index) -> wxRichTextObject* {
            if (index < 0)
                return nullptr;
            return index >= 100 ? ChildOf(second, static_cast<size_t>(index - 100))
                                : ChildOf(first, static_cast<size_t>(index));
        };
        wxRichTextObject* object = at(test.object);
        ASSERT_NE(nullptr, object);
        // The checks for -2 are needed because the lambda turns every negative index into null.
        // Without them, a search that should not be asked would be required to find nothing.
        if (test.matchingEnd != -2) {
            EXPECT_EQ(at(test.matchingEnd), FindMatchingEndTag(object));
        }
        if (test.endById != -2) {
            EXPECT_EQ(at(test.endById), FindEndTagById(object));
        }
        if (test.startById != -2) {
            EXPECT_EQ(at(test.startById), FindStartTagById(object));
        }
        if (test.startInParagraph != -2) {
            EXPECT_EQ(at(test.startInParagraph), FindStartTagInParagraph(object));
        }
    }
    // A null object is accepted by all four searches and has no partner.
    EXPECT_EQ(nullptr, FindMatchingEndTag(nullptr));
    EXPECT_EQ(nullptr, FindEndTagById(nullptr));
    EXPECT_EQ(nullptr, FindStartTagById(nullptr));
    EXPECT_EQ(nullptr, FindStartTagInParagraph(nullptr));
}

TEST_F(HTMLElementTest, EndInsideATextBoxIsFoundThroughTheBuffer)
{
    // A start inside a text box whose end lies in the main text.
    wxRichTextParagraph* main = AddPieces(buffer, {"a"});
    // The box gets its parent and its place in the paragraph before it is filled, so that a search
    // starting inside can climb up to the buffer.
    auto* box = new wxRichTextBox(main);
    main->AppendChild(box);
    box->Reset();
    box->DeleteRange(box->GetOwnRange());
    AddPieces(*box, {"<span#C", "inner"});
    AddPieces(buffer, {"</span#C"});
    // The box was filled after its paragraph had been added, so the positions are worked out again
    // for the whole buffer.
    buffer.UpdateRanges();

    // The new paragraph is taken as the last child, so an empty one left over from resetting the
    // box does not matter.
    wxRichTextObject* start = ChildOf(box->GetChild(box->GetChildCount() - 1), 0);
    ASSERT_TRUE(IsElementStart(start));
    // The shared id C leads out of the box to the second paragraph of the main text.
    EXPECT_EQ(ChildOf(buffer.GetChild(1), 0), FindEndTagById(start));
    // The nesting search stays in the box.
    EXPECT_EQ(nullptr, FindMatchingEndTag(start));
}

TEST_F(HTMLElementTest, EndTagsComeFromTheTagDescriptions)
{
    wxRichTextParagraph* paragraph = AddPieces(buffer, {"<span", "<wbr", "<blink", "=canvas"});
    // A true answer means that a separate end object belongs to the tag. Wbr has none, canvas
    // closes itself within one object, and blink has no description to ask.
    EXPECT_TRUE(ElementHasEndTag(ChildOf(paragraph, 0)));
    EXPECT_FALSE(ElementHasEndTag(ChildOf(paragraph, 1)));
    EXPECT_FALSE(ElementHasEndTag(ChildOf(paragraph, 2)));
    EXPECT_FALSE(ElementHasEndTag(ChildOf(paragraph, 3)));
    EXPECT_FALSE(ElementHasEndTag(nullptr));
}

TEST_F(HTMLElementTest, DeletingRangesRemovesBothObjectsAndKeepsTheContent)
{
    AddPieces(buffer, {"a", "<span", "b", "<span", "c", "</span", "</span", "d"});
    ASSERT_EQ("a[span]b[span]c[/span][/span]d", ShowElements(buffer));
    // One outer start and one end go while the texts stay, so a and b become neighbours and one
    // complete span is left around c.
    EXPECT_TRUE(DeleteElementRanges(&buffer, ChildOf(buffer.GetChild(0), 1)));
    EXPECT_EQ("ab[span]c[/span]d", ShowElements(buffer));

    // A start without partner goes alone.
    wxRichTextBuffer lone;
    AddPieces(lone, {"a", "<span", "b"});
    EXPECT_TRUE(DeleteElementRanges(&lone, ChildOf(lone.GetChild(0), 1)));
    EXPECT_EQ("ab", ShowElements(lone));
    // With nothing to delete from, the result is false.
    EXPECT_FALSE(DeleteElementRanges(nullptr, nullptr));
}

TEST_F(HTMLElementTest, MenuLabelsNameTheTag)
{
    wxRichTextSpecialObject special(&elementTemplate);
    special.SetProperty("Tag", "aside");
    // The first letter is raised and an ampersand put before it, which marks the menu mnemonic. An
    // empty tag falls back to the translated general label.
    EXPECT_EQ("&Aside", elementTemplate.GetObjectMenuLabel(special));
    special.SetProperty("Tag", "");
    EXPECT_EQ(_("&Tag"), elementTemplate.GetObjectMenuLabel(special));

    // Through the field type, as the editor's context menu asks.
    wxRichTextParagraph* paragraph = AddPieces(buffer, {"<section"});
    wxRichTextSpecialObjectTemplates templates;
    templates.Add(elementTemplate.Clone());
    // The field type finds the template for a field through the current registry, so one has to be
    // set before the label is asked for.
    wxRichTextSpecialObjectTemplates::SetCurrent(&templates);
    auto* field = wxDynamicCast(ChildOf(paragraph, 0), wxRichTextField);
    EXPECT_EQ("&Section", elementTemplate.GetFieldType()->GetPropertiesMenuLabel(field));
    // The current registry is global state, while this one is local to the test. Leaving it set
    // would give later tests a dangling pointer.
    wxRichTextSpecialObjectTemplates::SetCurrent(nullptr);
}

TEST_F(HTMLElementTest, BookmarksComeFromTheBookmarkProperty)
{
    wxRichTextSpecialObject special(&elementTemplate);
    wxArrayString bookmarks;
    // Without the property the answer is false and the array stays untouched, which the count of 1
    // further down relies on.
    EXPECT_FALSE(elementTemplate.GetBookmarks(special, bookmarks));
    special.SetProperty("Bookmark", "chapter-1");
    EXPECT_TRUE(elementTemplate.GetBookmarks(special, bookmarks));
    ASSERT_EQ(1u, bookmarks.GetCount());
    EXPECT_EQ("chapter-1", bookmarks[0]);
}

TEST_F(HTMLElementTest, TooltipsTabulateDescribedProperties)
{
    wxRichTextParagraph* paragraph = AddPieces(buffer, {"<span", "</span"});
    wxRichTextObject* start = ChildOf(paragraph, 0);
    wxRichTextObject* end = ChildOf(paragraph, 1);
    // The tag, its marker and similar bookkeeping properties do not earn a tooltip by themselves.
    EXPECT_FALSE(elementTemplate.HasTooltip(start));

    // Each property tests one rule. A value of 250 characters is cut to 200 plus three dots,
    // markup characters in the role are escaped, and neither the undescribed property nor the
    // empty Epub type gets a row.
    start->GetProperties().SetProperty("Title", wxString(250, 'x'));
    start->GetProperties().SetProperty("Role", wxString("a<b & c>"));
    start->GetProperties().SetProperty("Hidden", true);
    start->GetProperties().SetProperty("Undescribed", wxString("skip"));
    start->GetProperties().SetProperty("Epub type", wxString());
    end->GetProperties().SetProperty("Role", wxString("note"));

    EXPECT_TRUE(elementTemplate.HasTooltip(start));
    // The end object has a described role too, but tooltips belong to start objects.
    EXPECT_FALSE(elementTemplate.HasTooltip(end));
    const wxString expected =
        elementTemplate.GetHTMLPageStart(*wxWHITE, *wxBLACK) +
        "<font size=-1><table cellpadding=1 cellspacing=1>\n"
        "<tr><td>Title:</td><td><b>" +
        wxString(200, 'x') +
        "...</b></td></tr>"
        "<tr><td>Role:</td><td><b>a&lt;b &amp; c&gt;</b></td></tr>"
        "<tr><td>Hidden:</td><td><b>true</b></td></tr>"
        "</table></font></body></html>";
    EXPECT_EQ(expected, elementTemplate.GetTooltipHTML(start, *wxWHITE, *wxBLACK));

    // A false value is treated like an unset one and loses its row.
    start->GetProperties().SetProperty("Hidden", false);
    EXPECT_EQ(wxString::npos, elementTemplate.GetTooltipHTML(start, *wxWHITE, *wxBLACK).find("Hidden"));
}

TEST_F(HTMLElementTest, LabelsByMode)
{
    wxRichTextProperties properties;
    properties.SetProperty("Tag", wxString("span"));
    // The tag itself is not part of the summary. With nothing else set, mode 1 gives the bare
    // label without a bar, and mode 3, which shows just the summary, is empty.
    EXPECT_EQ("span", FormatElementLabel("span", 1, properties));
    EXPECT_EQ("", FormatElementLabel("span", 3, properties));

    properties.SetProperty("Epub type", wxString("noteref"));
    properties.SetProperty("Hidden", true);
    // Property names are put in lower case and a true value reads "yes" here, while the tooltip
    // writes "true". The bar separates label and summary, a semicolon the properties.
    EXPECT_EQ("span | epub type=noteref; hidden=yes", FormatElementLabel("span", 1, properties));
    EXPECT_EQ("epub type=noteref; hidden=yes", FormatElementLabel("span", 3, properties));
    EXPECT_EQ("span", FormatElementLabel("span", 2, properties));
    EXPECT_EQ("span", FormatElementLabel("span", 4, properties));
    // An empty label takes its bar away as well, so the summary does not begin with a separator.
    EXPECT_EQ("epub type=noteref; hidden=yes", FormatElementLabel("", 1, properties));
}

// A plain TEST without the fixture, since the fixture would create the registries. The role set
// below is one that gives a tooltip row when they exist.
TEST(HTMLElementWithoutRegistriesTest, NoPropertyRegistryMeansNoSummaries)
{
    wxRichTextHTMLElementTemplate elementTemplate;
    wxRichTextBuffer buffer;
    wxRichTextParagraph* paragraph = AddPieces(buffer, {"<span"});
    ChildOf(paragraph, 0)->GetProperties().SetProperty("Role", wxString("note"));
    EXPECT_FALSE(elementTemplate.HasTooltip(ChildOf(paragraph, 0)));
    EXPECT_EQ("span", FormatElementLabel("span", 1, ChildOf(paragraph, 0)->GetProperties()));
    // Span has an end when its description can be read. Without registries the answer falls back
    // to false instead of failing.
    EXPECT_FALSE(ElementHasEndTag(ChildOf(paragraph, 0)));
}

TEST_F(HTMLElementTest, ElementsSurviveTheBinaryFormWithTheirDocument)
{
    // The pieces mix a pair with ids, a self-closing tag, a start without partner and an object
    // with neither marker, spread over two paragraphs.
    AddPieces(buffer, {"a", "<span#00AB00CD00EF", "b", "</span#00AB00CD00EF", "<wbr", "c"});
    AddPieces(buffer, {"<div", "d", "=span"});
    auto* start = ChildOf(buffer.GetChild(0), 1);
    start->GetProperties().SetProperty("Id", wxString("a1"));
    // Properties of three types, text, long and bool, are set on the start, so a value that comes
    // back as another type fails the comparison below.
    start->GetProperties().SetProperty("Level", 2L);
    start->GetProperties().SetProperty("Hidden", true);
    wxRichTextAttr look;
    look.SetTextColour(*wxBLUE);
    start->SetAttributes(look);
    buffer.UpdateRanges();

    wxRichTextBinaryStorage storage;
    ASSERT_TRUE(storage.Store(&buffer, false));
    wxRichTextBuffer restored;
    ASSERT_TRUE(storage.Restore(&restored, false));

    // Compares text and order of the elements first. The loop then checks properties and
    // attributes object by object, as they do not show in this string.
    EXPECT_EQ(ShowElements(buffer), ShowElements(restored));
    for (size_t p = 0; p < buffer.GetChildCount(); ++p) {
        auto* paragraph = wxDynamicCast(buffer.GetChild(p), wxRichTextParagraph);
        for (size_t i = 0; i < paragraph->GetChildCount(); ++i) {
            wxRichTextObject* original = paragraph->GetChild(i);
            wxRichTextObject* copy = ChildOf(restored.GetChild(p), i);
            ASSERT_NE(nullptr, copy);
            EXPECT_TRUE(original->GetProperties() == copy->GetProperties()) << p << "," << i;
            EXPECT_TRUE(original->GetAttributes() == copy->GetAttributes()) << p << "," << i;
        }
    }
    wxRichTextObject* restoredStart = ChildOf(restored.GetChild(0), 1);
    // The partner is found again in the restored buffer, at index 3, because the link is the id
    // stored with both objects.
    EXPECT_EQ(ChildOf(restored.GetChild(0), 3), FindMatchingEndTag(restoredStart));
    const wxRichTextSpecialObject read(restoredStart, wxString());
    EXPECT_EQ("element", read.GetTemplateName());
    EXPECT_EQ("a1", read.GetProperty("Id"));
    EXPECT_EQ(2, read.GetIntProperty("Level"));
}

} // namespace
