#pragma once

// The Metadata page of the project properties: the book's metadata (which goes into the books the
// project builds) on the Book tab, and on the Project tab the project's own notes about itself:
// twelve standard values, values the user names, and what is known of the project file. It works
// on the properties dialog's working copies only.

#include "richtextutils/wxPropertyEditorData.h"

#include <wx/panel.h>

class ebBasicInfo;
class ebBasicInfoPage;
class qbProject;
class wxNotebook;
class wxPropertyEditorCtrl;
class wxRichTextProperties;
class wxStaticText;
class wxTextCtrl;

// The Custom tab's grid model: one text row per custom value, each edit stored at once.
class qbCustomMetadataData : public wxPropertyEditorData
{
public:
    void SetMetadata(wxRichTextProperties* custom) { m_custom = custom; }
    void RefreshProperties();
    bool PropertyChanged(tlProperty* property, const wxVariant& oldValue, bool edited) override;

private:
    wxRichTextProperties* m_custom = nullptr;
};

class qbPropertiesDialogMetaDataPage2 : public wxPanel
{
public:
    enum
    {
        ID_BOOK_PAGE = 26800,
        ID_EDIT_CUSTOM_METADATA,
        ID_CLEAR_STANDARD,
        ID_CUSTOM_GRID,
        ID_DELETE_ITEM,
        ID_RENAME_ITEM,
        ID_CLEAR_ITEMS,
        ID_SHOW_FOLDER
    };

    qbPropertiesDialogMetaDataPage2() { Init(); }
    qbPropertiesDialogMetaDataPage2(ebBasicInfo* info, wxRichTextProperties* standard,
                                    wxRichTextProperties* custom, wxWindow* parent, wxWindowID id = wxID_ANY,
                                    const wxPoint& pos = wxDefaultPosition,
                                    const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void Init();
    bool Create(ebBasicInfo* info, wxRichTextProperties* standard, wxRichTextProperties* custom,
                wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    ebBasicInfoPage* GetBookPage() const { return m_bookPage; }
    wxNotebook* GetNotebook() const { return m_notebook; }
    wxPropertyEditorCtrl* GetCustomGrid() const { return m_customGrid; }
    // The General tab's field of that standard name, or null.
    wxTextCtrl* FindStandardField(const wxString& name) const;
    wxStaticText* GetSavedUsingLabel() const { return m_savedUsing; }
    wxStaticText* GetSavedOnLabel() const { return m_savedOn; }
    wxStaticText* GetFileSizeLabel() const { return m_fileSize; }
    wxTextCtrl* GetFileNameCtrl() const { return m_fileName; }

    // The steps of the buttons, with the name already asked for; false when refused or nothing done.
    bool AddCustomItem(const wxString& name);
    bool RenameCustomItem(const wxString& oldName, const wxString& newName);
    void EditCustomMetadata();

    // "Windows NT 10.0 (build 19041)" gives "Windows 10".
    static wxString MakeFriendlyOSDescription(const wxString& description);
    // "2021-12-12T10:20:30" in the locale's date and time; text that is no date as stored, "T"
    // replaced by a blank.
    static wxString GetDateDisplayValue(const wxString& stored);
    // The twelve standard names in the order a reset gives them.
    static const wxArrayString& GetStandardNames();

private:
    bool IsReadOnly() const;
    qbProject* GetProject() const;
    bool IsNameTaken(const wxString& name) const;
    void RefreshCustomGrid();

    void OnEditCustomMetadata(wxCommandEvent& event);
    void OnClearStandardMetadata(wxCommandEvent& event);
    void OnAddItem(wxCommandEvent& event);
    void OnDeleteItem(wxCommandEvent& event);
    void OnRenameItem(wxCommandEvent& event);
    void OnClearItems(wxCommandEvent& event);
    void OnShowFolder(wxCommandEvent& event);
    void OnUpdateWhenWritable(wxUpdateUIEvent& event);
    void OnUpdateItemSelected(wxUpdateUIEvent& event);

    ebBasicInfo* m_info = nullptr;
    wxRichTextProperties* m_standard = nullptr;
    wxRichTextProperties* m_custom = nullptr;
    qbCustomMetadataData m_customData;
    wxNotebook* m_notebook = nullptr;
    ebBasicInfoPage* m_bookPage = nullptr;
    wxPanel* m_generalPanel = nullptr;
    wxPropertyEditorCtrl* m_customGrid = nullptr;
    wxTextCtrl* m_fileName = nullptr;
    wxTextCtrl* m_folder = nullptr;
    wxTextCtrl* m_editingFile = nullptr;
    wxStaticText* m_savedUsing = nullptr;
    wxStaticText* m_savedOn = nullptr;
    wxStaticText* m_fileSize = nullptr;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbPropertiesDialogMetaDataPage2);
};
