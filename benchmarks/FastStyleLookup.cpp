// Importers, the book compiler and automatic styles look styles up by name thousands of times per
// document; the toolkit walks a list per lookup, the fast sheet hashes.
#include "richtextutils/wxRichTextFastStyleSheet.h"

#include <benchmark/benchmark.h>
#include <wx/init.h>

namespace {

// A sheet of `count` paragraph and `count` character styles, each paragraph style based on the one before.
void FillSheet(wxRichTextStyleSheet& sheet, int count)
{
    // Paragraph 0 has no base. A base is held by name, not by pointer, so following the chain
    // needs the sheet too.
    for (int i = 0; i < count; ++i) {
        auto* paragraph = new wxRichTextParagraphStyleDefinition(wxString::Format("Paragraph %d", i));
        if (i > 0)
            paragraph->SetBaseStyle(wxString::Format("Paragraph %d", i - 1));
        paragraph->GetStyle().SetFontSize(8 + i % 20);
        // The sheet owns both definitions from here on and deletes them with itself.
        sheet.AddParagraphStyle(paragraph);
        sheet.AddCharacterStyle(new wxRichTextCharacterStyleDefinition(wxString::Format("Character %d", i)));
    }
}

// Takes each seventh paragraph name and one the sheet lacks: 30 styles give 0, 7, 14, 21 and 28
// and the missing name, 6 lookups a pass, while 300 styles give 44.
std::vector<wxString> LookupNames(int count)
{
    std::vector<wxString> names;
    for (int i = 0; i < count; i += 7)
        names.push_back(wxString::Format("Paragraph %d", i));
    // A miss is the toolkit's longest search, as it walks the whole list before giving up.
    names.push_back("Missing");
    return names;
}

void BM_ToolkitFindParagraphStyle(benchmark::State& state)
{
    wxRichTextStyleSheet sheet;
    FillSheet(sheet, state.range(0));
    const auto names = LookupNames(state.range(0));
    for (auto _ : state)
        for (const wxString& name : names)
            benchmark::DoNotOptimize(sheet.FindParagraphStyle(name, false));
    // Counts names, not passes, so that the rates for 30 and 300 styles can be compared.
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_ToolkitFindParagraphStyle)->Arg(30)->Arg(300);

void BM_FastFindParagraphStyle(benchmark::State& state)
{
    wxRichTextStyleSheet sheet;
    FillSheet(sheet, state.range(0));
    // Made before the timed loop, so that only lookups count here; BM_FastBuildIndex times the
    // making. It points to the sheet, so it is declared after it and destroyed before it.
    const wxRichTextFastStyleSheet fast(&sheet);
    const auto names = LookupNames(state.range(0));
    for (auto _ : state)
        for (const wxString& name : names)
            benchmark::DoNotOptimize(fast.FindParagraphStyle(name));
    state.SetItemsProcessed(state.iterations() * names.size());
}
BENCHMARK(BM_FastFindParagraphStyle)->Arg(30)->Arg(300);

void BM_FastBuildIndex(benchmark::State& state)
{
    wxRichTextStyleSheet sheet;
    FillSheet(sheet, state.range(0));
    for (auto _ : state) {
        wxRichTextFastStyleSheet fast(&sheet);
        benchmark::DoNotOptimize(fast.GetStyleSheet());
    }
}
BENCHMARK(BM_FastBuildIndex)->Arg(300);

// Attributes through a base chain ten styles deep.
void BM_ToolkitMergedWithBase(benchmark::State& state)
{
    wxRichTextStyleSheet sheet;
    FillSheet(sheet, 300);
    // Looked up before the loop, so that only the merge is timed. Each style sets its own font
    // size, so the merged size is Paragraph 9's own 17, not the 8 of Paragraph 0.
    const wxRichTextStyleDefinition* def = sheet.FindParagraphStyle("Paragraph 9", false);
    for (auto _ : state)
        benchmark::DoNotOptimize(def->GetStyleMergedWithBase(&sheet));
}
BENCHMARK(BM_ToolkitMergedWithBase);

void BM_FastStyleAttributes(benchmark::State& state)
{
    wxRichTextStyleSheet sheet;
    FillSheet(sheet, 300);
    const wxRichTextFastStyleSheet fast(&sheet);
    const wxRichTextStyleDefinition* def = fast.FindParagraphStyle("Paragraph 9");
    for (auto _ : state)
        benchmark::DoNotOptimize(fast.GetStyleAttributes(def));
}
BENCHMARK(BM_FastStyleAttributes);

} // namespace

int main(int argc, char** argv)
{
    // Must outlive the benchmark run, since the styles and sheets are wxWidgets objects.
    wxInitializer initializer;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
