/*
 * Converts drop capital settings between the attribute record and the form the controls edit.
 * Reading replaces unusable counts and shows an empty style as "(none)"; writing undoes the latter
 * and keeps the record's presence flag in step with the enabled setting.
 */
#include "richtextutils/wxRichTextDropCapsValues.h"

namespace {

const wxChar* const kNoStyle = wxS("(none)");

} // namespace

void wxRichTextDropCapsValues::Init()
{
    m_enabled = false;
    m_mode = 0;
    m_wordCount = 0;
    m_lineCount = 0;
    m_charCount = 1;
    m_spaceToText.clear();
    m_charStyle.clear();
    m_customCSS.clear();
}

void wxRichTextDropCapsValues::FromStyleApplyInfo(const RichTextAttributeRecord& record)
{
    // Both the presence flag and the record's own setting are needed.
    m_enabled = record.HasDropCaps() && record.m_dropCapsEnabled;
    m_mode = record.m_dropCapsMode;
    m_wordCount = record.m_dropCapsWordCount;
    m_lineCount = record.m_dropCapsLineCount;
    m_charCount = record.m_dropCapsCharCount;
    m_customCSS = record.m_dropCapsCustomCSS;
    m_spaceToText = record.m_dropCapsSpaceToText;
    m_charStyle = record.m_dropCapsCharStyle;
    // A disabled record holds zeros, so this gives the page workable starting numbers: a line
    // count of 0 or 11 becomes 2, and a character count of 0 becomes 1.
    if (m_lineCount < 1 || m_lineCount > 10)
        m_lineCount = 2;
    if (m_charCount < 1 || m_charCount > 100)
        m_charCount = 1;
    if (m_charStyle.empty())
        m_charStyle = kNoStyle;
}

void wxRichTextDropCapsValues::ToStyleApplyInfo(RichTextAttributeRecord& record) const
{
    if (!m_enabled) {
        record.m_dropCapsEnabled = false;
        record.m_dropCapsMode = 0;
        record.m_dropCapsWordCount = 0;
        record.m_dropCapsLineCount = 0;
        record.m_dropCapsCharCount = 0;
        record.m_dropCapsSpaceToText.clear();
        record.m_dropCapsCharStyle.clear();
        record.m_dropCapsCustomCSS.clear();
        // Clears only the drop capitals bit; the record's other attributes stay as they were.
        record.m_flags &= ~RichTextAttributeRecord::kDropCaps;
        return;
    }
    record.m_flags |= RichTextAttributeRecord::kDropCaps;
    record.m_dropCapsEnabled = true;
    record.m_dropCapsMode = m_mode;
    record.m_dropCapsWordCount = m_wordCount;
    record.m_dropCapsLineCount = m_lineCount;
    record.m_dropCapsCharCount = m_charCount;
    record.m_dropCapsSpaceToText = m_spaceToText;
    // The display text must not reach the record, where an empty name means no style.
    record.m_dropCapsCharStyle = m_charStyle == kNoStyle ? wxString() : m_charStyle;
    record.m_dropCapsCustomCSS = m_customCSS;
}

// The names between dollar signs are returned unexpanded, as placeholders.
wxString GetDropCapsCSSTemplate()
{
    return wxS(
        "font-size: $FONT-SIZE$; font-variant: $FONT-VARIANT$; font-weight: $FONT-WEIGHT$; float: "
        "$FLOAT$; margin-top: $MARGIN-TOP$; margin-bottom: $MARGIN-BOTTOM$; margin-left: $MARGIN-LEFT$; "
        "margin-right: $MARGIN-RIGHT$; line-height: $LINE-HEIGHT$; height: $HEIGHT$;");
}
