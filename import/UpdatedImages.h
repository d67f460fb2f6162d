#pragma once

// Pictures edited outside the program come back in one step: every picture of the book whose name
// matches a file in the chosen folder takes that file's picture, and drawings also take their SVG
// and MathML sources from files beside it. The folder is outside input: only files directly in it
// are read, each picture is measured before it is decoded, and a file that is refused leaves its
// picture as it was.

#include <wx/richtext/richtextbuffer.h>
#include <wx/string.h>

class qbFixedLayoutDocument;
class qbProject;

// The picture file in the folder for a picture of that name: the name's own picture extension
// (if any) is replaced by "png", "gif", "tif", "tiff", "jpg" and "jpeg" in turn, and the first file
// that exists, lies in the folder and is a picture that may be decoded is loaded into the block
// with its own bytes. A file refused as too large or unreadable puts its "Sorry," message into
// refusals and the next extension is tried.
bool FindUpdatedImageFile(const wxString& name, const wxString& folder, wxRichTextImageBlock& block,
                          wxString* refusals = nullptr);

// Every picture and drawing of the box, boxes inside it included, takes what the folder holds for
// its name. Answers the number of files taken in.
int UpdateImagesInBuffer(wxRichTextParagraphLayoutBox& buffer, const wxString& folder,
                         wxString* refusals = nullptr);

// The text boxes of a fixed-layout page, as above; the page is stored again when anything came
// in. Answers the number of files taken in.
int UpdateImagesInPinboardDocument(qbFixedLayoutDocument& document, const wxString& folder,
                                   wxString* refusals = nullptr);

// Every book section and page of a writable project, as above; each changed section is stored and
// its open view shows the new pictures. Answers the number of files taken in, or -1 when the project
// is read-only or the folder does not exist.
int ImportUpdatedImages(qbProject& project, const wxString& folder, wxString* refusals = nullptr);

// The command: asks for the folder (the last one chosen while the program runs, at first the
// project file's folder), takes the pictures in and says how many files came in. False when there
// was no project or the user cancelled.
bool RunImportUpdatedImagesCommand();
