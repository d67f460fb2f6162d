// Script files: how a ".quobescript" reads into sections, how command values become parameter
// lists, and which faults the check before a run finds, each with its line.

#include "project/ebBasicInfo.h"
#include "project/qbBuildConfiguration.h"
#include "../import/ImportTestFiles.h"
#include "support/TestSupport.h"
#include "tools/qbQuobeScript.h"
#include "ui/wxStringTable.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

using namespace quobe::test;

namespace {

// Parses the text as the value of a "search" command and writes each parameter as "[name=value]"
// in the order of GetNames. Parameters read before a fault are still returned, so success is
// reported separately through ok, which may be null.
wxString Parameters(const wxString& text, bool* ok = nullptr)
{
    qbQuobeScriptParameters parameters("search");
    const bool parsed = parameters.Parse(text);
    if (ok)
        *ok = parsed;
    wxString out;
    for (const wxString& name : parameters.GetNames())
        out << "[" << name << "=" << parameters.Get(name) << "]";
    return out;
}

// The script's sections, read from the text as from a file in /scripts.
struct Loaded
{
    // Nothing is read from disk. The path only gives the script a folder, /scripts, against which
    // its relative paths are resolved.
    explicit Loaded(const wxString& text)
    {
        // Log messages are muted while the constructor runs; a text that does not load shows in ok
        // instead.
        wxLogNull quiet;
        ok = script.LoadText(text, "/scripts/book.quobescript");
    }
    const qbQuobeScriptSection& Section(size_t i) const { return script.GetSection(i); }
    qbQuobeScript script;
    bool ok = false;
};

wxString Checked(const wxString& text, bool* passed = nullptr)
{
    Loaded loaded(text);
    EXPECT_TRUE(loaded.ok);
    wxString messages;
    EXPECT_TRUE(loaded.script.ParseSpecifications(messages)) << messages;
    const bool valid = loaded.script.Validate(messages);
    if (passed)
        *passed = valid;
    return messages;
}

} // namespace

TEST(ScriptParameters, TheGrammarOfNamedValues)
{
    // A name ends at the colon and a value at the semicolon, unless quotes protect both
    // characters, as in "a; b: c". An item without a colon is stored under the name "value".
    // Blanks around a value are trimmed even inside quotes, and a repeated name keeps its last
    // value. An empty item between two semicolons is skipped, and after a closing quote the next
    // name may follow without a semicolon.
    const struct
    {
        const char* text;
        // False for an unclosed quote and for a name with nothing after its colon. A missing name
        // is accepted: ": nameless" parses.
        bool ok;
        // Compared for failing texts too: "find-text: a; replace-text:" fails at its second item
        // but keeps the first.
        const char* parameters;
    } cases[] = {
        {"in-section: Chapter 1; at-end: true", true, "[in-section=Chapter 1][at-end=true]"},
        {"chapter2.html", true, "[value=chapter2.html]"},
        {"\"quoted.html\"", true, "[value=quoted.html]"},
        {"find-text: \"a; b: c\"; replace-text: d", true, "[find-text=a; b: c][replace-text=d]"},
        {"find-text: \"  padded  \"", true, "[find-text=padded]"},
        {"find-text: \"a \\\"quote\\\" b\"", true, "[find-text=a \"quote\" b]"},
        {"find-text: \"open", false, ""},
        {"find-text:", false, ""},
        {"find-text: a; replace-text:", false, "[find-text=a]"},
        {": nameless", true, "[=nameless]"},
        {"find-text: a; find-text: b", true, "[find-text=b]"},
        {"find-text: a;; replace-text: b", true, "[find-text=a][replace-text=b]"},
        {"find-text: \"a\" tail: b", true, "[find-text=a][tail=b]"},
        {"find-text: a; trailing words", true, "[find-text=a][value=trailing words]"},
        {"", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        bool ok = false;
        EXPECT_EQ(c.parameters, Parameters(c.text, &ok));
        EXPECT_EQ(c.ok, ok);
    }
}

TEST(ScriptFile, SectionsKeysAndValuesAsTheReaderSeesThem)
{
    // The spellings $NAME, ${NAME} and %NAME% below all expand to this value. %TITLE% names no
    // variable set here and stays as written, so that it can serve as a keyword later.
    wxSetEnv("QUOBE_SCRIPT_TEST_FOLDER", "/books");
    Loaded loaded("; comment line\n"
                  "orphan = before any section\n"
                  "[Second]\r\n"
                  "search = a\r\n"
                  "search = b\r\n"
                  "[First]\n"
                  "  title = A\n"
                  "title:Kindle = B\n"
                  "description = one%n%two\n"
                  "deleteexistingproject = Yes\n"
                  "cleanup = yes\n"
                  "folder = $QUOBE_SCRIPT_TEST_FOLDER/in\n"
                  "braced = ${QUOBE_SCRIPT_TEST_FOLDER}\n"
                  "percent = %QUOBE_SCRIPT_TEST_FOLDER%\n"
                  "keyword = %TITLE%\n"
                  "windows = C:\\books\\novel\n"
                  "forward = C:/books/novel\n"
                  "quoted = \"  kept blanks  \"\n"
                  "escapes = a\\tb\\\\c\n"
                  "trailing = value   \n"
                  "[second]\n"
                  "author = Later\n");
    ASSERT_TRUE(loaded.ok);
    // Three headers give two sections, because [second] at the end adds its key to [Second].
    ASSERT_EQ(2u, loaded.script.GetCount());
    // Sorted by name, not in file order; headers differing in case are one section.
    const qbQuobeScriptSection& first = loaded.Section(0);
    const qbQuobeScriptSection& second = loaded.Section(1);
    EXPECT_EQ("First", first.GetName());
    EXPECT_EQ("Second", second.GetName());
    EXPECT_EQ(3, second.GetHeaderLine());
    ASSERT_EQ(3u, second.GetKeys().size());
    EXPECT_EQ("search", second.GetKeys()[1].first);
    EXPECT_EQ("b", second.GetKeys()[1].second);
    EXPECT_EQ("a", second.GetString("search"));
    EXPECT_EQ("Later", second.GetString("author"));
    EXPECT_EQ(4, second.FindKeyLine("search"));

    EXPECT_EQ("A", first.GetValue("title"));
    // A key may be qualified by a configuration after a colon. "title:Kindle" answers for Kindle,
    // while Epub has no key of its own and falls back to the plain "title".
    EXPECT_EQ("B", first.GetValue("title", "Kindle"));
    EXPECT_EQ("A", first.GetValue("title", "Epub"));
    // "%n%" inside a value stands for a line break.
    EXPECT_EQ("one\ntwo", first.GetString("description"));
    // Truth words are compared with case, so "Yes" does not switch this on, while "yes" does for
    // cleanup.
    EXPECT_FALSE(first.GetDeleteExistingProject());
    EXPECT_TRUE(first.GetBool("cleanup"));
    EXPECT_EQ("/books/in", first.GetString("folder"));
    EXPECT_EQ("/books", first.GetString("braced"));
    EXPECT_EQ("/books", first.GetString("percent"));
    EXPECT_EQ("%TITLE%", first.GetString("keyword"));
    // A backslash starts an escape. In C:\books\novel the "\b" is dropped and the "\n" becomes a
    // line break, so a path in a script needs forward slashes or doubled backslashes.
    EXPECT_EQ("C:ooks\novel", first.GetString("windows"));
    EXPECT_EQ("C:/books/novel", first.GetString("forward"));
    // Blanks at the start of a value survive only within quotes; those at its end are kept even
    // without them, as "trailing" shows.
    EXPECT_EQ("  kept blanks  ", first.GetString("quoted"));
    EXPECT_EQ("a\tb\\c", first.GetString("escapes"));
    EXPECT_EQ("value   ", first.GetString("trailing"));
    // The orphan key stands above the first header and so belongs to neither section.
    EXPECT_EQ("", first.GetString("orphan"));
    wxUnsetEnv("QUOBE_SCRIPT_TEST_FOLDER");
}

TEST(ScriptFile, NumbersTruthWordsAndLists)
{
    Loaded loaded("[Book]\nlevel = 12abc\nnegative =  -3\nnone = abc\nratio = 1.5em\n"
                  "configs = Kindle:mobi , Epub\nactions = open,compile\nproject = novel\n");
    ASSERT_TRUE(loaded.ok);
    const qbQuobeScriptSection& section = loaded.Section(0);
    // A number is read from the start of the value as far as it goes: "12abc" gives 12 and "1.5em"
    // gives 1.5, while "abc" gives 0 and no error.
    EXPECT_EQ(12, section.GetLong("level"));
    EXPECT_EQ(-3, section.GetLong("negative"));
    EXPECT_EQ(0, section.GetLong("none"));
    EXPECT_DOUBLE_EQ(1.5, section.GetDouble("ratio"));
    // The list is split at commas and the blanks around each entry are trimmed; the format after
    // the colon stays part of the entry.
    EXPECT_EQ("Kindle:mobi|Epub", wxJoin(section.GetConfigList(), '|'));
    EXPECT_TRUE(section.HasAction("compile"));
    EXPECT_FALSE(section.HasAction("Compile"));
    // A project path without an extension gets ".quobe" and is taken from the script's folder.
    EXPECT_EQ("/scripts/novel.quobe", section.GetProjectPath());
    for (const char* word : {"yes", "true", "ok"})
        EXPECT_TRUE(IsScriptTrue(word)) << word;
    for (const char* word : {"Yes", "1", "TRUE", "on", ""})
        EXPECT_FALSE(IsScriptTrue(word)) << word;
}

TEST(ScriptFile, AFileWithoutSectionsOrThereAtAllDoesNotLoad)
{
    qbQuobeScript script;
    EXPECT_FALSE(script.LoadScript("/no/such/folder/book.quobescript"));
    // Keys alone are not enough: a text without any section header counts as not loaded.
    Loaded loaded("title = A\nauthor = B\n");
    EXPECT_FALSE(loaded.ok);
}

TEST(ScriptFile, ALatin1DeclarationReadsTheWholeFileInThatSet)
{
    TempDir folder;
    const wxString path = folder.File("latin.quobescript");
    {
        // Written in a block of its own so that the file is closed before the script is read. The
        // bytes go out unconverted: \xe9 is a single Latin-1 letter and, followed by a line break,
        // not valid UTF-8, so the title comes out right only if the declaration is followed.
        wxFFile file(path, "wb");
        const char bytes[] = "; encoding=iso-8859-1\n[Book]\ntitle = Caf\xe9\n";
        // One less than the array's size leaves out the terminating null.
        file.Write(bytes, sizeof(bytes) - 1);
    }
    qbQuobeScript script;
    ASSERT_TRUE(script.LoadScript(path));
    EXPECT_EQ(wxString::FromUTF8("Caf\xc3\xa9"), script.GetSection(0).GetString("title"));
}

TEST(ScriptCommands, CommandKeysBecomeParameterListsInFileOrder)
{
    // A command key is the command's name, alone or with a colon and a label, as in "search:2".
    // "searches" only begins like one and is passed over. The objects command takes its label
    // after a dot instead, so "objects:images" is not counted either.
    Loaded loaded("[Book]\n"
                  "configs = Epub:epub, Kindle\n"
                  "search = find-text: a; replace-text: b\n"
                  "searches = find-text: x\n"
                  "search:2 = find-text: c; replace-text: d\n"
                  "search:Notes = find-text: e; replace-text: f\n"
                  "objects.images = value: 1\n"
                  "objects:images = value: 2\n"
                  "insertfile = file: a.html; new-section: A\n"
                  "deletesection = title: Old*\n");
    ASSERT_TRUE(loaded.ok);
    qbQuobeScriptSection& section = loaded.script.GetSection(0);
    wxString messages;
    // The command lists and the configuration and format names checked below are read after this
    // call, which parses the section's keys.
    ASSERT_TRUE(section.ParseSpecifications(messages));
    EXPECT_EQ("Epub|Kindle", wxJoin(section.GetConfigurationNames(), '|'));
    // An entry without a colon serves as both: "Kindle" is the configuration's name and its format
    // name. Whether that format exists is a matter for Validate, not for parsing.
    EXPECT_EQ("epub|Kindle", wxJoin(section.GetFormatNames(), '|'));
    ASSERT_EQ(3u, section.GetSearchSpecifications().size());
    EXPECT_EQ("search", section.GetSearchSpecifications()[0]->GetKeyName());
    EXPECT_EQ("search:2", section.GetSearchSpecifications()[1]->GetKeyName());
    EXPECT_EQ("e", section.GetSearchSpecifications()[2]->Get("find-text"));
    ASSERT_EQ(1u, section.GetObjectSpecifications().size());
    EXPECT_EQ("objects.images", section.GetObjectSpecifications()[0]->GetKeyName());
    ASSERT_EQ(1u, section.GetInsertFileSpecifications().size());
    EXPECT_EQ("A", section.GetInsertFileSpecifications()[0]->Get("new-section"));
    ASSERT_EQ(1u, section.GetDeleteSectionSpecifications().size());
}

TEST(ScriptCommands, AMalformedCommandIsReportedWithItsLineAndStopsTheSection)
{
    Loaded loaded("[Book]\nproject = p\nsearch = find-text: \"open\ninsertfile = file:\n"
                  "[Other]\ndeletesection = title:\n");
    ASSERT_TRUE(loaded.ok);
    wxString messages;
    EXPECT_FALSE(loaded.script.ParseSpecifications(messages));
    // One line per section: the first fault of each, and the second section is still parsed.
    EXPECT_EQ("Malformed search specification: find-text: \"open (line 3)\n"
              "Malformed deletesection specification: title: (line 6)\n",
              messages);
}

TEST(ScriptValidation, EveryFaultOfEverySectionWithItsLine)
{
    TempDir folder;
    // The one file that exists; the sections naming it must get no message about it.
    WriteText(folder.File("present.html"), "<p>Here.</p>");
    const wxString header = wxString("; made for the test\n");
    // Some rows rest on finer rules. Format names are compared without case, so "Epub" and
    // "Book:MOBI" pass. "title:Epub" covers Epub alone, which leaves Kindle without a title, while
    // an empty "cover =" counts as present. A misspelt parameter such as find-txt gives two
    // messages, one for the name and one for the condition that is then missing. In the same way
    // "opne" is both an unknown action and no action that gives a project.
    const struct
    {
        const char* name;
        wxString script;
        // Kept apart from the messages because a section may be reported and still pass, as the
        // one with only "compile" does.
        bool passes;
        // Line numbers here are those of the script as written in the row, without the header
        // comment. A missing key has no line of its own and is given the line of its section
        // header.
        wxString messages;
    } cases[] = {
        {"an unknown action",
         "[Book]\nproject = p\nconfigs = Epub:epub\nactions = open, compile, publish\n", false,
         "Error in section Book: unrecognised action publish (line 4)\n"},
        {"no action that gives a project: reported, still passes",
         "[Book]\nproject = p\nconfigs = Epub:epub\nactions = compile\n", true,
         "Error: in section Book: actions must include one of open, import or openorimport. (line 4)\n"},
        {"missing keys of every section, reported once without configurations", "[Book]\nactions = open\n",
         false,
         "Error in section Book: missing required property project (line 1)\n"
         "Error in section Book: missing required property configs (line 1)\n"},
        {"an import needs its metadata per configuration",
         "[Book]\nproject = p\nconfigs = Epub, Kindle:mobi\nactions = import\nsource = present.html\n"
         "title:Epub = T\nauthor = A\ndescription = D\ncover =\n",
         false, "Error in section Book: missing required property title for configuration Kindle (line 1)\n"},
        {"a reimport needs only the three keys", "[Book]\nproject = p\nconfigs = Epub\nactions = reimport\n",
         true, ""},
        {"a format name that is no export format",
         "[Book]\nproject = p\nconfigs = Kindle, Book:MOBI, Print:pdf\nactions = open\n", false,
         "Error in section Book: Kindle is not a valid format name for configuration Kindle. (line 3)\n"
         "Valid format names are: mobi, epub, odt, html, txt, htb, mp3\n"
         "Error in section Book: pdf is not a valid format name for configuration Print. (line 3)\n"
         "Valid format names are: mobi, epub, odt, html, txt, htb, mp3\n"},
        {"search commands: a wrong parameter, a bad combination, nothing to find or do",
         "[Book]\nproject = p\nconfigs = Epub\nactions = open\n"
         "search = find-text: a; replace-text: b\n"
         "search:2 = match-text: a; replace-text: b\n"
         "search:3 = in-section: Chapter 1\n"
         "search:4 = find-txt: a; replace-text: b\n",
         false,
         "Error in section Book, search command search:2: cannot combine match-text with replace-text. Use "
         "find-text instead. (line 6)\n"
         "Error in section Book, search command search:3: missing condition. (line 7)\n"
         "Error in section Book, search command search:3: missing action. (line 7)\n"
         "Error in section Book, search command search:4: find-txt is not a valid parameter. (line 8)\n"
         "Error in section Book, search command search:4: missing condition. (line 8)\n"},
        {"files the section reads must be there before anything runs",
         "[Book]\nproject = p\nconfigs = Epub\nactions = import\nsource = missing.html\n"
         "title = T\nauthor = A\ndescription = D\ncover =\n"
         "insertfile = file: present.html; new-section: Here\n"
         "insertfile:2 = file: gone.txt; new-section: Gone\n",
         false,
         "Error in section Book: the file " + folder.File("missing.html") +
             " named by source does not exist. (line 5)\n"
             "Error in section Book: the file " +
             folder.File("gone.txt") + " named by insertfile:2 does not exist. (line 11)\n"},
        {"faults of two sections in one pass",
         "[A]\nproject = p\nconfigs = Epub\nactions = opne\n[B]\nproject = p\nactions = open\n", false,
         "Error in section A: unrecognised action opne (line 4)\n"
         "Error: in section A: actions must include one of open, import or openorimport. (line 4)\n"
         "Error in section B: missing required property configs (line 5)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qbQuobeScript script;
        // The messages under test are collected in a string, so the log can stay silent.
        wxLogNull quiet;
        // Line numbers count the header comment of the file.
        ASSERT_TRUE(script.LoadText(header + c.script, folder.File("book.quobescript")));
        wxString messages;
        // The commands must be parsed before Validate can check their parameters. A malformed
        // command would stop the test here; the rows hold only faults that parse.
        ASSERT_TRUE(script.ParseSpecifications(messages)) << messages;
        EXPECT_EQ(c.passes, script.Validate(messages));
        wxString expected = c.messages;
        // The header comment moves every line down by one.
        wxString shifted;
        // Copies the expected text piece by piece and raises each line number by one. An empty
        // expectation skips the loop and stays empty.
        for (size_t at = 0; at < expected.length();) {
            const size_t open = expected.find("(line ", at);
            // No further line number: the rest, such as the final line break, is copied as it is.
            if (open == wxString::npos) {
                shifted << expected.Mid(at);
                break;
            }
            const size_t close = expected.find(')', open);
            long line = 0;
            expected.Mid(open + 6, close - open - 6).ToLong(&line);
            shifted << expected.Mid(at, open - at) << "(line " << (line + 1) << ")";
            at = close + 1;
        }
        EXPECT_EQ(shifted, messages);
    }
}

TEST(ScriptMetadata, KeysGoIntoTheBookMetadataOrTheirKeywords)
{
    Loaded loaded("[Book]\nconfigs = Kindle:mobi, Epub:epub\ntitle = Plain\ntitle:Kindle = For Kindle\n"
                  "title:Print = Not a configuration\nauthor = Ann\npublisher:Epub = House\ncopyright = (c) Ann\n"
                  "ISBN = 978-0\nlanguage =\n");
    ASSERT_TRUE(loaded.ok);
    qbQuobeScriptSection& section = loaded.script.GetSection(0);
    wxString messages;
    ASSERT_TRUE(section.ParseSpecifications(messages));
    ebBasicInfo info;
    // Set beforehand to show what a script leaves alone: its "language =" is empty and it has no
    // key for contributors, so both values must survive.
    info.SetLanguage("en");
    info.SetContributors("Bob");
    ASSERT_TRUE(ApplyScriptMetadata(section, info));
    // A title that differs between configurations cannot be one fixed value, so the metadata gets
    // the keyword %TITLE% and the texts go into the string tables below. The author has a single
    // plain value and is written directly.
    EXPECT_EQ("%TITLE%", info.m_title.GetFirstValue());
    EXPECT_EQ("Ann", info.m_author.GetFirstValue());
    // One qualified key is enough for the keyword, even without a plain "publisher" beside it.
    EXPECT_EQ("%PUBLISHER%", info.m_publisher.GetFirstValue());
    EXPECT_EQ("Bob", info.m_contributors.GetFirstValue());
    EXPECT_EQ("en", info.m_language.GetFirstValue());
    // The ISBN becomes the book's one identifier, with the fixed id "BookId", the number as its
    // value and the kind of number as its scheme.
    ASSERT_EQ(1u, info.m_identifier.m_instances.GetCount());
    EXPECT_EQ("BookId", info.m_identifier.m_instances[0].GetPropertyString("id"));
    EXPECT_EQ("978-0", info.m_identifier.m_instances[0].GetPropertyString("Value"));
    EXPECT_EQ("ISBN", info.m_identifier.m_instances[0].GetPropertyString("opf:scheme"));

    qbBuildConfigurations configurations;
    wxStringTables tables;
    // The tables are matched to the configurations by name, the configuration's own followed by "
    // Strings".
    tables.AddTable(wxStringTable("Kindle Strings"));
    tables.AddTable(wxStringTable("Epub Strings"));
    ASSERT_TRUE(ApplyConfigsAndStrings(section, messages, &configurations, &tables, nullptr));
    EXPECT_EQ("For Kindle", tables.FindTable("Kindle Strings")->GetString("TITLE"));
    // Epub has no title of its own, so its table gets the plain one. "title:Print" names no
    // configuration of the section and changes neither table.
    EXPECT_EQ("Plain", tables.FindTable("Epub Strings")->GetString("TITLE"));
    EXPECT_EQ("House", tables.FindTable("Epub Strings")->GetString("PUBLISHER"));
    EXPECT_EQ("(c) Ann", tables.FindTable("Kindle Strings")->GetString("COPYRIGHT"));
    // The publisher was given for Epub alone, so the Kindle table gets no such string at all
    // rather than an empty one.
    EXPECT_EQ(wxNOT_FOUND, tables.FindTable("Kindle Strings")->FindString("PUBLISHER"));
}

TEST(ScriptMetadata, AnEmptyEANLeavesOneBareIdentifier)
{
    Loaded loaded("[Book]\nEAN =\n");
    ASSERT_TRUE(loaded.ok);
    ebBasicInfo info;
    // An identifier from before the script, which the EAN key must replace and not add to.
    info.SetIdentifier("old");
    ApplyScriptMetadata(loaded.Section(0), info);
    ASSERT_EQ(1u, info.m_identifier.m_instances.GetCount());
    EXPECT_EQ("BookId", info.m_identifier.m_instances[0].GetPropertyString("id"));
    EXPECT_EQ("", info.m_identifier.m_instances[0].GetPropertyString("Value"));
}

TEST(ScriptMetadata, DottedKeysSetOptionsAndStringsOrWarn)
{
    // A dotted key is context, name and property, or just name and property. "configs.*" reaches
    // every configuration, and "strings.New Table" creates the table it names.
    Loaded loaded("[Book]\n"
                  "configs.*.Epub version = 3\n"
                  "Default.Epub version = 4\n"
                  "Default.Generate table of contents = yes\n"
                  "configs.Default.Nonexistent option = 1\n"
                  "strings.New Table.GREETING = Hello\n"
                  "Misc.X = 1\n"
                  "a.b.c.d = ignored\n"
                  "documents.Chapter 1.name = ignored\n"
                  "other.Default.Epub version = 2\n");
    ASSERT_TRUE(loaded.ok);
    qbBuildConfigurations configurations;
    qbBuildConfiguration* configuration = configurations.AddDefaultConfiguration();
    ASSERT_NE(nullptr, configuration);
    const wxString name = configuration->GetName();
    // The keys above address the configuration as "Default", so the test makes sense only if it
    // bears that name.
    ASSERT_EQ("Default", name);
    // Turned off first, so that the true value checked below must come from the script's "yes".
    configuration->SetBool("Generate table of contents", false);
    wxStringTables tables;
    wxString warnings;
    // Refused keys only add warnings; the call still succeeds and the remaining keys are applied.
    ASSERT_TRUE(ApplyConfigsAndStrings(loaded.Section(0), warnings, &configurations, &tables, nullptr));
    // The 3 comes from the wildcard key. The later 4 is not among the valid choices and the 2
    // stands under an unknown context, so neither replaces it.
    EXPECT_EQ("3", configuration->GetString("Epub version"));
    EXPECT_TRUE(configuration->GetBool("Generate table of contents"));
    ASSERT_NE(nullptr, tables.FindTable("New Table"));
    EXPECT_EQ("Hello", tables.FindTable("New Table")->GetString("GREETING"));
    // Warnings come in the order of the keys. The key with four parts and the one under
    // "documents" are passed over without a warning.
    EXPECT_EQ("Warning: 4 was not a valid choice for config property Epub version.\nValid values: 2, 3\n"
              "Warning: Nonexistent option was not a valid configuration property name.\n"
              "Warning: could not find a configuration or string table for Misc.X.\n"
              "Warning: other was not a valid context in other.Default.Epub version - should be either configs "
              "or strings.\n",
              warnings);
}

TEST(ScriptPaths, FilesResolveAgainstTheScriptsFolderWithKeywordsReplaced)
{
    Loaded loaded("[Book]\ntitle = Walk\nauthor = Ann\ncover = covers/%TITLE%-%AUTHOR%.png\n"
                  "source = /abs/book.html\nproject = out/../books/novel\nother = ..\\\\up\\\\file.txt\n");
    ASSERT_TRUE(loaded.ok);
    const qbQuobeScriptSection& section = loaded.Section(0);
    // The keywords take the section's own title and author before the path is resolved.
    EXPECT_EQ("/scripts/covers/Walk-Ann.png", section.GetCover());
    EXPECT_EQ("/abs/book.html", section.GetSource());
    // The step "out/.." cancels itself out, and the project extension is added.
    EXPECT_EQ("/scripts/books/novel.quobe", section.GetProjectPath());
    // Backslashes count as separators here, and ".." climbs from /scripts to the root.
    EXPECT_EQ("/up/file.txt", ResolveScriptPath(section, section.GetString("other")));
    // An empty path stays empty instead of becoming the script's folder.
    EXPECT_EQ("", ResolveScriptPath(section, ""));
}
