// The editor container's insertion commands that ask in a dialog: a link over the selection or written as
// its own text, a symbol in its font; a cancelled or empty answer changes nothing.
#include "EditorContainerFixtures.h"
#include "richtextutils/DefaultStyleSheet.h"
#include "richtextutils/EditorInsertionCommands.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/cmdproc.h>
#include <wx/frame.h>
#include <wx/richtext/richtextformatdlg.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/richtext/richtextsymboldlg.h>
#include <wx/textdlg.h>

#include <functional>
#include <memory>

namespace {

using quobe::test::WaitFor;

// Commands reach the container as menu events, as from a menu. A modal dialog holds up the sender,
// so the answer is queued beforehand and given from inside the dialog's own event loop. Each test
// then reads the control to see what the answer did.
class EditorInsertionCommandsTest : public quobe::test::EditorContainerTest<>
{
protected:
    // Runs the command; the action answers the modal dialog of the type once it shows.
    template <class Dialog> void RunAnswering(int id, const std::function<void(Dialog&)>& action)
    {
        // Reset for each command, so that a dialog answered earlier does not count for this one.
        m_seen = false;
        // Shared, because a queued call may run after this method has returned and still needs the
        // function and its counter.
        auto poll = std::make_shared<std::function<void()>>();
        // Counts the runs of the search. The 5000th run finds the limit reached and does not queue
        // another.
        auto attempts = std::make_shared<int>(0);
        *poll = [this, action, poll, attempts] {
            for (wxWindow* window : wxTopLevelWindows) {
                auto* dialog = wxDynamicCast(window, Dialog);
                // A dialog can exist before it is shown; EndModal is meaningful only once its
                // modal loop runs, so the search goes on until then.
                if (dialog && dialog->IsModal()) {
                    m_seen = true;
                    action(*dialog);
                    return;
                }
            }
            // A command that shows no dialog must not leave the search running into the next one.
            if (++*attempts < 5000)
                wxTheApp->CallAfter(*poll);
        };
        // Queued before the event is sent: ProcessEvent does not return while the dialog is open,
        // and anything queued after it would come too late to close the dialog.
        wxTheApp->CallAfter(*poll);
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_container);
        m_container->GetEventHandler()->ProcessEvent(event);
    }

    // As the writer sees it: the text's own attributes over its character style's.
    wxRichTextAttr StyleAt(long position)
    {
        wxRichTextAttr attr;
        m_ctrl->GetStyle(position, attr);
        // The character style, merged with the styles it is based on, comes first and the text's
        // own attributes are applied over it. Where the text names no style the sheet knows, its
        // own attributes stand alone.
        wxRichTextAttr shown;
        if (wxRichTextCharacterStyleDefinition* def =
                m_sheet->FindCharacterStyle(attr.GetCharacterStyleName()))
            shown = def->GetStyleMergedWithBase(m_sheet);
        shown.Apply(attr);
        return shown;
    }

    bool m_seen = false;
};

TEST_F(EditorInsertionCommandsTest, ALinkGoesOverTheSelectionOrIsWrittenAsItsOwnText)
{
    // One round of the link command: the selection or caret, what is typed into the dialog, the
    // button that closes it, and the text and link expected afterwards.
    struct Case
    {
        const char* name;
        long from, to; // no selection when equal
        wxString typed;
        int button;
        const char* text;
        long linkAt; // -1: no link anywhere
    };
    const wxString separator(wxUniChar(0x1D));
    // linkAt is a position inside the expected link. Over the selection the link covers positions
    // 0 to 3, so 1 lies in it; at the caret it starts at 4, so 6 does.
    const Case cases[] = {
        {"over the selection", 0, 4, "https://example.org", wxID_OK, "Some text", 1},
        {"at the caret", 4, 4, "https://example.org", wxID_OK, "Somehttps://example.org text", 6},
        {"group separators removed", 4, 4, separator + "https://x.org" + separator, wxID_OK,
         "Somehttps://x.org text", 6},
        {"only group separators", 4, 4, separator + separator, wxID_OK, "Some text", -1},
        {"cancelled", 0, 4, "https://example.org", wxID_CANCEL, "Some text", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Writes the text anew, so that no link from the case before is left in it.
        m_ctrl->SetValue("Some text");
        if (c.from != c.to)
            m_ctrl->SetSelection(c.from, c.to);
        else
            m_ctrl->SetInsertionPoint(c.from);
        RunAnswering<wxTextEntryDialog>(7021, [&c](wxTextEntryDialog& dialog) {
            EXPECT_EQ("Insert Link", dialog.GetTitle());
            dialog.SetValue(c.typed);
            dialog.EndModal(c.button);
        });
        EXPECT_TRUE(m_seen);
        EXPECT_EQ(c.text, m_ctrl->GetValue());
        bool anyLink = false;
        // Looks at each character, so that a link in an unexpected place is found as well. "Some
        // text" has its last position at 9, and its characters are at 0 to 8.
        for (long i = 0; i < m_ctrl->GetLastPosition(); ++i)
            anyLink = anyLink || StyleAt(i).HasURL();
        EXPECT_EQ(c.linkAt >= 0, anyLink);
        if (c.linkAt < 0)
            continue;
        const wxRichTextAttr link = StyleAt(c.linkAt);
        EXPECT_TRUE(link.HasURL());
        // The address is compared in its cleaned form, as the typed one may hold group separators.
        EXPECT_EQ(CleanLinkURL(c.typed), link.GetURL());
        EXPECT_EQ(*wxBLUE, link.GetTextColour());
        EXPECT_TRUE(link.GetFontUnderlined());
        // The last character is the final "t" of "text" in each case that gets here; a link style
        // left switched on would reach it.
        EXPECT_FALSE(StyleAt(m_ctrl->GetLastPosition() - 1).HasURL()) << "the text after it is no link";
    }
}

TEST_F(EditorInsertionCommandsTest, ASymbolIsWrittenAtTheCaretInTheFontChosenForIt)
{
    m_ctrl->SetValue("ab");
    m_ctrl->SetInsertionPoint(1);
    // Taken before the symbol is written, to compare with the letter that follows it afterwards.
    const wxString face = StyleAt(0).GetFontFaceName();
    RunAnswering<wxSymbolPickerDialog>(7018, [](wxSymbolPickerDialog& dialog) {
        dialog.SetSymbol(wxString(wxUniChar(0x00A7)));
        dialog.SetFontName(wxS("DejaVu Serif"));
        dialog.EndModal(wxID_OK);
    });
    // Without the dialog nothing was written, and the positions checked below would mean something
    // else.
    ASSERT_TRUE(m_seen);
    // The symbol takes position 1 and moves "b" from 1 to 2, which is why the fonts are read at
    // those two places.
    EXPECT_EQ(wxString(wxS("a")) + wxUniChar(0x00A7) + wxS("b"), m_ctrl->GetValue());
    EXPECT_EQ("DejaVu Serif", StyleAt(1).GetFontFaceName());
    EXPECT_EQ(face, StyleAt(2).GetFontFaceName()) << "the text after it keeps its font";

    // Cancelled, and in a text that may not be changed, nothing is written.
    RunAnswering<wxSymbolPickerDialog>(7018, [](wxSymbolPickerDialog& dialog) {
        dialog.SetSymbol(wxS("x"));
        dialog.EndModal(wxID_CANCEL);
    });
    // Still three characters: the "x" set in the cancelled dialog was not written.
    EXPECT_EQ(3, m_ctrl->GetLastPosition());
    m_container->EnableEditing(false);
    wxUpdateUIEvent update(7018);
    update.SetEventObject(m_container);
    m_container->GetEventHandler()->ProcessEvent(update);
    EXPECT_FALSE(update.GetEnabled());
}

// A text box made in the box dialog sits at the caret with a paragraph to type into, one undo step; a
// cancelled dialog writes nothing.
TEST_F(EditorInsertionCommandsTest, ATextBoxIsInsertedAtTheCaretAsOneUndoStep)
{
    m_ctrl->SetValue("ab");
    m_ctrl->SetInsertionPoint(1);
    // Counts the boxes that lie directly in the buffer's paragraphs; one nested inside another box
    // is not counted. Each top-level child is taken to be a paragraph and used unchecked.
    auto boxes = [this] {
        int count = 0;
        for (wxRichTextObjectList::compatibility_iterator p = m_ctrl->GetBuffer().GetChildren().GetFirst(); p;
             p = p->GetNext()) {
            auto* paragraph = wxDynamicCast(p->GetData(), wxRichTextParagraph);
            for (wxRichTextObjectList::compatibility_iterator c = paragraph->GetChildren().GetFirst(); c;
                 c = c->GetNext()) {
                if (auto* box = wxDynamicCast(c->GetData(), wxRichTextBox)) {
                    ++count;
                    EXPECT_GE(box->GetChildCount(), 1u) << "a paragraph inside";
                }
            }
        }
        return count;
    };
    RunAnswering<wxRichTextFormattingDialog>(
        7059, [](wxRichTextFormattingDialog& dialog) { dialog.EndModal(wxID_CANCEL); });
    // Shows that the dialog really came up and was cancelled; otherwise an unchanged text would
    // prove nothing.
    ASSERT_TRUE(m_seen);
    EXPECT_EQ(0, boxes());
    EXPECT_EQ("ab", m_ctrl->GetValue());

    RunAnswering<wxRichTextFormattingDialog>(7059, [](wxRichTextFormattingDialog& dialog) {
        EXPECT_EQ("Box Properties", dialog.GetTitle());
        dialog.EndModal(wxID_OK);
    });
    ASSERT_TRUE(m_seen);
    EXPECT_EQ(1, boxes());
    // Only the two ends are compared, since the box itself may add to the value between them.
    EXPECT_TRUE(m_ctrl->GetValue().StartsWith("a")) << m_ctrl->GetValue();
    EXPECT_TRUE(m_ctrl->GetValue().EndsWith("b")) << m_ctrl->GetValue();
    // A single undo has to take away the box together with the paragraph inside it. Were they
    // separate steps, the box would still be counted here.
    m_ctrl->Undo();
    EXPECT_EQ(0, boxes());
    EXPECT_EQ("ab", m_ctrl->GetValue());
    m_ctrl->Redo();
    EXPECT_EQ(1, boxes());

    // Greyed, and refused, in a text that may not be changed.
    m_ctrl->SetEditable(false);
    wxUpdateUIEvent update(7059);
    update.SetEventObject(m_container);
    m_container->GetEventHandler()->ProcessEvent(update);
    EXPECT_FALSE(update.GetEnabled());
    RunAnswering<wxRichTextFormattingDialog>(
        7059, [](wxRichTextFormattingDialog& dialog) { dialog.EndModal(wxID_OK); });
    // The command returned without opening a modal loop, so the queued search had no dialog to
    // answer. The one box counted next is the one Redo brought back.
    EXPECT_FALSE(m_seen);
    EXPECT_EQ(1, boxes());
}

} // namespace
