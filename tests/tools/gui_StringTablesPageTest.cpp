// The string table editor and the Strings and Find & Replace pages of the project properties: the
// editor's commands on tables and strings, import and export through its dialog (damaged and
// hostile files refused with a message naming them), and that both pages change the project only
// through OK, as one undo step that reaches the saved file.
#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "project/ProjectAppServices.h"
#include "project/qbBuildConfiguration.h"
#include "richtextutils/wxPropertyEditorCtrl.h"
#include "richtextutils/wxRichTextAdvancedFindPresetManagerPanel.h"
#include "support/GuiTestSupport.h"
#include "support/MessageBoxSteps.h"
#include "support/ModalDriver.h"
#include "support/TestSupport.h"
#include "tools/qbMultipleStringTablePanel.h"
#include "tools/PropertiesPageTestSupport.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "tools/qbProjectPropertiesFindPresetsPage.h"
#include "tools/qbProjectPropertiesStringTablesPage.h"
#include "tools/qbStringTableImportExportDialog.h"
#include "ui/wxMultipleChoiceDialog.h"
#include "ui/wxStringTable.h"

#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/file.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/mstream.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/textdlg.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using quobe::test::AnswerMessage;
using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;
using quobe::test::TempDir;
using Panel = qbMultipleStringTablePanel;
using Pairs = std::vector<std::pair<wxString, wxString>>;

using Names = std::vector<wxString>;

// Turns a wxWidgets string array into a vector, so that a test can compare it with a literal list,
// order included.
Names V(const wxArrayString& strings)
{
    return Names(strings.begin(), strings.end());
}

// Keeps the table's own order, so comparing pairs checks where a string stands as well as its
// value: c, a is not equal to a, c.
Pairs PairsOf(const wxStringTable& table)
{
    Pairs pairs;
    for (size_t i = 0; i < table.GetCount(); ++i)
        pairs.emplace_back(table.GetName(i), table.GetValue(i));
    return pairs;
}

// Builds a table with its strings in the order given, not sorted. Tests use this to tell a plain
// copy from a command that sorts.
wxStringTable Table(const wxString& name, const Pairs& pairs)
{
    wxStringTable table(name);
    for (const auto& [key, value] : pairs)
        table.SetString(key, value);
    return table;
}

// Whether the control of that id is enabled once the panel's update handlers have run.
bool Enabled(wxWindow& panel, int id)
{
    // Update handlers normally run when the program is idle, which does not happen between two
    // lines of a test, so they are run here.
    panel.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    wxWindow* control = panel.FindWindow(id);
    EXPECT_NE(nullptr, control) << id;
    // A missing control fails the expectation above and then reads as disabled, so the test goes
    // on without following a null pointer.
    return control && control->IsEnabled();
}

// Presses a panel button; the steps answer the dialogs it opens.
void Press(wxWindow& panel, int id, std::vector<ModalDriver::Step> steps = {})
{
    // Made before the event is sent, because a command that opens a dialog returns only after that
    // dialog has closed.
    ModalDriver driver(std::move(steps));
    // The event is built by hand and travels up from the button to the panel as a real click
    // would. It also gets through when the button is disabled, which the read-only test uses to
    // reach the handler.
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(panel.FindWindow(id));
    panel.FindWindow(id)->GetEventHandler()->ProcessEvent(event);
    // Fails if a dialog expected by the steps never came up, so a command that silently did
    // nothing is noticed.
    EXPECT_TRUE(driver.Finished()) << "button " << id;
}

ModalDriver::Step AnswerText(const wxString& title, const wxString& answer, int button = wxID_OK)
{
    // Captures by value, since the step runs after this function has returned and its arguments
    // are gone.
    return [=] {
        auto* ask = FindModalDialog<wxTextEntryDialog>();
        if (!ask)
            return false;
        // The title tells which command opened the dialog; the class alone would not separate "New
        // String" from "Rename String".
        EXPECT_EQ(title, ask->GetTitle());
        ask->SetValue(answer);
        ask->EndModal(button);
        return true;
    };
}

ModalDriver::Step AnswerNameDialog(const wxString& title, const wxString& name, const wxString& base = wxString())
{
    return [=] {
        auto* dialog = FindModalDialog<wxTextAndDescriptionDialog>();
        if (!dialog)
            return false;
        EXPECT_EQ(title, dialog->GetTitle());
        dialog->GetNameCtrl()->SetValue(name);
        // An empty base leaves the choice as the dialog set it, which makes the new table an empty
        // one.
        if (!base.empty())
            dialog->GetBasedOnCtrl()->SetStringSelection(base);
        ClickLater(dialog, wxID_OK);
        return true;
    };
}

// What a test enters in the import and export dialog. Giving the path alone means the table
// format; an empty separator or encoding leaves that control at the dialog's own value.
struct FileChoice
{
    wxString path;
    bool text = false;
    wxString separator;
    wxString encoding;
};

// The answers are copied into the step, but shownName is kept as a pointer, so the string it
// points to must live until the step has run.
ModalDriver::Step AnswerFileDialog(const wxString& title, const FileChoice& choice, wxString* shownName = nullptr)
{
    return [=] {
        auto* dialog = FindModalDialog<qbStringTableImportExportDialog>();
        if (!dialog)
            return false;
        EXPECT_EQ(title, dialog->GetTitle());
        auto* name = wxDynamicCast(dialog->FindWindow(qbStringTableImportExportDialog::ID_FILE_NAME), wxTextCtrl);
        // Read before the path overwrites it, as this is the only moment when the name offered by
        // the dialog can be seen.
        if (shownName)
            *shownName = name->GetValue();
        name->SetValue(choice.path);
        wxDynamicCast(dialog->FindWindow(choice.text ? qbStringTableImportExportDialog::ID_TEXT_FORMAT
                                                     : qbStringTableImportExportDialog::ID_TABLE_FORMAT),
                      wxRadioButton)
            ->SetValue(true);
        if (!choice.separator.empty())
            wxDynamicCast(dialog->FindWindow(qbStringTableImportExportDialog::ID_SEPARATOR), wxComboBox)
                ->SetValue(choice.separator);
        if (!choice.encoding.empty())
            wxDynamicCast(dialog->FindWindow(qbStringTableImportExportDialog::ID_ENCODING), wxChoice)
                ->SetStringSelection(choice.encoding);
        ClickLater(dialog, wxID_OK);
        return true;
    };
}

// The editor alone, in a frame, over a set of its own.
class StringTablePanelTest : public ::testing::Test
{
protected:
    // The panel works directly on m_tables, so the tests read the effect of a command from there
    // and compare it with what the controls show.
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "Strings", wxDefaultPosition, wxSize(700, 500));
        m_panel = new Panel(m_frame, wxID_ANY);
        m_panel->SetStringTables(&m_tables);
        m_frame->Show();
    }
    void TearDown() override { m_frame->Destroy(); }
    // The name must be set before the transfer, which fills the choice and picks the table to
    // show. Tests add their tables first and then call this; calling it again fills the panel
    // afresh.
    void Fill(const wxString& initial = wxString())
    {
        m_panel->SetInitialTableName(initial);
        m_panel->TransferDataToWindow();
    }
    wxArrayString ChoiceItems() const { return m_panel->GetTableChoice()->GetStrings(); }
    // The names the grid shows, top to bottom.
    std::vector<wxString> GridNames() const
    {
        // With no table shown the grid has no data, and the result is an empty list.
        std::vector<wxString> names;
        if (wxPropertyEditorData* data = m_panel->GetGrid()->GetData())
            for (size_t i = 0; i < data->GetProperties().GetCount(); ++i)
                names.push_back(data->GetProperties().GetNth(static_cast<int>(i))->GetName());
        return names;
    }
    void SelectString(const wxString& name) { m_panel->GetGrid()->SelectProperty(name, false); }

    wxStringTables m_tables;
    wxFrame* m_frame = nullptr;
    Panel* m_panel = nullptr;
};

TEST_F(StringTablePanelTest, AnEmptySetOffersOnlyAddingAndImporting)
{
    Fill();
    EXPECT_EQ(0u, m_panel->GetTableChoice()->GetCount());
    EXPECT_EQ(-1, m_panel->GetShownIndex());
    EXPECT_EQ(nullptr, m_panel->GetGrid()->GetData());
    EXPECT_EQ(wxString(), m_panel->GetSelectedTableName());
    // Adding and importing are the only two commands that need neither a table nor a string to
    // work on.
    const std::pair<int, bool> expected[] = {
        {Panel::ID_ADD_TABLE, true},     {Panel::ID_IMPORT_TABLE, true},   {Panel::ID_DELETE_TABLE, false},
        {Panel::ID_RENAME_TABLE, false}, {Panel::ID_EXPORT_TABLE, false},  {Panel::ID_ADD_STRING, false},
        {Panel::ID_DELETE_STRING, false}, {Panel::ID_RENAME_STRING, false}, {Panel::ID_CLEAR_ALL, false},
    };
    for (const auto& [id, enabled] : expected)
        EXPECT_EQ(enabled, Enabled(*m_panel, id)) << id;
}

TEST_F(StringTablePanelTest, FillingSelectsTheRememberedTableElseTheFirst)
{
    m_tables.AddTable(Table("One", {{"a", "1"}}));
    m_tables.AddTable(Table("Two", {{"b", "2"}, {"c", "3"}}));
    // "two" shows table 0 because names are compared with case. It comes after "Two", so the panel
    // must really go back from index 1 and not just stay where it was.
    const struct
    {
        const char* initial;
        int shown;
    } cases[] = {{"", 0}, {"Two", 1}, {"two", 0}, {"Missing", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.initial);
        Fill(c.initial);
        EXPECT_EQ((Names{"One", "Two"}), V(ChoiceItems()));
        EXPECT_EQ(c.shown, m_panel->GetShownIndex());
        EXPECT_EQ(c.shown, m_panel->GetTableChoice()->GetSelection());
        // The position in the set, the position in the choice and the shown name must agree, since
        // the commands act on the table shown.
        EXPECT_EQ(m_tables.GetTable(c.shown)->GetTableName(), m_panel->GetSelectedTableName());
        EXPECT_EQ(m_tables.GetTable(c.shown)->GetCount(), GridNames().size());
    }
}

TEST_F(StringTablePanelTest, AGridEditReachesTheTableAndMarksThePanelModified)
{
    m_tables.AddTable(Table("Names", {{"Hero", "Ann"}, {"Villain", "Bo"}}));
    Fill();
    // Filling the controls must not count as an edit.
    EXPECT_FALSE(m_panel->IsModified());
    wxPropertyEditorData* data = m_panel->GetGrid()->GetData();
    ASSERT_NE(nullptr, data);
    tlProperty* hero = data->FindProperty("Hero");
    ASSERT_NE(nullptr, hero);
    // Values may hold line breaks, as the one set below does, so the grid has to offer an editor
    // with several lines.
    EXPECT_EQ("multiline", hero->GetEditorKind());
    EXPECT_EQ("Hero", hero->GetDisplayName()) << "the name as typed, never translated";
    m_panel->GetGrid()->SetPropertyValue(data, hero, wxVariant(wxString("Ann\nMarie"), "Hero"));
    EXPECT_EQ("Ann\nMarie", m_tables.GetTable(0)->GetString("Hero"));
    // The neighbouring string is checked too, so an edit written under the wrong name would be
    // caught.
    EXPECT_EQ("Bo", m_tables.GetTable(0)->GetString("Villain"));
}

TEST_F(StringTablePanelTest, NewTablesAreEmptyOrCopiesAndNamesAreCaseSensitive)
{
    m_tables.AddTable(Table("Names", {{"c", "3"}, {"a", "1"}}));
    Fill();
    Press(*m_panel, Panel::ID_ADD_TABLE, {AnswerNameDialog("New String Table", "Fresh")});
    Press(*m_panel, Panel::ID_ADD_TABLE, {AnswerNameDialog("New String Table", "Copy", "Names")});
    // Differs from "Names" only in case and is accepted as a name of its own.
    Press(*m_panel, Panel::ID_ADD_TABLE, {AnswerNameDialog("New String Table", "names")});
    wxString message;
    // An exact duplicate is refused after the name dialog has closed, so the message box is the
    // second step.
    Press(*m_panel, Panel::ID_ADD_TABLE,
          {AnswerNameDialog("New String Table", "Names", "Names"), AnswerMessage(message, wxID_OK)});
    EXPECT_EQ("Sorry, this name has already been used.", message);
    // OK with an empty name adds nothing and shows no message: there is no step for one, and the
    // count below stays at four, the first table and three additions.
    Press(*m_panel, Panel::ID_ADD_TABLE, {AnswerNameDialog("New String Table", "")});

    ASSERT_EQ(4u, m_tables.GetCount());
    EXPECT_EQ((Names{"Names", "Fresh", "Copy", "names"}), V(m_tables.GetTableNames()));
    EXPECT_EQ((Names{"Names", "Fresh", "Copy", "names"}), V(ChoiceItems()));
    EXPECT_EQ(0u, m_tables.GetTable(1)->GetCount()) << "based on (default)";
    EXPECT_EQ((Pairs{{"c", "3"}, {"a", "1"}}), PairsOf(*m_tables.GetTable(2))) << "a copy, in the same order";
    EXPECT_EQ(3, m_panel->GetShownIndex()) << "the last added is shown";
    EXPECT_TRUE(m_panel->IsModified());
}

TEST_F(StringTablePanelTest, StringsAreAddedRenamedAndDeletedInNameOrder)
{
    m_tables.AddTable(Table("Names", {{"c", "3"}, {"a", "1"}}));
    Fill();
    EXPECT_FALSE(Enabled(*m_panel, Panel::ID_DELETE_STRING)) << "no string selected";
    Press(*m_panel, Panel::ID_ADD_STRING, {AnswerText("New String", "b")});
    // Adding a string sorts the table: c, a becomes a, b, c, with the new string empty. Copying a
    // table, by contrast, keeps the order it finds.
    EXPECT_EQ((Pairs{{"a", "1"}, {"b", ""}, {"c", "3"}}), PairsOf(*m_tables.GetTable(0)));
    EXPECT_EQ((std::vector<wxString>{"a", "b", "c"}), GridNames());
    // Stops the test here if nothing is selected, as the next line follows the pointer.
    ASSERT_NE(nullptr, m_panel->GetGrid()->GetSelectedProperty());
    EXPECT_EQ("b", m_panel->GetGrid()->GetSelectedProperty()->GetName()) << "the new string is selected";

    wxString message;
    Press(*m_panel, Panel::ID_ADD_STRING, {AnswerText("New String", "a"), AnswerMessage(message, wxID_OK)});
    EXPECT_EQ("Sorry, this name has already been used.", message);
    // A cancelled question adds nothing and brings no further dialog, so one step is enough.
    Press(*m_panel, Panel::ID_ADD_STRING, {AnswerText("New String", "", wxID_CANCEL)});
    EXPECT_EQ(3u, m_tables.GetTable(0)->GetCount());

    SelectString("a");
    EXPECT_TRUE(Enabled(*m_panel, Panel::ID_RENAME_STRING));
    // Renaming keeps the value and sorts again: a with value 1 becomes d and moves from the first
    // place to the last.
    Press(*m_panel, Panel::ID_RENAME_STRING, {AnswerText("Rename String", "d")});
    EXPECT_EQ((Pairs{{"b", ""}, {"c", "3"}, {"d", "1"}}), PairsOf(*m_tables.GetTable(0)));

    // Selected anew before each command, so the test does not depend on which row the previous
    // command left selected.
    SelectString("c");
    // The same refusal is expected as above, so the old text is cleared; otherwise the check could
    // pass without a second message.
    message.clear();
    Press(*m_panel, Panel::ID_RENAME_STRING, {AnswerText("Rename String", "b"), AnswerMessage(message, wxID_OK)});
    EXPECT_EQ("Sorry, this name has already been used.", message);
    EXPECT_EQ((Pairs{{"b", ""}, {"c", "3"}, {"d", "1"}}), PairsOf(*m_tables.GetTable(0)));

    SelectString("c");
    // The answer No must leave all three strings; the same command answered with Yes then removes
    // only c.
    Press(*m_panel, Panel::ID_DELETE_STRING, {AnswerMessage(message, wxID_NO)});
    EXPECT_EQ("Are you sure you want to delete string \"c\"?", message);
    EXPECT_EQ(3u, m_tables.GetTable(0)->GetCount());
    SelectString("c");
    Press(*m_panel, Panel::ID_DELETE_STRING, {AnswerMessage(message, wxID_YES)});
    EXPECT_EQ((Pairs{{"b", ""}, {"d", "1"}}), PairsOf(*m_tables.GetTable(0)));

    // This question is turned down with Cancel, where the deletion of one string is turned down
    // with No.
    Press(*m_panel, Panel::ID_CLEAR_ALL, {AnswerMessage(message, wxID_CANCEL)});
    EXPECT_EQ("Delete all items?", message);
    EXPECT_EQ(2u, m_tables.GetTable(0)->GetCount());
    Press(*m_panel, Panel::ID_CLEAR_ALL, {AnswerMessage(message, wxID_YES)});
    EXPECT_EQ(0u, m_tables.GetTable(0)->GetCount());
    EXPECT_TRUE(GridNames().empty());
}

TEST_F(StringTablePanelTest, TablesAreRenamedUnderTheNamingRulesAndTheLastDeletedLeavesNothingShown)
{
    m_tables.AddTable(Table("One", {{"a", "1"}}));
    m_tables.AddTable(Table("Two", {{"b", "2"}}));
    Fill("Two");
    wxString message;
    // The second table is shown, so "One" belongs to another table and is refused.
    Press(*m_panel, Panel::ID_RENAME_TABLE,
          {AnswerNameDialog("Table Properties", "One"), AnswerMessage(message, wxID_OK)});
    EXPECT_EQ("Sorry, this name has already been used.", message);
    EXPECT_EQ((Names{"One", "Two"}), V(m_tables.GetTableNames()));
    Press(*m_panel, Panel::ID_RENAME_TABLE, {AnswerNameDialog("Table Properties", "Second")});
    EXPECT_EQ((Names{"One", "Second"}), V(m_tables.GetTableNames()));
    // A rename has to reach the set, the list of choices and the selected name alike, or the panel
    // would offer a table that can no longer be found.
    EXPECT_EQ((Names{"One", "Second"}), V(ChoiceItems()));
    EXPECT_EQ("Second", m_panel->GetSelectedTableName());

    // Deletes index 1, the last in the set, so the panel must move to an index that still exists.
    Press(*m_panel, Panel::ID_DELETE_TABLE, {AnswerMessage(message, wxID_YES)});
    EXPECT_EQ("Are you sure you want to delete table \"Second\"?", message);
    EXPECT_EQ((Names{"One"}), V(m_tables.GetTableNames()));
    EXPECT_EQ(0, m_panel->GetShownIndex()) << "the first left is shown";
    Press(*m_panel, Panel::ID_DELETE_TABLE, {AnswerMessage(message, wxID_YES)});
    EXPECT_EQ(0u, m_tables.GetCount());
    EXPECT_EQ(0u, m_panel->GetTableChoice()->GetCount());
    // With no table left, -1 is the shown index, and the commands that need a table are disabled
    // again.
    EXPECT_EQ(-1, m_panel->GetShownIndex());
    EXPECT_FALSE(Enabled(*m_panel, Panel::ID_ADD_STRING));
    EXPECT_FALSE(Enabled(*m_panel, Panel::ID_CLEAR_ALL));
}

TEST_F(StringTablePanelTest, ReadOnlyRefusesEveryChangeButExport)
{
    m_tables.AddTable(Table("Names", {{"a", "1"}}));
    m_panel->SetReadOnly(true);
    Fill();
    // A string is selected first, so that deleting and renaming are disabled by the read-only
    // state and not for want of a selection.
    SelectString("a");
    for (int id : {Panel::ID_ADD_TABLE, Panel::ID_IMPORT_TABLE, Panel::ID_DELETE_TABLE, Panel::ID_RENAME_TABLE,
                   Panel::ID_ADD_STRING, Panel::ID_DELETE_STRING, Panel::ID_RENAME_STRING, Panel::ID_CLEAR_ALL})
        EXPECT_FALSE(Enabled(*m_panel, id)) << id;
    EXPECT_TRUE(Enabled(*m_panel, Panel::ID_EXPORT_TABLE));
    EXPECT_TRUE(m_panel->GetGrid()->IsReadOnly());
    // A command reached another way still changes nothing.
    Press(*m_panel, Panel::ID_CLEAR_ALL);
    // The event went past the disabled button, so the handler itself must refuse, and without
    // asking its question, since no step was given to answer one.
    EXPECT_EQ(1u, m_tables.GetTable(0)->GetCount());
    EXPECT_FALSE(m_panel->IsModified());
}

TEST_F(StringTablePanelTest, ExportedTablesImportAgainNamedAfterTheirFile)
{
    TempDir dir;
    // Each value tests something a text file can lose: a line break, the separator inside a value,
    // and spaces at the ends. "Tab" splits at its first tab only, so its value keeps the second.
    m_tables.AddTable(Table("Names", {{"Hero", "Ann\nMarie"}, {"Tab", "x\ty"}, {"Pad", "  spaced  "}}));
    Fill();
    const wxString tablePath = dir.File("Names.stringtable");
    wxString offered;
    Press(*m_panel, Panel::ID_EXPORT_TABLE, {AnswerFileDialog("Export String Table", {tablePath}, &offered)});
    EXPECT_EQ("Names", offered) << "the table's name, no folder or extension";
    const wxString textPath = dir.File("Names.txt");
    Press(*m_panel, Panel::ID_EXPORT_TABLE,
          {AnswerFileDialog("Export String Table", {textPath, true, "(tab)", ""})});
    // Read as raw bytes, so the line ends are compared exactly as they were written.
    const auto bytes = quobe::test::ReadBytes(textPath);
    // The break inside "Ann\nMarie" is written as a line end like the others, so the value spills
    // onto a line without a separator. This is why the text import further down gets "Ann" alone.
    EXPECT_EQ("Hero\tAnn\r\nMarie\r\nTab\tx\ty\r\nPad\t  spaced  \r\n", std::string(bytes.begin(), bytes.end()));

    // Three imports follow, all from files called "Names". That name is taken, so the tables get
    // the suffixes (1), (2) and (3) in turn.
    Press(*m_panel, Panel::ID_IMPORT_TABLE, {AnswerFileDialog("Import String Table", {tablePath})});
    Press(*m_panel, Panel::ID_IMPORT_TABLE, {AnswerFileDialog("Import String Table", {tablePath})});
    Press(*m_panel, Panel::ID_IMPORT_TABLE,
          {AnswerFileDialog("Import String Table", {textPath, true, "(tab)", ""})});
    EXPECT_EQ((Names{"Names", "Names (1)", "Names (2)", "Names (3)"}), V(m_tables.GetTableNames()));
    EXPECT_EQ((Names{"Names", "Names (1)", "Names (2)", "Names (3)"}), V(ChoiceItems()));
    EXPECT_EQ(PairsOf(*m_tables.GetTable(0)), PairsOf(*m_tables.GetTable(1))) << "the table file keeps all";
    // A text file gives each continuation line a line of its own, skipped for lacking the separator;
    // the values come back trimmed.
    EXPECT_EQ((Pairs{{"Hero", "Ann"}, {"Tab", "x\ty"}, {"Pad", "spaced"}}), PairsOf(*m_tables.GetTable(3)));
    // The table just imported becomes the shown one, as after adding a table.
    EXPECT_EQ(3, m_panel->GetShownIndex());
    EXPECT_TRUE(m_panel->IsModified());
}

// Damaged and hostile files: one message naming the file, the set unchanged.
TEST_F(StringTablePanelTest, DamagedOrHostileImportsAreRefusedWithAMessageNamingTheFile)
{
    TempDir dir;
    {
        // Sparse: the size is there without the disk.
        wxFile big(dir.File("big.stringtable"), wxFile::write);
        ASSERT_TRUE(big.IsOpened());
        // Seeking to 104,857,600 and writing one byte makes a file one byte longer than that.
        ASSERT_NE(wxInvalidOffset, big.Seek(100 * 1024 * 1024));
        ASSERT_EQ(1u, big.Write("x", 1));
    }
    {
        // The block closes the file before the import opens it. The text format gets a large file
        // of its own because its size limit must hold as well.
        wxFile big(dir.File("big.txt"), wxFile::write);
        ASSERT_NE(wxInvalidOffset, big.Seek(100 * 1024 * 1024));
        ASSERT_EQ(1u, big.Write("x", 1));
    }
    const struct
    {
        // The name of the case for the trace; reason is a piece of text that the message must
        // contain, so a file refused for a different cause fails the test.
        const char* what;
        FileChoice choice;
        const char* reason;
    } cases[] = {
        {"missing", {dir.File("missing.stringtable")}, "does not exist"},
        {"100 MB table file", {dir.File("big.stringtable")}, "far larger"},
        {"100 MB text file", {dir.File("big.txt"), true, ",", ""}, "far larger"},
        {"no file name", {""}, "does not exist"},
    };
    // One table is there from the start, so the check that the set is unchanged has something to
    // lose. All the cases share it, and each failure must leave it as it was for the next.
    m_tables.AddTable(Table("Kept", {{"a", "1"}}));
    Fill();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        wxString message;
        Press(*m_panel, Panel::ID_IMPORT_TABLE,
              {AnswerFileDialog("Import String Table", c.choice), AnswerMessage(message, wxID_OK)});
        EXPECT_TRUE(message.StartsWith("Sorry, could not load this string table.")) << message;
        EXPECT_TRUE(message.Contains(c.reason)) << message;
        // The case without a file name has no path to look for in the message.
        if (!c.choice.path.empty())
            EXPECT_TRUE(message.Contains(c.choice.path)) << message;
        EXPECT_EQ((Names{"Kept"}), V(m_tables.GetTableNames()));
        // A refused import must not mark the panel modified either, or the owner would see a
        // change where there is none.
        EXPECT_FALSE(m_panel->IsModified());
    }
}

// Files a writer may be sent: whatever they hold comes in as text, nothing is expanded or fetched,
// and the table is named after the file.
TEST_F(StringTablePanelTest, HostileContentComesInAsTheTextItIs)
{
    TempDir dir;
    // The declaration line holds no "=" and is skipped, and "&b;&b;" stays as those six
    // characters. The shortened table file gives only its first string, since the second breaks
    // off inside its key. The byte-order mark must not hide the first section heading.
    const struct
    {
        const char* what;
        const char* file;
        // A std::string, because the noise begins with a zero byte: its length, 6, is passed
        // explicitly, as a plain character pointer would end at once.
        std::string bytes;
        bool text;
        Pairs expected;
    } cases[] = {
        {"entity declarations",
         "laughs.txt",
         "<!DOCTYPE t [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\"><!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
         "lol=&b;&b;\nsecret=&x;\n",
         true,
         {{"lol", "&b;&b;"}, {"secret", "&x;"}}},
        {"binary noise", "noise.txt", std::string("\x00\xff\xfe,\x01\n", 6), true, {}},
        {"table file cut short",
         "cut.stringtable",
         "[Table]\r\nTableName=Other\r\n[Strings]\r\nString0_Name=a\r\nString0_Value=1\r\nString1_Na",
         false,
         {{"a", "1"}}},
        {"table file with a byte-order mark",
         "bom.stringtable",
         "\xEF\xBB\xBF[Table]\r\nTableName=x\r\n[Strings]\r\nString0_Name=caf\xC3\xA9\r\nString0_Value=1\r\n",
         false,
         {{wxString::FromUTF8("caf\xC3\xA9"), "1"}}},
        {"table file without strings", "empty.stringtable", "[Table]\nTableName=x\n", false, {}},
    };
    Fill();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const wxString path = dir.File(c.file);
        ASSERT_TRUE(quobe::test::WriteBytes(path, std::vector<unsigned char>(c.bytes.begin(), c.bytes.end())));
        // Tables pile up over the cases, so the count before the import is also the index of the
        // new table.
        const size_t before = m_tables.GetCount();
        wxString message;
        Press(*m_panel, Panel::ID_IMPORT_TABLE,
              {AnswerFileDialog("Import String Table", {path, c.text, "=", ""})});
        // Must stop the test on failure, since the next line reads the table at that index.
        ASSERT_EQ(before + 1, m_tables.GetCount());
        const wxStringTable& table = *m_tables.GetTable(before);
        // The shortened file stores the name "Other", yet the table must be called "cut". The file
        // names all differ, so no suffix is added.
        EXPECT_EQ(wxFileName(path).GetName(), table.GetTableName()) << "never the name the file stored";
        // Only the text case with no expected pairs is judged loosely; the table file without
        // strings goes on to the exact comparison and must give none.
        if (c.text && c.expected.empty()) {
            // Noise gives whatever lines hold the separator; it must not crash or add a stray name.
            EXPECT_LE(table.GetCount(), 1u);
        } else {
            EXPECT_EQ(c.expected, PairsOf(table));
        }
    }
}

TEST_F(StringTablePanelTest, TheImportDialogStartsAsTheFormatAsksAndTheSeparatorDefaults)
{
    qbStringTableImportExportDialog dialog(m_frame, qbStringTableImportExportDialog::ID_IMPORT_DIALOG,
                                           "Import String Table");
    // The dialog is never shown in this test, so its controls are filled by hand.
    dialog.TransferDataToWindow();
    EXPECT_TRUE(wxDynamicCast(dialog.FindWindow(qbStringTableImportExportDialog::ID_TABLE_FORMAT), wxRadioButton)
                    ->GetValue());
    EXPECT_EQ(",", wxDynamicCast(dialog.FindWindow(qbStringTableImportExportDialog::ID_SEPARATOR), wxComboBox)
                       ->GetValue());
    // Separator and encoding belong to the text format only, so they must be disabled while the
    // table format is chosen.
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(dialog.FindWindow(qbStringTableImportExportDialog::ID_SEPARATOR)->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(qbStringTableImportExportDialog::ID_ENCODING)->IsEnabled());
    // Setting a radio button from code sends no event, so the update handlers have to read its
    // state for themselves; they are run again below.
    wxDynamicCast(dialog.FindWindow(qbStringTableImportExportDialog::ID_TEXT_FORMAT), wxRadioButton)->SetValue(true);
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(dialog.FindWindow(qbStringTableImportExportDialog::ID_SEPARATOR)->IsEnabled());
    EXPECT_TRUE(dialog.FindWindow(qbStringTableImportExportDialog::ID_ENCODING)->IsEnabled());
    // Moves the state of the controls into the dialog, so that the getters below answer for the
    // text format just chosen.
    ASSERT_TRUE(dialog.TransferDataFromWindow());
    EXPECT_FALSE(dialog.IsStringTableFormat());
    EXPECT_EQ("UTF-8", dialog.GetEncoding());
}

TEST_F(StringTablePanelTest, SeparatorsTypedOrNamedSplitTextImports)
{
    TempDir dir;
    // A typed separator counts with its spaces: "a = b" split at " = " gives a and b. A repeated
    // name keeps its first place but takes the last value, so k=1, m=2, k=3 gives k 3, m 2. With a
    // newline as separator, lines pair up in turn, and the final b, left without a value, is
    // dropped.
    const struct
    {
        const char* what;
        std::string text;
        const char* separator;
        Pairs expected;
    } cases[] = {
        {"typed with spaces", "a = b\n", " = ", {{"a", "b"}}},
        {"empty name", "=x\n", "=", {{"", "x"}}},
        {"same name twice", "k=1\nm=2\nk=3\n", "=", {{"k", "3"}, {"m", "2"}}},
        {"named newline", "a\n1\nb\n", "(newline)", {{"a", "1"}}},
        {"named tab", "a\t1\r\n", "(tab)", {{"a", "1"}}},
        {"empty field is a comma", "a,1\nb=2\n", "", {{"a", "1"}}},
    };
    Fill();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case writes the same file again, so the tables differ only by the suffix on their
        // names; they are found by index instead.
        const wxString path = dir.File("in.txt");
        ASSERT_TRUE(quobe::test::WriteBytes(path, std::vector<unsigned char>(c.text.begin(), c.text.end())));
        const size_t before = m_tables.GetCount();
        // AnswerFileDialog does not touch the separator when it is empty, so it cannot blank the
        // field. This step sets it in every case, which the last one needs to show that an empty
        // field means a comma.
        Press(*m_panel, Panel::ID_IMPORT_TABLE, {[&] {
                  auto* dialog = FindModalDialog<qbStringTableImportExportDialog>();
                  if (!dialog)
                      return false;
                  wxDynamicCast(dialog->FindWindow(qbStringTableImportExportDialog::ID_FILE_NAME), wxTextCtrl)
                      ->SetValue(path);
                  wxDynamicCast(dialog->FindWindow(qbStringTableImportExportDialog::ID_TEXT_FORMAT), wxRadioButton)
                      ->SetValue(true);
                  wxDynamicCast(dialog->FindWindow(qbStringTableImportExportDialog::ID_SEPARATOR), wxComboBox)
                      ->SetValue(c.separator);
                  ClickLater(dialog, wxID_OK);
                  return true;
              }});
        ASSERT_EQ(before + 1, m_tables.GetCount());
        EXPECT_EQ(c.expected, PairsOf(*m_tables.GetTable(before)));
    }
}

// The pages inside the project properties dialog, over an in-memory project.
class StringsAndPresetsPagesTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        // The services are installed as a global pointer to a fixture member, which is why
        // TearDown takes them out again before that member is destroyed.
        qbProjectAppServices::Install(&m_services);
        // Leaves exactly one configuration, so index 0 is the one the dialog opens with and the
        // one whose options are read later.
        Data().m_configurations.Clear();
        Data().m_configurations.AddConfiguration(qbBuildConfiguration("Epub", "one"));
        m_project.SetCurrentConfigurationIndex(0);
        // The remembered name is static and would carry over from one test to the next; cleared,
        // the page starts on its first table.
        qbProjectPropertiesStringTablesPage::SetRememberedTableName(wxEmptyString);
    }
    void TearDown() override { qbProjectAppServices::Install(nullptr); }
    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }

    // Opens the properties dialog at a page, runs look once, then the further steps in order, and
    // finally presses the button. It returns what ShowPropertiesDialog reports: true for OK, false
    // for Cancel. Steps in more must wait for their own work to finish, because the button follows
    // directly after them.
    bool Open(const wxString& page, int button, const std::function<void(qbProjectPropertiesDialog&)>& look,
              std::vector<ModalDriver::Step> more = {})
    {
        std::vector<ModalDriver::Step> steps;
        // Capturing look by reference is enough, as the driver lives and ends inside this call.
        steps.push_back([&] {
            qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
            // The dialog object can exist before its modal loop has started, so the step holds
            // back until it is modal.
            if (!dialog || !dialog->IsModal())
                return false;
            look(*dialog);
            return true;
        });
        for (auto& step : more)
            steps.push_back(step);
        steps.push_back([button] {
            qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
            // Keeps the button back while a text question is still open above the dialog.
            if (!dialog || FindModalDialog<wxTextEntryDialog>())
                return false;
            ClickLater(dialog, button);
            return true;
        });
        ModalDriver driver(steps);
        const bool result =
            m_project.ShowPropertiesDialog(nullptr, m_project.GetCurrentConfiguration(), page, wxEmptyString);
        EXPECT_TRUE(driver.Finished());
        return result;
    }

    std::unique_ptr<qbProject> Reopened() { return quobe::test::ReopenedProject(m_project, *m_template); }

    quobe::test::PropertiesDialogServices m_services;
};

TEST_F(StringsAndPresetsPagesTest, StringEditsReachTheProjectAndItsFileThroughOkAsOneUndoStep)
{
    Data().m_stringTables.AddTable(Table("Names", {{"Hero", "Ann"}}));
    Data().m_stringTables.AddTable(Table("Places", {{"Town", "Oldham"}}));
    // A copy by value, to be compared with the project after Cancel and again after Undo.
    const wxStringTables before = Data().m_stringTables;
    // Used for both Cancel and OK, so the two runs differ in nothing but the button.
    const auto edit = [](qbProjectPropertiesDialog& dialog) {
        ASSERT_NE(nullptr, dialog.GetStringTablesPage());
        EXPECT_EQ(dialog.GetStringTablesPage(), dialog.GetBookCtrl()->GetCurrentPage());
        Panel* panel = dialog.GetStringTablesPage()->GetStringTablePanel();
        // The panel must edit the dialog's copy of the data and not the project's own; only then
        // does Cancel have nothing to take back.
        EXPECT_EQ(&dialog.GetProjectData().m_stringTables, panel->GetStringTables()) << "the working copy";
        // Selecting from code sends no event, so the choice event is built and sent by hand to
        // make the panel switch to "Places".
        panel->GetTableChoice()->SetSelection(1);
        wxCommandEvent chosen(wxEVT_CHOICE, Panel::ID_TABLES);
        chosen.SetInt(1);
        panel->GetEventHandler()->ProcessEvent(chosen);
        wxPropertyEditorData* data = panel->GetGrid()->GetData();
        ASSERT_NE(nullptr, data);
        panel->GetGrid()->SetPropertyValue(data, data->FindProperty("Town"),
                                           wxVariant(wxString("Leeds\nand Bradford"), "Town"));
    };
    EXPECT_FALSE(Open("Strings", wxID_CANCEL, edit));
    EXPECT_TRUE(Data().m_stringTables == before) << "Cancel changes nothing";

    EXPECT_TRUE(Open("Strings", wxID_OK, edit));
    EXPECT_EQ("Leeds\nand Bradford", Data().m_stringTables.FindTable("Places")->GetString("Town"));
    EXPECT_EQ("Ann", Data().m_stringTables.FindTable("Names")->GetString("Hero"));
    // Reads the project back from its saved form, so a change kept only in memory would be found
    // out here.
    const auto reopened = Reopened();
    EXPECT_TRUE(reopened->GetProjectData().m_stringTables == Data().m_stringTables);
    EXPECT_EQ("Places", qbProjectPropertiesStringTablesPage::GetRememberedTableName());

    // A single Undo has to restore the whole set as it was before the dialog, and the Redo after
    // it brings the edit back.
    m_project.GetCommandProcessor()->Undo();
    EXPECT_TRUE(Data().m_stringTables == before) << "one step undoes the page";
    m_project.GetCommandProcessor()->Redo();
    EXPECT_EQ("Leeds\nand Bradford", Data().m_stringTables.FindTable("Places")->GetString("Town"));

    // The next opening starts on the table chosen last.
    EXPECT_FALSE(Open("Strings", wxID_CANCEL, [](qbProjectPropertiesDialog& dialog) {
        // "Places" is second in the set, so seeing it here means that the remembered name was used
        // and not the first table.
        EXPECT_EQ("Places", dialog.GetStringTablesPage()->GetStringTablePanel()->GetSelectedTableName());
    }));
}

TEST_F(StringsAndPresetsPagesTest, ANewTableIsOfferedByTheConfigurationAtOnce)
{
    EXPECT_TRUE(Open("Strings", wxID_OK, [](qbProjectPropertiesDialog&) {},
                     {[] {
                          qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
                          Panel* panel = dialog->GetStringTablesPage()->GetStringTablePanel();
                          // Press waits for the name dialog with a driver of its own, so it must
                          // not run inside a step of the outer driver. CallAfter queues it until
                          // this step has returned.
                          panel->CallAfter([panel] {
                              Press(*panel, Panel::ID_ADD_TABLE, {AnswerNameDialog("New String Table", "Words")});
                          });
                          return true;
                      },
                      [] {
                          qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
                          // Holds the sequence until the name dialog is gone and the table is in
                          // the dialog's data; the queued command may not even have started when
                          // this is first asked.
                          if (FindModalDialog<wxTextAndDescriptionDialog>() ||
                              !dialog->GetProjectData().m_stringTables.FindTable("Words"))
                              return false;
                          // Taken from the dialog's copy before OK, which shows that the
                          // configuration's choices follow the new table straight away and not
                          // only once the project is saved.
                          const qbBuildConfiguration* configuration =
                              dialog->GetProjectData().m_configurations.GetItem(0);
                          const tlProperty* option = configuration->FindOption("Project string table");
                          EXPECT_NE(nullptr, option);
                          if (option)
                              EXPECT_NE(wxNOT_FOUND, option->GetChoices().Index("Words"));
                          return true;
                      }}));
    EXPECT_NE(nullptr, Data().m_stringTables.FindTable("Words"));
}

TEST_F(StringsAndPresetsPagesTest, AReadOnlyProjectShowsTheStringsPageReadOnly)
{
    // A table is needed for the export command to be enabled; with none it would be off for a
    // different reason.
    Data().m_stringTables.AddTable(Table("Names", {{"Hero", "Ann"}}));
    m_project.SetReadOnly(true);
    Open("Strings", wxID_CANCEL, [](qbProjectPropertiesDialog& dialog) {
        Panel* panel = dialog.GetStringTablesPage()->GetStringTablePanel();
        EXPECT_TRUE(panel->GetGrid()->IsReadOnly());
        EXPECT_FALSE(Enabled(*panel, Panel::ID_ADD_STRING));
        EXPECT_FALSE(Enabled(*panel, Panel::ID_ADD_TABLE));
        EXPECT_TRUE(Enabled(*panel, Panel::ID_EXPORT_TABLE));
    });
    // Restored before the fixture takes the project down.
    m_project.SetReadOnly(false);
}

TEST_F(StringsAndPresetsPagesTest, TheFindPageShowsOnlyTheProjectLibrariesAndCancelDropsNewOnes)
{
    const size_t before = Data().m_findPresetCollection.GetCount();
    // Runs once with Cancel and once with OK. The second run adds "Mine" again, which also needs
    // the first to have left nothing behind.
    const auto addLibrary = [](qbProjectPropertiesDialog& dialog) {
        ASSERT_NE(nullptr, dialog.GetFindPresetsPage());
        EXPECT_EQ(dialog.GetFindPresetsPage(), dialog.GetBookCtrl()->GetCurrentPage());
        wxRichTextAdvancedFindPresetManagerPanel* panel = dialog.GetFindPresetsPage()->GetPresetPanel();
        EXPECT_EQ((Names{"Project"}), V(panel->GetSource()->GetCollectionNames())) << "never Global";
        // Queued for the same reason as the new table: the command opens a text question and waits
        // for it, which cannot be done inside a step.
        panel->CallAfter([panel] {
            Press(*panel, wxRichTextAdvancedFindPresetManagerPanel::ID_PRESET_MANAGER_ADD_LIBRARY,
                  {[] {
                      auto* ask = FindModalDialog<wxTextEntryDialog>();
                      if (!ask)
                          return false;
                      ask->SetValue("Mine");
                      ask->EndModal(wxID_OK);
                      return true;
                  }});
        });
    };
    // Waits for the library to reach the dialog's data. Open's last step checks only that no text
    // question is up, which is also true before the queued command has opened one, so without this
    // step the button could be pressed too early.
    const auto added = [] {
        qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
        return !FindModalDialog<wxTextEntryDialog>() &&
               dialog->GetProjectData().m_findPresetCollection.GetCount() > 0 &&
               FindLibraryByName(dialog->GetProjectData().m_findPresetCollection, "Mine") != -1;
    };
    EXPECT_FALSE(Open("Find & Replace", wxID_CANCEL, addLibrary, {added}));
    // The project's own collection must be untouched in both count and names, since the library
    // went only into the dialog's copy.
    EXPECT_EQ(before, Data().m_findPresetCollection.GetCount());
    EXPECT_EQ(-1, FindLibraryByName(Data().m_findPresetCollection, "Mine"));

    EXPECT_TRUE(Open("Find & Replace", wxID_OK, addLibrary, {added}));
    EXPECT_NE(-1, FindLibraryByName(Data().m_findPresetCollection, "Mine"));
    const auto reopened = Reopened();
    EXPECT_NE(-1, FindLibraryByName(reopened->GetProjectData().m_findPresetCollection, "Mine"));
    // One Undo removes the library again, so the page's change is a single step.
    m_project.GetCommandProcessor()->Undo();
    EXPECT_EQ(-1, FindLibraryByName(Data().m_findPresetCollection, "Mine"));
}

TEST_F(StringsAndPresetsPagesTest, AReadOnlyProjectRefusesNewPresetLibraries)
{
    m_project.SetReadOnly(true);
    Open("Find & Replace", wxID_CANCEL, [](qbProjectPropertiesDialog& dialog) {
        wxRichTextAdvancedFindPresetManagerPanel* panel = dialog.GetFindPresetsPage()->GetPresetPanel();
        EXPECT_TRUE(panel->GetReadOnly());
        // The button's state comes from update handlers, which are run here before it is read.
        panel->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_FALSE(panel->FindWindow(wxRichTextAdvancedFindPresetManagerPanel::ID_PRESET_MANAGER_ADD_LIBRARY)
                         ->IsEnabled());
    });
    m_project.SetReadOnly(false);
}

} // namespace
