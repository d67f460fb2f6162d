#pragma once

// The preferences page of settings profiles: whole sets of preferences kept under names, made from
// the settings in use, switched to, renamed, deleted, and carried to and from other computers as
// profiles files. Switching goes through the dialog, which owns the settings being edited.

#include "app/settings/qbSettingsPages.h"

class wxListBox;
class wxStaticText;

class qbProfilesSettingsPage : public qbSettingsPageBase
{
public:
    qbProfilesSettingsPage(wxWindow* parent, qbSettings& settings, wxConfigBase* config);

    bool TransferDataToWindow() override;

    // The steps behind the buttons, without the questions: each answers false and leaves the
    // message when it was refused; nothing changed then.
    bool CreateProfile(const wxString& name, wxString& message);
    bool SwitchToProfile(const wxString& name, wxString& message);
    bool RenameProfile(const wxString& oldName, const wxString& newName, wxString& message);
    bool DeleteProfile(const wxString& name, wxString& message);
    bool ImportProfile(const wxString& path, wxString& message);
    bool ExportProfile(const wxString& name, const wxString& path, wxString& message);

    // The profile chosen in the list; empty when none is.
    wxString GetChosenProfile() const;
    bool ChooseProfile(const wxString& name);
    wxListBox* GetList() const { return m_list; }
    wxString GetStatus() const;

private:
    void CreateControls();
    void RefreshList(const wxString& choose);
    void Report(bool done, const wxString& message);
    void OnNew(wxCommandEvent& event);
    void OnSwitch(wxCommandEvent& event);
    void OnRename(wxCommandEvent& event);
    void OnDelete(wxCommandEvent& event);
    void OnImport(wxCommandEvent& event);
    void OnExport(wxCommandEvent& event);
    void OnUpdateChosen(wxUpdateUIEvent& event);
    void OnUpdateNotInUse(wxUpdateUIEvent& event);

    wxListBox* m_list = nullptr;
    wxStaticText* m_status = nullptr;
    wxArrayString m_names;
};
