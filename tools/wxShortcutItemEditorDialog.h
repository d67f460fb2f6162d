#pragma once

// The editor of one shortcut: its primary and secondary keys with their modifiers, and for a symbol
// shortcut its name, symbol and font. It works on a copy; OK refuses a key another shortcut uses
// and a primary key without a modifier (F1 to F12 excepted), and in symbol mode an empty or taken
// name.

#include "richtextutils/wxShortcuts.h"

#include <wx/dialog.h>
#include <wx/font.h>

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxSizer;
class wxStaticText;
class wxStdDialogButtonSizerEx;
class wxTextCtrl;
class wxUICustomization;
class wxShortcutManager;

// Why the edited shortcut cannot be taken, as message and caption; false when it can. The list
// searched for clashes is the manager's; without a manager everything is accepted. The shortcut
// itself is recognised by its category and its name, edited or initial.
bool FindShortcutEditProblem(const wxShortcutManager* manager, const wxShortcut& edited,
                             const wxString& initialName, bool symbolMode, wxString& message,
                             wxString& caption);

class wxShortcutItemEditorDialog : public wxDialog
{
public:
    enum
    {
        ID_SHORTCUT_ITEM_EDITOR = 11100,
        ID_PRIMARY = 11101,
        ID_PRIMARY_SHIFT = 11102,
        ID_PRIMARY_CTRL = 11103,
        ID_PRIMARY_ALT = 11104,
        ID_PRIMARY_KEY = 11105,
        ID_SECONDARY = 11106,
        ID_SECONDARY_SHIFT = 11107,
        ID_SECONDARY_CTRL = 11108,
        ID_SECONDARY_ALT = 11109,
        ID_SECONDARY_KEY = 11110,
        ID_NAME = 11113,
        ID_SYMBOL = 11114,
        ID_INSERT_SYMBOL = 11115,
        ID_FAVOURITE = 11116
    };

    wxShortcutItemEditorDialog() { Init(); }
    wxShortcutItemEditorDialog(wxWindow* parent, wxWindowID id = ID_SHORTCUT_ITEM_EDITOR,
                               const wxString& caption = _("Edit Shortcut"),
                               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                               long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                            wxTAB_TRAVERSAL)
    {
        Init();
        Create(parent, id, caption, pos, size, style);
    }

    bool Create(wxWindow* parent, wxWindowID id = ID_SHORTCUT_ITEM_EDITOR,
                const wxString& caption = _("Edit Shortcut"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    static bool ShowToolTips();
    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }
    static void SetHelpId(int id) { sm_helpId = id; }

    // Filled by the opener before Create (its name becomes the initial name), read back after OK.
    wxShortcut m_shortcut;
    wxShortcutManager* m_shortcutManager = nullptr;
    bool m_symbolMode = false;
    bool m_hideTitle = false;
    wxString m_initialName;

    wxStaticText* m_titleCtrl = nullptr;
    wxCheckBox* m_primaryCtrl = nullptr;
    wxCheckBox* m_primaryShiftCtrl = nullptr;
    wxCheckBox* m_primaryCtrlCtrl = nullptr;
    wxCheckBox* m_primaryAltCtrl = nullptr;
    wxComboBox* m_primaryKeyCtrl = nullptr;
    wxCheckBox* m_secondaryCtrl = nullptr;
    wxCheckBox* m_secondaryShiftCtrl = nullptr;
    wxCheckBox* m_secondaryCtrlCtrl = nullptr;
    wxCheckBox* m_secondaryAltCtrl = nullptr;
    wxComboBox* m_secondaryKeyCtrl = nullptr;
    wxTextCtrl* m_nameCtrl = nullptr;
    wxTextCtrl* m_symbolCtrl = nullptr;
    wxCheckBox* m_favouriteCtrl = nullptr;

private:
    void Init();
    void CreateControls();
    void KeyToControls(const wxShortcutKey& key, wxCheckBox* enabled, wxCheckBox* shift, wxCheckBox* ctrl,
                       wxCheckBox* alt, wxComboBox* list);
    void KeyFromControls(wxShortcutKey& key, wxCheckBox* enabled, wxCheckBox* shift, wxCheckBox* ctrl,
                         wxCheckBox* alt, wxComboBox* list) const;
    void SetSymbolFont(const wxString& faceName);

    void OnPrimaryUpdate(wxUpdateUIEvent& event);
    void OnSecondaryUpdate(wxUpdateUIEvent& event);
    void OnNameUpdate(wxUpdateUIEvent& event);
    void OnInsertSymbolClick(wxCommandEvent& event);
    void OnOkClick(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);

    wxShortcutKeyNames m_keyNames;
    wxSizer* m_nameSection = nullptr;
    wxFont m_normalSymbolFont;

    static wxUICustomization* sm_uiCustomization;
    static int sm_helpId;

    wxDECLARE_DYNAMIC_CLASS(wxShortcutItemEditorDialog);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxShortcutItemEditorDialog);
};
