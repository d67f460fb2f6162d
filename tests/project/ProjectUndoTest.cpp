/*
 * Tests undo and redo of project settings. A helper object keeps a snapshot of the settings, the
 * test changes the live data, and at the end of the helper's life the two are compared; a
 * difference becomes one command in the project's processor. Undo and redo then exchange the
 * stored settings with the live ones, along with changed section properties and extra states.
 * Service objects installed globally stand in for the application and are removed when the fixture
 * is destroyed. Further tests cover the scope record, which says what changed, and the history
 * page.
 */
#include "InMemoryProject.h"

#include "framework/ProjectTestSupport.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsFolderDocument.h"
#include "project/ProjectAppServices.h"
#include "project/ProjectUndoServices.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbCommandProcessor.h"
#include "project/qbProject.h"
#include "project/qbProjectCommand.h"
#include "project/qbProjectUndoHelper.h"

#include <gtest/gtest.h>

#include <wx/richtext/richtextstyles.h>

#include <functional>
#include <map>
#include <memory>

namespace {

using Change = std::function<void(qbQuobeProjectData&)>;

// The name travels inside the variant. Setting a name that is already present replaces its value,
// which is how the tests change an item.
void SetMetadata(wxRichTextProperties& properties, const wxString& name, const wxString& value)
{
    properties.SetProperty(wxVariant(value, name));
}

// Gives short access to the live settings and the history, and a way to run a change as one
// undoable operation.
class ProjectUndoTest : public quobe::test::InMemoryProjectTest
{
protected:
    // Several tests install static service objects that outlive them. Removing them here, not at
    // the end of each body, also covers a test that stops early at a failed assertion, and it
    // happens before the base fixture is torn down.
    ~ProjectUndoTest() override
    {
        qbProjectUndoServices::Install(nullptr);
        qbProjectAppServices::Install(nullptr);
    }

    // A reference to the live record. A test that wants to compare later has to copy it first.
    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }
    wxCommandProcessor& Processor() { return *m_project.GetCommandProcessor(); }
    qbCommandProcessor& ProjectProcessor() { return *m_project.GetProjectCommandProcessor(); }

    // Runs the change inside one undo scope, as an operation on the settings does.
    void ChangeInScope(const Change& change, const qbProjectUndoScope& scope = qbProjectUndoScope(),
                       const wxString& name = wxString())
    {
        // Its lifetime is the operation: the snapshot is taken here, and the comparison happens
        // when it goes out of scope, after the change has run. The command therefore exists once
        // this function returns.
        qbProjectUndoHelper helper(&m_project, scope);
        // An empty name leaves the naming to the summary of what changed.
        helper.SetCommandName(name);
        change(Data());
    }

    // Null when there is no current command or it is of another kind. An undo moves the
    // processor's current command back by one, so a test that needs the command or its state
    // afterwards must fetch it before undoing.
    qbProjectCommand* CurrentCommand()
    {
        return dynamic_cast<qbProjectCommand*>(Processor().GetCurrentCommand());
    }
    qbProjectCommandState* CurrentState()
    {
        qbProjectCommand* command = CurrentCommand();
        return command ? command->GetPropertiesState() : nullptr;
    }
};

// One setting to change, with the part that must be flagged for it and the name the command must
// get.
struct AspectCase
{
    const char* title;
    Change change;
    // Exactly this flag is expected; the test compares the whole set, so an additional one fails
    // too.
    qbProjectChangeGroup flag;
    const char* commandName;
};

// Has one or more rows for each part listed. Parts without a name of their own, such as options
// and page numbers, appear as "Project Properties".
std::vector<AspectCase> AspectCases()
{
    return {
        {"styles",
         [](qbQuobeProjectData& data) {
             // The style sheet takes ownership of the new definition.
             auto* style = new wxRichTextParagraphStyleDefinition("Heading 1");
             data.m_projectStyleSheet.AddParagraphStyle(style);
         },
         qbPROJECT_CHANGE_STYLES, "Styles"},
        {"string tables",
         [](qbQuobeProjectData& data) {
             wxStringTable table;
             table.SetTableName("French");
             table.SetString("Contents", "Sommaire");
             data.m_stringTables.AddTable(table);
         },
         qbPROJECT_CHANGE_STRING_TABLES, "String Tables"},
        {"page styles", [](qbQuobeProjectData& data) { data.m_pageLayoutSettings.m_layoutMode = 0; },
         qbPROJECT_CHANGE_PAGE_LAYOUT, "Page Styles"},
        {"fixed layout", [](qbQuobeProjectData& data) { data.m_fixedLayoutSettings.m_pageWidth = "600"; },
         qbPROJECT_CHANGE_FIXED_LAYOUT, "Fixed Layout"},
        {"metadata added",
         [](qbQuobeProjectData& data) { SetMetadata(data.m_metadataProperties, "Title", "Sea Stories"); },
         qbPROJECT_CHANGE_METADATA, "Metadata"},
        {"visible page numbers",
         [](qbQuobeProjectData& data) { data.m_visiblePageNumberSettings.m_formatString = "[%d]"; },
         qbPROJECT_CHANGE_PAGE_NUMBERS, "Project Properties"},
        {"single option", [](qbQuobeProjectData& data) { data.m_gridSize = 24; }, qbPROJECT_CHANGE_OPTIONS,
         "Project Properties"},
        {"scraps style sheet", [](qbQuobeProjectData& data) { data.m_scrapsStyleSheet = "Notes"; },
         qbPROJECT_CHANGE_OPTIONS, "Project Properties"},
        {"accessibility", [](qbQuobeProjectData& data) { data.m_accessibilitySettings.m_useCaptions = true; },
         qbPROJECT_CHANGE_ACCESSIBILITY, "Accessibility"},
        {"compiled help", [](qbQuobeProjectData& data) { data.m_htmlHelpSettings.m_topicIdStart = 5000; },
         qbPROJECT_CHANGE_HTML_HELP, "HTML Help"},
        {"configurations",
         [](qbQuobeProjectData& data) {
             qbBuildConfiguration configuration;
             configuration.SetName("Kindle");
             data.m_configurations.AddConfiguration(configuration);
         },
         qbPROJECT_CHANGE_CONFIGURATIONS, "Configurations"},
        {"index", [](qbQuobeProjectData& data) { data.m_indexInfo.m_title = "Register"; },
         qbPROJECT_CHANGE_INDEX, "Index"},
        {"footnotes", [](qbQuobeProjectData& data) { data.m_footnotesInfo.m_footnoteTitle = "Notes"; },
         qbPROJECT_CHANGE_FOOTNOTES, "Footnotes"},
        {"bibliography entry",
         [](qbQuobeProjectData& data) {
             // Comes first so that there is a database at index 0 to append to.
             data.m_bibInfo.EnsureInternalDatabase();
             wxRichTextBibRef entry;
             entry.SetFieldString("Short name", "Harlow1998");
             data.m_bibInfo.GetDatabase(0)->Append(entry);
         },
         qbPROJECT_CHANGE_BIBLIOGRAPHY, "Bibliography"},
        {"code formatting",
         [](qbQuobeProjectData& data) { data.m_codeFormatterSettings.m_language = "Python"; },
         qbPROJECT_CHANGE_CODE_FORMATTING, "Code Formatting"},
        {"characters per page", [](qbQuobeProjectData& data) { data.m_charactersPerPage = 1800; },
         qbPROJECT_CHANGE_WRITING_GOALS, "Writing Goals"},
        {"drawing objects", [](qbQuobeProjectData& data) { data.m_drawingObjectSettings.m_quality = 60; },
         qbPROJECT_CHANGE_OPTIONS, "Project Properties"},
        {"style sheet added",
         [](qbQuobeProjectData& data) { data.m_styleSheets.AddSheet(wxRichTextStyleSheet()); },
         qbPROJECT_CHANGE_STYLES, "Styles"},
        // Outside every named part: the whole record is exchanged, and with the whole-project flag
        // the summary lists the styles whether or not they changed.
        {"outside every part", [](qbQuobeProjectData& data) { data.m_mergeOptions.SetValue("covers", 1); },
         qbPROJECT_CHANGE_ALL, "Styles"},
    };
}

TEST_F(ProjectUndoTest, EachChangedPartBecomesOneCommandThatUndoAndRedoExchange)
{
    for (const AspectCase& c : AspectCases()) {
        SCOPED_TRACE(c.title);
        // Rows share one project, so the history is emptied to make the count of one command hold
        // for each row.
        m_project.ClearCommandHistory();
        const qbQuobeProjectData before(Data());

        ChangeInScope(c.change);
        const qbQuobeProjectData after(Data());
        // Guards the row itself: a change that set a value to its default would otherwise prove
        // nothing.
        ASSERT_NE(before, after);
        ASSERT_EQ(1u, Processor().GetCommands().GetCount());

        // Fetched while the command is current, before the first undo.
        qbProjectCommandState* state = CurrentState();
        ASSERT_NE(nullptr, state);
        qbProjectChangeFlags expected;
        expected.Set(c.flag);
        EXPECT_EQ(expected, state->GetScope().GetFlags());
        EXPECT_EQ(c.commandName, CurrentCommand()->GetName());
        EXPECT_EQ(wxString("&Undo ") + c.commandName, ProjectProcessor().GetProjectUndoMenuLabel());

        // Cleared so that the check after the undo shows that undoing marks the project as
        // modified.
        m_project.SetModified(false);
        ASSERT_TRUE(Processor().Undo());
        EXPECT_EQ(before, Data());
        EXPECT_TRUE(m_project.IsModified());
        EXPECT_EQ(wxString("&Redo ") + c.commandName, ProjectProcessor().GetProjectRedoMenuLabel());

        ASSERT_TRUE(Processor().Redo());
        EXPECT_EQ(after, Data());
        // Undone once more to show that the exchange can be repeated, and to give the next row the
        // original settings again.
        ASSERT_TRUE(Processor().Undo());
        EXPECT_EQ(before, Data());
    }
}

TEST_F(ProjectUndoTest, NothingIsRecordedWithoutAChange)
{
    ChangeInScope([](qbQuobeProjectData&) {});
    // Writes a setting without altering it, which must count as no change.
    ChangeInScope([](qbQuobeProjectData& data) { data.m_gridSize = data.m_gridSize; });
    EXPECT_TRUE(Processor().GetCommands().IsEmpty());
    EXPECT_FALSE(m_project.IsModified());
}

// What counts is the difference between start and end, not the writing in between: the grid size
// goes from 10 to 40 and back to 10.
TEST_F(ProjectUndoTest, ChangeThatIsTakenBackInsideTheScopeRecordsNothing)
{
    ChangeInScope([](qbQuobeProjectData& data) {
        data.m_gridSize = 40;
        data.m_gridSize = 10;
    });
    EXPECT_TRUE(Processor().GetCommands().IsEmpty());
}

TEST_F(ProjectUndoTest, HelperWithoutProjectHoldsAndRecordsNothing)
{
    {
        // A null project is allowed: there is no snapshot, and the change below goes unnoticed.
        qbProjectUndoHelper helper(nullptr);
        EXPECT_EQ(nullptr, helper.GetSnapshot());
        Data().m_gridSize = 30;
        // Its end must not reach for a project either.
    }
    EXPECT_TRUE(Processor().GetCommands().IsEmpty());
}

TEST_F(ProjectUndoTest, CancelledOperationRecordsNothing)
{
    {
        qbProjectUndoHelper helper(&m_project);
        Data().m_gridSize = 30;
        // Cancelling drops only the record. The change stays, so the grid size is still 30
        // afterwards.
        helper.Cancel();
    }
    EXPECT_TRUE(Processor().GetCommands().IsEmpty());
    EXPECT_EQ(30, Data().m_gridSize);
}

TEST_F(ProjectUndoTest, CallersNameWinsOverTheSummary)
{
    ChangeInScope([](qbQuobeProjectData& data) { data.m_codeFormatterSettings.m_spacesPerTab = 8; },
                  qbProjectUndoScope(), "Edit Code Formatting");
    ASSERT_NE(nullptr, CurrentCommand());
    EXPECT_EQ("Edit Code Formatting", CurrentCommand()->GetName());
    // Descriptions belong to the summary, which a named command does not run.
    EXPECT_TRUE(CurrentState()->GetDescriptions().IsEmpty());
}

TEST_F(ProjectUndoTest, ChangedMetadataItemsAreNamedWithTheValueUndoRestores)
{
    // Set directly and without a helper, so these starting values leave no command behind.
    SetMetadata(Data().m_metadataProperties, "Title", "Sea Stories");
    SetMetadata(Data().m_metadataProperties, "Subject", "Boats");
    SetMetadata(Data().m_customMetadataProperties, "Series", "Harbour");

    ChangeInScope(
        [](qbQuobeProjectData& data) { SetMetadata(data.m_metadataProperties, "Title", "Sea Tales"); });
    EXPECT_EQ("Change Title", CurrentCommand()->GetName());
    // The description gives the old value, since that is what an undo brings back. The command
    // name leaves the value out.
    EXPECT_EQ(wxArrayString(1, wxString("Change Title to Sea Stories")), CurrentState()->GetDescriptions());

    // Three items change in one operation. The name is formed from the first with "and more"
    // added, while the descriptions list all three, the custom item last.
    ChangeInScope([](qbQuobeProjectData& data) {
        SetMetadata(data.m_metadataProperties, "Title", "Lake Tales");
        SetMetadata(data.m_metadataProperties, "Subject", "Lakes");
        SetMetadata(data.m_customMetadataProperties, "Series", "Shore");
    });
    EXPECT_EQ("Change Title and more", CurrentCommand()->GetName());
    const wxArrayString descriptions = CurrentState()->GetDescriptions();
    ASSERT_EQ(3u, descriptions.size());
    EXPECT_EQ("Change Title to Sea Tales", descriptions[0]);
    EXPECT_EQ("Change Subject to Boats", descriptions[1]);
    EXPECT_EQ("Change Series to Harbour", descriptions[2]);

    // Takes back only the second command, so the title returns to "Sea Tales" and not to the first
    // value.
    ASSERT_TRUE(Processor().Undo());
    EXPECT_EQ("Sea Tales", Data().m_metadataProperties.GetPropertyString("Title"));
    EXPECT_EQ("Harbour", Data().m_customMetadataProperties.GetPropertyString("Series"));
}

TEST_F(ProjectUndoTest, LongNamesAreCutAfterEightyCharacters)
{
    // "Change " and the item's name make the command name.
    const wxString fits(wxUniChar('a'), 80 - 7);
    // One character longer: 7 + 74 = 81, which is over the limit.
    const wxString tooLong(wxUniChar('b'), 81 - 7);
    SetMetadata(Data().m_customMetadataProperties, fits, "1");
    SetMetadata(Data().m_customMetadataProperties, tooLong, "1");

    ChangeInScope([&](qbQuobeProjectData& data) { SetMetadata(data.m_customMetadataProperties, fits, "2"); });
    EXPECT_EQ("Change " + fits, CurrentCommand()->GetName());
    EXPECT_EQ(80u, CurrentCommand()->GetName().length());

    ChangeInScope(
        [&](qbQuobeProjectData& data) { SetMetadata(data.m_customMetadataProperties, tooLong, "2"); });
    // The first 80 characters are kept and three dots follow, so the name ends up 83 characters
    // long.
    EXPECT_EQ(("Change " + tooLong).Left(80) + "...", CurrentCommand()->GetName());
}

// The order of the summary is fixed and does not follow the order of the changes: code formatting
// is changed first here but listed last.
TEST_F(ProjectUndoTest, SeveralPartsAreListedInSummaryOrder)
{
    ChangeInScope([](qbQuobeProjectData& data) {
        data.m_codeFormatterSettings.m_language = "Python";
        data.m_pageLayoutSettings.m_numberingStartMode = 1;
        data.m_accessibilitySettings.m_generateSections = true;
    });
    EXPECT_EQ("Page Styles and more", CurrentCommand()->GetName());
    // Refers into the state owned by the command, so it has to be read while that command is still
    // in the history.
    const wxArrayString& descriptions = CurrentState()->GetDescriptions();
    ASSERT_EQ(3u, descriptions.size());
    EXPECT_EQ("Page Styles", descriptions[0]);
    EXPECT_EQ("Accessibility", descriptions[1]);
    EXPECT_EQ("Code Formatting", descriptions[2]);

    ASSERT_TRUE(Processor().Undo());
    EXPECT_EQ("Default", Data().m_codeFormatterSettings.m_language);
    EXPECT_FALSE(Data().m_accessibilitySettings.m_generateSections);
}

TEST_F(ProjectUndoTest, ModificationDateAndAuthorAreNeverRolledBack)
{
    // Present before the change, so the snapshot holds these older values and an undo could bring
    // them back.
    SetMetadata(Data().m_metadataProperties, "Modification date", "2026-01-01 10:00:00");
    SetMetadata(Data().m_metadataProperties, "Last modified by", "Ann");
    ChangeInScope([](qbQuobeProjectData& data) { SetMetadata(data.m_metadataProperties, "Title", "New"); });

    // Saving stamps them after the change.
    SetMetadata(Data().m_metadataProperties, "Modification date", "2026-02-02 12:00:00");
    SetMetadata(Data().m_metadataProperties, "Last modified by", "Bob");

    for (bool undo : {true, false}) {
        SCOPED_TRACE(undo ? "undo" : "redo");
        ASSERT_TRUE(undo ? Processor().Undo() : Processor().Redo());
        // The title had no value before the change, so undoing leaves it empty. The two stamps
        // keep their later values in both directions, although they belong to the same metadata.
        EXPECT_EQ(undo ? "" : "New", Data().m_metadataProperties.GetPropertyString("Title"));
        EXPECT_EQ("2026-02-02 12:00:00", Data().m_metadataProperties.GetPropertyString("Modification date"));
        EXPECT_EQ("Bob", Data().m_metadataProperties.GetPropertyString("Last modified by"));
    }
}

// A scope with flags set limits both what is noticed and what is exchanged.
TEST_F(ProjectUndoTest, ScopeThatSelectsSomePartsWatchesOnlyThose)
{
    qbProjectUndoScope scope;
    scope.SetFlag(qbPROJECT_CHANGE_CODE_FORMATTING);

    // The grid size lies outside the selected part, so no command results, though the value does
    // change to 50.
    ChangeInScope([](qbQuobeProjectData& data) { data.m_gridSize = 50; }, scope);
    EXPECT_TRUE(Processor().GetCommands().IsEmpty());

    ChangeInScope(
        [](qbQuobeProjectData& data) {
            data.m_gridSize = 60;
            data.m_codeFormatterSettings.m_spacesPerTab = 2;
        },
        scope);
    ASSERT_EQ(1u, Processor().GetCommands().GetCount());
    EXPECT_EQ("Code Formatting", CurrentCommand()->GetName());

    // Only the selected part goes back, from 2 to 4 spaces. The grid size changed in the same
    // operation stays at 60, through the redo as well.
    ASSERT_TRUE(Processor().Undo());
    EXPECT_EQ(4, Data().m_codeFormatterSettings.m_spacesPerTab);
    EXPECT_EQ(60, Data().m_gridSize);
    ASSERT_TRUE(Processor().Redo());
    EXPECT_EQ(2, Data().m_codeFormatterSettings.m_spacesPerTab);
    EXPECT_EQ(60, Data().m_gridSize);
}

// Fills a scope with flags, renames, a sheet, a configuration and a time, then starts it again and
// expects nothing of that to remain.
TEST_F(ProjectUndoTest, ARecordStartedAgainForgetsTheSelectedPartsAndRenamesOfItsLastUse)
{
    qbProjectUndoScope scope;
    scope.SetFlag(qbPROJECT_CHANGE_CODE_FORMATTING);
    scope.AddStyleRename("Old", "New", "Sheet", "wxRichTextParagraphStyleDefinition");
    scope.AddChangedStyleSheet("Sheet");
    scope.m_configurationName = "Epub";
    // A date well in the past, so that a renewed time shows up as a later year.
    scope.m_time = wxDateTime(1, wxDateTime::Jan, 2001);

    InitProjectUndoScope(scope);
    EXPECT_FALSE(scope.HasFlags());
    EXPECT_TRUE(scope.m_oldStyleNames.empty() && scope.m_newStyleNames.empty() && scope.m_styleSheetNames.empty() &&
                scope.m_styleKinds.empty() && scope.m_changedStyleSheets.empty());
    EXPECT_TRUE(scope.m_configurationName.empty());
    EXPECT_GT(scope.m_time.GetYear(), 2001);

    // With no part selected any part is watched again.
    ChangeInScope([](qbQuobeProjectData& data) { data.m_gridSize = 70; }, scope);
    EXPECT_EQ(1u, Processor().GetCommands().GetCount());
}

// Follows the values through the history: the grid size goes 10, 20, 30, then the help setting
// becomes 7. Three undos lead back to 10, and two redos forward to 30.
TEST_F(ProjectUndoTest, SuccessiveChangesUndoOneAtATime)
{
    ChangeInScope([](qbQuobeProjectData& data) { data.m_gridSize = 20; });
    ChangeInScope([](qbQuobeProjectData& data) { data.m_gridSize = 30; });
    ChangeInScope([](qbQuobeProjectData& data) { data.m_htmlHelpSettings.m_topicIdStart = 7; });
    ASSERT_EQ(3u, Processor().GetCommands().GetCount());

    ASSERT_TRUE(Processor().Undo());
    EXPECT_EQ(30, Data().m_gridSize);
    EXPECT_NE(7, Data().m_htmlHelpSettings.m_topicIdStart);
    ASSERT_TRUE(Processor().Undo());
    EXPECT_EQ(20, Data().m_gridSize);
    ASSERT_TRUE(Processor().Undo());
    EXPECT_EQ(10, Data().m_gridSize);
    ASSERT_TRUE(Processor().Redo());
    ASSERT_TRUE(Processor().Redo());
    EXPECT_EQ(30, Data().m_gridSize);

    // A new change drops the undone one.
    ChangeInScope([](qbQuobeProjectData& data) { data.m_showGrid = true; });
    EXPECT_FALSE(Processor().CanRedo());
    EXPECT_EQ(3u, Processor().GetCommands().GetCount());
}

TEST_F(ProjectUndoTest, SettingsChangedWhileUndoingBelongToTheCommandBeingUndone)
{
    // A window that follows the undo and writes a setting back, as a dialog refreshing its own
    // values might.
    static qbProject* project = nullptr;
    project = &m_project;
    static struct : qbProjectAppServices
    {
        void UpdateProjectCustomisations(tsProject*) override
        {
            // Opens a second undo scope while the undo of the first command is still running.
            qbProjectUndoHelper helper(project);
            // Toggling makes sure that there is a difference at every call. Recorded as a command
            // of its own, it would cut off the redo that is about to be tested.
            project->GetProjectData().m_snapToGrid = !project->GetProjectData().m_snapToGrid;
        }
    } services;
    qbProjectAppServices::Install(&services);

    // This setting belongs to no named part, so the whole record is exchanged, and that is a case
    // in which the service is called.
    ChangeInScope([](qbQuobeProjectData& data) { data.m_mergeOptions.SetValue("covers", 1); });
    ASSERT_EQ(1u, Processor().GetCommands().GetCount());
    // Kept so that the test can tell the original command from another one that took its place.
    wxCommand* command = Processor().GetCurrentCommand();

    ASSERT_TRUE(Processor().Undo());
    ASSERT_EQ(1u, Processor().GetCommands().GetCount());
    EXPECT_EQ(command, Processor().GetCommands().GetFirst()->GetData());
    EXPECT_TRUE(Processor().CanRedo());
    ASSERT_TRUE(Processor().Redo());
    EXPECT_EQ(1u, Processor().GetCommands().GetCount());
}

TEST_F(ProjectUndoTest, LimitedHistoryDropsTheEarlierChange)
{
    static struct : qbProjectAppServices
    {
        bool GetAdvancedSettingBool(const wxString& name, bool defaultValue) override
        {
            // Only this one setting is answered with false; others keep the default they are asked
            // with.
            return name == "Unlimited project properties undo" ? false : defaultValue;
        }
    } services;
    qbProjectAppServices::Install(&services);
    // A project of its own, because the fixture's project was already built before the service was
    // installed.
    auto project = std::make_unique<qbProject>();
    project->SetProjectTemplate(m_template.get());
    project->Initialise();
    for (int size : {20, 30}) {
        // The helper ends with each pass of the loop, so two separate changes are submitted, first
        // 20 and then 30.
        qbProjectUndoHelper helper(project.get());
        project->GetProjectData().m_gridSize = size;
    }
    wxCommandProcessor* processor = project->GetCommandProcessor();
    // One undo leads from 30 to 20, and then nothing is left: the step from 10 to 20 was dropped
    // when the second was recorded.
    ASSERT_TRUE(processor->Undo());
    EXPECT_EQ(20, project->GetProjectData().m_gridSize);
    EXPECT_FALSE(processor->CanUndo());
}

TEST_F(ProjectUndoTest, AnUndoOfShortcutsOrTheScrapsSheetBringsTheCustomisationsUpToDate)
{
    // Logs the calls in order. It is static for the sake of the local service and is therefore
    // cleared at the start.
    static std::vector<wxString> calls;
    calls.clear();
    static struct : qbProjectAppServices
    {
        void UpdateProjectCustomisations(tsProject*) override { calls.push_back("customisations"); }
    } services;
    qbProjectAppServices::Install(&services);

    struct RefreshCase
    {
        const char* title;
        Change change;
        // The calls expected for one undo, and again for one redo. An empty list means that the
        // service must not be called.
        std::vector<wxString> calls;
    };
    const RefreshCase cases[] = {
        {"code formatting",
         [](qbQuobeProjectData& data) { data.m_codeFormatterSettings.m_replaceTabs = false; },
         {}},
        {"metadata",
         [](qbQuobeProjectData& data) { SetMetadata(data.m_metadataProperties, "Title", "T"); },
         {}},
        {"scraps style sheet",
         [](qbQuobeProjectData& data) { data.m_scrapsStyleSheet = "Other"; },
         {"customisations"}},
        {"whole project",
         [](qbQuobeProjectData& data) { data.m_mergeOptions.SetValue("covers", 1); },
         {"customisations"}},
    };
    for (const RefreshCase& c : cases) {
        SCOPED_TRACE(c.title);
        ChangeInScope(c.change);
        // Cleared after the change, so that only calls made by the undo itself are compared.
        calls.clear();
        ASSERT_TRUE(Processor().Undo());
        EXPECT_EQ(c.calls, calls);
        calls.clear();
        ASSERT_TRUE(Processor().Redo());
        EXPECT_EQ(c.calls, calls);
    }
}

TEST_F(ProjectUndoTest, UndoingAConfigurationChangeKeepsTheCurrentConfiguration)
{
    Data().m_configurations.Clear();
    Data().m_configurations.AddConfiguration(qbBuildConfiguration("Epub", ""));
    Data().m_configurations.AddConfiguration(qbBuildConfiguration("Kindle", ""));
    // Makes the second configuration, "Kindle", the current one.
    m_project.SetCurrentConfigurationIndex(1);
    // Removing the first configuration moves the current one to the front.
    ChangeInScope([this](qbQuobeProjectData& data) {
        // After the removal "Kindle" stands at index 0, so the index changes together with the
        // list.
        data.m_configurations.RemoveAt(0);
        m_project.SetCurrentConfigurationIndex(0);
    });
    ASSERT_TRUE(Processor().Undo());
    ASSERT_EQ(2, Data().m_configurations.GetCount());
    // The index has to be restored along with the list. Left at 0, it would now point to "Epub".
    EXPECT_EQ(1, m_project.GetCurrentConfigurationIndex());
    ASSERT_TRUE(Processor().Redo());
    ASSERT_EQ(1, Data().m_configurations.GetCount());
    EXPECT_EQ(0, m_project.GetCurrentConfigurationIndex());
}

TEST_F(ProjectUndoTest, StyleRenamesAreSwappedAtEachExchange)
{
    // Documents of changed sheets are restyled, which first brings the customisations up to date.
    static int customisations = 0;
    // A static keeps its value between runs, so the count starts from zero explicitly.
    customisations = 0;
    struct : qbProjectAppServices
    {
        void UpdateProjectCustomisations(tsProject*) override { ++customisations; }
    } services;
    qbProjectAppServices::Install(&services);

    qbProjectUndoScope scope;
    scope.SetFlag(qbPROJECT_CHANGE_STYLES);
    scope.AddChangedStyleSheet("Default Style Sheet");
    scope.AddStyleRename("Body", "Body Text", "Default Style Sheet", "wxRichTextParagraphStyleDefinition");
    scope.AddStyleRename("Em", "Emphasis", "Default Style Sheet", "wxRichTextCharacterStyleDefinition");
    // The snapshot is taken by hand, because this test submits the command directly and not
    // through a helper.
    qbQuobeProjectData before(Data());
    Data().m_projectStyleSheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition("Body Text"));
    ASSERT_TRUE(m_project.SubmitPropertiesCommand(before, scope, wxString(), true, nullptr, nullptr));

    // Renames take the place of the general "Styles" name. The first one is named without its new
    // name, and the second is covered by "and more".
    EXPECT_EQ("Rename Style Body and more", CurrentCommand()->GetName());
    const wxArrayString& descriptions = CurrentState()->GetDescriptions();
    ASSERT_EQ(2u, descriptions.size());
    EXPECT_EQ("Rename Style Body to Body Text", descriptions[0]);
    EXPECT_EQ("Rename Style Em to Emphasis", descriptions[1]);

    // Fetched before the undo, since the processor has no current command afterwards.
    qbProjectCommandState* state = CurrentState();
    ASSERT_TRUE(Processor().Undo());
    // After an undo the scope describes the way back, from "Body Text" to "Body". Old and new
    // names change places, while sheet names and style kinds stay as they are.
    EXPECT_EQ("Body Text", state->GetScope().m_oldStyleNames[0]);
    EXPECT_EQ("Body", state->GetScope().m_newStyleNames[0]);
    EXPECT_EQ("Default Style Sheet", state->GetScope().m_styleSheetNames[0]);
    EXPECT_EQ("wxRichTextCharacterStyleDefinition", state->GetScope().m_styleKinds[1]);
    EXPECT_EQ(nullptr, Data().m_projectStyleSheet.FindParagraphStyle("Body Text"));
    // One call per exchange: 1 after the undo, 2 after the redo.
    EXPECT_EQ(1, customisations);
    ASSERT_TRUE(Processor().Redo());
    EXPECT_EQ("Body", state->GetScope().m_oldStyleNames[0]);
    EXPECT_NE(nullptr, Data().m_projectStyleSheet.FindParagraphStyle("Body Text"));
    EXPECT_EQ(2, customisations);
    // The service lives on the stack of this function and must be uninstalled before it goes.
    qbProjectAppServices::Install(nullptr);
}

TEST_F(ProjectUndoTest, SubmissionStateAndExtraStatesGoIntoOneCommand)
{
    // Records the order in which the states run.
    class OrderState : public tsProjectCommandStateBase
    {
    public:
        // The log is held by reference, so it has to exist whenever a state runs.
        OrderState(std::vector<wxString>& log, const wxString& name) : m_log(log), m_name(name) {}
        bool Do() override
        {
            m_log.push_back("do " + m_name);
            return true;
        }
        bool Undo() override
        {
            m_log.push_back("undo " + m_name);
            return true;
        }

    private:
        std::vector<wxString>& m_log;
        wxString m_name;
    };
    std::vector<wxString> log;
    {
        qbProjectUndoHelper helper(&m_project);
        // The helper takes over the states. They go into the command if there is one.
        helper.AddState(new OrderState(log, "first"));
        helper.AddState(new OrderState(log, "second"));
        Data().m_gridSize = 12;
    }
    ASSERT_NE(nullptr, CurrentCommand());
    // The settings state and the two added here.
    EXPECT_EQ(3u, CurrentCommand()->GetStates().size());
    // Submitting does not run the extra states, because at that point the change has already been
    // made.
    EXPECT_TRUE(log.empty());
    ASSERT_TRUE(Processor().Undo());
    EXPECT_EQ(10, Data().m_gridSize);
    // States are undone in the reverse of the order in which they were added, and redone in that
    // order again further down.
    EXPECT_EQ((std::vector<wxString>{"undo second", "undo first"}), log);
    log.clear();
    ASSERT_TRUE(Processor().Redo());
    EXPECT_EQ(12, Data().m_gridSize);
    EXPECT_EQ((std::vector<wxString>{"do first", "do second"}), log);

    // Without a settings change the extra states are dropped with the helper.
    const size_t count = Processor().GetCommands().GetCount();
    {
        qbProjectUndoHelper helper(&m_project);
        helper.AddState(new OrderState(log, "dropped"));
    }
    EXPECT_EQ(count, Processor().GetCommands().GetCount());
}

// Section properties reduced to one number per document, kept here in place of the documents.
class FakeSectionProperties : public wxObject
{
public:
    explicit FakeSectionProperties(int value) : m_value(value) {}
    int m_value;
};

// The section properties by document id. Global so that the service's member functions can reach
// them; the fixture empties them for each test.
std::map<int, int> g_sectionValues;
// The documents restored so far, in the order of the calls.
std::vector<int> g_restoredIds;

// Builds a small tree and installs a service that keeps the section properties in the map above.
// The sections are three chapters in the content folder and one nested under the third; a scrap
// stands outside the content folder.
class SectionPropertiesTest : public ProjectUndoTest
{
protected:
    SectionPropertiesTest()
    {
        g_sectionValues.clear();
        g_restoredIds.clear();
        // Static because it stays installed after the constructor has returned.
        static struct : qbProjectUndoServices
        {
            // Returns a new object for the caller, or null when the document has no entry in the
            // map.
            wxObject* CloneSectionProperties(tsDocument* document) override
            {
                auto found = g_sectionValues.find(document->GetId());
                return found == g_sectionValues.end() ? nullptr : new FakeSectionProperties(found->second);
            }
            bool SectionPropertiesEqual(const wxObject& first, const wxObject& second) override
            {
                // The casts rely on every properties object here having been made by the clone
                // function of this same service.
                return static_cast<const FakeSectionProperties&>(first).m_value ==
                       static_cast<const FakeSectionProperties&>(second).m_value;
            }
            void RestoreSectionProperties(tsDocument* document, int kind, const wxObject& properties) override
            {
                // The kind is the one passed to the helper in ChangeSections and has to arrive
                // here unchanged.
                EXPECT_EQ(1, kind);
                g_sectionValues[document->GetId()] =
                    static_cast<const FakeSectionProperties&>(properties).m_value;
                g_restoredIds.push_back(document->GetId());
            }
        } services;
        qbProjectUndoServices::Install(&services);

        // Comes first because the sections need the content folder and the scrap needs the scraps
        // folder.
        m_project.EnsureRootFolders();
        tsDocument* content = m_project.GetContentFolder();
        for (const char* title : {"Chapter 1", "Chapter 2", "Chapter 3"}) {
            auto* section = new tsThumbnailFolderDocument(title);
            section->SetProject(&m_project);
            // Each section needs its own id, since the map of values and the lists of restored
            // documents are keyed by it.
            section->SetId(m_project.TakeNextId());
            content->AddChild(section, nullptr);
            m_sections.push_back(section);
        }
        // A section nested in a part counts as well; a scrap does not.
        auto* nested = new tsThumbnailFolderDocument("Chapter 3a");
        nested->SetProject(&m_project);
        nested->SetId(m_project.TakeNextId());
        m_sections[2]->AddChild(nested, nullptr);
        // The nested section gets index 3, after the three chapters.
        m_sections.push_back(nested);
        for (tsDocument* section : m_sections)
            g_sectionValues[section->GetId()] = 1;
        auto* scrap = new tsThumbnailFolderDocument("Note");
        scrap->SetProject(&m_project);
        scrap->SetId(m_project.TakeNextId());
        m_project.GetScrapsFolder()->AddChild(scrap, nullptr);
        // The scrap starts with the same value as the sections, so only its place in the tree sets
        // it apart.
        g_sectionValues[scrap->GetId()] = 1;
        m_scrapId = scrap->GetId();
    }

    // The print-on-demand wizard's way: a prebuilt state, and kind 1.
    void ChangeSections(const std::function<void()>& change)
    {
        // Built before the change, so it holds the old settings. The helper receives the raw
        // pointer and the caller does not delete it.
        auto* state = new qbProjectCommandState(Data(), qbProjectUndoScope(), &m_project);
        qbProjectUndoHelper helper(&m_project, qbProjectUndoScope(), 1, state);
        change();
    }

    // Index 0 to 2 are the chapters and 3 is the nested section. The document must still exist,
    // because its id is read from it.
    int ValueOf(int index) { return g_sectionValues[m_sections[index]->GetId()]; }

    std::vector<tsDocument*> m_sections;
    int m_scrapId = -1;
};

TEST_F(SectionPropertiesTest, OnlyChangedSectionsAreKeptAndRestored)
{
    // Two of four sections change, one of them nested, and the scrap changes too.
    ChangeSections([this] {
        g_sectionValues[m_sections[1]->GetId()] = 5;
        g_sectionValues[m_sections[3]->GetId()] = 7;
        g_sectionValues[m_scrapId] = 9;
    });
    ASSERT_NE(nullptr, CurrentState());
    // No settings part changed, so the command falls back to the general name.
    EXPECT_EQ("Project Properties", CurrentCommand()->GetName());
    // Only the two changed sections are stored, once with the old and once with the new
    // properties. The unchanged sections and the scrap take no room.
    ASSERT_EQ(2u, CurrentState()->GetUndoList().size());
    ASSERT_EQ(2u, CurrentState()->GetRedoList().size());
    EXPECT_EQ(m_sections[1]->GetId(), CurrentState()->GetUndoList()[0]->GetDocumentId());
    EXPECT_EQ(m_sections[3]->GetId(), CurrentState()->GetUndoList()[1]->GetDocumentId());
    EXPECT_EQ(1, CurrentState()->GetRedoList()[0]->GetKind());

    ASSERT_TRUE(Processor().Undo());
    EXPECT_EQ((std::vector<int>{1, 1, 1, 1}),
              (std::vector<int>{ValueOf(0), ValueOf(1), ValueOf(2), ValueOf(3)}));
    EXPECT_EQ((std::vector<int>{m_sections[1]->GetId(), m_sections[3]->GetId()}), g_restoredIds);
    ASSERT_TRUE(Processor().Redo());
    EXPECT_EQ((std::vector<int>{1, 5, 1, 7}),
              (std::vector<int>{ValueOf(0), ValueOf(1), ValueOf(2), ValueOf(3)}));
    // The scrap was never recorded, so its 9 survives both the undo and the redo.
    EXPECT_EQ(9, g_sectionValues[m_scrapId]);
}

TEST_F(SectionPropertiesTest, UnchangedSectionsAndSettingsRecordNothing)
{
    // The prebuilt state alone does not make a command; without a difference nothing is recorded.
    ChangeSections([] {});
    EXPECT_TRUE(Processor().GetCommands().IsEmpty());
}

TEST_F(SectionPropertiesTest, SectionDeletedSinceTheChangeIsSkipped)
{
    ChangeSections([this] {
        g_sectionValues[m_sections[0]->GetId()] = 3;
        g_sectionValues[m_sections[1]->GetId()] = 4;
    });
    tsDocument* gone = m_sections[0];
    // Taken out of the tree before it is deleted, so that the tree keeps no pointer to it. From
    // here on index 0 of the section list must not be used.
    gone->RemoveFromParent();
    delete gone;
    g_restoredIds.clear();
    ASSERT_TRUE(Processor().Undo());
    // The command finds documents by id. The missing one is passed over, and the other is still
    // restored.
    EXPECT_EQ((std::vector<int>{m_sections[1]->GetId()}), g_restoredIds);
    EXPECT_EQ(1, ValueOf(1));
}

TEST_F(SectionPropertiesTest, SettingsAndSectionsUndoTogether)
{
    ChangeSections([this] {
        g_sectionValues[m_sections[2]->GetId()] = 8;
        Data().m_pageLayoutSettings.m_autoHeaderStyle = 3;
    });
    ASSERT_EQ(1u, Processor().GetCommands().GetCount());
    // The settings part gives the name; the changed section adds nothing to it.
    EXPECT_EQ("Page Styles", CurrentCommand()->GetName());
    ASSERT_TRUE(Processor().Undo());
    EXPECT_EQ(1, ValueOf(2));
    EXPECT_NE(3, Data().m_pageLayoutSettings.m_autoHeaderStyle);
}

TEST(ProjectUndoScopeTest, StyleSheetBookkeeping)
{
    qbProjectUndoScope scope;
    EXPECT_FALSE(scope.HasFlags());
    EXPECT_TRUE(scope.m_configurationName.empty());
    EXPECT_TRUE(scope.m_time.IsValid());

    scope.AddStyleRename("A", "B", "Sheet One", "wxRichTextParagraphStyleDefinition");
    scope.AddStyleRename("C", "D", "Sheet Two", "wxRichTextListStyleDefinition");
    // "Zeta" is given twice. The changed sheets form a sorted set, so it is kept once and the
    // order of adding is lost.
    for (const char* name : {"Zeta", "Alpha", "Zeta", "Sheet One"})
        scope.AddChangedStyleSheet(name);
    EXPECT_EQ((std::vector<wxString>{"Alpha", "Sheet One", "Zeta"}),
              std::vector<wxString>(scope.m_changedStyleSheets.begin(), scope.m_changedStyleSheets.end()));

    // Renames the sheet both in the rename list and in the set. "Book" then sorts between "Alpha"
    // and "Zeta".
    scope.RenameStyleSheet("Sheet One", "Book");
    EXPECT_EQ("Book", scope.m_styleSheetNames[0]);
    EXPECT_EQ("Sheet Two", scope.m_styleSheetNames[1]);
    EXPECT_EQ((std::vector<wxString>{"Alpha", "Book", "Zeta"}),
              std::vector<wxString>(scope.m_changedStyleSheets.begin(), scope.m_changedStyleSheets.end()));

    // A to B becomes B to A, and C to D becomes D to C. The sheet each pair belongs to keeps its
    // position.
    scope.SwapStyleRenames();
    EXPECT_EQ("B", scope.m_oldStyleNames[0]);
    EXPECT_EQ("C", scope.m_newStyleNames[1]);
    EXPECT_EQ("Book", scope.m_styleSheetNames[0]);

    scope.SetFlag(qbPROJECT_CHANGE_COVERS);
    // The copy takes over flags and rename lists.
    qbProjectUndoScope copy(scope);
    EXPECT_TRUE(copy.HasFlag(qbPROJECT_CHANGE_COVERS));
    EXPECT_EQ(scope.m_oldStyleNames, copy.m_oldStyleNames);
    copy.ClearFlags();
    EXPECT_FALSE(copy.HasFlags());
}

TEST(ProjectUndoScopeTest, DetectionSetsEveryDifferingPartAndNothingForEqualRecords)
{
    qbQuobeProjectData before;
    qbQuobeProjectData after;
    qbProjectUndoScope scope;
    scope.DetectChanges(before, after);
    EXPECT_FALSE(scope.HasFlags());

    // Inverted instead of set, so that it differs whatever the default is.
    after.m_htmlHelpSettings.m_copyHeaderFiles = !after.m_htmlHelpSettings.m_copyHeaderFiles;
    after.m_visiblePageNumberSettings.m_boxStyle = "Page Box";
    // A table without any strings is enough to make the string tables differ.
    after.m_stringTables.AddTable(wxStringTable());
    scope.DetectChanges(before, after);
    qbProjectChangeFlags expected;
    for (qbProjectChangeGroup group :
         {qbPROJECT_CHANGE_HTML_HELP, qbPROJECT_CHANGE_PAGE_NUMBERS, qbPROJECT_CHANGE_STRING_TABLES})
        expected.Set(group);
    EXPECT_EQ(expected, scope.GetFlags());

    // A fresh scope, so that flags found above cannot mix with this result.
    qbProjectUndoScope working;
    qbQuobeProjectData other;
    // Belongs to none of the named parts, so the whole-project flag is expected and no other.
    other.m_importLog = "read 3 files";
    working.DetectChanges(before, other);
    qbProjectChangeFlags whole;
    whole.Set(qbPROJECT_CHANGE_ALL);
    EXPECT_EQ(whole, working.GetFlags());
}

TEST(ProjectUndoScopeTest, TimeLabelIsDateAndMinutes)
{
    qbProjectUndoScope scope;
    // The hour and the minute are padded to two digits and the 59 seconds are cut off without
    // rounding, which gives 09:05.
    scope.m_time = wxDateTime(7, wxDateTime::Mar, 2026, 9, 5, 59);
    // The date part depends on the locale, so the expected text is formatted the same way and not
    // written out.
    EXPECT_EQ(scope.m_time.Format("%x") + " 09:05", scope.GetTimeLabel());
    // A time that is not valid gives an empty label.
    scope.m_time = wxDateTime();
    EXPECT_TRUE(scope.GetTimeLabel().empty());
}

TEST_F(ProjectUndoTest, HistoryPageDescribesAnEntry)
{
    const wxString head = "<html><head><meta charset=\"UTF-8\"></head><body leftmargin=5 topmargin=5 "
                          "rightmargin=5 bottommargin=5><p>";
    const wxString tail = "</p></body></html>";
    const wxString font = "<br><font size=-1 color=\"#606060\">";

    SetMetadata(Data().m_metadataProperties, "Title", "Tom & <Jerry>");
    ChangeInScope([](qbQuobeProjectData& data) { SetMetadata(data.m_metadataProperties, "Title", "Cats"); });
    qbProjectCommand* first = CurrentCommand();
    // The part after the tab, a shortcut, must not appear on the page.
    first->SetName("Change Title\tCtrl+T");
    // Without a valid time the page leaves out the " at " part as well as the label.
    CurrentState()->GetScope().m_time = wxDateTime();
    // The old title contains characters that are special in HTML, so they have to arrive escaped.
    EXPECT_EQ(head + "Undo Change Title" + font + "Change Title to Tom &amp; &lt;Jerry&gt;</font>" + tail,
              GetUndoHistoryEntryHTML(first, &Processor()));

    // Two parts change, but only code formatting is named and there is no "and more": the general
    // options get no line of their own here.
    ChangeInScope([](qbQuobeProjectData& data) {
        data.m_gridSize = 33;
        data.m_codeFormatterSettings.m_language = "C";
    });
    qbProjectCommand* second = CurrentCommand();
    const wxString at = " at " + second->GetPropertiesState()->GetScope().GetTimeLabel();
    EXPECT_EQ(head + "Undo Code Formatting" + font + "Code Formatting" + at + "</font>" + tail,
              GetUndoHistoryEntryHTML(second, &Processor()));
    ASSERT_TRUE(Processor().Undo());
    // The same entry now starts with "Redo", because the word follows the command's place in the
    // history. The earlier command is still done and keeps "Undo".
    EXPECT_EQ(head + "Redo Code Formatting" + font + "Code Formatting" + at + "</font>" + tail,
              GetUndoHistoryEntryHTML(second, &Processor()));
    EXPECT_TRUE(GetUndoHistoryEntryHTML(first, &Processor()).StartsWith(head + "Undo "));
    ASSERT_TRUE(Processor().Undo());
    EXPECT_TRUE(GetUndoHistoryEntryHTML(first, &Processor()).StartsWith(head + "Redo "));

    // Any other command shows its word and name only.
    tsProjectCommand structural("Move <Document>", false);
    EXPECT_EQ(head + "Undo Move &lt;Document&gt;" + tail, GetUndoHistoryEntryHTML(&structural, &Processor()));
}

} // namespace
