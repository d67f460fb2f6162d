#pragma once

// Edits a list of caption sequence definitions: each category's label, numbering, restart level,
// separators and the styles of its caption, figure and optional box, with a sample caption. The
// caller hands in a copy and takes it back after OK.

#include "richtextutils/wxRichTextLineNumberingSettings.h"

#include <wx/dialog.h>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxListBox;
class wxStaticText;
class wxTextCtrl;
class wxUICustomization;

class wxRichTextSequencesEditorDialog : public wxDialog
{
public:
    enum
    {
        ID_SEQUENCES_DIALOG = 10000,
        ID_SEQUENCES_LIST = 10001,
        ID_SEQUENCES_ADD = 10002,
        ID_SEQUENCES_DELETE = 10003,
        ID_SEQUENCES_NUMBERING = 10004,
        ID_SEQUENCES_RESTART = 10005,
        ID_SEQUENCES_LABEL_SEPARATOR = 10006,
        ID_SEQUENCES_LEVEL_SEPARATOR = 10007,
        ID_SEQUENCES_SHOW_LEVEL = 10008,
        ID_SEQUENCES_LABEL = 10009,
        ID_SEQUENCES_SAMPLE = 10010,
        ID_SEQUENCES_POSITION = 10011,
        ID_SEQUENCES_CAPTION_STYLE = 10012,
        ID_SEQUENCES_FIGURE_STYLE = 10013,
        ID_SEQUENCES_FIGURE_BOX_STYLE = 10014,
        ID_SEQUENCES_INSERT_BOX = 10015,
        ID_SEQUENCES_BOX_STYLE = 10016,
        ID_SEQUENCES_BOX_PARAGRAPH_STYLE = 10017
    };

    wxRichTextSequencesEditorDialog() = default;
    wxRichTextSequencesEditorDialog(wxWindow* parent, wxWindowID id = ID_SEQUENCES_DIALOG,
                                    const wxString& caption = _("Sequences"),
                                    const wxPoint& pos = wxDefaultPosition,
                                    const wxSize& size = wxSize(267, 185),
                                    long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                                 wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = ID_SEQUENCES_DIALOG,
                const wxString& caption = _("Sequences"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // Stores the controls into the definition shown and shows the one at the index (-1: none).
    void SelectSequence(int index);
    void RefreshSequenceList(int selection);
    void UpdateSample(int index);
    int GetCurrentIndex() const { return m_currentIndex; }

    // Each answers what went wrong for the user, empty when it worked (an empty name does
    // nothing, silently).
    wxString AddSequence(const wxString& name);
    // Removes the definition shown, without asking.
    bool DeleteShownSequence();

    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }
    static void SetHelpId(int id) { sm_helpId = id; }
    static bool ShowToolTips();

    wxListBox* m_listCtrl = nullptr;
    wxButton* m_addCtrl = nullptr;
    wxButton* m_deleteCtrl = nullptr;
    wxChoice* m_numberingCtrl = nullptr;
    wxChoice* m_restartCtrl = nullptr;
    wxTextCtrl* m_labelSeparatorCtrl = nullptr;
    wxTextCtrl* m_levelSeparatorCtrl = nullptr;
    wxCheckBox* m_showLevelCtrl = nullptr;
    wxTextCtrl* m_labelCtrl = nullptr;
    wxStaticText* m_sampleCtrl = nullptr;
    wxChoice* m_positionCtrl = nullptr;
    wxComboBox* m_captionStyleCtrl = nullptr;
    wxComboBox* m_figureStyleCtrl = nullptr;
    wxComboBox* m_figureBoxStyleCtrl = nullptr;
    wxCheckBox* m_insertBoxCtrl = nullptr;
    wxComboBox* m_boxStyleCtrl = nullptr;
    wxComboBox* m_boxParagraphStyleCtrl = nullptr;

    // Set before Create; read back after OK.
    wxRichTextSequenceDefinitionList m_sequences;
    bool m_readOnly = false;
    // In: the definition to show first (any letter case; empty: the first). Out: the one shown at OK.
    wxString m_sequenceName;
    wxArrayString m_paragraphStyleNames;
    wxArrayString m_boxStyleNames;

private:
    void CreateControls();
    void OnSequenceSelected(wxCommandEvent& event);
    void OnAddSequence(wxCommandEvent& event);
    void OnDeleteSequence(wxCommandEvent& event);
    void OnNumberingStyleSelected(wxCommandEvent& event);
    void OnTextChanged(wxCommandEvent& event);
    void OnShowLevelClicked(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnUpdateHelp(wxUpdateUIEvent& event);
    void OnUpdateAdd(wxUpdateUIEvent& event);
    void OnUpdateShown(wxUpdateUIEvent& event);
    void OnUpdateBoxStyles(wxUpdateUIEvent& event);

    bool m_ignoreChanges = false;
    int m_currentIndex = -1;

    static wxUICustomization* sm_uiCustomization;
    static int sm_helpId;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextSequencesEditorDialog);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxRichTextSequencesEditorDialog);
};
