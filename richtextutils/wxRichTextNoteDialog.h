#pragma once

// Edits a comment placed in the text: its text, the writer's initials and its tags. "&Delete" ends the
// dialog with wxID_NO, without taking anything from the controls, so that the caller removes the comment.

#include "richtextutils/wxRichTextNoteInfo.h"

#include <wx/dialog.h>

class wxTextCtrl;
class wxUICustomization;

class wxRichTextNoteDialog : public wxDialog
{
public:
    enum
    {
        ID_NOTE_DIALOG = 10000,
        ID_NOTE_INITIALS = 10001,
        ID_NOTE_TAGS = 10002,
        ID_NOTE_TEXT = 10003
    };

    wxRichTextNoteDialog() = default;
    wxRichTextNoteDialog(wxWindow* parent, wxWindowID id = ID_NOTE_DIALOG,
                         const wxString& caption = _("Comment"), const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxSize(267, 185),
                         long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    bool Create(wxWindow* parent, wxWindowID id = ID_NOTE_DIALOG, const wxString& caption = _("Comment"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    // Read and written directly by the caller; the controls take their values when the dialog is shown.
    wxRichTextNoteInfo m_noteInfo;

    wxTextCtrl* GetInitialsCtrl() const { return m_initialsCtrl; }
    wxTextCtrl* GetTagsCtrl() const { return m_tagsCtrl; }
    wxTextCtrl* GetTextCtrl() const { return m_textCtrl; }

private:
    void CreateControls();

    wxTextCtrl* m_initialsCtrl = nullptr;
    wxTextCtrl* m_tagsCtrl = nullptr;
    wxTextCtrl* m_textCtrl = nullptr;

    wxDECLARE_DYNAMIC_CLASS(wxRichTextNoteDialog);
    wxDECLARE_NO_COPY_CLASS(wxRichTextNoteDialog);
};
