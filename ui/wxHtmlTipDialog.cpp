/*
 * Picks tips from zip archives of HTML pages and shows them in a dialog with a history. A
 * wxHtmlTipFile reads and rewrites the pages of one archive, and a wxHtmlTipProvider chooses among
 * several and names each tip by a reference string. The dialog keeps those references, not the
 * page texts, so going back reads the page from its archive again. It holds the provider by plain
 * pointer, and its check boxes write into the provider's files, so the provider must outlive the
 * dialog.
 */
#include "ui/wxHtmlTipDialog.h"

#include "foundation/DisplayScaling.h"
#include "foundation/PathUtils.h"
#include "foundation/SystemColours.h"
#include "ui/wxEnhancedHtmlWindow.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/filesys.h>
#include <wx/sizer.h>
#include <wx/sstream.h>
#include <wx/tokenzr.h>
#include <wx/txtstrm.h>
#include <wx/valgen.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <cstdlib>
#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(wxHtmlTipDialog, wxDialog);

namespace
{

// A tip page is a few kilobytes; a member far larger is no tip and is not read.
constexpr size_t MaxTipBytes = 4 * 1024 * 1024;

// The archive is named as a URL so that "#zip:" and a member name can follow it. Opening such a
// URL needs an archive handler registered with wxFileSystem.
wxString ArchiveUrl(const wxString& archive)
{
    return wxFileSystem::FileNameToURL(wxFileName(archive));
}

} // namespace

bool wxHtmlTipFile::operator==(const wxHtmlTipFile& other) const
{
    return m_enabled == other.m_enabled && m_archive == other.m_archive && m_prefix == other.m_prefix &&
           m_id == other.m_id && m_tipCount == other.m_tipCount && m_digits == other.m_digits &&
           m_zeroBased == other.m_zeroBased && m_listed == other.m_listed && m_cutStart == other.m_cutStart &&
           m_cutEnd == other.m_cutEnd && m_label == other.m_label;
}

bool wxHtmlTipFile::ScanArchive()
{
    m_pages.Clear();
    wxFFileInputStream file(m_archive);
    if (!file.IsOk())
        return false;
    wxZipInputStream zip(file);
    while (std::unique_ptr<wxZipEntry> entry{zip.GetNextEntry()}) {
        const wxString name = entry->GetName(wxPATH_UNIX);
        const wxString extension = GetFileExtension(name).Lower();
        if (extension != wxT("htm") && extension != wxT("html"))
            continue;
        // The contents page is matched by its whole name, the other two anywhere in the member's
        // path, and the excluded pages by exact path with case.
        if (name == wxT("contents.") + extension || name.Contains(wxT("TableOfContents")) ||
            name.Lower().Contains(wxT("cover")) || m_excludedPages.Index(name, true) != wxNOT_FOUND)
            continue;
        m_pages.Add(name);
    }
    m_tipCount = static_cast<int>(m_pages.size());
    // From now on a tip number is an index into m_pages, counted from 0, and GetTip no longer
    // builds page names from the prefix.
    m_listed = true;
    return true;
}

wxString wxHtmlTipFile::ReadTipPage(const wxString& archive, const wxString& page)
{
    wxFileSystem fileSystem;
    std::unique_ptr<wxFSFile> file(fileSystem.OpenFile(ArchiveUrl(archive) + wxT("#zip:") + page));
    if (!file || !file->GetStream())
        return wxString();
    wxInputStream& stream = *file->GetStream();
    std::string bytes;
    char buffer[8192];
    while (!stream.Eof()) {
        stream.Read(buffer, sizeof buffer);
        if (stream.LastRead() == 0)
            break;
        bytes.append(buffer, stream.LastRead());
        // Checked after each block, so at most one block beyond the limit is held before the page
        // is given up as empty.
        if (bytes.size() > MaxTipBytes)
            return wxString();
    }
    wxString text;
    // Line ends become a single newline, which CutSection relies on. "a\r\nb\r\n" splits into
    // "a\r", "b\r" and an empty last token; the returns are removed and the last token dropped,
    // giving "a\nb\n".
    wxStringTokenizer lines(wxString::FromUTF8(bytes.data(), bytes.size()), wxT("\n"), wxTOKEN_RET_EMPTY_ALL);
    while (lines.HasMoreTokens()) {
        wxString line = lines.GetNextToken();
        if (!line.empty() && line.Last() == '\r')
            line.RemoveLast();
        if (!lines.HasMoreTokens() && line.empty())
            break;
        text << line << wxT("\n");
    }
    return text;
}

void wxHtmlTipFile::CutSection(wxString& text, const wxString& startMarker, const wxString& endMarker)
{
    wxString result;
    bool copying = true;
    wxStringTokenizer lines(text, wxT("\n"), wxTOKEN_RET_EMPTY_ALL);
    while (lines.HasMoreTokens()) {
        const wxString line = lines.GetNextToken();
        if (!lines.HasMoreTokens() && line.empty())
            break;
        // Marker lines are dropped themselves. The start marker is tested first, so a line holding
        // both begins a cut. Without a later end marker the rest of the page goes.
        if (line.Contains(startMarker)) {
            copying = false;
            continue;
        }
        if (line.Contains(endMarker)) {
            copying = true;
            continue;
        }
        if (copying)
            result << line << wxT("\n");
    }
    text = result;
}

void wxHtmlTipFile::GetRandomTip(wxString& text, int* number)
{
    int n = 0;
    // Draws again while the result equals the last tip. The limit of 101 draws ends the loop when
    // there is only one tip, which is then simply repeated.
    for (int draw = 0; draw < 101; ++draw) {
        n = m_tipCount > 0 ? std::rand() % m_tipCount : 0;
        // Numbered pages normally count from 1: with ten tips the draw of 0 to 9 becomes 1 to 10.
        // Listed pages keep 0 to 9, as they are indexes.
        if (!m_listed && !m_zeroBased)
            ++n;
        if (n != m_lastTip)
            break;
    }
    m_lastTip = n;
    if (number)
        *number = n;
    text = GetTip(n);
}

wxString wxHtmlTipFile::GetTip(int number)
{
    wxString text;
    if (m_listed) {
        if (m_tipCount == 0 || number < 0 || number >= m_tipCount || number >= static_cast<int>(m_pages.size()))
            return wxString();
        if (!wxFileName::FileExists(m_archive))
            return wxString();
        text = ReadTipPage(m_archive, m_pages[number]);
    } else {
        // The number is padded with zeros to m_digits: prefix "tip", 3 digits and number 7 give
        // "tip007.htm".
        const wxString page = m_prefix + wxString::Format(wxT("%0*d"), m_digits, number) + wxT(".htm");
        if (!wxFileName::FileExists(m_archive))
            return wxString();
        text = ReadTipPage(m_archive, page);
    }
    if (text.empty())
        return text;
    // The two lists are read in pairs, so lists of different length are ignored altogether. Each
    // pair replaces only the first match in the page.
    if (!m_replaceFrom.empty() && m_replaceFrom.size() == m_replaceTo.size()) {
        for (size_t i = 0; i < m_replaceFrom.size(); ++i)
            text.Replace(m_replaceFrom[i], m_replaceTo[i], false);
    }
    // The page is shown from a string and has no location of its own, so relative picture names
    // are given the archive's URL. Just these three spellings of the tag are recognised.
    const wxString prefix = ArchiveUrl(m_archive) + wxT("#zip:");
    text.Replace(wxT("<img src=\""), wxT("<img src=\"") + prefix);
    text.Replace(wxT("<img alt=\"\" src=\""), wxT("<img src=\"") + prefix);
    text.Replace(wxT("<IMG SRC=\""), wxT("<IMG SRC=\"") + prefix);
    // An empty marker would be found in every line, so both must be set.
    if (!m_cutStart.empty() && !m_cutEnd.empty())
        CutSection(text, m_cutStart, m_cutEnd);
    return text;
}

wxHtmlTipFile* wxHtmlTipProvider::FindFile(int id) const
{
    for (const auto& file : m_files) {
        if (file->m_id == id)
            return file.get();
    }
    return nullptr;
}

int wxHtmlTipProvider::GetEnabledCount() const
{
    int count = 0;
    for (const auto& file : m_files)
        count += file->m_enabled ? 1 : 0;
    return count;
}

wxString wxHtmlTipProvider::GetTip(int id, wxString* reference)
{
    int position = -1;
    if (id == -1) {
        // Holds positions in m_files, not ids, because the reference below is built from a
        // position.
        std::vector<int> enabled;
        for (size_t i = 0; i < m_files.size(); ++i) {
            if (m_files[i]->m_enabled)
                enabled.push_back(static_cast<int>(i));
        }
        if (enabled.empty())
            return wxString();
        position = enabled.size() == 1 ? enabled[0] : enabled[std::rand() % enabled.size()];
    } else {
        for (size_t i = 0; i < m_files.size() && position == -1; ++i) {
            if (m_files[i]->m_id == id)
                position = static_cast<int>(i);
        }
        if (position == -1)
            return wxString();
    }
    wxString text;
    int number = 0;
    m_files[position]->GetRandomTip(text, &number);
    // The third collection's tip 12 becomes "2:12". Positions stay valid because files are only
    // ever appended.
    if (reference)
        *reference = wxString::Format(wxT("%d:%d"), position, number);
    return text;
}

wxString wxHtmlTipProvider::GetTipByRef(const wxString& reference)
{
    long position = -1;
    long number = -1;
    // Both halves must be whole numbers, so text without a colon gives an empty tip. The enabled
    // flag is not looked at: a tip already seen can be shown again after its collection is
    // switched off.
    if (!reference.BeforeFirst(':').ToLong(&position) || !reference.AfterFirst(':').ToLong(&number))
        return wxString();
    if (position < 0 || static_cast<size_t>(position) >= m_files.size())
        return wxString();
    return m_files[position]->GetTip(static_cast<int>(number));
}

wxBEGIN_EVENT_TABLE(wxHtmlTipDialog, wxDialog)
    EVT_BUTTON(qbID_TIP_NEXT, wxHtmlTipDialog::OnNext)
    EVT_BUTTON(qbID_TIP_PREVIOUS, wxHtmlTipDialog::OnPrevious)
    EVT_UPDATE_UI(qbID_TIP_PREVIOUS, wxHtmlTipDialog::OnUpdatePrevious)
    EVT_BUTTON(wxID_CANCEL, wxHtmlTipDialog::OnClose)
wxEND_EVENT_TABLE()

wxHtmlTipDialog::wxHtmlTipDialog(wxHtmlTipProvider* provider, wxWindow* parent, wxWindowID id,
                                 const wxString& caption, const wxPoint& pos, const wxSize& size, long style)
{
    Create(provider, parent, id, caption, pos, size, style);
}

bool wxHtmlTipDialog::Create(wxHtmlTipProvider* provider, wxWindow* parent, wxWindowID id, const wxString& caption,
                             const wxPoint& pos, const wxSize& size, long style)
{
    m_provider = provider;
    // Set before the window is created, because the context-help button is decided at creation.
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY | wxWS_EX_BLOCK_EVENTS | wxDIALOG_EX_CONTEXTHELP);
    if (!wxDialog::Create(parent, id, caption, pos, size, style, wxT("dialog")))
        return false;
    CreateControls();
    // Never narrower than its row of check boxes and buttons: a longer row (more collections, a
    // translation) would squeeze the buttons below their text.
    const wxSize minimum = GetSizer()->GetMinSize();
    SetMinClientSize(minimum);
    wxSize client = GetClientSize();
    client.IncTo(minimum);
    SetClientSize(client);
    Layout();
    Centre(wxBOTH);
    return true;
}

void wxHtmlTipDialog::CreateControls()
{
    const int border = ConvertDialogToPixels(wxSize(3, 0)).x;
    auto* top = new wxBoxSizer(wxVERTICAL);
    SetSizer(top);
    auto* inner = new wxBoxSizer(wxVERTICAL);
    top->Add(inner, 1, wxEXPAND | wxALL, border);

    m_htmlWindow = new wxEnhancedHtmlWindow(this, qbID_TIP_HTML, wxDefaultPosition, ConvertDialogToPixels(wxSize(50, 50)),
                                            GetDefaultBorderStyle() | wxHW_SCROLLBAR_AUTO | wxHSCROLL | wxVSCROLL);
    inner->Add(m_htmlWindow, 1, wxEXPAND | wxALL, border);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    inner->Add(row, 0, wxEXPAND);

    // The validator ties the box to m_showAtStartup: the dialog loads it when shown, and
    // TransferDataFromWindow writes it back.
    m_showAtStartupBox = new wxCheckBox(this, qbID_TIP_SHOW_ON_STARTUP, _("&Show on startup"), wxDefaultPosition,
                                        wxDefaultSize, 0, wxGenericValidator(&m_showAtStartup), wxT("check"));
    m_showAtStartupBox->SetHelpText(_("Click to show this window each time the program starts."));
    m_showAtStartupBox->SetToolTip(_("Click to show this window each time the program starts."));
    row->Add(m_showAtStartupBox, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    m_collectionSizer = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_collectionSizer, 0, wxALIGN_CENTER_VERTICAL);
    const wxSize spacer = ConvertDialogToPixels(wxSize(3, 3));
    // The stretching spacer takes the spare width and keeps the buttons at the right edge.
    row->Add(spacer.x, spacer.y, 1, wxALIGN_CENTER_VERTICAL | wxALL, border);

    auto* previous = new wxButton(this, qbID_TIP_PREVIOUS, _("<< &Previous"), wxDefaultPosition, wxDefaultSize, 0,
                                  wxDefaultValidator, wxT("button"));
    previous->SetHelpText(_("Click to show the previous tip."));
    previous->SetToolTip(_("Click to show the previous tip."));
    row->Add(previous, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);
    auto* next = new wxButton(this, qbID_TIP_NEXT, _("&Next >>"));
    next->SetHelpText(_("Click to show the next tip."));
    next->SetToolTip(_("Click to show the next tip."));
    row->Add(next, 0, wxALIGN_CENTER_VERTICAL | wxTOP | wxBOTTOM | wxRIGHT, border);
    auto* close = new wxButton(this, wxID_CANCEL, _("Close"));
    close->SetDefault();
    close->SetHelpText(_("Close this window."));
    close->SetToolTip(_("Close this window."));
    row->Add(close, 0, wxALIGN_CENTER_VERTICAL | wxALL, border);

    // With a single collection there is nothing to choose. Collections without a label get no box
    // and keep the enabled state they came with.
    if (m_provider && m_provider->GetCount() > 1) {
        for (size_t i = 0; i < m_provider->GetCount(); ++i) {
            wxHtmlTipFile& file = m_provider->GetFile(i);
            if (file.m_label.empty())
                continue;
            auto* box = new wxCheckBox(this, wxID_ANY, file.m_label, wxDefaultPosition, wxDefaultSize, 0,
                                       wxGenericValidator(&file.m_enabled), wxT("check"));
            m_collectionSizer->Add(box, 0, wxALL, ScaleForDPI(5));
        }
    }
    // The first tip is drawn while the window is being built, from the enabled flags as the
    // provider holds them.
    NextTip();
}

void wxHtmlTipDialog::ShowTip(const wxString& html)
{
    m_htmlWindow->SetPage(html);
}

void wxHtmlTipDialog::NextTip()
{
    if (!m_provider)
        return;
    // A new tip is drawn only at the end of the history. With three tips seen, Next at position 2
    // draws a fourth, while at position 1 it shows the one at 2 again. An empty draw leaves page
    // and history alone.
    if (m_position == -1 || m_position == static_cast<int>(m_history.size()) - 1) {
        wxString reference;
        const wxString text = m_provider->GetTip(-1, &reference);
        if (!text.empty()) {
            ShowTip(text);
            m_history.Add(reference);
            m_position = static_cast<int>(m_history.size()) - 1;
        }
        return;
    }
    ++m_position;
    const wxString text = m_provider->GetTipByRef(m_history[m_position]);
    if (!text.empty())
        ShowTip(text);
}

void wxHtmlTipDialog::PreviousTip()
{
    if (!m_provider || m_position <= 0)
        return;
    --m_position;
    const wxString text = m_provider->GetTipByRef(m_history[m_position]);
    if (!text.empty())
        ShowTip(text);
}

void wxHtmlTipDialog::OnNext(wxCommandEvent&)
{
    // The collection boxes must be read first, so that a change just made counts for this draw.
    TransferDataFromWindow();
    NextTip();
}

void wxHtmlTipDialog::OnPrevious(wxCommandEvent&)
{
    PreviousTip();
}

void wxHtmlTipDialog::OnUpdatePrevious(wxUpdateUIEvent& event)
{
    event.Enable(m_position > 0);
}

void wxHtmlTipDialog::OnClose(wxCommandEvent&)
{
    // Closing also keeps the boxes' values, which wxDialog's own cancel handling would not save.
    // The result is wxID_OK even though the button is the cancel one.
    TransferDataFromWindow();
    EndModal(wxID_OK);
}
