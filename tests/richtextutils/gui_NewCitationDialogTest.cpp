// The Insert Citation dialog: a new citation by its short name or an entry from a database, the
// refusals of OK, the entry list that follows the chosen database and sorting by a column.
#include "richtextutils/bibliography/wxRichTextBibInfo.h"
#include "richtextutils/bibliography/wxRichTextBibliographyNewRefDialog.h"

#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include <memory>

namespace {

using quobe::test::WaitFor;

// Fills three fields by name. The type is "Book" in each entry built here, so a result taken from
// a database can be told from a new citation, which comes out as "Article".
wxRichTextBibRef Entry(const wxString& shortName, const wxString& title)
{
    wxRichTextBibRef entry;
    entry.SetFieldString("Short name", shortName);
    entry.SetFieldString("Type", "Book");
    entry.SetFieldString("Title", title);
    return entry;
}

// A database of the entries whose template describes the short name and the title.
wxRichTextBibRefDB Database(const wxString& name, const std::vector<wxRichTextBibRef>& entries)
{
    wxRichTextBibRefDB database;
    database.SetName(name);
    // The order of the template fields is the order of the list's columns: "Short name" is column
    // 0 and "Title" column 1, and the tests index by these. "Type" stays out of the template, so
    // the entries hold it without a column showing it.
    database.GetTemplate().AddField("Short name", wxString(), wxString());
    database.GetTemplate().AddField("Title", wxString(), wxString());
    for (const wxRichTextBibRef& entry : entries)
        database.Append(entry);
    return database;
}

// Holds the one dialog of a test. The dialog is not run modally: the tests set its controls, send
// it the events a user would cause and ask it directly for its refusal or its result.
class NewCitationDialogTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // The help topic is static and outlives the dialog, so the topic set by one test would
        // otherwise leave Help enabled in the next.
        wxRichTextBibliographyNewRefDialog::SetHelpId(-1);
        if (m_dialog)
            m_dialog->Destroy();
        // Destroy() on a top-level window only queues the deletion. Waiting until the list of
        // top-level windows is empty keeps this dialog from reaching into the next test.
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }
    // The settings have to be set before TransferDataToWindow(), which fills the controls from
    // them. The dialog works on the caller's object, not on a copy: sorting reorders the database
    // inside it. Call this once per test, as a second call would overwrite the pointer that
    // TearDown() destroys.
    wxRichTextBibliographyNewRefDialog& Open(wxRichTextBibInfo* settings)
    {
        m_dialog = new wxRichTextBibliographyNewRefDialog(nullptr);
        m_dialog->SetBibInfo(settings);
        m_dialog->TransferDataToWindow();
        return *m_dialog;
    }
    // Asks the dialog's update handlers by sending the event wxWidgets itself sends when idle, so
    // the answer reflects the state at this moment without waiting for idle time. The control's
    // own enabled flag is not read.
    bool Enabled(int id)
    {
        wxUpdateUIEvent update(id);
        update.SetEventObject(m_dialog);
        m_dialog->GetEventHandler()->ProcessEvent(update);
        return update.GetEnabled();
    }
    void ChooseDatabaseMode()
    {
        // SetValue() on a radio button sends no event, so both buttons are set by hand and the
        // dialog has to read them when it is next asked.
        m_dialog->GetNewCitationButton()->SetValue(false);
        m_dialog->GetFromDatabaseButton()->SetValue(true);
    }
    void ChooseDatabase(int index)
    {
        // Selecting in code does not announce itself, so the choice event is built and sent as
        // well. It goes to the choice control and, being a command event, travels up to the dialog
        // if not handled there.
        m_dialog->GetDatabaseChoice()->SetSelection(index);
        wxCommandEvent chosen(wxEVT_CHOICE, wxRichTextBibliographyNewRefDialog::ID_DATABASES);
        chosen.SetInt(index);
        chosen.SetEventObject(m_dialog->GetDatabaseChoice());
        m_dialog->GetDatabaseChoice()->GetEventHandler()->ProcessEvent(chosen);
    }
    static std::vector<wxString> Columns(wxListCtrl* list)
    {
        std::vector<wxString> names;
        for (int i = 0; i < list->GetColumnCount(); ++i) {
            wxListItem column;
            // The mask tells GetColumn() which parts to fetch; without it the heading text would
            // not be filled in.
            column.SetMask(wxLIST_MASK_TEXT);
            list->GetColumn(i, column);
            names.push_back(column.GetText());
        }
        return names;
    }

    wxRichTextBibliographyNewRefDialog* m_dialog = nullptr;
};

} // namespace

TEST_F(NewCitationDialogTest, ANewCitationGivesItsTypeAndTheShortNameAsTyped)
{
    wxRichTextBibInfo settings;
    settings.EnsureInternalDatabase();
    wxRichTextBibliographyNewRefDialog& dialog = Open(&settings);
    EXPECT_EQ("Insert Citation", dialog.GetTitle());
    EXPECT_EQ(10000, dialog.GetId());
    EXPECT_TRUE(dialog.GetNewCitationButton()->GetValue());
    EXPECT_TRUE(Enabled(wxRichTextBibliographyNewRefDialog::ID_SHORT_NAME));
    EXPECT_FALSE(Enabled(wxRichTextBibliographyNewRefDialog::ID_DATABASES));
    // GetRefusal() returns the message that stands against OK; an empty string means that OK may
    // go on.
    EXPECT_EQ("Please enter a short, unique name.", dialog.GetRefusal());

    // Only emptiness is refused: blanks are kept as typed.
    dialog.GetShortNameCtrl()->ChangeValue(" Harlow 1998");
    EXPECT_EQ("", dialog.GetRefusal());
    // The caller owns the returned properties, hence the unique_ptr.
    std::unique_ptr<wxRichTextProperties> result(dialog.GetProperties());
    ASSERT_EQ(2u, result->GetCount());
    EXPECT_EQ("Article", result->GetPropertyString("Type"));
    EXPECT_EQ(" Harlow 1998", result->GetPropertyString("Short name"));
}

TEST_F(NewCitationDialogTest, AnEntryChosenFromADatabaseGivesItsOwnFields)
{
    wxRichTextBibInfo settings;
    // The entries are deliberately not in alphabetical order, so finding Harlow1998 in row 1 shows
    // that the list keeps the order of the database.
    settings.AddDatabase(Database("Internal Database", {Entry("Okafor2011", "Rivers"), Entry("Harlow1998", "Gardens")}));
    wxRichTextBibRefDB bare;
    bare.SetName("Bare");
    settings.AddDatabase(bare);
    wxRichTextBibliographyNewRefDialog& dialog = Open(&settings);
    ASSERT_EQ(2u, dialog.GetDatabaseChoice()->GetCount());
    EXPECT_EQ(0, dialog.GetDatabaseChoice()->GetSelection());
    EXPECT_TRUE(Enabled(wxRichTextBibliographyNewRefDialog::ID_FROM_DATABASE));
    ChooseDatabaseMode();
    EXPECT_TRUE(Enabled(wxRichTextBibliographyNewRefDialog::ID_ENTRIES));
    EXPECT_FALSE(Enabled(wxRichTextBibliographyNewRefDialog::ID_SHORT_NAME));

    wxRichTextBibliographyEditorCtrl* list = dialog.GetEntryList();
    EXPECT_EQ((std::vector<wxString>{"Short name", "Title"}), Columns(list));
    ASSERT_EQ(2, list->GetItemCount());
    EXPECT_EQ("Harlow1998", list->GetItemText(1, 0));
    EXPECT_EQ("Gardens", list->GetItemText(1, 1));
    // The text callback is called directly with positions the list would not ask for: there are
    // two rows, 0 and 1, and two columns, 0 and 1.
    EXPECT_EQ("", list->OnGetItemText(5, 0)) << "a row beyond the entries is empty";
    EXPECT_EQ("", list->OnGetItemText(0, 2)) << "a column beyond the fields is empty";
    EXPECT_EQ("Please select an item.", dialog.GetRefusal());

    list->SetItemState(1, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    EXPECT_EQ("", dialog.GetRefusal());
    std::unique_ptr<wxRichTextProperties> result(dialog.GetProperties());
    // Row 1 of the list has to lead to item 1 of the chosen database, with its fields unchanged.
    EXPECT_TRUE(*result == settings.GetDatabase(0)->GetItem(1)->GetFields());
    EXPECT_EQ("Book", result->GetPropertyString("Type")) << "the entry's own type, not the new citation's";

    // A database whose template describes no field shows no columns and no rows to pick.
    ChooseDatabase(1);
    // Row 1 was selected in the previous database; after the switch that selection must no longer
    // count, so OK is refused again.
    EXPECT_TRUE(Columns(list).empty());
    EXPECT_EQ(0, list->GetItemCount());
    EXPECT_EQ("Please select an item.", dialog.GetRefusal());
}

TEST_F(NewCitationDialogTest, AColumnSortsTheProjectsOwnDatabase)
{
    wxRichTextBibInfo settings;
    settings.AddDatabase(Database("Internal Database", {Entry("Okafor2011", "Rivers"), Entry("Harlow1998", "Gardens")}));
    wxRichTextBibliographyNewRefDialog& dialog = Open(&settings);
    // The list has columns 0 and 1, so column 5 must leave the order alone. Column 0 then puts
    // Harlow1998 before Okafor2011, both in the settings and in the list.
    dialog.SortByColumn(5);
    EXPECT_EQ("Okafor2011", settings.GetDatabase(0)->GetItem(0)->GetFieldString("Short name"));
    dialog.SortByColumn(0);
    EXPECT_EQ("Harlow1998", settings.GetDatabase(0)->GetItem(0)->GetFieldString("Short name"));
    EXPECT_EQ("Harlow1998", dialog.GetEntryList()->GetItemText(0, 0));
}

TEST_F(NewCitationDialogTest, WithoutDatabasesOnlyANewCitationAndHelpOnlyWithATopic)
{
    wxRichTextBibInfo settings;
    wxRichTextBibliographyNewRefDialog& dialog = Open(&settings);
    EXPECT_FALSE(Enabled(wxRichTextBibliographyNewRefDialog::ID_FROM_DATABASE));
    EXPECT_EQ(0u, dialog.GetDatabaseChoice()->GetCount());
    EXPECT_EQ(0, dialog.GetEntryList()->GetColumnCount());
    EXPECT_FALSE(Enabled(wxID_HELP));
    // The topic is set while the dialog is already open, so its update handler has to look the
    // topic up each time it is asked.
    wxRichTextBibliographyNewRefDialog::SetHelpId(1253);
    EXPECT_TRUE(Enabled(wxID_HELP));
}
