/*
 * Patterned bytes are pushed through a buffering output stream into an in-memory target, and the
 * target is compared with what was sent. Bytes wait in a large buffer until it fills or the stream
 * is synced, closed or destroyed, so a test reads the target after one of these. The buffers come
 * from a pool shared by the whole process, and the fixture empties it around each test because
 * several tests assert its size or which buffer a stream was given. Targets are declared before
 * their streams, since a stream still writes to its target while it is being destroyed.
 */
#include "foundation/wxBigBufferedOutputStream.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>
#include <wx/sstream.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// A target that keeps what reaches it and counts how often it is written to;
// it can be told to refuse every write, as a full disk would.
class RecordingOutputStream : public wxOutputStream
{
public:
    std::vector<unsigned char> bytes;
    int writes = 0;
    bool refuse = false;

protected:
    // Refused calls are counted too, since the counter goes up before the check. Returning 0
    // together with the error code is how a wxOutputStream learns that nothing was taken; any
    // other return value is the number of bytes accepted.
    size_t OnSysWrite(const void* buffer, size_t size) override
    {
        ++writes;
        if (refuse) {
            m_lasterror = wxSTREAM_WRITE_ERROR;
            return 0;
        }
        const unsigned char* data = static_cast<const unsigned char*>(buffer);
        bytes.insert(bytes.end(), data, data + size);
        return size;
    }
};

// Bytes that differ from their neighbours, so that a lost, doubled or shifted
// piece shows up in a comparison.
std::vector<unsigned char> Pattern(size_t size, unsigned int seed)
{
    std::vector<unsigned char> data(size);
    // Unsigned arithmetic wraps without undefined behaviour, and the + 1 keeps seed 0 from
    // starting at state 0. The bytes are taken from bit 16 upwards because the low bits of such a
    // generator repeat after very few steps.
    unsigned int state = seed * 2654435761u + 1;
    for (size_t i = 0; i < size; ++i) {
        state = state * 1103515245u + 12345u;
        data[i] = static_cast<unsigned char>(state >> 16);
    }
    return data;
}

// Copies the bytes out and leaves the target as it was, so one test can call this several times on
// the same stream. An empty target skips the copy, because data() of an empty vector may be null.
std::vector<unsigned char> Contents(const wxMemoryOutputStream& target)
{
    std::vector<unsigned char> data(static_cast<size_t>(target.GetLength()));
    if (!data.empty())
        target.CopyTo(data.data(), data.size());
    return data;
}

// The piece must be greater than 0, or the loop never ends. The last piece is cut to what remains:
// 1000 bytes in pieces of 7 make 142 full writes and one of 6. A failing ASSERT leaves only this
// helper, so the calling test carries on with its own checks.
void WriteInPieces(wxOutputStream& stream, const std::vector<unsigned char>& data, size_t piece)
{
    for (size_t offset = 0; offset < data.size(); offset += piece) {
        const size_t size = std::min(piece, data.size() - offset);
        stream.Write(data.data() + offset, size);
        ASSERT_EQ(stream.LastWrite(), size);
    }
}

// Each test starts with an empty pool, whatever ran before it in this process.
class BigBufferedOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The pool only empties while no stream is using it, so the assertion below also catches a
        // stream that outlived an earlier test.
        ReleaseStreamBufferPool();
        ASSERT_EQ(GetStreamBufferPoolSize(), 0u);
    }
    void TearDown() override { ReleaseStreamBufferPool(); }
};

const size_t kBuffer = static_cast<size_t>(BigStreamBufferSize);

} // namespace

// The sizes sit on both sides of the buffer's limit, and the pieces vary how that limit is met.
// With a piece of 3 * kBuffer the whole data goes in one Write, which has to fill the buffer twice
// and leave 12345 bytes pending. Size 0 makes no Write at all, so there Sync runs on an untouched
// buffer.
TEST_F(BigBufferedOutput, EverySizeArrivesByteExact)
{
    struct Case
    {
        size_t size;
        size_t piece;
    } cases[] = {
        {0, 1},
        {1, 1},
        {1000, 7},
        {kBuffer - 1, kBuffer - 1},
        {kBuffer, kBuffer}, // exactly fills the buffer
        {kBuffer, 4093},
        {kBuffer + 1, kBuffer + 1},         // one byte more than the buffer in one write
        {2 * kBuffer + 12345, 3 * kBuffer}, // one write spanning three fillings
        {2 * kBuffer + 12345, 65537},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "size " << c.size << " in pieces of " << c.piece);
        const std::vector<unsigned char> data = Pattern(c.size, static_cast<unsigned int>(c.size));
        wxMemoryOutputStream target;
        {
            wxBigBufferedOutputStream stream(target);
            WriteInPieces(stream, data, c.piece);
            // Without this the comparison inside the block would miss whatever is still in the
            // buffer, and the check after the block could not tell a second delivery from a first
            // one.
            stream.Sync();
            EXPECT_TRUE(stream.IsOk());
            EXPECT_EQ(Contents(target), data);
        }
        // Destroying a synced stream writes nothing twice.
        EXPECT_EQ(Contents(target), data);
    }
}

TEST_F(BigBufferedOutput, DestroyingTheStreamDeliversWhatIsPending)
{
    // The first kBuffer bytes can leave when the buffer overflows, but the last 500 have only the
    // destructor to carry them out.
    const std::vector<unsigned char> data = Pattern(kBuffer + 500, 3);
    wxMemoryOutputStream target;
    {
        wxBigBufferedOutputStream stream(target);
        stream.Write(data.data(), data.size());
    }
    EXPECT_EQ(Contents(target), data);
}

TEST_F(BigBufferedOutput, SmallWritesReachTheTargetAsOneLargeWrite)
{
    RecordingOutputStream target;
    // The total has to fit in the buffer for the zero count below to hold. It arrives in 10000
    // writes of 10 bytes, and Sync then passes it on in a single call.
    const std::vector<unsigned char> data = Pattern(100000, 5);
    wxBigBufferedOutputStream stream(target);
    WriteInPieces(stream, data, 10);
    EXPECT_EQ(target.writes, 0);
    EXPECT_TRUE(target.bytes.empty());

    stream.Sync();
    EXPECT_EQ(target.writes, 1);
    EXPECT_EQ(target.bytes, data);

    // Nothing pending: another Sync sends nothing.
    stream.Sync();
    EXPECT_EQ(target.writes, 1);
}

TEST_F(BigBufferedOutput, AFullBufferIsFlushedBeforeMoreIsTaken)
{
    RecordingOutputStream target;
    const std::vector<unsigned char> data = Pattern(2 * kBuffer + 10, 9);
    {
        wxBigBufferedOutputStream stream(target);
        // By the end of the loop the buffer has been emptied twice, which accounts for exactly 2 *
        // kBuffer bytes in the target. The remaining 10 bytes are the third write, made when the
        // stream is destroyed.
        WriteInPieces(stream, data, 1 << 20);
        EXPECT_EQ(target.writes, 2);
        EXPECT_EQ(target.bytes.size(), 2 * kBuffer);
    }
    EXPECT_EQ(target.writes, 3);
    EXPECT_EQ(target.bytes, data);
}

TEST_F(BigBufferedOutput, WritingGoesOnAfterSyncAndClose)
{
    wxMemoryOutputStream target;
    const std::vector<unsigned char> first = Pattern(300, 1);
    const std::vector<unsigned char> second = Pattern(200, 2);
    wxBigBufferedOutputStream stream(target);
    stream.Write(first.data(), first.size());
    // Close has to deliver the 300 bytes by itself, as no Sync comes before the check. It must
    // also leave both stream and target usable, because the next 200 bytes go the same way and
    // have to land behind the first ones.
    EXPECT_TRUE(stream.Close());
    EXPECT_EQ(Contents(target), first);

    stream.Write(second.data(), second.size());
    stream.Sync();
    std::vector<unsigned char> both = first;
    both.insert(both.end(), second.begin(), second.end());
    EXPECT_EQ(Contents(target), both);
}

TEST_F(BigBufferedOutput, UnicodeTextSplitAcrossFlushesArrivesWhole)
{
    // Multi-byte characters straddle the buffer boundary at some point.
    // 10 bytes of UTF-8 per piece; 10 does not divide into the buffer's size
    // plus the odd leading byte, so pieces are cut at the boundary.
    const wxString piece(L"\u00e9\u20ac\U0001F600a");
    wxString text(wxS("x"));
    // Rounding down loses at most 9 bytes and the two extra pieces add 20, so with the leading x
    // the text is 12 to 21 bytes longer than the buffer. That guarantees one flush in the middle
    // of the text and another at the end.
    const size_t pieces = kBuffer / 10 + 2;
    text.reserve(1 + pieces * piece.length());
    for (size_t i = 0; i < pieces; ++i)
        text += piece;
    const wxScopedCharBuffer utf8 = text.utf8_str();
    ASSERT_GT(utf8.length(), kBuffer);

    wxString result;
    // This target decodes UTF-8 as it receives it, so a flush that ends inside a character leaves
    // it with an incomplete sequence, which it must hold until the next flush brings the rest.
    wxStringOutputStream target(&result, wxConvUTF8);
    {
        wxBigBufferedOutputStream stream(target);
        for (size_t offset = 0; offset < utf8.length(); offset += 4099)
            stream.Write(utf8.data() + offset, std::min<size_t>(4099, utf8.length() - offset));
    }
    EXPECT_EQ(result.length(), text.length());
    EXPECT_TRUE(result == text);
}

TEST_F(BigBufferedOutput, StreamsOneAfterAnotherShareOneBuffer)
{
    wxMemoryOutputStream firstTarget, secondTarget;
    const wxStreamBuffer* firstBuffer;
    {
        wxBigBufferedOutputStream stream(firstTarget);
        // The pointer is kept past the stream's life only to compare addresses. The pool still
        // owns the buffer then, so a match means reuse and not a new buffer that happens to lie at
        // the same place.
        firstBuffer = stream.GetOutputStreamBuffer();
        stream.Write("first", 5);
    }
    {
        wxBigBufferedOutputStream stream(secondTarget);
        // As the buffer is the same one, bytes left over from the first stream would turn up in
        // the second target. The content checks below rule that out.
        EXPECT_EQ(stream.GetOutputStreamBuffer(), firstBuffer);
        stream.Write("second", 6);
    }
    EXPECT_EQ(GetStreamBufferPoolSize(), 1u);
    EXPECT_EQ(Contents(firstTarget), std::vector<unsigned char>({'f', 'i', 'r', 's', 't'}));
    EXPECT_EQ(Contents(secondTarget), std::vector<unsigned char>({'s', 'e', 'c', 'o', 'n', 'd'}));
}

// Each round puts up to 100000 bytes into the inner stream and 1000 into the outer one. The inner
// data is about half a buffer, so the outer stream gets roughly a two-hundredth of one and has no
// reason to flush. That is why its target is still empty after the inner stream has gone.
TEST_F(BigBufferedOutput, NestedStreamsUseSeparateBuffers)
{
    const std::vector<unsigned char> outerData = Pattern(kBuffer + 777, 11);
    const std::vector<unsigned char> innerData = Pattern(kBuffer / 2 + 3, 12);
    const size_t innerPiece = 100000;
    const size_t outerPiece = 1000;
    wxMemoryOutputStream outerTarget, innerTarget;
    const wxStreamBuffer* outerBuffer;
    {
        wxBigBufferedOutputStream outer(outerTarget);
        outerBuffer = outer.GetOutputStreamBuffer();
        size_t outerWritten = 0;
        {
            wxBigBufferedOutputStream inner(innerTarget);
            EXPECT_NE(inner.GetOutputStreamBuffer(), outerBuffer);
            // Interleaved writes must not disturb each other's pending bytes.
            for (size_t offset = 0; offset < innerData.size(); offset += innerPiece) {
                inner.Write(innerData.data() + offset, std::min(innerPiece, innerData.size() - offset));
                outer.Write(outerData.data() + outerWritten, outerPiece);
                outerWritten += outerPiece;
            }
        }
        EXPECT_EQ(Contents(innerTarget), innerData);
        EXPECT_TRUE(outerTarget.GetLength() == 0);
        outer.Write(outerData.data() + outerWritten, outerData.size() - outerWritten);
    }
    EXPECT_EQ(Contents(outerTarget), outerData);

    EXPECT_EQ(GetStreamBufferPoolSize(), 2u);
    wxMemoryOutputStream laterTarget;
    wxBigBufferedOutputStream later(laterTarget);
    // Two buffers are now free in the pool, and the new stream has to take the outer stream's
    // former one instead of adding a third.
    EXPECT_EQ(later.GetOutputStreamBuffer(), outerBuffer);
}

// The stream made first dies first, so the free buffer is not the last one handed out. Choosing a
// buffer by the number of live streams would fail here: with only b alive that number is 1, the
// index of the buffer b still holds with "bb" pending.
TEST_F(BigBufferedOutput, StreamsDestroyedOutOfOrderNeverShareABuffer)
{
    wxMemoryOutputStream targetA, targetB, targetC;
    auto a = std::make_unique<wxBigBufferedOutputStream>(targetA);
    auto b = std::make_unique<wxBigBufferedOutputStream>(targetB);
    b->Write("bb", 2);
    a.reset();
    wxBigBufferedOutputStream c(targetC);
    EXPECT_NE(c.GetOutputStreamBuffer(), b->GetOutputStreamBuffer());
    c.Write("ccc", 3);
    b->Write("BB", 2);
    b.reset();
    c.Sync();
    EXPECT_EQ(Contents(targetB), std::vector<unsigned char>({'b', 'b', 'B', 'B'}));
    EXPECT_EQ(Contents(targetC), std::vector<unsigned char>({'c', 'c', 'c'}));
    // Still 2 while c is alive, so c took over the buffer that a gave back.
    EXPECT_EQ(GetStreamBufferPoolSize(), 2u);
}

TEST_F(BigBufferedOutput, ReleasingThePoolWaitsUntilNoStreamIsAlive)
{
    wxMemoryOutputStream target;
    {
        wxBigBufferedOutputStream stream(target);
        stream.Write("abc", 3);
        // With a stream alive the call does nothing, and it is not remembered either: after the
        // stream's end the pool still holds 1 buffer until the call is made again.
        ReleaseStreamBufferPool();
        EXPECT_EQ(GetStreamBufferPoolSize(), 1u);
        // The buffer is still there to take more.
        stream.Write("def", 3);
    }
    EXPECT_EQ(Contents(target), std::vector<unsigned char>({'a', 'b', 'c', 'd', 'e', 'f'}));
    EXPECT_EQ(GetStreamBufferPoolSize(), 1u);
    ReleaseStreamBufferPool();
    EXPECT_EQ(GetStreamBufferPoolSize(), 0u);

    // A stream made after the release gets a fresh buffer.
    wxMemoryOutputStream again;
    {
        wxBigBufferedOutputStream stream(again);
        stream.Write("x", 1);
    }
    EXPECT_EQ(Contents(again), std::vector<unsigned char>({'x'}));
}

TEST_F(BigBufferedOutput, PooledBufferIsRebound)
{
    wxMemoryOutputStream first, second;
    wxBigStreamBuffer* buffer = GetPooledStreamBuffer(&first, 0);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->GetBufferSize(), kBuffer);
    buffer->Write("abc", 3);
    EXPECT_EQ(buffer->GetIntPosition(), 3u);

    // Asking for the same index with another stream returns the same buffer, now bound to that
    // stream and with its position back at 0, so the three bytes written before no longer count as
    // pending. A negative index yields null and adds nothing to the pool.
    EXPECT_EQ(GetPooledStreamBuffer(&second, 0), buffer);
    EXPECT_EQ(buffer->GetStream(), &second);
    EXPECT_EQ(buffer->GetIntPosition(), 0u);
    EXPECT_EQ(buffer->GetBufferSize(), kBuffer);
    EXPECT_EQ(GetPooledStreamBuffer(&second, -1), nullptr);
    EXPECT_EQ(GetStreamBufferPoolSize(), 1u);
}

TEST_F(BigBufferedOutput, ARefusingTargetIsReportedAsAnError)
{
    RecordingOutputStream target;
    target.refuse = true;
    {
        wxBigBufferedOutputStream stream(target);
        stream.Write("pending", 7);
        EXPECT_TRUE(stream.IsOk()); // still only in the buffer
        EXPECT_FALSE(stream.Close());
        EXPECT_EQ(stream.GetLastError(), wxSTREAM_WRITE_ERROR);
    }
    {
        // One byte more than fits forces a flush inside Write, so the error shows without Sync or
        // Close. LastWrite stays below the requested size because the buffer could not be emptied
        // to take the rest.
        const std::vector<unsigned char> data = Pattern(kBuffer + 1, 4);
        wxBigBufferedOutputStream stream(target);
        stream.Write(data.data(), data.size());
        EXPECT_EQ(stream.GetLastError(), wxSTREAM_WRITE_ERROR);
        EXPECT_LT(stream.LastWrite(), data.size());
    }
    EXPECT_TRUE(target.bytes.empty());
}
