#pragma once

// Edits one metadata element in full: its instances (several authors are several instances of
// one element), the attributes of the selected instance, and a preview of the markup the package
// writer makes of it. The dialog works on its own copy; the opener takes it back after OK.

#include "project/EpProperties.h"
#include "richtextutils/wxPropertyEditorData.h"
#include "ui/wxScrollingDialog.h"

class ebBasicInfo;
class ebElementEditorDialog;
class ebElementTemplate;
class wxListBox;
class wxSizer;
class wxPropertyEditorCtrl;
class wxTextCtrl;

// The attribute grid's model: changes rebuild the preview, and attributes with template choices
// are picked from a list that shows each value's meaning.
class ebAttributeData : public wxPropertyEditorData
{
public:
    explicit ebAttributeData(ebElementEditorDialog* dialog = nullptr) : m_dialog(dialog) {}

    bool PropertyChanged(tlProperty* property, const wxVariant& oldValue, bool edited) override;
    bool HasValueEditor(tlProperty* property) override;
    bool EditPropertyValue(wxWindow* parent, tlProperty* property, const wxVariant& current,
                           wxVariant& result) override;

private:
    const ebElementTemplate* FindTemplate() const;

    ebElementEditorDialog* m_dialog;
};

class ebElementEditorDialog : public wxScrollingDialog
{
public:
    enum
    {
        ID_DIALOG = 22600,
        ID_INSTANCES = 22601,
        ID_ADD_INSTANCE,
        ID_DELETE_INSTANCE,
        ID_ATTRIBUTES,
        ID_ADD_ATTRIBUTE,
        ID_DELETE_ATTRIBUTE,
        ID_PREVIEW,
        ID_COPY_THIS,
        // One command per attribute set offered when adding an instance.
        ID_ADD_FROM_SET_FIRST,
        ID_ADD_FROM_SET_LAST = ID_ADD_FROM_SET_FIRST + 59
    };

    ebElementEditorDialog();
    ebElementEditorDialog(const ebBasicInfo* info, const ebMetaDataElement& element, wxWindow* parent,
                          wxWindowID id = ID_DIALOG, const wxString& caption = _("Element"),
                          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                          long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool Create(const ebBasicInfo* info, const ebMetaDataElement& element, wxWindow* parent,
                wxWindowID id = ID_DIALOG, const wxString& caption = _("Element"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(400, 300),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    void CreateControls();

    const ebMetaDataElement& GetElement() const { return m_element; }
    ebMetaDataElement& GetElement() { return m_element; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool IsReadOnly() const { return m_readOnly; }
    int GetSelection() const { return m_selection; }
    ebAttributeData& GetAttributeData() { return m_attributeData; }
    wxListBox* GetInstanceList() const { return m_instanceList; }
    wxPropertyEditorCtrl* GetAttributeGrid() const { return m_attributeGrid; }
    wxTextCtrl* GetPreviewCtrl() const { return m_preview; }

    // The element's template in the registry, or null.
    const ebElementTemplate* FindTemplate() const;

    void FillInstanceList();
    void SelectInstance(int index);
    void ShowInstance();
    // The grid's properties become the selected instance's attributes, names and texts only.
    void StoreInstance();
    wxString MakePreview();
    void UpdatePreview();
    // Appends a copy of the selected instance (an empty one without a selection).
    void AddCopyOfInstance();
    // Appends an instance made from the template's attribute set of that position.
    void AddInstanceFromSet(int setIndex);
    // The attribute, empty, unless the name is empty or already used; false when refused.
    bool AddAttribute(const wxString& name);

    bool TransferDataFromWindow() override;

private:
    void AppendInstance(const EpProperties& instance);
    wxSizer* MakeAddDeleteRow(wxWindowID addId, const wxString& addHelp, wxWindowID deleteId,
                              const wxString& deleteHelp);

    void OnInstanceSelected(wxCommandEvent& event);
    void OnAddInstance(wxCommandEvent& event);
    void OnCopyThis(wxCommandEvent& event);
    void OnAddFromSet(wxCommandEvent& event);
    void OnDeleteInstance(wxCommandEvent& event);
    void OnAddAttribute(wxCommandEvent& event);
    void OnDeleteAttribute(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnUpdateAddInstance(wxUpdateUIEvent& event);
    void OnUpdateDeleteInstance(wxUpdateUIEvent& event);
    void OnUpdateAddAttribute(wxUpdateUIEvent& event);
    void OnUpdateDeleteAttribute(wxUpdateUIEvent& event);

    ebMetaDataElement m_element;
    const ebBasicInfo* m_info = nullptr;
    ebAttributeData m_attributeData;
    wxListBox* m_instanceList = nullptr;
    wxPropertyEditorCtrl* m_attributeGrid = nullptr;
    wxTextCtrl* m_preview = nullptr;
    int m_selection = -1;
    bool m_updating = false;
    bool m_readOnly = false;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(ebElementEditorDialog);
};

// Whether controls get tool tips: as the application's switch says, always when none is installed.
bool ebShowToolTips();
// Help text always, tool tip as the switch says.
void ebSetControlHelp(wxWindow* window, const wxString& help);
// Fits the dialog to its controls, no smaller than the size asked for, and centres it.
void ebFitDialog(wxWindow* dialog, const wxSize& size);
// OK, Cancel and Help in the platform's order, each with its help text.
wxSizer* ebMakeDialogButtons(wxWindow* dialog, const wxString& okHelp, const wxString& cancelHelp,
                             const wxString& helpHelp);
