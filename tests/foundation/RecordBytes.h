#pragma once

// Building expected record bytes by hand and running writers and readers over
// memory, for the record stream tests.

#include "support/TestSupport.h"

#include <wx/datstrm.h>
#include <wx/mstream.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace quobe::test {

using Bytes = std::vector<unsigned char>;

inline Bytes U16(unsigned value)
{
    return {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
}

inline Bytes U32(unsigned long value)
{
    Bytes bytes;
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    return bytes;
}

inline Bytes I64(long long value)
{
    Bytes bytes;
    for (int i = 0; i < 8; ++i)
        bytes.push_back(static_cast<unsigned char>(static_cast<unsigned long long>(value) >> (8 * i)));
    return bytes;
}

// A counted string: uint32 byte count, then the bytes as given.
inline Bytes Str(const std::string& bytes)
{
    return U32(bytes.size()) + Ascii(bytes);
}

// Runs a writer on a memory stream and answers the bytes it wrote.
inline Bytes Written(const std::function<void(wxOutputStream&, wxDataOutputStream&)>& write)
{
    wxMemoryOutputStream stream;
    wxDataOutputStream dataStream(stream);
    write(stream, dataStream);
    Bytes bytes(stream.GetSize());
    if (!bytes.empty())
        stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Readers over a byte vector; the bytes are kept alive with the streams.
class ByteReader
{
public:
    explicit ByteReader(Bytes bytes)
        : m_bytes(std::move(bytes)), m_stream(m_bytes.data(), m_bytes.size()), m_dataStream(m_stream)
    {
    }

    wxInputStream& Stream() { return m_stream; }
    wxDataInputStream& DataStream() { return m_dataStream; }
    wxFileOffset Position() { return m_stream.TellI(); }

private:
    Bytes m_bytes;
    wxMemoryInputStream m_stream;
    wxDataInputStream m_dataStream;
};

// A stream that cannot tell its length or seek, like a decompressing one.
class UnseekableInputStream : public wxInputStream
{
public:
    explicit UnseekableInputStream(Bytes bytes) : m_bytes(std::move(bytes)) {}

    bool IsSeekable() const override { return false; }
    wxFileOffset GetLength() const override { return wxInvalidOffset; }

protected:
    size_t OnSysRead(void* buffer, size_t size) override
    {
        const size_t count = std::min(size, m_bytes.size() - m_position);
        if (count == 0) {
            m_lasterror = wxSTREAM_EOF;
            return 0;
        }
        memcpy(buffer, m_bytes.data() + m_position, count);
        m_position += count;
        return count;
    }
    wxFileOffset OnSysTell() const override { return wxInvalidOffset; }

private:
    Bytes m_bytes;
    size_t m_position = 0;
};

// Caps this process's address space at its present size plus extra bytes, so
// that a larger allocation fails. Meant for a forked death-test child only.
inline void LimitAddressSpaceGrowth(size_t extra)
{
    unsigned long pages = 0;
    if (FILE* statm = fopen("/proc/self/statm", "r")) {
        if (fscanf(statm, "%lu", &pages) != 1)
            pages = 0;
        fclose(statm);
    }
    const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + extra;
    struct rlimit bounds = {limit, limit};
    setrlimit(RLIMIT_AS, &bounds);
}

} // namespace quobe::test
