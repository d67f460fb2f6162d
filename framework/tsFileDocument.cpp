/*
 * Keeps a file's bytes as a separate object in the project's storage, while the document itself
 * holds a small record describing them: name, type, size and data id. Imports run from ImportFile
 * through ImportFileData to StoreStreamData, and exports through ExportFile or ExportToStream;
 * both wrap the streams in a short-lived custom object that does the transfer. The data id has two
 * meanings: normally it is the key of the stored object, but in a detached document it is the path
 * of a temporary file that the document owns. Code that uses the id must therefore look at
 * m_detached first.
 */
#include "framework/tsFileDocument.h"

#include "foundation/SafeSave.h"
#include "foundation/wxVariantStream.h"
#include "framework/FrameworkText.h"
#include "framework/tsCustomObject.h"
#include "framework/tsProject.h"
#include "framework/tsProjectStorage.h"

#include <wx/datstrm.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/txtstrm.h>
#include <wx/wfstream.h>

#include <atomic>

wxIMPLEMENT_DYNAMIC_CLASS(tsFileDocumentData, tsDocumentData);
wxIMPLEMENT_DYNAMIC_CLASS(tsMediaObjectDocumentData, tsFileDocumentData);
wxIMPLEMENT_DYNAMIC_CLASS(tsFileDocument, tsDocument);
wxIMPLEMENT_DYNAMIC_CLASS(tsMediaObjectDocument, tsFileDocument);
wxIMPLEMENT_CLASS(tsFileDocumentTemplate, tsDocumentTemplate);

namespace {

// The counter is shared by all documents, so two documents, or two stores of one document, get
// different numbers. The first is 1, which leaves 0 unused.
wxUint64 NextDataRevision()
{
    static std::atomic<wxUint64> revisions{0};
    return ++revisions;
}

// Carries one load or store of a document's bytes between a stream and the object store.
class tsFileDocumentCustomObject : public tsCustomObject
{
public:
    // A store passes a source and a load passes a target, with the other one null. Both streams
    // are borrowed and must outlive this object.
    tsFileDocumentCustomObject(tsDocument* document, const wxString& id, wxInputStream* source,
                               wxOutputStream* target, wxFileOffset count)
        : tsCustomObject(document), m_id(id), m_source(source), m_target(target), m_count(count)
    {
    }

    // A count above zero copies that many bytes; zero copies until the source ends, which is what
    // StoreStreamData asks for.
    bool WriteData(wxOutputStream& stream) override
    {
        if (!m_source)
            return false;
        return m_count > 0 ? CopyStreamBytes(*m_source, stream, m_count) : CopyStream(*m_source, stream);
    }
    bool ReadData(wxInputStream& stream) override { return m_target && CopyStream(stream, *m_target); }
    wxString GetObjectId() const override { return m_id; }
    wxString GetDataType() const override { return wxT("File object"); }
    wxString GetTitle() const override { return GetDocument() ? GetDocument()->GetTitle() : wxString(); }
    // The state is fixed as modified and loaded, and changes to it are ignored, since the object
    // serves a single transfer and keeps no contents of its own.
    void SetModified(bool) override {}
    bool IsModified() const override { return true; }
    void SetLoaded(bool) override {}
    bool IsLoaded() const override { return true; }

private:
    wxString m_id;
    wxInputStream* m_source;
    wxOutputStream* m_target;
    wxFileOffset m_count;
};

// The bytes always go to and come from the main objects table, never the auto-save one.
tsStorageContext MainContext(tsProject* project)
{
    // Without a project or its storage the result is a default-constructed context.
    tsProjectStorage* storage = project ? project->GetStorage() : nullptr;
    return storage ? storage->CreateContext(project, tsSTORAGE_CONTEXT_SAVE) : tsStorageContext();
}

// Drops the folders: "/tmp/a.png" gives "a.png".
wxString NameWithExtension(const wxString& path)
{
    return wxFileName(path).GetFullName();
}

} // namespace

// The data id is copied too, so both sides name the same bytes until GiveCopyItsData or
// GiveCopyDetachedData gives the copy its own.
void tsFileDocumentProperties::Copy(const tsFileDocumentProperties& other)
{
    m_description = other.m_description;
    m_dataId = other.m_dataId;
    m_dataFileName = other.m_dataFileName;
    m_mimeType = other.m_mimeType;
    m_dataSize = other.m_dataSize;
}

bool tsFileDocumentProperties::operator==(const tsFileDocumentProperties& other) const
{
    return m_description == other.m_description && m_dataId == other.m_dataId &&
           m_dataFileName == other.m_dataFileName && m_mimeType == other.m_mimeType &&
           m_dataSize == other.m_dataSize;
}

// A fresh document takes a revision at once, so its number differs from that of any other document
// even before data is stored.
tsFileDocument::tsFileDocument(const wxString& title, const wxString&)
    : tsDocument(title), m_dataRevision(NextDataRevision())
{
    SetTypeName(wxT("fileobject-document"));
    SetIconName(wxT("fileobject"));
}

// A detached document owns the temporary file its data id names and removes it here. Two detached
// documents must therefore not share a path. Stored bytes are left alone.
tsFileDocument::~tsFileDocument()
{
    const wxString path = m_detached ? m_properties.GetDataId() : wxString();
    if (!path.empty() && wxFileExists(path))
        wxRemoveFile(path);
}

bool tsFileDocument::ImportFile(const wxString& path)
{
    if (path.empty() || !wxFileName::FileExists(path))
        return false;
    // The properties come first because the store further down reads the data id from them; a
    // fresh id keeps the new bytes from replacing the old object.
    GetProperties().SetDataFileName(NameWithExtension(path));
    GetProperties().SetDataId(NewDataId());
    GetProperties().SetMimeType(GetMimeTypeForFile(path));
    return ImportFileData(path);
}

wxString tsFileDocument::GetMimeTypeForFile(const wxString&) const
{
    return wxString();
}

void tsFileDocument::GetMimeTypeChoices(wxArrayString&) const {}

// Combines the document's id with a running number: document 12 and number 7 give "file 12 7". The
// document is marked modified because the new id has to be saved with it.
wxString tsFileDocument::NewDataId()
{
    const long counter = NextObjectNumber();
    SetModified(true);
    return wxString::Format(wxT("file %ld %ld"), static_cast<long>(GetId()), counter);
}

// Stores under the data id already set, replacing what that id names, so callers wanting separate
// bytes must set a new id first.
bool tsFileDocument::ImportFileData(const wxString& path, tsProject* project)
{
    project = ProjectFor(project);
    if (!project || path.empty() || !wxFileName::FileExists(path))
        return false;
    // Silences the library's own error messages until the method returns; the caller learns of a
    // failure from the result.
    wxLogNull quiet;
    wxFileInputStream file(path);
    if (!file.IsOk())
        return false;
    return StoreStreamData(file, project);
}

bool tsFileDocument::StoreStreamData(wxInputStream& stream, tsProject* project)
{
    project = ProjectFor(project);
    if (!project || !stream.IsOk())
        return false;
    const wxFileOffset size = stream.GetLength();
    // The size is recorded with the document, so a stream that cannot tell its length is refused.
    if (size == wxInvalidOffset)
        return false;
    GetProperties().SetDataSize(size);
    // Changed on each store, so that anything made from the earlier bytes can be recognised as out
    // of date by comparing revisions.
    m_dataRevision = NextDataRevision();
    tsFileDocumentCustomObject object(this, GetProperties().GetDataId(), &stream, nullptr, 0);
    tsStorageContext context = MainContext(project);
    if (!object.SaveToStorage(context))
        return false;
    project->SetModified(true);
    return true;
}

// A detached document has its bytes in a file already, so a plain copy does, overwriting the
// target. Otherwise the bytes are loaded from storage straight into the new file.
bool tsFileDocument::ExportFile(const wxString& path, tsProject* project)
{
    project = ProjectFor(project);
    if (m_detached)
        return !GetProperties().GetDataId().empty() && wxFileExists(GetProperties().GetDataId()) &&
               wxCopyFile(GetProperties().GetDataId(), path, true);
    if (!project || GetProperties().GetDataId().empty())
        return false;
    // The inner block ends the life of the output stream before the file may be removed, as some
    // platforms refuse to delete an open file.
    bool loaded = false;
    {
        wxLogNull quiet;
        wxFileOutputStream file(path);
        if (!file.IsOk())
            return false;
        tsFileDocumentCustomObject object(this, GetProperties().GetDataId(), nullptr, &file, 0);
        tsStorageContext context = MainContext(project);
        // Closing is part of the test because buffered bytes may fail to reach the disk only then.
        loaded = object.LoadFromStorage(context) && file.Close();
    }
    // A half-written file would pass for the font or sound it is not.
    if (!loaded)
        wxRemoveFile(path);
    return loaded;
}

// Serves stored bytes only; a detached document gives false. On failure the stream may already
// hold part of the data.
bool tsFileDocument::ExportToStream(wxOutputStream& stream, tsProject* project)
{
    project = ProjectFor(project);
    if (m_detached || !project || GetProperties().GetDataId().empty())
        return false;
    tsFileDocumentCustomObject object(this, GetProperties().GetDataId(), nullptr, &stream, 0);
    tsStorageContext context = MainContext(project);
    return object.LoadFromStorage(context);
}

// The caller owns the returned file and must delete it or hand it to a detached document. An empty
// result means failure.
wxString tsFileDocument::ExportToTemporaryFile(tsProject* project)
{
    const wxString path = wxFileName::CreateTempFileName(wxT("mediadata"));
    if (path.empty())
        return wxString();
    if (ExportFile(path, project))
        return path;
    // Creating the name also creates an empty file, and ExportFile leaves it behind when it gives
    // up early.
    wxRemoveFile(path);
    return wxString();
}

// Goes through a temporary file, which is removed whether or not the store worked. The target
// needs its own data id beforehand: with the source's id it would write over the source's object.
bool tsFileDocument::CopyDataTo(tsFileDocument* target)
{
    if (!target)
        return false;
    tsProject* project = GetProject() ? GetProject() : target->GetProject();
    const wxString path = ExportToTemporaryFile(project);
    if (path.empty())
        return false;
    const bool stored = target->ImportFileData(path, project);
    wxRemoveFile(path);
    return stored;
}

// Gives the copy bytes of its own, in the same form as this document's: another temporary file
// when detached, another stored object otherwise.
void tsFileDocument::GiveCopyItsData(tsFileDocument* copy, tsProject* project)
{
    if (IsDetached()) {
        // A separate file is needed because each document deletes its file when destroyed. If no
        // name can be made, the copy's data id becomes empty, which the destructor accepts.
        const wxString path = wxFileName::CreateTempFileName(wxT("mediadata"));
        if (!path.empty())
            wxCopyFile(GetProperties().GetDataId(), path, true);
        copy->SetDetached(true);
        copy->GetProperties().SetDataId(path);
        return;
    }
    copy->GetProperties().SetDataId(copy->NewDataId());
    // A document outside any project cannot reach the storage, so it is lent the project for the
    // copy and returned to having none afterwards.
    const bool borrowed = !GetProject();
    if (borrowed)
        SetProject(project);
    CopyDataTo(copy);
    if (borrowed)
        SetProject(nullptr);
}

// Like GiveCopyItsData, but the copy ends up detached even when this document is stored. The
// project is lent in the same way.
void tsFileDocument::GiveCopyDetachedData(tsFileDocument* copy, tsProject* project)
{
    const bool borrowed = !GetProject();
    if (borrowed)
        SetProject(project);
    DetachDataTo(copy);
    if (borrowed)
        SetProject(nullptr);
}

// Hands the temporary file over to the target, whose destructor removes it. If the export fails,
// the target keeps its id and stays as it was.
bool tsFileDocument::DetachDataTo(tsFileDocument* target)
{
    if (!target)
        return false;
    const wxString path = ExportToTemporaryFile(GetProject() ? GetProject() : target->GetProject());
    if (path.empty())
        return false;
    target->GetProperties().SetDataId(path);
    target->SetDetached(true);
    return true;
}

// Writes the description of the data, not the bytes. ReadContent matches records by name, so a
// name changed here must be changed there too, while their order is free.
bool tsFileDocument::WriteContent(wxOutputStream& stream)
{
    wxDataOutputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    const tsFileDocumentProperties& properties = GetProperties();
    records.WriteString(properties.GetDataFileName(), wxT("data-filename"));
    records.WriteString(properties.GetDescription(), wxT("description"));
    records.WriteString(properties.GetDataId(), wxT("file-data-id"));
    records.WriteString(properties.GetMimeType(), wxT("mime-type"));
    records.WriteLong(static_cast<long>(properties.GetDataSize()), wxT("data-size"));
    records.WriteEnd();
    return stream.IsOk();
}

bool tsFileDocument::ReadContent(wxInputStream& stream)
{
    wxDataInputStream data(stream, wxConvUTF8);
    wxVariantStream records(&stream, &data);
    tsFileDocumentProperties& properties = GetProperties();
    wxVariant record;
    // Records with unknown names are passed over, and a property without a record keeps its
    // present value.
    while (!stream.Eof() && records.ReadVariant(record)) {
        const wxString name = record.GetName();
        if (name == wxT("data-filename"))
            properties.SetDataFileName(record.GetString());
        else if (name == wxT("file-data-id"))
            properties.SetDataId(record.GetString());
        else if (name == wxT("description"))
            properties.SetDescription(record.GetString());
        else if (name == wxT("mime-type"))
            properties.SetMimeType(record.GetString());
        else if (name == wxT("data-size"))
            properties.SetDataSize(record.GetLong());
    }
    return true;
}

bool tsFileDocument::SaveProperties(wxVariantArray& properties)
{
    if (!tsDocument::SaveProperties(properties))
        return false;
    // Saved here as well as in the content, so that the data id is known, for deletion say, before
    // the content has been loaded.
    properties.Add(wxVariant(GetProperties().GetDataId(), wxT("file_object_id")));
    return true;
}

bool tsFileDocument::LoadProperty(const wxVariant& property)
{
    if (property.GetName() == wxT("file_object_id")) {
        GetProperties().SetDataId(property.GetString());
        return true;
    }
    return tsDocument::LoadProperty(property);
}

// Bit 1 of the flags ignores letter case by lowering both sides. The result is a position in the
// field that matched, with the file name tried before the description: "LOG" in "Catalog.txt"
// gives 4. The start position is not used.
int tsFileDocument::FindText(const wxString& text, int, int flags)
{
    const bool anyCase = (flags & 1) != 0;
    const wxString wanted = anyCase ? text.Lower() : text;
    auto find = [&](const wxString& field) { return (anyCase ? field.Lower() : field).Find(wanted); };
    int found = find(GetProperties().GetDataFileName());
    if (found != wxNOT_FOUND)
        return found;
    if (!IsLoaded())
        LoadContent();
    return find(GetProperties().GetDescription());
}

bool tsFileDocument::WriteHtmlBody(wxTextOutputStream& stream, wxObject*, int)
{
    // The description is part of the content, so it must be loaded before it can be written.
    if (!IsLoaded())
        LoadContent();
    stream << wxT("<a href=\"") << GetFilename() << wxT("\" target=\"_new\">") << GetFilename()
           << wxT("</a>\r\n");
    if (!GetProperties().GetDescription().empty()) {
        stream << wxT("<BR>\r\n");
        WriteTextAsHTML(stream, GetProperties().GetDescription());
    }
    stream << wxT("<P>\r\n");
    return true;
}

// The bytes are a separate stored object, so their id has to be listed for deletion beside the
// document. A detached document is left out because its id is a file path.
void tsFileDocument::MarkStorageDeleted()
{
    tsDocument::MarkStorageDeleted();
    if (GetProject() && !m_detached && !GetProperties().GetDataId().empty())
        GetProject()->AddDeletedObject(GetProperties().GetDataId());
}

// Takes the bytes off the project's deleted list again, so that they survive along with the
// document.
tsProject* tsFileDocument::UnmarkStorageDeleted()
{
    if (GetProject() && !GetProperties().GetDataId().empty())
        GetProject()->RemoveDeletedObject(GetProperties().GetDataId());
    return tsDocument::UnmarkStorageDeleted();
}

tsMediaObjectDocument::tsMediaObjectDocument(const wxString& title, const wxString& description)
    : tsFileDocument(title, description)
{
    // The base constructor has already set its own type and icon names; these replace them.
    SetTypeName(wxT("mediaobject-document"));
    SetIconName(wxT("mediaobject"));
}

// Same steps as the base import, but the stored name gets a folder prefix: "/tmp/a.png" becomes
// "media/a.png".
bool tsMediaObjectDocument::ImportFile(const wxString& path)
{
    if (path.empty() || !wxFileName::FileExists(path))
        return false;
    GetProperties().SetDataFileName(wxT("media/") + NameWithExtension(path));
    GetProperties().SetDataId(NewDataId());
    GetProperties().SetMimeType(GetMimeTypeForFile(path));
    return ImportFileData(path);
}

// The last argument makes these kinds user-creatable.
tsFileDocumentTemplate::tsFileDocumentTemplate(wxClassInfo* documentClass, wxClassInfo* viewClass,
                                               const wxString& description, const wxString& typeName,
                                               const wxString& extension)
    : tsDocumentTemplate(documentClass, viewClass, description, typeName, extension, true)
{
}
