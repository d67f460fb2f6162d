/*
 * Shows one build message as an HTML page beside a column of buttons, and turns buttons, arrow
 * keys and links into calls on the attached error window. The index, count, text and location flag
 * come from outside through the setters. Stepping does not write m_index itself: it asks the error
 * window to select the neighbour, and the page follows when the setters are called again. Create
 * has to succeed before SetPage or the position label is used, as both reach child windows without
 * a check.
 */
#include "mainframe/qbErrorDetailsWindow.h"

#include "foundation/ArtBitmapSet.h"
#include "foundation/SystemColours.h"
#include "mainframe/MessageLinkHandler.h"
#include "mainframe/qbBookErrorWindow.h"
#include "project/qbModule.h"
#include "project/qbProject.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/cshelp.h>
#include <wx/html/htmlwin.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

namespace {

// The arrows are the program's own drawings; without them the toolkit's go-back and go-forward
// pictures stand in, so that a button never shows an empty square.
wxBitmapButton* MakeArtButton(wxWindow* parent, wxWindowID id, const wxArtID& art,
                              const wxArtID& fallback = wxArtID())
{
    // The second lookup runs only when the first finds nothing and a fallback was named; the copy
    // and help buttons name none.
    wxBitmap bitmap = wxArtProvider::GetBitmap(art, wxART_BUTTON);
    if (!bitmap.IsOk() && !fallback.empty())
        bitmap = wxArtProvider::GetBitmap(fallback, wxART_BUTTON);
    return new wxBitmapButtonEx(parent, id, bitmap, wxDefaultPosition, wxDefaultSize, wxBU_AUTODRAW,
                                wxDefaultValidator, wxT("wxBitmapButtonEx"));
}

// With context help in the program the tip also answers "what is this?".
void SetTip(wxWindow* window, const wxString& tip)
{
    window->SetToolTip(tip);
    if (wxHelpProvider::Get())
        window->SetHelpText(tip);
}

} // namespace

bool qbErrorDetailsWindow::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                  long style)
{
    // On failure no controls are made, so m_htmlWindow and m_positionLabel stay null.
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    return true;
}

void qbErrorDetailsWindow::CreateControls()
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    m_htmlWindow = new wxHtmlWindow(this, ID_HTML, wxDefaultPosition, wxSize(200, 80),
                                    wxHW_SCROLLBAR_AUTO | GetDefaultBorderStyle());
    m_htmlWindow->SetMinSize(wxSize(200, 80));
    // Proportion 1 gives the view all spare width; the button column has 0 and keeps its natural
    // width.
    row->Add(m_htmlWindow, 1, wxEXPAND | wxALL, 5);

    auto* column = new wxBoxSizer(wxVERTICAL);
    row->Add(column, 0, wxEXPAND);
    // wxST_NO_AUTORESIZE keeps the label's width when its text changes, say from "9 of 12" to "10
    // of 12". Otherwise SetLabel would shrink it to the text and the centring would be lost.
    m_positionLabel = new wxStaticText(this, ID_POSITION, wxEmptyString, wxDefaultPosition, wxSize(80, -1),
                                       wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    column->Add(m_positionLabel, 0, wxEXPAND | wxALL, 5);
    auto* arrows = new wxBoxSizer(wxHORIZONTAL);
    column->Add(arrows, 0, wxEXPAND);
    arrows->Add(MakeArtButton(this, ID_PREVIOUS, wxT("wxART_LEFT_ARROW"), wxART_GO_BACK), 0, wxALL, 5);
    arrows->AddStretchSpacer();
    arrows->Add(MakeArtButton(this, ID_NEXT, wxT("wxART_RIGHT_ARROW"), wxART_GO_FORWARD), 0, wxALL, 5);
    auto* locate =
        new wxButton(this, ID_LOCATE, _("Locate"), wxDefaultPosition, wxDefaultSize, wxBU_EXACTFIT);
    SetTip(locate, _("Click to view the source of the problem."));
    column->Add(locate, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, 5);
    // Takes up the spare height, which pushes the copy and help buttons to the bottom.
    column->AddStretchSpacer();
    auto* tools = new wxBoxSizer(wxHORIZONTAL);
    column->Add(tools, 0, wxEXPAND);
    wxBitmapButton* copy = MakeArtButton(this, ID_COPY, wxART_COPY);
    SetTip(copy, _("Copies the message to the clipboard."));
    tools->Add(copy, 0, wxALL, 5);
    wxBitmapButton* help = MakeArtButton(this, ID_HELP, wxART_HELP);
    SetTip(help, _("Shows help."));
    tools->Add(help, 0, wxALL, 5);
    SetSizer(row);
    Layout();

    // Button events travel up from the child to its parent, so the panel can bind them by id
    // without keeping pointers to the buttons.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { GoToPrevious(); }, ID_PREVIOUS);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { GoToNext(); }, ID_NEXT);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { LocateShownMessage(); }, ID_LOCATE);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { CopyMessage(); }, ID_COPY);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { qbModule::ShowHelpTopic(wxT("1012"), this); }, ID_HELP);
    // The toolkit asks for these states again and again, and the answers are worked out from the
    // fields. The setters therefore need not touch the buttons.
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(CanGoToPrevious()); }, ID_PREVIOUS);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(CanGoToNext()); }, ID_NEXT);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(m_hasLocation); }, ID_LOCATE);
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(!m_messageText.empty()); }, ID_COPY);
    // The handler never skips the event, which tells the HTML view that the click has been dealt
    // with; otherwise it would go on to load the target itself.
    m_htmlWindow->Bind(wxEVT_HTML_LINK_CLICKED, &qbErrorDetailsWindow::OnLinkClicked, this);
    // The hook event goes to the focused window and then up through its parents, so the panel sees
    // the arrows before the HTML view can scroll with them.
    Bind(wxEVT_CHAR_HOOK, &qbErrorDetailsWindow::OnCharHook, this);
}

void qbErrorDetailsWindow::SetPage(const wxString& html)
{
    m_page = html;
    m_htmlWindow->SetPage(html);
}

void qbErrorDetailsWindow::UpdatePositionLabel()
{
    // The index counts from 0 and the label from 1: index 2 with a count of 7 reads "3 of 7". An
    // index of -1 or a count of 0 clears the label.
    m_positionLabel->SetLabel(
        m_count > 0 && m_index != -1 ? wxString::Format(_("%d of %d"), m_index + 1, m_count) : wxString());
}

wxString qbErrorDetailsWindow::GetPositionLabel() const
{
    return m_positionLabel->GetLabel();
}

// Does no range check of its own; GoToPrevious and GoToNext test the bounds before calling it.
void qbErrorDetailsWindow::Step(int delta)
{
    if (!m_errorWindow)
        return;
    // Worked out before the selection, which may bring a new m_index through SetIndex;
    // SelectMessage and Locate must get the same number.
    const int index = m_index + delta;
    // Stepping from the keyboard here keeps the reader on this page.
    const bool focused = FindFocus() && (FindFocus() == this || IsDescendant(FindFocus()));
    // The focus was read before this call, so a focus change caused by the selection cannot alter
    // whether the message is located.
    m_errorWindow->SelectMessage(index);
    if (!focused)
        m_errorWindow->Locate(index, 0);
}

void qbErrorDetailsWindow::GoToPrevious()
{
    if (CanGoToPrevious())
        Step(-1);
}

void qbErrorDetailsWindow::GoToNext()
{
    // With a count of 5 the last index is 4, and 4 < 4 fails, so nothing happens there; an index
    // of -1 is refused too.
    if (CanGoToNext())
        Step(1);
}

void qbErrorDetailsWindow::LocateShownMessage()
{
    if (m_errorWindow && m_index != -1 && m_hasLocation)
        m_errorWindow->Locate(m_index, 0);
}

bool qbErrorDetailsWindow::CopyMessage()
{
    // A clipboard already open elsewhere in the program is left alone, since the Close below would
    // end that other use.
    if (m_messageText.empty() || wxTheClipboard->IsOpened() || !wxTheClipboard->Open())
        return false;
    wxTheClipboard->Clear();
    wxString text = m_messageText;
    // Only trailing white space goes, and only from the copy; m_messageText keeps its text.
    text.Trim(true);
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    const bool copied = wxTheClipboard->SetData(new wxTextDataObject(text));
    wxTheClipboard->Close();
    return copied;
}

void qbErrorDetailsWindow::OnLinkClicked(wxHtmlLinkEvent& event)
{
    // Only links this page understands are followed: the view would otherwise try to load any
    // target as a page and report the failure in a dialog.
    const wxString target = event.GetLinkInfo().GetHref();
    qbProject* project = m_errorWindow ? m_errorWindow->GetProject() : nullptr;
    // Tested before the general link handler, so that the message's own document is opened at the
    // place. A true result also means that m_errorWindow is not null.
    if (ShowsOwnDocument(target)) {
        // The document the message is about: the user wants to see the place, not only the document.
        m_errorWindow->Locate(m_index, 0);
    } else if (HandleMessageLink(project, target)) {
        return;
    } else if (target.StartsWith("http://") || target.StartsWith("https://") ||
               target.StartsWith("mailto:")) {
        wxLaunchDefaultBrowser(target);
    }
}

bool qbErrorDetailsWindow::ShowsOwnDocument(const wxString& target) const
{
    // StartsWith puts the rest of the link here: "show-document:12" leaves "12", which is then
    // compared as a number with the message's document id.
    wxString id;
    if (!m_hasLocation || !m_errorWindow || !m_errorWindow->GetProject() || m_index < 0 ||
        !target.StartsWith("show-document:", &id))
        return false;
    const ebEpubErrors& messages = m_errorWindow->GetProject()->GetBuildMessages();
    // m_index is set from outside and need not fit the project's current list. With the test for a
    // negative index above, this makes the cast to size_t valid.
    if (m_index >= static_cast<int>(messages.GetCount()))
        return false;
    return messages.Item(static_cast<size_t>(m_index)).GetDocumentId() == MessageLinkNumber(id);
}

void qbErrorDetailsWindow::OnCharHook(wxKeyEvent& event)
{
    if (event.GetKeyCode() == WXK_LEFT && !event.HasAnyModifiers()) {
        GoToPrevious();
        // Brings the focus back in case the step moved it, so that the next arrow arrives here
        // again. The key is used up even at the first or last message.
        SetFocus();
    } else if (event.GetKeyCode() == WXK_RIGHT && !event.HasAnyModifiers()) {
        GoToNext();
        SetFocus();
    } else {
        // Without Skip, keys such as Tab would stop here and never reach the focused control.
        event.Skip();
    }
}
