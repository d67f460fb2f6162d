#pragma once

// Help pages stored with the extension "hte": the bytes "QHTE" followed by the
// page's UTF-8 HTML compressed as one zlib stream. HTML windows read them
// through wxHtmlFilterHelpPage once it is installed.

#include <wx/html/htmlfilt.h>
#include <wx/stream.h>
#include <wx/string.h>

#include <vector>

std::vector<unsigned char> EncodeHelpPage(const wxString& html);
// False, with html empty, for anything that is not a whole page in that form
// (wrong signature, damaged or truncated stream, text that is not UTF-8) and
// for a page that would unpack to more than 64 MiB.
bool DecodeHelpPage(wxInputStream& stream, wxString& html);

class wxHtmlFilterHelpPage : public wxHtmlFilter
{
public:
    // Files whose name ends in ".hte", in any case.
    bool CanRead(const wxFSFile& file) const override;
    // A page that can't be decoded reads as empty.
    wxString ReadFile(const wxFSFile& file) const override;

private:
    wxDECLARE_DYNAMIC_CLASS(wxHtmlFilterHelpPage);
};

// Adds the filter to the HTML windows' list once per run.
void InstallHelpPageFilter();
