#pragma once

// The marks the editor shows over the text without changing it: the colours of the highlight
// definitions for direct formatting, links and bookmarks, styles carrying highlight colours and special
// objects, replacement glyphs for special characters, an enlarged first letter for drop capitals and
// full-size capitals in small-capital text. They reach the drawing as virtual attributes and text.

#include <wx/richtext/richtextbuffer.h>

class wxRichTextSymbolHighlightDefinition;

class wxRichTextEnhancedDrawingHandler : public wxRichTextDrawingHandler
{
public:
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
