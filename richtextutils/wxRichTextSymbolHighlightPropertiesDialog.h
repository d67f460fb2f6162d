#pragma once

// Edits one symbol highlight definition on a working copy: its name, symbol and replacement, the style
// painted over the symbol and the style of associated content, with a live preview. The caller reads the
// working copy after OK.

#include "richtextutils/wxRichTextSymbolHighlightManager.h"

#include <wx/dialog.h>

class wxButton;
class wxRichTextCtrl;
class wxTextCtrl;
class wxUICustomization;

class wxRichTextSymbolHighlightPropertiesDialog : public wxDialog
{
public:
    enum
    {
        ID_HIGHLIGHT_NAME = 1001,
        ID_HIGHLIGHT_REPLACEMENT = 1002,
        ID_HIGHLIGHT_SET_STYLE = 1003,
        ID_HIGHLIGHT_PREVIEW = 1004,
        ID_HIGHLIGHT_SYMBOL = 1005,
        ID_HIGHLIGHT_CHOOSE_SYMBOL = 1006,
        ID_HIGHLIGHT_CHOOSE_REPLACEMENT = 1007,
        ID_HIGHLIGHT_RESET_STYLE = 1008,
        ID_HIGHLIGHT_SET_CONTENT_STYLE = 1009,
        ID_HIGHLIGHT_RESET_CONTENT_STYLE = 1010,
        ID_HIGHLIGHT_PREVIEW_LABEL = 5105
    };
    // The formatting dialog's pages for the two styles.
    enum
    {
        HighlightStylePages = 258,
        ContentStylePages = 2
    };

    wxRichTextSymbolHighlightPropertiesDialog(const wxRichTextSymbolHighlightDefinition& definition,
                                              wxWindow* parent, wxWindowID id = wxID_ANY,
                                              const wxString& caption = _("Highlight Properties"),
                                              const wxPoint& pos = wxDefaultPosition,
                                              const wxSize& size = wxDefaultSize,
                                              long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    const wxRichTextSymbolHighlightDefinition& GetDefinition() const { return m_definition; }
    wxRichTextSymbolHighlightDefinition& GetDefinition() { return m_definition; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // Rebuilds the preview from the window's values.
    void UpdatePreview();
    // Enables the controls as the definition allows.
    void UpdateEnabling();

    wxTextCtrl* GetNameCtrl() const { return m_nameCtrl; }
    wxTextCtrl* GetSymbolCtrl() const { return m_symbolCtrl; }
    wxTextCtrl* GetReplacementCtrl() const { return m_replacementCtrl; }
    wxRichTextCtrl* GetPreviewCtrl() const { return m_previewCtrl; }

    // Class-wide, set by the application at start-up; the provider is not owned. Help is offered only
    // with a provider and a topic (-1: none).
    static void SetHelpInfo(wxUICustomization* provider, int topic)
    {
        sm_helpProvider = provider;
        sm_helpTopic = topic;
    }
    static wxUICustomization* GetHelpProvider() { return sm_helpProvider; }
    static int GetHelpTopic() { return sm_helpTopic; }

private:
    void CreateControls();
    void AddTooltip(wxWindow* window, const wxString& text);
    // Runs the toolkit's formatting dialog on the style with the pages given; true on OK.
    bool EditStyle(wxRichTextAttr& attributes, long pages);
    void ChooseSymbol(wxTextCtrl* text);

    void OnTextChanged(wxCommandEvent& event);
    void OnChooseSymbol(wxCommandEvent& event);
    void OnChooseReplacement(wxCommandEvent& event);
    void OnSetStyle(wxCommandEvent& event);
    void OnResetStyle(wxCommandEvent& event);
    void OnSetContentStyle(wxCommandEvent& event);
    void OnResetContentStyle(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);

    wxRichTextSymbolHighlightDefinition m_definition;
    // What the validators fill; copied to and from the working copy around every transfer.
    wxString m_name;
    wxString m_symbol;
    wxString m_replacement;

    wxTextCtrl* m_nameCtrl = nullptr;
    wxTextCtrl* m_symbolCtrl = nullptr;
    wxButton* m_symbolButton = nullptr;
    wxTextCtrl* m_replacementCtrl = nullptr;
    wxButton* m_replacementButton = nullptr;
    wxButton* m_setStyleButton = nullptr;
    wxButton* m_resetStyleButton = nullptr;
    wxButton* m_setContentStyleButton = nullptr;
    wxButton* m_resetContentStyleButton = nullptr;
    wxRichTextCtrl* m_previewCtrl = nullptr;
    // Keeps the text events of a transfer from rebuilding the preview half-way.
    bool m_updating = false;

    static wxUICustomization* sm_helpProvider;
    static int sm_helpTopic;

    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxRichTextSymbolHighlightPropertiesDialog);
};
