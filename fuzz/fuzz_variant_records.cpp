// Feeds arbitrary bytes to the keyed property record readers. Every record that
// reads must write, read back and write again to the same bytes; nothing may
// crash, hang or allocate far beyond the input (run with -malloc_limit_mb).
//
// The first input byte picks the form: bit 0 compact instead of typed, bit 1
// legacy compact strings, bit 2 a stream that cannot tell its length.

#include "foundation/wxVariantStream.h"
#include "fuzz/UnseekableInputStream.h"

#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

std::vector<char> Bytes(const wxMemoryOutputStream& stream)
{
    std::vector<char> bytes(stream.GetSize());
    if (!bytes.empty())
        stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

std::vector<char> WriteTyped(const wxVariant& variant)
{
    wxMemoryOutputStream stream;
    wxDataOutputStream dataStream(stream);
    if (!WriteVariantRecord(variant, stream, dataStream))
        abort();
    return Bytes(stream);
}

std::vector<char> WriteCompact(const wxVariant& variant)
{
    wxMemoryOutputStream stream;
    wxDataOutputStream dataStream(stream);
    if (!WriteCompactVariantRecord(variant, dataStream))
        abort();
    return Bytes(stream);
}

void CheckTypedRoundTrip(const wxVariant& variant)
{
    const std::vector<char> first = WriteTyped(variant);
    wxMemoryInputStream stream(first.data(), first.size());
    wxDataInputStream dataStream(stream);
    wxVariant again;
    if (!ReadTypedRecord(again, stream, dataStream) || WriteTyped(again) != first)
        abort();
}

void CheckCompactRoundTrip(const wxVariant& variant)
{
    const std::vector<char> first = WriteCompact(variant);
    wxMemoryInputStream stream(first.data(), first.size());
    wxDataInputStream dataStream(stream);
    wxVariant again;
    ReadCompactVariantRecord(again, dataStream, true);
    if (again.GetName() != variant.GetName() || WriteCompact(again) != first)
        abort();
}

void ReadAll(wxInputStream& stream, bool compact, bool utf8)
{
    wxDataInputStream dataStream(stream);
    wxVariant variant;
    if (compact) {
        while (ReadCompactVariantRecord(variant, dataStream, utf8)) {
            CheckCompactRoundTrip(variant);
            variant.MakeNull();
        }
    } else {
        while (ReadVariantRecord(variant, stream, dataStream)) {
            CheckTypedRoundTrip(variant);
            variant.MakeNull();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static wxInitializer initializer;
    if (!initializer.IsOk())
        abort();
    wxLog::EnableLogging(false);
    wxInitAllImageHandlers();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t mode = data[0];
    ++data;
    --size;
    const bool compact = (mode & 1) != 0;
    const bool utf8 = (mode & 2) == 0;
    if (mode & 4) {
        UnseekableInputStream stream(data, size);
        ReadAll(stream, compact, utf8);
    } else {
        wxMemoryInputStream stream(data, size);
        ReadAll(stream, compact, utf8);
    }
    return 0;
}
