#pragma once

// Small rules that several windows share: when a screen counts as small, which border a framed
// control gets, message boxes that cannot open behind the splash screen, bringing a window on an
// unselected page into view, translations of menu labels that gained their shortcut text, the
// bold heading with a rule that opens a group of a property page, and bold labels in the system's
// own dialog face.

#include <wx/string.h>

class wxSizer;
class wxWindow;

// True when the primary display is at most this many pixels high.
bool IsSmallScreen(int heightLimit = 600);
// The border framed controls get: the theme's when the platform draws themed borders, else
// sunken.
long GetThemedBorderStyle();

// The splash screen showing while the program starts, if any; the application sets it while the
// splash is up and clears it when the splash goes.
void SetSplashScreenWindow(wxWindow* splash);
// A message box, with the splash screen hidden first so that the box cannot open behind it. The
// box's answer (wxYES, wxNO, wxOK, wxCANCEL).
int ShowMessage(const wxString& message, const wxString& caption, long style = wxOK | wxCENTRE,
                wxWindow* parent = nullptr);

// Selects, in every book control between the window and its top-level window, the page that
// holds the window.
void ShowWindowInBooks(wxWindow* window);

// The translation of the label; when the catalogue has none and the interface is not in English,
// the translation of the fallback label (the same label without its shortcut text).
wxString TranslateWithFallback(const wxString& label, const wxString& fallback);

// Adds to the sizer a row holding the label in the bold dialog font followed by a line to the
// row's end, each with the border all round.
void AddHeadingRow(wxWindow* parent, wxSizer* sizer, const wxString& label, int border);

// Every bold label among the parent's children (and, when recursive, among their children too)
// gets the system's dialog font in bold: pages laid out with a face of their own match the dialog
// they sit in. A label whose size differs from its parent's font keeps that size.
void ApplyBoldGuiFont(wxWindow* parent, bool recursive);
