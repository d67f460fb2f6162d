#include "richtextutils/wxRichTextDocumentMetadata.h"

#include <wx/cmndata.h>
#include <wx/paper.h>

namespace {

const wxString kValue = wxS("Value");

tlProperties* NewRow()
{
    auto* row = new tlProperties;
    row->SetString(kValue, wxString());
    return row;
}

} // namespace

wxRichTextDetailedProperty& wxRichTextDetailedProperty::operator=(const wxRichTextDetailedProperty& other)
{
    if (this == &other)
        return *this;
    m_rows.clear();
    for (const auto& row : other.m_rows)
        m_rows.push_back(std::make_unique<tlProperties>(*row));
    m_name = other.m_name;
    m_secondText = other.m_secondText;
    m_rowAdded = other.m_rowAdded;
    return *this;
}

bool wxRichTextDetailedProperty::operator==(const wxRichTextDetailedProperty& other) const
{
    if (m_name != other.m_name || m_secondText != other.m_secondText || m_rowAdded != other.m_rowAdded ||
        m_rows.size() != other.m_rows.size())
        return false;
    for (size_t r = 0; r < m_rows.size(); ++r) {
        const tlProperties& a = *m_rows[r];
        const tlProperties& b = *other.m_rows[r];
        if (a.GetCount() != b.GetCount())
            return false;
        for (size_t i = 0; i < a.GetCount(); ++i)
            if (a.GetNth(static_cast<int>(i))->GetValue() != b.GetNth(static_cast<int>(i))->GetValue())
                return false;
    }
    return true;
}

void wxRichTextDetailedProperty::AddRow()
{
    m_rows.emplace_back(NewRow());
    m_rowAdded = true;
}

void wxRichTextDetailedProperty::EnsureRow()
{
    if (m_rows.empty())
        m_rows.emplace_back(NewRow());
}

wxString wxRichTextDetailedProperty::GetValue(const wxString& valueName) const
{
    for (const auto& row : m_rows)
        if (const tlProperty* value = row->FindProperty(valueName)) {
            const wxString text = value->GetValueAsString();
            if (!text.empty())
                return text;
        }
    return wxString();
}

void wxRichTextDetailedProperty::SetValue(const wxString& valueName, const wxString& text)
{
    EnsureRow();
    m_rows.front()->SetString(valueName, text);
}

wxArrayString wxRichTextDetailedProperty::GetValues() const
{
    wxArrayString values;
    for (const auto& row : m_rows) {
        const wxString text = row->GetString(kValue);
        if (!text.empty())
            values.Add(text);
    }
    return values;
}

wxString wxRichTextDetailedProperty::GetFirstValue() const
{
    return m_rows.empty() ? wxString() : m_rows.front()->GetString(kValue);
}

void wxRichTextDetailedProperty::SetFirstValue(const wxString& text)
{
    SetValue(kValue, text);
}

wxRichTextDetailedProperty* wxRichTextDocumentDetailedProperties::FindProperty(const wxString& name)
{
    for (wxRichTextDetailedProperty& entry : m_entries)
        if (entry.m_name == name)
            return &entry;
    return nullptr;
}

const wxRichTextDetailedProperty* wxRichTextDocumentDetailedProperties::FindProperty(const wxString& name) const
{
    return const_cast<wxRichTextDocumentDetailedProperties*>(this)->FindProperty(name);
}

wxRichTextDetailedProperty& wxRichTextDocumentDetailedProperties::GetOrAddProperty(const wxString& name)
{
    if (wxRichTextDetailedProperty* entry = FindProperty(name))
        return *entry;
    return AppendProperty(name);
}

wxRichTextDetailedProperty& wxRichTextDocumentDetailedProperties::AppendProperty(const wxString& name)
{
    m_entries.emplace_back();
    m_entries.back().m_name = name;
    m_entries.back().AddRow();
    return m_entries.back();
}

wxString wxRichTextDocumentDetailedProperties::GetValue(const wxString& name, const wxString& valueName) const
{
    const wxRichTextDetailedProperty* entry = FindProperty(name);
    return entry ? entry->GetValue(valueName) : wxString();
}

void wxRichTextDocumentDetailedProperties::SetValue(const wxString& name, const wxString& valueName,
                                                    const wxString& text)
{
    GetOrAddProperty(name).SetValue(valueName, text);
}

void wxRichTextDocumentMetadata::Init()
{
    m_marginsGiven = false;
    m_leftMargin = m_rightMargin = m_topMargin = m_bottomMargin = 2;
    m_hasHeader = m_hasFooter = false;
    for (wxString& text : m_reserved)
        text.clear();
    m_generator.clear();
    m_language = wxS("en-GB");
    m_creator.clear();
    m_title.clear();
    m_subject.clear();
    m_description.clear();
    m_keywords.clear();
    m_notes.clear();
    m_initialCreator.clear();
    m_lastModifiedBy.clear();
    m_creationDate.clear();
    m_modificationDate.clear();
    m_revision.clear();
    m_tags.clear();
    m_paperSize = 3;
    m_paperWidth = m_paperHeight = 0;
    m_mirrorMargins = false;
}

bool wxRichTextDocumentMetadata::operator==(const wxRichTextDocumentMetadata& other) const
{
    for (int i = 0; i < 5; ++i)
        if (m_reserved[i] != other.m_reserved[i])
            return false;
    return m_marginsGiven == other.m_marginsGiven && m_leftMargin == other.m_leftMargin &&
           m_rightMargin == other.m_rightMargin && m_topMargin == other.m_topMargin &&
           m_bottomMargin == other.m_bottomMargin && m_hasHeader == other.m_hasHeader &&
           m_hasFooter == other.m_hasFooter && m_generator == other.m_generator &&
           m_language == other.m_language && m_creator == other.m_creator && m_title == other.m_title &&
           m_subject == other.m_subject && m_description == other.m_description &&
           m_keywords == other.m_keywords && m_notes == other.m_notes &&
           m_initialCreator == other.m_initialCreator && m_lastModifiedBy == other.m_lastModifiedBy &&
           m_creationDate == other.m_creationDate && m_modificationDate == other.m_modificationDate &&
           m_revision == other.m_revision && m_tags == other.m_tags && m_paperSize == other.m_paperSize &&
           m_paperWidth == other.m_paperWidth && m_paperHeight == other.m_paperHeight &&
           m_mirrorMargins == other.m_mirrorMargins && m_detailedProperties == other.m_detailedProperties;
}

bool wxRichTextDocumentMetadata::GetPageSize(double& width, double& height) const
{
    width = 21.0;
    height = 29.7;
    if (m_paperWidth > 0 && m_paperHeight > 0) {
        width = m_paperWidth / 100.0;
        height = m_paperHeight / 100.0;
        return true;
    }
    if (m_paperSize != 0) {
        // The database is the toolkit's own; a program without one made at start-up gets a private one.
        wxPrintPaperDatabase* database = wxThePrintPaperDatabase;
        std::unique_ptr<wxPrintPaperDatabase> own;
        if (!database) {
            own = std::make_unique<wxPrintPaperDatabase>();
            own->CreateDatabase();
            database = own.get();
        }
        const wxSize size = database->GetSize(static_cast<wxPaperSize>(m_paperSize));
        if (size.x != 0 || size.y != 0) {
            width = size.x / 100.0;
            height = size.y / 100.0;
            return true;
        }
    }
    return false;
}

bool wxRichTextDocumentMetadata::SubtractPageMargins(double& width, double& height) const
{
    GetPageSize(width, height);
    width -= (m_leftMargin + m_rightMargin) / 10.0;
    height -= (m_topMargin + m_bottomMargin) / 10.0;
    return true;
}
