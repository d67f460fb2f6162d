#pragma once

// The application's auto-replace file at start-up: loaded when it exists, else made with the default
// items; a file cut short keeps what could be read and is copied aside before anything can overwrite it.

#include <wx/string.h>

class wxRichTextAutoReplaceDatabase;

// Empty when all went well; otherwise the message for the user.
wxString LoadAutoReplaceFile(wxRichTextAutoReplaceDatabase& database, const wxString& path);
// Where a damaged auto-replace file is kept.
wxString DamagedAutoReplaceFileName(const wxString& path);
