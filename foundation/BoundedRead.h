#pragma once

#include <wx/datstrm.h>
#include <wx/stream.h>

#include <cstddef>
#include <vector>

// Counted data read from files that may be damaged or hostile: a count is
// trusted only as far as the stream can back it with real bytes.

// The stream a data reader reads from (the toolkit keeps it to itself).
wxInputStream& GetDataReaderStream(wxDataInputStream& reader);

// Reads exactly count bytes into bytes, replacing what it held. When the stream
// is known to hold fewer, nothing is allocated and the stream is moved to its end
// in the end-of-file state, just as a short read leaves it; when its size can't
// be known the bytes arrive in bounded chunks, so memory grows only with the data
// that is really there. False when fewer than count bytes could be read; bytes
// is then empty.
bool ReadBoundedBytes(wxInputStream& stream, size_t count, std::vector<unsigned char>& bytes);

// Reads a uint32 in the reader's byte order. False when the stream ends first;
// the stream is then at its end in the end-of-file state.
bool ReadCheckedUint32(wxDataInputStream& reader, wxUint32& value);

// The number of bytes left in the stream, or -1 when the stream can't tell.
wxFileOffset GetRemainingStreamBytes(wxInputStream& stream);
