#pragma once

// The program's source-text editor: a styled text control that colours the language its file name
// names (HTML, CSS, XML, JavaScript), with line numbers and no undo history for text loaded into it.

#include <wx/stc/stc.h>

class wxCodeEditorCtrl : public wxStyledTextCtrl
{
public:
    wxCodeEditorCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = 0);

    // The language follows the name: a bare language name ("HTML") or a file name whose extension
    // names one. With `applySettings` the colours and margins are set up again for it.
    void SetFileName(const wxString& fileName, bool applySettings);
    const wxString& GetFileName() const { return m_fileName; }
    // A fresh document: the text, the caret at its start and nothing to undo.
    void LoadText(const wxString& text);
    wxString GetAllText() const { return GetText(); }
    // The horizontal scroll range widened to the longest line, and never below `minimum` pixels.
    void UpdateScrollWidth(int minimum = 800);

private:
    void ApplyLanguage();

    wxString m_fileName;
};
