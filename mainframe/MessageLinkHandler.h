#pragma once

// Carries out the command of a link clicked in a build message ("show-project-properties:Cover",
// "show-document:12", "cmd:1260", ...): opens the dialog, page, document or help it names or
// performs the menu command. The links themselves are made by project/MessageLinks.h.

#include <wx/string.h>

class qbProject;

// project: the project whose messages are shown; may be null, and then the commands that need one
// do nothing. True when the command word is one of the message links (whether or not anything
// could be done), false for any other link, which the window then handles itself (a web link).
bool HandleMessageLink(qbProject* project, const wxString& href);

// The number a link argument starts with: an optional sign, then digits; 0 when there are none.
long MessageLinkNumber(const wxString& text);
