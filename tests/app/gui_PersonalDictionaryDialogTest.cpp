// The personal dictionary editor works through the engine: words it adds are accepted by the next check,
// words it removes are flagged again, and its list shows the engine's words in character-code order.

#include "app/spelling/qbPersonalDictionaryDialog.h"

#include "richtextutils/HunspellInterface.h"

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <vector>

namespace {

const char kAffix[] = "/usr/share/hunspell/en_US.aff";
const char kDictionary[] = "/usr/share/hunspell/en_US.dic";

enum
{
    ID_ADD = 10002,
    ID_REPLACE = 10004,
    ID_REMOVE = 10005,
    ID_SEARCH = 10007
};

void Click(wxDialog& dialog, int id)
{
    wxCommandEvent event(wxEVT_BUTTON, id);
    event.SetEventObject(dialog.FindWindow(id));
    dialog.GetEventHandler()->ProcessEvent(event);
}

std::vector<wxString> Shown(const qbPersonalDictionaryDialog& dialog)
{
    std::vector<wxString> words;
    for (unsigned i = 0; i < dialog.GetWordList()->GetCount(); ++i)
        words.push_back(dialog.GetWordList()->GetString(i));
    return words;
}

class PersonalDictionaryDialogTest : public testing::Test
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
    }

    quobe::test::TempDir folder;
    HunspellInterface engine;
};

TEST_F(PersonalDictionaryDialogTest, AddedWordsAreAcceptedAndRemovedOnesFlaggedAgain)
{
    engine.AddPersonalWord("zebrafin");
    qbPersonalDictionaryDialog dialog(nullptr, &engine);
    EXPECT_EQ(Shown(dialog), std::vector<wxString>{"zebrafin"});
    EXPECT_FALSE(dialog.m_modified);

    // A trailing space goes, and the word is known at once.
    ASSERT_FALSE(engine.IsWordKnown("Ardwen"));
    dialog.GetWordField()->SetValue("Ardwen ");
    Click(dialog, ID_ADD);
    EXPECT_TRUE(engine.IsWordKnown("Ardwen"));
    EXPECT_TRUE(dialog.m_modified);
    dialog.GetWordField()->SetValue("belmoor");
    Click(dialog, ID_ADD);
    EXPECT_EQ(Shown(dialog), (std::vector<wxString>{"Ardwen", "belmoor", "zebrafin"})) << "upper case first";

    // Search ignores case; Replace swaps the selected word for the field's.
    dialog.GetWordField()->SetValue("BELMOOR");
    Click(dialog, ID_SEARCH);
    ASSERT_EQ(dialog.GetWordList()->GetSelection(), 1);
    dialog.GetWordField()->SetValue("Belmoor");
    Click(dialog, ID_REPLACE);
    EXPECT_EQ(Shown(dialog), (std::vector<wxString>{"Ardwen", "Belmoor", "zebrafin"}));
    EXPECT_FALSE(engine.IsWordKnown("belmoor"));
    EXPECT_TRUE(engine.IsWordKnown("Belmoor"));

    // Remove takes the selected word away, and the checker flags it again.
    dialog.GetWordList()->SetSelection(0);
    Click(dialog, ID_REMOVE);
    EXPECT_FALSE(engine.IsWordKnown("Ardwen"));
    EXPECT_EQ(Shown(dialog), (std::vector<wxString>{"Belmoor", "zebrafin"}));

    // The engine's file holds the list as the dialog left it.
    PersonalWordList stored;
    stored.SetFileName(folder.File("personaldictionary.dic"));
    ASSERT_TRUE(stored.LoadWordList());
    const wxArrayString words = stored.GetWords();
    EXPECT_EQ(std::vector<wxString>(words.begin(), words.end()), (std::vector<wxString>{"Belmoor", "zebrafin"}));
}

TEST_F(PersonalDictionaryDialogTest, ReplaceWithAnEmptyFieldAndAddingAnEmptyWordDoNothing)
{
    engine.AddPersonalWord("Ardwen");
    qbPersonalDictionaryDialog dialog(nullptr, &engine);
    dialog.GetWordList()->SetSelection(0);
    dialog.GetWordField()->SetValue("   ");
    Click(dialog, ID_REPLACE);
    Click(dialog, ID_ADD);
    EXPECT_EQ(Shown(dialog), std::vector<wxString>{"Ardwen"});
    EXPECT_FALSE(dialog.m_modified);
}

} // namespace
