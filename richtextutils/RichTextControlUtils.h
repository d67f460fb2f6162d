#pragma once

#include <wx/gdicmn.h>
#include <wx/richtext/richtextbuffer.h>

class wxRichTextCtrl;

// Operations on an editor control that the editor, the inspector and the paste code share.

// Before a fragment is pasted at a caret position (the position before the insertion point): when the
// insertion point lies inside a styled paragraph, not at its start, and the fragment's first paragraph has
// content, that paragraph will merge into the styled one and so takes its paragraph style name. True when
// it did.
bool AdoptInsertionParagraphStyle(wxRichTextParagraphLayoutBox* fragment, wxRichTextCtrl* control,
                                  long caretPosition);
// Performs a pending delayed full layout, then repaints at once.
void RefreshRichTextObject(wxRichTextCtrl* control);
// A selection whether or not it lies in the focus container.
bool ControlHasAnySelection(const wxRichTextCtrl* control);
// What text typed at the caret would look like, for check marks and the format bar: while a typing style
// set by a command shows, its paragraph's formatting with that style over it, whatever the letter before
// the caret carries (typed text takes only the typing style); otherwise the style at the caret.
wxRichTextAttr TypingAttributesAtCaret(wxRichTextCtrl* control);
// Selects the paragraph at the start of the visible line (the last paragraph when none is found there),
// without its final line break.
void SelectParagraphAtLine(wxRichTextCtrl* control, long lineNumber);
// Whether the laid-out line holding the position lies wholly inside the visible part of the window, or
// of a window of the given height (as it was before a resize) when one is given.
bool IsPositionLineFullyVisible(wxRichTextCtrl* control, long position, int clientHeight = -1);
// Scrolls the line into view as the down-arrow key would, when it is not fully visible.
void EnsurePositionLineVisible(wxRichTextCtrl* control, long position);
// The object at a point of the window, or at (-1, -1) the leaf object just after the caret.
wxRichTextObject* GetObjectAtWindowPoint(wxRichTextCtrl* control, const wxPoint& point = wxDefaultPosition);

enum
{
    // Text and rich-text formats.
    kPasteableText = 1,
    // Pictures.
    kPasteableImages = 2
};
// Whether the clipboard holds something to paste in one of the formats the flags choose; false when the
// clipboard is busy or cannot be opened.
bool ClipboardHasPasteableData(int flags);
