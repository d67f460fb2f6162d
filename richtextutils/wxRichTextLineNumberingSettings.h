#pragma once

// Project-level records for OpenDocument line numbering and for the numbered caption categories
// (Illustration, Figure, Table...). Both travel in the project's keyed record stream.

#include <wx/arrstr.h>
#include <wx/datstrm.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class wxRichTextLineNumberingSettings
{
public:
    wxRichTextLineNumberingSettings();

    bool Equals(const wxRichTextLineNumberingSettings& other) const;
    bool IsDefault() const;

    // Both false while numbering is off, whatever the patterns say.
    bool IsExcludedStyle(const wxString& styleName) const;
    bool IsRestartStyle(const wxString& styleName) const;

    // The restart styles are not part of the stream.
    bool WriteToStream(wxOutputStream& stream, wxDataOutputStream& data) const;
    bool ReadFromStream(wxInputStream& stream, wxDataInputStream& data);

    bool m_enabled;
    wxString m_characterStyle;
    int m_numberingStyle;
    int m_position; // 0 left, 1 right, 2 inside, 3 outside
    wxString m_spacing;
    int m_interval;
    wxString m_separator;
    int m_separatorInterval;
    bool m_countBlankLines;
    bool m_countLinesInTextFrames;
    bool m_includeHeaderAndFooter;
    bool m_restartEveryPage;
    wxString m_stylesToExclude;
    wxString m_stylesThatRestartNumbering;
};

void InitLineNumberingSettings(wxRichTextLineNumberingSettings& settings);
void CopyLineNumberingSettings(wxRichTextLineNumberingSettings& target,
                               const wxRichTextLineNumberingSettings& source);

class wxRichTextSequenceDefinition
{
public:
    wxRichTextSequenceDefinition() = default;
    // Named for its category: the name doubles as the label.
    explicit wxRichTextSequenceDefinition(const wxString& category) : m_name(category), m_label(category) {}

    // The running counter counts too.
    bool operator==(const wxRichTextSequenceDefinition& other) const;
    bool operator!=(const wxRichTextSequenceDefinition& other) const { return !(*this == other); }

    bool WriteToStream(wxOutputStream& stream, wxDataOutputStream& data) const;
    bool ReadFromStream(wxInputStream& stream, wxDataInputStream& data);

    wxString m_name;
    wxString m_label;
    int m_runningCounter = 0; // never stored
    int m_numberingStyle = 1;
    int m_restartAtLevel = -1;
    bool m_showChapterNumbering = false;
    wxString m_chapterSeparator = ".";
    wxString m_separator = ": ";
    wxString m_paragraphStyle = "Caption";
    wxString m_figureParagraphStyle;
    wxString m_boxParagraphStyle;
    wxString m_boxStyle;
    wxString m_imageStyle;
    bool m_insertBox = false;
    int m_position = 1; // 0 above, 1 below
};

class wxRichTextSequenceDefinitionList
{
public:
    wxRichTextSequenceDefinitionList() = default;
    wxRichTextSequenceDefinitionList(const wxRichTextSequenceDefinitionList& other) { *this = other; }
    wxRichTextSequenceDefinitionList& operator=(const wxRichTextSequenceDefinitionList& other);

    bool operator==(const wxRichTextSequenceDefinitionList& other) const;
    bool operator!=(const wxRichTextSequenceDefinitionList& other) const { return !(*this == other); }

    size_t GetCount() const { return m_items.size(); }
    wxRichTextSequenceDefinition& Item(size_t i) { return *m_items[i]; }
    const wxRichTextSequenceDefinition& Item(size_t i) const { return *m_items[i]; }
    void Append(const wxRichTextSequenceDefinition& definition);
    void RemoveAt(size_t i) { m_items.erase(m_items.begin() + static_cast<std::ptrdiff_t>(i)); }
    void Clear() { m_items.clear(); }

private:
    std::vector<std::unique_ptr<wxRichTextSequenceDefinition>> m_items;
};

int FindSequenceDefinition(const wxRichTextSequenceDefinitionList& list, const wxString& category);
wxArrayString GetSequenceNames(const wxRichTextSequenceDefinitionList& list);
void ResetSequenceCounters(wxRichTextSequenceDefinitionList& list);
// Illustration, Figure and Table, untranslated: the names are keys, not labels for display.
void SetDefaultSequenceDefinitions(wxRichTextSequenceDefinitionList& list);
void AddMissingSequenceDefinitions(wxRichTextSequenceDefinitionList& list,
                                   const wxRichTextSequenceDefinitionList& other);
void CopySequenceDefinitions(wxRichTextSequenceDefinitionList& target,
                             const wxRichTextSequenceDefinitionList& source);
bool WriteSequenceDefinitions(const wxRichTextSequenceDefinitionList& list, wxOutputStream& stream,
                              wxDataOutputStream& data);
// False when the stream is cut short or damaged; the definitions read before that are kept.
bool ReadSequenceDefinitions(wxRichTextSequenceDefinitionList& list, wxInputStream& stream,
                             wxDataInputStream& data);
