#include "documents/qbFixedLayoutDocument.h"

#include "foundation/wxVariantStream.h"
#include "framework/tsProjectManager.h"
#include "project/ProjectDocumentTypes.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbFixedLayoutDocumentData.h"
#include "project/qbProject.h"

#include <wx/richtext/richtextxml.h>
#include <wx/sstream.h>
#include <wx/tokenzr.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbFixedLayoutDocument, qbRichTextScrap);
wxIMPLEMENT_CLASS(qbFixedLayoutDocumentTemplate, tsRichTextDocumentTemplate);

namespace {

const wxChar kShapeName[] = wxT("fixed-layout-shape-name");
const wxChar kShapeRect[] = wxT("fixed-layout-shape-rect");
const wxChar kShapeText[] = wxT("fixed-layout-shape-text");

wxString TextAsXml(wxRichTextBuffer& buffer)
{
    wxRichTextXMLHandler handler;
    wxStringOutputStream stream(nullptr, wxConvUTF8);
    handler.SaveFile(&buffer, stream);
    return stream.GetString();
}

bool TextFromXml(wxRichTextBuffer& buffer, const wxString& xml)
{
    wxRichTextXMLHandler handler;
    wxStringInputStream stream(xml);
    buffer.ResetAndClearCommands();
    return handler.LoadFile(&buffer, stream);
}

long AsLong(const wxVariant& record)
{
    if (record.GetType() == wxT("long"))
        return record.GetLong();
    long value = 0;
    record.GetString().ToLong(&value);
    return value;
}

} // namespace

qbFixedLayoutRichTextShape::qbFixedLayoutRichTextShape()
{
    m_buffer.ResetAndClearCommands();
}

qbFixedLayoutDocument::qbFixedLayoutDocument(const wxString& title) : qbRichTextScrap(title), m_properties(wxString())
{
    SetTypeName(wxT("fixed-layout-section-document"));
    SetIconName(wxT("fixedlayout"));
}

qbFixedLayoutDocument::~qbFixedLayoutDocument() = default;

bool qbFixedLayoutDocument::InitialiseNew(int flags, wxObject* data)
{
    qbFixedLayoutDocumentData defaults;
    auto* record = wxDynamicCast(data, qbFixedLayoutDocumentData);
    if (!record) {
        if (auto* project = wxDynamicCast(GetProject(), qbProject))
            project->InitFixedLayoutPageData(defaults);
        record = &defaults;
    }
    if (record->m_pageWidth > 0 && record->m_pageHeight > 0)
        m_pageSize = wxSize(record->m_pageWidth, record->m_pageHeight);
    m_margin = record->m_margin;
    m_pageType = record->m_pageType;
    m_properties.m_established = true;
    return qbRichTextScrap::InitialiseNew(flags, data);
}

int qbFixedLayoutDocument::GetPagesPerSpread()
{
    auto* project = wxDynamicCast(GetProject(), qbProject);
    qbBuildConfiguration* configuration = project ? project->GetCurrentConfiguration() : nullptr;
    return configuration && configuration->GetString("Pages per spread") == "Two" &&
                   m_pageType == qbFixedLayoutDocumentData::DoublePageSpread
               ? 2
               : 1;
}

qbFixedLayoutRichTextShape* qbFixedLayoutDocument::AddTextShape(const wxString& name, const wxRect& rect)
{
    m_shapes.push_back(std::make_unique<qbFixedLayoutRichTextShape>());
    m_shapes.back()->m_name = name;
    m_shapes.back()->m_rect = rect;
    SetModified(true);
    return m_shapes.back().get();
}

void qbFixedLayoutDocument::WriteRecordsBeforeContent(wxVariantStream& records)
{
    m_properties.WriteProperties(*records.GetOutputStream(), *records.GetDataOutputStream());
    records.WriteLong(m_pageType, wxT("fixed-layout-page-type"));
    records.WriteLong(m_pageSize.x, wxT("fixed-layout-page-width"));
    records.WriteLong(m_pageSize.y, wxT("fixed-layout-page-height"));
    records.WriteLong(m_margin, wxT("fixed-layout-page-margin"));
    for (const auto& shape : m_shapes) {
        records.WriteString(shape->m_name, kShapeName);
        records.WriteString(wxString::Format("%d,%d,%d,%d", shape->m_rect.x, shape->m_rect.y, shape->m_rect.width,
                                             shape->m_rect.height),
                            kShapeRect);
        records.WriteString(TextAsXml(shape->m_buffer), kShapeText);
    }
}

void qbFixedLayoutDocument::BeginReadingRecords()
{
    m_properties.m_advancedProperties.Clear();
    m_shapes.clear();
}

bool qbFixedLayoutDocument::ReadOwnRecord(const wxVariant& record)
{
    if (m_properties.ReadProperty(record))
        return true;
    const wxString name = record.GetName();
    if (name == wxT("fixed-layout-page-type")) {
        const long type = AsLong(record);
        m_pageType = type >= 0 && type <= qbFixedLayoutDocumentData::BlankPage ? static_cast<int>(type) : 0;
    } else if (name == wxT("fixed-layout-page-width")) {
        m_pageSize.x = static_cast<int>(AsLong(record));
    } else if (name == wxT("fixed-layout-page-height")) {
        m_pageSize.y = static_cast<int>(AsLong(record));
    } else if (name == wxT("fixed-layout-page-margin")) {
        m_margin = static_cast<int>(AsLong(record));
    } else if (name == kShapeName) {
        m_shapes.push_back(std::make_unique<qbFixedLayoutRichTextShape>());
        m_shapes.back()->m_name = record.GetString();
    } else if (name == kShapeRect || name == kShapeText) {
        // A place or text without the name that starts its box belongs to no box.
        if (m_shapes.empty())
            return true;
        qbFixedLayoutRichTextShape& shape = *m_shapes.back();
        if (name == kShapeText) {
            if (!TextFromXml(shape.m_buffer, record.GetString()))
                shape.m_buffer.ResetAndClearCommands();
        } else {
            wxArrayString parts = wxSplit(record.GetString(), ',', 0);
            long values[4] = {0, 0, 0, 0};
            for (size_t i = 0; i < parts.size() && i < 4; ++i)
                parts[i].ToLong(&values[i]);
            shape.m_rect = wxRect(static_cast<int>(values[0]), static_cast<int>(values[1]),
                                  static_cast<int>(values[2]), static_cast<int>(values[3]));
        }
    } else {
        return false;
    }
    return true;
}

qbFixedLayoutDocumentTemplate::qbFixedLayoutDocumentTemplate()
    : tsRichTextDocumentTemplate(CLASSINFO(qbFixedLayoutDocument), nullptr, wxT("Fixed layout page document"),
                                 wxT("fixed-layout-section-document"), wxT("flp"))
{
}

namespace {

tsDocumentTemplate* MakeFixedLayoutTemplate()
{
    return new qbFixedLayoutDocumentTemplate;
}

} // namespace

void InstallFixedLayoutDocumentType()
{
    SetDocumentTemplateFactory(wxT("fixed-layout-section-document"), MakeFixedLayoutTemplate);
}
