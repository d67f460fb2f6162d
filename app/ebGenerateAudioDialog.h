#pragma once

// The choice of the book sections that become spoken audio files. The dialog only collects the
// choice; the spoken-audio build makes the files.

#include "ui/wxScrollingDialog.h"

#include <wx/arrstr.h>
#include <wx/dynarray.h>

#include <functional>

class wxCheckListBox;

class ebGenerateAudioDialog : public wxScrollingDialog
{
public:
    enum
    {
        ID_FILES = 10001,
        ID_SETTINGS = 10002,
        ID_CHECK_ALL = 10003,
        ID_CLEAR_ALL = 10004
    };

    ebGenerateAudioDialog() = default;
    ebGenerateAudioDialog(const wxArrayString& names, wxWindow* parent, wxWindowID id = wxID_ANY,
                          const wxString& title = _("Generate Audio Files"), const wxPoint& pos = wxDefaultPosition,
                          const wxSize& size = wxDefaultSize,
                          long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER)
    {
        Create(names, parent, id, title, pos, size, style);
    }

    bool Create(const wxArrayString& names, wxWindow* parent, wxWindowID id = wxID_ANY,
                const wxString& title = _("Generate Audio Files"), const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize,
                long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxRESIZE_BORDER);

    // One entry per name after OK: 1 ticked, 0 not; empty otherwise.
    const wxArrayInt& GetSelections() const { return m_selections; }
    wxCheckListBox* GetFileList() const { return m_files; }

    // What the settings and help buttons open; the caller installs them, as the dialog knows
    // neither the preferences nor the help system.
    static void SetSettingsOpener(std::function<void(wxWindow*)> opener);
    static void SetHelpShower(std::function<void(int, wxWindow*)> shower);
    static void SetShowToolTips(bool show);

private:
    void CreateControls();
    void OnSettings(wxCommandEvent& event);
    void OnCheckAll(wxCommandEvent& event);
    void OnClearAll(wxCommandEvent& event);
    void OnOK(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void Describe(wxWindow* button, const wxString& help);

    wxArrayString m_names;
    wxArrayInt m_selections;
    wxCheckListBox* m_files = nullptr;

    wxDECLARE_DYNAMIC_CLASS(ebGenerateAudioDialog);
    wxDECLARE_EVENT_TABLE();
};
