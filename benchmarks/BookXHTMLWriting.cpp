// The book XHTML writer: escaping large texts (time and memory must grow in proportion to the size) and
// writing a book of 200 sections with their style sheet, without zipping.

#include "formats/wxRichTextHTMLAdvHandler.h"

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <sys/resource.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextstyles.h>

// Every allocation of the program is counted, so that a benchmark can report the peak of the heap.
namespace {
std::atomic<size_t> g_liveBytes{0};
std::atomic<size_t> g_peakBytes{0};
} // namespace

void* operator new(size_t size)
{
    void* block = std::malloc(size ? size : 1);
    if (!block)
        throw std::bad_alloc();
    const size_t live = g_liveBytes += malloc_usable_size(block);
    size_t peak = g_peakBytes.load();
    while (live > peak && !g_peakBytes.compare_exchange_weak(peak, live)) {
    }
    return block;
}

void operator delete(void* block) noexcept
{
    if (!block)
        return;
    g_liveBytes -= malloc_usable_size(block);
    std::free(block);
}

void operator delete(void* block, size_t) noexcept
{
    operator delete(block);
}

namespace {

long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

wxString HostileText(size_t length)
{
    const wxString unit = wxString::FromUTF8("a & b < c \xE2\x80\x94 d > e. ");
    wxString text;
    text.reserve(length + unit.length());
    while (text.length() < length)
        text += unit;
    return text;
}

// Escapes the text once per iteration and reports, per call, the peak of the heap beside what was
// live before the call and the minor page faults (memory the kernel had to hand out fresh).
void EscapeLoop(benchmark::State& state, wxRichTextHTMLAdvHandler& handler)
{
    const wxString source = HostileText(static_cast<size_t>(state.range(0)));
    size_t written = 0;
    size_t peak = 0;
    const long faultsBefore = MinorFaults();
    for (auto _ : state) {
        const size_t live = g_liveBytes.load();
        g_peakBytes.store(live);
        wxString text = source;
        handler.WriteText(nullptr, text);
        written = text.length();
        benchmark::DoNotOptimize(text);
        peak = std::max(peak, g_peakBytes.load() - live);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
    // Output characters per input character.
    state.counters["output_ratio"] = static_cast<double>(written) / static_cast<double>(source.length());
    // The copy of the source, the page text and what the pass needs beside them, in MiB.
    state.counters["peak_MiB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
    state.counters["faults"] = static_cast<double>(MinorFaults() - faultsBefore) / iterations;
}

void BM_EscapeText(benchmark::State& state)
{
    wxRichTextHTMLAdvHandler handler;
    handler.m_epubVersion = 300;
    EscapeLoop(state, handler);
}
BENCHMARK(BM_EscapeText)
    ->Arg(1 << 20)
    ->Arg(2 << 20)
    ->Arg(3 << 20)
    ->Arg(4 << 20)
    ->Arg(5 << 20)
    ->Unit(benchmark::kMillisecond);

void BM_EscapeTextWithThinSpaces(benchmark::State& state)
{
    wxRichTextHTMLAdvHandler handler;
    handler.SetAddThinSpaces(true);
    EscapeLoop(state, handler);
}
BENCHMARK(BM_EscapeTextWithThinSpaces)
    ->Arg(1 << 20)
    ->Arg(2 << 20)
    ->Arg(3 << 20)
    ->Arg(4 << 20)
    ->Arg(5 << 20)
    ->Unit(benchmark::kMillisecond);

// One section: a heading and 40 paragraphs of styled text with a short list.
void FillSection(wxRichTextBuffer& buffer, int number)
{
    buffer.Clear();
    wxRichTextAttr heading;
    heading.SetParagraphStyleName("Heading 1");
    buffer.AddParagraph(wxString::Format("Chapter %d", number), &heading);
    wxRichTextAttr body;
    body.SetParagraphStyleName("Body Text");
    for (int i = 0; i < 40; ++i) {
        buffer.AddParagraph(wxString::FromUTF8("It was a dark & stormy night; the rain fell in torrents "
                                               "\xE2\x80\x94 except at occasional intervals."),
                            &body);
        auto* paragraph = wxDynamicCast(buffer.GetChildren().GetLast()->GetData(), wxRichTextParagraph);
        wxRichTextAttr bold;
        bold.SetFontWeight(wxFONTWEIGHT_BOLD);
        paragraph->AppendChild(new wxRichTextPlainText(" Bold words.", paragraph, &bold));
    }
    wxRichTextAttr item;
    item.SetLeftIndent(60, 60);
    item.SetBulletStyle(wxTEXT_ATTR_BULLET_STYLE_STANDARD);
    item.SetBulletName("standard/circle");
    for (int i = 0; i < 5; ++i)
        buffer.AddParagraph("A list item", &item);
    buffer.UpdateRanges();
}

void BM_WriteBookSections(benchmark::State& state)
{
    auto* sheet = new wxRichTextStyleSheet;
    for (const char* name : {"Normal", "Heading 1", "Body Text"})
        sheet->AddParagraphStyle(new wxRichTextParagraphStyleDefinition(name));
    wxRichTextBuffer buffer;
    buffer.SetStyleSheet(sheet);
    size_t bytes = 0;
    for (auto _ : state) {
        for (int section = 1; section <= state.range(0); ++section) {
            state.PauseTiming();
            FillSection(buffer, section);
            state.ResumeTiming();
            wxRichTextHTMLAdvHandler handler;
            handler.SetFlags(wxRICHTEXT_HANDLER_NO_HEADER_FOOTER | wxRICHTEXT_HANDLER_USE_CSS |
                             wxRICHTEXT_HANDLER_HTML_STRICT);
            handler.m_epubVersion = 300;
            handler.SetHTMLLevel(5);
            wxMemoryOutputStream page;
            handler.SaveFile(&buffer, page);
            bytes += page.GetSize();
        }
        wxRichTextHTMLAdvHandler handler;
        std::string css;
        wxUTF8TextSink text(css);
        handler.WriteStyleSheet(sheet, text);
        benchmark::DoNotOptimize(css);
    }
    state.counters["bytes_written"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WriteBookSections)->Arg(200)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
