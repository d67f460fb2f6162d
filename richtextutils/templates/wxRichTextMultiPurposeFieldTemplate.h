#pragma once

// Computed fields (dates, sequence numbers, variables, cross-references ...): each kind describes its
// properties for one generic properties dialog, keeps property P on a placed field as "Field-" + P and
// shows the text of "Field-Value".

#include "richtextutils/wxRichTextSpecialObjectTemplate.h"

#include <wx/dialog.h>

#include <vector>

class wxRichTextSpecialObjectTemplates;
class wxBoxSizer;
class wxCheckBox;
class wxChoice;
class wxFlexGridSizer;
class wxPanel;

class wxRichTextMultiPurposeFieldTemplate : public wxRichTextSpecialObjectTemplate
{
public:
    // What DefineProperties lists.
    enum
    {
        DefineAll = 1,
        DefineImportant = 2
    };

    wxRichTextMultiPurposeFieldTemplate();
    wxRichTextMultiPurposeFieldTemplate(const wxRichTextMultiPurposeFieldTemplate& other)
        : wxRichTextSpecialObjectTemplate(other), m_extraText(other.m_extraText)
    {
    }

    wxRichTextSpecialObjectTemplate* Clone() const override
    {
        return new wxRichTextMultiPurposeFieldTemplate(*this);
    }

    // Fields need no icon.
    wxRichTextObject* CreateObject(const wxRichTextSpecialObject& special,
                                   const wxRichTextAttr& attributes) override;
    // The generic "Field Properties" dialog; the change is one undoable step.
    bool EditProperties(wxRichTextCtrl* control, wxRichTextSpecialObject& special,
                        const wxRichTextRange& range, wxRichTextObject* object) override;
    int GetExportFlags(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                       int formats) const override;
    bool CanExportHTML(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportODT(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportText(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    bool CanExportSSML(const wxRichTextSpecialObject& special, wxRichTextObject* object) const override;
    // The writers wrap the value in the field's character style.
    bool UsesCharacterStyle(wxRichTextObject* object) const override;
    wxString GetTextStart(const wxRichTextSpecialObject& special, wxRichTextObject* object,
                          int context) override;
    wxString GetSSMLStart(const wxRichTextSpecialObject& special, wxRichTextObject* object, int context,
                          wxRichTextParagraphLayoutBox* container, wxRichTextSSMLHandler* writer) override;
    bool GetBookmarks(const wxRichTextSpecialObject& special, wxArrayString& bookmarks) const override;
    wxString GetMenuLabel() const override;
    // Only dates compute anything by default.
    bool UpdateValue(const wxString& fieldKind, tlProperties& properties) override;
    wxColour GetBackgroundColour() const override;
    // Every insertion path names the object through the kind.
    void UpdateLabel(wxRichTextSpecialObject& special) override;

    // The kind's own string ("Page number" for print page numbers).
    virtual wxString GetExtraText() const { return m_extraText; }
    void SetExtraText(const wxString& text) { m_extraText = text; }
    virtual bool GetFieldNameAndDescription(const wxString& typeName, wxString& displayName,
                                       wxString& description) const;
    // The kind's property definitions, loaded with the object's values when objectProperties is given.
    virtual bool DefineProperties(tlProperties* objectProperties, const wxString& typeName,
                                  tlProperties& properties, tlProperties* dialogProperties, int mode);
    // Appends the names of the registered field kinds, in registration order. Always true.
    static bool GetFieldTypeNames(wxArrayString& names);
    // Each property P becomes the object property "Field-" + P.
    virtual bool PropertiesToObject(tlProperties& objectProperties, const tlProperties& properties);
    virtual bool PrepareEditing(tlProperties& objectProperties);
    virtual bool UpdateObjectName(tlProperties& objectProperties);
    // Each property P takes the value of the object property "Field-" + P when there is one.
    virtual bool ObjectToProperties(const tlProperties& objectProperties, const wxString& typeName,
                                    tlProperties& properties);
    // A new field of the kind after the generic dialog, titled with the caption.
    virtual bool InsertFieldInteractively(wxRichTextCtrl* control, const wxString& caption);
    virtual bool PrepareInsertion(wxRichTextCtrl* control, const wxString& caption,
                                  tlProperties& objectProperties);
    virtual bool EditCustomProperty(wxWindow* parent, tlProperties& objectProperties,
                                    const tlProperty& property, const wxVariant& oldValue,
                                    wxVariant& newValue);
    virtual bool HasCustomPropertyEditor(const tlProperty& property) const;
    virtual bool UsesShowAllProperties() const;
    virtual bool PropertyAffectsOthers(const tlProperties& objectProperties, const wxString& property) const;

    // Writes a field of this kind with the properties ("object-name" and "FieldType" added) at the caret,
    // as one undoable insertion. False without a control.
    bool WriteFieldAtCaret(wxRichTextCtrl* control, const tlProperties& objectProperties);
    // Replaces the field's properties by the given ones as one undoable step named "Change Object
    // Properties"; nothing when they are the same. True when the field changed.
    bool ChangeFieldProperties(wxRichTextCtrl* control, wxRichTextObject* field,
                               const tlProperties& objectProperties);
    // The field's own properties as a special object's property set ("object-name" left out).
    static tlProperties ReadFieldProperties(const wxRichTextObject* field);

private:
    wxString m_extraText;

    wxDECLARE_CLASS(wxRichTextMultiPurposeFieldTemplate);
};

// A computed field's value with "&", "<" and ">" as entities.
wxString EscapedFieldValue(const wxRichTextSpecialObject& special);

// Replaces the date keywords ("$year$", "$month-name$", "$hour-zero-padded$", "$am-pm$" ...) in the
// format by the parts of the date.
wxString FormatDateKeywords(const wxDateTime& date, const wxString& format);
// The same format as an OpenDocument data style of that kind ("date-style" or "time-style") and
// name: a number element for each keyword, the text between them as it stands.
wxString FormatDataStyle(const wxString& format, const wxString& kind, const wxString& name);

// The multi-purpose templates of the registry, in registration order.
wxArrayString GetMultiPurposeFieldNames(wxRichTextSpecialObjectTemplates* registry);

// A new multi-purpose field at the caret: the named kind's own insertion, or, with no name, the generic
// dialog with the kind chosen in it. False when nothing was inserted.
bool InsertMultiPurposeField(wxRichTextCtrl* control, const wxString& caption, const wxString& fieldName);

// The generic field dialog: the kind's properties as a form, the kind chosen from a list when none is
// given. Works on a copy of the object properties.
class wxRichTextMultiPurposeFieldDialog : public wxDialog
{
public:
    // With offerShowAll, the "Show all properties" check box (ticked as showAll says) chooses
    // between all the kind's properties and its important ones; without, all are shown.
    wxRichTextMultiPurposeFieldDialog(wxWindow* parent, const wxString& title,
                                      wxRichTextMultiPurposeFieldTemplate* fieldTemplate,
                                      const tlProperties& objectProperties, bool chooseKind,
                                      bool offerShowAll = false, bool showAll = false);

    bool TransferDataFromWindow() override;

    const tlProperties& GetObjectProperties() const { return m_objectProperties; }
    wxRichTextMultiPurposeFieldTemplate* GetFieldTemplate() const { return m_template; }
    // The check box's state; false when it is not offered.
    bool GetShowAllProperties() const;
    wxCheckBox* GetShowAllCheckBox() const { return m_showAll; }
    // Test access: the current value shown for a property, and setting one as the user would.
    wxString GetShownValue(const wxString& name) const;
    bool SetShownValue(const wxString& name, const wxString& value);

private:
    void BuildForm();
    // Form values into the object properties.
    void CollectValues();
    void OnKindChanged(wxCommandEvent& event);
    void OnUpdateValue(wxCommandEvent& event);
    void OnCustomEditor(wxCommandEvent& event);
    void OnValueChanged(wxCommandEvent& event);
    void OnShowAll(wxCommandEvent& event);

    wxRichTextMultiPurposeFieldTemplate* m_template;
    tlProperties m_objectProperties;
    tlProperties m_definitions;
    wxChoice* m_kindChoice = nullptr;
    wxCheckBox* m_showAll = nullptr;
    wxPanel* m_form = nullptr;
    std::vector<wxWindow*> m_editors;
    bool m_rebuilding = false;

    wxDECLARE_CLASS(wxRichTextMultiPurposeFieldDialog);
};
