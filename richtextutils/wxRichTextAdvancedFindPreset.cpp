#include "richtextutils/wxRichTextAdvancedFindPreset.h"

void wxRichTextAdvancedFindPreset::InitCriteria()
{
    m_matchCase = false;
    m_matchRegEx = false;
    m_flags = 0;
    m_advancedFlags = 0;
    m_objectFlags = 0;
    if (m_replaceBuffer)
        m_replaceBuffer->SetStyleSheet(nullptr);
    m_replaceBuffer.reset();
    m_replaceStyleSheet.reset();
}

wxRichTextBuffer& wxRichTextAdvancedFindPreset::MakeReplaceBuffer()
{
    if (!m_replaceStyleSheet)
        m_replaceStyleSheet = std::make_unique<wxRichTextStyleSheet>();
    if (!m_replaceBuffer)
        m_replaceBuffer = std::make_unique<wxRichTextBuffer>();
    m_replaceBuffer->SetStyleSheet(m_replaceStyleSheet.get());
    return *m_replaceBuffer;
}
