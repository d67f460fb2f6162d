// Compiles a project's Epub the way the program's quiet mode does, for measuring the whole process:
// compile_test_book PROJECT [EPUB_VERSION]. The project is opened through the project manager and
// compiled by its own compile command with no window, no question and no checking; the book goes
// beside the project. With QUOBE_BENCH_LOG set, every log line is printed with the seconds since
// the start, which shows where the time goes.

#include "build/EpubBookBuilder.h"
#include "documents/TextDocumentTypes.h"
#include "framework/tsModule.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectSQLStorage.h"
#include "project/ProjectDocumentTypes.h"
#include "project/qbBookGeneration.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/templates/wxRichTextHRuleObjectTemplate.h"
#include "richtextutils/templates/wxRichTextImageObjectTemplate.h"
#include "richtextutils/templates/wxRichTextIndexObjectTemplate.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace {

const auto g_start = std::chrono::steady_clock::now();

double Seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

// The program's quiet mode: nothing asks, no window opens, Kindle books are left to the Epub.
class QuietHost : public qbBuildHost
{
public:
    int GetKindleGenerationMode() const override { return 2; }
    bool IsBatchRun() const override { return true; }
    bool IsQuietRun() const override { return true; }
    bool ShouldPrompt(const wxString&) const override { return false; }
    void LogMessage(const wxString& text, bool) override
    {
        if (m_verbose)
            std::printf("%8.3f  %s\n", Seconds(), static_cast<const char*>(text.utf8_str()));
    }
    void ShowInformation(const wxString& message) override
    {
        std::fprintf(stderr, "%s\n", static_cast<const char*>(message.utf8_str()));
    }
    bool m_verbose = std::getenv("QUOBE_BENCH_LOG") != nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    // Opening a project takes the toolkit's windowing side, which needs a display.
    wxApp::SetInstance(new wxApp);
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk() || argc < 2) {
        std::fprintf(stderr, "usage: compile_test_book PROJECT [EPUB_VERSION]\n");
        return 2;
    }
    wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    const wxString path = wxFileName(wxString::FromUTF8(argv[1])).GetAbsolutePath();
    const wxString version = argc > 2 ? wxString::FromUTF8(argv[2]) : wxString("3");

    wxRichTextSpecialObjectTemplates templates;
    templates.Add(new wxRichTextIndexObjectTemplate);
    templates.Add(new wxRichTextFootnoteObjectTemplate);
    templates.Add(new wxRichTextImageObjectTemplate);
    templates.Add(new wxRichTextBookmarkObjectTemplate);
    templates.Add(new wxRichTextHRuleObjectTemplate);
    templates.BuildIndex();
    QuietHost host;
    qbBuildHost::Set(&host);
    InstallEpubBookGenerator();
    qbModule module;
    tsModule::AddModule(&module);

    int status = 1;
    {
        tsProjectManager manager;
        manager.SetBatchMode(true);
        RegisterProjectDocumentTypes(&manager);
        RegisterTextDocumentTypes(&manager);
        tsProject::AddStorageHandler(new tsProjectSQLStorageHandler(wxT("quobe")));
        auto* project = wxDynamicCast(manager.OpenProject(path, false, true), qbProject);
        if (!project) {
            std::fprintf(stderr, "compile_test_book: could not open %s\n", argv[1]);
        } else {
            if (host.m_verbose)
                std::printf("%8.3f  project open\n", Seconds());
            qbBuildConfiguration configuration("Epub", "");
            configuration.SetAllFormatsEnabled(false);
            configuration.SetFormatEnabled("epub", true);
            configuration.SetString("Epub version", version);
            const bool made = project->Compile(wxArrayInt(), &configuration, nullptr, wxString(), false,
                                               nullptr, nullptr);
            const wxString book = project->GetBookFilePath(&configuration, "epub");
            size_t errors = 0;
            ebEpubErrors& messages = project->GetAllBuildMessages();
            for (size_t i = 0; i < messages.GetCount(); ++i)
                errors += messages.Item(i).GetText().StartsWith("ERROR");
            std::printf("%s %s (%zu messages, %zu errors) in %.3f s\n", made ? "made" : "FAILED",
                        static_cast<const char*>(book.utf8_str()), messages.GetCount(), errors, Seconds());
            status = made ? 0 : 1;
            project->Close(true);
        }
        tsProjectStorageHandler::CleanUpHandlers();
    }
    tsModule::RemoveModule(&module);
    RemoveEpubBookGenerator();
    qbBuildHost::Set(nullptr);
    return status;
}
