#pragma once

// Edits one list of HTML assets in place: the assets by name, the shown asset's keyword, tags,
// configurations, type and "Use this asset" flag, and its text in a code editor. As the project
// properties' Assets page it edits the dialog's working copy of the project's list; the section's
// HTML view uses it in document mode. Changes go straight into the attached list; the fields and
// the editor reach the asset when they are committed (another asset chosen, Add, or the
// owner's transfer from the window).

#include <wx/panel.h>

class qbAssetEditorCodeEditorCtrl;
class qbHtmlAssetFragments;
class wxButton;
class wxCheckBox;
class wxComboBox;
class wxListBox;
class wxStaticText;
class wxTextCtrl;
class wxUpdateUIEvent;

class qbAssetEditorPanel : public wxPanel
{
public:
    enum
    {
        ID_ASSET_LIST = 27401,
        ID_ADD = 27402,
        ID_DELETE = 27403,
        ID_RENAME = 27404,
        ID_KEYWORD = 27405,
        ID_TAGS = 27406,
        ID_TYPE = 27407,
        ID_IMPORT = 27408,
        ID_EXPORT = 27409,
        ID_RETURN = 27410,
        ID_EDITOR = 27411,
        ID_USE_ASSETS = 27412,
        ID_USE_THIS_ASSET = 27413,
        ID_CONFIGS = 27414
    };

    qbAssetEditorPanel() = default;
    qbAssetEditorPanel(bool documentMode, wxWindow* parent, wxWindowID id = wxID_ANY,
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                       long style = wxTAB_TRAVERSAL | wxNO_BORDER);

    bool Create(bool documentMode, wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER);

    // The owner sets the list and the read-only flag, then refreshes.
    void SetFragments(qbHtmlAssetFragments* fragments) { m_fragments = fragments; }
    qbHtmlAssetFragments* GetFragments() const { return m_fragments; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool IsReadOnly() const { return m_readOnly; }
    bool IsDocumentMode() const { return m_documentMode; }
    bool IsUpdating() const { return m_updating; }
    int GetCurrent() const { return m_current; }
    bool IsDirty() const { return m_dirty; }

    void RefreshPanel(bool focusEditor);
    void ClearDisplay();
    // Shows the asset at the index; anything out of range shows none.
    void ShowFragment(int index, bool focusEditor);
    void StoreFragment(int index);
    void CommitChanges();
    void FillList(bool focusEditor);
    void UpdateInfoText();

    bool TransferDataToWindow() override { return true; }
    bool TransferDataFromWindow() override;

    virtual wxString GetFileWildcard() const;
    static wxString GetLanguageForType(const wxString& type);
    // The type an imported file's extension gives; empty when it names none.
    static wxString GetTypeForFile(const wxString& path);

    // The parts of Import and Export that follow the choice of a file. Import replaces the shown
    // asset's text and type; a file that is no text or too large to be an asset is refused with a
    // message, the asset left alone. False when nothing was imported or written.
    bool ImportFromFile(const wxString& path);
    bool ExportToFile(const wxString& path);

    // The code editor told the panel of a change the user made.
    void NoteEditorChanged();

    void OnAddAsset(wxCommandEvent& event);
    void OnDeleteAsset(wxCommandEvent& event);
    void OnRenameAsset(wxCommandEvent& event);
    void OnImportAsset(wxCommandEvent& event);
    void OnExportAsset(wxCommandEvent& event);

    wxListBox* GetAssetList() const { return m_list; }
    wxCheckBox* GetUseAssetsCheckBox() const { return m_useAssets; }
    wxCheckBox* GetUseThisAssetCheckBox() const { return m_useThisAsset; }
    wxTextCtrl* GetKeywordCtrl() const { return m_keyword; }
    wxTextCtrl* GetTagsCtrl() const { return m_tags; }
    wxTextCtrl* GetConfigsCtrl() const { return m_configs; }
    wxComboBox* GetTypeCtrl() const { return m_type; }
    wxStaticText* GetInfoText() const { return m_info; }
    qbAssetEditorCodeEditorCtrl* GetEditor() const { return m_editor; }
    wxButton* GetReturnButton() const { return m_returnButton; }

    // Whether the control with this id may be used now, as the update-interface events have it.
    bool IsControlEnabled(int id) const;

private:
    void CreateControls();
    void SetControlHelp(wxWindow* window, const wxString& help);
    // The type choice offers the five kinds, and a stored type outside them (or none) while it is
    // shown.
    void ShowType(const wxString& type);
    bool HasSelection() const;

    void OnSelect(wxCommandEvent& event);
    void OnUseAssets(wxCommandEvent& event);
    void OnUseThisAsset(wxCommandEvent& event);
    void OnFieldChanged(wxCommandEvent& event);
    void OnTypeChosen(wxCommandEvent& event);
    void OnReturn(wxCommandEvent& event);
    void OnUpdateUI(wxUpdateUIEvent& event);

    qbHtmlAssetFragments* m_fragments = nullptr;
    bool m_updating = false;
    int m_current = -1;
    bool m_dirty = false;
    bool m_documentMode = true;
    bool m_readOnly = false;

    wxCheckBox* m_useAssets = nullptr;
    wxButton* m_returnButton = nullptr;
    wxListBox* m_list = nullptr;
    wxTextCtrl* m_keyword = nullptr;
    wxTextCtrl* m_tags = nullptr;
    wxTextCtrl* m_configs = nullptr;
    wxComboBox* m_type = nullptr;
    wxCheckBox* m_useThisAsset = nullptr;
    wxStaticText* m_info = nullptr;
    qbAssetEditorCodeEditorCtrl* m_editor = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbAssetEditorPanel);
    wxDECLARE_NO_COPY_CLASS(qbAssetEditorPanel);
};
