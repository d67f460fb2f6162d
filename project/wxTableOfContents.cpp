/*
 * Saves, loads and searches a project's tables, each a settings part and a navigation map kept
 * together. Reading follows the order of writing, settings first, and a map is copied group by
 * group into memory before it is parsed, so a truncated one is noticed. The list methods scan from
 * the front and return the first match. A document id of -1 stands for "no document" in them, and
 * they treat it apart from real ids.
 */
#include "project/wxTableOfContents.h"

#include "foundation/RecordValues.h"
#include "foundation/wxVariantStream.h"
#include "framework/tsProject.h"

#include <wx/datstrm.h>
#include <wx/intl.h>
#include <wx/mstream.h>

wxIMPLEMENT_DYNAMIC_CLASS(wxTableOfContents, wxObject);

namespace {

// Copies one group of records up to its end record; false when it is cut short.
bool CopyGroup(wxInputStream& stream, wxDataInputStream& data, wxVariantStream& copy, long* count)
{
    // The first group names the number of groups that follow. Without that record the caller's
    // count keeps its starting value.
    const bool whole = ReadRecordGroup(stream, data, [&](const wxVariant& record) {
        if (count && record.GetName() == "navmap-item-count")
            *count = RecordLong(record);
        copy.WriteVariant(record);
    });
    copy.WriteEnd();
    return whole;
}

} // namespace

bool ReadWholeNavMap(ebNavMap& map, wxInputStream& stream)
{
    // The map's own reader stops quietly at a group cut short, so the groups are gathered first
    // and handed to it only when all of them arrived.
    wxDataInputStream data(stream, wxConvUTF8);
    // The two writers below hold pointers to this buffer, so it has to be declared before them.
    wxMemoryOutputStream buffer;
    wxDataOutputStream bufferData(buffer, wxConvUTF8);
    wxVariantStream copy(&buffer, &bufferData);
    long count = 0;
    if (!CopyGroup(stream, data, copy, &count))
        return false;
    // A count of 2 means three groups in all: the header copied above and two items. With a count
    // of 0 the header alone is replayed.
    for (long i = 0; i < count; ++i) {
        if (!CopyGroup(stream, data, copy, nullptr))
            return false;
    }
    // Only here is the map touched, so a failure above leaves its old contents in place.
    wxMemoryInputStream replay(buffer);
    return map.LoadFromStream(replay);
}

// The stream state is asked last, which catches a write error that neither part reported.
bool wxTableOfContents::Write(wxOutputStream& stream) const
{
    return m_tocInfo.Save(stream) && m_navMap.SaveToStream(stream) && stream.IsOk();
}

// If the settings fail to load, the map is not read, since the stream position can no longer be
// relied on.
bool wxTableOfContents::Read(wxInputStream& stream)
{
    return m_tocInfo.Load(stream) && ReadWholeNavMap(m_navMap, stream);
}

void wxTablesOfContent::EnsureOne()
{
    if (m_tables.IsEmpty())
        m_tables.Add(wxTableOfContents());
    wxTOCInfo& first = m_tables[0].GetTOCInfo();
    // Levels already set up are kept; defaults come in only when there are none.
    if (first.GetLevelCount() == 0)
        first.ResetLevels();
}

wxTableOfContents* wxTablesOfContent::FindByName(const wxString& name) const
{
    for (size_t i = 0; i < m_tables.GetCount(); ++i) {
        if (m_tables[i].GetTOCInfo().m_name == name)
            return &m_tables[i];
    }
    return nullptr;
}

// An empty guide type finds the first table that has none set.
wxTableOfContents* wxTablesOfContent::FindByGuideType(const wxString& guideType) const
{
    for (size_t i = 0; i < m_tables.GetCount(); ++i) {
        if (m_tables[i].GetTOCInfo().m_guideType == guideType)
            return &m_tables[i];
    }
    return nullptr;
}

void wxTablesOfContent::ValidateDocumentIds(const tsProject& project)
{
    // -1 names no document: an open end of a range is not a missing one.
    const auto missing = [&project](int id) { return id != -1 && !project.FindDocumentById(id); };
    for (size_t i = 0; i < m_tables.GetCount(); ++i) {
        wxTOCInfo& info = m_tables[i].GetTOCInfo();
        if (missing(info.m_contentsPageId))
            info.m_contentsPageId = -1;
        // One lost end voids both: with start 12 present and end 40 gone, the whole range is
        // reset. Start 12 with end -1 stays.
        if (missing(info.m_rangeStartId) || missing(info.m_rangeEndId)) {
            info.m_rangeStartId = -1;
            info.m_rangeEndId = -1;
            info.m_rangeStartTitle.clear();
            info.m_rangeEndTitle.clear();
        }
    }
}

bool wxTablesOfContent::CheckForDuplicates(wxArrayString& messages) const
{
    const size_t before = messages.size();
    auto clash = [&](const wxString& what, const wxTOCInfo& later, const wxTOCInfo& earlier) {
        messages.Add(wxString::Format(_("%s used for tables \"%s\" and \"%s\", which may cause the same "
                                        "document to be reused for different tables of contents."),
                                      what, later.GetTitle(), earlier.GetTitle()));
    };
    // Each table is compared with those before it, so a pair is met once. Three tables sharing
    // page 7 give two messages, second with first and third with first, because the search stops
    // at the first clash.
    for (size_t i = 0; i < m_tables.GetCount(); ++i) {
        const wxTOCInfo& later = m_tables[i].GetTOCInfo();
        for (size_t j = 0; j < i; ++j) {
            const wxTOCInfo& earlier = m_tables[j].GetTOCInfo();
            if (later.m_contentsPageId != -1 && later.m_contentsPageId == earlier.m_contentsPageId) {
                clash(wxString::Format("%s %d", _("Document"), later.m_contentsPageId), later, earlier);
                break;
            }
        }
        for (size_t j = 0; j < i; ++j) {
            const wxTOCInfo& earlier = m_tables[j].GetTOCInfo();
            if (!later.GetGuideType().empty() && later.GetGuideType() == earlier.GetGuideType()) {
                clash(_("Guide type") + " " + later.GetGuideType(), later, earlier);
                break;
            }
        }
    }
    // Comparing sizes lets the caller pass an array that already holds other messages.
    return messages.size() == before;
}

wxTableOfContents* wxTablesOfContent::FindByDocumentId(int documentId) const
{
    // Without this, -1 would match the first table that has no contents page.
    if (documentId == -1)
        return nullptr;
    for (size_t i = 0; i < m_tables.GetCount(); ++i) {
        if (m_tables[i].GetTOCInfo().m_contentsPageId == documentId)
            return &m_tables[i];
    }
    return nullptr;
}

bool wxTablesOfContent::operator==(const wxTablesOfContent& other) const
{
    if (GetCount() != other.GetCount())
        return false;
    for (size_t i = 0; i < GetCount(); ++i) {
        if (GetItem(i) != other.GetItem(i))
            return false;
    }
    return true;
}
