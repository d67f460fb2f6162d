/*
 * Drives the tag editor by control id: tags move between the list of available ones (10001) and
 * the list of chosen ones (10004), and tag types can be deleted from the manager. The first group
 * of tests presses buttons on a dialog it built itself, while the second goes through EditTags and
 * answers the modal dialog from a ModalDriver step. Deletions reach the manager at once, so they
 * are reported separately from the tags.
 */
#include "framework/wxTagEditorDialog.h"

#include "framework/wxTagManager.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>

#include <initializer_list>

using namespace quobe::test;

namespace {

wxArrayString Strings(std::initializer_list<const wchar_t*> items)
{
    wxArrayString strings;
    for (const wchar_t* item : items)
        strings.Add(item);
    return strings;
}

// Runs the handler before returning. The id must belong to a child of the dialog, as the result of
// FindWindow is used unchecked.
void Press(wxDialog& dialog, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    dialog.FindWindow(id)->GetEventHandler()->ProcessEvent(event);
}

wxListBox* List(wxDialog& dialog, int id)
{
    return wxDynamicCast(dialog.FindWindow(id), wxListBox);
}

TEST(TagEditorDialog, MovesTagsBetweenTheListsAndConfirmsWithOk)
{
    wxTagManager manager;
    AddDefaultTagTypes(manager);
    wxArrayString tags;
    tags.Add(wxT("Todo"));
    wxTagEditorDialog dialog(tags, &manager, nullptr);
    EXPECT_EQ(10000, dialog.GetId());
    EXPECT_EQ(wxT("Tag Editor"), dialog.GetTitle());
    ASSERT_NE(nullptr, List(dialog, 10001));
    ASSERT_NE(nullptr, List(dialog, 10004));
    EXPECT_EQ(Strings({wxT("Important"), wxT("Later")}), List(dialog, 10001)->GetStrings());
    EXPECT_EQ(tags, List(dialog, 10004)->GetStrings());

    List(dialog, 10001)->SetSelection(1);
    Press(dialog, 10006);
    List(dialog, 10004)->SetSelection(0);
    Press(dialog, 10007);
    EXPECT_EQ(Strings({wxT("Later")}), dialog.GetTags());
    EXPECT_EQ(Strings({wxT("Important"), wxT("Todo")}), List(dialog, 10001)->GetStrings());
    EXPECT_FALSE(dialog.GetTagTypesChanged());

    ModalDriver driver({[&] {
        if (!dialog.IsModal())
            return false;
        ClickLater(&dialog, wxID_OK);
        return true;
    }});
    EXPECT_EQ(5100, dialog.ShowModal());
    EXPECT_EQ(Strings({wxT("Later")}), dialog.GetTags());
}

TEST(TagEditorDialog, DeletingATagTypeIsReportedAsChanged)
{
    wxTagManager manager;
    AddDefaultTagTypes(manager);
    wxTagEditorDialog dialog(wxArrayString(), &manager, nullptr);
    // No tags are chosen, so all three default types are available; deleting entry 0, Important,
    // leaves two.
    List(dialog, 10001)->SetSelection(0);
    Press(dialog, 10003);
    EXPECT_TRUE(dialog.GetTagTypesChanged());
    EXPECT_EQ(wxNOT_FOUND, manager.FindTagType(wxT("Important")));
    EXPECT_EQ(2u, List(dialog, 10001)->GetCount());
}

TEST(TagEditorDialog, NothingSelectedChangesNothing)
{
    wxTagManager manager;
    AddDefaultTagTypes(manager);
    wxArrayString tags;
    tags.Add(wxT("Todo"));
    wxTagEditorDialog dialog(tags, &manager, nullptr);
    // Add, remove and delete in turn, each pressed without a selection.
    for (int id : {10006, 10007, 10003})
        Press(dialog, id);
    EXPECT_EQ(tags, dialog.GetTags());
    EXPECT_FALSE(dialog.GetTagTypesChanged());
    EXPECT_EQ(3u, manager.GetCount());
}

} // namespace

namespace {

TEST(TagEditorLink, ShowsTheEditorAndHandsBackTheEditedTags)
{
    wxTagManager manager;
    AddDefaultTagTypes(manager);
    ModalDriver driver({[&] {
        auto* dialog = FindModalDialog<wxTagEditorDialog>();
        if (!dialog)
            return false;
        List(*dialog, 10001)->SetSelection(0);
        Press(*dialog, 10003);
        List(*dialog, 10001)->SetSelection(0);
        Press(*dialog, 10006);
        ClickLater(dialog, wxID_OK);
        return true;
    }});
    wxArrayString tags;
    bool typesChanged = false;
    EXPECT_TRUE(wxTagEditorDialog::EditTags(nullptr, &manager, tags, typesChanged));
    EXPECT_TRUE(driver.Finished());
    EXPECT_EQ(Strings({L"Todo"}), tags);
    EXPECT_TRUE(typesChanged);
}

TEST(TagEditorLink, CancelKeepsTheTagsButReportsChangedTypes)
{
    wxTagManager manager;
    AddDefaultTagTypes(manager);
    ModalDriver driver({[&] {
        auto* dialog = FindModalDialog<wxTagEditorDialog>();
        if (!dialog)
            return false;
        List(*dialog, 10001)->SetSelection(1);
        Press(*dialog, 10003);
        ClickLater(dialog, wxID_CANCEL);
        return true;
    }});
    wxArrayString tags = Strings({L"Todo"});
    bool typesChanged = false;
    EXPECT_FALSE(wxTagEditorDialog::EditTags(nullptr, &manager, tags, typesChanged));
    EXPECT_EQ(Strings({L"Todo"}), tags);
    EXPECT_TRUE(typesChanged);
}

} // namespace
