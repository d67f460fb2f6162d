/*
 * Checks the MD5 functions against known digests and against themselves with the input cut up in
 * different ways. DigestInPieces runs the required order of calls, one Init, any number of Updates
 * and one Final, and Hex turns the result into text to compare.
 */
#include "richtextutils/MD5Digest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The high half of each byte comes first, so 0xd4 becomes "d4", as digests are usually written.
std::string Hex(const unsigned char digest[16])
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        text += kDigits[digest[i] >> 4];
        text += kDigits[digest[i] & 0xF];
    }
    return text;
}

// The piece length must not be 0, or the loop would never advance. The last piece is shorter: 200
// bytes in pieces of 63 go in as 63, 63, 63 and 11. An empty message makes no Update call at all.
std::string DigestInPieces(const std::string& message, size_t pieceLength)
{
    MD5Context context;
    MD5Init(&context);
    const auto* bytes = reinterpret_cast<const unsigned char*>(message.data());
    for (size_t at = 0; at < message.size(); at += pieceLength)
        MD5Update(&context, bytes + at, std::min(pieceLength, message.size() - at));
    unsigned char digest[16];
    MD5Final(digest, &context);
    return Hex(digest);
}

// The test suite of RFC 1321, appendix A.5.
const struct
{
    const char* message;
    const char* digest;
} kSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(MD5DigestTest, GivesTheDigestsOfTheStandardTestSuite)
{
    // No message is as long as 1000 bytes, so each goes in with a single Update.
    for (const auto& entry : kSuite)
        EXPECT_EQ(DigestInPieces(entry.message, 1000), entry.digest) << '"' << entry.message << '"';
}

TEST(MD5DigestTest, PiecesSplitAnywhereGiveTheSameDigest)
{
    // Lengths around the 56- and 64-byte edges of padding and blocks, fed in pieces that straddle them.
    for (size_t length : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 200u}) {
        std::string message;
        for (size_t i = 0; i < length; ++i)
            message += static_cast<char>('a' + i % 26);
        const std::string whole = DigestInPieces(message, message.size() + 1);
        for (size_t piece : {1u, 3u, 7u, 63u, 64u, 65u})
            EXPECT_EQ(DigestInPieces(message, piece), whole) << length << " in pieces of " << piece;
    }
    // Entry 6 has 80 characters: six pieces of 13 and one of 2.
    EXPECT_EQ(DigestInPieces(kSuite[6].message, 13), kSuite[6].digest);
}

TEST(MD5DigestTest, EmptyUpdatesChangeNothingAndFinalWipesTheContext)
{
    MD5Context context;
    MD5Init(&context);
    // A null pointer is accepted as long as the length is 0.
    MD5Update(&context, nullptr, 0);
    MD5Update(&context, reinterpret_cast<const unsigned char*>("abc"), 3);
    MD5Update(&context, nullptr, 0);
    unsigned char digest[16];
    MD5Final(digest, &context);
    EXPECT_EQ(Hex(digest), "900150983cd24fb0d6963f7d28e17f72");

    const auto* bytes = reinterpret_cast<const unsigned char*>(&context);
    // Nothing of the message may stay in memory, so the context needs a new Init before it can be
    // used again.
    for (size_t i = 0; i < sizeof(context); ++i)
        ASSERT_EQ(bytes[i], 0) << "byte " << i;
}

} // namespace
