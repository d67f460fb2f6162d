// The Cover and Styles pages of the project properties: what they show of the dialog's working copy,
// and that the Styles page's options reach the project only through OK.
#include "project/InMemoryProject.h"
#include "project/ProjectAppServices.h"
#include "project/qbBuildConfiguration.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbProjectPropertiesStylesPage.h"
#include "tools/qbPropertiesDialogCoverPage.h"

#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>

#include "richtextutils/wxRichTextStyleListBoxEnh.h"
#include "richtextutils/wxRichTextStyleListCtrlEnh.h"

namespace {

using quobe::test::ClickLater;
using quobe::test::ModalDriver;

class DialogServices : public qbProjectAppServices
{
public:
    bool ShowProjectPropertiesDialog(qbProjectPropertiesEdit& edit) override
    {
        return qbShowProjectPropertiesDialog(edit);
    }
};

wxRichTextStyleSheet Sheet(const wxString& name, const wxString& description,
                           std::initializer_list<const char*> paragraphStyles)
{
    wxRichTextStyleSheet sheet;
    sheet.SetName(name);
    sheet.SetDescription(description);
    for (const char* styleName : paragraphStyles) {
        auto* style = new wxRichTextParagraphStyleDefinition(styleName);
        wxRichTextAttr attributes;
        attributes.SetFontWeight(wxFONTWEIGHT_BOLD);
        style->SetStyle(attributes);
        style->SetDescription(wxString(styleName) + " description|p { color: red; }");
        sheet.AddParagraphStyle(style);
    }
    return sheet;
}

class ProjectPropertiesPagesTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        qbProjectAppServices::Install(&m_services);
        Data().m_configurations.Clear();
        qbBuildConfiguration epub("Epub", "one");
        epub.SetString("Cover design", "Sunrise");
        epub.SetString("Style sheet", "Print");
        Data().m_configurations.AddConfiguration(epub);
        qbBuildConfiguration bare("Bare", "two");
        bare.SetString("Cover design", "(none)");
        Data().m_configurations.AddConfiguration(bare);
        m_project.SetCurrentConfigurationIndex(0);
        Data().m_styleSheets.Clear();
        Data().m_styleSheets.AddSheet(Sheet("Default Style Sheet", "Everyday styles", {"Body", "Heading"}));
        Data().m_styleSheets.AddSheet(Sheet("Print", wxString('x', 120) + "|h1 { }", {"Caption"}));
        Data().m_styleSheets.AddSheet(Sheet("Empty", "", {}));
    }
    void TearDown() override { qbProjectAppServices::Install(nullptr); }
    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }

    // Opens the properties on the page for the configuration, runs the look at the open dialog and
    // ends it with the button; true when it ended with OK.
    bool Open(int configuration, const wxString& page, int button,
              const std::function<void(qbProjectPropertiesDialog&)>& look)
    {
        ModalDriver driver({[&] {
            qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
            if (!dialog || !dialog->IsModal())
                return false;
            look(*dialog);
            ClickLater(dialog, button);
            return true;
        }});
        const bool result = m_project.ShowPropertiesDialog(
            nullptr, Data().m_configurations.GetItem(configuration), page, wxEmptyString);
        EXPECT_TRUE(driver.Finished());
        return result;
    }

    DialogServices m_services;
};

TEST_F(ProjectPropertiesPagesTest, CoverPageShowsTheConfigurationsDesign)
{
    Open(0, "Cover", wxID_CANCEL, [](qbProjectPropertiesDialog& dialog) {
        wxBookCtrlBase* book = dialog.GetBookCtrl();
        EXPECT_EQ(dialog.GetCoverPage(), book->GetCurrentPage());
        wxChoice* list = dialog.GetCoverPage()->GetDesignList();
        ASSERT_EQ(1u, list->GetCount());
        EXPECT_EQ("Sunrise", dialog.GetCoverPage()->GetSelectedDesignName());
        EXPECT_EQ(1126, dialog.GetSelectedPageHelpTopic());
    });
    // A configuration without a cover page has no design to show.
    m_project.SetCurrentConfigurationIndex(1);
    Open(1, "Cover", wxID_CANCEL, [](qbProjectPropertiesDialog& dialog) {
        EXPECT_TRUE(dialog.GetCoverPage()->GetDesignList()->IsEmpty());
        EXPECT_EQ("", dialog.GetCoverPage()->GetSelectedDesignName());
    });
}

TEST_F(ProjectPropertiesPagesTest, StylesPageShowsTheConfigurationsSheetAndItsStyles)
{
    Open(0, "Styles", wxID_CANCEL, [](qbProjectPropertiesDialog& dialog) {
        qbProjectPropertiesStylesPage* page = dialog.GetStylesPage();
        EXPECT_EQ(page, dialog.GetBookCtrl()->GetCurrentPage());
        EXPECT_EQ(1127, dialog.GetSelectedPageHelpTopic());
        // The configuration's sheet comes first; its description loses its CSS and is cut at 100.
        ASSERT_EQ(3u, page->GetSheetChooser()->GetCount());
        EXPECT_EQ("Print", page->GetSheetChooser()->GetValue());
        EXPECT_EQ(wxString('x', 100) + "...", page->GetSheetDescription()->GetLabel());
        wxRichTextStyleListBoxEnh* list = page->GetStyleList()->GetStyleListBox();
        ASSERT_EQ(1u, list->GetItemCount());
        EXPECT_EQ(0, list->GetSelection());
        EXPECT_TRUE(page->GetPreview()->GetValue().Contains("Duis pharetra consequat dui."))
            << page->GetPreview()->GetValue();
        EXPECT_TRUE(page->GetPreview()->GetValue().StartsWith("Lorem ipsum"));
        EXPECT_EQ("Caption description", page->GetStyleDescription()->GetLabel());

        // Another sheet: its styles; a sheet without styles empties the preview.
        page->ShowStyleSheet(dialog.GetProjectData().m_styleSheets.FindSheet("Default Style Sheet"));
        EXPECT_EQ(2u, list->GetItemCount());
        EXPECT_EQ("Everyday styles", page->GetSheetDescription()->GetLabel());
        page->ShowStyleSheet(dialog.GetProjectData().m_styleSheets.FindSheet("Empty"));
        EXPECT_EQ(0u, list->GetItemCount());
        EXPECT_EQ("", page->GetPreview()->GetValue());
        EXPECT_EQ("", page->GetStyleDescription()->GetLabel());
    });
}

TEST_F(ProjectPropertiesPagesTest, StyleOptionsReachTheProjectOnlyThroughOk)
{
    Data().m_scrapsStyleSheet = "print";
    Data().m_restoreStandardStyles = false;
    Data().m_spellCheckIgnoreStyles = "Code";
    const auto edit = [](qbProjectPropertiesDialog& dialog) {
        qbProjectPropertiesStylesPage* page = dialog.GetStylesPage();
        wxComboBox* scraps = page->GetScrapsChooser();
        // "(default)" and the sheets; the stored name is found in any letter case.
        ASSERT_EQ(4u, scraps->GetCount());
        EXPECT_EQ("(default)", scraps->GetString(0));
        EXPECT_EQ("Print", scraps->GetValue());
        auto* restore = wxDynamicCast(
            page->FindWindow(qbProjectPropertiesStylesPage::ID_RESTORE_STANDARD_STYLES), wxCheckBox);
        auto* ignored =
            wxDynamicCast(page->FindWindow(qbProjectPropertiesStylesPage::ID_IGNORED_STYLES), wxTextCtrl);
        ASSERT_TRUE(restore && ignored);
        EXPECT_FALSE(restore->GetValue());
        EXPECT_EQ("Code", ignored->GetValue());
        restore->SetValue(true);
        ignored->ChangeValue("Code, Verse");
        scraps->SetSelection(0);
    };
    EXPECT_FALSE(Open(0, "Styles", wxID_CANCEL, edit));
    EXPECT_EQ("print", Data().m_scrapsStyleSheet);
    EXPECT_FALSE(Data().m_restoreStandardStyles);

    EXPECT_TRUE(Open(0, "Styles", wxID_OK, edit));
    EXPECT_EQ("", Data().m_scrapsStyleSheet);
    EXPECT_TRUE(Data().m_restoreStandardStyles);
    EXPECT_EQ("Code, Verse", Data().m_spellCheckIgnoreStyles);

    // A typed name that is no sheet's leaves the stored name as it was.
    Data().m_scrapsStyleSheet = "Print";
    EXPECT_TRUE(Open(0, "Styles", wxID_OK, [](qbProjectPropertiesDialog& dialog) {
        dialog.GetStylesPage()->GetScrapsChooser()->SetValue("Nothing like it");
    }));
    EXPECT_EQ("Print", Data().m_scrapsStyleSheet);
}

} // namespace
