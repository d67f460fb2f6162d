#pragma once

// The preferences dialog: a tree of pages editing the live settings. The dialog keeps a copy of
// the settings taken when it opens; Cancel (and Escape, and the close box) copies it back, so
// nothing a page changed survives. Only one dialog is open at a time.

#include "app/settings/qbSettings.h"
#include "mainframe/qbBookErrorWindow.h"
#include "ui/wxScrollingDialog.h"

class wxBookCtrlEvent;
class wxConfigBase;

class qbSettingsDialog : public wxScrollingPropertySheetDialog
{
public:
    qbSettingsDialog(wxWindow* parent, qbSettings& settings, wxConfigBase* config);
    ~qbSettingsDialog() override;

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    // Selects the page with that tab label (untranslated or translated); false when there is none.
    bool SelectPage(const wxString& label);
    static qbSettingsDialog* GetOpenDialog() { return s_openDialog; }
    // The page selected when the dialog last closed; -1 before the first showing.
    static int GetLastPage() { return s_lastPage; }

    // Opens the dialog at the named page, else at the page shown last, and on OK writes the
    // settings to the store at once. With a dialog already open, that one is raised instead.
    static bool Show(wxWindow* parent, qbSettings& settings, wxConfigBase* config,
                     const wxString& page = wxString(), const wxString& advancedSetting = wxString());
    // Shows the advanced page with the setting selected; false when the dialog has no such page.
    bool SelectAdvancedSetting(const wxString& name);

    // Keeps what the pages show as if OK had been pressed, without closing: Cancel then goes back
    // only to this point.
    void CommitEdits();
    // Keeps the pages' edits in the profile in use, then puts the named profile's settings in
    // use and shows them on the pages. The message says what took effect now and what waits
    // for the next start, or why nothing changed.
    bool SwitchProfile(const wxString& name, wxString& message);
    // What OK does to the running program and the store.
    static void CommitSettings(qbSettings& settings, wxConfigBase* config);

private:
    void CreatePages();
    void OnCancel(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnPageChanged(wxBookCtrlEvent& event);

    qbSettings& m_settings;
    qbSettings m_snapshot;
    qbErrorColourSet m_messageColours;
    wxConfigBase* m_config;
    wxArrayString m_pageLabels;
    wxArrayInt m_helpTopics;

    static qbSettingsDialog* s_openDialog;
    static int s_lastPage;

    wxDECLARE_CLASS(qbSettingsDialog);
};
