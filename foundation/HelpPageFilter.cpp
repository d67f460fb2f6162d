#include "foundation/HelpPageFilter.h"

#include <wx/filesys.h>
#include <wx/html/htmlwin.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/zstream.h>

#include <cstring>

namespace {

const char kSignature[4] = {'Q', 'H', 'T', 'E'};
// Far beyond any manual page; keeps a hostile stream from filling memory.
const size_t kMaxPageBytes = 64u * 1024u * 1024u;

} // namespace

std::vector<unsigned char> EncodeHelpPage(const wxString& html)
{
    wxMemoryOutputStream memory;
    memory.Write(kSignature, sizeof kSignature);
    {
        wxZlibOutputStream zlib(memory, wxZ_BEST_COMPRESSION, wxZLIB_ZLIB);
        const wxScopedCharBuffer utf8 = html.utf8_str();
        zlib.Write(utf8.data(), utf8.length());
        zlib.Close();
    }
    std::vector<unsigned char> bytes(memory.GetSize());
    if (!bytes.empty())
        memory.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

bool DecodeHelpPage(wxInputStream& stream, wxString& html)
{
    html.clear();
    // The compression library reports damaged data as errors of its own: a
    // page that can't be read is answered with false, not with a dialog.
    wxLogNull quiet;

    char signature[sizeof kSignature];
    if (!stream.ReadAll(signature, sizeof signature) || std::memcmp(signature, kSignature, sizeof kSignature))
        return false;

    wxZlibInputStream zlib(stream, wxZLIB_ZLIB);
    if (!zlib.IsOk())
        return false;
    std::string utf8;
    char chunk[64 * 1024];
    for (;;) {
        zlib.Read(chunk, sizeof chunk);
        const size_t got = zlib.LastRead();
        if (got > kMaxPageBytes - utf8.size())
            return false;
        utf8.append(chunk, got);
        if (zlib.Eof())
            break;
        if (!zlib.IsOk() || got == 0)
            return false;
    }
    // Eof is also what a cut-off stream ends in: only a stream that reached the
    // compressed data's own end is a whole page.
    if (zlib.GetLastError() != wxSTREAM_EOF)
        return false;
    if (utf8.empty()) {
        html.clear();
        return true;
    }
    wxString text = wxString::FromUTF8(utf8.data(), utf8.size());
    if (text.empty())
        return false;
    html = text;
    return true;
}

wxIMPLEMENT_DYNAMIC_CLASS(wxHtmlFilterHelpPage, wxHtmlFilter);

bool wxHtmlFilterHelpPage::CanRead(const wxFSFile& file) const
{
    return file.GetLocation().Lower().EndsWith(wxS(".hte"));
}

wxString wxHtmlFilterHelpPage::ReadFile(const wxFSFile& file) const
{
    wxInputStream* stream = file.GetStream();
    wxString html;
    if (!stream || !DecodeHelpPage(*stream, html))
        return wxString();
    return html;
}

void InstallHelpPageFilter()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    wxHtmlWindow::AddFilter(new wxHtmlFilterHelpPage);
}
