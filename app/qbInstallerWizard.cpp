/*
 * Copies one or more distributions of the program to an external drive, led by a wizard of four
 * pages. The source page fills the wizard's shared list of distributions, the location page lets
 * the user tick entries of it, and the destination page turns the ticks into a job and runs it.
 * The work is done in the handlers of the page changing event, where a veto keeps the user on the
 * page after a failure. Pages reach each other through the current wizard, a static pointer. The
 * installation itself is a free function that takes a job and needs none of the pages.
 */
#include "app/qbInstallerWizard.h"

#include "app/qbInstallation.h"
#include "app/qbQuobeApp.h"
#include "app/settings/qbMobilePreferencesDialog.h"
#include "foundation/DriveList.h"
#include "foundation/PathUtils.h"
#include "ui/wxCheckListBoxEx.h"
#include "ui/wxMessageDialogEx.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/progdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>

#include <memory>

namespace {

// Folder and file names taken from outside information files: at most this long, and never
// anything that names another folder.
const size_t kMaxNameLength = 100;

// Makes a text from a version file or a download location fit to be one path component. The blanks
// are trimmed after the cut to 100 characters, because the cut itself can leave one at the end. If
// nothing remains the fallback is used, so a path never gets an empty component.
wxString SafeName(const wxString& text, const wxString& fallback)
{
    wxString name = MakeSafeFilename(text, true, true, true).Left(kMaxNameLength);
    name.Trim(true).Trim(false);
    return name.empty() ? fallback : name;
}

void ShowWizardMessage(wxWindow* window, const wxString& message, long icon = wxICON_WARNING)
{
    wxMessageBoxEx(message, _("Mobile Install"), wxOK | icon, wxGetTopLevelParent(window));
}

// The caller owns the dialog, and it disappears when the pointer goes out of scope. A null parent
// is allowed and gives a dialog without an owner window.
std::unique_ptr<wxProgressDialog> MakeProgress(wxWindow* parent, int maximum)
{
    return std::make_unique<wxProgressDialog>(
        _("Installing Mobile Quobe"), _("Installing mobile Quobe to external drive..."), maximum,
        parent ? wxGetTopLevelParent(parent) : nullptr, wxPD_CAN_ABORT | wxPD_APP_MODAL | wxPD_REMAINING_TIME);
}

// Unpacks an archive into the folder behind a progress dialog.
bool UnpackWithProgress(const wxString& archive, const wxString& folder, wxWindow* parent)
{
    // The number of entries becomes the range of the progress bar, so 250 entries give a maximum
    // of 250. A count of zero would leave no range to show, and 100 is used in its place.
    const size_t count = wxInstallation::CountArchiveEntries(archive);
    std::unique_ptr<wxProgressDialog> progress = MakeProgress(parent, count == 0 ? 100 : static_cast<int>(count));
    const bool done = wxInstallation::UnarchiveZip(archive, folder, progress.get());
    if (!done)
        progress->Hide();
    return done;
}

// The launcher of a copy for a system with a shell: it runs the copy's program wherever the
// drive is mounted, with the arguments it was given.
bool WriteLauncherScript(const wxString& path, const wxString& relativeProgram)
{
    wxLogNull quiet;
    // An old script is removed first because the access bits given to Create apply only to a newly
    // made file; an existing one would keep its own, perhaps without the right to execute.
    if (wxFileName::FileExists(path))
        wxRemoveFile(path);
    wxFile file;
    // Read and execute for everybody, write for the owner only (0755), so that the script can be
    // started directly.
    if (!file.Create(path, true, wxS_IRUSR | wxS_IWUSR | wxS_IXUSR | wxS_IRGRP | wxS_IXGRP | wxS_IROTH | wxS_IXOTH))
        return false;
    // The names were made safe, and hold no quote: single quotes keep them as they are.
    const wxString text = wxS("#!/bin/sh\n# A script to run Quobe\nexec \"$(dirname \"$0\")\"'/") + relativeProgram +
                          wxS("' \"$@\"\n");
    return file.Write(text, wxConvUTF8) && file.Close();
}

// Removes the listed files when it goes out of scope, which covers each early return. It holds a
// reference and not a copy, so files added to the array later are removed too; the array must be
// declared before it, to be destroyed after it.
struct RemovedAfterwards
{
    const wxArrayString& m_files;
    ~RemovedAfterwards() { wxInstallation::RemoveFiles(m_files); }
};

} // namespace

// Gives each system and version its own folder, so that several can share a drive: platform
// "Linux" and name "Quobe 3.1" on /media/usb give /media/usb/Applications/Quobe/Linux/Quobe 3.1.
// The installer calls this again when it writes the startup files, so the result must depend on
// nothing but the arguments.
wxString qbMobileInstallFolder(const wxString& drive, const wxDistribution& distribution)
{
    wxString folder = AppendPathComponent(drive, wxS("Applications/Quobe"));
    folder = AppendPathComponent(folder, SafeName(distribution.GetPlatform(), wxS("Other")));
    return AppendPathComponent(folder, SafeName(distribution.GetName(), wxS("Quobe")));
}

// Works in two passes: the first puts the files of each distribution on the drive and stops at the
// first failure, the second writes what each copy needs to start from there. When it returns
// false, message and icon are ready to be shown; on success message is left untouched.
bool qbInstallOnExternalDrive(const qbMobileInstallJob& job, wxWindow* parent, wxString& message, long& icon)
{
    icon = wxICON_INFORMATION;
    const wxString& drive = job.m_drive;
    if (drive.empty() || !DriveExists(drive)) {
        message = _("Please select a drive and make sure it is plugged in.");
        icon = wxICON_WARNING;
        return false;
    }

    // Points at the last Windows copy that was installed, which supplies the drive's icon and
    // label; it stays null when there was none.
    const wxDistribution* windows = nullptr;
    std::vector<const wxDistribution*> installed;
    // The downloaded archives go with their work folders whatever became of the installation.
    wxArrayString fetched;
    // Has to stand after the array, since locals are destroyed in reverse order and the array must
    // still exist when the files are removed.
    const RemovedAfterwards removeFetched{fetched};
    for (const wxDistribution* distribution : job.m_distributions) {
        const wxString folder = qbMobileInstallFolder(drive, *distribution);
        const wxString& location = distribution->GetLocation();
        wxString archive = location;
        // For the web the location is an address and must first become a local file. Each download
        // gets a work folder of its own, so two archives with the same file name do not collide.
        // For the other sources the location is already a path on this computer.
        if (job.m_source == qbInstallSource::Web) {
            const wxString work = wxInstallation::MakeWorkFolder();
            if (!work.empty()) {
                archive = AppendPathComponent(work, SafeName(wxFileName(location).GetFullName(), wxS("download.zip")));
                // Listed before the download begins, so that a file left half written by a failed
                // transfer is removed as well.
                fetched.Add(archive);
            }
            // A missing work folder is tested first, which keeps FetchFile from being called with
            // an address as its target. The file must also exist afterwards, even when the
            // download reports success.
            if (work.empty() || !wxInstallation::FetchFile(location, archive) || !wxFileName::FileExists(archive)) {
                message = wxString::Format(_("Sorry, could not download %s."), location);
                return false;
            }
        }
        if (!wxDirExists(folder) && !CreateDirectories(folder)) {
            message = wxString::Format(_("Sorry, could not make folder %s."), folder);
            return false;
        }
        // The running copy is a folder of files, not an archive, so it is listed and copied; the
        // other two sources are unpacked.
        if (job.m_source == qbInstallSource::RunningInstallation) {
            wxArrayString files;
            {
                // The inner block limits the silence to the listing, because wxLogNull suppresses
                // log messages until it is destroyed.
                wxLogNull quiet;
                ListFilesInTree(location, files, true);
            }
            if (files.empty())
                continue;
            std::unique_ptr<wxProgressDialog> progress = MakeProgress(parent, static_cast<int>(files.size()));
            if (!wxInstallation::CopyFiles(location, files, folder, progress.get())) {
                progress->Hide();
                message = wxString::Format(_("Sorry, could not unarchive from %s to %s."), location, folder);
                return false;
            }
        } else if (!UnpackWithProgress(archive, folder, parent)) {
            message = wxString::Format(_("Sorry, could not unarchive from %s to %s."), archive, folder);
            return false;
        }
        // Only copies whose files are in place get this far, so the second pass never writes
        // startup files for an empty folder.
        installed.push_back(distribution);
        if (distribution->GetPlatform() == wxS("Windows"))
            windows = distribution;
    }

    // Failures from here on are not reported: the copies are in place and run without them.
    for (const wxDistribution* distribution : installed) {
        const wxString folder = qbMobileInstallFolder(drive, *distribution);
        const wxString& platform = distribution->GetPlatform();
        // On the Mac the startup file goes inside the application bundle, next to the executable;
        // elsewhere it goes to the top of the copy's folder.
        const wxString startupFolder = platform == wxS("Mac") ? AppendPathComponent(folder, wxS("Quobe.app/Contents/MacOS")) : folder;
        if (!wxDirExists(startupFolder))
            CreateDirectories(startupFolder);
        wxInstallation::WriteStartupSettings(
            AppendPathComponent(startupFolder, qbMobilePreferencesDialog::GetStartupFileName()),
            qbMobilePreferencesDialog::GetPortableConfigLocation(), true, wxString());
        // Systems other than Windows and Mac get a script at the top of the drive, with a name
        // made from the platform: "Linux" gives quobe-linux, and "Free BSD" would give
        // quobe-freebsd.
        if (platform != wxS("Windows") && platform != wxS("Mac")) {
            wxString system = SafeName(platform, wxS("other"));
            system.Replace(wxS(" "), wxString());
            wxString relative;
            // The program's path is taken relative to the drive, because the drive may be mounted
            // elsewhere next time. The script puts its own folder in front of it when it runs.
            MakeRelativePath(AppendPathComponent(folder, wxS("quobe")), drive, relative);
            // Two copies for the same platform use the same script name, and as the writer
            // replaces an existing file, the script starts the one installed last.
            WriteLauncherScript(AppendPathComponent(drive, wxS("quobe-") + system.Lower()), relative);
        }
    }
    // Windows shell links cannot be made here; the drive still gets its icon and label.
    if (windows && job.m_giveIcon) {
        // The icon is copied out of the installed version to the top of the drive, where the
        // autorun file refers to it by its bare name. An icon already there is overwritten, and
        // log messages are suppressed.
        const wxString folder = qbMobileInstallFolder(drive, *windows);
        wxLogNull quiet;
        wxCopyFile(AppendPathComponent(folder, wxS("quobe.ico")), AppendPathComponent(drive, wxS("quobe.ico")), true);
        wxInstallation::WriteAutorunFile(AppendPathComponent(drive, wxS("autorun.inf")), wxString(), wxS("quobe.ico"),
                                         windows->GetName());
    }
    return true;
}

// The wizard.

qbInstallerWizard* qbInstallerWizard::sm_current = nullptr;

wxIMPLEMENT_CLASS(qbInstallerWizard, wxScrollingWizard);

wxBEGIN_EVENT_TABLE(qbInstallerWizard, wxScrollingWizard)
    EVT_WIZARD_HELP(qbID_INSTALLER_WIZARD, qbInstallerWizard::OnWizardHelp)
wxEND_EVENT_TABLE()

qbInstallerWizard::qbInstallerWizard(wxWindow* parent, wxWindowID id, const wxPoint& pos)
{
    // Makes this the current wizard before any page exists, so that code in the pages can find it
    // from the start.
    Init();
    // The help button and context help have to be requested before Create builds the window; set
    // later, they would come too late.
    SetExtraStyle(wxWS_EX_BLOCK_EVENTS | wxWIZARD_EX_HELPBUTTON | wxDIALOG_EX_CONTEXTHELP);
    const wxBitmap picture = GetBitmapResource(wxS("wizard.png"));
    wxScrollingWizard::Create(parent, id, _("Mobile Installation"), picture, pos,
                              wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
    CreateControls();
}

qbInstallerWizard::~qbInstallerWizard()
{
    // The pointer is cleared only if it still means this wizard, since a wizard made later may
    // have taken its place.
    if (sm_current == this)
        sm_current = nullptr;
}

void qbInstallerWizard::Init()
{
    sm_current = this;
    SetSideBitmapBackground(*wxWHITE);
    SetSideBitmapPlacement(wxWIZARD_VALIGN_BOTTOM | wxWIZARD_HALIGN_CENTRE);
}

void qbInstallerWizard::CreateControls()
{
    // The source page must be created first, because Run starts with the first page it finds among
    // the children.
    m_sourcePage = new qbInstallerWizardSourcePage(this);
    m_locationPage = new qbInstallerWizardLocationPage(this);
    m_destinationPage = new qbInstallerWizardDestinationPage(this);
    m_finalPage = new qbInstallerWizardFinalPage(this);
    // Every page joins the sizer of the page area, so the wizard is made large enough for the
    // biggest one and not just for the first. Chain then links neighbours in both directions,
    // which gives Back and Next their targets.
    for (wxWizardPage* page :
         std::initializer_list<wxWizardPage*>{m_sourcePage, m_locationPage, m_destinationPage, m_finalPage})
        GetPageAreaSizer()->Add(page);
    wxWizardPageSimple::Chain(m_sourcePage, m_locationPage);
    wxWizardPageSimple::Chain(m_locationPage, m_destinationPage);
    wxWizardPageSimple::Chain(m_destinationPage, m_finalPage);
}

// Only the name "wizard.png" is known, and it stands for a picture stored under another name. For
// other names, or without an application object, the result is an invalid bitmap.
wxBitmap qbInstallerWizard::GetBitmapResource(const wxString& name)
{
    wxBitmap bitmap;
    qbQuobeApp* app = qbGetQuobeApp();
    if (name == wxS("wizard.png") && app) {
        // A program without the picture shows the wizard without it.
        wxLogNull quiet;
        app->GetResources().LoadScaledBitmap(bitmap, wxS("Resources/mobileinstallation.png"), wxBITMAP_TYPE_PNG, 1.25);
    }
    return bitmap;
}

// Uses the answer of the setup wizard, so both wizards show or hide their tips together.
bool qbInstallerWizard::ShowToolTips()
{
    return qbSetupWizard::ShowToolTips();
}

// Returns true when the user went through to the end, false on cancel or when there is no page at
// all.
bool qbInstallerWizard::Run()
{
    for (wxWindow* child : GetChildren())
        if (auto* first = wxDynamicCast(child, wxWizardPage))
            return RunWizard(first);
    return false;
}

void qbInstallerWizard::OnWizardHelp(wxWizardEvent& event)
{
    wxWizardPage* page = event.GetPage();
    // The topic used when the event's page is none of the four below.
    int topic = 1162;
    if (page == m_sourcePage)
        topic = 1163;
    else if (page == m_locationPage)
        topic = 1164;
    else if (page == m_destinationPage)
        topic = 1165;
    else if (page == m_finalPage)
        topic = 1167;
    // The help system takes the topic as text here, so 1163 is passed as "1163".
    if (qbQuobeApp* app = qbGetQuobeApp())
        app->ShowHelp(wxString::Format(wxS("%d"), topic), this);
}

// Source page.

wxIMPLEMENT_CLASS(qbInstallerWizardSourcePage, wxWizardPageSimple);

// The page listens for its own changing event with wxID_ANY, so it needs no knowledge of the
// wizard's id.
wxBEGIN_EVENT_TABLE(qbInstallerWizardSourcePage, wxWizardPageSimple)
    EVT_WIZARD_PAGE_CHANGING(wxID_ANY, qbInstallerWizardSourcePage::OnWizardPageChanging)
    EVT_RADIOBUTTON(qbID_INSTALLER_FROM_WEB, qbInstallerWizardSourcePage::OnSourceChosen)
    EVT_RADIOBUTTON(qbID_INSTALLER_FROM_RUNNING, qbInstallerWizardSourcePage::OnSourceChosen)
    EVT_RADIOBUTTON(qbID_INSTALLER_FROM_ARCHIVE, qbInstallerWizardSourcePage::OnSourceChosen)
    EVT_BUTTON(qbID_INSTALLER_BROWSE_ARCHIVES, qbInstallerWizardSourcePage::OnBrowse)
wxEND_EVENT_TABLE()

qbInstallerWizardSourcePage::qbInstallerWizardSourcePage(wxWizard* parent)
{
    CreatePage(parent);
    CreateControls();
    GetSizer()->Fit(this);
}

void qbInstallerWizardSourcePage::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    const int indent = ConvertDialogToPixels(wxSize(12, 0)).x;
    wxBoxSizer* inner = AddHeading(_("Install to External Drive"));
    AddText(inner, _("This wizard will help you install Quobe onto an external drive, such as a USB memory disk, for "
                     "running directly.\n\nAll your settings will be stored on the drive.\n\nFirst, choose where "
                     "you will install Quobe from."));
    // Puts a window in a row of its own, set in from the left so that it reads as belonging to the
    // radio button above. The row is returned so that more can be added to it, as is done with the
    // Browse button. A proportion of 1 lets the window take the spare width.
    const auto addIndented = [&](wxWindow* window, int proportion = 0) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->AddSpacer(indent);
        row->Add(window, proportion, wxALIGN_CENTER_VERTICAL);
        inner->Add(row, 0, wxGROW | wxALL, border);
        return row;
    };
    // wxRB_GROUP begins the group; the two radio buttons created later without it join this one,
    // so only one of the three can be on.
    auto* web = new wxRadioButton(this, qbID_INSTALLER_FROM_WEB, _("Latest version from the &Web"), wxDefaultPosition,
                                  wxDefaultSize, wxRB_GROUP, wxGenericValidator(&m_fromWeb));
    inner->Add(web, 0, wxALIGN_LEFT | wxALL, border);
    auto* webText = new wxStaticText(this, wxID_STATIC, _("The latest version will be downloaded from the Quobe web site."));
    webText->Wrap(ConvertDialogToPixels(wxSize(220, 0)).x);
    addIndented(webText);
    inner->Add(new wxRadioButton(this, qbID_INSTALLER_FROM_RUNNING, _("The version of Quobe you are running now."),
                                 wxDefaultPosition, wxDefaultSize, 0, wxGenericValidator(&m_fromRunningInstallation)),
               0, wxALIGN_LEFT | wxALL, border);
    inner->Add(new wxRadioButton(this, qbID_INSTALLER_FROM_ARCHIVE,
                                 _("A mobile version of Quobe already stored on your computer."), wxDefaultPosition,
                                 wxDefaultSize, 0, wxGenericValidator(&m_fromArchive)),
               0, wxALIGN_LEFT | wxALL, border);
    auto* archiveText = new wxStaticText(
        this, wxID_STATIC,
        _("If you already have an archive of Mobile Quobe on your computer, you can use that. Mobile Quobe is simply "
          "an archive of Quobe prepared for easy installation onto an external drive."));
    archiveText->Wrap(ConvertDialogToPixels(wxSize(220, 0)).x);
    addIndented(archiveText);
    m_folderCtrl = new wxTextCtrl(this, qbID_INSTALLER_ARCHIVE_FOLDER, wxString(), wxDefaultPosition, wxDefaultSize, 0,
                                  wxGenericValidator(&m_archiveFolder));
    SetHelp(m_folderCtrl, _("The folder containing one or more mobile versions."));
    wxBoxSizer* folderRow = addIndented(m_folderCtrl, 1);
    m_browse = new wxButton(this, qbID_INSTALLER_BROWSE_ARCHIVES, _("Browse..."));
    SetHelp(m_browse, _("Click to browse for a folder containing the mobile versions (zip files)."));
    folderRow->Add(m_browse, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, border);
}

bool qbInstallerWizardSourcePage::TransferDataToWindow()
{
    // The validators set the radio buttons in this call, so the folder field can be enabled or
    // disabled only after it.
    const bool done = wxWizardPageSimple::TransferDataToWindow();
    EnableArchiveControls();
    return done;
}

// Reads the members and not the buttons, so the answer is that of the last transfer from the
// window. The wizard makes that transfer on Next before it sends the changing event, which is why
// the handlers can rely on it. The running installation is the answer when neither other flag is
// set.
qbInstallSource qbInstallerWizardSourcePage::GetSource() const
{
    if (m_fromWeb)
        return qbInstallSource::Web;
    if (m_fromArchive)
        return qbInstallSource::Archive;
    return qbInstallSource::RunningInstallation;
}

void qbInstallerWizardSourcePage::EnableArchiveControls()
{
    // Asks the button itself, because m_fromArchive does not follow a click until the page's data
    // is transferred.
    const auto* archive = wxDynamicCast(FindWindow(qbID_INSTALLER_FROM_ARCHIVE), wxRadioButton);
    const bool enable = archive && archive->GetValue();
    m_folderCtrl->Enable(enable);
    m_browse->Enable(enable);
}

void qbInstallerWizardSourcePage::OnSourceChosen(wxCommandEvent&)
{
    EnableArchiveControls();
}

void qbInstallerWizardSourcePage::OnBrowse(wxCommandEvent&)
{
    BrowseForFolder(m_folderCtrl, _("Archive Folder"), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
}

// Fills the wizard's list from the chosen source, replacing what an earlier visit to the page put
// there. On a failed download or search the message tells the user why, and the caller keeps the
// page open.
bool qbInstallerWizardSourcePage::FindDistributions(wxString& message)
{
    qbInstallerWizard* wizard = qbInstallerWizard::GetCurrent();
    if (!wizard)
        return false;
    wxDistributionArray& distributions = wizard->GetDistributions();
    switch (GetSource()) {
    case qbInstallSource::Web:
        // Cleared before the download, so that entries from an earlier choice do not remain when
        // it fails.
        distributions.Clear();
        if (!qbInstallation::DownloadDistributions(qbInstallation::GetDistributionSite(),
                                                   qbInstallation::GetMobileIndexName(), wxS("zip"), distributions,
                                                   wxGetTopLevelParent(this))) {
            message = _("Sorry, could not download the index of Quobe distributions.\n\nPlease try installing from "
                        "your current distribution.");
            return false;
        }
        if (distributions.empty()) {
            message = _("Sorry, could not find any archives to download.");
            return false;
        }
        return true;
    case qbInstallSource::Archive: {
        // A bad folder is refused before the list is cleared, so an earlier result survives a
        // typing mistake.
        if (m_archiveFolder.empty() || !wxDirExists(m_archiveFolder)) {
            message = _("Please enter a valid source folder.");
            return false;
        }
        wxArrayString archives;
        wxArrayString versionFiles;
        qbInstallation::FindDistributionArchives(m_archiveFolder, archives, versionFiles);
        distributions.Clear();
        // The two arrays run in parallel: versionFiles[i] holds the information of archives[i]. An
        // archive whose information cannot be read is left out, so three archives with one
        // unreadable give two entries.
        for (size_t i = 0; i < archives.size(); ++i) {
            wxDistribution distribution;
            if (qbInstallation::ReadDistributionFile(distribution, versionFiles[i], wxS("Info"))) {
                // Set after reading, so that the location is the archive and not anything the
                // information file may say.
                distribution.SetLocation(archives[i]);
                distributions.Add(distribution);
            }
        }
        // The copies are temporary whatever became of them.
        qbInstallation::RemoveFiles(versionFiles);
        if (distributions.empty()) {
            message = _("Sorry, there are no valid archives here.");
            return false;
        }
        return true;
    }
    case qbInstallSource::RunningInstallation:
        distributions.Clear();
        // Without an application object the list stays empty, and the next page then has nothing
        // to tick and does not let the user go on.
        if (qbQuobeApp* app = qbGetQuobeApp())
            distributions.Add(qbInstallation::DescribeRunningInstallation(app->GetAppDir()));
        return true;
    }
    return false;
}

void qbInstallerWizardSourcePage::OnWizardPageChanging(wxWizardEvent& event)
{
    // GetDirection() is false for Back, where no search is needed and an error must not hold the
    // user.
    if (!event.GetDirection())
        return;
    wxString message;
    if (!FindDistributions(message)) {
        ShowWizardMessage(this, message);
        event.Veto();
    }
}

// Location page.

wxIMPLEMENT_CLASS(qbInstallerWizardLocationPage, wxWizardPageSimple);

wxBEGIN_EVENT_TABLE(qbInstallerWizardLocationPage, wxWizardPageSimple)
    EVT_WIZARD_PAGE_CHANGING(wxID_ANY, qbInstallerWizardLocationPage::OnWizardPageChanging)
wxEND_EVENT_TABLE()

qbInstallerWizardLocationPage::qbInstallerWizardLocationPage(wxWizard* parent)
{
    CreatePage(parent);
    CreateControls();
    GetSizer()->Fit(this);
}

void qbInstallerWizardLocationPage::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    wxBoxSizer* inner = AddHeading(_("Quobe Downloads"));
    AddText(inner, _("The following versions of Quobe were found. Check those you wish to install, and click Next."));
    m_list = new wxCheckListBoxEx(this, qbID_INSTALLER_LIST, wxDefaultPosition,
                                  wxSize(-1, ConvertDialogToPixels(wxSize(0, 86)).y), wxArrayString(), wxLB_SINGLE);
    SetHelp(m_list, _("Check the versions you wish to install to the external drive."));
    inner->Add(m_list, 1, wxGROW | wxALL, border);
}

// Builds the list afresh from the wizard's distributions at each transfer and ticks every entry,
// so earlier choices are not kept.
bool qbInstallerWizardLocationPage::TransferDataToWindow()
{
    m_list->Clear();
    if (qbInstallerWizard* wizard = qbInstallerWizard::GetCurrent()) {
        const wxDistributionArray& distributions = wizard->GetDistributions();
        // The entries are added in array order and the list is not sorted, so item i stands for
        // distributions[i]. The destination page depends on this when it turns ticks back into
        // distributions.
        for (size_t i = 0; i < distributions.size(); ++i) {
            wxString label = distributions[i].GetDescription(wxDISTRIBUTION_NAME | wxDISTRIBUTION_KIND |
                                                         wxDISTRIBUTION_PLATFORM | wxDISTRIBUTION_BITS |
                                                         wxDISTRIBUTION_VARIANT);
            label.Replace(wxS(" Zip"), wxString());
            m_list->Check(m_list->Append(label));
        }
    }
    return wxWizardPageSimple::TransferDataToWindow();
}

void qbInstallerWizardLocationPage::OnWizardPageChanging(wxWizardEvent& event)
{
    if (!event.GetDirection())
        return;
    // Next requires at least one tick, so the destination page is not asked to install nothing;
    // Back is allowed without one.
    wxArrayInt ticked;
    if (m_list->GetCheckedItems(ticked) == 0) {
        ShowWizardMessage(this, _("Please select one or more distributions to install."));
        event.Veto();
    }
}

// Destination page.

wxIMPLEMENT_CLASS(qbInstallerWizardDestinationPage, wxWizardPageSimple);

wxBEGIN_EVENT_TABLE(qbInstallerWizardDestinationPage, wxWizardPageSimple)
    EVT_WIZARD_PAGE_CHANGING(wxID_ANY, qbInstallerWizardDestinationPage::OnWizardPageChanging)
    EVT_BUTTON(qbID_INSTALLER_BROWSE_DRIVE, qbInstallerWizardDestinationPage::OnBrowse)
wxEND_EVENT_TABLE()

qbInstallerWizardDestinationPage::qbInstallerWizardDestinationPage(wxWizard* parent)
{
    CreatePage(parent);
    CreateControls();
    GetSizer()->Fit(this);
}

void qbInstallerWizardDestinationPage::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    wxBoxSizer* inner = AddHeading(_("External Drive"));
    AddText(inner, _("Please choose an external drive for installing Quobe to. Connect your drive now if you have not "
                     "already done so."));
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(row, 0, wxGROW | wxALL, border);
    // The combo box is editable, so a path that is not in the list of drives can be typed.
    m_driveCtrl = new wxComboBox(this, qbID_INSTALLER_DRIVE, wxString(), wxDefaultPosition,
                                 wxSize(ConvertDialogToPixels(wxSize(133, 0)).x, -1), 0, nullptr, 0,
                                 wxGenericValidator(&m_drivePath));
    SetHelp(m_driveCtrl, _("Type or select a drive location."));
    row->Add(m_driveCtrl, 1, wxALIGN_CENTER_VERTICAL);
    auto* browse = new wxButton(this, qbID_INSTALLER_BROWSE_DRIVE, _("Browse..."));
    SetHelp(browse, _("Click to browse for the drive location."));
    row->Add(browse, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, border);
    auto* icon = new wxCheckBox(this, qbID_INSTALLER_GIVE_ICON, _("Give the drive a Quobe icon and label (Windows only)"),
                                wxDefaultPosition, wxDefaultSize, 0, wxGenericValidator(&m_giveIcon));
    SetHelp(icon, _("Check to show the drive with an icon and label under Windows."));
    inner->Add(icon, 0, wxALIGN_LEFT | wxALL, border);
    AddText(inner, _("When you press Next, the drive will be detected and Quobe copied to it."));
}

bool qbInstallerWizardDestinationPage::TransferDataToWindow()
{
    // The validator puts m_drivePath into the field here, but the Clear that follows removes it
    // again along with the list, so the text is set once more below.
    const bool done = wxWizardPageSimple::TransferDataToWindow();
    m_driveCtrl->Clear();
    wxArrayString roots;
    wxArrayString names;
    ListDrives(roots, names, true);
    for (const wxString& root : roots)
        m_driveCtrl->Append(root);
    // Refilling the list empties the text: a drive already typed or chosen, kept when the writer
    // left the page by Back or Next, is offered again rather than replaced by the first drive.
    if (!m_drivePath.empty()) {
        m_driveCtrl->SetValue(m_drivePath);
        return done;
    }
    // The first drive found is only a proposal; an external drive known to the application takes
    // its place, even if it is not in the list.
    if (!roots.empty())
        m_driveCtrl->SetSelection(0);
    qbQuobeApp* app = qbGetQuobeApp();
    if (app && !app->GetExternalDrive().empty())
        m_driveCtrl->SetValue(app->GetExternalDrive());
    return done;
}

void qbInstallerWizardDestinationPage::OnBrowse(wxCommandEvent&)
{
    BrowseForFolder(m_driveCtrl, _("Drive Path"));
}

// Runs the whole installation while the page change is still pending. If it succeeds, the event
// passes and the final page appears; if it fails or the user declines, the veto leaves this page
// open for another try.
void qbInstallerWizardDestinationPage::OnWizardPageChanging(wxWizardEvent& event)
{
    // Back keeps the typed drive as Next does, for the page shown again.
    if (!event.GetDirection()) {
        m_drivePath = m_driveCtrl->GetValue();
        return;
    }
    qbInstallerWizard* wizard = qbInstallerWizard::GetCurrent();
    if (!wizard)
        return;
    qbMobileInstallJob job;
    // The drive is read from the control, while the icon choice comes from the member that the
    // validator filled on Next.
    job.m_drive = m_driveCtrl->GetValue();
    job.m_giveIcon = m_giveIcon;
    job.m_source = wizard->GetSourcePage()->GetSource();
    // Only the first two characters count and case is ignored, so "C:\Tools" brings up the
    // question and "/media/usb" does not. It is asked before anything is written.
    if (job.m_drive.Left(2).Lower() == wxS("c:") &&
        wxMessageBoxEx(_("Are you sure you want to install to the c: drive?\nIt's not normally a removable drive."),
                       _("Mobile Install"), wxYES_NO | wxICON_QUESTION, wxGetTopLevelParent(this)) == wxNO) {
        event.Veto();
        return;
    }
    wxArrayInt ticked;
    wizard->GetLocationPage()->GetCheckList()->GetCheckedItems(ticked);
    const wxDistributionArray& distributions = wizard->GetDistributions();
    // A ticked position is used only if it lies within the array: with three distributions, 0 to 2
    // are accepted. The job holds pointers into the wizard's list, so that list must not change
    // until the installation has returned.
    for (const int item : ticked)
        if (item >= 0 && static_cast<size_t>(item) < distributions.size())
            job.m_distributions.push_back(&distributions[item]);
    wxString message;
    long icon = wxICON_INFORMATION;
    if (!qbInstallOnExternalDrive(job, this, message, icon)) {
        ShowWizardMessage(this, message, icon);
        event.Veto();
    }
}

// Final page.

wxIMPLEMENT_CLASS(qbInstallerWizardFinalPage, wxWizardPageSimple);

// The page has only text and no data of its own. It can speak of a finished installation because
// Next on the destination page is vetoed when the installation fails.
qbInstallerWizardFinalPage::qbInstallerWizardFinalPage(wxWizard* parent)
{
    CreatePage(parent);
    AddText(AddHeading(_("Finished Installing to External Drive")),
            _("Quobe has been installed to the external drive.\n\nYou can now exit Quobe and launch it from the "
              "external drive.\n\nWhen running Quobe in this way, please remember to exit the application before "
              "removing the drive."));
    GetSizer()->Fit(this);
}
