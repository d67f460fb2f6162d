#include "support/TestSupport.h"
#include "tools/wxEditorCommands.h"

#include <gtest/gtest.h>

#include <wx/ffile.h>
#include <wx/menu.h>
#include <wx/utils.h>

namespace {

// Runs programs for real; the pop-up menu is replaced by one that records its labels and is
// dismissed.
class RealManager : public wxEditorCommandManager
{
public:
    bool ShowNoCommandMessage(const wxString&) override { return false; }
    void PopupCommandMenu(wxWindow*, wxMenu* menu) override
    {
        for (size_t i = 0; i < menu->GetMenuItemCount(); ++i)
            m_offered.Add(menu->FindItemByPosition(i)->GetItemLabelText());
    }
    wxArrayString m_offered;
};

// A viewer that writes each argument it gets on a line of its own.
wxString WriteFakeViewer(const quobe::test::TempDir& folder, const wxString& record)
{
    const wxString script = folder.File("viewer.sh");
    wxFFile file(script, "w");
    file.Write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record + ".tmp'\nmv '" +
               record + ".tmp' '" + record + "'\n");
    file.Close();
    wxExecute(wxString("chmod +x ") + script, wxEXEC_SYNC);
    return script;
}

TEST(EditorCommandRunTest, AFakeViewerGetsTheFileAsOneArgument)
{
    quobe::test::TempDir folder;
    const wxString record = folder.File("arguments.txt");
    const wxString viewer = WriteFakeViewer(folder, record);
    RealManager manager;
    wxEditorCommands type("Epub files", "", "epub", wxEDITOR_MEDIA_EBOOK);
    type.AddViewer(wxEditorCommand("Fake", "'" + viewer + "' --flag", true, wxEDITOR_COMMAND_TYPE_PROGRAM));
    manager.AddFileType(type);
    const wxString book = folder.File("my book $HOME \"x\" -v.epub");
    wxFFile(book, "w").Write("x");
    ASSERT_TRUE(manager.ViewFile(book, "epub", "", wxEDITOR_FIND_BY_EXTENSION));
    // The viewer runs on its own; its record appears once it has finished.
    const wxDateTime deadline = wxDateTime::UNow() + wxTimeSpan::Seconds(20);
    while (!wxFileExists(record) && wxDateTime::UNow() < deadline)
        wxMilliSleep(20);
    ASSERT_TRUE(wxFileExists(record));
    wxFFile got(record);
    wxString text;
    got.ReadAll(&text);
    EXPECT_EQ("--flag\n" + book + "\n", text);

    // With two viewers the menu offers both; dismissing it runs nothing.
    wxRemoveFile(record);
    manager.GetFileType(0)->AddViewer(
        wxEditorCommand("Other", "'" + viewer + "'", true, wxEDITOR_COMMAND_TYPE_PROGRAM));
    EXPECT_FALSE(manager.ChooseAndRunCommand(nullptr, book, "Epub files", false));
    ASSERT_EQ(2u, manager.m_offered.size());
    EXPECT_EQ("Fake", manager.m_offered[0]);
    EXPECT_EQ("Other", manager.m_offered[1]);
    wxMilliSleep(200);
    EXPECT_FALSE(wxFileExists(record));
}

} // namespace
