/*
 * Answers a book build's questions and requests from the running application: values come from the
 * settings object, messages go to the main frame's log or error window, and questions open
 * dialogs. InstallBuildHost registers one static AppBuildHost, which the build then reaches
 * through the qbBuildHost interface. The overrides look up settings, frame and application at call
 * time and have an answer ready when one is absent. Speech batches run longer than a call, so the
 * host hands them to a timer that steps the encoder from the main loop and cleans up when the
 * batch ends.
 */
#include "app/AppBuildHost.h"

#include "app/MainFrameAccess.h"
#include "app/ebGenerateAudioDialog.h"
#include "app/qbQuobeApp.h"
#include "app/settings/qbSettings.h"
#include "build/MissingBookmarks.h"
#include "build/panel/qbBookControlPanel.h"
#include "foundation/OutsidePrograms.h"
#include "foundation/qbIdlePassRationing.h"
#include "framework/tsProjectManager.h"
#include "import/IncludedSourceProject.h"
#include "mainframe/FrameHost.h"
#include "mainframe/qbBookErrorWindow.h"
#include "mainframe/qbMainFrame.h"
#include "mainframe/qbOutputWindow.h"
#include "build/qbBookGeneration.h"
#include "project/qbProject.h"
#include "speech/wxBatchTextToMP3Encoder.h"
#include "tools/wxEditorCommands.h"

#include <wx/dialog.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/statusbr.h>
#include <wx/timer.h>
#include <wx/richmsgdlg.h>
#include <wx/textctrl.h>

namespace {

// Null when there is no application object, so each caller tests the result. It is looked up anew
// on each call; no pointer is kept here.
qbSettings* Settings()
{
    qbQuobeApp* app = qbGetQuobeApp();
    return app ? app->GetSettings() : nullptr;
}

// A line in the main frame's log page; the pane comes to the front only when asked.
void AppendToLog(const wxString& text, bool raise)
{
    // Without a frame the text goes to the toolkit's log and raise has no effect. The "%s" keeps a
    // percent sign in the text from being read as a format directive.
    if (qbMainFrame* frame = GetMainFrame())
        frame->LogMessage(text, raise);
    else
        wxLogMessage("%s", text);
}

// Null when the frame or its output window is missing. A window returned from here therefore
// implies that the frame exists, which ShowBuildMessages relies on.
qbBookErrorWindow* BookMessageWindow()
{
    qbMainFrame* frame = GetMainFrame();
    return frame && frame->GetOutputWindow() ? frame->GetOutputWindow()->GetErrorWindow() : nullptr;
}

// Polls the background speech encoder from the main loop until its batch ends, writing what it
// reports to the log, and removes the speech-source files afterwards when asked.
class AudioEncodingPoller : public wxTimer
{
public:
    // Records the batch and starts a repeating timer of 200 ms, about five encoder steps a second.
    // A second call replaces the record, so the source list of an earlier batch is then forgotten.
    void Begin(wxBatchTextToMP3Encoder* encoder, const wxArrayString& sources, bool deleteSources)
    {
        m_encoder = encoder;
        m_sources = sources;
        m_deleteSources = deleteSources;
        Start(200);
    }
    // One tick lets the encoder do one step. While Process returns true the timer simply goes on;
    // false ends the batch, and done then tells a completed batch from one that stopped short.
    // Only a completed one gets the finishing report, the preview and the status text, while the
    // sources are removed in both cases when that was asked. A null encoder ends the batch at the
    // first tick with done still false.
    void Notify() override
    {
        // The tick carries no event: the pass after it shows what the step changed even with the
        // pointer moving.
        qbIdlePassRationing::RequestPass();
        wxString text;
        bool done = false;
        const bool more = m_encoder && m_encoder->Process(&text, &done);
        // The log comes forward only for the text of a batch that stopped without being done;
        // progress and a normal ending leave the panes as they are.
        if (!text.empty())
            AppendToLog(text, !done && !more);
        if (more)
            return;
        // Stopped before the clean-up, so that no further tick steps an ended batch if something
        // below runs an event loop.
        Stop();
        if (m_deleteSources)
            for (const wxString& file : m_sources)
                wxRemoveFile(file);
        m_sources.clear();
        // IsEncodingMP3 is asked at the end, and "%c" writes the finishing time in the locale's
        // own date and time form.
        if (done && m_encoder)
            for (const wxString& line :
                 m_encoder->FinishingReport(m_encoder->IsEncodingMP3(), wxDateTime::Now().Format("%c")))
                AppendToLog(line, false);
        if (done)
            FinishBatch();
        // The encoder's progress stood in the first field; the second says the batch is over.
        if (done)
            if (qbMainFrame* frame = GetMainFrame())
                if (wxStatusBar* bar = frame->GetStatusBar(); bar && bar->GetFieldsCount() > 1)
                    frame->SetStatusText(_("Audio file generation finished."), 1);
    }

    // Touches only the two fields read at the end of the batch, so it may be called before or
    // after Begin. An empty string means nothing to open, or no folder to remove.
    void SetEnd(const wxString& fileToOpen, const wxString& intermediateFolder)
    {
        m_fileToOpen = fileToOpen;
        m_intermediateFolder = intermediateFolder;
    }

private:
    void FinishBatch()
    {
        // Copied and cleared first: a later batch that sets no end of its own must not open this
        // preview again or remove this folder.
        const wxString open = m_fileToOpen;
        const wxString folder = m_intermediateFolder;
        m_fileToOpen.clear();
        m_intermediateFolder.clear();
        // The preview is heard through the program the writer chose for its kind of file.
        if (!open.empty() && wxFileName::FileExists(open))
            if (wxEditorCommandManager* commands = wxEditorCommandManager::Get()) {
                // Lower case makes "Part1.WAV" count as "wav" and go to the "WAV files" viewer.
                // Extensions other than wav and aiff go to "MP3 files".
                const wxString extension = wxFileName(open).GetExt().Lower();
                commands->ViewFile(open, extension == "wav" || extension == "aiff" ? "WAV files" : "MP3 files");
            }
        const tsProjectManager* manager = tsProjectManager::Get();
        // The folder is removed with all it holds, so every condition must agree: a name was
        // given, it exists, and the configuration key is on. The key's default is false, which
        // keeps the folder.
        if (!folder.empty() && wxFileName::DirExists(folder) && manager &&
            manager->ReadConfigBool("General/CleanUpIntermediateFiles", false))
            wxFileName::Rmdir(folder, wxPATH_RMDIR_RECURSIVE);
        // The new audio files appear among the book's files.
        qbMainFrame* frame = GetMainFrame();
        // The project that is current when the batch ends. It is null without a project manager or
        // when the current project is of another class, and the panel is then given null.
        auto* project = manager ? wxDynamicCast(manager->GetCurrentProject(), qbProject) : nullptr;
        if (auto* panel = frame ? wxDynamicCast(frame->GetControlPanel(), qbBookControlPanel) : nullptr) {
            panel->ShowProject(project, 0);
            panel->RefreshFileList(project);
        }
    }

    // Supplied by the application through GetSpeechEncoder; the poller does not delete it.
    wxBatchTextToMP3Encoder* m_encoder = nullptr;
    wxArrayString m_sources;
    bool m_deleteSources = false;
    wxString m_fileToOpen;
    wxString m_intermediateFolder;
};

// The values are read when the build asks, so a preference changed between two builds counts for
// the next one. The audio poller is the only state of its own.
class AppBuildHost : public qbBuildHost
{
public:
    int GetKindleGenerationMode() const override
    {
        return Settings() ? Settings()->m_kindleGenerationMode : 0;
    }
    void SetKindleGenerationMode(int mode) override
    {
        if (Settings())
            Settings()->m_kindleGenerationMode = mode;
    }
    bool UseCalibreForKindle() const override { return Settings() && Settings()->m_useCalibreForMobipocket; }
    wxString GetKindleConverterPath() const override
    {
        return Settings() ? Settings()->m_mobiGenCommand : wxString();
    }
    void SetKindleConverterPath(const wxString& path) override
    {
        if (Settings())
            Settings()->m_mobiGenCommand = path;
    }
    wxString GetHelpCompilerPath() const override
    {
        return Settings() ? Settings()->GetHtmlHelpCompiler() : wxString();
    }
    int GetChmContentsCharset() const override { return Settings() ? Settings()->m_chmContentsEncoding : 0; }
    std::unique_ptr<qbIncludedProject> OpenIncludedProject(const wxString& path) const override
    {
        // The caller owns the opened project through the unique_ptr.
        return OpenIncludedSourceProject(path);
    }
    wxString GetSVGConversionMethod() const override
    {
        return Settings() ? Settings()->m_svgConversionMethod : qbBuildHost::GetSVGConversionMethod();
    }
    wxString GetSVGConversionCommand(const wxString& method) const override
    {
        // Method names are matched exactly, case included: "Inkscape" gives the Inkscape command,
        // "inkscape" an empty string, as does any unknown method.
        if (!Settings())
            return wxString();
        if (method == "ImageMagick")
            return Settings()->m_imageMagickCommand;
        if (method == "Inkscape")
            return Settings()->m_inkscapeCommand;
        return method == "Custom" ? Settings()->m_customSVGConversionCommand : wxString();
    }
    bool GetAdvancedSettingBool(const wxString& name) const override
    {
        return Settings() && Settings()->GetAdvancedSettingBool(name);
    }
    long GetAdvancedSettingLong(const wxString& name, long fallback) const override
    {
        // The fallback serves only when there are no settings at all. With settings their own
        // answer stands, and the fallback is not passed on to them. GetAdvancedSettingDouble works
        // the same way.
        return Settings() ? Settings()->GetAdvancedSettingLong(name) : fallback;
    }
    double GetAdvancedSettingDouble(const wxString& name, double fallback) const override
    {
        return Settings() ? Settings()->GetAdvancedSettingDouble(name) : fallback;
    }
    bool IsCustomCheckingInCompile() const override
    {
        // Missing settings count as on, unlike the other switches here that read as off without
        // them.
        return !Settings() || Settings()->m_customCheckingInCompile;
    }
    wxString FindCalibreFolder() override
    {
        if (!Settings())
            return qbBuildHost::FindCalibreFolder();
        // The search runs first, and m_calibreDir is read only after it reports success.
        return Settings()->FindCalibreFolder() ? Settings()->m_calibreDir : wxString();
    }
    wxString GetAdvancedSettingString(const wxString& name) const override
    {
        return Settings() ? Settings()->GetAdvancedSettingString(name) : wxString();
    }
    wxString GetEpubCheckCommand() const override
    {
        return Settings() ? Settings()->m_epubCheckCommand : qbBuildHost::GetEpubCheckCommand();
    }
    bool IsBatchRun() const override
    {
        qbQuobeApp* app = qbGetQuobeApp();
        tsProjectManager* manager = tsProjectManager::Get();
        // Either source is enough: the application's own batch flag or the project manager's. The
        // methods below that would wait for a user ask this first.
        return (app && app->GetBatchMode()) || (manager && manager->IsBatchMode());
    }
    bool IsQuietRun() const override
    {
        qbQuobeApp* app = qbGetQuobeApp();
        return app && app->GetQuiet();
    }
    int GetVerbosity() const override
    {
        // Without settings the message window's level is used. SetVerbosity writes that copy in
        // any case, so a level of 3 set without settings is still read back as 3.
        return Settings() ? Settings()->m_verbosity : qbBookErrorSettings::Get().verbosity;
    }
    // The message window keeps its own copy of the level: both change together.
    void SetVerbosity(int level) override
    {
        if (Settings())
            Settings()->m_verbosity = level;
        qbBookErrorSettings::Get().verbosity = level;
    }
    long GetUseCount() const override
    {
        tsProjectManager* manager = tsProjectManager::Get();
        return manager ? manager->ReadConfigLong("Misc/UseCount", 0) : 0;
    }
    bool ShouldPrompt(const wxString& name) const override
    {
        // With no settings the prompt is shown, and SetPrompt has nowhere to record a change.
        return !Settings() || Settings()->m_promptSettings.ShouldPrompt(name);
    }
    void SetPrompt(const wxString& name, bool on) override
    {
        if (Settings())
            Settings()->m_promptSettings.SetPrompt(name, on);
    }
    // In a batch or quiet run the answer is No without a dialog, and displayNextTime keeps the
    // value the caller gave it, so the caller must initialise it.
    bool AskWithDisplayNextTime(const wxString& message, bool& displayNextTime) override
    {
        if (IsBatchRun() || IsQuietRun())
            return false;
        wxRichMessageDialog dialog(GetMainFrame(), message, wxTheApp->GetAppDisplayName(),
                                   wxYES_NO | wxICON_QUESTION);
        dialog.ShowCheckBox(_("&Display next time"), true);
        // Without a Cancel button the toolkit's Escape and close box fall back to the affirmative
        // button, which is Yes here: a user who backs out must get No.
        dialog.SetEscapeId(wxID_NO);
        const bool yes = dialog.ShowModal() == wxID_YES;
        // Read whatever the answer was: a user can say No and still turn the question off.
        displayNextTime = dialog.IsCheckBoxChecked();
        return yes;
    }
    void BookFilesWritten(qbProject* project) override
    {
        qbMainFrame* frame = GetMainFrame();
        if (auto* panel = frame ? wxDynamicCast(frame->GetControlPanel(), qbBookControlPanel) : nullptr)
            panel->RefreshFileList(project);
    }
    void ShowBuildMessages(qbProject* project, const wxString& bookPath, const wxString& note,
                           bool notValidated) override
    {
        qbBookErrorWindow* window = BookMessageWindow();
        if (!window)
            return;
        window->ShowMessages(project, bookPath, note, notValidated);
        // Not tested for null, because BookMessageWindow reached its window through this same
        // frame.
        qbMainFrame* frame = GetMainFrame();
        // The messages of a finished build come forward when the user asked for that.
        if (!notValidated && project && project->GetBuildMessages().GetCount() > 0 &&
            qbBookErrorSettings::Get().autoShowErrorWindow)
            frame->ShowOutputPage(qbOUTPUT_PAGE_ERRORS);
    }
    void RefilterBuildMessages(qbProject*) override
    {
        if (qbBookErrorWindow* window = BookMessageWindow()) {
            // The reporting choice is taken over before the refresh, so that the refreshed list
            // follows it.
            window->SyncReportingChoice();
            window->RefreshMessages();
        }
    }
    void LogMessage(const wxString& text, bool raise) override { AppendToLog(text, raise); }
    wxBatchTextToMP3Encoder* GetSpeechEncoder() override
    {
        qbQuobeApp* app = qbGetQuobeApp();
        wxBatchTextToMP3Encoder* encoder = app ? app->GetBatchEncoder() : nullptr;
        // Set again at each request, so the encoder reports to the frame that exists now. It
        // writes to field 0, while the poller's closing text goes to field 1.
        if (encoder)
            encoder->SetStatusFrame(GetMainFrame(), 0);
        return encoder;
    }
    wxString GetLamePath() const override
    {
        return Settings() ? qbSettings::ExpandAppDir(Settings()->m_lamePath) : wxString();
    }
    int GetMP3BitRate() const override { return Settings() ? Settings()->m_mp3BitRate : 128; }
    const wxTTSSpeechSettings* GetSpeechSettings() const override
    {
        // Points into the settings object and is valid only as long as that object lives.
        return Settings() ? &Settings()->m_speechSettings : nullptr;
    }
    bool ChooseAudioSections(const wxArrayString& titles, wxArrayInt& ticked) override
    {
        // With nobody to ask, or no frame to ask from, the base class decides. When the user
        // cancels the dialog the result is false and ticked stays as it was.
        if (IsBatchRun() || IsQuietRun() || !GetMainFrame())
            return qbBuildHost::ChooseAudioSections(titles, ticked);
        ebGenerateAudioDialog dialog(titles, GetMainFrame(), wxID_ANY, _("Generate Audio Files"));
        if (dialog.ShowModal() != wxID_OK)
            return false;
        ticked = dialog.GetSelections();
        return true;
    }
    void AudioEncodingStarted(const wxArrayString& sources, bool deleteSources) override
    {
        // Made on first use, inside the main loop: a timer must not outlive the toolkit, which
        // a static member would.
        if (!m_poller)
            m_poller = new AudioEncodingPoller;
        // The encoder may be null here; Notify copes with that. The first tick needs the event
        // loop, so SetAudioBatchEnd can still follow in the same handler.
        m_poller->Begin(GetSpeechEncoder(), sources, deleteSources);
    }
    void SetAudioBatchEnd(const wxString& fileToOpen, const wxString& intermediateFolder) override
    {
        // The poller is also created here because either of the two calls may come first.
        if (!m_poller)
            m_poller = new AudioEncodingPoller;
        m_poller->SetEnd(fileToOpen, intermediateFolder);
    }
    void ShowTextFile(const wxString& path, const wxString& label) override
    {
        wxFFile file(path, "rb");
        wxString text;
        // A file that cannot be opened or decoded as UTF-8 is not shown, nor is any file in a
        // batch or quiet run. Its path is logged instead, with the log brought forward.
        if (!file.IsOpened() || !file.ReadAll(&text, wxConvUTF8) || IsBatchRun() || IsQuietRun()) {
            AppendToLog(path, true);
            return;
        }
        wxDialog dialog(GetMainFrame(), wxID_ANY, label + " - " + wxFileName(path).GetFullName(),
                        wxDefaultPosition, wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER);
        // The dialog lives on the stack but owns its sizer and controls, so these are created with
        // new and go with it.
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        auto* view = new wxTextCtrl(&dialog, wxID_ANY, text, wxDefaultPosition, dialog.FromDIP(wxSize(560, 400)),
                                    wxTE_MULTILINE | wxTE_READONLY | wxHSCROLL);
        sizer->Add(view, 1, wxEXPAND | wxALL, dialog.FromDIP(8));
        sizer->Add(dialog.CreateStdDialogButtonSizer(wxOK), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM,
                   dialog.FromDIP(8));
        dialog.SetSizerAndFit(sizer);
        dialog.Centre();
        dialog.ShowModal();
    }
    bool OpenFilesWith(wxWindow* anchor, const wxArrayString& paths, const wxArrayString& labels) override
    {
        wxEditorCommandManager* commands = wxEditorCommandManager::Get();
        if (!commands || IsBatchRun())
            return false;
        return commands->ChooseAndRunCommand(anchor, paths, labels, false);
    }
    bool RunFileTypeViewer(const wxString& fileType, const wxString& title, const wxString& path,
                           bool& found) override
    {
        wxEditorCommandManager* commands = wxEditorCommandManager::Get();
        wxEditorCommands* type = commands ? commands->FindFileType(fileType) : nullptr;
        wxEditorCommand* viewer = type ? type->FindViewer(title) : nullptr;
        // Lets the caller tell two failures apart: found false means no such viewer, found true
        // with a false result means the viewer could not be run.
        found = viewer != nullptr;
        // A true found implies that commands and type are not null, so the dereferences depend on
        // its being tested first.
        return found && commands->RunCommand(path, *viewer, false, type->GetExtensionForDefaultViewing());
    }
    bool OpenHtmlFile(const wxString& path, wxWindow* parent) override
    {
        if (IsBatchRun())
            return false;
        // The viewer the writer chose for web pages, else the desktop's own program.
        wxEditorCommandManager* commands = wxEditorCommandManager::Get();
        // The type is looked up before ViewFile is asked. If the viewer fails, control falls
        // through to the base class.
        if (commands && commands->FindFileType("HTML files") && commands->ViewFile(path, "HTML files"))
            return true;
        return qbBuildHost::OpenHtmlFile(path, parent);
    }
    void ShowStatusText(const wxString& text) override
    {
        if (qbMainFrame* frame = GetMainFrame(); frame && frame->GetStatusBar())
            frame->SetStatusText(text, 1);
    }
    void ShowPreferences(const wxString& page, wxWindow* parent) override
    {
        qbFrameHost::Get().ShowPreferences(parent ? parent : GetMainFrame(), page);
    }
    void ShowInformation(const wxString& message) override
    {
        ShowBuildPrompt(message, wxOK | wxICON_INFORMATION, GetMainFrame());
    }

private:
    // Reused by later batches and not deleted by the host, so no timer is destroyed during static
    // destruction.
    AudioEncodingPoller* m_poller = nullptr;
};

} // namespace

void InstallBuildHost()
{
    // A static object, because the base class is given its address and may use it long after this
    // call.
    static AppBuildHost host;
    qbBuildHost::Set(&host);
    SetLogWindowWriter([](const wxString& line) { AppendToLog(line, false); });
}
