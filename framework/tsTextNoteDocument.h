#pragma once

// The framework's plain-text document: a title, a text and a font description. It is also the base
// of the rich-text documents, which keep their legacy content in the text and share the font fields.

#include "framework/tsDocument.h"

#include <wx/font.h>
#include <wx/string.h>

class tsTextNoteDocument : public tsDocument
{
public:
    explicit tsTextNoteDocument(const wxString& title = wxString());

    // The text as UTF-8 with every line feed written as carriage return and line feed; nothing else.
    bool WriteContent(wxOutputStream& stream) override;
    // The whole stream decoded (UTF-8 first, then the fallback encodings); false, leaving the text as
    // it was, when no encoding fits.
    bool ReadContent(wxInputStream& stream) override;
    bool UnloadContent() override;
    bool SaveProperties(wxVariantArray& properties) override;
    bool LoadProperty(const wxVariant& property) override;
    bool WriteHtmlBody(wxTextOutputStream& stream, wxObject* styleSheet, int flags) override;
    wxString GetArtFileName() const override;

    const wxString& GetText() const { return m_text; }
    void SetText(const wxString& text) { m_text = text; }
    const wxString& GetFaceName() const { return m_faceName; }
    void SetFaceName(const wxString& faceName) { m_faceName = faceName; }
    int GetPointSize() const { return m_pointSize; }
    void SetPointSize(int pointSize) { m_pointSize = pointSize; }
    int GetFontFamily() const { return m_fontFamily; }
    void SetFontFamily(int family) { m_fontFamily = family; }
    // Not stored; kept while the project is open so that the editor reopens where it was left.
    int GetCaretPosition() const { return m_caretPosition; }
    void SetCaretPosition(int position) { m_caretPosition = position; }

protected:
    wxString m_text;

private:
    wxString m_faceName;
    int m_pointSize;
    int m_fontFamily;
    int m_caretPosition;

    wxDECLARE_DYNAMIC_CLASS(tsTextNoteDocument);
};
