#pragma once

// Decoding stored rich-text blocks on several cores. Reading a whole book's sections (a search
// across the project, a compile) spends much of its time turning each section's stored bytes into
// the toolkit's objects; the sections do not depend on each other for that, so later ones can be
// decoded while the caller works through earlier ones.
//
// A block is copied when it is queued and decoded into a buffer of its own, without a style sheet,
// an editor or an undo history; the stored content of its notes (and other objects with content)
// may be read too, into a store of the block's own. Nothing a helper thread touches is shared with
// the rest of the program but what the toolkit and the record readers only read (the class and
// node-name tables, the record handlers, the field types). The toolkit's colour table is not among
// them: it hands out shared colours. A block whose records or notes give a colour by name is given
// back by the helper that met it, and the calling thread decodes it when it is taken. What a helper makes
// and does not hand over it lets go of before the block is done. The buffer and store taken are the
// caller's; handed back (Release), they are let go of by the helper that made them.

#include "richtextutils/wxRichTextBinaryStorage.h"
#include "richtextutils/wxRichTextBufferObjectInfo.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class wxRichTextBuffer;

struct RichTextDecodedBlock
{
    // Its ranges updated, without a style sheet; null when it could not be decoded here (memory
    // ran out) or was taken already.
    std::unique_ptr<wxRichTextBuffer> buffer;
    // With the objects' content asked for: what their stored content texts read, for a
    // wxRichTextContentReadScope over it while the buffer's objects are read.
    std::unique_ptr<wxRichTextContentReadStore> contents;
    // What wxRichTextBinaryStorage::Restore answered.
    bool sound = false;
};

class RichTextParallelDecoder
{
public:
    // Up to `threads` threads decode, the calling one among them: taking a block nobody has begun
    // decodes it there and then. With one thread everything is decoded when taken.
    explicit RichTextParallelDecoder(unsigned threads = DefaultThreadCount());
    ~RichTextParallelDecoder();

    RichTextParallelDecoder(const RichTextParallelDecoder&) = delete;
    RichTextParallelDecoder& operator=(const RichTextParallelDecoder&) = delete;

    // Queues a copy of the block; answers its index (0, 1, ... in the order queued). With
    // `withContents` the stored content of its objects is read as well.
    size_t Add(const wxRichTextBinaryStorage& block, bool withContents = false);
    // The bytes the block was queued with, so that a caller can tell whether they are still current.
    const wxRichTextBinaryStorage& GetBlock(size_t index) const;
    // Waits for the block to be decoded (or decodes it) and hands it over.
    RichTextDecodedBlock Take(size_t index);
    // Hands a taken block back to be let go of by the helper that decoded it, so that its memory
    // goes back where it came from without the two threads contending for it. The caller must
    // keep nothing that shares the block's data (copies of its objects' properties or colours);
    // the buffer's style sheet is taken off it here.
    void Release(size_t index, RichTextDecodedBlock block);
    // Blocks queued and not taken yet.
    size_t GetWaitingCount() const;
    // The helper threads this decoder may use beside the calling one (none: every block is decoded
    // when taken).
    unsigned GetHelperCount() const;
    // Blocks a helper decoded, and blocks a helper gave back to the calling thread (a colour given
    // by name), so far.
    size_t GetHelperDecodedCount() const;
    size_t GetHandedBackCount() const;

    // The threads a decoder uses, the calling one among them: one per core, up to a few.
    static unsigned DefaultThreadCount();
    // The helper threads started in this process so far; decoders share them.
    static size_t GetHelperThreadCount();

private:
    enum class State
    {
        Queued,
        Decoding,
        Done,
        Taken
    };
    struct Job
    {
        wxRichTextBinaryStorage block;
        bool withContents = false;
        RichTextDecodedBlock decoded;
        State state = State::Queued;
        // The helper that decoded it; kCaller when the caller did.
        size_t decodedBy = kCaller;
        // The notes' content the helper read; more at release means the caller read some too.
        size_t contentsRead = 0;
    };

    static const size_t kCaller = static_cast<size_t>(-1);

    void Serve(size_t helper);
    // False when the block gives a colour by name and this is a helper: it is left to the caller.
    static bool Decode(Job& job, bool onHelper);

    mutable std::mutex m_mutex;
    std::condition_variable m_work;
    std::condition_variable m_done;
    // A deque keeps each job where it is while more are queued.
    std::deque<Job> m_jobs;
    size_t m_next = 0;
    size_t m_taken = 0;
    bool m_stopping = false;
    unsigned m_helpers = 0;
    // Helpers borrowed from the process's, and of those still serving this decoder.
    unsigned m_borrowed = 0;
    unsigned m_serving = 0;
    size_t m_helperDecoded = 0;
    size_t m_handedBack = 0;
    // Per helper, the blocks handed back for it to let go of.
    std::vector<std::vector<RichTextDecodedBlock>> m_released;
};
