// Feeds arbitrary bytes to the checked zip reader. An archive it accepts must list only names that
// pass its own name check, and every entry must then read to exactly the size it was listed with or
// be refused with a message; nothing may crash, assert, hang or inflate beyond the small budget
// given here (run with -malloc_limit_mb).
//
// The first input byte picks the form: bit 0 a stream that cannot tell its length.

#include "foundation/CheckedZipReader.h"
#include "fuzz/FuzzToolkit.h"
#include "fuzz/UnseekableInputStream.h"

#include <wx/mstream.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void ReadEverything(CheckedZipReader& reader)
{
    for (size_t i = 0; i < reader.GetEntries().size(); ++i) {
        const CheckedZipEntry entry = reader.GetEntries()[i];
        wxString normalised;
        if (!CheckedZipReader::NormaliseEntryName(entry.m_name, normalised) || normalised != entry.m_name)
            abort();
        std::vector<unsigned char> bytes;
        if (reader.ReadEntry(i, bytes)) {
            if (!entry.m_isFolder && bytes.size() != entry.m_size)
                abort();
        } else if (!reader.GetError().StartsWith("Sorry, ") || !bytes.empty()) {
            abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartToolkitForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    ++data;
    --size;
    CheckedZipReader reader;
    reader.SetLimits(1000, 16 * 1024 * 1024);
    bool opened = false;
    if (mode & 1) {
        UnseekableInputStream stream(data, size);
        opened = reader.Open(stream, "fuzz.zip");
        if (opened)
            ReadEverything(reader);
    } else {
        wxMemoryInputStream stream(data, size);
        opened = reader.Open(stream, "fuzz.zip");
        if (opened)
            ReadEverything(reader);
    }
    if (!opened && !reader.GetError().StartsWith("Sorry, "))
        abort();
    return 0;
}
