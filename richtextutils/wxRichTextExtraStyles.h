#pragma once

// The styles a document with pages needs beyond those of a style sheet: page layouts, master pages
// (header and footer content), the section styles of generated index sections, the date and time
// data styles of fields, the caption sequences that sequence fields number and the outline styles
// that number headings. A working set: each reader or writer of such documents owns one for a load
// or a save, fills it as it goes, and the caller takes over what it wants of it afterwards. Every
// list owns its elements, and every element added is a copy of the caller's.

#include "richtextutils/wxRichTextLineNumberingSettings.h"
#include "richtextutils/wxRichTextOutlineStyle.h"
#include "richtextutils/wxRichTextPageLayoutStyle.h"

#include <wx/object.h>
#include <wx/string.h>

#include <memory>
#include <vector>

// The automatic style of a generated section.
class wxRichTextSectionStyle : public wxObject
{
public:
    wxRichTextSectionStyle() = default;
    wxRichTextSectionStyle(const wxString& name, int columnCount, int columnGap)
        : m_name(name), m_columnCount(columnCount), m_columnGap(columnGap)
    {
    }
    wxRichTextSectionStyle(const wxRichTextSectionStyle& other) : wxObject() { Copy(other); }
    wxRichTextSectionStyle& operator=(const wxRichTextSectionStyle& other)
    {
        Copy(other);
        return *this;
    }
    ~wxRichTextSectionStyle() override = default;

    void Copy(const wxRichTextSectionStyle& other)
    {
        m_name = other.m_name;
        m_columnCount = other.m_columnCount;
        m_columnGap = other.m_columnGap;
    }
    bool operator==(const wxRichTextSectionStyle& other) const
    {
        return m_name == other.m_name && m_columnCount == other.m_columnCount &&
               m_columnGap == other.m_columnGap;
    }

    wxString m_name;
    int m_columnCount = 1;
    // Written as it is, without a unit.
    int m_columnGap = 0;

private:
    wxDECLARE_DYNAMIC_CLASS(wxRichTextSectionStyle);
};

// The date or time format a field refers to by name.
struct wxRichTextDataStyle
{
    bool operator==(const wxRichTextDataStyle& other) const
    {
        return m_name == other.m_name && m_kind == other.m_kind && m_format == other.m_format;
    }
    bool operator!=(const wxRichTextDataStyle& other) const { return !(*this == other); }

    wxString m_name;
    // "date-style" or "time-style".
    wxString m_kind;
    wxString m_format;
};

using wxRichTextDataStyleList = std::vector<wxRichTextDataStyle>;

// The index of the data style of exactly that name; -1 when there is none.
int FindDataStyle(const wxRichTextDataStyleList& list, const wxString& name);

class wxRichTextExtraStyles : public wxObject
{
public:
    wxRichTextExtraStyles() = default;
    wxRichTextExtraStyles(const wxRichTextExtraStyles&) = delete;
    wxRichTextExtraStyles& operator=(const wxRichTextExtraStyles&) = delete;
    ~wxRichTextExtraStyles() override = default;

    // Names are compared exactly, letter case included. A returned style stays the container's.
    int FindPageLayoutStyleIndex(const wxString& name) const;
    wxRichTextPageLayoutStyle* FindPageLayoutStyle(const wxString& name) const;
    int FindMasterPageStyleIndex(const wxString& name) const;
    wxRichTextMasterPageStyle* FindMasterPageStyle(const wxString& name) const;
    int FindSectionStyleIndex(const wxString& name) const;
    wxRichTextSectionStyle* FindSectionStyle(const wxString& name) const;
    // The first page layout equal to the style in everything but its name.
    wxRichTextPageLayoutStyle* FindEqualPageLayoutStyle(const wxRichTextPageLayoutStyle& style) const;

    // Each appends a copy and answers its index.
    int AddPageLayoutStyle(const wxRichTextPageLayoutStyle& style);
    int AddMasterPageStyle(const wxRichTextMasterPageStyle& style);
    int AddSectionStyle(const wxRichTextSectionStyle& style);
    void AddDataStyle(const wxRichTextDataStyle& style) { m_dataStyles.push_back(style); }

    size_t GetPageLayoutStyleCount() const { return m_pageLayoutStyles.size(); }
    wxRichTextPageLayoutStyle* GetPageLayoutStyle(size_t i) const { return m_pageLayoutStyles[i].get(); }
    size_t GetMasterPageStyleCount() const { return m_masterPageStyles.size(); }
    wxRichTextMasterPageStyle* GetMasterPageStyle(size_t i) const { return m_masterPageStyles[i].get(); }
    size_t GetSectionStyleCount() const { return m_sectionStyles.size(); }
    wxRichTextSectionStyle* GetSectionStyle(size_t i) const { return m_sectionStyles[i].get(); }
    const wxRichTextDataStyleList& GetDataStyles() const { return m_dataStyles; }
    // A reader is handed the project's sequences before a load and adds those the document names.
    wxRichTextSequenceDefinitionList& GetSequenceDefinitions() { return m_sequenceDefinitions; }
    const wxRichTextSequenceDefinitionList& GetSequenceDefinitions() const { return m_sequenceDefinitions; }
    // Likewise the project's outline styles: a reader that finds numbered headings rebuilds them.
    wxRichTextOutlineStyleList& GetOutlineStyles() { return m_outlineStyles; }
    const wxRichTextOutlineStyleList& GetOutlineStyles() const { return m_outlineStyles; }

    void ClearPageLayoutStyles() { m_pageLayoutStyles.clear(); }
    void ClearMasterPageStyles() { m_masterPageStyles.clear(); }
    void ClearSectionStyles() { m_sectionStyles.clear(); }
    void Clear();

    // The base itself when free (unless a number is always wanted), else the base, a blank and the
    // first number from 1 that no style of the list has.
    wxString MakeUniquePageLayoutName(const wxString& base, bool alwaysNumber) const;
    wxString MakeUniqueMasterPageName(const wxString& base, bool alwaysNumber) const;
    // Always numbered, without a blank: "Section1", "Section2" ...
    wxString MakeUniqueSectionName(const wxString& base) const;

private:
    std::vector<std::unique_ptr<wxRichTextPageLayoutStyle>> m_pageLayoutStyles;
    std::vector<std::unique_ptr<wxRichTextMasterPageStyle>> m_masterPageStyles;
    std::vector<std::unique_ptr<wxRichTextSectionStyle>> m_sectionStyles;
    wxRichTextDataStyleList m_dataStyles;
    wxRichTextSequenceDefinitionList m_sequenceDefinitions;
    wxRichTextOutlineStyleList m_outlineStyles;

    wxDECLARE_CLASS(wxRichTextExtraStyles);
};
