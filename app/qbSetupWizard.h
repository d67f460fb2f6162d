#pragma once

// The wizard that takes a new user through the settings worth making before the first project:
// where projects go, the interface language, the converter that makes Kindle books, where help
// is found. Its values go straight into the settings object and the configuration; they reach
// the stored settings when the settings are next saved.

#include "ui/wxScrollingWizard.h"

#include <wx/dirdlg.h>
#include <wx/wizard.h>

class wxCheckBox;
class wxComboBox;
class wxStaticText;
class wxTextCtrl;
class wxTextEntry;
class qbSetupWizardStartPage;
class qbSetupWizardLocationPage;
class qbSetupWizardKindlePage;
class qbSetupWizardHelpPage;
class qbSetupWizardFinishPage;

enum
{
    qbID_SETUP_WIZARD = 25700,
    qbID_SETUP_FOLDER = 25706,
    qbID_SETUP_BROWSE = 25707,
    qbID_SETUP_LANGUAGE = 25708,
    qbID_SETUP_TIPS = 25709,
    qbID_SETUP_CONVERTER = 25710,
    qbID_SETUP_BROWSE_CONVERTER = 25711,
    qbID_SETUP_GUIDE = 25714
};

class qbSetupWizard : public wxScrollingWizard
{
    wxDECLARE_DYNAMIC_CLASS(qbSetupWizard);
    wxDECLARE_EVENT_TABLE();

public:
    qbSetupWizard();
    qbSetupWizard(wxWindow* parent, wxWindowID id = qbID_SETUP_WIZARD, const wxPoint& pos = wxDefaultPosition);
    ~qbSetupWizard() override;

    bool Create(wxWindow* parent, wxWindowID id = qbID_SETUP_WIZARD, const wxPoint& pos = wxDefaultPosition);
    void CreateControls();
    // True only when the user pressed Finish on the last page.
    bool Run();

    bool GetSkipKindlePage() const { return m_skipKindlePage; }
    const wxString& GetLanguageNameAtStart() const { return m_languageNameAtStart; }

    wxWizardPage* GetLocationPage() const;
    wxWizardPage* GetKindlePage() const;
    wxWizardPage* GetHelpPage() const;

    wxBitmap GetBitmapResource(const wxString& name);
    wxIcon GetIconResource(const wxString&) { return wxNullIcon; }
    static bool ShowToolTips();

    static qbSetupWizard* GetCurrent() { return sm_current; }

private:
    void Init();
    void OnWizardHelp(wxWizardEvent& event);

    qbSetupWizardStartPage* m_startPage = nullptr;
    qbSetupWizardLocationPage* m_locationPage = nullptr;
    qbSetupWizardKindlePage* m_kindlePage = nullptr;
    qbSetupWizardHelpPage* m_helpPage = nullptr;
    qbSetupWizardFinishPage* m_finishPage = nullptr;
    bool m_skipKindlePage = false;
    wxString m_languageNameAtStart;

    static qbSetupWizard* sm_current;
};

// Every page of the setup wizard: a simple page whose validators and transfers reach its
// children, with a bold heading and wrapped body texts.
class qbSetupWizardPage : public wxWizardPageSimple
{
public:
    qbSetupWizardPage() = default;

protected:
    bool CreatePage(wxWizard* parent);
    wxBoxSizer* AddHeading(const wxString& heading);
    wxStaticText* AddText(wxSizer* sizer, const wxString& text, int wrapDialogUnits = 240);
    static void SetHelp(wxWindow* window, const wxString& help);
    // A label above a folder field with its Browse button beside it.
    wxTextCtrl* AddFolderRow(const wxString& label, wxWindowID textId, const wxString& textHelp, wxWindowID buttonId,
                             const wxString& buttonLabel, const wxString& buttonHelp);
    // The folder chooser from the field's folder; OK puts the chosen folder into the field.
    void BrowseForFolder(wxTextEntry* field, const wxString& message, long style = wxDD_DEFAULT_STYLE);

    wxBoxSizer* m_innerSizer = nullptr;
};

class qbSetupWizardStartPage : public qbSetupWizardPage
{
    wxDECLARE_DYNAMIC_CLASS(qbSetupWizardStartPage);

public:
    qbSetupWizardStartPage() = default;
    explicit qbSetupWizardStartPage(wxWizard* parent);
    void CreateControls();
};

class qbSetupWizardLocationPage : public qbSetupWizardPage
{
    wxDECLARE_DYNAMIC_CLASS(qbSetupWizardLocationPage);
    wxDECLARE_EVENT_TABLE();

public:
    qbSetupWizardLocationPage() = default;
    explicit qbSetupWizardLocationPage(wxWizard* parent);
    void CreateControls();

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;
    wxWizardPage* GetNext() const override;

private:
    void OnPageChanging(wxWizardEvent& event);
    void OnBrowse(wxCommandEvent& event);

    wxTextCtrl* m_folderCtrl = nullptr;
    wxComboBox* m_languageCtrl = nullptr;
};

// Kindle books are made from the Epub by calibre's converter: the page finds it or lets the
// user name the folder that holds it.
class qbSetupWizardKindlePage : public qbSetupWizardPage
{
    wxDECLARE_DYNAMIC_CLASS(qbSetupWizardKindlePage);
    wxDECLARE_EVENT_TABLE();

public:
    qbSetupWizardKindlePage() = default;
    explicit qbSetupWizardKindlePage(wxWizard* parent);
    void CreateControls();

    bool TransferDataToWindow() override;

private:
    void OnBrowse(wxCommandEvent& event);
    void OnFolderChanged(wxCommandEvent& event);
    void ShowConverterState();

    wxTextCtrl* m_folderCtrl = nullptr;
    wxStaticText* m_stateText = nullptr;
};

class qbSetupWizardHelpPage : public qbSetupWizardPage
{
    wxDECLARE_DYNAMIC_CLASS(qbSetupWizardHelpPage);

public:
    qbSetupWizardHelpPage() = default;
    explicit qbSetupWizardHelpPage(wxWizard* parent);
    void CreateControls();

    wxWizardPage* GetPrev() const override;
};

class qbSetupWizardFinishPage : public qbSetupWizardPage
{
    wxDECLARE_DYNAMIC_CLASS(qbSetupWizardFinishPage);

public:
    qbSetupWizardFinishPage() = default;
    explicit qbSetupWizardFinishPage(wxWizard* parent);
    void CreateControls();

    bool TransferDataToWindow() override;

private:
    wxStaticText* m_languageNote = nullptr;
};

// Runs the wizard and records the run; shows the Getting Started guide when asked. The parent
// is null at start-up.
bool RunSetupWizard(wxWindow* parent, bool showGuide);
