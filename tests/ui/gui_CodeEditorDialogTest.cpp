// The code editor dialog: the text goes in as a fresh document, comes back only through OK, and the
// editor colours the language it is told.
#include "ui/qbCodeEditorDialog.h"
#include "ui/wxCodeEditorCtrl.h"

#include "support/ModalDriver.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;

namespace {

// Shows the dialog modally and returns ShowModal's result; the driver's step, which runs
// meanwhile, types the text and presses the given button.
int RunEditing(qbCodeEditorDialog& dialog, const wxString& typed, int button)
{
    ModalDriver driver({[&] {
        // Returning false says the step is not done yet; the editor and the button are used only
        // once the dialog is modal.
        if (!dialog.IsModal())
            return false;
        // Holds on the second run too: text typed before a cancel leaves no undo history behind.
        EXPECT_FALSE(dialog.GetEditor()->CanUndo());
        dialog.GetEditor()->AppendText(typed);
        ClickLater(&dialog, button);
        return true;
    }});
    const int result = dialog.ShowModal();
    EXPECT_TRUE(driver.Finished());
    return result;
}

TEST(CodeEditorDialog, OKTakesTheEditedTextAndCancelLeavesIt)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Code editor test");
    frame->Show();
    {
        qbCodeEditorDialog dialog(frame);
        dialog.m_text = "<p>one</p>";
        EXPECT_EQ(wxID_CANCEL, RunEditing(dialog, "<p>two</p>", wxID_CANCEL));
        EXPECT_EQ("<p>one</p>", dialog.m_text);
        // The same dialog is used again. The editor is filled from m_text anew, so the cancelled
        // paragraph does not show up and the result holds "two" once.
        EXPECT_EQ(wxID_OK, RunEditing(dialog, "<p>two</p>", wxID_OK));
        EXPECT_EQ("<p>one</p><p>two</p>", dialog.m_text);
        EXPECT_EQ(wxSTC_LEX_HTML, dialog.GetEditor()->GetLexer());
    }
    frame->Destroy();
    // A destroyed frame is deleted only in idle time, so one idle pass is run here instead of
    // leaving the window to the next test.
    wxTheApp->ProcessIdle();
}

TEST(CodeEditorCtrl, TheLanguageFollowsTheNameAndLoadedTextCannotBeUndone)
{
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "Code editor test");
    auto* editor = new wxCodeEditorCtrl(frame);
    const struct
    {
        const char* name;
        // The name may be a bare language name or a file name, and the case of the extension does
        // not matter; an extension with no language gives the null lexer.
        int lexer;
    } cases[] = {{"HTML", wxSTC_LEX_HTML},
                 {"page.xhtml", wxSTC_LEX_XML},
                 {"style.CSS", wxSTC_LEX_CSS},
                 {"notes.txt", wxSTC_LEX_NULL}};
    for (const auto& each : cases) {
        editor->SetFileName(each.name, true);
        EXPECT_EQ(each.lexer, editor->GetLexer()) << each.name;
    }
    // SetText can be undone, which makes the check after LoadText meaningful: there was history to
    // clear.
    editor->SetText("typed");
    EXPECT_TRUE(editor->CanUndo());
    editor->LoadText("a\nvery long line of text");
    EXPECT_FALSE(editor->CanUndo());
    EXPECT_EQ("a\nvery long line of text", editor->GetAllText());
    // The given width is a lower bound, so the scroll width may be larger if the text needs it.
    editor->UpdateScrollWidth(800);
    EXPECT_GE(editor->GetScrollWidth(), 800);
    frame->Destroy();
    wxTheApp->ProcessIdle();
}

} // namespace
