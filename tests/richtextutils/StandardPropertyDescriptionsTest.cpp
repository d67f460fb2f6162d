/*
 * Checks the built-in descriptions of HTML properties against tables of expected names, kinds,
 * groups, categories, editors and levels. The fixture fills a new registry for each test inside a
 * category scope and notes the category that is current afterwards, because that setting is shared
 * by all properties. Tests then look rows up by their display name, examine how the lists of
 * choices are split, merged and sorted, and fill property data from a box to see which groups it
 * is offered.
 */
#include "richtextutils/wxRichTextHTMLPropertyData.h"
#include "richtextutils/wxRichTextHTMLPropertyDescription.h"
#include "richtextutils/wxEncodingEnumeratorModule.h"

#include <wx/richtext/richtextbuffer.h>

#include <gtest/gtest.h>

#include <set>

namespace {

using Description = wxRichTextHTMLPropertyDescription;

class StandardPropertyDescriptionsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The current category is static state of tlProperty. Setting "Before" here and reading
        // the category while this scope is still open shows whether building the rows puts back
        // what it found.
        tlPropertyCategoryScope outer("Before");
        registry.InitStandardDescriptions();
        categoryAfter = tlProperty::GetCurrentCategory();
    }

    // Reports an unknown name as a failure and then returns an empty description, so the test can
    // go on to further rows instead of following a null pointer. The substitute is static because
    // a reference to it leaves the method.
    const Description& Find(const char* name)
    {
        const Description* description = registry.FindDescription(name);
        EXPECT_TRUE(description) << name;
        static const Description missing(tlProperty(), 0, "");
        return description ? *description : missing;
    }

    wxRichTextHTMLPropertyDescriptionRegistry registry;
    wxString categoryAfter;
};

TEST_F(StandardPropertyDescriptionsTest, RowsAreWhatTheWritersAndGridsExpect)
{
    // An exact count, so a row added to or taken from the standard set needs a change here too.
    EXPECT_EQ(registry.GetCount(), 169u);
    EXPECT_EQ(categoryAfter, "Before");
    // Display names are the key because HTML names repeat: "Button type" and "Input type" both
    // write "type". Group and category are independent as well, as "Control name" shows with its
    // own group under the category of the input attributes.
    const struct
    {
        const char* name;
        const char* html;
        int kind;
        const char* group;
        const char* category;
        const char* editor;
        int minLevel;
    } cases[] = {
        {"Id", "id", 8, "importantattributes", "Attributes", "", 5},
        {"Language", "lang", 1, "languageattribute", "Attributes", "editablechoice", 5},
        {"Custom attributes", "", 8, "importantattributes", "Attributes", "multiline", 5},
        {"Button type", "type", 1, "buttononlyattributes", "Button attributes", "editablechoice", 5},
        {"Input type", "type", 1, "inputattributes", "Input attributes", "editablechoice", 5},
        {"Control name", "name", 1, "controlattributes", "Input attributes", "", 5},
        {"Pattern", "pattern", 1, "inputattributes", "Input attributes", "", 5},
        {"Multiple", "multiple", 1, "inputattributeslist", "Input attributes", "editablechoice", 5},
        {"Meter max value", "max", 1, "meterattributes", "Meter attributes", "", 5},
        {"onclick", "onclick", 1, "mouseevents", "Mouse events", "multiline", 5},
        {"onwaiting", "onwaiting", 1, "mediaevents", "Media events", "multiline", 5},
        {"Text direction", "dir", 1, "advancedattributes", "Advanced attributes", "editablechoice", 4},
        {"Alphabet", "ssml:alphabet", 1, "speechattributes", "Speech Properties", "editablechoice", 5},
        {"Voice pitch", "voice-pitch", 2, "speechproperties", "Speech Properties", "editablechoice", 999},
        {"Custom properties", "", 4, "importantproperties", "Other Properties", "multiline", 5},
        {"Keywords", "", 8, "metadata", "Metadata", "multiline", 4},
    };
    for (const auto& c : cases) {
        const Description& d = Find(c.name);
        EXPECT_EQ(d.GetHTMLName(), c.html) << c.name;
        EXPECT_EQ(d.GetKind(), c.kind) << c.name;
        EXPECT_EQ(d.GetProperty().GetGroup(), c.group) << c.name;
        EXPECT_EQ(d.GetProperty().GetCategory(), c.category) << c.name;
        EXPECT_EQ(d.GetProperty().GetEditorKind(), c.editor) << c.name;
        EXPECT_EQ(d.GetMinHTMLLevel(), c.minLevel) << c.name;
    }
    EXPECT_TRUE(Find("Alphabet").GetCodeGenerator());
    EXPECT_TRUE(Find("Phoneme").GetCodeGenerator());
    EXPECT_FALSE(Find("Id").GetCodeGenerator());
    EXPECT_EQ(Find("Method").GetProperty().GetValue().GetString(), "get");
    // The row holds a real bool set to false, not a text, so the type of the value is part of what
    // is expected.
    EXPECT_EQ(Find("Sentence").GetProperty().GetValue().GetType(), "bool");
    EXPECT_FALSE(Find("Sentence").GetProperty().GetValue().GetBool());
}

TEST_F(StandardPropertyDescriptionsTest, ChoiceListsAreSplitMergedAndSorted)
{
    const wxArrayString& hidden = Find("Hidden").GetProperty().GetChoices();
    ASSERT_EQ(hidden.GetCount(), 1u);
    EXPECT_EQ(hidden[0], "hidden");
    EXPECT_EQ(Find("Say as").GetProperty().GetChoices().GetCount(), 16u);
    EXPECT_EQ(Find("Say as").GetProperty().GetChoices()[1], "cardinal");

    const wxArrayString& types = Find("Epub type").GetProperty().GetChoices();
    EXPECT_EQ(types.GetCount(), 82u);
    // The comparison is strict, so it proves that no value occurs twice as well as that the list
    // is sorted.
    for (size_t i = 1; i < types.GetCount(); ++i)
        EXPECT_LT(types[i - 1], types[i]);
    for (const char* value : {"bibliography", "biblioentry", "footnote", "footnotes"})
        EXPECT_NE(types.Index(value, true), wxNOT_FOUND) << value;
    EXPECT_EQ(Find("Role").GetProperty().GetChoices().GetCount(), 61u);
}

// The language row offers every code of the language table and each code's bare language, once
// each, sorted, with nothing empty although the table's first row has no code.
TEST_F(StandardPropertyDescriptionsTest, LanguageChoicesAreTheTablesCodesAndTheirLanguages)
{
    const wxArrayString& languages = Find("Language").GetProperty().GetChoices();
    for (size_t i = 1; i < languages.GetCount(); ++i)
        EXPECT_LT(languages[i - 1], languages[i]);
    EXPECT_EQ(wxNOT_FOUND, languages.Index(""));
    for (const char* value : {"af", "af-ZA", "en", "en-GB", "en-US", "az", "az-AZ-Latn", "zh-CHS", "es-ES-ts"})
        EXPECT_NE(wxNOT_FOUND, languages.Index(value, true)) << value;
    // The lookup heeds case, and codes must keep the case of the table: "en" is offered, "EN" is
    // not.
    EXPECT_EQ(wxNOT_FOUND, languages.Index("EN", true));
    // 208 rows have a code; the bare languages add the distinct parts before their first "-".
    std::set<wxString> expected;
    // Builds the expected set from the table itself. "az-AZ-Latn" adds itself and "az", but not
    // "az-AZ", as only the part before the first hyphen counts. A code without a hyphen gives the
    // same string twice, and the set keeps one.
    for (const wxString& code : wxEncodingEnumeratorModule::GetLanguageCodes())
        if (!code.empty())
            expected.insert({code, code.BeforeFirst('-')});
    EXPECT_EQ(expected.size(), languages.GetCount());
}

TEST_F(StandardPropertyDescriptionsTest, TheAdvancedPageOfAnObjectHoldsItsCategoriesOnly)
{
    wxRichTextHTMLPropertyData data;
    // The patterns choose the groups that the filling takes up, so they have to be set before it.
    data.SetGroupPatterns(GetObjectAttributeCategories());
    wxRichTextBox box;
    data.FillFromObject(&box);
    EXPECT_TRUE(data.GetProperties().FindProperty("Id"));
    EXPECT_TRUE(data.GetProperties().FindProperty("onkeyup"));
    EXPECT_TRUE(data.GetProperties().FindProperty("Phoneme"));
    EXPECT_TRUE(data.GetProperties().FindProperty("Letter spacing"));
    // Input type and Keywords are rows of the standard set, so their absence here comes from the
    // patterns and not from a missing description.
    EXPECT_FALSE(data.GetProperties().FindProperty("Input type"));
    EXPECT_FALSE(data.GetProperties().FindProperty("onplay"));
    EXPECT_FALSE(data.GetProperties().FindProperty("Keywords"));
}

} // namespace
