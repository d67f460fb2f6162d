/*
 * Pins down the build options: their names, order, types, defaults, editors and help, and the
 * typed accessors that read and write them. A tab-separated table is the reference for the
 * definitions, and totals by type, editor and category check the same options a second way.
 * Further tests cover the export formats, each tied to a switch among the options, and the answers
 * a configuration works out from several options together. A new or moved option therefore needs
 * its row in the table and new totals here. Nearly every case builds its own configuration, so
 * that it starts from the defaults.
 */
#include "foundation/TextConversions.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbExportFormats.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/fontmap.h>
#include <wx/paper.h>
#include <wx/textfile.h>
#include <wx/tokenzr.h>

#include <functional>
#include <map>
#include <vector>

namespace {

using quobe::test::DataPath;

// Holds the cells as plain text in column order. The test below turns them into the option's own
// form where the two differ.
struct SchemaRow
{
    wxString name;
    wxString category;
    wxString type;
    // Written as true or false for a bool, though the option itself reports "1" or "0".
    wxString value;
    // Empty for an option without a special editor, which is the case for 134 of them.
    wxString editor;
    // Either the choices joined by " || ", or a marker: "@encodings", or a text ending in
    // "@papersizes". The marked lists are checked by their properties, not entry by entry.
    wxString choices;
    // Names of linked options, joined by a comma and a space.
    wxString linked;
};

// The table transcribed by hand, one row per option in definition order.
std::vector<SchemaRow> ReadSchemaTable()
{
    std::vector<SchemaRow> rows;
    wxTextFile file(DataPath("project/build-options.tsv"));
    // A table that can't be opened gives no rows, and the count asserted by the caller then fails.
    if (!file.Open(wxConvUTF8))
        return rows;
    for (size_t i = 1; i < file.GetLineCount(); ++i) {
        // The '\0' switches off wxSplit's escape character. With the default backslash, a
        // backslash in a cell would be swallowed or would join two cells.
        const wxArrayString cells = wxSplit(file.GetLine(i), '\t', '\0');
        // Empty cells at the end still need their tabs. A row with another number of cells is
        // dropped here and shows up as a total other than 230.
        if (cells.size() != 7)
            continue;
        rows.push_back({cells[0], cells[1], cells[2], cells[3], cells[4], cells[5], cells[6]});
    }
    return rows;
}

// Unlike wxJoin, this takes a separator of several characters and escapes nothing, so the result
// can be compared directly with a cell of the table.
wxString Join(const wxArrayString& items, const wxString& separator)
{
    wxString joined;
    for (size_t i = 0; i < items.size(); ++i)
        joined += (i ? separator : wxString()) + items[i];
    return joined;
}

TEST(BuildOptionSchemaTest, EveryOptionIsDefinedAsTheTableSays)
{
    const std::vector<SchemaRow> rows = ReadSchemaTable();
    // Both counts are asserted, not just expected, because the loop uses one index for the rows
    // and the options.
    ASSERT_EQ(230u, rows.size());
    qbBuildConfiguration configuration;
    const tlProperties& options = configuration.GetOptions();
    ASSERT_EQ(rows.size(), options.GetCount());
    for (size_t i = 0; i < rows.size(); ++i) {
        const SchemaRow& row = rows[i];
        SCOPED_TRACE(row.name);
        // Comparing by position also fixes the order of definition: two swapped options fail even
        // though both exist.
        const tlProperty* option = options.GetNth(static_cast<int>(i));
        EXPECT_EQ(row.name, option->GetName());
        EXPECT_EQ(row.category, option->GetCategory());
        EXPECT_EQ(row.type, option->GetValue().GetType());
        // Doubles are compared as numbers, so the way the table writes the digits doesn't matter.
        if (row.type == "double") {
            EXPECT_DOUBLE_EQ(StringToDouble(row.value), option->GetValue().GetDouble());
        } else {
            // Turns the table's true into "1" and any other bool text into "0"; the remaining
            // types are compared as written.
            const wxString value = row.type != "bool" ? row.value : row.value == "true" ? "1" : "0";
            EXPECT_EQ(value, option->GetValueAsString());
        }
        EXPECT_EQ(row.editor, option->GetEditorKind());
        EXPECT_EQ(row.linked, Join(option->GetLinkedOptions(), ", "));
        // Compares pointers. The lookup by name has to reach this very object, so a second option
        // of the same name would fail here.
        EXPECT_EQ(option, configuration.FindOption(row.name));
        EXPECT_EQ(row.name, option->GetLabel());
        EXPECT_FALSE(option->GetHelp().empty());
        EXPECT_EQ(0, option->GetFlags());
        const wxArrayString choices = option->GetChoices();
        // Only asks for a filled list without a blank entry.
        if (row.choices == "@encodings") {
            EXPECT_FALSE(choices.empty());
            EXPECT_EQ(wxNOT_FOUND, choices.Index(wxString()));
        } else if (row.choices.EndsWith("@papersizes")) {
            // Has to stop the test when the list is empty, since the next line reads the first
            // choice.
            ASSERT_FALSE(choices.empty());
            EXPECT_EQ("(custom)", choices[0]);
            for (size_t n = 1; n < choices.size(); ++n) {
                EXPECT_FALSE(choices[n].Contains("envelope") || choices[n].Contains("postcard"))
                    << choices[n];
                // "(custom)" stays in front and takes no part in the sorting, so the comparison
                // starts with the second and third entries.
                if (n > 1) {
                    EXPECT_LE(choices[n - 1], choices[n]);
                }
            }
        } else {
            EXPECT_EQ(row.choices, Join(choices, " || "));
        }
    }
}

// Counts the same options without the table. The types add up to 122 + 97 + 10 + 1 = 230, and the
// editors and the categories each reach 230 as well, so adding one option changes a number in all
// three groups.
TEST(BuildOptionSchemaTest, TotalsAndCategoriesInOrder)
{
    qbBuildConfiguration configuration;
    const tlProperties& options = configuration.GetOptions();
    std::map<wxString, int> types;
    std::map<wxString, int> editors;
    std::vector<std::pair<wxString, int>> categories;
    for (size_t i = 0; i < options.GetCount(); ++i) {
        const tlProperty* option = options.GetNth(static_cast<int>(i));
        ++types[option->GetValue().GetType()];
        ++editors[option->GetEditorKind()];
        // A new entry starts whenever the category differs from the one before. A category that
        // came back later would be listed twice and fail, so the options of a category have to
        // stand together.
        if (categories.empty() || categories.back().first != option->GetCategory())
            categories.emplace_back(option->GetCategory(), 0);
        ++categories.back().second;
    }
    EXPECT_EQ(230u, options.GetCount());
    EXPECT_EQ(122, types["string"]);
    EXPECT_EQ(97, types["bool"]);
    EXPECT_EQ(10, types["long"]);
    EXPECT_EQ(1, types["double"]);
    EXPECT_EQ(134, editors[""]);
    EXPECT_EQ(18, editors["choice"]);
    EXPECT_EQ(32, editors["editablechoice"]);
    EXPECT_EQ(37, editors["multiline"]);
    EXPECT_EQ(8, editors["multilinechoice"]);
    EXPECT_EQ(1, editors["colour"]);
    const std::vector<std::pair<wxString, int>> expected = {{"Locations", 4},
                                                            {"Metadata", 1},
                                                            {"Formats", 10},
                                                            {"Cover Design Options", 8},
                                                            {"Options", 24},
                                                            {"Styles", 18},
                                                            {"String Tables", 5},
                                                            {"HTML Formatting", 54},
                                                            {"Text Formatting", 19},
                                                            {"Images and Media", 23},
                                                            {"Advanced Formatting", 7},
                                                            {"Chapter Separators", 3},
                                                            {"Fonts and Colour", 8},
                                                            {"Mobile", 2},
                                                            {"Fixed Layout", 13},
                                                            {"Speech", 1},
                                                            {"Navigation", 8},
                                                            {"Conditional Sections", 11},
                                                            {"Commands", 4},
                                                            {"Comments", 4},
                                                            {"Checking", 1},
                                                            {"General", 2}};
    EXPECT_EQ(expected, categories);
    // Defining leaves no category in force for properties made afterwards.
    EXPECT_EQ("", tlProperty::GetCurrentCategory());
}

// Some help texts are put together from a sentence and a shared part. Exact comparison catches a
// missing space between the parts or a keyword left out of the list.
TEST(BuildOptionSchemaTest, HelpTextsAreAssembledFromTheirParts)
{
    qbBuildConfiguration configuration;
    // The same sentence ends the help of the options that take keywords, such as the commands and
    // the book folder. A keyword added to that help has to be added here in the same place.
    const wxString note = "Allowed keywords: %FILENAME%, %FOLDER%, %EXT%, %APPDIR%, %DATE%, %TIME%, %TITLE%, "
                          "%AUTHOR%, %IDENTIFIER%, %SUBJECT%, %PUBLISHER%, %LANGUAGE%, %DESCRIPTION%, "
                          "%CONTRIBUTORS%, %URL%, %DATEPUBLISHED%, %RIGHTS%, %COVERAGE%, %FORMAT%, %TYPE%, "
                          "%SOURCE%, %RELATION%, %SERIES%, %SERIESINDEX% and names from string tables.";
    const struct
    {
        const char* option;
        // A wxString, because some rows are joined at run time. For "Drop caps CSS" the expected
        // text takes in the option's own value, which is still the default in this new
        // configuration.
        wxString help;
    } cases[] = {
        {"Pre-compile command", "A command to execute before compilation. " + note},
        {"Book folder",
         "The folder containing the generated book. Use %FOLDER% for the standard project folder. " + note},
        {"Generate Epub", "The popular ebook format readable on many devices."},
        {"Project string table",
         "Select the project string table to be used in this configuration. Project strings override global "
         "strings. Multiple table names can be separated by the pipe ('|') character."},
        {"Drop caps CSS",
         "Custom CSS for implementing drop caps. Default: " + configuration.GetString("Drop caps CSS")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.help, configuration.FindOption(c.option)->GetHelp()) << c.option;
    EXPECT_TRUE(configuration.FindOption("Pre-render image captions")
                    ->GetHelp()
                    .Contains("For example: auto;*Hi-Res Caption*.scale:4.0;"));
    // The first choice is blank, so the script can be left unset.
    EXPECT_EQ(wxString(), configuration.FindOption("MathJax script")->GetChoices()[0]);
    EXPECT_TRUE(configuration.FindOption("MathJax script")
                    ->GetChoices()[2]
                    .EndsWith("mathjax/latest/MathJax.js?config=TeX-AMS-MML_HTMLorMML"));
    // Option names are case-sensitive, unlike the format lookups below, and a miss gives a null
    // pointer that callers have to expect.
    EXPECT_EQ(nullptr, configuration.FindOption("generate ncx"));
}

// Position matters for formats: it decides the command id. Each format also has to agree with its
// switch among the build options in help text and default.
TEST(ExportFormatsTest, TheTenFormatsInOrderWithTheirPresets)
{
    qbExportFormats formats;
    // Stops at once if the formats can't be set up, as the rest depends on the list.
    ASSERT_TRUE(formats.Init());
    const struct
    {
        const char* name;
        const char* option;
        const char* id;
        const char* filter;
        const char* fileType;
        // Also the state of the format's switch in a new configuration: Epub alone starts switched
        // on.
        bool on;
    } expected[] = {
        {"Epub", "Generate Epub", "epub", "Epub Files (*.epub)|*.epub", "Epub files", true},
        {"Kindle", "Generate Kindle", "mobi", "Kindle Files (*.mobi)|*.mobi", "Kindle files", false},
        {"OpenDocument", "Generate ODT", "odt", "ODF Text Files (*.odt)|*.odt", "OpenDocument text files",
         false},
        {"Text", "Generate text", "txt", "Text Files (*.txt)|*.txt", "Text files", false},
        {"HTML", "Generate HTML", "html", "HTML Files (*.html;*.htm;*.xhtml)|*.html;*.htm;*.xhtml",
         "HTML files", false},
        {"MP3", "Generate MP3", "mp3", "MP3 Files (*.mp3)|*.mp3", "MP3 files", false},
        {"HTB", "Generate HTB", "htb", "HTB Files (*.htb)|*.htb", "HTB files", false},
        {"CHM", "Generate CHM", "chm", "CHM Files (*.chm)|*.chm", "CHM files", false},
        {"CBZ", "Generate CBZ", "cbz", "CBZ Files (*.cbz)|*.cbz", "CBZ files", false},
        {"DAISY", "Generate DAISY", "dtb", "DAISY Files (*.zip)|*.zip", "DAISY 3 files", false},
    };
    // Keeps expected[i] inside its ten rows.
    ASSERT_EQ(10u, formats.GetCount());
    qbBuildConfiguration configuration;
    for (size_t i = 0; i < formats.GetCount(); ++i) {
        const qbExportFormat& format = formats[i];
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(expected[i].name, format.GetName());
        EXPECT_EQ(expected[i].option, format.GetOptionName());
        EXPECT_EQ(expected[i].id, format.GetId());
        EXPECT_EQ(expected[i].filter, format.GetFileFilter());
        EXPECT_EQ(expected[i].fileType, format.GetFileTypeName());
        EXPECT_EQ(expected[i].on, format.GetDefault());
        // Ids run on from 12500 in list order, so Kindle at index 1 has 12501. Moving a format
        // changes its id.
        EXPECT_EQ(12500 + static_cast<int>(i), format.GetCommandId());
        EXPECT_EQ(format.GetDescription(), configuration.FindOption(format.GetOptionName())->GetHelp());
        EXPECT_EQ(expected[i].on, configuration.IsFormatEnabled(format.GetId()));
    }
    // Lookup by id ignores case.
    EXPECT_EQ("Epub", formats.FindFormat("EPUB")->GetName());
    // "Kindle" is the name of this format; its id is "mobi", so the search by id finds nothing.
    EXPECT_EQ(nullptr, formats.FindFormat("kindle"));
    EXPECT_EQ("OpenDocument", formats.FindFormatByName("opendocument")->GetName());
    EXPECT_EQ("Kindle", formats.FindFormatByCommand(12501)->GetName());
    // One past the last format: the ten ids end at 12509.
    EXPECT_EQ(nullptr, formats.FindFormatByCommand(12510));
    // A known preset leads to the name of its format. Here case does count: "lulu epub" is not
    // recognised and comes back unchanged.
    EXPECT_EQ("Epub", formats.ResolvePreset("Lulu Epub"));
    EXPECT_EQ("lulu epub", formats.ResolvePreset("lulu epub"));
    EXPECT_EQ("OpenDocument", formats.ResolvePreset("Smashwords OpenDocument"));
    const wxArrayString epubPresets = formats.GetPresetsFor("epub");
    // The two reads below need both entries, and their order is part of the check.
    ASSERT_EQ(2u, epubPresets.size());
    EXPECT_EQ("Lulu Epub", epubPresets[0]);
    EXPECT_EQ("Epub 3", epubPresets[1]);
    EXPECT_TRUE(formats.GetPresetsFor("Kindle").empty());
}

// A configuration aims at Kindle when its own format is on, or when Epub is on and optimised for
// Kindle. The converter runs only for the Kindle format itself, and not in mode 2. In that mode
// the Kindle build produces an Epub file instead.
TEST(BuildFormatQuestionsTest, KindleAndEpubAnswersFollowTheSwitchesAndTheKindleMode)
{
    const struct
    {
        const char* name;
        bool epub;
        bool kindle;
        // Has no effect alone: the last row switches it on without a format, and all three answers
        // stay false.
        bool optimise;
        // 0 goes through the converter and 2 delivers the book as Epub.
        int mode;
        bool kindleTarget;
        bool kindleGen;
        bool epubFile;
    } cases[] = {
        {"epub", true, false, false, 0, false, false, true},
        {"epub for kindle, converter", true, false, true, 0, true, false, true},
        {"epub for kindle, as epub", true, false, true, 2, true, false, true},
        {"kindle, converter", false, true, false, 0, true, true, false},
        {"kindle, as epub", false, true, false, 2, true, false, true},
        {"optimised alone", false, false, true, 2, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qbBuildConfiguration configuration;
        // Epub is on by default, so the rows without it have to switch it off.
        configuration.SetFormatEnabled("epub", c.epub);
        // The id is accepted in capitals too.
        configuration.SetFormatEnabled("MOBI", c.kindle);
        configuration.SetOptimizeForKindle(c.optimise);
        EXPECT_EQ(c.kindleTarget, configuration.IsKindleTarget());
        EXPECT_EQ(c.kindleGen, configuration.UsesKindleGen(c.mode));
        EXPECT_EQ(c.epubFile, configuration.ProducesEpubFile(c.mode));
    }
    qbBuildConfiguration configuration;
    EXPECT_TRUE(configuration.SetAllFormatsEnabled(true));
    EXPECT_TRUE(configuration.GetBool("Generate DAISY"));
    configuration.SetAllFormatsEnabled(false);
    EXPECT_FALSE(configuration.IsAnyFormatEnabled(wxSplit("epub,mobi", ',')));
    configuration.SetFormatEnabled("cbz", true);
    // "pdf" is not the id of a format. It is passed over, and "cbz" alone makes the answer true.
    EXPECT_TRUE(configuration.IsAnyFormatEnabled(wxSplit("pdf,cbz", ',')));
}

// Options left on automatic get their value from the others, such as the Epub version and the
// formats switched on. Each row prepares a configuration, asks one question and compares the
// answer as text.
TEST(BuildFormatQuestionsTest, AutoValuesAreWorkedOutFromOtherOptions)
{
    const wxString xhtml = "xmlns=\"http://www.w3.org/1999/xhtml\"";
    const wxString epubNs = "xmlns:epub=\"http://www.idpf.org/2007/ops\"";
    const wxString rendition = "rendition: http://www.idpf.org/vocab/rendition/#";
    const wxString ibooks =
        "ibooks: http://vocabulary.itunes.apple.com/rdf/ibooks/vocabulary-extensions-1.0/";
    using Setup = std::function<void(qbBuildConfiguration&)>;
    using Ask = std::function<wxString(const qbBuildConfiguration&)>;
    // Wrapping each getter in the same function type lets one table hold questions about different
    // options.
    const Ask useXHTML = [](const qbBuildConfiguration& c) { return c.GetEffectiveUseXHTML(); };
    const Ask htmlVersion = [](const qbBuildConfiguration& c) { return c.GetEffectiveHTMLVersion(); };
    const Ask prefix = [](const qbBuildConfiguration& c) { return c.GetEffectiveEpubPackagePrefix(); };
    const Ask namespaces = [](const qbBuildConfiguration& c) { return c.GetEffectiveNamespaces(); };
    const Ask extension = [](const qbBuildConfiguration& c) {
        // Passes no project, so without an extension of its own the configuration falls back to
        // "html".
        return c.GetEffectiveHTMLFileExtension(nullptr);
    };
    const struct
    {
        const char* name;
        Setup setup;
        Ask ask;
        wxString expected;
    } cases[] = {
        {"xhtml by default", [](qbBuildConfiguration&) {}, useXHTML, "yes"},
        {"no xhtml with MP3", [](qbBuildConfiguration& c) { c.SetFormatEnabled("mp3", true); }, useXHTML,
         "no"},
        {"xhtml set", [](qbBuildConfiguration& c) { c.SetUseXHTML("no"); }, useXHTML, "no"},
        {"HTML 4 for Epub 2", [](qbBuildConfiguration&) {}, htmlVersion, "4"},
        {"HTML 5 for Epub 3", [](qbBuildConfiguration& c) { c.SetEpubVersion("3"); }, htmlVersion, "5"},
        {"simple for HTB", [](qbBuildConfiguration& c) { c.SetFormatEnabled("htb", true); }, htmlVersion,
         "Simple"},
        {"no prefix without fixed layout", [](qbBuildConfiguration& c) { c.SetEpubVersion("3"); }, prefix,
         ""},
        {"rendition for fixed Epub 3",
         [](qbBuildConfiguration& c) {
             // The prefix needs both the version and the fixed layout; the rows with only one of
             // them expect an empty text.
             c.SetEpubVersion("3");
             c.SetEnableFixedLayout(true);
         },
         prefix, rendition},
        {"rendition and iBooks",
         [](qbBuildConfiguration& c) {
             c.SetEpubVersion("3");
             c.SetEnableFixedLayout(true);
             c.SetOptimizeForIBooks(true);
         },
         prefix, rendition + " " + ibooks},
        {"no iBooks for Kindle",
         [](qbBuildConfiguration& c) {
             c.SetEpubVersion("3");
             c.SetEnableFixedLayout(true);
             c.SetOptimizeForIBooks(true);
             // Makes the configuration a Kindle target, which drops the iBooks part although its
             // switch is still on.
             c.SetFormatEnabled("mobi", true);
         },
         prefix, rendition},
        {"fixed Epub 2 has none", [](qbBuildConfiguration& c) { c.SetEnableFixedLayout(true); }, prefix, ""},
        {"Epub 2 namespaces", [](qbBuildConfiguration&) {}, namespaces, xhtml},
        {"bare declaration widened for Epub 3",
         [&](qbBuildConfiguration& c) {
             // A declaration naming only XHTML gets the epub namespace added for Epub 3. The
             // lambda refers to the local strings, which outlive the loop that calls it.
             c.SetEpubVersion("3");
             c.SetNamespaces(xhtml);
         },
         namespaces, xhtml + " " + epubNs},
        {"html without a project", [](qbBuildConfiguration&) {}, extension, "html"},
        {"extension set", [](qbBuildConfiguration& c) { c.SetHTMLFileExtension("htm"); }, extension, "htm"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qbBuildConfiguration configuration;
        // Runs on a new configuration, so no row sees the settings of another.
        c.setup(configuration);
        EXPECT_EQ(c.expected, c.ask(configuration));
    }
    // Starts as Epub 2; the version is raised only after the metadata namespaces have been read.
    qbBuildConfiguration configuration;
    EXPECT_TRUE(configuration.GetEffectiveEpubMetadataNamespaces().StartsWith(
        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms="));
    configuration.SetEpubVersion("3");
    // With no declaration set, Epub 3 ends its list with ssml, unlike the bare declaration in the
    // table, which only gained epub.
    EXPECT_TRUE(configuration.GetEffectiveNamespaces().EndsWith(
        "xmlns:ssml=\"http://www.w3.org/2001/10/synthesis\""));
}

// Writes through a setter and reads back by option name, so an accessor tied to the wrong option
// is caught. The first four checks read defaults.
TEST(BuildOptionAccessorsTest, AccessorsReadAndWriteTheirOwnOptions)
{
    qbBuildConfiguration configuration;
    EXPECT_EQ("%FOLDER%", configuration.GetBookFolder());
    EXPECT_TRUE(configuration.GetGenerateTitleTag());
    EXPECT_EQ(80, configuration.GetCharactersPerLine());
    EXPECT_DOUBLE_EQ(1.0, configuration.GetFontPixelScale());
    configuration.SetPreCompileCommand("make");
    EXPECT_EQ("make", configuration.GetString("Pre-compile command"));
    configuration.SetOptimizeForIBooks(true);
    EXPECT_TRUE(configuration.GetBool("Optimize for iBooks"));
    configuration.SetGenerateCrossReferencePageNumbers(true);
    EXPECT_TRUE(configuration.GetBool("Generate cross-reference page numbers"));
    configuration.SetMaximumTableRowsForInlineBlock(7);
    EXPECT_EQ(7, configuration.GetLong("Maximum table rows for inline-block"));
    configuration.SetKF7Compatibility("none");
    EXPECT_EQ("none", configuration.GetString("KF7 compatibility"));
}

// Many options hold free text that a getter turns into a number, a flag or a list. The table feeds
// raw text to the getters; the part after it writes through the setters and checks the stored form
// and the lists.
TEST(BuildOptionAccessorsTest, NumbersAndListsAreReadFromText)
{
    // Paper sizes are read in tenths of a millimetre: 8.5in is 8.5 x 25.4 = 215.9 mm, so 2159, and
    // 21cm is 210 mm, so 2100. A number without a unit is in millimetres, a comma works as the
    // decimal point, and an empty text gives 0.
    const struct
    {
        const char* option;
        // Unusable text has a fallback: a bullet width that is zero, negative or empty reads as
        // 50, while "24pt" reads as 24 without its unit.
        const char* text;
        // Flags are cast to int so that they fit the same table as the numbers. Both "No" and
        // "none" switch the image captions off, and "(none)" does so for the section breaks.
        std::function<int(const qbBuildConfiguration&)> read;
        // For widow control -1 means the default and 0 means none, so the two must not be mixed
        // up. A font adjustment of 1.25 is 12.5 tenths and gives 12, not 13.
        int expected;
    } cases[] = {
        {"Custom paper width", "8.5in",
         [](const qbBuildConfiguration& c) { return c.GetCustomPaperWidthTenths(); }, 2159},
        {"Custom paper width", "21cm",
         [](const qbBuildConfiguration& c) { return c.GetCustomPaperWidthTenths(); }, 2100},
        {"Custom paper height", "210",
         [](const qbBuildConfiguration& c) { return c.GetCustomPaperHeightTenths(); }, 2100},
        {"Custom paper height", "",
         [](const qbBuildConfiguration& c) { return c.GetCustomPaperHeightTenths(); }, 0},
        {"Custom paper height", "210,5",
         [](const qbBuildConfiguration& c) { return c.GetCustomPaperHeightTenths(); }, 2105},
        {"Bullet width", "0", [](const qbBuildConfiguration& c) { return c.GetBulletWidthValue(); }, 50},
        {"Bullet width", "-3", [](const qbBuildConfiguration& c) { return c.GetBulletWidthValue(); }, 50},
        {"Bullet width", "", [](const qbBuildConfiguration& c) { return c.GetBulletWidthValue(); }, 50},
        {"Bullet width", "24pt", [](const qbBuildConfiguration& c) { return c.GetBulletWidthValue(); }, 24},
        {"Font size adjustment", "1.25",
         [](const qbBuildConfiguration& c) { return c.GetFontSizeAdjustmentTenths(); }, 12},
        {"Widow control", "Default", [](const qbBuildConfiguration& c) { return c.GetWidowControlLines(); },
         -1},
        {"Widow control", "None", [](const qbBuildConfiguration& c) { return c.GetWidowControlLines(); }, 0},
        {"Orphan control", "3", [](const qbBuildConfiguration& c) { return c.GetOrphanControlLines(); }, 3},
        {"Orphan control", "none", [](const qbBuildConfiguration& c) { return c.GetOrphanControlLines(); },
         0},
        {"Pre-render image captions", "No",
         [](const qbBuildConfiguration& c) { return int(c.IsPreRenderImageCaptions()); }, 0},
        {"Pre-render image captions", "none",
         [](const qbBuildConfiguration& c) { return int(c.IsPreRenderImageCaptions()); }, 0},
        {"Pre-render image captions", "Yes",
         [](const qbBuildConfiguration& c) { return int(c.IsPreRenderImageCaptions()); }, 1},
        {"Suppress section breaks", "(none)",
         [](const qbBuildConfiguration& c) { return int(c.IsSuppressSectionBreaks()); }, 0},
        {"Suppress section breaks", "document-depth: 2",
         [](const qbBuildConfiguration& c) { return int(c.IsSuppressSectionBreaks()); }, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString::Format("%s = %s", c.option, c.text));
        qbBuildConfiguration configuration;
        // Goes by option name and so stores the text as it stands, without the conversion of a
        // typed setter.
        configuration.SetString(c.option, c.text);
        EXPECT_EQ(c.expected, c.read(configuration));
    }

    qbBuildConfiguration configuration;
    configuration.SetCustomPaperWidthTenths(2159);
    // Written back in millimetres with two decimals, without a unit, which the getter reads as
    // millimetres again.
    EXPECT_EQ("215.90", configuration.GetString("Custom paper width"));
    configuration.SetFontSizeAdjustmentTenths(12);
    EXPECT_EQ("1.2", configuration.GetString("Font size adjustment"));
    // The left margin comes first and the bottom margin last.
    configuration.SetMargins(10.5f, 11, 12, 13.25f);
    EXPECT_EQ("10.50", configuration.GetString("Left margin"));
    EXPECT_EQ("13.25", configuration.GetString("Bottom margin"));
    EXPECT_FLOAT_EQ(10.5f, configuration.GetLeftMarginValue());
    // The line break between the entries is gone when the text is read back.
    configuration.SetPreRenderImageCaptions("auto;\n*Caption*.scale:2.0");
    EXPECT_EQ("auto;*Caption*.scale:2.0", configuration.GetPreRenderImageCaptions());
    // Entries are split at commas and trimmed, and the empty ones are left out.
    configuration.SetParagraphsToExclude(" Note* , Draft,,");
    EXPECT_EQ("Note*|Draft", Join(configuration.GetParagraphsToExcludeList(), "|"));

    // Pairs of decimal character codes, separated by a semicolon or a bar. "oops" has no colon and
    // is skipped, which leaves three pairs: 8212, the em dash, becomes 45, the hyphen, and 171
    // becomes 34, the double quote.
    configuration.SetCharacterSubstitutions("8211:45;8212:45|171:34;oops");
    wxArrayString from;
    wxArrayString to;
    EXPECT_TRUE(configuration.GetCharacterSubstitutionPairs(from, to));
    ASSERT_EQ(3u, from.size());
    EXPECT_EQ(wxString(wxUniChar(8212)), from[1]);
    EXPECT_EQ("\"", to[2]);
    configuration.SetCharacterSubstitutions("");
    // Emptied first, so that the check for an empty list doesn't see the pairs read above.
    from.clear();
    to.clear();
    EXPECT_FALSE(configuration.GetCharacterSubstitutionPairs(from, to));
    EXPECT_TRUE(from.empty());

    configuration.SetFontSubstitutions("Arial:Liberation Sans; Times:Serif");
    // A font already listed gets the new substitute and keeps its place; an unknown one goes to
    // the end. Times changes from Serif to Georgia, and Courier is added.
    configuration.MergeFontSubstitutions("Times:Georgia;Courier:Mono");
    EXPECT_EQ("Arial:Liberation Sans;Times:Georgia;Courier:Mono", configuration.GetFontSubstitutions());

    configuration.SetCoverDesign("(none)");
    // The design outranks this flag: with "(none)" the getter still answers false. The flag itself
    // is kept, so naming a design below turns the cover page on without setting it again.
    configuration.SetGenerateCoverPage(true);
    EXPECT_FALSE(configuration.GetGenerateCoverPage());
    configuration.SetCoverDesign("Default Cover");
    EXPECT_TRUE(configuration.GetGenerateCoverPage());

    configuration.SetPaperId(wxPAPER_LETTER);
    EXPECT_EQ(static_cast<int>(wxPAPER_LETTER), configuration.GetPaperId());
    configuration.SetString("Paper size", "No such paper");
    // A paper name that isn't known gives 0.
    EXPECT_EQ(0, configuration.GetPaperId());

    configuration.SetIdentifier("isbn:1");
    // An identifier that is already there is left alone, and false says that nothing was made.
    EXPECT_FALSE(configuration.EnsureIdentifier());
    EXPECT_EQ("isbn:1", configuration.GetIdentifier());
}

} // namespace
