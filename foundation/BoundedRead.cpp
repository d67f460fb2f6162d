#include "foundation/BoundedRead.h"

#include <algorithm>

namespace {

// Reaches the protected stream pointer through a member pointer formed in a
// derived class, which the language allows for any wxDataInputStream.
struct DataReaderAccess : wxDataInputStream
{
    static wxInputStream* wxDataInputStream::*StreamMember() { return &DataReaderAccess::m_input; }
};

// Large enough to read big pictures quickly, small enough that a lying count
// costs next to nothing before the stream runs dry.
constexpr size_t kChunkSize = 64 * 1024;

// A stream that can't seek has ended already when it comes to this; seeking
// would only clear its end-of-file state.
void MoveToEndReportingEof(wxInputStream& stream)
{
    if (stream.IsSeekable() && stream.SeekI(0, wxFromEnd) != wxInvalidOffset) {
        unsigned char probe;
        stream.Read(&probe, 1);
    }
}

} // namespace

wxInputStream& GetDataReaderStream(wxDataInputStream& reader)
{
    return *(reader.*DataReaderAccess::StreamMember());
}

wxFileOffset GetRemainingStreamBytes(wxInputStream& stream)
{
    const wxFileOffset length = stream.GetLength();
    if (length == wxInvalidOffset)
        return -1;
    const wxFileOffset position = stream.TellI();
    if (position == wxInvalidOffset)
        return -1;
    return std::max<wxFileOffset>(0, length - position);
}

bool ReadCheckedUint32(wxDataInputStream& reader, wxUint32& value)
{
    wxInputStream& stream = GetDataReaderStream(reader);
    value = reader.Read32();
    if (stream.LastRead() == 4)
        return true;
    value = 0;
    MoveToEndReportingEof(stream);
    return false;
}

bool ReadBoundedBytes(wxInputStream& stream, size_t count, std::vector<unsigned char>& bytes)
{
    bytes.clear();
    if (count == 0)
        return true;

    const wxFileOffset remaining = GetRemainingStreamBytes(stream);
    if (remaining >= 0) {
        if (static_cast<unsigned long long>(remaining) < count) {
            MoveToEndReportingEof(stream);
            return false;
        }
        bytes.resize(count);
        stream.Read(bytes.data(), count);
        if (stream.LastRead() != count) {
            MoveToEndReportingEof(stream);
            bytes.clear();
            bytes.shrink_to_fit();
            return false;
        }
        return true;
    }

    size_t done = 0;
    while (done < count) {
        const size_t step = std::min(kChunkSize, count - done);
        bytes.resize(done + step);
        stream.Read(bytes.data() + done, step);
        const size_t got = stream.LastRead();
        done += got;
        if (got < step) {
            bytes.clear();
            bytes.shrink_to_fit();
            return false;
        }
    }
    return true;
}
