#pragma once

// Asks for the name of a bookmark or reference mark, with a button that removes the named item. OK is let
// through only for a non-empty name made of letters, digits, "-" and "_"; an invalid name is replaced by
// its safe form and the dialog stays open.

#include <wx/dialog.h>

class PromptSettings;
class wxButton;
class wxBoxSizer;
class wxTextCtrl;

class wxRichTextBookmarkDialog : public wxDialog
{
public:
    enum
    {
        ID_BOOKMARK_DIALOG = 27200,
        ID_BOOKMARK_NAME = 27201,
        ID_REMOVE_BOOKMARK = 27202
    };

    wxRichTextBookmarkDialog();
    wxRichTextBookmarkDialog(wxWindow* parent, wxWindowID id = ID_BOOKMARK_DIALOG,
                             const wxString& caption = _("Bookmark"), const wxPoint& pos = wxDefaultPosition,
                             const wxSize& size = wxSize(267, 185),
                             long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = ID_BOOKMARK_DIALOG, const wxString& caption = _("Bookmark"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                long style = wxDEFAULT_DIALOG_STYLE | wxTAB_TRAVERSAL);
    void CreateControls();

    void SetBookmarkText(const wxString& name);
    wxString GetBookmarkText() const;
    // Does nothing before the controls exist.
    void ShowRemoveButton(bool show);

    static bool ShowToolTips() { return true; }

    wxTextCtrl* GetNameCtrl() const { return m_nameCtrl; }
    wxButton* GetRemoveButton() const { return m_removeButton; }

    // The application's "don't ask again" answers; not owned. Without them every invalid-character
    // warning is shown, as a plain message.
    static void SetPromptSettings(PromptSettings* settings) { sm_promptSettings = settings; }
    static PromptSettings* GetPromptSettings() { return sm_promptSettings; }

private:
    void Init();
    void OnRemove(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);

    wxTextCtrl* m_nameCtrl;
    wxBoxSizer* m_buttonSizer;
    wxButton* m_removeButton;

    static PromptSettings* sm_promptSettings;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextBookmarkDialog);
    wxDECLARE_EVENT_TABLE();
    wxDECLARE_NO_COPY_CLASS(wxRichTextBookmarkDialog);
};
