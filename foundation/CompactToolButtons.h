#pragma once

// Tool buttons that take the room of their pictures and a little more. GTK's themes pad each tool
// button of a toolbar to about twice its picture's width, so that a toolbar of twenty small tools
// and a few boxes is wider than a window on a 1280-pixel screen leaves it, and the boxes at its end
// lie beyond the window's edge; GTK's toolbars do not wrap.

class wxWindow;

// Gives the toolbar's buttons a narrow padding; false where the toolbar has no native toolbar of its
// own (or the toolkit could not be asked), which leaves it as it was.
bool UseCompactToolButtons(wxWindow* toolBar);
