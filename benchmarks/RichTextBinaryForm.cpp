// Projects keep every section's text in the binary rich-text form; the toolkit's
// XML is what it would cost otherwise. Both load and save the same book section
// of about a hundred thousand words, and report the size they produce.
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "tests/richtextutils/GeneratedBookSection.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextxml.h>

#include <memory>
#include <vector>

namespace {

// The shared input of the four benchmarks, with its object and word counts taken once while it is
// built.
struct Section
{
    wxRichTextStyleSheet sheet;
    wxRichTextBuffer buffer;
    size_t objects = 0;
    int words = 0;

    Section()
    {
        // The sheet is filled first because building the section takes it as an argument; the
        // objects are counted last, once the buffer holds the whole tree.
        quobe::test::FillBookSectionSheet(sheet);
        words = quobe::test::BuildBookSection(buffer, sheet);
        objects = quobe::test::CountRichTextObjects(&buffer);
    }
    // Detaches the sheet, which is a member here and not the buffer's to delete, before either
    // member is destroyed.
    ~Section() { buffer.SetStyleSheet(nullptr); }
};

// Built on the first call and then reused, so every benchmark works on the same text. Each one
// calls this ahead of its timing loop, which keeps the building out of the measured time.
Section& TheSection()
{
    static Section section;
    return section;
}

// A buffer to load into. The toolkit's XML loader deletes the sheet a buffer
// has and installs the one it read, so the sheet lives on the heap.
struct Target
{
    wxRichTextBuffer buffer;

    Target() { buffer.SetStyleSheet(new wxRichTextStyleSheet); }
    // Deletes whichever sheet the buffer holds now, which after an XML load is no longer the one
    // the constructor made, then clears the pointer so that the buffer isn't left with a dangling
    // one.
    ~Target()
    {
        delete buffer.GetStyleSheet();
        buffer.SetStyleSheet(nullptr);
    }
};

void SetCounters(benchmark::State& state, size_t bytes, size_t loadedObjects)
{
    const Section& section = TheSection();
    state.counters["bytes"] = static_cast<double>(bytes);
    state.counters["objects"] = static_cast<double>(section.objects);
    state.counters["words"] = static_cast<double>(section.words);
    // The save benchmarks pass 0, so this counter appears for loads only, where it can be compared
    // with "objects".
    if (loadedObjects > 0)
        state.counters["loaded_objects"] = static_cast<double>(loadedObjects);
    // Total over the run, from which the library derives throughput: 10 iterations of 2,000 bytes
    // count as 20,000.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

std::vector<char> XmlBytes(wxRichTextBuffer& buffer)
{
    wxRichTextXMLHandler handler;
    handler.SetFlags(wxRICHTEXT_HANDLER_INCLUDE_STYLESHEET);
    wxMemoryOutputStream stream;
    handler.SaveFile(&buffer, stream);
    std::vector<char> bytes(stream.GetSize());
    stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

void BM_BinarySave(benchmark::State& state)
{
    Section& section = TheSection();
    wxRichTextBinaryStorage storage;
    for (auto _ : state) {
        storage.Store(&section.buffer, true);
        benchmark::DoNotOptimize(storage.GetData());
    }
    SetCounters(state, static_cast<size_t>(storage.GetLength()), 0);
}
BENCHMARK(BM_BinarySave)->Unit(benchmark::kMillisecond);

void BM_BinaryLoad(benchmark::State& state)
{
    Section& section = TheSection();
    wxRichTextBinaryStorage storage;
    // Stored once outside the loop, so that only Restore is timed.
    storage.Store(&section.buffer, true);
    Target target;
    for (auto _ : state)
        storage.Restore(&target.buffer, true);
    SetCounters(state, static_cast<size_t>(storage.GetLength()),
                quobe::test::CountRichTextObjects(&target.buffer));
}
BENCHMARK(BM_BinaryLoad)->Unit(benchmark::kMillisecond);

void BM_XmlSave(benchmark::State& state)
{
    Section& section = TheSection();
    size_t size = 0;
    for (auto _ : state) {
        wxRichTextXMLHandler handler;
        handler.SetFlags(wxRICHTEXT_HANDLER_INCLUDE_STYLESHEET);
        // A new stream each time starts empty, so the size read below is that of one save and not
        // a running total.
        wxMemoryOutputStream stream;
        handler.SaveFile(&section.buffer, stream);
        size = static_cast<size_t>(stream.GetSize());
    }
    SetCounters(state, size, 0);
}
BENCHMARK(BM_XmlSave)->Unit(benchmark::kMillisecond);

void BM_XmlLoad(benchmark::State& state)
{
    Section& section = TheSection();
    const std::vector<char> bytes = XmlBytes(section.buffer);
    Target target;
    for (auto _ : state) {
        wxRichTextXMLHandler handler;
        handler.SetFlags(wxRICHTEXT_HANDLER_INCLUDE_STYLESHEET);
        // Reads straight from the bytes without copying them, and starts at the beginning in each
        // iteration.
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        handler.LoadFile(&target.buffer, stream);
    }
    SetCounters(state, bytes.size(), quobe::test::CountRichTextObjects(&target.buffer));
}
BENCHMARK(BM_XmlLoad)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    // Image formats other than BMP need their handlers registered before pictures can be read or
    // written.
    wxInitAllImageHandlers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
