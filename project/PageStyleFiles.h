#pragma once

// Page-style files (".quobepagestyles"): a header of keyed records with an optional page size,
// then one block per page style. Exported and imported by the page style management dialog and
// read by the print-on-demand wizard for its page size.

#include "project/qbPageSizeSettings.h"
#include "richtextutils/PageStyleStream.h"

#include <wx/stream.h>
#include <wx/string.h>


extern const char* const kPageStyleFileExtension;
extern const char* const kPageStyleFileWildcard;

// False when the file cannot be created.
bool WritePageStylesFile(const wxRichTextMasterPageStyleList& styles, const qbPageSizeSettings& pageSize,
                         const wxString& path);
// False, changing nothing, when the file cannot be opened. A damaged file gives what could be read
// of it; the caller tells the user.
bool ReadPageStylesFile(wxRichTextMasterPageStyleList& styles, qbPageSizeSettings& pageSize,
                        const wxString& path, bool* damaged = nullptr);

bool WritePageStyles(wxOutputStream& stream, const wxRichTextMasterPageStyleList& styles,
                     const qbPageSizeSettings& pageSize);
// False when the stream turned out damaged; what was read stays in the outputs.
bool ReadPageStyles(wxInputStream& stream, wxRichTextMasterPageStyleList& styles, qbPageSizeSettings& pageSize);

// The project's page styles block: the count, then one block per style.
bool WritePageStyleBlock(wxOutputStream& stream, const wxRichTextMasterPageStyleList& styles);
// False when the block is damaged; the list is then left as it was.
bool ReadPageStyleBlock(wxInputStream& stream, wxRichTextMasterPageStyleList& styles);
