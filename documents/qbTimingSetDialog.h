#pragma once

// One timing set of a book section: its name, the project's audio resource it times, the Audacity
// label file its clips are imported from, and the audio's duration. Works on its own copy; the
// caller takes it back after OK.

#include "project/wxSMILFile.h"

#include <wx/arrstr.h>
#include <wx/dialog.h>

class qbTimingSetDialog : public wxDialog
{
public:
    enum
    {
        ID_TIMING_SET_DIALOG = 10000,
        ID_NAME = 10001,
        ID_LABEL_FILE = 10002,
        ID_BROWSE = 10003,
        ID_DURATION = 10004,
        ID_AUDIO = 10005
    };

    qbTimingSetDialog() = default;
    qbTimingSetDialog(wxWindow* parent, wxWindowID id = ID_TIMING_SET_DIALOG, const wxString& title = _("Timing Set"),
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                      long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL)
    {
        Create(parent, id, title, pos, size, style);
    }
    bool Create(wxWindow* parent, wxWindowID id = ID_TIMING_SET_DIALOG, const wxString& title = _("Timing Set"),
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxSize(267, 185),
                long style = wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER | wxTAB_TRAVERSAL);

    wxSMILFile& GetTimingSet() { return m_timingSet; }
    // Offered as the audio resource's choices; set before Create.
    wxArrayString& GetAudioResources() { return m_audioResources; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool IsReadOnly() const { return m_readOnly; }

    static bool ShowToolTips();

private:
    void CreateControls();
    void OnBrowse(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnUpdateWritable(wxUpdateUIEvent& event);

    wxSMILFile m_timingSet;
    wxArrayString m_audioResources;
    bool m_readOnly = false;

    wxDECLARE_DYNAMIC_CLASS(qbTimingSetDialog);
};
