#pragma once

// Documents that carry one file (a font, a sound, any bytes) inside the project. The bytes live in a
// row of their own in the project's object store, keyed by the data id, or, while the document is
// detached from storage, in a temporary file whose path the data id then holds.

#include "framework/tsDocument.h"
#include "framework/tsDocumentTemplate.h"

#include <wx/arrstr.h>
#include <wx/stream.h>
#include <wx/string.h>

class tsProject;

class tsFileDocumentProperties
{
public:
    tsFileDocumentProperties() = default;
    tsFileDocumentProperties(const tsFileDocumentProperties& other) { Copy(other); }
    tsFileDocumentProperties& operator=(const tsFileDocumentProperties& other)
    {
        if (this != &other)
            Copy(other);
        return *this;
    }
    virtual ~tsFileDocumentProperties() = default;

    void Copy(const tsFileDocumentProperties& other);
    bool operator==(const tsFileDocumentProperties& other) const;
    bool operator!=(const tsFileDocumentProperties& other) const { return !(*this == other); }

    const wxString& GetDescription() const { return m_description; }
    void SetDescription(const wxString& description) { m_description = description; }
    const wxString& GetDataId() const { return m_dataId; }
    void SetDataId(const wxString& dataId) { m_dataId = dataId; }
    const wxString& GetDataFileName() const { return m_dataFileName; }
    void SetDataFileName(const wxString& name) { m_dataFileName = name; }
    const wxString& GetMimeType() const { return m_mimeType; }
    void SetMimeType(const wxString& mimeType) { m_mimeType = mimeType; }
    wxInt64 GetDataSize() const { return m_dataSize; }
    void SetDataSize(wxInt64 size) { m_dataSize = size; }

private:
    wxString m_description;
    wxString m_dataId;
    wxString m_dataFileName;
    wxString m_mimeType;
    wxInt64 m_dataSize = 0;
};

// Creation data asking for a new file document filled from a file.
class tsFileDocumentData : public tsDocumentData
{
public:
    explicit tsFileDocumentData(const wxString& path = wxString(), int value = 0)
        : m_path(path), m_value(value)
    {
    }

    const wxString& GetPath() const { return m_path; }
    int GetValue() const { return m_value; }

private:
    wxString m_path;
    int m_value;

    wxDECLARE_DYNAMIC_CLASS(tsFileDocumentData);
};

class tsMediaObjectDocumentData : public tsFileDocumentData
{
public:
    using tsFileDocumentData::tsFileDocumentData;

private:
    wxDECLARE_DYNAMIC_CLASS(tsMediaObjectDocumentData);
};

class tsFileDocument : public tsDocument
{
public:
    explicit tsFileDocument(const wxString& title = wxString(), const wxString& description = wxString());
    // A detached document takes its temporary file with it.
    ~tsFileDocument() override;

    // The record every data operation works on; a derived kind answers its own larger record.
    virtual tsFileDocumentProperties& GetProperties() { return m_properties; }
    const tsFileDocumentProperties& GetProperties() const
    {
        return const_cast<tsFileDocument*>(this)->GetProperties();
    }

    // Makes the file the document's data: its name, a fresh data id, its media type, its bytes
    // stored. False, changing nothing, when the path names no file.
    virtual bool ImportFile(const wxString& path);
    virtual wxString GetMimeTypeForFile(const wxString& path) const;
    virtual void GetMimeTypeChoices(wxArrayString& choices) const;

    // "file <document id> <counter>"; marks the document modified.
    wxString NewDataId();
    // Stores the file's bytes under the data id and records their count; false when the file cannot
    // be read, there is no project or the store fails.
    bool ImportFileData(const wxString& path, tsProject* project = nullptr);
    // The same from a stream; its size must be known.
    bool StoreStreamData(wxInputStream& stream, tsProject* project = nullptr);
    // Writes the stored bytes (or copies the temporary file of a detached document) to the path,
    // overwriting; false when the file cannot be made or the bytes cannot be read.
    bool ExportFile(const wxString& path, tsProject* project = nullptr);
    // Writes the stored bytes to the stream; false when there is no project or data, or they cannot
    // be read. A detached document's temporary file is not read.
    bool ExportToStream(wxOutputStream& stream, tsProject* project = nullptr);
    // Gives the target its own stored copy of the bytes, through this document's project.
    bool CopyDataTo(tsFileDocument* target);
    // Gives the target a temporary file with the bytes and marks it detached.
    bool DetachDataTo(tsFileDocument* target);

    // Gives a copy of this document made for the project its own bytes: a detached document's
    // temporary file copied into one of the copy's, else the bytes stored under a fresh data id,
    // read through the target project while this document belongs to none.
    void GiveCopyItsData(tsFileDocument* copy, tsProject* project);
    // Gives a copy made for another project a temporary file with the bytes, read the same way.
    void GiveCopyDetachedData(tsFileDocument* copy, tsProject* project);

    bool IsDetached() const { return m_detached; }
    void SetDetached(bool detached) { m_detached = detached; }
    // Renewed, from one count for the whole program, when the document is made and whenever it
    // stores bytes: what was made of its bytes before is out of date when this differs.
    wxUint64 GetDataRevision() const { return m_dataRevision; }

    bool WriteContent(wxOutputStream& stream) override;
    bool ReadContent(wxInputStream& stream) override;
    bool SaveProperties(wxVariantArray& properties) override;
    bool LoadProperty(const wxVariant& property) override;
    int FindText(const wxString& text, int start, int flags) override;
    bool WriteHtmlBody(wxTextOutputStream& stream, wxObject* styleSheet, int flags) override;
    // The stored bytes go and come back with the document's row.
    void MarkStorageDeleted() override;
    tsProject* UnmarkStorageDeleted() override;

protected:
    tsProject* ProjectFor(tsProject* project) const { return project ? project : GetProject(); }
    // The bytes in a new temporary file ("mediadata..."); empty when they could not be written.
    wxString ExportToTemporaryFile(tsProject* project);

private:
    tsFileDocumentProperties m_properties;
    bool m_detached = false;
    wxUint64 m_dataRevision;

    wxDECLARE_DYNAMIC_CLASS(tsFileDocument);
};

// A file document for the media books embed: imported files are named under "media/".
class tsMediaObjectDocument : public tsFileDocument
{
public:
    explicit tsMediaObjectDocument(const wxString& title = wxString(),
                                   const wxString& description = wxString());

    bool ImportFile(const wxString& path) override;

private:
    wxDECLARE_DYNAMIC_CLASS(tsMediaObjectDocument);
};

// The template of file-based kinds: never made from the clipboard.
class tsFileDocumentTemplate : public tsDocumentTemplate
{
public:
    tsFileDocumentTemplate(wxClassInfo* documentClass, wxClassInfo* viewClass, const wxString& description,
                           const wxString& typeName, const wxString& extension);

private:
    wxDECLARE_CLASS(tsFileDocumentTemplate);
};
