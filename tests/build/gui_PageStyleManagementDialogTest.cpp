// The page style management dialog: styles added, cloned and deleted in its list, a round trip
// through a page-style file, a damaged file refused with the list kept, and the OpenDocument
// configurations' page sizes read and written back.
#include "build/printondemand/qbPageStyleManagementDialog.h"

#include "build/printondemand/PageStyleEditing.h"
#include "documents/ProjectStyleEditing.h"

#include "project/InMemoryProject.h"
#include "project/PageStyleFiles.h"
#include "project/qbBuildConfiguration.h"
#include "support/GuiTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/cmdproc.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace {

using namespace quobe::test;

// Drives the dialog through its methods and members without showing it modally. The style editor
// is replaced by a function, so a test decides what the user would have typed and whether OK or
// Cancel was pressed.
class PageStyleManagementDialogTest : public InMemoryProjectTest
{
protected:
    PageStyleManagementDialogTest()
    {
        // Created on the heap because a wxWidgets top-level window is released through Destroy,
        // not by delete.
        m_dialog = new qbPageStyleManagementDialog;
        m_dialog->Create(nullptr);
        m_dialog->SetProject(&m_project);
    }
    ~PageStyleManagementDialogTest() override
    {
        m_dialog->Destroy();
        // Destroying a top-level window is deferred until the event loop is idle. Waiting for the
        // list of such windows to empty keeps this dialog out of the next test.
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }
    // Add with the style editor answering as a writer who typed the name and pressed OK.
    wxString Add(const wxString& name)
    {
        m_dialog->SetStyleEditor([name](wxRichTextMasterPageStyle& style) {
            style.m_name = name;
            return true;
        });
        // The result is empty on success and otherwise the message for the user. The editor
        // function stays installed after the call, so a later step that needs another answer has
        // to set its own.
        return m_dialog->AddStyle();
    }
    // Reads the list control rather than the styles behind it, so a list that was not refreshed
    // shows up as a difference.
    std::vector<wxString> Names() const
    {
        std::vector<wxString> names;
        for (unsigned i = 0; i < m_dialog->m_listCtrl->GetCount(); ++i)
            names.push_back(m_dialog->m_listCtrl->GetString(i));
        return names;
    }

    qbPageStyleManagementDialog* m_dialog;
};

TEST_F(PageStyleManagementDialogTest, StylesAreAddedClonedEditedAndDeletedInTheList)
{
    EXPECT_EQ("Page Style Management", m_dialog->GetTitle());
    EXPECT_TRUE(Add("Chapter").empty());
    const wxString inUse = "This style name is in use; please enter another.";
    EXPECT_EQ(inUse, Add("Chapter"));
    EXPECT_EQ("Please supply a name.", Add(""));
    EXPECT_TRUE(Add("chapter").empty()) << "names compare with their letter case";
    // Cancel in the page layout dialog adds nothing.
    m_dialog->SetStyleEditor([](wxRichTextMasterPageStyle& style) {
        // The name is changed before Cancel is reported, so the edit must have been made on
        // something the dialog can drop.
        style.m_name = "Cancelled";
        return false;
    });
    // Cancel also returns an empty message, as success does; only the list of names below tells
    // the two apart.
    EXPECT_TRUE(m_dialog->AddStyle().empty());
    EXPECT_EQ((std::vector<wxString>{"Chapter", "chapter"}), Names());

    // A clone is offered the name with the first free number, and its editor sees the copy.
    m_dialog->m_styles[0]->m_pageLayout.m_footer.m_enabled = true;
    wxString offered;
    bool footerCopied = false;
    m_dialog->SetStyleEditor([&](wxRichTextMasterPageStyle& style) {
        offered = style.m_name;
        footerCopied = style.m_pageLayout.m_footer.m_enabled;
        return true;
    });
    // Chooses row 0, which is the style that the clone command works on.
    m_dialog->ShowStyles(0);
    EXPECT_TRUE(m_dialog->CloneSelected().empty());
    EXPECT_EQ("Chapter1", offered);
    EXPECT_TRUE(footerCopied);
    // The clone just made is now the chosen row, so the original is chosen again. "Chapter1" is
    // taken by then, and the next free number is 2.
    m_dialog->ShowStyles(0);
    EXPECT_TRUE(m_dialog->CloneSelected().empty());
    EXPECT_EQ("Chapter2", offered);
    EXPECT_EQ((std::vector<wxString>{"Chapter", "chapter", "Chapter1", "Chapter2"}), Names());
    EXPECT_EQ(3, m_dialog->m_listCtrl->GetSelection()) << "the clone is chosen";

    // Renaming to a name in use is refused; to a free one the style keeps its place.
    const auto renameTo = [&](const wxString& name) {
        m_dialog->SetStyleEditor([name](wxRichTextMasterPageStyle& style) {
            style.m_name = name;
            return true;
        });
        // Row 2 holds "Chapter1". It is chosen again before each attempt, whatever the previous
        // one left selected.
        m_dialog->ShowStyles(2);
        return m_dialog->EditSelected();
    };
    EXPECT_EQ(inUse, renameTo("Chapter"));
    EXPECT_EQ("Please supply a name.", renameTo(""));
    // The check for names in use has to leave out the style being edited, or pressing OK without
    // renaming would be refused.
    EXPECT_TRUE(renameTo("Chapter1").empty()) << "keeping its own name";
    EXPECT_TRUE(renameTo("Opening").empty());
    EXPECT_EQ((std::vector<wxString>{"Chapter", "chapter", "Opening", "Chapter2"}), Names());
    EXPECT_EQ(2, m_dialog->m_listCtrl->GetSelection());

    // Row 1 is "chapter" in lower case; after it goes, the later styles move up one place.
    m_dialog->ShowStyles(1);
    EXPECT_TRUE(m_dialog->DeleteSelected());
    EXPECT_EQ((std::vector<wxString>{"Chapter", "Opening", "Chapter2"}), Names());
    EXPECT_EQ(0, m_dialog->m_listCtrl->GetSelection()) << "the first entry is chosen";
}

TEST_F(PageStyleManagementDialogTest, ExportedStylesImportBackAndADamagedFileKeepsTheList)
{
    TempDir folder;
    Add("Title Page");
    Add("Chapter");
    // Sets a field other than the name, so the comparison after the import covers more than the
    // names.
    m_dialog->m_styles[1]->m_nextStyleName = "Chapter";
    const wxString path = folder.File("book.quobepagestyles");
    ASSERT_TRUE(m_dialog->ExportStyles(path).empty());
    // Kept for comparison, since the dialog's own list is emptied before the import.
    const wxRichTextMasterPageStyleList exported = m_dialog->m_styles;

    m_dialog->m_styles.clear();
    // Brings the list control in line with the styles, which were cleared directly.
    m_dialog->ShowStyles();
    ASSERT_TRUE(m_dialog->ImportStyles(path).empty());
    EXPECT_TRUE(exported == m_dialog->m_styles);
    EXPECT_EQ((std::vector<wxString>{"Title Page", "Chapter"}), Names());

    // Cut inside the second style's block.
    std::vector<unsigned char> bytes = ReadBytes(path);
    // Dropping the last 40 bytes leaves the first style whole, so an import that stored styles as
    // it read them would alter the list before failing.
    bytes.resize(bytes.size() - 40);
    const wxString damaged = folder.File("damaged.quobepagestyles");
    ASSERT_TRUE(WriteBytes(damaged, bytes));
    // This style is not in the file. It would be lost if a failed import had replaced the list.
    Add("Mine");
    const wxString message = m_dialog->ImportStyles(damaged);
    EXPECT_TRUE(message.StartsWith("Sorry")) << message;
    EXPECT_NE(wxNOT_FOUND, message.Find("damaged.quobepagestyles"));
    EXPECT_EQ((std::vector<wxString>{"Title Page", "Chapter", "Mine"}), Names());
    // A file that does not exist is refused with a message of the same kind.
    EXPECT_TRUE(m_dialog->ImportStyles(folder.File("missing.quobepagestyles")).StartsWith("Sorry"));
}

// Loading copies the page sizes out of the project's configurations and storing writes them back,
// reporting whether anything changed.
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
    // Names and page sizes run in parallel: index 0 of both belongs to "Print", although the Epub
    // configuration comes first in the project.
    EXPECT_EQ("Print", m_dialog->m_configurationNames[0]);
    // Sizes are in tenths of a millimetre: 6 in x 25.4 = 152.4 mm, so 1524.
    EXPECT_EQ(1524, m_dialog->m_pageSizes[0].m_width.GetValue());
    EXPECT_FALSE(m_dialog->StorePageSizes(m_project)) << "unchanged sizes change nothing";
    // 5 in is 127 mm, which is the 1270 read back from the configuration after storing.
    StringToDimension("5", "in", m_dialog->m_pageSizes[0].m_width);
    m_dialog->m_pageSizes[0].m_paperName = "(custom)";
    EXPECT_TRUE(m_dialog->StorePageSizes(m_project));
    EXPECT_EQ(1270, configurations.FindConfiguration("Print")->GetCustomPaperWidthTenths());
}

// Edit Styles > Page: the dialog starts from the project's page styles; after OK a change is one
// undo step, and OK without one records nothing.
TEST_F(PageStyleManagementDialogTest, TheEditorCommandStoresTheStylesAsOneUndoStep)
{
    // The services object is shared by the whole program, so this holds only while nothing has
    // installed page style editing before. The test removes it again below for the same reason.
    EXPECT_FALSE(qbPageStyleEditingServices::Get().IsAvailable()) << "nothing to show until installed";
    InstallPageStyleEditing();
    EXPECT_TRUE(qbPageStyleEditingServices::Get().IsAvailable());
    qbPageStyleEditingServices::Install(nullptr);

    // A reference to the project's own list, so the checks below see what a store does to it
    // directly.
    wxRichTextMasterPageStyleList& own = m_project.GetProjectData().m_pageStyles;
    own.clear();
    m_dialog->m_styles.clear();
    Add("Left");
    // Gives the project one known style, set without a command, before the commands are counted.
    own = m_dialog->m_styles;
    wxCommandProcessor& processor = *m_project.GetCommandProcessor();
    const size_t before = processor.GetCommands().GetCount();

    LoadProjectPageStyles(*m_dialog, m_project);
    ASSERT_EQ(1u, m_dialog->m_styles.size());
    // Nothing was edited since loading, so the store reports no change and the undo history keeps
    // its length.
    EXPECT_FALSE(StoreProjectPageStyles(*m_dialog, m_project));
    EXPECT_EQ(before, processor.GetCommands().GetCount());

    m_dialog->ShowStyles();
    EXPECT_TRUE(Add("Right").empty());
    EXPECT_EQ(1u, own.size()) << "the dialog works on its copy";
    EXPECT_TRUE(StoreProjectPageStyles(*m_dialog, m_project));
    ASSERT_EQ(2u, own.size());
    EXPECT_EQ("Right", own[1]->m_name);
    // However many styles were touched, the store adds one command, which is what makes a single
    // undo enough.
    EXPECT_EQ(before + 1, processor.GetCommands().GetCount());
    ASSERT_TRUE(processor.Undo());
    ASSERT_EQ(1u, m_project.GetProjectData().m_pageStyles.size());
    ASSERT_TRUE(processor.Redo());
    EXPECT_EQ(2u, m_project.GetProjectData().m_pageStyles.size());

    m_project.SetReadOnly(true);
    // Loading also takes over the project's read-only state.
    LoadProjectPageStyles(*m_dialog, m_project);
    EXPECT_TRUE(m_dialog->m_readOnly);
    // The dialog's list may still grow here; it is the store that refuses, so the project stays at
    // two styles.
    Add("Third");
    EXPECT_FALSE(StoreProjectPageStyles(*m_dialog, m_project));
    EXPECT_EQ(2u, m_project.GetProjectData().m_pageStyles.size());
    // Puts the project back to writable before the fixture is torn down.
    m_project.SetReadOnly(false);
}

// Two OpenDocument configurations, a custom 6 x 9 in trim and a named A5 paper, and an Epub one.
class PageSizeTabTest : public PageStyleManagementDialogTest
{
protected:
    PageSizeTabTest()
    {
        qbBuildConfigurations& configurations = m_project.GetProjectData().m_configurations;
        // Drops any configurations the project already has, so the row numbers used in the tests
        // are fixed by the three added here.
        configurations.Clear();
        qbBuildConfiguration trim("Trade", "");
        trim.SetAllFormatsEnabled(false);
        trim.SetFormatEnabled("odt", true);
        trim.SetString("Paper size", "(custom)");
        trim.SetString("Custom paper width", "6in");
        trim.SetString("Custom paper height", "9in");
        // Margins are given in millimetres with the left one first: 19.0 appears in the dialog as
        // 1.90 cm.
        trim.SetMargins(19.0f, 12.7f, 16.0f, 16.0f);
        trim.SetBool("Mirror margins", true);
        qbBuildConfiguration epub("Epub", "");
        epub.SetAllFormatsEnabled(false);
        epub.SetFormatEnabled("epub", true);
        qbBuildConfiguration a5("Pocket", "");
        a5.SetAllFormatsEnabled(false);
        a5.SetFormatEnabled("odt", true);
        a5.SetString("Paper size", "A5 sheet, 148 x 210 mm");
        configurations.AddConfiguration(trim);
        // The Epub configuration sits between the two OpenDocument ones, so a position in the
        // project differs from a position in the dialog: Pocket is third here but second among the
        // page sizes.
        configurations.AddConfiguration(epub);
        configurations.AddConfiguration(a5);
        // The sizes have to be loaded before the transfer, which fills the controls from them.
        m_dialog->LoadPageSizes(m_project);
        m_dialog->TransferDataToWindow();
    }
    wxString Field(int id) { return wxDynamicCast(m_dialog->FindWindow(id), wxTextCtrl)->GetValue(); }
    // ChangeValue sends no text event, unlike SetValue. The dialog therefore has to pick the text
    // up from the field itself when it needs it.
    void Type(int id, const wxString& text) { wxDynamicCast(m_dialog->FindWindow(id), wxTextCtrl)->ChangeValue(text); }
    wxChoice* Choice(int id) { return wxDynamicCast(m_dialog->FindWindow(id), wxChoice); }
    using D = qbPageStyleManagementDialog;
};

TEST_F(PageSizeTabTest, EachOpenDocumentConfigurationShowsItsPageSizeAndKeepsWhatWasTyped)
{
    wxChoice* configurations = Choice(D::ID_CONFIGURATION);
    // "(none)" takes row 0, so row n of the choice stands for page size n - 1.
    ASSERT_EQ(3u, configurations->GetCount());
    EXPECT_EQ("(none)", configurations->GetString(0));
    EXPECT_EQ("Trade", configurations->GetString(1));
    EXPECT_EQ("Pocket", configurations->GetString(2));
    EXPECT_EQ(1, configurations->GetSelection()) << "the first configuration is shown";

    // Fields are in centimetres with two decimals, a hundredth of the stored value: 1524 shows as
    // 15.24. Pocket sets no margins of its own and shows 2.00.
    const struct
    {
        int row;
        const char* paper;
        const char* width;
        const char* height;
        const char* left;
        const char* top;
        bool mirror;
    } shown[] = {{1, "(custom)", "15.24", "22.86", "1.90", "1.60", true},
                 {2, "A5 sheet, 148 x 210 mm", "14.80", "21.00", "2.00", "2.00", false},
                 {0, "(custom)", "", "", "", "", false}};
    for (const auto& c : shown) {
        m_dialog->ShowConfiguration(c.row);
        EXPECT_EQ(c.paper, Choice(D::ID_PAPER)->GetStringSelection()) << c.row;
        EXPECT_EQ(c.width, Field(D::ID_WIDTH)) << c.row;
        EXPECT_EQ(c.height, Field(D::ID_HEIGHT)) << c.row;
        EXPECT_EQ(c.left, Field(D::ID_LEFT_MARGIN)) << c.row;
        EXPECT_EQ(c.top, Field(D::ID_TOP_MARGIN)) << c.row;
        EXPECT_EQ(c.mirror, wxDynamicCast(m_dialog->FindWindow(D::ID_MIRROR), wxCheckBox)->GetValue()) << c.row;
        // Enabled states are set by update handlers, which normally run in idle time; this runs
        // them at once so they can be checked.
        m_dialog->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        // Row 0 has no configuration behind it, so its margins cannot be edited.
        EXPECT_EQ(c.row != 0, m_dialog->FindWindow(D::ID_LEFT_MARGIN)->IsEnabled()) << c.row;
        EXPECT_EQ(c.row == 1, m_dialog->FindWindow(D::ID_WIDTH)->IsEnabled()) << "custom sizes only, row " << c.row;
    }

    // Typed on one configuration, kept when another is shown, and written back at the end.
    m_dialog->ShowConfiguration(2);
    // A comma is accepted as the decimal sign: "2,5" is 2.5 cm and is stored as 250.
    Type(D::ID_LEFT_MARGIN, "2,5");
    // Showing another configuration first saves the fields of the one being left. Without that,
    // the margin typed for Pocket would be overwritten by Trade's values.
    m_dialog->ShowConfiguration(1);
    Type(D::ID_TOP_MARGIN, "2.25");
    EXPECT_EQ(250, m_dialog->m_pageSizes[1].m_leftMargin.GetValue());
    // Trade is still the one shown, so no switch has saved its fields yet; the transfer does.
    m_dialog->TransferDataFromWindow();
    EXPECT_EQ(225, m_dialog->m_pageSizes[0].m_topMargin.GetValue());
    EXPECT_TRUE(m_dialog->StorePageSizes(m_project));
    const qbBuildConfigurations& stored = m_project.GetProjectData().m_configurations;
    // The configuration keeps margins in millimetres, so 250 tenths are written back as 25.0.
    EXPECT_EQ(25.0, stored.FindConfiguration("Pocket")->GetDouble("Left margin"));
    EXPECT_EQ(22.5, stored.FindConfiguration("Trade")->GetDouble("Top margin"));
    EXPECT_EQ(1524, stored.FindConfiguration("Trade")->GetCustomPaperWidthTenths()) << "the trim stays";
}

TEST_F(PageSizeTabTest, ChoosingAPaperShowsItsSize)
{
    // A standard paper a configuration names joins the list when it is shown.
    m_dialog->ShowConfiguration(2);
    // Goes back to Trade, so that the A5 paper added while Pocket was shown is chosen for a
    // configuration that had a custom size.
    m_dialog->ShowConfiguration(1);
    wxChoice* paper = Choice(D::ID_PAPER);
    const int a5 = paper->FindString("A5 sheet, 148 x 210 mm", true);
    ASSERT_NE(wxNOT_FOUND, a5);
    paper->SetSelection(a5);
    // Setting a selection from code sends no event, so the one a user's choice would cause is made
    // and processed by hand.
    wxCommandEvent chosen(wxEVT_CHOICE, D::ID_PAPER);
    chosen.SetInt(a5);
    paper->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ("14.80", Field(D::ID_WIDTH));
    EXPECT_EQ("21.00", Field(D::ID_HEIGHT));
    m_dialog->TransferDataFromWindow();
    EXPECT_EQ("A5 sheet, 148 x 210 mm", m_dialog->m_pageSizes[0].m_paperName);
    // 148 mm in tenths. The chosen paper replaces both the custom name and the custom trim of
    // 1524.
    EXPECT_EQ(1480, m_dialog->m_pageSizes[0].m_width.GetValue());
    // Envelopes and postcards are no book pages and must not be offered, whatever the letter case
    // of their names.
    for (unsigned i = 0; i < paper->GetCount(); ++i) {
        EXPECT_EQ(wxNOT_FOUND, paper->GetString(i).Lower().Find("envelope")) << paper->GetString(i);
        EXPECT_EQ(wxNOT_FOUND, paper->GetString(i).Lower().Find("postcard")) << paper->GetString(i);
    }
}

TEST_F(PageSizeTabTest, AnExportAsksBeforeItCarriesThePageSizeAndAnImportGivesItToTheConfigurationShown)
{
    TempDir folder;
    Add("Chapter");
    const wxString plain = folder.File("plain.quobepagestyles");
    ASSERT_TRUE(m_dialog->ExportStyles(plain).empty());
    wxRichTextMasterPageStyleList styles;
    qbPageSizeSettings carried;
    // Reads the file without the dialog, so the check sees what was written and not what an import
    // would make of it.
    ASSERT_TRUE(ReadPageStylesFile(styles, carried, plain));
    EXPECT_FALSE(carried.m_enabled) << "no page size unless asked";

    wxDynamicCast(m_dialog->FindWindow(D::ID_SAVE_PAGE_SIZE), wxCheckBox)->SetValue(true);
    // Typed but not transferred: the export has to read the fields on screen, and 3.00 cm must
    // arrive in the file as 300.
    Type(D::ID_BOTTOM_MARGIN, "3.00");
    const wxString sized = folder.File("sized.quobepagestyles");
    ASSERT_TRUE(m_dialog->ExportStyles(sized).empty());
    ASSERT_TRUE(ReadPageStylesFile(styles, carried, sized));
    EXPECT_TRUE(carried.m_enabled);
    EXPECT_EQ(300, carried.m_bottomMargin.GetValue()) << "the shown fields, as typed";
    EXPECT_EQ(1524, carried.m_width.GetValue());

    // Into the Pocket configuration, shown; Trade keeps its own.
    m_dialog->ShowConfiguration(2);
    // The page size goes to the configuration shown at this moment. Pocket is row 2 and so index
    // 1, and its A5 size gives way to the 6 x 9 in of the file.
    ASSERT_TRUE(m_dialog->ImportStyles(sized).empty());
    EXPECT_EQ("15.24", Field(D::ID_WIDTH));
    EXPECT_EQ(300, m_dialog->m_pageSizes[1].m_bottomMargin.GetValue());
    EXPECT_EQ(1524, m_dialog->m_pageSizes[0].m_width.GetValue());
    // 9 in x 25.4 = 228.6 mm, where A5 would have left 2100.
    EXPECT_EQ(2286, m_dialog->m_pageSizes[1].m_height.GetValue()) << "the file's trim";
}

TEST_F(PageSizeTabTest, PageStylesOnlyHasNoPageSizeTab)
{
    // A second dialog beside the fixture's, which has its page size controls already. It is
    // destroyed at the end of the test, and the fixture's wait covers it too.
    auto* dialog = new qbPageStyleManagementDialog;
    dialog->Create(nullptr);
    // Set before the data goes to the window, which is early enough to keep the page size controls
    // out.
    dialog->m_pageStylesOnly = true;
    dialog->LoadPageSizes(m_project);
    dialog->TransferDataToWindow();
    EXPECT_EQ(nullptr, dialog->FindWindow(D::ID_CONFIGURATION));
    // Without the tab the current configuration is 0, the "(none)" row, although the project has
    // two OpenDocument configurations.
    EXPECT_EQ(0, dialog->GetCurrentConfiguration());
    dialog->Destroy();
}

} // namespace
