// The inspector's word replacement dialog: what it offers for a word, when Replace all may be ticked,
// and which replacements OK refuses with a message.
#include "mainframe/qbInspectorSpellingReplacementDialog.h"

#include "support/ModalDriver.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

using quobe::test::ClickLater;
using quobe::test::ModalDriver;

namespace {

// Keeps each message of the dialog in a list in place of showing it, so a test can read which
// refusal came and no second window waits for an answer.
class CaughtMessages : public qbInspectorSpellingReplacementDialog
{
public:
    void ShowMessage(const wxString& message) override { messages.Add(message); }
    wxArrayString messages;
};

struct Made
{
    // The three values go into the members before Create, because the tests read the finished
    // controls right after and hand nothing over later.
    Made(const wxArrayString& suggestions, const wxString& word, int count)
    {
        dialog = new CaughtMessages;
        dialog->m_suggestions = suggestions;
        dialog->m_word = word;
        dialog->m_occurrenceCount = count;
        dialog->Create(nullptr);
    }
    // Destroy and not delete: wxWidgets puts off deleting a top-level window until idle time, when
    // events still queued for it have been handled.
    ~Made() { dialog->Destroy(); }
    CaughtMessages* dialog;
};

wxArrayString Words(std::initializer_list<const char*> words)
{
    wxArrayString list;
    for (const char* word : words)
        list.Add(word);
    return list;
}

TEST(InspectorSpellingReplacementDialog, ItOffersTheSuggestionsAndCountsTheOccurrences)
{
    const struct
    {
        const char* word;
        wxArrayString suggestions;
        int count;
        const char* field;
        const char* allLabel;
        bool allEnabled;
    } cases[] = {
        {"dogg", Words({"dog", "doggy"}), 3, "dog", "Replace &all (3)", true},
        {"Annes", Words({}), 1, "Annes", "Replace &all (1)", false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.word);
        Made made(each.suggestions, each.word, each.count);
        CaughtMessages& dialog = *made.dialog;
        // The field starts with the first suggestion, "dog" for "dogg"; with no suggestion it
        // starts with the word itself, as "Annes" does.
        EXPECT_EQ(each.field, dialog.GetReplacementCtrl()->GetValue());
        EXPECT_EQ(each.suggestions.GetCount(), dialog.GetSuggestionList()->GetCount());
        EXPECT_EQ(wxString::Format("&Replace '%s' with:", each.word), dialog.GetPromptLabel()->GetLabel());
        EXPECT_EQ(each.allLabel, dialog.GetReplaceAllCtrl()->GetLabel());
        dialog.Show();
        // The state of the check box is settled by update events, which normally wait for idle
        // time; this call sends them at once, to the children too.
        dialog.UpdateWindowUI(wxUPDATE_UI_RECURSE);
        EXPECT_EQ(each.allEnabled, dialog.GetReplaceAllCtrl()->IsEnabled());
    }
}

TEST(InspectorSpellingReplacementDialog, ChoosingASuggestionPutsItInTheField)
{
    Made made(Words({"dog", "doggy"}), "dogg", 2);
    // SetSelection changes the list without sending an event, so the event a click would send is
    // built by hand with the same index, 1 for "doggy".
    made.dialog->GetSuggestionList()->SetSelection(1);
    wxCommandEvent chosen(wxEVT_LISTBOX, qbInspectorSpellingReplacementDialog::ID_SUGGESTIONS);
    chosen.SetInt(1);
    made.dialog->GetSuggestionList()->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ("doggy", made.dialog->GetReplacement());
}

TEST(InspectorSpellingReplacementDialog, OKRefusesTheSameOrAnEmptyWordAndKeepsTheDialogOpen)
{
    // An empty message marks a replacement that is accepted. The comparison minds the case of the
    // letters: "annes" passes for "Annes", while the same spelling is refused.
    const struct
    {
        const char* typed;
        const char* message;
    } cases[] = {{"Annes", "The replacement word cannot be the same as the original word."},
                 {"", "Please supply a replacement word."},
                 {"annes", ""},
                 {"Anne's", ""}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed);
        Made made(Words({}), "Annes", 1);
        CaughtMessages& dialog = *made.dialog;
        int result = -1;
        ModalDriver driver({[&] {
            // ShowModal below blocks, so this step runs from inside its loop and reports false
            // until the dialog is modal; a click before that would have no modal loop to end.
            if (!dialog.IsModal())
                return false;
            dialog.GetReplacementCtrl()->ChangeValue(each.typed);
            ClickLater(&dialog, qbInspectorSpellingReplacementDialog::ID_OK);
            // A refused press leaves the dialog open: Cancel ends it then.
            dialog.CallAfter([&dialog] {
                if (dialog.IsModal())
                    dialog.EndModal(wxID_CANCEL);
            });
            return true;
        }});
        result = dialog.ShowModal();
        EXPECT_TRUE(driver.Finished());
        if (*each.message) {
            EXPECT_EQ(wxID_CANCEL, result);
            ASSERT_EQ(1u, dialog.messages.GetCount());
            EXPECT_EQ(each.message, dialog.messages[0]);
        } else {
            EXPECT_EQ(wxID_OK, result);
            EXPECT_TRUE(dialog.messages.IsEmpty());
            EXPECT_EQ(each.typed, dialog.GetReplacement());
        }
        EXPECT_FALSE(dialog.GetReplaceAll()) << "one occurrence is never replaced all";
    }
}

} // namespace
