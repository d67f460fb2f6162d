#pragma once

// One media file of the project (a sound, a film, a picture, a SMIL, PLS or caption file, any
// file) that books embed, or the address of a remote one. The bytes live in the project's data
// store through the file-document layer; this record says how a book names and uses them.

#include "framework/tsFileDocument.h"

#include <wx/cmdproc.h>

#include <memory>

class qbMediaDocumentProperties : public tsFileDocumentProperties
{
public:
    qbMediaDocumentProperties() = default;
    qbMediaDocumentProperties(const qbMediaDocumentProperties& other) : tsFileDocumentProperties(other)
    {
        CopyMedia(other);
    }
    qbMediaDocumentProperties& operator=(const qbMediaDocumentProperties& other)
    {
        Copy(other);
        return *this;
    }

    void Copy(const qbMediaDocumentProperties& other);
    // The data size is not compared: it is not stored, so a record read back would differ.
    bool operator==(const qbMediaDocumentProperties& other) const;
    bool operator!=(const qbMediaDocumentProperties& other) const { return !(*this == other); }

    bool GetEmbed() const { return m_embed; }
    void SetEmbed(bool embed) { m_embed = embed; }
    bool GetExternal() const { return m_external; }
    void SetExternal(bool external) { m_external = external; }
    const wxString& GetTags() const { return m_tags; }
    void SetTags(const wxString& tags) { m_tags = tags; }

private:
    void CopyMedia(const qbMediaDocumentProperties& other);

    bool m_embed = true;
    bool m_external = false;
    wxString m_tags;
};

class qbMediaDocument : public tsMediaObjectDocument
{
public:
    explicit qbMediaDocument(const wxString& title = wxString(), const wxString& description = wxString());
    ~qbMediaDocument() override;

    // With a tsMediaObjectDocumentData: the path (or, remote, the address) becomes the document's
    // data; false when it is empty or names no file.
    bool InitialiseNew(int flags, wxObject* data) override;
    // Asks where the media comes from; flag 2 takes it from the creation record instead.
    bool OnNewDocument(wxWindow* parent, int flags, wxObject* data) override;
    // Nothing at all is written for a project open read-only.
    bool WriteContent(wxOutputStream& stream) override;
    bool ReadContent(wxInputStream& stream) override;
    // A copy with its own stored bytes (or its own temporary file when this one is detached).
    tsDocument* Clone(tsProject* project) override;
    // A copy for another project: it carries its bytes in a temporary file of its own.
    tsDocument* CopyToProject(tsProject* project);
    wxCommandProcessor* GetCommandProcessor() const override { return m_commandProcessor.get(); }
    wxString GetIconFileName() const { return wxT("Resources/media.png"); }

    // The application's MIME table's type for the name's extension; empty when it has none.
    static wxString GetMimeType(const wxString& fileName);
    // Every type of the application's MIME table.
    static void GetMimeTypes(wxArrayString& types);
    wxString GetMimeTypeForFile(const wxString& path) const override { return GetMimeType(path); }
    void GetMimeTypeChoices(wxArrayString& choices) const override { GetMimeTypes(choices); }
    // The wildcard of the media file dialogs.
    static wxString GetFileFilter();

    qbMediaDocumentProperties& GetProperties() override { return m_mediaProperties; }
    const qbMediaDocumentProperties& GetProperties() const { return m_mediaProperties; }
    void SetProperties(const qbMediaDocumentProperties& properties) { m_mediaProperties.Copy(properties); }

    // Whether a book can take bytes from it: embedded, local and holding data.
    bool HoldsEmbeddedFile() const;
    // An empty file stands in for the bytes of a remote resource, which only its address names.
    bool MakeRemote(const wxString& address);

private:
    bool ImportLocal(const wxString& path);
    qbMediaDocument* MakeCopy(tsProject* project);

    qbMediaDocumentProperties m_mediaProperties;
    std::unique_ptr<wxCommandProcessor> m_commandProcessor;
    // While set, the framework's part of InitialiseNew leaves the creation record to it.
    bool m_initialisingFromRecord = false;

    wxDECLARE_DYNAMIC_CLASS(qbMediaDocument);
};

// Creation data: remote when the value is 1.
enum
{
    qbMEDIA_LOCAL = 0,
    qbMEDIA_REMOTE = 1
};

// Installs the media kind's template factory, so that the project type registers it.
void InstallMediaDocumentType();

// The names of the project's resources, sorted and distinct: the file names of its media documents
// that hold a file and the titles of its source-code documents; empty without a project.
wxArrayString GetProjectResourceNames(tsProject* project);
