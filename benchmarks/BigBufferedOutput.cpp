// Many small writes into an in-memory target, straight and through the large
// pooled buffer. The buffered form should stay ahead as the target grows,
// because the target then grows in a few large steps.
#include "foundation/wxBigBufferedOutputStream.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include <memory>

namespace {

const char kRecord[] = "0123456789abcdef0123456789abcde"; // 31 bytes and its terminator

void WriteRecords(wxOutputStream& stream, int64_t bytes)
{
    for (int64_t written = 0; written < bytes; written += sizeof(kRecord))
        stream.Write(kRecord, sizeof(kRecord));
}

// Writes the records into a fresh target from make, through the large buffer
// when Buffered; a string target writes into text.
template <bool Buffered, typename Make> void Run(benchmark::State& state, Make make)
{
    for (auto _ : state) {
        wxString text;
        auto target = make(text);
        if (Buffered) {
            wxBigBufferedOutputStream stream(*target);
            WriteRecords(stream, state.range(0));
        } else {
            WriteRecords(*target, state.range(0));
        }
        benchmark::DoNotOptimize(target->GetLength() + text.length());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

std::unique_ptr<wxOutputStream> MakeMemory(wxString&)
{
    return std::make_unique<wxMemoryOutputStream>();
}

std::unique_ptr<wxOutputStream> MakeString(wxString& text)
{
    return std::make_unique<wxStringOutputStream>(&text);
}

void MemoryDirect(benchmark::State& state)
{
    Run<false>(state, MakeMemory);
}

void MemoryBuffered(benchmark::State& state)
{
    Run<true>(state, MakeMemory);
}

void StringDirect(benchmark::State& state)
{
    Run<false>(state, MakeString);
}

void StringBuffered(benchmark::State& state)
{
    Run<true>(state, MakeString);
}

} // namespace

BENCHMARK(MemoryDirect)->Arg(1 << 20)->Arg(32 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(MemoryBuffered)->Arg(1 << 20)->Arg(32 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(StringDirect)->Arg(1 << 20)->Arg(32 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(StringBuffered)->Arg(1 << 20)->Arg(32 << 20)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    wxInitializer initializer(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    ReleaseStreamBufferPool();
    return 0;
}
