/*
 * Checks what the application object does at start-up without ever running its event loop. The
 * static helpers for the command line, version text, paths, portable start-up file and language
 * folder are called directly on small inputs. The remaining tests build a qbQuobeApp on the stack
 * and look at its initial values, highlight definitions, object templates and page sizes. Those
 * tests share the toolkit's global application pointer, so each saves it first, lets the object
 * die in an inner block and then puts the pointer back. Tests that could reach a user's files
 * point the home and configuration folders at a temporary one before the object is built.
 */
#include "EnvOverride.h"
#include "app/qbQuobeApp.h"
#include "app/qbRichTextDrawingObjectTemplate.h"
#include "app/qbRichTextMediaObjectTemplate.h"
#include "app/settings/qbAppValues.h"
#include "app/settings/qbSettings.h"
#include "richtextutils/wxRichTextSpecialObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/cmdline.h>
#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

#include <vector>

namespace {

using quobe::test::TempDir;

// Parses like start-up does, without showing the usage.
int Parse(wxCmdLineParser& parser, const std::vector<wxString>& arguments)
{
    // The arguments travel as one string which the parser splits again at blanks, so {"-o",
    // "out.log"} becomes "-o out.log ". An argument with a blank of its own would arrive as two
    // unless it were quoted. The program's name is not part of this string.
    wxString line;
    for (const wxString& argument : arguments)
        line << argument << wxT(" ");
    parser.SetCmdLine(line);
    // Silences wxLog until the function returns. It has to be a named variable: a temporary would
    // end before Parse is called.
    wxLogNull quiet;
    // The answer is 0 for a good line, -1 when the parser's own help was asked for and positive
    // for a syntax error; the tests below tell these three apart.
    return parser.Parse(false);
}

TEST(QuobeCommandLine, SwitchesOptionsAndFile)
{
    wxCmdLineParser parser(qbQuobeApp::GetCommandLineTable());
    // Mixes the forms a user may type: long and short switches, a value after a blank and a value
    // after "=". A failed parse ends the test here, as the lookups below would mean nothing.
    ASSERT_EQ(Parse(parser, {wxT("--batch"), wxT("-q"), wxT("-i"), wxT("--local-settings"), wxT("-o"),
                             wxT("out.log"), wxT("--append=more.log"), wxT("book.quobe")}),
              0);
    // Lookups go by the short name even where the long form was typed, as with --batch here.
    EXPECT_TRUE(parser.Found(wxT("b")));
    EXPECT_TRUE(parser.Found(wxT("q")));
    EXPECT_TRUE(parser.Found(wxT("i")));
    EXPECT_TRUE(parser.Found(wxT("l")));
    EXPECT_FALSE(parser.Found(wxT("v")));
    // Shared by both lookups. Found writes to it only when the option was given, so the second
    // comparison cannot pass on what -o left behind.
    wxString value;
    EXPECT_TRUE(parser.Found(wxT("o"), &value));
    EXPECT_EQ(value, "out.log");
    EXPECT_TRUE(parser.Found(wxT("a"), &value));
    EXPECT_EQ(value, "more.log");
    // Must hold before GetParam(0) is asked for, since that needs at least one parameter.
    ASSERT_EQ(parser.GetParamCount(), 1u);
    EXPECT_EQ(parser.GetParam(0), "book.quobe");
}

TEST(QuobeCommandLine, HelpIsOursNotTheParsers)
{
    // The parser would answer -1 for its own help switch; ours is a plain switch.
    for (const wxString& help : {wxString(wxT("-h")), wxString(wxT("--help"))}) {
        // A new parser for each spelling, so that a hit for --help cannot be left over from -h.
        wxCmdLineParser parser(qbQuobeApp::GetCommandLineTable());
        EXPECT_EQ(Parse(parser, {help}), 0) << help;
        EXPECT_TRUE(parser.Found(wxT("h"))) << help;
    }
}

TEST(QuobeCommandLine, ErrorsAreReported)
{
    // One kind of mistake a line: an unknown long switch, an unknown short one, an option with no
    // value after it, and a second file where one at most is accepted.
    const std::vector<std::vector<wxString>> broken = {
        {wxT("--bogus")},
        {wxT("-z")},
        {wxT("-o")},
        {wxT("one.quobe"), wxT("two.quobe")},
    };
    for (const auto& arguments : broken) {
        wxCmdLineParser parser(qbQuobeApp::GetCommandLineTable());
        // Greater than 0 rather than not 0, because the -1 of a help request must not pass as a
        // reported error. The message uses the first argument, so no inner list may be empty.
        EXPECT_GT(Parse(parser, arguments), 0) << arguments[0];
    }
    wxCmdLineParser parser(qbQuobeApp::GetCommandLineTable());
    // An empty list gives an empty command line, which is valid: the file to open is optional.
    EXPECT_EQ(Parse(parser, {}), 0);
    EXPECT_EQ(parser.GetParamCount(), 0u);
}

TEST(QuobeStartup, VersionMessage)
{
    const wxString message = qbQuobeApp::GetVersionMessage();
    // The whole text is compared, so a change to the version, date or wording has to be made here
    // as well.
    EXPECT_EQ(message, "Vantelle Quobe 2021 Version 3.13, Dec 12 2021");
}

TEST(QuobeStartup, BuildOutputFoldersMatchWithCase)
{
    EXPECT_TRUE(qbQuobeApp::IsBuildOutputFolderName(wxT("Release31_x64")));
    EXPECT_TRUE(qbQuobeApp::IsBuildOutputFolderName(wxT("Debug28EnhUnicode_x64_V3")));
    EXPECT_FALSE(qbQuobeApp::IsBuildOutputFolderName(wxT("release31_x64")));
    // Beginning with "Release" is not enough: this name differs from an accepted one in more than
    // case and is refused.
    EXPECT_FALSE(qbQuobeApp::IsBuildOutputFolderName(wxT("Release32")));
    EXPECT_FALSE(qbQuobeApp::IsBuildOutputFolderName(wxString()));
}

TEST(QuobeStartup, RootedPaths)
{
    EXPECT_TRUE(qbQuobeApp::IsRootedPath(wxT("/a/b")));
    EXPECT_TRUE(qbQuobeApp::IsRootedPath(wxT("\\a")));
    // A letter and a colon make a path rooted even with no separator after them, while the digit
    // in "1:x" below does not count as a drive.
    EXPECT_TRUE(qbQuobeApp::IsRootedPath(wxT("E:settings.cnf")));
    EXPECT_FALSE(qbQuobeApp::IsRootedPath(wxT("Settings/settings.cnf")));
    EXPECT_FALSE(qbQuobeApp::IsRootedPath(wxT("1:x")));
    EXPECT_FALSE(qbQuobeApp::IsRootedPath(wxString()));
}

TEST(QuobeStartup, PortableStartupFile)
{
    TempDir folder;
    const wxString path = folder.File(wxT("startup.cnf"));
    qbPortableStartup startup;
    // The file has not been written yet, and a missing file is the case that answers false.
    EXPECT_FALSE(qbQuobeApp::ReadPortableStartup(path, wxT("/opt/quobe"), startup));

    // %APPDIR% stands for the folder passed as the second argument: with /opt/quobe,
    // "%APPDIR%/Data/settings.cnf" is read as "/opt/quobe/Data/settings.cnf".
    quobe::test::WriteBytes(path, quobe::test::Ascii("[Settings]\n"
                                                     "ConfigLocation=%APPDIR%/Data/settings.cnf\n"
                                                     "AppSupportFilesDir=%APPDIR%/Support\n"
                                                     "RunningFromExternalDrive=1\n"
                                                     "ExternalDrive=E:\n"));
    ASSERT_TRUE(qbQuobeApp::ReadPortableStartup(path, wxT("/opt/quobe"), startup));
    EXPECT_EQ(startup.m_configLocation, "/opt/quobe/Data/settings.cnf");
    EXPECT_EQ(startup.m_appSupportFilesDir, "/opt/quobe/Support");
    EXPECT_TRUE(startup.m_runningFromExternalDrive);
    EXPECT_EQ(startup.m_externalDrive, "E:");

    // Every key is optional.
    quobe::test::WriteBytes(path, quobe::test::Ascii("[Other]\nKey=1\n"));
    // A fresh object, since values left from the read above would hide whether absent keys keep
    // their defaults.
    qbPortableStartup empty;
    ASSERT_TRUE(qbQuobeApp::ReadPortableStartup(path, wxT("/opt/quobe"), empty));
    EXPECT_TRUE(empty.m_configLocation.empty());
    EXPECT_FALSE(empty.m_runningFromExternalDrive);
}

TEST(QuobeAppObject, FreshObjectHasOnlyItsInitialValues)
{
    TempDir home;
    // Both variables are set before the application object exists, so whatever it looks up while
    // being built already leads to the temporary folder. Being declared after the folder, they are
    // also destroyed before it.
    quobe::test::EnvOverride homeVariable(wxT("HOME"), home.Path());
    quobe::test::EnvOverride configVariable(wxT("XDG_CONFIG_HOME"), home.Path());
    // Building an application object makes it the toolkit's current one, so the earlier pointer
    // has to be kept to be put back.
    wxAppConsole* previous = wxApp::GetInstance();
    {
        qbQuobeApp app;
        EXPECT_EQ(app.GetLanguage(), wxLANGUAGE_ENGLISH_UK);
        EXPECT_EQ(app.GetSettings(), nullptr);
        EXPECT_EQ(app.GetProjectManager(), nullptr);
        EXPECT_EQ(app.GetConfig(), nullptr);
        EXPECT_EQ(app.GetWakeUpTimerMode(), 0);
        EXPECT_FALSE(app.GetBatchMode());
        EXPECT_FALSE(app.GetQuiet());
        EXPECT_FALSE(app.GetScriptRunning());
        EXPECT_FALSE(app.GetEndingEarly());
        EXPECT_FALSE(app.GetLocalSettings());
        EXPECT_TRUE(app.GetInstallerToRun().empty());
        // Without settings, tool tips are on and nothing can be loaded or saved.
        EXPECT_TRUE(app.ShowToolTips());
        EXPECT_FALSE(app.LoadSettings());
        EXPECT_FALSE(app.SaveSettings());
        // Asking uses the number up: the first call gives 3000 and the next 3001, so the order of
        // these two lines matters.
        EXPECT_EQ(app.NextDesktopToolId(), 3000);
        EXPECT_EQ(app.NextDesktopToolId(), 3001);
    }
    wxApp::SetInstance(previous);
    // Looked at after the object's destructor has run, so that neither its life, the refused load
    // and save, nor its end may leave anything in the home folder.
    EXPECT_FALSE(wxDir(home.Path()).HasFiles());
    EXPECT_FALSE(wxDir(home.Path()).HasSubDirs());
}

} // namespace

namespace {

TEST(QuobeStartup, ResourcesComeFromTheLanguageFolderElseTheEnglishOne)
{
    TempDir program;
    // Only the German and French folders are made. The English answers expected below are
    // therefore names fallen back on, not folders found on the disk.
    ASSERT_TRUE(wxFileName::Mkdir(program.File(wxT("de_DE")), wxS_DIR_DEFAULT));
    ASSERT_TRUE(wxFileName::Mkdir(program.File(wxT("fr_FR")), wxS_DIR_DEFAULT));
    // Two bytes are enough, as choosing an archive does not require one that can be read.
    ASSERT_TRUE(
        quobe::test::WriteBytes(program.File(wxT("de_DE/quobe.bin")), std::vector<unsigned char>{'P', 'K'}));

    const struct
    {
        const char* locale;
        const char* folder;
        const char* archive;
    } cases[] = {
        {"de_DE", "de_DE", "de_DE/quobe.bin"},
        // A language folder without an archive of its own uses the English archive.
        {"fr_FR", "fr_FR", "en_GB/quobe.bin"},
        // No folder for the language, or no locale at all: English.
        {"it_IT", "en_GB", "en_GB/quobe.bin"},
        {"", "en_GB", "en_GB/quobe.bin"},
    };
    for (const auto& c : cases) {
        // The folder chosen here feeds the choice of archive, and the two can differ: fr_FR exists
        // and is chosen, but holds no quobe.bin, so the archive is en_GB/quobe.bin.
        const wxString folder = qbQuobeApp::ChooseLocaleFolder(program.Path(), c.locale);
        EXPECT_EQ(folder, c.folder) << c.locale;
        EXPECT_EQ(qbQuobeApp::ChooseResourceArchive(program.Path(), folder), c.archive) << c.locale;
    }
}

} // namespace

namespace {

TEST(QuobeAppObject, DefaultHighlightDefinitionsFillOnlyWhatIsMissing)
{
    wxAppConsole* previous = wxApp::GetInstance();
    {
        qbQuobeApp app;
        wxRichTextSymbolHighlightManager& highlights = app.GetSymbolHighlights();
        // The user's own look of a standard definition is kept.
        wxRichTextAttr mine;
        mine.SetBackgroundColour(wxColour(1, 2, 3));
        highlights.AddDefinition(wxRichTextSymbolHighlightDefinition(wxT("Tab"), wxT("\t"), mine));

        // There are ten standard names and "Tab" is already taken, so nine are added; the second
        // call finds all of them present and adds none.
        EXPECT_EQ(app.AddDefaultHighlightDefinitions(), 9);
        EXPECT_EQ(app.AddDefaultHighlightDefinitions(), 0);
        ASSERT_EQ(highlights.GetCount(), 10u);
        // Looked up by name, because adding definitions sorts the list and moves the indexes.
        EXPECT_EQ(highlights.GetDefinition(highlights.FindIndexByName(wxT("Tab")))
                      ->GetAttributes()
                      .GetBackgroundColour(),
                  wxColour(1, 2, 3));

        // Space and non-breaking space share a replacement and differ in that only the second is
        // enabled. A definition may also have a word as its symbol, or no symbol at all.
        const struct
        {
            const char* name;
            wxString symbol;
            wxString replacement;
            bool enabled;
        } cases[] = {
            {"Line break", wxString(wxUniChar(29)), wxT("|"), true},
            {"Space", wxT(" "), wxString(wxUniChar(183)), false},
            {"Non-breaking space", wxString(wxUniChar(160)), wxString(wxUniChar(183)), true},
            {"Paragraph break", wxT("paragraph-break"), wxString(), false},
            {"Guidelines", wxString(), wxString(), true},
        };
        for (const auto& c : cases) {
            const int index = highlights.FindIndexByName(c.name);
            // Ends the test before a failed lookup's index could be used to fetch a definition.
            ASSERT_NE(index, wxNOT_FOUND) << c.name;
            const wxRichTextSymbolHighlightDefinition* definition = highlights.GetDefinition(index);
            EXPECT_EQ(definition->GetSymbol(), c.symbol) << c.name;
            EXPECT_EQ(definition->GetReplacementSymbol(), c.replacement) << c.name;
            EXPECT_EQ(definition->GetEnabled(), c.enabled) << c.name;
        }
        const wxRichTextSymbolHighlightDefinition* link =
            highlights.GetDefinition(highlights.FindIndexByName(wxT("Link")));
        EXPECT_EQ(link->GetAttributes().GetTextColour(), wxColour(0, 0, 255));
        EXPECT_TRUE(link->GetAttributes().GetFontUnderlined());
        // Sorted by name once anything was added.
        EXPECT_EQ(highlights.GetDefinition(0)->GetName(), "Automatic spell checking");
    }
    wxApp::SetInstance(previous);
}

} // namespace

namespace {

// Every standard kind is registered once, in its fixed place; lookups go through the index built at
// the end, so kinds added later are found only after the next rebuild.
TEST(QuobeAppObject, StandardTemplatesAreRegisteredInTheirOrder)
{
    wxAppConsole* previous = wxApp::GetInstance();
    {
        qbQuobeApp app;
        app.InitSpecialObjectTemplates();
        wxRichTextSpecialObjectTemplates* registry = app.GetSpecialObjectTemplates();
        ASSERT_NE(registry, nullptr);
        EXPECT_EQ(wxRichTextSpecialObjectTemplates::GetCurrent(), registry);
        // Comparing whole lists checks order and number together: 13 kinds, then the program's 15,
        // then the marker, 29 in all. A kind added, dropped or moved must be changed here too.
        const std::vector<wxString> expected = {
            "index-entry", "footnote", "image-properties", "media-object", "html-object",
            "drawing-object", "bookmark", "hrule", "nonbreakinghyphen", "element", "comment", "condition",
            "ref",
            // The program's field kinds, before the marker.
            "date", "page-number", "page-count", "page-ref", "cross-ref", "sequence", "table-of-contents",
            "alphabetical-index", "page", "variable-set", "variable-get", "soft-hyphen", "chapter", "bib-ref",
            "bibliography", "marker"};
        std::vector<wxString> names;
        for (size_t i = 0; i < registry->GetCount(); ++i)
            names.push_back(registry->GetTemplate(i)->GetName());
        EXPECT_EQ(names, expected);
        // Each name must lead back to the very template it was read from, which also proves that
        // no two kinds share a name.
        for (size_t i = 0; i < registry->GetCount(); ++i)
            EXPECT_EQ(registry->FindTemplate(names[i]), registry->GetTemplate(i)) << names[i];
        EXPECT_TRUE(wxDynamicCast(registry->FindTemplate("media-object"), qbRichTextMediaObjectTemplate));
        EXPECT_TRUE(wxDynamicCast(registry->FindTemplate("drawing-object"), qbRichTextDrawingObjectTemplate));

        wxRichTextSpecialObjectTemplate* comment = registry->FindTemplate("comment");
        // The clone keeps the name "comment", which sets up a duplicate; the other clone is
        // renamed to give a name the index has never held.
        wxRichTextSpecialObjectTemplate* second = comment->Clone();
        registry->Add(second);
        wxRichTextSpecialObjectTemplate* extra = comment->Clone();
        extra->SetName("extra");
        registry->Add(extra);
        EXPECT_EQ(registry->FindTemplate("comment"), comment);
        EXPECT_EQ(registry->FindTemplate("extra"), nullptr);
        registry->BuildIndex();
        // With two templates of one name, the rebuilt index answers the one added last.
        EXPECT_EQ(registry->FindTemplate("comment"), second);
        EXPECT_EQ(registry->FindTemplate("extra"), extra);
    }
    // The current registry is cleared along with the application object, so no pointer to a
    // destroyed registry stays behind.
    EXPECT_EQ(wxRichTextSpecialObjectTemplates::GetCurrent(), nullptr);
    wxApp::SetInstance(previous);
}

} // namespace

namespace {

// The page sizes at start-up: the standard ones sorted by name on a first run and after a file
// whose list was emptied; the user's own otherwise.
TEST(QuobeAppObject, PageSizesComeFromTheUsersFileOrTheStandardOnes)
{
    TempDir home;
    quobe::test::EnvOverride homeVariable(wxT("HOME"), home.Path());
    quobe::test::EnvOverride configVariable(wxT("XDG_CONFIG_HOME"), home.Path());
    // The application values are one shared object, assigned through the returned reference. They
    // are reset first so that nothing set earlier remains, then given the temporary folder before
    // the page sizes file is asked for.
    qbGetAppValues() = qbAppValues();
    qbGetAppValues().m_userDataFolder = home.Path();
    wxAppConsole* previous = wxApp::GetInstance();
    {
        qbQuobeApp app;
        app.LoadPageSizes();
        wxRichTextPageSizeManager& sizes = app.GetPageSizeManager();
        // Nothing has been saved yet, so this is the first run: five standard sizes, sorted by
        // name.
        ASSERT_EQ(5u, sizes.GetCount());
        EXPECT_EQ("iPad Hi Res", sizes.GetDefinition(0)->m_name);
        EXPECT_EQ("Kindle Fire Lo Res", sizes.GetDefinition(4)->m_name);
    }
    {
        wxRichTextPageSizeManager empty;
        // The file now exists but lists nothing, which is a different case from the missing file
        // of the block above.
        ASSERT_TRUE(empty.SaveFile(qbSettings::GetPageSizesFile()));
        qbQuobeApp app;
        app.LoadPageSizes();
        EXPECT_EQ(5u, app.GetPageSizeManager().GetCount()) << "an emptied list gives the standard sizes again";
    }
    {
        wxRichTextPageSizeManager own;
        // Added ahead of "art card" on purpose. Neither the order of adding nor plain character
        // codes, where "Z" is 90 and "a" is 97, would put "art card" first, so the check below
        // shows a sort that ignores case.
        own.AddDefinition(wxRichTextPageSizeDefinition("Zine", "500", "700", "", false));
        own.AddDefinition(wxRichTextPageSizeDefinition("art card", "300", "300", "", false));
        ASSERT_TRUE(own.SaveFile(qbSettings::GetPageSizesFile()));
        qbQuobeApp app;
        app.LoadPageSizes();
        // Two and not seven: the standard sizes are not mixed into a user's own list.
        ASSERT_EQ(2u, app.GetPageSizeManager().GetCount());
        EXPECT_EQ("art card", app.GetPageSizeManager().GetDefinition(0)->m_name);
    }
    wxApp::SetInstance(previous);
    // Back to the defaults, or later tests would inherit a user folder that goes away with this
    // test.
    qbGetAppValues() = qbAppValues();
}

} // namespace
