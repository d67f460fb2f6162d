// The name generator: the name lists as the program reads them, random names from them, the full
// name built from the fields, candidate names split into the fields and kept in the configuration.

#include "app/qbNameGenerator.h"
#include "framework/tsProjectManager.h"
#include "support/MessageBoxSteps.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/fileconf.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <map>
#include <memory>

using namespace quobe::test;

namespace {

// Name lists as the resources would hold them; a missing entry is not found.
qbNameGeneratorData::TextLoader LoaderOf(const std::map<wxString, wxString>& entries, int* calls = nullptr)
{
    // The map is captured by value, so a temporary may be passed in. The counter is captured as a
    // pointer, so the caller's variable must outlive the loader.
    return [entries, calls](wxString& text, const wxString& name) {
        // Counts each request, including those for entries that are not there, so tests can see
        // when a load was attempted.
        if (calls)
            ++*calls;
        const auto found = entries.find(name);
        // A miss returns false and leaves text untouched.
        if (found == entries.end())
            return false;
        text = found->second;
        return true;
    };
}

// One name in each list makes the random choice predictable: the results can only be Adam, Eve and
// Smith after the change of case.
const std::map<wxString, wxString> AllLists = {
    {wxS("Resources/malenames.txt"), wxS("ADAM\n")},
    {wxS("Resources/femalenames.txt"), wxS("eve\n")},
    {wxS("Resources/surnames.txt"), wxS("smith\n")},
};

// Builds the dialog without showing it and drives its window through events. The candidates go to
// a configuration file of the test's own, so the user's settings are neither read nor changed.
class NameGeneratorWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A manager that already exists is used as it is, and m_manager then stays empty, so
        // TearDown does not destroy what the fixture did not create.
        if (!tsProjectManager::Get())
            m_manager = std::make_unique<tsProjectManager>();
        m_path = wxFileName::CreateTempFileName(wxS("names"));
        // The configuration has to be in place before the dialog is made, because a new dialog
        // fills its candidate list from it.
        tsProjectManager::Get()->SetConfig(
            new wxFileConfig(wxString(), wxString(), m_path, wxString(), wxCONFIG_USE_LOCAL_FILE), true);
        m_dialog = std::make_unique<qbNameGeneratorDialog>(nullptr, &m_data, false);
        m_window = m_dialog->GetWindow();
    }
    void TearDown() override
    {
        // The dialog goes first, while its manager and configuration are still there; m_window
        // points into it and is invalid from here on. The file is removed last because a
        // wxFileConfig writes unsaved entries when it is destroyed.
        m_dialog.reset();
        tsProjectManager::Get()->SetConfig(nullptr, false);
        m_manager.reset();
        wxRemoveFile(m_path);
    }

    // Gives null when the id is missing or belongs to another kind of control, so callers must
    // pass the id of a text field.
    wxTextCtrl* Field(int id) const { return wxDynamicCast(m_window->FindWindow(id), wxTextCtrl); }
    void SetFields(const wxString& title, const wxString& forename, const wxString& surname)
    {
        // ChangeValue sends no text event, unlike SetValue, so filling the fields does not set off
        // handlers of its own.
        Field(qbNameGeneratorWindow::ID_TITLE)->ChangeValue(title);
        Field(qbNameGeneratorWindow::ID_FORENAME)->ChangeValue(forename);
        Field(qbNameGeneratorWindow::ID_SURNAME)->ChangeValue(surname);
    }
    wxString Fields() const
    {
        // The slashes keep empty fields visible: a lone forename Grey reads "/Grey/", which
        // differs from the same word in the title or surname field.
        return Field(qbNameGeneratorWindow::ID_TITLE)->GetValue() + wxS("/") +
               Field(qbNameGeneratorWindow::ID_FORENAME)->GetValue() + wxS("/") +
               Field(qbNameGeneratorWindow::ID_SURNAME)->GetValue();
    }
    // Sends the click to the button itself. As a command event it travels up to the parent
    // windows, so a handler in either place is reached, and it has run by the time Press returns.
    void Press(int id)
    {
        wxCommandEvent event(wxEVT_BUTTON, id);
        wxWindow* button = m_window->FindWindow(id);
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }
    // Puts the question to the update handler directly, since no event loop is running to do it in
    // idle time. A handler that sets no state counts as enabled.
    bool Enabled(int id)
    {
        wxWindow* control = m_window->FindWindow(id);
        wxUpdateUIEvent event(id);
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
        return !event.GetSetEnabled() || event.GetEnabled();
    }

    std::unique_ptr<tsProjectManager> m_manager;
    wxString m_path;
    // Declared before m_dialog because the dialog is given its address and must not outlive it. It
    // begins without a loader, so tests that need names set one first.
    qbNameGeneratorData m_data;
    std::unique_ptr<qbNameGeneratorDialog> m_dialog;
    qbNameGeneratorWindow* m_window = nullptr;
};

} // namespace

TEST(NameGeneratorData, EachNonEmptyLineIsANameWithACapitalFirstLetterOnly)
{
    // The cases cover the three kinds of line end, alone and mixed: "McDonald\r\no'brien\rSMITH\n"
    // gives three names and no empty one between CR and LF. Letters after the first are lowered,
    // hence "Mcdonald". A leading space is kept and counts as the first character, so " leading"
    // gets no capital.
    const struct
    {
        const char* text;
        std::vector<const char*> names;
    } cases[] = {
        {"ADAMS\n\nvan dyke", {"Adams", "Van dyke"}},
        {"McDonald\r\no'brien\rSMITH\n", {"Mcdonald", "O'brien", "Smith"}},
        {" leading\n", {" leading"}},
        {"\n\r\n\r", {}},
    };
    for (const auto& item : cases) {
        wxArrayString names;
        // An entry from before must disappear, which shows that the list is replaced and not
        // appended to. The last case, with no names at all, depends on this.
        names.Add(wxS("left over"));
        qbNameGeneratorData::ReadNameList(wxString::FromUTF8(item.text), names);
        // Stops at a wrong count, because the loop below uses the same index for both lists.
        ASSERT_EQ(item.names.size(), names.size()) << item.text;
        for (size_t i = 0; i < names.size(); ++i)
            EXPECT_EQ(wxString::FromUTF8(item.names[i]), names[i]) << item.text;
    }
}

TEST(NameGeneratorData, AMissingListGivesEmptyNamesAndAnUnloadedOneIsTriedAgain)
{
    qbNameGeneratorData data;
    // With no loader set, loading fails and a random name is simply empty.
    EXPECT_FALSE(data.Load());
    EXPECT_EQ(wxString(), data.GetRandomForename(true));

    int calls = 0;
    data.SetLoader(LoaderOf({}, &calls));
    EXPECT_EQ(wxString(), data.GetRandomSurname());
    const int first = calls;
    // One load asks for all three lists, even after the first is found missing, hence three calls.
    EXPECT_EQ(3, first);
    EXPECT_EQ(wxString(), data.GetRandomForename(false));
    // The earlier failure is not remembered: the next request runs through the three lists again,
    // making six calls in total.
    EXPECT_EQ(2 * first, calls) << "no male names: loaded again";

    // The same counter goes on counting with the new loader. The surname list is left out on
    // purpose, to show that the names that are there can still be used.
    data.SetLoader(LoaderOf({{wxS("Resources/malenames.txt"), wxS("adam\nbert\n")},
                             {wxS("Resources/femalenames.txt"), wxS("eve\n")}},
                            &calls));
    const wxString male = data.GetRandomForename(true);
    EXPECT_TRUE(male == wxS("Adam") || male == wxS("Bert")) << male;
    EXPECT_EQ(wxS("Eve"), data.GetRandomForename(false));
    EXPECT_EQ(wxString(), data.GetRandomSurname());
    const int loaded = calls;
    data.GetRandomForename(true);
    // With male names present, another request is answered from memory and the counter stays where
    // it was.
    EXPECT_EQ(loaded, calls) << "loaded once";
}

TEST_F(NameGeneratorWindow, TheFullNameJoinsTheFieldsThatAreNotEmpty)
{
    // Leaving out an empty part also leaves out its space: "Dr" and "Watson" give "Dr Watson" with
    // a single space, and three empty fields give an empty string.
    const struct
    {
        const char* title;
        const char* forename;
        const char* surname;
        const char* full;
    } cases[] = {
        {"Dr", "", "Watson", "Dr Watson"},
        {"", "Jane", "Eyre", "Jane Eyre"},
        {"Lady", "Jane", "Grey", "Lady Jane Grey"},
        {"", "", "", ""},
    };
    for (const auto& item : cases) {
        SetFields(item.title, item.forename, item.surname);
        EXPECT_EQ(wxString(item.full), m_window->GetFullName());
        // The expression is true when the expected name has at least one character. Add and Copy
        // are thus offered exactly when there is a name to work with.
        EXPECT_EQ(*item.full != 0, Enabled(qbNameGeneratorWindow::ID_ADD)) << item.full;
        EXPECT_EQ(*item.full != 0, Enabled(qbNameGeneratorWindow::ID_COPY)) << item.full;
    }
}

TEST_F(NameGeneratorWindow, ACandidateIsSplitIntoTheFields)
{
    // Three words fill title, forename and surname, and a fourth is dropped. Two words are taken
    // as forename and surname, one as the forename. Several spaces in a row separate like one.
    const struct
    {
        const char* candidate;
        const char* fields;
    } cases[] = {
        {"Lady Jane Grey Dudley", "Lady/Jane/Grey"},
        {"Grey", "/Grey/"},
        {"Jane   Grey", "/Jane/Grey"},
        {"   ", "Sir/Old/Name"}, // nothing to split: the fields stay
    };
    for (const auto& item : cases) {
        // Old values in all three fields show whether a split empties those it has no word for:
        // "Grey" must clear both Sir and Name.
        SetFields(wxS("Sir"), wxS("Old"), wxS("Name"));
        m_window->ShowCandidate(item.candidate);
        EXPECT_EQ(wxString(item.fields), Fields()) << item.candidate;
    }
}

TEST_F(NameGeneratorWindow, GenerateFillsOnlyTheTickedFieldsAndSaysWhenThereAreNoSurnames)
{
    wxString message;
    {
        // Must be set up before Generate, which blocks in its message box because m_data has no
        // loader yet.
        ModalDriver driver({AnswerMessage(message, wxID_OK)});
        SetFields(wxS("Dr"), wxS("Old"), wxS("Name"));
        EXPECT_FALSE(m_window->Generate());
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(wxS("Sorry, the name data could not be loaded."), message);
    // A failed generation leaves the typed text alone.
    EXPECT_EQ(wxS("Dr/Old/Name"), Fields());

    m_data.SetLoader(LoaderOf(AllLists));
    // With the surname unticked only the forename changes, from Old to Adam. The title is not
    // generated and stays Dr throughout.
    wxDynamicCast(m_window->FindWindow(qbNameGeneratorWindow::ID_USE_SURNAME), wxCheckBox)->SetValue(false);
    EXPECT_TRUE(m_window->Generate());
    EXPECT_EQ(wxS("Dr/Adam/Name"), Fields());
    wxDynamicCast(m_window->FindWindow(qbNameGeneratorWindow::ID_FEMALE), wxRadioButton)->SetValue(true);
    wxDynamicCast(m_window->FindWindow(qbNameGeneratorWindow::ID_USE_SURNAME), wxCheckBox)->SetValue(true);
    EXPECT_TRUE(m_window->Generate());
    EXPECT_EQ(wxS("Dr/Eve/Smith"), Fields());
    wxDynamicCast(m_window->FindWindow(qbNameGeneratorWindow::ID_USE_SURNAME), wxCheckBox)->SetValue(false);
    wxDynamicCast(m_window->FindWindow(qbNameGeneratorWindow::ID_USE_FORENAME), wxCheckBox)->SetValue(false);
    // With both boxes unticked there is nothing to fill in, yet Generate still succeeds and the
    // typed text stays.
    SetFields(wxS(""), wxS("Kept"), wxS("As typed"));
    EXPECT_TRUE(m_window->Generate());
    EXPECT_EQ(wxS("/Kept/As typed"), Fields());
}

TEST_F(NameGeneratorWindow, CandidatesAreKeptInTheConfigurationAndComeBackAtTheNextOpening)
{
    SetFields(wxS("Dr"), wxS(""), wxS("Watson"));
    Press(qbNameGeneratorWindow::ID_ADD);
    // The second press adds the same name again: candidates are not checked for duplicates.
    Press(qbNameGeneratorWindow::ID_ADD);
    SetFields(wxS("Mr|Mrs"), wxS(""), wxS("Hudson"));
    Press(qbNameGeneratorWindow::ID_ADD);
    // The candidates are stored as one string joined by bars, and a bar inside a name is written
    // as it is. Three candidates are in the list at this point.
    EXPECT_EQ(wxS("Dr Watson|Dr Watson|Mr|Mrs Hudson"),
              tsProjectManager::Get()->ReadConfigString("Names/UserNames", wxString()));

    // With none selected Delete is offered and does nothing.
    m_window->GetCandidates()->SetSelection(wxNOT_FOUND);
    EXPECT_TRUE(Enabled(qbNameGeneratorWindow::ID_DELETE));
    Press(qbNameGeneratorWindow::ID_DELETE);
    EXPECT_EQ(3u, m_window->GetCandidates()->GetCount());

    // A second dialog on the same configuration plays the part of the next opening, while the
    // first one still exists.
    auto again = std::make_unique<qbNameGeneratorDialog>(nullptr, &m_data, false);
    wxListBox* list = again->GetWindow()->GetCandidates();
    // Reading splits at each bar, so the third candidate comes back as two entries, "Mr" and "Mrs
    // Hudson", and three have become four.
    ASSERT_EQ(4u, list->GetCount());
    EXPECT_EQ(wxS("Mr"), list->GetString(2));
    EXPECT_EQ(wxS("Mrs Hudson"), list->GetString(3));
    list->SetSelection(0);
    // Built by hand because Press works on the first dialog's window.
    wxCommandEvent remove(wxEVT_BUTTON, qbNameGeneratorWindow::ID_DELETE);
    remove.SetEventObject(again->GetWindow()->FindWindow(qbNameGeneratorWindow::ID_DELETE));
    again->GetWindow()->FindWindow(qbNameGeneratorWindow::ID_DELETE)->GetEventHandler()->ProcessEvent(remove);
    // One of the two equal entries is left, so Delete takes away the selected entry and not each
    // one with that text. The configuration is updated at once, without closing the dialog.
    EXPECT_EQ(wxS("Dr Watson|Mr|Mrs Hudson"),
              tsProjectManager::Get()->ReadConfigString("Names/UserNames", wxString()));
    wxCommandEvent clear(wxEVT_BUTTON, qbNameGeneratorWindow::ID_CLEAR_ALL);
    clear.SetEventObject(again->GetWindow()->FindWindow(qbNameGeneratorWindow::ID_CLEAR_ALL));
    again->GetWindow()->FindWindow(qbNameGeneratorWindow::ID_CLEAR_ALL)->GetEventHandler()->ProcessEvent(clear);
    // The default differs from the expected empty string, so the result shows that an empty value
    // was stored and the key not merely removed.
    EXPECT_EQ(wxString(), tsProjectManager::Get()->ReadConfigString("Names/UserNames", wxS("not cleared")));
}
