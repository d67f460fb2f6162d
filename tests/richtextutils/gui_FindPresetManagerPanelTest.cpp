// The preset manager panel: the libraries it lists and the one it shows, the enabling rules, moving
// and sorting presets, and the one-time label and page the next refresh honours.
#include "richtextutils/wxRichTextAdvancedFindPresetManagerPanel.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLists.h"

#include "support/FindPresetTestSource.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/notebook.h>

namespace {

using quobe::test::WaitFor;
using Panel = wxRichTextAdvancedFindPresetManagerPanel;
using Library = wxRichTextAdvancedFindPresetLibrary;

// Counts the saves the panel asks for.
class SavingSource : public quobe::test::FindPresetTestSource
{
public:
    SavingSource() : FindPresetTestSource(true) {}
    // Only collection 1, the project one, can become read-only. Collection 0 stays writable, so
    // one panel can show both cases.
    bool IsReadOnly(int collection) const override { return collection == 1 && m_projectReadOnly; }
    // Keeps the collection numbers in the order of the calls, repeats included, so a test sees
    // which collection was saved and how often.
    bool SaveCollection(int collection) override
    {
        m_saved.push_back(collection);
        return true;
    }
    bool m_projectReadOnly = false;
    std::vector<int> m_saved;
};

wxRichTextAdvancedFindPreset Named(const wxString& name)
{
    wxRichTextAdvancedFindPreset preset;
    preset.SetName(name);
    return preset;
}

// Events go straight to the panel's handler instead of through real mouse clicks, so their effect
// can be read as soon as the helper returns.
class FindPresetManagerPanelTest : public testing::Test
{
protected:
    FindPresetManagerPanelTest()
    {
        Library basic("Basic");
        // The names are in no sorted order and mix capitals with small letters. Sorting by case
        // gives Beta, Gamma, alpha, while ignoring case would give alpha, Beta, Gamma, so the sort
        // test can tell the two apart.
        for (const char* name : {"Gamma", "alpha", "Beta"})
            basic.GetPresets().Add(Named(name));
        basic.GetExceptions().Add(wxRichTextAdvancedFindException("Gamma", "gg", false, false));
        m_source.m_global.Add(basic);
        m_source.m_project.Add(Library("Spelling"));
    }
    void TearDown() override
    {
        // The frame is null if a test never called Open.
        if (m_frame)
            m_frame->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }
    // The source and the read-only state are in place before TransferDataToWindow fills the lists.
    // A second call overwrites m_frame and m_panel, so the earlier frame must be destroyed first.
    Panel& Open(bool readOnly = false)
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "presets");
        m_panel = new Panel(m_frame);
        m_panel->SetSource(&m_source);
        m_panel->SetReadOnly(readOnly);
        m_panel->TransferDataToWindow();
        return *m_panel;
    }
    // Asks the panel the way wxWidgets does when it refreshes controls. A new update event starts
    // as not enabled, so an id that no handler answers reads as disabled.
    bool Enabled(int id)
    {
        wxUpdateUIEvent update(id);
        update.SetEventObject(m_panel);
        m_panel->GetEventHandler()->ProcessEvent(update);
        return update.GetEnabled();
    }
    // Bypasses the button itself, so the command arrives even where the button would be greyed.
    // Tests use this to show that the handlers keep the rules too.
    void Click(int id)
    {
        wxCommandEvent click(wxEVT_BUTTON, id);
        m_panel->GetEventHandler()->ProcessEvent(click);
    }
    // SetSelection alone sends no event and the panel would go on showing the old library, so the
    // selection event follows by hand.
    void SelectLibrary(int position)
    {
        m_panel->GetLibraryList()->SetSelection(position);
        wxCommandEvent selected(wxEVT_LISTBOX, Panel::ID_PRESET_MANAGER_LIBRARIES);
        selected.SetInt(position);
        m_panel->GetEventHandler()->ProcessEvent(selected);
    }
    // Reads the stored order from the source rather than from the list box. It needs at least one
    // global library.
    std::vector<wxString> Presets() const
    {
        std::vector<wxString> names;
        for (const auto& preset : m_source.m_global[0]->GetPresets())
            names.push_back(preset->GetName());
        return names;
    }

    SavingSource m_source;
    wxFrame* m_frame = nullptr;
    Panel* m_panel = nullptr;
};

TEST_F(FindPresetManagerPanelTest, ListsEveryLibraryAndShowsTheSelectedOnesPresetsAndExceptions)
{
    Panel& panel = Open();
    ASSERT_EQ(2u, panel.GetLibraryList()->GetCount());
    EXPECT_EQ("Global/Basic", panel.GetLibraryList()->GetString(0));
    EXPECT_EQ("Project/Spelling", panel.GetLibraryList()->GetString(1));
    // With no library asked for, the first one in the list is shown.
    EXPECT_EQ(m_source.m_global[0], panel.GetCurrentLibrary());
    ASSERT_EQ(3u, panel.GetPresetList()->GetItemCount());
    // Each preset's row is its description in HTML.
    EXPECT_EQ(m_source.m_global[0]->GetPresets()[1]->GetHTMLDescription(false), panel.GetPresetList()->OnGetItem(1));
    EXPECT_TRUE(panel.GetPresetList()->OnGetItem(1).Contains("alpha"));
    // An exception's row names its preset and gives its text below.
    ASSERT_EQ(1u, panel.GetExceptionList()->GetItemCount());
    const wxString row = panel.GetExceptionList()->OnGetItem(0);
    EXPECT_TRUE(row.Contains("Gamma") && row.Contains("gg") && row.Find("Gamma") < row.Find("gg")) << row;
    // Filling the list selects no preset.
    EXPECT_EQ(nullptr, panel.GetSelectedPreset());

    SelectLibrary(1);
    EXPECT_EQ(m_source.m_project[0], panel.GetCurrentLibrary());
    EXPECT_EQ(0u, panel.GetPresetList()->GetItemCount());
    EXPECT_EQ(0u, panel.GetExceptionList()->GetItemCount());
    // Looking at another library is not a change.
    EXPECT_FALSE(panel.IsModified());
}

TEST_F(FindPresetManagerPanelTest, MovingAndSortingPresetsSaveTheCategoryAndMarkThePanel)
{
    Panel& panel = Open();
    panel.GetPresetList()->SetSelection(0);
    // The preset at position 0 has nothing above it, so it can only go down.
    EXPECT_FALSE(Enabled(Panel::ID_PRESET_MANAGER_PRESET_UP));
    EXPECT_TRUE(Enabled(Panel::ID_PRESET_MANAGER_PRESET_DOWN));
    Click(Panel::ID_PRESET_MANAGER_PRESET_DOWN);
    EXPECT_EQ((std::vector<wxString>{"alpha", "Gamma", "Beta"}), Presets());
    // The selection travels with the moved preset, from 0 to 1, so repeated clicks keep moving the
    // same one.
    EXPECT_EQ(1, panel.GetPresetList()->GetSelection());
    EXPECT_EQ("Gamma", panel.GetSelectedPreset()->GetName());
    EXPECT_TRUE(panel.IsModified());
    // One move asks for one save, of collection 0, where the library lives.
    EXPECT_EQ((std::vector<int>{0}), m_source.m_saved);

    panel.GetPresetList()->SetSelection(2);
    EXPECT_FALSE(Enabled(Panel::ID_PRESET_MANAGER_PRESET_DOWN));
    // Beta is last, at position 2. The click is delivered although the button is disabled, and the
    // order must stay as it was.
    Click(Panel::ID_PRESET_MANAGER_PRESET_DOWN);
    EXPECT_EQ((std::vector<wxString>{"alpha", "Gamma", "Beta"}), Presets());
    // Beta changes places with Gamma, from position 2 to 1.
    Click(Panel::ID_PRESET_MANAGER_PRESET_UP);
    EXPECT_EQ((std::vector<wxString>{"alpha", "Beta", "Gamma"}), Presets());

    // Case counts: capitals first. The selected position stays, showing whatever is there now.
    panel.GetPresetList()->SetSelection(0);
    Click(Panel::ID_PRESET_MANAGER_SORT_PRESETS);
    EXPECT_EQ((std::vector<wxString>{"Beta", "Gamma", "alpha"}), Presets());
    EXPECT_EQ(0, panel.GetPresetList()->GetSelection());
    EXPECT_TRUE(panel.GetPresetList()->OnGetItem(0).Contains("Beta"));
}

TEST_F(FindPresetManagerPanelTest, ReadOnlyPanelsAndCategoriesDisableEditingButNotExport)
{
    Open(true);
    // The middle one of three presets could move either way, so a disabled Up button here comes
    // from the read-only state and not from the position.
    m_panel->GetPresetList()->SetSelection(1);
    for (int id : {Panel::ID_PRESET_MANAGER_ADD_LIBRARY, Panel::ID_PRESET_MANAGER_DELETE_LIBRARY,
                   Panel::ID_PRESET_MANAGER_RENAME_LIBRARY, Panel::ID_PRESET_MANAGER_IMPORT,
                   Panel::ID_PRESET_MANAGER_ADD_PRESET, Panel::ID_PRESET_MANAGER_EDIT_PRESET,
                   Panel::ID_PRESET_MANAGER_DELETE_PRESET, Panel::ID_PRESET_MANAGER_PRESET_UP,
                   Panel::ID_PRESET_MANAGER_SORT_PRESETS, Panel::ID_PRESET_MANAGER_CLEAR_PRESETS,
                   Panel::ID_PRESET_MANAGER_SORT_EXCEPTIONS})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(Panel::ID_PRESET_MANAGER_EXPORT));
    // Even a command that reaches the handler leaves the order alone.
    Click(Panel::ID_PRESET_MANAGER_PRESET_UP);
    EXPECT_EQ((std::vector<wxString>{"Gamma", "alpha", "Beta"}), Presets());
    // TearDown knows only the latest frame, so this one is destroyed before Open replaces the
    // pointer.
    m_frame->Destroy();

    // This time the panel is writable and the project collection is not.
    m_source.m_projectReadOnly = true;
    Open();
    SelectLibrary(1);
    // Adding a library stays possible while the read-only one is selected; changing that library
    // does not.
    EXPECT_TRUE(Enabled(Panel::ID_PRESET_MANAGER_ADD_LIBRARY));
    EXPECT_FALSE(Enabled(Panel::ID_PRESET_MANAGER_ADD_PRESET));
    EXPECT_FALSE(Enabled(Panel::ID_PRESET_MANAGER_RENAME_LIBRARY));
    // The rules follow the selection: back in the global collection, presets can be added again.
    SelectLibrary(0);
    EXPECT_TRUE(Enabled(Panel::ID_PRESET_MANAGER_ADD_PRESET));
}

TEST_F(FindPresetManagerPanelTest, AnEmptySourceLeavesOnlyAddImportAndClearEnabled)
{
    // Emptied before Open, so the panel never sees a library.
    m_source.m_global.Clear();
    m_source.m_project.Clear();
    Panel& panel = Open();
    EXPECT_EQ(0u, panel.GetLibraryList()->GetCount());
    EXPECT_EQ(nullptr, panel.GetCurrentLibrary());
    EXPECT_TRUE(Enabled(Panel::ID_PRESET_MANAGER_ADD_LIBRARY));
    EXPECT_TRUE(Enabled(Panel::ID_PRESET_MANAGER_IMPORT));
    EXPECT_TRUE(Enabled(Panel::ID_PRESET_MANAGER_CLEAR_PRESETS));
    EXPECT_FALSE(Enabled(Panel::ID_PRESET_MANAGER_EXPORT));
    EXPECT_FALSE(Enabled(Panel::ID_PRESET_MANAGER_ADD_PRESET));
    // Nothing to clear: no question, no change.
    Click(Panel::ID_PRESET_MANAGER_CLEAR_PRESETS);
    EXPECT_FALSE(panel.IsModified());
}

TEST_F(FindPresetManagerPanelTest, TheLabelAndThePageToShowServeTheNextRefreshOnly)
{
    // Both settings are static and are made before the panel exists; its first refresh picks them
    // up. The label is matched without regard to case: project/SPELLING finds Project/Spelling.
    Panel::SetLibraryToSelect("project/SPELLING");
    Panel::SetShowExceptionsPage(true);
    Panel& panel = Open();
    EXPECT_EQ(m_source.m_project[0], panel.GetCurrentLibrary());
    EXPECT_EQ(1, panel.GetNotebook()->GetSelection());
    // Turned back by hand, so that page 1 could only return if the earlier request were still in
    // force. With the label used up as well, a null library leads to the first one.
    panel.GetNotebook()->SetSelection(0);
    panel.RefreshLibraries(nullptr);
    EXPECT_EQ(m_source.m_global[0], panel.GetCurrentLibrary());
    EXPECT_EQ(0, panel.GetNotebook()->GetSelection());

    // A label that matches nothing gives way to the library passed to the refresh.
    Panel::SetLibraryToSelect("Project/None such");
    panel.RefreshLibraries(m_source.m_project[0]);
    EXPECT_EQ(m_source.m_project[0], panel.GetCurrentLibrary());
}

} // namespace
