// Walks of a long flat section (many paragraphs side by side in the buffer): each step of the object
// iterator must cost the same however many siblings there are, so the time per paragraph stays flat
// as the section grows.
#include "richtextutils/wxRichTextObjectIterator.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

namespace {

void FillFlatSection(wxRichTextBuffer& buffer, int paragraphs)
{
    for (int i = 0; i < paragraphs; ++i) {
        auto* paragraph =
            new wxRichTextParagraph(wxString::Format("Paragraph %d of the section.", i), &buffer);
        buffer.AppendChild(paragraph);
    }
}

void BM_ParagraphWalkOfFlatSection(benchmark::State& state)
{
    wxRichTextBuffer buffer;
    FillFlatSection(buffer, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        wxRichTextObjectIterator it;
        it.Init(&buffer, wxRichTextObjectIterator::Descend);
        int count = 0;
        for (it.FirstParagraph(); it.IsParagraph(); it.NextParagraph())
            ++count;
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ParagraphWalkOfFlatSection)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Complexity();

void BM_ObjectWalkOfFlatSection(benchmark::State& state)
{
    wxRichTextBuffer buffer;
    FillFlatSection(buffer, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        wxRichTextObjectIterator it;
        it.Init(&buffer, wxRichTextObjectIterator::Descend | wxRichTextObjectIterator::AllObjects);
        int count = 0;
        for (it.FirstObject(); it.IsInlineObject(); it.NextObject())
            ++count;
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ObjectWalkOfFlatSection)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Complexity();

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
