/*
 * Exercises the form that edits a shortcut document: its fields, browsing, launching, dropping
 * files and closing. The fixture creates a shortcut through the real command, with a preset path
 * in place of the file chooser, and opens it to get the view and panel. Edits mark the document as
 * modified, and TransferToDocument carries the field contents into it. Launches are recorded in a
 * list on the manager, so the tests compare its size and entries.
 */
#include "ModuleTestSupport.h"

#include "framework/tsShortcutDocument.h"
#include "framework/tsViewContainerWindow.h"

#include <wx/button.h>
#include <wx/uiaction.h>

using namespace quobe::test;

namespace {

class ShortcutViewTest : public ModuleWorld
{
protected:
    void SetUp() override
    {
        ModuleWorld::SetUp();
        m_project = NewProject();
        // A failed assertion in SetUp keeps the test body from running, so the tests can use these
        // pointers without checking them again.
        ASSERT_NE(nullptr, m_project);
        // This must be set before the command runs, since it is the answer the file chooser will
        // give.
        ChosenFile() = m_temp->File(wxT("first.txt"));
        Select(m_project->GetScrapsFolder());
        RunCommand(qbID_ADD_SHORTCUT_DOCUMENT);
        ASSERT_FALSE(m_project->GetScrapsFolder()->GetChildren().empty());
        // Taking the last child relies on the command appending the new document to the selected
        // folder.
        m_shortcut = wxDynamicCast(m_project->GetScrapsFolder()->GetChildren().back(), tsShortcutDocument);
        ASSERT_NE(nullptr, m_shortcut);
        m_shortcut->SetText(wxT("About it"));
        ASSERT_TRUE(m_manager->OpenDocument(m_shortcut, true));
        m_view = wxDynamicCast(m_shortcut->GetView(), tsShortcutView);
        ASSERT_NE(nullptr, m_view);
        ASSERT_NE(nullptr, m_view->GetPanel());
    }

    tsShortcutPanel* Panel() const { return m_view->GetPanel(); }

    qbProject* m_project = nullptr;
    tsShortcutDocument* m_shortcut = nullptr;
    tsShortcutView* m_view = nullptr;
};

TEST_F(ShortcutViewTest, TheFormShowsTheDocumentAndLeavesItUnmodified)
{
    // The chosen path was a full one in the temporary directory, but the form shows it relative,
    // as "first.txt".
    EXPECT_EQ(wxT("first.txt"), Panel()->GetLocationCtrl()->GetValue());
    EXPECT_EQ(wxT("About it"), Panel()->GetDescriptionCtrl()->GetValue());
    // Filling the fields while opening must not count as an edit by the user.
    EXPECT_FALSE(m_shortcut->IsModified());
    EXPECT_EQ(wxT("text"), Panel()->GetLocationCtrl()->GetName());
    EXPECT_EQ(wxT("panel"), Panel()->GetName());
    EXPECT_NE(nullptr, Panel()->GetDropTarget());
    EXPECT_NE(nullptr, Panel()->GetLocationCtrl()->GetDropTarget());
    EXPECT_NE(nullptr, Panel()->GetDescriptionCtrl()->GetDropTarget());

    // The fields write back into the document.
    Panel()->GetDescriptionCtrl()->SetValue(wxT("Changed"));
    EXPECT_TRUE(m_shortcut->IsModified()) << "a change of the text marks the document";
    m_view->TransferToDocument(m_shortcut);
    EXPECT_EQ(wxT("Changed"), m_shortcut->GetText());
}

TEST_F(ShortcutViewTest, BrowsingStoresForwardSlashesAndTheTitleFollowsTheFileName)
{
    const struct
    {
        const char* name;
        const wxChar* title;
        const wxChar* chosen;
        const wxChar* expectedLocation;
        const wxChar* expectedTitle;
    } cases[] = {
        {"an untitled document takes the file name", wxT("Untitled"), wxT("tools\\run.exe"),
         wxT("tools/run.exe"), wxT("run.exe")},
        {"a title that was the old file name follows", wxT("run.exe"), wxT("other/go.sh"), wxT("other/go.sh"),
         wxT("go.sh")},
        {"a title the user typed stays", wxT("My Tool"), wxT("x/y.bin"), wxT("x/y.bin"), wxT("My Tool")},
    };
    // The cases share one shortcut and depend on their order. The first leaves the location
    // tools/run.exe, so in the second the title run.exe equals the old file name and becomes
    // go.sh. In the third the old name is go.sh, which differs from My Tool, so the title stays.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_shortcut->SetTitle(c.title);
        ChosenFile() = m_temp->File(c.chosen);
        Panel()->Browse();
        EXPECT_EQ(c.expectedLocation, Panel()->GetLocationCtrl()->GetValue());
        EXPECT_EQ(c.expectedTitle, m_shortcut->GetTitle());
        EXPECT_TRUE(m_shortcut->IsModified());
        m_view->TransferToDocument(m_shortcut);
        EXPECT_EQ(c.expectedLocation, m_shortcut->GetLocation());
    }
    // A cancelled chooser changes nothing.
    ChosenFile() = wxString();
    Panel()->Browse();
    EXPECT_EQ(wxT("x/y.bin"), Panel()->GetLocationCtrl()->GetValue());
}

TEST_F(ShortcutViewTest, LaunchOpensTheFieldsTextMadeAbsolute)
{
    Panel()->Launch();
    ASSERT_EQ(1u, m_manager->launched.size());
    // The field holds only "first.txt", so the full path in the record shows that it was resolved
    // before launching.
    EXPECT_EQ(m_temp->File(wxT("first.txt")), m_manager->launched[0]);

    Panel()->GetLocationCtrl()->SetValue(wxT("https://example.org/"));
    wxCommandEvent launch(wxEVT_MENU, tsID_SHORTCUT_LAUNCH);
    // Sending the menu event to the view tests the command route instead of calling the panel
    // directly. An address with a scheme must pass through without being joined to a folder.
    m_view->ProcessEvent(launch);
    ASSERT_EQ(2u, m_manager->launched.size());
    EXPECT_EQ(wxT("https://example.org/"), m_manager->launched[1]);

    Panel()->GetLocationCtrl()->SetValue(wxString());
    Panel()->Launch();
    EXPECT_EQ(2u, m_manager->launched.size()) << "an empty location launches nothing";
    wxUpdateUIEvent update(tsID_SHORTCUT_LAUNCH);
    Panel()->ProcessWindowEvent(update);
    EXPECT_FALSE(update.GetEnabled());
}

TEST_F(ShortcutViewTest, TypingInTheDescriptionAlsoMarksTheProject)
{
    // Both flags are cleared first, so that a modified state at the end can only come from the
    // keystroke.
    m_project->SetAllModified(false, false);
    m_shortcut->SetModified(false);
    Panel()->GetDescriptionCtrl()->SetFocus();
    // Simulated keys go to whichever window has the focus, so typing has to wait until the field
    // has it.
    WaitFor([this] { return Panel()->GetDescriptionCtrl()->HasFocus(); });
    wxUIActionSimulator typist;
    typist.Char('a');
    // The key arrives through the event loop, so its effect is not there yet when Char returns.
    WaitFor([this] { return m_shortcut->IsModified(); });
    EXPECT_TRUE(m_shortcut->IsModified());
    EXPECT_TRUE(m_project->IsModified());
}

TEST_F(ShortcutViewTest, AReadOnlyProjectKeepsOnlyLaunchAvailable)
{
    m_project->SetReadOnly(true);
    // The update comes after the flag is set, so that the controls take on the read-only state.
    m_view->UpdateFromDocument(m_shortcut);
    EXPECT_FALSE(Panel()->GetLocationCtrl()->IsEnabled());
    EXPECT_FALSE(Panel()->GetDescriptionCtrl()->IsEnabled());
    EXPECT_FALSE(Panel()->FindWindow(tsID_SHORTCUT_BROWSE)->IsEnabled());
    EXPECT_TRUE(Panel()->FindWindow(tsID_SHORTCUT_LAUNCH)->IsEnabled());
    m_project->SetReadOnly(false);
}

TEST_F(ShortcutViewTest, ADroppedFileBecomesTheLocation)
{
    // A separate target on the stack is called directly, so no real drag is needed.
    tsShortCutTarget target(Panel());
    wxArrayString files;
    files.Add(m_temp->File(wxT("dropped.doc")));
    files.Add(m_temp->File(wxT("ignored.doc")));
    // Two files are dropped but a shortcut has one location, so the first is taken and the second
    // ignored.
    EXPECT_TRUE(target.OnDropFiles(0, 0, files));
    EXPECT_EQ(m_temp->File(wxT("dropped.doc")), Panel()->GetLocationCtrl()->GetValue());

    // A link that cannot be resolved stays as it is.
    files.Clear();
    // The upper case extension counts as a link too, and the test creates no such file, so there
    // is nothing to resolve.
    files.Add(m_temp->File(wxT("broken.LNK")));
    EXPECT_TRUE(target.OnDropFiles(0, 0, files));
    EXPECT_EQ(m_temp->File(wxT("broken.LNK")), Panel()->GetLocationCtrl()->GetValue());
}

TEST_F(ShortcutViewTest, ClosingTheViewUnbindsTheFields)
{
    m_shortcut->SetModified(false);
    ASSERT_TRUE(m_view->Close(0));
    Panel()->GetLocationCtrl()->SetValue(wxT("after close"));
    // This call would normally copy the fields to their bound data. After closing, "after close"
    // must stay in the control and the document must keep "first.txt".
    Panel()->TransferDataFromWindow();
    EXPECT_EQ(wxT("first.txt"), m_shortcut->GetLocation());
}

} // namespace
