#pragma once

// The MD5 message digest of RFC 1321, kept for deriving short, stable identities from texts (preset
// identity, for one). Not for anything that needs to withstand an adversary.

#include <cstddef>
#include <cstdint>

struct MD5Context
{
    uint32_t state[4];
    // Bits hashed so far, low word first.
    uint32_t bitCount[2];
    unsigned char buffer[64];
};

void MD5Init(MD5Context* context);
// Any length, 0 included; a message may be fed in pieces split anywhere.
void MD5Update(MD5Context* context, const unsigned char* data, size_t length);
// Writes the 16-byte digest and wipes the context, which needs MD5Init before another use.
void MD5Final(unsigned char digest[16], MD5Context* context);
