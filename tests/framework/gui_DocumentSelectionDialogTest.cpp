#include "framework/tsMultipleDocumentSelectionDialog.h"

#include "ProjectTestSupport.h"
#include "framework/tsProject.h"
#include "framework/tsRootDocument.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/stattext.h>

#include <memory>

using namespace quobe::test;

namespace {

class DocumentSelectionDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_project.reset(m_world.MakeProject());
        tsDocument* root = m_project->GetProjectRoot();
        m_folder = m_world.AddFolder(m_project.get(), root, wxT("Chapters"));
        m_first = m_world.AddNote(m_project.get(), m_folder, wxT("One"));
        m_second = m_world.AddNote(m_project.get(), root, wxT("Notes"));
    }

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
    dialog.SetMessage(wxT("Select the documents you wish to copy."));
    EXPECT_EQ(wxT("Select the documents you wish to copy."), message->GetLabel());
    EXPECT_EQ(wxT("Select the documents you wish to copy."), dialog.GetMessage());

    EXPECT_EQ((tsDocumentList{m_project->GetProjectRoot(), m_folder, m_first, m_second}),
              dialog.GetListedDocuments());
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
    dialog.GetSelectedDocuments(selected);
    EXPECT_TRUE(selected.empty());

    ModalDriver driver({[&] {
        if (!dialog.IsModal())
            return false;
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
    const struct {
        int button;
        size_t selected;
    } cases[] = {{10000, 4}, {10001, 0}};
    for (const auto& c : cases) {
        wxCommandEvent event(wxEVT_BUTTON, c.button);
        dialog.FindWindow(c.button)->GetEventHandler()->ProcessEvent(event);
        tsDocumentList selected;
        dialog.GetSelectedDocuments(selected);
        EXPECT_EQ(c.selected, selected.size()) << c.button;
    }
}

} // namespace
