/*
 * Checks the advanced settings: typed, named properties with defaults, categories and choices,
 * kept in a document inside the settings object. Values go in and out through typed getters and
 * setters, and LoadConfig and SaveConfig carry them to and from a configuration group. Some
 * settings also reach outside the record: the extra find symbols are pushed to the global
 * application values and to the find dialogs. The tests share those globals, so the fixture resets
 * them around each test and sets the data folder before the defaults are made. Other tests cover
 * file locations, placeholders, system defaults and copying entries between configurations.
 */
#include "app/settings/ConfigFiles.h"
#include "app/settings/qbAppValues.h"
#include "app/settings/qbSettings.h"
#include "richtextutils/wxRichTextAdvancedFindDialogHelper.h"

#include "EnvOverride.h"
#include "support/DecimalCommaLocale.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/sstream.h>
#include <wx/utils.h>

#include <memory>

namespace {

using quobe::test::EnvOverride;
using quobe::test::TempDir;

// Gives each test a settings record with its defaults filled in, a temporary folder in place of
// the home folder, and fresh global application values.
class AdvancedSettingsTest : public testing::Test
{
protected:
    AdvancedSettingsTest() : m_home(wxS("HOME"), m_dir.Path())
    {
        // The order matters: the reset would wipe a data folder set earlier, and
        // InitialiseDefaults derives paths from that folder, among them the clip library file and
        // the dictionary search path.
        qbGetAppValues() = qbAppValues();
        qbGetAppValues().m_userDataFolder = m_dir.File(wxS("data"));
        m_settings.InitialiseDefaults();
    }
    // The application values are global to the process, so a folder or symbol list left here would
    // leak into later tests.
    ~AdvancedSettingsTest() override { qbGetAppValues() = qbAppValues(); }

    // A configuration held in memory, filled from the text of a settings file.
    static std::unique_ptr<wxFileConfig> ConfigFrom(const wxString& text)
    {
        // wxFileConfig reads the whole stream in its constructor, so the local stream may end with
        // this function. No file is attached to the result.
        wxStringInputStream stream(text);
        auto config = std::make_unique<wxFileConfig>(stream);
        // Without this, reading a value would replace references such as $NAME by environment
        // variables, and the text would no longer be what the test supplied.
        config->SetExpandEnvVars(false);
        return config;
    }

    // Members are built in the order of declaration. The folder must stay ahead of m_home, whose
    // constructor takes its path.
    TempDir m_dir;
    EnvOverride m_home;
    qbSettings m_settings;
};

TEST_F(AdvancedSettingsTest, DefaultsOfEachTypeAndCategory)
{
    // Type names are those of wxVariant, and values are compared as text: a true bool reads "1"
    // and the double 4.0 reads "4". An empty value means the setting is defined but blank, which
    // differs from not being found.
    const struct
    {
        const char* name;
        const char* type;
        const char* value;
        const char* category;
    } cases[] = {
        {"Custom display scale", "string", "1.0", "Display"},
        {"Display scaling", "bool", "1", "Display"},
        {"Style control width", "long", "160", "Toolbars"},
        {"Font substitution table", "string", "(none)", "Fonts"},
        {"Thumbnail image size", "long", "80", "Dialogs"},
        {"Compress projects", "bool", "1", "Options"},
        {"Caret width", "long", "2", "Options"},
        {"Lexicon alphabets", "string",
         "ipa,x-sampa,x-microsoft-sapi,x-microsoft-ups,apple,cerevoice-rp,cerevoice-sc,cepstral,espeak",
         "Options"},
        {"Large images warning threshold", "double", "4", "Warnings"},
        {"Blank paragraphs warning threshold", "long", "20", "Warnings"},
        {"Default language", "string", "", "Metadata defaults"},
        {"Temporary folder", "string", "", "Locations"},
        {"Distribution site", "string", "", "Locations"},
    };
    const tlProperties& list = m_settings.GetAdvancedSettings().GetProperties();
    for (const auto& c : cases) {
        // The lookup is asserted rather than expected, since the lines below use the pointer. The
        // name is streamed so that a failure tells which row it came from.
        const tlProperty* property = list.FindProperty(c.name);
        ASSERT_NE(property, nullptr) << c.name;
        EXPECT_EQ(property->GetValue().GetType(), c.type) << c.name;
        EXPECT_EQ(property->GetValueAsString(), wxString::FromUTF8(c.value)) << c.name;
        EXPECT_EQ(property->GetCategory(), c.category) << c.name;
        EXPECT_EQ(property->GetFlags(), 0) << c.name;
    }
    // The first and the last definition, in the order the preferences show them.
    EXPECT_EQ(list.GetNth(0)->GetName(), "Custom display scale");
    // GetNth counts from zero, so the last definition stands at the count less one. A setting
    // appended to the defaults has to be reflected here.
    EXPECT_EQ(list.GetNth(static_cast<int>(list.GetCount()) - 1)->GetName(), "MathJax script");
    EXPECT_EQ(list.FindProperty(wxS("Scale bitmaps"))->GetEditorKind(), "choice");
    EXPECT_EQ(list.FindProperty(wxS("Scale bitmaps"))->GetChoices().size(), 4u);
    EXPECT_TRUE(list.FindProperty(wxS("Custom display scale"))->GetHelp().EndsWith(wxS("KB0196.")));
}

TEST_F(AdvancedSettingsTest, TypedGettersAndTheirFallBacks)
{
    EXPECT_EQ(m_settings.GetAdvancedSettingLong(wxS("Caret width")), 2);
    EXPECT_TRUE(m_settings.GetAdvancedSettingBool(wxS("Compress projects")));
    EXPECT_DOUBLE_EQ(m_settings.GetAdvancedSettingDouble(wxS("Large images warning threshold")), 4.0);
    EXPECT_EQ(m_settings.GetAdvancedSettingString(wxS("Kindlegen locale")), "en");
    // Names are exact and case-sensitive.
    EXPECT_FALSE(m_settings.GetAdvancedSettingBool(wxS("compress projects")));
    // An undefined name is no error: each getter answers with the empty value of its type, which
    // is 0, 0.0, an empty string or false. A caller cannot tell that from a stored value of the
    // same kind.
    EXPECT_EQ(m_settings.GetAdvancedSettingLong(wxS("No such setting")), 0);
    EXPECT_DOUBLE_EQ(m_settings.GetAdvancedSettingDouble(wxS("No such setting")), 0.0);
    EXPECT_EQ(m_settings.GetAdvancedSettingString(wxS("No such setting")), "");

    // Setting an undefined name creates it at the end.
    const size_t count = m_settings.GetAdvancedSettings().GetProperties().GetCount();
    // The setter decides the type of the property it creates, so the bool getter below finds a
    // real bool. Two new names raise the count by exactly two.
    m_settings.SetAdvancedSettingString(wxS("Brand new"), wxS("value"));
    m_settings.SetAdvancedSettingBool(wxS("Brand new switch"), true);
    EXPECT_EQ(m_settings.GetAdvancedSettings().GetProperties().GetCount(), count + 2);
    EXPECT_EQ(m_settings.GetAdvancedSettingString(wxS("Brand new")), "value");
    EXPECT_TRUE(m_settings.GetAdvancedSettingBool(wxS("Brand new switch")));
    m_settings.SetAdvancedSettingBool(wxS("Compress projects"), false);
    EXPECT_FALSE(m_settings.GetAdvancedSettingBool(wxS("Compress projects")));
}

TEST_F(AdvancedSettingsTest, ComputedChoiceListsAreKeptAsTheSettingsChoices)
{
    // For these two settings GetChoices works the list out when asked, and also stores it in the
    // property. Both lists begin with "(none)", so they have an entry even where nothing else is
    // found.
    qbAdvancedSettingsDocument& document = m_settings.GetAdvancedSettings();
    for (const wxChar* name : {wxS("Font substitution table"), wxS("HTML preview command")}) {
        tlProperty* property = document.GetProperties().FindProperty(name);
        ASSERT_NE(property, nullptr) << name;
        const wxArrayString choices = document.GetChoices(&document.GetData(), property);
        ASSERT_FALSE(choices.empty()) << name;
        EXPECT_EQ(choices[0], "(none)") << name;
        EXPECT_EQ(property->GetChoices(), choices) << name;
    }
    // A setting with a fixed list takes the same call, which then returns the five choices given
    // at its definition.
    tlProperty* scale = document.GetProperties().FindProperty(wxS("Custom display scale"));
    EXPECT_EQ(document.GetChoices(&document.GetData(), scale), scale->GetChoices());
    EXPECT_EQ(scale->GetChoices().size(), 5u);
}

TEST_F(AdvancedSettingsTest, RedefiningKeepsTheValue)
{
    // Defining a name again replaces the help but not the value: "Ann Writer" survives the empty
    // default passed in the second definition. This is what lets InitialiseDefaults run over
    // settings already loaded.
    m_settings.SetAdvancedSettingString(wxS("Default author"), wxS("Ann Writer"));
    m_settings.AddAdvancedSetting(wxS("Default author"), "", wxS("Another help"));
    EXPECT_EQ(m_settings.GetAdvancedSettingString(wxS("Default author")), "Ann Writer");
    EXPECT_EQ(m_settings.GetAdvancedSettings().GetProperties().FindProperty(wxS("Default author"))->GetHelp(),
              "Another help");
}

TEST_F(AdvancedSettingsTest, StoredInTheirGroupAndReadBackWithTheirTypes)
{
    // One setting of each type is changed, so that all four conversions to text and back are
    // exercised.
    m_settings.SetAdvancedSettingBool(wxS("Cache documents"), true);
    m_settings.GetAdvancedSettings().GetProperties().SetDouble(wxS("Large images warning threshold"), 2.5);
    m_settings.GetAdvancedSettings().GetProperties().SetLong(wxS("Caret width"), 7);
    m_settings.SetAdvancedSettingString(wxS("Default publisher"), wxS("Small Press"));

    auto config = ConfigFrom(wxString());
    {
        // A decimal comma in the locale must not reach the stored text.
        quobe::test::DecimalCommaLocale locale;
        // The locale object lives only in this block, so the saving alone runs under the decimal
        // comma. Formatting that followed the locale would write 2,5 instead of 2.5.
        m_settings.GetAdvancedSettings().SaveConfig(config.get(), wxS("AdvancedSettings"));
    }
    // Read as a string, not as a number, to see the very characters stored.
    EXPECT_EQ(config->Read(wxS("AdvancedSettings/Large images warning threshold"), wxString()), "2.5");
    EXPECT_EQ(config->ReadLong(wxS("AdvancedSettings/Caret width"), 0), 7);
    EXPECT_TRUE(config->ReadBool(wxS("AdvancedSettings/Cache documents"), false));

    // The defaults come first because loading fills in settings that are already defined and gives
    // each the type of its definition. The expected values can then have come only from the
    // configuration.
    qbSettings next;
    next.InitialiseDefaults();
    ASSERT_TRUE(next.GetAdvancedSettings().LoadConfig(config.get(), wxS("AdvancedSettings")));
    EXPECT_TRUE(next.GetAdvancedSettingBool(wxS("Cache documents")));
    EXPECT_DOUBLE_EQ(next.GetAdvancedSettingDouble(wxS("Large images warning threshold")), 2.5);
    EXPECT_EQ(next.GetAdvancedSettingLong(wxS("Caret width")), 7);
    EXPECT_EQ(next.GetAdvancedSettingString(wxS("Default publisher")), "Small Press");
}

TEST_F(AdvancedSettingsTest, LoadingKeepsDefaultsForBadAbsentAndUnknownEntries)
{
    // Each line is a different case: a word where a number belongs, a decimal comma, a name that
    // is not defined, and a valid number. The maximum number of open tabs is left out on purpose,
    // to show that an absent entry keeps its default.
    auto config = ConfigFrom(wxS("[AdvancedSettings]\n"
                                 "Caret width=wide\n"
                                 "Large images warning threshold=1,5\n"
                                 "No such setting=1\n"
                                 "Thumbnail image size=120\n"));
    const size_t count = m_settings.GetAdvancedSettings().GetProperties().GetCount();
    m_settings.GetAdvancedSettings().LoadConfig(config.get(), wxS("AdvancedSettings"));
    EXPECT_EQ(m_settings.GetAdvancedSettingLong(wxS("Caret width")), 2);
    // Either decimal mark is read.
    EXPECT_DOUBLE_EQ(m_settings.GetAdvancedSettingDouble(wxS("Large images warning threshold")), 1.5);
    EXPECT_EQ(m_settings.GetAdvancedSettingLong(wxS("Thumbnail image size")), 120);
    EXPECT_FALSE(m_settings.GetAdvancedSettingBool(wxS("No such setting")));
    // An unknown entry in the file adds no property, unlike calling a setter with an unknown name.
    EXPECT_EQ(m_settings.GetAdvancedSettings().GetProperties().GetCount(), count);
    EXPECT_EQ(m_settings.GetAdvancedSettingLong(wxS("Maximum number of open tabs")), 40);
}

TEST_F(AdvancedSettingsTest, CustomDisplayScaleIsCheckedWhenChanged)
{
    // Numbers above 0.2 and up to 10 are accepted: 0.2 falls back to "1" while 0.21 stays, and 10
    // stays while 10.5 falls back. "(auto)" is allowed too. An accepted entry keeps its spelling,
    // so "1,5" is not rewritten with a point.
    const struct
    {
        const char* entered;
        const char* kept;
    } cases[] = {
        {"0.2", "1"},         {"0.21", "0.21"}, {"10", "10"},   {"10.5", "1"},
        {"(auto)", "(auto)"}, {"big", "1"},     {"1,5", "1,5"}, {"-2", "1"},
    };
    tlProperty* property =
        m_settings.GetAdvancedSettings().GetProperties().FindProperty(wxS("Custom display scale"));
    ASSERT_NE(property, nullptr);
    for (const auto& c : cases) {
        // GetValue returns a reference, so this stores the entry as an editor would.
        // PropertyChanged then judges the value already in the property and corrects it in place.
        property->GetValue() = wxString(c.entered);
        m_settings.GetAdvancedSettings().GetData().PropertyChanged(property, property->GetValue(), true);
        EXPECT_EQ(property->GetValue().GetString(), c.kept) << c.entered;
    }
}

TEST_F(AdvancedSettingsTest, ExtraFindSymbolsAreSplitIntoNamesAndSymbols)
{
    // Entries are separated by bars and trimmed. The first gives "Em Dash" and "~{8212}", the
    // second has no colon and is dropped, and the third gives "Space" with an empty symbol, which
    // still counts. Names and symbols are parallel lists, so both must end up with two elements.
    qbSettings::SetExtraFindSymbols(wxS("Em Dash:~{8212}| No colon here |Space: "));
    // A reference, so the checks further down see what each later call stores.
    const qbAppValues& values = qbGetAppValues();
    ASSERT_EQ(values.m_extraFindSymbolNames.size(), 2u);
    ASSERT_EQ(values.m_extraFindSymbols.size(), 2u);
    EXPECT_EQ(values.m_extraFindSymbolNames[0], "Em Dash");
    EXPECT_EQ(values.m_extraFindSymbols[0], "~{8212}");
    EXPECT_EQ(values.m_extraFindSymbolNames[1], "Space");
    EXPECT_EQ(values.m_extraFindSymbols[1], "");
    // The find dialogs' menus offer the same.
    const AdvancedFindExtraSymbols& menuSymbols = wxRichTextAdvancedFindDialogHelperBase::GetClassExtraSymbols();
    EXPECT_EQ(menuSymbols.m_labels, values.m_extraFindSymbolNames);
    EXPECT_EQ(menuSymbols.m_values, values.m_extraFindSymbols);

    // A symbol may itself hold a colon: only the first one separates.
    qbSettings::SetExtraFindSymbols(wxS("Ratio:a:b"));
    EXPECT_EQ(values.m_extraFindSymbols[0], "a:b");
    // An empty text replaces the former list instead of leaving it, in the application values and
    // in the dialogs alike.
    qbSettings::SetExtraFindSymbols(wxString());
    EXPECT_TRUE(values.m_extraFindSymbolNames.empty());
    EXPECT_TRUE(values.m_extraFindSymbols.empty());
    EXPECT_TRUE(wxRichTextAdvancedFindDialogHelperBase::GetClassExtraSymbols().m_labels.empty());
}

TEST_F(AdvancedSettingsTest, CopiesAreDeepAndLeadBackToThemselves)
{
    // Changing the copy must not show in the original, whose author stays empty.
    qbSettings copy(m_settings);
    copy.SetAdvancedSettingString(wxS("Default author"), wxS("Copy"));
    EXPECT_EQ(m_settings.GetAdvancedSettingString(wxS("Default author")), "");
    // The document's data points back to its document. A memberwise copy would leave that pointer
    // on the source, and it would dangle once the source was gone.
    EXPECT_EQ(copy.GetAdvancedSettings().GetData().GetDocument(), &copy.GetAdvancedSettings());

    // This record never had its defaults made, so all the properties counted below came through
    // the assignment.
    qbSettings assigned;
    assigned = copy;
    EXPECT_EQ(assigned.GetAdvancedSettingString(wxS("Default author")), "Copy");
    EXPECT_EQ(assigned.GetAdvancedSettings().GetData().GetDocument(), &assigned.GetAdvancedSettings());
    EXPECT_EQ(assigned.GetAdvancedSettings().GetProperties().GetCount(),
              copy.GetAdvancedSettings().GetProperties().GetCount());
}

TEST_F(AdvancedSettingsTest, SettingsStoreRoundTripCarriesAdvancedSettings)
{
    const wxString file = m_dir.File(wxS("settings.cnf"));
    {
        // Leaving the block deletes the configuration, and wxFileConfig writes out unsaved changes
        // when it is destroyed. The file is therefore complete before it is opened again below.
        std::unique_ptr<wxFileConfig> config(OpenSettingsFile(file));
        m_settings.SetAdvancedSettingBool(wxS("Compress projects"), false);
        m_settings.SetAdvancedSettingString(wxS("Extra find and replace symbols"), wxS("Dash:-"));
        m_settings.Save(config.get(), true);
    }
    // As with LoadConfig, the settings must be defined before Load can fill them.
    qbSettings next;
    next.InitialiseDefaults();
    std::unique_ptr<wxFileConfig> config(OpenSettingsFile(file));
    next.Load(config.get());
    EXPECT_FALSE(next.GetAdvancedSettingBool(wxS("Compress projects")));
    // The record's own flag follows the setting at load; the find symbols are pushed.
    EXPECT_FALSE(next.m_compressProjects);
    ASSERT_EQ(qbGetAppValues().m_extraFindSymbolNames.size(), 1u);
    EXPECT_EQ(qbGetAppValues().m_extraFindSymbols[0], "-");
}

TEST_F(AdvancedSettingsTest, DataFilesLiveInTheUserDataFolder)
{
    // The expected paths use a forward slash, and the four folder getters return their path
    // without a trailing separator.
    const wxString folder = m_dir.File(wxS("data")) + wxS("/");
    // The getters are static, so plain function pointers serve and no settings object is needed:
    // they depend on the global data folder alone.
    const struct
    {
        wxString (*getter)();
        const char* name;
    } cases[] = {
        {&qbSettings::GetUserTemplatesFolder, "Templates"},
        {&qbSettings::GetBackgroundsFolder, "Backgrounds"},
        {&qbSettings::GetDefaultDictionaryFolder, "Dictionaries"},
        {&qbSettings::GetAlphabetsFolder, "Alphabets"},
        {&qbSettings::GetShortcutsFile, "shortcuts.dat"},
        {&qbSettings::GetHighlightingFile, "highlighting.dat"},
        {&qbSettings::GetSearchHistoryFile, "search.dat"},
        {&qbSettings::GetTagSettingsFile, "tagsettings.dat"},
        {&qbSettings::GetDeviceProfilesFile, "deviceprofiles.dat"},
        {&qbSettings::GetGlobalFindPresetsFile, "globalfindpresets.qfpresets"},
        {&qbSettings::GetGlobalClipLibraryFile, "Global Clips.qcc"},
        {&qbSettings::GetDefaultTableGalleryFile, "Default Gallery.tablegallery"},
        {&qbSettings::GetPageSizesFile, "pagesizes.dat"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.getter(), folder + c.name) << c.name;
    // Nothing is created by asking.
    EXPECT_FALSE(wxDirExists(m_dir.File(wxS("data"))));
    // Built anew on each call: a moved data folder shows at once.
    qbGetAppValues().m_userDataFolder = m_dir.File(wxS("elsewhere"));
    EXPECT_EQ(qbSettings::GetShortcutsFile(), m_dir.File(wxS("elsewhere/shortcuts.dat")));
}

TEST_F(AdvancedSettingsTest, DictionarySearchPathAndPlaceholders)
{
    // This record skips InitialiseDefaults, so its fields hold only what the test puts there.
    qbSettings settings;
    // The installed dictionaries' folder goes first, followed by a semicolon and the user's own
    // path. With that path empty, the result ends in the bare semicolon.
    settings.m_dictionarySearchPath.clear();
    EXPECT_TRUE(settings.GetDictionarySearchPath().EndsWith(wxS("Dictionaries;")));
    EXPECT_EQ(m_settings.GetDictionarySearchPath(), qbSettings::GetInstalledDictionaryFolder() + wxS(";") +
                                                        qbSettings::GetDefaultDictionaryFolder());

    // Without an application the program folder is empty: only the placeholders go.
    EXPECT_EQ(qbSettings::ExpandAppDir(wxS("$APPDIR$/a %APPDIR%/b $appdir$")), "/a /b $appdir$");

    // Each occurrence of the placeholder is replaced, not just the first, and the match is
    // case-sensitive: the lower-case one at the end comes through unchanged.
    settings.m_documentFolder = wxS("%DOCUMENTFOLDER%/x;%DOCUMENTFOLDER%/y;%documentfolder%");
    const wxString folder = settings.GetDocumentFolder();
    EXPECT_FALSE(folder.Contains(wxS("%DOCUMENTFOLDER%")));
    EXPECT_TRUE(folder.EndsWith(wxS("/y;%documentfolder%"))) << folder;
}

TEST_F(AdvancedSettingsTest, SystemDefaultsFillOnlyWhatIsEmpty)
{
    // The actual name depends on the account running the test, so only its presence and the
    // agreement of both fields can be checked.
    EXPECT_EQ(m_settings.m_globalUserName, m_settings.m_projectUserName);
    EXPECT_FALSE(m_settings.m_globalUserName.empty());
    EXPECT_TRUE(m_settings.m_documentFolder.EndsWith(wxS("Quobe Documents")));
    // The image browser starts in the document folder, so that folder has to be settled before
    // this default is derived from it.
    EXPECT_EQ(m_settings.m_imageBrowserPath, m_settings.m_documentFolder);
    EXPECT_EQ(m_settings.m_globalClipLibraryFile, qbSettings::GetGlobalClipLibraryFile());
    EXPECT_EQ(m_settings.m_dictionarySearchPath, qbSettings::GetDefaultDictionaryFolder());
    EXPECT_EQ(m_settings.m_imageBrowserRect, wxRect(-1, -1, -1, -1));
    EXPECT_EQ(m_settings.m_imageBrowserSash, 180);
    EXPECT_EQ(m_settings.m_chmContentsLanguage, 2057);
    EXPECT_TRUE(m_settings.m_webSearchCommand.Contains(wxS("$TEXT$")));
    EXPECT_EQ(m_settings.m_promptSettings.GetNames().size(), 14u);

    qbSettings named;
    // The initials take the first character of each word in upper case: ann gives A, writer gives
    // W and 3rd gives 3. The double space adds nothing, and the word in quotes is passed over,
    // which leaves "AW3".
    named.m_globalUserName = wxS("ann  'quoted' writer 3rd");
    // Initials are made only when the field is empty, so it is cleared first. The second round
    // below shows the other side: "XY" is kept.
    named.m_userInitials.clear();
    named.InitialiseDefaults();
    EXPECT_EQ(named.m_userInitials, "AW3");
    named.m_userInitials = wxS("XY");
    named.InitialiseDefaults();
    EXPECT_EQ(named.m_userInitials, "XY");
    // Defining twice leaves one setting of each name.
    EXPECT_EQ(named.GetAdvancedSettings().GetProperties().GetCount(),
              m_settings.GetAdvancedSettings().GetProperties().GetCount());
    // The prompts, like the advanced settings, are not doubled by a second call.
    EXPECT_EQ(named.m_promptSettings.GetNames().size(), 14u);
}

TEST_F(AdvancedSettingsTest, EarlierConfigurationEntriesAreCopiedGroupByGroup)
{
    // The source holds entries at three depths: outside any group, directly in a group, and in a
    // group within a group. Only those directly in a top-level group are copied.
    auto source = ConfigFrom(wxS("TopLevel=1\n"
                                 "[Misc]\nGlobalUserName=Ann\nLastUsedVersion=21000\n"
                                 "[AdvancedSettings]\nCaret width=4\n"
                                 "[Misc/Deeper]\nHidden=1\n"));
    // One entry here clashes with the source and one exists only here. The first is overwritten
    // with "Ann", the second stays.
    auto target = ConfigFrom(wxS("[Misc]\nGlobalUserName=Old\nKept=yes\n"));
    CopyConfigEntries(source.get(), target.get());
    EXPECT_EQ(target->Read(wxS("Misc/GlobalUserName"), wxString()), "Ann");
    EXPECT_EQ(target->Read(wxS("Misc/Kept"), wxString()), "yes");
    EXPECT_EQ(target->ReadLong(wxS("AdvancedSettings/Caret width"), 0), 4);
    EXPECT_FALSE(target->HasEntry(wxS("TopLevel")));
    EXPECT_FALSE(target->HasEntry(wxS("Misc/Deeper/Hidden")));
    // The source is left as it was.
    EXPECT_TRUE(source->HasEntry(wxS("Misc/Deeper/Hidden")));
    // Walking the groups moves the configuration's current path. It must be back at the root, or
    // the caller's later relative reads would look in the wrong group.
    EXPECT_TRUE(source->GetPath().empty()) << source->GetPath();
}

} // namespace
