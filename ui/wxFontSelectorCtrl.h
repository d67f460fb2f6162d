#pragma once

// A small control that shows a sample text in a font and colour; a click lets the user choose
// another font. Its validator moves the font between the control and a dialog's variables: a
// whole font-chooser record, a font with a colour, or the font's separate parts. The same
// validator also serves a spin control that edits only a font's point size.

#include <wx/fontdata.h>
#include <wx/control.h>
#include <wx/validate.h>

class wxFontSelectorCtrlEvent : public wxNotifyEvent
{
public:
    wxFontSelectorCtrlEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxNotifyEvent(type, id) {}
    wxEvent* Clone() const override { return new wxFontSelectorCtrlEvent(*this); }

private:
    wxDECLARE_DYNAMIC_CLASS(wxFontSelectorCtrlEvent);
};

// Sent after the font dialog closes, whether the user chose a font or cancelled.
wxDECLARE_EVENT(wxEVT_FONT_SELECTOR_CHANGED, wxFontSelectorCtrlEvent);

class wxFontSelectorCtrl : public wxControl
{
public:
    wxFontSelectorCtrl(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                       const wxSize& size = wxDefaultSize, long style = 0,
                       const wxValidator& validator = wxDefaultValidator);

    const wxFontData& GetFontData() const { return m_fontData; }
    wxFontData& GetFontData() { return m_fontData; }
    void SetFontData(const wxFontData& data) { m_fontData = data; }

    // When set, the rectangle behind the sample text is filled with it.
    void SetHighlightColour(const wxColour& colour) { m_highlightColour = colour; }
    const wxColour& GetHighlightColour() const { return m_highlightColour; }

    // The sample text's top-left corner in a client area of that size: centred, never nearer the
    // edge than 2 pixels.
    static wxPoint SampleOrigin(const wxSize& client, const wxSize& text);

protected:
    wxSize DoGetBestSize() const override { return GetSize(); }

private:
    void OnPaint(wxPaintEvent& event);
    void OnMouse(wxMouseEvent& event);

    wxFontData m_fontData;
    wxColour m_highlightColour;
    wxString m_sampleText;

    wxDECLARE_CLASS(wxFontSelectorCtrl);
};

class wxFontSelectorValidator : public wxValidator
{
public:
    explicit wxFontSelectorValidator(wxFontData* fontData = nullptr);
    wxFontSelectorValidator(wxFont* font, wxColour* colour);
    wxFontSelectorValidator(int* pointSize, int* family, int* weight, int* style, bool* underlined,
                            wxString* faceName);
    wxFontSelectorValidator(const wxFontSelectorValidator& other) = default;

    wxObject* Clone() const override { return new wxFontSelectorValidator(*this); }
    bool Validate(wxWindow* parent) override;
    bool TransferToWindow() override;
    bool TransferFromWindow() override;

private:
    // Something to move a font into or out of: without one of these, a validator does nothing.
    bool HasFontVariable() const { return m_fontData || m_font || m_pointSize; }
    bool HasAttributes() const
    {
        return m_pointSize || m_family || m_weight || m_style || m_underlined || m_faceName;
    }

    wxFontData* m_fontData = nullptr;
    int* m_pointSize = nullptr;
    int* m_family = nullptr;
    int* m_weight = nullptr;
    int* m_style = nullptr;
    bool* m_underlined = nullptr;
    wxString* m_faceName = nullptr;
    wxFont* m_font = nullptr;
    wxColour* m_colour = nullptr;
    // The font last made from the separate parts: while the control still shows it, the parts
    // are not written back, so an empty face name is not replaced by the one the system chose.
    wxFont m_shownFont;

    wxDECLARE_DYNAMIC_CLASS(wxFontSelectorValidator);
};
