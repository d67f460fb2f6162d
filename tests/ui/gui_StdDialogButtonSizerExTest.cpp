/*
 * Tests a sizer that arranges dialog buttons by their ids, and two functions that build a whole
 * row for a dialog. Most tests follow one path: make a dialog, create buttons as its children,
 * hand them to the row, call Realize and then give the row to the dialog. The results are read
 * back through two views, the sizer's items for the layout and the dialog's child list for the tab
 * order. Every dialog is paired with a guard that destroys it when the scope ends.
 */
#include "ui/wxStdDialogButtonSizerEx.h"

#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dialog.h>

#include <vector>

namespace {

// Ends the dialog's life on every way out of a scope, including the early return that a failed
// ASSERT makes. The dialog's buttons and its sizer go with it, so the tests never delete them.
struct DialogCloser
{
    wxDialog* dialog;
    ~DialogCloser() { dialog->Destroy(); }
};

wxDialog* NewDialog()
{
    return new wxDialog(nullptr, wxID_ANY, wxT("Row"));
}

// The row's items as ids; a spacer shows as 0.
std::vector<int> ItemIds(wxSizer* sizer)
{
    std::vector<int> ids;
    // IsSpacer has to be asked first, because a spacer item has no window and GetWindow would
    // return null. The row may therefore hold only windows and spacers.
    for (wxSizerItem* item : sizer->GetChildren())
        ids.push_back(item->IsSpacer() ? 0 : item->GetWindow()->GetId());
    return ids;
}

// wx moves the focus through children in the order of this list, so a smaller index means earlier
// in the tab order. The result is -1 if the window is not a child of the parent.
int ChildIndex(wxWindow* parent, wxWindow* child)
{
    int index = 0;
    for (wxWindow* window : parent->GetChildren()) {
        if (window == child)
            return index;
        ++index;
    }
    return -1;
}

TEST(StdDialogButtonSizerEx, LaysSlotsOutInOwnOrderAfterStretchSpacer)
{
    wxDialog* dialog = NewDialog();
    DialogCloser closer{dialog};
    // Created in scrambled order so neither creation nor AddButton order can pass for the layout.
    auto* help = new wxButton(dialog, wxID_HELP);
    auto* apply = new wxButton(dialog, wxID_APPLY);
    auto* cancel = new wxButton(dialog, wxID_CANCEL);
    auto* no = new wxButton(dialog, wxID_NO);
    auto* save = new wxButton(dialog, wxID_SAVE);
    // The row has no slot for this id, so the button is missing from the ids expected below
    // although it stays a child of the dialog.
    auto* stray = new wxButton(dialog, wxID_ABOUT);

    auto* row = new wxStdDialogButtonSizerEx;
    for (wxButton* button : {help, apply, cancel, no, save, stray})
        row->AddButton(button);
    row->Realize();
    dialog->SetSizer(row);

    EXPECT_EQ((std::vector<int>{0, wxID_SAVE, wxID_NO, wxID_CANCEL, wxID_APPLY, wxID_HELP}), ItemIds(row));
    // A bare 0 would be ambiguous between the overloads taking a pointer and the one taking an
    // index.
    wxSizerItem* spacer = row->GetItem(size_t(0));
    // Having no size of its own but a share of the spare width, the spacer pushes the buttons to
    // the right-hand end.
    EXPECT_EQ(1, spacer->GetProportion());
    EXPECT_EQ(wxSize(0, 0), spacer->GetSpacer());

    // Tab order follows the layout.
    EXPECT_LT(ChildIndex(dialog, save), ChildIndex(dialog, no));
    // The last four must be direct neighbours, whereas save only has to come before no, which
    // leaves room for another child between those two.
    EXPECT_EQ(ChildIndex(dialog, no) + 1, ChildIndex(dialog, cancel));
    EXPECT_EQ(ChildIndex(dialog, cancel) + 1, ChildIndex(dialog, apply));
    EXPECT_EQ(ChildIndex(dialog, apply) + 1, ChildIndex(dialog, help));
}

TEST(StdDialogButtonSizerEx, CancelAndHelpOnlyKeepHelpLastInTabOrder)
{
    wxDialog* dialog = NewDialog();
    DialogCloser closer{dialog};
    // Created first, help starts at child index 0 and cancel at 1, so the check on the tab order
    // passes only if the row moves the windows.
    auto* help = new wxButton(dialog, wxID_CONTEXT_HELP);
    auto* cancel = new wxButton(dialog, wxID_CANCEL);
    auto* row = new wxStdDialogButtonSizerEx;
    row->AddButton(help);
    row->AddButton(cancel);
    row->Realize();
    dialog->SetSizer(row);

    EXPECT_EQ((std::vector<int>{0, wxID_CANCEL, wxID_CONTEXT_HELP}), ItemIds(row));
    EXPECT_EQ(ChildIndex(dialog, cancel) + 1, ChildIndex(dialog, help));
}

TEST(StdDialogButtonSizerEx, BorderIsThreeDialogUnitsOfEachButtonsFont)
{
    wxDialog* dialog = NewDialog();
    DialogCloser closer{dialog};
    auto* ok = new wxButton(dialog, wxID_OK);
    auto* cancel = new wxButton(dialog, wxID_CANCEL);
    wxFont big = cancel->GetFont();
    // Tripling the size makes the dialog units of the two buttons clearly different. A border
    // worked out from the dialog's font alone would come out equal for both.
    big.SetPointSize(big.GetPointSize() * 3);
    cancel->SetFont(big);

    auto* row = new wxStdDialogButtonSizerEx;
    row->AddButton(ok);
    row->AddButton(cancel);
    row->Realize();
    dialog->SetSizer(row);

    wxSizerItem* okItem = row->GetItem(ok);
    wxSizerItem* cancelItem = row->GetItem(cancel);
    ASSERT_TRUE(okItem && cancelItem);
    // With the dialog's own font the gap is what the toolkit calls 3 dialog units.
    EXPECT_EQ(dialog->ConvertDialogToPixels(wxSize(3, 0)).x, okItem->GetBorder());
    EXPECT_GT(cancelItem->GetBorder(), okItem->GetBorder());
    for (wxSizerItem* item : {okItem, cancelItem}) {
        // wxALL and wxALIGN_CENTRE each combine several bits. Comparing the masked value with the
        // whole mask demands all of them, where a test for non-zero would accept a border on one
        // side.
        EXPECT_EQ(wxALL, item->GetFlag() & wxALL);
        EXPECT_EQ(wxALIGN_CENTRE, item->GetFlag() & wxALIGN_CENTRE);
        EXPECT_EQ(0, item->GetProportion());
    }
}

// One call of the factory: the flags given and the row expected, with items written as ItemIds
// returns them. An affirmativeId of wxID_APPLY means that the factory must not have set one.
struct FactoryCase
{
    const char* what;
    int flags;
    std::vector<int> items;
    int defaultId; // wxID_NONE: no default button
    int affirmativeId;
};

TEST(StdDialogButtonSizerEx, FactoryBuildsRowFromMessageBoxFlags)
{
    // The default button and the affirmative id are separate: with wxNO_DEFAULT the default moves
    // to No while Yes stays affirmative. If there is no No button, the flag leaves the dialog
    // without a default instead of falling back to Yes.
    const FactoryCase cases[] = {
        {"ok cancel help", wxOK | wxCANCEL | wxHELP, {0, wxID_OK, wxID_CANCEL, wxID_HELP}, wxID_OK, wxID_OK},
        {"yes no", wxYES | wxNO, {0, wxID_YES, wxID_NO}, wxID_YES, wxID_YES},
        {"yes no, no default", wxYES | wxNO | wxNO_DEFAULT, {0, wxID_YES, wxID_NO}, wxID_NO, wxID_YES},
        {"no default without no",
         wxYES | wxCANCEL | wxNO_DEFAULT,
         {0, wxID_YES, wxID_CANCEL},
         wxID_NONE,
         wxID_YES},
        {"cancel only", wxCANCEL, {0, wxID_CANCEL}, wxID_NONE, wxID_APPLY},
        {"no buttons", wxICON_QUESTION, {0}, wxID_NONE, wxID_APPLY},
    };
    for (const FactoryCase& c : cases) {
        SCOPED_TRACE(c.what);
        wxDialog* dialog = NewDialog();
        // Declared inside the loop, so each case disposes of its own dialog before the next one
        // starts.
        DialogCloser closer{dialog};
        // A marker so that "left alone" can be told from the toolkit's default.
        dialog->SetAffirmativeId(wxID_APPLY);
        wxStdDialogButtonSizerEx* row = wxCreateStdDialogButtonSizerEx(dialog, c.flags);
        dialog->SetSizer(row);

        EXPECT_EQ(c.items, ItemIds(row));
        EXPECT_EQ(c.affirmativeId, dialog->GetAffirmativeId());
        wxWindow* defaultItem = dialog->GetDefaultItem();
        EXPECT_EQ(c.defaultId, defaultItem ? defaultItem->GetId() : wxID_NONE);
        for (wxWindow* child : dialog->GetChildren()) {
            EXPECT_EQ(wxT("button"), child->GetName());
            // Makes sure that the marker id belongs to no button, otherwise an untouched
            // affirmative id could not be told from a chosen one.
            EXPECT_NE(wxID_APPLY, child->GetId());
        }
    }
}

TEST(StdDialogButtonSizerEx, FactoryCancelKeepsOwnMnemonicLabelOthersAreStock)
{
    wxDialog* dialog = NewDialog();
    DialogCloser closer{dialog};
    dialog->SetSizer(wxCreateStdDialogButtonSizerEx(dialog, wxOK | wxCANCEL));
    auto* cancel = wxDynamicCast(dialog->FindWindow(wxID_CANCEL), wxButton);
    auto* ok = wxDynamicCast(dialog->FindWindow(wxID_OK), wxButton);
    // wxDynamicCast gives null both for a missing window and for one of another class, so this
    // covers either failure.
    ASSERT_TRUE(cancel && ok);
    EXPECT_EQ(wxT("&Cancel"), cancel->GetLabel());
    // The stock text depends on platform and language, so only its presence is checked.
    EXPECT_FALSE(ok->GetLabel().empty());
}

TEST(StdDialogButtonSizerEx, FactoryDefaultButtonTakesFocusWhenShown)
{
    wxDialog* dialog = NewDialog();
    DialogCloser closer{dialog};
    wxStdDialogButtonSizerEx* row = wxCreateStdDialogButtonSizerEx(dialog, wxYES | wxNO | wxNO_DEFAULT);
    dialog->SetSizerAndFit(row);
    dialog->Show();
    wxWindow* no = dialog->FindWindow(wxID_NO);
    // Focus may arrive only after events have been processed, so the test waits for it.
    EXPECT_TRUE(quobe::test::WaitFor([&] { return wxWindow::FindFocus() == no; }));
    // Laid out left to right in the order of the row.
    EXPECT_LT(dialog->FindWindow(wxID_YES)->GetPosition().x, no->GetPosition().x);
}

TEST(StdDialogButtonSizerEx, OkCancelHelpRowDescribesEachButtonAndOnlyCancelsTextVaries)
{
    wxDialog* dialog = NewDialog();
    DialogCloser closer{dialog};
    std::vector<std::pair<wxWindowID, wxString>> described;
    dialog->SetSizer(wxMakeOkCancelHelpRow(
        dialog, wxT("Closes this dialog."),
        [&](wxWindow* button, const wxString& text) { described.emplace_back(button->GetId(), text); }));
    const std::vector<std::pair<wxWindowID, wxString>> expected{
        {wxID_OK, wxT("Confirms your changes.")},
        {wxID_CANCEL, wxT("Closes this dialog.")},
        {wxID_HELP, wxT("Shows help on this dialog.")}};
    // Comparing whole vectors also checks the order of the calls and that each button is described
    // exactly once.
    EXPECT_EQ(expected, described);
    auto* ok = wxDynamicCast(dialog->FindWindow(wxID_OK), wxButton);
    ASSERT_TRUE(ok);
    EXPECT_EQ(ok, dialog->GetDefaultItem());
}

} // namespace
