/*
 * Checks how the program's settings are stored in a wxFileConfig file and how file paths are
 * adapted when a portable drive changes its mount point. The fixture tests follow one path: a test
 * prepares the file, a qbSettings record loads it and often saves it again, and the test then
 * inspects the record, the file opened anew, or the process-wide object returned by
 * qbGetAppValues. Changes reach the disk when the config object that holds them is flushed or
 * destroyed, so the inner blocks that close one before the next is opened are part of the tests.
 * The PortablePathsTest cases need no fixture and work on strings, small temporary folders and a
 * config held in memory.
 */
#include "app/PortablePaths.h"
#include "app/settings/ConfigFiles.h"
#include "app/settings/qbAppValues.h"
#include "app/settings/qbSettings.h"
#include "richtextutils/wxRichTextHTMLPropertiesDialog.h"

#include "EnvOverride.h"
#include "support/DecimalCommaLocale.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/sstream.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

using quobe::test::EnvOverride;
using quobe::test::TempDir;

// Every test runs with its home and configuration folders in a temporary
// folder, so the real user's settings and documents are never touched.
class SettingsStoreTest : public testing::Test
{
protected:
    SettingsStoreTest()
        : m_home(wxS("HOME"), m_dir.Path()), m_xdg(wxS("XDG_CONFIG_HOME"), m_dir.File(wxS("config")))
    {
        // These values belong to the whole process and a load reports through them, for example in
        // m_previousRunEndedAbnormally, so what an earlier test left there has to go first.
        qbGetAppValues() = qbAppValues();
        qbGetAppValues().m_userDataFolder = m_dir.File(wxS("data"));
        m_file = m_dir.File(wxS("settings.cnf"));
    }
    // Fresh values go back in, because m_userDataFolder would otherwise keep naming this test's
    // temporary folder after the test is over.
    ~SettingsStoreTest() override { qbGetAppValues() = qbAppValues(); }

    // Each call parses the file into a separate object in memory. wxFileConfig writes its pending
    // changes when it is destroyed, so the scope of the returned pointer decides when they reach
    // the disk. Two objects open at once do not see each other's later changes.
    std::unique_ptr<wxFileConfig> Open() const
    {
        return std::unique_ptr<wxFileConfig>(OpenSettingsFile(m_file));
    }

    // One run of the program: a fresh record loaded from the file, then saved.
    void Run(qbSettings& settings, bool final = true) const
    {
        // Load and Save share one object, and what they wrote is on disk once it is destroyed at
        // the end of this method. Callers can therefore open the file again straight after a run.
        auto config = Open();
        settings.Load(config.get());
        settings.Save(config.get(), final);
    }

    // Reads through a config object of its own, so it sees what is on disk and not what another
    // open object still holds in memory. A missing key is recorded as a failure and gives an empty
    // string, and the test goes on.
    wxString ReadRaw(const wxString& key) const
    {
        auto config = Open();
        wxString value;
        EXPECT_TRUE(config->Read(key, &value)) << key;
        return value;
    }

    // The entry is on disk when this returns, because the config object is destroyed here.
    void WriteRaw(const wxString& key, const wxString& value) const
    {
        auto config = Open();
        config->Write(key, value);
    }

    // The order of these members matters: they are constructed from top to bottom, and both
    // overrides take their value from m_dir. Destruction runs the other way, so the overrides end
    // before the folder object does.
    TempDir m_dir;
    EnvOverride m_home;
    EnvOverride m_xdg;
    wxString m_file;
};

// One row of the key tables. A null defaultText means that the default is not compared, only that
// the key exists. The otherText must never be null and must come through a load and a final save
// unchanged. That is why Misc/RunningProgram has "0" in both places: a load sets it to 1 and the
// final save puts 0 back.
struct KeyCase
{
    // A config path of group and entry: Misc/Verbosity is the line Verbosity= below the heading
    // [Misc].
    const char* key;
    const char* defaultText; // as written by a first run
    const char* otherText;   // a value a user could have stored
};

// Keys of the main table whose default does not depend on the system, with the
// text each is stored as.
const KeyCase kMainKeys[] = {
    {"General/AutoSave", "1", "0"},
    {"General/AutoSaveInterval", "5", "12"},
    {"Misc/UseExternalDriveForData", "0", "1"},
    {"Misc/PersistExternalDriveBetweenSessions", "0", "1"},
    {"Misc/Verbosity", "1", "3"},
    {"Misc/CompressionLevel", "-1", "9"},
    {"Misc/SortErrors", "0", "2"},
    {"Misc/InspectorType", "", "Grid"},
    {"Files/LastFile", "", "/tmp/last.quobe"},
    {"Files/DocumentDir", "", "/tmp/docs"},
    {"Files/ExportDir", "", "/tmp/export"},
    {"Files/HtmlHelpAppCommand", "", "hhc"},
    {"Files/MobiGenCommand", "kindlegen", "/opt/kindlegen"},
    {"Files/CalibreDir", "", "/opt/calibre"},
    {"Files/ImageMagickCommand", "", "convert"},
    {"Files/InkscapeCommand", "", "inkscape"},
    {"Files/CustomSVGConversionCommand", "", "rsvg-convert %s"},
    {"Files/SVGConversionMethod", "ImageMagick", "Inkscape"},
    {"Files/WebSearchCommand", "", "https://search.example/?q=$TEXT$"},
    {"Files/LastEpubCheckVersion", "4.2.6", "4.2.6"},
    {"Files/LastWMF2SVGVersion", "0.9.6", "0.9.6"},
    {"Files/DocxConverterCmd", "", "pandoc"},
    {"Files/TemplateFilename", "", "/tmp/template.quobe"},
    {"Files/RecentStylesheetTemplates", "", "/a/one.qss|/b/two.qss"},
    {"Files/RecentProjectTemplates", "", "/a/one.quobe|/b/two.quobe"},
    {"Files/ImageBrowserPath", "", "/tmp/pictures"},
    {"Files/FontSubstitutionTableName", "", "Fonts A"},
    {"Files/FontSubstitutionTableNameFileImport", "", "Fonts B"},
    {"Files/GlobalClipLibraryFile", "", "/tmp/Global Clips.qcc"},
    {"Search/MatchCase", "0", "1"},
    {"Search/MatchWholeWord", "0", "1"},
    {"AdvancedFind/ShowMore", "0", "1"},
    {"AdvancedFind/ShowPresets", "0", "1"},
    {"AdvancedFind/ShowPresetsDetails", "0", "1"},
    {"AdvancedFind/MatchCase", "0", "1"},
    {"AdvancedFind/MatchWholeWord", "0", "1"},
    {"AdvancedFind/MatchRegEx", "0", "1"},
    {"AdvancedFind/MatchAccents", "1", "0"},
    {"AdvancedFind/PromptForNextDocument", "1", "0"},
    {"AdvancedFind/X", "-1", "-1"},
    {"AdvancedFind/Y", "-1", "-1"},
    {"Misc/CustomCheckingLibraries", "", "checks.lua"},
    {"Misc/CustomCheckingHistory", "", "first^second"},
    {"Misc/CustomCheckingInCompile", "1", "0"},
    {"Misc/SpellCheckExceptionsMode", "0", "2"},
    {"Misc/SpellCheckNextDocumentPrompt", "1", "0"},
    {"Misc/ShowMultiHelp", "0", "1"},
    {"Misc/ShowMultiHelpOptions", "0", "1"},
    {"Misc/ToolBarSearchInHelp", "1", "0"},
    {"Inspector/ShowDocumentTitles", "0", "1"},
    {"Misc/FieldDisplayMode", "2", "1"},
    {"Misc/PreviousLanguage", "-1", "58"},
    {"Misc/ProjectUserName", "", "Ann"},
    {"Misc/GlobalUserName", "", "Ann Author"},
    {"Misc/UserInitials", "", "AA"},
    {"Misc/ProjectPublisher", "", "Press"},
    {"Misc/ProjectPublisherSite", "", "press.example"},
    {"Misc/FrameStatus", "1", "0"},
    {"Misc/PlayerFrameStatus", "1", "2"},
    {"Misc/BrowserFilterIndex", "0", "1"},
    {"Misc/ExportFilterIndex", "0", "2"},
    {"Misc/ImportFilterIndex", "0", "3"},
    {"Misc/QuickImportFilterIndex", "0", "4"},
    {"Misc/ShowToolTips", "1", "0"},
    {"Misc/ShowEditorHighlighting", "0", "1"},
    {"Misc/PreviewFloatingObjects", "1", "0"},
    {"Misc/KindleGenerationMode", "0", "2"},
    {"Misc/AutomaticSpellChecking", "0", "1"},
    {"Misc/AutomaticSpellCheckingImmediateUpdate", "0", "1"},
    {"Misc/LastDocument", "", "/tmp/last document"},
    {"Misc/UseDocumentDirForQuickConvert", "0", "1"},
    {"Misc/LoadLastDocument", "1", "0"},
    {"Misc/AutoBackup", "1", "0"},
    {"Misc/FileLocking", "1", "0"},
    {"Misc/AutoCompact", "0", "1"},
    {"Misc/AutoCompactSaves", "50", "20"},
    {"Misc/UseNavigatorControls", "1", "0"},
    {"Misc/NavigatorThumbwheelFriction", "10", "4"},
    {"Misc/NavigatorThumbwheelLineSpeed", "0", "3"},
    {"Misc/NavigatorReverseWheelDirection", "0", "1"},
    {"Pinboard/AutoSave", "1", "0"},
    {"Pinboard/AutoSaveDuration", "5", "7"},
    {"Misc/PrintSize", "12", "14"},
    {"Misc/ShowWelcomeDialog", "1", "0"},
    {"Misc/ShowNewProjectWizard", "1", "0"},
    {"Misc/ShowExportWizard", "1", "0"},
    {"Misc/UseTemplate", "0", "1"},
    {"Misc/UseMultipleWindows", "0", "1"},
    {"Misc/OpenLastDocument", "1", "0"},
    {"Misc/RestoreDocumentPosition", "1", "0"},
    {"Misc/ImageTypePreference", "PNG", "JPG"},
    {"Misc/UseRichText", "1", "0"},
    {"Misc/SaveFileHistories", "1", "0"},
    {"Misc/ShowBrowserAsTab", "1", "0"},
    {"Misc/LinkDialogMatchStrength", "1", "3"},
    {"Misc/LinkDialogShowContext", "1", "0"},
    {"Misc/LinkDialogPage", "0", "2"},
    {"Misc/LinkDialogSearchForSelection", "1", "0"},
    {"Misc/ClearLogWindowBeforeBatchCompile", "1", "0"},
    {"Misc/BatchBuildConfigs", "", "Epub,Kindle"},
    {"Misc/BatchBuildApplyData", "0", "1"},
    {"Misc/BatchBuildDataFilename", "", "/tmp/data.csv"},
    {"Misc/BatchBuildFieldSeparator", "", ";"},
    {"Misc/BatchBuildStringTableName", "", "Strings"},
    {"Misc/BatchBuildStringTableIsGlobal", "0", "1"},
    {"Misc/BatchBuildVariables", "", "A=1"},
    {"Misc/CurrentURLCharacterStyle", "URL", "Link"},
    {"Misc/CurrentURLAlwaysUseSelection", "0", "1"},
    {"Misc/LastSequenceCategory", "Illustration", "Table"},
    {"Spelling/DictionaryLanguage", "English (United Kingdom)", "Deutsch (Deutschland)"},
    {"Spelling/DictionarySearchPath", nullptr, "/tmp/dictionaries"},
    {"Speech/Speed", "50", "60"},
    {"Speech/Volume", "50", "70"},
    {"Speech/Pitch", "50", "40"},
    {"Speech/Engine", "eSpeak", "Cepstral"},
    {"Speech/Voice", "", "en"},
    {"Speech/VoiceVariant", "", "m3"},
    {"Speech/TestText", "Testing text to speech settings.", "Hello"},
    {"MP3/UseMP3Encoding", "1", "0"},
    {"MP3/LamePath", "", "/usr/bin/lame"},
    {"MP3/BitRate", "128", "192"},
    {"Windows/Perspective", "", "layout2|name=a"},
    {"Windows/ShowOrganizer", "1", "0"},
    {"Windows/ShowControlPanel", "1", "0"},
    {"Windows/OrganizerWidth", "230", "250"},
    {"Windows/OrganizerHeight", "-1", "300"},
    {"Windows/ControlPanelHeight", "-1", "200"},
    {"Windows/HelpWindowWidth", "500", "450"},
    {"Windows/ShowLogWindow", "0", "1"},
    {"Windows/ShowErrorWindow", "0", "1"},
    {"Windows/LogWindowWidth", "300", "310"},
    {"Windows/LogWindowHeight", "150", "160"},
    {"Windows/ErrorWindowWidth", "300", "320"},
    {"Windows/ErrorWindowHeight", "150", "170"},
    {"Windows/EditorPaletteWindowWidth", "315", "330"},
    {"Windows/EditorPaletteWindowHeight", "150", "180"},
    {"Windows/ShowEditorPalette", "1", "0"},
    {"Windows/ShowEditorPaletteStyleDescription", "1", "0"},
    {"Windows/EditorPaletteTabIndex", "1", "0"},
    {"Windows/FixedLayoutPaletteWindowWidth", "315", "340"},
    {"Windows/FixedLayoutPaletteWindowHeight", "150", "190"},
    {"Windows/ShowFixedLayoutPalette", "1", "0"},
    {"Windows/StoryboardPaletteWindowWidth", "315", "350"},
    {"Windows/StoryboardPaletteWindowHeight", "150", "200"},
    {"Windows/StoryboardCardEditorWidth", "200", "210"},
    {"Windows/StoryboardCardEditorHeight", "180", "190"},
    {"Windows/StoryboardCardEditorFloatingX", "0", "5"},
    {"Windows/StoryboardCardEditorFloatingY", "0", "6"},
    {"Windows/StoryboardCardEditorFloatingWidth", "350", "360"},
    {"Windows/StoryboardCardEditorFloatingHeight", "300", "310"},
    {"Windows/StoryboardCardEditorIsFloating", "0", "1"},
    {"Windows/ShowStoryboardPalette", "1", "0"},
    {"Windows/ShowStoryboardCardTypes", "1", "0"},
    {"Windows/ShowStoryboardCardEditor", "0", "1"},
    {"Windows/EditStoryboardCardInPlace", "0", "1"},
    {"Windows/RestrictEditorWidth", "1", "0"},
    {"Windows/MaxEditorWidth", "800", "900"},
    {"Windows/MinDesktopWidth", "600", "640"},
    {"Windows/MinDesktopHeight", "280", "300"},
    {"Windows/ShowSplashScreen", "1", "0"},
    {"Windows/SmallToolbar", "1", "0"},
    {"Windows/ShowWelcomeWindow", "1", "0"},
    {"Windows/ProjectPropertiesWindowX", "-1", "-1"},
    {"Windows/ProjectPropertiesWindowY", "-1", "-1"},
    {"Windows/ProjectPropertiesWindowWidth", "-1", "-1"},
    {"Windows/ProjectPropertiesWindowHeight", "-1", "-1"},
    {"Windows/ImageBrowserX", "-1", "-1"},
    {"Windows/ImageBrowserY", "-1", "-1"},
    {"Windows/ImageBrowserWidth", "500", "520"},
    {"Windows/ImageBrowserHeight", "400", "420"},
    {"Windows/PlayerWindowX", "-1", "-1"},
    {"Windows/PlayerWindowY", "-1", "-1"},
    {"Windows/PlayerWindowWidth", "800", "820"},
    {"Windows/PlayerWindowHeight", "500", "520"},
    {"Windows/ShortcutWindowX", "-1", "-1"},
    {"Windows/ShortcutWindowY", "-1", "-1"},
    {"Windows/RichTextEditorDialogWidth", "-1", "500"},
    {"Windows/RichTextEditorDialogHeight", "-1", "400"},
    {"Theme/UsePanelColour", "0", "1"},
    {"Theme/PanelColour", nullptr, "ABCDEF"},
    {"Style/EditorBackgroundStyle", "Colour", "Tiled"},
    {"Style/EditorBackgroundColour", "818181", "102030"},
    {"Style/UseCustomEditorForegroundColour", "0", "1"},
    {"Style/UseCustomEditorBackgroundColour", "0", "1"},
    {"Style/CustomEditorForegroundColour", "000000", "112233"},
    {"Style/CustomEditorBackgroundColour", "FFFFFF", "445566"},
    {"Style/EditorMargin", "10", "20"},
    {"Style/EditorCentreCaret", "0", "1"},
    {"Pinboard/ShapeWidth", "200", "220"},
    {"Pinboard/ShapeHeight", "200", "230"},
    {"Pinboard/BackgroundStyle", "Bitmap", "Colour"},
    {"Pinboard/BackgroundBitmap", "", "/tmp/board.png"},
    {"Pinboard/ShapeBackgroundStyle", "Colour", "Bitmap"},
    {"Pinboard/ShapeBackgroundBitmap", "", "/tmp/note.png"},
    {"Pinboard/BackgroundColour", "5A94DE", "010203"},
    {"Pinboard/ShapeBackgroundColour", "FDFF65", "040506"},
    {"Misc/LastUsedVersion", "31305", "31305"},
    {"Misc/RunningProgram", "0", "0"},
};

// Keys a load writes when the store has neither an entry nor a group of the name.
const KeyCase kSeededKeys[] = {
    {"Aesthetics/ScrapsFont", "12,74,90,90,0,", "10,74,90,92,0,Serif"},
    {"General/UseToolTips", "1", "0"},
    {"General/ViewMultipleProjects", "0", "1"},
    {"General/ExtraButtonSpace", "0", "4"},
    {"General/CleanUpIntermediateFiles", "1", "0"},
    {"General/EditInTempFolderPattern", "*Google Drive*|*G:*|*Dropbox*|*OneDrive*|*iCloud*|*Amazon Drive*",
     "*X*"},
    {"Misc/MaxImportedImageWidth", "800", "600"},
    {"Misc/CBZImportSort", "4", "1"},
    {"Misc/QuickConvertSplitStyles", "Heading 1*", "Title*"},
    {"Misc/ApplyPresetsAfterImport", "(none)", "Preset"},
    {"Prompts/DeleteDocument", "1", "0"},
    {"EpubImport/EpubImportCreateParentDocument", "0", "1"},
    {"Names/UserNames", "", "Ann"},
    {"Search/SearchIgnoreCase", "1", "0"},
    {"General/TimerMinutes", "15", "25"},
    {"Windows/SlideshowWidth", "500", "640"},
    {"Windows/HelpDialogWidth", "840", "900"},
    {"Windows/HelpDialogX", "-1", "30"},
    {"Inspector/AllDocuments", "1", "0"},
};

// Lets an expected list be written inside an expectation. Two wxArrayString objects are equal only
// with the same strings in the same order, so comparisons against it check the order too.
wxArrayString Strings(std::initializer_list<wxString> items)
{
    wxArrayString strings;
    for (const wxString& item : items)
        strings.Add(item);
    return strings;
}

// Calls the function for the rows of both tables, so a key added to either one is covered by the
// first run test and by the read back test without further work. The callbacks put c.key into
// their messages, because a failure would not tell which row it came from.
template <class Function> void ForEachKey(Function function)
{
    for (const KeyCase& c : kMainKeys)
        function(c);
    for (const KeyCase& c : kSeededKeys)
        function(c);
}

// No settings file exists when this starts, so everything found afterwards was written by one load
// and one final save.
TEST_F(SettingsStoreTest, FirstRunWritesEveryKeyWithItsDefault)
{
    {
        qbSettings settings;
        Run(settings);
    }
    auto config = Open();
    ForEachKey([&](const KeyCase& c) {
        wxString value;
        EXPECT_TRUE(config->Read(c.key, &value)) << c.key;
        // Rows without a default text, such as Theme/PanelColour, only have to exist after the
        // first run.
        if (c.defaultText) {
            EXPECT_EQ(value, wxString(c.defaultText)) << c.key;
        }
    });
}

// Stores the second text of every row, runs once and expects the same texts back. Neighbouring
// keys often have different texts, such as 310 for LogWindowWidth and 320 for ErrorWindowWidth, so
// a key that is read or written under the other's name shows up.
TEST_F(SettingsStoreTest, EveryKeyIsReadBackUnderItsOwnName)
{
    {
        auto config = Open();
        ForEachKey([&](const KeyCase& c) { config->Write(c.key, wxString(c.otherText)); });
        // The stored versions match the installed tools, so the commands count.
        config->Write(wxS("Files/EpubCheckCommand"), wxS("epubcheck"));
        config->Write(wxS("Files/WMF2SVGCommand"), wxS("wmf2svg"));
        // The first field of a stored font is its point size, so the 14 here is the number
        // expected from GetPointSize below.
        config->Write(wxS("Pinboard/ShapeFont"), wxS("14,74,90,92,1,Serif"));
    }
    {
        qbSettings settings;
        Run(settings);
        EXPECT_EQ(settings.m_epubCheckCommand, wxS("epubcheck"));
        EXPECT_EQ(settings.m_wmf2svgCommand, wxS("wmf2svg"));
        EXPECT_EQ(settings.m_pinboardProperties.m_shapeFont.GetPointSize(), 14);
    }
    auto config = Open();
    ForEachKey([&](const KeyCase& c) {
        wxString value;
        EXPECT_TRUE(config->Read(c.key, &value)) << c.key;
        // This text has been through a load and a save, so a value that either of them dropped,
        // clamped or wrote in another form fails here.
        EXPECT_EQ(value, wxString(c.otherText)) << c.key;
    });
}

// Saves a record that was filled in by hand and loads it into a second one. The values are picked
// for what could go wrong in the text form: letters outside ASCII, spaces in paths, lists joined
// into one entry, colours and fonts.
TEST_F(SettingsStoreTest, SettingsOfOneRunAreThoseOfTheNext)
{
    // The folder has to exist, because a load drops saved folders that are gone, and the list
    // would then come back empty for another reason than the one tested.
    const wxString saved = m_dir.File(wxS("saved"));
    ASSERT_TRUE(wxFileName::Mkdir(saved));
    {
        qbSettings settings;
        settings.m_verbosity = 4;
        settings.m_globalUserName = wxS("Zoë Writer");
        settings.m_recentProjectTemplates = Strings({wxS("/a/b c.quobe"), wxS("/d/e.quobe")});
        settings.m_savedFolders = Strings({saved});
        settings.m_customCheckingHistory = Strings({wxS("one"), wxS("two")});
        settings.m_editorBackgroundColour = wxColour(1, 2, 3);
        settings.m_pinboardProperties.m_captionFont =
            wxFont(9, wxFONTFAMILY_SWISS, wxFONTSTYLE_ITALIC, wxFONTWEIGHT_BOLD);
        // The literal holds a backslash followed by the letters "tab" and, right after them, a
        // real tab character. Both have to survive the escaping in the file without being taken
        // for each other.
        settings.m_lastFile = wxS("C:\\Books\\tab\there.quobe");
        auto config = Open();
        settings.Save(config.get(), true);
    }
    qbSettings next;
    auto config = Open();
    next.Load(config.get());
    EXPECT_EQ(next.m_verbosity, 4);
    EXPECT_EQ(next.m_globalUserName, wxS("Zoë Writer"));
    EXPECT_EQ(next.m_recentProjectTemplates, Strings({wxS("/a/b c.quobe"), wxS("/d/e.quobe")}));
    EXPECT_EQ(next.m_savedFolders, Strings({saved}));
    EXPECT_EQ(next.m_customCheckingHistory, Strings({wxS("one"), wxS("two")}));
    EXPECT_EQ(next.m_editorBackgroundColour, wxColour(1, 2, 3));
    EXPECT_EQ(next.m_pinboardProperties.m_captionFont.GetPointSize(), 9);
    EXPECT_EQ(next.m_pinboardProperties.m_captionFont.GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_EQ(next.m_lastFile, wxS("C:\\Books\\tab\there.quobe"));
    // The file already holds settings, so this load must not be taken for the start of a new
    // configuration.
    EXPECT_FALSE(next.m_newConfiguration);
    // The save above was a final one, so no running marker is left for this load to find.
    EXPECT_FALSE(qbGetAppValues().m_previousRunEndedAbnormally);
}

// A load also writes to the store, so loading again starts from a changed file. The result must
// still be that of a single load.
TEST_F(SettingsStoreTest, LoadingTwiceGivesWhatLoadingOnceGave)
{
    WriteRaw(wxS("Misc/Verbosity"), wxS("3"));
    qbSettings once;
    qbSettings twice;
    {
        auto config = Open();
        once.Load(config.get());
    }
    // Clears the shared flag between the two records. The marker in the file is another matter: it
    // stays set, because the first record was never given a final save.
    qbGetAppValues().m_previousRunEndedAbnormally = false;
    {
        auto config = Open();
        twice.Load(config.get());
        // The same record and the same config object are used again on purpose. A folder that was
        // expanded or joined a second time would differ from the one in the record that was loaded
        // once.
        twice.Load(config.get());
    }
    EXPECT_EQ(twice.m_verbosity, 3);
    // The second load sees the running marker the first one set.
    EXPECT_EQ(twice.m_documentFolder, once.m_documentFolder);
    EXPECT_EQ(twice.m_dictionarySearchPath, once.m_dictionarySearchPath);
}

TEST_F(SettingsStoreTest, NumbersDoNotDependOnTheLocale)
{
    // Stays in force to the end of the test, so it covers the writing as well as the reading.
    quobe::test::DecimalCommaLocale locale;
    ASSERT_TRUE(locale.IsActive()) << quobe::test::DecimalCommaLocale::MissingMessage();
    {
        qbSettings settings;
        // Run loads before it saves, yet this number reaches the file: a load leaves a member
        // alone when the store has no entry for it. Five digits are enough for a locale with a
        // thousands separator to show itself, as in 12.345.
        settings.m_autoCompactSaves = 12345;
        settings.m_compressionLevel = -1;
        Run(settings);
    }
    // The file is read as plain bytes, because reading it through wxFileConfig would only show
    // that the reader understands what the writer wrote.
    const std::vector<unsigned char> bytes = quobe::test::ReadBytes(m_file);
    const std::string text(bytes.begin(), bytes.end());
    // The line end is part of the searched text, so a number followed by further characters does
    // not match.
    EXPECT_NE(text.find("AutoCompactSaves=12345\n"), std::string::npos);
    EXPECT_NE(text.find("CompressionLevel=-1\n"), std::string::npos);
    EXPECT_NE(text.find("ShapeFont=10,74,90,90,0,"), std::string::npos);
    qbSettings next;
    auto config = Open();
    next.Load(config.get());
    EXPECT_EQ(next.m_autoCompactSaves, 12345);
}

// One damaged file. The content is a vector and not a C string because it may contain zero bytes,
// as the generated garbage does from its first byte on.
struct DamagedCase
{
    const char* name;
    std::vector<unsigned char> bytes;
};

TEST_F(SettingsStoreTest, DamagedFilesGiveTheDefaults)
{
    std::vector<unsigned char> garbage;
    // Gives the same bytes in every run. The factor is odd, so any 256 steps in a row pass through
    // all 256 byte values, starting 0, 239, 222, and the 4096 bytes repeat that cycle 16 times.
    for (int n = 0; n < 4096; n++)
        garbage.push_back(static_cast<unsigned char>((n * 7919) % 256));
    // The cases break the file at different levels: no structure at all, a group heading that is
    // never closed, values that are not whole numbers, a number of twenty digits that does not fit
    // into 64 bits, and a last line without a value.
    const DamagedCase cases[] = {
        {"binary garbage", garbage},
        {"truncated group", quobe::test::Ascii("[Misc\nVerbosity=")},
        {"number that is not one", quobe::test::Ascii("[Misc]\nVerbosity=1,5\nPrintSize=twelve\n")},
        {"number out of range", quobe::test::Ascii("[Misc]\nVerbosity=99999999999999999999\n")},
        {"no line end", quobe::test::Ascii("[Misc]\nVerbosity")},
    };
    for (const DamagedCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(quobe::test::WriteBytes(m_file, c.bytes));
        qbSettings settings;
        Run(settings);
        EXPECT_EQ(settings.m_verbosity, 1);
        EXPECT_EQ(settings.m_printSize, 12);
        // The run has saved over the damaged file, so it is removed before the next case. The
        // removal has to succeed, which also shows that the run left a file at this path.
        ASSERT_TRUE(wxRemoveFile(m_file));
    }
}

// When the settings file exists but cannot be read, the program has to say so, go on with its
// defaults and leave what is there untouched.
TEST_F(SettingsStoreTest, UnreadableFileGivesAWarningAndTheDefaults)
{
    struct Case
    {
        const char* name;
        bool directory;
    };
    const Case cases[] = {{"a folder in its place", true}, {"no permission", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.directory) {
            ASSERT_TRUE(wxFileName::Mkdir(m_file));
        } else {
            // The stored 3 differs from the default 1, so the check of m_verbosity shows whether
            // the file was read after all.
            ASSERT_TRUE(quobe::test::WriteBytes(m_file, quobe::test::Ascii("[Misc]\nVerbosity=3\n")));
            chmod(m_file.fn_str(), 0);
            // Removing the permissions does not stop a process that runs as root. The file is then
            // still readable, so the case is cleaned up and skipped.
            if (access(m_file.fn_str(), R_OK) == 0) {
                wxRemoveFile(m_file);
                continue; // running with rights that ignore permissions
            }
        }
        wxString warning;
        {
            // Collects the text of all log messages in one string. It holds only a pointer, so
            // that string has to live longer than this target.
            struct Capture : wxLog
            {
                wxString* text;
                explicit Capture(wxString* t) : text(t) {}
                void DoLogTextAtLevel(wxLogLevel, const wxString& message) override { *text += message; }
            };
            // SetActiveTarget returns the target used so far without deleting it. It has to be
            // kept, since it is put back below.
            wxLog* previous = wxLog::SetActiveTarget(new Capture(&warning));
            qbSettings settings;
            Run(settings);
            EXPECT_EQ(settings.m_verbosity, 1);
            // Putting the former target back returns the capturing one, which belongs to this test
            // and is deleted here. From this point on messages no longer go to the captured text.
            delete wxLog::SetActiveTarget(previous);
        }
        EXPECT_TRUE(warning.Contains(wxS("Sorry, the settings file"))) << warning;
        if (c.directory) {
            EXPECT_TRUE(wxDirExists(m_file));
            // Only an empty folder can be removed this way, so success also means that the save
            // put nothing inside it.
            ASSERT_TRUE(wxFileName::Rmdir(m_file));
        } else {
            // The file has to be made readable again before its bytes can be compared. They must
            // be the original ones, because a save that replaced them with defaults would lose
            // settings the user may still recover.
            chmod(m_file.fn_str(), 0600);
            EXPECT_EQ(quobe::test::ReadBytes(m_file), quobe::test::Ascii("[Misc]\nVerbosity=3\n"));
            wxRemoveFile(m_file);
        }
    }
}

TEST_F(SettingsStoreTest, UserConfigurationLivesInTheConfigurationFolder)
{
    // XDG_CONFIG_HOME points to the folder "config" in the temporary folder. The second argument
    // becomes a folder below it and the first one the file name with .conf added.
    EXPECT_EQ(GetUserConfigFile(wxS("Quobe3"), wxS("Vantelle Software")),
              m_dir.File(wxS("config/Vantelle Software/Quobe3.conf")));
    {
        // The test creates none of these folders itself, so opening or saving the configuration
        // has to do it.
        std::unique_ptr<wxFileConfig> config(OpenUserConfig(wxS("Quobe3"), wxS("Vantelle Software")));
        qbSettings settings;
        settings.Load(config.get());
        settings.Save(config.get(), true);
    }
    EXPECT_TRUE(wxFileExists(m_dir.File(wxS("config/Vantelle Software/Quobe3.conf"))));
    // A relative XDG_CONFIG_HOME is ignored, as the XDG convention asks, and the folder falls back
    // to .config below HOME, which the fixture has set to the temporary folder.
    EnvOverride relative(wxS("XDG_CONFIG_HOME"), wxS("relative/folder"));
    EXPECT_EQ(GetUserConfigFolder(), m_dir.File(wxS(".config")));
}

// Misc/RunningProgram is 1 while the program runs and 0 after a final save. A load that finds 1
// therefore knows that the run before it did not end properly.
TEST_F(SettingsStoreTest, RunningMarkerReportsAnAbnormalEnd)
{
    {
        qbSettings settings;
        auto config = Open();
        settings.Load(config.get());
        // ReadRaw opens the file separately while config is still open, so finding 1 here means
        // that the load wrote the marker to disk at once. If it waited for a later save, a run
        // that crashed would leave no trace.
        EXPECT_EQ(ReadRaw(wxS("Misc/RunningProgram")), wxS("1"));
        EXPECT_FALSE(qbGetAppValues().m_previousRunEndedAbnormally);
        // The run ends without its final save.
        settings.Save(config.get(), false);
    }
    qbSettings next;
    // The load in this run finds the 1 left behind and reports it. The final save then writes 0,
    // which is why the marker is checked again at the end of the test.
    Run(next);
    EXPECT_TRUE(qbGetAppValues().m_previousRunEndedAbnormally);
    EXPECT_TRUE(qbGetAppValues().m_automaticLoadingDisabled);
    // Only that start is without the reopening: the setting stays on for the clean exit to keep.
    EXPECT_TRUE(next.m_loadLastDocument);
    EXPECT_EQ(ReadRaw(wxS("Misc/LoadLastDocument")), wxS("1"));
    EXPECT_EQ(ReadRaw(wxS("Misc/RunningProgram")), wxS("0"));
}

// Covers when a stored EpubCheck command is kept and when the default takes its place, depending
// on the stored version and on the archive named after -jar.
TEST_F(SettingsStoreTest, ToolCommandsFollowTheirVersion)
{
    // The file only has to exist for these cases, so two bytes are enough.
    const wxString archive = m_dir.File(wxS("own.jar"));
    ASSERT_TRUE(quobe::test::WriteBytes(archive, quobe::test::Ascii("PK")));
    struct Case
    {
        const char* name;
        const char* version;
        wxString command;
        wxString expected;
    };
    const wxString defaultCommand = qbSettings::GetDefaultEpubCheckCommand();
    // An older version gives the default command even though its archive exists. With the version
    // 4.2.6 a command is kept unless it is empty or names a missing archive below $APPDIR$. A
    // command without an archive name has nothing to look for and stays as it is.
    const Case cases[] = {
        {"older version", "4.1.0", wxS("java -jar \"") + archive + wxS("\""), defaultCommand},
        {"archive exists", "4.2.6", wxS("java -jar \"") + archive + wxS("\""),
         wxS("java -jar \"") + archive + wxS("\"")},
        // The user's own archive stays even when it is gone: running it then says what is missing.
        {"own archive missing", "4.2.6", wxS("java -jar /nowhere/x.jar"), wxS("java -jar /nowhere/x.jar")},
        {"program folder archive missing", "4.2.6", wxS("java -jar \"$APPDIR$/gone-4.2.6/epubcheck.jar\""),
         defaultCommand},
        {"no archive", "4.2.6", wxS("epubcheck-wrapper --strict"), wxS("epubcheck-wrapper --strict")},
        {"only blanks after -jar", "4.2.6", wxS("java -jar   "), wxS("java -jar   ")},
        {"empty", "4.2.6", wxS(""), defaultCommand},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // Both keys are written anew for each case and flushed at the end of this block, so
            // the load below reads them from the file and nothing carries over from the case
            // before.
            auto config = Open();
            config->Write(wxS("Files/LastEpubCheckVersion"), wxString(c.version));
            config->Write(wxS("Files/EpubCheckCommand"), c.command);
        }
        qbSettings settings;
        auto config = Open();
        settings.Load(config.get());
        EXPECT_EQ(settings.m_epubCheckCommand, c.expected);
    }
}

// The numbered SavedFolder entries are read from 0 upwards until a number is missing, and a later
// save has to clear the entries that are no longer in the list.
TEST_F(SettingsStoreTest, SavedFoldersStopAtTheFirstGapAndDropWhatIsGone)
{
    // All five folders exist, so an entry that goes missing from the list below was not dropped
    // because its folder is gone.
    for (int n = 0; n < 5; n++)
        ASSERT_TRUE(wxFileName::Mkdir(m_dir.File(wxString::Format(wxS("f%d"), n))));
    {
        auto config = Open();
        config->Write(wxS("Files/SavedFolder0"), m_dir.File(wxS("f0")));
        // Names the same folder as entry 0, and the loaded list must hold it only once.
        config->Write(wxS("Files/SavedFolder1"), m_dir.File(wxS("f0")));
        // Number 2 is left out, so reading stops there and the entries 3 and 4 are not reached,
        // though their folders exist.
        config->Write(wxS("Files/SavedFolder3"), m_dir.File(wxS("f3")));
        config->Write(wxS("Files/SavedFolder4"), m_dir.File(wxS("f4")));
    }
    qbSettings settings;
    {
        auto config = Open();
        settings.Load(config.get());
    }
    EXPECT_EQ(settings.m_savedFolders, Strings({m_dir.File(wxS("f0"))}));
    {
        auto config = Open();
        settings.Save(config.get(), true);
    }
    // Entries beyond the list are not left behind to come back later.
    auto config = Open();
    // Entry 1 was the duplicate and entry 3 lay behind the gap. The saved list holds a single
    // folder, so only SavedFolder0 has a place in the file.
    EXPECT_FALSE(config->HasEntry(wxS("Files/SavedFolder1")));
    EXPECT_FALSE(config->HasEntry(wxS("Files/SavedFolder3")));
}

// Settings kept under older names are moved to their new keys during a load, but only where the
// new key does not exist yet.
TEST_F(SettingsStoreTest, FormerAdvancedSettingsMoveOnce)
{
    {
        auto config = Open();
        config->Write(wxS("AdvancedSettings/Spell-check exceptions mode"), wxS("Global only"));
        config->Write(wxS("AdvancedSettings/Spell-check next document prompt"), 0L);
        config->Write(wxS("AdvancedSettings/Custom compile messages"), wxS("mine.lua"));
        // This new key exists before the load and disagrees with its old counterpart, which holds
        // 0. The stored 1 has to win.
        config->Write(wxS("Misc/SpellCheckNextDocumentPrompt"), 1L);
    }
    qbSettings settings;
    {
        // Only a load happens here and no save, so the old entries that are missing from the file
        // below were removed by the load itself.
        auto config = Open();
        settings.Load(config.get());
    }
    // The old entry held words and the new member holds a number: "Global only" becomes 2.
    EXPECT_EQ(settings.m_spellCheckExceptionsMode, 2);
    EXPECT_EQ(settings.m_customCheckingLibraries, wxS("mine.lua"));
    // The new entry was there already: the old one is neither read nor removed.
    EXPECT_TRUE(settings.m_spellCheckNextDocumentPrompt);
    auto config = Open();
    EXPECT_FALSE(config->HasEntry(wxS("AdvancedSettings/Spell-check exceptions mode")));
    EXPECT_FALSE(config->HasEntry(wxS("AdvancedSettings/Custom compile messages")));
    EXPECT_TRUE(config->HasEntry(wxS("AdvancedSettings/Spell-check next document prompt")));
}

// Seeding fills in keys that are missing and must not replace a stored value or collide with a
// group of the same name.
TEST_F(SettingsStoreTest, SeedingKeepsWhatTheStoreHolds)
{
    {
        auto config = Open();
        // The seeded default is 1, so a 0 that is still there after the run shows that the user's
        // choice was kept.
        config->Write(wxS("General/CleanUpIntermediateFiles"), 0L);
        // The longer path makes HelpDialogWidth a group. An entry of that name must then not be
        // seeded, although no such entry exists.
        config->Write(wxS("Windows/HelpDialogWidth/Inner"), 1L);
    }
    {
        qbSettings settings;
        Run(settings);
    }
    auto config = Open();
    EXPECT_EQ(ReadRaw(wxS("General/CleanUpIntermediateFiles")), wxS("0"));
    EXPECT_FALSE(config->HasEntry(wxS("Windows/HelpDialogWidth")));
}

TEST_F(SettingsStoreTest, DialogRectanglesNeedTheirKeys)
{
    {
        auto config = Open();
        // X, Y and Width are stored but Height is not. This dialog takes its rectangle only as a
        // whole, so the three given numbers are ignored and all four stay -1.
        config->Write(wxS("Windows/HTMLObjectDialogX"), 10L);
        config->Write(wxS("Windows/HTMLObjectDialogY"), 20L);
        config->Write(wxS("Windows/HTMLObjectDialogWidth"), 300L);
        // This dialog follows another rule: the width is used on its own, and the parts that are
        // not stored stay -1, which gives the rectangle -1, -1, 500, -1.
        config->Write(wxS("Windows/RichTextEditorDialogWidth"), 500L);
        // Together with the mode 0 in the next entry this older switch gives a generation mode of
        // 1. It remains in the file after the run.
        config->Write(wxS("Misc/UseCalibreForMobipocket"), 1L);
        config->Write(wxS("Misc/KindleGenerationMode"), 0L);
    }
    qbSettings settings;
    Run(settings);
    EXPECT_EQ(wxRichTextHTMLPropertiesDialog::GetRememberedRect(), wxRect(-1, -1, -1, -1));
    EXPECT_EQ(qbGetAppValues().m_richTextEditorDialogRect, wxRect(-1, -1, 500, -1));
    EXPECT_EQ(settings.m_kindleGenerationMode, 1);
    // A rectangle never applied is not saved either.
    EXPECT_FALSE(Open()->HasEntry(wxS("Windows/HTMLObjectDialogHeight")));
    EXPECT_EQ(ReadRaw(wxS("Misc/UseCalibreForMobipocket")), wxS("1"));
}

// Copying a record takes over its settings but not its find settings. An assigned record keeps the
// search history it had, and a newly constructed copy starts with an empty one.
TEST_F(SettingsStoreTest, CopiesKeepTheirOwnFindSettings)
{
    qbSettings source;
    source.m_verbosity = 7;
    source.m_findSettings.m_searchHistory.Add(wxS("needle"));
    qbSettings target;
    target.m_findSettings.m_searchHistory.Add(wxS("own"));
    target = source;
    EXPECT_EQ(target.m_verbosity, 7);
    EXPECT_EQ(target.m_findSettings.m_searchHistory, Strings({wxS("own")}));
    const qbSettings copy(source);
    EXPECT_EQ(copy.m_verbosity, 7);
    EXPECT_TRUE(copy.m_findSettings.m_searchHistory.empty());
}

// The function is tested on text alone, and none of the drives named here has to exist.
TEST(PortablePathsTest, PathsOnTheDriveAreStoredWithoutItsMountPoint)
{
    struct Case
    {
        const char* path;
        const char* drive;
        const char* stored;
    };
    // The drive may be given with or without a slash at its end. An empty drive or the root folder
    // strips nothing. The path with %DOCUMENTFOLDER% below the drive stays complete, because its
    // shortened form would begin with the placeholder, and ResolveDrivePath leaves such a path
    // alone instead of putting it back on the drive.
    const Case cases[] = {
        {"/media/anna/QUOBE/Books/a.quobe", "/media/anna/QUOBE", "Books/a.quobe"},
        {"/media/anna/QUOBE/Books/a.quobe", "/media/anna/QUOBE/", "Books/a.quobe"},
        {"/home/anna/Books/a.quobe", "/media/anna/QUOBE", "/home/anna/Books/a.quobe"},
        // A mount point is a whole folder, and letter case tells folders apart here.
        {"/media/anna/QUOBE2/a.quobe", "/media/anna/QUOBE", "/media/anna/QUOBE2/a.quobe"},
        {"/media/anna/quobe/a.quobe", "/media/anna/QUOBE", "/media/anna/quobe/a.quobe"},
        {"/media/anna/QUOBE/%DOCUMENTFOLDER%/x", "/media/anna/QUOBE", "/media/anna/QUOBE/%DOCUMENTFOLDER%/x"},
        {"Books/a.quobe", "/media/anna/QUOBE", "Books/a.quobe"},
        {"", "/media/anna/QUOBE", ""},
        {"/home/anna/a.quobe", "", "/home/anna/a.quobe"},
        {"/home/anna/a.quobe", "/", "/home/anna/a.quobe"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wxString(c.stored), MakePathRelativeToDrive(c.path, c.drive))
            << c.path << " on " << c.drive;
}

TEST(PortablePathsTest, StoredPathsFollowTheDriveToItsNewMountPoint)
{
    quobe::test::TempDir drive;
    // This folder has to be real, because the last case depends on the difference between a bare
    // name that exists on the drive and one that does not.
    ASSERT_TRUE(wxMkdir(drive.File("Books")));
    // The current field is the mount point of this run and last is that of an earlier one. Either
    // may be empty.
    struct Case
    {
        wxString path;
        wxString current;
        wxString last;
        wxString expected;
    };
    // A relative path is joined to the current mount point, or to the last one when there is no
    // current one. A full path below the last mount point has that part exchanged, so
    // /media/anna/QUOBE/Images/bg.png becomes /media/bob/QUOBE/Images/bg.png. Paths elsewhere stay
    // as they are, as does QUOBE2, which merely begins with the same letters.
    const Case cases[] = {
        {"Books/a.quobe", "/media/bob/QUOBE", "/media/anna/QUOBE", "/media/bob/QUOBE/Books/a.quobe"},
        {"/media/anna/QUOBE/Images/bg.png", "/media/bob/QUOBE", "/media/anna/QUOBE",
         "/media/bob/QUOBE/Images/bg.png"},
        {"Books/a.quobe", "", "/media/anna/QUOBE", "/media/anna/QUOBE/Books/a.quobe"},
        {"/home/anna/a.quobe", "/media/bob/QUOBE", "/media/anna/QUOBE", "/home/anna/a.quobe"},
        {"/media/anna/QUOBE2/a", "/media/bob/QUOBE", "/media/anna/QUOBE", "/media/anna/QUOBE2/a"},
        {"%DOCUMENTFOLDER%/x", "/media/bob/QUOBE", "/media/anna/QUOBE", "%DOCUMENTFOLDER%/x"},
        {"/home/user/book.quobe", "", "", "/home/user/book.quobe"},
        // Not running from a drive, nothing changes; forward slashes stay forward slashes.
        {"Books/a.quobe", "", "", "Books/a.quobe"},
        // A program found on the search path stays a bare name; a folder on the drive does not.
        {"ebook-convert", drive.Path(), "/media/anna/QUOBE", "ebook-convert"},
        {"Books", drive.Path(), "/media/anna/QUOBE", drive.File("Books")},
    };
    for (const Case& c : cases) {
        // The path is changed in place, so the call gets a copy, and c.path is still there in its
        // stored form for the failure message.
        wxString path(c.path);
        // True is expected for every case, including those whose path does not change, so the
        // result does not tell whether anything was replaced.
        EXPECT_TRUE(ResolveDrivePath(path, c.current, c.last));
        EXPECT_EQ(c.expected, path) << c.path;
    }
}

TEST(PortablePathsTest, TheFileHistoryLoadsInItsStoredOrderWithoutMissingFiles)
{
    quobe::test::TempDir folder;
    const wxString one = folder.File("one.quobe");
    const wxString three = folder.File("three.quobe");
    // The temporary wxFFile closes at the end of the statement, so the files are complete on disk
    // before the first load looks for them.
    for (const wxString& path : {one, three})
        wxFFile(path, "w").Write("x");
    // Runs one load on the given entries and returns two things: the history in its final order,
    // and the text that the key file2 holds afterwards, which shows whether the load changed the
    // store.
    const auto load = [&](const std::vector<wxString>& stored, const wxString& current,
                          const wxString& last) {
        // Kept in memory only: every load starts from what it is given.
        wxStringInputStream nothing(wxString{});
        wxFileConfig config(nothing);
        // The keys count from 1, so stored[1] becomes file2. An empty string writes no key at all,
        // which is how a caller makes a gap.
        for (size_t i = 0; i < stored.size(); ++i)
            if (!stored[i].empty())
                config.Write(wxString::Format("file%d", int(i + 1)), stored[i]);
        wxFileHistory history;
        LoadFileHistory(history, config, current, last);
        std::vector<wxString> loaded;
        for (size_t i = 0; i < history.GetCount(); ++i)
            loaded.push_back(history.GetHistoryFile(i));
        wxString rewritten;
        // The string stays empty when there is no file2.
        config.Read("file2", &rewritten);
        return std::make_pair(loaded, rewritten);
    };

    // The entry in the middle names a file that is gone. It is skipped, and the one after it is
    // still loaded. The extra parentheses keep the comma in the braces from splitting the macro
    // argument.
    EXPECT_EQ((std::vector<wxString>{one, three}),
              load({one, folder.File("gone.quobe"), three}, "", "").first);
    // Here file2 is missing as a key, and that ends the list, so file3 is not read even though its
    // file exists.
    EXPECT_EQ((std::vector<wxString>{one}), load({one, "", three}, "", "").first);
    // From a drive now mounted elsewhere, a file of the old mount point is found on the new one.
    const auto moved = load({one, "/media/anna/QUOBE/three.quobe"}, folder.Path(), "/media/anna/QUOBE");
    EXPECT_EQ((std::vector<wxString>{one, three}), moved.first);
    // The store is updated as well: file2 now holds the path on the new mount point instead of the
    // old one.
    EXPECT_EQ(three, moved.second);
}

} // namespace
