#pragma once

// Edits the appearance of a horizontal rule: style, alignment, width, height, border colour and, for a
// rule drawn as a box, its height and background colour, with an optional class and custom CSS. How much
// of it a book shows depends on the export format; the editor shows none of it.

#include "richtextutils/templates/wxRichTextHRuleInfo.h"

#include <wx/dialog.h>

class wxCheckBox;
class wxChoice;
class wxColourPickerCtrl;
class wxColourPickerEvent;
class wxTextCtrl;
class wxUICustomization;

class wxRichTextHRuleDialog : public wxDialog
{
public:
    enum
    {
        ID_HRULE_DIALOG = 10000,
        ID_HRULE_STYLE = 10001,
        ID_HRULE_ALIGNMENT = 10002,
        ID_HRULE_WIDTH = 10003,
        ID_HRULE_HEIGHT = 10004,
        ID_HRULE_COLOUR_CHECK = 10005,
        ID_HRULE_COLOUR = 10006,
        ID_HRULE_BOX_HEIGHT = 10007,
        ID_HRULE_BACKGROUND_CHECK = 10008,
        ID_HRULE_BACKGROUND = 10009,
        ID_HRULE_CLASS = 10010,
        ID_HRULE_CUSTOM_CSS = 10011
    };

    wxRichTextHRuleDialog() = default;
    wxRichTextHRuleDialog(wxWindow* parent, wxWindowID id = ID_HRULE_DIALOG,
                          const wxString& caption = _("Horizontal Rule Properties"),
                          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                          long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                       wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = ID_HRULE_DIALOG,
                const wxString& caption = _("Horizontal Rule Properties"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    void SetRuleInfo(const wxRichTextHRuleInfo& info) { m_ruleInfo = info; }
    const wxRichTextHRuleInfo& GetRuleInfo() const { return m_ruleInfo; }

    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }
    static wxUICustomization* GetUICustomization() { return sm_uiCustomization; }
    static void SetHelpId(int id) { sm_helpId = id; }
    static int GetHelpId() { return sm_helpId; }
    static bool ShowToolTips();

    wxChoice* m_styleCtrl = nullptr;
    wxChoice* m_alignmentCtrl = nullptr;
    wxTextCtrl* m_widthCtrl = nullptr;
    wxTextCtrl* m_heightCtrl = nullptr;
    wxCheckBox* m_colourCheckCtrl = nullptr;
    wxColourPickerCtrl* m_colourCtrl = nullptr;
    wxTextCtrl* m_boxHeightCtrl = nullptr;
    wxCheckBox* m_backgroundColourCheckCtrl = nullptr;
    wxColourPickerCtrl* m_backgroundColourCtrl = nullptr;
    wxTextCtrl* m_customCSSCtrl = nullptr;
    wxRichTextHRuleInfo m_ruleInfo;

private:
    void CreateControls();
    void OnHelp(wxCommandEvent& event);
    void OnUpdateHelp(wxUpdateUIEvent& event);
    void OnColourChanged(wxColourPickerEvent& event);
    void OnBackgroundColourChanged(wxColourPickerEvent& event);

    wxTextCtrl* m_classCtrl = nullptr;

    static wxUICustomization* sm_uiCustomization;
    static int sm_helpId;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextHRuleDialog);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxRichTextHRuleDialog);
};

// The dialog on a copy of the rule; true, with the rule changed, when it was confirmed.
bool EditHRuleInDialog(wxWindow* parent, wxRichTextHRuleInfo& rule);
