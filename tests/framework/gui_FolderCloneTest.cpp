/*
 * Checks what Clone copies from a folder document into another project and which id the copy
 * receives. The first test clones the same folder twice, before and after the manager is told that
 * documents are being moved, and the second clones a text folder with its font.
 */
#include "framework/tsFolderDocument.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"

#include <gtest/gtest.h>

#include <memory>

class FolderCloneTest : public ::testing::Test
{
protected:
    // GoogleTest runs this even after a failed ASSERT, so the moving state is switched off on that
    // path too.
    void TearDown() override
    {
        if (m_manager)
            m_manager->SetMovingDocuments(false);
    }
    // Created on first use, so the text folder test runs without a manager.
    tsProjectManager* Manager()
    {
        if (!m_manager)
            m_manager = std::make_unique<tsProjectManager>();
        return m_manager.get();
    }

    std::unique_ptr<tsProjectManager> m_manager;
};

TEST_F(FolderCloneTest, CopyTakesTheNextIdUnlessDocumentsAreMoving)
{
    tsProject source;
    tsProject target;
    target.SetNextId(41);
    tsFolderDocument folder(wxT("Pictures"));
    folder.SetProject(&source);
    folder.SetId(7);
    wxArrayString tags;
    tags.Add(wxT("red"));
    folder.SetTags(tags);

    std::unique_ptr<tsDocument> copy(folder.Clone(&target));
    ASSERT_TRUE(wxDynamicCast(copy.get(), tsFolderDocument));
    // The counter holds the last id given out: it is raised from 41 to 42 and the copy takes the
    // new value.
    EXPECT_EQ(42, copy->GetId());
    EXPECT_EQ(42, target.GetNextId());
    EXPECT_EQ(&target, copy->GetProject());
    EXPECT_EQ(wxT("Pictures"), copy->GetTitle());
    EXPECT_EQ(wxT("folder-document"), copy->GetTypeName());
    EXPECT_EQ(1u, copy->GetTagArray().GetCount());
    EXPECT_EQ(nullptr, copy->GetParent());

    Manager()->SetMovingDocuments(true);
    std::unique_ptr<tsDocument> moved(folder.Clone(&target));
    EXPECT_EQ(7, moved->GetId());
    EXPECT_EQ(42, target.GetNextId()) << "no id is used up while moving";
    folder.SetProject(nullptr);
}

TEST_F(FolderCloneTest, TextFolderCopyKeepsTextAndFont)
{
    tsProject target;
    target.SetNextId(0);
    tsTextFolderDocument folder(wxT("Notes"));
    folder.SetText(wxT("line one\nline two"));
    folder.SetLoaded(true);
    // The name of the variant says which property is loaded.
    folder.LoadProperty(wxVariant(wxT("Courier"), wxT("facename")));
    folder.LoadProperty(wxVariant(14L, wxT("pointsize")));
    folder.SetId(3);
    std::unique_ptr<tsDocument> copy(folder.Clone(&target));
    auto* text = wxDynamicCast(copy.get(), tsTextFolderDocument);
    ASSERT_TRUE(text);
    EXPECT_EQ(folder.GetText(), text->GetText());
    EXPECT_EQ(wxT("Courier"), text->GetFaceName());
    EXPECT_EQ(14, text->GetPointSize());
    // The copy gets 0 + 1, not the 3 of its source.
    EXPECT_EQ(1, text->GetId());
}
