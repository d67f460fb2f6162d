// The editor on a section holding one table of a thousand rows and four columns (--rows=N for another
// size): typing one key at a time in a cell (median and 95th percentile), inserting a row, and
// applying a standard template, each an undo step of the control and each ending laid out and painted.
// Keys are typed into a cell halfway down: of a table whose cells hold a sentence each, so that it
// fills the window and its columns keep their widths (range 0); of a table of one word a cell, where
// the typed cell becomes its column's widest and the first keys widen the column (range 1); and the
// latter in the toolkit's bare control for comparison (range 2).
// Needs a display (a private Xvfb will do).
#include "richtextutils/tables/RichTextTableEditing.h"
#include "richtextutils/tables/wxRichTextTableTemplate.h"
#include "richtextutils/tsRichTextDocumentView.h"

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

int g_rows = 1000;
const int kColumns = 4;

struct TableEditor
{
    wxFrame* frame = nullptr;
    wxRichTextCtrl* ctrl = nullptr;

    // The program's editor control (which lays nothing out floating), or the toolkit's bare one with
    // its defaults for comparison.
    explicit TableEditor(bool bare = false, bool sentences = false)
    {
        frame = new wxFrame(nullptr, wxID_ANY, "Table", wxDefaultPosition, wxSize(900, 700));
        if (bare) {
            wxRichTextBuffer::SetFloatingLayoutMode(true);
            ctrl = new wxRichTextCtrl(frame, wxID_ANY, wxEmptyString, wxDefaultPosition, wxSize(880, 680));
        } else {
            ctrl = new tsRichTextEditorCtrl(frame, wxID_ANY, wxDefaultPosition, wxSize(880, 680), wxRE_MULTILINE);
        }
        frame->Show();
        ctrl->WriteText("Before the table.");
        ctrl->Newline();
        wxRichTextTable* table = ctrl->WriteTable(g_rows, kColumns);
        for (int row = 0; row < g_rows; ++row)
            for (int column = 0; column < kColumns; ++column) {
                wxRichTextCell* cell = table->GetCell(row, column);
                auto* paragraph = wxDynamicCast(cell->GetChild(0), wxRichTextParagraph);
                const wxString text = sentences ? wxString::Format("Row %d, column %d: a few words", row, column)
                                                : wxString::Format("r%dc%d", row, column);
                paragraph->AppendChild(new wxRichTextPlainText(text, paragraph));
                cell->UpdateRanges();
            }
        ctrl->GetBuffer().UpdateRanges();
        ctrl->GetBuffer().Invalidate(wxRICHTEXT_ALL);
        ctrl->LayoutContent();
        ctrl->Update();
        ctrl->GetCommandProcessor()->ClearCommands();
    }
    ~TableEditor()
    {
        frame->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
    wxRichTextTable* Table()
    {
        for (auto node = ctrl->GetBuffer().GetChildren().GetFirst(); node; node = node->GetNext())
            if (auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph))
                if (paragraph->GetChildCount() > 0)
                    if (auto* table = wxDynamicCast(paragraph->GetChild(0), wxRichTextTable))
                        return table;
        return nullptr;
    }
    void FocusCell(int row, int column)
    {
        ctrl->SetFocusObject(Table()->GetCell(row, column));
        ctrl->SetCaretPosition(-1);
    }
};

void Percentiles(benchmark::State& state, std::vector<double>& values)
{
    const double first = values.empty() ? 0.0 : values.front();
    std::sort(values.begin(), values.end());
    if (values.empty())
        return;
    state.counters["median_ms"] = values[values.size() / 2];
    state.counters["p95_ms"] = values[std::min(values.size() - 1, values.size() * 95 / 100)];
    state.counters["max_ms"] = values.back();
    state.counters["first_ms"] = first;
    state.counters["rows"] = g_rows;
}

// Keys typed into a cell halfway down (see the top of the file for the ranges).
void BM_TypeKeyInCell(benchmark::State& state)
{
    TableEditor editor(state.range(0) == 2, state.range(0) == 0);
    editor.ctrl->SetFocus();
    editor.FocusCell(g_rows / 2, 1);
    const wxString typed = wxS("the quick brown fox jumps over the lazy dog ");
    size_t next = 0;
    std::vector<double> keys;
    for (auto _ : state) {
        const wxChar typedKey = typed[next++ % typed.length()];
        const auto start = std::chrono::steady_clock::now();
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = typedKey;
        key.m_uniChar = typedKey;
        key.SetEventObject(editor.ctrl);
        editor.ctrl->GetEventHandler()->ProcessEvent(key);
        editor.ctrl->Update();
        keys.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Percentiles(state, keys);
}

void BM_InsertRow(benchmark::State& state)
{
    TableEditor editor;
    std::vector<double> steps;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        InsertTableRows(editor.ctrl, editor.Table(), g_rows / 2, 1, false);
        editor.ctrl->LayoutContent();
        editor.ctrl->Update();
        steps.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Percentiles(state, steps);
}

void BM_ApplyTemplate(benchmark::State& state)
{
    TableEditor editor;
    wxRichTextTableTemplateManager manager;
    manager.CreateStandardTemplates();
    std::vector<double> steps;
    size_t next = 0;
    for (auto _ : state) {
        const wxRichTextTableTemplate& chosen =
            *manager.GetTemplates().GetItem(next++ % manager.GetTemplates().GetCount());
        wxRichTextTableTemplateOptions options;
        const auto start = std::chrono::steady_clock::now();
        ApplyTableTemplateWithUndo(editor.ctrl, editor.Table(), chosen, options);
        editor.ctrl->LayoutContent();
        editor.ctrl->Update();
        steps.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    Percentiles(state, steps);
}

BENCHMARK(BM_TypeKeyInCell)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(BM_InsertRow)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ApplyTemplate)->Unit(benchmark::kMillisecond)->Iterations(6);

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
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--rows=", 0) == 0 && std::atoi(argument.c_str() + 7) > 0)
            g_rows = std::atoi(argument.c_str() + 7);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    wxEntryCleanup();
    return 0;
}
