#pragma once

// The tick-box pictures of the lists drawn as HTML, which show a row's switch as a picture from the
// toolkit's in-memory file system.

#include <wx/bitmap.h>
#include <wx/string.h>

// The theme's check-box pictures at 16 by 16 scaled to the display; when the theme lacks either,
// drawn ones for both.
void GetTickBoxPictures(wxBitmap& checked, wxBitmap& unchecked);

// The in-memory file system, added once to the toolkit's file systems.
void EnsureMemoryFileSystem();
// A name that was never added is no error.
void RemoveMemoryFileQuietly(const wxString& name);
