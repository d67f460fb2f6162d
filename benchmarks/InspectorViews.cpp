// Refreshing the inspector's views on the 200-chapter test book (about a million words):
// each view over every document of the project, as the all-documents scope lists it (again, and the
// first time in a run of the program), and over one chapter, as the view of the document in front does. The list makes an item's HTML only when it
// shows the row, so what is measured is the gathering.
#include "testbook/TestBook.h"
#include "benchmarks/EnglishDictionary.h"

#include "documents/qbMySpellInterface.h"
#include "documents/qbRichTextScrap.h"
#include "documents/ProjectSearch.h"
#include "framework/tsDocumentTemplate.h"
#include "framework/tsFolderDocument.h"
#include "framework/tsProjectTemplate.h"
#include "framework/tsRootDocument.h"
#include "mainframe/qbQuobeInspectorPaletteHandler.h"
#include "project/qbBuildConfiguration.h"
#include "project/qbProject.h"
#include "project/qbQuobeProjectData.h"
#include "richtextutils/templates/wxRichTextFootnoteObjectTemplate.h"
#include "richtextutils/wxRichTextAdvancedFindPreset.h"
#include "richtextutils/wxRichTextAdvancedFindPresetLibrary.h"
#include "richtextutils/wxRichTextSpecialObjectTemplates.h"

#include <benchmark/benchmark.h>

#include <memory>

#include <wx/init.h>
#include <wx/filename.h>
#include <wx/image.h>

namespace {

class BookHandler : public qbQuobeInspectorPaletteHandler
{
public:
    explicit BookHandler(qbProject& project) : m_project(project) {}

protected:
    qbProject* GetProject() const override { return &m_project; }

private:
    qbProject& m_project;
};

struct Book
{
    explicit Book(int chapters)
        : projectTemplate(CLASSINFO(qbProject), wxT("Books"), wxT("quobe-project"), wxT("quobe"), 0, nullptr),
          handler(project)
    {
        templates.Add(new wxRichTextFootnoteObjectTemplate);
        templates.BuildIndex();
        projectTemplate.AddDocumentTemplate(
            new tsDocumentTemplate(CLASSINFO(tsThumbnailFolderDocument), nullptr, wxT("Folder"),
                                   wxT("thumbnail-folder-document"), wxT("folder"), true));
        project.SetProjectTemplate(&projectTemplate);
        project.Initialise();
        counts = quobe::bench::MakeTestBook(project, chapters);
        tsDocument* root = project.GetProjectRoot();
        documents = RichTextDocumentsUnder({root});

        // Two custom checks of the kind writers keep: words to avoid.
        wxRichTextAdvancedFindPresetLibrary library(wxT("Checks"));
        for (const wxString& text : {wxString(wxT("heavy")), wxString(wxT("careful"))}) {
            wxRichTextAdvancedFindPreset preset;
            preset.SetName(text);
            preset.SetSearchText(text);
            preset.SetMatchWholeWord(true);
            preset.SetFlags(wxRichTextAdvancedFindPreset::FindText);
            preset.SetMessage(wxT("Say it without \"") + text + wxT("\"."));
            library.GetPresets().Add(preset);
        }
        project.GetProjectData().m_findPresetCollection.Add(library);
        qbBuildConfiguration configuration(wxT("Book"), wxT(""));
        configuration.SetString(wxT("Custom checking"), wxT("project/*"));
        project.GetProjectData().m_configurations.AddConfiguration(configuration);
        project.SetCurrentConfigurationIndex(0);

        for (auto& option : handler.GetFormattingOptions()) {
            if (option.kind == qbInspectorFormattingOption::ParagraphStyleName) {
                option.styleNames = wxT("Heading*");
                option.enabled = true;
            }
            if (option.kind == qbInspectorFormattingOption::DirectCharacterFormatting)
                option.enabled = true;
        }

        quobe::bench::UseEnglishDictionary(engine);
        qbQuobeInspectorPaletteHandler::SetSpellingEngine(&engine);
    }
    ~Book()
    {
        qbQuobeInspectorPaletteHandler::SetSpellingEngine(nullptr);
        wxRemoveFile(engine.GetPersonalWordList().GetFileName());
    }

    wxRichTextSpecialObjectTemplates templates;
    tsProjectTemplate projectTemplate;
    qbProject project;
    BookHandler handler;
    qbMySpellInterface engine;
    quobe::bench::TestBookCounts counts;
    std::vector<qbRichTextScrap*> documents;
};

Book& TheBook()
{
    static Book book(200);
    return book;
}

// first: the first refresh of the view after the program started, by a new handler each time, so
// that nothing an earlier refresh read (the notes' contents) is at hand; else a refresh by the
// handler that made the listing before.
void WholeBook(benchmark::State& state, const wxString& view, bool first)
{
    Book& book = TheBook();
    if (view == wxT("spelling") && !book.engine.IsEngineReady()) {
        state.SkipWithError("no English dictionary");
        return;
    }
    size_t listed = 0;
    // One list, as the panel keeps it: each listing takes the place of the one before, which is made
    // before the timing starts.
    wxRichTextInspectorPaletteList items;
    book.handler.Prepare(nullptr, view);
    book.handler.FillAllDocuments(nullptr, view, items, -1);
    for (auto _ : state) {
        std::unique_ptr<BookHandler> fresh;
        if (first) {
            fresh = std::make_unique<BookHandler>(book.project);
            fresh->GetFormattingOptions() = book.handler.GetFormattingOptions();
        }
        qbQuobeInspectorPaletteHandler& handler = first ? *fresh : book.handler;
        handler.Prepare(nullptr, view);
        handler.FillAllDocuments(nullptr, view, items, -1);
        listed = items.GetCount();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["items"] = static_cast<double>(listed);
    state.counters["words"] = static_cast<double>(book.counts.words);
}

// The view of the document in front: one chapter, its live buffer.
void OneChapter(benchmark::State& state, const wxString& view)
{
    Book& book = TheBook();
    if (view == wxT("spelling") && !book.engine.IsEngineReady()) {
        state.SkipWithError("no English dictionary");
        return;
    }
    qbRichTextScrap* chapter = book.documents[book.documents.size() / 2];
    wxRichTextBuffer buffer;
    wxRichTextParagraphLayoutBox* text = chapter->GetTextUnit(buffer, 0, -1, false);
    size_t listed = 0;
    for (auto _ : state) {
        wxRichTextInspectorPaletteList items;
        book.handler.Prepare(nullptr, view);
        book.handler.GatherItems(view, items, text, chapter->GetId(), 0);
        listed = items.GetCount();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["items"] = static_cast<double>(listed);
}

// The pause after typing in one chapter of a whole-book listing: that chapter gathered again in its
// place, the rest of the listing kept.
void AfterTyping(benchmark::State& state, const wxString& view)
{
    Book& book = TheBook();
    if (view == wxT("spelling") && !book.engine.IsEngineReady()) {
        state.SkipWithError("no English dictionary");
        return;
    }
    qbRichTextScrap* chapter = book.documents[book.documents.size() / 2];
    if (!chapter->IsLoaded())
        chapter->LoadContent();
    wxRichTextInspectorPaletteList items;
    book.handler.Prepare(nullptr, view);
    book.handler.FillAllDocuments(nullptr, view, items, -1);
    for (auto _ : state) {
        book.handler.Prepare(nullptr, view);
        if (!book.handler.RefillDocument(nullptr, view, items, chapter->GetId())) {
            state.SkipWithError("the chapter was not gathered on its own");
            return;
        }
        benchmark::DoNotOptimize(items.GetCount());
    }
    state.counters["items"] = static_cast<double>(items.GetCount());
}

#define INSPECTOR_VIEW(name, key)                                                                              \
    void BM_WholeBook##name(benchmark::State& state) { WholeBook(state, wxT(key), false); }                    \
    BENCHMARK(BM_WholeBook##name)->Unit(benchmark::kMillisecond);                                             \
    void BM_FirstRefresh##name(benchmark::State& state) { WholeBook(state, wxT(key), true); }                  \
    BENCHMARK(BM_FirstRefresh##name)->Unit(benchmark::kMillisecond);                                          \
    void BM_OneChapter##name(benchmark::State& state) { OneChapter(state, wxT(key)); }                         \
    BENCHMARK(BM_OneChapter##name)->Unit(benchmark::kMillisecond);                                             \
    void BM_AfterTyping##name(benchmark::State& state) { AfterTyping(state, wxT(key)); }                       \
    BENCHMARK(BM_AfterTyping##name)->Unit(benchmark::kMillisecond);

INSPECTOR_VIEW(Formatting, "formatting")
INSPECTOR_VIEW(Spelling, "spelling")
INSPECTOR_VIEW(CustomChecking, "customchecking")
INSPECTOR_VIEW(Citations, "citations")
INSPECTOR_VIEW(Images, "images")
INSPECTOR_VIEW(Outline, "outline")
INSPECTOR_VIEW(Footnotes, "footnotes")
INSPECTOR_VIEW(Links, "links")
INSPECTOR_VIEW(Tables, "tables")

} // namespace

int main(int argc, char** argv)
{
    wxInitializer initializer;
    wxInitAllImageHandlers();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
