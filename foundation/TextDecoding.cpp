/*
 * Decodes bytes whose encoding is uncertain into text, and reads such bytes from a stream under a
 * limit. DecodeTextBytes lets a byte-order mark, then the given name, choose between the UTF-8 and
 * UTF-16 decoders here and a toolkit converter; what the converter refuses falls back to
 * DecodeUTF8Lenient. FindDeclaredCharset looks for a name in the bytes themselves, and its answer
 * can serve as the charset argument. Nothing is kept between calls, so the functions depend on
 * each other only through what the caller passes on.
 */
#include "foundation/TextDecoding.h"

#include <wx/log.h>
#include <wx/strconv.h>

#include <cstring>
#include <memory>
#include <string>

namespace {

const wxUniChar kReplacement(0xFFFD);

// The number of continuation bytes a lead byte announces, and the bounds its first continuation byte
// must keep so that no overlong form, surrogate or value past U+10FFFF gets through.
bool LeadByte(unsigned char lead, int& continuations, unsigned char& low, unsigned char& high, wxUint32& value)
{
    low = 0x80;
    high = 0xBF;
    // 0x80 to 0xBF are continuation bytes, and 0xC0 and 0xC1 could only begin overlong forms of
    // ASCII, so two-byte sequences start at 0xC2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        value = lead & 0x0F;
        // After 0xE0 a byte below 0xA0 would give a value under U+0800, which fits in two bytes;
        // after 0xED a byte above 0x9F would give a surrogate.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        value = lead & 0x07;
        // After 0xF0 a byte below 0x90 would give a value under U+10000; after 0xF4 a byte above
        // 0x8F would pass U+10FFFF.
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else
        return false;
    return true;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The value of `name=` (quoted or not) after the position in the lower-cased prefix; empty when the
// text has none there.
std::string ValueAfter(const std::string& text, size_t at)
{
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    if (at >= text.size() || text[at] != '=')
        return std::string();
    ++at;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    char quote = 0;
    if (at < text.size() && (text[at] == '"' || text[at] == '\''))
        quote = text[at++];
    std::string value;
    // The value is cut at 40 characters, so an unclosed quote can't swallow the rest of the
    // prefix.
    while (at < text.size() && value.size() < 40) {
        const char c = text[at++];
        // A quoted value ends only at its own kind of quote. A bare one also ends at either quote,
        // so in content="text/html; charset=utf-8" the quote that closes the attribute ends the
        // value "utf-8".
        if (quote ? c == quote : (IsBlank(c) || c == ';' || c == '"' || c == '\'' || c == '>' || c == '/'))
            break;
        value += c;
    }
    return value;
}

} // namespace

wxString DecodeUTF8Lenient(const char* data, size_t size)
{
    wxString text;
    text.reserve(size);
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    size_t i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            text += lead == 0 ? kReplacement : wxUniChar(lead);
            ++i;
            continue;
        }
        int continuations = 0;
        unsigned char low = 0;
        unsigned char high = 0;
        wxUint32 value = 0;
        if (!LeadByte(lead, continuations, low, high, value)) {
            text += kReplacement;
            ++i;
            continue;
        }
        size_t j = i + 1;
        bool good = true;
        // Only the first continuation byte has the narrowed bounds. ED A0 80 fails at A0, so ED,
        // A0 and 80 each become a U+FFFD; E2 82 41 gives one U+FFFD for E2 82 and then "A".
        for (int k = 0; k < continuations; ++k, ++j) {
            if (j >= size || bytes[j] < (k == 0 ? low : 0x80) || bytes[j] > (k == 0 ? high : 0xBF)) {
                good = false;
                break;
            }
            value = (value << 6) | (bytes[j] & 0x3F);
        }
        // A bad part is the lead byte with the continuation bytes that fitted: the byte that broke
        // the sequence starts afresh.
        text += good ? wxUniChar(value) : kReplacement;
        i = j;
    }
    return text;
}

wxString DecodeTextBytes(const char* data, size_t size, const wxString& charset)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return DecodeUTF8Lenient(data + 3, size - 3);
    wxString name = charset.Upper();
    // The mark is removed here because the UTF-16 loop below would otherwise decode it as a
    // character, U+FEFF.
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
        name = "UTF-16LE";
        data += 2;
        size -= 2;
    } else if (size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF) {
        name = "UTF-16BE";
        data += 2;
        size -= 2;
    }
    name.Replace("_", "-");
    if (name.empty() || name == "UTF-8" || name == "UTF8" || name == "US-ASCII" || name == "ASCII")
        return DecodeUTF8Lenient(data, size);
    // Every name that gets here reads as little-endian except exactly "UTF-16BE", so a plain
    // "UTF-16" without a mark is little-endian whatever the platform.
    if (name.StartsWith("UTF-16") || name == "UTF16") {
        // An odd byte at the end belongs to no character.
        const bool little = name != "UTF-16BE";
        wxString text;
        text.reserve(size / 2);
        size_t i = 0;
        while (i + 1 < size) {
            const auto* u = reinterpret_cast<const unsigned char*>(data);
            const wxUint32 unit = little ? (u[i] | (u[i + 1] << 8)) : ((u[i] << 8) | u[i + 1]);
            i += 2;
            // A high surrogate needs a complete low one after it. D83D DE00 gives 0x10000 + (0x3D
            // << 10) + 0x200 = U+1F600. When the next unit doesn't fit, i still points at it, so
            // it is decoded on its own and only the lone surrogate is replaced.
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < size) {
                const wxUint32 next = little ? (u[i] | (u[i + 1] << 8)) : ((u[i] << 8) | u[i + 1]);
                if (next >= 0xDC00 && next <= 0xDFFF) {
                    i += 2;
                    text += wxUniChar(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
                    continue;
                }
            }
            text += (unit == 0 || (unit >= 0xD800 && unit <= 0xDFFF)) ? kReplacement : wxUniChar(unit);
        }
        if (size % 2)
            text += kReplacement;
        return text;
    }
    if (name == "ISO-8859-1" || name == "LATIN1" || name == "ISO8859-1") {
        // Browsers read this label as Windows-1252, and so do the documents that carry it.
        name = "WINDOWS-1252";
    }
    wxString text;
    {
        // An unknown name or a failed conversion is an expected case here, so the toolkit's log
        // messages are silenced until this block ends.
        wxLogNull quiet;
        wxCSConv conv(name);
        if (conv.IsOk() && size > 0) {
            // The first call only measures, and the second fills the buffer. The size is passed
            // explicitly because the data need not end in a zero; zeros inside it are converted
            // too and replaced below.
            const size_t needed = conv.ToWChar(nullptr, 0, data, size);
            if (needed != wxCONV_FAILED) {
                std::unique_ptr<wchar_t[]> wide(new wchar_t[needed + 1]);
                conv.ToWChar(wide.get(), needed, data, size);
                text.assign(wide.get(), needed);
                text.Replace(wxString(wxUniChar(0)), wxString(kReplacement));
                return text;
            }
        }
    }
    return DecodeUTF8Lenient(data, size);
}

wxString FindDeclaredCharset(const char* data, size_t size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    if (size >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        return "UTF-8";
    if (size >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return "UTF-16LE";
    if (size >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        return "UTF-16BE";
    std::string prefix(data, std::min<size_t>(size, 1024));
    // Lower-casing lets the search ignore case, but it also means that the name found comes back
    // in lower case.
    for (char& c : prefix)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    // The whole prefix is searched for "charset" before "encoding" is tried, so a "charset=" wins
    // even when an "encoding=" stands before it.
    for (const char* key : {"charset", "encoding"}) {
        size_t at = 0;
        while ((at = prefix.find(key, at)) != std::string::npos) {
            at += strlen(key);
            const std::string value = ValueAfter(prefix, at);
            // A key without "=" or with an empty value, such as the word in running text, doesn't
            // end the search; the next occurrence is tried.
            if (!value.empty())
                return DecodeUTF8Lenient(value.data(), value.size());
        }
    }
    return wxString();
}

bool ReadStreamBytes(wxInputStream& stream, size_t maxBytes, std::string& bytes)
{
    bytes.clear();
    char chunk[64 * 1024];
    while (true) {
        stream.Read(chunk, sizeof chunk);
        const size_t got = stream.LastRead();
        if (got == 0)
            return true;
        // Testing before appending keeps the result within the limit: the piece that would pass it
        // is dropped whole. Input of exactly maxBytes still succeeds, since the next read brings
        // nothing.
        if (bytes.size() + got > maxBytes)
            return false;
        bytes.append(chunk, got);
    }
}
