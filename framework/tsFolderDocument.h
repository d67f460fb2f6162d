#pragma once

// Folder documents: documents that hold other documents. A thumbnail folder shows its children as
// pictures; a text folder also keeps a text of its own.

#include "framework/tsDocument.h"

class tsFolderDocument : public tsDocument
{
public:
    explicit tsFolderDocument(const wxString& title = wxString());

    bool AcceptsChildren() const override { return true; }
    bool HasStoredContent() const override { return false; }
    bool WriteHtmlBody(wxTextOutputStream& stream, wxObject* styleSheet, int flags) override;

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
    // The text alone in UTF-8, with no count or end: it takes everything up to the stream's end.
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

    wxDECLARE_DYNAMIC_CLASS(tsTextFolderDocument);
};
