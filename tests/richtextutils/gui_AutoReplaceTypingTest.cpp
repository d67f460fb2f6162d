/*
 * Types text into a rich text control one key event at a time and checks how quotes, dashes and
 * listed items are replaced, and how undo takes that back. Each key runs synchronously: the
 * character is inserted, then the control's handlers may replace text before it according to the
 * current database. Creating a database makes it the current one, so the tests change the rules by
 * swapping or editing it while the control stays the same. Typing and replacement are separate
 * undo steps, which the expected texts rely on throughout.
 */
#include "richtextutils/wxRichTextAutoReplace.h"

#include "RichTextCtrlExFixtures.h"

#include <gtest/gtest.h>
#include <wx/cmdproc.h>

#include <functional>
#include <string>

namespace {

using quobe::test::RichTextCtrlExTest;

// These are UTF-8 bytes because Text() gives UTF-8. E2 80 98, for example, is 0x2000 + 0x18, the
// left single quote U+2018.
const std::string kLeftSingle = "\xE2\x80\x98";
const std::string kRightSingle = "\xE2\x80\x99";
const std::string kLeftDouble = "\xE2\x80\x9C";
const std::string kRightDouble = "\xE2\x80\x9D";
const std::string kEnDash = "\xE2\x80\x93";
const std::string kEmDash = "\xE2\x80\x94";

// Adds a current database with the default items to the control fixture, and the means to type
// into the control.
class AutoReplaceTypingTest : public RichTextCtrlExTest
{
protected:
    void SetUp() override
    {
        RichTextCtrlExTest::SetUp();
        database = std::make_unique<wxRichTextAutoReplaceDatabase>();
        // The control is never handed this database, so typing can be replaced only if the new
        // object has made itself the current one.
        ASSERT_EQ(wxRichTextAutoReplaceDatabase::Get(), database.get());
        database->AddDefaults();
    }
    void TearDown() override
    {
        // The database goes first, in the reverse order of SetUp; from then on no database is
        // current while the control is taken down.
        database.reset();
        RichTextCtrlExTest::TearDown();
    }

    // A key as the toolkit delivers it to the control: the control inserts the character as its own undo
    // step and then tells its handlers, so no window manager or keyboard focus is needed.
    void Key(wxChar c)
    {
        wxKeyEvent event(wxEVT_CHAR);
        // The key code holds plain ASCII and control characters such as tab directly, Enter
        // becomes WXK_RETURN, and a character from 127 up has no key code and is carried by
        // m_uniChar alone.
        event.m_keyCode = c == wxS('\n') ? WXK_RETURN : (c < 127 ? static_cast<int>(c) : WXK_NONE);
        event.m_uniChar = c == wxS('\n') ? static_cast<wxChar>(WXK_RETURN) : c;
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
    }
    void Keys(const std::string& utf8)
    {
        // Sends one event per character, not per byte, so the UTF-8 text is decoded first.
        for (wxUniChar c : wxString::FromUTF8(utf8))
            Key(static_cast<wxChar>(c.GetValue()));
    }
    std::string Text() { return control->GetValue().utf8_string(); }
    // Counts the steps in the undo history, including those already undone, which stay there for
    // Redo.
    size_t Commands() { return control->GetCommandProcessor()->GetCommands().GetCount(); }

    std::unique_ptr<wxRichTextAutoReplaceDatabase> database;
};

// One row of the table: the keys, the text they lead to, and the text after a single undo.
struct TypingCase
{
    std::string typed;
    std::string shows;
    // After one undo right away: the last replacement's text given back with the typed character kept,
    // or, where nothing was replaced, the typing gone.
    std::string undone;
};

TEST_F(AutoReplaceTypingTest, TypedQuotesDashesAndItemsAreReplacedAndOneUndoGivesBackWhatWasTyped)
{
    const std::string sentence = "He said " + kLeftDouble + "hello" + kRightDouble + " ";
    // What one undo removes depends on the last step. In "(c) " the space triggers the
    // replacement, so undo gives back "(c) " with its space. In "the dogs' " the quote was already
    // replaced when it was typed, so the space is a later step and undo removes only that. In
    // "plain words " nothing was replaced, so the whole run of typing is one step and goes at
    // once.
    const TypingCase cases[] = {
        {"'", kLeftSingle, "'"},
        {"it'", "it" + kRightSingle, "it'"},
        {"the dogs' ", "the dogs" + kRightSingle + " ", "the dogs" + kRightSingle},
        {"'a '", kLeftSingle + "a " + kRightSingle, kLeftSingle + "a '"},
        {"say 'hi'", "say " + kLeftSingle + "hi" + kRightSingle, "say " + kLeftSingle + "hi'"},
        {"\"", kLeftDouble, "\""},
        {"a \"b\"", "a " + kLeftDouble + "b" + kRightDouble, "a " + kLeftDouble + "b\""},
        {"(\"", "(" + kLeftDouble, "(\""},
        {"\"'", kLeftDouble + kLeftSingle, kLeftDouble + "'"},
        {"'\"", kLeftSingle + kLeftDouble, kLeftSingle + "\""},
        {"He said \"hello\"", "He said " + kLeftDouble + "hello" + kRightDouble,
         "He said " + kLeftDouble + "hello\""},
        {"He said \"hello\" -- ", sentence + kEnDash + " ", sentence + "-- "},
        {"-- ", kEnDash + " ", "-- "},
        {"--- ", kEmDash + " ", "--- "},
        {"a-- ", "a" + kEnDash + " ", "a-- "},
        {"(c) ", "\xC2\xA9 ", "(c) "},
        {"(c). ", "\xC2\xA9. ", "(c). "},
        {"(tm)!? ", "\xE2\x84\xA2!? ", "(tm)!? "},
        {"(tm)\n", "\xE2\x84\xA2\n", "(tm)\n"},
        {"x(euro)\t", "x\xE2\x82\xAC\t", "x(euro)\t"},
        {"... ", "... ", ""},
        {"plain words ", "plain words ", ""},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // The rows share one control. Both its text and its history are emptied, or the quotes and
        // undo steps of one row would affect the next.
        control->Clear();
        control->GetCommandProcessor()->ClearCommands();
        Keys(c.typed);
        EXPECT_EQ(Text(), c.shows);
        EXPECT_EQ(control->GetInsertionPoint(), control->GetLastPosition()) << "the caret follows the text";
        control->Undo();
        EXPECT_EQ(Text(), c.undone);
    }
}

// Checks that typing after a replacement does not merge with the typing before it.
TEST_F(AutoReplaceTypingTest, TypingOnAfterAReplacementIsAStepOfItsOwn)
{
    Keys("He said \"hello\" -- then left.");
    EXPECT_EQ(Text(), "He said " + kLeftDouble + "hello" + kRightDouble + " " + kEnDash + " then left.");
    // Removes "then left.", typed after the dash was made. The next undo takes back the dash
    // itself and leaves the space that triggered it.
    control->Undo();
    EXPECT_EQ(Text(), "He said " + kLeftDouble + "hello" + kRightDouble + " " + kEnDash + " ");
    control->Undo();
    EXPECT_EQ(Text(), "He said " + kLeftDouble + "hello" + kRightDouble + " -- ");
}

// Types in front of existing text, where a caret left at its old position would end up inside
// "end".
TEST_F(AutoReplaceTypingTest, TheCaretStaysAfterTheTypedCharacterWhenTheTextBeforeItChangesLength)
{
    control->WriteText("end");
    control->SetInsertionPoint(0);
    Keys("(tm) ");
    EXPECT_EQ(Text(), "\xE2\x84\xA2 end");
    // The five typed characters became two, the trade mark sign and the space, so the caret must
    // move back from 5 to 2.
    EXPECT_EQ(control->GetInsertionPoint(), 2);
    Keys("x");
    EXPECT_EQ(Text(), "\xE2\x84\xA2 xend");
}

TEST_F(AutoReplaceTypingTest, AStraightQuoteAfterAnOddNumberOfStraightOnesStaysAndStillMakesAStep)
{
    // WriteText inserts without key events, so this quote stays straight. Clearing the history
    // afterwards makes the count below cover only the typed keys.
    control->WriteText("x\"y");
    control->GetCommandProcessor()->ClearCommands();
    Keys(" \"");
    EXPECT_EQ(Text(), "x\"y \"");
    // The typing and the replacement step that left the quote as it was.
    EXPECT_EQ(Commands(), 2u);
    // The first undo takes back the replacement that put a straight quote in place of a straight
    // quote, so the text does not change. The second removes the typed space and quote.
    control->Undo();
    EXPECT_EQ(Text(), "x\"y \"");
    control->Undo();
    EXPECT_EQ(Text(), "x\"y");
}

// Each row alters a fresh default database, types a text and names the result, so one setting is
// tested at a time.
TEST_F(AutoReplaceTypingTest, SettingsDecideWhatIsReplaced)
{
    struct SettingsCase
    {
        const char* name;
        std::function<void(wxRichTextAutoReplaceDatabase&)> configure;
        const char* typed;
        std::string shows;
    };
    // Two rows turn on how a match is chosen. The disabled "---" is still the longest match, so it
    // blocks "--" and the three hyphens stay. The item "a(c)" equals its own replacement and is
    // passed over, so the shorter "(c)" matches at the end of the same word.
    const SettingsCase cases[] = {
        {"items off, quotes still on", [](auto& db) { db.GetProperties().m_enabled = false; }, "\"(c)\" ",
         kLeftDouble + "(c)" + kRightDouble + " "},
        {"quotes off", [](auto& db) {
             db.GetProperties().m_singleQuoteReplacementEnabled = false;
             db.GetProperties().m_doubleQuoteReplacementEnabled = false;
         },
         "'\"(c) ", "'\"\xC2\xA9 "},
        {"configured characters", [](auto& db) {
             db.GetProperties().m_doubleQuoteStart = wxString::FromUTF8("\xC2\xBB");
             db.GetProperties().m_doubleQuoteEnd = wxString::FromUTF8("\xC2\xAB");
         },
         "\"a\"", "\xC2\xBB" "a\xC2\xAB"},
        {"a longest disabled item wins over a shorter enabled one",
         [](auto& db) { db.FindItem("---")->m_enabled = false; }, "--- ", "--- "},
        {"an item equal to its target never matches", [](auto& db) {
             db.AddItem(wxRichTextAutoReplaceItem("a(c)", "a(c)"));
         },
         "a(c) ", "a\xC2\xA9 "},
        {"an item for the ellipsis", [](auto& db) {
             db.AddItem(wxRichTextAutoReplaceItem("...", wxString::FromUTF8("\xE2\x80\xA6")));
         },
         "so... ", "so\xE2\x80\xA6 "},
        {"one full stop is punctuation, not an ellipsis", [](auto& db) {
             db.AddItem(wxRichTextAutoReplaceItem("...", wxString::FromUTF8("\xE2\x80\xA6")));
         },
         "(r). ", "\xC2\xAE. "},
        {"targets match case-sensitively", [](auto&) {}, "(C) ", "(C) "},
        {"a user's item", [](auto& db) { db.AddItem(wxRichTextAutoReplaceItem("teh", "the")); },
         "see teh end", "see the end"},
    };
    for (const SettingsCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Assigning directly would build the new database while the old one still lived and
        // destroy the old one last. Dropping the old one first leaves no doubt which is current.
        database.reset();
        database = std::make_unique<wxRichTextAutoReplaceDatabase>();
        database->AddDefaults();
        c.configure(*database);
        control->Clear();
        Keys(c.typed);
        EXPECT_EQ(Text(), c.shows);
    }
}

// The same text, with quotes, a dash and an item that would all be replaced in plain text, is
// typed under different kinds of formatting and must stay as typed.
TEST_F(AutoReplaceTypingTest, CodeLinksFieldsAndHTMLTextAreLeftAsTyped)
{
    auto* code = new wxRichTextCharacterStyleDefinition("Inline Code");
    // The style sheet takes ownership of the definitions added to it, so the test does not delete
    // them.
    sheet->AddCharacterStyle(code);
    auto* listing = new wxRichTextParagraphStyleDefinition("Code Listing");
    sheet->AddParagraphStyle(listing);

    struct ProtectedCase
    {
        const char* name;
        std::function<void()> prepare;
    };
    const ProtectedCase cases[] = {
        {"a character style for code", [&] {
             wxRichTextAttr attributes;
             attributes.SetCharacterStyleName("Inline Code");
             control->SetDefaultStyle(attributes);
         }},
        {"a paragraph style for code", [&] {
             // A paragraph style is applied to the paragraph at the caret; the other rows set the
             // default style, which the next typed characters take.
             control->ApplyStyle(listing);
         }},
        {"a link", [&] {
             wxRichTextAttr attributes;
             attributes.SetURL("https://example.org/");
             control->SetDefaultStyle(attributes);
         }},
        {"verbatim HTML text", [&] {
             wxRichTextAttr attributes;
             attributes.SetCharacterStyleName("HTML Text");
             control->SetDefaultStyle(attributes);
         }},
    };
    for (const ProtectedCase& c : cases) {
        SCOPED_TRACE(c.name);
        control->Clear();
        // The default style is not part of the text, so it is reset separately, or the formatting
        // of one row would carry over into the next.
        control->SetDefaultStyle(wxRichTextAttr());
        c.prepare();
        Keys("x = \"it's\" -- (c) ");
        EXPECT_EQ(Text(), "x = \"it's\" -- (c) ");
    }

    // A field just before the typed text ends the word; the field itself is never replaced.
    control->Clear();
    control->SetDefaultStyle(wxRichTextAttr());
    control->WriteText("(c");
    // The field shows ")" after the written "(c", so the line looks like the item "(c)" although
    // its last character is not text. The space typed below would trigger the replacement if the
    // two were read as one word.
    wxRichTextFieldTypeStandard* type = new wxRichTextFieldTypeStandard("auto-replace-test", ")");
    wxRichTextBuffer::AddFieldType(type);
    control->WriteField("auto-replace-test", wxRichTextProperties());
    control->SetInsertionPointEnd();
    Keys(" ");
    EXPECT_TRUE(wxString(control->GetValue()).StartsWith("(c"));
    EXPECT_FALSE(control->GetValue().Contains(wxString::FromUTF8("\xC2\xA9")));
    // Field types are registered for all buffers of the program, not just this one. Removing the
    // type also deletes it and keeps it from later tests.
    wxRichTextBuffer::RemoveFieldType("auto-replace-test");
}

// Typing must work with no current database at all, and then neither quotes nor items change.
TEST_F(AutoReplaceTypingTest, WithoutACurrentDatabaseTypingIsPlain)
{
    database.reset();
    ASSERT_EQ(wxRichTextAutoReplaceDatabase::Get(), nullptr);
    Keys("\"(c) ");
    EXPECT_EQ(Text(), "\"(c) ");
}

} // namespace
