// Format > Paragraph on one paragraph also shows the Advanced page of that paragraph's HTML
// attributes: what the writer sets there goes into the paragraph with the rest of the dialog's
// changes as one undo step, which gives back the text exactly as it was; Cancel, or OK without a
// change, leaves the text and the undo history alone.

#include "richtextutils/RichTextAttributeRecord.h"

#include "EditorContainerFixtures.h"
#include "ParagraphFormattingFixtures.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/richtext/richtextindentspage.h>
#include <wx/textctrl.h>

#include <functional>

namespace {

using quobe::test::FactoryScope;
using Answer = quobe::test::ParagraphDialogAnswer;

// Runs the paragraph formatting dialog on a two-paragraph text and compares the buffer before and
// after. Each test places the caret or selection and passes Format a callback, which works on the
// open dialog and returns the id it is to be closed with. The static helpers find a page in that
// dialog and fill its controls. SetUp gives only the second paragraph an "Id" and empties the undo
// history, so CanUndo later tells whether the dialog itself left a step.
class ParagraphAdvancedPageTest : public quobe::test::EditorContainerTest<>
{
protected:
    void SetUp() override
    {
        EditorContainerTest::SetUp();
        // The positions used in the tests come from this text: the first paragraph has 16
        // characters at 0 to 15 and its end at 16, so the second starts at 17 and its 11
        // characters run up to 28.
        m_ctrl->SetValue("First paragraph.\nSecond one.");
        // Written straight into the paragraph's properties, not through a command, so the
        // attribute is part of the starting state and undo does not remove it.
        m_ctrl->GetBuffer().GetChild(1)->GetProperties().SetProperty("Id", wxString("second"));
        m_ctrl->SetInsertionPoint(0);
        m_ctrl->GetCommandProcessor()->ClearCommands();
    }

    bool Format(const Answer& answer) { return quobe::test::FormatParagraph(m_container, answer); }

    static wxRichTextObjectPropertiesPage* Advanced(wxRichTextFormattingDialogEx& dialog)
    {
        return FindFormattingDialogPage<wxRichTextObjectPropertiesPage>(dialog);
    }
    static void Type(wxRichTextFormattingDialogEx& dialog, const wxString& label, const wxString& value)
    {
        quobe::test::SetAdvancedValue(&dialog, label, value);
    }
    // Returns nothing so that ASSERT_TRUE can be used. A missing page ends this helper only; the
    // callback that called it goes on.
    static void TurnOnDropCaps(wxRichTextFormattingDialogEx& dialog)
    {
        auto* page = FindFormattingDialogPage<wxRichTextDropCapsPage>(dialog);
        ASSERT_TRUE(page);
        wxDynamicCast(page->FindWindow(wxRichTextDropCapsPage::ID_DISPLAY), wxCheckBox)->SetValue(true);
    }
    static void IndentLeft(wxRichTextFormattingDialogEx& dialog, const wxString& tenths)
    {
        auto* page = FindFormattingDialogPage<wxRichTextIndentsSpacingPage>(dialog);
        ASSERT_TRUE(page);
        // The page's first line box holds the paragraph's left indent, its left box the lines after.
        page->m_indentLeft->SetValue(tenths);
        page->m_indentLeftFirst->SetValue(tenths);
    }

    // Gives an empty string for a property that is absent as well as for one that is empty. A test
    // that has to tell the two apart must use Find.
    wxString Property(size_t paragraph, const wxString& name) const
    {
        return m_ctrl->GetBuffer().GetChild(paragraph)->GetProperties().GetPropertyString(name);
    }
    // The whole buffer as text, so one comparison covers the content, the formatting and the
    // properties of both paragraphs.
    wxString Xml() const { return quobe::test::BufferXml(m_ctrl->GetBuffer()); }

    quobe::test::SmallPropertyRegistry m_registry;
    FactoryScope<quobe::test::ParagraphPagesFactory> m_factory;
};

TEST_F(ParagraphAdvancedPageTest, ThePageIsShownForOneParagraphWithThatParagraphsAttributes)
{
    const struct
    {
        const char* where;
        long from;
        long to; // -1: the caret at from, no selection
        bool shown;
        const char* id;
    } cases[] = {
        {"caret in the first paragraph", 3, -1, true, ""},
        {"caret in the second paragraph", 20, -1, true, "second"},
        {"selection inside the second paragraph", 17, 23, true, "second"},
        {"the whole second paragraph", 17, 28, true, "second"},
        {"selection over both paragraphs", 3, 20, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        if (c.to < 0) {
            // The selection of the case before would otherwise still be there, and the dialog
            // would work on that instead of the caret.
            m_ctrl->SelectNone();
            m_ctrl->SetInsertionPoint(c.from);
        } else {
            m_ctrl->SetSelection(c.from, c.to);
        }
        // The page is reachable only while the dialog is open, so the callback copies what it
        // finds into these. For the first paragraph the id is empty either way, and only shown
        // tells that the page was there.
        bool shown = false;
        wxString id;
        ASSERT_TRUE(Format([&](wxRichTextFormattingDialogEx& dialog) {
            wxRichTextObjectPropertiesPage* page = Advanced(dialog);
            shown = page != nullptr;
            if (page)
                id = page->GetPropertyData().GetProperties().GetString("Id");
            return wxID_CANCEL;
        }));
        EXPECT_EQ(c.shown, shown);
        EXPECT_EQ(c.id, id);
    }
}

TEST_F(ParagraphAdvancedPageTest, InReadOnlyTextThePageOnlyShowsTheAttributes)
{
    m_ctrl->SetEditable(false);
    m_ctrl->SetInsertionPoint(20);
    const wxString before = Xml();
    bool readOnly = false;
    bool dialogReadOnly = false;
    ASSERT_TRUE(Format([&](wxRichTextFormattingDialogEx& dialog) {
        wxRichTextObjectPropertiesPage* page = Advanced(dialog);
        readOnly = page && page->GetPropertyEditor()->IsReadOnly();
        dialogReadOnly = dialog.GetReadOnly();
        // What a writer could still put into the controls is not applied.
        Type(dialog, "Id", "changed");
        TurnOnDropCaps(dialog);
        // Closes with OK on purpose: with Cancel the unchanged text would prove nothing about read
        // only.
        return wxID_OK;
    }));
    EXPECT_TRUE(readOnly);
    EXPECT_TRUE(dialogReadOnly) << "its other pages only show their values too";
    EXPECT_EQ(before, Xml());
    EXPECT_FALSE(m_ctrl->CanUndo());
}

TEST_F(ParagraphAdvancedPageTest, EditsOnThePageAreOneUndoStepWithTheOtherParagraphChanges)
{
    const struct
    {
        const char* edit;
        Answer answer;
        const char* id;
        const char* cssClass;
        bool dropCaps;
        int indent;
    } cases[] = {
        {"an attribute typed",
         [](wxRichTextFormattingDialogEx& d) {
             Type(d, "Id", "opening");
             return wxID_OK;
         },
         "opening", "", false, 0},
        {"an attribute with drop capitals",
         [](wxRichTextFormattingDialogEx& d) {
             Type(d, "Class", "lead");
             TurnOnDropCaps(d);
             return wxID_OK;
         },
         "", "lead", true, 0},
        {"an attribute with an indent",
         [](wxRichTextFormattingDialogEx& d) {
             Type(d, "Id", "opening");
             // The indent is given in tenths of a millimetre, so "100" is 10 mm and comes back as
             // 100 from GetLeftIndent.
             IndentLeft(d, "100");
             return wxID_OK;
         },
         "opening", "", false, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit);
        m_ctrl->SetInsertionPoint(3);
        const wxString before = Xml();
        ASSERT_TRUE(Format(c.answer));
        EXPECT_EQ(c.id, Property(0, "Id"));
        EXPECT_EQ(c.cssClass, Property(0, "Class"));
        RichTextAttributeRecord record;
        // Drop capitals are read from the paragraph's properties, the same place as the typed
        // attributes, although they are set on another page of the dialog.
        ReadAdvancedAttributes(record, m_ctrl->GetBuffer().GetChild(0)->GetProperties());
        EXPECT_EQ(c.dropCaps, record.m_dropCapsEnabled);
        wxRichTextAttr shown;
        // Reads the style at position 3, inside the first paragraph, to see the indent that the
        // text there has.
        m_ctrl->GetStyle(3, shown);
        EXPECT_EQ(c.indent, shown.GetLeftIndent()) << shown.GetParagraphStyleName();
        EXPECT_EQ("second", Property(1, "Id")) << "the other paragraph keeps its own";
        EXPECT_EQ("First paragraph.\nSecond one.", m_ctrl->GetValue());

        ASSERT_TRUE(m_ctrl->CanUndo());
        // The expected name is translated too, so the check holds whichever language the tests run
        // in.
        EXPECT_EQ(wxGetTranslation("Change Style"), m_ctrl->GetCommandProcessor()->GetCurrentCommand()->GetName());
        m_ctrl->Undo();
        // The history was empty before the dialog opened. If attributes and formatting were
        // separate commands, one would still be left to undo here.
        EXPECT_FALSE(m_ctrl->CanUndo()) << "one step";
        EXPECT_EQ(before, Xml());
        m_ctrl->Redo();
        EXPECT_EQ(c.id, Property(0, "Id"));
        // Leaves the text as it was for the next case, and ClearCommands then drops the step that
        // could still be redone.
        m_ctrl->Undo();
        m_ctrl->GetCommandProcessor()->ClearCommands();
    }
}

TEST_F(ParagraphAdvancedPageTest, AnAttributeClearedOnThePageLeavesTheParagraph)
{
    m_ctrl->SetInsertionPoint(20);
    ASSERT_TRUE(Format([](wxRichTextFormattingDialogEx& d) {
        Type(d, "Id", "");
        return wxID_OK;
    }));
    // Looks for the entry itself, since an "Id" stored with an empty value would read the same
    // through Property.
    EXPECT_EQ(wxNOT_FOUND, m_ctrl->GetBuffer().GetChild(1)->GetProperties().Find("Id"));
    m_ctrl->Undo();
    EXPECT_EQ("second", Property(1, "Id"));
}

TEST_F(ParagraphAdvancedPageTest, CancelOrOkWithoutAChangeLeavesTheTextAndNoUndoStep)
{
    const struct
    {
        const char* how;
        Answer answer;
    } cases[] = {
        {"Cancel after typing",
         [](wxRichTextFormattingDialogEx& d) {
             Type(d, "Id", "opening");
             return wxID_CANCEL;
         }},
        {"OK without a change", [](wxRichTextFormattingDialogEx&) { return wxID_OK; }},
        {"OK after typing the same value",
         [](wxRichTextFormattingDialogEx& d) {
             Type(d, "Id", "second");
             return wxID_OK;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        // Position 20 lies in the second paragraph, whose "Id" is already "second"; that makes the
        // last case a typed value equal to the old one.
        m_ctrl->SetInsertionPoint(20);
        const wxString before = Xml();
        ASSERT_TRUE(Format(c.answer));
        EXPECT_EQ(before, Xml());
        EXPECT_FALSE(m_ctrl->CanUndo());
        // A batch left open would swallow later edits into a step that never reaches the undo
        // history, and CanUndo alone would not show it.
        EXPECT_FALSE(m_ctrl->GetBuffer().BatchingUndo());
    }
}

} // namespace
