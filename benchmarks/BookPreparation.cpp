// The test book of 20, 200 and 1000 chapters: making it, listing and naming its sections, and
// reading every section's text back, as a build does before it converts the sections.

#include "testbook/TestBook.h"
#include "build/qbBookBuilder.h"

#include "build/BookSections.h"
#include "build/prepare/ContentChecks.h"
#include "build/prepare/SpecialSections.h"
#include "documents/qbTextSectionScrap.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsProjectTemplate.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbSectionSourceMap.h"
#include "richtextutils/wxRichTextFastStyleSheet.h"
#include "richtextutils/wxRichTextLineNumbers.h"
#include "richtextutils/wxRichTextObjectIterator.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <benchmark/benchmark.h>

#include <wx/image.h>
#include <wx/init.h>
#include <wx/richtext/richtextbuffer.h>

#include <memory>

#include <sys/resource.h>

namespace {

// A complete in-memory book for one benchmark. The constructor registers the folder template,
// attaches the project template and initialises the project before MakeTestBook fills it, and
// keeps the counts that call returns.
struct BookProject
{
    explicit BookProject(int chapters)
        : projectTemplate(CLASSINFO(qbProject), wxT("Books"), wxT("quobe-project"), wxT("quobe"), 0, nullptr)
    {
        projectTemplate.AddDocumentTemplate(
            new tsDocumentTemplate(CLASSINFO(tsThumbnailFolderDocument), nullptr, wxT("Folder"),
                                   wxT("thumbnail-folder-document"), wxT("folder"), true));
        project.SetProjectTemplate(&projectTemplate);
        project.Initialise();
        counts = quobe::bench::MakeTestBook(project, chapters);
    }

    // Declared before the project so that it is destroyed after it: the project holds a pointer to
    // this template.
    tsProjectTemplate projectTemplate;
    qbProject project;
    quobe::bench::TestBookCounts counts;
};

// These are plain counters, so they are printed as totals for one book and not as rates or
// averages per iteration.
void ReportCounts(benchmark::State& state, const quobe::bench::TestBookCounts& counts)
{
    state.counters["words"] = static_cast<double>(counts.words);
    state.counters["subheadings"] = counts.subheadings;
    state.counters["footnotes"] = counts.footnotes;
    state.counters["tables"] = counts.tables;
    state.counters["lists"] = counts.lists;
    state.counters["pictures"] = counts.pictures;
}

// The book lives inside the loop, so the time covers tearing it down as well as making it. The
// counts are copied out because the book is gone when they are reported.
void BM_MakeTestBook(benchmark::State& state)
{
    quobe::bench::TestBookCounts counts;
    for (auto _ : state) {
        BookProject book(static_cast<int>(state.range(0)));
        counts = book.counts;
    }
    ReportCounts(state, counts);
}
BENCHMARK(BM_MakeTestBook)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_ListAndNameSections(benchmark::State& state)
{
    // Built outside the loop, so making the book is not part of the time.
    BookProject book(static_cast<int>(state.range(0)));
    qbBuildConfiguration configuration("Book", "");
    for (auto _ : state) {
        tsDocumentList sections;
        std::vector<int> depths;
        book.project.GetBookSections(sections, depths);
        // The list of used names starts empty in every round; if it were kept, later rounds would
        // begin with the names of earlier ones and would not measure the same work.
        wxArrayString used;
        int counter = 1;
        for (tsDocument* section : sections)
            used.Add(book.project.MakeSectionFileName(&configuration, used, counter, "html", wxString(),
                                                      section->GetTitle()));
        benchmark::DoNotOptimize(used);
    }
}
BENCHMARK(BM_ListAndNameSections)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

// The sections are listed once, before timing starts. Each round then loads every section into a
// new buffer, so creating and destroying the buffers is timed along with the reading.
void BM_ReadEverySection(benchmark::State& state)
{
    BookProject book(static_cast<int>(state.range(0)));
    tsDocumentList sections;
    std::vector<int> depths;
    book.project.GetBookSections(sections, depths);
    for (auto _ : state) {
        size_t characters = 0;
        for (tsDocument* section : sections) {
            wxRichTextBuffer buffer;
            // The cast is unchecked: it relies on every section of the test book being a
            // qbTextSectionScrap.
            static_cast<qbTextSectionScrap*>(section)->LoadIntoBuffer(buffer, nullptr);
            // Adding up the lengths gives each load a result that is used, which DoNotOptimize
            // then keeps alive.
            characters += buffer.GetOwnRange().GetLength();
        }
        benchmark::DoNotOptimize(characters);
    }
    ReportCounts(state, book.counts);
}
BENCHMARK(BM_ReadEverySection)->Arg(200)->Unit(benchmark::kMillisecond);

// The largest resident size of the run so far, in megabytes.
double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux reports ru_maxrss in kilobytes, so 512000 becomes 500.
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// What a writer does to every section before it converts it: read it, then prepare the working
// copy (notes numbered and collected, tags, conditions, generated text, checks); nothing is written.
void BM_PrepareEverySection(benchmark::State& state)
{
    // Declared before the book, so it outlives the book and every buffer loaded from it. The index
    // is built after the footnote template has been added.
    wxRichTextSpecialObjectTemplates templates;
    templates.Add(new wxRichTextFootnoteObjectTemplate);
    templates.BuildIndex();
    BookProject book(static_cast<int>(state.range(0)));
    qbBuildConfiguration configuration("Book", "");
    tsDocumentList sections;
    std::vector<int> depths;
    book.project.GetBookSections(sections, depths);
    for (auto _ : state) {
        // Each round opens and closes its own set of build messages around all the sections.
        book.project.BeginBuildMessages();
        for (tsDocument* section : sections) {
            // Preparation changes the buffer it is given, so each round must load the section
            // afresh; a kept buffer would be prepared a second time. The time therefore includes
            // the reading, which BM_ReadEverySection measures alone.
            wxRichTextBuffer buffer;
            static_cast<qbTextSectionScrap*>(section)->LoadIntoBuffer(buffer, nullptr);
            qbSectionSourceMap sourceMap(section->GetTitle());
            qbBookBuilder(book.project).PreprocessBuffer(sourceMap, configuration, buffer, buffer.GetStyleSheet(), section,
                                          "epub");
            // Only detaches the sheet from the buffer, which is about to go out of scope; the
            // sheet itself is not deleted.
            buffer.SetStyleSheet(nullptr);
        }
        book.project.EndBuildMessages();
    }
    ReportCounts(state, book.counts);
    // The peak belongs to the whole process and never falls, so it includes benchmarks that ran
    // earlier. Running this one alone with --benchmark_filter gives its own figure.
    state.counters["peak MB"] = PeakMegabytes();
}
BENCHMARK(BM_PrepareEverySection)->Arg(200)->Unit(benchmark::kMillisecond);

// The content checks alone, as a compile runs them on every paragraph of every section's working
// copy (styles, colours, spans, pictures, tables, links); their share of a compile is this time
// against compile_test_book's. Reading the sections is left out of the time.
void BM_CheckEverySection(benchmark::State& state)
{
    wxRichTextSpecialObjectTemplates templates;
    templates.Add(new wxRichTextFootnoteObjectTemplate);
    templates.BuildIndex();
    BookProject book(static_cast<int>(state.range(0)));
    qbBuildConfiguration configuration("Book", "");
    tsDocumentList sections;
    std::vector<int> depths;
    book.project.GetBookSections(sections, depths);
    // Filled in the order of sections, so buffers[i] belongs to sections[i]. The pointers keep
    // each buffer at a fixed address while the vector grows.
    std::vector<std::unique_ptr<wxRichTextBuffer>> buffers;
    for (tsDocument* section : sections) {
        buffers.push_back(std::make_unique<wxRichTextBuffer>());
        static_cast<qbTextSectionScrap*>(section)->LoadIntoBuffer(*buffers.back(), nullptr);
    }
    size_t paragraphs = 0;
    for (auto _ : state) {
        book.project.BeginBuildMessages();
        // Reset in each round so that the counter shows the paragraphs of one pass, not of all
        // iterations together.
        paragraphs = 0;
        for (size_t i = 0; i < sections.size(); ++i) {
            wxRichTextBuffer& buffer = *buffers[i];
            qbSectionSourceMap sourceMap(sections[i]->GetTitle());
            // The line numbers, the fast sheet and the checks are made anew for each section and
            // are part of the time. The numbers are built before the checks receive them, and the
            // checks are destroyed before the objects they were given.
            wxRichTextLineNumbers numbers;
            numbers.Build(&buffer);
            wxRichTextFastStyleSheet sheet(book.project.GetCurrentStyleSheet());
            qbContentChecks checks(book.project, sourceMap, numbers, configuration, sheet, sections[i], "epub");
            wxRichTextObjectIterator walk;
            walk.Init(&buffer, wxRichTextObjectIterator::Descend);
            // The step expression both advances and counts, so a section with three paragraphs
            // adds exactly 3.
            for (bool on = walk.FirstParagraph(); on; on = walk.NextParagraph(), ++paragraphs)
                checks.CheckParagraph(walk.GetParagraph(), nullptr);
        }
        book.project.EndBuildMessages();
    }
    // The buffers served every round, so their sheets are detached only after the last one.
    for (auto& buffer : buffers)
        buffer->SetStyleSheet(nullptr);
    state.counters["paragraphs"] = static_cast<double>(paragraphs);
    ReportCounts(state, book.counts);
}
BENCHMARK(BM_CheckEverySection)->Arg(200)->Unit(benchmark::kMillisecond);

// The update every generation runs first, for a book in endnotes mode that builds its endnotes page
// automatically: every section's notes numbered and the page of 1,400 notes written.
void BM_AutomaticUpdateBeforeGeneration(benchmark::State& state)
{
    wxRichTextSpecialObjectTemplates templates;
    templates.Add(new wxRichTextFootnoteObjectTemplate);
    templates.BuildIndex();
    BookProject book(static_cast<int>(state.range(0)));
    // A reference, not a copy: the two flags below have to change the project's own data for the
    // update to see them.
    wxRichTextFootnotesInfo& notes = book.project.GetProjectData().m_footnotesInfo;
    notes.m_endnotesMode = true;
    notes.m_autoBuildFootnotes = true;
    // The book is not rebuilt between rounds, so from the second one on the update works on a
    // project that already holds what earlier rounds left.
    for (auto _ : state)
        benchmark::DoNotOptimize(qbBookBuilder(book.project).PrepareGeneratedContent(nullptr, nullptr));
    // The page's paragraphs show that the notes were listed, not only counted.
    if (qbRichTextScrap* page = FindEndnotesSection(book.project)) {
        wxRichTextBuffer buffer;
        page->LoadIntoBuffer(buffer, nullptr);
        // Counts the direct children of the buffer; anything nested inside them is not included.
        // Without an endnotes page the counter is missing from the report.
        state.counters["page paragraphs"] = static_cast<double>(buffer.GetChildCount());
        buffer.SetStyleSheet(nullptr);
    }
    ReportCounts(state, book.counts);
    state.counters["peak MB"] = PeakMegabytes();
}
BENCHMARK(BM_AutomaticUpdateBeforeGeneration)->Arg(200)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Stays alive until main returns, so wxWidgets is available to all benchmarks. The image
    // handlers need it and must be registered before a benchmark handles pictures.
    wxInitializer initializer;
    wxInitAllImageHandlers();
    // Removes the library's own options from argc and argv.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
