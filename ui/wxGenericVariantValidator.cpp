#include "ui/wxGenericVariantValidator.h"

wxGenericVariantValidator::wxGenericVariantValidator(wxVariant* variant)
    : wxGenericValidator(static_cast<wxString*>(nullptr)), m_variant(variant)
{
    Bind();
}

wxGenericVariantValidator::wxGenericVariantValidator(const wxGenericVariantValidator& other)
    : wxGenericValidator(other), m_variant(other.m_variant)
{
    Bind();
}

bool wxGenericVariantValidator::Bind()
{
    m_pString = nullptr;
    m_pInt = nullptr;
    m_pBool = nullptr;
    if (!m_variant || m_variant->IsNull())
        return false;
    const wxString type = m_variant->GetType();
    if (type == "string")
        m_pString = &m_shadowString;
    else if (type == "long")
        m_pInt = &m_shadowLong;
    else if (type == "bool")
        m_pBool = &m_shadowBool;
    else
        return false;
    return true;
}

bool wxGenericVariantValidator::TransferToWindow()
{
    if (!m_variant)
        return wxGenericValidator::TransferToWindow();
    const wxString type = m_variant->GetType();
    if (type == "string")
        m_shadowString = m_variant->GetString();
    else if (type == "long")
        m_shadowLong = static_cast<int>(m_variant->GetLong());
    else if (type == "bool")
        m_shadowBool = m_variant->GetBool();
    else
        return false;
    return wxGenericValidator::TransferToWindow();
}

bool wxGenericVariantValidator::TransferFromWindow()
{
    if (!wxGenericValidator::TransferFromWindow())
        return false;
    if (!m_variant)
        return false;
    const wxString type = m_variant->GetType();
    if (type == "string")
        *m_variant = m_shadowString;
    else if (type == "long")
        *m_variant = static_cast<long>(m_shadowLong);
    else if (type == "bool")
        *m_variant = m_shadowBool;
    else
        return false;
    return true;
}
