/*
 * Tests the module list that tsModule keeps in static state: ordering by priority, registration
 * through wx class information, start, shutdown and lookup. Because the list is shared by the
 * whole process, the ModuleList fixture demands an empty one before a test and cleans it up
 * afterwards, which also deletes the modules still on it. LoggingModule writes its init, exit and
 * delete events to g_events, and the tests compare that log to check the order of calls.
 * VetoModule stays off the list and is called directly.
 */
#include "framework/tsModule.h"

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/variant.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> g_events;

// Records what the framework asks of it; the classes below give it names,
// priorities and a creatable class for the class-registry walk.
class LoggingModule : public tsModule
{
public:
    // The priority is set during construction, so it is in place when AddModule puts the module in
    // order. Passing false for initOk makes OnInit fail after it has logged its event.
    explicit LoggingModule(const std::string& name = "logging", int priority = DefaultPriority,
                           bool initOk = true)
        : m_name(name), m_initOk(initOk)
    {
        SetPriority(priority);
    }
    // Logging the deletion lets a test tell a module that was only exited from one that was also
    // destroyed.
    ~LoggingModule() override { g_events.push_back("delete " + m_name); }

    bool OnInit() override
    {
        g_events.push_back("init " + m_name);
        return m_initOk;
    }
    void OnExit() override { g_events.push_back("exit " + m_name); }

    const std::string& Name() const { return m_name; }

private:
    std::string m_name;
    bool m_initOk;

    // Gives the class run-time information for wxDynamicCast and FindModule, but no factory, so
    // registration cannot create it.
    wxDECLARE_ABSTRACT_CLASS(LoggingModule);
};
wxIMPLEMENT_ABSTRACT_CLASS(LoggingModule, tsModule);

class AlphaModule : public LoggingModule
{
public:
    AlphaModule() : LoggingModule("alpha") {}
    explicit AlphaModule(const std::string& name) : LoggingModule(name) {}
    wxDECLARE_DYNAMIC_CLASS(AlphaModule);
};
wxIMPLEMENT_DYNAMIC_CLASS(AlphaModule, LoggingModule);

class BetaModule : public LoggingModule
{
public:
    // Needs a priority above DefaultPriority, because the registration test expects beta in front
    // of alpha and gamma.
    BetaModule() : LoggingModule("beta", 80) {}
    wxDECLARE_DYNAMIC_CLASS(BetaModule);
};
wxIMPLEMENT_DYNAMIC_CLASS(BetaModule, LoggingModule);

// Derives from another module class, for lookups by a base class.
class GammaModule : public AlphaModule
{
public:
    GammaModule() : AlphaModule("gamma") {}
    wxDECLARE_DYNAMIC_CLASS(GammaModule);
};
wxIMPLEMENT_DYNAMIC_CLASS(GammaModule, AlphaModule);

// Overrides hooks that callers also reach by their second names.
class VetoModule : public tsModule
{
public:
    bool OnInit() override { return true; }
    void OnExit() override {}
    bool OnBeforeOpenProject(tsProject*, const wxString& path) override { return path != "refused.quobe"; }
    bool OnBeforeSaveProject(tsProject*, const wxString&) override { return false; }
    bool OnAfterCloseProject(tsProject*) override { return false; }
    bool OnPrepareProject(tsProject*) override
    {
        g_events.push_back("prepare");
        return true;
    }
};

std::vector<std::string> ListedNames()
{
    std::vector<std::string> names;
    for (tsModule* module : tsModule::GetModules()) {
        // A module of another kind makes the cast yield null and is left out of the names.
        if (auto* logging = wxDynamicCast(module, LoggingModule))
            names.push_back(logging->Name());
    }
    return names;
}

class ModuleList : public testing::Test
{
protected:
    void SetUp() override
    {
        // A module left over from elsewhere would shift the expected orders. A fatal failure here
        // makes the framework skip the test body.
        ASSERT_TRUE(tsModule::GetModules().IsEmpty());
        g_events.clear();
    }
    void TearDown() override
    {
        // Deletes the modules that tests added with new. It logs exit and delete events, so the
        // log is cleared after it, not before.
        tsModule::CleanUpModules();
        g_events.clear();
    }
};

TEST_F(ModuleList, HigherPriorityFirstAndLaterModulesBeforeEqualOnes)
{
    tsModule::AddModule(new LoggingModule("first", 50));
    tsModule::AddModule(new LoggingModule("second", 80));
    tsModule::AddModule(new LoggingModule("third", 50));
    // Priority 80 leads. Of the two modules with 50, "third" was added later and stands before
    // "first".
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"second", "third", "first"}));

    tsModule::AddModule(new LoggingModule("lowest", -5));
    tsModule::AddModule(new LoggingModule("highest", 200));
    tsModule::AddModule(new LoggingModule("middle", 60));
    EXPECT_EQ(ListedNames(),
              (std::vector<std::string>{"highest", "second", "middle", "third", "first", "lowest"}));
}

TEST_F(ModuleList, RegistersOneModuleOfEveryCreatableClass)
{
    tsModule::RegisterModules();
    // The abstract LoggingModule and VetoModule (no class information of its
    // own) are never made; beta's priority puts it first.
    std::vector<std::string> names = ListedNames();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "beta");
    // Alpha and gamma have equal priority, so their order depends on the class walk; only their
    // presence is checked.
    EXPECT_NE(std::find(names.begin(), names.end(), "alpha"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "gamma"), names.end());

    // A second walk adds nothing for classes that already have their module.
    tsModule::RegisterModules();
    EXPECT_EQ(ListedNames().size(), 3u);
}

TEST_F(ModuleList, RegisteringKeepsModulesAddedByHand)
{
    tsModule::AddModule(new AlphaModule("hand-made"));
    tsModule::RegisterModules();
    std::vector<std::string> names = ListedNames();
    // The hand-made module already stands for AlphaModule, so only beta and gamma are added: 1 + 2
    // = 3.
    EXPECT_EQ(names.size(), 3u);
    EXPECT_NE(std::find(names.begin(), names.end(), "hand-made"), names.end());
    EXPECT_EQ(std::find(names.begin(), names.end(), "alpha"), names.end());
}

TEST_F(ModuleList, InitialisesInListOrder)
{
    tsModule::AddModule(new LoggingModule("c", 1));
    tsModule::AddModule(new LoggingModule("b", 2));
    tsModule::AddModule(new LoggingModule("a", 3));
    EXPECT_TRUE(tsModule::InitialiseModules());
    EXPECT_EQ(g_events, (std::vector<std::string>{"init a", "init b", "init c"}));
}

TEST_F(ModuleList, FailedInitialisationUnwindsOnlyTheModulesBeforeIt)
{
    struct Case
    {
        int failing; // index of the module whose OnInit fails
        std::vector<std::string> events;
    };
    // With index 1 failing, m0 and m1 are started, m0 is exited, and m2 and m3 are never touched.
    // The failing module gets no exit call, and the unwinding runs in reverse order.
    const Case cases[] = {
        {0, {"init m0"}},
        {1, {"init m0", "init m1", "exit m0"}},
        {3, {"init m0", "init m1", "init m2", "init m3", "exit m2", "exit m1", "exit m0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failing);
        // Priority 10 - i gives m0 the value 10 and m3 the value 7, so the list runs from m0 to
        // m3. The module whose index equals c.failing gets initOk false.
        for (int i = 3; i >= 0; --i)
            tsModule::AddModule(new LoggingModule("m" + std::to_string(i), 10 - i, i != c.failing));
        g_events.clear();
        {
            wxLogNull quiet;
            EXPECT_FALSE(tsModule::InitialiseModules());
        }
        EXPECT_EQ(g_events, c.events);
        // The modules stay listed; the failure only unwinds their start.
        EXPECT_EQ(tsModule::GetModules().GetCount(), 4u);
        // Empties the list for the next case; otherwise its four modules would join the present
        // ones.
        tsModule::CleanUpModules();
    }
}

TEST_F(ModuleList, CleanUpExitsAndDeletesEveryModule)
{
    tsModule::AddModule(new LoggingModule("b", 1));
    tsModule::AddModule(new LoggingModule("a", 2));
    tsModule::CleanUpModules();
    // All exits come before the first deletion, so no module is destroyed while another has still
    // to run OnExit. Shutdown follows list order, unlike the unwinding after a failed start.
    EXPECT_EQ(g_events, (std::vector<std::string>{"exit a", "exit b", "delete a", "delete b"}));
    EXPECT_TRUE(tsModule::GetModules().IsEmpty());

    // The list is back to not owning: removing a module leaves it alive.
    auto* kept = new LoggingModule("kept");
    tsModule::AddModule(kept);
    g_events.clear();
    EXPECT_TRUE(tsModule::RemoveModule(kept));
    EXPECT_TRUE(g_events.empty());
    EXPECT_FALSE(tsModule::RemoveModule(kept));
    EXPECT_FALSE(tsModule::RemoveModule(nullptr));
    // Once a module is off the list, the caller owns it and has to delete it.
    delete kept;
}

TEST_F(ModuleList, FindModuleAnswersTheFirstOfTheClassOrDerivedFromIt)
{
    EXPECT_EQ(tsModule::FindModule(wxCLASSINFO(AlphaModule)), nullptr);

    auto* alpha = new AlphaModule;
    auto* gamma = new GammaModule; // derived from AlphaModule, added later: listed first
    tsModule::AddModule(alpha);
    tsModule::AddModule(gamma);
    // Gamma is listed first and counts as an AlphaModule through inheritance, so the exact class
    // does not win over an earlier derived one.
    EXPECT_EQ(tsModule::FindModule(wxCLASSINFO(AlphaModule)), gamma);
    EXPECT_EQ(tsModule::FindModule(wxCLASSINFO(GammaModule)), gamma);
    EXPECT_EQ(tsModule::FindModule(wxCLASSINFO(LoggingModule)), gamma);
    EXPECT_EQ(tsModule::FindModule(wxCLASSINFO(BetaModule)), nullptr);
    EXPECT_EQ(tsModule::FindModule(nullptr), nullptr);

    tsModule::RemoveModule(gamma);
    delete gamma;
    // With gamma gone the lookup falls through to alpha, which is still on the list and is deleted
    // in TearDown.
    EXPECT_EQ(tsModule::FindModule(wxCLASSINFO(AlphaModule)), alpha);
}

TEST(ModuleHooks, SecondNamesReachTheOverriddenHooks)
{
    VetoModule module;
    // CanOpenProject has to end up in the overridden OnBeforeOpenProject; the path decides the
    // answer, which proves that it is passed on.
    EXPECT_TRUE(module.CanOpenProject(nullptr, "novel.quobe"));
    EXPECT_FALSE(module.CanOpenProject(nullptr, "refused.quobe"));
    EXPECT_FALSE(module.OnProjectSaving(nullptr, "novel.quobe"));
    EXPECT_FALSE(module.OnProjectClosed(nullptr));
    g_events.clear();
    // The log entry written by OnPrepareProject is the evidence here; the call's own result is not
    // looked at.
    module.OnProjectOpening(nullptr);
    EXPECT_EQ(g_events, std::vector<std::string>{"prepare"});
    // Hooks it leaves alone keep the base answers.
    EXPECT_TRUE(module.OnProjectSaved(nullptr, "novel.quobe"));
    EXPECT_FALSE(module.LoadProjectProperty(nullptr, wxVariant(1L, "unknown")));
}

} // namespace
