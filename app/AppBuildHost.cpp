#include "app/AppBuildHost.h"

#include "app/MainFrameAccess.h"
#include "app/qbQuobeApp.h"
#include "app/settings/qbSettings.h"
#include "foundation/OutsidePrograms.h"
#include "framework/tsProjectManager.h"
#include "mainframe/qbMainFrame.h"
#include "mainframe/qbOutputWindow.h"
#include "project/qbBookGeneration.h"

#include <wx/intl.h>
#include <wx/richmsgdlg.h>
#include <wx/textctrl.h>

namespace {

qbSettings* Settings()
{
    qbQuobeApp* app = qbGetQuobeApp();
    return app ? app->GetSettings() : nullptr;
}

// A line in the main frame's log page; the pane comes to the front only when asked.
void AppendToLog(const wxString& text, bool raise)
{
    qbMainFrame* frame = GetMainFrame();
    wxTextCtrl* log = frame && frame->GetOutputWindow() ? frame->GetOutputWindow()->GetLogWindow() : nullptr;
    if (!log) {
        wxLogMessage("%s", text);
        return;
    }
    log->AppendText(text + "\n");
    if (raise && !frame->IsLogPageShown())
        frame->ShowOutputPage(qbOUTPUT_PAGE_LOG);
}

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
    bool GetAdvancedSettingBool(const wxString& name) const override
    {
        return Settings() && Settings()->GetAdvancedSettingBool(name);
    }
    wxString GetEpubCheckCommand() const override
    {
        return Settings() ? Settings()->m_epubCheckCommand : qbBuildHost::GetEpubCheckCommand();
    }
    bool IsBatchRun() const override
    {
        qbQuobeApp* app = qbGetQuobeApp();
        tsProjectManager* manager = tsProjectManager::Get();
        return (app && app->GetBatchMode()) || (manager && manager->IsBatchMode());
    }
    bool IsQuietRun() const override
    {
        qbQuobeApp* app = qbGetQuobeApp();
        return app && app->GetQuiet();
    }
    int GetVerbosity() const override { return Settings() ? Settings()->m_verbosity : 1; }
    void SetVerbosity(int level) override
    {
        if (Settings())
            Settings()->m_verbosity = level;
    }
    long GetUseCount() const override
    {
        tsProjectManager* manager = tsProjectManager::Get();
        return manager ? manager->ReadConfigLong("Misc/UseCount", 0) : 0;
    }
    bool ShouldPrompt(const wxString& name) const override
    {
        return !Settings() || Settings()->m_promptSettings.ShouldPrompt(name);
    }
    void SetPrompt(const wxString& name, bool on) override
    {
        if (Settings())
            Settings()->m_promptSettings.SetPrompt(name, on);
    }
    bool AskWithDisplayNextTime(const wxString& message, bool& displayNextTime) override
    {
        if (IsBatchRun() || IsQuietRun())
            return false;
        wxRichMessageDialog dialog(GetMainFrame(), message, wxTheApp->GetAppDisplayName(),
                                   wxYES_NO | wxICON_QUESTION);
        dialog.ShowCheckBox(_("&Display next time"), true);
        const bool yes = dialog.ShowModal() == wxID_YES;
        displayNextTime = dialog.IsCheckBoxChecked();
        return yes;
    }
    void LogMessage(const wxString& text, bool raise) override { AppendToLog(text, raise); }
    void ShowInformation(const wxString& message) override
    {
        ShowBuildPrompt(message, wxOK | wxICON_INFORMATION, GetMainFrame());
    }
};

} // namespace

void InstallBuildHost()
{
    static AppBuildHost host;
    qbBuildHost::Set(&host);
    SetLogWindowWriter([](const wxString& line) { AppendToLog(line, false); });
}
