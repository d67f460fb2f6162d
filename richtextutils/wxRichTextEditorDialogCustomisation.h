#pragma once

// How a caller of the rich-text editor dialog supplies an editor window of its own kind: the
// program's book sections and storyboard cards edit their text in the program's editor windows,
// which this library cannot make. The dialog owns the customisation it is given; a dialog that
// opens an editor dialog of its own hands it a copy.

class wxRichTextCtrlEx;
class wxRichTextEditorContainerWindow;
class wxRichTextEditorDialog;
class wxRichTextStyleSheet;
class wxWindow;

class wxRichTextEditorDialogCustomisation
{
public:
    virtual ~wxRichTextEditorDialogCustomisation() = default;

    virtual wxRichTextEditorDialogCustomisation* Clone() const = 0;

    // The sheet small previews of the text are drawn with; none by default.
    virtual wxRichTextStyleSheet* GetPreviewStyleSheet() const { return nullptr; }
    // The sheet the text is written against; none by default.
    virtual wxRichTextStyleSheet* GetStyleSheet() const { return nullptr; }

    // The dialog's editing area, a child of the parent; null lets the dialog make its plain one.
    virtual wxRichTextEditorContainerWindow* CreateEditorWindow(wxRichTextEditorDialog* dialog, wxWindow* parent) = 0;
    // The control of the dialog's plain editing area; null for the dialog's own.
    virtual wxRichTextCtrlEx* CreateTextCtrl(wxRichTextEditorDialog* dialog, wxWindow* parent) = 0;
};
