/*
 * Declares a modal dialog that works on a public set of values. The caller fills m_values,
 * m_styleName, m_hasDropCaps and m_locked, shows the dialog, and reads m_values back according to
 * the code it ended with. Style names, customization and help id are static, so they are set once
 * for all instances. The control pointers are valid only after Create.
 */
#pragma once

// Sets, changes or removes the drop capitals (or small capitals) of the paragraphs being edited. The
// dialog only edits its values; the command that shows it applies them.

#include "richtextutils/wxRichTextDropCapsValues.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxSpinCtrl;
class wxTextCtrl;
class wxUICustomization;

class wxRichTextInsertDropCapsDialog : public wxDialog
{
public:
    // These ids tie the controls to the event table, so each must be unique within the dialog.
    // ID_REMOVE_DROP_CAPS serves as both a button id and a modal result, and must therefore differ
    // from wxID_OK and wxID_CANCEL as well.
    enum
    {
        ID_DROP_CAPS_DIALOG = 10000,
        // The code ShowModal ends with when the writer removes the drop capitals.
        ID_REMOVE_DROP_CAPS = 10001,
        ID_DROP_CAPS_MODE = 10002,
        ID_DROP_CAPS_LINES = 10003,
        ID_DROP_CAPS_CHARACTERS = 10004,
        ID_DROP_CAPS_WORDS_CHECK = 10005,
        ID_DROP_CAPS_WORDS = 10006,
        ID_DROP_CAPS_SPACE = 10007,
        ID_DROP_CAPS_CHARACTER_STYLE = 10008,
        ID_DROP_CAPS_INSERT_DEFAULTS = 10009,
        ID_DROP_CAPS_CSS = 10010
    };

    // Makes no window: Create must follow before any control is used. The dynamic class macro
    // needs this constructor.
    wxRichTextInsertDropCapsDialog() = default;
    wxRichTextInsertDropCapsDialog(wxWindow* parent, wxWindowID id = ID_DROP_CAPS_DIALOG,
                                   const wxString& caption = _("Drop Caps"),
                                   const wxPoint& pos = wxDefaultPosition,
                                   const wxSize& size = wxSize(267, 185),
                                   long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                                wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = ID_DROP_CAPS_DIALOG,
                const wxString& caption = _("Drop Caps"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    // The framework calls these two around showing and accepting the dialog; OnRemoveDropCaps also
    // calls the second itself.
    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    static void SetCharacterStyleNames(const wxArrayString& names) { sm_characterStyleNames = names; }
    static const wxArrayString& GetCharacterStyleNames() { return sm_characterStyleNames; }
    // The pointer is kept as given and is not deleted by the dialog, so the object must outlive
    // its use here. Null is allowed: tips then stay on and Help is greyed.
    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }
    static void SetHelpId(int id) { sm_helpId = id; }
    static bool ShowToolTips();

    // The controls are child windows and are destroyed with the dialog; these pointers do not own
    // them.
    wxChoice* m_modeCtrl = nullptr;
    wxSpinCtrl* m_linesCtrl = nullptr;
    wxCheckBox* m_wordsCheckCtrl = nullptr;
    wxSpinCtrl* m_wordsCtrl = nullptr;
    wxSpinCtrl* m_charactersCtrl = nullptr;
    wxTextCtrl* m_spaceCtrl = nullptr;
    wxComboBox* m_characterStyleCtrl = nullptr;
    wxTextCtrl* m_cssCtrl = nullptr;
    wxButton* m_removeButton = nullptr;

    // The validators point into this member, so it is changed in place, before the dialog is
    // shown.
    wxRichTextDropCapsValues m_values;
    // A named (not automatic) paragraph style the drop capitals come from: removal is refused while set.
    wxString m_styleName;
    // Decides whether the remove button is shown; read again each time values go to the window.
    bool m_hasDropCaps = false;
    // Greys the editing controls, the remove button among them.
    bool m_locked = false;

private:
    void CreateControls();
    void OnWordsCheck(wxCommandEvent& event);
    void OnInsertDefaults(wxCommandEvent& event);
    void OnRemoveDropCaps(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnUpdateHelp(wxUpdateUIEvent& event);
    void OnUpdateEditable(wxUpdateUIEvent& event);
    void OnUpdateLines(wxUpdateUIEvent& event);
    void OnUpdateCharacters(wxUpdateUIEvent& event);
    void OnUpdateWords(wxUpdateUIEvent& event);

    static wxArrayString sm_characterStyleNames;
    static wxUICustomization* sm_uiCustomization;
    static int sm_helpId;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextInsertDropCapsDialog);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxRichTextInsertDropCapsDialog);
};
