#pragma once

// The editing control of text documents and book sections.

#include "richtextutils/tsRichTextDocumentView.h"

class qbRichTextEditorCtrl : public tsRichTextEditorCtrl
{
public:
    qbRichTextEditorCtrl() = default;
    qbRichTextEditorCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = wxRE_MULTILINE);

    void PaintBackground(wxDC& dc) override;
    // The tag pass of the highlighting runs before every layout of the buffer.
    void DoLayoutBuffer(wxRichTextBuffer& buffer, wxDC& dc, wxRichTextDrawingContext& context,
                        const wxRect& rect, const wxRect& parentRect, int flags) override;
    // With Ctrl held, a click on a cross-reference opens its target document at its bookmark and
    // records the jump for Go Back. True when it navigated.
    bool OnObjectClicked(wxRichTextObject* object);
    // A picture, a picture field or a table: what the context menu offers to caption.
    static bool IsCaptionableObject(const wxRichTextObject* object);

protected:
    // The base menu gains Clear Direct Formatting, the overall font submenu and the Text submenu of
    // character commands, which the editor window answers.
    void CustomizeContextMenu(wxMenu* menu) override;
    // Adds "Remove Bo&x" when the menu was opened in a text box, and "Insert &Caption" on a picture
    // or a table.
    int PrepareContextMenu(wxMenu* menu, const wxPoint& pt, bool addPropertyCommands) override;

private:
    void OnLeftUpForNavigation(wxMouseEvent& event);

    wxDECLARE_DYNAMIC_CLASS(qbRichTextEditorCtrl);
};
