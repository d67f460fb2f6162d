/*
 * Checks how ReadDataString reads a string stored as a 32-bit byte count followed by that many
 * bytes. Rows of raw bytes go through a wxDataInputStream twice, once over a seekable memory
 * stream and once over a stream that cannot seek, because both paths must agree. Good input is
 * judged by the text and by where the reader stands afterwards, damaged input by the false answer,
 * the emptied text and the failed stream.
 */
#include "foundation/TextFiles.h"
#include "support/TestSupport.h"
#include "tests/foundation/StreamTestSupport.h"

#include <gtest/gtest.h>
#include <wx/mstream.h>

using quobe::test::Ascii;
using quobe::test::NonSeekableInputStream;
using quobe::test::operator+;
using Bytes = std::vector<unsigned char>;

namespace {

struct Case
{
    const char* name;
    Bytes data;
    bool asUtf8;
    bool ok;
    wxString text;
};

// Every good case is followed by a marker that must still read correctly, which
// shows that exactly the counted bytes were consumed.
const Bytes kMarker = {0x78, 0x56, 0x34, 0x12};

} // namespace

TEST(DataString, ReadsCountedStrings)
{
    const Case cases[] = {
        {"utf-8", Bytes{6, 0, 0, 0} + Ascii("h\xC3\xA9llo"), true, true, wxString::FromUTF8("h\xC3\xA9llo")},
        {"empty", Bytes{0, 0, 0, 0}, true, true, ""},
        {"empty latin-1", Bytes{0, 0, 0, 0}, false, true, ""},
        {"latin-1 bytes", Bytes{3, 0, 0, 0, 0xE9, 0x41, 0xFF}, false, true,
         wxString::FromUTF8("\xC3\xA9"
                            "A\xC3\xBF")},
        {"latin-1 stops at a zero byte", Bytes{5, 0, 0, 0, 'A', 0, 'B', 'C', 'D'}, false, true, "A"},
        {"invalid utf-8 gives nothing", Bytes{2, 0, 0, 0, 0xFF, 0xFE}, true, true, ""},
        {"utf-8 keeps a zero byte", Bytes{3, 0, 0, 0, 'a', 0, 'b'}, true, true, wxString("a\0b", 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes all = c.data + kMarker;
        for (bool seekable : {true, false}) {
            SCOPED_TRACE(seekable ? "seekable" : "non-seekable");
            wxMemoryInputStream memory(all.data(), all.size());
            NonSeekableInputStream pipe(all);
            // The cast gives the conditional one common type, a reference to wxInputStream, so it
            // picks a stream without copying it.
            wxDataInputStream reader(seekable ? static_cast<wxInputStream&>(memory) : pipe);
            // The old content must be replaced even when the result is empty; starting from an
            // empty string would hide a call that never touched it.
            wxString text = "previous";
            EXPECT_EQ(ReadDataString(reader, c.asUtf8, text), c.ok);
            EXPECT_EQ(text, c.text);
            // The marker bytes 78 56 34 12 read in little-endian order give 0x12345678. One byte
            // too few or too many taken before them changes this number, also after invalid UTF-8.
            EXPECT_EQ(reader.Read32(), 0x12345678u);
        }
    }
}

TEST(DataString, DamagedCountsAnswerFalseWithoutReadingOn)
{
    const Case cases[] = {
        {"huge count in a short stream", Bytes{0xFF, 0xFF, 0xFF, 0xFF} + Bytes(16, 'x'), true, false, ""},
        {"huge count, latin-1", Bytes{0xFF, 0xFF, 0xFF, 0xFF} + Bytes(16, 'x'), false, false, ""},
        {"count beyond the data", Bytes{10, 0, 0, 0, 'a', 'b', 'c'}, true, false, ""},
        {"count cut short", Bytes{3, 0}, true, false, ""},
        {"nothing", Bytes{}, false, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool seekable : {true, false}) {
            SCOPED_TRACE(seekable ? "seekable" : "non-seekable");
            wxMemoryInputStream memory(c.data.data(), c.data.size());
            NonSeekableInputStream pipe(c.data);
            wxInputStream& stream = seekable ? static_cast<wxInputStream&>(memory) : pipe;
            wxDataInputStream reader(stream);
            wxString text = "previous";
            EXPECT_FALSE(ReadDataString(reader, c.asUtf8, text));
            EXPECT_EQ(text, "");
            EXPECT_FALSE(stream.IsOk());
            // The form that returns the string is called on the stream that has already failed and
            // must give an empty string as well.
            EXPECT_EQ(ReadDataString(reader, c.asUtf8), "");
            if (!seekable) {
                // A count of 0xFFFFFFFF announces about 4 GiB where 16 bytes follow. No single
                // read may ask for more than 65536 bytes, so a damaged count cannot turn into one
                // huge request.
                EXPECT_LE(pipe.LargestRead(), 64u * 1024u);
            }
        }
    }
}

TEST(DataString, FollowsTheReadersByteOrderAndConverter)
{
    // In big-endian order the count is 2; in little-endian order the same bytes would mean
    // 33554432, far beyond the data.
    const Bytes data = Bytes{0, 0, 0, 2, 0xE9, 0x41};
    wxMemoryInputStream stream(data.data(), data.size());
    // The bytes E9 41 are not valid UTF-8, so the expected text can come out only if the reader's
    // own converter is used although the call asks for UTF-8.
    wxDataInputStream reader(stream, wxConvISO8859_1);
    reader.BigEndianOrdered(true);
    EXPECT_EQ(ReadDataString(reader, true), wxString::FromUTF8("\xC3\xA9"
                                                               "A"));
}
