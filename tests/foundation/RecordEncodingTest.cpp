/*
 * Tests the byte encoding of stored records, in two groups. The ExtendedDouble tests turn doubles
 * into ten-byte numbers and back, and compare with bytes written out by hand, so a mistake made
 * alike in both directions still shows. The RecordPrimitives tests work on integers and counted
 * strings, mostly from bytes that the helpers in RecordBytes.h assemble. They hold the readers to
 * one rule: too few bytes make a read return false, while a string whose bytes are all there but
 * are not usable text returns true, comes out empty and leaves the stream at the next value.
 */
#include "foundation/RecordEncoding.h"

#include "RecordBytes.h"

#include "foundation/wxBytesInputStream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>

#include <wx/mstream.h>

using namespace quobe::test;

namespace {

Bytes Encoded(double value)
{
    Bytes bytes(10);
    EncodeExtendedDouble(value, bytes.data());
    return bytes;
}

struct ExtendedCase
{
    const char* label;
    double value;
    Bytes bytes;
};

// This is 2 to the power -1074. The wider exponent range of the extended format holds it as an
// ordinary normalised number: 16383 - 1074 = 15309, or 0x3BCD, with only the integer bit set in
// the significand.
const double kDenormMin = std::numeric_limits<double>::denorm_min();

// The bytes are worked out by hand from the 80-bit layout: sign and 15-bit
// exponent biased by 16383, then the 64-bit significand with its integer bit.
const ExtendedCase kExtendedCases[] = {
    {"one", 1.0, {0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 0}},
    {"minus two", -2.0, {0xC0, 0x00, 0x80, 0, 0, 0, 0, 0, 0, 0}},
    {"zero", 0.0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"three quarters", 0.75, {0x3F, 0xFE, 0xC0, 0, 0, 0, 0, 0, 0, 0}},
    {"largest double", DBL_MAX, {0x43, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF8, 0x00}},
    {"smallest normal", DBL_MIN, {0x3C, 0x01, 0x80, 0, 0, 0, 0, 0, 0, 0}},
    {"smallest denormal", kDenormMin, {0x3B, 0xCD, 0x80, 0, 0, 0, 0, 0, 0, 0}},
    {"largest denormal", DBL_MIN - kDenormMin, {0x3C, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xF0, 0x00}},
    {"one tenth", 0.1, {0x3F, 0xFB, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xD0, 0x00}},
    {"minus a million", -1e6, {0xC0, 0x12, 0xF4, 0x24, 0, 0, 0, 0, 0, 0}},
};

TEST(ExtendedDouble, EncodesAndDecodesExactly)
{
    for (const auto& c : kExtendedCases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Encoded(c.value), c.bytes);
        const double decoded = DecodeExtendedDouble(c.bytes.data());
        EXPECT_EQ(decoded, c.value);
        // Zero and minus zero compare equal, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(decoded), std::signbit(c.value));
    }
}

TEST(ExtendedDouble, NegativeZeroIsWrittenAsPlainZero)
{
    // The encoder drops the sign of zero, though the decoder keeps one it finds in the bytes, as
    // the first case of DecodesValuesNoDoubleProduces shows.
    EXPECT_EQ(Encoded(-0.0), Bytes(10, 0));
}

TEST(ExtendedDouble, InfinitiesAndNotANumberKeepOnlyTheirSign)
{
    // Only the infinities keep their sign, in the top bit: 7F becomes FF. Not-a-number of either
    // sign is written with the bytes of plus infinity, so the two cannot be told apart once
    // stored. The significand is all zero, integer bit included.
    const double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(Encoded(infinity), (Bytes{0x7F, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Encoded(-infinity), (Bytes{0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Encoded(std::nan("")), (Bytes{0x7F, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(Encoded(-std::nan("")), (Bytes{0x7F, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0}));
}

// Bytes and the double they must decode to. The cases run one way only, since encoding the result
// would not give the same bytes back.
struct DecodeCase
{
    const char* label;
    Bytes bytes;
    double expected;
};

TEST(ExtendedDouble, DecodesValuesNoDoubleProduces)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // Values too large for a double become infinity and values too small become zero. Exponent
    // 0x3BCB is 16383 - 1076, a quarter of the smallest denormal, hence 0. In "low half only" the
    // integer bit is clear and the one set bit is bit 31, worth 2 to the power 31 - 63 = -32, so
    // the decoder must not take the integer bit for granted.
    const DecodeCase cases[] = {
        {"negative zero", {0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0}, -0.0},
        {"not-a-number pattern", {0x7F, 0xFF, 0xC0, 0, 0, 0, 0, 0, 0, 0}, infinity},
        {"negative not-a-number pattern", {0xFF, 0xFF, 0xC0, 0, 0, 0, 0, 0, 0, 1}, -infinity},
        {"beyond the double range", {0x7F, 0xFE, 0x80, 0, 0, 0, 0, 0, 0, 0}, infinity},
        {"far below the double range", {0x00, 0x01, 0x80, 0, 0, 0, 0, 0, 0, 0}, 0.0},
        {"extended denormal", {0x00, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 1}, 0.0},
        {"a quarter of the smallest denormal", {0x3B, 0xCB, 0x80, 0, 0, 0, 0, 0, 0, 0}, 0.0},
        {"low half only", {0x3F, 0xFF, 0, 0, 0, 0, 0x80, 0, 0, 0}, std::ldexp(1.0, -32)},
        {"more precision than a double", {0x3F, 0xFF, 0x80, 0, 0, 0, 0, 0, 0, 1}, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const double decoded = DecodeExtendedDouble(c.bytes.data());
        EXPECT_EQ(decoded, c.expected);
        EXPECT_EQ(std::signbit(decoded), std::signbit(c.expected));
    }
}

TEST(ExtendedDouble, EveryBinaryExponentRoundTrips)
{
    for (int exponent = -1074; exponent <= 1023; ++exponent) {
        for (double significand : {1.0, 1.5, 1.9999999999999998}) {
            // Below an exponent of -1022 ldexp rounds to the bits a denormal has left: 1.5 at
            // -1074 becomes 2 to the power -1073. The round trip is judged against that rounded
            // value.
            const double value = std::ldexp(significand, exponent);
            if (value == 0 || std::isinf(value))
                continue;
            const Bytes bytes = Encoded(-value);
            ASSERT_EQ(DecodeExtendedDouble(bytes.data()), -value) << exponent;
        }
    }
}

TEST(RecordPrimitives, ShortReadsFailEvenWhenTheStreamStaysUsable)
{
    ByteReader reader(Bytes{1, 2, 3});
    wxUint32 value = 0;
    EXPECT_FALSE(ReadRecordUInt32(reader.DataStream(), value));

    // Exactly enough bytes must count as a success even though nothing follows. The low byte comes
    // first, so 1, 2, 3, 4 gives 0x04030201, and the one-byte read after it has nothing left and
    // fails.
    ByteReader exact(Bytes{1, 2, 3, 4});
    EXPECT_TRUE(ReadRecordUInt32(exact.DataStream(), value));
    EXPECT_EQ(value, 0x04030201u);
    wxUint8 byte = 0;
    EXPECT_FALSE(ReadRecordUInt8(exact.DataStream(), byte));
}

TEST(RecordPrimitives, StringCountsBeyondTheDataFail)
{
    // The counts promise more than the 4 or 3 bytes that follow. The last two have the top bit set
    // and would be negative as signed 32-bit numbers.
    const Bytes cases[] = {
        U32(5) + Ascii("abcd"),
        U32(0xFFFFFFFF) + Ascii("abc"),
        U32(0x80000000) + Ascii("abc"),
    };
    for (const auto& bytes : cases) {
        wxString text;
        ByteReader seekable(bytes);
        EXPECT_FALSE(ReadRecordString(seekable.DataStream(), text));

        // This stream gives no length to compare the count with, so the shortage has to come out
        // in the reading.
        UnseekableInputStream stream(bytes);
        wxDataInputStream dataStream(stream);
        EXPECT_FALSE(ReadRecordString(dataStream, text));
    }
}

TEST(RecordPrimitives, LongValuesArriveWholeFromUnseekableStreams)
{
    const std::string text(200000, 'q');
    UnseekableInputStream stream(Str(text));
    wxDataInputStream dataStream(stream);
    wxString read;
    ASSERT_TRUE(ReadRecordString(dataStream, read));
    EXPECT_EQ(read.length(), text.size());
}

TEST(RecordPrimitives, InvalidUtf8ReadsAsEmptyButConsumesTheBytes)
{
    // C3 announces a second byte in the range 80 to BF, which 28 is not. All three bytes must be
    // taken all the same, or "ok" would be read from the wrong place.
    ByteReader reader(Str("\xC3\x28\xFF") + Str("ok"));
    wxString text = "before";
    ASSERT_TRUE(ReadRecordString(reader.DataStream(), text));
    EXPECT_TRUE(text.empty());
    ASSERT_TRUE(ReadRecordString(reader.DataStream(), text));
    EXPECT_EQ(text, "ok");
}

// Strings are decoded without the toolkit's converter where that is faster; the
// text must come out exactly as the converter gives it, or empty where it
// rejects the bytes or gives what it would refuse to write (a surrogate, a
// value past U+10FFFF), for every sequence and at either length.
TEST(RecordPrimitives, StringsDecodeAsTheToolkitConverterDoes)
{
    std::vector<std::string> sequences = {"plain",
                                          "\xC3\xA9t\xC3\xA9",
                                          "\xE2\x80\x9Cquoted\xE2\x80\x9D",
                                          "\xF0\x9F\x98\x80",
                                          "\xEF\xBF\xBE",
                                          "\xEF\xBF\xBF",
                                          "\xF4\x8F\xBF\xBF",
                                          "\xEF\xB7\x90",
                                          "\xED\x9F\xBF",
                                          "\xED\xA0\x80",
                                          "\xF4\x90\x80\x80",
                                          "\xC0\x80",
                                          "\xE0\x9F\xBF",
                                          "\xF0\x8F\xBF\xBF",
                                          "\xC3",
                                          "\xE2\x80",
                                          "\xF8\x88\x80\x80\x80",
                                          std::string("a\0b", 3),
                                          "\x80",
                                          "\xBF\xC3\xA9"};
    for (int lead = 0xC0; lead <= 0xFF; ++lead)
        for (int next = 0; next <= 0xFF; ++next)
            sequences.push_back({char(lead), char(next)});
    // Second bytes run one step past either end of 80 to BF, the range of continuation bytes, and
    // third bytes sit on its edges. This takes in the leads whose second byte has narrower limits:
    // E0, ED, F0 and F4.
    for (int lead = 0xE0; lead <= 0xF7; ++lead)
        for (int second = 0x7F; second <= 0xC0; ++second)
            for (int third : {0x7F, 0x80, 0xBF, 0xC0})
                sequences.push_back(lead < 0xF0 ? std::string{char(lead), char(second), char(third)}
                                                : std::string{char(lead), char(second), char(third), '\x80'});
    const std::string longPrefix(300, 'x');
    for (const std::string& sequence : sequences) {
        // The short text encloses the sequence; the long one has it at the very end, so that an
        // unfinished sequence runs out of bytes instead of meeting another character.
        for (const std::string& text : {"a" + sequence + "b", longPrefix + sequence}) {
            ByteReader reader(Str(text));
            wxString read = "before";
            ASSERT_TRUE(ReadRecordString(reader.DataStream(), read));
            // A wxString built from bytes the converter rejects is empty, which is then the
            // expected result.
            wxString expected(text.data(), wxConvUTF8, text.size());
            if (std::any_of(expected.begin(), expected.end(), [](wxUniChar c) {
                    return (c >= 0xD800 && c <= 0xDFFF) || c.GetValue() > 0x10FFFF;
                }))
                expected.clear();
            ASSERT_TRUE(read == expected)
                << testing::PrintToString(Ascii(sequence)) << " at length " << text.size();
        }
    }
}

// Found by fuzzing: text the toolkit decodes but will not encode (a surrogate,
// a value past U+10FFFF) asserted and failed when written again, leaving a
// record without its value.
TEST(RecordPrimitives, TextThatCouldNotBeWrittenAgainReadsAsEmpty)
{
    // The first two hold the surrogates D800 and DC00, and F4 AD 9E A1 works out as 0x12D7A1,
    // above 0x10FFFF. The last case needs its explicit length of 8 because it holds zero bytes.
    const std::string cases[] = {
        std::string("a\xED\xA0\x80"),
        std::string("\xED\xB0\x80") + std::string(300, 'x'),
        std::string("\x01\0\xF4\xAD\x9E\xA1\0p", 8),
    };
    for (const std::string& bytes : cases) {
        ByteReader reader(Str(bytes) + Str("next"));
        wxString text = "before";
        ASSERT_TRUE(ReadRecordString(reader.DataStream(), text));
        EXPECT_TRUE(text.empty()) << testing::PrintToString(Ascii(bytes));
        ASSERT_TRUE(ReadRecordString(reader.DataStream(), text));
        EXPECT_EQ(text, "next");
    }
}

// Room for long texts is kept from string to string for speed, but a text of more than a few pages
// gives its room back as soon as it is read, whether it is ASCII, other UTF-8 or refused.
TEST(RecordPrimitives, OnlyRoomForAFewPagesIsKeptAfterALongText)
{
    const std::string pages(10000, 'p');
    std::string accented;
    for (int i = 0; i < 50000; ++i)
        accented += "\xC3\xA9";
    // Bytes and characters differ: 50000 accented letters take 100000 bytes, and the unfinished C3
    // at the end of the refused text empties the whole of it, the 200000 letters before it
    // included.
    const struct
    {
        const char* what;
        std::string bytes;
        size_t characters;
    } longTexts[] = {
        {"ASCII", std::string(300000, 'a'), 300000},
        {"accented", accented, 50000},
        {"refused", std::string(200000, 'a') + "\xC3", 0},
    };
    for (const auto& c : longTexts) {
        SCOPED_TRACE(c.what);
        ByteReader reader(Str(pages) + Str(c.bytes) + Str(pages));
        wxString text;
        ASSERT_TRUE(ReadRecordString(reader.DataStream(), text));
        EXPECT_EQ(pages.size(), text.length());
        EXPECT_GE(GetKeptLongTextRoom(), pages.size()) << "kept for the next text";
        ASSERT_TRUE(ReadRecordString(reader.DataStream(), text));
        EXPECT_EQ(c.characters, text.length());
        EXPECT_LE(GetKeptLongTextRoom(), 64u * 1024u) << "given back";
        // A shorter text read again shows that decoding still works once the room has been given
        // back.
        ASSERT_TRUE(ReadRecordString(reader.DataStream(), text));
        EXPECT_EQ(wxString(pages), text);
    }
}

TEST(RecordPrimitives, StringsAreUtf8WithoutTerminator)
{
    // The count is of bytes, not characters: three letters, two of them accented, give 5. An empty
    // string is just a count of zero.
    const Bytes bytes = Written([](wxOutputStream&, wxDataOutputStream& data) {
        WriteRecordString(data, wxString::FromUTF8("\xC3\xA9t\xC3\xA9"));
        WriteRecordString(data, wxString());
    });
    EXPECT_EQ(bytes, Str("\xC3\xA9t\xC3\xA9") + U32(0));
}

// Bytes in memory are read where they lie rather than through the stream's Read: every value,
// the place reached, the count of the last read and the stream's error must be those of the
// toolkit's memory stream, for whole data, data cut short and either byte order.
TEST(RecordPrimitives, BytesReadInPlaceMatchTheMemoryStream)
{
    const std::string longText(300, 'z');
    // The first case fits the readers in their order: string, 64-bit number, byte, string, then
    // the long string as the next round begins. Others break off early or do not fit: in the last
    // one the 64-bit reader takes the count and text of the second string and two bytes of the
    // number after it.
    const Bytes cases[] = {
        Str("name") + I64(-5) + Bytes{1} + Str("\xC3\xA9t\xC3\xA9") + Str(longText),
        Str("cut") + Bytes{0, 0},
        U32(10) + Ascii("short"),
        U32(300) + Ascii(longText.substr(0, 200)),
        Bytes{7},
        Bytes{},
        Str("") + Str("\xC3\x28") + I64(1),
    };
    for (const Bytes& bytes : cases) {
        for (bool bigEndian : {false, true}) {
            SCOPED_TRACE(testing::PrintToString(bytes.size()) + (bigEndian ? " big-endian" : ""));
            wxMemoryInputStream memory(bytes.data(), bytes.size());
            wxBytesInputStream inPlace(bytes.data(), bytes.size());
            wxDataInputStream fromMemory(memory);
            wxDataInputStream fromBytes(inPlace);
            // The bytes are built low byte first, so in the big-endian round the count 4 of "name"
            // is read as 0x04000000 and the string fails for lack of data.
            fromMemory.BigEndianOrdered(bigEndian);
            fromBytes.BigEndianOrdered(bigEndian);
            // The same readers in turn over both streams, until both fail.
            for (int step = 0; step < 16; ++step) {
                const int reader = step % 4;
                bool readMemory = false;
                bool readBytes = false;
                if (reader == 0) {
                    wxString a = "before";
                    wxString b = "before";
                    readMemory = ReadRecordString(fromMemory, a);
                    readBytes = ReadRecordString(fromBytes, b);
                    EXPECT_TRUE(a == b) << step;
                } else if (reader == 1) {
                    wxInt64 a = 3;
                    wxInt64 b = 3;
                    readMemory = ReadRecordInt64(fromMemory, a);
                    readBytes = ReadRecordInt64(fromBytes, b);
                    EXPECT_EQ(a, b) << step;
                } else if (reader == 2) {
                    wxUint8 a = 3;
                    wxUint8 b = 3;
                    readMemory = ReadRecordUInt8(fromMemory, a);
                    readBytes = ReadRecordUInt8(fromBytes, b);
                    EXPECT_EQ(a, b) << step;
                } else {
                    // The bytes where they lie, made into text; where they cannot be had so, read
                    // as before.
                    wxString a = "before";
                    wxString b = "before";
                    readMemory = ReadRecordString(fromMemory, a);
                    // Here bytes is a pointer to the string's data and hides the vector of the
                    // outer loop. When none can be had, the ordinary reader runs on the same
                    // stream, and the checks below judge the place and error that both attempts
                    // leave together.
                    const char* bytes = nullptr;
                    size_t count = 0;
                    if (ReadRecordStringBytes(fromBytes, bytes, count)) {
                        DecodeRecordStringBytes(fromBytes, bytes, count, b);
                        readBytes = true;
                    } else {
                        readBytes = ReadRecordString(fromBytes, b);
                    }
                    EXPECT_TRUE(a == b) << step;
                }
                EXPECT_EQ(readMemory, readBytes) << step;
                EXPECT_EQ(memory.TellI(), inPlace.TellI()) << step;
                EXPECT_EQ(memory.LastRead(), inPlace.LastRead()) << step;
                EXPECT_EQ(memory.GetLastError(), inPlace.GetLastError()) << step;
            }
        }
    }
}

} // namespace
