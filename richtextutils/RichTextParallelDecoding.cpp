#include "richtextutils/RichTextParallelDecoding.h"

#include "richtextutils/AttributeConversions.h"
#include "richtextutils/RichTextObjectUtils.h"
#include "richtextutils/wxRichTextSpecialObject.h"

#include <wx/richtext/richtextbuffer.h>

#include <algorithm>
#include <functional>
#include <system_error>

namespace {

// More helpers than this gain little: the caller's own work on each block soon sets the pace.
const unsigned kMostHelpers = 3;

const wxString kObjectName(wxS("object-name"));
const wxString kContent(wxS("Content"));

// The stored content of the notes a search reads: the objects with content that are children of
// the paragraphs of the text's boxes. Whether an object's template gives it content is asked of
// the program's templates, which only the calling thread reads: an object of no such template is
// read here for nothing, and found unused.
void ReadContentsBelow(wxRichTextParagraphLayoutBox& text, wxRichTextContentReadStore& store)
{
    std::vector<wxRichTextParagraphLayoutBox*> boxes;
    CollectTextBoxes(&text, boxes);
    for (wxRichTextParagraphLayoutBox* box : boxes) {
        for (wxRichTextObject* child : box->GetChildren()) {
            auto* paragraph = wxDynamicCast(child, wxRichTextParagraph);
            if (!paragraph)
                continue;
            for (wxRichTextObject* object : paragraph->GetChildren()) {
                if (object->GetClassInfo() == wxCLASSINFO(wxRichTextPlainText))
                    continue;
                const wxRichTextProperties& properties = object->GetProperties();
                if (!properties.HasProperty(kObjectName) || !properties.HasProperty(kContent))
                    continue;
                wxRichTextSpecialObject special;
                special.ReadFromObject(object);
                int version = 0;
                const wxString stored = GetStoredContentText(special, version);
                ReadContentTextIntoStore(store, stored, version);
            }
        }
    }
}

// The helper threads of the process, started as decoders first need them and kept until exit:
// what the toolkit keeps for each thread that logs (the notes' reader quiets its log) stays
// bounded by their number however many searches run. A decoder borrows idle ones for its life;
// one made while they are all lent decodes on the calling thread.
class HelperThreads
{
public:
    static HelperThreads& Get()
    {
        // Made on first use, after the toolkit's own statics, so ended before they are.
        static HelperThreads threads;
        return threads;
    }

    ~HelperThreads()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stopping = true;
        }
        m_work.notify_all();
        for (std::thread& thread : m_threads)
            thread.join();
    }

    // Runs the task on an idle helper, starting one while fewer than the most are running; false
    // when none is free.
    bool Lend(std::function<void()> task)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping)
            return false;
        if (m_idle <= m_tasks.size()) {
            if (m_threads.size() >= kMostHelpers)
                return false;
            try {
                m_threads.emplace_back([this] { Run(); });
            } catch (const std::system_error&) {
                return false;
            }
            ++m_idle;
        }
        m_tasks.push_back(std::move(task));
        m_work.notify_one();
        return true;
    }

    size_t GetCount()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_threads.size();
    }

private:
    HelperThreads() = default;

    void Run()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        for (;;) {
            m_work.wait(lock, [&] { return m_stopping || !m_tasks.empty(); });
            if (m_tasks.empty())
                return;
            std::function<void()> task = std::move(m_tasks.front());
            m_tasks.pop_front();
            --m_idle;
            lock.unlock();
            task();
            task = nullptr;
            lock.lock();
            ++m_idle;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_work;
    std::deque<std::function<void()>> m_tasks;
    std::vector<std::thread> m_threads;
    size_t m_idle = 0;
    bool m_stopping = false;
};

} // namespace

RichTextParallelDecoder::RichTextParallelDecoder(unsigned threads)
{
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    m_helpers = std::min({threads > 0 ? threads - 1 : 0u, cores - 1, kMostHelpers});
    // Made whole here: each helper keeps a reference to its own list.
    m_released.resize(m_helpers);
}

RichTextParallelDecoder::~RichTextParallelDecoder()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_stopping = true;
    m_work.notify_all();
    m_done.wait(lock, [&] { return m_serving == 0; });
    // What is left is let go of here, the helpers having gone back.
}

size_t RichTextParallelDecoder::GetHelperThreadCount()
{
    return HelperThreads::Get().GetCount();
}

unsigned RichTextParallelDecoder::DefaultThreadCount()
{
    return std::min(std::max(1u, std::thread::hardware_concurrency()), kMostHelpers + 1);
}

unsigned RichTextParallelDecoder::GetHelperCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_helpers;
}

size_t RichTextParallelDecoder::GetHelperDecodedCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_helperDecoded;
}

size_t RichTextParallelDecoder::GetHandedBackCount() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_handedBack;
}

size_t RichTextParallelDecoder::Add(const wxRichTextBinaryStorage& block, bool withContents)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    Job& job = m_jobs.emplace_back();
    job.block = block;
    job.withContents = withContents;
    if (m_borrowed < m_helpers && m_borrowed < GetWaitingCount()) {
        const size_t helper = m_borrowed;
        if (HelperThreads::Get().Lend([this, helper] { Serve(helper); })) {
            ++m_borrowed;
            ++m_serving;
        } else {
            // Fewer threads decode the same blocks, the calling one all of them if need be.
            m_helpers = m_borrowed;
        }
    }
    m_work.notify_one();
    return m_jobs.size() - 1;
}

const wxRichTextBinaryStorage& RichTextParallelDecoder::GetBlock(size_t index) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_jobs.at(index).block;
}

size_t RichTextParallelDecoder::GetWaitingCount() const
{
    return m_jobs.size() - m_taken;
}

RichTextDecodedBlock RichTextParallelDecoder::Take(size_t index)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    if (index >= m_jobs.size() || m_jobs[index].state == State::Taken)
        return RichTextDecodedBlock();
    Job& job = m_jobs[index];
    // A helper that begins the block may yet give it back (a colour given by name).
    m_done.wait(lock, [&] { return job.state != State::Decoding; });
    if (job.state == State::Queued) {
        job.state = State::Decoding;
        job.decodedBy = kCaller;
        lock.unlock();
        Decode(job, false);
        lock.lock();
        job.state = State::Done;
    }
    job.state = State::Taken;
    ++m_taken;
    job.block = wxRichTextBinaryStorage();
    return std::move(job.decoded);
}

void RichTextParallelDecoder::Release(size_t index, RichTextDecodedBlock block)
{
    if (block.buffer)
        block.buffer->SetStyleSheet(nullptr);
    std::lock_guard<std::mutex> lock(m_mutex);
    const size_t helper = index < m_jobs.size() ? m_jobs[index].decodedBy : kCaller;
    if (helper == kCaller || helper >= m_released.size() || m_stopping)
        return;
    // Content the caller read into the block's store may share the colour table's colours.
    if (block.contents && block.contents->GetCount() != m_jobs[index].contentsRead)
        return;
    m_released[helper].push_back(std::move(block));
    m_work.notify_all();
}

bool RichTextParallelDecoder::Decode(Job& job, bool onHelper)
{
    RichTextDecodedBlock& decoded = job.decoded;
    std::unique_ptr<ColourNamesDeferredScope> names;
    if (onHelper)
        names = std::make_unique<ColourNamesDeferredScope>();
    try {
        decoded.buffer = std::make_unique<wxRichTextBuffer>();
        decoded.sound = job.block.Restore(decoded.buffer.get(), false);
        decoded.buffer->UpdateRanges();
        if (job.withContents && !(names && names->WasNameMet())) {
            decoded.contents = std::make_unique<wxRichTextContentReadStore>();
            ReadContentsBelow(*decoded.buffer, *decoded.contents);
            job.contentsRead = decoded.contents->GetCount();
        }
    } catch (...) {
        // What memory could not hold here is read again by the caller, or reported there.
        decoded = RichTextDecodedBlock();
    }
    if (names && names->WasNameMet()) {
        // Nothing it made holds a colour of the table's: it goes here.
        decoded = RichTextDecodedBlock();
        return false;
    }
    return true;
}

void RichTextParallelDecoder::Serve(size_t helper)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    std::vector<RichTextDecodedBlock>& released = m_released[helper];
    for (;;) {
        m_work.wait(lock, [&] { return m_stopping || m_next < m_jobs.size() || !released.empty(); });
        if (m_stopping) {
            // Told while the lock is held: the decoder ends only once it is let go of.
            --m_serving;
            m_done.notify_all();
            return;
        }
        if (!released.empty()) {
            std::vector<RichTextDecodedBlock> done;
            done.swap(released);
            lock.unlock();
            done.clear();
            lock.lock();
            continue;
        }
        Job& job = m_jobs[m_next++];
        // The caller may have begun it already, waiting for it.
        if (job.state != State::Queued)
            continue;
        job.state = State::Decoding;
        job.decodedBy = helper;
        lock.unlock();
        const bool decoded = Decode(job, true);
        lock.lock();
        if (decoded) {
            job.state = State::Done;
            ++m_helperDecoded;
        } else {
            job.state = State::Queued;
            job.decodedBy = kCaller;
            ++m_handedBack;
        }
        m_done.notify_all();
    }
}
