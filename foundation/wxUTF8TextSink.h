#pragma once

// Text appended as UTF-8 straight onto a byte string. Markup writers send every tag, attribute and
// run as a piece of its own, and the toolkit's text stream made a wide copy of each piece, converted
// the copy into a second buffer and wrote that through the stream: most of their output is ASCII that
// needs none of it. The bytes are those the toolkit's text stream gives with its UTF-8 conversion and
// Unix line ends, piece for piece (the same quirks included: a lone surrogate becomes three bytes,
// a value's top bit is ignored, and a piece holding a value beyond Unicode is left out whole). With
// another converter every piece goes through it, as the stream would send it.

#include <wx/string.h>

#include <cstddef>
#include <cstdint>
#include <string>

class wxMBConv;
class wxOutputStream;

class wxUTF8TextSink
{
public:
    // Appends to `bytes`, which must outlive the sink. A converter (not owned) replaces UTF-8.
    explicit wxUTF8TextSink(std::string& bytes, const wxMBConv* converter = nullptr);
    // Writes to the stream in large blocks: whatever is held goes out once it passes a block's size,
    // and at Finish.
    explicit wxUTF8TextSink(wxOutputStream& target, const wxMBConv* converter = nullptr);
    // A stream sink writes out what it still holds (the stream must outlive it).
    ~wxUTF8TextSink();
    wxUTF8TextSink(const wxUTF8TextSink&) = delete;
    wxUTF8TextSink& operator=(const wxUTF8TextSink&) = delete;

    // What a stateful converter needs to end its text (nothing for UTF-8; only the first time), then,
    // with a stream, what is still held. The stream's state tells whether it took the bytes.
    void Finish();

    // The bytes not yet handed to a stream.
    std::string& GetBytes() { return m_bytes; }
    // True when pieces are written as UTF-8 (no other converter).
    bool IsUTF8() const { return m_converter == nullptr; }

    void Append(const wchar_t* text, size_t length);
    void Append(const wxString& text) { Append(text.wx_str(), text.length()); }
    // Bytes known to be ASCII, as they stand.
    void AppendASCII(const char* text, size_t length)
    {
        if (m_converter) {
            AppendConverted(wxString::FromAscii(text, length));
            return;
        }
        m_bytes.append(text, length);
        Pass();
    }
    // One character that is a Unicode scalar value (no surrogate, at most U+10FFFF).
    void AppendCharacter(std::uint32_t code)
    {
        if (m_converter)
            AppendConverted(wxString(static_cast<wchar_t>(code), 1));
        else if (code < 0x80)
            m_bytes.push_back(static_cast<char>(code));
        else
            AppendMultiByte(code);
    }

    // The UTF-8 bytes of a value up to U+10FFFF (a surrogate included) written at `out`; returns the
    // end of them.
    static char* EncodeUTF8(std::uint32_t code, char* out)
    {
        if (code < 0x80) {
            *out++ = static_cast<char>(code);
        } else if (code < 0x800) {
            *out++ = static_cast<char>(0xC0 | (code >> 6));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        } else if (code <= 0xFFFF) {
            *out++ = static_cast<char>(0xE0 | (code >> 12));
            *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        } else {
            *out++ = static_cast<char>(0xF0 | (code >> 18));
            *out++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            *out++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (code & 0x3F));
        }
        return out;
    }

    wxUTF8TextSink& operator<<(const wxString& text)
    {
        Append(text);
        return *this;
    }
    wxUTF8TextSink& operator<<(const wchar_t* text);
    // A narrow text is taken as the toolkit's strings take it (ASCII as it stands, anything else
    // through the C library's locale).
    wxUTF8TextSink& operator<<(const char* text);
    wxUTF8TextSink& operator<<(char c);
    wxUTF8TextSink& operator<<(wchar_t c)
    {
        Append(&c, 1);
        return *this;
    }
    wxUTF8TextSink& operator<<(int value) { return AppendNumber(static_cast<long long>(value)); }
    wxUTF8TextSink& operator<<(long value) { return AppendNumber(static_cast<long long>(value)); }
    wxUTF8TextSink& operator<<(long long value) { return AppendNumber(value); }
    wxUTF8TextSink& operator<<(unsigned value)
    {
        return AppendNumber(static_cast<unsigned long long>(value));
    }
    wxUTF8TextSink& operator<<(unsigned long value)
    {
        return AppendNumber(static_cast<unsigned long long>(value));
    }
    wxUTF8TextSink& operator<<(unsigned long long value) { return AppendNumber(value); }
    // As the toolkit's strings and streams write a number with a fraction ("%g").
    wxUTF8TextSink& operator<<(double value);

private:
    void AppendMultiByte(std::uint32_t code);
    // The piece through the converter, as the text stream converts it: a piece it refuses is left out.
    void AppendConverted(const wchar_t* text, size_t length);
    void AppendConverted(const wxString& text) { AppendConverted(text.wx_str(), text.length()); }
    wxUTF8TextSink& AppendNumber(long long value);
    wxUTF8TextSink& AppendNumber(unsigned long long value);

    void Pass()
    {
        if (m_target && m_bytes.size() >= kBlockSize)
            WriteHeld();
    }
    void WriteHeld();

    static constexpr size_t kBlockSize = 256 * 1024;
    std::string m_held;
    std::string& m_bytes;
    const wxMBConv* m_converter;
    wxOutputStream* m_target = nullptr;
    bool m_finished = false;
};
