#pragma once

// An output filter with a very large write buffer, so that an in-memory target
// (memory or string stream) receives a few large writes instead of many small
// ones and does not reallocate and copy itself for every piece.
//
// The buffers are kept for the life of the process: a pool holds one buffer per
// nesting level, and a stream takes the first buffer no live stream is using.
// Everything runs on the user-interface thread; nothing here is locked.

#include <wx/stream.h>

#include <cstddef>

// Bytes in each pooled buffer.
constexpr int BigStreamBufferSize = 10000000;

// A write buffer that owns its memory (allocated once, freed with the buffer).
class wxBigStreamBuffer : public wxStreamBuffer
{
public:
    wxBigStreamBuffer();
    ~wxBigStreamBuffer() override;
    wxBigStreamBuffer(const wxBigStreamBuffer&) = delete;
    wxBigStreamBuffer& operator=(const wxBigStreamBuffer&) = delete;

    // Attaches the buffer to stream (may be null), empty and with all of its
    // space free.
    void Rebind(wxOutputStream* stream);
};

class wxBigBufferedOutputStream : public wxBufferedOutputStream
{
public:
    explicit wxBigBufferedOutputStream(wxOutputStream& target);
    // Writes what is pending to the target and gives the buffer back to the pool.
    ~wxBigBufferedOutputStream() override;

    // Writes what is pending to the target; call it before reading the target.
    // When the target refuses the bytes the stream's error becomes
    // wxSTREAM_WRITE_ERROR, so Close() answers false.
    void Sync() override;

    // The pooled buffer must never be replaced (the base would delete it).
    void SetOutputStreamBuffer(wxStreamBuffer* buffer) = delete;
};

// The pool's buffer for depth, rebound to stream; created and added to the pool
// the first time that depth is asked for. Null for a negative depth.
wxBigStreamBuffer* GetPooledStreamBuffer(wxOutputStream* stream, int depth);
// Frees every pooled buffer when no large stream is alive; otherwise does nothing.
void ReleaseStreamBufferPool();
// How many buffers the pool holds (for diagnostics).
size_t GetStreamBufferPoolSize();
