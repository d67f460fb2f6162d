#pragma once

// Texts of given code points and bytes shown as hex, for tests that compare encoded output byte for
// byte: a failure then names the bytes that differ, control characters and NULs included.

#include <wx/string.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace quobe::test {

// One wide character per value, any value (surrogates, values beyond Unicode) as it stands.
inline wxString WideText(std::initializer_list<std::uint32_t> codes)
{
    wxString text;
    for (const std::uint32_t code : codes)
        text.append(1, static_cast<wchar_t>(code));
    return text;
}

inline std::string HexBytes(const std::string& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    for (const unsigned char byte : bytes) {
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
        hex += ' ';
    }
    return hex;
}

} // namespace quobe::test
