#pragma once

// Edits an outline style one level at a time: the paragraph style that makes a heading of the
// level and how its number is formed. The caller hands in a copy and takes it back after OK; the
// dialog never touches a project or a style sheet.

#include "richtextutils/wxRichTextOutlineStyle.h"

#include <wx/dialog.h>
#include <wx/richtext/richtextstyles.h>

class wxChoice;
class wxComboBox;
class wxSpinCtrl;
class wxSpinEvent;
class wxTextCtrl;
class wxUICustomization;

class wxRichTextOutlineStyleDialog : public wxDialog
{
public:
    enum
    {
        ID_OUTLINE_STYLE_DIALOG = 10000,
        ID_OUTLINE_STYLE_NAME = 10001,
        ID_OUTLINE_LEVEL = 10002,
        ID_OUTLINE_NUMBERING = 10003,
        ID_OUTLINE_PARAGRAPH_STYLE = 10004,
        ID_OUTLINE_CHARACTER_STYLE = 10005,
        ID_OUTLINE_SHOW_SUBLEVELS = 10006,
        ID_OUTLINE_SEPARATOR_BEFORE = 10007,
        ID_OUTLINE_SEPARATOR_AFTER = 10008,
        ID_OUTLINE_START_AT = 10009
    };

    wxRichTextOutlineStyleDialog();
    wxRichTextOutlineStyleDialog(wxWindow* parent, wxWindowID id = ID_OUTLINE_STYLE_DIALOG,
                                 const wxString& caption = _("Outline Style"),
                                 const wxPoint& pos = wxDefaultPosition,
                                 const wxSize& size = wxSize(267, 185),
                                 long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                              wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = ID_OUTLINE_STYLE_DIALOG,
                const wxString& caption = _("Outline Style"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // Stores the level shown and shows the other one (1-based).
    void ShowLevel(int level);
    int GetCurrentLevel() const { return m_currentLevel; }

    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }
    static void SetHelpId(int id) { sm_helpId = id; }
    static int GetHelpId() { return sm_helpId; }
    static bool ShowToolTips();

    // The numbering choice's items and the toolkit bullet styles they stand for, in order.
    static const wxArrayString& GetNumberingNames();
    static const std::vector<int>& GetNumberingCodes();

    wxTextCtrl* m_nameCtrl = nullptr;
    wxSpinCtrl* m_levelCtrl = nullptr;
    wxChoice* m_numberingCtrl = nullptr;
    wxComboBox* m_paragraphStyleCtrl = nullptr;
    wxComboBox* m_characterStyleCtrl = nullptr;
    wxSpinCtrl* m_showSublevelsCtrl = nullptr;
    wxTextCtrl* m_separatorBeforeCtrl = nullptr;
    wxTextCtrl* m_separatorAfterCtrl = nullptr;
    wxSpinCtrl* m_startAtCtrl = nullptr;

    // Set before Create; read back after OK.
    wxRichTextOutlineStyle m_outlineStyle;
    bool m_readOnly = false;
    // Set before Create: the source of the style names offered (none without a sheet).
    wxRichTextStyleSheet m_styleSheet;

private:
    void CreateControls();
    void OnLevelChanged(wxSpinEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnUpdateHelp(wxUpdateUIEvent& event);
    void OnUpdateEditable(wxUpdateUIEvent& event);
    void OnUpdateShowSublevels(wxUpdateUIEvent& event);

    int m_currentLevel = 1;
    wxRichTextOutlineStyleItem m_currentItem;

    static wxUICustomization* sm_uiCustomization;
    static int sm_helpId;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextOutlineStyleDialog);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxRichTextOutlineStyleDialog);
};
