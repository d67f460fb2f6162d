/*
 * Reads, writes, copies and styles the stored form of a book section. Writing puts the section
 * properties before the text, the counts, caret position and two flags after it, and then two
 * blocks, asset fragments before timings, behind the end record. Reading mirrors this:
 * BeginReadingRecords resets the flags, ReadOwnRecord sets them as records arrive, and
 * EndReadingRecords captures the blocks they announce. The blocks are carried as raw bytes, so the
 * Skip functions only have to find where each one ends. Writer and reader must keep the same
 * order, as neither block carries its own length.
 */
#include "documents/qbTextSectionScrap.h"

#include "foundation/RecordValues.h"
#include "foundation/wxVariantStream.h"
#include "framework/tsProject.h"
#include "project/qbProject.h"
#include "richtextutils/wxStyleSheetDatabase.h"

#include <wx/stream.h>

#include <functional>

wxIMPLEMENT_DYNAMIC_CLASS(qbTextSectionScrap, qbRichTextScrap);
wxIMPLEMENT_CLASS(qbTextSectionScrapTemplate, tsRichTextDocumentTemplate);

namespace {

// The fragments and timings blocks belong to models of their own; until those join, each block is
// kept as the bytes it was read from, found by the shape every such block has.
class RecordingInputStream : public wxFilterInputStream
{
public:
    // Reads go straight to the wrapped stream without reading ahead, so once a block has been
    // skipped that stream stands right behind it. The wrapped stream is not owned and must outlive
    // this object.
    explicit RecordingInputStream(wxInputStream& stream) : wxFilterInputStream(stream) {}
    std::string m_bytes;

protected:
    size_t OnSysRead(void* buffer, size_t size) override
    {
        // Fewer bytes than asked for may arrive at the end of the data. Only those are recorded,
        // and the wrapped stream's error is passed on so that the record reader notices the end.
        const size_t read = m_parent_i_stream->Read(buffer, size).LastRead();
        m_bytes.append(static_cast<const char*>(buffer), read);
        m_lasterror = m_parent_i_stream->GetLastError();
        return read;
    }
};

// The outermost timing group has depth 0, so depths 0 to 64 are read and a group at depth 65 makes
// the whole block count as damaged. This keeps bad data from recursing until the stack is used up.
const int kMaxBlockDepth = 64;

// Records up to the end record; count receives the value of countName. False when a record
// cannot be read.
bool SkipRecordGroup(wxInputStream& stream, wxDataInputStream& data, const wxString& countName, long& count,
                     const std::function<bool(long)>& onCount)
{
    count = 0;
    for (;;) {
        wxVariant record;
        bool isEnd = false;
        if (!ReadTypedRecord(record, stream, data, isEnd))
            return false;
        if (isEnd)
            return true;
        // The callback runs at once, while the stream stands right behind the count record:
        // fragment groups are nested at that place and would otherwise be taken for records of
        // this group.
        if (record.GetName() == countName && record.GetType() == wxT("long")) {
            count = record.GetLong();
            if (onCount && !onCount(count))
                return false;
        }
    }
}

// A media-overlay group: its records, then each of its children's groups.
bool SkipTimingGroup(wxInputStream& stream, wxDataInputStream& data, int depth)
{
    if (depth > kMaxBlockDepth)
        return false;
    long children = 0;
    // Children follow the end record of their parent, so the count is used only after the group is
    // read. With a child-count of 2 and no grandchildren, the stream holds three groups in a row
    // and three end records.
    if (!SkipRecordGroup(stream, data, wxT("child-count"), children, nullptr))
        return false;
    for (long i = 0; i < children; ++i) {
        if (!SkipTimingGroup(stream, data, depth + 1))
            return false;
    }
    return true;
}

// The fragment list: its records with the fragment groups right after "assets-count".
bool SkipAssetsBlock(wxInputStream& stream, wxDataInputStream& data)
{
    long count = 0;
    return SkipRecordGroup(stream, data, wxT("assets-count"), count, [&](long fragments) {
        for (long i = 0; i < fragments; ++i) {
            long unused = 0;
            // The empty name and null callback make this a plain skip to the fragment's end
            // record. After an assets-count of 2, two such groups pass before the list's own end
            // record.
            if (!SkipRecordGroup(stream, data, wxString(), unused, nullptr))
                return false;
        }
        return true;
    });
}

// What was read of the block, or nothing when it was damaged: a broken block would only break
// the stored form it is written back into.
template <typename Skip> std::string CaptureBlock(wxInputStream& stream, Skip skip)
{
    RecordingInputStream recording(stream);
    // Must sit on the recording: a data stream over the original stream would bypass the recorder
    // and leave gaps in the bytes.
    wxDataInputStream data(recording, wxConvUTF8);
    if (!skip(recording, data))
        return std::string();
    return recording.m_bytes;
}

// Keeps the shape SkipAssetsBlock expects; with a count of 0 the end record follows directly.
void WriteEmptyAssets(wxVariantStream& records)
{
    records.WriteBool(false, wxT("assets-enabled"));
    records.WriteLong(0, wxT("assets-count"));
    records.WriteEnd();
}

void WriteEmptyTimings(wxVariantStream& records)
{
    records.WriteString(wxString(), wxT("id"));
    records.WriteString(wxString(), wxT("name"));
    records.WriteString(wxString(), wxT("smil-filename"));
    records.WriteLong(0, wxT("child-count"));
    records.WriteEnd();
}

} // namespace

qbTextSectionScrap::qbTextSectionScrap(const wxString& title)
    : qbRichTextScrap(title), m_properties(wxString())
{
    SetTypeName(wxT("text-section-document"));
    SetIconName(wxT("textsection"));
}

// The two block flags are not copied, since they matter only during a read; they start as false in
// the copy.
qbTextSectionScrap::qbTextSectionScrap(const qbTextSectionScrap& other)
    : qbRichTextScrap(other), m_properties(other.m_properties), m_assetFragments(other.m_assetFragments)
{
    SetCaretPosition(other.GetCaretPosition());
}

qbTextSectionScrap::~qbTextSectionScrap() = default;

tsDocument* qbTextSectionScrap::Clone(tsProject* project)
{
    // Has to come before the copy constructor, which sees this section as it is left here.
    PrepareForCopy();
    auto* copy = new qbTextSectionScrap(*this);
    copy->SetProject(project);
    copy->SetId(IdForCopy(project));
    copy->SetModifiedQuietly(true);
    return copy;
}

void qbTextSectionScrap::CopyContentFrom(const qbTextSectionScrap& other, bool withProperties)
{
    if (&other == this)
        return;
    CopyContentOf(other);
    // Fragments go along with the content, whereas the timings sit in m_properties and are left
    // alone here unless withProperties is set.
    m_assetFragments = other.m_assetFragments;
    if (withProperties)
        m_properties.Copy(other.m_properties);
}

bool qbTextSectionScrap::LoadProperty(const wxVariant& property)
{
    qbRichTextScrap::LoadProperty(property);
    return true;
}

wxRichTextStyleSheet* qbTextSectionScrap::GetProjectStyleSheet()
{
    qbProject* project = wxDynamicCast(GetProject(), qbProject);
    if (!project)
        return nullptr;
    const wxStyleSheetDatabase& sheets = project->GetProjectData().m_styleSheets;
    if (const qbBuildConfiguration* configuration = project->GetCurrentConfiguration()) {
        if (wxRichTextStyleSheet* sheet = sheets.FindSheet(configuration->GetStyleSheet()))
            return sheet;
    }
    // A project that has no sheet yet (a new one) gets its default sheets here, so that its first
    // sections show in the styles they are saved and built with.
    if (sheets.GetCount() == 0)
        project->FindStyleSheet(wxString());
    return sheets.FindSheet(wxT("Default Style Sheet"));
}

void qbTextSectionScrap::WriteRecordsBeforeContent(wxVariantStream& records)
{
    m_properties.WriteProperties(*records.GetOutputStream(), *records.GetDataOutputStream());
}

void qbTextSectionScrap::WriteRecordsAfterContent(wxVariantStream& records)
{
    records.WriteLong(GetCachedWordCount(), wxT("properties-word-count"));
    records.WriteLong(GetCachedCharacterCount(), wxT("properties-character-count"));
    records.WriteLong(GetCaretPosition(), wxT("properties-insertion-point"));
    // Both flags are true even for a section without blocks, because WriteAfterEndRecord then
    // writes empty ones. Making a flag or a block conditional means changing both methods
    // together.
    records.WriteBool(true, wxT("properties-have-assets"));
    records.WriteBool(true, wxT("properties-have-timings"));
}

void qbTextSectionScrap::WriteAfterEndRecord(wxOutputStream& stream, wxDataOutputStream& data)
{
    wxVariantStream records(&stream, &data);
    if (m_assetFragments.empty())
        WriteEmptyAssets(records);
    else
        stream.Write(m_assetFragments.data(), m_assetFragments.size());
    if (m_properties.m_timings.empty())
        WriteEmptyTimings(records);
    else
        stream.Write(m_properties.m_timings.data(), m_properties.m_timings.size());
}

// Flags left from an earlier read would make ReadFlaggedBlocks look for blocks that the new record
// does not announce.
void qbTextSectionScrap::BeginReadingRecords()
{
    m_properties.m_advancedProperties.Clear();
    m_haveAssets = false;
    m_haveTimings = false;
}

bool qbTextSectionScrap::ReadOwnRecord(const wxVariant& record)
{
    // The properties get the first chance at a record. False means that neither knows the name,
    // which leaves the record to the caller.
    return m_properties.ReadProperty(record) || ReadSectionRecord(record);
}

bool qbTextSectionScrap::ReadSectionRecord(const wxVariant& record)
{
    const wxString name = record.GetName();
    const bool isLong = record.GetType() == wxT("long");
    const bool isBool = record.GetType() == wxT("bool");
    // A read-only project cannot store counts taken now, so it counts afresh when asked.
    const bool readOnly = GetProject() && GetProject()->IsReadOnly();
    if (name == wxT("properties-word-count")) {
        // The counts come in separate records but are set as a pair, so each branch passes the
        // other's cached value back in. Words 1200 and then characters 6800 give first (1200, old
        // value), then (1200, 6800). A record of the wrong type is claimed but changes nothing.
        if (isLong && !readOnly)
            SetCachedCounts(static_cast<int>(record.GetLong()), GetCachedCharacterCount());
        return true;
    }
    if (name == wxT("properties-character-count")) {
        if (isLong && !readOnly)
            SetCachedCounts(GetCachedWordCount(), static_cast<int>(record.GetLong()));
        return true;
    }
    if (name == wxT("properties-insertion-point")) {
        if (isLong)
            SetCaretPosition(static_cast<int>(record.GetLong()));
        return true;
    }
    if (name == wxT("properties-have-assets")) {
        m_haveAssets = isBool && record.GetBool();
        return true;
    }
    if (name == wxT("properties-have-timings")) {
        m_haveTimings = isBool && record.GetBool();
        return true;
    }
    return false;
}

void qbTextSectionScrap::ReadFlaggedBlocks(wxInputStream& stream)
{
    // Same order as in WriteAfterEndRecord. An unflagged block is not looked for, as that would
    // consume bytes belonging to whatever follows.
    if (m_haveAssets)
        m_assetFragments = CaptureBlock(stream, SkipAssetsBlock);
    if (m_haveTimings)
        m_properties.m_timings = CaptureBlock(
            stream, [](wxInputStream& in, wxDataInputStream& data) { return SkipTimingGroup(in, data, 0); });
}

void qbTextSectionScrap::EndReadingRecords(wxInputStream& stream, wxDataInputStream&, bool)
{
    ReadFlaggedBlocks(stream);
}

void qbTextSectionScrap::ReadOlderFormRest(wxInputStream& stream, wxDataInputStream& data)
{
    // Starting from false means that only records of the group read below can announce a block.
    // Names that neither reader knows are passed over.
    m_haveAssets = false;
    m_haveTimings = false;
    ReadRecordGroup(stream, data, [this](const wxVariant& record) {
        if (!m_properties.ReadProperty(record))
            ReadSectionRecord(record);
    });
    ReadFlaggedBlocks(stream);
    m_properties.m_established = true;
}

// The type name has to stay the same string that the qbTextSectionScrap constructor sets.
qbTextSectionScrapTemplate::qbTextSectionScrapTemplate(wxClassInfo* viewClass)
    : tsRichTextDocumentTemplate(CLASSINFO(qbTextSectionScrap), viewClass, wxT("Book section document"),
                                 wxT("text-section-document"), wxT("txt"))
{
}
