#pragma once

// Windows shell links (".lnk" files) read on any system: what a link dropped on a form points at.

#include <wx/string.h>

#include <string>

// The target of the shell link file: its local base path followed by its common path suffix.
// Empty when the file cannot be read, is no shell link, is damaged or names no local target.
wxString ResolveShellLink(const wxString& path);
// The same for the link's bytes.
wxString ResolveShellLinkBytes(const std::string& bytes);
