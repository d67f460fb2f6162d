// The lexicon entry dialog on its copy of an entry: spellings, pronunciations and aliases changed
// through their prompts and the phoneme dialog, the rows the lists show, and the lexeme's
// properties written back as attributes.
#include "documents/qbLexiconEntryDialog.h"
#include "support/GuiTestSupport.h"

#include <gtest/gtest.h>

#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <functional>

#include <deque>

using quobe::test::WaitFor;

namespace {

// Without an alphabet no attribute is set at all, which matters because whole entries are compared
// for equality. Spellings and aliases are built that way, pronunciation texts with an alphabet.
wxTTSLexiconEntryData Text(const char* text, const char* alphabet = nullptr)
{
    wxTTSLexiconEntryData item;
    item.m_text = wxString::FromUTF8(text);
    if (alphabet)
        SetAttribute(item.m_attributes, "alphabet", alphabet);
    return item;
}

// The pairs are written alphabet first, then text, the reverse of the order Text takes them in.
// All of them go into one pronunciation, so two pairs make one list row and not two.
wxTTSLexiconEntryPhoneme Pronunciation(std::initializer_list<std::pair<const char*, const char*>> items)
{
    wxTTSLexiconEntryPhoneme pronunciation;
    for (const auto& item : items)
        pronunciation.m_texts.push_back(Text(item.second, item.first));
    return pronunciation;
}

wxArrayString Rows(const wxListBox* list)
{
    wxArrayString rows;
    for (unsigned i = 0; i < list->GetCount(); ++i)
        rows.Add(list->GetString(i));
    return rows;
}

wxArrayString Strings(std::initializer_list<const char*> items)
{
    wxArrayString strings;
    for (const char* item : items)
        strings.Add(wxString::FromUTF8(item));
    return strings;
}

// What the phoneme dialog is shown and what the writer leaves in it.
struct PhonemeAnswer
{
    // False stands for Cancel. The spelling and pronunciation beside it are then not handed over,
    // so a test can fill them in to show that they are ignored.
    bool ok;
    wxString spelling;
    wxTTSLexiconEntryPhoneme pronunciation;
};

// The dialog's three ways of asking the user are replaced by handlers that record what was shown
// and answer from queues. A test fills the queues, calls the dialog's methods directly, and
// compares the rows, the entry and the recordings.
class LexiconEntryDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The handlers are static and capture this fixture, so they have to be in place before a
        // test calls the dialog and be taken out again in TearDown.
        qbLexiconEntryDialog::SetTextPrompt(
            [this](wxWindow*, const wxString& message, const wxString& caption, const wxString& value) {
                m_prompts.Add(message + "|" + caption + "|" + value);
                // An exhausted queue answers with an empty string, which the dialog takes as a
                // cancelled prompt. A queued empty string does the same but uses up one place, so
                // answers after it still line up with their calls.
                if (m_texts.empty())
                    return wxString();
                const wxString text = m_texts.front();
                m_texts.pop_front();
                return text;
            });
        qbLexiconEntryDialog::SetQuestion([this](wxWindow*, const wxString& message) {
            m_questions.Add(message);
            // The member is read when the question comes up, so a test can change the answer
            // between two deletions.
            return m_answerYes;
        });
        qbLexiconEntryDialog::SetPronunciationEditor(
            [this](qbLexiconEntryDialog&, wxString& spelling, wxTTSLexiconEntryPhoneme& pronunciation) {
                // Both values are recorded before an answer overwrites them, since they arrive by
                // reference. The recordings therefore hold what the dialog passed in, not what
                // came back.
                m_shownSpellings.Add(spelling);
                m_shownPronunciations.push_back(pronunciation);
                if (m_phonemes.empty())
                    return false;
                const PhonemeAnswer answer = m_phonemes.front();
                m_phonemes.pop_front();
                if (answer.ok) {
                    spelling = answer.spelling;
                    pronunciation = answer.pronunciation;
                }
                return answer.ok;
            });
        m_frame = new wxFrame(nullptr, wxID_ANY, "Entry");
        m_dialog = new qbLexiconEntryDialog(m_frame);
    }
    void TearDown() override
    {
        // Cleared before the fixture goes away, because the handlers hold a pointer to it and
        // would outlive it in the static slots.
        qbLexiconEntryDialog::SetTextPrompt(nullptr);
        qbLexiconEntryDialog::SetQuestion(nullptr);
        qbLexiconEntryDialog::SetPronunciationEditor(nullptr);
        m_dialog->Destroy();
        m_frame->Destroy();
        // Destroy puts off the deletion of a top-level window. The wait lasts until the frame has
        // left the list of top-level windows, so the next test does not begin with it still there.
        WaitFor([this] { return !wxTopLevelWindows.Find(m_frame); });
    }

    // This is a reference to the entry inside the dialog, not a copy, so it shows each change as
    // soon as the dialog makes it.
    wxTTSLexiconEntry& Entry() { return m_dialog->GetEntry(); }
    // Puts the entry into the dialog and fills its controls from it. No window is opened, and the
    // dialog is never run modally.
    void Show(const wxTTSLexiconEntry& entry)
    {
        Entry() = entry;
        m_dialog->TransferDataToWindow();
    }

    // One spelling, one pronunciation in two alphabets and one alias. It is built anew on each
    // call, so it also serves as the untouched value to compare a dialog's entry with.
    wxTTSLexiconEntry Quobe()
    {
        wxTTSLexiconEntry entry;
        entry.m_spellings = {Text("Quobe")};
        entry.m_pronunciations = {Pronunciation({{"ipa", "kwoʊb"}, {"x-sampa", "kwoUb"}})};
        entry.m_aliases = {Text("kwobe")};
        return entry;
    }

    std::deque<wxString> m_texts;
    std::deque<PhonemeAnswer> m_phonemes;
    wxArrayString m_prompts;
    wxArrayString m_questions;
    wxArrayString m_shownSpellings;
    std::vector<wxTTSLexiconEntryPhoneme> m_shownPronunciations;
    bool m_answerYes = true;
    wxFrame* m_frame = nullptr;
    qbLexiconEntryDialog* m_dialog = nullptr;
};

} // namespace

TEST_F(LexiconEntryDialogTest, TheListsShowSpellingsPronunciationsByAlphabetAndAliases)
{
    Show(Quobe());
    EXPECT_EQ(Strings({"Quobe"}), Rows(m_dialog->GetSpellingsList()));
    // A pronunciation takes one row however many alphabets it has, each text led by its alphabet
    // and the texts joined by a comma.
    EXPECT_EQ(Strings({"ipa: kwoʊb,x-sampa: kwoUb"}), Rows(m_dialog->GetPronunciationsList()));
    EXPECT_EQ(Strings({"kwobe"}), Rows(m_dialog->GetAliasesList()));
    // The first row of every list is chosen when none was.
    EXPECT_EQ(0, m_dialog->GetSpellingsList()->GetSelection());
    EXPECT_EQ(0, m_dialog->GetAliasesList()->GetSelection());
}

TEST_F(LexiconEntryDialogTest, SpellingsAndAliasesAreAddedEditedAndDeletedThroughTheirPrompts)
{
    Show(Quobe());
    // The answers are used in call order: "Quobes" is added, the empty one cancels the second
    // call, and "Quobey" goes to the edit.
    m_texts = {"Quobes", "", "Quobey"};
    m_dialog->AddSpelling();
    // A cancelled prompt adds nothing.
    m_dialog->AddSpelling();
    // Row 1 is the "Quobes" just added. Its text is offered as the starting value, which is why
    // the third recorded prompt ends in it.
    m_dialog->GetSpellingsList()->SetSelection(1);
    m_dialog->EditSpelling();
    EXPECT_EQ(Strings({"Quobe", "Quobey"}), Rows(m_dialog->GetSpellingsList()));
    // The spelling prompt has its colon in the caption, the alias prompt in the message.
    EXPECT_EQ(Strings({"Spelling|Spelling:|", "Spelling|Spelling:|", "Spelling|Spelling:|Quobes"}), m_prompts);

    m_prompts.Clear();
    m_texts = {"kwob"};
    m_dialog->AddAlias();
    EXPECT_EQ(Strings({"Alias:|Alias|"}), m_prompts);
    EXPECT_EQ(Strings({"kwobe", "kwob"}), Rows(m_dialog->GetAliasesList()));

    // The selection is still on row 0 after the alias was added, so both deletions ask about
    // "kwobe" and not about the new "kwob".
    m_answerYes = false;
    m_dialog->DeleteAlias();
    EXPECT_EQ(2u, Entry().m_aliases.size()) << "No keeps it";
    m_answerYes = true;
    m_dialog->DeleteAlias();
    EXPECT_EQ(Strings({"Are you sure you want to delete kwobe?", "Are you sure you want to delete kwobe?"}),
              m_questions);
    EXPECT_EQ(Strings({"kwob"}), Rows(m_dialog->GetAliasesList()));
}

// The dialog keeps the selected index after a deletion if a row still has it. Deleting row 1 of
// three moves "three" up to row 1 and selects it; deleting that leaves one row, so index 1 is gone
// and nothing is selected.
TEST_F(LexiconEntryDialogTest, DeletingAMiddleRowSelectsTheNextAndDeletingTheLastSelectsNothing)
{
    wxTTSLexiconEntry entry;
    entry.m_spellings = {Text("one"), Text("two"), Text("three")};
    Show(entry);
    m_dialog->GetSpellingsList()->SetSelection(1);
    m_dialog->DeleteSpelling();
    EXPECT_EQ(Strings({"one", "three"}), Rows(m_dialog->GetSpellingsList()));
    EXPECT_EQ(1, m_dialog->GetSpellingsList()->GetSelection());
    m_dialog->DeleteSpelling();
    EXPECT_EQ(Strings({"one"}), Rows(m_dialog->GetSpellingsList()));
    EXPECT_EQ(wxNOT_FOUND, m_dialog->GetSpellingsList()->GetSelection());
}

// With no spelling and no alias there is nothing to show beforehand, so the phoneme dialog opens
// empty. What is typed there has to supply both the spelling and the pronunciation.
TEST_F(LexiconEntryDialogTest, APronunciationAddedToAnEntryWithoutSpellingsGivesItTheSpellingTyped)
{
    Show(wxTTSLexiconEntry());
    m_phonemes = {{true, "Ardwen", Pronunciation({{"ipa", "ɑːdwən"}})}};
    m_dialog->AddPronunciation();
    ASSERT_EQ(1u, m_shownSpellings.size());
    EXPECT_EQ("", m_shownSpellings[0]);
    EXPECT_TRUE(m_shownPronunciations[0].m_texts.empty()) << "no alias, no sounds-like";
    EXPECT_EQ(Strings({"Ardwen"}), Rows(m_dialog->GetSpellingsList()));
    EXPECT_EQ(Strings({"ipa: ɑːdwən"}), Rows(m_dialog->GetPronunciationsList()));
    EXPECT_TRUE(Entry().m_aliases.empty());
}

TEST_F(LexiconEntryDialogTest, AnEmptyNewPronunciationChangesNothingEvenWithANewSpelling)
{
    wxTTSLexiconEntry entry;
    entry.m_spellings = {Text("Quobe")};
    Show(entry);
    // The answer is OK with a new spelling but without any text in any alphabet. The empty
    // pronunciation decides, so "Changed" must not reach the entry either.
    m_phonemes = {{true, "Changed", wxTTSLexiconEntryPhoneme()}};
    m_dialog->AddPronunciation();
    EXPECT_EQ(entry, Entry());
    // Cancel changes nothing either.
    m_phonemes = {{false, "", Pronunciation({{"ipa", "x"}})}};
    m_dialog->AddPronunciation();
    EXPECT_EQ(entry, Entry());
}

// The alias travels through the phoneme dialog as one more text under the alphabet "sounds-like".
// On the way back it is taken out again and stored as the alias, so it shows up neither in the
// pronunciation's row nor among its texts.
TEST_F(LexiconEntryDialogTest, EditingAPronunciationCarriesTheFirstAliasAsSoundsLike)
{
    Show(Quobe());
    // The phoneme dialog is shown the pronunciation with the alias beside it.
    m_phonemes = {{true, "Quobe", Pronunciation({{"ipa", "kwob"}, {"x-sampa", "kwoUb"}, {"sounds-like", "kwobb"}})}};
    m_dialog->EditPronunciation();
    ASSERT_EQ(1u, m_shownPronunciations.size());
    // The alias comes after the stored alphabets. Order counts here, because the texts are
    // compared as a sequence.
    EXPECT_EQ(Pronunciation({{"ipa", "kwoʊb"}, {"x-sampa", "kwoUb"}, {"sounds-like", "kwobe"}}),
              m_shownPronunciations[0]);
    EXPECT_EQ(Strings({"ipa: kwob,x-sampa: kwoUb"}), Rows(m_dialog->GetPronunciationsList()));
    EXPECT_EQ(Strings({"kwobb"}), Rows(m_dialog->GetAliasesList()));

    // Every alphabet's text cleared removes the pronunciation, and the emptied alias goes too.
    m_phonemes = {{true, "Quobe", wxTTSLexiconEntryPhoneme()}};
    // The empty answer lacks the "sounds-like" text as well, so the alias is removed together with
    // the pronunciation. The spelling is unaffected.
    m_dialog->EditPronunciation();
    EXPECT_TRUE(Entry().m_pronunciations.empty());
    EXPECT_TRUE(Entry().m_aliases.empty());
    EXPECT_EQ(Strings({"Quobe"}), Rows(m_dialog->GetSpellingsList()));
}

// Going in from the alias, only the "sounds-like" text is shown, and the entry's stored
// pronunciation stays out of it. Texts typed for other alphabets then make a new pronunciation
// instead of changing the stored one.
TEST_F(LexiconEntryDialogTest, EditingAnAliasInThePhonemeDialog)
{
    const struct
    {
        const char* name;
        wxTTSLexiconEntryPhoneme answer;
        wxArrayString aliases;
        // The entry begins with one pronunciation. Adding an x-sampa text next to the alias makes
        // 1 + 1 = 2, while the other cases leave it at 1.
        size_t pronunciations;
    } cases[] = {
        {"changed", Pronunciation({{"sounds-like", "kwo bee"}}), Strings({"kwo bee"}), 1},
        {"cleared", wxTTSLexiconEntryPhoneme(), Strings({}), 1},
        {"with another alphabet", Pronunciation({{"sounds-like", "kwobe"}, {"x-sampa", "kwob"}}), Strings({"kwobe"}), 2},
        {"unchanged", Pronunciation({{"sounds-like", "kwobe"}}), Strings({"kwobe"}), 1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Starts each case from the same entry, since the case before may have changed or removed
        // its alias.
        Show(Quobe());
        // Emptied so that the single recording checked below belongs to this case.
        m_shownPronunciations.clear();
        m_phonemes = {{true, "Quobe", each.answer}};
        m_dialog->EditAlias();
        ASSERT_EQ(1u, m_shownPronunciations.size());
        EXPECT_EQ(Pronunciation({{"sounds-like", "kwobe"}}), m_shownPronunciations[0]);
        EXPECT_EQ(each.aliases, Rows(m_dialog->GetAliasesList()));
        EXPECT_EQ(each.pronunciations, Entry().m_pronunciations.size());
    }
}

TEST_F(LexiconEntryDialogTest, RoleAndIdentifierAreAttributesAndEmptiedOnesAreRemoved)
{
    wxTTSLexiconEntry entry = Quobe();
    SetAttribute(entry.m_attributes, "role", "noun");
    Show(entry);
    m_dialog->TransferDataFromWindow();
    // The identifier field is empty at this point. Writing it back must not add an empty
    // attribute, or the entry would no longer equal the one shown.
    EXPECT_EQ(entry, Entry()) << "unchanged fields change nothing";

    // What the writer types on the Properties page, found by the fields' tooltips.
    wxTextCtrl* role = nullptr;
    wxTextCtrl* identifier = nullptr;
    // A std::function is used because the lambda calls itself by name, which one declared with
    // auto could not do. The recursion is needed to reach fields that sit on pages nested inside
    // the dialog.
    std::function<void(wxWindow*)> find = [&](wxWindow* window) {
        for (wxWindow* child : window->GetChildren()) {
            if (auto* text = wxDynamicCast(child, wxTextCtrl)) {
                if (text->GetToolTipText().StartsWith("Optional role"))
                    role = text;
                else if (text->GetToolTipText().StartsWith("An optional identifier"))
                    identifier = text;
            }
            find(child);
        }
    };
    find(m_dialog);
    ASSERT_TRUE(role && identifier);
    EXPECT_EQ("noun", role->GetValue());
    // ChangeValue sends no text event, so the new values reach the entry through the transfer
    // below and not through an event handler.
    role->ChangeValue("");
    identifier->ChangeValue("quobe1");
    ASSERT_TRUE(m_dialog->TransferDataFromWindow());
    // An emptied field takes its attribute away altogether. Checking the value alone would not
    // tell a missing attribute from an empty one.
    EXPECT_FALSE(HasAttribute(Entry().m_attributes, "role"));
    EXPECT_EQ("quobe1", GetAttribute(Entry().m_attributes, "xml:id"));
}

TEST_F(LexiconEntryDialogTest, AReadOnlyDialogChangesNoList)
{
    Show(Quobe());
    m_dialog->SetReadOnly(true);
    // Usable answers are queued on purpose. If a method got past the read-only state, it would
    // receive one and the entry would change; with empty queues it would merely look cancelled.
    m_texts = {"More", "More"};
    m_phonemes = {{true, "Quobe", Pronunciation({{"ipa", "x"}})}, {true, "Quobe", Pronunciation({{"ipa", "x"}})}};
    m_dialog->AddSpelling();
    m_dialog->EditSpelling();
    m_dialog->DeleteSpelling();
    m_dialog->AddPronunciation();
    m_dialog->EditPronunciation();
    m_dialog->AddAlias();
    m_dialog->DeleteAlias();
    EXPECT_EQ(Quobe(), Entry());
    // Unchanged data is not enough: the text prompt and the phoneme dialog must not even have been
    // opened.
    EXPECT_TRUE(m_prompts.empty());
    EXPECT_TRUE(m_shownPronunciations.empty());
}
