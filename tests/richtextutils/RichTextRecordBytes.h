#pragma once

// Expected bytes of single named records, typed and compact, for the rich-text
// record tests.

#include "foundation/RecordBytes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace quobe::test {

inline Bytes TypedString(const std::string& name, const std::string& value)
{
    return Str("string") + Str(name) + Str(value);
}

inline Bytes TypedLong(const std::string& name, long long value)
{
    return Str("long") + Str(name) + I64(value);
}

inline Bytes TypedBool(const std::string& name, bool value)
{
    return Str("bool") + Str(name) + Bytes{static_cast<unsigned char>(value ? 1 : 0)};
}

inline Bytes TypedEnd()
{
    return TypedString("*END*", "*END*");
}

inline Bytes CompactString(const std::string& name, const std::string& value)
{
    return Str(name) + U32(3) + Str(value);
}

inline Bytes CompactLong(const std::string& name, long value)
{
    return Str(name) + U32(1) + U32(static_cast<unsigned long>(value) & 0xFFFFFFFFu);
}

inline Bytes CompactBool(const std::string& name, bool value)
{
    return Str(name) + U32(4) + U32(value ? 1 : 0);
}

inline Bytes CompactEnd()
{
    return CompactString("END", "END");
}

// A record in the form the flag chooses.
inline Bytes RecString(bool typed, const std::string& name, const std::string& value)
{
    return typed ? TypedString(name, value) : CompactString(name, value);
}

inline Bytes RecLong(bool typed, const std::string& name, long value)
{
    return typed ? TypedLong(name, value) : CompactLong(name, value);
}

inline Bytes RecBool(bool typed, const std::string& name, bool value)
{
    return typed ? TypedBool(name, value) : CompactBool(name, value);
}

inline Bytes RecEnd(bool typed)
{
    return typed ? TypedEnd() : CompactEnd();
}

// Bytes shown with printable characters as themselves and the rest as hex.
inline std::string ShowBytes(const Bytes& bytes, size_t from, size_t count)
{
    std::string text;
    for (size_t i = from; i < bytes.size() && i < from + count; ++i) {
        const unsigned char byte = bytes[i];
        if (byte >= 0x20 && byte < 0x7F) {
            text += static_cast<char>(byte);
        } else {
            char hex[8];
            snprintf(hex, sizeof hex, "<%02X>", byte);
            text += hex;
        }
    }
    return text;
}

// Equal bytes, or a failure that shows where they first differ.
inline testing::AssertionResult SameBytes(const Bytes& expected, const Bytes& actual)
{
    size_t at = 0;
    while (at < expected.size() && at < actual.size() && expected[at] == actual[at])
        ++at;
    if (at == expected.size() && at == actual.size())
        return testing::AssertionSuccess();
    const size_t from = at > 40 ? at - 40 : 0;
    return testing::AssertionFailure()
           << "sizes " << expected.size() << " and " << actual.size() << ", first difference at " << at
           << "\n expected: " << ShowBytes(expected, from, 120)
           << "\n   actual: " << ShowBytes(actual, from, 120);
}

// Test names for suites run once per record form.
inline std::string FormName(const testing::TestParamInfo<bool>& form)
{
    return form.param ? "Typed" : "Compact";
}

} // namespace quobe::test
