#pragma once

// The OpenDocument text writer: the state that object templates read while they produce their fragments.

#include <wx/richtext/richtextbuffer.h>

class wxRichTextODTHandler : public wxRichTextFileHandler
{
public:
    wxRichTextODTHandler(const wxString& name = "ODT", const wxString& extension = "odt", int type = 6);

    // The bookmark range the writer opened for the paragraph being written and has not yet closed; "" when
    // none is open.
    const wxString& GetOpenBookmarkName() const { return m_openBookmarkName; }
    void SetOpenBookmarkName(const wxString& name) { m_openBookmarkName = name; }

protected:
    // Whole documents are written by the book builders on top of this state.
    bool DoLoadFile(wxRichTextBuffer* buffer, wxInputStream& stream) override;
    bool DoSaveFile(wxRichTextBuffer* buffer, wxOutputStream& stream) override;

private:
    wxString m_openBookmarkName;

    wxDECLARE_CLASS(wxRichTextODTHandler);
};
