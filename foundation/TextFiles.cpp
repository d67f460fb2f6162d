#include "foundation/TextFiles.h"

#include "foundation/BoundedRead.h"

#include <wx/file.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/textfile.h>

#include <cstring>
#include <vector>

namespace {

constexpr size_t kHeadSize = 1000;

// The first bytes of a file, followed by enough zero bytes that every trial
// decoding finds its terminator inside the buffer.
bool ReadHead(const wxString& path, std::vector<char>& head)
{
    wxLogNull noLog;
    wxFile file;
    if (!wxFileName::FileExists(path) || !file.Open(path))
        return false;
    head.assign(kHeadSize + 4, '\0');
    const ssize_t got = file.Read(head.data(), kHeadSize);
    if (got == wxInvalidOffset)
        return false;
    head.resize(static_cast<size_t>(got) + 4, '\0');
    return true;
}

size_t EightBitLength(const std::vector<char>& head)
{
    return strnlen(head.data(), head.size());
}

size_t SixteenBitLength(const std::vector<char>& head)
{
    size_t length = 0;
    while (length + 1 < head.size() && (head[length] != '\0' || head[length + 1] != '\0'))
        length += 2;
    return length;
}

// "UTF-16" in the platform's byte order, a byte-order mark read as a character.
// The toolkit's named converter for "UTF-16" goes through iconv here, which
// fails on text that starts with a mark.
const wxMBConv& Utf16Converter()
{
    static const wxMBConvUTF16 converter;
    return converter;
}

// The trial decodings of a file head, in the order in which a declaration is
// looked for: the bytes as character codes, then the named converters. A
// decoding that fails gives the empty text.
std::vector<wxString> DecodeHead(const std::vector<char>& head)
{
    wxLogNull noLog;
    std::vector<wxString> texts;

    const size_t eightBit = EightBitLength(head);
    wxString bytes;
    bytes.reserve(eightBit);
    for (size_t i = 0; i < eightBit; ++i)
        bytes += wxUniChar(static_cast<unsigned int>(static_cast<unsigned char>(head[i])));
    texts.push_back(bytes);

    texts.emplace_back(head.data(), wxConvISO8859_1, eightBit);
    texts.emplace_back(head.data(), wxConvUTF8, eightBit);
    texts.emplace_back(head.data(), Utf16Converter(), SixteenBitLength(head));
    return texts;
}

wxString ValueAfterKey(const wxString& text, size_t keyEnd)
{
    size_t start = keyEnd;
    while (start < text.length() && (text[start] == '"' || text[start] == '\'' || text[start] == ' '))
        ++start;
    size_t end = start;
    while (end < text.length()) {
        const wxUniChar ch = text[end];
        if (ch == '"' || ch == '\'' || ch == ' ' || ch == ';' || ch == '\n' || ch == '\r')
            break;
        ++end;
    }
    return text.Mid(start, end - start);
}

// Reads a whole text file, converts it at once and splits it into lines at LF,
// CR LF and lone CR. A file of more than 4 bytes that converts to nothing is an
// error. (The toolkit's text-file reader of this version answers no lines for
// it instead, which would make every encoding seem to fit.)
bool ReadTextLines(const wxString& path, const wxMBConv& conv, std::vector<wxString>& lines)
{
    lines.clear();
    wxFile file;
    if (!file.Open(path))
        return false;
    std::vector<char> bytes;
    char block[4096];
    for (;;) {
        const ssize_t got = file.Read(block, sizeof block);
        if (got == wxInvalidOffset)
            return false;
        if (got == 0)
            break;
        bytes.insert(bytes.end(), block, block + got);
    }
    const wxString text = bytes.empty() ? wxString() : wxString(bytes.data(), conv, bytes.size());
    if (bytes.size() > 4 && text.empty()) {
        wxLogError(_("Failed to convert file \"%s\" to Unicode."), path);
        return false;
    }

    size_t lineStart = 0;
    for (size_t i = 0; i < text.length(); ++i) {
        const wxUniChar ch = text[i];
        if (ch != '\n' && ch != '\r')
            continue;
        lines.push_back(text.Mid(lineStart, i - lineStart));
        if (ch == '\r' && i + 1 < text.length() && text[i + 1] == '\n')
            ++i;
        lineStart = i + 1;
    }
    if (lineStart < text.length())
        lines.push_back(text.Mid(lineStart));
    return true;
}

bool FileReadsAs(const wxString& path, const wxMBConv& conv)
{
    wxLogNull noLog;
    std::vector<wxString> lines;
    return wxFileName::FileExists(path) && ReadTextLines(path, conv, lines);
}

bool StartsWith(const std::vector<char>& head, const char* prefix)
{
    const size_t length = strlen(prefix);
    // The head carries four padding zeros after the file's bytes.
    return head.size() >= length + 4 && memcmp(head.data(), prefix, length) == 0;
}

} // namespace

wxString DetectTextFileEncoding(const wxString& path)
{
    std::vector<char> head;
    if (!ReadHead(path, head))
        return wxString();
    for (const wxString& text : DecodeHead(head)) {
        if (text.empty())
            continue;
        for (const wxChar* key : {wxT("encoding="), wxT("charset=")}) {
            const size_t found = text.find(key);
            if (found != wxString::npos)
                return ValueAfterKey(text, found + wxStrlen(key));
        }
    }
    return wxString();
}

wxString GuessTextFileEncoding(const wxString& path)
{
    std::vector<char> head;
    if (!ReadHead(path, head))
        return wxString();
    if (StartsWith(head, "\xEF\xBB\xBF"))
        return wxT("UTF-8");
    if (StartsWith(head, "\xFE\xFF") || StartsWith(head, "\xFF\xFE"))
        return wxT("UTF-16");

    if (FileReadsAs(path, wxConvUTF8))
        return wxT("UTF-8");
    const wxCSConv latin2(wxT("ISO8859-2"));
    if (latin2.IsOk() && FileReadsAs(path, latin2))
        return wxT("ISO8859-2");
    if (FileReadsAs(path, Utf16Converter()))
        return wxT("UTF-16");
    return wxString();
}

bool HasUtf8ByteOrderMark(const wxString& path)
{
    std::vector<char> head;
    return ReadHead(path, head) && StartsWith(head, "\xEF\xBB\xBF");
}

bool IsUtf8TextFile(const wxString& path)
{
    return HasUtf8ByteOrderMark(path) || FileReadsAs(path, wxConvUTF8);
}

wxString LoadTextFileLines(const wxString& path, const wxMBConv& conv)
{
    std::vector<wxString> lines;
    if (!ReadTextLines(path, conv, lines))
        return wxString();
    wxString text;
    for (const wxString& line : lines) {
        text += line;
        text += wxT('\n');
    }
    return text;
}

bool ConvertTextFileEncoding(const wxString& path, const wxMBConv& from, const wxMBConv& to)
{
    std::vector<wxString> lines;
    if (!ReadTextLines(path, from, lines))
        return false;
    wxString text;
    for (const wxString& line : lines) {
        text += line;
        text += wxT("\r\n");
    }

    // Converted whole, so that an encoding with a byte-order mark writes it
    // once, and so that a character the target can't hold fails the operation
    // before the file is touched.
    const wxWCharBuffer wide = text.wc_str();
    std::vector<char> bytes;
    if (!text.empty()) {
        const size_t byteCount = to.FromWChar(nullptr, 0, wide.data(), wide.length());
        if (byteCount == wxCONV_FAILED) {
            wxLogError(_("Could not convert %s to the new encoding."), path);
            return false;
        }
        bytes.resize(byteCount);
        if (byteCount > 0 &&
            to.FromWChar(bytes.data(), byteCount, wide.data(), wide.length()) == wxCONV_FAILED)
            return false;
    }

    wxTempFile output;
    if (!output.Open(path))
        return false;
    if (!bytes.empty() && !output.Write(bytes.data(), bytes.size())) {
        output.Discard();
        return false;
    }
    return output.Commit();
}

wxString ReadDoctypeDeclaration(const wxString& path)
{
    std::vector<char> head;
    if (!ReadHead(path, head))
        return wxString();
    for (const wxString& text : DecodeHead(head)) {
        const size_t start = text.find(wxT("<!DOCTYPE"));
        if (start == wxString::npos)
            continue;
        const size_t end = text.find(wxT('>'), start);
        return text.Mid(start, end == wxString::npos ? wxString::npos : end - start) + wxT(">");
    }
    return wxString();
}

bool ReadDataString(wxDataInputStream& reader, bool asUtf8, wxString& text)
{
    text.clear();
    wxInputStream& stream = GetDataReaderStream(reader);
    wxUint32 count = 0;
    if (!ReadCheckedUint32(reader, count))
        return false;
    if (count == 0)
        return true;
    std::vector<unsigned char> bytes;
    if (!ReadBoundedBytes(stream, count, bytes))
        return false;
    const char* data = reinterpret_cast<const char*>(bytes.data());
    if (asUtf8) {
        const wxMBConv* conv = reader.GetConv();
        text = wxString(data, conv ? *conv : static_cast<const wxMBConv&>(wxConvUTF8), bytes.size());
    } else {
        text = wxString(data, wxConvISO8859_1, strnlen(data, bytes.size()));
    }
    return true;
}

wxString ReadDataString(wxDataInputStream& reader, bool asUtf8)
{
    wxString text;
    ReadDataString(reader, asUtf8, text);
    return text;
}
