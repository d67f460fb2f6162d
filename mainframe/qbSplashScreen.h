#pragma once

// The window shown while the program starts. It always stays on top; whoever keeps a pointer to
// it gives the place of that pointer, which the window clears when it closes by itself (its
// time-out or a click), so that a later request to hide it finds nothing.

#include <wx/splash.h>

class qbSplashScreen : public wxSplashScreen
{
public:
    qbSplashScreen(const wxBitmap& bitmap, long splashStyle, int milliseconds, wxWindow* parent,
                   wxWindowID id, const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                   long style = wxSIMPLE_BORDER | wxFRAME_NO_TASKBAR);

    void SetOwnerSlot(qbSplashScreen** slot) { m_ownerSlot = slot; }

    // The program's own picture for the window when the installed one is missing: its sign, its
    // name and what it is for.
    static wxBitmap DrawnSplashBitmap();

private:
    void OnCloseWindow(wxCloseEvent& event);

    qbSplashScreen** m_ownerSlot = nullptr;

    wxDECLARE_EVENT_TABLE();

    wxDECLARE_CLASS(qbSplashScreen);
};
