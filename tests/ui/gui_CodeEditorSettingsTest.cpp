// The code editors' settings: the built-in languages the application asks for, the default styles,
// colour texts, file names to languages, and an editor set up for a language by name.
#include "ui/wxCodeEditorCtrl.h"
#include "ui/wxCodeEditorSettings.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/frame.h>
#include <wx/sstream.h>

#include <memory>

namespace {

// Builds the array from literals so that the case tables below stay readable.
wxArrayString Names(std::initializer_list<const char*> names)
{
    wxArrayString result;
    for (const char* name : names)
        result.Add(name);
    return result;
}

// Joins the language names with commas in index order, so that one string comparison covers both
// which languages are there and their order.
std::string LanguageOrder(const wxCodeEditorSettings& settings)
{
    std::string order;
    for (size_t i = 0; i < settings.GetLanguageCount(); ++i)
        order += (order.empty() ? "" : ",") + settings.GetLanguage(i).m_name.ToStdString();
    return order;
}

// The names asked for act as a filter on the built-in list: asking for XML before C++ still gives
// C++ first. Names are compared with their case, so "python" selects nothing, and Default is added
// even when nothing was asked for.
TEST(CodeEditorSettings, TheBuiltinLanguagesComeInTheirOwnOrderWithDefaultLast)
{
    struct Case
    {
        wxArrayString asked;
        const char* expected;
    } cases[] = {
        {wxArrayString(), "Default"},
        {Names({"Nonsense", "python"}), "Default"},
        {Names({"XML", "C++"}), "C++,XML,Default"},
        {wxCodeEditorSettings::ApplicationLanguageNames(),
         "C++,HTML,CSS,XML,Bash,Batch,Java,JavaScript,Make,Perl,Python,Text,Default"},
    };
    for (const Case& c : cases) {
        // Fresh settings for each case, since languages are added to those already held.
        wxCodeEditorSettings settings;
        settings.AddBuiltinLanguages(c.asked);
        EXPECT_EQ(c.expected, LanguageOrder(settings));
    }
}

// A language's style infos are indexed by the style numbers of its lexer, so an entry put in or
// left out shifts the meaning of those after it.
TEST(CodeEditorSettings, LanguagesNameTheStylesOfTheirLexersStyleNumbers)
{
    wxCodeEditorSettings settings;
    settings.InitDefaults(wxCodeEditorSettings::ApplicationLanguageNames());
    const wxCodeEditorLanguage* cpp = settings.FindLanguage("C++");
    ASSERT_NE(nullptr, cpp);
    EXPECT_EQ(wxSTC_LEX_CPP, cpp->m_lexer);
    EXPECT_EQ(20u, cpp->GetStyleInfoCount());
    EXPECT_EQ("Keyword1", cpp->GetStyleName(wxSTC_C_WORD));
    EXPECT_EQ("String", cpp->GetStyleName(wxSTC_C_STRING));
    // With 20 entries the valid numbers are 0 to 19; one past the end and a negative number both
    // give an empty name instead of reading outside the array.
    EXPECT_EQ("", cpp->GetStyleName(20));
    EXPECT_EQ("", cpp->GetStyleName(-1));
    // Here the keywords hang on the style info with index 5, while the CSS check below reads the
    // language's own m_keywords lists.
    EXPECT_TRUE(cpp->m_styleInfos[5].m_keywords.Contains("while"));
    const wxCodeEditorLanguage* html = settings.FindLanguage("HTML");
    ASSERT_NE(nullptr, html);
    EXPECT_EQ(32u, html->GetStyleInfoCount());
    // The last of the 32 entries, which shows that the table is filled to its end.
    EXPECT_EQ("Default", html->GetStyleName(31));
    EXPECT_EQ(17u, settings.FindLanguage("CSS")->GetStyleInfoCount());
    EXPECT_EQ("first-letter first-line active link visited", settings.FindLanguage("CSS")->m_keywords[1]);
    EXPECT_EQ("Regular expression", settings.FindLanguage("Perl")->GetStyleName(17));
    // Style number 7 is "Character" for Perl but "String" for Bash just below: a number means
    // something only together with its lexer.
    EXPECT_EQ("Character", settings.FindLanguage("Perl")->GetStyleName(7));
    EXPECT_EQ("String", settings.FindLanguage("Bash")->GetStyleName(7));
    EXPECT_EQ(1u, settings.FindLanguage("Default")->GetStyleInfoCount());
    // Lookup is by the exact language name, not by a file extension, and a miss gives null.
    EXPECT_EQ(nullptr, settings.FindLanguage("cpp"));
}

// The style list may hold a name twice. Lookup goes by name and returns a pointer into m_styles,
// so the order of the entries decides which one is found.
TEST(CodeEditorSettings, DefaultStylesLookUpTheFirstOfAName)
{
    wxCodeEditorSettings settings;
    settings.AddDefaultStyles();
    ASSERT_EQ(48u, settings.m_styles.size());
    // Addresses are compared because the two entries are equal in value, as the next line checks;
    // only the address tells the first from the second.
    EXPECT_EQ(&settings.m_styles[20], settings.FindStyle("Identifier")) << "entry 21, not entry 47";
    EXPECT_EQ(settings.m_styles[20], settings.m_styles[46]);
    const wxCodeEditorStyle* keyword = settings.FindStyle("Keyword1");
    ASSERT_NE(nullptr, keyword);
    EXPECT_EQ(wxCodeEditorStyle::Bold, keyword->m_fontStyle);
    EXPECT_EQ("BLUE", keyword->m_foregroundColour);
    // A size of -1 means that the style sets none of its own and takes the global one.
    EXPECT_EQ(-1, keyword->m_fontSize);
    const wxCodeEditorStyle* selection = settings.FindStyle("Selection");
    ASSERT_NE(nullptr, selection);
    EXPECT_TRUE(selection->m_backgroundColour.StartsWith("#"));
    // Seven characters are the hash sign and two hexadecimal digits for each of the three parts.
    // The exact colour is not tested.
    EXPECT_EQ(7u, selection->m_backgroundColour.length());
    // Style names, like language names, are compared with their case.
    EXPECT_EQ(nullptr, settings.FindStyle("keyword1"));
}

// A leading hash sign selects hexadecimal reading, and other text is looked up by name. "#ff8000"
// splits into ff, 80 and 00, which are 255, 128 and 0; blanks after the hash sign are allowed.
TEST(CodeEditorSettings, ColourTextsAreHexadecimalOrDatabaseNames)
{
    struct Case
    {
        const char* text;
        bool valid;
        int red, green, blue;
    } cases[] = {
        {"#ff8000", true, 255, 128, 0}, {"#ECE9D8", true, 236, 233, 216}, {"# 0000ff", true, 0, 0, 255},
        {"#zz", false, 0, 0, 0},        {"#", false, 0, 0, 0},             {"FOREST GREEN", true, 35, 142, 35},
        {"NOT A COLOUR", false, 0, 0, 0}, {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const wxColour colour = wxCodeEditorStyle::ParseColour(c.text);
        EXPECT_EQ(c.valid, colour.IsOk()) << c.text;
        // The parts are read only from a valid colour, so a failed parse is reported once and not
        // followed by misleading number mismatches.
        if (c.valid && colour.IsOk()) {
            EXPECT_EQ(c.red, colour.Red()) << c.text;
            EXPECT_EQ(c.green, colour.Green()) << c.text;
            EXPECT_EQ(c.blue, colour.Blue()) << c.text;
        }
    }
    // Writing gives capitals whatever case was read, so a text read in small letters does not come
    // back letter for letter.
    EXPECT_EQ("#FF8000", wxCodeEditorStyle::ColourToString(wxColour(255, 128, 0)));
}

// Patterns can match whole names as well as extensions: "Makefile" and "configure.ac" both give
// Make. A name that matches nothing, such as "README" or "archive.zip", falls back to Default.
TEST(CodeEditorSettings, FileNamesMapToTheFirstLanguageWithAMatchingPattern)
{
    wxCodeEditorSettings settings;
    settings.InitDefaults(wxCodeEditorSettings::ApplicationLanguageNames());
    const struct
    {
        const char* file;
        const char* language;
    } cases[] = {
        {"Makefile", "Make"},      {"page.htm", "HTML"},    {"data.xml", "XML"},  {"script.js", "JavaScript"},
        {"configure.ac", "Make"},  {"README", "Default"},   {"main.cpp", "C++"},  {"notes.txt", "Text"},
        {"archive.zip", "Default"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.language, settings.GetLanguageNameForFileName(c.file)) << c.file;
    wxCodeEditorSettings none;
    // The fallback is itself a language in the list, so settings without languages have nothing to
    // return but null.
    EXPECT_EQ(nullptr, none.FindLanguageForFileName("README"));
}

// An editor reaches its settings through the virtual GetEditorSettings; this one returns those of
// the test. It only keeps the pointer, so the settings have to stay alive for as long as the
// editor uses them.
class SettingsEditor : public wxCodeEditorCtrl
{
public:
    SettingsEditor(wxWindow* parent, wxCodeEditorSettings* settings) : wxCodeEditorCtrl(parent), m_settings(settings)
    {
    }
    wxCodeEditorSettings* GetEditorSettings() override { return m_settings; }

private:
    wxCodeEditorSettings* m_settings;
};

TEST(CodeEditorSettings, AnEditorTakesTheLexerAndStylesOfItsLanguage)
{
    wxCodeEditorSettings settings;
    settings.InitDefaults(wxCodeEditorSettings::ApplicationLanguageNames());
    auto* frame = new wxFrame(nullptr, wxID_ANY, "Code editor settings");
    auto* editor = new SettingsEditor(frame, &settings);
    frame->Show();

    // With true the language is applied at once, as the checks right below rely on; with false, as
    // further down, only the name is set and ApplySettings does the rest.
    editor->SetLanguage("C++", true);
    EXPECT_EQ("C++", editor->GetLanguage());
    EXPECT_EQ(wxSTC_LEX_CPP, editor->GetLexer());
    EXPECT_TRUE(editor->StyleGetBold(wxSTC_C_WORD));
    EXPECT_EQ(*wxBLUE, editor->StyleGetForeground(wxSTC_C_WORD));
    editor->SetText("int x;");
    // The lexer normally styles text when it is needed for display. This forces it over the whole
    // text, with -1 standing for the end, so that the styles can be read straight away.
    editor->Colourise(0, -1);
    EXPECT_EQ(wxSTC_C_WORD, editor->GetStyleAt(0)) << "the keyword list reached the lexer";
    // Position 4 is the "x" of "int x;": the keyword takes 0 to 2 and the blank 3.
    EXPECT_EQ(wxSTC_C_IDENTIFIER, editor->GetStyleAt(4));

    editor->SetLanguage("Default", true);
    EXPECT_EQ(wxSTC_LEX_NULL, editor->GetLexer());
    // The bold set for C++ must be gone; style numbers are shared between languages, so leftovers
    // of the old one would show up in the new.
    EXPECT_FALSE(editor->StyleGetBold(wxSTC_C_WORD));

    // A name no language has keeps the lexer and reports it.
    editor->SetLanguage("Cobol", false);
    EXPECT_FALSE(editor->ApplySettings(settings));
    EXPECT_EQ(wxSTC_LEX_NULL, editor->GetLexer());

    // Without settings the editor keeps its look.
    auto* plain = new wxCodeEditorCtrl(frame);
    plain->SetLexer(wxSTC_LEX_CPP);
    // The plain editor has no settings to apply, so even an immediate change of language leaves
    // the lexer set just above.
    plain->SetLanguage("Default", true);
    EXPECT_EQ(wxSTC_LEX_CPP, plain->GetLexer());
    frame->Destroy();
}

} // namespace

namespace {

// A configuration held in memory: nothing is read from or written to the user's files.
std::unique_ptr<wxFileConfig> MemoryConfig(const wxString& text = wxString())
{
    // The configuration parses the stream while it is being built, so the stream may end with this
    // function.
    wxStringInputStream input(text);
    auto config = std::make_unique<wxFileConfig>(input);
    return config;
}

// Returns the text that would be written to a file, which lets a test parse it again as a later
// start of the program would.
wxString ConfigText(wxFileConfig& config)
{
    wxStringOutputStream output;
    config.Save(output);
    return output.GetString();
}

// The common starting point of the store tests: each call builds the defaults anew, so two results
// are equal until one is changed.
wxCodeEditorSettings ApplicationSettings()
{
    wxCodeEditorSettings settings;
    settings.InitDefaults(wxCodeEditorSettings::ApplicationLanguageNames());
    return settings;
}

} // namespace

// A configuration that names no keywords leaves each language its own (CSS has its properties):
// read as empty lists, they were lost at the first start and the code editor stopped colouring them.
TEST(CodeEditorSettingsStore, AnEmptyConfigurationKeepsTheDefaultsAndEachLanguagesOwnKeywords)
{
    wxCodeEditorSettings settings = ApplicationSettings();
    // A copy taken before reading, since Read changes the settings in place.
    const wxCodeEditorSettings before = settings;
    auto config = MemoryConfig();
    ASSERT_TRUE(settings.Read("CodeEditor", *config));
    EXPECT_TRUE(settings.m_global == before.m_global);
    EXPECT_TRUE(settings.m_styles == before.m_styles);
    // Stops the test on a differing count, because the loop below uses one index for both lists.
    ASSERT_EQ(before.m_languages.size(), settings.m_languages.size());
    // Guards the comparison above: if every list were empty on both sides it would pass without
    // proving anything.
    bool someKeywords = false;
    for (size_t i = 0; i < settings.m_languages.size(); ++i) {
        EXPECT_EQ(before.m_languages[i].m_keywords, settings.m_languages[i].m_keywords)
            << settings.m_languages[i].m_name;
        for (const wxString& list : settings.m_languages[i].m_keywords)
            someKeywords = someKeywords || !list.empty();
    }
    EXPECT_TRUE(someKeywords) << "the defaults hold keywords of their own";
}

// Goes through the whole path: edit, write, turn into text, parse, and read onto fresh defaults. A
// member left out of either Write or Read keeps its default there and fails the comparison.
TEST(CodeEditorSettingsStore, EveryEditedMemberComesBackAfterAWriteAndARead)
{
    wxCodeEditorSettings edited = ApplicationSettings();
    edited.m_global.m_matchCase = true;
    edited.m_global.m_matchRegex = true;
    edited.m_global.m_pointSize = 13;
    edited.m_global.m_faceName = "DejaVu Sans Mono";
    edited.m_styles[0].m_foregroundColour = "#FF0000";
    edited.m_styles[0].m_backgroundColour = "YELLOW";
    edited.m_styles[0].m_fontStyle = wxCodeEditorStyle::Bold | wxCodeEditorStyle::Italic;
    edited.m_styles[1].m_fontSize = 14;
    // Index 1 follows from the built-in order, in which HTML comes right after C++; the assertion
    // guards that, as the edits and checks below rely on it.
    wxCodeEditorLanguage& html = edited.m_languages[1];
    ASSERT_EQ(html.m_name, "HTML");
    html.m_tabSize = 2;
    html.m_indentSize = 8;
    html.m_wordWrap = true;
    html.m_useTabs = true;
    html.m_showLineNumbers = true;
    html.m_fontName = "Liberation Mono";
    html.m_fontSize = 16;
    // The first list is emptied on purpose while the second is filled, so the stored form has to
    // keep an empty place in front.
    html.m_keywords[0] = "";
    html.m_keywords[1] = "second list";

    auto config = MemoryConfig();
    ASSERT_TRUE(edited.Write("CodeEditor", *config));
    // A second configuration made from the saved text, so the values must survive being written
    // out and parsed and not merely stay in memory.
    auto reread = MemoryConfig(ConfigText(*config));
    wxCodeEditorSettings settings = ApplicationSettings();
    settings.Read("CodeEditor", *reread);
    EXPECT_TRUE(settings.m_global == edited.m_global);
    EXPECT_TRUE(settings.m_styles == edited.m_styles);
    EXPECT_TRUE(settings.m_languages == edited.m_languages);
    // An empty first list keeps its place: the lexer's keyword sets are numbered.
    EXPECT_EQ(settings.m_languages[1].m_keywords[1], "second list");
    // Reads the stored keys directly. This fixes the layout of the groups, which a change made
    // alike in Read and Write would otherwise alter unnoticed, losing settings already stored.
    EXPECT_EQ(reread->Read("CodeEditor/Languages/HTML/TabSize", 0L), 2);
    EXPECT_EQ(reread->Read("CodeEditor/Styles/" + edited.m_styles[0].m_name + "/ForegroundColour", wxString()),
              "#FF0000");
}

// The lists are stored as one text with "|" between them. " def class | self  cls " gives "def
// class" and "self  cls": blanks at the ends go, the two in the middle stay, and eight empty lists
// fill up the ten.
TEST(CodeEditorSettingsStore, StoredKeywordsAreSplitTrimmedAndPaddedToTen)
{
    wxCodeEditorSettings settings = ApplicationSettings();
    auto config = MemoryConfig("[CodeEditor/Languages/Python]\nKeywords= def class | self  cls \n");
    settings.Read("CodeEditor", *config);
    const wxCodeEditorLanguage* python = settings.FindLanguage("Python");
    ASSERT_TRUE(python);
    ASSERT_EQ(python->m_keywords.size(), 10u);
    EXPECT_EQ(python->m_keywords[0], "def class");
    EXPECT_EQ(python->m_keywords[1], "self  cls");
    EXPECT_TRUE(python->m_keywords[2].empty());
}

// Each value is judged by itself: numbers out of range and texts that are no number or truth value
// leave the member at what it was, without ending the read.
TEST(CodeEditorSettingsStore, ValuesAnEditorCannotUseKeepTheMemberAndUnknownNamesAreLeftAlone)
{
    wxCodeEditorSettings settings = ApplicationSettings();
    const wxCodeEditorSettings before = settings;
    auto config = MemoryConfig("[CodeEditor]\nPointSize=100000\nMarginWidth=-5\nMatchCase=maybe\n"
                               "[CodeEditor/Languages/HTML]\nTabSize=0\nIndentSize=9999\nFontSize=abc\n"
                               "[CodeEditor/Languages/Cobol]\nTabSize=3\n");
    settings.Read("CodeEditor", *config);
    EXPECT_TRUE(settings.m_global == before.m_global);
    EXPECT_EQ(settings.FindLanguage("HTML")->m_tabSize, before.FindLanguage("HTML")->m_tabSize);
    EXPECT_EQ(settings.FindLanguage("HTML")->m_indentSize, before.FindLanguage("HTML")->m_indentSize);
    EXPECT_EQ(settings.FindLanguage("HTML")->m_fontSize, before.FindLanguage("HTML")->m_fontSize);
    // The group for Cobol is ignored, since Read fills in languages already in the list and adds
    // none.
    EXPECT_EQ(settings.GetLanguageCount(), before.GetLanguageCount());
    EXPECT_FALSE(settings.FindLanguage("Cobol"));
}

// A style stores only its differences from the global font, so that a later change of the global
// font still reaches whatever the style leaves unset.
TEST(CodeEditorSettingsStore, AStyleTakesFromAFontOnlyWhatDiffersFromTheInheritedFont)
{
    wxCodeEditorGlobalEditorSettings global;
    global.m_pointSize = 10;
    wxCodeEditorStyle style("Comment", "GREY", "WHITE");
    // The style has no size of its own, so this font takes the global 10 points.
    const wxFont inherited = style.GetFont(global);
    EXPECT_EQ(inherited.GetPointSize(), 10);
    EXPECT_EQ(inherited.GetFamily(), wxFONTFAMILY_TELETYPE);
    // False means that nothing changed. Were the inherited size stored as 10, the style would no
    // longer follow the global size.
    EXPECT_FALSE(style.SetFromFont(inherited, global));
    EXPECT_EQ(style.m_fontSize, -1);
    EXPECT_TRUE(style.m_faceName.empty());

    wxFont bigger = inherited;
    bigger.SetPointSize(14);
    bigger.SetWeight(wxFONTWEIGHT_BOLD);
    EXPECT_TRUE(style.SetFromFont(bigger, global));
    // 14 differs from the inherited 10 and is stored; the face name is the same as the inherited
    // one and stays empty.
    EXPECT_EQ(style.m_fontSize, 14);
    EXPECT_EQ(style.m_fontStyle, wxCodeEditorStyle::Bold);
    EXPECT_TRUE(style.m_faceName.empty());
    EXPECT_TRUE(style.GetFont(global).GetWeight() == wxFONTWEIGHT_BOLD);

    // Starts from the style's present font, which is bold, and takes the weight back to normal.
    wxFont italic = style.GetFont(global);
    italic.SetWeight(wxFONTWEIGHT_NORMAL);
    italic.SetStyle(wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(style.SetFromFont(italic, global));
    // Exactly Italic: the flags are set anew from the font, so the earlier Bold is cleared and not
    // combined with it.
    EXPECT_EQ(style.m_fontStyle, wxCodeEditorStyle::Italic);
}
