#pragma once

// Folder documents: documents that hold other documents. A thumbnail folder shows its children as
// pictures; a text folder also keeps a text of its own.

#include "framework/tsDocument.h"

class tsFolderDocument : public tsDocument
{
public:
    explicit tsFolderDocument(const wxString& title = wxString());

    bool AcceptsChildren() const override { return true; }
    // Nothing to load, save or prompt for: saving only clears the modified state.
    bool HasStoredContent() const override { return false; }
    // Keeps this folder's id while documents are being moved; else the project's next id.
    tsDocument* Clone(tsProject* project) override;
    // The title as a level-2 heading.
    bool WriteHtmlHeading(wxTextOutputStream& stream) override;
    // A folder's page body is its heading alone.
    bool WriteHtmlBody(wxTextOutputStream& stream, wxObject* styleSheet, int flags) override;
    wxString GetArtFileName() const override;

protected:
    // The id a copy of this document takes in the project.
    int IdForCopy(tsProject* project) const;

private:
    wxDECLARE_DYNAMIC_CLASS(tsFolderDocument);
};

class tsThumbnailFolderDocument : public tsFolderDocument
{
public:
    explicit tsThumbnailFolderDocument(const wxString& title = wxString());

    wxString GetArtFileName() const override;
    // The document base's attributes; the thumbnail settings live with the folder's own view.
    void CopyThumbnailFolderAttributes(const tsThumbnailFolderDocument& other);

private:
    wxDECLARE_DYNAMIC_CLASS(tsThumbnailFolderDocument);
};

class tsTextFolderDocument : public tsFolderDocument
{
public:
    explicit tsTextFolderDocument(const wxString& title = wxString());

    bool HasStoredContent() const override { return true; }
    // Loads the text first when it is not loaded.
    tsDocument* Clone(tsProject* project) override;
    // The text alone in UTF-8, with no count or end: it takes everything up to the stream's end.
    // In a snapshot, where other documents may follow, the property block carries the text's
    // byte count and reading stops there.
    bool WriteContent(wxOutputStream& stream) override;
    bool ReadContent(wxInputStream& stream) override;
    wxString GetArtFileName() const override;
    bool SaveProperties(wxVariantArray& properties) override;
    bool LoadProperty(const wxVariant& property) override;

    const wxString& GetText() const { return m_text; }
    void SetText(const wxString& text) { m_text = text; }
    const wxString& GetFaceName() const { return m_faceName; }
    int GetPointSize() const { return m_pointSize; }
    int GetFamily() const { return m_family; }

private:
    wxString m_text;
    wxString m_faceName;
    int m_pointSize;
    int m_family;
    // The byte count the snapshot's property block announced for the content; -1 when none did.
    long m_announcedLength = -1;

    wxDECLARE_DYNAMIC_CLASS(tsTextFolderDocument);
};
