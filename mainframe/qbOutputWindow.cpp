#include "mainframe/qbOutputWindow.h"

#include "mainframe/FrameHost.h"
#include "mainframe/qbBookErrorWindow.h"
#include "mainframe/qbErrorDetailsWindow.h"

#include <wx/panel.h>
#include <wx/textctrl.h>

namespace {

const wxWindowID ErrorListId = 27250;
const wxWindowID DetailsId = 10000;

bool ReadFlag(const wxString& key)
{
    return qbFrameHost::Get().ReadSettingBool(key, false);
}

} // namespace

qbOutputWindow::qbOutputWindow(wxWindow* parent, wxWindowID id)
    : wxAuiNotebook(parent, id, wxDefaultPosition, wxDefaultSize,
                    wxAUI_NB_TOP | wxAUI_NB_TAB_SPLIT | wxAUI_NB_TAB_MOVE | wxAUI_NB_CLOSE_BUTTON |
                        wxBORDER_NONE)
{
    m_mgr.SetFlags(457);
    m_logWindow =
        new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                       wxTE_MULTILINE | wxTE_READONLY | wxTE_RICH2, wxDefaultValidator, wxT("text"));
    m_errorWindow = new qbBookErrorWindow(this, ErrorListId, wxDefaultPosition, wxSize(180, 185));
    m_errorListWindow = m_errorWindow;
    auto* details = new qbErrorDetailsWindow(this, DetailsId);
    m_errorWindow->SetDetailsWindow(details);
    m_detailsWindow = details;
    AddPage(m_logWindow, _("Log"), false);
    AddPage(m_errorListWindow, _("Errors"), false);
    AddPage(m_detailsWindow, _("Details"), false);

    if (ReadFlag(wxT("Windows/ShowLogWindow")))
        SetSelection(qbOUTPUT_PAGE_LOG);
    else if (ReadFlag(wxT("Windows/ShowErrorWindow")))
        SetSelection(qbOUTPUT_PAGE_ERRORS);
}

void qbOutputWindow::SetColouredErrorList(bool coloured)
{
    m_colouredErrorList = coloured;
    if (m_errorWindow)
        m_errorWindow->SetHtmlMode(coloured);
}
