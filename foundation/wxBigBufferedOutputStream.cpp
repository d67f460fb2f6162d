#include "foundation/wxBigBufferedOutputStream.h"

#include <cstdlib>
#include <vector>

namespace {

struct PoolSlot
{
    wxBigStreamBuffer* buffer = nullptr;
    bool inUse = false;
};

// Live large streams minus one.
int g_liveStreams = -1;

std::vector<PoolSlot>& Pool()
{
    static std::vector<PoolSlot> pool;
    return pool;
}

// Streams destroyed out of order would leave a gap in the depths: taking the
// first free slot (rather than live count + 1) never hands a buffer that is
// still in use to a second stream. With properly nested streams the first free
// slot is the next depth.
wxBigStreamBuffer* TakeFreeBuffer()
{
    std::vector<PoolSlot>& pool = Pool();
    size_t depth = 0;
    while (depth < pool.size() && pool[depth].inUse)
        ++depth;
    wxBigStreamBuffer* buffer = GetPooledStreamBuffer(nullptr, static_cast<int>(depth));
    pool[depth].inUse = true;
    return buffer;
}

void GiveBackBuffer(wxStreamBuffer* buffer)
{
    for (PoolSlot& slot : Pool()) {
        if (slot.buffer == buffer) {
            slot.buffer->Rebind(nullptr);
            slot.inUse = false;
            return;
        }
    }
}

} // namespace

wxBigStreamBuffer::wxBigStreamBuffer() : wxStreamBuffer(wxStreamBuffer::write)
{
    // Without the memory the buffer stays empty and writes go straight to the
    // target, which is slower but loses nothing.
    m_buffer_start = static_cast<char*>(std::malloc(BigStreamBufferSize));
    m_destroybuf = true;
    Rebind(nullptr);
}

wxBigStreamBuffer::~wxBigStreamBuffer()
{
    std::free(m_buffer_start);
    m_buffer_start = m_buffer_end = m_buffer_pos = nullptr;
    m_destroybuf = false;
}

void wxBigStreamBuffer::Rebind(wxOutputStream* stream)
{
    m_stream = stream;
    m_mode = write;
    m_fixed = true;
    m_flushable = true;
    m_buffer_end = m_buffer_start ? m_buffer_start + BigStreamBufferSize : nullptr;
    m_buffer_pos = m_buffer_start;
}

wxBigBufferedOutputStream::wxBigBufferedOutputStream(wxOutputStream& target)
    : wxBufferedOutputStream(target, TakeFreeBuffer())
{
    static_cast<wxBigStreamBuffer*>(m_o_streambuf)->Rebind(this);
    ++g_liveStreams;
}

wxBigBufferedOutputStream::~wxBigBufferedOutputStream()
{
    if (m_o_streambuf) {
        Sync();
        GiveBackBuffer(m_o_streambuf);
        // The base destructor must not delete a pooled buffer.
        m_o_streambuf = nullptr;
    }
    --g_liveStreams;
}

void wxBigBufferedOutputStream::Sync()
{
    if (!m_o_streambuf)
        return;
    const bool pending = m_o_streambuf->GetIntPosition() > 0;
    wxBufferedOutputStream::Sync();
    // The toolkit's buffered stream ignores a failed flush; the bytes are
    // still in the buffer then, and the caller must learn they did not arrive.
    if (pending && m_o_streambuf->GetIntPosition() > 0)
        m_lasterror = wxSTREAM_WRITE_ERROR;
}

wxBigStreamBuffer* GetPooledStreamBuffer(wxOutputStream* stream, int depth)
{
    if (depth < 0)
        return nullptr;
    std::vector<PoolSlot>& pool = Pool();
    const size_t index = static_cast<size_t>(depth);
    if (index >= pool.size())
        pool.resize(index + 1);
    PoolSlot& slot = pool[index];
    if (!slot.buffer)
        slot.buffer = new wxBigStreamBuffer;
    slot.buffer->Rebind(stream);
    return slot.buffer;
}

void ReleaseStreamBufferPool()
{
    if (g_liveStreams != -1)
        return;
    for (PoolSlot& slot : Pool())
        delete slot.buffer;
    Pool().clear();
}

size_t GetStreamBufferPoolSize()
{
    size_t count = 0;
    for (const PoolSlot& slot : Pool()) {
        if (slot.buffer)
            ++count;
    }
    return count;
}
