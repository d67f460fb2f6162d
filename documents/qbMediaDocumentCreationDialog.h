#pragma once

// Asks, when a media (audio or video) document is made, where its content comes from: a local file or a
// remote resource given by URL. It only collects the choice; the caller makes the document.

#include <wx/dialog.h>

class wxBoxSizer;
class wxButton;
class wxRadioButton;
class wxTextCtrl;

class qbMediaDocumentCreationDialog : public wxDialog
{
public:
    enum
    {
        ID_LOCAL = 10001,
        ID_FILE = 10002,
        ID_BROWSE = 10003,
        ID_REMOTE = 10004,
        ID_URL = 10005
    };

    qbMediaDocumentCreationDialog() = default;
    qbMediaDocumentCreationDialog(wxWindow* parent, wxWindowID id = 10000,
                                  const wxString& caption = _("New Media Document"),
                                  const wxPoint& pos = wxDefaultPosition,
                                  const wxSize& size = wxSize(267, 185),
                                  long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    // The wildcard and whether the file row shows are set before this.
    bool Create(wxWindow* parent, wxWindowID id = 10000, const wxString& caption = _("New Media Document"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    void CreateControls();

    bool IsRemote() const;
    wxString GetFileName() const;
    wxString GetURL() const;
    // Whether OK may close the dialog now: a shown file row with "Local resource" needs a file name,
    // "Remote resource" a URL (any text).
    bool CanConfirm() const;
    // The folder and the file name the browse dialog starts from, split from the File box's text.
    void GetBrowseStart(wxString& folder, wxString& name) const;

    wxString m_wildcard;
    bool m_showLocalFile = true;

private:
    void OnOK(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnUpdateLocal(wxUpdateUIEvent& event);
    void OnUpdateRemote(wxUpdateUIEvent& event);

    wxBoxSizer* m_mainSizer = nullptr;
    wxRadioButton* m_localButton = nullptr;
    wxRadioButton* m_remoteButton = nullptr;
    wxBoxSizer* m_fileRow = nullptr;
    wxTextCtrl* m_fileCtrl = nullptr;
    wxTextCtrl* m_urlCtrl = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbMediaDocumentCreationDialog);
};
