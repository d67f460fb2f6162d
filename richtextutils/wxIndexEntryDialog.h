#pragma once

// Edits one index entry: the text listed, up to three keys it is filed under, and whether it is a plain
// entry or a "see" / "see also" reference with the text referred to. The values move to and from the
// controls through validators.

#include <wx/dialog.h>

class wxChoice;
class wxTextCtrl;
class wxUICustomization;

class wxIndexEntryDialog : public wxDialog
{
public:
    enum
    {
        ID_INDEX_ENTRY_DIALOG = 10000,
        ID_INDEX_ENTRY_TEXT = 10001,
        ID_INDEX_ENTRY_KEY1 = 10002,
        ID_INDEX_ENTRY_KEY2 = 10003,
        ID_INDEX_ENTRY_KEY3 = 10004,
        ID_INDEX_ENTRY_TYPE = 10005,
        ID_INDEX_ENTRY_SEE = 10006
    };

    wxIndexEntryDialog() = default;
    wxIndexEntryDialog(wxWindow* parent, wxWindowID id = ID_INDEX_ENTRY_DIALOG,
                       const wxString& caption = _("Edit Index Entry"),
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                       long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                    wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = ID_INDEX_ENTRY_DIALOG,
                const wxString& caption = _("Edit Index Entry"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    // Values are taken into the controls when the dialog is shown and back when OK is pressed.
    wxString m_entry;
    wxString m_key1;
    wxString m_key2;
    wxString m_key3;
    wxString m_see;
    // 0 normal, 1 "see", 2 "see also".
    int m_type = 0;

    wxTextCtrl* GetEntryCtrl() const { return m_entryCtrl; }
    wxChoice* GetTypeCtrl() const { return m_typeCtrl; }

    // Where help is shown and whether tool tips are; none shows no help, and tips.
    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }

protected:
    // The refusal of values OK cannot store; tests read the message themselves.
    virtual void ShowRefusal(const wxString& message);

private:
    void CreateControls();
    // The separator characters go from the entry and the keys; an empty entry, or a 2nd key under
    // no 1st one, is refused and the dialog stays.
    void OnOK(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnUpdateSee(wxUpdateUIEvent& event);

    static wxUICustomization* sm_uiCustomization;

    wxTextCtrl* m_entryCtrl = nullptr;
    wxChoice* m_typeCtrl = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxIndexEntryDialog);
    wxDECLARE_NO_COPY_CLASS(wxIndexEntryDialog);
};
