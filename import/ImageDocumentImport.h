#pragma once

// A picture file becomes an image document of the project, holding the file's own bytes. The file
// is outside input: its header is measured before anything is decoded, and a file that is too
// large, is no picture or does not decode makes no document.

#include <wx/string.h>

class tsDocument;
class tsImageDocument;

// A picture file read at most this much.
constexpr size_t kMaxImportedPictureBytes = 128 * 1024 * 1024;

// The new document under the parent, titled with the file's name, stored and with its thumbnail;
// none when the file is refused, with the reason in `messages`. A file whose content is of another
// picture kind than its extension says comes in as what it is, and `messages` says so.
tsImageDocument* ImportImageDocument(const wxString& path, tsDocument* parent, wxString& messages);
