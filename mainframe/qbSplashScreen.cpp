/*
 * Supplies a splash window and a picture drawn in code for it. The two halves are independent: the
 * drawing is static and returns a bitmap that a caller can pass to the constructor, while the
 * close handler keeps the owner's pointer from outliving the window.
 */
#include "mainframe/qbSplashScreen.h"

#include "foundation/DisplayScaling.h"

#include <wx/artprov.h>
#include <wx/dcmemory.h>

qbSplashScreen::qbSplashScreen(const wxBitmap& bitmap, long splashStyle, int milliseconds, wxWindow* parent,
                               wxWindowID id, const wxPoint& pos, const wxSize& size, long style)
    : wxSplashScreen(bitmap, splashStyle, milliseconds, parent, id, pos, size, style | wxSTAY_ON_TOP)
{
}

// At a scale of 1 the picture is 420 by 240: the blue part takes the top 180 rows and the pale
// band the last 60. The sign sits at x 28, y (180 - 96) / 2 = 42, and the title starts at x 28 * 2
// + 96 = 152.
wxBitmap qbSplashScreen::DrawnSplashBitmap()
{
    const wxSize size(ScaleForDPI(420), ScaleForDPI(240));
    wxBitmap bitmap(size);
    wxMemoryDC dc(bitmap);
    dc.SetBackground(wxBrush(wxColour(0x2f, 0x5f, 0x9e)));
    dc.Clear();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(wxBrush(wxColour(0xf4, 0xf6, 0xf9)));
    // The height is what remains after the division, so rounding leaves no bare row at the bottom.
    dc.DrawRectangle(0, size.y * 3 / 4, size.x, size.y - size.y * 3 / 4);

    const int side = ScaleForDPI(96);
    // The bundle draws the sign at the size asked; a plain bitmap request may answer a small one.
    const wxBitmap sign = wxArtProvider::GetBitmapBundle(wxT("qbART_QUOBE"), wxART_OTHER, wxSize(side, side))
                              .GetBitmap(wxSize(side, side));
    const int margin = ScaleForDPI(28);
    // Without a sign its space stays blank, and the title keeps its place.
    if (sign.IsOk())
        dc.DrawBitmap(sign, margin, (size.y * 3 / 4 - side) / 2, true);

    wxFont title(wxFontInfo(ScaleForDPI(40)).Family(wxFONTFAMILY_SWISS).Bold());
    dc.SetFont(title);
    dc.SetTextForeground(*wxWHITE);
    const wxSize titleSize = dc.GetTextExtent(wxT("Quobe"));
    const int textX = margin * 2 + side;
    dc.DrawText(wxT("Quobe"), textX, (size.y * 3 / 4 - titleSize.y) / 2);

    wxFont line(wxFontInfo(ScaleForDPI(12)).Family(wxFONTFAMILY_SWISS));
    dc.SetFont(line);
    dc.SetTextForeground(wxColour(0x30, 0x3a, 0x46));
    const wxString words = _("E-book authoring. Starting...");
    const wxSize lineSize = dc.GetTextExtent(words);
    dc.DrawText(words, margin, size.y * 3 / 4 + (size.y / 4 - lineSize.y) / 2);
    // The bitmap must leave the DC before others use it.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

void qbSplashScreen::OnCloseWindow(wxCloseEvent& event)
{
    // The slot is cleared only if it still points here, so a pointer to another window is kept.
    // The slot itself must outlive this window.
    if (m_ownerSlot && *m_ownerSlot == this)
        *m_ownerSlot = nullptr;
    // Lets the base class's close handler run, which destroys the window.
    event.Skip();
}

// clang-format off
wxBEGIN_EVENT_TABLE(qbSplashScreen, wxSplashScreen)
    EVT_CLOSE(qbSplashScreen::OnCloseWindow)
wxEND_EVENT_TABLE()
    // clang-format on

    wxIMPLEMENT_CLASS(qbSplashScreen, wxSplashScreen);
