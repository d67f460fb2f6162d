#include "mainframe/qbStatusBar.h"

#include "foundation/DisplayScaling.h"

namespace {

// Scaled once per run: later status bars keep the first bar's widths even when the display
// changes.
const int* FieldWidths()
{
    static const int widths[4] = {-1, ScaleForDPI(300), ScaleForDPI(100), ScaleForDPI(50)};
    return widths;
}

} // namespace

qbStatusBar::qbStatusBar(wxWindow* frame, bool mainWindow)
    : wxStatusBar(frame, wxID_ANY, wxSTB_SIZEGRIP, wxT("statusBar")), m_mainWindow(mainWindow)
{
    SetFieldsCount(4, FieldWidths());
}
