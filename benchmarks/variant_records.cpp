// Writing and reading a million keyed property records in memory: the cost that
// large stored records (project indexes, pinboards, storyboards) pay per value.

#include "foundation/wxVariantStream.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <vector>

namespace {

// Both writers emit this many records and both readers check for it, so the loops must write
// exactly one record for each i. As i runs from 0 to 999999, there are 333,334 strings and 333,333
// each of longs and doubles.
const int kRecords = 1000000;

// A third each of strings, longs and doubles, with names like an owner's keys.
void WriteTyped(wxOutputStream& stream, wxDataOutputStream& dataStream)
{
    wxVariantStream records(&stream, &dataStream);
    const wxString text = wxT("A section title of ordinary length");
    for (int i = 0; i < kRecords; ++i) {
        switch (i % 3) {
        case 0:
            records.WriteString(text, wxT("title"));
            break;
        case 1:
            records.WriteLong(i, wxT("document_id"));
            break;
        default:
            records.WriteDouble(i * 0.5, wxT("zoom"));
            break;
        }
    }
    // The read loop goes on until a read answers false, and this end mark is what stops it. It is
    // not counted as a record: the readers expect exactly kRecords.
    records.WriteEnd();
}

// Writes the same values under the same names in the same order as WriteTyped, so that the two
// forms can be compared in time and in stream_bytes. A change to one mix must be made in the other
// too.
void WriteCompact(wxDataOutputStream& dataStream)
{
    const wxString text = wxT("A section title of ordinary length");
    for (int i = 0; i < kRecords; ++i) {
        switch (i % 3) {
        case 0:
            WriteCompactString(text, wxT("title"), dataStream);
            break;
        case 1:
            WriteCompactLong(i, wxT("document_id"), dataStream);
            break;
        default:
            WriteCompactDouble(i * 0.5, wxT("zoom"), dataStream);
            break;
        }
    }
    WriteCompactVariantRecordEnd(dataStream);
}

// The input streams in the read benchmarks read straight from this buffer without copying it, so
// the returned vector must outlive them.
std::vector<char> Snapshot(const wxMemoryOutputStream& stream)
{
    std::vector<char> bytes(stream.GetSize());
    stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

void BM_WriteTypedRecords(benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        // A fresh stream for each pass, so the growth of its buffer from empty is part of the
        // measured time.
        wxMemoryOutputStream stream;
        wxDataOutputStream dataStream(stream);
        WriteTyped(stream, dataStream);
        bytes = stream.GetSize();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    // The contents are fixed, so the size kept from the last pass holds for each of them and can
    // be multiplied by the number of passes.
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["stream_bytes"] = static_cast<double>(bytes);
}

void BM_ReadTypedRecords(benchmark::State& state)
{
    // Written once, ahead of the timed loop, so that only reading is measured.
    wxMemoryOutputStream written;
    wxDataOutputStream writer(written);
    WriteTyped(written, writer);
    const std::vector<char> bytes = Snapshot(written);
    for (auto _ : state) {
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        wxDataInputStream dataStream(stream);
        wxVariantStream records(&stream, &dataStream);
        wxVariant variant;
        int count = 0;
        while (records.ReadVariant(variant)) {
            ++count;
            // Drops the value before the next read, so its release is timed with the record it
            // belongs to.
            variant.MakeNull();
        }
        // A wrong count turns the result into an error instead of a time that looks good because
        // records were missed.
        if (count != kRecords)
            state.SkipWithError("records were lost");
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void BM_WriteCompactRecords(benchmark::State& state)
{
    size_t bytes = 0;
    for (auto _ : state) {
        wxMemoryOutputStream stream;
        wxDataOutputStream dataStream(stream);
        WriteCompact(dataStream);
        bytes = stream.GetSize();
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["stream_bytes"] = static_cast<double>(bytes);
}

void BM_ReadCompactRecords(benchmark::State& state)
{
    wxMemoryOutputStream written;
    wxDataOutputStream writer(written);
    WriteCompact(writer);
    const std::vector<char> bytes = Snapshot(written);
    for (auto _ : state) {
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        wxDataInputStream dataStream(stream);
        wxVariant variant;
        int count = 0;
        while (ReadCompactVariantRecord(variant, dataStream, true)) {
            ++count;
            variant.MakeNull();
        }
        // The same check as for typed records, so both readers are held to the full million.
        if (count != kRecords)
            state.SkipWithError("records were lost");
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

BENCHMARK(BM_WriteTypedRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadTypedRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteCompactRecords)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadCompactRecords)->Unit(benchmark::kMillisecond);

} // namespace

// The record handlers are registered by the toolkit's module start-up.
int main(int argc, char** argv)
{
    // Lives until main returns, so the toolkit stays up while the benchmarks run.
    wxInitializer initializer(argc, argv);
    if (!initializer.IsOk())
        return 1;
    // Takes the library's own flags out of argc and argv; whatever is left over is then reported
    // as unrecognised and ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
