#pragma once

// The book's metadata: eighteen Dublin Core elements from title to series index and any number of
// custom elements, each with instances and attributes, kept with the project in its keyed stream.

#include "project/EpProperties.h"

#include <wx/datstrm.h>
#include <wx/object.h>
#include <wx/stream.h>

class wxStringTable;

class ebBasicInfo : public wxObject
{
public:
    // Number of fixed elements; GetElement counts the custom ones from here.
    static const size_t kFixedElementCount = 18;

    ebBasicInfo();
    ebBasicInfo(const ebBasicInfo& other);
    ebBasicInfo& operator=(const ebBasicInfo& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }

    void Copy(const ebBasicInfo& other);
    // The string table is not compared.
    bool operator==(const ebBasicInfo& other) const;
    bool operator!=(const ebBasicInfo& other) const { return !(*this == other); }

    // 0 title ... 17 series index, then the custom elements. The index must be in range.
    ebMetaDataElement& GetElement(size_t index);
    size_t GetElementCount() const { return kFixedElementCount + m_customMetaData.GetCount(); }

    // Not owned; whoever sets it keeps it alive while it is set.
    void SetStringTable(wxStringTable* table) { m_stringTable = table; }
    wxStringTable* GetStringTable() const { return m_stringTable; }
    // Replaces "%NAME%" by each table entry's value, in table order, one pass.
    wxString ExpandKeywords(const wxString& text) const;

    wxString GetTitle() const { return ExpandKeywords(m_title.JoinValues(" or")); }
    wxString GetAuthor() const { return ExpandKeywords(m_author.GetFirstValue()); }
    wxString GetIdentifier() const { return ExpandKeywords(m_identifier.GetFirstValue()); }
    wxString GetLanguage() const { return ExpandKeywords(m_language.GetFirstValue()); }
    wxString GetPublisher() const { return ExpandKeywords(m_publisher.JoinValues(",")); }
    wxString GetContributors() const { return ExpandKeywords(m_contributors.JoinValues(",")); }
    wxString GetDescription() const { return ExpandKeywords(m_description.JoinValues("\n")); }
    wxString GetURL() const { return ExpandKeywords(m_url.GetFirstValue()); }
    wxString GetSubject() const { return ExpandKeywords(m_subject.JoinValues(",")); }
    wxString GetDate() const { return ExpandKeywords(m_date.GetFirstValue()); }
    wxString GetRights() const { return ExpandKeywords(m_rights.JoinValues(",")); }
    wxString GetCoverage() const { return ExpandKeywords(m_coverage.JoinValues(",")); }
    wxString GetType() const { return ExpandKeywords(m_type.GetFirstValue()); }
    wxString GetFormat() const { return ExpandKeywords(m_format.GetFirstValue()); }
    wxString GetSource() const { return ExpandKeywords(m_source.JoinValues(",")); }
    wxString GetRelation() const { return ExpandKeywords(m_relation.JoinValues(",")); }
    wxString GetSeries() const { return ExpandKeywords(m_series.JoinValues(",")); }
    wxString GetSeriesIndex() const { return ExpandKeywords(m_seriesIndex.JoinValues(",")); }

    void SetTitle(const wxString& text) { m_title.SetFirstValue(text); }
    void SetAuthor(const wxString& text) { m_author.SetFirstValue(text); }
    void SetIdentifier(const wxString& text) { m_identifier.SetFirstValue(text); }
    void SetLanguage(const wxString& text) { m_language.SetFirstValue(text); }
    void SetPublisher(const wxString& text) { m_publisher.SetFirstValue(text); }
    void SetContributors(const wxString& text) { m_contributors.SetFirstValue(text); }
    void SetDescription(const wxString& text) { m_description.SetFirstValue(text); }
    void SetURL(const wxString& text) { m_url.SetFirstValue(text); }
    void SetSubject(const wxString& text) { m_subject.SetFirstValue(text); }
    void SetDate(const wxString& text) { m_date.SetFirstValue(text); }
    void SetRights(const wxString& text) { m_rights.SetFirstValue(text); }
    void SetCoverage(const wxString& text) { m_coverage.SetFirstValue(text); }
    void SetType(const wxString& text) { m_type.SetFirstValue(text); }
    void SetFormat(const wxString& text) { m_format.SetFirstValue(text); }
    void SetSource(const wxString& text) { m_source.SetFirstValue(text); }
    void SetRelation(const wxString& text) { m_relation.SetFirstValue(text); }
    void SetSeries(const wxString& text) { m_series.SetFirstValue(text); }
    void SetSeriesIndex(const wxString& text) { m_seriesIndex.SetFirstValue(text); }

    // The keyed records; both answer true. Loading keeps what the stream lacks.
    virtual bool SaveToStream(wxOutputStream& stream);
    virtual bool LoadFromStream(wxInputStream& stream);

    // The marker record (key + "-element") and the element's block.
    static void WriteElement(wxOutputStream& stream, wxDataOutputStream& data, const wxString& key,
                             const ebMetaDataElement& element);
    static void WriteElementBlock(wxOutputStream& stream, wxDataOutputStream& data,
                                  const ebMetaDataElement& element);
    // False when the block is cut short or damaged.
    static bool ReadElementBlock(wxInputStream& stream, wxDataInputStream& data, ebMetaDataElement& element);
    static bool ReadElement(wxInputStream& stream, wxDataInputStream& data, ebMetaDataElement& element,
                            const wxString& recordName, const wxVariant& record);

    ebMetaDataElement m_title;
    ebMetaDataElement m_identifier;
    ebMetaDataElement m_language;
    ebMetaDataElement m_author;
    ebMetaDataElement m_contributors;
    ebMetaDataElement m_publisher;
    ebMetaDataElement m_url;
    ebMetaDataElement m_subject;
    ebMetaDataElement m_description;
    ebMetaDataElement m_date;
    ebMetaDataElement m_rights;
    ebMetaDataElement m_coverage;
    ebMetaDataElement m_type;
    ebMetaDataElement m_format;
    ebMetaDataElement m_source;
    ebMetaDataElement m_relation;
    ebMetaDataElement m_series;
    ebMetaDataElement m_seriesIndex;
    ebMetaDataElements m_customMetaData;
    wxStringTable* m_stringTable = nullptr;

private:
    wxDECLARE_DYNAMIC_CLASS(ebBasicInfo);
};

// Default instances and attribute choices of five elements. With choicesOnly the instances stay
// and only the choice lists are attached; otherwise the instances are replaced by the defaults.
void InitCreatorElement(ebMetaDataElement& element, bool choicesOnly);
void InitContributorElement(ebMetaDataElement& element, bool choicesOnly);
void InitIdentifierElement(ebMetaDataElement& element, bool choicesOnly);
void InitDateElement(ebMetaDataElement& element, bool choicesOnly);
void InitLanguageElement(ebMetaDataElement& element, bool choicesOnly);
// The language codes offered for the language element ("en-GB" form), each once.
wxArrayString GetMetadataLanguageCodes();
