// The HTML reader on what a writer meets and on what a hostile file holds: a book of a million words
// in one page, a flood of entities, elements nested a hundred thousand deep and a page of inline
// styles that all differ. Each reports its time and the growth of the process's peak memory, which
// must stay under 512 MiB for any one file.
#include "formats/wxRichTextHTMLAdvHandler.h"
#include "richtextutils/DefaultStyleSheet.h"
#include "richtextutils/wxRichTextBookmarkObjectTemplate.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextstyles.h>

#include <string>
#include <sys/resource.h>

namespace {

// 100 chapters of 400 paragraphs of 25 words make the million. Nothing is random, so each run
// reads the same page.
std::string MillionWordBook()
{
    static const char* const words[] = {"river", "stone", "quiet", "lantern", "harbour", "winter", "letter", "garden"};
    std::string html = "<html><head><style>p { text-indent: 1em } .aside { font-style: italic }</style></head><body>";
    int word = 0;
    for (int chapter = 0; chapter < 100; ++chapter) {
        html += "<h1 id=\"c" + std::to_string(chapter) + "\">Chapter " + std::to_string(chapter) + "</h1>";
        for (int paragraph = 0; paragraph < 400; ++paragraph) {
            html += paragraph % 7 == 0 ? "<p class=\"aside\">" : "<p>";
            for (int i = 0; i < 25; ++i, ++word) {
                // The emphasis opens before word 5 and closes after word 7, ahead of the space, so
                // it holds three words.
                if (i == 5)
                    html += "<em>";
                // The count runs on across paragraphs. As 25 leaves 1 when divided by 8, each
                // paragraph starts one word further along the list than the last.
                html += words[word % 8];
                if (i == 7)
                    html += "</em>";
                html += i == 12 ? "&rsquo;s " : " ";
            }
            html += "</p>\n";
        }
    }
    return html + "</body></html>";
}

std::string Repeat(const std::string& text, int count)
{
    std::string result;
    for (int i = 0; i < count; ++i)
        result += text;
    return result;
}

// On Linux ru_maxrss is in kilobytes. It is a high-water mark that never falls when memory is
// freed.
long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void Read(benchmark::State& state, const std::string& html)
{
    wxRichTextSpecialObjectTemplates templates;
    templates.Add(new wxRichTextBookmarkObjectTemplate);
    templates.Add(new wxRichTextFootnoteObjectTemplate);
    // The index is built after the last template is added, and the templates outlive each handler
    // that is given them.
    templates.BuildIndex();
    // The page is already in memory here. The growth counts only what rises above the highest
    // point the process has reached so far, earlier benchmarks included.
    const long before = PeakKilobytes();
    for (auto _ : state) {
        // A new sheet and buffer for each pass, so that styles and text from one load do not pile
        // up in the next.
        wxRichTextStyleSheet sheet;
        CreateDefaultStyles(&sheet, -1);
        wxRichTextBuffer buffer;
        buffer.SetStyleSheet(&sheet);
        wxRichTextHTMLAdvHandler handler;
        handler.SetFlags(wxRICHTEXT_HANDLER_HTML_PARSE_CSS | wxRICHTEXT_HANDLER_HTML_IMPORT_ANCHORS |
                         wxRICHTEXT_HANDLER_HTML_STRICT);
        handler.SetImportTables(true);
        handler.SetSpecialObjectTemplates(&templates);
        // The stream reads the string in place without copying it, and a new one starts each pass
        // at the first byte.
        wxMemoryInputStream stream(html.data(), html.size());
        benchmark::DoNotOptimize(handler.LoadFile(&buffer, stream));
        // The buffer only borrows the sheet, so it lets go of it before both are destroyed.
        buffer.SetStyleSheet(nullptr);
    }
    state.counters["bytes"] = static_cast<double>(html.size());
    state.counters["peak_growth_MiB"] = static_cast<double>(PeakKilobytes() - before) / 1024.0;
}

void BM_MillionWordBook(benchmark::State& state)
{
    Read(state, MillionWordBook());
}
BENCHMARK(BM_MillionWordBook)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EntityFlood(benchmark::State& state)
{
    // Five bytes two million times over: about 10 MB of source for two million characters of text.
    Read(state, "<p>" + Repeat("&amp;", 2000000) + "</p>");
}
BENCHMARK(BM_EntityFlood)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DeepNesting(benchmark::State& state)
{
    // Each repeat opens five elements and none is ever closed, so the single "x" sits inside
    // 500,000 open elements.
    Read(state, Repeat("<div><table><tr><td><span>", 100000) + "x");
}
BENCHMARK(BM_DeepNesting)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StyleFlood(benchmark::State& state)
{
    std::string html;
    // The margin runs from 0 to 49999 px, so no two paragraphs share a style text.
    for (int i = 0; i < 50000; ++i)
        html += "<p style=\"margin-left: " + std::to_string(i) + "px\">w</p>";
    Read(state, html);
}
BENCHMARK(BM_StyleFlood)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
