#pragma once

// The marks the editor shows over the text without changing it: the colours of the highlight
// definitions for direct formatting, links and bookmarks, styles carrying highlight colours and special
// objects, text the spell checker found misspelt, replacement glyphs for special characters, an enlarged
// first letter for drop capitals and full-size capitals in small-capital text. They reach the drawing as
// virtual attributes and text.

#include <wx/richtext/richtextbuffer.h>

class wxRichTextCtrl;
class wxRichTextSymbolHighlightDefinition;

class wxRichTextEnhancedDrawingHandler : public wxRichTextDrawingHandler
{
public:
    // The text-effect bit that marks text the spell checker found misspelt.
    static constexpr int kMisspeltEffect = 0x2000;

    wxRichTextEnhancedDrawingHandler();

    bool HasVirtualAttributes(wxRichTextObject* obj) const override;
    bool GetVirtualAttributes(wxRichTextAttr& attr, wxRichTextObject* obj) const override;
    int GetVirtualSubobjectAttributesCount(wxRichTextObject* obj) const override;
    int GetVirtualSubobjectAttributes(wxRichTextObject* obj, wxArrayInt& positions,
                                      wxRichTextAttrArray& attributes) const override;
    bool HasVirtualText(const wxRichTextPlainText* obj) const override;
    bool GetVirtualText(const wxRichTextPlainText* obj, wxString& text) const override;

    // The master switch of every mark (the "Misc/ShowEditorHighlighting" setting).
    static void SetShowHighlighting(bool show) { sm_showHighlighting = show; }
    static bool GetShowHighlighting() { return sm_showHighlighting; }
    // Direct character formatting is marked only while this is on (the application turns it on).
    static void SetMarkDirectFormatting(bool mark) { sm_markDirectFormatting = mark; }

    // Adds the handler to the toolkit's list once.
    static void Register();

private:
    static bool sm_showHighlighting;
    static bool sm_markDirectFormatting;
};

// Whether a definition's highlight style sets anything.
bool HighlightStyleIsSet(const wxRichTextAttr& attributes);

// Painted over the editor's background (after the toolkit's): a dotted light-grey line above each
// page-break paragraph, and while the highlighting shows with its "Paragraph break" definition on, one
// in that definition's colour at the end of each paragraph.
void PaintEditorBreakLines(wxRichTextCtrl* ctrl, wxDC& dc);
