#include "ui/wxFloatValidator.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <cstdlib>

wxFloatValidator::wxFloatValidator(float* value) : m_float(value)
{
}

wxFloatValidator::wxFloatValidator(double* value) : m_double(value)
{
}

wxFloatValidator::wxFloatValidator(const wxFloatValidator& other)
    : wxValidator(other), m_float(other.m_float), m_double(other.m_double)
{
    Copy(other);
}

bool wxFloatValidator::TransferToWindow()
{
    if (!m_validatorWindow)
        return false;
    float value = 0;
    if (m_double)
        value = static_cast<float>(*m_double);
    else if (m_float)
        value = *m_float;
    else
        return false;
    const wxString text = wxString::Format(wxS("%.2f"), value);
    if (auto* label = wxDynamicCast(m_validatorWindow, wxStaticText)) {
        label->SetLabel(text);
        return true;
    }
    if (auto* field = wxDynamicCast(m_validatorWindow, wxTextCtrl)) {
        field->SetValue(text);
        return true;
    }
    return false;
}

bool wxFloatValidator::TransferFromWindow()
{
    auto* field = wxDynamicCast(m_validatorWindow, wxTextCtrl);
    if (!field || (!m_float && !m_double))
        return false;
    // The C library's reading, whatever the locale's decimal mark: the text was written with "%.2f".
    const double value = std::strtod(field->GetValue().utf8_str(), nullptr);
    if (m_float)
        *m_float = static_cast<float>(value);
    else
        *m_double = value;
    return true;
}
