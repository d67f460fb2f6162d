/*
 * Exercises the project's build support end to end on small inputs: which configuration and style
 * sheet a build uses, where the book file goes, which messages are shown, how text and images are
 * prepared, and how the document tree is walked. Tests derived from the fixture work on its
 * in-memory m_project, while those that need no stored project make their own objects. Answers
 * that come from the application are supplied by a qbProjectAppServices override, which
 * ServicesScope installs globally for one test and takes out again. Most tests run a table of
 * cases through one call, so a new rule usually means a new row.
 */
#include "InMemoryProject.h"

#include "framework/ProjectTestSupport.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsRootDocument.h"
#include "project/ProjectAppServices.h"
#include "project/ProjectBuildServices.h"
#include "project/qbProject.h"
#include "project/cdCoverDesign.h"
#include "richtextutils/wxRichTextLineNumberingSettings.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/paper.h>
#include <wx/richtext/richtextbuffer.h>

#include <memory>

namespace {

using quobe::test::NoteDocument;

// The separator as a string, so that expected paths can be joined with + and match on each
// platform.
const wxString kSep(wxFILE_SEP_PATH);

// Installs the given application answers for one test.
class ServicesScope
{
public:
    // The services object is passed by address, so declare it before the scope. Locals are
    // destroyed in reverse order, and the destructor then uninstalls it while it still exists. The
    // destructor installs null rather than what was there before, so scopes must not be nested.
    explicit ServicesScope(qbProjectAppServices& services) { qbProjectAppServices::Install(&services); }
    ~ServicesScope() { qbProjectAppServices::Install(nullptr); }
};

class BuildServicesTest : public quobe::test::InMemoryProjectTest
{
protected:
    // Returns the configuration as stored in the project, not the temporary passed in. Tests
    // compare this pointer with what the project hands back and change settings through it.
    qbBuildConfiguration* AddConfiguration(const wxString& name)
    {
        return m_project.GetProjectData().m_configurations.AddConfiguration(qbBuildConfiguration(name, ""));
    }
};

// Covers the stored index, selection by name and the preview choice, in that order, because each
// part starts from the index the one before it left.
TEST_F(BuildServicesTest, CurrentConfigurationFollowsTheStoredIndex)
{
    // With no configurations even index 0 has nothing to point at, so the answer is null.
    m_project.SetCurrentConfigurationIndex(0);
    EXPECT_EQ(nullptr, m_project.GetCurrentConfiguration());
    qbBuildConfiguration* first = AddConfiguration("Epub");
    qbBuildConfiguration* second = AddConfiguration("Kindle");
    // An index past the end falls back to the first configuration (2 and 40 both give Epub), but
    // -1 means no current configuration and gives null.
    const struct
    {
        int index;
        qbBuildConfiguration* expected;
    } cases[] = {{-1, nullptr}, {0, first}, {1, second}, {2, first}, {40, first}};
    for (const auto& c : cases) {
        m_project.SetCurrentConfigurationIndex(c.index);
        EXPECT_EQ(c.expected, m_project.GetCurrentConfiguration()) << c.index;
    }

    // Selecting by name returns the index found and makes it current, here moving it from the 40
    // left by the loop to 1. The name is case-sensitive: "kindle" returns -1 and leaves the index
    // at 1.
    EXPECT_EQ(1, m_project.SetCurrentConfiguration("Kindle"));
    EXPECT_EQ(1, m_project.GetCurrentConfigurationIndex());
    EXPECT_EQ(-1, m_project.SetCurrentConfiguration("kindle"));
    EXPECT_EQ(1, m_project.GetCurrentConfigurationIndex());

    // Until some configuration is marked for previews, the argument comes straight back, null
    // included. Once Kindle carries the mark, it wins over the Epub configuration passed in.
    EXPECT_EQ(first, m_project.GetPreviewConfiguration(first));
    EXPECT_EQ(nullptr, m_project.GetPreviewConfiguration(nullptr));
    second->SetBool("Use as preview configuration", true);
    EXPECT_EQ(second, m_project.GetPreviewConfiguration(first));
}

TEST_F(BuildServicesTest, ANewProjectBuildsWithTheDefaultConfiguration)
{
    m_project.OnNewProject();
    ASSERT_EQ(1, m_project.GetProjectData().m_configurations.GetCount());
    const qbBuildConfiguration* configuration = m_project.GetCurrentConfiguration();
    ASSERT_NE(nullptr, configuration);
    EXPECT_EQ("Default", configuration->GetName());
    // Checks the prefix alone, as the rest of the identifier is not a value the test can predict.
    EXPECT_TRUE(configuration->GetString("Identifier").StartsWith("urn:uuid:"));
    // Citations can be inserted and listed from the start.
    const wxRichTextBibInfo& bibliography = m_project.GetProjectData().m_bibInfo;
    ASSERT_EQ(1u, bibliography.GetDatabaseCount());
    EXPECT_EQ("Internal Database", bibliography.GetDatabase(0)->GetName());
    EXPECT_EQ(1u, bibliography.GetFormattingTemplates().GetCount());
    EXPECT_EQ("Default Formatting Template", bibliography.m_currentFormattingTemplate);
    // A project that already has configurations keeps them as they are.
    m_project.OnNewProject();
    EXPECT_EQ(1, m_project.GetProjectData().m_configurations.GetCount());
}

// The record a creator filled moves into the new project, and what it lacks is completed.
TEST_F(BuildServicesTest, ANewProjectTakesItsRecordAndGetsWhatTheRecordLacks)
{
    struct Case
    {
        const char* name;
        bool withCover;
        bool withSequences;
        bool grid;
    };
    // Both cases go through the same m_project, so the second pass also shows that applying a
    // record replaces the earlier one: there is still exactly one configuration afterwards, not
    // two.
    for (const Case& c : {Case{"bare record", false, false, false}, Case{"full record", true, true, true}}) {
        SCOPED_TRACE(c.name);
        qbQuobeProjectData source;
        source.m_basicInfo.SetTitle("Harbour Lights");
        source.m_configurations.AddConfiguration(qbBuildConfiguration("Kindle", ""));
        source.m_bibInfo = wxRichTextBibInfo();
        // Emptied in both cases. The full record then gets one definition back, so the later count
        // of exactly 1 shows that a list that is not empty is kept without additions, while the
        // empty one has to be filled.
        source.m_sequenceDefinitions.Clear();
        // The bare record has no speech profiles; the full one those every record starts with.
        if (!c.withSequences)
            source.m_speechProfiles.Clear();
        if (c.withSequences)
            source.m_sequenceDefinitions.Append(wxRichTextSequenceDefinition("Plate"));
        if (c.withCover) {
            cdCoverDesign design;
            design.SetName("Front");
            // One object is put into the design so that the test can tell whether the design's
            // contents arrive along with its name.
            design.AddObject(cdGraphicObject());
            source.m_coverDesigns.AddDesign(design);
        }
        source.m_snapToGrid = c.grid;
        source.m_showGrid = c.grid;
        // The size differs between the cases, so a value left over from the first pass would be
        // noticed in the second.
        source.m_gridSize = c.grid ? 17 : 5;
        source.m_restoreStandardStyles = c.grid;
        // Cleared just before the call, so that the check at the end of the pass shows that
        // applying the record does not itself mark the project as modified.
        m_project.SetModified(false);

        EXPECT_TRUE(m_project.ApplyNewProjectData(source));
        const qbQuobeProjectData& data = m_project.GetProjectData();
        EXPECT_EQ("Harbour Lights", data.m_basicInfo.GetTitle());
        ASSERT_EQ(1, data.m_configurations.GetCount());
        EXPECT_EQ("Kindle", data.m_configurations.GetItem(0)->GetName());
        EXPECT_EQ(1u, data.m_bibInfo.GetDatabaseCount());
        EXPECT_EQ("Default Formatting Template", data.m_bibInfo.m_currentFormattingTemplate);
        EXPECT_GE(data.m_tablesOfContents.GetCount(), 1u);
        EXPECT_GT(data.m_speechProfiles.GetCount(), 0u);
        // The profiles must refer to the project that now holds them, not to the source record
        // they came from, which goes away at the end of the pass.
        EXPECT_EQ(&m_project, data.m_speechProfiles.GetOwner());
        if (c.withSequences) {
            ASSERT_EQ(1u, data.m_sequenceDefinitions.GetCount());
        } else {
            EXPECT_GT(data.m_sequenceDefinitions.GetCount(), 0u);
        }
        if (c.withCover) {
            ASSERT_EQ(1u, data.m_coverDesigns.GetCount());
            EXPECT_EQ("Front", data.m_coverDesigns.GetItem(0)->GetName());
            EXPECT_EQ(1u, data.m_coverDesigns.GetItem(0)->GetObjectCount());
        }
        EXPECT_EQ(c.grid, data.m_snapToGrid);
        EXPECT_EQ(c.grid, data.m_showGrid);
        EXPECT_EQ(source.m_gridSize, data.m_gridSize);
        EXPECT_EQ(c.grid, data.m_restoreStandardStyles);
        // The source still inherits after the call while the project's regions do not, so
        // inheritance is switched off in the project's data without touching the caller's record.
        EXPECT_TRUE(source.m_regionSettings.GetTextRegion().m_inherit) << "a record's default";
        EXPECT_FALSE(data.m_regionSettings.GetTextRegion().m_inherit);
        EXPECT_FALSE(data.m_regionSettings.GetImageRegion().m_inherit);
        EXPECT_FALSE(m_project.IsModified());
    }
}

// The lookup goes in three steps: the name of the project's current configuration if this record
// has it, then the given index, then the first configuration.
TEST_F(BuildServicesTest, DataRecordPicksTheConfigurationForABuild)
{
    qbQuobeProjectData& data = m_project.GetProjectData();
    // A record without configurations has no first one to fall back on and gives null.
    EXPECT_EQ(nullptr, data.GetConfigurationFor(nullptr, -1));
    AddConfiguration("Epub");
    AddConfiguration("Kindle");
    AddConfiguration("Print");
    // A separate record, such as the properties dialog's copy, in another order.
    qbQuobeProjectData copy;
    copy.m_configurations.AddConfiguration(qbBuildConfiguration("Print", ""));
    copy.m_configurations.AddConfiguration(qbBuildConfiguration("Kindle", ""));

    // The project's current configuration is now Kindle. The copy holds Print at 0 and Kindle at
    // 1, so getting Kindle for index 0 proves that the name was used and the index ignored. With a
    // null project the index decides, and the out-of-range values -1 and 7 both end at Print, the
    // first.
    m_project.SetCurrentConfigurationIndex(1);
    EXPECT_EQ("Kindle", copy.GetConfigurationFor(&m_project, 0)->GetName());
    EXPECT_EQ("Print", copy.GetConfigurationFor(nullptr, 0)->GetName());
    EXPECT_EQ("Kindle", copy.GetConfigurationFor(nullptr, 1)->GetName());
    EXPECT_EQ("Print", copy.GetConfigurationFor(nullptr, -1)->GetName());
    EXPECT_EQ("Print", copy.GetConfigurationFor(nullptr, 7)->GetName());
    // The project's current configuration is not in the copy: the index decides.
    m_project.SetCurrentConfigurationIndex(0);
    EXPECT_EQ("Kindle", copy.GetConfigurationFor(&m_project, 1)->GetName());
    // The project has no current configuration and the index is out of range too, so the first
    // entry, Epub, is the last resort.
    m_project.SetCurrentConfigurationIndex(-1);
    EXPECT_EQ("Epub", data.GetConfigurationFor(&m_project, -1)->GetName());
}

// Runs from a project with no sheets to one with three, since looking for a sheet changes the
// project. Asking for the current sheet or the list, as done first, leaves it empty.
TEST_F(BuildServicesTest, StyleSheetsOfABuildFollowTheConfiguration)
{
    EXPECT_EQ(nullptr, m_project.GetCurrentStyleSheet());
    std::vector<wxRichTextStyleSheet*> listed;
    m_project.GetStyleSheets(listed);
    EXPECT_TRUE(listed.empty());

    // A project without sheets is given the default ones when a sheet is looked for.
    wxRichTextStyleSheet* found = m_project.FindStyleSheet("Print");
    ASSERT_TRUE(found);
    EXPECT_EQ("Default Style Sheet", found->GetName());
    EXPECT_EQ("Scraps Style Sheet", m_project.FindStyleSheet("Scraps Style Sheet")->GetName());

    wxStyleSheetDatabase& sheets = m_project.GetProjectData().m_styleSheets;
    wxRichTextStyleSheet print;
    print.SetName("Print");
    sheets.AddSheet(print);
    m_project.GetStyleSheets(listed);
    // The two sheets created by the search above come first, and the added one is last.
    ASSERT_EQ(3u, listed.size());
    EXPECT_EQ("Print", listed[2]->GetName());

    qbBuildConfiguration* a = AddConfiguration("A");
    qbBuildConfiguration* b = AddConfiguration("B");
    a->SetString("Style sheet", "Print");
    b->SetString("Style sheet", "Scraps Style Sheet");
    // A configuration set as the one being built wins over the current one. In the third row A is
    // current but B is building, giving B's sheet, and in the fourth B is current but A is
    // building, giving Print. With neither, the default sheet is used.
    const struct
    {
        const char* name;
        int current;
        qbBuildConfiguration* building;
        const char* sheet;
    } cases[] = {
        {"no configuration", -1, nullptr, "Default Style Sheet"},
        {"current configuration", 0, nullptr, "Print"},
        {"build in progress", 0, b, "Scraps Style Sheet"},
        {"sheet the project lacks", 1, a, "Print"},
    };
    for (const auto& c : cases) {
        m_project.SetCurrentConfigurationIndex(c.current);
        m_project.SetBuildConfiguration(c.building);
        ASSERT_TRUE(m_project.GetCurrentStyleSheet()) << c.name;
        EXPECT_EQ(c.sheet, m_project.GetCurrentStyleSheet()->GetName()) << c.name;
    }
    // A configuration may name a sheet that does not exist; the default sheet then takes its
    // place, so a build still has one.
    a->SetString("Style sheet", "Missing");
    m_project.SetBuildConfiguration(a);
    EXPECT_EQ("Default Style Sheet", m_project.GetCurrentStyleSheet()->GetName());
    m_project.SetBuildConfiguration(nullptr);
}

// Expansion repeats over its own result: %A% becomes %B%, which becomes Bee on the next pass. P
// and Q refer to each other and so never settle.
TEST(StringTableKeysTest, KeysExpandUntilNothingChanges)
{
    wxStringTable table("Book");
    table.SetString("A", "%B%");
    table.SetString("B", "Bee");
    table.SetString("EMPTY", "");
    table.SetString("P", "%Q%x");
    table.SetString("Q", "%P%");
    struct Case
    {
        const char* text;
        bool allowEmpty;
        const char* result;
    };
    // A key with an empty value and a key that does not exist are treated differently. The first
    // loses its percent signs and leaves its name, EMPTY, unless empty values are allowed, when it
    // vanishes. The second stays exactly as written. A lone percent sign, as in "50% off", is left
    // alone too.
    const Case cases[] = {
        {"", false, ""},
        {"no keys", false, "no keys"},
        {"%A% and %B%", false, "Bee and Bee"},
        {"[%EMPTY%]", false, "[EMPTY]"},
        {"[%EMPTY%]", true, "[]"},
        {"%UNKNOWN%", false, "%UNKNOWN%"},
        {"50% off %B%", false, "50% off Bee"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, qbProject::ExpandStringTableKeys(&table, c.text, c.allowEmpty)) << c.text;

    // Values that name each other grow on every pass; the expansion still ends.
    const wxString ring = qbProject::ExpandStringTableKeys(&table, "%P%", false);
    // Each round trip adds one x: %P% becomes %Q%x, then %P%x, then %Q%xx. The test asks for a
    // tail of at least 50 and not an exact length, so it does not depend on the precise number of
    // passes.
    EXPECT_TRUE(ring.EndsWith(wxString('x', 50))) << ring.length();
    // Without a table there is nothing to look up, and the text comes back unchanged.
    EXPECT_EQ("%A%", qbProject::ExpandStringTableKeys(nullptr, "%A%", false));
}

// Checks how the project file name is turned into a book file name, first with the built-in naming
// and then with a folder and name set in the configuration.
TEST_F(BuildServicesTest, BookFileNamesLoseStrayDotsAndTakeTheTargetExtension)
{
    struct Case
    {
        const char* projectFile;
        const char* extension;
        const char* packaging;
        bool withConfiguration;
        const char* bookFile;
    };
    // The project extension goes first. If the rest already ends in the target extension, in
    // either case, that is taken off as well, so Novel.epub.quobe gives Novel.epub and not
    // Novelepub.epub. Dots still left are removed, as in MyNovel. For txt the packaging setting
    // picks the extension, and "Single file" takes the configured text extension, here md. Without
    // a configuration txt stays.
    const Case cases[] = {
        {"My.Novel.quobe", "epub", nullptr, false, "MyNovel.epub"},
        {"Novel.epub.quobe", "epub", nullptr, false, "Novel.epub"},
        {"Novel.EPUB.quobe", "epub", nullptr, false, "Novel.epub"},
        {"Novel.quobe", "mobi", nullptr, false, "Novel.mobi"},
        {"Novel", "odt", nullptr, false, "Novel.odt"},
        {"Novel.quobe", "txt", "TextPack", true, "Novel.textpack"},
        {"Novel.quobe", "txt", "Zip", true, "Novel.zip"},
        {"Novel.quobe", "txt", "Single file", true, "Novel.md"},
        {"Novel.quobe", "txt", nullptr, false, "Novel.txt"},
    };
    // The dot in the folder name must survive, since only the file name is cleaned.
    const wxString folder = kSep + "books.d" + kSep;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.projectFile);
        m_project.SetFilename(folder + c.projectFile);
        qbBuildConfiguration configuration;
        configuration.SetString("Text file extension", "md");
        if (c.packaging)
            configuration.SetString("Text packaging", c.packaging);
        EXPECT_EQ(folder + c.bookFile,
                  m_project.GetBookFilePath(c.withConfiguration ? &configuration : nullptr, c.extension));
    }

    m_project.SetFilename(folder + "Novel.quobe");
    qbBuildConfiguration configuration;
    // The result has a single native separator before and after Out, although the setting is
    // written with a slash. The name expands to Novel.v2, which then loses its dot like a project
    // name does and becomes Novelv2.
    configuration.SetString("Book folder", "%FOLDER%/Out");
    configuration.SetString("Book file name", "%FILENAME%.v2");
    EXPECT_EQ(folder + "Out" + kSep + "Novelv2.epub", m_project.GetBookFilePath(&configuration, "epub"));
}

// The main book is a single file even if several formats are enabled, so the rows pin down which
// format wins and which extension it gets.
TEST_F(BuildServicesTest, MainBookFileFollowsTheFirstOutputInOrder)
{
    m_project.SetFilename(kSep + "b" + kSep + "Novel.quobe");
    int kindleMode = 0;
    // A member function of a local class cannot use the enclosing function's automatic variables,
    // so the override reaches kindleMode through this static pointer. It is set anew on each run
    // of the test, before the services are installed.
    static int* mode = nullptr;
    mode = &kindleMode;
    struct : qbProjectAppServices
    {
        int KindleGenerationMode() override { return *mode; }
    } services;
    ServicesScope scope(services);

    struct Case
    {
        const char* name;
        std::vector<const char*> formats;
        int kindleMode;
        const char* exportFormat;
        const char* htmlExtension;
        const char* extension;
    };
    // Without an export format a fixed order decides, not the order of the row: mobi comes before
    // epub and htb before odt. A Kindle mode of 2 gives the Kindle book an epub extension. A
    // chosen export format is matched without regard to case, and one that is not enabled gives an
    // empty path instead of falling back to another output. An extension of nullptr stands for
    // that empty path.
    const Case cases[] = {
        {"no output", {}, 0, "", "(auto)", nullptr},
        {"epub", {"epub"}, 0, "", "(auto)", "epub"},
        {"kindle before epub", {"epub", "mobi"}, 0, "", "(auto)", "mobi"},
        {"kindle made as epub", {"mobi"}, 2, "", "(auto)", "epub"},
        {"export format chosen", {"epub", "odt", "html"}, 0, "ODT", "(auto)", "odt"},
        {"export format not made", {"epub"}, 0, "chm", "(auto)", nullptr},
        {"html of the epub options", {"html"}, 0, "", "(auto)", "xhtml"},
        {"html of the configuration", {"html"}, 0, "", "htm", "htm"},
        {"html when empty", {"html"}, 0, "", "", "xhtml"},
        {"help book before odt", {"odt", "htb"}, 0, "", "(auto)", "htb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kindleMode = c.kindleMode;
        qbBuildConfiguration configuration;
        // Switched off explicitly so that the formats listed in the row are the whole set,
        // whatever a new configuration enables by itself.
        configuration.SetFormatEnabled("epub", false);
        for (const char* format : c.formats)
            configuration.SetFormatEnabled(format, true);
        configuration.SetString("HTML file extension", c.htmlExtension);
        const wxString expected = c.extension ? kSep + "b" + kSep + "Novel." + c.extension : wxString();
        EXPECT_EQ(expected, m_project.GetMainBookFilePath(&configuration, c.exportFormat, wxString()));
    }
    qbBuildConfiguration configuration;
    // A path supplied by the caller is returned as it is, before formats are considered. With
    // neither a path nor a configuration the result is empty.
    EXPECT_EQ("/x/given.epub", m_project.GetMainBookFilePath(&configuration, "", "/x/given.epub"));
    EXPECT_EQ("", m_project.GetMainBookFilePath(nullptr, "", ""));

    // The package gets a folder of its own beside the book, named after it with the DTB- prefix,
    // and the package file keeps the book's base name.
    EXPECT_EQ(kSep + "b" + kSep + "DTB-Novel" + kSep + "Novel.opf",
              qbProject::GetDaisyPackagePath(kSep + "b" + kSep + "Novel.epub"));
}

// An enabled chm output overrides the configured extension: the setting is still htm at the end,
// yet the answer becomes html. Without a configuration, or with an untouched one, it is xhtml.
TEST_F(BuildServicesTest, HtmlExtensionOfABuild)
{
    qbBuildConfiguration configuration;
    EXPECT_EQ("xhtml", m_project.GetHTMLFileExtension(nullptr));
    EXPECT_EQ("xhtml", m_project.GetHTMLFileExtension(&configuration));
    configuration.SetString("HTML file extension", "htm");
    EXPECT_EQ("htm", m_project.GetHTMLFileExtension(&configuration));
    configuration.SetFormatEnabled("chm", true);
    EXPECT_EQ("html", m_project.GetHTMLFileExtension(&configuration));
}

TEST_F(BuildServicesTest, ShownMessagesFollowTheVerbosityWhileTheFullListKeepsAll)
{
    // Static because the local class below cannot use automatic variables of the test. Each case
    // sets it before the filter runs.
    static int verbosity = 0;
    struct : qbProjectAppServices
    {
        int Verbosity() override { return verbosity; }
    } services;
    ServicesScope scope(services);
    // Each text starts with a letter of its own, so the shown list can be compared as a short
    // string that reveals both which messages remain and their order.
    const ebEpubError messages[] = {{ebEpubError::Error, "e"},
                                    {ebEpubError::Warning, "w"},
                                    {ebEpubError::Tip, "t See also KB0244"},
                                    {ebEpubError::Custom, "c"}};
    // Level 0 shows errors, 1 adds warnings and 2 adds tips and custom messages. Values outside
    // the range need no special care by the caller: -1 shows nothing and 5 behaves like 2.
    const struct
    {
        int verbosity;
        const char* shown;
    } cases[] = {{0, "e"}, {1, "ew"}, {2, "ewtc"}, {-1, ""}, {5, "ewtc"}};
    for (const auto& c : cases) {
        // A new project for each case, since messages accumulate and the total of 4 would no
        // longer hold on a shared one.
        qbProject project;
        for (const ebEpubError& message : messages)
            project.AddBuildMessage(message);
        verbosity = c.verbosity;
        EXPECT_TRUE(project.FilterBuildMessages());
        wxString shown;
        for (size_t i = 0; i < project.GetBuildMessages().GetCount(); ++i)
            shown += project.GetBuildMessages().Item(i).GetText()[0];
        EXPECT_EQ(c.shown, shown) << c.verbosity;
        EXPECT_EQ(4u, project.GetAllBuildMessages().GetCount());
    }
}

// One of the two similar messages disappears when the Kindle format is enabled and the advanced
// setting is off. If either condition fails, both stay. The full list keeps both in each case.
TEST_F(BuildServicesTest, KindleBookmarkWarningsAreDroppedUnlessWanted)
{
    static bool wanted = false;
    struct : qbProjectAppServices
    {
        bool GetAdvancedSettingBool(const wxString& name, bool defaultValue) override
        {
            // Other settings keep the default the caller asked for, so the override affects this
            // one name.
            return name == "Kindle bookmark warning" ? wanted : defaultValue;
        }
    } services;
    ServicesScope scope(services);
    const struct
    {
        const char* name;
        bool kindle;
        bool wanted;
        size_t shown;
    } cases[] = {
        {"kindle", true, false, 1}, {"kindle, warning wanted", true, true, 2}, {"epub", false, false, 2}};
    for (const auto& c : cases) {
        qbProject project;
        project.AddBuildMessage({ebEpubError::Error, "line 3: element \"a\" not allowed here; expected ..."});
        project.AddBuildMessage({ebEpubError::Error, "element \"b\" not allowed here"});
        wanted = c.wanted;
        qbBuildConfiguration configuration;
        configuration.SetFormatEnabled("mobi", c.kindle);
        // The call succeeds even when it has nothing to drop, so its result does not tell whether
        // the list changed.
        EXPECT_TRUE(project.SuppressKindleBookmarkMessages(&configuration));
        EXPECT_EQ(c.shown, project.GetBuildMessages().GetCount()) << c.name;
        EXPECT_EQ(2u, project.GetAllBuildMessages().GetCount());
    }
}

// Checks that the space after a word of one letter becomes a no-break space, which keeps the
// letter from ending a line on its own.
TEST(SingleLetterWordsTest, SingleLettersAreBoundToTheNextWord)
{
    const wxString nbsp(wxUniChar(160));
    struct Case
    {
        std::vector<const char*> pieces;
        int replaced;
        wxString text;
    };
    // A letter needs a space after it, so "x" and "see a" are unchanged, and a digit does not
    // count as a letter. In the long row the spaces after I, a and o are replaced, making 3; of
    // the two spaces after o the first alone changes, so a line can still break at the second.
    const Case cases[] = {
        {{"a b"}, 1, "a" + nbsp + "b"},
        {{"ab c"}, 0, "ab c"},
        {{"x"}, 0, "x"},
        {{"see a"}, 0, "see a"},
        {{"I saw a cat, o  k"}, 3, "I" + nbsp + "saw a" + nbsp + "cat, o" + nbsp + " k"},
        // The letter and its space lie in different runs of text.
        {{"go to a", " place"}, 1, "go to a" + nbsp + "place"},
        {{"1 2"}, 0, "1 2"},
    };
    for (const Case& c : cases) {
        wxRichTextBuffer buffer;
        buffer.AddParagraph(c.pieces[0]);
        auto* paragraph = wxDynamicCast(buffer.GetChildren().GetLast()->GetData(), wxRichTextParagraph);
        ASSERT_TRUE(paragraph);
        for (size_t i = 1; i < c.pieces.size(); ++i) {
            wxRichTextAttr bold;
            bold.SetFontWeight(wxFONTWEIGHT_BOLD);
            // Further pieces are appended as bold objects to keep them as separate runs, which is
            // what puts a letter and its space into different objects. The paragraph takes
            // ownership of the new object.
            paragraph->AppendChild(new wxRichTextPlainText(c.pieces[i], paragraph, &bold));
        }
        qbBuildConfiguration configuration;
        qbProject project;
        // The option is off in a new configuration. This first call must change nothing, or the
        // count of the second call would be too low.
        EXPECT_EQ(0, project.BindSingleLetterWords(&configuration, buffer));
        configuration.SetBool("Orphan control for single-letter words", true);
        EXPECT_EQ(c.replaced, project.BindSingleLetterWords(&configuration, buffer)) << c.pieces[0];
        // Runs were appended directly to the paragraph, which does not renumber positions, so
        // ranges have to be recalculated before text is read by range.
        buffer.UpdateRanges();
        EXPECT_EQ(c.text, paragraph->GetTextForRange(paragraph->GetRange().FromInternal())) << c.pieces[0];
    }
}

// Builds one small tree and runs the different collectors over it. The lists are compared in full,
// so order matters as much as membership.
TEST_F(BuildServicesTest, DocumentQueriesWalkTheTreeInOrder)
{
    ASSERT_TRUE(m_project.EnsureResourcesFolder(true));
    ASSERT_TRUE(m_project.EnsureRootFolders());
    tsDocument* content = m_project.GetContentFolder();
    tsDocument* scraps = m_project.GetScrapsFolder();
    // The root folders now exist but are empty, and an empty root folder does not count as having
    // content.
    EXPECT_FALSE(m_project.HasContent());
    EXPECT_FALSE(m_project.HasScraps());
    EXPECT_FALSE(m_project.HasResources());

    // Two lies under One, which is itself a plain note, so the walk has to descend into documents
    // that are not folders. The picture goes into the resources folder, outside the content tree.
    auto* part = Add<tsThumbnailFolderDocument>(content, "Part");
    auto* one = Add<NoteDocument>(part, "One");
    auto* two = Add<NoteDocument>(one, "Two");
    auto* three = Add<NoteDocument>(content, "Three");
    auto* media = Add<NoteDocument>(m_project.GetResourcesFolder(), "Picture");
    media->SetFilename("cover.png");
    EXPECT_TRUE(m_project.HasContent());
    EXPECT_FALSE(m_project.HasScraps());
    EXPECT_TRUE(m_project.HasResources());

    tsDocumentList list;
    std::vector<int> depths;
    // The walk lists a parent before its children and finishes a branch before the next sibling,
    // giving Part, One, Two, Three. The starting folder is left out and the given depth 0 belongs
    // to it, so its children get 1.
    EXPECT_TRUE(m_project.CollectContentDocuments(list, depths, 0, content));
    EXPECT_EQ((tsDocumentList{part, one, two, three}), list);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 1}), depths);

    list.clear();
    depths.clear();
    // Folders are taken when asked for, the Content folder never.
    EXPECT_TRUE(m_project.CollectSectionDocuments(list, depths, 0, content, false, -1, true, false));
    EXPECT_EQ((tsDocumentList{part}), list);
    list.clear();
    depths.clear();
    // With the folder flag off nothing is left: Part is a folder, and the notes are not taken as
    // sections.
    EXPECT_TRUE(m_project.CollectSectionDocuments(list, depths, 0, content, false, -1, false, false));
    EXPECT_TRUE(list.empty());

    list.clear();
    EXPECT_TRUE(m_project.CollectDocumentsOfExactClass(list, CLASSINFO(NoteDocument), content));
    // Collecting again from Part finds One and Two a second time, but the list still holds each
    // document once. The collector adds to what is there and skips duplicates, so callers can join
    // several branches.
    EXPECT_TRUE(m_project.CollectDocumentsOfExactClass(list, CLASSINFO(NoteDocument), part));
    EXPECT_EQ((tsDocumentList{one, two, three}), list);
    EXPECT_FALSE(m_project.CollectDocumentsOfExactClass(list, CLASSINFO(NoteDocument), nullptr));
    // The base class is not the exact class.
    list.clear();
    EXPECT_TRUE(m_project.CollectDocumentsOfExactClass(list, CLASSINFO(tsFolderDocument), content));
    EXPECT_TRUE(list.empty());

    list.clear();
    // Here a null start is accepted, unlike in the exact-class collector, and yields the picture
    // from the resources but none of the content notes. The next call keeps that entry and adds
    // the start document itself as well as what lies below it.
    EXPECT_TRUE(m_project.FindDocumentsOfClass(list, CLASSINFO(NoteDocument), nullptr));
    EXPECT_EQ((tsDocumentList{media}), list);
    EXPECT_TRUE(m_project.FindDocumentsOfClass(list, CLASSINFO(NoteDocument), one));
    EXPECT_EQ((tsDocumentList{media, one, two}), list);

    // Depth is counted from the root folder a document belongs to, so Content and Scraps are 0 and
    // the picture in the resources is 1, like a direct child of Content.
    const struct
    {
        tsDocument* document;
        int depth;
    } depthCases[] = {{content, 0}, {part, 1}, {one, 2}, {two, 3}, {three, 1}, {media, 1}, {scraps, 0}};
    for (const auto& c : depthCases)
        EXPECT_EQ(c.depth, m_project.GetFolderDepth(c.document)) << c.document->GetTitle();

    tsDocumentList files{one, media, two};
    // The file name must match in case, and a list without a match gives null.
    EXPECT_EQ(media, FindDocumentByFileName(files, "cover.png"));
    EXPECT_EQ(nullptr, FindDocumentByFileName(files, "Cover.png"));
    EXPECT_EQ(nullptr, FindDocumentByFileName(tsDocumentList(), "cover.png"));
}

// Covers the conversion of the text options into whole millimetres and the choice between a custom
// size and a named paper.
TEST(PageSetupTest, PageOptionsBecomeMillimetresAndPaperSizesAreLookedUp)
{
    PrintPageSetup untouched;
    EXPECT_FALSE(FillPageSetup(nullptr, untouched));
    EXPECT_FALSE(untouched.m_valid);

    struct Case
    {
        const char* name;
        const char* width;
        const char* height;
        const char* paper;
        int paperWidth;
        int paperHeight;
        int paperId;
    };
    // One custom dimension above zero is enough to set the named paper aside, so a height of 150
    // alone gives 0 by 150. When both are empty the paper name is looked up, and an unknown name
    // gives 0 by 0.
    const Case cases[] = {
        {"custom height only", "0", "150", "A4 sheet, 210 x 297 mm", 0, 150, -5},
        {"custom size", "100.9", "150", "A4 sheet, 210 x 297 mm", 100, 150, -5},
        {"named paper", "", "", "A4 sheet, 210 x 297 mm", 210, 297, wxPAPER_A4},
        {"unknown paper", "", "", "Napkin", 0, 0, -5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qbBuildConfiguration configuration;
        configuration.SetString("Custom paper width", c.width);
        configuration.SetString("Custom paper height", c.height);
        configuration.SetString("Paper size", c.paper);
        // Fractions are cut off towards zero: 12.7 becomes 12 and -3.9 becomes -3, not -4. Text
        // that is no number becomes 0. The right margin is not set here, so the 20 expected for it
        // is the configuration's default.
        configuration.SetString("Left margin", "12.7");
        configuration.SetString("Top margin", "-3.9");
        configuration.SetString("Bottom margin", "much");
        configuration.SetBool("Mirror margins", true);
        PrintPageSetup setup;
        // A value no lookup is expected to give, so that the rows can show whether the paper id
        // was written. It is replaced for a paper found by name and stays as it was for custom
        // sizes and unknown papers.
        setup.m_paperId = -5;
        EXPECT_TRUE(FillPageSetup(&configuration, setup));
        EXPECT_TRUE(setup.m_valid);
        EXPECT_TRUE(setup.m_mirrorMargins);
        EXPECT_EQ(12, setup.m_leftMargin);
        EXPECT_EQ(-3, setup.m_topMargin);
        EXPECT_EQ(20, setup.m_rightMargin);
        EXPECT_EQ(0, setup.m_bottomMargin);
        EXPECT_EQ(c.paperWidth, setup.m_paperWidth);
        EXPECT_EQ(c.paperHeight, setup.m_paperHeight);
        EXPECT_EQ(c.paperId, setup.m_paperId);
    }
}

TEST(VersionTextTest, VersionAndPlatformTexts)
{
    EXPECT_EQ("3.13.5", GetVersionText());
    wxString system;
    // Starts with some text because the extra description is appended to what the caller already
    // has.
    wxString extra = "build";
    EXPECT_TRUE(GetPlatformTexts(system, extra));
    EXPECT_EQ(qbProject::GetPlatformDescription(), system);
    EXPECT_EQ("build" + qbProject::GetPlatformExtraDescription(), extra);
}

TEST(BuildMessageRangeTest, RangesAreCountedFromTheParagraphInTheBuffersOwnText)
{
    wxRichTextBuffer buffer;
    buffer.AddParagraph("First");
    buffer.AddParagraph("Second");
    auto* paragraph = wxDynamicCast(buffer.GetChildren().GetLast()->GetData(), wxRichTextParagraph);
    ASSERT_TRUE(paragraph);
    // Positions are assigned here. "First" and its paragraph end take 0 to 5, so "Second" occupies
    // 6 to 11 in the buffer.
    buffer.UpdateRanges();
    wxRichTextObject* text = paragraph->GetChildren().GetFirst()->GetData();
    ebEpubError message(ebEpubError::Warning, "w");
    // The paragraph's start is subtracted from both ends: 6 - 6 = 0 and 11 - 6 = 5. The end is the
    // last character itself, not one past it.
    EXPECT_TRUE(SetBuildMessageRange(message, text));
    EXPECT_EQ(0, message.GetStart());
    EXPECT_EQ(5, message.GetEnd());

    // Inside a text box the message keeps its range.
    auto* box = new wxRichTextBox(&buffer);
    buffer.AppendChild(box);
    box->AddParagraph("Boxed");
    // The box was added after the first numbering, so ranges are calculated again before its text
    // is used.
    buffer.UpdateRanges();
    auto* inner = wxDynamicCast(box->GetChildren().GetFirst()->GetData(), wxRichTextParagraph);
    ASSERT_TRUE(inner);
    ebEpubError boxed(ebEpubError::Warning, "w");
    // Text in a box belongs to the box and not directly to the buffer, so the call refuses it and
    // the start stays at the -1 of a new message.
    EXPECT_FALSE(SetBuildMessageRange(boxed, inner->GetChildren().GetFirst()->GetData()));
    EXPECT_EQ(-1, boxed.GetStart());
    // A paragraph has no paragraph above it.
    EXPECT_FALSE(SetBuildMessageRange(boxed, paragraph));
    EXPECT_FALSE(SetBuildMessageRange(boxed, nullptr));
}

// The scale is the picture's own width divided by the width it is given on the page. The rows vary
// the width setting and the containers around the image, against a text width of 600 pixels.
TEST(ImageScaleTest, ImagesAreScaledToTheWidthTheirContainersLeaveThem)
{
    enum Container
    {
        None,
        BoxHalf,
        BoxNoWidth,
        BoxPixels,
        TableCell,
        TableCellNoWidth
    };
    struct Case
    {
        const char* name;
        Container container;
        int imageWidth;
        wxTextAttrUnits units;
        double value;
        bool withConfiguration;
        bool result;
        double scale;
    };
    // Marks a row whose image gets no width attribute at all, which differs from the last row,
    // where a width of 0 is set.
    const wxTextAttrUnits none = wxTEXT_ATTR_UNITS_MASK;
    // Widths multiply from the outside in. Half of a half box is 150 of 600 pixels, so 1200 / 150
    // = 8; half of a 400-pixel box is 200, giving 6; one of two columns is 300, giving 4. A
    // container without a width, or millimetres without a configuration to supply the page, falls
    // back to the full 600 and gives 2, even if the image asks for a percentage. A width of 0
    // pixels fails.
    const Case cases[] = {
        {"no width", None, 1200, none, 0, true, true, 2},
        {"half the text", None, 1200, wxTEXT_ATTR_UNITS_PERCENTAGE, 50, true, true, 4},
        {"fits as it is", None, 300, wxTEXT_ATTR_UNITS_PIXELS, 300, true, true, 1},
        // 85 mm of a 170 mm text area.
        {"tenths of a millimetre", None, 1200, wxTEXT_ATTR_UNITS_TENTHS_MM, 850, true, true, 4},
        {"tenths of a millimetre without a page", None, 1200, wxTEXT_ATTR_UNITS_TENTHS_MM, 850, false, true,
         2},
        {"half of a half box", BoxHalf, 1200, wxTEXT_ATTR_UNITS_PERCENTAGE, 50, true, true, 8},
        {"percent of a box without width", BoxNoWidth, 1200, wxTEXT_ATTR_UNITS_PERCENTAGE, 50, true, true, 2},
        {"half of a 400-pixel box", BoxPixels, 1200, wxTEXT_ATTR_UNITS_PERCENTAGE, 50, true, true, 6},
        {"whole cell of two columns", TableCell, 1200, wxTEXT_ATTR_UNITS_PERCENTAGE, 100, true, true, 4},
        {"cell of a table without width", TableCellNoWidth, 1200, wxTEXT_ATTR_UNITS_PERCENTAGE, 100, true,
         true, 2},
        {"no width at all", None, 1200, wxTEXT_ATTR_UNITS_PIXELS, 0, true, false, 0},
    };
    qbBuildConfiguration configuration;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wxRichTextBuffer buffer;
        // The object that will hold the image's paragraph: the buffer itself, unless the row puts
        // a box or a table cell in between.
        wxRichTextParagraphLayoutBox* holder = &buffer;
        if (c.container == BoxHalf || c.container == BoxNoWidth || c.container == BoxPixels) {
            auto* box = new wxRichTextBox(&buffer);
            buffer.AppendChild(box);
            if (c.container == BoxHalf)
                box->GetAttributes().GetTextBoxAttr().GetWidth().SetValue(50, wxTEXT_ATTR_UNITS_PERCENTAGE);
            else if (c.container == BoxPixels)
                box->GetAttributes().GetTextBoxAttr().GetWidth().SetValue(400, wxTEXT_ATTR_UNITS_PIXELS);
            holder = box;
        } else if (c.container == TableCell || c.container == TableCellNoWidth) {
            auto* table = new wxRichTextTable(&buffer);
            buffer.AppendChild(table);
            // One row of two columns, so a cell gets half of the table's width.
            table->CreateTable(1, 2);
            if (c.container == TableCell)
                table->GetAttributes().GetTextBoxAttr().GetWidth().SetValue(100,
                                                                            wxTEXT_ATTR_UNITS_PERCENTAGE);
            holder = table->GetCell(0, 0);
        }
        auto* paragraph = new wxRichTextParagraph(holder);
        // Each object is handed to its parent, so the buffer frees the whole chain at the end of
        // the pass.
        holder->AppendChild(paragraph);
        wxImage picture(c.imageWidth, 10);
        auto* image = new wxRichTextImage(picture, paragraph);
        paragraph->AppendChild(image);
        if (c.units != none)
            image->GetAttributes().GetTextBoxAttr().GetWidth().SetValue(c.value, c.units);

        qbProject project;
        // An impossible scale to begin with. It is compared just for rows that succeed, since a
        // failed call promises no value.
        double scale = -1;
        EXPECT_EQ(c.result, project.GetImageScale(c.withConfiguration ? &configuration : nullptr, 600, image,
                                                  c.imageWidth, scale));
        if (c.result) {
            EXPECT_DOUBLE_EQ(c.scale, scale);
        }
        // A paragraph is not an image, so the call fails even with a usable configuration and
        // width.
        EXPECT_FALSE(project.GetImageScale(&configuration, 600, paragraph, c.imageWidth, scale));
    }
}

} // namespace
