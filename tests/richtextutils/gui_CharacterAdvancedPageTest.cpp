// Format > Character on text within one run also shows the Advanced page of that run's HTML
// attributes: what the writer sets there goes to the selected text only, with the dialog's font
// changes as one undo step that gives back the text exactly as it was; Cancel, or OK without a
// change, leaves the text and the undo history alone.

#include "EditorContainerFixtures.h"
#include "ParagraphFormattingFixtures.h"

#include <gtest/gtest.h>
#include <wx/combobox.h>
#include <wx/image.h>
#include <wx/richtext/richtextfontpage.h>
#include <wx/richtext/richtextxml.h>
#include <wx/sstream.h>

namespace {

using quobe::test::FactoryScope;
using Answer = quobe::test::ParagraphDialogAnswer;

// A test selects text, then calls Format with a callback that works on the open dialog and returns
// the button to end it. The outcome is read with Runs, for the first paragraph's pieces, and with
// Xml, for the whole buffer.
class CharacterAdvancedPageTest : public quobe::test::EditorContainerTest<>
{
protected:
    void SetUp() override
    {
        EditorContainerTest::SetUp();
        // Three runs in the first paragraph: "One ", a bold "two" carrying an id, " three.".
        m_ctrl->SetValue("One two three.\nSecond line.");
        wxRichTextAttr bold;
        bold.SetFontWeight(wxFONTWEIGHT_BOLD);
        // The end is exclusive, so this covers positions 4 to 6. It has to come before the id is
        // set: the bold splits "two" off as a run of its own, and without it the id would land on
        // the whole text.
        m_ctrl->SetStyle(4, 7, bold);
        m_ctrl->GetFocusObject()->GetLeafObjectAtPosition(4)->GetProperties().SetProperty("Id", wxString("word"));
        // The picture ends up at position 27: the first paragraph takes 0 to 13, its break 14, and
        // "Second line." 15 to 26. The tests that select or touch the picture count on that.
        m_ctrl->SetInsertionPointEnd();
        m_ctrl->WriteImage(wxImage(8, 8));
        m_ctrl->SelectNone();
        m_ctrl->SetInsertionPoint(0);
        // Starts each test with an empty history, so that CanUndo tells only of what the dialog
        // did.
        m_ctrl->GetCommandProcessor()->ClearCommands();
        ASSERT_EQ("One |two=word| three.", Runs(0, "Id", false));
    }

    // True means that the dialog was opened, not that it was confirmed: it is also true after
    // Cancel, and false when the caret is on the picture.
    bool Format(const Answer& answer) { return quobe::test::FormatCharacters(m_container, answer); }
    void Select(long from, long to)
    {
        if (to < 0) {
            m_ctrl->SelectNone();
            m_ctrl->SetInsertionPoint(from);
        } else {
            m_ctrl->SetSelection(from, to);
        }
    }

    static wxRichTextObjectPropertiesPage* Advanced(wxRichTextFormattingDialogEx& dialog)
    {
        // Null when the dialog was built without the page, which is how a test sees that the
        // selection does not lie within one run.
        return FindFormattingDialogPage<wxRichTextObjectPropertiesPage>(dialog);
    }
    static void Type(wxRichTextFormattingDialogEx& dialog, const wxString& label, const wxString& value)
    {
        quobe::test::SetAdvancedValue(&dialog, label, value);
    }
    static void ChooseBold(wxRichTextFormattingDialogEx& dialog)
    {
        auto* page = FindFormattingDialogPage<wxRichTextFontPage>(dialog);
        // A failed ASSERT leaves only this function; the callback that called it goes on and still
        // returns its button, so the dialog is closed.
        ASSERT_TRUE(page);
        page->m_weightCtrl->SetSelection(2);
    }

    // The paragraph's text runs separated by "|", each followed by "=value" when it has the property;
    // with the weight, "*" marks a bold run.
    wxString Runs(size_t paragraph, const wxString& name, bool weight) const
    {
        // For the starting text, the name "Id" without weights gives "One |two=word| three.", and
        // an empty name with weights gives "One |two*| three.".
        wxString shown;
        const wxRichTextObjectList& runs = static_cast<wxRichTextCompositeObject*>(m_ctrl->GetBuffer().GetChild(paragraph))->GetChildren();
        for (auto node = runs.GetFirst(); node; node = node->GetNext()) {
            // Objects that are not plain text, such as the picture, are passed over and leave no
            // mark in the result.
            auto* run = wxDynamicCast(node->GetData(), wxRichTextPlainText);
            if (!run)
                continue;
            if (!shown.empty())
                shown += "|";
            shown += run->GetText();
            if (weight && run->GetAttributes().HasFontWeight() &&
                run->GetAttributes().GetFontWeight() == wxFONTWEIGHT_BOLD)
                shown += "*";
            // Tests whether the property exists, not whether it has a value, so an empty property
            // left behind would show as a bare "=".
            if (!name.empty() && run->GetProperties().Find(name) != wxNOT_FOUND)
                shown += "=" + run->GetProperties().GetPropertyString(name);
        }
        return shown;
    }
    wxString Xml() const { return quobe::test::BufferXml(m_ctrl->GetBuffer()); }

    quobe::test::SmallPropertyRegistry m_registry;
    FactoryScope<quobe::test::ObjectPagesFactory> m_factory;
};

TEST_F(CharacterAdvancedPageTest, ThePageIsShownForTextWithinOneRunWithThatRunsAttributes)
{
    // The bold word covers positions 4 to 6 and the run after it starts at 7. So 2 to 6 touches
    // two runs, and 10 to 18 crosses the paragraph break at 14. The id is empty both for a run
    // without one and when no page is shown.
    const struct
    {
        const char* where;
        long from;
        long to; // -1: the caret at from, no selection
        bool shown;
        const char* id;
    } cases[] = {
        {"caret in the bold word: its run is selected", 5, -1, true, "word"},
        {"caret in the plain text after it", 10, -1, true, ""},
        {"the bold word selected", 4, 7, true, "word"},
        {"part of the bold word", 5, 6, true, "word"},
        {"part of the run after it", 8, 11, true, ""},
        {"a selection over two runs", 2, 6, false, ""},
        {"a selection over two paragraphs", 10, 18, false, ""},
        {"a selection of the picture", 27, 28, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        Select(c.from, c.to);
        bool shown = false;
        wxString id;
        ASSERT_TRUE(Format([&](wxRichTextFormattingDialogEx& dialog) {
            wxRichTextObjectPropertiesPage* page = Advanced(dialog);
            // The findings are copied out while the dialog is open, since the page is not to be
            // used once Format has returned.
            shown = page != nullptr;
            if (page)
                id = page->GetPropertyData().GetProperties().GetString("Id");
            return wxID_CANCEL;
        }));
        EXPECT_EQ(c.shown, shown);
        EXPECT_EQ(c.id, id);
    }
}

TEST_F(CharacterAdvancedPageTest, WithTheCaretOnAPictureTheDialogDoesNotOpen)
{
    Select(27, -1);
    // The callback would confirm with OK, so a false result can only come from the dialog not
    // being opened.
    EXPECT_FALSE(Format([](wxRichTextFormattingDialogEx&) { return wxID_OK; }));
    EXPECT_FALSE(m_ctrl->CanUndo());
}

TEST_F(CharacterAdvancedPageTest, InReadOnlyTextThePageOnlyShowsTheAttributes)
{
    m_ctrl->SetEditable(false);
    Select(5, -1);
    const wxString before = Xml();
    bool readOnly = false;
    bool dialogReadOnly = false;
    ASSERT_TRUE(Format([&](wxRichTextFormattingDialogEx& dialog) {
        wxRichTextObjectPropertiesPage* page = Advanced(dialog);
        readOnly = page && page->GetPropertyEditor()->IsReadOnly();
        dialogReadOnly = dialog.GetReadOnly();
        // What a writer could still put into the controls is not applied.
        Type(dialog, "Class", "changed");
        ChooseBold(dialog);
        return wxID_OK;
    }));
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(dialogReadOnly) << "the font page only shows its values too";
    EXPECT_EQ(before, Xml());
    EXPECT_FALSE(m_ctrl->CanUndo());
}

TEST_F(CharacterAdvancedPageTest, EditsGoToTheSelectedTextOnlyAsOneUndoStep)
{
    const auto typeClass = [](wxRichTextFormattingDialogEx& d) {
        Type(d, "Class", "term");
        return wxID_OK;
    };
    // A selection inside a run cuts it up: 8 to 11 lies in " three.", which starts at 7, and
    // leaves " ", "thr" and "ee.", with the class on "thr" alone. The pieces keep the formatting
    // of the run they came from, so cutting "w" out of "two" gives three bold runs. With only a
    // caret, the whole run is edited.
    const struct
    {
        const char* edit;
        long from;
        long to; // -1: the caret at from
        Answer answer;
        const char* name;
        const char* runs;    // the first paragraph's runs with that attribute
        const char* weights; // the same runs with their weight
    } cases[] = {
        {"a class on the bold word's run", 4, 7, typeClass, "Class", "One |two=term| three.", "One |two*| three."},
        {"a class with the caret in the word", 5, -1, typeClass, "Class", "One |two=term| three.",
         "One |two*| three."},
        {"a class on part of the plain run", 8, 11, typeClass, "Class", "One |two| |thr=term|ee.",
         "One |two*| |thr|ee."},
        {"a class on the run's end", 11, 14, typeClass, "Class", "One |two| thr|ee.=term", "One |two*| thr|ee."},
        {"a language on part of the word", 5, 6,
         [](wxRichTextFormattingDialogEx& d) {
             Type(d, "Language", "de");
             return wxID_OK;
         },
         "Language", "One |t|w=de|o| three.", "One |t*|w*|o*| three."},
        {"a class with bold on part of the plain run", 8, 11,
         [](wxRichTextFormattingDialogEx& d) {
             Type(d, "Class", "term");
             ChooseBold(d);
             return wxID_OK;
         },
         "Class", "One |two| |thr=term|ee.", "One |two*| |thr*|ee."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        Select(c.from, c.to);
        const wxString before = Xml();
        const long caretBefore = m_ctrl->GetCaretPosition();
        ASSERT_TRUE(Format(c.answer));
        const wxString runs = Runs(0, c.name, false);
        EXPECT_EQ(c.runs, runs);
        EXPECT_EQ(c.weights, Runs(0, wxString(), true));
        // The first 27 characters are the two lines and the break between them; what follows
        // stands for the picture and is left out of the comparison.
        EXPECT_EQ("One two three.\nSecond line.", m_ctrl->GetValue().Left(27));
        EXPECT_EQ("Second line.", Runs(1, "Class", false)) << "the other paragraph keeps its own";
        // With the caret in the word, the dialog selected the word's run and put the caret at its end.
        EXPECT_EQ(c.to < 0 ? 4 : c.from, m_ctrl->GetSelection().GetRange().GetStart()) << "the selection stays";
        // The caret position names the character before the caret, so 6, the last letter of "two",
        // puts the caret right behind the word.
        EXPECT_EQ(c.to < 0 ? 6 : caretBefore, m_ctrl->GetCaretPosition()) << "and the caret";

        ASSERT_TRUE(m_ctrl->CanUndo());
        EXPECT_EQ(wxGetTranslation("Change Object Properties"),
                  m_ctrl->GetCommandProcessor()->GetCurrentCommand()->GetName());
        m_ctrl->Undo();
        // The attribute and, in the last case, the bold must have gone into a single command, or a
        // step would be left here.
        EXPECT_FALSE(m_ctrl->CanUndo()) << "one step";
        EXPECT_EQ(before, Xml());
        m_ctrl->Redo();
        EXPECT_EQ(runs, Runs(0, c.name, false));
        m_ctrl->Undo();
        // The second Undo leaves a step that could be redone; clearing it gives the next case the
        // same text and an empty history.
        m_ctrl->GetCommandProcessor()->ClearCommands();
    }
}

TEST_F(CharacterAdvancedPageTest, AFontChangeAloneIsOneStepWithoutAttributes)
{
    Select(8, 11);
    const wxString before = Xml();
    ASSERT_TRUE(Format([](wxRichTextFormattingDialogEx& d) {
        ChooseBold(d);
        return wxID_OK;
    }));
    EXPECT_EQ("One |two*| |thr*|ee.", Runs(0, wxString(), true));
    // The page was shown but not changed, so the pieces cut from the plain run get no id and the
    // bold word keeps its own.
    EXPECT_EQ("One |two=word| |thr|ee.", Runs(0, "Id", false));
    ASSERT_TRUE(m_ctrl->CanUndo());
    m_ctrl->Undo();
    EXPECT_FALSE(m_ctrl->CanUndo()) << "one step";
    EXPECT_EQ(before, Xml());
}

TEST_F(CharacterAdvancedPageTest, AnAttributeClearedOnThePageLeavesTheRun)
{
    Select(4, 7);
    ASSERT_TRUE(Format([](wxRichTextFormattingDialogEx& d) {
        Type(d, "Id", "");
        return wxID_OK;
    }));
    // An emptied value removes the property itself: had it stayed with an empty value, the word
    // would read "two=".
    EXPECT_EQ("One |two| three.", Runs(0, "Id", false));
    m_ctrl->Undo();
    EXPECT_EQ("One |two=word| three.", Runs(0, "Id", false));
}

TEST_F(CharacterAdvancedPageTest, TheSavedTextKeepsTheAttributeOnItsRun)
{
    Select(8, 11);
    ASSERT_TRUE(Format([](wxRichTextFormattingDialogEx& d) {
        Type(d, "Class", "term");
        return wxID_OK;
    }));
    const wxString saved = Xml();
    wxRichTextBuffer loaded;
    wxRichTextXMLHandler handler;
    wxStringInputStream stream(saved);
    ASSERT_TRUE(handler.LoadFile(&loaded, stream));
    wxString classes;
    const wxRichTextObjectList& runs = static_cast<wxRichTextCompositeObject*>(loaded.GetChild(0))->GetChildren();
    for (auto node = runs.GetFirst(); node; node = node->GetNext())
        classes += node->GetData()->GetProperties().GetPropertyString("Class") + "|";
    // Each run adds its class and a "|". The five runs are "One ", "two", " ", "thr" and "ee.",
    // and only the fourth has a class, so three bars come before "term" and one more after its
    // own.
    EXPECT_EQ("|||term||", classes);
    // Saving the loaded text again must give the same XML, so nothing else was lost or added on
    // the way either.
    EXPECT_EQ(saved, quobe::test::BufferXml(loaded));
}

TEST_F(CharacterAdvancedPageTest, CancelOrOkWithoutAChangeLeavesTheTextAndNoUndoStep)
{
    const struct
    {
        const char* how;
        Answer answer;
    } cases[] = {
        {"Cancel after typing",
         [](wxRichTextFormattingDialogEx& d) {
             Type(d, "Class", "term");
             ChooseBold(d);
             return wxID_CANCEL;
         }},
        {"OK without a change", [](wxRichTextFormattingDialogEx&) { return wxID_OK; }},
        {"OK after typing the same value",
         [](wxRichTextFormattingDialogEx& d) {
             Type(d, "Id", "word");
             return wxID_OK;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Only the "w" of "two" is selected, so applying the unchanged values anyway would cut the
        // run in three and show up in the XML.
        Select(5, 6);
        const wxString before = Xml();
        ASSERT_TRUE(Format(c.answer));
        EXPECT_EQ(before, Xml());
        EXPECT_FALSE(m_ctrl->CanUndo());
        // An undo batch still open after the dialog would swallow the writer's next edits into one
        // step, so it must be closed on Cancel and on an OK that changes nothing.
        EXPECT_FALSE(m_ctrl->GetBuffer().BatchingUndo());
    }
}

} // namespace
