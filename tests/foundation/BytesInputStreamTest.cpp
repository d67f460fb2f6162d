/*
 * The same script of steps is run on two streams over the same bytes, the toolkit's memory stream
 * and wxBytesInputStream, and everything each stream reports after every step is compared. No
 * expected values are written down: the memory stream is the reference. Position and error state
 * carry over from step to step, so the order within a script matters and each script gets fresh
 * streams.
 */
#include "foundation/wxBytesInputStream.h"

#include <gtest/gtest.h>
#include <wx/datstrm.h>
#include <wx/mstream.h>

#include <string>
#include <vector>

namespace {

// One step on a stream; what the stream says after it.
struct Step
{
    // The kind decides what amount means: a byte count for Read, an offset for Seek, a character
    // code for Unget. Peek and ReadData32 ignore it, and only Seek looks at mode.
    enum Kind { Read, Seek, Peek, Unget, ReadData32 } kind;
    long long amount = 0;
    wxSeekMode mode = wxFromStart;
};

// Fields that a step does not set keep their defaults, so they compare equal on both sides and
// whole records can be compared whatever the step was.
struct Seen
{
    std::string bytes;
    size_t lastRead = 0;
    wxStreamError error = wxSTREAM_NO_ERROR;
    wxFileOffset tell = 0;
    wxFileOffset seekAnswer = 0;
    bool eof = false;
    bool canRead = false;
    wxUint32 value = 0;

    bool operator==(const Seen& other) const
    {
        return bytes == other.bytes && lastRead == other.lastRead && error == other.error &&
               tell == other.tell && seekAnswer == other.seekAnswer && eof == other.eof &&
               canRead == other.canRead && value == other.value;
    }
};

// GoogleTest uses this to print a mismatch in readable form instead of as raw bytes.
std::ostream& operator<<(std::ostream& out, const Seen& seen)
{
    return out << "bytes \"" << seen.bytes << "\", last read " << seen.lastRead << ", error " << seen.error
               << ", tell " << seen.tell << ", seek " << seen.seekAnswer << ", eof " << seen.eof
               << ", can read " << seen.canRead << ", value " << seen.value;
}

std::vector<Seen> Answers(wxInputStream& stream, const std::vector<Step>& steps)
{
    wxDataInputStream data(stream);
    // Fixes the byte order, so "abcd" reads as 0x61626364 on any machine.
    data.BigEndianOrdered(true);
    std::vector<Seen> seen;
    for (const Step& step : steps) {
        Seen now;
        switch (step.kind) {
        case Step::Read: {
            std::string buffer(static_cast<size_t>(step.amount), '\0');
            stream.Read(&buffer[0], buffer.size());
            // Cut to what really arrived: a read of 64 from ten bytes yields a string of 10,
            // without the zero filling behind it.
            now.bytes = buffer.substr(0, stream.LastRead());
            break;
        }
        case Step::Seek:
            now.seekAnswer = stream.SeekI(step.amount, step.mode);
            break;
        case Step::Peek:
            now.bytes = std::string(1, stream.Peek());
            break;
        case Step::Unget:
            stream.Ungetch(static_cast<char>(step.amount));
            break;
        case Step::ReadData32:
            now.value = data.Read32();
            break;
        }
        now.lastRead = stream.LastRead();
        now.error = stream.GetLastError();
        now.tell = stream.TellI();
        now.eof = stream.Eof();
        now.canRead = stream.CanRead();
        seen.push_back(now);
    }
    return seen;
}

} // namespace

// Decoding reads stored forms through this stream and judges them by its end state (error and
// position), so every answer has to be the toolkit memory stream's own.
TEST(BytesInputStreamTest, EveryStepAnswersAsTheMemoryStream)
{
    const std::string text = "abcdefghij";
    // All scripts run over the ten bytes of text. In the second, the reads of 8, 5 and 5 find 8, 2
    // and 0 bytes. In the last, two 32-bit numbers use up eight bytes, the third finds only "ij",
    // and the fourth starts at the end.
    const struct
    {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"reads within and up to the end", {{Step::Read, 3}, {Step::Read, 7}, {Step::Read, 1}}},
        {"a read across the end, then one past it", {{Step::Read, 8}, {Step::Read, 5}, {Step::Read, 5}}},
        {"one read larger than everything", {{Step::Read, 64}, {Step::Read, 1}}},
        {"empty reads", {{Step::Read, 0}, {Step::Read, 10}, {Step::Read, 0}}},
        {"seeks from each end and outside the bytes",
         {{Step::Seek, 4}, {Step::Read, 2}, {Step::Seek, -3, wxFromCurrent}, {Step::Read, 1},
          {Step::Seek, -2, wxFromEnd}, {Step::Read, 4}, {Step::Seek, 11}, {Step::Seek, -1},
          {Step::Seek, 10}, {Step::Read, 1}, {Step::Seek, 0}, {Step::Read, 2}}},
        {"peek and a byte put back",
         {{Step::Peek}, {Step::Read, 2}, {Step::Unget, 'Z'}, {Step::Peek}, {Step::Read, 3}, {Step::Read, 5},
          {Step::Peek}}},
        {"numbers, the last one cut short",
         {{Step::ReadData32}, {Step::ReadData32}, {Step::ReadData32}, {Step::ReadData32}}},
    };
    for (const auto& c : cases) {
        wxMemoryInputStream memory(text.data(), text.size());
        wxBytesInputStream bytes(text.data(), text.size());
        EXPECT_EQ(Answers(bytes, c.steps), Answers(memory, c.steps)) << c.name;
    }
}

TEST(BytesInputStreamTest, NoBytesIsAnEmptyStream)
{
    const std::vector<Step> steps = {{Step::Read, 4}, {Step::Seek, 0}, {Step::Seek, 1}};
    const char none = 0;
    wxMemoryInputStream memory(&none, 0);
    wxBytesInputStream bytes(&none, 0);
    // A null pointer makes the stream empty whatever length comes with it, so the 5 here must not
    // lead to a read.
    wxBytesInputStream null(nullptr, 5);
    EXPECT_EQ(Answers(bytes, steps), Answers(memory, steps));
    EXPECT_EQ(Answers(null, steps), Answers(bytes, steps));
    EXPECT_EQ(bytes.GetLength(), 0);
    EXPECT_TRUE(bytes.IsSeekable());
}
