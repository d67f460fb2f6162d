#pragma once

// Binds a control to a wxVariant of type "string", "long" or "bool". The toolkit's generic
// validator only knows plain values, so it is pointed at a shadow of the variant's value and the
// shadow is copied in and out around each transfer. The variant is not owned and must outlive
// the validator.

#include <wx/valgen.h>
#include <wx/variant.h>

class wxGenericVariantValidator : public wxGenericValidator
{
public:
    explicit wxGenericVariantValidator(wxVariant* variant);
    wxGenericVariantValidator(const wxGenericVariantValidator& other);

    wxObject* Clone() const override { return new wxGenericVariantValidator(*this); }

    // False when there is no variant, it is null or of another type.
    bool Bind();

    bool TransferToWindow() override;
    bool TransferFromWindow() override;

    wxVariant* GetVariant() const { return m_variant; }

private:
    wxVariant* m_variant = nullptr;
    wxString m_shadowString;
    int m_shadowLong = 0;
    bool m_shadowBool = false;
};
