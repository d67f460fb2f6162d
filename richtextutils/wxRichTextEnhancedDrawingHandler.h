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

    // The speech front end shows the text between tags while it narrates, with the master switch off,
    // in controls whose highlight attributes are set.
    static void SetSpeechTagHighlighting(bool on) { sm_speechTagHighlighting = on; }
    static bool GetSpeechTagHighlighting() { return sm_speechTagHighlighting; }

    // Adds the handler to the toolkit's list once.
    static void Register();

private:
    static bool sm_showHighlighting;
    static bool sm_markDirectFormatting;
    static bool sm_speechTagHighlighting;
};

class wxRichTextSpecialObjectTemplate;

// The tag pass: every object between a start tag and its end tag (of kinds whose template highlights
// their content; with `markersOnly`, markers alone) gets "HighlightWithinTags" = "1", every other
// object loses it. Tables' cells and text boxes count their own tags.
void UpdateTagHighlighting(wxRichTextCompositeObject* container, bool markersOnly);
// The start tag before the object, in its paragraph and the paragraphs before it, whose template
// highlights content; null when there is none.
wxRichTextObject* FindStartTag(wxRichTextObject* object, wxRichTextSpecialObjectTemplate** objectTemplate);
// Before a control lays out its buffer: the tag pass while highlighting shows, or markers alone while
// the speech front end highlights in that control.
void UpdateTagHighlightingForLayout(wxRichTextCtrl* ctrl);

// Whether a definition's highlight style sets anything.
bool HighlightStyleIsSet(const wxRichTextAttr& attributes);

// Painted over the editor's background (after the toolkit's): a dotted light-grey line above each
// page-break paragraph, and while the highlighting shows with its "Paragraph break" definition on, one
// in that definition's colour at the end of each paragraph.
void PaintEditorBreakLines(wxRichTextCtrl* ctrl, wxDC& dc);
