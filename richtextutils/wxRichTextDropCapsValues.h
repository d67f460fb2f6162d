#pragma once

// The drop-capitals values as the dialogs edit them, converted to and from the record that paragraphs and
// styles keep.

#include "richtextutils/RichTextAttributeRecord.h"

#include <wx/string.h>

struct wxRichTextDropCapsValues
{
    wxRichTextDropCapsValues() { Init(); }

    void Init();

    // Counts out of range come back as the two-line, one-character default; an empty character style
    // shows as "(none)".
    void FromStyleApplyInfo(const RichTextAttributeRecord& record);
    // Disabled values clear the record, which then counts as having no drop capitals.
    void ToStyleApplyInfo(RichTextAttributeRecord& record) const;

    bool m_enabled;
    // 0 drop capitals, 1 small capitals.
    int m_mode;
    int m_wordCount;
    int m_lineCount;
    int m_charCount;
    wxString m_spaceToText;
    wxString m_charStyle;
    wxString m_customCSS;
};

// The drop-capitals CSS that "Insert Defaults" puts in, with its "$NAME$" placeholders.
wxString GetDropCapsCSSTemplate();
