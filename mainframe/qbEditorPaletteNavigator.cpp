/*
 * Creates the panel window, then the wheel and its sizer, and last fits and centres the panel,
 * since each step needs the one before.
 */
#include "mainframe/qbEditorPaletteNavigator.h"

#include "foundation/SystemColours.h"
#include "ui/wxThumbwheel.h"

#include <wx/sizer.h>

wxIMPLEMENT_DYNAMIC_CLASS(qbEditorPaletteNavigator, wxPanel);

bool qbEditorPaletteNavigator::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                                      long style)
{
    SetExtraStyle(wxWS_EX_VALIDATE_RECURSIVELY);
    if (!wxPanel::Create(parent, id, pos, size, style, "panel"))
        return false;
    CreateControls();
    // CreateControls has set the sizer by now; its minimum size becomes the panel's.
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    Centre();
    return true;
}

void qbEditorPaletteNavigator::CreateControls()
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(sizer);
    // Dialog units make the wheel's size follow the panel's font.
    m_thumbwheel = new wxThumbwheel(this, ID_THUMBWHEEL, wxDefaultPosition, ConvertDialogToPixels(wxSize(15, 50)),
                                    GetDefaultBorderStyle() | wxWANTS_CHARS);
    sizer->Add(m_thumbwheel, 0, wxALIGN_CENTER_HORIZONTAL | wxALL, ConvertDialogToPixels(wxSize(3, 0)).x);
    m_thumbwheel->SetNotchCount(20);
    m_thumbwheel->SetNotchLineWidth(2);
    m_thumbwheel->SetSpeed(60.0);
    m_thumbwheel->SetFriction(9);
    // Started last, once notches, speed and friction are set.
    m_thumbwheel->Start();
}
