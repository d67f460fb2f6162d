// The project manager's guards around project files: lock files, backups beside the file, the
// auto-save tick and the start-up recovery of unfinished work.

#include "framework/tsProjectManager.h"

#include "foundation/PathUtils.h"
#include "foundation/SafeSave.h"
#include "foundation/TextConversions.h"
#include "framework/FrameworkText.h"
#include "framework/SQLiteBackup.h"
#include "framework/tsLockInfo.h"
#include "framework/tsProject.h"
#include "framework/tsProjectStorage.h"

#include <wx/app.h>
#include <wx/datetime.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>
#include <unistd.h>
#include <vector>

namespace {

const wxString kLockExtension = wxT("lock");

wxWindow* TopWindow()
{
    // Programs without windows run on a console application object.
    wxApp* app = wxDynamicCast(wxApp::GetInstance(), wxApp);
    return app ? app->GetTopWindow() : nullptr;
}

// The busy cursor and the status text of a backup, put back however the backup ends.
class BackupIndicator
{
public:
    explicit BackupIndicator(wxFrame* frame)
    {
        if (wxTheApp && wxTheApp->IsGUI())
            m_busy = std::make_unique<wxBusyCursor>();
        m_statusBar = frame ? frame->GetStatusBar() : nullptr;
        if (m_statusBar) {
            m_previous = m_statusBar->GetStatusText();
            m_statusBar->SetStatusText(_("Backing up project..."));
        }
    }
    ~BackupIndicator()
    {
        if (m_statusBar)
            m_statusBar->SetStatusText(m_previous);
    }
    BackupIndicator(const BackupIndicator&) = delete;
    BackupIndicator& operator=(const BackupIndicator&) = delete;

private:
    std::unique_ptr<wxBusyCursor> m_busy;
    wxStatusBar* m_statusBar = nullptr;
    wxString m_previous;
};

// A project file that is an SQLite database is copied through SQLite, never byte by byte: the
// file may be open in this very process, or being written by another.
bool CopyProjectFile(const wxString& source, const wxString& target)
{
    wxLogNull noMessages;
    return tsReplaceWithFileCopy(source, target);
}

// A backup of an SQLite project must be a sound database; a copy of any other file only has to be
// there.
bool IsUsableBackup(const wxString& project, const wxString& backup)
{
    if (!tsIsSQLiteFile(project))
        return true;
    return tsIsSoundDatabaseFile(backup);
}

using RecoverFunction = bool (tsProjectStorageHandler::*)(tsProjectManager*, const tsAutoSaveItem&,
                                                          tsAutoSaveRegistry&);

// Each entry goes to the first handler that recovers files of its kind.
void HandOver(tsProjectManager* manager, const tsAutoSaveItemList& entries, RecoverFunction recover,
              tsAutoSaveRegistry& registry)
{
    for (const tsAutoSaveItem* item : entries) {
        if (tsProjectStorageHandler* handler =
                tsProjectStorageHandler::FindRecoveryHandler(item->GetOriginalFilename()))
            (handler->*recover)(manager, *item, registry);
    }
}

// The lines of a lock question that say which file and who holds it; the holder is null when the
// lock file cannot be read. Every value comes from a file another program wrote and is cut to fit
// the dialog.
wxString LockHolderText(const wxString& path, const tsLockRecord* holder)
{
    wxString text = _("File") + wxT(": ") + TextForMessage(path, 1024) + wxT("\n");
    if (!holder) {
        const wxString lockFile = tsLockInfo::GetLockFilePath(path, kLockExtension);
        return text +
               wxString::Format(_("The lock file %s cannot be read."), TextForMessage(lockFile, 1024)) +
               wxT("\n\n");
    }
    if (!holder->m_userName.empty())
        text += _("User") + wxT(": ") + TextForMessage(holder->m_userName) + wxT("\n");
    if (!holder->m_systemUserName.empty())
        text += _("System user") + wxT(": ") + TextForMessage(holder->m_systemUserName) + wxT("\n");
    text += _("Host") + wxT(": ") + TextForMessage(holder->m_hostName) + wxT("\n");
    text += _("Operating system") + wxT(": ") + TextForMessage(FriendlyOSName(holder->m_os)) + wxT("\n");
    text += _("Opened at") + wxT(": ") + TextForMessage(holder->m_time) + wxT("\n\n");
    return text;
}

} // namespace

bool tsProjectManager::CreateLock(tsProject* project, const wxString& path)
{
    if (!project)
        return false;
    tsLockRecord& lock = project->GetLockRecord();
    const tsLockRecord previous = lock;
    lock.m_sessionId = tsLockRecord::NewSessionId();
    lock.m_systemUserName = wxGetUserId();
    lock.m_hostName = wxGetHostName();
    lock.m_os = wxGetOsDescription();
    lock.m_time = wxDateTime::Now().Format(wxT("%c"));
    lock.m_processId = static_cast<long>(::getpid());
    if (lock.CreateLockFile(path, kLockExtension))
        return true;
    // The project holds no lock: its close must not take somebody else's for its own.
    lock = previous;
    return false;
}

bool tsProjectManager::AcquireLock(tsProject* project, const wxString& path)
{
    if (!m_useLockFiles)
        return true;

    // A lock left by a program of this user on this machine that was killed holds nothing: it is
    // taken over without a question. Two programs taking over the same lock at once end with one
    // lock, the other program then asking about it as about any lock held.
    tsLockRecord holder;
    bool readable = false;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (CreateLock(project, path))
            return true;
        if (!tsLockInfo::LockFileExists(path, kLockExtension)) {
            if (attempt == 0)
                continue;
            wxLogError(_("Could not create file lock."));
            return false;
        }
        holder.Clear();
        readable = holder.ReadLockFile(path, kLockExtension);
        if (!readable || !holder.IsAbandoned())
            break;
        tsLockInfo::RemoveAbandonedLockFile(path, kLockExtension, holder);
    }

    wxString message = _("This file is currently locked.") + wxT("\n\n");
    message += LockHolderText(path, readable ? &holder : nullptr);
    message += _("Do you want to break the lock and open the file anyway?") + wxT("\n");
    message += _("Note that you can open the file in read-only mode which does not require a lock.");

    // Breaking a lock that another program still holds lets both save over each other: a key pressed
    // without reading the question must not do it.
    const int answer = ShowMessage(message, GetAppName(),
                                   wxYES_NO | wxCANCEL | wxNO_DEFAULT | wxICON_EXCLAMATION, TopWindow());
    if (answer != wxYES)
        return false;

    // A lock that vanished meanwhile needs no breaking.
    if (tsLockInfo::LockFileExists(path, kLockExtension) &&
        !tsLockInfo::RemoveLockFile(path, kLockExtension)) {
        wxLogError(_("Could not remove file lock."));
        return false;
    }
    project->GetLockRecord().Clear();
    if (!CreateLock(project, path)) {
        wxLogError(_("Could not create file lock."));
        return false;
    }
    return true;
}

bool tsProjectManager::RemoveLock(tsProject* project, const wxString& path)
{
    if (!project)
        return true;
    tsLockRecord& lock = project->GetLockRecord();
    if (lock.m_sessionId.empty() || !tsLockInfo::LockFileExists(path, kLockExtension))
        return true;
    tsLockRecord onDisk;
    if (onDisk.ReadLockFile(path, kLockExtension) && onDisk.m_sessionId == lock.m_sessionId &&
        tsLockInfo::RemoveLockFile(path, kLockExtension))
        lock.Clear();
    return true;
}

bool tsProjectManager::ConfirmLockBeforeSave(tsProject* project, bool ask)
{
    if (!m_useLockFiles || !project || project->IsReadOnly())
        return true;
    tsLockRecord& lock = project->GetLockRecord();
    if (lock.m_sessionId.empty())
        return true;
    const wxString path = project->GetFilename();
    tsLockRecord onDisk;
    const bool exists = tsLockInfo::LockFileExists(path, kLockExtension);
    const bool readable = exists && onDisk.ReadLockFile(path, kLockExtension);
    if (readable && onDisk.m_sessionId == lock.m_sessionId)
        return true;
    // Another program broke the lock and may have saved the file since; an auto-save would write
    // into its work unasked.
    if (!ask)
        return false;

    wxString message = _("The lock on this file was broken by another program while the file was open "
                         "here. That program may have saved its own changes to the file since.") +
                       wxT("\n\n");
    if (exists)
        message += LockHolderText(path, readable ? &onDisk : nullptr);
    else
        message += _("File") + wxT(": ") + TextForMessage(path, 1024) + wxT("\n\n");
    message += _("Do you want to save anyway and overwrite the other program's work?") + wxT("\n");
    message += _("Choose No to keep it, and use Save As to keep your changes in another file.");
    const int answer =
        ShowMessage(message, GetAppName(), wxYES_NO | wxNO_DEFAULT | wxICON_EXCLAMATION, TopWindow());
    if (answer != wxYES)
        return false;

    // The file is this program's again: the other one is asked in turn before it saves.
    if (exists && !tsLockInfo::RemoveLockFile(path, kLockExtension)) {
        wxLogError(_("Could not remove file lock."));
        return false;
    }
    if (!CreateLock(project, path)) {
        wxLogError(_("Could not create file lock."));
        return false;
    }
    return true;
}

wxString tsProjectManager::GetBackupFilename(const wxString& path) const
{
    const wxString extension = GetFileExtension(path);
    if (extension.empty())
        return path + wxT(".bak");
    wxString base = path;
    RemoveFileExtension(base);
    return base + wxT(".") + extension + wxT("bak");
}

bool tsProjectManager::BackupProject(const wxString& path, const wxString& backupPath, bool onlyIfNewer)
{
    const wxString backup = backupPath.empty() ? GetBackupFilename(path) : backupPath;

    const wxString folder = wxFileName(backup).GetPath();
    if (!folder.empty() && FolderExists(folder) && IsReadOnlyFolder(folder))
        return false;

    const bool backupExists = wxFileExists(backup);
    // A backup that a killed program left half-written is no backup, however new it is.
    if (backupExists && onlyIfNewer && IsUsableBackup(path, backup)) {
        wxLogNull noMessages;
        const wxDateTime projectTime = wxFileName(path).GetModificationTime();
        const wxDateTime backupTime = wxFileName(backup).GetModificationTime();
        if (projectTime.IsValid() && backupTime.IsValid() && !backupTime.IsEarlierThan(projectTime))
            return true;
    }
    if (backupExists && IsReadOnlyFile(backup))
        return false;

    BackupIndicator indicator(GetMainFrame());
    // The previous backup stays whole under its name until the new one replaces it in one step.
    if (!CopyProjectFile(path, backup))
        return false;
    // Left by earlier versions, which moved the previous backup aside while copying.
    const wxString old = backup + wxT(".old");
    if (wxFileExists(old)) {
        wxLogNull noMessages;
        wxRemoveFile(old);
    }
    return true;
}

bool tsProjectManager::RecoverFromBackup(tsProject* project, const wxString& path, bool, int& errorCode)
{
    if (wxFileExists(path) && IsReadOnlyFile(path))
        return false;
    const wxString backup = GetBackupFilename(path);
    if (!wxFileExists(backup))
        return false;

    const int answer = ShowMessage(_("A backup file is available. Would you like to recover using this "
                                     "file?\n\nThe old file will be given the suffix \".discarded\"."),
                                   _("Project Recovery"), wxYES_NO | wxICON_QUESTION, GetMainFrame());
    if (answer != wxYES)
        return false;

    {
        wxLogNull noMessages;
        if (wxFileExists(path))
            MoveFileReplacing(path, path + wxT(".discarded"));
    }

    for (;;) {
        bool copied;
        {
            wxLogNull noMessages;
            copied = CopyFileChecked(backup, path, true);
        }
        if (copied)
            break;
        const wxString retry = wxString::Format(
            _("Could not write to %s.\n\nAnother application may be accessing it. Try again?"), path);
        if (ShowMessage(retry, _("Project Recovery"), wxYES_NO, GetMainFrame()) != wxYES)
            return false;
    }

    // The restored file is newer than the backup now; a backup on the next open must not
    // replace the one good copy with it straight away.
    if (!IsReadOnlyFile(backup)) {
        wxLogNull noMessages;
        wxFileName(backup).Touch();
    }

    if (project && project->Open(path, errorCode))
        return true;
    if (errorCode != 1) {
        ShowMessage(
            _("Sorry, the backup file was not valid either. Please try to recover the project from any "
              "other backups you have made.\n\nPossible reasons for file corruption include:\n\n- "
              "Hardware failure\n\n- Failure to eject external drives properly\n\n- Power outages\n\n- "
              "Malware/misbehaving applications"),
            _("Project Recovery"), wxOK | wxICON_EXCLAMATION, TopWindow());
    }
    return false;
}

bool tsProjectManager::WaitsForAutoSave(tsProject* project)
{
    tsProjectStorage* storage = project->GetStorage();
    return project->IsModified() && storage && storage->CanAutoSave(this);
}

bool tsProjectManager::IsAutoSaveWaiting()
{
    return m_autoSave && std::any_of(m_projects.begin(), m_projects.end(),
                                     [this](tsProject* project) { return WaitsForAutoSave(project); });
}

bool tsProjectManager::AutoSaveIfDue()
{
    // A failure prompt of an auto-save runs its own event loop, whose idle time must not start
    // another auto-save inside the first.
    static bool running = false;
    if (!m_autoSave || running)
        return false;
    const wxInt64 now = wxGetUTCTime();
    if (static_cast<wxInt64>(m_lastAutoSaveTime) + static_cast<wxInt64>(m_autoSaveInterval) * 60 >= now)
        return false;

    std::vector<tsProject*> due;
    for (tsProject* project : m_projects) {
        if (WaitsForAutoSave(project))
            due.push_back(project);
    }
    m_lastAutoSaveTime = static_cast<wxInt32>(now);
    running = true;
    for (tsProject* project : due)
        project->GetStorage()->AutoSave(this, project);
    running = false;
    if (!due.empty())
        m_autoSaveRegistry.Save(m_config);
    return true;
}

bool tsProjectManager::RecoverAutoSavedProjects()
{
    if (m_autoSaveRegistry.GetAutoSaveList().empty())
        return false;
    // Handlers change the registry while they recover; the entries are walked in a copy.
    const tsAutoSaveRegistry entries(m_autoSaveRegistry);
    HandOver(this, entries.GetAutoSaveList(), &tsProjectStorageHandler::RecoverAutoSavedProject,
             m_autoSaveRegistry);
    m_autoSaveRegistry.ClearAutoSave();
    m_autoSaveRegistry.Save(m_config);
    return true;
}

bool tsProjectManager::ProcessRelocatedFiles()
{
    if (m_autoSaveRegistry.GetRelocatedList().empty())
        return false;
    const tsAutoSaveRegistry entries(m_autoSaveRegistry);
    HandOver(this, entries.GetRelocatedList(), &tsProjectStorageHandler::RecoverRelocatedProject,
             m_autoSaveRegistry);
    // Each entry is offered once. A project the recovery opened again may have a working copy of
    // its own by now, whose entry has to stay for the next start should this session end badly too.
    for (const tsAutoSaveItem* item : entries.GetRelocatedList()) {
        const wxString& original = item->GetOriginalFilename();
        const tsAutoSaveItem* current = m_autoSaveRegistry.FindRelocated(original);
        const tsProject* reopened = FindOpenProject(original);
        if (current && !(reopened && reopened->GetWorkingCopyPath() == current->GetSecondFilename()))
            m_autoSaveRegistry.RemoveRelocated(original, false);
    }
    m_autoSaveRegistry.Save(m_config);
    return true;
}

bool tsProjectManager::ClearAutoSaveRegistry()
{
    m_autoSaveRegistry.ClearAutoSave();
    if (m_config)
        m_autoSaveRegistry.Save(m_config);
    return true;
}
