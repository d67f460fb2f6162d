/*
 * Tests the descriptions that tie a property to its HTML attribute or CSS name, the registry that
 * holds them, and the code generators that can replace the usual name and value. The registry
 * fills property sets from an object's properties, filtered by kind and group, and writes edited
 * sets back; lookup by property name links the two directions. The output tests take a
 * description, a writer and the object's properties, and get an attribute name and its text.
 * Descriptions own their generators, which a counting class checks. The later tests cover the
 * phoneme lists, where the writer's accepted alphabets decide what is written.
 */
#include "richtextutils/wxPropertyEditorData.h"
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/wxRichTextHTMLPropertyDescription.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Registry = wxRichTextHTMLPropertyDescriptionRegistry;
using Description = wxRichTextHTMLPropertyDescription;

// The order of arguments differs from that of tlProperty, which takes the help first. The name has
// no argument of its own there: it travels as the name of the wxVariant.
tlProperty MakeProperty(const wxString& name, const wxString& help, const wxString& group,
                        const wxString& editor = wxEmptyString, const wxString& value = wxEmptyString)
{
    return tlProperty(help, wxVariant(value, name), editor, group);
}

// A generator that counts its living instances, to see copies own their own.
class CountingGenerator : public wxRichTextHTMLPropertyCodeGenerator
{
public:
    CountingGenerator() { ++alive; }
    ~CountingGenerator() override { --alive; }
    // Cloning uses the default constructor, so the count goes up. The implicit copy constructor
    // would leave it unchanged, while the destructor would still lower it.
    wxRichTextHTMLPropertyCodeGenerator* Clone() const override { return new CountingGenerator; }
    bool GenerateAttribute(const Description&, wxRichTextHTMLAdvHandler*, const wxRichTextProperties&,
                           const wxVariant& value, wxString& name, wxString& valueText) override
    {
        // Both outputs are replaced, so a result of "generated" and "<x>" proves that the
        // generator ran and not the description's own name. The writer is not used, so it may be
        // null.
        name = "generated";
        valueText = "<" + value.GetString() + ">";
        return true;
    }
    static int alive;
};
int CountingGenerator::alive = 0;

wxRichTextProperties ObjectProperties(std::initializer_list<std::pair<const char*, const char*>> values)
{
    wxRichTextProperties properties;
    // The wxString around the value matters: a bare const char* converts to bool more readily than
    // to a string class, so the wrong overload of SetProperty could be taken.
    for (const auto& entry : values)
        properties.SetProperty(entry.first, wxString(entry.second));
    return properties;
}

class PropertyRegistryTest : public testing::Test
{
protected:
    // The number after each property is its kind, a single bit (1, 2, 4 or 8), and the tests
    // combine these bits into masks. The order of registration is also the order of rows in a
    // filled set, so a new description here changes the indexes and name lists expected below.
    PropertyRegistryTest()
    {
        registry.AddDescription(
            Description(MakeProperty("Id", "The identifier.", "importantattributes"), 8, "id"));
        registry.AddDescription(
            Description(MakeProperty("Epub type", "The Epub type.", "importantattributes"), 1, "epub:type"));
        registry.AddDescription(
            Description(MakeProperty("Voice pitch", "The pitch.", "speechproperties", "editablechoice"), 2,
                        "voice-pitch"));
        registry.AddDescription(
            Description(MakeProperty("Custom properties", "Free CSS.", "cssproperties", "multiline"), 4, ""));
        registry.AddDescription(
            Description(MakeProperty("Image alt text", "Alternative text.", "inputattributes"), 1, "alt"));
        registry.AddDescription(
            Description(MakeProperty("Input type", "The input type.", "inputattributes"), 1, "type"));
    }

    static wxArrayString Names(const tlProperties& set)
    {
        wxArrayString names;
        for (int i = 0; i < static_cast<int>(set.GetCount()); ++i)
            names.Add(set.GetNth(i)->GetName());
        return names;
    }

    Registry registry;
};

TEST_F(PropertyRegistryTest, LookupIsExactAndTheHelpNamesWhatIsWritten)
{
    // "Epub type" was registered second, hence index 1. Case counts, so "epub type" gives -1 from
    // the index lookup and null from the pointer lookup.
    EXPECT_EQ(1, registry.FindDescriptionIndex("Epub type"));
    EXPECT_EQ(-1, registry.FindDescriptionIndex("epub type"));
    EXPECT_EQ(nullptr, registry.FindDescription("epub type"));
    ASSERT_NE(nullptr, registry.FindDescription("Voice pitch"));

    // The help text gets a suffix chosen by kind: kinds 1 and 8 say "HTML attribute", kind 2 says
    // "CSS name". An empty HTML name, as for "Custom properties", adds nothing.
    EXPECT_EQ("The Epub type. HTML attribute: epub:type",
              registry.FindDescription("Epub type")->GetProperty().GetHelp());
    EXPECT_EQ("The identifier. HTML attribute: id", registry.FindDescription("Id")->GetProperty().GetHelp());
    EXPECT_EQ("The pitch. CSS name: voice-pitch",
              registry.FindDescription("Voice pitch")->GetProperty().GetHelp());
    EXPECT_EQ("Free CSS.", registry.FindDescription("Custom properties")->GetProperty().GetHelp());
    EXPECT_TRUE(registry.FindDescription("Voice pitch")->IsCSS());
    // The fixture sets no level, so this is the default of a new description.
    EXPECT_EQ(5, registry.FindDescription("Id")->GetMinHTMLLevel());

    // A second description of a name is kept but never found.
    registry.AddDescription(Description(MakeProperty("Id", "Again.", "x"), 1, "id2"));
    EXPECT_EQ("id", registry.FindDescription("Id")->GetHTMLName());
}

TEST_F(PropertyRegistryTest, TheLastRegistryMadeIsCurrentWhileItLives)
{
    EXPECT_EQ(&registry, Registry::GetCurrent());
    {
        Registry other;
        EXPECT_EQ(&other, Registry::GetCurrent());
    }
    // The current registry is a single pointer, not a stack: when the inner registry goes, the
    // fixture's own does not become current again, although it is still alive.
    EXPECT_EQ(nullptr, Registry::GetCurrent());
}

TEST(PropertyDescriptionTest, CopiesOwnTheirGenerators)
{
    {
        Description original(MakeProperty("Phoneme", "", "speech"), 1, "ssml:ph");
        original.SetMinHTMLLevel(999);
        original.GetChoiceLabels().Add("Label");
        original.GetChoiceValues().Add("value");
        // The description takes ownership of the raw pointer and deletes it when it is replaced or
        // when the description goes, so the test must not delete it.
        original.SetCodeGenerator(new CountingGenerator);
        original.SetCodeGenerator(new CountingGenerator); // the first one goes
        EXPECT_EQ(1, CountingGenerator::alive);
        {
            Description copy(original);
            EXPECT_EQ(2, CountingGenerator::alive);
            EXPECT_NE(original.GetCodeGenerator(), copy.GetCodeGenerator());
            EXPECT_EQ(999, copy.GetMinHTMLLevel());
            EXPECT_EQ("value", copy.GetChoiceValues()[0]);
            EXPECT_EQ("Phoneme", copy.GetName());
            // Assignment also replaces the generator: the source has none, so the copy's own is
            // deleted and the count falls from 2 to 1. The original's must survive, as it is used
            // again below.
            copy = Description(MakeProperty("Plain", "", ""), 2, "plain");
            EXPECT_EQ(nullptr, copy.GetCodeGenerator());
            EXPECT_EQ(1, CountingGenerator::alive);
        }
        wxString name, text;
        EXPECT_TRUE(Registry::GetAttributeNameAndValue(original, nullptr, wxRichTextProperties(),
                                                       wxVariant("x"), name, text));
        EXPECT_EQ("generated", name);
        EXPECT_EQ("<x>", text);
    }
    EXPECT_EQ(0, CountingGenerator::alive);
}

TEST_F(PropertyRegistryTest, FillingASetByKindAndGroup)
{
    const wxArrayString anyGroup;
    tlProperties all;
    // The mask 15 is 1 + 2 + 4 + 8 and so takes every kind. An empty pattern list does not filter
    // by group, and all six descriptions pass.
    ASSERT_TRUE(registry.AddProperties(all, wxRichTextProperties(), 15, anyGroup));
    EXPECT_EQ(6u, all.GetCount());

    tlProperties styles;
    // The mask 6 is 2 + 4, which leaves just the two descriptions that are not of kind 1 or 8.
    registry.AddProperties(styles, wxRichTextProperties(), 6, anyGroup);
    EXPECT_EQ(wxArrayString(2, std::array<wxString, 2>{"Voice pitch", "Custom properties"}.data()),
              Names(styles));

    tlProperties sections;
    wxArrayString patterns;
    patterns.Add("important*");
    patterns.Add("speech?roperties");
    // Kind and group must both match. "Voice pitch" fits the second pattern but has kind 2, which
    // is not in 9 (8 + 1). "Image alt text" and "Input type" have kind 1, but no pattern fits
    // their group.
    registry.AddProperties(sections, wxRichTextProperties(), 9, patterns);
    EXPECT_EQ(wxArrayString(2, std::array<wxString, 2>{"Id", "Epub type"}.data()), Names(sections));

    // The object's values are taken; a property already in the set keeps its value and moves to the end.
    tlProperties set;
    set.SetString("Epub type", "from the set");
    set.SetString("Unrelated", "u");
    const wxRichTextProperties object = ObjectProperties({{"Id", "chapter1"}, {"Epub type", "noteref"}});
    // "Epub type" is taken out and added again in registry order, which leaves "Unrelated" in
    // front. Its value comes from the set, not the object's "noteref", so edits already made in
    // the set survive a second filling.
    registry.AddProperties(set, object, 1 | 8, wxArrayString());
    EXPECT_EQ(
        wxArrayString(
            5,
            std::array<wxString, 5>{"Unrelated", "Id", "Epub type", "Image alt text", "Input type"}.data()),
        Names(set));
    EXPECT_EQ("chapter1", set.GetString("Id"));
    EXPECT_EQ("from the set", set.GetString("Epub type"));
    // The copy carries the description's definition.
    EXPECT_EQ("The identifier. HTML attribute: id", set.FindProperty("Id")->GetHelp());
    EXPECT_EQ("importantattributes", set.FindProperty("Id")->GetGroup());
}

TEST_F(PropertyRegistryTest, ApplyingWritesBackAndRemovesEmptyValues)
{
    wxRichTextProperties object =
        ObjectProperties({{"Id", "old"}, {"Epub type", "noteref"}, {"Other", "kept"}});
    // Each row is a separate case: "Id" is overwritten, "Epub type" is empty and so removed, and
    // "Voice pitch" is new to the object. "Undescribed" and "Other" have no description, so the
    // first is not written and the second is not removed, even though its row is empty.
    tlProperties set;
    set.SetString("Id", "new");
    set.SetString("Epub type", "");
    set.SetString("Voice pitch", "high");
    set.SetBool("Undescribed", true);
    set.SetString("Other", "");
    ASSERT_TRUE(registry.ApplyProperties(set, object));
    EXPECT_EQ("new", object.GetPropertyString("Id"));
    EXPECT_FALSE(object.HasProperty("Epub type"));
    EXPECT_EQ("high", object.GetPropertyString("Voice pitch"));
    EXPECT_FALSE(object.HasProperty("Undescribed"));
    EXPECT_EQ("kept", object.GetPropertyString("Other"));

    // Alternative text of an image input is kept even when empty; elsewhere it goes.
    for (const char* type : {"image", "text"}) {
        SCOPED_TRACE(type);
        wxRichTextProperties input =
            ObjectProperties({{"ActualTag", "input"}, {"Input type", type}, {"Image alt text", "a"}});
        // The edited set holds just the alternative text, so the input type that decides the
        // outcome has to be read from the object.
        tlProperties edited;
        edited.SetString("Image alt text", "");
        registry.ApplyProperties(edited, input);
        EXPECT_EQ(wxString(type) == "image", input.HasProperty("Image alt text"));
        if (input.HasProperty("Image alt text")) {
            EXPECT_EQ("", input.GetPropertyString("Image alt text"));
        }
    }
    // The exception depends on the tag as well as on the type: an "img" requires nothing here,
    // even with an input type of "image".
    EXPECT_TRUE(
        registry.GetRequiredProperties(ObjectProperties({{"ActualTag", "img"}, {"Input type", "image"}}))
            .IsEmpty());
}

TEST_F(PropertyRegistryTest, AttributeNamesAndValues)
{
    // The pointer leads to the registered description itself, so these choices change the
    // registry. Labels and values are matched by position: "Low" is label 1 and gives value 1,
    // "x-low".
    Description* pitch = registry.FindDescription("Voice pitch");
    pitch->GetChoiceLabels().Add("High");
    pitch->GetChoiceLabels().Add("Low");
    pitch->GetChoiceValues().Add("x-high");
    pitch->GetChoiceValues().Add("x-low");

    const struct
    {
        wxVariant value;
        const char* text;
    } cases[] = {
        {wxVariant("Low"), "x-low"},
        {wxVariant("High"), "x-high"},
        {wxVariant("high"), "high"},     // labels are exact
        {wxVariant("medium"), "medium"}, // not a label: unchanged
        {wxVariant(""), ""},
        {wxVariant(12L), "12"},
        {wxVariant(1.5), "1.5"},
    };
    // This description has no generator, so the name is its HTML name and the text is the value
    // after label mapping. Numbers are turned into text: 12L gives "12". An empty value still
    // returns true here, unlike with the phoneme generator.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        wxString name, text;
        EXPECT_TRUE(
            Registry::GetAttributeNameAndValue(*pitch, nullptr, wxRichTextProperties(), c.value, name, text));
        EXPECT_EQ("voice-pitch", name);
        EXPECT_EQ(c.text, text);
    }
    // More labels than values: the unmatched label stands for itself.
    pitch->GetChoiceLabels().Add("Odd");
    EXPECT_EQ("Odd", Registry::MapChoiceValue(*pitch, "Odd"));
}

TEST(PropertyPatternTest, Wildcards)
{
    wxArrayString patterns;
    // No patterns means no restriction, which is why callers can pass an empty array to get every
    // group.
    EXPECT_TRUE(Registry::MatchesAnyPattern(patterns, "anything"));
    patterns.Add("controlattributes*");
    patterns.Add("?mageattributes");
    // A star also matches nothing at all, so the pattern fits the bare "controlattributes". A
    // question mark needs exactly one character, so "mageattributes" fails below.
    EXPECT_TRUE(Registry::MatchesAnyPattern(patterns, "controlattributes"));
    EXPECT_TRUE(Registry::MatchesAnyPattern(patterns, "controlattributesform"));
    EXPECT_TRUE(Registry::MatchesAnyPattern(patterns, "imageattributes"));
    EXPECT_FALSE(Registry::MatchesAnyPattern(patterns, "Controlattributes"));
    EXPECT_FALSE(Registry::MatchesAnyPattern(patterns, "mageattributes"));
}

// Records what it was asked to edit and answers with a fixed value.
class RecordingData : public wxPropertyEditorData
{
public:
    bool PropertyChanged(tlProperty*, const wxVariant&, bool) override { return true; }
    bool EditPropertyValue(wxWindow*, tlProperty* property, const wxVariant& value,
                           wxVariant& newValue) override
    {
        // Just the pointer is kept, so the property must still exist when the test compares it.
        edited = property;
        oldValue = value;
        newValue = wxVariant("edited", property->GetName());
        return true;
    }
    tlProperty* edited = nullptr;
    wxVariant oldValue;
};

TEST_F(PropertyRegistryTest, EditorQuestions)
{
    tlProperty plain = MakeProperty("Id", "", "");
    tlProperty choice = MakeProperty("Voice pitch", "", "", "editablechoice");
    tlProperty fixedChoice = MakeProperty("Dir", "", "", "choice");
    tlProperty multiline = MakeProperty("Custom properties", "", "", "multiline");
    // The answer follows the editor kind of the property: an empty kind and "multiline" are plain,
    // while both choice kinds are not.
    EXPECT_TRUE(registry.UsesPlainEditor(nullptr, &plain));
    EXPECT_TRUE(registry.UsesPlainEditor(nullptr, &multiline));
    EXPECT_FALSE(registry.UsesPlainEditor(nullptr, &choice));
    EXPECT_FALSE(registry.UsesPlainEditor(nullptr, &fixedChoice));

    RecordingData data;
    wxVariant newValue;
    // The registry does no editing of its own here: it passes the property and old value to the
    // data object and returns that object's answer. With null data there is nobody to ask, and the
    // result is false.
    EXPECT_TRUE(registry.EditProperty(&data, nullptr, &plain, wxVariant("old", "Id"), newValue));
    EXPECT_EQ(&plain, data.edited);
    EXPECT_EQ("old", data.oldValue.GetString());
    EXPECT_EQ("edited", newValue.GetString());
    EXPECT_FALSE(registry.EditProperty(nullptr, nullptr, &plain, wxVariant("old", "Id"), newValue));

    tlProperties set;
    wxArrayString choices;
    // This registry class offers no choices that depend on the set or the object, so it returns
    // false and leaves the output array as it was.
    EXPECT_FALSE(registry.UpdateChoices(set, nullptr));
    EXPECT_FALSE(registry.GetDynamicChoices(set, nullptr, "Voice pitch", choices));
    EXPECT_TRUE(choices.IsEmpty());

    wxBitmap bitmap;
    EXPECT_TRUE(registry.GetBitmap(bitmap, "Id", nullptr));
    EXPECT_EQ(wxSize(24, 24), bitmap.GetSize());
}

// The first three fields are the input and the rest is the expected result. When the count is 0
// the two "first" fields are not compared.
struct PhonemeCase
{
    const char* phonemes;
    const char* alphabets;
    const char* accepted;
    bool chosen;
    const char* firstPhoneme;
    const char* firstAlphabet;
    size_t count;
};

TEST(PhonemeChoiceTest, PairsAreKeptByTheAcceptedAlphabets)
{
    // Phonemes and alphabets are comma lists paired by position. For "a,b" with "x-sampa,ipa",
    // accepting "ipa" keeps the pair b and ipa, while "x-*" keeps a and x-sampa. An empty accepted
    // list keeps both pairs, and blanks around the items are dropped.
    const PhonemeCase cases[] = {
        {"", "", "", false, "", "", 0},
        {"t@mA:t@U", "", "", true, "t@mA:t@U", "", 1},
        {"t@mA:t@U", "", "ipa", true, "t@mA:t@U", "", 1}, // a lone phoneme is not filtered
        {"a,b", "ipa", "", false, "", "", 0},             // fewer alphabets than phonemes
        {"a,b", "x-sampa,ipa", "", true, "a", "x-sampa", 2},
        {"a,b", "x-sampa,ipa", "ipa", true, "b", "ipa", 1},
        {"a,b", "x-sampa,ipa", "x-*", true, "a", "x-sampa", 1},
        {"a,b", "x-sampa,ipa", "cmu", false, "", "", 0},
        {"a, b", "x-sampa , ipa", "ipa", true, "b", "ipa", 1},
    };
    for (const PhonemeCase& c : cases) {
        SCOPED_TRACE(wxString(c.phonemes) + "|" + c.alphabets + "|" + c.accepted);
        wxRichTextHTMLAdvHandler writer;
        writer.SetPhonemeAlphabets(c.accepted);
        wxArrayString phonemes, alphabets;
        EXPECT_EQ(c.chosen, writer.ChoosePhonemes(c.phonemes, c.alphabets, phonemes, alphabets));
        ASSERT_EQ(c.count, phonemes.GetCount());
        // Both arrays have the same length even for a lone phoneme without an alphabet, which gets
        // an empty string as its partner. Callers can therefore use one index for both.
        ASSERT_EQ(c.count, alphabets.GetCount());
        if (c.count) {
            EXPECT_EQ(c.firstPhoneme, phonemes[0]);
            EXPECT_EQ(c.firstAlphabet, alphabets[0]);
        }
    }
}

TEST(PhonemeGeneratorTest, WritesTheTranscriptionOrItsAlphabet)
{
    Description phoneme(MakeProperty("Phoneme", "", "speechattributes"), 1, "ssml:ph");
    // One generator class serves both attributes. The description passed with the call decides
    // whether the phoneme or the alphabet of the chosen pair is written.
    phoneme.SetCodeGenerator(new wxRichTextPhonemePropertyCodeGenerator);
    Description alphabet(MakeProperty("Alphabet", "", "speechattributes"), 1, "ssml:alphabet");
    alphabet.SetCodeGenerator(new wxRichTextPhonemePropertyCodeGenerator);

    wxRichTextHTMLAdvHandler writer;
    writer.SetPhonemeAlphabets("ipa");
    const wxRichTextProperties two =
        ObjectProperties({{"Phoneme", "first,second"}, {"Alphabet", "x-sampa,ipa"}});
    wxString name, text;
    // Accepting "ipa" drops the first pair, so the phoneme attribute gets "second" and the
    // alphabet attribute gets "ipa". Both calls read the two lists from the same object
    // properties, which keeps the attributes in step.
    ASSERT_TRUE(
        Registry::GetAttributeNameAndValue(phoneme, &writer, two, wxVariant("first,second"), name, text));
    EXPECT_EQ("ssml:ph", name);
    EXPECT_EQ("second", text);
    ASSERT_TRUE(
        Registry::GetAttributeNameAndValue(alphabet, &writer, two, wxVariant("x-sampa,ipa"), name, text));
    EXPECT_EQ("ssml:alphabet", name);
    EXPECT_EQ("ipa", text);

    // The row's own empty value writes nothing, whatever the object holds.
    EXPECT_FALSE(Registry::GetAttributeNameAndValue(alphabet, &writer, two, wxVariant(""), name, text));
    EXPECT_FALSE(Registry::GetAttributeNameAndValue(alphabet, &writer, two, wxVariant(), name, text));

    // One phoneme and no alphabet.
    const wxRichTextProperties one = ObjectProperties({{"Phoneme", "t@mA:t@U"}, {"Alphabet", ""}});
    ASSERT_TRUE(Registry::GetAttributeNameAndValue(phoneme, &writer, one, wxVariant("t@mA:t@U"), name, text));
    EXPECT_EQ("ssml:ph", name);
    EXPECT_EQ("t@mA:t@U", text);
    EXPECT_FALSE(Registry::GetAttributeNameAndValue(alphabet, &writer, one, wxVariant(""), name, text));

    // No accepted pair; and no writer accepts every alphabet.
    writer.SetPhonemeAlphabets("cmu");
    // False tells the caller to leave the attribute out, so the output strings are not checked.
    EXPECT_FALSE(
        Registry::GetAttributeNameAndValue(phoneme, &writer, two, wxVariant("first,second"), name, text));
    ASSERT_TRUE(
        Registry::GetAttributeNameAndValue(phoneme, nullptr, two, wxVariant("first,second"), name, text));
    EXPECT_EQ("first", text);

    // The copy must hold the derived generator type, or a copied description would fall back to
    // writing the raw list.
    Description copy(phoneme);
    ASSERT_NE(nullptr, dynamic_cast<wxRichTextPhonemePropertyCodeGenerator*>(copy.GetCodeGenerator()));
}

} // namespace
