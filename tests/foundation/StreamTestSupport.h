/*
 * Helpers for tests that hand streams to code or check what it logs. An input stream serves bytes
 * from memory but refuses to seek or tell its length, a function copies out what a memory stream
 * gathered, and a log target replaces the active one during its lifetime and keeps the messages.
 */
#pragma once

#include <gtest/gtest.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stream.h>

#include <algorithm>
#include <vector>

namespace quobe::test {

// A stream that can't seek and doesn't know its length, like a pipe or a
// decompressor. It records the largest single read asked of it.
class NonSeekableInputStream : public wxInputStream
{
public:
    explicit NonSeekableInputStream(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)) {}

    bool IsSeekable() const override { return false; }
    wxFileOffset GetLength() const override { return wxInvalidOffset; }
    size_t LargestRead() const { return m_largestRead; }

protected:
    size_t OnSysRead(void* buffer, size_t size) override
    {
        // Noted before the size is cut to what is left, so it is the amount asked for, not the
        // amount delivered.
        m_largestRead = std::max(m_largestRead, size);
        const size_t n = std::min(size, m_bytes.size() - m_position);
        std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_position), n,
                    static_cast<unsigned char*>(buffer));
        m_position += n;
        // Only a short read reports the end. With 5 bytes, a read of 5 succeeds without an error,
        // and the next returns 0 with wxSTREAM_EOF.
        if (n < size)
            m_lasterror = wxSTREAM_EOF;
        return n;
    }
    wxFileOffset OnSysTell() const override { return wxInvalidOffset; }

private:
    std::vector<unsigned char> m_bytes;
    size_t m_position = 0;
    size_t m_largestRead = 0;
};

inline std::vector<unsigned char> StreamBytes(wxMemoryOutputStream& stream)
{
    std::vector<unsigned char> bytes(static_cast<size_t>(stream.GetLength()));
    // An empty vector may have a null data pointer, so nothing is copied then.
    if (!bytes.empty())
        stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

// Collects what is logged while it lives, instead of printing it.
class CapturedLog : public wxLog
{
public:
    // SetActiveTarget hands back the former target, which the destructor reinstates. Nested
    // captures must therefore end in reverse order.
    CapturedLog() : m_previous(wxLog::SetActiveTarget(this)) {}
    ~CapturedLog() override { wxLog::SetActiveTarget(m_previous); }

    struct Entry
    {
        wxLogLevel level;
        wxString text;
    };
    const std::vector<Entry>& Entries() const { return m_entries; }

protected:
    void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override
    {
        m_entries.push_back({level, msg});
    }

private:
    wxLog* m_previous;
    std::vector<Entry> m_entries;
};

} // namespace quobe::test
