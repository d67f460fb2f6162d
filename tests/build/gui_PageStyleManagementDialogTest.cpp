// The page style management dialog: styles added, cloned and deleted in its list, a round trip
// through a page-style file, a damaged file refused with the list kept, and the OpenDocument
// configurations' page sizes read and written back.
#include "build/printondemand/qbPageStyleManagementDialog.h"

#include "build/printondemand/PageStyleEditing.h"
#include "documents/ProjectStyleEditing.h"

#include "project/InMemoryProject.h"
#include "project/qbBuildConfiguration.h"
#include "support/GuiTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/cmdproc.h>
#include <wx/listbox.h>

namespace {

using namespace quobe::test;

class PageStyleManagementDialogTest : public InMemoryProjectTest
{
protected:
    PageStyleManagementDialogTest()
    {
        m_dialog = new qbPageStyleManagementDialog;
        m_dialog->Create(nullptr);
        m_dialog->SetProject(&m_project);
    }
    ~PageStyleManagementDialogTest() override
    {
        m_dialog->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }
    std::vector<wxString> Names() const
    {
        std::vector<wxString> names;
        for (unsigned i = 0; i < m_dialog->m_listCtrl->GetCount(); ++i)
            names.push_back(m_dialog->m_listCtrl->GetString(i));
        return names;
    }

    qbPageStyleManagementDialog* m_dialog;
};

TEST_F(PageStyleManagementDialogTest, StylesAreAddedClonedAndDeletedInTheList)
{
    EXPECT_EQ("Page Style Management", m_dialog->GetTitle());
    EXPECT_TRUE(m_dialog->AddStyle("Chapter").empty());
    EXPECT_EQ("Sorry, this name has already been used.", m_dialog->AddStyle("Chapter"));
    EXPECT_TRUE(m_dialog->AddStyle("chapter").empty()) << "names compare with their letter case";
    m_dialog->m_styles[0]->m_pageLayout.m_footer.m_enabled = true;
    m_dialog->ShowStyles(0);
    EXPECT_TRUE(m_dialog->CloneSelected().empty());
    EXPECT_TRUE(m_dialog->CloneSelected().empty());
    EXPECT_EQ((std::vector<wxString>{"Chapter", "chapter", "Chapter 1", "Chapter 1 1"}), Names());
    EXPECT_TRUE(m_dialog->m_styles[2]->m_pageLayout.m_footer.m_enabled) << "a clone copies the style";
    m_dialog->ShowStyles(1);
    EXPECT_TRUE(m_dialog->DeleteSelected());
    EXPECT_EQ((std::vector<wxString>{"Chapter", "Chapter 1", "Chapter 1 1"}), Names());
    EXPECT_EQ(1, m_dialog->m_listCtrl->GetSelection());
}

TEST_F(PageStyleManagementDialogTest, ExportedStylesImportBackAndADamagedFileKeepsTheList)
{
    TempDir folder;
    m_dialog->AddStyle("Title Page");
    m_dialog->AddStyle("Chapter");
    m_dialog->m_styles[1]->m_nextStyleName = "Chapter";
    const wxString path = folder.File("book.quobepagestyles");
    ASSERT_TRUE(m_dialog->ExportStyles(path).empty());
    const wxRichTextMasterPageStyleList exported = m_dialog->m_styles;

    m_dialog->m_styles.clear();
    m_dialog->ShowStyles();
    ASSERT_TRUE(m_dialog->ImportStyles(path).empty());
    EXPECT_TRUE(exported == m_dialog->m_styles);
    EXPECT_EQ((std::vector<wxString>{"Title Page", "Chapter"}), Names());

    // Cut inside the second style's block.
    std::vector<unsigned char> bytes = ReadBytes(path);
    bytes.resize(bytes.size() - 40);
    const wxString damaged = folder.File("damaged.quobepagestyles");
    ASSERT_TRUE(WriteBytes(damaged, bytes));
    m_dialog->AddStyle("Mine");
    const wxString message = m_dialog->ImportStyles(damaged);
    EXPECT_TRUE(message.StartsWith("Sorry")) << message;
    EXPECT_NE(wxNOT_FOUND, message.Find("damaged.quobepagestyles"));
    EXPECT_EQ((std::vector<wxString>{"Title Page", "Chapter", "Mine"}), Names());
    EXPECT_TRUE(m_dialog->ImportStyles(folder.File("missing.quobepagestyles")).StartsWith("Sorry"));
}

TEST_F(PageStyleManagementDialogTest, OpenDocumentConfigurationsGiveAndTakeTheirPageSizes)
{
    qbBuildConfigurations& configurations = m_project.GetProjectData().m_configurations;
    qbBuildConfiguration epub("Epub", "");
    epub.SetAllFormatsEnabled(false);
    epub.SetFormatEnabled("epub", true);
    qbBuildConfiguration print("Print", "");
    print.SetAllFormatsEnabled(false);
    print.SetFormatEnabled("odt", true);
    print.SetString("Paper size", "(custom)");
    print.SetString("Custom paper width", "6in");
    print.SetString("Custom paper height", "9in");
    configurations.AddConfiguration(epub);
    configurations.AddConfiguration(print);
    m_dialog->LoadPageSizes(m_project);
    ASSERT_EQ(1u, m_dialog->m_pageSizes.size()) << "OpenDocument configurations only";
    EXPECT_EQ("Print", m_dialog->m_configurationNames[0]);
    EXPECT_EQ(1524, m_dialog->m_pageSizes[0].m_width.GetValue());
    EXPECT_FALSE(m_dialog->StorePageSizes(m_project)) << "unchanged sizes change nothing";
    StringToDimension("5", "in", m_dialog->m_pageSizes[0].m_width);
    m_dialog->m_pageSizes[0].m_paperName = "(custom)";
    EXPECT_TRUE(m_dialog->StorePageSizes(m_project));
    EXPECT_EQ(1270, configurations.FindConfiguration("Print")->GetCustomPaperWidthTenths());
}

// Edit Styles > Page: the dialog starts from the project's page styles; after OK a change is one
// undo step, and OK without one records nothing.
TEST_F(PageStyleManagementDialogTest, TheEditorCommandStoresTheStylesAsOneUndoStep)
{
    EXPECT_FALSE(qbPageStyleEditingServices::Get().IsAvailable()) << "nothing to show until installed";
    InstallPageStyleEditing();
    EXPECT_TRUE(qbPageStyleEditingServices::Get().IsAvailable());
    qbPageStyleEditingServices::Install(nullptr);

    wxRichTextMasterPageStyleList& own = m_project.GetProjectData().m_pageStyles;
    own.clear();
    m_dialog->m_styles.clear();
    m_dialog->AddStyle("Left");
    own = m_dialog->m_styles;
    wxCommandProcessor& processor = *m_project.GetCommandProcessor();
    const size_t before = processor.GetCommands().GetCount();

    LoadProjectPageStyles(*m_dialog, m_project);
    ASSERT_EQ(1u, m_dialog->m_styles.size());
    EXPECT_FALSE(StoreProjectPageStyles(*m_dialog, m_project));
    EXPECT_EQ(before, processor.GetCommands().GetCount());

    m_dialog->ShowStyles();
    EXPECT_TRUE(m_dialog->AddStyle("Right").empty());
    EXPECT_EQ(1u, own.size()) << "the dialog works on its copy";
    EXPECT_TRUE(StoreProjectPageStyles(*m_dialog, m_project));
    ASSERT_EQ(2u, own.size());
    EXPECT_EQ("Right", own[1]->m_name);
    EXPECT_EQ(before + 1, processor.GetCommands().GetCount());
    ASSERT_TRUE(processor.Undo());
    ASSERT_EQ(1u, m_project.GetProjectData().m_pageStyles.size());
    ASSERT_TRUE(processor.Redo());
    EXPECT_EQ(2u, m_project.GetProjectData().m_pageStyles.size());

    m_project.SetReadOnly(true);
    LoadProjectPageStyles(*m_dialog, m_project);
    EXPECT_TRUE(m_dialog->m_readOnly);
    m_dialog->AddStyle("Third");
    EXPECT_FALSE(StoreProjectPageStyles(*m_dialog, m_project));
    EXPECT_EQ(2u, m_project.GetProjectData().m_pageStyles.size());
    m_project.SetReadOnly(false);
}

} // namespace
