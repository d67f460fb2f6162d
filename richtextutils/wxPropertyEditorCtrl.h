#pragma once

// The property sheet every options page uses: a property grid showing the properties of a data
// model, writing each change straight back into them and telling the model and the window
// around. The control never owns its model: the owner keeps it alive while it is attached.

#include "richtextutils/wxPropertyEditorData.h"

#include <wx/panel.h>
#include <wx/propgrid/editors.h>
#include <wx/propgrid/propgrid.h>

#include <vector>

#define wxPROPERTY_EDITOR_CATEGORISED 0x10
// No margin with expand buttons; with the categorised bit, categories in order of first appearance.
#define wxPROPERTY_EDITOR_COMPACT 0x20

class wxPropertyGridEx : public wxPropertyGrid
{
public:
    wxPropertyGridEx() = default;
    wxPropertyGridEx(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                     const wxString& name)
    {
        Create(parent, id, pos, size, style, name);
    }
    // Dark colour schemes get grey captions, lines and margin.
    bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                const wxString& name);

    wxDECLARE_DYNAMIC_CLASS(wxPropertyGridEx);
};

// A combo box with a browse button beside it, for choice rows that also have a value editor.
class wxPGComboBoxAndButtonEditor : public wxPGComboBoxEditor
{
public:
    wxString GetName() const override { return "ComboBoxAndButton"; }
    wxPGWindowList CreateControls(wxPropertyGrid* grid, wxPGProperty* property, const wxPoint& pos,
                                  const wxSize& size) const override;

    wxDECLARE_DYNAMIC_CLASS(wxPGComboBoxAndButtonEditor);
};

// Registers the editor with the grid once per run and answers it.
wxPGEditor* RegisterComboBoxAndButtonEditor();

class wxPropertyEditorCtrlEvent : public wxNotifyEvent
{
public:
    explicit wxPropertyEditorCtrlEvent(wxEventType type = wxEVT_NULL, int id = 0) : wxNotifyEvent(type, id) {}
    wxPropertyEditorCtrlEvent(const wxPropertyEditorCtrlEvent& other) = default;
    wxEvent* Clone() const override { return new wxPropertyEditorCtrlEvent(*this); }

    tlProperty* GetProperty() const { return m_property; }
    void SetProperty(tlProperty* property) { m_property = property; }
    const wxString& GetPropertyName() const { return m_propertyName; }
    void SetPropertyName(const wxString& name) { m_propertyName = name; }

private:
    tlProperty* m_property = nullptr;
    wxString m_propertyName;

    wxDECLARE_DYNAMIC_CLASS_NO_ASSIGN(wxPropertyEditorCtrlEvent);
};

wxDECLARE_EVENT(wxEVT_COMMAND_PROPERTY_EDITOR_CHANGED, wxPropertyEditorCtrlEvent);
wxDECLARE_EVENT(wxEVT_COMMAND_PROPERTY_EDITOR_SELECTED, wxPropertyEditorCtrlEvent);

class wxPropertyEditorCtrl : public wxPanel
{
public:
    wxPropertyEditorCtrl() { Init(); }
    wxPropertyEditorCtrl(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxBORDER_NONE)
    {
        Init();
        Create(parent, id, pos, size, style);
    }

    void Init();
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxBORDER_NONE);
    void CreateControls();

    wxPropertyGridEx* GetPropertyGrid() const { return m_grid; }
    wxPropertyEditorData* GetData() const { return m_data; }
    // Takes effect at the next fill or refresh.
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool IsReadOnly() const { return m_readOnly; }
    bool IsCategorisedInOrder() const;
    bool IsCategorisedOnDemand() const;

    // Attaches a model (null detaches) and fills the grid. Properties whose keep flag is off are
    // deleted from the model first.
    void SetData(wxPropertyEditorData* data);
    // Commits a value still being typed; call it before reading the model.
    void CommitPendingEdit();
    void RefreshProperty(tlProperty* property);
    void RefreshProperties();
    void FitLabelColumn();
    void SelectProperty(const wxString& displayName, bool focus = true);
    tlProperty* GetSelectedProperty(wxPGProperty** row = nullptr) const;

    void AddCategory(const wxString& name, const wxString& label = wxEmptyString);
    wxString GetCategoryLabel(const wxString& name) const;
    void ClearCategories();
    void BuildCategories();

    bool CanEditValue(tlProperty* property);
    bool CanEditSelectedValue();
    // Opens the model's value editor for the selected row; true when a new value was stored.
    bool EditSelectedValue(wxWindow* parent);

    virtual void TransferValueFromGrid(tlProperty* property);
    virtual void SetPropertyValue(wxPropertyEditorData* data, tlProperty* property,
                                  const wxVariant& newValue);
    virtual void UpdateLinkedProperties(tlProperty* property, wxPropertyEditorData* data,
                                        wxArrayString& visited);
    virtual wxWindow* GetEditorParent();

protected:
    void ShowProperty(int index, tlProperty* property, bool refresh);
    wxColour GetRowColour(tlProperty* property);
    // The first other true bool of the property's exclusive group.
    tlProperty* FindCheckedGroupMember(tlProperty* property);
    wxWindow* FindDialogOrFrame();

    void OnGridChanged(wxPropertyGridEvent& event);
    void OnGridSelected(wxPropertyGridEvent& event);
    void OnGridDoubleClick(wxPropertyGridEvent& event);
    void OnButton(wxCommandEvent& event);

private:
    wxPropertyGridEx* m_grid = nullptr;
    wxArrayString m_categoryNames;
    wxArrayString m_categoryLabels;
    wxPropertyEditorData* m_data = nullptr;
    wxColour m_windowColour;
    wxColour m_alternateColour;
    bool m_readOnly = false;

    wxDECLARE_CLASS(wxPropertyEditorCtrl);
    wxDECLARE_EVENT_TABLE();
};
