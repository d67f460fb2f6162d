/*
 * Carries a crash report from the run that crashed to a later start. OnFatalException collects the
 * report, and qbKeepCrashReport copies its files into one folder with a list naming them.
 * qbOfferKeptCrashReport reads that list into a new report, removes the folder, and then previews,
 * zips and mails through the actions it is given. The folder is the only link between the two
 * runs, so the writer and the reader of the list must change together.
 */
#include "app/AppCrashReport.h"

#include "app/qbQuobeApp.h"
#include "ui/help/DebugReportDialogs.h"
#include "ui/wxMessageDialogEx.h"

#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

#include <csignal>

namespace {

const wxString kListName = wxS("files.txt");
// More than any report of ours holds; a damaged list cannot make the start-up copy without end.
const size_t kMostFiles = 64;

// A name from the list file is a plain file of the kept folder, never a path elsewhere.
bool IsPlainFileName(const wxString& name)
{
    // "report.xml" passes, while "../report.xml" fails on its separator. The test is made both
    // when the list is written and when it is read.
    return !name.empty() && name != wxS(".") && name != wxS("..") && name.find_first_of(wxS("/\\")) == wxString::npos;
}

void RemoveFolder(const wxString& folder)
{
    if (wxDirExists(folder))
        wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
}

} // namespace

qbCrashReport::qbCrashReport(const wxString& zipFolder)
{
    SetCompressedFileDirectory(zipFolder);
    SetCompressedFileBaseName(wxS("crashreport"));
}

bool qbCrashReport::DoAddLoadedModules(wxXmlNode*)
{
    return true;
}

wxString qbPendingCrashReportFolder(const wxString& dataFolder)
{
    return wxFileName(dataFolder, wxS("Crash Report")).GetFullPath();
}

bool qbKeepCrashReport(const wxDebugReport& report, const wxString& dataFolder)
{
    const wxString folder = qbPendingCrashReportFolder(dataFolder);
    // The old folder goes first, so that the new list cannot stand beside files of an earlier
    // crash.
    RemoveFolder(folder);
    if (!wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL))
        return false;
    wxString list;
    for (size_t i = 0; i < report.GetFilesCount(); ++i) {
        wxString name;
        wxString description;
        // A file without a usable name, or one that fails to copy, is left out of the list and the
        // others are still kept.
        if (!report.GetFile(i, &name, &description) || !IsPlainFileName(name))
            continue;
        if (!wxCopyFile(wxFileName(report.GetDirectory(), name).GetFullPath(),
                        wxFileName(folder, name).GetFullPath(), true))
            continue;
        // A newline ends an entry in the list, so the description may not hold one. A tab may
        // stay, because the reader splits at the first tab only.
        description.Replace(wxS("\n"), wxS(" "));
        list << name << wxS("\t") << description << wxS("\n");
    }
    // Written after the copies: if this is cut short before the list exists, the reader finds no
    // list and reports nothing kept.
    wxFFile file(wxFileName(folder, kListName).GetFullPath(), "wb");
    return file.IsOpened() && file.Write(list, wxConvUTF8) && file.Close() && !list.empty();
}

bool qbTakeKeptCrashReport(const wxString& dataFolder, wxDebugReport& report)
{
    const wxString folder = qbPendingCrashReportFolder(dataFolder);
    const wxString listPath = wxFileName(folder, kListName).GetFullPath();
    if (!wxFileName::FileExists(listPath))
        return false;
    wxString list;
    {
        // The inner block closes the file before its folder is removed. A list over 64 KB or one
        // that cannot be read is treated as empty.
        wxFFile file(listPath, "rb");
        if (!file.IsOpened() || file.Length() > 64 * 1024 || !file.ReadAll(&list, wxConvUTF8))
            list.clear();
    }
    size_t taken = 0;
    wxStringTokenizer lines(list, wxS("\n"));
    while (lines.HasMoreTokens() && taken < kMostFiles && report.IsOk()) {
        const wxString line = lines.GetNextToken();
        const wxString name = line.BeforeFirst(wxS('\t'));
        if (!IsPlainFileName(name))
            continue;
        const wxString source = wxFileName(folder, name).GetFullPath();
        if (!wxFileName::FileExists(source))
            continue;
        if (wxCopyFile(source, wxFileName(report.GetDirectory(), name).GetFullPath(), true)) {
            report.AddFile(name, line.AfterFirst(wxS('\t')));
            ++taken;
        }
    }
    // Done whatever was taken, so a damaged list does not come up again at the next start.
    RemoveFolder(folder);
    return taken > 0;
}

qbCrashReportActions qbStandardCrashReportActions(wxWindow* parent)
{
    qbCrashReportActions actions;
    actions.preview = [](wxDebugReport& report) { return VantelleDebugReportPreview().Show(report); };
    // The parent is held as a plain pointer and must still exist when the question is asked.
    actions.askToSend = [parent](const wxString& zip) {
        return wxMessageBoxEx(wxString::Format(_("The report is saved as %s.\nSend it by e-mail now?"), zip),
                              _("Debug report"), wxYES_NO | wxICON_QUESTION, parent) == wxYES;
    };
    actions.send = [](const wxString& zip) {
        // An argument array ended by null: a path with spaces needs no quoting.
        const wxChar* command[] = {wxS("xdg-email"), wxS("--attach"), zip.wc_str(), nullptr};
        return wxExecute(command, wxEXEC_ASYNC) > 0;
    };
    return actions;
}

wxString qbOfferKeptCrashReport(const wxString& dataFolder, const qbCrashReportActions& actions)
{
    qbCrashReport report(dataFolder);
    // Taking the files comes first, so a report the user declines has already been removed from
    // the folder.
    if (!qbTakeKeptCrashReport(dataFolder, report) || !actions.preview || !actions.preview(report))
        return wxString();
    if (!report.Process())
        return wxString();
    // Asked for only after Process has made the zip. The zip stays in the data folder whether or
    // not it is mailed.
    const wxString zip = report.GetCompressedFileName();
    if (actions.askToSend && actions.askToSend(zip) && actions.send)
        actions.send(zip);
    return zip;
}

void qbQuobeApp::OnFatalException()
{
    qbCrashReport report(GetUserDataFolder());
    report.AddAll(wxDebugReport::Context_Exception);
    qbKeepCrashReport(report, GetUserDataFolder());
}

void qbQuobeApp::SetUpCrashReports()
{
    wxHandleFatalExceptions(true);
#ifndef NDEBUG
    // Test builds only: a fault on purpose once start-up is done, to try the report end to end.
    wxString fault;
    if (wxGetEnv(wxS("QUOBE_RAISE_TEST_FAULT"), &fault) && fault == wxS("1"))
        CallAfter([] { std::raise(SIGSEGV); });
#endif
}

void qbQuobeApp::OfferCrashReport(wxWindow* parent)
{
    qbOfferKeptCrashReport(GetUserDataFolder(), qbStandardCrashReportActions(parent));
}
