// Compiles a project's Epub the way the program's quiet mode does, for measuring the whole process:
// compile_test_book PROJECT [EPUB_VERSION] [FORMAT]. FORMAT is "epub" (the default), "html" (the
// web book, a folder beside the project), "md" (one Markdown file beside it) or "odt" (one
// OpenDocument text beside it). The project is opened through the project manager and
// compiled by its own compile command with no window, no question and no checking; the book goes
// beside the project. With QUOBE_BENCH_LOG set, every log line is printed with the seconds since
// the start, which shows where the time goes. With QUOBE_BENCH_PHASES set, the run is split into
// start-up (toolkit and project opening), preparation (up to the first page), the pages (each
// section prepared and written as XHTML) and packaging (style sheet, navigation, package document,
// zip); the compile then gets a progress notifier that draws nothing, as a quiet run has none.

#include "build/EpubBookBuilder.h"
#include "build/HTMLBookGenerator.h"
#include "build/ODTBookGenerator.h"
#include "build/TextBookGenerator.h"
#include "build/qbBookBuilder.h"
#include "documents/TextDocumentTypes.h"
#include "framework/tsModule.h"
#include "framework/tsProjectManager.h"
#include "framework/tsProjectSQLStorage.h"
#include "project/ProjectDocumentTypes.h"
#include "build/qbBookGeneration.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbModule.h"
#include "project/qbProject.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/templates/wxRichTextHRuleObjectTemplate.h"
#include "richtextutils/templates/wxRichTextImageObjectTemplate.h"
#include "richtextutils/templates/wxRichTextIndexObjectTemplate.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "ui/wxProgressNotifier.h"

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

const auto g_start = std::chrono::steady_clock::now();

double Seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - g_start).count();
}

// Notes when the build reaches each page ("Generating ..."), and nothing else: it has no window.
class PhaseNotifier : public wxProgressNotifier
{
public:
    bool DoStart(wxWindow*, int taskIndex) override
    {
        if (taskIndex != -1)
            StartTask(taskIndex);
        return true;
    }
    bool End() override
    {
        m_started = false;
        return true;
    }
    bool DoStartTask(int) override { return true; }
    bool Update(int, const wxString& message, bool*) override
    {
        if (message.StartsWith("Generating "))
            m_pageStarts.push_back(Seconds());
        return true;
    }
    bool Pulse(const wxString&, bool*) override { return true; }
    bool UpdateDetail(const wxString&, bool*) override { return true; }

    std::vector<double> m_pageStarts;
};

// The program's quiet mode: nothing asks, no window opens, Kindle books are left to the Epub.
// Timing the phases needs the notifier above, which a quiet run would not be given.
class QuietHost : public qbBuildHost
{
public:
    int GetKindleGenerationMode() const override { return 2; }
    bool IsBatchRun() const override { return true; }
    bool IsQuietRun() const override { return !m_phases; }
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
    bool m_phases = std::getenv("QUOBE_BENCH_PHASES") != nullptr;
};

// The last page ends where packaging starts, which no report marks: it is taken to last as long as
// the mean page.
void PrintPhases(double opened, double compiled, const std::vector<double>& pages)
{
    std::printf("start-up     %.3f s (toolkit, project opened)\n", opened);
    if (pages.empty()) {
        std::printf("no page was reported: compile %.3f s\n", compiled - opened);
        return;
    }
    const double meanPage = pages.size() > 1 ? (pages.back() - pages.front()) / (pages.size() - 1) : 0;
    const double pagesEnd = std::min(compiled, pages.back() + meanPage);
    std::printf("preparation  %.3f s (save, generated sections, section list)\n", pages.front() - opened);
    std::printf("pages        %.3f s (%zu pages prepared and written as XHTML)\n",
                pagesEnd - pages.front(), pages.size());
    std::printf("packaging    %.3f s (style sheet, navigation, package document, zip)\n",
                compiled - pagesEnd);
}

} // namespace

int main(int argc, char** argv)
{
    // Opening a project takes the toolkit's windowing side, which needs a display.
    wxApp::SetInstance(new wxApp);
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk() || argc < 2) {
        std::fprintf(stderr, "usage: compile_test_book PROJECT [EPUB_VERSION] [epub|html|md|odt]\n");
        return 2;
    }
    wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    const wxString path = wxFileName(wxString::FromUTF8(argv[1])).GetAbsolutePath();
    const wxString version = argc > 2 ? wxString::FromUTF8(argv[2]) : wxString("3");
    const wxString format = argc > 3 ? wxString::FromUTF8(argv[3]) : wxString("epub");
    if (format != "epub" && format != "html" && format != "md" && format != "odt") {
        std::fprintf(stderr, "compile_test_book: the format is epub, html, md or odt\n");
        return 2;
    }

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
    InstallHTMLBookGenerators();
    InstallTextBookGenerator();
    InstallODTBookGenerator();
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
            const double opened = Seconds();
            if (host.m_verbose)
                std::printf("%8.3f  project open\n", opened);
            qbBuildConfiguration configuration("Epub", "");
            configuration.SetAllFormatsEnabled(false);
            configuration.SetString("Epub version", version);
            if (format == "md") {
                configuration.SetFormatEnabled("txt", true);
                configuration.SetString("Text syntax", "Markdown");
                configuration.SetString("Text packaging", "Single file");
                configuration.SetString("Text file extension", "md");
            } else {
                configuration.SetFormatEnabled(format, true);
            }
            PhaseNotifier phases;
            const bool made = qbBookBuilder(*project).Compile(wxArrayInt(), &configuration, nullptr, wxString(), false,
                                               nullptr, host.m_phases ? &phases : nullptr);
            if (host.m_phases)
                PrintPhases(opened, Seconds(), phases.m_pageStarts);
            const wxString book = format == "html"
                                       ? project->GetBookFilePath(&configuration, "epub").BeforeLast('.')
                                       : project->GetBookFilePath(&configuration, format);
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
    RemoveTextBookGenerator();
    RemoveHTMLBookGenerators();
    RemoveEpubBookGenerator();
    qbBuildHost::Set(nullptr);
    return status;
}
