#pragma once

// The code editor's preferences: each language's font and options, the named text styles and the
// search options. Language options are edited in the live settings at once (the preferences
// dialog puts its copy back on Cancel); styles and search options are edited in copies that reach
// the live settings on OK, when every open code editor takes the change.

#include "ui/wxCodeEditorSettings.h"

#include <wx/bitmap.h>
#include <wx/icon.h>
#include <wx/panel.h>

class wxChoice;
class wxComboBox;
class wxFontSelectorCtrl;
class wxListBox;

class wxCodeEditorSettingsPanel : public wxPanel
{
public:
    enum
    {
        ID_LANGUAGE = 4201,
        ID_NOTEBOOK = 4202,
        ID_PREFERENCES_PAGE = 4203,
        ID_LANGUAGE_FONT = 4204,
        ID_SYNTAX_HIGHLIGHTING = 4205,
        ID_AUTO_INDENT = 4206,
        ID_WORD_WRAP = 4207,
        ID_SHOW_LINE_ENDINGS = 4208,
        ID_SHOW_WHITE_SPACE = 4209,
        ID_SHOW_LINE_NUMBERS = 4210,
        ID_USE_TABS = 4211,
        ID_TAB_SIZE = 4212,
        ID_INDENT_SIZE = 4213,
        ID_STYLES_PAGE = 4214,
        ID_STYLE_LIST = 4215,
        ID_PREVIEW_LABEL = 4216,
        ID_PREVIEW = 4217,
        ID_FOREGROUND_LABEL = 4218,
        ID_FOREGROUND = 4219,
        ID_CHOOSE_FOREGROUND = 4220,
        ID_BACKGROUND_LABEL = 4221,
        ID_BACKGROUND = 4222,
        ID_CHOOSE_BACKGROUND = 4223,
        ID_APPLY_DEFAULT_BACKGROUND = 4224,
        ID_RESTORE_DEFAULTS = 4225,
        ID_RESTORE_STYLE_DEFAULTS = 4226,
        ID_MATCH_CASE = 4227,
        ID_MATCH_WHOLE_WORDS = 4228,
        ID_MATCH_REGEX = 4229,
        ID_APPLY_DEFAULT_FONT = 4230
    };

    wxCodeEditorSettingsPanel() { Init(); }
    wxCodeEditorSettingsPanel(wxCodeEditorSettings* settings, wxWindow* parent, wxWindowID id = wxID_ANY,
                              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                              long style = wxTAB_TRAVERSAL)
    {
        Init();
        Create(settings, parent, id, pos, size, style);
    }

    bool Create(wxCodeEditorSettings* settings, wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                long style = wxTAB_TRAVERSAL);
    void CreateControls();

    // OK: the style copies and the search options go to the live settings when they differ, and
    // the open code editors are set up again when a style or a language option changed.
    bool TransferDataFromWindow() override;

    // Shows a working style on the Styles page, keeping what the page showed of the one before.
    void SelectStyle(int index);
    void SelectStyleByName(const wxString& name);
    // The language whose options the Preferences page edits; an unknown name changes nothing.
    void BindLanguage(const wxString& name);

    int GetCurrentStyle() const { return m_currentStyle; }
    const std::vector<wxCodeEditorStyle>& GetWorkingStyles() const { return m_workingStyles; }
    const wxCodeEditorGlobalEditorSettings& GetWorkingGlobalSettings() const { return m_globalSettings; }
    // The sample colours the preview shows for the current style.
    wxColour GetPreviewForeground() const;
    wxColour GetPreviewBackground() const;

    // The names both colour boxes offer, in their order.
    static wxArrayString ColourNames();

    static bool ShowToolTips() { return sm_showToolTips; }
    static void SetShowToolTips(bool show) { sm_showToolTips = show; }
    wxBitmap GetBitmapResource(const wxString&) { return wxNullBitmap; }
    wxIcon GetIconResource(const wxString&) { return wxNullIcon; }

    // The button handlers, public so that the tests can press them.
    void OnApplyDefaultBackground(wxCommandEvent& event);
    void OnApplyDefaultFont(wxCommandEvent& event);
    void OnRestoreDefaults(wxCommandEvent& event);
    void OnRestoreStyleDefaults(wxCommandEvent& event);

private:
    void Init();
    void FillLanguageChoice();
    void FillStyleList();
    void AddColourNames(wxComboBox* box);
    void ShowForegroundColour();
    void ReadForegroundColour();
    void ShowBackgroundColour();
    void ReadBackgroundColour();
    void UpdatePreview(bool repaint);
    void CommitCurrentStyle();
    int FindWorkingStyle(const wxString& name) const;
    void SetHelp(wxWindow* control, const wxString& help);
    void ChooseColour(bool foreground);

    void OnLanguageSelected(wxCommandEvent& event);
    void OnStyleSelected(wxCommandEvent& event);
    void OnForegroundColourChanged(wxCommandEvent& event);
    void OnBackgroundColourChanged(wxCommandEvent& event);
    void OnChooseForegroundColour(wxCommandEvent& event);
    void OnChooseBackgroundColour(wxCommandEvent& event);

    wxCodeEditorSettings* m_settings = nullptr;
    std::vector<wxCodeEditorStyle> m_workingStyles;
    wxCodeEditorGlobalEditorSettings m_globalSettings;
    std::vector<wxCodeEditorLanguage> m_languageSnapshot;
    int m_currentStyle = -1;
    wxFont m_workingFont;
    int m_languageFontFamily = wxFONTFAMILY_TELETYPE;
    bool m_updating = false;
    wxChoice* m_languageChoice = nullptr;
    wxFontSelectorCtrl* m_languageFontCtrl = nullptr;
    wxListBox* m_styleList = nullptr;
    wxFontSelectorCtrl* m_preview = nullptr;
    wxComboBox* m_foreground = nullptr;
    wxComboBox* m_background = nullptr;
    // The bound language's controls, in the order their validators are set.
    std::vector<wxWindow*> m_languageControls;

    static bool sm_showToolTips;

    wxDECLARE_DYNAMIC_CLASS(wxCodeEditorSettingsPanel);
    wxDECLARE_EVENT_TABLE();
};
