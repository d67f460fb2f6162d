#pragma once

// The rich-text library's modeless find and replace window: what to find and what to put in its
// place with their drop-down histories, the match switches and the criteria added from the menus,
// the presets pane, an editor pane for the content of an object a match lies in (a note), and the
// busy state of a long run with its Stop button. It searches nothing itself: Find, Replace and
// Replace All end in hooks that the program fills in.

#include "richtextutils/wxRichTextAdvancedFindDialogHelper.h"
#include "richtextutils/wxRichTextAdvancedFindPreset.h"

#include <wx/dialog.h>
#include <wx/weakref.h>

class wxBoxSizer;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxImageCache;
class wxRichTextAdvancedFindDialog;
class wxRichTextAdvancedFindPresetCollectionSource;
class wxRichTextAdvancedFindPresetLibrary;
class wxRichTextAdvancedFindPresetLibraryChoice;
class wxRichTextAdvancedFindPresetListBox;
class wxRichTextCtrlEx;
class wxStaticText;
class wxTextCtrl;
class wxUICustomization;

// What the program adds to every find dialog: its own symbol picker in place of the toolkit's.
class wxRichTextAdvancedFindDialogCustomizations
{
public:
    virtual ~wxRichTextAdvancedFindDialogCustomizations() = default;

    virtual bool HasSymbolPicker() const { return false; }
    // True, with the chosen symbol and the face it came from, when the writer chose one; the
    // initial symbol and face come in the same two strings.
    virtual bool ShowSymbolPicker(wxWindow* parent, wxString& symbol, wxString& fontName,
                                  const wxString& normalTextFont);
};

// The criteria menus of the find dialog, answering from its criteria record and fields.
class wxRichTextAdvancedFindDialogHelper : public wxRichTextAdvancedFindDialogHelperBase
{
public:
    void SetDialog(wxRichTextAdvancedFindDialog* dialog);
    wxRichTextAdvancedFindDialog* GetDialog() const { return m_dialog; }

    wxRichTextAdvancedFindPreset* GetCriteria() override;
    wxTextEntry* GetFindTextCtrl() override;
    wxTextEntry* GetReplaceTextCtrl() override;
    wxTextCtrl* GetFindDescriptionCtrl() override;
    wxTextCtrl* GetReplaceDescriptionCtrl() override;

private:
    wxRichTextAdvancedFindDialog* m_dialog = nullptr;
};

class wxRichTextAdvancedFindDialog : public wxDialog
{
public:
    enum
    {
        ID_FIND_TEXT = 10001,
        ID_FIND_DESCRIPTION = 10003,
        ID_REPLACE_TEXT = 10004,
        ID_REPLACE_DESCRIPTION = 10006,
        ID_MORE = 10008,
        ID_MATCH_CASE = 10009,
        ID_WHOLE_WORDS = 10010,
        ID_ADD_FIND_CRITERIA = 10011,
        ID_OPTIONS = 10012,
        ID_CLEAR_FIND_CRITERIA = 10013,
        ID_ADD_REPLACE_CRITERIA = 10014,
        ID_PRESET_LIST = 10015,
        ID_CLEAR_REPLACE_CRITERIA = 10016,
        ID_LIBRARY_CHOICE = 10017,
        ID_REGULAR_EXPRESSIONS = 10087,
        ID_ACCENTS = 10088,
        ID_SHOW_PRESETS = 11000,
        ID_MANAGE_PRESETS = 11001,
        ID_SAVE_TO_PRESET = 11002,
        ID_GO_TO_START = 11003,
        ID_FURTHER_OPTIONS = 11004,
        ID_PRESET_DETAILS = 11050,
        ID_PRESET_APPLY = 11051,
        ID_PRESET_FIND = 11052,
        ID_PRESET_FIND_FROM_START = 11053,
        ID_PRESET_EDIT = 11054,
        ID_PRESET_REPLACE_ALL = 11055,
        ID_PRESET_REPLACE_ALL_FROM_START = 11056
    };

    wxRichTextAdvancedFindDialog() { Init(); }
    wxRichTextAdvancedFindDialog(wxWindow* parent, wxWindowID id, const wxString& title,
                                 const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                 long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    ~wxRichTextAdvancedFindDialog() override;

    void Init();
    bool Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize,
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    // The hooks and the commands that end in them. FindNext, Replace and ReplaceAll first read the
    // controls into the criteria; an expression that does not compile stops them there.
    virtual bool FindNext();
    virtual bool CanFind() const;
    virtual bool Replace();
    virtual bool ReplaceAll();
    virtual bool DoFind(wxRichTextAdvancedFindPreset&) { return false; }
    virtual bool DoReplace(wxRichTextAdvancedFindPreset&) { return false; }
    virtual bool DoReplaceAll(wxRichTextAdvancedFindPreset&) { return false; }
    virtual void ShowFurtherOptions(wxRichTextAdvancedFindPreset&) {}
    virtual bool HasFurtherOptions() const { return false; }
    virtual bool ManagePresets();
    virtual bool ApplyPreset(const wxRichTextAdvancedFindPreset& preset, bool findNow);
    virtual bool ReplaceAllWithPreset(const wxRichTextAdvancedFindPreset& preset);
    virtual bool GoToStart() { return false; }
    // The editor window of the object editor pane; the caller's dialog owns it.
    virtual wxWindow* CreateObjectEditor();
    // "Save to Preset" and "Edit" of the presets pane (the program's, which knows where presets go).
    virtual bool SaveToPreset() { return false; }
    virtual bool EditPreset() { return false; }

    bool TransferDataToWindow() override;
    // The texts and switches into the criteria, as they are.
    bool TransferDataFromWindow() override;

    // A long run: the Close button reads "Stop" and only asks the run to stop.
    bool BeginBusy();
    bool EndBusy();
    bool IsBusy() const { return m_busy; }
    void RequestStop() { m_stopRequested = true; }
    bool IsStopRequested() const { return m_stopRequested; }

    void Expand(bool expand);
    void SetExpanded(bool expanded) { m_expanded = expanded; }
    bool IsExpanded() const { return m_expanded; }
    void ShowPresets(bool show);
    void SetPresetsShown(bool shown) { m_presetsShown = shown; }
    bool ArePresetsShown() const { return m_presetsShown; }
    void ShowOptionsButton(bool show);

    void SetFindText(const wxString& text);
    wxString GetFindText() const;
    void SetReplaceText(const wxString& text);
    wxString GetReplaceText() const;

    // The switches and texts into the criteria, prepared for matching; false when the expression
    // does not compile.
    bool UpdateCriteriaFromControls(bool forReplacing);
    void UpdateControlsFromCriteria();
    void UpdateCriteriaDescriptions();
    void RefreshPresetList();
    wxRichTextAdvancedFindPresetLibrary* GetCurrentLibrary() const;
    void SetStyleSheet(wxRichTextStyleSheet* sheet) { m_helper.SetStyleSheet(sheet); }
    // The dialog owns the source.
    void SetPresetCollectionSource(wxRichTextAdvancedFindPresetCollectionSource* source);
    wxRichTextAdvancedFindPresetCollectionSource* GetPresetCollectionSource() const { return m_source; }
    void SetCriteria(const wxRichTextAdvancedFindPreset& criteria) { m_criteria.AssignCriteria(criteria); }
    wxRichTextAdvancedFindPreset& GetCriteria() { return m_criteria; }
    wxRichTextAdvancedFindDialogHelper& GetCriteriaHelper() { return m_helper; }

    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool IsReadOnly() const { return m_readOnly; }
    void SetObjectKey(const wxString& key) { m_objectKey = key; }
    const wxString& GetObjectKey() const { return m_objectKey; }
    void SetObjectContext(wxWindow* context) { m_objectContext = context; }
    wxWindow* GetObjectContext() const { return m_objectContext; }
    void SetEditorImageCache(wxImageCache* cache) { m_editorImageCache = cache; }
    wxImageCache* GetEditorImageCache() const { return m_editorImageCache; }

    void ShowObjectEditor(bool show);
    bool IsObjectEditorShown() const;
    wxWindow* GetObjectEditor() const { return m_objectEditor; }
    // The control of the default object editor, null for any other.
    wxRichTextCtrlEx* GetObjectEditorCtrl() const;
    void SetObjectEditorLabel(const wxString& label);
    // The default editor loaded with the content of the object (a note), laid out with the sheet;
    // false without that editor or an object.
    bool LoadObjectEditor(wxRichTextObject* object, wxRichTextStyleSheet* sheet);
    // The default editor's text copied into the box; false without that editor.
    bool StoreObjectEditor(wxRichTextParagraphLayoutBox& box) const;

    // The first line says what a command did; the second is emptied when a search begins.
    void SetStatusLine(const wxString& text);
    wxString GetStatusLine() const;
    void SetSecondStatusLine(const wxString& text);

    wxComboBox* GetFindTextCtrl() const { return m_findText; }
    wxComboBox* GetReplaceTextCtrl() const { return m_replaceText; }
    wxTextCtrl* GetFindDescriptionCtrl() const { return m_findDescription; }
    wxTextCtrl* GetReplaceDescriptionCtrl() const { return m_replaceDescription; }
    wxRichTextAdvancedFindPresetListBox* GetPresetList() const { return m_presetList; }
    wxRichTextAdvancedFindPresetLibraryChoice* GetLibraryChoice() const { return m_libraryChoice; }
    // The popup menus as they are shown; the caller owns them.
    wxMenu* MakeOptionsMenu() const;
    wxMenu* MakePresetContextMenu() const;

    // The size last seen with the object editor pane open, shared by every dialog.
    static wxSize GetRememberedSize() { return sm_rememberedSize; }
    static void SetRememberedSize(const wxSize& size) { sm_rememberedSize = size; }
    static void SetHelpId(int id) { sm_helpId = id; }
    static int GetHelpId() { return sm_helpId; }
    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }
    static wxUICustomization* GetUICustomization() { return sm_uiCustomization; }
    static bool ShowToolTips();
    // The dialogs own it; a new one replaces (and deletes) the one before unless it is the same.
    static void SetCustomizations(wxRichTextAdvancedFindDialogCustomizations* customizations);
    static wxRichTextAdvancedFindDialogCustomizations* GetCustomizations();

protected:
    void CreateControls();
    // Room for the program's own controls under the buttons.
    virtual void CreateExtraControls(wxBoxSizer*) {}
    wxRichTextAdvancedFindPreset* SelectedPreset() const;
    void ResizeToFit(const wxSize& wanted, bool keepFitHeight);
    // The text's place in the field's list, following the history.
    void AddToFindList(const wxString& text);
    void AddToReplaceList(const wxString& text);

    void OnCloseButton(wxCommandEvent& event);
    void OnCloseWindow(wxCloseEvent& event);
    void OnPresetContextMenu(wxContextMenuEvent& event);
    void OnPresetCommand(wxCommandEvent& event);

    wxRichTextAdvancedFindDialogHelper m_helper;
    wxRichTextAdvancedFindPreset m_criteria;
    bool m_updating = false;
    bool m_readOnly = false;
    bool m_expanded = false;
    bool m_presetsShown = false;
    bool m_optionsButtonShown = false;
    bool m_busy = false;
    bool m_stopRequested = false;
    wxWeakRef<wxWindow> m_focusBeforeBusy;
    wxString m_objectKey;
    wxWindow* m_objectEditor = nullptr;
    wxWindow* m_objectContext = nullptr;
    wxImageCache* m_editorImageCache = nullptr;
    wxRichTextAdvancedFindPresetCollectionSource* m_source = nullptr;

    wxBoxSizer* m_mainColumn = nullptr;
    wxComboBox* m_findText = nullptr;
    wxComboBox* m_replaceText = nullptr;
    wxButton* m_optionsButton = nullptr;
    wxStaticText* m_statusLine = nullptr;
    wxStaticText* m_secondStatusLine = nullptr;
    wxButton* m_moreButton = nullptr;
    wxButton* m_closeButton = nullptr;
    wxWindow* m_optionsSection = nullptr;
    wxCheckBox* m_matchCase = nullptr;
    wxCheckBox* m_wholeWords = nullptr;
    wxCheckBox* m_accents = nullptr;
    wxCheckBox* m_regEx = nullptr;
    wxTextCtrl* m_findDescription = nullptr;
    wxTextCtrl* m_replaceDescription = nullptr;
    wxWindow* m_objectPane = nullptr;
    wxStaticText* m_objectLabel = nullptr;
    wxWindow* m_presetsPane = nullptr;
    wxRichTextAdvancedFindPresetLibraryChoice* m_libraryChoice = nullptr;
    wxRichTextAdvancedFindPresetListBox* m_presetList = nullptr;

    static wxSize sm_rememberedSize;
    static int sm_helpId;
    static wxUICustomization* sm_uiCustomization;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextAdvancedFindDialog);
    wxDECLARE_NO_COPY_CLASS(wxRichTextAdvancedFindDialog);
};
