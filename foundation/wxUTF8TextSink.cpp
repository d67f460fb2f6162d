/*
 * Gathers pieces of text as encoded bytes, either on a caller's string or in blocks bound for an
 * output stream. Pieces are encoded as UTF-8 directly or sent through the converter when there is
 * one, and end up in m_bytes. With a stream, m_bytes refers to the sink's own buffer, which Pass
 * empties once it reaches 256 KiB. Finish belongs after the last piece.
 */
#include "foundation/wxUTF8TextSink.h"

#include <wx/buffer.h>
#include <wx/strconv.h>
#include <wx/stream.h>

#include <cstdio>
#include <cwchar>

wxUTF8TextSink::wxUTF8TextSink(std::string& bytes, const wxMBConv* converter)
    : m_bytes(bytes), m_converter(converter)
{
}

wxUTF8TextSink::wxUTF8TextSink(wxOutputStream& target, const wxMBConv* converter)
    : m_bytes(m_held), m_converter(converter), m_target(&target)
{
}

wxUTF8TextSink::~wxUTF8TextSink()
{
    // A string sink is not finished here: with a stateful converter its owner must call Finish to
    // get the closing bytes.
    if (m_target)
        Finish();
}

void wxUTF8TextSink::Finish()
{
    if (m_converter && !m_finished) {
        // A stateful encoding returns to its initial state here, as the text stream's flush does.
        const size_t length = m_converter->FromWChar(nullptr, 0, L"", 1);
        const size_t nul = m_converter->GetMBNulLen();
        // Converting just the terminator yields any closing sequence followed by the terminator
        // itself. If that takes 4 bytes and the terminator is 1, the first 3 are appended; equal
        // lengths mean there is nothing to close.
        if (length != wxCONV_FAILED && length > nul) {
            wxCharBuffer tail(length);
            m_converter->FromWChar(tail.data(), length, L"", 1);
            m_bytes.append(tail.data(), length - nul);
        }
    }
    m_finished = true;
    if (m_target)
        WriteHeld();
}

void wxUTF8TextSink::WriteHeld()
{
    if (!m_bytes.empty())
        m_target->Write(m_bytes.data(), m_bytes.size());
    m_bytes.clear();
}

void wxUTF8TextSink::Append(const wchar_t* text, size_t length)
{
    if (m_converter) {
        AppendConverted(text, length);
        return;
    }
    // The toolkit's conversion reads each value without its top bit.
    size_t size = 0;
    // Measuring first lets the buffer grow once and rejects a piece before any of its bytes are
    // stored.
    for (size_t i = 0; i < length; ++i) {
        const std::uint32_t code = static_cast<std::uint32_t>(text[i]) & 0x7FFFFFFF;
        if (code < 0x80)
            size += 1;
        else if (code < 0x800)
            size += 2;
        else if (code <= 0xFFFF)
            size += 3;
        else if (code <= 0x10FFFF)
            size += 4;
        else
            // The toolkit's conversion refuses the whole piece (and asserts), and the stream writes
            // nothing of it.
            return;
    }
    const size_t start = m_bytes.size();
    m_bytes.resize(start + size);
    char* out = &m_bytes[start];
    // Each value takes at least one byte, so equal totals prove that the piece is all ASCII.
    if (size == length) {
        for (size_t i = 0; i < length; ++i)
            out[i] = static_cast<char>(text[i] & 0x7F);
    } else {
        for (size_t i = 0; i < length; ++i)
            out = EncodeUTF8(static_cast<std::uint32_t>(text[i]) & 0x7FFFFFFF, out);
    }
    Pass();
}

void wxUTF8TextSink::AppendMultiByte(std::uint32_t code)
{
    char encoded[4];
    // The distance to the returned end is the byte count: U+20AC becomes E2 82 AC, three bytes.
    m_bytes.append(encoded, static_cast<size_t>(EncodeUTF8(code, encoded) - encoded));
    Pass();
}

void wxUTF8TextSink::AppendConverted(const wchar_t* text, size_t length)
{
    size_t size = 0;
    const wxCharBuffer converted = m_converter->cWC2MB(text, length, &size);
    if (size > 0)
        m_bytes.append(converted.data(), size);
    Pass();
}

wxUTF8TextSink& wxUTF8TextSink::operator<<(const wchar_t* text)
{
    if (text)
        Append(text, std::wcslen(text));
    return *this;
}

wxUTF8TextSink& wxUTF8TextSink::operator<<(const char* text)
{
    if (!text)
        return *this;
    const char* end = text;
    bool ascii = true;
    for (; *end; ++end)
        ascii = ascii && static_cast<unsigned char>(*end) < 0x80;
    if (ascii && !m_converter)
        AppendASCII(text, static_cast<size_t>(end - text));
    else
        Append(wxString(text));
    return *this;
}

wxUTF8TextSink& wxUTF8TextSink::operator<<(char c)
{
    // The toolkit's stream takes a single byte as the character of that number.
    const wchar_t wide = static_cast<wchar_t>(static_cast<unsigned char>(c));
    // The step through unsigned char matters where char is signed: byte 0xE9 becomes U+00E9,
    // written in UTF-8 as C3 A9, instead of a sign-extended value.
    Append(&wide, 1);
    return *this;
}

wxUTF8TextSink& wxUTF8TextSink::operator<<(double value)
{
    wxString text;
    text << value;
    Append(text);
    return *this;
}

wxUTF8TextSink& wxUTF8TextSink::AppendNumber(long long value)
{
    // The longest 64-bit value, sign included, has 20 characters, so 24 bytes also hold the
    // terminator.
    char digits[24];
    const int length = std::snprintf(digits, sizeof digits, "%lld", value);
    AppendASCII(digits, static_cast<size_t>(length));
    return *this;
}

wxUTF8TextSink& wxUTF8TextSink::AppendNumber(unsigned long long value)
{
    char digits[24];
    const int length = std::snprintf(digits, sizeof digits, "%llu", value);
    AppendASCII(digits, static_cast<size_t>(length));
    return *this;
}
