/*
 * Special objects in a rich text control are edited here the way a user would do it: a template
 * writes them into the text, its EditProperties opens a modal dialog, and prepared steps fill that
 * dialog and press a button. The results are read back from the objects' properties in the buffer
 * and from the undo history. One fixture works on pairs of start and end objects around a word,
 * the other on a single HTML field between two letters. Both register their templates and build
 * the index before any object is written.
 */
#include "richtextutils/templates/ElementKindSupport.h"
#include "richtextutils/templates/wxRichTextConditionalContentTemplate.h"
#include "richtextutils/templates/wxRichTextHTMLObjectTemplate.h"
#include "richtextutils/templates/wxRichTextMarkerTemplate.h"
#include "richtextutils/templates/wxRichTextNoteTemplate.h"
#include "richtextutils/templates/wxRichTextRefTemplate.h"
#include "richtextutils/wxRichTextBookmarkDialog.h"
#include "richtextutils/wxRichTextConditionalContentDialog.h"
#include "richtextutils/wxRichTextHTMLPropertiesDialog.h"
#include "richtextutils/wxRichTextNoteDialog.h"
#include "richtextutils/wxRichTextSpecialObject.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include "ControlFixture.h"
#include "support/ModalDriver.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/cmdproc.h>
#include <wx/regex.h>
#include <wx/textctrl.h>

namespace {

using quobe::test::ClickLater;
using quobe::test::FindModalDialog;
using quobe::test::ModalDriver;
using Step = ModalDriver::Step;

// Fills the shown dialog of type T through its controls and presses a button.
template <typename T> Step Answer(std::function<void(T*)> fill, int button)
{
    // The step runs later, while the dialog is open, so the fill function and the button are
    // captured by value. Answering false says that no dialog of this type is up yet.
    return [fill, button] {
        auto* dialog = FindModalDialog<T>();
        if (!dialog)
            return false;
        // Tests pass an empty function when only the button matters, and calling an empty
        // std::function would throw.
        if (fill)
            fill(dialog);
        ClickLater(dialog, button);
        return true;
    };
}

// The text is always "Hello world" at the start, and Wrap puts a pair around its first word. After
// that the start object is at position 0, "Hello" at 1 to 5 and the end object at 6, because each
// object takes one position.
class ElementKindEditingTest : public quobe::test::RichTextControlTest
{
protected:
    void SetUp() override
    {
        RichTextControlTest::SetUp();
        note = new wxRichTextNoteTemplate;
        condition = new wxRichTextConditionalContentTemplate;
        ref = new wxRichTextRefTemplate;
        marker = new wxRichTextMarkerTemplate;
        registry.Add(note);
        registry.Add(condition);
        registry.Add(ref);
        registry.Add(marker);
        registry.BuildIndex();
        control->SetValue("Hello world");
        // Setting the text must not count as a step. Wrapping comes later, so tests that count
        // steps take their starting number after Wrap.
        control->GetCommandProcessor()->ClearCommands();
    }

    void TearDown() override
    {
        // The author is static and would otherwise be stamped on comments made by later tests.
        wxRichTextNoteTemplate::SetCurrentAuthor(wxString(), wxString());
        RichTextControlTest::TearDown();
    }

    // Wraps "Hello" in a pair of the kind.
    void Wrap(wxRichTextSpecialObjectTemplate* objectTemplate)
    {
        // The range ends one past the last character: 0 to 5 covers the five letters of "Hello"
        // and leaves the blank outside the pair.
        wxRichTextSpecialObject special(objectTemplate);
        ASSERT_TRUE(
            objectTemplate->WriteToControl(control, wxRichTextRange(0, 5), special, wxRichTextAttr()));
        control->LayoutContent();
    }

    wxRichTextParagraph* Paragraph() const
    {
        return wxDynamicCast(control->GetBuffer().GetChild(0), wxRichTextParagraph);
    }

    // The paragraph with each start object as "[kind]" and each end object as "[/kind]".
    wxString Shown() const
    {
        // A child that is not plain text counts as a start object unless its EndTag is "yes", so a
        // stray object shows up in the string and fails the comparison.
        wxString shown;
        for (wxRichTextObject* child : Paragraph()->GetChildren()) {
            if (auto* text = wxDynamicCast(child, wxRichTextPlainText)) {
                shown += text->GetText();
                continue;
            }
            const wxRichTextProperties& properties = child->GetProperties();
            shown += properties.GetPropertyString("EndTag") == "yes" ? "[/" : "[";
            shown += properties.GetPropertyString("object-name") + "]";
        }
        return shown;
    }

    // Gives the first match, or null when there is none. Tests look the object up again after an
    // edit, since an edit may have put another object in its place.
    wxRichTextObject* Object(const wxString& kind, bool start) const
    {
        for (wxRichTextObject* child : Paragraph()->GetChildren()) {
            const wxRichTextProperties& properties = child->GetProperties();
            if (properties.GetPropertyString("object-name") == kind &&
                properties.GetPropertyString(start ? "StartTag" : "EndTag") == "yes")
                return child;
        }
        return nullptr;
    }

    wxString Property(const wxString& kind, bool start, const wxString& name) const
    {
        wxRichTextObject* object = Object(kind, start);
        // A property that is not set reads as an empty string, so a missing object gets a text of
        // its own to tell the two apart.
        return object ? object->GetProperties().GetPropertyString(name) : wxString("(none)");
    }

    // The processor keeps undone commands in its list until a new one is submitted, so this count
    // tells about new steps only when it is read before an Undo.
    size_t UndoSteps() const { return control->GetCommandProcessor()->GetCommands().GetCount(); }

    // Opens the object's dialog and lets the steps answer it. A null object gives false, so a
    // failed lookup does not crash the test.
    bool Edit(wxRichTextSpecialObjectTemplate* objectTemplate, wxRichTextObject* object,
              std::vector<Step> steps)
    {
        if (!object)
            return false;
        wxRichTextSpecialObject special(objectTemplate, object);
        // The driver has to exist before EditProperties is called, because that call does not
        // return while its modal dialog is open.
        ModalDriver driver(std::move(steps));
        const bool result = objectTemplate->EditProperties(control, special, object->GetRange(), object);
        // An expected dialog that never came up leaves a step undone and fails the test here, even
        // if the returned value happens to be right.
        EXPECT_TRUE(driver.Finished());
        return result;
    }

    wxRichTextSpecialObjectTemplates registry;
    wxRichTextNoteTemplate* note = nullptr;
    wxRichTextConditionalContentTemplate* condition = nullptr;
    wxRichTextRefTemplate* ref = nullptr;
    wxRichTextMarkerTemplate* marker = nullptr;
};

// Both fields are overwritten, so a caller that wants to change only the tags has to pass the
// present text again.
Step NoteAnswer(const wxString& text, const wxString& tags, int button)
{
    return Answer<wxRichTextNoteDialog>(
        [text, tags](wxRichTextNoteDialog* dialog) {
            dialog->GetTextCtrl()->SetValue(text);
            dialog->GetTagsCtrl()->SetValue(tags);
        },
        button);
}

TEST_F(ElementKindEditingTest, ACommentIsStampedEditedAndDatedOnlyWhenItsTextChanges)
{
    wxRichTextNoteTemplate::SetCurrentAuthor("Ann Lee", "AL");
    Wrap(note);
    EXPECT_EQ("[comment]Hello[/comment] world", Shown());
    EXPECT_EQ("Ann Lee", Property("comment", true, "NoteAuthor"));
    EXPECT_EQ("AL", Property("comment", true, "NoteInitials"));
    // Wrapping stamps the author and the initials but no date; the date first appears when the
    // text is edited.
    EXPECT_EQ("", Property("comment", true, "NoteDate"));
    const size_t before = UndoSteps();

    wxString shownText;
    EXPECT_TRUE(Edit(note, Object("comment", true),
                     {Answer<wxRichTextNoteDialog>(
                         [&shownText](wxRichTextNoteDialog* dialog) {
                             shownText = dialog->GetInitialsCtrl()->GetValue();
                             dialog->GetTextCtrl()->SetValue("Check this");
                         },
                         wxID_OK)}));
    EXPECT_EQ("AL", shownText);
    EXPECT_EQ("Check this", Property("comment", true, "NoteText"));
    // The label joins the initials and the text: "AL" and "Check this" give "AL: Check this".
    EXPECT_EQ("AL: Check this", Property("comment", true, "FieldValueLabel"));
    const wxString date = Property("comment", true, "NoteDate");
    // Date and time down to the second with a T between them and no time zone, as in
    // 2021-03-04T17:05:09.
    EXPECT_TRUE(wxRegEx("^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}$").Matches(date)) << date;
    EXPECT_EQ(before + 1, UndoSteps());

    // Only the tags change: the date stays as it was.
    Object("comment", true)->GetProperties().SetProperty("NoteDate", wxString("2021-03-04T17:05:09"));
    EXPECT_TRUE(Edit(note, Object("comment", true), {NoteAnswer("Check this", "final", wxID_OK)}));
    EXPECT_EQ("final", Property("comment", true, "NoteTags"));
    EXPECT_EQ("2021-03-04T17:05:09", Property("comment", true, "NoteDate"));

    // The planted date was no command, so the first Undo takes back the tags and the second the
    // text. The wrapping is older than both and stays.
    control->Undo();
    EXPECT_EQ("", Property("comment", true, "NoteTags"));
    control->Undo();
    EXPECT_EQ("", Property("comment", true, "NoteText"));
    EXPECT_EQ("[comment]Hello[/comment] world", Shown());
}

// EditProperties is called directly here and not through Edit, which would demand that all steps
// finish.
TEST_F(ElementKindEditingTest, ACommentsEndObjectOrAReadOnlyControlShowsNoDialog)
{
    Wrap(note);
    const size_t before = UndoSteps();
    // Any dialog that came up would be cancelled by the driver; none may.
    bool shown = false;
    ModalDriver watch({[&shown] {
                          // The step answers false even when it sees a dialog, so it goes on
                          // watching, and the flag stays set once it has been raised.
                          shown = shown || FindModalDialog<wxDialog>() != nullptr;
                          return false;
                      }},
                      200);
    wxRichTextObject* end = Object("comment", false);
    wxRichTextSpecialObject special(note, end);
    EXPECT_FALSE(note->EditProperties(control, special, end->GetRange(), end));
    // The two refusals are tried apart: first the end object in an editable control, then the
    // start object, which would open its dialog if the control were not read-only.
    control->SetEditable(false);
    wxRichTextSpecialObject start(note, Object("comment", true));
    EXPECT_FALSE(
        note->EditProperties(control, start, Object("comment", true)->GetRange(), Object("comment", true)));
    EXPECT_FALSE(shown);
    EXPECT_EQ(before, UndoSteps());
}

TEST_F(ElementKindEditingTest, DeletingACommentKeepsItsTextInOneUndoStep)
{
    Wrap(note);
    const size_t before = UndoSteps();
    // The dialog's No button deletes the comment: both objects go, the typed text is dropped and
    // the wrapped word stays.
    EXPECT_TRUE(Edit(note, Object("comment", true), {NoteAnswer("typed but not kept", "", wxID_NO)}));
    EXPECT_EQ("Hello world", Shown());
    EXPECT_EQ(before + 1, UndoSteps());
    control->Undo();
    EXPECT_EQ("[comment]Hello[/comment] world", Shown());
    // The restored comment has no text, which shows that what was typed before the deletion was
    // not stored on the way.
    EXPECT_EQ("", Property("comment", true, "NoteText"));
}

// The templates' swap put the caret at the object's start on undo and redo, the formatting dialogs'
// swap at a place of their choosing: one swap does both.
TEST_F(ElementKindEditingTest, ASwappedObjectTakesItsPlaceAndUndoPutsTheCaretWhereAsked)
{
    const struct
    {
        const char* swap;
        // The value -2 means that the caret argument is left out of the call. It cannot clash with
        // a real place, as the lowest caret position is -1, before the first character.
        long caret;
        long expected;
    } cases[] = {{"at the object's start", -2, 0}, {"at a chosen place", 6, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.swap);
        control->SetValue("Hello world");
        control->GetCommandProcessor()->ClearCommands();
        wxRichTextObject* run = Paragraph()->GetChildren().GetFirst()->GetData();
        wxRichTextObject* copy = run->Clone();
        // The mark is the only difference between the run and its copy, so reading it later tells
        // which of the two is in the paragraph.
        copy->GetProperties().SetProperty("Mark", wxString("swapped"));
        const bool swapped = c.caret == -2
                                 ? ReplaceObjectWithUndo(control, run, copy, "Swap Object")
                                 : ReplaceObjectWithUndo(control, run, copy, "Swap Object", c.caret);
        ASSERT_TRUE(swapped);
        wxRichTextObject* now = Paragraph()->GetChildren().GetFirst()->GetData();
        // The paragraph holds the very object that was passed in, not a further copy, so the
        // caller must not delete it after a successful swap.
        EXPECT_EQ(copy, now);
        EXPECT_EQ(Paragraph(), now->GetParent());
        EXPECT_EQ("Swap Object", control->GetCommandProcessor()->GetCurrentCommand()->GetName());
        // The caret is moved away before both Undo and Redo; otherwise the expected position could
        // simply be the one it was left at.
        control->SetCaretPosition(10);
        control->Undo();
        EXPECT_EQ("", Paragraph()->GetChildren().GetFirst()->GetData()->GetProperties().GetPropertyString("Mark"));
        EXPECT_EQ(c.expected, control->GetCaretPosition());
        control->SetCaretPosition(10);
        control->Redo();
        EXPECT_EQ("swapped",
                  Paragraph()->GetChildren().GetFirst()->GetData()->GetProperties().GetPropertyString("Mark"));
        EXPECT_EQ(c.expected, control->GetCaretPosition());
    }
}

TEST_F(ElementKindEditingTest, AConditionIsEditedAsOneStepAndDeletedWithoutItsContent)
{
    Wrap(condition);
    EXPECT_EQ("[condition]Hello[/condition] world", Shown());
    size_t before = UndoSteps();
    // Confirming without a change is still a step.
    EXPECT_TRUE(Edit(condition, Object("condition", true),
                     {Answer<wxRichTextConditionalContentDialog>({}, wxID_OK)}));
    EXPECT_EQ(before + 1, UndoSteps());

    EXPECT_TRUE(Edit(condition, Object("condition", true),
                     {Answer<wxRichTextConditionalContentDialog>(
                         [](wxRichTextConditionalContentDialog* dialog) {
                             // The blanks at both ends are there to be kept: the stored tags are
                             // expected exactly as typed, not trimmed.
                             dialog->GetTagsCtrl()->SetValue(" print, web ");
                             dialog->GetNotesCtrl()->SetValue("for paper");
                         },
                         wxID_OK)}));
    EXPECT_EQ(" print, web ", Property("condition", true, "CondTags"));
    EXPECT_EQ("for paper", Property("condition", true, "CondNotes"));

    // Cancel changes nothing; the end object opens nothing.
    before = UndoSteps();
    // This template answers true even for Cancel, so the return value does not tell whether
    // anything changed. The number of undo steps does.
    EXPECT_TRUE(Edit(condition, Object("condition", true),
                     {Answer<wxRichTextConditionalContentDialog>({}, wxID_CANCEL)}));
    wxRichTextObject* end = Object("condition", false);
    wxRichTextSpecialObject special(condition, end);
    EXPECT_FALSE(condition->EditProperties(control, special, end->GetRange(), end));
    EXPECT_EQ(before, UndoSteps());

    EXPECT_TRUE(Edit(condition, Object("condition", true),
                     {Answer<wxRichTextConditionalContentDialog>({}, wxID_NO)}));
    EXPECT_EQ("Hello world", Shown());
    // The starting number was taken before the cancelled edit, so the one step counted here is the
    // deletion of both objects.
    EXPECT_EQ(before + 1, UndoSteps());
}

// When removeShown is given, it receives whether the Remove button is visible, read before the
// name is filled in. The variable has to live until the dialog has been answered.
Step NameAnswer(const wxString& name, int button, bool* removeShown = nullptr)
{
    return Answer<wxRichTextBookmarkDialog>(
        [name, removeShown](wxRichTextBookmarkDialog* dialog) {
            if (removeShown)
                *removeShown = dialog->GetRemoveButton()->IsShown();
            dialog->SetBookmarkText(name);
        },
        button);
}

TEST_F(ElementKindEditingTest, AReferenceMarkIsRenamedThroughEitherObjectInOneStep)
{
    Wrap(ref);
    // Starts as true so that the false expected below can only have come from the dialog.
    bool removeShown = true;
    // Edited through its end object: the name goes onto the start, the label onto both.
    EXPECT_TRUE(Edit(ref, Object("ref", false), {NameAnswer("target", wxID_OK, &removeShown)}));
    // The mark has no name yet, so there is nothing to remove and the button is hidden. It shows
    // on the next opening, once the name is "target".
    EXPECT_FALSE(removeShown);
    EXPECT_EQ("target", Property("ref", true, "Id"));
    EXPECT_EQ("target", Property("ref", true, "FieldValueLabel"));
    EXPECT_EQ("target", Property("ref", false, "FieldValueLabel"));
    EXPECT_EQ("", Property("ref", false, "Id"));
    const size_t afterRename = UndoSteps();

    // The same name again changes nothing and leaves the history alone.
    EXPECT_TRUE(Edit(ref, Object("ref", true), {NameAnswer("target", wxID_OK, &removeShown)}));
    EXPECT_TRUE(removeShown);
    EXPECT_EQ(afterRename, UndoSteps());
    // Unlike the condition's dialog, cancelling this one answers false.
    EXPECT_FALSE(Edit(ref, Object("ref", true), {NameAnswer("other", wxID_CANCEL)}));
    EXPECT_EQ("target", Property("ref", true, "Id"));

    // Neither the repeated name nor the cancelled edit left a command, so this single Undo meets
    // the rename and must take back the start's name and the end's label together.
    control->Undo();
    EXPECT_EQ("", Property("ref", true, "Id"));
    EXPECT_EQ("", Property("ref", false, "FieldValueLabel"));
    control->Redo();
    EXPECT_EQ("target", Property("ref", false, "FieldValueLabel"));

    // Removing deletes both objects, keeps the content and answers false.
    EXPECT_FALSE(
        Edit(ref, Object("ref", true), {NameAnswer("target", wxRichTextBookmarkDialog::ID_REMOVE_BOOKMARK)}));
    EXPECT_EQ("Hello world", Shown());
}

TEST_F(ElementKindEditingTest, MarkersTakeNoRoom)
{
    control->LayoutContent();
    // The size before wrapping is what the wrapped paragraph is compared with at the end.
    const wxSize plain = Paragraph()->GetCachedSize();
    Wrap(marker);
    EXPECT_EQ("[marker]Hello[/marker] world", Shown());
    // Everything is measured anew, so that no size cached before the wrapping can make the
    // comparison pass.
    control->GetBuffer().Invalidate(wxRICHTEXT_ALL);
    control->LayoutContent();
    EXPECT_EQ(wxSize(0, 0), Object("marker", true)->GetCachedSize());
    EXPECT_EQ(wxSize(0, 0), Object("marker", false)->GetCachedSize());
    EXPECT_EQ(plain, Paragraph()->GetCachedSize());
    // Markers have nothing to edit: no steps are given because no dialog is expected, and the
    // answer is false.
    EXPECT_FALSE(Edit(marker, Object("marker", true), {}));
}

} // namespace

namespace {

// The text is "ab" with one HTML field between the letters: "a" at position 0, the field at 1 and
// "b" at 2.
class HTMLObjectEditingTest : public quobe::test::RichTextControlTest
{
protected:
    void SetUp() override
    {
        RichTextControlTest::SetUp();
        html = new wxRichTextHTMLObjectTemplate;
        registry.Add(html);
        registry.BuildIndex();
        control->SetValue("ab");
        // Stored in the old two-digit form.
        wxRichTextSpecialObject special(html);
        // Two hexadecimal digits stand for one character, so these eight digits hold the four
        // characters "<br>" that the dialog shows later.
        special.SetProperty("Code", "3C62723E");
        // An empty range inserts the field at position 1 and wraps nothing.
        ASSERT_TRUE(html->WriteToControl(control, wxRichTextRange(1, 1), special, wxRichTextAttr()));
        control->GetCommandProcessor()->ClearCommands();
    }

    // Looked up by position on every call, because a confirmed edit or an Undo can put a different
    // object there.
    wxRichTextObject* Field() const { return control->GetBuffer().GetLeafObjectAtPosition(1); }

    bool Edit(std::vector<Step> steps)
    {
        wxRichTextObject* field = Field();
        wxRichTextSpecialObject special(html, field);
        ModalDriver driver(std::move(steps));
        const bool result = html->EditProperties(control, special, field->GetRange(), field);
        EXPECT_TRUE(driver.Finished());
        return result;
    }

    wxRichTextSpecialObjectTemplates registry;
    wxRichTextHTMLObjectTemplate* html = nullptr;
};

TEST_F(HTMLObjectEditingTest, OKStoresTheRecordAsOneStepAndCancelLeavesTheOldForm)
{
    wxString shownCode;
    EXPECT_FALSE(Edit({Answer<wxRichTextHTMLPropertiesDialog>(
        [&shownCode](wxRichTextHTMLPropertiesDialog* dialog) {
            shownCode = dialog->GetCodeCtrl()->GetValue();
            dialog->GetCodeCtrl()->SetValue("<hr/>");
        },
        wxID_CANCEL)}));
    EXPECT_EQ("<br>", shownCode);
    // The code was shown decoded, yet cancelling does not convert the stored value to the newer
    // form.
    EXPECT_EQ("3C62723E", Field()->GetProperties().GetPropertyString("Code"));
    EXPECT_EQ(0u, control->GetCommandProcessor()->GetCommands().GetCount());

    EXPECT_TRUE(Edit({Answer<wxRichTextHTMLPropertiesDialog>(
        [](wxRichTextHTMLPropertiesDialog* dialog) {
            dialog->GetCodeCtrl()->SetValue("<hr/>");
            dialog->GetConfigurationsCtrl()->SetValue("Epub");
            wxDynamicCast(dialog->FindWindow(wxRichTextHTMLPropertiesDialog::ID_HTML_FORCE_PARAGRAPH),
                          wxCheckBox)
                ->SetValue(true);
        },
        wxID_OK)}));
    // This reference belongs to the object now in the text and is used only up to the Undo, after
    // which the field is fetched again.
    const wxRichTextProperties& stored = Field()->GetProperties();
    EXPECT_EQ("1", stored.GetPropertyString("Version"));
    // Confirming writes four digits for each character: the five characters of "<hr/>" become
    // twenty digits, starting with 003C for "<".
    EXPECT_EQ("003C00680072002F003E", stored.GetPropertyString("Code"));
    EXPECT_EQ("Epub", stored.GetPropertyString("Configurations"));
    EXPECT_EQ("yes", stored.GetPropertyString("ForceParagraphTag"));
    EXPECT_EQ("html-object", stored.GetPropertyString("object-name"));
    // Only the outer letters are compared, since the character that stands for the field in the
    // control's value does not matter here.
    EXPECT_EQ("ab", control->GetValue().Left(1) + control->GetValue().Right(1));
    // The code, the configurations and the check box are stored together, so one Undo brings the
    // old record back.
    EXPECT_EQ(1u, control->GetCommandProcessor()->GetCommands().GetCount());
    control->Undo();
    EXPECT_EQ("3C62723E", Field()->GetProperties().GetPropertyString("Code"));
}

TEST_F(HTMLObjectEditingTest, AReadOnlyControlShowsTheCodeButKeepsIt)
{
    control->SetEditable(false);
    bool codeEditable = true;
    // A read-only control still opens this dialog and answers true, whereas the comment's dialog
    // stays closed.
    EXPECT_TRUE(Edit({Answer<wxRichTextHTMLPropertiesDialog>(
        [&codeEditable](wxRichTextHTMLPropertiesDialog* dialog) {
            codeEditable = dialog->GetCodeCtrl()->IsEditable();
            // ChangeValue works on a read-only field too, so OK is pressed with a different text
            // in the dialog, and the control still has to keep its own.
            dialog->GetCodeCtrl()->ChangeValue("<hr/>");
        },
        wxID_OK)}));
    EXPECT_FALSE(codeEditable);
    EXPECT_EQ("<br>", wxRichTextHTMLInfo(wxRichTextSpecialObject(html, Field())).m_code);
}

// The second opening comes up where the first was closed, never smaller than its natural size.
TEST_F(HTMLObjectEditingTest, TheDialogOpensWhereItWasLastClosed)
{
    // The remembered rectangle is static and shared by all dialogs of this type. It is set to -1
    // throughout, here and at the end, so that neither the natural size measured next nor a later
    // dialog depends on an earlier one.
    wxRichTextHTMLPropertiesDialog::SetRememberedRect(wxRect(-1, -1, -1, -1));
    wxSize natural;
    {
        wxRichTextHTMLPropertiesDialog dialog(frame);
        natural = dialog.GetSize();
    }
    // The width of 10 is below the natural one and the height 50 above it. With a natural size of
    // 400 by 300 the dialog should open at 400 by 350: the width is raised and the height kept.
    wxRichTextHTMLPropertiesDialog::SetRememberedRect(wxRect(40, 30, 10, natural.y + 50));
    wxRichTextHTMLPropertiesDialog dialog(frame);
    EXPECT_EQ(natural.x, dialog.GetSize().x);
    EXPECT_EQ(natural.y + 50, dialog.GetSize().y);
    wxRichTextHTMLPropertiesDialog::SetRememberedRect(wxRect(-1, -1, -1, -1));
}

} // namespace
