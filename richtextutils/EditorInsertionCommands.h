#pragma once

// The editor container's commands that put something new at the caret or apply a style through a
// dialog: symbol, link, picture, text box, text style and bullets and numbering. Bound by the container
// itself.

class wxRichTextEditorContainerWindow;

void BindEditorInsertionCommands(wxRichTextEditorContainerWindow* container);

class wxRichTextCtrlEx;
class wxWindow;
// The top-level window the container's dialogs belong to.
wxWindow* EditorDialogParent(wxRichTextEditorContainerWindow* container);
// The container's control when the document may be changed through it, otherwise null.
wxRichTextCtrlEx* EditableEditorCtrl(wxRichTextEditorContainerWindow* container);

// The link the writer typed, without the group separators some programs put into copied text; empty
// when nothing else remains.
class wxString;
wxString CleanLinkURL(const wxString& url);
