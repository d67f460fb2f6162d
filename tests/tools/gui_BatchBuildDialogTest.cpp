// The batch compile dialog: which configurations it checks, which string tables it offers, and
// what it keeps of the user's choices.
#include "project/InMemoryProject.h"

#include "project/qbBuildConfiguration.h"
#include "tools/qbBatchBuildDialog.h"
#include "tools/qbQuobeScript.h"
#include "ui/wxStringTable.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>

namespace {

// Gives the project three configurations and two string tables and sets up a separate global
// collection. "Shared" is in both collections on purpose, so the tests can tell which one wins.
// The dialog works on m_settings, where the tests put the remembered choices and look for the new
// ones.
class BatchBuildDialogTest : public quobe::test::InMemoryProjectTest
{
protected:
    BatchBuildDialogTest()
    {
        for (const char* name : {"Epub", "Kindle", "Print"})
            m_project.GetProjectData().m_configurations.AddConfiguration(qbBuildConfiguration(name, ""));
        m_project.GetProjectData().m_stringTables.AddTable(wxStringTable("Readers"));
        m_project.GetProjectData().m_stringTables.AddTable(wxStringTable("Shared"));
        m_global.AddTable(wxStringTable("Shared"));
        m_global.AddTable(wxStringTable("Everyone"));
        SetScriptGlobalStringTables(&m_global);
    }
    // The script layer was given the address of m_global, so it is cleared here, before the member
    // is destroyed.
    ~BatchBuildDialogTest() override { SetScriptGlobalStringTables(nullptr); }

    std::vector<std::string> Checked(qbBatchBuildDialog& dialog)
    {
        std::vector<std::string> names;
        wxCheckListBox* list = dialog.GetConfigurationList();
        for (unsigned i = 0; i < list->GetCount(); ++i)
            if (list->IsChecked(i))
                names.push_back(list->GetString(i).utf8_string());
        return names;
    }

    template <typename Control> Control* Find(wxWindow& dialog, int id)
    {
        return wxDynamicCast(dialog.FindWindow(id), Control);
    }

    wxStringTables m_global;
    qbBatchBuildSettings m_settings;
};

} // namespace

TEST_F(BatchBuildDialogTest, TheRememberedConfigurationsAreCheckedAndNoneRememberedChecksAll)
{
    // The remembered names are separated by "|". An empty string checks all three configurations,
    // but names that match none, like "Gone|Also gone", check nothing instead of falling back to
    // all. "kindle" shows that case counts.
    const struct
    {
        const char* remembered;
        std::vector<std::string> checked;
    } cases[] = {
        {"", {"Epub", "Kindle", "Print"}},
        {"Kindle|Print", {"Kindle", "Print"}},
        {"Gone|Also gone", {}},
        {"kindle", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remembered);
        m_settings.m_rememberedConfigurations = c.remembered;
        qbBatchBuildDialog dialog(nullptr, &m_project, m_settings);
        dialog.TransferDataToWindow();
        EXPECT_EQ(c.checked, Checked(dialog));
    }
}

TEST_F(BatchBuildDialogTest, TablesOfBothKindsAreOfferedAndChoosingOneSetsItsKind)
{
    m_settings.m_applyData = true;
    m_settings.m_stringTableName = "Readers";
    m_settings.m_stringTableIsGlobal = false;
    m_settings.m_dataFilename = "/data/readers.txt";
    m_settings.m_variables = "NAME";
    m_settings.m_fieldSeparator = ";";
    qbBatchBuildDialog dialog(nullptr, &m_project, m_settings);
    dialog.TransferDataToWindow();
    wxComboBox* table = Find<wxComboBox>(dialog, 26910);
    wxChoice* kind = Find<wxChoice>(dialog, 26911);
    ASSERT_TRUE(table && kind);
    // Four tables exist, but "Shared" is offered once, which leaves three. The project's tables
    // come first, followed by the global ones not yet listed.
    ASSERT_EQ(3u, table->GetCount());
    EXPECT_EQ("Readers", table->GetString(0));
    EXPECT_EQ("Shared", table->GetString(1));
    EXPECT_EQ("Everyone", table->GetString(2));
    // Selection 1 stands for a project table and 0 for a global one, in line with
    // m_stringTableIsGlobal being false here.
    EXPECT_EQ(1, kind->GetSelection());

    const struct
    {
        const char* name;
        int kind;
    } choices[] = {{"Everyone", 0}, {"Shared", 1}, {"Readers", 1}};
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.name);
        // Starts from the opposite kind, so the expected value can only come from handling the
        // event. "Shared" ends as 1, so the project's table takes precedence over the global one
        // of the same name.
        kind->SetSelection(choice.kind == 0 ? 1 : 0);
        table->SetValue(choice.name);
        wxCommandEvent event(wxEVT_COMBOBOX, 26910);
        event.SetEventObject(table);
        table->GetEventHandler()->ProcessEvent(event);
        EXPECT_EQ(choice.kind, kind->GetSelection());
    }

    // What the user typed is kept in the settings when the dialog takes its values back.
    Find<wxTextCtrl>(dialog, 26909)->ChangeValue("NAME,TOWN");
    Find<wxTextCtrl>(dialog, 26913)->ChangeValue("%FILENAME%_%NAME%");
    Find<wxCheckBox>(dialog, 26906)->SetValue(false);
    table->SetValue("Everyone");
    kind->SetSelection(0);
    dialog.TransferDataFromWindow();
    EXPECT_EQ("NAME,TOWN", m_settings.m_variables);
    EXPECT_EQ("%FILENAME%_%NAME%", m_settings.m_bookFileNamePattern);
    EXPECT_FALSE(m_settings.m_applyData);
    EXPECT_EQ("Everyone", m_settings.m_stringTableName);
    EXPECT_TRUE(m_settings.m_stringTableIsGlobal);
    EXPECT_EQ("/data/readers.txt", m_settings.m_dataFilename);
}
