// The custom pronunciation dialog edits the list in place: adding in order, refusing a word the list
// has in another case, storing every keystroke of a replacement, removing and clearing.
#include "speech/wxTTSCustomPronunciationDialog.h"
#include "speech/wxTTSHtmlWindow.h"
#include "speech/wxTTSTransformer.h"

#include <gtest/gtest.h>

#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace {

class CustomPronunciationDialogTest : public ::testing::Test
{
protected:
    CustomPronunciationDialogTest()
    {
        m_list.AddPronunciation("colour", "color");
        m_list.AddPronunciation("tomato", "tomahto");
        m_dialog = new wxTTSCustomPronunciationDialog(&m_list, nullptr);
        m_words = wxDynamicCast(m_dialog->FindWindow(wxTTSCustomPronunciationDialog::ID_WORDS), wxListBox);
        m_word = wxDynamicCast(m_dialog->FindWindow(wxTTSCustomPronunciationDialog::ID_WORD), wxTextCtrl);
        m_replacement =
            wxDynamicCast(m_dialog->FindWindow(wxTTSCustomPronunciationDialog::ID_REPLACEMENT), wxTextCtrl);
    }
    ~CustomPronunciationDialogTest() override { m_dialog->Destroy(); }

    wxArrayString Rows() const { return m_words->GetStrings(); }

    wxTTSTransformer m_list;
    wxTTSCustomPronunciationDialog* m_dialog;
    wxListBox* m_words;
    wxTextCtrl* m_word;
    wxTextCtrl* m_replacement;
};

wxArrayString Strings(std::initializer_list<const char*> items)
{
    wxArrayString result;
    for (const char* item : items)
        result.Add(item);
    return result;
}

} // namespace

TEST_F(CustomPronunciationDialogTest, OpensOnTheFirstWord)
{
    ASSERT_TRUE(m_words && m_word && m_replacement);
    EXPECT_EQ(Strings({"colour", "tomato"}), Rows());
    EXPECT_EQ(0, m_words->GetSelection());
    EXPECT_EQ("colour", m_word->GetValue());
    EXPECT_EQ("color", m_replacement->GetValue());
}

// A word goes before the first stored word it sorts before, by code unit, so a capital goes in front
// of every lower-case word; its row shows it as typed while the list keeps it in lower case. A word
// the list has in any case is refused.
TEST_F(CustomPronunciationDialogTest, AddsInOrderAndRefusesAWordItHas)
{
    EXPECT_TRUE(m_dialog->AddWord("rose"));
    EXPECT_EQ(Strings({"colour", "rose", "tomato"}), Rows());
    EXPECT_EQ(1, m_words->GetSelection());
    EXPECT_TRUE(m_dialog->AddWord("Zebra"));
    EXPECT_EQ(Strings({"Zebra", "colour", "rose", "tomato"}), Rows());
    EXPECT_EQ(Strings({"zebra", "colour", "rose", "tomato"}), m_list.GetWords());
    EXPECT_EQ(0, m_words->GetSelection());
    EXPECT_EQ("zebra", m_word->GetValue());
    EXPECT_EQ("", m_replacement->GetValue());
    // The first stored word it sorts before is the first of all: order is by that rule, not sorted.
    EXPECT_TRUE(m_dialog->AddWord("yew"));
    EXPECT_EQ(Strings({"yew", "zebra", "colour", "rose", "tomato"}), m_list.GetWords());
    EXPECT_TRUE(m_dialog->AddWord("~tilde"));
    EXPECT_EQ("~tilde", m_list.GetWords().Last());

    EXPECT_FALSE(m_dialog->AddWord("TOMATO"));
    EXPECT_FALSE(m_dialog->AddWord(""));
    EXPECT_EQ(6u, m_list.GetWords().GetCount());
}

// With a word selected, every change of the replacement is stored at once and marks the list changed;
// with none, typing changes nothing.
TEST_F(CustomPronunciationDialogTest, EveryKeystrokeOfAReplacementIsStored)
{
    m_words->SetSelection(1);
    m_dialog->ShowEntry(1);
    m_replacement->SetValue("t");
    EXPECT_EQ("t", m_list.GetReplacements()[1]);
    m_replacement->SetValue("tuh-MAY-toe");
    EXPECT_EQ("tuh-MAY-toe", m_list.GetReplacements()[1]);
    EXPECT_TRUE(m_list.IsModified());
    EXPECT_EQ("tuh-MAY-toe", m_list.GetPronunciation("tomato")) << "the index is made again";

    m_words->SetSelection(wxNOT_FOUND);
    m_replacement->SetValue("nothing");
    EXPECT_EQ(Strings({"color", "tuh-MAY-toe"}), m_list.GetReplacements());
}

// Removing the selected word selects the first one, not the next; Clear All empties list and fields.
TEST_F(CustomPronunciationDialogTest, RemoveSelectsTheFirstWordAndClearAllEmptiesEverything)
{
    ASSERT_TRUE(m_dialog->AddWord("rose"));
    m_words->SetSelection(1);
    m_dialog->RemoveSelectedWord();
    EXPECT_EQ(Strings({"colour", "tomato"}), m_list.GetWords());
    EXPECT_EQ(Strings({"colour", "tomato"}), Rows());
    EXPECT_EQ(0, m_words->GetSelection());
    EXPECT_EQ("colour", m_word->GetValue());

    m_dialog->ClearAllWords();
    EXPECT_TRUE(m_list.GetWords().IsEmpty());
    EXPECT_EQ(0u, m_words->GetCount());
    EXPECT_EQ("", m_word->GetValue());
    EXPECT_EQ("", m_replacement->GetValue());
    EXPECT_TRUE(m_list.IsModified());
}

// The list's note is shown only when there is one, and its text is the window's page.
TEST_F(CustomPronunciationDialogTest, ShowsTheNoteOnlyWhenTheListHasOne)
{
    auto* note =
        wxDynamicCast(m_dialog->FindWindow(wxTTSCustomPronunciationDialog::ID_NOTE), wxTTSHtmlWindow);
    ASSERT_TRUE(note);
    EXPECT_FALSE(note->IsShown());

    m_list.SetHelpHtml("<p>Use <b>phonemes</b> in double brackets.</p>");
    auto* withNote = new wxTTSCustomPronunciationDialog(&m_list, nullptr);
    auto* shown =
        wxDynamicCast(withNote->FindWindow(wxTTSCustomPronunciationDialog::ID_NOTE), wxTTSHtmlWindow);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->IsShown());
    EXPECT_EQ("Use phonemes in double brackets.", shown->ToText().Trim().Trim(false));
    withNote->Destroy();
}

// Which link targets the browser gets, and with what address; the rest load into the window.
TEST(SpeechHtmlWindow, GivesWebLinksToTheBrowser)
{
    const struct
    {
        const char* target;
        const char* address;
    } cases[] = {
        {"http://example.org/voices", "http://example.org/voices"},
        {"externalhttp://example.org/a.html", "http://example.org/a.html"},
        // A port's colon ends the address.
        {"http://example.org:8080/x", "http://example.org"},
        {"http", "http:"},
        {"http::example.org", "http:"},
        {"HTTP://example.org", ""},
        {"https://example.org", ""},
        {"notes.html", ""},
        {"notes.html#top", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.address, wxTTSHtmlWindow::GetBrowserAddress(c.target)) << c.target;
}
