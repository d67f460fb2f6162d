/*
 * Runs the special-object class as a parser, a formatter and an adapter to rich text objects.
 * Tables of legacy "object:" texts go in and the resulting property lists are compared, order
 * included. The same kind of data is then read from and stored in fields and images, both as a
 * legacy URL and as the current set of properties. Later tests cover link targets, number reading,
 * removal by pattern, the merge of a template's defaults and the lookup of templates by name.
 * Tests share no state, so they can run in any order.
 */
#include "richtextutils/wxRichTextSpecialObject.h"

#include "RichTextFixtures.h"
#include "SpecialObjectFixtures.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using quobe::test::RichTextTree;
using quobe::test::TestObjectTemplate;

using Pairs = std::vector<std::pair<wxString, wxString>>;

// Flattens the properties to name and text pairs in stored order, so a comparison fails on a wrong
// order or an extra entry as well as on a wrong value. The value's type is lost on the way: a long
// 3 shows up as "3", and a test that cares about the type has to ask for it separately.
Pairs PairsOf(const wxRichTextSpecialObject& special)
{
    Pairs pairs;
    const tlProperties& properties = special.GetProperties();
    for (size_t i = 0; i < properties.GetCount(); ++i) {
        const tlProperty* p = properties.GetNth(static_cast<int>(i));
        pairs.emplace_back(p->GetName(), p->GetValueAsString());
    }
    return pairs;
}

TEST(SpecialObjectTest, ParsingLegacyText)
{
    struct Case
    {
        const char* text;
        bool parsed;
        bool valid;
        // Describes what the object holds after the call even when parsing fails. In "object:a='x'
        // ;b='y'" the blank before the semicolon ends the parse with a failure, yet the pair a
        // read before it stays and b never appears.
        Pairs pairs;
        const char* templateName;
    };
    // A value counts only inside single quotes: in "object:a=x" the x becomes a second name, while
    // "object:=x" fails for want of a name. A backslash escapes a quote or another backslash and
    // is kept as it stands before other characters, as in lone\z. A repeated name overwrites the
    // earlier value instead of adding an entry, and a quote left open runs to the end of the text.
    const Case cases[] = {
        {"object:type='index-entry';Entry='It\\'s'",
         true,
         true,
         {{"type", "index-entry"}, {"Entry", "It's"}},
         "index-entry"},
        {"object: a = 'x';b='y'", true, true, {{"a", "x"}, {"b", "y"}}, ""},
        {"object:a='x' ;b='y'", false, false, {{"a", "x"}}, ""},
        {"object:a=x", true, true, {{"a", ""}, {"x", ""}}, ""},
        {"object:=x", false, false, {}, ""},
        {"field:x", false, false, {}, ""},
        {"object:", true, true, {}, ""},
        {"object:a='back\\\\slash';b='lone\\z'", true, true, {{"a", "back\\slash"}, {"b", "lone\\z"}}, ""},
        {"object:a;b='1';", true, true, {{"a", ""}, {"b", "1"}}, ""},
        {"object:a=;b='1'", true, true, {{"a", ""}, {"b", "1"}}, ""},
        {"object:a='1';a='2'", true, true, {{"a", "2"}}, ""},
        {"object:a='unterminated", true, true, {{"a", "unterminated"}}, ""},
        {"object:x_1-y='v'  ", true, true, {{"x_1-y", "v"}}, ""},
        {"Object:a='x'", false, false, {}, ""},
    };
    for (const Case& c : cases) {
        // A new object for each row keeps the properties and the validity of one row out of the
        // next.
        wxRichTextSpecialObject special;
        EXPECT_EQ(c.parsed, special.ParseFieldTypeSpec(wxString::FromUTF8(c.text))) << c.text;
        EXPECT_EQ(c.valid, special.IsValid()) << c.text;
        EXPECT_EQ(c.pairs, PairsOf(special)) << c.text;
        EXPECT_EQ(c.templateName, special.GetTemplateName()) << c.text;
        // Only a successful parse is expected to end the new state; for the failing rows the test
        // makes no demand.
        if (c.parsed) {
            EXPECT_FALSE(special.IsNew()) << c.text;
        }
    }
}

TEST(SpecialObjectTest, EmptyTextLeavesValidityAlone)
{
    wxRichTextSpecialObject special;
    // The flag is set to false and later to true before the same failing call. Checking one state
    // alone could pass just because the call happens to set that value.
    special.SetValid(false);
    EXPECT_FALSE(special.ParseFieldTypeSpec());
    EXPECT_FALSE(special.IsValid());
    special.SetValid(true);
    EXPECT_FALSE(special.ParseFieldTypeSpec(""));
    EXPECT_TRUE(special.IsValid());

    // The stored text is parsed when none is given.
    const wxRichTextSpecialObject fromText("object:type='bookmark';Bookmark='b1'");
    EXPECT_TRUE(fromText.IsValid());
    EXPECT_EQ("bookmark", fromText.GetTemplateName());
    EXPECT_EQ("b1", fromText.GetProperty("Bookmark"));
}

TEST(SpecialObjectTest, FormattingAddsTheTypeLastAndRoundTrips)
{
    wxRichTextSpecialObject special;
    special.SetTemplateName("index-entry");
    // Holds the characters that have a meaning in the format, the prefix itself and a letter
    // outside ASCII. The backslash directly before a quote is the hard part: if only quotes were
    // escaped, the text would end too early when it is read back.
    const wxString awkward = wxString::FromUTF8("It's a \\ back'\\'slash; object:x='y' é");
    special.SetProperty("Entry", awkward);
    special.SetProperty("Empty", "");

    const wxString text = special.FormatFieldTypeSpec();
    EXPECT_TRUE(text.StartsWith("object:Entry='"));
    EXPECT_TRUE(text.EndsWith(";type='index-entry'")) << text;
    // Formatting also enters the type in the object's own properties, behind Entry and Empty,
    // hence index 2. Because of this the comparison with the parsed copy below can expect equal
    // lists, type included.
    EXPECT_EQ("type", special.GetProperties().GetNth(2)->GetName());

    wxRichTextSpecialObject parsed(text);
    EXPECT_TRUE(parsed.IsValid());
    EXPECT_EQ(PairsOf(special), PairsOf(parsed));
    EXPECT_EQ("index-entry", parsed.GetTemplateName());

    // Formatting again neither adds a second type nor changes the text.
    EXPECT_EQ(text, special.FormatFieldTypeSpec());
    EXPECT_EQ("object:", wxRichTextSpecialObject().FormatFieldTypeSpec());
}

TEST(SpecialObjectTest, ReadingTheCurrentForm)
{
    wxRichTextBuffer buffer;
    RichTextTree t;
    auto* paragraph = t.Paragraph(&buffer, "P");
    wxRichTextField* field = t.Field(paragraph, "f", "bookmark");
    // This property is what makes the field a special object in the current form. Reading turns it
    // into the template name, so it is absent from the pairs expected below, whereas FieldType
    // stays an ordinary property.
    field->GetProperties().SetProperty("object-name", wxString("bookmark"));
    field->GetProperties().SetProperty("Bookmark", wxString("b1"));
    field->GetProperties().SetProperty("Count", 3L);

    wxRichTextSpecialObject special;
    // Reading has to replace what the object held before, so this entry must not turn up in the
    // pairs.
    special.SetProperty("Stale", "x");
    EXPECT_TRUE(special.ReadFromObject(field));
    EXPECT_EQ("bookmark", special.GetTemplateName());
    EXPECT_FALSE(special.IsNew());
    EXPECT_EQ((Pairs{{"FieldType", "bookmark"}, {"Bookmark", "b1"}, {"Count", "3"}}), PairsOf(special));
    // PairsOf shows the count as text, so this line proves that the long was copied with its type
    // and not turned into a string.
    EXPECT_EQ("long", special.GetProperties().FindProperty("Count")->GetValue().GetType());

    // Written back, the properties come out unchanged.
    wxRichTextProperties written;
    special.WriteToProperties(written);
    // The field's properties include "object-name", which the special object holds as its template
    // name and not among its pairs. Writing has to put it back for the two sets to be equal.
    EXPECT_TRUE(written == field->GetProperties());
}

TEST(SpecialObjectTest, ReadingTheLegacyFormFromAURL)
{
    wxRichTextBuffer buffer;
    RichTextTree t;
    auto* paragraph = t.Paragraph(&buffer, "P");
    wxRichTextImage* image = t.Image(paragraph, "img");
    wxRichTextAttr attributes;
    // The whole legacy object sits in the URL attribute: its type entry gives the template name
    // and the other entries become properties.
    attributes.SetURL("object:type='index-entry';Entry='cat';URL='http://x/'");
    image->SetAttributes(attributes);

    wxRichTextSpecialObject special;
    EXPECT_TRUE(special.ReadFromObject(image));
    EXPECT_EQ("index-entry", special.GetTemplateName());
    EXPECT_EQ("cat", special.GetProperty("Entry"));

    // This run has neither a legacy URL nor an "object-name", so there is nothing to read and the
    // call reports false.
    wxRichTextPlainText* run = t.Text(paragraph, "plain");
    EXPECT_FALSE(wxRichTextSpecialObject().ReadFromObject(run));
}

TEST(SpecialObjectTest, StoringReplacesTheLegacyURL)
{
    struct Case
    {
        const char* url;
        bool keepLink;
        bool hasUrl;
        const char* expectedUrl;
    };
    const Case cases[] = {
        {"object:type='index-entry';URL='http://x/'", true, true, "http://x/"},
        {"object:type='index-entry';URL='http://x/'", false, false, ""},
        {"object:type='index-entry'", true, false, ""},
        {"http://plain/", true, true, "http://plain/"},
    };
    for (const Case& c : cases) {
        wxRichTextBuffer buffer;
        RichTextTree t;
        wxRichTextImage* image = t.Image(t.Paragraph(&buffer, "P"), "img");
        wxRichTextAttr attributes;
        attributes.SetURL(c.url);
        image->SetAttributes(attributes);

        wxRichTextSpecialObject special(image, wxString());
        // The plain link row has no type entry to read a name from, so the name is set here for
        // all rows; the checks on "object-name" and FieldType depend on it.
        special.SetTemplateName("index-entry");
        EXPECT_TRUE(special.StoreInObject(image, c.keepLink));
        EXPECT_EQ(c.hasUrl, image->GetAttributes().HasURL()) << c.url;
        EXPECT_EQ(c.expectedUrl, image->GetAttributes().GetURL()) << c.url;
        EXPECT_EQ("index-entry", image->GetProperties().GetPropertyString("object-name")) << c.url;
        EXPECT_EQ("index-entry", image->GetProperties().GetPropertyString("FieldType")) << c.url;
        // Now the current form decides.
        EXPECT_TRUE(IsSpecialObject(image, "index-entry")) << c.url;
    }
}

TEST(SpecialObjectTest, RecognisingSpecialObjects)
{
    wxRichTextBuffer buffer;
    RichTextTree t;
    auto* paragraph = t.Paragraph(&buffer, "P");
    wxRichTextAttr legacy;
    legacy.SetURL("object:type='index-entry'");

    // The run gets the very same legacy URL as the image, yet only the image is expected to count
    // as a special object.
    wxRichTextPlainText* run = t.Text(paragraph, "run");
    run->SetAttributes(legacy);
    wxRichTextImage* image = t.Image(paragraph, "img");
    image->SetAttributes(legacy);
    wxRichTextImage* linked = t.Image(paragraph, "linked");
    wxRichTextAttr link;
    link.SetURL("http://x/");
    linked->SetAttributes(link);
    wxRichTextField* field = t.Field(paragraph, "f", "bookmark");
    field->GetProperties().SetProperty("object-name", wxString("bookmark"));
    // Made like the field before it but without "object-name": the field type alone does not make
    // a special object.
    wxRichTextField* bare = t.Field(paragraph, "bare", "bookmark");

    struct Case
    {
        wxRichTextObject* object;
        const char* name;
        bool expected;
    };
    // Names are compared with their case, so "Index-entry" does not match an image of type
    // index-entry. An ordinary link on an image does not count either.
    const Case cases[] = {
        {run, "", false},    {image, "", true}, {image, "index-entry", true}, {image, "Index-entry", false},
        {linked, "", false}, {field, "", true}, {field, "bookmark", true},    {field, "index-entry", false},
        {bare, "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, IsSpecialObject(c.object, c.name)) << c.object->GetName() << " " << c.name;

    EXPECT_TRUE(HasLegacySpecialObjectURL(legacy));
    EXPECT_FALSE(HasLegacySpecialObjectURL(link));
    EXPECT_TRUE(IsSpecialObjectFieldType("object:"));
    // The prefix has to stand at the very start; one leading blank is enough to make the text an
    // ordinary one.
    EXPECT_FALSE(IsSpecialObjectFieldType(" object:"));
}

TEST(SpecialObjectTest, LinkTargetsInLegacyText)
{
    EXPECT_EQ("http://x/", GetSpecialObjectURL("object:type='bookmark';URL='http://x/'"));
    EXPECT_EQ("", GetSpecialObjectURL("object:type='bookmark'"));
    EXPECT_EQ("#anchor", GetSpecialObjectURL("#anchor"));

    // Only the URL entry changes and the type stays in front of it. The quote in the new target is
    // escaped in the text, and reading the target back removes the escape again.
    const wxString changed = SetSpecialObjectURL("object:type='bookmark';URL='old'", "new's");
    EXPECT_EQ("object:type='bookmark';URL='new\\'s'", changed);
    EXPECT_EQ("new's", GetSpecialObjectURL(changed));
    // A text without the prefix is itself the link, so the new target replaces all of it.
    EXPECT_EQ("target", SetSpecialObjectURL("#anchor", "target"));
}

TEST(SpecialObjectTest, NumbersAndRemovalByPattern)
{
    wxRichTextSpecialObject special;
    special.SetLongProperty("Negative", -12);
    EXPECT_EQ("-12", special.GetProperty("Negative"));

    struct Case
    {
        const char* text;
        int expected;
    };
    // Leading blanks and a sign are accepted and reading stops at the first character that is no
    // digit: "  7 pages" gives 7, while "x3" has no digits in front and gives 0. A number too
    // large for an int ends at 2147483647 instead of wrapping round.
    const Case cases[] = {{"42", 42}, {"  7 pages", 7},           {"-3x", -3}, {"x3", 0}, {"", 0},
                          {"+5", 5},  {"99999999999", 2147483647}};
    for (const Case& c : cases) {
        special.SetProperty("n", c.text);
        EXPECT_EQ(c.expected, special.GetIntProperty("n")) << c.text;
    }
    EXPECT_EQ(0, special.GetIntProperty("missing"));

    special.GetProperties().Clear();
    special.SetProperty("Field-Format", "f");
    special.SetProperty("Field-Value", "v");
    special.SetProperty("Entry", "e");
    // The last argument chooses between two effects: true keeps the matching entries and clears
    // their values, false takes the entries out.
    special.RemoveProperties("Field-*", true);
    EXPECT_EQ((Pairs{{"Field-Format", ""}, {"Field-Value", ""}, {"Entry", "e"}}), PairsOf(special));
    // The question mark stands for one character, so the pattern matches Field-Value and leaves
    // Field-Format in place.
    special.RemoveProperties("Field-?alue", false);
    EXPECT_EQ((Pairs{{"Field-Format", ""}, {"Entry", "e"}}), PairsOf(special));
    special.RemoveProperties("", false);
    EXPECT_EQ(2u, special.GetProperties().GetCount());

    wxRichTextProperties properties;
    properties.SetProperty("Field-A", wxString("a"));
    properties.SetProperty("Other", wxString("o"));
    properties.SetProperty("Field-B", 2L);
    // The free function follows the same rule on a plain property set: clearing leaves the count
    // at 3 and empties even the long in Field-B, and the second call then removes both Field
    // entries.
    RemoveProperties(properties, "Field-*", true);
    EXPECT_EQ("", properties.GetPropertyString("Field-B"));
    EXPECT_EQ(3u, properties.GetCount());
    RemoveProperties(properties, "Field-*", false);
    EXPECT_EQ(1u, properties.GetCount());
    EXPECT_EQ("o", properties.GetPropertyString("Other"));
}

TEST(SpecialObjectTest, TemplateDefaultsMergeWithHeldValues)
{
    // The special objects keep the address of this template, not a copy of it. Declaring it first
    // means it is destroyed last, after the objects that point to it.
    TestObjectTemplate kind;
    wxRichTextSpecialObject special;
    special.SetProperty("ShowImage", "true");
    special.SetProperty("Own", "mine");
    EXPECT_TRUE(special.InitFromTemplate(&kind));

    // Held values win over the template's defaults and keep their places, so ShowImage stays
    // "true". Only Entry, which was missing, is added at the end.
    EXPECT_EQ((Pairs{{"ShowImage", "true"}, {"Own", "mine"}, {"Entry", ""}}), PairsOf(special));
    // Although the value is the held one, the help text now comes from the template's description
    // of the property.
    EXPECT_EQ("Shows the image", special.GetProperties().FindProperty("ShowImage")->GetHelp());
    EXPECT_EQ("test-kind", special.GetTemplateName());
    EXPECT_EQ("Test kind", special.GetDisplayName());
    EXPECT_EQ("A kind for tests.", special.GetDescription());
    EXPECT_EQ(&kind, special.GetTemplate());

    // A copy owns its own properties.
    wxRichTextSpecialObject copy(special);
    copy.SetProperty("Own", "changed");
    EXPECT_EQ("mine", special.GetProperty("Own"));
    EXPECT_EQ(&kind, copy.GetTemplate());
}

TEST(SpecialObjectTest, FindingTheTemplateByName)
{
    wxRichTextSpecialObjectTemplates registry;
    registry.Add(new TestObjectTemplate("bookmark"));

    // A name the registry does not know is kept, but the object becomes invalid and has no
    // template.
    wxRichTextSpecialObject unknown("nothing-like-it", &registry);
    EXPECT_FALSE(unknown.IsValid());
    EXPECT_EQ("nothing-like-it", unknown.GetTemplateName());
    EXPECT_EQ(nullptr, unknown.GetTemplate());

    wxRichTextSpecialObject none;
    // Without a name the lookup fails too, yet the object stays valid, unlike one that names an
    // unknown template.
    EXPECT_FALSE(none.SetTemplateByName(&registry));
    EXPECT_TRUE(none.IsValid());
    EXPECT_FALSE(wxRichTextSpecialObject("bookmark", nullptr).IsValid());

    const wxRichTextSpecialObject fromText(&registry, "object:type='bookmark';Entry='e'");
    EXPECT_TRUE(fromText.IsValid());
    EXPECT_EQ(registry.FindTemplate("bookmark"), fromText.GetTemplate());
    // The pairs from the text come first in their own order, then the template's ShowImage default
    // follows; the Entry from the text is not overwritten.
    EXPECT_EQ((Pairs{{"type", "bookmark"}, {"Entry", "e"}, {"ShowImage", "false"}}), PairsOf(fromText));

    wxRichTextBuffer buffer;
    RichTextTree t;
    wxRichTextField* field = t.Field(t.Paragraph(&buffer, "P"), "f", "bookmark");
    field->GetProperties().SetProperty("object-name", wxString("bookmark"));
    const wxRichTextSpecialObject fromObject(&registry, field);
    EXPECT_TRUE(fromObject.IsValid());
    EXPECT_FALSE(fromObject.IsNew());
    EXPECT_EQ(registry.FindTemplate("bookmark"), fromObject.GetTemplate());
}

} // namespace
