/*
 * Builds two dialogs around an HTML page. The about dialog gets its page text in Create, sizes
 * itself to the laid-out page and passes outside links from its page window to LaunchBrowser. The
 * information dialog is created empty: its owner then calls SetPage and, if wanted, FitToPage, and
 * reads m_showNextTime after closing. Both create their controls through virtual methods called
 * from Create, after the native dialog exists.
 */
#include "ui/help/HtmlInfoDialogs.h"

#include "foundation/DisplayScaling.h"
#include "ui/wxEnhancedHtmlWindow.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/log.h>
#include <wx/mimetype.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/utils.h>
#include <wx/valgen.h>

#include <memory>

wxIMPLEMENT_DYNAMIC_CLASS(wxHtmlAboutDialog, wxDialog);

wxAboutDialogHtmlWindow::wxAboutDialogHtmlWindow(wxWindow* parent, wxWindowID id, const wxPoint& pos,
                                                 const wxSize& size, long style)
    : wxHtmlWindow(parent, id, pos, size, style, wxS("htmlWindow"))
{
    SetBorders(5);
}

// "mailto:someone" is outside; "page2.htm", with no scheme, is not and stays with the toolkit.
bool wxAboutDialogHtmlWindow::IsOutsideLink(const wxString& href)
{
    for (const wxChar* scheme : {wxS("http:"), wxS("https:"), wxS("ftp:"), wxS("mailto:"), wxS("file:")}) {
        if (href.Contains(scheme))
            return true;
    }
    return false;
}

void wxAboutDialogHtmlWindow::OnLinkClicked(const wxHtmlLinkInfo& link)
{
    const wxString href = link.GetHref();
    // The cast gives null when the page sits in some other top-level window; outside links then
    // take the toolkit's path as well.
    auto* dialog = wxDynamicCast(wxGetTopLevelParent(this), wxHtmlAboutDialog);
    if (IsOutsideLink(href) && dialog) {
        // "file:a.htm#part" is passed on as "file:a.htm"; an address without "#" is passed on
        // whole.
        dialog->LaunchBrowser(href.BeforeFirst(wxS('#')));
        return;
    }
    wxHtmlWindow::OnLinkClicked(link);
}

bool wxHtmlAboutDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxString& pageText,
                               const wxPoint& pos, const wxSize& size, long style, const wxSize& pageWindowSize)
{
    if (!wxDialog::Create(parent, id, title, pos, size, style, wxS("dialog")))
        return false;
    // Stored before CreateControls, which takes no page arguments and reads these members.
    m_pageText = pageText;
    m_pageWindowSize = pageWindowSize;
    CreateControls(this);
    Centre(wxBOTH);
    return true;
}

bool wxHtmlAboutDialog::CreateControls(wxWindow* parent)
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    m_pageWindow = new wxAboutDialogHtmlWindow(parent, wxID_ANY, wxDefaultPosition, m_pageWindowSize,
                                               wxBORDER_THEME | wxHW_SCROLLBAR_NEVER);
    // The page must be set before its size is asked for: the root cell exists only once the source
    // has been parsed and laid out.
    m_pageWindow->SetPage(m_pageText);
    wxHtmlContainerCell* cell = m_pageWindow->GetInternalRepresentation();
    // A page measuring 300 by 200 gives a window of 310 by 210; without a cell it is 10 by 10. The
    // window has no scroll bars, so it has to hold the whole page.
    const wxSize fitted(cell ? cell->GetWidth() + 10 : 10, cell ? cell->GetHeight() + 10 : 10);
    m_pageWindow->SetSize(fitted);
    // Also makes this the window's minimum size, which the sizer needs in order to fit the dialog
    // round it.
    m_pageWindow->SetInitialSize(fitted);
    sizer->Add(m_pageWindow, 0, wxALIGN_CENTER | wxALL, 5);
    auto* close = new wxButton(parent, wxID_CANCEL, _("Close"));
    close->SetDefault();
    close->SetFocus();
    sizer->Add(close, 0, wxALIGN_RIGHT | wxALL, 5);
    parent->SetSizer(sizer);
    parent->Layout();
    sizer->Fit(parent);
    sizer->SetSizeHints(parent);
    return true;
}

bool wxHtmlAboutDialog::LaunchBrowser(const wxString& url)
{
    // The caller owns the returned file type, hence the smart pointer; it is null when the system
    // knows no type for html.
    std::unique_ptr<wxFileType> type(wxTheMimeTypesManager ? wxTheMimeTypesManager->GetFileTypeFromExtension(wxS("html"))
                                                           : nullptr);
    if (!type) {
        wxLogError(_("Impossible to determine the file type for extension html. Please edit your MIME types."));
        return false;
    }
    wxString command;
    if (type->GetOpenCommand(&command, wxFileType::MessageParameters(url, wxString())) && !command.empty()) {
        if (command.Contains(wxS("http://")))
            command.Replace(wxS("file://"), wxString());
        // Does not wait for the program: true means that it was started, not that it has shown the
        // page.
        return wxExecute(command, wxEXEC_ASYNC) != 0;
    }
    wxMessageBox(_("Could not determine the command for running the browser."), _("Browsing problem"),
                 wxOK | wxICON_EXCLAMATION, nullptr);
    return false;
}

// The toolkit turns the title bar's close box into a click on the wxID_CANCEL button, so this
// single entry serves both ways of closing.
wxBEGIN_EVENT_TABLE(wxHtmlInfoDialog, wxDialog)
    EVT_BUTTON(wxID_CANCEL, wxHtmlInfoDialog::OnClose)
wxEND_EVENT_TABLE()

wxHtmlInfoDialog::wxHtmlInfoDialog(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                                   const wxSize& size, long style, bool showCheckBox, bool showNextTime)
    : m_showCheckBox(showCheckBox), m_showNextTime(showNextTime)
{
    // While this constructor runs, virtual calls reach this class's own versions. A derived class
    // that overrides CreateControls or CreateHtmlWindow has to use the default constructor and
    // call Create afterwards.
    Create(parent, id, title, pos, size, style);
}

bool wxHtmlInfoDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                              const wxSize& size, long style)
{
    if (!wxDialog::Create(parent, id, title, pos, size, style, wxS("dialog")))
        return false;
    CreateControls(this);
    Centre(wxBOTH);
    return true;
}

// A style of 0 stands for the themed border. Besides returning the window it stores it in
// m_pageWindow, which CreateControls reads; that member is private, so an override has to go
// through this method to set it.
wxHtmlWindow* wxHtmlInfoDialog::CreateHtmlWindow(wxWindow* parent, long style)
{
    auto* page = new wxEnhancedHtmlWindow(parent, wxID_ANY, wxDefaultPosition, wxSize(100, 100),
                                          style == 0 ? static_cast<long>(wxBORDER_THEME) : style);
    page->SetBorders(10);
    m_pageWindow = page;
    return page;
}

void wxHtmlInfoDialog::CreateControls(wxWindow* parent)
{
    const int s = ScaleForDPI(5);
    CreateHtmlWindow(this, 0);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(m_pageWindow, 1, wxGROW | wxALL, s);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    top->Add(row, 0, wxGROW);
    if (m_showCheckBox) {
        // The validator holds the address of m_showNextTime: it sets the box from it when the
        // dialog is initialised and writes it back in OnClose.
        auto* box = new wxCheckBox(parent, wxID_ANY, _("&Show next time"), wxDefaultPosition, wxDefaultSize, 0,
                                   wxGenericValidator(&m_showNextTime), wxS("check"));
        row->Add(box, 0, wxALL, 2 * s);
        // Pushes the Close button to the far side of the row from the box.
        row->AddStretchSpacer();
    }
    auto* close = new wxButton(parent, wxID_CANCEL, _("Close"));
    close->SetDefault();
    close->SetFocus();
    row->Add(close, 0, wxALL, 2 * s);
    parent->SetAutoLayout(true);
    parent->SetSizer(top);
    parent->Layout();
}

void wxHtmlInfoDialog::SetPage(const wxString& html)
{
    if (m_pageWindow)
        m_pageWindow->SetPage(html);
}

// Call after Create and SetPage: it uses the page window and the dialog's sizer without testing
// them.
void wxHtmlInfoDialog::FitToPage(int width, int maxHeight)
{
    // The width comes first because the text wraps to it, and the height read below depends on
    // that wrapping.
    m_pageWindow->SetSize(width, 100);
    m_pageWindow->Layout();
    wxHtmlContainerCell* cell = m_pageWindow->GetInternalRepresentation();
    const int pageWidth = cell ? cell->GetWidth() : width;
    const int pageHeight = cell ? cell->GetHeight() : 0;
    // With a maximum of 400, a page 300 high gives 325, one of 390 gives 415 and is cut to 400,
    // and one of 10 gives 35 and is raised to 50. The lower bound is applied last, so it wins over
    // a maximum below 50.
    const wxSize fitted(pageWidth + 10, std::max(50, std::min(maxHeight, pageHeight + 25)));
    m_pageWindow->SetSize(fitted);
    m_pageWindow->SetInitialSize(fitted);
    GetSizer()->Fit(this);
    Centre(wxBOTH);
}

void wxHtmlInfoDialog::OnClose(wxCommandEvent&)
{
    // Must precede the end of the modal loop: the caller reads m_showNextTime as soon as ShowModal
    // returns. A modeless dialog is just hidden, so its owner can show it again and has to destroy
    // it.
    TransferDataFromWindow();
    if (IsModal())
        EndModal(wxID_CANCEL);
    else
        Hide();
}
