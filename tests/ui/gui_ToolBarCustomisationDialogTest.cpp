// The toolbar customisation dialog edits the registries in place and reports which toolbars changed
// and how; the tool list turns a tool on or off only through a click in its tick column.
#include "ui/wxToolBarCustomisationDialog.h"

#include "ui/wxCustomisableToolBar.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filesys.h>
#include <wx/image.h>

#include <memory>

namespace {

// A set with a single plain square, enough for a tool to have a picture. An empty ArtBitmapSet is
// used for a tool without one.
ArtBitmapSet Icons(int side)
{
    wxImage image(side, side);
    image.SetRGB(wxRect(0, 0, side, side), 40, 40, 200);
    ArtBitmapSet set;
    set.AddBitmap(wxBitmap(image));
    return set;
}

// Deleted at once: a list destroyed later would take the next dialog's tick pictures with it.
struct DialogDestroyer
{
    void operator()(wxDialog* dialog) const { delete dialog; }
};
using DialogPtr = std::unique_ptr<wxToolBarCustomisationDialog, DialogDestroyer>;

// OpenFile returns null if the file cannot be opened, and otherwise an object that the caller must
// delete. It also fails when no handler for the memory: scheme is registered, so a false result
// says something only beside checks that find a file.
bool MemoryFileExists(const wxString& name)
{
    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(fs.OpenFile(wxT("memory:") + name));
    return file != nullptr;
}

class ToolBarCustomisationDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The tests rely on these positions: rows 0 and 2 are tools, 1 is the separator and 3 the
        // search control. Only this toolbar allows labels and starts out shown.
        auto* main = new wxToolBarCustomisationInfo(wxT("Main Toolbar"));
        main->AddTool(1, wxT("Open project"), wxT("Open"), Icons(16));
        main->AddSeparator();
        main->AddTool(2, wxT("Compile"), wxT("Compile"), Icons(16));
        main->AddControl(3, wxT("Search"));
        main->SetLabelsAllowed(true);
        m_manager.AddInfo(main);
        auto* scrap = new wxToolBarCustomisationInfo(wxT("Text Scrap"));
        scrap->AddTool(10, wxT("Bold"), wxT("Bold"), Icons(16));
        // Has no icon on purpose, so that a test can check that no picture file is made for it.
        scrap->AddTool(11, wxT("Italic"), wxT("Italic"), ArtBitmapSet());
        scrap->SetEnabled(false);
        m_manager.AddInfo(scrap);
    }

    // The initial name is set between construction and Create, so that it is known when the
    // controls are filled. A null manager means the fixture's own. The check is an EXPECT because
    // ASSERT macros cannot be used in a function that returns a value.
    DialogPtr Open(const wxString& initial, wxToolBarCustomisationManager* manager = nullptr)
    {
        DialogPtr dialog(new wxToolBarCustomisationDialog);
        dialog->SetInitialToolBarName(initial);
        EXPECT_TRUE(dialog->Create(manager ? manager : &m_manager, nullptr));
        return dialog;
    }

    // SetValue sends no event, so the one a user's click would cause is built and processed by
    // hand. It reaches the handlers even if the box is disabled, which a real click would not.
    static void Click(wxCheckBox* box, bool value)
    {
        box->SetValue(value);
        wxCommandEvent event(wxEVT_CHECKBOX, box->GetId());
        event.SetEventObject(box);
        event.SetInt(value ? 1 : 0);
        box->GetEventHandler()->ProcessEvent(event);
    }

    // As with the check box, SetSelection is silent. The control already holds its new state when
    // the event arrives, as it would after a user's choice.
    static void Choose(wxChoice* choice, int index)
    {
        choice->SetSelection(index);
        wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
        event.SetEventObject(choice);
        event.SetInt(index);
        choice->GetEventHandler()->ProcessEvent(event);
    }

    // Enabling is normally refreshed in idle time through update-UI events. Sending them now, down
    // to the child windows, keeps IsEnabled from giving a stale answer.
    static bool LabelsBoxEnabled(wxToolBarCustomisationDialog& dialog)
    {
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        return dialog.GetShowLabelsBox()->IsEnabled();
    }

    wxToolBarCustomisationInfo* Main() { return m_manager.FindInfo(wxT("Main Toolbar")); }
    wxToolBarCustomisationInfo* Scrap() { return m_manager.FindInfo(wxT("Text Scrap")); }

    // Being a member, it outlives the dialogs that the test bodies hold as locals and that work on
    // it through a pointer.
    wxToolBarCustomisationManager m_manager;
};

TEST_F(ToolBarCustomisationDialogTest, OpensOnTheNamedToolbarOrElseTheFirst)
{
    const struct
    {
        const char* initial;
        int selected;
        bool shown;
        bool labels;
    } cases[] = {
        {"", 0, true, true},
        {"Text Scrap", 1, false, false},
        {"No Such Toolbar", 0, true, true},
    };
    for (const auto& c : cases) {
        DialogPtr dialog = Open(wxString::FromUTF8(c.initial));
        EXPECT_EQ(2u, dialog->GetToolBarChoice()->GetCount()) << c.initial;
        EXPECT_EQ(c.selected, dialog->GetToolBarChoice()->GetSelection()) << c.initial;
        EXPECT_EQ(c.shown, dialog->GetShowToolBarBox()->GetValue()) << c.initial;
        EXPECT_EQ(c.labels, LabelsBoxEnabled(*dialog)) << c.initial;
        // Separators and controls take up rows too, so the main toolbar has four rows for its two
        // tools.
        EXPECT_EQ(c.selected == 0 ? 4u : 2u, dialog->GetToolList()->GetItemCount()) << c.initial;
        EXPECT_TRUE(dialog->GetChangedToolBars().empty());
    }
    EXPECT_EQ(wxT("wxToolBarCustomisationDialog"),
              wxString(Open(wxString())->GetClassInfo()->GetClassName()));
}

TEST_F(ToolBarCustomisationDialogTest, ChangesGoToTheRegistryAtOnceAndAreReportedOncePerToolbar)
{
    DialogPtr dialog = Open(wxString());
    wxToolCheckListBox* list = dialog->GetToolList();

    // Shown state first, tools later: listed once, at its first change.
    Click(dialog->GetShowToolBarBox(), false);
    EXPECT_FALSE(Main()->GetEnabled());
    EXPECT_TRUE(list->ToggleRow(0));
    EXPECT_FALSE(Main()->GetItem(0)->GetEnabled());
    EXPECT_TRUE(list->ToggleRow(0));
    EXPECT_TRUE(Main()->GetItem(0)->GetEnabled()) << "ticked twice, as it was";
    // Separators and rows outside the list change nothing.
    EXPECT_FALSE(list->ToggleRow(1));
    EXPECT_FALSE(list->ToggleRow(4));
    EXPECT_FALSE(list->ToggleRow(-1));

    Choose(dialog->GetToolBarChoice(), 1);
    EXPECT_EQ(2u, list->GetItemCount());
    EXPECT_FALSE(dialog->GetShowToolBarBox()->GetValue());
    EXPECT_FALSE(LabelsBoxEnabled(*dialog));
    // A labels click on a toolbar without labels changes nothing.
    Click(dialog->GetShowLabelsBox(), true);
    // The box is disabled, but the helper delivers the event anyway, so this exercises the
    // handler's own refusal.
    EXPECT_FALSE(Scrap()->GetUsingLabels());
    Click(dialog->GetShowToolBarBox(), true);
    EXPECT_TRUE(Scrap()->GetEnabled());

    Choose(dialog->GetToolBarChoice(), 0);
    Click(dialog->GetShowLabelsBox(), true);
    EXPECT_TRUE(Main()->GetUsingLabels());

    const wxArrayString changed = dialog->GetChangedToolBars();
    // The order is that of first changes. The main toolbar was hidden first, and its labels change
    // after the second toolbar's change adds no further entry.
    ASSERT_EQ(2u, changed.size());
    EXPECT_EQ(wxT("Main Toolbar"), changed[0]);
    EXPECT_EQ(wxT("Text Scrap"), changed[1]);
    EXPECT_TRUE(dialog->ToolBarShownChanged(wxT("Main Toolbar")));
    // Still true although the tool was toggled back to its old state: the dialog records that a
    // change was made and does not compare the start with the end.
    EXPECT_TRUE(dialog->ToolBarToolsChanged(wxT("Main Toolbar")));
    EXPECT_TRUE(dialog->ToolBarLabelsChanged(wxT("Main Toolbar")));
    EXPECT_TRUE(dialog->ToolBarShownChanged(wxT("Text Scrap")));
    EXPECT_FALSE(dialog->ToolBarToolsChanged(wxT("Text Scrap")));
    EXPECT_FALSE(dialog->ToolBarLabelsChanged(wxT("Text Scrap")));
    EXPECT_FALSE(dialog->IsToolBarChanged(wxT("No Such Toolbar")));
}

TEST_F(ToolBarCustomisationDialogTest, OnlyAClickInTheTickColumnTogglesATool)
{
    DialogPtr dialog = Open(wxString());
    wxToolCheckListBox* list = dialog->GetToolList();
    dialog->Show();
    // Sends the press straight to the list, with a y of 2 so that it falls in the first row and
    // only x varies.
    auto click = [list](int x) {
        wxMouseEvent down(wxEVT_LEFT_DOWN);
        down.m_x = x;
        down.m_y = 2;
        down.SetEventObject(list);
        list->GetEventHandler()->ProcessEvent(down);
    };
    // 25 is the first position outside the tick column and 24 the last inside it. The miss goes
    // first, while the tool is still on and nothing has been recorded, so a wrong toggle would
    // show.
    click(25);
    EXPECT_TRUE(Main()->GetItem(0)->GetEnabled());
    EXPECT_FALSE(dialog->IsToolBarChanged(0));
    click(24);
    EXPECT_FALSE(Main()->GetItem(0)->GetEnabled());
    EXPECT_TRUE(dialog->ToolBarToolsChanged(0));
    EXPECT_FALSE(dialog->ToolBarShownChanged(0));
}

TEST_F(ToolBarCustomisationDialogTest, RowsShowTheTickTheIconAndTheName)
{
    DialogPtr dialog = Open(wxString());
    wxToolCheckListBox* list = dialog->GetToolList();
    // The space becomes an underscore and .png is added. The rows' HTML refers to the picture by
    // this same name.
    EXPECT_EQ(wxT("Open_project.png"), wxToolCheckListBox::GetImageName(wxT("Open project")));
    EXPECT_TRUE(MemoryFileExists(wxT("Open_project.png")));
    EXPECT_TRUE(MemoryFileExists(wxT("checked.png")));
    EXPECT_TRUE(MemoryFileExists(wxT("unchecked.png")));
    // Never narrower or lower than 32 pixels, though every picture is 16 pixels.
    EXPECT_GE(list->GetIconCellSize().x, 32);
    EXPECT_GE(list->GetIconCellSize().y, 32);

    // The rows' HTML, through the list's own drawing of them.
    struct Probe : wxToolCheckListBox
    {
        // OnGetItem cannot be called from outside the list's class. Naming it through a derived
        // class makes it accessible, and the resulting member pointer can then be applied to a
        // list that is not a Probe.
        static wxString Row(wxToolCheckListBox* box, size_t n) { return (box->*(&Probe::OnGetItem))(n); }
    };
    const wxString tool = Probe::Row(list, 0);
    EXPECT_NE(wxNOT_FOUND, tool.Find(wxT("memory:checked.png")));
    EXPECT_NE(wxNOT_FOUND, tool.Find(wxT("memory:Open_project.png")));
    EXPECT_NE(wxNOT_FOUND, tool.Find(wxT("Open project")));
    EXPECT_NE(wxNOT_FOUND, Probe::Row(list, 1).Find(wxT("<hr>")));
    // Row 2 starts ticked, so one toggle must switch its picture to the unticked one.
    list->ToggleRow(2);
    EXPECT_NE(wxNOT_FOUND, Probe::Row(list, 2).Find(wxT("memory:unchecked.png")));
    // The search field has no picture: no image in its row.
    EXPECT_EQ(wxNOT_FOUND, Probe::Row(list, 3).Find(wxT("memory:Search")));

    // Another toolbar: the first one's pictures go.
    Choose(dialog->GetToolBarChoice(), 1);
    EXPECT_FALSE(MemoryFileExists(wxT("Open_project.png")));
    EXPECT_TRUE(MemoryFileExists(wxT("Bold.png")));
    EXPECT_FALSE(MemoryFileExists(wxT("Italic.png")));
    // Deletes the dialog here and now, so the checks that follow see what is left once the list is
    // gone.
    dialog.reset();
    EXPECT_FALSE(MemoryFileExists(wxT("Bold.png")));
    EXPECT_FALSE(MemoryFileExists(wxT("checked.png")));
}

TEST_F(ToolBarCustomisationDialogTest, NoRegistriesLeavesEverythingEmpty)
{
    wxToolBarCustomisationManager empty;
    // The name asked for exists in the fixture's manager but not in this one, so there is nothing
    // to fall back on either.
    DialogPtr dialog = Open(wxT("Main Toolbar"), &empty);
    EXPECT_TRUE(dialog->GetToolBarChoice()->IsEmpty());
    EXPECT_EQ(0u, dialog->GetToolList()->GetItemCount());
    EXPECT_FALSE(dialog->GetShowToolBarBox()->GetValue());
    EXPECT_FALSE(dialog->GetShowLabelsBox()->GetValue());
    EXPECT_FALSE(LabelsBoxEnabled(*dialog));
    // With no toolbar selected the handler has nothing to change, and the click must not be
    // recorded as a change.
    Click(dialog->GetShowToolBarBox(), true);
    EXPECT_TRUE(dialog->GetChangedToolBars().empty());
}

} // namespace
