/*
 * Declares two dialogs that can be built in one step by the full constructor or in two with the
 * default constructor and Create. Until Create has run, the control pointers are null and the
 * methods that use them must not be called. The check list dialog takes and gives its answer as
 * indices into the choices. The text dialog takes a wxTextAndDescriptionData, edits its own copy
 * and hands that copy out through GetData, so the caller's object is never changed.
 */
#pragma once

// Two small dialogs many commands reuse: ticking any number of items of a list, and entering a
// name and a description (optionally based on an existing item).

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxBoxSizer;
class wxCheckListBox;
class wxComboBox;
class wxStaticText;
class wxTextCtrl;

class wxMultipleChoiceDialog : public wxDialog
{
public:
    enum
    {
        ID_LIST = 30001,
        ID_CHECK_ALL = 30002,
        ID_CLEAR_ALL = 30003
    };

    wxMultipleChoiceDialog() = default;
    // Create's result is lost here; a caller that has to know about failure uses the default
    // constructor and calls Create itself.
    wxMultipleChoiceDialog(wxWindow* parent, const wxString& message, const wxString& caption,
                           const wxArrayString& choices,
                           long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                        wxTAB_TRAVERSAL,
                           const wxPoint& position = wxDefaultPosition)
    {
        Create(parent, message, caption, choices, style, position);
    }
    bool Create(wxWindow* parent, const wxString& message, const wxString& caption,
                const wxArrayString& choices,
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL,
                const wxPoint& position = wxDefaultPosition);
    // Called by Create. An override takes effect only when Create is called on a finished object:
    // from the constructor above, C++ runs this class's version. An override must set m_checkList
    // if the selection methods are to work.
    virtual void CreateControls();

    void CheckAll(bool check);
    // Ticked items in list order.
    wxArrayInt GetSelections() const;
    // Replaces all ticks; call it after Create and before showing the dialog to preset a choice.
    void SetSelections(const wxArrayInt& selections);
    wxCheckListBox* GetCheckList() const { return m_checkList; }

protected:
    // The controls belong to the dialog window, which destroys them; these pointers are not to be
    // deleted.
    wxStaticText* m_messageCtrl = nullptr;
    wxCheckListBox* m_checkList = nullptr;
    wxBoxSizer* m_buttonColumn = nullptr;
    wxArrayString m_choices;
    wxString m_message;

private:
    wxDECLARE_DYNAMIC_CLASS(wxMultipleChoiceDialog);
    wxDECLARE_NO_COPY_CLASS(wxMultipleChoiceDialog);
};

// Input and result of wxTextAndDescriptionDialog. The constructor supplies translated default
// labels, so a caller need set only what differs.
class wxTextAndDescriptionData : public wxObject
{
public:
    wxTextAndDescriptionData();
    wxTextAndDescriptionData(const wxTextAndDescriptionData& other) : wxObject() { Copy(other); }
    wxTextAndDescriptionData& operator=(const wxTextAndDescriptionData& other)
    {
        Copy(other);
        return *this;
    }
    // The labels, texts and choices; not the based-on value.
    void Copy(const wxTextAndDescriptionData& other);

    wxString m_nameLabel;
    wxString m_name;
    wxString m_descriptionLabel;
    wxString m_description;
    wxString m_basedOnLabel;
    wxArrayString m_basedOnChoices;
    // Output only: the dialog ignores the caller's value and starts with the first choice. Since
    // copying leaves this field out, read it through the reference from GetData, not from a copy
    // of the data.
    wxString m_basedOn;
};

// Hides the description row.
#define wxTDD_NO_DESCRIPTION 0x20

class wxTextAndDescriptionDialog : public wxDialog
{
public:
    wxTextAndDescriptionDialog() = default;
    wxTextAndDescriptionDialog(const wxTextAndDescriptionData& data, wxWindow* parent,
                               wxWindowID id = wxID_ANY, const wxString& caption = wxEmptyString,
                               const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                               long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                            wxTAB_TRAVERSAL)
    {
        Create(data, parent, id, caption, pos, size, style);
    }
    bool Create(const wxTextAndDescriptionData& data, wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxString& caption = wxEmptyString, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    // After OK: the edited texts and the chosen base.
    wxTextAndDescriptionData& GetData() { return m_data; }
    // Texts typed here reach m_data only when the validators transfer them on OK. To preset a
    // text, change the data passed to Create, since showing the dialog loads the controls from
    // m_data again.
    wxTextCtrl* GetNameCtrl() const { return m_nameText; }
    wxTextCtrl* GetDescriptionCtrl() const { return m_descriptionText; }
    wxComboBox* GetBasedOnCtrl() const { return m_basedOnCombo; }

private:
    void CreateControls();

    wxBoxSizer* m_mainSizer = nullptr;
    wxStaticText* m_nameLabel = nullptr;
    wxTextCtrl* m_nameText = nullptr;
    wxStaticText* m_descriptionLabel = nullptr;
    wxTextCtrl* m_descriptionText = nullptr;
    wxStaticText* m_basedOnLabel = nullptr;
    wxComboBox* m_basedOnCombo = nullptr;
    wxBoxSizer* m_basedOnRow = nullptr;
    // The validators point at strings inside this member, so it has to stay in place while the
    // controls exist.
    wxTextAndDescriptionData m_data;
    bool m_noDescription = false;

    wxDECLARE_DYNAMIC_CLASS(wxTextAndDescriptionDialog);
    wxDECLARE_NO_COPY_CLASS(wxTextAndDescriptionDialog);
};
