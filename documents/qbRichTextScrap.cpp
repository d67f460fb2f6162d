#include "documents/qbRichTextScrap.h"

#include "foundation/PathUtils.h"
#include "foundation/RecordEncoding.h"
#include "foundation/XmlEntities.h"
#include "foundation/wxVariantStream.h"
#include "framework/FrameworkLinks.h"
#include "framework/FrameworkText.h"
#include "framework/tsDocumentLoadGuard.h"
#include "framework/tsFrame.h"
#include "framework/tsProjectManager.h"
#include "framework/tsView.h"
#include "project/qbProject.h"
#include "richtextutils/StyleSheetRecords.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"
#include "richtextutils/wxRichTextObjectIterator.h"

#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/zstream.h>

#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(qbRichTextScrap, tsRichTextDocument);

namespace {

const wxChar kPlainFormat[] = wxT("ADVANCED");
const wxChar kCompressedFormat[] = wxT("ADVANCED_COMPRESSED");
const int kStoredFormatVersion = 2;

qbProject* ProjectOf(const tsDocument* document)
{
    return wxDynamicCast(document->GetProject(), qbProject);
}

wxString StringOf(const wxVariant& record)
{
    return record.GetType() == wxT("string") ? record.GetString() : wxString();
}

long LongOf(const wxVariant& record)
{
    long value = 0;
    if (record.GetType() == wxT("long"))
        value = record.GetLong();
    return value;
}

} // namespace

qbRichTextScrap::qbRichTextScrap(const wxString& title) : tsRichTextDocument(title)
{
    SetTypeName(wxT("text-document"));
    SetIconName(wxT("text"));
}

qbRichTextScrap::qbRichTextScrap(const qbRichTextScrap& other) : tsRichTextDocument(other.GetTitle())
{
    CopyAttributes(other);
    SetFilename(other.GetFilename());
    SetFaceName(other.GetFaceName());
    SetPointSize(other.GetPointSize());
    SetFontFamily(other.GetFontFamily());
    CopyContentOf(other);
}

qbRichTextScrap::~qbRichTextScrap() = default;

void qbRichTextScrap::CopyContentOf(const qbRichTextScrap& other)
{
    m_text = other.m_text;
    GetContent() = other.GetContent();
    SetCachedCounts(other.GetCachedWordCount(), other.GetCachedCharacterCount());
    SetContentVersion(other.GetContentVersion());
    wxRichTextStyleSheet* own = GetOwnStyleSheet();
    const wxRichTextStyleSheet* theirs = other.m_styleSheet;
    if (theirs && theirs != own)
        own->Copy(*theirs);
}

int qbRichTextScrap::IdForCopy(tsProject* project) const
{
    tsProjectManager* manager = tsProjectManager::Get();
    return manager && manager->IsMovingDocuments() ? GetId() : tsProjectLink::NextDocumentId(project);
}

bool qbRichTextScrap::WritesCompressed() const
{
    // Undo snapshots are compressed as a whole; compressing each document again gains nothing.
    const qbProject* project = ProjectOf(this);
    return project && project->GetProjectData().m_compressProject &&
           !tsDocumentWriteScope::IsCompressedContainer();
}

bool qbRichTextScrap::WriteContent(wxOutputStream& stream)
{
    const bool compress = WritesCompressed();
    {
        wxDataOutputStream data(stream, wxConvUTF8);
        WriteRecordString(data, compress ? kCompressedFormat : kPlainFormat);
    }
    if (compress) {
        wxZlibOutputStream zlib(stream, 1, wxZLIB_ZLIB);
        WriteRecordBlock(zlib);
        zlib.Close();
    } else {
        WriteRecordBlock(stream);
    }
    return true;
}

void qbRichTextScrap::WriteRecordBlock(wxOutputStream& stream)
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    WriteRecordsBeforeContent(records);
    records.WriteLong(kStoredFormatVersion, wxT("properties-file-format"));
    records.WriteLong(GetContentVersion(), wxT("properties-buffer-version"));
    if (!GetContent().IsEmpty()) {
        records.WriteString(wxString(), wxT("properties-content-binary"));
        GetContent().Write(stream, data);
    } else if (!m_text.empty()) {
        records.WriteString(m_text, wxT("properties-content-xml"));
    }
    records.WriteString(wxString(), wxT("properties-stylesheet"));
    SaveStyleSheetRecords(*GetOwnStyleSheet(), stream, data, true);
    WriteRecordsAfterContent(records);
    records.WriteEnd();
    WriteAfterEndRecord(stream, data);
}

bool qbRichTextScrap::ReadContent(wxInputStream& stream)
{
    ReleaseBuffer();
    SetContentVersion(1);

    wxString format;
    {
        wxDataInputStream data(stream, wxConvUTF8);
        if (!ReadRecordString(data, format))
            format.clear();
    }

    // Rich-text XML always begins with its declaration, so an older document whose text happens to
    // hold the words of a format name is still told apart from the new form.
    const bool newForm = !format.StartsWith(wxT("<")) && (wxMatchWild(wxT("*ADVANCED*"), format, false) ||
                                                          wxMatchWild(wxT("*COMPRESSED*"), format, false));
    if (newForm) {
        if (wxMatchWild(wxT("*COMPRESSED*"), format, false)) {
            wxZlibInputStream zlib(stream, wxZLIB_ZLIB);
            ReadRecordBlock(zlib);
            return true;
        }
        if (format != kPlainFormat) {
            wxLogMessage(_("Sorry, unrecognised document format %s."), format);
            return false;
        }
        ReadRecordBlock(stream);
        return true;
    }

    m_text = format;
    GetContent().Clear();
    wxRichTextStyleSheet* sheet = GetOwnStyleSheet();
    sheet->DeleteStyles();
    wxDataInputStream data(stream, wxConvUTF8);
    LoadStyleSheetRecords(*sheet, stream, data, true, false, nullptr);
    ReadOlderFormRest(stream, data);
    return true;
}

void qbRichTextScrap::ReadRecordBlock(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    BeginReadingRecords();
    bool complete = false;
    for (;;) {
        wxVariant record;
        bool isEnd = false;
        if (!ReadTypedRecord(record, stream, data, isEnd))
            break;
        if (isEnd) {
            complete = true;
            break;
        }
        if (ReadOwnRecord(record))
            continue;
        const wxString name = record.GetName();
        if (name == wxT("properties-buffer-version")) {
            SetContentVersion(static_cast<int>(LongOf(record)));
        } else if (name == wxT("properties-content-xml")) {
            m_text = StringOf(record);
            GetContent().Clear();
        } else if (name == wxT("properties-content-binary")) {
            // A count past the data leaves the stream at its end, which ends the loop.
            GetContent().Read(stream, data);
        } else if (name == wxT("properties-stylesheet")) {
            wxRichTextStyleSheet* sheet = GetOwnStyleSheet();
            sheet->DeleteStyles();
            LoadStyleSheetRecords(*sheet, stream, data, true, true, nullptr);
        }
    }
    EndReadingRecords(stream, data, complete);
}

void qbRichTextScrap::ShowStatus(const wxString& text)
{
    tsView* view = GetView();
    wxWindow* window = view ? view->GetWindow() : nullptr;
    auto* frame = window ? wxDynamicCast(wxGetTopLevelParent(window), tsFrame) : nullptr;
    if (frame && frame->GetStatusBar())
        frame->SetStatusText(text);
}

void qbRichTextScrap::OnBeforeLoad()
{
    ShowStatus(_("Loading document") + wxT("..."));
}

void qbRichTextScrap::OnAfterLoad()
{
    ShowStatus(wxString());
}

void qbRichTextScrap::OnBeforeSave()
{
    ShowStatus(_("Saving document") + wxT("..."));
}

void qbRichTextScrap::OnAfterSave()
{
    ShowStatus(wxString());
}

tsDocument* qbRichTextScrap::Clone(tsProject* project)
{
    if (!IsLoaded())
        LoadContent();
    auto* copy = new qbRichTextScrap(*this);
    copy->SetProject(project);
    copy->SetId(IdForCopy(project));
    copy->SetModifiedQuietly(true);
    return copy;
}

wxRichTextStyleSheet* qbRichTextScrap::GetProjectStyleSheet()
{
    qbProject* project = ProjectOf(this);
    if (!project)
        return nullptr;
    std::vector<wxRichTextStyleSheet*> sheets;
    project->GetStyleSheets(sheets);
    const wxString& wanted = project->GetProjectData().m_scrapsStyleSheet;
    if (!wanted.empty()) {
        for (wxRichTextStyleSheet* sheet : sheets) {
            if (sheet && sheet->GetName() == wanted)
                return sheet;
        }
    }
    return sheets.empty() ? nullptr : sheets.front();
}

wxRichTextObject* qbRichTextScrap::GetContentObject(wxRichTextParagraphLayoutBox* container, int index)
{
    if (!container || index < 0)
        return nullptr;
    wxRichTextObjectIterator iterator;
    if (!iterator.Init(container))
        return nullptr;
    int found = 0;
    for (bool more = iterator.FirstObject(); more; more = iterator.NextObject()) {
        wxRichTextObject* object = iterator.GetObject();
        if (object && SpecialObjectHasContent(object) && found++ == index)
            return object;
    }
    return nullptr;
}

bool qbRichTextScrap::WriteHtmlHeader(wxTextOutputStream& stream)
{
    wxString charset = wxT("utf-8");
    auto* project = wxDynamicCast(GetProject(), qbProject);
    if (const qbBuildConfiguration* configuration = project ? project->GetCurrentConfiguration() : nullptr)
        charset = EscapeXMLEntitiesCopy(configuration->GetContentEncoding());
    stream << wxT("<html><head>\n");
    stream << wxT("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=") << charset
           << wxT("\">\n");
    stream << wxT("<title>");
    WriteTextAsHTML(stream, GetTitle());
    stream << wxT("</title></head>\n");
    stream << wxT("<body>\n");
    stream << wxT("<font face=\"Arial, Lucida Sans, Helvetica\">\n");
    return true;
}

wxString qbRichTextScrap::GetSafeFileName() const
{
    return MakeSafeFilename(m_outputFileName, false, true, true);
}

wxString qbRichTextScrap::GetMediaOverlayFileName(const wxString& fileName, bool alternate)
{
    wxString stem = fileName;
    const size_t dot = stem.find_last_of(wxT('.'));
    const size_t slash = stem.find_last_of(wxT("/\\"));
    if (dot != wxString::npos && (slash == wxString::npos || dot > slash))
        stem.Truncate(dot);
    return stem + (alternate ? wxT("_b_overlay.smil") : wxT("_overlay.smil"));
}
