// The media types editor on a small table: selecting shows an item and stores the one left,
// adding and deleting change table and list together, and closing stores the table in its file.

#include "ui/wxMimeTypeDbEditorDialog.h"

#include "foundation/wxMimeTypeDB.h"
#include "support/GuiTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/combobox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <vector>

namespace {

// Opens the editor on a table of three types. The dialog works on the fixture's own table through
// a pointer, so a test can change the fields and then read the result from m_table.
class MimeTypeEditorTest : public ::testing::Test
{
protected:
    MimeTypeEditorTest()
    {
        m_table.Add("mp3", "audio/mpeg", "Audio");
        m_table.Add("png", "image/png", "Image");
        m_table.Add("css", "text/css", "Source");
        m_dialog = new wxMimeTypeDbEditorDialog(&m_table, nullptr);
    }
    ~MimeTypeEditorTest() override { m_dialog->Destroy(); }

    // The controls are looked up by window id on each call, so a changed id shows up as a null
    // pointer here.
    wxListBox* List() const { return wxDynamicCast(m_dialog->FindWindow(10001), wxListBox); }
    wxTextCtrl* Type() const { return wxDynamicCast(m_dialog->FindWindow(10004), wxTextCtrl); }
    wxComboBox* Category() const { return wxDynamicCast(m_dialog->FindWindow(10005), wxComboBox); }

    std::vector<wxString> Rows() const
    {
        std::vector<wxString> rows;
        for (unsigned i = 0; i < List()->GetCount(); ++i)
            rows.push_back(List()->GetString(i));
        return rows;
    }

    void Choose(int row)
    {
        // SetSelection sends no event, so the one that a user's click would cause is made below.
        List()->SetSelection(row);
        wxCommandEvent event(wxEVT_LISTBOX, 10001);
        event.SetInt(row);
        event.SetEventObject(List());
        List()->GetEventHandler()->ProcessEvent(event);
    }

    wxMimeTypeDB m_table;
    wxMimeTypeDbEditorDialog* m_dialog = nullptr;
};

TEST_F(MimeTypeEditorTest, TheFirstItemIsShownAndAnEditIsKeptWhenAnotherIsChosen)
{
    ASSERT_NE(nullptr, List());
    EXPECT_EQ((std::vector<wxString>{"mp3", "png", "css"}), Rows());
    EXPECT_EQ(0, m_dialog->GetSelection());
    EXPECT_EQ("audio/mpeg", Type()->GetValue());
    EXPECT_EQ("Audio", Category()->GetValue());
    EXPECT_EQ(5u, Category()->GetCount());

    // ChangeValue sends no text event either, so the edit exists only in the field until choosing
    // row 2 stores it in item 0.
    Type()->ChangeValue("audio/mp3");
    Category()->SetValue("Sound");
    Choose(2);
    EXPECT_EQ("text/css", Type()->GetValue());
    EXPECT_EQ("audio/mp3", m_table.GetItem(0).GetMimeType());
    EXPECT_EQ("Sound", m_table.GetItem(0).GetCategory());
}

TEST_F(MimeTypeEditorTest, AddingAndDeletingChangeTheTableAndTheListTogether)
{
    // An empty extension is ignored, and the table keeps its three items.
    m_dialog->AddExtension("");
    EXPECT_EQ(3u, m_table.GetCount());
    m_dialog->AddExtension(".EPUB");
    // The extension is kept as typed, with its dot and capitals, and the new row is selected with
    // an empty type.
    EXPECT_EQ((std::vector<wxString>{"mp3", "png", "css", ".EPUB"}), Rows());
    EXPECT_EQ(3, m_dialog->GetSelection());
    EXPECT_EQ(3, List()->GetSelection());
    EXPECT_EQ("", Type()->GetValue());
    Type()->ChangeValue("application/epub+zip");

    // Leaving the new row stores the type just typed, which is checked after the deletion.
    Choose(1);
    m_dialog->DeleteSelected();
    EXPECT_EQ((std::vector<wxString>{"mp3", "css", ".EPUB"}), Rows());
    ASSERT_EQ(3u, m_table.GetCount());
    // With png gone, the new item has moved from index 3 to 2, and its type must have moved with
    // it.
    EXPECT_EQ("application/epub+zip", m_table.GetItem(2).GetMimeType());
    EXPECT_EQ(0, m_dialog->GetSelection());
    EXPECT_EQ("audio/mpeg", Type()->GetValue());

    for (int left = 3; left > 0; --left)
        m_dialog->DeleteSelected();
    EXPECT_EQ(0u, m_table.GetCount());
    EXPECT_EQ(-1, m_dialog->GetSelection());
    // One more deletion than there are items: with a selection of -1 it must change nothing.
    m_dialog->DeleteSelected();
    EXPECT_TRUE(Rows().empty());
}

TEST_F(MimeTypeEditorTest, ClosingStoresTheFieldsAndTheTableInItsFile)
{
    quobe::test::TempDir dir;
    // Has to be set before closing, because closing writes the table to this file.
    m_table.SetFileName(dir.File("mimetypes.dat"));
    Type()->ChangeValue("audio/mp3");
    wxCommandEvent close(wxEVT_BUTTON, wxID_CANCEL);
    m_dialog->GetEventHandler()->ProcessEvent(close);

    // A second table loaded from the file shows that the pending edit was written to disk, not
    // just kept in memory.
    wxMimeTypeDB stored;
    ASSERT_TRUE(stored.Load(dir.File("mimetypes.dat")));
    EXPECT_EQ("audio/mp3", stored.FindByExtension("mp3")->GetMimeType());
    EXPECT_EQ("Source", stored.FindByExtension("css")->GetCategory());
}

} // namespace
