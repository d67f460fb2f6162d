/*
 * Drives the configuration panel and the project properties dialog with real windows over an
 * in-memory project. The panel tests fill the project's list, hand it over with SetConfigurations,
 * then call the panel or send it the events a user would cause; the panel works on that same list,
 * so results are read from the project as well as from the controls. Whatever opens a modal box
 * blocks its caller, so the ModalDriver that answers it has to exist before the call. The dialog
 * tests go through the project's ShowPropertiesDialog, which needs the services object installed,
 * and there edits stay in a copy until OK.
 */
#include "framework/tsProjectManager.h"
#include "project/InMemoryProject.h"
#include "project/ProjectAppServices.h"
#include "project/qbBuildConfiguration.h"
#include "richtextutils/wxPropertyEditorCtrl.h"
#include "support/GuiTestSupport.h"
#include "support/MessageBoxSteps.h"
#include "support/ModalDriver.h"
#include "support/TestSupport.h"
#include "tools/qbConfigurationPanel.h"
#include "tools/qbProjectPropertiesDialog.h"
#include "ui/wxMessageDialogEx.h"
#include "ui/wxMultipleChoiceDialog.h"

#include <gtest/gtest.h>

#include <wx/combobox.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/modalhook.h>
#include <wx/radiobut.h>
#include <wx/srchctrl.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <functional>

namespace {

using quobe::test::AnswerMessage;
using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::MessageOf;
using quobe::test::ModalDriver;
using quobe::test::WaitFor;

// Makes a wxArrayString from literals, so that a whole list, its order included, can be compared
// in one expectation.
wxArrayString Strings(std::initializer_list<const char*> items)
{
    wxArrayString strings;
    for (const char* item : items)
        strings.Add(item);
    return strings;
}

// Shows the panel in a real frame, since rows, value editors and enabled states depend on a window
// that is on screen. Tests start with an empty list of configurations and fill it themselves.
class ConfigurationPanelTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        // The project may come with configurations of its own; without this the indexes and names
        // in the tests would be off.
        Configurations().Clear();
        frame = new wxFrame(nullptr, wxID_ANY, "Configurations", wxDefaultPosition, wxSize(700, 700));
        panel = new qbConfigurationPanel(frame);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(panel, 1, wxEXPAND);
        frame->SetSizer(sizer);
        frame->Show();
        frame->Layout();
        // The grid makes value editors where its rows are: it must have its place on screen first.
        WaitFor([this] {
            return panel->GetPropertyEditor()->GetPropertyGrid()->IsShownOnScreen() &&
                   panel->GetPropertyEditor()->GetPropertyGrid()->GetClientSize().y > 50;
        });
    }
    // Destroy() on a frame is carried out later, from the event loop. Waiting until the frame has
    // left the list of top-level windows means that it and its panel are gone before the next test
    // opens its own.
    void TearDown() override
    {
        frame->Destroy();
        WaitFor([this] { return !wxTopLevelWindows.Find(frame); });
    }

    // Returns the project's own list by reference, the one the panel is given, so a change made
    // through the panel can be seen here at once.
    qbBuildConfigurations& Configurations() { return m_project.GetProjectData().m_configurations; }

    // Appends to whatever the list already holds, so a second call in one test needs Clear()
    // first. The description is made from the name, "A" giving "A description", and the panel is
    // loaded again with no preferred configuration and no option to select.
    void Fill(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            qbBuildConfiguration configuration(name, wxString(name) + " description");
            Configurations().AddConfiguration(configuration);
        }
        panel->SetConfigurations(&m_project, &Configurations(), nullptr, wxEmptyString);
    }

    // Reads the names the user sees. Comparing them and the project's names with the same
    // expectation shows that the panel kept its list box in step.
    wxArrayString ListNames() const
    {
        wxArrayString names;
        for (unsigned int i = 0; i < panel->GetListBox()->GetCount(); ++i)
            names.Add(panel->GetListBox()->GetString(i));
        return names;
    }

    // Runs the update handlers over the whole panel first, because enabled states are otherwise
    // refreshed only in idle time and would be out of date here. The real state of the control is
    // then read.
    bool Enabled(int id)
    {
        panel->UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return panel->FindWindow(id)->IsEnabled();
    }

    // SetSelection sends no event, so the one a click would cause is sent by hand; the panel loads
    // the configuration in response.
    void Choose(int index)
    {
        panel->GetListBox()->SetSelection(index);
        wxCommandEvent event(wxEVT_LISTBOX, qbConfigurationPanel::ID_LIST);
        event.SetEventObject(panel->GetListBox());
        event.SetInt(index);
        panel->GetListBox()->GetEventHandler()->ProcessEvent(event);
    }

    // A file of configurations named so, each with its own "Notes".
    wxString WriteFile(std::initializer_list<const char*> names, const wxString& notes)
    {
        qbBuildConfigurations list;
        for (const char* name : names) {
            qbBuildConfiguration configuration(name, "from file");
            // The name is part of the value, such as "imported B", so a test can tell which
            // configuration of the file the notes came from.
            configuration.SetString("Notes", notes + " " + name);
            list.AddConfiguration(configuration);
        }
        // The counter gives file1, file2 and so on, so a test that writes several files in one
        // folder does not overwrite an earlier one.
        const wxString path = folder.File(wxString::Format("file%d.configs", ++files));
        EXPECT_TRUE(list.SaveFile(path));
        return path;
    }

    // Types into the search field; the search runs once the typing pauses, which this waits for.
    void TypeSearch(const wxString& text)
    {
        panel->GetSearchCtrl()->SetValue(text);
        // Fifty rounds of 10 ms, at least half a second, with events handled in each so that the
        // delay timer can fire. A longer typing delay in the panel would need more rounds.
        for (int i = 0; i < 50; ++i) {
            wxMilliSleep(10);
            wxTheApp->Yield(true);
        }
    }

    // Gives an empty string when no row is selected, so a missing selection fails the comparison
    // instead of crashing.
    wxString SelectedRowLabel() const
    {
        tlProperty* property = panel->GetPropertyEditor()->GetSelectedProperty();
        return property ? property->GetDisplayName() : wxString();
    }

    quobe::test::TempDir folder;
    int files = 0;
    wxFrame* frame = nullptr;
    qbConfigurationPanel* panel = nullptr;
};

// With no configuration named by the host, the first is chosen, and its description, notes and
// property data are on display.
TEST_F(ConfigurationPanelTest, ShowsTheFirstConfigurationWithItsDescriptionAndNotes)
{
    qbBuildConfiguration first("Epub", "Builds the Epub book");
    first.SetString("Notes", "Remember the cover");
    Configurations().AddConfiguration(first);
    Configurations().AddConfiguration(qbBuildConfiguration("Kindle", "Kindle book"));
    panel->SetConfigurations(&m_project, &Configurations(), nullptr, wxEmptyString);

    EXPECT_EQ(Strings({"Epub", "Kindle"}), ListNames());
    EXPECT_EQ(0, panel->GetSelectedIndex());
    ASSERT_EQ(Configurations().GetItem(0), panel->GetCurrentConfiguration());
    EXPECT_EQ("Builds the Epub book", panel->GetDescriptionLabel()->GetLabel());
    EXPECT_EQ("Remember the cover", panel->GetHelpCtrl()->GetValue());
    // The addresses are compared: the grid edits the data of the configuration itself, not a copy
    // of it.
    EXPECT_EQ(&Configurations().GetItem(0)->GetConfigurationData(), panel->GetPropertyEditor()->GetData());

    // A configuration named by the host is chosen instead.
    panel->SetConfigurations(&m_project, &Configurations(), Configurations().GetItem(1), wxEmptyString);
    EXPECT_EQ(1, panel->GetSelectedIndex());
    EXPECT_EQ(Configurations().GetItem(1), panel->GetCurrentConfiguration());
}

// The last remaining configuration cannot be deleted, and the ends of the list switch off Up or
// Down. Read-only then turns off the commands that would change the list.
TEST_F(ConfigurationPanelTest, ButtonsFollowTheSelectionTheCountAndTheReadOnlyFlag)
{
    Fill({"Only"});
    EXPECT_TRUE(Enabled(qbConfigurationPanel::ID_ADD));
    EXPECT_FALSE(Enabled(qbConfigurationPanel::ID_DELETE));
    EXPECT_TRUE(Enabled(qbConfigurationPanel::ID_RENAME));
    EXPECT_FALSE(Enabled(qbConfigurationPanel::ID_UP));
    EXPECT_FALSE(Enabled(qbConfigurationPanel::ID_DOWN));
    EXPECT_TRUE(Enabled(qbConfigurationPanel::ID_EXPORT));

    // Fill appends, so "Only" has to go first, or there would be four entries and the positions
    // below would be wrong.
    Configurations().Clear();
    Fill({"One", "Two", "Three"});
    EXPECT_TRUE(Enabled(qbConfigurationPanel::ID_DELETE));
    EXPECT_FALSE(Enabled(qbConfigurationPanel::ID_UP));
    EXPECT_TRUE(Enabled(qbConfigurationPanel::ID_DOWN));
    Choose(2);
    EXPECT_TRUE(Enabled(qbConfigurationPanel::ID_UP));
    EXPECT_FALSE(Enabled(qbConfigurationPanel::ID_DOWN));

    // The selection is still at 2, where Up was enabled a moment ago, so finding it disabled now
    // is the work of the flag. Down is left out of the loop because it was already off at the end
    // of the list.
    m_project.SetReadOnly(true);
    for (int id :
         {qbConfigurationPanel::ID_ADD, qbConfigurationPanel::ID_DELETE, qbConfigurationPanel::ID_RENAME,
          qbConfigurationPanel::ID_IMPORT, qbConfigurationPanel::ID_UP})
        EXPECT_FALSE(Enabled(id)) << id;
    // Exporting writes a file and leaves the project alone, so it stays available.
    EXPECT_TRUE(Enabled(qbConfigurationPanel::ID_EXPORT));
    // Choosing another configuration loads the property editor again, and it must come up
    // read-only as well.
    Choose(1);
    EXPECT_TRUE(panel->GetPropertyEditor()->IsReadOnly());
    m_project.SetReadOnly(false);
}

// One import: the names in the project, the names in the file, the button that answers the
// question, and the names expected afterwards, in order.
struct ImportCase
{
    const char* what;
    std::initializer_list<const char*> present;
    std::initializer_list<const char*> inFile;
    int answer; // wxID_NONE: no question may be asked
    std::initializer_list<const char*> expected;
};

// Whether a question is asked depends on the names: if every configuration present is also in the
// file, nothing can be lost and the file's list replaces the old one. Otherwise Yes merges, No
// replaces and Cancel leaves the list alone.
TEST_F(ConfigurationPanelTest, ImportReplacesOrMergesAsAnswered)
{
    // In the merge case A and B are present and the file has C, B, D. A stays at 0, B stays at 1
    // with the file's values, then C and D are appended, giving A, B, C, D. Answering No to A, B
    // with the file C, B gives just C, B.
    const ImportCase cases[] = {
        {"every present name in the file: replaced without a question",
         {"B", "A"},
         {"A", "B", "C"},
         wxID_NONE,
         {"A", "B", "C"}},
        {"merge: the shared one keeps its place, the new ones follow in file order",
         {"A", "B"},
         {"C", "B", "D"},
         wxID_YES,
         {"A", "B", "C", "D"}},
        {"replace: exactly the file's configurations", {"A", "B"}, {"C", "B"}, wxID_NO, {"C", "B"}},
        {"cancel: nothing changes", {"A", "B"}, {"C"}, wxID_CANCEL, {"A", "B"}},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.what);
        Configurations().Clear();
        Fill(c.present);
        // Marks the old configurations, so that one which kept its own values instead of taking
        // those of the file can be recognised.
        for (int i = 0; i < Configurations().GetCount(); ++i)
            Configurations().GetItem(i)->SetString("Notes", "kept");
        const wxString path = WriteFile(c.inFile, "imported");
        wxString question;
        bool asked = false;
        {
            // The block ends the driver's life before the results are checked and before the next
            // case sets up its own.
            ModalDriver driver({[&] {
                                   auto* box = FindModalDialog<wxMessageDialogEx>();
                                   if (!box)
                                       return false;
                                   asked = true;
                                   question = MessageOf(box);
                                   // In the case where no question is allowed, one that does
                                   // appear is cancelled, so the import returns and the test fails
                                   // on asked instead of waiting forever.
                                   box->EndModal(c.answer == wxID_NONE ? wxID_CANCEL : c.answer);
                                   return true;
                               }},
                               c.answer == wxID_NONE ? 300 : 5000);
            // Cancel is the one answer that makes the import report false.
            EXPECT_EQ(c.answer != wxID_CANCEL, panel->ImportConfigurations(path));
        }
        EXPECT_EQ(c.answer != wxID_NONE, asked);
        if (asked) {
            EXPECT_EQ("Merge with the existing configurations?", question);
        }
        wxArrayString expected;
        for (const char* name : c.expected)
            expected.Add(name);
        // The same order is required in the project and in the list box.
        EXPECT_EQ(expected, Configurations().GetNames());
        EXPECT_EQ(expected, ListNames());
        // A configuration of the file brings all of its values with it.
        for (const char* name : c.inFile) {
            // After Cancel the file's configurations were never added, so looking up "C" would
            // find nothing to read from.
            if (c.answer == wxID_CANCEL)
                break;
            EXPECT_EQ(wxString("imported ") + name,
                      Configurations().FindConfiguration(name)->GetString("Notes"));
            EXPECT_EQ("from file", Configurations().FindConfiguration(name)->GetDescription());
        }
        // Whichever way the list was changed, the panel must have a current configuration again.
        EXPECT_NE(nullptr, panel->GetCurrentConfiguration());
    }
}

// Reading fails before anything is put into the project: the message names the file, the result is
// false and the two configurations remain.
TEST_F(ConfigurationPanelTest, ADamagedFileIsReportedAndChangesNothing)
{
    Fill({"A", "B"});
    const wxString path = folder.File("damaged.configs");
    // The file object is a temporary that closes at the end of this statement, so the bytes are on
    // disk before the import opens the file. The lengths are given explicitly, four bytes in the
    // string and four written.
    wxFFile(path, "wb").Write(std::string("\xff\xff\xff\xff", 4).data(), 4);
    wxString message;
    {
        ModalDriver driver({AnswerMessage(message, wxID_OK)});
        EXPECT_FALSE(panel->ImportConfigurations(path));
    }
    EXPECT_EQ("Sorry, there was a problem loading the configurations in " + path +
                  ": it is damaged or not a configurations file.",
              message);
    EXPECT_EQ(Strings({"A", "B"}), Configurations().GetNames());
}

// The indexes are chosen as 2 then 0, yet the file must hold "One" before "Three": the order of
// the project's list decides, not the order of choosing.
TEST_F(ConfigurationPanelTest, ExportWritesTheChosenConfigurationsInListOrderByteForByte)
{
    Fill({"One", "Two", "Three"});
    // Values that differ between the configurations get into the file, so a mix-up of the two
    // would change its bytes.
    Configurations().GetItem(2)->SetBool("Generate Kindle", true);
    Configurations().GetItem(0)->SetString("Notes", "first");
    const wxString path = folder.File("out.configs");
    wxArrayInt chosen;
    chosen.Add(2);
    chosen.Add(0);
    ASSERT_TRUE(panel->ExportConfigurations(chosen, path));

    // The reference is built by hand in the expected order and saved by the list itself, so the
    // export has to add or leave out nothing compared with a plain save.
    qbBuildConfigurations expected;
    expected.AddConfiguration(*Configurations().GetItem(0));
    expected.AddConfiguration(*Configurations().GetItem(2));
    const wxString reference = folder.File("reference.configs");
    ASSERT_TRUE(expected.SaveFile(reference));
    EXPECT_EQ(quobe::test::ReadFileText(reference), quobe::test::ReadFileText(path));

    // Into another list, and out again: the same bytes.
    Configurations().Clear();
    // Both names are in the file, so the import replaces them without a question and no driver is
    // needed here.
    Fill({"One", "Three"});
    ASSERT_TRUE(panel->ImportConfigurations(path));
    const wxString again = folder.File("again.configs");
    wxArrayInt both;
    both.Add(0);
    both.Add(1);
    ASSERT_TRUE(panel->ExportConfigurations(both, again));
    // An import that dropped or reordered a value would show up as a difference in this second
    // file.
    EXPECT_EQ(quobe::test::ReadFileText(path), quobe::test::ReadFileText(again));
}

// The folder "missing" is not created, so the file cannot be opened for writing. The user is told
// which path failed, and the result is false.
TEST_F(ConfigurationPanelTest, ExportToAnUnwritablePlaceIsReported)
{
    Fill({"One"});
    wxString message;
    wxArrayInt chosen;
    chosen.Add(0);
    {
        ModalDriver driver({AnswerMessage(message, wxID_OK)});
        EXPECT_FALSE(panel->ExportConfigurations(chosen, folder.File("missing/out.configs")));
    }
    EXPECT_EQ("Sorry, there was a problem saving the file " + folder.File("missing/out.configs") + ".",
              message);
}

// Follows the button's whole path: a list to choose from, then a file dialog, then the writing.
// The name is given without an extension and ".configs" must be added to it.
TEST_F(ConfigurationPanelTest, ExportFromTheButtonAsksWhichAndAddsTheExtension)
{
    Fill({"One", "Two", "Three"});
    const wxString bare = folder.File("chosen");
    bool listAllChecked = false;
    // The steps refer to it, so it is declared before the driver and outlives it.
    quobe::test::ModalDialogWatch open;
    {
        ModalDriver driver({[&] {
                                auto* dialog = FindModalDialog<wxMultipleChoiceDialog>();
                                if (!dialog)
                                    return false;
                                // Read before the selection is changed: the list comes up with its
                                // three entries checked.
                                listAllChecked = dialog->GetSelections().size() == 3;
                                wxArrayInt two;
                                two.Add(1);
                                two.Add(2);
                                dialog->SetSelections(two);
                                dialog->EndModal(wxID_OK);
                                return true;
                            },
                            [&] {
                                auto* dialog = open.Get<wxFileDialog>();
                                if (!dialog)
                                    return false;
                                dialog->SetPath(bare);
                                return true;
                            },
                            // The chooser takes the name once it has read the folder.
                            [&] {
                                auto* dialog = open.Get<wxFileDialog>();
                                // Ending the dialog before it reports the path that was set would
                                // return another name, so the step is tried again until the two
                                // agree.
                                if (!dialog || dialog->GetPath() != bare)
                                    return false;
                                dialog->EndModal(wxID_OK);
                                return true;
                            }},
                           10000);
        // The overload without arguments asks for both choices itself and returns after the two
        // dialogs are closed.
        panel->ExportConfigurations();
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_TRUE(listAllChecked);
    qbBuildConfigurations written;
    // Loading under the full name proves that the extension was added, and the names show that
    // entries 1 and 2, not 0, were written.
    ASSERT_TRUE(written.LoadFile(bare + ".configs"));
    EXPECT_EQ(Strings({"Two", "Three"}), written.GetNames());
}

// Deleting asks first, and No leaves the three configurations in place. After Yes the selection
// and the project's index both go back to 0.
TEST_F(ConfigurationPanelTest, DeleteAsksAndKeepsTheProjectIndexInsideTheList)
{
    Fill({"A", "B", "C"});
    // The index points to the last of three. Once "C" is deleted the valid positions are 0 and 1,
    // so an index left at 2 would point past the end of the list.
    m_project.SetCurrentConfigurationIndex(2);
    Choose(2);
    wxString question;
    {
        ModalDriver driver({AnswerMessage(question, wxID_NO)});
        panel->DeleteConfiguration();
    }
    EXPECT_EQ("Are you sure you want to delete configuration \"C\"?", question);
    EXPECT_EQ(3, Configurations().GetCount());
    {
        ModalDriver driver({AnswerMessage(question, wxID_YES)});
        panel->DeleteConfiguration();
    }
    EXPECT_EQ(Strings({"A", "B"}), Configurations().GetNames());
    EXPECT_EQ(Strings({"A", "B"}), ListNames());
    EXPECT_EQ(0, panel->GetSelectedIndex());
    EXPECT_EQ(0, m_project.GetCurrentConfigurationIndex());
}

// The project remembers a position, not a configuration. Moving "B" from 1 to 2 gives A, C, B
// while the index stays at 1, so the current configuration of the project becomes "C". The panel's
// own selection does follow the one that was moved.
TEST_F(ConfigurationPanelTest, MovingLeavesTheProjectIndexOnThePosition)
{
    Fill({"A", "B", "C"});
    Configurations().GetItem(1)->SetString("Notes", "of B");
    m_project.SetCurrentConfigurationIndex(1);
    Choose(1);
    panel->MoveConfiguration(1);
    EXPECT_EQ(Strings({"A", "C", "B"}), Configurations().GetNames());
    EXPECT_EQ(Strings({"A", "C", "B"}), ListNames());
    EXPECT_EQ(2, panel->GetSelectedIndex());
    // The values and the description travel with the name, so the move is of whole configurations
    // and not just of labels.
    EXPECT_EQ("of B", Configurations().GetItem(2)->GetString("Notes"));
    EXPECT_EQ("B description", Configurations().GetItem(2)->GetDescription());
    EXPECT_EQ(1, m_project.GetCurrentConfigurationIndex());
    EXPECT_EQ("C", m_project.GetCurrentConfiguration()->GetName());
    // Two steps up take "B" from 2 to 1 and on to 0, which works because the selection follows it
    // after each step.
    panel->MoveConfiguration(-1);
    panel->MoveConfiguration(-1);
    EXPECT_EQ(Strings({"B", "A", "C"}), Configurations().GetNames());
    EXPECT_EQ(0, panel->GetSelectedIndex());
}

// One renaming: what is typed into the two fields, whether a message must follow, and the name and
// description the configuration has afterwards.
struct RenameCase
{
    const char* what;
    const char* name;
    const char* description;
    bool message;
    const char* expectedName;
    const char* expectedDescription;
};

// Keeping the name is no clash, so the description can be changed alone. A name used by another
// configuration is refused with a message and an empty one without; in both cases the typed
// description is dropped along with the name.
TEST_F(ConfigurationPanelTest, RenameAndDescribe)
{
    const RenameCase cases[] = {
        {"same name, new description", "A", "new words", false, "A", "new words"},
        {"another configuration's name", "B", "new words", true, "A", "A description"},
        {"an empty name", "", "new words", false, "A", "A description"},
        {"a free name", "Renamed", "A description", false, "Renamed", "A description"},
    };
    for (const RenameCase& c : cases) {
        SCOPED_TRACE(c.what);
        Configurations().Clear();
        Fill({"A", "B"});
        wxString message;
        {
            // Kept in a vector because the number of steps depends on the case: the one that
            // answers the message is added only where a message is expected, as a step that is
            // never met would leave the driver unfinished.
            std::vector<ModalDriver::Step> steps = {[&] {
                auto* dialog = FindModalDialog<wxTextAndDescriptionDialog>();
                if (!dialog)
                    return false;
                dialog->GetNameCtrl()->SetValue(c.name);
                dialog->GetDescriptionCtrl()->SetValue(c.description);
                // The click is put off so that this step can return first; the message it may lead
                // to is then answered by the next step.
                ClickLater(dialog, wxID_OK);
                return true;
            }};
            if (c.message)
                steps.push_back(AnswerMessage(message, wxID_OK));
            ModalDriver driver(steps);
            panel->RenameConfiguration();
            EXPECT_TRUE(driver.Finished());
        }
        EXPECT_EQ(c.message ? "Sorry, this name has already been used." : "", message);
        EXPECT_EQ(c.expectedName, Configurations().GetItem(0)->GetName());
        // The list box must show the outcome too, the old name after a refusal and the new one
        // after a renaming.
        EXPECT_EQ(c.expectedName, panel->GetListBox()->GetString(0));
        EXPECT_EQ(c.expectedDescription, Configurations().GetItem(0)->GetDescription());
    }
}

// A new configuration starts either from the defaults of a format or as a copy of an existing one.
// It is appended and selected, and a name in use is refused with a message.
TEST_F(ConfigurationPanelTest, AddStartsFromAFormatOrACopyAndRefusesAUsedName)
{
    Fill({"Default"});
    Configurations().GetItem(0)->SetString("Notes", "base notes");

    qbNewConfigurationData fromFormat;
    fromFormat.m_name = "Phone";
    fromFormat.m_formatName = "Kindle";
    ASSERT_TRUE(panel->AddNewConfiguration(fromFormat));
    const qbBuildConfiguration* phone = Configurations().FindConfiguration("Phone");
    ASSERT_NE(nullptr, phone);
    EXPECT_TRUE(phone->GetGenerateKindle());
    // Choosing the Kindle format switches on Epub as well, not Kindle alone.
    EXPECT_TRUE(phone->GetGenerateEpub());
    EXPECT_EQ("Configuration for building Kindle files", phone->GetDescription());
    EXPECT_EQ(1, panel->GetSelectedIndex());
    EXPECT_EQ(phone, panel->GetCurrentConfiguration());

    qbNewConfigurationData copy;
    copy.m_name = "Copy";
    // These two flags go together: the first selects the existing configuration named below as the
    // source, and the second keeps format defaults from being laid over the copy.
    copy.m_basedOnExisting = true;
    copy.m_useFormatDefaults = false;
    copy.m_baseConfigurationName = "Default";
    ASSERT_TRUE(panel->AddNewConfiguration(copy));
    const qbBuildConfiguration* copied = Configurations().FindConfiguration("Copy");
    ASSERT_NE(nullptr, copied);
    EXPECT_EQ("base notes", copied->GetString("Notes"));
    // The description is copied with the values and not made from the new name.
    EXPECT_EQ("Default description", copied->GetDescription());

    wxString message;
    {
        ModalDriver driver({AnswerMessage(message, wxID_OK)});
        // The same data is used a second time, so "Copy" now exists. The list must still have
        // three entries afterwards.
        EXPECT_FALSE(panel->AddNewConfiguration(copy));
    }
    EXPECT_EQ("Sorry, this name has already been used.", message);
    EXPECT_EQ(Strings({"Default", "Phone", "Copy"}), ListNames());
}

// The dialog starts on the first entry of both lists, with the format as the basis; the choice of
// an existing configuration is therefore disabled at first.
TEST_F(ConfigurationPanelTest, TheNewConfigurationDialogOffersTheChoicesAndChecksTheName)
{
    qbNewConfigurationData data;
    data.m_configurationNames = Strings({"Default", "Kindle"});
    data.m_formatNames = Strings({"Epub", "Lulu Epub", "Kindle"});
    qbNewConfigurationDialog dialog(data, frame);
    // The two choices get their enabled state from update handlers, which have not run yet for a
    // dialog that is not shown.
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_EQ("Default", dialog.GetBaseChoice()->GetValue());
    EXPECT_EQ(2u, dialog.GetBaseChoice()->GetCount());
    EXPECT_EQ("Epub", dialog.GetFormatChoice()->GetValue());
    EXPECT_TRUE(dialog.GetFormatChoice()->IsEnabled());
    EXPECT_FALSE(dialog.GetBaseChoice()->IsEnabled());

    struct NameCase
    {
        const char* name;
        const char* message;
    };
    // A null message means the name is accepted. Names are compared with their letter case here,
    // so "kindle" is free although "Kindle" is taken, and three blanks do not count as empty.
    const NameCase cases[] = {{"", "Please enter a name."},
                              {"Kindle", "Sorry, this name has already been used."},
                              {"kindle", nullptr},
                              {"   ", nullptr}};
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.name);
        qbNewConfigurationDialog shown(data, frame);
        wxString message;
        int result = 0;
        {
            ModalDriver driver({[&] {
                                    // The OK button may only be pressed once the modal loop runs,
                                    // because ending it is what gives ShowModal its result.
                                    if (!shown.IsModal())
                                        return false;
                                    shown.GetNameCtrl()->SetValue(c.name);
                                    ClickLater(&shown, wxID_OK);
                                    return true;
                                },
                                [&] {
                                    // For an accepted name no box appears, so the step counts as
                                    // done at once and the dialog ends by its own OK.
                                    if (!c.message)
                                        return true;
                                    auto* box = FindModalDialog<wxMessageDialogEx>();
                                    if (!box)
                                        return false;
                                    message = MessageOf(box);
                                    box->EndModal(wxID_OK);
                                    // Still open after the message: close it ourselves.
                                    shown.CallAfter([&shown] { shown.EndModal(wxID_CANCEL); });
                                    return true;
                                }});
            result = shown.ShowModal();
        }
        // A refused name leaves the dialog open, so Cancel can come only from the step that closed
        // it, while an accepted name gives OK.
        EXPECT_EQ(c.message ? wxID_CANCEL : wxID_OK, result);
        EXPECT_EQ(c.message ? c.message : "", message);
        if (!c.message) {
            // The name comes back exactly as typed, the three blanks included.
            EXPECT_EQ(c.name, shown.GetData().m_name);
        }
    }
}

// Covers the search from both sides: FindMatchingOptions returns the labels, and the search field
// with its Next button and Enter key walks the grid through them.
TEST_F(ConfigurationPanelTest, SearchFindsLabelsInOptionOrderAndSteps)
{
    Fill({"A"});
    const wxArrayString found = panel->FindMatchingOptions("FONT");
    // The test goes from the first result to the second and further, and Next has to have
    // somewhere to go from there.
    ASSERT_GT(found.size(), 2u);
    // In option order, every label that holds the word in any letter case.
    const tlProperties& options = Configurations().GetItem(0)->GetOptions();
    // Worked out here from the options themselves, so the test holds when options are added or
    // renamed as long as more than two labels contain the word.
    wxArrayString expected;
    for (size_t i = 0; i < options.GetCount(); ++i) {
        const wxString label = options.GetNth(static_cast<int>(i))->GetDisplayName();
        if (label.Lower().Contains("font"))
            expected.Add(label);
    }
    EXPECT_EQ(expected, found);
    EXPECT_EQ(Strings({"Embed fonts"}), panel->FindMatchingOptions("EMBED FONTS"));
    // The wildcards are understood: "?" stands for the "e" in "Embed" and "*" for " font", which
    // leaves the final "s".
    EXPECT_EQ(Strings({"Embed fonts"}), panel->FindMatchingOptions("emb?d*s"));

    // Typing selects the first result in the grid, so there is nothing before it and Previous is
    // disabled.
    TypeSearch("font");
    EXPECT_EQ(found[0], SelectedRowLabel());
    EXPECT_FALSE(Enabled(qbConfigurationPanel::ID_PREVIOUS_RESULT));
    EXPECT_TRUE(Enabled(qbConfigurationPanel::ID_NEXT_RESULT));
    panel->GetSearchHelper().Next();
    EXPECT_EQ(found[1], SelectedRowLabel());
    EXPECT_TRUE(Enabled(qbConfigurationPanel::ID_PREVIOUS_RESULT));
    // Together with the Next above this makes one step fewer than there are results, which ends on
    // the last one. With five results that is four steps, from 0 to 4.
    for (size_t i = 2; i < found.size(); ++i)
        panel->GetSearchHelper().Next();
    EXPECT_FALSE(Enabled(qbConfigurationPanel::ID_NEXT_RESULT));
    // At the last result Next is disabled, but Enter starts again from the first. The key's event
    // is built by hand, as the search field would send it.
    wxCommandEvent enter(wxEVT_TEXT_ENTER, qbConfigurationPanel::ID_SEARCH);
    enter.SetEventObject(panel->GetSearchCtrl());
    panel->GetSearchCtrl()->GetEventHandler()->ProcessEvent(enter);
    EXPECT_EQ(found[0], SelectedRowLabel());

    // A search without results must switch off both buttons rather than keep the results of the
    // one before.
    TypeSearch("no option is called this");
    EXPECT_FALSE(Enabled(qbConfigurationPanel::ID_PREVIOUS_RESULT));
    EXPECT_FALSE(Enabled(qbConfigurationPanel::ID_NEXT_RESULT));
}

// An option named in SetConfigurations waits until TransferDataToWindow selects it and is then
// forgotten, so a later transfer leaves the user's own selection in place.
TEST_F(ConfigurationPanelTest, ChoosingAnOptionShowsItsHelpAndAPendingOptionIsSelectedOnce)
{
    Fill({"A"});
    panel->SetConfigurations(&m_project, &Configurations(), nullptr, "Embed fonts");
    panel->TransferDataToWindow();
    EXPECT_EQ("Embed fonts", SelectedRowLabel());
    // Chosen without a click, the option's help is shown all the same.
    EXPECT_EQ(wxGetTranslation(Configurations().GetItem(0)->FindOption("Embed fonts")->GetHelp()),
              panel->GetHelpCtrl()->GetValue());
    EXPECT_FALSE(panel->GetHelpCtrl()->GetValue().empty());
    panel->SelectOption("Generate Kindle", false);
    wxPGProperty* row = panel->GetPropertyEditor()->GetPropertyGrid()->GetSelection();
    ASSERT_NE(nullptr, row);
    // The selection was made from code, so the event that the grid sends for a click is built
    // here, and the panel shows the help for its row.
    wxPropertyGridEvent event(wxEVT_PG_SELECTED, panel->GetPropertyEditor()->GetPropertyGrid()->GetId());
    event.SetProperty(row);
    event.SetEventObject(panel->GetPropertyEditor()->GetPropertyGrid());
    panel->GetPropertyEditor()->GetPropertyGrid()->GetEventHandler()->ProcessEvent(event);
    const tlProperty* option = Configurations().GetItem(0)->FindOption("Generate Kindle");
    EXPECT_EQ(wxGetTranslation(option->GetHelp()), panel->GetHelpCtrl()->GetValue());
    // Had "Embed fonts" still been pending, this second transfer would have taken the selection
    // back to it.
    panel->TransferDataToWindow();
    EXPECT_EQ("Generate Kindle", SelectedRowLabel());
}

// The dialog as the application installs it for the project's properties edit.
class DialogServices : public qbProjectAppServices
{
public:
    // The project reaches the dialog through the installed services; its result, true for OK, is
    // passed back to the caller of ShowPropertiesDialog.
    bool ShowProjectPropertiesDialog(qbProjectPropertiesEdit& edit) override
    {
        return qbShowProjectPropertiesDialog(edit);
    }
};

// The dialog edits a copy: OK installs it as one undoable change, Cancel drops it.
class ProjectPropertiesDialogTest : public quobe::test::InMemoryProjectTest
{
protected:
    void SetUp() override
    {
        // Only the address is handed over, so the object must stay in place until TearDown takes
        // it out again.
        qbProjectAppServices::Install(&m_services);
        Data().m_configurations.Clear();
        Data().m_configurations.AddConfiguration(qbBuildConfiguration("Epub", "one"));
        Data().m_configurations.AddConfiguration(qbBuildConfiguration("Kindle", "two"));
        // Starts on 0, so that choosing the second configuration in the dialog gives a visible
        // change of the index.
        m_project.SetCurrentConfigurationIndex(0);
    }
    // The services are a member of the fixture and die with it, so the pointer is cleared before
    // that.
    void TearDown() override { qbProjectAppServices::Install(nullptr); }
    qbQuobeProjectData& Data() { return m_project.GetProjectData(); }

    // Opens the dialog on the Configurations page, changes the chosen configuration's "Notes" and
    // ends with the button.
    bool Run(int button, int choose)
    {
        bool result = false;
        // The driver has to exist before the dialog opens, since ShowPropertiesDialog does not
        // return until the dialog is closed. The step is done once the dialog is modal.
        ModalDriver driver({[&] {
            qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
            if (!dialog || !dialog->IsModal())
                return false;
            qbConfigurationPanel* panel = dialog->GetConfigurationsPage();
            panel->GetListBox()->SetSelection(choose);
            // Setting the list box alone sends no event, so the panel is told of the choice by
            // this call. The current configuration is then the chosen one, and the line after
            // changes the right notes.
            panel->SelectConfiguration(choose, false);
            panel->GetCurrentConfiguration()->SetString("Notes", "changed");
            // A second opening while this one is up is refused with a message.
            dialog->CallAfter([this, dialog, button] {
                // Catches the text of the refusal in place of a message box, which would block
                // here with nobody to answer it. The null pointer below takes the function out
                // again.
                tsProjectManager::SetMessageFunction(&RecordRefusal);
                EXPECT_FALSE(
                    m_project.ShowPropertiesDialog(dialog, nullptr, "Configurations", wxEmptyString));
                tsProjectManager::SetMessageFunction(nullptr);
                // Pressed last, after the refusal has been checked while the first dialog is still
                // open.
                ClickLater(dialog, button);
            });
            return true;
        }});
        result = m_project.ShowPropertiesDialog(nullptr, nullptr, "Configurations", wxEmptyString);
        EXPECT_TRUE(driver.Finished());
        return result;
    }

    // Static because it is installed as a plain function pointer without an object, which is also
    // why the text goes into a static member.
    static int RecordRefusal(const wxString& message, const wxString&, long, wxWindow*)
    {
        refused = message;
        return wxOK;
    }

    // Keeps its text from one test to the next, so it tells something only directly after a Run.
    static inline wxString refused;
    DialogServices m_services;
};

// OK brings over two things, the changed notes and the chosen configuration as the project's
// index.
TEST_F(ProjectPropertiesDialogTest, OkInstallsTheCopyAsOneUndoableChange)
{
    ASSERT_TRUE(Run(wxID_OK, 1));
    EXPECT_EQ("Sorry, this operation is currently unavailable.", refused);
    EXPECT_EQ(nullptr, qbProjectPropertiesDialog::GetCurrentDialog());
    EXPECT_EQ("changed", Data().m_configurations.GetItem(1)->GetString("Notes"));
    EXPECT_EQ(1, m_project.GetCurrentConfigurationIndex());
    ASSERT_TRUE(m_project.GetCommandProcessor()->CanUndo());
    // A single Undo must take back the notes and the index together; if they were separate
    // commands, one of them would still be changed below.
    m_project.GetCommandProcessor()->Undo();
    EXPECT_EQ("", Data().m_configurations.GetItem(1)->GetString("Notes"));
    EXPECT_EQ(0, m_project.GetCurrentConfigurationIndex());
}

// The page blocks its controls' commands from the dialog; Escape pressed on one of them still
// reaches the dialog and cancels it.
TEST_F(ProjectPropertiesDialogTest, EscapeOnAControlOfTheConfigurationsPageCancels)
{
    bool endedByTheKey = false;
    ModalDriver driver({[&] {
        qbProjectPropertiesDialog* dialog = qbProjectPropertiesDialog::GetCurrentDialog();
        if (!dialog || !dialog->IsModal())
            return false;
        wxWindow* list = dialog->GetConfigurationsPage()->GetListBox();
        // wxWidgets sends this kind of key event to the focused window first and lets it climb to
        // the dialog, so sending it to the list box takes the route of a real key press.
        wxKeyEvent escape(wxEVT_CHAR_HOOK);
        escape.m_keyCode = WXK_ESCAPE;
        escape.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(escape);
        // The key must have ended it; the dialog is ended here otherwise, so that the test goes on.
        endedByTheKey = !dialog->IsModal();
        if (!endedByTheKey)
            dialog->EndModal(wxID_CANCEL);
        return true;
    }});
    // False is the result of Cancel, but it would also come from the fallback in the step, so the
    // flag below tells which of the two ended the dialog.
    EXPECT_FALSE(m_project.ShowPropertiesDialog(nullptr, nullptr, "Configurations", wxEmptyString));
    EXPECT_TRUE(driver.Finished());
    EXPECT_TRUE(endedByTheKey);
    EXPECT_EQ(nullptr, qbProjectPropertiesDialog::GetCurrentDialog());
    EXPECT_FALSE(m_project.GetCommandProcessor()->CanUndo());
}

// The notes are changed and the second configuration is chosen just as for OK. The notes stay
// empty, the index stays at 0, and no command is left to undo.
TEST_F(ProjectPropertiesDialogTest, CancelLeavesTheProjectAsItWas)
{
    EXPECT_FALSE(Run(wxID_CANCEL, 1));
    EXPECT_EQ("", Data().m_configurations.GetItem(1)->GetString("Notes"));
    EXPECT_EQ(0, m_project.GetCurrentConfigurationIndex());
    EXPECT_FALSE(m_project.GetCommandProcessor()->CanUndo());
}

} // namespace
