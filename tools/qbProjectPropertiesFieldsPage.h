#pragma once

// The Fields & Numbering page of the project properties: the caption sequences, the outline style
// that numbers headings, whether fields and headings are updated before every build, and how page
// numbers are shown in the text. Its controls are bound straight to the properties dialog's
// working copy of the project's settings, never to the project.

#include <wx/listbox.h>
#include <wx/panel.h>

class wxCheckBox;
class wxComboBox;
class wxTextCtrl;
class wxUpdateUIEvent;

// A list box whose size comes from its sizer alone: a list of many long entries would otherwise
// ask for a page of its own.
class wxListBoxNoBestSize : public wxListBox
{
public:
    wxListBoxNoBestSize(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                        const wxSize& size = wxDefaultSize, int n = 0, const wxString choices[] = nullptr,
                        long style = 0, const wxValidator& validator = wxDefaultValidator,
                        const wxString& name = wxListBoxNameStr)
    {
        // Created here rather than by the base constructor, so that the first size is already ours.
        Create(parent, id, pos, size, n, choices, style, validator, name);
    }
    wxListBoxNoBestSize(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                        const wxArrayString& choices, long style = 0,
                        const wxValidator& validator = wxDefaultValidator,
                        const wxString& name = wxListBoxNameStr)
    {
        Create(parent, id, pos, size, choices, style, validator, name);
    }

protected:
    wxSize DoGetBestSize() const override { return wxSize(10, 10); }
};

class qbProjectPropertiesFieldsPage : public wxPanel
{
public:
    enum
    {
        ID_EDIT_SEQUENCES = 27460,
        ID_EDIT_OUTLINE_STYLE = 27461,
        ID_NUMBER_HEADINGS = 27462,
        ID_AUTO_UPDATE = 27463,
        ID_FORMAT_STRING = 27464,
        ID_PARAGRAPH_STYLE = 27465,
        ID_BOX_STYLE = 27466
    };

    qbProjectPropertiesFieldsPage() { Init(); }
    qbProjectPropertiesFieldsPage(wxWindow* parent, wxWindowID id = wxID_ANY,
                                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                  long style = wxTAB_TRAVERSAL);

    void Init();
    bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL);
    void CreateControls();

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // What the two buttons do: each shows its editor on a copy and changes the working copy only
    // when the editor ends with OK and something differs.
    void EditSequences();
    void EditOutlineStyle();

    static bool ShowToolTips();

private:
    void OnEditSequencesClick(wxCommandEvent& event);
    void OnEditOutlineStyleClick(wxCommandEvent& event);
    void OnUpdateEditable(wxUpdateUIEvent& event);
    void OnFormatStringUpdate(wxUpdateUIEvent& event);
    void OnEditSequencesUpdate(wxUpdateUIEvent& event);
    bool IsReadOnly() const;

    wxCheckBox* m_numberHeadingsCtrl;
    wxCheckBox* m_autoUpdateCtrl;
    wxTextCtrl* m_formatStringCtrl;
    wxComboBox* m_paragraphStyleCtrl;
    wxComboBox* m_boxStyleCtrl;

    wxDECLARE_DYNAMIC_CLASS_NO_COPY(qbProjectPropertiesFieldsPage);
    wxDECLARE_EVENT_TABLE();
};
