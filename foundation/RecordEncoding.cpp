#include "foundation/RecordEncoding.h"

#include "foundation/BoundedRead.h"
#include "foundation/wxBytesInputStream.h"

#include <cmath>
#include <cstring>
#include <typeinfo>
#include <vector>

namespace {

// Names and most values are short enough to be read on the stack.
const size_t kShortString = 256;
const size_t kKeptWideLength = 64 * 1024;

bool LastReadWas(wxDataInputStream& dataIn, size_t count)
{
    return GetDataReaderStream(dataIn).LastRead() == count;
}

// Reaches the protected byte order through a member pointer formed in a derived class.
struct DataOrderAccess : wxDataInputStream
{
    static bool wxDataStreamBase::*OrderMember() { return &DataOrderAccess::m_be_order; }
};

// A stored section is read from memory a few bytes at a time: where the reader reads bytes in
// memory, they are taken where they lie instead of through the stream's copying Read. Null for
// every other stream, which is read as before.
wxBytesInputStream* InPlaceSource(wxDataInputStream& dataIn)
{
    wxInputStream& stream = GetDataReaderStream(dataIn);
    return typeid(stream) == typeid(wxBytesInputStream) ? static_cast<wxBytesInputStream*>(&stream) : nullptr;
}

// A number of the given width in the reader's byte order, as the reader's ReadN gives it.
wxUint64 DecodeInteger(wxDataInputStream& dataIn, const unsigned char* bytes, size_t width)
{
    wxUint64 value = 0;
    if (dataIn.*DataOrderAccess::OrderMember()) {
        for (size_t i = 0; i < width; ++i)
            value = (value << 8) | bytes[i];
    } else {
        for (size_t i = width; i-- > 0;)
            value = (value << 8) | bytes[i];
    }
    return value;
}

// Every converter of the UTF-8 family maps ASCII to itself, which spares most
// names and values the converter's two passes and its buffer.
bool IsUtf8(const wxMBConv& conv)
{
    // Asked for every string read: the reader's converter is most often exactly the strict one.
    return typeid(conv) == typeid(wxMBConvStrictUTF8) || dynamic_cast<const wxMBConvStrictUTF8*>(&conv) != nullptr;
}

bool IsAscii(const char* bytes, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x80)
            return false;
    }
    return true;
}

// ASCII without a NUL byte, eight bytes at a time: the text of a long run.
bool IsAsciiWithoutNul(const char* bytes, size_t count)
{
    size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        wxUint64 word;
        std::memcpy(&word, bytes + i, 8);
        // A set high bit, or a zero byte (whose borrow sets the high bit of the subtraction).
        if ((word | ((word - 0x0101010101010101ull) & ~word)) & 0x8080808080808080ull)
            break;
    }
    for (; i < count; ++i) {
        const unsigned char byte = static_cast<unsigned char>(bytes[i]);
        if (byte >= 0x80 || byte == 0)
            return false;
    }
    return true;
}

// Widens straight into the string, which keeps its storage when it already
// has room; the toolkit's FromAscii goes through a buffer of its own and a
// second copy.
void AssignAscii(wxString& text, const char* bytes, size_t count)
{
    wxASSERT(count <= kShortString);
    wchar_t wide[kShortString];
    for (size_t i = 0; i < count; ++i)
        wide[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
    text.assign(wide, count);
}

// Room for long texts kept from string to string on each thread, as a section holds many long runs
// of text.
std::vector<wchar_t>& LongTextRoom()
{
    static thread_local std::vector<wchar_t> room;
    return room;
}

// Decodes text that is plainly well-formed UTF-8 without the converter's two
// passes and buffers. Anything the strict converter might treat otherwise
// (a malformed or overlong sequence, a surrogate, a value past U+10FFFF, a
// NUL byte) answers false and is left to the converter. The characters are made
// in the room given, which holds as many as there are bytes.
bool DecodeWellFormedUtf8(wxString& text, const char* bytes, size_t count, wchar_t* wide)
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    // Plain ASCII, as most text is, is only widened.
    if (IsAsciiWithoutNul(bytes, count)) {
        for (size_t k = 0; k < count; ++k)
            wide[k] = static_cast<wchar_t>(in[k]);
        text.assign(wide, count);
        return true;
    }
    size_t length = 0;
    size_t i = 0;
    while (i < count) {
        const unsigned int lead = in[i];
        if (lead < 0x80) {
            if (lead == 0)
                return false;
            wide[length++] = static_cast<wchar_t>(lead);
            ++i;
            continue;
        }
        size_t trail;
        wxUint32 code;
        wxUint32 least;
        if ((lead & 0xE0) == 0xC0) {
            trail = 1;
            code = lead & 0x1F;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            trail = 2;
            code = lead & 0x0F;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            trail = 3;
            code = lead & 0x07;
            least = 0x10000;
        } else {
            return false;
        }
        if (count - i <= trail)
            return false;
        for (size_t k = 1; k <= trail; ++k) {
            const unsigned int next = in[i + k];
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        wide[length++] = static_cast<wchar_t>(code);
        i += trail + 1;
    }
    text.assign(wide, length);
    return true;
}

bool AssignWellFormedUtf8(wxString& text, const char* bytes, size_t count)
{
    if (count <= kShortString) {
        wchar_t local[kShortString];
        return DecodeWellFormedUtf8(text, bytes, count, local);
    }
    std::vector<wchar_t>& room = LongTextRoom();
    if (room.size() < count)
        room.resize(count);
    const bool decoded = DecodeWellFormedUtf8(text, bytes, count, room.data());
    // Room past a few pages goes at once: one very long text would otherwise hold it until the next.
    if (room.size() > kKeptWideLength)
        std::vector<wchar_t>().swap(room);
    return decoded;
}

// Surrogates and values past U+10FFFF: the toolkit's UTF-8 converter decodes
// them from some byte sequences but refuses to encode them.
bool HasUnencodableCharacter(const wxString& text)
{
    for (wxUniChar character : text) {
        const wxUniChar::value_type code = character.GetValue();
        if ((code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return true;
    }
    return false;
}

// The text of a string's bytes read with a converter of the UTF-8 family.
void DecodeUtf8RecordBytes(const char* data, size_t count, const wxMBConv& conv, wxString& text)
{
    if (count <= kShortString && IsAscii(data, count))
        AssignAscii(text, data, count);
    else if (!AssignWellFormedUtf8(text, data, count)) {
        text = wxString(data, conv, count);
        if (HasUnencodableCharacter(text))
            text.clear();
    }
}

} // namespace

bool ReadRecordStringBytes(wxDataInputStream& dataIn, const char*& bytes, size_t& count)
{
    wxBytesInputStream* source = InPlaceSource(dataIn);
    if (!source || !IsUtf8(*dataIn.GetConv()))
        return false;
    const unsigned char* head = source->PeekInPlace(4);
    if (!head)
        return false;
    const size_t length = static_cast<size_t>(DecodeInteger(dataIn, head, 4));
    if (!source->PeekInPlace(4 + length))
        return false;
    source->TakeInPlace(4);
    // An empty string leaves the count of the read as its length's four bytes.
    bytes = length > 0 ? reinterpret_cast<const char*>(source->TakeInPlace(length)) : "";
    count = length;
    return true;
}

size_t GetKeptLongTextRoom()
{
    return LongTextRoom().capacity();
}

void DecodeRecordStringBytes(wxDataInputStream& dataIn, const char* bytes, size_t count, wxString& text)
{
    text.clear();
    if (count > 0)
        DecodeUtf8RecordBytes(bytes, count, *dataIn.GetConv(), text);
}

void EncodeExtendedDouble(double value, unsigned char bytes[10])
{
    unsigned int sign = 0;
    unsigned int exponent = 0;
    wxUint32 high = 0;
    wxUint32 low = 0;
    if (std::isnan(value)) {
        exponent = 0x7FFF;
    } else {
        if (std::signbit(value)) {
            value = -value;
            sign = 0x8000;
        }
        if (value == 0) {
            sign = 0; // negative zero is stored as plain zero
        } else if (std::isinf(value)) {
            exponent = 0x7FFF;
        } else {
            // Every finite double, denormals included, is a normal extended value:
            // frexp normalises the significand and the exponent range is far wider.
            int binaryExponent = 0;
            double significand = std::frexp(value, &binaryExponent);
            exponent = static_cast<unsigned int>(binaryExponent + 16382);
            significand = std::ldexp(significand, 32);
            const double highPart = std::floor(significand);
            high = static_cast<wxUint32>(highPart);
            significand = std::ldexp(significand - highPart, 32);
            low = static_cast<wxUint32>(std::floor(significand));
        }
    }
    const unsigned int signAndExponent = sign | exponent;
    bytes[0] = static_cast<unsigned char>(signAndExponent >> 8);
    bytes[1] = static_cast<unsigned char>(signAndExponent);
    for (int i = 0; i < 4; ++i) {
        bytes[2 + i] = static_cast<unsigned char>(high >> (24 - 8 * i));
        bytes[6 + i] = static_cast<unsigned char>(low >> (24 - 8 * i));
    }
}

double DecodeExtendedDouble(const unsigned char bytes[10])
{
    const bool negative = (bytes[0] & 0x80) != 0;
    const int exponent = ((bytes[0] & 0x7F) << 8) | bytes[1];
    wxUint32 high = 0;
    wxUint32 low = 0;
    for (int i = 0; i < 4; ++i) {
        high = (high << 8) | bytes[2 + i];
        low = (low << 8) | bytes[6 + i];
    }
    double value;
    if (exponent == 0 && high == 0 && low == 0) {
        value = 0.0;
    } else if (exponent == 0x7FFF) {
        value = HUGE_VAL; // not-a-number is not kept apart from infinity
    } else {
        value = std::ldexp(static_cast<double>(high), exponent - 16414);
        value += std::ldexp(static_cast<double>(low), exponent - 16446);
    }
    return negative ? -value : value;
}

bool ReadRecordBytes(wxDataInputStream& dataIn, void* buffer, size_t count)
{
    if (count == 0)
        return true;
    dataIn.Read8(static_cast<wxUint8*>(buffer), count);
    return LastReadWas(dataIn, count);
}

bool ReadRecordUInt8(wxDataInputStream& dataIn, wxUint8& value)
{
    if (wxBytesInputStream* source = InPlaceSource(dataIn)) {
        if (const unsigned char* bytes = source->TakeInPlace(1)) {
            value = bytes[0];
            return true;
        }
    }
    value = dataIn.Read8();
    return LastReadWas(dataIn, 1);
}

bool ReadRecordUInt16(wxDataInputStream& dataIn, wxUint16& value)
{
    value = dataIn.Read16();
    return LastReadWas(dataIn, 2);
}

bool ReadRecordUInt32(wxDataInputStream& dataIn, wxUint32& value)
{
    return ReadCheckedUint32(dataIn, value);
}

bool ReadRecordInt32(wxDataInputStream& dataIn, wxInt32& value)
{
    value = static_cast<wxInt32>(dataIn.Read32());
    return LastReadWas(dataIn, 4);
}

bool ReadRecordInt64(wxDataInputStream& dataIn, wxInt64& value)
{
    if (wxBytesInputStream* source = InPlaceSource(dataIn)) {
        if (const unsigned char* bytes = source->TakeInPlace(8)) {
            value = static_cast<wxInt64>(DecodeInteger(dataIn, bytes, 8));
            return true;
        }
    }
    value = static_cast<wxInt64>(dataIn.Read64());
    return LastReadWas(dataIn, 8);
}

bool ReadRecordDouble(wxDataInputStream& dataIn, double& value)
{
    unsigned char bytes[10];
    if (!ReadRecordBytes(dataIn, bytes, sizeof bytes))
        return false;
    value = DecodeExtendedDouble(bytes);
    return true;
}

bool ReadRecordString(wxDataInputStream& dataIn, wxString& text)
{
    return ReadRecordString(dataIn, text, *dataIn.GetConv());
}

bool ReadRecordString(wxDataInputStream& dataIn, wxString& text, const wxMBConv& conv)
{
    wxUint32 count = 0;
    wxBytesInputStream* source = InPlaceSource(dataIn);
    if (const unsigned char* head = source ? source->TakeInPlace(4) : nullptr)
        count = static_cast<wxUint32>(DecodeInteger(dataIn, head, 4));
    else if (!ReadRecordUInt32(dataIn, count))
        return false;
    text.clear();
    if (count == 0)
        return true;
    const bool utf8 = IsUtf8(conv);
    if (const unsigned char* bytes = source && utf8 ? source->TakeInPlace(count) : nullptr) {
        DecodeUtf8RecordBytes(reinterpret_cast<const char*>(bytes), count, conv, text);
        return true;
    }
    // Most names and values are short: spare them a heap buffer.
    char local[kShortString];
    const char* data = local;
    std::vector<unsigned char> bytes;
    if (count <= sizeof local) {
        if (!ReadRecordBytes(dataIn, local, count))
            return false;
        if (utf8 && IsAscii(local, count)) {
            AssignAscii(text, local, count);
            return true;
        }
    } else {
        if (!ReadBoundedBytes(GetDataReaderStream(dataIn), count, bytes))
            return false;
        data = reinterpret_cast<const char*>(bytes.data());
    }
    if (utf8 && AssignWellFormedUtf8(text, data, count))
        return true;
    text = wxString(data, conv, count);
    // Such text could be read but never saved again.
    if (utf8 && HasUnencodableCharacter(text))
        text.clear();
    return true;
}

void WriteRecordDouble(wxDataOutputStream& dataOut, double value)
{
    unsigned char bytes[10];
    EncodeExtendedDouble(value, bytes);
    dataOut.Write8(bytes, sizeof bytes);
}

bool WriteRecordString(wxDataOutputStream& dataOut, const wxString& text)
{
    return WriteRecordString(dataOut, text, *dataOut.GetConv());
}

bool WriteRecordString(wxDataOutputStream& dataOut, const wxString& text, const wxMBConv& conv)
{
    if (text.empty()) {
        dataOut.Write32(0);
        return true;
    }
    const size_t characters = text.length();
    char local[256];
    if (characters <= sizeof local && IsUtf8(conv)) {
        const wchar_t* wide = text.wc_str();
        size_t i = 0;
        while (i < characters && static_cast<wxUint32>(wide[i]) < 0x80) {
            local[i] = static_cast<char>(wide[i]);
            ++i;
        }
        if (i == characters) {
            dataOut.Write32(static_cast<wxUint32>(characters));
            dataOut.Write8(reinterpret_cast<const wxUint8*>(local), characters);
            return true;
        }
    }
    size_t length = 0;
    const wxCharBuffer buffer = conv.cWC2MB(text.wc_str(), characters, &length);
    if (!buffer.data() || length == wxCONV_FAILED || length > 0xFFFFFFFFu)
        return false;
    dataOut.Write32(static_cast<wxUint32>(length));
    dataOut.Write8(reinterpret_cast<const wxUint8*>(buffer.data()), length);
    return true;
}
