// The bibliography settings on the Indexes page: each control's value reaches the project and its
// saved file through OK only, as one undo step; a project without databases is given its own; the
// controls follow their switches and a read-only project.
#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "project/ProjectAppServices.h"
#include "project/qbBuildConfiguration.h"
#include "richtextutils/bibliography/wxRichTextBibInfo.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"
#include "tools/qbProjectPropertiesBibliographyPage.h"
#include "tools/PropertiesPageTestSupport.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbPropertiesDialogContentsPage.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/mstream.h>
#include <wx/notebook.h>
#include <wx/textctrl.h>

#include <functional>
#include <memory>

namespace {

using quobe::test::ClickLater;
using quobe::test::ModalDriver;
using Page = qbProjectPropertiesBibliographyPage;

template <typename T> T* Control(wxWindow& page, int id)
{
    T* control = wxDynamicCast(page.FindWindow(id), T);
    EXPECT_NE(nullptr, control) << id;
    return control;
}

class BibliographyPageTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        qbProjectAppServices::Install(&m_services);
        Data().m_configurations.Clear();
        Data().m_configurations.AddConfiguration(qbBuildConfiguration("Epub", "one"));
        m_project.SetCurrentConfigurationIndex(0);
    }
    void TearDown() override { qbProjectAppServices::Install(nullptr); }
    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }

    bool Open(int button, const std::function<void(Page&)>& look)
    {
        ModalDriver driver({[&] {
                                qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
                                if (!dialog || !dialog->IsModal())
                                    return false;
                                qbPropertiesDialogContentsPage* contents = dialog->GetContentsPage();
                                EXPECT_EQ(contents, dialog->GetBookCtrl()->GetCurrentPage());
                                Page* page = contents->GetBibliographyPage();
                                EXPECT_NE(nullptr, page);
                                EXPECT_EQ("Bibliography",
                                          contents->GetNotebook()->GetPageText(contents->GetNotebook()->GetPageCount() - 1));
                                if (page)
                                    look(*page);
                                return true;
                            },
                            [button] {
                                ClickLater(qbProjectPropertiesDialog::GetCurrentDialog(), button);
                                return true;
                            }});
        const bool result = m_project.ShowPropertiesDialog(nullptr, m_project.GetCurrentConfiguration(), "Indexes",
                                                           wxEmptyString);
        EXPECT_TRUE(driver.Finished());
        return result;
    }

    std::unique_ptr<qbProject> Reopened() { return quobe::test::ReopenedProject(m_project, *m_template); }

    quobe::test::PropertiesDialogServices m_services;
};

// One row per control: what is set on the page and where it must land.
struct TextCase
{
    int id;
    const char* value;
    wxString wxRichTextBibInfo::*field;
};
struct FlagCase
{
    int id;
    bool wxRichTextBibInfo::*field;
};

const TextCase kTexts[] = {
    {Page::ID_TITLE, "Works Cited", &wxRichTextBibInfo::m_title},
    {Page::ID_TITLE_STYLE, "Heading 2", &wxRichTextBibInfo::m_titleStyle},
    {Page::ID_SORT_FIELDS, "Year,Title", &wxRichTextBibInfo::m_sortFields},
    {Page::ID_ENTRY_STYLE, "Reference", &wxRichTextBibInfo::m_entryStyle},
    {Page::ID_LIST_STYLE, "Bullets", &wxRichTextBibInfo::m_entryListStyle},
    {Page::ID_CITATION_STYLE, "Cite", &wxRichTextBibInfo::m_citationStyle},
    {Page::ID_CITATION_PREFIX, "(", &wxRichTextBibInfo::m_citationPrefix},
    {Page::ID_CITATION_FORMAT, "%AUTHOR.SURNAME%, %YEAR%", &wxRichTextBibInfo::m_citationFormat},
    {Page::ID_CITATION_POSTFIX, ")", &wxRichTextBibInfo::m_citationPostfix},
    {Page::ID_PERSON_SEPARATOR, " and ", &wxRichTextBibInfo::m_citationPersonSeparator},
    {Page::ID_MERGE_SEPARATOR, ", ", &wxRichTextBibInfo::m_citationSeparator},
    {Page::ID_SOURCES, "Internal Database, Library", &wxRichTextBibInfo::m_currentDatabases},
};
// Each flag is turned the other way from its default.
const FlagCase kFlags[] = {
    {Page::ID_SORT, &wxRichTextBibInfo::m_sortItems},
    {Page::ID_AUTO_BUILD, &wxRichTextBibInfo::m_autoBuild},
    {Page::ID_INCLUDE_ALL, &wxRichTextBibInfo::m_includeAllItems},
    {Page::ID_USE_LIST, &wxRichTextBibInfo::m_useList},
    {Page::ID_SHOW_CITATIONS, &wxRichTextBibInfo::m_showCitations},
    {Page::ID_MERGE, &wxRichTextBibInfo::m_mergeCitations},
    {Page::ID_CUSTOM_CITATIONS, &wxRichTextBibInfo::m_useCustomCitations},
};

void SetText(wxWindow& page, int id, const wxString& value)
{
    if (auto* box = wxDynamicCast(page.FindWindow(id), wxComboBox))
        box->SetValue(value);
    else if (auto* text = wxDynamicCast(page.FindWindow(id), wxTextCtrl))
        text->SetValue(value);
    else
        ADD_FAILURE() << "no text control " << id;
}

TEST_F(BibliographyPageTest, EverySettingReachesTheProjectAndItsSavedFileThroughOkOnlyAsOneUndoStep)
{
    const wxRichTextBibInfo defaults;
    const auto edit = [&](Page& page) {
        for (const TextCase& c : kTexts) {
            SCOPED_TRACE(c.id);
            SetText(page, c.id, c.value);
        }
        for (const FlagCase& c : kFlags)
            Control<wxCheckBox>(page, c.id)->SetValue(!(defaults.*c.field));
    };
    EXPECT_FALSE(Open(wxID_CANCEL, edit));
    for (const TextCase& c : kTexts)
        EXPECT_EQ(defaults.*c.field, Data().m_bibInfo.*c.field) << "Cancel changes nothing: " << c.id;

    EXPECT_TRUE(Open(wxID_OK, edit));
    const auto check = [&](const wxRichTextBibInfo& settings) {
        for (const TextCase& c : kTexts)
            EXPECT_EQ(c.value, settings.*c.field) << c.id;
        for (const FlagCase& c : kFlags)
            EXPECT_EQ(!(defaults.*c.field), settings.*c.field) << c.id;
        // What has no control passes through.
        EXPECT_EQ(defaults.m_groupStyle, settings.m_groupStyle);
        EXPECT_EQ(defaults.m_entryIdFormat, settings.m_entryIdFormat);
    };
    check(Data().m_bibInfo);
    check(Reopened()->GetProjectData().m_bibInfo);
    EXPECT_EQ("(none)", Data().m_bibInfo.m_currentFormattingTemplate) << "a name the choice does not list is kept";

    m_project.GetCommandProcessor()->Undo();
    for (const TextCase& c : kTexts)
        EXPECT_EQ(defaults.*c.field, Data().m_bibInfo.*c.field) << "undone: " << c.id;
    for (const FlagCase& c : kFlags)
        EXPECT_EQ(defaults.*c.field, Data().m_bibInfo.*c.field) << "undone: " << c.id;
    m_project.GetCommandProcessor()->Redo();
    check(Data().m_bibInfo);
}

TEST_F(BibliographyPageTest, AProjectWithoutDatabasesIsShownItsOwnAndKeepsItOnceTheSettingsChange)
{
    ASSERT_EQ(0u, Data().m_bibInfo.GetDatabaseCount());
    const auto look = [](Page& page) {
        ASSERT_EQ(1u, page.GetDatabaseList()->GetCount());
        EXPECT_EQ("Internal Database (0 items)", page.GetDatabaseList()->GetString(0));
        EXPECT_EQ("Internal Database", Control<wxComboBox>(page, Page::ID_SOURCES)->GetValue());
    };
    // Looked at and confirmed: no change, so nothing to undo.
    EXPECT_TRUE(Open(wxID_OK, look));
    EXPECT_EQ(0u, Data().m_bibInfo.GetDatabaseCount());
    EXPECT_FALSE(m_project.GetCommandProcessor()->CanUndo());

    EXPECT_TRUE(Open(wxID_OK, [&](Page& page) {
        look(page);
        Control<wxTextCtrl>(page, Page::ID_TITLE)->SetValue("Sources");
    }));
    ASSERT_EQ(1u, Data().m_bibInfo.GetDatabaseCount());
    EXPECT_EQ("Internal Database", Data().m_bibInfo.GetDatabase(0)->GetName());
    EXPECT_EQ("Sources", Data().m_bibInfo.m_title);
}

TEST_F(BibliographyPageTest, TwoSourcesShowUnchangedAndStoredStylesShowWithoutTheSheet)
{
    Data().m_bibInfo.EnsureInternalDatabase();
    Data().m_bibInfo.m_currentDatabases = "Internal Database, Library";
    Data().m_bibInfo.m_entryStyle = "Not In Any Sheet";
    EXPECT_FALSE(Open(wxID_CANCEL, [](Page& page) {
        EXPECT_EQ("Internal Database, Library", Control<wxComboBox>(page, Page::ID_SOURCES)->GetValue());
        EXPECT_EQ("Not In Any Sheet", Control<wxComboBox>(page, Page::ID_ENTRY_STYLE)->GetValue());
        wxComboBox* format = Control<wxComboBox>(page, Page::ID_CITATION_FORMAT);
        ASSERT_EQ(3u, format->GetCount());
        EXPECT_EQ("%SHORT NAME%", format->GetString(0)) << "the space is kept";
        EXPECT_EQ("%AUTHOR.SURNAME%, %YEAR%", format->GetString(2));
        wxComboBox* persons = Control<wxComboBox>(page, Page::ID_PERSON_SEPARATOR);
        ASSERT_EQ(3u, persons->GetCount());
        EXPECT_EQ(" and ", persons->GetString(0));
    }));
}

TEST_F(BibliographyPageTest, ControlsFollowTheirSwitchesAtOnce)
{
    EXPECT_FALSE(Open(wxID_CANCEL, [](Page& page) {
        const auto enabled = [&](int id) {
            page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
            return page.FindWindow(id)->IsEnabled();
        };
        EXPECT_FALSE(enabled(Page::ID_SORT_FIELDS)) << "sorting is off by default";
        Control<wxCheckBox>(page, Page::ID_SORT)->SetValue(true);
        EXPECT_TRUE(enabled(Page::ID_SORT_FIELDS));
        EXPECT_FALSE(enabled(Page::ID_LIST_STYLE));
        Control<wxCheckBox>(page, Page::ID_USE_LIST)->SetValue(true);
        EXPECT_TRUE(enabled(Page::ID_LIST_STYLE));
        Control<wxCheckBox>(page, Page::ID_SORT)->SetValue(false);
        EXPECT_FALSE(enabled(Page::ID_SORT_FIELDS));
    }));
}

TEST_F(BibliographyPageTest, AReadOnlyProjectLeavesOnlyShowCitationsAndTheListsEnabled)
{
    m_project.SetReadOnly(true);
    Open(wxID_CANCEL, [](Page& page) {
        page.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        for (int id = Page::ID_TITLE; id <= Page::ID_TEMPLATES; ++id) {
            const bool stays = id == Page::ID_SHOW_CITATIONS || id == Page::ID_DATABASES || id == Page::ID_TEMPLATES;
            EXPECT_EQ(stays, page.FindWindow(id)->IsEnabled()) << id;
        }
    });
    m_project.SetReadOnly(false);
}

} // namespace
