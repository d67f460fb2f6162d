#include "mainframe/qbStatusBar.h"

#include "foundation/DisplayScaling.h"

#include <wx/artprov.h>
#include <wx/bmpbuttn.h>

namespace {

// Scaled once per run: later status bars keep the first bar's widths even when the display
// changes.
const int* FieldWidths()
{
    static const int widths[4] = {-1, ScaleForDPI(300), ScaleForDPI(100), ScaleForDPI(50)};
    return widths;
}

const int StopButtonField = 3;

} // namespace

qbStatusBar::qbStatusBar(wxWindow* frame, bool mainWindow)
    : wxStatusBar(frame, wxID_ANY, wxSTB_SIZEGRIP, wxT("statusBar")), m_mainWindow(mainWindow)
{
    SetFieldsCount(4, FieldWidths());
    const int side = ScaleForDPI(12);
    const wxBitmap stop =
        wxArtProvider::GetBitmap(wxT("qbART_STOP_PROCESSING"), wxART_OTHER, wxSize(side, side));
    m_stopButton = new wxBitmapButton(this, wxID_ANY, stop, wxDefaultPosition, wxDefaultSize,
                                      wxBORDER_NONE | wxBU_EXACTFIT, wxDefaultValidator, wxT("button"));
    m_stopButton->Hide();
}

void qbStatusBar::ShowStopButton(bool show)
{
    if (!m_stopButton || m_stopButton->IsShown() == show)
        return;
    m_stopButton->Show(show);
    if (show)
        LayoutControls();
}

void qbStatusBar::LayoutControls()
{
    wxRect field;
    if (!m_stopButton || !m_stopButton->IsShown() || !GetFieldRect(StopButtonField, field))
        return;
    // Centred in its field even when the field is narrower than the button.
    const wxSize size = m_stopButton->GetSize();
    m_stopButton->Move(field.x + (field.width - size.x) / 2, field.y + (field.height - size.y) / 2);
}

void qbStatusBar::OnSize(wxSizeEvent& event)
{
    LayoutControls();
    event.Skip();
}

// clang-format off
wxBEGIN_EVENT_TABLE(qbStatusBar, wxStatusBar)
    EVT_SIZE(qbStatusBar::OnSize)
wxEND_EVENT_TABLE()
    // clang-format on
