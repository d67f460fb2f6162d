// The interactive check of a rich-text buffer: each misspelt word goes to the user interface, whose
// answer is carried out in the buffer; "always" answers hold for the rest of the check, added words are
// accepted at once, replacements keep the word's formatting and later positions, and closing keeps what
// was changed before.
#include "documents/qbMySpellInterface.h"

#include "richtextutils/SpecialObjectFixtures.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <wx/filename.h>
#include <wx/richtext/richtextbuffer.h>

#include <deque>
#include <vector>

namespace {

// SetUp looks for the dictionary alone before it goes on; this affix file is expected to lie
// beside it.
const char kAffix[] = "/usr/share/hunspell/en_US.aff";
const char kDictionary[] = "/usr/share/hunspell/en_US.dic";

// Answers from a script, and remembers what it was asked with the context shown.
class ScriptedUserInterface : public wxSpellCheckUserInterface
{
public:
    // One scripted reply. With addToPersonalList set, the action and the replacement are not
    // looked at.
    struct Answer
    {
        int action;
        wxString replacement;
        bool addToPersonalList = false;
    };

    explicit ScriptedUserInterface(std::deque<Answer> answers) : m_answers(std::move(answers)) {}

    // Records the word, then plays the next answer. When the script has run out it answers
    // ActionClose, so an unexpected query ends the check and still shows up in asked.
    int PresentQuery(const wxString& word) override
    {
        SetQueriedWord(word);
        asked.push_back(word);
        const MisspellingContext context = m_engine->GetMisspellingContext();
        // Cuts the word out of the context by the offset and length given with it. A wrong offset
        // therefore makes contexts differ from asked.
        contexts.push_back(context.m_context.Mid(static_cast<size_t>(context.m_offset),
                                                 static_cast<size_t>(context.m_length)));
        if (m_answers.empty())
            return ActionClose;
        const Answer answer = m_answers.front();
        m_answers.pop_front();
        // The word is added through the engine while the query is still open, and 0 is returned
        // without setting a replacement or a last action.
        if (answer.addToPersonalList) {
            m_engine->AddPersonalWord(word);
            return 0;
        }
        // The return value carries the action alone, so the replacement has to be left in the base
        // class before returning.
        SetReplacement(answer.replacement);
        m_lastAction = answer.action;
        return answer.action;
    }

    // Both lists grow by one entry per query, so equal positions belong to the same question and
    // the lists can be compared whole.
    std::vector<wxString> asked;
    std::vector<wxString> contexts;

private:
    std::deque<Answer> m_answers;
};

class InteractiveSpellingCheckTest : public testing::Test
{
protected:
    // A skip here also keeps the test body from running, so the tests may count on a ready engine.
    void SetUp() override
    {
        if (!wxFileName::FileExists(kDictionary))
            GTEST_SKIP() << "no en_US dictionary";
        // Words added during a test go to a file in its own temporary folder, apart from other
        // tests and from a user's own list.
        m_engine.GetPersonalWordList().SetFileName(m_folder.File("personal.dic"));
        SpellCheckOption affix("affix-file", "", kAffix, SpellCheckOption::KindText);
        SpellCheckOption dictionary("dict-file", "", kDictionary, SpellCheckOption::KindText);
        // The affix and dictionary paths belong together, so both are applied within one batch and
        // readiness is asked for after the batch has ended.
        m_engine.BeginOptionBatch();
        m_engine.ApplyOption(affix);
        m_engine.ApplyOption(dictionary);
        m_engine.EndOptionBatch();
        ASSERT_TRUE(m_engine.IsEngineReady());
    }

    // The tests never delete the interface and use the returned pointer while it is attached.
    // After a second Attach they leave the earlier pointer alone.
    ScriptedUserInterface* Attach(std::deque<ScriptedUserInterface::Answer> answers)
    {
        auto* ui = new ScriptedUserInterface(std::move(answers));
        m_engine.AttachUserInterface(ui);
        // PresentQuery reaches the context and the personal list through this pointer, so it must
        // be set before a check starts.
        ui->SetEngine(&m_engine);
        return ui;
    }

    // Declared before the engine and so destroyed after it: the folder of the personal list
    // outlasts the engine that uses it.
    quobe::test::TempDir m_folder;
    qbMySpellInterface m_engine;
};

using Answer = ScriptedUserInterface::Answer;

// The two paragraphs hold ten misspellings but bring seven queries: the second "wiht" and the
// second and third "flowr" are settled by the "always" answers. "gardn" and "hous" come up again
// after a plain replace or ignore, which holds for one place.
TEST_F(InteractiveSpellingCheckTest, EachAnswerDoesWhatItSaysAndAlwaysAnswersHoldForTheRest)
{
    wxRichTextBuffer buffer;
    buffer.AddParagraph(wxS("The gardn and the gardn, wiht a flowr and a flowr."));
    buffer.AddParagraph(wxS("Another flowr, a gardn, a hous wiht a hous."));
    ScriptedUserInterface* ui = Attach({
        {wxSpellCheckUserInterface::ActionReplace, wxS("garden")},         // gardn, once
        {wxSpellCheckUserInterface::ActionIgnore, wxString()},             // the second gardn
        {wxSpellCheckUserInterface::ActionIgnoreAlways, wxString()},       // wiht, everywhere
        {wxSpellCheckUserInterface::ActionReplaceAlways, wxS("flower")},   // flowr, everywhere
        {0, wxString(), true},                                             // gardn to the personal list
        {wxSpellCheckUserInterface::ActionReplace, wxS("house")},          // hous
        {wxSpellCheckUserInterface::ActionIgnore, wxString()},             // the second hous
    });
    EXPECT_TRUE(m_engine.CheckRichTextBuffer(&buffer));
    EXPECT_FALSE(m_engine.WasCheckCancelled());
    EXPECT_EQ(ui->asked, (std::vector<wxString>{"gardn", "gardn", "wiht", "flowr", "gardn", "hous", "hous"}));
    EXPECT_EQ(ui->asked, ui->contexts) << "the context shows the word it asks about";
    EXPECT_EQ(buffer.GetText(), wxS("The garden and the gardn, wiht a flower and a flower.\n"
                                    "Another flower, a gardn, a house wiht a hous."));
    EXPECT_TRUE(m_engine.IsWordKnown(wxS("gardn")));
    EXPECT_NE(m_engine.GetPersonalWords().Index(wxS("gardn")), wxNOT_FOUND);

    // A new check of the same run keeps the always answers but asks anew about the others.
    wxRichTextBuffer again;
    again.AddParagraph(wxS("wiht a flowr in a hous"));
    // One answer is enough: "wiht" is still ignored and "flowr" still replaced. "hous" had only
    // answers for a single place, so it is asked about again.
    ScriptedUserInterface* second = Attach({{wxSpellCheckUserInterface::ActionIgnore, wxString()}});
    EXPECT_TRUE(m_engine.CheckRichTextBuffer(&again));
    EXPECT_EQ(second->asked, std::vector<wxString>{"hous"});
    EXPECT_EQ(again.GetText(), wxS("wiht a flower in a hous"));
}

TEST_F(InteractiveSpellingCheckTest, AReplacementKeepsTheWordsFormattingAndLaterPositions)
{
    wxRichTextBuffer buffer;
    // Built by hand from three pieces of text, so that the misspelt word alone is bold.
    auto* paragraph = new wxRichTextParagraph(&buffer);
    buffer.AppendChild(paragraph);
    wxRichTextAttr bold;
    bold.SetFontWeight(wxFONTWEIGHT_BOLD);
    paragraph->AppendChild(new wxRichTextPlainText(wxS("A "), paragraph));
    paragraph->AppendChild(new wxRichTextPlainText(wxS("gardn"), paragraph, &bold));
    paragraph->AppendChild(new wxRichTextPlainText(wxS(" and a hous."), paragraph));
    // Appending children does not work out their positions; this does, and the check and GetStyle
    // go by them.
    buffer.UpdateRanges();
    ASSERT_EQ(buffer.GetText(), wxS("A gardn and a hous."));
    // The first replacement is eleven characters longer than "gardn", which moves "hous" from
    // position 14 to 25. The second one lands right only if the check follows that shift.
    Attach({{wxSpellCheckUserInterface::ActionReplace, wxS("beautiful garden")},
            {wxSpellCheckUserInterface::ActionReplace, wxS("house")}});
    EXPECT_TRUE(m_engine.CheckRichTextBuffer(&buffer));
    EXPECT_EQ(buffer.GetText(), wxS("A beautiful garden and a house."));
    wxRichTextAttr at;
    // "beautiful garden" now fills positions 2 to 17, so 5 lies in the bold replacement and 20 in
    // the plain "and" after it.
    ASSERT_TRUE(buffer.GetStyle(5, at));
    EXPECT_EQ(at.GetFontWeight(), wxFONTWEIGHT_BOLD);
    ASSERT_TRUE(buffer.GetStyle(20, at));
    EXPECT_NE(at.GetFontWeight(), wxFONTWEIGHT_BOLD);
}

TEST_F(InteractiveSpellingCheckTest, ClosingKeepsWhatWasChangedAndAsksNoMore)
{
    wxRichTextBuffer buffer;
    buffer.AddParagraph(wxS("A gardn, a hous and a flowr."));
    ScriptedUserInterface* ui = Attach({{wxSpellCheckUserInterface::ActionReplace, wxS("garden")},
                                        {wxSpellCheckUserInterface::ActionClose, wxString()}});
    // The result is still true when the user closes the check; the cancelling is told by
    // WasCheckCancelled alone. "flowr" is neither asked about nor changed.
    EXPECT_TRUE(m_engine.CheckRichTextBuffer(&buffer));
    EXPECT_TRUE(m_engine.WasCheckCancelled());
    EXPECT_EQ(ui->asked, (std::vector<wxString>{"gardn", "hous"}));
    EXPECT_EQ(buffer.GetText(), wxS("A garden, a hous and a flowr."));
}

TEST_F(InteractiveSpellingCheckTest, ATextWithoutMisspellingsAsksNothingAndChangesNothing)
{
    wxRichTextBuffer buffer;
    buffer.AddParagraph(wxS("The house by the sea, and don\u2019t forget it."));
    ScriptedUserInterface* ui = Attach({});
    EXPECT_FALSE(m_engine.CheckRichTextBuffer(&buffer));
    EXPECT_TRUE(ui->asked.empty());
}

// A kind whose objects hold text, as notes do.
class NoteTemplate : public quobe::test::TestObjectTemplate
{
public:
    // The name has to match the one given to SetTemplateName below, which ties the note to this
    // kind.
    NoteTemplate() : TestObjectTemplate(wxS("footnote"), false) {}
    bool HasContent(wxRichTextObject*) const override { return true; }
    wxRichTextSpecialObjectTemplate* Clone() const override { return new NoteTemplate(*this); }
};

// The queries come as "gardn", "hous", "flowr": the note sits in the first paragraph, yet its text
// is checked after the table in the second.
TEST_F(InteractiveSpellingCheckTest, TablesAndTheTextOfNotesAreCheckedToo)
{
    wxRichTextSpecialObjectTemplates registry;
    registry.Add(new NoteTemplate);
    wxRichTextSpecialObjectTemplates::SetCurrent(&registry);

    wxRichTextBuffer buffer;
    buffer.AddParagraph(wxS("A gardn "));
    buffer.UpdateRanges();
    auto* paragraph = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
    auto* note = new wxRichTextField(wxS("quobe-test-unregistered"), paragraph);
    paragraph->AppendChild(note);
    wxRichTextSpecialObject special;
    special.SetTemplateName(wxS("footnote"));
    wxRichTextBufferObjectInfo info;
    info.GetContent().AddParagraph(wxS("a flowr in a note"));
    info.GetContent().UpdateRanges();
    // The content goes into the special object first, and that is then stored in the field. In the
    // other order the field would be stored without the note's text.
    StoreSpecialObjectContent(info, special);
    special.StoreInObject(note, true);
    buffer.AddParagraph(wxEmptyString);
    auto* holder = wxDynamicCast(buffer.GetChild(1), wxRichTextParagraph);
    auto* table = new wxRichTextTable(holder);
    table->CreateTable(1, 1);
    // Whatever the new cell starts with is removed, so that its text is exactly the one sentence
    // added next.
    table->GetCell(0, 0)->DeleteChildren();
    table->GetCell(0, 0)->AddParagraph(wxS("a hous in a cell"));
    holder->AppendChild(table);
    buffer.UpdateRanges();

    ScriptedUserInterface* ui = Attach({{wxSpellCheckUserInterface::ActionReplace, wxS("garden")},
                                        {wxSpellCheckUserInterface::ActionReplace, wxS("house")},
                                        {wxSpellCheckUserInterface::ActionReplace, wxS("flower")}});
    EXPECT_TRUE(m_engine.CheckRichTextBuffer(&buffer));
    EXPECT_EQ(ui->asked, (std::vector<wxString>{"gardn", "hous", "flowr"}));
    EXPECT_EQ(table->GetCell(0, 0)->GetText(), wxS("a house in a cell"));
    wxString noteText;
    auto* first = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
    // The replacement in "A gardn " must leave the paragraph with its two children, the text and
    // the note behind it.
    ASSERT_TRUE(first && first->GetChildCount() == 2);
    // The text is read back from the object in the buffer, as info merely supplied what was stored
    // there.
    VisitSpecialObjectContent(first->GetChild(1), [&](wxRichTextParagraphLayoutBox& content) {
        noteText = content.GetText();
        return false;
    });
    EXPECT_EQ(noteText, wxS("a flower in a note"));
    wxRichTextSpecialObjectTemplates::SetCurrent(nullptr);
}

} // namespace
