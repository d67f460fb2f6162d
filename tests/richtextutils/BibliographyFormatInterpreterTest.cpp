// The bibliography interpreter: the entry's fields as variables with person-name functions, the
// styles and links of written runs, the built-in formatting template on typical entries, choosing the
// program of a build and the default bibliography styles.

#include "richtextutils/bibliography/wxRichTextBibInfo.h"
#include "richtextutils/bibliography/wxRichTextBibliographyFormatInterpreter.h"

#include <gtest/gtest.h>

#include <wx/richtext/richtextstyles.h>

#include <vector>

namespace {

// Joins the plain text runs of each paragraph and puts a line break between paragraphs, so "a" and
// "b" give two lines. Other objects are skipped. The break depends on text already collected, so
// empty paragraphs at the start add none. The children must all be paragraphs, because the result
// of the cast is used directly.
wxString OutputText(const wxRichTextBuffer& output)
{
    wxString text;
    for (wxRichTextObject* child : output.GetChildren()) {
        if (!text.empty())
            text += "\n";
        for (wxRichTextObject* run : wxDynamicCast(child, wxRichTextParagraph)->GetChildren())
            if (auto* plain = wxDynamicCast(run, wxRichTextPlainText))
                text += plain->GetText();
    }
    return text;
}

// The written runs (the output's leading empty run left out) as "text{style|url}".
std::vector<wxString> Runs(const wxRichTextBuffer& output)
{
    std::vector<wxString> runs;
    for (wxRichTextObject* child : output.GetChildren()) {
        auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
        for (wxRichTextObject* run : paragraph->GetChildren()) {
            auto* plain = wxDynamicCast(run, wxRichTextPlainText);
            // Drops an empty run only in first position. An empty run further on would be listed
            // as "{|}", so a test would notice it.
            if (!plain || (plain->GetText().empty() && run == paragraph->GetChild(0)))
                continue;
            runs.push_back(plain->GetText() + "{" + plain->GetAttributes().GetCharacterStyleName() + "|" +
                           plain->GetAttributes().GetURL() + "}");
        }
    }
    return runs;
}

// A name with a comma is split there, surname first; a name without one is split at its last
// blank, so a single word is all surname. Lists of persons are split at semicolons, which leaves
// the comma free for use inside a name.
TEST(BibliographyPersonNames, SplitAndReorder)
{
    struct Case
    {
        const char* name;
        const char* forenames;
        const char* surname;
        const char* surnameLast;
        const char* surnameFirst;
    };
    // The odd rows fix the handling of blanks. "Alpha  Beta" is cut at the second blank, so the
    // forenames keep the first one, and surname-first order gives "Beta, Alpha " with that blank
    // at the end. Names that already have a comma come back unchanged in surname-first order, as
    // "Gamma , Delta" and "Quill," show, while the surname taken from them is trimmed.
    const Case cases[] = {
        {"Alpha Beta", "Alpha", "Beta", "Alpha Beta", "Beta, Alpha"},
        {"Gamma, Delta", "Delta", "Gamma", "Delta Gamma", "Gamma, Delta"},
        {"Omega", "", "Omega", "Omega", "Omega"},
        {"Gamma , Delta", "Delta", "Gamma", "Delta Gamma", "Gamma , Delta"},
        {"Alpha  Beta", "Alpha ", "Beta", "Alpha  Beta", "Beta, Alpha "},
        {"Ada Mary Quill", "Ada Mary", "Quill", "Ada Mary Quill", "Quill, Ada Mary"},
        {"Quill,", "", "Quill", "Quill", "Quill,"},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        wxString forenames;
        wxString surname;
        SplitPersonName(c.name, forenames, surname);
        EXPECT_EQ(c.forenames, forenames) << c.name;
        EXPECT_EQ(c.surname, surname) << c.name;
        EXPECT_EQ(c.surname, GetPersonSurname(c.name)) << c.name;
        EXPECT_EQ(c.surnameLast, PersonNameSurnameLast(c.name)) << c.name;
        EXPECT_EQ(c.surnameFirst, PersonNameSurnameFirst(c.name)) << c.name;
    }
    // The semicolons cut this into four pieces. The empty one and the blank one are dropped and
    // the other two are trimmed, which leaves two persons.
    const wxArrayString persons = SplitPersonList(" Alpha Beta ;;Gamma, Delta; ");
    ASSERT_EQ(2u, persons.size());
    EXPECT_EQ("Alpha Beta", persons[0]);
    EXPECT_EQ("Gamma, Delta", persons[1]);
    const wxArrayString surnames = GetPersonSurnames("Alpha Beta; Gamma, Delta");
    ASSERT_EQ(2u, surnames.size());
    EXPECT_EQ("Beta", surnames[0]);
    EXPECT_EQ("Gamma", surnames[1]);
}

// A name after a dot selects a function on the variable's text. "surname" and "forenames" take the
// first person of the list, while "surnames", "surnamesfirst" and "surnameslast" handle them all.
TEST(BibliographyInterpreterVariables, NameFunctionsOnVariables)
{
    wxRichTextBibliographyFormatInterpreter interpreter;
    interpreter.SetVariable("Author", wxVariant("Alpha Beta; Gamma, Delta"));
    interpreter.SetVariable("Title", wxVariant("Book"));
    // The function name ignores case but the variable name does not: "Author.SURNAME" works and
    // "author.surname" finds nothing. An unknown function gives an empty text and not the
    // variable's value, as "Title.upper" shows.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"Author.surnamesfirst", "Beta, Alpha; Gamma, Delta"},
        {"Author.surnameslast", "Alpha Beta; Delta Gamma"},
        {"Author.surname", "Beta"},
        {"Author.forenames", "Alpha"},
        {"Author.surnames", "Beta; Gamma"},
        {"Author.surnamelast", "Alpha Beta"},
        {"Author.surnamefirst", "Beta, Alpha"},
        {"Author.SURNAME", "Beta"},
        {"author.surname", ""},
        {"Title.upper", ""},
        {"Title", "Book"},
        {"Missing", ""},
        {"Missing.surnames", ""},
    };
    for (const auto& [name, expected] : cases) {
        const wxVariant value = interpreter.GetVariable(name);
        // Unknown variables and functions still give a value that is not null, just empty, so a
        // caller can take its text without a check.
        EXPECT_FALSE(value.IsNull()) << name;
        EXPECT_EQ(expected, value.GetString()) << name;
    }
    EXPECT_TRUE(interpreter.HasVariable("Title"));
    EXPECT_FALSE(interpreter.HasVariable("title"));

    // The separator is the variable's text, blanks and all; empty means "; ".
    interpreter.SetVariable("Author", wxVariant("Alpha Beta; Gamma Delta"));
    // This changes how the results are joined, not how the list is read: the persons in "Author"
    // are still separated by semicolons.
    interpreter.SetVariable("PersonSeparator", wxVariant(" and "));
    EXPECT_EQ("Beta and Delta", interpreter.GetVariable("Author.surnames").GetString());
    interpreter.SetVariable("PersonSeparator", wxVariant(""));
    EXPECT_EQ("Beta; Delta", interpreter.GetVariable("Author.surnames").GetString());
    // A stray separator leaves no dangling one behind.
    interpreter.SetVariable("Author", wxVariant("Alpha Beta; ; Gamma Delta;"));
    EXPECT_EQ("Alpha Beta; Gamma Delta", interpreter.GetVariable("Author.surnameslast").GetString());
}

// Setting a variable again replaces its value and leaves one entry. "FormatAsList" is derived from
// the settings by PrepareVariables, so it does not exist until settings have been given.
TEST(BibliographyInterpreterVariables, SettingReplacesAndFormatAsListFollowsTheSettings)
{
    wxRichTextBibliographyFormatInterpreter interpreter;
    interpreter.SetVariable("Year", wxVariant("1998"));
    interpreter.SetVariable("Year", wxVariant("2001"));
    EXPECT_EQ(1u, interpreter.GetVariables().GetCount());
    EXPECT_EQ("2001", interpreter.GetVariable("Year").GetString());

    interpreter.PrepareVariables();
    EXPECT_FALSE(interpreter.HasVariable("FormatAsList"));
    wxRichTextBibInfo settings;
    interpreter.SetSettings(&settings);
    interpreter.PrepareVariables();
    EXPECT_EQ("0", interpreter.GetVariable("FormatAsList").GetString());
    // Changed after SetSettings and still seen by the next PrepareVariables, so the interpreter
    // refers to this object. The settings must therefore stay alive while it is used, and
    // PrepareVariables must run again after a change.
    settings.m_useList = true;
    interpreter.PrepareVariables();
    EXPECT_EQ("1", interpreter.GetVariable("FormatAsList").GetString());
}

// The entries every writer meets, through the program a project starts with.
struct EntryCase
{
    const char* name;
    std::vector<std::pair<const char*, const char*>> fields;
    // The expected text when the entry number is written as part of the text.
    const char* numbered;
    // The expected text when entries are formatted as a list, where the number is left out of the
    // text.
    const char* asList;
};

// The texts show what the built-in template writes: title, author, journal, year and city, joined
// by commas and closed by a full stop. "Quill, Ada" turns into "Ada Quill", and the corporate
// author appears where the entry has no author. Type, short name, publisher and pages do not
// appear. An empty field takes its comma with it, so a title alone gives "3. Untitled Notes.";
// with no fields at all, the number and the full stop remain.
const EntryCase kDefaultTemplateCases[] = {
    {"book",
     {{"Short name", "Quill98"},
      {"Type", "Book"},
      {"Title", "The Clockwork Garden"},
      {"Author", "Quill, Ada; Ben Tolley"},
      {"Year", "1998"},
      {"City", "Edinburgh"},
      {"Publisher", "Acme"}},
     "3. The Clockwork Garden, Ada Quill; Ben Tolley, 1998, Edinburgh.",
     "The Clockwork Garden, Ada Quill; Ben Tolley, 1998, Edinburgh."},
    {"article",
     {{"Short name", "Harbour02"},
      {"Type", "Article"},
      {"Title", "Winding Mechanisms"},
      {"Author", "Marta Harbour"},
      {"Journal", "Clock Repair Monthly"},
      {"Year", "2002"},
      {"Pages", "2-12"}},
     "3. Winding Mechanisms, Marta Harbour, Clock Repair Monthly, 2002.",
     "Winding Mechanisms, Marta Harbour, Clock Repair Monthly, 2002."},
    {"web page",
     {{"Short name", "Acme"},
      {"Type", "Web site"},
      {"Title", "Caf\xc3\xa9 Guide"},
      {"Corporate author", "Acme Inc"},
      {"URL", "https://www.example.com/"},
      {"Year", "2014"}},
     "3. Caf\xc3\xa9 Guide, Acme Inc, 2014.",
     "Caf\xc3\xa9 Guide, Acme Inc, 2014."},
    {"title only, other fields empty",
     {{"Short name", "Lone"}, {"Title", "Untitled Notes"}, {"Author", ""}, {"Year", ""}},
     "3. Untitled Notes.",
     "Untitled Notes."},
    {"no fields at all", {}, "3. .", "."},
};

// Runs each entry twice, with and without the list setting, in a new interpreter each time so that
// no variable of one entry reaches the next.
TEST(BibliographyDefaultTemplate, FormatsTypicalEntries)
{
    for (const EntryCase& c : kDefaultTemplateCases) {
        for (const bool asList : {false, true}) {
            wxRichTextBibInfo settings;
            settings.m_useList = asList;
            wxRichTextBibliographyFormatInterpreter interpreter;
            ASSERT_TRUE(interpreter.LoadString(wxRichTextBibFormattingTemplate::GetDefaultProgram()));
            interpreter.ResetOutput();
            wxRichTextProperties fields;
            // The table holds UTF-8 bytes, so both the fields and the expected text are converted
            // explicitly and do not depend on the locale.
            for (const auto& [name, value] : c.fields)
                fields.SetProperty(wxString::FromUTF8(name), wxString::FromUTF8(value));
            interpreter.SetVariables(fields);
            // The number is not a field of the entry; the caller supplies it, and it is the 3 at
            // the start of the numbered texts.
            interpreter.SetVariable("Number", wxVariant("3"));
            interpreter.SetSettings(&settings);
            // Has to come after SetSettings, because this is where the list setting becomes the
            // variable "FormatAsList".
            interpreter.PrepareVariables();
            EXPECT_TRUE(interpreter.Run()) << c.name;
            EXPECT_EQ("", interpreter.GetErrors()) << c.name;
            EXPECT_EQ(wxString::FromUTF8(asList ? c.asList : c.numbered), OutputText(interpreter.GetOutput()))
                << c.name << (asList ? " as a list" : "");
        }
    }
}

// Attribute words need a style sheet in which their character style can be made. Without one, only
// the styles named directly, "Quote" and "Title Style", reach the runs.
TEST(BibliographyWriteStyles, AttributeWordsMakeCharacterStylesOnlyWithASheet)
{
    // The text's own words or style replace what the surrounding write gives: "b" takes its
    // emphasis, "a" and "c" do not. "Strong" is accepted with a capital, "blink" is dropped, and
    // the style name puts Strong before Subscript whatever the order in the program. For "e" the
    // word "caps" replaces "Title Style", even when there is no sheet and the run ends up without
    // a style. "f" has no known word and stays plain.
    const wxString program = "<xi><write attributes=\"emphasis\">"
                             "<text value=\"a\" attributes=\"subscript, Strong, blink\"/>"
                             "<text value=\"b\"/>"
                             "<text value=\"c\" style=\"Quote\"/>"
                             "</write>"
                             "<write style=\"Title Style\"><text value=\"d\"/><text value=\"e\" attributes=\"caps\"/></write>"
                             "<write><text value=\"f\" attributes=\"nothing known\"/></write></xi>";
    wxRichTextBibliographyFormatInterpreter interpreter;
    ASSERT_TRUE(interpreter.LoadString(program));
    interpreter.ResetOutput();
    EXPECT_TRUE(interpreter.Run());
    EXPECT_EQ((std::vector<wxString>{"a{|}", "b{|}", "c{Quote|}", "d{Title Style|}", "e{|}", "f{|}"}),
              Runs(interpreter.GetOutput()));

    wxRichTextStyleSheet sheet;
    interpreter.SetStyleSheet(&sheet);
    interpreter.ResetOutput();
    // Two runs follow one reset, so the second adds its text to the first. The output shows the
    // entry twice, while the three made-up styles must not be added again.
    EXPECT_TRUE(interpreter.Run());
    EXPECT_TRUE(interpreter.Run());
    EXPECT_EQ((std::vector<wxString>{"a{Bibliography Strong Subscript|}", "b{Bibliography Emphasis|}", "c{Quote|}",
                                     "d{Title Style|}", "e{Bibliography Caps|}", "f{|}",
                                     "a{Bibliography Strong Subscript|}", "b{Bibliography Emphasis|}", "c{Quote|}",
                                     "d{Title Style|}", "e{Bibliography Caps|}", "f{|}"}),
              Runs(interpreter.GetOutput()));
    // Each made-up style once, carrying its own name and its attributes.
    EXPECT_EQ(3u, sheet.GetCharacterStyleCount());
    wxRichTextCharacterStyleDefinition* made = sheet.FindCharacterStyle("Bibliography Strong Subscript");
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(wxFONTWEIGHT_BOLD, made->GetStyle().GetFontWeight());
    // The effects are a set of flags, so the one of interest is picked out with a mask and not
    // compared as a whole.
    EXPECT_TRUE(made->GetStyle().GetTextEffects() & wxTEXT_ATTR_EFFECT_SUBSCRIPT);
    EXPECT_EQ("Bibliography Strong Subscript", made->GetStyle().GetCharacterStyleName());
}

// The url-name attribute gives the name of a variable, and the address is that variable's value. A
// value without a scheme gets http in front, one that has a scheme stays as it is, and the
// variable "Empty", which is never set, gives no link.
TEST(BibliographyWriteStyles, LinksComeFromTheNamedVariable)
{
    const wxString program = "<xi><write>"
                             "<text value=\"home\" url-name=\"Site\"/>"
                             "<text value=\"full\" url-name=\"Full\"/>"
                             "<text value=\"styled\" url-name=\"Full\" style=\"Quote\"/>"
                             "<text value=\"none\" url-name=\"Empty\"/>"
                             "</write></xi>";
    wxRichTextBibliographyFormatInterpreter interpreter;
    interpreter.SetVariable("Site", wxVariant("www.example.com"));
    interpreter.SetVariable("Full", wxVariant("ftp://files.example.com/a"));
    ASSERT_TRUE(interpreter.LoadString(program));
    interpreter.ResetOutput();
    EXPECT_TRUE(interpreter.Run());
    EXPECT_EQ((std::vector<wxString>{"home{|http://www.example.com}", "full{|ftp://files.example.com/a}",
                                     "styled{Quote|ftp://files.example.com/a}", "none{|}"}),
              Runs(interpreter.GetOutput()));

    // A sheet with a "URL" style gives links that style unless the run names its own.
    wxRichTextStyleSheet sheet;
    // The sheet takes ownership of the definition. The run "none" has no link and must stay
    // without this style, and "styled" keeps the "Quote" it names.
    sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("URL"));
    interpreter.SetStyleSheet(&sheet);
    interpreter.ResetOutput();
    EXPECT_TRUE(interpreter.Run());
    EXPECT_EQ((std::vector<wxString>{"home{URL|http://www.example.com}", "full{URL|ftp://files.example.com/a}",
                                     "styled{Quote|ftp://files.example.com/a}", "none{|}"}),
              Runs(interpreter.GetOutput()));
}

// ResetOutput is not called here, so Run starts with no paragraph to write into. It has to make
// one, with the style for entries, and the text must end up inside it.
TEST(BibliographyWriteStyles, TheFirstWriteIntoAnEmptyOutputMakesAnEntryParagraph)
{
    wxRichTextBibInfo settings;
    wxRichTextBibliographyFormatInterpreter interpreter;
    interpreter.SetSettings(&settings);
    ASSERT_TRUE(interpreter.LoadString("<xi><write><text value=\"x\"/></write></xi>"));
    EXPECT_TRUE(interpreter.Run());
    ASSERT_EQ(1u, interpreter.GetOutput().GetChildCount());
    auto* paragraph = wxDynamicCast(interpreter.GetOutput().GetChild(0), wxRichTextParagraph);
    EXPECT_EQ("Bibliography Entry", paragraph->GetAttributes().GetParagraphStyleName());
    EXPECT_EQ("x", OutputText(interpreter.GetOutput()));
}

// The configuration's template comes first, then the current one of the settings, then the first
// in the list. If the chosen program is empty or cannot be loaded, the built-in template is used
// in its place.
TEST(BibliographyBuildProgram, ChoosesTheTemplateAndFallsBackToTheBuiltInOne)
{
    wxRichTextBibInfo settings;
    settings.GetFormattingTemplates().Append(
        wxRichTextBibFormattingTemplate("Titles", "", "<xi><write><variable name=\"Title\"/></write></xi>"));
    settings.GetFormattingTemplates().Append(
        wxRichTextBibFormattingTemplate("Years", "", "<xi><write><variable name=\"Year\"/></write></xi>"));
    // The write element is never closed, so this program cannot be loaded.
    settings.GetFormattingTemplates().Append(wxRichTextBibFormattingTemplate("Broken", "", "<xi><write></xi>"));
    settings.GetFormattingTemplates().Append(wxRichTextBibFormattingTemplate("Empty", "", ""));
    settings.m_currentFormattingTemplate = "Years";

    struct Case
    {
        const char* configuration;
        const char* current;
        const char* expected;
    };
    // The expected text tells which program ran: "Garden" is "Titles", "1998" is "Years", and "1.
    // Garden, 1998." is the built-in template. An empty name, "(default)" and an unknown name all
    // pass on to the current template. With "Unknown" as the current one, the first template,
    // "Titles", is taken.
    const Case cases[] = {
        {"", "Years", "1998"},
        {"(default)", "Years", "1998"},
        {"Titles", "Years", "Garden"},
        {"No such template", "Years", "1998"},
        {"Broken", "Years", "1. Garden, 1998."},
        {"", "Empty", "1. Garden, 1998."},
        {"", "Unknown", "Garden"},
    };
    for (const Case& c : cases) {
        settings.m_currentFormattingTemplate = c.current;
        wxRichTextBibliographyFormatInterpreter interpreter;
        wxString error;
        // Falling back is not an error: the call returns true and leaves the error text empty for
        // the broken and the empty program as well.
        EXPECT_TRUE(LoadBibliographyFormattingProgram(interpreter, settings, c.configuration, error));
        EXPECT_EQ("", error);
        interpreter.ResetOutput();
        interpreter.SetVariable("Title", wxVariant("Garden"));
        interpreter.SetVariable("Year", wxVariant("1998"));
        interpreter.SetVariable("Number", wxVariant("1"));
        EXPECT_TRUE(interpreter.Run());
        EXPECT_EQ(c.expected, OutputText(interpreter.GetOutput())) << c.configuration << " / " << c.current;
    }
}

// Adds the styles named in the settings that the sheet lacks and returns whether it added
// something. The result depends on "Normal": without it the paragraph styles state their own face
// and size, with it they inherit both.
TEST(BibliographyStyles, AddsTheNamedStylesThatAreMissing)
{
    wxRichTextBibInfo settings;
    {
        wxRichTextStyleSheet sheet;
        EXPECT_TRUE(EnsureBibliographyStyles(settings, &sheet, 12));
        // These are the styles for entries, the heading and groups; the single character style is
        // the one for citations.
        EXPECT_EQ(3u, sheet.GetParagraphStyleCount());
        EXPECT_EQ(1u, sheet.GetCharacterStyleCount());
        wxRichTextParagraphStyleDefinition* entry = sheet.FindParagraphStyle("Bibliography Entry");
        ASSERT_NE(nullptr, entry);
        EXPECT_EQ("Times New Roman", entry->GetStyle().GetFontFaceName());
        EXPECT_EQ(12, entry->GetStyle().GetFontSize());
        EXPECT_EQ(0, entry->GetStyle().GetLeftIndent());
        // wxWidgets measures indents in tenths of a millimetre. The first line starts at 0 and the
        // following lines at 90, which is a hanging indent of 9 mm.
        EXPECT_EQ(90, entry->GetStyle().GetLeftSubIndent());
        EXPECT_EQ("Style for bibliography entries.", entry->GetDescription());
        wxRichTextParagraphStyleDefinition* title = sheet.FindParagraphStyle("Bibliography Heading");
        ASSERT_NE(nullptr, title);
        // The heading is larger than the 12 points passed in, which the entries use unchanged.
        EXPECT_EQ(16, title->GetStyle().GetFontSize());
        EXPECT_EQ(wxFONTWEIGHT_BOLD, title->GetStyle().GetFontWeight());
        EXPECT_EQ(60, title->GetStyle().GetParagraphSpacingAfter());
        wxRichTextParagraphStyleDefinition* group = sheet.FindParagraphStyle("Bibliography Group");
        ASSERT_NE(nullptr, group);
        EXPECT_EQ(60, group->GetStyle().GetParagraphSpacingBefore());
        ASSERT_NE(nullptr, sheet.FindCharacterStyle("Citation"));
        // Everything there already: nothing more.
        EXPECT_FALSE(EnsureBibliographyStyles(settings, &sheet, 12));
        EXPECT_EQ(3u, sheet.GetParagraphStyleCount());
    }
    {
        // With "Normal" the paragraph styles build on it and keep its face and size.
        wxRichTextStyleSheet sheet;
        sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Normal"));
        // An empty name in the settings means that this style is not wanted. It must be skipped
        // and not added under an empty name.
        settings.m_groupStyle.clear();
        EXPECT_TRUE(EnsureBibliographyStyles(settings, &sheet, 12));
        EXPECT_EQ(nullptr, sheet.FindParagraphStyle(""));
        // "Normal" itself plus the styles for entries and the heading, as the group style is left
        // out.
        EXPECT_EQ(3u, sheet.GetParagraphStyleCount());
        wxRichTextParagraphStyleDefinition* entry = sheet.FindParagraphStyle("Bibliography Entry");
        ASSERT_NE(nullptr, entry);
        EXPECT_EQ("Normal", entry->GetBaseStyle());
        EXPECT_EQ("Normal", entry->GetNextStyle());
        // A face or size set here would hide the one in "Normal", and later changes to "Normal"
        // would not reach the bibliography.
        EXPECT_FALSE(entry->GetStyle().HasFontFaceName());
        EXPECT_FALSE(entry->GetStyle().HasFontSize());
    }
}

} // namespace
