/*
 * Checks the undo history of a project: the menu labels made from it, how many commands it keeps,
 * and how it is cleared. Commands that count up on Do and down on Undo show what was really run.
 * Key texts and settings come from an application services object that a test installs for a
 * while; its destructor uninstalls it. The label tests use a bare processor, the history tests the
 * one that a project makes for itself.
 */
#include "framework/ProjectTestSupport.h"
#include "project/ProjectAppServices.h"
#include "project/qbCommandProcessor.h"
#include "project/qbProject.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Counts its runs so that a test can see which command Undo reached.
class CountingCommand : public wxCommand
{
public:
    // The counter belongs to the test, because the processor takes over the submitted commands and
    // deletes them itself. Passing true to the base class makes the command undoable.
    CountingCommand(const wxString& name, int* done) : wxCommand(true, name), m_done(done) {}
    bool Do() override
    {
        ++*m_done;
        return true;
    }
    bool Undo() override
    {
        --*m_done;
        return true;
    }

private:
    int* m_done;
};

// The key table binds Undo and Redo of project commands only while it lives.
class BoundKeys : public qbProjectAppServices
{
public:
    BoundKeys() { qbProjectAppServices::Install(this); }
    ~BoundKeys() override { qbProjectAppServices::Install(nullptr); }
    // The ids 713 and 714 are those asked for when the undo and redo labels are built; any other
    // id has no key.
    wxString GetCommandKeyText(int id) override
    {
        return id == 713 ? wxString("Shift+Ctrl+Z") : id == 714 ? wxString("Shift+Ctrl+Y") : wxString();
    }
    // A copy would uninstall the services in its destructor while the original is still meant to
    // be in force.
    BoundKeys(const BoundKeys&) = delete;
    BoundKeys& operator=(const BoundKeys&) = delete;
};

// Turns the unlimited history off while it lives, and leaves every other setting at the default
// the caller gives.
class LimitedHistory : public qbProjectAppServices
{
public:
    LimitedHistory() { qbProjectAppServices::Install(this); }
    ~LimitedHistory() override { qbProjectAppServices::Install(nullptr); }
    bool GetAdvancedSettingBool(const wxString& name, bool defaultValue) override
    {
        return name == "Unlimited project properties undo" ? false : defaultValue;
    }
    LimitedHistory(const LimitedHistory&) = delete;
    LimitedHistory& operator=(const LimitedHistory&) = delete;
};

struct LabelCase
{
    const char* title;
    // Submitted in this order; afterwards the last ones are undone, as many as undos says.
    std::vector<const char*> names;
    int undos;
    bool keys;
    const char* undoLabel;
    const char* redoLabel;
};

// Undo names the current command and redo the one after it. With "Styles" and "Metadata" submitted
// and one undone, "Styles" is current, so the labels read "Undo Styles" and "Redo Metadata". Where
// there is no command on a side, "Project Properties" stands in; a command with an empty name
// becomes "Unnamed command". The key text, if there is one, follows after a tab.
const LabelCase kLabelCases[] = {
    {"fresh", {}, 0, false, "&Undo Project Properties", "&Redo Project Properties"},
    {"fresh with keys",
     {},
     0,
     true,
     "&Undo Project Properties\tShift+Ctrl+Z",
     "&Redo Project Properties\tShift+Ctrl+Y"},
    {"one command",
     {"Edit Project Properties"},
     0,
     false,
     "&Undo Edit Project Properties",
     "&Redo Project Properties"},
    {"one command with keys",
     {"Edit Project Properties"},
     0,
     true,
     "&Undo Edit Project Properties\tShift+Ctrl+Z",
     "&Redo Project Properties\tShift+Ctrl+Y"},
    {"only command undone", {"Change Title"}, 1, false, "&Undo Project Properties", "&Redo Change Title"},
    {"second of two undone", {"Styles", "Metadata"}, 1, false, "&Undo Styles", "&Redo Metadata"},
    {"both undone",
     {"Styles", "Metadata"},
     2,
     true,
     "&Undo Project Properties\tShift+Ctrl+Z",
     "&Redo Styles\tShift+Ctrl+Y"},
    {"empty name", {""}, 0, false, "&Undo Unnamed command", "&Redo Project Properties"},
    {"empty name undone", {""}, 1, false, "&Undo Project Properties", "&Redo Unnamed command"},
};

TEST(CommandProcessorTest, LabelsNameTheCommandsAroundTheCurrentOne)
{
    for (const LabelCase& c : kLabelCases) {
        SCOPED_TRACE(c.title);
        // Declared before the processor so that the keys are installed first and removed last.
        // Without keys the pointer stays null and no services are installed.
        std::unique_ptr<BoundKeys> keys(c.keys ? new BoundKeys : nullptr);
        qbCommandProcessor processor;
        int done = 0;
        for (const char* name : c.names)
            ASSERT_TRUE(processor.Submit(new CountingCommand(name, &done)));
        for (int i = 0; i < c.undos; ++i)
            ASSERT_TRUE(processor.Undo());
        EXPECT_EQ(c.undoLabel, processor.GetProjectUndoMenuLabel());
        EXPECT_EQ(c.redoLabel, processor.GetProjectRedoMenuLabel());
    }
}

// The label goes by the command's name and not by whether it can be undone: CanUndo is false here,
// yet the text still names it.
TEST(CommandProcessorTest, CommandThatCannotBeUndoneIsLabelledLikeAnyOther)
{
    qbCommandProcessor processor;
    class FixedCommand : public wxCommand
    {
    public:
        FixedCommand() : wxCommand(false, "Embed Fonts") {}
        bool Do() override { return true; }
        bool Undo() override { return false; }
    };
    processor.Submit(new FixedCommand);
    EXPECT_FALSE(processor.CanUndo());
    EXPECT_EQ("&Undo Embed Fonts", processor.GetProjectUndoMenuLabel());
}

class ProjectProcessorTest : public ::testing::Test
{
protected:
    // A method and not the constructor, so that a test can install services before the project is
    // made.
    void MakeProject()
    {
        m_template = std::make_unique<tsProjectTemplate>(CLASSINFO(qbProject), wxT("Books"),
                                                         wxT("quobe-project"), wxT("quobe"), 0, nullptr);
        m_project = std::make_unique<qbProject>();
        m_project->SetProjectTemplate(m_template.get());
        m_project->Initialise();
        m_project->SetStorage(new quobe::test::RecordingStorage);
    }

    // The project is given a plain pointer to the template. Members are destroyed in reverse
    // order, so the template, declared first, outlives the project.
    std::unique_ptr<tsProjectTemplate> m_template;
    std::unique_ptr<qbProject> m_project;
};

TEST_F(ProjectProcessorTest, ProjectKeepsUnlimitedHistoryOfItsOwnKind)
{
    MakeProject();
    qbCommandProcessor* processor = m_project->GetProjectCommandProcessor();
    ASSERT_NE(nullptr, processor);
    EXPECT_EQ(processor, m_project->GetCommandProcessor());
    EXPECT_EQ(m_project.get(), processor->GetProject());
    // For a wxCommandProcessor, -1 means that the number of commands has no limit.
    EXPECT_EQ(-1, processor->GetMaxCommands());

    int done = 0;
    for (const char* name : {"First", "Second", "Third"})
        processor->Submit(new CountingCommand(name, &done));
    EXPECT_EQ(3, done);
    while (processor->CanUndo())
        processor->Undo();
    EXPECT_EQ(0, done);

    // After three undos this leaves "First" done and the other two waiting for redo, so clearing
    // has to empty both directions.
    processor->Redo();
    m_project->ClearCommandHistory();
    EXPECT_FALSE(processor->CanUndo());
    EXPECT_FALSE(processor->CanRedo());
    EXPECT_TRUE(processor->GetCommands().IsEmpty());
}

TEST_F(ProjectProcessorTest, LimitedHistoryKeepsOnlyTheLatestCommand)
{
    {
        // The services are gone again before the checks, so the limit of 1 must have been read
        // while the project was made and then kept.
        LimitedHistory limited;
        MakeProject();
    }
    qbCommandProcessor* processor = m_project->GetProjectCommandProcessor();
    ASSERT_NE(nullptr, processor);
    EXPECT_EQ(1, processor->GetMaxCommands());

    int first = 0;
    int second = 0;
    processor->Submit(new CountingCommand("First", &first));
    processor->Submit(new CountingCommand("Second", &second));
    // With room for one command, submitting "Second" pushes "First" out of the history.
    EXPECT_EQ(1u, processor->GetCommands().GetCount());
    EXPECT_EQ("&Undo Second", processor->GetProjectUndoMenuLabel());

    EXPECT_TRUE(processor->Undo());
    EXPECT_EQ(0, second);
    EXPECT_FALSE(processor->CanUndo());
    EXPECT_FALSE(processor->Undo());
    // "First" stays done: its count is still 1, because the command left the history and no undo
    // can reach it.
    EXPECT_EQ(1, first);
}

} // namespace
