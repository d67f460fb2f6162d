#pragma once

// A font file kept in the project's Resources folder so that books built from the project can
// embed it, with what a style sheet needs to know of it: its family, weight and style.

#include "framework/tsFileDocument.h"

#include <wx/cmdproc.h>

#include <memory>

class qbFontDocumentProperties : public tsFileDocumentProperties
{
public:
    qbFontDocumentProperties() { Init(); }
    qbFontDocumentProperties(const qbFontDocumentProperties& other) : tsFileDocumentProperties(other)
    {
        CopyFont(other);
    }
    qbFontDocumentProperties& operator=(const qbFontDocumentProperties& other)
    {
        Copy(other);
        return *this;
    }

    void Init();
    void Copy(const qbFontDocumentProperties& other);
    bool operator==(const qbFontDocumentProperties& other) const;
    bool operator!=(const qbFontDocumentProperties& other) const { return !(*this == other); }

    bool GetEmbed() const { return m_embed; }
    void SetEmbed(bool embed) { m_embed = embed; }
    const wxString& GetFamily() const { return m_family; }
    void SetFamily(const wxString& family) { m_family = family; }
    const wxString& GetWeight() const { return m_weight; }
    void SetWeight(const wxString& weight) { m_weight = weight; }
    const wxString& GetStyle() const { return m_style; }
    void SetStyle(const wxString& style) { m_style = style; }

private:
    void CopyFont(const qbFontDocumentProperties& other);

    bool m_embed = true;
    wxString m_family;
    wxString m_weight;
    wxString m_style;
};

class qbFontDocument : public tsMediaObjectDocument
{
public:
    // The description is not used by font documents.
    explicit qbFontDocument(const wxString& title = wxString(), const wxString& description = wxString());
    ~qbFontDocument() override;

    bool InitialiseNew(int flags, wxObject* data) override;
    // Asks for the font file: a new font document always starts from one.
    bool OnNewDocument(wxWindow* parent, int flags, wxObject* data) override;
    // Nothing at all is written for a project open read-only.
    bool WriteContent(wxOutputStream& stream) override;
    bool ReadContent(wxInputStream& stream) override;
    // A copy with its own stored bytes (or its own temporary file when this one is detached).
    tsDocument* Clone(tsProject* project) override;
    // A copy that carries its bytes in a temporary file.
    tsDocument* Duplicate(tsProject* project);
    wxCommandProcessor* GetCommandProcessor() const override { return m_commandProcessor.get(); }
    wxString GetIconFileName() const { return wxT("Resources/font.png"); }
    // "fonts/" and the file's name; the family, weight, style and embedding are left as they are.
    bool ImportFile(const wxString& path) override;
    wxString GetMimeTypeForFile(const wxString& path) const override;
    void GetMimeTypeChoices(wxArrayString& choices) const override;
    qbFontDocumentProperties& GetProperties() override { return m_fontProperties; }
    const qbFontDocumentProperties& GetProperties() const { return m_fontProperties; }
    void SetProperties(const qbFontDocumentProperties& properties) { m_fontProperties.Copy(properties); }
    virtual wxString GetFileWildcard() const;

private:
    // The file name without folder and extension becomes the family, and the title.
    void TakeNamesFrom(const wxString& path);
    qbFontDocument* MakeCopy(tsProject* project);

    qbFontDocumentProperties m_fontProperties;
    std::unique_ptr<wxCommandProcessor> m_commandProcessor;

    wxDECLARE_DYNAMIC_CLASS(qbFontDocument);
};

// Installs the font kind's template factory, so that the project type registers it.
void InstallFontDocumentType();
