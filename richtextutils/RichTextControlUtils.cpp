/*
 * Answers questions about an editor control's caret, lines, objects and selection and about the
 * clipboard, and performs small steps on the control such as scrolling or finishing a delayed
 * layout. The functions keep no state of their own but read the control, its buffer or the
 * clipboard at each call. A caret position is one less than the position of the character after
 * it, which explains the shifts by one. Window and buffer coordinates differ by scrolling and by
 * scale, and the two conversions here apply these in opposite order.
 */
#include "richtextutils/RichTextControlUtils.h"

#include "richtextutils/wxRichTextObjectIterator.h"

#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/richtext/richtextctrl.h>

bool AdoptInsertionParagraphStyle(wxRichTextParagraphLayoutBox* fragment, wxRichTextCtrl* control,
                                  long caretPosition)
{
    if (!fragment || !control)
        return false;
    wxRichTextParagraph* target = GetControlParagraphAtPosition(control, caretPosition, true);
    if (!target)
        return false;
    const wxString styleName = target->GetAttributes().GetParagraphStyleName();
    // The length test below reads the first paragraph's range, which is only right once the
    // fragment is numbered.
    fragment->UpdateRanges();
    wxRichTextParagraph* first = GetFirstParagraph(fragment);
    // A length of 1 is the paragraph's end mark alone, so there is no content to merge. For a
    // target at 10..20, caret position 9 means insertion at 10, its very start, and the fragment
    // keeps its own style.
    if (styleName.empty() || !first || first->GetRange().GetLength() <= 1 ||
        caretPosition + 1 == target->GetRange().GetStart())
        return false;
    first->GetAttributes().SetParagraphStyleName(styleName);
    return true;
}

// The same steps the control takes when its delayed layout falls due, done now.
void RefreshRichTextObject(wxRichTextCtrl* control)
{
    if (!control)
        return;
    if (control->GetFullLayoutRequired()) {
        // Cleared first, so the control's idle handling does not do the same layout a second time.
        control->SetFullLayoutRequired(false);
        control->SetFullLayoutTime(0);
        control->GetBuffer().Invalidate(wxRICHTEXT_ALL);
        control->ShowPosition(control->GetFullLayoutSavedPosition());
        control->Refresh(false);
    }
    control->Update();
}

bool ControlHasAnySelection(const wxRichTextCtrl* control)
{
    return control && (control->HasSelection() || control->HasUnfocusedSelection());
}

wxRichTextAttr TypingAttributesAtCaret(wxRichTextCtrl* control)
{
    wxRichTextAttr attr;
    wxRichTextParagraphLayoutBox* container = control ? control->GetFocusObject() : nullptr;
    if (!container)
        return attr;
    const long position = control->GetAdjustedCaretPosition(control->GetCaretPosition());
    // If no paragraph is found at the position, this falls through to the plain style lookup.
    if (control->IsDefaultStyleShowing()) {
        if (wxRichTextParagraph* paragraph = container->GetParagraphAtPosition(position))
            return paragraph->GetCombinedAttributes(control->GetDefaultStyleEx());
    }
    container->GetStyle(position, attr);
    return attr;
}

void SelectParagraphAtLine(wxRichTextCtrl* control, long lineNumber)
{
    if (!control)
        return;
    const long position = control->XYToPosition(0, lineNumber);
    if (position == -1)
        return;
    if (wxRichTextParagraph* paragraph = GetControlParagraphAtPosition(control, position)) {
        const wxRichTextRange range = paragraph->GetRange();
        // SetSelection takes an end one past the last selected position, so a paragraph at 10..20
        // is selected as 10..19, without its break at 20.
        control->SetSelection(range.GetStart(), range.GetEnd());
    }
}

bool IsPositionLineFullyVisible(wxRichTextCtrl* control, long position, int clientHeight)
{
    // When no line is found the answer is false, which makes EnsurePositionLineVisible scroll.
    const wxRichTextLine* line = control ? control->GetVisibleLineForCaretPosition(position - 1) : nullptr;
    if (!line)
        return false;
    // Line rectangles are in unscaled buffer units: scale first, then take off the scroll offset
    // to reach window coordinates.
    const wxRect scaled = control->GetScaledRect(line->GetRect());
    const wxRect onWindow(control->GetPhysicalPoint(scaled.GetPosition()), scaled.GetSize());
    wxSize shown = control->GetClientSize();
    // A height of 0 is a real height and leaves no line visible; only a negative one means the
    // current window.
    if (clientHeight >= 0)
        shown.y = clientHeight;
    return wxRect(shown).Contains(onWindow);
}

void EnsurePositionLineVisible(wxRichTextCtrl* control, long position)
{
    if (control && !IsPositionLineFullyVisible(control, position))
        control->ScrollIntoView(position - 1, WXK_DOWN);
}

wxRichTextObject* GetObjectAtWindowPoint(wxRichTextCtrl* control, const wxPoint& point)
{
    if (!control)
        return nullptr;
    if (point == wxDefaultPosition)
        return control->GetFocusObject()->GetLeafObjectAtPosition(control->GetCaretPosition() + 1);

    wxClientDC dc(control);
    control->PrepareDC(dc);
    dc.SetFont(control->GetFont());
    wxRichTextDrawingContext context(&control->GetBuffer());
    long textPosition = 0;
    wxRichTextObject* hit = nullptr;
    wxRichTextObject* contextObject = nullptr;
    // The way back from window to buffer: add the scroll offset first, then undo the scale.
    const wxPoint bufferPoint = control->GetUnscaledPoint(control->GetLogicalPoint(point));
    const int result =
        control->GetBuffer().HitTest(dc, context, bufferPoint, textPosition, &hit, &contextObject);
    return result == wxRICHTEXT_HITTEST_NONE ? nullptr : hit;
}

bool ClipboardHasPasteableData(int flags)
{
    // A clipboard that is already open counts as busy, so the Close below only ends the session
    // opened here.
    if (wxTheClipboard->IsOpened() || !wxTheClipboard->Open())
        return false;
    std::vector<wxDataFormat> formats;
    if (flags & kPasteableText)
        for (const wxDataFormat& format :
             {wxDataFormat(wxDF_TEXT), wxDataFormat(wxDF_UNICODETEXT), wxDataFormat("wxRichText"),
              wxDataFormat("wxShape"), wxDataFormat("Star Embed Source (XML)"), wxDataFormat("MathML")})
            formats.push_back(format);
    if (flags & kPasteableImages) {
        formats.push_back(wxDataFormat("PNG"));
        formats.push_back(wxDataFormat(wxDF_BITMAP));
    }
    if (flags & kPasteableText)
        formats.push_back(wxDataFormat("com.vantelle.quobe.richtextbinary"));
    // With neither flag set the list is empty and the answer stays false. The loop breaks instead
    // of returning so that Close is reached on both outcomes.
    bool found = false;
    for (const wxDataFormat& format : formats)
        if (wxTheClipboard->IsSupported(format)) {
            found = true;
            break;
        }
    wxTheClipboard->Close();
    return found;
}
