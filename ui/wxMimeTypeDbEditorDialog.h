#pragma once

// The media types editor: the extensions of a media type table, each with its type and category,
// edited in place. Closing the dialog stores the table in its file, when it has one; there is no
// cancelling of changes.

#include <wx/dialog.h>
#include <wx/intl.h>

class wxComboBox;
class wxListBox;
class wxMimeTypeDB;
class wxTextCtrl;

class wxMimeTypeDbEditorDialog : public wxDialog
{
public:
    enum
    {
        ID_EXTENSIONS = 10001,
        ID_ADD = 10002,
        ID_DELETE = 10003,
        ID_MIME_TYPE = 10004,
        ID_CATEGORY = 10005
    };

    wxMimeTypeDbEditorDialog() = default;
    wxMimeTypeDbEditorDialog(wxMimeTypeDB* table, wxWindow* parent, wxWindowID id = wxID_ANY,
                             const wxString& caption = _("Media Types Editor"),
                             const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                             long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    bool Create(wxMimeTypeDB* table, wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxString& caption = _("Media Types Editor"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);

    bool TransferDataToWindow() override { return true; }
    // The two fields into the selected item; nothing without a selection.
    bool TransferDataFromWindow() override;

    // Stores the fields into the item shown so far, then shows the item (-1: none).
    void SelectExtension(int index);
    int GetSelection() const { return m_selection; }

    // The "New Extension" prompt's answer; empty adds nothing.
    void AddExtension(const wxString& extension);
    // The selected item, without asking.
    void DeleteSelected();

private:
    void CreateControls();
    void OnSelectExtension(wxCommandEvent& event);
    void OnAdd(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnUpdateNeedsSelection(wxUpdateUIEvent& event);
    void OnClose(wxCommandEvent& event);

    wxMimeTypeDB* m_table = nullptr;
    wxListBox* m_extensions = nullptr;
    wxTextCtrl* m_mimeType = nullptr;
    wxComboBox* m_category = nullptr;
    int m_selection = -1;
    bool m_updating = false;

    wxDECLARE_DYNAMIC_CLASS(wxMimeTypeDbEditorDialog);
    wxDECLARE_EVENT_TABLE();
};
