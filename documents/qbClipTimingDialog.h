#pragma once

// One clip of a timing set: the label that names an identifier in the section's text, and the
// start and end of its stretch of audio. Works on its own copy; the caller takes it back after OK.

#include "project/wxSMILFile.h"

#include <wx/dialog.h>

class qbClipTimingDialog : public wxDialog
{
public:
    enum
    {
        ID_CLIP_TIMING_DIALOG = 10500,
        ID_LABEL = 10501,
        ID_START = 10502,
        ID_END = 10503
    };

    qbClipTimingDialog() = default;
    qbClipTimingDialog(wxWindow* parent, wxWindowID id = ID_CLIP_TIMING_DIALOG, const wxString& title = _("Clip Timing"),
                       const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                       long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL)
    {
        Create(parent, id, title, pos, size, style);
    }
    bool Create(wxWindow* parent, wxWindowID id = ID_CLIP_TIMING_DIALOG, const wxString& title = _("Clip Timing"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    wxSMILNode& GetClip() { return m_clip; }

private:
    void CreateControls();

    wxSMILNode m_clip;

    wxDECLARE_DYNAMIC_CLASS(qbClipTimingDialog);
};
