// The asset editor: which controls may be used as a table of states, the commands that add,
// rename and delete assets with their questions, edits reaching the asset only when committed,
// import and export through files, the blocks offered to insert, and the project properties'
// Assets page through Cancel, OK (one undo step), the saved file and a read-only project.
#include "project/InMemoryProject.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbHtmlAssetFragments.h"
#include "support/GuiTestSupport.h"
#include "support/MessageBoxSteps.h"
#include "support/ModalDriver.h"
#include "tools/PropertiesPageTestSupport.h"
#include "tools/qbAssetEditorCodeEditorCtrl.h"
#include "tools/qbAssetEditorPanel.h"
#include "tools/qbProjectPropertiesDialog.h"

#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/cmdproc.h>
#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <functional>
#include <vector>

namespace {

using quobe::test::AnswerMessage;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;
using Panel = qbAssetEditorPanel;

// Builds an asset from its four visible fields and leaves the rest, such as tags, configs and the
// enabled flag, at their defaults. Tests compare whole assets against it, so Asset("print", "",
// "") also states that a new asset has no keyword, no type and no text.
qbHtmlAssetFragment Asset(const char* name, const char* keyword, const char* type = "CSS", const char* text = "")
{
    qbHtmlAssetFragment fragment;
    fragment.m_name = name;
    fragment.m_keyword = keyword;
    fragment.m_type = type;
    fragment.m_text = text;
    return fragment;
}

// Gives a fresh list by value on each call, a switched-on one with a CSS asset before a JavaScript
// one. That lets a test compare m_list with a second TwoAssets() to prove that nothing in it was
// touched. The order matters, since tests refer to the assets by index.
qbHtmlAssetFragments TwoAssets()
{
    qbHtmlAssetFragments list;
    list.SetEnabled(true);
    list.GetFragments().push_back(Asset("Print", "HEAD", "CSS", "p { margin: 0 }"));
    list.GetFragments().push_back(Asset("Script", "BODY", "JavaScript", "var a = 1;"));
    return list;
}

// Answers the name prompt with the text, or cancels it when the text is null.
ModalDriver::Step AnswerName(const char* text, wxString* shownDefault = nullptr)
{
    // The step reports false while no text prompt is up and true once it has answered one. It
    // captures both pointers, not what they point to, so the text and the wxString behind
    // shownDefault must live until the driver has run.
    return [text, shownDefault] {
        auto* ask = FindModalDialog<wxTextEntryDialog>();
        if (!ask)
            return false;
        // The proposed name has to be read here, because SetValue below overwrites it.
        if (shownDefault)
            *shownDefault = ask->GetValue();
        // An empty string is not null: it is entered and confirmed with OK. So AnswerName("")
        // tries an empty name, while AnswerName(nullptr) leaves the prompt through Cancel.
        if (text)
            ask->SetValue(text);
        ask->EndModal(text ? wxID_OK : wxID_CANCEL);
        return true;
    };
}

// Holds the panel in a plain frame, outside any properties dialog, and in document mode. The panel
// edits m_list through a pointer, so a test reads m_list to see what was committed and the
// controls to see what is merely shown. SetUp does not attach the list, which leaves a test free
// to look at a panel without one.
class AssetEditorPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Assets", wxDefaultPosition, wxSize(800, 600));
        m_panel = new Panel(true, m_frame);
        m_frame->Show();
        m_list = TwoAssets();
    }
    void TearDown() override { m_frame->Destroy(); }

    // Hands over the address of m_list, so commits land in the fixture's own list. The list and
    // the read-only state are both in place before the refresh, which brings the controls into
    // line with them. A test that alters m_list first, as by shrinking it, sees that in the panel
    // after this call.
    void Attach(bool readOnly = false)
    {
        m_panel->SetFragments(&m_list);
        m_panel->SetReadOnly(readOnly);
        m_panel->RefreshPanel(false);
    }
    // Runs the command with the dialogs it opens answered by the steps.
    void Run(void (Panel::*command)(wxCommandEvent&), std::vector<ModalDriver::Step> steps)
    {
        // The driver must exist before the command runs, because a command that opens a modal
        // dialog does not return until that dialog is closed. Finished() afterwards fails the test
        // if an expected dialog did not come up.
        ModalDriver driver(steps);
        wxCommandEvent event;
        (m_panel->*command)(event);
        EXPECT_TRUE(driver.Finished());
    }
    std::vector<wxString> Names() const
    {
        // Copied into a vector so that one comparison covers the number of rows, their order and
        // their exact spelling.
        std::vector<wxString> names;
        for (const wxString& name : m_panel->GetAssetList()->GetStrings())
            names.push_back(name);
        return names;
    }
    wxString TempPath(const char* name) const
    {
        // The process id keeps test processes running side by side from using the same file:
        // process 42 asking for "out.css" gets a path ending in quobe-assets-42-out.css. The path
        // is merely composed, no file is created, which the import test uses for its missing file.
        return wxFileName(wxFileName::GetTempDir(), wxString::Format("quobe-assets-%lu-%s", wxGetProcessId(), name))
            .GetFullPath();
    }

    wxFrame* m_frame = nullptr;
    Panel* m_panel = nullptr;
    qbHtmlAssetFragments m_list;
};

TEST_F(AssetEditorPanelTest, WhichControlsMayBeUsedFollowsTheListItsFlagAndReadOnly)
{
    // The columns of the enabled vectors below follow this order, and the loop reads them by
    // index. A control added here needs a value at the same position in every row.
    const int ids[] = {Panel::ID_USE_ASSETS, Panel::ID_ASSET_LIST, Panel::ID_ADD,    Panel::ID_DELETE,
                       Panel::ID_KEYWORD,    Panel::ID_TYPE,       Panel::ID_USE_THIS_ASSET, Panel::ID_EDITOR};
    struct Case
    {
        const char* name;
        // Runs after the loop has reset the list and the panel, so a row describes its whole state
        // itself and does not build on the row before it.
        std::function<void()> setUp;
        // In the order of ids, then whether the editor takes typing.
        std::vector<bool> enabled;
        bool editorWritable;
    };
    // The editor has two separate answers per row. When the assets are switched off or the panel
    // is read-only, the editor stays enabled but refuses typing, so its text can still be looked
    // at. With no asset to show, as in the first and last rows, it is disabled as well.
    const Case cases[] = {
        {"no list", [] {}, {false, false, false, false, false, false, false, false}, false},
        {"a list switched on", [this] { Attach(); }, {true, true, true, true, true, true, true, true}, true},
        {"switched off: the list box stays usable",
         [this] {
             Attach();
             m_panel->GetUseAssetsCheckBox()->SetValue(false);
             // SetValue on a check box sends no event in wxWidgets, so the click is completed by
             // sending the event by hand. Without it the panel would not learn of the change.
             wxCommandEvent event(wxEVT_CHECKBOX, Panel::ID_USE_ASSETS);
             m_panel->GetUseAssetsCheckBox()->GetEventHandler()->ProcessEvent(event);
         },
         {true, true, false, false, false, false, false, true},
         false},
        {"read-only", [this] { Attach(true); }, {false, true, false, false, false, false, false, true}, false},
        {"the only asset deleted",
         [this] {
             // Cut down to "Print" before attaching, so the panel shows one row and deleting it
             // empties the list.
             m_list.GetFragments().resize(1);
             Attach();
             Run(&Panel::OnDeleteAsset, {[] {
                     auto* box = FindModalDialog<wxMessageDialogEx>();
                     if (!box)
                         return false;
                     box->EndModal(wxID_YES);
                     return true;
                 }});
         },
         {true, true, true, false, false, false, false, false},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes whatever the previous row left: its changes to the assets, its attached list, its
        // read-only state and the values on display. Without this the "no list" expectations would
        // depend on the order of the rows.
        m_list = TwoAssets();
        m_panel->SetFragments(nullptr);
        m_panel->SetReadOnly(false);
        m_panel->ClearDisplay();
        c.setUp();
        for (size_t i = 0; i < std::size(ids); ++i)
            EXPECT_EQ(c.enabled[i], m_panel->IsControlEnabled(ids[i])) << ids[i];
        EXPECT_EQ(c.editorWritable, !m_panel->GetEditor()->GetReadOnly());
    }
    // These checks look at what the last row of the table left behind, the deletion of the only
    // asset. That row has to stay last: a row after it would refill m_list and show an asset
    // again.
    EXPECT_TRUE(m_list.GetFragments().empty());
    EXPECT_EQ(-1, m_panel->GetCurrent());
    EXPECT_EQ("", m_panel->GetKeywordCtrl()->GetValue());
    EXPECT_EQ("", m_panel->GetEditor()->GetAllText());
}

TEST_F(AssetEditorPanelTest, ShowsTheFirstAssetAndTheInformationLineOfItsMode)
{
    Attach();
    EXPECT_EQ((std::vector<wxString>{"Print", "Script"}), Names());
    EXPECT_EQ(0, m_panel->GetCurrent());
    EXPECT_EQ("HEAD", m_panel->GetKeywordCtrl()->GetValue());
    EXPECT_EQ("CSS", m_panel->GetTypeCtrl()->GetValue());
    EXPECT_EQ("p { margin: 0 }", m_panel->GetEditor()->GetAllText());
    EXPECT_EQ("CSS", m_panel->GetEditor()->GetLanguage());
    EXPECT_TRUE(m_panel->GetUseThisAssetCheckBox()->GetValue());
    EXPECT_TRUE(m_panel->GetUseAssetsCheckBox()->GetValue());
    EXPECT_EQ("These document assets will be combined with project assets to generate HTML.",
              m_panel->GetInfoText()->GetLabel());
    EXPECT_FALSE(m_panel->IsDirty()) << "showing an asset is no edit";
    EXPECT_EQ(TwoAssets(), m_list);

    // A type the choice does not offer is shown and kept through a commit.
    m_list.GetFragments()[1].m_type = "VTT";
    m_panel->GetAssetList()->SetSelection(1);
    // SetSelection moves the highlight without sending an event, so the selection event is sent by
    // hand to make the panel load the asset.
    wxCommandEvent select(wxEVT_LISTBOX, Panel::ID_ASSET_LIST);
    m_panel->GetEventHandler()->ProcessEvent(select);
    EXPECT_EQ("VTT", m_panel->GetTypeCtrl()->GetValue());
    // Editing the tags gives the commit something to write. The check on the type then shows that
    // the commit does not blank or replace a value that the choice has no row for.
    m_panel->GetTagsCtrl()->SetValue("poem");
    m_panel->CommitChanges();
    EXPECT_EQ("VTT", m_list.GetFragments()[1].m_type);
    EXPECT_EQ("poem", m_list.GetFragments()[1].m_tags);

    // The lookup is case-sensitive: "XHTML" gives HTML, but "xhtml" falls through to Default, as
    // does the unmatched "SMIL". Different types may share a language, such as XML and SVG, or JS
    // and JavaScript.
    const struct
    {
        const char* type;
        const char* language;
    } languages[] = {{"XHTML", "HTML"}, {"XML", "XML"},       {"SVG", "XML"}, {"CSS", "CSS"}, {"JS", "JavaScript"},
                     {"JavaScript", "JavaScript"}, {"xhtml", "Default"}, {"SMIL", "Default"}};
    for (const auto& l : languages)
        EXPECT_EQ(l.language, Panel::GetLanguageForType(l.type)) << l.type;

    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Project");
    // False selects project mode, where the return button is hidden and the labels speak of the
    // project. This panel works on the same m_list, so switching the list off below needs just a
    // refresh to change the information line.
    auto* project = new Panel(false, frame);
    project->SetFragments(&m_list);
    project->RefreshPanel(false);
    EXPECT_FALSE(project->GetReturnButton()->IsShown());
    EXPECT_EQ("&Use project-wide assets", project->GetUseAssetsCheckBox()->GetLabel());
    EXPECT_EQ("Project and individual document assets will be used to generate HTML.",
              project->GetInfoText()->GetLabel());
    m_list.SetEnabled(false);
    project->RefreshPanel(false);
    EXPECT_EQ("Only document assets (if enabled) will be used to generate HTML.", project->GetInfoText()->GetLabel());
    frame->Destroy();
}

TEST_F(AssetEditorPanelTest, EditsReachTheAssetWhenCommittedAndTheFlagAtOnce)
{
    Attach();
    // Both edits stay in the controls for now. The list still reads "HEAD" until the selection
    // moves on.
    m_panel->GetKeywordCtrl()->SetValue("HEADER");
    m_panel->GetEditor()->SetText("h1 { }");
    EXPECT_TRUE(m_panel->IsDirty());
    EXPECT_EQ("HEAD", m_list.GetFragments()[0].m_keyword) << "not before a commit";

    m_panel->GetAssetList()->SetSelection(1);
    // The handler has to store asset 0 before it loads asset 1. In the opposite order the new
    // values would already have replaced the edits, and "HEADER" and "h1 { }" would be lost.
    wxCommandEvent select(wxEVT_LISTBOX, Panel::ID_ASSET_LIST);
    m_panel->GetEventHandler()->ProcessEvent(select);
    EXPECT_EQ("HEADER", m_list.GetFragments()[0].m_keyword);
    EXPECT_EQ("h1 { }", m_list.GetFragments()[0].m_text);
    EXPECT_EQ("var a = 1;", m_panel->GetEditor()->GetAllText());
    // If the history survived the switch, Undo here could bring the first asset's text into the
    // second asset.
    EXPECT_FALSE(m_panel->GetEditor()->CanUndo()) << "each asset starts with nothing to undo";

    m_panel->GetUseThisAssetCheckBox()->SetValue(false);
    wxCommandEvent flag(wxEVT_CHECKBOX, Panel::ID_USE_THIS_ASSET);
    m_panel->GetEventHandler()->ProcessEvent(flag);
    EXPECT_FALSE(m_list.GetFragments()[1].m_enabled) << "without a commit";

    // The owner's transfer commits too; a read-only panel stores nothing.
    m_panel->GetConfigsCtrl()->SetValue("Epub, Kindle");
    // This is the call wxWidgets makes when a dialog is accepted, so edits to the asset on display
    // are kept without selecting another row first.
    EXPECT_TRUE(m_panel->TransferDataFromWindow());
    EXPECT_EQ("Epub, Kindle", m_list.GetFragments()[1].m_configs);
    m_panel->SetReadOnly(true);
    m_panel->GetConfigsCtrl()->SetValue("Other");
    // The store is called directly, with "Other" waiting in the control, to show that the
    // read-only check holds inside it and does not depend on a greyed control.
    m_panel->StoreFragment(1);
    EXPECT_EQ("Epub, Kindle", m_list.GetFragments()[1].m_configs);
}

TEST_F(AssetEditorPanelTest, AddRenameAndDeleteAskAndRefuseTakenNames)
{
    Attach();
    wxString message;
    // Cancel, an empty name, a taken name (case-sensitive), then one differing only in case.
    Run(&Panel::OnAddAsset, {AnswerName(nullptr)});
    // An empty name gets one step, since the command ends without a message. The taken name below
    // needs a second step for the message box that follows the prompt.
    Run(&Panel::OnAddAsset, {AnswerName("")});
    Run(&Panel::OnAddAsset, {AnswerName("Print"), AnswerMessage(message, wxID_OK)});
    EXPECT_EQ("Sorry, this name has already been used.", message);
    EXPECT_EQ(2u, m_list.GetCount());
    m_panel->GetEditor()->SetText("pending");
    Run(&Panel::OnAddAsset, {AnswerName("print")});
    ASSERT_EQ(3u, m_list.GetCount());
    EXPECT_EQ("pending", m_list.GetFragments()[0].m_text) << "the shown asset is committed first";
    // Comparing the whole asset shows that nothing is carried over from the asset on display,
    // neither its CSS type nor the pending text.
    EXPECT_EQ(Asset("print", "", ""), m_list.GetFragments()[2]);
    EXPECT_TRUE(m_list.GetFragments()[2].m_enabled);
    EXPECT_EQ(2, m_panel->GetCurrent());
    EXPECT_EQ("", m_panel->GetTypeCtrl()->GetValue()) << "a new asset has no type yet";
    // Commits an edit while the type is blank, to show that a blank choice is stored as blank and
    // not as the first type on offer.
    m_panel->GetKeywordCtrl()->SetValue("FOOT");
    m_panel->CommitChanges();
    EXPECT_EQ("", m_list.GetFragments()[2].m_type);
    m_list.GetFragments()[2].m_keyword.clear();
    EXPECT_EQ((std::vector<wxString>{"Print", "Script", "print"}), Names());

    wxString shown;
    // The prompt proposes the current name, which is captured in shown. "Script" belongs to
    // another asset, so the rename is refused with a message and the old name stays.
    Run(&Panel::OnRenameAsset, {AnswerName("Script", &shown), AnswerMessage(message, wxID_OK)});
    EXPECT_EQ("print", shown);
    EXPECT_EQ("print", m_list.GetFragments()[2].m_name);
    Run(&Panel::OnRenameAsset, {AnswerName("Fonts")});
    EXPECT_EQ("Fonts", m_list.GetFragments()[2].m_name);
    EXPECT_EQ("Fonts", m_panel->GetAssetList()->GetString(2));

    // No keeps the asset; Yes drops it with its pending edits and shows the first.
    m_panel->GetKeywordCtrl()->SetValue("LOST");
    Run(&Panel::OnDeleteAsset, {AnswerMessage(message, wxID_NO)});
    EXPECT_EQ("Are you sure you want to delete asset \"Fonts\"?", message);
    EXPECT_EQ(3u, m_list.GetCount());
    Run(&Panel::OnDeleteAsset, {AnswerMessage(message, wxID_YES)});
    EXPECT_EQ((std::vector<wxString>{"Print", "Script"}), Names());
    EXPECT_EQ(2u, m_list.GetCount());
    EXPECT_EQ(0, m_panel->GetCurrent());
    // The keyword typed into "Fonts" must vanish with it. If it were stored after the removal, it
    // would end up in one of the remaining assets, so both are checked.
    for (const qbHtmlAssetFragment& fragment : m_list.GetFragments())
        EXPECT_NE("LOST", fragment.m_keyword);

    // Read-only, the commands ask nothing and change nothing.
    m_panel->SetReadOnly(true);
    // A copy, not a reference, so that it keeps the state from before the three commands.
    const qbHtmlAssetFragments before = m_list;
    Run(&Panel::OnAddAsset, {});
    Run(&Panel::OnRenameAsset, {});
    Run(&Panel::OnDeleteAsset, {});
    EXPECT_EQ(before, m_list);
}

TEST_F(AssetEditorPanelTest, ImportReplacesTextAndTypeAndExportWritesTheEditorsText)
{
    Attach();
    const wxString svg = TempPath("picture.svg");
    {
        wxFFile file(svg, "wb");
        file.Write(std::string("<svg xmlns=\"http://www.w3.org/2000/svg\">\r\n<g/></svg>\n"));
    }
    ASSERT_TRUE(m_panel->ImportFromFile(svg));
    EXPECT_EQ("<svg xmlns=\"http://www.w3.org/2000/svg\">\n<g/></svg>\n", m_panel->GetEditor()->GetAllText());
    EXPECT_EQ("SVG", m_panel->GetTypeCtrl()->GetValue());
    EXPECT_EQ("XML", m_panel->GetEditor()->GetLanguage());
    m_panel->CommitChanges();
    const qbHtmlAssetFragment& imported = m_list.GetFragments()[0];
    EXPECT_EQ("SVG", imported.m_type);
    EXPECT_EQ("Print", imported.m_name);
    EXPECT_EQ("HEAD", imported.m_keyword) << "name, keyword, tags and configs stay";

    // Files that are no asset are refused with a message naming them, the asset left alone.
    const wxString binary = TempPath("picture.css");
    {
        wxFFile file(binary, "wb");
        // The length is given because the string holds null bytes: 6 characters and 3 nulls make
        // 9. Without it the string would end at the first null and the file would be plain text.
        file.Write(std::string("GIF89a\0\0\0", 9));
    }
    const wxString large = TempPath("large.css");
    {
        wxFFile file(large, "wb");
        // Seeking past the start and writing one byte makes a file of 16,777,217 bytes, one more
        // than 16 MiB, without having to write out its contents.
        file.Seek(16 * 1024 * 1024);
        file.Write(std::string("x"));
    }
    for (const wxString& path : {binary, large, TempPath("missing.css")}) {
        SCOPED_TRACE(path);
        wxString message;
        bool imported = true;
        ModalDriver driver({AnswerMessage(message, wxID_OK)});
        imported = m_panel->ImportFromFile(path);
        EXPECT_TRUE(driver.Finished());
        EXPECT_FALSE(imported);
        EXPECT_NE(wxNOT_FOUND, message.Find(path));
        // "SVG" comes from the successful import above, so a refused file that had still set a
        // type would show here.
        EXPECT_EQ("SVG", m_panel->GetTypeCtrl()->GetValue());
    }

    // Export writes what the editor holds, committed or not, in UTF-8.
    m_panel->GetEditor()->SetText(wxString::FromUTF8("p::after { content: \"\xC3\xA9\" }"));
    const wxString css = TempPath("out.css");
    ASSERT_TRUE(m_panel->ExportToFile(css));
    wxFFile written(css, "rb");
    wxString text;
    ASSERT_TRUE(written.ReadAll(&text, wxConvUTF8));
    EXPECT_EQ(wxString::FromUTF8("p::after { content: \"\xC3\xA9\" }"), text);
    // Closed before the removal because Windows does not delete a file that is still open in this
    // way. The missing file is not in the list below, as it was not created.
    written.Close();
    for (const wxString& path : {svg, binary, large, css})
        wxRemoveFile(path);
}

TEST_F(AssetEditorPanelTest, BlocksToInsertAreTheKeywordsButTheTemplates)
{
    m_list.GetFragments().clear();
    m_list.GetFragments().push_back(Asset("Page", "TEMPLATE", "XHTML"));
    Attach();
    EXPECT_TRUE(m_panel->GetEditor()->GetBlockChoices().IsEmpty());
    wxString message;
    ModalDriver driver({AnswerMessage(message, wxID_OK)});
    wxCommandEvent insert(wxEVT_MENU, qbAssetEditorCodeEditorCtrl::ID_INSERT_BLOCK);
    m_panel->GetEditor()->GetEventHandler()->ProcessEvent(insert);
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ("Sorry, there were no fragments apart from the template to make a block from.", message);

    // Added straight to the list without a refresh, so the choices must be worked out when they
    // are asked for. They come back sorted, with the empty keyword kept and HEAD listed twice for
    // its two assets, while the TEMPLATE asset is left out.
    m_list.GetFragments().push_back(Asset("b", "HEAD"));
    m_list.GetFragments().push_back(Asset("a", "HEAD"));
    m_list.GetFragments().push_back(Asset("c", ""));
    m_list.GetFragments().push_back(Asset("d", "BODY"));
    const wxArrayString choices = m_panel->GetEditor()->GetBlockChoices();
    EXPECT_EQ((std::vector<wxString>{"", "BODY", "HEAD", "HEAD"}), std::vector<wxString>(choices.begin(), choices.end()));

    m_panel->GetEditor()->SetText("");
    m_panel->GetEditor()->InsertBlock("HEAD");
    EXPECT_EQ("!{{{ HEAD\n!}}} HEAD\n", m_panel->GetEditor()->GetAllText());
    // The two inserted lines are 10 characters each with their line ends, so the caret stands at
    // 20, the end of the text.
    EXPECT_EQ(m_panel->GetEditor()->GetLength(), m_panel->GetEditor()->GetCurrentPos()) << "the caret after it";
}

// The page in the project properties.
class AssetsPageTest : public quobe::test::InMemoryProjectTest
{
protected:
    // Installs the services the properties dialog works with and leaves the project with one
    // configuration, chosen as current, so the dialog opens on known data.
    void SetUp() override
    {
        qbProjectAppServices::Install(&m_services);
        Data().m_configurations.Clear();
        Data().m_configurations.AddConfiguration(qbBuildConfiguration("Epub", "one"));
        m_project.SetCurrentConfigurationIndex(0);
    }
    // The services are a member of the fixture, so the installed pointer is taken back before that
    // member is destroyed.
    void TearDown() override { qbProjectAppServices::Install(nullptr); }
    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }

    // Opens the dialog on the Assets page, lets look work on the page, runs the further steps and
    // leaves by the given button. The tests expect true when it is closed with OK and false after
    // Cancel.
    bool Open(const std::function<void(Panel&)>& look, std::vector<ModalDriver::Step> then = {},
              int button = wxID_OK)
    {
        return quobe::test::OpenPropertiesPage<Panel>(m_project, "Assets", look, then, button);
    }

    quobe::test::PropertiesDialogServices m_services;
};

TEST_F(AssetsPageTest, OkMakesOneUndoStepAndTheSavedFileHoldsTheAssetsCancelNothing)
{
    const qbHtmlAssetFragments before = Data().m_htmlAssets;
    ASSERT_EQ(1u, before.GetCount());
    const auto edit = [](Panel& page) {
        EXPECT_EQ(1134, qbProjectPropertiesDialog::GetCurrentDialog()->GetSelectedPageHelpTopic());
        EXPECT_FALSE(page.IsDocumentMode());
        EXPECT_EQ("HTML Template", page.GetAssetList()->GetString(0));
        EXPECT_FALSE(page.GetUseAssetsCheckBox()->GetValue());
        page.GetUseAssetsCheckBox()->SetValue(true);
        wxCommandEvent use(wxEVT_CHECKBOX, Panel::ID_USE_ASSETS);
        page.GetEventHandler()->ProcessEvent(use);
    };
    // Works on the asset just added, which is on display once the name prompt is answered. It
    // commits nothing itself, so on the OK pass these values reach the project through the
    // dialog's own transfer.
    const auto typed = [] {
        auto* dialog = quobe::test::PropertiesAlone();
        if (!dialog)
            return false;
        auto* page = wxDynamicCast(dialog->GetBookCtrl()->GetCurrentPage(), Panel);
        page->GetKeywordCtrl()->SetValue("HEAD");
        page->GetTypeCtrl()->SetSelection(page->GetTypeCtrl()->FindString("CSS"));
        wxCommandEvent chosen(wxEVT_COMBOBOX, Panel::ID_TYPE);
        page->GetEventHandler()->ProcessEvent(chosen);
        page->GetEditor()->SetText("body { color: navy }");
        return true;
    };
    const auto pressAdd = [] {
        auto* dialog = quobe::test::PropertiesAlone();
        if (!dialog)
            return false;
        // The click is deferred so that this step can return first. Add opens a modal prompt, and
        // the next step in the list has to answer it.
        quobe::test::ClickLater(dialog->GetBookCtrl()->GetCurrentPage(), Panel::ID_ADD);
        return true;
    };

    // The same edits are made twice, first left through Cancel and then through OK, so the button
    // is the one difference between the two outcomes.
    EXPECT_FALSE(Open(edit, {pressAdd, AnswerName("Extra CSS"), typed}, wxID_CANCEL));
    EXPECT_EQ(before, Data().m_htmlAssets) << "Cancel";
    EXPECT_FALSE(m_project.GetCommandProcessor()->CanUndo());

    EXPECT_TRUE(Open(edit, {pressAdd, AnswerName("Extra CSS"), typed}));
    qbHtmlAssetFragments expected = before;
    expected.SetEnabled(true);
    qbHtmlAssetFragment extra = Asset("Extra CSS", "HEAD", "CSS", "body { color: navy }");
    expected.GetFragments().push_back(extra);
    EXPECT_EQ(expected, Data().m_htmlAssets) << "OK commits the shown asset's edits";
    auto reopened = quobe::test::ReopenedProject(m_project, *m_template);
    EXPECT_EQ(expected, reopened->GetProjectData().m_htmlAssets);

    wxCommandProcessor* commands = m_project.GetCommandProcessor();
    ASSERT_TRUE(commands->CanUndo());
    EXPECT_NE(wxNOT_FOUND, commands->GetUndoMenuLabel().Find("Assets")) << commands->GetUndoMenuLabel();
    commands->Undo();
    EXPECT_EQ(before, Data().m_htmlAssets);
    EXPECT_FALSE(commands->CanUndo()) << "one step";
    commands->Redo();
    EXPECT_EQ(expected, Data().m_htmlAssets);

    // Opened again without a change, OK records nothing.
    EXPECT_TRUE(Open([](Panel& page) { EXPECT_EQ(2u, page.GetAssetList()->GetCount()); }));
    // The redone change is still the latest command if the second OK recorded nothing, so one Undo
    // reaches the original assets. Had that OK added a command, this Undo would take back that one
    // and the assets would still be the edited ones.
    commands->Undo();
    EXPECT_EQ(before, Data().m_htmlAssets);
}

TEST_F(AssetsPageTest, AReadOnlyProjectShowsTheAssetsGreyed)
{
    Data().m_htmlAssets = TwoAssets();
    m_project.SetReadOnly(true);
    EXPECT_FALSE(Open([](Panel& page) {
        EXPECT_TRUE(page.IsReadOnly());
        EXPECT_EQ(2u, page.GetAssetList()->GetCount());
        EXPECT_TRUE(page.GetAssetList()->IsEnabled());
        // The list box is left out because it stays usable for browsing. The editor is checked
        // apart, since it refuses typing instead of being greyed.
        for (int id : {Panel::ID_USE_ASSETS, Panel::ID_ADD, Panel::ID_DELETE, Panel::ID_RENAME, Panel::ID_IMPORT,
                       Panel::ID_EXPORT, Panel::ID_KEYWORD, Panel::ID_TAGS, Panel::ID_CONFIGS, Panel::ID_TYPE,
                       Panel::ID_USE_THIS_ASSET})
            EXPECT_FALSE(page.FindWindow(id)->IsEnabled()) << id;
        EXPECT_TRUE(page.GetEditor()->GetReadOnly());
    }, {}, wxID_CANCEL));
    EXPECT_EQ(TwoAssets(), Data().m_htmlAssets);
}

} // namespace
