#pragma once

// The primitive encodings shared by the keyed property records: integers in the
// data stream's byte order, 80-bit extended doubles most significant byte first,
// and strings as a uint32 byte count followed by the bytes.
//
// Every reader answers false when the stream ends early, and never allocates
// more than the stream still holds: counts come from files and may be hostile.

#include <wx/datstrm.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <cstddef>

void EncodeExtendedDouble(double value, unsigned char bytes[10]);
double DecodeExtendedDouble(const unsigned char bytes[10]);

bool ReadRecordBytes(wxDataInputStream& dataIn, void* buffer, size_t count);
bool ReadRecordUInt8(wxDataInputStream& dataIn, wxUint8& value);
bool ReadRecordUInt16(wxDataInputStream& dataIn, wxUint16& value);
bool ReadRecordUInt32(wxDataInputStream& dataIn, wxUint32& value);
bool ReadRecordInt32(wxDataInputStream& dataIn, wxInt32& value);
bool ReadRecordInt64(wxDataInputStream& dataIn, wxInt64& value);
bool ReadRecordDouble(wxDataInputStream& dataIn, double& value);

// A counted string decoded with the data stream's converter; bytes the converter
// rejects give the empty string (and still count as read), and so does UTF-8
// that decodes to a surrogate or a value past U+10FFFF, which could never be
// written again.
bool ReadRecordString(wxDataInputStream& dataIn, wxString& text);
bool ReadRecordString(wxDataInputStream& dataIn, wxString& text, const wxMBConv& conv);

// For a reader over bytes in memory with a UTF-8 converter: the next counted string's bytes where
// they lie, read as ReadRecordString reads them, for a reader that may not need them as text.
// False, reading nothing, for other streams and converters and when fewer bytes remain than the
// count says.
bool ReadRecordStringBytes(wxDataInputStream& dataIn, const char*& bytes, size_t& count);
// The text such bytes make, as ReadRecordString would have given it from the reader.
void DecodeRecordStringBytes(wxDataInputStream& dataIn, const char* bytes, size_t count, wxString& text);

// The room, in characters, that decoding keeps on this thread for the next long text: what the
// longest text so far needed, but never room for more than a few pages.
size_t GetKeptLongTextRoom();

void WriteRecordDouble(wxDataOutputStream& dataOut, double value);
// False, writing nothing, when the converter cannot encode the text.
bool WriteRecordString(wxDataOutputStream& dataOut, const wxString& text);
bool WriteRecordString(wxDataOutputStream& dataOut, const wxString& text, const wxMBConv& conv);
