#pragma once

// The program's source-text editor: a styled text control that colours the language its file name
// names (HTML, CSS, XML, JavaScript), with line numbers and no undo history for text loaded into it.

#include <wx/stc/stc.h>

class wxCodeEditorSettings;

class wxCodeEditorCtrl : public wxStyledTextCtrl
{
public:
    wxCodeEditorCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                     const wxSize& size = wxDefaultSize, long style = 0);
    ~wxCodeEditorCtrl() override;

    // The language follows the name: a bare language name ("HTML") or a file name whose extension
    // names one. With `applySettings` the colours and margins are set up again for it.
    void SetFileName(const wxString& fileName, bool applySettings);
    const wxString& GetFileName() const { return m_fileName; }

    // The language of the settings the control shows (a name such as "C++" or "Default"); with
    // `apply` and settings, the control is set up for it.
    bool SetLanguage(const wxString& language, bool apply);
    const wxString& GetLanguage() const { return m_language; }
    // The settings this control applies; none here, so a plain editor keeps its own colours.
    virtual wxCodeEditorSettings* GetEditorSettings() { return nullptr; }
    // Lexer, keywords, fonts, colours, wrapping, tabs and margins for the control's language; false
    // when the settings lack it (the common settings are applied all the same).
    bool ApplySettings(const wxCodeEditorSettings& settings);
    // Every open editor that shows these settings takes them again at once; the others keep
    // their own look.
    static void ApplySettingsToAll(const wxCodeEditorSettings& settings);
    // A fresh document: the text, the caret at its start and nothing to undo.
    void LoadText(const wxString& text);
    wxString GetAllText() const { return GetText(); }
    // The horizontal scroll range widened to the longest line, and never below `minimum` pixels.
    void UpdateScrollWidth(int minimum = 800);

private:
    void ApplyLanguage();

    wxString m_fileName;
    wxString m_language;
};
