/*
 * Computes MD5 digests incrementally. A context carries the running state, the message length in
 * bits and up to 63 bytes still waiting for a full 64-byte block. Initialising comes first, then
 * any number of updates, then the final call, which pads by feeding the message's tail through the
 * same update function. The byte order is spelled out by hand, so the result does not depend on
 * the processor.
 */
#include "richtextutils/MD5Digest.h"

#include <cstring>

namespace {

// The bit count must lie between 1 and 31, since a shift by 32 is undefined. The shift table stays
// within 4 to 23.
inline uint32_t RotateLeft(uint32_t value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}

// The lowest byte comes first: 78 56 34 12 (hexadecimal) reads as 0x12345678. The casts come
// before the shifts so that a high last byte does not reach the sign bit of an int.
inline uint32_t ReadLittleEndian(const unsigned char* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

inline void WriteLittleEndian(unsigned char* bytes, uint32_t value)
{
    bytes[0] = static_cast<unsigned char>(value);
    bytes[1] = static_cast<unsigned char>(value >> 8);
    bytes[2] = static_cast<unsigned char>(value >> 16);
    bytes[3] = static_cast<unsigned char>(value >> 24);
}

// The integer parts of abs(sin(i + 1)) * 2^32, as RFC 1321 tabulates them.
const uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// The row is the round and the column the step modulo 4: step 17 is in round 1, column 1, and
// rotates by 9.
const int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// Mixes one 64-byte block into the state in four rounds of 16 steps. Each round visits all 16
// words once in its own order: step 17 takes word (5 * 17 + 1) % 16 = 6, step 32 word 5 and step
// 48 word 0. The additions rely on unsigned wrap-around.
void Transform(uint32_t state[4], const unsigned char block[64])
{
    uint32_t words[16];
    for (int i = 0; i < 16; ++i)
        words[i] = ReadLittleEndian(block + 4 * i);

    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int step = 0; step < 64; ++step) {
        const int round = step / 16;
        uint32_t mixed = 0;
        int word = 0;
        switch (round) {
        case 0:
            mixed = (b & c) | (~b & d);
            word = step;
            break;
        case 1:
            mixed = (b & d) | (c & ~d);
            word = (5 * step + 1) % 16;
            break;
        case 2:
            mixed = b ^ c ^ d;
            word = (3 * step + 5) % 16;
            break;
        default:
            mixed = c ^ (b | ~d);
            word = (7 * step) % 16;
            break;
        }
        const uint32_t rotated = RotateLeft(a + mixed + kSines[step] + words[word], kShifts[round][step % 4]);
        // The four values shift along by one place. This order matters, as each is copied before
        // it is overwritten, and b still holds its old value when the rotated sum is added.
        a = d;
        d = c;
        c = b;
        b = b + rotated;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

} // namespace

void MD5Init(MD5Context* context)
{
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
    context->bitCount[0] = 0;
    context->bitCount[1] = 0;
}

void MD5Update(MD5Context* context, const unsigned char* data, size_t length)
{
    if (length == 0)
        return;
    // Bytes left over from earlier calls, derived from the bit count: after 70 bytes, 560 >> 3 is
    // 70 and the mask leaves 6. It has to be read before the count grows.
    const size_t buffered = (context->bitCount[0] >> 3) & 0x3F;

    const uint64_t addedBits = static_cast<uint64_t>(length) << 3;
    const uint32_t oldLow = context->bitCount[0];
    context->bitCount[0] += static_cast<uint32_t>(addedBits);
    // A sum smaller than the old low word means that it wrapped, so one is carried into the high
    // word.
    if (context->bitCount[0] < oldLow)
        ++context->bitCount[1];
    context->bitCount[1] += static_cast<uint32_t>(addedBits >> 32);

    size_t used = 0;
    const size_t room = 64 - buffered;
    // Once the waiting block can be filled it is processed, further whole blocks are taken
    // straight from the input, and the rest, 0 to 63 bytes, starts the buffer afresh.
    if (length >= room) {
        std::memcpy(context->buffer + buffered, data, room);
        Transform(context->state, context->buffer);
        used = room;
        for (; used + 64 <= length; used += 64)
            Transform(context->state, data + used);
        std::memcpy(context->buffer, data + used, length - used);
    }
    else
        std::memcpy(context->buffer + buffered, data, length);
}

void MD5Final(unsigned char digest[16], MD5Context* context)
{
    unsigned char lengthBytes[8];
    // Saved before padding, because the updates below also advance the bit count and the digest
    // must record the length of the message alone.
    WriteLittleEndian(lengthBytes, context->bitCount[0]);
    WriteLittleEndian(lengthBytes + 4, context->bitCount[1]);

    const size_t buffered = (context->bitCount[0] >> 3) & 0x3F;
    // Pads to 56 bytes modulo 64, leaving room for the 8 length bytes, and adds at least one byte.
    // With 3 bytes waiting it adds 53, making 64 with the length; with 60 waiting it adds 60,
    // making 128.
    const size_t padding = buffered < 56 ? 56 - buffered : 120 - buffered;
    unsigned char pad[64] = {0x80};
    MD5Update(context, pad, padding);
    MD5Update(context, lengthBytes, 8);

    for (int i = 0; i < 4; ++i)
        WriteLittleEndian(digest + 4 * i, context->state[i]);
    std::memset(context, 0, sizeof(*context));
}
