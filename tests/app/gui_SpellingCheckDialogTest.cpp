// The spelling dialog as the engine's user interface: each button answers its action code with the
// replacement, suggestions fill the field, a word without suggestions says so, and a word added to the
// personal list is stored with a plain apostrophe.

#include "app/spelling/qbSpellingCheckDialog.h"

#include "richtextutils/HunspellInterface.h"
#include "richtextutils/wxRichTextCtrlEx.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <functional>

namespace {

const char kAffix[] = "/usr/share/hunspell/en_US.aff";
const char kDictionary[] = "/usr/share/hunspell/en_US.dic";

enum
{
    ID_SUGGESTIONS = 25003,
    ID_IGNORE = 25004,
    ID_IGNORE_ALL = 25005,
    ID_REPLACE = 25006,
    ID_CHECK_WORD = 25009
};

void Click(wxDialog& dialog, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dialog.FindWindow(id));
    dialog.GetEventHandler()->ProcessEvent(event);
}

class SpellingCheckDialogTest : public testing::Test
{
protected:
    void SetUp() override
    {
        if (!wxFileName::FileExists(kDictionary))
            GTEST_SKIP() << "no en_US dictionary";
        engine.GetPersonalWordList().SetFileName(folder.File("personaldictionary.dic"));
        SpellCheckOption affix("affix-file", "", kAffix, SpellCheckOption::KindText);
        SpellCheckOption dictionary("dict-file", "", kDictionary, SpellCheckOption::KindText);
        engine.BeginOptionBatch();
        engine.ApplyOption(affix);
        engine.ApplyOption(dictionary);
        engine.EndOptionBatch();
        ASSERT_TRUE(engine.IsEngineReady());
        dialog = new qbSpellingCheckDialog(nullptr, &engine);
        engine.AttachUserInterface(dialog);
    }
    void TearDown() override { engine.AttachUserInterface(nullptr); }

    // Asks about the word with the context, doing the steps while the dialog is shown.
    int Ask(const wxString& word, const wxString& context, const std::function<void()>& steps)
    {
        engine.SetMisspellingContext(context, context.Find(word), static_cast<int>(word.length()));
        dialog->CallAfter([this, steps] {
            steps();
            if (dialog->IsModal())
                dialog->EndModal(wxID_CANCEL);
        });
        return engine.AskUserForCorrection(word);
    }

    quobe::test::TempDir folder;
    HunspellInterface engine;
    qbSpellingCheckDialog* dialog = nullptr;
};

TEST_F(SpellingCheckDialogTest, EachButtonAnswersItsActionWithTheReplacement)
{
    // Change takes the first suggestion unless the writer picks or types another.
    EXPECT_EQ(Ask("gardn", "The gardn was there.", [&] {
                  EXPECT_EQ(dialog->GetReplacementField()->GetValue(), "grand");
                  EXPECT_EQ(dialog->GetContextCtrl()->GetValue(), "The gardn was there.");
                  EXPECT_EQ(dialog->GetContextCtrl()->GetStringSelection(), "gardn");
                  dialog->GetReplacementField()->SetValue("garden");
                  Click(*dialog, ID_REPLACE);
              }),
              wxSpellCheckUserInterface::ActionReplace);
    EXPECT_EQ(dialog->GetReplacement(), "garden");

    EXPECT_EQ(Ask("gardn", "A gardn.", [&] { Click(*dialog, ID_IGNORE); }), wxSpellCheckUserInterface::ActionIgnore);

    // The "always" answers come back as once-answers, and the engine keeps them for the rest of the check.
    EXPECT_EQ(Ask("wiht", "wiht", [&] { Click(*dialog, ID_IGNORE_ALL); }), wxSpellCheckUserInterface::ActionIgnore);
    EXPECT_TRUE(engine.IsAlwaysIgnored("wiht"));
    EXPECT_EQ(Ask("hous", "a hous", [&] {
                  dialog->GetReplacementField()->SetValue("house");
                  Click(*dialog, wxID_REPLACE_ALL);
              }),
              wxSpellCheckUserInterface::ActionReplace);
    EXPECT_EQ(engine.GetAlwaysReplace()["hous"], "house");

    // Close ends the whole check.
    EXPECT_EQ(Ask("flowr", "flowr", [&] { Click(*dialog, wxID_CANCEL); }), wxSpellCheckUserInterface::ActionClose);
}

TEST_F(SpellingCheckDialogTest, SuggestionsFillTheFieldAndADoubleClickReplacesAtOnce)
{
    EXPECT_EQ(Ask("gardn", "gardn", [&] {
                  wxListBox* list = dialog->GetSuggestionList();
                  ASSERT_GE(list->GetCount(), 2u);
                  list->SetSelection(1);
                  wxCommandEvent event(wxEVT_LISTBOX_DCLICK, ID_SUGGESTIONS);
                  event.SetEventObject(list);
                  event.SetInt(1);
                  list->GetEventHandler()->ProcessEvent(event);
              }),
              wxSpellCheckUserInterface::ActionReplace);
    EXPECT_EQ(dialog->GetReplacement(), "garden");

    // No suggestions: the list says so and is disabled, the field is empty; Replace then gives the empty
    // text. Check Word looks the typed text up without choosing for the writer.
    EXPECT_EQ(Ask("qzxqzxqzxv", "qzxqzxqzxv", [&] {
                  wxListBox* list = dialog->GetSuggestionList();
                  EXPECT_EQ(list->GetCount(), 1u);
                  EXPECT_EQ(list->GetString(0), "(no suggestions)");
                  EXPECT_FALSE(list->IsEnabled());
                  EXPECT_EQ(dialog->GetReplacementField()->GetValue(), "");
                  dialog->GetReplacementField()->SetValue("gardn");
                  Click(*dialog, ID_CHECK_WORD);
                  EXPECT_TRUE(list->IsEnabled());
                  EXPECT_NE(list->FindString("garden"), wxNOT_FOUND);
                  EXPECT_EQ(dialog->GetReplacementField()->GetValue(), "gardn");
                  dialog->GetReplacementField()->SetValue("");
                  Click(*dialog, ID_REPLACE);
              }),
              wxSpellCheckUserInterface::ActionReplace);
    EXPECT_EQ(dialog->GetReplacement(), "");
}

TEST_F(SpellingCheckDialogTest, AWordAddedToThePersonalListIsStoredWithAPlainApostropheAndLeftAsItIs)
{
    EXPECT_EQ(Ask(wxString::FromUTF8("Ardwen\xE2\x80\x99s"), wxString::FromUTF8("Ardwen\xE2\x80\x99s"),
                  [&] { dialog->AddToPersonalList(); }),
              wxSpellCheckUserInterface::ActionIgnore)
        << "0 from the dialog leaves the word";
    EXPECT_EQ(dialog->GetLastAction(), 0);
    const wxArrayString words = engine.GetPersonalWords();
    EXPECT_NE(words.Index("Ardwen's"), wxNOT_FOUND);
    EXPECT_TRUE(engine.IsWordKnown("Ardwen's"));
}

} // namespace
