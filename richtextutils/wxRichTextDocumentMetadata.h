#pragma once

// What a document says about itself beyond its content: who wrote it, when, under what title, the
// page it is set on, and an open list of further named properties. The OpenDocument and Word
// handlers each own one; the build fills the export's, the imports fill theirs for the project.

#include "richtextutils/tlProperties.h"

#include <wx/object.h>
#include <wx/string.h>

#include <memory>
#include <vector>

class SafeXmlNode;

// One named document property: rows of named values, one of which is normally "Value".
class wxRichTextDetailedProperty
{
public:
    wxRichTextDetailedProperty() = default;
    wxRichTextDetailedProperty(const wxRichTextDetailedProperty& other) { *this = other; }
    wxRichTextDetailedProperty& operator=(const wxRichTextDetailedProperty& other);
    // Names of values are not compared, only the values in order.
    bool operator==(const wxRichTextDetailedProperty& other) const;
    bool operator!=(const wxRichTextDetailedProperty& other) const { return !(*this == other); }

    void AddRow();
    void EnsureRow();
    // The first non-empty value of that name over the rows.
    wxString GetValue(const wxString& valueName) const;
    void SetValue(const wxString& valueName, const wxString& text);
    wxArrayString GetValues() const;
    wxString GetFirstValue() const;
    void SetFirstValue(const wxString& text);

    size_t GetRowCount() const { return m_rows.size(); }
    tlProperties& GetRow(size_t i) { return *m_rows[i]; }
    const tlProperties& GetRow(size_t i) const { return *m_rows[i]; }

    wxString m_name;
    wxString m_secondText;
    bool m_rowAdded = false;

private:
    std::vector<std::unique_ptr<tlProperties>> m_rows;
};

class wxRichTextDocumentDetailedProperties : public wxObject
{
public:
    wxRichTextDocumentDetailedProperties() = default;
    wxRichTextDocumentDetailedProperties(const wxRichTextDocumentDetailedProperties& other)
        : wxObject(), m_entries(other.m_entries)
    {
    }
    wxRichTextDocumentDetailedProperties& operator=(const wxRichTextDocumentDetailedProperties& other)
    {
        m_entries = other.m_entries;
        return *this;
    }
    bool operator==(const wxRichTextDocumentDetailedProperties& other) const
    {
        return m_entries == other.m_entries;
    }
    bool operator!=(const wxRichTextDocumentDetailedProperties& other) const { return !(*this == other); }

    wxRichTextDetailedProperty* FindProperty(const wxString& name);
    const wxRichTextDetailedProperty* FindProperty(const wxString& name) const;
    wxRichTextDetailedProperty& GetOrAddProperty(const wxString& name);
    // Always a new entry, even when one of the name exists (custom properties may repeat).
    wxRichTextDetailedProperty& AppendProperty(const wxString& name);
    wxString GetValue(const wxString& name, const wxString& valueName) const;
    void SetValue(const wxString& name, const wxString& valueName, const wxString& text);

    size_t GetCount() const { return m_entries.size(); }
    const wxRichTextDetailedProperty& Get(size_t i) const { return m_entries[i]; }
    void Clear() { m_entries.clear(); }

private:
    std::vector<wxRichTextDetailedProperty> m_entries;
};

class wxRichTextDocumentMetadata
{
public:
    wxRichTextDocumentMetadata() { Init(); }

    // The defaults; the detailed properties stay as they are.
    void Init();
    bool operator==(const wxRichTextDocumentMetadata& other) const;
    bool operator!=(const wxRichTextDocumentMetadata& other) const { return !(*this == other); }

    // In centimetres: the custom size when both sides are set, else the paper's, else A4 (false).
    bool GetPageSize(double& width, double& height) const;
    // The page less its margins.
    bool SubtractPageMargins(double& width, double& height) const;

    // The readers of what documents say about themselves. They never fail: what is missing reads
    // as empty. Texts and the number of properties are bounded, since the files come from outside.
    // The core properties part of a Word package: every element becomes a detailed property (its
    // attributes and text), then the record's fields are filled from them.
    bool ReadDocxCoreProperties(const SafeXmlNode* root);
    // The user-defined fields of an OpenDocument meta element; "Tags" goes to the tags field.
    bool ReadOdtUserDefined(const SafeXmlNode* meta);

    bool m_marginsGiven = false;
    // Millimetres.
    int m_leftMargin = 2;
    int m_rightMargin = 2;
    int m_topMargin = 2;
    int m_bottomMargin = 2;
    bool m_hasHeader = false;
    bool m_hasFooter = false;
    wxString m_reserved[5];
    wxString m_generator;
    wxString m_language;
    // The person who last changed the document.
    wxString m_creator;
    wxString m_title;
    wxString m_subject;
    wxString m_description;
    // Separated by "," or ";".
    wxString m_keywords;
    wxString m_notes;
    wxString m_initialCreator;
    wxString m_lastModifiedBy;
    wxString m_creationDate;
    wxString m_modificationDate;
    wxString m_revision;
    wxString m_tags;
    // The toolkit's paper id; 3 is A4.
    int m_paperSize = 3;
    // Tenths of a millimetre; 0 for none.
    int m_paperWidth = 0;
    int m_paperHeight = 0;
    bool m_mirrorMargins = false;
    wxRichTextDocumentDetailedProperties m_detailedProperties;
};

// The element as the entry of its name (made when missing, within the bound on entries): each
// attribute as a value of its name, its own text, when there is any, as "Value".
void RecordDetailedProperty(wxRichTextDocumentDetailedProperties& properties, const SafeXmlNode* element);

// The custom properties part of a Word package: each named property becomes a new detailed
// property with its "Value" and its "custom-type" (such as "vt:lpwstr").
bool ReadDocxCustomProperties(wxRichTextDocumentMetadata& metadata, const SafeXmlNode* root);
