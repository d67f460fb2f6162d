#pragma once

// Scrollbars that stay put. GTK's overlay scrollbars fade in whenever the pointer moves over a
// scrolled window and out again a second later, and every step of the fade redraws the window under
// the bar: a tree of many entries repainted its visible rows dozens of times a second for as long
// as the pointer moved, most of a core's fifth with nothing changing. A still bar is drawn when the
// contents scroll and not otherwise; it shows, as other toolkits' bars do, only while the contents
// do not fit.

class wxWindow;

// Gives the window still scrollbars in place of overlay ones; false where the window has no native
// scrolled window of its own (or the toolkit has no overlay scrollbars), which leaves it as it was.
bool UseStillScrollbars(wxWindow* window);
// Whether the window's scrollbars are overlay ones that fade with the pointer.
bool HasOverlayScrollbars(wxWindow* window);
