#pragma once

// The page set-up of one build configuration or of the print-on-demand wizard, in the compact form
// the page style tools work on: paper name, size and margins as rich-text dimensions (tenths of a
// millimetre, flagged set), mirrored margins, and whether the record carries a page size at all.
// A page-style file holds one beside its styles.

#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

class qbBuildConfiguration;
class wxPrintPaperType;
class wxRichTextDocumentMetadata;
class wxRichTextMasterPageStyle;
class wxRichTextPageLayoutStyle;
class wxTextCtrl;

class qbPageSizeSettings
{
public:
    qbPageSizeSettings() = default;

    bool IsEqual(const qbPageSizeSettings& other) const;
    bool operator==(const qbPageSizeSettings& other) const { return IsEqual(other); }
    bool operator!=(const qbPageSizeSettings& other) const { return !IsEqual(other); }

    // Size and name from the custom size when one is given, else from the named paper; margins
    // and mirroring always. The enabled flag is left alone. True.
    bool ReadFromConfiguration(const qbBuildConfiguration& configuration);
    bool FromConfiguration(const qbBuildConfiguration& configuration) { return ReadFromConfiguration(configuration); }
    // Whether any option changed.
    bool WriteToConfiguration(qbBuildConfiguration& configuration) const;
    bool ToConfiguration(qbBuildConfiguration& configuration) const { return WriteToConfiguration(configuration); }
    // Size and mirroring (margins are the configuration's business); false when the record names
    // no paper.
    bool ApplyToPageLayoutStyle(wxRichTextPageLayoutStyle& style) const;
    bool ApplyToPageStyle(wxRichTextMasterPageStyle& style) const;

    // "(custom)", a paper's name, or empty.
    wxString m_paperName;
    wxTextAttrDimension m_width;
    wxTextAttrDimension m_height;
    wxTextAttrDimension m_leftMargin;
    wxTextAttrDimension m_topMargin;
    wxTextAttrDimension m_rightMargin;
    wxTextAttrDimension m_bottomMargin;
    bool m_mirrorMargins = false;
    // The record carries a page size (the page style tools' flag).
    bool m_enabled = false;
};

// The page style tools' name for the same record.
using qbPageLayoutInfo = qbPageSizeSettings;

// By name when one is given and known, else by exact size (tenths of a millimetre).
bool FindPaperType(const wxString& paperName, int width, int height, wxPrintPaperType*& paper);

// A set dimension in tenths of a millimetre as centimetres, or inches for units "in", with two
// decimals and a full stop; any other dimension gives nothing (false).
bool DimensionToString(const wxTextAttrDimension& dimension, const wxString& units, wxString& text);
// Empty text unsets the dimension; otherwise "." or "," are both decimal separators.
void StringToDimension(const wxString& text, const wxString& units, wxTextAttrDimension& dimension);
// The same on a text box: an unset dimension leaves the box's text as it was.
bool DimensionToText(const wxTextAttrDimension& dimension, wxTextCtrl* textBox, const wxString& units);
bool TextToDimension(wxTextAttrDimension& dimension, const wxTextCtrl* textBox, const wxString& units);

// A margin as a configuration holds it: millimetres by default ("19", "19.05", "19,5"), or with a
// unit of mm, cm, in or pt ("2 cm", "1.5in"). In tenths of a millimetre, halves away from zero;
// false for empty text, a negative or unreadable number, an unknown unit or more than ten metres.
bool ParseMarginTenths(const wxString& text, int& tenths);
// The same where a margin option is read: the option's default of 20 mm when the text is no margin.
int MarginOptionTenths(const wxString& text);

// The project's main master page style takes the configuration's page size and margins, except
// what a style with a page layout of its own sets itself.
void ApplyConfigurationPageSetup(wxRichTextMasterPageStyle& style, const qbBuildConfiguration& configuration);
// The document's page: the configuration's paper or custom size, its margins in whole millimetres
// and whether they are mirrored.
void ApplyConfigurationPageSetup(wxRichTextDocumentMetadata& metadata, const qbBuildConfiguration& configuration);
