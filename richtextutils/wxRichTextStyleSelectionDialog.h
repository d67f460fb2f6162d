#pragma once

// Lets the user pick a style name from a list or type one, wildcards allowed. The dialog neither
// filters the list nor reads the wildcards: the caller fills the list, sets the current name and,
// after OK, matches the name it reads back.

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxListBox;
class wxTextCtrl;

class wxRichTextStyleSelectionDialog : public wxDialog
{
public:
    enum
    {
        ID_STYLE_SELECTION_DIALOG = 10084,
        ID_STYLE_SELECTION_LIST = 10085,
        ID_STYLE_SELECTION_TEXT = 10086
    };

    wxRichTextStyleSelectionDialog() { Init(); }
    wxRichTextStyleSelectionDialog(wxWindow* parent, wxWindowID id = ID_STYLE_SELECTION_DIALOG,
                                   const wxString& caption = _("Select Style"),
                                   const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                                   long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX);

    void Init();
    bool Create(wxWindow* parent, wxWindowID id = ID_STYLE_SELECTION_DIALOG,
                const wxString& caption = _("Select Style"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    static bool ShowToolTips() { return true; }

    void SetStyleNames(const wxArrayString& names) { m_styleNames = names; }
    const wxArrayString& GetStyleNames() const { return m_styleNames; }
    // Shown at the start; after OK, what was typed or picked.
    void SetStyleName(const wxString& name) { m_styleName = name; }
    const wxString& GetStyleName() const { return m_styleName; }

    wxListBox* GetListBox() const { return m_listBox; }
    wxTextCtrl* GetTextCtrl() const { return m_textCtrl; }

private:
    void CreateControls();
    void OnListSelected(wxCommandEvent& event);
    void OnListDoubleClicked(wxCommandEvent& event);
    void OnUpdateOK(wxUpdateUIEvent& event);

    wxListBox* m_listBox = nullptr;
    wxTextCtrl* m_textCtrl = nullptr;
    wxArrayString m_styleNames;
    wxString m_styleName;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextStyleSelectionDialog);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxRichTextStyleSelectionDialog);
};
