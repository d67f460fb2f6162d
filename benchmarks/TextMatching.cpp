// Folding and pattern matching run over every paragraph of a book during a build and over every name in
// an index, so their cost per character matters.
#include "foundation/AccentFolding.h"
#include "foundation/wxStringMatch.h"

#include <benchmark/benchmark.h>

namespace {

// Appends whole copies, so the result is at least the length asked for and may overshoot: the
// 45-character plain sentence asked for 64 gives 90. The piece must not be empty unless the length
// is 0, or the loop would not end.
wxString RepeatText(const wxString& piece, size_t length)
{
    wxString text;
    while (text.length() < length)
        text += piece;
    return text;
}

void BM_StripAccentsPlain(benchmark::State& state)
{
    const wxString text = RepeatText("The quick brown fox jumps over the lazy dog. ", state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(StripAccents(text));
    // Counts the real length, not the benchmark argument, since the text may be longer than asked.
    state.SetBytesProcessed(state.iterations() * text.length() * sizeof(wxChar));
}
BENCHMARK(BM_StripAccentsPlain)->Arg(64)->Arg(16384);

void BM_StripAccentsAccented(benchmark::State& state)
{
    const wxString text = RepeatText(L"Crème brûlée à l'Ærøskøbing, Straße. ", state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(StripAccents(text));
    state.SetBytesProcessed(state.iterations() * text.length() * sizeof(wxChar));
}
BENCHMARK(BM_StripAccentsAccented)->Arg(64)->Arg(16384);

void BM_StringMatchStyleNames(benchmark::State& state)
{
    // Built before the timed loop, so constructing the matcher is not measured. One iteration
    // covers all five names.
    const wxStringMatch match("Heading ?|Title*|*Caption*|Body Text|Quote", "|", true);
    const wxString names[] = {"Heading 1", "Normal", "Figure Caption Left", "Body Text 2", "Quote"};
    for (auto _ : state) {
        for (const wxString& name : names)
            benchmark::DoNotOptimize(match.Matches(name));
    }
}
BENCHMARK(BM_StringMatchStyleNames);

} // namespace

BENCHMARK_MAIN();
