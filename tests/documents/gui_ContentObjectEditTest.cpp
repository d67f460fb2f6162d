// Editing the content of a note-like object in an editor control from outside: one undoable step in
// the control's history, the document untouched.
#include "documents/qbRichTextScrap.h"

#include "richtextutils/SpecialObjectFixtures.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"

#include <gtest/gtest.h>
#include <wx/cmdproc.h>
#include <wx/frame.h>
#include <wx/richtext/richtextctrl.h>
#include <wx/richtext/richtextstyles.h>
#include <wx/sizer.h>

namespace {

using quobe::test::NoteTemplate;

// Builds note content of one paragraph. The ranges are updated by hand because adding a paragraph
// directly to the content doesn't go through a control that would do it.
wxRichTextBufferObjectInfo NoteWith(const wxString& text)
{
    wxRichTextBufferObjectInfo info;
    info.GetContent().AddParagraph(text);
    info.GetContent().UpdateRanges();
    return info;
}

// The text held by the index-th object with content in the control.
wxString NoteText(qbRichTextScrap& document, wxRichTextCtrl* control, int index)
{
    wxRichTextObject* object = document.GetContentObject(&control->GetBuffer(), index);
    // A marker instead of an empty string, so that a missing object can't pass for a note without
    // text.
    if (!object)
        return wxT("(none)");
    // Declared before the info that is built with it, so it is destroyed after it.
    wxRichTextBuffer scratch;
    const wxRichTextBufferObjectInfo info(object, &scratch);
    return info.GetContent().GetText();
}

} // namespace

// Two notes are put into one paragraph and the second is replaced through the control. The first
// note is compared as well, to show that the index picks just one object, and the history is then
// walked back and forth.
TEST(ContentObjectEditTest, TargetContentReplacesTheObjectsContentAsOneUndoableStep)
{
    wxRichTextSpecialObjectTemplates registry;
    registry.Add(new NoteTemplate(wxT("footnote")));
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxT("edit"));
    auto* control = new wxRichTextCtrl(frame, wxID_ANY);
    frame->Show();

    wxRichTextBuffer& buffer = control->GetBuffer();
    buffer.AddParagraph(wxT("Text with notes "));
    auto* paragraph = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
    ASSERT_NE(nullptr, paragraph);
    for (const wxChar* text : {wxT("first note"), wxT("second note")}) {
        // The field type plays no part in finding the note. What marks the field as a note is the
        // template name and content stored in its properties below.
        auto* field = new wxRichTextField(wxT("quobe-test-unregistered"), paragraph);
        paragraph->AppendChild(field);
        wxRichTextSpecialObject special;
        special.SetTemplateName(wxT("footnote"));
        // The content has to be in the special object before StoreInObject copies it into the
        // field.
        StoreSpecialObjectContent(NoteWith(text), special);
        special.StoreInObject(field, true);
    }
    // The fields were appended straight to the paragraph, behind the control's back, so ranges and
    // layout must be brought up to date before positions in the buffer can be used.
    buffer.UpdateRanges();
    buffer.Invalidate(wxRICHTEXT_ALL);
    control->LayoutContent();

    qbRichTextScrap document(wxT("Note"));
    wxRichTextBuffer target;
    target.AddParagraph(wxT("replacement"));
    target.AddParagraph(wxT("in two paragraphs"));

    // The result doesn't tell whether the object was edited: it is false here, where the content
    // does change, and false again below, where nothing happens.
    EXPECT_FALSE(document.EditContentObject(&target, control, 1));
    EXPECT_EQ(wxT("first note"), NoteText(document, control, 0));
    EXPECT_EQ(wxT("replacement\nin two paragraphs"), NoteText(document, control, 1));
    // Only the content is exchanged; the object remains a footnote.
    EXPECT_EQ(wxT("footnote"),
              document.GetContentObject(&buffer, 1)->GetProperties().GetPropertyString(wxT("object-name")));
    wxCommandProcessor* history = control->GetCommandProcessor();
    ASSERT_TRUE(history->CanUndo());
    // The name is compared in its translated form, so the test doesn't depend on the language it
    // runs in.
    EXPECT_EQ(_("Change Object"), history->GetCurrentCommand()->GetName());

    history->Undo();
    EXPECT_EQ(wxT("second note"), NoteText(document, control, 1));
    history->Redo();
    EXPECT_EQ(wxT("replacement\nin two paragraphs"), NoteText(document, control, 1));

    // Nothing to change: an index past the objects, or no control or target.
    const size_t commands = history->GetCommands().GetCount();
    // The notes have indices 0 and 1, so 2 is the first one past the end.
    EXPECT_FALSE(document.EditContentObject(&target, control, 2));
    EXPECT_FALSE(document.EditContentObject(nullptr, control, 0));
    EXPECT_FALSE(document.EditContentObject(&target, nullptr, 0));
    // An unchanged count shows that a refused edit doesn't leave an empty step for the user to
    // undo.
    EXPECT_EQ(commands, history->GetCommands().GetCount());
    EXPECT_EQ(wxT("first note"), NoteText(document, control, 0));

    frame->Destroy();
    wxTheApp->Yield(true);
}

// The find dialog's note pane: a note loaded into a second control, edited there and stored back
// as one step of the main control's history; a note that is not there loads and stores nothing.
TEST(ContentObjectEditTest, ANoteLoadedIntoAnotherControlIsStoredBackAsOneStep)
{
    wxRichTextSpecialObjectTemplates registry;
    registry.Add(new NoteTemplate(wxT("footnote")));
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxT("edit"));
    // Each control has its own buffer and history: main holds the note, and pane only a copy of
    // its content to work on.
    auto* main = new wxRichTextCtrl(frame, wxID_ANY);
    auto* pane = new wxRichTextCtrl(frame, wxID_ANY);
    frame->Show();

    wxRichTextBuffer& buffer = main->GetBuffer();
    buffer.AddParagraph(wxT("Text with a note "));
    auto* paragraph = wxDynamicCast(buffer.GetChild(0), wxRichTextParagraph);
    ASSERT_NE(nullptr, paragraph);
    auto* field = new wxRichTextField(wxT("quobe-test-unregistered"), paragraph);
    paragraph->AppendChild(field);
    wxRichTextSpecialObject special;
    special.SetTemplateName(wxT("footnote"));
    StoreSpecialObjectContent(NoteWith(wxT("the note")), special);
    special.StoreInObject(field, true);
    buffer.UpdateRanges();
    main->LayoutContent();

    qbRichTextScrap document(wxT("Note"));
    // Known text in the pane makes a failed load visible if it clears or overwrites anything.
    pane->SetValue(wxT("left as it was"));
    // One past the only note, a negative index and a missing control are all refused before the
    // pane is touched.
    EXPECT_FALSE(document.LoadObjectContent(main, 1, pane));
    EXPECT_FALSE(document.LoadObjectContent(main, -1, pane));
    EXPECT_FALSE(document.LoadObjectContent(nullptr, 0, pane));
    EXPECT_EQ(wxT("left as it was"), pane->GetBuffer().GetText());

    ASSERT_TRUE(document.LoadObjectContent(main, 0, pane));
    EXPECT_EQ(wxT("the note"), pane->GetBuffer().GetText());
    pane->SetInsertionPointEnd();
    // This edits the pane alone. The note in main stays as it was until StoreObjectContent is
    // called.
    pane->WriteText(wxT(", edited"));
    // Counted after the typing and right before the store, so the difference of one belongs to the
    // store alone.
    const size_t before = main->GetCommandProcessor()->GetCommands().GetCount();
    EXPECT_TRUE(document.StoreObjectContent(pane, main, 0));
    EXPECT_EQ(wxT("the note, edited"), NoteText(document, main, 0));
    EXPECT_EQ(before + 1, main->GetCommandProcessor()->GetCommands().GetCount());
    main->GetCommandProcessor()->Undo();
    EXPECT_EQ(wxT("the note"), NoteText(document, main, 0));

    EXPECT_FALSE(document.StoreObjectContent(pane, main, 1));
    EXPECT_FALSE(document.StoreObjectContent(nullptr, main, 0));
    // Still one more than before, although the store was undone: an undone command stays in the
    // list so that it can be redone. The two refused stores added nothing.
    EXPECT_EQ(before + 1, main->GetCommandProcessor()->GetCommands().GetCount());

    frame->Destroy();
    wxTheApp->Yield(true);
}
