#include "foundation/wxBytesInputStream.h"

#include <algorithm>
#include <cstring>

wxBytesInputStream::wxBytesInputStream(const void* data, size_t length)
    : m_data(static_cast<const unsigned char*>(data)), m_length(data ? length : 0)
{
}

// As the memory stream: whatever the last read met, there is more while the end is not reached.
bool wxBytesInputStream::CanRead() const
{
    return m_position < m_length;
}

// As the memory stream: the next byte of the data (a byte put back is not looked at), and a
// read error at the end.
char wxBytesInputStream::Peek()
{
    if (m_position >= m_length) {
        m_lasterror = wxSTREAM_READ_ERROR;
        return 0;
    }
    return static_cast<char>(m_data[m_position]);
}

size_t wxBytesInputStream::OnSysRead(void* buffer, size_t size)
{
    if (m_position >= m_length) {
        m_lasterror = wxSTREAM_EOF;
        return 0;
    }
    const size_t count = std::min(size, m_length - m_position);
    std::memcpy(buffer, m_data + m_position, count);
    m_position += count;
    m_lasterror = wxSTREAM_NO_ERROR;
    return count;
}

wxFileOffset wxBytesInputStream::OnSysSeek(wxFileOffset pos, wxSeekMode mode)
{
    wxFileOffset target;
    switch (mode) {
    case wxFromStart:
        target = pos;
        break;
    case wxFromCurrent:
        target = static_cast<wxFileOffset>(m_position) + pos;
        break;
    case wxFromEnd:
        target = static_cast<wxFileOffset>(m_length) + pos;
        break;
    default:
        return wxInvalidOffset;
    }
    // As the memory stream's buffer, which refuses a place outside the bytes and stays where it was.
    if (target < 0 || target > static_cast<wxFileOffset>(m_length))
        return wxInvalidOffset;
    m_position = static_cast<size_t>(target);
    return target;
}
