#pragma once

// Byte-exact checks of record streams against checked-in files under tests/data/streams. Setting
// QUOBE_WRITE_FIXTURES=1 rewrites the files from the current output (review the change before committing).

#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <wx/mstream.h>

#include <cstdlib>
#include <initializer_list>
#include <vector>

namespace quobe::test {

inline std::vector<unsigned char> StreamBytes(const wxMemoryOutputStream& out)
{
    std::vector<unsigned char> bytes(out.GetSize());
    if (!bytes.empty())
        out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

inline void ExpectMatchesStreamFixture(const std::vector<unsigned char>& bytes, const wxString& name)
{
    const wxString path = DataPath("streams/" + name);
    if (std::getenv("QUOBE_WRITE_FIXTURES")) {
        ASSERT_TRUE(WriteBytes(path, bytes));
    }
    EXPECT_EQ(ReadBytes(path), bytes) << "fixture " << path;
}

inline wxArrayString Strings(std::initializer_list<const char*> items)
{
    wxArrayString strings;
    for (const char* item : items)
        strings.Add(item);
    return strings;
}

} // namespace quobe::test
