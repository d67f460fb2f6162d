#include "richtextutils/RichTextParallelMeasuring.h"

#include "richtextutils/RichTextMeasuring.h"

#include <wx/richtext/richtextbuffer.h>

#include <wx/dcclient.h>
#include <wx/fontutil.h>
#include <wx/graphics.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>

#ifdef __WXGTK3__
#include <dlfcn.h>
#endif

namespace {

#ifdef __WXGTK3__

// The text engine's own functions, found in the libraries the toolkit has loaded already; the
// program does not build against the engine's headers, so only these plain C entry points, whose
// forms have been stable for many years, are declared here.
struct EngineRectangle
{
    int x, y, width, height;
};
struct EngineCairoMatrix
{
    double xx, yx, xy, yy, x0, y0;
};
struct EnginePangoMatrix
{
    double xx, xy, yx, yy, x0, y0;
};

struct Engine
{
    void* (*cairoGetTarget)(void*) = nullptr;
    void (*cairoSurfaceGetFontOptions)(void*, void*) = nullptr;
    void (*cairoGetFontOptions)(void*, void*) = nullptr;
    void (*cairoGetMatrix)(void*, EngineCairoMatrix*) = nullptr;
    void* (*fontOptionsCreate)() = nullptr;
    void* (*fontOptionsCopy)(const void*) = nullptr;
    void (*fontOptionsMerge)(void*, const void*) = nullptr;
    int (*fontOptionsEqual)(const void*, const void*) = nullptr;
    void (*fontOptionsDestroy)(void*) = nullptr;
    void* (*fontMapNew)() = nullptr;
    void* (*fontMapGetDefault)() = nullptr;
    double (*fontMapGetResolution)(void*) = nullptr;
    void (*fontMapSetResolution)(void*, double) = nullptr;
    void* (*fontMapCreateContext)(void*) = nullptr;
    void (*contextSetFontOptions)(void*, const void*) = nullptr;
    void (*contextSetMatrix)(void*, const EnginePangoMatrix*) = nullptr;
    void* (*layoutNew)(void*) = nullptr;
    void (*layoutContextChanged)(void*) = nullptr;
    void (*layoutSetFontDescription)(void*, const PangoFontDescription*) = nullptr;
    void (*layoutSetText)(void*, const char*, int) = nullptr;
    void* (*layoutGetIter)(void*) = nullptr;
    void (*iterGetClusterExtents)(void*, EngineRectangle*, EngineRectangle*) = nullptr;
    int (*iterNextCluster)(void*) = nullptr;
    void (*iterFree)(void*) = nullptr;
    PangoFontDescription* (*descriptionCopy)(const PangoFontDescription*) = nullptr;
    void (*descriptionFree)(PangoFontDescription*) = nullptr;
    void (*objectUnref)(void*) = nullptr;
    bool ok = false;
};

template <typename F>
bool Find(F& function, const char* name)
{
    function = reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
    return function != nullptr;
}

const Engine& TheEngine()
{
    static const Engine engine = [] {
        Engine e;
        e.ok = Find(e.cairoGetTarget, "cairo_get_target") &&
               Find(e.cairoSurfaceGetFontOptions, "cairo_surface_get_font_options") &&
               Find(e.cairoGetFontOptions, "cairo_get_font_options") && Find(e.cairoGetMatrix, "cairo_get_matrix") &&
               Find(e.fontOptionsCreate, "cairo_font_options_create") &&
               Find(e.fontOptionsCopy, "cairo_font_options_copy") &&
               Find(e.fontOptionsMerge, "cairo_font_options_merge") &&
               Find(e.fontOptionsEqual, "cairo_font_options_equal") &&
               Find(e.fontOptionsDestroy, "cairo_font_options_destroy") &&
               Find(e.fontMapNew, "pango_cairo_font_map_new") &&
               Find(e.fontMapGetDefault, "pango_cairo_font_map_get_default") &&
               Find(e.fontMapGetResolution, "pango_cairo_font_map_get_resolution") &&
               Find(e.fontMapSetResolution, "pango_cairo_font_map_set_resolution") &&
               Find(e.fontMapCreateContext, "pango_font_map_create_context") &&
               Find(e.contextSetFontOptions, "pango_cairo_context_set_font_options") &&
               Find(e.contextSetMatrix, "pango_context_set_matrix") && Find(e.layoutNew, "pango_layout_new") &&
               Find(e.layoutContextChanged, "pango_layout_context_changed") &&
               Find(e.layoutSetFontDescription, "pango_layout_set_font_description") &&
               Find(e.layoutSetText, "pango_layout_set_text") && Find(e.layoutGetIter, "pango_layout_get_iter") &&
               Find(e.iterGetClusterExtents, "pango_layout_iter_get_cluster_extents") &&
               Find(e.iterNextCluster, "pango_layout_iter_next_cluster") &&
               Find(e.iterFree, "pango_layout_iter_free") &&
               Find(e.descriptionCopy, "pango_font_description_copy") &&
               Find(e.descriptionFree, "pango_font_description_free") && Find(e.objectUnref, "g_object_unref");
        return e;
    }();
    return engine;
}

// The text engine's units: 1024 to a pixel, rounded as the engine rounds them.
int EnginePixels(int units)
{
    return (units + 512) >> 10;
}

void* NativeContext(wxWindowDC& window)
{
    wxGraphicsContext* graphics = window.GetGraphicsContext();
    return graphics ? graphics->GetNativeContext() : nullptr;
}

// One batch of runs, as the threads see it: the texts and fonts are made before the threads start
// and not changed while they work; each run's answer is written by the one thread that took it.
struct Job
{
    PangoFontDescription* font = nullptr;
    std::string utf8;
    RichTextRunToMeasure* run = nullptr;
};

struct Batch
{
    std::vector<Job> jobs;
    const void* options = nullptr;
    double resolution = 0;
    size_t next = 0;
    size_t done = 0;
};

// A thread's own font map, context and layout, set up as the window's context is.
class Shaper
{
public:
    ~Shaper()
    {
        const Engine& engine = TheEngine();
        if (m_layout)
            engine.objectUnref(m_layout);
        if (m_context)
            engine.objectUnref(m_context);
        if (m_fontMap)
            engine.objectUnref(m_fontMap);
        if (m_options)
            engine.fontOptionsDestroy(m_options);
    }

    void Measure(const Batch& batch, const Job& job)
    {
        const Engine& engine = TheEngine();
        if (!m_fontMap) {
            m_fontMap = engine.fontMapNew();
            m_context = engine.fontMapCreateContext(m_fontMap);
            // The window's context carries the transformation of a context that is neither
            // scaled nor rotated.
            const EnginePangoMatrix identity{1, 0, 0, 1, 0, 0};
            engine.contextSetMatrix(m_context, &identity);
            m_layout = engine.layoutNew(m_context);
        }
        bool changed = false;
        if (m_resolution != batch.resolution) {
            engine.fontMapSetResolution(m_fontMap, batch.resolution);
            m_resolution = batch.resolution;
            changed = true;
        }
        if (!m_options || !engine.fontOptionsEqual(m_options, batch.options)) {
            if (m_options)
                engine.fontOptionsDestroy(m_options);
            m_options = engine.fontOptionsCopy(batch.options);
            engine.contextSetFontOptions(m_context, m_options);
            changed = true;
        }
        if (changed)
            engine.layoutContextChanged(m_layout);

        // As the toolkit's graphics context measures: the width of each cluster added up in the
        // engine's units, rounded after each, and the characters past the last cluster given the
        // whole width.
        RichTextRunToMeasure& run = *job.run;
        const size_t length = run.text.length();
        run.widths.Clear();
        run.widths.Alloc(length);
        int width = 0;
        if (!job.utf8.empty()) {
            engine.layoutSetFontDescription(m_layout, job.font);
            engine.layoutSetText(m_layout, job.utf8.data(), static_cast<int>(job.utf8.size()));
            void* iter = engine.layoutGetIter(m_layout);
            EngineRectangle logical{};
            do {
                engine.iterGetClusterExtents(iter, nullptr, &logical);
                width += logical.width;
                if (run.widths.size() < length)
                    run.widths.Add(EnginePixels(width));
            } while (engine.iterNextCluster(iter));
            engine.iterFree(iter);
        }
        while (run.widths.size() < length)
            run.widths.Add(EnginePixels(width));
        run.measured = true;
    }

private:
    void* m_fontMap = nullptr;
    void* m_context = nullptr;
    void* m_layout = nullptr;
    void* m_options = nullptr;
    double m_resolution = -1;
};

Shaper& ThreadShaper()
{
    thread_local Shaper shaper;
    return shaper;
}

// Threads kept for the program's life: a layout that measures in parallel once is likely to do it
// again, and each thread's font map keeps the fonts it has loaded.
class ShapingThreads
{
public:
    static ShapingThreads& Get()
    {
        static ShapingThreads threads;
        return threads;
    }

    ~ShapingThreads()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_work.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    void Run(Batch& batch, unsigned helpers)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        try {
            while (m_threads.size() < helpers)
                m_threads.emplace_back([this] { Serve(); });
        } catch (const std::system_error&) {
            // Fewer threads measure the same runs, the calling one all of them if need be.
        }
        m_batch = &batch;
        m_work.notify_all();
        while (batch.next < batch.jobs.size()) {
            const size_t index = batch.next++;
            lock.unlock();
            MeasureOrLeave(batch, batch.jobs[index]);
            lock.lock();
            ++batch.done;
        }
        m_finished.wait(lock, [&] { return batch.done == batch.jobs.size(); });
        m_batch = nullptr;
    }

private:
    // A run that cannot be measured here (memory ran out) is left to the window, and still counts
    // as done: an exception must neither end a helper thread nor leave the batch unfinished.
    static void MeasureOrLeave(const Batch& batch, const Job& job)
    {
        try {
            ThreadShaper().Measure(batch, job);
        } catch (...) {
            job.run->measured = false;
            job.run->widths.Clear();
        }
    }

    void Serve()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_work.wait(lock, [&] { return m_stopping || (m_batch && m_batch->next < m_batch->jobs.size()); });
            if (m_stopping)
                return;
            Batch& batch = *m_batch;
            const size_t index = batch.next++;
            lock.unlock();
            MeasureOrLeave(batch, batch.jobs[index]);
            lock.lock();
            if (++batch.done == batch.jobs.size())
                m_finished.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_finished;
    std::vector<std::thread> m_threads;
    Batch* m_batch = nullptr;
    bool m_stopping = false;
};

#endif // __WXGTK3__

} // namespace

bool CanMeasureRichTextRunsInParallel(wxWindowDC& window)
{
#ifdef __WXGTK3__
    const Engine& engine = TheEngine();
    void* cairo = engine.ok ? NativeContext(window) : nullptr;
    if (!cairo)
        return false;
    EngineCairoMatrix matrix{};
    engine.cairoGetMatrix(cairo, &matrix);
    return matrix.xx == 1 && matrix.yy == 1 && matrix.xy == 0 && matrix.yx == 0;
#else
    wxUnusedVar(window);
    return false;
#endif
}

void MeasureRichTextRunsInParallel(wxWindowDC& window, std::vector<RichTextRunToMeasure>& runs, unsigned threads)
{
#ifdef __WXGTK3__
    if (runs.empty() || !CanMeasureRichTextRunsInParallel(window))
        return;
    const Engine& engine = TheEngine();
    void* cairo = NativeContext(window);
    // The font options the window's context gives each layout it makes: the surface's, with the
    // context's own over them.
    void* options = engine.fontOptionsCreate();
    engine.cairoSurfaceGetFontOptions(engine.cairoGetTarget(cairo), options);
    void* own = engine.fontOptionsCreate();
    engine.cairoGetFontOptions(cairo, own);
    engine.fontOptionsMerge(options, own);
    engine.fontOptionsDestroy(own);

    Batch batch;
    batch.options = options;
    batch.resolution = engine.fontMapGetResolution(engine.fontMapGetDefault());
    batch.jobs.reserve(runs.size());
    for (RichTextRunToMeasure& run : runs) {
        run.measured = false;
        const wxNativeFontInfo* info = run.font.IsOk() ? run.font.GetNativeFontInfo() : nullptr;
        // The toolkit adds lines through or under the text as attributes of the layout.
        if (!info || !info->description || run.font.GetUnderlined() || run.font.GetStrikethrough())
            continue;
        Job job;
        job.font = engine.descriptionCopy(info->description);
        const wxScopedCharBuffer utf8 = run.text.utf8_str();
        job.utf8.assign(utf8.data(), utf8.length());
        job.run = &run;
        batch.jobs.push_back(std::move(job));
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned helpers = std::min({threads > 0 ? threads - 1 : 0u, cores - 1, 
                                       static_cast<unsigned>(batch.jobs.size() > 0 ? batch.jobs.size() - 1 : 0)});
    if (!batch.jobs.empty())
        ShapingThreads::Get().Run(batch, helpers);
    for (Job& job : batch.jobs)
        engine.descriptionFree(job.font);
    engine.fontOptionsDestroy(options);
#else
    wxUnusedVar(window);
    wxUnusedVar(runs);
    wxUnusedVar(threads);
#endif
}

namespace {

// Below this many characters to measure the layout measures them itself: the threads' start-up
// would cost more than they save.
constexpr size_t kParallelCharacters = 4096;
constexpr unsigned kMeasuringThreads = 4;

// The run's text as the toolkit measures a whole plain text object in its paragraph, and the font
// it measures it in; false where the toolkit would measure something else (text changed for
// display, capitals, raised or lowered text, tabs measured piece by piece).
bool RunAsMeasured(const wxRichTextPlainText& text, const wxRichTextParagraph& paragraph,
                   wxRichTextDrawingContext& context, wxFont& font, wxString& measured)
{
    auto* object = const_cast<wxRichTextPlainText*>(&text);
    if (context.HasVirtualAttributes(object) || context.HasVirtualText(object))
        return false;
    const wxRichTextAttr attr(paragraph.GetCombinedAttributes(text.GetAttributes()));
    if (attr.HasTextEffects() &&
        (attr.GetTextEffects() & (wxTEXT_ATTR_EFFECT_SUPERSCRIPT | wxTEXT_ATTR_EFFECT_SUBSCRIPT |
                                  wxTEXT_ATTR_EFFECT_CAPITALS | wxTEXT_ATTR_EFFECT_SMALL_CAPITALS)))
        return false;
    wxRichTextBuffer* buffer = text.GetBuffer();
    if (!buffer)
        return false;
    font = buffer->GetFontTable().FindFont(attr);
    if (!font.IsOk() || font.GetUnderlined() || font.GetStrikethrough())
        return false;
    measured = text.GetText();
    if (measured.empty() || measured.find(wxT('\t')) != wxString::npos)
        return false;
    measured.Replace(wxString(wxRichTextLineBreakChar), wxT(" "));
    return true;
}

} // namespace

void PremeasureRichTextParagraphs(wxRichTextParagraphLayoutBox& box, wxRichTextDrawingContext& context,
                                  wxWindowDC& window, RichTextMeasureCache& cache)
{
    if (!CanMeasureRichTextRunsInParallel(window))
        return;
    const wxRichTextRange invalid = box.GetInvalidRange(true);
    if (invalid == wxRICHTEXT_NONE)
        return;
    const bool all = invalid == wxRICHTEXT_ALL;
    wxRichTextObjectList::compatibility_iterator node = box.GetChildren().GetFirst();
    if (!all) {
        wxRichTextParagraph* first = box.GetParagraphAtPosition(invalid.GetStart());
        if (!first)
            return;
        node = box.GetChildren().Find(first);
    }
    // What the cache can take without starting afresh, which would lose what is measured here.
    const size_t room = RichTextMeasureCache::kMaxCharacters > cache.GetCharacterCount()
                            ? (RichTextMeasureCache::kMaxCharacters - cache.GetCharacterCount()) / 2
                            : 0;
    std::vector<RichTextRunToMeasure> runs;
    std::vector<int> numbers;
    std::unordered_map<const wxObjectRefData*, std::pair<wxFont, int>> fontNumbers;
    size_t characters = 0;
    // What the runs will cost the cache, counted as it counts them (each entry has an overhead).
    size_t cost = 0;
    for (; node && cost < room; node = node->GetNext()) {
        auto* paragraph = wxDynamicCast(node->GetData(), wxRichTextParagraph);
        if (!paragraph || !paragraph->IsShown())
            continue;
        if (!all && !paragraph->GetLines().empty() && paragraph->GetRange().IsOutside(invalid))
            continue;
        for (wxRichTextObject* child : paragraph->GetChildren()) {
            auto* text = wxDynamicCast(child, wxRichTextPlainText);
            RichTextRunToMeasure run;
            if (!text || !RunAsMeasured(*text, *paragraph, context, run.font, run.text))
                continue;
            // The cache names fonts by their description, which takes a while to write out: each font
            // object is named once (and held, so that its address cannot go to another font).
            auto named = fontNumbers.find(run.font.GetRefData());
            if (named == fontNumbers.end())
                named = fontNumbers.emplace(run.font.GetRefData(), std::make_pair(run.font, cache.FontNumber(run.font))).first;
            const int number = named->second.second;
            if (number < 0 || cache.FindExtents(number, run.text))
                continue;
            characters += run.text.length();
            cost += RichTextMeasureCache::EntryCost(run.text.length());
            numbers.push_back(number);
            runs.push_back(std::move(run));
        }
    }
    if (characters < kParallelCharacters || runs.size() < 2)
        return;
    MeasureRichTextRunsInParallel(window, runs, kMeasuringThreads);
    for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].measured)
            cache.StoreExtents(numbers[i], runs[i].text, runs[i].widths);
    }
}
