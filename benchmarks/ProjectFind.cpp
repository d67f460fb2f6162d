// Find All across the 200-chapter test book (about a million words), as the find dialog runs it over
// the whole project: a common word and a regular expression, each to the first match and to the
// full list; a preset that replaces the common word run over every chapter, as Apply Find and
// Replace Presets runs it (each chapter's text read afresh, the replacements made in it); and, with
// a display (a private Xvfb will do), the find dialog's Replace All of the common word in each
// chapter's editor, one undo step each, followed by the undo of every chapter.
#include "testbook/TestBook.h"
#include "tests/support/FindPresetTestSource.h"

#include "documents/PresetApplication.h"
#include "documents/ProjectSearch.h"
#include "documents/qbRichTextScrap.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsRootDocument.h"
#include "project/qbProject.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/wxRichTextAdvancedFindPreset.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "richtextutils/wxRichTextCtrlEx.h"
#include "richtextutils/wxRichTextEditorContainerWindow.h"

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/init.h>

namespace {

struct Book
{
    explicit Book(int chapters)
        : projectTemplate(CLASSINFO(qbProject), wxT("Books"), wxT("quobe-project"), wxT("quobe"), 0, nullptr)
    {
        templates.Add(new wxRichTextFootnoteObjectTemplate);
        templates.BuildIndex();
        projectTemplate.AddDocumentTemplate(
            new tsDocumentTemplate(CLASSINFO(tsThumbnailFolderDocument), nullptr, wxT("Folder"),
                                   wxT("thumbnail-folder-document"), wxT("folder"), true));
        project.SetProjectTemplate(&projectTemplate);
        project.Initialise();
        counts = quobe::bench::MakeTestBook(project, chapters);
        documents = RichTextDocumentsUnder({project.GetProjectRoot()});
    }

    wxRichTextSpecialObjectTemplates templates;
    tsProjectTemplate projectTemplate;
    qbProject project;
    quobe::bench::TestBookCounts counts;
    std::vector<qbRichTextScrap*> documents;
};

Book& TheBook()
{
    static Book book(200);
    return book;
}

wxRichTextAdvancedFindPreset Criteria(const wxString& text, bool regEx)
{
    wxRichTextAdvancedFindPreset preset;
    preset.SetSearchText(text);
    preset.SetMatchWholeWord(!regEx);
    preset.SetMatchRegEx(regEx);
    preset.UpdateFlags(false);
    return preset;
}

void FindAll(benchmark::State& state, const wxString& text, bool regEx)
{
    Book& book = TheBook();
    wxRichTextAdvancedFindPreset preset = Criteria(text, regEx);
    size_t found = 0;
    for (auto _ : state) {
        std::vector<qbFindMatch> matches;
        FindAllInDocuments(book.documents, preset, matches);
        found = matches.size();
        benchmark::DoNotOptimize(matches.data());
    }
    state.counters["matches"] = static_cast<double>(found);
    state.counters["words"] = static_cast<double>(book.counts.words);
    state.counters["sections"] = static_cast<double>(book.documents.size());
}

// To the first match: the first section that has one, searched from its start.
void FirstMatch(benchmark::State& state, const wxString& text, bool regEx)
{
    Book& book = TheBook();
    wxRichTextAdvancedFindPreset preset = Criteria(text, regEx);
    for (auto _ : state) {
        for (qbRichTextScrap* document : book.documents) {
            int box = 0;
            long length = 0;
            if (document->FindNext(0, -1, 0, preset, box, length) != -1)
                break;
        }
    }
}

void BM_FindAllCommonWord(benchmark::State& state)
{
    FindAll(state, wxT("the"), false);
}
BENCHMARK(BM_FindAllCommonWord)->Unit(benchmark::kMillisecond);

void BM_FindAllExpression(benchmark::State& state)
{
    FindAll(state, wxT("\\mwh[a-z]+"), true);
}
BENCHMARK(BM_FindAllExpression)->Unit(benchmark::kMillisecond);

void BM_FirstMatchCommonWord(benchmark::State& state)
{
    FirstMatch(state, wxT("the"), false);
}
BENCHMARK(BM_FirstMatchCommonWord)->Unit(benchmark::kMillisecond);

void BM_FirstMatchExpression(benchmark::State& state)
{
    FirstMatch(state, wxT("\\mwh[a-z]+"), true);
}
BENCHMARK(BM_FirstMatchExpression)->Unit(benchmark::kMillisecond);

void BM_ReplaceAllCommonWordAcrossTheBook(benchmark::State& state)
{
    Book& book = TheBook();
    wxRichTextAdvancedFindPreset preset;
    preset.SetName("the to teh");
    preset.SetSearchText("the");
    preset.SetReplaceText("teh");
    preset.SetMatchWholeWord(true);
    quobe::test::FindPresetTestSource source;
    wxRichTextAdvancedFindPresetLibrary library("Bench");
    library.GetPresets().Add(preset);
    source.m_global.Add(library);
    int replaced = 0;
    for (auto _ : state) {
        replaced = 0;
        for (qbRichTextScrap* document : book.documents) {
            wxRichTextBuffer buffer;
            wxRichTextParagraphLayoutBox* text = document->GetTextUnit(buffer, 0, -1, true);
            replaced += ApplyPresetsToContainer(source, text, "Global/*", nullptr, nullptr);
        }
    }
    state.counters["replacements"] = replaced;
    state.counters["sections"] = static_cast<double>(book.documents.size());
}
BENCHMARK(BM_ReplaceAllCommonWordAcrossTheBook)->Unit(benchmark::kMillisecond);

// Each chapter in an editor as the find dialog's whole-project Replace All leaves it: replaced in
// one undo step, then that step undone. Timed together over the book, with the layout of what
// changed; the editors are filled and first laid out outside the timing, as a section shown in
// an editor already is.
void BM_ReplaceAllInTheEditorsAndUndo(benchmark::State& state)
{
    Book& book = TheBook();
    auto* frame = new wxFrame(nullptr, wxID_ANY, wxT("Bench"), wxPoint(0, 0), wxSize(900, 700));
    auto* container = new wxRichTextEditorContainerWindow(nullptr, frame, wxID_ANY, wxDefaultPosition,
                                                          wxSize(880, 680));
    auto* ctrl = new wxRichTextCtrlEx(container, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(860, 660),
                                      wxRE_MULTILINE | wxBORDER_NONE);
    container->SetRichTextCtrl(ctrl);
    // As the program's section editors lay out.
    wxRichTextBuffer::SetFloatingLayoutMode(false);
    frame->Show();
    wxRichTextAdvancedFindPreset preset;
    preset.SetSearchText("the");
    preset.SetReplaceText("teh");
    preset.SetMatchWholeWord(true);
    preset.UpdateFlags(true);
    int replaced = 0;
    // The editor measures text on several threads: the benchmark's own time is the calling thread's,
    // this is the whole process's over the timed steps.
    double processSeconds = 0;
    auto processClock = [] {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
    };
    for (auto _ : state) {
        replaced = 0;
        for (qbRichTextScrap* document : book.documents) {
            state.PauseTiming();
            wxRichTextBuffer source;
            wxRichTextParagraphLayoutBox* text = document->GetTextUnit(source, 0, -1, true);
            ctrl->Clear();
            ctrl->GetCommandProcessor()->ClearCommands();
            static_cast<wxRichTextParagraphLayoutBox&>(ctrl->GetBuffer()).Copy(*text);
            ctrl->GetBuffer().Invalidate(wxRICHTEXT_ALL);
            // Laid out as an editor showing the chapter has it before anyone replaces.
            ctrl->LayoutContent();
            state.ResumeTiming();
            const double started = processClock();
            replaced += ReplaceAllInControl(nullptr, ctrl, preset);
            ctrl->Undo();
            processSeconds += processClock() - started;
        }
    }
    state.counters["replacements"] = replaced;
    state.counters["process_cpu_ms"] =
        benchmark::Counter(processSeconds * 1000.0 / static_cast<double>(state.iterations()));
    state.counters["sections"] = static_cast<double>(book.documents.size());
    frame->Destroy();
}

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    // The editor's benchmark needs the toolkit started on a display; without one it is left out.
    const bool withDisplay = getenv("DISPLAY") && wxEntryStart(argc, argv) && wxTheApp->CallOnInit();
    std::unique_ptr<wxInitializer> initializer;
    if (!withDisplay) {
        initializer = std::make_unique<wxInitializer>();
        // The toolkit's GUI build cannot start without a display; unstarted, no section could be
        // read and every search would time an empty book.
        if (!initializer->IsOk()) {
            fprintf(stderr, "The toolkit could not be started: run with a display (a private Xvfb will do).\n");
            return 1;
        }
    }
    wxInitAllImageHandlers();
    if (withDisplay)
        benchmark::RegisterBenchmark("BM_ReplaceAllInTheEditorsAndUndo", BM_ReplaceAllInTheEditorsAndUndo)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (withDisplay)
        wxEntryCleanup();
    return 0;
}
