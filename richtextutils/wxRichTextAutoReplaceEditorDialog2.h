#pragma once

// The auto-replace editor as a dialog of its own: the editor panel on a database and a row with
// Close and Help. Close transfers the panel's switches and typed quote characters into the database;
// list changes are in it already. Saving is the opener's work.

#include <wx/dialog.h>

class wxRichTextAutoReplaceDatabase;
class wxRichTextAutoReplaceEditorPanel;
class wxUICustomization;

class wxRichTextAutoReplaceEditorDialog2 : public wxDialog
{
public:
    wxRichTextAutoReplaceEditorDialog2() = default;
    wxRichTextAutoReplaceEditorDialog2(wxRichTextAutoReplaceDatabase* database, wxWindow* parent,
                                       wxWindowID id = 11000,
                                       const wxString& caption = _("Auto-Replace Preferences"),
                                       const wxPoint& pos = wxDefaultPosition,
                                       const wxSize& size = wxSize(267, 185),
                                       long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX |
                                                    wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool Create(wxRichTextAutoReplaceDatabase* database, wxWindow* parent, wxWindowID id = 11000,
                const wxString& caption = _("Auto-Replace Preferences"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    wxRichTextAutoReplaceEditorPanel* GetPanel() const { return m_panel; }

    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }
    static wxUICustomization* GetUICustomization() { return sm_uiCustomization; }
    static void SetHelpId(int id) { sm_helpId = id; }
    static int GetHelpId() { return sm_helpId; }

private:
    void CreateControls();
    void OnHelp(wxCommandEvent& event);
    void OnHelpUpdate(wxUpdateUIEvent& event);

    wxRichTextAutoReplaceDatabase* m_database = nullptr;
    wxRichTextAutoReplaceEditorPanel* m_panel = nullptr;

    static wxUICustomization* sm_uiCustomization;
    static int sm_helpId;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextAutoReplaceEditorDialog2);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxRichTextAutoReplaceEditorDialog2);
};

// The main frame's auto-replace command: the dialog on the database over the parent, then the
// database saved to the file however the dialog was closed. False when the file could not be
// written.
bool RunAutoReplaceEditor(wxWindow* parent, wxRichTextAutoReplaceDatabase* database,
                          const wxString& fileName);
