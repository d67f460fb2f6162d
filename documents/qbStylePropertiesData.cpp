#include "documents/qbStylePropertiesData.h"

#include <wx/intl.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbStylePropertiesData, wxObject);

void qbStylePropertiesData::Init()
{
    m_nameLabel = _("&Name:");
    m_name.clear();
    m_descriptionLabel = _("&Description:");
    m_description.clear();
    m_copyFromLabel = _("Copy &from:");
    m_useCustomCss = false;
    m_styleSheetMode = false;
    m_showDefaultFormatting = false;
}

void qbStylePropertiesData::Copy(const qbStylePropertiesData& other)
{
    m_nameLabel = other.m_nameLabel;
    m_name = other.m_name;
    m_descriptionLabel = other.m_descriptionLabel;
    m_description = other.m_description;
    m_copyFromLabel = other.m_copyFromLabel;
    m_copyFromChoices = other.m_copyFromChoices;
    m_customCss = other.m_customCss;
    m_useCustomCss = other.m_useCustomCss;
    m_styleSheetMode = other.m_styleSheetMode;
    m_showDefaultFormatting = other.m_showDefaultFormatting;
    m_defaultFormatting = other.m_defaultFormatting;
}
