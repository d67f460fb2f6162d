/*
 * Exercises the clean-up of rich text formatting at three levels: the shared table of operations
 * and options, the engine on one buffer, and a run over a project's sections. Tests switch
 * operations on in that table, start the run, then check the returned number of changes and what
 * is left in text, styles or undo history. Because the table is shared, the fixtures empty and
 * refill it before a test and empty it afterwards. Engine tests edit m_buffer and call Run();
 * project tests store sections and call RunCleanupOperations(). Positions hold only after
 * UpdateRanges().
 */
#include "project/InMemoryProject.h"

#include "build/cleanup/BookStyleReplacement.h"
#include "build/cleanup/CleanupOptions.h"
#include "build/cleanup/FormattingCleanup.h"
#include "build/cleanup/qbAdvancedDocumentCleanupDialog.h"
#include "documents/qbTextSectionScrap.h"
#include "project/qbProjectUndoScope.h"
#include "project/qbQuobeProjectData.h"
#include "build/qbBookGeneration.h"
#include "richtextutils/FootnoteFixtures.h"
#include "richtextutils/SpecialObjectFixtures.h"
#include "richtextutils/StyleReferences.h"
#include "richtextutils/ImageObjectPasses.h"
#include "richtextutils/wxRichTextLinkSpec.h"
#include "build/cleanup/CleanupPasses.h"
#include "richtextutils/tables/wxRichTextTableTemplate.h"

#include "PreparationTestSupport.h"

#include <gtest/gtest.h>
#include <wx/palette.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace quobe::test;

// A line break inside a paragraph is this one character within a run's text, so tests build broken
// lines by joining it to ordinary strings.
const wxString LineBreak(wxRichTextLineBreakChar);

// Every test starts from a table with nothing switched on and the default options.
class CleanupTableTest : public ::testing::Test
{
protected:
    // The table outlives a test, so an option changed earlier would leak into the next one.
    // Clearing before creating gives the defaults without depending on what creation does to a
    // table that is already filled.
    CleanupTableTest()
    {
        CleanupOptionTable().clear();
        CreateCleanupOptionDefinitions();
    }
    // Leaves the shared table empty, so that no switched-on operation or changed option reaches
    // tests that run later in the same process.
    ~CleanupTableTest() override { CleanupOptionTable().clear(); }
};

TEST_F(CleanupTableTest, HoldsTheFortyOperationsOnceInCatalogueOrder)
{
    // The constructor has filled the table once already. This second call must not append the
    // operations again: the size has to stay 40 and not become 80.
    CreateCleanupOptionDefinitions();
    const qbDocumentCleanupOptionTable& table = CleanupOptionTable();
    ASSERT_EQ(table.size(), 40u);
    // Checks at index 0, 9 and the last entry pin the order as well as the number. An operation
    // inserted in the middle would shift the later entries even if the expected count were
    // adjusted.
    EXPECT_EQ(table.front().GetKey(), "remove-all-formatting");
    EXPECT_EQ(table[9].GetKey(), "convert-link-breaks");
    EXPECT_EQ(table.back().GetTitle(), "Replace box style");
    for (const auto& definition : table)
        EXPECT_FALSE(definition.IsEnabled()) << definition.GetTitle();
    EXPECT_TRUE(NoCleanupOperationEnabled());
}

// Titles and keys match only in full and in the same case: a script key spelt like a title, or a
// title in capitals, switches nothing on.
TEST_F(CleanupTableTest, LooksUpTitlesAndKeysExactly)
{
    struct Case
    {
        const char* name;
        // Chooses the lookup under test: true goes through the script keys, false through the
        // titles. The same spelling therefore appears twice with opposite results, as
        // "remove-empty-paragraphs" does.
        bool byKey;
        bool found;
    };
    const Case cases[] = {
        {"Remove empty paragraphs", false, true},
        {"REMOVE EMPTY PARAGRAPHS", false, false},
        {"Remove empty paragraph", false, false},
        {"Remove empty paragraphs ", false, false},
        {"remove-empty-paragraphs", true, true},
        {"Remove-Empty-Paragraphs", true, false},
        {"Remove empty paragraphs", true, false},
        {"remove-empty-paragraphs", false, false},
        {"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that matched leaves its operation on, which would make the following mismatch
        // look like a hit, so each case starts with everything off.
        DisableCleanupOperations();
        const wxString name = wxString::FromUTF8(c.name);
        if (c.byKey) {
            EXPECT_EQ(c.found, SetCleanupOptionEnabledByKey(name, true));
            EXPECT_EQ(c.found, FindCleanupOptionByKey(name) != nullptr);
        } else {
            EXPECT_EQ(c.found, EnableCleanupOperation(name, true) != nullptr);
            EXPECT_EQ(c.found, FindCleanupOption(name) != nullptr);
            EXPECT_EQ(c.found, IsCleanupOperationEnabled(name));
        }
        // Whichever way the name was looked up, the one operation it may reach is this one. For a
        // mismatch the two checks together show that neither this operation nor another was
        // switched on.
        EXPECT_EQ(c.found, IsCleanupOperationEnabled(qbCleanup::RemoveEmptyParagraphs));
        EXPECT_EQ(!c.found, NoCleanupOperationEnabled());
    }
    // Switching off also returns the definition that was found, and it is the same object the
    // plain lookup gives, not a copy. A caller can thus tell "found and switched off" from "no
    // such title".
    EXPECT_EQ(FindCleanupOption(qbCleanup::RemoveEmptyParagraphs),
              EnableCleanupOperation(qbCleanup::RemoveEmptyParagraphs, false));
    EXPECT_TRUE(NoCleanupOperationEnabled());
}

// Each script parameter reaches exactly the options it names, read as the option's type; names and
// values count their case.
TEST_F(CleanupTableTest, ScriptParametersSetTheOptionsTheyNameAndUnknownNamesChangeNothing)
{
    using namespace qbCleanup;
    // Tells the check which getter to use and how the result is spelt for comparison: text as it
    // is, numbers in decimal, switches as "1" or "0".
    enum Kind
    {
        Text,
        Number,
        YesNo
    };
    struct Option
    {
        const char* operation;
        const char* option;
        Kind kind;
        // The value after the call in the spelling of its kind, so a switch that must end up off
        // is written "0".
        const char* expected;
    };
    struct Case
    {
        const char* name;
        const char* value;
        // The complete set of options the parameter may touch. An option that is not listed here
        // is compared with its earlier value and must be unchanged, so leaving one out makes the
        // case fail.
        std::vector<Option> options;
    };
    // Numbers are read from the front of the text: "3 words" gives 3, "three" gives 0, and the
    // twenty-digit value stops at the largest 64-bit number. One parameter can feed several
    // operations, and under different option names: "old-paragraph-style" sets the style before
    // the empty paragraphs in one operation and the style after them in another.
    // "first-words-count-is-words" turns yes and no into the texts "words" and "letters".
    const Case cases[] = {
        {"paragraph-subst", "T*:(auto)", {{SubstituteMissingStyles, ParagraphStyles, Text, "T*:(auto)"}}},
        {"character-subst", "Emph:(none)", {{SubstituteMissingStyles, CharacterStyles, Text, "Emph:(none)"}}},
        {"old-paragraph-style",
         "Body",
         {{ConvertFollowingEmptyParagraphs, StyleBeforeEmptyParagraphs, Text, "Body"},
          {ConvertPrecedingEmptyParagraphs, StyleAfterEmptyParagraphs, Text, "Body"}}},
        {"new-paragraph-style",
         "Spaced",
         {{ConvertFollowingEmptyParagraphs, SpacedStyle, Text, "Spaced"},
          {ConvertPrecedingEmptyParagraphs, SpacedStyle, Text, "Spaced"}}},
        {"replace-tabs-paragraph-style", "Indented", {{ReplaceTabs, ParagraphStyle, Text, "Indented"}}},
        {"remove-paragraphs-style", "Note*|Aside", {{RemoveParagraphsByStyle, ParagraphStyle, Text, "Note*|Aside"}}},
        {"first-words-count", "3 words", {{ApplyCharacterStyle, "First", Number, "3"}}},
        {"first-words-count", "-2", {{ApplyCharacterStyle, "First", Number, "-2"}}},
        {"first-words-count", "three", {{ApplyCharacterStyle, "First", Number, "0"}}},
        {"first-words-count", "99999999999999999999", {{ApplyCharacterStyle, "First", Number, "9223372036854775807"}}},
        {"first-words-except-capitals", "true", {{ApplyCharacterStyle, "Except capitals", YesNo, "1"}}},
        {"first-words-except-capitals", "Yes", {{ApplyCharacterStyle, "Except capitals", YesNo, "0"}}},
        {"first-words-character-style", "Small Caps", {{ApplyCharacterStyle, "Character style", Text, "Small Caps"}}},
        {"first-words-heading-style", "Heading*", {{ApplyCharacterStyle, "After heading", Text, "Heading*"}}},
        {"first-words-count-is-words", "yes", {{ApplyCharacterStyle, "Words or letters", Text, "words"}}},
        {"first-words-count-is-words", "no", {{ApplyCharacterStyle, "Words or letters", Text, "letters"}}},
        {"first-words-apply-to-punctuation", "yes", {{ApplyCharacterStyle, "Apply to punctuation", YesNo, "1"}}},
        {"table-template", "Grid", {{ApplyTableTemplate, "Table template", Text, "Grid"}}},
        {"table-template-match", "Table?", {{ApplyTableTemplate, "Match", Text, "Table?"}}},
        {"max-table-rows", "20", {{SplitLargeTables, "Maximum number of table rows", Number, "20"}}},
        {"also-non-auto",
         "yes",
         {{RemoveFontNames, AlsoForNonAutomatic, YesNo, "1"},
          {RemoveTextSize, AlsoForNonAutomatic, YesNo, "1"},
          {RemoveTextColour, AlsoForNonAutomatic, YesNo, "1"},
          {RemoveBackgroundColour, AlsoForNonAutomatic, YesNo, "1"}}},
        // Only "yes" switches these two on.
        {"also-non-auto",
         "true",
         {{RemoveFontNames, AlsoForNonAutomatic, YesNo, "0"},
          {RemoveTextSize, AlsoForNonAutomatic, YesNo, "0"},
          {RemoveTextColour, AlsoForNonAutomatic, YesNo, "0"},
          {RemoveBackgroundColour, AlsoForNonAutomatic, YesNo, "0"}}},
        {"if-appearance-unaffected",
         "no",
         {{RemoveFontNames, OnlyWhenAppearanceKept, YesNo, "0"},
          {RemoveTextSize, OnlyWhenAppearanceKept, YesNo, "0"},
          {RemoveTextColour, OnlyWhenAppearanceKept, YesNo, "0"},
          {RemoveBackgroundColour, OnlyWhenAppearanceKept, YesNo, "0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.value);
        // Built anew for each case, because several cases set the same option and a value left by
        // the one before could pass for the result of this one.
        CleanupOptionTable().clear();
        CreateCleanupOptionDefinitions();
        // Yes/no options start the other way, so that a change shows either way.
        for (const Option& option : c.options) {
            if (option.kind == YesNo)
                SetCleanupOptionBool(option.operation, option.option, wxString(option.expected) == "0");
        }
        // Copied by value, and only after the switches were turned round above, so the comparison
        // further down sees nothing but the effect of the script parameter.
        const qbDocumentCleanupOptionTable before = CleanupOptionTable();
        // A temporary dialog object is enough: the parameter is written to the shared table, where
        // the getters below find it after the dialog is gone.
        EXPECT_TRUE(qbDocumentCleanupDialog().SetScriptParameter(c.name, wxString::FromUTF8(c.value)));
        for (const Option& option : c.options) {
            wxString value;
            if (option.kind == Text)
                value = GetCleanupOptionString(option.operation, option.option);
            else if (option.kind == Number)
                value = wxString::Format("%ld", GetCleanupOptionLong(option.operation, option.option));
            else
                value = GetCleanupOptionBool(option.operation, option.option) ? "1" : "0";
            EXPECT_EQ(wxString(option.expected), value) << option.operation << " / " << option.option;
        }
        // Nothing else moved.
        for (size_t i = 0; i < before.size(); ++i) {
            const tlProperties& was = before[i].GetProperties();
            const tlProperties& now = CleanupOptionTable()[i].GetProperties();
            // Equal counts make it valid to walk both lists with one index. They also catch a
            // parameter that misspells an option name, since setting a missing option would add it
            // to the list.
            ASSERT_EQ(was.GetCount(), now.GetCount()) << before[i].GetTitle();
            for (size_t j = 0; j < was.GetCount(); ++j) {
                // Both the operation and the option name have to match. The option name alone is
                // not enough, because ParagraphStyle occurs under ReplaceTabs and under
                // RemoveParagraphsByStyle, and a parameter for one must not excuse a change in the
                // other.
                const bool named = std::any_of(c.options.begin(), c.options.end(), [&](const Option& option) {
                    return before[i].GetTitle() == option.operation && was.GetNth(int(j))->GetName() == option.option;
                });
                if (!named)
                    EXPECT_TRUE(*was.GetNth(int(j)) == *now.GetNth(int(j)))
                        << before[i].GetTitle() << " / " << was.GetNth(int(j))->GetName();
            }
        }
        // Parameters fill in options but leave the operations off; switching them on is the work
        // of the option keys, tested separately below.
        EXPECT_TRUE(NoCleanupOperationEnabled());
    }

    CleanupOptionTable().clear();
    CreateCleanupOptionDefinitions();
    const qbDocumentCleanupOptionTable before = CleanupOptionTable();
    // Near misses: a word that is no parameter, wrong capitals, a trailing space, the empty name
    // and the mere beginning of real names such as "first-words-count". They have to be refused
    // with false, and the comparison below shows that none left a trace in the table.
    for (const char* name : {"options", "Paragraph-Subst", "max-table-rows ", "", "first-words"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(qbDocumentCleanupDialog().SetScriptParameter(name, "yes"));
    }
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(before[i].GetProperties() == CleanupOptionTable()[i].GetProperties()) << before[i].GetTitle();
}

TEST_F(CleanupTableTest, ScriptOptionKeysSwitchTheirOperationOnOrOff)
{
    qbDocumentCleanupDialog cleanup;
    EXPECT_TRUE(cleanup.EnableOptionByKey("replace-quotes", true));
    EXPECT_TRUE(IsCleanupOperationEnabled(qbCleanup::ReplaceStraightQuotes));
    // A title is not accepted in place of a key, even though it names an operation. Neither this
    // name nor the unknown key may switch anything on, which the last check of the test confirms
    // after "replace-quotes" has been turned off again.
    EXPECT_FALSE(cleanup.EnableOptionByKey("Replace straight quotation marks", true));
    EXPECT_FALSE(cleanup.EnableOptionByKey("no-such-key", true));
    EXPECT_TRUE(cleanup.EnableOptionByKey("replace-quotes", false));
    EXPECT_TRUE(NoCleanupOperationEnabled());
}

TEST_F(CleanupTableTest, CountIndexAndAnEmptyTable)
{
    ASSERT_EQ(GetCleanupOptionCount(), 40u);
    EXPECT_EQ(GetCleanupOption(0), &CleanupOptionTable().front());
    EXPECT_EQ(GetCleanupOption(39), &CleanupOptionTable().back());
    // Valid indexes run from 0 to 39, so the count itself is the first one past the end and has to
    // give null instead of an element.
    EXPECT_EQ(GetCleanupOption(40), nullptr);
    // From here on the calls meet a table without definitions. Counting and asking for index 0
    // must cope with that, and disabling or resetting must leave the table empty instead of
    // filling it again.
    CleanupOptionTable().clear();
    EXPECT_EQ(GetCleanupOptionCount(), 0u);
    EXPECT_EQ(GetCleanupOption(0), nullptr);
    EXPECT_TRUE(NoCleanupOperationEnabled());
    DisableCleanupOperations();
    ResetCleanupOptions();
    EXPECT_TRUE(CleanupOptionTable().empty());
}

TEST_F(CleanupTableTest, TypedOptionsReadMissingOnesAsEmptyAndSettingAddsThemAtTheEnd)
{
    const wxString table = qbCleanup::SplitLargeTables;
    // This points into the shared table. Adding options further down lengthens only this
    // definition's property list and not the table, so the pointer keeps showing the current
    // state.
    qbDocumentCleanupOptionDefinition* split = FindCleanupOption(table);
    ASSERT_NE(split, nullptr);
    const size_t options = split->GetProperties().GetCount();
    EXPECT_EQ(FindCleanupOptionProperty(table, "No such option"), nullptr);
    EXPECT_EQ(FindCleanupOptionProperty("No such operation", "Maximum number of table rows"), nullptr);
    EXPECT_NE(FindCleanupOptionProperty(table, "Maximum number of table rows"), nullptr);
    // Reading an option that does not exist gives 0, false or an empty text and must not create
    // it. The count taken above proves this: after two setters it has grown by exactly two.
    EXPECT_EQ(GetCleanupOptionDouble(table, "Ratio"), 0.0);
    EXPECT_FALSE(GetCleanupOptionBool(table, "Ratio"));
    EXPECT_EQ(GetCleanupOptionString(table, "Ratio"), "");

    SetCleanupOptionDouble(table, "Ratio", 1.5);
    SetCleanupOptionString(table, "Note", "kept");
    ASSERT_EQ(split->GetProperties().GetCount(), options + 2);
    EXPECT_EQ(GetCleanupOptionDouble(table, "Ratio"), 1.5);
    EXPECT_EQ(split->GetPropertyDouble("Ratio"), 1.5);
    // New options go to the end in the order they were set, so "Note" is last and "Ratio" stands
    // just before it. The list nodes hold untyped objects, hence the casts.
    const wxList& list = split->GetProperties().GetList();
    EXPECT_EQ(static_cast<tlProperty*>(list.GetLast()->GetData())->GetName(), "Note");
    EXPECT_EQ(static_cast<tlProperty*>(list.GetLast()->GetPrevious()->GetData())->GetName(), "Ratio");

    // Setting adds a missing option but not a missing operation. The value is dropped without an
    // error, and reading it back gives 0.
    SetCleanupOptionDouble("No such operation", "Ratio", 2.0);
    EXPECT_EQ(GetCleanupOptionDouble("No such operation", "Ratio"), 0.0);
}

// Reset empties the text options only: a style replacement starts from no styles but keeps the
// numbers and switches a writer chose.
TEST_F(CleanupTableTest, ResetEmptiesTextOptionsAndKeepsTheOthers)
{
    SetCleanupOptionString(qbCleanup::ReplaceParagraphStyle, qbCleanup::FindStyle, "Old");
    SetCleanupOptionString(qbCleanup::ReplaceParagraphStyle, qbCleanup::ReplaceStyle, "New");
    SetCleanupOptionLong(qbCleanup::SplitLargeTables, "Maximum number of table rows", 12);
    SetCleanupOptionBool(qbCleanup::ApplyCharacterStyle, "Except capitals", true);
    EnableCleanupOperation(qbCleanup::ReplaceParagraphStyle, true);
    // Resetting is not the same as restoring the defaults. The row limit stays at the 12 chosen
    // above and does not return to 50, while both style names become empty and the operation is
    // switched off.
    ResetCleanupOptions();
    EXPECT_TRUE(NoCleanupOperationEnabled());
    EXPECT_EQ(GetCleanupOptionString(qbCleanup::ReplaceParagraphStyle, qbCleanup::FindStyle), "");
    EXPECT_EQ(GetCleanupOptionString(qbCleanup::ReplaceParagraphStyle, qbCleanup::ReplaceStyle), "");
    EXPECT_EQ(GetCleanupOptionLong(qbCleanup::SplitLargeTables, "Maximum number of table rows"), 12);
    EXPECT_TRUE(GetCleanupOptionBool(qbCleanup::ApplyCharacterStyle, "Except capitals"));
}

TEST_F(CleanupTableTest, ADefinitionCopiesItsOptionsDeeplyAndItsDataAcceptsEveryChange)
{
    qbDocumentCleanupOptionDefinition original("Title", "key", "Help.");
    EXPECT_FALSE(original.IsEnabled());
    EXPECT_FALSE(original.HasProperties());
    // The returned pointer refers to the property inside the definition, which lets a caller go on
    // adjusting it. The last argument names the kind of editor and is readable from the property
    // afterwards.
    tlProperty* added = original.AddStringProperty("Style", "Body", "The style.", "choice");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetEditorKind(), "choice");
    original.AddBoolProperty("Keep", true, "Keep it.");
    original.AddLongProperty("Rows", 5, "Rows.");
    original.AddDoubleProperty("Ratio", 0.5, "Ratio.");
    ASSERT_EQ(original.GetProperties().GetCount(), 4u);
    EXPECT_TRUE(original.HasProperties());
    EXPECT_EQ(original.GetPropertyLong("Rows"), 5);
    original.SetEnabled(true);

    // Copying has to duplicate the properties themselves. If both definitions shared them, setting
    // "Style" on the copy would change the original as well, and snapshots of the table taken by
    // other tests would be worthless.
    qbDocumentCleanupOptionDefinition copy(original);
    EXPECT_TRUE(copy.IsEnabled());
    EXPECT_EQ(copy.GetHelpText(), "Help.");
    copy.GetProperties().SetString("Style", "Quote");
    EXPECT_EQ(original.GetPropertyString("Style"), "Body");
    EXPECT_EQ(copy.GetPropertyString("Style"), "Quote");

    // Clearing reaches the one text option of the copy. The switch and the fraction keep their
    // values, which is the rule that resetting the whole table builds on.
    copy.ClearStringProperties();
    EXPECT_EQ(copy.GetPropertyString("Style"), "");
    EXPECT_TRUE(copy.GetPropertyBool("Keep"));
    EXPECT_EQ(copy.GetPropertyDouble("Ratio"), 0.5);
    EXPECT_EQ(copy.GetData().GetOwner(), nullptr);

    // The data object is what a property editor talks to. It accepts a change and allows editing
    // without conditions here, asks for no property to be selected first, and takes the choices
    // from the property it is given.
    qbDocumentCleanupPropertiesData& data = original.GetData();
    tlProperty* style = data.FindProperty("Style");
    ASSERT_NE(style, nullptr);
    wxArrayString choices;
    choices.Add("Body");
    style->SetChoices(choices);
    EXPECT_TRUE(data.PropertyChanged(style, wxVariant("Old", "Style"), true));
    EXPECT_TRUE(data.CanEditProperty(style));
    EXPECT_EQ(data.GetPropertyToSelect(), "");
    EXPECT_EQ(data.GetChoices(style), style->GetChoices());
}

TEST_F(CleanupTableTest, OptionsHaveTheirDefaultsAndTypes)
{
    struct Case
    {
        const char* operation;
        const char* option;
        const char* type;
        const char* value;
    };
    const Case cases[] = {
        {"Split large tables", "Maximum number of table rows", "long", "50"},
        {"Apply character style", "First", "long", "1"},
        {"Apply character style", "Words or letters", "string", "words"},
        {"Apply table template", "Match", "string", "*"},
        {"Apply table template", "Paragraph style", "bool", "0"},
        {"Replace tabs", "Paragraph style", "string", ""},
        {"Remove all formatting", "Default paragraph style", "string", "Normal"},
        {"Remove all formatting", "Keep links", "bool", "1"},
        {qbCleanup::RemoveTextColour, qbCleanup::AlsoForNonAutomatic, "bool", "0"},
        {qbCleanup::RemoveTextColour, qbCleanup::OnlyWhenAppearanceKept, "bool", "1"},
    };
    for (const Case& c : cases) {
        const tlProperty* option = FindCleanupOption(c.operation)->GetProperties().FindProperty(c.option);
        ASSERT_NE(option, nullptr) << c.operation << " / " << c.option;
        // The type is compared by the variant's type name and the value by its text form, so one
        // table of strings can cover numbers, switches and texts. A switch reads "1" or "0" in
        // this form.
        EXPECT_EQ(option->GetValue().GetType(), c.type) << c.operation << " / " << c.option;
        EXPECT_EQ(option->GetValue().MakeString(), c.value) << c.operation << " / " << c.option;
    }
    EXPECT_EQ(GetCleanupOptionLong("No such operation", "First"), 0);
    EXPECT_EQ(GetCleanupOptionString("Apply character style", "No such option"), "");
}

TEST_F(CleanupTableTest, SettingOneOptionLeavesTheOthersAlone)
{
    SetCleanupOptionString(qbCleanup::SubstituteMissingStyles, qbCleanup::ParagraphStyles,
                           "Heading X:Heading 1");
    // ParagraphStyles and ParagraphStyle differ by one letter and belong to different operations.
    // Setting the first must leave both its neighbour CharacterStyles and the ParagraphStyle of
    // ReplaceTabs empty.
    EXPECT_EQ(GetCleanupOptionString(qbCleanup::SubstituteMissingStyles, qbCleanup::ParagraphStyles),
              "Heading X:Heading 1");
    EXPECT_EQ(GetCleanupOptionString(qbCleanup::SubstituteMissingStyles, qbCleanup::CharacterStyles), "");
    EXPECT_EQ(GetCleanupOptionString(qbCleanup::ReplaceTabs, qbCleanup::ParagraphStyle), "");
    // A setter with an unknown operation title must not add an operation, so the table still holds
    // 40 entries.
    SetCleanupOptionLong("No such operation", "First", 3);
    EXPECT_EQ(CleanupOptionTable().size(), 40u);

    EnableCleanupOperation(qbCleanup::ReplaceTabs, true);
    ResetCleanupOptions();
    EXPECT_TRUE(NoCleanupOperationEnabled());
    EXPECT_EQ(GetCleanupOptionString(qbCleanup::SubstituteMissingStyles, qbCleanup::ParagraphStyles), "");
    EXPECT_EQ(GetCleanupOptionLong("Split large tables", "Maximum number of table rows"), 50);
}

TEST_F(CleanupTableTest, SearchFindsTitlesContainingTheText)
{
    // The results are indexes into the option table, not definitions. The size is asserted first
    // because the next check uses the first result. An empty search text finds nothing, although
    // it is contained in every title.
    const std::vector<int> matches = qbAdvancedDocumentCleanupDialog::FindMatches("AD HOC");
    ASSERT_EQ(matches.size(), 4u);
    EXPECT_EQ(CleanupOptionTable()[matches[0]].GetTitle(), qbCleanup::RemoveFontNames);
    EXPECT_TRUE(qbAdvancedDocumentCleanupDialog::FindMatches("").empty());
    EXPECT_TRUE(qbAdvancedDocumentCleanupDialog::FindMatches("zzz").empty());
}

// The engine on small buffers with a sheet: "Body" in Georgia, and a named character style.
class CleanupEngineTest : public CleanupTableTest
{
protected:
    // The project is started from the template before anything else. The sheet takes over the
    // style definitions created here, while the buffer merely refers to the sheet. The "footnote"
    // template is registered and indexed so that tests can work with note objects.
    CleanupEngineTest() : m_template(MakeBooksTemplate())
    {
        StartInMemory(m_project, *m_template);
        auto* body = new wxRichTextParagraphStyleDefinition("Body");
        body->GetStyle().SetFontFaceName("Georgia");
        body->GetStyle().SetFontPointSize(12);
        m_sheet.AddParagraphStyle(body);
        auto* code = new wxRichTextCharacterStyleDefinition("Code");
        code->GetStyle().SetFontFaceName("Courier New");
        m_sheet.AddCharacterStyle(code);
        m_buffer.SetStyleSheet(&m_sheet);
        m_templates.Add(new NoteTemplate("footnote"));
        m_templates.BuildIndex();
    }
    // The sheet belongs to the fixture and the buffer holds a plain pointer to it, so the link is
    // cut before the members are destroyed.
    ~CleanupEngineTest() override { m_buffer.SetStyleSheet(nullptr); }

    wxRichTextParagraph* Paragraph(wxRichTextParagraphLayoutBox& box, const wxString& text)
    {
        auto* paragraph = new wxRichTextParagraph(text, &box);
        // The paragraph carries the attributes of "Body" as well as its name. Tests that later
        // change only the name therefore have a paragraph still formatted like "Body" under
        // another name. Ranges are not updated here; Run() or the caller has to do that.
        wxRichTextAttr attributes = m_sheet.FindParagraphStyle("Body")->GetStyleMergedWithBase(&m_sheet);
        attributes.SetParagraphStyleName("Body");
        paragraph->SetAttributes(attributes);
        box.AppendChild(paragraph);
        return paragraph;
    }

    // A character style of the sheet setting only the face; automatic when the name holds "+".
    void FaceStyle(const wxString& name, const wxString& face)
    {
        auto* style = new wxRichTextCharacterStyleDefinition(name);
        style->GetStyle().SetFontFaceName(face);
        m_sheet.AddCharacterStyle(style);
    }

    // A run carrying the character style as the editor stores it: the style's attributes and name.
    void AddRun(wxRichTextParagraph* paragraph, const wxString& text, const wxString& style = wxString())
    {
        auto* run = new wxRichTextPlainText(text, paragraph);
        // Without a style the run keeps default attributes and shows what its paragraph gives it.
        // The name is set after the merge, because the merged attributes come from the definition
        // and would otherwise be stored without it.
        if (!style.empty()) {
            wxRichTextAttr attributes = m_sheet.FindCharacterStyle(style)->GetStyleMergedWithBase(&m_sheet);
            attributes.SetCharacterStyleName(style);
            run->SetAttributes(attributes);
        }
        paragraph->AppendChild(run);
    }

    // A paragraph made of runs, each a text and its character style (none when empty).
    void AddRuns(const std::vector<std::pair<wxString, wxString>>& runs)
    {
        auto* paragraph = Paragraph(m_buffer, "");
        // Building a paragraph from text puts a run into it even when the text is empty. It is
        // removed so that child 0 is the first run asked for and the child indexes match the list.
        paragraph->DeleteChildren();
        for (const auto& [text, style] : runs)
            AddRun(paragraph, text, style);
        // Some tests look up positions before they call Run(), and those lookups need the ranges
        // of the new runs.
        m_buffer.UpdateRanges();
    }

    // Updates the ranges first, since tests append objects by hand, then cleans the buffer and
    // returns the number of changes. No separate document sheet is passed. m_report is not
    // cleared, so a test that compares it over several cases has to empty it itself.
    int Run()
    {
        m_buffer.UpdateRanges();
        return CleanUpDocument(m_project, &m_buffer, &m_sheet, nullptr, m_report);
    }

    // Lists the paragraphs that are direct children of the box. Text in tables, notes or nested
    // boxes is left out, and a test that wants it passes the cell or the note's content as the
    // box.
    std::vector<std::string> Texts(wxRichTextParagraphLayoutBox& box)
    {
        std::vector<std::string> texts;
        for (wxRichTextObject* child : box.GetChildren())
            if (auto* paragraph = wxDynamicCast(child, wxRichTextParagraph))
                texts.push_back(paragraph->GetTextForRange(paragraph->GetRange()).ToStdString());
        return texts;
    }

    // The face the run at the position shows: its own, else its paragraph style's.
    wxString FaceAt(long position)
    {
        // Asks the buffer for the combined style at the position, unlike CharacterStyleAt(), which
        // reads the name stored on the run itself. Together they tell whether a style went away
        // and what the text looks like afterwards.
        wxRichTextAttr attributes;
        m_buffer.GetStyle(position, attributes);
        return attributes.GetFontFaceName();
    }

    wxString CharacterStyleAt(long position)
    {
        wxRichTextObject* leaf = m_buffer.GetLeafObjectAtPosition(position);
        return leaf ? leaf->GetAttributes().GetCharacterStyleName() : wxString();
    }

    // The template must outlive the project.
    std::unique_ptr<tsProjectTemplate> m_template;
    // Members are destroyed in reverse order of declaration, so the template, declared first, is
    // still there when the project goes. Moving this line above it would break that.
    qbProject m_project;
    wxRichTextStyleSheet m_sheet;
    wxRichTextBuffer m_buffer;
    wxRichTextSpecialObjectTemplates m_templates;
    wxString m_report;
};

TEST_F(CleanupEngineTest, NothingSwitchedOnChangesNothing)
{
    FaceStyle("Body + Courier", "Courier New");
    // The texts hold what several operations look for: edge spaces, doubled spaces, a tab, an
    // empty paragraph and an ad hoc style. With nothing switched on, all of it has to stay.
    Paragraph(m_buffer, "  two  spaces\t");
    Paragraph(m_buffer, "");
    AddRuns({{"ad hoc", "Body + Courier"}});
    const std::vector<std::string> before = Texts(m_buffer);
    EXPECT_EQ(Run(), 0);
    EXPECT_EQ(Texts(m_buffer), before);
    // Counting back from the end reaches the last paragraph without adding up the lengths of those
    // before it.
    EXPECT_EQ(CharacterStyleAt(m_buffer.GetOwnRange().GetEnd() - 2), "Body + Courier");
    EXPECT_TRUE(m_report.empty());
}

TEST_F(CleanupEngineTest, AdHocFontGoesFromAutomaticStylesOnly)
{
    FaceStyle("Body + Courier", "Courier New");
    // The runs take the positions 0 to 5, 6 to 10 and 11 to 15, so position 1 lies in "ad hoc" and
    // position 12 in "named".
    AddRuns({{"ad hoc", "Body + Courier"}, {" and ", ""}, {"named", "Code"}});
    ASSERT_EQ(FaceAt(1), "Courier New");
    EnableCleanupOperation(qbCleanup::RemoveFontNames, true);
    // This option is on by default and would protect Courier New, because it differs from the
    // paragraph's Georgia. It is switched off here to see the rule about automatic styles alone.
    SetCleanupOptionBool(qbCleanup::RemoveFontNames, qbCleanup::OnlyWhenAppearanceKept, false);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(FaceAt(1), "Georgia") << "the paragraph style's face shows again";
    EXPECT_NE(CharacterStyleAt(1), "Body + Courier");
    EXPECT_EQ(CharacterStyleAt(12), "Code") << "a named style is left alone";
    EXPECT_EQ(FaceAt(12), "Courier New");
    EXPECT_EQ(Texts(m_buffer), std::vector<std::string>{"ad hoc and named"});
}

TEST_F(CleanupEngineTest, AppearanceOptionKeepsAFaceThatDiffersFromTheParagraphStyle)
{
    FaceStyle("Body + Georgia", "Georgia");
    FaceStyle("Body + Courier", "Courier New");
    // The option to keep the appearance is left at its default, on. "same" takes positions 0 to 3
    // and "different" 9 to 17, so 1 and 12 fall into the two styled runs. Georgia repeats the
    // paragraph's own face and can go unnoticed; Courier New cannot, hence one change.
    AddRuns({{"same", "Body + Georgia"}, {" and ", ""}, {"different", "Body + Courier"}});
    EnableCleanupOperation(qbCleanup::RemoveFontNames, true);
    EXPECT_EQ(Run(), 1);
    EXPECT_NE(CharacterStyleAt(1), "Body + Georgia") << "the face equal to the paragraph's goes";
    EXPECT_EQ(FaceAt(1), "Georgia");
    EXPECT_EQ(CharacterStyleAt(12), "Body + Courier") << "removing this face would change how the text looks";
    EXPECT_EQ(FaceAt(12), "Courier New");
}

TEST_F(CleanupEngineTest, NamedStylesLoseTheFaceOnlyWhenAskedTo)
{
    AddRuns({{"named", "Code"}});
    EnableCleanupOperation(qbCleanup::RemoveFontNames, true);
    SetCleanupOptionBool(qbCleanup::RemoveFontNames, qbCleanup::OnlyWhenAppearanceKept, false);
    EXPECT_EQ(Run(), 0) << "without the option a named style stays";
    EXPECT_EQ(FaceAt(1), "Courier New");
    // The buffer is unchanged by the first run, so this option alone makes the difference between
    // 0 changes and 1. The run then falls back to the paragraph's Georgia.
    SetCleanupOptionBool(qbCleanup::RemoveFontNames, qbCleanup::AlsoForNonAutomatic, true);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(FaceAt(1), "Georgia");
}

struct TextCase
{
    const char* name;
    std::vector<const char*> operations;
    std::vector<std::string> before;
    std::vector<std::string> after;
    // The number that one call of Run() returns, summed over the operations switched on for the
    // case.
    int changes;
};

TEST_F(CleanupEngineTest, ParagraphTextPass)
{
    const std::string lb = LineBreak.ToStdString();
    // The expected numbers follow what is counted: an edge once however many spaces it has, the
    // tabs of a text once, quotes and line breaks singly. The first case gives two edges, one tab
    // and one edge, so 4; the quotes give 5 in the first paragraph and 4 in the second, so 9. In
    // the case for trailing breaks a paragraph with a further break inside keeps its last one too.
    const TextCase cases[] = {
        {"edge spaces and tabs",
         {qbCleanup::RemoveEdgeSpaces},
         {"  lead\u00a0", "mid\tdle", "trail  "},
         {"lead", "middle", "trail"},
         4},
        {"inner doubled spaces stay", {qbCleanup::RemoveEdgeSpaces}, {"a  b"}, {"a  b"}, 0},
        {"tabs only", {qbCleanup::ReplaceTabs}, {"\ta\tb", " c "}, {"ab", " c "}, 1},
        {"blank paragraph emptied, then removed",
         {qbCleanup::RemoveEdgeSpaces, qbCleanup::RemoveEmptyParagraphs},
         {"text", "  \t", "more"},
         {"text", "more"},
         2},
        {"the only paragraph stays", {qbCleanup::RemoveEmptyParagraphs}, {""}, {""}, 0},
        {"every line break",
         {qbCleanup::RemoveAllLineBreaks},
         {"a" + lb + "b" + lb, "c" + lb},
         {"ab", "c"},
         3},
        {"line break at the end only",
         {qbCleanup::RemoveTrailingLineBreaks},
         {"a" + lb + "b" + lb, "c" + lb},
         {"a" + lb + "b" + lb, "c"},
         1},
        {"straight quotes become typographic",
         {qbCleanup::ReplaceStraightQuotes},
         {"\"Hi,\" she said. It's 'fine'.", "(\"a\") --'b'"},
         {"\u201cHi,\u201d she said. It\u2019s \u2018fine\u2019.", "(\u201ca\u201d) --\u2018b\u2019"},
         9},
        {"no quotes, no change", {qbCleanup::ReplaceStraightQuotes}, {"plain"}, {"plain"}, 0},
    };
    for (const TextCase& c : cases) {
        // The buffer and the option table are shared by the cases, so both are emptied before the
        // next texts and operations are set up.
        m_buffer.DeleteChildren();
        DisableCleanupOperations();
        for (const std::string& text : c.before)
            Paragraph(m_buffer, wxString::FromUTF8(text));
        for (const char* operation : c.operations)
            EnableCleanupOperation(operation, true);
        // The expected texts take the same way through wxString and back as the results of
        // Texts(), so typographic characters are encoded alike on both sides.
        std::vector<std::string> expected;
        for (const std::string& text : c.after)
            expected.push_back(wxString::FromUTF8(text).ToStdString());
        EXPECT_EQ(Run(), c.changes) << c.name;
        EXPECT_EQ(Texts(m_buffer), expected) << c.name;
    }
}

TEST_F(CleanupEngineTest, LineBreaksBecomeParagraphBreaks)
{
    const wxString lb = LineBreak;
    auto* paragraph = Paragraph(m_buffer, "a" + lb + "b");
    // The second break opens a run of its own with a character style. Splitting therefore has to
    // work inside a run and between runs, and the part after the break must keep "Code".
    AddRun(paragraph, lb + "c", "Code");
    paragraph->GetProperties().SetProperty("Id", wxString("p1"));
    EnableCleanupOperation(qbCleanup::ConvertLineBreaksToParagraphs, true);
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(Texts(m_buffer), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(CharacterStyleAt(m_buffer.GetOwnRange().GetEnd() - 2), "Code") << "the run keeps its style";
    // New paragraphs take over the style of the one they were split from, but not its "Id": an
    // anchor has to stay unique in the text, so it remains with the first part.
    auto* last = wxDynamicCast(m_buffer.GetChild(2), wxRichTextParagraph);
    EXPECT_EQ("Body", last->GetAttributes().GetParagraphStyleName());
    EXPECT_EQ("", last->GetProperties().GetPropertyString("Id")) << "an id is never repeated";
    EXPECT_EQ(
        "p1",
        wxDynamicCast(m_buffer.GetChild(0), wxRichTextParagraph)->GetProperties().GetPropertyString("Id"));
}

// A field as the editor places element, comment and index objects.
wxRichTextField* MarkerField(const wxString& objectName, const wxString& actualTag)
{
    auto* field = new wxRichTextField(objectName);
    field->GetProperties().SetProperty("object-name", objectName);
    field->GetProperties().SetProperty("FieldType", objectName);
    // Left out when empty, as for the index entry, so that the marker is then recognisable by its
    // object name alone. The test below labels what is left by the same rule: the tag if there is
    // one, otherwise the object name.
    if (!actualTag.empty())
        field->GetProperties().SetProperty("ActualTag", actualTag);
    return field;
}

struct StylePassCase
{
    const char* name;
    const char* operation;
    wxString find;
    wxString replace;
    int changes;
    std::vector<std::string> paragraphStyles;
    // The character style still found on a run afterwards; empty when no run with a style is left.
    wxString characterStyle;
};

TEST_F(CleanupEngineTest, StylesAreReplacedAndParagraphsRemovedByStyle)
{
    // Replacing compares names with their case, so "body" does not find "Body". Removing by style
    // ignores case, so "BODY" takes out both "Body" paragraphs. The run in "Code" disappears with
    // the second of them, which is why that case expects no character style.
    const StylePassCase cases[] = {
        {"paragraph style",
         qbCleanup::ReplaceParagraphStyle,
         "Body",
         "Text",
         2,
         {"Text", "Text", "Quote"},
         "Code"},
        {"no such paragraph style",
         qbCleanup::ReplaceParagraphStyle,
         "body",
         "Text",
         0,
         {"Body", "Body", "Quote"},
         "Code"},
        {"character style",
         qbCleanup::ReplaceCharacterStyle,
         "Code",
         "Mono",
         1,
         {"Body", "Body", "Quote"},
         "Mono"},
        {"removed by style, case ignored", qbCleanup::RemoveParagraphsByStyle, "BODY", "", 2, {"Quote"}, ""},
    };
    for (const StylePassCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_buffer.DeleteChildren();
        DisableCleanupOperations();
        Paragraph(m_buffer, "one");
        AddRun(Paragraph(m_buffer, "two "), "code", "Code");
        // Only the name is changed here; it gives the third paragraph a style that none of the
        // cases looks for, so it must come through all of them.
        Paragraph(m_buffer, "three")->GetAttributes().SetParagraphStyleName("Quote");
        EnableCleanupOperation(c.operation, true);
        // This compares pointers, not texts, which works because the cases store the very constant
        // used here. A case that spelt the title out as a literal could end up in the other
        // branch.
        if (c.operation == qbCleanup::RemoveParagraphsByStyle) {
            SetCleanupOptionString(c.operation, qbCleanup::ParagraphStyle, c.find);
        } else {
            SetCleanupOptionString(c.operation, qbCleanup::FindStyle, c.find);
            SetCleanupOptionString(c.operation, qbCleanup::ReplaceStyle, c.replace);
        }
        EXPECT_EQ(Run(), c.changes);
        std::vector<std::string> styles;
        wxString characterStyle;
        for (wxRichTextObject* child : m_buffer.GetChildren()) {
            auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
            styles.push_back(paragraph->GetAttributes().GetParagraphStyleName().ToStdString());
            for (wxRichTextObject* run : paragraph->GetChildren())
                if (!run->GetAttributes().GetCharacterStyleName().empty())
                    characterStyle = run->GetAttributes().GetCharacterStyleName();
        }
        EXPECT_EQ(styles, c.paragraphStyles);
        EXPECT_EQ(characterStyle, c.characterStyle);
    }
}

TEST_F(CleanupEngineTest, CommentsSpansIndexEntriesAndDashListsGo)
{
    const struct
    {
        const char* operation;
        int changes;
        // The labels of the markers that must remain, in their order in the paragraph.
        std::vector<std::string> left;
    } cases[] = {
        {qbCleanup::RemoveAllComments, 1, {"span", "index-entry"}},
        {qbCleanup::RemoveAllSpans, 1, {"comment", "index-entry"}},
        {qbCleanup::RemoveAllIndexEntries, 1, {"comment", "span"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.operation);
        m_buffer.DeleteChildren();
        DisableCleanupOperations();
        // The three kinds of marker stand side by side in one paragraph, so removing one kind also
        // shows that the other two are not mistaken for it.
        auto* paragraph = Paragraph(m_buffer, "text");
        paragraph->AppendChild(MarkerField("comment", "comment"));
        paragraph->AppendChild(MarkerField("element", "span"));
        paragraph->AppendChild(MarkerField("index-entry", ""));
        EnableCleanupOperation(c.operation, true);
        EXPECT_EQ(Run(), c.changes);
        std::vector<std::string> left;
        for (wxRichTextObject* child : paragraph->GetChildren())
            if (wxDynamicCast(child, wxRichTextField))
                left.push_back(child->GetProperties().GetPropertyString("ActualTag").empty()
                                   ? child->GetProperties().GetPropertyString("object-name").ToStdString()
                                   : child->GetProperties().GetPropertyString("ActualTag").ToStdString());
        EXPECT_EQ(left, c.left);
    }

    m_buffer.DeleteChildren();
    DisableCleanupOperations();
    auto* dashed = Paragraph(m_buffer, "item");
    // The bullet is an en dash. Removing the list formatting turns it into ordinary text, "item"
    // becoming the dash, a space and "item", so the reader still sees the dash. The asterisk of
    // the other paragraph is no dash and keeps its bullet.
    dashed->GetAttributes().SetBulletText(wxString(wxUniChar(0x2013)));
    dashed->GetAttributes().SetListStyleName("Dashes");
    auto* starred = Paragraph(m_buffer, "other");
    starred->GetAttributes().SetBulletText("*");
    EnableCleanupOperation(qbCleanup::RemoveDashListFormatting, true);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Texts(m_buffer),
              (std::vector<std::string>{wxString::FromUTF8("\u2013 item").ToStdString(), "other"}));
    // Once the dash is in the text, both the bullet and the list style name have to go from the
    // paragraph, or the dash would be shown twice.
    EXPECT_FALSE(dashed->GetAttributes().HasListStyleName());
    EXPECT_FALSE(dashed->GetAttributes().HasBulletText());
    EXPECT_EQ("*", starred->GetAttributes().GetBulletText());
}

struct SpacingCase
{
    const char* name;
    const char* operation;
    // The two operations keep the style to look for under different option names, so the case has
    // to say which one to fill.
    const char* styleOption;
    wxString existing;
    std::vector<std::string> before;
    std::vector<std::string> after;
    int changes;
};

// Paragraphs written as "style|text"; an empty text is an empty paragraph.
TEST_F(CleanupEngineTest, EmptyParagraphsBecomeTheSpacingOfAStyle)
{
    // A run of empty paragraphs counts as one change and disappears whole. In the first case two
    // empty ones after "Title|Chapter" give 1, and "Title|Next" keeps its style because text
    // follows it. In the second, "q" has one empty paragraph before it and "r" has two, which
    // gives 2, while "s" directly follows "r" and stays. An empty style name matches nothing, not
    // even the unstyled empty paragraphs.
    const SpacingCase cases[] = {
        {"following, by pattern",
         qbCleanup::ConvertFollowingEmptyParagraphs,
         qbCleanup::StyleBeforeEmptyParagraphs,
         "Tit*",
         {"Title|Chapter", "|", "|", "Body|text", "Title|Next", "Body|more"},
         {"Spaced|Chapter", "Body|text", "Title|Next", "Body|more"},
         1},
        {"preceding, each run once",
         qbCleanup::ConvertPrecedingEmptyParagraphs,
         qbCleanup::StyleAfterEmptyParagraphs,
         "Quote",
         {"Body|a", "|", "Quote|q", "|", "|", "Quote|r", "Quote|s"},
         {"Body|a", "Spaced|q", "Spaced|r", "Quote|s"},
         2},
        {"no style asked for",
         qbCleanup::ConvertFollowingEmptyParagraphs,
         qbCleanup::StyleBeforeEmptyParagraphs,
         "",
         {"Title|Chapter", "|"},
         {"Title|Chapter", "|"},
         0},
    };
    for (const SpacingCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_buffer.DeleteChildren();
        DisableCleanupOperations();
        for (const std::string& line : c.before) {
            const wxString text = wxString(line);
            // The line is cut at the first bar: the part before it is the style name, the part
            // after it the text. A lone "|" gives an empty paragraph without a style name.
            Paragraph(m_buffer, text.AfterFirst('|'))
                ->GetAttributes()
                .SetParagraphStyleName(text.BeforeFirst('|'));
        }
        EnableCleanupOperation(c.operation, true);
        SetCleanupOptionString(c.operation, c.styleOption, c.existing);
        SetCleanupOptionString(c.operation, qbCleanup::SpacedStyle, "Spaced");
        EXPECT_EQ(Run(), c.changes);
        std::vector<std::string> after;
        for (wxRichTextObject* child : m_buffer.GetChildren()) {
            auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
            after.push_back((paragraph->GetAttributes().GetParagraphStyleName() + "|" +
                             paragraph->GetTextForRange(paragraph->GetRange()))
                                .ToStdString());
        }
        EXPECT_EQ(after, c.after);
    }
}

// Text keeps what the options ask for (emphasis as automatic styles, links with the "URL" style);
// paragraphs take the default style unless they are headings.
TEST_F(CleanupEngineTest, RemoveAllFormattingKeepsOnlyWhatIsAskedFor)
{
    for (bool keepBold : {true, false}) {
        SCOPED_TRACE(keepBold);
        m_buffer.DeleteChildren();
        DisableCleanupOperations();
        // The sheet is not emptied between the two rounds, so the default style is added in the
        // first one and found in the second.
        if (!m_sheet.FindParagraphStyle("Normal"))
            m_sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Normal"));
        auto* heading = Paragraph(m_buffer, "Title");
        heading->GetAttributes().SetParagraphStyleName("Heading 1");
        heading->GetAttributes().SetOutlineLevel(0);
        auto* paragraph = Paragraph(m_buffer, "");
        paragraph->DeleteChildren();
        AddRun(paragraph, "plain ");
        AddRun(paragraph, "code ", "Code");
        auto* bold = new wxRichTextPlainText("bold ", paragraph);
        bold->GetAttributes().SetFontWeight(wxFONTWEIGHT_BOLD);
        // The face is set directly on the run along with the weight. It has to go in both rounds,
        // which shows that keeping bold does not keep the rest of the run's formatting.
        bold->GetAttributes().SetFontFaceName("Arial");
        paragraph->AppendChild(bold);
        auto* link = new wxRichTextPlainText("link", paragraph);
        link->GetAttributes().SetURL("https://example.org/");
        link->GetAttributes().SetTextColour(*wxBLUE);
        paragraph->AppendChild(link);
        EnableCleanupOperation(qbCleanup::RemoveAllFormatting, true);
        // "Keep links" is not touched because it is on by default, so the link has to survive in
        // both rounds whatever happens to bold.
        SetCleanupOptionBool(qbCleanup::RemoveAllFormatting, "Keep bold", keepBold);

        EXPECT_GT(Run(), 0);
        EXPECT_EQ("Heading 1", heading->GetAttributes().GetParagraphStyleName());
        EXPECT_EQ("Normal", paragraph->GetAttributes().GetParagraphStyleName());
        ASSERT_EQ(4u, paragraph->GetChildCount());
        EXPECT_TRUE(paragraph->GetChild(0)->GetAttributes().IsDefault());
        EXPECT_TRUE(paragraph->GetChild(1)->GetAttributes().IsDefault()) << "the character style goes";
        const wxRichTextAttr& boldNow = paragraph->GetChild(2)->GetAttributes();
        EXPECT_FALSE(boldNow.HasFontFaceName());
        EXPECT_EQ(keepBold, boldNow.HasFontWeight());
        // A kept weight is not left as direct formatting but moved into an automatic style. With
        // the option off the name must not be one, as nothing remains to be kept.
        EXPECT_EQ(keepBold, IsAutomaticStyleName(boldNow.GetCharacterStyleName()));
        const wxRichTextAttr& linkNow = paragraph->GetChild(3)->GetAttributes();
        EXPECT_EQ("https://example.org/", linkNow.GetURL());
        // The link keeps its target but loses the blue set on it; its look is left to the "URL"
        // style. The sheet had no such style at the start, so the run has to add it, as the check
        // below confirms.
        EXPECT_EQ("URL", linkNow.GetCharacterStyleName());
        EXPECT_FALSE(linkNow.HasTextColour());
        EXPECT_NE(nullptr, m_sheet.FindCharacterStyle("URL"));
        EXPECT_EQ(0, Run()) << "a second run finds nothing more";
    }
}

TEST_F(CleanupEngineTest, BoxesGiveTheirParagraphsToTheText)
{
    auto* holder = Paragraph(m_buffer, "a");
    // The box sits inside the paragraph "a", not beside it. Its paragraphs therefore have to be
    // lifted out and placed between "a" and "d" to keep the reading order. One box counts as one
    // change, however many paragraphs it held.
    auto* box = new wxRichTextBox(holder);
    holder->AppendChild(box);
    box->AddParagraph("b");
    box->AddParagraph("c");
    Paragraph(m_buffer, "d");
    EnableCleanupOperation(qbCleanup::RemoveBoxes, true);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(Texts(m_buffer), (std::vector<std::string>{"a", "b", "c", "d"}));
    for (wxRichTextObject* child : holder->GetChildren())
        EXPECT_EQ(nullptr, wxDynamicCast(child, wxRichTextBox));
    EXPECT_EQ(0, Run()) << "nothing is left to unwrap";
}

TEST_F(CleanupEngineTest, CellsAndNotesAreCleanedToo)
{
    auto* paragraph = Paragraph(m_buffer, "see note ");
    // The spaces to be removed sit in the note's own buffer and, further down, in a table cell.
    // Neither is a direct paragraph of the main text, so the pass has to descend into both.
    wxRichTextBuffer note;
    note.AddParagraph("  note text  ");
    AddFootnote(paragraph, note);
    m_buffer.UpdateRanges();
    auto* holder = new wxRichTextParagraph(&m_buffer);
    m_buffer.AppendChild(holder);
    auto* table = new wxRichTextTable(holder);
    table->CreateTable(1, 1);
    holder->AppendChild(table);
    table->GetCell(0, 0)->AddParagraph(" cell ");
    m_buffer.UpdateRanges();

    EnableCleanupOperation(qbCleanup::RemoveEdgeSpaces, true);
    // A lower bound is enough here, because the two texts read below show on their own that the
    // note and the cell were reached.
    EXPECT_GE(Run(), 3);
    const wxRichTextFootnote cleaned = ReadFootnote(paragraph->GetChildren().GetLast()->GetData());
    EXPECT_EQ(cleaned.GetContent().GetText(), "note text");
    // A new table cell already holds an empty paragraph, so the text added above is the last
    // paragraph and not the first.
    EXPECT_EQ(Texts(*table->GetCell(0, 0)).back(), "cell");
}


// --- Styles: substitution of missing styles ---------------------------------------------------

// A run carrying a character style name the sheet lacks, with formatting of its own.
wxRichTextPlainText* MissingStyleRun(wxRichTextParagraph* paragraph, const wxString& text, const wxString& style,
                                     const wxRichTextAttr& formatting)
{
    auto* run = new wxRichTextPlainText(text, paragraph);
    // The attributes come first and the name second: assigning attributes replaces the whole set,
    // and the reverse order would wipe the name out again.
    run->SetAttributes(formatting);
    run->GetAttributes().SetCharacterStyleName(style);
    paragraph->AppendChild(run);
    return run;
}

struct SubstitutionCase
{
    const char* name;
    const char* characterList;
    const char* paragraphList;
    const char* missingCharacter; // on a bold run
    const char* missingParagraph;
    const char* expectedCharacter; // "+" for an automatic style
    const char* expectedParagraph;
    // The beginning of the report is compared, since the name of an automatic style is made up
    // during the run and cannot be written down here.
    const char* report;
    int changes;
};

TEST_F(CleanupEngineTest, MissingStylesAreSubstitutedFromTheProjectLists)
{
    // A list holds entries of the form "missing:replacement" divided by semicolons, where the left
    // side may contain wildcards. The first entry that matches decides: "E*:Code" catches "Emph X"
    // before its own entry is reached. A refused "(none)" for a paragraph style writes a line to
    // the report but counts as no change, and a style that the sheet knows is not touched even by
    // "*".
    const SubstitutionCase cases[] = {
        {"renamed", "Emph X:Code", "Heading X:Body", "Emph X", "Heading X", "Code", "Body",
         "Replaced character style Emph X with Code.\nReplaced paragraph style Heading X with Body.\n", 2},
        {"(none) removes a character style", "Old:(none)", "", "Old", "Body", "", "Body",
         "Removed character style Old.\n", 1},
        {"(none) is refused for a paragraph style", "", "Old:(none)", "", "Old", "", "Old",
         "Cannot reset paragraph style Old - (none) is only for character styles.\n", 0},
        {"(auto) makes an automatic character style", "T*:(auto)", "", "Tx", "Body", "+", "Body",
         "Replaced character style Tx with ", 1},
        {"an entry without a colon changes nothing", "Emph X", "Heading X", "Emph X", "Heading X", "Emph X",
         "Heading X", "", 0},
        {"the first matching entry wins", "E*:Code; Emph X:(none)", "", "Emph X", "Body", "Code", "Body",
         "Replaced character style Emph X with Code.\n", 1},
        {"a present style is left alone", "*:(none)", "*:Body", "Code", "Body", "Code", "Body", "", 0},
    };
    EnableCleanupOperation(qbCleanup::SubstituteMissingStyles, true);
    for (const SubstitutionCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_buffer.DeleteChildren();
        // The report is passed on from run to run, so without this the lines of the previous case
        // would stand in front of the expected ones.
        m_report.clear();
        // Both lists are taken from the project's data, not from the options in the clean-up
        // table, so they are set there for each case.
        m_project.GetProjectData().m_missingCharacterStyleSubstitutions = c.characterList;
        m_project.GetProjectData().m_missingParagraphStyleSubstitutions = c.paragraphList;
        auto* paragraph = Paragraph(m_buffer, "");
        paragraph->DeleteChildren();
        paragraph->GetAttributes().SetParagraphStyleName(c.missingParagraph);
        wxRichTextAttr bold;
        bold.SetFontWeight(wxFONTWEIGHT_BOLD);
        if (std::string(c.missingCharacter).empty())
            paragraph->AppendChild(new wxRichTextPlainText("plain", paragraph));
        else
            MissingStyleRun(paragraph, "styled", c.missingCharacter, bold);
        EXPECT_EQ(Run(), c.changes);
        const wxString character = paragraph->GetChild(0)->GetAttributes().GetCharacterStyleName();
        if (std::string(c.expectedCharacter) == "+") {
            EXPECT_TRUE(IsAutomaticStyleName(character)) << character;
            ASSERT_NE(m_sheet.FindCharacterStyle(character), nullptr);
            // The automatic style is made from the run's own formatting, so the text must still be
            // bold after its missing style has been replaced.
            EXPECT_TRUE(paragraph->GetChild(0)->GetAttributes().HasFontWeight());
        } else {
            EXPECT_EQ(character, c.expectedCharacter);
        }
        EXPECT_EQ(paragraph->GetAttributes().GetParagraphStyleName(), c.expectedParagraph);
        EXPECT_TRUE(m_report.StartsWith(c.report)) << m_report;
    }
}

TEST_F(CleanupEngineTest, AnAutomaticSubstituteNeedsFormattingBeyondTheSize)
{
    EnableCleanupOperation(qbCleanup::SubstituteMissingStyles, true);
    m_project.GetProjectData().m_missingCharacterStyleSubstitutions = "T*:(auto)";
    m_project.GetProjectData().m_missingParagraphStyleSubstitutions = "*:(auto)";
    auto* paragraph = Paragraph(m_buffer, "");
    paragraph->DeleteChildren();
    // Takes away the attributes of "Body" that the helper put on the paragraph, so that nothing
    // but the unknown style name is left to build a style from.
    paragraph->SetAttributes(wxRichTextAttr());
    paragraph->GetAttributes().SetParagraphStyleName("Gone");
    wxRichTextAttr size;
    // A size alone does not justify an automatic style, so the run merely loses its style name,
    // which is the one change counted. The paragraph has no formatting at all and is refused with
    // a message, without a change.
    size.SetFontPointSize(30);
    MissingStyleRun(paragraph, "big", "Tsize", size);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(paragraph->GetChild(0)->GetAttributes().GetCharacterStyleName(), "");
    EXPECT_EQ(m_report, "Removed character style Tsize.\n"
                        "Cannot make automatic style for Gone - there are no interesting attributes.\n");
}

// --- Styles: repair of missing names ----------------------------------------------------------

TEST_F(CleanupEngineTest, MissingStyleNamesAreRepaired)
{
    m_sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Normal"));
    // A second sheet that stands for the document's own. Run() passes none, so this test calls the
    // clean-up directly to see which repaired styles are copied there.
    wxRichTextStyleSheet documentSheet;
    auto* paragraph = Paragraph(m_buffer, "");
    paragraph->DeleteChildren();
    MissingStyleRun(paragraph, "name only ", "Ghost", wxRichTextAttr());
    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    MissingStyleRun(paragraph, "lost style ", "Lost", bold);
    auto* direct = new wxRichTextPlainText("direct", paragraph, &bold);
    paragraph->AppendChild(direct);
    auto* unnamed = new wxRichTextParagraph("no style", &m_buffer);
    m_buffer.AppendChild(unnamed);
    auto* automatic = Paragraph(m_buffer, "indented");
    // The part before the plus sign names the base. "Body" is in the sheet, so the automatic style
    // can be rebuilt on it together with the indent set here; "Gone" of the paragraph after it is
    // not, and that name has to stay as it is.
    automatic->GetAttributes().SetParagraphStyleName("Body + Indent");
    automatic->GetAttributes().SetLeftIndent(200);
    auto* orphan = Paragraph(m_buffer, "orphan");
    orphan->GetAttributes().SetParagraphStyleName("Gone + Indent");
    auto* named = Paragraph(m_buffer, "named");
    named->GetAttributes().SetParagraphStyleName("Chapter Text");
    m_buffer.UpdateRanges();

    EnableCleanupOperation(qbCleanup::RepairCharacterStyles, true);
    EnableCleanupOperation(qbCleanup::RepairParagraphStyles, true);
    m_buffer.UpdateRanges();
    // Six repairs: the bare name "Ghost" removed, "Lost" created, an automatic style for the
    // direct formatting, "Normal" for the paragraph without a style, "Body + Indent" rebuilt and
    // "Chapter Text" created. The seventh candidate, the orphan without a base, is not counted.
    EXPECT_EQ(CleanUpDocument(m_project, &m_buffer, &m_sheet, &documentSheet, m_report), 6);

    EXPECT_FALSE(paragraph->GetChild(0)->GetAttributes().HasCharacterStyleName()) << "a bare name goes";
    EXPECT_EQ(paragraph->GetChild(1)->GetAttributes().GetCharacterStyleName(), "Lost");
    ASSERT_NE(m_sheet.FindCharacterStyle("Lost"), nullptr);
    EXPECT_EQ(m_sheet.FindCharacterStyle("Lost")->GetStyle().GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_NE(documentSheet.FindCharacterStyle("Lost"), nullptr) << "the document keeps a copy";
    const wxString directStyle = paragraph->GetChild(2)->GetAttributes().GetCharacterStyleName();
    EXPECT_TRUE(IsAutomaticStyleName(directStyle)) << directStyle;
    EXPECT_EQ(unnamed->GetAttributes().GetParagraphStyleName(), "Normal");
    // The rebuilt style may be given another name than before, so the test reads the name from the
    // paragraph and checks that the sheet knows it and that its base is "Body".
    const wxString rebuilt = automatic->GetAttributes().GetParagraphStyleName();
    ASSERT_NE(m_sheet.FindParagraphStyle(rebuilt), nullptr) << rebuilt;
    EXPECT_EQ(m_sheet.FindParagraphStyle(rebuilt)->GetBaseStyle(), "Body");
    EXPECT_EQ(orphan->GetAttributes().GetParagraphStyleName(), "Gone + Indent") << "no base, no repair";
    EXPECT_EQ(named->GetAttributes().GetParagraphStyleName(), "Chapter Text");
    EXPECT_NE(m_sheet.FindParagraphStyle("Chapter Text"), nullptr);
    EXPECT_NE(documentSheet.FindParagraphStyle("Chapter Text"), nullptr);

    EXPECT_EQ(CleanUpDocument(m_project, &m_buffer, &m_sheet, &documentSheet, m_report), 0)
        << "a second run finds everything in order";
}

// --- Styles: redundant and direct formatting ----------------------------------------------------

TEST_F(CleanupEngineTest, FormattingThatTheParagraphGivesIsDropped)
{
    // Georgia is the paragraph's face already; bold is not.
    auto* same = new wxRichTextCharacterStyleDefinition("Body + Georgia");
    same->GetStyle().SetFontFaceName("Georgia");
    m_sheet.AddCharacterStyle(same);
    auto* mixed = new wxRichTextCharacterStyleDefinition("Body + Georgia + Bold");
    mixed->GetStyle().SetFontFaceName("Georgia");
    mixed->GetStyle().SetFontWeight(wxFONTWEIGHT_BOLD);
    m_sheet.AddCharacterStyle(mixed);
    // This style builds on "Code", whose Courier New differs from the paragraph's face, and adds a
    // weight that the paragraph lacks. Nothing in it repeats the paragraph, so it must stay whole.
    auto* bold = new wxRichTextCharacterStyleDefinition("Code + Bold");
    bold->SetBaseStyle("Code");
    bold->GetStyle().SetFontWeight(wxFONTWEIGHT_BOLD);
    m_sheet.AddCharacterStyle(bold);
    AddRuns({{"same", "Body + Georgia"}, {"mixed", "Body + Georgia + Bold"}, {"kept", "Code + Bold"}, {"named", "Code"}});
    auto* paragraph = static_cast<wxRichTextParagraph*>(m_buffer.GetChild(0));

    EnableCleanupOperation(qbCleanup::RemoveRedundantCharacterFormatting, true);
    // Two runs change. The first style consists of Georgia alone and is dropped entirely; the
    // second loses Georgia and goes on as a smaller automatic style that holds just the weight.
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(paragraph->GetChild(0)->GetAttributes().GetCharacterStyleName(), "");
    const wxString smaller = paragraph->GetChild(1)->GetAttributes().GetCharacterStyleName();
    ASSERT_NE(m_sheet.FindCharacterStyle(smaller), nullptr) << smaller;
    EXPECT_FALSE(m_sheet.FindCharacterStyle(smaller)->GetStyle().HasFontFaceName());
    EXPECT_EQ(m_sheet.FindCharacterStyle(smaller)->GetStyle().GetFontWeight(), wxFONTWEIGHT_BOLD);
    EXPECT_EQ(paragraph->GetChild(2)->GetAttributes().GetCharacterStyleName(), "Code + Bold")
        << "nothing of it is redundant";
    EXPECT_EQ(paragraph->GetChild(3)->GetAttributes().GetCharacterStyleName(), "Code") << "named styles stay";
}

TEST_F(CleanupEngineTest, CharacterFormattingMovesOutOfParagraphStyles)
{
    auto* italic = new wxRichTextParagraphStyleDefinition("Body + Italic");
    italic->SetBaseStyle("Body");
    // The style mixes a character attribute with a paragraph attribute. The clean-up has to take
    // the two apart: the slant moves to the runs, the centring stays with the paragraph.
    italic->GetStyle().SetFontStyle(wxFONTSTYLE_ITALIC);
    italic->GetStyle().SetAlignment(wxTEXT_ALIGNMENT_CENTRE);
    m_sheet.AddParagraphStyle(italic);
    auto* paragraph = Paragraph(m_buffer, "");
    paragraph->DeleteChildren();
    // Only the name is changed; the paragraph's own attributes are still those of "Body". The
    // italic is therefore to be found in the sheet's definition, not on the paragraph.
    paragraph->GetAttributes().SetParagraphStyleName("Body + Italic");
    AddRun(paragraph, "slanted ");
    AddRun(paragraph, "code", "Code");
    auto* plain = Paragraph(m_buffer, "plain");
    m_buffer.UpdateRanges();

    EnableCleanupOperation(qbCleanup::RemoveDirectCharacterFormatting, true);
    // Counted once for the paragraph, although both of its runs receive a new character style.
    EXPECT_EQ(Run(), 1);
    const wxString kept = paragraph->GetAttributes().GetParagraphStyleName();
    ASSERT_NE(m_sheet.FindParagraphStyle(kept), nullptr) << kept;
    EXPECT_FALSE(m_sheet.FindParagraphStyle(kept)->GetStyle().HasFontItalic()) << kept;
    EXPECT_EQ(m_sheet.FindParagraphStyle(kept)->GetStyle().GetAlignment(), wxTEXT_ALIGNMENT_CENTRE);
    for (wxRichTextObject* run : paragraph->GetChildren()) {
        const wxString style = run->GetAttributes().GetCharacterStyleName();
        ASSERT_NE(m_sheet.FindCharacterStyle(style), nullptr) << style;
        // The attribute is read with the bases merged in, because the slant may sit in the run's
        // style or in something it builds on; what matters is the combined result.
        EXPECT_EQ(m_sheet.FindCharacterStyle(style)->GetStyleMergedWithBase(&m_sheet).GetFontStyle(),
                  wxFONTSTYLE_ITALIC)
            << style;
    }
    EXPECT_EQ(m_sheet.FindCharacterStyle(paragraph->GetChild(1)->GetAttributes().GetCharacterStyleName())
                  ->GetBaseStyle(),
              "Code")
        << "a run's own style stays the base";
    EXPECT_EQ(plain->GetAttributes().GetParagraphStyleName(), "Body");
}

// --- First words after a heading ------------------------------------------------------------------

struct FirstWordsCase
{
    const char* name;
    const char* text;
    long first;
    const char* mode;
    bool exceptCapitals;
    bool punctuation;
    const char* styled; // one character per position: '#' styled, '.' not
};

TEST_F(CleanupEngineTest, FirstWordsAfterAHeadingTakeTheCharacterStyle)
{
    // A blank between chosen words is styled along with them, so two words of "The Old Man" cover
    // 7 positions. With capitals left out, T, O and M are skipped but the blanks are not. Counting
    // letters begins at the first letter: for 2 the opening quote is passed over and "Qu" is
    // styled, and with punctuation included the quote is styled as well without using up the
    // count.
    const FirstWordsCase cases[] = {
        {"three words but capitals", "The Old Man", 3, "words", true, false, ".###.###.##"},
        {"two words", "The Old Man", 2, "words", false, false, "#######...."},
        {"more words than the paragraph has", "Short", 4, "words", false, false, "#####"},
        {"letters from the first letter", "\u201cQuiet,\u201d she said", 2, "letters", false, false,
         ".##.............."},
        {"letters with the punctuation", "\u201cQuiet,\u201d she said", 2, "letters", false, true,
         "###.............."},
        {"a mode spelt otherwise counts letters", "Once upon", 3, "Words", false, false, "###......"},
    };
    auto* heading = new wxRichTextParagraphStyleDefinition("Heading 1");
    m_sheet.AddParagraphStyle(heading);
    auto* emphasis = new wxRichTextCharacterStyleDefinition("Lead");
    emphasis->GetStyle().SetFontWeight(wxFONTWEIGHT_BOLD);
    m_sheet.AddCharacterStyle(emphasis);
    EnableCleanupOperation(qbCleanup::ApplyCharacterStyle, true);
    SetCleanupOptionString(qbCleanup::ApplyCharacterStyle, "Character style", "Lead");
    SetCleanupOptionString(qbCleanup::ApplyCharacterStyle, "After heading", "Heading*");
    for (const FirstWordsCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_buffer.DeleteChildren();
        Paragraph(m_buffer, "Title")->GetAttributes().SetParagraphStyleName("Heading 1");
        auto* text = Paragraph(m_buffer, wxString::FromUTF8(c.text));
        // This paragraph follows ordinary text and not a heading, so it must stay without the
        // style; the last check of the loop looks into it.
        Paragraph(m_buffer, "Not after a heading");
        SetCleanupOptionLong(qbCleanup::ApplyCharacterStyle, "First", c.first);
        SetCleanupOptionString(qbCleanup::ApplyCharacterStyle, "Words or letters", c.mode);
        SetCleanupOptionBool(qbCleanup::ApplyCharacterStyle, "Except capitals", c.exceptCapitals);
        SetCleanupOptionBool(qbCleanup::ApplyCharacterStyle, "Apply to punctuation", c.punctuation);
        // One paragraph counts as one change, even in the first case, where leaving out the
        // capitals cuts the styled text into three pieces.
        EXPECT_EQ(Run(), 1);
        std::string styled;
        // Character styles are looked up by position in the buffer, so the pattern's index has to
        // be added to the start of this paragraph.
        const long start = text->GetRange().GetStart();
        for (long i = 0; i < static_cast<long>(std::string(c.styled).size()); ++i)
            styled += CharacterStyleAt(start + i) == "Lead" ? '#' : '.';
        EXPECT_EQ(styled, c.styled);
        EXPECT_EQ(CharacterStyleAt(m_buffer.GetOwnRange().GetEnd() - 3), "") << "later paragraphs are left";
    }
}

// --- Tables ---------------------------------------------------------------------------------------

// A table of the rows and columns in a paragraph of its own, each cell holding "r,c".
wxRichTextTable* AddTable(wxRichTextParagraphLayoutBox& box, int rows, int columns)
{
    auto* holder = new wxRichTextParagraph(&box);
    box.AppendChild(holder);
    auto* table = new wxRichTextTable(holder);
    table->CreateTable(rows, columns);
    holder->AppendChild(table);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            wxRichTextCell* cell = table->GetCell(r, c);
            // New cells come with an empty paragraph. It is removed so that the text is the first
            // child, which CellText() relies on.
            cell->DeleteChildren();
            cell->AddParagraph(wxString::Format("%d,%d", r, c));
        }
    // Keeps the box ready for position lookups and for the next table appended after this one.
    box.UpdateRanges();
    return table;
}

std::vector<wxRichTextTable*> Tables(wxRichTextParagraphLayoutBox& box)
{
    std::vector<wxRichTextTable*> tables;
    // Looks at tables placed directly in a paragraph of the box and ignores tables nested in
    // cells. Operations may replace a table by others, so tests collect them anew after a run
    // instead of trusting older pointers.
    for (wxRichTextObject* child : box.GetChildren())
        for (wxRichTextObject* inner : static_cast<wxRichTextCompositeObject*>(child)->GetChildren())
            if (auto* table = wxDynamicCast(inner, wxRichTextTable))
                tables.push_back(table);
    return tables;
}

wxString CellText(wxRichTextTable* table, int row, int column)
{
    wxRichTextCell* cell = table->GetCell(row, column);
    // A missing cell, or one that does not begin with a paragraph, gives "?", which equals none of
    // the texts written by AddTable(), so the comparison fails with a readable message.
    auto* paragraph = cell ? wxDynamicCast(cell->GetChild(0), wxRichTextParagraph) : nullptr;
    return paragraph ? paragraph->GetTextForRange(paragraph->GetRange()) : wxString("?");
}

struct SplitCase
{
    const char* name;
    int rows;
    long maximum;
    int spanAt; // a cell of the first column spanning three rows from here; -1 for none
    std::vector<int> pieces;
};

TEST_F(CleanupEngineTest, LargeTablesAreSplitIntoPieces)
{
    // Up to the maximum a table stays whole. Below twice the maximum it is halved, so 70 rows give
    // 35 and 35 and not 50 and 20. Beyond that, pieces of the maximum are cut off: 120 rows give
    // 50, 50 and 20. A span from row 49 covers rows 49 to 51, so the first cut moves from 50 to
    // 52; the next piece has 50 rows again and 18 remain.
    const SplitCase cases[] = {
        {"under twice the maximum: two halves", 70, 50, -1, {35, 35}},
        {"pieces of the maximum", 120, 50, -1, {50, 50, 20}},
        {"a span across the split moves it down", 120, 50, 49, {52, 50, 18}},
        {"a small enough table stays", 50, 50, -1, {50}},
        {"a maximum below two does nothing", 10, 1, -1, {10}},
    };
    EnableCleanupOperation(qbCleanup::SplitLargeTables, true);
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_buffer.DeleteChildren();
        Paragraph(m_buffer, "before");
        wxRichTextTable* table = AddTable(m_buffer, c.rows, 1);
        table->GetProperties().SetProperty("Id", wxString("big"));
        // The rules at the top of the first row and at the bottom of the last are given different
        // widths, 2 and 3. After the split each piece must show both, or the cut edges would stand
        // open.
        table->GetCell(0, 0)->GetAttributes().GetTextBoxAttr().GetBorder().GetTop().SetWidth(2, wxTEXT_ATTR_UNITS_PIXELS);
        table->GetCell(c.rows - 1, 0)->GetAttributes().GetTextBoxAttr().GetBorder().GetBottom().SetWidth(
            3, wxTEXT_ATTR_UNITS_PIXELS);
        if (c.spanAt >= 0)
            table->GetCell(c.spanAt, 0)->SetRowSpan(3);
        Paragraph(m_buffer, "after");
        SetCleanupOptionLong(qbCleanup::SplitLargeTables, "Maximum number of table rows", c.maximum);
        // Each cut counts as a change, which is one less than the number of pieces and 0 for a
        // table left whole.
        EXPECT_EQ(Run(), static_cast<int>(c.pieces.size()) - 1);

        const std::vector<wxRichTextTable*> tables = Tables(m_buffer);
        std::vector<int> pieces;
        for (wxRichTextTable* piece : tables)
            pieces.push_back(piece->GetRowCount());
        EXPECT_EQ(pieces, c.pieces);
        EXPECT_EQ(Texts(m_buffer).back(), "after") << "the pieces come before the paragraph after the table";
        // Adds up the rows of the pieces passed so far. The cells hold their original row number,
        // so in the case with the span the second piece has to begin with "52,0"; a lost or
        // repeated row would show here.
        int row = 0;
        for (size_t i = 0; i < tables.size(); ++i) {
            EXPECT_EQ(CellText(tables[i], 0, 0), wxString::Format("%d,0", row)) << "piece " << i;
            row += tables[i]->GetRowCount();
            EXPECT_EQ(tables[i]->GetCell(0, 0)->GetAttributes().GetTextBoxAttr().GetBorder().GetTop().GetWidth().GetValue(), 2)
                << "piece " << i << " keeps the top rule";
            EXPECT_EQ(tables[i]->GetCell(tables[i]->GetRowCount() - 1, 0)->GetAttributes().GetTextBoxAttr()
                          .GetBorder().GetBottom().GetWidth().GetValue(), 3)
                << "piece " << i << " keeps the bottom rule";
            // The anchor has to stay unique, so links to it still lead to the beginning of the
            // former table.
            EXPECT_EQ(tables[i]->GetProperties().GetPropertyString("Id"), i == 0 ? "big" : "")
                << "only the first piece keeps the anchor";
        }
    }
}

TEST_F(CleanupEngineTest, TablesLoseCellMarginsAndRedundantSpans)
{
    wxRichTextTable* margins = AddTable(m_buffer, 2, 2);
    margins->GetCell(0, 1)->GetAttributes().GetTextBoxAttr().GetMargins().GetLeft().SetValue(5, wxTEXT_ATTR_UNITS_PIXELS);
    margins->GetCell(1, 0)->GetAttributes().GetTextBoxAttr().GetMargins().GetBottom().SetValue(5, wxTEXT_ATTR_UNITS_PIXELS);
    // Every cell of the first column spans two columns: the second column is never seen.
    wxRichTextTable* spans = AddTable(m_buffer, 3, 3);
    spans->GetProperties().SetProperty("Id", wxString("spans"));
    // With every first cell two columns wide, column 1 is hidden in all three rows and serves no
    // purpose. The finder therefore reports one column and no rows, and for the table without
    // spans it reports nothing to do.
    for (int r = 0; r < 3; ++r)
        spans->GetCell(r, 0)->SetColSpan(2);
    m_buffer.UpdateRanges();

    int rows = 0, columns = 0;
    EXPECT_TRUE(qbCleanupPasses::FindRedundantTableSpans(spans, rows, columns));
    EXPECT_EQ(rows, 0);
    EXPECT_EQ(columns, 1);
    EXPECT_FALSE(qbCleanupPasses::FindRedundantTableSpans(margins, rows, columns));

    EnableCleanupOperation(qbCleanup::CleanUpTables, true);
    EXPECT_EQ(Run(), 3);
    // The tables are collected again from the buffer, so the checks hold whether the clean-up
    // changed a table in place or put a new one in its position.
    const std::vector<wxRichTextTable*> tables = Tables(m_buffer);
    ASSERT_EQ(tables.size(), 2u);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            EXPECT_FALSE(tables[0]->GetCell(r, c)->GetAttributes().GetTextBoxAttr().GetMargins().IsValid());
    wxRichTextTable* tidy = tables[1];
    EXPECT_EQ(tidy->GetProperties().GetPropertyString("Id"), "spans");
    ASSERT_EQ(tidy->GetRowCount(), 3);
    ASSERT_EQ(tidy->GetColumnCount(), 2);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(tidy->GetCell(r, 0)->GetColSpan(), 1);
        EXPECT_EQ(CellText(tidy, r, 0), wxString::Format("%d,0", r));
        // The former column 2 has moved up to column 1, so the text ends in 2 although it is read
        // from column 1. The hidden cells "r,1" are gone and the remaining spans are back to one
        // column.
        EXPECT_EQ(CellText(tidy, r, 1), wxString::Format("%d,2", r));
    }
    EXPECT_EQ(Run(), 0) << "nothing is left to tidy";
}

int RightBorderWidth(wxRichTextTable* table, int row, int column)
{
    return table->GetCell(row, column)->GetAttributes().GetTextBoxAttr().GetBorder().GetRight().GetWidth().GetValue();
}

struct TemplateCase
{
    const char* name;
    const char* templateName;
    const char* match;
    std::vector<bool> formatted; // for the tables with the ids "", "prices", "notes"
};

TEST_F(CleanupEngineTest, ATableTemplateFormatsTheTablesWhoseNamesMatch)
{
    // The engine is given no manager as an argument, yet the template names used below are the
    // ones created here, so the object is kept for the whole test.
    wxRichTextTableTemplateManager manager;
    manager.CreateStandardTemplates();
    // The table with the empty name is formatted by each pattern, even by the exact name "notes",
    // so a pattern can leave out named tables only. If the template is unknown or none is chosen,
    // no table changes, whatever the pattern.
    const TemplateCase cases[] = {
        {"every table", "Grid", "*", {true, true, true}},
        {"a wildcard", "Grid", "pri*", {true, true, false}},
        {"an exact name", "Grid", "notes", {true, false, true}},
        {"no such template", "Checkered", "*", {false, false, false}},
        {"no template chosen", "", "*", {false, false, false}},
    };
    EnableCleanupOperation(qbCleanup::ApplyTableTemplate, true);
    for (const TemplateCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_buffer.DeleteChildren();
        std::vector<wxRichTextTable*> tables;
        for (const char* id : {"", "prices", "notes"}) {
            tables.push_back(AddTable(m_buffer, 2, 2));
            tables.back()->GetProperties().SetProperty("Id", wxString(id));
        }
        SetCleanupOptionString(qbCleanup::ApplyTableTemplate, "Table template", c.templateName);
        SetCleanupOptionString(qbCleanup::ApplyTableTemplate, "Match", c.match);
        // A formatted table counts as one change, so the expected result is the number of true
        // entries: 2 for the pattern "pri*", which takes the unnamed table and "prices".
        const int formatted = static_cast<int>(std::count(c.formatted.begin(), c.formatted.end(), true));
        EXPECT_EQ(Run(), formatted);
        for (size_t i = 0; i < tables.size(); ++i) {
            // "Grid" gives its cells a right border of width 100 and makes borders collapse. A
            // table that was passed over has no border and does not collapse, so the two
            // attributes tell the groups apart.
            EXPECT_EQ(RightBorderWidth(tables[i], 0, 0), c.formatted[i] ? 100 : 0) << "table " << i;
            EXPECT_EQ(tables[i]->GetAttributes().GetTextBoxAttr().GetCollapseBorders(),
                      c.formatted[i] ? wxTEXT_BOX_ATTR_COLLAPSE_FULL : wxTEXT_BOX_ATTR_COLLAPSE_NONE);
        }
    }
}

TEST_F(CleanupEngineTest, TableTemplateOptionsChooseWhatReachesTheTable)
{
    wxRichTextTableTemplateManager manager;
    manager.CreateStandardTemplates();
    EnableCleanupOperation(qbCleanup::ApplyTableTemplate, true);
    SetCleanupOptionString(qbCleanup::ApplyTableTemplate, "Table template", "Blue Headers");

    // The defaults: the table's own colours stay where the template sets none, paragraphs untouched.
    wxRichTextTable* kept = AddTable(m_buffer, 3, 3);
    // A colour of the table's own in a cell for which the template sets none. It must survive
    // here, and also in the second half, where a reset is asked for but colours are switched off.
    kept->GetCell(2, 2)->GetAttributes().SetBackgroundColour(*wxRED);
    EXPECT_EQ(Run(), 1);
    EXPECT_EQ(kept->GetCell(0, 1)->GetAttributes().GetBackgroundColour(), wxColour(153, 204, 255));
    EXPECT_EQ(kept->GetCell(2, 2)->GetAttributes().GetBackgroundColour(), *wxRED);
    // The template would also format the header's text, but paragraph styles are off by default,
    // so the paragraph has no text colour yet. With the option on it turns white further down.
    auto* header = wxDynamicCast(kept->GetCell(0, 1)->GetChild(0), wxRichTextParagraph);
    EXPECT_FALSE(header->GetAttributes().HasTextColour());

    // Reset and paragraph styles on, colours off.
    m_buffer.DeleteChildren();
    wxRichTextTable* reset = AddTable(m_buffer, 3, 3);
    reset->GetCell(2, 2)->GetAttributes().SetBackgroundColour(*wxRED);
    SetCleanupOptionBool(qbCleanup::ApplyTableTemplate, "Reset table properties", true);
    // The same option name holds a text under ReplaceTabs but is a switch in this operation, so it
    // has to be set as a bool.
    SetCleanupOptionBool(qbCleanup::ApplyTableTemplate, qbCleanup::ParagraphStyle, true);
    SetCleanupOptionBool(qbCleanup::ApplyTableTemplate, "Background colour", false);
    EXPECT_EQ(Run(), 1);
    EXPECT_FALSE(reset->GetCell(0, 1)->GetAttributes().HasBackgroundColour());
    EXPECT_EQ(reset->GetCell(2, 2)->GetAttributes().GetBackgroundColour(), *wxRED)
        << "with colours off the reset leaves them";
    header = wxDynamicCast(reset->GetCell(0, 1)->GetChild(0), wxRichTextParagraph);
    EXPECT_EQ(header->GetAttributes().GetTextColour(), *wxWHITE);
    // The borders are not tied to the colour option, so an inner cell still receives the
    // template's rule after the reset.
    EXPECT_EQ(RightBorderWidth(reset, 1, 1), 100);
}

// --- Pictures -------------------------------------------------------------------------------------

// A picture with a white border around a red square, encoded in the type.
wxRichTextImage* AddPicture(wxRichTextParagraphLayoutBox& box, wxBitmapType type, int border)
{
    // The red part measures 10 by 8 and the border is added on each side, so a border of 6 gives a
    // picture of 22 by 20.
    wxImage image(10 + 2 * border, 8 + 2 * border);
    image.SetRGB(wxRect(0, 0, image.GetWidth(), image.GetHeight()), 255, 255, 255);
    image.SetRGB(wxRect(border, border, 10, 8), 200, 0, 0);
    auto* paragraph = new wxRichTextParagraph(&box);
    box.AppendChild(paragraph);
    auto* picture = new wxRichTextImage(paragraph);
    if (type == wxBITMAP_TYPE_GIF) {
        // GIF holds a palette: the picture is given one of its two colours exactly.
        unsigned char red[] = {255, 200};
        // The arrays are read by column: entry 0 is white with 255, 255, 255 and entry 1 the red
        // of the square with 200, 0, 0. These must match the colours painted above exactly, or the
        // border would no longer be pure white after saving.
        unsigned char green[] = {255, 0};
        unsigned char blue[] = {255, 0};
        image.SetPalette(wxPalette(2, red, green, blue));
    }
    EXPECT_TRUE(picture->GetImageBlock().MakeImageBlock(image, type, 80));
    // A fixed display width, set so that the test can see whether cropping discards it: kept on a
    // smaller picture, it would stretch the rest.
    picture->GetAttributes().GetTextBoxAttr().GetWidth().SetValue(300, wxTEXT_ATTR_UNITS_PIXELS);
    paragraph->AppendChild(picture);
    box.UpdateRanges();
    return picture;
}

wxSize PictureSize(wxRichTextImage* picture)
{
    wxImage image;
    // Decodes the stored data instead of trusting attributes. If it cannot be decoded the size is
    // 0 by 0, which matches none of the expected sizes.
    picture->GetImageBlock().Load(image);
    return image.IsOk() ? image.GetSize() : wxSize();
}

struct CropCase
{
    const char* name;
    wxBitmapType type;
    int border;
    wxSize after;
    wxBitmapType typeAfter;
    int changes;
};

TEST_F(CleanupEngineTest, PicturesLoseTheirWhiteBorders)
{
    // One white line is left on each side, so the square of 10 by 8 ends up as 12 by 10. A picture
    // whose border is just that one line already has this size and counts as unchanged. GIF data
    // is written back as PNG when it is cropped, while JPEG pictures are not cropped at all and
    // stay at 22 by 20.
    const CropCase cases[] = {
        {"PNG keeps one white line", wxBITMAP_TYPE_PNG, 6, wxSize(12, 10), wxBITMAP_TYPE_PNG, 1},
        {"GIF becomes PNG", wxBITMAP_TYPE_GIF, 6, wxSize(12, 10), wxBITMAP_TYPE_PNG, 1},
        {"a border of one line is all that stays anyway", wxBITMAP_TYPE_PNG, 1, wxSize(12, 10),
         wxBITMAP_TYPE_PNG, 0},
        {"no border", wxBITMAP_TYPE_PNG, 0, wxSize(10, 8), wxBITMAP_TYPE_PNG, 0},
        {"JPEG is left alone", wxBITMAP_TYPE_JPEG, 6, wxSize(22, 20), wxBITMAP_TYPE_JPEG, 0},
    };
    EnableCleanupOperation(qbCleanup::CropImages, true);
    for (const CropCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_buffer.DeleteChildren();
        wxRichTextImage* picture = AddPicture(m_buffer, c.type, c.border);
        EXPECT_EQ(Run(), c.changes);
        EXPECT_EQ(PictureSize(picture), c.after);
        EXPECT_EQ(picture->GetImageBlock().GetImageType(), c.typeAfter);
        const wxTextBoxAttr& box = picture->GetAttributes().GetTextBoxAttr();
        // The fixed width must be gone exactly when the picture was cropped; an untouched picture
        // keeps the 300 pixels it was given.
        EXPECT_EQ(box.GetWidth().IsValid(), c.changes == 0) << "a cropped picture takes its own size";
        if (c.changes) {
            EXPECT_EQ(box.GetVerticalAlignment(), wxTEXT_BOX_ATTR_VERTICAL_ALIGNMENT_BOTTOM);
        }
    }
}

TEST(CropWhiteMarginsTest, AllWhiteOrNothingToCropIsRefused)
{
    wxImage white(5, 5);
    white.SetRGB(wxRect(0, 0, 5, 5), 255, 255, 255);
    wxImage cropped;
    // A picture that is white throughout has no content to crop to, so the function refuses it
    // instead of producing an empty picture.
    EXPECT_FALSE(CropWhiteMargins(white, cropped));
    wxImage corner(6, 6);
    corner.SetRGB(wxRect(0, 0, 6, 6), 255, 255, 255);
    // The dot lies in the top left corner, where there is no white line to keep. To the right and
    // below one line remains, so each side measures 1 + 1 pixels.
    corner.SetRGB(0, 0, 0, 0, 0);
    ASSERT_TRUE(CropWhiteMargins(corner, cropped));
    EXPECT_EQ(cropped.GetSize(), wxSize(2, 2)) << "the dot and one white line towards the white side";
}

// --- Notes of an HTML export ----------------------------------------------------------------------

// A run that links to the target, optionally carrying a bookmark of its own.
wxRichTextPlainText* LinkRun(wxRichTextParagraph* paragraph, const wxString& text, const wxString& target,
                             const wxString& bookmark = wxString())
{
    auto* run = new wxRichTextPlainText(text, paragraph);
    // Target and bookmark are packed into the one URL attribute by Format(). With the default
    // empty bookmark the run is a plain link.
    wxRichTextLinkSpec link;
    link.SetTarget(target);
    link.SetBookmark(bookmark);
    run->GetAttributes().SetURL(link.Format());
    paragraph->AppendChild(run);
    return run;
}

TEST_F(CleanupEngineTest, ExportedNoteParagraphsBecomeFootnotes)
{
    auto* body = Paragraph(m_buffer, "Rain fell");
    // The export's anchor: an empty element carrying the back-link's name, then the reference.
    auto* anchor = new wxRichTextField(wxString(), body);
    wxRichTextLinkSpec anchorLink;
    // The anchor is what the note's back-link points to. It carries a bookmark but no target and
    // shows no text, so after the conversion it would be a useless leftover; the child count at
    // the end checks that it is gone.
    anchorLink.SetBookmark("footnote-backlink-1");
    anchor->GetAttributes().SetURL(anchorLink.Format());
    body->AppendChild(anchor);
    LinkRun(body, "1", "#footnote-1");
    AddRun(body, " on the hills.");
    Paragraph(m_buffer, "More text.");
    auto* note = Paragraph(m_buffer, "");
    note->DeleteChildren();
    note->GetAttributes().SetParagraphStyleName("Note");
    // The two directions have to fit together: the reference "#footnote-1" leads to this "Id", and
    // the link at the start of the note leads back to the anchor, here with a file name in front
    // that must not stand in the way.
    note->GetProperties().SetProperty("Id", wxString("footnote-1"));
    LinkRun(note, "1", "chapter.html#footnote-backlink-1");
    AddRun(note, " First line of the note.");
    auto* more = Paragraph(m_buffer, "Second line of the note.");
    // The second paragraph has neither an "Id" nor a link back. It follows the first in the same
    // style "Note" and has to be taken into the same footnote, which is why two paragraphs make
    // one change.
    more->GetAttributes().SetParagraphStyleName("Note");
    m_buffer.UpdateRanges();

    EnableCleanupOperation(qbCleanup::ConvertBookmarksToFootnotes, true);
    EXPECT_EQ(Run(), 1);
    ASSERT_EQ(Texts(m_buffer).size(), 2u) << "the note paragraphs are gone from the text";
    wxRichTextObject* footnote = nullptr;
    for (wxRichTextObject* child : body->GetChildren())
        if (IsFootnoteObject(child))
            footnote = child;
    ASSERT_NE(footnote, nullptr);
    wxRichTextFootnote record = ReadFootnote(footnote);
    // The number that linked back is dropped from the note, but the blank after it belongs to the
    // next run and stays. The name of the old anchor is kept in the record.
    EXPECT_EQ(Texts(record.GetContent()),
              (std::vector<std::string>{" First line of the note.", "Second line of the note."}));
    EXPECT_EQ(record.m_bookmark2, "footnote-1");
    EXPECT_EQ(body->GetChildCount(), 3u) << "text, note, text: the anchor went with the reference";
}

// --- Style replacement in the sheet ---------------------------------------------------------------

TEST_F(CleanupEngineTest, ReplacingAStyleRebasesItsAutomaticStyles)
{
    auto* strong = new wxRichTextCharacterStyleDefinition("Strong");
    strong->GetStyle().SetFontWeight(wxFONTWEIGHT_BOLD);
    m_sheet.AddCharacterStyle(strong);
    auto* emphasis = new wxRichTextCharacterStyleDefinition("Emphasis");
    emphasis->GetStyle().SetFontStyle(wxFONTSTYLE_ITALIC);
    m_sheet.AddCharacterStyle(emphasis);
    auto* red = new wxRichTextCharacterStyleDefinition("Emphasis + Red");
    red->SetBaseStyle("Emphasis");
    red->GetStyle().SetTextColour(*wxRED);
    m_sheet.AddCharacterStyle(red);
    // A paragraph style whose base happens to have the name being replaced. Replacing a character
    // style must pass it by, since the two kinds of style have separate names.
    auto* heading = new wxRichTextParagraphStyleDefinition("Body + Big");
    heading->SetBaseStyle("Emphasis");
    m_sheet.AddParagraphStyle(heading);
    // "plain" takes positions 0 to 4 and "red" 5 to 7, so position 1 and position 6 look into the
    // two runs.
    AddRuns({{"plain", "Emphasis"}, {"red", "Emphasis + Red"}});

    EnableCleanupOperation(qbCleanup::ReplaceCharacterStyle, true);
    SetCleanupOptionString(qbCleanup::ReplaceCharacterStyle, qbCleanup::FindStyle, "Emphasis");
    SetCleanupOptionString(qbCleanup::ReplaceCharacterStyle, qbCleanup::ReplaceStyle, "Strong");
    EXPECT_EQ(Run(), 2);
    EXPECT_EQ(red->GetBaseStyle(), "Strong");
    EXPECT_EQ(heading->GetBaseStyle(), "Emphasis") << "only character styles are rebased";
    EXPECT_EQ(CharacterStyleAt(1), "Strong");
    EXPECT_EQ(CharacterStyleAt(6), "Emphasis + Red") << "the automatic style keeps its own name";
    // Beyond the changed base in the sheet, the text itself has to show the result: the run in
    // "Emphasis + Red" becomes bold through "Strong" without a new style name.
    wxRichTextAttr shown;
    m_buffer.GetStyle(6, shown);
    EXPECT_EQ(shown.GetFontWeight(), wxFONTWEIGHT_BOLD) << "and shows its new base";
}

} // namespace

namespace {

// Runs the clean-up over whole projects held in memory. Unlike the engine tests, these work on
// stored sections: a test stores text, starts the run for the project and loads or compares what
// is stored afterwards.
class BookCleanupTest : public InMemoryProjectTest
{
protected:
    BookCleanupTest()
    {
        // This fixture builds on the project fixture and not on the one for the table, so it has
        // to give the shared table its fresh start itself. The root folders are created here
        // because Section() adds to the content folder.
        CleanupOptionTable().clear();
        CreateCleanupOptionDefinitions();
        m_project.EnsureRootFolders();
    }
    ~BookCleanupTest() override { CleanupOptionTable().clear(); }

    qbTextSectionScrap* Section(const wxString& title, const std::vector<wxString>& paragraphs)
    {
        auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
        // The section is marked as loaded and then given its text through a temporary buffer,
        // whose ranges are updated before it is stored. The modified mark is taken off at the end,
        // so the set-up does not look like an unsaved edit.
        section->SetLoaded(true);
        wxRichTextBuffer buffer;
        for (const wxString& text : paragraphs)
            buffer.AppendChild(new wxRichTextParagraph(text, &buffer));
        buffer.UpdateRanges();
        section->StoreFromBuffer(buffer);
        section->SetModified(false);
        return section;
    }
};

TEST_F(BookCleanupTest, EverySectionIsCleanedAndOnlyChangedOnesAreStored)
{
    qbTextSectionScrap* messy = Section("Messy", {" one ", "", "two"});
    qbTextSectionScrap* tidy = Section("Tidy", {"clean"});
    EnableCleanupOperation(qbCleanup::RemoveEdgeSpaces, true);
    EnableCleanupOperation(qbCleanup::RemoveEmptyParagraphs, true);
    wxString log;
    // Two edges of " one " and one empty paragraph make 3. The tidy section adds nothing to the
    // sum and its text stays as it was.
    EXPECT_EQ(RunCleanupOperations(m_project, log, nullptr), 3);
    EXPECT_EQ(StoredText(messy), "one\ntwo");
    EXPECT_EQ(StoredText(tidy), "clean");
    EXPECT_TRUE(log.empty());
}

// The setting that makes the run one undoable step.
class AdvancedUndoHost : public qbBuildHost
{
public:
    // Answers true for this one setting and false for others, so the test switches on nothing else
    // by accident.
    bool GetAdvancedSettingBool(const wxString& name) const override { return name == "Advanced undo"; }
};

std::vector<unsigned char> StoredBytes(tsRichTextDocument* document)
{
    // Copies the stored bytes, since a run or an undo may replace the document's content while the
    // test still needs the old state. Comparing bytes and not text also shows changes in
    // attributes and an unneeded rewrite.
    const wxRichTextBinaryStorage& content = document->GetContent();
    return std::vector<unsigned char>(content.GetData(), content.GetData() + content.GetLength());
}

TEST_F(BookCleanupTest, OneUndoRestoresEverySectionByteForByte)
{
    AdvancedUndoHost host;
    // The host is reached through a global pointer to this local object. It has to be set before
    // the run, which asks for the setting, and taken back at the end of the test, before the
    // object goes out of scope.
    qbBuildHost::Set(&host);
    qbTextSectionScrap* first = Section("First", {"  Rain fell.\t ", "", "Wind rose."});
    qbTextSectionScrap* second = Section("Second", {"\"Quoted\"", ""});
    qbTextSectionScrap* tidy = Section("Tidy", {"Clean."});
    const std::vector<unsigned char> firstBefore = StoredBytes(first);
    const std::vector<unsigned char> secondBefore = StoredBytes(second);
    const std::vector<unsigned char> tidyBefore = StoredBytes(tidy);
    ASSERT_FALSE(firstBefore.empty());
    for (const char* operation : {qbCleanup::RemoveEdgeSpaces, qbCleanup::RemoveEmptyParagraphs,
                                  qbCleanup::ReplaceStraightQuotes})
        EnableCleanupOperation(operation, true);

    wxString log;
    EXPECT_GT(RunCleanupOperations(m_project, log, nullptr), 0);
    EXPECT_EQ(StoredText(first), "Rain fell.\nWind rose.");
    EXPECT_EQ(StoredText(second), wxString::FromUTF8("\u201cQuoted\u201d"));
    // Compared by bytes: storing the section again, even with equal text, could alter its content
    // and would put needless work into the undo step.
    EXPECT_EQ(StoredBytes(tidy), tidyBefore) << "an untouched section is not rewritten";
    wxCommandProcessor* processor = m_project.GetCommandProcessor();
    ASSERT_NE(processor, nullptr);
    ASSERT_TRUE(processor->CanUndo());
    // The history shows the run as a single command under this name. One call of Undo() must
    // therefore bring back both changed sections, after which nothing is left to undo.
    EXPECT_EQ(processor->GetCurrentCommand()->GetName(), "Formatting Cleanup");

    ASSERT_TRUE(processor->Undo());
    EXPECT_EQ(StoredBytes(first), firstBefore);
    EXPECT_EQ(StoredBytes(second), secondBefore);
    EXPECT_EQ(StoredBytes(tidy), tidyBefore);
    EXPECT_FALSE(processor->CanUndo()) << "the whole run was one step";
    ASSERT_TRUE(processor->Redo());
    EXPECT_EQ(StoredText(first), "Rain fell.\nWind rose.");
    qbBuildHost::Set(nullptr);
}

TEST_F(BookCleanupTest, WithoutAdvancedUndoNothingIsRecorded)
{
    Section("First", {" text "});
    EnableCleanupOperation(qbCleanup::RemoveEdgeSpaces, true);
    wxString log;
    // No host with the setting is installed here. The two edges are still removed and counted, but
    // the command history, which does exist, stays empty.
    EXPECT_EQ(RunCleanupOperations(m_project, log, nullptr), 2);
    ASSERT_NE(m_project.GetCommandProcessor(), nullptr);
    EXPECT_FALSE(m_project.GetCommandProcessor()->CanUndo());
}

// Anchors nothing points at go; those a link of another section or a note points at stay.
TEST_F(BookCleanupTest, UnusedBookmarksGoBookWide)
{
    // One paragraph will be the target of a link and the other not. The link is placed in a second
    // section, so looking at this section alone would wrongly find both anchors unused.
    qbTextSectionScrap* target = Section("Target", {"kept anchor", "lost anchor"});
    {
        wxRichTextBuffer buffer;
        target->LoadIntoBuffer(buffer, nullptr);
        buffer.GetChild(0)->GetProperties().SetProperty("Id", wxString("used"));
        buffer.GetChild(1)->GetProperties().SetProperty("Id", wxString("unused"));
        target->StoreFromBuffer(buffer);
        // Cuts the buffer's link to a style sheet that loading may have set, before the temporary
        // buffer goes out of scope.
        buffer.SetStyleSheet(nullptr);
    }
    qbTextSectionScrap* source = Section("Source", {"see "});
    {
        wxRichTextBuffer buffer;
        source->LoadIntoBuffer(buffer, nullptr);
        auto* paragraph = static_cast<wxRichTextParagraph*>(buffer.GetChild(0));
        auto* link = new wxRichTextPlainText("there", paragraph);
        // A link to another section names the section by its number and the anchor after a comma.
        // The target has to exist first, because its number is needed here.
        link->GetAttributes().SetURL(wxString::Format("doc:%d,used", target->GetId()));
        paragraph->AppendChild(link);
        buffer.UpdateRanges();
        source->StoreFromBuffer(buffer);
        buffer.SetStyleSheet(nullptr);
    }
    target->SetModified(false);
    source->SetModified(false);

    EnableCleanupOperation(qbCleanup::RemoveUnusedBookmarks, true);
    wxString log;
    EXPECT_EQ(RunCleanupOperations(m_project, log, nullptr), 1);
    wxRichTextBuffer buffer;
    target->LoadIntoBuffer(buffer, nullptr);
    EXPECT_EQ(buffer.GetChild(0)->GetProperties().GetPropertyString("Id"), "used");
    EXPECT_EQ(buffer.GetChild(1)->GetProperties().GetPropertyString("Id"), "");
    buffer.SetStyleSheet(nullptr);
    // The first run left one anchor, and a link still points to it, so repeating the operation
    // must change nothing.
    EXPECT_EQ(RunCleanupOperations(m_project, log, nullptr), 0) << "a second run finds nothing to remove";
}

// Objects as the editor stores them: a bookmark, a cross-reference naming a print book page.
wxRichTextField* Bookmark(const wxString& name)
{
    auto* field = new wxRichTextField("bookmark");
    field->GetProperties().SetProperty("object-name", wxString("bookmark"));
    field->GetProperties().SetProperty("FieldType", wxString("bookmark"));
    // The bookmark's name is held in the "URL" property behind the prefix "bookmark:", not in a
    // property of its own.
    field->GetProperties().SetProperty("URL", "bookmark:" + name);
    return field;
}

wxRichTextField* CrossReference(const wxString& link, const wxString& page)
{
    auto* field = new wxRichTextField("cross-ref");
    field->GetProperties().SetProperty("object-name", wxString("cross-ref"));
    field->GetProperties().SetProperty("FieldType", wxString("cross-ref"));
    // The link says where the reference leads and the page says what the print book showed there.
    // The operation under test needs both: the page number is to be placed at the spot the link
    // leads to.
    field->GetProperties().SetProperty("Field-Link", link);
    field->GetProperties().SetProperty("Field-Page number", page);
    return field;
}

// Runs the change on the section's stored text and stores it back.
template <typename Change> void EditSection(qbTextSectionScrap* section, Change change)
{
    wxRichTextBuffer buffer;
    section->LoadIntoBuffer(buffer, nullptr);
    // The change gets the loaded buffer and may append objects freely; the ranges are updated
    // afterwards and before storing, so the callers need not do it themselves.
    change(buffer);
    buffer.UpdateRanges();
    section->StoreFromBuffer(buffer);
    buffer.SetStyleSheet(nullptr);
    section->SetModified(false);
}

// Each page field in the section's text, as "paragraph:page" in reading order, with what follows it.
std::vector<std::string> PageFields(qbTextSectionScrap* section)
{
    std::vector<std::string> found;
    wxRichTextBuffer buffer;
    section->LoadIntoBuffer(buffer, nullptr);
    for (size_t p = 0; p < buffer.GetChildCount(); ++p) {
        auto* paragraph = wxDynamicCast(buffer.GetChild(p), wxRichTextParagraph);
        // Children of the buffer that are not paragraphs give a null pointer and are skipped by
        // the loop's condition, but they still count in the index p.
        for (size_t i = 0; paragraph && i < paragraph->GetChildCount(); ++i) {
            const wxRichTextProperties& properties = paragraph->GetChild(i)->GetProperties();
            if (properties.GetPropertyString("object-name") != "page")
                continue;
            EXPECT_EQ(properties.GetPropertyString("FieldType"), "page");
            EXPECT_FALSE(properties.GetPropertyBool("Field-Section start"));
            // What follows tells whether the field stands directly in front of its target.
            // Anything other than a bookmark, and also the end of the paragraph, is reported as
            // "text".
            wxRichTextObject* next = i + 1 < paragraph->GetChildCount() ? paragraph->GetChild(i + 1) : nullptr;
            const wxString before = next && next->GetProperties().GetPropertyString("object-name") == "bookmark"
                                        ? "bookmark"
                                        : "text";
            found.push_back(wxString::Format("%zu:%s before %s", p,
                                             properties.GetPropertyString("Field-Page number"), before)
                                .ToStdString());
        }
    }
    buffer.SetStyleSheet(nullptr);
    return found;
}

struct PageFieldCase
{
    const char* name;
    // Cross-references in the source's first paragraph: link ("T" stands for the target's id) and page.
    std::vector<std::pair<const char*, const char*>> references;
    // The expected fields in the form that PageFields() returns, with paragraphs counted from 0:
    // "1:12 before bookmark" is page 12 in the second paragraph. Together the two lists give the
    // number of changes expected from the run.
    std::vector<std::string> target;
    std::vector<std::string> source;
};

TEST_F(BookCleanupTest, CrossReferencesPutPageNumbersInFrontOfTheirTargets)
{
    // A page number is placed once, at the first reference whose target is found: with "fig" and
    // "map" both on page 12, only "fig" gets a field. A target that does not exist leaves the page
    // free, so "map" receives it after "gone" has failed. A reference without a page number places
    // nothing. For a paragraph with an anchor, the field goes to the start of the paragraph.
    const PageFieldCase cases[] = {
        {"into another section", {{"T,fig", "12"}}, {"1:12 before bookmark"}, {}},
        {"a link without a section finds the bookmark", {{"#fig", "12"}}, {"1:12 before bookmark"}, {}},
        {"one field for a page named twice", {{"T,fig", "12"}, {"T,map", "12"}}, {"1:12 before bookmark"}, {}},
        {"two pages", {{"T,fig", "12"}, {"T,map", "14"}}, {"1:12 before bookmark", "2:14 before bookmark"}, {}},
        {"an anchored paragraph starts its page", {{"T,plain", "9"}}, {"0:9 before text"}, {}},
        {"into the same section", {{"#here", "3"}}, {}, {"1:3 before bookmark"}},
        {"no page named", {{"T,fig", ""}}, {}, {}},
        {"a bookmark that is nowhere", {{"T,gone", "12"}}, {}, {}},
        {"a bookmark inside a note's text", {{"T,noted", "12"}}, {}, {}},
        {"an unresolved name does not use up its page", {{"T,gone", "12"}, {"T,map", "12"}},
         {"2:12 before bookmark"}, {}},
    };
    EnableCleanupOperation(qbCleanup::InsertPageNumberFields, true);
    for (const PageFieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        qbTextSectionScrap* target = Section("Target", {"plain anchor", "figure ", "map "});
        qbTextSectionScrap* source = Section("Source", {"see ", "here "});
        EditSection(target, [&](wxRichTextBuffer& buffer) {
            // The first paragraph carries its anchor as an "Id", the other two hold bookmark
            // objects after their text. The field therefore has to go to the beginning in one case
            // and between text and bookmark in the others.
            buffer.GetChild(0)->GetProperties().SetProperty("Id", wxString("plain"));
            static_cast<wxRichTextParagraph*>(buffer.GetChild(1))->AppendChild(Bookmark("fig"));
            static_cast<wxRichTextParagraph*>(buffer.GetChild(2))->AppendChild(Bookmark("map"));
            // A bookmark in content held by a field belongs to that content, not to a page of the text.
            auto* holder = new wxRichTextField("footnote");
            auto* noteParagraph = new wxRichTextParagraph("note ", holder);
            noteParagraph->AppendChild(Bookmark("noted"));
            holder->AppendChild(noteParagraph);
            static_cast<wxRichTextParagraph*>(buffer.GetChild(2))->AppendChild(holder);
        });
        EditSection(source, [&](wxRichTextBuffer& buffer) {
            auto* paragraph = static_cast<wxRichTextParagraph*>(buffer.GetChild(0));
            for (const auto& [link, page] : c.references) {
                wxString text(link);
                // The capital letter is replaced by the number of the section just created, so
                // "T,fig" becomes that number, a comma and "fig". Links such as "#fig" contain no
                // capital T and pass through unchanged.
                text.Replace("T", wxString::Format("%d", target->GetId()));
                paragraph->AppendChild(CrossReference(text, page));
            }
            static_cast<wxRichTextParagraph*>(buffer.GetChild(1))->AppendChild(Bookmark("here"));
        });
        wxString log;
        EXPECT_EQ(RunCleanupOperations(m_project, log, nullptr),
                  static_cast<int>(c.target.size() + c.source.size()));
        EXPECT_EQ(PageFields(target), c.target);
        EXPECT_EQ(PageFields(source), c.source);
        // The next case's sections are the only ones with bookmarks and references.
        for (qbTextSectionScrap* section : {target, source})
            EditSection(section, [](wxRichTextBuffer& buffer) {
                // The sections stay in the project, so they are emptied instead of deleted.
                // Otherwise an old "fig" could answer a link that names no section, and old
                // references would add fields to the next case.
                buffer.DeleteChildren();
                buffer.AddParagraph("");
            });
    }
}

TEST_F(BookCleanupTest, PageNumberFieldsAreUndoneWithTheRestOfTheRun)
{
    AdvancedUndoHost host;
    qbBuildHost::Set(&host);
    qbTextSectionScrap* messy = Section("Messy", {" text "});
    qbTextSectionScrap* target = Section("Target", {"figure"});
    qbTextSectionScrap* source = Section("Source", {"see"});
    EditSection(target, [](wxRichTextBuffer& buffer) {
        static_cast<wxRichTextParagraph*>(buffer.GetChild(0))->AppendChild(Bookmark("fig"));
    });
    EditSection(source, [&](wxRichTextBuffer& buffer) {
        // The reference is added after both sections exist, as it contains the number of the
        // target section.
        static_cast<wxRichTextParagraph*>(buffer.GetChild(0))
            ->AppendChild(CrossReference(wxString::Format("%d,fig", target->GetId()), "12"));
    });
    const std::vector<unsigned char> messyBefore = StoredBytes(messy);
    const std::vector<unsigned char> targetBefore = StoredBytes(target);
    const std::vector<unsigned char> sourceBefore = StoredBytes(source);
    EnableCleanupOperation(qbCleanup::RemoveEdgeSpaces, true);
    EnableCleanupOperation(qbCleanup::InsertPageNumberFields, true);
    wxString log;
    // Two edges of " text " and one page field make 3, spread over two operations and two
    // sections.
    EXPECT_EQ(RunCleanupOperations(m_project, log, nullptr), 3);
    EXPECT_EQ(PageFields(target), std::vector<std::string>{"0:12 before bookmark"});
    // Which pages have been placed is remembered for one run and not read from the text. The
    // second run therefore adds a field for page 12 again, its one change, and becomes a second
    // undo step.
    EXPECT_EQ(RunCleanupOperations(m_project, log, nullptr), 1) << "the page list lasts one run";

    wxCommandProcessor* processor = m_project.GetCommandProcessor();
    // Two runs were made, so two steps have to be taken back before the bytes of all three
    // sections match their state before the first run.
    ASSERT_TRUE(processor->Undo());
    ASSERT_TRUE(processor->Undo());
    EXPECT_EQ(StoredBytes(messy), messyBefore);
    EXPECT_EQ(StoredBytes(target), targetBefore);
    EXPECT_EQ(StoredBytes(source), sourceBefore);
    EXPECT_FALSE(processor->CanUndo()) << "each run was one step";
    qbBuildHost::Set(nullptr);
}

TEST_F(BookCleanupTest, NothingRunsWithoutOperationsOrOnAReadOnlyProject)
{
    qbTextSectionScrap* section = Section("Chapter", {" text "});
    wxString log;
    // Nothing is switched on yet, so the run ends without a change. With an operation on, the
    // read-only project has to give the same 0, and the text with its spaces shows that nothing
    // was stored.
    EXPECT_EQ(RunCleanupOperations(m_project, log, nullptr), 0);
    EnableCleanupOperation(qbCleanup::RemoveEdgeSpaces, true);
    m_project.SetReadOnly(true);
    EXPECT_EQ(RunCleanupOperations(m_project, log, nullptr), 0);
    EXPECT_EQ(StoredText(section), " text ");
    // The call returns false before a dialog comes up, which is why the test can pass no parent
    // window and needs no user.
    EXPECT_FALSE(CleanUpFormatting(m_project, nullptr)) << "a read-only project shows no dialog";
}

} // namespace

namespace {

// The paragraph style names of every paragraph of the document's stored text, in order.
std::vector<wxString> StoredParagraphStyles(tsRichTextDocument* document)
{
    // Reads the names from the stored content through a temporary buffer, so the checks see what a
    // section really holds after the settings command, an undo or a redo, and not some older state
    // in memory.
    wxRichTextBuffer buffer;
    document->LoadIntoBuffer(buffer, nullptr);
    std::vector<wxString> names;
    for (wxRichTextObject* child : buffer.GetChildren())
        if (auto* paragraph = wxDynamicCast(child, wxRichTextParagraph))
            names.push_back(paragraph->GetAttributes().GetParagraphStyleName());
    buffer.SetStyleSheet(nullptr);
    return names;
}

} // namespace

// A paragraph style renamed in the project's settings is renamed in every section of the book, and
// the settings command is the one undo step that takes every name back, and Redo renames again.
TEST_F(BookCleanupTest, ARenamedStyleFollowsThroughTwentySectionsAndOneUndoTakesItBack)
{
    // Installed before the settings command is submitted, so that the rename in the settings also
    // reaches the text of the sections. The call at the end of the test takes it out again for the
    // tests that follow.
    InstallBookStyleReplacement();
    std::vector<qbTextSectionScrap*> sections;
    for (int i = 0; i < 20; ++i) {
        qbTextSectionScrap* section = Section(wxString::Format("Chapter %d", i + 1), {"Told once.", "Told twice."});
        wxRichTextBuffer buffer;
        section->LoadIntoBuffer(buffer, nullptr);
        // The first paragraph is in "Body" in each section. The second is in "Body" where i is odd
        // and in "Quote" where it is even, so the rename has to touch two paragraphs in one half
        // of the sections and one in the other.
        int n = 0;
        for (wxRichTextObject* child : buffer.GetChildren())
            static_cast<wxRichTextParagraph*>(child)->GetAttributes().SetParagraphStyleName(
                n++ == 0 || i % 2 ? "Body" : "Quote");
        buffer.UpdateRanges();
        section->StoreFromBuffer(buffer);
        buffer.SetStyleSheet(nullptr);
        section->SetModified(false);
        sections.push_back(section);
    }
    qbQuobeProjectData& data = m_project.GetProjectData();
    {
        wxRichTextStyleSheet sheet;
        sheet.SetName("Book");
        sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Body"));
        sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Quote"));
        data.m_styleSheets.AddSheet(sheet);
    }
    const wxString sheetName = "Book";
    // Taken before the command so that the growth can be measured: the rename in twenty sections
    // has to travel inside the settings command and add just one entry to the history.
    const size_t historyBefore = m_project.GetCommandProcessor()->GetCommands().GetCount();

    // An edited copy, as the settings would submit it. The style is renamed in the copy and the
    // project's own data stays as it is until the command is carried out.
    qbQuobeProjectData working;
    working.SetDefaults();
    working.Copy(data);
    working.m_styleSheets.FindSheet(sheetName)->FindParagraphStyle("Body")->SetName("Body Text");
    qbProjectUndoScope scope;
    scope.SetFlag(qbPROJECT_CHANGE_STYLES);
    // The scope states the rename outright, with the old name, the new name, the sheet and the
    // class of the style. The sheet in the working copy contains just the new name and would not
    // tell which style it had been.
    scope.AddStyleRename("Body", "Body Text", sheetName, "wxRichTextParagraphStyleDefinition");
    ASSERT_TRUE(m_project.SubmitPropertiesCommand(working, scope, wxString(), false, nullptr, nullptr));
    EXPECT_EQ(historyBefore + 1, m_project.GetCommandProcessor()->GetCommands().GetCount())
        << "the clean-up records no command of its own";

    // Gives the two names expected in section i and mirrors the pattern laid down above: for i = 3
    // the given name twice, for i = 4 the given name and "Quote". "Quote" must come through the
    // rename, the undo and the redo alike.
    auto expected = [](int i, const wxString& body) {
        return std::vector<wxString>{body, i % 2 ? body : wxString("Quote")};
    };
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(expected(i, "Body Text"), StoredParagraphStyles(sections[i])) << i;
    // The clean-up's table is left as the user's next clean-up expects it: nothing switched on.
    EXPECT_TRUE(NoCleanupOperationEnabled());

    // One undo has to return the old name in all twenty sections together with the settings, and
    // the redo after it has to apply the rename to the text again, not just to the sheet.
    ASSERT_TRUE(m_project.GetCommandProcessor()->Undo());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(expected(i, "Body"), StoredParagraphStyles(sections[i])) << i;
    ASSERT_TRUE(m_project.GetCommandProcessor()->Redo());
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(expected(i, "Body Text"), StoredParagraphStyles(sections[i])) << i;
    RemoveBookStyleReplacement();
}
