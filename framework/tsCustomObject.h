#pragma once

// An object that a document kind keeps in the project's storage beside its content (the file of a
// file document, a lexicon's entries), stored as one row filed under its document.

#include <wx/object.h>
#include <wx/stream.h>
#include <wx/string.h>

class tsDocument;
class tsStorageContext;

class tsCustomObject : public wxObject
{
public:
    explicit tsCustomObject(tsDocument* document = nullptr) : m_document(document) {}

    // Each goes through the storage of the context's project; false without a project or storage.
    virtual bool LoadFromStorage(tsStorageContext& context);
    virtual bool SaveToStorage(tsStorageContext& context);
    virtual bool DeleteFromStorage(tsStorageContext& context);
    virtual bool ExistsInStorage(tsStorageContext& context);

    virtual bool WriteData(wxOutputStream& stream) = 0;
    virtual bool ReadData(wxInputStream& stream) = 0;
    virtual wxString GetObjectId() const = 0;
    virtual wxString GetDataType() const = 0;
    virtual wxString GetTitle() const = 0;
    virtual void SetModified(bool modified) = 0;
    virtual bool IsModified() const = 0;
    virtual void SetLoaded(bool loaded) = 0;
    virtual bool IsLoaded() const = 0;

    tsDocument* GetDocument() const { return m_document; }

private:
    tsDocument* m_document;

    wxDECLARE_ABSTRACT_CLASS(tsCustomObject);
};
