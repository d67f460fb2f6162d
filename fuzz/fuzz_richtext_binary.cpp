// Feeds arbitrary bytes to the binary rich-text reader. Whatever tree it builds
// must write, and once written by the form it must read back and write again
// to the same bytes; nothing may crash, assert, hang or allocate far beyond the
// input (run with -malloc_limit_mb).
//
// The first input byte picks the form: bit 0 reads the style sheet too, bit 1
// a stream that cannot tell its length.

#include "fuzz/FuzzToolkit.h"
#include "fuzz/UnseekableInputStream.h"
#include "richtextutils/wxRichTextBinaryIO.h"

#include <wx/init.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/richtext/richtextstyles.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A buffer with a sheet of its own, so that a sheet read is copied into it
// rather than installed.
struct Buffer
{
    wxRichTextStyleSheet sheet;
    wxRichTextBuffer buffer;

    Buffer() { buffer.SetStyleSheet(&sheet); }
    ~Buffer() { buffer.SetStyleSheet(nullptr); }
};

void Read(Buffer& target, wxInputStream& stream, bool withStyleSheet)
{
    wxDataInputStream dataStream(stream, wxConvUTF8);
    wxRichTextBinaryIO io(&target.buffer, withStyleSheet);
    if (!io.ReadFromStream(stream, dataStream))
        abort();
}

std::vector<char> Write(Buffer& source, bool withStyleSheet)
{
    wxMemoryOutputStream stream;
    wxDataOutputStream dataStream(stream, wxConvUTF8);
    wxRichTextBinaryIO io(&source.buffer, withStyleSheet);
    if (!io.WriteToStream(stream, dataStream))
        abort();
    std::vector<char> bytes(stream.GetSize());
    if (!bytes.empty())
        stream.CopyTo(bytes.data(), bytes.size());
    return bytes;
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
    const bool withStyleSheet = (mode & 1) != 0;

    Buffer first;
    if (mode & 2) {
        UnseekableInputStream stream(data, size);
        Read(first, stream, withStyleSheet);
    } else {
        wxMemoryInputStream stream(data, size);
        Read(first, stream, withStyleSheet);
    }

    // The reader trims the attributes of objects whose content it reads, so a
    // tree built from foreign bytes may lose some on its first trip through
    // the form; from then on nothing may change.
    const std::vector<char> written = Write(first, withStyleSheet);
    Buffer second;
    wxMemoryInputStream secondStream(written.data(), written.size());
    Read(second, secondStream, withStyleSheet);
    const std::vector<char> rewritten = Write(second, withStyleSheet);
    Buffer third;
    wxMemoryInputStream thirdStream(rewritten.data(), rewritten.size());
    Read(third, thirdStream, withStyleSheet);
    if (Write(third, withStyleSheet) != rewritten)
        abort();
    return 0;
}
