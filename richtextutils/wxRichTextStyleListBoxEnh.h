#pragma once

// A list of the named styles of a style sheet, each shown in its own formatting (face, relative size,
// colours, weight, slant, underline, capitals, centring, indent), tied to an editing control to which a
// chosen style is applied.

#include <wx/htmllbox.h>
#include <wx/richtext/richtextstyles.h>

class wxRichTextCtrl;

class wxRichTextStyleListBoxEnh : public wxHtmlListBox
{
public:
    // Which kinds are listed.
    enum
    {
        TypeAll = 0,
        TypeParagraph = 1,
        TypeCharacter = 2,
        TypeList = 3,
        TypeBox = 4
    };

    wxRichTextStyleListBoxEnh() { Init(); }
    wxRichTextStyleListBoxEnh(wxWindow* parent, wxWindowID id = wxID_ANY,
                              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                              long style = 0);

    void Init();
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0);

    // The separator between a style's name and its kind letter in an entry.
    static wxChar GetStyleSeparator() { return wxChar(8); }
    // The "Large list text" setting: list text one size larger.
    static void SetLargeListText(bool large);
    static bool GetLargeListText();
    // The relative size attribute of an HTML font element for list text offset by that many sizes:
    // " size=" and the signed number, one more with "Large list text"; empty when it comes to 0.
    static wxString GetHtmlFontSizeAttribute(int offset);

    void SetStyleSheet(wxRichTextStyleSheet* styleSheet) { m_styleSheet = styleSheet; }
    wxRichTextStyleSheet* GetStyleSheet() const { return m_styleSheet; }
    void SetRichTextCtrl(wxRichTextCtrl* ctrl) { m_richTextCtrl = ctrl; }
    wxRichTextCtrl* GetRichTextCtrl() const { return m_richTextCtrl; }
    void SetApplyOnSelection(bool applyOnSelection) { m_applyOnSelection = applyOnSelection; }
    bool GetApplyOnSelection() const { return m_applyOnSelection; }
    void SetStyleType(int type);
    int GetStyleType() const { return m_styleType; }

    void UpdateStyles();
    // Lists exactly these entries (name, separator, kind letter) in place of the sheet's styles, in
    // the same order and with the same keeping of the selection as UpdateStyles.
    void SetEntries(const wxArrayString& entries);
    const wxArrayString& GetEntries() const { return m_styleNames; }
    wxRichTextStyleDefinition* GetStyle(size_t index) const;
    // "P", "C", "L" or "B"; empty without a sheet or past the end.
    wxString GetStyleTypeCode(size_t index) const;
    int GetIndexForStyle(const wxString& name) const;
    int SetStyleSelection(const wxString& name);
    void ApplyStyle(int index);
    wxRichTextStyleDefinition* GetStyleForApplying(int index) const;
    // The same-named definition of the control's own sheet; the definition itself without one.
    wxRichTextStyleDefinition* FindStyleForControl(wxRichTextStyleDefinition* def) const;
    void DoApplyStyle(wxRichTextStyleDefinition* def);
    // The style name at the caret of the control for the kinds listed.
    static wxString GetStyleToShowInIdleTime(wxRichTextCtrl* ctrl, int styleType);
    int ConvertTenthsMMToPixels(wxDC& dc, int units) const;

    virtual wxString CreateHTML(wxRichTextStyleDefinition* def) const;
    virtual wxString GetStyleDisplayName(const wxString& name, wxRichTextStyleDefinition* def) const;
    virtual bool CanAutoSetSelection() { return m_autoSetSelection != 0; }
    virtual void SetAutoSetSelection(bool autoSet) { m_autoSetSelection = autoSet ? 1 : 0; }

    // The font size entries are compared with: the sheet's default, else its normal style's, else the
    // commonest small size among the listed styles, else 12.
    int GetStandardFontSize() const;

protected:
    wxString OnGetItem(size_t n) const override;
    void OnDrawBackground(wxDC& dc, const wxRect& rect, size_t n) const override;
    wxColour GetSelectedTextColour(const wxColour& colFg) const override;
    wxColour GetSelectedTextBgColour(const wxColour& colBg) const override;

    void OnLeftDoubleClick(wxMouseEvent& event);
    void OnLeftDown(wxMouseEvent& event);
    void OnChar(wxKeyEvent& event);
    void OnIdle(wxIdleEvent& event);

private:
    static bool IsDarkMode();
    void ShowEntries(int previous);

    wxRichTextStyleSheet* m_styleSheet = nullptr;
    wxRichTextCtrl* m_richTextCtrl = nullptr;
    bool m_applyOnSelection = false;
    int m_styleType = TypeParagraph;
    int m_autoSetSelection = 1;
    wxArrayString m_styleNames;
    wxMouseEvent m_lastDoubleClick;
    wxColour m_selectedTextColour;
    wxColour m_selectionBackground;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextStyleListBoxEnh);
    wxDECLARE_EVENT_TABLE();
};
