/*
 * Fills the find dialog's object editor with a styled copy of a buffer.
 */
#include "documents/FindDialogServices.h"

#include <wx/richtext/richtextctrl.h>

void qbFindDialogServices::SetObjectEditorContent(wxRichTextCtrl* editor, const wxRichTextBuffer& content,
                                                  wxRichTextStyleSheet* styleSheet)
{
    if (!editor)
        return;
    wxRichTextBuffer& buffer = editor->GetBuffer();
    // A copied buffer forgets the control it belongs to.
    buffer.Copy(content);
    buffer.SetRichTextCtrl(editor);
    buffer.SetStyleSheet(styleSheet);
    // Positions are counted afresh for the new content before the caret goes to 0.
    buffer.UpdateRanges();
    editor->SetInsertionPoint(0);
}
