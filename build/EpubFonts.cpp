#include "build/EpubText.h"

#include "project/ebBasicInfo.h"

#include <wx/file.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>

#include <cstdint>
#include <cstring>

namespace {

// bits has to lie between 1 and 31: at 0 the right shift would be by 32, which is undefined for a
// 32-bit value. The callers pass 1, 5 and 30.
uint32_t RotateLeft(uint32_t value, int bits)
{
    return (value << bits) | (value >> (32 - bits));
}

void ProcessBlock(const unsigned char block[64], uint32_t state[5])
{
    uint32_t w[80];
    // Bytes are joined by shifts, most significant first, so the words come out the same whatever
    // the byte order of the machine.
    for (int i = 0; i < 16; ++i)
        w[i] = static_cast<uint32_t>(block[i * 4]) << 24 | static_cast<uint32_t>(block[i * 4 + 1]) << 16 |
               static_cast<uint32_t>(block[i * 4 + 2]) << 8 | static_cast<uint32_t>(block[i * 4 + 3]);
    for (int i = 16; i < 80; ++i)
        w[i] = RotateLeft(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    for (int i = 0; i < 80; ++i) {
        uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const uint32_t temp = RotateLeft(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = RotateLeft(b, 30);
        b = a;
        a = temp;
    }
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

} // namespace

void ComputeSHA1(const unsigned char* bytes, size_t length, unsigned char digest[20])
{
    uint32_t state[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    size_t offset = 0;
    for (; offset + 64 <= length; offset += 64)
        ProcessBlock(bytes + offset, state);
    unsigned char tail[128] = {};
    const size_t rest = length - offset;
    if (rest)
        std::memcpy(tail, bytes + offset, rest);
    tail[rest] = 0x80;
    // The 0x80 marker and the 8-byte length must fit behind the leftover bytes. With 55 left over,
    // 55 + 1 + 8 is 64 and one block is enough; with 56 the sum is 65, so the length moves to the
    // end of a second block.
    const size_t tailLength = rest + 1 + 8 <= 64 ? 64 : 128;
    const uint64_t bits = static_cast<uint64_t>(length) * 8;
    for (int i = 0; i < 8; ++i)
        tail[tailLength - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    ProcessBlock(tail, state);
    if (tailLength == 128)
        ProcessBlock(tail + 64, state);
    for (int i = 0; i < 5; ++i)
        for (int j = 0; j < 4; ++j)
            digest[i * 4 + j] = static_cast<unsigned char>(state[i] >> (24 - 8 * j));
}

wxString StripIdentifierWhitespace(const wxString& text)
{
    wxString result;
    for (wxUniChar c : text)
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
            result += c;
    return result;
}

bool ObfuscateFontFile(const wxString& sourcePath, const wxString& targetPath, const wxString& keyText)
{
    const wxScopedCharBuffer keyBytes = keyText.utf8_str();
    unsigned char key[20];
    ComputeSHA1(reinterpret_cast<const unsigned char*>(keyBytes.data()), keyBytes.length(), key);

    wxFile source;
    if (!wxFile::Exists(sourcePath) || !source.Open(sourcePath, wxFile::read))
        return false;
    const wxFileOffset size = source.Length();
    if (size < 0)
        return false;
    wxFile target;
    if (!target.Create(targetPath, true))
        return false;

    // The first 1040 bytes (52 passes of the 20-byte key) are transformed; the rest is copied.
    unsigned char buffer[1040];
    wxFileOffset remaining = size;
    const size_t head = static_cast<size_t>(remaining < 1040 ? remaining : 1040);
    if (source.Read(buffer, head) != static_cast<ssize_t>(head))
        return false;
    for (size_t i = 0; i < head; ++i)
        buffer[i] ^= key[i % 20];
    if (target.Write(buffer, head) != head)
        return false;
    remaining -= static_cast<wxFileOffset>(head);
    // A 3000-byte font takes 1040 bytes in the head, then pieces of 1024 and 936. The pieces reuse
    // the head's buffer, so they may not grow beyond 1040.
    while (remaining > 0) {
        const size_t piece = static_cast<size_t>(remaining < 1024 ? remaining : 1024);
        if (source.Read(buffer, piece) != static_cast<ssize_t>(piece) || target.Write(buffer, piece) != piece)
            return false;
        remaining -= static_cast<wxFileOffset>(piece);
    }
    return target.Close();
}

wxString MakeObfuscationKeyText(const ebBasicInfo& info)
{
    const wxString identifier = info.GetIdentifier();
    return StripIdentifierWhitespace(identifier.empty() ? info.GetTitle() : identifier);
}

bool ObfuscateFontFileInPlace(const wxString& fontPath, const wxString& keyText)
{
    const wxFileName font(fontPath);
    wxFileName copy(font);
    copy.SetName(font.GetName() + "_obfuscated");
    const wxString copyPath = copy.GetFullPath();
    if (!ObfuscateFontFile(fontPath, copyPath, keyText) || !wxFileExists(copyPath)) {
        if (wxFileExists(copyPath))
            wxRemoveFile(copyPath);
        return false;
    }
    // A rename keeps the font whole at every moment: either the old file or the new one is there.
    if (wxRenameFile(copyPath, fontPath, true))
        return true;
    if (wxCopyFile(copyPath, fontPath, true)) {
        wxRemoveFile(copyPath);
        return true;
    }
    wxLogError(_("Could not rename %s to %s."), copyPath, fontPath);
    wxRemoveFile(copyPath);
    return false;
}

wxString MakeFontFaceRule(const wxString& family, const wxString& style, const wxString& weight,
                          const wxString& path)
{
    wxString rule = "@font-face {\n";
    rule << "  font-family: \"" << family << "\";\n";
    if (!style.empty() && style != "(unspecified)")
        rule << "  font-style: " << style << ";\n";
    if (!weight.empty() && weight != "(unspecified)")
        rule << "  font-weight: " << weight << ";\n";
    wxString source = path;
    // A path with an apostrophe gets double quotes, since single ones would end at the apostrophe;
    // one with only spaces gets single quotes.
    if (path.Contains(" ") || path.Contains("'"))
        source = path.Contains("'") ? "\"" + path + "\"" : "'" + path + "'";
    rule << "  src: url(" << source << ");\n";
    rule << "}\n";
    return rule;
}
