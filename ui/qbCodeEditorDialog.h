#pragma once

// Edits one piece of source text, HTML unless the opener names another language, in the code
// editor. The opener sets the language and text before showing the dialog and reads the text after OK.

#include <wx/dialog.h>

class wxCodeEditorCtrl;

class qbCodeEditorDialog : public wxDialog
{
public:
    qbCodeEditorDialog() = default;
    qbCodeEditorDialog(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = _("Code Editor"),
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                       long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxString& caption = _("Code Editor"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    // The text goes in as a fresh document: undo right after opening does nothing.
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    wxCodeEditorCtrl* GetEditor() const { return m_editor; }

    wxString m_language = wxS("HTML");
    wxString m_text;

private:
    void CreateControls();

    wxCodeEditorCtrl* m_editor = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbCodeEditorDialog);
    wxDECLARE_NO_COPY_CLASS(qbCodeEditorDialog);
};
