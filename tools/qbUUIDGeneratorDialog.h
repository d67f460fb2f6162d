#pragma once

// A small dialog that shows a new universally unique identifier in the form book identifiers use
// ("urn:uuid:..."), makes another on request and copies the shown text to the clipboard, for the
// book's metadata or a build configuration. Nothing is stored.

#include <wx/dialog.h>

class wxButton;
class wxTextCtrl;

enum
{
    qbID_UUID_GENERATOR_DIALOG = 10000,
    qbID_UUID_GENERATE = 10001,
    qbID_UUID_FIELD = 10002
};

class qbUUIDGeneratorDialog : public wxDialog
{
public:
    qbUUIDGeneratorDialog() = default;
    qbUUIDGeneratorDialog(wxWindow* parent, wxWindowID id = qbID_UUID_GENERATOR_DIALOG,
                          const wxString& caption = _("UUID Generator"),
                          const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                          long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX |
                                       wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = qbID_UUID_GENERATOR_DIALOG,
                const wxString& caption = _("UUID Generator"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxRESIZE_BORDER | wxSYSTEM_MENU | wxCLOSE_BOX | wxTAB_TRAVERSAL);
    void CreateControls();
    // Every showing starts with a new identifier.
    bool TransferDataToWindow() override;

    // "urn:uuid:" and a new random identifier.
    static wxString NewIdentifier();

    wxTextCtrl* GetUUIDField() const { return m_uuidField; }
    wxButton* GetCopyButton() const { return m_copyButton; }

protected:
    void OnGenerate(wxCommandEvent& event);
    void OnCopy(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);

private:
    wxTextCtrl* m_uuidField = nullptr;
    wxButton* m_copyButton = nullptr;

    wxDECLARE_DYNAMIC_CLASS(qbUUIDGeneratorDialog);
    wxDECLARE_EVENT_TABLE();
};
