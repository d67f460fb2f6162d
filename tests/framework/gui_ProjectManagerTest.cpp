/*
 * Tests the project manager: its settings, window placement, templates, document tree, prompts,
 * open projects, modules and named images. The fixture gives each of its tests a new manager with
 * a fallback table for settings, and a test adds a configuration file when it needs one. Tests
 * that use the root document, the global template or the modules call Init first. The probe module
 * keeps its counts in static members, because the manager makes the module itself; they are zeroed
 * before the manager is built. The message function, the log target and the module list outlive a
 * manager, so they are put back after use.
 */
#include "framework/tsProjectManager.h"

#include "framework/TestConfig.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsModule.h"
#include "framework/tsProject.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsRootDocument.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/display.h>
#include <wx/ffile.h>
#include <wx/log.h>
#include <wx/menu.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace quobe::test;

namespace {

// Collects log records for as long as it lives. It becomes the active target on construction and
// gives the place back on destruction, so captures must be nested like scopes and end in reverse
// order.
class LogCapture : public wxLog
{
public:
    LogCapture() { m_previous = wxLog::SetActiveTarget(this); }
    ~LogCapture() override { wxLog::SetActiveTarget(m_previous); }

    std::vector<std::pair<wxLogLevel, std::string>> records;

protected:
    // Overriding this level of wxLog keeps the bare message, before a time stamp or a level prefix
    // is added, so tests can compare the whole text.
    void DoLogRecord(wxLogLevel level, const wxString& message, const wxLogRecordInfo&) override
    {
        records.emplace_back(level, message.utf8_string());
    }

private:
    // The target that was active before; it is only put back, not deleted here.
    wxLog* m_previous = nullptr;
};

// A manager whose settings fallback answers from a table, as the application's does from its
// built-in defaults.
class FallbackManager : public tsProjectManager
{
public:
    std::map<wxString, wxVariant> fallback;

    // Returns false and leaves value alone for a key that is not in the table, which the manager's
    // readers take as a missing setting.
    bool ReadSettingFallback(const wxString& key, wxVariant& value) const override
    {
        const auto found = fallback.find(key);
        if (found == fallback.end())
            return false;
        value = found->second;
        return true;
    }
};

// Counts what the manager tells the modules; made by class name like every module.
class ManagerProbeModule : public tsModule
{
public:
    static int inits;
    static int exits;
    static int loads;
    static int saves;
    // The previous and current project of each change, in the order reported. The pointers serve
    // for comparison only and may outlast the projects.
    static std::vector<std::pair<tsProject*, tsProject*>> projectChanges;

    // The counts are shared by the whole program run, so a test that skipped this would start with
    // the numbers of the one before.
    static void Reset()
    {
        inits = exits = loads = saves = 0;
        projectChanges.clear();
    }

    bool OnInit() override
    {
        ++inits;
        return true;
    }
    void OnExit() override { ++exits; }
    bool LoadSettings(wxConfigBase*) override
    {
        ++loads;
        return true;
    }
    bool SaveSettings(wxConfigBase* config) override
    {
        ++saves;
        // Leaves a mark in the configuration it was given, so a test can tell that modules save to
        // the same object as the manager.
        return config->Write(wxT("Probe/Saved"), true);
    }
    bool OnCurrentProjectChanged(tsProject* previous, tsProject* current) override
    {
        projectChanges.emplace_back(previous, current);
        return true;
    }

private:
    wxDECLARE_DYNAMIC_CLASS(ManagerProbeModule);
};

int ManagerProbeModule::inits = 0;
int ManagerProbeModule::exits = 0;
int ManagerProbeModule::loads = 0;
int ManagerProbeModule::saves = 0;
std::vector<std::pair<tsProject*, tsProject*>> ManagerProbeModule::projectChanges;

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(ManagerProbeModule, tsModule);

namespace {

class ProjectManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before the manager is made, so anything the manager tells the modules from its
        // construction onwards is counted.
        ManagerProbeModule::Reset();
        m_manager = std::make_unique<FallbackManager>();
    }

    void TearDown() override
    {
        // Removes a message function that a test may have installed; it is static and would
        // otherwise answer the prompts of later tests.
        tsProjectManager::SetMessageFunction(nullptr);
        m_manager.reset();
        // Runs after the manager is gone and leaves no module from this test for the next manager
        // to find.
        tsModule::CleanUpModules();
    }

    // A configuration file of the test's own, owned by the manager.
    wxConfigBase* UseConfig()
    {
        // Ownership passes to the manager through release and the true argument. The pointer
        // returned is for use while the manager holds the configuration, and must not be deleted
        // by the test.
        wxConfigBase* config = OpenConfigFile(m_dir.File(wxT("settings.ini"))).release();
        m_manager->SetConfig(config, true);
        return config;
    }

    TempDir m_dir;
    std::unique_ptr<FallbackManager> m_manager;
};

} // namespace

TEST_F(ProjectManagerTest, OneManagerReachableWhileItLives)
{
    EXPECT_EQ(m_manager.get(), tsProjectManager::Get());
    EXPECT_EQ(m_manager.get(), tsProjectManager::Get());
    // Destroying the manager must clear the pointer that Get returns. The second call shows that
    // asking does not make a new one.
    m_manager.reset();
    EXPECT_EQ(nullptr, tsProjectManager::Get());
    EXPECT_EQ(nullptr, tsProjectManager::Get());

    // The class can also be made by its name; the object comes back as a wxObject, so its real
    // type is checked with a dynamic cast.
    std::unique_ptr<wxObject> made(wxCreateDynamicObject(wxT("tsProjectManager")));
    EXPECT_TRUE(wxDynamicCast(made.get(), tsProjectManager));
}

TEST_F(ProjectManagerTest, DefaultsOfConstruction)
{
    // The four values stay at -1 until a load or a setter replaces them; a later test relies on
    // this when the stored height is missing.
    EXPECT_EQ(wxRect(-1, -1, -1, -1), m_manager->GetMainWindowRect());
    EXPECT_EQ(200, m_manager->GetWorkspaceSplitterSize());
    EXPECT_EQ(300, m_manager->GetTopLevelSplitterSize());
    EXPECT_TRUE(m_manager->GetMultiDocumentMode());
    EXPECT_EQ(27u, m_manager->GetDrawingFlags());
    EXPECT_EQ(457u, m_manager->GetDockingManager().GetFlags());
    EXPECT_EQ(9u, m_manager->GetFileHistory().GetMaxFiles());
    EXPECT_EQ(5051, m_manager->GetFileHistory().GetBaseId());
    EXPECT_EQ(5, m_manager->GetAutoSaveInterval());
    EXPECT_TRUE(m_manager->GetAutoSave());
    EXPECT_EQ(wxColour(140, 172, 179), m_manager->GetColour(3));
    EXPECT_EQ(wxSize(128, 128), m_manager->GetLargeThumbnailSize());
    EXPECT_EQ(wxSize(120, 120), m_manager->GetThumbnailSize());
    EXPECT_EQ(1, m_manager->GetDefaultFileFormat());
    EXPECT_FALSE(m_manager->UsesSeparateDataFolder());
    // The root document is made by Init, not by the constructor.
    EXPECT_EQ(nullptr, m_manager->GetRootDocument());
}

TEST_F(ProjectManagerTest, SettingsComeFromTheConfigurationElseTheFallback)
{
    m_manager->fallback[wxT("General/Number")] = wxVariant(42L);
    // The fallback may hold text where a number is wanted: blanks around it are ignored, so " 17 "
    // reads as 17, while "seven" cannot be read and gives the caller's default.
    m_manager->fallback[wxT("General/NumberText")] = wxVariant(wxT(" 17 "));
    m_manager->fallback[wxT("General/Junk")] = wxVariant(wxT("seven"));
    m_manager->fallback[wxT("General/Flag")] = wxVariant(true);
    m_manager->fallback[wxT("General/FlagText")] = wxVariant(wxT("false"));
    m_manager->fallback[wxT("General/Name")] = wxVariant(wxT("fallback"));

    // Without a configuration object every read goes to the fallback.
    EXPECT_EQ(42L, m_manager->ReadConfigLong(wxT("General/Number"), 1));
    EXPECT_EQ(42, m_manager->ReadConfigInt(wxT("General/Number"), 1));
    EXPECT_EQ(17, m_manager->ReadConfigInt(wxT("General/NumberText"), 1));
    EXPECT_EQ(5, m_manager->ReadConfigInt(wxT("General/Junk"), 5)) << "unreadable text counts as missing";
    EXPECT_TRUE(m_manager->ReadConfigBool(wxT("General/Flag"), false));
    EXPECT_FALSE(m_manager->ReadConfigBool(wxT("General/FlagText"), true));
    EXPECT_EQ(wxT("fallback"), m_manager->ReadConfigString(wxT("General/Name"), wxT("default")));
    EXPECT_EQ(wxT("default"), m_manager->ReadConfigString(wxT("General/Missing"), wxT("default")));

    // 99 is a marker: this form reports a missing key by returning false and must leave the
    // caller's variable as it was.
    int untouched = 99;
    EXPECT_FALSE(m_manager->ReadConfigIntOut(wxT("General/Missing"), untouched));
    EXPECT_EQ(99, untouched);
    bool flag = false;
    EXPECT_TRUE(m_manager->ReadConfig(wxT("General/Flag"), flag));
    EXPECT_TRUE(flag);

    EXPECT_FALSE(m_manager->WriteConfigInt(wxT("General/Number"), 3)) << "writes never go to the fallback";
    EXPECT_FALSE(m_manager->WriteConfigString(wxT("General/Name"), wxT("x")));
    EXPECT_FALSE(m_manager->HasConfigEntry(wxT("General/Number")));

    // With one, the configuration answers alone.
    UseConfig();
    EXPECT_EQ(1L, m_manager->ReadConfigLong(wxT("General/Number"), 1));
    EXPECT_TRUE(m_manager->WriteConfigLong(wxT("General/Number"), 7));
    EXPECT_TRUE(m_manager->WriteConfigBool(wxT("General/Flag"), false));
    EXPECT_TRUE(m_manager->WriteConfigString(wxT("General/Name"), wxT("stored")));
    EXPECT_EQ(7L, m_manager->ReadConfigLong(wxT("General/Number"), 1));
    EXPECT_FALSE(m_manager->ReadConfigBool(wxT("General/Flag"), true));
    EXPECT_EQ(wxT("stored"), m_manager->ReadConfigString(wxT("General/Name")));
    EXPECT_TRUE(m_manager->HasConfigEntry(wxT("General/Number")));

    // The variant form asks only the fallback.
    EXPECT_EQ(42L, m_manager->ReadSettingVariant(wxT("General/Number"), wxVariant(0L)).GetLong());
    EXPECT_EQ(wxT("none"),
              m_manager->ReadSettingVariant(wxT("General/Other"), wxVariant(wxT("none"))).GetString());
}

TEST(ProjectManagerWindowPlace, DefaultRectangleForTheDisplay)
{
    struct Case
    {
        wxRect clientArea;
        wxRect expected;
    };
    // The expected sizes are 94 percent of the area, cut to whole numbers: 1804.8 gives 1804 and
    // 977.6 gives 977. Half of what is left is the margin: (1920 - 1804) / 2 = 58 and (1040 - 977)
    // / 2 = 31.5, cut to 31. An area of 800 by 600 is filled whole, while 1000 by 601 already gets
    // margins. The last case differs from the first in its origin alone and gives the same
    // rectangle, so the origin does not count.
    for (const Case& c : {Case{wxRect(0, 0, 1920, 1040), wxRect(58, 31, 1804, 977)},
                          Case{wxRect(0, 0, 800, 600), wxRect(0, 0, 800, 600)},
                          Case{wxRect(0, 0, 1000, 601), wxRect(30, 18, 940, 564)},
                          Case{wxRect(100, 50, 1920, 1040), wxRect(58, 31, 1804, 977)}}) {
        SCOPED_TRACE(c.clientArea.width);
        EXPECT_EQ(c.expected, tsProjectManager::DefaultMainWindowRect(c.clientArea));
    }
}

TEST_F(ProjectManagerTest, FirstLoadSeedsTheFindKeysAndPlacesTheWindow)
{
    // A configuration without entries is what makes this a first load.
    wxConfigBase* config = UseConfig();
    ASSERT_TRUE(m_manager->LoadConfig(config));

    // The comparison below needs a display to ask for its client area, so the test stops here when
    // there is none.
    ASSERT_GT(wxDisplay::GetCount(), 0u);
    EXPECT_EQ(tsProjectManager::DefaultMainWindowRect(wxDisplay(0u).GetClientArea()),
              m_manager->GetMainWindowRect());
    EXPECT_EQ(1, m_manager->GetFindReplaceData().GetFlags());
    EXPECT_TRUE(m_manager->GetFindReplaceData().GetFindString().empty());

    // Read returns false for a missing key, so each true result shows that the load wrote the key.
    // The value then tells the defaults apart: wrapping is on for WrapFind and off for the two
    // document keys.
    bool value = false;
    EXPECT_TRUE(config->Read(wxT("FindReplace/WrapFind"), &value));
    EXPECT_TRUE(value);
    EXPECT_TRUE(config->Read(wxT("FindReplace/DocWrapFind"), &value));
    EXPECT_FALSE(value);
    EXPECT_TRUE(config->Read(wxT("FindReplace/DocWrapReplace"), &value));
    EXPECT_FALSE(value);
}

TEST_F(ProjectManagerTest, LaterLoadsWriteNothingAndKeepPlacesOnScreen)
{
    wxConfigBase* config = UseConfig();
    // One find key already in the file is enough to keep the others from being seeded, which the
    // check on DocWrapFind confirms. The value false differs from the seeded true, so an overwrite
    // would show.
    config->Write(wxT("FindReplace/WrapFind"), false);
    config->Write(wxT("Windows/MainWindowX"), -40);
    config->Write(wxT("Windows/MainWindowY"), -3);
    config->Write(wxT("Windows/MainWindowWidth"), 700);
    ASSERT_TRUE(m_manager->LoadConfig(config));

    EXPECT_FALSE(config->HasEntry(wxT("FindReplace/DocWrapFind")));
    bool wrap = true;
    EXPECT_TRUE(config->Read(wxT("FindReplace/WrapFind"), &wrap));
    EXPECT_FALSE(wrap);
    // The stored -40 and -3 are raised to 0 to bring the window back on screen, and the width is
    // taken as stored. The height was never written, so it remains at the -1 of construction.
    EXPECT_EQ(wxRect(0, 0, 700, -1), m_manager->GetMainWindowRect()) << "a missing height keeps its value";
}

TEST_F(ProjectManagerTest, SavedDefaultPlaceWinsOverTheDisplay)
{
    wxConfigBase* config = UseConfig();
    // Must be set before LoadConfig, which falls back on the place for the display when no window
    // place is stored and no default is set.
    m_manager->SetDefaultMainWindowRect(wxRect(10, 20, 640, 480));
    m_manager->LoadConfig(config);
    EXPECT_EQ(wxRect(10, 20, 640, 480), m_manager->GetMainWindowRect());
}

TEST_F(ProjectManagerTest, SettingsRoundTripUnderTheirKeys)
{
    wxConfigBase* config = UseConfig();
    // Init makes the modules; without it SaveConfig would have no probe to reach and the count of
    // saves would stay 0.
    m_manager->Init(m_dir.Path());
    m_manager->SetMainWindowRect(wxRect(12, 34, 1000, 700));
    m_manager->SetMainWindowState(tsWINDOW_MAXIMISED);
    m_manager->SetWorkspaceSplitterSize(250);
    m_manager->SetTopLevelSplitterSize(410);
    m_manager->SetMultiDocumentMode(false);
    m_manager->GetFindReplaceData().SetFindString(wxT("needle"));
    m_manager->GetFindReplaceData().SetReplaceString(wxT("thread"));
    // wxFR_DOWN is 1 and wxFR_MATCHCASE is 4, so the stored number expected below is 5.
    m_manager->GetFindReplaceData().SetFlags(wxFR_DOWN | wxFR_MATCHCASE);
    ASSERT_TRUE(m_manager->SaveConfig(config));
    EXPECT_EQ(1, ManagerProbeModule::saves);

    const struct
    {
        const wxChar* key;
        long value;
    } numbers[] = {{wxT("Windows/MainWindowX"), 12},           {wxT("Windows/MainWindowY"), 34},
                   {wxT("Windows/MainWindowWidth"), 1000},     {wxT("Windows/MainWindowHeight"), 700},
                   {wxT("Windows/MainWindowStatus"), 1},       {wxT("Windows/WorkspaceSplitterSize"), 250},
                   {wxT("Windows/TopLevelSplitterSize"), 410}, {wxT("FindReplace/FindReplaceFlags"), 5},
                   {wxT("View/MultiDocumentMode"), 0}};
    for (const auto& entry : numbers) {
        SCOPED_TRACE(wxString(entry.key).utf8_string());
        // -99 is none of the expected values, so a key that was not read cannot pass by chance.
        long stored = -99;
        EXPECT_TRUE(config->Read(entry.key, &stored));
        EXPECT_EQ(entry.value, stored);
    }
    EXPECT_EQ(wxT("needle"), config->Read(wxT("FindReplace/FindText")));
    EXPECT_EQ(wxT("thread"), config->Read(wxT("FindReplace/ReplaceText")));
    EXPECT_TRUE(config->HasEntry(wxT("Probe/Saved")));

    // A second manager that has not seen the setters shows that the values come from the
    // configuration. It borrows the configuration, hence false: the first manager owns it and
    // would otherwise delete it a second time. Being a local, it is gone before TearDown destroys
    // the first.
    FallbackManager second;
    second.SetConfig(config, false);
    ASSERT_TRUE(second.LoadConfig(config));
    EXPECT_EQ(wxRect(12, 34, 1000, 700), second.GetMainWindowRect());
    EXPECT_EQ(tsWINDOW_MAXIMISED, second.GetMainWindowState());
    EXPECT_EQ(250, second.GetWorkspaceSplitterSize());
    EXPECT_EQ(410, second.GetTopLevelSplitterSize());
    EXPECT_FALSE(second.GetMultiDocumentMode());
    EXPECT_EQ(wxT("needle"), second.GetFindReplaceData().GetFindString());
    EXPECT_EQ(wxT("thread"), second.GetFindReplaceData().GetReplaceString());
    EXPECT_EQ(wxFR_DOWN | wxFR_MATCHCASE, static_cast<int>(second.GetFindReplaceData().GetFlags()));
    // The second manager was never initialised, yet its load reaches the probe made by the first
    // manager's Init, because the module list is shared. The first manager only saved, so the
    // count is 1.
    EXPECT_EQ(1, ManagerProbeModule::loads);
}

TEST_F(ProjectManagerTest, InitMakesRootMenuAndGlobalTemplateAndShutdownCleansUp)
{
    UseConfig();
    // The folder is only recorded and read back here, so it need not exist.
    ASSERT_TRUE(m_manager->Init(wxT("/opt/quobe")));
    EXPECT_EQ(wxT("/opt/quobe"), m_manager->GetAppFolder());
    EXPECT_EQ(1, ManagerProbeModule::inits);

    tsDocument* root = m_manager->GetRootDocument();
    ASSERT_TRUE(wxDynamicCast(root, tsRootDocument));
    EXPECT_EQ(wxT("Projects"), root->GetTitle());
    EXPECT_EQ(m_manager.get(), tsProjectManager::Get());

    ASSERT_TRUE(m_manager->GetGlobalProjectTemplate());
    EXPECT_EQ(wxT("Global"), m_manager->GetGlobalProjectTemplate()->GetDescription(0));

    wxMenu* menu = m_manager->GetTabMenu();
    ASSERT_TRUE(menu);
    // Listed in menu order, since the loop below compares by position. The labels keep their
    // mnemonic marks because GetItemLabel returns them with the label.
    const struct
    {
        int id;
        const wxChar* label;
        bool check;
    } items[] = {{756, wxT("New &Tab"), false},
                 {760, wxT("&Sticky"), true},
                 {757, wxT("&Close Tab"), false},
                 {758, wxT("Close &Other Tabs"), false},
                 {759, wxT("Close &Document Only"), false}};
    ASSERT_EQ(5u, menu->GetMenuItemCount());
    for (size_t i = 0; i < 5; ++i) {
        const wxMenuItem* item = menu->FindItemByPosition(i);
        EXPECT_EQ(items[i].id, item->GetId());
        EXPECT_EQ(wxString(items[i].label), item->GetItemLabel());
        EXPECT_EQ(items[i].check, item->IsCheckable());
    }

    // Of the three names added, the repeated one is kept once, which leaves 2. The other was never
    // created, and Shutdown must still succeed although there is nothing to delete for it.
    const wxString temporary = m_dir.File(wxT("scratch.tmp"));
    ASSERT_TRUE(WriteBytes(temporary, Ascii("x")));
    m_manager->AddTemporaryFile(temporary);
    m_manager->AddTemporaryFile(temporary);
    m_manager->AddTemporaryFile(m_dir.File(wxT("never-made.tmp")));
    EXPECT_EQ(2u, m_manager->GetTemporaryFiles().size());

    // Shutdown ends the modules, deletes the temporary files and drops the tab menu. TearDown
    // destroys the manager afterwards, so destruction has to work after a shutdown as well.
    ASSERT_TRUE(m_manager->Shutdown());
    EXPECT_EQ(1, ManagerProbeModule::exits);
    EXPECT_TRUE(tsModule::GetModules().empty());
    EXPECT_FALSE(wxFileExists(temporary));
    EXPECT_TRUE(m_manager->GetTemporaryFiles().empty());
    EXPECT_EQ(nullptr, m_manager->GetTabMenu());
}

TEST_F(ProjectManagerTest, TemplateLookupsGlobalFirstThenInRegistrationOrder)
{
    {
        LogCapture log;
        // Before Init there is no project template to take a document template. The call logs an
        // error and keeps nothing, which is why a local object can be passed here while the later
        // ones are made with new.
        tsDocumentTemplate orphan(wxCLASSINFO(tsFolderDocument), nullptr, wxT("Folder"), wxT("folder"),
                                  wxT("fld"), true);
        m_manager->AddDocumentTemplate(&orphan);
        ASSERT_EQ(1u, log.records.size());
        EXPECT_EQ(wxLOG_Error, log.records[0].first);
        EXPECT_EQ("You need to add at least one project template.", log.records[0].second);
        EXPECT_EQ(nullptr, m_manager->FindDocumentTemplateByTypeName(wxT("folder")));
    }

    m_manager->Init(m_dir.Path());
    // Registered before notes, so this is the template that AddDocumentTemplate fills and the one
    // asked first in lookups without a project.
    auto* books =
        new tsProjectTemplate(nullptr, wxT("Book project"), wxT("quobe-project"), wxT("quobe"), 1, nullptr);
    // The capital in the extension "Notes" is deliberate input: the lookup for "notes" further
    // down finds it, as "QUOBE" finds "quobe". Project extensions ignore case, unlike document
    // extensions.
    auto* notes =
        new tsProjectTemplate(nullptr, wxT("Notes project"), wxT("notes-project"), wxT("Notes"), 1, nullptr);
    m_manager->AddProjectTemplate(books);
    m_manager->AddProjectTemplate(notes);

    auto* bookFolder = new tsDocumentTemplate(wxCLASSINFO(tsFolderDocument), nullptr, wxT("Folder"),
                                              wxT("folder"), wxT("fld"), true);
    m_manager->AddDocumentTemplate(bookFolder);
    EXPECT_EQ(bookFolder, books->FindDocumentTemplateByType(wxT("folder"))) << "the first project template";

    // Shares the type name "folder" with the book template but has its own extension. By type name
    // the earlier book template wins; by "nfd" or by its description this one is found.
    auto* noteFolder = new tsDocumentTemplate(wxCLASSINFO(tsFolderDocument), nullptr, wxT("Note folder"),
                                              wxT("folder"), wxT("nfd"), true);
    notes->AddDocumentTemplate(noteFolder);
    auto* noteOnly = new tsDocumentTemplate(wxCLASSINFO(tsTextFolderDocument), nullptr, wxT("Text folder"),
                                            wxT("text-folder"), wxT("txf"), true);
    notes->AddDocumentTemplate(noteOnly);

    EXPECT_EQ(bookFolder, m_manager->FindDocumentTemplateByTypeName(wxT("folder")));
    EXPECT_EQ(noteOnly, m_manager->FindDocumentTemplateByTypeName(wxT("text-folder")));
    EXPECT_EQ(noteFolder, m_manager->FindDocumentTemplateByExtension(wxT("nfd")));
    EXPECT_EQ(nullptr, m_manager->FindDocumentTemplateByExtension(wxT("NFD"))) << "compared exactly";
    EXPECT_EQ(noteFolder, m_manager->FindDocumentTemplateByDescription(wxT("Note folder")));
    EXPECT_EQ(bookFolder, m_manager->FindDocumentTemplate(wxCLASSINFO(tsFolderDocument)));
    EXPECT_EQ(nullptr, m_manager->FindDocumentTemplate(wxCLASSINFO(tsRootDocument)));

    // A third template for the same type, registered last of all. It still wins from here on,
    // because the global template is asked before the project templates. Passing a null project
    // gives the same answer as passing none.
    auto* globalFolder = new tsDocumentTemplate(wxCLASSINFO(tsFolderDocument), nullptr, wxT("Any folder"),
                                                wxT("folder"), wxT("afd"), true);
    m_manager->AddGlobalDocumentTemplate(globalFolder);
    EXPECT_EQ(globalFolder, m_manager->FindDocumentTemplateByTypeName(wxT("folder")));
    EXPECT_EQ(globalFolder, m_manager->FindDocumentTemplateByTypeName(wxT("folder"), nullptr));

    EXPECT_EQ(books, m_manager->FindProjectTemplateForExtension(wxT("QUOBE")));
    EXPECT_EQ(notes, m_manager->FindProjectTemplateForExtension(wxT("notes")));
    EXPECT_EQ(nullptr, m_manager->FindProjectTemplateForExtension(wxT("")));
    EXPECT_EQ(notes, m_manager->FindProjectTemplateByName(wxT("notes-project")));
    EXPECT_EQ(books, m_manager->FindProjectTemplateByDescription(wxT("Book project")));
    EXPECT_EQ(nullptr, m_manager->FindProjectTemplateByDescription(wxT("book project")));

    // Also drops the global template, so the raw pointers above must not be used after this call.
    m_manager->DeleteTemplates();
    EXPECT_TRUE(m_manager->GetProjectTemplates().empty());
    EXPECT_EQ(nullptr, m_manager->GetGlobalProjectTemplate());
}

namespace {

// root
//   a
//     a1
//     a2
//       a2x
//   b
//   c
//     c1
struct Tree
{
    // Folders are declared before the documents they hold. Members are destroyed in reverse order,
    // so a child goes before its parent.
    tsFolderDocument root{wxT("root")};
    tsFolderDocument a{wxT("a")}, a1{wxT("a1")}, a2{wxT("a2")}, a2x{wxT("a2x")}, b{wxT("b")}, c{wxT("c")},
        c1{wxT("c1")};

    Tree()
    {
        // A null second argument adds the child at the end, so the order of these calls is the
        // order of the siblings.
        root.AddChild(&a, nullptr);
        a.AddChild(&a1, nullptr);
        a.AddChild(&a2, nullptr);
        a2.AddChild(&a2x, nullptr);
        root.AddChild(&b, nullptr);
        root.AddChild(&c, nullptr);
        c.AddChild(&c1, nullptr);
        // Gives the ids in pre-order: root 1, a 2, a1 3, a2 4, a2x 5, b 6, c 7, c1 8. The lookups
        // by id use these numbers.
        int id = 1;
        for (tsDocument* document : {&root, &a, &a1, &a2, &a2x, &b, &c, &c1})
            document->SetId(id++);
    }
};

// Lists the titles below root, leaving out root itself. Root is passed to each step as the limit
// of the walk, and the null after the last descendant ends the loop.
std::vector<wxString> WalkForward(const tsProjectManager& manager, tsDocument* root)
{
    std::vector<wxString> titles;
    for (tsDocument* d = manager.NextInTree(root, root); d; d = manager.NextInTree(d, root))
        titles.push_back(d->GetTitle());
    return titles;
}

} // namespace

TEST_F(ProjectManagerTest, TreeWalksInPreOrderWithinTheSubtree)
{
    Tree tree;
    using Titles = std::vector<wxString>;
    EXPECT_EQ((Titles{wxT("a"), wxT("a1"), wxT("a2"), wxT("a2x"), wxT("b"), wxT("c"), wxT("c1")}),
              WalkForward(*m_manager, &tree.root));
    EXPECT_EQ((Titles{wxT("a1"), wxT("a2"), wxT("a2x")}), WalkForward(*m_manager, &tree.a))
        << "never leaves the subtree for its root's siblings";
    EXPECT_TRUE(WalkForward(*m_manager, &tree.b).empty());

    // Starts with c1 itself and goes back to a. The step before a would be the root, but the walk
    // ends there with null, so the limit is not listed in this direction either.
    Titles backwards;
    for (tsDocument* d = &tree.c1; d; d = m_manager->PreviousInTree(d, &tree.root))
        backwards.push_back(d->GetTitle());
    EXPECT_EQ((Titles{wxT("c1"), wxT("c"), wxT("b"), wxT("a2x"), wxT("a2"), wxT("a1"), wxT("a")}), backwards);

    // Follows the last child at each level: a to a2 to a2x. A document without children is its own
    // last descendant.
    EXPECT_EQ(&tree.a2x, m_manager->LastDescendant(&tree.a));
    EXPECT_EQ(&tree.b, m_manager->LastDescendant(&tree.b));
    EXPECT_EQ(&tree.a, m_manager->FirstChild(&tree.root));
    EXPECT_EQ(nullptr, m_manager->FirstChild(&tree.b));
    EXPECT_EQ(&tree.c, m_manager->NextSibling(&tree.b));
    EXPECT_EQ(nullptr, m_manager->PreviousSibling(&tree.a));

    EXPECT_EQ(&tree.root, m_manager->FindDocumentById(1, &tree.root));
    EXPECT_EQ(&tree.a2x, m_manager->FindDocumentById(5, &tree.root));
    // Id 6 belongs to b. It exists in the tree, but the search stays within the subtree it is
    // given.
    EXPECT_EQ(nullptr, m_manager->FindDocumentById(6, &tree.a)) << "b lies outside a";
    EXPECT_EQ(nullptr, m_manager->FindDocumentById(99, &tree.root));
}

// A step to the next or previous sibling starts from where the document last stood in its folder;
// a folder changed between walks must still be walked as it now is.
TEST_F(ProjectManagerTest, TreeWalksFollowTheFolderAfterItChanges)
{
    Tree tree;
    using Titles = std::vector<wxString>;
    // More than a count: this first walk makes the documents note their places, which the changes
    // below then make out of date.
    ASSERT_EQ(7u, WalkForward(*m_manager, &tree.root).size());

    tsFolderDocument first{wxT("first")}, middle{wxT("middle")};
    // The second argument names the sibling to insert before. The root's children go from a, b, c
    // to first, a, b, c, then first, a, c, then first, a, middle, c, and end as first, a, middle,
    // c, b.
    tree.root.AddChild(&first, &tree.a);
    tree.root.RemoveChild(&tree.b);
    tree.root.AddChild(&middle, &tree.c);
    tree.root.AddChild(&tree.b, nullptr);
    EXPECT_EQ((Titles{wxT("first"), wxT("a"), wxT("a1"), wxT("a2"), wxT("a2x"), wxT("middle"), wxT("c"),
                      wxT("c1"), wxT("b")}),
              WalkForward(*m_manager, &tree.root));
    EXPECT_EQ(&middle, tree.c.GetPreviousSibling());
    EXPECT_EQ(nullptr, tree.b.GetNextSibling());
    EXPECT_EQ(&tree.a, first.GetNextSibling());
    EXPECT_EQ(nullptr, first.GetPreviousSibling());

    // The removal moves the later siblings one place forward, so a is now at the front and has
    // nothing before it. Once middle is removed too, a is followed directly by c.
    tree.root.RemoveChild(&first);
    EXPECT_EQ(nullptr, first.GetNextSibling()) << "a document taken out of its folder has no siblings";
    EXPECT_EQ(nullptr, tree.a.GetPreviousSibling());
    EXPECT_EQ(&tree.c, middle.GetNextSibling());
    tree.root.RemoveChild(&middle);
    EXPECT_EQ(&tree.c, tree.a.GetNextSibling());
}

TEST_F(ProjectManagerTest, FindByIdDefaultsToTheRootDocument)
{
    EXPECT_EQ(nullptr, m_manager->FindDocumentById(3)) << "no root document before Init";
    m_manager->Init(m_dir.Path());
    tsFolderDocument child(wxT("child"));
    child.SetId(3);
    m_manager->GetRootDocument()->AddChild(&child, nullptr);
    EXPECT_EQ(&child, m_manager->FindDocumentById(3));
    // The child is a local and would be destroyed before the manager's root document, so it is
    // taken out of the tree first.
    m_manager->GetRootDocument()->RemoveChild(&child);
}

TEST_F(ProjectManagerTest, WordsNamesAndColours)
{
    // Each call uses up a number, even if no project is made with the name.
    EXPECT_EQ(wxT("project1"), m_manager->NextProjectName());
    EXPECT_EQ(wxT("project2"), m_manager->NextProjectName());
    EXPECT_EQ(wxT("project3"), m_manager->NextProjectName());

    // Kinds 5 to 8 have words; 4 and 9, just outside that range, give an empty text instead of
    // failing. The flag changes only the first letter.
    const struct
    {
        int kind;
        bool capitalise;
        const wxChar* word;
    } words[] = {{5, false, wxT("projects")}, {6, true, wxT("Project")}, {7, false, wxT("documents")},
                 {8, true, wxT("Document")},  {4, true, wxT("")},        {9, false, wxT("")}};
    for (const auto& w : words) {
        SCOPED_TRACE(w.kind);
        EXPECT_EQ(wxString(w.word), m_manager->GetTypeName(w.kind, w.capitalise));
    }
    EXPECT_EQ(wxT("projects"), m_manager->GetTypeName(5, false));

    // Names are compared exactly: "artfolder" is unknown and gets the same none.gif as "ArtNone".
    const struct
    {
        const wxChar* art;
        const wxChar* file;
    } art[] = {{wxT("ArtFolder"), wxT("folder.gif")},   {wxT("ArtImage"), wxT("image.gif")},
               {wxT("ArtText"), wxT("text.gif")},       {wxT("ArtURL"), wxT("url.gif")},
               {wxT("ArtProject"), wxT("project.gif")}, {wxT("ArtShortcut"), wxT("shortcut.gif")},
               {wxT("ArtNone"), wxT("none.gif")},       {wxT("artfolder"), wxT("none.gif")}};
    for (const auto& a : art)
        EXPECT_EQ(wxString(a.file), m_manager->GetArtFileName(a.art)) << wxString(a.art).utf8_string();
    EXPECT_EQ(wxT("folder.gif"), tsThumbnailFolderDocument().GetArtFileName());
    EXPECT_EQ(wxT("none.gif"), tsDataDocument().GetArtFileName());

    EXPECT_TRUE(m_manager->GetColour(4).IsOk());
    // Index 4 is the last one with a colour here; 5 gives an invalid colour rather than an error.
    EXPECT_FALSE(m_manager->GetColour(5).IsOk());
    // This call takes no index, and the new colour is read back at index 3.
    m_manager->SetColour(*wxBLUE);
    EXPECT_EQ(*wxBLUE, m_manager->GetColour(3));
    EXPECT_TRUE(m_manager->GetDefaultFont().IsOk());
}

namespace {

// The message function is a plain function pointer and cannot carry state, so the messages it sees
// are kept in a global. The test clears it before use.
std::vector<wxString> g_shown;

// Answers Yes, which none of the batch mode cases expects, so an answer from here cannot be
// mistaken for an automatic one.
int RecordAndAnswerYes(const wxString& message, const wxString&, long, wxWindow*)
{
    g_shown.push_back(message);
    return wxYES;
}

} // namespace

TEST_F(ProjectManagerTest, BatchModeAnswersEveryPromptWithoutShowingIt)
{
    g_shown.clear();
    tsProjectManager::SetMessageFunction(&RecordAndAnswerYes);
    EXPECT_EQ(wxYES, tsProjectManager::Prompt(wxT("Go on?"), wxT("Quobe"), wxYES_NO, nullptr));
    EXPECT_EQ(1u, g_shown.size()) << "outside batch mode the prompt is shown";

    m_manager->SetBatchMode(true);
    // With Yes and No the automatic answer is No, or Cancel when that is offered as well. With OK
    // it is OK, even when Cancel is offered.
    const struct
    {
        long style;
        int answer;
    } cases[] = {{wxOK | wxICON_INFORMATION, wxOK},
                 {wxOK | wxCANCEL, wxOK},
                 {wxYES_NO | wxICON_QUESTION, wxNO},
                 {wxYES_NO | wxCANCEL, wxCANCEL}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        // Made anew for each case, so exactly one record is expected each time. The record joins
        // the caption and the message with a colon.
        LogCapture log;
        EXPECT_EQ(c.answer,
                  tsProjectManager::Prompt(wxT("Sorry, it failed."), wxT("Quobe"), c.style, nullptr));
        ASSERT_EQ(1u, log.records.size());
        EXPECT_EQ("Quobe: Sorry, it failed.", log.records[0].second);
    }
    EXPECT_EQ(1u, g_shown.size()) << "nothing shown in batch mode";
}

TEST_F(ProjectManagerTest, OpenProjectsHangUnderTheRootDocument)
{
    m_manager->Init(m_dir.Path());
    tsDocument* root = m_manager->GetRootDocument();
    auto first = std::make_unique<tsProject>();
    auto second = std::make_unique<tsProject>();
    // A project needs its root document before it is added, because AddProject hangs that document
    // under the manager's root.
    first->Initialise();
    second->Initialise();
    tsProject* p1 = first.get();
    tsProject* p2 = second.get();

    EXPECT_EQ(nullptr, m_manager->GetCurrentProject());
    m_manager->AddProject(p1);
    // Adding the same project again changes nothing, so the list still has one entry.
    m_manager->AddProject(p1);
    EXPECT_EQ(1u, m_manager->GetProjects().size());
    EXPECT_EQ(p1, m_manager->GetCurrentProject()) << "the only open project, with nothing selected";
    m_manager->AddProject(p2);
    // With one project open, that one is current by default; with two, the manager does not choose
    // between them.
    EXPECT_EQ(nullptr, m_manager->GetCurrentProject()) << "two open, nothing selected";
    ASSERT_EQ(2u, root->GetChildren().size());
    EXPECT_EQ(p1->GetProjectRoot(), root->GetChildren()[0]);
    EXPECT_EQ(p2->GetProjectRoot(), root->GetChildren()[1]);
    EXPECT_EQ(root, p2->GetProjectRoot()->GetParent());

    // The open projects are appended to what the array already holds, without a check for
    // duplicates. The p2 put in first therefore appears twice, and the result 3 is the full length
    // of the array.
    tsProjectArray listed{p2};
    EXPECT_EQ(3u, m_manager->GetOpenProjects(listed));
    EXPECT_EQ((tsProjectArray{p2, p1, p2}), listed);

    // This document is in no tree; its project pointer alone ties it to p2. As the override it
    // also settles which project is current.
    tsFolderDocument inSecond(wxT("in second"));
    inSecond.SetProject(p2);
    m_manager->SetDocumentOverride(&inSecond);
    EXPECT_EQ(&inSecond, m_manager->GetCurrentDocument());
    EXPECT_EQ(&inSecond, m_manager->GetCurrentDocument(p2));
    EXPECT_EQ(nullptr, m_manager->GetCurrentDocument(p1)) << "an override of another project is passed over";
    EXPECT_EQ(p2, m_manager->GetCurrentProject());

    // Without a context the current project is used. A context object replaces it for its scope,
    // and the end of the inner one brings back the outer project.
    EXPECT_EQ(p2, m_manager->GetContextProject());
    {
        tsProjectContext outer(p1);
        EXPECT_EQ(p1, m_manager->GetContextProject());
        {
            tsProjectContext inner(p2);
            EXPECT_EQ(p2, tsProjectContext::GetProject());
        }
        EXPECT_EQ(p1, m_manager->GetContextProject());
    }
    EXPECT_FALSE(tsProjectContext::IsActive());
    // The override is a plain pointer to a local document, so it is cleared before that document
    // is destroyed.
    m_manager->SetDocumentOverride(nullptr);
    inSecond.SetProject(nullptr);

    // The project itself lives on; it leaves the list, and its root document loses its parent. A
    // second removal finds nothing and returns false.
    EXPECT_TRUE(m_manager->RemoveProject(p2));
    EXPECT_FALSE(m_manager->RemoveProject(p2));
    EXPECT_FALSE(m_manager->IsProjectListed(p2));
    EXPECT_TRUE(m_manager->IsProjectListed(p1));
    ASSERT_EQ(1u, root->GetChildren().size());
    EXPECT_EQ(nullptr, p2->GetProjectRoot()->GetParent());

    // A project that goes away leaves the list and the tree.
    first.reset();
    EXPECT_TRUE(m_manager->GetProjects().empty());
    EXPECT_TRUE(root->GetChildren().empty());
}

TEST_F(ProjectManagerTest, ModulesHearOfEachChangeOfCurrentProject)
{
    m_manager->Init(m_dir.Path());
    tsProject project;
    // Three calls but two reports: setting the project that is already current is no change, so
    // the modules are not told.
    m_manager->SetCurrentProject(&project);
    m_manager->SetCurrentProject(&project);
    m_manager->SetCurrentProject(nullptr);
    using Change = std::pair<tsProject*, tsProject*>;
    EXPECT_EQ((std::vector<Change>{{nullptr, &project}, {&project, nullptr}}),
              ManagerProbeModule::projectChanges);

    m_manager->SetCurrentProject(&project);
    // Clears the pointer without calling the modules: the count of 3 is the two reports above plus
    // the one from setting the project again. The field is read directly because GetCurrentProject
    // can also work out a project from other sources.
    m_manager->ForgetCurrentProject(&project);
    EXPECT_EQ(nullptr, m_manager->GetCurrentProjectField());
    EXPECT_EQ(3u, ManagerProbeModule::projectChanges.size()) << "forgetting tells nobody";
}

TEST_F(ProjectManagerTest, ProjectsAskTheirOwnTemplateThenTheGlobalOne)
{
    m_manager->Init(m_dir.Path());
    auto* books =
        new tsProjectTemplate(nullptr, wxT("Book project"), wxT("quobe-project"), wxT("quobe"), 1, nullptr);
    auto* notes =
        new tsProjectTemplate(nullptr, wxT("Notes project"), wxT("notes-project"), wxT("notes"), 1, nullptr);
    m_manager->AddProjectTemplate(books);
    m_manager->AddProjectTemplate(notes);
    // Both project templates offer the type "text-folder" under different extensions, so the
    // result of a lookup shows which template was asked.
    auto* bookText = new tsDocumentTemplate(wxCLASSINFO(tsTextFolderDocument), nullptr, wxT("Text"),
                                            wxT("text-folder"), wxT("txf"), true);
    books->AddDocumentTemplate(bookText);
    auto* noteText = new tsDocumentTemplate(wxCLASSINFO(tsTextFolderDocument), nullptr, wxT("Note text"),
                                            wxT("text-folder"), wxT("ntx"), true);
    notes->AddDocumentTemplate(noteText);
    auto* anyFolder = new tsDocumentTemplate(wxCLASSINFO(tsFolderDocument), nullptr, wxT("Folder"),
                                             wxT("folder"), wxT("fld"), true);
    m_manager->AddGlobalDocumentTemplate(anyFolder);

    tsProject notesProject;
    notesProject.SetProjectTemplate(notes);
    EXPECT_EQ(noteText, m_manager->FindDocumentTemplateByTypeName(wxT("text-folder"), &notesProject));
    EXPECT_EQ(bookText, m_manager->FindDocumentTemplateByTypeName(wxT("text-folder")));
    EXPECT_EQ(anyFolder, m_manager->FindDocumentTemplateByTypeName(wxT("folder"), &notesProject));
    // The extension "txf" is known only to the book template. A project with its own template is
    // not answered from another project's template.
    EXPECT_EQ(nullptr, m_manager->FindDocumentTemplateByExtension(wxT("txf"), &notesProject))
        << "the global answer is final for a project with a template";
    EXPECT_EQ(noteText, m_manager->FindDocumentTemplate(wxCLASSINFO(tsTextFolderDocument), &notesProject));

    // Without a template of its own, the project is treated like a lookup with no project, and the
    // project templates are searched in order.
    tsProject plainProject;
    EXPECT_EQ(bookText, m_manager->FindDocumentTemplateByExtension(wxT("txf"), &plainProject));
}

TEST_F(ProjectManagerTest, NamedImagesForDocumentIcons)
{
    wxImage picture(16, 16);
    picture.SetRGB(wxRect(0, 0, 16, 16), 200, 10, 10);
    // Images can be entered from a wxImage or from a wxBitmap; both kinds are found by name in the
    // same list.
    EXPECT_TRUE(m_manager->AddImageFromPicture(wxT("folder"), picture));
    EXPECT_TRUE(m_manager->AddImage(wxT("text"), wxBitmap(picture)));
    EXPECT_FALSE(m_manager->AddImage(wxT("text"), wxBitmap(picture))) << "a name is entered once";
    // An invalid bitmap or image is refused when it is added, so a name in the list does not lead
    // to an unusable picture.
    EXPECT_FALSE(m_manager->AddImage(wxT("broken"), wxBitmap()));
    EXPECT_FALSE(m_manager->AddImageFromPicture(wxT("broken"), wxImage()));

    EXPECT_TRUE(m_manager->GetBitmap(wxT("folder")).IsOk());
    EXPECT_EQ(wxSize(16, 16), m_manager->GetBitmap(wxT("text")).GetSize());
    EXPECT_TRUE(m_manager->GetIcon(wxT("text")).IsOk());
    // An unknown name gives an invalid bitmap, which callers have to test with IsOk.
    EXPECT_FALSE(m_manager->GetBitmap(wxT("missing")).IsOk());

    wxNamedImageList* images = &m_manager->GetImageList();
    ASSERT_EQ(&m_manager->GetImageList(), images);
    // Indexes follow the order of entry from 0: "folder" has 0 and "text" has 1. The refused
    // second "text" did not move it.
    EXPECT_EQ(1, images->GetImageIndex(wxT("text")));
}
