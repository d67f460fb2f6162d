/*
 * Sends the export menu commands to the application's modules and follows each one through its
 * dialogs to the book generator. A command settles on a configuration, asks for the parts, asks
 * for a file and then runs the generator registered for the format; a refusal or a cancelled
 * dialog ends it on the way. The dialogs are answered by expectation classes, the file chooser by
 * a plain function, and the generators note their calls in the fixture. The tests therefore judge
 * an export by what was asked, what was reported and which calls arrived.
 */
#include "BuildTestSupport.h"
#include "build/qbBookBuilder.h"
#include "project/InMemoryProject.h"
#include "support/TestSupport.h"

#include "framework/tsDocumentSelectionPanel.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsModule.h"
#include "framework/tsProjectManager.h"
#include "framework/tsShortcutDocument.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbExportFormats.h"

#include <gtest/gtest.h>

#include <wx/choicdlg.h>
#include <wx/filename.h>
#include <wx/modalhook.h>
#include <wx/testing.h>

namespace {

using quobe::test::RecordingHost;
using quobe::test::TestGenerator;

// The manager as the main window has it: its current document is the one the user works in, and
// its messages are kept for the test.
class ExportManager : public tsProjectManager
{
public:
    tsDocument* GetCurrentDocument(tsProject* = nullptr, int = 2) const override { return m_current; }
    int ShowMessage(const wxString& message, const wxString& caption, long, wxWindow*, int, int) override
    {
        m_messages.push_back(caption + ": " + message);
        return wxOK;
    }
    tsDocument* m_current = nullptr;
    std::vector<wxString> m_messages;
};

// Carries data both ways: a test sets answer before the export, and ChooseFile fills in the other
// fields with what it was asked. An empty answer means that the user cancelled.
struct FileChoice
{
    wxString answer;
    wxString folder, file, wildcard, message;
    long style = 0;
    int asked = 0;
};

// ChooseFile is a plain function with no object to keep state in, so the state lives in this
// static. It outlasts a single test, which is why the fixture's constructor resets it.
FileChoice& Chooser()
{
    static FileChoice choice;
    return choice;
}

wxString ChooseFile(wxWindow*, const wxString& message, const wxString& folder, const wxString& file,
                    const wxString& wildcard, long style)
{
    FileChoice& choice = Chooser();
    ++choice.asked;
    choice.message = message;
    choice.folder = folder;
    choice.file = file;
    choice.wildcard = wildcard;
    choice.style = style;
    return choice.answer;
}

// The user in the parts dialog: what it offers is noted, some documents are unticked, and a button
// closes it.
class ChooseParts : public wxExpectModalBase<tsPrintProjectSelectionsDialog>
{
public:
    // OnInvoked is const, so what it sees in the dialog is written through these pointers. Their
    // targets, members of the fixture here, must outlive the dialog.
    ChooseParts(std::vector<const tsDocument*> untick, int button, wxString* heading, wxString* title,
                tsDocumentList* offered)
        : m_untick(std::move(untick)), m_button(button), m_heading(heading), m_title(title), m_offered(offered)
    {
    }

protected:
    int OnInvoked(tsPrintProjectSelectionsDialog* dialog) const override
    {
        *m_heading = dialog->GetHeading();
        *m_title = dialog->GetTitle();
        EXPECT_EQ("Choose the parts of the project you wish to export.", dialog->GetDescription());
        *m_offered = dialog->GetPanel()->GetAllDocuments();
        wxCheckTreeCtrl* tree = dialog->GetPanel()->GetTree();
        // Walks the whole tree with a list of pending items in place of recursion. The order of
        // the visit does not matter, since each item is judged on its own.
        std::vector<wxTreeItemId> pending(1, tree->GetRootItem());
        while (!pending.empty()) {
            const wxTreeItemId item = pending.back();
            pending.pop_back();
            // The cast gives null for an item that carries no document data; such an item keeps
            // its tick, but its children are still visited.
            auto* data = dynamic_cast<tsDocumentSelectionTreeItemData*>(tree->GetItemData(item));
            if (data && std::find(m_untick.begin(), m_untick.end(), data->GetDocument()) != m_untick.end())
                tree->CheckItem(item, false);
            wxTreeItemIdValue cookie;
            for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk();
                 child = tree->GetNextChild(item, cookie))
                pending.push_back(child);
        }
        // The test hook answers in place of showing the dialog, so the usual handling of the OK
        // button does not run. The ticks must be carried over by hand before OK is returned; on
        // Cancel they are left alone.
        if (m_button == wxID_OK) {
            EXPECT_TRUE(dialog->TransferDataFromWindow());
        }
        return m_button;
    }

private:
    std::vector<const tsDocument*> m_untick;
    int m_button;
    wxString* m_heading;
    wxString* m_title;
    tsDocumentList* m_offered;
};

class ExportCommandTest : public quobe::test::InMemoryProjectTest
{
protected:
    ExportCommandTest()
    {
        m_project.SetFilename(m_folder + "/Tales.quobe");
        m_manager.SetBatchMode(true);
        m_manager.AddProject(&m_project);
        m_manager.SetCurrentProject(&m_project);
        qbBuildHost::Set(&m_host);
        InstallBookBuild();
        // The generators work with the fixture's own m_calls and m_failing, so a test can make a
        // build fail by setting m_failing long after this registration.
        for (const char* id : {"epub", "txt", "odt"})
            RegisterBookGenerator(id, std::make_unique<TestGenerator>(id, m_calls, m_failing));
        tsShortcutDocument::SetFileChooser(&ChooseFile);
        Chooser() = FileChoice();
        Chooser().answer = m_folder + "/out.txt";

        m_project.EnsureRootFolders();
        m_chapter = Add<tsThumbnailFolderDocument>(m_project.GetContentFolder(), "Chapter One");
        m_second = Add<tsThumbnailFolderDocument>(m_project.GetContentFolder(), "Chapter Two");
        m_scrap = Add<tsThumbnailFolderDocument>(m_project.GetScrapsFolder(), "Idea");
        m_manager.m_current = m_chapter;

        qbBuildConfigurations& configurations = m_project.GetProjectData().m_configurations;
        configurations.Clear();
        for (const char* name : {"Plain", "Print", "Web"}) {
            qbBuildConfiguration* configuration = configurations.AddDefaultConfiguration();
            configuration->SetName(name);
        }
        configurations.GetItem(0)->SetFormatEnabled("txt", true);
        // Text is enabled for index 0 while index 1 is made current, so an export of text has to
        // move the current index from 1 to 0, and the first test can see that it did.
        m_project.SetCurrentConfigurationIndex(1);
    }
    ~ExportCommandTest() override
    {
        // Reverses the constructor: the project stops being current before it is removed, and the
        // global pointers are withdrawn while the members they refer to still exist.
        tsShortcutDocument::SetFileChooser(nullptr);
        RemoveBookBuild();
        m_manager.SetCurrentProject(nullptr);
        m_manager.RemoveProject(&m_project);
        qbBuildHost::Set(nullptr);
    }

    int CommandOf(const char* id) const { return qbExportFormats::Get().FindFormat(id)->GetCommandId(); }

    // Offers a state request to the modules in turn and takes the answer of the first one that
    // handles it.
    bool Enabled(const char* id)
    {
        wxUpdateUIEvent event(CommandOf(id));
        for (tsModuleList::compatibility_iterator node = tsModule::GetModules().GetFirst(); node;
             node = node->GetNext()) {
            if (node->GetData()->ProcessEvent(event))
                return event.GetEnabled();
        }
        // Recorded as a failure, because the plain false returned next would look just like a
        // disabled command.
        ADD_FAILURE() << "no module handles the command's state";
        return false;
    }

    // True means that some module handled the command, not that a book was made. ProcessEvent runs
    // the handler before it returns, so the dialogs open and close inside this call, where
    // wxTEST_DIALOG can answer them.
    bool Export(const char* id)
    {
        wxCommandEvent event(wxEVT_MENU, CommandOf(id));
        for (tsModuleList::compatibility_iterator node = tsModule::GetModules().GetFirst(); node;
             node = node->GetNext()) {
            if (node->GetData()->ProcessEvent(event))
                return true;
        }
        return false;
    }

    ExportManager m_manager;
    RecordingHost m_host;
    std::vector<wxString> m_calls;
    wxString m_failing;
    quobe::test::TempDir m_tempFolder;
    const wxString m_folder = m_tempFolder.Path();
    tsDocument* m_chapter = nullptr;
    tsDocument* m_second = nullptr;
    tsDocument* m_scrap = nullptr;
    wxString m_heading, m_title;
    tsDocumentList m_offered;
};

// The one configuration that makes the format is taken and becomes current; the chosen parts and
// the chosen file reach the build of that format alone.
TEST_F(ExportCommandTest, ABookOfTheFormatIsMadeFromTheChosenPartsIntoTheChosenFile)
{
    wxTEST_DIALOG(ASSERT_TRUE(Export("txt")),
                  ChooseParts({m_second}, wxID_OK, &m_heading, &m_title, &m_offered));
    EXPECT_EQ(0, m_project.GetCurrentConfigurationIndex()) << "the configuration that makes text";
    EXPECT_EQ("Export", m_heading);
    EXPECT_EQ("Export Tales", m_title);
    EXPECT_EQ((tsDocumentList{m_chapter, m_second}), m_offered) << "the Content folder is offered";
    EXPECT_EQ(1, Chooser().asked);
    EXPECT_EQ("Choose an export file", Chooser().message);
    EXPECT_EQ(qbExportFormats::Get().FindFormat("txt")->GetFileFilter(), Chooser().wildcard);
    EXPECT_EQ(wxFD_SAVE | wxFD_OVERWRITE_PROMPT, Chooser().style);
    EXPECT_TRUE(Chooser().file.EndsWith(".txt")) << Chooser().file;
    ASSERT_EQ(1u, m_calls.size()) << ::testing::PrintToString(m_host.m_log);
    EXPECT_EQ("txt " + m_folder + "/out.txt", m_calls[0]) << "only the export format, at the chosen path";
    EXPECT_TRUE(m_manager.m_messages.empty()) << ::testing::PrintToString(m_manager.m_messages);
}

// Goes through the ways an export can end early, in one test with shared counters. The traces
// share one scope as well, so a failure in a later case also lists the titles of the cases before
// it.
TEST_F(ExportCommandTest, NothingIsWrittenWhenTheUserStopsOrNothingCanBeUsed)
{
    SCOPED_TRACE("the parts dialog cancelled");
    wxTEST_DIALOG(Export("txt"), ChooseParts({}, wxID_CANCEL, &m_heading, &m_title, &m_offered));
    EXPECT_EQ(0, Chooser().asked);

    SCOPED_TRACE("nothing ticked");
    wxTEST_DIALOG(Export("txt"), ChooseParts({m_chapter, m_second}, wxID_OK, &m_heading, &m_title, &m_offered));
    EXPECT_EQ(0, Chooser().asked);

    SCOPED_TRACE("the file chooser cancelled");
    Chooser().answer.clear();
    wxTEST_DIALOG(Export("txt"), ChooseParts({}, wxID_OK, &m_heading, &m_title, &m_offered));
    // The counter was not reset, so 1 here means that the two earlier cases did not reach the
    // chooser and this one did.
    EXPECT_EQ(1, Chooser().asked);
    EXPECT_TRUE(m_calls.empty());

    SCOPED_TRACE("no configuration makes the format");
    for (int i = 0; i < 3; ++i)
        m_project.GetProjectData().m_configurations.GetItem(i)->SetFormatEnabled("epub", false);
    // No dialog is expected here: with epub switched off in all three configurations, the command
    // ends in a message that the manager keeps.
    Export("epub");
    ASSERT_EQ(1u, m_manager.m_messages.size());
    EXPECT_EQ("Quobe Export: No configurations were found for this format. Please add a suitable configuration.",
              m_manager.m_messages[0]);

    SCOPED_TRACE("no configuration chosen");
    m_manager.m_messages.clear();
    // An index of -1 leaves no configuration selected. The first one can still make text, yet the
    // export must stop instead of falling back on it.
    m_project.SetCurrentConfigurationIndex(-1);
    Export("txt");
    ASSERT_EQ(1u, m_manager.m_messages.size());
    EXPECT_TRUE(m_manager.m_messages[0].EndsWith("Please create and select a configuration first."));
    EXPECT_TRUE(m_calls.empty());
}

// With several configurations for the format the user picks one; cancelling the choice stops.
TEST_F(ExportCommandTest, SeveralConfigurationsForTheFormatAreOfferedToChooseFrom)
{
    m_project.GetProjectData().m_configurations.GetItem(2)->SetFormatEnabled("txt", true);
    class Pick : public wxExpectModalBase<wxSingleChoiceDialog>
    {
    public:
        explicit Pick(int button) : m_button(button) {}

    protected:
        int OnInvoked(wxSingleChoiceDialog* dialog) const override
        {
            EXPECT_EQ("Quobe Export", dialog->GetTitle());
            // Picks the second entry offered. Configurations 0 and 2 make text, so entry 1 stands
            // for index 2; if all three were listed, it would be index 1 and the check on the
            // current index would fail.
            dialog->SetSelection(1);
            return m_button;
        }

    private:
        int m_button;
    };
    // The expectations are met in the order given: first the choice of configuration, then the
    // parts.
    wxTEST_DIALOG(Export("txt"), Pick(wxID_OK), ChooseParts({}, wxID_OK, &m_heading, &m_title, &m_offered));
    EXPECT_EQ(2, m_project.GetCurrentConfigurationIndex()) << "the chosen one becomes current";
    EXPECT_EQ(1u, m_calls.size());

    m_calls.clear();
    wxTEST_DIALOG(Export("txt"), Pick(wxID_CANCEL));
    EXPECT_TRUE(m_calls.empty());
}

TEST_F(ExportCommandTest, AKindleExportWithoutAKindleConverterOffersAnEpubFile)
{
    m_project.GetProjectData().m_configurations.GetItem(1)->SetFormatEnabled("mobi", true);
    m_host.m_kindleMode = 2;
    // The chooser is cancelled because the test needs just the filter and file name it was
    // offered, not a book.
    Chooser().answer.clear();
    wxTEST_DIALOG(Export("mobi"), ChooseParts({}, wxID_OK, &m_heading, &m_title, &m_offered));
    EXPECT_EQ("Epub Files (*.epub)|*.epub", Chooser().wildcard);
    EXPECT_TRUE(Chooser().file.EndsWith(".epub")) << Chooser().file;
}

// In the Scraps folder only the OpenDocument export can be chosen, and it writes the chosen scraps,
// not the book; outside it, OpenDocument builds the book like any format.
TEST_F(ExportCommandTest, InTheScrapsFolderOnlyOpenDocumentExportsTheChosenScraps)
{
    m_project.GetProjectData().m_configurations.GetItem(1)->SetFormatEnabled("odt", true);
    EXPECT_TRUE(Enabled("txt"));
    EXPECT_TRUE(Enabled("odt"));
    m_manager.m_current = m_scrap;
    EXPECT_FALSE(Enabled("txt"));
    EXPECT_FALSE(Enabled("epub"));
    EXPECT_TRUE(Enabled("odt"));
    m_manager.m_current = nullptr;
    EXPECT_FALSE(Enabled("odt")) << "no current document";

    m_manager.m_current = m_scrap;
    // The generator below keeps references to these two locals and stays registered until the
    // fixture is torn down, so no export may run after the test body ends.
    bool scraps = false;
    wxArrayInt chosen;
    auto generator = std::make_unique<TestGenerator>("odt", m_calls, m_failing);
    generator->onGenerate = [&](qbBookGenerationRequest& request) {
        scraps = request.scraps;
        chosen = request.selection;
        EXPECT_EQ(qbBUILD_GIVEN_PATH, request.flags);
    };
    // Takes the place of the constructor's generator for the same format; a single call is
    // expected below.
    RegisterBookGenerator("odt", std::move(generator));
    Chooser().answer = m_folder + "/scraps.odt";
    wxTEST_DIALOG(Export("odt"), ChooseParts({}, wxID_OK, &m_heading, &m_title, &m_offered));
    EXPECT_EQ("Export Scraps", m_heading);
    EXPECT_EQ((tsDocumentList{m_scrap}), m_offered);
    ASSERT_EQ(1u, m_calls.size());
    EXPECT_TRUE(scraps);
    ASSERT_EQ(1u, chosen.GetCount());
    EXPECT_EQ(m_scrap->GetId(), chosen[0]);

    SCOPED_TRACE("a failed scraps export says so");
    m_failing = "odt";
    m_host.m_log.clear();
    wxTEST_DIALOG(Export("odt"), ChooseParts({}, wxID_OK, &m_heading, &m_title, &m_offered));
    EXPECT_NE(m_host.m_log.end(), std::find(m_host.m_log.begin(), m_host.m_log.end(),
                                            "Sorry, these scraps were not successfully saved. [raised]"))
        << ::testing::PrintToString(m_host.m_log);

    SCOPED_TRACE("outside the Scraps folder the book is built");
    m_failing.clear();
    m_calls.clear();
    m_manager.m_current = m_second;
    wxTEST_DIALOG(Export("odt"), ChooseParts({}, wxID_OK, &m_heading, &m_title, &m_offered));
    EXPECT_EQ("Export", m_heading);
    ASSERT_EQ(1u, m_calls.size());
    // The flag was true after the first scraps export, so false shows that the generator ran again
    // and received a request for the book.
    EXPECT_FALSE(scraps);
}

} // namespace
