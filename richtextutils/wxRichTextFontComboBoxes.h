#pragma once

// The format bar's font face and font size boxes. The size box lists point sizes or pixel sizes and
// remembers when the user last typed into it, so that following the caret does not overwrite what is
// being typed.

#include <wx/combobox.h>

class wxRichTextEditorContainerWindow;
class wxUpdateUIEvent;

class wxRichTextFontNameComboBox : public wxComboBox
{
public:
    wxRichTextFontNameComboBox(wxWindow* parent, wxWindowID id, const wxString& value = wxString(),
                               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                               const wxArrayString& choices = wxArrayString(), long style = 0);

private:
    wxDECLARE_CLASS(wxRichTextFontNameComboBox);
};

class wxRichTextFontSizeComboBox : public wxComboBox
{
public:
    enum
    {
        UnitsNone = 0,
        UnitsPoints = 1,
        UnitsPixels = 2
    };

    wxRichTextFontSizeComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                               const wxSize& size = wxDefaultSize, long style = 0);

    void Init();
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style);
    // Refills the list for the current units and keeps the text shown.
    void UpdateItems();

    int GetUnits() const { return m_units; }
    void SetUnits(int units) { m_units = units; }
    bool IsUpdating() const { return m_updating; }
    // Set while the program, not the user, puts text into the box.
    bool IsSettingValue() const { return m_settingValue; }
    void SetValueQuietly(const wxString& text);
    long GetLastEditTime() const { return m_lastEditTime; }
    void SetLastEditTime(long seconds) { m_lastEditTime = seconds; }
    void TouchUpdateTime();

    // Follows the caret's or selection's size, except for 3 seconds after the user typed here.
    void UpdateFromEditor(wxRichTextEditorContainerWindow* container, wxUpdateUIEvent& event);
    // The size in the box's units, to the selection or else the typing style.
    bool ApplySize(wxRichTextEditorContainerWindow* container, int size);
    // The typed text: its units switch the box, its leading number is applied.
    bool ApplyText(wxRichTextEditorContainerWindow* container);

    // The leading number of the text and the units it names ("pt", "px", else none); false for an
    // empty text.
    static bool ParseSize(const wxString& text, int& size, int& units);

private:
    int m_units = UnitsPoints;
    bool m_updating = false;
    bool m_settingValue = false;
    long m_lastEditTime = 0;
    wxArrayString m_pointSizes;
    wxArrayString m_pixelSizes;

    wxDECLARE_CLASS(wxRichTextFontSizeComboBox);
};
