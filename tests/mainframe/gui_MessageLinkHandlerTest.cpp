// Links of build messages followed: which hrefs are message commands, how their arguments are read,
// what a configuration option link changes, and what the user is told where the link's target does
// not exist yet. The links that open windows of the main frame are followed in
// gui_MessageLocatingTest.cpp.
#include "framework/tsProjectManager.h"
#include "PreferencesRecordingHost.h"
#include "mainframe/FrameHost.h"
#include "mainframe/MessageLinkHandler.h"
#include "project/InMemoryProject.h"
#include "project/MessageLinks.h"
#include "project/ProjectAppServices.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbModule.h"
#include "richtextutils/wxRichTextAdvancedFindPresetManagerDialog.h"
#include "richtextutils/wxRichTextStyleListBoxEnh.h"
#include "richtextutils/wxRichTextStyleListCtrlEnh.h"
#include "support/GuiTestSupport.h"
#include "support/ModalDriver.h"
#include "tools/qbConfigurationPanel.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbProjectPropertiesStylesPage.h"
#include "tools/qbPropertiesDialogCoverPage.h"

#include <gtest/gtest.h>

#include <wx/bookctrl.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>

#include <vector>

namespace {

using quobe::test::ClickLater;
using quobe::test::ModalDriver;

// The notices shown, in order.
std::vector<wxString>& Notices()
{
    static std::vector<wxString> notices;
    return notices;
}

int RecordNotice(const wxString& message, const wxString&, long, wxWindow*)
{
    Notices().push_back(message);
    return wxOK;
}

class DialogServices : public qbProjectAppServices
{
public:
    bool ShowProjectPropertiesDialog(qbProjectPropertiesEdit& edit) override
    {
        return qbShowProjectPropertiesDialog(edit);
    }
};

class MessageLinkHandlerTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        Notices().clear();
        tsProjectManager::SetMessageFunction(&RecordNotice);
        savedServices = qbModule::GetServices();
        qbModule::SetServices(qbModule::Services());
        qbProjectAppServices::Install(&m_services);
        Data().m_configurations.Clear();
        Data().m_configurations.AddConfiguration(qbBuildConfiguration("Epub", "one"));
        Data().m_configurations.AddConfiguration(qbBuildConfiguration("Kindle", "two"));
        m_project.SetCurrentConfigurationIndex(0);
    }
    void TearDown() override
    {
        qbProjectAppServices::Install(nullptr);
        qbModule::SetServices(savedServices);
        tsProjectManager::SetMessageFunction(nullptr);
    }
    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }
    qbBuildConfiguration* Kindle() { return Data().m_configurations.FindConfiguration("Kindle"); }

    // Follows the link while a step looks at the dialog it opened and closes it with Cancel; the title
    // of the page shown first and the option chosen on the Configurations page, or "-" when no dialog
    // opened.
    wxString FollowToDialog(const wxString& href, wxString* option = nullptr)
    {
        wxString page = "-";
        ModalDriver driver({[&] {
            qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
            if (!dialog || !dialog->IsModal())
                return false;
            wxBookCtrlBase* book = dialog->GetBookCtrl();
            page = book->GetPageText(static_cast<size_t>(book->GetSelection()));
            if (option)
                *option = dialog->GetInitialOptionName();
            ClickLater(dialog, wxID_CANCEL);
            return true;
        }});
        EXPECT_TRUE(HandleMessageLink(&m_project, href)) << href;
        if (page == "-")
            driver.Stop();
        return page;
    }

    qbModule::Services savedServices;
    DialogServices m_services;
};

TEST(MessageLinkNumberTest, LeadingSignAndDigits)
{
    const struct
    {
        const char* text;
        long number;
    } cases[] = {
        {"1260", 1260}, {"-3", -3}, {"+7", 7},
        {"12abc", 12},  {"abc", 0}, {"", 0},
        {"-", 0},       {" 5", 0},  {"99999999999999999999999", 999999999999999999L},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.number, MessageLinkNumber(c.text)) << c.text;
}

// Every command word of the message links is taken (true), also where its target is missing; any
// other link is left to the window (false). Where the target cannot exist yet the user is told.
TEST_F(MessageLinkHandlerTest, CommandWordsAreRecognisedAndMissingTargetsAreSaid)
{
    const wxString unavailable = " is not available in this version of Quobe yet.";
    const struct
    {
        const char* href;
        bool handled;
        const char* notice;
    } cases[] = {
        {"show-preferences:Helpers", true, "The preferences dialog"},
        {"show-advanced-preferences:Line break warning", true, "The preferences dialog"},
        {"show-project-properties:Bullets", true, "The project properties page \"Bullets\""},
        {"show-document:9999", true, nullptr},
        {"show-document-properties:9999,Media", true, nullptr},
        {"help-topic:1031", true, "Help"},
        {"help-search:fonts", true, "Help"},
        {"kb:KB0042", true, "Help"},
        // Without a main window there is no inspector to show.
        {"show-inspector:images", true, nullptr},
        {"cmd:0", true, nullptr},
        {"cmd:abc", true, nullptr},
        {"cmd:-4", true, nullptr},
        {"find-paragraph-style:Head", true, nullptr},
        {"find-character-attributes-present:1", true, nullptr},
        // Without "|" no preset is named; without a current project a project preset is left alone.
        {"edit-find-and-replace-preset:Global/Basic", true, nullptr},
        {"edit-find-and-replace-preset:Project/Basic|Spaces", true, nullptr},
        {"add-preset-exception:Project/Basic|Spaces", true, nullptr},
        {"add-bulk-preset-exceptions:Project/Typos", true, nullptr},
        {"https://example.org/", false, nullptr},
        {"mailto:someone@example.org", false, nullptr},
        {"Show-Document:1", false, nullptr},
        {"", false, nullptr},
    };
    for (const auto& c : cases) {
        Notices().clear();
        EXPECT_EQ(c.handled, HandleMessageLink(&m_project, c.href)) << c.href;
        if (c.notice) {
            ASSERT_EQ(1u, Notices().size()) << c.href;
            EXPECT_EQ(c.notice + unavailable, Notices()[0]) << c.href;
        } else {
            EXPECT_TRUE(Notices().empty()) << c.href << ": " << (Notices().empty() ? "" : Notices()[0]);
        }
    }

    // Without a project the commands that need one do nothing, quietly.
    Notices().clear();
    for (const char* href : {"show-project-properties:Cover", "edit-configuration-option:Page width",
                             "set-configuration-option:Epub|Notes|x", "edit-style:Body", "show-document:1"})
        EXPECT_TRUE(HandleMessageLink(nullptr, href)) << href;
    EXPECT_TRUE(Notices().empty());

    // With a help system installed, help links reach it.
    static std::vector<wxString> topics;
    qbModule::Services services;
    services.showHelpTopic = [](const wxString& topic) { topics.push_back(topic); };
    qbModule::SetServices(services);
    for (const char* href : {"help-topic:1031", "kb:KB0042", "help-search:fonts"})
        EXPECT_TRUE(HandleMessageLink(&m_project, href));
    EXPECT_EQ((std::vector<wxString>{"1031", "KB0042", "fonts"}), topics);
}

// With an application that has the preferences, their link opens them at the page it names.
TEST_F(MessageLinkHandlerTest, ThePreferencesLinkOpensThePreferencesAtItsPage)
{
    quobe::test::PreferencesRecordingHost host;
    qbFrameHost::Install(&host);
    Notices().clear();
    EXPECT_TRUE(HandleMessageLink(&m_project, "show-preferences:Helpers"));
    EXPECT_TRUE(HandleMessageLink(nullptr, "show-preferences"));
    EXPECT_TRUE(HandleMessageLink(&m_project, "show-advanced-preferences:Line break warning"));
    EXPECT_TRUE(HandleMessageLink(nullptr, "show-advanced-preferences:"));
    qbFrameHost::Install(nullptr);
    EXPECT_EQ((std::vector<wxString>{"Helpers", "", "Advanced:Line break warning", "Advanced:"}), host.pages);
    EXPECT_TRUE(Notices().empty());
}

// The link to the preset libraries opens the preset manager, with nothing to choose.
TEST_F(MessageLinkHandlerTest, ThePresetLibrariesLinkOpensThePresetManager)
{
    bool shown = false;
    quobe::test::ModalDriver driver({[&shown] {
        auto* dialog = quobe::test::FindModalDialog<wxRichTextAdvancedFindPresetManagerDialog>();
        if (!dialog)
            return false;
        shown = dialog->GetTitle() == "Find and Replace Presets" && !dialog->GetSelectMode();
        quobe::test::ClickLater(dialog, wxID_CANCEL);
        return true;
    }});
    Notices().clear();
    EXPECT_TRUE(HandleMessageLink(&m_project, "edit-find-and-replace-presets"));
    EXPECT_TRUE(shown);
    EXPECT_TRUE(Notices().empty());
}

// The link a message makes sets the option it names, by the option's type, as one undoable change.
TEST_F(MessageLinkHandlerTest, SetConfigurationOptionByType)
{
    const struct
    {
        const char* option;
        const char* value;
        const char* stored;
    } cases[] = {
        {"Notes", "say \"hi\" \"you\"", "say \"hi\" \"you\""},
        {"Generate cover page", "Yes", "1"},
        {"Generate cover page", "on", "0"},
        {"Generate cover page", "TRUE", "1"},
        {"Generate cover page", "1", "1"},
        {"Cover image width", "600px", "600"},
        {"Cover image width", "wide", "0"},
        {"Font pixel scale", "1,5", "1.5"},
        {"Font pixel scale", "2.25", "2.25"},
    };
    for (const auto& c : cases) {
        Notices().clear();
        const wxString link = MakeSetConfigurationOptionLink("Kindle", c.option, c.value, "");
        const wxString href = link.AfterFirst('"').BeforeFirst('>').BeforeLast('"');
        ASSERT_TRUE(HandleMessageLink(&m_project, href)) << href;
        const tlProperty* option = Kindle()->FindOption(c.option);
        ASSERT_NE(nullptr, option) << c.option;
        wxString stored = option->GetValueAsString();
        if (option->GetValue().GetType() == "bool")
            stored = Kindle()->GetBool(c.option) ? "1" : "0";
        else if (option->GetValue().GetType() == "double")
            stored = wxString::FromCDouble(Kindle()->GetDouble(c.option));
        EXPECT_EQ(c.stored, stored) << c.option << " = " << c.value;
        ASSERT_EQ(1u, Notices().size());
        EXPECT_EQ(wxString::Format("Set '%s' to '%s'.", c.option, c.value), Notices()[0]);
    }
    // Only the named configuration changed.
    EXPECT_EQ("", Data().m_configurations.FindConfiguration("Epub")->GetString("Notes"));

    // Each setting is one undoable change.
    ASSERT_TRUE(m_project.GetCommandProcessor()->CanUndo());
    m_project.GetCommandProcessor()->Undo();
    EXPECT_DOUBLE_EQ(1.5, Kindle()->GetDouble("Font pixel scale"));

    // A configuration that does not exist is said and changes nothing; an option that does not exist
    // changes nothing and says nothing.
    Notices().clear();
    const wxString notesBefore = Kindle()->GetString("Notes");
    const bool coverBefore = Kindle()->GetBool("Generate cover page");
    EXPECT_TRUE(HandleMessageLink(&m_project, "set-configuration-option:Print|Notes|x"));
    ASSERT_EQ(1u, Notices().size());
    EXPECT_EQ("Configuration Print was not found.", Notices()[0]);
    Notices().clear();
    EXPECT_TRUE(HandleMessageLink(&m_project, "set-configuration-option:Kindle|No such option|x"));
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(notesBefore, Kindle()->GetString("Notes"));
    EXPECT_EQ(coverBefore, Kindle()->GetBool("Generate cover page"));
    EXPECT_EQ(2, Data().m_configurations.GetCount());
}

// A project properties link opens the dialog on the page it names; an option link opens the
// Configurations page with the option chosen.
TEST_F(MessageLinkHandlerTest, PropertiesLinksOpenTheNamedPage)
{
    EXPECT_EQ("Cover", FollowToDialog("show-project-properties:Cover"));
    EXPECT_EQ("Styles", FollowToDialog("show-project-properties:Styles"));
    EXPECT_EQ("Configurations", FollowToDialog("show-project-properties:Configurations"));
    EXPECT_EQ("Indexes", FollowToDialog("show-project-properties:Indexes"));
    EXPECT_EQ("Metadata", FollowToDialog("show-project-properties:Metadata"));
    EXPECT_EQ("Page Layout", FollowToDialog("show-project-properties:Page Layout"));
    EXPECT_EQ("Fields & Numbering", FollowToDialog("show-project-properties:Fields & Numbering"));
    EXPECT_EQ("HTML Help", FollowToDialog("show-project-properties:HTML Help"));
    EXPECT_EQ("Fixed Layout", FollowToDialog("show-project-properties:Fixed Layout"));
    wxString option;
    EXPECT_EQ("Configurations", FollowToDialog("edit-configuration-option:Generate Epub", &option));
    EXPECT_EQ("Generate Epub", option);
    // A page the dialog does not have opens no dialog: the user is told instead.
    Notices().clear();
    EXPECT_EQ("-", FollowToDialog("show-project-properties:Bullets"));
    ASSERT_EQ(1u, Notices().size());
    EXPECT_EQ("The project properties page \"Bullets\" is not available in this version of Quobe yet.",
              Notices()[0]);
    EXPECT_TRUE(Notices().size() == 1 && !m_project.GetCommandProcessor()->CanUndo());
}

// A style link opens the Styles page with the style chosen; a kind letter other than C, P, L or B
// counts as none.
TEST_F(MessageLinkHandlerTest, StyleLinksOpenTheStylesPageAtTheStyle)
{
    Data().m_styleSheets.Clear();
    wxRichTextStyleSheet sheet;
    sheet.SetName("Default Style Sheet");
    for (const char* name : {"Body", "Quote"})
        sheet.AddParagraphStyle(new wxRichTextParagraphStyleDefinition(name));
    sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition("Emphasis"));
    Data().m_styleSheets.AddSheet(sheet);
    for (int i = 0; i < Data().m_configurations.GetCount(); ++i)
        Data().m_configurations.GetItem(i)->SetString("Style sheet", "Default Style Sheet");

    for (const char* href :
         {"edit-style:Quote|P", "edit-style:Emphasis|C", "edit-style:Quote|X", "edit-style:Quote"}) {
        wxString page;
        wxString chosen;
        ModalDriver driver({[&] {
            qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
            if (!dialog || !dialog->IsModal())
                return false;
            wxBookCtrlBase* book = dialog->GetBookCtrl();
            page = book->GetPageText(static_cast<size_t>(book->GetSelection()));
            wxRichTextStyleListBoxEnh* list = dialog->GetStylesPage()->GetStyleList()->GetStyleListBox();
            if (list->GetSelection() != wxNOT_FOUND &&
                list->GetStyle(static_cast<size_t>(list->GetSelection())))
                chosen = list->GetStyle(static_cast<size_t>(list->GetSelection()))->GetName();
            ClickLater(dialog, wxID_CANCEL);
            return true;
        }});
        EXPECT_TRUE(HandleMessageLink(&m_project, href));
        EXPECT_TRUE(driver.Finished()) << href;
        EXPECT_EQ("Styles", page) << href;
        EXPECT_EQ(wxString(href).AfterFirst(':').BeforeFirst('|'), chosen) << href;
    }
}

} // namespace
