/*
 * Drives two modal dialogs for choosing documents: one with a check list for picking several, the
 * other with a tree for picking one. Both are given a root document and offer that document and
 * what lies below it. Some tests read the controls of a dialog that has not been shown, or send
 * events to them by hand. Where closing with OK matters, a ModalDriver is set up before
 * ShowModal(), because that call blocks until the dialog ends, and the answers are read
 * afterwards.
 */
#include "framework/tsDocumentSelectorDialog.h"
#include "framework/tsMultipleDocumentSelectionDialog.h"

#include "ProjectTestSupport.h"
#include "framework/tsProject.h"
#include "framework/tsRootDocument.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

#include <memory>

using namespace quobe::test;

namespace {

class DocumentSelectionDialogTest : public testing::Test
{
protected:
    // Builds a root holding Chapters and Notes, with One inside Chapters. In tree order that is
    // root, Chapters, One, Notes, so One is row 2 of a list that starts at the root.
    void SetUp() override
    {
        m_project.reset(m_world.MakeProject());
        tsDocument* root = m_project->GetProjectRoot();
        m_folder = m_world.AddFolder(m_project.get(), root, wxT("Chapters"));
        m_first = m_world.AddNote(m_project.get(), m_folder, wxT("One"));
        m_second = m_world.AddNote(m_project.get(), root, wxT("Notes"));
    }

    // Declared before the project so that it is destroyed after it, members being torn down in
    // reverse order.
    ProjectWorld m_world;
    std::unique_ptr<tsProject> m_project;
    tsDocument* m_folder = nullptr;
    tsDocument* m_first = nullptr;
    tsDocument* m_second = nullptr;
};

TEST_F(DocumentSelectionDialogTest, ListsTheTreeUnderTheRootInOrder)
{
    tsMultipleDocumentSelectionDialog dialog(m_project->GetProjectRoot(), nullptr);
    EXPECT_EQ(25000, dialog.GetId());
    EXPECT_EQ(wxT("Document Selection"), dialog.GetTitle());
    auto* message = wxDynamicCast(dialog.FindWindow(5105), wxStaticText);
    ASSERT_NE(nullptr, message);
    EXPECT_EQ(wxT("Select the documents you are interested in."), message->GetLabel());
    // The new text has to reach both the visible label and the value GetMessage() returns.
    dialog.SetMessage(wxT("Select the documents you wish to copy."));
    EXPECT_EQ(wxT("Select the documents you wish to copy."), message->GetLabel());
    EXPECT_EQ(wxT("Select the documents you wish to copy."), dialog.GetMessage());

    // The root itself takes the first row, and a folder's contents follow it directly, before its
    // next sibling.
    EXPECT_EQ((tsDocumentList{m_project->GetProjectRoot(), m_folder, m_first, m_second}),
              dialog.GetListedDocuments());
    // The list is flat, so depth is shown by leading spaces: eight for One, which lies two levels
    // below the root.
    EXPECT_EQ(wxT("        One"), dialog.GetDocumentList()->GetString(2));
    EXPECT_EQ(wxT("C&heck All"), dialog.FindWindow(10000)->GetLabel());
    EXPECT_EQ(wxT("Clear &All"), dialog.FindWindow(10001)->GetLabel());
    EXPECT_NE(nullptr, dialog.FindWindow(wxID_OK));
    EXPECT_NE(nullptr, dialog.FindWindow(wxID_CANCEL));
}

TEST_F(DocumentSelectionDialogTest, AnswersTheTickedDocumentsInTreeOrder)
{
    tsMultipleDocumentSelectionDialog dialog(m_folder, nullptr);
    tsDocumentList selected;
    // The answer can be read before the dialog is shown, and nothing is ticked at the start.
    dialog.GetSelectedDocuments(selected);
    EXPECT_TRUE(selected.empty());

    // The step reports false until the dialog is modal, and the ticks are made before OK is
    // clicked.
    ModalDriver driver({[&] {
        if (!dialog.IsModal())
            return false;
        // Row 1 is ticked before row 0 on purpose: the expected answer has the folder first, so it
        // follows the tree and not the order of ticking.
        dialog.GetDocumentList()->Check(1, true);
        dialog.GetDocumentList()->Check(0, true);
        ClickLater(&dialog, wxID_OK);
        return true;
    }});
    EXPECT_EQ(wxID_OK, dialog.ShowModal());
    dialog.GetSelectedDocuments(selected);
    EXPECT_EQ((tsDocumentList{m_folder, m_first}), selected);
}

TEST_F(DocumentSelectionDialogTest, CheckAllAndClearAllTickEveryRow)
{
    tsMultipleDocumentSelectionDialog dialog(m_project->GetProjectRoot(), nullptr);
    const struct
    {
        int button;
        // Four is the whole tree: the root, Chapters, One and Notes. The clearing case must come
        // second, on the same dialog, since zero proves something only after every row was ticked.
        size_t selected;
    } cases[] = {{10000, 4}, {10001, 0}};
    for (const auto& c : cases) {
        wxCommandEvent event(wxEVT_BUTTON, c.button);
        // A command event sent to the button travels up to its parents, so the dialog reacts as to
        // a click without being shown.
        dialog.FindWindow(c.button)->GetEventHandler()->ProcessEvent(event);
        tsDocumentList selected;
        dialog.GetSelectedDocuments(selected);
        EXPECT_EQ(c.selected, selected.size()) << c.button;
    }
}

TEST_F(DocumentSelectionDialogTest, TickingADocumentTicksItsParentsUnlessTurnedOff)
{
    const struct
    {
        bool checkParents;
        tsDocumentList expected;
    } cases[] = {
        {true, {m_project->GetProjectRoot(), m_folder, m_first}},
        {false, {m_first}},
    };
    for (const auto& each : cases) {
        // Each case gets a new dialog, so ticks from the first cannot leak into the second.
        tsMultipleDocumentSelectionDialog dialog(m_project->GetProjectRoot(), nullptr);
        EXPECT_TRUE(dialog.GetCheckParents()) << "on by default";
        dialog.SetCheckParents(each.checkParents);
        wxCheckListBox* list = dialog.GetDocumentList();
        // Check() sends no event of its own, so the notice a user's click would cause is built by
        // hand, with the row number in its int value.
        list->Check(2, true);
        wxCommandEvent toggled(wxEVT_CHECKLISTBOX, list->GetId());
        toggled.SetEventObject(list);
        toggled.SetInt(2);
        list->GetEventHandler()->ProcessEvent(toggled);
        tsDocumentList selected;
        dialog.GetSelectedDocuments(selected);
        EXPECT_EQ(each.expected, selected) << each.checkParents;
    }
}

TEST_F(DocumentSelectionDialogTest, CreateAsChildrenIsReadAfterOkAndStaysOffWhenHidden)
{
    const struct
    {
        bool shown;
        bool tick;
        bool expected;
    } cases[] = {{true, true, true}, {true, false, false}, {false, false, false}};
    // The box starts unticked, as the second case shows: it is visible, nobody touches it, and the
    // answer is false.
    for (const auto& each : cases) {
        tsMultipleDocumentSelectionDialog dialog(m_project->GetProjectRoot(), nullptr);
        auto* box = wxDynamicCast(dialog.FindWindow(10002), wxCheckBox);
        ASSERT_NE(nullptr, box);
        EXPECT_EQ(wxT("C&reate as children"), box->GetLabel());
        EXPECT_EQ(wxT("Check to create the selections as children."), box->GetToolTipText());
        dialog.ShowCreateAsChildren(each.shown);
        EXPECT_EQ(each.shown, box->IsShown());
        ModalDriver driver({[&] {
            if (!dialog.IsModal())
                return false;
            if (each.tick)
                box->SetValue(true);
            ClickLater(&dialog, wxID_OK);
            return true;
        }});
        EXPECT_EQ(wxID_OK, dialog.ShowModal());
        EXPECT_EQ(each.expected, dialog.GetCreateAsChildren()) << each.shown << each.tick;
        EXPECT_EQ(dialog.GetMessage(), dialog.GetLabel());
    }
}

// The single pick's tree: every document under the root, labelled by title, fully expanded.
std::string DescribeSelectorTree(wxTreeCtrl* tree, const wxTreeItemId& id, int depth)
{
    std::string out =
        std::string(static_cast<size_t>(depth) * 2, ' ') + std::string(tree->GetItemText(id).utf8_str());
    if (tree->ItemHasChildren(id) && tree->IsExpanded(id))
        out += " (open)";
    out += "\n";
    // Each call keeps a cookie of its own, so the recursion below does not disturb this level's
    // walk.
    wxTreeItemIdValue cookie;
    for (wxTreeItemId child = tree->GetFirstChild(id, cookie); child.IsOk();
         child = tree->GetNextChild(id, cookie))
        out += DescribeSelectorTree(tree, child, depth + 1);
    return out;
}

TEST_F(DocumentSelectionDialogTest, SinglePickShowsTheWholeTreeAndSelectsOnlyWhatItHolds)
{
    tsDocumentSelectorDialog dialog(m_project->GetProjectRoot(), nullptr);
    EXPECT_EQ(12000, dialog.GetId());
    EXPECT_EQ(wxT("Document Selection"), dialog.GetTitle());
    EXPECT_EQ(wxT("Please select a document."), dialog.FindWindow(5105)->GetLabel());
    wxTreeCtrl* tree = dialog.GetTreeCtrl();
    EXPECT_EQ(wxT("treeCtrl"), tree->GetName());
    // The root's title is read from the project, so the expected text does not depend on what the
    // support code calls it.
    const std::string root = std::string(m_project->GetProjectRoot()->GetTitle().utf8_str());
    EXPECT_EQ(root + " (open)\n  Chapters (open)\n    One\n  Notes\n",
              DescribeSelectorTree(tree, tree->GetRootItem(), 0));
    EXPECT_EQ(wxT("Confirms your selections."), dialog.FindWindow(wxID_OK)->GetToolTipText());
    EXPECT_EQ(wxT("Cancels this operation."), dialog.FindWindow(wxID_CANCEL)->GetToolTipText());

    // No document counts as chosen until one is set or picked, even though the tree already shows
    // its rows.
    EXPECT_EQ(nullptr, dialog.GetSelectedDocument());
    dialog.SetSelection(m_first);
    EXPECT_EQ(m_first, dialog.GetSelectedDocument());

    // A document under another root is not in this tree: the pick stays.
    tsDocumentSelectorDialog narrow(m_folder, nullptr);
    narrow.SetSelection(m_second);
    EXPECT_EQ(nullptr, narrow.GetSelectedDocument());
    EXPECT_EQ(std::string("Chapters (open)\n  One\n"),
              DescribeSelectorTree(narrow.GetTreeCtrl(), narrow.GetTreeCtrl()->GetRootItem(), 0));
}

TEST_F(DocumentSelectionDialogTest, DoubleClickingAnEntryPicksItAndCloses)
{
    tsDocumentSelectorDialog dialog(m_project->GetProjectRoot(), nullptr);
    ModalDriver driver({[&] {
                            // A modal dialog may not be on screen yet, and the real pointer can
                            // only hit a tree that is.
                            if (!dialog.IsModal() || !dialog.IsShownOnScreen())
                                return false;
                            wxTreeCtrl* tree = dialog.GetTreeCtrl();
                            wxTreeItemIdValue cookie;
                            // The comma expression calls GetFirstChild() to fill the cookie and
                            // then passes that cookie on, so GetNextChild() gives the root's
                            // second child, Notes.
                            const wxTreeItemId notes = tree->GetNextChild(
                                tree->GetRootItem(),
                                (tree->GetFirstChild(tree->GetRootItem(), cookie), cookie));
                            wxRect rect;
                            // Without a usable rectangle the row cannot be aimed at, so the step
                            // reports false instead of moving the pointer to a wrong spot.
                            if (!tree->GetBoundingRect(notes, rect, true) || rect.width <= 0)
                                return false;
                            wxUIActionSimulator sim;
                            // The simulator works in screen coordinates, while the rectangle is
                            // relative to the tree; the target is the middle of the label.
                            sim.MouseMove(tree->ClientToScreen(rect.GetPosition() +
                                                               wxPoint(rect.width / 2, rect.height / 2)));
                            return true;
                        },
                        [] {
                            wxUIActionSimulator sim;
                            sim.MouseDblClick();
                            return true;
                        }},
                       10000);
    // No button is pressed, so this result shows that the double click itself accepts the dialog.
    EXPECT_EQ(wxID_OK, dialog.ShowModal());
    EXPECT_EQ(m_second, dialog.GetSelectedDocument());
}

} // namespace
