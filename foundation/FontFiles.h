#pragma once

// Font files from outside are only taken when the font engine the program draws with (FreeType,
// through fontconfig) reads them as fonts: a file that is not one would otherwise be stored in the
// project and shipped in books with a rule that names it.

#include <wx/string.h>

// Whether the file holds at least one face that the font engine reads, with a family name.
bool IsReadableFontFile(const wxString& path);

// Empty when the font file may be taken; otherwise the message to show, beginning "Sorry," and
// naming the file.
wxString FontFileRefusal(const wxString& path);
