#pragma once

// Edits the book's extra metadata elements, the ones written beside the Dublin Core elements, on
// a copy of the list; the opener takes the copy back after OK.

#include "project/EpProperties.h"

#include <wx/dialog.h>

class ebBasicInfo;
class wxCheckListBox;
class wxTextCtrl;

class ebCustomMetaDataDialog : public wxDialog
{
public:
    enum
    {
        ID_DIALOG = 10100,
        ID_LIST = 10101,
        ID_ADD,
        ID_REMOVE,
        ID_TAG_NAME,
        ID_VALUE,
        ID_EDIT
    };

    ebCustomMetaDataDialog() = default;
    ebCustomMetaDataDialog(const ebBasicInfo* info, const ebMetaDataElements& elements, wxWindow* parent,
                           wxWindowID id = ID_DIALOG, const wxString& caption = _("Custom Meta Data"),
                           const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                           long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    bool Create(const ebBasicInfo* info, const ebMetaDataElements& elements, wxWindow* parent,
                wxWindowID id = ID_DIALOG, const wxString& caption = _("Custom Meta Data"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    void CreateControls();

    const ebMetaDataElements& GetCustomMetadata() const { return m_elements; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    int GetSelection() const { return m_selection; }
    wxCheckListBox* GetList() const { return m_list; }
    wxTextCtrl* GetTagNameCtrl() const { return m_tagName; }
    wxTextCtrl* GetValueCtrl() const { return m_value; }

    void FillList(int selection = -1);
    void ShowElement(int index);
    // A new enabled element with one empty instance: shown as typed, its tag lower case with blanks
    // as "-". An empty name adds nothing.
    void AddElement(const wxString& name);
    void RemoveSelected();

    // Whether two lists hold equal elements in the same order.
    static bool SameElements(const ebMetaDataElements& one, const ebMetaDataElements& other);

private:
    void OnSelected(wxCommandEvent& event);
    void OnToggled(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnTagNameChanged(wxCommandEvent& event);
    void OnValueChanged(wxCommandEvent& event);
    void OnEdit(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnUpdateAdd(wxUpdateUIEvent& event);
    void OnUpdateSelectionControl(wxUpdateUIEvent& event);

    const ebBasicInfo* m_info = nullptr;
    ebMetaDataElements m_elements;
    wxCheckListBox* m_list = nullptr;
    wxTextCtrl* m_tagName = nullptr;
    wxTextCtrl* m_value = nullptr;
    int m_selection = -1;
    bool m_updating = false;
    bool m_readOnly = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(ebCustomMetaDataDialog);
};
