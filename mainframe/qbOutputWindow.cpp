/*
 * Assembles the log, error and details pages into one notebook and picks the first page to show
 * from saved settings. The error list is linked to the details page while the pages are made, and
 * messages then arrive through the error window. A press on the close button is redirected to the
 * main frame instead of closing a page. The pane's minimum height is worked out from the pages'
 * sizers on request.
 */
#include "mainframe/qbOutputWindow.h"

#include "foundation/HelpTip.h"
#include "mainframe/FrameHost.h"
#include "mainframe/qbBookErrorWindow.h"
#include "mainframe/qbErrorDetailsWindow.h"
#include "mainframe/qbLogWindow.h"
#include "mainframe/qbMainFrame.h"
#include "project/ProjectAppServices.h"

#include <wx/panel.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

const wxWindowID ErrorListId = 27250;
const wxWindowID DetailsId = 10000;

bool ReadFlag(const wxString& key)
{
    return qbFrameHost::Get().ReadSettingBool(key, false);
}

void SetHelpTip(wxWindow* window, const wxString& title, const wxString& text, int topic)
{
    HelpTip tip(title);
    tip.m_text = text;
    tip.AddTopic(topic);
    window->SetHelpText(tip.ToHtml());
}

} // namespace

qbOutputWindow::qbOutputWindow(wxWindow* parent, wxWindowID id)
    : wxAuiNotebook(parent, id, wxDefaultPosition, wxDefaultSize,
                    wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_CLOSE_BUTTON |
                        wxBORDER_NONE)
{
    m_mgr.SetFlags(457);
    const long adjustment =
        qbProjectAppServices::Get().GetAdvancedSettingLong(wxT("Small text size adjustment"), 0);
    // With 0 the notebook keeps the font it already has.
    if (adjustment != 0)
        SetFont(AdjustedFont(adjustment));
    m_logWindow = new qbLogWindow(this, wxID_ANY);
    m_errorWindow = new qbBookErrorWindow(this, ErrorListId, wxDefaultPosition, wxSize(180, 185));
    // The same window is held twice: by its own type for messages and as a plain window for its
    // page.
    m_errorListWindow = m_errorWindow;
    auto* details = new qbErrorDetailsWindow(this, DetailsId);
    m_errorWindow->SetDetailsWindow(details);
    m_detailsWindow = details;
    // The order has to match the qbOUTPUT_PAGE constants, since SetSelection is called with them
    // below.
    AddPage(m_logWindow, _("Log"), false);
    AddPage(m_errorListWindow, _("Errors"), false);
    AddPage(m_detailsWindow, _("Details"), false);
    SetHelpTip(
        m_logWindow, _("Log Window"),
        _("Shows output when building an ebook. Set the amount of output with Reporting on the General page of the preferences."),
        1003);
    SetHelpTip(m_errorListWindow, _("Error Window"),
               _("Shows errors reported by Quobe, EpubCheck and Kindlegen."), 1012);
    SetHelpTip(m_detailsWindow, _("Details"), _("Shows the details of an error."), 1012);

    Bind(wxEVT_AUINOTEBOOK_BUTTON, &qbOutputWindow::OnTabButton, this);
    // A control inside a page taking the focus must not switch the page under the reader.
    Bind(wxEVT_CHILD_FOCUS, [](wxChildFocusEvent&) {});

    // The log flag is tested first and wins when both are set. With neither set, the selection
    // stays as adding the pages left it.
    if (ReadFlag(wxT("Windows/ShowLogWindow")))
        SetSelection(qbOUTPUT_PAGE_LOG);
    else if (ReadFlag(wxT("Windows/ShowErrorWindow")))
        SetSelection(qbOUTPUT_PAGE_ERRORS);
}

int qbOutputWindow::GetMinimumPaneHeight() const
{
    // What the pages' controls need, not the sizes the pages were made with: a page without a sizer
    // (the log) scrolls whatever its height.
    int page = 0;
    for (size_t i = 0; i < GetPageCount(); ++i) {
        if (wxSizer* sizer = GetPage(i)->GetSizer())
            page = std::max(page, sizer->GetMinSize().y);
    }
    // With tabs 28 high and sizer minimums of 120 and 150 the result is 178: the tallest page
    // counts, not the sum.
    return GetTabCtrlHeight() + page;
}

wxFont qbOutputWindow::AdjustedFont(long adjustment)
{
    // Works on a copy, so the shared normal font is not changed.
    wxFont font = *wxNORMAL_FONT;
    const long size = font.GetPointSize() + adjustment;
    // A size outside 4 to 96 is ignored, not clamped: from 9 points, an adjustment of -2 gives 7,
    // while -6 would give 3 and so leaves 9.
    if (adjustment != 0 && size >= 4 && size <= 96)
        font.SetPointSize(static_cast<int>(size));
    return font;
}

void qbOutputWindow::SetColouredErrorList(bool coloured)
{
    m_colouredErrorList = coloured;
    if (m_errorWindow)
        m_errorWindow->SetHtmlMode(coloured);
}

void qbOutputWindow::OnTabButton(wxAuiNotebookEvent& event)
{
    auto* source = wxDynamicCast(event.GetEventObject(), wxWindow);
    // The tab strip that sends the event is a direct child of the notebook, so both the notebook
    // and its children are accepted. An event from a notebook deeper inside a page is passed on.
    if (source != this && (!source || source->GetParent() != this)) {
        event.Skip();
        return;
    }
    // The close button hides the whole pane; the pages themselves are never closed.
    if (event.GetInt() == wxAUI_BUTTON_CLOSE) {
        // The event is not skipped, which keeps wxAuiNotebook's own handling from closing the
        // page. Under a top-level window that is not a qbMainFrame the button does nothing.
        if (auto* frame = wxDynamicCast(wxGetTopLevelParent(this), qbMainFrame))
            frame->ShowOutputPage(-1);
    }
}
