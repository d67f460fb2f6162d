/*
 * Declares a dialog that can be made in one step through the full constructor, or in two through
 * the default one and Create. The database pointer goes to the controls member; the dialog keeps
 * no copy itself. The help settings are static and so apply to all instances, but
 * wxRichTextAutoReplaceEditorDialog2 has its own pair, which must be set separately.
 */
#pragma once

// The auto-replace editor as a dialog holding the editor's controls itself, with Close and Help. Close
// transfers the switches and typed quote characters into the database; list changes are in it
// already. Saving is the opener's work.

#include "richtextutils/AutoReplaceEditorControls.h"

#include <wx/dialog.h>

class wxUICustomization;

class wxRichTextAutoReplaceEditorDialog : public wxDialog
{
public:
    // Makes no window yet; Create must succeed before the dialog is shown.
    wxRichTextAutoReplaceEditorDialog() = default;
    wxRichTextAutoReplaceEditorDialog(wxRichTextAutoReplaceDatabase* database, wxWindow* parent,
                                      wxWindowID id = 11000,
                                      const wxString& caption = _("Auto-Replace Preferences"),
                                      const wxPoint& pos = wxDefaultPosition,
                                      const wxSize& size = wxSize(267, 185),
                                      long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER |
                                                   wxTAB_TRAVERSAL);

    // Returns false when the window cannot be made, and then no controls are built. The full
    // constructor drops this result.
    bool Create(wxRichTextAutoReplaceDatabase* database, wxWindow* parent, wxWindowID id = 11000,
                const wxString& caption = _("Auto-Replace Preferences"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER | wxTAB_TRAVERSAL);
    void CreateControls();

    bool TransferDataFromWindow() override;

    wxRichTextAutoReplaceEditorControls& GetControls() { return m_controls; }

    static void SetUICustomization(wxUICustomization* customization) { sm_uiCustomization = customization; }
    static wxUICustomization* GetUICustomization() { return sm_uiCustomization; }
    static void SetHelpId(int id) { sm_helpId = id; }
    static int GetHelpId() { return sm_helpId; }

private:
    void OnHelp(wxCommandEvent& event);
    void OnHelpUpdate(wxUpdateUIEvent& event);

    // Held by value, so it is destroyed before wxDialog's own destructor deletes the remaining
    // child windows.
    wxRichTextAutoReplaceEditorControls m_controls;

    static wxUICustomization* sm_uiCustomization;
    static int sm_helpId;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextAutoReplaceEditorDialog);
    wxDECLARE_NO_COPY_CLASS(wxRichTextAutoReplaceEditorDialog);
};
