/*
 * Writes documents to zlib-compressed files and rebuilds them, either one document or a whole
 * tree. Each document is stored as a property block, optional content and a trailer, and reading
 * must follow the same order because nothing in the stream marks where a part begins. Loaders
 * first inflate the whole file as a check, then open it again to read. A rebuilt tree stays
 * outside the project's storage until it is attached, and detaching reverses that while keeping
 * the documents in memory.
 */
#include "framework/DocumentSnapshots.h"

#include "foundation/wxVariantStream.h"
#include "framework/tsDocument.h"
#include "framework/tsDocumentLoadGuard.h"
#include "framework/tsProject.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectStorage.h"

#include <wx/datstrm.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zstream.h>

#include <memory>

namespace {

const wxChar kDocumentCount[] = wxT("document-count");
// Level 1 is zlib's fastest setting, traded against larger files.
const int kSnapshotCompression = 1;

// The first non-null property of that name decides, even when its value can't be converted. A
// string "12" yields 12, a string "abc" yields the fallback.
long LongProperty(const wxVariantArray& properties, const wxString& name, long fallback)
{
    for (size_t i = 0; i < properties.GetCount(); ++i) {
        const wxVariant& property = properties[i];
        if (property.GetName() != name || property.IsNull())
            continue;
        long value = fallback;
        if (property.GetType() == wxT("string"))
            return property.GetString().ToLong(&value) ? value : fallback;
        return property.Convert(&value) ? value : fallback;
    }
    return fallback;
}

wxString StringProperty(const wxVariantArray& properties, const wxString& name)
{
    for (size_t i = 0; i < properties.GetCount(); ++i) {
        const wxVariant& property = properties[i];
        if (property.GetName() == name && !property.IsNull())
            return property.GetType() == wxT("string") ? property.GetString() : property.MakeString();
    }
    return wxString();
}

void ApplyProperties(tsDocument* document, const wxVariantArray& properties)
{
    for (size_t i = 0; i < properties.GetCount(); ++i)
        document->LoadProperty(properties[i]);
}

// The whole stream is inflated once before anything is read from it, so that a damaged or cut
// file is refused before any document is made or changed; zlib's checksum covers every byte.
bool IsSnapshotIntact(const wxString& path)
{
    wxLogNull quiet;
    wxFileInputStream file(path);
    if (!file.IsOk())
        return false;
    wxZlibInputStream zlib(file, wxZLIB_ZLIB);
    if (!zlib.IsOk())
        return false;
    char buffer[16384];
    for (;;) {
        // The inflated bytes are discarded; only the stream's state matters. End of stream is the
        // one good way out, and any other error refuses the file.
        zlib.Read(buffer, sizeof buffer);
        if (zlib.GetLastError() == wxSTREAM_EOF)
            break;
        if (zlib.GetLastError() != wxSTREAM_NO_ERROR)
            return false;
    }
    return true;
}

// The open file and the zlib stream over it; compressed output is complete only after Finish.
// Nothing is layered over a file that could not be created.
class SnapshotWriter
{
public:
    explicit SnapshotWriter(const wxString& path)
    {
        wxLogNull quiet;
        m_file = std::make_unique<wxFileOutputStream>(path);
        if (!m_file->IsOk())
            return;
        m_zlib = std::make_unique<wxZlibOutputStream>(*m_file, kSnapshotCompression, wxZLIB_ZLIB);
        m_data = std::make_unique<wxDataOutputStream>(*m_zlib, wxConvUTF8);
    }
    ~SnapshotWriter()
    {
        // The zlib stream may still write to the file while it is destroyed, so it must go before
        // m_file, and the data stream that refers to it goes earlier still.
        m_data.reset();
        m_zlib.reset();
    }

    // Check this before calling Stream or Data: both dereference pointers that stay null when the
    // file couldn't be created.
    bool IsOk() const { return m_zlib && m_zlib->IsOk(); }
    wxOutputStream& Stream() { return *m_zlib; }
    wxDataOutputStream& Data() { return *m_data; }

    bool Finish()
    {
        wxLogNull quiet;
        // Closing zlib flushes the last compressed bytes into the file, so it comes first. The
        // file is closed even when that fails, and both results count.
        const bool closed = m_zlib->Close();
        return m_file->Close() && closed;
    }

private:
    std::unique_ptr<wxFileOutputStream> m_file;
    std::unique_ptr<wxZlibOutputStream> m_zlib;
    std::unique_ptr<wxDataOutputStream> m_data;
};

class SnapshotReader
{
public:
    // Log messages are not silenced here; the loaders hold a wxLogNull around the reader's whole
    // life.
    explicit SnapshotReader(const wxString& path)
    {
        m_file = std::make_unique<wxFileInputStream>(path);
        if (m_file->IsOk())
            m_zlib = std::make_unique<wxZlibInputStream>(*m_file, wxZLIB_ZLIB);
    }
    ~SnapshotReader() { m_zlib.reset(); }

    bool IsOk() const { return m_zlib && m_zlib->IsOk(); }
    wxInputStream& Stream() { return *m_zlib; }

private:
    std::unique_ptr<wxFileInputStream> m_file;
    std::unique_ptr<wxZlibInputStream> m_zlib;
};

// Children lists are emptied first, so that no document outlives a parent it still points at.
void DeleteCreatedDocuments(std::vector<tsDocument*>& documents)
{
    for (auto it = documents.rbegin(); it != documents.rend(); ++it) {
        // Works on a copy of the list, because RemoveChild changes the one the document holds.
        const tsDocumentList children = (*it)->GetChildren();
        for (tsDocument* child : children)
            (*it)->RemoveChild(child);
    }
    for (auto it = documents.rbegin(); it != documents.rend(); ++it)
        delete *it;
    documents.clear();
}

// The trailer is written with or without content. The final stream check also covers the property
// block, whose writer doesn't report stream errors.
bool WriteDocumentData(tsDocument* document, wxOutputStream& stream, bool withContent)
{
    if (withContent && !document->WriteContent(stream))
        return false;
    return document->WriteTrailer(stream) && stream.IsOk();
}

} // namespace

// The result is true whatever the stream's state; callers learn of a failed stream from
// WriteDocumentData and Finish.
bool WriteDocumentProperties(tsProject*, tsDocument* document, wxOutputStream& stream)
{
    wxVariantArray properties;
    document->SaveProperties(properties);
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    for (size_t i = 0; i < properties.GetCount(); ++i)
        records.WriteVariant(properties[i]);
    records.WriteEnd();
    return true;
}

bool ReadDocumentProperties(tsProject*, wxInputStream& stream, wxVariantArray& properties)
{
    // The data stream takes only the bytes it is asked for, so after the end record the caller can
    // read content directly from the same stream.
    wxDataInputStream data(stream, wxConvUTF8);
    for (;;) {
        wxVariant record;
        if (!ReadTypedRecord(record, stream, data))
            return false;
        // The end record is consumed but not appended. Records appended before a failed read stay
        // in the array, so callers drop it on false.
        if (IsVariantRecordEnd(record))
            return true;
        properties.Add(record);
    }
}

bool WriteDocumentSnapshot(tsProject* project, tsDocument* document, const wxString& path)
{
    if (!document)
        return false;
    SnapshotWriter writer(path);
    if (!writer.IsOk())
        return false;
    // A document without a project gets the given one before its properties are saved; an existing
    // project is kept.
    if (!document->GetProject())
        document->SetProject(project);
    bool written;
    {
        // The block destroys the holder before Finish, so the write mode covers just the
        // document's own writing.
        tsDocumentWriteScopeHolder scope(tsWRITE_MODE_COMPRESSED_CONTAINER);
        written = WriteDocumentProperties(project, document, writer.Stream()) &&
                  WriteDocumentData(document, writer.Stream(), true);
    }
    // Finish stands on the left so that the file is closed even when writing failed.
    return writer.Finish() && written;
}

bool LoadDocumentSnapshot(tsProject* project, tsDocument* document, const wxString& path)
{
    if (!document || !IsSnapshotIntact(path))
        return false;
    wxLogNull quiet;
    SnapshotReader reader(path);
    if (!reader.IsOk())
        return false;
    wxVariantArray properties;
    if (!ReadDocumentProperties(project, reader.Stream(), properties))
        return false;
    if (!document->GetProject())
        document->SetProject(project);
    // Properties go in only after the block was read up to its end record, and before the content,
    // matching the order in the file.
    ApplyProperties(document, properties);
    const bool contentRead = document->ReadContent(reader.Stream());
    return contentRead && document->ReadTrailer(reader.Stream());
}

wxString GetDocumentUndoData(tsProject* project, tsDocument* document)
{
    if (!document)
        return wxString();
    // CreateTempFileName also creates the file, which is why a failed snapshot has to remove it
    // below.
    const wxString path =
        wxFileName::CreateTempFileName(wxFileName::GetTempDir() + wxFILE_SEP_PATH + wxT("undodata"));
    if (path.empty())
        return wxString();
    tsDocumentLoadGuard guard(document);
    // Pending changes are saved first, so the snapshot is taken from the document's current state.
    if (document->IsModified())
        document->Save(tsSAVE_NO_PROMPT);
    if (!WriteDocumentSnapshot(project, document, path)) {
        wxRemoveFile(path);
        return wxString();
    }
    return path;
}

bool SaveDocumentTree(tsProject* project, tsDocument* root, const wxString& path)
{
    if (!root)
        return false;
    SnapshotWriter writer(path);
    if (!writer.IsOk())
        return false;

    std::vector<tsDocument*> documents;
    CollectDocumentTree(root, documents);
    wxVariantStream header(&writer.Stream(), &writer.Data());
    // The count goes first because the loader uses it to know when to stop. A root with two
    // childless children stores 3, followed by three documents.
    header.WriteLong(static_cast<long>(documents.size()), kDocumentCount);
    header.WriteEnd();

    bool written = true;
    {
        tsDocumentWriteScopeHolder scope(tsWRITE_MODE_COMPRESSED_CONTAINER);
        for (tsDocument* document : documents) {
            if (!document->GetProject())
                document->SetProject(project);
            WriteDocumentProperties(project, document, writer.Stream());
            // Content is stored only for documents that report having it. The loader asks the same
            // question after applying the properties, so both answers must agree or the trailer
            // would be read from the wrong place.
            if (!WriteDocumentData(document, writer.Stream(), document->HasStoredContent())) {
                written = false;
                break;
            }
        }
    }
    return writer.Finish() && written;
}

tsDocument* LoadDocumentTree(tsProject* project, const wxString& path)
{
    if (!IsSnapshotIntact(path))
        return nullptr;
    wxLogNull quiet;
    SnapshotReader reader(path);
    if (!reader.IsOk())
        return nullptr;

    wxVariantArray header;
    if (!ReadDocumentProperties(project, reader.Stream(), header))
        return nullptr;
    const long count = LongProperty(header, kDocumentCount, 0);

    // Never sized from the count: a damaged count must not allocate, it only fails on reading.
    std::vector<tsDocument*> created;
    // A missing or unreadable count falls back to 0 and is refused like a negative one, so
    // created.front() at the end never meets an empty list.
    bool failed = count <= 0;
    for (long index = 0; index < count && !failed; ++index) {
        // Each round counts as failed until its last line, so any break leads to the cleanup
        // below.
        failed = true;
        wxVariantArray properties;
        if (!ReadDocumentProperties(project, reader.Stream(), properties))
            break;
        const wxString type = StringProperty(properties, wxT("type"));
        tsDocument* document = type.empty() || !project ? nullptr : project->CreateDocumentOfType(type);
        if (!document)
            break;
        // Recorded as soon as it exists, so that a failure in any later step still deletes it.
        created.push_back(document);
        document->SetProject(project);
        document->SetLoaded(false);
        ApplyProperties(document, properties);
        if (document->HasStoredContent() && !document->ReadContent(reader.Stream()))
            break;
        if (!document->ReadTrailer(reader.Stream()))
            break;
        document->SetLoaded(true);

        // The root's stored parent isn't looked up, as it lies outside this tree. Every other
        // document must find its parent here.
        if (index > 0) {
            const long parentId = LongProperty(properties, wxT("parent"), 0);
            tsDocument* parent = nullptr;
            // Pre-order puts a parent before its children, so the search covers earlier documents
            // only and leaves out the new one: with three created, indexes 0 and 1 are tried.
            for (size_t i = 0; i + 1 < created.size() && !parent; ++i) {
                if (created[i]->GetId() == parentId)
                    parent = created[i];
            }
            if (!parent)
                break;
            parent->AddChild(document, nullptr);
        }
        failed = false;
    }

    if (failed) {
        DeleteCreatedDocuments(created);
        return nullptr;
    }
    return created.front();
}

// Recursion gives pre-order: A with children B and D, where B has child C, yields A, B, C, D.
// LoadDocumentTree depends on it. A null document adds nothing.
void CollectDocumentTree(tsDocument* document, std::vector<tsDocument*>& documents)
{
    if (!document)
        return;
    documents.push_back(document);
    for (tsDocument* child : document->GetChildren())
        CollectDocumentTree(child, documents);
}

bool AttachDocumentTree(tsProject* project, tsDocument* document)
{
    std::vector<tsDocument*> documents;
    CollectDocumentTree(document, documents);
    tsProjectStorage* storage = project ? project->GetStorage() : nullptr;
    // Parents are attached and saved before their children. At the first failed save the loop
    // stops, and documents already attached stay so.
    for (tsDocument* each : documents) {
        if (storage)
            storage->MarkDocumentAdded(tsProjectManager::Get(), each->GetProject(), each);
        each->SetLoaded(true);
        each->SetModified(true);
        each->AttachToProject(project, 0);
        if (!each->Save(tsSAVE_NO_PROMPT))
            return false;
    }
    return true;
}

bool DetachDocumentTree(tsProject* project, tsDocument* document)
{
    std::vector<tsDocument*> documents;
    CollectDocumentTree(document, documents);
    tsProjectStorage* storage = project ? project->GetStorage() : nullptr;
    for (tsDocument* each : documents) {
        // Storage is given the document's own project, so this must come before SetProject clears
        // it. Links between parents and children are left as they are.
        if (storage)
            storage->MarkDocumentDeleted(tsProjectManager::Get(), each->GetProject(), each);
        each->SetProject(nullptr);
    }
    return true;
}
