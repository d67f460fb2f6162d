#pragma once

// The "Drawing Properties" formatting dialog: the toolkit's dialog, which lets its drawing page give up
// the source editors it holds before the modal loop ends.

#include <wx/richtext/richtextformatdlg.h>

class wxRichTextFormattingDialogForDrawing : public wxRichTextFormattingDialog
{
public:
    // Margins, size, borders, background, advanced, drawing and notes.
    enum
    {
        DrawingDialogPages = 0xC43C0,
        DrawingPageId = 0x40000,
        NotesPageId = 0x80000
    };

    wxRichTextFormattingDialogForDrawing() = default;
    wxRichTextFormattingDialogForDrawing(long flags, wxWindow* parent, const wxString& title)
        : wxRichTextFormattingDialog(flags, parent, title)
    {
    }

    void EndModal(int retCode) override;

private:
    wxDECLARE_CLASS(wxRichTextFormattingDialogForDrawing);
};
