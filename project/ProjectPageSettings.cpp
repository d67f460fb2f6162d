/*
 * Sets defaults for, compares and stores three independent settings records, all in the same
 * pattern. Init gives the fields their defaults, WriteRecords emits one named record per stored
 * field, and TakeRecord matches a record by that name. Records may therefore arrive in any order,
 * and a field whose record is absent keeps the value it had. The names in the two methods must
 * stay equal, and a new stored field needs a line in Init, operator==, WriteRecords and TakeRecord
 * alike.
 */
#include "project/ProjectPageSettings.h"

#include "foundation/RecordValues.h"
#include "richtextutils/wxEncodingEnumeratorModule.h"

void qbHtmlHelpSettings::Init()
{
    // These two defaults are asked from wxEncodingEnumeratorModule at each Init rather than fixed
    // here.
    m_contentsEncoding = wxEncodingEnumeratorModule::GetDefaultEncodingIndex();
    m_contentsLanguage = wxEncodingEnumeratorModule::GetDefaultLanguageId();
    m_topicIdStart = 100;
    m_addEditableKeywordsToIndex = true;
    m_addHeadingsToIndex = false;
    m_addIndexEntriesToIndex = false;
    m_removeWorkingFolder = true;
    m_copyHeaderFiles = true;
    // Needed because Init can also be called on a record already in use, whose index would
    // otherwise outlive the reset.
    m_keywordIndex.Clear();
}

// The keyword index takes part in the comparison although WriteRecords leaves it out, so two
// objects that write the same keyed values can still differ.
bool qbHtmlHelpSettings::operator==(const qbHtmlHelpSettings& other) const
{
    return m_contentsEncoding == other.m_contentsEncoding && m_contentsLanguage == other.m_contentsLanguage &&
           m_topicIdStart == other.m_topicIdStart &&
           m_addEditableKeywordsToIndex == other.m_addEditableKeywordsToIndex &&
           m_addHeadingsToIndex == other.m_addHeadingsToIndex &&
           m_addIndexEntriesToIndex == other.m_addIndexEntriesToIndex &&
           m_removeWorkingFolder == other.m_removeWorkingFolder &&
           m_copyHeaderFiles == other.m_copyHeaderFiles && m_keywordIndex == other.m_keywordIndex;
}

// The && chain stops at the first write that fails: records before it are already in the stream,
// those after it are not attempted. If the topic id fails, for instance, encoding and language
// have been written and the five flags have not.
bool qbHtmlHelpSettings::WriteRecords(wxVariantStream& records) const
{
    return records.WriteLong(m_contentsEncoding, "properties-chm-contents-encoding") &&
           records.WriteLong(m_contentsLanguage, "properties-chm-contents-language") &&
           records.WriteLong(m_topicIdStart, "properties-htmlhelp-topic-id-start") &&
           records.WriteBool(m_addEditableKeywordsToIndex, "properties-htmlhelp-add-editable-keywords-hhk") &&
           records.WriteBool(m_addHeadingsToIndex, "properties-htmlhelp-add-headings-hhk") &&
           records.WriteBool(m_addIndexEntriesToIndex, "properties-htmlhelp-add-index-entries-hhk") &&
           records.WriteBool(m_removeWorkingFolder, "properties-htmlhelp-remove-working-folder") &&
           records.WriteBool(m_copyHeaderFiles, "properties-htmlhelp-copy-header-files");
}

// False means the name belongs to none of the fields and nothing was changed, so a caller can
// offer the record to another settings class. A record named "properties-htmlhelp-topic-id-start"
// holding 200 sets m_topicIdStart to 200 and gives true.
bool qbHtmlHelpSettings::TakeRecord(const wxVariant& record)
{
    const wxString name = record.GetName();
    if (name == "properties-chm-contents-encoding")
        m_contentsEncoding = RecordInt(record);
    else if (name == "properties-chm-contents-language")
        m_contentsLanguage = RecordInt(record);
    else if (name == "properties-htmlhelp-topic-id-start")
        m_topicIdStart = RecordInt(record);
    else if (name == "properties-htmlhelp-add-editable-keywords-hhk")
        m_addEditableKeywordsToIndex = RecordBool(record);
    else if (name == "properties-htmlhelp-add-headings-hhk")
        m_addHeadingsToIndex = RecordBool(record);
    else if (name == "properties-htmlhelp-add-index-entries-hhk")
        m_addIndexEntriesToIndex = RecordBool(record);
    else if (name == "properties-htmlhelp-remove-working-folder")
        m_removeWorkingFolder = RecordBool(record);
    else if (name == "properties-htmlhelp-copy-header-files")
        m_copyHeaderFiles = RecordBool(record);
    else
        return false;
    return true;
}

void qbPageLayoutSettings::Init()
{
    m_layoutMode = 2;
    m_numberingStartMode = 0;
    m_autoHeaderStyle = 0;
    m_autoFooterStyle = 1;
    m_numberingStartId = -1;
}

bool qbPageLayoutSettings::operator==(const qbPageLayoutSettings& other) const
{
    return m_layoutMode == other.m_layoutMode && m_numberingStartMode == other.m_numberingStartMode &&
           m_autoHeaderStyle == other.m_autoHeaderStyle && m_autoFooterStyle == other.m_autoFooterStyle &&
           m_numberingStartId == other.m_numberingStartId;
}

bool qbPageLayoutSettings::WriteRecords(wxVariantStream& records) const
{
    return records.WriteLong(m_layoutMode, "properties-page-layout-mode") &&
           records.WriteLong(m_numberingStartMode, "properties-page-layout-numbering-start-mode") &&
           records.WriteLong(m_autoHeaderStyle, "properties-page-layout-auto-header-style") &&
           records.WriteLong(m_autoFooterStyle, "properties-page-layout-auto-footer-style") &&
           records.WriteLong(m_numberingStartId, "properties-page-layout-numbering-start-id");
}

// The start id is read with RecordLong while its neighbours use RecordInt: the field is a long,
// and an id beyond the range of int would not survive the narrower read.
bool qbPageLayoutSettings::TakeRecord(const wxVariant& record)
{
    const wxString name = record.GetName();
    if (name == "properties-page-layout-mode")
        m_layoutMode = RecordInt(record);
    else if (name == "properties-page-layout-numbering-start-mode")
        m_numberingStartMode = RecordInt(record);
    else if (name == "properties-page-layout-auto-header-style")
        m_autoHeaderStyle = RecordInt(record);
    else if (name == "properties-page-layout-auto-footer-style")
        m_autoFooterStyle = RecordInt(record);
    else if (name == "properties-page-layout-numbering-start-id")
        m_numberingStartId = RecordLong(record);
    else
        return false;
    return true;
}

// Paragraph and box style are kept as names, not as style objects; nothing here checks that a
// style of that name exists.
void qbVisiblePageNumberSettings::Init()
{
    m_formatString = "%PAGE%";
    m_paragraphStyle = "Normal";
    m_boxStyle.clear();
}

bool qbVisiblePageNumberSettings::operator==(const qbVisiblePageNumberSettings& other) const
{
    return m_formatString == other.m_formatString && m_paragraphStyle == other.m_paragraphStyle &&
           m_boxStyle == other.m_boxStyle;
}

// An empty m_boxStyle is written as well, so a cleared box style replaces an earlier one when the
// records are read back.
bool qbVisiblePageNumberSettings::WriteRecords(wxVariantStream& records) const
{
    return records.WriteString(m_formatString, "visible-page-numbers-format-string") &&
           records.WriteString(m_paragraphStyle, "visible-page-numbers-paragraph-style") &&
           records.WriteString(m_boxStyle, "visible-page-numbers-box-style");
}

bool qbVisiblePageNumberSettings::TakeRecord(const wxVariant& record)
{
    const wxString name = record.GetName();
    if (name == "visible-page-numbers-format-string")
        m_formatString = RecordString(record);
    else if (name == "visible-page-numbers-paragraph-style")
        m_paragraphStyle = RecordString(record);
    else if (name == "visible-page-numbers-box-style")
        m_boxStyle = RecordString(record);
    else
        return false;
    return true;
}
