#pragma once

// Every value the table properties dialog edits for one table and one block of its cells. Read from
// the table when the dialog opens; written back only where it differs from what was read, so that a
// block whose cells disagree on a value keeps each cell's own.

#include <wx/colour.h>
#include <wx/richtext/richtextbuffer.h>

#include <memory>
#include <vector>

class wxTextCtrl;
class wxComboBox;

class wxRichTextTableColumnWidthData : public wxObject
{
public:
    wxTextCtrl* m_valueCtrl = nullptr;
    wxComboBox* m_unitsCtrl = nullptr;
    wxTextAttrDimension m_width;
};

class wxRichTextTablePropertiesData : public wxObject
{
public:
    wxRichTextTablePropertiesData() = default;
    wxRichTextTablePropertiesData(const wxRichTextTablePropertiesData& other) : wxObject() { *this = other; }
    wxRichTextTablePropertiesData& operator=(const wxRichTextTablePropertiesData& other);
    bool operator==(const wxRichTextTablePropertiesData& other) const;
    bool operator!=(const wxRichTextTablePropertiesData& other) const { return !(*this == other); }

    bool FromTable(wxRichTextTable* table, const wxRichTextTableBlock& block);
    bool ApplyToTable(wxRichTextTable* table, const wxRichTextTablePropertiesData& initial) const;
    bool IsWholeTable(const wxRichTextTable* table) const;

    int m_startColumn = 0;
    int m_endColumn = 0;
    int m_startRow = 0;
    int m_endRow = 0;
    wxRichTextAttr m_tableAttr;
    wxRichTextAttr m_outerBordersAttr;
    wxRichTextAttr m_innerBordersAttr;
    // Left, top, right, bottom.
    wxTextAttrDimension m_cellPadding[4];
    bool m_collapseBorders = false;
    bool m_wrapText = true;
    wxColour m_backgroundColour;
    std::vector<std::unique_ptr<wxRichTextTableColumnWidthData>> m_columnWidths;
    int m_headerRows = 0;
    int m_footerRows = 0;
    // 0 no, 1 yes, 2 mixed or unknown.
    int m_cellHeaders = 0;
    wxString m_title;
    wxString m_description;
    wxString m_notes;
};
