#pragma once

// A portable speech document (".qdoc"): one section's rich text with its style sheet, and the
// speech-markup options in force when the book was built, so that a speech archive can be spoken
// by whichever engine its reader chooses. Turned into that engine's input format only when spoken.

#include <wx/string.h>

class qbSpeechArchive;
class wxRichTextBuffer;
class wxRichTextProperties;
class wxTextToSpeech;

// False when the buffer serialises to nothing or the file cannot be created.
bool WritePortableSpeechDocument(const wxString& path, wxRichTextBuffer& buffer,
                                 const wxRichTextProperties& options);
// Fills the buffer, which takes the style sheet the document carries (the caller deletes it), and
// sets the options read over those given. False when the file cannot be opened or its content
// cannot be read; the buffer may then hold part of it.
bool ReadPortableSpeechDocument(const wxString& path, wxRichTextBuffer& buffer, wxRichTextProperties& options);

// Writes the document beside itself in the facade's "Input format" ("SSML" and "SAPI" as .xml,
// "Text" and "Apple" as .txt, "HTML" as .xhtml) and gives that file's path. A document that cannot
// be read leaves the path as it was given. Always true.
bool ConvertPortableSpeechDocument(wxTextToSpeech& facade, const qbSpeechArchive* archive,
                                   const wxString& documentPath, wxString& convertedPath);

// The extension a converted document takes for an input format; empty for a format no engine
// takes.
wxString PortableSpeechExtension(const wxString& inputFormat);
