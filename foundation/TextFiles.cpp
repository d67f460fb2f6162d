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
        bytes += wxUniChar(static_cast<unsigned char>(head[i]));
    texts.push_back(bytes);

    texts.emplace_back(head.data(), wxCSConv(wxT("ISO8859-1")), eightBit);
    texts.emplace_back(head.data(), wxCSConv(wxT("UTF-8")), eightBit);
    texts.emplace_back(head.data(), wxCSConv(wxT("UTF-16")), SixteenBitLength(head));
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

bool ReadLines(wxTextFile& file, const wxString& path, const wxMBConv& conv)
{
    return wxFileName::FileExists(path) && file.Open(path, conv);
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

    wxLogNull noLog;
    for (const wxChar* name : {wxT("UTF-8"), wxT("ISO8859-2"), wxT("UTF-16")}) {
        wxCSConv conv(name);
        if (!conv.IsOk())
            continue;
        wxTextFile file;
        if (ReadLines(file, path, conv))
            return name;
    }
    return wxString();
}

bool HasUtf8ByteOrderMark(const wxString& path)
{
    std::vector<char> head;
    return ReadHead(path, head) && StartsWith(head, "\xEF\xBB\xBF");
}

bool IsUtf8TextFile(const wxString& path)
{
    if (HasUtf8ByteOrderMark(path))
        return true;
    wxLogNull noLog;
    wxTextFile file;
    return ReadLines(file, path, wxConvUTF8);
}

wxString LoadTextFileLines(const wxString& path, const wxMBConv& conv)
{
    wxTextFile file;
    if (!file.Open(path, conv))
        return wxString();
    wxString text;
    for (size_t i = 0; i < file.GetLineCount(); ++i) {
        text += file.GetLine(i);
        text += wxT('\n');
    }
    return text;
}

bool ConvertTextFileEncoding(const wxString& path, const wxMBConv& from, const wxMBConv& to)
{
    wxTextFile file;
    if (!file.Open(path, from))
        return false;
    wxString text;
    for (size_t i = 0; i < file.GetLineCount(); ++i) {
        text += file.GetLine(i);
        text += wxT("\r\n");
    }
    file.Close();

    // Converted whole, so that an encoding with a byte-order mark writes it once.
    size_t byteCount = 0;
    wxCharBuffer bytes;
    if (!text.empty()) {
        bytes = to.cWC2MB(text.wc_str(), text.length(), &byteCount);
        if (byteCount == wxCONV_FAILED) {
            wxLogError(_("Could not convert %s to the new encoding."), path);
            return false;
        }
    }

    wxTempFile output;
    if (!output.Open(path))
        return false;
    if (byteCount > 0 && !output.Write(bytes.data(), byteCount)) {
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
