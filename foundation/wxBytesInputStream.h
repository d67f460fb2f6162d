#pragma once

// Reads bytes already in memory, as the toolkit's memory stream does, without its stream buffer:
// decoding a section's stored form reads it a few bytes at a time, and the buffer's bookkeeping
// around each read was about a tenth of decoding. Errors and positions are those of the toolkit's memory
// stream: a read that reaches the end gives what was left without an error, and the next read
// gives nothing and the end-of-file state. The bytes are not copied and must outlive the stream.

#include <wx/stream.h>

class wxBytesInputStream : public wxInputStream
{
public:
    wxBytesInputStream(const void* data, size_t length);

    wxFileOffset GetLength() const override { return static_cast<wxFileOffset>(m_length); }
    bool IsSeekable() const override { return true; }
    bool CanRead() const override;
    char Peek() override;

    // The next count bytes where they lie, taken as Read would take them (the count read, no
    // error), for readers that would only copy them out again; null, taking nothing, when fewer
    // remain or bytes put back wait to be read first.
    // The next count bytes where they lie, without taking them; null as for TakeInPlace.
    const unsigned char* PeekInPlace(size_t count) const
    {
        return m_wback || count > m_length - m_position ? nullptr : m_data + m_position;
    }
    const unsigned char* TakeInPlace(size_t count)
    {
        if (m_wback || count > m_length - m_position)
            return nullptr;
        const unsigned char* bytes = m_data + m_position;
        m_position += count;
        m_lastcount = count;
        m_lasterror = wxSTREAM_NO_ERROR;
        return bytes;
    }

protected:
    size_t OnSysRead(void* buffer, size_t size) override;
    wxFileOffset OnSysSeek(wxFileOffset pos, wxSeekMode mode) override;
    wxFileOffset OnSysTell() const override { return static_cast<wxFileOffset>(m_position); }

private:
    const unsigned char* m_data;
    size_t m_length;
    size_t m_position = 0;
};
