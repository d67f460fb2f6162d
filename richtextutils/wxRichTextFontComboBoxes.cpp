/*
 * Builds the two boxes and keeps the size box's list, text and units in step. Init must run before
 * Create, because it builds the point and pixel lists that UpdateItems copies into the control.
 * Two flags mark the moments when the program itself changes the box, and ParseSize splits typed
 * text into a number and a unit.
 */
#include "richtextutils/wxRichTextFontComboBoxes.h"

#include <wx/time.h>

wxIMPLEMENT_CLASS(wxRichTextFontNameComboBox, wxComboBox);

wxRichTextFontNameComboBox::wxRichTextFontNameComboBox(wxWindow* parent, wxWindowID id, const wxString& value,
                                                       const wxPoint& pos, const wxSize& size,
                                                       const wxArrayString& choices, long style)
    : wxComboBox(parent, id, value, pos, size, choices, style, wxDefaultValidator, wxT("comboBox"))
{
}

wxIMPLEMENT_CLASS(wxRichTextFontSizeComboBox, wxComboBox);

wxRichTextFontSizeComboBox::wxRichTextFontSizeComboBox(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                       const wxSize& size, long style)
{
    Init();
    Create(parent, id, pos, size, style);
}

void wxRichTextFontSizeComboBox::Init()
{
    m_units = UnitsPoints;
    m_updating = false;
    m_settingValue = false;
    m_lastEditTime = 0;
    // Emptied first, so that a second Init does not list the sizes twice.
    m_pointSizes.clear();
    m_pixelSizes.clear();
    for (int size = 5; size <= 30; ++size)
        m_pointSizes.Add(wxString::Format(wxT("%dpt"), size));
    for (int size = 10; size <= 200; size += 10)
        m_pixelSizes.Add(wxString::Format(wxT("%dpx"), size));
}

bool wxRichTextFontSizeComboBox::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                        const wxSize& size, long style)
{
    wxComboBox::Create(parent, id, wxString(), pos, size, wxArrayString(), style, wxDefaultValidator,
                       wxT("comboBox"));
    UpdateItems();
    return true;
}

void wxRichTextFontSizeComboBox::UpdateItems()
{
    // Clear also drops the text shown, so it is saved first and put back last; with UnitsNone the
    // list stays empty.
    const wxString text = GetValue();
    m_updating = true;
    Clear();
    if (m_units == UnitsPoints)
        Append(m_pointSizes);
    else if (m_units == UnitsPixels)
        Append(m_pixelSizes);
    ChangeValue(text);
    m_updating = false;
}

void wxRichTextFontSizeComboBox::SetValueQuietly(const wxString& text)
{
    m_settingValue = true;
    ChangeValue(text);
    m_settingValue = false;
}

void wxRichTextFontSizeComboBox::TouchUpdateTime()
{
    m_lastEditTime = wxGetLocalTime();
}

bool wxRichTextFontSizeComboBox::ParseSize(const wxString& text, int& size, int& units)
{
    units = UnitsNone;
    size = 0;
    if (text.empty())
        return false;
    size_t i = 0;
    long value = 0;
    // The limit is tested before a digit is taken, so the value stays at or below 999999 and fits
    // an int: "1234567pt" gives 123456. Reading stops at the first other character, so "12.5pt"
    // gives 12 points and "pt" gives 0.
    while (i < text.length() && wxIsdigit(text[i]) && value < 100000)
        value = value * 10 + (text[i++] - wxT('0'));
    size = static_cast<int>(value);
    const wxString lower = text.Lower();
    if (lower.Contains(wxT("pt")))
        units = UnitsPoints;
    else if (lower.Contains(wxT("px")))
        units = UnitsPixels;
    return true;
}
