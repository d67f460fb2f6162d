#pragma once

// The wizard that puts the program onto an external drive, so that it runs from the drive with
// all its settings kept there. The user chooses where the copies come from (the distribution
// site, the running program, or "Mobile Quobe" archives in a folder), ticks the ones to install
// and names the drive; Next on the drive page does the installing.

#include "app/qbSetupWizard.h"
#include "tools/installation/wxDistribution.h"

#include <vector>

class wxButton;
class wxComboBox;
class wxTextCtrl;
class wxCheckListBoxEx;
class qbInstallerWizardSourcePage;
class qbInstallerWizardLocationPage;
class qbInstallerWizardDestinationPage;
class qbInstallerWizardFinalPage;

enum
{
    qbID_INSTALLER_WIZARD = 20400,
    qbID_INSTALLER_FROM_WEB = 20401,
    qbID_INSTALLER_FROM_RUNNING = 20402,
    qbID_INSTALLER_FROM_ARCHIVE = 20403,
    qbID_INSTALLER_ARCHIVE_FOLDER = 20404,
    qbID_INSTALLER_BROWSE_ARCHIVES = 20405,
    qbID_INSTALLER_LIST = 20406,
    qbID_INSTALLER_DRIVE = 20407,
    qbID_INSTALLER_BROWSE_DRIVE = 20408,
    qbID_INSTALLER_GIVE_ICON = 20409
};

// Where the copies come from.
enum class qbInstallSource
{
    Web,
    Archive,
    RunningInstallation
};

// What Next on the drive page installs: the ticked distributions, in list order.
struct qbMobileInstallJob
{
    wxString m_drive;
    bool m_giveIcon = true;
    qbInstallSource m_source = qbInstallSource::RunningInstallation;
    std::vector<const wxDistribution*> m_distributions;
};

// Installs each distribution into "Applications/Quobe/<platform>/<name>" on the drive and makes
// it portable (its start-up file, a launcher script at the drive root for a system other than
// Windows and Mac, the drive's icon and label for Windows). False with the message to show and
// its icon at the first failure; what was installed before it stays. The progress dialog of
// each distribution has the parent.
bool qbInstallOnExternalDrive(const qbMobileInstallJob& job, wxWindow* parent, wxString& message, long& icon);
// The folder on the drive a distribution is installed into; names from outside files cannot
// lead out of it.
wxString qbMobileInstallFolder(const wxString& drive, const wxDistribution& distribution);

class qbInstallerWizard : public wxScrollingWizard
{
    wxDECLARE_CLASS(qbInstallerWizard);
    wxDECLARE_EVENT_TABLE();

public:
    qbInstallerWizard(wxWindow* parent, wxWindowID id = qbID_INSTALLER_WIZARD, const wxPoint& pos = wxDefaultPosition);
    ~qbInstallerWizard() override;

    // True when the user finished on the last page.
    bool Run();

    wxBitmap GetBitmapResource(const wxString& name);
    wxIcon GetIconResource(const wxString&) { return wxNullIcon; }
    static bool ShowToolTips();

    static qbInstallerWizard* GetCurrent() { return sm_current; }

    qbInstallerWizardSourcePage* GetSourcePage() const { return m_sourcePage; }
    qbInstallerWizardLocationPage* GetLocationPage() const { return m_locationPage; }
    qbInstallerWizardDestinationPage* GetDestinationPage() const { return m_destinationPage; }
    qbInstallerWizardFinalPage* GetFinalPage() const { return m_finalPage; }
    wxDistributionArray& GetDistributions() { return m_distributions; }

private:
    void Init();
    void CreateControls();
    void OnWizardHelp(wxWizardEvent& event);

    qbInstallerWizardSourcePage* m_sourcePage = nullptr;
    qbInstallerWizardLocationPage* m_locationPage = nullptr;
    qbInstallerWizardDestinationPage* m_destinationPage = nullptr;
    qbInstallerWizardFinalPage* m_finalPage = nullptr;
    wxDistributionArray m_distributions;

    static qbInstallerWizard* sm_current;
};

class qbInstallerWizardSourcePage : public qbSetupWizardPage
{
    wxDECLARE_CLASS(qbInstallerWizardSourcePage);
    wxDECLARE_EVENT_TABLE();

public:
    explicit qbInstallerWizardSourcePage(wxWizard* parent);
    bool TransferDataToWindow() override;

    qbInstallSource GetSource() const;
    bool m_fromWeb = false;
    bool m_fromRunningInstallation = true;
    bool m_fromArchive = false;
    wxString m_archiveFolder;

private:
    void CreateControls();
    void OnSourceChosen(wxCommandEvent& event);
    void OnBrowse(wxCommandEvent& event);
    void OnWizardPageChanging(wxWizardEvent& event);
    void EnableArchiveControls();
    // Fills the wizard's list from the chosen source; false with the message to show.
    bool FindDistributions(wxString& message);

    wxTextCtrl* m_folderCtrl = nullptr;
    wxButton* m_browse = nullptr;
};

class qbInstallerWizardLocationPage : public qbSetupWizardPage
{
    wxDECLARE_CLASS(qbInstallerWizardLocationPage);
    wxDECLARE_EVENT_TABLE();

public:
    explicit qbInstallerWizardLocationPage(wxWizard* parent);
    bool TransferDataToWindow() override;

    wxCheckListBoxEx* GetCheckList() const { return m_list; }

private:
    void CreateControls();
    void OnWizardPageChanging(wxWizardEvent& event);

    wxCheckListBoxEx* m_list = nullptr;
};

class qbInstallerWizardDestinationPage : public qbSetupWizardPage
{
    wxDECLARE_CLASS(qbInstallerWizardDestinationPage);
    wxDECLARE_EVENT_TABLE();

public:
    explicit qbInstallerWizardDestinationPage(wxWizard* parent);
    bool TransferDataToWindow() override;

    const wxString& GetDrivePath() const { return m_drivePath; }
    bool m_giveIcon = true;
    wxString m_drivePath;

private:
    void CreateControls();
    void OnBrowse(wxCommandEvent& event);
    void OnWizardPageChanging(wxWizardEvent& event);

    wxComboBox* m_driveCtrl = nullptr;
};

class qbInstallerWizardFinalPage : public qbSetupWizardPage
{
    wxDECLARE_CLASS(qbInstallerWizardFinalPage);

public:
    explicit qbInstallerWizardFinalPage(wxWizard* parent);
};
