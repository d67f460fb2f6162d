#pragma once

// A text file the author wants placed unchanged in the books: a style sheet, a script, an XHTML
// page, SVG, SMIL, a PLS lexicon, VTT captions. The document keeps the text, the editor's
// insertion point and how builds use the file, all in one record stream of the project.

#include "framework/tsDocument.h"
#include "framework/tsDocumentTemplate.h"

#include <wx/arrstr.h>
#include <wx/cmdproc.h>
#include <wx/string.h>

#include <memory>

class qbCodeEditorDocumentProperties
{
public:
    bool operator==(const qbCodeEditorDocumentProperties& other) const;
    bool operator!=(const qbCodeEditorDocumentProperties& other) const { return !(*this == other); }

    wxString m_type;
    // Relative to the book's folder, folders separated by "/".
    wxString m_fileName;
    // Empty: "utf-8" when the file is written.
    wxString m_encoding;
    // Comma-separated configuration names; empty for every configuration.
    wxString m_configurations;
    // Kept only while the properties are edited; never stored.
    wxString m_title;
    bool m_enabled = true;
    bool m_scripted = false;
    bool m_usesMathML = false;
    bool m_usesSVG = false;
    bool m_usesRemoteResources = false;
    bool m_showInTOC = false;
    bool m_showInNavMap = false;
    bool m_includeInSpine = false;
    wxString m_guideType;
    wxString m_tags;
};

// Creation data of a document read from a file.
class qbCodeEditorDocumentData : public tsDocumentData
{
public:
    explicit qbCodeEditorDocumentData(const wxString& filePath = wxString()) : m_filePath(filePath) {}

    wxString m_filePath;
    qbCodeEditorDocumentProperties m_properties;

private:
    wxDECLARE_DYNAMIC_CLASS(qbCodeEditorDocumentData);
};

class qbCodeEditorDocument : public tsDocument
{
public:
    explicit qbCodeEditorDocument(const wxString& title = wxString());
    ~qbCodeEditorDocument() override;

    // With a qbCodeEditorDocumentData: the file it names is read in; false for an empty path, a
    // missing file or a folder.
    bool InitialiseNew(int flags, wxObject* data) override;
    bool OnNewDocument(wxWindow* parent, int flags, wxObject* data) override;
    bool WriteContent(wxOutputStream& stream) override;
    // Never fails: other records are skipped and missing ones keep their values.
    bool ReadContent(wxInputStream& stream) override;
    // The text goes; the properties and insertion point stay.
    bool UnloadContent() override;
    tsDocument* Clone(tsProject* project) override;
    wxCommandProcessor* GetCommandProcessor() const override { return m_commandProcessor.get(); }
    bool WriteHtmlBody(wxTextOutputStream& stream, wxObject* styleSheet, int flags) override;
    wxString GetIconFileName() const { return wxT("Resources/codeeditor.png"); }

    // Reads the text file (its type and file name from the path when they are empty; the title
    // follows the file name). False when it cannot be read.
    bool ImportFile(const wxString& path);
    // The text in the document's encoding ("utf-8" when it has none), asking to try again while
    // it cannot be written.
    bool ExportFile(const wxString& path);
    // The text, loaded first when needed.
    const wxString& GetText();
    wxString GetMimeType() const;
    // The framework attributes, properties, text and insertion point; id, parent, project and
    // undo history stay.
    void Copy(const qbCodeEditorDocument& other);

    void SetText(const wxString& text) { m_text = text; }
    void SetType(const wxString& type) { m_properties.m_type = type; }
    void SetFileName(const wxString& fileName) { m_properties.m_fileName = fileName; }
    void SetProperties(const qbCodeEditorDocumentProperties& properties) { m_properties = properties; }
    const wxString& GetType() const { return m_properties.m_type; }
    const wxString& GetFileName() const { return m_properties.m_fileName; }
    const wxString& GetEncoding() const { return m_properties.m_encoding; }
    qbCodeEditorDocumentProperties& GetProperties() { return m_properties; }
    const qbCodeEditorDocumentProperties& GetProperties() const { return m_properties; }
    int GetInsertionPoint() const { return m_insertionPoint; }
    void SetInsertionPoint(int position) { m_insertionPoint = position; }

private:
    qbCodeEditorDocumentProperties m_properties;
    wxString m_text;
    int m_insertionPoint = 0;
    std::unique_ptr<wxCommandProcessor> m_commandProcessor;

    wxDECLARE_DYNAMIC_CLASS(qbCodeEditorDocument);
};

// The kind's template: made from clipboard text too.
class qbCodeEditorDocumentTemplate : public tsDocumentTemplate
{
public:
    qbCodeEditorDocumentTemplate();

    tsDocument* CreateDocumentFromClipboard(tsDocument* target) override;
    bool CanCreateFromClipboard(tsDocument* target) override;
    // The document a clipboard text gives: titled by its first line, holding all of it.
    tsDocument* CreateDocumentFromText(const wxString& text);

private:
    wxDECLARE_CLASS(qbCodeEditorDocumentTemplate);
};

// The eight types offered in type lists, in their order.
wxArrayString GetCodeDocumentTypes();
// The name of the code editor's language settings for the type.
wxString GetCodeEditorLanguage(const wxString& type);
// The type a file's extension gives; "XHTML" for any extension not listed, and for none.
wxString GetCodeTypeFromFileName(const wxString& path);
// The code file dialogs' wildcard; the default filter index (All Files) when asked.
wxString GetCodeFileWildcard(int* defaultFilterIndex = nullptr);
// The file's lines, each followed by "\n", read in its declared or marked encoding (which then
// replaces the given one), else in the given one. False, leaving the text alone, when it cannot
// be opened or read in that encoding.
bool LoadTextFileWithEncoding(const wxString& path, wxString& text, wxString& encoding);
// Through the retrying writer, without a parent window.
bool SaveTextFileInEncoding(const wxString& path, const wxString& text, const wxString& encoding);

// Installs the code kind's template factory, so that the project type registers it.
void InstallCodeEditorDocumentType();
