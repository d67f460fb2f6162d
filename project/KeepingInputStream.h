#pragma once

#include <wx/stream.h>

#include <string>

// Hands on what it reads from the stream below and keeps a copy, so that a block read or stepped
// over by its form can be written back byte for byte.
class KeepingInputStream : public wxFilterInputStream
{
public:
    explicit KeepingInputStream(wxInputStream& stream) : wxFilterInputStream(stream) {}

    std::string& Kept() { return m_kept; }

protected:
    size_t OnSysRead(void* buffer, size_t size) override
    {
        m_parent_i_stream->Read(buffer, size);
        const size_t read = m_parent_i_stream->LastRead();
        m_kept.append(static_cast<const char*>(buffer), read);
        m_lasterror = m_parent_i_stream->GetLastError();
        return read;
    }

private:
    std::string m_kept;
};
