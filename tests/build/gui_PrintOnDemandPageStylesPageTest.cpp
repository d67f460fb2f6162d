// The print-on-demand wizard's page styles page gives each book section its own page style: what a
// section has is shown when it is chosen, what is set for it is kept when another is chosen, and
// leaving the page writes every section's choice into the project.
#include "build/printondemand/qbPrintOnDemandWizard.h"
#include "documents/qbTextSectionScrap.h"
#include "project/InMemoryProject.h"
#include "project/qbBuildConfiguration.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/spinctrl.h>

namespace {

using Page = qbPrintOnDemandPageStylesPage;

// Builds an in-memory book of three sections and two page styles, opens the wizard on it and works
// the page styles page through its controls. The constructor fills the project before the wizard
// is made and loads the wizard's settings before the page fills its controls. Tests then edit
// controls, switch sections with Choose and read the result from the page or, after
// TransferDataFromWindow, from the sections kept in m_sections.
class PrintOnDemandPageStylesPageTest : public quobe::test::InMemoryProjectTest
{
protected:
    PrintOnDemandPageStylesPageTest()
    {
        m_project.EnsureRootFolders();
        for (const char* title : {"Title", "Chapter One", "Chapter Two"}) {
            auto* section = Add<qbTextSectionScrap>(m_project.GetContentFolder(), title);
            section->SetLoaded(true);
            m_sections.push_back(section);
        }
        // Index 2 alone starts with a layout of its own. Index 0 is the one the test edits, and
        // index 1 is left alone to show that it stays unchanged.
        m_sections[2]->GetProperties().m_pageLayout.m_enabled = true;
        m_sections[2]->GetProperties().m_pageLayout.m_pageStyleName = "Chapter";
        m_sections[2]->GetProperties().m_pageLayout.m_repeatPageStyle = true;
        for (const char* name : {"Title Page", "Chapter"}) {
            wxRichTextMasterPageStyle style;
            // The name is the link between a section and a style: "Chapter" here matches the
            // m_pageStyleName stored above, so the page can select it.
            style.m_name = name;
            m_project.GetProjectData().m_pageStyles.Add(style);
        }
        m_wizard = new qbPrintOnDemandWizard(nullptr, &m_project);
        m_wizard->GetSettings().LoadFromProject(m_project);
        m_page = m_wizard->m_pageStylesPage;
        m_page->TransferDataToWindow();
    }
    ~PrintOnDemandPageStylesPageTest() override
    {
        // The wizard holds the address of m_project, which the base class destroys after this
        // destructor. Destroy may only queue the deletion, so the wait makes sure the window is
        // gone first.
        m_wizard->Destroy();
        quobe::test::WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }
    // Gives null when the id is missing or belongs to another class of control. Callers use the
    // result unchecked, so T must match the control.
    template <typename T> T* Control(int id) { return wxDynamicCast(m_page->FindWindow(id), T); }
    void Choose(int section)
    {
        // Selecting from code sends no event, so the one a user's click would cause is built by
        // hand. ProcessEvent runs the handler at once, and the page has switched sections when
        // Choose returns.
        Control<wxListBox>(Page::ID_SECTIONS)->SetSelection(section);
        wxCommandEvent chosen(wxEVT_LISTBOX, Page::ID_SECTIONS);
        chosen.SetInt(section);
        m_page->GetEventHandler()->ProcessEvent(chosen);
    }

    std::vector<qbTextSectionScrap*> m_sections;
    qbPrintOnDemandWizard* m_wizard = nullptr;
    // Belongs to the wizard, so it is not freed here.
    Page* m_page = nullptr;
};

TEST_F(PrintOnDemandPageStylesPageTest, EachSectionShowsAndKeepsItsOwnPageStyle)
{
    wxListBox* sections = Control<wxListBox>(Page::ID_SECTIONS);
    ASSERT_EQ(3u, sections->GetCount());
    EXPECT_EQ("Chapter One", sections->GetString(1));
    EXPECT_EQ(0, m_page->GetCurrentSection()) << "the first section is shown";
    EXPECT_FALSE(Control<wxCheckBox>(Page::ID_SECTION_ENABLED)->GetValue());
    // Runs the update handlers now instead of at idle time; the enabled states checked next depend
    // on them.
    m_page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(m_page->FindWindow(Page::ID_SECTION_ENABLED)->IsEnabled());
    EXPECT_FALSE(m_page->FindWindow(Page::ID_FIRST_PAGE)->IsEnabled()) << "off until the section has a style";

    // The title page gets its style, a restart at 5; the second chapter is shown as stored.
    Control<wxCheckBox>(Page::ID_SECTION_ENABLED)->SetValue(true);
    wxChoice* first = Control<wxChoice>(Page::ID_FIRST_PAGE);
    ASSERT_EQ(2u, first->GetCount());
    // These setters send no change events, so the edits wait in the controls until Choose(2) makes
    // the page take them over.
    first->SetSelection(first->FindString("Title Page", true));
    Control<wxCheckBox>(Page::ID_START_NUMBER_CHECK)->SetValue(true);
    Control<wxSpinCtrl>(Page::ID_START_NUMBER)->SetValue(5);
    m_page->UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(m_page->FindWindow(Page::ID_START_NUMBER)->IsEnabled());
    Choose(2);
    EXPECT_TRUE(Control<wxCheckBox>(Page::ID_SECTION_ENABLED)->GetValue());
    EXPECT_EQ("Chapter", first->GetStringSelection());
    EXPECT_TRUE(Control<wxCheckBox>(Page::ID_REPEAT)->GetValue());
    // The restart set for section 0 must not show through in section 2.
    EXPECT_FALSE(Control<wxCheckBox>(Page::ID_START_NUMBER_CHECK)->GetValue());
    Choose(0);
    EXPECT_EQ("Title Page", first->GetStringSelection()) << "kept while another section was shown";
    EXPECT_EQ(5, Control<wxSpinCtrl>(Page::ID_START_NUMBER)->GetValue());

    // Leaving the page writes the sections' choices into the project, for sections to choose their styles.
    m_page->TransferDataFromWindow();
    const qbSectionPageLayout& title = m_sections[0]->GetProperties().m_pageLayout;
    EXPECT_TRUE(title.m_enabled);
    EXPECT_EQ("Title Page", title.m_pageStyleName);
    EXPECT_TRUE(title.m_usePageStartNumber);
    EXPECT_EQ(5, title.m_pageStartNumber);
    EXPECT_FALSE(m_sections[1]->GetProperties().m_pageLayout.m_enabled) << "untouched";
    // This section was shown but not edited, so its stored style has to survive the trip through
    // the controls.
    EXPECT_EQ("Chapter", m_sections[2]->GetProperties().m_pageLayout.m_pageStyleName);
    EXPECT_EQ(1, m_project.GetProjectData().m_pageLayoutSettings.m_layoutMode);
}

} // namespace
