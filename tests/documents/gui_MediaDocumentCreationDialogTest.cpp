// The dialog that asks where a new media document's content comes from: OK closes only with what the
// chosen source needs, and the browse dialog starts from what the File box holds.
#include "documents/qbMediaDocumentCreationDialog.h"

#include <gtest/gtest.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

// Owns one dialog for the length of a scope, so each case gets untouched controls. The flag for
// the file row is set between construction and Create, before the controls exist.
struct Made
{
    explicit Made(bool showLocalFile)
    {
        dialog = new qbMediaDocumentCreationDialog;
        dialog->m_showLocalFile = showLocalFile;
        dialog->Create(nullptr);
    }
    // Windows are ended with Destroy() and not with delete, so that pending events for them can
    // still be dealt with.
    ~Made() { dialog->Destroy(); }
    qbMediaDocumentCreationDialog* dialog;
};

TEST(MediaDocumentCreationDialog, OKClosesOnlyWithWhatTheChosenSourceNeeds)
{
    // Only the presence of text counts, and only for the chosen source: "not a url" is enough for
    // a remote one, while a file name doesn't help it. With the file row hidden, a local source
    // needs nothing, as the user has no box to fill.
    const struct
    {
        const char* what;
        bool showLocalFile;
        bool remote;
        const char* file;
        const char* url;
        bool closes;
    } cases[] = {
        {"local, no file", true, false, "", "", false},
        {"local, a file", true, false, "clip.mp4", "", true},
        {"local without its file row", false, false, "", "", true},
        {"remote, no URL", true, true, "clip.mp4", "", false},
        {"remote, any text", true, true, "", "not a url", true},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        Made made(each.showLocalFile);
        qbMediaDocumentCreationDialog& dialog = *made.dialog;
        wxDynamicCast(dialog.FindWindow(qbMediaDocumentCreationDialog::ID_FILE), wxTextCtrl)
            ->ChangeValue(each.file);
        wxDynamicCast(dialog.FindWindow(qbMediaDocumentCreationDialog::ID_URL), wxTextCtrl)
            ->ChangeValue(each.url);
        // Setting one button of a radio group clears the other, so a single call chooses the
        // source.
        wxDynamicCast(dialog.FindWindow(each.remote ? qbMediaDocumentCreationDialog::ID_REMOTE
                                                    : qbMediaDocumentCreationDialog::ID_LOCAL),
                      wxRadioButton)
            ->SetValue(true);
        EXPECT_EQ(each.remote, dialog.IsRemote());
        // Asks the rule behind OK directly, so no modal loop is needed.
        EXPECT_EQ(each.closes, dialog.CanConfirm());
        EXPECT_EQ(each.url, dialog.GetURL());
    }
}

TEST(MediaDocumentCreationDialog, TheFileRowHidesAndTheBoxesFollowTheChosenSource)
{
    Made hidden(false);
    // The dialog itself was never shown; IsShown() reports the window's own flag, not whether it
    // can be seen on screen.
    EXPECT_FALSE(hidden.dialog->FindWindow(qbMediaDocumentCreationDialog::ID_FILE)->IsShown());
    EXPECT_FALSE(hidden.dialog->FindWindow(qbMediaDocumentCreationDialog::ID_BROWSE)->IsShown());

    Made shown(true);
    qbMediaDocumentCreationDialog& dialog = *shown.dialog;
    dialog.Show();
    // Runs the update handlers now instead of at the next idle time, for the children as well.
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_TRUE(dialog.FindWindow(qbMediaDocumentCreationDialog::ID_FILE)->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(qbMediaDocumentCreationDialog::ID_URL)->IsEnabled());
    // Setting the button sends no event, so the boxes change over only in the update pass that
    // follows.
    wxDynamicCast(dialog.FindWindow(qbMediaDocumentCreationDialog::ID_REMOTE), wxRadioButton)->SetValue(true);
    dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
    EXPECT_FALSE(dialog.FindWindow(qbMediaDocumentCreationDialog::ID_FILE)->IsEnabled());
    EXPECT_FALSE(dialog.FindWindow(qbMediaDocumentCreationDialog::ID_BROWSE)->IsEnabled());
    EXPECT_TRUE(dialog.FindWindow(qbMediaDocumentCreationDialog::ID_URL)->IsEnabled());
}

TEST(MediaDocumentCreationDialog, BrowsingStartsFromTheFolderAndNameInTheFileBox)
{
    // A bare name has an empty folder, a full path is split at its last separator, and an empty
    // box gives two empty strings.
    const struct
    {
        const char* text;
        const char* folder;
        const char* name;
    } cases[] = {
        {"clip.mp4", "", "clip.mp4"}, {"/films/sea/clip.mp4", "/films/sea", "clip.mp4"}, {"", "", ""}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.text);
        Made made(true);
        wxDynamicCast(made.dialog->FindWindow(qbMediaDocumentCreationDialog::ID_FILE), wxTextCtrl)
            ->ChangeValue(each.text);
        wxString folder, name;
        made.dialog->GetBrowseStart(folder, name);
        EXPECT_EQ(each.folder, folder);
        EXPECT_EQ(each.name, name);
    }
}

} // namespace
