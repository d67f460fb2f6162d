/*
 * Lets a user edit one preset through a window whose menu work is split off into an embedded
 * helper. A click on an add or clear button reaches a private handler of the dialog, which passes
 * the event on to the helper; the helper works with one menus object shared by the whole program.
 * The preset is held by value, so it can be filled in before the controls exist. The find-only
 * variant reuses the controls and data but keeps a help id, help handlers and event table of its
 * own.
 */
#pragma once

// Edits one find-and-replace preset: its texts, match switches, additional criteria and replacement
// options, and, unless in find-only mode, its name, message, details, level and whether it takes part
// in checking. The dialog works on its own copy; the caller copies a preset in before ShowModal and
// out after OK.

#include "richtextutils/wxRichTextAdvancedFindPreset.h"

#include <wx/dialog.h>
#include <wx/event.h>

class wxButton;
class wxCheckBox;
class wxChoice;
class wxComboBox;
class wxFlexGridSizer;
class wxRichTextStyleSheet;
class wxSizer;
class wxStaticText;
class wxTextCtrl;
class wxUICustomization;
class wxRichTextAdvancedFindPresetDialog;
class wxRichTextAdvancedFindPresetDialogHelper;

// The criteria menus and their summaries belong to the find dialog; the preset dialog reaches them
// through this, installed at start-up. Without it the Add buttons offer nothing and the summaries stay
// empty, while clearing still works.
class wxRichTextAdvancedFindCriteriaMenus
{
public:
    // Lets an implementation be destroyed through this interface. The helper stores a bare pointer
    // to it, so the object must stay alive as long as a dialog may still use it.
    virtual ~wxRichTextAdvancedFindCriteriaMenus() = default;
    // Pop up over the helper's dialog; a chosen command changes the helper's criteria and calls its
    // UpdateSummaries.
    virtual void ShowSearchCriteriaMenu(wxRichTextAdvancedFindPresetDialogHelper& helper) = 0;
    virtual void ShowReplaceOptionsMenu(wxRichTextAdvancedFindPresetDialogHelper& helper) = 0;
    // Takes the criteria as const: making a summary must not alter the preset it describes.
    virtual wxString GetSearchCriteriaSummary(const wxRichTextAdvancedFindPreset& criteria) const = 0;
    virtual wxString GetReplaceOptionsSummary(const wxRichTextAdvancedFindPreset& criteria) const = 0;
};

// Pushed first on the dialog so that the commands of the menus it pops up reach it.
class wxRichTextAdvancedFindPresetDialogHelper : public wxEvtHandler
{
public:
    // A back pointer, not ownership. The helper is itself a member of the dialog, so the pointer
    // cannot outlive its target when it names that dialog.
    void SetDialog(wxRichTextAdvancedFindPresetDialog* dialog) { m_dialog = dialog; }
    wxRichTextAdvancedFindPresetDialog* GetDialog() const { return m_dialog; }

    // The styles the menus offer; not owned, read only when a menu pops up.
    void SetStyleSheet(wxRichTextStyleSheet* styleSheet) { m_styleSheet = styleSheet; }
    wxRichTextStyleSheet* GetStyleSheet() const { return m_styleSheet; }

    // Hands out a modifiable preset although the method is const, because the menu commands change
    // the criteria through it.
    wxRichTextAdvancedFindPreset* GetCriteria() const;

    wxComboBox* GetFindCtrl() const;
    wxComboBox* GetReplaceCtrl() const;
    wxTextCtrl* GetSearchCriteriaCtrl() const;
    wxTextCtrl* GetReplaceOptionsCtrl() const;

    void UpdateSummaries();
    // These four are public and take the event because the dialog's own private handlers call them
    // with the event they received.
    void ShowSearchCriteriaMenu(wxCommandEvent& event);
    void ClearSearchCriteria(wxCommandEvent& event);
    void ShowReplaceOptionsMenu(wxCommandEvent& event);
    void ClearReplaceOptions(wxCommandEvent& event);

    // One object serves all helpers. It is not owned, so set this to null before destroying the
    // menus.
    static void SetCriteriaMenus(wxRichTextAdvancedFindCriteriaMenus* menus) { sm_menus = menus; }
    static wxRichTextAdvancedFindCriteriaMenus* GetCriteriaMenus() { return sm_menus; }

private:
    wxRichTextAdvancedFindPresetDialog* m_dialog = nullptr;
    wxRichTextStyleSheet* m_styleSheet = nullptr;
    static wxRichTextAdvancedFindCriteriaMenus* sm_menus;
};

// Can be built in two steps (default constructor, then Create) or in one with the second
// constructor.
class wxRichTextAdvancedFindPresetDialog : public wxDialog
{
public:
    // Each value is written out, so inserting an id does not shift the others. Ids must stay
    // distinct, because events are routed by them.
    enum
    {
        ID_FIND_PRESET_DIALOG = 10000,
        ID_FIND_PRESET_FIND = 10001,
        ID_FIND_PRESET_CRITERIA_LABEL = 10002,
        ID_FIND_PRESET_CRITERIA = 10003,
        ID_FIND_PRESET_REPLACE = 10004,
        ID_FIND_PRESET_OPTIONS_LABEL = 10005,
        ID_FIND_PRESET_OPTIONS = 10006,
        ID_FIND_PRESET_NAME = 10007,
        ID_FIND_PRESET_DETAILS = 10008,
        ID_FIND_PRESET_CASE = 10009,
        ID_FIND_PRESET_WHOLE_WORD = 10010,
        ID_FIND_PRESET_ADD_CRITERIA = 10011,
        ID_FIND_PRESET_ENABLED = 10012,
        ID_FIND_PRESET_CLEAR_CRITERIA = 10013,
        ID_FIND_PRESET_ADD_OPTIONS = 10014,
        ID_FIND_PRESET_MESSAGE = 10015,
        ID_FIND_PRESET_CLEAR_OPTIONS = 10016,
        ID_FIND_PRESET_LEVEL = 10017,
        // The last two ids stand apart from the run 10000 to 10017; a new id must clash with
        // neither group.
        ID_FIND_PRESET_REGEX = 10087,
        ID_FIND_PRESET_ACCENTS = 10088
    };

    wxRichTextAdvancedFindPresetDialog();
    wxRichTextAdvancedFindPresetDialog(wxWindow* parent, wxWindowID id = ID_FIND_PRESET_DIALOG,
                                       const wxString& caption = _("Find and Replace Preset Properties"),
                                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                                       long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX |
                                                    wxTAB_TRAVERSAL);
    // Members are destroyed before the wxDialog base, so a helper still on the window's handler
    // stack at that point would leave a dangling handler behind.
    ~wxRichTextAdvancedFindPresetDialog() override;

    // Needed after the default constructor. Its default arguments repeat those of the constructor,
    // so change both together.
    bool Create(wxWindow* parent, wxWindowID id = ID_FIND_PRESET_DIALOG,
                const wxString& caption = _("Find and Replace Preset Properties"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    // wxWidgets calls this while initialising the dialog for display. A preset changed through
    // GetPreset after that is not shown until this runs again.
    bool TransferDataToWindow() override;
    // Called by the standard OK handling, where a false result keeps the dialog open. Cancel does
    // not call it.
    bool TransferDataFromWindow() override;

    // Refers to a member of the dialog, so copy the preset out before the dialog is destroyed.
    wxRichTextAdvancedFindPreset& GetPreset() { return m_preset; }
    const wxRichTextAdvancedFindPreset& GetPreset() const { return m_preset; }
    wxRichTextAdvancedFindPresetDialogHelper& GetHelper() { return m_helper; }

    void SetShowAdvanced(bool show);
    bool GetShowAdvanced() const { return m_showAdvanced; }
    bool GetFindOnly() const { return m_findOnly; }

    static bool ShowToolTips();
    // Shared by all these dialogs, the find-only one included, and not owned.
    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }
    static wxUICustomization* GetUICustomization() { return sm_uiCustomization; }
    static void SetHelpId(int helpId) { sm_helpId = helpId; }
    static int GetHelpId() { return sm_helpId; }

    wxComboBox* GetFindCtrl() const { return m_findCtrl; }
    wxComboBox* GetReplaceCtrl() const { return m_replaceCtrl; }
    wxTextCtrl* GetSearchCriteriaCtrl() const { return m_criteriaCtrl; }
    wxTextCtrl* GetReplaceOptionsCtrl() const { return m_optionsCtrl; }

protected:
    // Only stores the flag and touches no control, so it must be set before the code that reads it
    // runs.
    void SetFindOnly(bool findOnly) { m_findOnly = findOnly; }
    void OnUpdateWholeWord(wxUpdateUIEvent& event);

private:
    void CreateControls();
    void OnAddCriteria(wxCommandEvent& event) { m_helper.ShowSearchCriteriaMenu(event); }
    void OnClearCriteria(wxCommandEvent& event) { m_helper.ClearSearchCriteria(event); }
    void OnAddOptions(wxCommandEvent& event) { m_helper.ShowReplaceOptionsMenu(event); }
    void OnClearOptions(wxCommandEvent& event) { m_helper.ClearReplaceOptions(event); }
    // The help handlers are not virtual. The derived class has its own event table, which
    // wxWidgets searches before this one.
    void OnHelp(wxCommandEvent& event);
    void OnUpdateHelp(wxUpdateUIEvent& event);

    wxRichTextAdvancedFindPreset m_preset;
    wxRichTextAdvancedFindPresetDialogHelper m_helper;
    bool m_showAdvanced = true;
    bool m_findOnly = false;

    // All control and sizer pointers are null until the controls are made. wxWidgets owns the
    // objects through the parent window and its sizers, so they must not be deleted here.
    wxSizer* m_topSizer = nullptr;
    wxStaticText* m_firstHeading = nullptr;
    wxFlexGridSizer* m_textGrid = nullptr;
    wxComboBox* m_findCtrl = nullptr;
    wxStaticText* m_replaceLabel = nullptr;
    wxComboBox* m_replaceCtrl = nullptr;
    wxFlexGridSizer* m_criteriaGrid = nullptr;
    wxStaticText* m_criteriaLabel = nullptr;
    wxStaticText* m_optionsLabel = nullptr;
    wxSizer* m_optionsRow = nullptr;
    wxTextCtrl* m_criteriaCtrl = nullptr;
    wxTextCtrl* m_optionsCtrl = nullptr;
    wxSizer* m_advancedSection = nullptr;
    wxTextCtrl* m_nameCtrl = nullptr;
    wxTextCtrl* m_messageCtrl = nullptr;
    wxTextCtrl* m_detailsCtrl = nullptr;
    wxChoice* m_levelCtrl = nullptr;
    wxCheckBox* m_enabledCtrl = nullptr;
    wxCheckBox* m_caseCtrl = nullptr;
    wxCheckBox* m_wholeWordCtrl = nullptr;
    wxCheckBox* m_accentsCtrl = nullptr;
    wxCheckBox* m_regExCtrl = nullptr;

    static wxUICustomization* sm_uiCustomization;
    static int sm_helpId;

    // Run-time creation by class name needs the default constructor above.
    wxDECLARE_DYNAMIC_CLASS(wxRichTextAdvancedFindPresetDialog);
    wxDECLARE_EVENT_TABLE();
    // A window cannot be copied, and a copied helper would still point at the first dialog.
    wxDECLARE_NO_COPY_CLASS(wxRichTextAdvancedFindPresetDialog);
};

// The same dialog for the current find criteria only: no replacement, no advanced properties.
class wxRichTextAdvancedFindModalDialog : public wxRichTextAdvancedFindPresetDialog
{
public:
    // Adds nothing to the base constructor; Create must follow before the dialog is shown.
    wxRichTextAdvancedFindModalDialog() = default;
    wxRichTextAdvancedFindModalDialog(wxWindow* parent, wxWindowID id = ID_FIND_PRESET_DIALOG,
                                      const wxString& caption = _("Find"), const wxPoint& pos = wxDefaultPosition,
                                      const wxSize& size = wxSize(267, 185),
                                      long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX |
                                                   wxTAB_TRAVERSAL);

    // Hides the base's Create rather than overriding it: called through a base reference, the base
    // version runs.
    bool Create(wxWindow* parent, wxWindowID id = ID_FIND_PRESET_DIALOG, const wxString& caption = _("Find"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);

    // Hides the base's SetHelpId and writes a separate variable, so setting one id leaves the
    // other as it was.
    static void SetHelpId(int helpId) { sm_modalHelpId = helpId; }
    static int GetHelpId() { return sm_modalHelpId; }

private:
    void OnHelp(wxCommandEvent& event);
    void OnUpdateHelp(wxUpdateUIEvent& event);

    static int sm_modalHelpId;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextAdvancedFindModalDialog);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxRichTextAdvancedFindModalDialog);
};
