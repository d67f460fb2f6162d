#pragma once

// The editor of the find-and-replace preset libraries: every library of every collection of its
// source, and for the selected one its presets and its exceptions, with the commands that add, edit,
// order, sort, delete, import and export them. Used as a preferences page, a project properties page
// and inside the preset manager dialog; it owns neither the source nor the libraries.

#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLists.h"

#include <wx/panel.h>

class wxListBox;
class wxNotebook;
class wxUICustomization;

// The manager's lists show the library the panel holds itself, not one found again by name.
class wxRichTextAdvancedFindPresetManagerListBox : public wxRichTextAdvancedFindPresetListBox
{
public:
    using wxRichTextAdvancedFindPresetListBox::wxRichTextAdvancedFindPresetListBox;

    void SetShownLibrary(wxRichTextAdvancedFindPresetLibrary* library) { m_library = library; }
    wxRichTextAdvancedFindPresetLibrary* GetLibrary() const override { return m_library; }

private:
    wxRichTextAdvancedFindPresetLibrary* m_library = nullptr;
};

class wxRichTextAdvancedFindPresetManagerExceptionListBox : public wxRichTextAdvancedFindExceptionListBox
{
public:
    using wxRichTextAdvancedFindExceptionListBox::wxRichTextAdvancedFindExceptionListBox;

    void SetShownLibrary(wxRichTextAdvancedFindPresetLibrary* library) { m_library = library; }
    wxRichTextAdvancedFindPresetLibrary* GetLibrary() const override { return m_library; }

private:
    wxRichTextAdvancedFindPresetLibrary* m_library = nullptr;
};

class wxRichTextAdvancedFindPresetManagerPanel : public wxPanel
{
public:
    enum
    {
        ID_PRESET_MANAGER_LIBRARIES = 20001,
        ID_PRESET_MANAGER_ADD_LIBRARY = 20002,
        ID_PRESET_MANAGER_DELETE_LIBRARY = 20003,
        ID_PRESET_MANAGER_RENAME_LIBRARY = 20004,
        ID_PRESET_MANAGER_IMPORT = 20005,
        ID_PRESET_MANAGER_EXPORT = 20006,
        ID_PRESET_MANAGER_PRESETS = 20009,
        ID_PRESET_MANAGER_ADD_PRESET = 20010,
        ID_PRESET_MANAGER_DELETE_PRESET = 20011,
        ID_PRESET_MANAGER_EDIT_PRESET = 20012,
        ID_PRESET_MANAGER_PRESET_UP = 20013,
        ID_PRESET_MANAGER_PRESET_DOWN = 20014,
        ID_PRESET_MANAGER_SORT_PRESETS = 20015,
        ID_PRESET_MANAGER_NOTEBOOK = 20016,
        ID_PRESET_MANAGER_PRESETS_PAGE = 20017,
        ID_PRESET_MANAGER_EXCEPTIONS_PAGE = 20018,
        ID_PRESET_MANAGER_EXCEPTIONS = 20019,
        ID_PRESET_MANAGER_ADD_EXCEPTION = 20020,
        ID_PRESET_MANAGER_DELETE_EXCEPTION = 20021,
        ID_PRESET_MANAGER_EDIT_EXCEPTION = 20022,
        ID_PRESET_MANAGER_SORT_EXCEPTIONS = 20023,
        ID_PRESET_MANAGER_CLEAR_EXCEPTIONS = 20024,
        ID_PRESET_MANAGER_CLEAR_PRESETS = 20025
    };

    wxRichTextAdvancedFindPresetManagerPanel() = default;
    wxRichTextAdvancedFindPresetManagerPanel(wxWindow* parent, wxWindowID id = wxID_ANY,
                                             const wxPoint& pos = wxDefaultPosition,
                                             const wxSize& size = wxDefaultSize,
                                             long style = wxTAB_TRAVERSAL | wxNO_BORDER);
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxNO_BORDER);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // Not owned; set before the first transfer.
    void SetSource(wxRichTextAdvancedFindPresetCollectionSource* source) { m_source = source; }
    wxRichTextAdvancedFindPresetCollectionSource* GetSource() const { return m_source; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool GetReadOnly() const { return m_readOnly; }
    // A double click on a preset then chooses it, ending the modal dialog around the panel.
    void SetSelectMode(bool selectMode) { m_selectMode = selectMode; }
    bool GetSelectMode() const { return m_selectMode; }
    bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }

    wxRichTextAdvancedFindPresetLibrary* GetCurrentLibrary() const { return m_library; }
    wxRichTextAdvancedFindPreset* GetSelectedPreset() const;
    // Lists the libraries again, selecting this one (else the first).
    void RefreshLibraries(wxRichTextAdvancedFindPresetLibrary* library = nullptr);
    bool IsCurrentCategoryReadOnly() const;

    wxListBox* GetLibraryList() const { return m_libraryList; }
    // Each preset as its description, in HTML rows.
    wxRichTextAdvancedFindPresetManagerListBox* GetPresetList() const { return m_presetList; }
    // Each exception as its preset and its text, in HTML rows.
    wxRichTextAdvancedFindPresetManagerExceptionListBox* GetExceptionList() const { return m_exceptionList; }
    wxNotebook* GetNotebook() const { return m_notebook; }

    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }
    static wxUICustomization* GetUICustomization() { return sm_uiCustomization; }
    // Used by the next refresh only: the entry with this label (case aside) is selected.
    static void SetLibraryToSelect(const wxString& label) { sm_libraryToSelect = label; }
    // Used by the next refresh only: the Exceptions page comes to the front.
    static void SetShowExceptionsPage(bool show) { sm_showExceptionsPage = show; }
    static bool ShowToolTips();

private:
    void CreateControls();
    void RefreshPresets(int select = wxNOT_FOUND);
    void RefreshExceptions(int select = wxNOT_FOUND);
    // The list shows the current library again, with the row selected and in view.
    void RefreshList(wxRichTextAdvancedFindPresetListBox* list, int select);
    // The collection and library of the selected entry; false when none is selected.
    bool SelectedPosition(int& collection, int& library) const;
    void SaveCurrentCategory();
    void Changed();
    bool Writable() const { return !m_readOnly && !IsCurrentCategoryReadOnly(); }
    bool Ask(const wxString& question) const;
    void EditPreset(wxRichTextAdvancedFindPreset* preset);
    void EditException(wxRichTextAdvancedFindException* exception);

    void OnLibrarySelected(wxCommandEvent& event);
    void OnAddLibrary(wxCommandEvent& event);
    void OnDeleteLibrary(wxCommandEvent& event);
    void OnRenameLibrary(wxCommandEvent& event);
    void OnImportLibraries(wxCommandEvent& event);
    void OnExportLibraries(wxCommandEvent& event);
    void OnAddPreset(wxCommandEvent& event);
    void OnEditPreset(wxCommandEvent& event);
    void OnPresetDoubleClick(wxCommandEvent& event);
    void OnDeletePreset(wxCommandEvent& event);
    void OnMovePreset(wxCommandEvent& event);
    void OnSortPresets(wxCommandEvent& event);
    void OnClearPresets(wxCommandEvent& event);
    void OnAddException(wxCommandEvent& event);
    void OnEditException(wxCommandEvent& event);
    void OnDeleteException(wxCommandEvent& event);
    void OnSortExceptions(wxCommandEvent& event);
    void OnClearExceptions(wxCommandEvent& event);
    void OnUpdate(wxUpdateUIEvent& event);

    wxListBox* m_libraryList = nullptr;
    wxNotebook* m_notebook = nullptr;
    wxRichTextAdvancedFindPresetManagerListBox* m_presetList = nullptr;
    wxRichTextAdvancedFindPresetManagerExceptionListBox* m_exceptionList = nullptr;
    wxRichTextAdvancedFindPresetLibrary* m_library = nullptr;
    wxRichTextAdvancedFindPresetCollectionSource* m_source = nullptr;
    bool m_readOnly = false;
    bool m_modified = false;
    bool m_updating = false;
    bool m_selectMode = false;

    static wxUICustomization* sm_uiCustomization;
    static wxString sm_libraryToSelect;
    static bool sm_showExceptionsPage;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextAdvancedFindPresetManagerPanel);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxRichTextAdvancedFindPresetManagerPanel);
};
