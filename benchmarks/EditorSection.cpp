// The editor on a book section of about a hundred thousand words (--words=N for another size),
// beside the toolkit's bare control on the same text: opening and painting it, typing one key at a
// time (median and 95th percentile, of the wall time and of the program's own time), a whole-section
// restyle, a window resize, and saving and loading the section in its stored form. Each timed step
// ends with the text laid out and painted. Typing is also measured beside the editor palette, with the
// idle pass after each key (where the styles list follows the caret and the ribbon's tools ask for
// their state), and beside the palette and the inspector listing the section's misspellings. Needs a
// display (a private Xvfb will do).
#include "benchmarks/EnglishDictionary.h"
#include "mainframe/qbEditorPalette.h"
#include "mainframe/qbInspectorPane.h"
#include "mainframe/qbQuobeInspectorPaletteHandler.h"
#include "mainframe/qbStylePalette.h"
#include "richtextutils/tsRichTextDocumentView.h"
#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextEnhancedDrawingHandler.h"
#include "richtextutils/wxRichTextSymbolHighlightManager.h"
#include "tests/richtextutils/GeneratedBookSection.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/mstream.h>
#include <wx/sizer.h>
#include <wx/richtext/richtextxml.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include <time.h>

namespace {

// The section's size in words, from --words=N.
int g_words = quobe::test::kBookSectionWords;

struct Section
{
    wxRichTextStyleSheet sheet;
    wxRichTextBuffer buffer;
    wxRichTextBinaryStorage stored;
    int words = 0;

    Section()
    {
        quobe::test::RegisterBookNoteFieldType();
        quobe::test::FillBookSectionSheet(sheet);
        words = quobe::test::BuildBookSection(buffer, sheet, g_words);
        stored.Store(&buffer, false);
    }
    ~Section() { buffer.SetStyleSheet(nullptr); }
};

Section& TheSection()
{
    static Section section;
    return section;
}

// The control kinds compared: the program's editor control, the toolkit's bare control as it comes,
// the bare control told never to delay its layout, as the program's control is, and the program's
// control with the editor's highlighting shown.
enum ControlKind
{
    kToolkit = 0,
    kProgram = 1,
    kToolkitNeverDelayed = 2,
    kProgramHighlighting = 3,
    kProgramBesidePalette = 4,
    kProgramBesidePaletteAndInspector = 5
};

// The spelling engine the inspector asks, with the system's English dictionary; not ready without it.
struct Speller
{
    qbMySpellInterface engine;
    ~Speller() { wxRemoveFile(engine.GetPersonalWordList().GetFileName()); }
};

qbMySpellInterface& SpellingEngine()
{
    static Speller speller;
    qbMySpellInterface& engine = speller.engine;
    static bool started = false;
    if (!started) {
        started = true;
        quobe::bench::UseEnglishDictionary(engine);
    }
    return engine;
}

// The program's standard marks that apply to running text: line breaks, tabs and non-breaking spaces
// shown, links and bookmarks coloured.
void ShowEditorHighlighting(bool show)
{
    static wxRichTextSymbolHighlightManager manager;
    if (show && manager.GetCount() == 0) {
        auto add = [](const wxString& name, const wxString& symbol, const wxString& replacement,
                      const wxColour& background, const wxColour& text) {
            wxRichTextAttr attributes;
            if (background.IsOk())
                attributes.SetBackgroundColour(background);
            if (text.IsOk()) {
                attributes.SetTextColour(text);
                attributes.SetFontUnderlined(true);
            }
            wxRichTextSymbolHighlightDefinition definition(name, symbol, attributes);
            definition.SetReplacementSymbol(replacement);
            manager.AddDefinition(definition);
        };
        add(wxT("Line break"), wxString(wxUniChar(29)), wxT("|"), wxNullColour, wxNullColour);
        add(wxT("Bookmark"), wxT("bookmark"), wxString(), wxColour(226, 226, 226), wxNullColour);
        add(wxT("Link"), wxT("link"), wxString(), wxNullColour, wxColour(0, 0, 255));
        add(wxT("Non-breaking space"), wxString(wxUniChar(160)), wxString(wxUniChar(183)), wxColour(255, 128, 128),
            wxNullColour);
        add(wxT("Tab"), wxT("\t"), wxString(wxUniChar(8594)), wxColour(255, 255, 0), wxNullColour);
        manager.RebuildIndexes();
        manager.SetAsCurrent();
        wxRichTextEnhancedDrawingHandler::Register();
    }
    wxRichTextEnhancedDrawingHandler::SetShowHighlighting(show);
}

// A frame holding one control kind, filled with the section unless asked not to be.
struct Editor
{
    wxFrame* frame = nullptr;
    wxRichTextCtrl* ctrl = nullptr;
    qbEditorPalette* palette = nullptr;
    qbRichTextInspectorPalettePanel* inspector = nullptr;
    wxRichTextStyleSheet paletteSheet;

    explicit Editor(int kind, bool load = true)
    {
        // Beside the palette the editor keeps the width it has alone: lines of another length would
        // cost another layout.
        const bool besidePalette = kind == kProgramBesidePalette || kind == kProgramBesidePaletteAndInspector;
        const int paletteWidth = besidePalette ? 315 : 0;
        const int inspectorWidth = kind == kProgramBesidePaletteAndInspector ? 300 : 0;
        frame = new wxFrame(nullptr, wxID_ANY, wxT("Bench"), wxPoint(0, 0), wxSize(900 + paletteWidth + inspectorWidth, 700));
        ShowEditorHighlighting(kind == kProgramHighlighting);
        if (kind == kProgram || kind == kProgramHighlighting || besidePalette) {
            ctrl =
                new tsRichTextEditorCtrl(frame, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxRE_MULTILINE);
        } else {
            // The toolkit's default, which the program's control switches off for every buffer.
            wxRichTextBuffer::SetFloatingLayoutMode(true);
            ctrl = new wxRichTextCtrl(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                      wxRE_MULTILINE);
            ctrl->GetBuffer().SetStyleSheet(new wxRichTextStyleSheet);
            if (kind == kToolkitNeverDelayed)
                ctrl->SetDelayedLayoutThreshold(9999999);
        }
        *ctrl->GetBuffer().GetStyleSheet() = TheSection().sheet;
        if (besidePalette) {
            // The styles list on show and following the editor, as the palette keeps it in the program.
            auto* sizer = new wxBoxSizer(wxHORIZONTAL);
            sizer->Add(ctrl, 1, wxEXPAND);
            if (inspectorWidth > 0) {
                // The inspector on show listing the section's misspellings, as a pane of the main
                // window does: it follows the edits.
                qbQuobeInspectorPaletteHandler::Get();
                qbQuobeInspectorPaletteHandler::SetSpellingEngine(&SpellingEngine());
                inspector = new qbRichTextInspectorPalettePanel(frame);
                inspector->SetMinSize(wxSize(inspectorWidth, 700));
                inspector->FillViewChoice();
                inspector->SetAllDocuments(false);
                sizer->Add(inspector, 0, wxEXPAND);
            }
            palette = new qbEditorPalette(frame, wxID_ANY, wxDefaultPosition, wxSize(paletteWidth, 700),
                                          qbEditorPalette::DefaultNotebookStyle);
            sizer->Add(palette, 0, wxEXPAND);
            frame->SetSizer(sizer);
            palette->SetSelection(1);
            paletteSheet = TheSection().sheet;
            palette->GetStylesList()->SetStyleSheet(&paletteSheet);
            palette->GetStylesList()->SetRichTextCtrl(ctrl);
            palette->GetStylesList()->UpdateStyles();
        }
        frame->Show();
        if (load)
            Load();
        if (inspector) {
            inspector->SelectView(wxT("spelling"));
            inspector->Inspect(ctrl, 1);
            // The first listing, before any key is timed.
            wxTheApp->ProcessIdle();
        }
    }
    ~Editor()
    {
        if (inspector) {
            inspector->Inspect(nullptr, -1);
            qbQuobeInspectorPaletteHandler::SetSpellingEngine(nullptr);
        }
        if (palette) {
            palette->GetStylesList()->SetRichTextCtrl(nullptr);
            palette->GetStylesList()->SetStyleSheet(nullptr);
        }
        if (!wxDynamicCast(ctrl, tsRichTextEditorCtrl)) {
            delete ctrl->GetBuffer().GetStyleSheet();
            ctrl->GetBuffer().SetStyleSheet(nullptr);
        }
        frame->Destroy();
        wxTheApp->ProcessIdle();
    }
    void Load()
    {
        ctrl->Freeze();
        ctrl->Clear();
        TheSection().stored.Restore(&ctrl->GetBuffer(), false);
        ctrl->GetBuffer().UpdateRanges();
        ctrl->GetBuffer().Invalidate(wxRICHTEXT_ALL);
        ctrl->LayoutContent();
        ctrl->Thaw();
        ctrl->Refresh();
        ctrl->Update();
    }
};

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6;
}

void SetWords(benchmark::State& state)
{
    state.counters["words"] = TheSection().words;
}

// Each time in a new control, as a section is opened in a new view: nothing it measured before helps.
void BM_Open(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        {
            Editor editor(static_cast<int>(state.range(0)), false);
            state.ResumeTiming();
            editor.Load();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    SetWords(state);
}

// One key after another in the middle of the section, each laid out and painted; the counters
// give the median and the 95th percentile of the keys in milliseconds.
void BM_TypeKey(benchmark::State& state)
{
    Editor editor(static_cast<int>(state.range(0)));
    // The palette's work is done at idle: its key time takes the idle pass in, and so does the
    // editor's own time it is compared with (argument 1 with the second argument set).
    const bool palettePass = state.range(0) == kProgramBesidePalette ||
                             state.range(0) == kProgramBesidePaletteAndInspector || state.range(1) != 0;
    editor.ctrl->SetFocus();
    editor.ctrl->SetInsertionPoint(editor.ctrl->GetLastPosition() / 2);
    std::vector<double> keys;
    std::vector<double> cpu;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = ThreadCpuMs();
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = 'a';
        key.m_uniChar = 'a';
        key.SetEventObject(editor.ctrl);
        editor.ctrl->GetEventHandler()->ProcessEvent(key);
        if (palettePass)
            wxTheApp->ProcessIdle();
        editor.ctrl->Update();
        keys.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        cpu.push_back(ThreadCpuMs() - cpuStart);
    }
    auto percentiles = [&state](std::vector<double>& values, const char* median, const char* p95) {
        std::sort(values.begin(), values.end());
        if (values.empty())
            return;
        state.counters[median] = values[values.size() / 2];
        state.counters[p95] = values[std::min(values.size() - 1, values.size() * 95 / 100)];
    };
    percentiles(keys, "median_ms", "p95_ms");
    // The program's own time for each key, which other work on a busy machine disturbs less.
    percentiles(cpu, "median_cpu_ms", "p95_cpu_ms");
    if (editor.inspector)
        state.counters["listed"] = static_cast<double>(editor.inspector->GetItems().GetCount());
    SetWords(state);
}

void BM_Restyle(benchmark::State& state)
{
    Editor editor(static_cast<int>(state.range(0)));
    wxRichTextStyleSheet sheet(TheSection().sheet);
    for (auto _ : state) {
        editor.ctrl->ApplyStyleSheet(&sheet);
        // Restyling only marks the text for layout; the layout belongs to the step.
        editor.ctrl->LayoutContent();
        editor.ctrl->Update();
    }
    SetWords(state);
}

// A new width every time, wider and narrower by turns, so that no line breaks where it broke before.
void BM_Resize(benchmark::State& state)
{
    Editor editor(static_cast<int>(state.range(0)));
    int step = 0;
    for (auto _ : state) {
        ++step;
        editor.frame->SetSize(step % 2 ? 1000 - 7 * step : 800 + 7 * step, 700);
        editor.ctrl->LayoutContent();
        editor.ctrl->Update();
    }
    SetWords(state);
}

// The program saves a section in its binary form, the bare control in the toolkit's XML.
void BM_Save(benchmark::State& state)
{
    Editor editor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        if (state.range(0)) {
            wxRichTextBinaryStorage storage;
            storage.Store(&editor.ctrl->GetBuffer(), false);
            benchmark::DoNotOptimize(storage);
        } else {
            wxMemoryOutputStream out;
            wxRichTextXMLHandler handler;
            handler.SaveFile(&editor.ctrl->GetBuffer(), out);
            benchmark::DoNotOptimize(out);
        }
    }
    SetWords(state);
}

void BM_LoadStored(benchmark::State& state)
{
    wxRichTextBuffer buffer;
    for (auto _ : state) {
        buffer.Clear();
        TheSection().stored.Restore(&buffer, false);
        buffer.UpdateRanges();
    }
    SetWords(state);
}

// Argument 1: the program's editor control; 0: the toolkit's bare control; 2: the bare control never
// delaying its layout; 3: the program's control showing the editor's highlighting; 4: the program's
// control beside the editor palette; 5: beside the palette and the inspector. A second argument of 1
// lets each key's idle pass run.
BENCHMARK(BM_Open)->Arg(1)->Arg(3)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_TypeKey)
    ->Args({1, 0})
    ->Args({3, 0})
    ->Args({0, 0})
    ->Args({1, 1})
    ->Args({4, 1})
    ->Args({5, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);
BENCHMARK(BM_Restyle)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Resize)->Arg(1)->Arg(3)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_Save)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_LoadStored)->Unit(benchmark::kMillisecond)->Iterations(10);

class BenchApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(BenchApp);

int main(int argc, char** argv)
{
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
        return 1;
    wxInitAllImageHandlers();
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--words=", 0) == 0 && std::atoi(argument.c_str() + 8) > 0)
            g_words = std::atoi(argument.c_str() + 8);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
