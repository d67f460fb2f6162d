#pragma once

// Moves a float or double variable into a static text or text control with two decimals, and a
// typed number back. A double is shown as it is held in single precision, as the fields that use
// this have always shown it. The variable is not owned and must outlive the validator.

#include <wx/validate.h>

class wxFloatValidator : public wxValidator
{
public:
    explicit wxFloatValidator(float* value);
    explicit wxFloatValidator(double* value);
    wxFloatValidator(const wxFloatValidator& other);

    wxObject* Clone() const override { return new wxFloatValidator(*this); }

    bool Validate(wxWindow*) override { return true; }
    // False without a window or variable, and for a window that is neither text kind.
    bool TransferToWindow() override;
    // False unless the window is a text control; text that is not a number stores 0.
    bool TransferFromWindow() override;

private:
    float* m_float = nullptr;
    double* m_double = nullptr;
};
