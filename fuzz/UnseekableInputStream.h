#pragma once

// Input over a byte range that, like a pipe, can tell neither its length nor
// its position: the readers must then bound what they allocate by what
// really arrives.

#include <wx/stream.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

class UnseekableInputStream : public wxInputStream
{
public:
    UnseekableInputStream(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    bool IsSeekable() const override { return false; }
    wxFileOffset GetLength() const override { return wxInvalidOffset; }

protected:
    size_t OnSysRead(void* buffer, size_t size) override
    {
        const size_t count = std::min(size, m_size - m_position);
        if (count == 0) {
            m_lasterror = wxSTREAM_EOF;
            return 0;
        }
        memcpy(buffer, m_data + m_position, count);
        m_position += count;
        return count;
    }
    wxFileOffset OnSysTell() const override { return wxInvalidOffset; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_position = 0;
};
