/*
 * Declares a dialog that works on its own copy of the information: the caller passes it in with
 * SetInfo, shows the dialog and reads the result with GetInfo.
 */
#pragma once

// Edits the tags and notes of conditional content. "&Delete" ends the dialog with wxID_NO, without
// taking anything from the controls, so that the caller removes the condition and keeps its content.

#include "richtextutils/wxRichTextConditionalContentInfo.h"

#include <wx/dialog.h>

class wxTextCtrl;

class wxRichTextConditionalContentDialog : public wxDialog
{
public:
    enum
    {
        ID_CONDITION_DIALOG = 10000,
        ID_CONDITION_TAGS = 10001,
        ID_CONDITION_NOTES = 10002
    };

    // Makes an object without a window; Create must follow, and until then the control pointers
    // are null.
    wxRichTextConditionalContentDialog() = default;
    wxRichTextConditionalContentDialog(wxWindow* parent, wxWindowID id = ID_CONDITION_DIALOG,
                                       const wxString& caption = _("Conditional Content"),
                                       const wxPoint& pos = wxDefaultPosition,
                                       const wxSize& size = wxSize(267, 185),
                                       long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER |
                                                    wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = ID_CONDITION_DIALOG,
                const wxString& caption = _("Conditional Content"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxSize(267, 185),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    // Refers to the dialog's own copy, so take what is needed before the dialog goes. It shows
    // edits only after the validators have transferred them.
    const wxRichTextConditionalContentInfo& GetInfo() const { return m_info; }
    // Call before the dialog is shown: the controls are filled from this copy once, and a later
    // change would not appear in them.
    void SetInfo(const wxRichTextConditionalContentInfo& info) { m_info = info; }

    // Null until the controls have been created; the dialog's window owns them.
    wxTextCtrl* GetTagsCtrl() const { return m_tagsCtrl; }
    wxTextCtrl* GetNotesCtrl() const { return m_notesCtrl; }

private:
    void CreateControls();

    wxTextCtrl* m_tagsCtrl = nullptr;
    wxTextCtrl* m_notesCtrl = nullptr;
    wxRichTextConditionalContentInfo m_info;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextConditionalContentDialog);
    wxDECLARE_NO_COPY_CLASS(wxRichTextConditionalContentDialog);
};
