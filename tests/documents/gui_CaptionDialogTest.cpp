// The caption dialog's Edit button: greyed without an editor or categories; after an edit the
// categories are the edited ones, the chosen one follows the editor, and one that went gives way to
// the first left.
#include "documents/fields/qbCaptionDialog.h"

#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/combobox.h>

namespace {

using quobe::test::WaitFor;

class CaptionDialogTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // Destroy on a top-level window only marks it for deletion at idle time. The wait below
        // lets that happen, so that no dialog lives on into the next test.
        for (qbCaptionDialog* dialog : m_dialogs)
            dialog->Destroy();
        WaitFor([] { return wxTopLevelWindows.IsEmpty(); });
    }
    qbCaptionDialog& Open(const wxArrayString& categories, const wxString& category)
    {
        // The vector holds pointers, so a reference returned earlier stays valid when a second
        // dialog is opened.
        m_dialogs.push_back(new qbCaptionDialog(nullptr, categories, category));
        return *m_dialogs.back();
    }
    // Sends the button the update event that wxWidgets would otherwise send in idle time, and
    // reads the state the handlers asked for. A missing button also gives false.
    static bool EditEnabled(qbCaptionDialog& dialog)
    {
        wxButton* edit = nullptr;
        for (wxWindow* child : dialog.GetChildren())
            if (auto* button = wxDynamicCast(child, wxButton); button && button->GetLabel() == "&Edit")
                edit = button;
        if (!edit)
            return false;
        wxUpdateUIEvent update(edit->GetId());
        update.SetEventObject(edit);
        edit->GetEventHandler()->ProcessEvent(update);
        // If no handler has called Enable, the event says nothing about the state and the button
        // counts as usable.
        return !update.GetSetEnabled() || update.GetEnabled();
    }

    std::vector<qbCaptionDialog*> m_dialogs;
};

TEST_F(CaptionDialogTest, EditIsGreyedWithoutAnEditorOrCategories)
{
    qbCaptionDialog& plain = Open(wxSplit("Figure,Table", ','), "Table");
    // Here the categories are there but the editor is not; the next dialog has it the other way
    // round. Only both together enable the button.
    EXPECT_FALSE(EditEnabled(plain));
    EXPECT_FALSE(plain.EditSequences());
    qbCaptionDialog& empty = Open(wxArrayString(), "");
    empty.SetSequenceEditor([](wxArrayString&, wxString&) { return true; });
    EXPECT_FALSE(EditEnabled(empty));
    plain.SetSequenceEditor([](wxArrayString&, wxString&) { return true; });
    EXPECT_TRUE(EditEnabled(plain));
}

TEST_F(CaptionDialogTest, TheCategoriesFollowTheEditedDefinitions)
{
    qbCaptionDialog& dialog = Open(wxSplit("Figure,Table", ','), "Table");
    wxString given;
    // The editor gets the list and the chosen category by reference and changes them in place; its
    // return value says whether the changes count.
    dialog.SetSequenceEditor([&](wxArrayString& categories, wxString& category) {
        given = category;
        categories = wxSplit("Figure,Table,Plate", ',');
        category = "Plate";
        return true;
    });
    ASSERT_TRUE(dialog.EditSequences());
    EXPECT_EQ("Table", given) << "the editor starts on the chosen category";
    EXPECT_EQ("Plate", dialog.GetCategory());
    EXPECT_TRUE(dialog.Validate()) << "a new category is known at once";

    // Cancelled: nothing changes.
    dialog.SetSequenceEditor([](wxArrayString& categories, wxString&) {
        // The list is emptied before the refusal, so the test would notice a dialog that took over
        // the changes without looking at the answer.
        categories.Clear();
        return false;
    });
    EXPECT_FALSE(dialog.EditSequences());
    EXPECT_EQ("Plate", dialog.GetCategory());

    // The chosen category deleted in the editor: the first one left is chosen.
    dialog.SetSequenceEditor([](wxArrayString& categories, wxString&) {
        // The category passed in is left at "Plate", which the new list no longer has, so the
        // choice falls to "Figure" and not back to the earlier "Table".
        categories = wxSplit("Figure,Table", ',');
        return true;
    });
    ASSERT_TRUE(dialog.EditSequences());
    EXPECT_EQ("Figure", dialog.GetCategory());
}

} // namespace
