#pragma once

// Asks for the target of a link: a web address or a local file. Optionally offers a character style for
// the link text and the Remove and Open ways out. The callers build, style and open the link.

#include <wx/dialog.h>

class wxButton;
class wxCheckBox;
class wxComboBox;
class wxRichTextStyleSheet;
class wxSizer;
class wxTextCtrl;

// Extra-style bits the caller sets before Create.
#define wxINSERT_URL_EX_SHOW_REMOVE 0x10000000
#define wxINSERT_URL_EX_SHOW_OPEN 0x20000000
#define wxINSERT_URL_EX_SHOW_STYLE 0x40000000

class wxInsertURLDialog : public wxDialog
{
public:
    enum
    {
        ID_INSERT_URL_DIALOG = 10023,
        ID_INSERT_URL_ADDRESS = 10024,
        ID_INSERT_URL_STYLE = 10025,
        ID_INSERT_URL_BROWSE = 10026,
        // The codes ShowModal ends with besides OK (5100) and Cancel (5101).
        ID_INSERT_URL_REMOVE = 10027,
        ID_INSERT_URL_OPEN = 10028,
        ID_INSERT_URL_ALWAYS_USE = 10034
    };

    wxInsertURLDialog() { Init(); }
    wxInsertURLDialog(wxWindow* parent, wxWindowID id = ID_INSERT_URL_DIALOG,
                      const wxString& caption = _("Insert Link"), const wxPoint& pos = wxDefaultPosition,
                      const wxSize& size = wxSize(267, 185),
                      long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                   wxTAB_TRAVERSAL);

    void Init();
    bool Create(wxWindow* parent, wxWindowID id = ID_INSERT_URL_DIALOG,
                const wxString& caption = _("Insert Link"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    void SetURL(const wxString& url);
    // What the address field shows, however the dialog ended; untrimmed.
    wxString GetURL() const;
    // An empty name shows as "(none)".
    void SetStyleName(const wxString& name) { m_styleName = name.empty() ? wxString(wxS("(none)")) : name; }

    wxTextCtrl* GetAddressCtrl() const { return m_addressCtrl; }
    wxComboBox* GetStyleCtrl() const { return m_styleCtrl; }

    wxString m_url;
    wxString m_styleName;
    bool m_alwaysUse;
    // Not owned.
    wxRichTextStyleSheet* m_styleSheet;

private:
    void CreateControls();
    void OnBrowse(wxCommandEvent& event);
    void OnRemove(wxCommandEvent& event);
    void OnOpen(wxCommandEvent& event);
    void OnUpdatePassOn(wxUpdateUIEvent& event);

    wxTextCtrl* m_addressCtrl;
    wxComboBox* m_styleCtrl;
    wxCheckBox* m_alwaysUseCtrl;
    wxSizer* m_styleRow;
    wxButton* m_removeButton;
    wxButton* m_openButton;

    wxDECLARE_DYNAMIC_CLASS(wxInsertURLDialog);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxInsertURLDialog);
};
