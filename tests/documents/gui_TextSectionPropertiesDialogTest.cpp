// The book section properties dialog: it shows the section's record, and OK writes back exactly
// what was changed (the formats left unticked become the excluded ones, the page style chosen
// becomes the section's); Cancel and an unchanged OK leave the section untouched, and a read-only
// project shows everything disabled and takes nothing.
#include "documents/qbTextSectionPropertiesDialog.h"
#include "documents/qbTextSectionScrap.h"
#include "project/InMemoryProject.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>

#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <functional>

namespace {

using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;
using Dialog = qbTextSectionPropertiesDialog;

class SectionPropertiesDialogTest : public quobe::test::InMemoryProjectTest
{
protected:
    SectionPropertiesDialogTest()
    {
        m_project.EnsureRootFolders();
        m_section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), "Chapter");
        m_section->SetLoaded(true);
        m_section->GetProperties().m_title = "Chapter";
        m_section->GetProperties().m_guideType = "<none>";
        m_section->GetProperties().m_excludedFormats.Add("MOBI");
        auto style = std::make_unique<wxRichTextMasterPageStyle>();
        style->m_name = "Chapter Opening";
        m_project.GetProjectData().m_pageStyles.push_back(std::move(style));
        m_section->SetModified(false);
    }

    bool Run(int button, const std::function<void(Dialog&)>& look)
    {
        ModalDriver driver({[&] {
            auto* dialog = FindModalDialog<Dialog>();
            if (!dialog)
                return false;
            look(*dialog);
            ClickLater(dialog, button);
            return true;
        }});
        const bool result = qbShowTextSectionProperties(*m_section, nullptr);
        EXPECT_TRUE(driver.Finished());
        return result;
    }
    template <typename T> static T* Control(wxWindow& dialog, int id)
    {
        T* control = wxDynamicCast(dialog.FindWindow(id), T);
        EXPECT_NE(nullptr, control) << id;
        return control;
    }

    qbTextSectionScrap* m_section = nullptr;
};

TEST_F(SectionPropertiesDialogTest, OkWritesTheEditedRecordAndTheUntickedFormatsAreExcluded)
{
    const qbSectionProperties before = m_section->GetProperties();
    const auto edit = [](Dialog& dialog) {
        EXPECT_EQ("Chapter", Control<wxTextCtrl>(dialog, Dialog::ID_TITLE)->GetValue());
        EXPECT_EQ("(none)", Control<wxComboBox>(dialog, Dialog::ID_GUIDE_TYPE)->GetValue())
            << "<none> shows as (none)";
        wxCheckListBox* formats = dialog.GetFormatsList();
        ASSERT_EQ(10u, formats->GetCount());
        EXPECT_EQ("EPUB", formats->GetString(0));
        for (unsigned int i = 0; i < formats->GetCount(); ++i)
            EXPECT_EQ(formats->GetString(i) != "MOBI", formats->IsChecked(i)) << formats->GetString(i);
        formats->Check(0, false);
        formats->Check(static_cast<unsigned int>(formats->FindString("MOBI")), true);
        Control<wxTextCtrl>(dialog, Dialog::ID_TITLE)->ChangeValue("First Chapter");
        Control<wxTextCtrl>(dialog, Dialog::ID_TAGS)->ChangeValue("draft, print");
        Control<wxTextCtrl>(dialog, Dialog::ID_NOTES)->ChangeValue("Check the dates.");
        Control<wxTextCtrl>(dialog, Dialog::ID_CSS)->ChangeValue("p { margin: 0 }");
        wxChoice* style = Control<wxChoice>(dialog, Dialog::ID_PAGE_STYLE);
        EXPECT_EQ(0, style->GetSelection()) << "(none)";
        style->SetSelection(style->FindString("Chapter Opening"));
    };
    EXPECT_FALSE(Run(wxID_CANCEL, edit));
    EXPECT_TRUE(m_section->GetProperties().IsEqual(before)) << "Cancel changes nothing";
    EXPECT_FALSE(m_section->IsModified());

    EXPECT_TRUE(Run(wxID_OK, edit));
    const qbSectionProperties& after = m_section->GetProperties();
    EXPECT_EQ(wxArrayString(1, "EPUB"), after.m_excludedFormats);
    EXPECT_FALSE(after.IncludesFormat("epub")) << "the Epub build leaves the section out";
    EXPECT_TRUE(after.IncludesFormat("MOBI"));
    EXPECT_EQ("First Chapter", m_section->GetTitle()) << "the title renames the section";
    EXPECT_EQ("draft, print", after.m_sectionTags);
    EXPECT_EQ("Check the dates.", after.m_notes);
    EXPECT_EQ("p { margin: 0 }", after.m_sectionStyles);
    EXPECT_EQ("Chapter Opening", after.m_pageLayout.m_pageStyleName);
    EXPECT_EQ("(none)", after.m_guideType);
    EXPECT_TRUE(m_section->IsModified());
}

TEST_F(SectionPropertiesDialogTest, AnUnchangedOkLeavesTheSectionUnmodified)
{
    m_section->GetProperties().m_guideType = "(none)";
    EXPECT_TRUE(Run(wxID_OK, [](Dialog&) {}));
    EXPECT_FALSE(m_section->IsModified());
}

TEST_F(SectionPropertiesDialogTest, TheDialogOpensOnThePageItWasLeftOn)
{
    Run(wxID_CANCEL, [](Dialog& dialog) {
        for (size_t i = 0; i < dialog.GetNotebook()->GetPageCount(); ++i)
            if (dialog.GetNotebook()->GetPage(i)->GetId() == Dialog::ID_CSS_PAGE)
                dialog.GetNotebook()->SetSelection(i);
    });
    Run(wxID_CANCEL, [](Dialog& dialog) {
        EXPECT_EQ(Dialog::ID_CSS_PAGE, dialog.GetNotebook()->GetCurrentPage()->GetId());
        dialog.GetNotebook()->SetSelection(0);
    });
}

TEST_F(SectionPropertiesDialogTest, AReadOnlyProjectShowsTheFieldsDisabledAndTakesNothing)
{
    const qbSectionProperties before = m_section->GetProperties();
    m_project.SetReadOnly(true);
    Run(wxID_OK, [](Dialog& dialog) {
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (int id : {Dialog::ID_TITLE, Dialog::ID_TAGS, Dialog::ID_FORMATS, Dialog::ID_NOTES,
                       Dialog::ID_CSS, Dialog::ID_PAGE_ENABLED})
            EXPECT_FALSE(dialog.FindWindow(id)->IsEnabled()) << id;
        Control<wxTextCtrl>(dialog, Dialog::ID_TITLE)->ChangeValue("Renamed");
    });
    m_project.SetReadOnly(false);
    EXPECT_TRUE(m_section->GetProperties().IsEqual(before));
    EXPECT_EQ("Chapter", m_section->GetTitle());
}

} // namespace
