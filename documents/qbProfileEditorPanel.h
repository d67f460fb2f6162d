#pragma once

// The speech profiles of a project in the profile editor: the profile the project's current build
// configuration uses is marked, a double-click makes another one the configuration's, and every
// change to the list is one undoable step of the project.

#include "richtextutils/wxProfileEditorPanel.h"

class qbSpeechProfiles;

class qbProfileEditorPanel : public wxProfileEditorPanel
{
public:
    qbProfileEditorPanel() { InitSpeech(); }
    qbProfileEditorPanel(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
                         const wxSize& size = wxDefaultSize,
                         long style = wxTAB_TRAVERSAL | wxPROFILE_EDITOR_NO_SPACER | wxPROFILE_EDITOR_COMPACT)
    {
        InitSpeech();
        Create(parent, id, pos, size, style);
    }

    // The name, followed by " *" for the profile of the current build configuration.
    wxString GetProfileLabel(int row) const override;
    void OnBeforeChange() override;

    // Makes the profile at the row the current build configuration's, as one undoable step.
    void UseProfileForConfiguration(int row);

private:
    void InitSpeech();
    qbSpeechProfiles* SpeechProfiles() const;
    void OnDoubleClick(wxCommandEvent& event);

    wxDECLARE_DYNAMIC_CLASS(qbProfileEditorPanel);
    wxDECLARE_EVENT_TABLE();
};
