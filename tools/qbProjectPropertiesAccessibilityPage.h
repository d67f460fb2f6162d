#pragma once

// The Accessibility page of the project properties: the extra markup Epub 3 books get (figures
// and captions, sections from heading styles, phrase tags from character styles, the style
// mappings behind them) and the speech settings (overlays, narration highlighting, lexicons).
// It edits a copy of the settings and hands it back to the dialog's working copy on OK.

#include "project/qbAccessibilitySettings.h"

#include <wx/panel.h>

class wxComboBox;
class wxListCtrl;
class wxNotebook;

class qbProjectPropertiesAccessibilityPage : public wxPanel
{
public:
    enum
    {
        ID_NOTEBOOK = 26866,
        ID_MARKUP_PANEL = 26867,
        ID_USE_CAPTIONS = 26868,
        ID_CAPTION_STYLES_BEFORE = 26869,
        ID_CAPTION_STYLES_AFTER = 26870,
        ID_DESCRIPTION_AS_DETAILS = 26871,
        ID_AVOID_PAGE_BREAKS = 26872,
        ID_GENERATE_SECTIONS = 26873,
        ID_GENERATE_PHRASES = 26874,
        ID_MAPPINGS = 26875,
        ID_ADD_MAPPING = 26876,
        ID_EDIT_MAPPING = 26877,
        ID_DELETE_MAPPING = 26878,
        ID_RESET_MAPPINGS = 26879,
        ID_MAPPING_UP = 26880,
        ID_MAPPING_DOWN = 26881,
        ID_SPEECH_PANEL = 26882,
        ID_GENERATE_OVERLAYS = 26883,
        ID_NARRATION_STYLE = 26884,
        ID_LEXICONS = 26885,
        ID_ADD_LEXICON = 26886,
        ID_EDIT_LEXICON = 26887,
        ID_DELETE_LEXICON = 26888,
        ID_LEXICON_UP = 26889,
        ID_LEXICON_DOWN = 26890
    };

    qbProjectPropertiesAccessibilityPage() = default;
    qbProjectPropertiesAccessibilityPage(wxWindow* parent, wxWindowID id = wxID_ANY,
                                         const wxPoint& pos = wxDefaultPosition,
                                         const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();

    qbAccessibilitySettings& GetSettings() { return m_settings; }
    void SetSettings(const qbAccessibilitySettings& settings) { m_settings = settings; }
    wxListCtrl* GetMappingList() const { return m_mappingList; }
    wxListCtrl* GetLexiconList() const { return m_lexiconList; }
    wxComboBox* GetNarrationStyleCtrl() const { return m_narrationStyle; }

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    void UpdateMappingList();
    void UpdateLexiconList();

    // A new mapping (heading level 1) or the one on the row, through the mapping dialog with the
    // styles of the dialog's current sheet; false when nothing changed.
    bool AddMapping();
    bool EditMapping(long row);
    // The list steps of the buttons on the selected row; false when there is nothing to do.
    bool DeleteMapping(long row);
    bool MoveMapping(long row, int step);
    void ResetMappings();
    // A new reference (the book's language, "x-sampa") or the one on the row, through the lexicon
    // dialog; false when the user cancelled.
    bool AddLexicon();
    bool EditLexicon(long row);
    bool DeleteLexicon(long row);
    bool MoveLexicon(long row, int step);

    // What the Source column shows for a lexicon reference.
    static wxString LexiconSource(const qbEpubLexicon& lexicon);

private:
    bool IsReadOnly() const;
    static long SelectedRow(wxListCtrl* list);

    void OnAddMapping(wxCommandEvent& event);
    void OnEditMapping(wxCommandEvent& event);
    void OnDeleteMapping(wxCommandEvent& event);
    void OnResetMappings(wxCommandEvent& event);
    void OnMoveMapping(wxCommandEvent& event);
    void OnAddLexicon(wxCommandEvent& event);
    void OnEditLexicon(wxCommandEvent& event);
    void OnDeleteLexicon(wxCommandEvent& event);
    // The dialog on a copy of the reference, with the project's table and resource names.
    bool EditLexiconInDialog(qbEpubLexicon& lexicon);
    void OnMoveLexicon(wxCommandEvent& event);
    void OnUpdateWritable(wxUpdateUIEvent& event);
    void OnUpdateCaptionOption(wxUpdateUIEvent& event);
    void OnUpdateRowButton(wxUpdateUIEvent& event);

    qbAccessibilitySettings m_settings;
    wxNotebook* m_notebook = nullptr;
    wxListCtrl* m_mappingList = nullptr;
    wxListCtrl* m_lexiconList = nullptr;
    wxComboBox* m_narrationStyle = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbProjectPropertiesAccessibilityPage);
};
