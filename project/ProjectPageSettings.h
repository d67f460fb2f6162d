#pragma once

// Three small settings records of the project: compiled-help settings for HTML Help books, the
// numbering of OpenDocument page layout, and the format of visible page numbers. Each is stored
// as keyed records among the project's own settings.

#include "foundation/wxVariantStream.h"
#include "project/qbHtmlHelpIndex.h"

#include <wx/string.h>
#include <wx/variant.h>

class qbHtmlHelpSettings
{
public:
    qbHtmlHelpSettings() { Init(); }

    void Init();
    void Copy(const qbHtmlHelpSettings& other) { *this = other; }
    bool operator==(const qbHtmlHelpSettings& other) const;
    bool operator!=(const qbHtmlHelpSettings& other) const { return !(*this == other); }

    // Writes every field as its keyed record.
    bool WriteRecords(wxVariantStream& records) const;
    // True when the record was one of this record's keys, now taken.
    bool TakeRecord(const wxVariant& record);

    int m_contentsEncoding;
    // A Windows language identifier.
    int m_contentsLanguage;
    int m_topicIdStart;
    bool m_addEditableKeywordsToIndex;
    bool m_addHeadingsToIndex;
    bool m_addIndexEntriesToIndex;
    bool m_removeWorkingFolder;
    bool m_copyHeaderFiles;
    // Stored in a block of its own, not among the records above.
    qbHtmlHelpIndex m_keywordIndex;
};

// What the values select is up to the page-layout code; only storage and defaults are fixed here.
class qbPageLayoutSettings
{
public:
    qbPageLayoutSettings() { Init(); }

    void Init();
    void Copy(const qbPageLayoutSettings& other) { *this = other; }
    bool operator==(const qbPageLayoutSettings& other) const;
    bool operator!=(const qbPageLayoutSettings& other) const { return !(*this == other); }

    bool WriteRecords(wxVariantStream& records) const;
    bool TakeRecord(const wxVariant& record);

    int m_layoutMode;
    int m_numberingStartMode;
    int m_autoHeaderStyle;
    int m_autoFooterStyle;
    // The document at which numbering starts; -1 for none.
    long m_numberingStartId;
};

class qbVisiblePageNumberSettings
{
public:
    qbVisiblePageNumberSettings() { Init(); }

    void Init();
    void Copy(const qbVisiblePageNumberSettings& other) { *this = other; }
    // Strings compare exactly, letter case included.
    bool operator==(const qbVisiblePageNumberSettings& other) const;
    bool operator!=(const qbVisiblePageNumberSettings& other) const { return !(*this == other); }

    bool WriteRecords(wxVariantStream& records) const;
    bool TakeRecord(const wxVariant& record);

    wxString m_formatString;
    wxString m_paragraphStyle;
    wxString m_boxStyle;
};
